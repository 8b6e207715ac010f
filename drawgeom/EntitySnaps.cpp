// The object-snap points of one entity near the cursor, one function per kind and snap
// kind, and the extension curves at an entity's ends.
#include "drawgeom/EntitySnaps.h"

#include "core/Finite.h"
#include "core/Segment.h"
#include "core/SnapCandidateList.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/GripSupport.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadRichTextData.h"
#include "drawing/CadTextData.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"

#include <cmath>
#include <vector>

using namespace grips;

namespace
{
// The running best of one builder: the offered point nearest the cursor (the earlier one
// on equal distances), limited to the aperture square when limit > 0.
struct Best
{
    // The fields down to limit are inputs that must be set before a builder runs; d2, p and found
    // are its result. The base point stays at (0, 0) except for perpendicular and tangent snaps,
    // whose builders are the ones that read it.
    double x = 0, y = 0;         // cursor
    double baseX = 0, baseY = 0; // the last point the command fixed
    double limit = 0;
    // Squared distance of the current best. The start value also acts as a ceiling: a point about
    // 31,623 units or more from the cursor is not accepted, even when limit is 0.
    double d2 = 1e9;
    GeoPoint p{0, 0};
    bool found = false;

    // Distance is measured from the cursor, not from the base point, so where an entity has two
    // tangent points or several feet, the cursor position picks between them.
    void Offer(double px, double py)
    {
        if (!std::isfinite(px) || !std::isfinite(py))
            return;
        // The limit is tested per axis. With limit 5, an offset of (4, 4) passes although it is
        // about 5.66 away, while (6, 0) is rejected.
        if (limit > 0 && (std::fabs(px - x) > limit || std::fabs(py - y) > limit))
            return;
        const double d = (px - x) * (px - x) + (py - y) * (py - y);
        if (d < d2)
        {
            d2 = d;
            p = {px, py};
            found = true;
        }
    }
    void Offer(GeoPoint q) { Offer(q.x, q.y); }
    void Offer(const VERTEX& v) { Offer(v.x, v.y); }
};

using OfferFn = void (*)(CCadObject& o, Best& b);

// Fills the table cells of snaps a kind does not have. It offers nothing, so found stays false,
// and callers can invoke any filled cell without a null test.
void None(CCadObject&, Best&) {}

// Returns an empty vector when the curve cannot be split, dropping whatever was collected so far.
// The loops over the result then simply offer nothing.
std::vector<CSegment> SegmentsOf(const GeoCurve* c)
{
    std::vector<CSegment> segs;
    if (!Segments(c, &segs))
        segs.clear();
    return segs;
}

// The contours of a region: the outline, then each inner contour.
std::vector<GeoCurve*> Contours(CCadObject& o)
{
    // The pointers are borrowed from the region and its inner objects. They must not be freed, nor
    // kept once those curves are replaced.
    std::vector<GeoCurve*> out;
    if (o.curve)
        out.push_back(o.curve.get());
    // An inner contour without an object or a curve is skipped, so positions in the result need
    // not match hole indices.
    for (int i = 0; i < o.GetRegionHoleCount(); ++i)
        if (CCadObject* h = o.GetRegionHole(i); h && h->curve)
            out.push_back(h->curve.get());
    return out;
}

// The null test lets callers pass the result of GetGeometry directly.
bool StartOf(const GeoCurve* c, GeoPoint* p)
{
    return c && GetContourStartPoint(c, p);
}

bool EndOf(const GeoCurve* c, GeoPoint* p)
{
    return c && GetContourEndPoint(c, p);
}

bool IsPolylineCurve(const GeoCurve* c)
{
    return c && c->type == GEO_POLYLINE;
}

// ---- end points ----
void LineEnds(CCadObject& o, Best& b)
{
    // Each end is offered on its own, so a curve that yields just one of them still gives a snap.
    GeoPoint p;
    if (GeoCurveStartPoint(o.curve.get(), &p))
        b.Offer(p);
    if (GeoCurveEndPoint(o.curve.get(), &p))
        b.Offer(p);
}

void SplineEnds(CCadObject& o, Best& b)
{
    CCadSplineData* s = o.GetSplineData();
    if (!s || s->points.GetSize() == 0)
        return;
    // The ends come from the stored point list, not from the drawn curve. With a single point both
    // calls offer the same position, and the second changes nothing because it is not nearer.
    b.Offer(*s->points.GetAt(0));
    b.Offer(*s->points.GetAt(s->points.GetSize() - 1));
}

void DrawnEnds(CCadObject& o, Best& b)
{
    // Works on the geometry from GetGeometry(0) rather than on o.curve, so one function serves
    // entities as different as arcs, text and dimensions.
    GeoCurve* c = o.GetGeometry(0);
    GeoPoint p;
    if (StartOf(c, &p))
        b.Offer(p);
    if (EndOf(c, &p))
        b.Offer(p);
}

// ---- vertices ----
void SplineControlPoints(CCadObject& o, Best& b)
{
    if (CCadSplineData* s = o.GetSplineData())
        for (INT_PTR i = 0; i < s->points.GetSize(); ++i)
            b.Offer(*s->points.GetAt(i));
}

// The start point plus the end of each segment covers the n + 1 vertices of n segments. On a
// closed contour the last end repeats the start, which cannot displace it as the best. A curve
// that is not a polyline offers its start only.
void CurveVertices(const GeoCurve* c, Best& b)
{
    GeoPoint p;
    if (StartOf(c, &p))
        b.Offer(p);
    if (IsPolylineCurve(c))
        for (const CSegment& s : SegmentsOf(c))
            b.Offer(s.endX, s.endY);
}

void DrawnVertices(CCadObject& o, Best& b)
{
    CurveVertices(o.GetGeometry(0), b);
}

void RegionVertices(CCadObject& o, Best& b)
{
    for (GeoCurve* c : Contours(o))
        CurveVertices(c, b);
}

// ---- midpoints ----
void LineMiddle(CCadObject& o, Best& b)
{
    // Both ends are required here, unlike in LineEnds, because the middle is their average. The
    // table also uses this function as the centre snap of a line.
    GeoPoint p, q;
    if (GeoCurveStartPoint(o.curve.get(), &p) && GeoCurveEndPoint(o.curve.get(), &q))
        b.Offer((p.x + q.x) / 2, (p.y + q.y) / 2);
}

void SegmentMiddles(const GeoCurve* c, Best& b)
{
    // Iterates by value because UpdateMidPoint changes the segment; the midpoint has to be
    // refreshed before midX and midY are read.
    for (CSegment s : SegmentsOf(c))
    {
        s.UpdateMidPoint();
        b.Offer(s.midX, s.midY);
    }
}

void DrawnMiddles(CCadObject& o, Best& b)
{
    SegmentMiddles(o.GetGeometry(0), b);
}

// The order matters only for ties: Best keeps the earlier of two equally distant points, so a
// middle on an inner contour wins over one on the outline.
void RegionMiddles(CCadObject& o, Best& b)
{
    const std::vector<GeoCurve*> contours = Contours(o);
    // The inner contours first, then the outline.
    for (size_t i = 1; i < contours.size(); ++i)
        SegmentMiddles(contours[i], b);
    if (!contours.empty())
        SegmentMiddles(contours[0], b);
}

// ---- centres ----
void ArcCentres(const GeoCurve* c, Best& b)
{
    // Straight segments have no centre and are skipped, so a polyline offers one centre for each
    // of its arc segments.
    for (const CSegment& s : SegmentsOf(c))
        if (s.isArc)
            b.Offer(s.centerX, s.centerY);
}

void OwnArcCentres(CCadObject& o, Best& b)
{
    ArcCentres(o.curve.get(), b);
}

// Serves both circles and point entities. If the curve has no arc centre, its start point is taken
// as the position instead.
void CircleCentre(CCadObject& o, Best& b)
{
    GeoPoint c;
    if (GeoArcGetCentre(o.curve.get(), &c))
        b.Offer(c);
    else if (GeoCurveStartPoint(o.curve.get(), &c))
        b.Offer(c);
}

// On success a and bb are the two half axes and phi is the direction of the first one in radians,
// as the quadrant formulas below use them. On failure the outputs are left untouched.
bool EllipseAxes(CCadObject& o, GeoPoint* c, double* a, double* bb, double* phi)
{
    double axes[3] = {0, 0, 0};
    if (!GeoConicGetEllipse(o.curve.get(), c, axes))
        return false;
    *a = axes[0];
    *bb = axes[1];
    *phi = axes[2];
    return true;
}

void EllipseCentre(CCadObject& o, Best& b)
{
    GeoPoint c;
    double a = 0, bb = 0, phi = 0;
    if (EllipseAxes(o, &c, &a, &bb, &phi))
        b.Offer(c);
}

// The centre is the average of the first four corners; with fewer than four nothing is offered.
// Corners (0,0), (4,0), (4,2), (0,2) give (8/4, 4/4) = (2, 1).
void SmartShapeCentre(CCadObject& o, Best& b)
{
    CCadSmartShapeData* d = o.GetSmartShapeData();
    if (!d || d->corners.GetSize() < 4)
        return;
    double x = 0, y = 0;
    for (int i = 0; i < 4; ++i)
    {
        x += d->corners.GetAt(i)->x;
        y += d->corners.GetAt(i)->y;
    }
    b.Offer(x / 4, y / 4);
}

void RegionCentres(CCadObject& o, Best& b)
{
    for (GeoCurve* c : Contours(o))
        ArcCentres(c, b);
}

void RichTextCentre(CCadObject& o, Best& b)
{
    if (CCadRichTextData* d = o.GetRichTextData())
        b.Offer(d->centre);
}

void RasterCentre(CCadObject& o, Best& b)
{
    if (CCadRasterData* d = o.GetRasterData())
        b.Offer(d->insertion);
}

void ArcLengthDimCentre(CCadObject& o, Best& b)
{
    if (CCadArcLengthDimData* d = GetArcLengthDimData(o))
        b.Offer(d->centre);
}

void AngularDimVertex(CCadObject& o, Best& b)
{
    if (CCadAngularDimData* d = GetAngularDimData(o))
        b.Offer(d->vertex);
}

void RadialDimCentre(CCadObject& o, Best& b)
{
    if (CCadRadialDimData* d = GetRadialDimData(o))
        b.Offer(d->centre);
}

// ---- quadrants ----
void CircleQuadrants(CCadObject& o, Best& b)
{
    // Both centre and radius must be available before any of the four points is offered.
    GeoPoint c;
    double r = 0;
    if (!GeoArcGetCentre(o.curve.get(), &c) || !GeoArcGetRadius(o.curve.get(), &r))
        return;
    b.Offer(c.x + r, c.y);
    b.Offer(c.x, c.y + r);
    b.Offer(c.x - r, c.y);
    b.Offer(c.x, c.y - r);
}

// With onlyInsideArc set, the four axis ends are filtered by the arc's angles. An entity without
// elliptical-arc data then offers nothing, rather than the quadrants of the full ellipse.
void EllipseQuadrantsIn(CCadObject& o, Best& b, bool onlyInsideArc)
{
    GeoPoint c;
    double a = 0, bb = 0, phi = 0;
    if (!EllipseAxes(o, &c, &a, &bb, &phi))
        return;
    CCadEllipticalArcData* d = onlyInsideArc ? o.GetEllipticalArcData() : nullptr;
    if (onlyInsideArc && !d)
        return;
    const double ca = std::cos(phi), sa = std::sin(phi);
    // Entry i lies at ellipse angle i * 90 degrees, counted from the first axis and not from the
    // world x axis; the filter below depends on this order. With centre (0,0), a = 4, bb = 2 and
    // phi = 90 degrees the points are (0,4), (-2,0), (0,-4), (2,0).
    const GeoPoint q[4] = {{c.x + a * ca, c.y + a * sa},
                           {c.x - bb * sa, c.y + bb * ca},
                           {c.x - a * ca, c.y - a * sa},
                           {c.x + bb * sa, c.y - bb * ca}};
    // A null d means a full ellipse, so the angle test is bypassed and all four points are
    // offered.
    for (int i = 0; i < 4; ++i)
        if (!d || CCadObject::IsAngleInArc(d->startAngle, d->endAngle - d->startAngle, i * kPi / 2))
            b.Offer(q[i]);
}

void EllipseQuadrants(CCadObject& o, Best& b)
{
    EllipseQuadrantsIn(o, b, false);
}

void EllipticalArcQuadrants(CCadObject& o, Best& b)
{
    EllipseQuadrantsIn(o, b, true);
}

// Offers the points at 0, 90, 180 and 270 degrees that fall strictly inside each arc segment. An
// arc from 45 degrees with a sweep of 90 offers just its top point; a quadrant that coincides with
// an arc end is not offered.
void ArcSegmentQuadrants(const GeoCurve* c, Best& b)
{
    for (const CSegment& s : SegmentsOf(c))
    {
        if (!s.isArc)
            continue;
        for (int i = 0; i < 4; ++i)
        {
            const double a = i * kPi / 2;
            if (CCadObject::IsAngleInArc(s.startAngle, s.sweep, a))
                b.Offer(s.centerX + s.radius * std::cos(a), s.centerY + s.radius * std::sin(a));
        }
    }
}

void OwnArcQuadrants(CCadObject& o, Best& b)
{
    ArcSegmentQuadrants(o.curve.get(), b);
}

void RegionQuadrants(CCadObject& o, Best& b)
{
    for (GeoCurve* c : Contours(o))
        ArcSegmentQuadrants(c, b);
}

void SmartShapeQuadrants(CCadObject& o, Best& b)
{
    // The points are read from the grip list, which must hold exactly eight entries; the last four
    // are used. A change in the number or order of this kind's grips therefore changes this snap
    // too.
    CVertexList grips;
    o.GetGripPoints(&grips, TRUE);
    if (grips.GetSize() != 8)
        return;
    for (int i = 4; i < 8; ++i)
        b.Offer(*grips.GetAt(i));
}

// ---- perpendicular feet ----
void DrawnFoot(CCadObject& o, Best& b)
{
    // Both the base point, from which the perpendicular is dropped, and the cursor are passed on.
    // Nothing is offered when no foot is found.
    double fx = 0, fy = 0;
    if (o.GetPerpendicularPoint(b.baseX, b.baseY, b.x, b.y, &fx, &fy))
        b.Offer(fx, fy);
}

// DrawnFoot handles one object at a time, so each inner contour is queried through its own object.
// All feet compete in the same Best.
void RegionFeet(CCadObject& o, Best& b)
{
    DrawnFoot(o, b);
    for (int i = 0; i < o.GetRegionHoleCount(); ++i)
        if (CCadObject* h = o.GetRegionHole(i))
            DrawnFoot(*h, b);
}

// ---- tangent points ----
void ArcSegmentTangents(const GeoCurve* c, Best& b)
{
    // Tangent points are computed for the full circle of each arc segment and then filtered by the
    // arc's angles. From base (5,0) to a circle of radius 3 around (0,0) they are (1.8, 2.4) and
    // (1.8, -2.4); an arc over the upper half keeps only the first.
    for (const CSegment& s : SegmentsOf(c))
    {
        if (!s.isArc)
            continue;
        GeoPoint t[2];
        if (!TangentPointsFromPoint({b.baseX, b.baseY}, {s.centerX, s.centerY}, s.radius, &t[0], &t[1]))
            continue;
        for (const GeoPoint& q : t)
            if (CCadObject::IsAngleInArc(s.startAngle, s.sweep, std::atan2(q.y - s.centerY, q.x - s.centerX)))
                b.Offer(q);
    }
}

void OwnArcTangents(CCadObject& o, Best& b)
{
    ArcSegmentTangents(o.curve.get(), b);
}

void DrawnArcTangents(CCadObject& o, Best& b)
{
    ArcSegmentTangents(o.GetGeometry(0), b);
}

// A full circle needs no angle filter, so both tangent points are offered and the cursor decides.
void CircleTangents(CCadObject& o, Best& b)
{
    GeoPoint c, t[2];
    double r = 0;
    if (GeoArcGetCentre(o.curve.get(), &c) && GeoArcGetRadius(o.curve.get(), &r) &&
        TangentPointsFromPoint({b.baseX, b.baseY}, c, r, &t[0], &t[1]))
    {
        b.Offer(t[0]);
        b.Offer(t[1]);
    }
}

// The displayed vertices of a curve: its line approximation at the tolerance.
std::vector<GeoPoint> DisplayedVertices(const GeoCurve* c)
{
    std::vector<GeoPoint> out;
    if (!c)
        return out;
    // The approximation is owned by this smart pointer and freed on return. The points are copied
    // into the result, so nothing refers to it afterwards.
    GeoCurvePtr lines(ApproximateByLines(c, CadTolerance()));
    // If no approximation can be made, the vertices of the curve itself are used.
    const GeoCurve* use = lines ? lines.get() : c;
    GeoPoint p;
    if (!StartOf(use, &p))
        return out;
    out.push_back(p);
    for (const CSegment& s : SegmentsOf(use))
        out.push_back({s.endX, s.endY});
    return out;
}

// Tangent points on the circles through every three consecutive displayed vertices, each
// kept when it lies on that arc; with an owner, only points whose Manhattan distance to
// the owner's contour c is below twice the tolerance.
void ThreePointTangents(const GeoCurve* c, bool closed, Best& b, CCadObject* owner)
{
    std::vector<GeoPoint> v = DisplayedVertices(c);
    if (closed && !v.empty())
        v.push_back(v.front());
    // Written as i + 2 < size because size is unsigned: size - 2 would wrap to a huge number for
    // fewer than two vertices.
    for (size_t i = 0; i + 2 < v.size(); ++i)
    {
        GeoPoint centre;
        // Three vertices on a straight line have no circle, so straight stretches contribute no
        // tangent points.
        if (!CircleThroughPoints(v[i], v[i + 1], v[i + 2], &centre))
            continue;
        const double r = std::hypot(centre.x - v[i].x, centre.y - v[i].y);
        GeoPoint t[2];
        if (!TangentPointsFromPoint({b.baseX, b.baseY}, centre, r, &t[0], &t[1]))
            continue;
        const double a0 = std::atan2(v[i].y - centre.y, v[i].x - centre.x);
        const double a1 = std::atan2(v[i + 1].y - centre.y, v[i + 1].x - centre.x);
        const double a2 = std::atan2(v[i + 2].y - centre.y, v[i + 2].x - centre.x);
        // The sweep from the first to the last vertex through the middle one.
        double s1 = a1 - a0, s2 = a2 - a0;
        // Brings both differences into one positive turn, so they are counter-clockwise angles
        // from the first vertex and can be compared.
        WrapAngle(&s1, 0);
        WrapAngle(&s2, 0);
        // If the middle vertex comes before the last one counter-clockwise, the arc runs that way;
        // otherwise it runs clockwise and the sweep is negative. With angles 0, 270 and 180
        // degrees, s1 = 270 exceeds s2 = 180, so the sweep is 180 - 360 = -180, which passes
        // through 270.
        const double sweep = s1 <= s2 ? s2 : s2 - kTwoPi;
        for (const GeoPoint& q : t)
        {
            if (!CCadObject::IsAngleInArc(a0, sweep, std::atan2(q.y - centre.y, q.x - centre.x)))
                continue;
            // The circle through three real corners can leave the contour: corners (0,0), (2,0),
            // (2,2) give a circle around (1,1) that bulges outside both edges. This test drops
            // tangent points found out there.
            if (owner)
            {
                double nx = 0, ny = 0, angle = 0;
                // The curve argument restricts the search to this contour. The distance test is
                // negated so that a NaN distance is rejected as well.
                if (!owner->GetNearestPoint(q.x, q.y, &nx, &ny, &angle, const_cast<GeoCurve*>(c)) ||
                    !(std::fabs(nx - q.x) + std::fabs(ny - q.y) < 2 * CadTolerance()))
                    continue;
            }
            b.Offer(q);
        }
    }
}

void DrawnThreePointTangents(CCadObject& o, Best& b)
{
    // No owner is passed, so points on the fitted circles are accepted without checking them
    // against the curve.
    ThreePointTangents(o.GetGeometry(0), o.IsClosed() != 0, b, nullptr);
}

// Exact arc segments are handled first, then the circles fitted through the displayed vertices. On
// equal distances the exact point therefore stays.
void RegionTangents(CCadObject& o, Best& b)
{
    for (GeoCurve* c : Contours(o))
    {
        ArcSegmentTangents(c, b);
        ThreePointTangents(c, true, b, &o);
    }
}

// ---- nearest points ----
void DrawnNearest(CCadObject& o, Best& b)
{
    double nx = 0, ny = 0, angle = 0;
    if (o.GetNearestPoint(b.x, b.y, &nx, &ny, &angle))
        b.Offer(nx, ny);
}

void PointNearest(CCadObject& o, Best& b)
{
    GeoPoint c;
    if (!GeoArcGetCentre(o.curve.get(), &c) && !GeoCurveStartPoint(o.curve.get(), &c))
        return;
    const double d2 = (c.x - b.x) * (c.x - b.x) + (c.y - b.y) * (c.y - b.y);
    if (d2 < b.limit)
        b.Offer(c);
}

void RegionNearest(CCadObject& o, Best& b)
{
    // Each contour is queried separately, so the nearest point may come from the outline or from
    // an inner contour, whichever is closer to the cursor.
    for (GeoCurve* c : Contours(o))
    {
        double nx = 0, ny = 0, angle = 0;
        if (o.GetNearestPoint(b.x, b.y, &nx, &ny, &angle, c))
            b.Offer(nx, ny);
    }
}

// ---- insertion points ----
void TextInsertion(CCadObject& o, Best& b)
{
    if (CCadTextData* t = o.GetTextData())
        b.Offer(t->insertion);
}

void InsertInsertion(CCadObject& o, Best& b)
{
    if (o.GetBlockInsertData())
        b.Offer(o.GetInsertionPoint());
}

void AttributeInsertion(CCadObject& o, Best& b)
{
    if (CCadAttributeData* a = o.GetAttributeData())
        b.Offer(a->insertion);
}

void XRefInsertion(CCadObject& o, Best& b)
{
    if (o.GetXRefData())
        b.Offer(o.GetXRefInsertionPoint());
}

// One table row: the builder for each snap kind of one entity kind. The row index is the entity's
// type value, so rows must stay in that order.
struct SnapRow
{
    // Rows are filled by position and all columns share one type, so swapping two entries compiles
    // and silently gives the wrong snap. Unused columns need None, not an empty cell, because the
    // builders are called without a null test.
    OfferFn end, vertex, middle, centre, quadrant, perpendicular, tangent, nearest, insertion;
};

// clang-format off
constexpr SnapRow kSnapRows[kCadObjectKindCount] = {
    // end          vertex              middle          centre              quadrant                 perpendicular tangent                  nearest        insertion
    {None,          None,               None,           None,               None,                    None,         None,                    None,          None},               // 0
    {LineEnds,      LineEnds,           LineMiddle,     LineMiddle,         None,                    DrawnFoot,    None,                    DrawnNearest,  None},               // 1 Line
    {None,          None,               None,           None,               None,                    DrawnFoot,    None,                    DrawnNearest,  None},               // 2 Construction line
    {None,          None,               None,           None,               None,                    DrawnFoot,    None,                    DrawnNearest,  None},               // 3 Ray
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   OwnArcCentres,      OwnArcQuadrants,         DrawnFoot,    OwnArcTangents,          DrawnNearest,  None},               // 4 Arc
    {None,          None,               None,           CircleCentre,       CircleQuadrants,         DrawnFoot,    CircleTangents,          DrawnNearest,  None},               // 5 Circle
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   OwnArcCentres,      OwnArcQuadrants,         DrawnFoot,    OwnArcTangents,          DrawnNearest,  None},               // 6 Polyline
    {SplineEnds,    SplineControlPoints, DrawnMiddles,  None,               None,                    DrawnFoot,    DrawnThreePointTangents, DrawnNearest,  None},               // 7 Spline
    {None,          None,               None,           EllipseCentre,      EllipseQuadrants,        DrawnFoot,    DrawnThreePointTangents, DrawnNearest,  None},               // 8 Ellipse
    {DrawnEnds,     None,               None,           EllipseCentre,      EllipticalArcQuadrants,  DrawnFoot,    DrawnThreePointTangents, DrawnNearest,  None},               // 9 Elliptical arc
    {None,          None,               None,           CircleCentre,       None,                    DrawnFoot,    None,                    PointNearest,  None},               // 10 Point
    {None,          None,               None,           SmartShapeCentre,   SmartShapeQuadrants,     DrawnFoot,    DrawnThreePointTangents, DrawnNearest,  None},               // 11 Smart shape
    {None,          RegionVertices,     RegionMiddles,  RegionCentres,      RegionQuadrants,         RegionFeet,   RegionTangents,          RegionNearest, None},               // 12 Region
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   None,               None,                    DrawnFoot,    DrawnArcTangents,        None,          TextInsertion},      // 13 Text
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   None,               None,                    DrawnFoot,    DrawnArcTangents,        None,          None},               // 14 Text on a path
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   RichTextCentre,     None,                    DrawnFoot,    DrawnArcTangents,        DrawnNearest,  None},               // 15 Rich-text box
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   RasterCentre,       None,                    DrawnFoot,    DrawnArcTangents,        DrawnNearest,  None},               // 16 Raster image
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   None,               None,                    DrawnFoot,    DrawnArcTangents,        DrawnNearest,  None},               // 17 Linear dimension
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   ArcLengthDimCentre, None,                    DrawnFoot,    DrawnArcTangents,        DrawnNearest,  None},               // 18 Arc-length dimension
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   None,               None,                    DrawnFoot,    DrawnArcTangents,        DrawnNearest,  None},               // 19 Ordinate dimension
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   AngularDimVertex,   None,                    DrawnFoot,    DrawnArcTangents,        DrawnNearest,  None},               // 20 Angular dimension
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   RadialDimCentre,    None,                    DrawnFoot,    DrawnArcTangents,        DrawnNearest,  None},               // 21 Radial dimension
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   None,               None,                    DrawnFoot,    DrawnArcTangents,        DrawnNearest,  None},               // 22 Tolerance frame
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   None,               None,                    DrawnFoot,    DrawnArcTangents,        DrawnNearest,  None},               // 23 Leader
    {None,          None,               None,           None,               None,                    None,         None,                    None,          None},               // 24
    {None,          None,               None,           None,               None,                    None,         None,                    None,          InsertInsertion},    // 25 Block insert
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   None,               None,                    DrawnFoot,    DrawnArcTangents,        None,          AttributeInsertion}, // 26 Attribute
    {None,          None,               None,           None,               None,                    None,         None,                    None,          XRefInsertion},      // 27 External reference
    {DrawnEnds,     DrawnVertices,      DrawnMiddles,   None,               None,                    DrawnFoot,    DrawnArcTangents,        DrawnNearest,  None},               // 28 Print area
};
// clang-format on

const SnapRow& RowOf(const CCadObject& o)
{
    // A type outside the table falls back to row 0, where each builder is None, so such an entity
    // yields no snaps.
    return kSnapRows[o.type >= 0 && o.type < kCadObjectKindCount ? o.type : 0];
}

// The list is optional: with a null list the result still tells whether a point was found. At most
// one candidate is added per call.
BOOL Report(CCadObject& o, const Best& b, int kind, double x, double y, CSnapCandidateList* list)
{
    if (!b.found)
        return FALSE;
    if (list)
        list->AddCandidate(x, y, b.p.x, b.p.y, kind, o.id);
    return TRUE;
}

// Shared path for the snaps that need no base point: it sets up the cursor and limit, lets the
// builder offer its points, then reports the best one. A limit of 0 turns the aperture test off.
BOOL Run(CCadObject& o, OfferFn fn, int kind, double x, double y, double limit, CSnapCandidateList* list)
{
    Best b;
    b.x = x;
    b.y = y;
    b.limit = limit;
    fn(o, b);
    return Report(o, b, kind, x, y, list);
}

// The extension at one end: a copy of a line's own curve, the full ellipse of an
// elliptical arc, or the circle of the end arc segment, or a line along the end tangent.
GeoCurve* ExtensionAt(CCadObject& o, bool atEnd, int* segmentKind, CSegment* segmentOut)
{
    // Set first so that each early return leaves a defined value; it becomes 1 only when the
    // extension is the circle of an arc segment.
    if (segmentKind)
        *segmentKind = 0;
    // A point has no direction and a closed curve has no free end, so neither can be extended.
    if (o.type == CAD_OBJ_POINT || o.IsClosed())
        return nullptr;
    // Lines and infinite lines have the same extension at both ends, so atEnd is not looked at
    // here.
    if (o.type == CAD_OBJ_LINE || o.IsInfiniteLine())
    {
        if (segmentOut)
            o.GetSegment(segmentOut, 0, FALSE, o.curve.get());
        return o.curve ? GeoCurveCopy(o.curve.get()) : nullptr;
    }
    if (o.type == CAD_OBJ_ELLIPTICAL_ARC)
    {
        // segmentOut is not written on this path; a caller that passes one must not read it for
        // elliptical arcs.
        GeoCurve* full = o.GetGeometry(1);
        return full ? GeoCurveCopy(full) : nullptr;
    }
    // The remaining kinds are extended from the first or last segment of their geometry. If it has
    // no segments there is no extension.
    GeoCurve* c = o.GetGeometry(0);
    const std::vector<CSegment> segs = SegmentsOf(c);
    if (segs.empty())
        return nullptr;
    const CSegment& s = atEnd ? segs.back() : segs.front();
    if (segmentOut)
        *segmentOut = s;
    if (s.isArc)
    {
        if (segmentKind)
            *segmentKind = 1;
        // The whole circle is returned, not just the part beyond the end, so the result also
        // covers the arc segment itself.
        return GeoCircleNew({s.centerX, s.centerY}, s.radius);
    }
    GeoPoint p, t;
    if (atEnd ? !(EndOf(c, &p) && GeoCurveEndTangent(c, &t))
              : !(StartOf(c, &p) && GeoCurveStartTangent(c, &t)))
        return nullptr;
    const double len = std::hypot(t.x, t.y);
    // The negated comparison catches a zero length and NaN, and Finite catches infinity, so the
    // division below has a usable divisor.
    if (!(len > 0) || !Finite(len))
        return nullptr;
    // The tangent is scaled to kExtensionLength and, at the start, reversed so that the line leads
    // away from the curve. A start tangent of (3, 4) has length 5 and gives -0.6 and -0.8 times
    // kExtensionLength.
    const double k = (atEnd ? kExtensionLength : -kExtensionLength) / len;
    return GeoLineNewDir(p, {t.x * k, t.y * k});
}
} // namespace

bool HasSnapRow(int kind)
{
    // Table entries without an initializer are zeroed, so a null end builder marks a kind that was
    // given no row. A row made up of None counts as present.
    return kind >= 0 && kind < kCadObjectKindCount && kSnapRows[kind].end != nullptr;
}

BOOL CCadObject::IsDrawn() const
{
    return (flags & CADOBJ_DRAWN) != 0 ? TRUE : FALSE;
}

void CCadObject::SetDrawn(BOOL drawn)
{
    if (drawn)
        flags |= CADOBJ_DRAWN;
    else
        flags &= static_cast<BYTE>(~CADOBJ_DRAWN);
}

// Adds up to one candidate for each requested snap kind. Entities that are erased, not drawn or
// without geometry are refused before any hit test. The base point matters only for perpendicular
// and tangent snaps that are not deferred.
BOOL CCadObject::AddSnapCandidates(double x, double y, double aperture, int kinds, double baseX, double baseY,
                                   CSnapCandidateList* list, BOOL deferred)
{
    if (!Finite(x) || !Finite(y) || !Finite(aperture) || !GetGeometry(0) || !IsDrawn() || IsErased())
        return FALSE;
    // The first test uses twice the aperture and guards the node snap. That snap accepts a square
    // whose corners lie about 1.41 apertures from the cursor, so the doubled reach leaves room for
    // them.
    if (!HitTest(x, y, 2 * aperture, FALSE))
        return FALSE;
    if (kinds & SNAP_NODE)
        SnapNode(x, y, aperture, list);
    // All other snaps need the entity itself to be hit within the plain aperture. A node candidate
    // may already be in the list when this returns.
    if (!HitTest(x, y, aperture, FALSE))
        return FALSE;
    // Results are joined with |= and not with ||, which would stop at the first success and leave
    // out the candidates of the later kinds.
    BOOL any = FALSE;
    if (kinds & SNAP_END_POINT)
        any |= SnapEndPoint(x, y, aperture, list);
    if (kinds & SNAP_MID_POINT)
        any |= SnapMidPoint(x, y, aperture, list);
    if (kinds & SNAP_CENTER)
        any |= SnapCenter(x, y, aperture, list);
    if (kinds & SNAP_QUADRANT)
        any |= SnapQuadrant(x, y, aperture, list);
    if (kinds & SNAP_PERPENDICULAR)
        any |= SnapPerpendicular(x, y, aperture, list, baseX, baseY, deferred);
    if (kinds & SNAP_TANGENT)
        any |= SnapTangent(x, y, aperture, list, baseX, baseY, deferred);
    if (kinds & SNAP_NEAREST)
        any |= SnapNearest(x, y, aperture, list);
    if (kinds & SNAP_INSERTION)
        any |= SnapInsertion(x, y, aperture, list);
    if (kinds & SNAP_VERTEX)
        any |= SnapVertex(x, y, aperture, list);
    return any;
}

// The aperture is unused and the limit is 0: once the entity is hit, its end point is offered
// however far along it lies, within the ceiling in Best. The middle, centre, quadrant, insertion
// and vertex snaps work the same way.
BOOL CCadObject::SnapEndPoint(double x, double y, double, CSnapCandidateList* list)
{
    return Run(*this, RowOf(*this).end, SNAP_END_POINT, x, y, 0, list);
}

BOOL CCadObject::SnapMidPoint(double x, double y, double, CSnapCandidateList* list)
{
    return Run(*this, RowOf(*this).middle, SNAP_MID_POINT, x, y, 0, list);
}

BOOL CCadObject::SnapCenter(double x, double y, double, CSnapCandidateList* list)
{
    return Run(*this, RowOf(*this).centre, SNAP_CENTER, x, y, 0, list);
}

BOOL CCadObject::SnapQuadrant(double x, double y, double, CSnapCandidateList* list)
{
    return Run(*this, RowOf(*this).quadrant, SNAP_QUADRANT, x, y, 0, list);
}

BOOL CCadObject::SnapPerpendicular(double x, double y, double aperture, CSnapCandidateList* list,
                                   double baseX, double baseY, BOOL deferred)
{
    // In deferred mode the base point is not used. The nearest point on the entity is reported
    // under the deferred kind, so an entity kind without a nearest builder yields no candidate.
    if (deferred)
        return SnapNearest(x, y, aperture, list, aperture, SNAP_DEFERRED_PERPENDICULAR);
    // Best is filled here instead of through Run because the builder also needs the base point.
    // The limit stays 0, so a foot may lie outside the aperture.
    Best b;
    b.x = x;
    b.y = y;
    b.baseX = baseX;
    b.baseY = baseY;
    RowOf(*this).perpendicular(*this, b);
    Report(*this, b, SNAP_PERPENDICULAR, x, y, list);
    return TRUE;
}

BOOL CCadObject::SnapTangent(double x, double y, double aperture, CSnapCandidateList* list, double baseX,
                             double baseY, BOOL deferred)
{
    // Same scheme as the deferred perpendicular: the candidate marks the entity near the cursor,
    // not a computed tangent point.
    if (deferred)
        return SnapNearest(x, y, aperture, list, aperture, SNAP_DEFERRED_TANGENT);
    Best b;
    b.x = x;
    b.y = y;
    b.baseX = baseX;
    b.baseY = baseY;
    RowOf(*this).tangent(*this, b);
    return Report(*this, b, SNAP_TANGENT, x, y, list);
}

BOOL CCadObject::SnapNearest(double x, double y, double aperture, CSnapCandidateList* list, double limit,
                             int kindOverride)
{
    // The nearest point keeps to the aperture square; a given limit narrows it.
    const double square = limit > 0 ? limit : aperture;
    // A kindOverride of 0 means the ordinary nearest snap; the deferred snaps pass their own kind
    // so that the candidate can be told apart.
    return Run(*this, RowOf(*this).nearest, kindOverride ? kindOverride : SNAP_NEAREST, x, y, square, list);
}

// Only point entities have a node, so the builder is written here instead of taking a table
// column. Unlike most snaps it keeps to the aperture square.
BOOL CCadObject::SnapNode(double x, double y, double aperture, CSnapCandidateList* list)
{
    if (type != CAD_OBJ_POINT)
        return FALSE;
    return Run(
        *this,
        [](CCadObject& o, Best& b)
        {
            GeoPoint c;
            if (GeoArcGetCentre(o.curve.get(), &c) || GeoCurveStartPoint(o.curve.get(), &c))
                b.Offer(c);
        },
        SNAP_NODE, x, y, aperture, list);
}

BOOL CCadObject::SnapInsertion(double x, double y, double, CSnapCandidateList* list)
{
    return Run(*this, RowOf(*this).insertion, SNAP_INSERTION, x, y, 0, list);
}

BOOL CCadObject::SnapVertex(double x, double y, double, CSnapCandidateList* list)
{
    return Run(*this, RowOf(*this).vertex, SNAP_VERTEX, x, y, 0, list);
}

GeoCurve* CCadObject::GetStartExtension(int* segmentKind, CSegment* segment)
{
    return ExtensionAt(*this, false, segmentKind, segment);
}

GeoCurve* CCadObject::GetEndExtension(int* segmentKind, CSegment* segment)
{
    return ExtensionAt(*this, true, segmentKind, segment);
}

// Tests whether a direction lies strictly between the ends of an arc; both ends are excluded.
// Angles are in radians, a negative sweep runs clockwise, and any non-finite input gives FALSE.
BOOL CCadObject::IsAngleInArc(double start, double sweep, double angle)
{
    if (!Finite(start) || !Finite(sweep) || !Finite(angle))
        return FALSE;
    WrapAngle(&start, 0);
    double end = start + sweep;
    // Swapping makes start the lower bound for clockwise arcs. Start 90 degrees with sweep -180
    // becomes the range -90 to 90.
    if (sweep < 0)
        std::swap(start, end);
    // Moves the range up by a turn so that start is positive. The range -90 to 90 becomes 270 to
    // 450 degrees.
    if (start <= 0)
    {
        start += kTwoPi;
        end += kTwoPi;
    }
    WrapAngle(&angle, 0);
    // The range can extend past a full turn, so the angle is tried as it is and one turn higher.
    // For 270 to 450 degrees, angle 0 fails directly but matches as 360.
    return (start < angle && angle < end) || (start < angle + kTwoPi && angle + kTwoPi < end);
}

// Straight-line distance to the nearest point of the entity. If there is none the result is 1e4,
// so a failure reads as a large distance and not as an error.
double CCadObject::GetCurveDistance(double x, double y)
{
    double nx = 0, ny = 0, angle = 0;
    if (!GetNearestPoint(x, y, &nx, &ny, &angle))
        return 1e4;
    return std::hypot(nx - x, ny - y);
}

// Sum of the horizontal and vertical offsets, with the same 1e4 on failure. For an offset of (3,
// 4) it gives 7 where GetCurveDistance gives 5, so a threshold chosen for one does not carry over
// to the other.
double CCadObject::GetCurveDistanceManhattan(double x, double y)
{
    double nx = 0, ny = 0, angle = 0;
    if (!GetNearestPoint(x, y, &nx, &ny, &angle))
        return 1e4;
    return std::fabs(nx - x) + std::fabs(ny - y);
}
