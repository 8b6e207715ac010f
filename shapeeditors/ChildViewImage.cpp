/*
 * Keeps two bitmaps of one picture: m_image, the full data that is edited and saved, and
 * m_display, a copy of the same size under a white veil that is painted. Edits change m_image and
 * then call PrepareDisplayBitmap, which can also shrink or drop it, so callers test for null
 * afterwards. Painting goes through RenderTo, which also sets the scales that ImageToClient and
 * ClientToImage use to turn clicks into picture pixels. Mouse events arrive in viewportEvent and,
 * depending on m_nClickState, pan, crop or calibrate.
 */
#include "shapeeditors/ChildViewImage.h"

#include "core/FileHelpers.h"
#include "core/Finite.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageOps.h"
#include "platform/ui/MessageBox.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kDegreesPerRadian = 57.29577951308232;
// A side below this is refused, which also puts an end to the repeated halving in
// PrepareDisplayBitmap.
constexpr int kMinPicture = 10;

// A drawing file rasterised at about four million pixels, one bit per pixel.
QImage RasteriseDrawing(const CString& path, bool dxf)
{
    CCadDrawing drawing;
    drawing.SetCurves("", nullptr);
    const BOOL read =
        dxf ? drawing.ImportDxf(path.GetString(), 0) : drawing.LoadFile(path.GetString(), TRUE, 0);
    // A null image stands for every failure here; LoadPicture turns it into its error message.
    if (!read || !drawing.curves || drawing.curves->GetSize() == 0)
        return {};
    CRectD r;
    drawing.curves->RecalcExtents(FALSE);
    drawing.curves->GetExtents(&r, FALSE);
    r.InflatePercent(10.0);
    const double w = r.Width(), h = std::fabs(r.Height());
    if (!Finite({w, h}) || w <= 0 || h <= 0)
        return {};
    // Pixels per drawing unit, equal on both axes. For extents of 200 by 50, q = sqrt(4000000 /
    // 10000) = 20, which gives 4000 by 1000 pixels.
    const double q = std::sqrt(4000000.0 / (w * h));
    const int pw = static_cast<int>(std::lround(w * q)), ph = static_cast<int>(std::lround(h * q));
    // Very thin drawings end here: at constant area, a side passes 40000 once the extents are more
    // than about 400 times as long as they are high.
    if (pw < 1 || ph < 1 || pw > 40000 || ph > 40000)
        return {};
    QImage canvas(pw, ph, QImage::Format_RGB32);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::white);
    {
        // The inner block destroys the sink, and with it its hold on the canvas, before the canvas
        // is converted.
        CPainterSink sink(&canvas);
        CViewMapping m;
        m.ZoomToRect(CRect(0, 0, pw, ph), r, 1, 0);
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &m;
        dc.backgroundColor = 0xFFFFFF;
        drawing.Draw(&dc);
    }
    return canvas.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}
} // namespace

CChildViewImage::CChildViewImage(QWidget* parent) : CPreviewWnd(parent)
{
    setObjectName(QStringLiteral("999"));
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive with no button held, because RenderTo draws the crosshair that replaces
    // the blanked cursor.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::BlankCursor);
    // The default limit on a display bitmap's sides; a larger picture is halved until it passes.
    m_canMakeDisplay = [](QSize s) { return s.width() <= 32767 && s.height() <= 32767; };
    setGeometry(10, 10, 40, 40);
}

CChildViewImage::~CChildViewImage() = default;

void CChildViewImage::StateChanged()
{
    if (m_onStateChanged)
        m_onStateChanged();
}

BOOL CChildViewImage::LoadPicture(const CString& path)
{
    // Without a dot ReverseFind gives -1 and ext becomes the whole path, hence the second test for
    // a dot below: a file named just "dxf" is not taken for a drawing.
    CString ext = path.Mid(path.ReverseFind('.') + 1);
    ext.MakeLower();
    QImage loaded;
    if (path.ReverseFind('.') >= 0 && (ext == "dxf" || ext == "tn1"))
        loaded = RasteriseDrawing(path, ext == "dxf");
    else
        loaded = GreyUnlessFewColours(LoadImageFile(path.ToQString(), GetImageTypeFromExt(path)));
    if (loaded.isNull())
    {
        m_image = QImage();
        m_display = QImage();
        AfxMessageBox(64085, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    m_image = loaded;
    m_bCalibrated = 0;
    // -1 means not chosen yet. The first picture gets the half veil, and later ones keep the
    // current value.
    if (m_nTransparency == -1)
        m_nTransparency = 128;
    // This may still empty both images, for a picture under the minimum size, so the result is
    // read from m_display.
    PrepareDisplayBitmap(0);
    return !m_display.isNull();
}

// Callers pass depth 0; the recursion passes higher values, so that the resampling message can
// come from the first level alone.
void CChildViewImage::PrepareDisplayBitmap(int depth)
{
    if (m_image.isNull())
        return;
    m_display = QImage();
    if (m_image.width() < kMinPicture || m_image.height() < kMinPicture)
    {
        AfxMessageBox(64085, MB_OK | MB_ICONERROR);
        m_image = QImage();
        return;
    }
    if (!m_canMakeDisplay(m_image.size()) ||
        (m_display = QImage(m_image.size(), QImage::Format_RGB32)).isNull())
    {
        m_display = QImage();
        if (depth == 0 && !m_bToldResample)
        {
            m_bToldResample = true;
            AfxMessageBox(64086, MB_OK | MB_ICONINFORMATION);
        }
        // The halving replaces m_image itself, so the lost detail is also missing from later edits
        // and from SavePicture. With the default limit, 40000 by 30000 becomes 20000 by 15000 in
        // one round.
        m_image = ResampleImage(m_image, m_image.width() / 2, m_image.height() / 2);
        if (m_image.width() < kMinPicture || m_image.height() < kMinPicture)
        {
            m_image = QImage();
            return;
        }
        PrepareDisplayBitmap(depth + 1);
        return;
    }
    m_display.fill(Qt::white);
    QPainter p(&m_display);
    p.drawImage(0, 0, m_image);
    // The transparency is the alpha of a white layer: 0 leaves the picture as it is, 128 turns
    // black into mid grey, and 255 hides it completely.
    if (m_nTransparency > 0)
        p.fillRect(m_display.rect(), QColor(255, 255, 255, std::clamp(m_nTransparency, 0, 255)));
}

void CChildViewImage::FitToWindow()
{
    const int bar = ScrollBarThickness();
    if (m_image.isNull())
    {
        SetScrollSizes(QSize(std::max(1, width() - bar), std::max(1, height() - bar)));
        viewport()->update();
        return;
    }
    // The smaller ratio makes the whole picture fit. A 2000 by 1000 picture in a 500 by 400
    // viewport has ratios 0.25 and 0.4, so it is shown at 500 by 250.
    const QSize client = viewport()->size();
    const double sx = static_cast<double>(client.width()) / m_image.width();
    const double sy = static_cast<double>(client.height()) / m_image.height();
    const double s = std::min(std::fabs(sx), std::fabs(sy));
    m_dWidth = m_image.width() * s;
    m_dHeight = m_image.height() * s;
    SetScrollSizes(QSize(std::max(1, static_cast<int>(m_dWidth)), std::max(1, static_cast<int>(m_dHeight))));
    viewport()->update();
}

void CChildViewImage::ZoomBy(double factor, bool atCursor)
{
    if (!std::isfinite(factor) || factor <= 0)
        return;
    // The size is kept as a double, so repeated zooming does not add up rounding errors. A step
    // that would leave the range changes nothing.
    const double w = m_dWidth * factor, h = m_dHeight * factor;
    if (w >= 32000 || h >= 32000 || w <= 50 || h <= 50)
        return;
    m_dWidth = w;
    m_dHeight = h;
    // Read before the new sizes are set, since these can move the scroll position; the bars are
    // set afterwards, because their range must already fit the new size.
    const QPoint old = GetScrollPosition();
    SetScrollSizes(QSize(static_cast<int>(w), static_cast<int>(h)));
    const QSize client = viewport()->size();
    QPoint c(client.width() / 2, client.height() / 2);
    if (atCursor && m_ptCursor.x() >= 0)
        c = m_ptCursor;
    // Keeps the content under c in place. With scroll 100, c 50 and factor 2, content point 150
    // moves to 300, and the new scroll 2 * 150 - 50 = 250 shows it at 50 again.
    horizontalScrollBar()->setValue(static_cast<int>(factor * (old.x() + c.x()) - c.x()));
    verticalScrollBar()->setValue(static_cast<int>(factor * (old.y() + c.y()) - c.y()));
    viewport()->repaint();
}

// Clears the calibration because the two points belong to the pixels before the turn; Calibrate
// carries them over and sets the flag again.
void CChildViewImage::RotateBy(double degrees)
{
    if (m_image.isNull())
        return;
    m_image = RotateWithWhiteCorners(m_image, degrees);
    PrepareDisplayBitmap(0);
    m_bCalibrated = 0;
}

void CChildViewImage::MirrorPicture()
{
    if (m_image.isNull())
        return;
    m_image = MirrorImage(m_image);
    PrepareDisplayBitmap(0);
    m_bCalibrated = 0;
}

void CChildViewImage::FlipPicture()
{
    if (m_image.isNull())
        return;
    m_image = FlipImage(m_image);
    PrepareDisplayBitmap(0);
    m_bCalibrated = 0;
}

void CChildViewImage::CropTo(QPoint a, QPoint b)
{
    if (m_image.isNull())
        return;
    // The corners may come in any order. QRect includes its second corner, hence the -1: (10,10)
    // and (110,60) cut out 100 by 50 pixels, and equal x or y gives an empty rectangle, which is
    // ignored.
    const QRect r = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                          QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1))
                        .intersected(m_image.rect());
    if (r.width() < 1 || r.height() < 1)
        return;
    m_image = CropImage(m_image, r);
    PrepareDisplayBitmap(0);
    // The points are picture coordinates, so they shift with the new origin; one outside the crop
    // ends up outside the picture.
    if (m_bCalibrated)
    {
        m_ptFirst -= r.topLeft();
        m_ptSecond -= r.topLeft();
    }
    viewport()->repaint();
}

// Writes m_image, so the veil and the calibration marks are not in the file. The path's extension
// picks the format.
BOOL CChildViewImage::SavePicture(const CString& path) const
{
    if (m_image.isNull())
        return FALSE;
    const QByteArray bytes = EncodeImage(m_image, GetImageTypeFromExt(path));
    if (bytes.isEmpty())
        return FALSE;
    // Through a temporary file, so a failed write leaves the old picture.
    QSaveFile file(path.ToQString());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return FALSE;
    return file.commit();
}

// Uses the scales of the last RenderTo, or 1 before the first one. With scrolled set, the result
// is a viewport position; otherwise it counts from the top left of the scrolled content.
QPoint CChildViewImage::ImageToClient(QPoint p, bool scrolled) const
{
    QPoint out(static_cast<int>(m_nMargin + p.x() * m_dScaleX + 0.5),
               static_cast<int>(m_nMargin + p.y() * m_dScaleY + 0.5));
    return scrolled ? out - GetScrollPosition() : out;
}

// The inverse of ImageToClient. With margin 2, scale 0.25 and no scroll, viewport x 102 gives
// picture x 400.
QPoint CChildViewImage::ClientToImage(QPoint p, bool scrolled) const
{
    if (scrolled)
        p += GetScrollPosition();
    return {static_cast<int>((p.x() - m_nMargin) / m_dScaleX + 0.5),
            static_cast<int>((p.y() - m_nMargin) / m_dScaleY + 0.5)};
}

BOOL CChildViewImage::OnMouseWheel(Qt::KeyboardModifiers flags, int delta, QPoint globalPoint)
{
    if (!rect().contains(mapFromGlobal(globalPoint)))
        return FALSE;
    // Set before zooming, since ZoomBy holds the point under m_ptCursor still. A delta of 120
    // gives factor 1.12 and -120 gives 0.88; at -1000 or below the factor is no longer positive
    // and ZoomBy ignores it.
    m_ptCursor = viewport()->mapFromGlobal(globalPoint);
    ZoomBy(1 + delta * 0.001, true);
    return CPreviewWnd::OnMouseWheel(flags, delta, globalPoint);
}

void CChildViewImage::wheelEvent(QWheelEvent* event)
{
    OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint());
    event->accept();
}

void CChildViewImage::RenderTo(QImage& target)
{
    target.fill(Qt::white);
    QPainter p(&target);
    const QPoint scroll = GetScrollPosition();
    if (!m_image.isNull() && !m_display.isNull())
    {
        // The scroll size was cut to whole pixels, so the two ratios can differ slightly; the
        // smaller serves both axes and keeps the proportions.
        const QSize total = GetTotalSize();
        const double sx = static_cast<double>(total.width()) / m_image.width();
        const double sy = static_cast<double>(total.height()) / m_image.height();
        const double s = std::min(std::fabs(sx), std::fabs(sy));
        m_dScaleX = sx < 0 ? -s : s;
        m_dScaleY = sy < 0 ? -s : s;
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(
            QRectF(m_nMargin - scroll.x(), m_nMargin - scroll.y(), m_image.width() * s, m_image.height() * s),
            m_display);
        if (m_bCalibrated)
        {
            p.setPen(QPen(QColor(255, 0, 0), 0));
            const QPoint a = ImageToClient(m_ptFirst, true), b = ImageToClient(m_ptSecond, true);
            p.drawRect(QRect(a - QPoint(2, 2), a + QPoint(2, 2)));
            p.drawRect(QRect(b - QPoint(2, 2), b + QPoint(2, 2)));
            p.drawLine(a, b);
        }
    }
    if (m_ptCursor.x() < 0)
        return;
    // XOR with white inverts what lies below, and on white the yellow and cyan pens show as blue
    // and red. The whole frame is redrawn each time, so nothing has to be erased by a second XOR.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (m_nClickState == kCropSecond)
    {
        p.setPen(QPen(QColor(255, 255, 0), 0));
        p.drawRect(QRect(ImageToClient(m_ptCropCorner1, true), m_ptCursor).normalized());
    }
    else if (m_nClickState == kCalibSecond)
    {
        p.setPen(QPen(QColor(0, 255, 255), 0));
        const QPoint a = ImageToClient(m_ptFirst, true);
        QPoint end = m_ptCursor;
        // The same constraint as in ButtonUp, so the line shows where the second point will land.
        if (m_bShift)
        {
            if (m_bVerticalAxis)
                end.setX(a.x());
            else
                end.setY(a.y());
        }
        p.drawLine(a, end);
    }
    p.setPen(QPen(Qt::white, 0));
    p.drawLine(0, m_ptCursor.y(), target.width(), m_ptCursor.y());
    p.drawLine(m_ptCursor.x(), 0, m_ptCursor.x(), target.height());
    const int h = g_Opzioni.m_iPickBoxSizePixel;
    p.drawRect(m_ptCursor.x() - h, m_ptCursor.y() - h, 2 * h, 2 * h);
}

void CChildViewImage::OnDraw(QPainter* dc)
{
    // Drawn off screen and copied in one go, which avoids flicker and gives the XOR modes a plain
    // RGB bitmap to work on.
    QImage frame(viewport()->size(), QImage::Format_RGB32);
    if (frame.isNull())
        return;
    RenderTo(frame);
    dc->drawImage(0, 0, frame);
}

void CChildViewImage::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    OnDraw(&painter);
}

void CChildViewImage::ButtonDown(QPoint point)
{
    m_ptPress = point;
    m_ptPanAnchor = point;
    m_bPressed = true;
    m_bPanned = false;
}

// Clicks count on release. This method just advances the state: a crop or calibration begins once
// m_nClickState has been set to kCropFirst or kCalibFirst.
void CChildViewImage::ButtonUp(QPoint point, bool shift)
{
    const bool panned = m_bPanned;
    m_bPressed = false;
    m_bPanned = false;
    if (panned && m_nClickState == kNone)
        return;
    const QPoint click = ClientToImage(point, true);
    switch (m_nClickState)
    {
    case kCropFirst:
        m_ptCropCorner1 = click;
        m_nClickState = kCropSecond;
        break;
    case kCropSecond:
        m_ptCropCorner2 = click;
        // Cleared before the work, because CropTo repaints and would otherwise still show the
        // rubber rectangle.
        m_nClickState = kNone;
        CropTo(m_ptCropCorner1, m_ptCropCorner2);
        break;
    case kCalibFirst:
        m_ptFirst = click;
        m_nClickState = kCalibSecond;
        break;
    case kCalibSecond:
        m_ptSecond = click;
        if (shift)
        {
            if (m_bVerticalAxis)
                m_ptSecond.setX(m_ptFirst.x());
            else
                m_ptSecond.setY(m_ptFirst.y());
        }
        m_nClickState = kNone;
        Calibrate();
        break;
    default:
        return;
    }
    StateChanged();
    viewport()->repaint();
}

// "Along" is the coordinate on the wanted axis and "across" the one that must become equal for
// both points.
void CChildViewImage::Calibrate()
{
    const int along1 = m_bVerticalAxis ? m_ptFirst.y() : m_ptFirst.x();
    const int along2 = m_bVerticalAxis ? m_ptSecond.y() : m_ptSecond.x();
    const int across1 = m_bVerticalAxis ? m_ptFirst.x() : m_ptFirst.y();
    const int across2 = m_bVerticalAxis ? m_ptSecond.x() : m_ptSecond.y();
    const bool ordered = along1 < along2;
    if (!ordered)
        AfxMessageBox(m_bVerticalAxis ? 64413 : 64082, MB_OK | MB_ICONERROR);
    // The line is already straight, so the picture is spared a turn and its resampling.
    if (across1 == across2)
    {
        m_bCalibrated = 1;
        return;
    }
    if (!ordered || m_image.isNull())
        return;
    const double dx = m_ptSecond.x() - m_ptFirst.x(), dy = m_ptSecond.y() - m_ptFirst.y();
    // The angle still missing to the axis, with y pointing down. Horizontal, from (100,100) to
    // (300,120): atan2(20, 200) is 5.71 degrees, so theta is -5.71 degrees.
    const double theta = (m_bVerticalAxis ? 1.570796326794897 : 0.0) - std::atan2(dy, dx);
    // Taken before RotateBy, as turning can change the picture's size.
    const double oldW = m_image.width(), oldH = m_image.height();
    RotateBy(theta * kDegreesPerRadian);
    if (m_image.isNull())
        return;
    const double newW = m_image.width(), newH = m_image.height();
    // Turns a point by theta about the old centre and places it relative to the new one, so the
    // marks stay on the same picture details.
    auto carry = [&](QPoint p)
    {
        const double cx = oldW / 2, cy = oldH / 2;
        const double r = std::hypot(p.x() - cx, p.y() - cy);
        const double phi = std::atan2(p.y() - cy, p.x() - cx) + theta;
        return QPoint(static_cast<int>(newW / 2 + r * std::cos(phi) + 0.5),
                      static_cast<int>(newH / 2 + r * std::sin(phi) + 0.5));
    };
    m_ptFirst = carry(m_ptFirst);
    m_ptSecond = carry(m_ptSecond);
    // Must follow RotateBy, which clears the flag.
    m_bCalibrated = 1;
}

void CChildViewImage::MouseMove(QPoint point, bool leftHeld, bool shift)
{
    m_ptCursor = point;
    m_bShift = shift;
    if (m_nClickState == kNone && leftHeld && m_bPressed)
    {
        const QPoint d = m_ptPanAnchor - point;
        // Small movements during a click do not pan. The anchor then moves along, so panning
        // advances in steps of at least 5 pixels on one axis.
        if (std::abs(d.x()) > 4 || std::abs(d.y()) > 4)
        {
            const QPoint pos = GetScrollPosition();
            horizontalScrollBar()->setValue(pos.x() + d.x());
            verticalScrollBar()->setValue(pos.y() + d.y());
            m_bPanned = true;
            m_ptPanAnchor = point;
        }
    }
    viewport()->repaint();
}

bool CChildViewImage::viewportEvent(QEvent* event)
{
    // Handled at the viewport, so positions are in the pixels that ClientToImage expects.
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            ButtonDown(e->position().toPoint());
        else if (e->button() == Qt::RightButton)
            FitToWindow();
        return true;
    }
    case QEvent::MouseButtonRelease:
    {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            ButtonUp(e->position().toPoint(), e->modifiers() & Qt::ShiftModifier);
        return true;
    }
    case QEvent::MouseMove:
    {
        auto* e = static_cast<QMouseEvent*>(event);
        MouseMove(e->position().toPoint(), e->buttons() & Qt::LeftButton, e->modifiers() & Qt::ShiftModifier);
        return true;
    }
    case QEvent::Leave:
        // The negative position hides the crosshair and makes ZoomBy fall back to the viewport's
        // centre.
        m_ptCursor = QPoint(-1, -1);
        viewport()->update();
        return true;
    default:
        return CPreviewWnd::viewportEvent(event);
    }
}
