// The grip markers of a selected entity (type 1, 2 and 4 grips, their numbers, the tangent
// handles of a spline) and the CAM vertex squares, drawn after the entity itself.
#include "drawgeom/GripDraw.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"

#include <functional>

namespace
{
CDrawPoint Px(const CViewMapping& m, double x, double y)
{
    return CDrawPoint{m.ToPixelX(x), m.ToPixelY(y)};
}

void Line(CCadDC* dc, const VERTEX& a, const VERTEX& b)
{
    CDrawPoint p[2] = {Px(*dc->mapping, a.x, a.y), Px(*dc->mapping, b.x, b.y)};
    dc->target->Polyline(p, 2);
}

// Index + 1 below the square, the first one further left.
void Number(CCadDC* dc, CDrawPoint p, INT_PTR i, COLORREF colour)
{
    CString label;
    label.Format("%i", static_cast<int>(i + 1));
    dc->SelectPreviousFont();
    dc->target->SetTextColor(colour);
    dc->target->TextOut(i == 0 ? p.x - 10 : p.x, p.y + 10, label);
}

// Draws only grips whose flag is set, but numbers them by their place in the full list: if the
// second of three is not flagged, the labels read 1 and 3.
void Squares(CCadDC* dc, const CVertexList& grips, bool numbers, COLORREF contrast,
             const std::function<COLORREF(INT_PTR)>& fill)
{
    for (INT_PTR i = 0; i < grips.GetSize(); ++i)
    {
        const VERTEX* v = grips.GetAt(i);
        if (!v->flag)
            continue;
        dc->SelectBrush(fill(i));
        const CDrawPoint p = Px(*dc->mapping, v->x, v->y);
        DrawGripSquare(dc->target, p.x, p.y);
        if (numbers)
            Number(dc, p, i, contrast);
    }
}

// Relies on type2Grips having been built already: entry 0 belongs to the first spline point and
// entry 1 to the last. With any other count nothing is drawn.
void SplineTangentLines(CCadObject* o, CCadDC* dc)
{
    CCadSplineData* s = o->GetSplineData();
    if (!s || s->points.GetSize() < 1 || o->type2Grips.GetSize() != 2)
        return;
    Line(dc, *s->points.GetAt(0), *o->type2Grips.GetAt(0));
    Line(dc, *s->points.GetLast(), *o->type2Grips.GetAt(1));
}
} // namespace

void DrawSplineTangentHandles(CCadObject* o, CCadDC* dc)
{
    CCadSplineData* s = o->GetSplineData();
    if (!s || !s->hasTangents || !(o->flags & CADOBJ_CONTROL_FRAME))
        return;
    // Fills the list that the next call reads, so it has to come first.
    o->BuildType2Grips(dc);
    SplineTangentLines(o, dc);
}

void DrawEntityGrips(CCadObject* o, CCadDC* dc)
{
    if (!o || !dc || !dc->target || !dc->mapping || !o->curve)
        return;
    const CViewMapping& m = *dc->mapping;
    // Grips are left out when printing, while the CAM squares below can be printed and get a size
    // of their own there.
    const bool showGrips = (o->flags & CADOBJ_GRIPS) && !dc->IsPrinting();
    // A Region with id 1, Points and entities on a grid layer get no CAM squares.
    const bool camVertices = dc->showCamVertices && !(o->type == CAD_OBJ_REGION && o->id == 1) &&
                             o->type != CAD_OBJ_POINT && !OnGridLayer(o, dc);
    // Most objects show neither: their grips are not worked out.
    if (!showGrips && !camVertices)
        return;
    CVertexList grips;
    const bool haveGrips = o->GetGripPoints(&grips, TRUE) != FALSE;
    if (showGrips)
    {
        const COLORREF contrast = dc->darkBackground ? RGB(255, 255, 255) : RGB(0, 0, 0);
        const bool numbers = g_Opzioni.m_bMOSTRA_INDICE_VERTICI != 0;
        dc->SelectPen(PS_SOLID, 0, contrast);
        CVertexList type4;
        o->GetType4Grips(&type4, TRUE);
        dc->SelectBrush(g_Opzioni.m_crCadRGBVertT3);
        for (INT_PTR i = 0; i < type4.GetSize(); ++i)
        {
            const VERTEX* v = type4.GetAt(i);
            const CDrawPoint p = Px(m, v->x, v->y);
            // owner holds the value times 1000, so 1571 is passed on as 1.571.
            DrawDoubleTriangle(dc->target, p.x, p.y, v->owner * 0.001);
        }
        const INT_PTR last = grips.GetSize() - 1;
        Squares(dc, grips, numbers, contrast,
                [&](INT_PTR i)
                {
                    // A COLORREF has red in its lowest byte, so this marks both ends of a spline
                    // in red.
                    if (o->type == CAD_OBJ_SPLINE && (i == 0 || i == last))
                        return static_cast<COLORREF>(0x0000FF);
                    if (o->type == CAD_OBJ_POINT)
                        return o->markerColor;
                    if (o->type == CAD_OBJ_TEXT)
                        return dc->textGripColor;
                    return g_Opzioni.m_crCadRGBVertT1;
                });
        o->BuildType2Grips(dc);
        Squares(dc, o->type2Grips, numbers, contrast, [](INT_PTR) { return g_Opzioni.m_crCadRGBVertT2; });
        // The counts are checked because grips 0 and last and both handles are read below.
        if (o->type == CAD_OBJ_SPLINE && o->type2Grips.GetSize() == 2 && haveGrips && grips.GetSize() > 0)
        {
            // Puts the background settings back when this block ends.
            CDrawStateSaver saver(dc, CDrawStateSaver::kBackground);
            // GDI fills the gaps of a dotted line with the background colour when the background
            // mode is opaque.
            dc->target->SetBkColor(RGB(255, 255, 255));
            // Width 0 draws one pixel wide at any scale, and GDI keeps the dots of such a simple
            // pen only at that width. The colour is green.
            dc->SelectPen(PS_DOT, 0, 0x00FF00);
            Line(dc, *grips.GetAt(0), *o->type2Grips.GetAt(0));
            Line(dc, *grips.GetAt(last), *o->type2Grips.GetAt(1));
        }
        // Joins a Point's own grip to its first type 2 grip, so both lists must have an entry.
        if (o->type == CAD_OBJ_POINT && o->GetPointData() && grips.GetSize() > 0 &&
            o->type2Grips.GetSize() > 0)
        {
            dc->SelectPen(PS_SOLID, 0, contrast);
            Line(dc, *grips.GetAt(0), *o->type2Grips.GetAt(0));
        }
    }
    if (camVertices)
    {
        // The two settings changed next are restored at the end of the block, so the entities
        // drawn afterwards are not affected.
        CDrawStateSaver saver(dc, CDrawStateSaver::kForcedWidth | CDrawStateSaver::kPreviewMode);
        dc->forcedWidth = -1;
        dc->previewMode = 0;
        int h = g_Opzioni.m_iCam_GripSizePixel;
        // Printer pixels differ in size from screen pixels, so the setting is treated as a length
        // and converted through the view mapping.
        if (dc->IsPrinting())
            h = m.LengthToPixels((g_Opzioni.m_iCam_GripSizePixel / 2) / dc->unitFactor);
        dc->SelectPen(PS_SOLID, 0, dc->contrastColor);
        dc->SelectBrush(g_Opzioni.m_crCam_RGBVertex);
        // Uses the grips fetched once at the top, again only those whose flag is set.
        for (INT_PTR i = 0; i < grips.GetSize(); ++i)
        {
            const VERTEX* v = grips.GetAt(i);
            if (!v->flag)
                continue;
            const CDrawPoint p = Px(m, v->x, v->y);
            DrawCamSquare(dc->target, p.x, p.y, h);
        }
    }
}
