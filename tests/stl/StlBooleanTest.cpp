// Mesh Booleans of closed solids: the cube cases with their volumes worked out by hand, over
// the three operations and both ways of gathering the result; what a call may touch in the
// result list; refused operands; the surface-only option on an open sheet.
#include "stl/StlBoolean.h"
#include "MeshFixtures.h"
#include "platform/ui/MessageBox.h"
#include "stl/EdgeMap3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
enum Op
{
    kUnion,
    kDifference,
    kIntersection
};
const char* const kOpNames[] = {"union", "difference", "intersection"};

std::unique_ptr<CStlSolid> BoxSolid(const CPoint3D& lo, const CPoint3D& hi, const char* name = "box")
{
    auto s = std::make_unique<CStlSolid>();
    s->name = name;
    meshfix::Box(s->facets, lo, hi);
    return s;
}

int RunOp(CStlBoolean& b, Op op, CStlSolid* a, CStlSolid* c, CStlSolidList* out, int oneSolid)
{
    switch (op)
    {
    case kUnion:
        return b.Union(a, c, out, oneSolid);
    case kDifference:
        return b.Difference(a, c, out, oneSolid);
    default:
        return b.Intersection(a, c, out, oneSolid);
    }
}

double FacetArea(const CFacet3D& f)
{
    CPoint3D n;
    CrossProduct(n, f.p[1] - f.p[0], f.p[2] - f.p[0]);
    return VectorLength(n) / 2;
}

bool ClosedAndConsistent(CStlSolid& s)
{
    CEdgeMap3D map;
    map.Build(s.facets, 0);
    int open = 0, misoriented = 0, overused = 0;
    return map.CountDefects(&open, &misoriented, &overused) == 1;
}

double Volume(const CStlSolidList& list, int from = 0)
{
    double v = 0;
    for (int i = from; i < list.GetSize(); ++i)
        v += list.GetAt(i)->GetVolume(0);
    return v;
}

class StlBooleanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
    }
    void TearDown() override { SetMessageBoxHandler({}); }

    std::vector<std::string> messages;
};
} // namespace

// Cubes apart, overlapping, sharing faces that face the same way, touching (faces facing
// opposite ways), pocketed from one face, nested either way, and a bar cut in two.
TEST_F(StlBooleanTest, CubeCases)
{
    struct Case
    {
        const char* name;
        CPoint3D aLo, aHi, bLo, bHi;
        double volume[3];
        int solids[2][3]; // [oneSolid][op]
    };
    const Case cases[] = {
        {"apart", {0, 0, 0}, {1, 1, 1}, {10, 10, 10}, {11, 11, 11}, {2, 1, 0}, {{2, 1, 0}, {2, 1, 0}}},
        {"overlapping", {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {15, 7, 1}, {{1, 1, 1}, {1, 1, 1}}},
        {"same-facing faces", {0, 0, 0}, {2, 2, 2}, {1, 0, 0}, {3, 2, 2}, {12, 4, 4}, {{1, 1, 1}, {1, 1, 1}}},
        {"touching", {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 1, 1}, {2, 1, 0}, {{1, 1, 0}, {1, 1, 0}}},
        {"pocket", {0, 0, 0}, {3, 3, 3}, {1, 1, 2}, {2, 2, 3}, {27, 26, 1}, {{1, 1, 1}, {1, 1, 1}}},
        // The cavity stays with the shell around it: one solid either way.
        {"inner B", {0, 0, 0}, {4, 4, 4}, {1, 1, 1}, {2, 2, 2}, {64, 63, 1}, {{1, 1, 1}, {1, 1, 1}}},
        {"inner A", {1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {4, 4, 4}, {64, 0, 1}, {{1, 0, 1}, {1, 0, 1}}},
        {"cut in two", {0, 0, 0}, {3, 1, 1}, {1, -1, -1}, {2, 2, 2}, {11, 2, 1}, {{1, 2, 1}, {1, 1, 1}}},
    };
    for (const Case& c : cases)
        for (int op = 0; op < 3; ++op)
            for (int oneSolid : {0, 1})
            {
                SCOPED_TRACE(std::string(c.name) + " " + kOpNames[op] + " oneSolid " +
                             std::to_string(oneSolid));
                auto a = BoxSolid(c.aLo, c.aHi, "A");
                auto b = BoxSolid(c.bLo, c.bHi, "B");
                CStlBoolean boolean;
                CStlSolidList result;
                ASSERT_EQ(RunOp(boolean, static_cast<Op>(op), a.get(), b.get(), &result, oneSolid), 1);
                EXPECT_EQ(result.GetSize(), c.solids[oneSolid][op]);
                EXPECT_NEAR(Volume(result), c.volume[op], 1e-9);
                for (const auto& s : result)
                {
                    EXPECT_TRUE(ClosedAndConsistent(*s));
                    EXPECT_GT(s->GetVolume(0), 0);
                }
                // The operands keep their corners.
                EXPECT_NEAR(a->GetVolume(0), (c.aHi.x - c.aLo.x) * (c.aHi.y - c.aLo.y) * (c.aHi.z - c.aLo.z),
                            1e-12);
                EXPECT_EQ(a->facets.GetSize(), 12);
            }
    EXPECT_TRUE(messages.empty());
}

// Only the solids a call appends are rounded, repaired or dropped; ClearResult replaces the
// list's content on the apart path as well as on the cut one.
TEST_F(StlBooleanTest, EarlierSolidsOfTheResultList)
{
    const double odd = 0.12345678901234567;
    for (int op = 0; op < 3; ++op)
        for (bool apart : {false, true})
            for (int clear : {0, 1})
            {
                SCOPED_TRACE(std::string(kOpNames[op]) + (apart ? " apart" : " overlapping") + " clear " +
                             std::to_string(clear));
                CStlSolidList result;
                // A flat open sliver with a corner off the rounding grid: a new solid like
                // it would be rounded and dropped.
                CStlSolid* old = result.AddNew();
                meshfix::AddFacet(old->facets, {odd, 0, 0}, {1, 0, 0}, {0, 1, 0});
                auto a = BoxSolid({0, 0, 0}, {2, 2, 2});
                auto b = apart ? BoxSolid({5, 5, 5}, {6, 6, 6}) : BoxSolid({1, 1, 1}, {3, 3, 3});
                CStlBoolean boolean;
                boolean.ClearResult = clear;
                boolean.RepairResult = 1;
                ASSERT_EQ(RunOp(boolean, static_cast<Op>(op), a.get(), b.get(), &result, 0), 1);
                const double expected[2][3] = {{15, 7, 1}, {9, 8, 0}};
                if (clear)
                {
                    for (const auto& s : result)
                        EXPECT_NE(s.get(), old);
                    EXPECT_NEAR(Volume(result), expected[apart][op], 1e-9);
                }
                else
                {
                    ASSERT_GE(result.GetSize(), 1);
                    ASSERT_EQ(result.GetAt(0), old);
                    ASSERT_EQ(old->facets.GetSize(), 1);
                    EXPECT_EQ(old->facets.GetAt(0)->p[0].x, odd);
                    EXPECT_NEAR(Volume(result, 1), expected[apart][op], 1e-9);
                }
            }
}

// Operands the operation cannot take: 0, the result list and the operands as they were, and
// the message only when asked for; the good operand overlapping or far away.
TEST_F(StlBooleanTest, RefusedOperandsChangeNothing)
{
    struct Case
    {
        const char* name;
        void (*make)(CFacetList3D&);
    };
    const Case cases[] = {
        {"empty", [](CFacetList3D&) {}},
        {"open",
         [](CFacetList3D& l)
         {
             meshfix::Box(l, {0, 0, 0}, {1, 1, 1});
             l.DeleteAt(3);
         }},
        {"self-crossing",
         [](CFacetList3D& l)
         {
             meshfix::Box(l, {0, 0, 0}, {1, 1, 1});
             meshfix::Box(l, {0.5, 0.5, 0.5}, {1.5, 1.5, 1.5});
         }},
        {"inward",
         [](CFacetList3D& l)
         {
             meshfix::Box(l, {0, 0, 0}, {1, 1, 1});
             l.FlipAll();
         }},
        {"flat",
         [](CFacetList3D& l)
         {
             meshfix::AddFacet(l, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
             meshfix::AddFacet(l, {0, 0, 0}, {0, 1, 0}, {1, 0, 0});
         }},
        // The box's top corner edge 4-5 split on the top only, the gap closed by a facet
        // whose corners lie on one line.
        {"degenerate",
         [](CFacetList3D& l)
         {
             meshfix::Box(l, {0, 0, 0}, {1, 1, 1});
             const CPoint3D v4(0, 0, 1), v5(1, 0, 1), v6(1, 1, 1), m(0.5, 0, 1);
             l.DeleteAt(2); // (4, 5, 6)
             meshfix::AddFacet(l, v4, m, v6);
             meshfix::AddFacet(l, m, v5, v6);
             meshfix::AddFacet(l, v4, v5, m);
         }},
        {"not finite",
         [](CFacetList3D& l)
         {
             meshfix::Box(l, {0, 0, 0}, {1, 1, 1});
             l.GetAt(5)->p[1].x = std::numeric_limits<double>::infinity();
         }},
        // A fin on an edge: three facets meet there.
        {"edge of three facets",
         [](CFacetList3D& l)
         {
             meshfix::Box(l, {0, 0, 0}, {1, 1, 1});
             meshfix::AddFacet(l, {0, 0, 1}, {1, 0, 1}, {0.5, -1, 1.5});
         }},
    };
    for (const Case& c : cases)
        for (int op = 0; op < 3; ++op)
            for (bool badFirst : {true, false})
                for (bool far : {false, true})
                    for (int show : {0, 1})
                    {
                        SCOPED_TRACE(std::string(c.name) + " " + kOpNames[op] +
                                     (badFirst ? " as A" : " as B") + (far ? " far" : " near") + " show " +
                                     std::to_string(show));
                        CStlSolid bad;
                        c.make(bad.facets);
                        CStlSolid copy;
                        copy.facets.Copy(bad.facets);
                        auto good = far ? BoxSolid({50, 50, 50}, {51, 51, 51})
                                        : BoxSolid({0.5, 0.25, 0.25}, {2, 2, 2});
                        CStlSolidList result;
                        CStlSolid* old = result.AddNew();
                        meshfix::Tetrahedron(old->facets);
                        messages.clear();
                        CStlBoolean boolean;
                        boolean.ShowMessages = show;
                        CStlSolid* a = badFirst ? &bad : good.get();
                        CStlSolid* b = badFirst ? good.get() : &bad;
                        EXPECT_EQ(RunOp(boolean, static_cast<Op>(op), a, b, &result, 0), 0);
                        ASSERT_EQ(result.GetSize(), 1);
                        EXPECT_EQ(result.GetAt(0), old);
                        EXPECT_EQ(old->facets.GetSize(), 4);
                        EXPECT_EQ(messages,
                                  show ? std::vector<std::string>{"Internal problem in Stl Boolean operation"}
                                       : std::vector<std::string>{});
                        ASSERT_EQ(bad.facets.GetSize(), copy.facets.GetSize());
                        for (int i = 0; i < bad.facets.GetSize(); ++i)
                            for (int k = 0; k < 3; ++k)
                            {
                                const CPoint3D &p = bad.facets.GetAt(i)->p[k],
                                               &q = copy.facets.GetAt(i)->p[k];
                                EXPECT_TRUE((p.x == q.x || (std::isnan(p.x) && std::isnan(q.x))) &&
                                            p.y == q.y && p.z == q.z);
                            }
                    }
    // No operand, no result list, one solid twice.
    auto box = BoxSolid({0, 0, 0}, {1, 1, 1});
    CStlSolidList result;
    CStlBoolean boolean;
    boolean.ShowMessages = 0;
    EXPECT_EQ(boolean.Union(nullptr, box.get(), &result, 1), 0);
    EXPECT_EQ(boolean.Difference(box.get(), nullptr, &result, 1), 0);
    EXPECT_EQ(boolean.Intersection(box.get(), box.get(), nullptr, 1), 0);
    EXPECT_EQ(boolean.Union(box.get(), box.get(), &result, 1), 0);
    EXPECT_EQ(result.GetSize(), 0);
}

// The surface-only option: an open strip (z = 0, x 0 to 10, y 0 to 2) less a box across it
// (x 3 to 6) keeps the strip's parts outside the box, still open and in its plane; the
// intersection keeps the part inside. A closed A gives its surface only.
TEST_F(StlBooleanTest, FirstOperandOnlyKeepsAnOpenSheetOpen)
{
    for (int op : {kDifference, kIntersection})
        for (int oneSolid : {0, 1})
        {
            SCOPED_TRACE(std::string(kOpNames[op]) + " oneSolid " + std::to_string(oneSolid));
            CStlSolid strip;
            for (int i = 0; i < 20; ++i)
                strip.AddQuad({i * 0.5, 0, 0}, {i * 0.5 + 0.5, 0, 0}, {i * 0.5 + 0.5, 2, 0}, {i * 0.5, 2, 0});
            auto box = BoxSolid({3, -1, -1}, {6, 3, 1});
            CStlSolidList result;
            CStlBoolean boolean;
            // Without the option an open A is refused.
            boolean.ShowMessages = 0;
            EXPECT_EQ(RunOp(boolean, static_cast<Op>(op), &strip, box.get(), &result, oneSolid), 0);
            EXPECT_EQ(result.GetSize(), 0);
            boolean.FirstOperandOnly = 1;
            ASSERT_EQ(RunOp(boolean, static_cast<Op>(op), &strip, box.get(), &result, oneSolid), 1);
            const int parts = op == kDifference && !oneSolid ? 2 : 1;
            ASSERT_EQ(result.GetSize(), parts);
            double area = 0, minX = 1e9, maxX = -1e9;
            for (const auto& s : result)
            {
                CEdgeMap3D map;
                map.Build(s->facets, 0);
                int open = 0, misoriented = 0, overused = 0;
                map.CountDefects(&open, &misoriented, &overused);
                EXPECT_GT(open, 0);
                EXPECT_EQ(misoriented, 0);
                for (const auto& f : s->facets)
                {
                    area += FacetArea(*f);
                    // No face of the box: every corner in the strip's plane, facing up.
                    for (const CPoint3D& p : f->p)
                    {
                        EXPECT_EQ(p.z, 0);
                        minX = std::min(minX, p.x);
                        maxX = std::max(maxX, p.x);
                    }
                    EXPECT_GT(f->GetNormal().z, 0.999);
                }
            }
            EXPECT_NEAR(area, op == kDifference ? 14 : 6, 1e-9);
            EXPECT_NEAR(minX, op == kDifference ? 0 : 3, 1e-12);
            EXPECT_NEAR(maxX, op == kDifference ? 10 : 6, 1e-12);
        }

    auto a = BoxSolid({0, 0, 0}, {2, 2, 2});
    auto b = BoxSolid({1, -1, -1}, {3, 3, 3});
    CStlSolidList result;
    CStlBoolean boolean;
    boolean.FirstOperandOnly = 1;
    ASSERT_EQ(boolean.Difference(a.get(), b.get(), &result, 1), 1);
    ASSERT_EQ(result.GetSize(), 1);
    double area = 0;
    for (const auto& f : result.GetAt(0)->facets)
    {
        area += FacetArea(*f);
        for (const CPoint3D& p : f->p)
            EXPECT_LE(p.x, 1 + 1e-12);
    }
    // A's surface outside B: its face at x = 0 (area 4) and the halves of four side faces
    // (2 each), without a cap at x = 1.
    EXPECT_NEAR(area, 4 + 4 * 2, 1e-9);
}
