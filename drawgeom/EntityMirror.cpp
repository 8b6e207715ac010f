// Mirror of every entity kind about a line, and the point and angle reflections.
#include "drawgeom/EntityTransform.h"
#include "drawgeom/TransformFinish.h"

#include "drawing/CadObject.h"

#include <cmath>

namespace
{
bool g_mirrorTextReversal = false;
} // namespace

bool GetMirrorTextReversal()
{
    return g_mirrorTextReversal;
}

void SetMirrorTextReversal(bool on)
{
    g_mirrorTextReversal = on;
}

bool IsMirrorLine(VERTEX p1, VERTEX p2)
{
    const double l = std::hypot(p2.x - p1.x, p2.y - p1.y);
    return !std::isfinite(l) || l >= CadTolerance();
}

void MirrorPointAbout(VERTEX p1, VERTEX p2, double* x, double* y)
{
    const double l = std::hypot(p2.x - p1.x, p2.y - p1.y);
    if (!(l > 0.0) || !std::isfinite(l))
        return;
    const double nx = (p2.y - p1.y) / l, ny = (p1.x - p2.x) / l;
    const double d = (*x - p1.x) * nx + (*y - p1.y) * ny;
    *x -= 2.0 * d * nx;
    *y -= 2.0 * d * ny;
}

void MirrorPointAbout(VERTEX p1, VERTEX p2, VERTEX* p)
{
    MirrorPointAbout(p1, p2, &p->x, &p->y);
}

void MirrorPointAbout(VERTEX p1, VERTEX p2, GeoPoint* p)
{
    MirrorPointAbout(p1, p2, &p->x, &p->y);
}

void MirrorDirection(VERTEX p1, VERTEX p2, double* dx, double* dy)
{
    const double l = std::hypot(p2.x - p1.x, p2.y - p1.y);
    if (!(l > 0.0) || !std::isfinite(l))
        return;
    const double nx = (p2.y - p1.y) / l, ny = (p1.x - p2.x) / l;
    const double d = *dx * nx + *dy * ny;
    *dx -= 2.0 * d * nx;
    *dy -= 2.0 * d * ny;
}

void MirrorAngle(VERTEX p1, VERTEX p2, double* angle)
{
    const double t = std::atan2(p2.y - p1.y, p2.x - p1.x);
    *angle = 2.0 * t - *angle;
}
