// The CAD view: selection with a polygon (window and crossing forms) and the vertices it
// encloses while grips are stretched.
#include "cadeditor/ViewCad.h"

#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"

#include <cmath>

namespace
{
// The closed outline of the polygon's vertices; false with fewer than four of them.
bool BuildOutline(const CVertexList& vertices, CCadObject* outline, CRectD* extents)
{
    if (vertices.GetSize() < 4)
        return false;
    const VERTEX* first = vertices.GetAt(0);
    outline->BeginPolyline(first->x, first->y);
    const VERTEX* last = first;
    const auto add = [&](const VERTEX* v)
    {
        if (std::fabs(v->x - last->x) < 1e-12 && std::fabs(v->y - last->y) < 1e-12)
            return;
        outline->AppendPoint(v->x, v->y);
        last = v;
    };
    for (INT_PTR i = 1; i < vertices.GetSize(); ++i)
        add(vertices.GetAt(i));
    add(first);
    outline->GetExtents(extents);
    return true;
}

bool Candidate(CGVKCurves* c, CCadObject* o)
{
    if (!o || o->IsErased() || o->GetType() == CAD_OBJ_PRINT_AREA)
        return false;
    const CCadLayer* layer = c->GetObjectLayer(o);
    return layer && layer->CanSelect() && o->IsTypeInMask(c->typeMask);
}

// Both forms: what qualifies is selected, or toggled with Shift.
void SelectWith(CViewCad* v, const std::function<bool(CCadObject*, const CRectD&)>& qualifies)
{
    CCadDrawing* d = v->GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return;
    const bool toggle = v->ShiftHeld();
    for (CCadObject* o : *c)
    {
        if (!Candidate(c, o))
            continue;
        CRectD e;
        o->GetExtents(&e);
        if (!qualifies(o, e))
            continue;
        o->Select(toggle ? !o->IsSelected() : TRUE, 1);
    }
    c->LimitGrips(10);
}
} // namespace

void CViewCad::SelezionaPoligonale()
{
    try
    {
        if (m_bGripStretch)
        {
            SelezionaPoligonaleDentro();
            SelezionaPoligonaleVertici();
        }
        else if (m_nPolygonWindow == 1)
            SelezionaPoligonaleDentro();
        else
            SelezionaPoligonaleCross();
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::SelezionaPoligonale", e.what());
    }
}

void CViewCad::SelezionaPoligonaleDentro()
{
    try
    {
        CCadObject outline;
        CRectD box;
        if (!BuildOutline(m_polygon, &outline, &box))
            return;
        SelectWith(this, [&](CCadObject* o, const CRectD& e)
                   { return box.ContainsRect(e) && o->IsInsidePolygon(&outline); });
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::SelezionaPoligonaleDentro", e.what());
    }
}

void CViewCad::SelezionaPoligonaleCross()
{
    try
    {
        CCadObject outline;
        CRectD box;
        if (!BuildOutline(m_polygon, &outline, &box))
            return;
        SelectWith(this,
                   [&](CCadObject* o, const CRectD& e)
                   {
                       if (!box.Intersects(e))
                           return false;
                       CVertexList hits;
                       outline.Intersect(o, &hits, FALSE);
                       if (hits.GetSize() > 0)
                           return true;
                       return box.ContainsRect(e) && o->IsInsidePolygon(&outline);
                   });
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::SelezionaPoligonaleCross", e.what());
    }
}

void CViewCad::SelezionaPoligonaleVertici()
{
    try
    {
        CCadObject outline;
        CRectD box;
        if (!BuildOutline(m_polygon, &outline, &box))
            return;
        CCadDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        if (!c)
            return;
        const bool toggle = ShiftHeld();
        for (CCadObject* o : *c)
        {
            if (!Candidate(c, o) || o->IsSelected() || !o->HasEditableVertices())
                continue;
            CRectD e;
            o->GetExtents(&e);
            if (box.Intersects(e))
                o->SelectGripsInContour(&outline, toggle ? TRUE : FALSE, m_pSelectedVertices.get());
        }
        c->PruneRecordsByObject(m_pSelectedVertices.get());
        c->SetSelectionMode(0);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::SelezionaPoligonaleVertici", e.what());
    }
}
