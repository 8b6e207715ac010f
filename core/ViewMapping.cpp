/*
 * Derives scale and origin for both axes so that a world rectangle fills a pixel rectangle, after
 * giving a flat world rectangle some thickness.
 */
#include "core/ViewMapping.h"

#include <cmath>

void CViewMapping::ZoomToRect(CRect p, CRectD w, int keepAspect, int verticalOffset)
{
    const double width = w.Width();
    const double height = w.Height();
    if (width == 0.0 && height == 0.0)
        return;
    // A zero scale would make the origins infinite.
    if (p.right == p.left || p.top == p.bottom)
        return;
    // A flat rectangle becomes a square about its line: width 0 and height 10 gain 5 on each side.
    if (width == 0.0)
    {
        w.left -= height / 2;
        w.right += height / 2;
    }
    else if (height == 0.0)
    {
        w.bottom -= width / 2;
        w.top += width / 2;
    }

    double sx = (p.right - p.left) / w.Width();
    double sy = (p.top - p.bottom) / w.Height();
    if (keepAspect)
    {
        double mx, my;
        if (std::fabs(sx) > std::fabs(sy))
        {
            // The smaller magnitude fits both axes, and copysign keeps each axis's direction. With
            // 400 pixels over 100 units and sy = -2, sx drops from 4 to 2 and mx is (200 - 100) /
            // 2 = 50.
            sx = std::copysign(std::fabs(sy), sx);
            mx = (std::fabs((p.right - p.left) / sx) - std::fabs(w.Width())) / 2;
            my = verticalOffset / sy;
        }
        else
        {
            sy = std::copysign(std::fabs(sx), sy);
            mx = 0.0;
            my = (std::fabs((p.bottom - p.top) / sy) - std::fabs(w.Height())) / 2;
        }
        scaleX = sx;
        scaleY = sy;
        originX = w.left - p.left / sx - mx;
        originY = w.bottom - p.bottom / sy - my;
        return;
    }
    if (std::fabs(sx) < 1e-8)
        sx = std::fabs(sy);
    if (std::fabs(sy) < 1e-8)
        sy = -std::fabs(sx);
    scaleX = sx;
    scaleY = sy;
    originX = w.left - p.left / sx;
    originY = w.bottom - p.bottom / sy;
}
