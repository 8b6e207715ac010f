/*
 * Shows a CAD drawing in a scrollable view with zoom, menu, tips and cursor text. RenderTo builds
 * each frame: DrawGVK_Video works out the extents and the pixel mapping and paints the background
 * image, then DisegnaElementiDinamici draws the objects and the overlays on top. With the back
 * buffer on, the first step is cached, so a change to the drawing, the view or the scroll size
 * needs Redraw, while an overlay change needs only an update of the viewport. Mouse, keyboard and
 * menu events lead to plain handlers such as OnCommand. The display settings are static and shared
 * by the viewers.
 */
#include "controls/ChildCadViewer.h"

#include "controls/DialCadPreview.h"
#include "controls/ViewerSeams.h"
#include "core/DialUnitaMisura.h"
#include "core/Finite.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/StringTable.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr const char* kSection = "ChildCadViewer";
constexpr double kInchPerMM = 0.03937007874015748;

bool ProgramInInches()
{
    return g_pUnitHelper && g_pUnitHelper->IsInch();
}

// The mapping of the scroll area moved so that scroll pixel `origin` lands on (0, 0).
CViewMapping Shifted(const CViewMapping& m, QPoint origin)
{
    CViewMapping s = m;
    // Dividing by the scale turns pixels into world units: 100 pixels at 4 pixels per unit move
    // the origin by 25.
    s.originX += origin.x() / m.scaleX;
    s.originY += origin.y() / m.scaleY;
    return s;
}
} // namespace

// One set of hooks for the whole program, built on the first call. A hook may be empty, and
// calling an empty std::function throws, so callers test it first.
CViewerSeams& ViewerSeams()
{
    static CViewerSeams seams;
    return seams;
}

// Each constructor reads these from the settings file again and each destructor writes them back,
// so the viewer closed last decides what is stored.
int CChildCadViewer::s_bShowHelpLine = 1;
int CChildCadViewer::s_bShowCadCursor = 1;
int CChildCadViewer::s_bShowMousePosition = 1;
double CChildCadViewer::s_dRadialSnapStepMM = 1.0;

QFont ViewerTextFont()
{
    QFont font(CFont::SubstituteFace("Verdana"));
    font.setPixelSize(13);
    return font;
}

void CChildCadViewer::LoadSettings()
{
    CIniFile ini;
    s_bShowHelpLine = ini.GetInt(kSection, "ShowHelpLine", 1);
    s_bShowCadCursor = ini.GetInt(kSection, "SHOW_CAD_CURSOR", 1);
    s_bShowMousePosition = ini.GetInt(kSection, "ShowMousePosition", 1);
    s_dRadialSnapStepMM = ini.GetDouble(kSection, "RadialSnapStepMM", 1.0);
    // A step that is not finite, zero, negative or tiny falls back to 1 mm, so a damaged settings
    // file cannot bring in an unusable step.
    if (!std::isfinite(s_dRadialSnapStepMM) || s_dRadialSnapStepMM < 1e-6)
        s_dRadialSnapStepMM = 1.0;
}

void CChildCadViewer::SaveSettings()
{
    CIniFile ini;
    ini.WriteInt(kSection, "ShowHelpLine", s_bShowHelpLine);
    ini.WriteInt(kSection, "SHOW_CAD_CURSOR", s_bShowCadCursor);
    ini.WriteInt(kSection, "ShowMousePosition", s_bShowMousePosition);
    ini.WriteDouble(kSection, "RadialSnapStepMM", s_dRadialSnapStepMM);
}

CChildCadViewer::CChildCadViewer(QWidget* parent) : CPreviewWnd(parent), m_dc(std::make_unique<CCadDC>())
{
    setObjectName(QStringLiteral("999"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // Each paint covers the whole viewport, so Qt need not erase it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    const QSize screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1280, 1024);
    // The cache is as large as the primary screen, not the viewport, so short scrolls stay inside
    // it and need no new background.
    m_cacheRect = QRect(QPoint(0, 0), screen);
    const UINT tips[6] = {64118, 64119, 64120, 64122, 64123, 64124};
    for (int i = 0; i < 6; ++i)
        m_arrTips[static_cast<size_t>(i)] = LoadResString(tips[i]);
    // The settings have to be read before the test of s_bShowHelpLine below, which decides whether
    // the tips start.
    LoadSettings();
    ClearControlPoint();
    m_tipTimer.setInterval(kTipMs);
    connect(&m_tipTimer, &QTimer::timeout, this, [this] { OnTimer(kTipTimer); });
    // The message timer fires once for each message, while the tip timer repeats to step through
    // the tips.
    m_messageTimer.setInterval(kMessageMs);
    m_messageTimer.setSingleShot(true);
    connect(&m_messageTimer, &QTimer::timeout, this, [this] { OnTimer(kMessageTimer); });
    if (s_bShowHelpLine)
        ShowNextTip();
}

CChildCadViewer::~CChildCadViewer()
{
    HideTips();
    m_messageTimer.stop();
    SaveSettings();
}

// ---- the view ----

bool CChildCadViewer::TextRowsShown() const
{
    return (s_bShowHelpLine && !m_bStatic) || s_bShowMousePosition;
}

int CChildCadViewer::TextRowsMargin() const
{
    // The same margin is used in ZoomFit and SetScrollPosition, so content sized by the one counts
    // as fitting in the other.
    return TextRowsShown() ? 20 : 4;
}

void CChildCadViewer::ZoomFit()
{
    // The content is made slightly smaller than the window so that it fits without scrolling; a
    // tiny window gives 0 rather than a negative size.
    SetScrollSizes(QSize(std::max(0, width() - 4), std::max(0, height() - TextRowsMargin())));
    // DrawGVK_Video joins the old view with the new extents. Emptying it here is what lets the
    // view shrink back to the objects.
    m_rectView.SetRectEmpty();
    Redraw();
}

void CChildCadViewer::Zoom(double factor, bool aboutCursor)
{
    if (m_bStatic || !std::isfinite(factor) || factor <= 0)
        return;
    const QSize total = GetTotalSize();
    const double w = total.width() * factor;
    const double h = total.height() * factor;
    // Zooming out stops at the fitted size. In a window of 800 by 600, content of 900 by 700 times
    // 0.66666 would be about 600 by 467, so the view is fitted instead.
    if (w < width() || h < height())
    {
        ZoomFit();
        return;
    }
    // Content of 32000 pixels or more in either direction is refused and the present zoom stays.
    if (w >= 32000 || h >= 32000)
        return;
    // The old position has to be read before the new sizes are set, since a change of the scroll
    // range can move it.
    const QPoint old = GetScrollPosition();
    SetScrollSizes(QSize(static_cast<int>(w), static_cast<int>(h)));
    const QSize client = viewport()->size();
    int x, y;
    if (aboutCursor && m_ptCursorPixel.x() >= 0)
    {
        // Keeps the content under the cursor in place. With factor 1.5, cursor at 100 and scroll
        // at 200, content pixel 300 becomes 450, and the new scroll of 350 puts it at 100 again.
        x = static_cast<int>(factor * (m_ptCursorPixel.x() + old.x()) - m_ptCursorPixel.x());
        y = static_cast<int>(factor * (m_ptCursorPixel.y() + old.y()) - m_ptCursorPixel.y());
    }
    else
    {
        // Without a cursor position the middle of the window is the fixed point: it is scaled,
        // then half the viewport is taken off to get the new top left corner.
        x = static_cast<int>(factor * (old.x() + width() / 2.0) - client.width() / 2.0);
        y = static_cast<int>(factor * (old.y() + height() / 2.0) - client.height() / 2.0);
    }
    SetScrollPosition(x, y, false);
    Redraw();
}

void CChildCadViewer::SetScrollPosition(int x, int y, bool scrollContent)
{
    if (m_bStatic)
        return;
    const QSize total = GetTotalSize();
    // Content that fits the window in both directions has nothing to scroll.
    if (total.width() <= width() - 4 && total.height() <= height() - TextRowsMargin())
        return;
    if (scrollContent)
        ScrollToPosition(QPoint(x, y));
    else
    {
        horizontalScrollBar()->setValue(std::clamp(x, 0, horizontalScrollBar()->maximum()));
        verticalScrollBar()->setValue(std::clamp(y, 0, verticalScrollBar()->maximum()));
    }
}

BOOL CChildCadViewer::OnMouseWheel(Qt::KeyboardModifiers flags, int delta, QPoint point)
{
    // point is in screen coordinates. The two factors are close to inverse, so one step in and one
    // step out nearly restore the size. The base class gets the wheel in either case.
    if (rect().contains(mapFromGlobal(point)) && m_bHasObjects)
        Zoom(delta <= 0 ? 0.6666666 : 1.5, true);
    return CPreviewWnd::OnMouseWheel(flags, delta, point);
}

void CChildCadViewer::Redraw()
{
    // Overlay changes such as a new tip call only the viewport update and keep the cache; this is
    // for changes that alter the mapping or the background.
    m_cacheValid = false;
    viewport()->update();
}

void CChildCadViewer::FreeBackBuffer()
{
    m_cacheValid = false;
    // Besides marking the cache as stale, this gives back its pixel memory; RenderTo allocates it
    // again when it is next needed.
    m_cache = QImage();
}

void CChildCadViewer::SetTransparency(int level)
{
    m_nTransparency = level;
    Redraw();
    TakeFocusFromPeers();
}

void CChildCadViewer::ClientToWorld(int x, int y, double* wx, double* wy) const
{
    // The mapping works in content pixels, so the scroll position is added here and taken off
    // again in ToClient.
    const QPoint pos = GetScrollPosition();
    *wx = m_mapping.ToWorldX(x + pos.x());
    *wy = m_mapping.ToWorldY(y + pos.y());
}

QPoint CChildCadViewer::ToClient(double x, double y) const
{
    const QPoint pos = GetScrollPosition();
    return {m_mapping.ToPixelX(x) - pos.x(), m_mapping.ToPixelY(y) - pos.y()};
}

double CChildCadViewer::PixelsToWorld(int pixels) const
{
    // A scale of 0 means there is no usable mapping yet; the answer is then 0 instead of a
    // division by zero.
    return m_mapping.scaleX != 0 ? std::fabs(pixels / m_mapping.scaleX) : 0.0;
}

// ---- painting ----

void CChildCadViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (!m_pDrawing)
    {
        painter.fillRect(viewport()->rect(), Qt::white);
        return;
    }
    // The frame is put together off screen and copied in one go, so half-drawn content is not
    // seen.
    QImage frame(viewport()->size(), QImage::Format_RGB32);
    if (frame.isNull())
        return;
    RenderTo(frame);
    painter.drawImage(0, 0, frame);
}

void CChildCadViewer::RenderTo(QImage& target)
{
    target.fill(Qt::white);
    if (!m_pDrawing || target.isNull())
        return;
    const QPoint pos = GetScrollPosition();
    // Without the back buffer the extents, the mapping and the background are worked out anew for
    // each frame.
    if (!m_bBackBuffer)
    {
        DrawGVK_Video(target, pos);
        DisegnaElementiDinamici(target, pos);
        return;
    }
    const QRect visible(pos, target.size());
    // Both rectangles are in content pixels. When scrolling leaves the cached area, the area is
    // centred on what is visible and painted again, which leaves room to scroll on in each
    // direction.
    if (!m_cacheRect.contains(visible))
    {
        m_cacheValid = false;
        m_cacheRect.moveCenter(visible.center());
    }
    // The first frame and the first one after FreeBackBuffer come through here, as an empty image
    // has another size.
    if (m_cache.size() != m_cacheRect.size())
    {
        m_cache = QImage(m_cacheRect.size(), QImage::Format_RGB32);
        m_cacheValid = false;
    }
    if (m_cache.isNull())
        return;
    if (!m_cacheValid)
    {
        m_cache.fill(Qt::white);
        DrawGVK_Video(m_cache, m_cacheRect.topLeft());
        m_cacheValid = true;
    }
    {
        QPainter p(&target);
        // With the cache starting at content pixel 500 and the scroll at 620, the cache is drawn
        // at -120, so its pixel 120 lands on the left edge.
        p.drawImage(m_cacheRect.topLeft() - pos, m_cache);
    }
    DisegnaElementiDinamici(target, pos);
}

void CChildCadViewer::BlitCacheTo(QImage& target)
{
    QPainter p(&target);
    p.drawImage(m_cacheRect.topLeft() - GetScrollPosition(), m_cache);
}

void CChildCadViewer::OnDraw(QPainter* dc)
{
    // Painting goes through RenderTo; this only serves a caller with its own painter.
    QImage frame(viewport()->size(), QImage::Format_RGB32);
    if (frame.isNull())
        return;
    RenderTo(frame);
    dc->save();
    // The frame is in viewport pixels, so the caller's own transform must not scale or move it.
    dc->resetTransform();
    dc->drawImage(0, 0, frame);
    dc->restore();
}

void CChildCadViewer::DrawGVK_Video(QImage& target, QPoint origin)
{
    // Set before the early return, so an empty or missing drawing also clears the flag that the
    // help line, the coordinates and the wheel zoom depend on.
    m_bHasObjects = m_pDrawing && m_pDrawing->curves && m_pDrawing->curves->GetSize() > 0;
    if (!m_pDrawing || !m_pDrawing->curves)
        return;
    CRectD r;
    m_pDrawing->curves->RecalcExtents(FALSE);
    m_pDrawing->curves->GetExtents(&r, FALSE);
    if (!Finite(r))
        r.SetRectEmpty();
    if (m_pDrawing->background.HasImage() && Finite(m_pDrawing->background.imageRect))
        r.UnionRect(r, m_pDrawing->background.imageRect);
    // The margin keeps objects on the outer edge off the border of the view.
    r.InflatePercent(5.0);
    if (r.IsRectNull())
    {
        // Nothing to fit: one unit about the point.
        const VERTEX c = r.CenterPoint();
        r.SetRect(c.x - 0.5, c.y - 0.5, c.x + 0.5, c.y + 0.5);
    }
    // A valid fixed view wins. Otherwise the view only grows: if the objects spanned 0 to 100 and
    // now span 0 to 50, it still covers 0 to 100 until ZoomFit empties m_rectView.
    CRectD view = r;
    if (m_bFixedView && !m_rectFixedView.IsRectNull() && Finite(m_rectFixedView))
        view = m_rectFixedView;
    else if (!m_rectView.IsRectNull())
        view.UnionRect(r, m_rectView);
    m_rectView = view;
    const QSize total = GetTotalSize();
    const int band = TextRowsShown() ? 10 : 0;
    // The band leaves room for the text rows: content of 800 by 600 maps into 10, 10 to 790, 590.
    // If the band leaves no area, the former mapping stays.
    if (total.width() - 2 * band > 0 && total.height() - 2 * band > 0)
        m_mapping.ZoomToRect(CRect(band, band, total.width() - band, total.height() - band), view, 1, 0);
    // At 255 the background image would be invisible, so drawing it is skipped.
    if (m_nTransparency < 255 && m_pDrawing->background.HasImage())
    {
        CPainterSink sink(&target);
        CViewMapping m = Shifted(m_mapping, origin);
        m_dc->target = &sink;
        m_dc->mapping = &m;
        m_pDrawing->background.DrawBackground(m_dc.get(), m_nTransparency);
        // sink and m are locals while m_dc lives on, so its pointers to them must not outlast this
        // block.
        m_dc->target = nullptr;
        m_dc->mapping = nullptr;
    }
}

void CChildCadViewer::DisegnaElementiDinamici(QImage& target, QPoint origin)
{
    if (!m_pDrawing)
        return;
    // Without objects, or with a scale of zero or one that is not finite, only the overlays are
    // drawn.
    if (m_bHasObjects && m_mapping.scaleX != 0 && std::isfinite(m_mapping.scaleX))
    {
        CPainterSink sink(&target);
        CViewMapping m = Shifted(m_mapping, origin);
        m_dc->target = &sink;
        m_dc->mapping = &m;
        // The visible area is handed over only for a view that follows the objects; with a fixed
        // view it stays null. It is reset below together with the other pointers.
        m_dc->visibleArea = m_bFixedView ? nullptr : &m_rectView;
        m_pDrawing->Draw(m_dc.get());
        m_dc->target = nullptr;
        m_dc->mapping = nullptr;
        m_dc->visibleArea = nullptr;
    }
    QPainter p(&target);
    if (m_bMeasureLine)
    {
        // The measuring line in XOR, so it shows on every colour.
        p.save();
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 0));
        const QPoint a = ToClient(m_ptMeasureStart.x, m_ptMeasureStart.y);
        const QPoint b = ToClient(m_ptMeasureEnd.x, m_ptMeasureEnd.y);
        p.drawLine(a, b);
        p.restore();
    }
    // The overlays come after the objects so that they lie on top, and what is drawn later here
    // covers what came earlier.
    if (s_bShowHelpLine && !m_bStatic)
        DrawHelpLine(p, origin);
    DrawCursorAndPrompts(p, origin);
    if (!m_bStatic)
        DrawControlPoints(p, origin);
    if (!m_bStatic)
        DrawMousePosition(p, origin);
}

void CChildCadViewer::DrawHelpLine(QPainter& p, QPoint)
{
    if (m_bStatic || !m_bHasObjects)
        return;
    // The band lies at the bottom of the visible area.
    const int y = p.device()->height() - 20;
    p.save();
    p.fillRect(QRect(0, y, p.device()->width(), 20), Qt::white);
    p.setFont(ViewerTextFont());
    p.setPen(Qt::black);
    p.drawText(QRect(5, y, p.device()->width() - 5, 20), Qt::AlignLeft | Qt::AlignVCenter,
               m_strTip.ToQString());
    p.restore();
}

CString CChildCadViewer::CoordinatesText() const
{
    // A message takes the place of the coordinates for as long as it is set; the message timer
    // clears it.
    if (!m_strMessage.IsEmpty())
        return m_strMessage;
    // The figures are relative to m_ptOrigin, not to the drawing's own zero point.
    double x = m_ptCursor.x - m_ptOrigin.x;
    double y = m_ptCursor.y - m_ptOrigin.y;
    const char* unit = "mm";
    if (ProgramInInches())
    {
        unit = "in";
        // A drawing already in inches is not converted. One in mm is: 254 becomes 10.00 in.
        if (!m_bDrawingInInches)
        {
            x *= kInchPerMM;
            y *= kInchPerMM;
        }
    }
    return FormatString("x = %.2f %s, y = %.2f %s", x, unit, y, unit);
}

void CChildCadViewer::DrawMousePosition(QPainter& p, QPoint)
{
    // A pending message is shown even when the coordinates are switched off.
    if (m_bStatic || !m_bHasObjects || (!s_bShowMousePosition && m_strMessage.IsEmpty()))
        return;
    // leaveEvent sets the pixel to -1, so the text goes away when the mouse leaves the view.
    if (m_ptCursorPixel.x() < 0 || m_bPanned)
        return;
    p.save();
    const QFont font = ViewerTextFont();
    p.setFont(font);
    const QString text = CoordinatesText().ToQString();
    const QFontMetrics metrics(font);
    const QRect box(5, 2, metrics.horizontalAdvance(text) + 2, metrics.height());
    p.fillRect(box, Qt::white);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    p.restore();
}

void CChildCadViewer::ShowNextTip()
{
    // The tip is inserted into a format text from the resources. The index wraps after the sixth
    // tip, from 5 back to 0.
    m_strTip = FormatString(LoadResString(64121), m_arrTips[static_cast<size_t>(m_nNextTip)].GetString());
    m_nNextTip = (m_nNextTip + 1) % 6;
    viewport()->update();
    if (!m_tipTimer.isActive())
        m_tipTimer.start();
}

void CChildCadViewer::HideTips()
{
    m_tipTimer.stop();
    m_strTip.Empty();
    viewport()->update();
}

void CChildCadViewer::OnTimer(int id)
{
    if (id == kTipTimer)
    {
        // With nothing to show, the current tip stays and the timer runs on, so the tips continue
        // once objects appear.
        if (!m_bHasObjects)
            return;
        m_strTip = FormatString(LoadResString(64121), m_arrTips[static_cast<size_t>(m_nNextTip)].GetString());
        m_nNextTip = (m_nNextTip + 1) % 6;
        viewport()->update();
    }
    else if (id == kMessageTimer)
    {
        m_messageTimer.stop();
        if (!m_bHasObjects)
            return;
        m_strMessage.Empty();
        viewport()->update();
    }
}

bool CChildCadViewer::IsTimerRunning(int id) const
{
    return id == kTipTimer ? m_tipTimer.isActive() : id == kMessageTimer && m_messageTimer.isActive();
}

int CChildCadViewer::TimerInterval(int id) const
{
    return id == kTipTimer ? m_tipTimer.interval() : m_messageTimer.interval();
}

void CChildCadViewer::StartMessageTimer()
{
    // Starting a running timer begins its interval again, so a new message gets its full time.
    m_messageTimer.start();
}

// ---- menu ----

std::unique_ptr<QMenu> CChildCadViewer::BuildContextMenu()
{
    if (!m_pDrawing || m_bStatic)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    // checked of -1 makes a plain entry, while 0 or more makes a checkable one in that state. The
    // id is kept as data and object name as well as in the handler.
    auto add = [&](UINT id, const char* text, int checked = -1)
    {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setData(id);
        a->setObjectName(QString::number(id));
        if (checked >= 0)
        {
            a->setCheckable(true);
            a->setChecked(checked != 0);
        }
        // id is captured by value, because the lambda's parameter is gone by the time the entry is
        // chosen.
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    add(ID_ZOOM_FIT, "Fit to screen");
    add(ID_ZOOM_IN, "Zoom In");
    add(ID_ZOOM_OUT, "Zoom Out");
    menu->addSeparator();
    add(ID_SAVE_TN1, "Save Image to .tn1 file (Tarnel file)");
    if (ViewerSeams().cadProgramAvailable && ViewerSeams().cadProgramAvailable())
        add(ID_OPEN_IN_TARNEL, "Open image in Tarnel");
    if (m_bFullScreenAllowed)
        add(ID_FULLSCREEN, "Fast Fullscreen preview");
    menu->addSeparator();
    add(ID_SHOW_TIPS, "Show Tip message", s_bShowHelpLine);
    add(ID_SHOW_COORDINATES, "Show cursor coordinates", s_bShowMousePosition);
    add(ID_CAD_CURSOR, "Use Cad type cursor", s_bShowCadCursor);
    add(ID_RADIAL_SNAP, "Enable Radial Snap for Length", m_bRadialSnap);
    add(ID_RADIAL_SNAP_STEP, "Set Radial Snap Step");
    menu->addSeparator();
    add(ID_HELP_ABOUT, "Help About \"2D Graphic input value\"");
    return menu;
}

void CChildCadViewer::contextMenuEvent(QContextMenuEvent* event)
{
    // exec blocks until the menu closes, and the chosen command runs from the triggered signal
    // while the menu still exists.
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (menu)
        menu->exec(event->globalPos());
    event->accept();
}

bool CChildCadViewer::OnCommand(UINT id)
{
    switch (id)
    {
    case ID_ZOOM_FIT:
        ZoomFit();
        return true;
    case ID_ZOOM_IN:
        Zoom(1.5, false);
        return true;
    case ID_ZOOM_OUT:
        Zoom(0.66666, false);
        return true;
    case ID_SAVE_TN1:
        SaveCopy();
        return true;
    case ID_OPEN_IN_TARNEL:
        OpenInCadProgram();
        return true;
    case ID_FULLSCREEN:
    {
        CDialCadPreview dialog(window());
        // The dialog's viewer points to the same drawing, not to a copy, so the drawing has to
        // stay alive until DoModal returns.
        dialog.m_viewer->m_pDrawing = m_pDrawing;
        dialog.DoModal();
        return true;
    }
    case ID_SHOW_TIPS:
        s_bShowHelpLine = s_bShowHelpLine ? 0 : 1;
        if (s_bShowHelpLine)
            ShowNextTip();
        else
            HideTips();
        return true;
    case ID_SHOW_COORDINATES:
        s_bShowMousePosition = s_bShowMousePosition ? 0 : 1;
        Redraw();
        return true;
    case ID_CAD_CURSOR:
    {
        s_bShowCadCursor = s_bShowCadCursor ? 0 : 1;
        Redraw();
        CIniFile ini;
        // This setting and the snap step are stored at once, the other switches when a viewer is
        // destroyed.
        ini.WriteInt(kSection, "SHOW_CAD_CURSOR", s_bShowCadCursor);
        return true;
    }
    case ID_RADIAL_SNAP:
        m_bRadialSnap = m_bRadialSnap ? FALSE : TRUE;
        return true;
    case ID_RADIAL_SNAP_STEP:
        AskRadialSnapStep();
        return true;
    case ID_HELP_ABOUT:
        if (ViewerSeams().showHelpPage)
            ViewerSeams().showHelpPage("::/AUG.70.101.htm");
        return true;
    default:
        return false;
    }
}

void CChildCadViewer::AskRadialSnapStep()
{
    if (!ViewerSeams().inputValue)
        return;
    // Serves when there is no global unit helper, so the conversions below have a unit to work
    // with.
    CDialUnitaMisura fallback;
    const CDialUnitaMisura& unit = g_pUnitHelper ? *g_pUnitHelper : fallback;
    double value = unit.FromMM(s_dRadialSnapStepMM);
    if (!ViewerSeams().inputValue(this, LoadResString(64975), &value, 3, unit.GetUnitAbbrev()))
        return;
    // The lower limit is half of the unit the user typed in, so it has to be applied before the
    // conversion to mm.
    if (!std::isfinite(value) || value < 0.5)
        value = 0.5;
    s_dRadialSnapStepMM = unit.ToMM(value);
    CIniFile ini;
    ini.WriteDouble(kSection, "RadialSnapStepMM", s_dRadialSnapStepMM);
}

// ---- export copy and hand-off ----

std::unique_ptr<CCadDrawing> CChildCadViewer::MakeExportCopy(CCadDrawing** shown)
{
    *shown = m_pDrawing;
    // shown already points to the original here, so after a null result the caller can still save
    // that drawing, unless there is none at all.
    if (!m_pDrawing || !m_pDrawing->curves)
        return nullptr;
    // A copy is made if at least one object is not erased; a smart shape counts even when it is
    // erased.
    bool worth = false;
    for (CCadObject* o : *m_pDrawing->curves)
        if (!o->IsErased() || o->type == CAD_OBJ_SMART_SHAPE)
            worth = true;
    if (!worth)
        return nullptr;
    auto copy = std::make_unique<CCadDrawing>();
    copy->curves = std::make_unique<CGVKCurves>();
    copy->curves->Append(m_pDrawing->curves.get(), FALSE, nullptr, FALSE);
    for (CCadObject* o : copy->curves->Pointers())
        if (o->type == CAD_OBJ_SMART_SHAPE)
            o->Explode(copy->curves.get(), nullptr, 0);
    if (ProgramInInches())
    {
        // Only a drawing in mm is scaled, so 25.4 becomes 1, but the inch unit is set on the copy
        // in both cases.
        if (!m_bDrawingInInches)
            copy->curves->ScaleAll(VERTEX{0, 0, 1}, kInchPerMM);
        copy->curves->SetUnit("inch", "in", 25.4);
    }
    copy->curves->RecalcExtents(FALSE);
    copy->curves->GetExtents(&copy->extents, FALSE);
    *shown = copy.get();
    return copy;
}

void CChildCadViewer::SaveCopy()
{
    CCadDrawing* drawing = nullptr;
    // drawing may point into copy, so copy has to live until SaveFile has finished.
    std::unique_ptr<CCadDrawing> copy = MakeExportCopy(&drawing);
    if (!drawing)
        return;
    CString path = "Picture.tn1";
    const CString filter = LoadResString(63767);
    bool chosen = false;
    if (ViewerSeams().chooseSaveFile)
        chosen = ViewerSeams().chooseSaveFile(this, &path, filter);
    else
    {
        const QString name = QFileDialog::getSaveFileName(this, QString(), path.ToQString(),
                                                          QStringLiteral("Tarnel file (*.tn1)"));
        chosen = !name.isEmpty();
        if (chosen)
            path = CString::FromQString(name);
    }
    if (!chosen)
        return;
    // MakeExportCopy has already set the extents of a copy; the original needs them filled in
    // before it is saved.
    if (!copy && drawing->curves)
        drawing->curves->GetExtents(&drawing->extents, FALSE);
    drawing->SaveFile(path, FALSE);
}

CString ReserveHandoffFile(const CString& folder, int* counter)
{
    // A name no file has yet, created here so that no other writer takes it meanwhile:
    // the CAD program may still hold the files of earlier hand-offs.
    for (int tries = 0; tries < 100000; ++tries)
    {
        // The folder is joined without a separator, so it has to end with one. The counter goes up
        // on each try: from 3 it tries TarnelFile4.tn1, and if that exists, TarnelFile5.tn1.
        const CString path = FormatString("%sTarnelFile%i.tn1", folder.GetString(), ++*counter);
        // O_CREAT with O_EXCL makes the test and the creation one step, and it fails with EEXIST
        // if the name is taken.
        const int fd = ::open(path.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            ::close(fd);
            return path;
        }
        // Another name would not help against errors such as a missing folder, so the search ends.
        // An empty string tells the caller that it failed.
        if (errno != EEXIST)
            return CString();
    }
    return CString();
}

void CChildCadViewer::OpenInCadProgram()
{
    if (!ViewerSeams().cadProgramAvailable || !ViewerSeams().cadProgramAvailable())
        return;
    CCadDrawing* drawing = nullptr;
    std::unique_ptr<CCadDrawing> copy = MakeExportCopy(&drawing);
    if (!drawing)
        return;
    // One counter serves all viewers of this process, so names already tried are not tried again.
    static int counter = 0;
    const CString path = ReserveHandoffFile(g_strTempFolder, &counter);
    if (path.IsEmpty())
        return;
    if (!copy && drawing->curves)
        drawing->curves->GetExtents(&drawing->extents, FALSE);
    // The reserved file already exists at this point, so after a failed save it is removed instead
    // of being left behind.
    if (!drawing->SaveFile(path, FALSE))
    {
        ::unlink(path.GetString());
        return;
    }
    if (ViewerSeams().openInCadProgram)
        ViewerSeams().openInCadProgram(path);
}

// ---- events ----

bool CChildCadViewer::viewportEvent(QEvent* event)
{
    // The menu request goes straight to the handler and ends here, so it is not processed a second
    // time by the base class.
    if (event->type() == QEvent::ContextMenu)
    {
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    }
    return CPreviewWnd::viewportEvent(event);
}

void CChildCadViewer::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(pt);
    else if (event->button() == Qt::MiddleButton)
        OnMButtonDown();
    event->accept();
}

void CChildCadViewer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

void CChildCadViewer::mouseMoveEvent(QMouseEvent* event)
{
    // During a move button() names no button, so the held left button has to be read from
    // buttons().
    OnMouseMove(event->position().toPoint(), event->buttons() & Qt::LeftButton,
                event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

void CChildCadViewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint());
    event->accept();
}

void CChildCadViewer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && OnEscape())
    {
        event->accept();
        return;
    }
    CPreviewWnd::keyPressEvent(event);
}

void CChildCadViewer::leaveEvent(QEvent* event)
{
    // Besides hiding the coordinates, the -1 makes Zoom use the middle of the window instead of
    // the cursor.
    m_ptCursorPixel = QPoint(-1, -1);
    viewport()->update();
    CPreviewWnd::leaveEvent(event);
}

void CChildCadViewer::OnMButtonDown()
{
    ZoomFit();
}

BOOL CChildCadViewer::OnEscape()
{
    ResetInteraction();
    // TRUE tells keyPressEvent that the key is used up, so Escape does not go on to the base
    // class.
    return TRUE;
}
