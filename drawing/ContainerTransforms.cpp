// Transforms of every entity of a container, in array order. Move, rotate and
// uniform scale reach erased entities too (undo may bring them back in place);
// the others, which can append pieces, visit only the entities that were there
// before the loop.
#include "drawing/GVKCurves.h"

#include "core/Transform2D.h"
#include "drawing/CadObject.h"

int CGVKCurves::MoveAll(double dx, double dy)
{
    for (CCadObject* o : *this)
        o->Move(dx, dy);
    return GetSize();
}

void CGVKCurves::RotateAll(VERTEX centre, double angle)
{
    for (CCadObject* o : *this)
        o->Rotate(centre, angle);
}

void CGVKCurves::ScaleAll(VERTEX base, double k)
{
    for (CCadObject* o : *this)
        o->Scale(base, k);
}

void CGVKCurves::ScaleXYAll(VERTEX base, double sx, double sy)
{
    const int count = GetSize();
    for (int i = 0; i < count; ++i)
        if (CCadObject* o = GetAt(i); o && !o->IsErased())
            o->ScaleXY(base, sx, sy, this, nullptr, 1);
}

int CGVKCurves::MirrorAll(VERTEX p1, VERTEX p2)
{
    int count = 0;
    for (CCadObject* o : *this)
        if (!o->IsErased())
        {
            o->Mirror(p1, p2);
            ++count;
        }
    return count;
}

void CGVKCurves::TransformAll(const CTransform2D* t)
{
    if (!t || t->IsIdentity())
        return;
    if (t->IsTranslationOnly())
    {
        MoveAll(t->c, t->f);
        return;
    }
    const int count = GetSize();
    for (int i = 0; i < count; ++i)
        if (CCadObject* o = GetAt(i); o && !o->IsErased())
            o->Transform(t, this, nullptr, 1);
}
