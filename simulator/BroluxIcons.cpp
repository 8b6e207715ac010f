/*
 * Draws the picture for one toolbar command on a transparent 32 x 32 pixmap and returns it as an
 * icon. A common pen and a green brush are set first, and each case changes them only where its
 * picture needs other colours. Later shapes cover earlier ones, so the order of the draw calls
 * inside a case is part of the picture.
 */
#include "simulator/BroluxIcons.h"

#include "simulator/BroluxCommands.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{
// x, y, w and h give the bounding box; the tip lies halfway down the right or the left side.
// Triangle(p, 9, 7, 16, 18, true) has the corners (9, 7), (25, 16) and (9, 25), so its tip sits at
// half the icon's height.
void Triangle(QPainter& p, double x, double y, double w, double h, bool right)
{
    QPolygonF t;
    if (right)
        t << QPointF(x, y) << QPointF(x + w, y + h / 2) << QPointF(x, y + h);
    else
        t << QPointF(x + w, y) << QPointF(x, y + h / 2) << QPointF(x + w, y + h);
    p.drawPolygon(t);
}

// The three faces share the corner (17, 16) and meet along common edges, so a moved point has to
// be changed in each polygon that uses it. When solid, the faces get darker from top to front to
// side, which gives the depth. Pen and brush are left changed for the caller.
void Block(QPainter& p, bool solid)
{
    const QPolygonF top({QPointF(6, 12), QPointF(16, 6), QPointF(27, 10), QPointF(17, 16)});
    const QPolygonF front({QPointF(6, 12), QPointF(17, 16), QPointF(17, 26), QPointF(6, 22)});
    const QPolygonF side({QPointF(17, 16), QPointF(27, 10), QPointF(27, 20), QPointF(17, 26)});
    p.setPen(QPen(QColor(90, 70, 0), 1.2));
    p.setBrush(solid ? QColor(240, 220, 40) : Qt::NoBrush);
    p.drawPolygon(top);
    p.setBrush(solid ? QColor(200, 180, 20) : Qt::NoBrush);
    p.drawPolygon(front);
    p.setBrush(solid ? QColor(170, 150, 10) : Qt::NoBrush);
    p.drawPolygon(side);
}
} // namespace

QIcon BroluxToolbarIcon(int command)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor play(30, 120, 40), dark(40, 40, 40);
    p.setPen(QPen(dark, 1.2));
    p.setBrush(play);
    switch (command)
    {
    case kCmdAppExit:
        p.setBrush(QColor(150, 110, 70));
        p.drawRect(8, 4, 14, 24);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(19, 17), 1.5, 1.5);
        // The thick red pen is set only now, so that the door and its knob keep the thin dark
        // outline.
        p.setPen(QPen(QColor(200, 30, 30), 2.5));
        p.drawLine(24, 16, 30, 16);
        p.drawLine(27, 13, 30, 16);
        p.drawLine(27, 19, 30, 16);
        break;
    case kCmdFileOpen:
        p.setBrush(QColor(230, 190, 80));
        p.drawRect(4, 9, 22, 17);
        p.setBrush(QColor(250, 215, 110));
        // The slanted front is drawn last and covers the lower part of the folder's back.
        p.drawPolygon(QPolygonF({QPointF(8, 14), QPointF(29, 14), QPointF(25, 26), QPointF(4, 26)}));
        break;
    case kCmdFileSave:
        p.setBrush(QColor(50, 80, 160));
        p.drawRect(5, 5, 22, 22);
        p.setBrush(Qt::white);
        p.drawRect(9, 5, 14, 9);
        p.setBrush(QColor(180, 180, 180));
        p.drawRect(10, 19, 12, 8);
        break;
    case kCmdFilePrintPreview:
        p.setBrush(Qt::white);
        p.drawRect(5, 3, 16, 22);
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QPointF(17, 17), 6, 6);
        p.setPen(QPen(dark, 3));
        p.drawLine(21, 21, 28, 28);
        break;
    case kCmdFilePrint:
        p.setBrush(Qt::white);
        p.drawRect(9, 4, 14, 10);
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(4, 13, 24, 11);
        p.setBrush(Qt::white);
        // Drawn after the printer's body, so that the sheet seems to come out of it.
        p.drawRect(9, 20, 14, 8);
        break;
    case kCmdViewMolded:
        Block(p, true);
        break;
    case kCmdViewWireframe:
        Block(p, false);
        break;
    case kCmdViewPaths:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 170, 0), 2));
        p.drawPolyline(QPolygonF({QPointF(4, 26), QPointF(4, 6), QPointF(14, 6)}));
        p.setPen(QPen(QColor(210, 0, 0), 2));
        // Starts at (14, 6), where the green line ends, so that the two colours read as one
        // continuous path.
        p.drawPolyline(QPolygonF({QPointF(14, 6), QPointF(14, 26), QPointF(22, 26), QPointF(22, 6),
                                  QPointF(28, 6), QPointF(28, 26)}));
        break;
    case kCmdViewAxis:
        p.setPen(QPen(QColor(0, 150, 160), 2));
        p.drawLine(8, 24, 28, 24);
        p.drawLine(8, 24, 8, 4);
        p.drawLine(8, 24, 18, 14);
        p.setPen(QPen(dark, 1));
        p.drawText(QRectF(22, 12, 10, 10), Qt::AlignCenter, QStringLiteral("x"));
        break;
    case kCmdToBegin:
        // The bar takes x 5 to 8 and the triangles 8 to 18 and 17 to 27, overlapping by one.
        // kCmdToEnd is the mirror image about x = 16; change both together.
        p.drawRect(5, 8, 3, 16);
        Triangle(p, 8, 8, 10, 16, false);
        Triangle(p, 17, 8, 10, 16, false);
        break;
    case kCmdStepBack:
        p.drawRect(21, 8, 3, 16);
        Triangle(p, 8, 8, 12, 16, false);
        break;
    case kCmdRunBack:
        Triangle(p, 8, 7, 16, 18, false);
        break;
    case kCmdStop:
        p.setBrush(QColor(200, 30, 30));
        p.drawRect(9, 9, 14, 14);
        break;
    case kCmdStart:
        Triangle(p, 9, 7, 16, 18, true);
        break;
    case kCmdStepForward:
        // Mirrors kCmdStepBack: the bar at 21 to 24 becomes 8 to 11, and the triangle at 8 to 20
        // becomes 12 to 24.
        p.drawRect(8, 8, 3, 16);
        Triangle(p, 12, 8, 12, 16, true);
        break;
    case kCmdToEnd:
        Triangle(p, 5, 8, 10, 16, true);
        Triangle(p, 14, 8, 10, 16, true);
        p.drawRect(24, 8, 3, 16);
        break;
    case kCmdFast:
        p.setBrush(QColor(220, 120, 0));
        Triangle(p, 3, 9, 9, 14, true);
        Triangle(p, 11, 9, 9, 14, true);
        Triangle(p, 19, 9, 9, 14, true);
        break;
    case kCmdSlow:
        p.setBrush(QColor(80, 120, 200));
        Triangle(p, 10, 9, 12, 14, true);
        break;
    // An unknown command gets a blank, fully transparent icon, not a null one.
    default:
        break;
    }
    return QIcon(pixmap);
}
