// Closing steps shared by the entity transforms.
#include "drawgeom/TransformFinish.h"

#include "drawgeom/EntityTransform.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/BridgeArray.h"
#include "toolpaths/CadObjectCam.h"

namespace
{
// An empty map empties the container, so a caller picks between transforming and discarding by
// what it passes. A null container or a null slot is passed over.
void EachGenerated(CGVKCurves* curves, const CurveEntityMap& map, bool skipErased)
{
    if (!curves)
        return;
    if (!map)
    {
        curves->DeleteContents();
        return;
    }
    for (int i = 0; i < curves->GetSize(); ++i)
        if (CCadObject* o = curves->GetAt(i))
            if (!skipErased || !o->IsErased())
                map(o);
}
} // namespace

// Moving the CAM attributes out leaves obj.cam null while the keeper lives. FinishTransform must
// therefore run after the keeper's scope has ended, or it finds no bridges or generated curves to
// carry along.
CKeepAcrossRebuild::CKeepAcrossRebuild(CCadObject& obj)
    : m_obj(obj), m_erased(obj.erased), m_flags(obj.flags), m_flags2(obj.flags2), m_cam(std::move(obj.cam))
{
}

// Runs on an exception too, and replaces any CAM attributes the rebuild created. The entity must
// outlive the keeper, which holds a reference to it.
CKeepAcrossRebuild::~CKeepAcrossRebuild()
{
    m_obj.erased = m_erased;
    m_obj.flags = m_flags;
    m_obj.flags2 = m_flags2;
    m_obj.cam = std::move(m_cam);
}

void TransformBridges(CBridgeArray& bridges, const BridgePointMap& map)
{
    for (const auto& b : bridges)
    {
        // Without a map the anchors stay put, but the placed state is still cleared.
        if (map)
            map(&b->Anchor);
        b->Placed = 0;
    }
}

void FinishTransform(CCadObject& obj, const BridgePointMap& bridgeMap, const CurveEntityMap& curveMap,
                     bool skipErased)
{
    if (CCadObjectCam* cam = obj.cam.get())
    {
        TransformBridges(cam->Bridges, bridgeMap);
        EachGenerated(cam->CurvesA.get(), curveMap, skipErased);
        EachGenerated(cam->CurvesB.get(), curveMap, skipErased);
        EachGenerated(cam->CurvesC.get(), curveMap, skipErased);
    }
    // The generated curves were carried along or emptied above: the cache drop leaves them.
    auto cam = std::move(obj.cam);
    // obj.cam is null during this call and is put back afterwards.
    FinishGeometryChange(obj);
    obj.cam = std::move(cam);
}

void FinishGeometryChange(CCadObject& obj)
{
    obj.InvalidateCache();
    obj.SetModified(TRUE);
}

void FinishMove(CCadObject& obj, double dx, double dy)
{
    // With dx 5 and dy -2 an anchor at (10, 10) goes to (15, 8).
    FinishTransform(
        obj,
        [=](VERTEX* p)
        {
            p->x += dx;
            p->y += dy;
        },
        [=](CCadObject* o) { o->Move(dx, dy); }, false);
}

void FinishRotate(CCadObject& obj, VERTEX centre, double angle)
{
    FinishTransform(
        obj, [=](VERTEX* p) { RotatePointAbout(centre, angle, p); },
        [=](CCadObject* o) { o->Rotate(centre, angle); }, false);
}

void FinishMirror(CCadObject& obj, VERTEX p1, VERTEX p2)
{
    FinishTransform(
        obj, [=](VERTEX* p) { MirrorPointAbout(p1, p2, p); }, [=](CCadObject* o) { o->Mirror(p1, p2); },
        true);
}

void FinishScale(CCadObject& obj, VERTEX base, double k)
{
    // The nullptr becomes an empty curve map, which makes EachGenerated delete the contents, so
    // skipErased has no effect here.
    FinishTransform(
        obj, [=](VERTEX* p) { ScalePointAbout(base, k, p); }, nullptr, false);
}
