#pragma once
// Builders and probes shared by the tests of scaling by x and y factors and of the affine
// transform.
#include "CadTestSupport.h"

#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"

#include <QString>

#include <cmath>
#include <numbers>

namespace affinetest
{
constexpr double kPi = std::numbers::pi;

// Widths of 0.5 per character at height 1; metrics 0.8 and 0.2.
class FakeFont : public CTextMeasurer
{
public:
    CTextExtent Measure(const CTextStyle&, const CString& text, int n) override
    {
        CTextExtent e;
        e.height = n;
        e.metrics.ascent = 0.8 * n;
        e.metrics.descent = 0.2 * n;
        e.width = 0.5 * n * QString::fromUtf8(text.GetString()).size();
        return e;
    }
};

struct Ellipse
{
    GeoPoint centre{0, 0};
    double a = 0, b = 0, angle = 0;
};

inline bool ReadEllipse(const CCadObject& o, Ellipse* out)
{
    double axes[3];
    if (!o.curve || !GeoConicGetEllipse(o.curve.get(), &out->centre, axes))
        return false;
    out->a = axes[0];
    out->b = axes[1];
    out->angle = axes[2];
    return true;
}

inline bool ReadCircle(const CCadObject& o, GeoPoint* centre, double* radius)
{
    double s0, sw;
    int orientation;
    return o.curve && GeoArcGetData(o.curve.get(), centre, radius, &s0, &sw, &orientation);
}

inline GeoPoint End(CCadObject& o, int which)
{
    GeoPoint p{NAN, NAN};
    o.GetEndPoint(which, &p);
    return p;
}

inline double Dist(GeoPoint a, GeoPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Distance from p to the drawn curve.
inline double DistanceToCurve(CCadObject& o, GeoPoint p)
{
    double x = NAN, y = NAN, angle = 0;
    if (!o.GetNearestPoint(p.x, p.y, &x, &y, &angle))
        return INFINITY;
    return std::hypot(x - p.x, y - p.y);
}

// A polyline (0,0) - (10,0), a counter-clockwise half circle through (15, 5) to (10,10),
// then (0,10).
inline void MakeLineArcLine(CCadObject* o)
{
    o->BeginPolyline(0, 0);
    o->AppendPoint(10, 0);
    o->AppendPointWithBulge(10, 10, 1.0);
    o->AppendPoint(0, 10);
}
} // namespace affinetest
