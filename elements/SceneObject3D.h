#pragma once
// CSceneObject3D: what every object of the 3D preview carries (name, visibility, draw pass
// and the project element that produced it); the object kinds derive from it.
#include "platform/afx/String.h"

class CSceneObject3D
{
public:
    CSceneObject3D() = default;
    virtual ~CSceneObject3D() = default;
    CSceneObject3D(const CSceneObject3D&) = delete;
    CSceneObject3D& operator=(const CSceneObject3D&) = delete;

    CString name = "Unnamed";
    int visible = 1;
    int drawPass = 0;
    int sourceId = -1;
};
