// Classification of the corner between one edge and the next as convex (the path turns
// left), tangent or concave.
#pragma once

#include "geokernel/GeoTopologyTypes.h"

#include <cstdio>

// sin(0.01 degree): turns below it count as tangent.
constexpr double GEO_CONVEXITY_THRESHOLD = 0.000174532925199433;

// Classifies the corner from a's end to b's start, stores it in a->convexity and returns
// it; the unit tangents are written unless a corner curve decided.
int GeoEdgeConvexity(GeoEdge* a, const GeoEdge* b, GeoPoint* tangentA, GeoPoint* tangentB);
// GeoEdgeConvexity (without the unit tangents) from a's end tangent and b's start tangent
// as GeoEdgeEndTangent and GeoEdgeStartTangent give them, {0, 0} where they fail.
int GeoEdgeConvexityGiven(GeoEdge* a, const GeoEdge* b, GeoPoint endTangentA, GeoPoint startTangentB);
// Curvature at a parameter and its sign (+1 above P, -1 below -P, else 0), both negated
// for a reversed edge.
void GeoEdgeCurvatureSign(const GeoEdge* edge, const GeoParam* param, double* curvature, int* sign);
const char* GeoConvexityName(int value);
const char* GeoConvexityReasonName(int code);
// Diagnostic of one classification, written to the trace stream when one is set.
void GeoConvexityTrace(const GeoEdge* a, const GeoEdge* b);
void GeoConvexitySetTraceStream(std::FILE* stream);
