#pragma once
// Builders and checks shared by the geometry tests: regions from point lists, a GEOS
// context, region validity after booleans and offsets, and seeded noisy outlines.
#include "CadTestSupport.h"

#include "core/GeosContext.h"
#include "drawgeom/GeosConversion.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using Ring = std::vector<GeoPoint>;

inline Ring Square(double x, double y, double side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

inline Ring Reversed(Ring r)
{
    return Ring(r.rbegin(), r.rend());
}

// A closed polyline through the points, back to the first.
inline void MakeClosedPolyline(CCadObject* e, const Ring& pts)
{
    Ring closed = pts;
    closed.push_back(pts.front());
    MakePolyline(e, closed);
}

// A Region with the outline and holes (any orientation given; the region keeps its own).
inline bool MakeRegion(CCadObject* e, const Ring& outline, const std::vector<Ring>& holes = {})
{
    CCadObject contour;
    MakeClosedPolyline(&contour, outline);
    if (!e->SetRegionFrom(contour, FALSE, FALSE, FALSE))
        return false;
    for (const Ring& h : holes)
    {
        CCadObject hole;
        MakeClosedPolyline(&hole, h);
        if (!e->AddRegionHole(hole, FALSE, FALSE, FALSE))
            return false;
    }
    e->NormalizeRegionOrientation();
    return true;
}

// The area of a Region (outline less holes) or a closed polyline.
inline double EntityArea(CCadObject* e)
{
    return e->GetArea();
}

inline double TotalArea(const CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* e : c)
        a += EntityArea(e);
    return a;
}

// GEOS set up once per test; the builder of the geometry arrays installed.
class GeosTest : public CadTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallGeosContext());
        InstallGeosEntityGeometryBuilder();
        ClearGeosError();
    }
    static GEOSContextHandle_t Ctx() { return GeosContext(); }
    static double Area(const GEOSGeometry* g)
    {
        double a = 0;
        GEOSArea_r(GeosContext(), g, &a);
        return a;
    }
};

// A Region is valid when its loops are closed, the outline runs clockwise and the holes
// counter-clockwise (y up), and GEOS finds its polygon valid (no self-crossing).
inline ::testing::AssertionResult IsValidRegionEntity(CCadObject* r)
{
    if (r->type != CAD_OBJ_REGION || !r->curve)
        return ::testing::AssertionFailure() << "not a region";
    if (!GeoCurveIsClosed(r->curve.get()) && !r->IsClosed())
        return ::testing::AssertionFailure() << "outline open";
    if (!CCadObject::IsClockwise(r->curve.get()))
        return ::testing::AssertionFailure() << "outline not clockwise";
    for (int i = 0; i < r->GetRegionHoleCount(); ++i)
        if (CCadObject::IsClockwise(r->GetRegionHole(i)->curve.get()))
            return ::testing::AssertionFailure() << "hole " << i << " clockwise";
    CGeosGeometryPtr g(r->CreateGeosGeometry(FALSE));
    if (!g || GEOSisValid_r(GeosContext(), g.Get()) != 1)
        return ::testing::AssertionFailure() << "GEOS polygon not valid";
    return ::testing::AssertionSuccess();
}

// A star-like outline of n vertices around (cx, cy): radius r with noise, counter-clockwise.
inline Ring NoisyOutline(std::mt19937& rng, int n, double cx, double cy, double r, double noise)
{
    std::uniform_real_distribution<double> u(-noise, noise);
    Ring ring;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n;
        const double rr = r * (1 + u(rng));
        ring.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return ring;
}

inline GEOSGeometry* GeosPolygonOf(const Ring& ring)
{
    GEOSContextHandle_t ctx = GeosContext();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(ring.size() + 1), 2);
    for (size_t i = 0; i <= ring.size(); ++i)
        GEOSCoordSeq_setXY_r(ctx, seq, static_cast<unsigned>(i), ring[i % ring.size()].x,
                             ring[i % ring.size()].y);
    return GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, seq), nullptr, 0);
}
