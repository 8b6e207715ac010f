/*
 * Builds the window of one CAM project and switches program-wide state as it gains or loses
 * activation. OnCreateClient makes the tree, view and command pane, links them and places them in
 * two nested splitters; it has to run before activation can load the project's state. A change of
 * the window's active flag leads to OnMDIActivate, which points the shared colour table, tolerance
 * and unit factor at this drawing or restores defaults. Resizes of the frame or the outer splitter
 * both recompute the row heights. Closing passes through the save question and the document's
 * consent before the frame deletes itself.
 */
#include "camview/ChildFrameCam.h"

#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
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

CCamFrameSeams& CamFrameSeams()
{
    static CCamFrameSeams seams;
    return seams;
}

CChildFrameCam::CChildFrameCam(std::unique_ptr<CDocCam> document, QWidget* parent)
    : QMdiSubWindow(parent), m_pDocument(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("CChildFrameCam"));
    // The signal also reports minimising and maximising, so the active bit is compared before and
    // after; maximising an active window changes nothing here.
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now)
            {
                const bool was = before & Qt::WindowActive;
                const bool is = now & Qt::WindowActive;
                if (was != is)
                    OnMDIActivate(is);
            });
}

CChildFrameCam::~CChildFrameCam()
{
    // Disconnected first, so that a state change during teardown cannot call OnMDIActivate on a
    // partly destroyed frame.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    // While active, the current colour table points into this document's drawing. It has to go
    // back to the default before the document is destroyed, or the pointer would dangle.
    if (m_bActive)
        OnMDIActivate(false);
    // The panes go before the document they show.
    delete widget();
    m_pDocument.reset();
}

bool CChildFrameCam::OnCreateClient()
{
    m_pTree = new CViewCam_Tree(m_pDocument.get());
    m_pView = new CViewCam(m_pDocument.get());
    m_pPane = new CViewCam_EditPanel;
    // The panes learn of one another before their OnInitialUpdate calls below.
    m_pTree->SetCamView(m_pView);
    m_pView->SetTree(m_pTree);
    m_pView->SetEditPanel(m_pPane);
    m_pOuter = new CSavedSplitterWnd(0);
    if (!m_pOuter->Create(nullptr, m_pTree, new QWidget, true, AFX_IDW_PANE_FIRST))
        return false;
    m_pInner = m_pOuter->AddSubSplitter(1, m_pView, m_pPane, false);
    if (!m_pInner)
        return false;
    // Extra width goes to the view's side and extra height to the view, while the tree and the
    // command pane keep their size.
    m_pOuter->setStretchFactor(0, 0);
    m_pOuter->setStretchFactor(1, 1);
    m_pInner->setStretchFactor(0, 1);
    m_pInner->setStretchFactor(1, 0);
    if (m_pOuter->HasSavedState())
        m_pOuter->LoadState();
    else
        m_pOuter->setSizes({200, 800});
    setWidget(m_pOuter);
    m_pOuter->installEventFilter(this);
    m_pTree->OnInitialUpdate();
    m_pPane->OnInitialUpdate();
    m_pView->OnInitialUpdate();
    UpdateTitle();
    // Set last: until then resize events and activation leave the unfinished panes alone.
    m_bPanesCreated = true;
    return true;
}

std::pair<int, int> CChildFrameCam::RowHeights(int cy, int frameBorder)
{
    return CommandRowHeights(cy, frameBorder);
}

void CChildFrameCam::ApplyRowHeights(int cy)
{
    if (m_bPanesCreated)
        ApplyCommandRowHeights(m_pInner, m_pView, m_pPane, cy, kFrameBorder);
}

void CChildFrameCam::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    if (m_bPanesCreated)
    {
        // Activating the layout gives the splitter its new size at once; otherwise the row heights
        // would be applied to the old geometry.
        if (QLayout* l = layout())
            l->activate();
        ApplyRowHeights(event->size().height());
    }
}

bool CChildFrameCam::eventFilter(QObject* watched, QEvent* event)
{
    // The frame's height is passed, not the splitter's, to match resizeEvent. The event is not
    // consumed.
    if (watched == m_pOuter && event->type() == QEvent::Resize && m_bPanesCreated)
        ApplyRowHeights(height());
    return QMdiSubWindow::eventFilter(watched, event);
}

void CChildFrameCam::UpdateTitle()
{
    if (!m_pDocument)
        return;
    // Qt replaces [*] with its modified mark while setWindowModified is true, and hides it
    // otherwise.
    setWindowTitle(m_pDocument->GetTitle().ToQString() + QStringLiteral("[*]"));
    setWindowModified(m_pDocument->IsModified() || m_pDocument->GetDrawing()->modifiedCount > 0);
}

void CChildFrameCam::OnMDIActivate(bool active)
{
    m_bActive = active;
    if (!active)
    {
        // Deactivation drops what belongs to this project: the snap bar, its tolerance (back to
        // 0.02) and the pointer to its colour table.
        if (CamFrameSeams().removeSnapBar)
            CamFrameSeams().removeSnapBar();
        m_pSnapBar = nullptr;
        g_Opzioni.m_dTollUnits = 0.02;
        CurrentColorTable() = &DefaultColorTable();
        if (m_pView)
        {
            m_pView->SetActive(false);
            m_pView->Ridisegna();
        }
        return;
    }
    if (m_bPanesCreated)
    {
        CCamDrawing* drawing = m_pDocument->GetDrawing();
        // The old snap bar is removed before a new one is made, so repeated activation does not
        // pile them up.
        if (CamFrameSeams().removeSnapBar)
            CamFrameSeams().removeSnapBar();
        m_pSnapBar = CamFrameSeams().createSnapBar ? CamFrameSeams().createSnapBar(m_pView) : nullptr;
        m_pPane->setFocus();
        CurrentColorTable() = &drawing->colorTable;
        m_pView->SetActive(true);
        m_pView->Ridisegna();
        g_Opzioni.m_dTollUnits = drawing->settings.tolerance;
        drawing->RescaleToleranceFromContainer();
        if (CGVKCurves* curves = drawing->GetCurves())
            SetCurrentUnitFactor(curves->unitFactor);
        g_strActiveCadPath = m_pDocument->GetPathName();
        TraceCall(("Switch to " + g_strActiveCadPath).GetString());
    }
    if (CamFrameSeams().showToolbars)
        CamFrameSeams().showToolbars(CamToolbarOrder());
}

void CChildFrameCam::closeEvent(QCloseEvent* event)
{
    if (!m_bClosed && m_pDocument && m_pDocument->IsDrawingModified())
    {
        // Cancel, or Yes followed by a failed save, keeps the window open; No goes on without
        // saving.
        const int answer = AskSaveChanges(m_pDocument->GetTitle());
        if (answer == IDCANCEL || (answer == IDYES && !m_pDocument->DoFileSave()))
        {
            event->ignore();
            return;
        }
    }
    if (!m_bClosed && m_pDocument && !m_pDocument->OnCloseDocument())
    {
        event->ignore();
        return;
    }
    // From here a second close event asks nothing again. Deactivating also clears m_bActive, so
    // the destructor does not repeat it.
    m_bClosed = true;
    if (m_bActive)
        OnMDIActivate(false);
    QMdiSubWindow::closeEvent(event);
}
