#pragma once
// CTransform3D: a spatial affine transform, a 3 x 4 matrix by rows (x, y, z; columns x,
// y, z, translation). Building operations compose after the current transform, or
// before it when applyFirst is set.
class CFile;

class CTransform3D
{
public:
    CTransform3D();
    CTransform3D(const CTransform3D&) = default;
    CTransform3D& operator=(const CTransform3D&) = default;
    virtual ~CTransform3D();

    void SetIdentity();
    void Translate(double dx, double dy, double dz, bool applyFirst);
    void RotateX(double angle, bool applyFirst);
    void RotateY(double angle, bool applyFirst);
    void RotateZ(double angle, bool applyFirst);
    void RotateXAbout(double angle, double x, double y, double z, bool applyFirst);
    void RotateYAbout(double angle, double x, double y, double z, bool applyFirst);
    void RotateZAbout(double angle, double x, double y, double z, bool applyFirst);
    void Scale(double sx, double sy, double sz, bool applyFirst);
    void ScaleAbout(double sx, double sy, double sz, double x, double y, double z, bool applyFirst);
    void MirrorYAbout(double y0, bool applyFirst);
    void MirrorZAbout(double z0, bool applyFirst);
    // y' = y - tan(angle) x, the angle limited short of a right angle.
    void ShearYByX(double angle, bool applyFirst);
    // y' = y + tan(angle) z, the angle limited likewise.
    void ShearYByZ(double angle, bool applyFirst);
    // applyFirst false: this = other after this; true: other acts first.
    void Multiply(const CTransform3D& other, bool applyFirst);

    void TransformPoint(double& x, double& y, double& z) const;
    // Any 3D point record with x, y, z and a flag byte: the flag becomes 0.
    template <class Point3D> Point3D& TransformPoint(Point3D& p) const
    {
        TransformPoint(p.x, p.y, p.z);
        p.flag = 0;
        return p;
    }

    // The version string and twelve values. A version newer than the program's is refused
    // with a message and leaves the transform as it was.
    bool Read(CFile* file);

    static constexpr const char* kVersion = "v1.00";

    double m[3][4];

private:
    void RotateAbout(const CTransform3D& rotation, double x, double y, double z, bool applyFirst);
};
