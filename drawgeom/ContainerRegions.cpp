// Region booleans of containers through the geometry kernel, and the way back from kernel
// regions to Region entities.
#include "drawgeom/RegionLoops.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoRegionBoolean.h"
#include "geokernel/GeoTolerance.h"

#include <memory>

namespace
{
// Lists of regions are released through GeoRegionListFree. A region belongs to its list once
// appended; until then whoever made it must free it.
struct RegionListDeleter
{
    void operator()(GeoList* l) const { GeoRegionListFree(l); }
};
using RegionListPtr = std::unique_ptr<GeoList, RegionListDeleter>;

// The caller owns the loop. An outline should have positive area and a hole negative: a hole of
// area +4 is reversed, while an outline of +4 stays as it is. A loop that does not count as closed
// is returned with its direction unchanged.
GeoLoop* ContourLoop(const GeoCurve* c, bool outer)
{
    if (!c || c->type != GEO_POLYLINE || GeoPolylineGetCount(c) < 2)
        return nullptr;
    GeoLoop* loop = GeoLoopFromPolyline(nullptr, c);
    // By the sign of the area: GeoLoopOrient takes a loop of area up to P for a clockwise
    // one and would turn a small outline or hole inside out.
    if (loop && GeoLoopUpdateClosed(loop))
    {
        const double a = GeoLoopArea(loop);
        // A zero area has no sign to go by, so such a loop is left alone.
        if (a != 0 && (a > 0) != outer)
            GeoLoopReverse(loop);
    }
    return loop;
}

// Null means the list could not be created. A null container gives an empty list, which callers
// treat as no regions and not as an error.
RegionListPtr Collect(const CGVKCurves* c)
{
    RegionListPtr out(GeoListNew());
    if (out && c)
        c->CollectRegionLoops(out.get());
    return out;
}

// Inserts one result list unless its boolean failed.
bool InsertUnlessFailed(CGVKCurves* into, RegionListPtr result, int status)
{
    // The list arrives by value, so it is freed on return whether or not it was inserted.
    if (status != GEO_BOOLEAN_OK)
        return false;
    into->InsertKernelRegions(result.get());
    return true;
}
} // namespace

// Builds a kernel region with the outline as its first loop and the holes after it. The caller
// owns the result and must free it or hand it to a list. Null means that the entity is no Region
// or that its outline gives no loop.
GeoRegion* KernelRegionOf(CCadObject& r)
{
    if (r.type != CAD_OBJ_REGION)
        return nullptr;
    GeoLoop* outer = ContourLoop(r.GetGeometry(0), true);
    if (!outer)
        return nullptr;
    GeoRegion* region = GeoRegionFromLoop(outer);
    if (!region)
    {
        // Without a region nothing has taken over the outline, so it is freed here.
        GeoLoopFree(outer);
        return nullptr;
    }
    outer->region = region;
    for (int i = 0; i < r.GetRegionHoleCount(); ++i)
    {
        CCadObject* h = r.GetRegionHole(i);
        GeoLoop* l = h ? ContourLoop(h->GetGeometry(0), false) : nullptr;
        // A hole without a usable contour is passed over and the region is built from the rest.
        if (!l)
            continue;
        l->region = region;
        if (!GeoListAppend(region->loops, l))
            GeoLoopFree(l);
    }
    return region;
}

void CGVKCurves::CollectRegionLoops(GeoList* out) const
{
    if (!out)
        return;
    GeoToleranceScope scope(1e-7);
    for (CCadObject* o : *this)
    {
        if (o->type != CAD_OBJ_REGION || o->IsErased())
            continue;
        // A region the list did not accept still belongs to this method.
        if (GeoRegion* r = KernelRegionOf(*o); r && !GeoListAppend(out, r))
            GeoRegionFree(r);
    }
}

void CGVKCurves::InsertKernelRegions(const GeoList* regions)
{
    // Points of the loops count as equal only within the region tolerance, so that small
    // holes and narrow parts keep their vertices.
    GeoToleranceScope scope(1e-7, 10.0);
    for (GeoListNode* n = regions ? regions->first : nullptr; n; n = n->next)
    {
        const auto* region = static_cast<const GeoRegion*>(n->data);
        // The loops of one region first become entities in a temporary container, so this
        // container receives nothing until their roles are settled. Piece 0 is used as the outline
        // and the others as its holes.
        CGVKCurves pieces(this);
        for (GeoListNode* l = region->loops ? region->loops->first : nullptr; l; l = l->next)
        {
            CCadObject* e = pieces.AddNew();
            // A loop that cannot be converted takes its blank entity away with it.
            if (!CCadObject::LoopToEntity(static_cast<const GeoLoop*>(l->data), e))
                pieces.RemoveLast();
        }
        if (pieces.GetSize() == 0)
            continue;
        CCadObject* first = pieces.GetAt(0);
        if (first->IsClosed())
        {
            // The Region is tried on a local object, so a failure adds no half-made entity and
            // control falls through to the plain curves below.
            CCadObject made;
            if (made.SetRegionFrom(*first, FALSE, FALSE, FALSE))
            {
                CCadObject* r = AddNew();
                // Copy is bracketed by saving and restoring the id, so the entity keeps the one
                // AddNew gave it.
                const int id = r->id;
                r->Copy(made);
                r->id = id;
                for (int i = 1; i < pieces.GetSize(); ++i)
                {
                    CCadObject* p = pieces.GetAt(i);
                    // An open piece cannot bound a hole, so it is kept as a curve of its own.
                    if (p->IsClosed())
                        r->AddRegionHole(*p, FALSE, FALSE, FALSE);
                    else
                        AddCopy(p, nullptr, kCurrentLayer);
                }
                r->NormalizeRegionOrientation();
                continue;
            }
        }
        // No Region could be made from the first piece, so all the pieces are added as ordinary
        // entities and the geometry is not lost.
        CCadObject* e = AddNew();
        const int id = e->id;
        e->Copy(*first);
        e->id = id;
        for (int i = 1; i < pieces.GetSize(); ++i)
            AddCopy(pieces.GetAt(i), nullptr, kCurrentLayer);
    }
}

// Takes all of b away from each region of a and adds the results to this container. One failure
// does not stop the rest: if the second of three regions fails, the results of the first and third
// stay and the return is FALSE.
BOOL CGVKCurves::SubtractRegions(CGVKCurves* a, CGVKCurves* b)
{
    RegionListPtr as = Collect(a), bs = Collect(b);
    if (!as || !bs)
        return FALSE;
    BOOL ok = TRUE;
    for (GeoListNode* n = as->first; n; n = n->next)
    {
        int32_t status = GEO_BOOLEAN_OK;
        RegionListPtr result(GeoRegionSubtract(static_cast<GeoRegion*>(n->data), bs.get(), nullptr, &status));
        if (!InsertUnlessFailed(this, std::move(result), status))
            ok = FALSE;
    }
    return ok;
}

// Each region of a meets b on its own, so results from overlapping regions of a are added
// separately and not merged.
BOOL CGVKCurves::IntersectRegions(CGVKCurves* a, CGVKCurves* b)
{
    RegionListPtr as = Collect(a), bs = Collect(b);
    if (!as || !bs)
        return FALSE;
    BOOL ok = TRUE;
    for (GeoListNode* n = as->first; n; n = n->next)
    {
        int32_t status = GEO_BOOLEAN_OK;
        RegionListPtr result(
            GeoRegionIntersect(static_cast<GeoRegion*>(n->data), bs.get(), nullptr, &status));
        if (!InsertUnlessFailed(this, std::move(result), status))
            ok = FALSE;
    }
    return ok;
}

// Unlike the other two, this is a single boolean over the whole list, so it either adds its full
// result or nothing.
BOOL CGVKCurves::UniteRegions(CGVKCurves* a)
{
    RegionListPtr as = Collect(a);
    if (!as)
        return FALSE;
    // No regions means nothing to unite, which counts as success and never reaches the kernel.
    if (GeoListCount(as.get()) == 0)
        return TRUE;
    int32_t status = GEO_BOOLEAN_OK;
    RegionListPtr result(GeoRegionsUnion(as.get(), nullptr, &status));
    return InsertUnlessFailed(this, std::move(result), status) ? TRUE : FALSE;
}

BOOL CGVKCurves::SubtractRegionsFromEntity(CCadObject* a, CGVKCurves* b)
{
    // The entity alone, as a container of one.
    CGVKCurves one(this);
    // The entity is copied, so the caller's object is not touched. With a null a the container
    // stays empty and there is nothing to subtract from.
    if (a)
        one.AddCopy(a, nullptr, kKeepLayer);
    return SubtractRegions(&one, b);
}

BOOL CGVKCurves::IntersectWithEntity(CGVKCurves* a, CCadObject* b)
{
    // Here the single entity is the second operand, and each region of a is intersected with it in
    // turn.
    CGVKCurves one(this);
    if (b)
        one.AddCopy(b, nullptr, kKeepLayer);
    return IntersectRegions(a, &one);
}
