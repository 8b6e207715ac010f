#pragma once
// CGroup3D: a named layer of the 3D preview with its four object lists (parts, polylines,
// image-plane sets, solids); it owns the objects. A group is also the work area in which
// meshes are built before they become solids.
#include "core/Polyline3D.h"
#include "elements/ImagePlaneSet3D.h"
#include "elements/Part3D.h"
#include "elements/SceneObject3D.h"
#include "elements/Solid3D.h"
#include "platform/afx/String.h"

#include <memory>
#include <vector>

class CGroup3D
{
public:
    using ObjectList = std::vector<std::unique_ptr<CSceneObject3D>>;

    bool IsEmpty() const;
    void RemoveAll();
    void SetVisible(int flag);
    void SetVisibleFor(int flag, int sourceId);
    // A new empty image-plane set appended to the group.
    CImagePlaneSet3D* AddImagePlaneSet();

    CString name;
    int visible = 1;
    CPartList3D parts;
    // Triangle lists, strips and fans (the extrusions write here).
    CPolylineList3D polylines;
    ObjectList imagePlaneSets;
    CSolidList3D solids;
};
