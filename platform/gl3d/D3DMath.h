#pragma once
// The 3D windows' vector, matrix and quaternion math in the convention the scene code is
// written in: left-handed coordinates, 4x4 row-major matrices used with row vectors (A * B
// applies A first), 32-bit floats. ToGlMatrix turns such a transform into the matrix the
// OpenGL shaders use (column vectors, clip depth -1..1).
#include <QMatrix4x4>

#include <cmath>

struct D3DVector3
{
    float x = 0, y = 0, z = 0;
};

struct D3DQuaternion
{
    float x = 0, y = 0, z = 0, w = 1;
};

struct D3DMatrix
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    bool operator==(const D3DMatrix& o) const;
};

struct D3DViewport
{
    int x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
};

inline D3DVector3 operator+(const D3DVector3& a, const D3DVector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline D3DVector3 operator-(const D3DVector3& a, const D3DVector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline float Dot(const D3DVector3& a, const D3DVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline D3DVector3 Cross(const D3DVector3& a, const D3DVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
D3DVector3 Normalize(const D3DVector3& v);

D3DMatrix MatrixIdentity();
// a then b.
D3DMatrix operator*(const D3DMatrix& a, const D3DMatrix& b);
D3DMatrix MatrixTranslation(float x, float y, float z);
D3DMatrix MatrixRotationQuaternion(const D3DQuaternion& q);
D3DMatrix MatrixLookAtLH(const D3DVector3& eye, const D3DVector3& at, const D3DVector3& up);
D3DMatrix MatrixPerspectiveFovLH(float fovY, float aspect, float zn, float zf);
D3DMatrix MatrixOrthoLH(float w, float h, float zn, float zf);
// False (and the input back) when the matrix cannot be inverted.
bool MatrixInverse(const D3DMatrix& m, D3DMatrix& out);
// The rotation of a followed by that of b.
D3DQuaternion QuaternionMultiply(const D3DQuaternion& a, const D3DQuaternion& b);
// The quaternion that turns the unit vector from onto the unit vector to.
D3DQuaternion QuaternionFromBallPoints(const D3DVector3& from, const D3DVector3& to);

// The point (row vector, w 1) through the matrix, divided by w.
D3DVector3 TransformCoord(const D3DVector3& v, const D3DMatrix& m);
// World point to viewport pixels (y down) and depth minZ..maxZ, through world, view and
// projection.
D3DVector3 Project(const D3DVector3& v, const D3DViewport& vp, const D3DMatrix& projection,
                   const D3DMatrix& view, const D3DMatrix& world);
// The reverse of Project.
D3DVector3 Unproject(const D3DVector3& v, const D3DViewport& vp, const D3DMatrix& projection,
                     const D3DMatrix& view, const D3DMatrix& world);

// The transform for OpenGL: transposed for column vectors; with clipDepth the depth goes
// from the 0..1 of the projections above to OpenGL's -1..1. The picture keeps x, y and the
// turning sense of every triangle on screen, so culling by screen winding is unchanged.
QMatrix4x4 ToGlMatrix(const D3DMatrix& m, bool clipDepth = false);
