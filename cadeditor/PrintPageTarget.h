#pragma once
// CPrintPageTarget: where one printed page goes. Either the painter of a print job (a band
// is an image drawn at its row, a page drawn in one piece is recorded as a picture and
// replayed, so that it stays vector), or an image of any pixel format (a preview page or a
// raster file: bands are converted to its pixels row by row).
#include "platform/gdi/DrawSink.h"

#include <QImage>
#include <QSize>

#include <functional>

class QPainter;

class CPrintPageTarget
{
public:
    // The job's painter, active on a device of the page size and resolution.
    static CPrintPageTarget ForPainter(QPainter* painter, QSize pixels, double dpiX, double dpiY);
    // The image takes the page; preview pages are drawn in one pass.
    static CPrintPageTarget ForImage(QImage* image, double dpiX, double dpiY, bool preview);

    QSize Pixels() const { return m_pixels; }
    double DpiX() const { return m_dpiX; }
    double DpiY() const { return m_dpiY; }
    bool IsPreview() const { return m_bPreview; }
    // Pen plotters take no bands; there are none here.
    bool IsPlotter() const { return false; }

    // The band's rows go to the page from row top on.
    void PutBand(const QImage& band, int top);
    // The page drawn in one piece through a sink on the target.
    void DrawDirect(const std::function<void(CDrawSink* sink)>& draw);
    // Plain painting over the page (the cut marks).
    void Overlay(const std::function<void(QPainter& painter)>& paint);

private:
    CPrintPageTarget() = default;

    QPainter* m_pPainter = nullptr;
    QImage* m_pImage = nullptr;
    QSize m_pixels;
    double m_dpiX = 96;
    double m_dpiY = 96;
    bool m_bPreview = false;
};
