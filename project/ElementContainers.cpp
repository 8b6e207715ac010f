// The entities an element generated, found and removed by its owner tag, and part outlines
// with holes cut out of them: the kernel and GEOS, one as the fallback of the other.
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <cstdlib>

namespace
{
constexpr int kOwnerTag = 4;

bool TagMatches(const CCadObject* o, int tag)
{
    return o->links[kOwnerTag] == tag || o->links[kOwnerTag] == -tag;
}

// The closed contours of an entity as a Region into c; nothing for open outlines.
void AddAsRegion(CGVKCurves* c, const CCadObject* e)
{
    if (!e || e->IsErased())
        return;
    if (e->type == CAD_OBJ_REGION)
    {
        c->AddCopy(e, nullptr, kCurrentLayer);
        return;
    }
    CCadObject* probe = const_cast<CCadObject*>(e);
    if (probe->type == CAD_OBJ_EMPTY || probe->type == CAD_OBJ_POINT || !probe->IsClosed())
        return;
    CCadObject region;
    if (region.SetRegionFrom(*e, FALSE, FALSE, FALSE))
        c->AddCopy(&region, nullptr, kCurrentLayer);
}

void AddAllAsRegions(CGVKCurves* c, const CGVKCurves* from)
{
    if (from)
        for (CCadObject* e : *from)
            AddAsRegion(c, e);
}

// Every entity of c minus each cutter in turn. An empty or failed difference stops the run
// with the entities as cut so far, and counts as a failure.
BOOL SubtractEachCutter(CGVKCurves* c, const CGVKCurves& cutters)
{
    for (CCadObject* cutter : cutters)
    {
        const int n = c->GetSize();
        for (int j = 0; j < n; ++j)
            if (!c->AddGeosDifference(c->GetAt(j), cutter))
            {
                while (c->GetSize() > n)
                    c->RemoveLast();
                return FALSE;
            }
        for (int j = 0; j < n; ++j)
            c->RemoveAt(0);
    }
    return TRUE;
}

// The GEOS run on a temporary container; its entities appended to into.
BOOL GeosDifference(CGVKCurves* into, const CGVKCurves& parts, const CGVKCurves& cutters)
{
    CGVKCurves work;
    for (CCadObject* p : parts)
        work.AddCopy(p, nullptr, kCurrentLayer);
    const BOOL ok = SubtractEachCutter(&work, cutters);
    for (CCadObject* p : work)
        into->AddCopy(p, nullptr, kCurrentLayer);
    return ok;
}
} // namespace

void CGVKCurves::RemoveByOwnerTag(int tag)
{
    for (int i = 0; i < GetSize();)
    {
        if (TagMatches(GetAt(i), tag))
            RemoveAt(i);
        else
            ++i;
    }
    RecalcExtents(FALSE);
}

CCadObject* CGVKCurves::FindByOwnerTag(int tag) const
{
    for (CCadObject* o : *this)
        if (TagMatches(o, tag))
            return o;
    return nullptr;
}

BOOL CGVKCurves::AddDifference(const CCadObject* a, const CGVKCurves* b)
{
    CGVKCurves parts(this), cutters(this);
    AddAsRegion(&parts, a);
    AddAllAsRegions(&cutters, b);
    const int n = GetSize();
    const BOOL kernel = SubtractRegions(&parts, &cutters);
    if (GetSize() != n)
        return kernel;
    return GeosDifference(this, parts, cutters);
}

BOOL CGVKCurves::AddSetDifference(const CGVKCurves* a, const CGVKCurves* b)
{
    CGVKCurves parts(this), cutters(this);
    AddAllAsRegions(&parts, a);
    AddAllAsRegions(&cutters, b);
    const int n = GetSize();
    const BOOL kernel = SubtractRegions(&parts, &cutters);
    if (GetSize() != n)
        return kernel;
    return GeosDifference(this, parts, cutters);
}

BOOL CGVKCurves::AddDifferenceGeosFirst(const CCadObject* a, const CGVKCurves* b)
{
    CGVKCurves parts(this), cutters(this);
    AddAsRegion(&parts, a);
    AddAllAsRegions(&cutters, b);
    const int n = GetSize();
    const BOOL geos = GeosDifference(this, parts, cutters);
    if (GetSize() != n)
        return geos;
    return SubtractRegions(&parts, &cutters);
}
