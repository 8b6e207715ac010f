#pragma once
// What every dimension kind offers beside its own geometry: the type test, its style
// copy, the colours and linetypes its style gives to its lines, the text colour and
// background of its generated texts, its measured value and user text, its arrowheads.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

class CCadDC;
class CCadObject;
class CDimStyle;
class CLineType;

// Kinds 17 to 23.
BOOL IsDimension(const CCadObject& obj);
// The style copy of a dimension; null for another kind or without data.
CDimStyle* GetDimStyle(const CCadObject& obj);
CString GetDimStyleName(const CCadObject& obj);
// Copies the style into the dimension's copy and rebuilds it; nothing for other kinds.
void SetDimStyle(CCadObject& obj, const CDimStyle* style);
// The style's text colour (the dimension's own for ByBlock) on every generated text.
void UpdateDimTextColor(CCadObject& obj);
void GetDimLineStyle(CCadObject& obj, CCadDC* dc, short* color, const CLineType** linetype);
void GetExtLineStyle(CCadObject& obj, CCadDC* dc, short* color, const CLineType** linetype1,
                     const CLineType** linetype2);
// The background of the generated texts: mode OPAQUE or TRANSPARENT and its colour; FALSE
// when the style leaves the target's background as it is.
BOOL GetDimTextBackground(const CCadObject& obj, CCadDC* dc, int* mode, COLORREF* color);
// Kinds 17 to 21; the angular kind sets isAngle.
double GetMeasuredValue(const CCadObject& obj, int* isAngle);
CString GetDimText(const CCadObject& obj);
void SetDimText(CCadObject& obj, const CString& text);

struct CDimArrowheads
{
    int style1 = -1;
    double size1 = 0.0;
    VERTEX tip1;
    double angle1 = 0.0;
    int style2 = -1;
    double size2 = 0.0;
    VERTEX tip2;
    double angle2 = 0.0;
};
// The arrowheads of the kind's drawing, for the DXF export; styles -1 where none.
CDimArrowheads GetArrowheads(const CCadObject& obj);
