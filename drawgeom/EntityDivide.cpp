// Divide: equally spaced points along an entity; the point of an outline at an abscissa;
// the measures of a spline's control polygon.
#include "drawgeom/KindTables.h"

#include "core/RectD.h"
#include "core/Segment.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"

#include <cmath>
#include <numbers>

namespace
{
using DivideFn = int (*)(CCadObject&, CVertexList*, int);

// Places n evenly spaced points along an entity and answers a few related questions about
// outlines, splines and smart shapes. Divide refuses bad input, settles a single point and
// entities shorter than 1 by itself, and sends the rest through kDivideByKind, so the functions
// there can count on n >= 2. This empty function doubles as a marker: Divide compares the row with
// its address to recognise kinds that cannot be divided. The smart shape code further down cuts a
// shape's outline into four separate entities, using the shape's rounding points.
int DivideNothing(CCadObject&, CVertexList*, int)
{
    return 0;
}

// Both ends belong to the n points, so there are n - 1 intervals: length 10 with n = 5 gives a
// step of 2.5.
int DivideLine(CCadObject& o, CVertexList* out, int n)
{
    GeoPoint s, e;
    if (!o.GetEndPoint(0, &s) || !o.GetEndPoint(1, &e))
        return n;
    const double d = std::hypot(e.x - s.x, e.y - s.y);
    // Without a length there is no direction to divide by; the start is repeated n times.
    if (!(d > 0))
    {
        for (int i = 0; i < n; ++i)
            out->AddVertex(s.x, s.y, 1);
        return n;
    }
    const double ux = (e.x - s.x) / d, uy = (e.y - s.y) / d, step = d / (n - 1);
    for (int i = 0; i < n; ++i)
        out->AddVertex(s.x + i * step * ux, s.y + i * step * uy, 1);
    return n;
}

// A closed circle has n intervals for n points. Counting from 1 puts the last point at angle 0: n
// = 4 gives 90, 180, 270 and 360 degrees.
int DivideCircle(CCadObject& o, CVertexList* out, int n)
{
    GeoPoint c;
    double r = 0, start = 0, sweep = 0;
    int orientation = 0;
    if (!GeoArcGetData(o.curve.get(), &c, &r, &start, &sweep, &orientation))
        return n;
    const double a = 2 * std::numbers::pi / n;
    for (int i = 1; i <= n; ++i)
        out->AddVertex(c.x + r * std::cos(i * a), c.y + r * std::sin(i * a), 1);
    return n;
}

int DividePoint(CCadObject& o, CVertexList* out, int n)
{
    GeoPoint c;
    if (!GeoArcGetCentre(o.curve.get(), &c))
        return n;
    for (int i = 0; i < n; ++i)
        out->AddVertex(c.x, c.y, 1);
    return n;
}

// Along the drawn curve's segments, the step measured across the joints.
int DivideAlong(CCadObject& o, CVertexList* out, int n)
{
    GeoCurve* drawn = o.GetGeometry(0);
    if (!drawn)
        return n;
    // Measured on the whole curve, since the steps run on across the segments.
    const double step = GeoCurveLength(drawn) / (n - 1);
    CSegmentPath path;
    o.GetSegments(&path, FALSE, drawn);
    if (path.GetSize() == 0)
    {
        GeoPoint s;
        if (GetContourStartPoint(drawn, &s))
            for (int i = 0; i < n; ++i)
                out->AddVertex(s.x, s.y, 1);
        return n;
    }
    const CSegment* first = path.GetSegment(0);
    out->AddVertex(first->startX, first->startY, 1);
    // The length walked since the last point. Segments of 4 and 6 with n = 5 have a step of 2.5:
    // the first gives a point at 2.5 and carries 1.5, so the second gives points at 1 and 3.5
    // along it, which is 5 and 7.5 in all.
    double carried = 0;
    int j = 1;
    // A step of zero would never use up a segment; then just the start and the end are written.
    if (step > 0 && std::isfinite(step))
        for (INT_PTR i = 0; i < path.GetSize(); ++i)
        {
            const CSegment& s = *path.GetSegment(i);
            const double l = s.Length();
            double rest = l;
            if (l > step - carried)
            {
                const double firstAt = step - carried;
                for (int k = 0;; ++k)
                {
                    double x = 0, y = 0;
                    // The index test keeps rounding from adding a point near the end, which is
                    // written after the loop.
                    if (s.PointAtDistance(k * step + firstAt, x, y) && j < n - 1)
                        out->AddVertex(x, y, 1);
                    rest -= step - carried;
                    carried = 0;
                    ++j;
                    if (rest <= step)
                        break;
                }
            }
            // A point that falls exactly on a joint is not placed yet: carried then equals the
            // step, and the next segment places it at distance 0.
            carried += rest;
        }
    const CSegment* last = path.GetSegment(path.GetSize() - 1);
    out->AddVertex(last->endX, last->endY, 1);
    return n;
}

// Indexed by the entity's type, so the order must follow the kind numbers.
constexpr DivideFn kDivideByKind[kCadObjectKindCount] = {
    &DivideNothing, // 0
    &DivideLine,    // 1 Line
    &DivideNothing, // 2 Construction line
    &DivideNothing, // 3 Ray
    &DivideAlong,   // 4 Arc
    &DivideCircle,  // 5 Circle
    &DivideAlong,   // 6 Polyline
    &DivideAlong,   // 7 Spline
    &DivideAlong,   // 8 Ellipse
    &DivideAlong,   // 9 Elliptical arc
    &DividePoint,   // 10 Point
    &DivideAlong,   // 11 Smart shape
    &DivideAlong,   // 12 Region
    &DivideNothing, // 13 Text
    &DivideNothing, // 14 Text on a path
    &DivideAlong,   // 15 Rich-text box
    &DivideAlong,   // 16 Raster image
    &DivideNothing, // 17 Linear dimension
    &DivideNothing, // 18 Arc length
    &DivideNothing, // 19 Ordinate
    &DivideNothing, // 20 Angular
    &DivideNothing, // 21 Radial
    &DivideNothing, // 22 Tolerance frame
    &DivideNothing, // 23 Leader
    &DivideNothing, // 24
    &DivideNothing, // 25 Block insert
    &DivideNothing, // 26 Attribute
    &DivideNothing, // 27 External reference
    &DivideNothing, // 28 Print area
};
} // namespace

// Also true for kinds whose row is DivideNothing; it tells that the table is filled, not that the
// kind can be divided.
bool HasDivideRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kDivideByKind[kind];
}

int CCadObject::Divide(CVertexList* out, int n)
{
    if (!out || n <= 0 || !curve || type < 0 || type >= kCadObjectKindCount)
        return 0;
    // Comes before the shortcuts below, which would otherwise give points for kinds that cannot be
    // divided.
    if (kDivideByKind[type] == &DivideNothing)
        return 0;
    // One point: the start alone (the step of n - 1 intervals has no meaning).
    if (n == 1)
    {
        GeoPoint s;
        if (!GetEndPoint(0, &s))
            return 0;
        out->AddVertex(s.x, s.y, 1);
        return 1;
    }
    const double L = GetLength();
    // Short entities are not walked: the points are spread along the chord between the ends, or
    // all put at the centre of the extents when an end is missing or lies outside them.
    if (L < 1.0)
    {
        GeoPoint s, e;
        CRectD ext;
        GetExtents(&ext);
        if (GetEndPoint(0, &s) && GetEndPoint(1, &e) && ext.PtInRect(s.x, s.y) && ext.PtInRect(e.x, e.y))
        {
            for (int i = 0; i < n; ++i)
                out->AddVertex(s.x + i * (e.x - s.x) / (n - 1), s.y + i * (e.y - s.y) / (n - 1), 1);
            return n;
        }
        const VERTEX c = ext.CenterPoint();
        for (int i = 0; i < n; ++i)
            out->AddVertex(c.x, c.y, 1);
        return n;
    }
    return kDivideByKind[type](*this, out, n);
}

BOOL CCadObject::GetPointAtX(double x, VERTEX* out)
{
    if (!out || !GetGeometry(0))
        return FALSE;
    const double tol = CadTolerance();
    GeoPoint p;
    // The outline is taken to start near x = 0 and to run to the right edge of its extents: close
    // to either side the end point itself is the answer, with no intersection.
    if (x < tol)
    {
        if (!GetEndPoint(0, &p))
            return FALSE;
        *out = VERTEX{p.x, p.y, 1, 0, 0};
        return TRUE;
    }
    CRectD ext;
    GetExtents(&ext);
    if (x > ext.right - tol)
    {
        if (!GetEndPoint(1, &p))
            return FALSE;
        *out = VERTEX{p.x, p.y, 1, 0, 0};
        return TRUE;
    }
    // A temporary vertical line at x is intersected with the outline; of several hits the first
    // one in the list counts.
    CCadObject probe;
    probe.SetLine(VERTEX{x, -10, 1, 0, 0}, VERTEX{x, 10, 1, 0, 0}, CAD_OBJ_LINE);
    CVertexList hits;
    Intersect(&probe, &hits, FALSE);
    if (hits.GetSize() == 0)
        return FALSE;
    *out = *hits.GetAt(0);
    return TRUE;
}

int CCadObject::GetSplineControlPointCount() const
{
    const CCadSplineData* s = type == CAD_OBJ_SPLINE ? GetSplineData() : nullptr;
    return s ? static_cast<int>(s->points.GetSize()) : 0;
}

// The distance is to the points of the control polygon, not to the curve or the polygon's sides.
// Minus 1 means no answer: not a spline, or fewer than two points.
double CCadObject::GetNearestControlPointDistance(double x, double y) const
{
    const CCadSplineData* s = type == CAD_OBJ_SPLINE ? GetSplineData() : nullptr;
    if (!s || s->points.GetSize() < 2)
        return -1.0;
    double best = -1.0;
    for (INT_PTR i = 0; i < s->points.GetSize(); ++i)
    {
        const VERTEX* p = s->points.GetAt(i);
        const double d = std::hypot(p->x - x, p->y - y);
        if (best < 0 || d <= best)
            best = d;
    }
    return best;
}

namespace
{
// e becomes the transition of a corner, a Polyline (a Spline transition is converted in
// place); false when it cannot be built.
bool TransitionInto(const CCadObject& shape, int corner, CCadObject* e)
{
    CCadObject t;
    if (!shape.BuildSmartShapeTransition(corner, &t) || !t.GetGeometry(0))
        return false;
    if (t.type != CAD_OBJ_POLYLINE)
        t.Explode(nullptr, nullptr, 1);
    if (t.type != CAD_OBJ_POLYLINE || !t.curve)
        return false;
    // Copy overwrites the whole entity, so its identity, layer and colour are held here and put
    // back after it.
    const int id = e->id;
    const std::int16_t layer = e->layer, color = e->color;
    e->Copy(t);
    e->id = id;
    e->layer = layer;
    e->color = color;
    return true;
}

// One rounded edge: transition of corner i, a straight run to the start of corner j, the
// transition of corner j; or the straight edge between the corners.
void RoundedEdge(const CCadObject& shape, CCadSmartShapeData& d, int i, int j, const VERTEX* a,
                 const VERTEX* b, CCadObject* e, bool withProfile)
{
    // A corner counts as rounded when its two rounding points differ by more than 0.1 in y; the
    // test on corner i decides for the whole edge.
    if (std::fabs(b[i].y - a[i].y) > 0.1)
    {
        if (!TransitionInto(shape, i, e))
            e->BeginPolyline(b[i].x, b[i].y);
        // a[j] is where the rounding of corner j begins. If that transition cannot be built, the
        // edge ends here.
        e->AppendPoint(a[j].x, a[j].y);
        CCadObject t;
        if (TransitionInto(shape, j, &t))
            CCadObject::AppendCurve(t.curve.get(), e->curve.get());
        e->UpdateCurveBox();
        return;
    }
    const VERTEX ki = *d.corners.GetAt(i), kj = *d.corners.GetAt(j);
    // A small rounding still moves the sides' ends off the corners: the edge reaches them,
    // so that the four parts meet.
    const auto apart = [](const VERTEX& p, const VERTEX& q) { return std::hypot(p.x - q.x, p.y - q.y) > 0; };
    if (apart(a[i], ki))
    {
        e->BeginPolyline(a[i].x, a[i].y);
        e->AppendPoint(ki.x, ki.y);
    }
    else
        e->BeginPolyline(ki.x, ki.y);
    if (withProfile)
    {
        // The profile's unit coordinates along and across the span.
        const double dx = kj.x - ki.x, dy = kj.y - ki.y;
        // x runs along the span and y a quarter turn to its left, both in parts of the span's
        // length: (0.5, 0.1) between (0,0) and (10,0) gives (5,1).
        for (INT_PTR p = 0; p < d.controlPoints01.GetSize(); ++p)
        {
            const VERTEX* c = d.controlPoints01.GetAt(p);
            e->AppendPoint(ki.x + c->x * dx - c->y * dy, ki.y + c->x * dy + c->y * dx);
        }
    }
    e->AppendPoint(kj.x, kj.y);
    if (apart(b[j], kj))
        e->AppendPoint(b[j].x, b[j].y);
}
} // namespace

BOOL CCadObject::SplitSmartShapeSides(CCadObject* top, CCadObject* side12, CCadObject* side30,
                                      CCadObject* bottom)
{
    CCadSmartShapeData* d = type == CAD_OBJ_SMART_SHAPE ? GetSmartShapeData() : nullptr;
    // All conditions are tested before any of the four results is written.
    if (!d || d->corners.GetSize() != 4 || !top || !side12 || !side30 || !bottom)
        return FALSE;
    VERTEX a[4], b[4];
    if (!GetSmartShapeCorners(a, b))
        return FALSE;
    // Going round the shape, a[i] is where the rounding of corner i starts and b[i] where it ends.
    // This side is laid against that sense, from a[0] up to b[3].
    side30->SetLine(a[0], b[3], CAD_OBJ_LINE);
    side12->SetLine(b[1], a[2], CAD_OBJ_LINE);
    // The control points shape just the edge from corner 0 to 1; the opposite edge is drawn
    // without them.
    RoundedEdge(*this, *d, 0, 1, a, b, bottom, true);
    RoundedEdge(*this, *d, 2, 3, a, b, top, false);
    return TRUE;
}
