/*
 * Composes 3D affine transforms and applies them to points. The builders fill a temporary that
 * starts as the identity and hand it to Multiply, where applyFirst decides which side it takes, so
 * the order of calls matters. Turns and scalings about a point pass through RotateAbout, which
 * joins the whole chain into one matrix first. Angles are radians.
 */
#include "core/Transform3D.h"

#include "core/FileHelpers.h"
#include "core/Transform2D.h"
#include "platform/afx/BinaryIO.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
CTransform3D Rows(double r0[4], double r1[4], double r2[4])
{
    CTransform3D t;
    std::copy(r0, r0 + 4, t.m[0]);
    std::copy(r1, r1 + 4, t.m[1]);
    std::copy(r2, r2 + 4, t.m[2]);
    return t;
}

// Near a right angle the tangent grows without bound and past it changes sign, so the shears clamp
// first; the tangent then stays below about 32 in size.
double LimitShear(double angle)
{
    return std::clamp(angle, -CTransform2D::kMaxShearAngle, CTransform2D::kMaxShearAngle);
}
} // namespace

CTransform3D::CTransform3D()
{
    SetIdentity();
}

CTransform3D::~CTransform3D() = default;

void CTransform3D::SetIdentity()
{
    std::memset(m, 0, sizeof m);
    m[0][0] = m[1][1] = m[2][2] = 1;
}

// Points are column vectors, so the right-hand factor acts first. With a current scale by 2 and a
// translation by 3 in x, the point 1 becomes 5 when applyFirst is false and 8 when it is true.
void CTransform3D::Multiply(const CTransform3D& other, bool applyFirst)
{
    // R = L * Rt with the implied last row 0 0 0 1.
    const double(*l)[4] = applyFirst ? m : other.m;
    const double(*r)[4] = applyFirst ? other.m : m;
    double out[3][4];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
        {
            double v = l[i][0] * r[0][j] + l[i][1] * r[1][j] + l[i][2] * r[2][j];
            if (j == 3)
                v += l[i][3];
            out[i][j] = v;
        }
    // The product is built aside because l or r is m itself, and other may be this object too.
    std::memcpy(m, out, sizeof m);
}

void CTransform3D::Translate(double dx, double dy, double dz, bool applyFirst)
{
    CTransform3D t;
    t.m[0][3] = dx, t.m[1][3] = dy, t.m[2][3] = dz;
    Multiply(t, applyFirst);
}

void CTransform3D::RotateX(double angle, bool applyFirst)
{
    double c = std::cos(angle), s = std::sin(angle);
    double r0[4] = {1, 0, 0, 0}, r1[4] = {0, c, -s, 0}, r2[4] = {0, s, c, 0};
    Multiply(Rows(r0, r1, r2), applyFirst);
}

void CTransform3D::RotateY(double angle, bool applyFirst)
{
    double c = std::cos(angle), s = std::sin(angle);
    double r0[4] = {c, 0, s, 0}, r1[4] = {0, 1, 0, 0}, r2[4] = {-s, 0, c, 0};
    Multiply(Rows(r0, r1, r2), applyFirst);
}

void CTransform3D::RotateZ(double angle, bool applyFirst)
{
    double c = std::cos(angle), s = std::sin(angle);
    double r0[4] = {c, -s, 0, 0}, r1[4] = {s, c, 0, 0}, r2[4] = {0, 0, 1, 0};
    Multiply(Rows(r0, r1, r2), applyFirst);
}

// Moves the pivot to the origin, applies the given matrix, which may also be a scaling, and moves
// back. The inner steps append in that order whatever applyFirst says. Scaling by 2 about x = 3
// takes 5 to 2, then 4, then 7.
void CTransform3D::RotateAbout(const CTransform3D& rotation, double x, double y, double z, bool applyFirst)
{
    CTransform3D t;
    t.Translate(-x, -y, -z, false);
    t.Multiply(rotation, false);
    t.Translate(x, y, z, false);
    Multiply(t, applyFirst);
}

void CTransform3D::RotateXAbout(double angle, double x, double y, double z, bool applyFirst)
{
    CTransform3D r;
    r.RotateX(angle, false);
    RotateAbout(r, x, y, z, applyFirst);
}

void CTransform3D::RotateYAbout(double angle, double x, double y, double z, bool applyFirst)
{
    CTransform3D r;
    r.RotateY(angle, false);
    RotateAbout(r, x, y, z, applyFirst);
}

void CTransform3D::RotateZAbout(double angle, double x, double y, double z, bool applyFirst)
{
    CTransform3D r;
    r.RotateZ(angle, false);
    RotateAbout(r, x, y, z, applyFirst);
}

void CTransform3D::Scale(double sx, double sy, double sz, bool applyFirst)
{
    CTransform3D t;
    t.m[0][0] = sx, t.m[1][1] = sy, t.m[2][2] = sz;
    Multiply(t, applyFirst);
}

void CTransform3D::ScaleAbout(double sx, double sy, double sz, double x, double y, double z, bool applyFirst)
{
    CTransform3D s;
    s.Scale(sx, sy, sz, false);
    RotateAbout(s, x, y, z, applyFirst);
}

void CTransform3D::MirrorYAbout(double y0, bool applyFirst)
{
    CTransform3D t;
    // y' = 2 y0 - y: with y0 = 3 the point 5 goes to 1 and 3 stays.
    t.m[1][1] = -1, t.m[1][3] = 2 * y0;
    Multiply(t, applyFirst);
}

void CTransform3D::MirrorZAbout(double z0, bool applyFirst)
{
    CTransform3D t;
    t.m[2][2] = -1, t.m[2][3] = 2 * z0;
    Multiply(t, applyFirst);
}

void CTransform3D::ShearYByX(double angle, bool applyFirst)
{
    CTransform3D t;
    t.m[1][0] = -std::tan(LimitShear(angle));
    Multiply(t, applyFirst);
}

void CTransform3D::ShearYByZ(double angle, bool applyFirst)
{
    CTransform3D t;
    t.m[1][2] = std::tan(LimitShear(angle));
    Multiply(t, applyFirst);
}

void CTransform3D::TransformPoint(double& x, double& y, double& z) const
{
    double nx = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
    double ny = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
    double nz = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
    x = nx, y = ny, z = nz;
}

bool CTransform3D::Read(CFile* file)
{
    if (!file)
        return false;
    CString version = ReadCFileString(file);
    // Versions compare as text, character by character; an equal or lower string is read in the
    // same layout.
    if (version.Compare(kVersion) > 0)
    {
        CString text;
        text.Format(LoadResString(61450), file->GetFilePath().GetString());
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return false;
    }
    // Filled aside first, so that an exception partway leaves the old matrix whole.
    double values[3][4];
    for (auto& row : values)
        for (double& v : row)
            v = ReadDouble(*file);
    std::memcpy(m, values, sizeof m);
    return true;
}
