#pragma once
// CShapeEditorWnd: what every fuselage shape editor window shares. It shows a drawing at a
// zoom the user controls, draws its own XOR crosshair, snaps onto the grips of the objects
// it edits, drags them with a snapshot and one undo step, measures, pans, shows balloons
// and a coordinate read-out, and talks to its host dialog with messages 1026-1028.
//
// The static picture (background image) sits in a cache of up to four screens, redrawn
// only when the view changes or the visible area leaves it; the vector drawing and the
// overlays are drawn into a screen buffer on every paint.
#include <QAbstractScrollArea>

#include "controls/BalloonTip.h"
#include "controls/PreviewWnd.h"
#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "platform/afx/Array.h"
#include "platform/afx/MemFile.h"
#include "platform/afx/String.h"
#include "shapeeditors/OwnedObjectArray.h"

#include <QImage>

#include <functional>
#include <memory>

class CCadDC;
class CCadDrawing;
class CCadObject;
class CGVKCurves;

// Messages from an editor window to its host dialog.
inline constexpr UINT kMsgUndoStateChanged = 1026;
inline constexpr UINT kMsgStatusTextChanged = 1027;
inline constexpr UINT kMsgGripDragEnded = 1028;

// Click states and commands every editor shares.
enum : int
{
    kCmdNone = 0,
    kCmdGripDrag = 1,
    kCmdMeasure = 6,
    kClickMeasureFirst = 3,
    kClickMeasureSecond = 4,
};

// The balloon kind: 1 takes the light-cyan background, any other kind leaves it alone.
void SetBalloonKind(CBalloonTip* balloon, int kind);

class CShapeEditorWnd : public CPreviewWnd
{
    Q_OBJECT
public:
    explicit CShapeEditorWnd(QWidget* parent = nullptr);
    ~CShapeEditorWnd() override;

    // ---- what each editor fills ----
    virtual CCadDrawing* GetEditedDrawing() const = 0;
    // The prompt with no command running.
    virtual UINT DefaultPromptId() const = 0;
    // Trace prefix of the exception reports ("CChildViewOutlines").
    virtual const char* TraceName() const = 0;
    // Selects the objects whose grips respond to the mouse.
    virtual void SelectEditableObjects() {}
    // The limits of a drag of the hit grips (m_bLimitX/Y and their ranges).
    virtual void ComputeDragLimits() {}
    // A click of the editor's own commands (click state above 0, not measuring).
    virtual void ProcessCommandClick(UINT /*flags*/) {}
    // While a delete command waits: whether the grip may be taken.
    virtual bool IsDeletableGrip(int /*id*/, int /*index*/) const { return true; }
    virtual bool WaitsForDeleteClick() const { return false; }
    // After a drag's end, an undo or a redo (the outline editor rebuilds the mirror).
    virtual void AfterEdit() {}
    // The extents the view fits.
    virtual void GetDrawingExtents(CRectD* out);
    // Whether the coordinate read-out is drawn.
    virtual bool DrawsCoordinates() const { return true; }

    // ---- the view ----
    void Zoom(double factor, bool atCursor);
    void ZoomFit();
    void ScrollToPos(int x, int y, bool scroll);
    void ClientToWorld(int px, int py, double* x, double* y) const;
    void WorldToClient(double x, double y, int* px, int* py) const;
    double PixelsToWorld(int pixels) const;
    void InvalidateCache();
    BOOL OnMouseWheel(Qt::KeyboardModifiers flags, int delta, QPoint globalPoint) override;
    void OnDraw(QPainter* dc) override;
    // The whole picture as it is painted (cache, vector drawing, overlays).
    void RenderTo(QImage& target);
    virtual void DrawGVK_Video(QImage& target, QPoint origin);
    virtual void DisegnaElementiDinamici(QImage& target, QPoint origin);

    // ---- commands ----
    virtual void ResetCommand(bool recalc, bool redraw, bool atOnce);
    virtual void AbortCommand();
    virtual void StartMeasure();
    void Undo();
    void Redo();
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    void SetStatusText(const CString& text);
    void SetStatusTextId(UINT id);
    void NotifyUndoState();
    CString FormatMeasure(VERTEX p1, VERTEX p2) const;
    CString CoordinatesText() const;
    void UpdateBalloons();
    void AddBalloon(int kind, int x, int y, const CString& text);

    // ---- mouse, in viewport pixels (tests drive them too) ----
    void LButtonDown(UINT flags, QPoint point);
    void LButtonUp(UINT flags, QPoint point);
    void MouseMove(UINT flags, QPoint point);
    virtual void ProcessClick(QPoint point, UINT flags);
    virtual void SnapToGrip(QPoint point);
    virtual void TrackMouse(QPoint point, UINT flags);
    virtual void TrovaCosaHoCliccato(QPoint point);
    // 1 found, 0 nothing, -1 after a reported failure.
    int SelezionaEx(VERTEX point, int* id, int* index, VERTEX* vertex);

    // Mouse-state flags of the handlers.
    enum : UINT
    {
        kMkLButton = 0x0001,
        kMkShift = 0x0004,
        kMkControl = 0x0008,
    };

    // ---- state (fields in the order of the design) ----
    CCadDC* GetDC() const { return m_dc.get(); }
    VERTEX m_ptCurrent{};
    CViewMapping m_mapping;
    int m_bShowBalloons = 1;
    CRectD m_rectWorld;
    QImage m_cache;
    QImage m_screen;
    int m_bCacheValid = 0;
    QRect m_rectCache;
    QRect m_rectScreen;
    double m_dCacheFactor = 0.0;
    int m_nClickState = 0;
    int m_nCommand = 0;
    int m_bButtonDown = 0;
    int m_nHitState = 0;
    QPoint m_ptPress;
    int m_bPressed = 0;
    int m_bHover = 0;
    VERTEX m_ptHover{};
    CDWordArray m_gripIds, m_gripIndices, m_segmentIds, m_segmentIndices, m_radiusIds, m_radiusIndices;
    std::unique_ptr<CGVKCurves> m_pOwnCurves;
    std::unique_ptr<CCadObject> m_pRubberBand;
    int m_bLimitX = 0, m_bLimitY = 0;
    double m_dMinX = 0, m_dMaxX = 0, m_dMinY = 0, m_dMaxY = 0;
    CMemFile m_dragSnapshot{1024};
    COwnedObjectArray<CBalloonTip> m_balloons;
    CString m_strBalloon;
    CString m_strStatus;
    VERTEX m_ptFirst{}, m_ptSecond{};
    QPoint m_ptPanAnchor;
    int m_bPanned = 0;
    double m_dX0 = 0.0, m_dY0 = 0.0;
    int m_nTransparency = -1;
    // The cursor pixel inside the viewport, -1 outside.
    QPoint m_ptCursorPixel{-1, -1};
    // Shift as the last mouse message saw it.
    bool m_bShift = false;
    bool m_bControl = false;

    // Where messages 1026-1028 go; the host dialog answers.
    std::function<void(UINT message)> m_notify;
    // Makes the cache image of a size; tests make it fail to see the 0.75 retry.
    std::function<QImage(QSize)> m_makeCacheImage;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // Grip and pick tolerances in world units.
    double GripTolerance() const;
    double PickTolerance() const;
    void StartGripDrag();
    void EndGripDrag();
    void DragHitsTo(VERTEX p);
    void DrawCursor(QPainter& p, int x, int y) const;
    void DrawCoordinates(QPainter& p) const;
    // The hover grip, the rubber band and the balloons over the dynamic picture.
    void DrawInteractionMarks(QPainter& p) const;
    void DrawOwnCurves(QImage& target, QPoint origin);
    void DrawEditedDrawing(QImage& target, QPoint origin);
    // Draws drawing into target through the editor's mapping shifted by origin, on white.
    void DrawDrawing(CCadDrawing* drawing, QImage& target, QPoint origin);
    void Report(const char* handler, const std::exception& e) const;
    bool HasHits() const;
    void ClearHits();
    // The hit test of the views that snap to a polar anchor: every grip, segment and radius of
    // drawing's curves under the cursor, with no layer filter; when the hit segments belong to
    // one object with a single grip, that grip is the anchor and *anchorSet is 1.
    void FindHitsWithPolarAnchor(CCadDrawing* drawing, int* anchorSet, VERTEX* anchor);

    std::unique_ptr<CCadDC> m_dc;
};

// The mouse flags of a Qt event.
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
