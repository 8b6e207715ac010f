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
bool HasSelection(CCadDrawing* d)
{
    if (!d || !d->GetCurves())
        return false;
    for (const CCadObject* o : *d->GetCurves())
        if (o && o->IsSelected())
            return true;
    return false;
}

// The fixed items of menu 289.
struct MenuItem
{
    UINT id;
    const char* text;
};
const MenuItem kContextItems[] = {
    {ID_CAD_ENTER, "Enter"},
    {ID_CAD_ESC, "Esc"},
    {ID_CAD_PROPERTIES, "Properties...."},
    {0, nullptr},
    {ID_CAD_SMART_POLAR, "Smart Polar Snap!"},
    {ID_CAD_GRID_SNAP, "Grid Snap"},
    {ID_CAD_POLAR_SNAP, "Polar Snap"},
    {ID_CAD_ORTHO_SNAP, "Ortho Snap"},
};
const MenuItem kContextSnaps[] = {
    {ID_CAD_SNAP_VERTEX, "Vertex"},
    {ID_CAD_SNAP_END, "End Point"},
    {ID_CAD_SNAP_MID, "Mid Point"},
    {ID_CAD_SNAP_NEAREST, "Nearest"},
    {ID_CAD_SNAP_NODE, "Node"},
    {ID_CAD_SNAP_NONE, "None"},
    {0, nullptr},
    {ID_CAD_OSNAP_ENABLE, "Enable Object snap"},
};
} // namespace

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
        CCursorDrawingPause pause;
        d->ExportDxf(0);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnFileEsportasudxf", e.what());
    }
    Redraw(false);
}

void CViewCad::ToggleSnapKind(int bit)
{
    m_snap.m_iObjectSnapKinds ^= bit;
    m_nSnapKindsWorking = m_snap.m_iObjectSnapKinds;
}

void CViewCad::AfterSnapChange(bool repaint)
{
    if (repaint)
        RepaintNow();
    if (CadViewSeams().refreshSnapBar)
        CadViewSeams().refreshSnapBar(this);
}

bool CViewCad::OnCommand(UINT id)
{
    CCadDrawing* d = GetDrawing();
    CCadViewHooks& h = CadViewHooks();
    if (const CCadCommandRow* w = FindCommandMenuId(CommandTable(), id))
    {
        if (id == ID_CAD_ZOOM_DYNAMIC && m_bSuspended)
            return true;
        if (w->typedFromMenu)
            RunWord(w->word);
        else
            ParseCommand(w->word, true);
        return true;
    }
    if (id >= ID_CAD_PROMPT_OPTION_FIRST && id <= ID_CAD_PROMPT_OPTION_LAST)
    {
        OnPromptOption(static_cast<int>(id - ID_CAD_PROMPT_OPTION_FIRST));
        return true;
    }
    switch (id)
    {
    case ID_CAD_WPOLYGON:
    case ID_CAD_CPOLYGON:
        m_strPolygonTyped = m_pPane ? m_pPane->GetTypedText() : CString();
        ParseCommand(id == ID_CAD_WPOLYGON ? "WPOLYGON" : "CPOLYGON", true);
        return true;
    // Display switches.
    case ID_CAD_SHOW_GRID:
        m_bShowGrid = !m_bShowGrid;
        break;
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
    case ID_CAD_RENDER_HATCHES:
        m_bRenderHatches = !m_bRenderHatches;
        AfterSnapChange(false);
        break;
    case ID_CAD_SHOW_ORIGIN:
        m_bShowOrigin = !m_bShowOrigin;
        break;
    case ID_CAD_CURSOR_TOOLTIP:
        g_Opzioni.m_bVisualizzaTooltipSuCursore = !g_Opzioni.m_bVisualizzaTooltipSuCursore;
        break;
    case ID_CAD_REFERENCE_LINES:
        g_Opzioni.m_bVisualizzaLineediRiferimento = !g_Opzioni.m_bVisualizzaLineediRiferimento;
        return true;
    case ID_CAD_SHOW_PRINT_AREA:
        m_bShowPrintArea = !m_bShowPrintArea;
        break;
    case ID_CAD_SHOW_TILING:
        m_bShowTiling = !m_bShowTiling;
        if (m_bShowTiling)
            m_bShowPrintArea = TRUE;
        break;
    case ID_CAD_SYNC_VIEWS:
        if (d)
            d->syncViews = d->syncViews ? 0 : 1;
        return true;
    // Snaps.
    case ID_CAD_SNAP_END:
        ToggleSnapKind(0x1);
        return true;
    case ID_CAD_SNAP_MID:
        ToggleSnapKind(0x2);
        return true;
    case ID_CAD_SNAP_NEAREST:
        ToggleSnapKind(0x80);
        return true;
    case ID_CAD_SNAP_NODE:
        ToggleSnapKind(0x400);
        return true;
    case ID_CAD_SNAP_VERTEX:
        ToggleSnapKind(0x1000);
        return true;
    case ID_CAD_SNAP_NONE:
        m_snap.m_iObjectSnapKinds = m_nSnapKindsWorking = 0;
        m_snap.m_bGridSnap = m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bOrthoSnap = 0;
        m_snap.m_bReserved = 0;
        m_bBackgroundSnap = FALSE;
        AfterSnapChange(false);
        return true;
    case ID_CAD_OSNAP_ENABLE:
        m_snap.m_bObjectSnap = !m_snap.m_bObjectSnap;
        AfterSnapChange(false);
        return true;
    case ID_CAD_GRID_SNAP:
        m_snap.m_bGridSnap = !m_snap.m_bGridSnap;
        if (m_snap.m_bGridSnap)
            m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bOrthoSnap = m_snap.m_bReserved = 0;
        AfterSnapChange(false);
        return true;
    case ID_CAD_POLAR_SNAP:
        m_bPolarMarker = FALSE;
        m_snap.m_bPolarSnap = !m_snap.m_bPolarSnap;
        if (m_snap.m_bPolarSnap)
            m_snap.m_bGridSnap = m_snap.m_bOrthoSnap = 0;
        AfterSnapChange(true);
        return true;
    case ID_CAD_ORTHO_SNAP:
        m_bOrthoMarker = FALSE;
        m_snap.m_bOrthoSnap = !m_snap.m_bOrthoSnap;
        if (m_snap.m_bOrthoSnap)
            m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bGridSnap = 0;
        AfterSnapChange(true);
        return true;
    case ID_CAD_SMART_POLAR:
        m_bPolarMarker = FALSE;
        m_snap.m_bSmartPolarSnap = !m_snap.m_bSmartPolarSnap;
        if (m_snap.m_bSmartPolarSnap)
            m_snap.m_bGridSnap = m_snap.m_bOrthoSnap = 0;
        AfterSnapChange(true);
        return true;
    // Zoom and view.
    case ID_CAD_ZOOM_IN:
        ZoomBy(1.5, false);
        return true;
    case ID_CAD_ZOOM_OUT:
        ZoomBy(0.666, false);
        return true;
    case ID_CAD_ENLARGE_AREA:
        if (EnlargeWorkingArea(50))
            ZoomBy(1.5, false);
        return true;
    case ID_CAD_ZOOM_EXTENTS:
        ZoomExtents();
        return true;
    case ID_CAD_ZOOM_WINDOW:
    {
        if (m_pPane)
            m_pPane->PrintMessageId(62890, FALSE, 1000);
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
    case ID_CAD_ZOOM_PREVIOUS:
        ZoomPrevious();
        return true;
    case ID_CAD_ZOOM_RASTER:
        ZoomToRasterResolution();
        return true;
    case ID_CAD_REDRAW:
        m_nPrintPageCount = 0;
        Redraw(false);
        return true;
    case ID_CAD_WINDOW_CLOSE:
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
        if (m_nCommand == 0)
            AfxWinHelp(0, HELP_FINDER);
        else if (CadViewSeams().showHelpPage)
            CadViewSeams().showHelpPage(g_strContextHelpFile + "::/ACR." + m_strLastCommandWord + ".htm");
        return true;
    // Keys.
    case ID_CAD_ENTER:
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
    case ID_CAD_KEY_LEFT:
        if (h.shiftDown())
            ZoomBy(0.91, true);
        else
            ScrollLines(-1, 0);
        return true;
    case ID_CAD_KEY_RIGHT:
        if (h.shiftDown())
            ZoomBy(1.1, true);
        else
            ScrollLines(1, 0);
        return true;
    case ID_CAD_KEY_UP:
        if (h.shiftDown())
            ZoomBy(1.1, true);
        else
            ScrollLines(0, -1);
        return true;
    case ID_CAD_KEY_DOWN:
        if (h.shiftDown())
            ZoomBy(0.91, true);
        else
            ScrollLines(0, 1);
        return true;
    case ID_CAD_KEY_PGUP:
        if (h.shiftDown())
            ZoomBy(1.5, true);
        else if (h.ctrlDown())
            ScrollPages(-1, 0);
        else
            ScrollPages(0, -1);
        return true;
    case ID_CAD_KEY_PGDN:
        if (h.shiftDown())
            ZoomBy(0.666, true);
        else if (h.ctrlDown())
            ScrollPages(1, 0);
        else
            ScrollPages(0, 1);
        return true;
    case ID_CAD_KEY_HOME:
        if (h.ctrlDown())
            horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        else
            verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        return true;
    case ID_CAD_KEY_END:
        if (h.ctrlDown())
            horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
        else
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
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
    const int kinds = m_snap.m_iObjectSnapKinds;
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
        name = CViewCad_EditPanel::SingularCounts(name);
        if (!name.IsEmpty())
            text.Format(undo ? "Undo: %s\tCtrl+Z" : "Redo: %s\tCtrl+Y", name.GetString());
        else
            text = undo ? "Undo\tCtrl+Z" : "Redo\tCtrl+Y";
        ui->SetText(text);
        return true;
    }
    case ID_CAD_SHOW_GRID:
        ui->SetCheck(m_bShowGrid);
        return true;
    case ID_CAD_SNAP_VERTEX:
        ui->SetCheck(kinds & 0x1000);
        return true;
    case ID_CAD_SNAP_END:
        ui->SetCheck(kinds & 0x1);
        return true;
    case ID_CAD_SNAP_MID:
        ui->SetCheck(kinds & 0x2);
        return true;
    case ID_CAD_SNAP_NEAREST:
        ui->SetCheck(kinds & 0x80);
        return true;
    case ID_CAD_SNAP_NODE:
        ui->SetCheck(kinds & 0x400);
        return true;
    case ID_CAD_SNAP_NONE:
        ui->SetCheck(kinds == 0 && !m_bBackgroundSnap && !m_snap.m_bGridSnap && !m_snap.m_bPolarSnap &&
                     !m_snap.m_bOrthoSnap && !m_snap.m_bSmartPolarSnap);
        return true;
    case ID_CAD_ZOOM_RASTER:
    case ID_CAD_REMOVE_RASTER:
    case ID_CAD_RASTER_COLOR:
        ui->Enable(image);
        return true;
    case ID_CAD_SHOW_RASTER:
        ui->Enable(image);
        ui->SetCheck(image && m_bShowRaster);
        return true;
    case ID_CAD_GRID_SNAP:
        ui->SetCheck(m_snap.m_bGridSnap);
        return true;
    case ID_CAD_POLAR_SNAP:
        ui->SetCheck(m_snap.m_bPolarSnap);
        return true;
    case ID_CAD_ORTHO_SNAP:
        ui->SetCheck(m_snap.m_bOrthoSnap);
        return true;
    case ID_CAD_SMART_POLAR:
        ui->SetCheck(m_snap.m_bSmartPolarSnap);
        return true;
    case ID_CAD_OSNAP_ENABLE:
        ui->SetCheck(m_snap.m_bObjectSnap);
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
        ui->Enable(CCadDrawing::FindClipboardFile(&path));
        return true;
    }
    case ID_CAD_PASTE_TEXT:
    {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        ui->Enable(clipboard && !clipboard->text().isEmpty());
        return true;
    }
    case ID_CAD_SYNC_VIEWS:
        ui->SetCheck(d && d->syncViews);
        return true;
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
    case ID_CAD_REFERENCE_LINES:
        ui->SetCheck(g_Opzioni.m_bVisualizzaLineediRiferimento);
        return true;
    case ID_CAD_CURSOR_TOOLTIP:
        ui->SetCheck(g_Opzioni.m_bVisualizzaTooltipSuCursore);
        return true;
    case ID_CAD_RENDER_HATCHES:
        ui->SetCheck(m_bRenderHatches);
        return true;
    case ID_CAD_SHOW_ORIGIN:
        ui->SetCheck(m_bShowOrigin);
        return true;
    case ID_CAD_SHOW_PRINT_AREA:
        ui->SetCheck(m_bShowPrintArea);
        return true;
    case ID_CAD_SHOW_TILING:
        ui->SetCheck(m_bShowTiling);
        return true;
    case ID_CAD_LAYOUT:
    case ID_CAD_PRINT:
        ui->Enable(m_nCurrentPrintArea > 0);
        return true;
    case ID_CAD_PRINT_PREVIEW:
    {
        CCadObject* area = GetCurrentPrintArea();
        CPrintAreaData* data = area ? area->GetPrintAreaData() : nullptr;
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

std::vector<std::pair<CString, CString>> CViewCad::ParsePromptOptions(const CString& line)
{
    std::vector<std::pair<CString, CString>> out;
    const int open = line.Find('[');
    if (open < 0)
        return out;
    const int close = line.Find(']', open + 1);
    if (close < 0)
        return out;
    const QStringList options = line.Mid(open + 1, close - open - 1).ToQString().split('/');
    for (const QString& option : options)
    {
        QString keyword;
        for (QChar c : option)
            if (c >= 'A' && c <= 'Z')
                keyword += c;
        // An option without capitals ("@") is its own keyword.
        if (keyword.isEmpty())
            keyword = option.trimmed();
        out.emplace_back(CString::FromQString(option), CString::FromQString(keyword));
    }
    return out;
}

std::unique_ptr<QMenu> CViewCad::BuildContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("289"));
    auto add = [this](QMenu* into, const MenuItem& item)
    {
        if (!item.text)
        {
            into->addSeparator();
            return;
        }
        QAction* a = into->addAction(QString::fromUtf8(item.text));
        a->setData(item.id);
        CCmdUI ui;
        ui.id = item.id;
        if (item.id != ID_CAD_ENTER && item.id != ID_CAD_ESC && OnUpdateCommand(&ui))
        {
            a->setEnabled(ui.enabled);
            if (item.id != ID_CAD_PROPERTIES)
            {
                a->setCheckable(true);
                a->setChecked(ui.checked);
            }
        }
    };
    for (const MenuItem& item : kContextItems)
        add(menu.get(), item);
    QMenu* snaps = menu->addMenu(QStringLiteral("Object snap"));
    for (const MenuItem& item : kContextSnaps)
        add(snaps, item);
    if (m_nContextFixedItems < 0)
        m_nContextFixedItems = static_cast<int>(menu->actions().size());
    m_promptKeywords.clear();
    const auto options = ParsePromptOptions(m_pPane ? m_pPane->GetCurrentLine() : CString());
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    for (size_t i = 0; i < options.size() && i < 10; ++i)
    {
        auto* a = new QAction(options[i].first.ToQString(), menu.get());
        a->setData(static_cast<UINT>(ID_CAD_PROMPT_OPTION_FIRST + i));
        menu->insertAction(first, a);
        m_promptKeywords.push_back(options[i].second);
    }
    if (!options.empty())
        menu->insertSeparator(first);
    return menu;
}

void CViewCad::ShowContextMenu(int x, int y)
{
    m_bPaintSuspended = TRUE;
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    m_bPaintSuspended = FALSE;
    QAction* chosen = menu->exec(viewport()->mapToGlobal(QPoint(x, y)));
    if (chosen && chosen->data().isValid())
        OnCommand(chosen->data().toUInt());
    RepaintNow();
}

void CViewCad::OnPromptOption(int i)
{
    if (i < 0 || i >= static_cast<int>(m_promptKeywords.size()) || !m_pPane)
        return;
    m_pPane->AppendText(m_promptKeywords[static_cast<size_t>(i)], 1000);
    ExecuteCommandLine();
}
