// A line and an arc meeting at a joint: where GeoLineArcRecordsNear says their records all
// lie at the joint, the intersection routines give none elsewhere; and offsets whose
// crossing search leans on it keep their results.
#include "KernelTestSupport.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr double pi = std::numbers::pi;

bool inBox(GeoPoint p, GeoPoint v, double tol)
{
    return std::fabs(p.x - v.x) <= tol && std::fabs(p.y - v.y) <= tol;
}

// The records the crossing search would get for the pair, from the array form or, where
// that declines, from the list form.
std::vector<GeoIntersection> records(const GeoCurve* a, const GeoCurve* b)
{
    GeoIntersection found[2];
    const int n = GeoLineArcCurvesIntersect(a, b, found);
    if (n >= 0)
        return std::vector<GeoIntersection>(found, found + n);
    std::vector<GeoIntersection> out;
    GeoList* list = GeoListNew();
    GeoCurvesIntersect(a, b, list);
    for (GeoListNode* node = GeoListFirst(list); node; node = GeoNodeNext(node))
        out.push_back(*static_cast<GeoIntersection*>(GeoNodeData(node)));
    GeoIntersectionListFree(list);
    return out;
}

// Whether some record of the pair lies off the box around v or off the one around w.
bool recordOffJoint(const GeoCurve* a, const GeoCurve* b, GeoPoint v, GeoPoint w, double tol,
                    GeoPoint* where = nullptr)
{
    for (const GeoIntersection& x : records(a, b))
        if (!inBox(x.point, v, tol) || !inBox(x.point, w, tol))
        {
            if (where)
                *where = x.point;
            return true;
        }
    return false;
}

// A line running into j along the direction at angle theta, and the arc leaving j with a
// tangent turned by turn from it, of the given radius and sweep (negative: clockwise).
struct Joint
{
    CurvePtr line, arc;
    GeoPoint lineEnd, arcStart;
};

Joint makeJoint(GeoPoint j, double theta, double length, double radius, double sweep, double turn,
                GeoPoint gap)
{
    const GeoPoint u{std::cos(theta), std::sin(theta)};
    Joint out;
    out.line.reset(GeoLineNew({j.x - length * u.x, j.y - length * u.y}, j));
    const double phi = theta + turn;
    const GeoPoint t{std::cos(phi), std::sin(phi)};
    const double side = sweep > 0 ? 1 : -1;
    const GeoPoint s{j.x + gap.x, j.y + gap.y};
    const GeoPoint c{s.x - side * radius * t.y, s.y + side * radius * t.x};
    const double start = std::atan2(s.y - c.y, s.x - c.x);
    const GeoPoint e{c.x + radius * std::cos(start + sweep), c.y + radius * std::sin(start + sweep)};
    out.arc.reset(GeoArcFromBulge(s, e, std::tan(sweep / 4)));
    GeoCurveEndPoint(out.line.get(), &out.lineEnd);
    GeoCurveStartPoint(out.arc.get(), &out.arcStart);
    return out;
}

// GeoLineArcRecordsNearEnds of the joint, with the end points worked out as it asks: the
// arc's given only where asked and where they are its stored ones. It must answer as
// GeoLineArcRecordsNear does.
bool nearByEnds(const Joint& k, double tol, bool arcEnds)
{
    const GeoCurve* l = k.line.get();
    const GeoCurve* a = k.arc.get();
    GeoArcCircle circle{};
    if (!GeoArcCircleOf(a, &circle))
        return false;
    GeoLineArcEnds ends{};
    GeoCurvePointAtParam(l, &l->start, &ends.line[1]);
    GeoCurvePointAtParam(l, &l->end, &ends.line[0]);
    const auto* r = static_cast<const GeoArcData*>(a->data);
    ends.arcPlain = arcEnds && !r->degenerate && std::isfinite(r->bulge) && std::isfinite(r->p1.x) &&
                    std::isfinite(r->p1.y) && std::isfinite(r->p2.x) && std::isfinite(r->p2.y);
    for (int i = 0; i < 2; ++i)
    {
        const double t = i ? a->start.t : a->end.t;
        ends.arc[i] = t == 1 ? r->p2 : r->p1;
        ends.arcPlain = ends.arcPlain && (t <= 0 || t == 1) && ends.arc[i].x != 0 && ends.arc[i].y != 0;
    }
    return GeoLineArcRecordsNearEnds(l, a, circle, ends, k.arcStart, k.lineEnd, tol);
}

class LineArcJoint : public FineToleranceTest
{
};

TEST_F(LineArcJoint, HandPickedJoints)
{
    // at the fixture's fine tolerances and at the application's
    for (const bool application : {false, true})
    {
        SCOPED_TRACE(application ? "application tolerances" : "fine tolerances");
        GeoToleranceScope scope;
        if (application)
        {
            GeoSetToleranceFactor(10000);
            GeoSetTolerance(1e-6);
        }
        const double tol = 50 * GeoTolT();
        struct Case
        {
            const char* name;
            GeoPoint j;
            double theta, length, radius, sweep, turn;
            GeoPoint gap;
            bool quiet;    // expected answer
            bool offJoint; // whether a record lies off the joint
            bool fineOnly = false;
        };
        // Joints opened across the line by half the point tolerance: outwards the carrier
        // misses the circle by less than P and touches it once, inwards it cuts it twice.
        const double h = 0.5 * GeoTolP();
        const GeoPoint out{-h * std::sin(0.5), h * std::cos(0.5)}, in{-out.x, -out.y};
        const Case cases[] = {
            {"tangent joint open outwards", {3, 4}, 0.5, 2, 5, 0.8, 0, out, true, false},
            {"the same, line of 0.01", {3, 4}, 0.5, 1e-2, 5, 0.8, 0, out, true, false},
            // a far end within the slack of the other curve's carrier or circle, but off its box
            {"the same, line of 1e-4", {3, 4}, 0.5, 1e-4, 5, 0.8, 0, out, true, false},
            // (an arc shorter than the joint's box at the application's tolerances)
            {"the same, sweep of 1e-5", {3, 4}, 0.5, 2, 5, 1e-5, 0, out, true, false, true},
            // cut twice, each point past the end of one curve
            {"tangent joint open inwards", {3, 4}, 0.5, 2, 5, 0.8, 0, in, true, false},
            {"arc turning back across the line", {0, 0}, 0, 10, 2, 1.9 * pi, 0.6, {0, 0}, false, true},
            {"corner of 0.1 rad", {0, 0}, 0.2, 4, 1, 1.5, 0.1, {0, 0}, true, false},
            {"line far from the arc's circle", {0, 0}, 0, 4, 1, 1.0, 0, {3, 3}, true, false},
            // the carrier touches the circle once, on both curves, away from a joint left wide open
            {"tangent to the circle off an open joint",
             {0, 0},
             0,
             4,
             1,
             -0.5 * pi,
             -0.75 * pi,
             {std::sqrt(0.5) - 1, 1 - std::sqrt(0.5)},
             false,
             true},
            // the arc turns back over the line from a start a fraction of the box's size off the
            // line's end, so the carrier cuts its large circle twice, far apart, once on both
            {"cutting a large circle at a joint open by a hair",
             {0, 0},
             0,
             2,
             1000,
             0.003,
             pi,
             {0, 0.4 * tol},
             false,
             true},
            // the same where the two points are about P apart (at the application's tolerances)
            {"cutting a small circle at a joint open by a hair",
             {0, 0},
             0,
             2,
             2.5,
             1.2,
             pi,
             {0, 0.4 * tol},
             false,
             true},
        };
        for (const Case& c : cases)
        {
            if (application && c.fineOnly)
                continue;
            SCOPED_TRACE(c.name);
            const Joint k = makeJoint(c.j, c.theta, c.length, c.radius, c.sweep, c.turn, c.gap);
            ASSERT_TRUE(k.line && k.arc);
            for (const bool swapped : {false, true})
            {
                const GeoCurve* a = swapped ? k.arc.get() : k.line.get();
                const GeoCurve* b = swapped ? k.line.get() : k.arc.get();
                EXPECT_EQ(GeoLineArcRecordsNear(a, b, k.lineEnd, k.arcStart, tol), c.quiet);
                EXPECT_EQ(recordOffJoint(a, b, k.lineEnd, k.arcStart, tol), c.offJoint);
            }
            for (const bool arcEnds : {false, true})
                EXPECT_EQ(nearByEnds(k, tol, arcEnds), c.quiet);
        }
    }
    // Only a line with an arc is decided.
    const double tol = 50 * GeoTolT();
    const CurvePtr l1(GeoLineNew({0, 0}, {1, 0})), l2(GeoLineNew({1, 0}, {2, 1}));
    EXPECT_FALSE(GeoLineArcRecordsNear(l1.get(), l2.get(), {1, 0}, {1, 0}, tol));
    EXPECT_FALSE(GeoLineArcRecordsNear(l1.get(), l1.get(), {1, 0}, {1, 0}, tol));
}

// Seeded random joints: tangent or turned by a little, closed or open by a few
// tolerances, short and long lines, small and near-full sweeps, near the origin and far
// from it. Whenever the shortcut answers, no record may lie off the joint.
TEST(LineArcJointRandom, ShortcutNeverHidesARecord)
{
    for (const bool fine : {true, false})
    {
        GeoToleranceScope restore;
        if (fine)
        {
            GeoSetToleranceFactor(10);
            GeoSetTolerance(1e-12);
        }
        const double T = GeoTolT(), tol = 50 * T;
        std::mt19937 rng(fine ? 1912u : 2026u);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::uniform_int_distribution<int> pick(0, 5);
        auto logUniform = [&](double lo, double hi) { return lo * std::pow(hi / lo, unit(rng)); };
        const double turns[] = {0, 0, 1e-12, 1e-9, 1e-6, 1e-3};
        const double gaps[] = {0, 0, 0.5, 1, 10, 60};
        const double shifts[] = {0, 0, 1e2, 1e4, 1e6, 1e3};
        for (int i = 0; i < 6000; ++i)
        {
            const double shift = shifts[pick(rng)];
            const GeoPoint j{shift + 10 * (unit(rng) - 0.5), -shift + 10 * (unit(rng) - 0.5)};
            const double theta = 2 * pi * unit(rng);
            const double length = logUniform(1e-7, 20);
            const double radius = logUniform(1e-3, 100);
            const double sweep = (pick(rng) % 2 ? 1 : -1) * logUniform(1e-7, 2 * pi - 1e-4);
            const double turn = (pick(rng) % 2 ? 1 : -1) * turns[pick(rng)];
            const double g = gaps[pick(rng)] * T, a = 2 * pi * unit(rng);
            const Joint k =
                makeJoint(j, theta, length, radius, sweep, turn, {g * std::cos(a), g * std::sin(a)});
            if (!k.line || !k.arc)
                continue;
            const bool quiet = GeoLineArcRecordsNear(k.line.get(), k.arc.get(), k.lineEnd, k.arcStart, tol);
            for (const bool arcEnds : {false, true})
                EXPECT_EQ(nearByEnds(k, tol, arcEnds), quiet) << "joint " << i;
            for (const bool swapped : {false, true})
            {
                const GeoCurve* x = swapped ? k.arc.get() : k.line.get();
                const GeoCurve* y = swapped ? k.line.get() : k.arc.get();
                if (!GeoLineArcRecordsNear(x, y, k.lineEnd, k.arcStart, tol))
                    continue;
                GeoPoint where{};
                EXPECT_FALSE(recordOffJoint(x, y, k.lineEnd, k.arcStart, tol, &where))
                    << "joint " << i << " at (" << j.x << ", " << j.y << ") length " << length << " radius "
                    << radius << " sweep " << sweep << " turn " << turn << ": record at (" << where.x << ", "
                    << where.y << ")";
            }
        }
    }
}

} // namespace

namespace
{

// An arc of the given centre, radius, start angle and sweep (negative: clockwise).
CurvePtr arcAround(GeoPoint c, double radius, double from, double sweep)
{
    const GeoPoint s{c.x + radius * std::cos(from), c.y + radius * std::sin(from)};
    const GeoPoint e{c.x + radius * std::cos(from + sweep), c.y + radius * std::sin(from + sweep)};
    return CurvePtr(GeoArcFromBulge(s, e, std::tan(sweep / 4)));
}

TEST(LineArcApart, HandPickedPairs)
{
    GeoToleranceScope restore(1e-6, 10000);
    // a quarter arc of radius 5 about the origin, from the x axis up to the y axis
    const CurvePtr quarter = arcAround({0, 0}, 5, 0, pi / 2);
    struct Case
    {
        const char* name;
        GeoPoint p, q;
        bool apart;
    };
    const Case cases[] = {
        {"line outside the circle", {6, -1}, {6, 6}, true},
        {"line inside the circle", {1, 1}, {2, 3}, true},
        {"line across the circle off the arc", {-6, -1}, {-1, -6}, true},
        {"line across the arc", {2, 2}, {6, 6}, false},
        {"line ending on the arc's end", {5, -3}, {5, 0}, false},
        {"line stopping short of the arc", {0, 0}, {2, 2}, true},
        {"line touching the arc", {-1, 5}, {3, 5}, false},
        {"line touching the circle off the arc", {-3, -5}, {3, -5}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CurvePtr l(GeoLineNew(c.p, c.q));
        EXPECT_EQ(GeoLineArcApart(l.get(), quarter.get()), c.apart);
        EXPECT_EQ(GeoLineArcApart(quarter.get(), l.get()), c.apart);
        GeoArcCircle circle{};
        ASSERT_TRUE(GeoArcCircleOf(quarter.get(), &circle));
        EXPECT_EQ(GeoLineArcApartCircle(l.get(), quarter.get(), circle), c.apart);
        if (c.apart)
            EXPECT_TRUE(records(l.get(), quarter.get()).empty());
        else
            EXPECT_FALSE(records(l.get(), quarter.get()).empty());
    }
    const CurvePtr l1(GeoLineNew({0, 0}, {1, 0})), l2(GeoLineNew({0, 1}, {1, 1}));
    EXPECT_FALSE(GeoLineArcApart(l1.get(), l2.get()));
    EXPECT_FALSE(GeoLineArcApart(quarter.get(), quarter.get()));
}

// Seeded random lines near seeded random arcs: through, beside and within the circle,
// ending on or near the arc's ends and on the circle off the arc, at the application's
// tolerances and at fine ones. Whenever the test answers, the pair has no record.
TEST(LineArcApartRandom, NeverHidesARecord)
{
    for (const bool fine : {false, true})
    {
        GeoToleranceScope restore;
        // fine ones, or the application's
        GeoSetToleranceFactor(fine ? 10 : 10000);
        GeoSetTolerance(fine ? 1e-12 : 1e-6);
        const double T = GeoTolT(), P = GeoTolP();
        std::mt19937 rng(fine ? 77u : 78u);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::uniform_int_distribution<int> pick(0, 5);
        const double shifts[] = {0, 0, 1e2, 1e4, 5e5, 1e3};
        const double nudges[] = {0, 0, 0.5, 1, 2, 10};
        int decided = 0, total = 0;
        for (int i = 0; i < 8000; ++i)
        {
            const double shift = shifts[pick(rng)];
            const GeoPoint c{shift + 10 * (unit(rng) - 0.5), -shift + 10 * (unit(rng) - 0.5)};
            const double radius = 0.01 * std::pow(1e4, unit(rng));
            const double from = 2 * pi * unit(rng);
            const double sweep = (pick(rng) % 2 ? 1 : -1) * (1e-4 + (2 * pi - 2e-4) * unit(rng));
            const CurvePtr a = arcAround(c, radius, from, sweep);
            if (!a)
                continue;
            // a point on the circle (at an end of the arc, or anywhere), nudged by
            // multiples of T or P along a random direction, or a point of the plane
            auto point = [&]
            {
                const int kind = pick(rng);
                const double angle = kind == 0 ? from : kind == 1 ? from + sweep : 2 * pi * unit(rng);
                GeoPoint p{c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)};
                if (kind == 5)
                    p = {c.x + 3 * radius * (unit(rng) - 0.5), c.y + 3 * radius * (unit(rng) - 0.5)};
                const double n = nudges[pick(rng)] * (pick(rng) % 2 ? T : P), turn = 2 * pi * unit(rng);
                return GeoPoint{p.x + n * std::cos(turn), p.y + n * std::sin(turn)};
            };
            GeoPoint p = point(), q = point();
            if (pick(rng) == 0)
            {
                // a line grazing the circle: its carrier at the radius from the centre, give or take
                const double angle = 2 * pi * unit(rng),
                             off = radius + nudges[pick(rng)] * (pick(rng) % 2 ? T : -P);
                const GeoPoint f{c.x + off * std::cos(angle), c.y + off * std::sin(angle)};
                const double half = radius * (0.01 + unit(rng));
                p = {f.x - half * std::sin(angle), f.y + half * std::cos(angle)};
                q = {f.x + half * std::sin(angle), f.y - half * std::cos(angle)};
            }
            const CurvePtr l(GeoLineNew(p, q));
            if (!l)
                continue;
            // the same answer with the circle worked out beforehand
            GeoArcCircle circle{};
            if (GeoArcCircleOf(a.get(), &circle))
            {
                EXPECT_EQ(GeoLineArcApartCircle(l.get(), a.get(), circle), GeoLineArcApart(l.get(), a.get()))
                    << "pair " << i;
            }
            for (const bool swapped : {false, true})
            {
                const GeoCurve* x = swapped ? a.get() : l.get();
                const GeoCurve* y = swapped ? l.get() : a.get();
                ++total;
                if (!GeoLineArcApart(x, y))
                    continue;
                ++decided;
                const std::vector<GeoIntersection> found = records(x, y);
                EXPECT_TRUE(found.empty())
                    << "pair " << i << " centre (" << c.x << ", " << c.y << ") radius " << radius << " line ("
                    << p.x << ", " << p.y << ") - (" << q.x << ", " << q.y << "): record at ("
                    << found[0].point.x << ", " << found[0].point.y << ")";
            }
        }
        // the test must be asked about pairs of both answers
        EXPECT_GT(decided, total / 10);
        EXPECT_LT(decided, total - total / 10);
    }
}

} // namespace
