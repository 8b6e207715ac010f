#pragma once
// CSpar: a spar running along the fuselage through a range of formers: its settings, the
// fields the formers read to place its section and cut its slot, and the geometry it
// collects (sections per former, a shaped spar's plate and parts).
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/Material.h"
#include "elements/SplitLines.h"
#include "platform/afx/String.h"
#include "project/Alleggs.h"

#include <vector>

class CIniFile;
class COrdinate;
class CProgetto;

// A custom path's control point: X along the fuselage and the view's value.
struct CSparPathPoint
{
    double x = 0;
    double y = 0;
    bool operator==(const CSparPathPoint&) const = default;
};
using CSparPath = std::vector<CSparPathPoint>;

// Where a dropped start or end point goes: the two edit texts.
struct CSparPointTexts
{
    CString x;
    CString y;
};

class CSpar
{
public:
    CSpar() = default;
    virtual ~CSpar() = default;
    CSpar(const CSpar&) = delete;
    CSpar& operator=(const CSpar&) = delete;

    // Placement kinds.
    static constexpr int kFree = 0;
    static constexpr int kUpperShaped = 9;
    static constexpr int kLowerShaped = 10;
    static constexpr int kLeftShaped = 11;
    static constexpr int kRightShaped = 12;
    bool IsShaped() const { return TipoPosizionamento >= kUpperShaped && TipoPosizionamento <= kRightShaped; }

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    static CString GetIniSection(int index);
    void LoadIni(CIniFile& ini, int index);
    void SaveIni(CIniFile& ini, int index) const;
    // Every field, the Id, the modified flag, the material and the computed geometry.
    void CopyFrom(const CSpar& other);

    // The range's Ids to ordered indices of the list (stored indices where an Id vanished);
    // 0 for a missing or empty list.
    BOOL ResolveFormerRange(const COrdinate* formers);
    void InitCustomPath(const COrdinate* formers);
    // The custom path's top and side splines from the from former's position to the to
    // former's; the control points outside that span are dropped from both lists first.
    // FALSE, both left empty, when the former indexes name no former.
    BOOL BuildCustomPathCurves(const COrdinate* formers, CCadObject* top, CCadObject* side);
    // The millimetre control points into the fraction lists.
    void UpdateFromFormers(const COrdinate* formers);
    // The fraction control points back into the millimetre lists.
    void UpdateMMFromFractions(const COrdinate* formers);
    // The start (end) position in millimetres, the fractions converted first in fraction mode;
    // false without the former.
    BOOL ShowStartPoint(CProgetto& project, VERTEX* point);
    BOOL ShowEndPoint(CProgetto& project, VERTEX* point);
    // The edit texts of a dropped start (end) position.
    CSparPointTexts OnStartPointDropped(CProgetto& project, double x, double y) const;
    CSparPointTexts OnEndPointDropped(CProgetto& project, double x, double y) const;
    // Frustum volume between consecutive formers of the range, from the sections in the
    // formers' spar cut-outs (mm3).
    double GetVolume(const CProgetto& project) const;

    // The shaped spar's plate, tips and developed positions.
    double GetPlateHeightAt(double x) const;
    double GetDevelopedX(double x, double factor) const;
    double GetFrontExtension() const { return ADD_MATERIAL_FRONT ? LenMaterialFrontMM : 0.0; }
    double GetRearExtension() const { return ADD_MATERIAL_REAR ? LenMaterialRearMM : 0.0; }

    // ---- stored, in the order of the section ----
    int Id = 0;
    CString Nome;
    int IdOrdinataFrom = 1;
    int IdOrdinataTo = 2;
    int IndOrdinataFrom = 0;
    int IndOrdinataTo = 1;
    int CodiceWizard = 0;
    int TipoPosizionamento = 0;
    double PosPerc = 0;
    int USE_POSX_PERC = 0;
    double PosXPerc_From = 0;
    double PosXPerc_To = 0;
    double PosXMM_From = 0;
    double PosXMM_To = 0;
    int USE_POSY_PERC = 0;
    double PosYPerc_From = 0;
    double PosYPerc_To = 0;
    double PosYMM_From = 0;
    double PosYMM_To = 0;
    double Angolo_From = 0;
    double Angolo_To = 0;
    int INTERPOLA_DRITTO_TOP = 1;
    int INTERPOLA_DRITTO_SIDE = 1;
    int INTERPOLA_RADIAL = 0;
    int CUSTOM_PATH = 0;
    CSparPath CustomPathPointsSideMM;
    CSparPath CustomPathPointsTopMM;
    CSparPath CustomPathPointsSidePerc;
    CSparPath CustomPathPointsTopPerc;
    int Forma = 0;
    int Tapered = 0;
    double WidthMM = 8;
    double HeightMM = 8;
    double WidthEndMM = 8;
    double HeightEndMM = 8;
    double OffsetStartMM = 0;
    double OffsetEndMM = 0;
    int Phantom = 0;
    // The shaped spar's plate thickness, stored under "WidthMM" for kinds 9 to 12.
    double ShapedThicknessMM = 5;
    int HeightType = 0;
    double FixedHeightMM = 10;
    double PropHeightPerc = 0.1;
    double SlotHeightPerc = 0.5;
    int ADD_MATERIAL_FRONT = 1;
    double LenMaterialFrontMM = 10;
    int ADD_MATERIAL_REAR = 1;
    double LenMaterialRearMM = 10;
    CAlleggs ShapedAlleggs;
    CSplitLines ShapedSplitLines;
    std::vector<int> ArrayIdOrdinateEccezione;
    CMaterial Material;

    // ---- computed ----
    int Modified = 0;
    // Radial placement's start and end points.
    VERTEX RadialStart{};
    VERTEX RadialEnd{};
    // One section outline per former crossed, each with the former's Id and station.
    CGVKCurves Sections;
    std::vector<int> SectionFormerIds;
    std::vector<double> SectionStations;
    // A shaped spar: the plate outline, its work copy after the slot cut-outs, the parts
    // after holes and splits; horizontal plates: the plate angle, hinge and end points.
    CCadObject ShapedFlatPart;
    CGVKCurves ShapedWork;
    CGVKCurves ShapedParts;
    double PlateAngle = 0;
    VERTEX Hinge{};
    VERTEX PlateEnd{};
};
