#pragma once
// CViewCam: the graphic view of a CAM project: the material sheet, the parts and the
// toolpaths over them, fitted, zoomed by the wheel and the keys, scrolled by the arrows and
// the middle button. The toolpaths generate what they miss before every paint.
#include <QWidget>

#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "platform/afx/String.h"

#include <memory>

class CCadDC;
class CCamDrawing;
class CDocCam;
class CViewCam_EditPanel;
class QImage;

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

private:
    void FitRect(const CRectD& world);
    CDocCam* m_pDocument;
    CViewCam_EditPanel* m_pPane = nullptr;
    std::unique_ptr<CCadDC> m_dc;
    CViewMapping m_mapping;
    bool m_bFitted = false;
    bool m_bPanning = false;
    QPoint m_panStart;
};
