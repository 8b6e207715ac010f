#pragma once
// What the arc-length and the angular dimensions share: both draw a dimension arc about a
// centre between two radial extension lines, and lay their text out along it.
#include "core/VertexList.h"

#include <functional>

class CCadDC;
class CCadObject;
class CDimStyle;
class CLineType;
class CLineTypePath;
struct CDimArcFields;
struct CDimBox;
struct GeoCurve;

// The dimension arc: centre, radius, start and end angle (the arc runs from s over e - s).
struct CDimArc
{
    VERTEX c;
    double R = 0.0;
    double s = 0.0;
    double e = 0.0;

    VERTEX At(double angle) const;
    VERTEX Start() const { return At(s); }
    VERTEX End() const { return At(e); }
    VERTEX Mid() const { return At(s + (e - s) / 2); }
    // Crossings of the arc with the box outline; their angles lie in s .. s + 2 pi.
    int IntersectBox(const CDimBox& box, double angles[8]) const;
    // The arc meets the box: crosses its outline or has an end inside.
    bool Meets(const CDimBox& box) const;
};

// Appends the arc to a polyline curve (split where it would pass a half turn; at most one
// turn). Nothing for a radius at or below 1e-7, a sweep of nothing or values not finite.
// Returns where the curve now ends: the arc's end, or its start when nothing was added.
VERTEX AppendDimArcToCurve(GeoCurve* curve, const CDimArc& arc);

// Which of text (T wide) and arrowheads (A for both) stay inside an arc of length L.
void FitDimArc(const CDimStyle& st, bool userTextPosition, double T, double A, double L, bool* textInside,
               bool* arrowsInside);

// The fit of the update for a text of size W x H: true when the arrowheads go outside.
bool DimArcArrowsOutside(const CDimStyle& st, const CDimArc& arc, double W, double H, bool userTextPosition);

// Text angle, text position, gap angles and connector of an arc dimension of text size
// W x H. onCurve tells whether a text position lies on the dimension within the pick
// tolerance; singlePrecisionStub computes the outside stub angle in single precision.
void UpdateDimArcLayout(const CDimStyle& st, const CDimArc& arc, double W, double H, CDimArcFields& f,
                        const std::function<bool(const VERTEX&)>& onCurve, bool singlePrecisionStub);

// The dimension arc (broken by the gap angles) and the connector. lengthenSingle: an
// unbroken arc also runs on past tick-like ends.
void AddDimArcStrokes(CLineTypePath& path, const CDimStyle& st, const CDimArc& arc, const CDimArcFields& f,
                      const CLineType* lt, double scale, bool lengthenSingle);

// A straight or arc stroke, dashed when a linetype is given.
void AddDimLine(CLineTypePath& path, const VERTEX& a, const VERTEX& b, const CLineType* lt, double scale);
void AddDimArc(CLineTypePath& path, const VERTEX& c, double r, double start, double sweep,
               const CLineType* lt, double scale);

// The arrowheads at the ends of the dimension arc: styles -1 where none.
struct CDimArcArrowheads
{
    int style1 = -1;
    VERTEX tip1;
    double angle1 = 0.0;
    int style2 = -1;
    VERTEX tip2;
    double angle2 = 0.0;
    double size = 0.0;
};
CDimArcArrowheads GetDimArcArrowheads(const CDimStyle& st, const CDimArc& arc, const CDimArcFields& f);

// The two arrowheads at the ends of the dimension arc.
void DrawDimArcArrowheads(CCadDC* dc, const CCadObject& obj, const CDimStyle& st, const CDimArc& arc,
                          const CDimArcFields& f);

// What the two arc kinds draw once built: extension strokes, dots at the three defining
// points, the dimension strokes, the text frame, the arrowheads and the texts.
class CDimTail;
void DrawDimArcKind(CCadDC* dc, CCadObject& obj, const CDimTail& tail, const CDimArcFields& f,
                    const CDimArc& arc, const VERTEX (&dots)[3]);

// Draws a stroke cache in a colour of the style (-2 the object's, -1 its layer's, else the
// palette's) with the pen width of a lineweight (when 0 or more and the context forces
// none); the pen is as before afterwards.
void DrawDimStrokes(CCadDC* dc, const CCadObject& obj, short weight, short color, const CLineTypePath& path);
// One arrowhead, outline and core, in a colour of the style.
void DrawDimArrowhead(CCadDC* dc, const CCadObject& obj, int style, double size, double x, double y,
                      double direction, short color);
