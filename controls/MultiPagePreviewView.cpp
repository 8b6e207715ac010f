/*
 * Shows pages of a CPreviewPageSource as sheets on grey, several in a grid or one enlarged.
 * Buttons, menu, mouse and scroll bar change m_nCurrentPage, the grid or m_nZoomState; LayoutPages
 * then computes the rectangles in m_pages, and RenderTo paints from them. In zoom state 0 the
 * vertical scroll bar counts pages, in the other states it counts pixels. The rectangles are in
 * content coordinates, so painting and hit testing must apply the scroll offset when zoomed.
 */
#include "controls/MultiPagePreviewView.h"

#include "controls/MappedBitmapButton.h"

#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

int CMultiPagePreviewView::s_nDefaultPreviewPages = 1;

namespace
{
// One entry of the pages menu: its command, its text, the grid and the number of sheets wanted.
struct PagesChoice
{
    UINT id;
    const char* text;
    int columns, rows, pages;
};
constexpr PagesChoice kChoices[] = {
    {CMultiPagePreviewView::ID_PAGES_1, "1 page", 1, 1, 1},
    {CMultiPagePreviewView::ID_PAGES_2, "2 pages", 2, 1, 2},
    {CMultiPagePreviewView::ID_PAGES_3, "3 pages", 3, 1, 3},
    {CMultiPagePreviewView::ID_PAGES_4, "4 pages", 2, 2, 4},
    {CMultiPagePreviewView::ID_PAGES_6, "6 pages", 3, 2, 6},
    {CMultiPagePreviewView::ID_PAGES_9, "9 pages", 3, 3, 9},
    {CMultiPagePreviewView::ID_PAGES_16, "16 pages", 4, 4, 16},
    {CMultiPagePreviewView::ID_PAGES_20, "20 pages", 5, 4, 20},
    {CMultiPagePreviewView::ID_PAGES_25, "25 pages", 5, 5, 25},
    {CMultiPagePreviewView::ID_PAGES_30, "30 pages", 6, 5, 30},
};
// Used for both the viewport's top margin and the tool bar's height, which must agree or the bar
// would cover pages.
constexpr int kToolBarHeight = 30;
} // namespace

double CMultiPagePreviewView::ZoomRatio(int state, double r, double s)
{
    if (s <= 0)
        return 1.0;
    switch (state)
    {
    case 0:
        return r / s;
    case 1:
        return r < s ? ((r + s) / 2) / s : ((3 * r - s) / 2) / s;
    case 2:
        return r < s ? 1.0 : (2 * r - s) / s;
    case 3:
        return 1.5;
    case 4:
        return 2.5;
    case 5:
        return 4.0;
    case 6:
        return 8.0;
    case 7:
        return 16.0;
    default:
        return 32.0;
    }
}

CMultiPagePreviewView::CMultiPagePreviewView(CPreviewPageSource* source, QWidget* parent)
    : QAbstractScrollArea(parent), m_pSource(source)
{
    setObjectName(QStringLiteral("CMultiPagePreviewView"));
    s_nDefaultPreviewPages = m_nPages;
    m_nCurrentPage = m_pSource ? std::max(1, m_pSource->GetMinPage()) : 1;
    setViewportMargins(0, kToolBarHeight, 0, 0);
    // Qt then skips erasing the background, which requires paintEvent to cover the whole viewport.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_pToolBar = new QWidget(this);
    m_pToolBar->setObjectName(QStringLiteral("236"));
    auto* row = new QHBoxLayout(m_pToolBar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(3);
    AddButton(ID_PRINT, "Print", 321);
    AddButton(ID_FIRST, "|<", 317);
    AddButton(ID_PREV, "<", 318);
    AddButton(ID_NEXT, ">", 319);
    AddButton(ID_LAST, ">|", 320);
    AddButton(ID_PAGES, "Pages number", 0);
    AddButton(ID_ZOOM_IN, "+", 316);
    AddButton(ID_ZOOM_OUT, "-", 493);
    AddButton(ID_ONE_TO_ONE, "1 : 1", 0);
    AddButton(ID_CLOSE, "&Close", 0);
    row->addStretch(1);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action)
            {
                // When zoomed, Qt's ordinary pixel scrolling is left to act.
                if (m_nZoomState != 0)
                    return;
                QScrollBar* bar = verticalScrollBar();
                const int code = action == QAbstractSlider::SliderSingleStepAdd   ? 1
                                 : action == QAbstractSlider::SliderSingleStepSub ? 0
                                 : action == QAbstractSlider::SliderPageStepAdd   ? 3
                                 : action == QAbstractSlider::SliderPageStepSub   ? 2
                                 : action == QAbstractSlider::SliderToMinimum     ? 6
                                 : action == QAbstractSlider::SliderToMaximum     ? 7
                                 : action == QAbstractSlider::SliderMove          ? 5
                                                                                  : -1;
                // At this signal the slider position has already moved but the value has not.
                // Putting the position back cancels Qt's own step, so OnVScroll alone decides the
                // page and UpdateScrollBar moves the slider to it.
                const int position = bar->sliderPosition();
                bar->setSliderPosition(bar->value());
                if (code >= 0)
                    OnVScroll(code, position);
            });
    // Comes after the buttons are made, as it looks them up by name.
    UpdateButtons();
}

CMultiPagePreviewView::~CMultiPagePreviewView() = default;

QPushButton* CMultiPagePreviewView::AddButton(UINT id, const char* text, UINT bitmap)
{
    QPushButton* button = nullptr;
    // A bitmap of 0, or one that fails to load, leads to a plain text button.
    if (bitmap)
    {
        auto* mapped = new CMappedBitmapButton(m_pToolBar);
        if (mapped->LoadBitmap(bitmap))
            button = mapped;
        else
            delete mapped;
    }
    if (!button)
        button = new QPushButton(QString::fromUtf8(text), m_pToolBar);
    // The id as object name is what UpdateButtons searches for.
    button->setObjectName(QString::number(id));
    button->setFocusPolicy(Qt::NoFocus);
    static_cast<QHBoxLayout*>(m_pToolBar->layout())->addWidget(button);
    if (id == ID_PAGES)
        connect(button, &QPushButton::clicked, this,
                [this, button]
                {
                    // exec returns when the menu closes, after which the unique_ptr deletes it; a
                    // choice reaches OnCommand through its action.
                    std::unique_ptr<QMenu> menu = BuildPagesMenu();
                    menu->exec(button->mapToGlobal(QPoint(0, button->height())));
                });
    else
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    return button;
}

std::unique_ptr<QMenu> CMultiPagePreviewView::BuildPagesMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    for (const PagesChoice& c : kChoices)
    {
        QAction* a = menu->addAction(QString::fromUtf8(c.text));
        a->setObjectName(QString::number(c.id));
        const UINT id = c.id;
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    return menu;
}

int CMultiPagePreviewView::LastPage() const
{
    if (!m_pSource)
        return 1;
    const int last = m_pSource->GetMaxPage();
    // 0 means that the end of the document is not known: callers then apply no upper limit.
    // Otherwise the result is not below the first page, so a minimum of 3 with a maximum of 2
    // gives 3.
    return last > 0 ? std::max(last, std::max(1, m_pSource->GetMinPage())) : 0;
}

void CMultiPagePreviewView::SetCurrentPage(int page)
{
    const int first = m_pSource ? std::max(1, m_pSource->GetMinPage()) : 1;
    const int last = LastPage();
    // The page is limited to the document, not to a full group, so the last page may come first in
    // the grid. Callers that want the grid filled use PlaceLastGroup or compute the start
    // themselves.
    page = std::max(first, page);
    if (last > 0)
        page = std::min(page, last);
    m_nCurrentPage = page;
    LayoutPages();
    UpdateButtons();
    viewport()->update();
}

void CMultiPagePreviewView::PlaceLastGroup()
{
    const int last = LastPage();
    if (last <= 0)
        return;
    // Moves the start back so that the last pages fill the grid. With 10 pages shown in fours, a
    // current page of 6 or more becomes 7, showing 7 to 10. A document shorter than the group
    // starts at its first page. Layout is left to the caller.
    if (m_nCurrentPage >= last - m_nPages)
        m_nCurrentPage = std::max(m_pSource ? std::max(1, m_pSource->GetMinPage()) : 1, last - m_nPages + 1);
}

bool CMultiPagePreviewView::IsCommandEnabled(UINT id) const
{
    const int first = m_pSource ? std::max(1, m_pSource->GetMinPage()) : 1;
    const int last = LastPage();
    const int shown = GetPagesShown();
    switch (id)
    {
    case ID_FIRST:
    case ID_PREV:
        return m_nCurrentPage > first;
    case ID_LAST:
    case ID_NEXT:
        // With four sheets starting at page 7 of 10 the last one is visible, 7 + 4 - 1 = 10, so
        // there is no next page. An unknown end keeps the command enabled.
        return last <= 0 || m_nCurrentPage + shown - 1 < last;
    case ID_ZOOM_IN:
        return m_nZoomState < kZoomStates - 1;
    case ID_ZOOM_OUT:
    case ID_ONE_TO_ONE:
        return m_nZoomState > 0;
    default:
        return true;
    }
}

void CMultiPagePreviewView::UpdateButtons()
{
    for (UINT id : {ID_FIRST, ID_PREV, ID_NEXT, ID_LAST, ID_ZOOM_IN, ID_ZOOM_OUT, ID_ONE_TO_ONE})
        if (auto* b = m_pToolBar->findChild<QPushButton*>(QString::number(id)))
            b->setEnabled(IsCommandEnabled(id));
}

// Returns whether the id is known, not whether something changed: a disabled command still gives
// true.
bool CMultiPagePreviewView::OnCommand(UINT id)
{
    for (const PagesChoice& c : kChoices)
        if (c.id == id)
        {
            const int last = LastPage();
            m_nColumns = c.columns;
            m_nRows = c.rows;
            // The grid keeps its shape when the document is shorter: nine pages chosen for a
            // document of four gives a 3 x 3 grid with four sheets.
            m_nPages = last > 0 ? std::min(c.pages, last) : c.pages;
            s_nDefaultPreviewPages = m_nPages;
            if (m_nZoomState == 0)
                PlaceLastGroup();
            // Setting the same page again runs the limits, the layout and the button update for
            // the new grid.
            SetCurrentPage(m_nCurrentPage);
            return true;
        }
    switch (id)
    {
    case ID_PRINT:
        if (m_print)
            m_print();
        return true;
    case ID_FIRST:
        if (IsCommandEnabled(id))
            SetCurrentPage(m_pSource ? m_pSource->GetMinPage() : 1);
        return true;
    case ID_PREV:
        if (IsCommandEnabled(id))
            SetCurrentPage(m_nCurrentPage - 1);
        return true;
    case ID_NEXT:
        if (IsCommandEnabled(id))
            SetCurrentPage(m_nCurrentPage + 1);
        return true;
    case ID_LAST:
        if (IsCommandEnabled(id) && LastPage() > 0)
            SetCurrentPage(LastPage() - GetPagesShown() + 1);
        return true;
    case ID_ZOOM_IN:
        ZoomIn();
        return true;
    case ID_ZOOM_OUT:
        ZoomOut();
        return true;
    case ID_ONE_TO_ONE:
        // Goes back to state 0, the fitted grid. The point (-1, -1) means that no place on the
        // page was pointed at.
        if (m_nZoomState > 0)
            SetZoomState(0, QPoint(-1, -1));
        return true;
    case ID_CLOSE:
        // Closing may destroy this view, so no member is used after it.
        if (m_close)
            m_close();
        else
            window()->close();
        return true;
    default:
        return false;
    }
}

void CMultiPagePreviewView::ZoomIn()
{
    if (m_nZoomState < kZoomStates - 1)
        SetZoomState(m_nZoomState + 1, QPoint(-1, -1));
}

void CMultiPagePreviewView::ZoomOut()
{
    if (m_nZoomState > 0)
        SetZoomState(m_nZoomState - 1, QPoint(-1, -1));
}

// Returns the position in m_pages, not a page number; the page is m_nCurrentPage plus the result.
// -1 means that the point is beside the sheets.
int CMultiPagePreviewView::PageAt(QPoint pt) const
{
    const QPoint content =
        pt +
        (m_nZoomState ? QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()) : QPoint(0, 0));
    for (int i = 0; i < GetPagesShown(); ++i)
        if (m_pages[static_cast<size_t>(i)].rect.contains(content))
            return i;
    return -1;
}

BOOL CMultiPagePreviewView::OnLButtonDown(QPoint pt)
{
    const int i = PageAt(pt);
    if (i < 0)
        return FALSE;
    // The clicked sheet becomes the current page, because the enlarged view uses the first
    // rectangle. The rectangles still describe the old grid, which SetZoomState needs to find the
    // clicked spot.
    if (m_nZoomState == 0)
        m_nCurrentPage += i;
    // After the highest state a click wraps round to 0.
    SetZoomState((m_nZoomState + 1) % kZoomStates, pt);
    return TRUE;
}

void CMultiPagePreviewView::SetZoomState(int state, QPoint about)
{
    const int old = m_nZoomState;
    // Where the point lies on the page, as a fraction, to keep it in the middle.
    QPointF fraction(0.5, 0.5);
    // Has to run before the state and the layout change, as it reads the old rectangles and scroll
    // values. A click 50 pixels into a sheet 200 wide gives the fraction 0.25. Without a point the
    // middle of the page is used.
    if (about.x() >= 0)
    {
        const int i = old == 0 ? std::max(0, PageAt(about)) : 0;
        const QRect r = m_pages[static_cast<size_t>(i)].rect;
        const QPoint content =
            about +
            (old ? QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()) : QPoint(0, 0));
        if (r.width() > 0 && r.height() > 0)
            fraction = QPointF(double(content.x() - r.left()) / r.width(),
                               double(content.y() - r.top()) / r.height());
    }
    m_nZoomState = state;
    // The clicked page may lie near the end, so the start is moved back before the grid is laid
    // out.
    if (state == 0)
        PlaceLastGroup();
    LayoutPages();
    if (state > 0)
    {
        const QRect r = m_pages[0].rect;
        const QSize view = viewport()->size();
        // Brings the remembered spot to the middle of the view: with the sheet at 8, 2000 wide, a
        // fraction of 0.25 and a view of 600, the value is 8 + 500 - 300 = 208. This follows
        // LayoutPages because setValue limits the value to the range set there.
        horizontalScrollBar()->setValue(
            static_cast<int>(r.left() + fraction.x() * r.width() - view.width() / 2.0));
        verticalScrollBar()->setValue(
            static_cast<int>(r.top() + fraction.y() * r.height() - view.height() / 2.0));
    }
    UpdateButtons();
    viewport()->update();
}

void CMultiPagePreviewView::OnVScroll(int code, int position)
{
    if (m_nZoomState != 0)
        return;
    const int first = m_pSource ? std::max(1, m_pSource->GetMinPage()) : 1;
    const int last = LastPage();
    if (last <= 0)
        return;
    // The highest start that still fills the grid, but not below the first page, so the bounds
    // given to std::clamp are in order.
    const int top = std::max(first, last - m_nPages + 1);
    int page = m_nCurrentPage;
    switch (code)
    {
    case 0:
        --page;
        break;
    case 1:
        ++page;
        break;
    case 2:
        // A page step is a tenth of the document, rounded up: for pages 1 to 25 it is 33 / 10 = 3.
        page -= (last - first + 9) / 10;
        break;
    case 3:
        page += (last - first + 9) / 10;
        break;
    case 5:
        // The slider position is itself a page number, since UpdateScrollBar sets the range in
        // pages.
        page = position;
        break;
    case 6:
        page = first;
        break;
    case 7:
        page = last;
        break;
    default:
        return;
    }
    SetCurrentPage(std::clamp(page, first, top));
}

void CMultiPagePreviewView::UpdateScrollBar()
{
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    if (m_nZoomState == 0)
    {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int first = m_pSource ? std::max(1, m_pSource->GetMinPage()) : 1;
        const int last = LastPage();
        if (last > 0 && last > first)
        {
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // 25 pages shown in fours give a range of 1 to 22. setValue does not emit
            // actionTriggered, so this does not lead back into OnVScroll.
            v->setRange(first, std::max(first, last - m_nPages + 1));
            v->setPageStep(std::max(1, m_nPages));
            v->setValue(m_nCurrentPage);
        }
        else
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return;
    }
    // The sheet plus a margin of 8 pixels on all four sides.
    const QSize total = m_pages[0].rect.size() + QSize(16, 16);
    const QSize view = viewport()->size();
    setHorizontalScrollBarPolicy(total.width() > view.width() ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(total.height() > view.height() ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
    h->setRange(0, std::max(0, total.width() - view.width()));
    v->setRange(0, std::max(0, total.height() - view.height()));
    h->setPageStep(std::max(1, view.width()));
    v->setPageStep(std::max(1, view.height()));
    h->setSingleStep(16);
    v->setSingleStep(16);
}

void CMultiPagePreviewView::LayoutPages()
{
    // Changing a scroll bar policy can resize the viewport and call resizeEvent in the middle of a
    // layout; the flag stops that nested call.
    if (m_bLayingOut)
        return;
    m_bLayingOut = true;
    const QSize client = viewport()->size();
    const int last = LastPage();
    const int first = m_pSource ? std::max(1, m_pSource->GetMinPage()) : 1;
    int usable = client.width();
    if (m_nZoomState == 0 && last > first)
        usable -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int rows = std::max(1, m_nRows), columns = std::max(1, m_nColumns);
    // Rows are 8 pixels apart: a height of 608 with two rows gives (608 - 16 + 8) / 2 = 300 per
    // row and a step of 308.
    const int cell = rows == 1 ? client.height() : (client.height() - 8 * rows + 8) / rows;
    const int rowStep = cell + 8;
    const int columnStep = columns > 2 ? (usable - 8) / columns : (usable - 8) / 2;
    // What a sheet may fill: 808 usable pixels in two columns leave (808 - 16 - 8) / 2 = 392 each,
    // with columns 400 apart. The lower limit of 1 keeps tiny windows from giving zero or negative
    // sizes.
    const QSize room(std::max(1, (usable - 8 * columns - 8) / columns), std::max(1, cell - 16));
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    for (int i = 0; i < GetPagesShown(); ++i)
    {
        PageInfo& info = m_pages[static_cast<size_t>(i)];
        QSizeF mm = m_pSource ? m_pSource->GetPageSizeMM(m_nCurrentPage + i) : QSizeF(210, 297);
        // The negated comparison also catches NaN. Unusable sizes become A4, which at 96 dpi is
        // 793 x 1122 pixels.
        if (!(mm.width() > 0) || !(mm.height() > 0) || !std::isfinite(mm.width()) ||
            !std::isfinite(mm.height()))
            mm = QSizeF(210, 297);
        info.physical = QSize(std::max(1, static_cast<int>(mm.width() / 25.4 * dpi)),
                              std::max(1, static_cast<int>(mm.height() / 25.4 * dpi)));
        // The class library's scale ratio: the side that fits decides.
        if (static_cast<double>(room.width()) * info.physical.height() <
            static_cast<double>(room.height()) * info.physical.width())
        {
            info.zoomOutNum = room.width();
            info.zoomOutDen = info.physical.width();
        }
        else
        {
            info.zoomOutNum = room.height();
            info.zoomOutDen = info.physical.height();
        }
        info.scale = ZoomRatio(m_nZoomState, info.zoomOutNum, info.zoomOutDen);
        const int w = static_cast<int>(info.physical.width() * info.scale);
        const int h = static_cast<int>(info.physical.height() * info.scale);
        // The extra pixels at the right and bottom hold the shadow that RenderTo draws.
        QRect r(QPoint(8, 8), QPoint(8 + w + 3, 8 + h + 3));
        if (m_nZoomState == 0)
        {
            // Centred in its cell first, then moved to its place, filling row by row: index 5 in
            // three columns goes to column 2, row 1. A zoomed sheet stays at the 8 pixel margin.
            r.translate((room.width() - r.width()) / 2, (room.height() - r.height()) / 2);
            r.translate((i % columns) * columnStep, (i / columns) * rowStep);
        }
        info.rect = r;
    }
    UpdateScrollBar();
    m_bLayingOut = false;
}

void CMultiPagePreviewView::RenderTo(QImage& target)
{
    QPainter p(&target);
    p.fillRect(target.rect(), QColor(128, 128, 128));
    const QPoint offset =
        m_nZoomState ? QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()) : QPoint(0, 0);
    const int last = LastPage();
    for (int i = 0; i < GetPagesShown(); ++i)
    {
        const int page = m_nCurrentPage + i;
        if (last > 0 && page > last)
            break;
        const QRect r = m_pages[static_cast<size_t>(i)].rect.translated(-offset);
        // Takes the shadow strip off the rectangle again, leaving the paper.
        const QRect paper(r.topLeft(), r.size() - QSize(3, 3));
        if (!paper.intersects(target.rect().adjusted(-3, -3, 3, 3)))
            continue;
        p.fillRect(paper.translated(3, 3), Qt::black);
        p.fillRect(paper, Qt::white);
        if (m_pSource)
        {
            // The clip keeps the source from drawing over its neighbours, and save and restore
            // undo whatever it does to the painter. The border follows, so page content cannot
            // cover it.
            p.save();
            p.setClipRect(paper);
            m_pSource->DrawPage(page, p, QRectF(paper));
            p.restore();
        }
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // drawRect with a one pixel pen covers one pixel more than the rectangle's size, hence the
        // reduction.
        p.drawRect(paper.adjusted(0, 0, -1, -1));
    }
}

void CMultiPagePreviewView::paintEvent(QPaintEvent*)
{
    // The frame is composed off screen and copied in one go, which avoids flicker. An empty
    // viewport gives a null image and nothing to paint.
    QImage frame(viewport()->size(), QImage::Format_RGB32);
    if (frame.isNull())
        return;
    RenderTo(frame);
    QPainter painter(viewport());
    painter.drawImage(0, 0, frame);
}

void CMultiPagePreviewView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_pToolBar->setGeometry(0, 0, width(), kToolBarHeight);
    // This also computes the first layout, since the constructor does not.
    LayoutPages();
}

void CMultiPagePreviewView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    event->accept();
}

void CMultiPagePreviewView::scrollContentsBy(int, int)
{
    // RenderTo reads the scroll values itself, so a full repaint takes the place of shifting
    // pixels.
    viewport()->update();
}

bool CMultiPagePreviewView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
    {
        const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
        // The cross marks places where a click enlarges; in the last state a click would return to
        // the grid, so the arrow stays.
        viewport()->setCursor(PageAt(at) >= 0 && m_nZoomState < kZoomStates - 1 ? Qt::CrossCursor
                                                                                : Qt::ArrowCursor);
    }
    // Must still be called, as the paint, resize and mouse handlers are reached through it.
    return QAbstractScrollArea::viewportEvent(event);
}
