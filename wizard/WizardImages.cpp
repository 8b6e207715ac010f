/*
 * Draws the wizard's pictures with QPainter and registers them under resource ids, then hands them
 * out as row icons. RegisterWizardImages paints each picture into a small transparent image
 * through the helpers above it and passes it to RegisterIfMissing, which keeps an image already
 * present under that id. SetRowImage loads the pictures back by id and caches the converted icons
 * for the life of the process, so registration has to come before the first row that uses an id.
 * The loops rely on the order of the id arrays, as the position in an array selects what is drawn.
 */
#include "wizard/WizardImages.h"

#include "controls/ResImages.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QTreeWidget>

#include <map>

namespace
{
// Size of one frame; a navigation bitmap is three of them side by side, 90 x 27 pixels.
constexpr int kFrameWidth = 30;
constexpr int kFrameHeight = 27;

// One frame of a navigation button: a raised tile with its label, sunk when pressed,
// lit when highlighted.
void DrawNavigationFrame(QPainter& p, int frame, const QString& label)
{
    // Frame 1 covers x 30 to 59 and y 0 to 26, as QRect's right() and bottom() name the last pixel
    // inside. The border lines below therefore stay within the frame and do not touch its
    // neighbour.
    const QRect r(frame * kFrameWidth, 0, kFrameWidth, kFrameHeight);
    const QColor face = frame == 2 ? QColor(255, 214, 96) : QColor(226, 232, 242);
    p.fillRect(r.adjusted(1, 1, -1, -1), face);
    const QColor light(255, 255, 255), dark(96, 104, 120);
    // Light on the top and left edges with dark on the other two looks raised; frame 1 swaps the
    // two colours, which makes the tile look sunk.
    p.setPen(frame == 1 ? dark : light);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(frame == 1 ? light : dark);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    QFont font("Liberation Sans");
    // A size in pixels keeps the label fitting the fixed frame whatever the screen resolution; a
    // point size would scale with it.
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(frame == 2 ? QColor(128, 0, 0) : QColor(0, 0, 96));
    // The pressed label moves one pixel right and down together with the sunk border.
    p.drawText(r.translated(frame == 1 ? 1 : 0, frame == 1 ? 1 : 0), Qt::AlignCenter, label);
}

QImage NavigationBitmap(const QString& label)
{
    QImage image(3 * kFrameWidth, kFrameHeight, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (int frame = 0; frame < 3; ++frame)
        DrawNavigationFrame(p, frame, label);
    return image;
}

// A 16 x 16 icon drawn by the given painter function.
template <class F> QImage Icon(F draw)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // With antialiasing on, a line one pixel wide is sharp when it runs through pixel centres,
    // which is why many coordinates in the icons end in .5.
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

// Draws a shaft from one point to the other and a filled head around the end point. The head's tip
// lies 2 beyond the end point, so callers must leave that room inside the icon.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(QPen(colour, 2));
    p.drawLine(from, to);
    // d is the unit vector along the arrow and n the one across it. The lower limit of 1 prevents
    // a division by zero when both points are equal. From (15, 8) to (8, 8), d is (-1, 0), the tip
    // falls on (6, 8) and the back corners on (12, 4) and (12, 12).
    const QPointF d = (to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    const QPointF n(-d.y(), d.x());
    QPainterPath head;
    head.moveTo(to + d * 2);
    head.lineTo(to - d * 4 + n * 4);
    head.lineTo(to - d * 4 - n * 4);
    head.closeSubpath();
    p.fillPath(head, colour);
}

// The page spans x 2.5 to 11.5, leaving the right margin free for an arrow. Its pen and white
// brush remain set on the painter for whatever the caller draws next.
void Sheet(QPainter& p)
{
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 9, 12));
}

// The tab is drawn first and the body shares its lower edge at y 4.5, so the two read as one
// shape.
void Folder(QPainter& p, const QColor& colour)
{
    p.setPen(QColor(120, 90, 20));
    p.setBrush(colour);
    const QPointF tab[] = {{1.5, 4.5}, {1.5, 2.5}, {6, 2.5}, {7.5, 4.5}};
    p.drawPolygon(tab, 4);
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
}

// The second curve returns to the starting point (1, 8), which closes the outline without
// closeSubpath.
void Fuselage(QPainter& p)
{
    p.setPen(QPen(QColor(0, 60, 140), 1));
    p.setBrush(QColor(150, 200, 250));
    QPainterPath body;
    body.moveTo(1, 8);
    body.cubicTo(4, 3, 11, 4, 15, 7);
    body.lineTo(15, 9);
    body.cubicTo(11, 12, 4, 13, 1, 8);
    p.drawPath(body);
    p.drawLine(QPointF(13, 7), QPointF(14, 2));
}

// A former's outline with what cuts it: holes, webs left in them, split lines.
void FormerIcon(QPainter& p, bool holes, bool horWeb, bool vertWeb)
{
    p.setPen(QPen(QColor(90, 60, 20), 1));
    p.setBrush(QColor(230, 190, 120));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    // Without holes the web flags have no effect.
    if (!holes)
        return;
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(90, 60, 20), 0.8));
    QPainterPath hole;
    hole.addEllipse(QRectF(4, 4, 8, 8));
    QPainterPath webs;
    // The web bars run across the whole icon, well past the hole of x and y 4 to 12, so that they
    // cut right through it. One web leaves two halves, both leave four quarters, and an empty web
    // path leaves the circle whole.
    if (horWeb)
        webs.addRect(QRectF(0, 7, 16, 2));
    if (vertWeb)
        webs.addRect(QRectF(7, 0, 2, 16));
    p.drawPath(hole.subtracted(webs));
}

void SplitIcon(QPainter& p, bool vert, bool hor)
{
    // Starts from a plain former and lays the split lines over it, from edge to edge of the icon,
    // so they stick out past the outline.
    FormerIcon(p, false, false, false);
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    if (vert)
        p.drawLine(QPointF(8, 0), QPointF(8, 16));
    if (hor)
        p.drawLine(QPointF(0, 8), QPointF(16, 8));
}

// A bay of the lateral side with the hole of the given mode (0-8), or the two other shapes.
void SideHoleIcon(QPainter& p, int kind)
{
    p.setPen(QPen(QColor(90, 60, 20), 1));
    p.setBrush(QColor(230, 190, 120));
    p.drawRect(QRectF(0.5, 2.5, 15, 11));
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(90, 60, 20), 0.8));
    QPainterPath hole;
    // addPolygon leaves its subpath open, so the first point is repeated at the end; otherwise the
    // last side would be filled but not outlined. Three corners become four points, for example.
    // The list must not be empty, as first() needs an element.
    auto poly = [&hole](std::initializer_list<QPointF> points)
    {
        QPolygonF polygon(points);
        polygon << polygon.first();
        hole.addPolygon(polygon);
    };
    // The kind is the position in kSideHoleImages, so the cases have to keep the order of that
    // array. Except for the round hole and the arch of the last two kinds, the shapes fill the
    // area from (3, 5) to (13, 11).
    switch (kind)
    {
    case 0:
        hole.addRoundedRect(QRectF(3, 5, 10, 6), 1.5, 1.5);
        break;
    case 1:
        hole.addEllipse(QRectF(3, 5, 10, 6));
        break;
    case 2:
        poly({{3, 11}, {13, 11}, {3, 5}});
        break;
    case 3:
        poly({{3, 5}, {13, 5}, {13, 11}});
        break;
    // Two openings 4 wide leave an upright web from x 7 to 9.
    case 4:
        hole.addRect(QRectF(3, 5, 4, 6));
        hole.addRect(QRectF(9, 5, 4, 6));
        break;
    // Two openings 2.5 high leave a level web from y 7.5 to 8.5.
    case 5:
        hole.addRect(QRectF(3, 5, 10, 2.5));
        hole.addRect(QRectF(3, 8.5, 10, 2.5));
        break;
    case 6:
        poly({{3, 5}, {13, 5}, {8, 11}});
        break;
    case 7:
        poly({{3, 11}, {13, 11}, {8, 5}});
        break;
    // The slanted sides of the two triangles are parallel, which leaves a diagonal web between
    // them.
    case 8:
        poly({{3, 5}, {7.5, 5}, {3, 11}});
        poly({{13, 11}, {8.5, 11}, {13, 5}});
        break;
    case 9:
        hole.addEllipse(QRectF(5, 5, 6, 6));
        break;
    // Serves kind 10 and any value outside the cases. Both control points lie at y 3, but the
    // curve itself peaks at (8, 4.75), halfway along; closing the subpath adds the flat base at y
    // 10.
    default:
        hole.moveTo(3, 10);
        hole.cubicTo(5, 3, 11, 3, 13, 10);
        hole.closeSubpath();
        break;
    }
    p.drawPath(hole);
}

// An id that already loads as an image keeps it. The picture passed in has been drawn by then,
// since arguments are evaluated before the check.
void RegisterIfMissing(UINT id, const QImage& image)
{
    if (LoadResImage(id).isNull())
        RegisterResImage(id, image);
}
} // namespace

void SetRowImage(QTreeWidgetItem* row, const UINT* images, int count, int index)
{
    // The index is stored before the range check, so the row data holds it even when no picture
    // belongs to it.
    row->setData(0, Qt::UserRole + 1, index);
    // An index such as -1, or 4 with a count of 4, leaves the icon column as it was.
    if (index < 0 || index >= count)
        return;
    // A list refresh sets an icon per row: each picture is converted once.
    // Never freed: an icon must not be destroyed after the application object.
    static auto* icons = new std::map<UINT, QIcon>;
    // The cache key is the image id and not the index, so lists that share a picture share its
    // icon. The first result is kept, even an empty one, and an image registered later under the
    // same id is not picked up here. QPixmap needs the application object to exist already.
    auto it = icons->find(images[index]);
    if (it == icons->end())
        it = icons->emplace(images[index], QIcon(QPixmap::fromImage(LoadResImage(images[index])))).first;
    row->setIcon(0, it->second);
}

void RegisterWizardImages()
{
    // Index 0 is a plain former, 1 an open hole, 2 the horizontal web, 3 the vertical web and 4
    // both. For 4 all three conditions hold, for 3 just the first and last.
    for (int i = 0; i < 5; ++i)
        RegisterIfMissing(kFormerHoleImages[static_cast<size_t>(i)],
                          Icon([i](QPainter& p) { FormerIcon(p, i > 0, i == 2 || i == 4, i >= 3); }));
    // The index is read as two bits: 1 for the vertical split and 2 for the horizontal one, so 3
    // draws both and 0 neither.
    for (int i = 0; i < 4; ++i)
        RegisterIfMissing(kFormerSplitImages[static_cast<size_t>(i)],
                          Icon([i](QPainter& p) { SplitIcon(p, (i & 1) != 0, (i & 2) != 0); }));
    // The bound must match the size of kSideHoleImages and the kinds that SideHoleIcon tells
    // apart.
    for (int i = 0; i < 11; ++i)
        RegisterIfMissing(kSideHoleImages[static_cast<size_t>(i)],
                          Icon([i](QPainter& p) { SideHoleIcon(p, i); }));
    for (size_t i = 0; i < kNavigationBitmaps.size(); ++i)
    {
        // Pages are numbered from 1, so the first 20 entries get 1 to 20, and the last one, the
        // save button, gets S.
        const QString label =
            i + 1 < kNavigationBitmaps.size() ? QString::number(i + 1) : QStringLiteral("S");
        RegisterIfMissing(kNavigationBitmaps[i], NavigationBitmap(label));
    }
    RegisterIfMissing(kIconImport, Icon(
                                       [](QPainter& p)
                                       {
                                           Sheet(p);
                                           // Import points into the page: the arrow comes from the
                                           // right margin and its tip ends at x 6.
                                           Arrow(p, QPointF(15, 8), QPointF(8, 8), QColor(0, 128, 0));
                                       }));
    RegisterIfMissing(kIconExport, Icon(
                                       [](QPainter& p)
                                       {
                                           Sheet(p);
                                           // Export starts on the page and its tip reaches x 15,
                                           // beyond the page edge at 11.5.
                                           Arrow(p, QPointF(6, 8), QPointF(13, 8), QColor(0, 64, 192));
                                       }));
    RegisterIfMissing(kIcon3D, Icon(
                                   [](QPainter& p)
                                   {
                                       p.setPen(QPen(QColor(0, 64, 160), 1.2));
                                       p.setBrush(QColor(120, 170, 240));
                                       // The three faces meet at (8, 8), and the shade darkens
                                       // from the top over the left to the right face, which gives
                                       // the cube its depth.
                                       const QPointF top[] = {{8, 1}, {15, 4.5}, {8, 8}, {1, 4.5}};
                                       p.drawPolygon(top, 4);
                                       p.setBrush(QColor(60, 110, 200));
                                       const QPointF left[] = {{1, 4.5}, {8, 8}, {8, 15}, {1, 11.5}};
                                       p.drawPolygon(left, 4);
                                       p.setBrush(QColor(30, 70, 150));
                                       const QPointF right[] = {{8, 8}, {15, 4.5}, {15, 11.5}, {8, 15}};
                                       p.drawPolygon(right, 4);
                                   }));
    RegisterIfMissing(kIconSetImage,
                      Icon(
                          [](QPainter& p)
                          {
                              p.setPen(QColor(60, 60, 60));
                              p.setBrush(QColor(170, 215, 255));
                              p.drawRect(QRectF(1.5, 2.5, 13, 11));
                              p.setBrush(QColor(40, 150, 40));
                              // The base at y 13 stays just inside the frame, whose lower edge is
                              // at 13.5.
                              const QPointF hill[] = {{2, 13}, {7, 6}, {10, 10}, {12, 8}, {14, 13}};
                              p.drawPolygon(hill, 5);
                              p.setBrush(QColor(255, 220, 0));
                              p.drawEllipse(QPointF(11.5, 5), 1.5, 1.5);
                          }));
    RegisterIfMissing(kIconDeleteImage, Icon(
                                            [](QPainter& p)
                                            {
                                                p.setPen(QPen(QColor(200, 0, 0), 2.5));
                                                p.drawLine(QPointF(3, 3), QPointF(13, 13));
                                                p.drawLine(QPointF(13, 3), QPointF(3, 13));
                                            }));
    RegisterIfMissing(kIconWeight, Icon(
                                       [](QPainter& p)
                                       {
                                           p.setPen(QColor(40, 40, 40));
                                           p.setBrush(QColor(110, 110, 120));
                                           const QPointF body[] = {{4, 5}, {12, 5}, {15, 15}, {1, 15}};
                                           p.drawPolygon(body, 4);
                                           // Without this the ring would be filled with the grey
                                           // of the body. It spans y 1 to 5 and so touches the
                                           // body's top edge.
                                           p.setBrush(Qt::NoBrush);
                                           p.drawEllipse(QPointF(8, 3), 2, 2);
                                       }));
    RegisterIfMissing(kIconEdit,
                      Icon(
                          [](QPainter& p)
                          {
                              p.setPen(QPen(QColor(0, 0, 0), 1));
                              p.setBrush(QColor(250, 200, 60));
                              const QPointF pencil[] = {{3, 13}, {4, 10}, {12, 2}, {14, 4}, {6, 12}};
                              p.drawPolygon(pencil, 5);
                          }));
    RegisterIfMissing(kIconReset, Icon(
                                      [](QPainter& p)
                                      {
                                          p.setPen(QPen(QColor(0, 110, 0), 2));
                                          // drawArc counts in sixteenths of a degree,
                                          // counter-clockwise from three o'clock. The arc runs
                                          // from 60 to 330 degrees and leaves a quarter open on
                                          // the right, with the arrow placed near its upper end.
                                          p.drawArc(QRectF(2, 2, 12, 12), 60 * 16, 270 * 16);
                                          Arrow(p, QPointF(13, 3.5), QPointF(11, 1.5), QColor(0, 110, 0));
                                      }));
    RegisterIfMissing(kIconFolder, Icon([](QPainter& p) { Folder(p, QColor(250, 215, 100)); }));
    RegisterIfMissing(kIconProject, Icon([](QPainter& p) { Fuselage(p); }));
    RegisterIfMissing(kIconEnterFolder, Icon(
                                            [](QPainter& p)
                                            {
                                                Folder(p, QColor(250, 215, 100));
                                                // Drawn after the folder so that it lies on top; the
                                                // tip at x 14 stays inside the folder's right edge.
                                                Arrow(p, QPointF(3, 9), QPointF(12, 9), QColor(0, 64, 192));
                                            }));
    RegisterIfMissing(kIconClone, Icon(
                                      [](QPainter& p)
                                      {
                                          p.setPen(QColor(80, 80, 80));
                                          p.setBrush(QColor(220, 230, 250));
                                          p.drawRect(QRectF(1.5, 1.5, 8, 9));
                                          p.setBrush(QColor(180, 210, 250));
                                          // The second rectangle is shifted by 5 and 4 and covers
                                          // a corner of the first, so it appears to lie in front.
                                          p.drawRect(QRectF(6.5, 5.5, 8, 9));
                                      }));
    RegisterIfMissing(kIconCopy, Icon(
                                     [](QPainter& p)
                                     {
                                         Sheet(p);
                                         Arrow(p, QPointF(7, 4), QPointF(7, 12), QColor(0, 128, 0));
                                     }));
    RegisterIfMissing(kIconPaste, Icon(
                                      [](QPainter& p)
                                      {
                                          p.setPen(QColor(90, 60, 20));
                                          p.setBrush(QColor(200, 150, 80));
                                          p.drawRect(QRectF(2.5, 2.5, 11, 12));
                                          p.setBrush(Qt::white);
                                          p.drawRect(QRectF(5.5, 5.5, 6, 7));
                                      }));
    RegisterIfMissing(kIconDrawParts, Icon(
                                          [](QPainter& p)
                                          {
                                              Sheet(p);
                                              p.setPen(QPen(QColor(0, 0, 160), 1));
                                              // The ellipse is filled with the white brush left by
                                              // Sheet, as just the pen was changed.
                                              p.drawEllipse(QPointF(7, 7.5), 2.5, 3);
                                          }));
    RegisterIfMissing(kIconCutParts, Icon(
                                         [](QPainter& p)
                                         {
                                             p.setPen(QColor(60, 60, 60));
                                             p.setBrush(QColor(210, 210, 210));
                                             p.drawRect(QRectF(5.5, 0.5, 5, 8));
                                             p.setBrush(QColor(120, 120, 120));
                                             // The tip stops at y 14, just above the line of the
                                             // work surface at 15.
                                             const QPointF bit[] = {{6, 8.5}, {10, 8.5}, {8, 14}};
                                             p.drawPolygon(bit, 3);
                                             p.setPen(QColor(160, 100, 20));
                                             p.drawLine(QPointF(0, 15), QPointF(16, 15));
                                         }));
    RegisterIfMissing(kIconMaterials,
                      Icon(
                          [](QPainter& p)
                          {
                              for (int i = 0; i < 3; ++i)
                              {
                                  p.setPen(QColor(110, 70, 20));
                                  // Each strip is darker than the one above, from (230, 190, 120)
                                  // to (170, 130, 80). A step of 4 with a height of 3 leaves a gap
                                  // of 1 between them.
                                  p.setBrush(QColor(230 - 30 * i, 190 - 30 * i, 120 - 20 * i));
                                  p.drawRect(QRectF(1.5, 2.5 + 4 * i, 13, 3));
                              }
                          }));
    RegisterIfMissing(kIconApply, Icon(
                                      [](QPainter& p)
                                      {
                                          p.setPen(QPen(QColor(0, 120, 0), 2));
                                          p.drawLine(QPointF(3, 8), QPointF(7, 12));
                                          p.drawLine(QPointF(7, 12), QPointF(13, 3));
                                      }));
    RegisterIfMissing(kIconAdd, Icon(
                                    [](QPainter& p)
                                    {
                                        p.setPen(QPen(QColor(0, 90, 200), 3));
                                        p.drawLine(QPointF(8, 2), QPointF(8, 14));
                                        p.drawLine(QPointF(2, 8), QPointF(14, 8));
                                    }));
    RegisterIfMissing(kIconRemove, Icon(
                                       [](QPainter& p)
                                       {
                                           // The same cross as kIconDeleteImage with a pen of 3
                                           // instead of 2.5. The two have separate ids, so an
                                           // existing image can stand in for either one alone.
                                           p.setPen(QPen(QColor(200, 0, 0), 3));
                                           p.drawLine(QPointF(3, 3), QPointF(13, 13));
                                           p.drawLine(QPointF(13, 3), QPointF(3, 13));
                                       }));
}
