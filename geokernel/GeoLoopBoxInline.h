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

// Whether a product of coordinates tells that none is a zero (of either sign) or NaN; one
// that underflows to zero only sends the caller the long way.
inline bool GeoPlainProduct(double p)
{
    return (p != 0) & (p == p);
}

// GeoBoxGrowBoxInline with selects in place of its branches, to the bit while no coordinate
// of either box is a zero or NaN (GeoPlainProduct): then it takes the smaller or larger
// value, either one when they are equal.
inline void GeoBoxGrowBoxPlain(GeoBox* box, const GeoBox& other)
{
    *box = GeoBox{
        other.xmin < box->xmin ? other.xmin : box->xmin, other.ymin < box->ymin ? other.ymin : box->ymin,
        other.xmax > box->xmax ? other.xmax : box->xmax, other.ymax > box->ymax ? other.ymax : box->ymax};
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
