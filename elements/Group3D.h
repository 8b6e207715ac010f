#pragma once
// CGroup3D: a named layer of the 3D preview with its four object lists (parts, polylines,
// image-plane sets, solids) and its extruded triangles; it owns the objects.
#include "core/Polyline3D.h"
#include "elements/ImagePlaneSet3D.h"
#include "elements/SceneObject3D.h"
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
    ObjectList parts;
    ObjectList polylines;
    ObjectList imagePlaneSets;
    ObjectList solids;
    // Triangle sets written by the plate extrusions (the angled formers).
    CPolylineList3D triangles;
};
