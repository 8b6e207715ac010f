// Entity drawing: visibility, pen, the type drawing of each kind and the markers.
#include "drawgeom/EntityDraw.h"
#include "drawgeom/InsertDraw.h"
#include "drawgeom/KindTables.h"
#include "drawgeom/RasterRichTextDraw.h"
#include "drawgeom/RegionTextDraw.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawgeom/GripDraw.h"
#include "drawgeom/LineTypePath.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "styles/LineType.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"
#include "toolpaths/CadObjectCam.h"

#include <cmath>

namespace
{
// Draws entities on a CCadDC: world geometry is turned into pixels through dc->mapping and sent to
// dc->target. DrawEntityPass calls Draw for the entities of a list; Draw filters by layer, extents
// and pixel size, selects the pen, and then takes the first way that fits: clipped infinite line,
// single pixel line, linetype path or the kind's row in kDrawByKind. CAM marks and grips follow on
// top. Curves are broken into CSegment lists and flattened by DrawArcOnDC. Linetype paths and
// direction marks are kept on the entity and reused by later drawings, and points get the size
// they were drawn with written back.
constexpr double kPi = 3.14159265358979323846;
constexpr double kZero = 1e-7;

CDrawPoint Px(const CViewMapping& m, double x, double y)
{
    return CDrawPoint{m.ToPixelX(x), m.ToPixelY(y)};
}

using cadcurve::CurveSegments;

bool IsCircleCurve(const GeoCurve* c, double* cx, double* cy, double* r)
{
    if (!c || c->type != GEO_ARC)
        return false;
    GeoPoint centre;
    if (!GeoArcGetCentre(c, &centre) || !GeoArcGetRadius(c, r))
        return false;
    *cx = centre.x;
    *cy = centre.y;
    return true;
}

// The curve the kind draws: own or derived. A derived curve the object does not keep is
// built for the one drawing and freed with the holder.
struct DrawnCurveHolder
{
    // Borrowed: it points into the object or at built, so the holder must outlive each use of the
    // pointer from get().
    GeoCurve* curve = nullptr;
    GeoCurvePtr built;
    GeoCurve* get() const { return curve; }
};

// Kinds that draw a derived curve take the one kept on the object if there is one and build it
// otherwise. The result holds null when there is nothing to draw.
DrawnCurveHolder DrawnCurve(CCadObject* o)
{
    DrawnCurveHolder h;
    const CadObjectKind* k = o->GetKind();
    if (!k || !k->drawsDerived)
        h.curve = o->GetGeometry(0);
    else if (o->derivedCurve)
        h.curve = o->derivedCurve.get();
    else
    {
        h.built.reset(o->BuildDerivedCurve());
        h.curve = h.built.get();
    }
    return h;
}

double EntityLinetypeScale(const CCadObject* o, const CCadDC* dc)
{
    // A unit factor of 0 counts as a ratio of 1. Scale 2, reservedFactor 10, unitFactor 5 and
    // drawingScale 0.5 give 2 * 2 * 0.5 = 2.
    return o->linetypeScale * (dc->unitFactor != 0 ? dc->reservedFactor / dc->unitFactor : 1.0) *
           dc->drawingScale;
}

// Length along a list of segments; point and direction at a distance.
void PointAlong(const std::vector<CSegment>& segs, double d, double* x, double* y, double* angle)
{
    // Takes off whole segments until the distance falls inside one: with lengths 4 and 6, a
    // distance of 7 lies 3 into the second, at t = 0.5. The last segment takes whatever is left,
    // limited to its end. An empty list leaves the results unset.
    for (const CSegment& s : segs)
    {
        double len =
            s.isArc ? std::fabs(s.sweep) * s.radius : std::hypot(s.endX - s.startX, s.endY - s.startY);
        if (d <= len || &s == &segs.back())
        {
            double t = len > 0 ? std::min(d, len) / len : 0;
            if (s.isArc)
            {
                // The sweep is signed, so a clockwise arc runs to smaller angles and its direction
                // is a quarter turn behind the radius instead of ahead of it.
                double a = s.startAngle + s.sweep * t;
                *x = s.centerX + s.radius * std::cos(a);
                *y = s.centerY + s.radius * std::sin(a);
                *angle = a + (s.sweep >= 0 ? kPi / 2 : -kPi / 2);
            }
            else
            {
                *x = s.startX + (s.endX - s.startX) * t;
                *y = s.startY + (s.endY - s.startY) * t;
                *angle = std::atan2(s.endY - s.startY, s.endX - s.startX);
            }
            return;
        }
        d -= len;
    }
}

// Must measure segments as PointAlong does, since callers pass fractions of this total to it as
// distances.
double SegmentsLength(const std::vector<CSegment>& segs)
{
    double total = 0;
    for (const CSegment& s : segs)
        total += s.isArc ? std::fabs(s.sweep) * s.radius : std::hypot(s.endX - s.startX, s.endY - s.startY);
    return total;
}

using DrawKindFn = void (*)(CCadObject*, CCadDC*);

void DrawLineKind(CCadObject* o, CCadDC* dc)
{
    GeoPoint a, b;
    if (!GeoCurveStartPoint(o->curve.get(), &a) || !GeoCurveEndPoint(o->curve.get(), &b))
        return;
    CDrawPoint p[2] = {Px(*dc->mapping, a.x, a.y), Px(*dc->mapping, b.x, b.y)};
    dc->target->Polyline(p, 2);
}

void DrawOwnCurve(CCadObject* o, CCadDC* dc)
{
    o->DrawCurvePath(dc, o->GetGeometry(0));
}

void DrawCircleKind(CCadObject* o, CCadDC* dc)
{
    double cx, cy, r;
    if (!IsCircleCurve(o->curve.get(), &cx, &cy, &r))
        return;
    // Kept between calls: a drawing of many objects allocates nothing per object.
    static thread_local std::vector<CDrawPoint> pts;
    pts.clear();
    // A full turn ends at the point where it began, so the polyline closes itself.
    DrawArcOnDC(dc, &pts, cx, cy, r, 0, 2 * kPi, 1, TRUE);
    dc->target->Polyline(pts.data(), static_cast<int>(pts.size()));
}

void DrawDerivedCurve(CCadObject* o, CCadDC* dc)
{
    // With showFrame the ellipse is shown as its box alone, turned with its axes. If the axes
    // cannot be read, the curve is drawn after all.
    if (o->type == CAD_OBJ_ELLIPSE && o->showFrame)
    {
        GeoPoint centre;
        double axes[3] = {0, 0, 0};
        if (o->curve && GeoConicGetEllipse(o->curve.get(), &centre, axes))
        {
            double a = axes[0], b = axes[1], rot = axes[2];
            double cs = std::fabs(rot) > kZero ? std::cos(rot) : 1.0;
            double sn = std::fabs(rot) > kZero ? std::sin(rot) : 0.0;
            // The corners are in the ellipse's own axes, with the first repeated to close the box;
            // the loop below turns and moves them.
            const double corner[5][2] = {{-a, b}, {a, b}, {a, -b}, {-a, -b}, {-a, b}};
            CDrawPoint p[5];
            for (int i = 0; i < 5; ++i)
                p[i] = Px(*dc->mapping, centre.x + corner[i][0] * cs - corner[i][1] * sn,
                          centre.y + corner[i][0] * sn + corner[i][1] * cs);
            dc->target->Polyline(p, 5);
            return;
        }
    }
    const DrawnCurveHolder drawn = DrawnCurve(o);
    if (GeoCurve* c = drawn.get())
        o->DrawCurvePath(dc, c);
    if (o->type == CAD_OBJ_SPLINE)
        DrawSplineTangentHandles(o, dc);
}

void DrawPointKind(CCadObject* o, CCadDC* dc)
{
    CCadPointData* pd = o->GetPointData();
    if (!dc->drawPoints || !pd)
        return;
    COLORREF resolved = dc->ResolveColor(o);
    // An absolute size is a length in the drawing, so the symbol can be kept as a path. A relative
    // size depends on the device and is worked out anew by DrawPointMarker.
    if (pd->absoluteSize)
    {
        dc->overrideRgb = resolved;
        o->DrawPointSymbol(dc);
        return;
    }
    // The override and the preview mode are changed for this point alone; the saver puts them back
    // when the function ends.
    CDrawStateSaver saver(dc, CDrawStateSaver::kOverride | CDrawStateSaver::kPreviewMode);
    dc->overrideByLayer = 1;
    dc->overrideRgb = dc->GetPenColor();
    if (o->IsSelected())
        dc->previewMode = 1;
    o->DrawPointMarker(dc);
}

void DrawLinearDimKind(CCadObject* o, CCadDC* dc)
{
    DrawLinearDim(*o, dc);
}

void DrawRadialDimKind(CCadObject* o, CCadDC* dc)
{
    DrawRadialDim(*o, dc);
}

void DrawOrdinateDimKind(CCadObject* o, CCadDC* dc)
{
    DrawOrdinateDim(*o, dc);
}

void DrawArcLengthDimKind(CCadObject* o, CCadDC* dc)
{
    DrawArcLengthDim(*o, dc);
}

void DrawAngularDimKind(CCadObject* o, CCadDC* dc)
{
    DrawAngularDim(*o, dc);
}

void DrawToleranceFrameKind(CCadObject* o, CCadDC* dc)
{
    DrawToleranceFrame(*o, dc);
}

void DrawLeaderKind(CCadObject* o, CCadDC* dc)
{
    DrawLeader(*o, dc);
}

void DrawPrintAreaKind(CCadObject* o, CCadDC* dc)
{
    DrawPrintArea(o, dc);
}

// One row per kind; null: the kind draws nothing (yet) or is drawn by step 8.
constexpr DrawKindFn kDrawByKind[kCadObjectKindCount] = {
    nullptr,                 // 0
    &DrawLineKind,           // 1 Line
    nullptr,                 // 2 Construction line (step 8)
    nullptr,                 // 3 Ray (step 8)
    &DrawOwnCurve,           // 4 Arc
    &DrawCircleKind,         // 5 Circle
    &DrawOwnCurve,           // 6 Polyline
    &DrawDerivedCurve,       // 7 Spline
    &DrawDerivedCurve,       // 8 Ellipse
    &DrawDerivedCurve,       // 9 Elliptical arc
    &DrawPointKind,          // 10 Point
    &DrawOwnCurve,           // 11 Smart shape
    &DrawRegionKind,         // 12 Region
    &DrawTextKind,           // 13 Text
    &DrawPathTextKind,       // 14 Text on a path
    &DrawRichTextKind,       // 15 Rich-text box
    &DrawRasterKind,         // 16 Raster image
    &DrawLinearDimKind,      // 17 Linear dimension
    &DrawArcLengthDimKind,   // 18 Arc-length dimension
    &DrawOrdinateDimKind,    // 19 Ordinate dimension
    &DrawAngularDimKind,     // 20 Angular dimension
    &DrawRadialDimKind,      // 21 Radial dimension
    &DrawToleranceFrameKind, // 22 Tolerance frame
    &DrawLeaderKind,         // 23 Leader
    nullptr,                 // 24
    &DrawBlockInsertKind,    // 25 Block insert
    &DrawTextKind,           // 26 Attribute
    &DrawXRefKind,           // 27 External reference
    &DrawPrintAreaKind,      // 28 Print area
};

// A type without a kind record counts as a pixel line only when it is negative.
bool PixelLineKind(int type)
{
    const CadObjectKind* k = FindCadObjectKind(type);
    return k ? k->pixelLine : type < 0;
}

// Lines, arcs, circles, polylines, splines, ellipses, elliptical arcs and smart shapes, by their
// kind numbers.
bool SupportsLinetypeTag(int type)
{
    return type == 1 || (type >= 4 && type <= 9) || type == 11;
}
} // namespace

// False for construction lines and rays as well, although they are drawn: Draw clips them to the
// visible area itself.
bool HasDrawRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kDrawByKind[kind];
}

// ---- helpers ----

bool OnGridLayer(const CCadObject* o, const CCadDC* dc)
{
    // The table answers an index outside it with another layer: only its own layer counts.
    CCadLayers* layers = dc->layers;
    if (!layers || o->layer < 0 || o->layer >= layers->GetSize())
        return false;
    return layers->GetAt(o->layer)->name == CString("GridLayer_Reserved");
}

void DrawArcOnDC(CCadDC* dc, std::vector<CDrawPoint>* pts, double cx, double cy, double radius, double start,
                 double sweep, int direction, BOOL moveFirst)
{
    const CViewMapping& m = *dc->mapping;
    // The radius in pixels sets how fine the arc is cut. Below 2 it counts as 1, which keeps the
    // argument of acos at 0.5 and so in range.
    double rpx = std::fabs(static_cast<double>(m.LengthToPixels(radius)));
    if (rpx < 2)
        rpx = 1;
    // The angle at which a chord strays half a pixel from the arc: a radius of 100 pixels gives 2
    // * acos(0.995), about 0.2, or some 32 chords for a circle. The limit below keeps small
    // circles at about 16.
    double step = 2 * std::acos(1 - 0.5 / rpx);
    if (step > 0.3925)
        step = 0.3925;
    // Bounds the work for huge radii to about a thousand chords.
    if (step < std::fabs(sweep) / 1000)
        step = std::fabs(sweep) / 1000;
    // The sense comes from direction alone; of the sweep only the size is used.
    double dir = direction >= 0 ? 1.0 : -1.0;
    double total = std::fabs(sweep);
    (void)moveFirst; // the first point begins the polyline or continues it
    // Points are appended without clearing pts, and the start point is included. A caller that
    // continues a polyline has to leave it out.
    pts->push_back(Px(m, cx + radius * std::cos(start), cy + radius * std::sin(start)));
    for (double a = step; a < total; a += step)
        pts->push_back(
            Px(m, cx + radius * std::cos(start + dir * a), cy + radius * std::sin(start + dir * a)));
    // The end is computed from the whole sweep and not from the last step, so it meets the next
    // segment without a gap from rounding.
    pts->push_back(
        Px(m, cx + radius * std::cos(start + dir * total), cy + radius * std::sin(start + dir * total)));
}

void DrawDot(CCadDC* dc, double x, double y)
{
    CDrawPoint p = Px(*dc->mapping, x, y);
    // With a wide pen, a line between two equal points lets the pen itself make the dot, at its
    // full width.
    if (dc->GetPenWidth() > 0)
    {
        CDrawPoint q[2] = {p, p};
        dc->target->Polyline(q, 2);
    }
    else
        dc->target->SetPixel(p.x, p.y, dc->GetPenColor());
}

void DrawGripSquare(CDrawSink* sink, int px, int py)
{
    int h = g_Opzioni.m_iGripSizePixel;
    sink->Rectangle(px - h, py - h, px + h, py + h);
}

void DrawCamSquare(CDrawSink* sink, int px, int py, int h)
{
    sink->Rectangle(px - h, py - h, px + h, py + h);
}

void DrawDirectionTriangle(CDrawSink* sink, int px, int py, double angle, int s)
{
    // Pixel rows grow downwards: the world angle turns the other way.
    double ux = std::cos(angle), uy = -std::sin(angle);
    double nx = -uy, ny = ux;
    // The tip lies 2s ahead of the centre and the base 2s behind it, s to each side: s = 5 at
    // angle 0 gives (+10,0), (-10,+5) and (-10,-5).
    CDrawPoint p[3] = {
        {px + static_cast<int>(std::lround(2 * s * ux)), py + static_cast<int>(std::lround(2 * s * uy))},
        {px - static_cast<int>(std::lround(2 * s * ux - s * nx)),
         py - static_cast<int>(std::lround(2 * s * uy - s * ny))},
        {px - static_cast<int>(std::lround(2 * s * ux + s * nx)),
         py - static_cast<int>(std::lround(2 * s * uy + s * ny))}};
    sink->Polygon(p, 3);
}

void DrawDoubleTriangle(CDrawSink* sink, int px, int py, double angle)
{
    const int g = g_Opzioni.m_iGripSizePixel;
    double ux = std::cos(angle), uy = -std::sin(angle);
    double nx = -uy, ny = ux;
    for (int side = -1; side <= 1; side += 2)
    {
        // The two triangles point away from each other, with a gap of 3 pixels on each side of the
        // centre. A grip size of 5 puts the tips 13 pixels out and makes the bases 10 wide.
        double tip = side * (2 * g + 3);
        double base = side * 3;
        CDrawPoint p[3] = {
            {px + static_cast<int>(std::lround(tip * ux)), py + static_cast<int>(std::lround(tip * uy))},
            {px + static_cast<int>(std::lround(base * ux + g * nx)),
             py + static_cast<int>(std::lround(base * uy + g * ny))},
            {px + static_cast<int>(std::lround(base * ux - g * nx)),
             py + static_cast<int>(std::lround(base * uy - g * ny))}};
        sink->Polygon(p, 3);
    }
}

void DrawPixelArc(CDrawSink* sink, const CViewMapping* view, double fx, double fy, double tx, double ty,
                  double cx, double cy)
{
    if (!sink || !view)
        return;
    // The radius is taken from the first point; the second one gives just an angle.
    double r = std::hypot(fx - cx, fy - cy);
    double a0 = std::atan2(fy - cy, fx - cx);
    double a1 = std::atan2(ty - cy, tx - cx);
    // Written so that NaN fails too; otherwise it would go on into the angles and the loop below.
    if (!(a0 >= -100 && a0 <= 100 && a1 >= -100 && a1 <= 100))
        return;
    if (a0 < 0)
        a0 += 2 * kPi;
    if (a1 < 0)
        a1 += 2 * kPi;
    // After sorting, the two points are interchangeable: the arc drawn does not depend on which
    // was given first.
    if (a0 > a1)
        std::swap(a0, a1);
    // Takes the shorter way round, across angle 0 if need be: 0.5 and 6.0 become 6.0 and about
    // 6.78.
    if (a1 - a0 > kPi)
    {
        double s = a1;
        a1 = a0 + 2 * kPi;
        a0 = s;
    }
    std::vector<CDrawPoint> pts;
    for (double a = a0; a < a1; a += 0.01)
        pts.push_back(Px(*view, cx + r * std::cos(a), cy + r * std::sin(a)));
    pts.push_back(Px(*view, cx + r * std::cos(a1), cy + r * std::sin(a1)));
    sink->Polyline(pts.data(), static_cast<int>(pts.size()));
}

// ---- CCadObject drawing ----

BOOL CCadObject::SupportsLinetype() const
{
    return SupportsLinetypeTag(type) ? TRUE : FALSE;
}

void CCadObject::DrawCurvePath(CCadDC* dc, GeoCurve* c)
{
    if (!dc || !dc->target || !dc->mapping)
        return;
    // Declared outside the block because it may own the curve that c points to until the function
    // ends.
    DrawnCurveHolder drawn;
    if (!c)
    {
        drawn = DrawnCurve(this);
        c = drawn.get();
    }
    // Kept between calls: a drawing of many objects allocates nothing per object.
    static thread_local std::vector<CSegment> segs;
    static thread_local std::vector<CDrawPoint> pts;
    static thread_local std::vector<CDrawPoint> arc;
    if (!CurveSegments(c, &segs) || segs.empty())
        return;
    pts.clear();
    pts.push_back(Px(*dc->mapping, segs.front().startX, segs.front().startY));
    for (const CSegment& s : segs)
    {
        if (s.isArc)
        {
            arc.clear();
            // DrawArcOnDC wants the size of the sweep and its sense apart, so the sign is split
            // off here.
            DrawArcOnDC(dc, &arc, s.centerX, s.centerY, s.radius, s.startAngle, std::fabs(s.sweep),
                        s.sweep >= 0 ? 1 : -1, FALSE);
            // The arc's first point is the end of the segment before it and is already in the
            // list.
            pts.insert(pts.end(), arc.begin() + 1, arc.end());
        }
        else
            pts.push_back(Px(*dc->mapping, s.endX, s.endY));
    }
    dc->target->Polyline(pts.data(), static_cast<int>(pts.size()));
}

void CCadObject::Draw(CCadDC* dc)
{
    // Cleared before any test, so that an early return leaves the entity marked as not drawn; it
    // is set again once the filters are passed.
    flags &= static_cast<BYTE>(~CADOBJ_DRAWN);
    if (!dc || !dc->target || !dc->mapping)
        return;
    CCadLayer* layerRecord = dc->layers ? dc->layers->GetAt(layer) : nullptr;
    // On screen the layer's on flag decides, in print its print flag. Block contents, print areas
    // and contexts that ignore layers skip both.
    if (layerRecord && !dc->insideBlock && !dc->ignoreLayerVisibility && type != CAD_OBJ_PRINT_AREA)
    {
        if (!dc->IsPrinting() && !layerRecord->on)
            return;
        if (dc->IsPrinting() && !layerRecord->print)
            return;
    }
    // An insert whose container is still empty is expanded now, before its extents are asked for.
    if (CGVKCurves* content = GetInsertContainer(); content && content->GetSize() == 0)
        ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    CRectD ext;
    GetExtents(&ext);
    // Infinite lines are not judged by their extents; they are clipped to the visible area further
    // down.
    if (dc->visibleArea && !IsInfiniteLine() && !ext.Intersects(*dc->visibleArea))
        return;
    if (type != CAD_OBJ_PRINT_AREA && !curve)
        return;
    if (IsInfiniteLine() && !dc->drawInfiniteLines)
        return;
    const CViewMapping& m = *dc->mapping;
    CRect pr = m.ToPixelRect(ext);
    const int pw = std::abs(pr.right - pr.left);
    const int ph = std::abs(pr.bottom - pr.top);
    if (pw <= 1 && ph <= 1 && !IsInfiniteLine() && type != CAD_OBJ_POINT && !IsSelected() &&
        type != CAD_OBJ_PRINT_AREA)
    {
        // An entity of at most one pixel each way becomes a single pixel, and the return leaves
        // out its marks, grips and the collector. Selected entities and points are exempt, so they
        // stay visible and can show their marks.
        dc->target->SetPixel(pr.left, pr.top, dc->ResolveColor(this));
        return;
    }
    flags |= CADOBJ_DRAWN;
    CLineType* lt = dc->GetObjectLinetype(this);
    // On screen a selected entity is dotted whatever its own pen; in print the selection does not
    // show. After that the entity's own style or width comes before the pen the context would
    // choose for it.
    if (IsSelected() && !dc->IsPrinting())
        dc->SelectPen(PS_DOT, 0, dc->ResolveColor(this));
    else if (penStyle || penWidth)
        dc->SelectPen(penStyle, penWidth, dc->ResolveColor(this));
    else
        dc->SelectObjectPen(this);
    if (dc->clearSelectionMarks && IsSelected() && type != CAD_OBJ_TEXT)
        Select(TRUE, 0);

    // The ways to draw are tried in turn, and this flag stops the later ones.
    bool drawn = false;
    if (IsInfiniteLine())
    {
        // Set even if nothing of the line can be seen, as these kinds have no row to fall back on.
        drawn = true;
        GeoPoint a, b;
        if (dc->visibleArea && GeoCurveStartPoint(curve.get(), &a) && GeoCurveEndPoint(curve.get(), &b))
        {
            const CRectD& v = *dc->visibleArea;
            double dx = b.x - a.x, dy = b.y - a.y;
            GeoPoint p1{}, p2{};
            bool ok = false;
            // A wide view cuts the line at its left and right edges, a tall one at bottom and top.
            // A nearly vertical line in a wide view takes the second way, which avoids dividing by
            // a tiny dx.
            if (v.Width() >= v.Height() && std::fabs(dx) > 1e-5)
            {
                // The line through (0,0) and (2,1) in a view from -10 to 10 runs from (-10,-5) to
                // (10,5).
                p1 = {v.left, a.y + dy * (v.left - a.x) / dx};
                p2 = {v.right, a.y + dy * (v.right - a.x) / dx};
                ok = true;
            }
            else if (std::fabs(dy) > 1e-5)
            {
                p1 = {a.x + dx * (v.bottom - a.y) / dy, v.bottom};
                p2 = {a.x + dx * (v.top - a.y) / dy, v.top};
                ok = true;
            }
            if (ok)
            {
                if (type == CAD_OBJ_RAY)
                {
                    // From the start to the border on the side of its direction.
                    GeoPoint end = (p2.x - p1.x) * dx + (p2.y - p1.y) * dy >= 0 ? p2 : p1;
                    // The border point is chosen by the sign of the dot product of the clipped
                    // line and the ray's direction.
                    p1 = a;
                    p2 = end;
                }
                CDrawPoint p[2] = {Px(m, p1.x, p1.y), Px(m, p2.x, p2.y)};
                dc->target->Polyline(p, 2);
            }
        }
    }
    else if (((pw >= 1 && ph == 0) || (pw == 0 && ph >= 1)) && !lt && PixelLineKind(type) &&
             !dc->showCamStartPoints)
    {
        // An entity that is flat in one pixel direction needs no curve work: a line between the
        // corners of its pixel box covers it.
        CDrawPoint p[2] = {{pr.left, pr.top}, {pw ? pr.right : pr.left, ph ? pr.bottom : pr.top}};
        dc->target->Polyline(p, 2);
        drawn = true;
    }
    // A solid linetype without symbols looks like the plain pen, so it goes on to the kind's own
    // drawing. So does an entity whose linetype path could not be built, as DrawWithLinetype then
    // answers 0.
    if (!drawn && lt && SupportsLinetype() && (!lt->solid || !lt->symbols.empty()))
    {
        dc->overrideRgb = dc->ResolveColor(this);
        // The colour above may have moved the pen's key: reselect after the resolution.
        drawn = DrawWithLinetype(dc, lt) > 0;
    }
    if (!drawn && type >= 0 && type < kCadObjectKindCount && kDrawByKind[type])
        kDrawByKind[type](this, dc);

    // CAM start points and direction marks.
    std::vector<GeoPoint> starts;
    if (dc->showCamStartPoints && !OnGridLayer(this, dc) &&
        (type == CAD_OBJ_LINE || type == CAD_OBJ_ARC || type == CAD_OBJ_POLYLINE || type == CAD_OBJ_CIRCLE))
    {
        GeoPoint s;
        double cx, cy, r;
        // A circle is marked at its centre, the other kinds at the start of their curve.
        if (type == CAD_OBJ_CIRCLE && IsCircleCurve(curve.get(), &cx, &cy, &r))
            starts.push_back({cx, cy});
        else if (GeoCurveStartPoint(GetGeometry(0), &s))
            starts.push_back(s);
        // With TRUE, marks left from an earlier drawing are used again instead of being rebuilt.
        BuildDirectionMarks(dc, GetGeometry(0), &directionMarks, TRUE);
    }

    // Reached only by entities that passed the filters above, so what is off screen or hidden is
    // not offered for snapping. Without a layer record nothing is collected.
    if (dc->collector && layerRecord && layerRecord->CanSnap())
        dc->collector->AddPointer(this, dc->collectCopies);

    if (dc->showCamStartPoints && !OnGridLayer(this, dc) && !starts.empty())
    {
        // A forced width or the preview mode would spoil the marks' own pens and brushes; both are
        // switched off until the block ends.
        CDrawStateSaver saver(dc, CDrawStateSaver::kForcedWidth | CDrawStateSaver::kPreviewMode);
        dc->forcedWidth = -1;
        dc->previewMode = 0;
        int h = g_Opzioni.m_iCam_GripSizePixel;
        // A count of pixels would shrink with the printer's resolution, so in print half the grip
        // size is taken as a length in the drawing.
        if (dc->IsPrinting())
            h = m.LengthToPixels((g_Opzioni.m_iCam_GripSizePixel / 2) / dc->unitFactor);
        dc->SelectPen(PS_SOLID, 0, dc->contrastColor);
        dc->SelectBrush(g_Opzioni.m_crCam_RGBDirTriangle);
        for (INT_PTR i = 0; i < directionMarks.GetSize(); ++i)
        {
            const VERTEX* v = directionMarks.GetAt(i);
            CDrawPoint p = Px(m, v->x, v->y);
            // The tag holds the direction in thousandths of a radian, as BuildDirectionMarks
            // stores it: 1571 is about a quarter turn.
            DrawDirectionTriangle(dc->target, p.x, p.y, v->tag / 1000.0, h);
        }
        // The start squares come after the triangles and so lie on top of them.
        dc->SelectBrush(g_Opzioni.m_crCam_RGBStartPoint);
        for (const GeoPoint& s : starts)
        {
            CDrawPoint p = Px(m, s.x, s.y);
            DrawCamSquare(dc->target, p.x, p.y, h);
        }
    }
    if (dc->showCamBridges && cam && id != 1 && cam->Bridges.GetSize() > 0)
    {
        CDrawStateSaver saver(dc, CDrawStateSaver::kForcedWidth | CDrawStateSaver::kPreviewMode);
        dc->forcedWidth = -1;
        dc->previewMode = 0;
        int h = g_Opzioni.m_iCam_GripSizePixel;
        if (dc->IsPrinting())
            h = m.LengthToPixels((g_Opzioni.m_iCam_GripSizePixel / 2) / dc->unitFactor);
        dc->SelectPen(PS_SOLID, 0, dc->contrastColor);
        for (const auto& bridge : cam->Bridges)
        {
            // The brush is chosen again for each bridge, as selected ones have their own colour.
            dc->SelectBrush(bridge->Selected ? g_Opzioni.m_crCam_RGBSelBridge : g_Opzioni.m_crCam_RGBBridge);
            CDrawPoint p = Px(m, bridge->Anchor.x, bridge->Anchor.y);
            DrawCamSquare(dc->target, p.x, p.y, h);
        }
    }
    // Drawn last, so that the grips are not covered by the entity or its marks.
    DrawEntityGrips(this, dc);
}

void CCadObject::DrawRotated(CCadDC* dc, double cosA, double sinA)
{
    // Infinite lines are left out: the clipping to the visible area exists in Draw alone.
    if (!dc || !dc->target || !dc->mapping || !curve || IsInfiniteLine())
        return;
    const CViewMapping& m = *dc->mapping;
    CRectD ext;
    GetExtents(&ext);
    CRect pr = m.ToPixelRect(ext);
    if (std::abs(pr.right - pr.left) <= 1 && std::abs(pr.bottom - pr.top) <= 1 && !IsSelected())
    {
        dc->target->SetPixel(pr.left, pr.top, dc->ResolveColor(this));
        return;
    }
    if (IsSelected())
        dc->SelectPen(PS_DOT, 0, dc->ResolveColor(this));
    else
        dc->SelectObjectPen(this);
    // The rotation is about the origin of the drawing, not about the entity.
    auto rot = [&](double x, double y) { return GeoPoint{x * cosA - y * sinA, x * sinA + y * cosA}; };
    if (type == CAD_OBJ_CIRCLE)
    {
        double cx, cy, r;
        if (!IsCircleCurve(curve.get(), &cx, &cy, &r))
            return;
        // Turning a circle moves its centre and changes nothing else.
        GeoPoint c = rot(cx, cy);
        std::vector<CDrawPoint> pts;
        DrawArcOnDC(dc, &pts, c.x, c.y, r, 0, 2 * kPi, 1, TRUE);
        dc->target->Polyline(pts.data(), static_cast<int>(pts.size()));
        return;
    }
    if (type != CAD_OBJ_LINE && type != CAD_OBJ_ARC && type != CAD_OBJ_POLYLINE && type != CAD_OBJ_SPLINE &&
        type != CAD_OBJ_ELLIPSE && type != CAD_OBJ_ELLIPTICAL_ARC && type != CAD_OBJ_SMART_SHAPE)
        return; // regions come with their kind
    std::vector<CSegment> segs;
    // The temporary holder lives until the end of this condition, long enough for a freshly built
    // curve to be copied into segments.
    if (!CurveSegments(DrawnCurve(this).get(), &segs) || segs.empty())
        return;
    // Points are turned by the sine and cosine, while arcs need the angle itself to shift where
    // they start. The sweep stays the same under a rotation.
    const double turn = std::atan2(sinA, cosA);
    std::vector<CDrawPoint> pts;
    GeoPoint s0 = rot(segs.front().startX, segs.front().startY);
    pts.push_back(Px(m, s0.x, s0.y));
    for (const CSegment& s : segs)
    {
        if (s.isArc)
        {
            GeoPoint c = rot(s.centerX, s.centerY);
            std::vector<CDrawPoint> arc;
            DrawArcOnDC(dc, &arc, c.x, c.y, s.radius, s.startAngle + turn, std::fabs(s.sweep),
                        s.sweep >= 0 ? 1 : -1, FALSE);
            pts.insert(pts.end(), arc.begin() + 1, arc.end());
        }
        else
        {
            GeoPoint e = rot(s.endX, s.endY);
            pts.push_back(Px(m, e.x, e.y));
        }
    }
    dc->target->Polyline(pts.data(), static_cast<int>(pts.size()));
}

namespace
{
bool PointPosition(CCadObject* o, double* x, double* y)
{
    GeoPoint c;
    // A point's position is the centre of its arc curve; the start of the curve serves where there
    // is no centre. Without either the results stay unset.
    if (o->curve && GeoArcGetCentre(o->curve.get(), &c))
    {
        *x = c.x;
        *y = c.y;
        return true;
    }
    if (o->curve && GeoCurveStartPoint(o->curve.get(), &c))
    {
        *x = c.x;
        *y = c.y;
        return true;
    }
    return false;
}
} // namespace

void CCadObject::DrawPointMarker(CCadDC* dc)
{
    CCadPointData* pd = GetPointData();
    double x, y;
    if (!pd || !PointPosition(this, &x, &y))
        return;
    const CViewMapping& m = *dc->mapping;
    CDrawPoint p = Px(m, x, y);
    CSymbol* symbol = pd->symbolFlag ? dc->FindSymbol(pd->symbolName) : nullptr;
    // A missing symbol draws the cross; the point keeps its link for the day it is back.
    if (symbol)
    {
        int sizePx;
        // An absolute size is a length in the drawing. A relative one is a percentage of the mean
        // of the target's width and height: size 5 on 1920 by 1080 gives 3000 * 5 * 0.005 = 75
        // pixels.
        if (pd->absoluteSize || !dc->visibleArea)
            sizePx = std::abs(m.LengthToPixels(pd->size));
        else
            sizePx = CViewMapping::ClampToPixel(
                (dc->target->GetDeviceCaps(HORZRES) + dc->target->GetDeviceCaps(VERTRES)) * pd->size * 0.005 +
                0.5);
        {
            CDrawStateSaver saver(dc, CDrawStateSaver::kForcedWidth);
            // The symbol is drawn with the width of the point's own pen; the inner block ends the
            // forcing straight after it.
            dc->forcedWidth = dc->GetPenWidth();
            DrawSymbolWithContext(*symbol, dc, p.x, p.y, sizePx, pd->rotation);
        }
        // For a relative size the length in the drawing changes with the zoom, so it is noted anew
        // at each drawing.
        pd->effectiveSize = pd->absoluteSize ? pd->size : std::fabs(m.PixelsToLength(sizePx));
        return;
    }
    if (dc->toolpathMode && dc->forcedWidth >= 1)
    {
        // Read before the width is released below: the forced width becomes the diameter of a
        // filled disc, outlined with a pen of width 1.
        const int d = dc->forcedWidth;
        CDrawStateSaver saver(dc, CDrawStateSaver::kForcedWidth);
        dc->forcedWidth = -1;
        dc->SelectPen(PS_SOLID, 1, dc->forcedColor);
        dc->SelectBrush(dc->forcedColor);
        // Adding d to the rounded-down corner keeps the full diameter for odd values: d = 5 runs
        // from -2 to +3.
        dc->target->Ellipse(p.x - d / 2, p.y - d / 2, p.x - d / 2 + d, p.y - d / 2 + d);
    }
    else
    {
        const int d = g_Opzioni.m_iDimPunto;
        // The far ends go one pixel further, so a target that leaves out a line's last pixel, as
        // GDI does, still shows an even cross: d = 3 covers -3 to 3.
        CDrawPoint h[2] = {{p.x - d, p.y}, {p.x + d + 1, p.y}};
        CDrawPoint v[2] = {{p.x, p.y - d}, {p.x, p.y + d + 1}};
        dc->target->Polyline(h, 2);
        dc->target->Polyline(v, 2);
    }
    pd->effectiveSize = std::fabs(m.PixelsToLength(2));
}

void CCadObject::DrawPointSymbol(CCadDC* dc)
{
    CCadPointData* pd = GetPointData();
    double x, y;
    if (!pd || !PointPosition(this, &x, &y))
        return;
    const CViewMapping& m = *dc->mapping;
    // The symbol is turned into a path once and kept on the object; later calls skip the building
    // and only draw it.
    CLineTypePath* path = dynamic_cast<CLineTypePath*>(linetypePath.get());
    if (!path)
    {
        auto built = std::make_unique<CLineTypePath>();
        CSymbol* symbol = pd->symbolFlag ? dc->FindSymbol(pd->symbolName) : nullptr;
        if (symbol)
        {
            double size = pd->size;
            if (!pd->absoluteSize && dc->visibleArea)
                size = std::fabs(m.PixelsToLength(CViewMapping::ClampToPixel(
                    (dc->target->GetDeviceCaps(HORZRES) + dc->target->GetDeviceCaps(VERTRES)) * pd->size *
                        0.005 +
                    0.5)));
            AddSymbolToPathRotated(*symbol, built.get(), x, y, size, pd->rotation);
            pd->effectiveSize = size;
        }
        else
        {
            // The arms are 3 and 4 pixels long, converted to drawing units because the path holds
            // world coordinates.
            double a = std::fabs(m.PixelsToLength(3));
            double b = std::fabs(m.PixelsToLength(4));
            built->AddLine(x - a, y, x + b, y, color, FALSE);
            built->AddLine(x, y - a, x, y + b, color, FALSE);
            pd->effectiveSize = std::fabs(m.PixelsToLength(2));
        }
        // Taken before the move; the path itself stays where it is when ownership passes to the
        // object.
        path = built.get();
        linetypePath = std::move(built);
    }
    // Set at each drawing, as a kept path may be drawn with another pen than the last time.
    path->penStyle = dc->GetPenStyle();
    path->Draw(dc, this);
}

void CCadObject::BuildDirectionMarks(CCadDC* dc, GeoCurve* c, CVertexList* marks, BOOL onlyWhenEmpty)
{
    if (!marks || (onlyWhenEmpty && marks->GetSize() > 0))
        return;
    marks->RemoveAll();
    std::vector<CSegment> segs;
    // A single arc or a circle gets no marks; the list has already been emptied by then.
    if (!c || c->type == GEO_ARC || !CurveSegments(c, &segs) || segs.empty())
        return;
    // The angle is cut to whole thousandths of a radian to fit the vertex's integer tag.
    auto add = [&](double x, double y, double angle)
    { marks->AddTaggedVertex(x, y, static_cast<int>(angle * 1000)); };
    if (c->type == GEO_LINE)
    {
        const CSegment& s = segs.front();
        double len = std::hypot(s.endX - s.startX, s.endY - s.startY);
        // One mark for each 40 units of scaled length and at least one: length 100 with a factor
        // of 1 gives 2.5, so 2 marks, at a quarter and three quarters of the line.
        int n = static_cast<int>(std::max(1.0, len * (dc ? dc->unitFactor : 1.0) * 0.025));
        double angle = std::atan2(s.endY - s.startY, s.endX - s.startX);
        for (int i = 0; i < n; ++i)
        {
            double t = (i + 0.5) / n;
            add(s.startX + (s.endX - s.startX) * t, s.startY + (s.endY - s.startY) * t, angle);
        }
        return;
    }
    // From six segments on, one mark per segment would crowd the curve; seven marks at the eighths
    // of its length are used instead.
    if (segs.size() >= 6)
    {
        double total = SegmentsLength(segs);
        for (int i = 1; i <= 7; ++i)
        {
            double x, y, a;
            PointAlong(segs, total * i / 8, &x, &y, &a);
            add(x, y, a);
        }
        return;
    }
    for (const CSegment& s : segs)
    {
        // Up to five segments get one mark each, at the middle, found by treating the segment as a
        // path of its own.
        double x, y, a;
        std::vector<CSegment> one{s};
        PointAlong(one, SegmentsLength(one) / 2, &x, &y, &a);
        add(x, y, a);
    }
}

int CCadObject::DrawWithLinetype(CCadDC* dc, CLineType* lt)
{
    if (!dc || !lt)
        return 0;
    // lt matters only while no path is kept: an existing path is drawn as it was built, so it has
    // to be dropped when the linetype or the geometry changes.
    CLineTypePath* path = dynamic_cast<CLineTypePath*>(linetypePath.get());
    if (!path)
    {
        auto built = std::make_unique<CLineTypePath>();
        if (!BuildLinetypePath(dc, lt, built.get()))
            return 0; // not kept: the next drawing tries again
        path = built.get();
        linetypePath = std::move(built);
    }
    path->penStyle = dc->GetPenStyle();
    path->Draw(dc, this);
    return 1;
}

BOOL CCadObject::BuildLinetypePath(CCadDC* dc, CLineType* lt, CLineTypePath* path)
{
    const double scale = EntityLinetypeScale(this, dc);
    // A walkable type has its pattern laid along the geometry piece by piece. For the others the
    // plain geometry is added, together with dashes worked out from its length.
    const bool walk = CLineTypePath::IsWalkable(lt);
    const int col = -1;
    if (type == CAD_OBJ_LINE)
    {
        GeoPoint a, b;
        if (!GeoCurveStartPoint(curve.get(), &a) || !GeoCurveEndPoint(curve.get(), &b))
            return FALSE;
        // A type with neither a walkable pattern, a solid line nor two dashes gets a plain line
        // only when it has symbols to carry.
        if (walk || lt->solid || lt->dashes.GetSize() >= 2)
            path->AddPatternLine(a.x, a.y, b.x, b.y, lt, scale, col);
        else if (!lt->symbols.empty())
            path->AddLine(a.x, a.y, b.x, b.y, col, FALSE);
        if (!walk)
            path->BuildDashes(lt, std::hypot(b.x - a.x, b.y - a.y), scale);
    }
    else if (type == CAD_OBJ_CIRCLE)
    {
        double cx, cy, r;
        if (!IsCircleCurve(curve.get(), &cx, &cy, &r))
            return FALSE;
        path->AddPatternCircle(cx, cy, r, lt, scale, col);
        if (!walk)
            path->BuildDashes(lt, 2 * kPi * r, scale);
    }
    else
    {
        // Keeps a freshly built curve alive while c is used below.
        const DrawnCurveHolder drawn = DrawnCurve(this);
        GeoCurve* c = drawn.get();
        std::vector<CSegment> segs;
        if (!CurveSegments(c, &segs) || segs.empty())
            return FALSE;
        double length = SegmentsLength(segs);
        // The dashes are fitted to the whole length and not to each segment, so the pattern runs
        // on across the joints.
        path->BuildDashes(lt, length, scale);
        if (walk)
        {
            path->MoveTo(segs.front().startX, segs.front().startY, col);
            for (size_t i = 0; i < segs.size(); ++i)
            {
                const CSegment& s = segs[i];
                BOOL last = i + 1 == segs.size();
                // The walk is told the direction after the joint before it reaches it; the last
                // segment has none to announce.
                if (!last)
                    path->SetNextDirection(segs[i + 1].StartAngle());
                if (s.isArc)
                    path->WalkArc(s.centerX, s.centerY, s.radius, s.startAngle, s.sweep, s.endX, s.endY,
                                  lt->hasOffsets, last);
                else
                    path->WalkLineTo(s.endX, s.endY, lt->hasOffsets, last);
            }
            if (lt->hasOffsets && GeoCurveIsClosed(c) && lt->IsContinuous() && path->GetSize() > 0)
                path->AddLineTo(segs.front().startX, segs.front().startY);
        }
        else
            for (const CSegment& s : segs)
            {
                if (s.isArc)
                    path->AddArc(s.centerX, s.centerY, s.radius, s.startAngle, s.sweep, col, FALSE);
                else
                    path->AddLine(s.startX, s.startY, s.endX, s.endY, col, FALSE);
            }
    }
    // Symbols come last, as their spacing is scaled by the path's own pattern length, which the
    // steps above settle.
    if (!lt->symbols.empty())
        return BuildLinetypeSymbols(dc, lt, path);
    return TRUE;
}

BOOL CCadObject::BuildLinetypeSymbols(CCadDC* dc, CLineType* lt, CLineTypePath* path)
{
    // The ratio between the pattern as fitted to this entity and its nominal length: 12 for a
    // nominal 10 gives 1.2, so a spacing of 10 becomes 12 and the symbols keep step with the
    // dashes.
    const double factor = lt->patternLength > kZero ? path->PatternLength() / lt->patternLength : 1.0;
    for (const auto& element : lt->symbols)
    {
        // One missing symbol fails the whole path. DrawWithLinetype then does not keep it, and
        // Draw falls back to the kind's plain drawing.
        CSymbol* symbol = element->symbol ? dc->FindSymbol(element->symbol->name) : nullptr;
        if (!symbol)
            return FALSE;
        const double spacing = element->spacing * factor;
        const double offset = element->offset * factor;
        const double size = element->scale * factor;
        auto place = [&](double x, double y, double direction)
        {
            // An aligned symbol turns with the curve; the others keep their own angle wherever
            // they stand.
            double angle = element->angle + (element->align ? direction : 0.0);
            AddSymbolToPathScaled(*symbol, path, x, y, size, angle);
        };
        double cx, cy, r;
        if (type == CAD_OBJ_CIRCLE && IsCircleCurve(curve.get(), &cx, &cy, &r))
        {
            // The radius divides the offset and the spacing below.
            if (r <= kZero)
                continue;
            // Distances along the circle become angles: an offset of 5 at radius 10 starts at 0.5
            // radians. The direction is the tangent, a quarter turn ahead of the radius.
            for (double a = offset / r; a <= 2 * kPi; a += spacing / r)
            {
                place(cx + r * std::cos(a), cy + r * std::sin(a), a + kPi / 2);
                if (!(spacing > 0))
                    break; // placed once
            }
            continue;
        }
        std::vector<CSegment> segs;
        if (!CurveSegments(DrawnCurve(this).get(), &segs) || segs.empty())
            continue;
        const double total = SegmentsLength(segs);
        // Offset 1 and spacing 4 on a length of 10 place symbols at 1, 5 and 9. A spacing of zero
        // would never advance, hence the break.
        for (double d = offset; d <= total; d += spacing)
        {
            double x, y, a;
            PointAlong(segs, d, &x, &y, &a);
            place(x, y, a);
            if (!(spacing > 0))
                break; // placed once
        }
    }
    return TRUE;
}

void CCadObject::AddToPath(CLineTypePath* path, double tx, double ty, double s, double cosA, double sinA,
                           double rcx, double rcy, int outline) const
{
    if (!path)
        return;
    const bool rotate = std::fabs(cosA - 1) > kZero || std::fabs(sinA) > kZero;
    const bool scale = std::fabs(s - 1) > kZero;
    const bool move = std::fabs(tx) > kZero || std::fabs(ty) > kZero;
    // The order counts: turn about (rcx, rcy), scale about the origin, then move. (2,0) turned 90
    // degrees about the origin, scaled by 3 and moved by (1,1) goes to (0,2), (0,6) and (1,7).
    auto xf = [&](double& x, double& y)
    {
        if (rotate)
        {
            double dx = x - rcx, dy = y - rcy;
            x = rcx + dx * cosA - dy * sinA;
            y = rcy + dx * sinA + dy * cosA;
        }
        if (scale)
        {
            x *= s;
            y *= s;
        }
        if (move)
        {
            x += tx;
            y += ty;
        }
    };
    // Arcs are stored by their start angle, so the rotation has to be added to it as well as
    // applied to the centre.
    const double turn = rotate ? std::atan2(sinA, cosA) : 0.0;
    auto* self = const_cast<CCadObject*>(this);
    if (type == CAD_OBJ_CIRCLE)
    {
        double cx, cy, r;
        if (!IsCircleCurve(curve.get(), &cx, &cy, &r))
            return;
        if (rotate && std::fabs(rcx) > kZero && std::fabs(rcy) > kZero)
            xf(cx, cy);
        else
        {
            cx += tx;
            cy += ty;
        }
        path->AddCircle(cx, cy, r * s, color);
        return;
    }
    if (type != CAD_OBJ_LINE && type != CAD_OBJ_ARC && type != CAD_OBJ_POLYLINE && type != CAD_OBJ_SPLINE &&
        type != CAD_OBJ_ELLIPSE && type != CAD_OBJ_ELLIPTICAL_ARC && type != CAD_OBJ_SMART_SHAPE)
        return; // regions add their outline and fill with their kind
    const DrawnCurveHolder drawn = DrawnCurve(self);
    GeoCurve* c = drawn.get();
    std::vector<CSegment> segs;
    if (!CurveSegments(c, &segs) || segs.empty())
        return;
    // An arc of a full turn is added as a circle; the small tolerance absorbs rounding in the
    // sweep.
    if (c->type == GEO_ARC && std::fabs(std::fabs(segs.front().sweep) - 2 * kPi) < 1e-9)
    {
        double cx = segs.front().centerX, cy = segs.front().centerY;
        xf(cx, cy);
        path->AddCircle(cx, cy, segs.front().radius * s, color);
        return;
    }
    bool first = true;
    for (const CSegment& seg : segs)
    {
        if (seg.isArc)
        {
            double cx = seg.centerX, cy = seg.centerY;
            xf(cx, cy);
            path->AddArc(cx, cy, std::fabs(seg.radius) * s, seg.startAngle + turn, seg.sweep, color, outline);
        }
        else
        {
            double x1 = seg.startX, y1 = seg.startY, x2 = seg.endX, y2 = seg.endY;
            xf(x1, y1);
            xf(x2, y2);
            // Only the first segment gives its own start; later lines continue from where the path
            // has got to, so the outline stays connected.
            if (first)
                path->AddLine(x1, y1, x2, y2, color, FALSE);
            else
                path->AddLineTo(x2, y2);
        }
        first = false;
    }
}

// ---- the container's pass ----

void DrawEntityPass(CCadDC* dc, CCadLayers* layers, CCadObject* const* objects, size_t count,
                    const std::function<void(CCadObject*)>& updateArea)
{
    if (!dc)
        return;
    // The layer table is swapped for the pass. A context that had none before keeps the one of the
    // pass.
    CCadLayers* previous = dc->layers;
    dc->layers = layers;
    const int showArea = dc->showPrintArea;
    // Switched off for the main loop; the current print area is drawn with it on, afterwards.
    dc->showPrintArea = 0;
    for (size_t i = 0; i < count; ++i)
        if (CCadObject* o = objects[i]; o && o->erased <= 0)
            o->Draw(dc);
    if (previous)
        dc->layers = previous;
    if (!showArea || !dc->currentAreaId)
        return;
    // The current print area is looked up by its id and drawn a second time over everything else,
    // after the caller has had the chance to update it.
    for (size_t i = 0; i < count; ++i)
    {
        CCadObject* o = objects[i];
        if (o && o->type == CAD_OBJ_PRINT_AREA && o->id == dc->currentAreaId && o->erased <= 0)
        {
            if (updateArea)
                updateArea(o);
            dc->showPrintArea = 1;
            o->Draw(dc);
            return;
        }
    }
}

void DrawEntityPassRotated(CCadDC* dc, CCadLayers* layers, CCadObject* const* objects, size_t count,
                           double angle)
{
    if (!dc)
        return;
    CCadLayers* previous = dc->layers;
    dc->layers = layers;
    // No print area is drawn on top of a rotated pass.
    dc->showPrintArea = 0;
    // Worked out once for the whole pass, as the angle is the same for every entity.
    const double c = std::cos(angle), s = std::sin(angle);
    for (size_t i = 0; i < count; ++i)
        if (CCadObject* o = objects[i]; o && o->erased <= 0)
            o->DrawRotated(dc, c, s);
    if (previous)
        dc->layers = previous;
}
