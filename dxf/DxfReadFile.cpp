// The DXF file reader: header values, tables, blocks and entities into a store.
#include "dxf/DxfFile.h"

#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{

// Takes no locale into account, so number parsing skips the same characters on every machine. The
// CR in the set also drops one left in front of a value.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// Folds only ASCII a to z, so bytes above 127 have to match exactly. The lengths are compared
// first, which makes a[i] valid for each index the loop reaches.
bool equalsNoCase(std::string_view a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// Cuts the value to size-1 characters and terminates it. size must be at least 1, since size - 1
// is unsigned and would wrap at 0. An empty view may carry a null pointer, so nothing is moved
// when n is 0.
void copyView(char* dest, std::string_view v, size_t size)
{
    const size_t n = std::min(v.size(), size - 1);
    if (n)
        std::memmove(dest, v.data(), n);
    dest[n] = 0;
    // A NUL inside the value ends the text, as a C string copy would.
}

// Appends to a terminated text, keeping at most size-1 characters.
void appendView(char* dest, std::string_view v, size_t size)
{
    // strnlen stops at size-1, so the subtraction below cannot wrap even when the field is full.
    // With size 8 and 5 characters present, 2 more fit; with 7 present n becomes 0 and the text
    // stays as it is.
    const size_t have = strnlen(dest, size - 1);
    const size_t n = std::min(v.size(), size - 1 - have);
    if (n)
        std::memmove(dest + have, v.data(), n);
    dest[have + n] = 0;
}

// Saturates instead of wrapping: "40000" gives 32767, not a negative number. Colours, flags and
// lineweights rely on this, because a wrapped sign would change their meaning.
int16_t toInt16(std::string_view v)
{
    return int16_t(std::clamp<int32_t>(DxfToInt(v), INT16_MIN, INT16_MAX));
}

} // namespace

// Converts plain decimals by one exact division and leaves the rest to std::from_chars: long
// numbers, exponents, and text without digits. The result is finite and within kDxfRealLimit; text
// that cannot be read, or a value beyond the limit, gives 0.0 and no error. Characters after the
// number are ignored. For "-12.50" digits becomes 1250 and scale 2, so the result is -(1250 / 100)
// = -12.5.
double DxfToReal(std::string_view s)
{
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end && isBlank(*p))
        ++p;
    // std::from_chars accepts a leading minus but no plus, so the plus is dropped before start is
    // taken.
    if (p < end && *p == '+')
        ++p;
    const char* start = p;
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    uint64_t digits = 0;
    int count = 0, scale = 0;
    bool any = false;
    // Leading zeros keep digits at 0 and are not counted, so "0.001" uses one digit of the limit.
    // The break at the 19th significant digit keeps digits below 10^19, which fits in 64 bits, and
    // leaves p on that digit so that more is set below.
    for (; p < end && *p >= '0' && *p <= '9'; ++p, any = true)
        if ((digits = digits * 10 + uint64_t(*p - '0')) != 0 && ++count > 18)
            break;
    if (count <= 18 && p < end && *p == '.')
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p, any = true)
        {
            if ((digits = digits * 10 + uint64_t(*p - '0')) != 0 && ++count > 18)
                break;
            ++scale;
        }
    // Detects text the loops did not take in: a 19th digit, an exponent or a second point. "1e5"
    // stops at the e with digits 1, and without this test it would be returned as 1.
    const bool more = p < end && ((*p >= '0' && *p <= '9') || *p == 'e' || *p == 'E' || *p == '.');
    // 15 digits stay below 2^53 and powers of ten up to 1e22 are exact doubles, so both operands
    // are held without rounding. Raising either limit would lose the correctly rounded result.
    if (any && !more && count <= 15 && scale <= 22)
    {
        // Both the digits and the power of ten are exact: one correctly rounded division.
        const double v = double(digits) / kPowers[scale];
        if (v > kDxfRealLimit)
            return 0.0;
        return negative ? -v : v;
    }
    double v = 0.0;
    // Parses again from start, sign included, so the partial digits gathered above play no part.
    // It also accepts words such as "inf" and "nan", which the isfinite test turns into 0.
    const auto r = std::from_chars(start, end, v);
    if (r.ec != std::errc() || !std::isfinite(v) || std::fabs(v) > kDxfRealLimit)
        return 0.0;
    return v;
}

// Reads leading digits after blanks and one sign and stops at the first other character, so "3.7"
// gives 3 and empty text gives 0. Values out of range saturate at the int32 limits.
int32_t DxfToInt(std::string_view s)
{
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end && isBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    int64_t v = 0;
    // Once v has passed INT32_MAX further digits are skipped without being added, so v cannot
    // overflow however long the text is. "99999999999" stops growing at 9999999999 and the clamp
    // below makes it 2147483647.
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        if (v <= INT32_MAX)
            v = v * 10 + (*p - '0');
    if (negative)
        v = -v;
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

namespace
{

// Reads the groups of the current object up to the next group 0 and leaves the reader on
// it; f gets each group. False when the file ended first.
template <class F> bool readObject(DxfReader* r, F f)
{
    int c;
    std::string_view v;
    for (;;)
    {
        // The mark is set before each read, so that the group 0 which ends the object can be
        // handed back. The next caller then finds its keyword as the first group it reads.
        DxfMark(r);
        if (!DxfReadGroupView(r, &c, &v))
            return false;
        if (c == 0)
        {
            DxfRewind(r);
            return true;
        }
        f(c, v);
    }
}

void skipObject(DxfReader* r)
{
    readObject(r, [](int, std::string_view) {});
}

// Skips an entity of a kind the reader does not read; true when it lies in paper space.
bool skipUnread(DxfReader* r)
{
    // Group 67 is looked at even though the entity is dropped, because DxfReadEntity leaves paper
    // space entities out of its count of unread kinds.
    bool paper = false;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (c == 67)
                       paper = DxfToInt(v) != 0;
               });
    return paper;
}

// The head groups every kind has, unless its row says otherwise.
enum HeadGroups : unsigned
{
    kNoExtrusion = 1,
    kNoThickness = 2,
    kNoLtscale = 4,
    kNoLineweight = 8,
};

// Takes a group that belongs to the entity head and returns true when it was used. A group shut
// out by exclude returns false, so the caller's own handler sees it and the head keeps the default
// from resetRecord. Parsers call this first, hence a code handled here, such as 39 or 48, does not
// reach their own branches.
bool headGroup(DxfReadRecord* rec, int c, std::string_view v, unsigned exclude)
{
    DXF_ENTITY& e = rec->head;
    switch (c)
    {
    case 8:
        copyView(rec->layer, v, DXF_NAME_SIZE);
        return true;
    case 6:
        copyView(rec->ltype, v, DXF_NAME_SIZE);
        return true;
    case 62:
        e.color = toInt16(v);
        return true;
    case 39:
        if (exclude & kNoThickness)
            return false;
        e.thickness = DxfToReal(v);
        return true;
    case 48:
        if (exclude & kNoLtscale)
            return false;
        e.ltscale = DxfToReal(v);
        return true;
    case 67:
        e.paperSpace = DxfToInt(v);
        return true;
    case 370:
        if (exclude & kNoLineweight)
            return false;
        e.lineweight = toInt16(v);
        return true;
    case 210:
    case 220:
    case 230:
        if (exclude & kNoExtrusion)
            return false;
        // Codes 210, 220 and 230 become the indices 0, 1 and 2.
        e.extrusion[(c - 210) / 10] = DxfToReal(v);
        return true;
    default:
        return false;
    }
}

void setCoord(DXF_POINT3& p, int axis, std::string_view v)
{
    const double d = DxfToReal(v);
    if (axis == 0)
        p.x = d;
    else if (axis == 1)
        p.y = d;
    else
        p.z = d;
}

// Axis (0 x, 1 y, 2 z) of a point group with the base code (10, 11, ...), else -1.
int axisOf(int c, int base)
{
    if (c == base)
        return 0;
    if (c == base + 10)
        return 1;
    if (c == base + 20)
        return 2;
    return -1;
}

// Brings the shared record back to defaults before each entity. Parsers write only the groups they
// meet, so a value left from the previous entity would otherwise show up in the next one. The
// vectors are emptied but keep their memory for the following entities.
void resetRecord(DxfReadRecord* rec, int16_t kind)
{
    DXF_ENTITY& e = rec->head;
    std::memset(&e, 0, sizeof e);
    e.kind = kind;
    // Defaults that differ from zero, for groups a file may leave out: colour by layer, a linetype
    // scale of 1, an extrusion pointing up and a lineweight of -1.
    e.color = DXF_COLOR_BYLAYER;
    e.ltscale = 1.0;
    e.extrusion[2] = 1.0;
    e.lineweight = -1;
    rec->layer[0] = rec->ltype[0] = rec->style[0] = 0;
    const size_t size = DxfEntityDataSize(kind);
    // Texts are terminated below; the rest of their fields is small.
    if (kind == DXF_TEXT || kind == DXF_MTEXT)
        std::memset(&rec->data, 0, offsetof(DXF_TEXT_DATA, text) + 1);
    else if (kind == DXF_DIMENSION)
    {
        auto& d = rec->data.dimension;
        // Only what lies in front of blockName is cleared as a block, so the names, ids, type and
        // override set follow one by one. A field added behind blockName needs its own line here.
        std::memset(&d, 0, offsetof(DXF_DIMENSION_DATA, blockName));
        d.blockName[0] = d.dimstyleName[0] = d.text[0] = 0;
        d.blockId = d.dimstyleId = 0;
        d.type = 0;
        std::memset(&d.vars, 0, sizeof d.vars);
    }
    else
        std::memset(&rec->data, 0, size);
    rec->vertices.clear();
    rec->ctrl.clear();
    rec->fit.clear();
    rec->knots.clear();
    rec->weights.clear();
}

// Mirrors a direction in the y axis and brings it into one turn: 30 becomes 150. For 270 the
// difference is -90, and as fmod keeps the sign, 360 is added to give 270.
double mirrorAngle(double a)
{
    double m = std::fmod(180.0 - a, 360.0);
    if (m < 0)
        m += 360.0;
    return m;
}

// Entities whose points are in their own coordinate system are mirrored in x by one rule when
// their extrusion points down (z < 0); the extrusion then becomes (0, 0, 1). Entities whose
// points are world coordinates (LINE, 3DFACE, ...) only have their extrusion reset.
bool takeMirror(DxfReadRecord* rec)
{
    double& z = rec->head.extrusion[2];
    const bool mirrored = z < 0;
    z = 1.0;
    return mirrored;
}

void parseLine(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.line;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, 0))
                       return;
                   if (int a = axisOf(c, 10); a >= 0)
                       setCoord(d.start, a, v);
                   else if ((a = axisOf(c, 11)) >= 0)
                       setCoord(d.end, a, v);
               });
    // World coordinates: not mirrored.
    rec->head.extrusion[2] = 1.0;
}

void parsePoint(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.point;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   // With the extrusion groups shut out, the head keeps the default (0, 0, 1) and
                   // the position is taken as read.
                   if (headGroup(rec, c, v, kNoExtrusion))
                       return;
                   if (int a = axisOf(c, 10); a >= 0)
                       setCoord(d.pos, a, v);
               });
}

void parseCircle(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.circle;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, 0))
                       return;
                   if (int a = axisOf(c, 10); a >= 0)
                       setCoord(d.centre, a, v);
                   else if (c == 40)
                       d.radius = DxfToReal(v);
               });
    if (takeMirror(rec))
        d.centre.x = -d.centre.x;
}

void parseArc(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.arc;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, 0))
                       return;
                   if (int a = axisOf(c, 10); a >= 0)
                       setCoord(d.centre, a, v);
                   else if (c == 40)
                       d.radius = DxfToReal(v);
                   else if (c == 50)
                       d.start = DxfToReal(v);
                   else if (c == 51)
                       d.end = DxfToReal(v);
               });
    // A mirror reverses the sense of rotation while an arc still runs from start to end in the
    // same sense, so the two angles are swapped as well as mirrored. An arc from 0 to 90 becomes
    // one from mirrorAngle(90) = 90 to mirrorAngle(0) = 180. start has to be saved, since d.start
    // is overwritten first.
    if (takeMirror(rec))
    {
        d.centre.x = -d.centre.x;
        const double start = d.start;
        d.start = mirrorAngle(d.end);
        d.end = mirrorAngle(start);
    }
}

// The centre and the major axis end point are stored as read, without a mirror step, as the
// extrusion groups are not taken up. ratio, start and end stay 0 when their groups are missing.
void parseEllipse(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.ellipse;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, kNoExtrusion))
                       return;
                   if (int a = axisOf(c, 10); a >= 0)
                       setCoord(d.centre, a, v);
                   else if ((a = axisOf(c, 11)) >= 0)
                       setCoord(d.major, a, v);
                   else if (c == 40)
                       d.ratio = DxfToReal(v);
                   else if (c == 41)
                       d.start = DxfToReal(v);
                   else if (c == 42)
                       d.end = DxfToReal(v);
               });
}

// Keeps the horizontal alignment (group 72) in the low byte of align and the vertical one (group
// 73) in the high byte. Each branch replaces its own byte only, so the two may come in either
// order: 72 = 1 and 73 = 2 give 0x0201.
void parseText(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.text;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, 0))
                       return;
                   if (int a = axisOf(c, 10); a >= 0)
                       setCoord(d.insert, a, v);
                   else if ((a = axisOf(c, 11)) >= 0)
                       setCoord(d.alignPt, a, v);
                   else if (c == 1)
                       copyView(d.text, v, DXF_TEXT_SIZE);
                   else if (c == 7)
                       copyView(rec->style, v, DXF_NAME_SIZE);
                   else if (c == 40)
                       d.height = DxfToReal(v);
                   else if (c == 41)
                       d.width = DxfToReal(v);
                   else if (c == 50)
                       d.rotation = DxfToReal(v);
                   else if (c == 72)
                       d.align = uint16_t((d.align & 0xFF00) | (DxfToInt(v) & 0xFF));
                   else if (c == 73)
                       d.align = uint16_t((d.align & 0x00FF) | ((DxfToInt(v) & 0xFF) << 8));
               });
    // Both the insertion and the alignment point change sign, so the text stays consistent
    // whichever of them its alignment uses.
    if (takeMirror(rec))
    {
        d.insert.x = -d.insert.x;
        d.alignPt.x = -d.alignPt.x;
    }
}

// Fills the same data as parseText, so that later steps handle both kinds alike. The long text
// arrives in pieces, groups 3 followed by a group 1, and is joined in file order up to
// DXF_TEXT_SIZE - 1 characters.
void parseMText(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.text;
    d.text[0] = 0;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, kNoExtrusion))
                       return;
                   if (int a = axisOf(c, 10); a >= 0)
                       setCoord(d.insert, a, v);
                   else if ((a = axisOf(c, 11)) >= 0)
                   {
                       // The direction may come as a vector (group 11) or as an angle (group 50),
                       // and the later one in the file wins: each clears the other. The z part,
                       // group 31, says nothing about the angle in the plane and so leaves
                       // rotation alone.
                       setCoord(d.alignPt, a, v);
                       if (a < 2)
                           d.rotation = 0;
                   }
                   else if (c == 1 || c == 3)
                       appendView(d.text, v, DXF_TEXT_SIZE);
                   else if (c == 7)
                       copyView(rec->style, v, DXF_NAME_SIZE);
                   else if (c == 40)
                       d.height = DxfToReal(v);
                   else if (c == 41)
                       d.width = DxfToReal(v);
                   else if (c == 50)
                   {
                       d.rotation = DxfToReal(v);
                       d.alignPt.x = d.alignPt.y = 0;
                   }
                   else if (c == 71)
                   {
                       // Turns the attachment point, 1 to 9 row by row from top left, into the
                       // alignment layout of parseText: vertical in the high byte, horizontal in
                       // the low byte. 5, the middle centre, gives 0x201. Numbers outside 1 to 9
                       // leave align at its former value.
                       static const uint16_t kAlign[9] = {0x300, 0x301, 0x302, 0x200, 0x201,
                                                          0x202, 0x100, 0x101, 0x102};
                       const int a = DxfToInt(v);
                       if (a >= 1 && a <= 9)
                           d.align = kAlign[a - 1];
                   }
               });
}

void parseSolid(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.solid;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, 0))
                       return;
                   // Corner i owns the codes 10+i, 20+i and 30+i; code 32, for instance, is the z
                   // of corner 2. The corners are kept in file order.
                   for (int i = 0; i < 4; ++i)
                       if (int a = axisOf(c, 10 + i); a >= 0)
                           setCoord(d.corner[i], a, v);
               });
    if (takeMirror(rec))
        for (auto& p : d.corner)
            p.x = -p.x;
}

void parseInsert(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.insert;
    // Factors the file leaves out have to be 1. The zeros from resetRecord would shrink the block
    // to a point.
    d.scale[0] = d.scale[1] = d.scale[2] = 1.0;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   // Thickness, linetype scale and lineweight are not taken from an INSERT, so its
                   // head keeps the defaults for them.
                   if (headGroup(rec, c, v, kNoThickness | kNoLtscale | kNoLineweight))
                       return;
                   if (int a = axisOf(c, 10); a >= 0)
                       setCoord(d.insert, a, v);
                   else if (c == 2)
                       copyView(d.blockName, v, DXF_NAME_SIZE);
                   else if (c >= 41 && c <= 43)
                       d.scale[c - 41] = DxfToReal(v);
                   else if (c == 50)
                       d.rotation = DxfToReal(v);
               });
    // Mirroring the placed block equals mirroring inside the block first and then turning the
    // other way, so the x factor, the x position and the rotation all change sign. Scale 1, x 5
    // and rotation 30 become -1, -5 and -30. All three belong together; leaving one out puts the
    // block in the wrong place or orientation.
    if (takeMirror(rec))
    {
        d.scale[0] = -d.scale[0];
        d.insert.x = -d.insert.x;
        d.rotation = -d.rotation;
    }
}

// Reads the POLYLINE groups and then goes on over the separate VERTEX objects behind it, so one
// call takes in several objects. It stops at the first object that is not a VERTEX and leaves the
// reader on it.
void parsePolyline(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.polyline;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, 0))
                       return;
                   if (c == 30)
                       d.elevation = DxfToReal(v);
                   else if (c == 43)
                       rec->head.width = DxfToReal(v);
                   else if (c == 70)
                       d.flags = toInt16(v);
               });
    // The VERTEX entities that follow; the SEQEND after them is skipped as an unknown entity.
    DXF_VERTEX prev{};
    int c;
    std::string_view v;
    for (;;)
    {
        DxfMark(r);
        if (!DxfReadGroupView(r, &c, &v))
            break;
        if (c != 0 || v != "VERTEX")
        {
            // The keyword is handed back for closeAfterEntity, which has to see what follows the
            // entity.
            DxfRewind(r);
            break;
        }
        // A coordinate missing from a VERTEX is carried over from the one before, while the bulge
        // starts at 0 each time. After (5, 7), a vertex with only a group 10 of 9 becomes (9, 7).
        DXF_VERTEX vx{prev.x, prev.y, prev.z, 0.0};
        int flags = 0;
        const bool more = readObject(r,
                                     [&](int c2, std::string_view v2)
                                     {
                                         if (c2 == 10)
                                             vx.x = DxfToReal(v2);
                                         else if (c2 == 20)
                                             vx.y = DxfToReal(v2);
                                         else if (c2 == 30)
                                             vx.z = DxfToReal(v2);
                                         else if (c2 == 42)
                                             vx.bulge = DxfToReal(v2);
                                         else if (c2 == 70)
                                             flags = DxfToInt(v2);
                                     });
        // Set before the flag test, so a vertex that is left out still hands its coordinates on to
        // the next one.
        prev = vx;
        // Vertices flagged 16 (control point of a spline frame) or 128 (polyface mesh) are not
        // points of the drawn line and are left out.
        if (!(flags & (16 | 128)))
            rec->vertices.push_back(vx);
        // The file ended inside this vertex. It has been kept with the groups read so far, and
        // there is nothing more to look for.
        if (!more)
            break;
    }
    // Mirroring turns a left-hand arc into a right-hand one, so the sign of each bulge changes
    // along with x. Without this, curved segments would bow to the wrong side.
    if (takeMirror(rec))
        for (auto& p : rec->vertices)
        {
            p.x = -p.x;
            p.bulge = -p.bulge;
        }
}

// All vertices lie in one object here, and a group 10 opens each new one. The groups 20, 30 and 42
// that follow belong to the latest vertex, so their place in the file decides where they go;
// before the first group 10 they are ignored.
void parseLwPolyline(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.polyline;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, 0))
                       return;
                   auto& vs = rec->vertices;
                   // The new vertex starts with y, z and bulge at 0. Unlike parsePolyline, nothing
                   // is carried over from the vertex before.
                   if (c == 10)
                       vs.push_back(DXF_VERTEX{DxfToReal(v), 0.0, 0.0, 0.0});
                   else if (vs.empty())
                   {
                       if (c == 43)
                           rec->head.width = DxfToReal(v);
                       else if (c == 70)
                           d.flags = toInt16(v);
                   }
                   else if (c == 20)
                       vs.back().y = DxfToReal(v);
                   else if (c == 30)
                       vs.back().z = DxfToReal(v);
                   else if (c == 42)
                       vs.back().bulge = DxfToReal(v);
                   else if (c == 43)
                       rec->head.width = DxfToReal(v);
                   else if (c == 70)
                       d.flags = toInt16(v);
               });
    if (takeMirror(rec))
        for (auto& p : rec->vertices)
        {
            p.x = -p.x;
            p.bulge = -p.bulge;
        }
}

// Stores a face as a polyline, which is why DxfReadEntity gives it the kind DXF_POLYLINE. The
// corners are gathered in a local array first, because the number to keep depends on group 70,
// which may come after the coordinates.
void parse3DFace(DxfReader* r, DxfReadRecord* rec)
{
    DXF_POINT3 corner[4]{};
    int flags = 0;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, 0))
                       return;
                   if (c == 70)
                       flags = DxfToInt(v);
                   for (int i = 0; i < 4; ++i)
                       if (int a = axisOf(c, 10 + i); a >= 0)
                           setCoord(corner[i], a, v);
               });
    // With hidden edges only the first three corners are kept.
    const int n = flags != 0 ? 3 : 4;
    // World coordinates: not mirrored.
    rec->head.extrusion[2] = 1.0;
    for (int i = 0; i < n; ++i)
        rec->vertices.push_back(DXF_VERTEX{corner[i].x, corner[i].y, corner[i].z, 0.0});
    rec->data.polyline.flags = 0;
}

void parseLeader(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.leader;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, 0))
                       return;
                   auto& vs = rec->vertices;
                   // A group 10 opens a vertex and groups 20 and 30 complete the latest one. The
                   // empty tests guard back(), which must not be called on an empty vector when a
                   // file gives a y or z first.
                   if (c == 10)
                       vs.push_back(DXF_VERTEX{DxfToReal(v), 0.0, 0.0, 0.0});
                   else if (c == 20 && !vs.empty())
                       vs.back().y = DxfToReal(v);
                   else if (c == 30 && !vs.empty())
                       vs.back().z = DxfToReal(v);
                   else if (c == 72)
                       d.pathType = toInt16(v);
                   else if (c == 1040)
                       d.arrowSize = DxfToReal(v);
               });
}

void parseSpline(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.spline;
    // Tolerances for files that do not state them; groups 42 to 44 replace them one at a time.
    d.knotTol = d.ctrlTol = d.fitTol = 1e-7;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, 0))
                       return;
                   // The x of a point adds an entry and the y and z complete the last one, so the
                   // x has to come first; a y or z on an empty list is dropped. Control and fit
                   // points share this rule, each with a list of its own.
                   auto point = [&](std::vector<DXF_POINT3>& list, int axis)
                   {
                       if (axis == 0)
                           list.push_back(DXF_POINT3{DxfToReal(v), 0.0, 0.0});
                       else if (!list.empty())
                           setCoord(list.back(), axis, v);
                   };
                   if (int a = axisOf(c, 10); a >= 0)
                       point(rec->ctrl, a);
                   else if ((a = axisOf(c, 11)) >= 0)
                       point(rec->fit, a);
                   else if ((a = axisOf(c, 12)) >= 0)
                       setCoord(d.startTangent, a, v);
                   else if ((a = axisOf(c, 13)) >= 0)
                       setCoord(d.endTangent, a, v);
                   else if (c == 40)
                       rec->knots.push_back(DxfToReal(v));
                   else if (c == 41)
                       rec->weights.push_back(DxfToReal(v));
                   else if (c == 42)
                       d.knotTol = DxfToReal(v);
                   else if (c == 43)
                       d.ctrlTol = DxfToReal(v);
                   else if (c == 44)
                       d.fitTol = DxfToReal(v);
                   else if (c == 70)
                       d.flags = toInt16(v);
                   else if (c == 71)
                       d.degree = toInt16(v);
               });
}

// Returns the first position of code, or -1 when it is not in the list. The position doubles as
// the index into the value arrays of a dimension style, which therefore have to keep the order of
// their code lists.
int indexOf(const int* codes, int n, int code)
{
    for (int i = 0; i < n; ++i)
        if (codes[i] == code)
            return i;
    return -1;
}

// Codes whose override is stored as 0 or 1 by applyOverride: any positive value counts as 1, zero
// and negative values as 0.
bool positiveFlagCode(int code)
{
    return code == 75 || code == 76 || code == 170 || code == 172 || code == 175 || code == 281 ||
           code == 282 || code == 288;
}

// One override of a dimension's DSTYLE list.
void applyOverride(DXF_DIMVARS& vars, int code, std::string_view v)
{
    if (code >= 3 && code <= 7)
    {
        // Codes 3 to 7 map to the texts 0 to 4, so code 5 goes to texts[2].
        copyView(vars.texts[code - 3], v, DXF_NAME_SIZE);
        vars.textSet[code - 3] = 1;
    }
    else if (int i = indexOf(kDxfDimRealCodes, DXF_DIM_REALS, code); i >= 0)
    {
        vars.reals[i] = DxfToReal(v);
        vars.realSet[i] = 1;
    }
    else if (code == 176)
    {
        vars.dimclrd = toInt16(v);
        vars.dimclrdSet = 1;
    }
    else if (code != 278 && (i = indexOf(kDxfDimIntCodes, DXF_DIM_INTS, code)) >= 0)
    {
        const int32_t value = DxfToInt(v);
        vars.ints[i] = positiveFlagCode(code) ? (value > 0 ? 1 : 0) : value;
        vars.intSet[i] = 1;
    }
}

// Besides the plain groups it decodes style overrides from the extended data. After the string
// DSTYLE these come as pairs: a group 1070 with the code, then a group 1000, 1040 or 1070 with the
// value. pending holds the code between the two and is -1 when the next 1070 is a code. So 1000
// DSTYLE, 1070 176, 1070 3 sets dimclrd to 3.
void parseDimension(DxfReader* r, DxfReadRecord* rec)
{
    auto& d = rec->data.dimension;
    bool overrides = false;
    int pending = -1;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (headGroup(rec, c, v, kNoExtrusion | kNoLineweight))
                       return;
                   // The order of this table is the order of the group codes 10 to 16: entry i
                   // takes 10+i, 20+i and 30+i. Code 24 is therefore the y of pt[1]. Changing the
                   // order would send coordinates to other points.
                   DXF_POINT3* pts[] = {&d.defPt, &d.textMid, &d.clonePt, &d.pt[0],
                                        &d.pt[1], &d.pt[2],   &d.arcPt};
                   for (int i = 0; i < 7; ++i)
                       if (int a = axisOf(c, 10 + i); a >= 0)
                       {
                           setCoord(*pts[i], a, v);
                           return;
                       }
                   switch (c)
                   {
                   case 50:
                       d.rotation = DxfToReal(v);
                       break;
                   case 53:
                       d.textRotation = DxfToReal(v);
                       break;
                   case 70:
                       d.type = toInt16(v);
                       break;
                   case 1:
                       copyView(d.text, v, DXF_DIMTEXT_SIZE);
                       break;
                   case 2:
                       copyView(d.blockName, v, DXF_NAME_SIZE);
                       break;
                   case 3:
                       copyView(d.dimstyleName, v, DXF_NAME_SIZE);
                       break;
                   case 1000:
                       // Strings before DSTYLE belong to other data and are passed over. Once it
                       // has been seen, a string counts only as the value of a pending code.
                       if (!overrides)
                           overrides = equalsNoCase(v, "DSTYLE");
                       else if (pending >= 0)
                       {
                           applyOverride(d.vars, pending, v);
                           pending = -1;
                       }
                       break;
                   case 1070:
                       if (!overrides)
                           break;
                       // The same group carries both codes and integer values, and only pending
                       // tells them apart. That is why it has to be put back to -1 after each
                       // value.
                       if (pending < 0)
                           pending = DxfToInt(v);
                       else
                       {
                           applyOverride(d.vars, pending, v);
                           pending = -1;
                       }
                       break;
                   case 1040:
                       if (overrides && pending >= 0)
                       {
                           applyOverride(d.vars, pending, v);
                           pending = -1;
                       }
                       break;
                   default:
                       break;
                   }
               });
}

// After an entity: an ENDBLK closes the open block (and an ENDSEC after it the section),
// an ENDSEC closes ENTITIES; otherwise the reader goes back to the group 0.
void closeAfterEntity(DxfReader* r)
{
    int c;
    std::string_view v;
    DxfMark(r);
    if (!DxfReadGroupView(r, &c, &v))
        return;
    if (DxfInBlock(r) && v == "ENDBLK")
    {
        skipObject(r);
        DxfSetInBlock(r, false);
        // Looks one group past the ENDBLK. Anything but an ENDSEC, such as the next BLOCK, is
        // handed back for readBlocks.
        DxfMark(r);
        if (DxfReadGroupView(r, &c, &v) && v == "ENDSEC")
            DxfSetSection(r, DXF_SECTION_NONE);
        else
            DxfRewind(r);
        return;
    }
    if (!DxfInBlock(r) && v == "ENDSEC")
    {
        DxfSetSection(r, DXF_SECTION_NONE);
        return;
    }
    DxfRewind(r);
}

// Within BLOCKS, entities are accepted only between a BLOCK and its ENDBLK, so the caller has to
// set the in-block state before the first entity is read.
bool entityAllowed(DxfReader* r)
{
    const int s = DxfCurrentSection(r);
    return s == DXF_SECTION_ENTITIES || (s == DXF_SECTION_BLOCKS && DxfInBlock(r));
}

} // namespace

// Delivers the next entity of a known kind, passing over others on the way, and returns false at
// the end of the block, the section or the file. The block and section state of the reader records
// the end, so callers can simply loop. When unread is given, entities of unknown kinds outside
// paper space are counted in it by name.
bool DxfReadEntity(DxfReader* r, DxfReadRecord* rec, std::map<std::string, int>* unread)
{
    if (!r || !rec)
        return false;
    int c;
    std::string_view v;
    while (entityAllowed(r))
    {
        DxfMark(r);
        if (!DxfReadGroupView(r, &c, &v))
        {
            // The file ended without its closing keywords. Both states are cleared so that the
            // loops here and in readBlocks stop instead of trying again.
            DxfSetInBlock(r, false);
            DxfSetSection(r, DXF_SECTION_NONE);
            return false;
        }
        if (c != 0)
            continue; // a stray group before the entity
        // The keyword picks a parser and the stored kind. Several keywords share one kind: LINE
        // has its own, but LWPOLYLINE, POLYLINE and 3DFACE all end up as DXF_POLYLINE. The kind
        // has to fit the member of rec->data that the parser writes, as resetRecord clears by
        // kind.
        void (*parse)(DxfReader*, DxfReadRecord*) = nullptr;
        int16_t kind = 0;
        if (v == "LINE")
            parse = parseLine, kind = DXF_LINE;
        else if (v == "LWPOLYLINE")
            parse = parseLwPolyline, kind = DXF_POLYLINE;
        else if (v == "ARC")
            parse = parseArc, kind = DXF_ARC;
        else if (v == "CIRCLE")
            parse = parseCircle, kind = DXF_CIRCLE;
        else if (v == "POLYLINE")
            parse = parsePolyline, kind = DXF_POLYLINE;
        else if (v == "TEXT")
            parse = parseText, kind = DXF_TEXT;
        else if (v == "POINT")
            parse = parsePoint, kind = DXF_POINT;
        else if (v == "ELLIPSE")
            parse = parseEllipse, kind = DXF_ELLIPSE;
        else if (v == "MTEXT")
            parse = parseMText, kind = DXF_MTEXT;
        else if (v == "SOLID")
            parse = parseSolid, kind = DXF_SOLID;
        else if (v == "INSERT")
            parse = parseInsert, kind = DXF_INSERT;
        else if (v == "3DFACE")
            parse = parse3DFace, kind = DXF_POLYLINE;
        else if (v == "LEADER")
            parse = parseLeader, kind = DXF_LEADER;
        else if (v == "SPLINE")
            parse = parseSpline, kind = DXF_SPLINE;
        else if (v == "DIMENSION")
            parse = parseDimension, kind = DXF_DIMENSION;
        else if (v == "ENDBLK")
        {
            // Reached when closeAfterEntity did not see this ENDBLK: after a SEQEND, or after an
            // entity of an unknown kind. The steps are the same as there. Outside a block the
            // keyword is skipped like a stray object.
            if (DxfInBlock(r))
            {
                skipObject(r);
                DxfSetInBlock(r, false);
                DxfMark(r);
                if (DxfReadGroupView(r, &c, &v) && v == "ENDSEC")
                    DxfSetSection(r, DXF_SECTION_NONE);
                else
                    DxfRewind(r);
                return false;
            }
            skipObject(r);
            continue;
        }
        else if (v == "ENDSEC")
        {
            DxfSetInBlock(r, false);
            DxfSetSection(r, DXF_SECTION_NONE);
            return false;
        }
        if (!parse)
        {
            // SEQEND ends the vertices of a POLYLINE and is no entity of its own, so it is not
            // reported as unread.
            const bool counted = unread && v != "SEQEND";
            // The name is copied now because v is only a view, and skipUnread reads on in the
            // file.
            std::string name = counted ? std::string(v.substr(0, DXF_NAME_SIZE - 1)) : std::string();
            // skipUnread has to stand first in this test: it moves the reader past the object, and
            // with the operands swapped an uncounted object would not be skipped here.
            if (skipUnread(r) || !counted)
                continue;
            ++(*unread)[name];
            continue;
        }
        // The reset comes before the parser, which writes only over these defaults.
        // closeAfterEntity comes after it, when the reader stands on the next keyword.
        resetRecord(rec, kind);
        parse(r, rec);
        closeAfterEntity(r);
        return true;
    }
    return false;
}

namespace
{

// Names to ids while one file is read; the last layer is remembered, as entities tend
// to come in runs on one layer.
struct Resolver
{
    HDXF h;
    char lastLayer[DXF_NAME_SIZE] = {};
    int32_t lastLayerId = -1;

    // Gives the id of a layer and adds the layer when the table lacks it, so an entity on an
    // undeclared layer still gets one: colour 7, switched on, no linetype. An empty name gives 0.
    // The new layer is added even when storeEntity drops the entity afterwards.
    int32_t Layer(const char* name)
    {
        if (!name[0])
            return 0;
        if (lastLayerId >= 0 && std::strcmp(name, lastLayer) == 0)
            return lastLayerId;
        DXF_LAYER l{};
        DxfCopyString(l.name, name, sizeof l.name);
        int32_t id = DxfFindTableEntry(h, DXF_TABLE_LAYER, DXF_FIND_BYNAME, &l);
        if (!id)
        {
            // The name is written again before adding, as l was handed to the lookup in between.
            DxfCopyString(l.name, name, sizeof l.name);
            l.color = 7;
            l.on = 1;
            l.flags = 0;
            l.ltypeId = 0;
            l.lineweight = 0;
            id = DxfAddTableEntry(h, DXF_TABLE_LAYER, &l);
        }
        // Compared with strcmp, so the same name in another letter case misses the cache and goes
        // through the table lookup.
        DxfCopyString(lastLayer, name, sizeof lastLayer);
        lastLayerId = id;
        return id;
    }
    // Unlike Layer, this adds nothing: an empty name gives 0, and an unknown one gives whatever
    // the lookup returns, which callers take as 0 for none.
    int32_t Table(int kind, const char* name)
    {
        if (!name[0])
            return 0;
        DXF_TABLE_RECORD rec;
        DxfCopyString(rec.head.name, name, sizeof rec.head.name);
        return DxfFindTableEntry(h, kind, DXF_FIND_BYNAME, &rec);
    }
    // Returns -1 for a name the store does not know at this moment. A block defined further on in
    // the file is therefore not found here, though the entity keeps its name.
    int32_t Block(const char* name)
    {
        const int at = DxfBlockIndexByName(h, name);
        if (at < 0)
            return -1;
        DXF_BLOCK b{};
        DxfCopyString(b.name, name, sizeof b.name);
        return DxfFindBlock(h, DXF_FIND_BYNAME, &b);
    }
};

void progressOf(DxfReader* r, DxfContext& ctx)
{
    if (!ctx.progress)
        return;
    const int64_t size = DxfFileSize(r);
    // Works with the position of the last mark, so the figure moves on object by object. The
    // product is formed in 64 bits; 250 of 1000 bytes give 25. An empty file is left out to avoid
    // a division by zero.
    if (size > 0)
        ctx.Progress(int(DxfMarkPosition(r) * 100 / size));
}

// Turns the names in rec into ids, attaches the collected lists and adds the entity to the store.
// The list pointers refer to vectors of rec, so rec must stay unchanged until DxfAddEntity
// returns. Afterwards rec holds its lists in reverse order and should not be used again without a
// reset.
int32_t storeEntity(HDXF h, Resolver& names, DxfReadRecord& rec, int32_t blockId, int blockMember)
{
    DXF_ENTITY& e = rec.head;
    e.blockMember = blockMember;
    e.layerId = names.Layer(rec.layer);
    e.ltypeId = names.Table(DXF_TABLE_LTYPE, rec.ltype);
    auto& d = rec.data;
    switch (e.kind)
    {
    case DXF_TEXT:
    case DXF_MTEXT:
        d.text.styleId = names.Table(DXF_TABLE_STYLE, rec.style);
        break;
    case DXF_INSERT:
        // An INSERT marks a missing block with -1, whereas a DIMENSION below uses 0; the std::max
        // there turns the -1 of Block into that 0.
        d.insert.blockId = d.insert.blockName[0] ? names.Block(d.insert.blockName) : -1;
        break;
    case DXF_DIMENSION:
    {
        auto& m = d.dimension;
        m.blockId = m.blockName[0] ? std::max(names.Block(m.blockName), 0) : 0;
        m.dimstyleId = names.Table(DXF_TABLE_DIMSTYLE, m.dimstyleName);
        if (m.blockName[0])
            DxfRaiseAnonymous(h, DxfAnonymousNumber(m.blockName));
        break;
    }
    case DXF_POLYLINE:
        // Lists are handed to the store last element first. Each bulge stays with its own vertex
        // while the order turns round. The spline lists below are turned in the same way, all four
        // together, so that weights still match their control points.
        std::reverse(rec.vertices.begin(), rec.vertices.end());
        d.polyline.vertices = rec.vertices.data();
        d.polyline.count = int32_t(rec.vertices.size());
        break;
    case DXF_LEADER:
        std::reverse(rec.vertices.begin(), rec.vertices.end());
        d.leader.vertices = rec.vertices.data();
        d.leader.count = int32_t(rec.vertices.size());
        break;
    case DXF_SPLINE:
        std::reverse(rec.ctrl.begin(), rec.ctrl.end());
        std::reverse(rec.fit.begin(), rec.fit.end());
        std::reverse(rec.knots.begin(), rec.knots.end());
        std::reverse(rec.weights.begin(), rec.weights.end());
        d.spline.ctrl = rec.ctrl.data();
        d.spline.ctrlCount = int32_t(rec.ctrl.size());
        d.spline.fit = rec.fit.data();
        d.spline.fitCount = int32_t(rec.fit.size());
        d.spline.knots = rec.knots.data();
        d.spline.knotCount = int32_t(rec.knots.size());
        d.spline.weights = rec.weights.data();
        d.spline.weightCount = int32_t(rec.weights.size());
        break;
    default:
        break;
    }
    // Checked only here, after the names are resolved: an entity without a block is dropped, but
    // layers it named have been added by then.
    if (blockId < 0)
        return 0;
    return DxfAddEntity(h, blockId, &e, &d);
}

} // namespace

// Reads entities into blockId until DxfReadEntity reports the end. A negative blockId reads just
// as far but stores no entity, which keeps the reader in step with the file when a block was
// refused. One record serves for all entities.
BOOL DxfReadEntities(HDXF h, DxfReader* r, int32_t blockId, int blockMember, DxfContext& ctx)
{
    if (!h || !r)
        return FALSE;
    Resolver names{h};
    auto rec = std::make_unique<DxfReadRecord>();
    std::map<std::string, int> unread;
    while (DxfReadEntity(r, rec.get(), &unread))
    {
        storeEntity(h, names, *rec, blockId, blockMember);
        progressOf(r, ctx);
    }
    // Those of a block the store refused are lost with it anyway.
    if (blockId >= 0)
        for (const auto& [name, count] : unread)
            DxfNoteUnreadEntities(h, name.c_str(), count, blockId);
    return TRUE;
}

namespace
{

// Gives a dimension style its starting values, so a file needs to state only what differs. The
// values in kReals follow the order of kDxfDimRealCodes, since readDimstyle finds its index there.
void dimstyleDefaults(DXF_DIMSTYLE& s)
{
    std::memset(&s, 0, sizeof s);
    static const double kReals[DXF_DIM_REALS] = {1.0, 2.0, 1.0, 5.0,  2.0, 0,   0, 0,
                                                 0,   5.0, 2.0, 25.4, 1.0, 2.0, 0};
    std::memcpy(s.reals, kReals, sizeof kReals);
    for (int t = 2; t < 5; ++t)
        DxfCopyString(s.texts[t], "CLOSEDFILLED", DXF_NAME_SIZE);
    // Each code passed in has to be in kDxfDimIntCodes; for any other indexOf gives -1, which is
    // no valid index.
    auto set = [&](int code, int32_t v) { s.ints[indexOf(kDxfDimIntCodes, DXF_DIM_INTS, code)] = v; };
    set(171, 4);
    set(179, 2);
    set(271, 4);
    set(272, 4);
    set(273, 1);
    set(274, 4);
    set(277, 1);
    set(278, 46);
    set(283, 1);
    set(177, -2);
    set(178, -2);
    set(371, -2);
    set(372, -2);
    s.dimclrd = -2;
}

// The keyword that opens an entry of a table. Null stands for a table whose entries are not read,
// and DxfReadTableEntry then skips each of them.
const char* entryName(int kind)
{
    switch (kind)
    {
    case DXF_TABLE_LAYER:
        return "LAYER";
    case DXF_TABLE_LTYPE:
        return "LTYPE";
    case DXF_TABLE_STYLE:
        return "STYLE";
    case DXF_TABLE_DIMSTYLE:
        return "DIMSTYLE";
    default:
        return nullptr;
    }
}

void readLayer(DxfReader* r, DxfTableEntry* e)
{
    DXF_LAYER& l = e->rec.layer;
    std::memset(&l, 0, sizeof l);
    l.on = 1;
    // The linetype is kept by name only; readTables looks up its id when it adds the layer.
    e->ltypeName[0] = 0;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   switch (c)
                   {
                   case 2:
                       copyView(l.name, v, DXF_NAME_SIZE);
                       break;
                   case 6:
                       copyView(e->ltypeName, v, DXF_NAME_SIZE);
                       break;
                   case 62:
                   {
                       // A negative colour means the layer is off, with the number itself as its
                       // colour: -3 gives colour 3 and on 0. The lower limit is -INT16_MAX, not
                       // INT16_MIN, because the negated INT16_MIN would not fit in 16 bits.
                       const int32_t col = std::clamp<int32_t>(DxfToInt(v), -INT16_MAX, INT16_MAX);
                       if (col < 0)
                           l.on = 0;
                       l.color = int16_t(col < 0 ? -col : col);
                       break;
                   }
                   case 70:
                       l.flags = uint8_t(DxfToInt(v));
                       break;
                   case 290: // the plot flag; off is a negative colour
                       l.noPlot = DxfToInt(v) == 0 ? 1 : 0;
                       break;
                   case 370:
                       l.lineweight = toInt16(v);
                       break;
                   default:
                       break;
                   }
               });
}

void readLtype(DxfReader* r, DxfTableEntry* e)
{
    DXF_LTYPE& t = e->rec.ltype;
    std::memset(&t, 0, sizeof t);
    int elements = 0;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   switch (c)
                   {
                   case 2:
                       copyView(t.name, v, DXF_NAME_SIZE);
                       break;
                   case 3:
                       copyView(t.description, v, DXF_NAME_SIZE);
                       break;
                   case 40:
                       t.length = DxfToReal(v);
                       break;
                   case 49:
                       // Dash lengths fill the array in file order; those beyond
                       // DXF_LTYPE_ELEMENTS are ignored. count is taken from group 73 and limited
                       // to the same size, so it cannot lead past the array.
                       if (elements < DXF_LTYPE_ELEMENTS)
                           t.elements[elements++] = DxfToReal(v);
                       break;
                   case 70:
                       t.flags = uint8_t(DxfToInt(v));
                       break;
                   case 73:
                       t.count = int16_t(std::clamp<int32_t>(DxfToInt(v), 0, DXF_LTYPE_ELEMENTS));
                       break;
                   default:
                       break;
                   }
               });
}

void readStyle(DxfReader* r, DxfTableEntry* e)
{
    DXF_STYLE& s = e->rec.style;
    // Groups missing from the file leave zeros behind, so a style without a group 41, for
    // instance, has a width of 0.
    std::memset(&s, 0, sizeof s);
    readObject(r,
               [&](int c, std::string_view v)
               {
                   switch (c)
                   {
                   case 2:
                       copyView(s.name, v, DXF_NAME_SIZE);
                       break;
                   case 3:
                       copyView(s.font, v, DXF_NAME_SIZE);
                       break;
                   case 40:
                       s.height = DxfToReal(v);
                       break;
                   case 41:
                       s.width = DxfToReal(v);
                       break;
                   case 42:
                       s.lastHeight = DxfToReal(v);
                       break;
                   case 50:
                       s.oblique = DxfToReal(v);
                       break;
                   case 70:
                       s.flags = uint8_t(DxfToInt(v));
                       break;
                   case 71:
                       s.genFlags = uint8_t(DxfToInt(v));
                       break;
                   default:
                       break;
                   }
               });
}

void readDimstyle(DxfReader* r, DxfTableEntry* e)
{
    DXF_DIMSTYLE& s = e->rec.dimstyle;
    // Defaults first, so that the groups read afterwards replace them one by one.
    dimstyleDefaults(s);
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (c == 2)
                       copyView(s.name, v, DXF_NAME_SIZE);
                   else if (c == 3 || c == 4 || c == 6 || c == 7)
                       copyView(s.texts[c - 3], v, DXF_NAME_SIZE);
                   else if (c == 70)
                       s.flags = DxfToInt(v);
                   else if (c == 176)
                       s.dimclrd = toInt16(v);
                   else if (int i = indexOf(kDxfDimRealCodes, DXF_DIM_REALS, c); i >= 0)
                       s.reals[i] = DxfToReal(v);
                   else if ((i = indexOf(kDxfDimIntCodes, DXF_DIM_INTS, c)) >= 0)
                       s.ints[i] = DxfToInt(v);
               });
    // Group 5 is not kept.
    s.texts[2][0] = 0;
}

} // namespace

// Reads the next entry of the current table and returns its kind, or 0 when the table is over.
// Objects that do not carry the table's own keyword are skipped, which includes the TABLE record
// itself should the reader stand on it.
int DxfReadTableEntry(DxfReader* r, DxfTableEntry* entry)
{
    if (!r || !entry)
        return 0;
    const int kind = DxfCurrentTable(r);
    if (!kind)
        return 0;
    const char* name = entryName(kind);
    int c;
    std::string_view v;
    for (;;)
    {
        DxfMark(r);
        if (!DxfReadGroupView(r, &c, &v))
        {
            // At the end of the file the section is closed too, otherwise the outer loop in
            // readTables would go on looking for tables.
            DxfSetSection(r, DXF_SECTION_NONE);
            return 0;
        }
        if (c != 0)
            continue;
        if (v == "ENDTAB")
            return 0;
        if (v == "ENDSEC")
        {
            // ENDSEC ends more than this table, so it is handed back for the search for the next
            // table. An ENDTAB is simply used up.
            DxfRewind(r);
            return 0;
        }
        if (!name || v != name)
        {
            skipObject(r);
            continue;
        }
        entry->kind = kind;
        switch (kind)
        {
        case DXF_TABLE_LAYER:
            readLayer(r, entry);
            break;
        case DXF_TABLE_LTYPE:
            readLtype(r, entry);
            break;
        case DXF_TABLE_STYLE:
            readStyle(r, entry);
            break;
        // Only DIMSTYLE is left here: for kinds without a keyword, name is null and the test above
        // has already skipped the object.
        default:
            readDimstyle(r, entry);
            break;
        }
        return kind;
    }
}

namespace
{

// A group 9 names a variable and the groups after it hold its value, so var remembers which one is
// open. Unknown names set it to 0; without that, their group 40 would overwrite the last known
// variable.
void readHeader(HDXF h, DxfReader* r)
{
    DXF_HEADER* hdr = DxfHeader(h);
    int var = 0;
    readObject(r,
               [&](int c, std::string_view v)
               {
                   if (c == 9)
                       var = v == "$LTSCALE" ? 1 : v == "$DIMASZ" ? 2 : v == "$DWGCODEPAGE" ? 3 : 0;
                   else if (c == 3 && var == 3)
                       DxfSetCodePage(r, v);
                   else if (c == 40 && var == 1)
                       hdr->ltscale = DxfToReal(v);
                   else if (c == 40 && var == 2)
                       hdr->dimasz = DxfToReal(v);
               });
}

// FALSE when the user declined to go on after a missing linetype.
BOOL readTables(HDXF h, DxfReader* r)
{
    auto entry = std::make_unique<DxfTableEntry>();
    // Taken once at the start. A HEADER section has to come before TABLES for its scale to count;
    // otherwise this is the 1.0 set by readStream.
    const double ltscale = DxfHeader(h)->ltscale;
    while (DxfCurrentSection(r) == DXF_SECTION_TABLES && DxfNextTable(r))
    {
        int kind;
        while ((kind = DxfReadTableEntry(r, entry.get())) != 0)
        {
            switch (kind)
            {
            case DXF_TABLE_LTYPE:
            {
                DXF_LTYPE& t = entry->rec.ltype;
                if (ltscale > 0)
                {
                    // The scale is worked into the pattern itself: with a scale of 2 a dash of 0.5
                    // is stored as 1.0. The total length is scaled as well, so that it still
                    // agrees with the sum of the elements.
                    for (auto& el : t.elements)
                        el *= ltscale;
                    t.length *= ltscale;
                }
                DxfAddTableEntry(h, kind, &t);
                break;
            }
            case DXF_TABLE_LAYER:
            {
                // A file may list layers without any linetype before them. One solid entry is
                // added then, so that the lookup below, and the fallback to the first linetype,
                // have something to find.
                if (DxfTableCount(h, DXF_TABLE_LTYPE) == 0)
                {
                    DXF_LTYPE t{};
                    DxfCopyString(t.name, "Continuous", sizeof t.name);
                    DxfCopyString(t.description, "Solid line", sizeof t.description);
                    DxfAddTableEntry(h, DXF_TABLE_LTYPE, &t);
                }
                DXF_LAYER& l = entry->rec.layer;
                DXF_LTYPE t{};
                DxfCopyString(t.name, entry->ltypeName, sizeof t.name);
                l.ltypeId = DxfFindTableEntry(h, DXF_TABLE_LTYPE, DXF_FIND_BYNAME, &t);
                // A layer that names no linetype (no group 6, or an empty one) is continuous.
                if (!l.ltypeId && entry->ltypeName[0])
                {
                    char text[DXF_NAME_SIZE + 64];
                    std::snprintf(text, sizeof text, "DXF: LineType '%s' not found.\n\nContinue?",
                                  entry->ltypeName);
                    // On No, reading ends here, and what was added so far stays in the store. On
                    // Yes, the layer gets the first linetype in the table.
                    if (AfxMessageBox(text, MB_YESNO | MB_ICONERROR) == IDNO)
                        return FALSE;
                    // A fresh context for this search, so that it does not disturb the state of
                    // any other search.
                    DxfContext first;
                    l.ltypeId = DxfFindTableEntry(h, DXF_TABLE_LTYPE, DXF_FIND_FIRST, &t, &first);
                }
                DxfAddTableEntry(h, kind, &l);
                break;
            }
            case DXF_TABLE_STYLE:
                DxfAddTableEntry(h, kind, &entry->rec.style);
                break;
            case DXF_TABLE_DIMSTYLE:
            {
                DXF_STYLE s{};
                DxfCopyString(s.name, "STANDARD", sizeof s.name);
                // Without a text style STANDARD the style is kept with none (0).
                entry->rec.dimstyle.styleId = DxfFindTableEntry(h, DXF_TABLE_STYLE, DXF_FIND_BYNAME, &s);
                DxfAddTableEntry(h, kind, &entry->rec.dimstyle);
                break;
            }
            default:
                break;
            }
        }
    }
    return TRUE;
}

// Adds each BLOCK to the store and then has DxfReadEntities fill it up to its ENDBLK. Blocks are
// stored in file order, so an INSERT inside a block finds only blocks that came earlier, or its
// own.
void readBlocks(HDXF h, DxfReader* r, DxfContext& ctx)
{
    int c;
    std::string_view v;
    Resolver names{h};
    while (DxfCurrentSection(r) == DXF_SECTION_BLOCKS)
    {
        DxfMark(r);
        if (!DxfReadGroupView(r, &c, &v))
        {
            DxfSetSection(r, DXF_SECTION_NONE);
            return;
        }
        if (c != 0)
            continue;
        if (v == "ENDSEC")
        {
            DxfSetSection(r, DXF_SECTION_NONE);
            return;
        }
        if (v != "BLOCK")
        {
            skipObject(r);
            continue;
        }
        DXF_BLOCK b{};
        char layer[DXF_NAME_SIZE] = "";
        readObject(r,
                   [&](int c2, std::string_view v2)
                   {
                       switch (c2)
                       {
                       case 2:
                           copyView(b.name, v2, DXF_NAME_SIZE);
                           break;
                       case 3:
                           copyView(b.name2, v2, DXF_NAME_SIZE);
                           break;
                       case 8:
                           copyView(layer, v2, DXF_NAME_SIZE);
                           break;
                       case 10:
                       case 20:
                       case 30:
                           // Codes 10, 20 and 30 give the indices 0, 1 and 2.
                           b.base[c2 / 10 - 1] = DxfToReal(v2);
                           break;
                       case 70:
                           b.flags = uint8_t(DxfToInt(v2));
                           break;
                       default:
                           break;
                       }
                   });
        // Looked up with Table, not Layer, so an unknown layer name does not add a layer for a
        // block.
        b.layerId = names.Table(DXF_TABLE_LAYER, layer);
        const int32_t id = DxfAddBlock(h, &b);
        // Looks at the next keyword to deal with an empty block right here, before the in-block
        // state is set.
        DxfMark(r);
        if (!DxfReadGroupView(r, &c, &v))
        {
            DxfSetSection(r, DXF_SECTION_NONE);
            return;
        }
        if (v == "ENDBLK")
        {
            skipObject(r);
            DxfMark(r);
            if (DxfReadGroupView(r, &c, &v) && v == "ENDSEC")
                DxfSetSection(r, DXF_SECTION_NONE);
            else
                DxfRewind(r);
            continue;
        }
        DxfRewind(r);
        // Has to come before DxfReadEntities: without it entityAllowed refuses each entity, and
        // the contents of the block would be passed over as stray objects.
        DxfSetInBlock(r, true);
        // A block the store refused keeps its entities to itself: they are dropped.
        DxfReadEntities(h, r, id ? id : -1, 1, ctx);
    }
}

// Walks the sections in file order and hands each to its reader. The order matters, since names
// are resolved against what the store holds at that time: tables before blocks, blocks before
// entities. A FALSE result does not undo what has been stored by then.
BOOL readStream(HDXF h, int32_t blockId, DxfReader* r, const DxfProgressFn& progress)
{
    DxfContext ctx;
    ctx.progress = progress;
    ctx.Progress(0);
    DXF_HEADER* hdr = DxfHeader(h);
    // Set before any section is read, so a file without a HEADER, or without these variables,
    // leaves both at 1.
    hdr->ltscale = 1.0;
    hdr->dimasz = 1.0;
    BOOL result = TRUE;
    int section;
    while ((section = DxfNextSection(r)) != 0)
    {
        if (section == DXF_SECTION_HEADER)
            readHeader(h, r);
        else if (section == DXF_SECTION_TABLES)
        {
            if (!readTables(h, r))
            {
                result = FALSE;
                break;
            }
        }
        else if (section == DXF_SECTION_BLOCKS)
            readBlocks(h, r, ctx);
        else if (section == DXF_SECTION_ENTITIES)
            DxfReadEntities(h, r, blockId, 0, ctx);
    }
    // Damage found by the reader turns the result to FALSE even when all sections seemed to read
    // through. The final 100 is reported only for a complete read.
    if (result && DxfReadDamaged(r))
        result = FALSE;
    if (result)
        ctx.Progress(100);
    return result;
}

} // namespace

// Reads a file into the store under its lock. The drawing is locked before the file is opened, and
// the lock is given back on the paths that follow. FALSE covers a failed lock, a file that does
// not open, a reader's No to a missing linetype, and damaged data.
BOOL DxfReadFile(HDXF h, int32_t blockId, const char* path, const DxfProgressFn& progress)
{
    if (!DxfLockDrawing(h))
        return FALSE;
    DxfReader* r = DxfOpenRead(path);
    if (!r)
    {
        DxfUnlockDrawing(h);
        return FALSE;
    }
    const BOOL ok = readStream(h, blockId, r, progress);
    // Asked again here because readStream returns one FALSE for several causes and only damage
    // calls for this message. It has to come before DxfCloseFile, as it needs the reader.
    if (DxfReadDamaged(r))
    {
        char text[600];
        // The path is cut at 500 characters, so the sentence around it still fits into the 600
        // bytes of text.
        std::snprintf(text, sizeof text, "The binary DXF file '%.500s' holds data that cannot be read.",
                      path);
        AfxMessageBox(text, MB_ICONERROR);
    }
    DxfCloseFile(r);
    DxfUnlockDrawing(h);
    return ok;
}

BOOL DxfReadMemory(HDXF h, int32_t blockId, const void* data, size_t size, const DxfProgressFn& progress)
{
    if (!DxfLockDrawing(h))
        return FALSE;
    DxfReader* r = DxfOpenReadMemory(data, size);
    if (!r)
        return FALSE;
    // Goes through the same steps as a file on disk. Damaged data shows only in the result here;
    // no message of its own is raised for it.
    const BOOL ok = readStream(h, blockId, r, progress);
    DxfCloseFile(r);
    DxfUnlockDrawing(h);
    return ok;
}
