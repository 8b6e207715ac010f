/*
 * Decides whether the path from one edge to the next turns left, turns right or runs on smoothly,
 * using the sine and cosine between the unit tangents at the joint, with signed curvatures as the
 * fallback when the path doubles back. Both classifying entry points settle corner curves first
 * and store their result in the first edge; one looks the tangents up, the other is handed them.
 * While a trace stream is set, each of them first writes a diagnostic that works the decision out
 * separately and stores nothing.
 */
#include "geokernel/GeoConvexity.h"
#include "geokernel/GeoConvexityInline.h"

#include "geokernel/GeoEdge.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"
#include "geokernel/GeoVectorInline.h"

#include <cmath>
#include <cstdint>

namespace geo_detail
{
std::FILE* g_convexityTrace = nullptr;
}

namespace
{

// A reference, not a copy: the stream set through it is the one the inline shortcut tests before
// it bypasses the traced function.
std::FILE*& g_trace = geo_detail::g_convexityTrace;

// Keeps the intermediate values beside the verdict so that the trace can print what led to it.
struct Decision
{
    int convexity;
    int reason;
    GeoPoint t1, t2;
    double s, c;
    double k1, k2;
    int c1, c2;
};

// Steps after the corner-curve rule from a's end tangent and b's start tangent, shared by
// the classification and its trace.
Decision decideFrom(const GeoEdge* a, const GeoEdge* b, GeoPoint t1, GeoPoint t2)
{
    // The -99 values survive unless the turn-back branch runs, so in a trace they mean the
    // curvatures were not consulted; a computed sign is -1, 0 or 1.
    Decision d{GEO_CONVEXITY_NONE, 0, t1, t2, 0, 0, -99, -99, -99, -99};
    GeoVectorNormalize(d.t1, &d.t1);
    GeoVectorNormalize(d.t2, &d.t2);
    d.s = d.t1.x * d.t2.y - d.t1.y * d.t2.x;
    d.c = GeoVectorDot(d.t1, d.t2);
    const double z = GEO_CONVEXITY_THRESHOLD;
    // With unit tangents s is the sine of the turn: (1, 0) followed by (0, 1) gives s = 1, convex.
    // A sine exactly at the threshold counts as tangent whatever the cosine.
    if (d.s == z || d.s == -z)
    {
        d.convexity = GEO_CONVEXITY_TANGENT;
        d.reason = 11;
    }
    else if (d.s > z)
    {
        d.convexity = GEO_CONVEXITY_CONVEX;
        d.reason = 2;
    }
    else if (d.s < -z)
    {
        d.convexity = GEO_CONVEXITY_CONCAVE;
        d.reason = 10;
    }
    else if (d.c >= 0)
    {
        d.convexity = GEO_CONVEXITY_TANGENT;
        d.reason = 11;
    }
    else
    {
        // the path turns back on itself: the curvatures decide
        GeoEdgeCurvatureSign(a, GeoEdgeEndParam(a), &d.k1, &d.c1);
        GeoEdgeCurvatureSign(b, GeoEdgeStartParam(b), &d.k2, &d.c2);
        if (d.c1 == -1)
        {
            // Only opposite bends need their sizes compared: k1 = -0.5 with k2 = 0.2 is convex,
            // and a tie is convex too.
            if (d.c2 != 1)
            {
                d.convexity = GEO_CONVEXITY_CONVEX;
                d.reason = 7;
            }
            else if (std::fabs(d.k1) >= std::fabs(d.k2))
            {
                d.convexity = GEO_CONVEXITY_CONVEX;
                d.reason = 9;
            }
            else
            {
                d.convexity = GEO_CONVEXITY_CONCAVE;
                d.reason = 8;
            }
        }
        else if (d.c2 != -1)
        {
            // Also the result for two straight edges doubling back, where both signs are 0.
            d.convexity = GEO_CONVEXITY_CONCAVE;
            d.reason = 4;
        }
        else if (std::fabs(d.k1) > std::fabs(d.k2))
        {
            // A first edge of sign 0 never passes this test, since its curvature is within P while
            // the second's exceeds it.
            d.convexity = GEO_CONVEXITY_CONCAVE;
            d.reason = 5;
        }
        else
        {
            d.convexity = GEO_CONVEXITY_CONVEX;
            d.reason = 6;
        }
    }
    return d;
}

Decision decide(const GeoEdge* a, const GeoEdge* b)
{
    GeoPoint t1{0, 0}, t2{0, 0};
    GeoEdgeEndTangent(a, &t1);
    GeoEdgeStartTangent(b, &t2);
    return decideFrom(a, b, t1, t2);
}

bool isCornerCurve(const GeoEdge* e)
{
    return e && e->curve && e->curve->type == GEO_CORNER;
}

} // namespace

void GeoConvexitySetTraceStream(std::FILE* stream)
{
    // Null switches tracing off. The stream is only stored, so closing it stays with the caller.
    g_trace = stream;
}

void GeoEdgeCurvatureSign(const GeoEdge* e, const GeoParam* p, double* curvature, int* sign)
{
    double k = 0;
    if (!GeoEdgeCurvature(e, p, &k))
        k = 0;
    int s = k > GeoTolP() ? 1 : (k < -GeoTolP() ? -1 : 0);
    // Running the curve backwards swaps left and right bends: 0.5 with sign 1 becomes -0.5 with
    // sign -1.
    if (e && e->direction == -1)
    {
        k = -k;
        s = -s;
    }
    *curvature = k;
    *sign = s;
}

int GeoEdgeConvexity(GeoEdge* a, const GeoEdge* b, GeoPoint* tangentA, GeoPoint* tangentB)
{
    if (g_trace)
        GeoConvexityTrace(a, b);
    if (isCornerCurve(a) || isCornerCurve(b))
    {
        a->convexity = GEO_CONVEXITY_TANGENT;
        return a->convexity;
    }
    const Decision d = decide(a, b);
    if (tangentA)
        *tangentA = d.t1;
    if (tangentB)
        *tangentB = d.t2;
    a->convexity = d.convexity;
    return d.convexity;
}

int GeoEdgeConvexityGiven(GeoEdge* a, const GeoEdge* b, GeoPoint endTangentA, GeoPoint startTangentB)
{
    if (g_trace)
        GeoConvexityTrace(a, b);
    if (isCornerCurve(a) || isCornerCurve(b))
    {
        a->convexity = GEO_CONVEXITY_TANGENT;
        return a->convexity;
    }
    // decideFrom's steps before the curvatures, without its record
    const int plain = GeoConvexityOfPlainTurn(endTangentA, startTangentB);
    // -1 means the path turns back. decideFrom then repeats the plain steps, so both must keep the
    // same threshold and order of tests to agree.
    a->convexity = plain != -1 ? plain : decideFrom(a, b, endTangentA, startTangentB).convexity;
    return a->convexity;
}

const char* GeoConvexityName(int value)
{
    switch (value)
    {
    case GEO_CONVEXITY_CONVEX:
        return "Convex";
    case GEO_CONVEXITY_TANGENT:
        return "Tangent";
    case GEO_CONVEXITY_CONCAVE:
        return "Concave";
    default:
        return "Unknown convexity";
    }
}

const char* GeoConvexityReasonName(int code)
{
    // Indexed by code - 1; the numbers within the texts are not the codes. Code 7 reads "Edges are
    // convex for reason 3".
    static const char* const names[] = {
        "Tangent because edges are zero arcs", "Edges are clearly convex",
        "Edges are convex for reason 0",       "Edges are concave for reason 1",
        "Edges are concave for reason 2",      "Edges are convex for reason 2",
        "Edges are convex for reason 3",       "Edges are concave for reason 4",
        "Edges are convex for reason 4",       "Edges are clearly concave",
        "Edges are clearly tangent",
    };
    if (code < 1 || code > 11)
        return "Unknown reason";
    return names[code - 1];
}

void GeoConvexityTrace(const GeoEdge* a, const GeoEdge* b)
{
    if (!g_trace)
        return;
    // Calls decide because GeoEdgeConvexity would call back into this trace and write to the edge.
    const Decision d = decide(a, b);
    GeoPoint p0{0, 0}, p1{0, 0};
    GeoEdgeStartPoint(a, &p0);
    GeoEdgeEndPoint(a, &p1);
    std::fprintf(g_trace, "\n\n");
    std::fprintf(g_trace, "edge1: %8lx edge2: %8lx\n", (unsigned long)(uintptr_t)a,
                 (unsigned long)(uintptr_t)b);
    std::fprintf(g_trace, "p0: %.15lf %.15lf p1: %.15lf %.15lf\n", p0.x, p0.y, p1.x, p1.y);
    std::fprintf(g_trace, "ttan1: %.15lf %.15lf\n", d.t1.x, d.t1.y);
    std::fprintf(g_trace, "ttan2: %.15lf %.15lf\n", d.t2.x, d.t2.y);
    std::fprintf(g_trace, "s: %.15lf c: %.15lf zero: %lf\n", d.s, d.c, GEO_CONVEXITY_THRESHOLD);
    std::fprintf(g_trace, "k1: %.15lf k2: %.15lf\n", d.k1, d.k2);
    std::fprintf(g_trace, "c1: %d c2: %d\n", d.c1, d.c2);
    std::fprintf(g_trace, "convexity: %s\n", GeoConvexityName(d.convexity));
    std::fprintf(g_trace, "reason: %s\n", GeoConvexityReasonName(d.reason));
}
