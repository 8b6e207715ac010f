// Type 1 grips of every entity kind, and finding, collecting and selecting grips.
#include "drawgeom/EntityGrips.h"

#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/GripSupport.h"
#include "drawgeom/PrintArea.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"

#include <cmath>

using namespace grips;

namespace
{
void Add(CVertexList* out, double x, double y, int flag = 1)
{
    out->AddVertex(x, y, flag);
}

void Add(CVertexList* out, const VERTEX& v, int flag = 1)
{
    out->AddVertex(v.x, v.y, flag);
}

void NoGrips(CCadObject&, CVertexList*) {}

void TwoPoints(CCadObject& o, CVertexList* out)
{
    GeoPoint a, b;
    if (GeoCurveStartPoint(o.curve.get(), &a) && GeoCurveEndPoint(o.curve.get(), &b))
    {
        Add(out, a.x, a.y);
        Add(out, b.x, b.y);
    }
}

// The start of a curve, then the end of every segment.
void CurveVertices(const GeoCurve* c, CVertexList* out, bool withStart)
{
    std::vector<CSegment> segs;
    if (!Segments(c, &segs) || segs.empty())
        return;
    // A closed outline therefore lists its start twice: a square of four segments gives grips 0 to
    // 4, with 0 and 4 on one spot.
    if (withStart)
        Add(out, segs.front().startX, segs.front().startY);
    for (const CSegment& s : segs)
        Add(out, s.endX, s.endY);
}

void OwnCurveVertices(CCadObject& o, CVertexList* out)
{
    CurveVertices(o.curve.get(), out, true);
}

// The quarter points in the order right, top, left, bottom; the centre is not among the type 1
// grips.
void CircleGrips(CCadObject& o, CVertexList* out)
{
    GeoPoint c;
    double r = 0;
    if (!GeoArcGetCentre(o.curve.get(), &c) || !GeoArcGetRadius(o.curve.get(), &r))
        return;
    Add(out, c.x + r, c.y);
    Add(out, c.x, c.y + r);
    Add(out, c.x - r, c.y);
    Add(out, c.x, c.y - r);
}

void SplineGrips(CCadObject& o, CVertexList* out)
{
    if (CCadSplineData* s = o.GetSplineData())
        for (INT_PTR i = 0; i < s->points.GetSize(); ++i)
            Add(out, *s->points.GetAt(i));
}

// Splits the conic's values into two half axes and the rotation. The outputs are written only when
// the curve yields an ellipse.
bool EllipseAxes(CCadObject& o, GeoPoint* c, double* a, double* b, double* phi)
{
    double axes[3] = {0, 0, 0};
    if (!GeoConicGetEllipse(o.curve.get(), c, axes))
        return false;
    *a = axes[0];
    *b = axes[1];
    *phi = axes[2];
    return true;
}

void EllipsePoints(CCadObject& o, CVertexList* out, const int flags[4])
{
    GeoPoint c;
    double a = 0, b = 0, phi = 0;
    if (!EllipseAxes(o, &c, &a, &b, &phi))
        return;
    const double ca = std::cos(phi), sa = std::sin(phi);
    // The axis ends go round in quarter turns. With a = 5, b = 3 and no rotation about (0, 0) they
    // are (5, 0), (0, 3), (-5, 0) and (0, -3). A point with flag 0 is still added, so the indices
    // of the others do not shift.
    Add(out, c.x + a * ca, c.y + a * sa, flags[0]);
    Add(out, c.x - b * sa, c.y + b * ca, flags[1]);
    Add(out, c.x - a * ca, c.y - a * sa, flags[2]);
    Add(out, c.x + b * sa, c.y - b * ca, flags[3]);
}

void EllipseGrips(CCadObject& o, CVertexList* out)
{
    const int flags[4] = {1, 1, 1, 1};
    EllipsePoints(o, out, flags);
}

// Angle a strictly inside the arc from s to e (e >= s), whole turns allowed.
bool StrictlyInside(double a, double s, double e)
{
    // Arc angles may lie outside the first turn, so a is tried up to two turns either way. For an
    // arc from 4.71 to 7.85, angle 0 is inside because 6.28 is.
    for (int k = -2; k <= 2; ++k)
    {
        const double t = a + k * kTwoPi;
        if (t > s && t < e)
            return true;
    }
    return false;
}

void EllipticalArcGrips(CCadObject& o, CVertexList* out)
{
    int flags[4] = {1, 1, 1, 1};
    // Only arcs longer than half a turn have axis ends switched off. An arc from 0.1 to 4 keeps
    // those at pi/2 and pi and gets the flags 0, 1, 1, 0; a shorter arc offers all four, even
    // those off the arc.
    if (CCadEllipticalArcData* d = o.GetEllipticalArcData(); d && d->endAngle - d->startAngle > kPi)
        for (int i = 0; i < 4; ++i)
            flags[i] = StrictlyInside(i * kPi / 2, d->startAngle, d->endAngle) ? 1 : 0;
    EllipsePoints(o, out, flags);
}

void PointGrips(CCadObject& o, CVertexList* out)
{
    // A point drawn with an arc as its curve has its grip at the centre; otherwise the start of
    // the curve serves.
    GeoPoint c;
    if (GeoArcGetCentre(o.curve.get(), &c))
        Add(out, c.x, c.y);
    else if (GeoCurveStartPoint(o.curve.get(), &c))
        Add(out, c.x, c.y);
}

void SmartShapeGrips(CCadObject& o, CVertexList* out)
{
    CCadSmartShapeData* d = o.GetSmartShapeData();
    if (!d || d->corners.GetSize() < 4)
        return;
    const int k = d->shapeKind;
    // Kind 0 offers all corners, kind 1 the first two, kind 2 the first and last, kind 3 none. All
    // four are added in each case, so the side midpoints below are always 4 to 7.
    const int flags[4] = {k != 3, k == 0 || k == 1, k == 0, k == 0 || k == 2};
    for (int i = 0; i < 4; ++i)
        Add(out, *d->corners.GetAt(i), flags[i]);
    for (int i = 0; i < 4; ++i)
    {
        const VERTEX* a = d->corners.GetAt(i);
        const VERTEX* b = d->corners.GetAt((i + 1) % 4);
        Add(out, (a->x + b->x) / 2, (a->y + b->y) / 2);
    }
}

void RegionGrips(CCadObject& o, CVertexList* out)
{
    CurveVertices(o.curve.get(), out, true);
    // Holes follow the outer outline without their start point, which would repeat the last end of
    // a closed hole. An outer square takes 0 to 4, so the first hole begins at 5.
    for (int j = 0; j < o.GetRegionHoleCount(); ++j)
        if (CCadObject* h = o.GetRegionHole(j))
            CurveVertices(h->curve.get(), out, false);
}

void TextGrips(CCadObject& o, CVertexList* out)
{
    if (CCadTextData* t = o.GetTextData())
        Add(out, t->insertion);
}

void FrameCorners(CCadObject& o, CVertexList* out)
{
    std::vector<CSegment> segs;
    if (!Segments(o.curve.get(), &segs) || segs.size() < 4)
        return;
    for (int i = 0; i < 4; ++i)
        Add(out, segs[i].startX, segs[i].startY);
}

// This order is what MoveLinearDimGrip decodes by index; the two must be changed together. The
// same bond holds between the other dimension lists here and their move functions.
void LinearDimGrips(CCadObject& o, CVertexList* out)
{
    if (CCadLinearDimData* d = GetLinearDimData(o))
    {
        Add(out, d->first);
        Add(out, d->second);
        Add(out, d->lineStart);
        Add(out, d->lineEnd);
        Add(out, d->textPosition);
    }
}

void ArcLengthDimGrips(CCadObject& o, CVertexList* out)
{
    if (CCadArcLengthDimData* d = GetArcLengthDimData(o))
    {
        Add(out, GetArcDimStart(o));
        Add(out, GetArcDimEnd(o));
        Add(out, GetArcDimLineStart(o));
        Add(out, GetArcDimLineEnd(o));
        Add(out, GetArcDimLineThird(o));
        Add(out, d->textPosition);
    }
}

void OrdinateDimGrips(CCadObject& o, CVertexList* out)
{
    if (CCadOrdinateDimData* d = GetOrdinateDimData(o))
    {
        Add(out, d->feature);
        Add(out, d->leaderEnd);
    }
}

void AngularDimGrips(CCadObject& o, CVertexList* out)
{
    if (CCadAngularDimData* d = GetAngularDimData(o))
    {
        Add(out, GetAngularDimPoint1(o));
        Add(out, GetAngularDimPoint2(o));
        Add(out, GetAngularDimArcStart(o));
        Add(out, GetAngularDimArcEnd(o));
        Add(out, GetAngularDimArcThird(o));
        Add(out, d->textPosition);
    }
}

void RadialDimGrips(CCadObject& o, CVertexList* out)
{
    if (CCadRadialDimData* d = GetRadialDimData(o))
    {
        Add(out, GetRadialDimPoint(o));
        Add(out, GetRadialDimLeaderPoint(o));
        Add(out, d->textPosition);
    }
}

void LeaderGrips(CCadObject& o, CVertexList* out)
{
    if (CCadLeaderData* d = GetLeaderData(o))
        for (INT_PTR i = 0; i < d->vertices.GetSize(); ++i)
            Add(out, *d->vertices.GetAt(i));
}

void InsertGrips(CCadObject& o, CVertexList* out)
{
    if (o.GetBlockInsertData())
        Add(out, o.GetInsertionPoint());
}

void AttributeGrips(CCadObject& o, CVertexList* out)
{
    if (CCadAttributeData* a = o.GetAttributeData())
        Add(out, a->insertion);
}

void XRefGrips(CCadObject& o, CVertexList* out)
{
    if (o.GetXRefData())
        Add(out, o.GetXRefInsertionPoint());
}

void PrintAreaGrips(CCadObject& o, CVertexList* out)
{
    CPrintAreaData* d = o.GetPrintAreaData();
    if (!d)
        return;
    std::vector<CSegment> segs;
    // With fitExtents set the corners cannot be picked but still take indices 0 to 3, so the tile
    // grips start at 4, as MovePrintAreaGrip expects.
    if (Segments(o.curve.get(), &segs) && segs.size() >= 4)
        for (int i = 0; i < 4; ++i)
            Add(out, segs[i].startX, segs[i].startY, d->fitExtents ? 0 : 1);
    // A centred layout has no tile grips, nor has an area without tiles.
    if (d->centred || !d->tiles || d->tiles->GetSize() == 0)
        return;
    CRectD e;
    d->tiles->GetExtents(&e, TRUE);
    const double mx = (e.left + e.right) / 2, my = (e.top + e.bottom) / 2;
    // Side midpoints come first, then the corners. MovePrintAreaGrip treats them alike, using only
    // the shift from the old position.
    Add(out, mx, e.top);
    Add(out, e.right, my);
    Add(out, mx, e.bottom);
    Add(out, e.left, my);
    Add(out, e.left, e.top);
    Add(out, e.right, e.top);
    Add(out, e.right, e.bottom);
    Add(out, e.left, e.bottom);
}

using GripFn = void (*)(CCadObject&, CVertexList*);

// Type 1 grips by kind tag.
constexpr GripFn kGripRows[kCadObjectKindCount] = {
    NoGrips,            // 0
    TwoPoints,          // 1 Line
    TwoPoints,          // 2 Construction line
    TwoPoints,          // 3 Ray
    OwnCurveVertices,   // 4 Arc
    CircleGrips,        // 5 Circle
    OwnCurveVertices,   // 6 Polyline
    SplineGrips,        // 7 Spline
    EllipseGrips,       // 8 Ellipse
    EllipticalArcGrips, // 9 Elliptical arc
    PointGrips,         // 10 Point
    SmartShapeGrips,    // 11 Smart shape
    RegionGrips,        // 12 Region
    TextGrips,          // 13 Text
    OwnCurveVertices,   // 14 Text on a path
    FrameCorners,       // 15 Rich-text box
    FrameCorners,       // 16 Raster image
    LinearDimGrips,     // 17
    ArcLengthDimGrips,  // 18
    OrdinateDimGrips,   // 19
    AngularDimGrips,    // 20
    RadialDimGrips,     // 21
    OwnCurveVertices,   // 22 Tolerance frame
    LeaderGrips,        // 23 Leader
    NoGrips,            // 24
    InsertGrips,        // 25 Block insert
    AttributeGrips,     // 26 Attribute
    XRefGrips,          // 27 External reference
    PrintAreaGrips,     // 28 Print area
};

// The running test of both searches: p replaces the best when nearer.
bool Accept(double px, double py, double x, double y, double tolerance, double* best, double* xOut,
            double* yOut)
{
    // A cheap box test before the squared distance. The callers start best at tolerance squared,
    // so the real limit is a circle: with tolerance 5, an offset of (4, 4) passes the box but
    // fails on 32 against 25.
    if (tolerance > 0 && (std::fabs(px - x) > tolerance || std::fabs(py - y) > tolerance))
        return false;
    const double d = (px - x) * (px - x) + (py - y) * (py - y);
    // Strictly nearer is required, so on a tie the grip visited first stays. A NaN distance is
    // refused as well.
    if (!(d < *best))
        return false;
    *best = d;
    if (xOut)
        *xOut = px;
    if (yOut)
        *yOut = py;
    return true;
}

// The type 1 grips of a polyline-kind outline over its whole vertex array are its vertices:
// visited in place, without a list, for the searches under the cursor.
template <class Fn> void VisitTypeOneGrips(CCadObject& o, CVertexList* scratch, Fn&& fn)
{
    const GeoCurve* c = o.curve.get();
    // Each kind named here must use OwnCurveVertices in kGripRows, or the indices from the direct
    // walk would differ from those of GetGripPoints.
    const bool outline = o.type == CAD_OBJ_POLYLINE || o.type == CAD_OBJ_ARC || o.type == CAD_OBJ_PATH_TEXT ||
                         o.type == CAD_OBJ_TOLERANCE_FRAME;
    if (outline && cadcurve::IsPolyline(c))
    {
        const auto* d = static_cast<const GeoPolylineData*>(c->data);
        // The direct walk is valid only if the curve covers its whole array in a single piece. For
        // 5 vertices the parameter range must be 0 to 4; a trimmed curve has ends that are not
        // stored vertices and goes through the list.
        if (!d->more && d->count >= 2 && c->start.t == 0 && c->end.t == d->count - 1)
        {
            for (int i = 0; i < d->count; ++i)
                fn(static_cast<INT_PTR>(i), d->vertices[i].x, d->vertices[i].y, 1);
            return;
        }
    }
    o.GetGripPoints(scratch, TRUE);
    for (INT_PTR i = 0; i < scratch->GetSize(); ++i)
    {
        const VERTEX* v = scratch->GetAt(i);
        fn(i, v->x, v->y, v->flag);
    }
}

void AddPair(CDWordArray* ids, CDWordArray* indices, int id, int index)
{
    // Either array may be left out. The two stay parallel only when the caller passes both.
    if (ids)
        ids->Add(static_cast<DWORD>(id));
    if (indices)
        indices->Add(static_cast<DWORD>(index));
}

// A grip is identified by object id and index. One already selected is removed when toggling and
// otherwise left alone, so nothing is entered twice.
void ToggleInto(CSelectedVertexArray* selection, int id, int index, const VERTEX& v, BOOL toggle)
{
    BOOL found = FALSE;
    const int at = selection->Find(id, index, &found);
    if (found)
    {
        if (toggle)
            selection->RemoveAt(at);
        return;
    }
    selection->Insert(id, index, v);
}
} // namespace

// Tells a kind with no grips, whose row is NoGrips, from a kind without a row. GetGripPoints calls
// its row with no null test, so a new kind needs an entry even if it has no grips.
bool HasGripRow(int type)
{
    return type >= 0 && type < kCadObjectKindCount && kGripRows[type] != nullptr;
}

// A grip's index is its position in this list, which holds only if the list starts out empty. TRUE
// means the object has a curve, not that grips were found.
BOOL CCadObject::GetGripPoints(CVertexList* out, BOOL clearFirst)
{
    if (!out)
        return FALSE;
    // Clearing comes before the curve test, so a caller that asked for it gets an empty list on
    // that failure too.
    if (clearFirst)
        out->RemoveAll();
    if (!curve)
        return FALSE;
    if (type >= 0 && type < kCadObjectKindCount)
        kGripRows[type](*this, out);
    return TRUE;
}

// A tolerance frame lists its vertices as a polyline does but is not included: its grips move the
// whole frame.
BOOL CCadObject::HasEditableVertices() const
{
    switch (type)
    {
    case CAD_OBJ_LINE:
    case CAD_OBJ_ARC:
    case CAD_OBJ_POLYLINE:
    case CAD_OBJ_SPLINE:
    case CAD_OBJ_REGION:
    case CAD_OBJ_PATH_TEXT:
    case CAD_OBJ_LEADER:
        return TRUE;
    default:
        return FALSE;
    }
}

// Finds the nearest grip over types 1, 2 and 4, which share one running best. An output set by an
// earlier type is not reset when a later type is nearer, so if several are set, the last in the
// order 1, 2, 4 is the nearest, and xOut and yOut belong to it.
BOOL CCadObject::FindGripNear(double x, double y, double tolerance, int* grip1Out, int* grip2Out,
                              int* grip4Out, double* xOut, double* yOut, CCadDC* dc)
{
    if (grip1Out)
        *grip1Out = -1;
    if (grip2Out)
        *grip2Out = -1;
    if (grip4Out)
        *grip4Out = -1;
    if (!Finite(x, y) || !std::isfinite(tolerance))
        return FALSE;
    // Squared, to match the distances in Accept. A tolerance of 0 finds nothing, since no distance
    // is below 0.
    double best = tolerance * tolerance;
    BOOL found = FALSE;
    CVertexList list;
    if (curve)
    {
        VisitTypeOneGrips(*this, &list,
                          [&](INT_PTR i, double px, double py, int flag)
                          {
                              if (flag && Accept(px, py, x, y, tolerance, &best, xOut, yOut))
                              {
                                  found = TRUE;
                                  if (grip1Out)
                                      *grip1Out = static_cast<int>(i);
                              }
                          });
        BuildType2Grips(dc);
        for (INT_PTR i = 0; i < type2Grips.GetSize(); ++i)
        {
            const VERTEX* v = type2Grips.GetAt(i);
            if (v->flag && Accept(v->x, v->y, x, y, tolerance, &best, xOut, yOut))
            {
                found = TRUE;
                if (grip2Out)
                    *grip2Out = static_cast<int>(i);
            }
        }
    }
    // Outside the curve test, so an object without a curve can still offer type 4 grips. The list
    // is reused, and the type 1 points in it are no longer needed.
    GetType4Grips(&list, TRUE);
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
    {
        const VERTEX* v = list.GetAt(i);
        if (v->flag && Accept(v->x, v->y, x, y, tolerance, &best, xOut, yOut))
        {
            found = TRUE;
            if (grip4Out)
                *grip4Out = static_cast<int>(i);
        }
    }
    return found;
}

// Unlike FindGripNear this gathers id and index pairs and can return several grips on one spot.
// The arrays are appended to, not cleared, so one set can collect from many objects.
BOOL CCadObject::CollectGripsNear(double x, double y, double tolerance, CDWordArray* grip1Ids,
                                  CDWordArray* grip1Indices, CDWordArray* grip2Ids, CDWordArray* grip2Indices,
                                  CDWordArray* grip4Ids, CDWordArray* grip4Indices, double* xOut,
                                  double* yOut, CCadDC* dc)
{
    if (!Finite(x, y) || !std::isfinite(tolerance))
        return FALSE;
    double best = tolerance * tolerance;
    BOOL collected = FALSE;
    bool type1 = false;
    CVertexList list;
    if (curve)
    {
        VisitTypeOneGrips(*this, &list,
                          [&](INT_PTR i, double px, double py, int flag)
                          {
                              if (flag && Accept(px, py, x, y, tolerance, &best, xOut, yOut))
                              {
                                  // After a hit best equals that grip's squared distance, and the
                                  // strict test would refuse a twin. Raised from 0.04 to
                                  // 0.0400001, it lets the last vertex of a closed outline in
                                  // after the first.
                                  AddPair(grip1Ids, grip1Indices, id, static_cast<int>(i));
                                  // Grips on one spot (the ends of a closed outline) are all
                                  // collected.
                                  best += 1e-7;
                                  type1 = true;
                                  collected = TRUE;
                              }
                          });
        // Type 2 grips are a fallback for when no type 1 grip was hit, except on splines, where
        // both are tried.
        if (!type1 || type == CAD_OBJ_SPLINE)
        {
            // Reset so that a type 2 grip has to be within the tolerance but not nearer than the
            // type 1 grip already found.
            best = tolerance * tolerance;
            BuildType2Grips(dc);
            int last = -1;
            for (INT_PTR i = 0; i < type2Grips.GetSize(); ++i)
            {
                const VERTEX* v = type2Grips.GetAt(i);
                // Each accepted grip is nearer than the one before, so the last one accepted is
                // the nearest, and only that one is reported.
                if (v->flag && Accept(v->x, v->y, x, y, tolerance, &best, xOut, yOut))
                    last = static_cast<int>(i);
            }
            if (last >= 0)
            {
                // A tangent handle of a spline wins over the point it starts from.
                if (type1 && grip1Ids && grip1Ids->GetSize() > 0)
                {
                    // Id and index are removed together to keep the arrays parallel. The pair at
                    // the end is the one this object added last.
                    grip1Ids->RemoveAt(grip1Ids->GetSize() - 1);
                    if (grip1Indices && grip1Indices->GetSize() > 0)
                        grip1Indices->RemoveAt(grip1Indices->GetSize() - 1);
                }
                AddPair(grip2Ids, grip2Indices, id, last);
                collected = TRUE;
            }
        }
    }
    GetType4Grips(&list, TRUE);
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
    {
        const VERTEX* v = list.GetAt(i);
        // Type 4 grips are measured against the best left by the searches above, so one clearly
        // farther than the last hit is not added.
        if (v->flag && Accept(v->x, v->y, x, y, tolerance, &best, xOut, yOut))
        {
            AddPair(grip4Ids, grip4Indices, id, static_cast<int>(i));
            best += 1e-7;
            collected = TRUE;
        }
    }
    return collected;
}

// Covers type 1 grips only, and an object without a curve selects nothing. Each grip inside is
// toggled or added by itself, so coinciding ends of a closed outline make two entries.
void CCadObject::SelectGripsInRect(CRectD rect, BOOL toggle, CSelectedVertexArray* selection)
{
    if (!selection)
        return;
    CVertexList list;
    if (!GetGripPoints(&list, TRUE))
        return;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (const VERTEX* v = list.GetAt(i); rect.PtInRect(v->x, v->y))
            ToggleInto(selection, id, static_cast<int>(i), *v, toggle);
}

void CCadObject::SelectGripsInContour(CCadObject* contour, BOOL toggle, CSelectedVertexArray* selection)
{
    if (!selection || !contour)
        return;
    CVertexList list;
    if (!GetGripPoints(&list, TRUE))
        return;
    // Same walk as for the rectangle, but the contour object decides what is inside.
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (const VERTEX* v = list.GetAt(i); contour->ContainsPoint(v->x, v->y))
            ToggleInto(selection, id, static_cast<int>(i), *v, toggle);
}
