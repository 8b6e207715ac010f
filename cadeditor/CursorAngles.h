#pragma once
// Angle helpers of the cursor snapping rules (polar, ortho, radial) of the drawing views.
#include "core/VertexList.h"

#include <cmath>

namespace cursorangles
{
constexpr double kTiny = 1e-7;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// The angle in [0, 2 pi).
inline double Wrap(double a)
{
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// The shortest angular difference, 0 .. pi.
inline double AngleBetween(double a, double b)
{
    const double d = Wrap(a - b);
    return d > kPi ? kTwoPi - d : d;
}

inline double DirectionOf(const VERTEX& from, const VERTEX& to)
{
    return Wrap(std::atan2(to.y - from.y, to.x - from.x));
}

// Takes the point when it is finite; false leaves the target.
inline bool Take(VERTEX* target, double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    target->x = x;
    target->y = y;
    return true;
}
} // namespace cursorangles
