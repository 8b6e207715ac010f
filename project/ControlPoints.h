#pragma once
// CControlPoints: a free-form open curve of tangent points (which start and end its spline
// pieces) and through points, stored in the frame spanned by its two end points, so that
// the same curve can be laid between any two end points. It is the rounding curve of a
// smart shape's custom corners.
#include "core/RectD.h"
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "platform/afx/Array.h"
#include "platform/afx/String.h"

#include <memory>
#include <vector>

class CIniFile;
class CGVKCurves;

inline constexpr int kControlPointTangent = 1;
inline constexpr int kControlPointThrough = 2;

class CControlPoint
{
public:
    virtual ~CControlPoint() = default;

    static CString GetKeyPrefix(const CString& prefix, int index);
    // False for a point whose stored values are not numbers or out of all measure.
    bool LoadIni(CIniFile& ini, const CString& section, const CString& prefix, int index);
    void SaveIni(CIniFile& ini, const CString& section, const CString& prefix, int index) const;

    VERTEX norm;
    int type = 0;
    double tang0XNorm = 0, tang0YNorm = 0;
    double tang1XNorm = 0, tang1YNorm = 0;
    VERTEX pos;
    double tang0X = 0, tang0Y = 0;
    double tang1X = 0, tang1Y = 0;
};

class CControlPoints : public CConnectingRoundingCurve
{
public:
    CControlPoints() = default;
    CControlPoints(const CControlPoints&) = delete;
    CControlPoints& operator=(const CControlPoints&) = delete;

    int GetSize() const { return static_cast<int>(m_points.size()); }
    // Null outside the list.
    CControlPoint* GetAt(int index) const;
    bool IsNormalized() const { return m_normalized != 0; }

    void LoadIni(CIniFile& ini, const CString& section, const CString& name);
    void SaveIni(CIniFile& ini, const CString& section, const CString& name) const;
    void CopyFrom(const CControlPoints& src);

    CControlPoint* Add();
    CControlPoint* InsertAt(int index);
    void Clear();
    void RemoveAt(int index);
    CControlPoint* GetLastItem() const;
    int AddThroughPoint(VERTEX v);
    int AddStartPoint(VERTEX point, VERTEX handle) { return AddTangentPoint(point, handle, FALSE); }
    int AddEndPoint(VERTEX point, VERTEX handle) { return AddTangentPoint(point, handle, TRUE); }
    int AddTangentPoint(VERTEX point, VERTEX handle, BOOL isEnd);

    void Normalize();
    int Denormalize(VERTEX a, VERTEX b);
    CRectD GetExtents() const;
    CRectD GetPairExtents(int i, int j) const;

    BOOL FromEntity(CCadObject* entity, int n);
    BOOL FromSpline(CCadObject* entity, int n);
    BOOL FromPolyline(CCadObject* entity, int n);
    BOOL FromCurve(CCadObject* entity, int n) { return FromEntity(entity, n); }

    int BuildCurves(CGVKCurves* container, VERTEX a, VERTEX b);
    int Evaluate(CGVKCurves* container, VERTEX a, VERTEX b) { return BuildCurves(container, a, b); }
    BOOL BuildPolyline(CCadObject* entity, VERTEX a, VERTEX b);

    // ---- editing ----
    BOOL MovePoint(int index, double x, double y);
    BOOL SetStartHandle(int index, double hx, double hy);
    BOOL SetEndHandle(int index, double hx, double hy);
    BOOL InsertThroughPoint(VERTEX v);
    BOOL InsertTangentPoint(VERTEX v);
    BOOL DeleteNear(double x, double y, double tolerance);
    int FindInsertIndex(double x, double y) const;
    int FindPointNear(double x, double y, double tolerance) const;
    int CountTangentPoints() const;
    void GetTangentPointIndices(CDWordArray* out) const;

    // ---- interpolation ----
    void Interpolate(const CControlPoints& a, const CControlPoints& b, double t);
    void InterpolateSection(const CControlPoints& a, int a0, int a1, const CControlPoints& b, int b0, int b1,
                            double t);
    BOOL Resample(int s, int e, CVertexList* out, int count) const;

    // ---- the rounding-curve seam of the smart shapes ----
    int GetControlPointCount() const override { return GetSize(); }
    bool BuildBetween(CCadObject* target, const VERTEX& start, const VERTEX& end) const override;

private:
    BOOL InsertPoint(VERTEX v, int type);

    std::vector<std::unique_ptr<CControlPoint>> m_points;
    int m_normalized = 0;
};
