/*
 * Builds and combines the transforms that carry a point from world space to viewport pixels and
 * back. The camera and projection builders each return a matrix, the product operator chains them
 * left to right, and TransformCoord applies the chain and divides by w. Project and Unproject use
 * that same chain and undo each other's viewport scaling. Everything works on values with no
 * shared state; inversion and the OpenGL conversion go through QMatrix4x4.
 */
#include "platform/gl3d/D3DMath.h"

#include <cstring>

bool D3DMatrix::operator==(const D3DMatrix& o) const
{
    // Compares bits rather than numbers, so 0.0 and -0.0 count as different.
    return std::memcmp(m, o.m, sizeof m) == 0;
}

D3DVector3 Normalize(const D3DVector3& v)
{
    const float l = std::sqrt(Dot(v, v));
    // Written as a negated test so that a NaN length also gives the zero vector, not just a length
    // of zero.
    if (!(l > 0))
        return {0, 0, 0};
    return {v.x / l, v.y / l, v.z / l};
}

D3DMatrix MatrixIdentity()
{
    return D3DMatrix();
}

D3DMatrix operator*(const D3DMatrix& a, const D3DMatrix& b)
{
    D3DMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

D3DMatrix MatrixTranslation(float x, float y, float z)
{
    D3DMatrix r;
    r.m[3][0] = x, r.m[3][1] = y, r.m[3][2] = z;
    return r;
}

// The quaternion must have unit length, since nothing here normalizes it. A quarter turn about z
// (z and w about 0.707) gives m[0][1] = 1, so the x axis turns onto y.
D3DMatrix MatrixRotationQuaternion(const D3DQuaternion& q)
{
    D3DMatrix r;
    r.m[0][0] = 1 - 2 * (q.y * q.y + q.z * q.z);
    r.m[0][1] = 2 * (q.x * q.y + q.z * q.w);
    r.m[0][2] = 2 * (q.x * q.z - q.y * q.w);
    r.m[1][0] = 2 * (q.x * q.y - q.z * q.w);
    r.m[1][1] = 1 - 2 * (q.x * q.x + q.z * q.z);
    r.m[1][2] = 2 * (q.y * q.z + q.x * q.w);
    r.m[2][0] = 2 * (q.x * q.z + q.y * q.w);
    r.m[2][1] = 2 * (q.y * q.z - q.x * q.w);
    r.m[2][2] = 1 - 2 * (q.x * q.x + q.y * q.y);
    return r;
}

D3DMatrix MatrixLookAtLH(const D3DVector3& eye, const D3DVector3& at, const D3DVector3& up)
{
    // The camera axes form the columns, and the last row moves the eye to the origin. The up
    // vector must not be parallel to the viewing direction, or the cross product vanishes and x
    // and y become zero.
    const D3DVector3 z = Normalize(at - eye);
    const D3DVector3 x = Normalize(Cross(up, z));
    const D3DVector3 y = Cross(z, x);
    D3DMatrix r;
    r.m[0][0] = x.x, r.m[0][1] = y.x, r.m[0][2] = z.x;
    r.m[1][0] = x.y, r.m[1][1] = y.y, r.m[1][2] = z.y;
    r.m[2][0] = x.z, r.m[2][1] = y.z, r.m[2][2] = z.z;
    r.m[3][0] = -Dot(x, eye), r.m[3][1] = -Dot(y, eye), r.m[3][2] = -Dot(z, eye);
    return r;
}

D3DMatrix MatrixPerspectiveFovLH(float fovY, float aspect, float zn, float zf)
{
    D3DMatrix r;
    const float ys = 1.0f / std::tan(fovY / 2);
    r.m[0][0] = ys / aspect;
    r.m[1][1] = ys;
    r.m[2][2] = zf / (zf - zn);
    // Copies view z into w, so the later division shrinks distant points. With zn 1 and zf 101,
    // m[2][2] is 1.01 and m[3][2] is -1.01: z 1 gives depth 0, and z 101 gives 101 / 101 = 1.
    r.m[2][3] = 1;
    r.m[3][2] = -zn * zf / (zf - zn);
    r.m[3][3] = 0;
    return r;
}

D3DMatrix MatrixOrthoLH(float w, float h, float zn, float zf)
{
    D3DMatrix r;
    r.m[0][0] = 2 / w;
    r.m[1][1] = 2 / h;
    r.m[2][2] = 1 / (zf - zn);
    r.m[3][2] = zn / (zn - zf);
    return r;
}

bool MatrixInverse(const D3DMatrix& in, D3DMatrix& out)
{
    // The copy is taken before out is written, so in and out may be the same matrix.
    QMatrix4x4 q(&in.m[0][0]);
    bool ok = false;
    const QMatrix4x4 inv = q.inverted(&ok);
    if (!ok)
    {
        out = in;
        return false;
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = inv(i, j);
    return true;
}

D3DQuaternion QuaternionMultiply(const D3DQuaternion& a, const D3DQuaternion& b)
{
    // The Hamilton product b * a: a's rotation comes first.
    D3DQuaternion r;
    r.w = b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z;
    r.x = b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y;
    r.y = b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x;
    r.z = b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w;
    return r;
}

D3DQuaternion QuaternionFromBallPoints(const D3DVector3& from, const D3DVector3& to)
{
    // The half-way vector gives half the angle, which is what a quaternion stores. From (1,0,0) to
    // (0,1,0) yields z and w of about 0.707, a quarter turn about z.
    const D3DVector3 h = Normalize(from + to);
    const D3DVector3 axis = Cross(from, h);
    return {axis.x, axis.y, axis.z, Dot(from, h)};
}

D3DVector3 TransformCoord(const D3DVector3& v, const D3DMatrix& m)
{
    const float x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0];
    const float y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1];
    const float z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2];
    const float w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3];
    // A point with w 0 has no finite position, so it comes back undivided.
    if (w == 0)
        return {x, y, z};
    return {x / w, y / w, z / w};
}

D3DVector3 Project(const D3DVector3& v, const D3DViewport& vp, const D3DMatrix& projection,
                   const D3DMatrix& view, const D3DMatrix& world)
{
    const D3DVector3 n = TransformCoord(v, world * view * projection);
    // Normalized -1..1 becomes pixels, with y flipped. At x 0 and width 800, n.x 0.5 gives 1.5 *
    // 800 / 2 = 600.
    return {vp.x + (1 + n.x) * vp.width / 2.0f, vp.y + (1 - n.y) * vp.height / 2.0f,
            vp.minZ + n.z * (vp.maxZ - vp.minZ)};
}

D3DVector3 Unproject(const D3DVector3& v, const D3DViewport& vp, const D3DMatrix& projection,
                     const D3DMatrix& view, const D3DMatrix& world)
{
    D3DMatrix inv;
    MatrixInverse(world * view * projection, inv);
    const float depth = vp.maxZ - vp.minZ;
    // Pixel 600 of 800 returns to 1200 / 800 - 1 = 0.5. An empty viewport side or depth range
    // gives 0 instead of dividing by zero.
    const D3DVector3 n = {vp.width ? 2 * (v.x - vp.x) / vp.width - 1 : 0,
                          vp.height ? 1 - 2 * (v.y - vp.y) / vp.height : 0,
                          depth != 0 ? (v.z - vp.minZ) / depth : 0};
    return TransformCoord(n, inv);
}

QMatrix4x4 ToGlMatrix(const D3DMatrix& m, bool clipDepth)
{
    // QMatrix4x4 takes rows: the row-vector matrix's rows become the columns.
    QMatrix4x4 r(&m.m[0][0]);
    r = r.transposed();
    if (clipDepth)
    {
        // Replaces z by 2z - w, so after the division depth 0 becomes -1 and depth 1 stays 1. It
        // multiplies from the left because with column vectors the leftmost matrix acts last.
        QMatrix4x4 z(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, -1, 0, 0, 0, 1);
        r = z * r;
    }
    return r;
}
