#pragma once
// Line and arc segments, chains of them (one contour each) and sets of contours.
#include "platform/afx/Array.h"
#include "platform/afx/Object.h"

#include <memory>
#include <vector>

// A plain record, copied bytewise. Arcs use centre, radius and angles; lines their points.
struct CSegment
{
    CSegment();

    void UpdateMidPoint();
    double Length() const;
    // False, without output, beyond the length or on a segment shorter than 1e-7.
    bool PointAtDistance(double distance, double& x, double& y) const;
    // Direction of travel at the start and at the end, radians.
    double StartAngle() const;
    double EndAngle() const;

    int isArc;
    double centerX, centerY;
    double endX, endY;
    double startX, startY;
    double midX, midY;
    double radius;
    double startAngle;
    // Signed, positive counter-clockwise.
    double sweep;
    double reserved;
    int midStale;
};

// The segments of one path, owned.
class CSegmentPath : public CObject
{
public:
    CSegmentPath();
    ~CSegmentPath() override;
    CSegmentPath(const CSegmentPath&) = delete;
    CSegmentPath& operator=(const CSegmentPath&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_segments.size()); }
    bool IsEmpty() const { return m_segments.empty(); }
    // Appends a copy; returns its index.
    INT_PTR Add(const CSegment& segment);
    void InsertAt(INT_PTR index, const CSegment& segment);
    // Deletes every segment.
    void RemoveAll() { m_segments.clear(); }
    // The index must be valid.
    CSegment* GetSegment(INT_PTR i) const { return m_segments[static_cast<size_t>(i)].get(); }
    // At least two segments, the last ending where the first begins.
    bool IsClosed() const;

private:
    std::vector<std::unique_ptr<CSegment>> m_segments;
};

// Paths, owned.
class CSegmentPathArray : public CObject
{
public:
    CSegmentPathArray();
    ~CSegmentPathArray() override;
    CSegmentPathArray(const CSegmentPathArray&) = delete;
    CSegmentPathArray& operator=(const CSegmentPathArray&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_paths.size()); }
    bool IsEmpty() const { return m_paths.empty(); }
    CSegmentPath* AddPath();
    void RemoveAll() { m_paths.clear(); }
    // The index must be valid.
    CSegmentPath* GetPath(INT_PTR i) const { return m_paths[static_cast<size_t>(i)].get(); }
    // The vertex nearest to (x, y): -1 for the start of an open path, else the index of
    // the segment that ends there. False only when there are no segments.
    bool FindNearestVertex(double x, double y, INT_PTR& path, INT_PTR& vertex, double& vx, double& vy) const;

private:
    std::vector<std::unique_ptr<CSegmentPath>> m_paths;
};
