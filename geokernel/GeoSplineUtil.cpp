/*
 * Edits and evaluates B-splines held as flat arrays: n points of dim doubles and n + k knots,
 * where k is the order and the usable parameter range is knots[k-1] to knots[n]. Knot insertion is
 * the base for refinement, refinement for extraction, and extraction for closing a spline.
 * Evaluation takes a separate path: homogeneous derivatives in a known span, then the quotient
 * rule, then optionally the offset curve. Functions that take a span index trust it, so the span
 * must be found first. Knot differences within GeoTolT() count as zero throughout.
 */
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoVector.h"

#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <cstring>

// param->index is read as the starting guess, so it must be initialised; a nearby guess makes the
// walk short. On failure param is left untouched.
bool GeoSplineFindSpan(double t, int n, int k, const double* knots, GeoParam* param)
{
    // The range tests are written negated so that a NaN parameter is rejected too.
    if (n < k || k < 1 || !(t >= knots[k - 1]) || !(t <= knots[n]))
        return false;
    int i = param->index;
    if (i < k - 1)
        i = k - 1;
    if (i > n - 1)
        i = n - 1;
    // Stepping on equality passes over zero-length spans at repeated knots. With k = 4 and knots
    // 0,0,0,0,1,1,2,2,2,2 (n = 6), t = 1 ends at span 5, which is [1, 2]. The bound n - 1 keeps t
    // = knots[n] in the last span.
    while (i < n - 1 && t >= knots[i + 1])
        ++i;
    while (i > k - 1 && t < knots[i])
        --i;
    param->t = t;
    param->index = i;
    return true;
}

void GeoSplineRange(const GeoSplineData* s, GeoParam* start, GeoParam* end)
{
    if (start)
        GeoParamSet(s->knots[s->k - 1], s->k - 1, 0, start);
    // The end parameter belongs to span n - 1, since index n would start past the usable range.
    if (end)
        GeoParamSet(s->knots[s->n], s->n - 1, 0, end);
}

bool GeoSplineTrimmedAtStart(const GeoSplineData* s, const GeoParam* start)
{
    return start->t > s->knots[s->k - 1] + GeoTolT();
}

bool GeoSplineTrimmedAtEnd(const GeoSplineData* s, const GeoParam* end)
{
    return end->t < s->knots[s->n] - GeoTolT();
}

// The output arrays must not overlap the inputs, which are still read while the outputs are
// written.
bool GeoSplineInsertKnot(const double* P, int n, int k, const double* U, int dim, double t, double* Q,
                         double* V)
{
    if (n < k || t < U[k - 1] || t > U[n])
        return false;
    // span s: U[s] <= t < U[s+1], within [k-1, n-1]
    int s = k - 1;
    while (s < n - 1 && t >= U[s + 1])
        ++s;
    for (int i = 0; i <= s; ++i)
        V[i] = U[i];
    V[s + 1] = t;
    for (int i = s + 1; i < n + k; ++i)
        V[i + 1] = U[i];
    const int p = k - 1;
    for (int i = 0; i <= n; ++i)
    {
        double* q = Q + size_t(i) * dim;
        if (i <= s - p)
        {
            std::memcpy(q, P + size_t(i) * dim, sizeof(double) * dim);
        }
        else if (i > s)
        {
            std::memcpy(q, P + size_t(i - 1) * dim, sizeof(double) * dim);
        }
        else
        {
            // Only the p points from s - p + 1 to s are blended; the rest are copied, shifted by
            // one after s. With k = 3, knots 0,0,0,1,1,1 and t = 0.5, s is 2, Q1 and Q2 are
            // midpoints of their neighbours, and Q3 is the old P2.
            const double den = U[i + p] - U[i];
            const double a = std::fabs(den) <= GeoTolT() ? 0.5 : (t - U[i]) / den;
            for (int j = 0; j < dim; ++j)
                q[j] = (1 - a) * P[size_t(i - 1) * dim + j] + a * P[size_t(i) * dim + j];
        }
    }
    return true;
}

static int multiplicity(const double* U, int count, double t)
{
    int m = 0;
    for (int i = 0; i < count; ++i)
        if (std::fabs(U[i] - t) <= GeoTolT())
            ++m;
    return m;
}

// Each pass replaces both arrays and the count together, so a failure midway still leaves the
// caller with a consistent spline holding the knots inserted so far. The arrays passed in must be
// heap blocks that GeoFree can release.
static bool refineTo(double** points, int* n, int k, double** knots, int dim, double t)
{
    // Knots within tolerance of t count as copies of it, so an existing near-equal knot reduces
    // the number of insertions.
    while (multiplicity(*knots, *n + k, t) < k - 1)
    {
        double* q = GeoAllocArray<double>(size_t(*n + 1) * dim);
        double* v = GeoAllocArray<double>(size_t(*n + k + 1));
        if (!q || !v || !GeoSplineInsertKnot(*points, *n, k, *knots, dim, t, q, v))
        {
            GeoFree(q);
            GeoFree(v);
            return false;
        }
        GeoFree(*points);
        GeoFree(*knots);
        *points = q;
        *knots = v;
        ++*n;
    }
    return true;
}

bool GeoSplineRefineLeft(double** points, int* n, int k, double** knots, int dim, double t)
{
    return refineTo(points, n, k, knots, dim, t);
}

bool GeoSplineRefineRight(double** points, int* n, int k, double** knots, int dim, double t)
{
    return refineTo(points, n, k, knots, dim, t);
}

// Output point j is the blossom with p - j arguments a and j arguments b. For k = 3 the three
// points use (a,a), (a,b) and (b,b). The call reads points span - p to span, so span must be at
// least k - 1.
bool GeoSplineSpanPiece(const double* P, int k, const double* U, int dim, int span, double a, double b,
                        double* out)
{
    // dim is limited to 4 by the size of the local work array.
    if (k < 1 || k > GEO_MAX_ORDER || dim > 4)
        return false;
    const int p = k - 1;
    double d[GEO_MAX_ORDER * 4];
    for (int j = 0; j < k; ++j)
    {
        for (int i = 0; i <= p; ++i)
            std::memcpy(d + i * dim, P + size_t(span - p + i) * dim, sizeof(double) * dim);
        for (int r = 1; r <= p; ++r)
        {
            // j arguments equal to b, the others equal to a (the blossom is symmetric)
            const double tr = r <= p - j ? a : b;
            // Running i downwards lets the stage work in place: d[i - 1] still holds the previous
            // stage's value when d[i] is computed.
            for (int i = p; i >= r; --i)
            {
                const int idx = span - p + i;
                const double den = U[idx + p - r + 1] - U[idx];
                const double al = std::fabs(den) <= GeoTolT() ? 0.5 : (tr - U[idx]) / den;
                for (int c = 0; c < dim; ++c)
                    d[i * dim + c] = (1 - al) * d[(i - 1) * dim + c] + al * d[i * dim + c];
            }
        }
        std::memcpy(out + j * dim, d + p * dim, sizeof(double) * dim);
    }
    return true;
}

bool GeoSplineToBezierSpan(const double* P, int k, const double* U, int dim, int span, double* out)
{
    return GeoSplineSpanPiece(P, k, U, dim, span, U[span], U[span + 1], out);
}

// t is not checked against the span; outside it, the span's polynomial is simply continued.
bool GeoSplineDerivativesAt(const double* P, int k, const double* U, int dim, int span, double t, int m,
                            double* out)
{
    if (k < 1 || k > GEO_MAX_ORDER || m < 0)
        return false;
    const int p = k - 1;
    const int nd = m < p ? m : p;
    double ndu[GEO_MAX_ORDER][GEO_MAX_ORDER];
    double left[GEO_MAX_ORDER], right[GEO_MAX_ORDER];
    double ders[GEO_MAX_ORDER][GEO_MAX_ORDER];
    double a[2][GEO_MAX_ORDER];
    const double tol = GeoTolT();
    // A vanishing knot difference gives factor 1 instead of a division by zero, which keeps the
    // results finite at repeated knots.
    auto inv = [tol](double x) { return std::fabs(x) <= tol ? 1.0 : 1.0 / x; };

    ndu[0][0] = 1.0;
    for (int j = 1; j <= p; ++j)
    {
        left[j] = t - U[span + 1 - j];
        right[j] = U[span + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r)
        {
            // ndu holds two tables: knot differences below the diagonal, and basis function values
            // of rising degree on and above it. The last column therefore has the degree p values.
            ndu[j][r] = right[r + 1] + left[j - r];
            const double temp = std::fabs(ndu[j][r]) <= tol ? 0.5 * ndu[r][j - 1] : ndu[r][j - 1] / ndu[j][r];
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    for (int j = 0; j <= p; ++j)
        ders[0][j] = ndu[j][p];
    for (int r = 0; r <= p; ++r)
    {
        // Rows s1 and s2 of a hold the coefficients of the previous and the current derivative
        // order and swap roles after each order.
        int s1 = 0, s2 = 1;
        a[0][0] = 1.0;
        for (int kk = 1; kk <= nd; ++kk)
        {
            double d = 0.0;
            const int rk = r - kk, pk = p - kk;
            if (r >= kk)
            {
                a[s2][0] = a[s1][0] * inv(ndu[pk + 1][rk]);
                d = a[s2][0] * ndu[rk][pk];
            }
            // The limits j1 and j2 keep rk + j within 0..pk, the basis functions that exist at the
            // lower degree pk.
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = (r - 1 <= pk) ? kk - 1 : p - r;
            for (int j = j1; j <= j2; ++j)
            {
                a[s2][j] = (a[s1][j] - a[s1][j - 1]) * inv(ndu[pk + 1][rk + j]);
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk)
            {
                a[s2][kk] = -a[s1][kk - 1] * inv(ndu[pk + 1][r]);
                d += a[s2][kk] * ndu[r][pk];
            }
            ders[kk][r] = d;
            const int tmp = s1;
            s1 = s2;
            s2 = tmp;
        }
    }
    // The factor for order kk is p!/(p - kk)!; for p = 3 it runs 3, 6, 6.
    double f = p;
    for (int kk = 1; kk <= nd; ++kk)
    {
        for (int j = 0; j <= p; ++j)
            ders[kk][j] *= f;
        f *= (p - kk);
    }
    for (int kk = 0; kk <= m; ++kk)
    {
        double* o = out + kk * dim;
        for (int c = 0; c < dim; ++c)
            o[c] = 0.0;
        // Derivatives above the degree stay zero, so the caller still gets all m + 1 rows filled.
        if (kk > nd)
            continue;
        for (int j = 0; j <= p; ++j)
        {
            const double* q = P + size_t(span - p + j) * dim;
            for (int c = 0; c < dim; ++c)
                o[c] += ders[kk][j] * q[c];
        }
    }
    return true;
}

static bool knotRange(const double* U, int count, double t, int* firstIdx, int* lastIdx)
{
    *firstIdx = -1;
    for (int i = 0; i < count; ++i)
    {
        if (std::fabs(U[i] - t) <= GeoTolT())
        {
            if (*firstIdx < 0)
                *firstIdx = i;
            *lastIdx = i;
        }
    }
    return *firstIdx >= 0;
}

// Works on private copies, so the input spline is never changed, and the outputs are set only on
// success. Of from, only t is used; its index is ignored.
bool GeoSplineExtract(const double* points, int n, int k, const double* knots, int dim, const GeoParam* from,
                      const double* to, double** outPoints, int* outCount, double** outKnots)
{
    if (n < k || k < 1)
        return false;
    double* P = GeoAllocArray<double>(size_t(n) * dim);
    double* U = GeoAllocArray<double>(size_t(n + k));
    if (!P || !U)
    {
        GeoFree(P);
        GeoFree(U);
        return false;
    }
    std::memcpy(P, points, sizeof(double) * size_t(n) * dim);
    std::memcpy(U, knots, sizeof(double) * size_t(n + k));
    int cnt = n;
    int firstCp = 0, lastCp = n - 1;
    bool ok = true;
    const double t0 = from ? from->t : knots[k - 1];
    const double t1 = to ? *to : knots[n];
    if (t0 > t1 || t0 < knots[k - 1] - GeoTolT() || t1 > knots[n] + GeoTolT())
        ok = false;
    // A bound within tolerance of the spline's own end is not refined, and that side keeps its
    // original points and knots.
    if (ok && t0 > U[k - 1] + GeoTolT())
        ok = GeoSplineRefineLeft(&P, &cnt, k, &U, dim, t0);
    if (ok && t1 + GeoTolT() < U[cnt])
        ok = GeoSplineRefineRight(&P, &cnt, k, &U, dim, t1);
    int a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    if (ok)
    {
        // The kept points start k - 1 before the last copy of t0 and stop just before the first
        // copy of t1. For k = 3, knots 0,0,0,1,1,1 and the range 0.25 to 0.75, refinement gives
        // 0,0,0,.25,.25,.75,.75,1,1,1, so a1 = 4, b0 = 5 and points 2 to 4 remain.
        if (t0 > U[k - 1] + GeoTolT() && knotRange(U, cnt + k, t0, &a0, &a1))
            firstCp = a1 - k + 1;
        else
            firstCp = 0;
        if (t1 + GeoTolT() < U[cnt] && knotRange(U, cnt + k, t1, &b0, &b1))
            lastCp = b0 - 1;
        else
            lastCp = cnt - 1;
        // Equal bounds inside a k = 3 spline, for instance, leave fewer than k points and fail
        // here.
        if (firstCp < 0 || lastCp - firstCp + 1 < k)
            ok = false;
    }
    if (ok)
    {
        const int m = lastCp - firstCp + 1;
        double* Q = GeoAllocArray<double>(size_t(m) * dim);
        double* V = GeoAllocArray<double>(size_t(m + k));
        if (!Q || !V)
        {
            GeoFree(Q);
            GeoFree(V);
            ok = false;
        }
        else
        {
            std::memcpy(Q, P + size_t(firstCp) * dim, sizeof(double) * size_t(m) * dim);
            std::memcpy(V, U + firstCp, sizeof(double) * size_t(m + k));
            // Refinement gives only k - 1 copies, so the outermost copied knot may still be an old
            // one. Overwriting k knots clamps the cut end; in the example above 0,.25,.25 becomes
            // .25,.25,.25.
            if (t0 > knots[k - 1] + GeoTolT())
                for (int i = 0; i < k; ++i)
                    V[i] = t0;
            if (t1 + GeoTolT() < knots[n])
                for (int i = m; i < m + k; ++i)
                    V[i] = t1;
            *outPoints = Q;
            *outKnots = V;
            *outCount = m;
        }
    }
    GeoFree(P);
    GeoFree(U);
    return ok;
}

// The spline's arrays are replaced only after everything has succeeded, so a failure leaves it as
// it was.
bool GeoSplineClose(GeoSplineData* s)
{
    const int n = s->n, k = s->k;
    if (n < k || k < 2)
        return false;
    const int m = n + k - 1;
    double* P = GeoAllocArray<double>(size_t(m) * 3);
    double* U = GeoAllocArray<double>(size_t(m + k));
    if (!P || !U)
    {
        GeoFree(P);
        GeoFree(U);
        return false;
    }
    std::memcpy(P, s->points, sizeof(double) * size_t(n) * 3);
    std::memcpy(P + size_t(n) * 3, s->points, sizeof(double) * size_t(k - 1) * 3);
    // The knots keep their values inside; before the first used knot and after the last
    // one they step by 1, so the repeated points get spans of their own.
    for (int i = 0; i < n + k; ++i)
        U[i] = s->knots[i];
    for (int i = k - 2; i >= 0; --i)
        U[i] = U[i + 1] - 1.0;
    // knots[n] keeps its value, and the range grows by k - 1. With k = 3, n = 4 and knots
    // 0,0,0,1,2,2,2, m is 6, the new knots are -2,-1,0,1,2,3,4,5,6 and the usable range becomes 0
    // to 4.
    for (int i = n + 1; i < m + k; ++i)
        U[i] = U[i - 1] + 1.0;
    double* Q = nullptr;
    double* V = nullptr;
    int cnt = 0;
    GeoParam from{U[k - 1], k - 1, 0};
    const double toValue = U[m];
    // Both bounds equal the range ends of the extended spline, so no knot is inserted and the ends
    // are not clamped; the stepped outer knots survive.
    const bool ok = GeoSplineExtract(P, m, k, U, 3, &from, &toValue, &Q, &cnt, &V);
    GeoFree(P);
    GeoFree(U);
    if (!ok)
        return false;
    GeoFree(s->points);
    GeoFree(s->knots);
    GeoFree(s->breaks);
    s->points = Q;
    s->knots = V;
    s->n = cnt;
    s->breaks = nullptr;
    s->breakCount = -1;
    return true;
}

bool GeoRationalDerivatives(const double* h, int m, GeoPoint* out)
{
    const double w = h[2];
    if (std::fabs(w) <= GeoTolT() || m >= GEO_MAX_ORDER)
        return false;
    // Solves the product rule for H = w * C, order by order. Each order needs all lower ones, so j
    // must ascend; for j = 1 this is x' = (X' - w' * x) / w.
    for (int j = 0; j <= m; ++j)
    {
        double x = h[3 * j], y = h[3 * j + 1];
        for (int i = 1; i <= j; ++i)
        {
            const double c = GeoBinomial(j, i) * h[3 * i + 2];
            x -= c * out[j - i].x;
            y -= c * out[j - i].y;
        }
        out[j] = {x / w, y / w};
    }
    return true;
}

// c must hold m + 2 entries, because the normal already uses the first derivative. A vanishing
// tangent has no normal and returns false.
bool GeoOffsetDerivatives(const GeoPoint* c, double dist, int m, GeoPoint* out)
{
    if (m + 1 >= GEO_MAX_ORDER)
        return false;
    // s = |c'|, u = c'/s the unit tangent, normal = (u.y, -u.x)
    double q[GEO_MAX_ORDER], s[GEO_MAX_ORDER];
    GeoPoint u[GEO_MAX_ORDER];
    for (int j = 0; j <= m; ++j)
    {
        // q[j] is the j-th derivative of |c'| squared; s then follows from s * s = q, and u from s
        // * u = c', both by the product rule.
        q[j] = 0;
        for (int i = 0; i <= j; ++i)
            q[j] += GeoBinomial(j, i) * (c[i + 1].x * c[j - i + 1].x + c[i + 1].y * c[j - i + 1].y);
    }
    if (q[0] <= 0)
        return false;
    s[0] = std::sqrt(q[0]);
    if (s[0] <= GeoTolT())
        return false;
    for (int j = 1; j <= m; ++j)
    {
        double v = q[j];
        for (int i = 1; i < j; ++i)
            v -= GeoBinomial(j, i) * s[i] * s[j - i];
        s[j] = v / (2 * s[0]);
    }
    for (int j = 0; j <= m; ++j)
    {
        GeoPoint v = c[j + 1];
        for (int i = 0; i < j; ++i)
        {
            const double b = GeoBinomial(j, i) * s[j - i];
            v.x -= b * u[i].x;
            v.y -= b * u[i].y;
        }
        u[j] = {v.x / s[0], v.y / s[0]};
    }
    for (int j = 0; j <= m; ++j)
        out[j] = {c[j].x + dist * u[j].y, c[j].y - dist * u[j].x};
    return true;
}

bool GeoConicCurvature(const double* h, double* out)
{
    // Homogeneous derivatives of the quadratic at 0, then the quotient rule; this also
    // covers a middle point at infinity (weight 0).
    double hd[9];
    for (int c = 0; c < 3; ++c)
    {
        hd[c] = h[c];
        hd[3 + c] = 2 * (h[3 + c] - h[c]);
        hd[6 + c] = 2 * (h[6 + c] - 2 * h[3 + c] + h[c]);
    }
    GeoPoint d[3];
    if (!GeoRationalDerivatives(hd, 2, d))
        return false;
    const double len = GeoHypot(d[1].x, d[1].y);
    if (len <= GeoTolT())
        return false;
    *out = (d[1].x * d[2].y - d[1].y * d[2].x) / (len * len * len);
    return true;
}
