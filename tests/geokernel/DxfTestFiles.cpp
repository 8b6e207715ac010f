/*
 * Builds DXF data for the reader tests as a list of code and value groups, then turns that list
 * into file bytes. The entity helpers produce groups, DxfEntitiesFile wraps them in the sections a
 * readable file needs, and DxfAscii or DxfBinary encodes the result. Values stay text until the
 * encoding, where the binary writer chooses the width from the group code alone. DxfFixture stands
 * apart and only gives the path of a stored file.
 */
#include "DxfTestFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Value widths of binary files, from the format's group code ranges.
bool in(int c, int first, int last)
{
    return c >= first && c <= last;
}
bool isReal(int c)
{
    return in(c, 10, 59) || in(c, 110, 149) || in(c, 210, 239) || in(c, 460, 469) || in(c, 1010, 1059);
}
bool isInt(int c)
{
    return in(c, 60, 79) || in(c, 170, 179) || in(c, 270, 289) || in(c, 370, 389) || in(c, 400, 409) ||
           in(c, 1060, 1070);
}
bool isInt32(int c)
{
    return in(c, 90, 99) || in(c, 420, 429) || in(c, 440, 459) || c == 1071;
}

} // namespace

std::string DxfAscii(const DxfGroups& groups)
{
    std::string out;
    char code[16];
    for (const DxfGroup& g : groups)
    {
        std::snprintf(code, sizeof code, "%3d\n", g.code);
        out += code;
        out += g.value;
        out += '\n';
    }
    return out;
}

std::string DxfBinary(const DxfGroups& groups)
{
    std::string out("AutoCAD Binary DXF\r\n\x1a", 21);
    out += '\0';
    for (const DxfGroup& g : groups)
    {
        // The byte 0xFF announces a long code, so codes from 255 up are written as 0xFF and two
        // bytes, low one first: 1071 is 0x42F and gives FF 2F 04.
        if (g.code >= 255)
        {
            out += char(0xff);
            out += char(g.code & 0xff);
            out += char(g.code >> 8 & 0xff);
        }
        else
            out += char(g.code & 0xff);
        if (isReal(g.code))
        {
            const double v = std::strtod(g.value.c_str(), nullptr);
            uint64_t bits;
            // Shifting the bits out puts the low byte first whatever the byte order of the
            // machine.
            std::memcpy(&bits, &v, 8);
            for (int i = 0; i < 8; ++i)
                out += char(bits >> (8 * i) & 0xff);
        }
        else if (isInt32(g.code))
        {
            const long v = std::strtol(g.value.c_str(), nullptr, 10);
            for (int i = 0; i < 4; ++i)
                out += char(v >> (8 * i) & 0xff);
        }
        else if (in(g.code, 160, 169))
        {
            const long long v = std::strtoll(g.value.c_str(), nullptr, 10);
            for (int i = 0; i < 8; ++i)
                out += char(v >> (8 * i) & 0xff);
        }
        else if (in(g.code, 310, 319) || g.code == 1004)
        {
            // Hex digits become a length byte and the bytes.
            out += char(g.value.size() / 2);
            // 0A0B0C gives 3, 0A, 0B, 0C. The loop takes whole pairs only, and the single length
            // byte can count at most 255 of them.
            for (size_t i = 0; i + 1 < g.value.size(); i += 2)
                out += char(std::strtol(g.value.substr(i, 2).c_str(), nullptr, 16));
        }
        else if (in(g.code, 290, 299))
            out += char(std::strtol(g.value.c_str(), nullptr, 10) & 0xff);
        else if (isInt(g.code))
        {
            const long v = std::strtol(g.value.c_str(), nullptr, 10);
            out += char(v & 0xff);
            out += char(v >> 8 & 0xff);
        }
        else
        {
            // Codes in none of the ranges above are strings, ended by a NUL.
            out += g.value;
            out += '\0';
        }
    }
    return out;
}

void DxfAppend(DxfGroups& to, const DxfGroups& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

DxfGroups DxfEntitiesFile(const DxfGroups& entities)
{
    DxfGroups g{{0, "SECTION"}, {2, "HEADER"},  {9, "$ACADVER"}, {1, "AC1009"},
                {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}};
    DxfAppend(g, entities);
    DxfAppend(g, {{0, "ENDSEC"}, {0, "EOF"}});
    return g;
}

static std::string num(double v)
{
    char b[64];
    // 17 significant digits give back the same double when read.
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

DxfGroups DxfLine(double x1, double y1, double x2, double y2, const std::string& layer)
{
    return {{0, "LINE"}, {8, layer},    {10, num(x1)}, {20, num(y1)},
            {30, "0.0"}, {11, num(x2)}, {21, num(y2)}, {31, "0.0"}};
}

// A vertex is x, y, then optionally a bulge and flags, so it needs at least two numbers. Flags can
// only be given after a bulge, and a bulge of 0 writes no group 42.
DxfGroups DxfPolyline(const std::vector<std::vector<double>>& vertices, int flags, int surface)
{
    DxfGroups g{{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, std::to_string(flags)}};
    if (surface)
        g.push_back({75, std::to_string(surface)});
    for (const auto& v : vertices)
    {
        DxfAppend(g, {{0, "VERTEX"}, {8, "0"}, {10, num(v[0])}, {20, num(v[1])}});
        if (v.size() > 2 && v[2] != 0)
            g.push_back({42, num(v[2])});
        if (v.size() > 3)
            g.push_back({70, std::to_string(int(v[3]))});
    }
    DxfAppend(g, {{0, "SEQEND"}, {8, "0"}});
    return g;
}

std::string DxfFixture(const std::string& name)
{
    const char* root = std::getenv("HOLLAM_FIXTURES");
    return std::string(root ? root : ".") + "/dxf/" + name;
}
