#pragma once
// CDrawingView: the view body the CAD and the CAM views share: the world rectangle over the
// scrollable area with its zoom steps, the big-scale mode and the growth of the canvas at
// the scroll ends, the back buffer and the screen bitmap of the painting with the quick zoom
// preview and the deferred redraw after scrolling, the origin mark and the editing cursor,
// the two timers, the view history, the keys and the wheel, the snap switches and the
// right-button menu with the options of the current prompt. A derived view draws its
// drawing and its dynamic layer and answers its own commands.
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QObject>

#include "cadeditor/CalcParser.h"
#include "cadeditor/ZoomHistory.h"
#include "controls/MyScrollView.h"
#include "core/RectD.h"
#include "core/SnapSettings.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"

#include <QImage>
#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CBalloonTip;
class CCadObject;
class CDrawSink;
class CDrawingModel;
class CGVKCurves;
class CViewCad_EditPanel;
class QMenu;

// What a menu item shows: the view fills it for the commands it answers.
struct CCmdUI
{
    UINT id = 0;
    bool enabled = true;
    bool checked = false;
    // Set when the item shows a text of its own.
    bool hasText = false;
    CString text;
    void Enable(bool on) { enabled = on; }
    void SetCheck(bool on) { checked = on; }
    void SetText(const CString& t)
    {
        text = t;
        hasText = true;
    }
};

// How the last paint was made.
enum class CadPaintKind
{
    None,
    Unbuffered,
    FastScroll,
    Provisional,
    Normal,
};

class CDrawingView : public CMyScrollView
{
    Q_OBJECT
public:
    explicit CDrawingView(QWidget* parent = nullptr);
    ~CDrawingView() override;

    // The drawing model the view shows (limits, background image, synchronised views).
    virtual CDrawingModel* ViewModel() const = 0;
    CViewCad_EditPanel* GetCommandPane() const { return m_pPane; }
    void SetCommandPane(CViewCad_EditPanel* pane) { m_pPane = pane; }

    // ---- commands ----
    virtual bool OnCommand(UINT id) = 0;
    virtual bool OnUpdateCommand(CCmdUI* ui) = 0;
    virtual bool ExecuteCommandLine() = 0;
    // The commands of the shared body: zoom steps, keys, the snap and display switches;
    // true when it was one of them.
    bool OnViewCommand(UINT id);
    // The update states of those commands; true when it was one of them.
    bool OnUpdateViewCommand(CCmdUI* ui);
    // The right-button menu with the options of the current prompt; the caller owns it.
    std::unique_ptr<QMenu> BuildContextMenu();
    void ShowContextMenu(int x, int y);
    void OnPromptOption(int i);
    const std::vector<CString>& GetPromptKeywords() const { return m_promptKeywords; }
    // The options of a prompt line: their texts and keywords (the capitals of the text).
    static std::vector<std::pair<CString, CString>> ParsePromptOptions(const CString& line);
    // A typed character (WM_CHAR): it goes to the command pane.
    void OnChar(const QString& text, int key);

    // ---- the command line (the same line rules in the CAD and CAM views) ----
    // A whole typed line: with the multiple-words switch its words at blanks, where "ENTER"
    // is an empty word while a command runs (else the end) and "ESC" cancels and ends; the
    // loop stops at a word that is not taken. Without the switch the line is one word.
    BOOL InterpretaComandoUtente(const CString& line);
    // One typed word or value; FALSE when it was not taken.
    virtual BOOL InterpretaSingoloComandoUtente(const CString& word) = 0;
    virtual void CancelCommand(BOOL flag) = 0;
    // The words of a line, cut at every blank, carriage return and line feed; two separators
    // in a row give an empty word (Enter), a single trailing one none.
    static std::vector<CString> SplitWords(const CString& line);
    // The running command's kind (0 none), its prompt step and the selection-phase marker.
    int m_nCommand = 0;
    int m_nStep = 0;
    int m_nSelectionMarker = 0;
    // Test hook: each typed line.
    std::function<void(const CString& line)> m_lineProbe;

    // The "U" and "REDO" words: undo or redo the newest step with the command-pane report
    // ("Undone", "Cancelled: %s", "'Redo' executed", "Redo: %s", or "Impossible to apply the
    // command"), then AfterUndoStep.
    void UndoWithReport();
    void RedoWithReport();
    void ReplayWithReport(bool redo);
    void FollowReplayedShift();
    void PromptAfterReport();
    virtual void AfterUndoStep() = 0;

    // ---- transforms of the selection (the same steps in the CAD and CAM views) ----
    enum class EditKind
    {
        Move,
        Rotate,
        Scale,
        Mirror,
    };
    struct CEditParams
    {
        double dx = 0.0, dy = 0.0;
        VERTEX p1{}, p2{};
        double value = 0.0;
    };
    // The report, the undo name (both formatted with the count) and the undo kind of a
    // transform in this view; copies make no undo step.
    struct CEditTexts
    {
        UINT report = 0;
        UINT undoName = 0;
        int undoKind = 0;
    };
    // Transforms the selected objects (or copies of them, left deselected) as one named undo
    // step. Under the drawing lock; an exception drops the open step.
    void TransformSelection(EditKind kind, const CEditParams& p, BOOL copy, const CEditTexts& texts,
                            const char* where);
    // Called inside the editing loops with the drawing locked (tests raise faults there).
    std::function<void(const char* where)> m_editFaultHook;

    // ---- the object-snap search (the same tick in the CAD and CAM views) ----
    // While a point is asked and the snap mask is not empty: with the object snap on, one
    // step of the container's search at the cursor (the aperture times the magnifier with
    // Ctrl when the mask has 0x100) from the reference point; onFound runs when it found a
    // snap. A changed candidate list repaints at once. Otherwise the list is emptied.
    void SearchSnapTick(CGVKCurves* c, const VERTEX& reference, CCadObject* working, BOOL deferred, bool ctrl,
                        const std::function<void()>& onFound);

    // ---- typed values (the same rules in the CAD and CAM views) ----
    // A typed point: the absolute, relative (@), polar (<) or direct-distance forms. x and y
    // hold the cursor's world point on entry; FALSE when the text is no point.
    BOOL ParseCoordinate(const CString& text, double* x, double* y);
    // A length in drawing units; feet (') and inches (") allowed.
    BOOL EvaluateLength(const CString& text, double* value);
    // An angle in degrees; D, ' and " marks allowed.
    BOOL EvaluateAngle(const CString& text, double* degrees);
    // Typed values; an empty text gives FALSE and leaves the output as it was.
    BOOL ParseDouble(const CString& text, double* value, double factor);
    BOOL ParseAngle(const CString& text, double* radians);
    BOOL ParseInt(const CString& text, int* value);
    BOOL ParseLong(const CString& text, long* value);
    BOOL ParseWord(const CString& text, CString* word);
    // The index of the text's first letter in the option letters; an empty text gives TRUE
    // and leaves the index.
    BOOL ParseOption(const CString& text, const char* letters, int* index);
    // The exception reporter of the handlers: reports, then leaves the view idle.
    virtual void ReportViewException(const char* where, const char* what) = 0;
    // The evaluator of the numbers typed in this view, with its variables and answers.
    CCalcParser m_calcParser;
    // The last accepted point: relative and polar points start there.
    VERTEX m_ptAccepted;

    // ---- cursor rules (the same in the CAD and CAM views) ----
    // The point onto the grid of the options (spacings, angle, offsets).
    BOOL SnapGridPoint(VERTEX* point) const;
    // The direction from base onto the nearest right angle of the grid angle.
    BOOL SnapOrthoPoint(VERTEX* point, const VERTEX& base) const;
    // The direction from base onto the polar step (and the extra angles) when it lies within
    // twice the pick box; relative to the last segment with the relative switch.
    BOOL SnapPolarPoint(VERTEX* point, const VERTEX& base, double lastSegmentAngle) const;
    // Scrolls by pixels in the direction of a scroll code (low byte horizontal, high byte
    // vertical: 0 left/up, 1 right/down, 0xFF none); nothing while the drawing is locked.
    void ScrollLine(UINT code, int pixels);
    // A drag with no drag mode: scrolls when the cursor nears an edge or pushes past a
    // scroll end, else pans (command 5, the previous command saved once).
    void AutoScrollOrPan(CPoint pixel, CPoint previous, int* command, int* savedCommand);

    // ---- lifecycle and timers ----
    // One tick of either timer (1: every 100 ms, 2: every 250 ms).
    void OnTimer(int id);
    void SetActive(bool active);
    bool IsActive() const { return m_bViewActive; }

    // ---- redraw ----
    // Renders the drawing again; with several views and synchronised views all of them
    // unless thisViewOnly.
    void Redraw(bool thisViewOnly);
    void RepaintNow();

    // ---- zoom and scroll ----
    void ZoomBy(double factor, bool atCursor);
    void ZoomVisibleArea(double factor);
    void ZoomWindow(const CRectD& rect, bool refresh);
    bool EnlargeWorkingArea(int percent);
    void ScaleMapping(double factor, double cx, double cy);
    void ZoomExtents();
    // What Zoom Extents shows.
    virtual CRectD ZoomExtentsRect();
    // The model's zoom extents, else its container's extents; null when both are.
    CRectD ModelExtents() const;
    // Objects drawn since the last Zoom Extents have changed what it would show.
    bool ExtentsChangedSinceShown();
    void ZoomPrevious();
    // The world rectangle the window shows.
    CRectD GetVisibleWorldRect() const;
    void ClientToWorld(int px, int py, double* x, double* y) const;
    QPoint WorldToClient(double x, double y) const;
    // Grows the canvas at its ends (a line or page scroll past the range).
    void OnScrollAction(Qt::Orientation orientation, int action);
    void ScrollLines(int dx, int dy);
    void ScrollPages(int dx, int dy);
    // The mapping of the scroll space for the current world rectangle and scroll sizes.
    void UpdateMapping();

    // ---- painting ----
    // The static scene into the sink, whose pixel (0, 0) is the scroll-space point origin.
    virtual void DrawGVK_Video(CDrawSink* sink, QPoint origin) = 0;
    // The dynamic elements over the composition; zones in the order drawn are logged.
    virtual void DisegnaElementiDinamici(CDrawSink* sink, QPoint origin) = 0;
    // The blinking object in its current colour.
    void DrawBlinking(CDrawSink* sink, QPoint origin);
    // Replaces the image of previous over the drawing by obj in the colour (previous takes a
    // copy of obj), or removes it with clearPrevious; the blinking object carries the image.
    void XorReplaceObject(CCadObject* obj, CCadObject* previous, BOOL clearPrevious, COLORREF colour,
                          int lineWeight);
    // The grid in the grid colour when it is shown.
    void DrawGrid(CDrawSink* sink, const CViewMapping& mapping, const CRectD& visible);
    // The origin symbol of the marker drawing, 80 pixels each side of the world origin.
    void DrawOriginMark(CDrawSink* sink, const CViewMapping& mapping);
    // The background raster in tiles with its dotted frame; false without one.
    bool DrawBackgroundRaster(CDrawSink* sink, const CViewMapping& mapping);
    void DrawCrosshair(CDrawSink* sink, int x, int y);
    void DrawMarkerSquare(CDrawSink* sink, const CViewMapping& mapping, double x, double y, COLORREF color,
                          int halfSize);
    // The pieces of a raster blit: destinations above 31999 pixels are cut into tiles of
    // about 1000 pixels; each (source, destination) pair.
    static std::vector<std::pair<QRect, QRect>> RasterTiles(const QRect& destination, const QSize& bitmap);
    // The cache shrunk by the ratio below 1 the way the stretch mode combines pixels:
    // black on white keeps the darkest pixel of each block, white on black the lightest.
    static QImage ShrinkCache(const QImage& cache, double ratio, bool whiteOnBlack);
    // Gives the back buffer the size of the screen when it has none yet.
    void InitBackBuffer();

    // ---- state ----
    CViewCad_EditPanel* m_pPane = nullptr;
    // Geometry.
    CRectD m_rcWorld;
    double m_dWorldWidth = 0.0;
    double m_dWorldHeight = 0.0;
    int m_nMaxScrollSize = 200000000;
    BOOL m_bExtentsShown = FALSE;
    // The extents the last Zoom Extents showed.
    CRectD m_rcExtentsShown;
    double m_dZoomFactor = 1.0;
    BOOL m_bVirtualCanvas = FALSE;
    double m_dMappingScale = 1.0;
    CRectD m_rcSavedWorld;
    BOOL m_bSyncRepaint = FALSE;
    // Display and snap switches.
    BOOL m_bShowGrid = FALSE;
    BOOL m_bShowRaster = FALSE;
    BOOL m_bShowOrigin = TRUE;
    BOOL m_bShowPrintArea = FALSE;
    BOOL m_bShowTiling = FALSE;
    BOOL m_bRenderHatches = TRUE;
    CSnapSettings m_snap;
    int m_nSnapKindsWorking = 0;
    BOOL m_bBackgroundSnap = FALSE;
    BOOL m_bPolarMarker = FALSE;
    BOOL m_bOrthoMarker = FALSE;
    BOOL m_bRadialMarker = FALSE;
    // The current prompt picks objects or asks for a point (the cursor's box).
    BOOL m_bPointRequested = FALSE;
    // Typed characters go to the command pane in capitals.
    BOOL m_bMultipleWords = TRUE;
    BOOL m_bTypedLineRunning = FALSE;
    // Painting.
    QImage m_cache;
    QImage m_screen;
    CRect m_rcCache;
    CRect m_rcSaved[2];
    BOOL m_bCacheValid = FALSE;
    CRect m_rcScreen;
    int m_nPaintCount = 0;
    COLORREF m_crPaintBackground = 0xFFFFFF;
    BOOL m_bProvisionalEnabled = TRUE;
    BOOL m_bProvisionalShown = FALSE;
    BOOL m_bForceFullRender = FALSE;
    BOOL m_bZoomInProgress = FALSE;
    double m_dZoomRatio = 1.0;
    std::int64_t m_nLastRenderMs = 0;
    std::int64_t m_nLastPaintTick = 0;
    BOOL m_bFastScroll = TRUE;
    BOOL m_bFastScrolling = FALSE;
    std::int64_t m_nFastScrollTick = 0;
    QPoint m_lastScrollPos;
    std::time_t m_tLastDraw = 0;
    BOOL m_bRasterFit = FALSE;
    BOOL m_bSkipRender = FALSE;
    BOOL m_bCrosshairSuppressed = FALSE;
    BOOL m_bPaintSuspended = FALSE;
    // How a shrinking provisional image combines pixels (off: black on white).
    BOOL m_bStretchWhiteOnBlack = FALSE;
    CadPaintKind m_lastPaintKind = CadPaintKind::None;
    // The zones the last dynamic drawing went through, in order.
    std::vector<int> m_zones;
    // The cursor in client pixels; valid once the mouse has been over the view.
    QPoint m_cursor;
    BOOL m_bCursorValid = FALSE;
    COLORREF m_crCursor = 0;
    COLORREF m_crGrid = 0x808080;
    // The last point of the running command: the tracking markers stand there.
    VERTEX m_ptTrackingBase{};
    // Timers and helpers.
    std::time_t m_tLastZoomRecord = 0;
    CZoomHistory m_zoomHistory;
    int m_nBlink = 0;
    // Drawn red and green in turn by timer 2 while it has a curve.
    std::unique_ptr<CCadObject> m_pBlinking;
    // The colour timer 2 last drew the blinking object in.
    COLORREF m_crBlink = RGB(255, 0, 0);
    BOOL m_bRepostCursor = FALSE;
    BOOL m_bPendingRedraw = FALSE;
    BOOL m_bViewActive = FALSE;
    // The balloon tips drawn over the composition while the cursor is drawn.
    std::vector<std::unique_ptr<CBalloonTip>> m_balloonTips;
    CCadDC m_dc;
    CViewMapping m_drawMapping;
    QTimer m_timer1;
    QTimer m_timer2;

signals:
    // The first paint of the view is done (the benchmark and the tests wait for it).
    void painted();

protected:
    // What each kind of view adds: the background colour, the work before a paint, the
    // redraw of all the document's views (false when there is none to do), the slice of
    // the snap search, the tooltip of the resting cursor, the backup and the replayed move.
    virtual COLORREF ViewBackground() const = 0;
    virtual void BeforePaint() {}
    virtual bool RedrawAllViews() { return false; }
    virtual void TimerSnapSearch() {}
    virtual void TimerTooltip(std::time_t) {}
    virtual void TimerBackup(std::time_t) {}
    virtual void TimerRepostCursor() {}
    // The snap bar shows the switches again.
    virtual void RefreshSnapBar() {}
    // The right-button menu's name and whether a separator follows Esc.
    virtual const char* ContextMenuName() const = 0;
    // Where the grid is drawn.
    virtual CRectD GridArea() const { return m_rcWorld; }
    virtual bool ContextSeparatorAfterEsc() const { return false; }

    void OnDraw(QPainter* dc) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    void SetScrollSizes(int cx, int cy);
    void WidenToAspect(int cx, int cy);
    void ScrollToKeep(double wx, double wy, QPoint client);
    QPoint FixedPoint(bool atCursor) const;
    void ToggleSnapKind(int bit);
    void AfterSnapChange(bool repaint);

    std::vector<CString> m_promptKeywords;
    int m_nContextFixedItems = -1;
    bool m_bInScrollGrow = false;

private:
    void OnPaint();
    bool EnsureCache();
};
