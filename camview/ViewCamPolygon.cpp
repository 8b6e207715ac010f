// The CAM view: selection with a polygon (inside and crossing forms) and the vertices it
// encloses in the vertex mode. Shift at the start makes every test toggle.
#include "cadeditor/SelectionRules.h"
#include "camview/ViewCam.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"

namespace
{
// Shared by the window and crossing forms, which differ only in the test passed in. A negative
// result from SelectInPolygon, or a view with no curves, returns before the selection mode is
// touched; zero and above carry on.
void SelectWith(CViewCam* v, PolygonTest test)
{
    CCamDrawing* d = v->GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c || SelectInPolygon(c, v->m_polygonPoints, test, v->SelectShiftHeld()) < 0)
        return;
    c->SetSelectionMode(v->PendingSelectionMode());
    // Runs after the polygon test because that test works on all the curves, so a polygon drawn
    // around the material sheet must not leave it selected.
    v->ClearSelectionOfSheet();
}
} // namespace

void CViewCam::SelezionaPoligonale()
{
    try
    {
        // Vertex mode comes first and overrides m_bPolygonWindow: the objects inside are selected
        // before their vertices are looked for.
        if (m_bVertexMode)
        {
            SelezionaPoligonaleDentro();
            SelezionaPoligonaleVertici();
        }
        else if (m_bPolygonWindow)
            SelezionaPoligonaleDentro();
        else
            SelezionaPoligonaleCross();
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::SelezionaPoligonale", e.what());
    }
}

void CViewCam::SelezionaPoligonaleDentro()
{
    try
    {
        SelectWith(this, PolygonTest::Inside);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::SelezionaPoligonaleDentro", e.what());
    }
}

void CViewCam::SelezionaPoligonaleCross()
{
    try
    {
        SelectWith(this, PolygonTest::Cross);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::SelezionaPoligonaleCross", e.what());
    }
}

void CViewCam::SelezionaPoligonaleVertici()
{
    try
    {
        CCamDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        // HotGrips() creates the array on first use, so the address passed here is valid even
        // before a grip was ever picked. The selection mode changes only when the call reports a
        // nonzero result.
        if (c && SelectVerticesInPolygon(c, m_polygonPoints, SelectShiftHeld(), &HotGrips()))
            c->SetSelectionMode(PendingSelectionMode());
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::SelezionaPoligonaleVertici", e.what());
    }
}
