#pragma once
// The grid of the CAD and CAM views: a small cross at every node of the options' grid
// (size, angle and offset) inside the visible area, clipped to the world rectangle; nothing
// when the nodes would lie 10 pixels apart or closer.
#include "core/RectD.h"
#include "platform/afx/AfxTypes.h"

class CDrawSink;
class CViewMapping;

void DrawViewGrid(CDrawSink* sink, const CViewMapping& mapping, const CRectD& visible, const CRectD& world,
                  COLORREF color);
