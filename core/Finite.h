#pragma once
// Whether values are finite numbers: the one check for the scalars, points and rectangles
// that the code tests before it computes with them.
#include "core/RectD.h"
#include "core/VertexList.h"
#include "geokernel/GeoTypes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

inline bool Finite(double v)
{
    return std::isfinite(v);
}

inline bool Finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

inline bool Finite(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

inline bool Finite(const VERTEX& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

inline bool Finite(GeoPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

inline bool Finite(const CRectD& r)
{
    return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top) && std::isfinite(r.bottom);
}
