#include "geokernel/GeoCurvatureExtremes.h"

#include "geokernel/GeoBezier.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoSpline.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <cstring>

namespace
{

// Relative size under which the curvature slope is taken as zero.
constexpr double kSlopeNoise = 1e-7;

// Numerator of the derivative of the curvature (x'y'' - y'x'') / |C'|^3 at u of a piece.
bool curvatureSlope(const double* piece, int n, double u, double* out)
{
    GeoPoint d[4];
    if (!GeoBezierEvaluate(piece, n, 0, u, 3, d))
        return false;
    const double cross = d[1].x * d[2].y - d[1].y * d[2].x;
    const double cross3 = d[1].x * d[3].y - d[1].y * d[3].x;
    const double sq = d[1].x * d[1].x + d[1].y * d[1].y;
    const double dot = d[1].x * d[2].x + d[1].y * d[2].y;
    const double a = cross3 * sq, b = 3 * cross * dot;
    *out = a - b;
    if (!std::isfinite(*out))
        return false;
    // The two terms cancel where the curvature is constant (a circle); what is left of
    // them there is round-off, and its sign means nothing.
    const double l1 = std::sqrt(sq), l2 = std::hypot(d[2].x, d[2].y), l3 = std::hypot(d[3].x, d[3].y);
    if (std::fabs(*out) <= kSlopeNoise * sq * l1 * (l3 + 3 * l2 * l2 / std::fmax(l1, 1e-300)))
        *out = 0;
    return true;
}

bool recordAdd(const GeoSplineData* s, double t, int span, GeoList* list)
{
    if (GeoListCount(list) > 0)
    {
        const auto* last = static_cast<const GeoSplineBreak*>(GeoNodeData(GeoNodeNext(list)));
        if (std::fabs(last->t - t) <= GeoTolT())
            return true;
    }
    GeoParam p{t, span, 0};
    double k;
    if (!GeoSplineCurvature(s, &p, &k))
        return true; // no curvature there: the parameter is dropped
    return GeoListAppendCopy(list, GeoSplineBreak{k, t, span});
}

} // namespace

int GeoSplineCurvatureExtremes(const GeoSplineData* s, const GeoParam* start, const GeoParam* end,
                               GeoList* list)
{
    if (!s || !list || s->k < 3 || s->k > GEO_MAX_ORDER)
        return 0;
    const double T = GeoTolT();
    const double t0 = start ? start->t : s->knots[s->k - 1], t1 = end ? end->t : s->knots[s->n];
    const int before = GeoListCount(list);
    bool haveCarry = false;
    double carry = 0;
    for (int i = s->k - 1; i <= s->n - 1; ++i)
    {
        const double a = std::fmax(s->knots[i], t0), b = std::fmin(s->knots[i + 1], t1);
        if (s->knots[i + 1] - s->knots[i] <= T || b - a <= T)
            continue;
        double piece[GEO_MAX_ORDER * 3];
        if (!GeoSplineSpanPiece(s->points, s->k, s->knots, 3, i, a, b, piece))
            continue;
        // moved to its first point: far from the origin the derivatives lose their digits
        if (piece[2] != 0)
        {
            const double cx = piece[0] / piece[2], cy = piece[1] / piece[2];
            for (int j = 0; j < s->k; ++j)
            {
                piece[3 * j] -= cx * piece[3 * j + 2];
                piece[3 * j + 1] -= cy * piece[3 * j + 2];
            }
        }
        // Sign changes of the slope on a fine grid, then bisection; a change across the
        // span start (a kink of the curvature) makes the start an extreme too.
        const int steps = 8 * s->k;
        // the slope's sign carried over is compared with the first one of this span that
        // is not zero (the slope is zero at an extreme that lies on the span start)
        bool startPending = haveCarry && carry != 0;
        double prevU = 0, prevV;
        bool havePrev = curvatureSlope(piece, s->k, 0, &prevV);
        if (havePrev && startPending && prevV != 0)
        {
            startPending = false;
            if ((prevV > 0) != (carry > 0) && !recordAdd(s, a, i, list))
                return -1;
        }
        for (int j = 1; j <= steps; ++j)
        {
            const double u = double(j) / steps;
            double v;
            if (!curvatureSlope(piece, s->k, u, &v))
            {
                havePrev = false;
                continue;
            }
            if (startPending && v != 0)
            {
                startPending = false;
                if ((v > 0) != (carry > 0) && !recordAdd(s, a, i, list))
                    return -1;
                prevU = u;
                prevV = v;
                havePrev = true;
                continue;
            }
            if (havePrev && v != 0 && prevV != 0 && (v > 0) != (prevV > 0))
            {
                double lo = prevU, hi = u, vlo = prevV;
                for (int it = 0; it < 80 && (hi - lo) * (b - a) > T; ++it)
                {
                    const double m = (lo + hi) / 2;
                    double vm;
                    if (!curvatureSlope(piece, s->k, m, &vm))
                        break;
                    if ((vm > 0) == (vlo > 0))
                    {
                        lo = m;
                        vlo = vm;
                    }
                    else
                    {
                        hi = m;
                    }
                }
                const double u0 = (lo + hi) / 2;
                if (u0 > 0 && u0 < 1 && !recordAdd(s, a + (b - a) * u0, i, list))
                    return -1;
            }
            if (v != 0 || !havePrev)
            {
                prevU = u;
                prevV = v;
            }
            havePrev = true;
        }
        haveCarry = havePrev;
        carry = prevV;
    }
    return GeoListCount(list) - before;
}

void* GeoListToArray(const GeoList* list, size_t size)
{
    const int n = GeoListCount(list);
    char* out = static_cast<char*>(GeoAlloc(size * size_t(n)));
    if (!out)
        return nullptr;
    int i = 0;
    for (GeoListNode* node = GeoListFirst(list); node; node = GeoNodeNext(node))
        std::memcpy(out + size * size_t(i++), GeoNodeData(node), size);
    return out;
}

bool GeoSplineEnsureBreaks(GeoSplineData* s)
{
    if (!s)
        return false;
    if (s->breakCount >= 0)
        return true;
    GeoList* list = GeoListNew();
    if (!list)
        return false;
    bool ok = GeoSplineCurvatureExtremes(s, nullptr, nullptr, list) >= 0;
    GeoSplineBreak* table = nullptr;
    if (ok && GeoListCount(list) > 0)
    {
        table = static_cast<GeoSplineBreak*>(GeoListToArray(list, sizeof(GeoSplineBreak)));
        ok = table != nullptr;
    }
    if (ok)
    {
        GeoFree(s->breaks);
        s->breaks = table;
        s->breakCount = GeoListCount(list);
    }
    GeoListFree(list, GeoFree);
    return ok;
}
