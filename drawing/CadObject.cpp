/*
 * Builds, copies and measures one drawing entity, which owns a kernel curve and, depending on its
 * type, a data record, plus optional CAM attributes. The building methods replace or extend the
 * curve, then normally call Touched, which marks the entity modified and drops everything derived
 * from the old shape. Query methods work on a curve passed in, or on GetGeometry(0) when it is
 * null. The typed data accessors check the type field first, so code that creates a record sets
 * the type before asking for it. Closeness tests outside the kernel share the tolerance given by
 * CadTolerance.
 */
#include "drawing/CadObject.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/RectD.h"
#include "core/Segment.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadCurveUtil.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoSpline.h"
#include "geokernel/GeoVector.h"
#include "toolpaths/CadObjectCam.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace cadcurve;

// Kernel curves must be released by the kernel's own function, so smart pointers holding them need
// this deleter.
void GeoCurveDeleter::operator()(GeoCurve* c) const
{
    GeoCurveFree(c);
}

// The value is read from the options at each call, so a changed setting affects the next
// comparison without any refresh.
double CadTolerance()
{
    return g_Opzioni.m_dTollUnits;
}

CCadObject::CCadObject(int newId) : id(newId)
{
    Clear(FALSE, FALSE);
}

CCadObject::~CCadObject()
{
    Clear(FALSE, FALSE);
    linetypePath.reset();
    derivedCurve.reset();
}

// Call this after the curve has been changed. It leaves the curve itself alone and only removes
// what was computed from it.
void CCadObject::Touched()
{
    flags |= CADOBJ_MODIFIED;
    InvalidateCache();
}

// Curve, flags, data record and CAM attributes always go; the id and the drawing attributes go
// only on request. The name, the links and the pen fields are not reset here.
void CCadObject::Clear(BOOL resetId, BOOL resetAttributes)
{
    ClearGeometry();
    erased = 0;
    if (resetId)
        id = 0;
    if (resetAttributes)
    {
        layer = 0;
        linetype = -1;
        lineweight = -1;
        color = -1;
        linetypeScale = 1.0f;
    }
    flags = 0;
    flags2 = 0;
    if (auto* spline = dynamic_cast<CCadSplineData*>(data.get()))
        spline->points.RemoveAll();
    data.reset();
    cam.reset();
    type = CAD_OBJ_EMPTY;
}

// Curves, linetype path, data record and CAM attributes are duplicated, so each entity owns its
// own. The id is not copied, the erased mark ends up 0 whatever the source has, and grips are left
// to be made again.
void CCadObject::Copy(const CCadObject& src)
{
    // Clear would destroy the source before anything was read from it.
    if (&src == this)
        return;
    Clear(FALSE, FALSE);
    if (src.curve)
        curve.reset(GeoCurveCopy(src.curve.get()));
    if (src.derivedCurve)
        derivedCurve.reset(GeoCurveCopy(src.derivedCurve.get()));
    if (src.linetypePath)
        linetypePath = src.linetypePath->Clone();
    type = src.type;
    layer = src.layer;
    linetype = src.linetype;
    lineweight = src.lineweight;
    color = src.color;
    linetypeScale = src.linetypeScale;
    for (int i = 0; i < 8; ++i)
        runtimeBlock[i] = src.runtimeBlock[i];
    markerColor = src.markerColor;
    flags = src.flags;
    flags2 = src.flags2;
    for (int i = 0; i < 5; ++i)
        links[i] = src.links[i];
    penStyle = src.penStyle;
    penWidth = src.penWidth;
    extra1 = src.extra1;
    extra2 = src.extra2;
    name = src.name;
    runtimeLink1 = src.runtimeLink1;
    runtimeLink2 = src.runtimeLink2;
    runtimeLinkIndex = src.runtimeLinkIndex;
    runtimeLink3 = src.runtimeLink3;
    showFrame = src.showFrame;
    sourceValue = src.sourceValue;
    shared = src.shared;
    if (src.data)
        data = src.data->Clone();
    // A reference the source could not load is tried again, quietly.
    if (CCadXRefData* x = GetXRefData(); x && !x->loaded)
        ReloadXRef(CString());
    if (src.cam)
    {
        cam = std::make_unique<CCadObjectCam>();
        cam->Copy(*src.cam);
    }
}

std::unique_ptr<CCadObject> CCadObject::Clone() const
{
    // Copy leaves the id alone, so it is handed to the constructor; the clone therefore carries
    // the same id as its source.
    auto copy = std::make_unique<CCadObject>(id);
    copy->Copy(*this);
    return copy;
}

// Removes the main curve as well as its derived data, but keeps the type, the flags and the data
// record, so a builder can reuse the record.
void CCadObject::ClearGeometry()
{
    curve.reset();
    derivedCurve.reset();
    DropDisplayCaches();
    type2Grips.RemoveAll();
}

void CCadObject::DropDisplayCaches()
{
    linetypePath.reset();
    if (data)
        data->DropDisplayCaches();
}

// Unlike ClearGeometry this keeps the main curve. Anything derived that is not dropped here would
// go on showing the old shape after an edit.
void CCadObject::InvalidateCache()
{
    type2Grips.RemoveAll();
    derivedCurve.reset();
    DropDisplayCaches();
    directionMarks.RemoveAll();
    if (cam)
        cam->DropGeneratedCurves();
}

void CCadObject::SetModified(BOOL modified)
{
    if (modified)
        flags |= CADOBJ_MODIFIED;
    else
        flags &= static_cast<BYTE>(~CADOBJ_MODIFIED);
}

void CCadObject::ShowControlFrame(BOOL show)
{
    if (show)
        flags |= CADOBJ_CONTROL_FRAME;
    else
        flags &= static_cast<BYTE>(~CADOBJ_CONTROL_FRAME);
}

// Values outside -2 to 255 become 7, so 300 and -3 both give 7. The modified flag is not set here.
void CCadObject::SetColor(short value)
{
    if (value < -2 || value > 255)
        value = 7;
    color = value;
    DropDisplayCaches();
    // This range test relies on the dimension types and the leader being numbered without a gap of
    // foreign types between them. A type inserted there would also get its text recoloured.
    if (data && type >= CAD_OBJ_DIM_LINEAR && type <= CAD_OBJ_LEADER)
        data->SetGeneratedTextColor(value);
}

BOOL CCadObject::IsPlainCurveType() const
{
    const CadObjectKind* k = GetKind();
    // An entity without a kind entry counts as a plain curve here, while IsTypeInMask answers
    // FALSE for it.
    return k ? k->plainCurve : TRUE;
}

BOOL CCadObject::IsTypeInMask(int mask) const
{
    const CadObjectKind* k = GetKind();
    return k && (static_cast<std::uint32_t>(mask) & k->mask) != 0;
}

// The kind's rule decides first, but a missing curve gives FALSE even for kinds that are always
// closed.
BOOL CCadObject::IsClosed()
{
    GeoCurve* c = GetGeometry(0);
    const CadObjectKind* k = GetKind();
    if (!c || !k)
        return FALSE;
    switch (k->closed)
    {
    case CadClosedRule::Never:
        return FALSE;
    case CadClosedRule::Always:
        return TRUE;
    case CadClosedRule::SplineData:
        if (CCadSplineData* s = GetSplineData(); s && s->closed)
            return TRUE;
        return GeoCurveIsClosed(c);
    case CadClosedRule::ByEnds:
        break;
    }
    // With two or more segments the ends are compared per axis: at a tolerance of 0.01, ends 0.005
    // apart in x and 0.009 in y count as closed, although they do not coincide. A single segment,
    // or a curve whose ends cannot be read, is left to the kernel's own test.
    if (GetSegmentCount(c) >= 2)
    {
        GeoPoint a, b;
        if (GetContourStartPoint(c, &a) && GetContourEndPoint(c, &b))
        {
            const double t = CadTolerance();
            return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t;
        }
    }
    return GeoCurveIsClosed(c);
}

// The number returned is that of segments: an open polyline through four points gives 3. Types
// other than polyline and region give 0.
int CCadObject::GetVertexCount() const
{
    if (type == CAD_OBJ_POLYLINE || type == CAD_OBJ_REGION)
        return SegmentCount(curve.get());
    return 0;
}

double CCadObject::GetRelativeTolerance()
{
    CRectD r;
    GetExtents(&r);
    const double t = CadTolerance();
    // Expresses the tolerance as a fraction of the larger side: 0.01 on a 100 by 40 entity gives
    // about 0.0001. Adding the tolerance below the line keeps the divisor above zero for an empty
    // box, where the result is 1.
    return t / (std::max(r.Width(), r.Height()) + t);
}

// ---- construction ----

void CCadObject::SetLineSegment(double x1, double y1, double x2, double y2)
{
    ClearGeometry();
    curve.reset(GeoLineNew({x1, y1}, {x2, y2}));
    Touched();
}

// The sense of turning comes from direction alone, because the sign of sweep is dropped. Like the
// line and centre-ends builders this does not set the type, which is left to the caller; the
// circle and ellipse builders do set it.
void CCadObject::SetArc(GeoPoint centre, double radius, double startAngle, double sweep, int direction)
{
    ClearGeometry();
    curve.reset(GeoArcNew(centre, radius, startAngle, std::fabs(sweep), direction));
    Touched();
}

void CCadObject::SetArcCentreEnds(GeoPoint centre, GeoPoint start, GeoPoint end, int direction)
{
    ClearGeometry();
    curve.reset(GeoArcCentreStartEnd(centre, start, end, direction));
    Touched();
}

void CCadObject::SetCircle(GeoPoint centre, double radius)
{
    ClearGeometry();
    curve.reset(GeoCircleNew(centre, radius));
    type = CAD_OBJ_CIRCLE;
    Touched();
}

void CCadObject::SetEllipse(GeoPoint centre, double a, double b, double rotation)
{
    ClearGeometry();
    curve.reset(GeoEllipseNew(centre, a, b, rotation));
    type = CAD_OBJ_ELLIPSE;
    Touched();
}

// A point at parameter t is (a cos t, b sin t), so tan t equals tan(polar) * a / b. The arctangent
// only yields values within a quarter turn of zero, and the loop puts back the lost half turns.
// With a = 2, b = 1 and polar 2.356 it gives -1.107, and one step of pi makes that 2.034. A zero b
// or a non-finite angle is returned unchanged.
double PolarToEllipseParameter(double polar, double a, double b)
{
    if (!std::isfinite(polar) || !(std::fabs(b) > 0))
        return polar;
    double t = std::atan2(std::tan(polar) * (a / b), 1.0);
    // Bounded: each step moves by pi towards the polar angle.
    for (int i = 0; i < 64 && std::fabs(t - polar) > kPi / 2; ++i)
        t += t > polar ? -kPi : kPi;
    return t;
}

void CCadObject::SetEllipticalArc(GeoPoint centre, double a, double b, double rotation, double startAngle,
                                  double endAngle, BOOL startIsParam, BOOL endIsParam)
{
    // Polar angles are converted before the axes may be exchanged, since they refer to a and b as
    // passed in.
    if (!startIsParam)
        startAngle = PolarToEllipseParameter(startAngle, a, b);
    if (!endIsParam)
        endAngle = PolarToEllipseParameter(endAngle, a, b);
    // The kernel reads an ellipse back with its longer axis first: the same curve with the axes
    // exchanged is turned by a quarter, and its parameters count from the new first axis.
    if (std::fabs(b) > std::fabs(a))
    {
        // For example a = 1, b = 3, rotation 0 and start pi/2 become a = 3, b = 1, rotation pi/2
        // and start 0; both describe the point (0, 3) from the centre.
        std::swap(a, b);
        rotation += kPi / 2;
        startAngle -= kPi / 2;
        endAngle -= kPi / 2;
    }
    // Both angles are first brought into one turn, then the end is lifted past the start if
    // needed: 350 and 10 degrees become 350 and 370.
    WrapAngle(&startAngle, 0.0);
    WrapAngle(&endAngle, 0.0);
    // end >= start by whole turns; both are within 0..2 pi here, so one turn suffices.
    for (int i = 0; i < 4 && startAngle > endAngle; ++i)
        endAngle += kTwoPi;
    ClearGeometry();
    // The kernel curve is the full ellipse; the limits of the arc exist only in the data record.
    curve.reset(GeoEllipseNew(centre, a, b, rotation));
    // The type has to be set first, as GetEllipticalArcData gives null for other types. A record
    // already of the right class is reused, and any other is replaced.
    type = CAD_OBJ_ELLIPTICAL_ARC;
    auto* arc = GetEllipticalArcData();
    if (!arc)
    {
        data = std::make_unique<CCadEllipticalArcData>();
        arc = GetEllipticalArcData();
    }
    arc->startAngle = startAngle;
    arc->endAngle = endAngle;
    Touched();
}

namespace
{
enum class SplineKind
{
    Open,
    Closed,
    Tangents
};

// Shared by the three spline setters. A null list rebuilds the spline from the points already
// stored in the entity, and the list may also be the entity's own. A list passed in is itself
// thinned of points closer than the tolerance, so the caller's copy changes.
BOOL BuildSpline(CCadObject* e, CVertexList* points, SplineKind kind, GeoPoint st, GeoPoint et)
{
    const std::int16_t oldType = e->type;
    e->type = CAD_OBJ_SPLINE;
    if (!e->GetSplineData())
        e->data = std::make_unique<CCadSplineData>();
    CCadSplineData* s = e->GetSplineData();
    const double tol = CadTolerance();
    if (points)
    {
        points->RemoveClosePoints(tol);
        if (points != &s->points)
            s->points.Copy(*points);
    }
    s->points.RemoveClosePoints(tol);
    // One remaining point makes no spline. The entity then gets its old type back and keeps its
    // curve, but its data record is gone.
    if (s->points.GetSize() < 2)
    {
        e->data.reset();
        e->type = oldType;
        return FALSE;
    }
    std::vector<GeoPoint> pts;
    pts.reserve(static_cast<size_t>(s->points.GetSize()));
    for (INT_PTR i = 0; i < s->points.GetSize(); ++i)
        pts.push_back({s->points[i]->x, s->points[i]->y});
    const int n = static_cast<int>(pts.size());
    GeoCurve* c = nullptr;
    switch (kind)
    {
    case SplineKind::Open:
        c = GeoSplineInterpolatePoints(pts.data(), n);
        break;
    case SplineKind::Closed:
        c = GeoSplineInterpolateClosed(pts.data(), n, 3);
        break;
    case SplineKind::Tangents:
        c = GeoSplineInterpolate(pts.data(), n, 3, &st, 1, &et, 1);
        break;
    }
    // The old curve goes only after the new one has been computed, and s stays valid because
    // ClearGeometry does not release the data record.
    e->ClearGeometry();
    e->curve.reset(c);
    s->closed = kind == SplineKind::Closed ? 1 : 0;
    s->hasTangents = kind == SplineKind::Tangents ? 1 : 0;
    if (kind == SplineKind::Tangents)
    {
        s->startTangentX = st.x;
        s->startTangentY = st.y;
        s->endTangentX = et.x;
        s->endTangentY = et.y;
    }
    e->type = CAD_OBJ_SPLINE;
    e->SetModified(TRUE);
    e->InvalidateCache();
    // Points, flags and type are already stored when the kernel delivers no curve; FALSE then
    // means that the entity has none.
    return c != nullptr;
}
} // namespace

BOOL CCadObject::SetSpline(CVertexList* points)
{
    return BuildSpline(this, points, SplineKind::Open, {}, {});
}

// This is the closed form, running back to its first point; a null list works as in SetSpline.
BOOL CCadObject::SetSplineFromList(CVertexList* points)
{
    return BuildSpline(this, points, SplineKind::Closed, {}, {});
}

BOOL CCadObject::SetSplineFromPoints(CVertexList* points, GeoPoint startTangent, GeoPoint endTangent)
{
    return BuildSpline(this, points, SplineKind::Tangents, startTangent, endTangent);
}

void CCadObject::SetPointObject(const CCadPointParams& p)
{
    ClearGeometry();
    // The position is held as a circle of radius zero, and GetVertexList reads it back as the
    // centre of that circle.
    curve.reset(GeoCircleNew({p.x, p.y}, 0.0));
    type = CAD_OBJ_POINT;
    CCadPointData* d = GetPointData();
    if (!d)
    {
        data = std::make_unique<CCadPointData>();
        d = GetPointData();
    }
    d->symbolFlag = p.symbolFlag;
    d->absoluteSize = p.absoluteSize;
    d->size = p.size;
    d->symbolName = p.symbolName;
    d->rotation = p.rotation;
    d->effectiveSize = 0.0;
    Touched();
}

// Has no effect on entities that are not points. The position is unchanged, so only the modified
// flag is set and derived data stays.
void CCadObject::SetPointAttributes(int symbolFlag, int absoluteSize, double size, const CString& symbolName)
{
    CCadPointData* d = type == CAD_OBJ_POINT ? GetPointData() : nullptr;
    if (!d)
        return;
    d->symbolFlag = symbolFlag;
    d->absoluteSize = absoluteSize;
    d->size = size;
    d->symbolName = symbolName;
    SetModified(TRUE);
}

// Works on any polyline, not just the entity's own, and so does not mark the entity as modified. A
// point equal to the present end is skipped, which avoids a segment of no length.
void CCadObject::AppendPointToCurve(GeoCurve* c, double x, double y)
{
    if (!IsPolyline(c))
        return;
    GeoPoint last;
    if (GetContourEndPoint(c, &last) && GeoPointsEqual(last, {x, y}))
        return;
    GeoPolylineLineTo(c, {x, y});
}

// The first point only starts the polyline; segments begin with the second. When the curve is not
// a polyline the point is ignored.
void CCadObject::AppendPoint(double x, double y)
{
    if (!curve)
    {
        curve.reset(GeoPolylineNew({x, y}));
    }
    else if (IsPolyline(curve.get()))
    {
        GeoPoint last;
        // A polyline holding just its first vertex may have no end point to report, so its start
        // serves for the comparison.
        if (!GetContourEndPoint(curve.get(), &last))
            GetContourStartPoint(curve.get(), &last);
        if (!GeoPointsEqual(last, {x, y}))
            GeoPolylineLineTo(curve.get(), {x, y});
    }
    Touched();
}

void CCadObject::AppendPointFast(double x, double y)
{
    AppendPointWithBulge(x, y, 0.0);
}

// The bulge describes the segment that ends at the new point and is therefore stored on the vertex
// before it. With spare room in a single block the vertex is written in place; otherwise
// AppendPoint does the work. The in-place path neither skips equal points nor calls Touched, so a
// caller adding many points must call that once at the end.
void CCadObject::AppendPointWithBulge(double x, double y, double bulge)
{
    GeoPolylineData* d = curve ? SingleBlock(curve.get()) : nullptr;
    if (!d || d->count >= d->capacity || d->count < 1)
    {
        AppendPoint(x, y);
        if (bulge != 0.0 && curve && IsPolyline(curve.get()))
        {
            // The block is fetched again because the append may have created the curve or moved
            // its storage. With a single vertex there is no segment yet to carry the bulge.
            GeoPolylineData* b = SingleBlock(curve.get());
            if (b && b->count >= 2)
                b->vertices[b->count - 2].bulge = bulge;
        }
        return;
    }
    GeoVertex& prev = d->vertices[d->count - 1];
    prev.bulge = bulge;
    d->vertices[d->count] = {x, y, 0.0};
    d->count += 1;
    // The kernel's append is bypassed, so its end parameter is moved by hand: a fourth vertex
    // gives t = 3 on segment index 2.
    curve->end.t = d->count - 1;
    curve->end.index = d->count >= 2 ? d->count - 2 : 0;
    // The box grows with the new segment, so that box tests of the kernel see it.
    if (bulge == 0.0)
    {
        GeoBoxGrow(&curve->box, {x, y});
    }
    else
    {
        const GeoBulgeSegment seg{prev.x, prev.y, bulge, x, y};
        GeoBulgeBoxAdd(&seg, 0.0, 1.0, &curve->box);
    }
}

// p1 is used only to start a new polyline; on an existing one the arc runs from the present end
// through p2 to p3.
void CCadObject::AppendArcThrough(GeoPoint p1, GeoPoint p2, GeoPoint p3)
{
    if (!curve)
        curve.reset(GeoPolylineNew(p1));
    if (!IsPolyline(curve.get()))
        return;
    const int before = GeoPolylineGetCount(curve.get());
    const GeoParam endBefore = curve->end;
    // Success is also judged by the vertex count, since a call that adds nothing is no arc. The
    // end parameter is put back in that case, so the curve still ends where it did.
    if (!GeoPolylineArcTo(curve.get(), p2, p3) || GeoPolylineGetCount(curve.get()) == before)
    {
        curve->end = endBefore;
        return;
    }
    Touched();
}

// Each output may be null. The sign of sweep gives the sense: radius 2 about the origin, from 0
// with sweep pi, gives (2, 0), (0, 2) and (-2, 0).
void ArcPointsFromCentre(double cx, double cy, double r, double a, double sweep, GeoPoint* start,
                         GeoPoint* middle, GeoPoint* end)
{
    if (start)
        *start = {cx + r * std::cos(a), cy + r * std::sin(a)};
    if (middle)
        *middle = {cx + r * std::cos(a + sweep / 2), cy + r * std::sin(a + sweep / 2)};
    if (end)
        *end = {cx + r * std::cos(a + sweep), cy + r * std::sin(a + sweep)};
}

void CCadObject::AppendArc(GeoPoint centre, double radius, double startAngle, double sweep, int orientation)
{
    AppendArcSegment(centre, radius, startAngle, sweep, orientation, FALSE);
}

void CCadObject::AppendArcSegment(GeoPoint centre, double radius, double startAngle, double sweep,
                                  int /*orientation*/, BOOL reverse)
{
    GeoPoint s, m, e;
    ArcPointsFromCentre(centre.x, centre.y, radius, startAngle, sweep, &s, &m, &e);
    // Exchanging the ends reverses the direction; the middle point is the same both ways.
    if (reverse)
        std::swap(s, e);
    // An arc that is both shorter than 1 unit and under 0.1 radian becomes a straight segment.
    // Radius 5 with sweep 0.05 has length 0.25 and is drawn straight, while radius 100 with the
    // same sweep has length 5 and stays an arc.
    if (std::fabs(radius * sweep) >= 1.0 || std::fabs(sweep) >= 0.1)
    {
        AppendArcThrough(s, m, e);
        return;
    }
    // On an existing curve only the far end is added, so the curve should already end at the start
    // of this arc.
    if (curve)
    {
        AppendPoint(e.x, e.y);
    }
    else
    {
        AppendPoint(s.x, s.y);
        AppendPoint(e.x, e.y);
    }
}

// Without a curve there is no direction to be tangent to, so the point just becomes the start of a
// new polyline.
void CCadObject::AppendTangentArc(double x, double y)
{
    if (!curve)
    {
        curve.reset(GeoPolylineNew({x, y}));
        Touched();
        return;
    }
    if (!IsPolyline(curve.get()))
        return;
    const int before = GeoPolylineGetCount(curve.get());
    const GeoParam endBefore = curve->end;
    if (!GeoPolylineTangentArcTo(curve.get(), {x, y}) || GeoPolylineGetCount(curve.get()) == before)
    {
        curve->end = endBefore;
        return;
    }
    Touched();
}

void CCadObject::AppendSegment(const CSegment& s)
{
    if (!s.isArc)
    {
        // Only the end of a straight segment is used. For a path that begins with one, the start
        // point has to be appended beforehand.
        AppendPoint(s.endX, s.endY);
        return;
    }
    AppendArcSegment({s.centerX, s.centerY}, s.radius, s.startAngle, s.sweep, s.sweep >= 0 ? 1 : -1, FALSE);
}

void CCadObject::AppendSegment(const CSegment& s, BOOL reverse)
{
    AppendArcSegment({s.centerX, s.centerY}, s.radius, s.startAngle, s.sweep, s.sweep >= 0 ? 1 : -1, reverse);
}

// Mode -1 inserts in front, mode 0 after the vertex at index, and other modes at the end. The
// kernel first appends the point, which makes room for it, and the vertices are then shifted. With
// vertices 0 to 3 and index 1, the new point lands at 2 and the old 2 and 3 move up.
void CCadObject::InsertPolylineVertex(double x, double y, int index, int mode, GeoCurve* c)
{
    if (!c)
        c = curve.get();
    if (!IsPolyline(c))
        return;
    GeoPolylineLineTo(c, {x, y});
    GeoPolylineData* d = SingleBlock(c);
    if (!d)
        return;
    const int last = d->count - 1;
    int at = last;
    if (mode == -1)
        at = 0;
    else if (mode == 0)
        at = std::clamp(index + 1, 0, last);
    if (at < last)
    {
        const GeoVertex v = d->vertices[last];
        for (int i = last; i > at; --i)
            d->vertices[i] = d->vertices[i - 1];
        d->vertices[at] = {v.x, v.y, 0.0};
        if (at > 0)
        {
            // The point splits the segment from vertex at - 1 to at + 1.
            GeoVertex& prev = d->vertices[at - 1];
            const double bulge = prev.bulge;
            if (std::fabs(bulge) > kZero)
            {
                // The fraction of the sweep at which the point lies, so that both halves stay
                // on the arc's circle.
                const CSegment seg =
                    SegmentFromBulge({prev.x, prev.y}, bulge, {d->vertices[at + 1].x, d->vertices[at + 1].y});
                // The angle from the arc's start to the point is brought into 0 to 2 pi for a
                // positive sweep and -2 pi to 0 for a negative one, so that it can be divided by
                // the sweep. For a positive sweep, -pi/2 becomes 3 pi/2.
                double turn = std::atan2(y - seg.centerY, x - seg.centerX) - seg.startAngle;
                if (seg.sweep >= 0)
                    turn = std::remainder(turn - kPi, kTwoPi) + kPi;
                else
                    turn = std::remainder(turn + kPi, kTwoPi) - kPi;
                double o = seg.sweep != 0 ? turn / seg.sweep : 0.5;
                // A point beyond either end of the arc would give a fraction outside 0 to 1, and
                // so a half with the wrong sweep.
                o = std::clamp(o, 0.0, 1.0);
                // A bulge is the tangent of a quarter of the sweep, so the sweep is divided and
                // not the bulge. A half circle of bulge 1 split in the middle gives two halves of
                // about 0.414.
                const double theta = 4 * std::atan(bulge);
                prev.bulge = std::tan(o * theta / 4);
                d->vertices[at].bulge = std::tan((1 - o) * theta / 4);
            }
        }
        else
        {
            d->vertices[0].bulge = 0.0;
        }
    }
    // The vertices were moved directly, so the box has to be computed again from the final order.
    GeoCurveUpdateBox(c);
    Touched();
}

// ---- end points and segments ----

BOOL CCadObject::GetEndPoint(int which, GeoPoint* out, GeoCurve* c)
{
    if (!c)
        c = GetGeometry(0);
    if (!c)
        return FALSE;
    // Zero asks for the start, and any other value for the end. On failure GetEndPointXY leaves
    // its outputs as they were.
    return which == 0 ? GetContourStartPoint(c, out) : GetContourEndPoint(c, out);
}

BOOL CCadObject::GetEndPointXY(int which, double* x, double* y, GeoCurve* c)
{
    GeoPoint p;
    if (!GetEndPoint(which, &p, c))
        return FALSE;
    *x = p.x;
    *y = p.y;
    return TRUE;
}

BOOL CCadObject::GetEndTangent(int which, double* dx, double* dy, GeoCurve* c)
{
    if (!c)
        c = GetGeometry(0);
    if (!c)
        return FALSE;
    GeoPoint t;
    const bool ok = which == 0 ? GeoCurveStartTangent(c, &t) : GeoCurveEndTangent(c, &t);
    if (!ok)
        return FALSE;
    *dx = t.x;
    *dy = t.y;
    return TRUE;
}

// The angle is in radians from -pi to pi. Unlike the point and tangent queries, a failure here
// still writes a value, 0, so the result must be tested to tell it from a true zero.
BOOL CCadObject::GetEndAngle(int which, double* angle, GeoCurve* c)
{
    double dx = 0, dy = 0;
    if (!GetEndTangent(which, &dx, &dy, c))
    {
        *angle = 0.0;
        return FALSE;
    }
    *angle = std::atan2(dy, dx);
    return TRUE;
}

BOOL CCadObject::GetPointAtParam(const GeoParam& param, GeoPoint* out, GeoCurve* c)
{
    if (!c)
        c = GetGeometry(0);
    if (!c)
        return FALSE;
    return GeoCurvePointAtParam(c, &param, out);
}

BOOL CCadObject::GetPointOnCurve(double x, double y, int* segment, double* parameter, GeoPoint* foot,
                                 GeoCurve* c)
{
    if (!c)
        c = GetGeometry(0);
    if (!c)
        return FALSE;
    GeoParam p{0, 0, 0};
    GeoPoint f{0, 0};
    const bool ok = GeoCurveLocatePoint(c, {x, y}, &p, &f);
    // With a curve present the outputs are filled even when the kernel finds no point, so they
    // mean something only if TRUE is returned. Without a curve they are not touched.
    if (segment)
        *segment = p.index;
    if (parameter)
        *parameter = p.t;
    if (foot)
        *foot = f;
    return ok;
}

BOOL CCadObject::GetSegment(CSegment* out, int index, BOOL complete, GeoCurve* c)
{
    if (!c)
        c = GetGeometry(0);
    if (!c)
        return FALSE;
    // A plain line has just one segment and answers for any index; a polyline needs an index from
    // 0 to one below its segment count.
    if (c->type == GEO_LINE)
    {
        GeoPoint a, b;
        if (!GeoCurveStartPoint(c, &a) || !GeoCurveEndPoint(c, &b))
            return FALSE;
        *out = SegmentFromBulge(a, 0.0, b);
        return TRUE;
    }
    if (!IsPolyline(c) || index < 0 || index >= SegmentCount(c))
        return FALSE;
    if (!CurveSegmentRecord(c, index, out))
        return FALSE;
    if (complete)
        out->UpdateMidPoint();
    return TRUE;
}

BOOL CurveSegmentRecord(const GeoCurve* c, int index, CSegment* out)
{
    GeoPoint p1, p2;
    double bulge = 0;
    if (!GeoPolylineGetSegment(c, index, nullptr, &p1, &p2, &bulge, nullptr, nullptr, nullptr))
        return FALSE;
    *out = SegmentFromBulge(p1, bulge, p2);
    return TRUE;
}

// The list is emptied first, so after FALSE it holds nothing from an earlier call.
BOOL CCadObject::GetSegments(CSegmentPath* out, BOOL /*complete*/, GeoCurve* c)
{
    out->RemoveAll();
    if (!c)
        c = GetGeometry(0);
    std::vector<CSegment> segs;
    if (!c || !ToSegments(c, &segs))
        return FALSE;
    for (const CSegment& s : segs)
        out->Add(s);
    return TRUE;
}

BOOL CCadObject::GetPolylineVertices(CVertexList* out, GeoCurve* c)
{
    out->RemoveAll();
    if (!c)
        c = GetGeometry(0);
    if (!IsPolyline(c))
        return FALSE;
    GeoPoint s;
    if (!GetContourStartPoint(c, &s))
        return FALSE;
    // The start is added once and then the end of each segment, so three segments give four
    // vertices. An outline whose last segment returns to the start lists that point twice.
    out->AddVertex(s.x, s.y, 1);
    const int n = SegmentCount(c);
    for (int i = 0; i < n; ++i)
    {
        GeoPoint p2;
        if (GeoPolylineGetSegment(c, i, nullptr, nullptr, &p2, nullptr, nullptr, nullptr, nullptr))
            out->AddVertex(p2.x, p2.y, 1);
    }
    return TRUE;
}

BOOL CCadObject::FindNearestVertex(double x, double y, VERTEX* out, int* index, GeoCurve* c)
{
    CVertexList list;
    if (!GetPolylineVertices(&list, c) || list.GetSize() == 0)
        return FALSE;
    INT_PTR best = 0;
    double bestD = std::hypot(list[0]->x - x, list[0]->y - y);
    for (INT_PTR i = 1; i < list.GetSize(); ++i)
    {
        const double d = std::hypot(list[i]->x - x, list[i]->y - y);
        // The strict comparison keeps the first of equally near vertices, so the doubled start
        // point of a closed outline is reported as index 0.
        if (d < bestD)
        {
            bestD = d;
            best = i;
        }
    }
    if (out)
        *out = *list[best];
    if (index)
        *index = static_cast<int>(best);
    return TRUE;
}

// Most cases add to the list without clearing it, while those using GetPolylineVertices empty it
// first. Pass an empty list, because the result only says whether the list holds anything at the
// end.
BOOL CCadObject::GetVertexList(CVertexList* out)
{
    GeoPoint p;
    switch (type)
    {
    case CAD_OBJ_LINE:
    case CAD_OBJ_CONSTRUCTION_LINE:
    case CAD_OBJ_RAY:
        if (curve && GetContourStartPoint(curve.get(), &p))
            out->AddVertex(p.x, p.y, 1);
        if (curve && GetContourEndPoint(curve.get(), &p))
            out->AddVertex(p.x, p.y, 1);
        break;
    case CAD_OBJ_CIRCLE:
        if (GetCentre(0, &p))
            out->AddVertex(p.x, p.y, 1);
        break;
    case CAD_OBJ_SPLINE:
        if (CCadSplineData* s = GetSplineData())
            for (INT_PTR i = 0; i < s->points.GetSize(); ++i)
                out->AddVertex(s->points[i]->x, s->points[i]->y, 1);
        break;
    case CAD_OBJ_POINT:
        if (curve && GeoArcGetCentre(curve.get(), &p))
            out->AddVertex(p.x, p.y, 1);
        break;
    case CAD_OBJ_REGION:
    {
        if (!GetPolylineVertices(out, curve.get()))
            break;
        const int holes = data ? data->GetInnerContourCount() : 0;
        for (int h = 0; h < holes; ++h)
        {
            const GeoCurve* hole = data->GetInnerContour(h);
            const int n = SegmentCount(hole);
            for (int i = 0; i < n; ++i)
            {
                GeoPoint p2;
                if (GeoPolylineGetSegment(hole, i, nullptr, nullptr, &p2, nullptr, nullptr, nullptr, nullptr))
                    out->AddVertex(p2.x, p2.y, i == 0 ? 0 : 1);
            }
        }
        break;
    }
    default:
        GetPolylineVertices(out, nullptr);
        break;
    }
    return out->GetSize() > 0;
}

// ---- per-kind accessors ----

CCadSplineData* CCadObject::GetSplineData() const
{
    // Both the type and the class of the record must match, so a record left over from another
    // type gives null and not a wrong cast.
    return type == CAD_OBJ_SPLINE ? dynamic_cast<CCadSplineData*>(data.get()) : nullptr;
}

CCadEllipticalArcData* CCadObject::GetEllipticalArcData() const
{
    return type == CAD_OBJ_ELLIPTICAL_ARC ? dynamic_cast<CCadEllipticalArcData*>(data.get()) : nullptr;
}

CCadPointData* CCadObject::GetPointData() const
{
    return type == CAD_OBJ_POINT ? dynamic_cast<CCadPointData*>(data.get()) : nullptr;
}

int CCadObject::GetPointSymbolFlag() const
{
    const CCadPointData* d = GetPointData();
    return d ? d->symbolFlag : 0;
}

int CCadObject::GetPointAbsoluteSize() const
{
    const CCadPointData* d = GetPointData();
    return d ? d->absoluteSize : 0;
}

double CCadObject::GetPointSize() const
{
    const CCadPointData* d = GetPointData();
    // Entities that are not points report size 1.0, whereas the symbol flag and the absolute size
    // fall back to 0.
    return d ? d->size : 1.0;
}

void CCadObject::GetPointSymbolName(CString* out) const
{
    const CCadPointData* d = GetPointData();
    *out = d ? d->symbolName : CString();
}

// The entity keeps ownership. The pointer ends with DeleteCamAttributes, Clear or a Copy into this
// entity, so it should not be stored.
CCadObjectCam* CCadObject::GetCamAttributes(BOOL create)
{
    if (!cam && create)
        cam = std::make_unique<CCadObjectCam>();
    return cam.get();
}

void CCadObject::DeleteCamAttributes(BOOL restore)
{
    // The look is restored while the attributes still exist; after the reset there would be none.
    if (restore)
        RestoreCamLook();
    cam.reset();
}

// ---- selection and extents ----

void CCadObject::Select(BOOL select, int mode)
{
    // Mode 1 selects with grips and mode 2 selects with the hover mark. Any other call removes the
    // hover mark, and deselecting with mode 0 also hides the control frame.
    if (select)
    {
        flags |= CADOBJ_SELECTED;
        if (mode == 1)
            flags |= CADOBJ_GRIPS;
        else
            flags &= static_cast<BYTE>(~CADOBJ_GRIPS);
    }
    else
    {
        flags &= static_cast<BYTE>(~(CADOBJ_SELECTED | CADOBJ_GRIPS));
        if (mode == 0)
            flags &= static_cast<BYTE>(~CADOBJ_CONTROL_FRAME);
    }
    if (select && mode == 2)
        flags |= CADOBJ_HOVER;
    else
        flags &= static_cast<BYTE>(~CADOBJ_HOVER);
    if (data)
        data->SelectContent(select, 0);
    if (!select)
        type2Grips.RemoveAll();
}

// An infinite line gives the empty rectangle, so it does not stretch the extents of a drawing.
// Otherwise the curve's box comes first and the data record then enlarges it, which also covers
// entities that have no curve.
void CCadObject::GetExtents(CRectD* out)
{
    out->SetRectEmpty();
    if (IsInfiniteLine())
        return;
    // A leader read back or just changed has neither frame nor strokes: lay it out first.
    if (type == CAD_OBJ_LEADER)
        if (const auto* d = dynamic_cast<const CCadLeaderData*>(data.get());
            d && d->vertices.GetSize() > 1 && !d->annotationFrame &&
            (!d->strokes || d->strokes->GetSize() == 0))
            UpdateLeader(*this);
    // The curve is fetched only after the leader has been laid out, since the layout may change
    // what there is to measure.
    GeoCurve* c = GetGeometry(0);
    if (c && !GetEllipseExtents(out))
    {
        out->left = c->box.xmin;
        out->right = c->box.xmax;
        out->bottom = c->box.ymin;
        out->top = c->box.ymax;
    }
    if (data)
        data->GrowExtents(out);
}

// Ellipses draw chords inside the curve; their extents are those of the curve itself.
BOOL CCadObject::GetEllipseExtents(CRectD* out)
{
    // FALSE sends GetExtents back to the curve's own box, for other types as well as for unusable
    // angles.
    if ((type != CAD_OBJ_ELLIPSE && type != CAD_OBJ_ELLIPTICAL_ARC) || !curve)
        return FALSE;
    GeoPoint c{0, 0};
    double axes[3] = {0, 0, 0};
    if (!GeoConicGetEllipse(curve.get(), &c, axes))
        return FALSE;
    double t0 = 0, t1 = 2 * kPi;
    if (type == CAD_OBJ_ELLIPTICAL_ARC)
    {
        const CCadEllipticalArcData* d = GetEllipticalArcData();
        // The angles must be finite and in order, with a span of at most two turns. Extremes lie
        // half a turn apart, so such a span holds no more than five from each base and the limit
        // of eight steps below is enough.
        if (!d || !std::isfinite(d->startAngle) || !std::isfinite(d->endAngle) ||
            !(d->endAngle - d->startAngle <= 4 * kPi) || d->endAngle < d->startAngle)
            return FALSE;
        t0 = d->startAngle, t1 = d->endAngle;
    }
    const double a = axes[0], b = axes[1], cp = std::cos(axes[2]), sp = std::sin(axes[2]);
    auto at = [&](double t)
    {
        const double x = a * std::cos(t), y = b * std::sin(t);
        return GeoPoint{c.x + cp * x - sp * y, c.y + sp * x + cp * y};
    };
    // The ends are taken first, because an arc may reach its limits there and not at an extreme of
    // the full ellipse.
    const GeoPoint p0 = at(t0), p1 = at(t1);
    double x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x), y0 = std::min(p0.y, p1.y),
           y1 = std::max(p0.y, p1.y);
    // x and y are extreme where their derivatives vanish, every half turn from these.
    for (double base : {std::atan2(-b * sp, a * cp), std::atan2(b * cp, a * sp)})
    {
        // Moves the base to the first extreme at or after the start. With a = 2, b = 1, no
        // rotation and an arc from pi/4 to pi, the bases 0 and pi/2 lead to pi, where x is -2, and
        // pi/2, where y is 1. Together with the ends this gives x from -2 to 1.414 and y from 0 to
        // 1.
        double t = base + std::ceil((t0 - base) / kPi) * kPi;
        for (int i = 0; i < 8 && t <= t1; ++i, t += kPi)
        {
            const GeoPoint q = at(t);
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
    }
    out->left = x0, out->right = x1, out->bottom = y0, out->top = y1;
    return TRUE;
}
