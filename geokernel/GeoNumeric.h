// Small numeric utilities of the kernel: vectors of doubles, tridiagonal solvers,
// binomial coefficients and GeoBox operations.
#pragma once

#include "geokernel/GeoTypes.h"

#include <cmath>

void GeoVecCopy(const double* src, int n, double* dst);
void GeoVecZero(double* v, int n);
void GeoVecAdd(const double* a, const double* b, int n, double* out);
void GeoVecScale(double* v, int n, double s);
void GeoVecAxpy(double s, const double* x, int n, double* y); // y += s*x
// out[i] = v[i + dim] - v[i] over count points of dim components (count - 1 results).
void GeoVecDiff(const double* v, int count, int dim, double* out);
bool GeoVecEqual(const double* a, const double* b, int n, double tolerance);
void GeoMinMax(double* a, double* b); // orders so that *a <= *b

// Thomas algorithm: sub[i] * x[i-1] + diag[i] * x[i] + sup[i] * x[i+1] = rhs[i] for n rows,
// with dim right-hand sides per row stored contiguously (rhs is overwritten by the
// solution). Fails when a pivot is not greater than T in magnitude.
bool GeoSolveTridiagonal(int n, const double* sub, const double* diag, const double* sup, double* rhs,
                         int dim);
// The periodic variant: row 0 also has cornerFirst in the last column and row n-1 has
// cornerLast in the first column. Needs n >= 3.
bool GeoSolveCyclicTridiagonal(int n, const double* sub, const double* diag, const double* sup,
                               double cornerFirst, double cornerLast, double* rhs, int dim);

// table[i * n + j] = C(i, j) for 0 <= j <= i < n (0 above the diagonal).
void GeoBinomials(int n, double* table);
double GeoBinomial(int n, int k);

// std::fmin and std::fmax: equal values other than zeros have the same bits, so only zeros
// of either sign and unordered values are left to the library.
inline double GeoMinOf(double a, double b)
{
    if (a < b)
        return a;
    if (b < a || (a == b && a != 0))
        return b;
    return std::fmin(a, b);
}

inline double GeoMaxOf(double a, double b)
{
    if (a > b)
        return a;
    if (b > a || (a == b && a != 0))
        return b;
    return std::fmax(a, b);
}

// GeoMinOf and GeoMaxOf to the bit without a branch on the order of the values, for values
// in no foreseeable order: only zeros and unordered values, where the plain choice may
// differ, are left to the library.
inline double GeoMinOfUnordered(double a, double b)
{
    const double m = a < b ? a : b;
    return std::fabs(m) > 0 ? m : std::fmin(a, b); // false for zeros and NaN
}

inline double GeoMaxOfUnordered(double a, double b)
{
    const double m = a > b ? a : b;
    return std::fabs(m) > 0 ? m : std::fmax(a, b);
}

// GeoBox operations.
void GeoBoxSetPoint(GeoBox* box, GeoPoint p);
inline void GeoBoxGrow(GeoBox* box, GeoPoint p)
{
    if (p.x < box->xmin)
        box->xmin = p.x;
    else if (p.x > box->xmax)
        box->xmax = p.x;
    if (p.y < box->ymin)
        box->ymin = p.y;
    else if (p.y > box->ymax)
        box->ymax = p.y;
}
void GeoBoxUnion(const GeoBox* a, const GeoBox* b, GeoBox* out);
void GeoBoxGrowBox(GeoBox* box, const GeoBox* other);
void GeoBoxInflate(GeoBox* box, double distance);
GeoPoint GeoBoxCentre(const GeoBox* box);
void GeoBoxAround(GeoPoint centre, double width, double height, GeoBox* out);
// Box of n homogeneous points (x*w, y*w, w); false when a weight is not greater than T.
bool GeoBoxOfHomogeneous(const double* points, int n, GeoBox* out);
bool GeoBoxesTouch(const GeoBox* a, const GeoBox* b);
bool GeoBoxesTouchMargin(const GeoBox* a, const GeoBox* b, double extra);
bool GeoBoxContains(const GeoBox* box, GeoPoint p, double margin);
double GeoManhattanSize(GeoPoint a, GeoPoint b);
