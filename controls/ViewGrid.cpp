/*
 * Draws the grid by walking whole steps along two rotated axes from the grid's offset point.
 * Candidate nodes around the visible area are turned back into world coordinates, filtered, and
 * drawn as pixel-sized crosses. The clip and pen changes stay between SaveState and RestoreState.
 */
#include "controls/ViewGrid.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "platform/gdi/DrawSink.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void DrawViewGrid(CDrawSink* sink, const CViewMapping& mapping, const CRectD& visible, const CRectD& world,
                  COLORREF color)
{
    if (!sink)
        return;
    const double gx = g_Opzioni.m_dGridSizeX;
    const double gy = g_Opzioni.m_dGridSizeY;
    // The negated tests also turn away NaN sizes. A size of 5 at scale 2 gives 10 pixels, so
    // nothing is drawn.
    if (!(gx > 0) || !(gy > 0) || std::min(gx, gy) * std::fabs(mapping.scaleX) <= 10)
        return;
    const int state = sink->SaveState();
    sink->IntersectClip(mapping.ToPixelRect(world));
    sink->SetPen(PS_SOLID, 0, color);
    const double a = g_Opzioni.m_dGridAngle * std::numbers::pi / 180.0;
    const double ux = std::cos(a), uy = std::sin(a);
    const double vx = -uy, vy = ux;
    const double ox = g_Opzioni.m_dGridOffsetX, oy = g_Opzioni.m_dGridOffsetY;
    // The node nearest below the lower-left corner, then twice the larger side each way.
    const double px = visible.left - ox, py = visible.bottom - oy;
    // Projects the corner on each axis and rounds down, also for negatives. At angle 0, px = 25
    // and gx = 10 give i0 = 2.
    const long long i0 = static_cast<long long>(std::floor((px * ux + py * uy) / gx));
    const long long j0 = static_cast<long long>(std::floor((px * vx + py * vy) / gy));
    const double side = std::max(visible.Width(), visible.Height());
    // The visible diagonal is at most about 1.42 times the larger side, so twice that side covers
    // any angle.
    const long long n = static_cast<long long>(std::ceil(2 * side / gx));
    const long long m = static_cast<long long>(std::ceil(2 * side / gy));
    CRectD inside = visible;
    // Keeps nodes just outside the edge, whose arms may still reach in.
    inside.InflateRect(gx, gy);
    for (long long j = -m; j <= m; ++j)
        for (long long i = -n; i <= n; ++i)
        {
            const double s = static_cast<double>(i0 + i) * gx;
            const double t = static_cast<double>(j0 + j) * gy;
            const double x = ox + s * ux + t * vx;
            const double y = oy + s * uy + t * vy;
            if (x < inside.left || x > inside.right || y < inside.bottom || y > inside.top)
                continue;
            const int cx = mapping.ToPixelX(x), cy = mapping.ToPixelY(y);
            const CDrawPoint h[2] = {{cx - 2, cy}, {cx + 3, cy}};
            const CDrawPoint v[2] = {{cx, cy - 2}, {cx, cy + 3}};
            sink->Polyline(h, 2);
            sink->Polyline(v, 2);
        }
    sink->RestoreState(state);
}
