#pragma once
// CProgetto: a fuselage project: its general data, background calibration, jig settings,
// materials, outline drawing, rendered outlines and former lists, with its load and save
// through the project folder's settings file.
#include "drawing/GVKCurves.h"
#include "elements/Boxes.h"
#include "elements/CanopySlots.h"
#include "elements/Decks.h"
#include "elements/DecksVert.h"
#include "elements/Material.h"
#include "elements/SceneData3D.h"
#include "elements/Spars.h"
#include "elements/SplitLines.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "platform/afx/Array.h"
#include "platform/afx/String.h"
#include "project/Alleggs.h"
#include "project/MoldSettings.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/PageState.h"
#include "stl/StlFile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCadDrawing;
class CIniFile;
class CRectD;
class CUndoManager;
class CUndoStep;
class QImage;

struct CProjectPoint
{
    int x = 0;
    int y = 0;
};

class CProgetto
{
public:
    static constexpr int kDefaultMaterials = 10;

    // An empty name makes a new project; the defaults are set and the project is loaded or
    // created.
    CProgetto(const CString& archiveFolder, const CString& projectName, int fullLoad);
    // A bare project with the new values, for the computations; nothing is read.
    CProgetto();
    // A project built with a name writes FAST_SPAR_PREVIEW back to the program INI.
    virtual ~CProgetto();
    CProgetto(const CProgetto&) = delete;
    CProgetto& operator=(const CProgetto&) = delete;

    void InitDefaults();
    void SetDefaultMaterials();
    void LoadProject();
    // False when anything could not be written; *reason (when given) then says what and why.
    bool SaveProject(bool keepPreviousFolder, CString* reason = nullptr);
    bool SaveChecked(bool keepPreviousFolder);
    bool ConfirmOverwrite();
    // The exit question; TRUE when the wizard may close.
    BOOL QueryExit();
    // Limited to 0 .. 2.
    void SetStatusColour(int index);
    int GetStatusColour() const;

    // ---- outline drawing ----
    // From the template "Default.hln"; a view the template cannot give gets the built-in
    // outlines.
    bool CreateDefaultOutlines();
    bool LoadOutlineDrawing(bool inWorkFolder);
    bool SaveOutlineDrawing(bool inWorkFolder);
    static CString GetOutlineTemplateExtension() { return ".hln"; }
    // The outline layers replaced by those of a template; false (and nothing changed) for a
    // missing or unreadable file or one without the four outline layers.
    bool ImportSideOutlines(const CString& path);
    bool ImportTopOutlines(const CString& path);
    // Every layer with its entities, as a template file.
    bool ExportOutlineTemplate(const CString& path) const;
    static bool HasOutlineLayers(const CCadDrawing* drawing);
    static void EnsureOutlineContainer(CCadDrawing& drawing);
    // The outline, former, control and wing layers added where missing; nothing for null.
    static void EnsureOutlineLayers(CGVKCurves* target);
    void SetFormersLayerState(int on, int labelState);
    CCadDrawing* GetOutlineDrawing() const { return OutlineDrawing.get(); }

    // ---- rendered outlines ----
    // The curves of the four outline layers, each view moved so that its nose lies at the
    // origin; false at the first layer without its two end points or without a spline.
    bool CreaCurveRenderedOutlines(bool showErrors);
    // Sets the approximate height and width (truncated to hundredths of a millimetre) and
    // returns the width in hundredths; 0 without outline drawing.
    int MeasureOutlines();
    // Former marks after the view's extents: a line (colour 1, first user word 2) from the top
    // down to each number label; the side view adds the angled formers' lines in colour 5.
    void AddFormersSideViewEntities(CGVKCurves* container, const CRectD& extents) const;
    void AddFormersTopViewEntities(CGVKCurves* container, const CRectD& extents) const;
    // Lowest bottom and highest top of the former shapes; 1e20 and -1e20 without any.
    void GetFormersVerticalExtent(double* lowest, double* highest) const;

    // ---- background pictures ----
    // "SideView.gif" and "TopView.gif" of the folder composed at one scale, side above top,
    // into "FullView.gif" with its calibration. A picture without a file, or whose nose and
    // tail share x, is absent; true without any. False, with no full picture, when a
    // picture file cannot be read or the full picture cannot be made or saved.
    bool ComposeFullBackgroundImage(bool inWorkFolder);
    void UpdateFullImageMM();
    // 0 without a full picture.
    double GetFullImageMMPerPixel() const;
    // The full picture as the outline drawing's background; false without outline drawing.
    bool SetOutlineBackground();
    // The side (top) outlines stretched onto the picture's nose, tail and reference line.
    bool FitSideOutlinesToImage(bool keepScale);
    bool FitTopOutlinesToImage(bool keepScale);
    // The file by the type of its extension; false (and a null image) for a missing,
    // unreadable or oversized picture, which is refused before its pixels are allocated.
    static bool LoadPicture(QImage& image, const CString& path);
    static bool GetPictureSize(const CString& path, int* width, int* height);
    // Scales the picture and its two points so that nose to tail measures the length at
    // mmPerPixel, keeping the nearest pixel; true when the picture is valid afterwards.
    bool ResamplePicture(QImage& image, double mmPerPixel, CProjectPoint* nose, CProjectPoint* tail) const;
    // The most pixels a picture, read or composed, may have.
    static constexpr long long kMaxPicturePixels = 1LL << 28;
    // A settings file larger than this is not read: a bound of our own, above the settings
    // of a project with as many formers of each kind as a project may read.
    static constexpr std::uintmax_t kMaxSettingsFileBytes = std::uintmax_t{32} << 20;

    // ---- save commands of the wizard pages ----
    // The new-name dialog: (archive folder, current name) -> true with a new name.
    using NewNameDialog = std::function<bool(const CString& archiveFolder, CString* name)>;
    static void SetNewNameDialog(NewNameDialog dialog);
    bool OnSave();
    bool OnRenameAndSave();
    bool OnSaveAs();
    bool OnSaveCopyAs();

    // ---- former messages ----
    void ClearFormerMessages();
    // former: the record the message is about, in the list being computed (a working copy
    // as well as the project's own formers); null takes the project's former at the index.
    void PostFormerMessage(UINT stringId, int formerIndex, COrdinata* former = nullptr);
    // "Former #%i: " + text into the project's list; with collecting on, the text is also
    // kept by the former.
    void PostFormerMessageText(const CString& text, int formerIndex, COrdinata* former = nullptr);

    // ---- former history ----
    // Records the former list before a change; returns the new current step.
    CUndoStep* PushFormersUndo();
    void UndoFormers();
    void RedoFormers();
    bool CanUndoFormers() const;
    bool CanRedoFormers() const;
    // Empties the history and keeps up to maximumSteps changes from now on.
    CUndoStep* ResetFormersUndo(int maximumSteps);
    // Both at least 0, in order, the last within the formers and angled formers.
    void ClampFormerRange(int* first, int* last) const;

    // ---- 3D preview layers ----
    static constexpr int k3DLayerCount = 16;
    // Empty outside 0 .. 15.
    static CString Get3DLayerName(int layer);
    // Drops the loaded scenes and empties the layer's group; FALSE for a layer without name.
    BOOL Clear3DLayer(int layer);
    // Empties the layers first .. 11; the later ones are emptied by their builders.
    BOOL Clear3DLayersFrom(int first);
    BOOL Is3DLayerEmpty(int layer);
    // The visible flag of the layer's objects, or of those made from the element sourceId.
    BOOL SetPreviewLayerVisible(int layer, bool visible);
    BOOL SetPreviewLayerVisibleFor(int layer, int sourceId, bool visible);
    // A fresh preview: the layers 0 .. 11 in order, the side, top and former pictures as
    // image planes of layer 0.
    bool Create3DPreviewBase();
    // The side ("SideView.gif") or top picture of the work folder with its nose at the
    // origin; false without the picture or its calibration.
    bool AddViewImagePlane(CGroup3D* layer, bool sideView);
    // Former i's own picture standing at the former's position.
    bool PutFormerImagePlane(CGroup3D* layer, int formerIndex);
    // The modal preview of the project's 3D data, shown by the editors layer.
    using PreviewDialog = std::function<void(CSceneData3D& data)>;
    static void SetPreviewDialog(PreviewDialog dialog);
    // Whether a 3D preview dialog is installed to show the scenes.
    static bool HasPreviewDialog();
    void Show3DPreviewDialog();

    // ---- 3D previews (Preview3DBuilders.cpp) ----
    // Each empties its layers, fills them from the element lists and the formers, and shows
    // the preview; a null options record stands for the builder's own.
    void Create3DPreviewExternalShape(const CPreviewCustomization* options, const CCadObject* highlighted,
                                      int sheeting);
    void Create3DPreviewSheetings(const CPreviewCustomization* options);
    void Create3DPreviewFormersSpars(const CPreviewCustomization* options);
    void Create3DPreviewWithDecks(const CPreviewCustomization* options, int sheeting, int firstFormer,
                                  int secondFormer);
    void Create3DPreviewJig(const CPreviewCustomization* options, int jig);
    void Create3DPreviewWingItem(const CPreviewCustomization* options, int kind, int highlighted);
    void Create3DPreviewAngled(const CPreviewCustomization* options, int highlighted);
    void Create3DPreviewDecks(const CPreviewCustomization* options, int highlighted);
    void Create3DPreviewDecksVert(const CPreviewCustomization* options, int highlighted);
    void Create3DPreviewBoxItem(const CPreviewCustomization* options, int highlighted, int second);
    void Create3DPreviewSideSlots(const CPreviewCustomization* options, int row);
    void Create3DPreviewSidesAllegg(const CPreviewCustomization* options);
    // The jig's spar parts into "Jig - spars".
    void AddJigSpars3D(CSceneData3D* scene, int jig);

    // ---- side meshes and mold formers (SideMeshes.cpp, MoldFormers.cpp) ----
    void MakeSideMeshes();
    void PreprocessLateralSides3D(int side, bool showProgress);
    void PreprocessLateralSides3DStep2(int side, bool showProgress);
    void PreprocessLateralSides3DStep3(int side, bool showProgress);
    void MakeSideHoleSolids(int side, bool showProgress);
    void BuildUpperSideMeshes();
    void PreprocessUpperSides3D(bool showProgress);
    // Each solid of the list minus the solid, its pieces (one per volume) appended; a
    // failed difference keeps the solid. True.
    bool SubtractSolidFromList(CStlSolidList* list, CStlSolid& solid);
    // The prepared mesh the sheeting preview of a former stage shows: stage 1 the mesh with
    // the slots cut, 2 with the side slots, 4 with the holes, any other the base mesh.
    CStlFile& GetPreparedSideMesh(int stage, BOOL internal);
    // Stages 1, 2 and 4 the upper mesh with the canopy slots, any other the base mesh.
    CStlFile& GetPreparedUpperMesh(int stage);
    // A copy of the formers recomputed, densified at 1 / density and extended to the ends.
    bool PrepareFormersForMold(COrdinate* list, int density);
    // The full mold ("Mold") into stl.
    bool CreateMold(CStlFile* stl, int density, int around);
    bool CreateMoldCustom(CStlFile* stl, int density, int around, const CMoldSettings& settings);

    // Index 0 the outer lateral sides, 1 the inner.
    CStlFile SideBaseMesh[2];
    CStlFile SideMeshStep1[2];
    CStlFile SideMeshStep2[2];
    CStlFile SideMeshStep3[2];
    CStlFile SideHoleSolids[2];
    CStlFile UpperBaseMesh;
    CStlFile UpperMeshCanopy;

    // ---- page pipeline (PagePipeline.cpp, PipelineSteps.cpp) ----
    // The page moves of the wizard (Next, Back, the jump buttons); each returns true. A move
    // forward runs the steps of the pages it reaches and passes and ends where the project
    // stops being usable; a move backward runs nothing.
    int GoToPage(int target);
    // The General page's dimension edits into the project, each only when usable.
    void TakeDimensionEdits();
    int GoNext();
    int GoBack();
    // The steps of the pages from .. to; true when the move may end on to, otherwise false
    // with *stopPage the page where it must end.
    bool ApplyPages(int from, int to, int* stopPage);
    // Every page built, as before previews, exports and cutting; true when the walk reached
    // the last page.
    bool ApplyAllPages();
    // The former step: the outlines' formers recomputed, their shapes made when asked, the
    // former marks with formerIndex current (-1 none).
    bool UpdateFormers(bool createShapes, int formerIndex);
    // The sheeting step of the angled formers' page, through the dense former list.
    bool ApplySheetingThroughDenseFormers(bool showProgress);
    // The slot and fairing stages of the formers and then of the angled formers.
    bool ApplySlotsAndFairings(bool showProgress);
    // The spar step: the 3D layers from 10 emptied, then every spar applied.
    bool ApplySpars(bool showProgress = false);
    // Dialog 137, the initial formers, run modally on a project with fewer than two formers;
    // without one installed the project keeps what it has.
    using InitialFormersDialog = std::function<INT_PTR(CProgetto& project)>;
    static void SetInitialFormersDialog(InitialFormersDialog dialog);
    // Runs it; IDCANCEL when none is installed.
    INT_PTR RunInitialFormersDialog();
    // Told of every step the pipeline starts, with the page it runs for.
    using PipelineStepRecorder = std::function<void(int page, const char* step)>;
    static void SetPipelineStepRecorder(PipelineStepRecorder recorder);
    // Tells the recorder, with the page being walked (-1 outside a walk).
    void RecordPipelineStep(const char* step) const;
    CPageState PageState;

    // ---- settings file ----
    // The step callback receives the progress steps of the load and the save.
    using SettingsStep = std::function<void(int)>;
    void ReadSettings(CIniFile& ini, bool full, const SettingsStep& step = {});
    void WriteSettings(CIniFile& ini, const SettingsStep& step = {}) const;

    // ---- state and general data ----
    int SaveOnExit = 0;
    int NewProject = 1;
    CString LoadedName;
    int CamWizardDirection = 0;
    int StatusColour = 0;
    int FullLoad = 1;
    CString ArchiveFolder;
    int UseWorkFolder = 1;
    CString ProjectName;
    CString Descrizione;
    double LunghezzaMM = 1000.0;
    double AltezzaApproxMM = 150.0;
    double LarghezzaApproxMM = 100.0;

    // ---- background calibration ----
    CProjectPoint Punto1ImmagineSidePixel{100, 100};
    CProjectPoint Punto2ImmagineSidePixel{900, 100};
    CProjectPoint Punto1ImmagineTopPixel{100, 100};
    CProjectPoint Punto2ImmagineTopPixel{900, 100};
    int x1ImmagineFullPixel = 100, x2ImmagineFullPixel = 900;
    int yImmagineFullSidePixel = 100, yImmagineFullTopPixel = 500;
    int ImmagineFullSizePixelCx = 1000, ImmagineFullSizePixelCy = 800;
    double x1ImmagineFullMM = 100.0, x2ImmagineFullMM = 1100.0;
    double yImmagineFullSideMM = 800.0, yImmagineFullTopMM = 300.0;
    int SideImageLoaded = 0, TopImageLoaded = 0;

    // ---- outlines ----
    std::unique_ptr<CCadDrawing> OutlineDrawing;
    CGVKCurves SideUpperCurves;
    CGVKCurves SideLowerCurves;
    CGVKCurves TopRightCurves;
    CGVKCurves TopLeftCurves;

    // ---- element lists and their settings ----
    COrdinate Formers;
    int USA_STL_PER_PREVIEW_FIANCATE = 1;
    int TipoCopertura = 0;
    double SpessoreCoperturaUniformeMM = 3.0;
    COrdinateAngled FormersAngled;
    int APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE = 0;
    int APPLICA_SIDESLOTS_A_STL_PER_PREVIEW_FIANCATE = 0;
    CAlleggs SidesAlleggs;
    CAlleggs SidesAlleggsInt;
    int APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE = 0;
    // ---- element lists: slots, fairings, canopy slots, boxes, decks ----
    CWingSlots WingSlots{this};
    CWingSlotsVert WingSlotsVert{this};
    CWingFairings WingFairings{this};
    CWingFairingsVert WingFairingsVert{this};
    CCanopySlots CanopySlots{this};
    CBoxes Boxes{this};
    CSplitLines SidesBreaks;
    CSplitLines SidesBreaksInt;
    CDecksVert DecksVert{this};
    CDecks Decks{this};

    // ---- building jigs (0 the jig, 1 the jig top/down) ----
    int m_ScalettoRefSparIdA[2] = {0, 0};
    int m_ScalettoRefSparIdB[2] = {0, 0};
    double ScalettoThicknessVertMM[2] = {5.0, 5.0};
    double Scaletto_FWMM[2] = {200.0, 200.0};
    double Scaletto_FHMM[2] = {30.0, 30.0};
    double Scaletto_LWMM[2] = {50.0, 50.0};
    double Scaletto_LHMM[2] = {100.0, 100.0};
    double ScalettoThicknessSparsMM[2] = {5.0, 5.0};
    double Scaletto_SWMM[2] = {20.0, 20.0};
    double Scaletto_SMaxLengthMM[2] = {500.0, 500.0};
    int SCALETTO_ADD_MARKERS[2] = {0, 0};
    // ---- spars and the building jig's spars ----
    CSpars Spars;
    // The jig work data of the last jig computed (BuildingJig.cpp).
    int JigReady[2] = {0, 0};
    // The jig spar pieces of each jig: regions with their piece number in the second link.
    CGVKCurves JigCurves[2];
    double JigMarginMM = 10.0;
    int JigSplitSpars = 0;
    double JigBaseMM = 0;
    // (leg width / 2, foot top), (foot width / 2, foot top), (foot width / 2, board).
    VERTEX JigPoint1, JigPoint2, JigPoint3;
    double JigGapMM = 3.0;
    // Raises the jig's settings to their minimums and sets the work data; false without the
    // jig's two reference spars.
    bool ComputeJigSizes(int jig);
    // The jig page's "Compute appropriate sizes".
    bool ComputeAppropriateJigSizes(int jig);
    // The jig spar pieces and every former's element; false without the reference spars.
    bool BuildJig(int jig, bool computeSizes);
    void PlaceJigSpar(int jig, int fromFormer, int toFormer, int piece);
    // Appends the leg, the foot with its notches and the markers to an element's open
    // outline and closes it.
    void AddJigLegFoot(int jig, CCadObject* outline, int jigSparJoints, int elementNumber, BOOL legs) const;
    static void AppendJigSideNotch(CCadObject* outline, double x, double y, double dx, double dy);
    static void AppendJigBottomNotch(CCadObject* outline, double x, double y, double dx, double dy);

    // ---- materials ----
    CMaterial MatDef[kDefaultMaterials];
    CMaterial MatSides;
    CMaterial MatSidesInternal;
    CMaterial MatCoperture;
    CMaterial MatCopertureSottili;

    // ---- flags ----
    int FormerEditorModified = 0;
    int CollectFormerMessages = 1;
    int Saved = 0;
    int Modified = 0;
    int PageCount = 20;
    COrdinate DenseFormers;
    // Program INI "Progetto", "FAST_SPAR_PREVIEW".
    int FAST_SPAR_PREVIEW = 0;
    int ExpertMode = 0;
    CStringArray FormerMessages;
    CSceneData3D Preview3D;

    // ---- lateral sides (LateralSides*.cpp) ----
    // Side 0 the outer lateral sides, 1 the inner. Every entity of the four containers is a
    // Region filled with GetSideFillColour, its sheeting thickness in its two user words.
    // Each step reads the container of the step before it and rewrites its own.
    void CreateLateralSidesStep1(int side, bool showProgress);
    // The points of the upper edge in order, then those of the lower edge backwards, as one
    // panel of the side; both lists are emptied. Nothing when either list is empty.
    void CloseSidePanel(int side, CVertexList* upper, CVertexList* lower, double thickness);
    // One outline of the side view developed into the panel plane, closed, as a Region
    // appended to the container; a copy of the fallback (when given) where it cannot be.
    void AddDevelopedCutout(CCadObject* entity, CGVKCurves* container, const CCadObject* fallback);
    // The side slots where the formers cross the side; side 0 also resets the formers' own
    // side slots, which the first side with slots cuts.
    void CreateLateralSidesStep2(int side, bool showProgress);
    // The split lines of the side over the slotted panels.
    void CreateLateralSidesStep3(int side, bool showProgress);
    // The lightening holes of the side, then its hole solids and 3D step.
    void ApplySideLightening(int side, bool showProgress);
    // Entities without a thickness take the side's sheeting thickness of the first former
    // that stands at or after their start.
    void AssignPanelThickness(int side, CGVKCurves* container);
    // A row of holes in every bay of the formers fromFormer .. toFormer; false for a bad
    // range, a side without panels, a refused deletion or a full hole list.
    bool CreateSideLighteningHoles(int side, int fromFormer, int toFormer, double spacing);
    // The valid holes of the side lying between the two formers, removed when asked.
    int CountSideLighteningHoles(int side, int fromFormer, int toFormer, bool remove);
    // The holes of one bay between the developed positions x0 and x1; false when the hole
    // list is full.
    bool PlaceSideHolesBetween(int side, double x0, double x1, double spacing, int* webType, int former);
    // True when the panel container of side 0 or side 1 holds a panel.
    bool HasLateralPanels() const { return LateralSides[0].GetSize() > 0 || LateralSides[1].GetSize() > 0; }
    // A former's developed position on the side panels.
    double GetFormerDevelopedPosition(int former) const;
    static short GetSideFillColour(int side) { return side == 0 ? 4 : 171; }
    static void SetPanelThickness(CCadObject* panel, double thickness);
    static double GetPanelThickness(const CCadObject& panel);
    CAlleggs& GetSideAlleggs(int side) { return side == 0 ? SidesAlleggs : SidesAlleggsInt; }
    CSplitLines& GetSideBreaks(int side) { return side == 0 ? SidesBreaks : SidesBreaksInt; }
    // Stands in for the former's own tab stage (COrdinata::ApplySideSlots at the former's
    // plate station) when set.
    using SideSlotCutter = std::function<BOOL(COrdinata& former, double position)>;
    static void SetSideSlotCutter(SideSlotCutter cutter);

    // The panels, the slotted panels, the split panels and the final panels of each side.
    CGVKCurves LateralSides[2];
    CGVKCurves LateralSidesSlotted[2];
    CGVKCurves LateralSidesSplit[2];
    CGVKCurves LateralSidesFinal[2];
    // The total panel area of each side, mm2.
    double LateralSidesArea[2] = {0.0, 0.0};
    // Per former of Formers: its own side slots are cut.
    std::vector<char> FormerSideSlotsCut;

private:
    bool ImportOutlineLayers(const CString& path, const char* first, const char* second);
    bool SaveUnderNewName(bool keepPreviousFolder, bool keepOwnName);
    void SetImageDefaults();
    void SetJigDefaults();
    CString GetOutlineDrawingPath(bool inWorkFolder) const;
    // Keys of the settings file this model does not read yet, written back as they were.
    void KeepUnread(CIniFile& ini);
    // A file that is there but could not be read at the open: a message now, a question
    // at the save (ConfirmReplacingUnread; false keeps the files and stops the save).
    // The cause is worked out from the file when not given.
    void ReportUnread(const CString& path, const char* consequence, const CString& cause = CString());
    bool ConfirmReplacingUnread();
    void WriteKept(CIniFile& ini) const;

    std::map<std::string, std::map<std::string, std::string>> m_kept;
    // Files of the project folder that were there but could not be read at the open, with
    // the cause: a save asks before it replaces them.
    std::vector<CString> m_unreadOnOpen;
    std::unique_ptr<CUndoManager> m_formersUndo;
    std::unique_ptr<CUndoStep> m_formerStep;
    // The undo steps need a container; the former steps keep their copies as records.
    CGVKCurves m_formersUndoContainer;
    bool m_bProgramSettings = false;
};

// The value brought into low .. high.
void ClampToRange(double* value, double low, double high);
