/*
 * Reads, writes and compares text styles and keeps a standard style in their table. Read runs
 * ReadBody under GuardedStyleRead; the file forms leave the name out of the record and take it
 * from the path. The table leaves the records to its base class and calls EnsureStandard after a
 * successful read or folder load.
 */
#include "styles/TextStyle.h"

#include "core/FileString.h"
#include "styles/StyleIO.h"
#include "styles/StyleLibraries.h"

#include <cmath>

namespace
{
// Version and font strings, five bytes and three floats.
constexpr std::uint32_t kTextStyleMinBytes = 4 + 4 + 3 + 12;

bool NearlyEqual(double a, double b)
{
    return std::fabs(a - b) < 1e-7;
}
} // namespace

const char* GetTextStyleFileExt()
{
    return kTextStyleFileExt;
}

const char* GetDimStyleFileExt()
{
    return kDimStyleFileExt;
}

// The unit factor is asked once, here: a later change of unit leaves the height as it is.
CTextStyle::CTextStyle() : height(static_cast<float>(5.0 / GetCurrentUnitFactor())) {}

CTextStyle::~CTextStyle() = default;

void CTextStyle::ReadBody(CFile& file, BOOL withName)
{
    // The order must match Write field for field. Values go straight into the members, so a record
    // that breaks off leaves the earlier fields already replaced.
    ReadStyleVersion(file);
    fontName = ReadCFileString(&file);
    fontStyle = ReadByte(file);
    height = ReadFloat(file);
    backwards = ReadByte(file);
    upsideDown = ReadByte(file);
    widthFactor = ReadFloat(file);
    obliqueAngle = ReadFloat(file);
    if (withName)
        name = ReadCFileString(&file);
}

BOOL CTextStyle::Read(CFile* file, BOOL withName)
{
    if (!file)
        return FALSE;
    return GuardedStyleRead(*file, [&] { ReadBody(*file, withName); });
}

BOOL CTextStyle::Write(CFile* file, BOOL withName) const
{
    if (!file)
        return FALSE;
    CFile& f = *file;
    WriteCFileString(file, kStyleVersion);
    WriteCFileString(file, fontName);
    WriteByte(f, fontStyle);
    WriteFloat(f, height);
    WriteByte(f, backwards);
    WriteByte(f, upsideDown);
    WriteFloat(f, widthFactor);
    WriteFloat(f, obliqueAngle);
    if (withName)
        WriteCFileString(file, name);
    return TRUE;
}

BOOL CTextStyle::LoadFromFile(const CString& path)
{
    // Set before the load, so the name changes even when the file cannot be read.
    name = StyleNameFromPath(path);
    return LoadStyleFile(path, [this](CFile& file) { return Read(&file, FALSE); });
}

BOOL CTextStyle::SaveToFile(const CString& path) const
{
    return SaveStyleFile(path, [this](CFile& file) { Write(&file, FALSE); });
}

BOOL CTextStyle::IsEqual(const CTextStyle& other) const
{
    if (name != other.name || fontName != other.fontName || fontStyle != other.fontStyle ||
        backwards != other.backwards || upsideDown != other.upsideDown)
        return FALSE;
    if (!NearlyEqual(widthFactor, other.widthFactor) || !NearlyEqual(obliqueAngle, other.obliqueAngle))
        return FALSE;
    // A height not above 1e-7 on either side counts as open: 0 equals both 2.5 and 3, though 2.5
    // and 3 differ. Equality is therefore not transitive.
    bool anyHeight = !(height > 1e-7) || !(other.height > 1e-7);
    return anyHeight || std::fabs(static_cast<double>(height) - other.height) <= 1e-7 ? TRUE : FALSE;
}

CTextStyleTable::CTextStyleTable()
{
    EnsureStandard();
}

void CTextStyleTable::EnsureStandard()
{
    // A style already under this name is kept as it is, whatever its values.
    if (FindIndex(kStandardStyleName) >= 0)
        return;
    auto standard = std::make_unique<CTextStyle>();
    standard->name = kStandardStyleName;
    AddOwned(standard);
}

BOOL CTextStyleTable::Read(CFile* file)
{
    if (!file)
        return FALSE;
    // Comes after the null check, so a null file leaves the table untouched.
    RemoveAll();
    if (!ReadRecords(file, kTextStyleMinBytes))
        return FALSE;
    EnsureStandard();
    return TRUE;
}

BOOL CTextStyleTable::Write(CFile* file) const
{
    return WriteRecords(file);
}

BOOL CTextStyleTable::LoadLibraryFolder(const CString& folder)
{
    if (!LoadFolderRecords(folder, kTextStyleFileExt))
        return FALSE;
    EnsureStandard();
    return TRUE;
}
