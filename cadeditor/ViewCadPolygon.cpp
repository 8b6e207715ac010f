// The CAD view: selection with a polygon (window and crossing forms) and the vertices it
// encloses while grips are stretched.
#include "cadeditor/SelectionRules.h"
#include "cadeditor/ViewCad.h"

#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadDrawing.h"

namespace
{
// Both forms: what qualifies is selected, or toggled with Shift.
void SelectWith(CViewCad* v, PolygonTest test)
{
    CCadDrawing* d = v->GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    // A negative result skips the grip limit; zero or more applies it to the container.
    if (c && SelectInPolygon(c, v->m_polygon, test, v->ShiftHeld()) >= 0)
        c->LimitGrips(10);
}
} // namespace

// Grip stretching takes precedence over the window setting and needs both passes, first whole
// objects, then single vertices. Each pass catches and reports its own exceptions, so a failure in
// the first doesn't keep the second from running.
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
        // An object qualifies under the Inside test here, while the crossing form differs just in
        // the test it passes.
        SelectWith(this, PolygonTest::Inside);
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
        SelectWith(this, PolygonTest::Cross);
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
        CCadDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        // The vertices found go into m_pSelectedVertices, which the view owns and lends for the
        // call. The selection mode is reset only when the function reports success.
        if (c && SelectVerticesInPolygon(c, m_polygon, ShiftHeld(), m_pSelectedVertices.get()))
            c->SetSelectionMode(0);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::SelezionaPoligonaleVertici", e.what());
    }
}
