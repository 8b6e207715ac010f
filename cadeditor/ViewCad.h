#pragma once
// CViewCad: the view of a CAD drawing, the upper pane of its frame above the command pane.
// It holds the interactive state of the editing of one drawing: the running command and
// its prompt step, the display and snap switches, the cache and composition bitmaps of
// its painting, the zoom steps with the zoom history, and the two timers that drive what
// happens while the user does nothing.
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QObject>

#include "cadeditor/CadCommandTable.h"
#include "cadeditor/CadCommands.h"
#include "cadeditor/CalcParser.h"
#include "cadeditor/DrawingView.h"
#include "cadeditor/ZoomHistory.h"
#include "controls/MultiPagePreviewView.h"
#include "core/CommandPromptStep.h"
#include "core/PrintTiling.h"
#include "core/RectD.h"
#include "core/SnapSettings.h"
#include "core/VertexList.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Array.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"

#include <QImage>
#include <QSizeF>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class CBalloonTip;
class CCadLayers;
class CCadObject;
class CDocCad;
class CGVKCurves;
class CGVKCurvesView;
class CSelectedVertexArray;
class CSmartElementList;
class CVertexEditList;
class CViewCad;
class CCadDrawing;
class CCadObject;
class CDrawSink;
class CDimStyle;
class CPrintPageTarget;
class QPrinter;
class CViewCad_EditPanel;
class QMenu;
using CCadCommandRow = CCommandRow<CViewCad>;

// What the application fills at start-up (InstallCadSnapSeams and the shell): the snap
// search and its markers, the polygon selection, the snap bar, help and print setup; the
// mouse-move notice is for observers. Empty ones do nothing.
struct CCadViewSeams
{
    // Selects with the closed polygon: wholly inside (window) or also cut by it.
    std::function<void(CViewCad* view, const CVertexList& polygon, bool window)> selectPolygon;
    // One slice of the incremental object-snap search.
    std::function<void(CViewCad* view)> searchForOSnap;
    // Told after the view has handled a mouse move (a real or a replayed one) at a client point.
    std::function<void(CViewCad* view, QPoint client)> mouseMove;
    // The snap bar shows the switches again.
    std::function<void(CViewCad* view)> refreshSnapBar;
    // The program's marker drawing of the snap candidates.
    std::function<void(CViewCad* view, CDrawSink* sink, const CViewMapping& mapping)> drawSnapCandidates;
    // Shows a page of the compiled help ("<file>::/<page>").
    std::function<void(const CString& page)> showHelpPage;
    // The application's print setup.
    std::function<void()> printSetup;
};
CCadViewSeams& CadViewSeams();

class CViewCad : public CDrawingView
{
    Q_OBJECT
public:
    explicit CViewCad(CDocCad* document, QWidget* parent = nullptr);
    ~CViewCad() override;

    CDocCad* GetDocument() const { return m_pDocument; }
    CCadDrawing* GetDrawing() const;
    CDrawingModel* ViewModel() const override;

    // ---- lifecycle ----
    void OnInitialUpdate();
    void OnDestroy();

    // ---- commands ----
    // True when the view answered the command.
    bool OnCommand(UINT id) override;
    // True when the view has an update handler for it.
    bool OnUpdateCommand(CCmdUI* ui) override;
    bool ParseCommand(const CString& word, bool fromMenu);
    // Writes the word into the pane as if typed and runs the command line.
    void RunWord(const CString& word);
    bool ExecuteCommandLine() override;
    // The current step takes a free text (the TEXT command's text), kept as typed.
    bool TakesFreeText() const
    {
        return (m_nCommand == kDrawText && m_nStep == 783) ||
               (m_nCommand == kLeaderCommand && m_nStep == 652);
    }
    // File > Export to DXF...: the drawing's export with its save dialog.
    void ExportDrawingToDxf();

    // ---- command line: the interpreter, the command words, typed coordinates ----
    // One typed word or value.
    BOOL InterpretaSingoloComandoUtente(const CString& word) override;
    // Resumes a suspended command (its points put back with restorePoints).
    void ResumeCommand(BOOL restorePoints);
    // Puts the running command aside for a transparent one; one at a time.
    void SuspendCommand();
    // The step handler of the current prompt step; FALSE hands the word to the default
    // handling (point, command word, Enter).
    BOOL HandleStepWord(const CString& word, BOOL* result);
    // The transparent words that work inside any command; TRUE when the word was one.
    BOOL HandleTransparentWord(const CString& word);
    // The ON/OFF question of step 204 for the flag.
    void AskOnOff(int* flag);
    BOOL ZoomStep(const CString& word);
    BOOL RotateStep(const CString& word);
    BOOL ScaleStep(const CString& word);
    void SelectWithPolygon();
    // The process-wide switch of FULL_UNDO_SCRIPT.
    static int& FullUndoScript();
    int CountSelected() const;
    // Repaints at the next turn of the event loop: a typed line repaints once.
    void RefreshLater();
    // A line in the command pane (limit 1000).
    void PrintPaneMessage(const CString& text);
    // Without a selection: the selection phase for the word; TRUE when it began.
    BOOL StartSelectionCommand(const CString& word, const char* verb);
    // 0: no command word; 1: handled; 2: handled, not kept as the last word.
    int RunCommandWord(const CString& word, CCadDrawing* d);
    // Every command word of the view with its menu item, first step, prompt and undo name.
    static std::span<const CCadCommandRow> CommandTable();
    int StartTransformWord(const CString& word);
    static int StartDrawRow(CViewCad& v, const CString& word, const CCadCommandRow& row);
    static int StartModifyRow(CViewCad& v, const CString& word, const CCadCommandRow& row);
    static int StartDimensionRow(CViewCad& v, const CString& word, const CCadCommandRow& row);
    static int StartSelectAllRow(CViewCad& v, const CString& word, const CCadCommandRow& row);
    static int StartSelModeRow(CViewCad& v, const CString& word, const CCadCommandRow& row);
    static int StartPolygonRow(CViewCad& v, const CString& word, const CCadCommandRow& row);
    static int StartClipboardRow(CViewCad& v, const CString& word, const CCadCommandRow& row);
    static int StartTransformRow(CViewCad& v, const CString& word, const CCadCommandRow& row);
    static int StartInquiryRow(CViewCad& v, const CString& word, const CCadCommandRow& row);
    static int StartPolarRow(CViewCad& v, const CString& word, const CCadCommandRow& row);
    static int StartSnapKindRow(CViewCad& v, const CString& word, const CCadCommandRow& row);

    // ---- editing engine: steps, ends, undo steps, the transforms and accepted points ----
    BOOL SetStep(int step, const CString& prompt, BOOL keepSelection);
    BOOL SetStepId(int step, UINT promptId, BOOL keepSelection);
    BOOL SetStepFormatted(int step, UINT formatId, const CString& argument);
    BOOL SetStepText(int step, const CString& prompt, BOOL keepSelection);
    BOOL SetStepNumber(int step, UINT formatId, double value, BOOL keepSelection);
    BOOL EndCommand(BOOL recalcExtents, BOOL redraw, BOOL fullRedraw, BOOL showPrompt);
    void CancelCommand(BOOL flag) override;
    void OnEnterKey();
    BOOL CanEditSelection(const CString& word);
    BOOL BeginSelectionFor(const CString& word, const CString& prompt);
    BOOL AskToggle(int* flag);
    void ClearDynamicObjects();
    void ClearRubberObjects();
    void RecordUndo(const CString& message, const CString& undoName, BOOL show);
    void EraseSelected();
    void MoveSelection(double dx, double dy);
    void RotateSelection(const VERTEX& centre, double angle, BOOL copy);
    void ScaleSelection(const VERTEX& centre, double factor, BOOL copy);
    void CommitDynamicCopies(const CString& messageFormat, const CString& undoNameFormat, int count);
    void UnselectAll(BOOL report);
    BOOL EditProperties();
    // The one place a point reaches the running command: a click (client pixel) or a
    // typed coordinate (px = py = -1, flags 0, drag 0).
    void ProcessPoint(const VERTEX& point, int px, int py, UINT flags, BOOL drag);
    void RefreshView(BOOL force);
    void ReplayMouseMove();
    // The exception reporter of the handlers: reports, then leaves the view idle.
    void ReportViewException(const char* where, const char* what) override;

    // ---- editing engine: prompt helpers, checks, undo words, drawn objects, previews ----
    // The layer rights of the running command (and of the word); FALSE after the message
    // and a silent cancel.
    BOOL CheckLayerPermissions(const CString& word);
    BOOL IsObjectLocked(int id);
    BOOL IsSelfSnapStep() const;
    // An empty or unrecognised typed text: ends LINE and polylines on an empty one, else
    // asks again (OnEnterKey is the empty text).
    void OnEnterKeyText(const CString& typed);
    void RepeatIfMultiple();
    // Closes the drawing's open undo step under a name and reports.
    void CommitStep(const CString& report, const CString& undoName, BOOL report2);
    void CommitStepIds(UINT reportId, UINT undoNameId, BOOL report);
    // Ends the command after an undo or redo word.
    void AfterUndoStep() override;
    void MirrorSelection(const VERTEX& first, const VERTEX& second, BOOL copy);
    // Stores the object being drawn (or the double polyline built from it).
    BOOL InsertDrawnObject(const CString& report, const CString& undoName, BOOL report2);
    BOOL InsertDrawnObjectIds(UINT reportId, UINT undoNameId, BOOL report);
    // Appends the dynamic container to the drawing as one undo step.
    BOOL CommitCurveDin(const CString& report, const CString& undoName);
    // Drops the rubber-band segment that follows the cursor from the polyline being drawn.
    void CancellaTrattoTemporaneoPolilinea();
    // The previews of the editing commands at the cursor.
    void UpdateEditPreview(const VERTEX& cursor);
    // The preview copies and the rubber line, over the composition.
    void DrawEditPreview(CDrawSink* sink, const CViewMapping& mapping);
    // The answer of step 167 ("Y", "N" or empty for the current one); FALSE when the word
    // is neither, leaving the step.
    BOOL MirrorAnswer(const CString& word);
    // Adds the dynamic objects to the drawing where they lie, as one undo step.
    BOOL PasteAtOriginal();
    // The offset of the pasted objects' lower-left corner from the insertion point
    // (process-wide).
    static VERTEX& PasteOffset();
    static constexpr int kDimLinearCommand = 90;
    static constexpr int kDimAngularCommand = 91;
    static constexpr int kModTrim = 92;
    static constexpr int kModBreak = 93;
    static constexpr int kModFillet = 94;
    static constexpr int kModExplode = 95;
    static constexpr int kModJoin = 96;
    static constexpr int kModDivide = 97;
    static constexpr int kDimRadiusCommand = 98;
    static constexpr int kDimDiameterCommand = 99;
    static constexpr int kDimOrdinateCommand = 100;
    static constexpr int kDimArcCommand = 101;
    static constexpr int kLeaderCommand = 102;
    static constexpr int kToleranceCommand = 103;

    // Engine state, shared with the command line: accepted and base points, the selection
    // phase, the toggle target and the transform parameters.
    VERTEX m_ptBase;
    BOOL m_bPointAccepted = FALSE;
    CString m_strPendingWord;
    int* m_pToggleTarget = nullptr;
    double m_dDispX = 0.0;
    double m_dDispY = 0.0;
    double m_dLastRotation = 0.0;
    double m_dRefAngle = 0.0;
    BOOL m_bRefAngleSet = FALSE;
    BOOL m_bCopyOption = FALSE;
    BOOL m_bMultipleOption = FALSE;
    double m_dLastScale = 1.0;
    double m_dRefLength = 1.0;
    double m_dNewLength = 1.0;
    std::unique_ptr<CGVKCurves> m_pCurveDin;
    std::unique_ptr<CGVKCurves> m_pCurveDinSpare;
    std::unique_ptr<CCadObject> m_pCurvaDin1;
    std::unique_ptr<CCadObject> m_pRubberLine;
    CVertexList m_Punti;
    int m_nLinesStored = 0;
    CCommandPromptSteps m_promptSteps;
    int m_nSavedMode = 0;
    BOOL m_bLockMessage = TRUE;
    BOOL m_bPaneSilenced = FALSE;
    BOOL m_bPointEntry = TRUE;
    VERTEX m_ptCursorWorld;
    VERTEX m_ptReference;
    VERTEX m_ptWork1;
    VERTEX m_ptWork2;
    VERTEX m_ptWork3;
    VERTEX m_ptDrag2;
    double m_dLastSegmentAngle = 0.0;
    BOOL m_bRefFirstPoint = FALSE;
    VERTEX m_ptRefFirst;
    BOOL m_bMultipleMode = FALSE;
    double m_dAppliedRotation = 0.0;
    double m_dScaleProduct = 1.0;
    // Double polyline: offsets, caps (0 none, 1 start, 2 end, 3 both), arc caps, method.
    double m_dDoubleOffset1 = 1.0;
    double m_dDoubleOffset2 = 1.0;
    int m_nCapMode = 0;
    BOOL m_bArcCaps = FALSE;
    BOOL m_bPolygonOffsets = FALSE;
    // The dimension commands' points and the drawing's current dimension style index.
    VERTEX m_ptDim[3];
    int m_nCurrentDimStyle = 0;
    // The object a dimension command measures, the leader's points and annotation lines,
    // the tolerance frame's cells.
    int m_nDimPicked = -1;
    CVertexList m_dimPoints;
    std::vector<CString> m_dimLines;
    CString m_strDimTolerance;
    // The modify commands: the row that started them, the cutting edges (empty: all),
    // the picks, the fillet radius, the divide count, the undo steps TRIM made.
    const CCadCommandRow* m_pModifyRow = nullptr;
    std::vector<int> m_modifyEdges;
    int m_nModifyPicked = -1;
    VERTEX m_ptModify[2]{};
    double m_dFilletRadius = 0.0;
    int m_nTrimSteps = 0;
    // The properties sheet of the selection; TRUE when it changed them. Empty: no sheet.
    std::function<BOOL(CViewCad* view)> m_propertiesSheet;
    // Copies the selection to the clipboard store; empty until the clipboard exchange exists.
    std::function<void(CViewCad* view)> m_copyToClipboard;
    // The paste and generation buffer, made on first use.
    CGVKCurves* CurveDin();

private:
    void CopySelectionToCurveDin();
    void SetRubberLine(const VERTEX& from, const VERTEX& to);
    void RunPointStep(const VERTEX& p);
    void DimensionPoint(const VERTEX& p);
    BOOL DimensionWord(const CString& word);
    void AddDimension(const std::function<void(CCadObject&, const CDimStyle*)>& set);

public:
    // ---- mouse: buttons, drags, hover, status read-out, picking, window and polygon
    // selection, grip starts (ViewCadMouse.cpp, ViewCadPicking.cpp, ViewCadPolygon.cpp) ----
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    void OnMButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    // The work of a mouse move on the snapped point (x, y); px = py = -1 and flags 0 after a
    // typed coordinate and at the end of ProcessPoint.
    void MouseMove(double x, double y, int px, int py, UINT flags, BOOL drag);
    // What an accepted point does outside the command steps (modes 0 and 3 to 8); called by
    // ProcessPoint after the point steps.
    void ProcessIdlePoint(const VERTEX& point, int px, int py, UINT flags, BOOL drag);
    // 0 nothing within the pick tolerance, 1 selected (or toggled), -1 the choice was
    // cancelled or the chosen object is gone. Outputs optional, -1 first.
    int SelezionaEx(double x, double y, BOOL toggle, int mode, int* outId, int* outIndex, VERTEX* outPoint);
    // TRUE when the press was taken; converts the cursor point into client pixels in client.
    BOOL TrovaCosaHoCliccato(CPoint* client);
    // The mouse state the point steps read.
    CPoint m_ptLeftPress;
    CPoint m_ptPrevPixel;
    BOOL m_bPressAccepted = FALSE;
    // Grip editing: the grip, characteristic-point and arc radius-grip hits (object ids with
    // parallel indices), the multi-grip flag and the index of the hit being applied.
    CDWordArray m_gripHitIds;
    CDWordArray m_gripHitIndices;
    CDWordArray m_charHitIds;
    CDWordArray m_charHitIndices;
    CDWordArray m_arcHitIds;
    CDWordArray m_arcHitIndices;
    BOOL m_bMultiGrip = FALSE;
    int m_nHitCounter = 0;

    // ---- mouse: the state and helpers of the buttons, drags and selections
    // (ViewCadMouse.cpp, ViewCadPicking.cpp, ViewCadPolygon.cpp) ----
    // Selects by rectangle: window form when dragged to the right, else crossing.
    void Seleziona(const VERTEX& corner1, const VERTEX& corner2, BOOL toggle, int mode);
    // The polygon of m_polygon: window (m_nPolygonWindow 1) or crossing form, and the
    // enclosed vertices while grips are stretched.
    void SelezionaPoligonale();
    void SelezionaPoligonaleDentro();
    void SelezionaPoligonaleCross();
    void SelezionaPoligonaleVertici();
    // The left-button logic behind OnLButtonDown / OnLButtonUp.
    void LButtonDown(UINT flags, CPoint point);
    void LButtonUp(UINT flags, CPoint point);
    // What the mouse logic asks of the system; empty members use CadViewHooks and Qt.
    struct MouseHooks
    {
        // Milliseconds of the system clock (32-bit tick count).
        std::function<std::uint32_t()> tick;
        std::function<int()> doubleClickMs;
        std::function<bool()> shift;
        std::function<bool()> ctrl;
        // Opens the context menu at the client pixel (tests record it instead).
        std::function<void(CViewCad* view, int x, int y)> contextMenu;
    };
    MouseHooks m_mouseHooks;
    std::uint32_t MouseTick() const;
    bool ShiftHeld() const;
    bool CtrlHeld() const;
    // Pick and grip tolerances in drawing units.
    double PickTolerance() const;
    double GripTolerance() const;
    // Several objects under a click: the index chosen among the candidates, -1 for Cancel.
    // Empty: the choice counts as cancelled.
    std::function<int(CViewCad* view, const CDWordArray& ids, const CDWordArray& types)> m_chooseSingleObject;
    // The status read-out of the last move and the grip information text.
    CString m_strStatusText;
    CString m_strGripInfo;
    // Press times of the left, middle and right buttons.
    std::uint32_t m_pressTime[3] = {0, 0, 0};
    bool m_bPressSeen[3] = {false, false, false};
    BOOL m_bCapture = FALSE;
    BOOL m_bReplayedMove = FALSE;
    BOOL m_bPanStarted = FALSE;
    std::uint32_t m_nPanStartTime = 0;
    CPoint m_ptLastHover{-1000, -1000};
    BOOL m_bBaseFromObject = FALSE;
    // The corners of a selection or zoom window and its starting pixel.
    VERTEX m_ptWindowCorner1{};
    VERTEX m_ptWindowCorner2{};
    CPoint m_ptWindowStart;
    BOOL m_bWindowStarted = FALSE;
    // The ids of the objects being dragged and the last transform (kind 0x40: a move).
    std::vector<int> m_draggedIds;
    int m_nLastTransformKind = 0;
    double m_dLastTransformDx = 0.0;
    double m_dLastTransformDy = 0.0;
    // The drag start point, set when a selection drag or a multi-grip stretch begins.
    VERTEX m_ptDragStart{};
    // Grip stretching by window or polygon: the stretch list is m_pSelectedVertices.
    BOOL m_bGripStretch = FALSE;
    // How many copies the first dynamic container holds for a drag.
    int m_nDragCopies = 0;
    // The release of a double click hands no point over.
    BOOL m_bSkipRelease = FALSE;
    // The key state of the last left press.
    UINT m_nPressFlags = 0;
    // The step a clicked point arrived in (the idle outcome follows only some steps).
    BOOL m_bPointFromClick = FALSE;
    int m_nStepAtClick = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

public:
    // ---- point steps of the view and inquiry commands, grip edits, deferred references,
    // pickers and the clipboard exchange (ViewCadPoints.cpp, ViewCadInquiry.cpp,
    // ViewCadPickers.cpp, ViewCadClipboard.cpp) ----
    // The previews between the points of those steps; called by MouseMove.
    void UpdatePointStepPreview(const VERTEX& cursor, int px, int py);
    // The deferred perpendicular and tangent references the snap computation records
    // (kinds 0x8000 and 0x10000): the flags, the object, the reference point and the copy of
    // the resulting point; the parallel-snap indicator.
    BOOL m_bDeferredPerpendicular = FALSE;
    BOOL m_bDeferredTangent = FALSE;
    int m_nDeferredObjectId = -1;
    VERTEX m_ptDeferredReference{};
    VERTEX m_ptDeferredResult{};
    std::unique_ptr<CCadObject> m_pParallelIndicator;
    BOOL m_bNoImmediateDraw = FALSE;

    // ---- view and inquiry steps, grip edits applied, the object blink and the clipboard
    // exchange (ViewCadInquiry.cpp, ViewCadGrips.cpp, ViewCadPickers.cpp, ViewCadClipboard.cpp) ----
    // The points of the window, zoom, SNAP, polygon, ID, DIST and AREA steps; TRUE when taken.
    BOOL RunViewPointStep(const VERTEX& p);
    // Enter (or a word) at the AREA vertex step: the area of the vertices; TRUE when taken.
    BOOL InquiryStepWord(const CString& word, BOOL* result);
    // The grip edit placed at the point as one undo step (the point accepted in mode 8).
    void ApplyGripEdit(const VERTEX& p);
    // The copies of the grabbed objects follow the cursor (drag kind 2).
    void UpdateGripPreview(const VERTEX& cursor, int px, int py);
    // The deferred perpendicular and tangent references at the cursor.
    void UpdateDeferredReferences(const VERTEX& cursor);
    // The parallel-snap indicator from the drawing's snap candidates.
    void UpdateParallelIndicator();
    // The object shown over the drawing until the next change of the dynamic elements.
    void DrawObjectNow(const CCadObject& object);
    // The clipboard file: written from the selection, read into CurveDin, pasted.
    BOOL CopyCurvesMapFile();
    BOOL ClipboardMapFileToCurveDin();
    void PasteCurveDin();
    // COPYCLIP, CUTCLIP, COPYBASE, PASTECLIP and PASTEORIG; TRUE when the word was one.
    BOOL ParseClipboardWord(const CString& word);
    // The base point written into the clipboard file and read back (process-wide).
    static VERTEX& CopyBasePoint();
    // The pixel of the point being processed.
    CPoint m_ptPointPixel;
    // The object AREA picked: id, sub-index and hit point.
    int m_nAreaObjectId = -1;
    int m_nAreaObjectIndex = -1;
    VERTEX m_ptAreaHit{};
    // The position the grip edit started from.
    VERTEX m_ptGripBasePosition{};
    // The cursor shape the dynamic zoom set (350 moving, 351 sizing) and the system cursor
    // move (screen pixel); tests record the moves.
    int m_nZoomCursor = 0;
    std::function<void(QPoint screen)> m_moveSystemCursor;

    // ---- cursor snapping, the object-snap search, tracking lines, cursor feedback and the
    // snap bar (ViewCadSnap.cpp, ViewCadTracking.cpp, ViewCadFeedback.cpp) ----
    // Snaps the cursor's world point and writes it and its client pixel back; the drag flag.
    int SnapCursorPoint(VERTEX* point, CPoint* pixel, BOOL atRelease);
    void SearchForOSnap();
    void AddGripTracking(BOOL clearFirst);
    void AddPolarTracking(double x, double y, int source, BOOL clearFirst);
    void AddOrthoTracking(double x, double y, int source, BOOL clearFirst);
    void Add45Tracking(double x, double y, int source, BOOL clearFirst);
    void AddObjectTracking(double x, double y, int source, BOOL clearFirst);
    void ClearSmartElements();
    // TRUE when the point was moved onto a smart element or the crossing of two.
    BOOL SnapToSmartElements(VERTEX* point);
    void ShowCursorFeedback();
    void AddBalloon(const CString& text, int x, int y, int style);
    BOOL m_b45Tracking = FALSE;
    // The editing reference lines the cursor feedback draws (the dimension at the cursor).
    std::unique_ptr<CGVKCurves> m_pReferenceLines = std::make_unique<CGVKCurves>();

    // ---- snapping: the single snaps, tracking markers, the snap results painting and the
    // feedback read, the cursor hook (ViewCadSnap.cpp, ViewCadTracking.cpp,
    // ViewCadFeedback.cpp) ----
    BOOL SnapToGrid(VERTEX* point);
    BOOL SnapOrtho(VERTEX* point, const VERTEX& base);
    BOOL SnapPolar(VERTEX* point, const VERTEX& base);
    BOOL SnapParallel(VERTEX* point, const VERTEX& base);
    BOOL SnapRadial(VERTEX* point, const VERTEX& base);
    // A diamond and its two diagonals of the given half size in pixels at (x, y).
    void AddTrackingMarker(CGVKCurves* container, double x, double y, int pixels);
    // The container whose candidate list the snapping searches: the drawing's.
    CGVKCurves* SnapContainer() const;
    // Moves the screen cursor to a client pixel; tests replace it.
    std::function<void(CViewCad* view, QPoint client)> m_moveCursor;
    BOOL m_bObjectSnapActive = FALSE;
    VERTEX m_ptObjectSnap{};
    int m_nObjectSnapKind = 0;
    int m_nObjectSnapId = -1;
    BOOL m_bSmartMarker = FALSE;
    BOOL m_bParallelMarker = FALSE;
    BOOL m_bTrackingMark = FALSE;
    VERTEX m_ptRadialResult{};
    BOOL m_bGripHover = FALSE;
    VERTEX m_ptHoveredGrip{};
    // The tooltip text of the smart elements (empty, a kind or "Inters: a/b").
    CString m_strSmartTooltip;

    // ---- drawing commands: lines, polylines, circles, arcs, rectangles, points, texts,
    // splines, ellipses, offsets, regions and hatches (ViewCadDraw.cpp and its siblings) ----
    // TRUE when a drawing command runs and took the point or the word.
    BOOL DrawCommandPoint(const VERTEX& p);
    BOOL DrawCommandWord(const CString& word, BOOL* result);
    // The modify commands (TRIM, BREAK, FILLET, EXPLODE, JOIN, DIVIDE): TRUE when one runs
    // and took the point or the word.
    BOOL ModifyCommandPoint(const VERTEX& p);
    BOOL ModifyCommandWord(const CString& word);
    // Erases the objects and adds the new ones as one undo step under the name.
    BOOL ReplaceObjects(const std::vector<int>& erase, const std::vector<std::unique_ptr<CCadObject>>& add,
                        UINT reportId, UINT undoNameId);
    // BREAK from the first point (m_ptModify[0]) to the second; TRUE when stored.
    BOOL BreakAt(CCadObject& o, GeoPoint second);
    // FILLET with both picks on one polyline: rounds the corner of the two segments picked.
    BOOL FilletPolylineCorner(CCadObject& o, const VERTEX& pick1, const VERTEX& pick2);
    void ExplodeSelected();
    void JoinSelected();
    // The rubber band of a running drawing command at the cursor.
    void UpdateDrawPreview(const VERTEX& cursor);

    // ---- drawing commands: their codes, state and the steps of each kind ----
    static constexpr int kDrawLine = 9;
    static constexpr int kDrawPoint = 10;
    static constexpr int kDrawRectangle = 11;
    static constexpr int kDrawRegion = 12;
    static constexpr int kDrawSpline = 16;
    static constexpr int kDrawText = 17;
    static constexpr int kDrawOffset = 18;
    static constexpr int kDrawHatch = 19;
    static constexpr int kDrawPolyline = 21;
    static constexpr int kDrawDoublePolyline = 22;
    static constexpr int kDrawCircle = 23;
    static constexpr int kDrawArc = 24;
    static constexpr int kDrawEllipse = 25;
    // Stores the polyline being drawn (Enter, Esc, Close) with its width.
    BOOL InsertDrawnPolyline();
    // The closest object within the pick distance of the point, or null.
    CCadObject* PickDrawingObject(const VERTEX& p);
    // The points entered and, per point, the bulge of the segment ending there.
    std::vector<double> m_drawBulges;
    // Ids of the lines LINE stored so far, the first point of the run.
    std::vector<int> m_drawLineIds;
    VERTEX m_ptDrawFirst{};
    // Points of the running command.
    VERTEX m_ptDraw[3]{};
    int m_nDrawPicked = -1;
    int m_nDrawPicked2 = -1;
    // Values kept between commands of the view: radius, polyline width (lineweight,
    // negative: the current one), rectangle corners, text, offset (negative: through).
    double m_dDrawRadius = 10.0;
    double m_dPolyWidth = -1.0;
    BOOL m_bPolyArc = FALSE;
    double m_dRectChamfer1 = 0.0;
    double m_dRectChamfer2 = 0.0;
    double m_dRectFillet = 0.0;
    double m_dTextHeight = 2.5;
    double m_dTextAngle = 0.0;
    double m_dOffsetDistance = -1.0;
    // The multiple-words switch as it was before the text step took whole lines.
    int m_nSavedMultipleWords = -1;
    // Scratch object 2 holds the drawing command's preview (not a point step's).
    BOOL m_bDrawPreviewShown = FALSE;

private:
    BOOL LineStep(const VERTEX* p, const CString* word);
    BOOL PolylineStep(const VERTEX* p, const CString* word);
    BOOL CircleStep(const VERTEX* p, const CString* word);
    BOOL ArcStep(const VERTEX* p, const CString* word);
    BOOL EllipseStep(const VERTEX* p, const CString* word);
    BOOL RectangleStep(const VERTEX* p, const CString* word);
    BOOL PointStep(const VERTEX* p, const CString* word);
    BOOL SplineStep(const VERTEX* p, const CString* word);
    BOOL TextStep(const VERTEX* p, const CString* word);
    BOOL OffsetStep(const VERTEX* p, const CString* word);
    BOOL RegionStep(const VERTEX* p, const CString* word);
    void RebuildDrawnPolyline(const VERTEX* tail, double tailBulge);
    double TangentBulge(const VERTEX& to) const;
    // A typed number (not a point) at a value step; FALSE leaves the word to the point input.
    BOOL DrawValue(const CString& word, double* value);
    void DrawInvalid(UINT id);
    // Stores m_pCurvaDin1 under the report and undo name ids; then the command ends
    // unless again is set, when it stays at the step.
    BOOL StoreDrawn(UINT reportId, UINT undoNameId);
    void ShowDrawPreview();

public:
    // ---- object-properties panel of the selection (ViewCadProperties.cpp) ----
    // Runs dialog 472 modally; TRUE when it modified objects.
    BOOL RunPropertiesPanel();

    // ---- dialogs the command words open ----
    BOOL OptionsDialog();
    BOOL LayersDialog();
    BOOL SelectCurrentColor(int which);
    // Format > Background Image > Set line color: the colour the raster is shown in.
    BOOL RasterColorDialog();
    BOOL PrintLayoutDialog();
    void OnPreparePrinting();

    // ---- format toolbar combos: layer, colour, region fill colour, transparency
    // (ViewCadCombos.cpp) ----
    void UpdateLayerCombo();
    // -99 clears the selection; a layer not listed leaves the combo as it is.
    void SelectLayerInCombo(int layer);
    void UpdateColorCombo();
    void SelectColorInCombo(int colour);
    void UpdateRegionColorCombo();
    void SelectRegionColorInCombo(int colour);
    void UpdateTransparencyCombo();
    void SelectTransparencyInCombo(int percent);
    // The current properties, or the selection's common ones (-99 where they differ).
    void UpdateCombosFromSelection(BOOL currentOnly);
    void EditLayerColor(int layer);
    // A choice in a combo (selection end) and the close-up of any of them.
    void OnLayerComboChosen();
    void OnColorComboChosen();
    void OnRegionColorComboChosen();
    void OnTransparencyComboChosen();
    void OnFormatComboCloseUp();
    // The layer combo asks the view through this.
    std::shared_ptr<class ILayerPickerView> m_pLayerPicker;

    // ---- file information (dialog 553) ----
    BOOL FileInfoDialog();

    // ---- printing: the print job, its pages, the preview and raster files ----
    // (ViewCadPrint.cpp, ViewCadRaster.cpp)
    void OnFilePrint();
    void OnFilePrintPreview();
    // Makes the area's printer the application's printer; sends the user to LAYOUT when
    // it cannot be had.
    BOOL ImpostaStampante();
    // The print area the view remembers, or null.
    CCadObject* GetCurrentPrintArea() const;
    // The remembered print area; when it names none, the drawing's current one (added when
    // the drawing has none, which marks the document modified when asked) becomes the
    // remembered one.
    CCadObject* VerifyCurrentPrintArea(bool markModified = true);
    // The printer's page in millimetres and its orientation; without a printer "Print
    // driver problem" (not while pages are drawn) and 100 x 100 mm landscape (FALSE).
    BOOL GetPrinterPageSize(double* width, double* height, BOOL* landscape);
    std::unique_ptr<CPrintTiling> MakePrintTiling();
    // Mapping, clip, rotation and print window of the current page; the cut marks.
    BOOL CalcolaCXY_Stampa(CViewMapping* markMapping, CVertexList* marks, double* markSize);
    // One page (1-based) of the job on the target.
    void DrawGVK_Stampa(CPrintPageTarget& target, int page, int pageCount);
    void DrawPrintPage(CPrintPageTarget& target);
    static void DrawCutMark(QPainter& painter, const CViewMapping& mapping, double x, double y, double size);
    // Bands of a page from the estimated size of its bitmap at the screen's depth.
    static void EstimateBands(int width, int height, int bitsPerPixel, int* bands, int* bandHeight);
    // Pages from .. to of the current print area on the printer; FALSE when nothing printed.
    BOOL PrintPages(QPrinter* printer, int from, int to);
    void PrintToRasterFile();
    // The PDF file a print to the PDF printer proposes: the drawing's name with ".pdf".
    CString ProposedPdfPath() const;
    BOOL CalcRasterPage(int* width, int* height);
    // The image of a raster file in the colour mode, white; null after telling the user.
    QImage CreateRasterBitmap(int width, int height, short colorMode);
    CMultiPagePreviewView* GetPrintPreview() const { return m_pPreview.get(); }

    // What the last page drawing did.
    struct PrintPageStats
    {
        int passes = 0;
        int bandHeight = 0;
        bool banded = false;
        int failures = 0;
    };
    BOOL m_bPrinting = FALSE;
    BOOL m_bPrintPreview = FALSE;
    int m_nCurrentPage = 1;
    BOOL m_bRasterOutput = FALSE;
    QSize m_rasterPixelSize;
    double m_dPrintDpiX = 96.0;
    double m_dPrintDpiY = 96.0;
    CViewMapping m_printMapping;
    CCadDC m_printDC;
    CRect m_rcPrintClip;
    CRectD m_rcPrintWindow;
    CRectD m_rcDrawingsExtents;
    // The printer's page the last tiling was made for, millimetres.
    QSizeF m_printPageMM;
    PrintPageStats m_printStats;
    // The preview window and its pages (the pages outlive the window).
    std::unique_ptr<CPreviewPageSource> m_pPreviewPages;
    std::unique_ptr<CMultiPagePreviewView> m_pPreview;

    // What Zoom Extents shows: the drawing's extents with the attached drawings'.
    CRectD ZoomExtentsRect() override;

    // ---- painting ----
    void DrawGVK_Video(CDrawSink* sink, QPoint origin) override;
    void DisegnaElementiDinamici(CDrawSink* sink, QPoint origin) override;

    // ---- objects being built and shown, the reference container, the command parameters,
    // the balloon tips, the snap bar and zoom to raster resolution ----
    // Zooms so that one pixel of the background raster is one pixel of the window.
    void ZoomToRasterResolution();
    // The background raster's world rectangle in scroll-space pixels; false without one.
    bool RasterPixelRect(QRectF* rect) const;
    // Scratch objects 1 to 5 (index 0 to 4).
    std::unique_ptr<CCadObject> m_scratch[5];
    // The dynamic containers beside the paste and generation buffer: 0 the generation
    // container, 3 the last one.
    std::unique_ptr<CGVKCurves> m_dynamic[4];
    std::unique_ptr<CGVKCurves> m_pTrackingHelpers;
    // The two more scratch objects: the highlighted copy of the object under the cursor and
    // the selection rectangle.
    std::unique_ptr<CCadObject> m_pHover;
    std::unique_ptr<CCadObject> m_pSelectionRect;
    // The objects the last render drew on snapping layers (borrowed, room for 20000).
    std::unique_ptr<CGVKCurvesView> m_pReference;
    std::unique_ptr<CCadLayers> m_pLayers;
    std::unique_ptr<CSelectedVertexArray> m_pSelectedVertices;
    std::unique_ptr<CVertexEditList> m_pVertexEdit;
    std::unique_ptr<CSmartElementList> m_pSmartElements;
    // The integer arrays (six, then two) and the ten strings of the editing engine.
    std::vector<int> m_engineInts[8];
    CString m_engineStrings[10];
    // Points: the last entered one, the tracking base and a third.
    VERTEX m_ptLast{};
    VERTEX m_ptThird{};
    // Numeric parameters of the commands, kept between commands of the view.
    double m_dParamLength1 = 5.0;
    double m_dParamLength2 = 10.0;
    double m_dParamAngle1 = 0.78539816339744830962;
    double m_dParamAngle2 = 1.57079632679489661923;
    int m_nParamCount1 = 2;
    int m_nParamCount2 = 3;
    int m_nParamCount3 = 4;
    // What the dynamic drawing shows beyond the objects: the hover or snapped vertex, the
    // reference point, the selected vertices, the highlighted object, the marker layers.
    VERTEX m_ptHoverVertex{};
    BOOL m_bVertexHover = FALSE;
    BOOL m_bVertexSnapped = FALSE;
    BOOL m_bReferencePoint = FALSE;
    BOOL m_bShowSelectedVertices = FALSE;
    BOOL m_bNoHighlight = FALSE;
    BOOL m_bMarkerLayer1 = FALSE;
    BOOL m_bMarkerLayer2 = FALSE;
    // The snap bar of the main frame while this view's frame is active (not owned).
    QWidget* m_pSnapBar = nullptr;

    // ---- state (read and written by the interpreter, the engine and the pointer logic) ----
    // Command state.
    CString m_strCommandWord;
    CString m_strLastCommandWord;
    BOOL m_bSuspended = FALSE;
    CString m_strPrompt;
    int m_nPointInput = 0;
    CString m_strPolygonTyped;
    // Display switches.
    BOOL m_bShowObjects = TRUE;
    BOOL m_bLineWeights = FALSE;
    int m_nPrintPageCount = 0;
    int m_nCurrentPrintArea = 0;
    BOOL m_bHideDynamics = FALSE;

    // ---- command line state: suspended command, points, step parameters ----
    struct SuspendedCommand
    {
        int command = 0;
        int step = 0;
        int pointInput = 0;
        BOOL pointRequested = FALSE;
        CString lastWord;
        CString prompt;
        VERTEX accepted;
        VERTEX base;
        VERTEX grip;
        BOOL pointAccepted = FALSE;
        int dragKind = 0;
    };
    SuspendedCommand m_suspended;
    // The grip being dragged and the drag kind, kept by a suspension.
    VERTEX m_ptGrip;
    int m_nDragKind = 0;
    // The answer of the mirror question (1 keeps a copy).
    int m_nMirrorCopy = 0;
    // AREA: mode (1 add, -1 subtract, 0 single) and total.
    int m_nAreaMode = 0;
    double m_dAreaTotal = 0.0;
    // ZOOM: the dynamic box with its centre and width, the centre of Center.
    CRectD m_rcDynamicZoom;
    VERTEX m_ptDynamicZoomCentre;
    double m_dDynamicZoomWidth = 0.0;
    double m_dZoomCentreX = 0.0;
    double m_dZoomCentreY = 0.0;
    // Answers of the value steps of a suspended command and the targets of length and angle.
    int m_nAnswerInt = 0;
    long m_lAnswerLong = 0;
    double m_dAnswerDouble = 0.0;
    CString m_strAnswerText;
    double* m_pLengthTarget = nullptr;
    double* m_pAngleTarget = nullptr;
    // Polygon form of WPOLYGON (1) and CPOLYGON (0), and the polygon's vertices.
    int m_nPolygonWindow = 1;
    CVertexList m_polygon;
    // Test hook: each command word before it acts (a test may throw).
    std::function<void(const CString& word, bool echo)> m_wordProbe;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    COLORREF ViewBackground() const override;
    void BeforePaint() override;
    bool RedrawAllViews() override;
    void TimerSnapSearch() override;
    void TimerBackup(std::time_t now) override;
    void TimerRepostCursor() override;
    void RefreshSnapBar() override;
    const char* ContextMenuName() const override { return "289"; }

private:
    bool CommandPaused() const { return m_bSuspended != FALSE; }

    CDocCad* m_pDocument;
};
