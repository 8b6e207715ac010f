// Offsets: whole contours through the kernel's loop offset (with retries on cleaned copies
// and at other tolerances), region offsets judged by their area, and curve offsets that
// keep the longest piece. One row per kind says which rule an entity follows.
#include "drawgeom/KindTables.h"
#include "drawgeom/RegionLoops.h"

#include "core/Segment.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoOffset.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoRegionOffset.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace
{
void FreeLoopData(void* d)
{
    GeoLoopFree(static_cast<GeoLoop*>(d));
}

void FreeCurveData(void* d)
{
    GeoCurveFree(static_cast<GeoCurve*>(d));
}

struct LoopListDeleter
{
    void operator()(GeoList* l) const { GeoListFree(l, &FreeLoopData); }
};
using LoopListPtr = std::unique_ptr<GeoList, LoopListDeleter>;

struct LoopDeleter
{
    void operator()(GeoLoop* l) const { GeoLoopFree(l); }
};
using LoopPtr = std::unique_ptr<GeoLoop, LoopDeleter>;

struct RegionListDeleter
{
    void operator()(GeoList* l) const { GeoRegionListFree(l); }
};
using RegionListPtr = std::unique_ptr<GeoList, RegionListDeleter>;

bool IsPolylineCurve(const GeoCurve* c)
{
    return c && c->type == GEO_POLYLINE && GeoPolylineGetCount(c) >= 1;
}

// The loop offset of one polyline; empty when the kernel made nothing.
LoopListPtr LoopOffsetOf(const GeoCurve* c, double d)
{
    // The loop is needed only for the offset call and is freed on return, while the list goes to
    // the caller.
    LoopPtr loop(GeoLoopFromPolyline(nullptr, c));
    if (!loop)
        return nullptr;
    LoopListPtr out(GeoLoopOffset(loop.get(), d, nullptr, nullptr));
    // An empty list becomes null, so that OffsetClosedCurve needs a single test to learn that this
    // attempt failed and the next one is due.
    if (out && GeoListCount(out.get()) == 0)
        out.reset();
    return out;
}

// A copy of the curve in a temporary polyline entity changed by one clean-up; the offset of
// the changed copy, or nothing when the clean-up changed nothing.
template <class Clean> LoopListPtr RetryOnCleaned(const GeoCurve* c, double d, Clean clean)
{
    // The clean-up runs on a copy held by a temporary entity, so c keeps its shape and each retry
    // in OffsetClosedCurve starts from the same curve, not from the outcome of an earlier
    // clean-up.
    CCadObject tmp;
    tmp.SetPolylineCurve(GeoCurveCopy(c), TRUE);
    if (!tmp.curve || !clean(tmp))
        return nullptr;
    return LoopOffsetOf(tmp.curve.get(), d);
}

// The polyline of a kernel curve of any kind, built segment by segment into e.
bool BuildPolylineFrom(const GeoCurve* c, CCadObject* e)
{
    CSegmentPath path;
    CCadObject holder;
    holder.SetCurve(GeoCurveCopy(c), FALSE, CAD_OBJ_POLYLINE);
    // Both failures return before e is touched, so the caller still has its entity as it was and
    // decides whether to drop it.
    if (!holder.GetSegments(&path, TRUE, holder.curve.get()) || path.GetSize() == 0)
        return false;
    const CSegment* first = path.GetSegment(0);
    e->BeginPolylineSized(first->startX, first->startY, static_cast<int>(path.GetSize()));
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        e->AppendSegment(*path.GetSegment(i));
    return true;
}

// The attributes a region offset hands on to what it makes.
void TakeRegionLook(CCadObject* to, CCadObject* from)
{
    to->layer = from->layer;
    to->SetColor(from->color);
    to->SetRegionFillColor(from->GetRegionFillColor());
    to->SetRegionTransparency(from->GetRegionTransparency());
    to->SetRegionHatch(from->GetRegionHatchIndex());
    to->SetRegionHatchAngle(from->GetRegionHatchAngle());
    to->SetRegionHatchScale(from->GetRegionHatchScale());
}

// A polyline entity copying the attributes of src and holding only a copy of curve.
void AddContourCopy(CGVKCurves* out, CCadObject* src, const GeoCurve* c)
{
    CCadObject* e = out->AddNew();
    // The id given by AddNew is saved and put back, so that copying src can't leave two entities
    // with one id.
    const int id = e->id;
    e->Copy(*src);
    e->id = id;
    e->Clear(FALSE, FALSE);
    e->SetCurve(GeoCurveCopy(c), FALSE, CAD_OBJ_POLYLINE);
}

// Adds up the loops whose ends meet within GeoTolP(), testing the points and not the closed flag.
// The sign is dropped only from the sum, so loops with areas of opposite sign reduce each other:
// 100 and -20 give 80. A null list gives 0.
double ClosedLoopsArea(const GeoList* loops)
{
    double a = 0;
    for (GeoListNode* n = loops ? loops->first : nullptr; n; n = n->next)
    {
        auto* l = static_cast<GeoLoop*>(n->data);
        GeoPoint s, e;
        if (GeoLoopStartPoint(l, &s) && GeoLoopEndPoint(l, &e) &&
            std::hypot(s.x - e.x, s.y - e.y) <= GeoTolP())
            a += GeoLoopArea(l);
    }
    return std::fabs(a);
}

double ClosedLoopsPerimeter(const GeoList* regions)
{
    double p = 0;
    for (GeoListNode* r = regions ? regions->first : nullptr; r; r = r->next)
        for (GeoListNode* n = static_cast<GeoRegion*>(r->data)->loops->first; n; n = n->next)
        {
            auto* l = static_cast<GeoLoop*>(n->data);
            if (l->closed)
                p += GeoLoopLength(l, nullptr, nullptr);
        }
    return p;
}

struct RegionDeleter
{
    void operator()(GeoRegion* r) const { GeoRegionFree(r); }
};
using RegionPtr = std::unique_ptr<GeoRegion, RegionDeleter>;

using OffsetFn = int (*)(CCadObject&, CGVKCurves*, double);

int OffsetNothing(CCadObject&, CGVKCurves*, double)
{
    return 0;
}

// The end points are put into a temporary polyline, because OffsetClosedCurve refuses a curve that
// isn't one. The call runs on tmp, so the layer and colour of o don't reach the result.
int OffsetLineKind(CCadObject& o, CGVKCurves* out, double d)
{
    GeoPoint s, e;
    if (!o.GetEndPoint(0, &s, o.curve.get()) || !o.GetEndPoint(1, &e, o.curve.get()))
        return 0;
    CCadObject tmp;
    tmp.BeginPolyline(s.x, s.y);
    tmp.AppendPoint(e.x, e.y);
    return tmp.OffsetClosedCurve(out, d, tmp.curve.get());
}

// Moves both defining points by d at right angles to the line and keeps the type, so a ray stays a
// ray. The move is subtracted, which puts a positive d on the right of the direction of travel:
// from (0,0) to (1,0) with d = 2, th is pi/2 and both points go to y = -2.
int OffsetInfiniteLine(CCadObject& o, CGVKCurves* out, double d)
{
    GeoPoint s, e;
    if (!GetContourStartPoint(o.curve.get(), &s) || !GetContourEndPoint(o.curve.get(), &e))
        return 0;
    if (!(std::fabs(e.x - s.x) > 1e-7 || std::fabs(e.y - s.y) > 1e-7))
        return 0;
    const double th = std::atan2(e.y - s.y, e.x - s.x) + std::numbers::pi / 2;
    const double vx = d * std::cos(th), vy = d * std::sin(th);
    CCadObject copy;
    copy.Copy(o);
    copy.SetLine(VERTEX{s.x - vx, s.y - vy, 1, 0, 0}, VERTEX{e.x - vx, e.y - vy, 1, 0, 0}, o.type);
    out->AddCopy(&copy, nullptr, kCurrentLayer);
    return 1;
}

int OffsetDisplayLoop(CCadObject& o, CGVKCurves* out, double d)
{
    return o.OffsetClosedCurve(out, d, o.GetGeometry(0));
}

int OffsetDisplayBySegments(CCadObject& o, CGVKCurves* out, double d)
{
    return o.OffsetCurveBySegments(out, d, o.GetGeometry(0));
}

int OffsetCircle(CCadObject& o, CGVKCurves* out, double d)
{
    GeoPoint c;
    double r = 0;
    if (!GeoArcGetCentre(o.curve.get(), &c) || !GeoArcGetRadius(o.curve.get(), &r))
        return 0;
    // With r = 5, d = -2 leaves a radius of 3, while d = -5 leaves 0 and makes nothing. Written as
    // a negation, the test refuses NaN as well, and isfinite refuses a sum that overflows.
    if (!(r + d > 1e-7) || !std::isfinite(r + d))
        return 0;
    CCadObject* e = out->AddNew();
    const int id = e->id;
    e->Copy(o);
    e->id = id;
    e->SetCircle(c, r + d);
    return 1;
}

int OffsetRegionKind(CCadObject& o, CGVKCurves* out, double d)
{
    return o.OffsetRegionInto(out, -d, FALSE);
}

int OffsetRegionByCurve(CCadObject& o, CGVKCurves* out, double d)
{
    CCadRegionData* r = o.GetRegionData();
    GeoCurve* outline = o.curve.get();
    if (!r || !outline)
        return 0;
    const BOOL cw = CCadObject::IsClockwise(outline);
    int result = o.OffsetCurveBySegments(out, d, outline);
    for (int i = 0; result == 1 && i < o.GetRegionHoleCount(); ++i)
    {
        CCadObject* h = o.GetRegionHole(i);
        if (!h || !h->curve)
            continue;
        const BOOL hcw = CCadObject::IsClockwise(h->curve.get());
        // The sign depends on the hole's direction against the outline's: a hole drawn the same
        // way round gets -d, one drawn the other way gets d. So the holes all move towards the
        // material or all away from it, however they were drawn.
        result = o.OffsetCurveBySegments(out, hcw == cw ? -d : d, h->curve.get());
    }
    return result;
}

// Offset: one row per kind.
constexpr OffsetFn kOffsetByKind[kCadObjectKindCount] = {
    &OffsetNothing,      // 0
    &OffsetLineKind,     // 1 Line
    &OffsetInfiniteLine, // 2 Construction line
    &OffsetInfiniteLine, // 3 Ray
    &OffsetDisplayLoop,  // 4 Arc
    &OffsetCircle,       // 5 Circle
    &OffsetDisplayLoop,  // 6 Polyline
    &OffsetDisplayLoop,  // 7 Spline
    &OffsetDisplayLoop,  // 8 Ellipse
    &OffsetDisplayLoop,  // 9 Elliptical arc
    &OffsetNothing,      // 10 Point
    &OffsetDisplayLoop,  // 11 Smart shape
    &OffsetRegionKind,   // 12 Region
    &OffsetDisplayLoop,  // 13 Text
    &OffsetNothing,      // 14 Text on a path
    &OffsetDisplayLoop,  // 15 Rich-text box
    &OffsetDisplayLoop,  // 16 Raster image
    &OffsetNothing,      // 17 Linear dimension
    &OffsetNothing,      // 18 Arc length
    &OffsetNothing,      // 19 Ordinate
    &OffsetNothing,      // 20 Angular
    &OffsetNothing,      // 21 Radial
    &OffsetNothing,      // 22 Tolerance frame
    &OffsetNothing,      // 23 Leader
    &OffsetNothing,      // 24
    &OffsetNothing,      // 25 Block insert
    &OffsetDisplayLoop,  // 26 Attribute
    &OffsetNothing,      // 27 External reference
    &OffsetNothing,      // 28 Print area
};

// OffsetByCurve: the same, with the curve offset for the curve kinds.
constexpr OffsetFn kOffsetByCurveByKind[kCadObjectKindCount] = {
    &OffsetNothing,           // 0
    &OffsetLineKind,          // 1 Line
    &OffsetInfiniteLine,      // 2 Construction line
    &OffsetInfiniteLine,      // 3 Ray
    &OffsetDisplayBySegments, // 4 Arc
    &OffsetCircle,            // 5 Circle
    &OffsetDisplayBySegments, // 6 Polyline
    &OffsetDisplayBySegments, // 7 Spline
    &OffsetDisplayBySegments, // 8 Ellipse
    &OffsetDisplayBySegments, // 9 Elliptical arc
    &OffsetNothing,           // 10 Point
    &OffsetDisplayBySegments, // 11 Smart shape
    &OffsetRegionByCurve,     // 12 Region
    &OffsetDisplayBySegments, // 13 Text
    &OffsetNothing,           // 14 Text on a path
    &OffsetDisplayBySegments, // 15 Rich-text box
    &OffsetDisplayBySegments, // 16 Raster image
    &OffsetNothing,           // 17 Linear dimension
    &OffsetNothing,           // 18 Arc length
    &OffsetNothing,           // 19 Ordinate
    &OffsetNothing,           // 20 Angular
    &OffsetNothing,           // 21 Radial
    &OffsetNothing,           // 22 Tolerance frame
    &OffsetNothing,           // 23 Leader
    &OffsetNothing,           // 24
    &OffsetNothing,           // 25 Block insert
    &OffsetDisplayBySegments, // 26 Attribute
    &OffsetNothing,           // 27 External reference
    &OffsetNothing,           // 28 Print area
};

constexpr double kRegionRetryTolerances[] = {1e-6, 1e-7, 1e-8, 1e-9, 1e-5, 1e-4};
} // namespace

// Tells whether the table has an entry for the kind. A row with OffsetNothing counts as one too,
// so true doesn't mean that the kind can be offset.
bool HasOffsetRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kOffsetByKind[kind];
}

bool HasOffsetByCurveRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kOffsetByCurveByKind[kind];
}

// Picks the rule by type and passes on its result. out is cleared before type and d are checked,
// so with clearFirst a refused call still empties it.
int CCadObject::Offset(CGVKCurves* out, double d, BOOL clearFirst)
{
    if (!out)
        return 0;
    if (clearFirst)
        out->DeleteContents();
    if (type < 0 || type >= kCadObjectKindCount || !std::isfinite(d))
        return 0;
    return kOffsetByKind[type](*this, out, d);
}

int CCadObject::OffsetByCurve(CGVKCurves* out, double d, BOOL clearFirst)
{
    if (!out)
        return 0;
    if (clearFirst)
        out->DeleteContents();
    if (type < 0 || type >= kCadObjectKindCount || !std::isfinite(d))
        return 0;
    return kOffsetByCurveByKind[type](*this, out, d);
}

// Tries the plain curve first, then three separately cleaned copies, then the plain curve at other
// tolerances, and stops at the first attempt that gives a loop. c need not be closed:
// OffsetLineKind passes a line's two points. The new entities get geometry only, without this
// entity's layer or colour. The result is 1 once there are loops, even if none of them could be
// turned into a polyline.
int CCadObject::OffsetClosedCurve(CGVKCurves* out, double d, GeoCurve* c)
{
    if (!out || !IsPolylineCurve(c) || !std::isfinite(d))
        return 0;
    GeoCurveUpdateBox(c);
    const double tol = CadTolerance();
    // The box must reach tol in at least one direction. A horizontal line with height 0 passes, a
    // curve collapsed to a dot doesn't, and the negated form also turns away a NaN size.
    if (!(c->box.xmax - c->box.xmin >= tol) && !(c->box.ymax - c->box.ymin >= tol))
        return 0;
    GeoToleranceScope scope(1e-6, 10.0);
    LoopListPtr loops = LoopOffsetOf(c, d);
    if (!loops)
        loops = RetryOnCleaned(c, d, [tol](CCadObject& e) { return e.SimplifyPolyline(tol) != FALSE; });
    if (!loops)
        loops = RetryOnCleaned(c, d, [tol](CCadObject& e) { return e.RemoveSpikes(tol) != FALSE; });
    if (!loops)
        loops = RetryOnCleaned(c, d, [](CCadObject& e) { return e.SoftenTangentArcs(0.016) != FALSE; });
    // The uncleaned curve is used again here, at two finer tolerances and then a coarser one.
    for (double t : {1e-7, 1e-8, 1e-5})
    {
        if (loops)
            break;
        GeoSetTolerance(t);
        loops = LoopOffsetOf(c, d);
    }
    if (!loops)
        return 0;
    for (GeoListNode* n = loops->first; n; n = n->next)
    {
        CCadObject* e = out->AddNew();
        if (!LoopToEntity(static_cast<GeoLoop*>(n->data), e))
            out->RemoveLast();
    }
    return 1;
}

BOOL CCadObject::LoopToEntity(const GeoLoop* loop, CCadObject* e)
{
    if (!loop || !e || !loop->edges)
        return FALSE;
    bool appended = false;
    // Only the first usable edge starts the polyline. Later edges add their end points or
    // segments, on the understanding that each begins where the one before it stopped.
    auto ensureStart = [&](GeoPoint p)
    {
        if (!appended)
            e->BeginPolyline(p.x, p.y);
        appended = true;
    };
    for (GeoListNode* n = loop->edges->first; n; n = n->next)
    {
        const auto* edge = static_cast<const GeoEdge*>(n->data);
        const GeoCurve* c = edge->curve;
        if (!c)
            continue;
        const bool reversed = edge->direction == -1;
        GeoPoint s, f;
        if (!GeoCurveStartPoint(c, &s) || !GeoCurveEndPoint(c, &f))
            continue;
        // An edge with direction -1 runs against its curve, so the ends are swapped to follow the
        // loop. For a polyline edge that isn't enough, so its segments are read from a reversed
        // copy.
        if (reversed)
            std::swap(s, f);
        switch (c->type)
        {
        case GEO_POLYLINE:
        {
            GeoCurvePtr own(reversed ? ReversePolylineCurve(c) : GeoCurveCopy(c));
            CSegmentPath path;
            CCadObject holder;
            if (!own || !holder.GetSegments(&path, TRUE, own.get()))
                break;
            for (INT_PTR i = 0; i < path.GetSize(); ++i)
            {
                const CSegment* seg = path.GetSegment(i);
                ensureStart({seg->startX, seg->startY});
                e->AppendSegment(*seg);
            }
            break;
        }
        case GEO_ARC:
        {
            double r = 0, sweep = 0;
            GeoArcGetRadius(c, &r);
            GeoArcGetSweep(c, &sweep);
            ensureStart(s);
            // A short, flat arc becomes a straight step: radius 4 with a sweep of 0.09 has length
            // 0.36 and is replaced, while radius 10 with the same sweep has length 0.9 and stays
            // an arc. Both limits must be met, so a small arc with a wide sweep isn't flattened.
            if (std::fabs(r * sweep) < 0.5 && std::fabs(sweep) < 0.1)
                e->AppendPoint(f.x, f.y);
            else if (std::fabs(sweep) <= 1e-7)
                break;
            else
            {
                GeoPoint m;
                // The middle point is the same in either direction, so an arc through s, m and f
                // also fits a reversed edge, without a look at the sign of the sweep.
                if (GeoCurveMiddlePoint(c, &m))
                    e->AppendArcThrough(s, m, f);
                else
                    e->AppendPoint(f.x, f.y);
            }
            break;
        }
        default:
            ensureStart(s);
            e->AppendPoint(f.x, f.y);
            break;
        }
    }
    if (!appended)
        return FALSE;
    e->type = CAD_OBJ_POLYLINE;
    if (loop->closed && !e->IsClosed())
        e->CloseByMovingEnd(TRUE);
    if (GeoPolylineGetCount(e->curve.get()) <= 1)
        e->PolylineToPoint();
    return TRUE;
}

// Offsets c as a curve and keeps the longest of the pieces the kernel returns, as an entity with
// the attributes of this one. Returns 1 even when no piece could be used, so a caller that needs a
// result must look at out.
int CCadObject::OffsetCurveBySegments(CGVKCurves* out, double d, GeoCurve* c)
{
    if (!out || !IsPolylineCurve(c) || GeoPolylineGetCount(c) < 2 || !std::isfinite(d))
        return 0;
    GeoList* list = GeoListNew();
    if (!list)
        return 0;
    GeoCurveOffset(c, d, list);
    CCadObject* kept = nullptr;
    for (GeoListNode* n = list->first; n; n = n->next)
    {
        const auto* piece = static_cast<const GeoCurve*>(n->data);
        if (!kept)
        {
            kept = out->AddNew();
            const int id = kept->id;
            kept->Copy(*this);
            kept->id = id;
            if (!BuildPolylineFrom(piece, kept))
            {
                out->RemoveLast();
                kept = nullptr;
            }
            continue;
        }
        CCadObject tmp;
        tmp.Copy(*this);
        // Strictly longer is required, so of two equal pieces the first stays. With pieces of
        // length 3, 8 and 5 the first is replaced by the second and the third is dropped.
        if (BuildPolylineFrom(piece, &tmp) && tmp.GetLength() > kept->GetLength())
        {
            const int id = kept->id;
            kept->Copy(tmp);
            kept->id = id;
        }
    }
    // The pieces can be freed here because kept was built from copies of their segments.
    GeoListFree(list, &FreeCurveData);
    return 1;
}

// Returns a list of regions that the caller owns and must free with GeoRegionListFree, or null. A
// positive d is judged as growth and a negative one as shrinking. This entity stays unchanged, as
// the cleaning is done on a copy.
GeoList* CCadObject::OffsetRegionLoops(double d, BOOL withOption)
{
    if (type != CAD_OBJ_REGION || !curve || !std::isfinite(d))
        return nullptr;
    CCadObject clean;
    clean.Copy(*this);
    const double tol = CadTolerance();
    clean.SimplifyRegion(tol);
    clean.RemoveRegionSpikes(1e-7);
    clean.SnapClosingVertex();
    for (int i = 0; i < clean.GetRegionHoleCount(); ++i)
        if (CCadObject* h = clean.GetRegionHole(i))
            h->SnapClosingVertex();

    GeoToleranceScope scope(1e-7, 10.0);
    RegionPtr source(KernelRegionOf(clean));
    if (!source)
        return nullptr;
    // What a plausible result may weigh.
    const double A0 = ClosedLoopsArea(source->loops);
    double dA = 0;
    bool first = true;
    for (GeoListNode* n = source->loops->first; n; n = n->next)
    {
        // The first loop is taken as the outline and the others as holes, which move the opposite
        // way: when the outline grows by d, the holes shrink.
        const double di = first ? d : -d;
        first = false;
        const double L = GeoLoopLength(static_cast<GeoLoop*>(n->data), nullptr, nullptr);
        // Estimates the area an offset adds or removes: length times distance, plus a full circle
        // of radius |d| for the corners when growing, minus it when shrinking. A 10 by 10 square
        // gives 40 + 3.14 = 43.14 for d = 1 and 40 - 3.14 = 36.86 for d = -1.
        dA += L * std::fabs(di) + (di > 0 ? 1.0 : -1.0) * std::numbers::pi * di * di;
    }
    CRectD ext;
    clean.GetExtents(&ext);
    // Both sides lose |d|, so a width or height under 2|d| can leave nothing. For the 10 by 10
    // square, d = -6 may vanish, as 10 < 12; with d = -4 an empty result counts as implausible.
    const bool mayVanish = ext.Width() < 2 * std::fabs(d) - 1e-7 || ext.Height() < 2 * std::fabs(d) - 1e-7;

    GeoOffsetOptions* options = nullptr;
    if (withOption)
        options = GeoOffsetOptionsSetCorners(GeoOffsetOptionsNew(), 1);
    RegionListPtr best;
    double bestPerimeter = -1;
    for (double t : kRegionRetryTolerances)
    {
        GeoSetTolerance(t);
        RegionListPtr result(GeoRegionOffset(source.get(), d, options, nullptr));
        const int count = result ? GeoListCount(result.get()) : 0;
        double A1 = 0;
        for (GeoListNode* n = count ? result->first : nullptr; n; n = n->next)
            A1 += ClosedLoopsArea(static_cast<GeoRegion*>(n->data)->loops);
        bool plausible;
        // The area must change in the right direction and by less than 1.05 times the estimate.
        // For the square above, d = 1 allows areas between 100 and 145.3, and d = -1 between 61.3
        // and 100, where the exact 64 fits.
        if (d > 0)
            plausible = count > 0 && A0 < A1 && A1 < A0 + 1.05 * dA;
        else if (count == 0)
            plausible = mayVanish;
        else
            plausible = A0 - 1.05 * dA < A1 && A1 < A0;
        if (plausible)
        {
            best = std::move(result);
            break;
        }
        const double p = ClosedLoopsPerimeter(result.get());
        // Without a plausible result the one with the longest closed contours is kept, and >= lets
        // a later tolerance win a tie. So the list returned may still be implausible.
        if (p >= bestPerimeter)
        {
            bestPerimeter = p;
            best = std::move(result);
        }
    }
    GeoOffsetOptionsFree(options);
    return best.release();
}

// Offsets of at least 1e-7 go through the kernel; smaller ones just copy the region or its
// contours. Either way the result is 1 once the arguments are accepted, even if the region
// vanished.
int CCadObject::OffsetRegion(CGVKCurves* out, double d, BOOL asRegions, BOOL withOption)
{
    if (type != CAD_OBJ_REGION || !out || !std::isfinite(d))
        return 0;
    if (std::fabs(d) >= 1e-7)
    {
        RegionListPtr loops(OffsetRegionLoops(d, withOption));
        if (asRegions)
        {
            // out may already hold other entities, so only those added from this index on take
            // this region's layer, colour and hatch.
            const int before = out->GetSize();
            out->InsertKernelRegions(loops.get());
            for (int i = before; i < out->GetSize(); ++i)
                TakeRegionLook(out->GetAt(i), this);
            return 1;
        }
        CGVKCurves regions(out);
        regions.InsertKernelRegions(loops.get());
        for (CCadObject* r : regions)
        {
            if (r->type != CAD_OBJ_REGION)
            {
                out->AddCopy(r, nullptr, kCurrentLayer);
                continue;
            }
            r->SortRegionHoles(TRUE);
            for (int i = 0; i < r->GetRegionHoleCount(); ++i)
                if (CCadObject* h = r->GetRegionHole(i))
                    out->AddCopy(h, nullptr, kCurrentLayer);
            CCadObject* o = out->AddNew();
            o->SetCurve(GeoCurveCopy(r->curve.get()), FALSE, CAD_OBJ_POLYLINE);
        }
        return 1;
    }
    if (asRegions)
    {
        out->AddCopy(this, nullptr, kCurrentLayer);
        return 1;
    }
    if (GeoCurve* outline = GetGeometry(0))
        AddContourCopy(out, this, outline);
    for (int i = 0; i < GetRegionHoleCount(); ++i)
        if (CCadObject* h = GetRegionHole(i); h && h->GetGeometry(0))
            AddContourCopy(out, this, h->GetGeometry(0));
    return 1;
}

int CCadObject::OffsetRegionInto(CGVKCurves* out, double d, BOOL withOption)
{
    return OffsetRegion(out, d, TRUE, withOption);
}

int CCadObject::OffsetRegionExploded(CGVKCurves* out, double d, BOOL withOption)
{
    return OffsetRegion(out, d, FALSE, withOption);
}

// Makes the side independent of how a contour is drawn: a clockwise outline gets -d and a
// counterclockwise one d, with the signs reversed for holes. An outline and a hole drawn in
// opposite directions thus get the same sign. An open polyline is refused.
int CCadObject::OffsetContoursByOrientation(CGVKCurves* out, double d)
{
    GeoCurve* c = GetGeometry(0);
    if (!out || !c || (type == CAD_OBJ_POLYLINE && !IsClosed()))
        return 0;
    int result = OffsetClosedCurve(out, IsClockwise(c) ? -d : d, c);
    for (int i = 0; result == 1 && i < GetRegionHoleCount(); ++i)
    {
        CCadObject* h = GetRegionHole(i);
        GeoCurve* hc = h ? h->GetGeometry(0) : nullptr;
        if (!hc)
            continue;
        result = OffsetClosedCurve(out, IsClockwise(hc) ? d : -d, hc);
    }
    out->KeepClosedPolylines();
    return result;
}
