// Rich-text boxes and raster images carry the same placement: a centre, a width, a height,
// a rotation and a transform of their own. Each operation changes these and rebuilds the
// frame, or moves the frame along where the placement rule does so itself.
#include "drawgeom/RasterRichTextTransforms.h"

#include "core/Transform2D.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRichTextData.h"
#include "geokernel/GeoCurve.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// The fields both kinds share, borrowed from the record.
struct Box
{
    VERTEX* centre = nullptr;
    double* width = nullptr;
    double* height = nullptr;
    double* rotation = nullptr;
    CTransform2D* transform = nullptr;
    bool raster = false;
    explicit operator bool() const { return centre != nullptr; }
};

Box BoxOf(CCadObject& o)
{
    Box b;
    if (CCadRasterData* r = o.GetRasterData())
    {
        if (!r->transform)
            r->transform = std::make_unique<CTransform2D>();
        b = Box{&r->insertion, &r->width, &r->height, &r->rotation, r->transform.get(), true};
    }
    else if (CCadRichTextData* t = o.GetRichTextData())
    {
        if (!t->transform)
            t->transform = std::make_unique<CTransform2D>();
        b = Box{&t->centre, &t->width, &t->height, &t->rotation, t->transform.get(), false};
    }
    return b;
}

void Rebuild(CCadObject& o, const Box& b)
{
    if (b.raster)
        o.RebuildRasterOutline();
    else
        o.RebuildRichTextOutline();
}

void RotatePoint(VERTEX* p, double cx, double cy, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = p->x - cx, y = p->y - cy;
    p->x = cx + c * x - s * y;
    p->y = cy + s * x + c * y;
}

void ClearKeepProportions(CCadObject& o)
{
    if (CCadRasterData* r = o.GetRasterData())
        r->keepProportions = 0;
}

// The length of the vector of the size along the angle under the factors, with the size's
// sign: a mirrored picture stays mirrored.
double ScaledSize(double size, double angle, double sx, double sy)
{
    const double x = size * std::cos(angle) * sx;
    const double y = size * std::sin(angle) * sy;
    return std::copysign(std::hypot(x, y), size);
}

void Move(CCadObject& o, double dx, double dy)
{
    if (Box b = BoxOf(o))
    {
        b.centre->x += dx;
        b.centre->y += dy;
    }
}

void Rotate(CCadObject& o, double cx, double cy, double angle)
{
    Box b = BoxOf(o);
    if (!b)
        return;
    if (b.transform->IsIdentity())
    {
        if (o.curve)
            GeoCurveRotate(o.curve.get(), {cx, cy}, angle);
        *b.rotation += angle;
        RotatePoint(b.centre, cx, cy, angle);
        return;
    }
    b.transform->RotateAbout(0.0, 0.0, angle);
    RotatePoint(b.centre, cx, cy, angle);
    Rebuild(o, b);
}

void Mirror(CCadObject& o, double x1, double y1, double x2, double y2, double turn)
{
    Box b = BoxOf(o);
    const double dx = x2 - x1, dy = y2 - y1;
    if (!b || (std::fabs(dx) < 1e-7 && std::fabs(dy) < 1e-7))
        return;
    CTransform2D m;
    m.MirrorLine(x1, y1, x2, y2);
    m.TransformPoint(b.centre->x, b.centre->y);
    const double t = std::atan2(dy, dx);
    double a = 2.0 * t - *b.rotation + turn;
    WrapIntoRange(&a, 0.0, 2.0 * kPi);
    *b.rotation = a;
    Rebuild(o, b);
}

void Scale(CCadObject& o, double bx, double by, double k)
{
    Box b = BoxOf(o);
    if (!b)
        return;
    if (o.curve)
        GeoCurveScale(o.curve.get(), {bx, by}, k);
    *b.width *= k;
    *b.height *= k;
    b.centre->x = bx + (b.centre->x - bx) * k;
    b.centre->y = by + (b.centre->y - by) * k;
}

void ScaleXY(CCadObject& o, double bx, double by, double sx, double sy)
{
    Box b = BoxOf(o);
    if (!b)
        return;
    ClearKeepProportions(o);
    *b.width = ScaledSize(*b.width, *b.rotation, sx, sy);
    *b.height = ScaledSize(*b.height, *b.rotation + kPi / 2.0, sx, sy);
    b.centre->x = bx + (b.centre->x - bx) * sx;
    b.centre->y = by + (b.centre->y - by) * sy;
    Rebuild(o, b);
}

// The linear part of t: its translation elements set to 0.
CTransform2D LinearPart(const CTransform2D& t)
{
    CTransform2D l = t;
    l.SetElement(0, 2, 0.0);
    l.SetElement(1, 2, 0.0);
    return l;
}

void Transform(CCadObject& o, const CTransform2D& t)
{
    Box b = BoxOf(o);
    if (!b)
        return;
    ClearKeepProportions(o);
    CTransform2D copy = t;
    // A reflection that keeps the x axis passes the scale test, but it turns a turned box the
    // other way: only the orientation-keeping ones take the size-only step.
    if (copy.IsScaleWithoutRotation() && copy.PreservesOrientation())
    {
        double wa = *b.rotation, wl = *b.width;
        copy.TransformPolar(wa, wl);
        double ha = *b.rotation + kPi / 2.0, hl = *b.height;
        copy.TransformPolar(ha, hl);
        *b.width = std::copysign(std::fabs(wl), *b.width);
        *b.height = std::copysign(std::fabs(hl), *b.height);
        t.TransformPoint(b.centre->x, b.centre->y);
    }
    else if (b.transform->IsIdentity())
    {
        const double r0 = *b.rotation;
        double r1 = r0;
        t.TransformAngle(r1);
        *b.rotation = r1;
        t.TransformPoint(b.centre->x, b.centre->y);
        CTransform2D own;
        own.Rotate(r0 - r1);
        own.Multiply(LinearPart(t));
        *b.transform = own;
    }
    else
    {
        // The box's own transform stays inside the new one, so that a second shear keeps
        // what the first made.
        const double r0 = *b.rotation;
        *b.rotation = 0.0;
        t.TransformPoint(b.centre->x, b.centre->y);
        CTransform2D own;
        own.Rotate(r0);
        own.Multiply(*b.transform);
        own.Multiply(LinearPart(t));
        *b.transform = own;
    }
    Rebuild(o, b);
}
} // namespace

void MoveRichText(CCadObject& o, double dx, double dy)
{
    Move(o, dx, dy);
}

void MoveRaster(CCadObject& o, double dx, double dy)
{
    Move(o, dx, dy);
}

void RotateRichText(CCadObject& o, VERTEX centre, double angle, CUndoStep*)
{
    Rotate(o, centre.x, centre.y, angle);
}

void RotateRaster(CCadObject& o, VERTEX centre, double angle, CUndoStep*)
{
    Rotate(o, centre.x, centre.y, angle);
}

void MirrorRichText(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    // The box's text keeps reading left to right: half a turn more than the picture.
    Mirror(o, p1.x, p1.y, p2.x, p2.y, kPi);
}

void MirrorRaster(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    Mirror(o, p1.x, p1.y, p2.x, p2.y, 0.0);
}

void ScaleRichText(CCadObject& o, VERTEX base, double k)
{
    Scale(o, base.x, base.y, k);
}

void ScaleRaster(CCadObject& o, VERTEX base, double k)
{
    Scale(o, base.x, base.y, k);
}

void ScaleXYRichText(CCadObject& o, VERTEX base, double sx, double sy)
{
    ScaleXY(o, base.x, base.y, sx, sy);
}

void ScaleXYRaster(CCadObject& o, VERTEX base, double sx, double sy)
{
    ScaleXY(o, base.x, base.y, sx, sy);
}

void TransformRichText(CCadObject& o, const CTransform2D& t)
{
    Transform(o, t);
}

void TransformRaster(CCadObject& o, const CTransform2D& t)
{
    Transform(o, t);
}
