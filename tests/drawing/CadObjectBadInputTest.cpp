// Values that are not finite, huge or zero reach every operation of every kind built
// here: each gives a result and returns (the sanitizers catch what would misbehave).
#include "CadTestSupport.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double kPiHalf()
{
    return 1.5707963267948966;
}

// Builds the set of shapes the test below runs over. The objects are held by unique_ptr, so the
// raw pointer that add() returns stays valid when the vector grows and moves its elements.
std::vector<std::unique_ptr<CCadObject>> Specimens()
{
    std::vector<std::unique_ptr<CCadObject>> out;
    auto add = [&]
    {
        out.push_back(std::make_unique<CCadObject>());
        return out.back().get();
    };
    // The first specimen gets no geometry at all, so each operation also meets an object on which
    // nothing has been set.
    add();
    add()->SetLine(VERTEX{0, 0}, VERTEX{10, 0}, CAD_OBJ_LINE);
    add()->SetLine(VERTEX{0, 0}, VERTEX{10, 5}, CAD_OBJ_RAY);
    add()->SetLine(VERTEX{0, 0}, VERTEX{10, 5}, CAD_OBJ_CONSTRUCTION_LINE);
    add()->SetArcFromPoints({5, 0}, {0, 0}, {0, 5});
    add()->SetCircle({1, 1}, 4);
    CCadObject* poly = add();
    MakePolyline(poly, {{0, 0}, {10, 0}, {10, 10}, {5, 12}, {0, 10}});
    // The arc has centre (0, 5) and radius 5 and starts at angle pi/2, which is (0, 10), the last
    // vertex added. A sweep of pi takes it to (0, 0), so the outline mixes straight segments with
    // an arc and ends where it began.
    poly->AppendArc({0, 5}, 5, kPiHalf(), kPiHalf() * 2, 1);
    CVertexList pts;
    pts.AddVertex(0, 0, 1);
    pts.AddVertex(5, 5, 1);
    pts.AddVertex(10, 0, 1);
    add()->SetSpline(&pts);
    add()->SetEllipse({0, 0}, 6, 3, 0.2);
    add()->SetEllipticalArc({0, 0}, 6, 3, 0.2, 0.5, 2.5, TRUE, TRUE);
    CCadPointParams p;
    p.x = 2;
    p.y = 3;
    add()->SetPointObject(p);
    return out;
}

TEST_F(CadTest, EveryOperationReturnsOnBadValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 1e300 and -1e300 are finite, but their squares overflow to infinity. -1e-300 is not zero,
    // though its square underflows to zero, so a length computed from it can vanish after a check
    // on the value itself has passed.
    const double values[] = {std::nan(""), inf, -inf, 1e300, -1e300, 0.0, -1e-300, 1e-12};
    const auto specimens = Specimens();
    for (const auto& source : specimens)
    {
        for (double v : values)
        {
            // Gives each operation its own fresh copy of the specimen. Without the copy, a shape
            // already damaged by one bad value would be the input of the next operation, and a
            // failure could not be tied to one call.
            auto run = [&](auto op)
            {
                CCadObject e;
                e.Copy(*source);
                op(e);
            };
            run([&](CCadObject& e) { e.ExtendByLength(v, TRUE); });
            run([&](CCadObject& e) { e.ExtendByLength(v, FALSE); });
            run([&](CCadObject& e) { e.TrimStartAtPoint(0, v); });
            run([&](CCadObject& e) { e.TrimEndAtPoint(1, v); });
            run([&](CCadObject& e) { e.TrimStartAtXY(v, 1); });
            run([&](CCadObject& e) { e.TrimEndAtXY(1, v); });
            run([&](CCadObject& e) { e.KeepBetween(0, v, 1, 1.5); });
            run(
                [&](CCadObject& e)
                {
                    // The outputs start uninitialised and the test never reads them, because a
                    // call may refuse the value and leave them unset. Return values are ignored
                    // for the same reason.
                    double x, y, a;
                    int s;
                    e.GetNearestPointParam(v, 1, &x, &y, &a, &s, &a);
                    e.GetPointAtDistance(v, &x, &y, &a);
                    e.GetPerpendicularPoint(v, 1, 2, v, &x, &y);
                    e.GetSnapEndPoint(0, v, v, &x, &y);
                    e.ContainsPoint(v, 2);
                    double seg;
                    e.GetPointOnCurve(v, v, &s, &seg, nullptr);
                    GeoPoint q;
                    e.GetPointAtParam({v, 0, 0}, &q);
                });
            run([&](CCadObject& e) { e.SimplifyPolyline(v); });
            run([&](CCadObject& e) { e.RemoveSpikes(v); });
            run([&](CCadObject& e) { e.FlattenArcs(v); });
            run([&](CCadObject& e) { e.SoftenTangentArcs(v); });
            run(
                [&](CCadObject& e)
                {
                    CCadObject copy;
                    copy.SetExtendedCopy(&e, v);
                });
            // The setters run on a copy that already holds a shape, so they are tried as
            // replacements and not just on an empty object.
            run([&](CCadObject& e) { e.SetArcChordAngle({0, 0}, {v, 1}, v); });
            run([&](CCadObject& e) { e.SetArcCentreStartSweep({1, 0}, {0, 0}, v); });
            run([&](CCadObject& e) { e.SetRoundedRectangle(VERTEX{0, 0}, v, 5, v); });
            run([&](CCadObject& e) { e.SetRectangle(VERTEX{v, 0}, 5, 5, v, 1); });
            run([&](CCadObject& e) { e.SetEllipticalArc({0, 0}, 6, 3, 0, v, v, FALSE, FALSE); });
            run(
                [&](CCadObject& e)
                {
                    GeoPoint t1, t2;
                    TangentPointsFromPoint({v, 0}, {0, 0}, v, &t1, &t2);
                    double a = v;
                    WrapAngle(&a, v);
                    WrapIntoRange(&a, v, 1);
                    // The smart pointer takes over the returned curve, so it is released at the
                    // end of each pass.
                    GeoCurvePtr lines(ApproximateByLines(e.GetGeometry(0), v));
                });
        }
    }
    // No result is compared anywhere above; getting this far without a crash or a sanitizer report
    // is what passes.
    SUCCEED();
}
} // namespace
