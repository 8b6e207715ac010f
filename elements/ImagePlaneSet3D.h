#pragma once
// CImagePlaneSet3D: a picture of the 3D preview standing where it lies in the model: the
// picture file, the plane it lies in and two opposite corners, P at the picture's bottom
// left and Q at its top right. The renderer cuts it into textures; this is the record.
#include "core/Point3D.h"
#include "elements/SceneObject3D.h"
#include "platform/afx/String.h"

class CImagePlaneSet3D : public CSceneObject3D
{
public:
    enum Kind : int
    {
        kPlaneXY = 0,
        kPlaneXZ = 1,
        kPlaneYZ = 2,
    };

    // Replaces the picture by the file at path with corners p and q in the plane of kind.
    // A missing or unreadable file gets an error box and leaves the set without picture.
    bool AddImage(const CString& path, const CPoint3D& p, const CPoint3D& q, int kind);
    // The model's forms: corners given by their x and y (a, b), c the plane's coordinate.
    // XY puts (a, b) at (a, -b, c), XZ at (a, c, b), YZ at (c, a, b).
    bool AddImageXY(const CString& path, const CPoint3D& corner1, const CPoint3D& corner2, double c);
    bool AddImageXZ(const CString& path, const CPoint3D& corner1, const CPoint3D& corner2, double c);
    bool AddImageYZ(const CString& path, const CPoint3D& corner1, const CPoint3D& corner2, double c);
    bool HasPicture() const { return !picturePath.IsEmpty(); }

    CString picturePath;
    int kind = -1;
    CPoint3D cornerP;
    CPoint3D cornerQ;
};
