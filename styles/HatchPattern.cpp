/*
 * Reads, writes and copies hatch patterns, each made of general settings, a list of line families
 * and a list of symbol grids, and keeps the table of patterns with its list of family names. The
 * records are nested: the table holds patterns, a pattern holds two lists, a list holds elements,
 * and an element holds a line type or symbol. Each level from pattern down writes its own version
 * first, and a failure inside ends the levels around it. Element fields go through one shared walk
 * for both directions, while the pattern's own fields are listed separately in ReadBody and Write,
 * which must be kept in the same order.
 */
#include "styles/HatchPattern.h"

#include "core/BinaryFields.h"
#include "core/FileString.h"
#include "platform/afx/StdioFile.h"
#include "styles/StyleIO.h"

namespace
{
// Smallest stored sizes, for the counts checked against the bytes left: a linetype with
// its name is 48 bytes at least, a symbol with its name 8.
constexpr std::uint32_t kLineFamilyMinBytes = 4 + 48 + 4 + 40;
// Comes to 80: the version string, the symbol, colour with lineweight, and 64 for the eight values
// from rotation to originY. A field added to WalkSymbolFields must be added here too.
constexpr std::uint32_t kSymbolGridMinBytes = 4 + 8 + 4 + 64;
// Version, name, description and family strings, two doubles, int32, int16, byte and
// the two list blocks.
constexpr std::uint32_t kPatternMinBytes = 16 + 16 + 4 + 2 + 1 + 16;

// The general form has no body, so a new element type needs its own specialisation before
// CHatchElementList can read it.
template <class T> constexpr std::uint32_t ElementMinBytes();
template <> constexpr std::uint32_t ElementMinBytes<CHatchLine>()
{
    return kLineFamilyMinBytes;
}
template <> constexpr std::uint32_t ElementMinBytes<CHatchSymbol>()
{
    return kSymbolGridMinBytes;
}
// The stored fields after the line type or symbol, in their stored order.
template <class Io, class L> void WalkLineFields(Io& io, L& l)
{
    // Reading and writing both pass through this one list, so the two cannot drift apart; changing
    // the order changes the stored form.
    io(l.color, l.lineweight, l.angle, l.shift, l.spacing, l.originX, l.originY);
}

template <class Io, class S> void WalkSymbolFields(Io& io, S& s)
{
    // Rotation is stored before scale, the reverse of the order in Clone; the order here is the
    // one that counts for files.
    io(s.color, s.lineweight, s.rotation, s.scale, s.rowAngle, s.skew, s.spacing, s.rowSpacing, s.originX,
       s.originY);
}
} // namespace

const char* GetHatchFileExt()
{
    return kHatchFileExt;
}

// Read, Write and Clone use lineType without a null test, so it has to exist from construction on.
CHatchLine::CHatchLine() : lineType(std::make_unique<CLineType>()) {}

CHatchLine::~CHatchLine() = default;

std::unique_ptr<CHatchLine> CHatchLine::Clone() const
{
    auto copy = std::make_unique<CHatchLine>();
    // The line type made by the constructor is replaced by a clone, so the copy does not share it
    // with this object. The fields below are copied one by one, and a new one must be added here
    // as well as to WalkLineFields.
    copy->lineType = lineType->Clone();
    copy->color = color;
    copy->lineweight = lineweight;
    copy->angle = angle;
    copy->shift = shift;
    copy->spacing = spacing;
    copy->originX = originX;
    copy->originY = originY;
    return copy;
}

BOOL CHatchLine::Read(CFile* file)
{
    if (!file)
        return FALSE;
    return GuardedStyleRead(*file,
                            [&]
                            {
                                CFile& f = *file;
                                ReadStyleVersion(f);
                                // The line type's size is not fixed, so after a failed read the
                                // start of the fields below is unknown and the whole element is
                                // given up.
                                if (!lineType->Read(file, TRUE))
                                    throw CStyleRecordRefused{};
                                CFieldReader io(f);
                                WalkLineFields(io, *this);
                            });
}

BOOL CHatchLine::Write(CFile* file) const
{
    if (!file)
        return FALSE;
    CFile& f = *file;
    WriteCFileString(file, kStyleVersion);
    // The line type stands between the version and the plain fields, where Read expects it.
    lineType->Write(file, TRUE);
    CFieldWriter io(f);
    WalkLineFields(io, *this);
    return TRUE;
}

// As with CHatchLine, the owned object must never be null, since the methods below use it
// unchecked.
CHatchSymbol::CHatchSymbol() : symbol(std::make_unique<CSymbol>()) {}

CHatchSymbol::~CHatchSymbol() = default;

std::unique_ptr<CHatchSymbol> CHatchSymbol::Clone() const
{
    auto copy = std::make_unique<CHatchSymbol>();
    copy->symbol = symbol->Clone();
    copy->color = color;
    copy->lineweight = lineweight;
    copy->scale = scale;
    copy->rotation = rotation;
    copy->rowAngle = rowAngle;
    copy->skew = skew;
    copy->spacing = spacing;
    copy->rowSpacing = rowSpacing;
    copy->originX = originX;
    copy->originY = originY;
    return copy;
}

BOOL CHatchSymbol::Read(CFile* file)
{
    if (!file)
        return FALSE;
    return GuardedStyleRead(*file,
                            [&]
                            {
                                CFile& f = *file;
                                ReadStyleVersion(f);
                                // A refused symbol refuses the grid, for the same reason as a line
                                // type in CHatchLine::Read.
                                if (!symbol->Read(file, TRUE))
                                    throw CStyleRecordRefused{};
                                CFieldReader io(f);
                                WalkSymbolFields(io, *this);
                            });
}

BOOL CHatchSymbol::Write(CFile* file) const
{
    if (!file)
        return FALSE;
    CFile& f = *file;
    WriteCFileString(file, kStyleVersion);
    symbol->Write(file, TRUE);
    CFieldWriter io(f);
    WalkSymbolFields(io, *this);
    return TRUE;
}

template <class T> BOOL CHatchElementList<T>::Read(CFile* file)
{
    // Cleared before the null test, so even a call without a file empties the list.
    m_items.clear();
    if (!file)
        return FALSE;
    BOOL complete = FALSE;
    BOOL read = GuardedStyleRead(*file,
                                 [&]
                                 {
                                     ReadStyleVersion(*file);
                                     bool damaged = false;
                                     std::int32_t count =
                                         ReadTableCount(*file, ElementMinBytes<T>(), damaged);
                                     // Each element is read in place through the pointer AddNew
                                     // returns. The first failure leaves the lambda with complete
                                     // still FALSE, as no exception reaches the guard in that
                                     // case.
                                     for (std::int32_t i = 0; i < count; ++i)
                                         if (!AddNew()->Read(file))
                                             return;
                                     // Only now is a damaged count raised, after the elements that
                                     // could be read; complete then stays FALSE.
                                     ThrowIfDamaged(*file, damaged);
                                     complete = TRUE;
                                 });
    return read && complete;
}

template <class T> BOOL CHatchElementList<T>::Write(CFile* file) const
{
    if (!file)
        return FALSE;
    WriteCFileString(file, kStyleVersion);
    WriteInt32(*file, GetSize());
    for (const auto& item : m_items)
        item->Write(file);
    return TRUE;
}

// The bodies of Read and Write are in this source file, so other files can link to them only for
// the types instantiated here.
template class CHatchElementList<CHatchLine>;
template class CHatchElementList<CHatchSymbol>;

CHatchPattern::CHatchPattern() = default;

CHatchPattern::~CHatchPattern() = default;

std::unique_ptr<CHatchPattern> CHatchPattern::Clone() const
{
    auto copy = std::make_unique<CHatchPattern>();
    copy->Copy(*this);
    return copy;
}

void CHatchPattern::Copy(const CHatchPattern& src)
{
    // Without this test the two lists below would be copied from themselves.
    if (&src == this)
        return;
    name = src.name;
    description = src.description;
    family = src.family;
    scale = src.scale;
    angle = src.angle;
    solidFill = src.solidFill;
    fillColor = src.fillColor;
    transparency = src.transparency;
    lines.CopyFrom(src.lines);
    symbols.CopyFrom(src.symbols);
}

void CHatchPattern::ReadBody(CFile& file, BOOL withName)
{
    ReadStyleVersion(file);
    // The name follows the version here, whereas CDimStyle stores it at the end. withName must
    // match the writing call, or the description would be taken for the name.
    if (withName)
        name = ReadCFileString(&file);
    description = ReadCFileString(&file);
    family = ReadCFileString(&file);
    scale = ReadDouble(file);
    angle = ReadDouble(file);
    solidFill = ReadInt32(file);
    fillColor = ReadShort(file);
    transparency = ReadByte(file);
    // What follows a failed list cannot be placed.
    if (!lines.Read(&file) || !symbols.Read(&file))
        throw CStyleRecordRefused{};
}

BOOL CHatchPattern::Read(CFile* file, BOOL withName)
{
    if (!file)
        return FALSE;
    // The members are filled as they are read, so a pattern whose read fails keeps a mixture of
    // old and new values.
    return GuardedStyleRead(*file, [&] { ReadBody(*file, withName); });
}

BOOL CHatchPattern::Write(CFile* file, BOOL withName) const
{
    if (!file)
        return FALSE;
    CFile& f = *file;
    WriteCFileString(file, kStyleVersion);
    if (withName)
        WriteCFileString(file, name);
    WriteCFileString(file, description);
    WriteCFileString(file, family);
    WriteDouble(f, scale);
    WriteDouble(f, angle);
    WriteInt32(f, solidFill);
    WriteShort(f, fillColor);
    WriteByte(f, transparency);
    lines.Write(file);
    symbols.Write(file);
    return TRUE;
}

BOOL CHatchPattern::LoadFromFile(const CString& path)
{
    // Files hold the record without its name, so the file's title supplies it, even if the load
    // then fails.
    name = StyleNameFromPath(path);
    return LoadStyleFile(path, [this](CFile& file) { return Read(&file, FALSE); });
}

BOOL CHatchPattern::SaveToFile(const CString& path) const
{
    return SaveStyleFile(path, [this](CFile& file) { Write(&file, FALSE); });
}

CHatchTable::CHatchTable() : m_families(1) {}

BOOL CHatchTable::Read(CFile* file)
{
    // Both lists are emptied before the null test, unlike in CDimStyleTable::Read. The table block
    // has no family list of its own: the callback below adds the family of the pattern it is
    // given.
    m_families.RemoveAll();
    RemoveAll();
    if (!file)
        return FALSE;
    // Any version reads.
    return ReadRecords(file, kPatternMinBytes, true,
                       [this](const CHatchPattern& pattern) { m_families.Add(pattern.family); });
}

BOOL CHatchTable::Write(CFile* file) const
{
    if (!file)
        return FALSE;
    // The families are not written as a list; each one travels inside its patterns.
    WriteCFileString(file, kStyleVersion);
    WriteInt32(*file, GetSize());
    for (const auto& pattern : *this)
        pattern->Write(file, TRUE);
    return TRUE;
}

CString CHatchTable::GetFamiliesPath(const CString& folder)
{
    return JoinStylePath(folder, kFamiliesFileName);
}

BOOL CHatchTable::ReadFamilies(const CString& folder)
{
    // A families file that cannot be opened leaves the list empty, not with its earlier names.
    m_families.RemoveAll();
    CStdioFile file;
    if (!file.Open(GetFamiliesPath(folder), CFile::modeRead | CFile::typeText))
        return FALSE;
    try
    {
        CString line;
        while (file.ReadString(line))
            m_families.Add(line);
    }
    catch (const CFileException&)
    {
        // What was read stays; the patterns load all the same.
    }
    return TRUE;
}

BOOL CHatchTable::LoadLibraryFolder(const CString& folder)
{
    // Tested first, so a missing folder leaves both patterns and families unchanged.
    if (!StyleFolderExists(folder))
        return FALSE;
    RemoveAll();
    // The result is ignored because patterns can load without a families file. Here the list comes
    // from that file alone: the family of a loaded pattern is not added to it.
    ReadFamilies(folder);
    for (const CString& file : ListStyleFiles(folder, kHatchFileExt))
    {
        auto pattern = std::make_unique<CHatchPattern>();
        // A pattern that fails to load is skipped and the remaining files are still tried.
        if (pattern->LoadFromFile(JoinStylePath(folder, file)))
            AddOwned(pattern);
    }
    return TRUE;
}

int CHatchTable::CopyFrom(const CHatchTable& other)
{
    // The families are replaced, not merged; the base class copies the patterns and supplies the
    // return value.
    m_families.RemoveAll();
    for (INT_PTR i = 0; i < other.m_families.GetSize(); ++i)
        m_families.Add(other.m_families.GetAt(i));
    return CStyleTable<CHatchPattern>::CopyFrom(other);
}
