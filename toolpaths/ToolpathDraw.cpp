// The toolpaths over the parts in the CAM view: working paths (bands of the tool's width
// with their centre line), rapid-move connectors, plunge circles and the objects' labels.
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/PathGeometry.h"
#include "toolpaths/Toolpath.h"
#include "toolpaths/ToolpathDrawing.h"
#include "toolpaths/ToolpathList.h"

#include <QFont>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace
{
// An option of the "Toolpath" page: 0 none, 1 the selected toolpath, 2 every toolpath.
bool Applies(int option, bool selected)
{
    // With option 1 only the selected toolpath passes, with 2 both kinds do; 0 and other values
    // give false.
    return option == 2 || (option == 1 && selected);
}

CDrawPoint ToPixel(const CCadDC* dc, const VERTEX& v)
{
    return {dc->mapping->ToPixelX(v.x), dc->mapping->ToPixelY(v.y)};
}

// Whether the object's passes stand for the passes above its bridges.
bool PassesAboveBridges(const CToolpath& tp, CCadObject* obj, BOOL inches)
{
    // With bridges 3 high and a final depth of 10 the full passes are still cut above the bridges,
    // so this is true; with a depth of 3 only the pieces between the bridges are cut. Height is
    // compared as it stands, so it has to be in drawing units like the converted depth.
    return obj->HasCamCurvesB(tp.Id) &&
           ToDrawingUnits(tp.FinalDepth, inches) > obj->cam->Bridges.Height + 1e-7;
}

// The curves of one object in the order the tool visits them.
std::vector<CCadObject*> VisitedCurves(const CToolpath& tp, CCadObject* obj, bool preDrill, BOOL inches)
{
    std::vector<CCadObject*> out;
    if (!obj || !obj->cam)
        return out;
    // A list can hold the curves of several toolpaths; the negated id in the layer picks out those
    // of this one.
    auto take = [&](CGVKCurves* list)
    {
        if (list)
            for (CCadObject* c : *list)
                if (c && !c->IsErased() && c->layer == -tp.Id)
                    out.push_back(c);
    };
    if (preDrill)
        take(obj->cam->CurvesC.get());
    else if (obj->HasCamCurvesB(tp.Id))
    {
        // The full passes come first because the tool cuts them above the bridges before it goes
        // down to the pieces.
        if (PassesAboveBridges(tp, obj, inches))
            take(obj->cam->CurvesA.get());
        take(obj->cam->CurvesB.get());
    }
    else
        take(obj->cam->CurvesA.get());
    return out;
}

// Null for an id that is not found, an erased object or one without a CAM record, so callers may
// use the result's cam unchecked.
CCadObject* FindObject(CGVKCurves* container, std::int32_t id)
{
    CCadObject* o = container ? container->FindById(id) : nullptr;
    return o && !o->IsErased() && o->cam ? o : nullptr;
}
} // namespace

void DrawWorkingObject(CCadDC* dc, const CToolpath& tp, CCadObject* obj, bool selected, int widthPx,
                       bool preDrill, bool applyWidth, bool markers, BOOL inches)
{
    if (!dc || !obj || obj->IsErased() || !obj->cam)
        return;
    CDrawStateSaver saver(dc, CDrawStateSaver::kForcedColor | CDrawStateSaver::kForcedWidth |
                                  CDrawStateSaver::kPreviewMode | CDrawStateSaver::kPen);
    // The saver is not asked for these two switches, so they are kept by hand. A return added
    // between here and the end would leave them off for later drawing.
    const int keepStarts = dc->showCamStartPoints, keepVertices = dc->showCamVertices;
    if (!markers)
        dc->showCamStartPoints = dc->showCamVertices = 0;
    const COLORREF colour =
        selected ? g_Opzioni.m_crCam_RGBWorkingToolpathSel : g_Opzioni.m_crCam_RGBWorkingToolpath;
    const int width = applyWidth ? widthPx : 0;
    dc->forcedColor = colour;
    dc->forcedWidth = width;
    dc->ForgetPen();
    if (preDrill)
        obj->cam->DrawPreDrillCurves(dc, tp.Id);
    else if (dc->showToolpathCurves1)
    {
        // The full passes are drawn at half width, 7 pixels giving 3, and first, so that the wider
        // pieces between the bridges lie over them and stay distinguishable.
        if (PassesAboveBridges(tp, obj, inches) && obj->cam->CurvesA)
        {
            dc->forcedWidth = width / 2;
            obj->cam->CurvesA->DrawTagged(dc, tp.Id);
            dc->forcedWidth = width;
        }
        obj->cam->DrawMainCurves(dc, tp.Id);
        // Without applyWidth the width is 0, so no centre line is drawn.
        if (width > 2)
        {
            // The path of the tool's centre over the band.
            dc->forcedColor = RGB(255, 255, 255);
            dc->forcedWidth = 0;
            dc->previewMode = 1;
            dc->ForgetPen();
            obj->cam->DrawMainCurves(dc, tp.Id);
        }
    }
    dc->showCamStartPoints = keepStarts;
    dc->showCamVertices = keepVertices;
}

// Each connector runs from the end of the previous curve to the start of the next. The position is
// carried through current and started, so a caller can chain several objects.
void DrawRapidMovesOfObject(CCadDC* dc, const CToolpath& tp, CCadObject* obj, double tolerance, bool preDrill,
                            VERTEX* current, bool* started, BOOL inches)
{
    for (CCadObject* c : VisitedCurves(tp, obj, preDrill, inches))
    {
        VERTEX s, e;
        // A curve without a start is passed over and leaves the position where it was.
        if (!CurveStart(c, &s))
            continue;
        // A curve that has a start but no end leaves the tool where it went down.
        if (!CurveEnd(c, &e))
            e = s;
        // With a tolerance of 0.01 a gap of 0.005 draws nothing, yet the position still moves on
        // to this curve's end.
        if (*started && Distance(*current, s) > tolerance)
        {
            CDrawPoint line[2] = {ToPixel(dc, *current), ToPixel(dc, s)};
            dc->target->Polyline(line, 2);
        }
        *current = e;
        *started = true;
    }
}

// The container is used unchecked; DrawToolpath has already refused a null one.
void DrawRapidMoves(CCadDC* dc, const CToolpath& tp, CGVKCurves* container, bool selected, bool preDrill)
{
    const BOOL inches = container->IsInches();
    const COLORREF colour = selected ? g_Opzioni.m_crCam_RGBRapidMovesSel : g_Opzioni.m_crCam_RGBRapidMoves;
    CDrawStateSaver saver(dc, CDrawStateSaver::kPen);
    dc->SelectPen(g_Opzioni.m_bCAM_DOTTED_RAPID_MOVES ? PS_DOT : PS_SOLID, 0, colour);
    const double tol = ToDrawingUnits(tp.Tolerance, inches);
    const VERTEX home = MakeVertex(ToDrawingUnits(tp.HomeX, inches), ToDrawingUnits(tp.HomeY, inches));
    VERTEX current = home;
    // Starting as if a curve had just ended at home makes the first connector run from there.
    bool started = true;
    for (std::int32_t id : tp.ObjectIds)
        if (CCadObject* o = FindObject(container, id))
            DrawRapidMovesOfObject(dc, tp, o, tol, preDrill, &current, &started, inches);
    // When no curve was visited the position is still home, and no line is drawn.
    if (Distance(current, home) > tol)
    {
        CDrawPoint line[2] = {ToPixel(dc, current), ToPixel(dc, home)};
        dc->target->Polyline(line, 2);
    }
}

void DrawPlunges(CCadDC* dc, const CToolpath& tp, CCadObject* obj, bool selected, int radiusPx, bool preDrill,
                 BOOL inches)
{
    if (!dc || !obj)
        return;
    const COLORREF colour = selected ? g_Opzioni.m_crCam_RGBPlungesSel : g_Opzioni.m_crCam_RGBPlunges;
    CDrawStateSaver saver(dc,
                          CDrawStateSaver::kPen | CDrawStateSaver::kBrush | CDrawStateSaver::kForcedWidth);
    dc->forcedWidth = -1;
    dc->SelectPen(PS_SOLID, 1, colour);
    dc->SelectBrush(colour);
    int r;
    // On paper or at another scale the size is taken as a drawing length and converted to pixels,
    // so it follows the scale; a scale of zero or less counts as 1. On a plain screen it is a
    // fixed pixel size: a grip of 6 gives a radius of 9.
    if (dc->IsPrinting() || dc->drawingScale != 1.0)
    {
        const double scale = dc->drawingScale > 0 ? dc->drawingScale : 1.0;
        r = std::abs(dc->mapping->LengthToPixels((g_Opzioni.m_iCam_GripSizePixel / 2) / scale));
    }
    else
        r = static_cast<int>(1.5 * g_Opzioni.m_iCam_GripSizePixel);
    // The circle is never smaller than the tool: 9 from the grip and 14 from the tool give 14.
    r = std::max(r, radiusPx);
    for (CCadObject* c : VisitedCurves(tp, obj, preDrill, inches))
    {
        VERTEX s;
        if (!CurveStart(c, &s))
            continue;
        const CDrawPoint p = ToPixel(dc, s);
        dc->target->Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
    }
}

void DrawObjectLabel(CCadDC* dc, CCadObject* obj, int number)
{
    VERTEX s;
    if (!dc || !obj || !CurveStart(obj, &s))
        return;
    // Half the font's pixel height, and also the offset of the text from the start point. The
    // scaled size is held to at least 1 so that the font never gets a height of zero.
    int size = 6;
    if (dc->IsPrinting() || dc->drawingScale != 1.0)
    {
        const double scale = dc->drawingScale > 0 ? dc->drawingScale : 1.0;
        size = std::max(1, std::abs(dc->mapping->LengthToPixels(2.0 / scale)));
    }
    CString text;
    text.Format(" #%i - Id=%li ", number, static_cast<long>(obj->id));
    const CDrawPoint p = ToPixel(dc, s);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(2 * size);
    font.setWeight(QFont::Black);
    QPainterPath glyphs;
    glyphs.addText(QPointF(p.x + size, p.y - size), font, QString::fromUtf8(text.GetString()));
    QPainterPathStroker stroker;
    stroker.setWidth(3);
    // The stroke alone covers only a band along the outlines; uniting it with the glyphs fills
    // their insides too. The halo is painted first, so the black glyphs stay on top.
    const QPainterPath halo = stroker.createStroke(glyphs).united(glyphs);
    dc->target->FillPath(halo, RGB(255, 255, 255), 255);
    dc->target->FillGlyphs(glyphs, RGB(0, 0, 0));
}

void CToolpath::DrawToolpath(CCadDC* dc, CGVKCurves* container, int index) const
{
    if (!dc || !dc->mapping || !dc->target || !container || !Enabled || Type < TOOLPATH_PROFILING ||
        Type > TOOLPATH_DRILLING)
        return;
    if (!dc->showToolpathCurves1 && !dc->showToolpathCurves2)
        return;
    const BOOL inches = container->IsInches();
    // Slot 0 holds the index of a selected toolpath; slots 1 and 2 hold the index of the toolpath
    // owning a selected item and that item's object id. A selected toolpath takes precedence over
    // an item.
    const bool S = dc->highlightedToolpaths[0] == index;
    const bool T = !S && dc->highlightedToolpaths[1] == index;
    CCadObject* item = T ? FindObject(container, dc->highlightedToolpaths[2]) : nullptr;
    const int W = std::abs(dc->mapping->LengthToPixels(MainTool.GetCuttingWidth(FinalDepth, inches)));
    const int Wp = std::abs(dc->mapping->LengthToPixels(PreDrillTool.GetCuttingWidth(FinalDepth, inches)));
    const bool main = dc->showToolpathCurves1 != 0, pre = dc->showToolpathCurves2 != 0;
    // The toolpath of the selected tree item counts as selected for its item.
    const bool chosen = S || T;
    const bool applyWidth = Applies(g_Opzioni.m_iCam_ApplyThickness_Type, chosen);
    const bool markers = Applies(g_Opzioni.m_iCam_ShowPoints_Type, chosen);
    std::vector<CCadObject*> objects;
    // With an item selected only that object is drawn, and nothing when its id no longer leads to
    // a usable object.
    if (T)
    {
        if (item)
            objects.push_back(item);
    }
    else
        for (std::int32_t id : ObjectIds)
            if (CCadObject* o = FindObject(container, id))
                objects.push_back(o);

    if (Applies(g_Opzioni.m_iCam_ShowWorkingToolpath_Type, chosen))
        for (CCadObject* o : objects)
        {
            // Pre-drilling goes first so that the main paths lie over it.
            if (pre)
                DrawWorkingObject(dc, *this, o, chosen, Wp, true, applyWidth, markers, inches);
            if (main)
                DrawWorkingObject(dc, *this, o, chosen, W, false, applyWidth, markers, inches);
        }
    if (Applies(g_Opzioni.m_iCam_ShowRapidMoves_Type, chosen))
    {
        if (T)
        {
            const COLORREF colour = g_Opzioni.m_crCam_RGBRapidMovesSel;
            CDrawStateSaver saver(dc, CDrawStateSaver::kPen);
            dc->SelectPen(g_Opzioni.m_bCAM_DOTTED_RAPID_MOVES ? PS_DOT : PS_SOLID, 0, colour);
            // The position starts afresh for main and pre-drilling curves, with started false, so
            // only the moves inside the item appear and none to or from home.
            for (bool preDrill : {false, true})
                if (item && (preDrill ? pre : main))
                {
                    VERTEX current = MakeVertex(0, 0);
                    bool started = false;
                    DrawRapidMovesOfObject(dc, *this, item, ToDrawingUnits(Tolerance, inches), preDrill,
                                           &current, &started, inches);
                }
        }
        else
        {
            if (main)
                DrawRapidMoves(dc, *this, container, S, false);
            if (pre)
                DrawRapidMoves(dc, *this, container, S, true);
        }
    }
    if (Applies(g_Opzioni.m_iCam_ShowPlunge_Type, chosen))
        for (CCadObject* o : objects)
        {
            if (pre)
                DrawPlunges(dc, *this, o, chosen, Wp / 2, true, inches);
            if (main)
                DrawPlunges(dc, *this, o, chosen, W / 2, false, inches);
        }
    if (g_Opzioni.m_bCAM_SHOW_ELEMENTS_NUMBER)
    {
        if (S)
        {
            int number = 0;
            for (std::int32_t id : ObjectIds)
            {
                // Counted before the lookup, so the label gives the position in ObjectIds: with
                // ids 5, 9 and 12 and object 9 gone, the labels are #1 and #3.
                ++number;
                if (CCadObject* o = FindObject(container, id))
                    DrawObjectLabel(dc, o, number);
            }
        }
        else if (item)
        {
            const auto at = std::find(ObjectIds.begin(), ObjectIds.end(), item->id);
            DrawObjectLabel(dc, item, static_cast<int>(at - ObjectIds.begin()) + 1);
        }
    }
}

void CToolpathList::DrawAll(CCadDC* dc, CGVKCurves* container) const
{
    if (!dc)
        return;
    // The selected toolpath is left out of the loop and drawn last, over the others. The index is
    // checked against the list because it may stand for no toolpath.
    const int selected = dc->highlightedToolpaths[0];
    for (int i = 0; i < GetSize(); ++i)
        if (i != selected)
            GetAt(i)->DrawToolpath(dc, container, i);
    if (selected >= 0 && selected < GetSize())
        GetAt(selected)->DrawToolpath(dc, container, selected);
}
