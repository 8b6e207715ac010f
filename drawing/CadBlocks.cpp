/*
 * Keeps a name-sorted table of blocks, each owning one container of objects and one of attributes,
 * and stores it in a CFile. The table writes a version and a count, then each block writes its own
 * record; reading takes the same fields back in the same order. Names are found by binary search,
 * except while a bulk add is open, when a hash index of folded names answers instead. A positive
 * erased value means erased, zero or negative means present, so undo flips signs and the blocks
 * stay in the table.
 */
#include "drawing/CadBlocks.h"

#include "core/FileString.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectRecord.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/BinaryIO.h"
#include "styles/StyleIO.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr const char* kBlockVersion = "v1.00";
// An empty container block without tables: header, reserved, two empty strings, two
// doubles, the count.
constexpr std::uint32_t kMinContainerBlock = 9 + 8 + 4 + 4 + 8 + 8 + 4;
// The smallest definition record.
constexpr std::uint32_t kMinBlockRecord =
    4 + 4 + 2 + kMinContainerBlock + 16 + kMinContainerBlock + 8 + 16 + 1 + 12 + 4 + 2;

// A refused container raises an exception instead of returning FALSE, so a half-read block unwinds
// out of CCadBlock::Read and is destroyed before it reaches the table.
void Reload(std::unique_ptr<CGVKCurves>& c, CFile* f)
{
    if (!c->Load(f, FALSE, TRUE, FALSE, FALSE))
        throw CCadRecordRefused{};
}
} // namespace

CCadBlock::CCadBlock(const CGVKCurves* owner)
    : objects(std::make_unique<CGVKCurves>(owner)), attributes(std::make_unique<CGVKCurves>(owner))
{
}

// Defined here because the header only forward-declares CGVKCurves, and unique_ptr needs the
// complete type to delete it.
CCadBlock::~CCadBlock() = default;

void CCadBlock::CopyFrom(const CCadBlock& src)
{
    // Copying a block onto itself would empty the source container before Append could read it.
    if (&src == this)
        return;
    objects->DeleteContents();
    objects->Append(src.objects.get(), FALSE, nullptr, FALSE);
    attributes->DeleteContents();
    for (CCadObject* a : *src.attributes)
        attributes->AddCopy(a, nullptr, kCurrentLayer);
    name = src.name;
    flags = src.flags;
    basePoint = src.basePoint;
    text1 = src.text1;
    text2 = src.text2;
    ratio1 = src.ratio1;
    unitRatio = src.unitRatio;
    explodable = src.explodable;
    headerText = src.headerText;
    text4 = src.text4;
    text5 = src.text5;
    value = src.value;
    switch1 = src.switch1;
    switch2 = src.switch2;
    erased = src.erased;
}

int CCadBlock::Write(CFile* f) const
{
    WriteCFileString(f, kBlockVersion);
    WriteCFileString(f, name);
    WriteShort(*f, flags);
    // Read makes the same IsUndoImage test at this position; a missing or extra erased value would
    // shift the fields after it.
    if (IsUndoImage(f))
        WriteShort(*f, erased);
    objects->Save(f, FALSE, FALSE);
    WriteDouble(*f, basePoint.x);
    WriteDouble(*f, basePoint.y);
    attributes->Save(f, FALSE, FALSE);
    WriteCFileString(f, text1);
    WriteCFileString(f, text2);
    WriteDouble(*f, ratio1);
    WriteDouble(*f, unitRatio);
    WriteByte(*f, explodable);
    WriteCFileString(f, headerText);
    WriteCFileString(f, text4);
    WriteCFileString(f, text5);
    WriteInt32(*f, value);
    WriteByte(*f, switch1);
    WriteByte(*f, switch2);
    return 1;
}

BOOL CCadBlock::Read(CFile* f)
{
    const CString version = ReadCFileString(f);
    if (IsNewerStyleVersion(version, kBlockVersion))
    {
        ReportNewerVersion(*f);
        return FALSE;
    }
    name = ReadCFileString(f);
    flags = ReadShort(*f);
    if (IsUndoImage(f))
        erased = ReadShort(*f);
    Reload(objects, f);
    basePoint.x = ReadDouble(*f);
    basePoint.y = ReadDouble(*f);
    Reload(attributes, f);
    text1 = ReadCFileString(f);
    text2 = ReadCFileString(f);
    ratio1 = ReadDouble(*f);
    unitRatio = ReadDouble(*f);
    explodable = ReadByte(*f);
    headerText = ReadCFileString(f);
    text4 = ReadCFileString(f);
    text5 = ReadCFileString(f);
    value = ReadInt32(*f);
    switch1 = ReadByte(*f);
    switch2 = ReadByte(*f);
    return TRUE;
}

CCadBlock* CCadBlocks::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_blocks[static_cast<size_t>(index)].get() : nullptr;
}

int CCadBlocks::FindPos(const CString& name, BOOL* found) const
{
    // The index yields a pointer, so the position takes a linear scan; an absent name gives
    // GetSize(), the place where AddNew appends.
    if (m_bulkDepth > 0)
    {
        const auto hit = m_bulkIndex.find(FoldedName(name));
        int pos = GetSize();
        if (hit != m_bulkIndex.end())
            for (int i = 0; i < GetSize(); ++i)
                if (m_blocks[size_t(i)].get() == hit->second)
                    pos = i;
        if (found)
            *found = hit != m_bulkIndex.end() ? TRUE : FALSE;
        return pos;
    }
    // The first block whose name is not less than the key. With "A", "C", "E" in the table, "c"
    // gives 1 and found, while "D" gives 2 and not found, which is where AddNew inserts it.
    auto it = std::lower_bound(m_blocks.begin(), m_blocks.end(), name,
                               [](const std::unique_ptr<CCadBlock>& b, const CString& key)
                               { return b->name.CompareNoCase(key) < 0; });
    const bool hit = it != m_blocks.end() && (*it)->name.CompareNoCase(name) == 0;
    if (found)
        *found = hit ? TRUE : FALSE;
    return static_cast<int>(it - m_blocks.begin());
}

CCadBlock* CCadBlocks::Find(const CString& name) const
{
    // Goes straight to the hash index, without the scan that FindPos needs to turn a hit into a
    // position.
    if (m_bulkDepth > 0)
    {
        const auto hit = m_bulkIndex.find(FoldedName(name));
        return hit != m_bulkIndex.end() ? hit->second : nullptr;
    }
    BOOL found = FALSE;
    const int pos = FindPos(name, &found);
    return found ? GetAt(pos) : nullptr;
}

CCadBlock* CCadBlocks::AddNew(const CGVKCurves* owner, const CString& name)
{
    if (m_bulkDepth > 0)
    {
        // One hash operation both tests for a duplicate and reserves the entry; the null pointer
        // is filled in below once the block exists.
        auto [slot, added] = m_bulkIndex.emplace(FoldedName(name), nullptr);
        if (!added)
            return nullptr;
        auto block = std::make_unique<CCadBlock>(owner);
        block->name = name;
        slot->second = block.get();
        m_blocks.push_back(std::move(block));
        return slot->second;
    }
    BOOL found = FALSE;
    const int pos = FindPos(name, &found);
    if (found)
        return nullptr;
    auto block = std::make_unique<CCadBlock>(owner);
    block->name = name;
    // The raw pointer stays valid when later insertions shift the vector, since only the
    // unique_ptr elements move and not the blocks they own.
    CCadBlock* made = block.get();
    m_blocks.insert(m_blocks.begin() + pos, std::move(block));
    return made;
}

int CCadBlocks::Remove(const CString& name)
{
    BOOL found = FALSE;
    const int pos = FindPos(name, &found);
    if (found)
    {
        // The index entry goes first: name may be a reference to the block's own string, which the
        // erase below destroys.
        if (m_bulkDepth > 0)
            m_bulkIndex.erase(FoldedName(name));
        m_blocks.erase(m_blocks.begin() + pos);
    }
    // The position is returned for an absent name too, so the result alone does not tell whether a
    // block was removed.
    return pos;
}

void CCadBlocks::RemoveAll()
{
    m_blocks.clear();
    m_bulkIndex.clear();
}

std::string CCadBlocks::FoldedName(const CString& name)
{
    std::string folded(name.GetString());
    // Folds A to Z only and leaves other bytes as they are: "DOOR-1" becomes "door-1".
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return folded;
}

void CCadBlocks::BeginBulkAdd()
{
    // Only the outermost call builds the index; a nested one just raises the depth, so entries
    // added since then are kept.
    if (m_bulkDepth++ > 0)
        return;
    m_bulkIndex.clear();
    m_bulkIndex.reserve(m_blocks.size());
    for (const auto& b : m_blocks)
        m_bulkIndex.emplace(FoldedName(b->name), b.get());
}

void CCadBlocks::EndBulkAdd()
{
    // A call without an open bulk add is ignored. With two open, the first close lowers the depth
    // from 2 to 1 and the index stays in use.
    if (m_bulkDepth <= 0 || --m_bulkDepth > 0)
        return;
    m_bulkIndex.clear();
    SortByName();
}

int CCadBlocks::Write(CFile* f, BOOL includeErased) const
{
    WriteCFileString(f, kBlockVersion);
    // The count precedes the records, so both loops must apply the same test. With erased values
    // 3, 0 and -3 and includeErased off, the count is 2 and the first block is skipped.
    std::int32_t count = 0;
    for (const auto& b : m_blocks)
        count += includeErased || b->erased <= 0 ? 1 : 0;
    WriteInt32(*f, count);
    for (const auto& b : m_blocks)
        if (includeErased || b->erased <= 0)
            b->Write(f);
    return 1;
}

void CCadBlocks::SortByName()
{
    std::stable_sort(m_blocks.begin(), m_blocks.end(),
                     [](const std::unique_ptr<CCadBlock>& a, const std::unique_ptr<CCadBlock>& b)
                     { return a->name.CompareNoCase(b->name) < 0; });
}

BOOL CCadBlocks::Read(CFile* f, const CGVKCurves* owner)
{
    const CString version = ReadCFileString(f);
    if (IsNewerStyleVersion(version, kBlockVersion))
    {
        ReportNewerVersion(*f);
        return FALSE;
    }
    // Emptied only after the version check, so a table from a newer version leaves the present
    // definitions untouched.
    RemoveAll();
    const std::int32_t count = ReadCheckedCount(*f, kMinBlockRecord);
    BOOL ok = TRUE;
    // Lookups are binary searches: a table stored out of order is put in order, also
    // when damaged bytes end the read.
    try
    {
        for (std::int32_t i = 0; i < count && ok; ++i)
        {
            auto block = std::make_unique<CCadBlock>(owner);
            ok = block->Read(f);
            if (ok)
                m_blocks.push_back(std::move(block));
        }
    }
    catch (...)
    {
        SortByName();
        throw;
    }
    SortByName();
    return ok;
}

int CCadBlocks::FlipErased(std::int16_t mark, const std::vector<CString>& names)
{
    int changed = 0;
    for (auto& b : m_blocks)
        if (b->erased == mark)
        {
            // Undo and redo are the same call with the sign reversed: mark 5 turns 5 into -5, and
            // a later mark -5 turns it back into 5.
            b->erased = static_cast<std::int16_t>(-mark);
            ++changed;
        }
    for (const CString& n : names)
        if (CCadBlock* b = Find(n))
        {
            // Named blocks may carry another step's mark, so their magnitude is kept and only the
            // sign follows mark: with mark 5 a value of 7 becomes -7, with mark -5 it becomes 7
            // again. A block already flipped above is not flipped twice.
            const int magnitude = std::abs(static_cast<int>(b->erased));
            b->erased = static_cast<std::int16_t>(mark < 0 ? magnitude : -magnitude);
        }
    return changed + static_cast<int>(names.size());
}
