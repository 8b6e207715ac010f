// Display text of DXF text strings and the dimension object a DIMENSION type chooses.
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfCurves.h"
#include "dxf/DxfImport.h"
#include "styles/TextStyle.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

// Scans once from left to right and writes each result straight to the output, so decoded
// characters are not scanned again. "%%c20%%p0.1" becomes a diameter sign, 20, a plus-minus sign
// and 0.1.
std::string DxfDecodeControlCodes(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    const size_t n = s.size();
    for (size_t j = 0; j < n;)
    {
        // A character among the last two is copied as it is.
        if (s[j] != '%' || j + 2 >= n)
        {
            out += s[j++];
            continue;
        }
        // A single percent sign is ordinary text; only the sign is consumed, and the character
        // after it goes through the loop in its turn.
        if (s[j + 1] != '%')
        {
            out += '%';
            ++j;
            continue;
        }
        const char c = s[j + 2];
        j += 3;
        switch (c)
        {
        // Diameter, degree and plus-minus signs in UTF-8, as every text of a drawing is.
        case 'c':
        case 'C':
            out += "\xC3\x98";
            break;
        case 'd':
        case 'D':
            out += "\xC2\xB0";
            break;
        case 'p':
        case 'P':
            out += "\xC2\xB1";
            break;
        // The overline and underline switches are dropped without leaving a character, so
        // "%%uTitle%%u" shows as "Title".
        case 'o':
        case 'O':
        case 'u':
        case 'U':
            break;
        // Any other character after "%%" stands for itself, which makes "%%%" a single percent
        // sign.
        default:
            out += c;
            break;
        }
    }
    return out;
}

namespace
{

// Writes one to four bytes depending on the size of the code: 0xB0 gives C2 B0. It doesn't check
// for surrogates or codes above 0x10FFFF; DecodeUnicodeEscape keeps both away from it.
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80)
        out += char(c);
    else if (c < 0x800)
    {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    else
    {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The code of a "\U+XXXX" escape whose backslash is at s[at], -1 when none starts there.
int32_t UnicodeEscapeAt(const std::string& s, size_t at)
{
    // An escape is seven characters long. The length test comes first because the index tests
    // after it rely on it, and it also lets a caller pass a position past the end.
    if (at + 7 > s.size() || s[at] != '\\' || (s[at + 1] != 'U' && s[at + 1] != 'u') || s[at + 2] != '+')
        return -1;
    int32_t v = 0;
    for (size_t i = at + 3; i < at + 7; ++i)
    {
        const char c = s[i];
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

// Decodes the escape at s[at] into out and returns the characters it took (a surrogate
// pair takes two escapes), 0 when none starts there. A lone surrogate or a NUL stays as
// written.
size_t DecodeUnicodeEscape(const std::string& s, size_t at, std::string& out)
{
    const int32_t c = UnicodeEscapeAt(s, at);
    // The test c <= 0 covers both "no escape here" (-1) and an escaped NUL. A low surrogate
    // without a high one before it is refused too.
    if (c <= 0 || (c >= 0xDC00 && c <= 0xDFFF))
        return 0;
    if (c >= 0xD800 && c <= 0xDBFF)
    {
        // The second half must follow directly, seven characters on. D83D and DE00 combine to
        // 0x10000 + 0xF400 + 0x200 = 0x1F600. The range test also refuses -1, so a high surrogate
        // on its own is left as written.
        const int32_t low = UnicodeEscapeAt(s, at + 7);
        if (low < 0xDC00 || low > 0xDFFF)
            return 0;
        AppendUtf8(out, 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (uint32_t(low) - 0xDC00));
        return 14;
    }
    AppendUtf8(out, uint32_t(c));
    return 7;
}

// Removes the formatting codes of one MTEXT paragraph, keeping the text around them. A code
// is a backslash and a letter; the letters that take a value end at ';'. "\\", "\{", "\}"
// stand for the character itself, "\~" for a blank.
std::string StripMTextCodes(const std::string& s)
{
    std::string out;
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i)
    {
        const char ch = s[i];
        // Bare braces only group formatting, so they vanish; escaped ones are kept by the switch
        // below.
        if (ch == '{' || ch == '}')
            continue;
        if (ch != '\\' || i + 1 >= n)
        {
            out += ch;
            continue;
        }
        // Tried before the letter codes, because otherwise the default case would take "\U" as a
        // code with a value and drop the text up to the next ';'.
        if (const size_t taken = DecodeUnicodeEscape(s, i, out))
        {
            // One less than the characters taken, since the loop's own increment adds the last
            // one.
            i += taken - 1;
            continue;
        }
        const char code = s[++i];
        switch (code)
        {
        case '\\':
        case '{':
        case '}':
            out += code;
            break;
        case '~':
            out += ' ';
            break;
        // Switches without a value: only the backslash and the letter are removed, and no ';' is
        // looked for.
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
        case 'N':
            break;
        case 'X':
        case 'P':
            break;
        case 'S':
        {
            // Stacked text "a^b;" shows as "a/b".
            const size_t end = s.find(';', i + 1);
            const std::string part =
                s.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            for (char c : part)
                out += (c == '^' || c == '#') ? '/' : c;
            i = end == std::string::npos ? n : end;
            break;
        }
        default:
        {
            // Codes with a value: font, height, colour, width, tracking, oblique, alignment.
            const size_t end = s.find(';', i + 1);
            if (end == std::string::npos)
                i = n;
            else
                i = end;
            break;
        }
        }
    }
    return out;
}

} // namespace

// A backslash that starts no valid escape is copied alone and the scan goes on with the next
// character, so other codes reach the output unchanged.
std::string DxfDecodeUnicodeEscapes(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        if (const size_t taken = text[i] == '\\' ? DecodeUnicodeEscape(text, i, out) : 0)
            i += taken;
        else
            out += text[i++];
    }
    return out;
}

// The result has one entry more than there are breaks, and empty entries are kept: "a\P\Pb" gives
// "a", "" and "b", and an empty text gives one empty line. DxfConvertMText relies on this, as it
// places a line by its index.
std::vector<std::string> DxfSplitMTextLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (true)
    {
        // A paragraph break is "\P" not preceded by an escaping backslash.
        size_t at = from;
        size_t cut = std::string::npos;
        while (at + 1 < text.size())
        {
            if (text[at] == '\\')
            {
                if (text[at + 1] == 'P')
                {
                    cut = at;
                    break;
                }
                // Both characters are skipped together, so in "\\P" the second backslash can't
                // pair with the P and make a false break.
                at += 2;
                continue;
            }
            ++at;
        }
        if (cut == std::string::npos)
        {
            lines.push_back(StripMTextCodes(text.substr(from)));
            break;
        }
        lines.push_back(StripMTextCodes(text.substr(from, cut - from)));
        // Steps over the two characters of the break. A break at the end of the text leaves from
        // at its size, which still gives a last, empty line.
        from = cut + 2;
    }
    return lines;
}

DxfDimensionKind DxfDimensionKindOf(int type, double rotationDegrees)
{
    DxfDimensionKind k;
    // The mask drops the flag bits above the type: 33 is read as 1, aligned, and 70 as 6 with bit
    // 64 set, an ordinate of the X datum. Types 2 and 7 have no case and leave the object type 0.
    switch (type & 7)
    {
    case 0:
        k.objectType = CAD_OBJ_DIM_LINEAR;
        {
            // The linear kinds: 1 horizontal, 2 vertical, 4 rotated by the dimension angle.
            double r = std::isfinite(rotationDegrees) ? std::fmod(std::fabs(rotationDegrees), 180.0) : 0.0;
            // An angle a hair under 180 counts as horizontal, so it is moved to just below zero,
            // where the tolerance test finds it. By the same folding -180 gives horizontal and
            // 270, reduced to 90, gives vertical.
            if (r > 180.0 - 1e-7)
                r -= 180.0;
            k.subkind = std::fabs(r) <= 1e-7 ? 1 : std::fabs(r - 90.0) <= 1e-7 ? 2 : 4;
        }
        break;
    case 1:
        k.objectType = CAD_OBJ_DIM_LINEAR;
        k.subkind = 3;
        break;
    case 5:
        k.objectType = CAD_OBJ_DIM_ANGULAR;
        break;
    case 6:
        k.objectType = CAD_OBJ_DIM_ORDINATE;
        k.datumKind = (type & 64) ? 1 : 2;
        break;
    case 3:
        k.objectType = CAD_OBJ_DIM_RADIAL;
        k.diameter = 1;
        break;
    case 4:
        k.objectType = CAD_OBJ_DIM_RADIAL;
        k.diameter = 0;
        break;
    default:
        break;
    }
    return k;
}

void DxfRadialCentre(const DXF_DIMENSION_DATA& d, bool diameter, double* x, double* y)
{
    // For a diameter, defPt (0, 0) and pt[2] (10, 4) lie on opposite sides of the circle and give
    // the centre (5, 2).
    if (diameter)
    {
        *x = (d.defPt.x + d.pt[2].x) / 2.0;
        *y = (d.defPt.y + d.pt[2].y) / 2.0;
    }
    else
    {
        *x = d.defPt.x;
        *y = d.defPt.y;
    }
}

namespace
{

constexpr double kTextDegToRad = std::numbers::pi / 180.0;

// The record is cleared and then carries the id as the search key. With an id of 0 it is left
// untouched, so the caller may read it only when the result is true.
bool FindStyle(HDXF h, int32_t id, DXF_STYLE* out)
{
    if (id == 0)
        return false;
    DxfContext ctx;
    std::memset(out, 0, sizeof(*out));
    out->id = id;
    return DxfFindTableEntry(h, DXF_TABLE_STYLE, DXF_FIND_BYID, out, &ctx) != 0;
}

std::string FontOf(const char* file)
{
    std::string font = file;
    // Cuts at the first dot, so "romans.shx" becomes "romans"; a name without a dot stays whole.
    if (const size_t dot = font.find('.'); dot != std::string::npos)
        font.resize(dot);
    return font;
}

// The Text alignment code of a DXF alignment code; 0 for the codes placed at the insertion point.
int TextAlignmentOf(int dxf)
{
    switch (dxf)
    {
    case 1:
        return 3;
    case 2:
        return 5;
    case 4:
        return 4;
    case 256:
        return 13;
    case 257:
        return 14;
    case 258:
        return 15;
    case 512:
        return 10;
    case 513:
        return 11;
    case 514:
        return 12;
    case 768:
        return 7;
    case 769:
        return 8;
    case 770:
        return 9;
    default:
        return 0;
    }
}

} // namespace

bool DxfConvertText(CCadObject* obj, const DxfEntityView& e)
{
    const DXF_TEXT_DATA& d = e.data->text;
    std::string text = e.lines.empty() ? std::string() : e.lines.front();
    // Trailing blanks are cut first, so a text of nothing but blanks counts as empty. The cast is
    // needed because isspace is undefined for negative char values, which UTF-8 bytes can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    if (text.empty())
        return false;
    // These values hold when the entity's style isn't found. A height of 2.5 in the file becomes
    // 3.0 here through kDxfTextHeightFactor.
    CTextStyle style;
    style.name = "FromDxf";
    style.fontName = "Arial";
    style.height = float(d.height * kDxfTextHeightFactor);
    style.widthFactor = d.width > 0.0001 ? float(d.width) : 1.0f;
    style.obliqueAngle = 0.0f;
    DXF_STYLE s;
    if (FindStyle(e.store, d.styleId, &s))
    {
        if (s.name[0] != 0)
            style.name = s.name;
        style.fontName = FontOf(s.font).c_str();
        // A height given by the entity wins; the style's height serves only when the entity has
        // none.
        if (d.height <= 0.0)
            style.height = float(s.height * kDxfTextHeightFactor);
        style.widthFactor = s.width > 0.0001 ? float(s.width) : 1.0f;
        style.obliqueAngle = float(s.oblique * kTextDegToRad);
        style.backwards = (s.genFlags & 2) ? 1 : 0;
        style.upsideDown = (s.genFlags & 4) ? 1 : 0;
    }
    const int code = TextAlignmentOf(d.align);
    VERTEX at;
    // DXF alignment 1 gives code 3 and the alignment point, while an alignment of 0 has no code
    // and uses the insertion point.
    at.x = code ? d.alignPt.x : d.insert.x;
    at.y = code ? d.alignPt.y : d.insert.y;
    obj->SetText(CString(text.c_str()), at, d.rotation * kTextDegToRad, 0.0, code ? code : 2, style.height,
                 style);
    return true;
}

bool DxfConvertMText(CCadObject* obj, const DxfEntityView& e)
{
    const DXF_TEXT_DATA& d = e.data->text;
    const auto& lines = e.lines;
    const auto firstShown =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
    // Refused before anything is changed or added, so a text of empty paragraphs leaves both the
    // object and the container as they were.
    if (firstShown == lines.end())
        return false;
    CTextStyle style;
    style.name = "FromDxf";
    style.fontName = "Arial";
    double height = d.height;
    // Group 41 of an MTEXT is its reference width, not a width factor: the factor stays 1.
    style.widthFactor = 1.0f;
    style.obliqueAngle = 0.0f;
    DXF_STYLE s;
    if (FindStyle(e.store, d.styleId, &s))
    {
        style.fontName = FontOf(s.font).c_str();
        if (d.height <= 0.0)
            height = s.height;
        style.widthFactor = s.width > 0.0001 ? float(s.width) : 1.0f;
        style.obliqueAngle = float(s.oblique * kTextDegToRad);
    }
    style.height = float(height * kDxfTextHeightFactor);
    const int code = TextAlignmentOf(d.align);
    // Paragraphs follow each other downwards at the DXF line spacing (5/3 of the height);
    // the attachment decides which line sits on the insertion point.
    const double shown = height > 0.0 ? height : g_DefaultTextHeight / kDxfTextHeightFactor;
    // With no height at all the spacing comes from the default text height, divided by the factor
    // to bring it back to DXF terms; otherwise the lines would all fall on one point.
    const double spacing = shown * 5.0 / 3.0;
    const int n = int(lines.size());
    double first = 0.0;
    // For three lines of height 3 the spacing is 5. Codes 10 to 12 give first = 5 and offsets of
    // -5, 0 and 5; codes 13 to 15 give first = 10 and offsets of -10, -5 and 0. With other codes
    // the first line sits on the insertion point.
    if (code >= 10 && code <= 12)
        first = (n - 1) * spacing / 2.0;
    else if (code >= 13 && code <= 15)
        first = (n - 1) * spacing;
    const double angle = DxfMTextAngle(d);
    // The unit vector pointing down across the lines: (0, -1) at angle 0 and (1, 0) at 90 degrees,
    // so rotated paragraphs still stack below each other.
    const double dx = std::sin(angle), dy = -std::cos(angle);
    CCadObject* target = obj;
    for (int i = int(firstShown - lines.begin()); i < n; ++i)
    {
        if (lines[size_t(i)].empty())
            continue;
        if (!target)
        {
            // Without a container only the first visible paragraph is made, and the conversion
            // still counts as done.
            if (!e.dest)
                break;
            // Copying obj gives the further lines its attributes; the text copied along with them
            // is replaced by the SetText below.
            const int index = e.dest->AddCopy(obj, nullptr, kKeepLayer);
            target = e.dest->GetAt(index);
        }
        // Uses the index among all lines, not only the visible ones, so an empty paragraph leaves
        // its gap.
        const double offset = i * spacing - first;
        VERTEX at;
        at.x = d.insert.x + offset * dx;
        at.y = d.insert.y + offset * dy;
        target->SetText(CString(lines[size_t(i)].c_str()), at, angle, 0.0, code ? code : 2, style.height,
                        style);
        // The object is used up, so the next visible paragraph has to make one of its own.
        target = nullptr;
    }
    return true;
}

// Returns a fresh set by value, so changing or emptying an entry in one import's options doesn't
// affect another import.
DxfKindConverters DxfDefaultKindConverters()
{
    DxfKindConverters k;
    k.region = [](CCadObject* obj, CCadObject* outline)
    { return obj->SetRegionFrom(*outline, FALSE, FALSE, FALSE) != FALSE; };
    k.text = &DxfConvertText;
    k.mtext = &DxfConvertMText;
    k.dimension = &DxfConvertDimension;
    k.leader = &DxfConvertLeader;
    k.blockInsert = &DxfConvertBlockInsert;
    return k;
}
