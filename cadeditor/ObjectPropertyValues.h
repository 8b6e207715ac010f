/*
 * Reads single property values out of a drawing object for display and comparison. The point
 * getters share one pattern: fetch the point record and, when the object has none, answer with a
 * fixed default, so the caller needs no null check. The two style comparisons go by content and
 * settle the missing-style cases before looking inside.
 */
#pragma once
// The values the object-properties panel compares and edits, read from an object with the
// defaults of an object that lacks the data.
#include "dimensions/DimLinks.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadRichTextData.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"
#include "styles/TextStyle.h"

namespace objprops
{
inline double CircleRadius(const CCadObject& o)
{
    double r = 0.0;
    // An object without a curve reports radius 0.0.
    if (o.curve)
        GeoArcGetRadius(o.curve.get(), &r);
    return r;
}
inline int PointSymbolWord(const CCadObject& o)
{
    const CCadPointData* p = o.GetPointData();
    return p ? p->symbolFlag : 0;
}
inline int PointSizeType(const CCadObject& o)
{
    const CCadPointData* p = o.GetPointData();
    return p ? p->absoluteSize : 0;
}
inline double PointSize(const CCadObject& o)
{
    const CCadPointData* p = o.GetPointData();
    // The fallback is 1.0, unlike the zero of the other numeric point values.
    return p ? p->size : 1.0;
}
inline CString PointSymbolName(const CCadObject& o)
{
    const CCadPointData* p = o.GetPointData();
    return p ? p->symbolName : CString();
}
inline double PointRotation(const CCadObject& o)
{
    const CCadPointData* p = o.GetPointData();
    return p ? p->rotation : 0.0;
}
inline CString TextStyleName(const CCadObject& o)
{
    return o.GetTextStyleName();
}
// Equal records, or both without one.
inline bool SameTextStyle(const CCadObject& a, const CCadObject& b)
{
    const CTextStyle* x = a.GetTextStyle();
    const CTextStyle* y = b.GetTextStyle();
    if (!x || !y)
        return x == y;
    return x->IsEqual(*y) != FALSE;
}
inline CCadRichTextData* RichText(const CCadObject& o)
{
    return o.GetRichTextData();
}
inline CString DimStyleName(const CCadObject& o)
{
    return GetDimStyleName(o);
}
inline bool SameDimStyle(const CCadObject& a, const CCadObject& b)
{
    const CDimStyle* x = GetDimStyle(a);
    const CDimStyle* y = GetDimStyle(b);
    // Two objects without a style match; one with and one without do not. Past this test both
    // pointers can be dereferenced.
    if (!x || !y)
        return x == y;
    return x->IsEqual(*y) != FALSE;
}
} // namespace objprops
