#pragma once
// CImagePlane3D: one textured rectangle of a picture in the 3D scene, the two triangles
// (A, B, C) and (A, C, D) with the picture file of its texture (at most 1024 x 1024).
// A plane that owns its picture file deletes it when it goes.
#include "platform/afx/String.h"
#include "stl/Facet3D.h"

#include <cstdint>

class CFile;

class CImagePlane3D
{
public:
    static constexpr int kVertexBytes = 24;
    static constexpr int kVertexFormat = 322;

    CImagePlane3D() = default;
    ~CImagePlane3D();
    CImagePlane3D(const CImagePlane3D&) = delete;
    CImagePlane3D& operator=(const CImagePlane3D&) = delete;

    // (A, B, C) and (A, C, D); six vertices.
    void SetCorners(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c, const CPoint3D& d);
    int GetVertexDataSize() const { return vertexCount * kVertexBytes; }
    static int GetVertexFormat() { return kVertexFormat; }
    // The scene-file record ("v1.00"): the embedded picture is written under a free name
    // made from its stored name in the raster folder, and the plane owns that file.
    bool Read(CFile* file);

    CFacet3D triangles[2];
    std::int32_t flag = 1;
    std::int32_t vertexCount = 0;
    CString imageName;
    CString pictureFile;
    // Built tiles and pictures written by the reader belong to their plane.
    int ownsPictureFile = 1;
};

// The stored picture name as a safe file name: its last path part when that holds only
// letters, digits, '.', '_' and '-' (and is not "." or ".."), else "Piano.bmp".
CString SafePictureName(const CString& stored);
