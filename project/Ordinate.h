#pragma once
// COrdinate: the formers of a project in order along the fuselage. It owns them, stores
// them, gives new ones fresh identifiers and runs the construction steps over them.
#include "core/VertexList.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/String.h"
#include "project/Ordinata.h"

#include <functional>
#include <memory>
#include <vector>

class CFacet3D;
class CGroupList3D;
class CIniFile;
class CProgetto;
class CSceneData3D;
class CStlSolid;
struct CMoldSettings;

class COrdinate
{
public:
    COrdinate() = default;
    virtual ~COrdinate() = default;
    COrdinate(const COrdinate&) = delete;
    COrdinate& operator=(const COrdinate&) = delete;

    static constexpr const char* kSection = "Ordinate";

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Whether the last load left formers out by the bound on their number.
    bool NotAllRead() const { return m_notAllRead; }
    // Null outside the list.
    COrdinata* GetAt(int index) const;
    void RemoveAll()
    {
        m_items.clear();
        m_maxId = 0;
    }
    void RemoveAt(int index);

    int CopyFrom(const COrdinate& other);
    void LoadIni(CIniFile& ini);
    void SaveIni(CIniFile& ini) const;

    // The largest Id held (0 for none); new formers take the next.
    int GetMaxId() const;
    int FindIndexById(int id) const;
    COrdinata* GetById(int id) const;
    COrdinata* AddNew();
    int AppendCopy(const COrdinata& src);
    void InsertCopyAt(int index, const COrdinata& src);
    int AddAtPosition(double xMM);

    using FormerWorker = std::function<BOOL(COrdinata& former, int index)>;
    // Calls the worker on every former in order, under a progress with the text when asked;
    // true only when every call succeeded.
    BOOL RunStep(const char* text, BOOL showProgress, const FormerWorker& worker);
    BOOL LoftSheetingBetween(int a, int e, int side);
    // "Creating Former shapes....": every former's outline and its parts.
    BOOL CreateShapes(BOOL showProgress);
    // "Applying sheeting.....": every former's sheeting (FormerSheeting.cpp).
    BOOL ApplySheeting(BOOL showProgress);
    // "Applying lofting to sheetings.....": the strips of every former, then the real
    // formers' sheeting parts joined (FormerLofting.cpp).
    BOOL ApplyLofting(int evenFlag, BOOL showProgress);
    // ---- cutting steps: angled formers, slots, fairings, boxes, decks ----
    // Each runs its preparation and then its former stage on every former; true when every
    // former succeeded.
    BOOL ApplyAngledCuts(BOOL showProgress);
    BOOL ApplyWingSlots(BOOL showProgress);
    BOOL ApplyRudderSlots(BOOL showProgress);
    BOOL ApplyWingFairings(BOOL showProgress);
    BOOL ApplyWingFairingsVert(BOOL showProgress);
    BOOL ApplyCanopySlots(BOOL showProgress);
    BOOL ApplyBoxSlots(BOOL showProgress);
    BOOL ApplyDeckSlots(BOOL showProgress);
    BOOL ApplyDeckSlotsHoriz(BOOL showProgress);
    // The 3D lateral sides (0, 1) and the upper sides prepared again after the canopy
    // slots: filled by the lateral-side meshes; without it nothing is prepared.
    using LateralSidesPreparation = std::function<void(CProgetto& project, BOOL showProgress)>;
    static void SetLateralSidesPreparation(LateralSidesPreparation preparation);

    // ---- steps: lightening holes and splits ----
    // "Applying lightening holes.....": every former's CurvesLightening (FormerHoles.cpp).
    BOOL ApplyLighteningHoles(BOOL showProgress);
    // "Applying splitting.....": every former's CurvesSplit (FormerSplits.cpp).
    BOOL ApplySplits(BOOL showProgress);

    // ---- 3D preview objects ----
    // Former plates, stage pieces and jig elements (FormerPlates3D.cpp).
    void PutFormers3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlightId);
    void PutFormerStage3D(const CPreviewCustomization* options, CSceneData3D* scene, int stage);
    void AddJigElements3D(CSceneData3D* scene, double plyThickness, int jig);
    // Outer sheeting surfaces (SheetingSurfaces3D.cpp); selected 0 upper, 1 lower, 2 sides.
    void AddExternalSheetings3D(const CPreviewCustomization* options, CSceneData3D* scene, int selected);
    void AddUpperSheetingSurface3D(const CPreviewCustomization* options, CSceneData3D* scene, BOOL selected);
    void AddLowerSheetingSurface3D(const CPreviewCustomization* options, CSceneData3D* scene, BOOL selected);
    void AddLeftSideSurface3D(const CPreviewCustomization* options, CSceneData3D* scene, BOOL selected);
    void AddRightSideSurface3D(const CPreviewCustomization* options, CSceneData3D* scene, BOOL selected);
    // Sheeting bodies and prepared meshes (SheetingBodies3D.cpp); -1 highlights nothing.
    void AddSheetings3D(const CPreviewCustomization* options, CSceneData3D* scene, int stage,
                        int selectedPart, int firstBay, int endBay);
    void AddUpperSheetingBody3D(const CPreviewCustomization* options, CSceneData3D* scene, int selectedPart,
                                int firstBay, int endBay);
    void AddLowerSheetingBody3D(const CPreviewCustomization* options, CSceneData3D* scene, int selectedPart,
                                int firstBay, int endBay);
    void AddLeftSideBody3D(const CPreviewCustomization* options, CSceneData3D* scene, int selectedPart,
                           int firstBay, int endBay, BOOL internal);
    void AddRightSideBody3D(const CPreviewCustomization* options, CSceneData3D* scene, int selectedPart,
                            int firstBay, int endBay, BOOL internal);
    void AddLateralMeshes3D(const CPreviewCustomization* options, CSceneData3D* scene, int stage,
                            BOOL internal);
    void AddUpperMeshes3D(const CPreviewCustomization* options, CSceneData3D* scene, int stage);
    // One new group per sheeted run (no caps, no names), for the prepared meshes.
    void BuildLateralBodyRuns(CGroupList3D* groups, BOOL internal);
    void BuildUpperBodyRuns(CGroupList3D* groups);

    // ---- mold mesh (MoldMesh.cpp, HalfMold.cpp) ----
    // Both name the solid first and give FALSE below two formers.
    BOOL BuildMold(CStlSolid* solid, int around);
    BOOL BuildHalfMold(CStlSolid* solid, int around, double extrusion, BOOL closedBack, BOOL keepSide,
                       BOOL block, double blockLength, double blockWidth, double blockHeight, BOOL negative);
    // The mold the dialog's settings ask for.
    BOOL BuildMoldCustom(CStlSolid* solid, int around, const CMoldSettings& settings);
    void SampleLowerOutlines(int count);
    void SampleUpperOutlines(int count);
    void EqualiseMoldSamples(int basis);
    static void MatchCurveRuns(int basis, CVertexList* plain, CVertexList* curved, const CGVKCurves& curves);
    // A last index below 0 means the list's last.
    static void ResizeSampleRun(CVertexList* list, int target, int first, int last, int tag);
    void TessellateMoldBand(CStlSolid* solid, BOOL plain, BOOL mirrored);
    static void AddMoldQuad(CStlSolid* solid, double x0, double x1, const VERTEX& a0, const VERTEX& a1,
                            const VERTEX& b0, const VERTEX& b1, BOOL reversed);
    void AddRightSideStrips(CStlSolid* solid, int count);
    void AddLeftSideStrips(CStlSolid* solid, int count);
    static void AddOutlineStrip(CStlSolid* solid, CCadObject* a, CCadObject* b, double xa, double xb,
                                int count, BOOL reversed);
    static void AddMoldCap(CStlSolid* solid, CVertexList* list, double x, BOOL front, BOOL full);
    static void OrientCapFacet(CFacet3D* facet, BOOL front);
    void AddHalfMoldWalls(CStlSolid* solid, double e);
    void AddHalfMoldBack(CStlSolid* solid, double e);
    void AddHalfMoldBlock(CStlSolid* solid, double e, double blockLength, double blockWidth,
                          double blockHeight, BOOL negative);

    // ---- recompute (FormerRecompute.cpp) ----
    // Every former brought up to date with the outlines and the key formers; index is the
    // former whose position was just edited, or -1. TRUE.
    BOOL Recompute(int index, BOOL interpolateCorners);

    // ---- queries (FormerListQueries.cpp) ----
    void CreateInitialFormers(int count, double frontMM, double rearMM, int preset);
    void ClampPosition(int index);
    void CheckAll();
    BOOL BuildInnerSections();
    void PropagateInterpTypes(int index);
    void GetNeighbourPositions(int index, double* prev, double* next) const;
    void GetNeighbourLimitsMM(int index, double* prevMM, double* nextMM) const;
    void GetNeighbourLimitsById(int id, double* prevMM, double* nextMM) const;
    BOOL AllElliptic() const;
    double MaxAbsLowerY() const;
    double GetPlacementX(int index) const;
    double GetFrontFaceX(int index) const;
    double GetRearFaceX(int index) const;
    void ClampRange(int* first, int* last) const;
    double SlantAngleAt(double x) const;
    double HalfWidthAt(double x) const;
    double PlanAngleAt(double x) const;
    double GetDevelopedLength(double x) const;
    double PositionFromDevelopedLength(double s) const;
    void BackupFormerImages();
    void RestoreFormerImages();

    // ---- densification (FormerDensify.cpp) ----
    void Densify(double step, int oddCount);
    void ExtendToEnds(double step);

    // ---- former and control lines of the outline drawing (FormerLines.cpp) ----
    void UpdateFormerLines();
    void UpdateFormerLinesWithShapes(int highlightIndex);
    void UpdateControlLines();
    // One curve through the points (a spline above two), then all points but the last
    // dropped so that the next curve starts where this one ended.
    static void AddControlCurve(CGVKCurves* container, CVertexList* points, const CString& layer,
                                short colour, int mark, int style);

    CProgetto* Owner = nullptr;
    CVertexList Grips;

private:
    // A full copy of src with a new Id, inserted at index.
    COrdinata* InsertNewCopy(int index, const COrdinata& src);
    // The Id of a new former; the list's largest Id is kept as formers come and go, so
    // that adding many does not scan the list each time.
    int NextId();
    void RecountMaxId();

    std::vector<std::unique_ptr<COrdinata>> m_items;
    int m_maxId = 0;
    bool m_notAllRead = false;
};
