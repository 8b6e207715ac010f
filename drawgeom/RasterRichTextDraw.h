#pragma once
// Drawing rows of raster images and rich-text boxes, and the checker overlay of selected
// boxes.
#include "platform/afx/AfxTypes.h"

class CCadObject;
class CCadDC;

void DrawRasterKind(CCadObject* o, CCadDC* dc);
void DrawRichTextKind(CCadObject* o, CCadDC* dc);

// An 8 x 8 checker xor-ed over the pixel rectangle: grey 96 for a negative colour, else the
// colour at half strength.
void DrawSelectionPattern(CCadDC* dc, int left, int top, int right, int bottom, int color);
