// GeoEdgeConvexityGiven with its common steps inline: plain turns between curves that are
// not corner curves, while no trace is written; every other case goes to the function.
#pragma once

#include "geokernel/GeoConvexity.h"
#include "geokernel/GeoTypes.h"
#include "geokernel/GeoVector.h"

#include <cstdio>

namespace geo_detail
{
extern std::FILE* g_convexityTrace; // the stream GeoConvexitySetTraceStream set
}

// The turn from an end tangent to a start tangent when their directions alone decide it,
// else -1 (the curvatures must).
inline int GeoConvexityOfPlainTurn(GeoPoint endTangentA, GeoPoint startTangentB)
{
    GeoPoint t1 = endTangentA, t2 = startTangentB;
    GeoVectorNormalize(t1, &t1);
    GeoVectorNormalize(t2, &t2);
    const double sn = t1.x * t2.y - t1.y * t2.x, z = GEO_CONVEXITY_THRESHOLD;
    if (sn == z || sn == -z)
        return GEO_CONVEXITY_TANGENT;
    if (sn > z)
        return GEO_CONVEXITY_CONVEX;
    if (sn < -z)
        return GEO_CONVEXITY_CONCAVE;
    if (GeoVectorDot(t1, t2) >= 0)
        return GEO_CONVEXITY_TANGENT;
    return -1;
}

inline int GeoEdgeConvexityGivenInline(GeoEdge* a, const GeoEdge* b, GeoPoint endTangentA,
                                       GeoPoint startTangentB)
{
    const bool corner =
        (a->curve && a->curve->type == GEO_CORNER) || (b->curve && b->curve->type == GEO_CORNER);
    if (!corner && !geo_detail::g_convexityTrace)
        if (const int cv = GeoConvexityOfPlainTurn(endTangentA, startTangentB); cv != -1)
        {
            a->convexity = cv;
            return cv;
        }
    return GeoEdgeConvexityGiven(a, b, endTangentA, startTangentB);
}
