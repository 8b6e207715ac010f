/*
 * Keeps tools in order, owns them through unique pointers and stores them as a versioned block
 * with a count. Reading alternates with CTool::ReadAtDepth: the list reads its tools at its own
 * depth, and a tool reads its child list one level deeper. ReadAtDepth fills the list in place, so
 * LoadFile reads into a separate list and swaps it in on success.
 */
#include "toolpaths/ToolList.h"

#include "core/FileString.h"
#include "drawing/CadObjectRecord.h"
#include "platform/afx/BinaryIO.h"
#include "styles/StyleIO.h"
#include "toolpaths/Tool.h"

namespace
{
constexpr const char* kListVersion = "v1.00";

// The shortest tool record: empty strings, an empty child list, the numbers.
constexpr std::uint32_t kMinToolBytes = 4 + 4 + 4 + 4 + 1 + 1 + (4 + 4) + 12 + 15 * 8 + 4 + 8;
} // namespace

CToolList::CToolList() = default;
CToolList::~CToolList() = default;

// The list keeps ownership. The pointer survives additions, since growing the vector moves the
// unique pointers and not the tools, but it ends with the removal of its item.
CTool* CToolList::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

CTool* CToolList::AddNew()
{
    m_items.push_back(std::make_unique<CTool>());
    return m_items.back().get();
}

int CToolList::AddCopy(const CTool& src)
{
    auto t = std::make_unique<CTool>();
    // Copied in full before the list changes, so src may be one of its own items.
    t->Copy(src);
    m_items.push_back(std::move(t));
    return GetSize() - 1;
}

void CToolList::RemoveAt(int index)
{
    if (index >= 0 && index < GetSize())
        m_items.erase(m_items.begin() + index);
}

void CToolList::RemoveAll()
{
    m_items.clear();
}

void CToolList::CopyFrom(const CToolList& src, bool append)
{
    // Copied first: src may be this list or lie below it.
    std::vector<std::unique_ptr<CTool>> copies;
    copies.reserve(src.m_items.size());
    for (const auto& t : src.m_items)
        copies.push_back(std::make_unique<CTool>(*t));
    // Clearing can destroy src when it lies below this list, so src must not be used from here on.
    // Appending a list of 2 to itself gives 4.
    if (!append)
        m_items.clear();
    for (auto& t : copies)
        m_items.push_back(std::move(t));
}

void CToolList::ClearSelected()
{
    for (auto& t : m_items)
        t->ClearSelected();
}

BOOL CToolList::Write(CFile* f) const
{
    WriteCFileString(f, kListVersion);
    WriteInt32(*f, GetSize());
    for (const auto& t : m_items)
        t->Write(f);
    return TRUE;
}

BOOL CToolList::Read(CFile* f)
{
    return ReadAtDepth(f, 0);
}

BOOL CToolList::ReadAtDepth(CFile* f, int depth)
{
    const CString version = ReadCFileString(f);
    if (IsNewerStyleVersion(version, kListVersion))
    {
        ReportNewerVersion(*f);
        return FALSE;
    }
    // Passes 170 bytes, the sum in kMinToolBytes, as the least size of a record; keep that sum in
    // step with CTool::Write.
    const std::int32_t count = ReadCheckedCount(*f, kMinToolBytes);
    // The old items go only after version and count were read, so a newer version or an exception
    // up to here leaves them in place.
    RemoveAll();
    for (std::int32_t i = 0; i < count; ++i)
    {
        auto t = std::make_unique<CTool>();
        // The depth is handed on unchanged; CTool adds 1 when it reads its children.
        if (!t->ReadAtDepth(f, depth))
            return FALSE;
        m_items.push_back(std::move(t));
    }
    return TRUE;
}

BOOL CToolList::LoadFile(const CString& path)
{
    return LoadStyleFile(path,
                         [this](CFile& file)
                         {
                             CToolList read;
                             BOOL ok = GuardedStyleRead(file,
                                                        [&]
                                                        {
                                                            // The callback returns nothing, so a FALSE from Read
                                                            // has to leave it as an exception.
                                                            if (!read.Read(&file))
                                                                throw CStyleRecordRefused{};
                                                        });
                             // The former items move into read and are destroyed with it.
                             if (ok)
                                 Swap(read);
                             return ok;
                         });
}

BOOL CToolList::SaveFile(const CString& path) const
{
    return SaveStyleFile(path, [this](CFile& file) { Write(&file); });
}
