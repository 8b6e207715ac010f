#pragma once
// Base of the interactive pictures inside dialogs: a child window that scrolls its content
// in pixels and lays itself over a hidden placeholder control of its dialog. Derived
// classes paint in OnDraw and zoom with the wheel.
#include "platform/afx/AfxTypes.h"

#include <QAbstractScrollArea>
#include <QSize>

class QPainter;

// Scroll codes of the scroll messages.
enum : UINT
{
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

class CPreviewWnd : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CPreviewWnd(QWidget* parent = nullptr);
    ~CPreviewWnd() override;

    // Id 0 hides the window by size at (-1, -1); otherwise the window covers the parent's
    // control with that id (FALSE when there is none).
    BOOL PlaceOnControl(int controlId);
    // Zero page steps are a tenth of the total, zero line steps a tenth of the page.
    void SetScrollSizes(QSize total, QSize page = QSize(0, 0), QSize line = QSize(0, 0));
    QPoint GetScrollPosition() const;
    QSize GetTotalSize() const { return m_sizeTotal; }
    void GetScrollSizes(QSize& total, QSize& page, QSize& line) const;
    void ScrollToPosition(QPoint pt);
    // Gives the focus to the preview unless a sibling edit or button holds it.
    void TakeFocusFromPeers();

    // Code in the low byte for the horizontal axis, in the high byte for the vertical one,
    // 0xFF for no change.
    virtual BOOL OnScroll(UINT scrollCode, UINT pos, BOOL doScroll = TRUE);
    virtual BOOL OnScrollBy(QSize sizeScroll, BOOL doScroll = TRUE);
    virtual void OnPrepareDC(QPainter* dc, bool printing);
    virtual void OnDraw(QPainter* dc);
    // The base does nothing; derived classes zoom, then call it.
    virtual BOOL OnMouseWheel(Qt::KeyboardModifiers flags, int delta, QPoint point);

    // Width of a vertical scroll bar and height of a horizontal one.
    int ScrollBarThickness() const;

    // When set, the background is erased before OnDraw.
    std::int32_t m_bEraseBackground = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

    void UpdateBars();

    QSize m_sizeTotal;
    QSize m_sizePage;
    QSize m_sizeLine;
    std::int32_t m_bInsideUpdate = 0;

private:
    void OnBarAction(Qt::Orientation orientation, int action);
};
