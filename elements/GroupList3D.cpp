/*
 * Keeps the scene's groups in order, finds them by name and reads the whole list from a file. The
 * list owns its groups and hands out plain pointers, which are valid until the group is removed.
 * Reading a file replaces all earlier groups.
 */
#include "elements/GroupList3D.h"

#include "core/FileString.h"
#include "elements/SceneRead3D.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"

#include <algorithm>

CGroup3D* CGroupList3D::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_groups[static_cast<size_t>(index)].get();
}

// With several groups of the same name the first is returned, whereas RemoveByName removes them
// all.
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
    // Each group is allocated on its own, so pointers to other groups survive when the vector
    // grows.
    m_groups.push_back(std::make_unique<CGroup3D>());
    return m_groups.back().get();
}

void CGroupList3D::DeleteAt(int index)
{
    if (index >= 0 && index < GetSize())
        m_groups.erase(m_groups.begin() + index);
}

void CGroupList3D::SetDrawMirrorX(int flag)
{
    for (auto& g : m_groups)
        g->SetDrawMirrorX(flag);
}

void CGroupList3D::SetDrawMirrorY(int flag)
{
    for (auto& g : m_groups)
        g->SetDrawMirrorY(flag);
}

bool CGroupList3D::Read(CFile* file)
{
    // The list is emptied before the check, so a null file leaves it empty too.
    RemoveAll();
    if (!file)
        return false;
    try
    {
        const CString version = ReadCFileString(file);
        if (SceneVersionRefused(file, version, "v1.00"))
            return false;
        const std::int32_t count = ReadInt32(*file);
        if (count <= 0)
            return true;
        // The count is checked against the file before any group is created, so a damaged number
        // does not start a huge loop.
        if (!SceneCountFits(file, count, 4))
            return false;
        // The group that fails stays in the list with what it had read.
        for (std::int32_t i = 0; i < count; ++i)
            if (!AddNew()->Read(file))
                return false;
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}
