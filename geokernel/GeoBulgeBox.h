// Bulge segment steps for curve records made fresh: the box over the whole parameter range
// and the corner arc; the end points of edges with arcs taken inline.
#pragma once

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoTypes.h"
#include "geokernel/GeoVector.h"

#include <cmath>
#include <cstring>

// Whether GeoSolveBernstein2(b0, b1, b2) surely has no root within [-T, 1 + T]: the three
// coefficients share their sign with a margin of 65 T of their sum, so that the polynomial
// stays above 62 T of it there and its roots lie 10 T beyond, far above the solver's rounding
// (which, for T of 1e-7 and more, also keeps a double root or a linear one out). Under such
// a T the margin is 1e-5 of the sum: the roots then lie 2.5e-6 beyond the range, still far
// above the rounding of a double root's square root, and each coefficient is far above the
// 10 T under which the solver takes one for zero. False (nothing known) otherwise.
inline bool GeoBernstein2NoRootNearUnit(double b0, double b1, double b2)
{
    const double T = GeoTolT();
    if (!(T >= 0))
        return false;
    const double m = (65 * T > 1e-5 ? 65 * T : 1e-5) * (std::fabs(b0) + std::fabs(b1) + std::fabs(b2));
    return (b0 > m && b1 > m && b2 > m) || (b0 < -m && b1 < -m && b2 < -m);
}

// GeoBulgeBoxGrow(g, 0, 1, box), to the bit.
void GeoBulgeBoxWhole(const GeoBulgeSegment* g, GeoBox* box);

// The direction GeoBulgeCornerArc goes by: GeoVectorNormalize's, or the direction itself
// where that fails.
inline GeoPoint GeoBulgeCornerDirection(GeoPoint dir)
{
    GeoPoint u = dir;
    GeoVectorNormalize(dir, &u);
    return u;
}

// GeoBulgeCornerArc from the directions GeoBulgeCornerDirection gives.
inline GeoBulgeSegment GeoBulgeCornerArcOfDirections(GeoPoint p, double x, GeoPoint A, GeoPoint B)
{
    const GeoPoint s{p.x + x * A.y, p.y - x * A.x}, e{p.x + x * B.y, p.y - x * B.x};
    const double d = B.y * A.x - B.x * A.y, c = GeoVectorDot(A, B);
    const double bulge =
        c >= 0 ? d / (c + 1 + std::sqrt(2 * (c + 1))) : (std::sqrt(2 * (1 - c)) - d) / (1 - c);
    return {s.x, s.y, bulge, e.x, e.y};
}

// GeoBulgeCornerArc, inline.
inline GeoBulgeSegment GeoBulgeCornerArcInline(GeoPoint p, double x, GeoPoint dirIn, GeoPoint dirOut)
{
    return GeoBulgeCornerArcOfDirections(p, x, GeoBulgeCornerDirection(dirIn),
                                         GeoBulgeCornerDirection(dirOut));
}

// Fills the zeroed arc data of c from a segment, with its range [0, 1] and box.
inline void GeoCurveFillArc(GeoCurve* c, const GeoBulgeSegment& s)
{
    auto* a = static_cast<GeoArcData*>(c->data);
    a->p1 = {s.x0, s.y0};
    a->p2 = {s.x1, s.y1};
    a->bulge = s.bulge;
    a->degenerate = 0;
    c->start = GeoParam{0, 0, 0};
    c->end = GeoParam{1, 0, 0};
    // the box over the stored half [0, 1], short of the whole circle while T < 1
    if (GeoTolT() < 1)
        GeoBulgeBoxWhole(&s, &c->box);
    else
        GeoCurveUpdateBox(c);
}

// GeoCurveSetArcFromBulge on a corner or arc record that has its data.
inline void GeoCurveSetArcFromSegment(GeoCurve* c, const GeoBulgeSegment& s)
{
    static_assert(sizeof(GeoArcData) <= sizeof(GeoCornerData), "a corner's block holds an arc");
    // as a fresh record is filled, the user value kept
    std::memset(c->data, 0, sizeof(GeoArcData));
    c->type = GEO_ARC;
    c->box = GeoBox{};
    GeoCurveFillArc(c, s);
}

// At the ends of its stored half (t <= 0 or t == 1) an arc's evaluation gives its own end
// point, to the bit when the bulge and the coordinates are finite and the coordinates not
// zero: that point, or false where the evaluation has to decide.
[[gnu::always_inline]] inline bool GeoArcStoredEndPoint(const GeoArcData* a, double t, GeoPoint* point)
{
    if (!(t <= 0 || t == 1))
        return false;
    const GeoPoint q = t == 1 ? a->p2 : a->p1;
    // x - x is 0 for a finite x and NaN otherwise: all five are finite when the sum is
    // ordered (one test, where == 0 takes two)
    const double finite = (a->bulge - a->bulge) + (a->p1.x - a->p1.x) + (a->p1.y - a->p1.y) +
                          (a->p2.x - a->p2.x) + (a->p2.y - a->p2.y);
    if (a->degenerate || finite != finite || q.x == 0 || q.y == 0)
        return false;
    *point = q;
    return true;
}

// GeoCurvePointAtParam with the stored end points of an arc taken inline: the ends of
// offset corners and of arcs left whole meet most joints.
inline bool GeoCurvePointAtParamInline(const GeoCurve* c, const GeoParam* p, GeoPoint* point)
{
    if (c && c->data && p && c->type == GEO_ARC &&
        GeoArcStoredEndPoint(static_cast<const GeoArcData*>(c->data), p->t, point))
        return true;
    return GeoCurveEvalTangent(c, p, point, nullptr);
}

// GeoEdgeStartPoint and GeoEdgeEndPoint through GeoCurvePointAtParamInline.
inline bool GeoEdgeStartPointInline(const GeoEdge* e, GeoPoint* point)
{
    return e && e->curve && GeoCurvePointAtParamInline(e->curve, GeoEdgeStartParam(e), point);
}
inline bool GeoEdgeEndPointInline(const GeoEdge* e, GeoPoint* point)
{
    return e && e->curve && GeoCurvePointAtParamInline(e->curve, GeoEdgeEndParam(e), point);
}
