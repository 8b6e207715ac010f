// The view body: painting through the back buffer and the screen bitmap, the quick zoom
// preview, the fast scroll, the cursor cross, the grid, the origin mark and the raster.
#include "cadeditor/CacheSink.h"
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/DrawingView.h"
#include "controls/ViewGrid.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/OsMarkers.h"
#include "drawing/CadObject.h"
#include "drawing/DrawingModel.h"
#include "platform/gdi/PainterSink.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace
{
// A COLORREF keeps red in the lowest byte and blue in the third, the reverse of Qt's packed order,
// so the bytes are taken apart one by one: 0xFFFF00 becomes cyan.
QColor ToQColor(COLORREF c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
} // namespace

void CDrawingView::UpdateMapping()
{
    const CSize total = GetTotalSize();
    // The margin is the larger marker size plus 2 pixels, so a pick box or snap marker at the edge
    // of the world still fits on the canvas: sizes 5 and 10 leave 12 pixels.
    const int margin = std::max(g_Opzioni.m_iPickBoxSizePixel, g_Opzioni.m_iAutosnapmarkerSizePixel) + 2;
    m_dWorldWidth = m_rcWorld.Width();
    m_dWorldHeight = m_rcWorld.Height();
    m_mapping.ZoomToRect(CRect(margin, margin, total.cx - margin, total.cy - margin), m_rcWorld, 1, 0);
}

// The mapping works in canvas pixels, so the scroll position is added before converting.
// WorldToClient takes it off again after converting, and the two must stay each other's inverse.
void CDrawingView::ClientToWorld(int px, int py, double* x, double* y) const
{
    const CPoint s = GetScrollPosition();
    *x = m_mapping.ToWorldX(px + s.x);
    *y = m_mapping.ToWorldY(py + s.y);
}

QPoint CDrawingView::WorldToClient(double x, double y) const
{
    const CPoint s = GetScrollPosition();
    return QPoint(m_mapping.ToPixelX(x) - s.x, m_mapping.ToPixelY(y) - s.y);
}

CRectD CDrawingView::GetVisibleWorldRect() const
{
    const QSize vp = viewport()->size();
    double x1, y1, x2, y2;
    ClientToWorld(0, 0, &x1, &y1);
    ClientToWorld(vp.width(), vp.height(), &x2, &y2);
    CRectD r;
    r.SetRect(x1, y1, x2, y2);
    return r;
}

// Pairs each piece of the bitmap with the part of the destination it fills. Up to 31999 pixels a
// side, one pair covers everything; beyond that, both are cut into the same number of columns and
// rows. An empty destination or bitmap gives no pairs.
std::vector<std::pair<QRect, QRect>> CDrawingView::RasterTiles(const QRect& dest, const QSize& bitmap)
{
    std::vector<std::pair<QRect, QRect>> out;
    if (dest.width() <= 0 || dest.height() <= 0 || bitmap.isEmpty())
        return out;
    if (dest.width() <= 31999 && dest.height() <= 31999)
    {
        out.emplace_back(QRect(QPoint(0, 0), bitmap), dest);
        return out;
    }
    // Aims at tiles of about 1000 pixels, rounding the count up in nearly all cases: 40500 pixels
    // give 41 tiles.
    const int n = std::max(1, static_cast<int>(dest.width() / 1000.0 + 0.99));
    const int m = std::max(1, static_cast<int>(dest.height() / 1000.0 + 0.99));
    // Each edge is computed from its index, not by adding up tile widths, so neighbouring
    // destination tiles meet without gap or overlap. With 40500 pixels in 41 tiles the second edge
    // is 988: the first tile ends at 987, the next begins at 988.
    auto at = [](int origin, int length, int i, int count)
    { return origin + static_cast<int>(std::floor(static_cast<double>(length) * i / count + 0.5)); };
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i)
        {
            // QRect counts its bottom right point as inside, hence the -1 on the far edges.
            const QRect d(QPoint(at(dest.left(), dest.width(), i, n), at(dest.top(), dest.height(), j, m)),
                          QPoint(at(dest.left(), dest.width(), i + 1, n) - 1,
                                 at(dest.top(), dest.height(), j + 1, m) - 1));
            const QRect s(QPoint(at(0, bitmap.width(), i, n), at(0, bitmap.height(), j, m)),
                          QPoint(at(0, bitmap.width(), i + 1, n) - 1, at(0, bitmap.height(), j + 1, m) - 1));
            out.emplace_back(s, d);
        }
    return out;
}

void CDrawingView::DrawGrid(CDrawSink* sink, const CViewMapping& mapping, const CRectD& visible)
{
    if (m_bShowGrid)
        DrawViewGrid(sink, mapping, visible, GridArea(), m_crGrid);
}

void CDrawingView::DrawMarkerSquare(CDrawSink* sink, const CViewMapping& mapping, double x, double y,
                                    COLORREF color, int halfSize)
{
    const int px = mapping.ToPixelX(x), py = mapping.ToPixelY(y);
    sink->SetPen(PS_SOLID, 0, color);
    sink->SetBrush(color);
    // The extra pixel makes up for the right and bottom edges, which GDI leaves out of a
    // rectangle: a half size of 3 covers 7 pixels, centred on the point.
    sink->Rectangle(px - halfSize, py - halfSize, px + halfSize + 1, py + halfSize + 1);
}

// Draws in XOR mode, so a second call with the same position and settings wipes the first.
// Anything that changes the cross must therefore come after the old one is erased.
void CDrawingView::DrawCrosshair(CDrawSink* sink, int x, int y)
{
    // The cross waits until two paints have been completed and counted by OnPaint.
    if (!CursorDrawingFlag() || !m_bViewActive || m_bCrosshairSuppressed || m_nPaintCount <= 1)
        return;
    const COpzioni& o = g_Opzioni;
    double length = o.m_iLenLineeCursor;
    int box = m_bPointRequested ? o.m_iAperturSizePixel : o.m_iPickBoxSizePixel;
    if (CadViewHooks().ctrlDown() && m_bPointRequested && (m_nSnapKindsWorking & 0x100))
    {
        length *= o.m_iMagnifyFactor;
        box *= o.m_iMagnifyFactor;
    }
    const int previous = sink->GetRasterOp();
    sink->SetRasterOp(R2_XORPEN);
    // XOR with white turns this pen back into m_crCursor, so the cursor has its set colour on a
    // white background and the inverse on black.
    sink->SetPen(PS_SOLID, 0, m_crCursor ^ 0xFFFFFF);
    sink->SetNullBrush();
    const double c = o.m_dCosCursor, s = o.m_dSinCursor;
    // The arms are two perpendicular vectors turned by the cursor angle; the sine is negated
    // because pixel rows grow downwards. At 30 degrees and length 100 they are (87,-50) and
    // (50,87).
    const int ux = static_cast<int>(std::lround(c * length)), uy = static_cast<int>(std::lround(-s * length));
    const int vx = static_cast<int>(std::lround(s * length)), vy = static_cast<int>(std::lround(c * length));
    const CDrawPoint a[2] = {{x - ux, y - uy}, {x + ux, y + uy}};
    const CDrawPoint b[2] = {{x - vx, y - vy}, {x + vx, y + vy}};
    sink->Polyline(a, 2);
    sink->Polyline(b, 2);
    // A square shows that a point is being asked for, a diamond that none is. The fifth point
    // closes the outline.
    if (m_bPointRequested)
    {
        const CDrawPoint sq[5] = {{x - box, y - box},
                                  {x + box, y - box},
                                  {x + box, y + box},
                                  {x - box, y + box},
                                  {x - box, y - box}};
        sink->Polyline(sq, 5);
    }
    else
    {
        const CDrawPoint dm[5] = {{x, y - box}, {x + box, y}, {x, y + box}, {x - box, y}, {x, y - box}};
        sink->Polyline(dm, 5);
    }
    // Restored so that whatever is drawn next on this sink is not combined by XOR.
    sink->SetRasterOp(previous);
}

void CDrawingView::DrawBlinking(CDrawSink* sink, QPoint origin)
{
    if (!m_pBlinking->curve)
        return;
    // A copy of the mapping is shifted by the scroll turned into world units, so m_mapping keeps
    // its place for the other methods. At 2 pixels per unit, a scroll of 200 pixels moves the
    // origin by 100 units.
    CViewMapping mapping = m_mapping;
    mapping.originX += origin.x() / m_mapping.scaleX;
    mapping.originY += origin.y() / m_mapping.scaleY;
    CCadDC dc;
    dc.target = sink;
    dc.mapping = &mapping;
    dc.backgroundColor = m_crPaintBackground;
    dc.forcedColor = m_crBlink;
    dc.forcedWidth = 0;
    dc.BeginDraw();
    m_pBlinking->Draw(&dc);
    dc.EndDraw();
}

// Each destination pixel combines the bits of its whole source block: OR for light lines on black,
// AND for dark lines on white. Plain sampling would drop thin lines. A null image, or a ratio that
// is not between 0 and 1, returns the cache unchanged.
QImage CDrawingView::ShrinkCache(const QImage& cache, double ratio, bool whiteOnBlack)
{
    if (cache.isNull() || !(ratio > 0) || ratio >= 1)
        return cache;
    // The loops read rows as 32-bit pixels, so any other format is converted first.
    const QImage source = cache.format() == QImage::Format_RGB32 || cache.format() == QImage::Format_ARGB32
                              ? cache
                              : cache.convertToFormat(QImage::Format_RGB32);
    const int w = std::max(1, static_cast<int>(std::lround(source.width() * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(source.height() * ratio)));
    QImage out(w, h, QImage::Format_RGB32);
    // The source columns and rows of each destination pixel: [edge(i), edge(i + 1)).
    auto edge = [ratio](int i, int limit)
    { return std::min(limit, static_cast<int>(std::floor(i / ratio + 1e-9))); };
    std::vector<int> xs(static_cast<size_t>(w) + 1);
    for (int i = 0; i <= w; ++i)
        xs[static_cast<size_t>(i)] = edge(i, source.width());
    for (int j = 0; j < h; ++j)
    {
        const int y0 = edge(j, source.height());
        const int y1 = std::max(y0 + 1, edge(j + 1, source.height()));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(j));
        for (int i = 0; i < w; ++i)
        {
            const int x0 = std::min(xs[static_cast<size_t>(i)], source.width() - 1);
            // At least one source column is read, even where two edges fall together.
            const int x1 = std::max(x0 + 1, xs[static_cast<size_t>(i) + 1]);
            // The start value is neutral for the operation: 0 for OR, all ones for AND.
            QRgb v = whiteOnBlack ? 0u : 0xFFFFFFFFu;
            for (int y = y0; y < y1 && y < source.height(); ++y)
            {
                const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
                for (int x = x0; x < x1; ++x)
                    v = whiteOnBlack ? (v | row[x]) : (v & row[x]);
            }
            // Alpha took part in the combining too, so it is set to opaque again.
            line[i] = v | 0xFF000000u;
        }
    }
    return out;
}

// Returns at once if the cache image exists. Otherwise it tries sizes from 1.5 or 5 times the base
// downwards until an image can be made. Success leaves the cache marked invalid, so OnPaint has to
// render it.
bool CDrawingView::EnsureCache()
{
    if (!m_cache.isNull())
        return true;
    CDrawingModel* d = ViewModel();
    double f = d && d->background.HasImage() && !d->background.bitmapAtScreenDepth ? 5.0 : 1.5;
    const int mode = m_bRasterFit ? 1 : 0;
    const CRect base = m_rcSaved[mode].IsRectEmpty() ? m_rcCache : m_rcSaved[mode];
    const QSize window = viewport()->size();
    // Shrinks to the window size at most; below it the view paints unbuffered.
    while (true)
    {
        const QSize size(static_cast<int>(base.Width() * f), static_cast<int>(base.Height() * f));
        // With base and window both 1920 wide and a factor of 1.5, the tries are 2880 and 2160;
        // the next, 1620, is narrower than the window and ends the search.
        if (size.width() < window.width() || size.height() < window.height())
            break;
        m_cache = CadViewHooks().makeImage(size);
        if (!m_cache.isNull())
        {
            m_rcCache = CRect(0, 0, size.width(), size.height());
            m_rcSaved[0] = m_rcSaved[1] = m_rcCache;
            m_bCacheValid = FALSE;
            return true;
        }
        f *= 0.75;
    }
    // The empty rectangle sends later paints straight to the unbuffered path in OnPaint instead of
    // repeating the failed allocations.
    m_rcCache.SetRectEmpty();
    m_rcSaved[0].SetRectEmpty();
    m_rcSaved[1].SetRectEmpty();
    return false;
}

// Draws nothing; painting goes from paintEvent to OnPaint.
void CDrawingView::OnDraw(QPainter*) {}

void CDrawingView::paintEvent(QPaintEvent*)
{
    if (m_bPaintSuspended)
        return;
    // Exceptions must end here, because Qt does not support throwing out of an event handler.
    try
    {
        OnPaint();
    }
    catch (const std::exception& e)
    {
        ReportException((QByteArray(metaObject()->className()) + "::OnPaint").constData(), e);
    }
}

// Chooses between four ways to paint: unbuffered when no cache can be had, the moved cache while
// scrolling fast, the stretched cache during a zoom, or the normal path, which renders the cache
// if needed and composes it. Only the unbuffered and normal paths count the paint and emit
// painted.
void CDrawingView::OnPaint()
{
    CDrawingModel* d = ViewModel();
    if (!d)
        return;
    BeforePaint();
    CCadViewHooks& h = CadViewHooks();
    const bool raster = d->background.HasImage() && m_bShowRaster;
    m_crPaintBackground = raster ? RGB(255, 255, 255) : ViewBackground();
    const CPoint s = GetScrollPosition();
    const QPoint scroll(s.x, s.y);
    const QSize client = viewport()->size();

    auto unbuffered = [&]
    {
        QImage frame = h.makeImage(client);
        QPainter window(viewport());
        if (frame.isNull())
        {
            // Not even a window-sized image: straight onto the window.
            window.end();
            CPainterSink sink(viewport());
            sink.Painter().fillRect(QRect(QPoint(0, 0), client), ToQColor(m_crPaintBackground));
            DrawGVK_Video(&sink, scroll);
            DisegnaElementiDinamici(&sink, scroll);
        }
        else
        {
            frame.fill(ToQColor(m_crPaintBackground));
            {
                // The sink lives in its own block so that its painting on the frame is finished
                // before the frame is copied to the window.
                CPainterSink sink(&frame);
                DrawGVK_Video(&sink, scroll);
                DisegnaElementiDinamici(&sink, scroll);
            }
            window.drawImage(0, 0, frame);
        }
        ++m_nPaintCount;
        m_lastPaintKind = CadPaintKind::Unbuffered;
        emit painted();
    };
    if (m_rcCache.IsRectEmpty())
    {
        unbuffered();
        return;
    }
    const int mode = m_bRasterFit ? 1 : 0;
    // The two raster modes each keep their own cache size; after a switch the rectangle returns to
    // the saved one and the content must be rendered again.
    if (m_rcCache.Width() != m_rcSaved[mode].Width())
    {
        m_rcCache = m_rcSaved[mode];
        m_bCacheValid = FALSE;
    }
    // Made as large as the primary screen, so enlarging the window up to that size needs no new
    // bitmap.
    if (m_screen.isNull() || m_screen.width() < client.width() || m_screen.height() < client.height())
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        QSize size = screen ? screen->size() : client;
        m_screen = h.makeImage(size.expandedTo(client));
    }
    // A window larger than the screen (or than the screen the view was made on) gets a
    // cache of its own size, so that painting inside it needs no render.
    const int mode0 = m_bRasterFit ? 1 : 0;
    if (client.width() > m_rcSaved[mode0].Width() || client.height() > m_rcSaved[mode0].Height())
    {
        const CRect base(0, 0, std::max(client.width(), m_rcSaved[mode0].Width()),
                         std::max(client.height(), m_rcSaved[mode0].Height()));
        // Both modes take the new size, and the image is dropped because EnsureCache keeps any
        // image that is not null.
        m_rcSaved[0] = m_rcSaved[1] = m_rcCache = base;
        m_cache = QImage();
        m_bCacheValid = FALSE;
    }
    if (!EnsureCache() || m_screen.isNull())
    {
        unbuffered();
        return;
    }
    const QColor background = ToQColor(m_crPaintBackground);
    // Lays the cache at its offset from the scroll, then puts the dynamic elements and the
    // picker's image on top. These go onto the screen bitmap, never into the cache, so they can
    // change without a new render.
    auto compose = [&](bool withDynamics)
    {
        {
            QPainter p(&m_screen);
            p.fillRect(m_screen.rect(), background);
            p.drawImage(m_rcCache.left - scroll.x(), m_rcCache.top - scroll.y(), m_cache);
        }
        if (withDynamics && !m_bSkipRender)
        {
            CPainterSink sink(&m_screen);
            DisegnaElementiDinamici(&sink, scroll);
            DrawBlinking(&sink, scroll);
        }
        QPainter window(viewport());
        window.drawImage(0, 0, m_screen);
    };

    // Fast scrolling over a slow drawing: the cache moves with the scroll and the strips it
    // does not cover show the background; the timer renders them a moment later.
    if (m_bFastScroll && !m_bCacheValid && m_bFastScrolling && m_nLastRenderMs > 100)
    {
        const int dx = scroll.x() - m_lastScrollPos.x();
        const int dy = scroll.y() - m_lastScrollPos.y();
        // The shift must stay under 60 percent of the window both ways, below 600 pixels for a
        // width of 1000; a larger jump would leave too little of the cache in sight. The cache
        // stays invalid here, so a later paint still renders it.
        if (std::abs(dx) < 0.6 * client.width() && std::abs(dy) < 0.6 * client.height())
        {
            m_bCrosshairSuppressed = TRUE;
            compose(false);
            m_bProvisionalShown = TRUE;
            m_lastScrollPos = scroll;
            m_lastPaintKind = CadPaintKind::FastScroll;
            return;
        }
    }
    m_bCrosshairSuppressed = FALSE;

    bool mayStretch = true;
    if (d->useLimits && m_dZoomRatio < 1)
    {
        CRectD v = GetVisibleWorldRect();
        // A ratio of 0.5 inflates by 100 percent. If the enlarged view is wider or higher than the
        // drawing limits, the cache is not stretched.
        v.InflatePercent((1.0 / m_dZoomRatio - 1.0) * 100.0);
        if (v.Width() > d->limits.Width() || v.Height() > d->limits.Height())
            mayStretch = false;
    }
    m_nLastPaintTick = h.tickMs();
    // Stretching pays only when the last render took over 100 ms, and is kept to ratios between
    // 0.2 and 5 that differ from 1. A forced full render overrules it.
    if (mayStretch && m_bProvisionalEnabled && (h.shiftDown() || m_bZoomInProgress) && m_dZoomRatio > 0.2 &&
        m_dZoomRatio < 5 && !m_bForceFullRender && m_nLastRenderMs > 100 &&
        std::fabs(m_dZoomRatio - 1) > 1e-7)
    {
        // The cache stretched about the cursor.
        const QPoint cursor = m_bCursorValid ? m_cursor : QPoint(client.width() / 2, client.height() / 2);
        // The cursor in cache pixels, by the scroll of the last paint, since that is where the
        // cache's content was shown. Source and target are both centred on this point, so it stays
        // under the cursor.
        const QPointF inCache(cursor.x() + m_lastScrollPos.x() - m_rcCache.left,
                              cursor.y() + m_lastScrollPos.y() - m_rcCache.top);
        const QSizeF size = m_cache.size();
        const QRectF source(inCache.x() - size.width() / 2, inCache.y() - size.height() / 2, size.width(),
                            size.height());
        const QSizeF scaled = size * m_dZoomRatio;
        const QRectF target(cursor.x() - scaled.width() / 2, cursor.y() - scaled.height() / 2, scaled.width(),
                            scaled.height());
        if (m_dZoomRatio >= 1)
        {
            QPainter window(viewport());
            window.drawImage(target, m_cache, source);
        }
        else
        {
            // Shrinking combines the pixels of each block by the stretch mode, so that thin
            // lines stay visible; through the composition bitmap.
            const QImage shrunk = ShrinkCache(m_cache, m_dZoomRatio, m_bStretchWhiteOnBlack);
            {
                // The shrunk image holds the whole cache, so it is placed where cache pixel 0
                // lands. With a width of 2000, the cursor at 400 over cache pixel 700 and ratio
                // 0.5, the left edge is -100 + 150 = 50, and pixel 700 falls on 50 + 350 = 400.
                QPainter p(&m_screen);
                p.fillRect(m_screen.rect(), background);
                p.drawImage(QPointF(target.left() - source.left() * m_dZoomRatio,
                                    target.top() - source.top() * m_dZoomRatio),
                            shrunk);
            }
            QPainter window(viewport());
            window.drawImage(0, 0, m_screen);
        }
        m_bProvisionalShown = TRUE;
        m_bCacheValid = TRUE;
        m_lastPaintKind = CadPaintKind::Provisional;
        return;
    }

    m_bProvisionalShown = FALSE;
    m_bForceFullRender = FALSE;
    m_lastScrollPos = scroll;
    const CRect clientRect(scroll.x(), scroll.y(), scroll.x() + client.width(), scroll.y() + client.height());
    // The cache must cover the whole window; one uncovered side is enough to call for a render.
    if (clientRect.left < m_rcCache.left || clientRect.top < m_rcCache.top ||
        clientRect.right > m_rcCache.right || clientRect.bottom > m_rcCache.bottom)
        m_bCacheValid = FALSE;
    if (!m_bCacheValid)
    {
        const int w = m_rcCache.Width(), hgt = m_rcCache.Height();
        const int cx = (clientRect.left + clientRect.right) / 2,
                  cy = (clientRect.top + clientRect.bottom) / 2;
        // Centres the cache on the window to leave equal room for scrolling each way: 2880 pixels
        // around a 1920 window at scroll 1000 run from 520 to 3400, with 480 to spare on both
        // sides. Adding w after the halving keeps odd widths exact.
        m_rcCache = CRect(cx - w / 2, cy - hgt / 2, cx - w / 2 + w, cy - hgt / 2 + hgt);
    }
    // When rendering is skipped the cache stays invalid, so the next paint that may render does
    // so.
    if (!m_bCacheValid && !m_bSkipRender)
    {
        const std::int64_t start = h.tickMs();
        m_cache.fill(background);
        {
            CCacheSink sink(&m_cache);
            // The origin is the cache's corner, not the scroll, because the image reaches beyond
            // the window.
            DrawGVK_Video(&sink, QPoint(m_rcCache.left, m_rcCache.top));
        }
        m_bCacheValid = TRUE;
        // The cache now matches the current scale, so there is nothing left to stretch. The time
        // measured next decides whether later paints may use the fast scroll or the stretched
        // preview.
        m_dZoomRatio = 1.0;
        m_nLastRenderMs = h.tickMs() - start;
    }
    compose(true);
    ++m_nPaintCount;
    m_lastPaintKind = CadPaintKind::Normal;
    emit painted();
}

// TRUE means that a raster exists and is switched on, even if its rectangle is too small to draw.
bool CDrawingView::DrawBackgroundRaster(CDrawSink* sink, const CViewMapping& mapping)
{
    CDrawingModel* d = ViewModel();
    if (!d || !m_bShowRaster || !d->background.HasImage())
        return false;
    d->background.BuildBitmap(TRUE);
    // The source image stands in until the prepared bitmap is ready.
    const QImage& bitmap = d->background.bitmapReady ? d->background.bitmap : d->background.image;
    const CRect r = mapping.ToPixelRect(d->background.imageRect);
    if (r.Width() > 0 && r.Height() > 0)
    {
        m_bRasterFit = FALSE;
        // A tile covering the whole bitmap is drawn without a copy; only real pieces are cut out.
        for (const auto& [src, dst] : RasterTiles(QRect(r.left, r.top, r.Width(), r.Height()), bitmap.size()))
            sink->DrawImage(QRectF(dst), src == bitmap.rect() ? bitmap : bitmap.copy(src));
        sink->SetPen(PS_DOT, 0, 0);
        sink->SetNullBrush();
        sink->Rectangle(r.left, r.top, r.right, r.bottom);
    }
    return true;
}

void CDrawingView::DrawOriginMark(CDrawSink* sink, const CViewMapping& mapping)
{
    // The mark sits at world point (0,0), so it moves with the mapping passed in.
    if (m_bShowOrigin)
        OsMarkers().DrawMarker(sink, &mapping, 0, 0, "ORIGINE", 80, RGB(128, 128, 128));
}
