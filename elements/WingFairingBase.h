#pragma once
// CWingFairingBase: the record, working geometry and construction shared by the wing fairing
// (the blended root of a wing, its section in the side view) and the rudder fairing (the root
// of a fin, its section in the top view). Millimetres and radians; x along the fuselage from
// the nose, y lateral (the fairing on the positive side), z up.
#include "core/Point3D.h"
#include "core/PointList3D.h"
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/ElementiQuellix.h"
#include "elements/Material.h"
#include "platform/afx/String.h"
#include "stl/StlFile.h"

#include <functional>

class CIniFile;
class CProgetto;
class COrdinate;
class CSceneData3D;
class CContourList3D;
class CStlSolid;
class CTransform3D;
class COrdinata;
class COrdinataAngled;
class CBoxSide;
class CDeck;
class CDeckVert;
class CSpar;

class CWingFairingBase
{
public:
    enum Kind
    {
        kRect = 0,
        kDat = 1,
        kQuellix = 2,
    };
    enum MaterialIndex
    {
        kMatExternalRib = 0,
        kMatInternalRib = 1,
        kMatCentralRib = 2,
        kMatSheeting = 3,
        kMaterials = 4,
    };
    // Bound of our own on the airfoil points a settings file may ask for.
    static constexpr int kMaxAirfoilPoints = 10000;

    explicit CWingFairingBase(bool vertical);
    virtual ~CWingFairingBase() = default;
    CWingFairingBase(const CWingFairingBase&) = delete;

    bool IsVertical() const { return m_vertical; }
    // "WingFairing_#%i" or "WingFairingVert_#%i".
    CString GetSectionName(int index) const;
    void LoadIni(CIniFile& ini, int index);
    void SaveIni(CIniFile& ini, int index) const;
    // Every stored field, the element list, the materials, the built flag and the working
    // geometry, so that a copy shows and cuts without being built again.
    void CopyFrom(const CWingFairingBase& other);

    // ---- work files of an imported wing, in the project's folder ----
    CString GetSceneFileName(const CProgetto& project, bool numberZero) const;
    CString GetRootFileName(const CProgetto& project, bool numberZero) const;
    CString GetPanelStlFileName(const CProgetto& project, bool numberZero) const;
    BOOL HasSceneFile(const CProgetto& project, bool numberZero) const;
    BOOL HasRootFile(const CProgetto& project, bool numberZero) const;
    BOOL HasPanelStlFile(const CProgetto& project, bool numberZero) const;

    // ---- construction ----
    // Clears the working geometry and builds the fairing; the built flag only on success.
    BOOL Build(CProgetto& project);
    // The root section by kind: its vertex list at the nose and its outline turned by the
    // incidence; FALSE for an unknown kind (no message) or a section that cannot be made.
    BOOL BuildSection();
    BOOL BuildSectionRegion();
    // The solid standing for the wing near its root (nothing for an imported wing).
    BOOL BuildWingStub(const CProgetto& project);
    double EstimateStubLength(const COrdinate& formers) const;
    // The root, internal and central sections with their inner outlines.
    BOOL BuildSheetingContours(const CProgetto& project);
    // The outer and inner surfaces and the sheeting solid.
    BOOL BuildSurfaces(const CProgetto& project);
    // The rib solids and flat ribs, the slotted sheetings: emptied, and the imported wing's
    // panel loaded; the ribs and slotted patterns themselves are not built yet.
    BOOL BuildRibs(const CProgetto& project);
    BOOL BuildSlottedSheetings(const CProgetto& project);

    // ---- ribs (FairingRibs.cpp) ----
    // Rib kinds: 0 external (at the root face), 1 internal, 2 central (wing fairing only).
    CPoint3D GetRibReference(int kind) const;
    CPoint3D GetExternalRibReference() const { return GetRibReference(0); }
    CPoint3D GetInternalRibReference() const { return GetRibReference(1); }
    CPoint3D GetCentralRibReference() const { return GetRibReference(2); }
    CPoint3D GetExternalRibTrailingPoint() const;
    // The rib frame about the origin, about the nose, and back from the rib frame.
    void GetRibTransforms(int kind, CTransform3D* f0, CTransform3D* fn, CTransform3D* fnInverse) const;
    // The section of the solid in the rib plane through point, in the rib frame's 2D plane.
    BOOL SliceSolidAtRib(int kind, CStlSolid* solid, const CPoint3D& point, CCadObject* outline) const;
    BOOL AddRibSectionRegion(CStlSolid* solid, const CPoint3D& point, CGVKCurves* container, int kind) const;
    BOOL BuildExternalRib(const CProgetto& project);
    BOOL BuildInternalRib(const CProgetto& project);
    BOOL BuildCentralRib(const CProgetto& project);
    // ---- rib slots (FairingRibSlots.cpp) ----
    double GetRibSlotFraction(int kind) const;
    double GetRibSlotThickness(int kind) const;
    BOOL GetFormerSection(const COrdinata& former, CCadObject* out);
    // The crossing of the rib plane with the fairing section at the former: top and bottom in
    // the former's plane, then in the rib's.
    BOOL FindRibCrossing(const COrdinata& former, double offset, int kind, VERTEX* top, VERTEX* bottom,
                         VERTEX* ribTop, VERTEX* ribBottom);
    void AddExternalRibSlots(const CProgetto& project, int formerIndex, CGVKCurves* cuts);
    void AddInternalRibSlots(const CProgetto& project, int formerIndex, CGVKCurves* cuts,
                             CVertexList* bottoms, CVertexList* tops);
    void AddCentralRibSlots(const CProgetto& project, int formerIndex, CGVKCurves* cuts, CVertexList* bottoms,
                            CVertexList* tops);
    // The slots of the former (by Id) as regions, mirrored across the centre line but for
    // the central rib's and the rudder fairing's.
    void CollectFormerSlotRegions(CGVKCurves* out, int formerId) const;
    // ---- slotted sheetings (FairingSheetings.cpp) ----
    void BuildSlottingSolids(const CProgetto& project);
    void BuildSheetingPattern(CGVKCurves* pattern, const CPointList3D& rootHalf, const CPointList3D& endHalf);
    // The solids cut out of the sheeting strips, emptied again at the end of every build.
    CStlSolidList SlottingSolids;
    // ---- cuts in the fuselage parts (FairingCuts.cpp) ----
    // The element regions into cuts, the outer surface into additions (both may be null).
    BOOL CutFormer(const COrdinata& former, CGVKCurves* cuts, CGVKCurves* additions) const;
    BOOL CutFormerAngled(const COrdinataAngled& former, CGVKCurves* cuts) const;
    // The holes in decks, box panels and vertical shaped spars, in their planes' drawings.
    BOOL CutVertDeckPlane(const CDeckVert& deck, CGVKCurves* out) const;
    BOOL CutDeckPlane(const CDeck& deck, CGVKCurves* out) const;
    BOOL CutBoxTopBottomPlane(const CBoxSide& side, CGVKCurves* out) const;
    BOOL CutBoxLeftRightPlane(const CBoxSide& side, CGVKCurves* out) const;
    BOOL CutBoxFrontRearPlane(const CBoxSide& side, CGVKCurves* out) const;
    // FALSE for a lateral shaped spar (its planes need the spar's end sections).
    BOOL CutVerticalShapedSpar(const CSpar& spar, CGVKCurves* out) const;
    // A lateral shaped spar: the z plane through the centres of its sections at its two end
    // formers (by index into formers); FALSE when a former or a section is missing.
    BOOL CutLateralShapedSpar(const COrdinate& formers, const CSpar& spar, CGVKCurves* out) const;

    // ---- the imported wing ----
    // The placed solids of the first wing panel, read once; TRUE at once when solids are held.
    BOOL LoadPanelSolid(const CProgetto& project) const;
    // The root file's contours, placed; TRUE only for exactly four.
    BOOL LoadRootContours(const CProgetto& project, CContourList3D* contours) const;
    // The quarter-chord point (the given point kept for a flat plate) and the plan-view yaw
    // that the dihedral adds to an inclined chord.
    void GetSweepCorrection(CPoint3D* point, double* angle) const;
    // The fuselage half width at the root chord (the rudder: the fuselage top height there).
    double GetFuselageHalfWidth(const CProgetto& project) const;
    // The outer surface cut at the fuselage side (top): the side region and its vertices;
    // then the panel solids. FALSE when the fairing does not reach the fuselage.
    BOOL CheckRootClearance(const CProgetto& project);
    // The outlines the elements marked for the lateral sides cut there, in the side view.
    using SideSink = std::function<void(CCadObject* outline, const CCadObject* fallback)>;
    void SideSections(const CProgetto& project, const SideSink& sink) const;

    // ---- views ----
    // Nothing for a fairing that is not built.
    void AddSideViewEntities(const CProgetto& project, CGVKCurves* container, bool selected,
                             bool withNoseMark);
    // The nose mark belongs to the section's view: the side view of the wing fairing, the
    // top view of the rudder fairing.
    void AddTopViewEntities(const CProgetto& project, CGVKCurves* container, bool selected,
                            bool withNoseMark = false);
    void AddTo3DScene(const CProgetto& project, CSceneData3D* scene, bool selected,
                      bool showImportedWing) const;

    bool IsBuilt() const { return m_built != 0; }
    // The built flag off and every working member emptied.
    void ClearWorkingGeometry();

    // ---- stored fields, in the order of the settings file ----
    int Id = 0;
    CString Nome;
    int TipoProfilo = kRect;
    double SpessRettMM = 8.0;
    CString NomeProfilo;
    CVertexList XYProfilo;
    int SMOOTH = 1;
    double CordaMM = 200.0;
    CPoint3D PosNasoMM{0.0, 0.0, 0.0};
    double AngoloIncidenza = 0.0;
    double AngoloDiedroWing = 0.0;
    double AngoloDiedroFairing = 0.0;
    double AngoloVerticale = 0.0;
    double AngoloPianta = 0.0;
    double AngoloLE = 0.0;
    double AngoloTE = 0.0;
    double SpessoreCoperturaMM = 2.0;
    int APPLICA_CENTINA_ESTERNA = 1;
    double SpessoreCentinaEsternaMM = 3.0;
    int APPLICA_CENTINA_INTERNA = 1;
    double SpessoreCentinaInternaMM = 3.0;
    // The internal rib's y (wing fairing) or z (rudder fairing).
    double YCentinaInternaMM = 0.0;
    double ZCentinaInternaMM = 0.0;
    double InternalRibSlotSizePerc = 0.5;
    int InternalRibTipoSlot = 2;
    int APPLICA_CENTINA_CENTRALE = 0;
    double SpessoreCentinaCentraleMM = 3.0;
    double CentralRibSlotSizePerc = 0.5;
    int CentralRibTipoSlot = 2;
    int SINGLE_CENTRAL_RIB = 0;
    int APPLY_SLOTS_TO_COPERTURE = 0;
    int ModoApplyWingTo3D = 1;
    int MOSTRA_SLOT_SU_FAIRING_3D = 0;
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
    int ApplyRootVertQuellix = 0;
    double RootVertAngleQuellix = 0.0;
    int ApplyRootHorizQuellix = 0;
    double RootHorizAngleQuellix = 0.0;
    CString NomeVersioneQuellix;
    CString NomeProgettoSelezionatoQuellix;
    CString PathProgettoSelezionatoQuellix;

    CElementiQuellix Elementi;
    // External ribs, internal ribs, central ribs, sheeting (the rudder fairing keeps 2 unused).
    CMaterial Materials[kMaterials];

    // ---- working geometry, never stored ----
    int m_built = 0;
    // The root section's vertices placed at the nose (not turned by the incidence), and the
    // outline entity turned by it; the 2D plane is the section's view.
    CVertexList SectionPoints;
    CCadObject SectionOutline;
    CCadObject SectionRegion;
    // Where the outer surface crosses the fuselage side (top for the rudder), and its vertices.
    CCadObject SideRegion;
    CVertexList SidePoints;
    // The cached outlines of the stub and of the fairing seen from above (from the side for
    // the rudder fairing).
    CCadObject StubViewOutline;
    CCadObject FairingViewOutline;
    // The wing stub, or the placed solids of the imported wing's first panel.
    mutable CStlFile WingSolids;
    // A panel file that failed to load is not read (nor reported) again until the next build.
    mutable bool m_panelLoadFailed = false;
    // The section contours (3D points).
    CPointList3D RootSection, RootFace, RootInner;
    CPointList3D InternalSection, InternalInner;
    CPointList3D CentralSection, CentralInner;
    CPointList3D RootHalf1, RootHalf2, EndHalf1, EndHalf2;
    // The inner outlines as 2D entities in the plane of their section.
    CCadObject RootInnerOutline, InternalInnerOutline, CentralInnerOutline;
    CStlSolidList OuterSurface, InnerSurface, Sheeting;
    CStlSolidList ExternalRibs, InternalRibs, CentralRibs;
    CGVKCurves FlatExternalRibs, FlatInternalRibs, FlatCentralRibs;
    CGVKCurves WorkCurves, RibSlots, FormerSections, SheetingUpper, SheetingLower;

protected:
    CWingFairingBase& Assign(const CWingFairingBase& other)
    {
        CopyFrom(other);
        return *this;
    }

    bool m_vertical;
};
