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
// A state saver of a sink.
struct SinkState
{
    CDrawSink* sink;
    int state;
    // Saving in the constructor and restoring in the destructor brings the sink's state back on
    // every way out of the scope, exceptions included.
    explicit SinkState(CDrawSink* s) : sink(s), state(s->SaveState()) {}
    ~SinkState() { sink->RestoreState(state); }
};
} // namespace

void CViewCad::DrawGVK_Video(CDrawSink* sink, QPoint origin)
{
    CCadDrawing* d = GetDrawing();
    if (!sink || !d)
        return;
    try
    {
        m_tLastDraw = CadViewHooks().seconds();
        // The list is emptied first because this pass fills it again through m_dc.collector;
        // otherwise entries of the previous pass would stay in it.
        m_pReference->RemoveAll();
        // The mapping of the target: scroll space less the target's origin.
        m_drawMapping = m_mapping;
        // The target's origin in pixels becomes a shift in world units. An origin of 200 pixels at
        // a scale of 4 moves originX by 50, so the target shows the right part of the scroll
        // space.
        m_drawMapping.originX += origin.x() / m_mapping.scaleX;
        m_drawMapping.originY += origin.y() / m_mapping.scaleY;
        const int w = sink->GetDeviceCaps(HORZRES);
        const int h = sink->GetDeviceCaps(VERTRES);
        // A sink that reports no size falls back to the size of the widget.
        CRectD visible = m_drawMapping.ToWorldRect(CRect(0, 0, w > 0 ? w : width(), h > 0 ? h : height()));

        // Raster, grid and origin mark come first so that the objects are painted over them.
        DrawBackgroundRaster(sink, m_drawMapping);
        DrawGrid(sink, m_drawMapping, visible);
        DrawOriginMark(sink, m_drawMapping);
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
            // One allowance of hatch lines for the whole pass, shared by the attached drawings and
            // the main one. Those drawn first use it first.
            m_dc.hatchLinesLeft = CCadDC::kMaxHatchLinesPerPass;
            CCadDrawingList& attached = m_pDocument->GetAttached();
            for (int i = 0; i < attached.GetSize(); ++i)
            {
                // With colour cycling on, each attached drawing gets a single colour chosen by its
                // place in the list; -1 means that no colour is forced.
                m_dc.forcedColor = attached.cycleColors
                                       ? d->colorTable.GetRGB(CCadDrawingList::CycleColorIndex(i))
                                       : static_cast<COLORREF>(-1);
                attached.GetAt(i)->Draw(&m_dc);
            }
            // Forcing is switched off again, or the main drawing would appear in the colour of the
            // last attached one. It is drawn last and so lies on top.
            m_dc.forcedColor = static_cast<COLORREF>(-1);
            d->Draw(&m_dc);
            // Regions left without their hatch get it in the next pass, one share at a time.
            if (m_dc.hatchLinesLeft == 0)
                QMetaObject::invokeMethod(viewport(), "update", Qt::QueuedConnection);
            m_dc.hatchLinesLeft = -1;
            // The visible rectangle is a local variable and the sink belongs to the caller, while
            // m_dc lives on in the view and is used for grip picking and drag copies. The pointers
            // must not outlast this call, so the catch block clears them too.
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

void CViewCad::DisegnaElementiDinamici(CDrawSink* sink, QPoint origin)
{
    m_zones.clear();
    int zone = 0;
    // Restores the sink at the end, even when an exception interrupts the XOR drawing further
    // down.
    SinkState saved(sink);
    CCadDC dc;
    try
    {
        CViewMapping mapping = m_mapping;
        mapping.originX += origin.x() / m_mapping.scaleX;
        mapping.originY += origin.y() / m_mapping.scaleY;
        // Notes which part of the overlay is being drawn. The number appears in the exception
        // report and the sequence in m_zones shows how far the pass got, so a new part needs its
        // own number.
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
        // Draws a whole list and then puts dc.layers back, so that the objects after it are still
        // drawn with the layers chosen for this pass.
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
            // The cursor is kept in window pixels: adding the scroll position and taking off the
            // origin gives target pixels. Cursor 30, scroll 500 and origin 480 put the crosshair
            // at 50.
            DrawCrosshair(sink, m_cursor.x() + s.x - origin.x(), m_cursor.y() + s.y - origin.y());
        }
        enter(4);
        if (!m_bNoHighlight && m_pHover->curve)
        {
            // The highlight has its own drawing context, finished before the common one begins, so
            // its forced colour and zero width don't carry over to the other elements.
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
        // The view's own layer list wins when it has entries; otherwise the layers of the drawing
        // apply, or none without a drawing.
        dc.layers = m_pLayers->GetSize() > 0 ? m_pLayers.get() : (curves ? curves->GetLayers() : nullptr);
        enter(6);
        if ((m_bPointRequested || m_nCommand == 6) && m_snap.m_bSmartPolarSnap)
        {
            const int rop = sink->GetRasterOp();
            // The tracking elements are drawn in XOR mode. The earlier mode is set again after the
            // loop, since everything that follows must be painted normally.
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
        // Edit preview, moving copies, selection frame and tracking helpers disappear while a
        // command is suspended or the dynamics are hidden; the parts from zone 14 on are drawn
        // regardless.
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
        // A snapped vertex takes precedence over one merely hovered, so its square appears in one
        // colour only.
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
            // The smaller red square follows the larger blue one and therefore lies on top of it.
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
        // Ends the common context before the balloon tips, which paint straight through the
        // QPainter. They appear only when the sink is a CPainterSink.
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
    // Reached after an exception as well, where the EndDraw above may have been skipped. On the
    // normal way this is the second call.
    dc.EndDraw();
    // Added in every case, so 22 alone doesn't show success: a sequence that lacks 21 before it
    // was broken off.
    m_zones.push_back(22);
}
