#pragma once
// CSceneData3D: the content of a 3D preview: the groups the project builds and the scenes
// loaded beside them, with the bounds of the groups. The preview windows draw it.
#include "elements/GroupList3D.h"
#include "elements/Scene3D.h"
#include "stl/Box3D.h"

#include <memory>
#include <vector>

class CSceneData3D
{
public:
    CScene3D* AddScene()
    {
        scenes.push_back(std::make_unique<CScene3D>());
        return scenes.back().get();
    }
    // The bounds of every part, polyline and solid of every group (null when empty).
    void ComputeBounds();

    CGroupList3D groups;
    std::vector<std::unique_ptr<CScene3D>> scenes;
    CBox3D bounds;
};
