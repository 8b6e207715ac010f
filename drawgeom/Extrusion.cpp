// Extrusion of a closed outline into 3D triangle sets: side walls between two levels and
// caps triangulated by the GLU tessellator (positive winding, outlines counter-clockwise,
// holes clockwise). The tessellator's callbacks reach the extrusion's state through the
// polygon data pointer, so nothing is process-wide.
#include "drawgeom/Extrusion.h"
#include "drawgeom/KindTables.h"

#include "core/Point3D.h"
#include "core/Polyline3D.h"
#include "core/Segment.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "platform/ui/MessageBox.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace
{
constexpr UINT kTessellationErrorId = 64159;

// Shared by both caps of one extrusion. The colour, normal and facing must be set before a polygon
// begins, since TessBegin copies them into each set it adds. The target is borrowed, not owned.
struct TessState
{
    CPolylineList3D* target = nullptr;
    COLORREF capColor = 0;
    int facing = 0;
    CPoint3D normal;
    CPolyline3D* current = nullptr;
    // The vertex records handed to GLU stay here until the polygon ends.
    std::deque<std::array<double, 3>> vertices;
    // Points that GLU makes where edges cross. A deque keeps the addresses of its elements when it
    // grows at the end, and GLU holds on to those addresses; a vector would move them.
    std::deque<std::array<double, 6>> combined;
    int errors = 0;
};

// GLU may split one cap into several primitives, and each becomes a set of its own in the target.
void TessBegin(GLenum kind, void* data)
{
    auto* s = static_cast<TessState*>(data);
    CPolyline3D* p = s->target->AddNew();
    p->color = s->capColor;
    p->flip = s->facing;
    p->doubleSided = 0;
    p->cullCounterClockwise = s->facing;
    p->fixedNormal = 1;
    p->normal = s->normal;
    // 1 is a strip, 2 a fan and 0 separate triangles, the mode the walls use too.
    p->mode = kind == GL_TRIANGLE_STRIP ? 1 : kind == GL_TRIANGLE_FAN ? 2 : 0;
    s->current = p;
}

// Gets back the record given to gluTessVertex or made by TessCombine. Both begin with x, y and z,
// so the different lengths do not matter.
void TessVertex(void* vertex, void* data)
{
    auto* s = static_cast<TessState*>(data);
    const auto* v = static_cast<const double*>(vertex);
    if (s->current)
        s->current->vertices.Add(v[0], v[1], v[2]);
}

// Nothing to close: the next TessBegin replaces the current set, and TessellateEntity clears it
// after the polygon.
void TessEnd(void*) {}

void TessError(GLenum, void* data)
{
    ++static_cast<TessState*>(data)->errors;
}

// GLU calls this when it needs a vertex that was not supplied, as at a crossing. Without it a
// contour that cuts itself ends in an error. The record must stay alive until the polygon ends.
void TessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data)
{
    auto* s = static_cast<TessState*>(data);
    s->combined.push_back({coords[0], coords[1], coords[2], 0.0, 0.0, 0.0});
    *out = s->combined.back().data();
}

struct TessDeleter
{
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};

using ContourFn = void (*)(CCadObject&, std::vector<std::pair<GeoCurvePtr, bool>>*);

// Hands over a copy owned by the list, so later steps may change it without touching the entity.
// The flag true marks an outline, false a hole.
void OwnContour(CCadObject& o, std::vector<std::pair<GeoCurvePtr, bool>>* out)
{
    if (o.curve)
        out->emplace_back(GeoCurvePtr(GeoCurveCopy(o.curve.get())), true);
}

void DrawnContour(CCadObject& o, std::vector<std::pair<GeoCurvePtr, bool>>* out)
{
    if (GeoCurve* c = o.GetGeometry(0))
        out->emplace_back(GeoCurvePtr(GeoCurveCopy(c)), true);
}

// The circle is turned into lines here, because TessellateContour accepts only polylines. If that
// fails, a null entry goes into the list and AllFinite rejects the extrusion.
void CircleContour(CCadObject& o, std::vector<std::pair<GeoCurvePtr, bool>>* out)
{
    if (o.curve)
        out->emplace_back(GeoCurvePtr(ApproximateByLines(o.curve.get(), CadTolerance())), true);
}

void RegionContours(CCadObject& o, std::vector<std::pair<GeoCurvePtr, bool>>* out)
{
    OwnContour(o, out);
    for (int i = 0; i < o.GetRegionHoleCount(); ++i)
        if (CCadObject* h = o.GetRegionHole(i); h && h->curve)
            out->emplace_back(GeoCurvePtr(GeoCurveCopy(h->curve.get())), false);
}

// Leaves the list empty, which ExtrudeToTriangles answers with FALSE.
void NoContour(CCadObject&, std::vector<std::pair<GeoCurvePtr, bool>>*) {}

// The contours of each kind; the kinds CanExtrude refuses have none.
constexpr ContourFn kContoursByKind[kCadObjectKindCount] = {
    &NoContour,      // 0
    &NoContour,      // 1 Line
    &NoContour,      // 2 Construction line
    &NoContour,      // 3 Ray
    &NoContour,      // 4 Arc
    &CircleContour,  // 5 Circle
    &OwnContour,     // 6 Polyline (closed)
    &DrawnContour,   // 7 Spline (closed)
    &DrawnContour,   // 8 Ellipse
    &NoContour,      // 9 Elliptical arc
    &NoContour,      // 10 Point
    &OwnContour,     // 11 Smart shape
    &RegionContours, // 12 Region
    &NoContour,      // 13 Text
    &NoContour,      // 14 Text on a path
    &NoContour,      // 15 Rich-text box
    &NoContour,      // 16 Raster image
    &NoContour,      // 17 Linear dimension
    &NoContour,      // 18 Arc length
    &NoContour,      // 19 Ordinate
    &NoContour,      // 20 Angular
    &NoContour,      // 21 Radial
    &NoContour,      // 22 Tolerance frame
    &NoContour,      // 23 Leader
    &NoContour,      // 24
    &NoContour,      // 25 Block insert
    &NoContour,      // 26 Attribute
    &NoContour,      // 27 External reference
    &NoContour,      // 28 Print area
};

// The points of a contour after its start, arcs approximated within half the tolerance;
// false when an arc cannot be approximated (the rest of the contour is left out).
bool ContourPoints(const GeoCurve* c, std::vector<GeoPoint>* pts)
{
    CSegmentPath path;
    // An empty helper entity: GetSegments is a member function but is given the curve to read.
    CCadObject holder;
    if (!holder.GetSegments(&path, TRUE, const_cast<GeoCurve*>(c)))
        return false;
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
    {
        const CSegment& s = *path.GetSegment(i);
        if (!s.isArc)
        {
            // Taking just the end of each segment lists every corner once. A closed contour
            // therefore finishes with its start point, which is how the start reaches the cap.
            pts->push_back({s.endX, s.endY});
            continue;
        }
        CCadObject arc;
        arc.SetBulgeSegment(s);
        GeoCurvePtr lines(arc.curve ? ApproximateByLines(arc.curve.get(), CadTolerance() / 2) : nullptr);
        CSegmentPath pieces;
        if (!lines || !holder.GetSegments(&pieces, TRUE, lines.get()))
            return false;
        for (INT_PTR k = 0; k < pieces.GetSize(); ++k)
        {
            if (pieces.GetSegment(k)->isArc)
                return false;
            pts->push_back({pieces.GetSegment(k)->endX, pieces.GetSegment(k)->endY});
        }
    }
    return true;
}

// Updates each box first and then tests its four limits instead of every vertex. A contour that
// could not be made counts as a failure too.
bool AllFinite(const std::vector<std::pair<GeoCurvePtr, bool>>& contours)
{
    for (const auto& [c, outer] : contours)
    {
        if (!c)
            return false;
        GeoCurveUpdateBox(c.get());
        if (!std::isfinite(c->box.xmin) || !std::isfinite(c->box.xmax) || !std::isfinite(c->box.ymin) ||
            !std::isfinite(c->box.ymax))
            return false;
    }
    return true;
}

// One contour: cap vertices into the open tessellator contour, wall triangles for a
// thickness.
void TessellateContour(GLUtesselator* tess, TessState* s, GeoCurve* c, bool outer, double z, int axis,
                       double t, COLORREF wallColor, bool cap)
{
    if (!c || c->type != GEO_POLYLINE)
        return;
    // The call for the top cap passes 0 for t, so the walls are not built a second time.
    const bool walls = std::fabs(t) > 1e-7;
    CPolyline3D* wall = nullptr;
    if (walls)
    {
        wall = s->target->AddNew();
        wall->mode = 0;
        wall->color = wallColor;
    }
    // Outlines counter-clockwise, holes clockwise (the copy turns, never the entity).
    GeoCurvePtr own;
    // A clockwise outline compares TRUE with TRUE and is turned; a clockwise hole compares FALSE
    // with TRUE and stays as it is.
    if ((outer ? TRUE : FALSE) == CCadObject::IsClockwise(c))
    {
        own.reset(ReversePolylineCurve(c));
        if (!own)
            return;
        // own keeps the turned copy alive for as long as c points to it.
        c = own.get();
    }
    GeoPoint p;
    if (!GetContourStartPoint(c, &p))
        return;
    std::vector<GeoPoint> pts;
    ContourPoints(c, &pts);
    if (cap && tess)
        gluTessBeginContour(tess);
    // Sorting the levels keeps the wall triangles turned the same way for a negative thickness: z
    // = 5 and t = -2 give walls from 3 to 5. The cap stays at z itself.
    const double zLow = std::min(z, z + t), zHigh = std::max(z, z + t);
    CPoint3D prevLow = MapToAxis(p.x, p.y, zLow, axis), prevHigh = MapToAxis(p.x, p.y, zHigh, axis);
    for (const GeoPoint& q : pts)
    {
        // A repeated point would give triangles without area. p stays at the last point used, so a
        // run of tiny steps is measured from there and counts once it adds up.
        if (std::hypot(q.x - p.x, q.y - p.y) < 1e-7)
            continue;
        if (cap && tess)
        {
            const CPoint3D v = MapToAxis(q.x, q.y, z, axis);
            s->vertices.push_back({v.x, v.y, v.z});
            double* rec = s->vertices.back().data();
            // The record serves as the coordinates and also as the pointer that TessVertex gets
            // back, so it has to live in the state and not on the stack.
            gluTessVertex(tess, rec, rec);
        }
        if (wall)
        {
            const CPoint3D L = MapToAxis(q.x, q.y, zLow, axis), H = MapToAxis(q.x, q.y, zHigh, axis);
            // Two triangles for each side, six vertices in all; a square outline gives 24.
            for (const CPoint3D& w : {prevLow, prevHigh, H, prevLow, H, L})
                wall->vertices.Add(w.x, w.y, w.z);
            prevLow = L;
            prevHigh = H;
        }
        p = q;
    }
    if (cap && tess)
        gluTessEndContour(tess);
}

// Handles all contours at one level. They share a single GLU polygon, so that holes cut into the
// outline. Without a tessellator the walls are still built.
void TessellateEntity(GLUtesselator* tess, TessState* s, std::vector<std::pair<GeoCurvePtr, bool>>& contours,
                      double z, int axis, double t, COLORREF wallColor, int facing, bool cap)
{
    s->vertices.clear();
    s->combined.clear();
    s->facing = facing;
    cap = cap && tess;
    if (cap)
        gluTessBeginPolygon(tess, s);
    for (auto& [c, outer] : contours)
        TessellateContour(tess, s, c.get(), outer, z, axis, t, wallColor, cap);
    // GLU may hold back its output until this call, so the vertex records can be cleared only
    // after it.
    if (cap)
        gluTessEndPolygon(tess);
    s->current = nullptr;
    s->vertices.clear();
    s->combined.clear();
}
} // namespace

// True for refused kinds as well, because their NoContour row is not null; whether a kind can be
// extruded is decided by CanExtrude.
bool HasExtrudeRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kContoursByKind[kind];
}

// u and v are the drawing plane and w the direction of extrusion. Axis 1 and 4 put w on y, 3 and 5
// on x, the rest on z. For (1, 2, 5), axis 3 gives (5, 1, 2) and axis 5 gives (5, 2, 1).
CPoint3D MapToAxis(double u, double v, double w, int axis)
{
    switch (axis)
    {
    case 1:
        return {u, w, v};
    case 2:
        return {v, u, w};
    case 3:
        return {w, u, v};
    case 4:
        return {v, w, u};
    case 5:
        return {w, v, u};
    default:
        return {u, v, w};
    }
}

// Must name the same direction in which MapToAxis puts w. The sign does not depend on the side;
// top and bottom caps differ by the facing flag.
CPoint3D AxisNormal(int axis)
{
    switch (axis)
    {
    case 1:
    case 4:
        return {0, 1, 0};
    case 3:
    case 5:
        return {1, 0, 0};
    default:
        return {0, 0, 1};
    }
}

// A kind accepted here needs a contour function in kContoursByKind, or the extrusion finds nothing
// to work on. Polylines and splines qualify only when closed.
BOOL CCadObject::CanExtrude()
{
    switch (type)
    {
    case CAD_OBJ_CIRCLE:
    case CAD_OBJ_ELLIPSE:
    case CAD_OBJ_SMART_SHAPE:
    case CAD_OBJ_REGION:
        return TRUE;
    case CAD_OBJ_POLYLINE:
    case CAD_OBJ_SPLINE:
        return IsClosed();
    default:
        return FALSE;
    }
}

BOOL CCadObject::ExtrudeToTriangles(const CExtrusionParams& params)
{
    if (!params.target || !CanExtrude() || !std::isfinite(params.z) || !std::isfinite(params.thickness))
        return FALSE;
    std::vector<std::pair<GeoCurvePtr, bool>> contours;
    // The table is read without a range test, because CanExtrude lets through only kinds that have
    // a row.
    kContoursByKind[type](*this, &contours);
    if (contours.empty() || !AllFinite(contours))
        return FALSE;
    TessState state;
    state.target = params.target;
    state.capColor = params.capColor;
    state.normal = AxisNormal(params.axis);
    // Sets already in the target belong to others; those from this index on are the ones added
    // here.
    const int before = params.target->GetSize();
    std::unique_ptr<GLUtesselator, TessDeleter> tess;
    if (params.bottomCap || params.topCap)
    {
        tess.reset(gluNewTess());
        // Nothing has been added to the target yet, so this failure leaves it as it was.
        if (!tess)
            return FALSE;
        gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&TessBegin));
        gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&TessVertex));
        gluTessCallback(tess.get(), GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&TessEnd));
        gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&TessError));
        gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TessCombine));
        // Counter-clockwise outlines count +1 and clockwise holes -1, so the area of a hole sums
        // to 0 and stays open.
        gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
    }
    const double t = params.thickness;
    // These values hold for a flat shape. With t = 3 the bottom flag is 0 and the top flag 1; with
    // t = -3 they change places, as the cap at z is then the upper one.
    int bottomFlag = 0, topFlag = 1;
    if (std::fabs(t) > 1e-7)
    {
        bottomFlag = t <= -1e-7 ? 1 : 0;
        topFlag = t >= 1e-7 ? 1 : 0;
    }
    // This call makes the walls together with the cap at z, so it is also needed when only the
    // thickness is wanted.
    if (params.bottomCap || std::fabs(t) > 1e-7)
        TessellateEntity(tess.get(), &state, contours, params.z, params.axis, t, params.wallColor, bottomFlag,
                         params.bottomCap != FALSE);
    if (params.topCap || std::fabs(t) > 1e-7)
        TessellateEntity(tess.get(), &state, contours, params.z + t, params.axis, 0.0, params.wallColor,
                         topFlag, params.topCap != FALSE);
    tess.reset();
    // One message for the whole extrusion, however many errors the tessellator reported.
    if (state.errors > 0)
        AfxMessageBox(kTessellationErrorId, MB_ICONERROR);
    // The name and tag go only on the sets added by this call, walls and caps alike.
    if (!params.name.IsEmpty())
        for (int i = before; i < params.target->GetSize(); ++i)
        {
            params.target->GetAt(i)->name = params.name;
            params.target->GetAt(i)->tag = params.tag;
        }
    // Tessellator errors are shown to the user but do not alter the result.
    return TRUE;
}
