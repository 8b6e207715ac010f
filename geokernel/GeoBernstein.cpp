/*
 * Finds the real roots of polynomials given by Bernstein coefficients on 0..1, and evaluates,
 * splits and multiplies such polynomials and Bezier curves. A root search solves two or three
 * coefficients by formula; with more it halves the interval, guided by sign changes, and refines
 * with Newton steps. Here n counts coefficients, so the degree is n - 1, and the fixed stack
 * buffers limit n to GEO_MAX_BERNSTEIN. Roots must be added in ascending order, because near-equal
 * ones are merged only with the entry at the end of the list.
 */
#include "geokernel/GeoBernstein.h"

#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

// Solves a t + b = 0. Returns the number of roots, or -1 when both coefficients vanish and every t
// is a solution; the other solvers by formula pass this convention on.
int GeoSolveLinear(double a, double b, double* roots, int* mult)
{
    if (std::fabs(a) > GeoTolP())
    {
        roots[0] = -b / a;
        mult[0] = 1;
        return 1;
    }
    return std::fabs(b) > GeoTolP() ? 0 : -1;
}

int GeoSolveQuadratic(double a, double b, double c, double* roots, int* mult)
{
    // Dividing by the sum of magnitudes makes the tests below independent of the size of the
    // polynomial. A leading coefficient that is negligible after this would throw one root far
    // away, so the rest is solved as linear.
    const double s = std::fabs(a) + std::fabs(b) + std::fabs(c);
    if (s <= GeoTolP())
        return -1;
    a /= s;
    b /= s;
    c /= s;
    const double T = GeoTolT();
    if (std::fabs(a) <= T)
        return GeoSolveLinear(b, c, roots, mult);
    const double hb = b / 2;
    const double h = hb * hb - a * c;
    // One double root when the discriminant is lost in rounding or the two roots, 2 sqrt(h) / |a|
    // apart, lie within the tolerance of each other; roots further apart stay two, however close
    // (the axis extremes of a nearly whole arc do).
    const double rounding = 4 * std::numeric_limits<double>::epsilon() * (hb * hb + std::fabs(a * c));
    if (std::fabs(h) <= rounding || (h > 0 && 4 * h <= T * T * a * a))
    {
        roots[0] = -hb / a;
        mult[0] = 2;
        return 1;
    }
    if (h < 0)
        return 0;
    // The root of the larger magnitude first, the other from the product: no cancellation.
    const double sq = std::sqrt(h);
    // The sign is chosen so that hb and sq add up in magnitude. For t^2 - 3t + 2, scaled by 1/6:
    // hb = -0.25, sq = 0.0833, q = 0.3333, so q / a = 2 and c / q = 1, then swapped into ascending
    // order.
    const double q = hb >= 0 ? -(hb + sq) : sq - hb;
    double r1 = q / a, r2 = c / q;
    if (r1 > r2)
        std::swap(r1, r2);
    roots[0] = r1;
    roots[1] = r2;
    mult[0] = mult[1] = 1;
    return 2;
}

// Roots of b0 (1-t)^2 + 2 b1 t (1-t) + b2 t^2, in ascending order and not limited to 0..1. The
// scale widens the test for a zero polynomial to the size of the data the coefficients came from.
int GeoSolveBernstein2(double b0, double b1, double b2, double* roots, int* mult, double scale)
{
    const double s = std::fabs(b0) + std::fabs(b1) + std::fabs(b2);
    if (s <= GeoTolP() * std::fabs(scale))
        return -1;
    const double g = b0 / s, l = b1 / s, o = b2 / s, h = 10 * GeoTolT();
    // With both end coefficients clear of zero, the power form is solved. Coefficients 1, -1, 1
    // become 4t^2 - 4t + 1 (up to scale), which has the double root 0.5.
    if (std::fabs(g) > h && std::fabs(o) > h)
        return GeoSolveQuadratic(g - 2 * l + o, 2 * (l - g), g, roots, mult);
    // Here b2 is negligible, so (1-t) factors out and 1 is an exact root. What is left, b0 (1-t) +
    // 2 b1 t, vanishes at b0 / (b0 - 2 b1); with b1 negligible too, that root is also 1 and the
    // result is one double root.
    if (std::fabs(g) > h)
    {
        if (std::fabs(l) > h && std::fabs(g - 2 * l) > h)
        {
            double r = g / (g - 2 * l), e = 1.0;
            if (r > e)
                std::swap(r, e);
            roots[0] = r;
            roots[1] = e;
            mult[0] = mult[1] = 1;
            return 2;
        }
        roots[0] = 1;
        mult[0] = std::fabs(l) <= h ? 2 : 1;
        return 1;
    }
    // Here b0 is negligible, so t factors out and 0 is a root; 2 b1 (1-t) + b2 t gives the other.
    // When b2 is negligible as well, r becomes 1 and both ends are roots.
    if (std::fabs(l) > h && std::fabs(2 * l - o) > h)
    {
        double z = 0.0, r = 2 * l / (2 * l - o);
        if (z > r)
            std::swap(z, r);
        roots[0] = z;
        roots[1] = r;
        mult[0] = mult[1] = 1;
        return 2;
    }
    roots[0] = 0;
    mult[0] = std::fabs(l) <= h ? 2 : 1;
    return 1;
}

double GeoBernsteinValue(const double* c, int n, double t, double* d1, double* d2)
{
    if (n <= 0)
        return 0;
    double out[3];
    // Only the highest order asked for is computed, and out has room for orders 0 to 2. With n <=
    // 0 the derivatives are left unwritten.
    const int k = d2 ? 2 : (d1 ? 1 : 0);
    GeoBezierDerivatives(c, n, 1, t, k, out);
    if (d1)
        *d1 = out[1];
    if (d2)
        *d2 = out[2];
    return out[0];
}

// Appends a root, or merges it with the last one when they lie within the tolerance. The larger
// multiplicity wins instead of the sum, because a root on a split point is reported by both
// halves, each with its full multiplicity.
bool GeoRootListAdd(GeoList* roots, double t, int multiplicity)
{
    auto* last = static_cast<GeoRoot*>(GeoNodeData(GeoListLast(roots)));
    if (last && std::fabs(last->t - t) <= GeoTolT())
    {
        if (multiplicity > last->multiplicity)
            last->multiplicity = multiplicity;
        return true;
    }
    return GeoListAppendCopy(roots, GeoRoot{t, multiplicity});
}

bool GeoRootListAddEnd(GeoList* roots, double t, int multiplicity, bool atStart)
{
    if (!atStart)
        return GeoRootListAdd(roots, t, multiplicity);
    auto* first = static_cast<GeoRoot*>(GeoListFirstData(roots));
    if (first && std::fabs(first->t - t) <= GeoTolT())
    {
        // Unlike GeoRootListAdd, multiplicities add up here, so the caller must pass only the part
        // not yet counted in the first entry.
        first->multiplicity += multiplicity;
        return true;
    }
    auto* r = static_cast<GeoRoot*>(GeoAlloc(sizeof(GeoRoot)));
    if (!r)
        return false;
    r->t = t;
    r->multiplicity = multiplicity;
    if (!GeoListAdd(roots, r, true))
    {
        GeoFree(r);
        return false;
    }
    return true;
}

// Counts sign changes, skipping zeros. By Descartes' rule for Bernstein coefficients, the number
// of roots strictly inside 0..1, with multiplicity, is at most this count and differs from it by
// an even number: 0 means none and 1 means exactly one.
static int signChanges(const double* c, int n)
{
    int changes = 0, last = 0;
    for (int i = 0; i < n; ++i)
    {
        const int s = c[i] > 0 ? 1 : (c[i] < 0 ? -1 : 0);
        if (s == 0)
            continue;
        if (last != 0 && s != last)
            ++changes;
        last = s;
    }
    return changes;
}

// Newton's method held inside a bracket that shrinks around the root. It needs end coefficients of
// opposite sign, since these are the values at 0 and 1; isolate calls it only after exactly one
// sign change, which ensures that.
bool GeoBernsteinNewtonSafe(const double* c, int n, double* t)
{
    double lo = 0, hi = 1;
    double flo = c[0];
    if (flo == 0)
    {
        *t = 0;
        return true;
    }
    if (c[n - 1] == 0)
    {
        *t = 1;
        return true;
    }
    double x = 0.5;
    for (int it = 0; it < 100; ++it)
    {
        double d1 = 0;
        const double f = GeoBernsteinValue(c, n, x, &d1, nullptr);
        if (f == 0)
            break;
        if ((f > 0) == (flo > 0))
        {
            lo = x;
            flo = f;
        }
        else
        {
            hi = x;
        }
        double next = d1 != 0 ? x - f / d1 : 0.5 * (lo + hi);
        // A step that leaves the bracket is replaced by bisection; written as a negation, the test
        // also catches a NaN.
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        const double step = std::fabs(next - x);
        x = next;
        if (step <= GeoTolF() * 1e-2 || hi - lo <= GeoTolF() * 1e-2)
            break;
    }
    *t = x;
    return true;
}

// Newton's method for roots of unknown multiplicity, starting from *t. Returns 1 when converged, 0
// when it stopped early with the best point so far in *t, and -1 on failure with *t untouched. A 0
// is no proof of a root, so the caller must check the value there.
int GeoBernsteinNewton(const double* c, int n, double* t, int* multiplicity)
{
    double x = *t, best = x, bestF = INFINITY;
    double lastStep = INFINITY, lastM = 0;
    bool first = true;
    for (int it = 0; it < 10; ++it)
    {
        double d1 = 0, d2 = 0;
        const double f = GeoBernsteinValue(c, n, x, &d1, &d2);
        if (std::fabs(f) < bestF)
        {
            bestF = std::fabs(f);
            best = x;
        }
        if (f == 0)
        {
            *t = x;
            if (first && multiplicity)
                *multiplicity = 1;
            return 1;
        }
        if (std::fabs(d1) <= GeoTolP() || std::fabs(d2) <= GeoTolP())
        {
            *t = best;
            return 0;
        }
        // m = f'^2 / (f'^2 - f f'') estimates the multiplicity, and a step of m f / f' restores
        // fast convergence at multiple roots. For f = e^2 at distance e from a double root: q = e,
        // r = e / 2, m = 2, and the step is e, which lands on the root at once.
        const double q = d1 / d2, r = f / d1;
        const double den = q - r;
        const double m = den != 0 ? q / den : 1.0;
        if (first && multiplicity)
        {
            const long rounded = std::lround(m);
            *multiplicity = rounded < 1 ? 1 : int(rounded);
        }
        // Near a root the estimate should settle. If it still jumps while the steps are tiny,
        // rounding dominates f, and further steps would gain nothing.
        if (!first && lastStep <= 1e-8 && std::fabs(m - lastM) >= 0.2)
        {
            if (bestF <= GeoTolP())
            {
                *t = best;
                return 0;
            }
            return -1;
        }
        const double step = m * r;
        x -= step;
        if (x < 0)
            x = 0;
        if (x > 1)
            x = 1;
        if (std::fabs(step) <= GeoTolT())
        {
            *t = x;
            return 1;
        }
        lastStep = std::fabs(step);
        lastM = m;
        first = false;
    }
    return -1;
}

// Divides out a root at the start (t) or at the end (1 - t) of a Bernstein polynomial.
static void deflateStart(double* c, int& n)
{
    const int d = n - 1;
    // Since C(d, i) / C(d-1, i-1) = d / i, this is the exact quotient by t. For t^2, coefficients
    // 0, 0, 1 become 0, 1, which is t.
    for (int i = 1; i <= d; ++i)
        c[i - 1] = c[i] * d / i;
    --n;
}

static void deflateEnd(double* c, int& n)
{
    const int d = n - 1;
    for (int i = 0; i < d; ++i)
        c[i] = c[i] * d / (d - i);
    --n;
}

// Adds the roots of the polynomial, whose own 0..1 stands for t0..t1 of the whole. Start roots,
// inner roots and end roots are added in that order, which keeps the list ascending as
// GeoRootListAdd needs.
static bool isolate(const double* cin, int n, double t0, double t1, int depth, GeoList* roots)
{
    double c[GEO_MAX_BERNSTEIN];
    std::memcpy(c, cin, sizeof(double) * n);
    // Roots at the ends are divided out first; otherwise they would blur the sign count and come
    // up again in each halving.
    const double zero = GeoTolT() * 1e-3;
    bool ok = true;
    int startMult = 0, endMult = 0;
    while (n > 1 && std::fabs(c[0]) <= zero)
    {
        deflateStart(c, n);
        ++startMult;
    }
    while (n > 1 && std::fabs(c[n - 1]) <= zero)
    {
        deflateEnd(c, n);
        ++endMult;
    }
    if (startMult)
        ok = GeoRootListAdd(roots, t0, startMult) && ok;
    const int changes = n > 1 ? signChanges(c, n) : 0;
    if (changes == 1)
    {
        double u = 0.5;
        GeoBernsteinNewtonSafe(c, n, &u);
        ok = GeoRootListAdd(roots, t0 + (t1 - t0) * u, 1) && ok;
    }
    else if (changes > 1)
    {
        // A narrow interval that still shows several sign changes holds a cluster or a
        // multiple root: the multiple-root Newton step locates it; on failure we split.
        double u = 0.5;
        int mult = 1;
        const int rc = t1 - t0 <= 0.001 ? GeoBernsteinNewton(c, n, &u, &mult) : -1;
        // The value is checked as well, because the Newton step may stop at a point that is merely
        // flat. An estimate below 2 is replaced by the parity of the sign changes, as an odd count
        // cannot belong to a double root alone.
        if (rc >= 0 && std::fabs(GeoBernsteinValue(c, n, u, nullptr, nullptr)) <= GeoTolP())
        {
            if (mult < 2)
                mult = changes % 2 ? 1 : 2;
            ok = GeoRootListAdd(roots, t0 + (t1 - t0) * u, mult) && ok;
        }
        else if (t1 - t0 <= GeoTolT() || depth > 60)
        {
            ok = GeoRootListAdd(roots, 0.5 * (t0 + t1), changes % 2 ? 1 : 2) && ok;
        }
        else
        {
            double split[2 * GEO_MAX_BERNSTEIN];
            GeoBezierSplitHalf(c, n, 1, split);
            const double tm = 0.5 * (t0 + t1);
            ok = isolate(split, n, t0, tm, depth + 1, roots) && ok;
            // The halves share point n - 1 of the split, so the right one starts there and not at
            // n.
            ok = isolate(split + n - 1, n, tm, t1, depth + 1, roots) && ok;
        }
    }
    if (endMult)
        ok = GeoRootListAdd(roots, t1, endMult) && ok;
    return ok;
}

// Works on the coefficients as given, without the normalisation of GeoBernsteinRoots, so their
// size matters to the absolute thresholds in isolate. An n out of range adds nothing.
void GeoBernsteinRootsIn(const double* coeffs, int n, double t0, double t1, int depth, GeoList* roots)
{
    if (n >= 1 && n <= GEO_MAX_BERNSTEIN)
        isolate(coeffs, n, t0, t1, depth, roots);
}

void GeoRootClassify(const double* c, int n, GeoList* roots)
{
    for (GeoListNode* node = GeoListFirst(roots); node; node = GeoNodeNext(node))
    {
        auto* r = static_cast<GeoRoot*>(GeoNodeData(node));
        if (r->multiplicity != 1 || r->t <= 0 || r->t >= 1)
            continue;
        const auto* prev = static_cast<GeoRoot*>(GeoNodeData(GeoListFirst(node)));
        const auto* next = static_cast<GeoRoot*>(GeoNodeNextData(node));
        const double a = 0.5 * (r->t + (prev ? prev->t : 0.0));
        const double b = 0.5 * (r->t + (next ? next->t : 1.0));
        const double fa = GeoBernsteinValue(c, n, a, nullptr, nullptr);
        const double fb = GeoBernsteinValue(c, n, b, nullptr, nullptr);
        // Equal signs on both sides mean the curve touches zero without crossing it, so a root
        // recorded as single must have even multiplicity.
        if (fa != 0 && fb != 0 && (fa > 0) == (fb > 0))
            r->multiplicity = 2;
    }
}

// Adds the roots in 0..1 to the list and returns how many this call found. -1 means the polynomial
// is zero everywhere; 0 covers both no roots and unusable arguments.
int GeoBernsteinRoots(const double* coeffs, int n, GeoList* roots)
{
    if (!roots || n < 1 || n > GEO_MAX_BERNSTEIN)
        return 0;
    double scale = 0;
    for (int i = 0; i < n; ++i)
        scale += std::fabs(coeffs[i]);
    if (scale <= GeoTolP())
        return -1;
    if (n == 1)
        return 0;
    GeoList* found = GeoListNew();
    if (!found)
        return 0;
    if (n == 2 || n == 3)
    {
        double r[2];
        int m[2];
        const int cnt = n == 2 ? GeoSolveLinear(coeffs[1] - coeffs[0], coeffs[0], r, m)
                               : GeoSolveBernstein2(coeffs[0], coeffs[1], coeffs[2], r, m);
        if (cnt < 0)
        {
            GeoListDelete(found);
            return -1;
        }
        for (int i = 0; i < cnt; ++i)
        {
            // Roots a rounding error outside the interval are kept and moved onto its end; the
            // others belong to the polynomial but not to 0..1.
            if (r[i] < -GeoTolT() || r[i] > 1 + GeoTolT())
                continue;
            GeoRootListAdd(found, std::fmin(1.0, std::fmax(0.0, r[i])), m[i]);
        }
    }
    else
    {
        double c[GEO_MAX_BERNSTEIN];
        double maxAbs = 0;
        for (int i = 0; i < n; ++i)
            maxAbs = std::fmax(maxAbs, std::fabs(coeffs[i]));
        for (int i = 0; i < n; ++i)
            c[i] = coeffs[i] / maxAbs;
        // End roots: coefficients within T of zero after normalisation.
        int n2 = n, startMult = 0, endMult = 0;
        while (n2 > 1 && std::fabs(c[0]) <= GeoTolT())
        {
            deflateStart(c, n2);
            ++startMult;
        }
        while (n2 > 1 && std::fabs(c[n2 - 1]) <= GeoTolT())
        {
            deflateEnd(c, n2);
            ++endMult;
        }
        if (startMult)
            GeoRootListAdd(found, 0.0, startMult);
        if (n2 > 1)
            isolate(c, n2, 0.0, 1.0, 0, found);
        if (endMult)
            GeoRootListAdd(found, 1.0, endMult);
        // The deflated coefficients serve here too: the factors t and 1 - t divided out are
        // positive inside the interval, so the signs are unchanged.
        GeoRootClassify(c, n2, found);
    }
    const int count = found->count;
    GeoListConcat(roots, found);
    GeoListDelete(found);
    return count;
}

// Copies at most capacity roots into plain arrays and returns the number stored, which can be less
// than the number found; mult may be null. Records that do not fit are freed all the same.
int GeoBernsteinRootsArray(const double* coeffs, int n, double* roots, int* mult, int capacity)
{
    GeoList list{nullptr, nullptr, 0};
    const int cnt = GeoBernsteinRoots(coeffs, n, &list);
    int i = 0;
    for (GeoListNode* node = GeoListFirst(&list); node; node = GeoNodeNext(node))
    {
        auto* r = static_cast<GeoRoot*>(GeoNodeData(node));
        if (i < capacity)
        {
            roots[i] = r->t;
            if (mult)
                mult[i] = r->multiplicity;
            ++i;
        }
        GeoFree(r);
    }
    GeoListClear(&list);
    return cnt < 0 ? cnt : i;
}

// Evaluates a curve of n points with d components by de Casteljau's scheme; derivative j goes to
// out[j * d]. Orders above the degree stay 0, and so does everything when n or d is out of range,
// because the zeros are written before that check.
void GeoBezierDerivTriangle(const double* points, int n, int d, double t, int k, double* out)
{
    double work[GEO_MAX_BERNSTEIN * 4];
    for (int j = 0; j <= k; ++j)
        for (int c = 0; c < d; ++c)
            out[j * d + c] = 0;
    if (n < 1 || n > GEO_MAX_BERNSTEIN || d > 4)
        return;
    std::memcpy(work, points, sizeof(double) * n * d);
    const double s = 1 - t;
    for (int level = 0; level < n; ++level)
    {
        const int cnt = n - level; // points on this level
        const int j = cnt - 1;     // derivative order taken from this level
        // A level with j + 1 points yields derivative j. For a cubic (n = 4), level 1 has 3
        // points, and their second difference times 3 * 2 is the second derivative; level 2 has 2
        // points, and their difference times 3 is the first.
        if (j <= k && j > 0)
        {
            // j-th forward difference of the cnt points, times (n-1)(n-2)...(n-j)
            double diff[GEO_MAX_BERNSTEIN * 4];
            std::memcpy(diff, work, sizeof(double) * cnt * d);
            for (int r = 1; r <= j; ++r)
                for (int i = 0; i + r < cnt + 0 && i < cnt - r; ++i)
                    for (int c = 0; c < d; ++c)
                        diff[i * d + c] = diff[(i + 1) * d + c] - diff[i * d + c];
            double f = 1;
            for (int r = 0; r < j; ++r)
                f *= (n - 1 - r);
            for (int c = 0; c < d; ++c)
                out[j * d + c] = diff[c] * f;
        }
        if (cnt == 1)
        {
            for (int c = 0; c < d; ++c)
                out[c] = work[c];
            break;
        }
        for (int i = 0; i < cnt - 1; ++i)
            for (int c = 0; c < d; ++c)
                work[i * d + c] = s * work[i * d + c] + t * work[(i + 1) * d + c];
    }
}

void GeoBezierDerivatives(const double* points, int n, int d, double t, int k, double* out)
{
    GeoBezierDerivTriangle(points, n, d, t, k, out);
}

// Writes 2n - 1 points: the first point of each level builds the left part from the front, the
// last point builds the right part from the back. For n = 4, the left part is points 0..3 and the
// right part 3..6, sharing the curve point at index 3.
void GeoBezierSplitAt(const double* points, int n, int d, double t, double* out)
{
    if (n < 1 || n > GEO_MAX_BERNSTEIN || d > 4)
        return;
    double work[GEO_MAX_BERNSTEIN * 4];
    std::memcpy(work, points, sizeof(double) * n * d);
    const double s = 1 - t;
    for (int level = 0; level < n; ++level)
    {
        const int cnt = n - level;
        std::memcpy(out + level * d, work, sizeof(double) * d);
        std::memcpy(out + (2 * n - 2 - level) * d, work + (cnt - 1) * d, sizeof(double) * d);
        for (int i = 0; i < cnt - 1; ++i)
            for (int c = 0; c < d; ++c)
                work[i * d + c] = s * work[i * d + c] + t * work[(i + 1) * d + c];
    }
}

void GeoBezierSplitHalf(const double* points, int n, int d, double* out)
{
    if (n < 1 || n > GEO_MAX_BERNSTEIN || d > 4)
        return;
    double work[GEO_MAX_BERNSTEIN * 4];
    std::memcpy(work, points, sizeof(double) * n * d);
    for (int level = 0; level < n; ++level)
    {
        const int cnt = n - level;
        std::memcpy(out + level * d, work, sizeof(double) * d);
        std::memcpy(out + (2 * n - 2 - level) * d, work + (cnt - 1) * d, sizeof(double) * d);
        for (int i = 0; i < cnt - 1; ++i)
            for (int c = 0; c < d; ++c)
                work[i * d + c] = 0.5 * (work[i * d + c] + work[(i + 1) * d + c]);
    }
}

// The split goes to a local buffer first, so out needs room for only n points and may be the same
// array as points.
void GeoBezierLeftPart(const double* points, int n, int d, double t, double* out)
{
    if (n < 1 || n > GEO_MAX_BERNSTEIN || d > 4)
        return;
    double split[(2 * GEO_MAX_BERNSTEIN - 1) * 4];
    GeoBezierSplitAt(points, n, d, t, split);
    std::memcpy(out, split, sizeof(double) * n * d);
}

void GeoBezierRightPart(const double* points, int n, int d, double t, double* out)
{
    if (n < 1 || n > GEO_MAX_BERNSTEIN || d > 4)
        return;
    double split[(2 * GEO_MAX_BERNSTEIN - 1) * 4];
    GeoBezierSplitAt(points, n, d, t, split);
    std::memcpy(out, split + (n - 1) * d, sizeof(double) * n * d);
}

// Multiplies two polynomials into m + n - 1 coefficients. The binomials convert to and from the
// Bernstein scaling: (1-t) times t, coefficients 1, 0 and 0, 1, gives 0, 1 / C(2,1) = 0.5, 0. As
// out is cleared first, it must not overlap a or b.
bool GeoBernsteinProduct(const double* a, int m, const double* b, int n, double* out)
{
    if (m < 1 || n < 1 || m + n - 1 > GEO_MAX_BERNSTEIN)
        return false;
    const int da = m - 1, db = n - 1;
    for (int i = 0; i < m + n - 1; ++i)
        out[i] = 0;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            out[i + j] += a[i] * b[j] * GeoBinomial(da, i) * GeoBinomial(db, j) / GeoBinomial(da + db, i + j);
    return true;
}

// Products of components taken with strides, summed with the given signs.
static bool productSum(const double* a, int m, int sa, const double* b, int n, int sb, int ax1, int bx1,
                       int ax2, int bx2, double sign2, double* out, int so)
{
    if (m < 1 || n < 1 || m + n - 1 > GEO_MAX_BERNSTEIN)
        return false;
    const int da = m - 1, db = n - 1;
    for (int i = 0; i < m + n - 1; ++i)
        out[i * so] = 0;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
        {
            const double f = GeoBinomial(da, i) * GeoBinomial(db, j) / GeoBinomial(da + db, i + j);
            const double v = a[i * sa + ax1] * b[j * sb + bx1] + sign2 * a[i * sa + ax2] * b[j * sb + bx2];
            out[(i + j) * so] += f * v;
        }
    return true;
}

bool GeoBernsteinDot(const double* a, int m, const double* b, int n, double* out)
{
    return productSum(a, m, 2, b, n, 2, 0, 0, 1, 1, 1.0, out, 1);
}

bool GeoBernsteinCross(const double* a, int m, const double* b, int n, double* out)
{
    return productSum(a, m, 2, b, n, 2, 0, 1, 1, 0, -1.0, out, 1);
}

// Result pairs are interleaved: even places hold the cross product of components 0 and 1, odd
// places the product of the third components, the weights. So out needs 2 (m + n - 1) doubles.
bool GeoBernsteinRationalCross(const double* a, int m, const double* b, int n, double* out)
{
    return productSum(a, m, 3, b, n, 3, 0, 1, 1, 0, -1.0, out, 2) &&
           productSum(a, m, 3, b, n, 3, 2, 2, 2, 2, 0.0, out + 1, 2);
}

// Same interleaved layout, with x^2 + y^2 in the even places and the squared weight in the odd
// ones, 2 (2n - 1) doubles in all.
bool GeoBernsteinWeightedSquare(const double* p, int n, double* out)
{
    return productSum(p, n, 3, p, n, 3, 0, 0, 1, 1, 1.0, out, 2) &&
           productSum(p, n, 3, p, n, 3, 2, 2, 2, 2, 0.0, out + 1, 2);
}
