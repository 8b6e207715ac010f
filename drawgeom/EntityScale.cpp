// Uniform scaling of every entity kind about a base point.
#include "drawgeom/EntityTransform.h"
#include "drawgeom/TransformFinish.h"

#include "drawing/CadObject.h"

void ScalePointAbout(VERTEX b, double k, double* x, double* y)
{
    *x = b.x + (*x - b.x) * k;
    *y = b.y + (*y - b.y) * k;
}

void ScalePointAbout(VERTEX b, double k, VERTEX* p)
{
    ScalePointAbout(b, k, &p->x, &p->y);
}

void ScalePointAbout(VERTEX b, double k, GeoPoint* p)
{
    ScalePointAbout(b, k, &p->x, &p->y);
}
