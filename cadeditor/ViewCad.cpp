// The CAD view: state, lifecycle, timers and the small input handlers.
#include "cadeditor/ViewCad.h"

#include "cadeditor/CadViewHooks.h"
#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/DialSelectObject.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/MouseFlags.h"
#include "cadeditor/SmartElementList.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "controls/BalloonTip.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawgeom/VertexEditList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "drawing/GVKCurvesView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

CCadViewSeams& CadViewSeams()
{
    static CCadViewSeams seams;
    return seams;
}

// The snap settings are loaded before the working kinds are copied from them. A view may be built
// without a document. m_pCurveDin is not allocated here, since CurveDin() makes it on first use.
CViewCad::CViewCad(CDocCad* document, QWidget* parent) : CDrawingView(parent), m_pDocument(document)
{
    setObjectName(QStringLiteral("CViewCad"));
    m_snap.Load();
    m_chooseSingleObject = ChooseSingleObject;
    m_nSnapKindsWorking = m_snap.m_iObjectSnapKinds;
    if (m_pDocument)
        m_pDocument->AddView(this);
    for (auto& o : m_scratch)
        o = std::make_unique<CCadObject>();
    m_pCurvaDin1 = std::make_unique<CCadObject>();
    for (auto& c : m_dynamic)
        c = std::make_unique<CGVKCurves>();
    m_pTrackingHelpers = std::make_unique<CGVKCurves>();
    m_pHover = std::make_unique<CCadObject>();
    m_pSelectionRect = std::make_unique<CCadObject>();
    m_pReference = std::make_unique<CGVKCurvesView>(20000);
    m_pLayers = std::make_unique<CCadLayers>();
    m_pSelectedVertices = std::make_unique<CSelectedVertexArray>();
    m_pVertexEdit = std::make_unique<CVertexEditList>();
    m_pSmartElements = std::make_unique<CSmartElementList>();
}

CViewCad::~CViewCad()
{
    // Does nothing if OnDestroy has already run, because that call cleared m_pDocument. Otherwise
    // the view leaves the document while its members still exist.
    OnDestroy();
}

CCadDrawing* CViewCad::GetDrawing() const
{
    return m_pDocument ? m_pDocument->GetDrawing() : nullptr;
}

CDrawingModel* CViewCad::ViewModel() const
{
    return GetDrawing();
}

COLORREF CViewCad::ViewBackground() const
{
    return g_Opzioni.m_crCadBGColor;
}

void CViewCad::BeforePaint()
{
    VerifyCurrentPrintArea(false);
}

// Returns true only when the document has redrawn its views; with no document or a single view it
// does nothing and returns false.
bool CViewCad::RedrawAllViews()
{
    if (!m_pDocument || m_pDocument->GetViews().size() <= 1)
        return false;
    m_pDocument->RedrawAllViews();
    return true;
}

void CViewCad::TimerSnapSearch()
{
    // The seam is tested first because calling an empty std::function throws.
    if (CadViewSeams().searchForOSnap)
        CadViewSeams().searchForOSnap(this);
}

// Starts a backup only when more than the set number of seconds has passed: with 300 and a last
// backup at 1000, time 1300 is too early and 1301 starts one.
void CViewCad::TimerBackup(std::time_t now)
{
    CCadDrawing* d = GetDrawing();
    // One backup at a time; its time is taken when it starts, so a slow backup does
    // not make the next ticks start more.
    if (d && g_Opzioni.m_bCAD_BACKUP &&
        now - d->lastBackupTime.load() > g_Opzioni.m_iSecondsBetweenBackupsCad &&
        !m_pDocument->IsBackupActive())
    {
        d->lastBackupTime = now;
        m_pDocument->StartBackup();
    }
}

// Repeats the last cursor position to the mouseMove seam alone; OnMouseMove is not run. Before the
// first real move there is no valid position, so nothing is sent.
void CViewCad::TimerRepostCursor()
{
    if (CadViewSeams().mouseMove && m_bCursorValid)
        CadViewSeams().mouseMove(this, m_cursor);
}

void CViewCad::RefreshSnapBar()
{
    if (CadViewSeams().refreshSnapBar)
        CadViewSeams().refreshSnapBar(this);
}

namespace
{
// The drawing's own extents, else its container's, else an A4 sheet.
CRectD DrawingExtents(CCadDrawing* d)
{
    CRectD e;
    if (d)
    {
        // The computed zoom extents win; the stored extents serve only when the computed rectangle
        // is null.
        CRectD z;
        d->GetZoomExtents(&z);
        if (!z.IsRectNull())
            e = z;
        else
            e = d->extents;
    }
    if (e.IsRectNull())
        e.SetRect(0, 0, 297, 210);
    return e;
}
} // namespace

// Prepares the view for display: world rectangle first, then scroll sizes and back buffer, which
// depend on it, then the timers and an idle command state. It also counts the view as open in the
// document, which OnDestroy undoes.
void CViewCad::OnInitialUpdate()
{
    if (m_pDocument)
        ++m_pDocument->m_nOpenViews;
    m_rcWorld = DrawingExtents(GetDrawing());
    if (m_pDocument)
        for (int i = 0; i < m_pDocument->GetAttached().GetSize(); ++i)
        {
            CRectD a;
            m_pDocument->GetAttached().GetAt(i)->GetExtents(&a);
            // An attached drawing with null extents is left out so that it cannot affect the
            // union.
            if (!a.IsRectNull())
                m_rcWorld.UnionRect(m_rcWorld, a);
        }
    const QSize vp = viewport()->size();
    // Five pixels are kept free, with a floor of 50 for a viewport not yet laid out: a width of
    // 800 gives 795, a width of 40 gives 50 instead of 35.
    const int cx = std::max(50, vp.width() - 5);
    const int cy = std::max(50, vp.height() - 5);
    WidenToAspect(cx, cy);
    SetScrollSizes(cx, cy);
    InitBackBuffer();
    CCadDrawing* d = GetDrawing();
    m_bShowRaster = d && d->background.HasImage() ? TRUE : FALSE;
    m_timer1.start();
    m_timer2.start();
    if (m_pPane)
    {
        if (!m_pPane->m_bInitialised)
            m_pPane->OnInitialUpdate();
        m_pPane->PrintMessage(CString(), FALSE, 1000);
    }
    if (CadFrameSeams().refreshToolbarCombos)
        CadFrameSeams().refreshToolbarCombos(this);
    // The command and step are zeroed before EndCommand, so it starts from the idle state rather
    // than from a running command.
    m_nCommand = 0;
    m_nStep = 0;
    EndCommand(FALSE, FALSE, FALSE, FALSE);
    m_bExtentsShown = TRUE;
}

// May be called more than once: the null document pointer marks the work as done, so the open-view
// count drops once. The timers stop before the pointer is cleared.
void CViewCad::OnDestroy()
{
    if (!m_pDocument)
        return;
    m_timer1.stop();
    m_timer2.stop();
    --m_pDocument->m_nOpenViews;
    m_pDocument->RemoveView(this);
    m_pDocument = nullptr;
}

// Records the position first, since TimerRepostCursor replays it later, and marks the move as real
// before OnMouseMove handles it. Observers are told afterwards, so they see the state the move
// produced. Moving over the view also takes the keyboard focus.
void CViewCad::mouseMoveEvent(QMouseEvent* event)
{
    m_cursor = event->position().toPoint();
    m_bCursorValid = TRUE;
    m_bReplayedMove = FALSE;
    OnMouseMove(MouseFlagsOf(event->buttons(), event->modifiers()), CPoint(m_cursor.x(), m_cursor.y()));
    if (CadViewSeams().mouseMove)
        CadViewSeams().mouseMove(this, m_cursor);
    if (!hasFocus())
        setFocus();
}
