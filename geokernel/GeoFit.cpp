/*
 * Fits a cubic B-spline through points in stages that must run in order, since each reads what
 * earlier ones wrote. The knots u come first; the curve uses the range u[3]..u[N], which is N - 3
 * long for every supported type. An open fit then turns its end conditions into two derivatives,
 * while a closed fit clamps its outer knots in place. A linear solve gives the inner control
 * points, and the outer ones follow from the end or seam conditions. A failing stage ends the fit,
 * possibly after the knots have been overwritten.
 */
#include "geokernel/GeoFit.h"

#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <cmath>

void GeoKnotsUniform(int n, int order, double* k)
{
    for (int i = 0; i < n + order; ++i)
        k[i] = 1 - order + i;
}

void GeoKnotsClampedUniform(int n, int order, double* k)
{
    // For n = 6 and order = 4 this gives 0 0 0 0 1 2 3 3 3 3.
    int i = 0;
    for (; i < order; ++i)
        k[i] = 0;
    for (int v = 1; v <= n - order; ++v)
        k[i++] = v;
    const double last = n - order + 1;
    while (i < n + order)
        k[i++] = last;
}

static bool chordParams(const GeoPoint* q, int count, bool closed, int N, int type, double* u)
{
    for (int i = 0; i < 4; ++i)
        u[i] = 0;
    // Open and closed forms both come to N - 3 chords, so the sums fill u[4]..u[N] either way; the
    // closed form adds the chord from the last point back to q[0].
    const int chords = closed ? count : count - 1;
    for (int j = 0; j < chords; ++j)
    {
        const GeoPoint a = q[j], b = q[(j + 1) % count];
        const double d = GeoPointDistance(a, b);
        // Coinciding neighbours would give an empty knot span, and the solves divide by span
        // lengths.
        if (d <= GeoTolT())
            return false;
        // Type 0 adds square roots of the chords, type 3 the chords themselves. With N = 5 and
        // chords 1 and 9, type 0 sums to 1 and 4, which the scaling by 2 / 4 turns into 0.5 and 2.
        u[4 + j] = u[3 + j] + (type == 0 ? std::sqrt(d) : d);
    }
    // u[4 + chords - 1] is u[N]
    const double scale = (N - 3) / u[N];
    for (int i = 4; i <= N; ++i)
        u[i] *= scale;
    u[N + 1] = u[N + 2] = u[N + 3] = u[N];
    return true;
}

namespace
{
// Knots for n + 1 points (open) or n points (closed) of an interpolation with N + 1
// control points; the uniform types do not depend on the points.
bool fitParams(const GeoPoint* q, int N, int type, bool closed, double* u)
{
    const int n = closed ? N - 3 : N - 2;
    if (n < (closed ? 3 : 2))
        return false;
    if (type == 0 || type == 3)
        return chordParams(q, n, closed, N, type, u);
    if (type == 1)
        GeoKnotsUniform(N, 4, u);
    else if (type == 2)
        GeoKnotsClampedUniform(N, 4, u);
    else
        return false;
    return true;
}
} // namespace

bool GeoFitParams(const GeoPoint* q, int N, int type, double* u)
{
    return fitParams(q, N, type, false, u);
}

bool GeoFitParamsClosed(const GeoPoint* q, int N, int type, double* u)
{
    return fitParams(q, N, type, true, u);
}

bool GeoFitThreePointDerivative(GeoPoint A, GeoPoint B, GeoPoint C, double a, double b, double c,
                                GeoPoint* out)
{
    // Absolute steps are compared because the end derivative passes its parameters in falling
    // order. The formula holds both ways: for t * t at 3, 2, 1 it gives (4 - 9) * -2 - (1 - 9) *
    // -0.5 = 6, the slope at 3.
    if (std::fabs(b - a) <= GeoTolP() || std::fabs(c - b) <= GeoTolP())
        return false;
    const double f1 = (c - a) / ((b - a) * (c - b)), f2 = (b - a) / ((c - b) * (c - a));
    *out = {(B.x - A.x) * f1 - (C.x - A.x) * f2, (B.y - A.y) * f1 - (C.y - A.y) * f2};
    return true;
}

// Projects the chord AB onto the line of V, so neither the length nor the sign of V matters. For a
// chord (3, 4) and V = (2, 0), f is 6 / 4 and the result (3, 0). A zero V gives a zero derivative.
GeoPoint GeoFitProjectDerivative(GeoPoint A, GeoPoint B, GeoPoint V)
{
    const double vv = GeoVectorDot(V, V);
    if (vv <= 0)
        return {0, 0};
    const double f = GeoVectorDot(GeoVectorSub(B, A), V) / vv;
    return {f * V.x, f * V.y};
}

bool GeoFitStartDerivative(const GeoPoint* q, int N, const double* u, int type, GeoPoint v, GeoPoint* out)
{
    switch (type)
    {
    case 0:
        // N = 4 means two points, so there is no q[2] for a parabola. The range is then 1 long,
        // which makes the plain chord the derivative.
        if (N == 4)
        {
            *out = GeoVectorSub(q[1], q[0]);
            return true;
        }
        return GeoFitThreePointDerivative(q[0], q[1], q[2], u[3], u[4], u[5], out);
    case 1:
        *out = v;
        return true;
    case 2:
        *out = GeoFitProjectDerivative(q[0], q[1], v);
        return true;
    default:
        return false;
    }
}

bool GeoFitEndDerivative(const GeoPoint* q, int N, const double* u, int type, GeoPoint v, GeoPoint* out)
{
    const int n = N - 2;
    switch (type)
    {
    case 0:
        if (N == 4)
        {
            *out = GeoVectorSub(q[1], q[0]);
            return true;
        }
        // Walks backwards from the last point, so the derivative is taken at q[n - 1], whose
        // parameter is u[N].
        return GeoFitThreePointDerivative(q[n - 1], q[n - 2], q[n - 3], u[N], u[N - 1], u[N - 2], out);
    case 1:
        *out = v;
        return true;
    case 2:
        *out = GeoFitProjectDerivative(q[n - 2], q[n - 1], v);
        return true;
    default:
        return false;
    }
}

// Basis values at the knot u[j + 4] of the three control points P(j+1), P(j+2), P(j+3).
static void interiorRow(const double* u, int j, double* left, double* mid, double* right)
{
    *left = (u[j + 5] - u[j + 4]) * (u[j + 5] - u[j + 4]) / ((u[j + 5] - u[j + 3]) * (u[j + 5] - u[j + 2]));
    *right = (u[j + 4] - u[j + 3]) * (u[j + 4] - u[j + 3]) / ((u[j + 6] - u[j + 3]) * (u[j + 5] - u[j + 3]));
    *mid = 1 - *left - *right;
}

// Row r stands for control point r + 1. The first and last control points are eliminated using the
// end derivatives and recovered after the solve, which keeps the system tridiagonal.
bool GeoFitSolveOpen(const GeoPoint* q, int N, const double* u, GeoPoint d0, GeoPoint d1, double* P)
{
    const int n = N - 2, rows = N - 2;
    double* work = GeoAllocArray<double>(size_t(rows) * 5);
    if (!work)
        return false;
    double* sub = work;
    double* diag = work + rows;
    double* sup = work + 2 * rows;
    double* rhs = work + 3 * rows; // rows x 2
    for (int r = 0; r < rows; ++r)
        sub[r] = diag[r] = sup[r] = 0;
    // With clamped knots u[2] equals u[3], so c is 1 and the row fixes P1 directly; with uniform
    // knots c is 2/3 and P2 takes the other 1/3.
    const double c = (u[5] - u[3]) / (u[5] - u[2]);
    diag[0] = c;
    sup[0] = 1 - c;
    rhs[0] = q[0].x + (u[4] - u[3]) / 3 * d0.x;
    rhs[1] = q[0].y + (u[4] - u[3]) / 3 * d0.y;
    for (int j = 0; j <= N - 5; ++j)
    {
        const int r = j + 1;
        // Evenly spaced knots give the weights 1/6, 2/3, 1/6.
        interiorRow(u, j, &sub[r], &diag[r], &sup[r]);
        rhs[2 * r] = q[j + 1].x;
        rhs[2 * r + 1] = q[j + 1].y;
    }
    const int last = rows - 1;
    const double e = (u[N] - u[N - 2]) / (u[N + 1] - u[N - 2]);
    diag[last] = e;
    sub[last] = 1 - e;
    rhs[2 * last] = q[n - 1].x - (u[N] - u[N - 1]) / 3 * d1.x;
    rhs[2 * last + 1] = q[n - 1].y - (u[N] - u[N - 1]) / 3 * d1.y;
    bool ok = true;
    // Empty knot spans show up here as infinities or NaNs in the three bands. The right-hand side
    // is not part of this test.
    for (int i = 0; i < rows * 3 && ok; ++i)
        ok = std::isfinite(work[i]);
    ok = ok && GeoSolveTridiagonal(rows, sub, diag, sup, rhs, 2);
    if (ok)
    {
        for (int r = 0; r < rows; ++r)
        {
            P[2 * (r + 1)] = rhs[2 * r];
            P[2 * (r + 1) + 1] = rhs[2 * r + 1];
        }
        const GeoPoint P1{P[2], P[3]}, Pl{P[2 * (N - 2)], P[2 * (N - 2) + 1]};
        // Clamped knots give f0 = 1 and g0 = 0, so P0 is exactly q[0]. Uniform ones give 3 and
        // 1/3, so P0 = 3 * q[0] - 2 * P1 - d0.
        const double f0 = (u[4] - u[1]) / (u[4] - u[3]), g0 = (u[3] - u[2]) / 3;
        P[0] = P1.x + f0 * (q[0].x - P1.x - g0 * d0.x);
        P[1] = P1.y + f0 * (q[0].y - P1.y - g0 * d0.y);
        const double f1 = (u[N + 2] - u[N - 1]) / (u[N] - u[N - 1]), g1 = (u[N + 1] - u[N]) / 3;
        P[2 * (N - 1)] = Pl.x + f1 * (q[n - 1].x - Pl.x + g1 * d1.x);
        P[2 * (N - 1) + 1] = Pl.y + f1 * (q[n - 1].y - Pl.y + g1 * d1.y);
    }
    GeoFree(work);
    return ok;
}

bool GeoSplineFitOpen(const GeoPoint* q, int N, int type, GeoPoint sv, int st, GeoPoint ev, int et, double* P,
                      double* u)
{
    if (!q || N < 4)
        return false;
    GeoPoint d0, d1;
    // The derivatives read the knots, so the evaluation order of this chain matters. P is written
    // only once the solve has succeeded.
    return GeoFitParams(q, N, type, u) && GeoFitStartDerivative(q, N, u, st, sv, &d0) &&
           GeoFitEndDerivative(q, N, u, et, ev, &d1) && GeoFitSolveOpen(q, N, u, d0, d1, P);
}

// Expects clamped end knots. The unknowns are P1..P(N-3); equal first and second derivatives at
// the seam replace the end conditions, and they tie the first and last rows together through the
// two corner entries.
bool GeoFitSolveClosedCore(const GeoPoint* q, int N, const double* u, double* P)
{
    const int n = N - 3, rows = N - 3;
    if (rows < 3)
        return false;
    double* work = GeoAllocArray<double>(size_t(rows) * 5);
    if (!work)
        return false;
    double* sub = work;
    double* diag = work + rows;
    double* sup = work + 2 * rows;
    double* rhs = work + 3 * rows;
    for (int r = 0; r < rows; ++r)
        sub[r] = diag[r] = sup[r] = 0;
    const double e = 1 / (u[4] - u[3]), g = 1 / (u[N] - u[N - 2]), h = 1 / (u[N] - u[N - 1]);
    const double L = (g + e) * (h + e);
    // This row is the second derivative condition at the seam, with P(N-2) already replaced by its
    // expression in q[0] and P1. Dividing by L makes its three weights sum to 1.
    sup[0] = -(e / (u[5] - u[3])) / L;
    const double cornerFirst = h * g / L;
    diag[0] = 1 - sup[0] - cornerFirst;
    rhs[0] = q[0].x;
    rhs[1] = q[0].y;
    for (int j = 0; j <= N - 6; ++j)
    {
        const int r = j + 1;
        interiorRow(u, j, &sub[r], &diag[r], &sup[r]);
        rhs[2 * r] = q[j + 1].x;
        rhs[2 * r + 1] = q[j + 1].y;
    }
    const int last = rows - 1;
    const double fp = (u[N] - u[N - 1]) / (u[N] - u[N - 3]), gp = (u[N] - u[N - 1]) / (u[N] - u[N - 2]);
    const double o = (u[N] - u[N - 1]) / (u[4] - u[3]);
    sub[last] = fp * gp;
    diag[last] = gp * (2 - gp - fp);
    // The last row's weight on P(N-2) is (1 - gp)^2. As P(N-2) = (1 + o) * q[0] - o * P1, the P1
    // share becomes the corner and the q[0] share, k0, moves to the right-hand side.
    const double cornerLast = -(1 - gp) * (1 - gp) * o;
    const double k0 = (1 - gp) * (1 - gp) * (o + 1);
    rhs[2 * last] = q[n - 1].x - k0 * q[0].x;
    rhs[2 * last + 1] = q[n - 1].y - k0 * q[0].y;
    bool ok = true;
    for (int i = 0; i < rows * 3 && ok; ++i)
        ok = std::isfinite(work[i]);
    ok = ok && GeoSolveCyclicTridiagonal(rows, sub, diag, sup, cornerFirst, cornerLast, rhs, 2);
    if (ok)
    {
        for (int r = 0; r < rows; ++r)
        {
            P[2 * (r + 1)] = rhs[2 * r];
            P[2 * (r + 1) + 1] = rhs[2 * r + 1];
        }
        P[0] = P[2 * (N - 1)] = q[0].x;
        P[1] = P[2 * (N - 1) + 1] = q[0].y;
        // Needs P1 from the loop above. The factor o is the ratio of the last span to the first,
        // which makes the first derivatives agree across the seam.
        P[2 * (N - 2)] = q[0].x + o * (q[0].x - P[2]);
        P[2 * (N - 2) + 1] = q[0].y + o * (q[0].y - P[3]);
    }
    GeoFree(work);
    return ok;
}

// With clamped knots the three factors are 1 and p0 comes back unchanged. For u[1..5] = -2..2 they
// are 2, 1.5 and 3, giving 6 * p0 - 6 * p1 + p2.
GeoPoint GeoFitBlendEnd(GeoPoint p0, GeoPoint p1, GeoPoint p2, const double* u)
{
    // u[1..5] are the restored knots at this end (mirrored for the far end).
    const double h1 = (u[4] - u[2]) / (u[4] - u[3]);
    const double h2 = (u[5] - u[2]) / (u[5] - u[3]);
    const double h3 = (u[4] - u[1]) / (u[4] - u[3]);
    const GeoPoint b1{h1 * p0.x + (1 - h1) * p1.x, h1 * p0.y + (1 - h1) * p1.y};
    const GeoPoint b2{h2 * p1.x + (1 - h2) * p2.x, h2 * p1.y + (1 - h2) * p2.y};
    return {h3 * b1.x + (1 - h3) * b2.x, h3 * b1.y + (1 - h3) * b2.y};
}

bool GeoFitSolveClosed(const GeoPoint* q, int N, double* u, double* P)
{
    // Unclamped (uniform) knots are clamped at both ends for the solve and kept so: with
    // the outer knots restored the basis of the first and last three control points
    // changes, and no choice of the end point alone brings the curve back through Q0 and
    // its neighbours. Knots outside u1..u(N+2) do not shape the curve and stay as given.
    if (u[3] - u[1] > GeoTolT())
        u[1] = u[2] = u[3];
    if (u[N + 2] - u[N] > GeoTolT())
        u[N + 1] = u[N + 2] = u[N];
    return GeoFitSolveClosedCore(q, N, u, P);
}

bool GeoSplineFitClosed(const GeoPoint* q, int N, int type, double* P, double* u)
{
    // N = 6 means three points, the fewest the cyclic system accepts.
    if (!q || N < 6)
        return false;
    return GeoFitParamsClosed(q, N, type, u) && GeoFitSolveClosed(q, N, u, P);
}
