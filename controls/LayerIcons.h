#pragma once
// The layer pickers' pictures of a layer table: the icon strip of a layer and the filling
// of a picker with the named layers.
#include "drawing/CadLayers.h"

#include <QPixmap>

#include <functional>

class QPainter;
class QRect;
class CComboBoxSuper;

// Paints the 20 x 20 colour box of a palette index; the palette belongs to the drawing's
// styles, so the caller supplies it.
using CLayerColorPainter = std::function<void(QPainter& painter, const QRect& box, int color)>;

// The strip of state cells (on, add, lock, can select, can snap, print), the colour box
// and, for the current layer, the current mark, 20 pixels each from the left.
void BuildLayerIcon(const CCadLayer& layer, QPixmap* out, const CLayerColorPainter& colorBox, int width,
                    int height, BOOL isCurrent);

// Refills a layer picker: an icon per named layer, "  name" with the layer index as value,
// and last "  Layer manager...." with the value -1.
void FillLayerCombo(CCadLayers& layers, CComboBoxSuper* combo, const CLayerColorPainter& colorBox);
