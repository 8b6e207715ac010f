/*
 * Draws both pictures from vector shapes and text, so no image file is needed. One aircraft
 * routine serves both: its shape is given in fractions of a box, and each picture passes a box of
 * its own size. The program name and version on the splash come from the shared constants, while
 * the About caption is a literal.
 */
#include "shell/SplashArt.h"

#include "shell/ProgramInfo.h"

#include <QPainter>
#include <QPainterPath>

namespace
{
// A model fuselage seen from the side, with wing, fin and a few formers, in a box of
// the given size at the origin.
void DrawAircraft(QPainter& p, const QRectF& box, const QColor& line)
{
    // Maps fractions of the box to picture coordinates. With the splash's box at 40,40 of 400 by
    // 170, the tail point (0.98, 0.47) lands at x = 40 + 392 = 432 and y = 40 + 79.9 = 119.9.
    auto at = [&box](double fx, double fy)
    { return QPointF(box.left() + fx * box.width(), box.top() + fy * box.height()); };
    QPainterPath body;
    body.moveTo(at(0.02, 0.55));
    body.cubicTo(at(0.05, 0.35), at(0.25, 0.30), at(0.45, 0.33));
    body.cubicTo(at(0.60, 0.35), at(0.80, 0.45), at(0.98, 0.47));
    body.lineTo(at(0.98, 0.52));
    body.cubicTo(at(0.80, 0.56), at(0.60, 0.66), at(0.40, 0.70));
    body.cubicTo(at(0.20, 0.72), at(0.05, 0.68), at(0.02, 0.55));
    QPainterPath canopy;
    canopy.moveTo(at(0.22, 0.33));
    canopy.cubicTo(at(0.27, 0.18), at(0.38, 0.18), at(0.45, 0.33));
    QPainterPath fin;
    fin.moveTo(at(0.82, 0.46));
    fin.lineTo(at(0.90, 0.12));
    fin.lineTo(at(0.97, 0.12));
    fin.lineTo(at(0.98, 0.47));
    QPen pen(line, 2.0);
    p.setPen(pen);
    // Alpha 40 of 255 lets the background show through the body; the brush is cleared afterwards
    // so that the open canopy and fin paths are not filled.
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.drawPath(canopy);
    p.drawPath(fin);
    // Wing section and formers.
    p.drawLine(at(0.30, 0.55), at(0.55, 0.53));
    pen.setWidthF(1.0);
    pen.setStyle(Qt::DashLine);
    // The painter keeps a copy of the pen, so the thinner dashed style takes effect only when it
    // is set again.
    p.setPen(pen);
    for (double x : {0.12, 0.22, 0.34, 0.46, 0.58, 0.70, 0.82})
        p.drawLine(at(x, 0.30), at(x, 0.74));
}
} // namespace

QImage MakeSplashBitmap()
{
    QImage image(480, 300, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill must precede any drawing.
    image.fill(QColor(1, 88, 129));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 230, 480, 70), QColor(0, 60, 90));
    DrawAircraft(p, QRectF(40, 40, 400, 170), QColor(255, 224, 0));
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(34);
    title.setItalic(true);
    title.setWeight(QFont::Black);
    p.setFont(title);
    p.setPen(QColor(255, 224, 0));
    p.drawText(QRect(20, 236, 440, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(kProgramName) + QString::fromUtf8(kProgramVersion));
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(13);
    p.setFont(small);
    p.setPen(QColor(220, 235, 245));
    p.drawText(QRect(20, 272, 440, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Fuselage design and CAM for model aircraft"));
    p.setPen(QColor(0, 40, 60));
    p.setBrush(Qt::NoBrush);
    // The outline's far edges lie at x + width and y + height. Shrinking by one puts them at 479
    // and 299, the last column and row, instead of outside the image.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

QImage MakeAboutPicture()
{
    QImage image(140, 140, QImage::Format_RGB32);
    image.fill(QColor(1, 88, 129));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The box ends at y = 20 + 90 = 110, exactly where the caption's rectangle begins.
    DrawAircraft(p, QRectF(6, 20, 128, 90), QColor(255, 224, 0));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setItalic(true);
    font.setWeight(QFont::Bold);
    p.setFont(font);
    p.setPen(QColor(255, 224, 0));
    p.drawText(QRect(0, 110, 140, 24), Qt::AlignCenter, QStringLiteral("Hollam Cam"));
    return image;
}
