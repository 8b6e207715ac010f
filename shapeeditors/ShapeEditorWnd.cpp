/*
 * Shows a drawing in a scrolling, zoomable viewport and turns mouse input into grip drags,
 * measurements, pans and command clicks. A paint runs through RenderTo, which copies a cached
 * picture of the background image and then draws the cursor, curves and marks over it.
 * DrawGVK_Video fills that cache and also computes m_mapping, on which the conversions between
 * pixels and world units depend, so a change of canvas size needs InvalidateCache. A mouse move
 * sets m_ptCurrent, snapped to a grip when idle; a press collects the hits at that point and the
 * release acts on them. ResetCommand brings the shared command state back to idle.
 */
#include "shapeeditors/ShapeEditorWnd.h"

#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "core/Finite.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/StringTable.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace
{
// 1 / 25.4: a length of 50.8 mm is shown as 2 in.
constexpr double kInchPerMM = 0.03937007874015748;
constexpr double kDegreesPerRadian = 57.29577951308232;

bool ShowsInches()
{
    // Without a unit helper lengths are shown in millimetres.
    return g_pUnitHelper && g_pUnitHelper->IsInch();
}

// The mapping moved so that canvas pixel `origin` lands on (0, 0) of a target image.
CViewMapping Shifted(const CViewMapping& m, QPoint origin)
{
    // Dividing by the scale turns pixels into world units: at scaleX 2 an origin of 100 pixels
    // moves originX by 50. The scales must not be zero, which callers establish with
    // UsableMapping.
    CViewMapping s = m;
    s.originX += origin.x() / m.scaleX;
    s.originY += origin.y() / m.scaleY;
    return s;
}

QSize ScreenSize()
{
    // With no primary screen a fixed size keeps the cache rectangle from being empty.
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1280, 1024);
}

// The scales are divisors in PixelsToWorld and Shifted, so a zero, infinite or NaN scale has to
// stop drawing and picking beforehand. The origin is not tested.
bool UsableMapping(const CViewMapping& m)
{
    return m.scaleX != 0 && m.scaleY != 0 && std::isfinite(m.scaleX) && std::isfinite(m.scaleY);
}
} // namespace

void SetBalloonKind(CBalloonTip* balloon, int kind)
{
    // Kind 1 alone changes the colour; another kind leaves the balloon as constructed, and a null
    // balloon is ignored.
    if (balloon && kind == 1)
        balloon->m_crBack = 0xFFFF80;
}

// Qt leaves the button being released out of buttons(), so the flags of a left release come
// without kMkLButton.
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton)
        f |= CShapeEditorWnd::kMkLButton;
    if (modifiers & Qt::ShiftModifier)
        f |= CShapeEditorWnd::kMkShift;
    if (modifiers & Qt::ControlModifier)
        f |= CShapeEditorWnd::kMkControl;
    return f;
}

// No bitmap is made here: RenderTo makes the cache when it first needs one, and paintEvent fits
// m_screen to the viewport.
CShapeEditorWnd::CShapeEditorWnd(QWidget* parent)
    : CPreviewWnd(parent), m_pOwnCurves(std::make_unique<CGVKCurves>()),
      m_pRubberBand(std::make_unique<CCadObject>(-1)), m_dc(std::make_unique<CCadDC>())
{
    setObjectName(QStringLiteral("999"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and the crosshair and the
    // hover mark would stand still between clicks.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport before a paint, so paintEvent has to cover all of it, even
    // when it has no bitmap to show.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The cursor is the window's own crosshair.
    viewport()->setCursor(Qt::BlankCursor);
    const QSize screen = ScreenSize();
    m_rectCache = QRect(QPoint(0, 0), screen);
    m_rectScreen = QRect(QPoint(0, 0), screen);
    // Cache images come from this replaceable function; RenderTo takes a null image as a failure
    // and asks for a smaller one.
    m_makeCacheImage = [](QSize s) { return QImage(s, QImage::Format_RGB32); };
    setGeometry(10, 10, 40, 40);
    SetScrollSizes(QSize(std::max(1, 40 - ScrollBarThickness()), std::max(1, 40 - ScrollBarThickness())));
}

CShapeEditorWnd::~CShapeEditorWnd()
{
    m_balloons.RemoveAll();
}

// ---- tolerances and conversions ----

double CShapeEditorWnd::PixelsToWorld(int pixels) const
{
    // An unusable mapping gives 0, which FindHitsWithPolarAnchor uses as its test. The absolute
    // value keeps the tolerance positive under a negative scale: 6 pixels at scale -3 are 2 world
    // units.
    return UsableMapping(m_mapping) ? std::fabs(pixels / m_mapping.scaleX) : 0.0;
}

double CShapeEditorWnd::GripTolerance() const
{
    // Set in pixels, so a grip is equally easy to hit at every zoom.
    return PixelsToWorld(g_Opzioni.m_iGripSizePixel);
}

double CShapeEditorWnd::PickTolerance() const
{
    // One pixel more than the half side of the box DrawCursor draws, so the pick reaches just past
    // the border the user sees.
    return PixelsToWorld(g_Opzioni.m_iPickBoxSizePixel + 1);
}

void CShapeEditorWnd::ClientToWorld(int px, int py, double* x, double* y) const
{
    // The mapping works in canvas pixels, counted from the corner of the whole scrolled area, so
    // the scroll position is added to the client position first.
    const QPoint pos = GetScrollPosition();
    *x = m_mapping.ToWorldX(px + pos.x());
    *y = m_mapping.ToWorldY(py + pos.y());
}

void CShapeEditorWnd::WorldToClient(double x, double y, int* px, int* py) const
{
    // The result can be negative or beyond the viewport when the point is scrolled out of sight.
    const QPoint pos = GetScrollPosition();
    *px = m_mapping.ToPixelX(x) - pos.x();
    *py = m_mapping.ToPixelY(y) - pos.y();
}

void CShapeEditorWnd::Report(const char* handler, const std::exception& e) const
{
    // Handlers catch their exceptions and end here, because an exception must not travel up
    // through Qt's event dispatch.
    ReportException(FormatString("%s::%s", TraceName(), handler).GetString(), e);
}

// ---- the view ----

void CShapeEditorWnd::Zoom(double factor, bool atCursor)
{
    // A NaN factor fails the first test; zero or a negative one would leave no canvas.
    if (!std::isfinite(factor) || factor <= 0)
        return;
    const QSize total = GetTotalSize();
    const int w = static_cast<int>(std::lround(total.width() * factor));
    const int h = static_cast<int>(std::lround(total.height() * factor));
    const QSize client = viewport()->size();
    // A zoom past the limits is dropped whole, not trimmed: a canvas 24000 wide times 1.5 would be
    // 36000 and stays at 24000. The lower limit is half the client in either direction.
    if (w >= 32000 || h >= 32000 || w <= client.width() / 2 || h <= client.height() / 2)
        return;
    // Read before SetScrollSizes, since new scroll ranges can move the position.
    const QPoint old = GetScrollPosition();
    SetScrollSizes(QSize(w, h));
    QPoint c(client.width() / 2, client.height() / 2);
    // A negative x means the mouse is outside the window; the centre of the view is then the fixed
    // point.
    if (atCursor && m_ptCursorPixel.x() >= 0)
        c = m_ptCursorPixel;
    // Keeps the canvas point under c in place. With scroll 200, c 100 and factor 1.5, canvas pixel
    // 300 moves to 450; scrolling to 350 puts it at client pixel 100 again.
    ScrollToPos(static_cast<int>(factor * (old.x() + c.x()) - c.x()),
                static_cast<int>(factor * (old.y() + c.y()) - c.y()), false);
    InvalidateCache();
}

void CShapeEditorWnd::ZoomFit()
{
    SetScrollSizes(QSize(std::max(1, width() - 4), std::max(1, height() - 4)));
    // DrawGVK_Video only ever widens this area, so it must be emptied for the view to close in on
    // the drawing again.
    m_rectWorld.SetRectEmpty();
    InvalidateCache();
}

void CShapeEditorWnd::ScrollToPos(int x, int y, bool scroll)
{
    if (scroll)
        ScrollToPosition(QPoint(x, y));
    else
    {
        // Set directly on the bars, clamped to their range, so a target beyond the edge of the
        // canvas stops at the edge.
        horizontalScrollBar()->setValue(std::clamp(x, 0, horizontalScrollBar()->maximum()));
        verticalScrollBar()->setValue(std::clamp(y, 0, verticalScrollBar()->maximum()));
    }
}

BOOL CShapeEditorWnd::OnMouseWheel(Qt::KeyboardModifiers flags, int delta, QPoint globalPoint)
{
    // Only a wheel turned over the window zooms.
    if (!rect().contains(mapFromGlobal(globalPoint)))
        return FALSE;
    // The hit test above uses the whole window, frame and scroll bars included, but the cursor
    // position is kept in viewport pixels, as the mouse handlers keep it.
    const QPoint local = viewport()->mapFromGlobal(globalPoint);
    m_ptCursorPixel = local;
    // The two factors undo each other within rounding: 900 pixels go to 1350 and back to 900. The
    // fixed point is the position just stored.
    Zoom(delta > 0 ? 1.5 : 0.6666666, true);
    return CPreviewWnd::OnMouseWheel(flags, delta, globalPoint);
}

void CShapeEditorWnd::InvalidateCache()
{
    m_bCacheValid = 0;
    // repaint draws before it returns, so for a visible window m_mapping already fits the new
    // canvas size when the caller goes on.
    viewport()->repaint();
}

void CShapeEditorWnd::GetDrawingExtents(CRectD* out)
{
    CCadDrawing* d = GetEditedDrawing();
    out->SetRectEmpty();
    if (d && d->curves)
    {
        // The extents are recalculated first, so objects moved since the last call count. Without
        // a drawing the result stays empty.
        d->curves->RecalcExtents(FALSE);
        d->curves->GetExtents(out, FALSE);
    }
}

// Does two jobs: it refits m_mapping to the canvas and draws the background image. The objects are
// not drawn here but in each frame by DrawEditedDrawing, so dragging them does not call for a new
// cache.
void CShapeEditorWnd::DrawGVK_Video(QImage& target, QPoint origin)
{
    try
    {
        CCadDrawing* d = GetEditedDrawing();
        if (!d)
            return;
        const QSize total = GetTotalSize();
        CRectD r;
        GetDrawingExtents(&r);
        // One coordinate that is not finite would spoil the union and with it the whole mapping,
        // so such extents count as empty; the image rectangle is left out for the same reason.
        if (!Finite({r.left, r.top, r.right, r.bottom}))
            r.SetRectEmpty();
        if (d->background.HasImage() &&
            Finite({d->background.imageRect.left, d->background.imageRect.top, d->background.imageRect.right,
                    d->background.imageRect.bottom}))
            r.UnionRect(r, d->background.imageRect);
        r.InflatePercent(5.0);
        if (r.IsRectNull())
        {
            // A drawing without extents still needs an area to scale to: around a centre of (0, 0)
            // this gives -0.5 to 0.5 both ways.
            const VERTEX c = r.CenterPoint();
            r.SetRect(c.x - 0.5, c.y - 0.5, c.x + 0.5, c.y + 0.5);
        }
        // Joined with the area shown before, so the scale does not jump when an edit makes the
        // drawing smaller; ZoomFit ends this by emptying m_rectWorld.
        if (!m_rectWorld.IsRectNull())
            r.UnionRect(r, m_rectWorld);
        m_rectWorld = r;
        // Only a canvas with a real size changes the mapping; otherwise the previous one stays in
        // force.
        if (total.width() > 0 && total.height() > 0)
            m_mapping.ZoomToRect(CRect(0, 0, total.width(), total.height()), r, 1, 0);
        // From 255 on the image is fully transparent and is not drawn. The mapping is tested here
        // because Shifted divides by its scales.
        if (m_nTransparency <= 254 && d->background.HasImage() && UsableMapping(m_mapping))
        {
            CPainterSink sink(&target);
            CViewMapping m = Shifted(m_mapping, origin);
            m_dc->target = &sink;
            m_dc->mapping = &m;
            m_dc->visibleArea = nullptr;
            d->background.DrawBackground(m_dc.get(), m_nTransparency);
            // The sink and the shifted mapping live only in this block, while m_dc is used again
            // by the grip functions.
            m_dc->target = nullptr;
            m_dc->mapping = nullptr;
        }
    }
    catch (const std::exception& e)
    {
        Report("DrawGVK_Video", e);
    }
}

void CShapeEditorWnd::OnDraw(QPainter* dc)
{
    // Draws into a frame of its own, apart from the m_screen bitmap that paintEvent reuses.
    QImage frame(viewport()->size(), QImage::Format_RGB32);
    if (frame.isNull())
        return;
    RenderTo(frame);
    dc->drawImage(0, 0, frame);
}

// Builds one frame from back to front: white, the cached static picture, then whatever changes
// with the mouse. The target is one viewport in size and starts at the scroll position.
void CShapeEditorWnd::RenderTo(QImage& target)
{
    target.fill(Qt::white);
    if (target.isNull())
        return;
    const QPoint pos = GetScrollPosition();
    if (m_cache.isNull())
    {
        // Up to four screens, smaller while the image cannot be made.
        const QSize base = m_rectCache.size();
        // f scales each side: for a 1920 by 1080 screen the tries are 7680 by 4320, then 5760 by
        // 3240, and so on. m_rectCache takes the new size only on success, so a later paint that
        // still has no cache starts from the same base.
        for (double f = 4.0; f > 0.01; f *= 0.75)
        {
            const QSize s(std::max(1, static_cast<int>(base.width() * f)),
                          std::max(1, static_cast<int>(base.height() * f)));
            m_cache = m_makeCacheImage(s);
            if (!m_cache.isNull())
            {
                m_dCacheFactor = f;
                m_rectCache.setSize(s);
                break;
            }
        }
        m_bCacheValid = 0;
    }
    if (m_cache.isNull())
    {
        // No cache at all: the static picture goes straight onto the frame.
        DrawGVK_Video(target, pos);
        DisegnaElementiDinamici(target, pos);
        return;
    }
    // In canvas pixels, like m_rectCache. As soon as part of the view lies outside the cached
    // area, the cache has to be drawn again.
    const QRect visible(pos, target.size());
    if (!m_rectCache.contains(visible))
        m_bCacheValid = 0;
    if (!m_bCacheValid)
    {
        // Centring leaves equal room for scrolling on opposite sides before the next redraw. The
        // move comes first because the rectangle's corner is the origin the picture is drawn from.
        m_rectCache.moveCenter(visible.center());
        m_cache.fill(Qt::white);
        DrawGVK_Video(m_cache, m_rectCache.topLeft());
        m_bCacheValid = 1;
    }
    {
        QPainter p(&target);
        // With the cache starting at canvas pixel 500 and the view at 700, the image goes to -200
        // and its visible part fills the target.
        p.drawImage(m_rectCache.topLeft() - pos, m_cache);
    }
    DisegnaElementiDinamici(target, pos);
}

void CShapeEditorWnd::paintEvent(QPaintEvent*)
{
    try
    {
        // The bitmap is kept between paints and made anew only when the viewport changes size.
        if (m_screen.size() != viewport()->size())
            m_screen = QImage(viewport()->size(), QImage::Format_RGB32);
        QPainter painter(viewport());
        if (m_screen.isNull())
        {
            painter.fillRect(viewport()->rect(), Qt::white);
            return;
        }
        RenderTo(m_screen);
        painter.drawImage(0, 0, m_screen);
    }
    catch (const std::exception& e)
    {
        Report("OnPaint", e);
    }
}

void CShapeEditorWnd::DrawCursor(QPainter& p, int x, int y) const
{
    const double L = g_Opzioni.m_iLenLineeCursor;
    const double c = g_Opzioni.m_dCosCursor;
    const double s = g_Opzioni.m_dSinCursor;
    p.save();
    // White drawn with XOR inverts what lies below: the cross is black on the white page and white
    // on black parts of the image.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 0));
    // The arms run along (s, c) and (c, -s), which are perpendicular, so sine and cosine turn the
    // cross as a whole. With cosine 1 and sine 0 they are vertical and horizontal, L pixels to
    // each side.
    p.drawLine(QPointF(x + L * s, y + L * c), QPointF(x - L * s, y - L * c));
    p.drawLine(QPointF(x + L * c, y - L * s), QPointF(x - L * c, y + L * s));
    const int h = g_Opzioni.m_iPickBoxSizePixel;
    // The pick box does not turn with the arms.
    p.drawRect(x - h, y - h, 2 * h, 2 * h);
    p.restore();
}

void CShapeEditorWnd::DrawOwnCurves(QImage& target, QPoint origin)
{
    if (!m_pOwnCurves || m_pOwnCurves->GetSize() == 0)
        return;
    CCadDrawing* d = GetEditedDrawing();
    CPainterSink sink(&target);
    CViewMapping m = Shifted(m_mapping, origin);
    // A context of its own, since linetypes, hatches and layers come from the window's curves and
    // should not stay behind in m_dc. Colours and line weights are borrowed from the edited
    // drawing when there is one.
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.backgroundColor = 0xFFFFFF;
    if (d)
    {
        dc.colorTable = &d->colorTable;
        dc.lineWeights = &d->lineWeights;
    }
    dc.linetypes = m_pOwnCurves->GetLinetypes();
    dc.hatches = m_pOwnCurves->GetHatches();
    dc.layers = m_pOwnCurves->GetLayers();
    // EndDraw belongs only to a BeginDraw that succeeded.
    if (dc.BeginDraw())
    {
        m_pOwnCurves->Draw(&dc);
        dc.EndDraw();
    }
}

void CShapeEditorWnd::DrawEditedDrawing(QImage& target, QPoint origin)
{
    CCadDrawing* d = GetEditedDrawing();
    if (!d || !d->curves)
        return;
    DrawDrawing(d, target, origin);
}

void CShapeEditorWnd::DrawDrawing(CCadDrawing* drawing, QImage& target, QPoint origin)
{
    CPainterSink sink(&target);
    CViewMapping m = Shifted(m_mapping, origin);
    m_dc->target = &sink;
    m_dc->mapping = &m;
    m_dc->visibleArea = nullptr;
    m_dc->backgroundColor = 0xFFFFFF;
    drawing->Draw(m_dc.get());
    m_dc->target = nullptr;
    m_dc->mapping = nullptr;
}

// Draws from back to front: cursor, own curves, edited drawing, then marks and coordinates on top.
// Nothing is drawn before a usable mapping exists.
void CShapeEditorWnd::DisegnaElementiDinamici(QImage& target, QPoint origin)
{
    try
    {
        if (!UsableMapping(m_mapping))
            return;
        int cx = 0, cy = 0;
        // The cross stands at m_ptCurrent, not at the mouse pixel, so it jumps onto a grip when
        // snapped and stops at a drag limit.
        WorldToClient(m_ptCurrent.x, m_ptCurrent.y, &cx, &cy);
        {
            // This painter ends with its block, because Qt allows one active painter per image and
            // the curves are drawn on the same target next.
            QPainter p(&target);
            if (m_ptCursorPixel.x() >= 0)
                DrawCursor(p, cx, cy);
        }
        DrawOwnCurves(target, origin);
        DrawEditedDrawing(target, origin);
        QPainter p(&target);
        DrawInteractionMarks(p);
        if (DrawsCoordinates())
            DrawCoordinates(p);
    }
    catch (const std::exception& e)
    {
        Report("DisegnaElementiDinamici", e);
    }
}

CString CShapeEditorWnd::CoordinatesText() const
{
    double x = 0, y = 0;
    // With the mouse outside, the coordinates of the viewport's top left corner are shown.
    const QPoint c = m_ptCursorPixel.x() >= 0 ? m_ptCursorPixel : QPoint(0, 0);
    ClientToWorld(c.x(), c.y(), &x, &y);
    // The offset is in world units, so it is taken off before the conversion to inches.
    x -= m_dX0;
    y -= m_dY0;
    const char* unit = "mm";
    if (ShowsInches())
    {
        x *= kInchPerMM;
        y *= kInchPerMM;
        unit = "in";
    }
    return FormatString("x = %.2f %s, y = %.2f %s", x, unit, y, unit);
}

void CShapeEditorWnd::DrawInteractionMarks(QPainter& p) const
{
    // The hover mark appears only where a click would act on the grip: with no command running, or
    // while a click on a grip to delete is awaited.
    if (m_bHover && (m_nCommand == kCmdNone || WaitsForDeleteClick()))
    {
        int hx = 0, hy = 0;
        WorldToClient(m_ptHover.x, m_ptHover.y, &hx, &hy);
        const int g = g_Opzioni.m_iGripSizePixel;
        const COLORREF c = g_Opzioni.m_crCadRGBVertHover;
        // The extra pixel centres the square on the grip: a size of 4 gives 9 by 9 pixels.
        p.fillRect(QRect(hx - g, hy - g, 2 * g + 1, 2 * g + 1),
                   QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
    // The object serves here only as a switch, type 0 meaning no line; the ends come from
    // m_ptFirst and m_ptSecond, which TrackMouse keeps in step.
    if (m_pRubberBand->GetType() != 0)
    {
        int x1, y1, x2, y2;
        WorldToClient(m_ptFirst.x, m_ptFirst.y, &x1, &y1);
        WorldToClient(m_ptSecond.x, m_ptSecond.y, &x2, &y2);
        p.save();
        p.setPen(QPen(Qt::black, 0, Qt::DashLine));
        p.drawLine(x1, y1, x2, y2);
        p.restore();
    }
    if (m_bShowBalloons)
        for (const auto& b : m_balloons)
            b->Draw(&p);
}

void CShapeEditorWnd::DrawCoordinates(QPainter& p) const
{
    QFont font(CFont::SubstituteFace("Verdana"));
    font.setPixelSize(13);
    p.save();
    p.setFont(font);
    const QString text = CoordinatesText().ToQString();
    const QRect box = p.fontMetrics().boundingRect(text);
    p.fillRect(QRect(5, 2, box.width() + 2, p.fontMetrics().height()), Qt::white);
    p.setPen(Qt::black);
    // drawText takes the baseline, so the ascent is added to bring the top of the text to the top
    // of the white box.
    p.drawText(QPoint(5, 2 + p.fontMetrics().ascent()), text);
    p.restore();
}

// From (0, 0) to (30, 40) the text gives dx 30.00, dy 40.00, d 50.00 and alpha 53.13 in
// millimetres, or 1.181, 1.575 and 1.969 in inches with the same angle. Alpha lies between -180
// and 180 degrees, and two equal points give 0.
CString CShapeEditorWnd::FormatMeasure(VERTEX p1, VERTEX p2) const
{
    double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double alpha = std::atan2(dy, dx) * kDegreesPerRadian;
    const char* unit = "mm";
    int decimals = 2;
    if (ShowsInches())
    {
        dx *= kInchPerMM;
        dy *= kInchPerMM;
        unit = "in";
        decimals = 3;
    }
    const double d = std::sqrt(dx * dx + dy * dy);
    // Formatted twice: this pass only sets the decimals, turning each length into %.02f or %.03f
    // and %%s into %s; the second pass fills in the values.
    const CString format =
        FormatString("dx = %%.%.2if %%s, dy = %%.%.2if %%s, d = %%.%.2if %%s, alpha = %%.2f°", decimals,
                     decimals, decimals);
    CString out;
    out.Format(format.GetString(), dx, unit, dy, unit, d, unit, alpha);
    return out;
}

// ---- balloons and status ----

void CShapeEditorWnd::AddBalloon(int kind, int x, int y, const CString& text)
{
    auto b = std::make_unique<CBalloonTip>();
    b->m_lines.Add(text);
    b->m_nLeft = x;
    b->m_nTop = y;
    SetBalloonKind(b.get(), kind);
    m_balloons.Add(std::move(b));
}

void CShapeEditorWnd::UpdateBalloons()
{
    // The balloons are rebuilt on every move, so an old one goes even when no new one follows.
    m_balloons.RemoveAll();
    if (!m_bShowBalloons || m_strBalloon.IsEmpty() || m_ptCursorPixel.x() < 0)
        return;
    const int length = m_strBalloon.GetLength();
    int x = m_ptCursorPixel.x() + 10;
    const int screenX = viewport()->mapToGlobal(m_ptCursorPixel).x();
    const int right = viewport()->mapToGlobal(QPoint(viewport()->width(), 0)).x();
    // The width is estimated at 7 pixels a character. With 40 characters and the cursor at 500 in
    // a viewport 700 wide, 500 + 280 + 10 passes the edge, so the balloon starts at 220, left of
    // the cursor.
    if (screenX + 7 * length + 10 > right)
        x = m_ptCursorPixel.x() - 7 * length;
    AddBalloon(0, x, m_ptCursorPixel.y() + 10, m_strBalloon);
}

void CShapeEditorWnd::SetStatusText(const CString& text)
{
    // Stored before the notification, so the listener can already read the new text.
    m_strStatus = text;
    if (m_notify)
        m_notify(kMsgStatusTextChanged);
}

void CShapeEditorWnd::SetStatusTextId(UINT id)
{
    SetStatusText(LoadResString(id));
}

void CShapeEditorWnd::NotifyUndoState()
{
    if (m_notify)
        m_notify(kMsgUndoStateChanged);
}

// ---- commands ----

void CShapeEditorWnd::ClearHits()
{
    // The arrays work in pairs: entry i of an id array and entry i of its index array describe one
    // hit, so they are cleared and shortened together.
    for (CDWordArray* a :
         {&m_gripIds, &m_gripIndices, &m_segmentIds, &m_segmentIndices, &m_radiusIds, &m_radiusIndices})
        a->RemoveAll();
}

bool CShapeEditorWnd::HasHits() const
{
    return m_gripIds.GetSize() > 0 || m_segmentIds.GetSize() > 0 || m_radiusIds.GetSize() > 0;
}

// Ends whatever command is running without undoing its changes; AbortCommand restores the drawing
// first. The default prompt is set last, so a caller that wants another text sets it afterwards.
void CShapeEditorWnd::ResetCommand(bool recalc, bool redraw, bool atOnce)
{
    m_nClickState = 0;
    m_nCommand = kCmdNone;
    m_nHitState = 0;
    m_bHover = 0;
    m_bLimitX = 0;
    m_bLimitY = 0;
    m_pRubberBand->Clear(FALSE, FALSE);
    m_strBalloon.Empty();
    SelectEditableObjects();
    CCadDrawing* d = GetEditedDrawing();
    if (recalc && d && d->curves)
        d->curves->RecalcExtents(FALSE);
    if (redraw)
    {
        // Both ways repaint now. atOnce keeps the cached picture and the mapping; the other way
        // also redraws the background and refits the view to the drawing.
        if (atOnce)
            viewport()->repaint();
        else
            InvalidateCache();
    }
    NotifyUndoState();
    SetStatusTextId(DefaultPromptId());
}

// A grip drag alters the objects while it runs, so its snapshot is loaded back; any other command
// is simply reset.
void CShapeEditorWnd::AbortCommand()
{
    if (m_nCommand == kCmdGripDrag)
    {
        CCadDrawing* d = GetEditedDrawing();
        if (d && d->curves && m_dragSnapshot.GetLength() > 0)
        {
            // Saving left the position at the end of the snapshot, and the present objects must go
            // before loading or they would be there twice.
            m_dragSnapshot.SeekToBegin();
            d->curves->DeleteContents();
            d->curves->Load(&m_dragSnapshot, FALSE, TRUE, FALSE, FALSE);
        }
        // Takes the place of the CommitUndo with which EndGripDrag would have closed the step.
        if (d)
            d->ResetUndoStep();
    }
    ResetCommand(false, true, true);
}

void CShapeEditorWnd::StartMeasure()
{
    // Must come first: it clears the click state and the command set below and writes the default
    // prompt.
    ResetCommand(false, false, false);
    m_nClickState = kClickMeasureFirst;
    m_nCommand = kCmdMeasure;
    SetStatusTextId(64125);
}

BOOL CShapeEditorWnd::CanUndo() const
{
    CCadDrawing* d = GetEditedDrawing();
    return d ? d->undo.CanUndo() : FALSE;
}

BOOL CShapeEditorWnd::CanRedo() const
{
    CCadDrawing* d = GetEditedDrawing();
    return d ? d->undo.CanRedo() : FALSE;
}

void CShapeEditorWnd::Undo()
{
    CCadDrawing* d = GetEditedDrawing();
    if (!d || !CanUndo())
        return;
    d->Undo();
    AfterEdit();
    SelectEditableObjects();
    viewport()->repaint();
    NotifyUndoState();
}

void CShapeEditorWnd::Redo()
{
    CCadDrawing* d = GetEditedDrawing();
    if (!d || !CanRedo())
        return;
    d->Redo();
    AfterEdit();
    SelectEditableObjects();
    viewport()->repaint();
    NotifyUndoState();
}

// ---- mouse ----

void CShapeEditorWnd::SnapToGrip(QPoint point)
{
    // The plain mouse position is stored first and stays in force whenever one of the tests below
    // finds nothing to snap to.
    ClientToWorld(point.x(), point.y(), &m_ptCurrent.x, &m_ptCurrent.y);
    m_bHover = 0;
    CCadDrawing* d = GetEditedDrawing();
    if (!d || !d->curves || !UsableMapping(m_mapping))
        return;
    // No snapping during a measurement or a drag; in a drag the moved grip itself would otherwise
    // catch the point.
    if (m_nCommand != kCmdNone && !WaitsForDeleteClick())
        return;
    int g1 = -1, g2 = -1, g4 = -1;
    double hx = m_ptCurrent.x, hy = m_ptCurrent.y;
    CCadObject* o = d->curves->FindGripEntity(m_ptCurrent.x, m_ptCurrent.y, GripTolerance(), &g1, &g2, &g4,
                                              &hx, &hy, m_dc.get());
    if (!o || !std::isfinite(hx) || !std::isfinite(hy))
        return;
    // While a deletion waits for its click, only a true grip that may be deleted attracts the
    // cursor.
    if (WaitsForDeleteClick() && (g1 < 0 || !IsDeletableGrip(o->id, g1)))
        return;
    m_ptCurrent.x = hx;
    m_ptCurrent.y = hy;
    m_bHover = 1;
    m_ptHover = m_ptCurrent;
}

void CShapeEditorWnd::TrovaCosaHoCliccato(QPoint)
{
    try
    {
        if (m_nCommand != kCmdNone)
        {
            // The hit arrays are left alone here: a running grip drag still needs them, and the
            // press of the click that ends it passes through this method.
            m_nHitState = 0;
            return;
        }
        ClearHits();
        CCadDrawing* d = GetEditedDrawing();
        if (!d || !d->curves || !UsableMapping(m_mapping))
            return;
        // Searches at m_ptCurrent, which the last move may have snapped to a grip, and not at the
        // pixel of the press.
        d->curves->CollectGrips(m_ptCurrent.x, m_ptCurrent.y, GripTolerance(), &m_gripIds, &m_gripIndices,
                                &m_segmentIds, &m_segmentIndices, &m_radiusIds, &m_radiusIndices, nullptr,
                                nullptr, m_dc.get());
        // Coincident grips on other layers stay behind: only the first hit's layer drags.
        using Pair = std::pair<CDWordArray*, CDWordArray*>;
        for (const Pair& pair : {Pair{&m_gripIds, &m_gripIndices}, Pair{&m_segmentIds, &m_segmentIndices},
                                 Pair{&m_radiusIds, &m_radiusIndices}})
        {
            CDWordArray& ids = *pair.first;
            CDWordArray& idx = *pair.second;
            // Each hit is compared with the last one kept: layers A, B, A leave A, A. After a
            // removal i stays, because the next entry has moved into its place. An id that is not
            // found removes nothing.
            for (INT_PTR i = 1; i < ids.GetSize();)
            {
                const CCadObject* prev = d->curves->FindById(static_cast<int>(ids[i - 1]));
                const CCadObject* cur = d->curves->FindById(static_cast<int>(ids[i]));
                if (prev && cur && prev->layer != cur->layer)
                {
                    ids.RemoveAt(i);
                    idx.RemoveAt(i);
                }
                else
                    ++i;
            }
        }
        // State 2 tells ProcessClick that this press landed on something that can be dragged.
        if (HasHits())
            m_nHitState = 2;
    }
    catch (const std::exception& e)
    {
        Report("TrovaCosaHoCliccato", e);
    }
}

// Like TrovaCosaHoCliccato, but keeps hits from all layers and also looks for an anchor. It is set
// only when the segment hits belong to one object that has exactly one grip point; otherwise
// anchorSet is 0 and anchor is untouched.
void CShapeEditorWnd::FindHitsWithPolarAnchor(CCadDrawing* drawing, int* anchorSet, VERTEX* anchor)
{
    try
    {
        *anchorSet = 0;
        if (m_nCommand != kCmdNone)
        {
            m_nHitState = 0;
            return;
        }
        ClearHits();
        if (!drawing || !drawing->curves || !(PixelsToWorld(1) > 0.0))
            return;
        CGVKCurves* c = drawing->curves.get();
        c->CollectGrips(m_ptCurrent.x, m_ptCurrent.y, GripTolerance(), &m_gripIds, &m_gripIndices,
                        &m_segmentIds, &m_segmentIndices, &m_radiusIds, &m_radiusIndices, nullptr, nullptr,
                        m_dc.get());
        if (HasHits())
            m_nHitState = 2;
        // A set, so two segments of the same object still count as one object.
        const std::set<DWORD> segmentObjects(m_segmentIds.GetData(),
                                             m_segmentIds.GetData() + m_segmentIds.GetSize());
        if (segmentObjects.size() == 1)
            if (CCadObject* o = c->FindById(static_cast<int>(*segmentObjects.begin())))
            {
                CVertexList grips;
                if (o->GetGripPoints(&grips, TRUE) && grips.GetSize() == 1)
                {
                    *anchor = *grips.GetAt(0);
                    *anchorSet = 1;
                }
            }
    }
    catch (const std::exception& e)
    {
        Report("TrovaCosaHoCliccato", e);
    }
}

// Returns 1 for a hit, 0 for none and -1 after an exception. The outputs are written only for a
// hit, and index is -1 when the object was picked without a segment.
int CShapeEditorWnd::SelezionaEx(VERTEX point, int* id, int* index, VERTEX* vertex)
{
    try
    {
        CCadDrawing* d = GetEditedDrawing();
        if (!d || !d->curves || !UsableMapping(m_mapping))
            return 0;
        double tol = PickTolerance();
        // Ctrl widens the pick: a tolerance of 0.5 with factor 4 becomes 2. A factor below 1
        // counts as 1, so Ctrl cannot narrow it.
        if (m_bControl)
            tol *= std::max(1, g_Opzioni.m_iMagnifyFactor);
        CDWordArray ids, segments, types;
        CVertexList parameters;
        if (d->curves->CollectPicked(point.x, point.y, tol, &ids, &segments, &parameters, &types, TRUE) <=
                0 ||
            ids.GetSize() == 0)
            return 0;
        *id = static_cast<int>(ids[0]);
        *index = segments.GetSize() > 0 ? static_cast<int>(segments[0]) : -1;
        // This is the point passed in, not the nearest point on the curve.
        if (vertex)
            *vertex = point;
        return 1;
    }
    catch (const std::exception& e)
    {
        Report("SelezionaEx", e);
        return -1;
    }
}

void CShapeEditorWnd::StartGripDrag()
{
    CCadDrawing* d = GetEditedDrawing();
    if (!d || !d->curves)
        return;
    m_nCommand = kCmdGripDrag;
    // Emptied first, so no bytes of an earlier drag remain; AbortCommand loads this snapshot only
    // when its length is above 0.
    m_dragSnapshot.SetLength(0);
    m_dragSnapshot.SeekToBegin();
    d->curves->Save(&m_dragSnapshot, FALSE, FALSE);
    ComputeDragLimits();
    d->BeginUndo(4);
    // A set, because one object can be hit by a grip and a segment at once and should be saved
    // once.
    std::set<int> ids;
    for (const CDWordArray* a : {&m_gripIds, &m_segmentIds, &m_radiusIds})
        for (INT_PTR i = 0; i < a->GetSize(); ++i)
            ids.insert(static_cast<int>((*a)[i]));
    // The objects are saved as they are now; the moves that follow change them in place.
    if (CUndoStep* step = d->GetCurrentStep())
        for (int id : ids)
            if (CCadObject* o = d->curves->FindById(id))
                step->SaveObject(o, 0);
}

void CShapeEditorWnd::EndGripDrag()
{
    CCadDrawing* d = GetEditedDrawing();
    AfterEdit();
    if (d)
        d->CommitUndo();
    ResetCommand(false, true, true);
    // Sent after the reset, so the listener finds the window idle.
    if (m_notify)
        m_notify(kMsgGripDragEnded);
}

// p is the absolute target of every hit, not a step from the last position, so coincident grips
// stay together. A grip passes its index with -1 for the segment, a segment the reverse, and a
// radius hit has its own call.
void CShapeEditorWnd::DragHitsTo(VERTEX p)
{
    CCadDrawing* d = GetEditedDrawing();
    if (!d || !d->curves)
        return;
    for (INT_PTR i = 0; i < m_gripIds.GetSize(); ++i)
        if (CCadObject* o = d->curves->FindById(static_cast<int>(m_gripIds[i])))
        {
            o->DragGrip(p.x, p.y, static_cast<int>(m_gripIndices[i]), -1, m_dc.get(), nullptr, nullptr,
                        nullptr, nullptr, nullptr);
            o->Select(TRUE, 1);
        }
    for (INT_PTR i = 0; i < m_segmentIds.GetSize(); ++i)
        if (CCadObject* o = d->curves->FindById(static_cast<int>(m_segmentIds[i])))
        {
            o->DragGrip(p.x, p.y, -1, static_cast<int>(m_segmentIndices[i]), m_dc.get(), nullptr, nullptr,
                        nullptr, nullptr, nullptr);
            o->Select(TRUE, 1);
        }
    for (INT_PTR i = 0; i < m_radiusIds.GetSize(); ++i)
        if (CCadObject* o = d->curves->FindById(static_cast<int>(m_radiusIds[i])))
        {
            o->SetArcRadiusFromPoint(p.x, p.y, static_cast<int>(m_radiusIndices[i]), 0, 0, nullptr, nullptr,
                                     nullptr);
            o->Select(TRUE, 1);
        }
}

void CShapeEditorWnd::LButtonDown(UINT flags, QPoint point)
{
    try
    {
        m_bButtonDown = 1;
        m_bPressed = 1;
        m_bPanned = 0;
        m_ptPress = point;
        // The pan anchor starts at the press and moves along with each pan step, while m_ptPress
        // keeps the start.
        m_ptPanAnchor = point;
        m_bShift = flags & kMkShift;
        m_bControl = flags & kMkControl;
        TrovaCosaHoCliccato(point);
    }
    catch (const std::exception& e)
    {
        Report("LButtonDown", e);
    }
}

void CShapeEditorWnd::LButtonUp(UINT flags, QPoint point)
{
    try
    {
        // A release whose press went elsewhere is ignored.
        const bool seen = m_bButtonDown;
        m_bButtonDown = 0;
        m_bPressed = 0;
        m_bShift = flags & kMkShift;
        m_bControl = flags & kMkControl;
        if (!seen)
            return;
        if (m_bPanned)
        {
            // A pan ends with its release; it is no click.
            m_bPanned = 0;
            m_nHitState = 0;
            return;
        }
        SnapToGrip(point);
        ProcessClick(point, flags);
    }
    catch (const std::exception& e)
    {
        Report("LButtonUp", e);
    }
}

// Dragging works click by click: one click picks the grip up, the drawing follows the mouse
// without a button, and the next click sets it down. The order of the tests matters, since a
// running command comes before new hits.
void CShapeEditorWnd::ProcessClick(QPoint point, UINT flags)
{
    if (m_nCommand == kCmdGripDrag)
        EndGripDrag();
    else if (m_nCommand == kCmdMeasure && m_nClickState == kClickMeasureFirst)
    {
        m_ptFirst = m_ptCurrent;
        m_nClickState = kClickMeasureSecond;
        SetStatusTextId(64126);
    }
    else if (m_nCommand == kCmdMeasure && m_nClickState == kClickMeasureSecond)
    {
        VERTEX second = m_ptCurrent;
        if (flags & kMkShift)
        {
            // Shift holds the line to the axis with the larger difference: from (0, 0) to (30, 5)
            // the end becomes (30, 0). Equal differences give a vertical line.
            if (std::fabs(second.y - m_ptFirst.y) >= std::fabs(second.x - m_ptFirst.x))
                second.x = m_ptFirst.x;
            else
                second.y = m_ptFirst.y;
        }
        const CString text = FormatMeasure(m_ptFirst, second);
        // The state is cleared by hand because ResetCommand would replace the measured result in
        // the status line with the default prompt.
        m_nClickState = 0;
        m_nCommand = kCmdNone;
        m_pRubberBand->Clear(FALSE, FALSE);
        SetStatusText(text);
        viewport()->repaint();
    }
    else if (m_nClickState > 0)
        ProcessCommandClick(flags);
    else if (m_nHitState == 2)
    {
        m_nHitState = 0;
        StartGripDrag();
    }
    // Brings balloon, rubber band and picture up to date with the state the click has just set.
    TrackMouse(point, flags);
}

void CShapeEditorWnd::TrackMouse(QPoint point, UINT flags)
{
    m_strBalloon.Empty();
    if (m_nCommand == kCmdMeasure && m_nClickState == kClickMeasureSecond)
    {
        VERTEX second = m_ptCurrent;
        if (flags & kMkShift)
        {
            if (std::fabs(second.y - m_ptFirst.y) >= std::fabs(second.x - m_ptFirst.x))
                second.x = m_ptFirst.x;
            else
                second.y = m_ptFirst.y;
        }
        m_ptSecond = second;
        m_pRubberBand->SetLine(m_ptFirst, second, 1);
        const CString text = FormatMeasure(m_ptFirst, second);
        m_strBalloon = text;
        SetStatusText(LoadResString(64126) + text);
    }
    else if (m_nCommand == kCmdGripDrag || (m_bPressed && m_nHitState == 2))
    {
        VERTEX p = m_ptCurrent;
        if (m_nCommand == kCmdGripDrag)
        {
            // std::clamp needs a lower bound no greater than the upper one. If the limits cross,
            // say 10 and 5, the upper one becomes 10 and the point is held at 10.
            if (m_bLimitX)
                p.x = std::clamp(p.x, m_dMinX, std::max(m_dMinX, m_dMaxX));
            if (m_bLimitY)
                p.y = std::clamp(p.y, m_dMinY, std::max(m_dMinY, m_dMaxY));
            // Written back so that the crosshair stops at the limit together with the grip.
            m_ptCurrent = p;
        }
        DragHitsTo(p);
    }
    else if (m_bPressed && (flags & kMkLButton))
    {
        const QPoint d = m_ptPanAnchor - point;
        // Up to 4 pixels count as an unsteady click. The anchor moves only when a step is taken,
        // so slow movement adds up: from 100 to 90 the view scrolls by 10 and the picture follows
        // the mouse.
        if (std::abs(d.x()) > 4 || std::abs(d.y()) > 4)
        {
            const QPoint pos = GetScrollPosition();
            ScrollToPos(pos.x() + d.x(), pos.y() + d.y(), false);
            m_bPanned = 1;
            m_ptPanAnchor = point;
        }
    }
    UpdateBalloons();
    viewport()->repaint();
}

void CShapeEditorWnd::MouseMove(UINT flags, QPoint point)
{
    try
    {
        // Stored before TrackMouse, which places the balloon by it.
        m_ptCursorPixel = point;
        m_bShift = flags & kMkShift;
        m_bControl = flags & kMkControl;
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        SnapToGrip(point);
        TrackMouse(point, flags);
    }
    catch (const std::exception& e)
    {
        Report("OnMouseMove", e);
    }
}

void CShapeEditorWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        LButtonDown(MouseFlags(event->buttons(), event->modifiers()), p);
    else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)
        ZoomFit();
}

void CShapeEditorWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        LButtonUp(MouseFlags(event->buttons(), event->modifiers()), event->position().toPoint());
}

void CShapeEditorWnd::mouseMoveEvent(QMouseEvent* event)
{
    MouseMove(MouseFlags(event->buttons(), event->modifiers()), event->position().toPoint());
}

void CShapeEditorWnd::leaveEvent(QEvent* event)
{
    // A negative x marks the mouse as outside: no crosshair or balloon is drawn, and Zoom works
    // from the centre.
    m_ptCursorPixel = QPoint(-1, -1);
    m_balloons.RemoveAll();
    viewport()->update();
    CPreviewWnd::leaveEvent(event);
}

// In a Qt scroll area the mouse events belong to the viewport. They are passed straight to the
// handlers, with positions in viewport pixels, and returning true ends their processing.
bool CShapeEditorWnd::viewportEvent(QEvent* event)
{
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
        mousePressEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        mouseReleaseEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        mouseMoveEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Leave:
        leaveEvent(event);
        return true;
    default:
        return CPreviewWnd::viewportEvent(event);
    }
}

void CShapeEditorWnd::wheelEvent(QWheelEvent* event)
{
    OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint());
    // Accepted even when nothing zoomed, so the event does not go on to the dialog, which handles
    // the wheel too.
    event->accept();
}

void CShapeEditorWnd::keyPressEvent(QKeyEvent* event)
{
    // The window takes no characters: the dialog's mnemonics get them.
    event->ignore();
}
