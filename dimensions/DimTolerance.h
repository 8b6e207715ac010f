#pragma once
// Tolerance frames (kind 22): stacked rows of boxed cells; the symbol characters are drawn
// with strokes of our own.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"

#include <vector>

class CCadDC;
class CCadObject;
class CCadToleranceData;
class CDimStyle;
class CToleranceCells;

// A symbol character one unit high, its middle line at y = 0, starting at x = 0.
struct CToleranceGlyph
{
    struct Point
    {
        double x, y;
    };
    double advance = 0.0;
    std::vector<std::vector<Point>> strokes;
};

// The strokes of a symbol code; a code without a symbol gets an empty box.
const CToleranceGlyph& GetToleranceGlyph(BYTE code);

void SetToleranceFrame(CCadObject& obj, VERTEX insertion, double angle, const CToleranceCells* cells,
                       const CDimStyle* style);
// Lays the cells out again (texts and symbols, turned by the angle) and rebuilds the outline.
void UpdateToleranceFrame(CCadObject& obj);
// widths[0..3] the rows' widths, widths[4 + 4k + r] cell k of row r; heights[1..4] the rows'
// heights, heights[0] their sum. With create the texts and symbols become generated objects,
// turned about the insertion point by the angle.
void LayoutToleranceFrame(CCadObject& obj, double widths[28], double heights[5], BOOL create);
BOOL BuildToleranceFrameStrokes(CCadObject& obj, CCadDC* dc);
BOOL DrawToleranceFrame(CCadObject& obj, CCadDC* dc);
BOOL GetToleranceFrameInsertPoint(const CCadObject& obj, VERTEX* out);
double GetToleranceFrameAngle(const CCadObject& obj);
CCadToleranceData* GetToleranceData(const CCadObject& obj);
