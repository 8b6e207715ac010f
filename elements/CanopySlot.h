#pragma once
// CCanopySlot: an opening in the upper fuselage for a hatch or canopy, given in the side view
// by a front and a rear point and the lean of its two edges. Its computation builds the slot
// line, the opening, the solid that cuts the opening into the other flat parts, three covers,
// a three-piece cutting jig and, on request, a mold of the canopy. Side-view coordinates:
// x the station, y the height (the 3D z). Lengths in millimetres, angles in radians.
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "elements/ElementoQuellix.h"
#include "elements/Material.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"
#include "project/Alleggs.h"
#include "stl/StlFile.h"

#include <functional>

class CBoxSide;
class CDeck;
class CDeckVert;
class CGVKCurves;
class CIniFile;
class COrdinata;
class COrdinataAngled;
class COrdinate;
class CProgetto;
class CSceneData3D;
class CSpar;
class CStlSolid;

class CCanopySlot
{
public:
    static constexpr double kDefaultAngleFront = 0.7853981633974483;
    static constexpr double kDefaultAngleRear = -0.5235987755982988;
    // Bound of our own on stored lengths: beyond it a value is taken as damaged.
    static constexpr double kMaxLengthMM = 1.0e5;

    CCanopySlot() = default;
    virtual ~CCanopySlot() = default;
    CCanopySlot(const CCanopySlot&) = delete;
    CCanopySlot& operator=(const CCanopySlot&) = delete;

    // ---- record ----
    // "CanopySlot_#%i".
    static CString GetIniSection(int index);
    void LoadIni(CIniFile& ini, int index);
    void SaveIni(CIniFile& ini, int index) const;
    // Every stored field and the computed state.
    void CopyFrom(const CCanopySlot& other);
    // Names and codes of the covers (0 front, 1 bottom, 2 rear) and of the jig elements
    // (0 front, 1 vertical, 2 rear); empty for other values.
    static CString GetPartName(int type);
    static CString GetPartCode(int type);
    static CString GetJigPartName(int element);
    static CString GetJigPartCode(int element);
    // The slot line (colour 1 when selected, else 30) and with markers its two points; nothing
    // while the slot is not valid.
    void AddSideViewEntities(CGVKCurves& out, BOOL selected, BOOL markers) const;
    // Back to the state after loading: nothing computed, not valid.
    void ClearComputed();

    // ---- computation ----
    BOOL Process(CProgetto* project);
    BOOL BuildSlotOutline(CProgetto* project);
    BOOL BuildCutRegion();
    BOOL BuildSlotSolid(CProgetto* project);
    BOOL BuildCoversAndJig(CProgetto* project);
    BOOL BuildCover(CStlSolid* mold, int type, VERTEX p, double angle);
    BOOL BuildBottomCover(CStlSolid* mold);
    BOOL ApplyCoverCutOuts(int type);
    BOOL BuildUpperProfile(CProgetto* project, CCadObject& out) const;
    BOOL BuildVerticalJigElement(CProgetto* project);
    BOOL BuildEndJigElement(CStlSolid* mold, int type, VERTEX p, double angle);
    BOOL BuildMold(CProgetto* project);
    BOOL BuildMoldBulk();
    BOOL BuildMoldShell(CProgetto* project);
    // The section of the mold in the plane through (p.x, 0, p.y) leaning by angle, as a region
    // in that plane's drawing; FALSE when the slice or the region fails.
    BOOL MoldSection(CStlSolid* mold, VERTEX p, double angle, CCadObject* out) const;

    // ---- sections for the other parts ----
    BOOL SectionsForFormer(const COrdinata& former, CGVKCurves* container) const;
    BOOL SectionsForFormerAngled(const COrdinataAngled& former, CGVKCurves* container) const;
    BOOL SectionsForVertShapedSpar(const CSpar& spar, CGVKCurves* container) const;
    BOOL SectionsForHorizShapedSpar(const CProgetto& project, const CSpar& spar, CGVKCurves* container) const;
    BOOL SectionsForVertDeckPlane(const CDeckVert& deck, CGVKCurves* container) const;
    BOOL SectionsForHorizDeckPlane(const CDeck& deck, CGVKCurves* container) const;
    BOOL SectionsForBoxTopBottomPlane(const CBoxSide& side, CGVKCurves* container) const;
    BOOL SectionsForBoxLeftRightPlane(const CBoxSide& side, CGVKCurves* container) const;
    BOOL SectionsForBoxFrontRearPlane(const CBoxSide& side, CGVKCurves* container) const;

    // ---- 3D preview ----
    void AddToPreview3D(CSceneData3D* scene, BOOL selected, BOOL coversVisible, BOOL jigVisible) const;

    // ---- what the fuselage parts ask of an element ----
    virtual BOOL Apply(CProgetto& project) { return Process(&project); }
    // Appends the opening's outline in the plane x = PosMM of the former; true when one was
    // added.
    virtual bool CutsForFormer(const COrdinata& former, CGVKCurves* cuts) const;
    virtual void CutsForAngled(const COrdinataAngled& former, CGVKCurves* cuts) const
    {
        SectionsForFormerAngled(former, cuts);
    }
    // The opening cut out of the lateral sides: the cut region in the side view.
    using SideCutoutSink = std::function<void(CCadObject* outline, const CCadObject* fallback)>;
    virtual void SideCutouts(const CProgetto& project, const SideCutoutSink& sink) const;
    void SectionsForBoxTopBottom(const CBoxSide& side, CGVKCurves* out) const
    {
        SectionsForBoxTopBottomPlane(side, out);
    }
    void SectionsForBoxLeftRight(const CBoxSide& side, CGVKCurves* out) const
    {
        SectionsForBoxLeftRightPlane(side, out);
    }
    void SectionsForBoxFrontRear(const CBoxSide& side, CGVKCurves* out) const
    {
        SectionsForBoxFrontRearPlane(side, out);
    }
    void SectionsForHorizDeck(const CDeck& deck, CGVKCurves* out) const
    {
        SectionsForHorizDeckPlane(deck, out);
    }
    void SectionsForVertDeck(const CDeckVert& deck, CGVKCurves* out) const
    {
        SectionsForVertDeckPlane(deck, out);
    }
    // Upper and lower shaped spars stand in the symmetry plane; the others run between two
    // formers of the project of the last processing.
    void SectionsForShapedSpar(const CSpar& spar, CGVKCurves* out) const;

    // ---- stored fields ----
    CString Nome;
    VERTEX PFrontMM{0.0, 0.0, 1};
    VERTEX PRearMM{0.0, 0.0, 1};
    double AngleFront = kDefaultAngleFront;
    double AngleRear = kDefaultAngleRear;
    double CoversThicknessMM[3] = {3.0, 3.0, 3.0};
    double CoversEnlargeMM[3] = {0.0, 0.0, 0.0};
    CAlleggs CoversAlleggs[3];
    double CuttingJigThicknessMM = 3.0;
    double CuttingJigHeightMM = 20.0;
    CElementoQuellix Element;
    int CREATE_STL = 0;
    int BULK_STL = 1;
    CMaterial Material;

    // ---- computed state ----
    int Valid = 0;
    CCadObject SlotOutline;
    CCadObject CutOutline;
    CCadObject CutRegion;
    CStlFile SlotSolid;
    CStlFile MoldParts;
    CStlFile Mold;
    CCadObject Covers[3];
    CCadObject CoversCut[3];
    CCadObject JigParts[3];
    // The project of the last processing (for the parts that ask without naming it).
    const CProgetto* Project = nullptr;

private:
    // The solid the sections are taken from; null when not valid or the index is off.
    CStlSolid* SectionSolid() const;
};

// Offsets the region by distance (positive outwards) and keeps its piece of largest area;
// below 0.1 in size the region stays as it is. False when the offset fails (region unchanged)
// or leaves nothing (region cleared).
BOOL OffsetRegionKeepLargest(CCadObject& region, double distance);
// The piece of largest area of region a minus region b into out; false, out unchanged, when
// the subtraction fails or leaves nothing.
BOOL SubtractKeepLargest(const CCadObject& a, const CCadObject& b, CCadObject& out);
