#include "controls/PropertyTree.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <qdrawutil.h>

#include <algorithm>

namespace
{
constexpr int kPaneHeight = 50;
constexpr int kDividerSlack = 5;

// Shortens the text with "..." until it fits the width.
QString Shorten(const QFontMetrics& fm, const QString& text, int width)
{
    if (fm.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    for (qsizetype n = text.size() - 1; n > 0; --n)
    {
        const QString s = text.left(n) + dots;
        if (fm.horizontalAdvance(s) <= width)
            return s;
    }
    return dots;
}
} // namespace

// ---------------------------------------------------------------------------------------

QFont CPropertyTree::GetFontNormal()
{
    return QApplication::font("QMenu");
}

QFont CPropertyTree::GetFontBold()
{
    QFont f = GetFontNormal();
    f.setBold(true);
    return f;
}

CPropertyTree::CPropertyTree(QWidget* parent)
    : QWidget(parent), m_wndInfo(new CPropertyInfoPane(this)), m_wndList(new CPropertyListWnd(this))
{
    m_root.m_pTree = this;
    m_root.m_bExpanded = 1;
    m_wndInfo->setObjectName(QString::number(0xFFFF));
    m_wndList->setObjectName(QString::number(30000));
    m_wndInfo->hide();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CPropertyTree::~CPropertyTree()
{
    // Items are deleted before the widgets their controls live in.
    const bool notify = m_nStyle & PTS_NOTIFY;
    m_nStyle &= ~PTS_NOTIFY;
    DeleteAllItems();
    if (notify)
        m_nStyle |= PTS_NOTIFY;
}

BOOL CPropertyTree::Create(const QRect& rect, QWidget* parent, UINT id, UINT style)
{
    setParent(parent);
    setObjectName(QString::number(id));
    m_nStyle = style;
    setGeometry(rect);
    Relayout();
    show();
    return TRUE;
}

void CPropertyTree::SetNotify(BOOL on, QObject* window)
{
    if (on)
        m_nStyle |= PTS_NOTIFY;
    else
        m_nStyle &= ~PTS_NOTIFY;
    m_pNotify = window;
    Relayout();
}

void CPropertyTree::SetMarginStyle(BOOL on)
{
    if (on)
        m_nStyle |= PTS_MARGINFACE;
    else
        m_nStyle &= ~PTS_MARGINFACE;
    Relayout();
}

INT_PTR CPropertyTree::SendNotify(int code, CPropertyItem* item)
{
    if (!(m_nStyle & PTS_NOTIFY))
        return 0;
    bool cancel = false;
    switch (code)
    {
    case PTN_INSERTITEM:
        emit itemInserted(item);
        break;
    case PTN_DELETEITEM:
        emit itemDeleting(item);
        break;
    case PTN_ITEMCHANGED:
        emit itemCommitted(item);
        break;
    case PTN_SELCHANGE:
        emit focusChanged(item);
        break;
    case PTN_ITEMEXPANDING:
        emit itemExpanding(item, cancel);
        break;
    case PTN_COLUMNCLICK:
        emit columnDragStarting(item, cancel);
        break;
    case PTN_PROPCLICK:
        emit itemActivating(item, cancel);
        break;
    default:
        break;
    }
    return cancel ? 1 : 0;
}

void CPropertyTree::resizeEvent(QResizeEvent*)
{
    Relayout();
}

void CPropertyTree::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void CPropertyTree::Relayout()
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    if (m_nStyle & PTS_SHOWINFO)
    {
        m_wndInfo->setGeometry(0, std::max(0, h - kPaneHeight), w, std::min(h, kPaneHeight));
        m_wndInfo->show();
        m_wndList->setGeometry(0, 0, w, std::max(0, h - kPaneHeight));
    }
    else
    {
        m_wndInfo->hide();
        m_wndList->setGeometry(0, 0, w, h);
    }
    UpdateScrollRange();
    m_wndList->viewport()->update();
    m_wndInfo->update();
}

// Until the list has been shown its viewport keeps a default size; its own size is set.
int CPropertyTree::ClientWidth() const
{
    if (m_wndList->testAttribute(Qt::WA_PendingResizeEvent))
        return m_wndList->width();
    return m_wndList->viewport()->width();
}

int CPropertyTree::ClientHeight() const
{
    if (m_wndList->testAttribute(Qt::WA_PendingResizeEvent))
        return m_wndList->height();
    return m_wndList->viewport()->height();
}

CPropertyItem* CPropertyTree::InsertItem(CPropertyItem* item, CPropertyItem* parent)
{
    if (!item)
        return nullptr;
    if (!parent)
        parent = &m_root;
    item->m_nId = ++m_nNextId;
    item->m_pParent = parent;
    item->m_pTree = this;
    item->m_pNextSibling = nullptr;
    CPropertyItem** link = &parent->m_pFirstChild;
    while (*link)
        link = &(*link)->m_pNextSibling;
    *link = item;
    SendNotify(PTN_INSERTITEM, item);
    UpdateScrollRange();
    m_wndList->viewport()->update();
    return item;
}

void CPropertyTree::Unlink(CPropertyItem* item)
{
    CPropertyItem* parent = item->m_pParent;
    if (!parent)
        return;
    for (CPropertyItem** link = &parent->m_pFirstChild; *link; link = &(*link)->m_pNextSibling)
        if (*link == item)
        {
            *link = item->m_pNextSibling;
            break;
        }
    item->m_pNextSibling = nullptr;
}

void CPropertyTree::DeleteChildren(CPropertyItem* item)
{
    while (item->m_pFirstChild)
        DeleteItem(item->m_pFirstChild);
}

void CPropertyTree::DeleteItem(CPropertyItem* item)
{
    if (!item)
        return;
    for (CPropertyItem* p = m_pVisibleFirst; p;)
    {
        CPropertyItem* next = p->m_pNextVisible;
        p->m_pNextVisible = nullptr;
        p = next;
    }
    m_pVisibleFirst = nullptr;
    SendNotify(PTN_DELETEITEM, item == &m_root ? nullptr : item);
    DeleteChildren(item);
    if (item == &m_root)
        return;
    Unlink(item);
    if (m_pFocused == item)
        m_pFocused = nullptr;
    OnItemDeleted(item);
    item->DestroyControl();
    delete item;
    UpdateScrollRange();
    m_wndList->viewport()->update();
}

void CPropertyTree::DeleteAllItems()
{
    DeleteItem(&m_root);
    m_pFocused = nullptr;
    UpdateScrollRange();
    m_wndList->viewport()->update();
    m_wndInfo->update();
    m_nNextId = 1;
}

void CPropertyTree::SetColumn(int x)
{
    const int w = ClientWidth();
    if (w <= 0)
        x = kMargin;
    else
        x = std::max(kMargin, std::min(x, w - kMargin));
    m_nColumn = x;
    LayoutRows();
    m_wndList->viewport()->update();
}

void CPropertyTree::UpdateScrollRange()
{
    int range = 0;
    for (CPropertyItem* c = m_root.m_pFirstChild; c; c = c->m_pNextSibling)
        range += c->GetTotalHeight();
    const int page = ClientHeight() + 1;
    QScrollBar* bar = m_wndList->verticalScrollBar();
    const QSignalBlocker block(bar);
    if (range < page)
        m_nScrollY = 0;
    bar->setPageStep(page);
    bar->setSingleStep(kLineStep);
    bar->setRange(0, std::max(0, range - page));
    m_nScrollY = std::clamp(m_nScrollY, 0, std::max(0, range - page));
    bar->setValue(m_nScrollY);
    // The column is clamped again, as the client width may have changed.
    const int w = ClientWidth();
    if (w > 0)
        m_nColumn = std::max(kMargin, std::min(m_nColumn, w - kMargin));
    LayoutRows();
    UpdateItemControls();
}

int CPropertyTree::LayoutItem(CPropertyItem* item, int y, int indent, CPropertyItem**& tail)
{
    *tail = item;
    tail = &item->m_pNextVisible;
    item->m_pNextVisible = nullptr;
    item->m_ptPos = QPoint(indent, y);
    const int top = y - m_nScrollY;
    const int h = item->m_nHeight;
    const int right = ClientWidth();
    item->m_rcValue = QRect(QPoint(m_nColumn + kDividerSlack, top), QPoint(right, top + h - 1));
    item->m_rcExpand = item->HasChildren() ? QRect(4, top + 5, 9, 9) : QRect();

    const bool category = item->m_pParent == &m_root;
    const QFontMetrics fm(category ? GetFontBold() : GetFontNormal());
    const int nameLeft = indent + kMargin + 5 + h / 2;
    const int nameRight = category ? right : m_nColumn;
    const QString name = item->m_strName.ToQString();
    const int textWidth = fm.horizontalAdvance(Shorten(fm, name, std::max(0, nameRight - nameLeft - 2)));
    item->m_rcName = QRect(nameLeft, top, textWidth, h);

    int total = h;
    if (item->m_bExpanded)
        for (CPropertyItem* c = item->m_pFirstChild; c; c = c->m_pNextSibling)
            total += LayoutItem(c, y + total, category ? indent : indent + kMargin, tail);
    return total;
}

void CPropertyTree::LayoutRows()
{
    CPropertyItem** tail = &m_pVisibleFirst;
    *tail = nullptr;
    int y = 0;
    for (CPropertyItem* c = m_root.m_pFirstChild; c; c = c->m_pNextSibling)
        y += LayoutItem(c, y, 0, tail);
}

bool CPropertyTree::InChain(const CPropertyItem* item) const
{
    for (const CPropertyItem* p = m_pVisibleFirst; p; p = p->m_pNextVisible)
        if (p == item)
            return true;
    return false;
}

CPropertyItem* CPropertyTree::LastVisible() const
{
    CPropertyItem* last = m_pVisibleFirst;
    while (last && last->m_pNextVisible)
        last = last->m_pNextVisible;
    return last;
}

CPropertyItem* CPropertyTree::PreviousVisible(const CPropertyItem* item) const
{
    CPropertyItem* prev = nullptr;
    for (CPropertyItem* p = m_pVisibleFirst; p; p = p->m_pNextVisible)
    {
        if (p == item)
            return prev;
        prev = p;
    }
    return nullptr;
}

int CPropertyTree::HitTest(const QPoint& pt) const
{
    const int y = pt.y() + m_nScrollY;
    for (const CPropertyItem* p = m_pVisibleFirst; p; p = p->m_pNextVisible)
    {
        if (y < p->m_ptPos.y() || y >= p->m_ptPos.y() + p->m_nHeight)
            continue;
        const bool category = p->m_pParent == &m_root;
        if (!category && std::abs(pt.x() - m_nColumn) <= kDividerSlack)
            return HTCOLUMN;
        if (pt.x() > m_nColumn + kDividerSlack)
            return HTATTRIBUTE;
        if (p->HasChildren() && p->m_rcExpand.contains(pt))
            return HTEXPAND;
        return HTLABEL;
    }
    return HTCLIENT;
}

CPropertyItem* CPropertyTree::ItemAt(const QPoint& pt) const
{
    const int y = pt.y() + m_nScrollY;
    for (CPropertyItem* p = m_pVisibleFirst; p; p = p->m_pNextVisible)
        if (y >= p->m_ptPos.y() && y < p->m_ptPos.y() + p->m_nHeight)
            return p;
    return nullptr;
}

void CPropertyTree::SelectAll(BOOL select, CPropertyItem* subtree)
{
    struct Walk
    {
        static void Down(CPropertyItem* item, BOOL select)
        {
            for (CPropertyItem* c = item->m_pFirstChild; c; c = c->m_pNextSibling)
            {
                c->Select(select);
                Down(c, select);
            }
        }
    };
    if (subtree)
        subtree->Select(select);
    Walk::Down(subtree ? subtree : &m_root, select);
    m_wndList->viewport()->update();
}

void CPropertyTree::ExpandAll()
{
    struct Walk
    {
        static void Down(CPropertyItem* item)
        {
            for (CPropertyItem* c = item->m_pFirstChild; c; c = c->m_pNextSibling)
            {
                if (c->HasChildren())
                    c->Expand(TRUE);
                Down(c);
            }
        }
    };
    Walk::Down(&m_root);
    UpdateScrollRange();
    m_wndList->viewport()->update();
}

bool CPropertyTree::ToggleExpand(CPropertyItem* item)
{
    if (!item || !item->HasChildren() || SendNotify(PTN_ITEMEXPANDING, item))
        return false;
    item->Expand(!item->m_bExpanded);
    UpdateScrollRange();
    if (m_pFocused && !InChain(m_pFocused))
    {
        m_pFocused = nullptr;
        SendNotify(PTN_SELCHANGE, nullptr);
        m_wndInfo->update();
    }
    m_wndList->viewport()->update();
    return true;
}

void CPropertyTree::EnsureVisible(CPropertyItem* item)
{
    if (!item)
        return;
    if (!InChain(item))
    {
        for (CPropertyItem* p = item->m_pParent; p && p != &m_root; p = p->m_pParent)
            p->Expand(TRUE);
        UpdateScrollRange();
    }
    const int top = item->m_ptPos.y();
    const int h = ClientHeight();
    if (top >= m_nScrollY && top <= m_nScrollY + h - item->m_nHeight)
        return;
    const int target = top < m_nScrollY ? top : top - h + 2 * item->m_nHeight;
    m_wndList->verticalScrollBar()->setValue(target);
}

void CPropertyTree::FocusAndNotify(CPropertyItem* item)
{
    const bool changed = item != m_pFocused;
    SelectAll(FALSE);
    if (item)
    {
        item->Select(TRUE);
        EnsureVisible(item);
    }
    m_pFocused = item;
    if (changed)
        SendNotify(PTN_SELCHANGE, item);
    m_wndList->viewport()->update();
    m_wndInfo->update();
}

void CPropertyTree::SetFocusedItem(CPropertyItem* item)
{
    FocusAndNotify(item);
}

BOOL CPropertyTree::FocusFirst()
{
    if (!m_pVisibleFirst)
        return FALSE;
    FocusAndNotify(m_pVisibleFirst);
    return TRUE;
}

BOOL CPropertyTree::FocusLast()
{
    CPropertyItem* last = LastVisible();
    if (!last)
        return FALSE;
    FocusAndNotify(last);
    return TRUE;
}

BOOL CPropertyTree::FocusNext()
{
    if (!m_pFocused)
        return FocusFirst();
    if (!InChain(m_pFocused) || !m_pFocused->m_pNextVisible)
        return FALSE;
    FocusAndNotify(m_pFocused->m_pNextVisible);
    return TRUE;
}

BOOL CPropertyTree::FocusPrevious()
{
    if (!m_pFocused)
        return FocusLast();
    CPropertyItem* prev = PreviousVisible(m_pFocused);
    if (!prev)
        return FALSE;
    FocusAndNotify(prev);
    return TRUE;
}

bool CPropertyTree::ActivateItem(CPropertyItem* item)
{
    if (!item || item->IsCategory() || item->m_bReadOnly || SendNotify(PTN_PROPCLICK, item))
        return false;
    item->Activate();
    return true;
}

void CPropertyTree::UpdateItemControls()
{
    struct Walk
    {
        static void Down(CPropertyItem* item)
        {
            for (CPropertyItem* c = item->m_pFirstChild; c; c = c->m_pNextSibling)
            {
                c->Reposition();
                Down(c);
            }
        }
    };
    Walk::Down(&m_root);
}

void CPropertyTree::RefreshItems(CPropertyItem* item)
{
    struct Walk
    {
        static void Down(CPropertyItem* item)
        {
            item->Reposition();
            for (CPropertyItem* c = item->m_pFirstChild; c; c = c->m_pNextSibling)
                Down(c);
        }
    };
    LayoutRows();
    if (item)
        Walk::Down(item);
    m_wndList->viewport()->update();
}

void CPropertyTree::CommitActiveExcept(CPropertyItem* keep)
{
    struct Walk
    {
        static void Down(CPropertyItem* item, CPropertyItem* keep)
        {
            for (CPropertyItem* c = item->m_pFirstChild; c; c = c->m_pNextSibling)
            {
                if (c != keep && c->m_bActive)
                    c->Commit();
                Down(c, keep);
            }
        }
    };
    Walk::Down(&m_root, keep);
}

void CPropertyTree::AutosizeColumn()
{
    int widest = 0;
    for (CPropertyItem* p = m_pVisibleFirst; p; p = p->m_pNextVisible)
        if (p->m_pParent != &m_root)
            widest = std::max(widest, p->m_rcName.right() + 1);
    SetColumn(std::min(widest + 5, ClientWidth() - 25));
    UpdateItemControls();
}

// ---------------------------------------------------------------------------------------
// Painting

void CPropertyTree::PaintRows(QPainter& dc)
{
    const QPalette& pal = palette();
    const QRect client = m_wndList->viewport()->rect();
    const bool enabled = isEnabled();
    dc.fillRect(client, pal.color(QPalette::Button));
    dc.fillRect(client.adjusted(2, 2, -2, -2),
                enabled ? pal.color(QPalette::Base) : pal.color(QPalette::Button));
    const bool faceMargin = (m_nStyle & PTS_MARGINFACE) || !enabled;
    dc.fillRect(QRect(0, 0, kMargin, client.height()),
                faceMargin ? pal.color(QPalette::Button) : pal.color(QPalette::Base));
    LayoutRows();
    for (CPropertyItem* p = m_pVisibleFirst; p; p = p->m_pNextVisible)
        PaintItem(dc, p);
    dc.setPen(pal.color(QPalette::Mid));
    dc.drawLine(kMargin, 0, kMargin, client.height());
    qDrawShadePanel(&dc, client, pal, true, 1);
}

int CPropertyTree::PaintItem(QPainter& dc, CPropertyItem* item)
{
    const QPalette& pal = palette();
    const bool enabled = isEnabled();
    const bool category = item->m_pParent == &m_root;
    const int indent = item->m_ptPos.x();
    const int top = item->m_ptPos.y() - m_nScrollY;
    const int h = item->m_nHeight;
    const int right = ClientWidth();

    if (category)
    {
        const QColor back =
            (m_nStyle & PTS_CATEGORYCOLORS) || !enabled ? item->m_clrCategoryBack : pal.color(QPalette::Base);
        const int left = indent + kMargin;
        // A band with a pointed right end and a small cut at its top-left corner.
        QPainterPath band;
        band.moveTo(left + 4, top);
        band.lineTo(right - h / 2, top);
        band.lineTo(right, top + h / 2);
        band.lineTo(right - h / 2, top + h);
        band.lineTo(left, top + h);
        band.lineTo(left, top + 4);
        band.closeSubpath();
        dc.fillRect(QRect(left, top, right - left, h), pal.color(QPalette::Base));
        dc.fillPath(band, back);
    }
    else
    {
        dc.fillRect(QRect(QPoint(indent + kMargin, top), QPoint(m_nColumn, top + h - 1)),
                    item->m_clrNameBack);
        dc.fillRect(QRect(QPoint(m_nColumn, top), QPoint(right - 2, top + h - 1)), item->m_clrValueBack);
    }

    if (item->HasChildren())
    {
        const QRect box = item->m_rcExpand;
        if (!category)
            dc.fillRect(box, pal.color(QPalette::Base));
        dc.setPen(pal.color(QPalette::Mid));
        dc.drawRect(box.adjusted(0, 0, -1, -1));
        dc.setPen(pal.color(QPalette::Text));
        const int cy = box.center().y();
        dc.drawLine(box.left() + 2, cy, box.right() - 2, cy);
        if (!item->m_bExpanded)
            dc.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
    }

    const QString name = item->m_strName.ToQString();
    if (!name.trimmed().isEmpty())
    {
        const QFont font = category ? GetFontBold() : GetFontNormal();
        dc.setFont(font);
        const QFontMetrics fm(font);
        const QRect nameRect = item->m_rcName;
        if (item->m_bSelected)
        {
            dc.fillRect(QRect(QPoint(kMargin, top), QPoint(nameRect.right() + 5, top + h - 1)),
                        pal.color(QPalette::Highlight));
            dc.setPen(pal.color(QPalette::HighlightedText));
        }
        else if (!enabled)
            dc.setPen(pal.color(QPalette::Disabled, QPalette::Text));
        else
            dc.setPen(category ? item->m_clrCategoryText : item->m_clrNameText);
        const int nameRight = category ? right : m_nColumn;
        const QString shown = Shorten(fm, name, std::max(0, nameRight - nameRect.left() - 2));
        if (item->m_bMultiLineName)
            dc.drawText(QRect(nameRect.left(), top + 5, nameRight - nameRect.left(), h - 5),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
        else
            dc.drawText(QRect(nameRect.left(), top, nameRight - nameRect.left(), h),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

    dc.setPen(pal.color(QPalette::Mid));
    const int lineY = category ? top + h - 2 : top + h - 1;
    dc.drawLine(kMargin, lineY, right, lineY);
    if (!category)
    {
        dc.drawLine(m_nColumn, top, m_nColumn, top + h - 1);
        const QRect valueArea(QPoint(m_nColumn, top), QPoint(right - 2, top + h - 1));
        dc.save();
        dc.setClipRect(valueArea);
        item->DrawValue(dc, valueArea);
        dc.restore();
    }
    return h;
}

// ---------------------------------------------------------------------------------------
// List window

CPropertyListWnd::CPropertyListWnd(CPropertyTree* tree) : QAbstractScrollArea(tree), m_pTree(tree)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CPropertyListWnd::InputDisabled() const
{
    return m_pTree->m_bDisableInput || !m_pTree->isEnabled();
}

void CPropertyListWnd::scrollContentsBy(int, int)
{
    m_pTree->m_nScrollY = verticalScrollBar()->value();
    m_pTree->LayoutRows();
    m_pTree->UpdateItemControls();
    viewport()->update();
}

void CPropertyListWnd::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_pTree->UpdateScrollRange();
}

void CPropertyListWnd::paintEvent(QPaintEvent*)
{
    QPainter dc(viewport());
    m_pTree->PaintRows(dc);
    if (m_bColDrag)
    {
        // The inverted hatch bar that follows the mouse.
        dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        dc.fillRect(QRect(m_nColDragX - 2, 0, 4, viewport()->height()), QBrush(Qt::white, Qt::Dense4Pattern));
    }
}

void CPropertyListWnd::mousePressEvent(QMouseEvent* event)
{
    if (InputDisabled() || event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint pt = event->position().toPoint();
    CPropertyItem* item = m_pTree->ItemAt(pt);
    const int hit = m_pTree->HitTest(pt);
    // An edit left open when the focus went out of the tree ends with a click on a row.
    m_pTree->CommitActiveExcept(item);
    if (hit == CPropertyTree::HTCOLUMN)
    {
        if (!m_pTree->SendNotify(CPropertyTree::PTN_COLUMNCLICK, item))
        {
            m_bColDrag = true;
            m_nColDragX = pt.x();
            viewport()->update();
        }
        return;
    }
    if (hit == CPropertyTree::HTEXPAND && item && item->HasChildren())
    {
        m_pTree->ToggleExpand(item);
        return;
    }
    if (item)
    {
        m_pTree->FocusAndNotify(item);
        if (hit == CPropertyTree::HTATTRIBUTE && !item->IsCategory())
            m_pTree->ActivateItem(item);
        return;
    }
    m_pTree->FocusAndNotify(nullptr);
}

void CPropertyListWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (m_bColDrag)
    {
        m_nColDragX = pt.x();
        viewport()->update();
        return;
    }
    const int hit = m_pTree->HitTest(pt);
    if (hit == CPropertyTree::HTCOLUMN)
        viewport()->setCursor(Qt::SizeHorCursor);
    else if (hit == CPropertyTree::HTEXPAND)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void CPropertyListWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bColDrag)
        return;
    m_bColDrag = false;
    int x = event->position().toPoint().x();
    if (x <= 40)
        x = 41;
    else
        x = std::min(x, viewport()->width() - 25);
    m_pTree->SetColumn(x);
    m_pTree->UpdateItemControls();
    viewport()->update();
}

void CPropertyListWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (InputDisabled() || event->button() != Qt::LeftButton)
        return;
    const QPoint pt = event->position().toPoint();
    CPropertyItem* item = m_pTree->ItemAt(pt);
    const int hit = m_pTree->HitTest(pt);
    if (item && std::abs(pt.x() - m_pTree->m_nColumn) <= kDividerSlack)
    {
        m_pTree->AutosizeColumn();
        return;
    }
    if (!item || !item->HasChildren())
        return;
    if (hit == CPropertyTree::HTEXPAND)
        m_pTree->ToggleExpand(item);
    else if (hit == CPropertyTree::HTLABEL)
    {
        m_pTree->FocusAndNotify(item);
        m_pTree->ToggleExpand(item);
    }
}

void CPropertyListWnd::wheelEvent(QWheelEvent* event)
{
    if (InputDisabled())
        return;
    QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() <= 0)
        return;
    setFocus(Qt::MouseFocusReason);
    const int delta = event->angleDelta().y();
    bar->setValue(bar->value() + (delta > 0 ? -CPropertyTree::kLineStep : CPropertyTree::kLineStep));
    event->accept();
}

bool CPropertyListWnd::event(QEvent* event)
{
    // Tab moves between rows instead of leaving the control.
    if (event->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CPropertyListWnd::keyPressEvent(QKeyEvent* event)
{
    if (InputDisabled())
        return;
    CPropertyTree* t = m_pTree;
    CPropertyItem* focused = t->m_pFocused;
    switch (event->key())
    {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (focused && !focused->IsCategory())
        {
            const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
            if (back ? t->FocusPrevious() : t->FocusNext())
                t->ActivateItem(t->m_pFocused);
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focused)
            t->ActivateItem(focused);
        break;
    case Qt::Key_Home:
        t->FocusFirst();
        break;
    case Qt::Key_End:
        t->FocusLast();
        break;
    case Qt::Key_Up:
        t->FocusPrevious();
        break;
    case Qt::Key_Down:
        t->FocusNext();
        break;
    case Qt::Key_Left:
        if (focused && !t->SendNotify(CPropertyTree::PTN_ITEMEXPANDING, focused) && focused->HasChildren() &&
            focused->IsExpanded())
        {
            focused->Expand(FALSE);
            t->UpdateScrollRange();
            viewport()->update();
        }
        else
            t->FocusPrevious();
        break;
    case Qt::Key_Right:
        if (focused && !t->SendNotify(CPropertyTree::PTN_ITEMEXPANDING, focused) && focused->HasChildren() &&
            !focused->IsExpanded())
        {
            focused->Expand(TRUE);
            t->UpdateScrollRange();
            viewport()->update();
        }
        else
            t->FocusNext();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------
// Description pane

CPropertyInfoPane::CPropertyInfoPane(CPropertyTree* tree) : QWidget(tree), m_pTree(tree)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPropertyInfoPane::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    const QPalette& pal = palette();
    dc.fillRect(rect(), pal.color(QPalette::Button));
    qDrawShadePanel(&dc, rect(), pal, true, 1);
    const QRect text = rect().adjusted(4, 4, -4, -4);
    dc.setPen(m_pTree->isEnabled() ? pal.color(QPalette::ButtonText)
                                   : pal.color(QPalette::Disabled, QPalette::Text));
    QString title;
    QString body;
    if (const CPropertyItem* item = m_pTree->m_pFocused)
    {
        title = item->GetName().ToQString();
        body = item->GetDescription().ToQString();
    }
    else if (m_pTree->m_nStyle & CPropertyTree::PTS_DISPLAYNOSEL)
    {
        title = QStringLiteral("No Item Selected");
        body = QStringLiteral("Select an item to see its description.");
    }
    else
        return;
    const QFont bold = CPropertyTree::GetFontBold();
    dc.setFont(bold);
    const int lineHeight = QFontMetrics(bold).height();
    dc.drawText(QRect(text.left(), text.top(), text.width(), lineHeight), Qt::AlignLeft | Qt::TextSingleLine,
                title);
    dc.setFont(CPropertyTree::GetFontNormal());
    dc.drawText(QRect(text.left(), text.top() + lineHeight, text.width(), text.height() - lineHeight),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, body);
}
