#pragma once
// CViewCam: the graphic view of a CAM project: the material sheet, the parts and the
// toolpaths over them, on the view body it shares with the CAD view (zoom steps, scroll
// growth, big-scale mode, back buffer, timers, keys, wheel, snap switches, right-button
// menu). The toolpaths generate what they miss before every paint.
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QObject>

#include "cadeditor/CadCommandTable.h"
#include "cadeditor/DrawingView.h"
#include "camview/SnapBarCam.h"
#include "core/CommandPromptStep.h"
#include "core/RectD.h"
#include "core/VertexList.h"
#include "platform/afx/Array.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"

#include <QPointer>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class CCamDrawing;
class CDocCam;
class CViewCam_EditPanel;
class CViewCam_Tree;
class CCadObject;
class CGVKCurves;
class CSelectedVertexArray;
class CSmartElementList;
class QImage;
class CDlgAddBridgesRegions;
class CDlgProfilingToolpath;
class CDlgAlongVectorToolpath;
class CBridgeArray;

class CViewCam : public CDrawingView
{
    Q_OBJECT
public:
    explicit CViewCam(CDocCam* document, QWidget* parent = nullptr);
    ~CViewCam() override;

    CDocCam* GetDocument() const { return m_pDocument; }
    CCamDrawing* GetDrawing() const;
    CDrawingModel* ViewModel() const override;
    void SetEditPanel(CViewCam_EditPanel* pane);

    // The world rectangle becomes the material sheet fitted to the window; the timers start
    // and the first tick zooms to the extents.
    void OnInitialUpdate();
    // Zooms by factor keeping the client pixel in place (the window's centre when outside).
    void ZoomAt(double factor, QPoint pixel);
    // Repaints (this view only).
    void Ridisegna() { Redraw(true); }
    // The static picture at the current scroll position into an image of the window's size.
    void RenderTo(QImage& target);

    // ---- commands ----
    bool OnCommand(UINT id) override;
    bool OnUpdateCommand(CCmdUI* ui) override;
    // Reports, frees the drawing's lock, drops the pending undo step and ends the command.
    void ReportViewException(const char* where, const char* what) override;
    // The typed text of the pane goes through the interpreter.
    bool ExecuteCommandLine() override;

    // ---- command line: the words and their table ----
    BOOL InterpretaSingoloComandoUtente(const CString& word) override;
    void CancelCommand(BOOL flag) override;
    // Runs one command word (exact, case-sensitive); 1 handled, 0 not a word of the table.
    int ParseCommand(const CString& word, bool echo);
    // Echoes the word in the command pane and runs it through the interpreter.
    void RunCommandWord(const CString& word);
    // The command words of the CAM view that are built, with their menu items.
    static std::span<const CCommandRow<CViewCam>> CommandTable();
    // The words of the prompt dialogue, part of the table (ViewCamEngineWords.cpp).
    static std::span<const CCommandRow<CViewCam>> EngineCommandWords();
    // Deselects everything ("Unselected %i objects" when report is set).
    void UnselectAll(BOOL report);
    // Deselects the material block (the object with id 1).
    void ClearSelectionOfSheet();
    // ---- editing the selection (each one undo step; refused with "Impossible to apply the
    // command" for non-finite values, a scale factor at or below 1e-7 or a mirror line of
    // one point) ----
    bool MoveSelected(double dx, double dy, BOOL copy = FALSE);
    bool RotateSelected(const VERTEX& centre, double angle, BOOL copy);
    bool ScaleSelected(const VERTEX& base, double factor, BOOL copy);
    bool MirrorSelected(const VERTEX& first, const VERTEX& second, BOOL copy);
    // The number of objects erased (0 without a selection).
    int EraseSelected();
    // Every region's outer contour runs clockwise (or counter-clockwise), its islands the
    // other way; the number of contours reversed. Nothing without a region.
    int SetRegionOrientation(BOOL contoursClockwise);
    void SetTree(CViewCam_Tree* tree) { m_pTree = tree; }
    CViewCam_Tree* GetTree() const { return m_pTree; }
    // The last word ParseCommand handled: an empty Enter repeats it.
    CString m_strLastCommandWord;

    // ==== the dialogue of prompts, the cursor and the selection ====
    // -- prompts and the end of a command (ViewCamPrompt*.cpp) --
    BOOL Prompt(int step, UINT textId, BOOL picking = FALSE);
    BOOL PromptFormat(int step, UINT textId, double value);
    BOOL PromptFormat(int step, UINT textId, double value1, double value2);
    BOOL PromptWithDefault(int step, UINT textId, const CString& defaultText);
    BOOL PromptText(int step, const CString& text, BOOL picking = FALSE);
    BOOL PromptOnOff(int* flag);
    BOOL SetPrompt(int step, const CString& text, BOOL picking);
    BOOL EndCommand(BOOL recalcExtents, BOOL redraw, BOOL immediate, BOOL printEmptyLine);
    void SaveCommandState();
    void RestoreCommandState(BOOL restorePoints);
    void SetBasePoint(const VERTEX& point);
    void SetLastPoint(const VERTEX& point);
    // A click (or a typed point, pixel (-1, -1)) answering the running step.
    void HandleClick(const VERTEX& point, CPoint pixel, UINT flags, BOOL dragged);
    // The per-move work after the cursor point is resolved.
    void UpdateDynamics(const VERTEX& point, CPoint pixel, UINT flags, BOOL dragged);

    // -- selection, grips, object snaps and smart tracking (ViewCamSelect*.cpp) --
    // 1 picked, 0 nothing hit or the chooser cancelled, -1 after an exception.
    int SelezionaEx(double x, double y, BOOL toggle, int mode, int* outId = nullptr, int* outIndex = nullptr,
                    VERTEX* outPoint = nullptr);
    void Seleziona(const VERTEX& corner1, const VERTEX& corner2, BOOL toggle, int mode);
    void SelezionaPoligonale();
    // 1 when the press starts a drag (of the selection or of grips).
    int TrovaCosaHoCliccato();
    void SearchForOSnap();
    void SelectAllOnCurrentLayer();
    void RebuildSmartElements(BOOL clearFirst);
    void AddSmartPolarLines(const VERTEX& point, BOOL clearFirst);
    void AddSmartOrthoLines(const VERTEX& point, BOOL clearFirst);
    void AddSmartDiagonalLines(const VERTEX& point, BOOL clearFirst);
    void AddSmartTangentLines(const VERTEX& point, BOOL clearFirst);
    void ClearSmartElements();
    // 1 when the point was moved onto a tracking element or the crossing of two.
    int SnapToSmartElements(VERTEX* point);
    // 1 when the object lies on a locked (or missing) layer.
    int CheckObjectLayerLock(const CCadObject& object);

    // -- the operations the steps call (ViewCamEdit*.cpp, ViewCamBridges.cpp, ...) --
    // 1 when the running command may go on.
    int CheckLayerRights(const CString& word);
    void ReportLayerAddOff(int tried, int skipped);
    BOOL BeginSelectionFor(const CString& word, const CString& prompt);
    // The point-picked steps 429 to 438 with the object picked at the click (never null).
    BOOL AnswerPickStep(CCadObject* picked, const VERTEX& point);
    // A point answering the steps of the editing operations (paste, copy, mirror, ID, DIST,
    // AREA, origin); FALSE when the running step is none of them.
    BOOL AnswerCommandStep(const VERTEX& point, CPoint pixel, UINT flags);
    // A typed word answering those steps; FALSE when the step takes no such word.
    BOOL AnswerTypedStep(const CString& word);
    void ClearDynamicObjects();
    void ClearRubberBands();

    // -- the state of the dialogue --
    int m_nSavedCommand = 0;
    CString m_strPendingWord;
    CString m_strSelectionPrompt;
    int m_nSelectionCommand = 0;
    // 0 picking objects, 1 a first point, 2 a further point, 3 dragging.
    int m_nPointMode = 0;
    VERTEX m_ptCursor{};
    VERTEX m_ptClick{};
    VERTEX m_ptBase{};
    VERTEX m_ptLast{};
    VERTEX m_ptPrevious{};
    VERTEX m_ptFirst{};
    VERTEX m_ptSecond{};
    VERTEX m_ptDragStart{};
    BOOL m_bHasLastPoint = FALSE;
    double m_dLastSegmentAngle = 0.0;
    CPoint m_ptPressPixel{};
    CPoint m_ptDragPixel{};
    BOOL m_bButtonPressed = FALSE;
    BOOL m_bPressRegistered = FALSE;
    CString m_strLastPrompt;
    // 0 none, 1 the selected objects, 2 grips.
    int m_nDragMode = 0;
    int m_nDraggedCount = 0;
    BOOL m_bSnappedGrip = FALSE;
    BOOL m_bOnGrip = FALSE;
    VERTEX m_ptGrip{};
    std::vector<int> m_draggedIds;
    // The copies being dragged, pasted or copied; the objects copied for stretching; the
    // construction aids; the selection polygon's container; the tracking aids; the
    // highlighted objects (the reference lines).
    std::unique_ptr<CGVKCurves> m_pCopies;
    std::unique_ptr<CGVKCurves> m_pStretch;
    std::unique_ptr<CGVKCurves> m_pAids[3];
    std::unique_ptr<CGVKCurves> m_pPolygonCurves;
    std::unique_ptr<CGVKCurves> m_pTracking;
    std::unique_ptr<CGVKCurves> m_pHighlights;
    // The rubber band (selection rectangle or polygon), the generated object, three aids.
    std::unique_ptr<CCadObject> m_pRubberBand;
    std::unique_ptr<CCadObject> m_pGenerated;
    std::unique_ptr<CCadObject> m_pAidObjects[3];
    CVertexList m_polygonPoints;
    BOOL m_bPolygonWindow = TRUE;
    std::unique_ptr<CSelectedVertexArray> m_pHotGrips;
    std::unique_ptr<CSmartElementList> m_pSmartElements;
    CString m_strSmartLabel;
    // Grip hits of the selected objects under the cursor (ids with their grip numbers).
    CDWordArray m_gripHitIds[3];
    CDWordArray m_gripHitIndices[3];
    // Several objects under a click: the index chosen among the candidates, -1 for Cancel.
    // Empty: the choice counts as cancelled.
    std::function<int(CViewCam* view, const CDWordArray& ids, const CDWordArray& types)> m_chooseSingleObject;
    // What the mouse logic asks of the system; empty members use Qt.
    struct MouseHooks
    {
        std::function<std::uint32_t()> tick;
        std::function<int()> doubleClickMs;
        std::function<bool()> shift;
        std::function<bool()> ctrl;
        std::function<void(CViewCam* view, int x, int y)> contextMenu;
    };
    MouseHooks m_mouseHooks;

    // ==== the click engine, the cursor and the feedback: their own state ====
    // The mouse buttons as the view gets them (client pixels, key flags as MouseFlags.h).
    void OnLButtonDown(UINT flags, CPoint pixel);
    void LButtonDown(UINT flags, CPoint pixel);
    void OnLButtonUp(UINT flags, CPoint pixel);
    void LButtonUp(UINT flags, CPoint pixel);
    void OnLButtonDblClk(UINT flags, CPoint pixel);
    void OnMButtonDown(UINT flags, CPoint pixel);
    void OnMButtonDblClk(UINT flags, CPoint pixel);
    void OnMButtonUp(UINT flags, CPoint pixel);
    void OnRButtonDown(UINT flags, CPoint pixel);
    void OnRButtonDblClk(UINT flags, CPoint pixel);
    void OnRButtonUp(UINT flags, CPoint pixel);
    void OnMouseMove(UINT flags, CPoint pixel);
    // The cursor point of the pixel with snaps, grid, tracking and grips; 1 when the left
    // press became a drag.
    int ResolveCursorPoint(VERTEX* point, CPoint* pixel, BOOL dropCandidates);
    // 1 when they moved the point (polar and ortho from the last point).
    int PolarSnap(VERTEX* point, const VERTEX& last);
    int OrthoSnap(VERTEX* point, const VERTEX& last);
    // A mouse move at the pixel (the cursor's when null) that leaves the capture alone.
    void SimulateMouseMove(const CPoint* pixel = nullptr);
    // The balloon with distance and angle and the reference lines of the running step.
    void UpdateCursorFeedback();
    void AddBalloonTip(const CString& text, int x, int y, BOOL placeLeft);
    // The copies, rubber bands, aids and reference lines over the composition.
    void DrawDialogueLayer(CDrawSink* sink, const CViewMapping& mapping);
    std::uint32_t MouseTick() const;
    bool ShiftHeld() const;
    bool CtrlHeld() const;
    // The selection copied into the copies container (the dragged preview).
    void CopySelectionToCopies();
    // The typed answers of the dialogue's own steps; FALSE when the word is none of them.
    BOOL AnswerDialogueWord(const CString& word);
    // The pick box of the last cursor point as a world length, times MagnifyFactor while Ctrl
    // is held (the snap search reads it).
    double m_dPickAperture = 0.0;
    // The status read-out of the last move.
    CString m_strStatusText;
    CString m_strGripInfo;
    // The switch an on/off question sets.
    int* m_pOnOffSwitch = nullptr;
    // The command a transparent word interrupted.
    struct SavedDialogue
    {
        int command = 0, step = 0, pointMode = 0, dragMode = 0;
        CString word, prompt;
        VERTEX base{}, last{}, first{};
        BOOL hasLast = FALSE;
    };
    SavedDialogue m_saved;
    BOOL m_bStateSaved = FALSE;
    // Press times (ms) of the left, middle and right buttons for double clicks.
    std::uint32_t m_pressTime[3] = {0, 0, 0};
    bool m_bPressSeen[3] = {false, false, false};
    // The pixel of the last left press (the double-click test) and of the last hover test.
    CPoint m_ptLastLeftPress{};
    CPoint m_ptLastHover{};
    // The release of a grip drag: the picked grips of the objects move to the point, one
    // undo step; the number of grips moved.
    int FinishGripDrag(const VERTEX& point);
    BOOL m_bCapture = FALSE;
    BOOL m_bSuppressMove = FALSE;
    BOOL m_bAutoScroll = FALSE;
    std::uint32_t m_nAutoScrollTick = 0;
    // Rotation and scaling: copy mode, the reference angle (radians) or length, the angle and
    // the factor the preview shows.
    BOOL m_bCopyMode = FALSE;
    BOOL m_bReferenceMode = FALSE;
    double m_dReferenceAngle = 0.0;
    double m_dReferenceLength = 1.0;
    double m_dShownAngle = 0.0;
    double m_dShownFactor = 1.0;
    VERTEX m_ptLastDisplacement{};
    // A two-point value: the step to return to and whether a distance (else a direction).
    int m_nTwoPointStep = 0;
    BOOL m_bTwoPointDistance = TRUE;
    // The dynamic zoom's frame.
    CRectD m_rcDynamicZoom;
    // ---- the selection's own state and helpers (ViewCamSelect*.cpp) ----
    // The vertex mode (windows and polygons take the vertices of unselected objects into
    // the hot grips) and the active hot-grip array (Shift on grips).
    BOOL m_bVertexMode = FALSE;
    BOOL m_bHotGripsActive = FALSE;
    // The polygon tests of SelezionaPoligonale: they take the view's polygon points and do
    // nothing with fewer than four (the first point repeated closes a triangle).
    void SelezionaPoligonaleDentro();
    void SelezionaPoligonaleCross();
    void SelezionaPoligonaleVertici();
    // The container's type mask, kept here too.
    int GetSelectionFilter();
    void SetSelectionFilter(int mask);
    int m_nSelectionFilter = -1;
    // Pick box + 1 pixel (times the magnifier with Ctrl), grip size and twice the pick box
    // in world lengths.
    double SelectPickTolerance() const;
    double SelectGripTolerance() const;
    double SmartSnapTolerance() const;
    bool SelectShiftHeld() const;
    bool SelectCtrlHeld() const;
    // 1 (selected with grips) while no command waits for its selection, else 0.
    int PendingSelectionMode() const;
    // Made at first use.
    CGVKCurves& DragCopies();
    CGVKCurves& StretchCopies();
    CSelectedVertexArray& HotGrips();
    CSmartElementList& SmartElements();
    // The points idle presses acquired: their tracking lines come back with each rebuild.
    std::vector<VERTEX> m_acquiredPoints;
    // Every tick of timer 1 runs the object-snap search.
    void TimerSnapSearch() override;
    // Over the dynamic layer: the snap candidates, the smart tracking lines, the copies being
    // dragged or stretched, the snapped grip, the hot grips and the marked smart elements.
    void DrawSelectionFeedback(CDrawSink* sink, const CViewMapping& mapping);
    // ==== the editing operations the words and steps call (ViewCamOperations.cpp,
    // ViewCamClipboard.cpp, ViewCamBridges.cpp, ViewCamToolpathEdit.cpp, ViewCamInquiry.cpp) ====
    // The row of every command word these files start.
    static int EditWordRow(CViewCam& view, const CString& word, const CCommandRow<CViewCam>& row);
    // Asks the step through the prompt dialogue (and shows it itself while that dialogue
    // asks nothing).
    void AskStep(int step, const CString& text, BOOL picking);
    void AskStepId(int step, UINT textId, BOOL picking);
    // The copies container goes into the drawing as one step; 0 (63095) when it is empty.
    int AddDynamicCopies(const CString& paneText, const CString& undoName);
    int AddDynamicCopiesIds(UINT paneId, UINT undoId, int count);
    int PasteDynamic();
    // The copies container moved so that its lower-left corner plus the offset lies at point.
    void PlaceCopiesAt(const VERTEX& point, const VERTEX& offset);
    // The clipboard file: written from the selection, read into the copies container.
    BOOL CopyCurvesMapFile();
    BOOL ClipboardMapFileToCurveDin();
    // The words COPYCLIP, CUTCLIP, COPYBASE, PASTECLIP, PASTEORIG; FALSE for another word.
    BOOL ParseClipboardWord(const CString& word);
    BOOL EditProperties();
    // TRUE when the origin moved (nothing within 1e-7 of it, nothing not finite).
    BOOL MoveOrigin(double x, double y);
    BOOL EditPrintLayout();
    BOOL ChooseColor();
    BOOL OpenLayersManager();
    CString FormatLength(double value) const;
    // A world length of so many pixels.
    double PixelsToWorld(int pixels) const;
    // The start point and sense of rotation of the picked curve, one step each.
    BOOL MoveStartPointAt(CCadObject* picked, const VERTEX& point);
    BOOL InvertContourAt(CCadObject* picked, const VERTEX& point);
    // Bridges: one step each; FALSE changes nothing.
    BOOL AddBridgeAt(CCadObject* region, const VERTEX& point);
    // The bridge of the region within the pick box of point, -1 none.
    int FindBridgeAt(CCadObject* region, const VERTEX& point) const;
    BOOL MoveBridgeTo(CCadObject* region, int bridge, const VERTEX& point);
    BOOL DeleteBridgeAt(CCadObject* region, const VERTEX& point);
    int AddBridgesAuto(const CString& word);
    int PlaceBridgesOnContour(CCadObject* region, CBridgeArray* list, int contour);
    // Enter at the bridge-parameters step: the dialog, then the selected bridges.
    int ApplyBridgeParameters();
    int CountSelectedBridges() const;
    // The add-bridge step 431 with the present length and thickness.
    void AskBridgeStep();
    void ShowSelectedBridges();
    // The toolpath dialogs; FALSE when nothing was made or changed.
    BOOL AddProfilingToolpath(const CString& word);
    BOOL AddAlongVectorToolpath(const CString& word);
    BOOL ModifyToolpath(const CString& word);
    // ID, DIST and AREA: the point and word answers of their steps.
    BOOL AnswerInquiryPoint(const VERTEX& point);
    BOOL AnswerInquiryWord(const CString& word);
    void ShowAreaOf(CCadObject* picked);
    // The region (or curve) picked at point on the drawing for the pick steps, null none.
    CCadObject* PickObjectAt(const VERTEX& point) const;

    // The state of the operations.
    BOOL m_bCopyMultiple = FALSE;
    BOOL m_bMirrorFirstSet = FALSE;
    VERTEX m_ptCopyOffset{};
    VERTEX m_ptMirrorFirst{};
    VERTEX m_ptMirrorSecond{};
    // The bridge picked for a move (434 -> 435) and its region.
    int m_nMovingBridge = -1;
    int m_nMovingBridgeRegion = 0;
    VERTEX m_ptBridgeCorner{};
    // AREA: the vertices, 0 plain / 1 add / 2 subtract, the running total.
    CVertexList m_areaPoints;
    int m_nAreaMode = 0;
    double m_dAreaTotal = 0.0;
    // The pick filter a command narrowed (-1: not narrowed) and the word whose own selection
    // pass is running.
    int m_nSavedPickFilter = -1;
    // The toolpath MOD_TP works on (kept through its selection pass).
    int m_nModifiedToolpathId = -1;
    CString m_strReturningWord;
    // What the operations ask of the user; tests install their own. Empty: the real dialogs.
    struct EditHooks
    {
        // The object-properties dialog on the selection: TRUE when it changed something.
        std::function<BOOL(CViewCam* view)> properties;
        // The colour dialog: TRUE on OK with the colour index (-1 ByLayer, -2 ByBlock).
        std::function<BOOL(CViewCam* view, int* colour)> chooseColor;
        // The Layers manager: TRUE on OK (the drawing's layers changed in place).
        std::function<BOOL(CViewCam* view)> layersManager;
        // The print settings of the area: TRUE on OK.
        std::function<BOOL(CViewCam* view, CCadObject* area)> printLayout;
    };
    EditHooks m_editHooks;
    int m_nPrintAreaId = 0;
    BOOL m_bPrintAreaEdited = FALSE;
    // ==== the prompts of the running command, their echo and the running script ====
    CCommandPromptSteps m_promptSteps;
    BOOL m_bEcho = TRUE;
    BOOL m_bScriptRunning = FALSE;
    // Prompts are printed in the command pane only while the echo is on.
    void SetEcho(BOOL on);
    // The pending undo step committed and named (a script with full undo keeps one step for
    // the whole script); with show the pane text is printed.
    void CommitUndo(const CString& paneText, const CString& undoName, BOOL show);
    // The generated polyline loses the segments past its typed vertices (the one to the cursor).
    void CancellaTrattoTemporaneoPolilinea();

    // ---- painting ----
    void DrawGVK_Video(CDrawSink* sink, QPoint origin) override;
    void DisegnaElementiDinamici(CDrawSink* sink, QPoint origin) override;
    // The sheet rectangle (the grid is drawn inside it).
    CRectD GridArea() const override;
    // The text shown at rest over the part under the cursor: "label: Id=n" and the bridge
    // at the cursor while bridges are shown; empty over nothing.
    CString HoverText(double x, double y) const;

    // What the picture shows.
    BOOL m_bShowMainToolpath = TRUE;
    BOOL m_bShowPreDrilling = TRUE;
    BOOL m_bShowBridges = FALSE;
    // The toolpath drawn as selected (index), -1 none.
    int m_nSelectedToolpath = -1;
    bool RefuseEdit();
    // The last rotation angle (degrees) and scale factor: Enter takes them again.
    double m_dLastRotation = 0.0;
    double m_dLastScale = 1.0;
    bool RunTransform(EditKind kind, const CEditParams& p, BOOL copy, const CEditTexts& texts,
                      const char* where);
    // Set by the initial update: the first timer tick zooms to the extents.
    BOOL m_bInitialUpdatePending = FALSE;
    // Decimals of lengths and the bridge defaults of the drawing's unit.
    int m_nLengthDecimals = 1;
    double m_dDefaultBridgeLength = 5.0;
    double m_dDefaultBridgeThickness = 2.0;
    double m_dMinBridgeLength = 0.5;
    double m_dMinBridgeThickness = 0.1;
    // The resting cursor of the tooltip: position, time of its last move, tooltip shown.
    QPoint m_tooltipCursor{-1, -1};
    std::time_t m_tTooltipMove = 0;
    BOOL m_bTooltipShown = FALSE;
    // The colour new objects take: -2 ByBlock, -1 ByLayer, else a colour index.
    std::int16_t m_nCurrentColor = -1;

    // The snap bar of the main frame while this view's frame is active.
    QPointer<CSnapBarCam> m_pSnapBar;
    // The switch of snap-bar button index (0 SNAP, 1 GRID, 2 SMART, 3 ORTHO, 4 POLAR, 5 OSNAP).
    int SnapSwitch(int index) const;
    // Commands 33210, 33156, 33882, 33756, 33211, 33757 flip their switch; false for others.
    bool OnSnapCommand(UINT command);
    // Zoom +, Zoom -, Extents and Previous (32807, 32808, 32817, 33682); false for others.
    bool OnZoomCommand(UINT command);
    const CZoomHistory& ViewHistory() const { return m_zoomHistory; }

    // The dialogs the view keeps while it lives, so that their values persist between uses.
    CDlgAddBridgesRegions& BridgesDialog();
    CDlgProfilingToolpath& ProfilingDialog();
    CDlgAlongVectorToolpath& AlongVectorDialog();

protected:
    COLORREF ViewBackground() const override;
    void BeforePaint() override;
    void TimerTooltip(std::time_t now) override;
    void AfterUndoStep() override;
    void TimerBackup(std::time_t now) override;
    void RefreshSnapBar() override;
    const char* ContextMenuName() const override { return "470"; }
    bool ContextSeparatorAfterEsc() const override { return true; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CDocCam* m_pDocument;
    CViewCam_Tree* m_pTree = nullptr;
    bool m_bPanning = false;
    QPoint m_panStart;
    std::unique_ptr<CDlgAddBridgesRegions> m_pBridgesDialog;
    std::unique_ptr<CDlgProfilingToolpath> m_pProfilingDialog;
    std::unique_ptr<CDlgAlongVectorToolpath> m_pAlongVectorDialog;
};
