#pragma once
// Per-kind data records of drawing entities. Each record owns what it points to and is
// deep-copied with its entity through Clone(). The virtual hooks with empty defaults are
// the places where the kinds built later (regions, texts, dimensions, inserts) answer for
// themselves; a kind that does not override a hook has nothing to say there.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <memory>

struct GeoCurve;
class CRectD;
class CGVKCurves;

class CCadObjectData
{
public:
    CCadObjectData() = default;
    CCadObjectData(const CCadObjectData&) = default;
    CCadObjectData& operator=(const CCadObjectData&) = delete;
    virtual ~CCadObjectData() = default;

    virtual std::unique_ptr<CCadObjectData> Clone() const = 0;

    // Drops derived display state (fill objects, cached strokes, cached curves).
    virtual void DropDisplayCaches() {}
    // Dimensions pass a new entity colour on to the texts they generated.
    virtual void SetGeneratedTextColor(short /*color*/) {}
    // Texts, attributes and dimensions keep their own measure; false: measure the curve.
    virtual bool GetKindLength(double* /*length*/) const { return false; }
    // Inner contours of a region, in order; borrowed.
    virtual int GetInnerContourCount() const { return 0; }
    virtual GeoCurve* GetInnerContour(int /*index*/) const { return nullptr; }
    // Takes the curve in place of inner contour index (the old one is freed).
    virtual void ReplaceInnerContour(int index, GeoCurve* adopted);
    // The closed outline around a dimension's text, when regenerated; borrowed.
    virtual GeoCurve* GetTextOutline() const { return nullptr; }
    // Block inserts and external references pass a selection on to their content.
    virtual void SelectContent(BOOL /*select*/, int /*mode*/) {}
    // Their placed content, which picking tests; borrowed.
    virtual CGVKCurves* GetPlacedContent() const { return nullptr; }
    // Additions of a kind to the extents of its drawn curve.
    virtual void GrowExtents(CRectD* /*extents*/) const {}
};

// Spline (kind 7): the defining points and how the kernel curve was built from them.
class CCadSplineData : public CCadObjectData
{
public:
    std::unique_ptr<CCadObjectData> Clone() const override { return std::make_unique<CCadSplineData>(*this); }

    CVertexList points;
    std::int32_t hasTangents = 0;
    std::int32_t closed = 0;
    double startTangentX = 0.0;
    double startTangentY = 0.0;
    double endTangentX = 0.0;
    double endTangentY = 0.0;
};

// Elliptical arc (kind 9): parametric angles of the ellipse, start in 0..2 pi, end >= start.
class CCadEllipticalArcData : public CCadObjectData
{
public:
    std::unique_ptr<CCadObjectData> Clone() const override
    {
        return std::make_unique<CCadEllipticalArcData>(*this);
    }

    double startAngle = 0.0;
    double endAngle = 0.0;
};

// Point (kind 10): how the point is shown; its position is the entity's zero-radius circle.
class CCadPointData : public CCadObjectData
{
public:
    std::unique_ptr<CCadObjectData> Clone() const override { return std::make_unique<CCadPointData>(*this); }

    std::int32_t symbolFlag = 0;
    std::int32_t absoluteSize = 0;
    double size = 1.0;
    CString symbolName;
    double rotation = 0.0;
    // Size in drawing units last used for drawing; run time only.
    double effectiveSize = 0.0;
};

// Display caches an entity owns (linetype strokes and the like); copied with the entity.
class CCadDisplayCache
{
public:
    virtual ~CCadDisplayCache() = default;
    virtual std::unique_ptr<CCadDisplayCache> Clone() const = 0;
};
