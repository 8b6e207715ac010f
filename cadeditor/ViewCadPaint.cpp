// The CAD view: painting through the cache and the composition bitmap.
#include "cadeditor/CacheSink.h"
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/SmartElementList.h"
#include "cadeditor/ViewCad.h"
#include "controls/BalloonTip.h"
#include "controls/ViewGrid.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/OsMarkers.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "drawing/GVKCurvesView.h"
#include "platform/gdi/PainterSink.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <cmath>

namespace
{
QColor ToQColor(COLORREF c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A state saver of a sink.
struct SinkState
{
    CDrawSink* sink;
    int state;
    explicit SinkState(CDrawSink* s) : sink(s), state(s->SaveState()) {}
    ~SinkState() { sink->RestoreState(state); }
};
} // namespace

void CViewCad::UpdateMapping()
{
    const CSize total = GetTotalSize();
    const int margin = std::max(g_Opzioni.m_iPickBoxSizePixel, g_Opzioni.m_iAutosnapmarkerSizePixel) + 2;
    m_dWorldWidth = m_rcWorld.Width();
    m_dWorldHeight = m_rcWorld.Height();
    m_mapping.ZoomToRect(CRect(margin, margin, total.cx - margin, total.cy - margin), m_rcWorld, 1, 0);
}

void CViewCad::ClientToWorld(int px, int py, double* x, double* y) const
{
    const CPoint s = GetScrollPosition();
    *x = m_mapping.ToWorldX(px + s.x);
    *y = m_mapping.ToWorldY(py + s.y);
}

QPoint CViewCad::WorldToClient(double x, double y) const
{
    const CPoint s = GetScrollPosition();
    return QPoint(m_mapping.ToPixelX(x) - s.x, m_mapping.ToPixelY(y) - s.y);
}

CRectD CViewCad::GetVisibleWorldRect() const
{
    const QSize vp = viewport()->size();
    double x1, y1, x2, y2;
    ClientToWorld(0, 0, &x1, &y1);
    ClientToWorld(vp.width(), vp.height(), &x2, &y2);
    CRectD r;
    r.SetRect(x1, y1, x2, y2);
    return r;
}

std::vector<std::pair<QRect, QRect>> CViewCad::RasterTiles(const QRect& dest, const QSize& bitmap)
{
    std::vector<std::pair<QRect, QRect>> out;
    if (dest.width() <= 0 || dest.height() <= 0 || bitmap.isEmpty())
        return out;
    if (dest.width() <= 31999 && dest.height() <= 31999)
    {
        out.emplace_back(QRect(QPoint(0, 0), bitmap), dest);
        return out;
    }
    const int n = std::max(1, static_cast<int>(dest.width() / 1000.0 + 0.99));
    const int m = std::max(1, static_cast<int>(dest.height() / 1000.0 + 0.99));
    auto at = [](int origin, int length, int i, int count)
    { return origin + static_cast<int>(std::floor(static_cast<double>(length) * i / count + 0.5)); };
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i)
        {
            const QRect d(QPoint(at(dest.left(), dest.width(), i, n), at(dest.top(), dest.height(), j, m)),
                          QPoint(at(dest.left(), dest.width(), i + 1, n) - 1,
                                 at(dest.top(), dest.height(), j + 1, m) - 1));
            const QRect s(QPoint(at(0, bitmap.width(), i, n), at(0, bitmap.height(), j, m)),
                          QPoint(at(0, bitmap.width(), i + 1, n) - 1, at(0, bitmap.height(), j + 1, m) - 1));
            out.emplace_back(s, d);
        }
    return out;
}

void CViewCad::DrawGrid(CDrawSink* sink, const CViewMapping& mapping, const CRectD& visible)
{
    if (m_bShowGrid)
        DrawViewGrid(sink, mapping, visible, m_rcWorld, m_crGrid);
}

void CViewCad::DrawMarkerSquare(CDrawSink* sink, const CViewMapping& mapping, double x, double y,
                                COLORREF color, int halfSize)
{
    const int px = mapping.ToPixelX(x), py = mapping.ToPixelY(y);
    sink->SetPen(PS_SOLID, 0, color);
    sink->SetBrush(color);
    sink->Rectangle(px - halfSize, py - halfSize, px + halfSize + 1, py + halfSize + 1);
}

void CViewCad::DrawCrosshair(CDrawSink* sink, int x, int y)
{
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
    sink->SetPen(PS_SOLID, 0, m_crCursor ^ 0xFFFFFF);
    sink->SetNullBrush();
    const double c = o.m_dCosCursor, s = o.m_dSinCursor;
    const int ux = static_cast<int>(std::lround(c * length)), uy = static_cast<int>(std::lround(-s * length));
    const int vx = static_cast<int>(std::lround(s * length)), vy = static_cast<int>(std::lround(c * length));
    const CDrawPoint a[2] = {{x - ux, y - uy}, {x + ux, y + uy}};
    const CDrawPoint b[2] = {{x - vx, y - vy}, {x + vx, y + vy}};
    sink->Polyline(a, 2);
    sink->Polyline(b, 2);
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
    sink->SetRasterOp(previous);
}

void CViewCad::DrawGVK_Video(CDrawSink* sink, QPoint origin)
{
    CCadDrawing* d = GetDrawing();
    if (!sink || !d)
        return;
    try
    {
        m_tLastDraw = CadViewHooks().seconds();
        m_pReference->RemoveAll();
        // The mapping of the target: scroll space less the target's origin.
        m_drawMapping = m_mapping;
        m_drawMapping.originX += origin.x() / m_mapping.scaleX;
        m_drawMapping.originY += origin.y() / m_mapping.scaleY;
        const int w = sink->GetDeviceCaps(HORZRES);
        const int h = sink->GetDeviceCaps(VERTRES);
        CRectD visible = m_drawMapping.ToWorldRect(CRect(0, 0, w > 0 ? w : width(), h > 0 ? h : height()));

        if (m_bShowRaster && d->background.HasImage())
        {
            d->background.BuildBitmap(TRUE);
            const QImage& bitmap = d->background.bitmapReady ? d->background.bitmap : d->background.image;
            const CRect r = m_drawMapping.ToPixelRect(d->background.imageRect);
            if (r.Width() > 0 && r.Height() > 0)
            {
                m_bRasterFit = FALSE;
                for (const auto& [src, dst] :
                     RasterTiles(QRect(r.left, r.top, r.Width(), r.Height()), bitmap.size()))
                    sink->DrawImage(QRectF(dst), src == bitmap.rect() ? bitmap : bitmap.copy(src));
                sink->SetPen(PS_DOT, 0, 0);
                sink->SetNullBrush();
                sink->Rectangle(r.left, r.top, r.right, r.bottom);
            }
        }
        DrawGrid(sink, m_drawMapping, visible);
        if (m_bShowOrigin)
            OsMarkers().DrawMarker(sink, &m_drawMapping, 0, 0, "ORIGINE", 80, RGB(128, 128, 128));
        if (d->GetCurves() && m_bShowObjects)
        {
            m_dc.target = sink;
            m_dc.mapping = &m_drawMapping;
            m_dc.visibleArea = &visible;
            m_dc.forcedWidth = m_bLineWeights ? -1 : 0;
            m_dc.drawFills = m_bRenderHatches ? 1 : 0;
            m_dc.forcedColor = static_cast<COLORREF>(-1);
            m_dc.backgroundColor = m_crPaintBackground;
            m_dc.UpdateContrastColors();
            m_dc.showPrintArea = m_bShowPrintArea ? 1 : 0;
            m_dc.showPageTiles = m_bShowTiling ? 1 : 0;
            m_dc.collector = m_pReference.get();
            m_dc.hatchLinesLeft = CCadDC::kMaxHatchLinesPerPass;
            CCadDrawingList& attached = m_pDocument->GetAttached();
            for (int i = 0; i < attached.GetSize(); ++i)
            {
                m_dc.forcedColor = attached.cycleColors
                                       ? d->colorTable.GetRGB(CCadDrawingList::CycleColorIndex(i))
                                       : static_cast<COLORREF>(-1);
                attached.GetAt(i)->Draw(&m_dc);
            }
            m_dc.forcedColor = static_cast<COLORREF>(-1);
            d->Draw(&m_dc);
            // Regions left without their hatch get it in the next pass, one share at a time.
            if (m_dc.hatchLinesLeft == 0)
                QMetaObject::invokeMethod(viewport(), "update", Qt::QueuedConnection);
            m_dc.hatchLinesLeft = -1;
            m_dc.visibleArea = nullptr;
            m_dc.target = nullptr;
            m_dc.collector = nullptr;
        }
    }
    catch (const std::exception& e)
    {
        m_dc.visibleArea = nullptr;
        m_dc.target = nullptr;
        m_dc.collector = nullptr;
        ReportException("CViewCad::DrawGVK_Video", e);
    }
}

void CViewCad::DrawBlinking(CDrawSink* sink, QPoint origin)
{
    if (!m_pBlinking->curve)
        return;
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

void CViewCad::DisegnaElementiDinamici(CDrawSink* sink, QPoint origin)
{
    m_zones.clear();
    int zone = 0;
    SinkState saved(sink);
    CCadDC dc;
    try
    {
        CViewMapping mapping = m_mapping;
        mapping.originX += origin.x() / m_mapping.scaleX;
        mapping.originY += origin.y() / m_mapping.scaleY;
        auto enter = [&](int z)
        {
            zone = z;
            m_zones.push_back(z);
        };
        CCadDrawing* d = GetDrawing();
        CGVKCurves* curves = d ? d->GetCurves() : nullptr;
        auto draw = [&](CCadObject* o)
        {
            if (o && o->curve)
                o->Draw(&dc);
        };
        auto drawAll = [&](CGVKCurves* c)
        {
            if (c && c->GetSize() > 0)
            {
                CCadLayers* layers = dc.layers;
                c->Draw(&dc);
                dc.layers = layers;
            }
        };
        enter(1);
        if (m_snap.m_bObjectSnap && m_bPointRequested && CadViewSeams().drawSnapCandidates)
            CadViewSeams().drawSnapCandidates(this, sink, mapping);
        enter(2);
        const COpzioni& o = g_Opzioni;
        for (const auto& [on, name] : {std::pair{m_bOrthoMarker, "ORTHO"}, std::pair{m_bPolarMarker, "POLAR"},
                                       std::pair{m_bRadialMarker, "RADIAL"}})
            if (on)
                OsMarkers().DrawMarker(sink, &mapping, m_ptTrackingBase.x, m_ptTrackingBase.y, name,
                                       o.m_iSnapmarkerSizePixel, o.m_crCadRGBOrthoMarker);
        enter(3);
        if (m_bCursorValid)
        {
            const CPoint s = GetScrollPosition();
            DrawCrosshair(sink, m_cursor.x() + s.x - origin.x(), m_cursor.y() + s.y - origin.y());
        }
        enter(4);
        if (!m_bNoHighlight && m_pHover->curve)
        {
            CCadDC hover;
            hover.target = sink;
            hover.mapping = &mapping;
            hover.backgroundColor = m_crPaintBackground;
            hover.forcedColor = m_crGrid;
            hover.forcedWidth = 0;
            hover.BeginDraw();
            hover.layers = curves ? curves->GetLayers() : nullptr;
            m_pHover->Draw(&hover);
            hover.EndDraw();
        }
        enter(5);
        dc.target = sink;
        dc.mapping = &mapping;
        dc.backgroundColor = m_crPaintBackground;
        dc.forcedColor = static_cast<COLORREF>(-1);
        dc.colorTable = d ? &d->colorTable : nullptr;
        dc.forcedWidth = m_bLineWeights ? -1 : 0;
        dc.linetypes = curves ? curves->GetLinetypes() : nullptr;
        dc.hatches = curves ? curves->GetHatches() : nullptr;
        // Construction lines are cut at what the window shows.
        CRectD visible = mapping.ToWorldRect(CRect(0, 0, viewport()->width(), viewport()->height()));
        dc.visibleArea = &visible;
        dc.BeginDraw();
        dc.layers = m_pLayers->GetSize() > 0 ? m_pLayers.get() : (curves ? curves->GetLayers() : nullptr);
        enter(6);
        if ((m_bPointRequested || m_nCommand == 6) && m_snap.m_bSmartPolarSnap)
        {
            const int rop = sink->GetRasterOp();
            sink->SetRasterOp(R2_XORPEN);
            for (int i = 0; i < m_pSmartElements->GetSize(); ++i)
            {
                CSmartElement* e = m_pSmartElements->GetAt(i);
                dc.ForgetPen();
                if (e)
                    draw(&e->object);
            }
            sink->SetRasterOp(rop);
            dc.ForgetPen();
        }
        if (!m_bSuspended && !m_bHideDynamics)
        {
            enter(7);
            DrawEditPreview(sink, mapping);
            drawAll(m_dynamic[0].get());
            draw(m_pSelectionRect.get());
            enter(8);
            draw(m_scratch[1].get());
            draw(m_scratch[2].get());
            enter(9);
            drawAll(m_pTrackingHelpers.get());
        }
        enter(14);
        draw(m_scratch[3].get());
        draw(m_scratch[4].get());
        draw(m_scratch[0].get());
        drawAll(m_dynamic[3].get());
        drawAll(m_pReferenceLines.get());
        enter(15);
        if (m_bVertexSnapped)
            DrawMarkerSquare(sink, mapping, m_ptHoverVertex.x, m_ptHoverVertex.y, o.m_crCadRGBVertSnapped,
                             o.m_iGripSizePixel);
        else if (m_bVertexHover)
            DrawMarkerSquare(sink, mapping, m_ptHoverVertex.x, m_ptHoverVertex.y, o.m_crCadRGBVertHover,
                             o.m_iGripSizePixel);
        enter(16);
        if (m_bReferencePoint)
        {
            DrawMarkerSquare(sink, mapping, m_ptReference.x, m_ptReference.y, RGB(0, 0, 255), 8);
            DrawMarkerSquare(sink, mapping, m_ptReference.x, m_ptReference.y, RGB(255, 0, 0), 4);
        }
        enter(17);
        if (m_bShowSelectedVertices)
            for (INT_PTR i = 0; i < m_pSelectedVertices->GetSize(); ++i)
            {
                const VERTEX& v = m_pSelectedVertices->GetRecord(i)->vertex;
                DrawMarkerSquare(sink, mapping, v.x, v.y, o.m_crCadRGBVertT4, o.m_iGripSizePixelT4);
            }
        enter(18);
        if (m_bPointRequested && m_snap.m_bSmartPolarSnap)
            for (int i = 0; i < m_pSmartElements->GetSize(); ++i)
                if (CSmartElement* e = m_pSmartElements->GetAt(i); e && e->marker)
                    DrawMarkerSquare(sink, mapping, e->point1.x, e->point1.y, o.m_crCadRGBSmartMarker,
                                     o.m_iSmartSnapmarkerSizePixel);
        enter(19);
        dc.EndDraw();
        enter(20);
        if (CursorDrawingFlag() && !m_balloonTips.empty())
            if (auto* painterSink = dynamic_cast<CPainterSink*>(sink))
                for (const auto& tip : m_balloonTips)
                    tip->Draw(&painterSink->Painter());
        enter(21);
    }
    catch (const std::exception& e)
    {
        CString where;
        where.Format("CViewCad::DisegnaElementiDinamici - ZonaCrash=%i", zone);
        ReportException(where.GetString(), e);
    }
    dc.EndDraw();
    m_zones.push_back(22);
}

QImage CViewCad::ShrinkCache(const QImage& cache, double ratio, bool whiteOnBlack)
{
    if (cache.isNull() || !(ratio > 0) || ratio >= 1)
        return cache;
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
            const int x1 = std::max(x0 + 1, xs[static_cast<size_t>(i) + 1]);
            QRgb v = whiteOnBlack ? 0u : 0xFFFFFFFFu;
            for (int y = y0; y < y1 && y < source.height(); ++y)
            {
                const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
                for (int x = x0; x < x1; ++x)
                    v = whiteOnBlack ? (v | row[x]) : (v & row[x]);
            }
            line[i] = v | 0xFF000000u;
        }
    }
    return out;
}

bool CViewCad::EnsureCache()
{
    if (!m_cache.isNull())
        return true;
    CCadDrawing* d = GetDrawing();
    double f = d && d->background.HasImage() && !d->background.bitmapAtScreenDepth ? 5.0 : 1.5;
    const int mode = m_bRasterFit ? 1 : 0;
    const CRect base = m_rcSaved[mode].IsRectEmpty() ? m_rcCache : m_rcSaved[mode];
    const QSize window = viewport()->size();
    // Shrinks to the window size at most; below it the view paints unbuffered.
    while (true)
    {
        const QSize size(static_cast<int>(base.Width() * f), static_cast<int>(base.Height() * f));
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
    m_rcCache.SetRectEmpty();
    m_rcSaved[0].SetRectEmpty();
    m_rcSaved[1].SetRectEmpty();
    return false;
}

void CViewCad::OnDraw(QPainter*) {}

void CViewCad::paintEvent(QPaintEvent*)
{
    if (m_bPaintSuspended)
        return;
    try
    {
        OnPaint();
    }
    catch (const std::exception& e)
    {
        ReportException("CViewCad::OnPaint", e);
    }
}

void CViewCad::OnPaint()
{
    CCadDrawing* d = GetDrawing();
    if (!d)
        return;
    VerifyCurrentPrintArea(false);
    CCadViewHooks& h = CadViewHooks();
    const bool raster = d->background.HasImage() && m_bShowRaster;
    m_crPaintBackground = raster ? RGB(255, 255, 255) : g_Opzioni.m_crCadBGColor;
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
    if (m_rcCache.Width() != m_rcSaved[mode].Width())
    {
        m_rcCache = m_rcSaved[mode];
        m_bCacheValid = FALSE;
    }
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
        v.InflatePercent((1.0 / m_dZoomRatio - 1.0) * 100.0);
        if (v.Width() > d->limits.Width() || v.Height() > d->limits.Height())
            mayStretch = false;
    }
    m_nLastPaintTick = h.tickMs();
    if (mayStretch && m_bProvisionalEnabled && (h.shiftDown() || m_bZoomInProgress) && m_dZoomRatio > 0.2 &&
        m_dZoomRatio < 5 && !m_bForceFullRender && m_nLastRenderMs > 100 &&
        std::fabs(m_dZoomRatio - 1) > 1e-7)
    {
        // The cache stretched about the cursor.
        const QPoint cursor = m_bCursorValid ? m_cursor : QPoint(client.width() / 2, client.height() / 2);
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
    if (clientRect.left < m_rcCache.left || clientRect.top < m_rcCache.top ||
        clientRect.right > m_rcCache.right || clientRect.bottom > m_rcCache.bottom)
        m_bCacheValid = FALSE;
    if (!m_bCacheValid)
    {
        const int w = m_rcCache.Width(), hgt = m_rcCache.Height();
        const int cx = (clientRect.left + clientRect.right) / 2,
                  cy = (clientRect.top + clientRect.bottom) / 2;
        m_rcCache = CRect(cx - w / 2, cy - hgt / 2, cx - w / 2 + w, cy - hgt / 2 + hgt);
    }
    if (!m_bCacheValid && !m_bSkipRender)
    {
        const std::int64_t start = h.tickMs();
        m_cache.fill(background);
        {
            CCacheSink sink(&m_cache);
            DrawGVK_Video(&sink, QPoint(m_rcCache.left, m_rcCache.top));
        }
        m_bCacheValid = TRUE;
        m_dZoomRatio = 1.0;
        m_nLastRenderMs = h.tickMs() - start;
    }
    compose(true);
    ++m_nPaintCount;
    m_lastPaintKind = CadPaintKind::Normal;
    emit painted();
}
