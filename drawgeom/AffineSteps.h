#pragma once
// Steps that scaling by x and y factors and the general affine transform share: both are
// affine maps, so each step takes the map as a matrix with a few facts about it.
#include "core/Transform2D.h"
#include "core/VertexList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCadObject;
class CCadObjectCam;
class CGVKCurves;
class CUndoStep;
struct CSegment;
struct GeoCurve;

namespace affine
{
struct Map
{
    CTransform2D t;
    double s = 1.0;       // size factor of lengths without a direction
    bool similar = true;  // shapes are kept (uniform scale, scale without rotation)
    bool direct = true;   // orientation is kept
    bool scaleXY = false; // the rules of scaling by x and y factors where the two differ
};

void MapPoint(const Map& m, VERTEX* p);
void MapPoint(const Map& m, double* x, double* y);
void MapAngle(const Map& m, double* angle);
void MapPolar(const Map& m, double* angle, double* length);
// The kernel transform of the curve in place; false when it fails.
bool MapCurve(const Map& m, GeoCurve* curve);

// The setters the kinds rebuild through start from a cleared entity; this keeps what a
// transform must not change (erase mark, flag bytes, CAM attributes). A source that was
// split and erased meanwhile keeps its new mark.
class KeepAcrossRebuild
{
public:
    explicit KeepAcrossRebuild(CCadObject& obj);
    ~KeepAcrossRebuild();
    KeepAcrossRebuild(const KeepAcrossRebuild&) = delete;
    KeepAcrossRebuild& operator=(const KeepAcrossRebuild&) = delete;

private:
    CCadObject& m_obj;
    std::int16_t m_erased;
    unsigned char m_flags, m_flags2;
    std::unique_ptr<CCadObjectCam> m_cam;
};

// The arc of an Arc entity, whether its own curve is a kernel arc or a one-segment polyline.
bool ReadArc(CCadObject& obj, CSegment* out);

// With an undo step, the entity's record before the change.
void Record(CCadObject& obj, CUndoStep* undo, int index);

// The pieces of a polyline walk: a polyline for each run of straight segments and an arc
// for each arc segment, appended to out with the source's look. Nothing without out.
std::vector<CCadObject*> SplitIntoPieces(CCadObject& obj, GeoCurve* curve, CGVKCurves* out);
// The split source leaves: erased on behalf of the undo step, else with the mark no step
// hands out.
void EraseSplitSource(CCadObject& obj, CGVKCurves* out, CUndoStep* undo);

// Outline and inner contours with arcs become straight pieces, then everything is mapped.
void MapRegion(CCadObject& obj, const Map& m);
// Texts and attributes: insertion, height, rotation, slant, mirror flags and the fit.
void MapText(CCadObject& obj, const Map& m);
// Dimensions, tolerance frames and leaders, one per kind: the points, angles, lengths and
// style of the record, then the layout again.
void MapLinearDim(CCadObject& obj, const Map& m);
void MapArcLengthDim(CCadObject& obj, const Map& m);
void MapOrdinateDim(CCadObject& obj, const Map& m);
void MapAngularDim(CCadObject& obj, const Map& m);
void MapRadialDim(CCadObject& obj, const Map& m);
void MapToleranceFrame(CCadObject& obj, const Map& m);
void MapLeader(CCadObject& obj, const Map& m);
// Ellipses: the mapped curve, rebuilt from its centre, axes and angle, so that the entity
// equals what its record gives back.
void MapEllipse(CCadObject& obj, const Map& m);
// Elliptical arcs: the record follows the mapped end points.
void MapEllipticalArc(CCadObject& obj, const Map& m);
// Splines from mapped defining points (tangents as directions); a spline that can no longer
// be built becomes a Point of size 5 at its first mapped point.
void MapSpline(CCadObject& obj, const Map& m);

// The closing steps: bridges follow, generated toolpath curves are emptied (they no longer
// fit), caches dropped, modified bit set.
void Finish(CCadObject& obj, const Map& m);

// A row of the affine map's or the x and y scaling's kind table: the step and whether the
// entity is recorded before it. Args carries the map as member map.
template <class Args> struct KindRow
{
    void (*step)(CCadObject&, const Args&);
    bool records;
};

// The row of a kind whose step is the map of its kind alone.
template <class Args, void (*MapKind)(CCadObject&, const Map&)> void MapStep(CCadObject& o, const Args& a)
{
    MapKind(o, a.map);
}

// The frame both transforms run a row in: record, the step with the CAM attributes set aside,
// the closing steps.
template <class Args>
void RunKindRow(CCadObject& obj, const KindRow<Args>& row, const Args& a, CUndoStep* undo, int index)
{
    if (row.records)
        Record(obj, undo, index);
    {
        KeepAcrossRebuild keep(obj);
        row.step(obj, a);
    }
    Finish(obj, a.map);
}
} // namespace affine
