/*
 * Computes lengths, directions, midpoints and points along line and arc segments, and keeps them
 * in paths and sets of paths. CSegment's geometry methods branch on isArc: an arc is worked out
 * from centre, radius, start angle and signed sweep, a line from its two points. The paths hold
 * their own copies behind unique_ptr, and FindNearestVertex walks paths and segments to find the
 * closest end point.
 */
#include "core/Segment.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double kTolerance = 1e-7;

// The tangent of an arc at the given angle, in the arc's running direction.
double ArcTangent(double angle, double sweep)
{
    // The tangent lies a quarter turn ahead of the radius for a counter-clockwise arc and a
    // quarter turn behind it for a clockwise one.
    double turn = sweep >= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    double t = angle + turn;
    // Going through sine and cosine brings the angle back into -pi to pi: angle pi with a positive
    // sweep gives 3pi/2, returned as -pi/2.
    return std::atan2(std::sin(t), std::cos(t));
}
} // namespace

CSegment::CSegment()
    : isArc(0), centerX(0), centerY(0), endX(0), endY(0), startX(0), startY(0), midX(0), midY(0), radius(0),
      startAngle(0), sweep(0), reserved(0), midStale(0)
{
}

void CSegment::UpdateMidPoint()
{
    if (isArc)
    {
        midStale = 0;
        // Half the signed sweep keeps the midpoint on the arc's own side: start 0 with sweep -pi
        // gives -pi/2, the point below the centre.
        double a = startAngle + sweep / 2;
        midX = centerX + radius * std::cos(a);
        midY = centerY + radius * std::sin(a);
    }
    else
    {
        midX = (startX + endX) / 2;
        midY = (startY + endY) / 2;
    }
}

double CSegment::Length() const
{
    if (isArc)
        return std::abs(sweep * radius);
    return std::hypot(endX - startX, endY - startY);
}

bool CSegment::PointAtDistance(double distance, double& x, double& y) const
{
    double length = Length();
    // The length test also protects the divisions by length below.
    if (distance > length || length < kTolerance)
        return false;
    if (isArc)
    {
        // The covered share of the length is the same share of the sweep, sign included: 2 along
        // an arc of length 8 is a quarter of the sweep.
        double a = startAngle + distance / length * sweep;
        x = centerX + radius * std::cos(a);
        y = centerY + radius * std::sin(a);
    }
    else
    {
        x = startX + distance * (endX - startX) / length;
        y = startY + distance * (endY - startY) / length;
    }
    return true;
}

double CSegment::StartAngle() const
{
    if (isArc)
        return ArcTangent(startAngle, sweep);
    return std::atan2(endY - startY, endX - startX);
}

double CSegment::EndAngle() const
{
    if (isArc)
        return ArcTangent(startAngle + sweep, sweep);
    return std::atan2(endY - startY, endX - startX);
}

CSegmentPath::CSegmentPath() = default;

CSegmentPath::~CSegmentPath() = default;

INT_PTR CSegmentPath::Add(const CSegment& segment)
{
    m_segments.push_back(std::make_unique<CSegment>(segment));
    return GetSize() - 1;
}

void CSegmentPath::InsertAt(INT_PTR index, const CSegment& segment)
{
    // The index must lie between 0 and GetSize(); GetSize() itself appends.
    m_segments.insert(m_segments.begin() + index, std::make_unique<CSegment>(segment));
}

bool CSegmentPath::IsClosed() const
{
    if (GetSize() < 2)
        return false;
    const CSegment* first = GetSegment(0);
    const CSegment* last = GetSegment(GetSize() - 1);
    return std::abs(first->startX - last->endX) + std::abs(first->startY - last->endY) < kTolerance;
}

CSegmentPathArray::CSegmentPathArray() = default;

CSegmentPathArray::~CSegmentPathArray() = default;

CSegmentPath* CSegmentPathArray::AddPath()
{
    m_paths.push_back(std::make_unique<CSegmentPath>());
    return m_paths.back().get();
}

bool CSegmentPathArray::FindNearestVertex(double x, double y, INT_PTR& pathIndex, INT_PTR& vertexIndex,
                                          double& vx, double& vy) const
{
    double best = 1e32;
    bool found = false;
    INT_PTR bestPath = 0, bestVertex = 0;
    double bx = 0, by = 0;
    auto consider = [&](INT_PTR p, INT_PTR v, double px, double py)
    {
        double dist = std::hypot(px - x, py - y);
        // Strictly less, so of equally near vertices the one considered first is kept.
        if (dist < best)
        {
            best = dist;
            found = true;
            bestPath = p, bestVertex = v, bx = px, by = py;
        }
    };
    for (INT_PTR p = 0; p < GetSize(); ++p)
    {
        const CSegmentPath* path = GetPath(p);
        if (!path || path->IsEmpty())
            continue;
        // A closed path's start is the end of its last segment.
        const CSegment* first = path->GetSegment(0);
        // A closed triangle thus reports its start as vertex 2, not -1.
        consider(p, path->IsClosed() ? path->GetSize() - 1 : -1, first->startX, first->startY);
        for (INT_PTR s = 0; s < path->GetSize(); ++s)
            consider(p, s, path->GetSegment(s)->endX, path->GetSegment(s)->endY);
    }
    if (found)
    {
        // The outputs are written only on success; otherwise the caller's values stay.
        pathIndex = bestPath, vertexIndex = bestVertex, vx = bx, vy = by;
    }
    return found;
}
