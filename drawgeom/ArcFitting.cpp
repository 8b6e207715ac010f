// Arc fitting: a dense polyline replaced by one that uses arcs wherever a run of its
// vertices lies on a circle within the tolerance.
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"

#include <cmath>
#include <vector>

using cadcurve::IsPolyline;
using cadcurve::SegmentCount;

// The points are taken relative to a, and d is twice the cross product of the two differences. For
// (0, 0), (1, 1), (2, 0) it is -4 and the centre comes out as (1, 0). Collinear or coinciding
// points give FALSE.
BOOL CircleThroughPoints(GeoPoint a, GeoPoint b, GeoPoint c, GeoPoint* centre)
{
    const double bx = b.x - a.x, by = b.y - a.y;
    const double cx = c.x - a.x, cy = c.y - a.y;
    const double d = 2 * (bx * cy - by * cx);
    // The limit grows with the distances, so small and large figures are judged alike; scale is 0
    // when b or c equals a.
    const double scale = (std::fabs(bx) + std::fabs(by)) * (std::fabs(cx) + std::fabs(cy));
    if (std::fabs(d) <= 1e-12 * scale || scale == 0)
        return FALSE;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    centre->x = a.x + (cy * b2 - by * c2) / d;
    centre->y = a.y + (bx * c2 - cx * b2) / d;
    return std::isfinite(centre->x) && std::isfinite(centre->y);
}

namespace
{
constexpr double kDistinct = 1e-7;

double Dist(GeoPoint a, GeoPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double L1(GeoPoint a, GeoPoint b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

GeoPoint Mid(GeoPoint a, GeoPoint b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The samples of the curve; false when an arc cannot be broken into lines.
bool Sample(const GeoCurve* c, double t, std::vector<GeoPoint>* out)
{
    GeoPoint start;
    if (!GeoCurveStartPoint(c, &start))
        return false;
    std::vector<GeoPoint> raw{start};
    GeoPoint previous = start;
    auto take = [&](GeoPoint p)
    {
        if (Dist(p, previous) >= kDistinct)
            raw.push_back(p);
        previous = p;
    };
    const int n = SegmentCount(c);
    for (int i = 0; i < n; ++i)
    {
        int isArc = 0;
        GeoPoint p1{}, p2{};
        if (!GeoPolylineGetSegment(c, i, &isArc, &p1, &p2, nullptr, nullptr, nullptr, nullptr))
            continue;
        if (!isArc)
        {
            take(p2);
            continue;
        }
        GeoCurvePtr arc(GeoPolylineSegmentCurve(c, i));
        // Broken finer than the t that runs are tested with, so chord midpoints of one arc can
        // still lie within t of its circle.
        GeoCurvePtr lines(arc ? ApproximateByLines(arc.get(), t / 2) : nullptr);
        if (!lines || !IsPolyline(lines.get()))
            return false;
        const int m = SegmentCount(lines.get());
        for (int k = 0; k < m; ++k)
        {
            int pieceIsArc = 0;
            GeoPoint q1{}, q2{};
            if (!GeoPolylineGetSegment(lines.get(), k, &pieceIsArc, &q1, &q2, nullptr, nullptr, nullptr,
                                       nullptr))
                continue;
            if (pieceIsArc)
                return false;
            take(q2);
        }
    }
    out->clear();
    // A second pass is needed because take compares with the previous point even if that was
    // dropped: going from 0 to -0.9e-7 to 0.5e-7, the last passes there though it is only 0.5e-7
    // from the first.
    for (const GeoPoint& p : raw)
        if (out->empty() || Dist(p, out->back()) >= kDistinct)
            out->push_back(p);
    return true;
}

// The longest arc run from i; -1 when none.
int LongestRun(const std::vector<GeoPoint>& s, int i, double t)
{
    // k grows one sample at a time. The circle through s[i], the middle sample and s[k] must pass
    // within t of the samples and chord midpoints between them, and the first failure ends the
    // search, so e is the last k that passed.
    const int n = static_cast<int>(s.size());
    int e = -1;
    // Points already checked keep a slack against a reference circle: a later circle that
    // moved less than the smallest slack passes them all without a new check.
    GeoPoint refCentre{0, 0};
    double refRadius = 0;
    double minSlack = -1; // < 0: no reference
    auto deviation = [](GeoPoint p, GeoPoint c, double r) { return std::fabs(Dist(p, c) - r); };
    for (int k = i + 2; k < n; ++k)
    {
        const int m = (i + k) / 2;
        GeoPoint c;
        if (!CircleThroughPoints(s[i], s[m], s[k], &c))
            break;
        const double r = Dist(s[i], c);
        if (r > 6000)
            break;
        // The distance from a point to the circle changes by at most the shift of the centre plus
        // the change of radius. With a slack of 0.03 and moved at 0.01, points checked before
        // still lie within t. Without a reference, 1e300 forces the full check.
        const double moved = minSlack >= 0 ? Dist(c, refCentre) + std::fabs(r - refRadius) : 1e300;
        bool ok = true;
        if (moved < minSlack)
        {
            // Only the new sample and the new midpoint need a test.
            const double d1 = deviation(s[k], c, r);
            const double d2 = deviation(Mid(s[k - 1], s[k]), c, r);
            ok = d1 <= t && d2 <= t;
            // The new points were measured on the current circle, so moved is taken off to make
            // their slack hold for the reference. If it drops below 0, the next sample gets a full
            // check.
            if (ok)
                minSlack = std::min(minSlack, std::min(t - d1, t - d2) - moved);
        }
        else
        {
            double slack = t;
            for (int j = i; j <= k && ok; ++j)
            {
                const double d = deviation(s[j], c, r);
                if (d > t)
                    ok = false;
                slack = std::min(slack, t - d);
                if (ok && j < k)
                {
                    const double dm = deviation(Mid(s[j], s[j + 1]), c, r);
                    if (dm > t)
                        ok = false;
                    slack = std::min(slack, t - dm);
                }
            }
            refCentre = c;
            refRadius = r;
            minSlack = slack;
        }
        if (!ok)
            break;
        // Two steps must lead further than either alone. Going 1 forward and 0.5 back makes 0.5 -
        // 1 negative, and the run ends before k.
        const double d2 = Dist(s[k], s[k - 2]);
        if (d2 - Dist(s[k - 1], s[k - 2]) < kDistinct || d2 - Dist(s[k], s[k - 1]) < kDistinct)
            break;
        e = k;
    }
    return e;
}

// Grows one polyline, with last as its current end. The first Point creates the curve; an Arc
// before that does nothing. The curve is not freed here: FitCurve returns or frees it.
struct Builder
{
    GeoCurve* curve = nullptr;
    GeoPoint last{0, 0};
    int capacity = 0; // the result never has more vertices than samples
    void Point(GeoPoint p)
    {
        if (!curve)
        {
            curve = GeoPolylineNewCap(p, capacity);
            last = p;
            return;
        }
        if (std::fabs(p.x - last.x) > 1e-12 || std::fabs(p.y - last.y) > 1e-12)
        {
            GeoPolylineLineTo(curve, p);
            last = p;
        }
    }
    void Arc(GeoPoint through, GeoPoint end)
    {
        if (!curve)
            return;
        const int before = GeoPolylineGetCount(curve);
        const GeoParam endBefore = curve->end;
        if (!GeoPolylineArcTo(curve, through, end) || GeoPolylineGetCount(curve) == before)
        {
            curve->end = endBefore;
            return;
        }
        last = end;
    }
};

// The fitted curve, or null when the input does not qualify.
GeoCurve* FitCurve(const GeoCurve* c, double t, BOOL evenWithArcs)
{
    if (!IsPolyline(c) || !(t > 0))
        return nullptr;
    const int segments = SegmentCount(c);
    if (!evenWithArcs)
        for (int i = 0; i < segments; ++i)
        {
            int isArc = 0;
            if (GeoPolylineGetSegment(c, i, &isArc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) &&
                isArc)
                return nullptr;
        }
    if (segments < 5)
        return nullptr;
    // Both sides of the box must measure at least 10 t, so 1 by 1 for t = 0.1; a level or upright
    // line is left alone.
    const double w = c->box.xmax - c->box.xmin, h = c->box.ymax - c->box.ymin;
    if (w < 10 * t || h < 10 * t)
        return nullptr;
    std::vector<GeoPoint> s;
    if (!Sample(c, t, &s))
        return nullptr;
    const int n = static_cast<int>(s.size());
    Builder p;
    p.capacity = n + 1;
    int i = 0;
    // A round emits what follows s[i] and moves i to the last sample used, where the next run
    // starts. Near the end s[i] itself is emitted, and Point drops it if the curve already ends
    // there.
    while (i < n)
    {
        if (i >= n - 2)
        {
            p.Point(s[i]);
            ++i;
            continue;
        }
        if (i == 0)
            p.Point(s[0]);
        const int e = LongestRun(s, i, t);
        if (e < 0)
        {
            p.Point(s[i + 1]);
            ++i;
            continue;
        }
        const int m = (i + e) / 2;
        if (L1(s[i], s[m]) < 2 * t || L1(s[e], s[m]) < 2 * t)
        {
            for (int j = i + 1; j <= e; ++j)
                p.Point(s[j]);
        }
        else if (std::fabs(s[i].x - s[e].x) >= t || std::fabs(s[i].y - s[e].y) >= t)
        {
            GeoPoint centre;
            const bool circle = CircleThroughPoints(s[i], s[m], s[e], &centre);
            // A piece under 1 long with a radius above 10 bulges by about 1/80 at most, so a line
            // replaces it. The centre is read only once circle is known to be true.
            if (Dist(s[m], s[i]) + Dist(s[e], s[m]) < 1 && circle && Dist(s[i], centre) > 10)
                p.Point(s[e]);
            else
                p.Arc(s[m], s[e]);
        }
        else if (std::fabs(s[m].x - s[i].x) > kDistinct || std::fabs(s[m].y - s[i].y) > kDistinct)
        {
            // The run closes on itself, and three points cannot define an arc that ends where it
            // starts, so two are drawn. For i = 0 and e = 16 they pass through samples 4 and 12
            // and meet at 8.
            const int q = static_cast<int>(std::floor(i + 0.25 * (e - i)));
            const int r = static_cast<int>(std::floor(i + 0.75 * (e - i)));
            p.Arc(s[q], s[m]);
            p.Arc(s[r], s[e]);
        }
        i = e;
    }
    if (!p.curve)
        return nullptr;
    GeoCurveUpdateBox(p.curve);
    const double w2 = p.curve->box.xmax - p.curve->box.xmin, h2 = p.curve->box.ymax - p.curve->box.ymin;
    // An arc that swings out of the outline shows in the box: for t = 0.1, width and height
    // changing by more than 0.4 together discard the result.
    if (std::fabs(w2 - w) + std::fabs(h2 - h) > 4 * t)
    {
        GeoCurveFree(p.curve);
        return nullptr;
    }
    return p.curve;
}
} // namespace

void CCadObject::FitArcs(double tolerance, GeoCurve* given, BOOL evenWithArcs)
{
    if (!given && type == CAD_OBJ_REGION)
    {
        FitArcs(tolerance, curve.get(), evenWithArcs);
        for (int i = 0; i < GetRegionHoleCount(); ++i)
            if (CCadObject* h = GetRegionHole(i); h && h->curve)
                h->FitArcs(tolerance, h->curve.get(), evenWithArcs);
        return;
    }
    GeoCurve* c = given ? given : GetGeometry(0);
    if (!c)
        return;
    GeoCurve* fitted = FitCurve(c, tolerance, evenWithArcs);
    if (!fitted)
        return;
    if (c == curve.get() || !given)
    {
        ClearGeometry();
        curve.reset(fitted);
        Touched();
        return;
    }
    // A region's inner contour given by its curve.
    CCadRegionData* d = GetRegionData();
    for (int i = 0; d && i < d->GetInnerContourCount(); ++i)
        if (d->GetInnerContour(i) == c)
        {
            d->ReplaceInnerContour(i, fitted);
            DropDisplayCaches();
            return;
        }
    // The given curve is neither the entity's own nor an inner contour, so nothing takes the
    // result over.
    GeoCurveFree(fitted);
}

// A curve that is not a polyline gives FALSE, which makes MapRegion break it into lines; a
// polyline without segments gives TRUE.
BOOL CCadObject::HasOnlyStraightSegments(GeoCurve* given)
{
    GeoCurve* c = given ? given : GetGeometry(0);
    if (!IsPolyline(c))
        return FALSE;
    const int n = SegmentCount(c);
    for (int i = 0; i < n; ++i)
    {
        int isArc = 0;
        if (GeoPolylineGetSegment(c, i, &isArc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) &&
            isArc)
            return FALSE;
    }
    return TRUE;
}
