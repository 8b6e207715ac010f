/*
 * Translates between arrowhead names and style numbers, and draws a head of a given style. Drawing
 * works out the corners in world units around the tip, turns them into pixels through the view
 * mapping of the device context and sends polygons, polylines or ellipses to its sink. The style
 * number is the position in the name table, so table and drawing switch have to keep the same
 * order. A stroke writer gets one shape alone, a solid triangle.
 */
#include "drawgeom/Arrowheads.h"

#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"

#include <cmath>
#include <strings.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

struct ArrowName
{
    const char* dxf;
    const char* display;
};
// The last entry, index 19, is not drawn: DrawArrowhead accepts 0 to 18. A row inserted in the
// middle would shift the number of the styles behind it.
constexpr ArrowName kArrows[20] = {
    {"CLOSEDFILLED", "Closed filled"},
    {"CLOSEDBLANK", "Closed blank"},
    {"CLOSED", "Closed"},
    {"DOT", "Dot"},
    {"ARCHTICK", "Architectural tick"},
    {"OBLIQUE", "Oblique"},
    {"OPEN", "Open"},
    {"ORIGIN", "Origin indicator"},
    {"ORIGIN2", "Origin indicator 2"},
    {"OPEN90", "Right angle"},
    {"OPEN30", "Open 30"},
    {"DOTSMALL", "Dot small"},
    {"DOTBLANK", "Dot blank"},
    {"SMALL", "Dot small blank"},
    {"BOXBLANK", "Box"},
    {"BOXFILLED", "Box filled"},
    {"DATUMBLANK", "Datum triangle"},
    {"DATUMFILLED", "Datum triangle filled"},
    {"INTEGRAL", "Integral"},
    {"NONE", "None"},
};
} // namespace

CArrowStyles::CArrowStyles()
{
    for (const ArrowName& a : kArrows)
    {
        m_names.emplace_back(a.dxf);
        m_displayNames.emplace_back(a.display);
    }
}

CString CArrowStyles::GetName(short index) const
{
    // An index out of range falls back to the first name, whereas GetDisplayName returns an empty
    // string.
    if (index <= 0 || index >= GetCount())
        return m_names[0];
    return m_names[static_cast<size_t>(index)];
}

CString CArrowStyles::GetDisplayName(short index) const
{
    if (index < 0 || index >= GetCount())
        return CString();
    return m_displayNames[static_cast<size_t>(index)];
}

// Case is ignored, so "dot" gives 3. An unknown name gives 0, the same as the first entry.
int CArrowStyles::FindIndex(const CString& name) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (strcasecmp(m_names[static_cast<size_t>(i)].GetString(), name.GetString()) == 0)
            return i;
    return 0;
}

// The size s is in world units, with the tip at (tx, ty). The result is 0 when there is nothing to
// draw on or the style is out of range.
int DrawArrowhead(CCadDC* dc, int style, double s, double tx, double ty, double direction, COLORREF fill)
{
    if (!dc || !dc->target || !dc->mapping || style < 0 || style > 18)
        return 0;
    CDrawSink* sink = dc->target;
    const CViewMapping& m = *dc->mapping;
    // B points from the tip back along the head. With direction 0, s = 10 and the tip at (0, 0),
    // the base corners of style 0 lie at x = -9.88, y = -1.56 and 1.56.
    const double B = direction + kPi;
    const COLORREF background = dc->IsPrinting() ? RGB(255, 255, 255) : dc->backgroundColor;
    auto px = [&](double x, double y) { return CDrawPoint{m.ToPixelX(x), m.ToPixelY(y)}; };
    auto polar = [&](double k, double a) { return px(tx + k * s * std::cos(a), ty + k * s * std::sin(a)); };
    auto figure = [&](const std::vector<CDrawPoint>& p, COLORREF brush, bool filled)
    {
        if (filled)
        {
            dc->SelectBrush(brush);
            sink->Polygon(p.data(), static_cast<int>(p.size()));
            dc->SelectNullBrush();
        }
        else
        {
            // Polyline does not close the path, so the first point is repeated; p must not be
            // empty.
            std::vector<CDrawPoint> q = p;
            q.push_back(p.front());
            sink->Polyline(q.data(), static_cast<int>(q.size()));
        }
    };
    // Circles in the pixel rectangle of the world square around the centre.
    auto disc = [&](double cx, double cy, double r, const COLORREF* brush)
    {
        // Which corner has the smaller pixel coordinates depends on the signs of the mapping,
        // hence min and max below.
        CDrawPoint a = px(cx - r, cy + r);
        CDrawPoint b = px(cx + r, cy - r);
        if (brush)
            dc->SelectBrush(*brush);
        else
            dc->SelectNullBrush();
        sink->Ellipse(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        dc->SelectNullBrush();
    };
    auto line = [&](CDrawPoint a, CDrawPoint b)
    {
        CDrawPoint p[2] = {a, b};
        sink->Polyline(p, 2);
    };
    const CDrawPoint tip = px(tx, ty);
    switch (style)
    {
    case 0:
    case 1:
    case 2:
    {
        std::vector<CDrawPoint> p = {tip, polar(1, B + kPi / 20), polar(1, B - kPi / 20)};
        // A few pixels long, the base is kept 3 pixels wide: a thinner one rounds to a bar.
        const double dx = s * std::cos(B) * m.scaleX, dy = s * std::sin(B) * m.scaleY;
        const double length = std::hypot(dx, dy);
        constexpr double kMinHalfBase = 1.5;
        // The half base is length * tan(9 degrees), 0.79 at 5 pixels, so heads from 2 to about 9.5
        // pixels long get the wider base.
        if (length >= 2 && length * std::tan(kPi / 20) < kMinHalfBase)
        {
            // The base centre stays unrounded until the offset square to the axis is added;
            // rounding it earlier could shift the corners.
            const double bx = (tx - m.originX) * m.scaleX + dx, by = (ty - m.originY) * m.scaleY + dy;
            const double nx = -dy / length * kMinHalfBase, ny = dx / length * kMinHalfBase;
            auto at = [](double v) { return static_cast<int>(std::lround(v)); };
            p[1] = CDrawPoint{at(bx + nx), at(by + ny)};
            p[2] = CDrawPoint{at(bx - nx), at(by - ny)};
        }
        if (style == 2)
            figure(p, 0, false);
        else
            figure(p, style == 0 ? fill : background, true);
        break;
    }
    case 3:
        disc(tx, ty, 0.5 * s, &fill);
        break;
    case 4:
    {
        // Negative factors reach across the tip, so the corners stand at 50, 40, 230 and 220
        // degrees from B and go round a thin bar without crossing.
        std::vector<CDrawPoint> p = {polar(0.7, B + 50 * kDeg), polar(0.7, B + 40 * kDeg),
                                     polar(-0.7, B + 50 * kDeg), polar(-0.7, B + 40 * kDeg)};
        figure(p, fill, true);
        break;
    }
    case 5:
        line(polar(0.7, B + 50 * kDeg), polar(-0.7, B + 50 * kDeg));
        break;
    case 6:
    case 10:
    {
        double h = style == 6 ? kPi / 20 : kPi / 12;
        CDrawPoint p[3] = {polar(1, B + h), tip, polar(1, B - h)};
        sink->Polyline(p, 3);
        break;
    }
    case 7:
        disc(tx, ty, 0.5 * s, nullptr);
        break;
    case 8:
        disc(tx, ty, 0.25 * s, nullptr);
        disc(tx, ty, 0.5 * s, nullptr);
        break;
    case 9:
        break;
    case 11:
        disc(tx, ty, 0.1 * s, &fill);
        break;
    case 12:
        disc(tx, ty, 0.5 * s, &background);
        break;
    case 13:
        disc(tx, ty, 0.1 * s, &background);
        break;
    case 14:
    case 15:
    {
        // Half a side is 0.714 * cos(45 degrees), about 0.505, so the square is slightly wider
        // than s, with the tip in its middle.
        std::vector<CDrawPoint> p = {polar(0.714, B + 45 * kDeg), polar(0.714, B - 45 * kDeg),
                                     polar(-0.714, B + 45 * kDeg), polar(-0.714, B - 45 * kDeg)};
        figure(p, style == 15 ? fill : background, true);
        break;
    }
    case 16:
    case 17:
    {
        // The base lies across the tip and the apex at distance s behind it; 0.577 is tan(30
        // degrees), which makes the triangle equilateral.
        std::vector<CDrawPoint> p = {polar(1, B), polar(0.577, B - 90 * kDeg), polar(0.577, B + 90 * kDeg)};
        figure(p, style == 17 ? fill : background, true);
        break;
    }
    case 18:
    {
        // Two half circles of radius s / 2 meeting at the tip.
        for (int side = -1; side <= 1; side += 2)
        {
            double cx = tx + side * 0.5 * s * std::cos(B);
            double cy = ty + side * 0.5 * s * std::sin(B);
            double fx = tx + side * 0.714 * s * std::cos(B + 45 * kDeg);
            double fy = ty + side * 0.714 * s * std::sin(B + 45 * kDeg);
            // Only the direction to (fx, fy) counts, as the points are set 0.5 * s from the
            // centre.
            double a0 = std::atan2(fy - cy, fx - cx);
            double a1 = std::atan2(ty - cy, tx - cx);
            double sweep = a1 - a0;
            // GDI arcs run counter-clockwise on the screen, which is clockwise in the world.
            while (sweep > 0)
                sweep -= 2 * kPi;
            std::vector<CDrawPoint> p;
            const int n = 24;
            for (int i = 0; i <= n; ++i)
            {
                double a = a0 + sweep * i / n;
                p.push_back(px(cx + 0.5 * s * std::cos(a), cy + 0.5 * s * std::sin(a)));
            }
            sink->Polyline(p.data(), static_cast<int>(p.size()));
        }
        break;
    }
    default:
        break;
    }
    return 1;
}

void WriteArrowheadSolid(CDxfStrokeWriter* writer, double s, double tx, double ty, double direction)
{
    if (!writer)
        return;
    const double B = direction + kPi;
    // The tip stands at both ends because the solid takes four corners. This is the shape of style
    // 0 without the widening for small heads.
    double xy[8] = {tx,
                    ty,
                    tx + s * std::cos(B + kPi / 20),
                    ty + s * std::sin(B + kPi / 20),
                    tx + s * std::cos(B - kPi / 20),
                    ty + s * std::sin(B - kPi / 20),
                    tx,
                    ty};
    writer->Solid(xy);
}
