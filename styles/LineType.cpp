/*
 * Stores, copies and measures linetypes built from dash steps and repeated symbols, and moves
 * tables of them to and from streams and library folders. Write and ReadBody mirror each other, so
 * a field added or moved in one must change in the other at the same place. Read runs ReadBody
 * under GuardedStyleRead, which turns a refused or damaged record into FALSE. The pattern length
 * and the offsets flag are not stored; ReadBody derives them at its end. In a library folder the
 * file title carries the name, so those records are written without it.
 */
#include "styles/LineType.h"

#include "core/FileString.h"
#include "core/Globals.h"
#include "platform/ui/StringTable.h"
#include "styles/StyleIO.h"

#include <cmath>

namespace
{
// Stored sizes, for the counts checked against the bytes left.
constexpr std::uint32_t kDashBytes = 17;
// Version string, symbol record with its name, four doubles, int32.
constexpr std::uint32_t kSymbolElementMinBytes = 4 + 8 + 32 + 4;
// Version and description strings, three int32 and two doubles at least.
constexpr std::uint32_t kLineTypeMinBytes = 4 + 4 + 8 + 16 + 4 + 4 + 4;
} // namespace

CLineTypeSymbol::CLineTypeSymbol() : symbol(std::make_unique<CSymbol>()) {}

CLineTypeSymbol::~CLineTypeSymbol() = default;

// The symbol is followed without a check, so it must not be null. The constructor supplies one,
// which the clone of the source's symbol then replaces.
std::unique_ptr<CLineTypeSymbol> CLineTypeSymbol::Clone() const
{
    auto copy = std::make_unique<CLineTypeSymbol>();
    copy->symbol = symbol->Clone();
    copy->scale = scale;
    copy->offset = offset;
    copy->spacing = spacing;
    copy->angle = angle;
    copy->align = align;
    return copy;
}

CLineType::CLineType() = default;

CLineType::CLineType(const CString& lineTypeName) : name(lineTypeName) {}

CLineType::~CLineType() = default;

std::unique_ptr<CLineType> CLineType::Clone() const
{
    auto copy = std::make_unique<CLineType>();
    copy->Copy(*this);
    return copy;
}

void CLineType::Copy(const CLineType& src)
{
    // Without this return, symbols.clear() below would empty the source before the loop could copy
    // from it.
    if (&src == this)
        return;
    name = src.name;
    description = src.description;
    scale = src.scale;
    lineweight = src.lineweight;
    solid = src.solid;
    dashes.Copy(src.dashes);
    patternLength = src.patternLength;
    hasOffsets = src.hasOffsets;
    symbols.clear();
    for (const auto& s : src.symbols)
        symbols.push_back(s->Clone());
    adjustPatternLength = src.adjustPatternLength;
}

void CLineType::AddDash(double length, double sideways, int penDown)
{
    // A nonzero penDown is stored as 1, because IsContinuous compares the flag with exactly 1.
    dashes.AddVertex(length, sideways, penDown ? 1 : 0);
}

// The vector holds pointers, so the returned element keeps its address when later calls grow the
// list. It lives until symbols is cleared, as Copy and ReadBody do.
CLineTypeSymbol* CLineType::AddSymbol()
{
    symbols.push_back(std::make_unique<CLineTypeSymbol>());
    return symbols.back().get();
}

void CLineType::CalcPatternLength()
{
    patternLength = 0.0;
    hasOffsets = 0;
    // Dashes take precedence unless solid is set: steps of 6 and 3 give a length of 9 whatever the
    // symbols' spacing. With no symbols either, the length stays 0.
    if (!solid && dashes.GetSize() > 0)
    {
        for (INT_PTR i = 0; i < dashes.GetSize(); ++i)
        {
            const VERTEX* v = dashes.GetAt(i);
            patternLength += v->x;
            // Sideways moves of up to 1e-7 count as none.
            if (std::fabs(v->y) > 1e-7)
                hasOffsets = 1;
        }
    }
    else if (!symbols.empty())
        patternLength = symbols.front()->spacing;
}

// A list of no dashes or one gives TRUE. The solid field plays no part in the answer.
BOOL CLineType::IsContinuous() const
{
    for (INT_PTR i = 1; i < dashes.GetSize(); ++i)
        if (dashes.GetAt(i)->flag != 1)
            return FALSE;
    return TRUE;
}

void CLineType::ReadBody(CFile& file, BOOL withName)
{
    dashes.RemoveAll();
    symbols.clear();
    ReadStyleVersion(file);
    description = ReadCFileString(&file);
    adjustPatternLength = ReadInt32(file);
    solid = ReadInt32(file);
    scale = ReadDouble(file);
    lineweight = ReadDouble(file);
    // A dash takes two doubles and a byte. With 40 bytes left a count of 2 (34 bytes) passes,
    // while 3 (51 bytes) throws before a dash is added.
    std::int32_t dashCount = ReadStoredCount(file, kDashBytes);
    for (std::int32_t i = 0; i < dashCount; ++i)
    {
        double x = ReadDouble(file);
        double y = ReadDouble(file);
        BYTE flag = ReadByte(file);
        dashes.AddVertex(x, y, flag);
    }
    ReadCFileString(&file); // version of the symbol list
    std::int32_t symbolCount = ReadStoredCount(file, kSymbolElementMinBytes);
    for (std::int32_t i = 0; i < symbolCount; ++i)
    {
        CLineTypeSymbol* element = AddSymbol();
        ReadCFileString(&file); // version of the element
        // The fields after a symbol can only be found once the symbol has been read in full, so a
        // failure abandons the whole record. GuardedStyleRead gives FALSE for this exception
        // without a message of its own.
        if (!element->symbol->Read(&file, TRUE))
            throw CStyleRecordRefused{};
        element->scale = ReadDouble(file);
        element->offset = ReadDouble(file);
        element->spacing = ReadDouble(file);
        element->angle = ReadDouble(file);
        element->align = ReadInt32(file);
    }
    if (withName)
        name = ReadCFileString(&file);
    CalcPatternLength();
}

BOOL CLineType::Read(CFile* file, BOOL withName)
{
    if (!file)
        return FALSE;
    return GuardedStyleRead(*file, [&] { ReadBody(*file, withName); });
}

BOOL CLineType::Write(CFile* file, BOOL withName) const
{
    if (!file)
        return FALSE;
    CFile& f = *file;
    WriteCFileString(file, kStyleVersion);
    WriteCFileString(file, description);
    WriteInt32(f, adjustPatternLength);
    WriteInt32(f, solid);
    WriteDouble(f, scale);
    WriteDouble(f, lineweight);
    WriteInt32(f, static_cast<std::int32_t>(dashes.GetSize()));
    for (INT_PTR i = 0; i < dashes.GetSize(); ++i)
    {
        const VERTEX* v = dashes.GetAt(i);
        WriteDouble(f, v->x);
        WriteDouble(f, v->y);
        WriteByte(f, v->flag);
    }
    // ReadBody reads past this version and the one before each element without comparing them;
    // only the version at the head of the record is checked there.
    WriteCFileString(file, kStyleVersion);
    WriteInt32(f, static_cast<std::int32_t>(symbols.size()));
    for (const auto& s : symbols)
    {
        WriteCFileString(file, kStyleVersion);
        s->symbol->Write(file, TRUE);
        WriteDouble(f, s->scale);
        WriteDouble(f, s->offset);
        WriteDouble(f, s->spacing);
        WriteDouble(f, s->angle);
        WriteInt32(f, s->align);
    }
    if (withName)
        WriteCFileString(file, name);
    return TRUE;
}

BOOL CLineType::LoadFromFile(const CString& path)
{
    // Read is called without the name and leaves this value alone. It is set before the file is
    // opened, so it changes even when loading fails.
    name = StyleNameFromPath(path);
    return LoadStyleFile(path, [this](CFile& file) { return Read(&file, FALSE); });
}

BOOL CLineType::SaveToFile(const CString& path) const
{
    return SaveStyleFile(path, [this](CFile& file) { Write(&file, FALSE); });
}

BOOL CLineTypeTable::Read(CFile* file)
{
    // A null file leaves the table as it was, since the records are removed only after this test.
    if (!file)
        return FALSE;
    RemoveAll();
    return ReadRecords(file, kLineTypeMinBytes);
}

BOOL CLineTypeTable::Write(CFile* file) const
{
    return WriteRecords(file);
}

BOOL CLineTypeTable::LoadLibraryFolder(const CString& folder)
{
    return LoadFolderRecords(folder, kLineTypeFileExt);
}

BOOL CLineTypeTable::SaveLibraryFolder(const CString& folder) const
{
    std::vector<CStyleFileWrite> files;
    for (const auto& record : *this)
    {
        // The writers keep plain pointers to records the table owns. They run inside
        // SaveStyleFolder, before this method returns, so the table must not change during the
        // save.
        const CLineType* lineType = record.get();
        files.push_back(
            {StyleFileTitle(lineType->name), [lineType](CFile& f) { lineType->Write(&f, FALSE); }});
    }
    return SaveStyleFolder(folder, kLineTypeFileExt, files);
}

void CLineTypeTable::GetLineTypeName(CString& out, int index) const
{
    // The reserved indices are negative and are resolved before the table lookup.
    if (index == kLineTypeSolid)
        out = LoadResString(63231);
    else if (index == kLineTypeByBlock)
        out = g_strByBlock;
    else if (index == kLineTypeByLayer)
        out = g_strByLayer;
    else if (const CLineType* record = GetAt(index))
        out = record->name;
    else
        out.Empty();
}
