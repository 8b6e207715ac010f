// CDrawingView: the cursor rules both views follow: grid, ortho and polar snapping, the
// line scroll of the auto-scroll and the auto-scroll or pan of a drag.
#include "cadeditor/CursorAngles.h"
#include "cadeditor/DrawingView.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/DrawingModel.h"

#include <QScrollBar>
#include <QStyle>

#include <cmath>
#include <cstdlib>
#include <exception>

using namespace cursorangles;

// The point is turned into the grid's own axes, rounded there to whole steps, and turned back.
// Without the turn a rotated grid would be snapped along the world axes. The negated comparisons
// also refuse a NaN step.
BOOL CDrawingView::SnapGridPoint(VERTEX* point) const
{
    const COpzioni& o = g_Opzioni;
    const double sx = o.m_dGridSizeX, sy = o.m_dGridSizeY;
    if (!point || !(sx >= kTiny) || !(sy >= kTiny))
        return FALSE;
    const double c = std::cos(o.m_dGridAngle), s = std::sin(o.m_dGridAngle);
    const double tx = point->x - o.m_dGridOffsetX, ty = point->y - o.m_dGridOffsetY;
    // Half a step is added away from zero before truncating, so both sides of the origin round
    // alike: with step 5, 7 goes to 5 and -7 to -5, while 8 goes to 10.
    const auto round = [](double v, double step)
    { return (v >= 0 ? std::trunc((v + step / 2) / step) : std::trunc((v - step / 2) / step)) * step; };
    const double gx = round(tx * c + ty * s, sx);
    const double gy = round(-tx * s + ty * c, sy);
    return Take(point, gx * c - gy * s + o.m_dGridOffsetX, gx * s + gy * c + o.m_dGridOffsetY);
}

// Turns the point about the base to the nearest quarter turn of the grid. The distance from the
// base is kept; the point is not projected onto the axis.
BOOL CDrawingView::SnapOrthoPoint(VERTEX* point, const VERTEX& base) const
{
    const COpzioni& o = g_Opzioni;
    if (!point || !(o.m_dPolarSnapStep >= kTiny))
        return FALSE;
    const double r = std::hypot(point->x - base.x, point->y - base.y);
    if (!(r >= kTiny))
        return FALSE;
    const double a = DirectionOf(base, *point);
    // The eighth of a turn added makes the truncation round to the nearest quarter. With no grid
    // angle, 50 degrees gives (50 + 360 + 45) / 90 = 5.05, so 5 quarters or 450 degrees, which
    // wraps to 90.
    const double k = std::trunc((a + kTwoPi - o.m_dGridAngle + kPi / 4) / (kPi / 2));
    const double turned = Wrap(k * kPi / 2 + o.m_dGridAngle);
    return Take(point, base.x + r * std::cos(turned), base.y + r * std::sin(turned));
}

// Picks the nearest multiple of the step, lets an extra angle replace it if that lies closer, and
// then snaps only when the point is near the chosen ray.
BOOL CDrawingView::SnapPolarPoint(VERTEX* point, const VERTEX& base, double lastSegmentAngle) const
{
    const COpzioni& o = g_Opzioni;
    const double step = o.m_dPolarSnapStep;
    if (!point || !(step >= kTiny))
        return FALSE;
    const double r = std::hypot(point->x - base.x, point->y - base.y);
    if (!(r >= kTiny))
        return FALSE;
    const double a = DirectionOf(base, *point);
    // The offset shifts the multiples of the step and the extra angles alike; in relative mode
    // both are counted from the last segment.
    const double off = o.m_dPolarSnapOffset + (o.m_bPolarSnapRelative ? lastSegmentAngle : 0.0);
    double best = std::trunc((a + kTwoPi - off + step / 2) / step) * step + off;
    if (o.m_bPolarSnapUsaAltriAngoli)
        for (INT_PTR i = 0; i < o.m_PolarSnapAltriAngoli.GetSize(); ++i)
        {
            const double extra = o.m_PolarSnapAltriAngoli[i]->x + off;
            if (std::isfinite(extra) && AngleBetween(extra, a) < AngleBetween(best, a))
                best = extra;
        }
    // The test compares an arc length with twice the pick box size in world units, so the catching
    // angle narrows with distance. With a tolerance of 10, a point 100 away snaps within 0.1
    // radian, one 1000 away within 0.01.
    const double tolerance = std::fabs(m_mapping.PixelsToLength(2 * g_Opzioni.m_iPickBoxSizePixel));
    if (!(r * AngleBetween(best, a) <= tolerance))
        return FALSE;
    return Take(point, base.x + r * std::cos(best), base.y + r * std::sin(best));
}

// The low byte of the code steers the horizontal bar and the high byte the vertical one: 0 steps
// back, 1 steps forward, and another value such as 0xFF leaves that bar still. The sign of the
// pixels is dropped, so direction comes from the code alone. Nothing moves while the model's lock
// is busy.
void CDrawingView::ScrollLine(UINT code, int pixels)
{
    try
    {
        CDrawingModel* d = ViewModel();
        if (d && d->lock.IsBusy())
            return;
        m_bPendingRedraw = FALSE;
        const int step = std::abs(pixels);
        if (step == 0)
            return;
        const int h = static_cast<int>(code & 0xFF);
        const int v = static_cast<int>((code >> 8) & 0xFF);
        QScrollBar* hs = horizontalScrollBar();
        QScrollBar* vs = verticalScrollBar();
        // The bars' own steps are put back at the end, since the pixel step is meant for this one
        // action.
        const int savedH = hs->singleStep();
        const int savedV = vs->singleStep();
        hs->setSingleStep(step);
        vs->setSingleStep(step);
        // The bar's line step: the canvas grows at its ends through the action signal.
        if (h == 0 || h == 1)
            hs->triggerAction(h == 1 ? QAbstractSlider::SliderSingleStepAdd
                                     : QAbstractSlider::SliderSingleStepSub);
        if (v == 0 || v == 1)
            vs->triggerAction(v == 1 ? QAbstractSlider::SliderSingleStepAdd
                                     : QAbstractSlider::SliderSingleStepSub);
        hs->setSingleStep(savedH);
        vs->setSingleStep(savedV);
    }
    catch (const std::exception& e)
    {
        ReportViewException((CString(metaObject()->className()) + "::ScrollLine").GetString(), e.what());
    }
}

// At most one branch runs per call, horizontal cases before vertical ones. Near an edge, or at the
// end of a bar's range, the view scrolls by lines; elsewhere it pans with the pointer.
void CDrawingView::AutoScrollOrPan(CPoint pixel, CPoint previous, int* command, int* savedCommand)
{
    const int dx = previous.x - pixel.x;
    const int dy = previous.y - pixel.y;
    const CPoint s = GetScrollPosition();
    const QScrollBar* hs = horizontalScrollBar();
    const QScrollBar* vs = verticalScrollBar();
    // Pointer and view edges are compared in global coordinates. The right and bottom bands also
    // leave out the width of a scroll bar.
    const QPoint c = viewport()->mapToGlobal(QPoint(pixel.x, pixel.y));
    const QRect w(mapToGlobal(QPoint(0, 0)), size());
    const int b = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The step grows as the pointer goes outwards: 5 pixels inside the edge gives 15, 10 pixels
    // outside gives 30.
    if (c.x() < w.left() + 20)
        ScrollLine(0xFF01, w.left() - c.x() + 20);
    else if (s.x >= hs->maximum() && dx > 0)
        ScrollLine(0xFF01, dx);
    else if (c.x() > w.right() - b - 20)
        ScrollLine(0xFF00, c.x() - w.right() + b + 20);
    else if (s.x == 0 && dx < 0)
        ScrollLine(0xFF00, dx);
    else if (c.y() < w.top() + 20)
        ScrollLine(0x01FF, w.top() - c.y() + 20);
    else if (s.y >= vs->maximum() && dy > 0)
        ScrollLine(0x01FF, dy);
    else if (c.y() > w.bottom() - b - 20)
        ScrollLine(0x00FF, c.y() - w.bottom() + b + 20);
    else if (s.y == 0 && dy < 0)
        ScrollLine(0x00FF, dy);
    else
    {
        // The interrupted command is saved once. Later calls of the same drag find 5 already set
        // and must not save it over the real one.
        if (*savedCommand <= 0 && *command != 5)
            *savedCommand = *command;
        *command = 5;
        // A bar without a range keeps its position, so the pan moves only along an axis that can
        // scroll.
        const int nx = hs->maximum() > 0 ? s.x + dx : s.x;
        const int ny = vs->maximum() > 0 ? s.y + dy : s.y;
        ScrollTo(nx, ny, TRUE);
    }
}
