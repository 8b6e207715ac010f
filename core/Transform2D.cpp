/*
 * Holds a 2D affine transform as two rows, x' = a*x + b*y + c and y' = d*x + e*y + f, and applies
 * it to points, vectors, angles, curves and device contexts. The editing operations build a small
 * matrix and pass it to Compose, which applies it after the present transform, so the order of
 * calls matters. Two flags cache whether orientation is kept and whether there is only scaling;
 * the value 255 makes the matching query work its flag out again. Code that alters the six values
 * must therefore also call Changed or set both flags.
 */
#include "core/Transform2D.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoVector.h"
#include "platform/afx/BinaryIO.h"
#include "platform/gdi/DC.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kTolerance = 1e-7;
}

CTransform2D::CTransform2D() : a(1), b(0), c(0), d(0), e(1), f(0), m_bScaleOnly(1), m_bDirect(1) {}

CTransform2D::~CTransform2D() = default;

CTransform2D& CTransform2D::operator=(const CTransform2D& other)
{
    a = other.a, b = other.b, c = other.c, d = other.d, e = other.e, f = other.f;
    m_bScaleOnly = other.m_bScaleOnly;
    m_bDirect = other.m_bDirect;
    return *this;
}

int CTransform2D::SetIdentity()
{
    a = e = 1;
    b = c = d = f = 0;
    m_bScaleOnly = m_bDirect = 1;
    return 1;
}

void CTransform2D::Compose(double na, double nb, double nc, double nd, double ne, double nf)
{
    // New transform after this one: N * M.
    double ra = na * a + nb * d;
    // The results go into locals because each needs the old values. Translating by (10, 0) and
    // then rotating by pi/2 takes the origin to (10, 0) and on to (0, 10).
    double rb = na * b + nb * e;
    double rc = na * c + nb * f + nc;
    double rd = nd * a + ne * d;
    double re = nd * b + ne * e;
    double rf = nd * c + ne * f + nf;
    a = ra, b = rb, c = rc, d = rd, e = re, f = rf;
    Changed();
}

void CTransform2D::Multiply(const CTransform2D& o)
{
    Compose(o.a, o.b, o.c, o.d, o.e, o.f);
}

void CTransform2D::Translate(double dx, double dy)
{
    Compose(1, 0, dx, 0, 1, dy);
}

void CTransform2D::Rotate(double angle)
{
    double cs = std::cos(angle), sn = std::sin(angle);
    Compose(cs, -sn, 0, sn, cs, 0);
}

void CTransform2D::RotateAbout(double x, double y, double angle)
{
    double cs = std::cos(angle), sn = std::sin(angle);
    // The constant terms are chosen so that the point (x, y) maps onto itself.
    Compose(cs, -sn, (1 - cs) * x + sn * y, sn, cs, y - (sn * x + cs * y));
}

void CTransform2D::ScaleAbout(double x, double y, double sx, double sy)
{
    // The centre stays fixed: with x = 10 and sx = 2 the constant is -10, so 10 stays 10 and 11
    // becomes 12.
    Compose(sx, 0, (1 - sx) * x, 0, sy, (1 - sy) * y);
}

void CTransform2D::MirrorLine(double x1, double y1, double x2, double y2)
{
    // The line's normal; coincident points leave it as it is.
    GeoPoint n{y2 - y1, x1 - x2};
    GeoVectorNormalize(n, &n);
    double g = n.x, h = n.y;
    // k is the line's signed distance from the origin along the unit normal. For the vertical line
    // x = 3 the normal is (1, 0) and k is 3, giving x' = 6 - x, so 1 becomes 5.
    double k = g * x1 + h * y1;
    Compose(1 - 2 * g * g, -2 * g * h, 2 * k * g, -2 * g * h, 1 - 2 * h * h, 2 * k * h);
}

double CTransform2D::ShearXAbout(double y0, double angle)
{
    // The tangent grows without bound towards a quarter turn, hence the limit; the caller gets
    // back the angle really used.
    angle = std::clamp(angle, -kMaxShearAngle, kMaxShearAngle);
    double t = std::tan(angle);
    // Points at height y0 stay put, and for a positive angle those above it move towards smaller
    // x.
    Compose(1, -t, t * y0, 0, 1, 0);
    return angle;
}

void CTransform2D::SetElement(int row, int column, double value)
{
    if (row < 0 || row > 1 || column < 0 || column > 2)
        return;
    double* cells[2][3] = {{&a, &b, &c}, {&d, &e, &f}};
    *cells[row][column] = value;
    Changed();
}

double CTransform2D::GetElement(int row, int column) const
{
    // An invalid position reads as 1.0, while SetElement ignores it.
    if (row < 0 || row > 1 || column < 0 || column > 2)
        return 1.0;
    const double* cells[2][3] = {{&a, &b, &c}, {&d, &e, &f}};
    return *cells[row][column];
}

bool CTransform2D::IsIdentity() const
{
    return std::abs(a - 1) + std::abs(e - 1) + std::abs(b) + std::abs(c) + std::abs(d) + std::abs(f) <
           kTolerance;
}

bool CTransform2D::IsTranslationOnly() const
{
    return std::abs(a - 1) < kTolerance && std::abs(e - 1) < kTolerance && std::abs(b) < kTolerance &&
           std::abs(d) < kTolerance;
}

double CTransform2D::Determinant() const
{
    return a * e - d * b;
}

bool CTransform2D::PreservesOrientation()
{
    // Evaluated on demand, which is why this query is not const. A zero determinant counts as not
    // preserving orientation.
    if (m_bDirect == 255)
        m_bDirect = Determinant() > 0 ? 1 : 0;
    return m_bDirect == 1;
}

bool CTransform2D::IsScaleWithoutRotation()
{
    if (m_bScaleOnly == 255)
        m_bScaleOnly =
            std::abs(a * a + b * b - (d * d + e * e)) < kTolerance && std::abs(d * e + a * b) < kTolerance;
    if (m_bScaleOnly == 1)
    {
        // A quarter turn passes the tests above, so the x axis must also keep its direction.
        // Scales of 2 and 3 fail earlier, as 4 differs from 9; a mirror with a = 1 and e = -1
        // passes both.
        double angle = 0;
        TransformAngle(angle);
        if (std::abs(angle) >= kTolerance)
            m_bScaleOnly = 0;
    }
    return m_bScaleOnly == 1;
}

void CTransform2D::TransformPoint(double& x, double& y) const
{
    // Both results are computed before either is stored, because y' needs the old x.
    double nx = a * x + b * y + c;
    double ny = d * x + e * y + f;
    x = nx, y = ny;
}

void CTransform2D::TransformVector(double& x, double& y) const
{
    double nx = a * x + b * y;
    double ny = d * x + e * y;
    x = nx, y = ny;
}

void CTransform2D::TransformAngle(double& angle) const
{
    double x = std::cos(angle), y = std::sin(angle);
    TransformPoint(x, y);
    // Taking the translation off again leaves the pure direction, between -pi and pi.
    angle = std::atan2(y - f, x - c);
}

void CTransform2D::TransformPolar(double& angle, double& length) const
{
    double x = length * std::cos(angle), y = length * std::sin(angle);
    TransformPoint(x, y);
    x -= c, y -= f;
    angle = std::atan2(y, x);
    length = std::hypot(x, y);
}

GeoCurve* CTransform2D::TransformCurve(GeoCurve* curve) const
{
    // The six values are in the kernel's matrix order.
    GeoMatrix m{a, b, c, d, e, f};
    return GeoCurveTransform(curve, &m);
}

BOOL CTransform2D::SetWorldTransform(CDC* dc) const
{
    if (!dc)
        return FALSE;
    // XFORM stores the x contribution to y' second and the y contribution to x' third, so d comes
    // before b. Their changed signs reverse the sense of a rotation.
    XFORM xf{static_cast<float>(a), static_cast<float>(-d), static_cast<float>(-b),
             static_cast<float>(e), static_cast<float>(c),  static_cast<float>(f)};
    return dc->SetWorldTransform(&xf);
}

void CTransform2D::Write(CFile& file) const
{
    // A transform within the tolerance of identity is stored as the flag byte alone and comes back
    // exact: an offset of 5e-8 is read as 0.
    bool identity = IsIdentity();
    WriteByte(file, identity ? 1 : 0);
    if (identity)
        return;
    for (double v : {a, b, c, d, e, f})
        WriteDouble(file, v);
}

void CTransform2D::Read(CFile& file)
{
    if (ReadByte(file))
    {
        SetIdentity();
        return;
    }
    double v[6];
    // All six values are read before any is assigned, so an exception on the way leaves the
    // transform unchanged.
    for (double& x : v)
        x = ReadDouble(file);
    a = v[0], b = v[1], c = v[2], d = v[3], e = v[4], f = v[5];
    Changed();
}
