#pragma once
// What the side and top overviews of the box dialog and of the boxes and decks pages share:
// the wing elements in the view, and the project's full picture laid under the drawing.
#include "core/RectD.h"
#include "platform/afx/AfxTypes.h"

#include <functional>

class CCadDrawing;
class CChildCadViewer;
class CGVKCurves;
class CProgetto;

// The view entities of the element lists that draw none themselves yet (wing fairings,
// rudder fairings, canopy slots): filled by their owners; while empty they add nothing.
using WingElementsViewAdder = std::function<void(const CProgetto& project, CGVKCurves& out, bool side)>;
void SetWingElementsViewAdder(WingElementsViewAdder adder);

// The side (or top) view entities of the wing and rudder slots, none current, and of the
// lists the adder fills. The canopy slots are part of the side view only.
void AddWingElementsViewEntities(CGVKCurves& out, const CProgetto& project, bool side);
// For each built wing slot whose first application reaches the decks: its cut region (fill
// transparency 10) and a point at its nose.
void AddWingSlotDeckRegions(CGVKCurves& out, const CProgetto& project);

// The state of the picture under one view drawing.
struct CViewBackground
{
    bool shown = false;
    double dx = 0.0, dy = 0.0;
};
// With a picture loaded: the offset of the fuselage in the full picture (x1ImmagineFullMM and
// the view's y), the picture placed under the drawing when the extents were just taken, and
// every object moved by the offset. Without one the offset is 0 and the picture removed.
CViewBackground PlaceViewBackground(CCadDrawing& drawing, const CProgetto& project, bool side,
                                    bool extentsJustTaken);
// The window shows the drawing over the stored extents moved by the offset and grown by 5 %,
// and reports points in fuselage coordinates.
void ApplyViewBackground(CChildCadViewer& preview, CCadDrawing* drawing, const CRectD& extents,
                         const CViewBackground& background);
