// The smart tracking elements through a grip of an entity: one function per kind for the
// type 1 grips and one for the type 2 grips.
#include "drawgeom/EntityTracking.h"
#include "core/RectD.h"
#include "core/Segment.h"
#include "core/SnapSettings.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/GripSupport.h"
#include "drawgeom/PrintArea.h"
#include "drawgeom/TrackingElementSink.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRichTextData.h"
#include "drawing/CadTextData.h"
#include "geokernel/GeoCurve.h"

#include <cmath>
#include <vector>

using namespace grips;

namespace
{
// The elements of one call, in the order the rows add them.
struct Emit
{
    // Borrowed for the length of one call. The methods use it without a null test, so the entry
    // points return before building an Emit when there is no list.
    CTrackingElementSink* list;
    // Ortho tests this flag and Kind2 does not, so a row calls Kind2 where the two axis lines must
    // appear even with ortho switched off.
    bool ortho;
    bool with45;

    // Kind-2 lines at 0 and pi/2, whatever the flag.
    void Kind2(VERTEX p) const
    {
        // A point with a NaN or infinite coordinate is dropped here, so the rows can pass on
        // computed points without testing them first.
        if (!Finite(p.x, p.y))
            return;
        list->AddLine(p.x, p.y, 0, TRACK_ORTHO);
        list->AddLine(p.x, p.y, kPi / 2, TRACK_ORTHO);
    }
    void Ortho(VERTEX p) const
    {
        if (ortho)
            Kind2(p);
    }
    void Diagonals(VERTEX p) const
    {
        // Depends on the 45 degree setting and not on the ortho flag: with ortho off and the
        // setting on, a point still gets its two diagonals.
        if (!with45 || !Finite(p.x, p.y))
            return;
        list->AddLine(p.x, p.y, kPi / 4, TRACK_45);
        list->AddLine(p.x, p.y, 3 * kPi / 4, TRACK_45);
    }
    void Tang(VERTEX p, double a) const
    {
        if (Finite(p.x, p.y) && std::isfinite(a))
            list->AddLine(p.x, p.y, a, TRACK_TANGENT);
    }
    void Perp(VERTEX p, double a) const
    {
        // Takes the same base angle as Tang and adds the quarter turn itself, so callers must not
        // add it. With a = 0 the line runs at pi/2.
        if (Finite(p.x, p.y) && std::isfinite(a))
            list->AddLine(p.x, p.y, a + kPi / 2, TRACK_PERPENDICULAR);
    }
    // A "Tang." and a "Perp." line through p.
    void Pair(VERTEX p, double a) const
    {
        Tang(p, a);
        Perp(p, a);
    }
    void Through(VERTEX p, VERTEX q, int kind) const
    {
        // Two equal points define no direction, so no line is added. The comparison is exact:
        // points a tiny distance apart still give a line.
        if (Finite(p.x, p.y) && Finite(q.x, q.y) && (p.x != q.x || p.y != q.y))
            list->AddLineThroughPoints(p, q, kind);
    }
    void Circle(VERTEX c, double r) const
    {
        if (Finite(c.x, c.y) && std::isfinite(r) && r > 0)
            list->AddCircle(c, r);
    }
    // The bad cases are left to Circle: p equal to c gives radius 0 and a NaN coordinate gives a
    // NaN radius, and both are rejected there.
    void CircleThrough(VERTEX c, VERTEX p) const { Circle(c, std::hypot(p.x - c.x, p.y - c.y)); }
};

VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    v.flag = 1;
    return v;
}

VERTEX V(GeoPoint p)
{
    return V(p.x, p.y);
}

double Direction(VERTEX from, VERTEX to)
{
    // Equal points give 0 instead of an error, so a caller that passes two coincident points gets
    // a horizontal direction. LinearTheta compares its points first for this reason.
    return std::atan2(to.y - from.y, to.x - from.x);
}

std::vector<CSegment> SegmentsOf(const GeoCurve* c)
{
    std::vector<CSegment> segs;
    // On failure anything already written is cleared, so callers can take an empty vector as the
    // one sign that there are no usable segments.
    if (!Segments(c, &segs))
        segs.clear();
    return segs;
}

CCadToleranceData* ToleranceData(const CCadObject& o)
{
    // Yields null for another kind, for missing data and for data of another class, so callers
    // need a single null test. The object keeps ownership.
    return o.type == CAD_OBJ_TOLERANCE_FRAME ? dynamic_cast<CCadToleranceData*>(o.GetData()) : nullptr;
}

using GripFn = void (*)(CCadObject& o, int index, const Emit& e);

// Fills the table for kinds without type 1 elements. It is a real function and not a null pointer,
// because the entry point calls the row without testing it.
void Nothing(CCadObject&, int, const Emit&) {}

// ---- type 1 grips ----
void LineGrip(CCadObject& o, int index, const Emit& e)
{
    GeoPoint s, t;
    if (!GeoCurveStartPoint(o.curve.get(), &s) || !GeoCurveEndPoint(o.curve.get(), &t))
        return;
    const VERTEX S = V(s), E = V(t);
    // K is the end opposite the gripped one. For a line from (0,0) to (10,0), grip 0 gives K =
    // (10,0), so the tangent and perpendicular pass through the end that is not gripped. An index
    // other than 0 selects the start point.
    const VERTEX K = index == 0 ? E : S;
    const double a = Direction(S, E);
    e.Tang(K, a);
    e.Perp(K, a);
    e.Ortho(S);
    e.Ortho(E);
    e.Diagonals(S);
    e.Diagonals(E);
}

void ArcGrip(CCadObject& o, int, const Emit& e)
{
    const std::vector<CSegment> segs = SegmentsOf(o.curve.get());
    // The centre and radius are read from the first segment, so a curve whose first segment is
    // straight adds nothing. The grip index plays no part: each grip of the arc gets the same
    // elements.
    if (segs.empty() || !segs.front().isArc)
        return;
    const CSegment& s = segs.front();
    e.Circle(V(s.centerX, s.centerY), s.radius);
    e.Ortho(V(s.startX, s.startY));
    e.Ortho(V(s.endX, s.endY));
    e.Diagonals(V(s.startX, s.startY));
    e.Diagonals(V(s.endX, s.endY));
}

// The segment that ends at vertex index of a polyline-kind curve (segment 0 for 0 and 1).
void CurveVertexGrip(const GeoCurve* c, int index, const Emit& e)
{
    const std::vector<CSegment> segs = SegmentsOf(c);
    // Vertices 0 and 1 both lie on segment 0, and later ones map to the segment before them. With
    // 3 segments, vertices 0, 1, 2, 3 give segments 0, 0, 1, 2.
    const int n = index <= 1 ? 0 : index - 1;
    // An index past the last vertex is dropped here, since the type 1 entry point passes the index
    // on unchecked.
    if (n < 0 || n >= static_cast<int>(segs.size()))
        return;
    const CSegment& s = segs[static_cast<size_t>(n)];
    const VERTEX a = V(s.startX, s.startY), b = V(s.endX, s.endY);
    // An arc segment is tracked along its whole circle, a straight one along the endless line
    // through its two ends.
    if (s.isArc)
        e.Circle(V(s.centerX, s.centerY), s.radius);
    else
        e.Through(a, b, TRACK_TANGENT);
    e.Ortho(a);
    e.Ortho(b);
    e.Diagonals(a);
    e.Diagonals(b);
}

void PolylineGrip(CCadObject& o, int index, const Emit& e)
{
    CurveVertexGrip(o.curve.get(), index, e);
}

void PointAt(CCadObject& o, const Emit& e)
{
    GeoPoint c;
    // The centre is tried first and the start point is the fallback, so the position is found
    // whether the curve is an arc or some other curve with a start.
    if (GeoArcGetCentre(o.curve.get(), &c) || GeoCurveStartPoint(o.curve.get(), &c))
    {
        e.Kind2(V(c));
        e.Diagonals(V(c));
    }
}

void PointGrip(CCadObject& o, int, const Emit& e)
{
    PointAt(o, e);
}

void RegionGrip(CCadObject& o, int index, const Emit& e)
{
    int contour = -1, offset = 0;
    GeoCurve* c = nullptr;
    // The grip index runs on across the contours, and offset is where this contour begins. With
    // offset 4, grip 6 is vertex 2 of the contour, which CurveVertexGrip maps to segment 1.
    if (o.FindRegionContour(index, &contour, &c, &offset) && c)
        CurveVertexGrip(c, index - offset, e);
}

void TextAt(VERTEX p, const Emit& e)
{
    // Uses Kind2, so text and attribute insertion points get their axis lines whatever the ortho
    // flag says.
    e.Kind2(p);
    e.Diagonals(p);
}

void TextGrip(CCadObject& o, int, const Emit& e)
{
    if (CCadTextData* t = o.GetTextData())
        TextAt(t->insertion, e);
}

void AttributeGrip(CCadObject& o, int, const Emit& e)
{
    if (CCadAttributeData* a = o.GetAttributeData())
        TextAt(a->insertion, e);
}

// The two edges at corner index of a four-sided outline.
void BoxCornerGrip(CCadObject& o, int index, const Emit& e)
{
    const std::vector<CSegment> segs = SegmentsOf(o.curve.get());
    // Both edges are read by index below, so the outline needs at least four segments and the
    // index must be 0 to 3. Segments after the fourth are ignored.
    if (segs.size() < 4 || index < 0 || index > 3)
        return;
    const CSegment& s = segs[static_cast<size_t>(index)];
    // Adding 3 modulo 4 steps back one edge without going negative: corner 0 takes edge 3, corner
    // 2 takes edge 1.
    const CSegment& before = segs[static_cast<size_t>((index + 3) % 4)];
    e.Through(V(s.startX, s.startY), V(s.endX, s.endY), TRACK_TANGENT);
    e.Through(V(before.startX, before.startY), V(before.endX, before.endY), TRACK_TANGENT);
    e.Ortho(V(s.startX, s.startY));
    e.Diagonals(V(s.startX, s.startY));
}

void InsertAt(VERTEX p, double rotation, const Emit& e)
{
    // The pair follows the insert's own rotation, while the ortho lines below stay on the drawing
    // axes. At rotation 0 both run in the same directions but carry different kinds.
    e.Pair(p, rotation);
    e.Ortho(p);
    e.Diagonals(p);
}

void InsertGrip(CCadObject& o, int, const Emit& e)
{
    if (o.GetBlockInsertData())
        InsertAt(o.GetInsertionPoint(), o.GetInsertRotation(), e);
}

void XRefGrip(CCadObject& o, int, const Emit& e)
{
    if (o.GetXRefData())
        InsertAt(o.GetXRefInsertionPoint(), o.GetXRefRotation(), e);
}

// ---- dimensions, type 1 grips ----
double LinearTheta(const CCadLinearDimData& d)
{
    // The direction is taken from the dimension line as it lies. When its ends coincide it has no
    // direction, and the stored angle is used instead.
    if (d.lineStart.x != d.lineEnd.x || d.lineStart.y != d.lineEnd.y)
        return Direction(d.lineStart, d.lineEnd);
    return d.dimAngle;
}

void LinearDimGrip(CCadObject& o, int index, const Emit& e)
{
    CCadLinearDimData* d = GetLinearDimData(o);
    if (!d)
        return;
    const double theta = LinearTheta(*d);
    // Both measured points get elements whichever of the two is gripped. Indexes 2 and 3 match
    // neither branch and add nothing.
    if (index == 0 || index == 1)
    {
        e.Pair(d->first, theta);
        e.Pair(d->second, theta);
        // A second pair follows the line that joins the two points, which can differ from theta.
        // With first (0,0), second (3,4) and theta 0, there are lines at 0 and pi/2 and also along
        // and across the 3-4 slope.
        const double phi = Direction(d->second, d->first);
        e.Pair(d->first, phi);
        e.Pair(d->second, phi);
        e.Ortho(d->first);
        e.Ortho(d->second);
    }
    else if (index == 4)
    {
        e.Pair(d->lineStart, theta);
        e.Pair(d->lineEnd, theta);
        e.Pair(d->textPosition, theta);
        e.Ortho(d->lineStart);
        e.Ortho(d->lineEnd);
        e.Ortho(d->textPosition);
    }
}

// The dimension arc's ends (arc length and angular dimensions): tangents and ortho lines.
void DimArcEndTracks(const Emit& e, const VERTEX& b1, const VERTEX& b2, double a1, double a2)
{
    e.Tang(b1, a1);
    e.Tang(b2, a2);
    e.Ortho(b1);
    e.Ortho(b2);
}

// The text handle of a dimension arc about centre c.
void DimArcTextTracks(const Emit& e, const VERTEX& b1, const VERTEX& b2, double a1, double a2,
                      const VERTEX& t, const VERTEX& c)
{
    e.Pair(b1, a1);
    e.Pair(b2, a2);
    // The text gets the line towards the centre and the one across it, so it can move radially or
    // sideways.
    e.Pair(t, Direction(t, c));
    // The circle takes its radius from b1, so it follows the dimension arc through its first end.
    // If b1 falls on the centre, no circle is added.
    e.CircleThrough(c, b1);
    e.Ortho(b1);
    e.Ortho(b2);
    e.Ortho(t);
}

void ArcLengthDimGrip(CCadObject& o, int index, const Emit& e)
{
    CCadArcLengthDimData* d = GetArcLengthDimData(o);
    if (!d)
        return;
    // The start angle goes with the first point of each pair and the end angle with the second.
    // Swapping them would turn the lines at both ends.
    const double a1 = d->startAngle, a2 = d->endAngle;
    const VERTEX A1 = GetArcDimStart(o), A2 = GetArcDimEnd(o);
    const VERTEX B1 = GetArcDimLineStart(o), B2 = GetArcDimLineEnd(o);
    const VERTEX C = d->centre, T = d->textPosition;
    switch (index)
    {
    // Grips come in pairs here: 0 and 1 give the same elements, and so do 2 and 3, so both ends
    // are tracked whichever is dragged.
    case 0:
    case 1:
        e.Pair(A1, a1);
        e.Pair(A2, a2);
        e.Ortho(A1);
        e.Ortho(A2);
        break;
    case 2:
    case 3:
        DimArcEndTracks(e, B1, B2, a1, a2);
        break;
    case 4:
        // One line from the centre, on which the gripped point can slide in or out. It is skipped
        // when the two points coincide.
        e.Through(C, GetArcDimLineThird(o), TRACK_TANGENT);
        break;
    case 5:
        DimArcTextTracks(e, B1, B2, a1, a2, T, C);
        break;
    default:
        break;
    }
}

void OrdinateDimGrip(CCadObject& o, int index, const Emit& e)
{
    CCadOrdinateDimData* d = GetOrdinateDimData(o);
    if (!d || (index != 0 && index != 1))
        return;
    // Both points are tracked for either grip, and through Kind2, so the axis lines do not depend
    // on the ortho flag.
    e.Kind2(d->feature);
    e.Kind2(d->leaderEnd);
    e.Diagonals(d->feature);
    e.Diagonals(d->leaderEnd);
}

void AngularDimGrip(CCadObject& o, int index, const Emit& e)
{
    CCadAngularDimData* d = GetAngularDimData(o);
    if (!d)
        return;
    const double a1 = d->startAngle, a2 = d->endAngle;
    const VERTEX Vx = d->vertex, T = d->textPosition;
    const VERTEX B1 = GetAngularDimArcStart(o), B2 = GetAngularDimArcEnd(o);
    switch (index)
    {
    case 0:
    case 1:
        // The two points may lie at different distances from the vertex, so each gets its own
        // circle. The pairs at the vertex then follow the start and end angles.
        e.CircleThrough(Vx, GetAngularDimPoint1(o));
        e.Pair(Vx, a1);
        e.CircleThrough(Vx, GetAngularDimPoint2(o));
        e.Pair(Vx, a2);
        e.Ortho(Vx);
        break;
    case 2:
    case 3:
        DimArcEndTracks(e, B1, B2, a1, a2);
        break;
    case 4:
        e.Through(Vx, GetAngularDimArcThird(o), TRACK_TANGENT);
        break;
    case 5:
        DimArcTextTracks(e, B1, B2, a1, a2, T, Vx);
        break;
    default:
        break;
    }
}

void RadialDimGrip(CCadObject& o, int index, const Emit& e)
{
    CCadRadialDimData* d = GetRadialDimData(o);
    if (!d)
        return;
    const double alpha = d->dimAngle;
    const VERTEX C = d->centre, P0 = GetRadialDimPoint(o), P1 = GetRadialDimLeaderPoint(o),
                 T = d->textPosition;
    switch (index)
    {
    case 0:
        e.Pair(P0, alpha);
        e.Perp(C, alpha);
        // Grip 0 uses the stored radius, while grip 1 below takes the distance from the centre to
        // the leader point, so the two circles can differ in size.
        e.Circle(C, d->radius);
        e.Ortho(P0);
        e.Ortho(C);
        break;
    case 1:
        e.Pair(P1, alpha);
        e.Perp(C, alpha);
        e.CircleThrough(C, P1);
        e.Ortho(P1);
        e.Ortho(C);
        break;
    case 2:
        e.Pair(P1, alpha);
        // A second pair at the leader point follows the line to the text, beside the one along the
        // dimension angle.
        e.Pair(P1, Direction(T, P1));
        e.Ortho(P1);
        e.Ortho(T);
        break;
    default:
        break;
    }
}

void ToleranceFrameGrip(CCadObject& o, int index, const Emit& e)
{
    CCadToleranceData* d = ToleranceData(o);
    const std::vector<CSegment> segs = SegmentsOf(o.curve.get());
    // Grip 0 has no elements here. The test for an empty list must come before the next line,
    // where size() - 1 would wrap round to a huge number.
    if (!d || index < 1 || segs.empty())
        return;
    // Grip 1 maps to the end of segment 0, grip 2 to the end of segment 1, and larger indexes stop
    // at the last segment. With 4 segments, index 7 gives n = 3.
    const size_t n = std::min(static_cast<size_t>(index - 1), segs.size() - 1);
    const VERTEX p = V(segs[n].endX, segs[n].endY);
    e.Pair(p, d->angle);
    e.Ortho(p);
    e.Diagonals(p);
}

void LeaderGrip(CCadObject& o, int index, const Emit& e)
{
    CCadLeaderData* d = GetLeaderData(o);
    if (!d || index < 0 || index >= d->vertices.GetSize())
        return;
    const VERTEX vi = *d->vertices.GetAt(index);
    // Adds the elements at an adjacent vertex. The direction from vi to n makes the tangent line
    // run through both vertices, so dragging along it keeps the slope of that leg.
    auto neighbour = [&](int j)
    {
        const VERTEX n = *d->vertices.GetAt(j);
        e.Pair(n, Direction(vi, n));
        e.Ortho(n);
        e.Diagonals(n);
    };
    // An end vertex has one neighbour and an inner vertex two. With 3 vertices, index 0 uses
    // vertex 1, and index 1 uses vertices 0 and 2.
    if (index > 0)
        neighbour(index - 1);
    if (index + 1 < d->vertices.GetSize())
        neighbour(index + 1);
    e.Ortho(vi);
    e.Diagonals(vi);
}

// ---- type 2 grips ----
void LineType2(CCadObject& o, VERTEX p, int, const Emit& e)
{
    GeoPoint s, t;
    // Lines, construction lines and rays share this function. It needs both a start and an end
    // point to derive the direction, and adds nothing when either is not available.
    if (!GeoCurveStartPoint(o.curve.get(), &s) || !GeoCurveEndPoint(o.curve.get(), &t))
        return;
    e.Pair(p, std::atan2(t.y - s.y, t.x - s.x));
    e.Ortho(p);
    e.Diagonals(p);
}

void ArcType2(CCadObject& o, VERTEX p, int, const Emit& e)
{
    const std::vector<CSegment> segs = SegmentsOf(o.curve.get());
    if (segs.empty() || !segs.front().isArc)
        return;
    const VERTEX c = V(segs.front().centerX, segs.front().centerY);
    // A line through the centre meets the arc at a right angle, which is why it is marked as
    // perpendicular although it is built from two points.
    e.Through(c, p, TRACK_PERPENDICULAR);
    e.Ortho(c);
}

void CircleType2(CCadObject& o, VERTEX, int, const Emit& e)
{
    GeoPoint c;
    // With ortho off the function stops here, so the diagonals are left out as well, whatever the
    // 45 degree setting is.
    if (!e.ortho || !GeoArcGetCentre(o.curve.get(), &c))
        return;
    e.Ortho(V(c));
    e.Diagonals(V(c));
}

void NearestPair(CCadObject& o, VERTEX p, GeoCurve* c, const Emit& e)
{
    double x = 0, y = 0, angle = 0;
    // The elements go through the nearest point on the curve and use the angle reported there, not
    // the grip position itself. PolylineType2 passes no curve, RegionType2 passes the contour it
    // found.
    if (!o.GetNearestPoint(p.x, p.y, &x, &y, &angle, c))
        return;
    const VERTEX q = V(x, y);
    e.Pair(q, angle);
    e.Ortho(q);
    e.Diagonals(q);
}

void PolylineType2(CCadObject& o, VERTEX p, int, const Emit& e)
{
    NearestPair(o, p, nullptr, e);
}

void EllipseType2(CCadObject& o, VERTEX, int index, const Emit& e)
{
    GeoPoint c;
    double axes[3] = {0, 0, 0};
    if (!GeoConicGetEllipse(o.curve.get(), &c, axes))
        return;
    // Index 0 gets just the two axis lines, whatever the ortho flag. Other indexes get a line
    // through the centre along the ellipse's rotation, axes[2].
    if (index == 0)
    {
        e.Kind2(V(c));
        return;
    }
    e.Tang(V(c), axes[2]);
    e.Ortho(V(c));
}

void PointType2(CCadObject& o, VERTEX, int, const Emit& e)
{
    PointAt(o, e);
}

void RegionType2(CCadObject& o, VERTEX p, int index, const Emit& e)
{
    int contour = -1, offset = 0;
    GeoCurve* c = nullptr;
    // Type 2 grips of a region are looked up by segment, type 1 grips by vertex. The offset is not
    // needed afterwards, because NearestPair searches the contour by position.
    if (o.FindRegionSegmentContour(index, &contour, &c, &offset) && c)
        NearestPair(o, p, c, e);
}

void TextType2(CCadObject& o, VERTEX, int index, const Emit& e)
{
    TextGrip(o, index, e);
}

void AttributeType2(CCadObject& o, VERTEX, int index, const Emit& e)
{
    AttributeGrip(o, index, e);
}

void BoxType2(CCadObject& o, VERTEX r, VERTEX p, int index, const Emit& e)
{
    const std::vector<CSegment> segs = SegmentsOf(o.curve.get());
    if (index < 0 || index > 5)
        return;
    // Indexes 0 to 3 stand for the edges and also get the line from r to the edge's midpoint.
    // Index 4 gets just the line from r to p, and index 5 neither of them.
    if (index <= 3 && static_cast<size_t>(index) < segs.size())
    {
        CSegment s = segs[static_cast<size_t>(index)];
        // The midpoint is refreshed on a copy before midX and midY are read below.
        s.UpdateMidPoint();
        e.Through(r, V(s.midX, s.midY), TRACK_PERPENDICULAR);
    }
    if (index <= 4)
        e.Through(r, p, TRACK_PERPENDICULAR);
    e.Ortho(r);
    e.Diagonals(r);
}

void RichTextType2(CCadObject& o, VERTEX p, int index, const Emit& e)
{
    if (CCadRichTextData* d = o.GetRichTextData())
        BoxType2(o, d->centre, p, index, e);
}

void RasterType2(CCadObject& o, VERTEX p, int index, const Emit& e)
{
    if (CCadRasterData* d = o.GetRasterData())
        BoxType2(o, d->insertion, p, index, e);
}

void PrintAreaType2(CCadObject& o, VERTEX p, int index, const Emit& e)
{
    CRectD box;
    // The middle is a plain average of opposite sides, so it does not matter which of top and
    // bottom is larger.
    o.GetExtents(&box);
    BoxType2(o, V((box.left + box.right) / 2, (box.top + box.bottom) / 2), p, index, e);
}

void InsertType2(CCadObject& o, VERTEX, int index, const Emit& e)
{
    InsertGrip(o, index, e);
}

void XRefType2(CCadObject& o, VERTEX, int index, const Emit& e)
{
    XRefGrip(o, index, e);
}

void LinearDimType2(CCadObject& o, VERTEX, int, const Emit& e)
{
    if (CCadLinearDimData* d = GetLinearDimData(o))
    {
        e.Pair(d->textPosition, LinearTheta(*d));
        e.Ortho(d->textPosition);
        e.Diagonals(d->textPosition);
    }
}

void ArcLengthDimType2(CCadObject& o, VERTEX, int index, const Emit& e)
{
    CCadArcLengthDimData* d = GetArcLengthDimData(o);
    if (!d)
        return;
    const VERTEX C = d->centre, T = d->textPosition;
    if (index == 0)
    {
        // The text has two pairs, one along its own angle and one towards the centre, so it can
        // follow its baseline or move radially.
        e.Pair(T, d->textAngle);
        e.Pair(GetArcDimLineStart(o), d->startAngle);
        e.Pair(GetArcDimLineEnd(o), d->endAngle);
        e.Pair(T, Direction(T, C));
        e.Ortho(T);
    }
    else if (index == 1)
    {
        e.Pair(C, d->startAngle);
        e.Pair(C, d->endAngle);
        e.Ortho(C);
    }
}

void OrdinateDimType2(CCadObject& o, VERTEX, int index, const Emit& e)
{
    CCadOrdinateDimData* d = GetOrdinateDimData(o);
    if (!d)
        return;
    if (index == 0)
    {
        e.Pair(d->leaderEnd, d->textAngle);
        e.Ortho(d->leaderEnd);
        e.Diagonals(d->leaderEnd);
    }
    else if (index == 1)
    {
        // The origin gets its axis lines through Kind2 whatever the ortho flag, while the leader
        // end above follows the flag.
        e.Kind2(d->origin);
        e.Diagonals(d->origin);
    }
}

void AngularDimType2(CCadObject& o, VERTEX, int index, const Emit& e)
{
    CCadAngularDimData* d = GetAngularDimData(o);
    if (!d)
        return;
    const VERTEX Vx = d->vertex, T = d->textPosition;
    if (index == 0)
    {
        e.Pair(T, d->textAngle);
        e.Pair(GetAngularDimArcStart(o), d->startAngle);
        e.Pair(GetAngularDimArcEnd(o), d->endAngle);
        e.Pair(T, Direction(T, Vx));
        e.Ortho(T);
    }
    else if (index == 1)
    {
        e.Pair(Vx, d->startAngle);
        e.Pair(Vx, d->endAngle);
        // The mean of the two angles gives the bisector: 0.2 and 1.0 give 0.6. A full turn more in
        // one angle shifts the mean by pi, which is still the same straight line.
        e.Pair(Vx, (d->startAngle + d->endAngle) / 2);
        e.Ortho(Vx);
    }
}

void RadialDimType2(CCadObject& o, VERTEX, int index, const Emit& e)
{
    CCadRadialDimData* d = GetRadialDimData(o);
    if (!d)
        return;
    const VERTEX C = d->centre, T = d->textPosition;
    if (index == 0)
    {
        const VERTEX P1 = GetRadialDimLeaderPoint(o);
        e.Pair(T, d->textAngle);
        e.Pair(T, d->dimAngle);
        // This pair lies at the leader point and not at the text. Its tangent line passes through
        // both.
        e.Pair(P1, Direction(T, P1));
        e.Ortho(T);
        e.Diagonals(T);
    }
    else if (index == 1)
    {
        e.Pair(C, d->dimAngle);
        e.Ortho(C);
        e.Diagonals(C);
    }
}

void ToleranceFrameType2(CCadObject& o, VERTEX, int, const Emit& e)
{
    if (CCadToleranceData* d = ToleranceData(o))
    {
        e.Pair(d->insertion, d->angle);
        e.Ortho(d->insertion);
        e.Diagonals(d->insertion);
    }
}

void LeaderType2(CCadObject& o, VERTEX, int index, const Emit& e)
{
    CCadLeaderData* d = GetLeaderData(o);
    if (!d)
        return;
    const int n = static_cast<int>(d->vertices.GetSize());
    // Index i stands for the leg from vertex i to vertex i + 1, and its midpoint is tracked. With
    // 3 vertices, 0 and 1 are legs, and index 2 goes on to the end point below.
    if (index >= 0 && index + 1 < n)
    {
        const VERTEX a = *d->vertices.GetAt(index), b = *d->vertices.GetAt(index + 1);
        const VERTEX m = V((a.x + b.x) / 2, (a.y + b.y) / 2);
        e.Pair(m, Direction(m, a));
        e.Ortho(m);
        e.Diagonals(m);
        return;
    }
    VERTEX anchor;
    if (!GetLeaderEndPoint(o, &anchor))
        return;
    e.Pair(anchor, d->annotationAngle);
    // The last leg's direction needs the vertex before the last, so a leader with fewer than two
    // vertices gets just the pair along the annotation angle.
    if (n >= 2)
        e.Pair(anchor, Direction(anchor, *d->vertices.GetAt(n - 2)));
    e.Ortho(anchor);
    e.Diagonals(anchor);
}

using Type2Fn = void (*)(CCadObject& o, VERTEX p, int index, const Emit& e);

void NoType2(CCadObject&, VERTEX, int, const Emit&) {}

// One row for each object kind. Both pointers must be set, with Nothing or NoType2 for an empty
// case, because the entry points call them without a null test.
struct TrackingRow
{
    GripFn grip;
    Type2Fn type2;
};

// Indexed directly by the object's type, so the row order must match the kind numbers. A row left
// out at the end would compile with null pointers, which HasTrackingRow and HasType2TrackingRow
// report as false.
constexpr TrackingRow kTrackingRows[kCadObjectKindCount] = {
    {Nothing, NoType2},                        // 0
    {LineGrip, LineType2},                     // 1 Line
    {Nothing, LineType2},                      // 2 Construction line
    {Nothing, LineType2},                      // 3 Ray
    {ArcGrip, ArcType2},                       // 4 Arc
    {Nothing, CircleType2},                    // 5 Circle
    {PolylineGrip, PolylineType2},             // 6 Polyline
    {Nothing, NoType2},                        // 7 Spline
    {Nothing, EllipseType2},                   // 8 Ellipse
    {Nothing, EllipseType2},                   // 9 Elliptical arc
    {PointGrip, PointType2},                   // 10 Point
    {Nothing, NoType2},                        // 11 Smart shape
    {RegionGrip, RegionType2},                 // 12 Region
    {TextGrip, TextType2},                     // 13 Text
    {PolylineGrip, PolylineType2},             // 14 Text on a path
    {BoxCornerGrip, RichTextType2},            // 15 Rich-text box
    {BoxCornerGrip, RasterType2},              // 16 Raster image
    {LinearDimGrip, LinearDimType2},           // 17 Linear dimension
    {ArcLengthDimGrip, ArcLengthDimType2},     // 18 Arc-length dimension
    {OrdinateDimGrip, OrdinateDimType2},       // 19 Ordinate dimension
    {AngularDimGrip, AngularDimType2},         // 20 Angular dimension
    {RadialDimGrip, RadialDimType2},           // 21 Radial dimension
    {ToleranceFrameGrip, ToleranceFrameType2}, // 22 Tolerance frame
    {LeaderGrip, LeaderType2},                 // 23 Leader
    {Nothing, NoType2},                        // 24
    {InsertGrip, InsertType2},                 // 25 Block insert
    {AttributeGrip, AttributeType2},           // 26 Attribute
    {XRefGrip, XRefType2},                     // 27 External reference
    {BoxCornerGrip, PrintAreaType2},           // 28 Print area
};

const TrackingRow* RowOf(const CCadObject& o)
{
    // The type is checked against both ends of the table before it is used as an index. A kind
    // outside it gives null, and the entry points then add nothing.
    return o.type >= 0 && o.type < kCadObjectKindCount ? &kTrackingRows[o.type] : nullptr;
}
} // namespace

bool HasTrackingRow(int kind)
{
    // Tells whether the row is filled in, not whether the kind yields elements: a row that holds
    // Nothing also counts as true.
    return kind >= 0 && kind < kCadObjectKindCount && kTrackingRows[kind].grip != nullptr;
}

bool HasType2TrackingRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kTrackingRows[kind].type2 != nullptr;
}

void CCadObject::AddGripTrackingElements(int index, CTrackingElementSink* list, BOOL ortho,
                                         const CSnapSettings* settings)
{
    const TrackingRow* row = RowOf(*this);
    // The grip functions hand the curve to the geometry calls without testing it, so an object
    // without one stops here. The index is not checked, and each function guards its own range.
    if (!list || !row || !curve)
        return;
    // Without settings the 45 degree lines stay off and the rest is still added.
    const Emit e{list, ortho != 0, settings && settings->m_bSmartPolarSnap45};
    row->grip(*this, index, e);
}

void CCadObject::AddType2GripTrackingElements(int index, CTrackingElementSink* list, BOOL ortho,
                                              const CSnapSettings* settings)
{
    const TrackingRow* row = RowOf(*this);
    // Unlike the type 1 call, this one reads the grip's position from the stored list, so the
    // index must lie inside that list.
    if (!list || !row || !curve || index < 0 || index >= type2Grips.GetSize())
        return;
    const Emit e{list, ortho != 0, settings && settings->m_bSmartPolarSnap45};
    row->type2(*this, *type2Grips.GetAt(index), index, e);
}
