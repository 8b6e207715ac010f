// Move and rotate of every entity kind, and the point rotation shared by the transforms.
#include "drawgeom/EntityTransform.h"
#include "drawgeom/TransformFinish.h"

#include "drawing/CadObject.h"

#include <cmath>

void RotatePointAbout(VERTEX c, double angle, double* x, double* y)
{
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double dx = *x - c.x, dy = *y - c.y;
    *x = c.x + cs * dx - sn * dy;
    *y = c.y + sn * dx + cs * dy;
}

void RotatePointAbout(VERTEX c, double angle, VERTEX* p)
{
    RotatePointAbout(c, angle, &p->x, &p->y);
}

void RotatePointAbout(VERTEX c, double angle, GeoPoint* p)
{
    RotatePointAbout(c, angle, &p->x, &p->y);
}
