#pragma once
// The images of hatch patterns and text styles in their pickers: a hatched rectangle
// and a sample text, each drawn by the render context as in a drawing.
#include "platform/afx/AfxTypes.h"

#include <QImage>

class CHatchPattern;
class CLineType;
class CTextStyle;
class CCadColorTable;

// cx x cy, the rectangle (margin, margin) .. (cx - margin - 1, cy - margin - 1) hatched
// in colour 7; white or window-colour background. A null image for a size below 1.
QImage MakeHatchPreview(const CHatchPattern& pattern, int cx, int cy, int margin,
                        const CCadColorTable* colors, BOOL whiteBackground);
// cx x cy, "Aa%%uBbCc%%uDc" above 70 pixels wide and "Aa%%uBb" otherwise, at height 10,
// fitted into the image and drawn in black. A null image for a size below 1.
QImage MakeTextStylePreview(const CTextStyle& style, int cx, int cy, BOOL whiteBackground);
// cx x cy, window-colour background, one line across the middle in this linetype, drawn
// in colour 0 at one pixel per unit. A null image for a size below 1.
QImage MakeLineTypePreview(const CLineType& linetype, int cx, int cy);
// Replaces the bitmap by a width x height image of the window colour with one black line
// across the middle at the lineweight (0.01 mm), at 0.05 pixels per hundredth (1 mm is
// 5 pixels). FALSE for a size below 1.
BOOL MakeLineWeightBitmap(int value, QImage& bitmap, int width, int height);
