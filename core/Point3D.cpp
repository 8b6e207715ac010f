/*
 * Implements the arithmetic of 3D points and vectors: distances, rounding, products, a binary
 * record and tests of a point against a segment. The segment tests rest on the cross product for
 * the offset from the line and on two dot products for the position along it, none of them divided
 * by the segment's length.
 */
#include "core/Point3D.h"

#include "core/Transform3D.h"
#include "platform/afx/BinaryIO.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double CPoint3D::Distance(const CPoint3D& o) const
{
    return std::sqrt((x - o.x) * (x - o.x) + (y - o.y) * (y - o.y) + (z - o.z) * (z - o.z));
}

double CPoint3D::ManhattanDistance(const CPoint3D& o) const
{
    return std::fabs(x - o.x) + std::fabs(y - o.y) + std::fabs(z - o.z);
}

bool CPoint3D::IsZero() const
{
    return std::fabs(x) <= 1e-10 && std::fabs(y) <= 1e-10 && std::fabs(z) <= 1e-10;
}

void CPoint3D::RoundToStep(double step)
{
    // step must not be 0. With step 0.5, 1.3 becomes 2.6, rounds to 3 and gives 1.5.
    x = step * RoundHalfAway(x / step);
    y = step * RoundHalfAway(y / step);
    z = step * RoundHalfAway(z / step);
}

void CPoint3D::Midpoint(CPoint3D a, CPoint3D b)
{
    *this = CPoint3D((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5);
}

void CPoint3D::Transform(const CTransform3D& t)
{
    t.TransformPoint(*this);
}

// The record takes 24 bytes, or 25 with the flag; CPointList3D::Read counts on these sizes.
int CPoint3D::Write(CFile* file, int withFlag) const
{
    if (!file)
        return 0;
    WriteDouble(*file, x);
    WriteDouble(*file, y);
    WriteDouble(*file, z);
    if (withFlag)
        WriteByte(*file, flag);
    return 1;
}

// Without withFlag the flag keeps its present value.
int CPoint3D::Read(CFile* file, int withFlag)
{
    if (!file)
        return 0;
    x = ReadDouble(*file);
    y = ReadDouble(*file);
    z = ReadDouble(*file);
    if (withFlag)
        flag = ReadByte(*file);
    return 1;
}

double RoundHalfAway(double v)
{
    // Comparing the fraction avoids adding 0.5, which would round the double just below 0.5 up to
    // 1.
    const double whole = std::trunc(v);
    if (std::fabs(v - whole) >= 0.5)
        return v > 0 ? std::ceil(v) : std::floor(v);
    return whole;
}

void CrossProduct(CPoint3D& out, const CPoint3D& a, const CPoint3D& b)
{
    // All three are computed before out is written, so out may be a or b.
    const double cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z, cz = a.x * b.y - a.y * b.x;
    out.x = cx;
    out.y = cy;
    out.z = cz;
}

double DotProduct(const CPoint3D& a, const CPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void Normalize(CPoint3D& v)
{
    const double len = VectorLength(v);
    if (len < 1e-10)
        return;
    v.x /= len;
    v.y /= len;
    v.z /= len;
}

double VectorLength(const CPoint3D& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

CPoint3D Scaled(const CPoint3D& v, double k)
{
    return {v.x * k, v.y * k, v.z * k};
}

bool IsPointOnSegmentTol(const CPoint3D& q, const CPoint3D& a, const CPoint3D& b, double t)
{
    const CPoint3D d = b - a;
    CPoint3D c;
    CrossProduct(c, q - a, d);
    // The cross product is the distance from the line times the length of a-b, so t is no plain
    // distance: on a segment 100 long, t = 1e-9 allows 1e-11.
    return VectorLength(c) <= t && DotProduct(d, q - a) >= -t && DotProduct(d, q - b) <= t;
}

bool IsPointOnSegment(const CPoint3D& q, const CPoint3D& a, const CPoint3D& b)
{
    return IsPointOnSegmentTol(q, a, b, 1e-9);
}

bool ProjectsOntoSegment(const CPoint3D& q, const CPoint3D& a, const CPoint3D& b, double* crossLength)
{
    const CPoint3D d = b - a;
    CPoint3D c;
    CrossProduct(c, q - a, d);
    if (crossLength)
        *crossLength = VectorLength(c);
    return DotProduct(d, q - a) >= -1e-9 && DotProduct(d, q - b) <= 1e-9;
}

bool IsPointBetween(const CPoint3D& a, const CPoint3D& q, const CPoint3D& b)
{
    // Also keeps out a equal to b, where the direction is zero and any q would pass the test
    // below.
    if (a.ManhattanDistance(q) < 0.1 || q.ManhattanDistance(b) < 0.1 || a.ManhattanDistance(b) < 0.1)
        return false;
    double cross = 0;
    return ProjectsOntoSegment(q, a, b, &cross) && cross < 1e-7;
}

double TurnAngle(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c, const CPoint3D& d, CPoint3D n)
{
    CPoint3D d1 = b - a, d2 = d - c;
    Normalize(d1);
    Normalize(d2);
    // Rounding may take the cosine of parallel unit vectors just past 1.
    const double theta = std::acos(std::clamp(DotProduct(d1, d2), -1.0, 1.0));
    CPoint3D c12;
    CrossProduct(c12, d1, d2);
    // The arc cosine gives only 0 to pi; the side of the turn comes from n. A quarter turn
    // counterclockwise about n gives pi / 2, a clockwise one 3 pi / 2, and straight on gives pi.
    return DotProduct(n, c12) > 0 ? std::numbers::pi - theta : std::numbers::pi + theta;
}
