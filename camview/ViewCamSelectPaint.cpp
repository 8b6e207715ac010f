// The CAM view: what the selection, the grips and the snaps show over the dynamic layer.
#include "cadeditor/CadSnapSeams.h"
#include "cadeditor/SmartElementList.h"
#include "camview/ViewCam.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapCandidateList.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/OsMarkers.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"

// Paints the temporary marks of a running command in a fixed order: snap markers, smart elements,
// drag and stretch copies, then the grip and smart marker squares on top. Objects are drawn
// through one local CCadDC between BeginDraw and EndDraw, while markers go straight to the sink.
// Each group has its own condition, and the snap and smart groups appear only while a point is
// requested. Nothing is painted without a sink or curves.
void CViewCam::DrawSelectionFeedback(CDrawSink* sink, const CViewMapping& mapping)
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* curves = d ? d->GetCurves() : nullptr;
    if (!sink || !curves)
        return;
    const COpzioni& o = g_Opzioni;
    if (m_snap.m_bObjectSnap && m_bPointRequested)
    {
        const CSnapCandidateList* list = curves->GetSnapCandidates();
        for (int i = 0; i < list->GetSize(); ++i)
            OsMarkers().DrawSnapMarker(sink, &mapping, list->GetAt(i),
                                       SnapMarkerHalfSide(o.m_iSnapmarkerSizePixel), o.m_crCadRGBOSnaps);
    }
    // The drawing context takes the address of a mapping that is not const, so it gets a local
    // copy. Like the visible rectangle below, the copy must live until EndDraw.
    CViewMapping drawMapping = mapping;
    CCadDC dc;
    dc.target = sink;
    dc.mapping = &drawMapping;
    dc.backgroundColor = m_crPaintBackground;
    dc.colorTable = &d->colorTable;
    dc.forcedWidth = 0;
    dc.linetypes = curves->GetLinetypes();
    CRectD visible = mapping.ToWorldRect(CRect(0, 0, viewport()->width(), viewport()->height()));
    dc.visibleArea = &visible;
    dc.BeginDraw();
    dc.layers = curves->GetLayers();
    if (m_pSmartElements && m_bPointRequested && m_snap.m_bSmartPolarSnap)
    {
        // The old raster operation is remembered because XOR applies to the smart elements only;
        // without putting it back, the copies drawn next would be combined with the background as
        // well.
        const int rop = sink->GetRasterOp();
        sink->SetRasterOp(R2_XORPEN);
        for (int i = 0; i < m_pSmartElements->GetSize(); ++i)
            if (CSmartElement* e = m_pSmartElements->GetAt(i); e && e->object.curve)
            {
                dc.ForgetPen();
                e->object.Draw(&dc);
            }
        sink->SetRasterOp(rop);
        dc.ForgetPen();
    }
    for (CGVKCurves* c : {m_pCopies.get(), m_pStretch.get()})
        if (c && c->GetSize() > 0)
        {
            // The layers are put back after each collection, so the stretch copies start with the
            // layers of the drawing whatever drawing the drag copies left in the context.
            CCadLayers* layers = dc.layers;
            c->Draw(&dc);
            dc.layers = layers;
        }
    dc.EndDraw();
    if (m_bSnappedGrip && m_nDragMode == 2)
        DrawMarkerSquare(sink, mapping, m_ptCursor.x, m_ptCursor.y, o.m_crCadRGBVertSnapped,
                         o.m_iGripSizePixel);
    // Tests the pointer rather than calling HotGrips(), so painting does not create an empty
    // array.
    if (m_pHotGrips && (m_bHotGripsActive || m_bVertexMode))
        for (INT_PTR i = 0; i < m_pHotGrips->GetSize(); ++i)
        {
            const VERTEX& v = m_pHotGrips->GetRecord(i)->vertex;
            DrawMarkerSquare(sink, mapping, v.x, v.y, o.m_crCadRGBVertT4, o.m_iGripSizePixelT4);
        }
    // A second pass over the smart elements, after EndDraw and with the raster operation restored,
    // so their squares lie over the shapes and are not drawn in XOR. An element may have a curve,
    // a marker or both.
    if (m_pSmartElements && m_bPointRequested && m_snap.m_bSmartPolarSnap)
        for (int i = 0; i < m_pSmartElements->GetSize(); ++i)
            if (CSmartElement* e = m_pSmartElements->GetAt(i); e && e->marker)
                DrawMarkerSquare(sink, mapping, e->point1.x, e->point1.y, o.m_crCadRGBSmartMarker,
                                 o.m_iSmartSnapmarkerSizePixel);
}
