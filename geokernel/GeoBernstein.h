// Closed-form solvers of degree 1 and 2, roots of Bernstein polynomials, and the Bezier
// derivative, subdivision and product primitives.
#pragma once

#include "geokernel/GeoTypes.h"

// Largest number of coefficients or control points the working buffers take.
constexpr int GEO_MAX_BERNSTEIN = 128;

// Each returns the root count (-1 when every value is a root), roots ascending.
int GeoSolveLinear(double a, double b, double* roots, int* multiplicities);
int GeoSolveQuadratic(double a, double b, double c, double* roots, int* multiplicities);
// The quadratic with Bernstein coefficients b0, b1, b2 on [0, 1]. Its thresholds are relative:
// the coefficients are normalised by their sum before any test, and the sum is taken for
// zero (-1) only up to P times scale, the size the coefficients are measured against (1 for
// coefficients of geometry scaled to unit size, 0 when only exact zeros are none).
int GeoSolveBernstein2(double b0, double b1, double b2, double* roots, int* multiplicities,
                       double scale = 1.0);

// Roots in [0, 1] of the Bernstein polynomial with n coefficients, appended to the list
// as GeoRoot records (allocated with GeoAlloc) in ascending order; -1 when the polynomial
// vanishes identically.
int GeoBernsteinRoots(const double* coeffs, int n, GeoList* roots);
// The same into arrays of the given capacity.
int GeoBernsteinRootsArray(const double* coeffs, int n, double* roots, int* multiplicities, int capacity);
// Recursive isolation of the roots of the (already normalised) polynomial over the global
// interval [t0, t1]; appends to the root list.
void GeoBernsteinRootsIn(const double* coeffs, int n, double t0, double t1, int depth, GeoList* roots);
// Bracketed Newton for a polynomial with exactly one sign change on [0, 1].
bool GeoBernsteinNewtonSafe(const double* coeffs, int n, double* t);
// Multiple-root Newton step from *t: 1 converged, 0 stopped at the best point, -1 failed.
int GeoBernsteinNewton(const double* coeffs, int n, double* t, int* multiplicity);
// Adds a root unless it lies within T of the last listed one; false on exhaustion.
bool GeoRootListAdd(GeoList* roots, double t, int multiplicity);
bool GeoRootListAddEnd(GeoList* roots, double t, int multiplicity, bool atStart);
// Sets multiplicity 2 on roots where the polynomial touches zero without crossing.
void GeoRootClassify(const double* coeffs, int n, GeoList* roots);
// Value (and first two derivatives when wanted) of a scalar Bernstein polynomial.
double GeoBernsteinValue(const double* coeffs, int n, double t, double* d1, double* d2);

// Point and derivatives up to order k ((k + 1) x d values) of a Bezier of n points.
void GeoBezierDerivatives(const double* points, int n, int d, double t, int k, double* out);
void GeoBezierDerivTriangle(const double* points, int n, int d, double t, int k, double* out);
// 2n - 1 points: the left half then the right half, sharing the middle point.
void GeoBezierSplitHalf(const double* points, int n, int d, double* out);
void GeoBezierSplitAt(const double* points, int n, int d, double t, double* out);
// n control points of the part [0, t] / [t, 1]; out may equal points.
void GeoBezierLeftPart(const double* points, int n, int d, double t, double* out);
void GeoBezierRightPart(const double* points, int n, int d, double t, double* out);

// Scalar Bernstein product: m + n - 1 coefficients.
bool GeoBernsteinProduct(const double* a, int m, const double* b, int n, double* out);
// Products of planar vector Bernstein polynomials (m and n points of dimension 2).
bool GeoBernsteinDot(const double* a, int m, const double* b, int n, double* out);
bool GeoBernsteinCross(const double* a, int m, const double* b, int n, double* out);
// For homogeneous points (X, Y, W) a and b: (X_a Y_b - Y_a X_b, W_a W_b) as (x, w) pairs.
bool GeoBernsteinRationalCross(const double* a, int m, const double* b, int n, double* out);
// For n homogeneous points: (X^2 + Y^2, W^2) as 2n - 1 (x, w) pairs.
bool GeoBernsteinWeightedSquare(const double* points, int n, double* out);
