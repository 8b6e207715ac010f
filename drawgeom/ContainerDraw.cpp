// The drawing passes of an entity container, its markers and its print areas.
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawgeom/PrintArea.h"
#include "drawgeom/SnapGuides.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <cmath>

// The pass runs over an array of pointers taken once up front, so entities must stay alive until
// it returns. The callback runs UpdatePrintAreaAuto with this container and dc on an area the pass
// hands it.
void CGVKCurves::Draw(CCadDC* dc)
{
    if (!dc)
        return;
    const std::vector<CCadObject*> objects = Pointers();
    DrawEntityPass(dc, layers, objects.data(), objects.size(),
                   [this, dc](CCadObject* area) { area->UpdatePrintAreaAuto(this, dc); });
}

void CGVKCurves::DrawRotated(CCadDC* dc, double angle)
{
    const std::vector<CCadObject*> objects = Pointers();
    DrawEntityPassRotated(dc, layers, objects.data(), objects.size(), angle);
}

// Draws just the entities whose layer number is the negated toolpathId: id 3 picks those on layer
// -3. A layer number used this way is a tag and not an index into the layer table.
void CGVKCurves::DrawTagged(CCadDC* dc, int toolpathId)
{
    if (!dc)
        return;
    CCadLayers* previous = dc->layers;
    dc->layers = layers;
    dc->showPrintArea = 0;
    dc->toolpathMode = 1;
    for (CCadObject* o : *this)
        if (o && o->erased <= 0 && o->layer == -toolpathId)
            o->Draw(dc);
    // toolpathMode goes back to 0 whatever it was on entry, so calls do not nest. The layer table
    // is put back only if the dc had one.
    dc->toolpathMode = 0;
    if (previous)
        dc->layers = previous;
}

void CGVKCurves::AddToPath(CLineTypePath* path, double x, double y, double scale, double cosA, double sinA,
                           double centreX, double centreY, int flags) const
{
    for (const CCadObject* o : *this)
        if (o && o->erased <= 0)
            o->AddToPath(path, x, y, scale, cosA, sinA, centreX, centreY, flags);
}

namespace
{
// The world square (-5, -5) .. (5, 5) on the pixel square of half side h around p.
CViewMapping MarkerMapping(int px, int py, int halfSize)
{
    // With h = 10 and p = (100, 80) the scales are 2 and -2 and the origins -50 and 40, so world
    // (0, 0) falls on pixel (100, 80) and world x = 5 on pixel 110. halfSize must not be 0,
    // because the origins divide by the scales; both callers test for that first.
    CViewMapping m;
    m.scaleX = halfSize / 5.0;
    m.scaleY = -halfSize / 5.0;
    m.originX = -px / m.scaleX;
    m.originY = -py / m.scaleY;
    return m;
}
} // namespace

// Draws the entities on the layer called layerName as a symbol centred on the world point (x, y).
// Only the centre goes through view; the size comes from halfSize in pixels, so the marker does
// not grow with the zoom.
void CGVKCurves::DrawMarker(CDrawSink* sink, const CViewMapping* view, double x, double y,
                            const CString& layerName, int halfSize, COLORREF color)
{
    if (!sink || !view || halfSize <= 0)
        return;
    CViewMapping m = MarkerMapping(view->ToPixelX(x), view->ToPixelY(y), halfSize);
    CCadDC dc;
    dc.target = sink;
    // The dc holds a pointer to the local mapping, so m has to outlive the drawing.
    dc.mapping = &m;
    dc.forcedColor = color;
    dc.forcedWidth = 0;
    dc.BeginDraw();
    dc.layers = layers;
    for (CCadObject* o : *this)
        if (o && o->erased <= 0 && layers && layers->GetAt(o->layer)->name == layerName)
            o->Draw(&dc);
    dc.EndDraw();
}

void CGVKCurves::DrawSnapMarker(CDrawSink* sink, const CViewMapping* view, double x, double y, int kind,
                                const CSnapMarkerGuide* guides, int halfSize, COLORREF color)
{
    if (!sink || !view)
        return;
    CString layerName;
    // The symbol for a snap kind lives on the layer whose name is that number in decimal: kind 256
    // draws the layer "256".
    layerName.Format("%i", kind);
    if (halfSize > 0)
    {
        CViewMapping m = MarkerMapping(view->ToPixelX(x), view->ToPixelY(y), halfSize);
        CCadDC dc;
        dc.target = sink;
        dc.mapping = &m;
        dc.forcedColor = color;
        dc.forcedWidth = 2;
        dc.BeginDraw();
        dc.layers = layers;
        for (CCadObject* o : *this)
            if (o && o->erased <= 0 && layers && layers->GetAt(o->layer)->name == layerName)
                o->Draw(&dc);
        dc.EndDraw();
    }
    // Only these three kinds have guides, and guides must then point to two entries, since both
    // are drawn. A halfSize of 0 drops the symbol but still draws the guides.
    if (guides && (kind == 256 || kind == 512 || kind == 8192))
    {
        sink->SetPen(PS_DOT, 0, 0x7FBFFF);
        for (int i = 0; i < 2; ++i)
        {
            const CSnapMarkerGuide& g = guides[i];
            // Either form runs from the guide's start to the snap point, as an arc around the
            // guide's centre or as a straight line.
            if (g.arc)
                DrawPixelArc(sink, view, g.startX, g.startY, x, y, g.centreX, g.centreY);
            else
            {
                CDrawPoint p[2] = {{view->ToPixelX(g.startX), view->ToPixelY(g.startY)},
                                   {view->ToPixelX(x), view->ToPixelY(y)}};
                sink->Polyline(p, 2);
            }
        }
    }
}

void CGVKCurves::DrawSnapMarker(CDrawSink* sink, const CViewMapping* view, const CSnapCandidate* candidate,
                                int halfSize, COLORREF color)
{
    if (!candidate)
        return;
    CSnapMarkerGuide guides[2];
    GetSnapGuides(candidate->data, guides);
    DrawSnapMarker(sink, view, candidate->x, candidate->y, candidate->kind, guides, halfSize, color);
}

// The choice is the last flagged print area, then the first one, then a new one. With areas 4, 7
// and 9, flags on 7 and 9 give 9, and no flags give 4. The fallback does not set the flag. If
// AddNew yields nothing the result is 0 and *id stays untouched.
int CGVKCurves::GetCurrentPrintAreaId(int* id, const std::function<void()>& resetUndo)
{
    CCadObject* found = nullptr;
    CCadObject* first = nullptr;
    for (CCadObject* o : *this)
    {
        if (!o || o->erased > 0 || !o->GetPrintAreaData())
            continue;
        if (!first)
            first = o;
        if (o->IsCurrentPrintArea())
            found = o; // the last one flagged
    }
    if (!found)
        found = first;
    if (!found)
    {
        found = AddNew();
        if (!found)
            return 0;
        found->InitPrintArea(this);
        // resetUndo runs only when an area had to be created, after it has been initialised.
        if (resetUndo)
            resetUndo();
    }
    if (id)
        *id = found->id;
    return found->id;
}

// Writes the flag on each print area, erased ones included, so the earlier current area loses it
// in the same pass. An id that matches no area leaves none current.
void CGVKCurves::SetCurrentPrintArea(int id)
{
    for (CCadObject* o : *this)
        if (o && o->GetPrintAreaData())
            o->SetPrintAreaCurrent(o->id == id);
}

void CGVKCurves::UpdatePrintAreas(CCadDC* dc)
{
    // Erased areas are left out. The call below needs its leading :: to reach the free function,
    // as the plain name would find this method.
    std::vector<CCadObject*> areas;
    for (CCadObject* o : *this)
        if (o && o->erased <= 0 && o->GetPrintAreaData())
            areas.push_back(o);
    ::UpdatePrintAreas(areas, this, dc);
}
