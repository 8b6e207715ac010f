// The three orders of the objects a toolpath machines.
#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoTypes.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/Toolpath.h"

#include <cmath>
#include <functional>

namespace
{
// Rebuilds the list by picking, each time, the index of the remaining id that pick()
// chooses (or -1 to stop); pick may drop ids from the remaining list.
int Reorder(CToolpath& tp, const std::function<int(std::vector<std::int32_t>&)>& pick)
{
    // Fewer than two ids leave nothing to order: the list stays as it is and pick is not called.
    // The 1 tells this case apart from 0 (the order changed) and 2 (the order was already right).
    if (tp.ObjectIds.size() < 2)
        return 1;
    const std::vector<std::int32_t> old = tp.ObjectIds;
    std::vector<std::int32_t> remaining = old;
    tp.ObjectIds.clear();
    // Each round moves one id out of remaining, so the loop must end. An index outside remaining,
    // such as -1, stops it early, and the ids not yet picked are then left off the toolpath.
    while (!remaining.empty())
    {
        const int k = pick(remaining);
        if (k < 0 || k >= static_cast<int>(remaining.size()))
            break;
        tp.ObjectIds.push_back(remaining[static_cast<size_t>(k)]);
        remaining.erase(remaining.begin() + k);
    }
    return tp.IsObjectListDifferent(old) ? 0 : 2;
}
} // namespace

// Sorts by the area of the bounding box, smallest first, since a contour inside another has the
// smaller box. Areas 100, 4 and 25 come out as 4, 25, 100; equal areas keep their list order
// because the test is a strict less-than.
int CToolpath::SortInnerFirst(CGVKCurves* container)
{
    return Reorder(*this,
                   [container](std::vector<std::int32_t>& remaining)
                   {
                       int best = -1;
                       double bestArea = 0;
                       for (size_t k = 0; k < remaining.size();)
                       {
                           CCadObject* o = container ? container->FindById(remaining[k]) : nullptr;
                           if (!o)
                           {
                               // The erase brings the next id into slot k, so k must not advance
                               // here. best stays valid because it lies below k.
                               remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
                               continue;
                           }
                           CRectD e;
                           o->GetExtents(&e);
                           const double area = e.Width() * e.Height();
                           if (best < 0 || area < bestArea)
                           {
                               best = static_cast<int>(k);
                               bestArea = area;
                           }
                           ++k;
                       }
                       return best;
                   });
}

// Repeatedly takes the smallest id left, so 7, 3, 5 becomes 3, 5, 7. No object is looked up, which
// is why the container is unused and ids without an object stay.
int CToolpath::SortById(CGVKCurves*)
{
    return Reorder(*this,
                   [](std::vector<std::int32_t>& remaining)
                   {
                       int best = 0;
                       for (size_t k = 1; k < remaining.size(); ++k)
                           if (remaining[k] < remaining[static_cast<size_t>(best)])
                               best = static_cast<int>(k);
                       return best;
                   });
}

// Greedy nearest-neighbour order: from the home position it takes the object whose path starts
// closest, then measures again from that path's end. Each move is the shortest at its step; the
// total need not be the shortest possible.
int CToolpath::SortForRapidMoves(CGVKCurves* container)
{
    const BOOL inches = container && container->IsInches();
    GeoPoint at{ToDrawingUnits(HomeX, inches), ToDrawingUnits(HomeY, inches)};
    const int id = Id;
    if (ObjectIds.size() < 2)
        return 1;
    // An object whose passes are not generated yet has no start to weigh: it keeps its
    // place in the list and the others are ordered around it. Lost ids are dropped.
    const std::vector<std::int32_t> old = ObjectIds;
    enum Slot
    {
        Lost,
        Fixed,
        Moved
    };
    std::vector<Slot> places(old.size(), Lost);
    std::vector<std::int32_t> movable;
    for (size_t k = 0; k < old.size(); ++k)
    {
        CCadObject* o = container ? container->FindById(old[k]) : nullptr;
        GeoPoint p;
        if (!o)
            continue;
        // Both ends are required: the start is weighed against the current position, and the end
        // becomes the next position.
        const bool generated = o->GetPathEndPoint(FALSE, id, &p) && o->GetPathEndPoint(TRUE, id, &p);
        places[k] = generated ? Moved : Fixed;
        if (generated)
            movable.push_back(old[k]);
    }
    // Reorder works on ObjectIds, so the list holds just the movable ids for now. Its return value
    // is ignored because it compares with this shortened list, not with old.
    ObjectIds = movable;
    Reorder(*this,
            [container, &at, id](std::vector<std::int32_t>& remaining)
            {
                int best = -1;
                double bestD = 0;
                GeoPoint bestEnd{0, 0};
                for (size_t k = 0; k < remaining.size(); ++k)
                {
                    // The pointers need no test: movable holds only ids the container has already
                    // found, so a null container leaves nothing to pick.
                    CCadObject* o = container->FindById(remaining[k]);
                    GeoPoint start, end;
                    o->GetPathEndPoint(FALSE, id, &start);
                    o->GetPathEndPoint(TRUE, id, &end);
                    const double d = std::hypot(start.x - at.x, start.y - at.y);
                    if (best < 0 || d < bestD)
                    {
                        best = static_cast<int>(k);
                        bestD = d;
                        bestEnd = end;
                    }
                }
                if (best >= 0)
                    at = bestEnd;
                return best;
            });
    std::vector<std::int32_t> result;
    size_t next = 0;
    // Refills the places of old: with ids 5, 8, 3, where 8 is Fixed and 3 starts nearest to home,
    // ObjectIds is 3, 5 and the result 3, 8, 5.
    for (size_t k = 0; k < old.size(); ++k)
    {
        if (places[k] == Fixed)
            result.push_back(old[k]);
        else if (places[k] == Moved && next < ObjectIds.size())
            result.push_back(ObjectIds[next++]);
    }
    ObjectIds = result;
    return IsObjectListDifferent(old) ? 0 : 2;
}
