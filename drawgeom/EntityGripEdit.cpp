// Moving the type 1 grips of curves and shapes, the drag entry point and the radius
// handles of arcs. Each edit rebuilds the entity from its state before the call.
#include "drawgeom/EntityGrips.h"
#include "drawgeom/GripEditRows.h"

#include "core/Transform2D.h"
#include "drawgeom/GripSupport.h"
#include "drawgeom/TransformFinish.h"
#include "drawgeom/VertexEditList.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRichTextData.h"
#include "drawing/CadTextData.h"
#include "geokernel/GeoCurve.h"

#include <cmath>

using namespace grips;

// Moves a grip to the dragged position by changing or rebuilding the entity's geometry. DragGrip
// runs MoveGripPoint for the type 1 grip and DragType2Grip for the other, then drops what was
// derived from the old shape. MoveGripPoint packs its arguments into a CGripEdit and calls the row
// for the entity's type. Rows that rebuild through a setter hold a CKeepAcrossRebuild meanwhile,
// and several restore a clone when the result is not usable. Rows call Guide to draw the guide
// line from a fixed point to the dragged one; without a guide entity it does nothing.
void CGripEdit::Guide(double fx, double fy) const
{
    if (guideLine)
        guideLine->SetLineSegment(fx, fy, x, y);
}

void RestoreEntity(CCadObject& o, const CCadObject& previous)
{
    // The guard has to exist before the entity is overwritten, as in the rows that rebuild.
    CKeepAcrossRebuild keep(o);
    o.Copy(previous);
}

namespace
{
constexpr double kRadToDeg = 57.29577951308232;

// A real function and not a null entry, so MoveGripPoint can call each row without a test.
void NoMove(CCadObject&, const CGripEdit&) {}

void MoveLineGrip(CCadObject& o, const CGripEdit& e)
{
    GeoPoint a, b;
    if (e.index < 0 || e.index > 1 || !GeoCurveStartPoint(o.curve.get(), &a) ||
        !GeoCurveEndPoint(o.curve.get(), &b))
        return;
    // Dropping one end on the other would leave a line of no length. When both coordinates agree
    // within kZero, the dragged end keeps its old place.
    const auto near = [&](GeoPoint q)
    { return std::fabs(e.x - q.x) <= kZero && std::fabs(e.y - q.y) <= kZero; };
    if (e.index == 1)
    {
        if (!near(a))
            b = {e.x, e.y};
        e.Anchor(a.x, a.y);
    }
    else
    {
        if (!near(b))
            a = {e.x, e.y};
        e.Anchor(b.x, b.y);
    }
    // Lines, construction lines and rays share this row, so the type is read first and handed back
    // to the setter.
    const short kind = o.type;
    CKeepAcrossRebuild keep(o);
    o.SetLine(VERTEX{a.x, a.y}, VERTEX{b.x, b.y}, kind);
}

// The arc's middle at the first move of the drag.
GeoPoint DragStartMiddle(const CSegment& s, CVertexEditList* edit)
{
    // The first call of a drag stores the current middle in the edit list and marks it, and later
    // calls return the stored one. Taken afresh from the arc each time, the middle would wander,
    // because every move reshapes the arc. Without a list the current middle is used.
    GeoPoint m = Middle(s);
    int flag = 0;
    VERTEX* v = edit ? edit->GetA(&flag) : nullptr;
    if (!v)
        return m;
    if (flag)
        return {v->x, v->y};
    v->x = m.x;
    v->y = m.y;
    edit->MarkA();
    return m;
}

void ArcText(CCadObject& o, CString* info, bool signedSweep)
{
    CSegment s;
    if (!info || !FirstArc(o, &s))
        return;
    // The angle keeps its sign only when asked, while the arc length is always positive. Radius 10
    // with a sweep of minus a quarter turn gives -90 or 90 degrees, a chord of 14.14 and a length
    // of 15.71.
    const double sweep = signedSweep ? s.sweep : std::fabs(s.sweep);
    ArcInfo(info, s.radius, sweep * kRadToDeg, std::hypot(s.endX - s.startX, s.endY - s.startY),
            std::fabs(s.radius * s.sweep));
}

void MoveArcGrip(CCadObject& o, const CGripEdit& e)
{
    CSegment s;
    if (e.index < 0 || e.index > 1 || !FirstArc(o, &s))
        return;
    const GeoPoint m = DragStartMiddle(s, e.edit);
    // Three points on one line define no arc, so the rebuild can fail, and this clone is what the
    // entity then goes back to.
    const auto previous = o.Clone();
    const GeoPoint p{e.x, e.y};
    BOOL ok = FALSE;
    {
        CKeepAcrossRebuild keep(o);
        // Grip 0 moves the start and grip 1 the end; the arc is laid through the stored middle and
        // the end that stays.
        ok = e.index == 0 ? o.SetArcThreePoints(p, m, End(s)) : o.SetArcThreePoints(Start(s), m, p);
    }
    if (!ok || !o.curve)
    {
        RestoreEntity(o, *previous);
        return;
    }
    ArcText(o, e.info, true);
}

void MoveCircleGrip(CCadObject& o, const CGripEdit& e)
{
    GeoPoint c;
    if (e.index < 0 || e.index > 3 || !GeoArcGetCentre(o.curve.get(), &c))
        return;
    // Anchor and reference get the centre before the radius is tested, so they are set even when
    // the circle stays as it is.
    e.Anchor(c.x, c.y);
    if (e.reference)
    {
        e.reference->x = c.x;
        e.reference->y = c.y;
    }
    // All four grips act alike: the radius becomes the distance to the centre. With the centre at
    // (1, 1), a drag to (4, 5) gives 5. The negated test below also refuses a value that is not a
    // number.
    const double r = std::hypot(e.x - c.x, e.y - c.y);
    if (!(r >= kZero) || !std::isfinite(r))
        return;
    CKeepAcrossRebuild keep(o);
    o.SetCircle(c, r);
}

void MovePolylineGrip(CCadObject& o, const CGripEdit& e)
{
    if (!MovePolylineVertex(o.curve.get(), e.index, {e.x, e.y}, e.edit, false))
        return;
    // Text on a path shares this row. Its path has just changed, so the characters must be laid
    // out again and the box brought up to date.
    if (o.type == CAD_OBJ_PATH_TEXT)
    {
        o.UpdatePathTextLayout();
        o.flags |= CADOBJ_SELECTED;
        o.UpdateCurveBox();
    }
}

BOOL RebuildSpline(CCadObject& o, CCadSplineData* s)
{
    CKeepAcrossRebuild keep(o);
    // The order of the tests matters: a closed spline is rebuilt from its points alone, even if it
    // has tangents stored.
    if (s->closed)
        return o.SetSplineFromList(&s->points);
    if (s->hasTangents)
        return o.SetSplineFromPoints(&s->points, {s->startTangentX, s->startTangentY},
                                     {s->endTangentX, s->endTangentY});
    return o.SetSpline(&s->points);
}

// A spline point may come no closer than the tolerance to its neighbour or the last point.
bool SplinePointAllowed(const CVertexList& pts, int i, GeoPoint p)
{
    // With five points, index 2 is tested against 1 and 4, index 0 against 1 and 4, and index 4
    // only against 3.
    const double g = CadTolerance();
    const INT_PTR n = pts.GetSize();
    const auto far = [&](INT_PTR k) { return std::hypot(p.x - pts.GetAt(k)->x, p.y - pts.GetAt(k)->y) >= g; };
    if (i > 0 && !far(i - 1))
        return false;
    if (i == 0 && n > 1 && !far(1))
        return false;
    if (i < n - 1 && !far(n - 1))
        return false;
    return true;
}

void MoveSplineGrip(CCadObject& o, const CGripEdit& e)
{
    CCadSplineData* s = o.GetSplineData();
    if (!s || e.index < 0 || e.index >= s->points.GetSize())
        return;
    // Taken before the point is written, so that a failed rebuild brings back the old points as
    // well as the old curve.
    const auto previous = o.Clone();
    // A refused position leaves the point where it was; the spline is still rebuilt from the
    // unchanged list.
    if (SplinePointAllowed(s->points, e.index, {e.x, e.y}))
    {
        s->points.GetAt(e.index)->x = e.x;
        s->points.GetAt(e.index)->y = e.y;
    }
    if (!RebuildSpline(o, o.GetSplineData()))
        RestoreEntity(o, *previous);
}

void MoveEllipseGrip(CCadObject& o, const CGripEdit& e)
{
    GeoPoint c;
    double axes[3] = {0, 0, 0};
    if (e.index < 0 || e.index > 3 || !GeoConicGetEllipse(o.curve.get(), &c, axes))
        return;
    double a = axes[0], b = axes[1];
    // Only the distance to the centre counts, not the direction of the drag. Grips 0 and 2 set the
    // first axis, 1 and 3 the second, and the rotation stays: grip 1 dragged 3 units away gives a
    // second axis of 3.
    const double d = std::hypot(e.x - c.x, e.y - c.y);
    e.Guide(c.x, c.y);
    e.Anchor(c.x, c.y);
    if (!(d >= kZero) || !std::isfinite(d))
        return;
    (e.index % 2 == 0 ? a : b) = d;
    // The end angles are read out before the rebuild, which passes them back unchanged.
    CCadEllipticalArcData* arc = o.GetEllipticalArcData();
    const double start = arc ? arc->startAngle : 0, end = arc ? arc->endAngle : 0;
    CKeepAcrossRebuild keep(o);
    if (o.type == CAD_OBJ_ELLIPTICAL_ARC)
        o.SetEllipticalArc(c, a, b, axes[2], start, end, TRUE, TRUE);
    else
        o.SetEllipse(c, a, b, axes[2]);
}

void MovePointGrip(CCadObject& o, const CGripEdit& e)
{
    CCadPointData* d = o.GetPointData();
    if (!d || e.index != 0)
        return;
    // The entity is rebuilt from a full set of parameters, so all but the position is carried over
    // from the old data.
    CCadPointParams p;
    p.x = e.x;
    p.y = e.y;
    p.symbolFlag = d->symbolFlag;
    p.absoluteSize = d->absoluteSize;
    p.size = d->size;
    p.symbolName = d->symbolName;
    p.rotation = d->rotation;
    {
        CKeepAcrossRebuild keep(o);
        o.SetPointObject(p);
    }
    if (e.reference && o.curve && o.curve->type == GEO_ARC)
        e.Guide(e.reference->x, e.reference->y);
}

// Corners move by the shape kind's symmetry; kind 3 corners stay.
void MoveSmartShapeGrip(CCadObject& o, const CGripEdit& e)
{
    CCadSmartShapeData* d = o.GetSmartShapeData();
    if (!d || d->corners.GetSize() < 4 || e.index < 0 || e.index > 7)
        return;
    VERTEX* k[4];
    // The centre is the mean of the corners before any of them moves, since the mirrored positions
    // below are measured from it.
    double cx = 0, cy = 0;
    for (int i = 0; i < 4; ++i)
    {
        k[i] = d->corners.GetAt(i);
        cx += k[i]->x / 4;
        cy += k[i]->y / 4;
    }
    const int kind = d->shapeKind;
    const int i = e.index;
    if (i < 4)
    {
        if (kind == 0 || kind == 2)
            k[i]->x = e.x;
        if (kind == 0 || kind == 1)
            k[i]->y = e.y;
        if (kind == 1)
            k[i == 0 ? 3 : 2]->y = 2 * cy - e.y;
        if (kind == 2)
            k[i == 0 ? 1 : 2]->x = 2 * cx - e.x;
    }
    else
    {
        // Side 4: 0-1, 5: 1-2, 6: 2-3, 7: 3-0; the opposite side follows for the
        // symmetric kinds.
        const int a = i - 4, b = (i - 3) % 4, c = (i - 2) % 4, f = (i - 1) % 4;
        // For grip 5 the indices are a = 1, b = 2, c = 3 and f = 0: the side 1-2 and the one
        // facing it. The drag is measured from the side's middle, and grips 4 and 6 use only its y
        // part, 5 and 7 only its x part.
        const double gx = (k[a]->x + k[b]->x) / 2, gy = (k[a]->y + k[b]->y) / 2;
        if (i == 4 || i == 6)
        {
            const double dy = e.y - gy;
            k[a]->y += dy;
            k[b]->y += dy;
            // The facing side goes the same distance the other way, so the centre stays. If the
            // side moves from y 10 to 12, the other goes from 0 to -2.
            if (kind == 1 || kind == 3)
            {
                k[c]->y -= dy;
                k[f]->y -= dy;
            }
        }
        else
        {
            const double dx = e.x - gx;
            k[a]->x += dx;
            k[b]->x += dx;
            if (kind == 2 || kind == 3)
            {
                k[c]->x -= dx;
                k[f]->x -= dx;
            }
        }
    }
    // The corners are the source and the curve is made from them, so the outline must be built
    // after the last corner has moved.
    GeoCurve* outline = o.BuildSmartShapeOutline();
    o.curve.reset(outline);
}

void MoveRegionGrip(CCadObject& o, const CGripEdit& e)
{
    int contour = -1, local = 0;
    GeoCurve* c = nullptr;
    // The grip index counts through all contours of the region; this turns it into one contour's
    // curve and a vertex number within it.
    if (!RegionVertex(o, e.index, &contour, &c, &local))
        return;
    const auto previous = o.Clone();
    // The vertex is moved in place first and the whole region checked afterwards, so a refused
    // shape has to be undone from the clone.
    if (!MovePolylineVertex(c, local, {e.x, e.y}, e.edit, true) || !o.IsValidRegion())
    {
        RestoreEntity(o, *previous);
        return;
    }
    // No setter ran here, so the box and the display caches still belong to the old outline until
    // these two calls.
    o.UpdateCurveBox();
    o.DropDisplayCaches();
}

void MoveTextGrip(CCadObject& o, const CGripEdit& e)
{
    CCadTextData* t = o.GetTextData();
    if (!t || e.index != 0)
        return;
    // Only the insertion point is changed; the text's geometry is then made anew from its data.
    t->insertion.x = e.x;
    t->insertion.y = e.y;
    o.UpdateTextGeometry();
    if (e.reference && o.curve && o.curve->type == GEO_ARC)
        e.Guide(e.reference->x, e.reference->y);
}

// The corners of a box frame in grip order.
bool BoxCorners(CCadObject& o, GeoPoint corners[4])
{
    std::vector<CSegment> segs;
    // The corners are the start points of the first four segments, so an outline with fewer cannot
    // be resized.
    if (!Segments(o.curve.get(), &segs) || segs.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        corners[i] = Start(segs[static_cast<size_t>(i)]);
    return true;
}

// Width and height from a dragged corner: the centre midway to the opposite corner.
void CornerResize(GeoPoint p, GeoPoint opposite, double rotation, int grip, bool mirrored, VERTEX* centre,
                  double* width, double* height)
{
    centre->x = (p.x + opposite.x) / 2;
    centre->y = (p.y + opposite.y) / 2;
    // d is the whole diagonal and a its angle as seen in the unrotated box. For p at (4, 3), the
    // opposite corner at (0, 0) and no rotation, the centre is (2, 1.5), d is 5, the width 4 and
    // the height 3.
    const double d = 2 * std::hypot(p.x - centre->x, p.y - centre->y);
    const double a = std::atan2(p.y - centre->y, p.x - centre->x) - rotation;
    *width = d * std::cos(a);
    *height = d * std::sin(a);
    if (!mirrored)
    {
        *width = std::fabs(*width);
        *height = std::fabs(*height);
        return;
    }
    // The signs make the size positive while each grip is on its own side. Grip 0 lies to the left
    // and above, so a raw -4 by 3 becomes 4 by 3; dragged across to the right, the width turns
    // negative and the mirrored state is kept.
    static constexpr int kSignW[4] = {-1, 1, 1, -1};
    static constexpr int kSignH[4] = {1, 1, -1, -1};
    *width *= kSignW[grip];
    *height *= kSignH[grip];
}

void MoveBoxGrip(CCadObject& o, const CGripEdit& e)
{
    GeoPoint k[4];
    if (e.index < 0 || e.index > 3 || !BoxCorners(o, k))
        return;
    CCadRasterData* raster = o.GetRasterData();
    CCadRichTextData* rich = o.GetRichTextData();
    const CTransform2D* placement = raster ? raster->transform.get() : rich ? rich->transform.get() : nullptr;
    if (!raster && !rich)
        return;
    // Under a placement transform the corners no longer follow from width, height and rotation
    // alone, so the drag shifts the whole box by the grip's offset and does not resize it.
    if (placement && !placement->IsIdentity())
    {
        o.Move(e.x - k[e.index].x, e.y - k[e.index].y);
        return;
    }
    const GeoPoint p{e.x, e.y};
    // The corner two places on stays fixed: grip 1 is paired with 3, grip 3 with 1.
    const GeoPoint opposite = k[(e.index + 2) % 4];
    if (rich)
    {
        CornerResize(p, opposite, rich->rotation, e.index, false, &rich->centre, &rich->width, &rich->height);
        o.RebuildRichTextOutline();
        return;
    }
    if (!raster->keepProportions)
        CornerResize(p, opposite, raster->rotation, e.index, true, &raster->insertion, &raster->width,
                     &raster->height);
    else
    {
        // The area stays and is split by the picture's aspect.
        const double d = std::hypot(p.x - opposite.x, p.y - opposite.y);
        // The new diagonal length is laid along the old diagonal direction, and its parts along
        // the box axes give the area.
        const double b = std::atan2(opposite.y - raster->insertion.y, opposite.x - raster->insertion.x);
        const double w0 = std::fabs(d * std::cos(b - raster->rotation));
        const double h0 = std::fabs(d * std::sin(b - raster->rotation));
        const double area = w0 * h0;
        // An aspect that is zero or negative is replaced by 1, which gives a square.
        const double ratio = raster->aspect > 0 ? raster->aspect : 1.0;
        // This split keeps both area and ratio: an area of 48 with ratio 3 gives width 12 and
        // height 4.
        const double w = std::sqrt(area * ratio);
        // Dropping the grip on the opposite corner makes the area zero. Leaving here avoids
        // dividing by it, and nothing has been written yet.
        if (!(w > kZero) || !std::isfinite(w))
            return;
        // The direction must be read before the insertion is overwritten, because the new centre
        // lies half a diagonal from the fixed corner along it.
        const double toCentre =
            std::atan2(raster->insertion.y - opposite.y, raster->insertion.x - opposite.x);
        raster->width = w;
        raster->height = area / w;
        raster->insertion.x = opposite.x + d / 2 * std::cos(toCentre);
        raster->insertion.y = opposite.y + d / 2 * std::sin(toCentre);
    }
    o.RebuildRasterOutline();
}

// Type 1 grip moves by kind tag.
constexpr GripEditFn kMoveGripRows[kCadObjectKindCount] = {
    NoMove,                 // 0
    MoveLineGrip,           // 1 Line
    MoveLineGrip,           // 2 Construction line
    MoveLineGrip,           // 3 Ray
    MoveArcGrip,            // 4 Arc
    MoveCircleGrip,         // 5 Circle
    MovePolylineGrip,       // 6 Polyline
    MoveSplineGrip,         // 7 Spline
    MoveEllipseGrip,        // 8 Ellipse
    MoveEllipseGrip,        // 9 Elliptical arc
    MovePointGrip,          // 10 Point
    MoveSmartShapeGrip,     // 11 Smart shape
    MoveRegionGrip,         // 12 Region
    MoveTextGrip,           // 13 Text
    MovePolylineGrip,       // 14 Text on a path
    MoveBoxGrip,            // 15 Rich-text box
    MoveBoxGrip,            // 16 Raster image
    MoveLinearDimGrip,      // 17
    MoveArcLengthDimGrip,   // 18
    MoveOrdinateDimGrip,    // 19
    MoveAngularDimGrip,     // 20
    MoveRadialDimGrip,      // 21
    MoveToleranceFrameGrip, // 22
    MoveLeaderGrip,         // 23
    NoMove,                 // 24
    MoveInsertGrip,         // 25
    MoveAttributeGrip,      // 26
    MoveXRefGrip,           // 27
    MovePrintAreaGrip,      // 28
};
} // namespace

bool HasMoveGripRow(int type)
{
    return type >= 0 && type < kCadObjectKindCount && kMoveGripRows[type] != nullptr;
}

void CCadObject::MoveGripPoint(double x, double y, int gripIndex, CCadObject* guideLine, CString* info,
                               double* anchorOut, VERTEX* reference, CVertexEditList* editList)
{
    // A negative index is simply ignored, so DragGrip can be called for a type 2 grip alone.
    if (gripIndex < 0 || !Finite(x, y) || !curve || type < 0 || type >= kCadObjectKindCount)
        return;
    CGripEdit e;
    e.x = x;
    e.y = y;
    e.index = gripIndex;
    e.guideLine = guideLine;
    e.info = info;
    e.anchorOut = anchorOut;
    e.reference = reference;
    e.edit = editList;
    // The type was checked against the table's size above, so it can be used as the index
    // directly.
    kMoveGripRows[type](*this, e);
}

BOOL CCadObject::DragGrip(double x, double y, int gripIndex, int type2Index, CCadDC* dc,
                          CCadObject* guideLine, CString* info, double* anchorOut, VERTEX* reference,
                          CVertexEditList* editList)
{
    if (!curve)
        return FALSE;
    // A position that is not finite changes nothing, yet the answer is TRUE; FALSE is kept for an
    // entity without a curve.
    if (!Finite(x, y))
        return TRUE;
    MoveGripPoint(x, y, gripIndex, guideLine, info, anchorOut, reference, editList);
    DragType2Grip(x, y, type2Index, dc, guideLine, info, anchorOut, reference, editList);
    // The derived curve and the cache come from the old shape, so they are dropped after both grip
    // calls have run.
    derivedCurve.reset();
    flags |= CADOBJ_MODIFIED;
    InvalidateCache();
    return TRUE;
}

int CCadObject::SetArcRadiusFromPoint(double x, double y, int type4Index, int, int, CString* info,
                                      double* centreOut, double* centreOut2)
{
    CSegment s;
    // For anything but an arc, or a negative index, the caller gets its index back unchanged;
    // otherwise the result is TRUE or FALSE.
    if (type != CAD_OBJ_ARC || type4Index < 0 || !FirstArc(*this, &s))
        return type4Index;
    const GeoPoint c{s.centerX, s.centerY};
    // Each pointer must have room for two numbers. They receive the centre even if the new radius
    // is then refused.
    for (double* out : {centreOut, centreOut2})
        if (out)
        {
            out[0] = c.x;
            out[1] = c.y;
        }
    const double r = std::hypot(x - c.x, y - c.y);
    if (!Finite(x, y) || !(r >= kZero))
        return FALSE;
    const auto previous = Clone();
    // The start stays at its angle and slides to the new radius, while centre and sweep are kept.
    // For an arc about the origin starting at angle 0, the point (3, 4) gives radius 5 and the
    // start (5, 0).
    const GeoPoint start{c.x + r * std::cos(s.startAngle), c.y + r * std::sin(s.startAngle)};
    BOOL ok = FALSE;
    {
        CKeepAcrossRebuild keep(*this);
        ok = SetArcCentreStartSweep(start, c, s.sweep);
    }
    if (!ok || !curve)
    {
        // A failed rebuild puts the clone back and answers FALSE, before the text or the modified
        // mark is touched.
        RestoreEntity(*this, *previous);
        return FALSE;
    }
    ArcText(*this, info, false);
    InvalidateCache();
    flags |= CADOBJ_MODIFIED;
    return TRUE;
}
