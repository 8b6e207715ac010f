/*
 * Keeps the three tolerances in one global record that every setter changes in place. P is stored
 * as a value, not as a factor, so its ratio to T is recomputed whenever T moves. A
 * GeoToleranceScope copies the record and writes it back whole, so nested scopes must end in
 * reverse order.
 */
#include "geokernel/GeoTolerance.h"

#include <cmath>

namespace geo_detail
{
ToleranceState g_tolerances;
}

using geo_detail::g_tolerances;

double GeoSetTolerance(double newT)
{
    if (!(std::isfinite(newT) && newT > 0.0))
        return g_tolerances.linear;
    // Read before T is overwritten: from T = 1e-12 and P = 1e-11, setting 1e-6 gives P = 1e-5.
    const double factor = g_tolerances.point / g_tolerances.linear;
    g_tolerances.linear = newT;
    g_tolerances.point = factor * newT;
    g_tolerances.fine = 0.01 * newT;
    return newT;
}

void GeoSetToleranceFactor(double factor)
{
    if (!(std::isfinite(factor) && factor > 0.0))
        return;
    g_tolerances.point = g_tolerances.linear * factor;
}

double GeoGetTolerance()
{
    return g_tolerances.linear;
}
double GeoGetToleranceFactor()
{
    return g_tolerances.point / g_tolerances.linear;
}
double GeoGetPointTolerance()
{
    return g_tolerances.point;
}
double GeoGetFineTolerance()
{
    return g_tolerances.fine;
}

// A magnitude of 1000 gives about 1.4e-11; an infinite or NaN one gives 0, which raises nothing.
double GeoToleranceFloor(double magnitude)
{
    // 64 to 128 units in the last place of the magnitude
    const double floor = std::ldexp(std::fabs(magnitude), -46);
    return std::isfinite(floor) ? floor : 0.0;
}

bool GeoRaiseToleranceFor(double magnitude)
{
    const double floor = GeoToleranceFloor(magnitude);
    // P too, where its factor is below 1
    const double factor = g_tolerances.point / g_tolerances.linear;
    // With factor 0.5 and floor 1e-11, T must reach 2e-11 for P to reach 1e-11.
    const double needed = factor < 1 ? floor / factor : floor;
    if (!(needed > g_tolerances.linear) || !std::isfinite(needed))
        return false;
    GeoSetTolerance(needed);
    return true;
}

bool GeoIsWithinPointTolerance(double x)
{
    return std::fabs(x) <= g_tolerances.point;
}
bool GeoIsWithinTolerance(double x)
{
    return std::fabs(x) <= g_tolerances.linear;
}

GeoToleranceScope::GeoToleranceScope() : m_saved(g_tolerances) {}

GeoToleranceScope::GeoToleranceScope(double newT, double factor) : m_saved(g_tolerances)
{
    // The factor goes first because GeoSetTolerance then carries it over to the new T.
    if (factor > 0.0)
        GeoSetToleranceFactor(factor);
    GeoSetTolerance(newT);
}

GeoToleranceScope::~GeoToleranceScope()
{
    g_tolerances = m_saved;
}
