// Which operand edge gives a boolean result edge its attributes (edge flags and the curve's
// user value): the edge of the operand whose boundary the result edge lies on, and where the
// two boundaries run together the same way, the first operand's. Neither may depend on
// where the records happen to lie in memory.
#include "RegionValidity.h"
#include "TopologyHelpers.h"

#include "geokernel/GeoRegionBoolean.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using namespace topo;

namespace
{

class UnionEdgeAttributes : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

struct Circle
{
    GeoPoint centre;
    double radius;
};

struct Attributes
{
    uint32_t flags;
    int32_t user;
    bool operator==(const Attributes&) const = default;
};

// A disc bounded by n arcs starting at angle `turn`, every edge with the given attributes.
GeoRegion* arcDisc(Circle c, int n, double turn, Attributes at)
{
    GeoList* edges = GeoListNew();
    const auto on = [&](double a) {
        return GeoPoint{c.centre.x + c.radius * std::cos(a), c.centre.y + c.radius * std::sin(a)};
    };
    for (int i = 0; i < n; ++i)
    {
        const double a0 = turn + 2 * std::numbers::pi * i / n, a1 = turn + 2 * std::numbers::pi * (i + 1) / n;
        GeoCurve* arc = GeoArc3Points(on(a0), on((a0 + a1) / 2), on(a1));
        arc->user = at.user;
        GeoEdge* e = GeoEdgeNew(nullptr, arc, 1);
        e->flags = at.flags;
        GeoListAppend(edges, e);
    }
    return GeoRegionFromLoop(GeoLoopNew(nullptr, edges));
}

double offCircle(GeoPoint p, Circle c)
{
    return std::fabs(std::hypot(p.x - c.centre.x, p.y - c.centre.y) - c.radius);
}

std::vector<const GeoEdge*> edgesOf(const GeoList* regions)
{
    std::vector<const GeoEdge*> out;
    for (GeoListNode* rn = regions->first; rn; rn = rn->next)
        for (GeoListNode* ln = static_cast<GeoRegion*>(rn->data)->loops->first; ln; ln = ln->next)
            for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
                out.push_back(static_cast<const GeoEdge*>(en->data));
    return out;
}

std::vector<Attributes> attributesOf(const GeoList* regions)
{
    std::vector<Attributes> out;
    for (const GeoEdge* e : edgesOf(regions))
        out.push_back({e->flags, e->curve->user});
    return out;
}

enum class Op
{
    Union,
    Intersection,
    Difference,
    ListUnion // GeoRegionsUnion, whose pairs are worked on in place
};

GeoList* run(Op how, GeoRegion* a, GeoRegion* b)
{
    switch (how)
    {
    case Op::Union:
        return GeoRegionUnionPair(a, b, nullptr);
    case Op::Intersection:
        return GeoRegionIntersectionPair(a, b, nullptr);
    case Op::Difference:
        return GeoRegionDifferencePair(a, b, nullptr);
    case Op::ListUnion:
        break;
    }
    GeoList* list = GeoListNew();
    GeoListAppend(list, GeoRegionCopy(a));
    GeoListAppend(list, GeoRegionCopy(b));
    GeoList* out = GeoRegionsUnion(list, nullptr);
    GeoRegionListFree(list);
    return out;
}

// Two discs bounded by arcs that cross each other: the joints the result's loop builder
// closes between pieces of the two rebuild arcs as new curve records, which must keep what
// the pieces they replace carried.
TEST_F(UnionEdgeAttributes, ArcEdgesKeepTheAttributesOfTheOperandTheyLieOn)
{
    const Circle ca{{0, 0}, 5}, cb{{3.7, 0.3}, 4};
    const struct Case
    {
        Op how;
        Attributes a, b;
    } cases[] = {
        {Op::Union, {0x10, 1001}, {0x20, 2002}},
        {Op::Union, {0, 1001}, {0x20, 2002}},
        {Op::Union, {0, 1001}, {0, 2002}},
        {Op::Intersection, {0x10, 1001}, {0x20, 2002}},
        {Op::Difference, {0x10, 1001}, {0x20, 2002}},
        {Op::ListUnion, {0x10, 1001}, {0x20, 2002}},
        {Op::ListUnion, {0x10, 0}, {0, 2002}},
    };
    for (const Case& c : cases)
        for (int k = 0; k < 8; ++k)
        {
            SCOPED_TRACE(testing::Message() << "case " << int(c.how) << " flags " << c.a.flags << "/"
                                            << c.b.flags << " k " << k);
            RegionPtr a(arcDisc(ca, 7 + 5 * k, 0.1 * k, c.a)), b(arcDisc(cb, 5 + 3 * k, 0.05 * k, c.b));
            RegionListPtr r(run(c.how, a.get(), b.get()));
            ASSERT_TRUE(regionsValid(r.get()));
            ASSERT_EQ(GeoListCount(r.get()), 1);
            int fromA = 0, fromB = 0;
            for (const GeoEdge* e : edgesOf(r.get()))
            {
                GeoPoint m;
                ASSERT_TRUE(GeoEdgeMidPoint(e, &m));
                const bool onA = offCircle(m, ca) < offCircle(m, cb);
                ++(onA ? fromA : fromB);
                EXPECT_EQ(e->flags, onA ? c.a.flags : c.b.flags);
                EXPECT_EQ(e->curve->user, onA ? c.a.user : c.b.user);
            }
            EXPECT_GT(fromA, 0);
            EXPECT_GT(fromB, 0);
        }
}

// The same operands built with their records in another order and at other places (the
// second one first, with blocks of the curves' size between them) give the same attributes.
TEST_F(UnionEdgeAttributes, AttributesDoNotDependOnWhereTheRecordsLie)
{
    const Circle ca{{0, 0}, 5}, cb{{3.7, 0.3}, 4};
    const Attributes ta{0x10, 1001}, tb{0x20, 2002};
    for (Op how : {Op::Union, Op::ListUnion})
        for (int k = 0; k < 6; ++k)
        {
            SCOPED_TRACE(testing::Message() << "case " << int(how) << " k " << k);
            const int na = 12 + 9 * k, nb = 8 + 7 * k;
            RegionPtr a(arcDisc(ca, na, 0.1 * k, ta)), b(arcDisc(cb, nb, 0.05 * k, tb));
            RegionListPtr plain(run(how, a.get(), b.get()));
            ASSERT_EQ(GeoListCount(plain.get()), 1);
            const std::vector<Attributes> want = attributesOf(plain.get());
            for (int padding : {1, 3, 7, 40})
            {
                std::vector<GeoCurve*> pads;
                RegionPtr b2(arcDisc(cb, nb, 0.05 * k, tb));
                for (int i = 0; i < padding; ++i)
                    pads.push_back(GeoLineNew({0, 0}, {1, 1}));
                RegionPtr a2(arcDisc(ca, na, 0.1 * k, ta));
                // free every other block: the result's records go where they were
                for (size_t i = 0; i < pads.size(); i += 2)
                {
                    GeoCurveFree(pads[i]);
                    pads[i] = nullptr;
                }
                RegionListPtr again(run(how, a2.get(), b2.get()));
                for (GeoCurve* p : pads)
                    GeoCurveFree(p);
                ASSERT_EQ(GeoListCount(again.get()), 1) << "padding " << padding;
                EXPECT_EQ(attributesOf(again.get()), want) << "padding " << padding;
            }
        }
}

// Where the two boundaries run together the same way, the union keeps the first operand's
// edge there: a's with a first, b's with b first; off that stretch each edge keeps its own.
TEST_F(UnionEdgeAttributes, ACoincidentStretchKeepsTheFirstOperandsEdge)
{
    const Attributes ta{0x10, 1001}, tb{0x20, 2002};
    // lines: b lies on a's bottom side from x = 5 to 10 and juts out to x = 15
    const auto squares = [&](bool first)
    {
        GeoRegion* r = first ? GeoRegionFromLoop(squareLoop(0, 0, 10))
                             : GeoRegionFromLoop(polygonLoop({{5, 0}, {15, 0}, {15, 5}, {5, 5}}));
        for (GeoListNode* n = GeoRegionOuterLoop(r)->edges->first; n; n = n->next)
        {
            auto* e = static_cast<GeoEdge*>(n->data);
            e->flags = (first ? ta : tb).flags;
            e->curve->user = (first ? ta : tb).user;
        }
        return r;
    };
    // the union's boundary: a's sides, the shared stretch of the bottom, b's three sides past x = 10
    const auto squareSide = [](GeoPoint m) -> int
    {
        if (std::fabs(m.y) < 1e-9 && m.x > 5 && m.x < 10)
            return 0;
        return m.x > 10 + 1e-9 ? 2 : 1;
    };
    // arcs: b is a quarter of a's disc, its arc on a's circle between 0 and 90 degrees
    const Circle circle{{0, 0}, 5};
    const auto discs = [&](bool first)
    {
        if (first)
            return arcDisc(circle, 6, 0.2, ta);
        GeoList* edges = GeoListNew();
        GeoCurve* parts[] = {GeoLineNew({0, 0}, {5, 0}),
                             GeoArc3Points({5, 0}, {5 * std::sqrt(0.5), 5 * std::sqrt(0.5)}, {0, 5}),
                             GeoLineNew({0, 5}, {0, 0})};
        for (GeoCurve* c : parts)
        {
            c->user = tb.user;
            GeoEdge* e = GeoEdgeNew(nullptr, c, 1);
            e->flags = tb.flags;
            GeoListAppend(edges, e);
        }
        return GeoRegionFromLoop(GeoLoopNew(nullptr, edges));
    };
    const auto discSide = [&](GeoPoint m) -> int
    { return offCircle(m, circle) < 1e-9 && m.x > 1e-6 && m.y > 1e-6 ? 0 : 1; };
    struct Shape
    {
        const char* name;
        std::function<GeoRegion*(bool)> make;
        std::function<int(GeoPoint)> side; // 0 on both boundaries, 1 a's alone, 2 b's alone
    };
    const Shape shapes[] = {{"squares", squares, squareSide}, {"discs", discs, discSide}};
    for (const Shape& s : shapes)
        for (bool aFirst : {true, false})
        {
            SCOPED_TRACE(testing::Message() << s.name << (aFirst ? " a first" : " b first"));
            RegionPtr a(s.make(true)), b(s.make(false));
            RegionListPtr u(aFirst ? GeoRegionUnionPair(a.get(), b.get(), nullptr)
                                   : GeoRegionUnionPair(b.get(), a.get(), nullptr));
            ASSERT_TRUE(regionsValid(u.get()));
            ASSERT_EQ(GeoListCount(u.get()), 1);
            int together = 0;
            for (const GeoEdge* e : edgesOf(u.get()))
            {
                GeoPoint m;
                ASSERT_TRUE(GeoEdgeMidPoint(e, &m));
                const int side = s.side(m);
                together += side == 0;
                const Attributes want = side == 0 ? (aFirst ? ta : tb) : side == 1 ? ta : tb;
                EXPECT_EQ(e->flags, want.flags) << m.x << " " << m.y;
                EXPECT_EQ(e->curve->user, want.user) << m.x << " " << m.y;
            }
            EXPECT_GT(together, 0);
        }
}

// Two discs whose edge boxes meet but which do not touch: the list union works their union
// out in place, finds it merges nothing and gives both back as they were, attributes too.
TEST_F(UnionEdgeAttributes, AListUnionThatMergesNothingGivesTheOperandsBackWhole)
{
    const Circle ca{{0, 0}, 5}, cb{{7.3, 7.3}, 5};
    const Attributes ta{0x10, 1001}, tb{0x20, 2002};
    GeoList* list = GeoListNew();
    GeoListAppend(list, arcDisc(ca, 8, 0.4, ta));
    GeoListAppend(list, arcDisc(cb, 8, 0.4, tb));
    RegionListPtr u(GeoRegionsUnion(list, nullptr));
    GeoRegionListFree(list);
    ASSERT_EQ(GeoListCount(u.get()), 2);
    for (const GeoEdge* e : edgesOf(u.get()))
    {
        GeoPoint m;
        ASSERT_TRUE(GeoEdgeMidPoint(e, &m));
        const Attributes want = offCircle(m, ca) < offCircle(m, cb) ? ta : tb;
        EXPECT_EQ(e->flags, want.flags);
        EXPECT_EQ(e->curve->user, want.user);
    }
    EXPECT_EQ(edgesOf(u.get()).size(), 16u);
}

} // namespace
