/*
 * Finds where hatch lines of one direction meet a region's contours. Build fixes the direction,
 * turns the contours into lines and arcs, and lists each edge in the buckets its band of offsets
 * touches. Crossings then picks the one bucket for a line's offset, intersects its edges through
 * Cross, and sorts and merges the points. A new angle or a changed region needs another Build, as
 * the bands hold for the old ones only.
 */
#include "drawgeom/HatchEdgeIndex.h"

#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kTwoPi = 6.283185307179586;

// The angle's place in the arc's sweep, with a little slack at both ends.
bool WithinSweep(const CSegment& s, double angle)
{
    const double slack = 1e-9;
    // Measures how far the angle lies from the start in the arc's own direction, brought into 0 to
    // 2 pi. For start 0 and sweep -pi/2, an angle of -pi/4 gives pi/4 and is inside. A value just
    // under 2 pi lies a hair before the start and is accepted as well.
    double from = s.sweep >= 0 ? angle - s.startAngle : s.startAngle - angle;
    from = std::fmod(from, kTwoPi);
    if (from < 0)
        from += kTwoPi;
    const double sweep = std::fabs(s.sweep);
    return from <= sweep + slack || from >= kTwoPi - slack;
}
} // namespace

bool CHatchEdgeIndex::Build(CCadObject* region, double angle)
{
    m_edges.clear();
    m_buckets.clear();
    m_cos = std::cos(angle);
    m_sin = std::sin(angle);
    if (!region)
        return false;
    std::vector<const GeoCurve*> curves;
    if (const GeoCurve* outline = region->GetGeometry(0))
        curves.push_back(outline);
    if (region->data)
        for (int i = 0; i < region->data->GetInnerContourCount(); ++i)
            if (const GeoCurve* h = region->data->GetInnerContour(i))
                curves.push_back(h);
    std::vector<CSegment> segments;
    for (const GeoCurve* c : curves)
    {
        if (!cadcurve::ToSegments(c, &segments))
        {
            m_edges.clear();
            return false;
        }
        for (const CSegment& s : segments)
        {
            Edge e{s, 0, 0};
            if (s.isArc)
            {
                // The band is that of the full circle, wider than a short arc needs; WithinSweep
                // drops the surplus hits later.
                const double v = Offset(s.centerX, s.centerY);
                e.low = v - std::fabs(s.radius);
                e.high = v + std::fabs(s.radius);
            }
            else
            {
                const double a = Offset(s.startX, s.startY), b = Offset(s.endX, s.endY);
                e.low = std::min(a, b);
                e.high = std::max(a, b);
            }
            // The offsets are cast to size_t below, which is undefined for NaN or infinity.
            if (!std::isfinite(e.low) || !std::isfinite(e.high))
            {
                m_edges.clear();
                return false;
            }
            m_edges.push_back(e);
        }
    }
    if (m_edges.empty())
        return true;
    double low = m_edges.front().low, high = m_edges.front().high;
    for (const Edge& e : m_edges)
    {
        low = std::min(low, e.low);
        high = std::max(high, e.high);
    }
    // As many bands as edges, fewer while long edges would be listed in too many of them.
    const size_t n = m_edges.size();
    // Starts at two buckets per edge, at most 65536, and quarters the count while the lists would
    // hold more than 16 entries per edge plus one per bucket. One bucket is accepted whatever the
    // total, so the loop ends.
    for (size_t count = std::min<size_t>(2 * n, 1 << 16);; count = std::max<size_t>(1, count / 4))
    {
        m_low = low;
        // When all edges share a single offset the width would be 0; 1.0 avoids the division by
        // zero and puts them in bucket 0.
        m_width = high > low ? (high - low) / double(count) : 1.0;
        size_t listed = 0;
        for (const Edge& e : m_edges)
            listed += size_t((e.high - low) / m_width) - size_t((e.low - low) / m_width) + 1;
        if (listed > 16 * n + count && count > 1)
            continue;
        m_buckets.assign(count, {});
        for (size_t i = 0; i < n; ++i)
        {
            // An edge at the very top computes index count: with offsets 0 to 10 in 4 buckets, 10
            // / 2.5 = 4, which is clamped to 3.
            const size_t first = std::min(count - 1, size_t((m_edges[i].low - low) / m_width));
            const size_t last = std::min(count - 1, size_t((m_edges[i].high - low) / m_width));
            for (size_t b = first; b <= last; ++b)
                m_buckets[b].push_back(static_cast<int>(i));
        }
        return true;
    }
}

void CHatchEdgeIndex::Cross(const Edge& e, GeoPoint through, std::vector<GeoPoint>* out) const
{
    const CSegment& s = e.segment;
    if (!s.isArc)
    {
        const double dx = s.endX - s.startX, dy = s.endY - s.startY;
        const double denominator = dx * m_sin - dy * m_cos;
        if (std::fabs(denominator) < 1e-300)
            return;
        // Solves for the place along the edge, 0 at its start and 1 at its end. At angle 0 through
        // (0,2), the edge (1,0) to (1,4) gives -2 / -4 = 0.5, the point (1,2).
        const double t = ((through.x - s.startX) * m_sin - (through.y - s.startY) * m_cos) / denominator;
        if (t < -1e-9 || t > 1 + 1e-9)
            return;
        out->push_back({s.startX + t * dx, s.startY + t * dy});
        return;
    }
    const double wx = through.x - s.centerX, wy = through.y - s.centerY;
    const double along = wx * m_cos + wy * m_sin;
    const double r = std::fabs(s.radius);
    // The direction has length 1, so t is a distance along the line. For radius 5 about the origin
    // and a level line through (0,3), disc is 16 and t is -4 and 4.
    const double disc = along * along - (wx * wx + wy * wy - r * r);
    if (disc < 0)
        return;
    const double root = std::sqrt(disc);
    for (double t : {-along - root, -along + root})
    {
        const GeoPoint p{through.x + t * m_cos, through.y + t * m_sin};
        if (WithinSweep(s, std::atan2(p.y - s.centerY, p.x - s.centerX)))
            out->push_back(p);
    }
}

std::vector<GeoPoint> CHatchEdgeIndex::Crossings(GeoPoint through, GeoPoint from) const
{
    std::vector<GeoPoint> pts;
    if (m_buckets.empty())
        return pts;
    const double v = Offset(through.x, through.y);
    // The negated form also turns away a NaN offset before it is cast to an index.
    if (!(v >= m_low) || !(v <= m_low + m_width * double(m_buckets.size())))
        return pts;
    const size_t b = std::min(m_buckets.size() - 1, size_t((v - m_low) / m_width));
    for (int i : m_buckets[b])
    {
        const Edge& e = m_edges[static_cast<size_t>(i)];
        if (v >= e.low - 1e-12 && v <= e.high + 1e-12)
            Cross(e, through, &pts);
    }
    auto d2 = [&](const GeoPoint& p)
    { return (p.x - from.x) * (p.x - from.x) + (p.y - from.y) * (p.y - from.y); };
    std::sort(pts.begin(), pts.end(), [&](const GeoPoint& p, const GeoPoint& q) { return d2(p) < d2(q); });
    std::vector<GeoPoint> merged;
    // A corner can arrive twice, as the end of one edge and the start of the next. Each point is
    // compared with the last one kept, so this relies on the sort above.
    for (const GeoPoint& p : pts)
        if (merged.empty() || std::hypot(p.x - merged.back().x, p.y - merged.back().y) >= 1e-7)
            merged.push_back(p);
    return merged;
}
