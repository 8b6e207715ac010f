// Dragging type 2 grips: whole moves, bent or translated segments, tangents, centres and
// rotation handles. Like the type 1 moves, each call starts from the state before it.
#include "drawgeom/EntityGrips.h"
#include "drawgeom/GripEditRows.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/Transform2D.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/GripSupport.h"
#include "drawgeom/TransformFinish.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRichTextData.h"
#include "drawing/CadTextData.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/StringTable.h"

#include <cmath>

using namespace grips;

namespace
{
// Applies one drag of a secondary grip by running the handler that a table holds for the entity's
// kind. DragType2Grip checks the input, fills the cached grip list, measures the cursor's offset
// from the chosen grip and passes both on. Handlers interpret the grip index in the order in which
// the builder for that kind adds its grips, so the two sides must change together. Some handlers
// write the data and call an update function, others rebuild the curve through a setter, and
// several clone the entity first so that a failed change can be undone.
constexpr double kRadToDeg = 57.29577951308232;

// The type 2 drag: the cursor, the offset from the grip and the grip itself.
struct CType2
{
    // Held by reference to a local of DragType2Grip, so a CType2 must not be kept after the
    // handler returns.
    const CGripEdit& e;
    double dx, dy;
    VERTEX grip;
};

using Type2DragFn = void (*)(CCadObject&, const CType2&);

void NoDrag(CCadObject&, const CType2&) {}

// Shifts both ends alike, so length and direction stay. The type goes back into SetLine so that a
// ray or construction line keeps its kind.
void DragLine(CCadObject& o, const CType2& t)
{
    GeoPoint a, b;
    if (!GeoCurveStartPoint(o.curve.get(), &a) || !GeoCurveEndPoint(o.curve.get(), &b))
        return;
    const short kind = o.type;
    CKeepAcrossRebuild keep(o);
    o.SetLine(VERTEX{a.x + t.dx, a.y + t.dy}, VERTEX{b.x + t.dx, b.y + t.dy}, kind);
}

// Grip 0, the arc's middle, bends it: the ends stay and the new arc passes through the cursor.
// Grip 1, the centre, moves it: with centre (0, 0), start (5, 0) and the cursor at (2, 1), the
// start becomes (7, 1), so the radius stays 5.
void DragArc(CCadObject& o, const CType2& t)
{
    CSegment s;
    if (t.e.index > 1 || !FirstArc(o, &s))
        return;
    const auto previous = o.Clone();
    BOOL ok = FALSE;
    {
        // The inner block ends the keeper's life before the result is tested, so its destructor
        // has already run when the entity is restored or measured.
        CKeepAcrossRebuild keep(o);
        if (t.e.index == 0)
            ok = o.SetArcThreePoints(Start(s), {t.e.x, t.e.y}, End(s));
        else
            ok = o.SetArcCentreStartSweep({s.startX + t.dx, s.startY + t.dy}, {t.e.x, t.e.y}, s.sweep);
    }
    if (!ok || !o.curve)
    {
        RestoreEntity(o, *previous);
        return;
    }
    t.e.Anchor(s.centerX, s.centerY);
    CSegment n;
    // The readout describes the rebuilt arc, with the chord between its ends and the length as
    // radius times sweep: radius 5 and sweep 2 give 10.
    if (t.e.info && FirstArc(o, &n))
        ArcInfo(t.e.info, n.radius, n.sweep * kRadToDeg, std::hypot(n.endX - n.startX, n.endY - n.startY),
                std::fabs(n.radius * n.sweep));
}

void DragCircle(CCadObject& o, const CType2& t)
{
    double r = 0;
    if (t.e.index != 0 || !GeoArcGetRadius(o.curve.get(), &r))
        return;
    CKeepAcrossRebuild keep(o);
    o.SetCircle({t.e.x, t.e.y}, r);
}

bool OnlyArcHandles(const GeoCurve* c)
{
    return cadcurve::SegmentCount(c) > g_Opzioni.m_iMaxNumLineePolilineaPerVT2PuntiMezzo;
}

void DragPolyline(CCadObject& o, const CType2& t)
{
    GeoCurve* c = o.curve.get();
    // Edits the segment within the existing curve; when the helper refuses, the layout and box
    // updates are skipped.
    if (!DragPolylineSegment(c, t.e.index, {t.dx, t.dy}, t.e.edit, OnlyArcHandles(c), false))
        return;
    if (o.type == CAD_OBJ_PATH_TEXT)
    {
        o.UpdatePathTextLayout();
        o.flags |= CADOBJ_SELECTED;
    }
    o.UpdateCurveBox();
}

// The start grip lies at the first point minus its tangent, the end grip at the last point plus
// its tangent, hence the opposite signs. With the first point (0, 0) and tangent (3, 0), dragging
// the grip from (-3, 0) to (-3, 2) gives tangent (3, -2).
void DragSplineTangent(CCadObject& o, const CType2& t)
{
    CCadSplineData* s = o.GetSplineData();
    if (!s || !s->hasTangents || t.e.index > 1)
        return;
    const auto previous = o.Clone();
    // Copies of the edited tangent, so that the readout after the rebuild does not have to go
    // through s again.
    double tx = 0, ty = 0;
    if (t.e.index == 0)
    {
        s->startTangentX -= t.dx;
        s->startTangentY -= t.dy;
        tx = s->startTangentX;
        ty = s->startTangentY;
    }
    else
    {
        s->endTangentX += t.dx;
        s->endTangentY += t.dy;
        tx = s->endTangentX;
        ty = s->endTangentY;
    }
    BOOL ok = FALSE;
    {
        CKeepAcrossRebuild keep(o);
        ok = o.SetSplineFromPoints(&s->points, {s->startTangentX, s->startTangentY},
                                   {s->endTangentX, s->endTangentY});
    }
    if (!ok)
    {
        RestoreEntity(o, *previous);
        return;
    }
    if (t.e.info)
    {
        const CString format = LoadResString(63015);
        t.e.info->Format(format.GetString(), std::atan2(-ty, -tx) * kRadToDeg);
    }
}

// Grip 0 moves the centre, 1 and 2 turn the long axis towards the cursor, and 3 and 4 set the
// start and end of an elliptical arc. A full ellipse has no arc data and stops at grip 2.
void DragEllipse(CCadObject& o, const CType2& t)
{
    GeoPoint c;
    double axes[3] = {0, 0, 0};
    if (!GeoConicGetEllipse(o.curve.get(), &c, axes))
        return;
    double a = axes[0], b = axes[1], phi = axes[2];
    CCadEllipticalArcData* d = o.GetEllipticalArcData();
    double start = d ? d->startAngle : 0, end = d ? d->endAngle : 0;
    const int i = t.e.index;
    if (i > (d ? 4 : 2))
        return;
    GeoPoint centre = c;
    if (i == 0)
        centre = {t.e.x, t.e.y};
    else if (i <= 2)
        phi = std::atan2(t.e.y - c.y, t.e.x - c.x);
    else
    {
        // The polar direction of the cursor as an ellipse parameter within a quarter turn.
        const double theta = std::atan2(t.e.y - c.y, t.e.x - c.x) - phi;
        double p = PolarToEllipseParameter(theta, a, b);
        // Shifts the parameter by half turns until it is on the cursor's side of the ellipse. If p
        // is -1.107 and theta 2.356, they differ by 3.463, more than 1.571, so pi is added and p
        // becomes 2.034. The count of 8 bounds the loop.
        for (int k = 0; k < 8 && std::fabs(p - theta) > kPi / 2; ++k)
            p += p > theta ? -kPi : kPi;
        (i == 3 ? start : end) = p;
    }
    t.e.Guide(c.x, c.y);
    t.e.Anchor(centre.x, centre.y);
    CKeepAcrossRebuild keep(o);
    if (d)
        o.SetEllipticalArc(centre, a, b, phi, start, end, TRUE, TRUE);
    else
        o.SetEllipse(centre, a, b, phi);
}

// Turns the point's symbol towards the cursor; the distance to the cursor has no effect. A point
// without a symbol name has no such grip.
void DragPointRotation(CCadObject& o, const CType2& t)
{
    CCadPointData* d = o.GetPointData();
    GeoPoint c;
    if (!d || d->symbolName.IsEmpty() || t.e.index != 0 || !GeoArcGetCentre(o.curve.get(), &c))
        return;
    // The setter takes a full parameter set, so the fields that the drag leaves alone are copied
    // from the present data first.
    CCadPointParams p;
    p.x = c.x;
    p.y = c.y;
    p.symbolFlag = d->symbolFlag;
    p.absoluteSize = d->absoluteSize;
    p.size = d->size;
    p.symbolName = d->symbolName;
    p.rotation = std::atan2(t.e.y - c.y, t.e.x - c.x);
    if (t.e.dc && t.e.dc->dragInt1 && t.e.dc->dragInt2)
    {
        p.size = 10.0;
        p.absoluteSize = 0;
    }
    {
        CKeepAcrossRebuild keep(o);
        o.SetPointObject(p);
    }
    t.e.Guide(c.x, c.y);
}

// Grips 0 to 7 are the rounding points, two per corner, and 10 is the centre. Without an owner the
// builder adds just the centre, at index 0, so the index is not looked at and the shape moves.
void DragSmartShape(CCadObject& o, const CType2& t)
{
    CCadSmartShapeData* d = o.GetSmartShapeData();
    if (!d || d->corners.GetSize() < 4)
        return;
    const int i = t.e.index;
    if (i == 10 || !d->owner)
    {
        for (int k = 0; k < 4; ++k)
        {
            d->corners.GetAt(k)->x += t.dx;
            d->corners.GetAt(k)->y += t.dy;
        }
    }
    else if (i < 8)
    {
        // Even grips set the x radius and odd ones the y radius of corner i / 2: grip 5 gives
        // corner 2 and its y radius, the vertical distance from cursor to corner.
        const int c = i / 2;
        const VERTEX* corner = d->corners.GetAt(c);
        if (i % 2 == 0)
            d->radiusX[c] = std::fabs(t.e.x - corner->x);
        else
            d->radiusY[c] = std::fabs(t.e.y - corner->y);
        const auto copy = [d](int from, int to)
        {
            d->radiusX[to] = d->radiusX[from];
            d->radiusY[to] = d->radiusY[from];
        };
        // Kinds that tie corners together copy the radii from the corners whose grips are active:
        // 1 and 2 for kind 2, 2 and 3 for kind 1, corner 2 alone for kind 3.
        if (d->shapeKind == 2)
        {
            copy(1, 0);
            copy(2, 3);
        }
        else if (d->shapeKind == 1)
        {
            copy(2, 1);
            copy(3, 0);
        }
        else if (d->shapeKind == 3)
            for (int k : {0, 1, 3})
                copy(2, k);
    }
    else
        return;
    o.curve.reset(o.BuildSmartShapeOutline());
}

// The index counts through the outer contour and the holes; RegionSegment turns it into a curve
// and a segment index within that curve.
void DragRegion(CCadObject& o, const CType2& t)
{
    int contour = -1, local = 0;
    GeoCurve* c = nullptr;
    if (!RegionSegment(o, t.e.index, &contour, &c, &local))
        return;
    const auto previous = o.Clone();
    // The contour is edited in place and the region checked afterwards, so a refused result has to
    // be undone from the clone.
    if (!DragPolylineSegment(c, local, {t.dx, t.dy}, t.e.edit, OnlyArcHandles(c), true) || !o.IsValidRegion())
    {
        RestoreEntity(o, *previous);
        return;
    }
    o.UpdateCurveBox();
    o.DropDisplayCaches();
}

// One handle sets both angle and width: with the insertion at (10, 10) and the cursor at (13, 14),
// the width is 5 and the rotation 0.927 radians. A cursor on the insertion point has no direction
// and is ignored.
void DragTextHandle(CCadObject& o, const CType2& t)
{
    CCadTextData* d = o.GetTextData();
    if (!d || t.e.index != 0)
        return;
    const double l = std::hypot(t.e.x - d->insertion.x, t.e.y - d->insertion.y);
    if (!(l > kZero))
        return;
    d->rotation = std::atan2(t.e.y - d->insertion.y, t.e.x - d->insertion.x);
    d->width = l;
    o.UpdateTextGeometry();
}

// Side, centre and rotation handles of a box; the box's own fields.
void DragBox(CCadObject& o, const CType2& t, VERTEX* centre, double* width, double* height, double* rotation,
             const CTransform2D* placement)
{
    const int i = t.e.index;
    if (i > 5)
        return;
    // Rotation is tested first, so it also works on a box with a placement transform. On such a
    // box the remaining grips move the entity as a whole.
    if (i == 5)
        *rotation = std::atan2(t.e.y - centre->y, t.e.x - centre->x);
    else if (placement && !placement->IsIdentity())
    {
        o.Move(t.dx, t.dy);
        return;
    }
    else if (i == 4)
    {
        centre->x = t.e.x;
        centre->y = t.e.y;
    }
    else
    {
        // A side drag counts just the part of the offset across that side. The size changes by e
        // and the centre by e / 2, which keeps the opposite side in place. Unrotated, with height
        // 4 and centre y 0, grip 0 raised by 2 gives height 6 and centre y 1, so the lower side
        // stays at -2.
        const double c = std::cos(*rotation), s = std::sin(*rotation);
        if (i == 0 || i == 2)
        {
            const double e = t.dy * c - t.dx * s;
            *height += i == 0 ? e : -e;
            centre->x += -s * e / 2;
            centre->y += c * e / 2;
        }
        else
        {
            const double e = t.dx * c + t.dy * s;
            *width += i == 1 ? e : -e;
            centre->x += c * e / 2;
            centre->y += s * e / 2;
        }
    }
}

void DragRichText(CCadObject& o, const CType2& t)
{
    CCadRichTextData* d = o.GetRichTextData();
    if (!d)
        return;
    DragBox(o, t, &d->centre, &d->width, &d->height, &d->rotation, d->transform.get());
    // Fetched again because DragBox may have moved the entity, and the pointer from before that is
    // not reused.
    if ((d = o.GetRichTextData()))
        o.RebuildRichTextOutline();
}

void DragRaster(CCadObject& o, const CType2& t)
{
    CCadRasterData* d = o.GetRasterData();
    if (!d)
        return;
    DragBox(o, t, &d->insertion, &d->width, &d->height, &d->rotation, d->transform.get());
    if ((d = o.GetRasterData()))
        o.RebuildRasterOutline();
}

// Points the text from the given position to the cursor and marks the angle as given. Callers must
// run the dimension's update afterwards.
template <class Data> void TextAngleFrom(Data* d, VERTEX from, const CType2& t)
{
    d->textAngle = std::atan2(t.e.y - from.y, t.e.x - from.x);
    d->textAngleGiven = 1;
}

void DragLinearDim(CCadObject& o, const CType2& t)
{
    CCadLinearDimData* d = GetLinearDimData(o);
    if (!d || t.e.index != 0)
        return;
    TextAngleFrom(d, d->textPosition, t);
    UpdateLinearDim(o);
}

void DragArcLengthDim(CCadObject& o, const CType2& t)
{
    CCadArcLengthDimData* d = GetArcLengthDimData(o);
    if (!d || t.e.index > 1)
        return;
    // The centre grip moves the whole dimension instead of changing what it measures.
    if (t.e.index == 1)
    {
        o.Move(t.dx, t.dy);
        return;
    }
    TextAngleFrom(d, d->textPosition, t);
    UpdateArcLengthDim(o);
}

void DragOrdinateDim(CCadObject& o, const CType2& t)
{
    CCadOrdinateDimData* d = GetOrdinateDimData(o);
    if (!d || t.e.index > 1)
        return;
    if (t.e.index == 0)
        TextAngleFrom(d, d->leaderEnd, t);
    else
    {
        d->origin.x = t.e.x;
        d->origin.y = t.e.y;
    }
    UpdateOrdinateDim(o);
}

void DragAngularDim(CCadObject& o, const CType2& t)
{
    CCadAngularDimData* d = GetAngularDimData(o);
    if (!d || t.e.index > 1)
        return;
    if (t.e.index == 0)
    {
        TextAngleFrom(d, d->textPosition, t);
        UpdateAngularDim(o);
        return;
    }
    // Read before the line starts change, so that the arc is placed through its earlier third
    // point.
    const VERTEX third = GetAngularDimArcThird(o);
    // Both lines now start at the cursor, which becomes the common vertex; their ends are not
    // touched here.
    d->line1Start.x = d->line2Start.x = t.e.x;
    d->line1Start.y = d->line2Start.y = t.e.y;
    for (std::int32_t& r : d->reserved)
        r = 0;
    // Grip edits never pass the Control key as held.
    PlaceAngularDim(o, third, false);
}

void DragRadialDim(CCadObject& o, const CType2& t)
{
    CCadRadialDimData* d = GetRadialDimData(o);
    if (!d || t.e.index > 1)
        return;
    if (t.e.index == 0)
        TextAngleFrom(d, d->textPosition, t);
    else
    {
        d->centre.x = t.e.x;
        d->centre.y = t.e.y;
    }
    UpdateRadialDim(o);
}

void DragToleranceFrame(CCadObject& o, const CType2& t)
{
    auto* d = dynamic_cast<CCadToleranceData*>(o.data.get());
    if (!d || t.e.index != 0)
        return;
    d->angle = std::atan2(t.e.y - d->insertion.y, t.e.x - d->insertion.x);
    UpdateToleranceFrame(o);
    t.e.Anchor(d->insertion.x, d->insertion.y);
}

// Unless the leader is a spline, grip i is the middle of segment i, and the annotation handle
// follows at index size - 1. On a spline the annotation handle is the sole grip.
void DragLeader(CCadObject& o, const CType2& t)
{
    CCadLeaderData* d = GetLeaderData(o);
    if (!d || d->vertices.GetSize() < 1)
        return;
    const int i = t.e.index;
    if (!d->spline && i + 1 < d->vertices.GetSize())
    {
        VERTEX* a = d->vertices.GetAt(i);
        VERTEX* b = d->vertices.GetAt(i + 1);
        // Moves both ends so that the middle lands on the cursor: (0, 0) and (4, 0) with the
        // cursor at (3, 5) become (1, 5) and (5, 5). Adjoining segments stretch, as they share
        // these vertices.
        const double mx = t.e.x - (a->x + b->x) / 2, my = t.e.y - (a->y + b->y) / 2;
        a->x += mx;
        a->y += my;
        b->x += mx;
        b->y += my;
    }
    else
    {
        const VERTEX* anchor = d->vertices.GetLast();
        double angle = std::atan2(t.e.y - anchor->y, t.e.x - anchor->x);
        // Keeps the annotation angle within a quarter turn either side of zero.
        WrapIntoRange(&angle, -kPi / 2, kPi / 2);
        d->annotationAngle = angle;
        t.e.Anchor(anchor->x, anchor->y);
    }
    UpdateLeader(o);
}

void DragInsertRotation(CCadObject& o, const CType2& t)
{
    if (t.e.index != 0 || !o.GetBlockInsertData())
        return;
    const VERTEX at = o.GetInsertionPoint();
    // Rotate takes a relative angle, so the present rotation is subtracted: from 30 degrees with
    // the cursor at 75, it turns by 45.
    o.Rotate(at, std::atan2(t.e.y - at.y, t.e.x - at.x) - o.GetInsertRotation());
    t.e.Anchor(at.x, at.y);
    if (t.e.reference)
    {
        t.e.reference->x = at.x;
        t.e.reference->y = at.y;
    }
}

void DragXRefRotation(CCadObject& o, const CType2& t)
{
    if (t.e.index != 0 || !o.GetXRefData())
        return;
    const VERTEX at = o.GetXRefInsertionPoint();
    o.Rotate(at, std::atan2(t.e.y - at.y, t.e.x - at.x) - o.GetXRefRotation());
}

void DragAttribute(CCadObject& o, const CType2& t)
{
    CCadAttributeData* a = o.GetAttributeData();
    if (!a || t.e.index != 0)
        return;
    const double l = std::hypot(t.e.x - a->insertion.x, t.e.y - a->insertion.y);
    if (!(l > kZero))
        return;
    // The arguments below are read from the clone, so they do not refer to data that SetAttribute
    // is rewriting.
    const auto previous = o.Clone();
    const CCadAttributeData& p = *previous->GetAttributeData();
    CKeepAcrossRebuild keep(o);
    o.SetAttribute(p.tag, p.prompt, p.value, p.invisible, p.constant, p.flag5, p.valueFormat, p.spare,
                   p.insertion, std::atan2(t.e.y - p.insertion.y, t.e.x - p.insertion.x), l, p.alignment,
                   p.style.height, p.style);
}

// A print area has five type 2 grips (four side middles and its centre), and the drag
// acts only from six on: print areas ignore it.
void DragPrintArea(CCadObject&, const CType2&) {}

// Type 2 drags by kind tag.
constexpr Type2DragFn kType2DragRows[kCadObjectKindCount] = {
    NoDrag,             // 0
    DragLine,           // 1 Line
    DragLine,           // 2 Construction line
    DragLine,           // 3 Ray
    DragArc,            // 4 Arc
    DragCircle,         // 5 Circle
    DragPolyline,       // 6 Polyline
    DragSplineTangent,  // 7 Spline
    DragEllipse,        // 8 Ellipse
    DragEllipse,        // 9 Elliptical arc
    DragPointRotation,  // 10 Point
    DragSmartShape,     // 11 Smart shape
    DragRegion,         // 12 Region
    DragTextHandle,     // 13 Text
    DragPolyline,       // 14 Text on a path
    DragRichText,       // 15 Rich-text box
    DragRaster,         // 16 Raster image
    DragLinearDim,      // 17
    DragArcLengthDim,   // 18
    DragOrdinateDim,    // 19
    DragAngularDim,     // 20
    DragRadialDim,      // 21
    DragToleranceFrame, // 22
    DragLeader,         // 23
    NoDrag,             // 24
    DragInsertRotation, // 25
    DragAttribute,      // 26
    DragXRefRotation,   // 27
    DragPrintArea,      // 28
};
} // namespace

// Kinds with NoDrag count as having a row; null would mean an entry left out at the end of the
// table.
bool HasType2DragRow(int type)
{
    return type >= 0 && type < kCadObjectKindCount && kType2DragRows[type] != nullptr;
}

void CCadObject::DragType2Grip(double x, double y, int type2Index, CCadDC* dc, CCadObject* guideLine,
                               CString* info, double* anchorOut, VERTEX* reference, CVertexEditList* editList)
{
    if (type2Index < 0 || !Finite(x, y) || !curve || type < 0 || type >= kCadObjectKindCount)
        return;
    // Does nothing when the list is already filled, so the offset is measured from the cached
    // grip.
    BuildType2Grips(dc);
    if (type2Index >= type2Grips.GetSize())
        return;
    CGripEdit e;
    e.x = x;
    e.y = y;
    e.index = type2Index;
    e.dc = dc;
    e.guideLine = guideLine;
    e.info = info;
    e.anchorOut = anchorOut;
    e.reference = reference;
    e.edit = editList;
    // Copied by value, since a handler may rebuild the entity that owns the list.
    const VERTEX grip = *type2Grips.GetAt(type2Index);
    const CType2 t{e, x - grip.x, y - grip.y, grip};
    kType2DragRows[type](*this, t);
}
