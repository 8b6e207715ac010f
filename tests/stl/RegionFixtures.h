#pragma once
// Drawing regions for the extrusion and section tests: loops of straight and bulged
// segments, made into a Region entity with its holes.
#include "drawing/CadObject.h"
#include "stl/EdgeMap3D.h"
#include "stl/FacetList3D.h"

#include <vector>

namespace regionfix
{
// A vertex and the bulge of the segment that ends at it.
struct V
{
    double x, y, bulge = 0;
};
using Loop = std::vector<V>; // open: closed back to the first vertex with its bulge

inline void MakeLoop(CCadObject* e, const Loop& loop)
{
    e->BeginPolyline(loop.front().x, loop.front().y);
    for (size_t i = 1; i < loop.size(); ++i)
        e->AppendPointWithBulge(loop[i].x, loop[i].y, loop[i].bulge);
    e->AppendPointWithBulge(loop.front().x, loop.front().y, loop.front().bulge);
}

inline bool MakeRegion(CCadObject* e, const Loop& outline, const std::vector<Loop>& holes = {})
{
    CCadObject contour;
    MakeLoop(&contour, outline);
    if (!e->SetRegionFrom(contour, FALSE, FALSE, FALSE))
        return false;
    for (const Loop& h : holes)
    {
        CCadObject hole;
        MakeLoop(&hole, h);
        if (!e->AddRegionHole(hole, FALSE, FALSE, FALSE))
            return false;
    }
    return true;
}

inline Loop Rect(double x, double y, double w, double h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

inline Loop Backwards(const Loop& l)
{
    // The same segments the other way: each bulge moves to the segment's new end, negated.
    Loop r;
    const size_t n = l.size();
    for (size_t k = 0; k < n; ++k)
    {
        const size_t i = (n - k) % n;
        r.push_back({l[i].x, l[i].y, -l[(i + 1) % n].bulge});
    }
    return r;
}

// A circle of two half-circle arcs: its chords span no area.
inline Loop Circle(double cx, double cy, double r)
{
    return {{cx + r, cy, 1.0}, {cx - r, cy, 1.0}};
}

inline int OpenOrMisorientedEdges(CFacetList3D& list)
{
    CEdgeMap3D map;
    map.Build(list, 0);
    int open = 0, misoriented = 0, overused = 0;
    map.CountDefects(&open, &misoriented, &overused);
    return open + misoriented + overused;
}
} // namespace regionfix
