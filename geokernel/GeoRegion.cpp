/*
 * Makes, copies, counts and frees regions, each a record over a list of loops whose first entry is
 * the outer loop. A region owns its list and loops, and each loop points back to it. The makers
 * set that back pointer last, once every allocation has succeeded, so a failed call leaves the
 * caller's loops unchanged and still the caller's to free.
 */
#include "geokernel/GeoRegion.h"

#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoMemory.h"

GeoRegion* GeoRegionNew(GeoList* loops)
{
    auto* r = static_cast<GeoRegion*>(GeoAlloc(sizeof(GeoRegion)));
    if (!r)
        return nullptr;
    *r = GeoRegion{loops, nullptr, 0};
    if (loops)
        for (GeoListNode* n = loops->first; n; n = n->next)
            static_cast<GeoLoop*>(n->data)->region = r;
    return r;
}

GeoRegion* GeoRegionFromLoop(GeoLoop* loop)
{
    if (!loop)
        return nullptr;
    // GeoListNew, GeoListAppend and GeoRegionNew in one: the three records taken at once
    auto* list = static_cast<GeoList*>(GeoAlloc(sizeof(GeoList)));
    auto* node = static_cast<GeoListNode*>(GeoAlloc(sizeof(GeoListNode)));
    auto* r = static_cast<GeoRegion*>(GeoAlloc(sizeof(GeoRegion)));
    if (!list || !node || !r)
    {
        GeoFree(list);
        GeoFree(node);
        GeoFree(r);
        return nullptr;
    }
    *node = GeoListNode{nullptr, nullptr, loop};
    *list = GeoList{node, node, 1};
    *r = GeoRegion{list, nullptr, 0};
    loop->region = r;
    return r;
}

static void freeLoop(void* d)
{
    GeoLoopFree(static_cast<GeoLoop*>(d));
}

GeoRegion* GeoRegionCopy(const GeoRegion* region)
{
    if (!region)
        return nullptr;
    // A region without a loop list gets a copy with an empty list, not a null one.
    GeoList* loops = GeoListNew();
    if (!loops)
        return nullptr;
    if (region->loops)
    {
        for (GeoListNode* n = region->loops->first; n; n = n->next)
        {
            GeoLoop* c = GeoLoopCopy(static_cast<GeoLoop*>(n->data), nullptr, nullptr);
            if (!c || !GeoListAppend(loops, c))
            {
                // The loop that failed to append is not in the list, so freeing the list would
                // miss it.
                GeoLoopFree(c);
                GeoListFree(loops, freeLoop);
                return nullptr;
            }
        }
    }
    GeoRegion* r = GeoRegionNew(loops);
    if (!r)
    {
        GeoListFree(loops, freeLoop);
        return nullptr;
    }
    r->user = region->user;
    // Copies of copies keep the first source: if B is copied from A and C from B, C's origin is A.
    r->origin = region->origin ? region->origin : const_cast<GeoRegion*>(region);
    return r;
}

void GeoRegionFree(GeoRegion* region)
{
    if (!region)
        return;
    // a loop's free does not look at the list
    GeoListFreeEach<GeoLoop, GeoLoopFree>(region->loops);
    GeoFree(region);
}

GeoLoop* GeoRegionOuterLoop(const GeoRegion* region)
{
    return region && region->loops ? static_cast<GeoLoop*>(GeoListFirstData(region->loops)) : nullptr;
}

// Holes count too: an outer loop of 4 edges with a hole of 3 gives 7. A null region gives 0.
int GeoRegionEdgeCount(const GeoRegion* region)
{
    int n = 0;
    if (region && region->loops)
        for (GeoListNode* node = region->loops->first; node; node = node->next)
            n += GeoLoopEdgeCount(static_cast<GeoLoop*>(node->data));
    return n;
}

void GeoRegionListFree(GeoList* regions)
{
    GeoListFreeEach<GeoRegion, GeoRegionFree>(regions);
}
