#include "elements/FlatLayout.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <cmath>

namespace
{
constexpr double kStart = -0.7853981633974483;
constexpr double kStep = 0.004363323129985824;
constexpr double kEnd = 0.785398163397448;

VERTEX Origin()
{
    VERTEX v{};
    return v;
}

CRectD Box(CCadObject* o)
{
    CRectD r;
    o->InvalidateCache();
    o->GetExtents(&r);
    return r;
}
} // namespace

double RotateToSmallestBox(CGVKCurves* entities)
{
    if (!entities)
        return kStart;
    CGVKCurves copies(entities);
    for (int i = 0; i < entities->GetSize(); ++i)
        copies.AddCopy(entities->GetAt(i), nullptr, kKeepLayer);
    for (int i = 0; i < copies.GetSize(); ++i)
        copies.GetAt(i)->Rotate(Origin(), kStart);
    double bestArea = 1e20, bestAngle = kStart;
    // The angle is counted in steps so that the last one lands on +45 degrees.
    for (int step = 0;; ++step)
    {
        const double a = kStart + step * kStep;
        if (a > kEnd)
            break;
        if (step > 0)
            for (int i = 0; i < copies.GetSize(); ++i)
                copies.GetAt(i)->Rotate(Origin(), kStep);
        if (copies.GetSize() > 0)
        {
            copies.RecalcExtents(FALSE);
            CRectD r;
            copies.GetExtents(&r, FALSE);
            const double area = std::fabs(r.right - r.left) * std::fabs(r.top - r.bottom);
            if (area < bestArea)
            {
                bestArea = area;
                bestAngle = a;
            }
        }
    }
    for (int i = 0; i < entities->GetSize(); ++i)
        entities->GetAt(i)->Rotate(Origin(), bestAngle);
    entities->RecalcExtents(FALSE);
    return bestAngle;
}

void LayOutInRow(CGVKCurves* entities, double gap)
{
    if (!entities)
        return;
    for (int i = 1; i < entities->GetSize(); ++i)
    {
        const CRectD l = Box(entities->GetAt(i - 1));
        CCadObject* o = entities->GetAt(i);
        const CRectD r = Box(o);
        o->Move(gap + l.right - r.left, 0);
        o->InvalidateCache();
    }
    entities->RecalcExtents(FALSE);
}
