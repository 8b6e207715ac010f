// The CAD view: the points of the view and inquiry commands (window corners, ZOOM, SNAP,
// selection polygons, ID, DIST, AREA) and their previews.
#include "cadeditor/CadCommandModes.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"

#include <QCursor>

#include <cmath>

namespace
{
// 180 divided by pi, for the angle that DIST prints.
constexpr double kDegreesPerRadian = 57.29577951308232;

// The resource text is the pattern and must hold one floating-point conversion; FormatValues needs
// two, in the order a, b.
CString FormatValue(UINT id, double value)
{
    CString s;
    s.Format(LoadResString(id).GetString(), value);
    return s;
}

CString FormatValues(UINT id, double a, double b)
{
    CString s;
    s.Format(LoadResString(id).GetString(), a, b);
    return s;
}

// A closed Polyline through the vertices (the first repeated) into out.
void ClosedOutline(const CVertexList& vertices, CCadObject* out)
{
    // Cleared before the empty test, so an empty list leaves out empty and not with its former
    // outline.
    out->Clear(TRUE, FALSE);
    if (vertices.IsEmpty())
        return;
    out->BeginPolyline(vertices.GetAt(0)->x, vertices.GetAt(0)->y);
    for (INT_PTR i = 1; i < vertices.GetSize(); ++i)
        out->AppendPoint(vertices.GetAt(i)->x, vertices.GetAt(i)->y);
    // Three vertices thus give four points, the last equal to the first.
    out->AppendPoint(vertices.GetAt(0)->x, vertices.GetAt(0)->y);
}

// The mode text of AREA followed by the text of id.
CString AreaModePrompt(int mode, UINT id)
{
    // A positive mode adds to the total and a negative one subtracts. Mode 0 is a single
    // measurement and gets no prefix.
    CString prompt;
    if (mode > 0)
        prompt = LoadResString(63610);
    else if (mode < 0)
        prompt = LoadResString(63611);
    return prompt + LoadResString(id);
}
} // namespace

// Takes a point for the current step. TRUE means the point was used, FALSE leaves it to the
// caller. Each case checks the command as well as the step, so a step number met under another
// command is refused.
BOOL CViewCad::RunViewPointStep(const VERTEX& p)
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    auto printLine = [this](const CString& text)
    {
        if (m_pPane)
            m_pPane->PrintMessage(text, FALSE, 1000);
    };
    // Both window corners pass here. The first is kept in world and pixel coordinates and leads to
    // step 2; the second sets the step to 0 and removes the rectangle, but leaves m_nCommand for
    // the code that uses the window.
    if ((m_nCommand == 0 || m_nCommand == 3 || m_nCommand == 4) && (m_nStep == 1 || m_nStep == 2))
    {
        if (m_nStep == 1)
        {
            m_ptWindowCorner1 = p;
            m_ptWindowStart = m_ptPointPixel;
            SetStepId(2, 62929, FALSE);
            return TRUE;
        }
        m_ptWindowCorner2 = p;
        m_nStep = 0;
        printLine(CString());
        m_pSelectionRect->Clear(TRUE, FALSE);
        RepaintNow();
        return TRUE;
    }
    switch (m_nStep)
    {
    case 208:
        if (m_nCommand != kCadCmdZoom)
            return FALSE;
        // ZOOM goes on as command 3 at step 2, so the next point enters the corner branch above as
        // the second corner.
        m_nCommand = 3;
        m_ptWindowCorner1 = p;
        m_ptWindowStart = m_ptPointPixel;
        SetStepId(2, 62929, FALSE);
        return TRUE;
    case 209:
        if (m_nCommand != kCadCmdZoom)
            return FALSE;
        m_dZoomCentreX = p.x;
        m_dZoomCentreY = p.y;
        // The height now visible is handed to the number step as its starting value.
        SetStepNumber(210, 63328, GetVisibleWorldRect().Height(), TRUE);
        return TRUE;
    // Each click switches between moving the box (211) and sizing it (212).
    case 211:
    case 212:
    {
        if (m_nCommand != kCadCmdZoom)
            return FALSE;
        const bool moving = m_nStep == 211;
        m_nZoomCursor = moving ? 350 : 351;
        viewport()->setCursor(moving ? Qt::SizeHorCursor : Qt::SizeAllCursor);
        m_nStep = moving ? 212 : 211;
        // On the switch to sizing the pointer is put on the right edge. With centre 100 and width
        // 40 it goes to 120, and the preview computes 2 * (120 - 100) = 40, so the box does not
        // jump.
        const double x = moving ? m_ptDynamicZoomCentre.x + m_dDynamicZoomWidth / 2 : m_ptDynamicZoomCentre.x;
        const QPoint client = WorldToClient(x, m_ptDynamicZoomCentre.y);
        const QPoint screen = viewport()->mapToGlobal(client);
        // A hook, when set, receives the screen position in place of the real pointer being moved.
        if (m_moveSystemCursor)
            m_moveSystemCursor(screen);
        else
            QCursor::setPos(screen);
        return TRUE;
    }
    case 203:
        if (m_nCommand != kCadCmdSnap)
            return FALSE;
        // The offsets live in the global options, so they outlast the command.
        g_Opzioni.m_dGridOffsetX = p.x;
        g_Opzioni.m_dGridOffsetY = p.y;
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        return TRUE;
    case 194:
    {
        if (m_nCommand != kCadCmdPolygon)
            return FALSE;
        // The vertex goes both into the outline and into m_polygon; the list is what the preview
        // rebuilds the outline from.
        CCadObject* outline = m_scratch[0].get();
        if (m_polygon.IsEmpty())
            outline->BeginPolyline(p.x, p.y);
        else
            outline->AppendPoint(p.x, p.y);
        m_polygon.AddCopy(&p);
        return TRUE;
    }
    case 318:
    {
        if (m_nCommand != kCadCmdId)
            return FALSE;
        CString line;
        line.Format("X = %.3lf    Y = %.3lf", p.x, p.y);
        printLine(line);
        EndCommand(FALSE, TRUE, TRUE, TRUE);
        return TRUE;
    }
    case 319:
        if (m_nCommand != kCadCmdDist)
            return FALSE;
        // m_ptWork1 is kept for the measurement, m_ptReference for the rubber line drawn while
        // step 320 waits.
        m_ptWork1 = m_ptReference = p;
        SetStepText(320, "Specify second point: ", FALSE);
        return TRUE;
    case 320:
    {
        if (m_nCommand != kCadCmdDist)
            return FALSE;
        m_ptWork2 = p;
        const double dx = m_ptWork2.x - m_ptWork1.x;
        const double dy = m_ptWork2.y - m_ptWork1.y;
        CString line;
        // From (0, 0) to (3, 4) this prints distance 5.000 and angle 53.13. atan2 gives angles
        // from -180 to 180 and copes with dx = 0.
        line.Format("Distance = %.3lf    Angle = %.2lf°    Delta X = %.3lf    Delta Y = %.3lf",
                    std::hypot(dx, dy), std::atan2(dy, dx) * kDegreesPerRadian, dx, dy);
        printLine(line);
        EndCommand(FALSE, TRUE, TRUE, TRUE);
        return TRUE;
    }
    // The first vertex (321) and the following ones (323) are stored alike; both lead to 323,
    // where InquiryStepWord closes the polygon on Enter.
    case 321:
    case 323:
        if (m_nCommand != kCadCmdArea)
            return FALSE;
        m_polygon.AddCopy(&p);
        SetStepText(323, "Specify next vertex or 'Enter' for Total area: ", FALSE);
        return TRUE;
    case 322:
    {
        if (m_nCommand != kCadCmdArea)
            return FALSE;
        int id = -1;
        int index = -1;
        VERTEX hit;
        // Without a single hit the point counts as used and the step stays, so the user can simply
        // pick again.
        if (SelezionaEx(p.x, p.y, FALSE, 0, &id, &index, &hit) != 1)
            return TRUE;
        m_nAreaObjectId = id;
        m_nAreaObjectIndex = index;
        m_ptAreaHit = hit;
        CCadObject* o = c ? c->FindById(id) : nullptr;
        if (!o || o->IsErased())
            return TRUE;
        const double area = o->GetArea();
        const double perimeter = o->GetLength();
        UnselectAll(FALSE);
        printLine(FormatValues(o->GetType() == CAD_OBJ_CIRCLE ? 63614 : 63613, area, perimeter));
        // A single measurement ends the command here. In the other modes the total is updated and
        // step 322 asks for the next object: 50 less an object of 20 leaves 30.
        if (m_nAreaMode == 0)
        {
            EndCommand(FALSE, TRUE, TRUE, TRUE);
            return TRUE;
        }
        m_dAreaTotal += m_nAreaMode > 0 ? area : -area;
        printLine(FormatValue(63615, m_dAreaTotal));
        SetStepText(322, AreaModePrompt(m_nAreaMode, 63612), TRUE);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Ends the polygon of AREA when the line typed at step 323 is not a vertex. FALSE hands the word
// back to the default handling.
BOOL CViewCad::InquiryStepWord(const CString& word, BOOL* result)
{
    if (m_nStep != 323 || m_nCommand != kCadCmdArea)
        return FALSE;
    *result = TRUE;
    if (!word.IsEmpty())
    {
        // A vertex typed as coordinates goes to the default handling.
        double x = m_ptCursorWorld.x;
        double y = m_ptCursorWorld.y;
        if (ParseCoordinate(word, &x, &y))
            return FALSE;
    }
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    CCadObject outline;
    ClosedOutline(m_polygon, &outline);
    CCadObject region;
    // Fewer than three vertices enclose nothing, and the size test keeps SetRegionFrom from being
    // tried on them.
    const BOOL built = m_polygon.GetSize() > 2 && region.SetRegionFrom(outline, FALSE, FALSE, TRUE);
    // The outline has been built by now, so the vertices and their preview can go; the next
    // polygon must start from an empty list.
    m_polygon.RemoveAll();
    m_nPointInput = 0;
    m_dynamic[3]->DeleteContents();
    auto printLine = [this](const CString& text)
    {
        if (m_pPane)
            m_pPane->PrintMessage(text, FALSE, 1000);
    };
    // Without a region only a message is printed and the total stays as it was. In the adding and
    // subtracting modes the command still goes on to the next polygon.
    if (!built || region.GetType() != CAD_OBJ_REGION)
    {
        printLine(LoadResString(63617));
    }
    else
    {
        // The absolute value leaves the sign to the mode alone, whichever way round the vertices
        // were given.
        const double area = std::fabs(region.GetArea());
        printLine(FormatValues(63613, area, region.GetLength()));
        if (m_nAreaMode != 0)
        {
            // The measured region is put among the dynamic curves on the current layer, or on
            // layer 0 when there is no layer table.
            const int layer = c && c->GetLayers() ? c->GetLayers()->GetCurrent() : 0;
            CurveDin()->AddCopy(&region, nullptr, layer);
            m_dAreaTotal += m_nAreaMode > 0 ? area : -area;
            printLine(FormatValue(63615, m_dAreaTotal));
        }
    }
    if (m_nAreaMode == 0)
    {
        EndCommand(FALSE, TRUE, TRUE, TRUE);
        return TRUE;
    }
    // Back to the first-vertex step with m_dAreaTotal kept, so further polygons go on adding to or
    // subtracting from it.
    SetStepText(321, AreaModePrompt(m_nAreaMode, m_nAreaMode > 0 ? 63608 : 63609), FALSE);
    return TRUE;
}

// Called with the cursor while a step waits for a point. The deferred references come first
// because they can move m_ptBase, which the grip preview and the parallel indicator read.
void CViewCad::UpdatePointStepPreview(const VERTEX& cursor, int px, int py)
{
    UpdateDeferredReferences(cursor);
    if (m_nDragKind == 2)
        UpdateGripPreview(cursor, px, py);
    UpdateParallelIndicator();
    CCadObject* outline = m_scratch[0].get();
    CCadObject* preview = m_scratch[1].get();
    const bool polygonStep = m_nCommand == kCadCmdPolygon && m_nStep == 194;
    const bool areaStep = m_nCommand == kCadCmdArea && m_nStep == 323;
    const bool zoomBox = m_nCommand == kCadCmdZoom && (m_nStep == 211 || m_nStep == 212);
    // Leftovers of an earlier step are removed here. The zoom box also draws in the outline, so
    // that one survives for it, while the preview object belongs to the polygon step alone.
    if (!polygonStep && !zoomBox && outline->curve)
        outline->Clear(TRUE, FALSE);
    if (!polygonStep && preview->curve)
        preview->Clear(TRUE, FALSE);
    if (!areaStep && m_dynamic[3]->GetSize() > 0)
        m_dynamic[3]->DeleteContents();
    if (zoomBox)
    {
        // The box follows the mouse outside the window too, until the command ends.
        if (viewport()->isVisible() && QWidget::mouseGrabber() != viewport())
            viewport()->grabMouse();
        // Step 211 moves the centre. Step 212 takes the cursor as the right edge, so the width is
        // twice its distance from the centre.
        if (m_nStep == 211)
            m_ptDynamicZoomCentre = cursor;
        else
            m_dDynamicZoomWidth = 2 * (cursor.x - m_ptDynamicZoomCentre.x);
        const double w = m_dDynamicZoomWidth;
        // The height follows the proportions of the last box: 200 by 100 narrowed to 50 becomes 50
        // by 25. A last width of 0 gives height 0 and avoids the division.
        const double h =
            m_rcDynamicZoom.Width() != 0 ? m_rcDynamicZoom.Height() * (w / m_rcDynamicZoom.Width()) : 0.0;
        const VERTEX& m = m_ptDynamicZoomCentre;
        CVertexList box;
        box.AddVertex(m.x - w / 2, m.y - h / 2, 1);
        box.AddVertex(m.x + w / 2, m.y - h / 2, 1);
        box.AddVertex(m.x + w / 2, m.y + h / 2, 1);
        box.AddVertex(m.x - w / 2, m.y + h / 2, 1);
        ClosedOutline(box, outline);
        // Stored for the next move, which takes its proportions from this rectangle.
        m_rcDynamicZoom.SetRect(m.x - w / 2, m.y - h / 2, m.x + w / 2, m.y + h / 2);
        return;
    }
    if (m_nCommand == kCadCmdDist && m_nStep == 320)
    {
        SetRubberLine(m_ptReference, cursor);
        return;
    }
    if (polygonStep && !m_polygon.IsEmpty())
    {
        // The outline follows the vertex list, also after an Undo.
        outline->Clear(TRUE, FALSE);
        outline->BeginPolyline(m_polygon.GetAt(0)->x, m_polygon.GetAt(0)->y);
        for (INT_PTR i = 1; i < m_polygon.GetSize(); ++i)
            outline->AppendPoint(m_polygon.GetAt(i)->x, m_polygon.GetAt(i)->y);
        // The cursor is added to a copy, so m_polygon holds placed vertices only.
        CVertexList vertices;
        vertices.CopyFrom(m_polygon, FALSE);
        vertices.AddCopy(&cursor);
        CCadObject closed;
        ClosedOutline(vertices, &closed);
        preview->Clear(TRUE, FALSE);
        // Two placed vertices and the cursor are enough for a filled region. With fewer, or when
        // no region can be formed, the plain outline is shown.
        if (vertices.GetSize() > 2 && preview->SetRegionFrom(closed, FALSE, FALSE, TRUE))
        {
            const bool window = m_nPolygonWindow != 0;
            preview->SetRegionFillColor(window ? 5 : 1);
            preview->SetRegionTransparency(90);
            preview->SetColor(1);
            if (!window)
                preview->Select(TRUE, 0);
        }
        else
        {
            preview->Copy(closed);
            preview->SetColor(1);
        }
        return;
    }
    // Only the placed vertices form the region here; the cursor is tied to the last one by the
    // rubber line.
    if (areaStep && !m_polygon.IsEmpty())
    {
        m_dynamic[3]->DeleteContents();
        CCadObject closed;
        ClosedOutline(m_polygon, &closed);
        CCadObject region;
        if (m_polygon.GetSize() > 2 && region.SetRegionFrom(closed, FALSE, FALSE, TRUE))
        {
            region.SetRegionFillColor(m_nAreaMode < 0 ? 1 : 4);
            region.SetRegionTransparency(70);
            region.SetColor(5);
            m_dynamic[3]->AddCopy(&region, nullptr, kKeepLayer);
        }
        else
            m_dynamic[3]->AddCopy(&closed, nullptr, kKeepLayer);
        SetRubberLine(*m_polygon.GetLast(), cursor);
    }
}
