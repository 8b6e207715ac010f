// The CAD view: menu and key commands, their menu states, and the context menu.
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/Help.h"
#include "platform/ui/StringTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>

namespace
{
// Stops at the first selected object; a missing drawing or missing curves count as no selection.
// With nothing selected the whole list is walked, for each menu item that asks.
bool HasSelection(CCadDrawing* d)
{
    if (!d || !d->GetCurves())
        return false;
    for (const CCadObject* o : *d->GetCurves())
        if (o && o->IsSelected())
            return true;
    return false;
}
} // namespace

// Puts the word into the command pane and runs the line, so a menu command takes the same path as
// a typed one.
void CViewCad::RunWord(const CString& word)
{
    if (m_pPane)
        m_pPane->AppendText(word, 1000);
    ExecuteCommandLine();
}

void CViewCad::ExportDrawingToDxf()
{
    CCadDrawing* d = GetDrawing();
    if (!d)
        return;
    try
    {
        // The pause lasts only as long as the try block, so it has ended before the report and the
        // redraw, also when ExportDxf throws. After a reported failure the view is still redrawn.
        CCursorDrawingPause pause;
        d->ExportDxf(0);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnFileEsportasudxf", e.what());
    }
    Redraw(false);
}

// The command table is asked first, then OnViewCommand, then the switch, so an id found early
// never reaches the later stages. True means handled. Cases that break share the redraw at the
// end; cases that return do their own drawing, if any.
bool CViewCad::OnCommand(UINT id)
{
    CCadDrawing* d = GetDrawing();
    CCadViewHooks& h = CadViewHooks();
    if (const CCadCommandRow* w = FindCommandMenuId(CommandTable(), id))
    {
        // While a command is suspended the id is swallowed: true keeps it from being tried
        // further. OnUpdateCommand greys the item on the same flag.
        if (id == ID_CAD_ZOOM_DYNAMIC && m_bSuspended)
            return true;
        if (w->typedFromMenu)
            RunWord(w->word);
        else
            ParseCommand(w->word, true);
        return true;
    }
    if (OnViewCommand(id))
        return true;
    switch (id)
    {
    case ID_CAD_WPOLYGON:
    case ID_CAD_CPOLYGON:
        // Taken before ParseCommand starts the command, so it is the text that stood in the pane
        // when the menu was used.
        m_strPolygonTyped = m_pPane ? m_pPane->GetTypedText() : CString();
        ParseCommand(id == ID_CAD_WPOLYGON ? "WPOLYGON" : "CPOLYGON", true);
        return true;
    // Display switches.
    case ID_CAD_SHOW_OBJECTS:
        m_bShowObjects = !m_bShowObjects;
        break;
    case ID_CAD_SHOW_RASTER:
        m_bShowRaster = !m_bShowRaster;
        break;
    case ID_CAD_LINEWEIGHT:
        m_bLineWeights = !m_bLineWeights;
        AfterSnapChange(false);
        break;
    // Zoom and view.
    case ID_CAD_ZOOM_WINDOW:
    {
        if (m_pPane)
            m_pPane->PrintMessageId(62890, FALSE, 1000);
        // Must be read before m_nCommand is overwritten below, since afterwards it is never 0. A
        // running command is marked as suspended and the view is redrawn; otherwise Qt's update()
        // only schedules a repaint.
        const bool running = m_nCommand != 0;
        if (running)
            m_bSuspended = TRUE;
        m_nCommand = 3;
        m_nStep = 1;
        m_bPointRequested = TRUE;
        if (running)
            Redraw(false);
        else
            viewport()->update();
        return true;
    }
    case ID_CAD_ZOOM_RASTER:
        ZoomToRasterResolution();
        return true;
    case ID_CAD_REDRAW:
        m_nPrintPageCount = 0;
        Redraw(false);
        return true;
    case ID_CAD_WINDOW_CLOSE:
        // Climbs to the nearest enclosing MDI window and leaves the loop right after closing it.
        // Without such a parent nothing is closed, but the id still counts as handled.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            {
                sub->close();
                break;
            }
        return true;
    case ID_CAD_REMOVE_RASTER:
        if (d)
            d->ClearBackground();
        Redraw(false);
        return true;
    case ID_CAD_COLORS:
        SelectCurrentColor(0);
        return true;
    case ID_CAD_LAYERS:
        // Set only while the dialog is open; it must be cleared again afterwards.
        m_bPaintSuspended = TRUE;
        LayersDialog();
        m_bPaintSuspended = FALSE;
        return true;
    case ID_CAD_RASTER_COLOR:
        RasterColorDialog();
        return true;
    case ID_CAD_FILE_INFO:
        FileInfoDialog();
        return true;
    case ID_CAD_EXPORT_DXF:
        ExportDrawingToDxf();
        return true;
    case ID_CAD_PRINT_SETUP:
        if (CadViewSeams().printSetup)
            CadViewSeams().printSetup();
        Redraw(false);
        return true;
    case ID_CAD_PRINT:
        OnFilePrint();
        return true;
    case ID_CAD_PRINT_PREVIEW:
        OnFilePrintPreview();
        return true;
    case ID_CAD_HELP:
        // Without a running command the general help opens. Otherwise the page is named after the
        // last command word: LINE gives the help file name followed by ::/ACR.LINE.htm.
        if (m_nCommand == 0)
            AfxWinHelp(0, HELP_FINDER);
        else if (CadViewSeams().showHelpPage)
            CadViewSeams().showHelpPage(g_strContextHelpFile + "::/ACR." + m_strLastCommandWord + ".htm");
        return true;
    // Keys.
    case ID_CAD_ENTER:
        // Enter does nothing while the hook reports a mouse button held down; without a hook no
        // button counts as down.
        if (!(h.leftOrMiddleDown && h.leftOrMiddleDown()))
            ExecuteCommandLine();
        return true;
    case ID_CAD_ESC:
        CancelCommand(TRUE);
        return true;
    case ID_CAD_BACKSPACE:
        if (m_pPane)
            m_pPane->OnBackspace();
        return true;
    default:
        return false;
    }
    // The display switches end here.
    Redraw(false);
    return true;
}

bool CViewCad::OnUpdateCommand(CCmdUI* ui)
{
    CCadDrawing* d = GetDrawing();
    const bool image = d && d->background.HasImage();
    if (OnUpdateViewCommand(ui))
        return true;
    switch (ui->id)
    {
    case ID_CAD_SHOW_OBJECTS:
        ui->SetCheck(m_bShowObjects);
        return true;
    case ID_CAD_UNDO:
    case ID_CAD_REDO:
    {
        const bool undo = ui->id == ID_CAD_UNDO;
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
        // The name is still empty when there is nothing to undo or redo, and then the plain text
        // is used. A name that comes out as LINE gives "Undo: LINE", with the shortcut after the
        // tab.
        name = CViewCad_EditPanel::SingularCounts(name);
        if (!name.IsEmpty())
            text.Format(undo ? "Undo: %s\tCtrl+Z" : "Redo: %s\tCtrl+Y", name.GetString());
        else
            text = undo ? "Undo\tCtrl+Z" : "Redo\tCtrl+Y";
        ui->SetText(text);
        return true;
    }
    case ID_CAD_ZOOM_RASTER:
    case ID_CAD_REMOVE_RASTER:
    case ID_CAD_RASTER_COLOR:
        ui->Enable(image);
        return true;
    case ID_CAD_SHOW_RASTER:
        ui->Enable(image);
        // The switch can be on while the drawing has no image, so the tick needs both.
        ui->SetCheck(image && m_bShowRaster);
        return true;
    case ID_CAD_COPYCLIP:
    case ID_CAD_CUTCLIP:
    case ID_CAD_COPYBASE:
    case ID_CAD_LAYER_CURRENT:
    case ID_CAD_PROPERTIES:
        ui->Enable(HasSelection(d));
        return true;
    case ID_CAD_PASTECLIP:
    case ID_CAD_PASTEORIG:
    {
        CString path;
        // Only the result matters here; the path is not used.
        ui->Enable(CCadDrawing::FindClipboardFile(&path));
        return true;
    }
    case ID_CAD_PASTE_TEXT:
    {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        ui->Enable(clipboard && !clipboard->text().isEmpty());
        return true;
    }
    case ID_CAD_ZOOM_DYNAMIC:
        ui->Enable(!m_bSuspended);
        return true;
    case ID_CAD_ZOOM_PREVIOUS:
        // Greyed while there is no other view to go back to.
        ui->Enable(m_zoomHistory.HasPrevious(GetVisibleWorldRect()));
        return true;
    case ID_CAD_LINEWEIGHT:
        ui->SetCheck(m_bLineWeights);
        return true;
    case ID_CAD_LAYOUT:
    case ID_CAD_PRINT:
        ui->Enable(m_nCurrentPrintArea > 0);
        return true;
    case ID_CAD_PRINT_PREVIEW:
    {
        CCadObject* area = GetCurrentPrintArea();
        CPrintAreaData* data = area ? area->GetPrintAreaData() : nullptr;
        // Asks for more than the print item does: the current print area must be found, have its
        // data and not be set to raster output.
        ui->Enable(data && !data->rasterOutput);
        return true;
    }
    case ID_CAD_EXPORT_DXF:
        ui->Enable(d && d->GetCurves());
        return true;
    default:
        return false;
    }
}
