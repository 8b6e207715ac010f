#pragma once
// CBox: a six-panel box built into the fuselage between two formers, and CBoxSide, one of its
// panels: the settings, the corners and view outlines, the section by a plane that cuts the
// box's slots into other parts, and the flat panels with finger joints, holes and splits.
#include "core/Point3D.h"
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/Material.h"
#include "elements/SplitLines.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"
#include "project/Alleggs.h"

class CBox;
class CIniFile;
class COrdinate;
class CPointList3D;
class CProgetto;
class CTransform3D;

class CBoxSide
{
public:
    enum Kind
    {
        kUpper = 0,
        kLower,
        kLeft,
        kRight,
        kFront,
        kRear
    };

    CBoxSide() = default;
    virtual ~CBoxSide() = default;
    CBoxSide(const CBoxSide&) = delete;
    CBoxSide& operator=(const CBoxSide&) = delete;

    static CString GetIniSection(const CString& boxSection, int index);
    void LoadIni(CIniFile& ini, const CString& boxSection, int index);
    void SaveIni(CIniFile& ini, const CString& boxSection, int index) const;
    // Every field but the back pointer, the lists item by item, the drawings object by object.
    void CopyFrom(const CBoxSide& other);

    // 1 / cos(SlopeAngle), exactly 1 for a slope within 1e-7.
    double GetSlopeFactor() const;
    double GetSlantFactor() const { return GetSlopeFactor(); }
    double DevelopX(double x) const;
    // Flat from Corners3D by the side's kind.
    void Develop();
    // The project's slot elements cut out of Panel (for the panel's orientation).
    void CutSlotsTopBottom(CProgetto* project);
    void CutSlotsLeftRight(CProgetto* project);
    void CutSlotsFrontRear(CProgetto* project);
    BOOL ApplyCutOuts();
    BOOL ApplyHoles() { return ApplyCutOuts(); }
    BOOL ApplySplits();

    CBox* Box = nullptr;
    CString Nome;
    int ENABLED = 1;
    CAlleggs Alleggs;
    CSplitLines SplitLines;
    double SlopeAngle = 0;
    CPoint3D RefPoint;
    int SideType = 0;
    CPoint3D Corners3D[4];
    VERTEX Flat[4];
    double FlatAngle = 0;
    VERTEX FlatCentre;
    CGVKCurves Panel;
    CGVKCurves PanelCut;
    CGVKCurves Pieces;
};

class CBox
{
public:
    CBox();
    virtual ~CBox() = default;
    CBox(const CBox&) = delete;
    CBox& operator=(const CBox&) = delete;

    static CString GetIniSection(int index);
    void LoadIni(CIniFile& ini, int index);
    void SaveIni(CIniFile& ini, int index) const;
    // The fields AddCopy copies; the sides keep pointing at this box.
    void CopyFrom(const CBox& other);

    // The box's region in the side (top) view, its fill colour 1 when selected, and with
    // markers the two face centres as points.
    void AddSideViewEntities(CGVKCurves& out, BOOL selected, BOOL markers) const;
    void AddTopViewEntities(CGVKCurves& out, BOOL selected, BOOL markers) const;

    // ---- geometry ----
    void ResolveFormers(COrdinate& formers);
    double GetFrontExtraLength() const { return ADD_MATERIAL_FRONT ? LenMaterialFrontMM : 0.0; }
    double GetRearExtraLength() const { return ADD_MATERIAL_REAR ? LenMaterialRearMM : 0.0; }
    BOOL ComputeCorners(CProgetto* project);
    void BuildTiltTransform(CTransform3D& out, const CPoint3D& pivot) const;
    void BuildUntiltTransform(CTransform3D& out, const CPoint3D& pivot) const;
    void BuildPreviewTransform(CTransform3D& out, const CPoint3D& tiltPivot, double flatAngle,
                               const CPoint3D& flatPivot) const;
    void SetupSides();
    BOOL BuildViewOutlines();
    // The section polygon by a plane (3 or 4 points for a box, ordered); false when the plane
    // misses the box or only touches it. out is appended to.
    BOOL GetSection(CPointList3D& out, const CPoint3D& planePoint, const CPoint3D& planeNormal) const;
    // The formers' box stage: the same section into an emptied list.
    virtual BOOL SectionByPlane(CPointList3D* out, const CPoint3D& planePoint,
                                const CPoint3D& planeNormal) const;

    // ---- panels ----
    void BuildPanels(CProgetto* project);
    void AddEdgeJoints(CGVKCurves& out, VERTEX a, VERTEX b, BOOL neighbourEnabled, int phase) const;
    BOOL ApplySideCutOuts();
    BOOL ApplySideSplits();
    BOOL Process(CProgetto* project, BOOL showProgress);

    CString Nome;
    int IdOrdinataFrom = 1;
    int IdOrdinataTo = 2;
    int IndOrdinataFrom = 0;
    int IndOrdinataTo = 1;
    VERTEX PFrontPosMM;
    VERTEX PRearPosMM;
    // Unset by the original constructor; a new box gets the reading default.
    double FrontWidthMM = 10.0;
    double FrontHeightMM = 10.0;
    double RearWidthMM = 10.0;
    double RearHeightMM = 10.0;
    double SpessoreMM = 3.0;
    double DownAngle = 0;
    double RightAngle = 0;
    int ADD_MATERIAL_FRONT = 1;
    double LenMaterialFrontMM = 10.0;
    int ADD_MATERIAL_REAR = 1;
    double LenMaterialRearMM = 10.0;
    int APPLY_TO_FORMERS = 1;
    int APPLY_TO_SHAPED_SPARS = 1;
    int APPLY_TO_DECKS = 1;
    CBoxSide Sides[6];
    CMaterial Material;

    double FrontX = 0;
    double RearX = 0;
    CPoint3D Corners[8];
    double WorkRightAngle = 0;
    double WorkDownAngle = 0;
    CCadObject SideOutline;
    CCadObject TopOutline;
};

// The plane's crossing with the line (segment) a-b; false when parallel within 1e-7 or, for
// a segment, outside it.
BOOL IntersectLinePlane(CPoint3D& out, const CPoint3D& planePoint, const CPoint3D& normal, const CPoint3D& a,
                        const CPoint3D& b, BOOL segment);
// Whether the points, projected on (x, y) 0, (x, z) 1 or (y, z) 2, make a simple closed polygon.
BOOL IsProjectedPolygonSimple(const CPointList3D& points, int projection);
// The closed quadrilateral a, b, c, d made a region in out.
BOOL MakeQuadRegion(CCadObject& out, VERTEX a, VERTEX b, VERTEX c, VERTEX d);
