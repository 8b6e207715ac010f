// Display text of DXF text strings and the dimension object a DIMENSION type chooses.
#include "drawing/CadObjectKinds.h"
#include "dxf/DxfImport.h"

#include <cmath>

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
        case 'c':
        case 'C':
            out += char(216);
            break;
        case 'd':
        case 'D':
            out += char(176);
            break;
        case 'p':
        case 'P':
            out += char(177);
            break;
        case 'o':
        case 'O':
        case 'u':
        case 'U':
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

namespace
{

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
        if (ch == '{' || ch == '}')
            continue;
        if (ch != '\\' || i + 1 >= n)
        {
            out += ch;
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
        from = cut + 2;
    }
    return lines;
}

DxfDimensionKind DxfDimensionKindOf(int type, double rotationDegrees)
{
    DxfDimensionKind k;
    switch (type & 7)
    {
    case 0:
        k.objectType = CAD_OBJ_DIM_LINEAR;
        k.subkind = std::fabs(rotationDegrees) > 1e-7 ? 2 : 1;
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
