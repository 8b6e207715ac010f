#pragma once
// CChildCadViewer: the drawing preview of the dialogs and wizard pages. It fits the drawing
// into the window, zooms with the wheel, the middle button and its menu, pans by dragging,
// shows rotating tips at the bottom and the cursor coordinates at the top, draws the CAD
// crosshair, opens a full-screen copy of itself, saves the drawing or hands it to the CAD
// program. On top sit its tools: measuring with two clicks and one control for the owner
// (a movable point, a rotation handle or a segment), reported with messages 1029 and 1030.
//
// The entities are drawn at every paint over a cached image of the white background and
// the background raster; the cache is redrawn only when the view leaves it or on Redraw.
// The two timers run behind OnTimer, so a test fires them instead of waiting.
#include "controls/PreviewWnd.h"
#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "platform/afx/String.h"

#include <QFont>
#include <QImage>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class CCadDrawing;
class CCadDC;
class QMenu;

// Messages to the owner.
inline constexpr UINT kViewerNotifyPoint = 1029;   // double click, movable point dropped
inline constexpr UINT kViewerNotifyControl = 1030; // rotation handle or segment end dropped

// A world point and four values carried along with it.
struct CViewerPoint
{
    double x = 0.0;
    double y = 0.0;
    std::array<std::int32_t, 4> values{};
};

// The face and size of the help and coordinates rows ("Verdana", 13 pixels).
QFont ViewerTextFont();
// A hand-off file name no file has yet, "<folder>TarnelFile<n>.tn1" with the counter
// moved on, created empty and exclusively; empty when the folder cannot take one.
CString ReserveHandoffFile(const CString& folder, int* counter);

class CChildCadViewer : public CPreviewWnd
{
    Q_OBJECT
public:
    // Commands of menu 139.
    enum : UINT
    {
        ID_ZOOM_FIT = 32773,
        ID_ZOOM_IN = 32774,
        ID_ZOOM_OUT = 32775,
        ID_SAVE_TN1 = 32787,
        ID_OPEN_IN_TARNEL = 32788,
        ID_FULLSCREEN = 32790,
        ID_SHOW_TIPS = 32789,
        ID_SHOW_COORDINATES = 32796,
        ID_CAD_CURSOR = 32867,
        ID_RADIAL_SNAP = 32868,
        ID_RADIAL_SNAP_STEP = 32869,
        ID_HELP_ABOUT = 32870,
    };
    enum : int
    {
        kTipTimer = 1,
        kMessageTimer = 2,
        kTipMs = 3000,
        kMessageMs = 6000,
        kPickPixels = 9,
    };

    explicit CChildCadViewer(QWidget* parent = nullptr);
    ~CChildCadViewer() override;

    // ---- the view ----
    void ZoomFit();
    void Zoom(double factor, bool aboutCursor);
    void SetScrollPosition(int x, int y, bool scrollContent);
    BOOL OnMouseWheel(Qt::KeyboardModifiers flags, int delta, QPoint point) override;
    void Redraw();
    void FreeBackBuffer();
    void SetTransparency(int level);
    // A viewport pixel to world coordinates.
    void ClientToWorld(int x, int y, double* wx, double* wy) const;
    void OnDraw(QPainter* dc) override;
    // The whole picture of the viewport as it is painted.
    void RenderTo(QImage& target);
    // Only the cached background copied into the target, for comparison.
    void BlitCacheTo(QImage& target);
    void DrawGVK_Video(QImage& target, QPoint origin);
    void DisegnaElementiDinamici(QImage& target, QPoint origin);
    void ShowNextTip();
    void HideTips();
    // Runs a menu command; false for an id the window does not know.
    bool OnCommand(UINT id);
    // The context menu as it would open now; null when none opens (static, no drawing).
    std::unique_ptr<QMenu> BuildContextMenu();
    // Runs timer 1 (tips) or 2 (measuring result).
    void OnTimer(int id);
    bool IsTimerRunning(int id) const;
    int TimerInterval(int id) const;

    // ---- the tools ----
    void SetMovePoint(double x, double y, BOOL lockY, BOOL lockX, double xMin, double xMax, double yMin,
                      double yMax);
    void SetRotatePoint(double cx, double cy, double startAngle, double angle, BOOL reverse, BOOL fixedCentre,
                        double minAngle, double maxAngle);
    void SetSegmentFixedDirection(double x1, double y1, double x2, double y2, BOOL fixedFirst, BOOL symmetric,
                                  double xMin, double xMax, double yMin, double yMax);
    void SetSegmentFree(double x1, double y1, double x2, double y2, BOOL lockY, BOOL lockX, BOOL fixedFirst,
                        BOOL symmetric, double xMin, double xMax, double yMin, double yMax);
    void ClearControlPoint();
    void ResetInteraction();
    // The snapped cursor for a world point; shift as the Shift key, dragging as now.
    CViewerPoint SnapCursor(double wx, double wy, bool shift);
    // Tests the control points near the cursor and sets m_nHotPoint.
    void UpdateHotPoint(bool beepOnChange);
    // The mode-3 value line: differences and length of the segment with their units.
    CString SegmentValueText() const;
    // The measuring line of the message row.
    CString MeasureText(double dx, double dy) const;
    // The top row: the message when there is one, else the cursor coordinates.
    CString CoordinatesText() const;

    // Owner sets these directly.
    CCadDrawing* m_pDrawing = nullptr;
    int m_nTransparency = -1;
    BOOL m_bBackBuffer = TRUE;
    BOOL m_bFullScreenAllowed = TRUE;
    BOOL m_bStatic = FALSE;
    BOOL m_bTakeFocus = TRUE;
    BOOL m_bFixedView = FALSE;
    CRectD m_rectFixedView;
    BOOL m_bDrawingInInches = FALSE;
    VERTEX m_ptOrigin{};

    CViewMapping m_mapping;
    CRectD m_rectView;
    BOOL m_bHasObjects = FALSE;

    std::array<CString, 6> m_arrTips;
    CString m_strTip;
    int m_nNextTip = 0;
    CString m_strMessage;

    // Process-wide display settings of the section "ChildCadViewer".
    static int s_bShowHelpLine;
    static int s_bShowCadCursor;
    static int s_bShowMousePosition;
    static double s_dRadialSnapStepMM;

    // Tool state.
    CViewerPoint m_ptCursor;
    int m_nMeasureState = 0;
    CViewerPoint m_ptMeasureStart;
    bool m_bMeasureLine = false;
    CViewerPoint m_ptMeasureEnd;
    int m_nControlMode = 0;
    CViewerPoint m_pt1, m_pt2, m_pt1Saved, m_pt2Saved;
    double m_dStartAngle = 0.0;
    double m_dAngle = 0.0;
    double m_dAngleSaved = 0.0;
    double m_dAngleMin = -1e20;
    double m_dAngleMax = 1e20;
    BOOL m_bReverseAngle = FALSE;
    BOOL m_bFixedCentre = FALSE;
    CViewerPoint m_ptHandle;
    BOOL m_bLockY = FALSE, m_bLockX = FALSE, m_bAlongSegment = FALSE, m_bFixedFirst = FALSE,
         m_bSymmetric = FALSE;
    CViewerPoint m_ptMid;
    double m_dSegmentAngle = 0.0;
    double m_dXMin = -1e20, m_dXMax = 1e20, m_dYMin = -1e20, m_dYMax = 1e20;
    int m_nHotPoint = 0;
    int m_nDragPoint = 0;
    BOOL m_bRadialSnap = FALSE;
    CViewerPoint m_ptResult;
    double m_dResultAngle = 0.0, m_dResultLength = 0.0, m_dResultDX = 0.0, m_dResultDY = 0.0;

    // Where the owner's messages go; the default posts nothing (no window procedure).
    std::function<void(UINT message)> m_notify;
    // The cursor pixel inside the viewport, -1 when outside.
    QPoint m_ptCursorPixel{-1, -1};

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

public:
    // Mouse handling on viewport pixels, also driven by tests.
    void OnLButtonDown(QPoint pt);
    void OnLButtonUp(QPoint pt, bool shift);
    void OnMouseMove(QPoint pt, bool leftDown, bool shift);
    void OnLButtonDblClk(QPoint pt);
    void OnMButtonDown();
    // Esc: TRUE when the key was taken.
    BOOL OnEscape();

private:
    void DrawHelpLine(QPainter& p, QPoint origin);
    void DrawMousePosition(QPainter& p, QPoint origin);
    void DrawCursorAndPrompts(QPainter& p, QPoint origin);
    void DrawControlPoints(QPainter& p, QPoint origin);
    void DrawMarker(QPainter& p, QPoint at, QColor colour, bool hot);
    void DrawSegmentLine(QPainter& p, QPoint a, QPoint b, QColor colour, bool arrowAtFirst);
    // Margin the two text rows take from the window.
    int TextRowsMargin() const;
    bool TextRowsShown() const;
    QPoint ToClient(double x, double y) const;
    double PixelsToWorld(int pixels) const;
    bool NearPixel(const CViewerPoint& p, double wx, double wy) const;
    void Notify(UINT message);
    void StartMessageTimer();
    void SaveCopy();
    void OpenInCadProgram();
    void AskRadialSnapStep();
    std::unique_ptr<CCadDrawing> MakeExportCopy(CCadDrawing** shown);
    void UpdateHandle();
    static void LoadSettings();
    static void SaveSettings();

    std::unique_ptr<CCadDC> m_dc;
    QImage m_cache;
    QRect m_cacheRect;
    bool m_cacheValid = false;
    QTimer m_tipTimer;
    QTimer m_messageTimer;
    // Left button bookkeeping.
    bool m_bArmed = false;
    bool m_bPanned = false;
    bool m_bDoubleClicked = false;
    QPoint m_ptLastPan;
    int m_nHandoffCounter = 0;
};
