/*
 * Stores, copies and compares dimension styles by passing small visitors over one ordered field
 * list, and keeps the table that holds them. VisitFields hands over member pointers, and the
 * overloads of Reader, Writer, Copier and Comparer choose the treatment by the field's type. The
 * name and the two kind texts stay outside that list, so the calling methods deal with them. A
 * nested record that fails to read is turned into CStyleRecordRefused, which ends the record
 * around it; the table's read then stops at that style and keeps those before it.
 */
#include "styles/DimStyle.h"

#include "core/FileString.h"
#include "styles/StyleIO.h"
#include "styles/StyleLibraries.h"

#include <cmath>

namespace
{
// The smallest stored style without its name: version and comment, 198 bytes of numbers,
// three linetypes of 48 bytes, a text style of 27 and four strings.
constexpr std::uint32_t kDimStyleMinBytes = 8 + 198 + 3 * 48 + 27 + 16;

// The overload picked by a member's type decides how many bytes are taken, so changing a field's
// type in the class also changes the stored form.
struct Reader
{
    CDimStyle& s;
    CFile& f;
    // The separate method name lets Comparer pass over the comment, which its type alone would not
    // tell from the other strings; here it is read like them.
    void Uncompared(CString CDimStyle::*m) { s.*m = ReadCFileString(&f); }
    void operator()(CString CDimStyle::*m) { s.*m = ReadCFileString(&f); }
    void operator()(std::int16_t CDimStyle::*m) { s.*m = ReadShort(f); }
    void operator()(BYTE CDimStyle::*m) { s.*m = ReadByte(f); }
    void operator()(char CDimStyle::*m) { s.*m = static_cast<char>(ReadByte(f)); }
    void operator()(float CDimStyle::*m) { s.*m = ReadFloat(f); }
    void operator()(double CDimStyle::*m) { s.*m = ReadDouble(f); }
    void operator()(CLineType CDimStyle::*m)
    {
        // A FALSE from the nested read becomes an exception, because VisitFields has no other way
        // to stop and the fields after it would be read from the wrong place.
        if (!(s.*m).Read(&f, TRUE))
            throw CStyleRecordRefused{};
    }
    void operator()(CTextStyle CDimStyle::*m)
    {
        if (!(s.*m).Read(&f, TRUE))
            throw CStyleRecordRefused{};
    }
};

struct Writer
{
    const CDimStyle& s;
    CFile& f;
    void Uncompared(CString CDimStyle::*m) { WriteCFileString(&f, s.*m); }
    void operator()(CString CDimStyle::*m) { WriteCFileString(&f, s.*m); }
    void operator()(std::int16_t CDimStyle::*m) { WriteShort(f, s.*m); }
    void operator()(BYTE CDimStyle::*m) { WriteByte(f, s.*m); }
    void operator()(char CDimStyle::*m) { WriteByte(f, static_cast<BYTE>(s.*m)); }
    void operator()(float CDimStyle::*m) { WriteFloat(f, s.*m); }
    void operator()(double CDimStyle::*m) { WriteDouble(f, s.*m); }
    void operator()(CLineType CDimStyle::*m) { (s.*m).Write(&f, TRUE); }
    void operator()(CTextStyle CDimStyle::*m) { (s.*m).Write(&f, TRUE); }
};

// Members are assigned, except that a linetype goes through Copy: for CLineType the non-template
// overload wins over the template.
struct Copier
{
    CDimStyle& d;
    const CDimStyle& s;
    void Uncompared(CString CDimStyle::*m) { d.*m = s.*m; }
    template <class T> void operator()(T CDimStyle::*m) { d.*m = s.*m; }
    void operator()(CLineType CDimStyle::*m) { (d.*m).Copy(s.*m); }
};

// Starts as equal and can only drop to false. The visit has no early exit, so the later fields are
// still compared after a difference.
struct Comparer
{
    const CDimStyle& a;
    const CDimStyle& b;
    bool equal = true;
    void Uncompared(CString CDimStyle::*) {}
    template <class T> void operator()(T CDimStyle::*m)
    {
        if (!(a.*m == b.*m))
            equal = false;
    }
    void operator()(float CDimStyle::*m) { Near(a.*m, b.*m); }
    void operator()(double CDimStyle::*m) { Near(a.*m, b.*m); }
    void operator()(CLineType CDimStyle::*m)
    {
        // Linetypes of the same name count as equal even when the rest of their settings differ.
        if ((a.*m).name != (b.*m).name)
            equal = false;
    }
    void operator()(CTextStyle CDimStyle::*m)
    {
        if (!(a.*m).IsEqual(b.*m))
            equal = false;
    }
    void Near(double x, double y)
    {
        // The negated form makes a NaN count as different, even from another NaN. The limit is
        // absolute: neighbouring float values near 2.5 lie about 2.4e-7 apart, so at that size two
        // floats must match exactly.
        if (!(std::fabs(x - y) <= 1e-7))
            equal = false;
    }
};
} // namespace

// The order of these calls is the layout of the record for Reader and Writer alike. Adding,
// removing or moving a line makes records already stored unreadable in their old form, and
// kDimStyleMinBytes has to follow a change of size. A field left out here is also neither copied
// by Assign nor compared by IsEqual.
template <class Visitor> void CDimStyle::VisitFields(Visitor& v)
{
    v.Uncompared(&CDimStyle::comment);
    v(&CDimStyle::dimLineColor);
    v(&CDimStyle::dimLineLinetypeMode);
    v(&CDimStyle::dimLineLinetype);
    v(&CDimStyle::dimLineWeight);
    v(&CDimStyle::dimLineExtension);
    v(&CDimStyle::baselineSpacing);
    v(&CDimStyle::suppressDimLine1);
    v(&CDimStyle::suppressDimLine2);
    v(&CDimStyle::extLineColor);
    v(&CDimStyle::extLine1LinetypeMode);
    v(&CDimStyle::extLine1Linetype);
    v(&CDimStyle::extLine2LinetypeMode);
    v(&CDimStyle::extLine2Linetype);
    v(&CDimStyle::extLineWeight);
    v(&CDimStyle::suppressExtLine1);
    v(&CDimStyle::suppressExtLine2);
    v(&CDimStyle::extLineExtension);
    v(&CDimStyle::extLineOffset);
    v(&CDimStyle::fixedExtLines);
    v(&CDimStyle::fixedExtLineLength);
    v(&CDimStyle::arrow1);
    v(&CDimStyle::arrow2);
    v(&CDimStyle::leaderArrow);
    v(&CDimStyle::arrowSize);
    v(&CDimStyle::centerMarkKind);
    v(&CDimStyle::centerMarkSize);
    v(&CDimStyle::arcSymbolPosition);
    v(&CDimStyle::jogAngle);
    v(&CDimStyle::textStyle);
    v(&CDimStyle::textColor);
    v(&CDimStyle::textFill);
    v(&CDimStyle::textHeight);
    v(&CDimStyle::dxfHeightFactor);
    v(&CDimStyle::drawTextFrame);
    v(&CDimStyle::textVerticalPosition);
    v(&CDimStyle::textHorizontalPosition);
    v(&CDimStyle::textGap);
    v(&CDimStyle::textAlignment);
    v(&CDimStyle::fitMode);
    v(&CDimStyle::suppressOutsideDimLines);
    v(&CDimStyle::textMovement);
    // The reserved fields keep their place in the record: dropping one would shift every field
    // after it.
    v(&CDimStyle::reserved43);
    v(&CDimStyle::overallScale);
    v(&CDimStyle::keepUserTextPosition);
    v(&CDimStyle::forceLineInside);
    v(&CDimStyle::unitFormat);
    v(&CDimStyle::precision);
    v(&CDimStyle::reserved49);
    v(&CDimStyle::decimalSeparator);
    v(&CDimStyle::roundOff);
    v(&CDimStyle::prefix);
    v(&CDimStyle::suffix);
    v(&CDimStyle::linearScale);
    v(&CDimStyle::reserved55);
    v(&CDimStyle::suppressLeadingZeros);
    v(&CDimStyle::suppressTrailingZeros);
    v(&CDimStyle::suppressZeroFeet);
    v(&CDimStyle::suppressZeroInches);
    v(&CDimStyle::angularUnitFormat);
    v(&CDimStyle::angularPrecision);
    v(&CDimStyle::angularSuppressLeading);
    v(&CDimStyle::angularSuppressTrailing);
    v(&CDimStyle::altUnits);
    v(&CDimStyle::altUnitFormat);
    v(&CDimStyle::altPrecision);
    v(&CDimStyle::altFactor);
    v(&CDimStyle::altRoundOff);
    v(&CDimStyle::altPrefix);
    v(&CDimStyle::altSuffix);
    v(&CDimStyle::altSuppressLeadingZeros);
    v(&CDimStyle::altSuppressTrailingZeros);
    v(&CDimStyle::altSuppressZeroFeet);
    v(&CDimStyle::altSuppressZeroInches);
    v(&CDimStyle::altTextBelow);
    v(&CDimStyle::toleranceMode);
    v(&CDimStyle::tolerancePrecision);
    v(&CDimStyle::upperTolerance);
    v(&CDimStyle::lowerTolerance);
    v(&CDimStyle::toleranceHeightFactor);
    v(&CDimStyle::toleranceAlignment);
    v(&CDimStyle::tolSuppressLeadingZeros);
    v(&CDimStyle::tolSuppressTrailingZeros);
    v(&CDimStyle::tolSuppressZeroFeet);
    v(&CDimStyle::tolSuppressZeroInches);
    v(&CDimStyle::altTolerancePrecision);
    v(&CDimStyle::altTolSuppressLeadingZeros);
    v(&CDimStyle::altTolSuppressTrailingZeros);
    v(&CDimStyle::altTolSuppressZeroFeet);
    v(&CDimStyle::altTolSuppressZeroInches);
}

CDimStyle::CDimStyle()
{
    // These seven lengths have no initialiser in the class, so each must get its value here. With
    // a unit factor of 25.4 the text height becomes 5.0 / 25.4, about 0.197 drawing units.
    const double unit = GetCurrentUnitFactor();
    baselineSpacing = static_cast<float>(5.0 / unit);
    extLineExtension = static_cast<float>(2.0 / unit);
    extLineOffset = static_cast<float>(1.0 / unit);
    arrowSize = static_cast<float>(2.0 / unit);
    centerMarkSize = static_cast<float>(2.0 / unit);
    textHeight = static_cast<float>(5.0 / unit);
    textGap = static_cast<float>(2.0 / unit);
    textStyle.name = kStandardStyleName;
}

CDimStyle::~CDimStyle() = default;

std::unique_ptr<CDimStyle> CDimStyle::Clone() const
{
    auto copy = std::make_unique<CDimStyle>();
    copy->Assign(*this);
    return copy;
}

void CDimStyle::Assign(const CDimStyle& src)
{
    if (&src == this)
        return;
    // VisitFields does not visit these three, so they are copied by hand; a new member that is not
    // stored needs its own line here.
    kindPrefix = src.kindPrefix;
    kindSuffix = src.kindSuffix;
    name = src.name;
    Copier copier{*this, src};
    VisitFields(copier);
}

BOOL CDimStyle::IsEqual(const CDimStyle& other) const
{
    Comparer comparer{*this, other};
    VisitFields(comparer);
    return comparer.equal ? TRUE : FALSE;
}

void CDimStyle::ReadBody(CFile& file, BOOL withName)
{
    ReadStyleVersion(file);
    Reader reader{*this, file};
    VisitFields(reader);
    // The name comes last, and nothing in the record says whether it is there: withName must be
    // the same as when the record was written.
    if (withName)
        name = ReadCFileString(&file);
}

BOOL CDimStyle::Read(CFile* file, BOOL withName)
{
    if (!file)
        return FALSE;
    // The fields are read straight into this object, so a failed read leaves it partly
    // overwritten. The table's loaders drop such a style.
    return GuardedStyleRead(*file, [&] { ReadBody(*file, withName); });
}

BOOL CDimStyle::Write(CFile* file, BOOL withName) const
{
    if (!file)
        return FALSE;
    WriteCFileString(file, kStyleVersion);
    Writer writer{*this, *file};
    VisitFields(writer);
    if (withName)
        WriteCFileString(file, name);
    return TRUE;
}

BOOL CDimStyle::LoadFromFile(const CString& path)
{
    // The name is set before the file is opened and stays set when loading fails.
    name = StyleNameFromPath(path);
    return LoadStyleFile(path, [this](CFile& file) { return Read(&file, FALSE); });
}

BOOL CDimStyle::SaveToFile(const CString& path) const
{
    // The name is left out because LoadFromFile takes it from the path; a renamed file therefore
    // gives a renamed style.
    return SaveStyleFile(path, [this](CFile& file) { Write(&file, FALSE); });
}

CDimStyleTable::CDimStyleTable()
{
    EnsureStandard();
}

void CDimStyleTable::EnsureStandard()
{
    // A style of that name already in the table is kept as it is, so repeated calls add nothing.
    if (FindIndex(kStandardStyleName) >= 0)
        return;
    auto standard = std::make_unique<CDimStyle>();
    standard->name = kStandardStyleName;
    AddOwned(standard);
}

BOOL CDimStyleTable::Read(CFile* file)
{
    if (!file)
        return FALSE;
    // From here on the old styles are gone whatever the outcome; a null file has already returned
    // with the table untouched.
    RemoveAll();
    // Two flags tell the endings apart: refused marks a block version that was not accepted, and
    // complete is set only when the lambda runs to its end, which an early return does not do.
    bool refused = false;
    BOOL complete = FALSE;
    BOOL read = GuardedStyleRead(*file,
                                 [&]
                                 {
                                     try
                                     {
                                         ReadStyleVersion(*file);
                                     }
                                     catch (const CStyleRecordRefused&)
                                     {
                                         // The exception is passed on after the flag is set, so
                                         // the guard around the lambda still handles it.
                                         refused = true;
                                         throw;
                                     }
                                     bool damaged = false;
                                     // A record in the table also has its name, hence the 4 bytes
                                     // more: 393 + 4 = 397 for the smallest one.
                                     std::int32_t count =
                                         ReadTableCount(*file, kDimStyleMinBytes + 4, damaged);
                                     for (std::int32_t i = 0; i < count; ++i)
                                     {
                                         auto style = std::make_unique<CDimStyle>();
                                         // The rest of a failed record cannot be skipped,
                                         // so the read stops here.
                                         if (!style->Read(file, TRUE))
                                             return;
                                         // Two records with one name would clash in the table, so
                                         // the name is settled before the style is added.
                                         MakeNameUnique(*style);
                                         AddOwned(style);
                                     }
                                     // Damage found in the count is raised only after the loop, so
                                     // the styles that could be read are already in the table.
                                     ThrowIfDamaged(*file, damaged);
                                     complete = TRUE;
                                 });
    // This return skips EnsureStandard and so leaves the table empty; the other failures go on to
    // it.
    if (refused)
        return FALSE;
    EnsureStandard();
    return read && complete;
}

BOOL CDimStyleTable::Write(CFile* file) const
{
    if (!file)
        return FALSE;
    // Version, count, then the records with their names: the order in which Read takes them.
    WriteCFileString(file, kStyleVersion);
    WriteInt32(*file, GetSize());
    for (const auto& style : *this)
        style->Write(file, TRUE);
    return TRUE;
}

BOOL CDimStyleTable::LoadLibraryFolder(const CString& folder)
{
    // Checked before RemoveAll, so that a missing folder costs no styles.
    if (!StyleFolderExists(folder))
        return FALSE;
    RemoveAll();
    for (const CString& file : ListStyleFiles(folder, kDimStyleFileExt))
    {
        auto style = std::make_unique<CDimStyle>();
        // A file that fails to load is dropped with its style, and the loop goes on to the next.
        if (style->LoadFromFile(JoinStylePath(folder, file)))
            AddOwned(style);
    }
    // Comes after the loop so that a "Standard" from the folder is used instead of the built-in
    // defaults.
    EnsureStandard();
    return TRUE;
}
