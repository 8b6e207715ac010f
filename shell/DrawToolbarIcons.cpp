/*
 * Draws the icons of the drawing, modify and dimension commands with vector strokes instead of
 * loading images. DrawCommandIcon checks the id, prepares a transparent pixmap and a painter, and
 * lets Paint add the strokes for that command. An id outside the accepted ranges gives a null
 * icon; one inside them without a case in Paint gives an empty transparent picture.
 */
#include "shell/DrawToolbarIcons.h"

#include "cadeditor/CadCommands.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{
// The strokes in Paint are written as fixed coordinates for a 24 by 24 square, so another value
// here would not scale them.
constexpr int kSize = 24;

// The y axis points down. The pen and brush set here are the starting state; cases change them
// without restoring them, which works because each icon gets a new painter.
void Paint(QPainter& p, UINT id)
{
    const QColor ink(20, 20, 90);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (id)
    {
    case ID_CAD_DRAW_LINE:
        p.drawLine(QPointF(4, 19), QPointF(20, 5));
        break;
    case ID_CAD_DRAW_PLINE:
    {
        QPainterPath path(QPointF(3, 19));
        path.lineTo(9, 8);
        path.lineTo(14, 15);
        path.quadTo(21, 15, 20, 5);
        p.drawPath(path);
        break;
    }
    case ID_CAD_DRAW_DPLINE:
        p.drawPolyline(QPolygonF({QPointF(3, 17), QPointF(12, 8), QPointF(21, 17)}));
        // The same angle again, 4 pixels lower, gives the parallel line.
        p.drawPolyline(QPolygonF({QPointF(3, 21), QPointF(12, 12), QPointF(21, 21)}));
        break;
    case ID_CAD_DRAW_CIRCLE:
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.drawPoint(QPointF(12, 12));
        break;
    case ID_CAD_DRAW_ARC:
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Start 20 and span 140 run from 20 to 160 degrees, an even arch over the top.
        p.drawArc(QRectF(4, 6, 16, 16), 20 * 16, 140 * 16);
        break;
    case ID_CAD_DRAW_ELLIPSE:
        p.drawEllipse(QPointF(12, 12), 9, 5);
        break;
    case ID_CAD_DRAW_RECTANGLE:
        p.drawRect(QRectF(4, 6, 16, 12));
        break;
    case ID_CAD_DRAW_POINT:
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        p.setBrush(ink);
        p.drawEllipse(QPointF(12, 12), 1.5, 1.5);
        break;
    case ID_CAD_DRAW_SPLINE:
    {
        QPainterPath path(QPointF(3, 17));
        path.cubicTo(8, 2, 14, 24, 21, 7);
        p.drawPath(path);
        break;
    }
    case ID_CAD_DRAW_TEXT:
    {
        QFont font = p.font();
        font.setPixelSize(17);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case ID_CAD_DRAW_OFFSET:
        // Both half circles share the centre (12, 17), with radius 9 for the solid one and 5 for
        // the dashed one.
        p.drawArc(QRectF(3, 8, 18, 18), 0, 180 * 16);
        p.setPen(QPen(ink, 1.2, Qt::DashLine));
        p.drawArc(QRectF(7, 12, 10, 10), 0, 180 * 16);
        break;
    case ID_CAD_DRAW_REGION:
        p.setBrush(QColor(150, 170, 230));
        p.drawRoundedRect(QRectF(4, 5, 16, 14), 4, 4);
        break;
    case ID_CAD_DRAW_HATCH:
    {
        p.drawRect(QRectF(4, 4, 16, 16));
        p.save();
        p.setClipRect(QRectF(4, 4, 16, 16));
        p.setPen(QPen(ink, 1.0));
        // The 45 degree lines start left of the square and end right of it: k = -16 only touches
        // the corner (4, 4), k = 0 is the diagonal and k = 16 touches (20, 20). The clip cuts off
        // what lies outside, and save and restore confine it to this step.
        for (int k = -16; k <= 16; k += 4)
            p.drawLine(QPointF(4 + k, 20), QPointF(20 + k, 4));
        p.restore();
        break;
    }
    // Modify.
    case ID_CAD_TRIM:
        p.drawLine(QPointF(12, 3), QPointF(12, 21));
        p.drawLine(QPointF(3, 12), QPointF(12, 12));
        // The dotted half stands for the piece that is cut away at the vertical edge.
        p.setPen(QPen(ink, 1.2, Qt::DotLine));
        p.drawLine(QPointF(12, 12), QPointF(21, 12));
        break;
    case ID_CAD_BREAK:
        p.drawLine(QPointF(3, 17), QPointF(9, 11));
        p.drawLine(QPointF(15, 9), QPointF(21, 3));
        p.drawLine(QPointF(8, 20), QPointF(16, 4));
        break;
    case ID_CAD_FILLET:
    {
        QPainterPath path(QPointF(4, 20));
        path.lineTo(4, 12);
        // A negative sweep runs clockwise: from (4, 12), at 180 degrees, to (12, 4), at 90
        // degrees. It starts where the first line ends, so the corner joins without a gap.
        path.arcTo(QRectF(4, 4, 16, 16), 180, -90);
        path.lineTo(20, 4);
        p.drawPath(path);
        break;
    }
    case ID_CAD_EXPLODE:
        p.drawRect(QRectF(8, 8, 8, 8));
        for (const QLineF& l :
             {QLineF(6, 6, 3, 3), QLineF(18, 6, 21, 3), QLineF(6, 18, 3, 21), QLineF(18, 18, 21, 21)})
            p.drawLine(l);
        break;
    case ID_CAD_JOIN:
        p.drawPolyline(QPolygonF({QPointF(3, 18), QPointF(10, 8)}));
        p.drawPolyline(QPolygonF({QPointF(14, 8), QPointF(21, 18)}));
        p.setBrush(ink);
        // The dot reaches from x = 10 to x = 14, just touching the ends of both lines.
        p.drawEllipse(QPointF(12, 8), 2, 2);
        break;
    case ID_CAD_DIVIDE:
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        for (int x : {7, 12, 17})
            p.drawLine(QPointF(x, 9), QPointF(x, 15));
        break;
    // Dimensions: the measured shape thin, the dimension bold.
    case ID_CAD_DIMLINEAR:
        p.drawLine(QPointF(4, 6), QPointF(4, 18));
        p.drawLine(QPointF(20, 6), QPointF(20, 18));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({QPointF(7, 10), QPointF(4, 12), QPointF(7, 14)}));
        p.drawPolyline(QPolygonF({QPointF(17, 10), QPointF(20, 12), QPointF(17, 14)}));
        break;
    case ID_CAD_DIMANGULAR:
        p.drawLine(QPointF(4, 20), QPointF(21, 20));
        p.drawLine(QPointF(4, 20), QPointF(16, 5));
        // The arc's centre is (4, 20), where the legs meet. The sloping leg goes 12 across and 15
        // up, about 51 degrees, so the arc ends on it.
        p.drawArc(QRectF(-8, 8, 24, 24), 0, 51 * 16);
        break;
    case ID_CAD_DIMRADIUS:
    case ID_CAD_DIMDIAMETER:
        p.setPen(QPen(ink, 1.0));
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
        // Both commands share the circle and the arrowhead at (18, 6). The radius line starts at
        // the centre, the diameter line at the opposite side.
        if (id == ID_CAD_DIMRADIUS)
            p.drawLine(QPointF(12, 12), QPointF(18, 6));
        else
            p.drawLine(QPointF(6, 18), QPointF(18, 6));
        p.drawPolyline(QPolygonF({QPointF(15, 6), QPointF(18, 6), QPointF(18, 9)}));
        break;
    case ID_CAD_DIMORDINATE:
        p.drawLine(QPointF(4, 20), QPointF(4, 4));
        p.drawLine(QPointF(4, 20), QPointF(20, 20));
        p.drawPolyline(QPolygonF({QPointF(12, 20), QPointF(12, 10), QPointF(16, 6)}));
        break;
    case ID_CAD_DIMARC:
        p.setPen(QPen(ink, 1.0));
        p.drawArc(QRectF(4, 10, 16, 16), 20 * 16, 140 * 16);
        p.setPen(QPen(ink, 1.8));
        p.drawArc(QRectF(1, 5, 22, 22), 20 * 16, 140 * 16);
        break;
    case ID_CAD_LEADER:
        p.drawPolyline(QPolygonF({QPointF(4, 20), QPointF(12, 8), QPointF(21, 8)}));
        p.drawPolyline(QPolygonF({QPointF(4, 15), QPointF(4, 20), QPointF(8, 17)}));
        break;
    case ID_CAD_TOLERANCE:
        p.drawRect(QRectF(2, 7, 20, 10));
        p.drawLine(QPointF(9, 7), QPointF(9, 17));
        p.drawLine(QPointF(16, 7), QPointF(16, 17));
        p.drawEllipse(QPointF(5.5, 12), 2, 2);
        break;
    default:
        break;
    }
}
} // namespace

QIcon DrawCommandIcon(UINT id)
{
    // The test relies on the numeric order of the command ids. A new command outside both ranges
    // needs this condition widened as well as a case in Paint.
    if ((id < ID_CAD_DRAW_LINE || id > ID_CAD_DRAW_HATCH) && (id < ID_CAD_TRIM || id > ID_CAD_TOLERANCE))
        return QIcon();
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined contents, so it must be filled before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    Paint(p, id);
    // Painting must end before the pixmap is handed to the icon, since a pixmap should not be
    // copied while a painter is active on it.
    p.end();
    return QIcon(pixmap);
}
