// Raster images and rich-text boxes drawn into their pixel rectangle through the render
// context: the picture, the white ground of opaque boxes, the selection overlay, the frame.
#include "drawgeom/RasterRichTextDraw.h"

#include "core/Transform2D.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRichTextData.h"

#include "platform/richtext/RichTextPicture.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace
{
// Pixel rectangle of a box about the origin (placed by the context's world transform), or
// about the centre's pixel when the box is neither turned nor transformed. True when the
// world transform was set.
bool PlaceBox(CCadDC* dc, const VERTEX& centre, double rotation, const CTransform2D* placement, int* dx,
              int* dy)
{
    *dx = *dy = 0;
    if (std::fabs(rotation) >= 1e-7 || (placement && !placement->IsIdentity()))
    {
        CTransform2D m;
        m.Rotate(rotation);
        if (placement)
            m.Multiply(*placement);
        dc->SetPlacementTransform(centre, &m);
        return true;
    }
    *dx = dc->mapping->ToPixelX(centre.x);
    *dy = dc->mapping->ToPixelY(centre.y);
    return false;
}

CRect Normalised(int l, int t, int r, int b)
{
    return CRect(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
}
} // namespace

void DrawSelectionPattern(CCadDC* dc, int left, int top, int right, int bottom, int color)
{
    if (!dc || !dc->target)
        return;
    COLORREF c = RGB(96, 96, 96);
    if (color >= 0)
    {
        const COLORREF k = static_cast<COLORREF>(color);
        c = RGB(GetRValue(k) / 2, GetGValue(k) / 2, GetBValue(k) / 2);
    }
    CDrawStateSaver clip(dc, CDrawStateSaver::kClip);
    dc->target->PatternInvert(Normalised(left, top, right, bottom), c);
}

BOOL CCadObject::DrawRasterImage(CCadDC* dc, int left, int top, int right, int bottom)
{
    CCadRasterData* d = GetRasterData();
    if (!d || !d->HasImage() || !dc || !dc->target)
        return FALSE;
    // Left, top is where the picture's first pixel goes: reversed edges mirror it.
    dc->target->DrawImage(QRectF(QPointF(left, top), QPointF(right, bottom)), d->image);
    return TRUE;
}

BOOL CCadObject::DrawRaster(CCadDC* dc)
{
    CCadRasterData* d = GetRasterData();
    if (!d || !dc || !dc->target || !dc->mapping)
        return FALSE;
    const CViewMapping& m = *dc->mapping;
    const int bx = m.LengthToPixels(d->width / 2.0);
    const int by = m.LengthToPixelsY(d->height / 2.0);
    int dx, dy;
    const bool placed = PlaceBox(dc, d->insertion, d->rotation, d->transform.get(), &dx, &dy);
    // The picture's top row at the box's upper side in the drawing.
    const int left = dx - bx, right = dx + bx, top = dy + by, bottom = dy - by;
    BOOL drawn = FALSE;
    if (std::abs(right - left) > 10 || std::abs(bottom - top) > 10)
        drawn = DrawRasterImage(dc, left, top, right, bottom);
    if (IsSelected())
        DrawSelectionPattern(dc, left, top, right, bottom, -1);
    if (placed)
        dc->ResetWorldTransform();
    // A picture too small to show, one without its image and a selected one show the frame.
    if (!drawn || IsSelected() || !d->HasImage())
        DrawCurvePath(dc, GetGeometry(0));
    return TRUE;
}

BOOL CCadObject::UpdateRichTextMetafile(CCadDC* dc)
{
    CCadRichTextData* d = GetRichTextData();
    if (!d || !dc)
        return FALSE;
    if (!(d->textScale > 0.0) || !std::isfinite(d->textScale))
        return FALSE;
    const double pw = dc->PaperToDrawing(d->width / d->textScale);
    const double ph = dc->PaperToDrawing(d->height / d->textScale);
    // Beyond 10 m on paper a frame is no text box any more: nothing is laid out.
    if (!std::isfinite(pw) || !std::isfinite(ph) || std::fabs(pw) > 1e4 || std::fabs(ph) > 1e4)
        return FALSE;
    const int a = static_cast<int>(pw);
    const int b = static_cast<int>(ph);
    if (d->hasPicture && d->pictureWidth == a && d->pictureHeight == b)
        return TRUE;
    d->DropPicture();
    if (d->rtf.isEmpty())
        return FALSE;
    d->pictureWidth = a;
    d->pictureHeight = b;
    d->hasPicture = RenderRichTextPicture(d->rtf, 10 * a, 10 * b, &d->picture);
    return d->hasPicture;
}

BOOL CCadObject::DrawRichText(CCadDC* dc)
{
    CCadRichTextData* d = GetRichTextData();
    if (!d || !dc || !dc->target || !dc->mapping)
        return FALSE;
    const CViewMapping& m = *dc->mapping;
    const int bx = m.LengthToPixels(d->width / 2.0);
    const int by = std::abs(m.LengthToPixelsY(d->height / 2.0));
    int dx, dy;
    const bool placed = PlaceBox(dc, d->centre, d->rotation, d->transform.get(), &dx, &dy);
    const int left = dx - bx, right = dx + bx, top = dy - by, bottom = dy + by;
    if (d->opaque)
    {
        QPainterPath ground;
        ground.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        dc->target->FillPath(ground, RGB(255, 255, 255), 255);
    }
    bool drawn = false;
    if (std::abs(right - left) > 5 || std::abs(bottom - top) > 5)
    {
        UpdateRichTextMetafile(dc);
        const int mx = static_cast<int>(d->margin / 100.0 * (right - left));
        const int my = static_cast<int>(d->margin / 100.0 * (bottom - top));
        if (d->hasPicture)
        {
            dc->target->DrawPicture(QRectF(QPointF(left + mx, top + my), QPointF(right - mx, bottom - my)),
                                    d->picture, 10 * d->pictureWidth, 10 * d->pictureHeight);
            drawn = true;
        }
    }
    if (IsSelected())
        DrawSelectionPattern(dc, left, top, right, bottom, -1);
    if (placed)
        dc->ResetWorldTransform();
    if (!drawn || IsSelected())
        DrawCurvePath(dc, GetGeometry(0));
    return TRUE;
}

void DrawRasterKind(CCadObject* o, CCadDC* dc)
{
    o->DrawRaster(dc);
}

void DrawRichTextKind(CCadObject* o, CCadDC* dc)
{
    o->DrawRichText(dc);
}
