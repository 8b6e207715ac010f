/*
 * Owns a sequence of toolpaths through unique pointers, so the raw pointers handed out stay valid
 * while their toolpath remains in the list, even when others are inserted or removed. Additions
 * take an Id one above the highest present, while positions shift with every insertion or removal
 * before them. Saving writes a version, a count and then the records in list order, and loading
 * reads them back in the same order.
 */
#include "toolpaths/ToolpathList.h"

#include "core/FileString.h"
#include "drawing/CadObjectRecord.h"
#include "platform/afx/BinaryIO.h"
#include "styles/StyleIO.h"
#include "toolpaths/Toolpath.h"

#include <algorithm>

namespace
{
constexpr const char* kListVersion = "v1.00";
// The shortest record: version and name lengths, four integers, two shortest tools, the
// eight doubles and the pre-drilling block.
constexpr std::uint32_t kMinToolpathBytes = 4 + 4 + 16 + 2 * 170 + 64 + 20;
} // namespace

CToolpathList::CToolpathList() = default;
CToolpathList::~CToolpathList() = default;

CToolpath* CToolpathList::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

CToolpath* CToolpathList::AddNew()
{
    auto t = std::make_unique<CToolpath>();
    t->Id = GetMaxId() + 1;
    m_items.push_back(std::move(t));
    return m_items.back().get();
}

int CToolpathList::AddCopy(const CToolpath& src)
{
    auto t = std::make_unique<CToolpath>(src);
    t->Id = GetMaxId() + 1;
    m_items.push_back(std::move(t));
    return GetSize() - 1;
}

void CToolpathList::InsertCopy(int index, const CToolpath& src)
{
    auto t = std::make_unique<CToolpath>(src);
    t->Id = GetMaxId() + 1;
    InsertAt(index, std::move(t));
}

// Starts from 0, so the first toolpath of an empty list gets Id 1. With Ids 1, 2 and 5 the next is
// 6; once 5 is removed, the next is 3, so an Id can be reused.
int CToolpathList::GetMaxId() const
{
    int id = 0;
    for (const auto& t : m_items)
        id = std::max(id, static_cast<int>(t->Id));
    return id;
}

CToolpath* CToolpathList::FindById(int id) const
{
    for (const auto& t : m_items)
        if (t->Id == id)
            return t.get();
    return nullptr;
}

int CToolpathList::IndexOf(const CToolpath* t) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_items[static_cast<size_t>(i)].get() == t)
            return i;
    return -1;
}

std::unique_ptr<CToolpath> CToolpathList::Detach(int index)
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    std::unique_ptr<CToolpath> t = std::move(m_items[static_cast<size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    return t;
}

// Leaves the Id as it is, so a detached toolpath can return under its old one. An index outside 0
// to GetSize() appends.
void CToolpathList::InsertAt(int index, std::unique_ptr<CToolpath> t)
{
    if (!t)
        return;
    if (index < 0 || index > GetSize())
        m_items.push_back(std::move(t));
    else
        m_items.insert(m_items.begin() + index, std::move(t));
}

void CToolpathList::RemoveAt(int index)
{
    // The returned pointer is dropped here, which destroys the toolpath; a bad index does nothing.
    Detach(index);
}

void CToolpathList::RemoveAll()
{
    m_items.clear();
}

void CToolpathList::CopyFrom(const CToolpathList& src)
{
    // Clearing would destroy the source if it were this list.
    if (&src == this)
        return;
    m_items.clear();
    for (const auto& t : src.m_items)
        m_items.push_back(std::make_unique<CToolpath>(*t));
}

BOOL CToolpathList::Write(CFile* f) const
{
    WriteCFileString(f, kListVersion);
    WriteInt32(*f, GetSize());
    for (const auto& t : m_items)
        t->Write(f);
    return TRUE;
}

BOOL CToolpathList::Read(CFile* f)
{
    const CString version = ReadCFileString(f);
    if (IsNewerStyleVersion(version, kListVersion))
    {
        ReportNewerVersion(*f);
        return FALSE;
    }
    const std::int32_t count = ReadCheckedCount(*f, kMinToolpathBytes);
    // A newer version has returned before this, with the list untouched. A record that fails later
    // leaves only the records read before it.
    RemoveAll();
    for (std::int32_t i = 0; i < count; ++i)
    {
        auto t = std::make_unique<CToolpath>();
        t->Id = GetMaxId() + 1;
        if (!t->Read(f))
            return FALSE;
        m_items.push_back(std::move(t));
    }
    return TRUE;
}

void CToolpathList::Relink(const CGVKCurves* container)
{
    for (auto& t : m_items)
        t->Relink(container);
}
