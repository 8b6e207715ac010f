/*
 * Draws one print page at a time into a white RGB32 image and paints that image on the preview's
 * painter. DrawPage derives a resolution from the target rectangle and hands it to RenderPage,
 * which sizes the image and runs the stored drawer on it. The view is reached only through that
 * drawer.
 */
#include "cadeditor/CadPrintPages.h"

#include "cadeditor/PrintPageTarget.h"
#include "cadeditor/ViewCad.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

CCadPrintPages::CCadPrintPages(CViewCad* view, int pageCount, QSizeF pageMM)
    : CCadPrintPages(
          [view](CPrintPageTarget& target, int page, int count)
          {
              if (view)
                  view->DrawGVK_Stampa(target, page, count);
          },
          pageCount, pageMM)
{
}

CCadPrintPages::CCadPrintPages(PageDrawer drawPage, int pageCount, QSizeF pageMM)
    : m_draw(std::move(drawPage)), m_nPages(std::max(1, pageCount)), m_pageMM(pageMM)
{
}

QSizeF CCadPrintPages::GetPageSizeMM(int /*page*/) const
{
    return m_pageMM;
}

QImage CCadPrintPages::RenderPage(int page, double dpiX, double dpiY)
{
    // Adding 0.5 rounds to the nearest pixel: 210 mm at 96 dpi is 793.7, so 794.
    const int w = static_cast<int>(m_pageMM.width() * dpiX / 25.4 + 0.5);
    const int h = static_cast<int>(m_pageMM.height() * dpiY / 25.4 + 0.5);
    if (w <= 0 || h <= 0 || !m_draw)
        return QImage();
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    CPrintPageTarget target = CPrintPageTarget::ForImage(&image, dpiX, dpiY, true);
    m_draw(target, page, m_nPages);
    return image;
}

void CCadPrintPages::DrawPage(int page, QPainter& painter, const QRectF& target)
{
    if (!(m_pageMM.width() > 0) || !(m_pageMM.height() > 0) || target.isEmpty())
        return;
    // The page at the pixels it covers, never above the largest side.
    const double shrink = std::min(1.0, kMaxSide / std::max(target.width(), target.height()));
    // The inverse of the sizing in RenderPage, so the image gets the target's pixels: a target
    // 8000 wide and no taller has shrink 0.5 and an image 4000 wide.
    const double dpiX = target.width() * shrink * 25.4 / m_pageMM.width();
    const double dpiY = target.height() * shrink * 25.4 / m_pageMM.height();
    const QImage image = RenderPage(page, dpiX, dpiY);
    if (!image.isNull())
        painter.drawImage(target, image);
}
