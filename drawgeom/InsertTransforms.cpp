/*
 * Carries block inserts and external references through moves, turns, mirrors and scalings,
 * changing the placement transform and the placed entities by the same step so that they stay in
 * register. The reference rows forward to the insert rows, which tell the two kinds apart through
 * Content, Placement and a type check before the outline is rebuilt. The two general transforms
 * work differently: the object changes itself first, and its content is then expanded or reloaded
 * instead of being mapped entity by entity.
 */
#include "drawgeom/InsertTransforms.h"

#include "core/Transform2D.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"

namespace
{
// The entities placed inside the entity: an insert's expansion, a reference's drawing.
CGVKCurves* Content(const CCadObject& o)
{
    // An object that is not a block insert is looked up as a reference, so the result is
    // meaningful for these two kinds.
    return o.type == CAD_OBJ_BLOCK_INSERT ? o.GetInsertContainer() : o.GetXRefContainer();
}

CTransform2D* Placement(const CCadObject& o)
{
    if (CCadBlockInsertData* d = o.GetBlockInsertData())
        return &d->transform;
    if (CCadXRefData* d = o.GetXRefData())
        return &d->transform;
    return nullptr;
}

// Null slots and erased entities are passed over, and an object without a container is left alone.
// The count is taken once, before fn runs.
template <class Fn> void ForContent(const CCadObject& o, Fn fn)
{
    CGVKCurves* c = Content(o);
    if (!c)
        return;
    const int n = c->GetSize();
    for (int i = 0; i < n; ++i)
        if (CCadObject* e = c->GetAt(i); e && !e->IsErased())
            fn(*e);
}

void MapOutline(CCadObject& o, const CTransform2D& t)
{
    if (o.curve)
    {
        t.TransformCurve(o.curve.get());
        GeoCurveUpdateBox(o.curve.get());
    }
}
} // namespace

void MoveInsertKind(CCadObject& o, double dx, double dy)
{
    if (CTransform2D* t = Placement(o))
        t->Translate(dx, dy);
    ForContent(o, [&](CCadObject& e) { e.Move(dx, dy); });
}

void MoveXRefKind(CCadObject& o, double dx, double dy)
{
    MoveInsertKind(o, dx, dy);
}

void RotateInsertKind(CCadObject& o, VERTEX c, double a, CUndoStep* undo)
{
    // r holds this turn alone. The placement accumulates earlier changes as well, and the outline
    // curve has already been through those.
    CTransform2D r;
    r.RotateAbout(c.x, c.y, a);
    MapOutline(o, r);
    ForContent(o, [&](CCadObject& e) { e.Rotate(c, a, undo); });
    if (CTransform2D* t = Placement(o))
        t->RotateAbout(c.x, c.y, a);
    if (o.type == CAD_OBJ_BLOCK_INSERT)
        o.RebuildInsertOutline();
}

void RotateXRefKind(CCadObject& o, VERTEX c, double a, CUndoStep* undo)
{
    RotateInsertKind(o, c, a, undo);
}

void MirrorInsertKind(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep* undo)
{
    ForContent(o, [&](CCadObject& e) { e.Mirror(p1, p2, undo); });
    CTransform2D m;
    m.MirrorLine(p1.x, p1.y, p2.x, p2.y);
    if (CTransform2D* t = Placement(o))
        t->MirrorLine(p1.x, p1.y, p2.x, p2.y);
    MapOutline(o, m);
}

void MirrorXRefKind(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep* undo)
{
    MirrorInsertKind(o, p1, p2, undo);
}

void ScaleInsertKind(CCadObject& o, VERTEX b, double k)
{
    ForContent(o, [&](CCadObject& e) { e.Scale(b, k); });
    CTransform2D s;
    s.ScaleAbout(b.x, b.y, k, k);
    MapOutline(o, s);
    if (CTransform2D* t = Placement(o))
        t->ScaleAbout(b.x, b.y, k, k);
    if (o.type == CAD_OBJ_BLOCK_INSERT)
        o.RebuildInsertOutline();
}

void ScaleXRefKind(CCadObject& o, VERTEX b, double k)
{
    ScaleInsertKind(o, b, k);
}

void ScaleXYInsertKind(CCadObject& o, VERTEX b, double sx, double sy)
{
    CGVKCurves* c = Content(o);
    // c is not null inside the lambda, because ForContent returns before calling it when there is
    // no container.
    ForContent(o, [&](CCadObject& e) { e.ScaleXY(b, sx, sy, c, nullptr, 1); });
    CTransform2D s;
    s.ScaleAbout(b.x, b.y, sx, sy);
    MapOutline(o, s);
    if (CTransform2D* t = Placement(o))
        t->ScaleAbout(b.x, b.y, sx, sy);
    if (o.type == CAD_OBJ_BLOCK_INSERT)
        o.RebuildInsertOutline();
}

void ScaleXYXRefKind(CCadObject& o, VERTEX b, double sx, double sy)
{
    ScaleXYInsertKind(o, b, sx, sy);
}

void TransformInsertKind(CCadObject& o, const CTransform2D& t)
{
    o.TransformInsert(t);
    o.ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
}

void TransformXRefKind(CCadObject& o, const CTransform2D& t)
{
    o.TransformXRef(t);
    o.ReloadXRef(CString());
}
