#pragma once
// CSceneData3D: the content of a 3D preview, what the project builds and hands to the
// preview: its own groups, the scenes loaded beside them, the bounds of the own groups and
// the highest draw passes. The display settings belong to the preview (CDati3DView).
#include "elements/GroupList3D.h"
#include "elements/Scene3D.h"

#include <array>
#include <memory>
#include <vector>

class CSceneData3D
{
public:
    CSceneData3D() : scenes(this) {}
    CSceneData3D(const CSceneData3D&) = delete;
    CSceneData3D& operator=(const CSceneData3D&) = delete;

    CScene3D* AddScene() { return scenes.AddNew(); }
    // The bounds of every part, polyline and solid of the own groups (stored coordinates,
    // hidden objects too) and their highest draw pass; without any point the bounds stay.
    void ComputeBounds();
    // The newest scene-file version read.
    static const char* GetFormatVersion();

    CGroupList3D groups;
    CSceneList3D scenes;
    // xmin, xmax, ymin, ymax, zmin, zmax.
    std::array<float, 6> bounds = {0, 1000, 0, 1000, 0, 1000};
    int highestOwnDrawPass = 0;
    int highestSceneDrawPass = 0;
};

// folder + name when that is free, else folder + base + n + extension for the first free
// n from 1; empty when the folder does not exist.
CString MakeNumberedFileName(const CString& folder, const CString& name);
