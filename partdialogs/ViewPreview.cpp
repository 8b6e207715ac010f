/*
 * Adds the wing elements to a side or top view and lines the drawing up with the project's full
 * picture. PlaceViewBackground moves the curves by the picture offset and returns that offset.
 * ApplyViewBackground needs the same value to move the stored extents and set the viewer's origin,
 * so it runs second.
 */
#include "partdialogs/ViewPreview.h"

#include "controls/ChildCadViewer.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "project/Progetto.h"
#include "project/ProjectFolder.h"

namespace
{
WingElementsViewAdder& Adder()
{
    // A local static is built on first use, so the adder can be set even during the start-up of
    // another source file.
    static WingElementsViewAdder adder;
    return adder;
}
} // namespace

void SetWingElementsViewAdder(WingElementsViewAdder adder)
{
    Adder() = std::move(adder);
}

void AddWingElementsViewEntities(CGVKCurves& out, const CProgetto& project, bool side)
{
    // The lists' view methods keep the project's computed state: they take it as const but
    // their slots are the project's own.
    auto& p = const_cast<CProgetto&>(project);
    if (side)
    {
        p.WingSlots.AddSideViewEntities(project, &out, -1, false, false);
        p.WingSlotsVert.AddSideViewEntities(project, &out, -1, false, false);
    }
    else
    {
        p.WingSlots.AddTopViewEntities(project, &out, -1, false, false);
        p.WingSlotsVert.AddTopViewEntities(project, &out, -1, false, false);
    }
    // Calling an empty std::function throws, hence the test.
    if (Adder())
        Adder()(project, out, side);
}

void AddWingSlotDeckRegions(CGVKCurves& out, const CProgetto& project)
{
    for (int i = 0; i < project.WingSlots.GetSize(); ++i)
    {
        const CWingSlot* s = project.WingSlots.GetAt(i);
        // Element 0 alone decides whether the slot reaches the decks. The count and null tests
        // must stay ahead of the access to it.
        if (!s || !s->m_computed || s->Elementi.GetSize() == 0 || !s->Elementi.GetAt(0) ||
            !s->Elementi.GetAt(0)->APPLY_TO_DECKS || s->SlotRegion.type != CAD_OBJ_REGION)
            continue;
        const int k = out.AddCopy(&s->SlotRegion, nullptr, kCurrentLayer);
        if (CCadObject* copy = out.GetAt(k))
            copy->SetRegionTransparency(10);
        CCadObject* nose = out.AddNew();
        CCadPointParams point;
        point.x = s->PosNasoMM.x;
        point.y = s->PosNasoMM.y;
        point.size = 5.0;
        nose->SetPointObject(point);
        nose->color = 5;
    }
}

CViewBackground PlaceViewBackground(CCadDrawing& drawing, const CProgetto& project, bool side,
                                    bool extentsJustTaken)
{
    CViewBackground result;
    const double scale = project.GetFullImageMMPerPixel();
    // Either picture is enough for both views. Written as !(scale > 0.0), the test also catches a
    // NaN scale.
    if (!(project.SideImageLoaded || project.TopImageLoaded) || !(scale > 0.0))
    {
        drawing.ClearBackground();
        return result;
    }
    result.shown = true;
    result.dx = project.x1ImmagineFullMM;
    result.dy = side ? project.yImmagineFullSideMM : project.yImmagineFullTopMM;
    if (extentsJustTaken || !drawing.background.HasImage())
    {
        drawing.ClearBackground();
        drawing.background.imageFile = g_strProjectWorkFolder + kProjectFullViewFile;
        drawing.SetBackgroundImage(scale);
        if (!drawing.background.HasImage())
            result.shown = false;
    }
    // Runs on every call with a usable picture, even when the image was not reloaded. The curves
    // must therefore arrive in fuselage coordinates: a second call on the same curves with dx 120
    // would leave them at 240.
    drawing.curves->MoveAll(result.dx, result.dy);
    drawing.curves->RecalcExtents(FALSE);
    return result;
}

void ApplyViewBackground(CChildCadViewer& preview, CCadDrawing* drawing, const CRectD& extents,
                         const CViewBackground& background)
{
    preview.m_pDrawing = drawing;
    CRectD view = extents;
    // The extents were stored before the curves moved, so they get the same offset here, ahead of
    // the margin.
    view.OffsetRect(background.dx, background.dy);
    view.InflatePercent(5.0);
    preview.m_bFixedView = background.shown ? TRUE : FALSE;
    preview.m_rectFixedView = view;
    preview.m_ptOrigin = VERTEX{};
    preview.m_ptOrigin.x = background.dx;
    preview.m_ptOrigin.y = background.dy;
}
