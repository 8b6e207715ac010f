// The kernel's process-wide tolerances: linear T, point P = factor * T, fine F = 0.01 * T.
// They are unguarded: the kernel is used from one thread at a time.
#pragma once

namespace geo_detail
{
struct ToleranceState
{
    double linear = 1e-12;
    double point = 1e-11;
    double fine = 1e-14;
};
extern ToleranceState g_tolerances;
} // namespace geo_detail

// Sets T; P keeps its ratio to T and F becomes 0.01 * T. Returns the tolerance in force
// afterwards (a value that is not finite and positive is refused and T stays).
double GeoSetTolerance(double newT);
// Sets P = T * factor (a factor that is not finite and positive is refused).
void GeoSetToleranceFactor(double factor);
double GeoGetTolerance();
double GeoGetToleranceFactor();
double GeoGetPointTolerance();
double GeoGetFineTolerance();
// The finest tolerance that work on coordinates as large as `magnitude` can honour: a
// test within a finer one is decided by rounding, not by the geometry.
double GeoToleranceFloor(double magnitude);
// Raises T, P and F (keeping their ratios) so that neither T nor P is finer than
// GeoToleranceFloor(magnitude); for use inside a GeoToleranceScope. Returns whether it
// raised them.
bool GeoRaiseToleranceFor(double magnitude);
// |x| <= P
bool GeoIsWithinPointTolerance(double x);
// |x| <= T
bool GeoIsWithinTolerance(double x);

// Inline readers for the kernel's inner loops.
inline double GeoTolT()
{
    return geo_detail::g_tolerances.linear;
}
inline double GeoTolP()
{
    return geo_detail::g_tolerances.point;
}
inline double GeoTolF()
{
    return geo_detail::g_tolerances.fine;
}

// Saves the three tolerances and puts them back when it goes out of scope, so a temporary
// change is undone on every way out of the code that made it.
class GeoToleranceScope
{
public:
    GeoToleranceScope();
    // Saves, then sets T (and optionally the factor first, when factor > 0).
    explicit GeoToleranceScope(double newT, double factor = 0.0);
    ~GeoToleranceScope();
    GeoToleranceScope(const GeoToleranceScope&) = delete;
    GeoToleranceScope& operator=(const GeoToleranceScope&) = delete;

private:
    geo_detail::ToleranceState m_saved;
};
