#pragma once
// CWingSlotBase: the record, computation, solids, views and plane sections shared by the wing
// slot (a section in the side view, its prism along y) and the rudder slot (a section in the
// top view, its prism along z). Lengths in millimetres, angles in radians; x along the
// fuselage, y lateral, z up.
#include "core/Point3D.h"
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/ElementiQuellix.h"
#include "platform/afx/String.h"
#include "stl/StlFile.h"

#include <functional>

class CBoxSide;
class CDeck;
class CDeckVert;
class CIniFile;
class COrdinata;
class COrdinataAngled;
class COrdinate;
class CProgetto;
class CSceneData3D;
class CSpar;

class CWingSlotBase
{
public:
    enum Kind
    {
        kRect = 0,
        kTube = 1,
        kDat = 2,
        kLinked = 3,
    };
    // The part kinds a section is asked for (which element flag applies).
    enum class Target
    {
        kFormers,
        kAngledFormers,
        kShapedSpars,
        kDecks,
        kBoxes,
        kLateralSides,
    };
    // The plane of a section: the untilted plane's normal axis and the tilt.
    enum class Plane
    {
        kX,
        kY,
        kZ,
    };
    // Bounds of our own on what a settings file may ask for.
    static constexpr int kMaxAirfoilPoints = 10000;

    explicit CWingSlotBase(bool vertical);
    virtual ~CWingSlotBase() = default;
    CWingSlotBase(const CWingSlotBase&) = delete;
    CWingSlotBase& operator=(const CWingSlotBase&) = delete;

    bool IsVertical() const { return m_vertical; }
    // "WingSlot_#%i" or "WingSlotVert_#%i".
    CString GetSectionName(int index) const;
    void LoadIni(CIniFile& ini, int index);
    void SaveIni(CIniFile& ini, int index) const;
    // Every stored field, the element list and the computed state.
    void CopyFrom(const CWingSlotBase& other);

    // ---- work files ----
    // The project's archive folder of the project, or the work folder.
    static CString GetProjectFolder(const CProgetto& project, bool inWorkFolder);
    CString GetSceneFileName(const CProgetto& project, bool inWorkFolder, bool unnumbered) const;
    CString GetRootFileName(const CProgetto& project, bool inWorkFolder, bool unnumbered) const;
    CString GetPanelStlFileName(const CProgetto& project, bool inWorkFolder, bool unnumbered) const;
    BOOL HasSceneFile(const CProgetto& project, bool inWorkFolder, bool unnumbered) const;
    BOOL HasRootFile(const CProgetto& project, bool inWorkFolder, bool unnumbered) const;
    BOOL HasPanelStlFile(const CProgetto& project, bool inWorkFolder, bool unnumbered) const;

    // ---- computation ----
    BOOL Compute(CProgetto& project);
    BOOL BuildSection(CProgetto& project);
    BOOL BuildRectSection();
    BOOL BuildTubeSection();
    BOOL BuildDatSection();
    BOOL BuildLinkedSection(CProgetto& project);
    BOOL BuildSectionRegion();
    BOOL BuildSlotSolid(CProgetto& project);
    double EstimateSlotSolidLength(const COrdinate& formers) const;
    // The panel file's solids placed in the fuselage, once; TRUE at once when solids are held.
    BOOL LoadPanelSolid(const CProgetto& project) const;
    // The pivot (given as the start) and the yaw that the dihedral adds to an inclined chord.
    void GetSweepCorrection(CPoint3D* point, double* angle) const;
    bool IsComputed() const { return m_computed != 0; }
    void ClearComputed();

    // ---- sections for the parts ----
    // The pattern: for every element applying to the target whose solid exists, the slice
    // (the regions and their mirror images for the wing slot, one region for the rudder
    // slot); the stop rule ends after the joined half-wings' external surface. FALSE when
    // the slot is not computed.
    BOOL SectionsFor(Target target, Plane plane, const CPoint3D& point, double angle,
                     CGVKCurves* container) const;
    BOOL SectionsForFormer(const COrdinata& former, CGVKCurves* container) const;
    BOOL SectionsForFormerAngled(const COrdinataAngled& former, CGVKCurves* container) const;
    BOOL SectionsForVertShapedSpar(const CSpar& spar, CGVKCurves* container) const;
    BOOL SectionsForHorizShapedSpar(const COrdinate& formers, const CSpar& spar, CGVKCurves* container) const;
    BOOL SectionsForVertDeckPlane(const CDeckVert& deck, CGVKCurves* container) const;
    BOOL SectionsForHorizDeckPlane(const CDeck& deck, CGVKCurves* container) const;
    BOOL SectionsForBoxTopBottomPlane(const CBoxSide& side, CGVKCurves* container) const;
    BOOL SectionsForBoxLeftRightPlane(const CBoxSide& side, CGVKCurves* container) const;
    BOOL SectionsForBoxFrontRearPlane(const CBoxSide& side, CGVKCurves* container) const;
    // The outlines the elements marked for the lateral sides cut at the fuselage half width,
    // in the side view (x, z), each with the slot region as fallback.
    using SideSink = std::function<void(CCadObject* outline, const CCadObject* fallback)>;
    void SideSections(const CProgetto& project, const SideSink& sink) const;

    // ---- what the fuselage parts ask of a slot ----
    // The slot's computation over the project's formers; true on success.
    virtual BOOL Apply(CProgetto& project) { return Compute(project); }
    // Appends the closed outlines cut in the plane x = PosMM of the former (none when the
    // slot does not reach it or is switched off); true when outlines were added.
    virtual bool CutsForFormer(const COrdinata& former, CGVKCurves* cuts) const
    {
        const int before = cuts ? cuts->GetSize() : 0;
        return SectionsForFormer(former, cuts) && cuts->GetSize() > before;
    }
    // Appends the closed outlines cut in the plane of the angled former (through (PosMM, 0)
    // of the side view, tilted by Angolo); nothing when the slot is off for formers.
    virtual void CutsForAngled(const COrdinataAngled& former, CGVKCurves* cuts) const
    {
        SectionsForFormerAngled(former, cuts);
    }
    // The regions cut out of a box panel, a deck or a shaped spar, in the part's plane.
    BOOL SectionsForBoxTopBottom(const CBoxSide& side, CGVKCurves* out) const
    {
        return SectionsForBoxTopBottomPlane(side, out);
    }
    BOOL SectionsForBoxLeftRight(const CBoxSide& side, CGVKCurves* out) const
    {
        return SectionsForBoxLeftRightPlane(side, out);
    }
    BOOL SectionsForBoxFrontRear(const CBoxSide& side, CGVKCurves* out) const
    {
        return SectionsForBoxFrontRearPlane(side, out);
    }
    BOOL SectionsForHorizDeck(const CDeck& deck, CGVKCurves* out) const
    {
        return SectionsForHorizDeckPlane(deck, out);
    }
    BOOL SectionsForVertDeck(const CDeckVert& deck, CGVKCurves* out) const
    {
        return SectionsForVertDeckPlane(deck, out);
    }
    // Upper and lower shaped spars stand in the symmetry plane; left and right ones run
    // between two formers of the project.
    BOOL SectionsForShapedSpar(const CSpar& spar, CGVKCurves* out) const;

    // ---- views ----
    void AddSideViewEntities(const CProgetto& project, CGVKCurves* container, bool isCurrent,
                             bool withMarkers);
    void AddTopViewEntities(const CProgetto& project, CGVKCurves* container, bool isCurrent,
                            bool withMarkers);
    // The linked wing's scene or the element solids into the preview (group "Wing slots" or
    // "Rudder slots"); highlight is the colour of the current slot's solids.
    void AddTo3DScene(const CProgetto& project, CSceneData3D* scene, bool isCurrent, bool showWingItems,
                      COLORREF highlight = 0x0000FF) const;

    // ---- stored fields ----
    int Id = 0;
    CString Nome;
    int TipoProfilo = kRect;
    double SpessRettMM = 8.0;
    CString NomeProfilo;
    double CordaMM = 200.0;
    CPoint3D PosNasoMM{200.0, 0.0, 0.0};
    double AngoloIncidenza = 0.0;
    double DiameterMM = 15.0;
    int SMOOTH = 1;
    int ModoApplyWingTo3D = 1;
    double CordaQuellixMM = 200.0;
    double AngoloIncidenzaQuellix = 0.0;
    double AngoloDiedroQuellix = 0.0;
    double AngoloSweeptBackLEQuellix = 0.0;
    double AngoloSweeptBackTEQuellix = 0.0;
    double DistanzaFraSemialiQuellixMM = 0.0;
    int ALA_A_TAVOLETTAQuellix = 0;
    int HA_PROFILIQuellix = 0;
    double ThicknessWingTipMMQuellixMM = 5.0;
    double Z3DCorrectionMMQuellixMM = 0.0;
    CString NomeProgettoSelezionatoQuellix;
    CString PathProgettoSelezionatoQuellix;
    CVertexList XYProfilo;
    CElementiQuellix Elementi;

    // ---- computed state ----
    int m_computed = 0;
    CVertexList OutlinePoints;
    CCadObject Outline;
    CCadObject SlotRegion;
    CCadObject LinkedSectionRegion;
    CGVKCurves Curves;
    CCadObject PlanformOutline;
    // The solids the sections slice; filled lazily by LoadPanelSolid for a linked wing.
    mutable CStlFile Solids;
    // The project of the last computation (for the parts that ask without naming it).
    const CProgetto* Project = nullptr;

protected:
    // The 2D outline point (u, v) placed in the section's view.
    VERTEX ViewOffset() const;
    BOOL BuildPrism(const CProgetto& project);
    void ReduceElementsToSurface();
    void AddPlanEntities(const CProgetto& project, CGVKCurves* container, bool isCurrent, bool sideView);
    void AddSectionEntities(CGVKCurves* container, bool isCurrent, bool withMarkers, bool sideView);

    bool m_vertical;
};
