// DIMENSION and LEADER entities into dimension and leader objects, with the dimension style
// assembled from the drawing's styles and the entity's overrides.
#include "core/VertexList.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/Arrowheads.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfImport.h"
#include "styles/DimStyle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

namespace
{

constexpr double kDimDegToRad = std::numbers::pi / 180.0;

// Colour numbers up to 255 pass through as they are, and larger ones become -1: 7 stays 7, while
// 256, the DXF number for "by layer", gives -1.
std::int16_t DimColour(int c)
{
    return std::int16_t(c > 255 ? -1 : c);
}

// Compares with zero instead of casting, because a plain cast to BYTE keeps only the low eight
// bits and would turn 256 into 0.
BYTE Flag(int v)
{
    return BYTE(v != 0 ? 1 : 0);
}

// The Z of the DXF point is dropped, as the drawing's vertices are filled in the plane only. The
// flag 1 is the same value DxfConvertLeader gives to its vertices.
VERTEX Vertex(const DXF_POINT3& p)
{
    VERTEX v;
    v.x = p.x;
    v.y = p.y;
    v.flag = 1;
    return v;
}

} // namespace

int DxfArrowheadKind(const char* name)
{
    if (!name || !name[0])
        return 0;
    // The built-in arrows' block names carry a leading underscore.
    if (name[0] == '_')
        ++name;
    // The table is built on the first call and shared by the later ones, so a file with many
    // dimensions doesn't build it again for each arrow name.
    static const CArrowStyles styles;
    return styles.FindIndex(CString(name));
}

void DxfApplyDimText(CDimStyle& s, int code, const char* value)
{
    switch (code)
    {
    case 3:
    {
        // "<>" marks where the value goes between a prefix and a suffix.
        const CString post(value);
        // "R<> mm" gives the prefix "R" and the suffix " mm"; the 2 in Mid(at + 2) steps over the
        // marker. Without a marker the whole string is the suffix, and the prefix the style
        // already had stays.
        if (const int at = post.Find("<>"); at >= 0)
        {
            s.prefix = post.Left(at);
            s.suffix = post.Mid(at + 2);
        }
        else
            s.suffix = post;
        break;
    }
    case 4:
        s.altSuffix = value;
        break;
    case 5:
        s.leaderArrow = std::int16_t(DxfArrowheadKind(value));
        break;
    case 6:
        s.arrow1 = std::int16_t(DxfArrowheadKind(value));
        break;
    case 7:
        s.arrow2 = std::int16_t(DxfArrowheadKind(value));
        break;
    default:
        break;
    }
}

void DxfApplyDimReal(CDimStyle& s, int code, double v)
{
    // An infinite or NaN value is dropped, so the style keeps what it had from its base style or
    // its default.
    if (!std::isfinite(v))
        return;
    switch (code)
    {
    case 40:
        s.overallScale = float(v);
        break;
    case 41:
        s.arrowSize = float(v);
        break;
    case 42:
        s.extLineOffset = float(v);
        break;
    case 43:
        s.baselineSpacing = float(v);
        break;
    case 44:
        s.extLineExtension = float(v);
        break;
    case 45:
        s.roundOff = v;
        break;
    case 46:
        s.dimLineExtension = float(v);
        break;
    case 47:
        s.upperTolerance = v;
        break;
    case 48:
        s.lowerTolerance = v;
        break;
    case 140:
        s.textHeight = float(v);
        break;
    case 141:
        s.centerMarkSize = float(v);
        break;
    case 143:
        s.altFactor = v;
        break;
    case 146:
        s.toleranceHeightFactor = float(v);
        break;
    case 147:
        s.textGap = float(v);
        break;
    case 148:
        s.altRoundOff = v;
        break;
    default:
        break;
    }
}

void DxfApplyDimInt(CDimStyle& s, int code, int v)
{
    // Clamped before narrowing, so 40000 becomes 32767 and doesn't wrap to a negative number. The
    // colours, flags and other cases that read v directly do their own mapping.
    const auto i16 = std::int16_t(std::clamp(v, -32768, 32767));
    switch (code)
    {
    case 176:
        s.dimLineColor = DimColour(v);
        break;
    case 177:
        s.extLineColor = DimColour(v);
        break;
    case 178:
        s.textColor = DimColour(v);
        break;
    case 71:
        s.toleranceMode = i16;
        break;
    // The stored sense is the reverse of the file's: a 1 in the file is kept as 0, and a 0 as 1.
    case 73:
        // Text inside horizontal (1) or along the dimension line (0).
        s.textAlignment = std::int16_t(v != 0 ? 0 : 1);
        break;
    case 75:
        s.suppressExtLine1 = Flag(v);
        break;
    case 76:
        s.suppressExtLine2 = Flag(v);
        break;
    // All positive placements fold into 1, so a 3 in the file is stored as 1; zero and negative
    // values give 0.
    case 77:
        s.textVerticalPosition = std::int16_t(v > 0 ? 1 : 0);
        break;
    case 170:
        s.altUnits = Flag(v);
        break;
    case 171:
        s.altPrecision = i16;
        break;
    case 172:
        s.forceLineInside = Flag(v);
        break;
    case 175:
        s.suppressOutsideDimLines = Flag(v);
        break;
    case 179:
        s.angularPrecision = i16;
        break;
    case 271:
        s.precision = i16;
        break;
    case 272:
        s.tolerancePrecision = i16;
        break;
    case 273:
        s.altUnitFormat = i16;
        break;
    case 274:
        s.altTolerancePrecision = i16;
        break;
    case 275:
        s.angularUnitFormat = i16;
        break;
    case 277:
        s.unitFormat = i16;
        break;
    case 278:
        // The value is a character code, so 44 sets a comma. Zero and codes outside ASCII leave
        // the separator unchanged.
        if (v > 0 && v < 128)
            s.decimalSeparator = char(v);
        break;
    case 280:
        s.textHorizontalPosition = i16;
        break;
    case 281:
        s.suppressDimLine1 = Flag(v);
        break;
    case 282:
        s.suppressDimLine2 = Flag(v);
        break;
    case 283:
        s.toleranceAlignment = i16;
        break;
    case 288:
        s.keepUserTextPosition = Flag(v);
        break;
    case 371:
        s.dimLineWeight = i16;
        break;
    case 372:
        s.extLineWeight = i16;
        break;
    default:
        break;
    }
}

// Goes through the same per-code functions as a single style variable, so an override gets the
// same mapping and range handling. The set flag decides, not the value: an override of 0 that is
// set still replaces the style's setting.
void DxfApplyDimOverrides(CDimStyle& s, const DXF_DIMVARS& v)
{
    if (v.dimclrdSet)
        DxfApplyDimInt(s, 176, v.dimclrd);
    // The set flags, the values and the code table run in parallel: index i must mean the same
    // variable in all three. The same holds for the real and integer loops below.
    for (int i = 0; i < DXF_DIM_TEXTS; ++i)
        if (v.textSet[i])
        {
            char text[DXF_NAME_SIZE];
            DxfCopyString(text, v.texts[i], DXF_NAME_SIZE);
            DxfApplyDimText(s, kDxfDimTextCodes[i], text);
        }
    for (int i = 0; i < DXF_DIM_REALS; ++i)
        if (v.realSet[i])
            DxfApplyDimReal(s, kDxfDimRealCodes[i], v.reals[i]);
    for (int i = 0; i < DXF_DIM_INTS; ++i)
        // The decimal separator is a style setting only.
        if (v.intSet[i] && kDxfDimIntCodes[i] != 278)
            DxfApplyDimInt(s, kDxfDimIntCodes[i], v.ints[i]);
}

bool DxfConvertDimension(CCadObject* obj, const DxfEntityView& e)
{
    const DXF_DIMENSION_DATA& d = e.data->dimension;
    // The dimension's own block must exist and hold an entity; its entities are not converted.
    DxfContext ctx;
    DXF_BLOCK blk;
    std::memset(&blk, 0, sizeof(blk));
    int32_t found = 0;
    if (d.blockId > 0)
    {
        // The record is zeroed and then carries the id as the search key. The result of the lookup
        // doubles as the block reference whose entities are counted.
        blk.id = d.blockId;
        found = DxfFindBlock(e.store, DXF_FIND_BYID, &blk, &ctx);
    }
    if (!found || DxfEntityCount(e.store, found) == 0)
        return false;

    // A view whose dimension was not filled in has object type 0, and the kind is then worked out
    // here from the type and rotation. Types without a dimension object still give 0 and are
    // refused.
    const DxfDimensionKind kind =
        e.dimension.objectType ? e.dimension : DxfDimensionKindOf(d.type, d.rotation);
    if (kind.objectType == 0)
        return false;

    CDimStyle style;
    // The container the object is in comes first; when it has no dimension style table, the owning
    // drawing's table is used.
    const CGVKCurves* tables = e.dest && e.dest->GetDimStyles() ? e.dest : e.drawing;
    if (const CDimStyleTable* t = tables ? tables->GetDimStyles() : nullptr)
    {
        const CDimStyle* from = t->Find(CString(d.dimstyleName));
        if (!from && t->GetSize() > 0)
            from = t->GetAt(0);
        if (from)
            style.Assign(*from);
    }
    // Must follow Assign, which would otherwise overwrite the overrides, and come before the text
    // is split below, because a code 3 override replaces the prefix and suffix that the split
    // extends.
    DxfApplyDimOverrides(style, d.vars);

    char textBuf[DXF_DIMTEXT_SIZE];
    DxfCopyString(textBuf, d.text, DXF_DIMTEXT_SIZE);
    CString text(textBuf);
    // "<>" stands for the measured value: the text around it goes before and after the
    // value with the style's own prefix and suffix.
    if (const int at = text.Find("<>"); at >= 0)
    {
        style.prefix = text.Left(at) + style.prefix;
        style.suffix = style.suffix + text.Mid(at + 2);
        text.Empty();
    }
    const double textAngle = d.textRotation * kDimDegToRad;
    // The tolerance is in degrees. Angular, ordinate and radial dimensions report a text angle
    // only when it differs from zero, while the linear case below reports it even at zero.
    const BYTE textTurned = std::fabs(d.textRotation) > 1e-7 ? 1 : 0;
    switch (kind.objectType)
    {
    // Points 13 and 14 are pt[0] and pt[1], the measured points, and point 10 is defPt, which
    // places the dimension line. The style passed by pointer is a local that lives only until this
    // function returns.
    case CAD_OBJ_DIM_LINEAR:
    {
        LinearDimParams p;
        p.first = Vertex(d.pt[0]);
        p.second = Vertex(d.pt[1]);
        p.placement = Vertex(d.defPt);
        p.dimAngle = d.rotation * kDimDegToRad;
        p.kind = std::int16_t(kind.subkind);
        p.textAngle = textAngle;
        p.textAngleGiven = 1;
        p.textOverride = text;
        p.style = &style;
        SetLinearDim(*obj, p);
        break;
    }
    case CAD_OBJ_DIM_ANGULAR:
    {
        // The vertex of the angle is the third point, pt[2]; pt[0] and pt[1] lie on its two sides,
        // and defPt places the arc.
        AngularDimParams p;
        p.vertex = Vertex(d.pt[2]);
        p.first = Vertex(d.pt[0]);
        p.second = Vertex(d.pt[1]);
        p.placement = Vertex(d.defPt);
        p.textAngle = textAngle;
        p.textAngleGiven = textTurned;
        p.textOverride = text;
        p.style = &style;
        SetAngularDim(*obj, p);
        break;
    }
    case CAD_OBJ_DIM_ORDINATE:
    {
        // Here defPt is the origin the ordinate is measured from, not a placement point as in the
        // linear and angular cases.
        OrdinateDimParams p;
        p.origin = Vertex(d.defPt);
        p.feature = Vertex(d.pt[0]);
        p.leaderEnd = Vertex(d.pt[1]);
        p.axis = std::int16_t(kind.datumKind);
        p.textAngle = textAngle;
        p.textAngleGiven = textTurned;
        p.textOverride = text;
        p.style = &style;
        SetOrdinateDim(*obj, p);
        break;
    }
    case CAD_OBJ_DIM_RADIAL:
    {
        RadialDimParams p;
        // The centre has to be derived because for a diameter defPt is a point on the circle,
        // opposite pt[2].
        DxfRadialCentre(d, kind.diameter != 0, &p.centre.x, &p.centre.y);
        p.centre.flag = 1;
        p.circlePoint = Vertex(d.pt[2]);
        p.textPoint = Vertex(d.textMid);
        p.textAngle = textAngle;
        p.textAngleGiven = textTurned;
        p.textOverride = text;
        p.style = &style;
        p.diameter = BYTE(kind.diameter);
        SetRadialDim(*obj, p);
        break;
    }
    default:
        return false;
    }
    // Success is read from the object itself: it counts as converted only if it ended up with the
    // type that was asked for.
    return obj->type == kind.objectType;
}

bool DxfConvertLeader(CCadObject* obj, const DxfEntityView& e)
{
    const DXF_LEADER_DATA& d = e.data->leader;
    double arrow = d.arrowSize;
    // Written as a negated comparison so that a NaN size also falls back to the header. An entity
    // size of 0 with a header size of 2.5 gives 2.5.
    if (!(arrow > 1e-6))
        arrow = DxfHeader(e.store) ? DxfHeader(e.store)->dimasz : 0.0;
    // Checked again after the fallback, since the header's size may itself be missing, too small
    // or not finite. Fewer than two vertices make no line.
    if (d.count < 2 || !d.vertices || !(arrow >= 1e-6) || !std::isfinite(arrow))
        return false;
    CVertexList points;
    // File order is the stored array read from its end.
    for (int i = d.count - 1; i >= 0; --i)
        points.AddVertex(d.vertices[i].x, d.vertices[i].y, 1);
    // Starts from the default style, not from a style of the drawing; only the arrow size and
    // arrowhead are set.
    CDimStyle style;
    style.arrowSize = float(arrow);
    style.leaderArrow = 1;
    const LeaderOptions options;
    SetLeader(*obj, &points, d.pathType == 1 ? TRUE : FALSE, &style, &options);
    return obj->type == CAD_OBJ_LEADER;
}
