#include "project/FormerCutTools.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <cmath>

namespace formercuts
{
namespace
{
void ReplaceContents(CGVKCurves* pieces, const CGVKCurves& with)
{
    while (pieces->GetSize() > 0)
        pieces->RemoveLast();
    pieces->Append(&with, FALSE, nullptr, FALSE);
    pieces->RecalcExtents(FALSE);
}

bool MakeRegion(CCadObject* line)
{
    CCadObject region;
    if (!line->IsClosed() || !region.SetRegionFrom(*line, FALSE, FALSE, FALSE))
        return false;
    line->Copy(region);
    return true;
}
} // namespace

CRectD PiecesExtents(const CGVKCurves& c)
{
    CRectD out;
    bool first = true;
    for (CCadObject* o : c)
    {
        if (o->IsErased() || !o->GetGeometry(0))
            continue;
        CRectD r;
        o->GetExtents(&r);
        if (first)
            out = r;
        else
            out.UnionRect(out, r);
        first = false;
    }
    return out;
}

bool HasFiniteGeometry(CCadObject* e)
{
    CRectD r;
    e->GetExtents(&r);
    if (!std::isfinite(r.left) || !std::isfinite(r.right) || !std::isfinite(r.top) ||
        !std::isfinite(r.bottom))
        return false;
    // The extents pass over a vertex that is not a number.
    auto finiteVertices = [e](GeoCurve* curve)
    {
        CVertexList v;
        if (!curve || !e->GetPolylineVertices(&v, curve))
            return true;
        for (INT_PTR i = 0; i < v.GetSize(); ++i)
            if (!std::isfinite(v.GetAt(i)->x) || !std::isfinite(v.GetAt(i)->y))
                return false;
        return true;
    };
    if (!finiteVertices(e->GetGeometry(0)))
        return false;
    if (e->type == CAD_OBJ_REGION)
        for (int i = 0; i < e->GetRegionHoleCount(); ++i)
            if (CCadObject* h = e->GetRegionHole(i); h && !finiteVertices(h->GetGeometry(0)))
                return false;
    return true;
}

void KeepFiniteRegions(CGVKCurves* cuts)
{
    for (int i = 0; i < cuts->GetSize();)
    {
        CCadObject* e = cuts->GetAt(i);
        bool keep = !e->IsErased() && e->GetGeometry(0) && HasFiniteGeometry(e);
        if (keep && e->type != CAD_OBJ_REGION)
            keep = e->type != CAD_OBJ_POINT && MakeRegion(e);
        if (keep)
            ++i;
        else
            cuts->RemoveAt(i);
    }
}

bool AddPolygonRegion(CGVKCurves* c, std::initializer_list<VERTEX> points)
{
    if (points.size() < 3)
        return false;
    CCadObject line;
    auto it = points.begin();
    line.BeginPolyline(it->x, it->y);
    for (++it; it != points.end(); ++it)
        line.AppendPoint(it->x, it->y);
    line.AppendPoint(points.begin()->x, points.begin()->y);
    if (!HasFiniteGeometry(&line) || !MakeRegion(&line))
        return false;
    return c->AddCopy(&line, nullptr, kCurrentLayer) >= 0;
}

bool AddRectRegion(CGVKCurves* c, double x0, double y0, double x1, double y1)
{
    VERTEX a, b, d, e;
    a.x = x0, a.y = y0;
    b.x = x1, b.y = y0;
    d.x = x1, d.y = y1;
    e.x = x0, e.y = y1;
    return AddPolygonRegion(c, {a, b, d, e});
}

void Recolour(CGVKCurves* pieces)
{
    pieces->SetRegionColorAndTransparencyAll(kPieceColour, 0);
}

bool SubtractCuts(CGVKCurves* pieces, CGVKCurves* cuts)
{
    CGVKCurves result(pieces);
    if (!result.SubtractRegions(pieces, cuts))
        return false;
    ReplaceContents(pieces, result);
    Recolour(pieces);
    return true;
}

bool SplitByRegions(CGVKCurves* pieces, CCadObject* first, CCadObject* second)
{
    CGVKCurves result(pieces);
    if (!result.IntersectWithEntity(pieces, first) || !result.IntersectWithEntity(pieces, second))
        return false;
    ReplaceContents(pieces, result);
    Recolour(pieces);
    return true;
}

bool UnitePieces(CGVKCurves* pieces)
{
    CGVKCurves result(pieces);
    if (!result.UniteRegions(pieces))
        return false;
    ReplaceContents(pieces, result);
    Recolour(pieces);
    return true;
}

void CrossingsWithSegment(const CGVKCurves& pieces, double x0, double y0, double x1, double y1,
                          CVertexList* out)
{
    CCadObject segment;
    segment.SetLineSegment(x0, y0, x1, y1);
    for (CCadObject* p : pieces)
        if (!p->IsErased())
            p->Intersect(&segment, out, FALSE);
}

namespace
{
VERTEX P(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

} // namespace

bool ClosedCutRegion(CCadObject* out, const std::vector<VERTEX>& points, const CloseLine& close)
{
    if (points.size() < 2)
        return false;
    out->BeginPolyline(points.front().x, points.front().y);
    for (size_t i = 1; i < points.size(); ++i)
        out->AppendPoint(points[i].x, points[i].y);
    close(out, points.back(), points.front());
    return HasFiniteGeometry(out) && MakeRegion(out);
}

bool ApplyHorizontalCrossing(CGVKCurves* pieces, const HorizontalCrossing& c, const CloseLine& above,
                             const CloseLine& below, CVertexList* marks)
{
    const double y = c.y, m = c.m, w = c.w;
    if (c.type == 4 || c.type == 6)
    {
        CCadObject upper, lower;
        bool made;
        if (c.type == 4)
        {
            const double u = w / 6;
            made = ClosedCutRegion(&upper,
                                   {P(-3 * u, y + m), P(-2 * u, y + m), P(-2 * u, y), P(-u, y), P(-u, y + m),
                                    P(u, y + m), P(u, y), P(2 * u, y), P(2 * u, y + m)},
                                   above) &&
                   ClosedCutRegion(&lower,
                                   {P(-3 * u, y - m), P(-2 * u, y - m), P(-2 * u, y), P(-u, y), P(-u, y - m),
                                    P(u, y - m), P(u, y), P(2 * u, y), P(2 * u, y - m)},
                                   below);
        }
        else
        {
            const double s = w / 8;
            made = ClosedCutRegion(&upper,
                                   {P(-4 * s, y + m), P(-3 * s, y + m), P(-3 * s, y - m), P(-2 * s, y - m),
                                    P(-2 * s, y + m), P(2 * s, y + m), P(2 * s, y - m), P(3 * s, y - m),
                                    P(3 * s, y + m)},
                                   above) &&
                   ClosedCutRegion(&lower,
                                   {P(-4 * s, y - m), P(-2 * s, y - m), P(-2 * s, y + m), P(-s, y + m),
                                    P(-s, y - m), P(s, y - m), P(s, y + m), P(2 * s, y + m), P(2 * s, y - m)},
                                   below);
        }
        if (!made || !SplitByRegions(pieces, &upper, &lower))
            return false;
        if (marks)
            marks->AddVertex(c.type == 4 ? 2 * m : 0.0, y, 1);
        return true;
    }
    CGVKCurves cuts(pieces);
    switch (c.type)
    {
    case 1:
        AddRectRegion(&cuts, -c.e, y - m, c.e, y + m);
        break;
    case 2:
        AddRectRegion(&cuts, -c.e, y - m, 0, y + m);
        break;
    case 3:
        AddRectRegion(&cuts, w / 6, y - m, w / 3, y + m);
        AddRectRegion(&cuts, -w / 3, y - m, -w / 6, y + m);
        break;
    case 5:
        AddRectRegion(&cuts, w / 8, y - m, 3 * w / 8, y + m);
        AddRectRegion(&cuts, -3 * w / 8, y - m, -w / 8, y + m);
        break;
    default:
        return false;
    }
    return cuts.GetSize() > 0 && SubtractCuts(pieces, &cuts);
}
} // namespace formercuts
