#include "shell/DrawToolbarIcons.h"

#include "cadeditor/CadCommands.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{
constexpr int kSize = 24;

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
        p.drawPolyline(QPolygonF({QPointF(3, 21), QPointF(12, 12), QPointF(21, 21)}));
        break;
    case ID_CAD_DRAW_CIRCLE:
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.drawPoint(QPointF(12, 12));
        break;
    case ID_CAD_DRAW_ARC:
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
        for (int k = -16; k <= 16; k += 4)
            p.drawLine(QPointF(4 + k, 20), QPointF(20 + k, 4));
        p.restore();
        break;
    }
    default:
        break;
    }
}
} // namespace

QIcon DrawCommandIcon(UINT id)
{
    if (id < ID_CAD_DRAW_LINE || id > ID_CAD_DRAW_HATCH)
        return QIcon();
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    Paint(p, id);
    p.end();
    return QIcon(pixmap);
}
