/*
 * Ties a CAM project's drawing to the shared drawing view: first fit, command routing, hover text,
 * and the two paint layers. Commands go to the word table first, then to the shared view commands,
 * then to a short switch. Painting splits into a static picture of raster, curves, grid and
 * origin, and a dynamic layer of markers, crosshair and balloons drawn from current cursor state.
 * Both layers shift a copy of the view mapping by the given origin and leave the mapping itself
 * alone. The drawing is fetched through the document at each use and may be null, so the methods
 * check it before reading from it.
 */
#include "camview/ViewCam.h"

#include "cadeditor/CadCommands.h"
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/DialSelectObject.h"
#include "cadeditor/SmartElementList.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/DlgBridges.h"
#include "camview/DlgToolpathParams.h"
#include "camview/DocCam.h"
#include "controls/BalloonTip.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/OsMarkers.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/StringTable.h"
#include "toolpaths/CadObjectCam.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <stdexcept>

namespace
{
// True only when all four edges are real numbers; one NaN or infinite edge keeps the sheet from
// becoming the world rectangle in OnInitialUpdate.
bool Finite(const CRectD& r)
{
    return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top) && std::isfinite(r.bottom);
}

// A state saver of a sink.
struct SinkState
{
    // Restores the sink's state in its destructor, so an early return or an exception can't leak
    // pens, colours or clipping into later drawing. The sink is borrowed and must outlive this
    // object.
    CDrawSink* sink;
    int state;
    explicit SinkState(CDrawSink* s) : sink(s), state(s->SaveState()) {}
    ~SinkState() { sink->RestoreState(state); }
};
} // namespace

// The view keeps the document pointer without owning it. The saved snap settings are loaded first
// and masked afterwards, so kinds enabled elsewhere are dropped here. The right side is combined
// before the &=, giving the mask 0x1483; the working copy is taken after that and starts with the
// same restricted set.
CViewCam::CViewCam(CDocCam* document, QWidget* parent) : CDrawingView(parent), m_pDocument(document)
{
    setObjectName(QStringLiteral("CViewCam"));
    setMinimumSize(10, 10);
    m_snap.Load();
    // Only End Point, Mid Point, Nearest, Node and Vertex snap in a CAM project.
    m_snap.m_iObjectSnapKinds &= 0x1 | 0x2 | 0x80 | 0x400 | 0x1000;
    m_nSnapKindsWorking = m_snap.m_iObjectSnapKinds;
    m_chooseSingleObject = [](CViewCam* view, const CDWordArray& ids, const CDWordArray& types)
    { return ChooseSingleObject(view, ids, types); };
}

CViewCam::~CViewCam()
{
    // Both timers stop before the members are destroyed, so no tick can run on a half-destroyed
    // view.
    m_timer1.stop();
    m_timer2.stop();
}

CCamDrawing* CViewCam::GetDrawing() const
{
    return m_pDocument ? m_pDocument->GetDrawing() : nullptr;
}

CDrawingModel* CViewCam::ViewModel() const
{
    return GetDrawing();
}

void CViewCam::SetEditPanel(CViewCam_EditPanel* pane)
{
    SetCommandPane(pane);
}

CDlgAddBridgesRegions& CViewCam::BridgesDialog()
{
    // Created at the first call and kept, which preserves the entered values. The drawing pointer
    // is set again on every call, so the dialog doesn't hold on to one from an earlier use. The
    // two dialog getters below work the same way.
    if (!m_pBridgesDialog)
        m_pBridgesDialog = std::make_unique<CDlgAddBridgesRegions>(this);
    m_pBridgesDialog->m_pDrawing = GetDrawing();
    return *m_pBridgesDialog;
}

CDlgProfilingToolpath& CViewCam::ProfilingDialog()
{
    if (!m_pProfilingDialog)
        m_pProfilingDialog = std::make_unique<CDlgProfilingToolpath>(this);
    m_pProfilingDialog->m_pDrawing = GetDrawing();
    return *m_pProfilingDialog;
}

CDlgAlongVectorToolpath& CViewCam::AlongVectorDialog()
{
    if (!m_pAlongVectorDialog)
        m_pAlongVectorDialog = std::make_unique<CDlgAlongVectorToolpath>(this);
    m_pAlongVectorDialog->m_pDrawing = GetDrawing();
    return *m_pAlongVectorDialog;
}

void CViewCam::OnInitialUpdate()
{
    // The order matters: the world rectangle is set first, then widened to the window's
    // proportions, and the scroll sizes and back buffer follow from that. Without a drawing or a
    // finite sheet, the existing world rectangle stays.
    CCamDrawing* d = GetDrawing();
    CRectD sheet;
    if (d && d->GetSheetRect(&sheet) && Finite(sheet))
        m_rcWorld = GridArea();
    const QSize vp = viewport()->size();
    // Five pixels are left free on each axis, with a floor of 50 for a window that has no real
    // size yet: 805 by 605 gives 800 by 600, while 10 by 10 gives 50 by 50.
    const int cx = std::max(50, vp.width() - 5), cy = std::max(50, vp.height() - 5);
    WidenToAspect(cx, cy);
    SetScrollSizes(cx, cy);
    InitBackBuffer();
    m_bShowRaster = d && d->background.HasImage() ? TRUE : FALSE;
    const bool inches = d && d->IsInches();
    // The decimals go with the smallest bridge values below: 0.1 still shows with one decimal, but
    // the inch minimum of 0.004 would print as 0.00 with two, hence three.
    m_nLengthDecimals = inches ? 3 : 1;
    m_dDefaultBridgeLength = inches ? 0.2 : 5.0;
    m_dDefaultBridgeThickness = inches ? 0.1 : 2.0;
    m_dMinBridgeLength = inches ? 0.02 : 0.5;
    m_dMinBridgeThickness = inches ? 0.004 : 0.1;
    m_timer1.start();
    m_timer2.start();
    m_nCommand = 0;
    // Makes the first tooltip tick fit the project once more.
    m_bInitialUpdatePending = TRUE;
    // Fitted now as well, so that a view painted before the first tick shows the project.
    m_bExtentsShown = FALSE;
    ZoomExtents();
}

void CViewCam::ZoomAt(double factor, QPoint pixel)
{
    // A pixel outside the viewport is replaced by the centre. The chosen pixel also becomes the
    // valid cursor position, because the zoom is then asked for around the cursor.
    if (!viewport()->rect().contains(pixel))
        pixel = viewport()->rect().center();
    m_cursor = pixel;
    m_bCursorValid = TRUE;
    ZoomBy(factor, true);
}

// ---- commands ----

bool CViewCam::OnCommand(UINT id)
{
    // The table is searched first, so a menu id listed there never reaches the shared view
    // commands or the switch below. Rows marked typedFromMenu run as if the word had been typed in
    // the pane; the others go straight to ParseCommand with echo on.
    if (const CCommandRow<CViewCam>* w = FindCommandMenuId(CommandTable(), id))
    {
        if (w->typedFromMenu)
            RunCommandWord(w->word);
        else
            ParseCommand(w->word, true);
        return true;
    }
    if (OnViewCommand(id))
        return true;
    switch (id)
    {
    case ID_CAD_ENTER:
        // Enter is ignored while the hook reports the left or middle button down, but it still
        // counts as handled, so it isn't passed on.
        if (!(CadViewHooks().leftOrMiddleDown && CadViewHooks().leftOrMiddleDown()))
            ExecuteCommandLine();
        return true;
    case ID_CAD_BACKSPACE:
        if (m_pPane)
            m_pPane->OnBackspace();
        return true;
    case ID_CAD_ESC:
        CancelCommand(TRUE);
        return true;
    case ID_CAD_REDRAW:
        Redraw(false);
        return true;
    default:
        return false;
    }
}

bool CViewCam::OnUpdateCommand(CCmdUI* ui)
{
    // The shared view answers first; an id it handles doesn't get to the cases below.
    if (OnUpdateViewCommand(ui))
        return true;
    CCamDrawing* d = GetDrawing();
    switch (ui->id)
    {
    case ID_CAD_UNDO:
    case ID_CAD_REDO:
    {
        const bool undo = ui->id == ID_CAD_UNDO;
        // Without a drawing the item is disabled and gets the plain text. The step's name is asked
        // for only when there is a step to undo or redo, and a step without a name also falls back
        // to the plain text.
        const bool can = d && (undo ? d->undo.CanUndo() : d->undo.CanRedo());
        ui->Enable(can);
        CString name;
        if (can)
        {
            if (undo)
                d->undo.GetUndoName(&name);
            else
                d->undo.GetRedoName(&name);
        }
        CString text;
        if (!name.IsEmpty())
            text.Format(LoadResString(undo ? 63381 : 63382).GetString(), name.GetString());
        else
            text = LoadResString(undo ? 63379 : 63380);
        ui->SetText(text);
        return true;
    }
    case ID_CAD_PROPERTIES:
    {
        // Properties is offered for exactly one selected object. Null entries in the container are
        // skipped, and a missing drawing or container counts as zero.
        int selected = 0;
        if (d && d->GetCurves())
            for (const CCadObject* o : *d->GetCurves())
                selected += o && o->IsSelected() ? 1 : 0;
        ui->Enable(selected == 1);
        return true;
    }
    default:
        return false;
    }
}

void CViewCam::ReportViewException(const char* where, const char* what)
{
    // Null arguments are replaced before use, since building a string from a null pointer is
    // undefined.
    ReportException(where ? where : "CViewCam", std::runtime_error(what ? what : ""));
    if (CCamDrawing* d = GetDrawing())
    {
        // The lock is counted, so it is released until the count reaches zero; a single Unlock
        // would leave nested locks held. The pending undo step is dropped after that, before the
        // command ends and the view repaints.
        while (d->lock.GetLockCount() > 0)
            d->Unlock();
        d->ResetUndoStep();
    }
    m_nCommand = 0;
    Redraw(true);
}

int CViewCam::SnapSwitch(int index) const
{
    // Index 5 and any index outside 0 to 5 read the object-snap switch.
    switch (index)
    {
    case 0:
        return m_snap.m_bGridSnap;
    case 1:
        return m_bShowGrid;
    case 2:
        return m_snap.m_bSmartPolarSnap;
    case 3:
        return m_snap.m_bOrthoSnap;
    case 4:
        return m_snap.m_bPolarSnap;
    default:
        return m_snap.m_bObjectSnap;
    }
}

bool CViewCam::OnSnapCommand(UINT command)
{
    switch (command)
    {
    case ID_CAD_GRID_SNAP:
    case ID_CAD_SHOW_GRID:
    case ID_CAD_SMART_POLAR:
    case ID_CAD_ORTHO_SNAP:
    case ID_CAD_POLAR_SNAP:
    case ID_CAD_OSNAP_ENABLE:
        // The shared view does the switching; the bar is refreshed afterwards so that its buttons
        // show the new state.
        OnViewCommand(command);
        RefreshSnapBar();
        return true;
    default:
        return false;
    }
}

bool CViewCam::OnZoomCommand(UINT command)
{
    switch (command)
    {
    case ID_CAD_ZOOM_IN:
    case ID_CAD_ZOOM_OUT:
    case ID_CAD_ZOOM_EXTENTS:
    case ID_CAD_ZOOM_PREVIOUS:
        return OnViewCommand(command);
    default:
        return false;
    }
}

void CViewCam::RefreshSnapBar()
{
    if (m_pSnapBar)
        m_pSnapBar->UpdateButtons();
}

// ---- timers ----

CString CViewCam::HoverText(double x, double y) const
{
    // Written as a negated comparison so that a NaN scale is rejected along with zero, before the
    // division below.
    CCamDrawing* d = GetDrawing();
    if (!d || !d->GetCurves() || !(std::fabs(m_mapping.scaleX) > 0))
        return CString();
    // The pick box plus one pixel, converted to world units: a box of 5 pixels at 2 pixels per
    // unit gives 6 / 2 = 3 units. The absolute value is needed because an axis may have a negative
    // scale. The bridge search uses the same tolerance.
    const double tolerance = (g_Opzioni.m_iPickBoxSizePixel + 1) / std::fabs(m_mapping.scaleX);
    CCadObject* o = d->GetCurves()->FindOnlyPicked(x, y, tolerance);
    if (!o)
        return CString();
    CString text;
    text.Format("%s: Id=%li", o->GetCamLabel().GetString(), static_cast<long>(o->id));
    if (m_bShowBridges && o->cam)
    {
        CBridgeArray& bridges = o->cam->Bridges;
        const int i = bridges.PickNearest(x, y, tolerance, FALSE);
        if (CBridge* b = i >= 0 ? bridges.GetAt(i) : nullptr)
        {
            CString length, thickness, part;
            length.Format("%.*f", m_nLengthDecimals, b->Length);
            thickness.Format("%.*f", m_nLengthDecimals, b->OwnerHeight);
            part.Format(LoadResString(64271).GetString(), length.GetString(), thickness.GetString());
            text += part;
        }
    }
    return text;
}

void CViewCam::TimerTooltip(std::time_t now)
{
    // Runs on every tick, ahead of the cursor test, so the pending fit happens even if the mouse
    // has never entered the view.
    if (m_bInitialUpdatePending)
    {
        m_bInitialUpdatePending = FALSE;
        m_bExtentsShown = FALSE;
        ZoomExtents();
    }
    if (!m_bCursorValid)
        return;
    // Movement is noticed here by comparing positions between ticks. A move restarts the rest time
    // and removes a visible tip; the text is looked up on a later tick, once the cursor has stayed
    // put.
    if (m_cursor != m_tooltipCursor)
    {
        m_tooltipCursor = m_cursor;
        m_tTooltipMove = now;
        if (m_bTooltipShown)
        {
            m_bTooltipShown = FALSE;
            m_balloonTips.clear();
            RepaintNow();
        }
        return;
    }
    if (m_bTooltipShown || m_nCommand != 0 || now - m_tTooltipMove < 1)
        return;
    // Set before the text is known, so that resting over nothing costs one search and not one per
    // tick. The next move clears it.
    m_bTooltipShown = TRUE;
    double x, y;
    ClientToWorld(m_cursor.x(), m_cursor.y(), &x, &y);
    const CString text = HoverText(x, y);
    if (text.IsEmpty())
        return;
    // The text width is estimated at 7 pixels a character. With the cursor at 700 in an 800-pixel
    // window, 20 characters would need 710 + 140 + 10 = 860, so the tip flips to the left and
    // starts at 700 - 140 = 560.
    int left = m_cursor.x() + 10;
    if (left + 7 * text.GetLength() + 10 > viewport()->width())
        left = m_cursor.x() - 7 * text.GetLength();
    auto tip = std::make_unique<CBalloonTip>();
    tip->m_lines.Add(text);
    tip->m_nLeft = left;
    tip->m_nTop = m_cursor.y() + 10;
    m_balloonTips.clear();
    m_balloonTips.push_back(std::move(tip));
    RepaintNow();
}

void CViewCam::TimerBackup(std::time_t now)
{
    // The automatic backup, on this thread: the document then never closes under it.
    if (m_pDocument && m_pDocument->IsBackupDue(now))
        m_pDocument->AutoBackupTick();
}

// ---- painting ----

COLORREF CViewCam::ViewBackground() const
{
    return g_Opzioni.m_crCamBGColor;
}

void CViewCam::BeforePaint()
{
    // What the toolpaths miss is generated before they are drawn.
    if (CCamDrawing* d = GetDrawing())
        d->GenerateToolpaths(FALSE);
}

CRectD CViewCam::GridArea() const
{
    // Without a drawing or sheet the whole world rectangle serves as the grid area. Otherwise the
    // edges are sorted, so a sheet stored with top 0 and bottom 500 comes back with top 500 and
    // bottom 0.
    CRectD sheet;
    CCamDrawing* d = GetDrawing();
    if (!d || !d->GetSheetRect(&sheet))
        return m_rcWorld;
    // In the view's order: top above bottom.
    CRectD r;
    r.SetRect(std::min(sheet.left, sheet.right), std::max(sheet.top, sheet.bottom),
              std::max(sheet.left, sheet.right), std::min(sheet.top, sheet.bottom));
    return r;
}

void CViewCam::DrawGVK_Video(CDrawSink* sink, QPoint origin)
{
    CCamDrawing* d = GetDrawing();
    if (!sink || !d)
        return;
    try
    {
        // Everything is drawn through a shifted copy of the mapping, so the view's own scroll
        // position isn't disturbed. Dividing by the signed scale turns the pixel origin into world
        // units in the right direction: 100 pixels at scale 2 move it by 50 units.
        m_tLastDraw = CadViewHooks().seconds();
        m_drawMapping = m_mapping;
        m_drawMapping.originX += origin.x() / m_mapping.scaleX;
        m_drawMapping.originY += origin.y() / m_mapping.scaleY;
        const int w = sink->GetDeviceCaps(HORZRES);
        const int h = sink->GetDeviceCaps(VERTRES);
        // A sink that reports no size falls back to the widget's size, so the visible area isn't
        // empty.
        CRectD visible = m_drawMapping.ToWorldRect(CRect(0, 0, w > 0 ? w : width(), h > 0 ? h : height()));
        // Drawn first so that the curves lie over the raster. Without curves the picture ends
        // here, with no grid and no origin mark.
        DrawBackgroundRaster(sink, m_drawMapping);
        CGVKCurves* curves = d->GetCurves();
        if (!curves)
            return;
        // The drawing context is a member but receives pointers to the caller's sink and to a
        // local rectangle. They are valid only during this call, so both the normal path and the
        // exception handler set them back to null.
        m_dc.target = sink;
        m_dc.mapping = &m_drawMapping;
        m_dc.visibleArea = &visible;
        m_dc.backgroundColor = m_crPaintBackground;
        m_dc.drawFills = m_bRenderHatches ? 1 : 0;
        m_dc.showToolpathCurves1 = m_bShowMainToolpath ? 1 : 0;
        m_dc.showToolpathCurves2 = m_bShowPreDrilling ? 1 : 0;
        m_dc.highlightedToolpaths[0] = m_nSelectedToolpath;
        d->Lock();
        d->Draw(&m_dc);
        d->Unlock();
        m_dc.target = nullptr;
        m_dc.mapping = nullptr;
        m_dc.visibleArea = nullptr;
        // The grid and the origin over the material, which the drawing fills.
        DrawGrid(sink, m_drawMapping, visible);
        DrawOriginMark(sink, m_drawMapping);
        // The hint of an empty project (the sheet and its print area) at the sheet's centre.
        if (curves->GetSize() < 3)
        {
            CRectD sheet = GridArea();
            const VERTEX c = sheet.CenterPoint();
            sink->SetTextColor(m_dc.contrastColor);
            sink->TextOut(m_drawMapping.ToPixelX(c.x), m_drawMapping.ToPixelY(c.y), LoadResString(64236));
        }
    }
    catch (const std::exception& e)
    {
        m_dc.target = nullptr;
        m_dc.mapping = nullptr;
        m_dc.visibleArea = nullptr;
        ReportException("CViewCam::DrawGVK_Video", e);
    }
}

void CViewCam::DisegnaElementiDinamici(CDrawSink* sink, QPoint origin)
{
    // Records the zones entered in this paint. The current number goes into the exception report,
    // so a failure can be placed; a new drawing step that should be told apart needs its own enter
    // call.
    m_zones.clear();
    int zone = 0;
    SinkState saved(sink);
    try
    {
        CViewMapping mapping = m_mapping;
        mapping.originX += origin.x() / m_mapping.scaleX;
        mapping.originY += origin.y() / m_mapping.scaleY;
        auto enter = [&](int z)
        {
            zone = z;
            m_zones.push_back(z);
        };
        const COpzioni& o = g_Opzioni;
        // Snap candidates: the object snaps of the CAM view come with its editing.
        enter(1);
        enter(2);
        // The three tracking markers share one base point; each is drawn only while its flag is
        // set.
        for (const auto& [on, name] : {std::pair{m_bOrthoMarker, "ORTHO"}, std::pair{m_bPolarMarker, "POLAR"},
                                       std::pair{m_bRadialMarker, "RADIAL"}})
            if (on)
                OsMarkers().DrawMarker(sink, &mapping, m_ptTrackingBase.x, m_ptTrackingBase.y, name,
                                       o.m_iSnapmarkerSizePixel, o.m_crCadRGBOrthoMarker);
        enter(3);
        DrawDialogueLayer(sink, mapping);
        if (m_bCursorValid)
        {
            // The cursor is kept in client pixels, while the sink's pixels start at origin. Adding
            // the scroll position and subtracting the origin converts one to the other; when
            // origin equals the scroll position the two cancel out.
            const CPoint s = GetScrollPosition();
            DrawCrosshair(sink, m_cursor.x() + s.x - origin.x(), m_cursor.y() + s.y - origin.y());
        }
        DrawSelectionFeedback(sink, mapping);
        enter(9);
        // Balloons need a QPainter, so they are left out on any sink that isn't a CPainterSink.
        if (CursorDrawingFlag() && !m_balloonTips.empty())
            if (auto* painterSink = dynamic_cast<CPainterSink*>(sink))
                for (const auto& tip : m_balloonTips)
                    tip->Draw(&painterSink->Painter());
    }
    catch (const std::exception& e)
    {
        CString where;
        where.Format("CViewCam::DisegnaElementiDinamici - ZonaCrash=%i", zone);
        ReportException(where.GetString(), e);
    }
    // Appended after an exception as well, so the list ends with 22 either way.
    m_zones.push_back(22);
}

void CViewCam::RenderTo(QImage& target)
{
    CCamDrawing* d = GetDrawing();
    // A visible raster background gets white paper in place of the configured colour. The value is
    // stored in a member because DrawGVK_Video passes it on to the drawing context.
    m_crPaintBackground =
        d && d->background.HasImage() && m_bShowRaster ? RGB(255, 255, 255) : ViewBackground();
    const COLORREF c = m_crPaintBackground;
    // COLORREF holds red in the lowest byte, the reverse of Qt's packed RGB, so the channels are
    // taken out one by one: 0x0080FF becomes red 255, green 128, blue 0.
    target.fill(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    // Called here directly so that missing toolpaths exist before the picture is drawn. The
    // dynamic layer is not drawn, so the image has no crosshair, markers or balloons.
    BeforePaint();
    const CPoint s = GetScrollPosition();
    CPainterSink sink(&target);
    DrawGVK_Video(&sink, QPoint(s.x, s.y));
}
