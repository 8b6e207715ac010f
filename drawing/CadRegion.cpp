/*
 * Builds, checks and edits regions: a closed outer contour in the entity's own curve, with holes
 * kept as entities in the container of its data record. SetRegionFrom comes first, because the
 * hole, bridge and hatch calls need the record it creates. Contour index -1 stands for the outer
 * contour and 0 upwards for the holes, while vertex and segment numbers run on through the outer
 * contour and then the holes in order. Hatch strokes in the record are a display cache that edits
 * of the contours drop through DropDisplayCaches. The hatch origin counts as valid only while its
 * flag is 1 and is otherwise worked out on request.
 */
#include "drawing/CadRegionData.h"

#include "drawgeom/LineTypePath.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "toolpaths/BridgeArray.h"
#include "toolpaths/CadObjectCam.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

bool IsPolylineCurve(const GeoCurve* c)
{
    return c && c->type == GEO_POLYLINE;
}

// The intersections themselves are thrown away, only their number counts. IsValidRegion accepts a
// result of 1 and refuses from 2 on. A list that cannot be made gives 0.
int SelfCrossings(const GeoCurve* c)
{
    GeoList* list = GeoListNew();
    if (!list)
        return 0;
    const int n = GeoCurveSelfIntersect(c, list);
    GeoIntersectionListFree(list);
    return n;
}

// The contour a source entity gives: a temporary Polyline, or null.
std::unique_ptr<CCadObject> MakeContour(const CCadObject& source)
{
    auto& src = const_cast<CCadObject&>(source);
    GeoCurve* made = nullptr;
    switch (src.type)
    {
    case CAD_OBJ_CIRCLE:
    {
        GeoPoint c{0, 0};
        double r = 0, start = 0, sweep = 0;
        int orientation = 0;
        // Start and sweep are read only because the call delivers them; the contour below is a
        // full turn whatever they hold.
        if (!src.curve || !GeoArcGetData(src.curve.get(), &c, &r, &start, &sweep, &orientation) || r <= 0)
            return nullptr;
        // Two half arcs make the circle, each given by a point on the way and its end. For centre
        // (0,0) and radius 5: from (5,0) over (0,5) to (-5,0), then over (0,-5) back to (5,0).
        made = GeoPolylineNew({c.x + r, c.y});
        if (!made)
            return nullptr;
        GeoPolylineArcTo(made, {c.x, c.y + r}, {c.x - r, c.y});
        GeoPolylineArcTo(made, {c.x, c.y - r}, {c.x + r, c.y});
        break;
    }
    case CAD_OBJ_POLYLINE:
    case CAD_OBJ_REGION:
    case CAD_OBJ_TEXT:
    case CAD_OBJ_RICH_TEXT:
    case CAD_OBJ_RASTER:
    case CAD_OBJ_ATTRIBUTE:
    case CAD_OBJ_SMART_SHAPE:
    {
        // Copied, because the source keeps its own geometry while the contour needs a curve it can
        // own.
        GeoCurve* g = src.GetGeometry(0);
        made = g ? GeoCurveCopy(g) : nullptr;
        break;
    }
    case CAD_OBJ_SPLINE:
    case CAD_OBJ_ELLIPSE:
        made = src.curve ? src.BuildDerivedCurve(src.curve.get()) : nullptr;
        break;
    default:
        return nullptr;
    }
    if (!made)
        return nullptr;
    auto out = std::make_unique<CCadObject>();
    // FALSE hands the curve over to the new entity, so it must not be freed here. Where the curve
    // has to stay with its owner, this file passes TRUE.
    out->SetCurve(made, FALSE, CAD_OBJ_POLYLINE);
    return out;
}

double Distance2ToCurve(const GeoCurve* c, double x, double y)
{
    GeoParam p{};
    GeoPoint foot{};
    // A missing curve or a failed search counts as endlessly far, so a contour that can be
    // measured wins the comparison.
    if (!c || !GeoCurveLocatePoint(c, {x, y}, &p, &foot))
        return 1e300;
    return (foot.x - x) * (foot.x - x) + (foot.y - y) * (foot.y - y);
}
} // namespace

// ---- the record ----

CCadRegionData::CCadRegionData() = default;

CCadRegionData::CCadRegionData(const CCadRegionData& other) : CCadObjectData(other)
{
    // The holes are owned through a pointer, so the copy goes through CopyFrom, which duplicates
    // each of them.
    CopyFrom(other);
}

CCadRegionData::~CCadRegionData() = default;

std::unique_ptr<CCadObjectData> CCadRegionData::Clone() const
{
    return std::make_unique<CCadRegionData>(*this);
}

void CCadRegionData::CopyFrom(const CCadRegionData& src)
{
    if (&src == this)
        return;
    hatchOrigin = src.hatchOrigin;
    fillColor = src.fillColor;
    outline = src.outline;
    transparency = src.transparency;
    hatchIndex = src.hatchIndex;
    hatchScale = src.hatchScale;
    hatchAngle = src.hatchAngle;
    // The strokes are a cache of the old contents and are not copied; this record starts without
    // them.
    hatchStrokes.reset();
    // An empty container is treated like none, so a copy has no container until a hole is added.
    if (!src.holes || src.holes->GetSize() == 0)
    {
        holes.reset();
        return;
    }
    holes = std::make_unique<CGVKCurves>();
    for (CCadObject* h : *src.holes)
        if (h)
            holes->AddCopy(h, nullptr, kCurrentLayer);
}

void CCadRegionData::DropDisplayCaches()
{
    hatchStrokes.reset();
}

int CCadRegionData::GetInnerContourCount() const
{
    return holes ? holes->GetSize() : 0;
}

GeoCurve* CCadRegionData::GetInnerContour(int index) const
{
    CCadObject* h = holes ? holes->GetAt(index) : nullptr;
    return h ? h->curve.get() : nullptr;
}

// Takes ownership of the curve in either case: with no hole at the index it is freed, so the
// caller must not touch it after the call.
void CCadRegionData::ReplaceInnerContour(int index, GeoCurve* adopted)
{
    CCadObject* h = holes ? holes->GetAt(index) : nullptr;
    if (!h)
    {
        GeoCurveFree(adopted);
        return;
    }
    h->ClearGeometry();
    h->SetCurve(adopted, FALSE);
}

// Without create the result is null for a region that never had a hole.
CGVKCurves* CCadRegionData::Holes(bool create)
{
    if (!holes && create)
        holes = std::make_unique<CGVKCurves>();
    return holes.get();
}

// ---- contours ----

CCadRegionData* CCadObject::GetRegionData() const
{
    return type == CAD_OBJ_REGION ? dynamic_cast<CCadRegionData*>(data.get()) : nullptr;
}

BOOL CCadObject::SetRegionFrom(const CCadObject& source, BOOL requireSimple, BOOL fitArcs, BOOL evenWithArcs)
{
    std::unique_ptr<CCadObject> holdSource;
    const CCadObject* src = &source;
    // ClearGeometry below would destroy the source when an entity is turned into a region from
    // itself, so a clone stands in for it.
    if (src == this)
    {
        holdSource = Clone();
        src = holdSource.get();
    }
    ClearGeometry();
    if (requireSimple)
    {
        // The check runs on a clone, which leaves the caller's const source untouched.
        std::unique_ptr<CCadObject> probe = src->Clone();
        if (!probe->IsSimpleClosedCurve())
        {
            // A refusal does not restore the entity: its former contents are gone when FALSE comes
            // back.
            Clear(FALSE, FALSE);
            return FALSE;
        }
    }
    std::unique_ptr<CCadObject> contour = MakeContour(*src);
    if (contour && fitArcs)
        contour->FitArcs(CadTolerance(), nullptr, evenWithArcs);
    // Counting, numbering and path building here handle polyline curves only, so any other result
    // is refused.
    if (!contour || !IsPolylineCurve(contour->curve.get()))
    {
        Clear(FALSE, FALSE);
        return FALSE;
    }
    // The type is still the old one at this point, so only an entity that was a region before
    // keeps its record, with the holes and hatch settings in it.
    if (!GetRegionData())
        data = std::make_unique<CCadRegionData>();
    type = CAD_OBJ_REGION;
    // Detached first, or the temporary contour would free the curve at the end of this function.
    curve.reset(contour->DetachCurve());
    Touched();
    SnapClosingVertex();
    return TRUE;
}

BOOL CCadObject::CanAddRegionHole(const CCadObject& contour)
{
    if (type != CAD_OBJ_REGION || !curve)
        return FALSE;
    std::unique_ptr<CCadObject> c = contour.Clone();
    if (!c->IsSimpleClosedCurve())
        return FALSE;
    // A temporary polyline of the outer contour alone, so that the holes already present do not
    // affect the containment test.
    CCadObject outer;
    outer.SetCurve(curve.get(), TRUE, CAD_OBJ_POLYLINE);
    if (!outer.ContainsObject(c.get()))
        return FALSE;
    CRectD ce;
    c->GetExtents(&ce);
    const int n = GetRegionHoleCount();
    for (int i = 0; i < n; ++i)
    {
        CCadObject* h = GetRegionHole(i);
        if (!h)
            continue;
        CRectD he;
        h->GetExtents(&he);
        // The boxes are compared first because containment is the dearer test. Either contour
        // lying inside the other is a refusal, since holes must be disjoint.
        if (he.Intersects(ce) && (h->ContainsObject(c.get()) || c->ContainsObject(h)))
            return FALSE;
        CVertexList hits;
        // Contours of which neither contains the other can still cross, so one hit is enough to
        // refuse.
        c->Intersect(h, &hits, FALSE);
        if (hits.GetSize() > 0)
            return FALSE;
    }
    return TRUE;
}

BOOL CCadObject::AddRegionHole(const CCadObject& contour, BOOL check, BOOL fitArcs, BOOL evenWithArcs)
{
    CCadRegionData* d = GetRegionData();
    if (!d)
        return FALSE;
    if (check)
    {
        // With check set only a closed polyline gets through; without it the caller answers for
        // the contour fitting the region.
        std::unique_ptr<CCadObject> probe = contour.Clone();
        if (contour.type != CAD_OBJ_POLYLINE || !probe->IsClosed() || !CanAddRegionHole(contour))
            return FALSE;
    }
    std::unique_ptr<CCadObject> made = MakeContour(contour);
    if (made && fitArcs)
        made->FitArcs(CadTolerance(), nullptr, evenWithArcs);
    CGVKCurves* holes = d->Holes(true);
    // When no polyline can be made from the contour, the entity itself is copied in as it is.
    const int at = holes->AddCopy(made ? made.get() : &contour, nullptr, kCurrentLayer);
    if (CCadObject* h = holes->GetAt(at))
        h->linetype = -1;
    // The new hole may cover the origin. Any flag other than 1 makes GetRegionHatchOrigin find a
    // new point, and that also replaces an origin set by the user.
    if (d->hatchOrigin.flag == 1)
        d->hatchOrigin.flag = 255;
    DropDisplayCaches();
    return TRUE;
}

// Removing a hole only adds area, so an origin inside the region stays inside and its flag is left
// alone.
BOOL CCadObject::RemoveRegionHole(int index)
{
    CCadRegionData* d = GetRegionData();
    if (!d || !d->holes || index < 0 || index >= d->holes->GetSize())
        return FALSE;
    d->holes->RemoveAt(index);
    DropDisplayCaches();
    return TRUE;
}

int CCadObject::GetRegionHoleCount() const
{
    CCadRegionData* d = GetRegionData();
    return d && d->holes ? d->holes->GetSize() : 0;
}

CCadObject* CCadObject::GetRegionHole(int index) const
{
    CCadRegionData* d = GetRegionData();
    return d && d->holes ? d->holes->GetAt(index) : nullptr;
}

// Gives the result of the container's AddEmpty, or -1 when there is no region record.
// IsValidRegion refuses the region as long as a hole has no curve.
int CCadObject::AddEmptyRegionHole()
{
    CCadRegionData* d = GetRegionData();
    if (!d)
        return -1;
    return d->Holes(true)->AddEmpty();
}

BOOL CCadObject::IsValidRegion()
{
    if (type != CAD_OBJ_REGION || !curve || !IsClosed() || SelfCrossings(curve.get()) > 1)
        return FALSE;
    CCadObject outer;
    outer.SetCurve(curve.get(), TRUE, CAD_OBJ_POLYLINE);
    const int n = GetRegionHoleCount();
    for (int i = 0; i < n; ++i)
    {
        CCadObject* h = GetRegionHole(i);
        if (!h || !h->curve || SelfCrossings(h->curve.get()) > 1 || !outer.ContainsObject(h))
            return FALSE;
        // Starting at i + 1 tests each pair once: 4 holes give 6 pairs. A null partner is skipped
        // here but makes the region invalid when the outer loop reaches it.
        for (int j = i + 1; j < n; ++j)
        {
            CCadObject* k = GetRegionHole(j);
            if (!k)
                continue;
            if (h->ContainsObject(k) || k->ContainsObject(h))
                return FALSE;
            CVertexList hits;
            h->Intersect(k, &hits, FALSE);
            if (hits.GetSize() > 0)
                return FALSE;
        }
    }
    return TRUE;
}

void CCadObject::NormalizeRegionOrientation()
{
    if (type != CAD_OBJ_REGION || !curve)
        return;
    // Positive contour area: clockwise with y up.
    if (ContourArea(curve.get(), FALSE) < 0)
        Reverse(curve.get());
    const int n = GetRegionHoleCount();
    // Holes run against the outer contour, so a positive area is reversed here. A hole of zero
    // area stays as it is.
    for (int i = 0; i < n; ++i)
        if (CCadObject* h = GetRegionHole(i); h && h->curve && ContourArea(h->curve.get(), FALSE) > 0)
            h->Reverse(h->curve.get());
    DropDisplayCaches();
}

// The container is emptied and refilled from clones, so hole pointers and indices taken before the
// call no longer hold.
void CCadObject::SortRegionHoles(BOOL smallestFirst)
{
    CCadRegionData* d = GetRegionData();
    if (!d || !d->holes || d->holes->GetSize() < 2)
        return;
    std::vector<std::unique_ptr<CCadObject>> copies;
    for (CCadObject* h : *d->holes)
        copies.push_back(h->Clone());
    // A stable sort, so holes of equal area keep their order and sorting again changes nothing.
    std::stable_sort(
        copies.begin(), copies.end(),
        [smallestFirst](const std::unique_ptr<CCadObject>& a, const std::unique_ptr<CCadObject>& b)
        {
            // TRUE compares sizes without regard to direction; holes normally run the negative
            // way, and signed areas would turn the order round.
            const double aa = ContourArea(a->curve.get(), TRUE);
            const double ab = ContourArea(b->curve.get(), TRUE);
            return smallestFirst ? aa < ab : aa > ab;
        });
    d->holes->DeleteContents();
    for (auto& c : copies)
        d->holes->InsertCopyKeepingId(c.get());
    DropDisplayCaches();
}

// Gives -1 for the outer contour, and also when nothing could be measured. The distances are
// squared, which does not change which is least.
int CCadObject::FindNearestRegionContour(double x, double y)
{
    int best = -1;
    double bestD = Distance2ToCurve(curve.get(), x, y);
    const int n = GetRegionHoleCount();
    for (int i = 0; i < n; ++i)
    {
        CCadObject* h = GetRegionHole(i);
        const double d = h ? Distance2ToCurve(h->curve.get(), x, y) : 1e300;
        // Strictly less, so on a tie the outer contour wins, then the hole with the lower index.
        if (d < bestD)
        {
            bestD = d;
            best = i;
        }
    }
    return best;
}

namespace
{
int CountOf(const GeoCurve* c, bool vertices)
{
    // A missing or non-polyline contour counts 0 and so takes up no numbers.
    if (!IsPolylineCurve(c))
        return 0;
    const int segments = cadcurve::SegmentCount(c);
    return vertices ? cadcurve::VertexCount(c) : segments;
}

// Turns a number that runs through the whole region into a contour and the number at which it
// starts. With 5 vertices outside and 4 in the first hole, vertex 7 gives contour 0 and offset 5,
// so its local index is 2. On FALSE the outputs are left untouched.
BOOL FindContourBy(CCadObject* o, int number, bool vertices, int* contour, GeoCurve** out, int* offset)
{
    int first = 0;
    GeoCurve* c = o->curve.get();
    int n = CountOf(c, vertices);
    if (number >= 0 && number < n)
    {
        *contour = -1;
        *out = c;
        *offset = 0;
        return TRUE;
    }
    first = n;
    for (int i = 0; i < o->GetRegionHoleCount(); ++i)
    {
        CCadObject* h = o->GetRegionHole(i);
        c = h ? h->curve.get() : nullptr;
        n = CountOf(c, vertices);
        if (number >= first && number < first + n)
        {
            *contour = i;
            *out = c;
            *offset = first;
            return TRUE;
        }
        first += n;
    }
    return FALSE;
}
} // namespace

BOOL CCadObject::FindRegionContour(int vertex, int* contour, GeoCurve** contourCurve, int* offset)
{
    return type == CAD_OBJ_REGION && FindContourBy(this, vertex, true, contour, contourCurve, offset);
}

BOOL CCadObject::FindRegionSegmentContour(int segment, int* contour, GeoCurve** contourCurve, int* offset)
{
    return type == CAD_OBJ_REGION && FindContourBy(this, segment, false, contour, contourCurve, offset);
}

BOOL CCadObject::RemoveRegionVertex(int vertex, BOOL validate)
{
    int contour = 0, offset = 0;
    GeoCurve* c = nullptr;
    if (!FindRegionContour(vertex, &contour, &c, &offset))
        return FALSE;
    // The shift below indexes one vertex array, so a curve without a single block is refused.
    GeoPolylineData* d = cadcurve::SingleBlock(c);
    // A closed contour keeps at least three corners.
    if (!d || d->count <= 4)
        return FALSE;
    const int k = vertex - offset;
    const int n = d->count;
    for (int i = k; i < n - 1; ++i)
        d->vertices[i] = d->vertices[i + 1];
    d->count = n - 1;
    // The last vertex repeats the first, so it has to follow the new one: A B C D A without its
    // first A becomes B C D B.
    if (k == 0)
    {
        d->vertices[d->count - 1].x = d->vertices[0].x;
        d->vertices[d->count - 1].y = d->vertices[0].y;
    }
    else if (k == n - 1)
    {
        // Removing the closing vertex moves the first one instead: A B C D A becomes D B C D.
        d->vertices[0].x = d->vertices[d->count - 1].x;
        d->vertices[0].y = d->vertices[d->count - 1].y;
    }
    // A bulge shapes the segment that starts at its vertex, and none starts at the last one.
    d->vertices[d->count - 1].bulge = 0;
    cadcurve::ResetRange(c);
    DropDisplayCaches();
    type2Grips.RemoveAll();
    // The vertex is already gone when the check runs; FALSE here reports an invalid region and
    // does not undo the removal.
    return validate ? IsValidRegion() : TRUE;
}

// The vertex index counts within the given contour, unlike the region-wide number
// RemoveRegionVertex takes. Any negative contour means the outer one.
BOOL CCadObject::InsertRegionVertex(VERTEX point, int vertex, int contour, BOOL validate)
{
    if (type != CAD_OBJ_REGION)
        return FALSE;
    GeoCurve* c = curve.get();
    if (contour >= 0)
    {
        CCadObject* h = GetRegionHole(contour);
        c = h ? h->curve.get() : nullptr;
    }
    // The closing vertex is excluded: a contour of 5 vertices accepts 0 to 3.
    if (!IsPolylineCurve(c) || vertex < 0 || vertex >= cadcurve::VertexCount(c) - 1)
        return FALSE;
    InsertPolylineVertex(point.x, point.y, vertex, 0, c);
    DropDisplayCaches();
    return validate ? IsValidRegion() : TRUE;
}

namespace
{
bool NearestOnContour(CCadObject* region, double x, double y, int* contour, VERTEX* at)
{
    *contour = region->FindNearestRegionContour(x, y);
    CCadObject* hole = *contour >= 0 ? region->GetRegionHole(*contour) : nullptr;
    // A nearest hole that cannot be fetched or has no curve gives null and fails, rather than
    // falling back to the outer contour.
    GeoCurve* c = *contour >= 0 ? (hole ? hole->curve.get() : nullptr) : region->curve.get();
    double angle = 0;
    return c && region->GetNearestPoint(x, y, &at->x, &at->y, &angle, c);
}
} // namespace

BOOL CCadObject::AddRegionBridge(double x, double y, double length, double height)
{
    if (!GetRegionData() || !cam)
        return FALSE;
    int contour = -1;
    VERTEX at;
    if (!NearestOnContour(this, x, y, &contour, &at))
        return FALSE;
    cam->Bridges.AddBridge(at, length, contour, height);
    return TRUE;
}

BOOL CCadObject::MoveRegionBridge(double x, double y, int index)
{
    if (!GetRegionData() || !cam || index < 0 || index >= cam->Bridges.GetSize())
        return FALSE;
    int contour = -1;
    VERTEX at;
    CBridge* b = cam->Bridges.GetAt(index);
    if (!b || !NearestOnContour(this, x, y, &contour, &at))
        return FALSE;
    // Only the position changes; length and height stay. The contour is stored anew because the
    // nearest one may differ from the one the bridge sat on.
    b->Anchor.x = at.x;
    b->Anchor.y = at.y;
    b->Contour = contour;
    b->Placed = 0;
    return TRUE;
}

int CCadObject::FindRegionBridge(VERTEX point, double maxDistance, BOOL select, BOOL shiftHeld)
{
    if (!GetRegionData() || !cam)
        return -1;
    return cam->Bridges.PickNearest(point.x, point.y, maxDistance, select, shiftHeld);
}

// ---- fill and hatch settings ----

void CCadObject::SetRegionFillColor(short c)
{
    if (CCadRegionData* d = GetRegionData())
        d->fillColor = c;
}

short CCadObject::GetRegionFillColor() const
{
    CCadRegionData* d = GetRegionData();
    return d ? d->fillColor : -1;
}

void CCadObject::SetRegionTransparency(int percent)
{
    // Clamped before the narrowing cast, so 300 becomes 100 instead of wrapping to 44.
    if (CCadRegionData* d = GetRegionData())
        d->transparency = static_cast<BYTE>(std::clamp(percent, 0, 100));
}

int CCadObject::GetRegionTransparency() const
{
    CCadRegionData* d = GetRegionData();
    // 255 lies outside the 0 to 100 the setter stores, so callers can tell an entity without a
    // region record.
    return d ? d->transparency : 255;
}

void CCadObject::SetRegionHatch(short index)
{
    if (CCadRegionData* d = GetRegionData())
        d->hatchIndex = index;
}

short CCadObject::GetRegionHatchIndex() const
{
    CCadRegionData* d = GetRegionData();
    return d ? d->hatchIndex : -1;
}

void CCadObject::SetRegionHatchScale(double scale)
{
    if (CCadRegionData* d = GetRegionData())
        d->hatchScale = scale;
}

double CCadObject::GetRegionHatchScale() const
{
    CCadRegionData* d = GetRegionData();
    return d ? d->hatchScale : 1.0;
}

void CCadObject::SetRegionHatchAngle(double angle)
{
    if (CCadRegionData* d = GetRegionData())
        d->hatchAngle = angle;
}

double CCadObject::GetRegionHatchAngle() const
{
    CCadRegionData* d = GetRegionData();
    return d ? d->hatchAngle : 1.0;
}

BOOL CCadObject::IsPointInRegion(double x, double y)
{
    if (type != CAD_OBJ_REGION || !curve)
        return FALSE;
    CCadObject outer;
    outer.SetCurve(curve.get(), TRUE, CAD_OBJ_POLYLINE);
    if (!outer.ContainsPoint(x, y))
        return FALSE;
    // The outer test has passed by now, so lying in a single hole is enough to rule the point out.
    for (int i = 0; i < GetRegionHoleCount(); ++i)
        if (CCadObject* h = GetRegionHole(i); h && h->curve && h->ContainsPoint(x, y))
            return FALSE;
    return TRUE;
}

VERTEX CCadObject::GetRegionHatchOrigin()
{
    CCadRegionData* d = GetRegionData();
    // An entity that is no region answers (0,0) with the flag set, so callers get a usable point
    // in any case.
    if (!d)
        return VERTEX{0.0, 0.0, 1, 0, 0};
    if (d->hatchOrigin.flag == 1)
        return d->hatchOrigin;
    CRectD e;
    GetExtents(&e);
    VERTEX c = e.CenterPoint();
    // The centre of the extents can fall into a hole or a notch, so a point on the same horizontal
    // is looked for instead.
    if (!IsPointInRegion(c.x, c.y))
    {
        // The line reaches well past both sides of the extents: for 40 x 20 by 600 each way.
        const double s = 10 * (e.Width() + e.Height());
        CCadObject line;
        line.SetLineSegment(e.left - s, c.y, e.right + s, c.y);
        CVertexList hits;
        Intersect(&line, &hits, FALSE);
        std::vector<double> xs;
        for (INT_PTR i = 0; i < hits.GetSize(); ++i)
            xs.push_back(hits.GetAt(i)->x);
        // The hits need not arrive in order along the line, and the next step needs the two
        // leftmost.
        std::sort(xs.begin(), xs.end());
        // Between the first and second crossing the line runs inside: crossings at 0, 30, 70 and
        // 100 give x = 15. With fewer than two the centre is kept.
        if (xs.size() >= 2)
            c.x = (xs[0] + xs[1]) / 2;
    }
    d->hatchOrigin.x = c.x;
    d->hatchOrigin.y = c.y;
    // Marks the result as valid, so later calls return it without a search until a new hole clears
    // the flag.
    d->hatchOrigin.flag = 1;
    return d->hatchOrigin;
}

BOOL CCadObject::SetRegionHatchOrigin(VERTEX origin, BOOL check)
{
    CCadRegionData* d = GetRegionData();
    // Without check any point is taken, even one outside the region.
    if (!d || (check && !IsPointInRegion(origin.x, origin.y)))
        return FALSE;
    d->hatchOrigin.x = origin.x;
    d->hatchOrigin.y = origin.y;
    d->hatchOrigin.flag = 1;
    return TRUE;
}

namespace
{
void AddCurveToPath(const GeoCurve* c, QPainterPath* path)
{
    if (!IsPolylineCurve(c))
        return;
    const int n = cadcurve::SegmentCount(c);
    for (int i = 0; i < n; ++i)
    {
        int isArc = 0;
        GeoPoint p1{}, p2{}, centre{};
        double bulge = 0, r = 0, sweep = 0;
        if (!GeoPolylineGetSegment(c, i, &isArc, &p1, &p2, &bulge, &centre, &r, &sweep))
            continue;
        // Only the first segment moves the pen; the others start where the one before ended.
        if (i == 0)
            path->moveTo(p1.x, p1.y);
        if (isArc && r > 0)
        {
            // Chords of at most pi/64: fills are rebuilt per pass, so this is fine at any zoom.
            const double a0 = std::atan2(p1.y - centre.y, p1.x - centre.x);
            // A half circle gives 64 + 1 = 65 steps and a full one 129. The lower bound of 2 puts
            // at least one point between the ends of the flattest arc.
            const int steps = std::clamp(static_cast<int>(std::fabs(sweep) / (kPi / 64)) + 1, 2, 256);
            // The loop stops short of the last step; the line to p2 below ends the arc on the
            // exact vertex, free of rounding. The sign of sweep gives the direction.
            for (int k = 1; k < steps; ++k)
            {
                const double a = a0 + sweep * k / steps;
                path->lineTo(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
            }
        }
        path->lineTo(p2.x, p2.y);
    }
    path->closeSubpath();
}
} // namespace

QPainterPath CCadObject::GetRegionPath()
{
    QPainterPath path;
    // With the odd-even rule holes stay open whichever way they run, so the path does not depend
    // on NormalizeRegionOrientation.
    path.setFillRule(Qt::OddEvenFill);
    if (type != CAD_OBJ_REGION)
        return path;
    AddCurveToPath(curve.get(), &path);
    for (int i = 0; i < GetRegionHoleCount(); ++i)
        if (CCadObject* h = GetRegionHole(i))
            AddCurveToPath(h->curve.get(), &path);
    return path;
}

double g_DefaultTextHeight = 2.5;
int g_MinFillSize = 0;
