#pragma once
// CCadPrintPages: the pages of a CAD view's print job for the multi-page preview. Each page
// is drawn by the view's printing in one pass into an image at the preview's scale.
#include "controls/MultiPagePreviewView.h"

#include <QSizeF>

#include <functional>

class CPrintPageTarget;
class CViewCad;

class CCadPrintPages : public CPreviewPageSource
{
public:
    // The view is not owned; pageMM is the printer's page.
    CCadPrintPages(CViewCad* view, int pageCount, QSizeF pageMM);
    // Another view's printing: drawPage draws page of count on the target.
    using PageDrawer = std::function<void(CPrintPageTarget& target, int page, int count)>;
    CCadPrintPages(PageDrawer drawPage, int pageCount, QSizeF pageMM);

    int GetMinPage() const override { return 1; }
    int GetMaxPage() const override { return m_nPages; }
    QSizeF GetPageSizeMM(int page) const override;
    void DrawPage(int page, QPainter& painter, const QRectF& target) override;

    // The image of a page at the resolution, as the preview draws it.
    QImage RenderPage(int page, double dpiX, double dpiY);

    // Pages are drawn at most this many pixels on their longer side; larger views scale them.
    static constexpr int kMaxSide = 4000;

private:
    PageDrawer m_draw;
    int m_nPages;
    QSizeF m_pageMM;
};
