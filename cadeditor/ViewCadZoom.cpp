// The CAD view: zoom steps and the scroll sizes of the canvas.
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "drawing/CadDrawing.h"

#include <QScrollBar>

#include <cmath>

// Starts from the model's extents and widens them with each attached drawing that has extents of
// its own. Attached drawings with a null rectangle are left out, and if nothing at all has extents
// the result is a fixed area of 297 by 210 units, so the caller never gets a null rectangle.
CRectD CViewCad::ZoomExtentsRect()
{
    CRectD e = ModelExtents();
    if (m_pDocument)
        for (int i = 0; i < m_pDocument->GetAttached().GetSize(); ++i)
        {
            CRectD a;
            m_pDocument->GetAttached().GetAt(i)->GetExtents(&a);
            if (!a.IsRectNull())
                e.UnionRect(e, a);
        }
    if (e.IsRectNull())
        e.SetRect(0, 0, 297, 210);
    return e;
}

bool CViewCad::RasterPixelRect(QRectF* rect) const
{
    CCadDrawing* d = GetDrawing();
    if (!d || !d->background.HasImage())
        return false;
    const CRectD& r = d->background.imageRect;
    const CViewMapping& m = m_mapping;
    // A negative scale swaps the order of the edges, so the rectangle is built from the smaller
    // and larger value. With originY 100 and scaleY -2, top 100 maps to 0 and bottom 0 to 200.
    const double x1 = (r.left - m.originX) * m.scaleX, x2 = (r.right - m.originX) * m.scaleX;
    const double y1 = (r.top - m.originY) * m.scaleY, y2 = (r.bottom - m.originY) * m.scaleY;
    *rect = QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
    return true;
}

void CViewCad::ZoomToRasterResolution()
{
    CCadDrawing* d = GetDrawing();
    QRectF pixels;
    if (!d || !RasterPixelRect(&pixels))
        return;
    const CBackgroundImage& b = d->background;
    // A pixelRect size of zero or less means the image's own size is used.
    const double iw = b.pixelRect[2] > 0 ? b.pixelRect[2] : b.image.width();
    const double ih = b.pixelRect[3] > 0 ? b.pixelRect[3] : b.image.height();
    if (!(iw > 0) || !(ih > 0) || !(pixels.width() > 0))
        return;
    const CRectD& r = b.imageRect;
    const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // Each pass zooms and then measures again, at most five times. An image 1000 pixels wide drawn
    // over 250 gives factor 4, so the window shrinks to a quarter of its width. Another pass
    // follows only while the width is off by more than one pixel and the height is still short.
    for (int pass = 0; pass < 5; ++pass)
    {
        // The window shows 1 / factor of what it shows now, centred on the raster.
        const double factor = iw / pixels.width();
        const CRectD v = GetVisibleWorldRect();
        const double w = v.Width() / factor / 2, h = v.Height() / factor / 2;
        CRectD target;
        target.SetRect(cx - w, cy + h, cx + w, cy - h);
        ZoomWindow(target, false);
        RasterPixelRect(&pixels);
        if (!(std::fabs(pixels.width() - iw) > 1 && pixels.height() < ih - 1))
            break;
    }
    m_bRasterFit = TRUE;
    Redraw(false);
}
