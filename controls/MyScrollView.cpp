/*
 * Scrolls and paints a view whose drawing is left to OnDraw, and counts the live views through a
 * replaceable counter. SetScrollSizesEx stores the content size and steps, from which
 * UpdateScrollBars derives the bar ranges, again on each resize. Two helpers at the end fill
 * string table formats with other table strings.
 */
#include "controls/MyScrollView.h"

#include "platform/ui/MainWindow.h"
#include "platform/ui/StringTable.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

namespace
{
int g_nOwnViewCount = 0;
int* g_pViewCounter = &g_nOwnViewCount;

// The number of "%s" in a format, or -1 when it holds any other conversion: a table
// string with other conversions must not be given string arguments.
int CountStringConversions(const char* format)
{
    int count = 0;
    for (const char* p = format; *p; ++p)
    {
        if (*p != '%')
            continue;
        if (p[1] == '%')
        {
            ++p;
            continue;
        }
        // A lone % at the end also lands here, as do forms such as %5s; "%s: 100%%" counts as 1.
        if (p[1] != 's')
            return -1;
        ++count;
        ++p;
    }
    return count;
}
} // namespace

CMyScrollView::CMyScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    ++*g_pViewCounter;
}

CMyScrollView::~CMyScrollView()
{
    --*g_pViewCounter;
}

int CMyScrollView::GetOpenViewCount()
{
    return *g_pViewCounter;
}

void CMyScrollView::SetOpenViewCounter(int* counter)
{
    // The count moves to the new counter, so views already open still balance when they are
    // destroyed. The counter must outlive its use here; null returns to the built-in one.
    int alive = *g_pViewCounter;
    g_pViewCounter = counter ? counter : &g_nOwnViewCount;
    *g_pViewCounter = alive;
}

int CMyScrollView::ToPixelX(double x) const
{
    // Mirroring happens in logical units before scaling: with mirror width 100, scale 2 and offset
    // 5, x = 30 becomes 70 and then pixel 145.
    double xm = m_bMirrorX ? m_dMirrorWidth - x : x;
    return static_cast<int>(xm * m_dScaleX + m_dOffsetX + 0.5);
}

int CMyScrollView::ToPixelY(double y) const
{
    return static_cast<int>(y * m_dScaleY + m_dOffsetY + 0.5);
}

void CMyScrollView::SetScrollSizesEx(int mapMode, const CSize& total)
{
    QWidget* main = AfxGetMainWnd();
    QSize client = main ? main->size() : viewport()->size();
    m_nMapMode = mapMode;
    m_totalLog = total;
    // A page step is half the window and a line step a fifteenth: 1200 x 900 gives 600 x 450 and
    // 80 x 60.
    m_pageDev = CSize(client.width() / 2, client.height() / 2);
    m_lineDev = CSize(client.width() / 15, client.height() / 15);
    UpdateScrollBars();
}

void CMyScrollView::UpdateScrollBars()
{
    QSize vp = viewport()->size();
    // The range is only the part that does not fit: content 1000 wide in a 400 wide viewport
    // scrolls from 0 to 600, and smaller content not at all.
    horizontalScrollBar()->setRange(0, std::max(0, m_totalLog.cx - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, m_totalLog.cy - vp.height()));
    horizontalScrollBar()->setPageStep(std::max(1, m_pageDev.cx));
    verticalScrollBar()->setPageStep(std::max(1, m_pageDev.cy));
    horizontalScrollBar()->setSingleStep(std::max(1, m_lineDev.cx));
    verticalScrollBar()->setSingleStep(std::max(1, m_lineDev.cy));
}

void CMyScrollView::ScrollTo(int x, int y, BOOL scrollContent)
{
    // Either way the bars clamp x and y to their current ranges, so the scroll sizes must be set
    // first.
    if (scrollContent)
    {
        horizontalScrollBar()->setValue(x);
        verticalScrollBar()->setValue(y);
        return;
    }
    // Without the value signals the area does not move its content.
    QSignalBlocker bh(horizontalScrollBar());
    QSignalBlocker bv(verticalScrollBar());
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    horizontalScrollBar()->update();
    verticalScrollBar()->update();
}

CPoint CMyScrollView::GetScrollPosition() const
{
    return CPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CMyScrollView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    OnDraw(&p);
}

void CMyScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

CString FormatStringWithId(UINT formatId, UINT argumentId)
{
    CString format = LoadResString(formatId);
    // A format without exactly one %s is returned unfilled, so Format never reads an argument that
    // was not passed.
    if (CountStringConversions(format) != 1)
        return format;
    CString text;
    text.Format(format.GetString(), LoadResString(argumentId).GetString());
    return text;
}

CString FormatStringWithIds(UINT formatId, UINT firstId, UINT secondId)
{
    CString format = LoadResString(formatId);
    if (CountStringConversions(format) != 2)
        return format;
    CString text;
    text.Format(format.GetString(), LoadResString(firstId).GetString(), LoadResString(secondId).GetString());
    return text;
}
