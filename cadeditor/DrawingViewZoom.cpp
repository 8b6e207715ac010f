// The view body: zoom steps, the big-scale mode and the scroll sizes of the canvas.
#include "cadeditor/DrawingView.h"
#include "drawing/DrawingModel.h"

#include <QScrollBar>

#include <cmath>

void CDrawingView::SetScrollSizes(int cx, int cy)
{
    // The floor of 1 keeps the canvas from having a zero or negative side. The mapping is
    // refreshed at once because it depends on this size.
    SetScrollSizesEx(MM_TEXT, CSize(std::max(1, cx), std::max(1, cy)));
    UpdateMapping();
}

// Grows the world rectangle, never shrinks it, until its width to height ratio equals cx / cy; the
// centre stays. A 100 x 100 world on a 200 x 100 canvas has r = 2, so each side moves out by (100
// * 2 - 100) / 2 = 50 and the world becomes 200 x 100.
void CDrawingView::WidenToAspect(int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return;
    const double r = static_cast<double>(cx) / cy;
    double w = m_rcWorld.Width(), h = m_rcWorld.Height();
    if (w <= 0 && h <= 0)
    {
        m_rcWorld.InflateRect(1, 1);
        w = h = 2;
    }
    // Testing h first avoids dividing by zero for a flat rectangle, which then gains its whole
    // height here.
    if (h <= 0 || w / h >= r)
    {
        const double grow = (w / r - h) / 2;
        m_rcWorld.top += grow;
        m_rcWorld.bottom -= grow;
    }
    else
    {
        const double grow = (h * r - w) / 2;
        m_rcWorld.left -= grow;
        m_rcWorld.right += grow;
    }
}

QPoint CDrawingView::FixedPoint(bool atCursor) const
{
    const QSize vp = viewport()->size();
    if (atCursor && m_bCursorValid)
        return m_cursor;
    return QPoint(vp.width() / 2, vp.height() / 2);
}

// Scrolls so that the world point lands on the given client pixel. The mapping is refreshed first,
// since callers have just changed the canvas size or the world rectangle.
void CDrawingView::ScrollToKeep(double wx, double wy, QPoint client)
{
    UpdateMapping();
    ScrollTo(m_mapping.ToPixelX(wx) - client.x(), m_mapping.ToPixelY(wy) - client.y(), FALSE);
    viewport()->update();
}

// Zooms in for a factor above 1, otherwise out. Below m_nMaxScrollSize the canvas itself changes
// size; beyond it the virtual canvas keeps its size and the world rectangle changes instead.
void CDrawingView::ZoomBy(double factor, bool atCursor)
{
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0))
        return;
    m_dZoomFactor *= factor;
    m_dZoomRatio *= factor;
    const QPoint p = FixedPoint(atCursor);
    // The world point must be read before the canvas changes, because ScrollToKeep later puts this
    // same point back under the pixel.
    double wx, wy;
    ClientToWorld(p.x(), p.y(), &wx, &wy);
    const QSize client = viewport()->size();
    const CSize total = GetTotalSize();
    // Kept as double so that the size is compared with the limit before it is cast to int.
    const double sx = total.cx * factor, sy = total.cy * factor;
    m_bZoomInProgress = TRUE;
    if (factor <= 1)
    {
        if (m_bVirtualCanvas)
        {
            if (!(sx >= m_nMaxScrollSize || sy >= m_nMaxScrollSize))
            {
                // The wanted canvas fits under the limit again, so the world rectangle saved on
                // entry comes back. The mapping has to follow before ZoomVisibleArea reads the
                // visible part.
                m_bVirtualCanvas = FALSE;
                m_dMappingScale = 1.0;
                m_rcWorld = m_rcSavedWorld;
                UpdateMapping();
            }
            ZoomVisibleArea(factor);
        }
        else if (sx >= client.width() && sy >= client.height())
        {
            SetScrollSizes(static_cast<int>(sx + 0.5), static_cast<int>(sy + 0.5));
            ScrollToKeep(wx, wy, p);
        }
        else
        {
            // The canvas would become smaller than the window, so the world grows instead: a
            // factor of 0.5 gives 100 / 0.5 - 100 = 100 percent. On false the extents are already
            // drawn, and only the progress flag is left to clear.
            m_dZoomFactor *= 0.8;
            if (!EnlargeWorkingArea(static_cast<int>(100.0 / factor - 100.0)))
            {
                m_bZoomInProgress = FALSE;
                return;
            }
        }
    }
    else
    {
        m_bExtentsShown = FALSE;
        if (!m_bVirtualCanvas && (sx > m_nMaxScrollSize || sy > m_nMaxScrollSize))
        {
            m_bVirtualCanvas = TRUE;
            m_rcSavedWorld = m_rcWorld;
            m_dMappingScale = 1.0;
        }
        if (m_bVirtualCanvas)
            ZoomVisibleArea(factor);
        else
        {
            SetScrollSizes(static_cast<int>(sx + 0.5), static_cast<int>(sy + 0.5));
            ScrollToKeep(wx, wy, p);
        }
    }
    Redraw(false);
    m_bZoomInProgress = FALSE;
}

// Asks ZoomWindow for a rectangle around the same centre with its sides divided by factor: a
// visible width of 100 becomes 50 at factor 2 and 200 at factor 0.5.
void CDrawingView::ZoomVisibleArea(double factor)
{
    m_bExtentsShown = FALSE;
    const CRectD v = GetVisibleWorldRect();
    const VERTEX c = v.CenterPoint();
    CRectD r;
    r.SetRect(c.x - v.Width() / factor / 2, c.y - v.Height() / factor / 2, c.x + v.Width() / factor / 2,
              c.y + v.Height() / factor / 2);
    ZoomWindow(r, true);
}

void CDrawingView::ZoomWindow(const CRectD& rect, bool refresh)
{
    CDrawingModel* d = ViewModel();
    // With limits in use, a rectangle that sticks out on any side is refused and the view stays as
    // it is.
    if (d && d->useLimits &&
        (rect.left < d->limits.left || rect.right > d->limits.right || rect.bottom < d->limits.bottom ||
         rect.top > d->limits.top))
        return;
    if (!(rect.Width() > 0) || !(rect.Height() > 0))
        return;
    m_bExtentsShown = FALSE;
    const CRectD v = GetVisibleWorldRect();
    // The smaller ratio makes the whole rectangle fit. With 200 x 100 visible and a 50 x 50
    // rectangle the ratios are 4 and 2, so r is 2.
    const double r = std::min(v.Width() / rect.Width(), v.Height() / rect.Height());
    const CSize total = GetTotalSize();
    if (!m_bVirtualCanvas)
    {
        if (total.cx * r > m_nMaxScrollSize || total.cy * r > m_nMaxScrollSize)
        {
            m_bVirtualCanvas = TRUE;
            m_rcSavedWorld = m_rcWorld;
            m_dMappingScale = 1.0;
        }
        else
            SetScrollSizes(static_cast<int>(total.cx * r + 0.5), static_cast<int>(total.cy * r + 0.5));
    }
    // Tested again rather than as an else, because the mode may have been switched on just above.
    if (m_bVirtualCanvas)
    {
        const VERTEX c = v.CenterPoint();
        ScaleMapping(r, c.x, c.y);
    }
    UpdateMapping();
    // The margins of the mapping keep its scale from following the canvas exactly: one
    // correction brings the rectangle to the window.
    const QSize vp = viewport()->size();
    const double wanted = std::min(vp.width() / rect.Width(), vp.height() / rect.Height());
    const double got = std::fabs(m_mapping.scaleX);
    // A deviation up to 0.1 percent is accepted. SetScrollSizes refreshes the mapping, so the
    // scrolling below already uses the corrected scale.
    if (!m_bVirtualCanvas && got > 0 && std::fabs(wanted / got - 1) > 1e-3)
    {
        const CSize now = GetTotalSize();
        const double k = wanted / got;
        if (now.cx * k <= m_nMaxScrollSize && now.cy * k <= m_nMaxScrollSize)
            SetScrollSizes(static_cast<int>(now.cx * k + 0.5), static_cast<int>(now.cy * k + 0.5));
    }
    const VERTEX c = rect.CenterPoint();
    ScrollTo(m_mapping.ToPixelX(c.x) - vp.width() / 2, m_mapping.ToPixelY(c.y) - vp.height() / 2, FALSE);
    viewport()->update();
    if (refresh)
        Redraw(false);
}

// Returns false when the drawing limits cannot hold the grown view; the full extents are shown in
// its place and the world is not enlarged.
bool CDrawingView::EnlargeWorkingArea(int percent)
{
    CDrawingModel* d = ViewModel();
    if (d && d->useLimits)
    {
        CRectD grown = GetVisibleWorldRect();
        grown.InflatePercent(percent);
        if (d->limits.Width() < grown.Width() || d->limits.Height() < grown.Height())
        {
            // ZoomExtents returns at once while this flag is set, so it has to be cleared first.
            m_bExtentsShown = FALSE;
            ZoomExtents();
            m_dZoomFactor = 1.0;
            return false;
        }
    }
    m_bExtentsShown = FALSE;
    const QSize vp = viewport()->size();
    const QPoint centre(vp.width() / 2, vp.height() / 2);
    double wx, wy;
    ClientToWorld(centre.x(), centre.y(), &wx, &wy);
    m_rcWorld.InflatePercent(percent);
    ScrollToKeep(wx, wy, centre);
    if (m_bSyncRepaint)
        RepaintNow();
    return true;
}

// Divides the world rectangle by factor around the given centre while the canvas size stays, so
// factor 2 doubles the pixels per drawing unit.
void CDrawingView::ScaleMapping(double factor, double cx, double cy)
{
    m_bExtentsShown = FALSE;
    m_dMappingScale *= factor;
    const double w = m_rcWorld.Width() / factor, h = m_rcWorld.Height() / factor;
    m_rcWorld.SetRect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
    UpdateMapping();
}

bool CDrawingView::ExtentsChangedSinceShown()
{
    // Compared with the rectangle stored before widening; m_rcWorld would differ merely because
    // WidenToAspect has stretched it.
    const CRectD e = ZoomExtentsRect();
    const CRectD& was = m_rcExtentsShown;
    return e.left != was.left || e.right != was.right || e.top != was.top || e.bottom != was.bottom;
}

void CDrawingView::ZoomExtents()
{
    if (m_bExtentsShown)
        return;
    const CRectD e = ZoomExtentsRect();
    m_bVirtualCanvas = FALSE;
    m_dMappingScale = 1.0;
    m_dZoomFactor = 1.0;
    // Stored before WidenToAspect changes m_rcWorld, as ExtentsChangedSinceShown needs the plain
    // extents.
    m_rcExtentsShown = e;
    m_rcWorld = e;
    const QSize vp = viewport()->size();
    // An 800 x 600 window gives a 795 x 595 canvas; a tiny window still gets 50 on each side.
    const int cx = std::max(50, vp.width() - 5), cy = std::max(50, vp.height() - 5);
    WidenToAspect(cx, cy);
    SetScrollSizes(cx, cy);
    ScrollTo(0, 0, FALSE);
    m_bExtentsShown = TRUE;
    Redraw(false);
}

void CDrawingView::ZoomPrevious()
{
    if (m_zoomHistory.IsEmpty())
        return;
    CRectD found;
    // The history is given the present view along with the request; found is used only when it
    // reports success.
    if (m_zoomHistory.Previous(GetVisibleWorldRect(), &found))
        ZoomWindow(found, true);
}

// Falls back to the stored extents when the model yields a null zoom rectangle; without a model
// the result is a default rectangle.
CRectD CDrawingView::ModelExtents() const
{
    CDrawingModel* d = ViewModel();
    CRectD e;
    if (d)
        d->GetZoomExtents(&e);
    if (e.IsRectNull() && d)
        e = d->extents;
    return e;
}

CRectD CDrawingView::ZoomExtentsRect()
{
    CRectD e = ModelExtents();
    // A drawing without extents still needs an area to show, so it gets a fixed one of 297 by 210.
    if (e.IsRectNull())
        e.SetRect(0, 0, 297, 210);
    return e;
}
