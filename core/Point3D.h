#pragma once
// CPoint3D: the 3D point and vector value of the scene, the STL code, the toolpaths and the
// simulation record. A plain value: three doubles and a flag byte.
#include <cstdint>

class CFile;
class CTransform3D;

class CPoint3D
{
public:
    CPoint3D() = default;
    CPoint3D(double px, double py, double pz) : x(px), y(py), z(pz) {}

    CPoint3D operator+(const CPoint3D& o) const { return {x + o.x, y + o.y, z + o.z}; }
    CPoint3D operator-(const CPoint3D& o) const { return {x - o.x, y - o.y, z - o.z}; }
    double Distance(const CPoint3D& o) const;
    double ManhattanDistance(const CPoint3D& o) const;
    bool IsZero() const;
    // Equal within a Manhattan distance of 1e-7.
    bool operator==(const CPoint3D& o) const { return ManhattanDistance(o) < 1e-7; }
    bool operator!=(const CPoint3D& o) const { return !(*this == o); }

    // Each coordinate to the nearest multiple of step, halves away from zero.
    void RoundToStep(double step);
    // (a + b) / 2, flag 0.
    void Midpoint(CPoint3D a, CPoint3D b);
    // Flag 0.
    void Transform(const CTransform3D& t);
    // x, y, z as doubles, then the flag byte when withFlag is set. 0 without a file.
    int Write(CFile* file, int withFlag) const;
    // The same record; a short record throws the file's end-of-file exception.
    int Read(CFile* file, int withFlag);

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // 1 marks a point reached by a rapid move in toolpath and simulation lists.
    std::uint8_t flag = 0;
};

// The nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
double RoundHalfAway(double v);

// ---- the point taken as a vector ----
// out's flag is left as it was.
void CrossProduct(CPoint3D& out, const CPoint3D& a, const CPoint3D& b);
double DotProduct(const CPoint3D& a, const CPoint3D& b);
// Unit length; a vector shorter than 1e-10 is left as it was.
void Normalize(CPoint3D& v);
double VectorLength(const CPoint3D& v);
CPoint3D Scaled(const CPoint3D& v, double k);

// ---- point and segment predicates ----
// |(q - a) x (b - a)| <= t and q projects onto a-b within t.
bool IsPointOnSegmentTol(const CPoint3D& q, const CPoint3D& a, const CPoint3D& b, double t);
bool IsPointOnSegment(const CPoint3D& q, const CPoint3D& a, const CPoint3D& b);
// Writes |(q - a) x (b - a)| to *crossLength; true when q projects onto a-b.
bool ProjectsOntoSegment(const CPoint3D& q, const CPoint3D& a, const CPoint3D& b, double* crossLength);
// q lies on the straight line between a and b, the three pairwise at least 0.1 apart.
bool IsPointBetween(const CPoint3D& a, const CPoint3D& q, const CPoint3D& b);
// The turn from direction b - a to d - c about n, in 0 .. 2 pi; pi means straight on.
double TurnAngle(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c, const CPoint3D& d, CPoint3D n);
