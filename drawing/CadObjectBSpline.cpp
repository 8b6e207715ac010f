// A B-spline with its knot vector as a Polyline within the drawing tolerance.
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoBernstein.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr int kMaxDepth = 10;

struct Cart
{
    double x, y;
};

Cart CartOf(const double* h)
{
    return {h[0] / h[2], h[1] / h[2]};
}

// Distance of p from the segment a-b.
double SegmentDistance(Cart p, Cart a, Cart b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double s = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    s = std::clamp(s, 0.0, 1.0);
    return std::hypot(p.x - (a.x + s * dx), p.y - (a.y + s * dy));
}

// A rational Bezier piece (n homogeneous points, positive weights) appended by halving it
// until its control polygon, which holds the curve, lies within tol of its chord. Once the
// budget of points is spent (a damaged file's wild points), pieces go in as their chords.
void AppendPiece(CCadObject* e, const double* p, int n, double tol, int depth, long& budget)
{
    const Cart a = CartOf(p), b = CartOf(p + 3 * (n - 1));
    double far = 0.0;
    for (int i = 1; i + 1 < n; ++i)
        far = std::max(far, SegmentDistance(CartOf(p + 3 * i), a, b));
    if (far <= tol || depth >= kMaxDepth || budget <= 0)
    {
        e->AppendPoint(b.x, b.y);
        --budget;
        return;
    }
    double halves[(2 * GEO_MAX_ORDER - 1) * 3];
    GeoBezierSplitHalf(p, n, 3, halves);
    AppendPiece(e, halves, n, tol, depth + 1, budget);
    AppendPiece(e, halves + 3 * (n - 1), n, tol, depth + 1, budget);
}

bool KnotsFit(const double* knots, int count, int n, int order)
{
    if (!knots || count != n + order)
        return false;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return false;
    return knots[n] > knots[order - 1];
}

} // namespace

BOOL CCadObject::SetPolylineFromBSpline(const CVertexList& points, const double* weights, int weightCount,
                                        int degree, int flags, const double* knots, int knotCount)
{
    Clear(FALSE, FALSE);
    const int count = int(points.GetSize());
    if (degree < 1 || degree > 8 || count < degree + 1)
        return FALSE;
    const int order = degree + 1;
    bool weighted = weights && weightCount == count;
    for (int i = 0; weighted && i < count; ++i)
        weighted = std::isfinite(weights[i]) && weights[i] > 0;
    // Homogeneous control points (w x, w y, w).
    std::vector<double> h;
    h.reserve(size_t(count + degree) * 3);
    for (int i = 0; i < count; ++i)
    {
        const double w = weighted ? weights[i] : 1.0;
        const double x = points[i]->x, y = points[i]->y;
        if (!std::isfinite(x * w) || !std::isfinite(y * w))
            return FALSE;
        h.insert(h.end(), {x * w, y * w, w});
    }
    int n = count;
    std::vector<double> u;
    if (KnotsFit(knots, knotCount, count, order))
    {
        // Spans of about 1 each, so that the kernel's parameter tolerance means the same
        // for every file's parameter range.
        const double t0 = knots[degree], scale = double(count - degree) / (knots[count] - knots[degree]);
        if (!std::isfinite(scale))
            return FALSE;
        for (int i = 0; i < knotCount; ++i)
            u.push_back((knots[i] - t0) * scale);
    }
    else if (flags & 3)
    {
        // Periodic: the first degree points again at the end, uniform knots.
        for (int i = 0; i < degree; ++i)
            h.insert(h.end(), {h[size_t(i) * 3], h[size_t(i) * 3 + 1], h[size_t(i) * 3 + 2]});
        n = count + degree;
        for (int i = 0; i < n + order; ++i)
            u.push_back(double(i));
    }
    else
    {
        for (int i = 0; i < n + order; ++i)
            u.push_back(double(std::clamp(i - degree, 0, n - degree)));
    }
    const double tol = CadTolerance();
    double piece[GEO_MAX_ORDER * 3];
    bool started = false;
    long budget = 1000000;
    for (int span = degree; span < n; ++span)
    {
        if (u[size_t(span) + 1] - u[size_t(span)] <= GeoTolT())
            continue;
        if (!GeoSplineToBezierSpan(h.data(), order, u.data(), 3, span, piece))
            return FALSE;
        if (!started)
        {
            const Cart a = CartOf(piece);
            BeginPolyline(a.x, a.y);
            started = true;
        }
        AppendPiece(this, piece, order, tol, 0, budget);
    }
    if (!curve)
    {
        Clear(FALSE, FALSE);
        return FALSE;
    }
    type = CAD_OBJ_POLYLINE;
    UpdateCurveBox();
    return TRUE;
}
