// The box of a loop grown edge by edge as GeoLoopUpdateBox grows it, without a call per
// edge and per coordinate.
#pragma once

#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoNumeric.h"

#include <cmath>

// GeoBoxGrowBox
inline void GeoBoxGrowBoxInline(GeoBox* box, const GeoBox& other)
{
    *box = GeoBox{GeoMinOf(box->xmin, other.xmin), GeoMinOf(box->ymin, other.ymin),
                  GeoMaxOf(box->xmax, other.xmax), GeoMaxOf(box->ymax, other.ymax)};
}

// GeoLoopUpdateBox: from the first edge's start point (its curve's box when that has none),
// grown by every curve's box; edges without a curve add nothing. With adopt, every edge is
// also made the loop's.
inline bool GeoLoopUpdateBoxInline(GeoLoop* loop, bool adopt = false)
{
    if (!loop || !loop->edges || loop->edges->count == 0)
        return false;
    GeoListNode* n = loop->edges->first;
    if (const auto* e = static_cast<const GeoEdge*>(n->data); e->curve)
    {
        GeoPoint s;
        if (GeoEdgeStartPoint(e, &s))
            loop->box = GeoBox{s.x, s.y, s.x, s.y};
        else
            loop->box = e->curve->box;
    }
    for (; n; n = n->next)
    {
        auto* e = static_cast<GeoEdge*>(n->data);
        if (adopt)
            e->loop = loop;
        if (e->curve)
            GeoBoxGrowBoxInline(&loop->box, e->curve->box);
    }
    return true;
}
