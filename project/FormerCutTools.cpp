/*
 * Cuts, splits and unites the flat pieces of a former, and makes the holes that lighten them. Cut
 * shapes start as point lists, are closed into regions and then subtracted from or intersected
 * with a list of pieces, which is replaced only once the operation has succeeded. Holes come from
 * offsetting a piece inwards and partly back, first through the geometry kernel and, if that
 * fails, through GEOS. ApplyLighteningStage drives the hole making; callers pass in callbacks that
 * close lines, split pieces at bars and add the holes. No state is kept between calls.
 */
#include "project/FormerCutTools.h"

#include "core/GeosContext.h"
#include "drawgeom/GeosConversion.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoMemory.h"
#include "project/Alleggs.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace formercuts
{
namespace
{
// The list with must be a different one from pieces, which is emptied first. Extents are
// recalculated because the contents changed.
void ReplaceContents(CGVKCurves* pieces, const CGVKCurves& with)
{
    while (pieces->GetSize() > 0)
        pieces->RemoveLast();
    pieces->Append(&with, FALSE, nullptr, FALSE);
    pieces->RecalcExtents(FALSE);
}

// Turns a closed line into a region in place. An open line, or one the region cannot be made from,
// stays as it was and gives false.
bool MakeRegion(CCadObject* line)
{
    CCadObject region;
    if (!line->IsClosed() || !region.SetRegionFrom(*line, FALSE, FALSE, FALSE))
        return false;
    line->Copy(region);
    return true;
}

// Segments per quarter circle in a GEOS buffer, so a full circle becomes 32 straight pieces.
constexpr int kQuadrantSegments = 8;
// Where w is half the room left inside the rim, the inward offset would leave only a line:
// it stops this short.
constexpr double kCollapseMargin = 0.01;

// The outer contour of a region as a closed polyline.
std::unique_ptr<CCadObject> OuterContour(CCadObject* region)
{
    if (!region || region->type != CAD_OBJ_REGION || !region->curve)
        return nullptr;
    auto out = std::make_unique<CCadObject>();
    out->SetCurve(GeoCurveCopy(region->curve.get()), FALSE, CAD_OBJ_POLYLINE);
    if (!out->curve)
        return nullptr;
    return out;
}

// Inwards by v + w, each contour back outwards by w; false when an offset fails.
bool HolesByKernel(CCadObject* m, double v, double w, std::vector<std::unique_ptr<CCadObject>>* holes)
{
    CGVKCurves contours;
    if (!m->OffsetRegionExploded(&contours, -(v + w), FALSE))
        return false;
    std::vector<std::unique_ptr<CCadObject>> grown;
    for (CCadObject* c : contours)
    {
        CCadObject region;
        if (!c->IsClosed() || !region.SetRegionFrom(*c, FALSE, FALSE, FALSE))
            return false;
        CGVKCurves out;
        if (!region.OffsetRegionInto(&out, w, FALSE) || out.GetSize() == 0)
            return false;
        for (CCadObject* g : out)
        {
            auto contour = OuterContour(g);
            if (!contour)
                return false;
            grown.push_back(std::move(contour));
        }
    }
    if (grown.size() <= 1)
    {
        *holes = std::move(grown);
        return true;
    }
    // Contours that were apart after the inward step can overlap once grown by w; uniting them
    // prevents overlapping holes.
    CGVKCurves regions, united;
    for (auto& g : grown)
    {
        CCadObject r;
        if (r.SetRegionFrom(*g, FALSE, FALSE, FALSE))
            regions.AddCopy(&r, nullptr, kCurrentLayer);
    }
    united.UnionRegions(&regions, FALSE);
    for (CCadObject* u : united)
        if (auto contour = OuterContour(u))
            holes->push_back(std::move(contour));
    return true;
}

// The same through GEOS buffers.
void HolesByGeos(CCadObject* m, double v, double w, std::vector<std::unique_ptr<CCadObject>>* holes)
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!ctx)
        return;
    CGeosGeometryPtr g(m->CreateGeosGeometry(FALSE));
    if (!g || GEOSisEmpty_r(ctx, g.Get()) != 0)
        return;
    CGeosGeometryPtr in(GEOSBuffer_r(ctx, g.Get(), -(v + w), kQuadrantSegments));
    if (!in || GEOSisEmpty_r(ctx, in.Get()) != 0)
        return;
    CGeosGeometryPtr out(GEOSBuffer_r(ctx, in.Get(), w, kQuadrantSegments));
    if (!out || GEOSisEmpty_r(ctx, out.Get()) != 0)
        return;
    CGVKCurves made;
    made.AddGeosGeometry(out.Get());
    for (CCadObject* r : made)
        if (auto contour = OuterContour(r))
            holes->push_back(std::move(contour));
}
VERTEX P(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// The rectangle x0..x1, y0..y1 turned about (cx, 0), added as a region.
void AddTurnedRect(CGVKCurves* cuts, double x0, double y0, double x1, double y1, double cx, double angle)
{
    const std::vector<VERTEX> v = Turned({P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)}, cx, angle);
    AddPolygonRegion(cuts, {v[0], v[1], v[2], v[3]});
}
} // namespace

// The first usable piece sets the rectangle instead of being united with it, otherwise the default
// rectangle would count as a piece. Erased pieces and those without geometry are passed over; with
// none left, the default rectangle is returned.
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

// Checks the extents first and then each polyline vertex, for a region also those of its holes. A
// curve that yields no polyline vertices is judged by its extents alone.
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

// Afterwards the list holds only regions with finite numbers: closed lines are converted in place,
// while points, open lines and erased entries are removed.
void KeepFiniteRegions(CGVKCurves* cuts)
{
    for (int i = 0; i < cuts->GetSize();)
    {
        CCadObject* e = cuts->GetAt(i);
        bool keep = !e->IsErased() && e->GetGeometry(0) && HasFiniteGeometry(e);
        if (keep && e->type != CAD_OBJ_REGION)
            keep = e->type != CAD_OBJ_POINT && MakeRegion(e);
        // The index moves on only past a kept entry, because RemoveAt shifts the next one into the
        // current place.
        if (keep)
            ++i;
        else
            cuts->RemoveAt(i);
    }
}

// The first point is added again at the end, since MakeRegion accepts only closed lines. Fewer
// than three points, or a coordinate that is not finite, add nothing and give false.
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

// The difference is built in a separate list, so pieces keeps its contents when the kernel fails.
// SplitByRegions and UnitePieces follow the same pattern.
bool SubtractCuts(CGVKCurves* pieces, CGVKCurves* cuts)
{
    CGVKCurves result(pieces);
    if (!result.SubtractRegions(pieces, cuts))
        return false;
    ReplaceContents(pieces, result);
    Recolour(pieces);
    return true;
}

// Keeps what lies in first and what lies in second; material in neither is lost, which is how a
// joint gets its gap. Both intersections read the unchanged pieces, and both must succeed.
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

// The points form the cut edge, and close adds the way round the piece back to the start. Because
// close receives the last and the first point, it also works for an edge that was turned
// beforehand.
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

// Joint at height y for a crossing part that reaches from y - m to y + m. Types 4 and 6 split the
// pieces in two with tabs; types 1, 2, 3 and 5 only cut openings, and any other type gives false.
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
            // The halves stay m away from y, except for tabs that meet at y. With w = 60, u is 10
            // and the tabs lie at -20 to -10 and 10 to 20, the places where type 3 cuts its slots.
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
            // Here the tabs pass the full thickness side by side. With w = 80, s is 10: the upper
            // half has tabs at -30 to -20 and 20 to 30, the lower half at -20 to -10 and 10 to 20,
            // together the width of the type 5 slots.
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
        // A mark is added only after a successful split, and marks may be null.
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
    // Type 2 stops at the middle and opens only the left half, while type 1 runs from -e to e.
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
    // If no rectangle could be made, the list of cuts is empty; the result is then false and the
    // pieces stay unchanged.
    return cuts.GetSize() > 0 && SubtractCuts(pieces, &cuts);
}
double SmallerExtent(CCadObject* o)
{
    CRectD e;
    o->GetExtents(&e);
    return std::min(e.Width(), e.Height());
}

double HeightOfType(int type, const CRectD& e, double stored)
{
    switch (type)
    {
    case 1:
        return e.top;
    case 2:
        return (e.top + e.bottom) / 2;
    case 3:
        return e.bottom;
    default:
        return stored;
    }
}

// An empty frame is replaced by the region's extents, and one the region sticks out of is widened
// to contain it. The extra ten percent keeps the frame's edge clear of the region's outline.
// Without a region only that enlargement happens.
CRectD ClipFrame(CRectD r, const CCadObject* region)
{
    if (region)
    {
        CRectD e;
        const_cast<CCadObject*>(region)->GetExtents(&e);
        if (!(r.Width() > 0) || !(r.Height() > 0))
            r = e;
        else if (e.left < r.left || e.right > r.right || e.bottom < r.bottom || e.top > r.top)
            r.UnionRect(r, e);
    }
    r.InflatePercent(10);
    return r;
}

// Adds the part of geometry inside the rectangle to out, moved by dx, dy. A rectangle that misses
// the geometry is a success that adds nothing.
bool ClipToRect(CGVKCurves* out, const GEOSGeom_t* geometry, double x1, double y1, double x2, double y2,
                double dx, double dy, const ClipStyle& style)
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!out || !geometry || !ctx)
        return false;
    CCadObject frame;
    // For x1 < x2 and y1 < y2 both branches draw the same rectangle counterclockwise; only the
    // starting corner differs.
    if (style.fromUpperLeft)
    {
        frame.BeginPolyline(x1, y2);
        frame.AppendPoint(x1, y1);
        frame.AppendPoint(x2, y1);
        frame.AppendPoint(x2, y2);
        frame.AppendPoint(x1, y2);
    }
    else
    {
        frame.BeginPolyline(x1, y1);
        frame.AppendPoint(x2, y1);
        frame.AppendPoint(x2, y2);
        frame.AppendPoint(x1, y2);
        frame.AppendPoint(x1, y1);
    }
    CCadObject rect;
    if (!rect.SetRegionFrom(frame, FALSE, FALSE, FALSE))
        return false;
    CGeosGeometryPtr r(rect.CreateGeosGeometry(FALSE));
    // Without emptyFrameFails an empty frame goes on to an empty intersection and so ends as a
    // success.
    if (!r || (style.emptyFrameFails && GEOSisEmpty_r(ctx, r.Get()) != 0))
        return false;
    CGeosGeometryPtr cut(GEOSIntersection_r(ctx, geometry, r.Get()));
    if (!cut)
        return false;
    if (GEOSisEmpty_r(ctx, cut.Get()) != 0)
        return true;
    CGVKCurves made;
    const BOOL ok = made.AddGeosGeometry(cut.Get());
    const bool move = !style.skipTinyMove || std::fabs(dx) > 1e-7 || std::fabs(dy) > 1e-7;
    for (CCadObject* m : made)
    {
        if (style.regionsOnly && m->type != CAD_OBJ_REGION)
            continue;
        if (move)
            m->Move(dx, dy);
        out->AddCopy(m, nullptr, kCurrentLayer);
    }
    return ok != FALSE;
}

// Leaves out bars of half width h along x = 0 and y = y0 and passes on the rectangles beside them,
// unmoved. With R from -100 to 100 by -50 to 50, h = 5 and y0 = 10, the lower left part is -100 to
// -5 by -50 to 5. With neither flag set, clip is not called.
void ClipBesideBars(const CRectD& R, double h, double y0, bool vert, bool horiz, const RectClip& clip)
{
    if (vert && !horiz)
    {
        clip(R.left, R.bottom, -h, R.top, 0, 0);
        clip(h, R.bottom, R.right, R.top, 0, 0);
    }
    else if (vert && horiz)
    {
        clip(R.left, R.bottom, -h, y0 - h, 0, 0);
        clip(h, R.bottom, R.right, y0 - h, 0, 0);
        clip(R.left, y0 + h, -h, R.top, 0, 0);
        clip(h, y0 + h, R.right, R.top, 0, 0);
    }
    else if (horiz)
    {
        clip(R.left, R.bottom, R.right, y0 - h, 0, 0);
        clip(R.left, y0 + h, R.right, R.top, 0, 0);
    }
}

// Unlike ClipBesideBars this loses no material: the parts meet at x = 0 and at y, and each moves
// outwards by h, which opens a gap of 2 * h between them.
void ClipIntoParts(const CRectD& R, double h, double y, bool vert, bool horiz, const RectClip& clip)
{
    if (vert && !horiz)
    {
        clip(R.left, R.bottom, 0, R.top, -h, 0);
        clip(0, R.bottom, R.right, R.top, h, 0);
    }
    else if (vert && horiz)
    {
        clip(R.left, y, 0, R.top, -h, h);
        clip(0, y, R.right, R.top, h, h);
        clip(R.left, R.bottom, 0, y, -h, -h);
        clip(0, R.bottom, R.right, y, h, -h);
    }
    else if (horiz)
    {
        clip(R.left, y, R.right, R.top, 0, h);
        clip(R.left, R.bottom, R.right, y, 0, -h);
    }
}

// Holes that leave a rim of v. A piece must measure at least 2 * v + 3 in its smaller extent; the
// negated test also turns away extents that are not numbers.
std::vector<std::unique_ptr<CCadObject>> StandardHoles(CCadObject* m, double v)
{
    std::vector<std::unique_ptr<CCadObject>> holes;
    if (m->type != CAD_OBJ_REGION)
        return holes;
    const double s = SmallerExtent(m);
    if (!(s >= 2 * v + 3))
        return holes;
    // The extra inward step w is at most v and at most half the room inside the rim. With v = 10,
    // an extent of 50 gives w = 10; an extent of 30 leaves a half of 5, so w becomes 4.99 and a
    // strip 0.02 wide survives the inward offset.
    double w = std::min(v, (s - 2 * v) / 2);
    if (w >= (s - 2 * v) / 2)
        w -= kCollapseMargin;
    if (!HolesByKernel(m, v, w, &holes))
    {
        holes.clear();
        HolesByGeos(m, v, w, &holes);
    }
    return holes;
}
// Expects an edge running from left to right, as ApplyHorizontalCrossing builds it. The way round
// stays 10 beyond the extents, so the region covers all of the piece above the edge.
void CloseRoundTop(CCadObject* line, const VERTEX& last, const VERTEX& start, const CRectD& e)
{
    line->AppendPoint(e.right + 10, last.y);
    line->AppendPoint(e.right + 10, e.top + 10);
    line->AppendPoint(e.left - 10, e.top + 10);
    line->AppendPoint(e.left - 10, start.y);
}

void CloseRoundBottom(CCadObject* line, const VERTEX& last, const VERTEX& start, const CRectD& e)
{
    line->AppendPoint(e.right + 10, last.y);
    line->AppendPoint(e.right + 10, e.bottom - 10);
    line->AppendPoint(e.left - 10, e.bottom - 10);
    line->AppendPoint(e.left - 10, start.y);
}

// Expects an edge running upwards, as TabbedLine builds it: from its upper end over the top, round
// the left side and from below back to the start.
void CloseRoundLeft(CCadObject* line, const VERTEX& last, const VERTEX& start, const CRectD& e)
{
    line->AppendPoint(last.x, e.top + 10);
    line->AppendPoint(e.left - 10, e.top + 10);
    line->AppendPoint(e.left - 10, e.bottom - 10);
    line->AppendPoint(start.x, e.bottom - 10);
    line->AppendPoint(start.x, start.y);
}

void CloseRoundRight(CCadObject* line, const VERTEX& last, const VERTEX& start, const CRectD& e)
{
    line->AppendPoint(last.x, e.top + 10);
    line->AppendPoint(e.right + 10, e.top + 10);
    line->AppendPoint(e.right + 10, e.bottom - 10);
    line->AppendPoint(start.x, e.bottom - 10);
    line->AppendPoint(start.x, start.y);
}

// A vertical edge from y0 to y0 + h at x = base that steps out to x = to between the given
// fractions of h. With base 0, to 5, y0 0 and h 60, the pair 1/6, 2/6 gives a tab from y 10 to 20.
// The pairs must rise without overlapping, or the line runs back over itself.
std::vector<VERTEX> TabbedLine(double base, double to, double y0, double h,
                               std::initializer_list<std::pair<double, double>> tabs)
{
    std::vector<VERTEX> v{P(base, y0)};
    for (const auto& [a, b] : tabs)
    {
        v.push_back(P(base, y0 + a * h));
        v.push_back(P(to, y0 + a * h));
        v.push_back(P(to, y0 + b * h));
        v.push_back(P(base, y0 + b * h));
    }
    v.push_back(P(base, y0 + h));
    return v;
}

// Turns about (cx, 0) by an angle in radians, counterclockwise when positive: with cx = 10 and a
// quarter turn, (10, 5) moves to (5, 0).
std::vector<VERTEX> Turned(std::vector<VERTEX> v, double cx, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    for (VERTEX& p : v)
    {
        const double dx = p.x - cx, dy = p.y;
        p.x = cx + dx * c - dy * s;
        p.y = dx * s + dy * c;
    }
    return v;
}

// Upright counterpart of the types 4 and 6 in ApplyHorizontalCrossing. For type 4 the tabs of both
// sides meet at x; for any other type they pass the full thickness next to each other. With y0 = 0
// and h = 80 the left tabs then lie at 10 to 20 and 60 to 70, the right ones at 20 to 30 and 50 to
// 60.
bool VerticalSplitRegions(CCadObject* l, CCadObject* r, int type, double x, double m, double y0, double h,
                          const CloseLine& left, const CloseLine& right, std::optional<double> turn)
{
    auto shape = [&](std::vector<VERTEX> v) { return turn ? Turned(std::move(v), x, *turn) : v; };
    if (type == 4)
        return ClosedCutRegion(l, shape(TabbedLine(x - m, x, y0, h, {{1. / 6, 2. / 6}, {4. / 6, 5. / 6}})),
                               left) &&
               ClosedCutRegion(r, shape(TabbedLine(x + m, x, y0, h, {{1. / 6, 2. / 6}, {4. / 6, 5. / 6}})),
                               right);
    return ClosedCutRegion(l, shape(TabbedLine(x - m, x + m, y0, h, {{1. / 8, 2. / 8}, {6. / 8, 7. / 8}})),
                           left) &&
           ClosedCutRegion(r, shape(TabbedLine(x + m, x - m, y0, h, {{2. / 8, 3. / 8}, {5. / 8, 6. / 8}})),
                           right);
}

// Adds the openings of the types 1, 2, 3 and 5; other types add nothing. Only types 1 and 2 use lo
// and hi, the others measure from mid: with mid = 0 and h = 60, type 3 gives 10 to 20 and -20 to
// -10. A turn goes about (x, 0), not about each slot's own centre.
void AddVerticalSlots(CGVKCurves* cuts, int type, double x, double m, double mid, double h, double lo,
                      double hi, std::optional<double> turn)
{
    auto add = [&](double y0, double y1)
    {
        if (turn)
            AddTurnedRect(cuts, x - m, y0, x + m, y1, x, *turn);
        else
            AddRectRegion(cuts, x - m, y0, x + m, y1);
    };
    switch (type)
    {
    case 1:
        add(lo, hi);
        break;
    case 2:
        add(lo, mid);
        break;
    case 3:
        add(mid + h / 6, mid + h / 3);
        add(mid - h / 3, mid - h / 6);
        break;
    case 5:
        add(mid + h / 8, mid + 3 * h / 8);
        add(mid - 3 * h / 8, mid - h / 8);
        break;
    default:
        break;
    }
}

// Each live region is copied to the target, even when it is too small for holes. The bar split
// affects only the temporary parts from which holes are derived; the holes are added to the whole
// copy P, so the bars between them remain standing.
void AddStandardHoles(CGVKCurves* to, CGVKCurves& from, double v, const BarSplit& split, const HoleAdder& add)
{
    for (CCadObject* p : from.Pointers())
    {
        if (p->type != CAD_OBJ_REGION || p->IsErased())
            continue;
        CCadObject* P = to->GetAt(to->AddCopy(p, nullptr, kCurrentLayer));
        if (!(SmallerExtent(p) >= 2 * v + 3))
            continue;
        CGVKCurves pieces;
        if (split)
            split(&pieces, p);
        else
            pieces.AddCopy(p, nullptr, kCurrentLayer);
        for (CCadObject* m : pieces.Pointers())
            for (auto& hole : StandardHoles(m, v))
                add(P, *hole);
    }
}
// Rebuilds the list of lightened pieces from the deck slot stage. Kind 1 makes standard holes,
// kind 2 applies the custom cuts to a copy, and any other kind passes the pieces on unchanged. The
// two lists must be different, because the target is emptied before the source is read. The result
// is TRUE on every path, even after a caught exception.
BOOL ApplyLighteningStage(const LighteningStage& stage)
{
    CGVKCurves* out = stage.lightening;
    if (!out || !stage.deckSlots)
        return TRUE;
    out->DeleteContents();
    try
    {
        if (stage.kind == 2)
        {
            out->Copy(*stage.deckSlots);
            if (stage.custom)
                stage.custom->ApplyTo(out, stage.customColour, FALSE);
            return TRUE;
        }
        if (stage.kind != 1)
        {
            out->Append(stage.deckSlots, FALSE, nullptr, FALSE);
            return TRUE;
        }
        const double y0 = stage.keepHoriz && stage.barHeight ? stage.barHeight() : 0.0;
        BarSplit split;
        // Without a bar to keep, split stays empty and AddStandardHoles treats each piece as a
        // whole.
        if ((stage.keepHoriz || stage.keepVert) && stage.splitByBars)
            split = [&](CGVKCurves* to, CCadObject* piece) { stage.splitByBars(to, piece, y0); };
        AddStandardHoles(out, *stage.deckSlots, stage.rim, split, stage.add);
    }
    catch (const std::exception&)
    {
        // The stage ends for this former with what it made.
    }
    return TRUE;
}
} // namespace formercuts
