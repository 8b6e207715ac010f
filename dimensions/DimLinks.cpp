/*
 * Gives callers one way to read and change a dimension of whatever kind. Functions first find the
 * data behind the object, either the part shared by the measuring kinds or that of a tolerance
 * frame or leader, and do nothing or return a default when there is none. Each dimension holds its
 * own style copy, so a change of style or text alters that copy or text and then runs the update
 * of its kind. Colour, linetype and arrowhead queries resolve the style's special values against
 * the object, its layer and the drawing context.
 */
#include "dimensions/DimLinks.h"

#include "dimensions/DimArcLayout.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKindOps.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"

#include <cmath>

namespace
{
// Covers the kinds from linear to radial, which share this data part. Tolerance frames and leaders
// have classes of their own and give null here, so callers handle them separately.
CDimTail* TailOf(const CCadObject& obj)
{
    if (obj.type < CAD_OBJ_DIM_LINEAR || obj.type > CAD_OBJ_DIM_RADIAL)
        return nullptr;
    return dynamic_cast<CDimTail*>(obj.data.get());
}

// Falls back when there is no context or layer table, or when the layer index is out of range.
short LayerColor(const CCadObject& obj, CCadDC* dc, short fallback)
{
    if (dc && dc->layers && obj.layer >= 0 && obj.layer < dc->layers->GetSize())
        return static_cast<short>(dc->layers->GetAt(obj.layer)->color);
    return fallback;
}

const CLineType* Linetype(CCadObject& obj, CCadDC* dc, int mode, const CLineType& own)
{
    return ResolveDimLinetype(dc, &obj, mode, own);
}
} // namespace

BOOL IsDimension(const CCadObject& obj)
{
    return obj.type >= CAD_OBJ_DIM_LINEAR && obj.type <= CAD_OBJ_LEADER;
}

// The pointer belongs to the object's data: do not delete it, and do not keep it after the data is
// replaced.
CDimStyle* GetDimStyle(const CCadObject& obj)
{
    if (!IsDimension(obj) || !obj.data)
        return nullptr;
    if (CDimTail* t = TailOf(obj))
        return t->style.get();
    if (auto* t = dynamic_cast<CCadToleranceData*>(obj.data.get()))
        return t->style.get();
    if (auto* l = dynamic_cast<CCadLeaderData*>(obj.data.get()))
        return l->style.get();
    return nullptr;
}

CString GetDimStyleName(const CCadObject& obj)
{
    const CDimStyle* s = GetDimStyle(obj);
    return s ? s->name : CString();
}

void SetDimStyle(CCadObject& obj, const CDimStyle* style)
{
    CDimStyle* own = GetDimStyle(obj);
    if (!own || !style)
        return;
    // Copies the values, so later changes to the passed style do not reach this dimension.
    own->Assign(*style);
    const DimKindOps* k = FindDimKindOps(obj.type);
    // A kind without an entry in the table has its caches dropped as well, since no update follows
    // that could renew them.
    if (!k || k->styleDropsCaches)
        obj.data->DropDisplayCaches();
    if (k)
        k->update(obj);
}

void UpdateDimTextColor(CCadObject& obj)
{
    const CDimStyle* s = GetDimStyle(obj);
    if (!s)
        return;
    // A text colour of -2 stands for the object's own colour.
    const short color = s->textColor == -2 ? obj.color : s->textColor;
    CGVKCurves* generated = nullptr;
    if (CDimTail* t = TailOf(obj))
        generated = t->generated.get();
    else if (auto* l = dynamic_cast<CCadLeaderData*>(obj.data.get()))
        generated = l->generated.get();
    else if (auto* f = dynamic_cast<CCadToleranceData*>(obj.data.get()))
        generated = f->generated.get();
    if (!generated)
        return;
    // A frame's entries are all its texts: value texts and symbol strokes.
    auto colourEntries = [color](const CCadObject& frame)
    {
        if (CCadToleranceData* f = GetToleranceData(frame))
            for (const auto& o : *f->generated)
                o->color = color;
    };
    auto colourFrame = [&](CCadObject& frame)
    {
        frame.color = color;
        colourEntries(frame);
    };
    if (obj.type == CAD_OBJ_TOLERANCE_FRAME)
    {
        colourEntries(obj);
        return;
    }
    // For measuring kinds only texts are recoloured, and other generated objects keep their
    // colour. A leader may also carry a tolerance frame, which needs both its own colour and that
    // of its entries set.
    for (const auto& o : *generated)
        if (o->type == CAD_OBJ_TEXT)
            o->color = color;
        else if (obj.type == CAD_OBJ_LEADER && o->type == CAD_OBJ_TOLERANCE_FRAME)
            colourFrame(*o);
}

// Either output may be null when it is not wanted. Without a style nothing is written, so callers
// should set their variables beforehand.
void GetDimLineStyle(CCadObject& obj, CCadDC* dc, short* color, const CLineType** linetype)
{
    const CDimStyle* s = GetDimStyle(obj);
    if (!s)
        return;
    if (color)
    {
        short c = s->dimLineColor;
        // The value -2 takes the object's colour, and an object colour of -1 leads on to the
        // layer. With style -2, object -1 and layer colour 3 the result is 3; without a usable
        // layer it stays -1.
        if (c == -2)
            c = obj.color == -1 ? LayerColor(obj, dc, -1) : obj.color;
        else if (c == -1)
            c = LayerColor(obj, dc, -1);
        *color = c;
    }
    if (linetype)
        *linetype = Linetype(obj, dc, s->dimLineLinetypeMode, s->dimLineLinetype);
}

// Each of the three outputs is optional, and the two extension lines have separate linetypes.
void GetExtLineStyle(CCadObject& obj, CCadDC* dc, short* color, const CLineType** linetype1,
                     const CLineType** linetype2)
{
    const CDimStyle* s = GetDimStyle(obj);
    if (!s)
        return;
    if (color)
    {
        short c = s->extLineColor;
        if (c == -2)
            c = obj.color;
        else if (c == -1)
            c = LayerColor(obj, dc, -1);
        *color = c;
    }
    if (linetype1)
        *linetype1 = Linetype(obj, dc, s->extLine1LinetypeMode, s->extLine1Linetype);
    if (linetype2)
        *linetype2 = Linetype(obj, dc, s->extLine2LinetypeMode, s->extLine2Linetype);
}

BOOL GetDimTextBackground(const CCadObject& obj, CCadDC* dc, int* mode, COLORREF* color)
{
    const CDimStyle* s = GetDimStyle(obj);
    if (!s || !dc)
        return FALSE;
    const int fill = s->textFill;
    // No colour is written for a transparent background, so callers must look at mode before using
    // it.
    if (fill == -10)
    {
        *mode = TRANSPARENT;
        return TRUE;
    }
    *mode = OPAQUE;
    // The background colour of the target, or white on a printer.
    if (fill == -11)
    {
        *color = dc->IsPrinting() ? 0xFFFFFF : dc->backgroundColor;
    }
    else if (fill == -2)
    {
        *color = dc->ResolveColor(&obj);
    }
    else if (fill == -1)
    {
        // The mode is already OPAQUE at this point but the colour is not written, so both outputs
        // count only after TRUE.
        if (!dc->layers || !dc->colorTable || obj.layer < 0 || obj.layer >= dc->layers->GetSize())
            return FALSE;
        *color = dc->PaletteRGB(dc->layers->GetAt(obj.layer)->color);
    }
    else
    {
        *color = dc->PaletteRGB(fill);
    }
    return TRUE;
}

// isAngle may be null; otherwise it is cleared first, so it is valid even when the result is 0 for
// lack of a measured value.
double GetMeasuredValue(const CCadObject& obj, int* isAngle)
{
    if (isAngle)
        *isAngle = 0;
    const CDimTail* t = TailOf(obj);
    if (!t)
        return 0.0;
    double value = 0.0;
    obj.data->GetKindLength(&value);
    if (obj.type == CAD_OBJ_DIM_ANGULAR && isAngle)
        *isAngle = 1;
    return value;
}

// Returns the stored text, in which SetDimText has already replaced the codes: "45%%d" comes back
// with a degree sign.
CString GetDimText(const CCadObject& obj)
{
    const CDimTail* t = TailOf(obj);
    return t ? t->textOverride : CString();
}

void SetDimText(CCadObject& obj, const CString& text)
{
    CDimTail* t = TailOf(obj);
    if (!t)
        return;
    // The new text may have another size, which can move text, arrows and gap, so the kind's
    // layout runs again below.
    t->textOverride = ReplaceDimTextCodes(text);
    if (obj.type == CAD_OBJ_DIM_LINEAR)
        UpdateLinearDim(obj);
    else if (obj.type == CAD_OBJ_DIM_RADIAL)
        UpdateRadialDim(obj);
    else if (obj.type == CAD_OBJ_DIM_ARC_LENGTH)
        UpdateArcLengthDim(obj);
    else if (obj.type == CAD_OBJ_DIM_ANGULAR)
        UpdateAngularDim(obj);
    else if (obj.type == CAD_OBJ_DIM_ORDINATE)
        UpdateOrdinateDim(obj);
    else
        t->FreeTextFrame();
}

// Repeats the choices of the drawing without drawing. The sizes are filled in whenever there is a
// style, so a style of -1, not a size of 0, tells that an arrowhead is absent.
CDimArrowheads GetArrowheads(const CCadObject& obj)
{
    CDimArrowheads a;
    const CDimStyle* s = GetDimStyle(obj);
    if (!s)
        return a;
    const double size = static_cast<double>(s->arrowSize) * static_cast<double>(s->overallScale);
    a.size1 = a.size2 = size;
    if (const CCadLinearDimData* d = GetLinearDimData(obj))
    {
        // The mark UpdateLinearDim leaves when outside arrows are suppressed: the gap starts at
        // the line start.
        if (s->suppressOutsideDimLines == 1 &&
            std::fabs(d->lineStart.x - d->gapStart.x) + std::fabs(d->lineStart.y - d->gapStart.y) <= 1e-7)
            return a;
        const bool broken = !SameDimPoint(d->gapStart, d->gapEnd);
        if (s->suppressDimLine1 != 1)
        {
            // The direction comes from the gap end on a broken line and from the opposite foot on
            // a whole one, as in DrawLinearDim.
            const VERTEX& q = broken ? d->gapStart : d->lineEnd;
            a.style1 = s->arrow1;
            a.tip1 = d->lineStart;
            a.angle1 = std::atan2(d->lineStart.y - q.y, d->lineStart.x - q.x);
        }
        if (s->suppressDimLine2 != 1)
        {
            const VERTEX& q = broken ? d->gapEnd : d->lineStart;
            a.style2 = s->arrow2;
            a.tip2 = d->lineEnd;
            a.angle2 = std::atan2(d->lineEnd.y - q.y, d->lineEnd.x - q.x);
        }
    }
    else if (const CCadRadialDimData* r = GetRadialDimData(obj))
    {
        a.style1 = s->arrow1;
        a.tip1 = GetRadialDimPoint(obj);
        // A leader that reaches the radius or beyond comes from outside, so its head is turned to
        // point inwards. With dimAngle 0 and radius 5, a distance of 8 gives pi and a distance of
        // 3 gives 0.
        a.angle1 = r->leaderDistance >= r->radius ? r->dimAngle + M_PI : r->dimAngle;
    }
    else if (obj.type == CAD_OBJ_DIM_ARC_LENGTH || obj.type == CAD_OBJ_DIM_ANGULAR)
    {
        // Both kinds are reduced to an arc with centre, radius and two angles, so one function
        // places their heads.
        CDimArcArrowheads arc;
        if (const CCadArcLengthDimData* l = GetArcLengthDimData(obj))
            arc =
                GetDimArcArrowheads(*s, CDimArc{l->centre, l->dimArcRadius, l->startAngle, l->endAngle}, *l);
        else if (const CCadAngularDimData* g = GetAngularDimData(obj))
            arc = GetDimArcArrowheads(*s, CDimArc{g->vertex, g->arcRadius, g->startAngle, g->endAngle}, *g);
        a.style1 = arc.style1;
        a.tip1 = arc.tip1;
        a.angle1 = arc.angle1;
        a.style2 = arc.style2;
        a.tip2 = arc.tip2;
        a.angle2 = arc.angle2;
    }
    else if (const CCadLeaderData* l = GetLeaderData(obj))
    {
        // The arrowhead the leader draws: the style's leader arrowhead, at the first vertex.
        GeoPoint t{};
        // A zero tangent has no direction, and fewer than two vertices make no line; either way no
        // head is reported.
        if (obj.curve && l->vertices.GetSize() >= 2 && GeoCurveStartTangent(obj.curve.get(), &t) &&
            (t.x != 0.0 || t.y != 0.0))
        {
            a.style1 = s->leaderArrow;
            a.tip1 = *l->vertices.GetAt(0);
            // The tangent runs from the tip into the line, and the head points the other way:
            // tangent (1,0) gives the angle pi.
            a.angle1 = std::atan2(t.y, t.x) + M_PI;
        }
    }
    return a;
}
