#include "elements/GroupList3D.h"

#include <algorithm>

CGroup3D* CGroupList3D::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_groups[static_cast<size_t>(index)].get();
}

CGroup3D* CGroupList3D::FindOrAdd(const CString& name, bool create)
{
    for (auto& g : m_groups)
        if (g->name == name)
            return g.get();
    if (!create)
        return nullptr;
    CGroup3D* g = AddNew();
    g->name = name;
    return g;
}

bool CGroupList3D::RemoveByName(const CString& name)
{
    const auto before = m_groups.size();
    std::erase_if(m_groups, [&](const std::unique_ptr<CGroup3D>& g) { return g->name == name; });
    return m_groups.size() != before;
}

CGroup3D* CGroupList3D::AddNew()
{
    m_groups.push_back(std::make_unique<CGroup3D>());
    return m_groups.back().get();
}

void CGroupList3D::DeleteAt(int index)
{
    if (index >= 0 && index < GetSize())
        m_groups.erase(m_groups.begin() + index);
}
