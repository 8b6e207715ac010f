#pragma once
// CViewCam: the graphic view of a CAM project: the material sheet, the parts and the
// toolpaths over them, fitted, zoomed by the wheel and the keys, scrolled by the arrows and
// the middle button. The toolpaths generate what they miss before every paint.
#include <QWidget>

#include "cadeditor/ZoomHistory.h"
#include "camview/SnapBarCam.h"
#include "core/RectD.h"
#include "core/SnapSettings.h"
#include "core/ViewMapping.h"
#include "platform/afx/String.h"

#include <QPointer>

#include <cstdint>
#include <ctime>
#include <memory>

class CCadDC;
class CCamDrawing;
class CDocCam;
class CViewCam_EditPanel;
class QImage;
class CDlgAddBridgesRegions;
class CDlgProfilingToolpath;
class CDlgAlongVectorToolpath;

class CViewCam : public QWidget
{
    Q_OBJECT
public:
    explicit CViewCam(CDocCam* document, QWidget* parent = nullptr);
    ~CViewCam() override;

    CDocCam* GetDocument() const { return m_pDocument; }
    CCamDrawing* GetDrawing() const;
    void SetEditPanel(CViewCam_EditPanel* pane) { m_pPane = pane; }

    void OnInitialUpdate();
    // The sheet and everything drawn, with a margin.
    void ZoomExtents();
    // Scales by factor about the pixel point (the window's centre when outside it).
    void ZoomAt(double factor, QPoint pixel);
    // Moves the picture by a share of the window.
    void ScrollBy(double shareX, double shareY);
    // The world rectangle the window shows.
    CRectD VisibleRect() const;
    const CViewMapping& Mapping() const { return m_mapping; }
    // Repaints (this view only).
    void Ridisegna() { update(); }
    // The picture at the window's size.
    void RenderTo(QImage& target);

    // What the picture shows.
    BOOL m_bShowMainToolpath = TRUE;
    BOOL m_bShowPreDrilling = TRUE;
    // The toolpath drawn as selected (index), -1 none.
    int m_nSelectedToolpath = -1;
    // The colour new objects take: -2 ByBlock, -1 ByLayer, else a colour index.
    std::int16_t m_nCurrentColor = -1;

    // The snap switches and the grid display the snap bar shows.
    CSnapSettings m_snap;
    BOOL m_bShowGrid = FALSE;
    QPointer<CSnapBarCam> m_pSnapBar;
    // The switch of snap-bar button index (0 SNAP, 1 GRID, 2 SMART, 3 ORTHO, 4 POLAR, 5 OSNAP).
    int SnapSwitch(int index) const;
    // Commands 33210, 33156, 33882, 33756, 33211, 33757 flip their switch; false for others.
    bool OnSnapCommand(UINT command);

    // Zoom +, Zoom -, Extents and Previous (32807, 32808, 32817, 33682); false for others.
    bool OnZoomCommand(UINT command);
    // Records the visible area in the view history when 2 seconds passed since the last
    // record or the history is empty (the timer calls it).
    void RecordViewHistory(std::time_t now);
    const CZoomHistory& ViewHistory() const { return m_history; }

    // The dialogs the view keeps while it lives, so that their values persist between uses.
    CDlgAddBridgesRegions& BridgesDialog();
    CDlgProfilingToolpath& ProfilingDialog();
    CDlgAlongVectorToolpath& AlongVectorDialog();

    // One wheel notch or key step.
    static constexpr double kZoomStep = 1.25;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void FitRect(const CRectD& world);
    CDocCam* m_pDocument;
    CViewCam_EditPanel* m_pPane = nullptr;
    std::unique_ptr<CCadDC> m_dc;
    CViewMapping m_mapping;
    bool m_bFitted = false;
    bool m_bPanning = false;
    QPoint m_panStart;
    int m_nTimer = 0;
    CZoomHistory m_history;
    std::time_t m_tLastHistory = 0;
    std::unique_ptr<CDlgAddBridgesRegions> m_pBridgesDialog;
    std::unique_ptr<CDlgProfilingToolpath> m_pProfilingDialog;
    std::unique_ptr<CDlgAlongVectorToolpath> m_pAlongVectorDialog;
};
