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

class CFile;

class CGroup3D
{
public:
    bool IsEmpty() const;
    void RemoveAll();
    void SetVisible(int flag);
    void SetVisibleFor(int flag, int sourceId);
    // Parts, polylines and solids.
    void SetDrawMirrorX(int flag);
    void SetDrawMirrorY(int flag);
    // A new empty image-plane set appended to the group.
    CImagePlaneSet3D* AddImagePlaneSet() { return imagePlaneSets.AddNew(); }
    // The scene-file record, up to "v2.00"; the lists after a failing one are not read.
    bool Read(CFile* file);

    CString name;
    int visible = 1;
    CPartList3D parts;
    // Triangle lists, strips and fans (the extrusions write here).
    CPolylineList3D polylines;
    CImagePlaneSetList3D imagePlaneSets;
    CSolidList3D solids;
};
