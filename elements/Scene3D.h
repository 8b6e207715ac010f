#pragma once
// CScene3D: one loaded 3D scene with its own groups and the name of the element it belongs to.
#include "elements/GroupList3D.h"
#include "platform/afx/String.h"

class CScene3D
{
public:
    CGroupList3D groups;
    CString name;
};
