#pragma once
// CTransform2D: a planar affine transform x' = a x + b y + c, y' = d x + e y + f, in the
// value order of the kernel's GeoMatrix. Building operations compose in call order.
#include "platform/afx/AfxTypes.h"

class CFile;
class CDC;
struct GeoCurve;

class CTransform2D
{
public:
    CTransform2D();
    CTransform2D(const CTransform2D&) = default;
    virtual ~CTransform2D();
    CTransform2D& operator=(const CTransform2D& other);

    int SetIdentity();
    void Translate(double dx, double dy);
    // Counter-clockwise, radians.
    void Rotate(double angle);
    void RotateAbout(double x, double y, double angle);
    void ScaleAbout(double x, double y, double sx, double sy);
    void MirrorLine(double x1, double y1, double x2, double y2);
    // x' = x - tan(angle) (y - y0), the angle limited short of a right angle; returns it.
    double ShearXAbout(double y0, double angle);
    // this = other after this.
    void Multiply(const CTransform2D& other);

    void SetElement(int row, int column, double value);
    // 1.0 for an index outside the matrix.
    double GetElement(int row, int column) const;

    bool IsIdentity() const;
    bool IsTranslationOnly() const;
    double Determinant() const;
    bool PreservesOrientation();
    bool IsScaleWithoutRotation();

    void TransformPoint(double& x, double& y) const;
    // Any vertex record with x, y and flag: the flag becomes 1.
    template <class Vertex> Vertex& TransformVertex(Vertex& v) const
    {
        TransformPoint(v.x, v.y);
        v.flag = 1;
        return v;
    }
    void TransformVector(double& x, double& y) const;
    void TransformAngle(double& angle) const;
    void TransformPolar(double& angle, double& length) const;
    // The kernel's transform of the curve in place; the curve, or null when it fails.
    GeoCurve* TransformCurve(GeoCurve* curve) const;
    // Loads the context's world transform (single precision).
    BOOL SetWorldTransform(CDC* dc) const;

    // One byte 1 for the identity, else 0 and the six values.
    void Write(CFile& file) const;
    void Read(CFile& file);

    // The largest shear angle, 88.2 degrees.
    static constexpr double kMaxShearAngle = 1.5393804002589986;

    double a, b, c, d, e, f;
    // 1 yes, 0 no, 255 to be computed.
    BYTE m_bScaleOnly;
    BYTE m_bDirect;

private:
    void Changed() { m_bScaleOnly = m_bDirect = 255; }
    void Compose(double na, double nb, double nc, double nd, double ne, double nf);
};
