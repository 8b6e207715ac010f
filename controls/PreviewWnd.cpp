/*
 * Shows a picture that may be larger than its viewport and scrolls it by pixels. SetScrollSizes
 * stores the sizes, and UpdateBars derives from them which bars are shown and how far they run. A
 * bar action passes through OnBarAction, OnScroll and OnScrollBy, the last two of which can be
 * overridden. The position is kept only in the bars' values, and OnPrepareDC turns it into a
 * translation before OnDraw paints. The wheel bypasses this path and goes to OnMouseWheel.
 */
#include "controls/PreviewWnd.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

CPreviewWnd::CPreviewWnd(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bars move by the steps of OnScroll, not by their own.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnBarAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnBarAction(Qt::Vertical, action); });
    // Zero sizes keep both bars off until real ones are set.
    SetScrollSizes(QSize(0, 0), QSize(0, 0), QSize(0, 0));
}

CPreviewWnd::~CPreviewWnd() = default;

int CPreviewWnd::ScrollBarThickness() const
{
    // The system's bar width plus the pixel of the newer look the program has always asked
    // for (system 4 or later, program version mark 4.0 or later).
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 1;
}

BOOL CPreviewWnd::PlaceOnControl(int controlId)
{
    if (controlId == 0)
    {
        setGeometry(-1, -1, 0, 0);
        return TRUE;
    }
    QWidget* parent = parentWidget();
    if (!parent)
        return FALSE;
    // The placeholder is found by its object name, which must be the id in decimal digits. The
    // search also goes into nested widgets, hence the mapping to the parent's coordinates below.
    QWidget* item = parent->findChild<QWidget*>(QString::number(controlId));
    if (!item || item == this)
        return FALSE;
    const QRect r(item->mapTo(parent, QPoint(0, 0)), item->size());
    setGeometry(r);
    update();
    const int bar = ScrollBarThickness();
    // The total is one bar thickness smaller than the window, so no bar is needed at first. A 300
    // x 200 control with a thickness of 18 gives a total of 282 x 182, a page of 28 x 18 and a
    // line of 2 x 1.
    SetScrollSizes(QSize(r.width() - bar, r.height() - bar), QSize(0, 0), QSize(0, 0));
    return TRUE;
}

void CPreviewWnd::SetScrollSizes(QSize total, QSize page, QSize line)
{
    m_sizeTotal = total;
    m_sizePage = page;
    m_sizeLine = line;
    // The page defaults must be filled before the line defaults, which are taken from them: a
    // total of 800 gives a page of 80 and a line of 8.
    if (m_sizePage.width() == 0)
        m_sizePage.setWidth(m_sizeTotal.width() / 10);
    if (m_sizePage.height() == 0)
        m_sizePage.setHeight(m_sizeTotal.height() / 10);
    if (m_sizeLine.width() == 0)
        m_sizeLine.setWidth(m_sizePage.width() / 10);
    if (m_sizeLine.height() == 0)
        m_sizeLine.setHeight(m_sizePage.height() / 10);
    UpdateBars();
}

void CPreviewWnd::GetScrollSizes(QSize& total, QSize& page, QSize& line) const
{
    total = m_sizeTotal;
    page = m_sizePage;
    line = m_sizeLine;
}

QPoint CPreviewWnd::GetScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// An axis without a bar has a maximum of 0, so it stays at 0 whatever is asked.
void CPreviewWnd::ScrollToPosition(QPoint pt)
{
    horizontalScrollBar()->setValue(std::clamp(pt.x(), 0, horizontalScrollBar()->maximum()));
    verticalScrollBar()->setValue(std::clamp(pt.y(), 0, verticalScrollBar()->maximum()));
}

void CPreviewWnd::UpdateBars()
{
    // Changing the bar policies can resize the viewport and lead back here through resizeEvent;
    // the flag ends that recursion.
    if (m_bInsideUpdate)
        return;
    m_bInsideUpdate = 1;
    // The client size as if no bar were shown.
    const int bar = ScrollBarThickness();
    const QSize outer = size() - QSize(2 * frameWidth(), 2 * frameWidth());
    bool needH = m_sizeTotal.width() > outer.width();
    bool needV = m_sizeTotal.height() > outer.height();
    // One bar takes room from the other axis and can make the second bar necessary. With 200 x 200
    // outside, a thickness of 18 and a total of 300 x 190, the horizontal bar leaves a height of
    // 182, so the vertical bar is needed too.
    if (needH && !needV)
        needV = m_sizeTotal.height() > outer.height() - bar;
    if (needV && !needH)
        needH = m_sizeTotal.width() > outer.width() - bar;
    QSize client(outer.width() - (needV ? bar : 0), outer.height() - (needH ? bar : 0));
    // If the bars would leave no room for the picture, both are dropped.
    if ((client.width() <= 0 || client.height() <= 0) && !outer.isEmpty())
        needH = needV = false;
    setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Must be read after the policies are set, since they change the viewport's size.
    const QSize view = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The last position shows the far edge of the content: a total of 300 in a view of 182 scrolls
    // to 118.
    h->setRange(0, needH ? std::max(0, m_sizeTotal.width() - view.width()) : 0);
    v->setRange(0, needV ? std::max(0, m_sizeTotal.height() - view.height()) : 0);
    // This sets the proportion of the thumb. The distance of a page scroll comes from m_sizePage
    // instead.
    h->setPageStep(std::max(1, view.width()));
    v->setPageStep(std::max(1, view.height()));
    m_bInsideUpdate = 0;
}

void CPreviewWnd::OnBarAction(Qt::Orientation orientation, int action)
{
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    UINT code = 0xFF;
    switch (action)
    {
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        return;
    }
    // The slider's new place has to be read before the next statement puts it back. While
    // actionTriggered is being sent, value() still holds the old position.
    const UINT track = static_cast<UINT>(bar->sliderPosition());
    // Qt has moved the slider by its own steps; the old position decides from here.
    bar->setSliderPosition(bar->value());
    // The other axis gets 0xFF and stays put: a line down is 0xFF01 on the horizontal bar and
    // 0x01FF on the vertical one.
    if (orientation == Qt::Horizontal)
        OnScroll(code | 0xFF00, track);
    else
        OnScroll((code << 8) | 0xFF, track);
}

BOOL CPreviewWnd::OnScroll(UINT scrollCode, UINT pos, BOOL doScroll)
{
    const QPoint old = GetScrollPosition();
    QPoint pt = old;
    auto apply = [&](UINT code, int& p, int line, int page, int track)
    {
        switch (code)
        {
        case SB_TOP:
            p = 0;
            break;
        case SB_BOTTOM:
            // Stands for the far end; OnScrollBy cuts it down to the bar's maximum.
            p = INT_MAX;
            break;
        case SB_LINEUP:
            p -= line;
            break;
        case SB_LINEDOWN:
            p += line;
            break;
        case SB_PAGEUP:
            p -= page;
            break;
        case SB_PAGEDOWN:
            p += page;
            break;
        case SB_THUMBTRACK:
            p = track;
            break;
        default:
            // The end of a drag and 0xFF leave the axis alone.
            break;
        }
    };
    apply(scrollCode & 0xFF, pt.rx(), m_sizeLine.width(), m_sizePage.width(), static_cast<int>(pos));
    // Both axes receive the same pos, but only one with the thumb code uses it.
    apply((scrollCode >> 8) & 0xFF, pt.ry(), m_sizeLine.height(), m_sizePage.height(), static_cast<int>(pos));
    const long long dx = static_cast<long long>(pt.x()) - old.x();
    const long long dy = static_cast<long long>(pt.y()) - old.y();
    const BOOL result = OnScrollBy(QSize(static_cast<int>(std::clamp<long long>(dx, INT_MIN, INT_MAX)),
                                         static_cast<int>(std::clamp<long long>(dy, INT_MIN, INT_MAX))),
                                   doScroll);
    // Paints at once instead of waiting for the event loop, so the picture keeps up with a dragged
    // thumb.
    if (result && doScroll)
        viewport()->repaint();
    return result;
}

// Returns TRUE when the position changes after clamping. With doScroll FALSE it only answers
// whether it would change and moves nothing.
BOOL CPreviewWnd::OnScrollBy(QSize sizeScroll, BOOL doScroll)
{
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // An axis whose bar is off does not move, whatever step is asked for.
    int dx = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? sizeScroll.width() : 0;
    int dy = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? sizeScroll.height() : 0;
    const QPoint old = GetScrollPosition();
    // The sum is taken in 64 bits because a large step could overflow an int. A step of -150 from
    // position 100 ends at 0.
    const int x =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(old.x()) + dx, 0, h->maximum()));
    const int y =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(old.y()) + dy, 0, v->maximum()));
    if (x == old.x() && y == old.y())
        return FALSE;
    if (!doScroll)
        return TRUE;
    h->setValue(x);
    v->setValue(y);
    return TRUE;
}

void CPreviewWnd::OnPrepareDC(QPainter* dc, bool printing)
{
    if (!printing)
    {
        const QPoint pos = GetScrollPosition();
        // At position 40 the content's pixel 40 lands on the viewport's left edge. A printing
        // painter is left unshifted.
        dc->translate(-pos.x(), -pos.y());
    }
}

void CPreviewWnd::OnDraw(QPainter*) {}

BOOL CPreviewWnd::OnMouseWheel(Qt::KeyboardModifiers, int, QPoint)
{
    return FALSE;
}

void CPreviewWnd::TakeFocusFromPeers()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == this || focus == viewport())
        return;
    // Lists, combo boxes and sliders give up the focus even as siblings. Another kind of sibling,
    // such as a line edit, keeps it, while a widget under a different parent loses it.
    const bool peerList = focus && (qobject_cast<QAbstractItemView*>(focus) ||
                                    qobject_cast<QComboBox*>(focus) || qobject_cast<QSlider*>(focus));
    const bool sibling = focus && focus->parentWidget() == parentWidget();
    if (!focus || peerList || !sibling)
        setFocus(Qt::MouseFocusReason);
}

void CPreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (m_bEraseBackground)
        painter.fillRect(viewport()->rect(), palette().color(backgroundRole()));
    OnPrepareDC(&painter, false);
    OnDraw(&painter);
}

bool CPreviewWnd::viewportEvent(QEvent* event)
{
    // Wheel events go to OnMouseWheel only: the base never scrolls with the wheel.
    if (event->type() == QEvent::Wheel)
    {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CPreviewWnd::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateBars();
}

void CPreviewWnd::wheelEvent(QWheelEvent* event)
{
    OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->position().toPoint());
    // Accepted whatever OnMouseWheel returns, so the wheel does not go on to the parent dialog.
    event->accept();
}

void CPreviewWnd::scrollContentsBy(int, int)
{
    // Redraws the whole viewport, since OnDraw paints from the current bar values and no pixels
    // are shifted.
    viewport()->update();
}
