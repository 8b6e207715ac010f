#pragma once
// Gallery panels: entities drawn into a window-sized picture, and the four panels of a
// gallery (plain and selected, on white and on black).

#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "platform/gdi/PainterSink.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <vector>

// The entities drawn as a pass into a width x height picture showing world, selected or not.
inline QImage RenderEntityPanel(const std::vector<std::unique_ptr<CCadObject>>& entities, COLORREF background,
                                bool selected, const CRectD& world, CHatchTable* hatches = nullptr,
                                int width = 480, int height = 220)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
    CCadLayers layers;
    CCadColorTable colors;
    std::vector<CCadObject*> objects;
    for (const auto& o : entities)
    {
        if (selected)
            o->flags |= CADOBJ_SELECTED;
        objects.push_back(o.get());
    }
    CPainterSink sink(&img);
    CViewMapping m;
    m.ZoomToRect(CRect(0, 0, width, height), world, 1, 0);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.backgroundColor = background;
    dc.colorTable = &colors;
    dc.hatches = hatches;
    dc.BeginDraw();
    DrawEntityPass(&dc, &layers, objects);
    dc.EndDraw();
    return img;
}

// Plain and selected side by side, on white above and on black below.
inline QImage FourPanelGallery(int panelWidth, int panelHeight,
                               const std::function<QImage(COLORREF background, bool selected)>& render)
{
    QImage gallery(2 * panelWidth, 2 * panelHeight, QImage::Format_RGB32);
    QPainter p(&gallery);
    p.drawImage(0, 0, render(0xFFFFFF, false));
    p.drawImage(panelWidth, 0, render(0xFFFFFF, true));
    p.drawImage(0, panelHeight, render(0, false));
    p.drawImage(panelWidth, panelHeight, render(0, true));
    return gallery;
}
