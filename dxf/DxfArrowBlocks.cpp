// The arrowhead blocks every export merges: each arrowhead kind drawn one unit long with its
// tip at the origin, pointing along +x, as the dimension drawing draws it.
#include "drawgeom/Arrowheads.h"
#include "dxf/DxfExport.h"
#include "dxf/DxfFile.h"
#include "dxf/DxfStrokeWriter.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// Rounded literals such as 0.577 and 0.714 aside, the figures below are computed from this value
// and kDeg, in radians.
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;
// The body lies behind the tip.
constexpr double kBack = kPi;

struct Pt
{
    double x, y;
};

// A point at distance k and angle a, in radians, from the origin. A negative k gives the point
// opposite, which the slanted and square figures use for their far corners: Polar(-0.7, a) is
// Polar(0.7, a + kPi).
Pt Polar(double k, double a)
{
    return {k * std::cos(a), k * std::sin(a)};
}

// Joins successive points with lines. The closing line needs at least three points, since with two
// it would run back over the line just drawn. Testing i + 1 < size() instead of i < size() - 1
// keeps the unsigned count from wrapping on an empty list.
void Outline(CDxfStrokeWriter* w, const std::vector<Pt>& p, bool closed)
{
    for (size_t i = 0; i + 1 < p.size(); ++i)
        w->Line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
    if (closed && p.size() > 2)
        w->Line(p.back().x, p.back().y, p.front().x, p.front().y);
}

// A filled figure as solids: a triangle, or a quadrilateral given along its outline.
void Filled(CDxfStrokeWriter* w, const std::vector<Pt>& p)
{
    if (p.size() == 3)
    {
        // A SOLID has four corners, so a triangle repeats its third.
        const double xy[8] = {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[2].x, p[2].y};
        w->Solid(xy);
    }
    else if (p.size() == 4)
    {
        // Corners 1, 2, 4, 3 of a SOLID run along its outline.
        const double xy[8] = {p[0].x, p[0].y, p[1].x, p[1].y, p[3].x, p[3].y, p[2].x, p[2].y};
        w->Solid(xy);
    }
}

// A disc of radius r: its circle and a fan of solids.
void Disc(CDxfStrokeWriter* w, double r)
{
    w->Circle(0, 0, r);
    const int n = 24;
    // Each of the 24 wedges spans 15 degrees at the centre and repeats its last corner. Their
    // outer edges are chords just inside the rim, so the circle supplies the round edge.
    for (int i = 0; i < n; ++i)
    {
        const Pt a = Polar(r, 2 * kPi * i / n), b = Polar(r, 2 * kPi * (i + 1) / n);
        const double xy[8] = {0, 0, a.x, a.y, b.x, b.y, b.x, b.y};
        w->Solid(xy);
    }
}

void Shape(CDxfStrokeWriter* w, int style)
{
    const double B = kBack;
    const Pt tip{0, 0};
    switch (style)
    {
    case 0:
        WriteArrowheadSolid(w, 1.0, 0, 0, 0);
        break;
    case 1:
    case 2:
        Outline(w, {tip, Polar(1, B + kPi / 20), Polar(1, B - kPi / 20)}, true);
        break;
    case 3:
        Disc(w, 0.5);
        break;
    case 4:
        // The corners lie at 230, 220, 50 and 40 degrees and so run round a slanted bar through
        // the origin, about 0.12 wide (2 * 0.7 * sin 5 degrees). Filled relies on this order;
        // swapping two neighbours would cross the sides.
        Filled(w, {Polar(0.7, B + 50 * kDeg), Polar(0.7, B + 40 * kDeg), Polar(-0.7, B + 50 * kDeg),
                   Polar(-0.7, B + 40 * kDeg)});
        break;
    case 5:
        Outline(w, {Polar(0.7, B + 50 * kDeg), Polar(-0.7, B + 50 * kDeg)}, false);
        break;
    case 6:
    case 10:
    {
        // Half the opening angle: 9 degrees for style 6, 15 for style 10.
        const double h = style == 6 ? kPi / 20 : kPi / 12;
        Outline(w, {Polar(1, B + h), tip, Polar(1, B - h)}, false);
        break;
    }
    case 7:
        w->Circle(0, 0, 0.5);
        break;
    case 8:
        w->Circle(0, 0, 0.25);
        w->Circle(0, 0, 0.5);
        break;
    case 11:
        Disc(w, 0.1);
        break;
    case 12:
        w->Circle(0, 0, 0.5);
        break;
    case 13:
        w->Circle(0, 0, 0.1);
        break;
    case 14:
    case 15:
    {
        // A square centred on the origin with corners at 225, 135, 45 and -45 degrees. Half the
        // diagonal is 0.714, so a side is about 1.01.
        const std::vector<Pt> p = {Polar(0.714, B + 45 * kDeg), Polar(0.714, B - 45 * kDeg),
                                   Polar(-0.714, B + 45 * kDeg), Polar(-0.714, B - 45 * kDeg)};
        if (style == 15)
            Filled(w, p);
        Outline(w, p, true);
        break;
    }
    case 16:
    case 17:
    {
        // The corners are (-1, 0), (0, 0.577) and (0, -0.577): a triangle with sides of about
        // 1.155 whose base, not a corner, lies on the origin.
        const std::vector<Pt> p = {Polar(1, B), Polar(0.577, B - 90 * kDeg), Polar(0.577, B + 90 * kDeg)};
        if (style == 17)
            Filled(w, p);
        Outline(w, p, true);
        break;
    }
    case 18:
        // Two half circles of radius 1/2 meeting at the tip.
        for (int side = -1; side <= 1; side += 2)
        {
            // The centre is (0.5, 0) for side -1 and (-0.5, 0) for side 1, so the second arc is
            // the first turned half round the origin.
            const Pt c{side * 0.5 * std::cos(B), side * 0.5 * std::sin(B)};
            const Pt f{side * 0.714 * std::cos(B + 45 * kDeg), side * 0.714 * std::sin(B + 45 * kDeg)};
            const double a0 = std::atan2(f.y - c.y, f.x - c.x);
            const double a1 = std::atan2(-c.y, -c.x);
            double sweep = a1 - a0;
            while (sweep > 0)
                sweep -= 2 * kPi;
            // Counter-clockwise from the end back to the start.
            w->Arc(c.x, c.y, 0.5, (a0 + sweep) / kDeg, a0 / kDeg);
        }
        break;
    default:
        // Right angle and none draw nothing.
        break;
    }
}
} // namespace

// Writes a complete small DXF file: an empty header, one linetype and one layer, a block per arrow
// style and an empty entity section. Returns FALSE for a null path or when opening or a write
// fails.
BOOL DxfWriteArrowBlocks(const char* path)
{
    DxfWriter* w = path ? DxfOpenWrite(path) : nullptr;
    if (!w)
        return FALSE;
    bool ok = DxfBeginSection(w, DXF_SECTION_HEADER) && DxfEndSection(w);
    // The call stands left of "&& ok", so it runs even after an earlier failure and ok merely
    // gathers the results. With ok first, one failure would skip the calls after it.
    ok = DxfBeginSection(w, DXF_SECTION_TABLES) && ok;
    ok = DxfBeginTable(w, DXF_TABLE_LTYPE) && ok;
    ok = DxfWriteString(w, 0, "LTYPE") && DxfWriteString(w, 2, "CONTINUOUS") && DxfWriteInt(w, 70, 0) &&
         DxfWriteString(w, 3, "Solid line") && DxfWriteInt(w, 72, 65) && DxfWriteInt(w, 73, 0) &&
         DxfWriteReal(w, 40, 0.0) && ok;
    ok = DxfEndTable(w) && ok;
    ok = DxfBeginTable(w, DXF_TABLE_LAYER) && ok;
    ok = DxfWriteString(w, 0, "LAYER") && DxfWriteString(w, 2, "0") && DxfWriteInt(w, 70, 0) &&
         DxfWriteInt(w, 62, 7) && DxfWriteString(w, 6, "CONTINUOUS") && ok;
    ok = DxfEndTable(w) && ok;
    ok = DxfEndSection(w) && ok;

    ok = DxfBeginSection(w, DXF_SECTION_BLOCKS) && ok;
    const CArrowStyles arrows;
    // A style that Shape draws nothing for still gets its block, only an empty one.
    for (int style = 0; style < arrows.GetCount(); ++style)
    {
        const CString name = "_" + arrows.GetName(static_cast<short>(style));
        ok = DxfBeginBlock(w, name.GetString(), "0", 0, 0, 0) && ok;
        // The arrows take the colour of their insert.
        DxfSetEntityLayer(w, "0", "");
        DxfSetEntityColor(w, DXF_COLOR_BYBLOCK);
        DxfSetEntityWidth(w, 0);
        {
            // The inner scope ends the stroke writer before DxfEndBlock closes the block, so Ok()
            // has to be read inside it.
            CDxfStreamStrokeWriter strokes(w);
            Shape(&strokes, style);
            ok = strokes.Ok() && ok;
        }
        ok = DxfEndBlock(w) && ok;
    }
    ok = DxfEndSection(w) && ok;
    ok = DxfBeginSection(w, DXF_SECTION_ENTITIES) && DxfEndSection(w) && ok;
    if (!ok)
    {
        DxfDiscardWrite(w);
        return FALSE;
    }
    return DxfCloseFile(w);
}
