/*
 * Does arithmetic on arrays and boxes supplied by the caller, and writes results through the
 * pointers passed in. Only the two linear solvers allocate, and they free their scratch space
 * before returning. The cyclic solver changes its matrix into a plain tridiagonal one, runs the
 * other solver twice and combines the results. Both return false on failure, by which time rhs may
 * already be partly overwritten. Box tests treat edges as inclusive.
 */
#include "geokernel/GeoNumeric.h"

#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <cstring>
#include <utility>

void GeoVecCopy(const double* src, int n, double* dst)
{
    // memmove permits overlapping ranges, so values can be shifted within one array.
    if (n > 0 && src != dst)
        std::memmove(dst, src, sizeof(double) * n);
}

void GeoVecZero(double* v, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = 0;
}

void GeoVecAdd(const double* a, const double* b, int n, double* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

void GeoVecScale(double* v, int n, double s)
{
    for (int i = 0; i < n; ++i)
        v[i] *= s;
}

void GeoVecAxpy(double s, const double* x, int n, double* y)
{
    for (int i = 0; i < n; ++i)
        y[i] += s * x[i];
}

// Since out[i] is written before only later points are read, out may be v itself. With dim 1, the
// values 1, 4, 9 give 3, 5.
void GeoVecDiff(const double* v, int count, int dim, double* out)
{
    for (int i = 0; i + 1 < count; ++i)
        for (int j = 0; j < dim; ++j)
            out[i * dim + j] = v[(i + 1) * dim + j] - v[i * dim + j];
}

bool GeoVecEqual(const double* a, const double* b, int n, double tolerance)
{
    for (int i = 0; i < n; ++i)
        if (std::fabs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

void GeoMinMax(double* a, double* b)
{
    if (*a > *b)
        std::swap(*a, *b);
}

// Rows are not exchanged, so a pivot near zero fails even where reordering could solve the system.
// For diag 2, 2 with off-diagonals 1 and rhs 3, 3, the forward pass gives 1.5 and 1, and the
// backward pass turns 1.5 into 1.5 - 0.5 * 1 = 1.
bool GeoSolveTridiagonal(int n, const double* sub, const double* diag, const double* sup, double* rhs,
                         int dim)
{
    if (n < 1 || dim < 1)
        return false;
    // The scaled upper diagonal goes here rather than into sup, so the matrix arrays stay intact
    // and can be reused for another solve.
    double* c = GeoAllocArray<double>(n);
    if (!c)
        return false;
    bool ok = true;
    double pivot = diag[0];
    if (std::fabs(pivot) <= GeoTolT())
    {
        ok = false;
    }
    else
    {
        c[0] = sup[0] / pivot;
        for (int j = 0; j < dim; ++j)
            rhs[j] /= pivot;
        for (int i = 1; i < n && ok; ++i)
        {
            pivot = diag[i] - sub[i] * c[i - 1];
            if (std::fabs(pivot) <= GeoTolT())
            {
                ok = false;
                break;
            }
            c[i] = i + 1 < n ? sup[i] / pivot : 0.0;
            for (int j = 0; j < dim; ++j)
                rhs[i * dim + j] = (rhs[i * dim + j] - sub[i] * rhs[(i - 1) * dim + j]) / pivot;
        }
        // Back substitution runs from the last row up, as each row needs the finished solution of
        // the row below it.
        if (ok)
            for (int i = n - 2; i >= 0; --i)
                for (int j = 0; j < dim; ++j)
                    rhs[i * dim + j] -= c[i] * rhs[(i + 1) * dim + j];
    }
    GeoFree(c);
    return ok;
}

bool GeoSolveCyclicTridiagonal(int n, const double* sub, const double* diag, const double* sup,
                               double cornerFirst, double cornerLast, double* rhs, int dim)
{
    // Sherman-Morrison: A = B + u v^T with u = (gamma, 0.., cornerLast), v = (1, 0.., cornerFirst/gamma).
    if (n < 3 || dim < 1)
        return false;
    // One block holds both bb and u, so there is a single allocation to check and to free.
    double* work = GeoAllocArray<double>(size_t(n) * 2);
    if (!work)
        return false;
    double* bb = work;
    double* u = work + n;
    // With this choice bb[0] becomes twice diag[0], so the first pivot does not cancel: diag[0] =
    // 4 gives gamma = -4 and bb[0] = 8. Gamma is also a divisor, hence the check on its size.
    const double gamma = -diag[0];
    bool ok = std::fabs(gamma) > GeoTolT();
    if (ok)
    {
        for (int i = 0; i < n; ++i)
            bb[i] = diag[i];
        bb[0] = diag[0] - gamma;
        bb[n - 1] = diag[n - 1] - cornerLast * cornerFirst / gamma;
        for (int i = 0; i < n; ++i)
            u[i] = 0;
        u[0] = gamma;
        u[n - 1] = cornerLast;
        // Both solves use the same unmodified matrix B. Afterwards rhs holds B^-1 rhs and u holds
        // B^-1 u.
        ok = GeoSolveTridiagonal(n, sub, bb, sup, rhs, dim) && GeoSolveTridiagonal(n, sub, bb, sup, u, 1);
    }
    if (ok)
    {
        // This is 1 + v^T u with the solved u. A value near zero means the correction cannot be
        // divided out.
        const double denom = 1.0 + u[0] + cornerFirst * u[n - 1] / gamma;
        if (std::fabs(denom) <= GeoTolT())
        {
            ok = false;
        }
        else
        {
            for (int j = 0; j < dim; ++j)
            {
                // Taken before the inner loop, which overwrites the first and last rows it is
                // computed from.
                const double fact = (rhs[j] + cornerFirst * rhs[(n - 1) * dim + j] / gamma) / denom;
                for (int i = 0; i < n; ++i)
                    rhs[i * dim + j] -= fact * u[i];
            }
        }
    }
    GeoFree(work);
    return ok;
}

// Builds Pascal's triangle row by row, each entry being the sum of two from the row above. Row 3
// starts 1, 3, 3, 1. Row 0 skips the inner loop, so no row before it is read.
void GeoBinomials(int n, double* table)
{
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
            table[i * n + j] = 0;
        table[i * n] = 1;
        for (int j = 1; j <= i; ++j)
            table[i * n + j] = table[(i - 1) * n + j - 1] + (j < i ? table[(i - 1) * n + j] : 0.0);
    }
}

double GeoBinomial(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    double r = 1;
    // Multiplying before dividing keeps each step a whole binomial, as long as the products are
    // exact in a double. C(5, 2) runs 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10.
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

void GeoBoxSetPoint(GeoBox* box, GeoPoint p)
{
    *box = GeoBox{p.x, p.y, p.x, p.y};
}

void GeoBoxUnion(const GeoBox* a, const GeoBox* b, GeoBox* out)
{
    *out = GeoBox{GeoMinOf(a->xmin, b->xmin), GeoMinOf(a->ymin, b->ymin), GeoMaxOf(a->xmax, b->xmax),
                  GeoMaxOf(a->ymax, b->ymax)};
}

// Passing box as both input and output works because GeoBoxUnion computes the whole result before
// assigning it.
void GeoBoxGrowBox(GeoBox* box, const GeoBox* other)
{
    GeoBoxUnion(box, other, box);
}

// A negative d shrinks the box, and one beyond half its width or height leaves min above max.
void GeoBoxInflate(GeoBox* box, double d)
{
    box->xmin -= d;
    box->ymin -= d;
    box->xmax += d;
    box->ymax += d;
}

GeoPoint GeoBoxCentre(const GeoBox* box)
{
    return {(box->xmin + box->xmax) * 0.5, (box->ymin + box->ymax) * 0.5};
}

void GeoBoxAround(GeoPoint c, double w, double h, GeoBox* out)
{
    *out = GeoBox{c.x - w * 0.5, c.y - h * 0.5, c.x + w * 0.5, c.y + h * 0.5};
}

// Divides each point by its weight, so (4, 6, 2) counts as (2, 3). The out box is written only on
// success.
bool GeoBoxOfHomogeneous(const double* pts, int n, GeoBox* out)
{
    if (n < 1)
        return false;
    GeoBox box{};
    for (int i = 0; i < n; ++i)
    {
        const double w = pts[3 * i + 2];
        if (w <= GeoTolT())
            return false;
        const GeoPoint p{pts[3 * i] / w, pts[3 * i + 1] / w};
        // The first point replaces the zeroed box, which would otherwise pull the origin into the
        // result.
        if (i == 0)
            GeoBoxSetPoint(&box, p);
        else
            GeoBoxGrow(&box, p);
    }
    *out = box;
    return true;
}

// Boxes touch unless a gap on some axis exceeds m. With m = 1, a box ending at x = 10 still
// touches one starting at 11.
bool GeoBoxesTouchMargin(const GeoBox* a, const GeoBox* b, double extra)
{
    const double m = GeoTolP() + extra;
    return !(b->xmin - m > a->xmax || a->xmin - m > b->xmax || b->ymin - m > a->ymax ||
             a->ymin - m > b->ymax);
}

bool GeoBoxesTouch(const GeoBox* a, const GeoBox* b)
{
    return GeoBoxesTouchMargin(a, b, 0.0);
}

// Unlike the touch tests, this adds no tolerance of its own; m is the whole margin.
bool GeoBoxContains(const GeoBox* box, GeoPoint p, double m)
{
    return p.x >= box->xmin - m && p.x <= box->xmax + m && p.y >= box->ymin - m && p.y <= box->ymax + m;
}

// The sum of the axis distances needs no square root and is never below the straight distance,
// apart from rounding: (0, 0) to (3, 4) gives 7, against 5.
double GeoManhattanSize(GeoPoint a, GeoPoint b)
{
    return std::fabs(b.x - a.x) + std::fabs(b.y - a.y);
}
