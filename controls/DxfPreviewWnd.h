#pragma once
// CDxfPreviewWnd: a child window that shows a CDxfDrawing through the drawing's view and pans
// it while the left or middle button is dragged. Esc pressed while the drawing is painted
// stops that paint after the entity in hand.
#include "platform/afx/AfxTypes.h"

#include <QPoint>
#include <QWidget>

class CDxfDrawing;

class CDxfPreviewWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CDxfPreviewWnd(QWidget* parent = nullptr);
    ~CDxfPreviewWnd() override;

    // The drawing shown (not owned; null for none).
    void SetDrawing(CDxfDrawing* drawing);
    CDxfDrawing* GetDrawing() const { return m_drawing; }
    bool IsDragging() const { return m_dragging; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CDxfDrawing* m_drawing = nullptr;
    QPoint m_last;
    bool m_dragging = false;
    bool m_stop = false; // Esc came while painting
    bool m_painting = false;
    unsigned m_asked = 0;
};
