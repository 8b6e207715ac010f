/*
 * Scans the anchors for the nearest bridge first and applies the distance limit only to that one,
 * then changes its selection if asked.
 */
#include "toolpaths/BridgeSearch.h"

#include "toolpaths/BridgeArray.h"

#include <cmath>

int PickNearestBridge(CBridgeArray& bridges, double x, double y, double maxDistance, BOOL select,
                      BOOL shiftHeld)
{
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < bridges.GetSize(); ++i)
    {
        const CBridge* b = bridges.GetAt(i);
        const double d = std::hypot(b->Anchor.x - x, b->Anchor.y - y);
        // Strictly less, so the lowest index wins among equal distances.
        if (best < 0 || d < bestDistance)
        {
            best = i;
            bestDistance = d;
        }
    }
    // With a limit of 2, a nearest distance of 2 is accepted and 2.1 gives -1.
    if (best < 0 || (maxDistance > 0 && maxDistance < bestDistance))
        return -1;
    if (select)
    {
        CBridge* b = bridges.GetAt(best);
        b->Selected = shiftHeld ? static_cast<BYTE>(!b->Selected) : BYTE(1);
    }
    return best;
}
