// Type 2 grips (secondary handles, cached in the entity) and type 4 grips (the radius
// handles of an arc) of every entity kind.
#include "drawgeom/EntityGrips.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/GripSupport.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRichTextData.h"
#include "drawing/CadTextData.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"

#include <cmath>

using namespace grips;

namespace
{
// Computes the secondary handles of an entity from its curve and its kind's data, and the two
// radius handles of an arc. BuildType2Grips picks the builder for the kind from a table and lets
// it append points to the list cached in the entity; GetType4Grips writes to the caller's list
// instead. The order in which a builder adds its points is a contract, because the drag code
// identifies a handle by its index. Handles that are switched off are therefore still added, with
// flag 0, rather than left out.
void Add(CVertexList* out, double x, double y, int flag = 1)
{
    out->AddVertex(x, y, flag);
}

void Add(CVertexList* out, const VERTEX& v)
{
    out->AddVertex(v.x, v.y, 1);
}

// Gives kinds without handles a callable row; their list stays empty.
void None(CCadObject&, CCadDC*, CVertexList*) {}

void LineMiddle(CCadObject& o, CCadDC*, CVertexList* out)
{
    GeoPoint a, b;
    if (GeoCurveStartPoint(o.curve.get(), &a) && GeoCurveEndPoint(o.curve.get(), &b))
        Add(out, (a.x + b.x) / 2, (a.y + b.y) / 2);
}

// The middle comes first and the centre second; DragArc bends the arc with index 0 and moves it
// with index 1.
void ArcHandles(CCadObject& o, CCadDC*, CVertexList* out)
{
    CSegment s;
    if (!FirstArc(o, &s))
        return;
    Add(out, s.midX, s.midY);
    Add(out, s.centerX, s.centerY);
}

void CircleCentre(CCadObject& o, CCadDC*, CVertexList* out)
{
    GeoPoint c;
    if (GeoArcGetCentre(o.curve.get(), &c))
        Add(out, c.x, c.y);
}

// Segment middles; active below the option's count, arcs always.
void ContourMiddles(const GeoCurve* c, CVertexList* out)
{
    std::vector<CSegment> segs;
    if (!Segments(c, &segs))
        return;
    // Counted per contour. With an option of 50, a contour of 49 segments has all its middles
    // active, one of 50 just those of its arcs. Inactive middles keep their place, so the grip
    // index still equals the segment index.
    const bool all = static_cast<int>(segs.size()) < g_Opzioni.m_iMaxNumLineePolilineaPerVT2PuntiMezzo;
    for (const CSegment& s : segs)
        Add(out, s.midX, s.midY, all || s.isArc ? 1 : 0);
}

void PolylineMiddles(CCadObject& o, CCadDC*, CVertexList* out)
{
    ContourMiddles(o.curve.get(), out);
}

// The start handle is placed against its tangent and the end handle along it, so both point away
// from the curve's run. DragSplineTangent relies on these signs.
void SplineTangents(CCadObject& o, CCadDC*, CVertexList* out)
{
    CCadSplineData* s = o.GetSplineData();
    if (!s || !s->hasTangents || s->points.GetSize() < 1)
        return;
    const VERTEX* first = s->points.GetAt(0);
    const VERTEX* last = s->points.GetLast();
    Add(out, first->x - s->startTangentX, first->y - s->startTangentY);
    Add(out, last->x + s->endTangentX, last->y + s->endTangentY);
}

bool Ellipse(CCadObject& o, GeoPoint* c, double* a, double* b, double* phi)
{
    double axes[3] = {0, 0, 0};
    if (!GeoConicGetEllipse(o.curve.get(), c, axes))
        return false;
    *a = axes[0];
    *b = axes[1];
    *phi = axes[2];
    return true;
}

// The two axis handles sit at 0.7 of the first axis length on either side of the centre, inside
// the outline: length 10 along x gives (7, 0) and (-7, 0) about the origin.
void EllipseHandles(CCadObject& o, CCadDC*, CVertexList* out)
{
    GeoPoint c;
    double a = 0, b = 0, phi = 0;
    if (!Ellipse(o, &c, &a, &b, &phi))
        return;
    const double ux = 0.7 * a * std::cos(phi), uy = 0.7 * a * std::sin(phi);
    Add(out, c.x, c.y);
    Add(out, c.x + ux, c.y + uy);
    Add(out, c.x - ux, c.y - uy);
}

void EllipticalArcHandles(CCadObject& o, CCadDC* dc, CVertexList* out)
{
    GeoPoint c;
    double a = 0, b = 0, phi = 0;
    CCadEllipticalArcData* d = o.GetEllipticalArcData();
    if (!d || !Ellipse(o, &c, &a, &b, &phi))
        return;
    // Adds the three ellipse handles first, so that the arc's start and end get indices 3 and 4.
    EllipseHandles(o, dc, out);
    // The stored angles are ellipse parameters, not polar directions: with axes 2 and 1 and no
    // rotation, pi / 4 gives (1.414, 0.707), which lies at about 26.6 degrees.
    for (double t : {d->startAngle, d->endAngle})
        Add(out, c.x + a * std::cos(t) * std::cos(phi) - b * std::sin(t) * std::sin(phi),
            c.y + a * std::cos(t) * std::sin(phi) + b * std::sin(t) * std::cos(phi));
}

void PointRotation(CCadObject& o, CCadDC* dc, CVertexList* out)
{
    CCadPointData* p = o.GetPointData();
    GeoPoint c;
    if (!p || p->symbolName.IsEmpty() || !GeoArcGetCentre(o.curve.get(), &c))
        return;
    // With a view mapping the handle is 50 pixels from the point, converted to drawing length;
    // without one it is 100 units away.
    const double d = dc && dc->mapping ? dc->mapping->PixelsToLength(50) : 100.0;
    Add(out, c.x + d * std::cos(p->rotation), c.y + d * std::sin(p->rotation));
}

// With an owner and readable corners the list holds two rounding points per corner, two repeats
// and the centre, 11 in all. Without an owner it holds the centre alone.
void SmartShapeHandles(CCadObject& o, CCadDC*, CVertexList* out)
{
    CCadSmartShapeData* d = o.GetSmartShapeData();
    if (!d)
        return;
    if (d->owner)
    {
        VERTEX a[4], b[4];
        if (o.GetSmartShapeCorners(a, b))
        {
            const int k = d->shapeKind;
            // Rounding point on edge 0-1 or 2-3 (the end of corners 0 and 2, the start of 1
            // and 3), then the one on the side edge.
            for (int c = 0; c < 4; ++c)
            {
                const bool endsOnEdge = c == 0 || c == 2;
                const VERTEX& first = endsOnEdge ? b[c] : a[c];
                const VERTEX& second = endsOnEdge ? a[c] : b[c];
                // Kind 0 has all four corners active, kind 1 corners 2 and 3, kind 2 corners 1 and
                // 2, and other kinds corner 2 alone. DragSmartShape copies the radii from these
                // active corners to the rest.
                const int flag = c == 0   ? k == 0
                                 : c == 1 ? (k == 0 || k == 2)
                                 : c == 2 ? 1
                                          : (k == 0 || k == 1);
                Add(out, first.x, first.y, flag);
                Add(out, second.x, second.y, flag);
            }
            // Repeats points 6 and 7 as 8 and 9, which puts the centre at index 10. They are
            // copied to locals first, because adding to the list may move its storage and leave r6
            // dangling.
            const VERTEX* r6 = out->GetAt(out->GetSize() - 2);
            const VERTEX r6c = *r6, r7c = *out->GetLast();
            Add(out, r6c.x, r6c.y, r6c.flag);
            Add(out, r7c.x, r7c.y, r7c.flag);
        }
    }
    if (d->corners.GetSize() >= 4)
    {
        const VERTEX* c0 = d->corners.GetAt(0);
        const VERTEX* c1 = d->corners.GetAt(1);
        const VERTEX* c3 = d->corners.GetAt(3);
        // Takes x from corners 0 and 1 and y from corners 0 and 3: (0, 0), (6, 0) and (0, 4) give
        // (3, 2).
        Add(out, (c0->x + c1->x) / 2, (c0->y + c3->y) / 2);
    }
}

// The outer contour comes first, then the holes in order, as one continuous numbering.
void RegionMiddles(CCadObject& o, CCadDC*, CVertexList* out)
{
    ContourMiddles(o.curve.get(), out);
    for (int j = 0; j < o.GetRegionHoleCount(); ++j)
        if (CCadObject* h = o.GetRegionHole(j))
            ContourMiddles(h->curve.get(), out);
}

// Needs a context that asks for text handles. Otherwise the list stays empty, and a later call
// with such a context can still fill it.
void TextWidthHandle(CCadObject& o, CCadDC* dc, CVertexList* out)
{
    CCadTextData* t = o.GetTextData();
    if (!t || !dc || !dc->showTextHandles)
        return;
    Add(out, t->insertion.x + t->width * std::cos(t->rotation),
        t->insertion.y + t->width * std::sin(t->rotation));
}

// Side middles of the first four frame sides, the centre and the rotation handle.
void BoxHandles(CCadObject& o, VERTEX centre, double width, double rotation, CVertexList* out)
{
    // The four side middles take indices 0 to 3, ahead of the centre at 4 and the rotation handle
    // at 5, as DragBox expects.
    std::vector<CSegment> segs;
    if (Segments(o.curve.get(), &segs) && segs.size() >= 4)
        for (int i = 0; i < 4; ++i)
            Add(out, (segs[i].startX + segs[i].endX) / 2, (segs[i].startY + segs[i].endY) / 2);
    Add(out, centre);
    // A third of the width from the centre keeps this handle apart from the side middle at half
    // the width: for width 9, 3 against 4.5.
    Add(out, centre.x + width / 3 * std::cos(rotation), centre.y + width / 3 * std::sin(rotation));
}

void RichTextHandles(CCadObject& o, CCadDC*, CVertexList* out)
{
    if (CCadRichTextData* d = o.GetRichTextData())
        BoxHandles(o, d->centre, d->width, d->rotation, out);
}

void RasterHandles(CCadObject& o, CCadDC*, CVertexList* out)
{
    if (CCadRasterData* d = o.GetRasterData())
        BoxHandles(o, d->insertion, d->width, d->rotation, out);
}

double FirstSideHalf(const GeoCurve* outline, double fallback)
{
    std::vector<CSegment> segs;
    if (outline && Segments(outline, &segs) && !segs.empty())
        return segs.front().Length() / 2;
    return fallback;
}

double StyleSize(const CDimTail& t)
{
    return t.style ? t.style->textHeight : 2.5;
}

// Places the handle along the text angle, half the first side of the text outline away from the
// text position: a side of 12 gives 6. The fallback is used when there is no data, no outline or
// no readable segment.
void TextHandle(CCadObject& o, VERTEX at, double angle, double fallback, CVertexList* out)
{
    const double d = FirstSideHalf(o.data ? o.data->GetTextOutline() : nullptr, fallback);
    Add(out, at.x + d * std::cos(angle), at.y + d * std::sin(angle));
}

void LinearDimHandle(CCadObject& o, CCadDC*, CVertexList* out)
{
    // Without an outline the distance is a fifth of the text height, so 0.5 when there is no style
    // either.
    if (CCadLinearDimData* d = GetLinearDimData(o))
        TextHandle(o, d->textPosition, d->textAngle, StyleSize(*d) / 5, out);
}

void ArcLengthDimHandles(CCadObject& o, CCadDC*, CVertexList* out)
{
    if (CCadArcLengthDimData* d = GetArcLengthDimData(o))
    {
        TextHandle(o, d->textPosition, d->textAngle, StyleSize(*d) / 5, out);
        Add(out, d->centre);
    }
}

void OrdinateDimHandles(CCadObject& o, CCadDC*, CVertexList* out)
{
    if (CCadOrdinateDimData* d = GetOrdinateDimData(o))
    {
        // Half the sum of the horizontal and vertical distances from feature to leader end: (0, 0)
        // and (6, 4) give 5.
        const double fallback =
            (std::fabs(d->feature.x - d->leaderEnd.x) + std::fabs(d->feature.y - d->leaderEnd.y)) / 2;
        TextHandle(o, d->leaderEnd, d->textAngle, fallback, out);
        Add(out, d->origin);
    }
}

void AngularDimHandles(CCadObject& o, CCadDC*, CVertexList* out)
{
    if (CCadAngularDimData* d = GetAngularDimData(o))
    {
        TextHandle(o, d->textPosition, d->textAngle, StyleSize(*d) / 5, out);
        // The vertex is computed from the entity; dragging it brings the starts of both measured
        // lines to the cursor.
        Add(out, GetAngularDimVertex(o));
    }
}

void RadialDimHandles(CCadObject& o, CCadDC*, CVertexList* out)
{
    if (CCadRadialDimData* d = GetRadialDimData(o))
    {
        TextHandle(o, d->textPosition, d->textAngle, StyleSize(*d) / 5, out);
        Add(out, d->centre);
    }
}

double SecondSegmentLength(const GeoCurve* c, double fallback)
{
    std::vector<CSegment> segs;
    if (c && Segments(c, &segs) && segs.size() >= 2)
        return segs[1].Length();
    return fallback;
}

// The handle lies one second-segment length of the frame's curve away from the insertion, or 10
// units if that segment cannot be read.
void ToleranceHandle(CCadObject& o, CCadDC*, CVertexList* out)
{
    if (auto* d = dynamic_cast<CCadToleranceData*>(o.data.get()))
    {
        const double l = SecondSegmentLength(o.curve.get(), 10.0);
        Add(out, d->insertion.x + l * std::cos(d->angle), d->insertion.y + l * std::sin(d->angle));
    }
}

void LeaderHandles(CCadObject& o, CCadDC*, CVertexList* out)
{
    CCadLeaderData* d = GetLeaderData(o);
    if (!d || d->vertices.GetSize() < 1)
        return;
    if (!d->spline)
        for (INT_PTR i = 0; i + 1 < d->vertices.GetSize(); ++i)
        {
            const VERTEX* a = d->vertices.GetAt(i);
            const VERTEX* b = d->vertices.GetAt(i + 1);
            Add(out, (a->x + b->x) / 2, (a->y + b->y) / 2);
        }
    // A leader without text lines and cells has no annotation to turn, so it gets just its segment
    // middles, or no handle at all when it is a spline.
    if (d->lines.empty() && !d->cells)
        return;
    CRectD box;
    BuildLeaderAnnotation(o, &box, FALSE);
    // Half the width plus half the height of the annotation box: 8 by 2 gives 5.
    double dist = (std::fabs(box.right - box.left) + std::fabs(box.top - box.bottom)) / 2;
    // Written as a negated comparison so that a NaN takes the fallback as well as an empty box.
    if (!(dist >= 1e-7))
        dist = d->style ? d->style->textHeight * d->style->overallScale : 2.5;
    const VERTEX* anchor = d->vertices.GetLast();
    Add(out, anchor->x + dist * std::cos(d->annotationAngle),
        anchor->y + dist * std::sin(d->annotationAngle));
}

// Half the second segment of the outline away from the insertion, or 10 units when the outline has
// fewer than two segments.
void RotationHandle(CCadObject& o, VERTEX at, double rotation, CVertexList* out)
{
    const double l = SecondSegmentLength(o.curve.get(), 20.0) / 2;
    Add(out, at.x + l * std::cos(rotation), at.y + l * std::sin(rotation));
}

void InsertHandle(CCadObject& o, CCadDC*, CVertexList* out)
{
    if (o.GetBlockInsertData())
        RotationHandle(o, o.GetInsertionPoint(), o.GetInsertRotation(), out);
}

void XRefHandle(CCadObject& o, CCadDC*, CVertexList* out)
{
    if (o.GetXRefData())
        RotationHandle(o, o.GetXRefInsertionPoint(), o.GetXRefRotation(), out);
}

// The distance is the attribute's width, so the handle shows the two values that DragAttribute
// takes back from the cursor.
void AttributeHandle(CCadObject& o, CCadDC*, CVertexList* out)
{
    if (CCadAttributeData* a = o.GetAttributeData())
        Add(out, a->insertion.x + a->width * std::cos(a->rotation),
            a->insertion.y + a->width * std::sin(a->rotation));
}

void PrintAreaHandles(CCadObject& o, CCadDC*, CVertexList* out)
{
    CPrintAreaData* d = o.GetPrintAreaData();
    // An area fitted to the extents offers no handles.
    if (!d || d->fitExtents)
        return;
    std::vector<CSegment> segs;
    if (Segments(o.curve.get(), &segs) && segs.size() >= 4)
        for (int i = 0; i < 4; ++i)
            Add(out, (segs[i].startX + segs[i].endX) / 2, (segs[i].startY + segs[i].endY) / 2);
    Add(out, d->centre);
}

using Type2Fn = void (*)(CCadObject&, CCadDC*, CVertexList*);

// Type 2 grips by kind tag.
constexpr Type2Fn kType2Rows[kCadObjectKindCount] = {
    None,                 // 0
    LineMiddle,           // 1 Line
    LineMiddle,           // 2 Construction line
    LineMiddle,           // 3 Ray
    ArcHandles,           // 4 Arc
    CircleCentre,         // 5 Circle
    PolylineMiddles,      // 6 Polyline
    SplineTangents,       // 7 Spline
    EllipseHandles,       // 8 Ellipse
    EllipticalArcHandles, // 9 Elliptical arc
    PointRotation,        // 10 Point
    SmartShapeHandles,    // 11 Smart shape
    RegionMiddles,        // 12 Region
    TextWidthHandle,      // 13 Text
    PolylineMiddles,      // 14 Text on a path
    RichTextHandles,      // 15 Rich-text box
    RasterHandles,        // 16 Raster image
    LinearDimHandle,      // 17
    ArcLengthDimHandles,  // 18
    OrdinateDimHandles,   // 19
    AngularDimHandles,    // 20
    RadialDimHandles,     // 21
    ToleranceHandle,      // 22 Tolerance frame
    LeaderHandles,        // 23 Leader
    None,                 // 24
    InsertHandle,         // 25 Block insert
    AttributeHandle,      // 26 Attribute
    XRefHandle,           // 27 External reference
    PrintAreaHandles,     // 28 Print area
};
} // namespace

bool HasType2Row(int type)
{
    return type >= 0 && type < kCadObjectKindCount && kType2Rows[type] != nullptr;
}

// Fills the list just when it is empty. Code that changes the geometry must empty it first, or the
// old positions stay in use.
void CCadObject::BuildType2Grips(CCadDC* dc)
{
    if (!curve || type2Grips.GetSize() > 0 || type < 0 || type >= kCadObjectKindCount)
        return;
    kType2Rows[type](*this, dc, &type2Grips);
}

// Returns FALSE without a list or a curve, and TRUE with nothing added for kinds other than an
// arc. Clearing comes before the curve test, so the list is emptied even when the call then fails.
BOOL CCadObject::GetType4Grips(CVertexList* out, BOOL clearFirst)
{
    if (!out)
        return FALSE;
    if (clearFirst)
        out->RemoveAll();
    if (!curve)
        return FALSE;
    CSegment s;
    if (type != CAD_OBJ_ARC || !FirstArc(*this, &s))
        return TRUE;
    const double dir = s.sweep >= 0 ? 1.0 : -1.0;
    // Handles at a quarter and three quarters of the sweep, following its sign: start 0 and sweep
    // -1.5708 give -0.3927 and -1.1781.
    for (double f : {0.25, 0.75})
    {
        const double a = s.startAngle + f * std::fabs(s.sweep) * dir;
        const INT_PTR i =
            out->AddVertex(s.centerX + s.radius * std::cos(a), s.centerY + s.radius * std::sin(a), 1);
        // Stores the handle's angle in thousandths of a radian in the owner field, cut towards
        // zero: -0.3927 becomes -392.
        out->GetAt(i)->owner = static_cast<std::int32_t>(a * 1000.0);
    }
    return TRUE;
}
