/*
 * Fills a palette of 256 colours from a fixed rule, trades it with files as four bytes per entry
 * and marks which indices a set of entities uses. A table starts from the default palette; SetRGB,
 * SetForegroundWhite and ReadTable then overwrite entries in place, and ResetToDefault discards
 * those changes. The marks are kept apart from the palette, and no file operation touches them.
 */
#include "drawgeom/CadColorTable.h"

#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/Exception.h"
#include "styles/StyleIO.h"

#include <cmath>

namespace
{
COLORREF HueShade(int index)
{
    // Expects an index of 10 to 249: the tens give one of 24 hues 15 degrees apart, the units a
    // shade. Odd units lift the lowest channel to half of the highest. Index 30 has hue 30, so f
    // is 0.5, rising is 127.5 and the result is RGB(255, 127, 0) after truncation.
    const int h = (index - 10) / 10;
    const int s = (index - 10) % 10;
    static const double kValue[5] = {255, 204, 153, 127, 76};
    const double v = kValue[s / 2];
    const double m = (s % 2 == 0) ? 0.0 : v / 2;
    const double angle = 15.0 * h;
    const double f = std::fmod(angle, 60.0) / 60.0;
    const double rising = m + (v - m) * f;
    const double falling = v - (v - m) * f;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(angle / 60.0))
    {
    case 0:
        r = v, g = rising, b = m;
        break;
    case 1:
        r = falling, g = v, b = m;
        break;
    case 2:
        r = m, g = v, b = rising;
        break;
    case 3:
        r = m, g = falling, b = v;
        break;
    case 4:
        r = rising, g = m, b = v;
        break;
    default:
        r = v, g = m, b = falling;
        break;
    }
    return RGB(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}
} // namespace

CCadColorTable::CCadColorTable()
{
    ResetToDefault();
}

COLORREF CCadColorTable::DefaultRGB(int index)
{
    static const COLORREF kFirst[10] = {
        RGB(0, 0, 0),   RGB(255, 0, 0),   RGB(255, 255, 0), RGB(0, 255, 0),     RGB(0, 255, 255),
        RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 0, 0),     RGB(128, 128, 128), RGB(192, 192, 192)};
    static const int kGreys[6] = {51, 91, 132, 173, 214, 255};
    if (index < 0 || index > 255)
        return 0;
    if (index < 10)
        return kFirst[index];
    if (index >= 250)
        return RGB(kGreys[index - 250], kGreys[index - 250], kGreys[index - 250]);
    // HueShade would give a blue of 159 here: hue 135 makes f 0.25, and rising is 127.5 + 127.5 *
    // 0.25.
    if (index == 101)
        return RGB(127, 255, 129); // stored off the rule in every table
    return HueShade(index);
}

void CCadColorTable::ResetToDefault()
{
    for (int i = 0; i < 256; ++i)
        m_palette[static_cast<size_t>(i)] = DefaultRGB(i);
}

COLORREF CCadColorTable::GetRGB(int index) const
{
    return index >= 0 && index < 256 ? m_palette[static_cast<size_t>(index)] : 0;
}

void CCadColorTable::SetRGB(int index, COLORREF color)
{
    if (index >= 0 && index < 256)
        m_palette[static_cast<size_t>(index)] = color;
}

void CCadColorTable::SetForegroundWhite(BOOL white)
{
    // ResetToDefault turns both entries black again, so this has to be repeated after it.
    COLORREF c = white ? RGB(255, 255, 255) : RGB(0, 0, 0);
    m_palette[0] = c;
    m_palette[7] = c;
}

BOOL CCadColorTable::ContainsRGB(COLORREF color) const
{
    for (COLORREF c : m_palette)
        if (c == color)
            return TRUE;
    return FALSE;
}

int CCadColorTable::ReadTable(CFile* file, BOOL partial)
{
    if (!file)
        return 0;
    ULONGLONG left = BytesLeft(*file);
    if (!partial && left < 1024)
        return 0;
    BYTE bytes[1024];
    UINT n = file->Read(bytes, static_cast<UINT>(std::min<ULONGLONG>(left, 1024)));
    // Takes whole entries only, red in the lowest byte: a partial file of 10 bytes replaces
    // entries 0 and 1 and leaves the others as they were.
    for (UINT i = 0; i + 4 <= n; i += 4)
        m_palette[i / 4] = static_cast<COLORREF>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                                 static_cast<COLORREF>(bytes[i + 3]) << 24);
    return 1;
}

int CCadColorTable::WriteTable(CFile* file) const
{
    if (!file)
        return 0;
    for (COLORREF c : m_palette)
        WriteDWord(*file, c);
    return 1;
}

int CCadColorTable::LoadFromFile(const CString& path)
{
    return LoadStyleFile(path, [this](CFile& f) { return ReadTable(&f, TRUE) ? TRUE : FALSE; }) ? 1 : 0;
}

int CCadColorTable::SaveToFile(const CString& path) const
{
    return SaveStyleFile(path, [this](CFile& f) { WriteTable(&f); }) ? 1 : 0;
}

void CCadColorTable::MarkUsedColors(const std::vector<const CCadObject*>& objects)
{
    // Marks made earlier with MarkColorUsed are lost here, so extra marks have to follow this
    // call.
    m_used.fill(0);
    m_usedFill.fill(0);
    for (const CCadObject* o : objects)
    {
        if (!o)
            continue;
        // The stored index is not resolved: ByLayer (-1) and ByBlock (-2) mark nothing.
        if (o->color >= 0 && o->color <= 255)
            m_used[static_cast<size_t>(o->color)] = 1;
        if (o->type == CAD_OBJ_REGION)
        {
            const short fill = o->GetRegionFillColor();
            if (fill >= 0 && fill <= 255)
                m_usedFill[static_cast<size_t>(fill)] = 1;
        }
    }
}

void CCadColorTable::MarkColorUsed(int index, BOOL fill)
{
    if (index >= 0 && index < 256)
        (fill ? m_usedFill : m_used)[static_cast<size_t>(index)] = 1;
}

CString CCadColorTable::GetColorName(int index, BOOL plainBlack)
{
    static const char* kNames[10] = {"Black", "Red",    "Yellow",      "Green", "Cyan",
                                     "Blue",  "Purple", "White/Black", "Grey",  "Light Grey"};
    if (index == 7 && plainBlack)
        return CString("Black");
    if (index >= 0 && index < 10)
        return CString(kNames[index]);
    CString s;
    s.Format("Color %i", index);
    return s;
}

CCadColorTable& DefaultColorTable()
{
    static CCadColorTable table;
    return table;
}

CCadColorTable*& CurrentColorTable()
{
    // Returned as a reference to the pointer, so assigning to the result switches the table for
    // later callers.
    static CCadColorTable* current = &DefaultColorTable();
    return current;
}
