#pragma once
// Shared set-up of the drawing tests: the kernel and program tolerances of a started
// program, and small builders of entities.
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/RectD.h"
#include "core/Segment.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// Kernel linear tolerance 1e-6 with factor 10000, TollUnits 0.02; restored afterwards.
class CadTest : public ::testing::Test
{
protected:
    CadTest() : m_scope(1e-6, 10000.0), m_savedToll(g_Opzioni.m_dTollUnits) { g_Opzioni.m_dTollUnits = 0.02; }
    ~CadTest() override { g_Opzioni.m_dTollUnits = m_savedToll; }

private:
    GeoToleranceScope m_scope;
    double m_savedToll;
};

template <class P> class CadTestWithParam : public CadTest, public ::testing::WithParamInterface<P>
{
};

inline void MakePolyline(CCadObject* e, std::initializer_list<GeoPoint> points)
{
    auto it = points.begin();
    e->BeginPolyline(it->x, it->y);
    for (++it; it != points.end(); ++it)
        e->AppendPointFast(it->x, it->y);
}

inline void MakePolyline(CCadObject* e, const std::vector<GeoPoint>& points)
{
    e->BeginPolyline(points.front().x, points.front().y);
    for (size_t i = 1; i < points.size(); ++i)
        e->AppendPointFast(points[i].x, points[i].y);
}

// The start point and the end point of every segment of the drawn curve.
inline std::vector<GeoPoint> Vertices(CCadObject& e)
{
    CVertexList list;
    std::vector<GeoPoint> out;
    if (e.GetPolylineVertices(&list))
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            out.push_back({list[i]->x, list[i]->y});
    return out;
}

inline void ExpectVertices(CCadObject& e, std::initializer_list<GeoPoint> expected, double tol = 1e-9)
{
    const std::vector<GeoPoint> got = Vertices(e);
    ASSERT_EQ(got.size(), expected.size());
    size_t i = 0;
    for (const GeoPoint& p : expected)
    {
        EXPECT_NEAR(got[i].x, p.x, tol) << "vertex " << i;
        EXPECT_NEAR(got[i].y, p.y, tol) << "vertex " << i;
        ++i;
    }
}
