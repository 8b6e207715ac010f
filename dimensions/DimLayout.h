#pragma once
// What the dimension kinds share: the text block, the rotated text box and its
// intersections, the range wrap of text angles, the stroke and arrowhead colours, and the
// seam through which the generated texts become text entities.
#include "core/Finite.h"
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <initializer_list>
#include <vector>

class CCadDC;
class CCadObject;
class CDimStyle;
class CDimTail;
class CLineType;
class CTextStyle;
struct GeoCurve;

// Alignment codes of texts.
inline constexpr int kTextMiddleCentre = 4;
inline constexpr int kTextTopCentre = 8;
inline constexpr int kTextBottomCentre = 14;

// One text of a dimension's text block.
struct CDimTextItem
{
    CString text;
    VERTEX position;
    double angle = 0.0;
    double height = 0.0;
    int alignment = kTextMiddleCentre;
};

// The seam that turns a text item into a text entity; by default a text entity made with
// SetText. Set to null, the items are kept but make no entity.
using DimTextMaker = void (*)(CCadObject* target, const CDimTextItem& item, const CTextStyle& style);
DimTextMaker SetDimTextMaker(DimTextMaker maker);
DimTextMaker GetDimTextMaker();

// A rectangle of half sizes hw, hh centred on c and turned by angle.
struct CDimBox
{
    VERTEX c;
    double hw = 0.0;
    double hh = 0.0;
    double angle = 0.0;

    void Corners(VERTEX out[4]) const;
    bool Contains(const VERTEX& p) const;
    // Crossings of the segment a-b with the outline, ordered from a; at most two.
    int Intersect(const VERTEX& a, const VERTEX& b, VERTEX out[2]) const;
    // The closed polyline of the outline.
    GeoCurve* MakeCurve() const;
};

// The texts of the block at P turned by a (shared by every measuring kind).
void LayoutDimTextBlock(const CDimStyle& style, const VERTEX& p, double a, const CString texts[8],
                        const double widths[9], const double heights[9], std::vector<CDimTextItem>& out);

// Adds or takes the range's width until the value lies in lo..hi; outside -100..100: 0.
double WrapRange(double value, double lo, double hi);

// Segment-segment crossing; false when parallel or apart.
bool IntersectSegments(const VERTEX& a1, const VERTEX& a2, const VERTEX& b1, const VERTEX& b2, VERTEX* out);
// Two points equal within the sum of absolute differences 1e-7.
bool SameDimPoint(const VERTEX& a, const VERTEX& b, double tolerance = 1e-7);
VERTEX DimPoint(double x, double y);
double DimDistance(const VERTEX& a, const VERTEX& b);

// Arrowhead kinds 4, 5, 18 and 19 end a dimension line like a tick.
bool IsTickArrow(int kind);

// The pattern a linetype mode selects: -3 none, -2 the object's, -1 its layer's, other
// values the style's embedded linetype. Null for a solid line.
const CLineType* ResolveDimLinetype(CCadDC* dc, const CCadObject* obj, int mode, const CLineType& embedded);
// The RGB of a style colour (-2 ByBlock: the object's, -1 ByLayer, 0..255 the palette).
COLORREF ResolveDimColor(CCadDC* dc, const CCadObject* obj, int color);

// The tail's texts as entities of its container (through the seam), in the text colour.
void MakeDimTextObjects(CDimTail& tail, const CCadObject& owner);
// Draws the generated objects with the style's text background.
void DrawDimGeneratedObjects(CCadDC* dc, const CCadObject& owner, const CDimTail& tail);
