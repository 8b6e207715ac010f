#pragma once
// The closing steps every entity transform ends with: the CAM attributes follow (bridge
// placement points transformed and their state cleared; the generated toolpath curves
// transformed or emptied), the caches are dropped and the modified bit is set.
#include "core/VertexList.h"

#include "platform/afx/AfxTypes.h"

#include <cstdint>
#include <functional>
#include <memory>

class CCadObject;
class CBridgeArray;
class CGVKCurves;
class CCadObjectCam;

// The setters a transform rebuilds through start from a cleared entity; this keeps what a
// transform must not change (erase mark, flag bytes, CAM attributes) across the rebuild.
class CKeepAcrossRebuild
{
public:
    explicit CKeepAcrossRebuild(CCadObject& obj);
    ~CKeepAcrossRebuild();
    CKeepAcrossRebuild(const CKeepAcrossRebuild&) = delete;
    CKeepAcrossRebuild& operator=(const CKeepAcrossRebuild&) = delete;

private:
    CCadObject& m_obj;
    std::int16_t m_erased;
    BYTE m_flags;
    BYTE m_flags2;
    std::unique_ptr<CCadObjectCam> m_cam;
};

// Maps one placement point in place (x and y).
using BridgePointMap = std::function<void(VERTEX*)>;
// Applies the transform to one entity of a generated-curve container.
using CurveEntityMap = std::function<void(CCadObject*)>;

// Every bridge's anchor mapped, its placed state byte set to 0.
void TransformBridges(CBridgeArray& bridges, const BridgePointMap& map);

// The general form: bridges mapped; with curveMap set, each entity of the three generated
// containers is transformed (erased ones too unless skipErased), otherwise they are
// emptied; then InvalidateCache and the modified bit.
void FinishTransform(CCadObject& obj, const BridgePointMap& bridgeMap, const CurveEntityMap& curveMap,
                     bool skipErased);

// The closing steps of the four transforms. Move and Rotate transform every generated
// curve (as MoveAll and RotateAll do), Mirror the ones not erased (as MirrorAll), Scale
// empties the containers.
void FinishMove(CCadObject& obj, double dx, double dy);
void FinishRotate(CCadObject& obj, VERTEX centre, double angle);
void FinishMirror(CCadObject& obj, VERTEX p1, VERTEX p2);
void FinishScale(CCadObject& obj, VERTEX base, double k);

// Only the cache and the modified bit (transforms that leave CAM attributes alone).
void FinishGeometryChange(CCadObject& obj);
