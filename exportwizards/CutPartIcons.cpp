/*
 * Draws the small icons of the cut part commands in code instead of loading them from image files.
 * CutPartCommandIcon prepares a transparent pixmap and passes a painter to Paint, which picks the
 * drawing by command id and builds it from a few shared shapes. The shapes leave their pen, brush
 * and font set on the painter, so the order of the calls decides both the colours and what lies on
 * top. An id without a drawing ends as an empty icon.
 */
#include "exportwizards/CutPartIcons.h"

#include "exportwizards/ExportCamWizardSheet.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace
{
// The coordinates below are written for 16 pixels; changing this number alone would not scale the
// drawings.
constexpr int kSize = 16;
const QColor kInk(20, 20, 90);
const QColor kPart(170, 200, 235);
const QColor kRed(200, 30, 30);

// Callers pass edges at half pixels, such as 1.5, so that the one pixel wide line fills whole
// pixels and stays sharp with antialiasing. The ink pen and part brush remain set afterwards.
void Part(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(kPart);
    p.drawRect(r);
}

// The small red cross of the "remove" commands, bottom right.
void Cross(QPainter& p)
{
    p.setPen(QPen(kRed, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(15, 15));
    p.drawLine(QPointF(15, 10), QPointF(10, 15));
}

void TurnArrow(QPainter& p)
{
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock: the arc
    // starts at 30 degrees and runs through 270, leaving a gap for the arrowhead.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 270 * 16);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(11, 1), QPointF(14.5, 5), QPointF(9.5, 6)}));
}

// The text is centred on the whole icon, and its size is in pixels so that it does not vary with
// the screen's resolution.
void Letters(QPainter& p, const QString& text, const QColor& color, int pixels = 10)
{
    QFont font = p.font();
    font.setPixelSize(pixels);
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

// The two points must differ, since their distance is the divisor. From (3, 14) to (13, 14) the
// direction is (1, 0): the head's tip lies at (14, 14), one pixel past the end, and its base
// corners at (10, 16.5) and (10, 11.5).
void Arrow(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(QColor(0, 120, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.setBrush(QColor(0, 120, 0));
    p.drawPolygon(QPolygonF({to + d, to - 3 * d + 2.5 * n, to - 3 * d - 2.5 * n}));
}

// Returns false only for an id without a drawing. A command and its "remove" partner share a case,
// with the cross added last so that it lies on top.
bool Paint(QPainter& p, UINT id)
{
    using P = CExportCamWizardPage1;
    switch (id)
    {
    case P::ID_SPLIT:
    case P::ID_REMOVE_SPLITS:
        Part(p, QRectF(1.5, 3.5, 13, 9));
        p.setPen(QPen(kRed, 1.2, Qt::DashLine));
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        if (id == P::ID_REMOVE_SPLITS)
            Cross(p);
        return true;
    case P::ID_MULTIPLE_PARTS:
        Part(p, QRectF(1.5, 3.5, 5.5, 9));
        Part(p, QRectF(9, 3.5, 5.5, 9));
        return true;
    case P::ID_HOLES:
    case P::ID_REMOVE_HOLES:
        Part(p, QRectF(1.5, 2.5, 13, 11));
        // Only the brush changes here: the holes keep the ink outline that Part has set.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(6, 8), 2.5, 2.5);
        p.drawRoundedRect(QRectF(9.5, 5, 3, 6), 1.5, 1.5);
        if (id == P::ID_REMOVE_HOLES)
            Cross(p);
        return true;
    case P::ID_ROTATE_ANGLE:
    case P::ID_REMOVE_ROTATION:
        TurnArrow(p);
        if (id == P::ID_REMOVE_ROTATION)
            Cross(p);
        return true;
    case P::ID_ROTATE_HORIZONTAL:
        Part(p, QRectF(1.5, 5.5, 13, 5));
        Arrow(p, QPointF(3, 14), QPointF(13, 14));
        return true;
    case P::ID_ROTATE_VERTICAL:
        Part(p, QRectF(5.5, 1.5, 5, 13));
        Arrow(p, QPointF(13.5, 13), QPointF(13.5, 3));
        return true;
    case P::ID_REMOVE_ALL:
        Part(p, QRectF(1.5, 2.5, 12, 10));
        Cross(p);
        return true;
    case P::ID_RENAME:
        Letters(p, QStringLiteral("Ab"), kInk);
        return true;
    case P::ID_RELABEL:
        // No Part is drawn in this case, so the tag sets its own pen and brush.
        p.setPen(QPen(kInk, 1.0));
        p.setBrush(QColor(255, 236, 150));
        p.drawPolygon(QPolygonF(
            {QPointF(1.5, 4.5), QPointF(11, 4.5), QPointF(14.5, 8), QPointF(11, 11.5), QPointF(1.5, 11.5)}));
        Letters(p, QStringLiteral("L"), kInk, 8);
        return true;
    case P::ID_CUSTOM_COUNT:
        Letters(p, QStringLiteral("#"), kInk, 13);
        return true;
    case P::ID_DEFAULT_COUNT:
        Letters(p, QStringLiteral("#"), QColor(120, 120, 120), 13);
        Cross(p);
        return true;
    case P::ID_INFO:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 200));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        Letters(p, QStringLiteral("i"), Qt::white, 11);
        return true;
    case P::ID_CLONE:
    case P::ID_CLONE_PERMANENT:
        Part(p, QRectF(1.5, 1.5, 9, 8));
        p.setPen(QPen(kInk, 1.0));
        // The darker front sheet is all that tells the permanent clone from the plain one.
        p.setBrush(id == P::ID_CLONE_PERMANENT ? QColor(90, 130, 200) : kPart);
        p.drawRect(QRectF(5.5, 6.5, 9, 8));
        return true;
    case P::ID_DELETE:
        p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        return true;
    case P::ID_EXPORT_TN1:
        Part(p, QRectF(1.5, 1.5, 8, 10));
        Arrow(p, QPointF(7, 12), QPointF(14, 12));
        return true;
    case P::ID_IMPORT_TN1:
        Part(p, QRectF(6.5, 1.5, 8, 10));
        Arrow(p, QPointF(1, 12), QPointF(9, 12));
        return true;
    default:
        return false;
    }
}
} // namespace

QIcon CutPartCommandIcon(UINT id)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined contents, so it must be cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool drawn = Paint(p, id);
    // The painter has to release the pixmap before the icon takes it.
    p.end();
    // A null icon lets the caller see that there is no picture, which a blank transparent one
    // would hide.
    return drawn ? QIcon(pixmap) : QIcon();
}
