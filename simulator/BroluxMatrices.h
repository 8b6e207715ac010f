#pragma once
// The simulator's camera matrices: left-handed look-at and perspective in the row-vector
// convention its scene is written in (a point is v x M), and their conversion to the
// column-vector matrices and the -1..1 clip depth of OpenGL.
#include <QMatrix4x4>

struct BroluxMatrix
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

BroluxMatrix BroluxMultiply(const BroluxMatrix& a, const BroluxMatrix& b);
BroluxMatrix BroluxTranslation(float x, float y, float z);
BroluxMatrix BroluxLookAtLH(const QVector3D& eye, const QVector3D& at, const QVector3D& up);
// Depth 0 at the near plane and 1 at the far one.
BroluxMatrix BroluxPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
// The same map for column vectors.
QMatrix4x4 BroluxToColumn(const BroluxMatrix& m);
// A view-projection whose depth runs 0..1 made into OpenGL's clip space (depth -1..1).
QMatrix4x4 BroluxToGlClip(const BroluxMatrix& viewProjection);
