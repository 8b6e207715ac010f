/*
 * Paints the strip of small pictures that shows a layer's switches, and fills a combo with one
 * strip per named layer. FillLayerCombo calls BuildLayerIcon, which has DrawStateCell paint six
 * cells, the caller's colorBox a seventh and DrawCurrentMark an eighth. The pictures enter the
 * combo's image list first and the entries then refer to them by position, so the two passes must
 * keep that order. An icon is a snapshot: a changed layer shows after the next fill.
 */
#include "controls/LayerIcons.h"

#include "controls/ComboBoxSuper.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <vector>

namespace
{
// The order of the enumerators is the order of the cells from the left. It must match the states
// array in BuildLayerIcon, which casts its loop index to this type.
enum class Cell
{
    On,
    Add,
    Lock,
    Select,
    Snap,
    Print
};

// The state cells, drawn in place of the bitmaps of the old resources: coloured when the
// switch is on, a grey outline when it is off.
void DrawStateCell(QPainter& p, const QRect& cell, Cell kind, bool state)
{
    const QColor grey(150, 150, 150);
    // For a 20 x 20 cell at the origin this leaves 3 to 15 on both axes, a drawing area of 13 x 13
    // pixels.
    const QRect r = cell.adjusted(3, 3, -4, -4);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (kind)
    {
    case Cell::On:
        p.setPen(QPen(state ? QColor(150, 110, 0) : grey, 1));
        p.setBrush(state ? QColor(255, 220, 40) : Qt::NoBrush);
        p.drawEllipse(r.adjusted(1, 0, -1, -3));
        p.fillRect(QRect(r.center().x() - 2, r.bottom() - 2, 5, 3), state ? QColor(110, 110, 110) : grey);
        break;
    case Cell::Add:
        p.setPen(QPen(state ? QColor(0, 140, 0) : grey, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(r.center().x(), r.top() + 1, r.center().x(), r.bottom() - 1);
        p.drawLine(r.left() + 1, r.center().y(), r.right() - 1, r.center().y());
        break;
    case Cell::Lock:
    {
        const QRect body(r.left() + 1, r.center().y() - 1, r.width() - 2, r.height() / 2 + 1);
        p.setPen(QPen(state ? QColor(160, 100, 0) : grey, 1.5));
        p.setBrush(Qt::NoBrush);
        // The ellipse reaches down into the body and its upper half is drawn, 180 degrees in Qt's
        // sixteenths of a degree. When off, it is raised by two pixels, so the lock looks open.
        QRect shackle(body.left() + 2, r.top(), body.width() - 4, body.height() + 2);
        if (!state)
            shackle.translate(0, -2);
        p.drawArc(shackle, 0, 180 * 16);
        p.setBrush(state ? QColor(230, 170, 30) : Qt::NoBrush);
        p.drawRect(body);
        break;
    }
    case Cell::Select:
    {
        QPainterPath arrow;
        arrow.moveTo(r.left() + 2, r.top());
        arrow.lineTo(r.left() + 2, r.bottom());
        arrow.lineTo(r.left() + 5, r.bottom() - 4);
        arrow.lineTo(r.left() + 8, r.bottom() + 1);
        arrow.lineTo(r.left() + 10, r.bottom());
        arrow.lineTo(r.left() + 7, r.bottom() - 5);
        arrow.lineTo(r.right(), r.bottom() - 5);
        arrow.closeSubpath();
        p.setPen(QPen(state ? Qt::black : grey, 1));
        p.setBrush(state ? QColor(255, 255, 255) : Qt::NoBrush);
        p.drawPath(arrow);
        break;
    }
    case Cell::Snap:
        p.setPen(QPen(state ? QColor(200, 0, 200) : grey, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(2, 2, -2, -2));
        p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
        p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
        break;
    case Cell::Print:
        p.setPen(QPen(state ? QColor(40, 40, 40) : grey, 1));
        p.setBrush(state ? QColor(200, 210, 230) : Qt::NoBrush);
        p.drawRect(QRect(r.left(), r.top() + 4, r.width(), r.height() - 8));
        p.setBrush(state ? QColor(255, 255, 255) : Qt::NoBrush);
        p.drawRect(QRect(r.left() + 3, r.top(), r.width() - 6, 4));
        p.drawRect(QRect(r.left() + 3, r.bottom() - 4, r.width() - 6, 4));
        break;
    }
    // The stroke goes over the finished symbol for all six kinds, so an off switch can be told
    // without comparing colours.
    if (!state)
    {
        p.setPen(QPen(QColor(200, 0, 0), 1.5));
        p.drawLine(cell.left() + 3, cell.bottom() - 3, cell.right() - 3, cell.top() + 3);
    }
    p.restore();
}

void DrawCurrentMark(QPainter& p, const QRect& cell)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath tick;
    tick.moveTo(cell.left() + 4, cell.center().y());
    tick.lineTo(cell.left() + 8, cell.bottom() - 4);
    tick.lineTo(cell.right() - 3, cell.top() + 4);
    p.setPen(QPen(QColor(0, 120, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.restore();
}
} // namespace

// The positions are fixed for a 160 x 20 pixmap: the states take x = 0 to 119, the colour box
// starts at 120 and the mark at 140. Nothing is scaled, so a smaller size cuts cells off. The
// result is written through out, which must not be null.
void BuildLayerIcon(const CCadLayer& layer, QPixmap* out, const CLayerColorPainter& colorBox, int width,
                    int height, BOOL isCurrent)
{
    QPixmap pixmap(width, height);
    pixmap.fill(QApplication::palette().color(QPalette::Base));
    QPainter p(&pixmap);
    const bool states[] = {layer.on != 0,          layer.add != 0,       layer.lock != 0,
                           layer.CanSelect() != 0, layer.CanSnap() != 0, layer.print != 0};
    for (int i = 0; i < 6; ++i)
        DrawStateCell(p, QRect(i * 20, 0, 20, 20), static_cast<Cell>(i), states[i]);
    const QRect box(120, 0, 20, 20);
    // Calling an empty std::function throws, so without a painter the box keeps the background.
    if (colorBox)
        colorBox(p, box, layer.color);
    if (isCurrent)
        DrawCurrentMark(p, QRect(140, 0, 20, 20));
    // Painting ends before the pixmap is handed over, so out receives a finished picture.
    p.end();
    *out = pixmap;
}

void FillLayerCombo(CCadLayers& layers, CComboBoxSuper* combo, const CLayerColorPainter& colorBox)
{
    QList<QPixmap>& images = combo->GetImageList();
    images.clear();
    // Maps a layer index to its image position, since skipped layers leave gaps. With layers 0 and
    // 2 named and 1 not, it becomes 0, -1, 1. The second loop applies the same name test, so it
    // does not read a -1.
    std::vector<int> imageOf(static_cast<size_t>(layers.GetSize()), -1);
    for (int i = 0; i < layers.GetSize(); ++i)
    {
        if (!layers.IsNamedLayer(i))
            continue;
        QPixmap icon;
        BuildLayerIcon(*layers.GetAt(i), &icon, colorBox, 160, 20, i == layers.GetCurrent());
        imageOf[static_cast<size_t>(i)] = static_cast<int>(images.size());
        images.append(icon);
    }
    combo->clear();
    for (int i = 0; i < layers.GetSize(); ++i)
    {
        if (!layers.IsNamedLayer(i))
            continue;
        const int item = combo->AddString("  " + layers.GetAt(i)->name);
        combo->SetItemValue(item, i);
        combo->SetItemImage(item, imageOf[static_cast<size_t>(i)]);
    }
    // No layer has the index -1, so a handler can tell this entry from a layer. It is given no
    // image.
    const int manager = combo->AddString("  Layer manager....");
    combo->SetItemValue(manager, -1);
}
