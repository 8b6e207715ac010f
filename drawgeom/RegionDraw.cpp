// Region fills: solid, transparent and hatched, and the region's drawing row.
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDrawKinds5.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Families of a pattern stop after this many lines: a spacing thousands of times finer
// than the region would otherwise fill the memory with strokes no one can see.
constexpr int kMaxHatchLinesPerFamily = 20000;

QTransform WorldToDevice(const CViewMapping& m)
{
    return QTransform(m.scaleX, 0, 0, m.scaleY, -m.originX * m.scaleX, -m.originY * m.scaleY);
}

// The crossings of the line a-b with the region's contours, merged within 1e-7 and
// sorted by distance from `from`.
std::vector<GeoPoint> Crossings(CCadObject* region, GeoPoint a, GeoPoint b, GeoPoint from)
{
    CCadObject line;
    line.SetLineSegment(a.x, a.y, b.x, b.y);
    CVertexList hits;
    region->Intersect(&line, &hits, FALSE);
    std::vector<GeoPoint> pts;
    for (INT_PTR i = 0; i < hits.GetSize(); ++i)
        pts.push_back({hits.GetAt(i)->x, hits.GetAt(i)->y});
    auto d2 = [&](const GeoPoint& p)
    { return (p.x - from.x) * (p.x - from.x) + (p.y - from.y) * (p.y - from.y); };
    std::sort(pts.begin(), pts.end(), [&](const GeoPoint& p, const GeoPoint& q) { return d2(p) < d2(q); });
    std::vector<GeoPoint> merged;
    for (const GeoPoint& p : pts)
        if (merged.empty() || std::hypot(p.x - merged.back().x, p.y - merged.back().y) >= 1e-7)
            merged.push_back(p);
    return merged;
}

void BuildPatternLine(CCadObject* o, CCadDC* dc, const CHatchPattern& pattern, const CHatchLine& line,
                      CLineTypePath* path)
{
    CCadRegionData* d = o->GetRegionData();
    CRectD e;
    o->GetExtents(&e);
    const CLineType* lt = line.lineType.get();
    const double ltScale = lt ? lt->scale : 1.0;
    const double S = o->linetypeScale * ltScale * d->hatchScale * dc->reservedFactor * pattern.scale /
                     (dc->unitFactor != 0 ? dc->unitFactor : 1.0) * dc->drawingScale;
    path->AddPenChange(line.color, line.lineweight);
    const double dx = S * line.shift;
    double dy = S * line.spacing;
    if (std::fabs(dy) < 0.1)
        dy = dy < 0 ? -0.1 : 0.1;
    const double turn = d->hatchAngle + pattern.angle;
    double lox = S * line.originX, loy = S * line.originY;
    if (std::fabs(turn) > 1e-7)
    {
        const double x = lox * std::cos(turn) - loy * std::sin(turn);
        loy = lox * std::sin(turn) + loy * std::cos(turn);
        lox = x;
    }
    const VERTEX ho = o->GetRegionHatchOrigin();
    const double ox = ho.x + lox, oy = ho.y + loy;
    const double f = turn + line.angle;
    const double cf = std::cos(f), sf = std::sin(f);
    const bool continuous = !lt || lt->solid || lt->patternLength <= 1e-9;
    const double period = continuous ? 0.0 : S * lt->patternLength;
    const double L = 10 * std::max(e.Width(), e.Height());
    // Lattice base point nearest the extents' centre.
    const VERTEX c = e.CenterPoint();
    double t = (c.x - ox) * cf + (c.y - oy) * sf;
    double v = -(c.x - ox) * sf + (c.y - oy) * cf;
    if (std::fabs(period) > 1e-6)
        t = period * std::trunc(t / period);
    if (std::fabs(dy) > 1e-6)
        v = dy * std::trunc(v / dy);
    if (std::fabs(dx) > 1e-7)
    {
        const double w = v * dx / dy;
        t += std::fabs(period) > 1e-6 ? w - period * std::trunc(w / period) : w;
    }
    const double bx = ox + t * cf - v * sf, by = oy + t * sf + v * cf;
    const double tol = CadTolerance();
    int k = 0;
    int step = 1;
    for (int lines = 0; lines < 2 * kMaxHatchLinesPerFamily; ++lines)
    {
        double along = k * dx;
        if (std::fabs(period) > 1e-9)
            along = std::fmod(along, period);
        GeoPoint R{bx + along * cf - k * dy * sf, by + along * sf + k * dy * cf};
        std::vector<GeoPoint> pts;
        for (int tries = 0; tries < 20; ++tries)
        {
            const GeoPoint a{R.x - L * cf, R.y - L * sf}, b{R.x + L * cf, R.y + L * sf};
            pts = Crossings(o, a, b, b);
            if (pts.size() % 2 == 0)
                break;
            // A tangent crossing: nudge the line off the vertex.
            R.x += tol;
            R.y += 0.5678 * tol;
            pts.clear();
        }
        if (pts.empty())
        {
            if (step > 0)
            {
                step = -1;
                k = -1;
                continue;
            }
            break;
        }
        const GeoPoint start{R.x - L * cf, R.y - L * sf};
        for (size_t i = 0; i + 1 < pts.size(); i += 2)
        {
            const GeoPoint p = pts[i], q = pts[i + 1];
            if (continuous)
                path->AddLine(p.x, p.y, q.x, q.y, -99, FALSE);
            else
            {
                double phase = std::hypot(R.x - q.x, R.y - q.y);
                if (std::hypot(q.x - start.x, q.y - start.y) > L)
                    phase = -phase;
                path->AddPatternLineWithPhase(q.x, q.y, p.x, p.y, lt, S, -99, phase);
            }
        }
        k += step;
    }
}

// The grid of rubber-band drawing: lines every 30 pixels, cut to the region.
void DrawFillGrid(CCadObject* o, CCadDC* dc, const CRect& pr)
{
    const CViewMapping& m = *dc->mapping;
    auto segment = [&](GeoPoint a, GeoPoint b)
    {
        std::vector<GeoPoint> pts = Crossings(o, a, b, a);
        for (size_t i = 0; i + 1 < pts.size(); i += 2)
        {
            CDrawPoint p[2] = {{m.ToPixelX(pts[i].x), m.ToPixelY(pts[i].y)},
                               {m.ToPixelX(pts[i + 1].x), m.ToPixelY(pts[i + 1].y)}};
            dc->target->Polyline(p, 2);
        }
    };
    for (int x = pr.left; x <= pr.right; x += 30)
        segment({m.ToWorldX(x), m.ToWorldY(pr.top - 1)}, {m.ToWorldX(x), m.ToWorldY(pr.bottom + 1)});
    for (int y = pr.top; y <= pr.bottom; y += 30)
        segment({m.ToWorldX(pr.left - 1), m.ToWorldY(y)}, {m.ToWorldX(pr.right + 1), m.ToWorldY(y)});
}
} // namespace

int CCadObject::DrawRegionFill(CCadDC* dc)
{
    CCadRegionData* d = GetRegionData();
    if (!dc || !dc->drawFills || !d || !dc->mapping || !dc->target)
        return 0;
    CRectD e;
    GetExtents(&e);
    const long long w = dc->mapping->LengthToPixels(e.Width());
    const long long h = dc->mapping->LengthToPixelsY(e.Height());
    if (std::llabs(w * h) < g_MinFillSize)
        return 0;
    if (d->hatchIndex < 0)
        DrawRegionSolid(dc, FALSE);
    else
        DrawRegionHatch(dc);
    return 1;
}

void CCadObject::DrawRegionSolid(CCadDC* dc, BOOL /*fromHatch*/, COLORREF* colorIn, int transparency)
{
    CCadRegionData* d = GetRegionData();
    if (!d || !dc->mapping || !dc->target)
        return;
    const int t = transparency >= 0 ? transparency : d->transparency;
    if (t >= 100)
        return;
    CRectD e;
    GetExtents(&e);
    if (dc->visibleArea && !e.IntersectRect(e, *dc->visibleArea))
        return;
    const CRect pr = dc->mapping->ToPixelRect(e);
    COLORREF colour;
    if (dc->forcedColor != static_cast<COLORREF>(-1))
        colour = dc->forcedColor;
    else if (colorIn)
        colour = *colorIn;
    else if (dc->colorTable)
        colour = d->fillColor >= 0
                     ? dc->colorTable->GetRGB(d->fillColor)
                     : (dc->GetPenColor() != static_cast<COLORREF>(-1) ? dc->GetPenColor()
                                                                       : dc->ResolveColor(this));
    else
        colour = 0x808080;
    if (!dc->colorTable || dc->target->GetRasterOp() != R2_COPYPEN || (flags & CADOBJ_HOVER))
    {
        DrawFillGrid(this, dc, pr);
        dc->penColor = static_cast<COLORREF>(-1);
        return;
    }
    const QPainterPath device = WorldToDevice(*dc->mapping).map(GetRegionPath());
    int alpha = 255;
    if (t > 0)
        alpha = (100 - t) * 255 / 100;
    // A selected region shows a half-covering pattern of its colour.
    if (IsSelected() && !dc->IsPrinting())
        alpha = alpha / 2;
    dc->target->FillPath(device, colour, alpha);
    dc->penColor = static_cast<COLORREF>(-1);
}

void CCadObject::DrawRegionHatch(CCadDC* dc)
{
    CCadRegionData* d = GetRegionData();
    CHatchPattern* pattern = d ? dc->GetHatch(d->hatchIndex) : nullptr;
    if (!pattern)
        return;
    if (pattern->solidFill)
    {
        COLORREF bg = dc->colorTable ? dc->colorTable->GetRGB(pattern->fillColor) : 0x808080;
        DrawRegionSolid(dc, TRUE, &bg, pattern->transparency);
    }
    if (!d->hatchStrokes)
    {
        auto strokes = std::make_unique<CLineTypePath>();
        for (const auto& line : pattern->lines)
            BuildPatternLine(this, dc, *pattern, *line, strokes.get());
        d->hatchStrokes = std::move(strokes);
    }
    const int savedByLayer = dc->overrideByLayer;
    const COLORREF savedRgb = dc->overrideRgb;
    if (dc->forcedColor == static_cast<COLORREF>(-1))
    {
        dc->overrideRgb = dc->ResolveColor(this);
        dc->overrideByLayer = 1;
    }
    d->hatchStrokes->Draw(dc, this);
    dc->overrideByLayer = savedByLayer;
    dc->overrideRgb = savedRgb;
    dc->penColor = static_cast<COLORREF>(-1);
}

void DrawRegionKind(CCadObject* o, CCadDC* dc)
{
    CCadRegionData* d = o->GetRegionData();
    if (!d)
        return;
    o->DrawRegionFill(dc);
    if (!d->outline)
        return;
    if (o->IsSelected() && !dc->IsPrinting())
        dc->SelectPen(PS_DOT, 0, dc->ResolveColor(o));
    else
        dc->SelectObjectPen(o);
    CLineType* lt = dc->GetObjectLinetype(o);
    const bool patterned = lt && (!lt->solid || !lt->symbols.empty());
    if (patterned)
        dc->overrideRgb = dc->ResolveColor(o);
    auto contour = [&](GeoCurve* c)
    {
        if (!c)
            return;
        if (patterned)
        {
            // Strokes are built per contour on a stand-in polyline with the region's look.
            CCadObject stand;
            stand.SetCurve(c, TRUE, CAD_OBJ_POLYLINE);
            stand.layer = o->layer;
            stand.color = o->color;
            stand.linetype = o->linetype;
            stand.lineweight = o->lineweight;
            stand.linetypeScale = o->linetypeScale;
            if (stand.DrawWithLinetype(dc, lt) > 0)
                return;
        }
        o->DrawCurvePath(dc, c);
    };
    contour(o->curve.get());
    for (int i = 0; i < o->GetRegionHoleCount(); ++i)
        if (CCadObject* h = o->GetRegionHole(i))
            contour(h->curve.get());
}
