/*
 * Runs one drawing's MDI child window from creation to close. OnCreateClient builds the view and
 * the command pane in a splitter, and the row-height functions divide the space between them on
 * each resize. Activation arrives through windowStateChanged and ends in OnMDIActivate, which
 * publishes the drawing's settings program-wide and, on leaving, puts back the default colour
 * table and tolerance. The toolbar and snap bar are reached only through the hooks of
 * CadFrameSeams, which may be empty. Until OnCreateClient has succeeded, m_bSplitterCreated keeps
 * the other methods away from the view.
 */
#include "cadeditor/ChildFrameCad.h"

#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "controls/ChildFrameRows.h"
#include "controls/SavedSplitterWnd.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/CadColorTable.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "styles/StyleLibraries.h"

#include <QCloseEvent>
#include <QLayout>
#include <QResizeEvent>

CCadFrameSeams& CadFrameSeams()
{
    static CCadFrameSeams seams;
    return seams;
}

CChildFrameCad::CChildFrameCad(std::unique_ptr<CDocCad> document, QWidget* parent)
    : QMdiSubWindow(parent), m_pDocument(std::move(document))
{
    // An accepted close destroys the frame, and with it the document it owns.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("CChildFrameCad"));
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now)
            {
                // Maximising and minimising emit this signal too, so only a change of the active
                // bit counts. Going from active to active and maximised gives was == is, and
                // nothing runs.
                const bool was = before & Qt::WindowActive;
                const bool is = now & Qt::WindowActive;
                if (was != is)
                    OnMDIActivate(is);
            });
}

CChildFrameCad::~CChildFrameCad()
{
    // The base's destruction changes the window state once more: nothing of ours is left then.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    // This has to run while the view exists, since it removes the snap bar and redraws through
    // m_pView.
    if (m_bActive)
        OnMDIActivate(false);
    // The view goes before the document it shows.
    if (m_pView)
        m_pView->OnDestroy();
    // The base would delete its widget only after the members, m_pDocument among them, are gone.
    // Deleting it here keeps the document alive until the widgets are destroyed.
    delete widget();
    m_pDocument.reset();
}

bool CChildFrameCad::OnCreateClient()
{
    m_pView = new CViewCad(m_pDocument.get());
    m_pPane = new CViewCad_EditPanel;
    m_pView->SetCommandPane(m_pPane);
    m_pPane->SetView(m_pView);
    m_pSplitter = new CSavedSplitterWnd(AFX_IDW_PANE_FIRST);
    m_bSplitterCreated = m_pSplitter->Create(nullptr, m_pView, m_pPane, false, AFX_IDW_PANE_FIRST);
    // The start sizes favour the view, and the stretch factors 1 and 0 then give it the extra
    // height while the command row keeps its own.
    m_pView->resize(1000, 1000);
    m_pPane->resize(1000, 20);
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 0);
    setWidget(m_pSplitter);
    m_pSplitter->installEventFilter(this);
    UpdateTitle();
    return m_bSplitterCreated;
}

std::pair<int, int> CChildFrameCad::RowHeights(int cy, int frameBorder)
{
    return CommandRowHeights(cy, frameBorder);
}

void CChildFrameCad::ApplyRowHeights(int cy)
{
    if (m_bSplitterCreated)
        ApplyCommandRowHeights(m_pSplitter, m_pView, m_pPane, cy, kFrameBorder);
}

void CChildFrameCad::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    if (m_bSplitterCreated)
    {
        // Activating the layout now resizes the splitter at once, so the rows are divided within
        // the new size and not the previous one.
        if (QLayout* l = layout())
            l->activate();
        ApplyRowHeights(event->size().height());
    }
}

bool CChildFrameCad::eventFilter(QObject* watched, QEvent* event)
{
    // The splitter gets its size from the frame's layout after the frame's own resize.
    if (watched == m_pSplitter && event->type() == QEvent::Resize && m_bSplitterCreated)
        ApplyRowHeights(height());
    return QMdiSubWindow::eventFilter(watched, event);
}

void CChildFrameCad::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    if (m_bSplitterCreated)
        m_pView->m_bPendingRedraw = TRUE;
}

void CChildFrameCad::UpdateTitle()
{
    if (!m_pDocument)
        return;
    // Qt shows the "[*]" mark as a star only while the window is flagged as modified, so the title
    // needs no change of its own.
    setWindowTitle(m_pDocument->GetTitle().ToQString() + QStringLiteral("[*]"));
    setWindowModified(m_pDocument->IsModified() || m_pDocument->GetDrawing()->modifiedCount > 0);
}

void CChildFrameCad::OnMDIActivate(bool active)
{
    // Set before the early returns, so that closeEvent and the destructor know the state even when
    // there is no splitter.
    m_bActive = active;
    if (!active)
    {
        if (m_bSplitterCreated && m_pView->m_pSnapBar)
        {
            if (CadFrameSeams().removeSnapBar)
                CadFrameSeams().removeSnapBar(m_pView);
            m_pView->m_pSnapBar = nullptr;
        }
        // The global pointer must not go on pointing into this drawing, which may be destroyed
        // next. The unit factor and g_strActiveCadPath are not reset; they keep their values until
        // another drawing replaces them.
        CurrentColorTable() = &DefaultColorTable();
        g_Opzioni.m_dTollUnits = 0.02;
        if (m_bSplitterCreated)
        {
            m_pView->SetActive(false);
            m_pView->Redraw(true);
        }
        return;
    }
    if (!m_bSplitterCreated)
        return;
    CCadDrawing* drawing = m_pDocument->GetDrawing();
    if (CadFrameSeams().refreshToolbarCombos)
        CadFrameSeams().refreshToolbarCombos(m_pView);
    // Without its band the bar is not shown; the rest of the activation still runs, so that
    // tolerance, colour table and unit are this drawing's.
    if (CadFrameSeams().removeSnapBar)
        CadFrameSeams().removeSnapBar(m_pView);
    m_pView->m_pSnapBar = CadFrameSeams().createSnapBar ? CadFrameSeams().createSnapBar(m_pView) : nullptr;
    m_pPane->setFocus();
    CurrentColorTable() = &drawing->colorTable;
    m_pView->SetActive(true);
    m_pView->Redraw(true);
    g_Opzioni.m_dTollUnits = drawing->settings.tolerance;
    drawing->RescaleToleranceFromContainer();
    g_strActiveCadPath = m_pDocument->GetPathName();
    TraceCall(("Switch to " + g_strActiveCadPath).GetString());
    // A drawing without curves leaves the unit factor of the previous one in place.
    if (CGVKCurves* curves = drawing->GetCurves())
        SetCurrentUnitFactor(curves->unitFactor);
}

void CChildFrameCad::closeEvent(QCloseEvent* event)
{
    // After one close has gone through, m_bClosed keeps a further close event from asking again.
    if (!m_bClosed && m_pDocument && !m_pDocument->CanCloseFrame())
    {
        event->ignore();
        return;
    }
    if (!m_bClosed && m_pDocument && m_pDocument->IsDrawingModified())
    {
        // Cancel keeps the window open, and so does Yes when the save fails. No goes on and drops
        // the changes.
        const int answer = AskSaveChanges(m_pDocument->GetTitle());
        if (answer == IDCANCEL || (answer == IDYES && !m_pDocument->DoFileSave()))
        {
            event->ignore();
            return;
        }
    }
    m_bClosed = true;
    m_pDocument->OnCloseDocument();
    // Clears m_bActive as well, so the destructor does not deactivate a second time unless the
    // frame became active again in between.
    if (m_bActive)
        OnMDIActivate(false);
    QMdiSubWindow::closeEvent(event);
}
