#pragma once
// A 3D group's surfaces turned into one STL solid, and the swap of two 3D points.
#include "platform/afx/AfxTypes.h"

class CGroup3D;
class CPoint3D;
class CStlFile;

// Appends a solid to the target holding the triangles of the group's parts and of its
// triangle lists, fans and strips; with repair the mesh is checked and repaired. 1.
int AddGroupAsSolid(CStlFile* target, CGroup3D* group, BOOL repair);
// Exchanges the two point records (coordinates and flag).
void SwapPoints3D(CPoint3D* a, CPoint3D* b);
