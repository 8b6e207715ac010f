/*
 * Every builder starts from the identity that a new BroluxMatrix holds and overwrites just the
 * cells it needs. Products apply left to right, so a view-projection is BroluxMultiply(view,
 * projection). BroluxToGlClip comes last, because its result is a transposed matrix with remapped
 * depth.
 */
#include "simulator/BroluxMatrices.h"

#include <cmath>

BroluxMatrix BroluxMultiply(const BroluxMatrix& a, const BroluxMatrix& b)
{
    BroluxMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

BroluxMatrix BroluxTranslation(float x, float y, float z)
{
    BroluxMatrix r;
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

// up must not be parallel to at - eye, or the cross product is zero and x and y collapse.
BroluxMatrix BroluxLookAtLH(const QVector3D& eye, const QVector3D& at, const QVector3D& up)
{
    const QVector3D z = (at - eye).normalized();
    const QVector3D x = QVector3D::crossProduct(up, z).normalized();
    const QVector3D y = QVector3D::crossProduct(z, x);
    BroluxMatrix r;
    const QVector3D axes[3] = {x, y, z};
    // Row 3 holds the eye's negated projection on each axis, so the eye itself maps to the origin.
    for (int c = 0; c < 3; ++c)
    {
        r.m[0][c] = axes[c].x();
        r.m[1][c] = axes[c].y();
        r.m[2][c] = axes[c].z();
        r.m[3][c] = -QVector3D::dotProduct(axes[c], eye);
    }
    return r;
}

BroluxMatrix BroluxPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    BroluxMatrix r;
    const float yScale = 1.0f / std::tan(fovY / 2), xScale = aspect != 0 ? yScale / aspect : yScale;
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    r.m[2][2] = zFar / (zFar - zNear);
    r.m[2][3] = 1;
    r.m[3][2] = -zNear * zFar / (zFar - zNear);
    // Clears the identity's 1 so that w is the view z alone. With near 1 and far 3, z = 3 gives
    // (4.5 - 1.5) / 3 = 1.
    r.m[3][3] = 0;
    return r;
}

QMatrix4x4 BroluxToColumn(const BroluxMatrix& m)
{
    QMatrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r(j, i) = m.m[i][j];
    return r;
}

QMatrix4x4 BroluxToGlClip(const BroluxMatrix& viewProjection)
{
    // z_gl = 2 z - w keeps the near plane in front and the far one behind.
    QMatrix4x4 depth;
    depth(2, 2) = 2;
    depth(2, 3) = -1;
    return depth * BroluxToColumn(viewProjection);
}
