#pragma once
// What the kernel tests share: an owning curve pointer, a fixture that runs each test at
// a fine tolerance and puts the tolerances back, and the point at a curve parameter.
#include "geokernel/GeoKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

struct CurveDeleter
{
    void operator()(GeoCurve* c) const { GeoCurveFree(c); }
};
using CurvePtr = std::unique_ptr<GeoCurve, CurveDeleter>;

class FineToleranceTest : public ::testing::Test
{
protected:
    GeoToleranceScope restore;
    void SetUp() override
    {
        GeoSetToleranceFactor(10);
        GeoSetTolerance(1e-12);
    }
};

inline GeoPoint at(const GeoCurve* c, double t)
{
    GeoParam p{t, 0, 0};
    GeoCurveFixIndex(c, &p);
    GeoPoint q{NAN, NAN};
    EXPECT_TRUE(GeoCurvePointAtParam(c, &p, &q));
    return q;
}
