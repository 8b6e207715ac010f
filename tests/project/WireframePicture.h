#pragma once
// Wireframe pictures of meshes: a side view (first against third coordinate) above a top
// view (first against second), both at one scale, each triangle's edges in its mesh colour.
#include <QColor>
#include <QImage>

#include <vector>

class CGroup3D;
class CSceneData3D;
class CStlFile;
class CStlSolid;

struct CWireMesh
{
    const CStlSolid* solid = nullptr;
    QColor color;
};

QImage RenderWireframes(const std::vector<CWireMesh>& meshes, int width, int height);

// Each group's parts and triangle sets (AddGroupAsSolid) and its solids' facets as one solid
// named after the group, appended to target; false when the group holds no triangle.
bool AppendGroupAsStlSolid(CGroup3D& group, CStlFile* target);
// Every non-empty group of the scene, in order.
void AppendSceneAsStlSolids(CSceneData3D& scene, CStlFile* target);
// A colour per index, the same in every picture.
QColor WireColor(int index);
