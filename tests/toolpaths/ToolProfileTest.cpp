// Tool profiles of every kind and the cutting width measured on them.
#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/Tool.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
struct Geometry
{
    int kind;
    double D, R = 0, A = 0, F = 0, d = 0, s = 0, H = 0, h = 0;
};

CTool ToolOf(const Geometry& g)
{
    CTool t;
    t.Tipo = g.kind;
    t.DD_par_mm = g.D;
    t.R_par_mm = g.R;
    t.A_par_mm = g.A;
    t.F_par_mm = g.F;
    t.d_par_mm = g.d;
    t.s_par_mm = g.s;
    t.HH_par_mm = g.H;
    t.h_par_mm = g.h;
    return t;
}

CRectD ExtentsOf(CGVKCurves& c)
{
    CRectD r;
    c.RecalcExtents(FALSE);
    c.GetExtents(&r, FALSE);
    return r;
}

// A valid geometry of every kind, with the height the profile reaches.
struct KindCase
{
    Geometry g;
    double height;
};
const KindCase kKinds[] = {
    {{0, 6}, 6},
    {{1, 6}, 6},
    {{2, 6, 1}, 4},
    {{3, 10, 0, 90}, 10},
    {{4, 6, 0.5, 30}, 0},
    {{5, 6, 0, 30, 1}, 0},
    {{6, 6, 0.5, 30, 1}, 2.964 + 3},
    {{7, 20, 4, 0, 0, 4}, 18},
    {{8, 20, 2, 0, 0, 4, 3}, 14},
    {{9, 12, 3, 0, 0, 4}, 9},
    {{10, 30, 0, 10, 0, 6, 0, 12, 4}, 27},
    {{11, 16, 6, 0, 0, 8}, 16.0 / 6 + 6},
    {{12, 30, 0, 15, 0, 6, 0, 12, 4}, 27},
};

TEST(ToolProfileTest, EveryKindIsSymmetricAndSpansItsDiameter)
{
    for (const KindCase& k : kKinds)
    {
        const CTool t = ToolOf(k.g);
        CGVKCurves c;
        t.BuildProfile(&c);
        ASSERT_GT(c.GetSize(), 0) << k.g.kind;
        ASSERT_EQ(c.GetSize() % 2, 0) << "each half has its mirror: " << k.g.kind;
        const CRectD r = ExtentsOf(c);
        EXPECT_NEAR(r.left, -k.g.D / 2, 1e-6) << k.g.kind;
        EXPECT_NEAR(r.right, k.g.D / 2, 1e-6) << k.g.kind;
        EXPECT_NEAR(r.bottom, 0.0, 1e-6) << "the tip at the origin: " << k.g.kind;
        if (k.height > 0)
        {
            EXPECT_NEAR(r.top, k.height, 2e-3) << k.g.kind;
        }
        // Mirror pairs: the first half's vertices negated in x are the second half's.
        const int half = c.GetSize() / 2;
        for (int i = 0; i < half; ++i)
        {
            CVertexList a, b;
            c.GetAt(i)->GetPolylineVertices(&a);
            c.GetAt(i + half)->GetPolylineVertices(&b);
            ASSERT_EQ(a.GetSize(), b.GetSize()) << k.g.kind;
            for (INT_PTR v = 0; v < a.GetSize(); ++v)
            {
                EXPECT_NEAR(a[v]->x, -b[v]->x, 1e-9) << k.g.kind;
                EXPECT_NEAR(a[v]->y, b[v]->y, 1e-9) << k.g.kind;
            }
        }
    }
}

TEST(ToolProfileTest, InvalidGeometriesBuildNothing)
{
    const Geometry cases[] = {
        {0, 0},                          // no diameter
        {0, 0.5e-7},                     // below e
        {2, 6, 3.0 + 1e-6},              // R beyond D/2
        {4, 6, 3.1, 30},                 // tip wider than the tool
        {5, 60, 0, 10, 1},               // the side never reaches D/2 within 100 mm
        {6, 6, 2, 30, 1.5},              // R + F beyond D/2
        {7, 20, 5, 0, 0, 1},             // 4R + d beyond D
        {8, 20, 4, 0, 0, 4, 1},          // d + 2s + 4R beyond D
        {9, 10, 4, 0, 0, 3},             // 2R + d beyond D
        {10, 10, 0, 45, 0, 6, 0, 12, 4}, // 2a + d beyond D
        {11, 30, 6, 0, 0, 8},            // the cove never reaches D/2
        {12, 10, 0, 45, 0, 6, 0, 12, 4}, // 2G + d beyond D
        {12, 10, 0, 0, 0, 12, 0, 12, 4}, // D below d
        {13, 10},                        // no such kind
        {-1, 10},                        // a group
    };
    for (const Geometry& g : cases)
    {
        CGVKCurves c;
        ToolOf(g).BuildProfile(&c);
        EXPECT_EQ(c.GetSize(), 0) << g.kind << " D " << g.D;
    }
    // The boundary itself is valid.
    CGVKCurves c;
    ToolOf({2, 6, 3.0}).BuildProfile(&c);
    EXPECT_GT(c.GetSize(), 0);
}

TEST(ToolProfileTest, CuttingWidthsOverDepths)
{
    struct Case
    {
        Geometry g;
        double depth, width;
    };
    const Case cases[] = {
        {{0, 6}, 1.5, 2 * std::sqrt(9 - 1.5 * 1.5)},
        {{0, 6}, 3, 6},
        {{0, 6}, 50, 6}, // above the profile: the full width
        {{1, 6}, 0.5, 6},
        {{3, 10, 0, 90}, 2, 4},
        {{3, 10, 0, 90}, 20, 10},
        {{3, 10, 0, 60}, 8.660254, 10},
        {{6, 6, 0.5, 30, 1}, 0.25, 2 * (1 + 0.5 * std::cos(M_PI / 6))},
        {{6, 6, 0.5, 30, 1}, 2.964, 6},
        {{5, 6, 0, 30, 1}, 0, 2},                // the flat bottom
        {{10, 30, 0, 10, 0, 6, 0, 4, 4}, 1, 30}, // H = h: the flat profile
        {{0, 0}, 1, 0},                          // invalid: no width
    };
    for (const Case& c : cases)
    {
        const CTool t = ToolOf(c.g);
        EXPECT_NEAR(t.GetCuttingWidth(c.depth, FALSE), c.width, 2e-3) << c.g.kind << " at " << c.depth;
        EXPECT_NEAR(t.GetCuttingWidth(c.depth, TRUE), c.width / 25.4, 2e-3 / 25.4) << c.g.kind;
    }
}

TEST(ToolProfileTest, FlatRaisedPanelIsAsWideAsTheToolAndHalfAsHigh)
{
    CGVKCurves c;
    ToolOf({10, 30, 0, 10, 0, 6, 0, 4, 4}).BuildProfile(&c);
    const CRectD r = ExtentsOf(c);
    EXPECT_NEAR(r.right - r.left, 30, 1e-9);
    EXPECT_NEAR(r.top, 15, 1e-9);
}
} // namespace
