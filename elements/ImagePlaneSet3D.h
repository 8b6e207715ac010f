#pragma once
// CImagePlaneSet3D: a picture of the 3D preview standing where it lies in the model, cut
// into planes of at most 1024 x 1024 pixels (one BMP tile each in the raster folder). It
// also keeps the picture and the corners the planes were cut from: P at the picture's
// bottom left, Q at its top right.
#include "core/Point3D.h"
#include "elements/ImagePlane3D.h"
#include "elements/ObjectList3D.h"
#include "elements/SceneObject3D.h"
#include "platform/afx/String.h"

#include <memory>
#include <vector>

class CFile;

class CImagePlaneSet3D : public CSceneObject3D
{
public:
    enum Kind : int
    {
        kPlaneXY = 0,
        kPlaneXZ = 1,
        kPlaneYZ = 2,
    };
    static constexpr int kTileSize = 1024;

    // Replaces the planes by the tiles of the picture at path, with corners p and q in the
    // plane of kind. A missing or unreadable file gets an error box and leaves the set empty.
    bool AddImage(const CString& path, const CPoint3D& p, const CPoint3D& q, int kind);
    // The model's forms: corners given by their x and y (a, b), c the plane's coordinate.
    // XY puts (a, b) at (a, -b, c), XZ at (a, c, b), YZ at (c, a, b).
    bool AddImageXY(const CString& path, const CPoint3D& corner1, const CPoint3D& corner2, double c);
    bool AddImageXZ(const CString& path, const CPoint3D& corner1, const CPoint3D& corner2, double c);
    bool AddImageYZ(const CString& path, const CPoint3D& corner1, const CPoint3D& corner2, double c);
    bool HasPicture() const { return !picturePath.IsEmpty(); }
    // The scene-file record ("v2.00").
    bool Read(CFile* file);

    CImagePlane3D* AddNew();
    int GetSize() const { return static_cast<int>(planes.size()); }
    CImagePlane3D* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? planes[static_cast<size_t>(index)].get() : nullptr;
    }
    void RemoveAll() { planes.clear(); }

    std::vector<std::unique_ptr<CImagePlane3D>> planes;
    CString picturePath;
    int kind = -1;
    CPoint3D cornerP;
    CPoint3D cornerQ;
};

using CImagePlaneSetList3D = CObjectList3D<CImagePlaneSet3D>;
