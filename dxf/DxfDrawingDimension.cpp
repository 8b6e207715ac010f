// The DIMENSION record of a dimension object, for the export builder.
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimLinks.h"
#include "drawing/CadObject.h"
#include "dxf/DxfDrawingWrapper.h"
#include "dxf/DxfExport.h"
#include "styles/DimStyle.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace
{
// Radians to degrees, because the record takes its angles in degrees: pi / 2 becomes 90.
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Flattens a vertex to z 0 and replaces each coordinate that is not finite by 0 on its own, so
// (NaN, 5) becomes (0, 5, 0) and no NaN or infinity reaches the record.
DXF_POINT3 P(const VERTEX& v)
{
    return {std::isfinite(v.x) ? v.x : 0.0, std::isfinite(v.y) ? v.y : 0.0, 0.0};
}

double Deg(double radians)
{
    return std::isfinite(radians) ? radians * kRadToDeg : 0.0;
}

// The points and type of the kinds 17, 19, 20 and 21; false for any other kind.
bool FillPoints(const CCadObject& obj, DXF_DIMENSION_DATA* d)
{
    // The first getter that returns data decides the kind; the later ones are then not tried.
    if (const CCadLinearDimData* l = GetLinearDimData(obj))
    {
        d->defPt = P(l->lineEnd);
        d->textMid = P(l->textPosition);
        d->pt[0] = P(l->first);
        d->pt[1] = P(l->second);
        switch (l->kind)
        {
        case 1:
            d->type = 0;
            d->rotation = 0;
            break;
        case 2:
            d->type = 0;
            d->rotation = 90;
            break;
        case 3:
            d->type = 1;
            // Kind 3 measures along the line between its two points, so the angle is worked out
            // from them: (0, 0) to (10, 10) gives 45. The default case takes the stored angle
            // instead.
            d->rotation = Deg(std::atan2(l->second.y - l->first.y, l->second.x - l->first.x));
            break;
        default:
            d->type = 1;
            d->rotation = Deg(l->dimAngle);
            break;
        }
        d->textRotation = Deg(l->textAngle);
        return true;
    }
    if (const CCadOrdinateDimData* o = GetOrdinateDimData(obj))
    {
        // 70 is 64 + 6: the ordinate type with the DXF flag for an X ordinate. Any axis other than
        // 1 leaves plain 6.
        d->type = o->axis == 1 ? 70 : 6;
        d->defPt = P(o->origin);
        d->textMid = P(o->leaderEnd);
        d->pt[0] = P(o->feature);
        d->pt[1] = P(o->leaderEnd);
        // The leader's last vertex, when it has one past its first.
        CVertexList v;
        if (obj.curve && const_cast<CCadObject&>(obj).GetPolylineVertices(&v, obj.curve.get()) &&
            v.GetSize() >= 2)
            d->pt[1] = P(*v.GetAt(v.GetSize() - 1));
        d->textRotation = Deg(o->textAngle);
        return true;
    }
    if (const CCadAngularDimData* a = GetAngularDimData(obj))
    {
        d->type = 5;
        d->defPt = P(GetAngularDimArcThird(obj));
        d->pt[0] = P(GetAngularDimPoint1(obj));
        d->pt[1] = P(GetAngularDimPoint2(obj));
        d->pt[2] = P(a->vertex);
        d->textMid = P(a->textPosition);
        d->textRotation = Deg(a->textAngle);
        return true;
    }
    if (const CCadRadialDimData* r = GetRadialDimData(obj))
    {
        // The measured point goes to pt[2] for both radius and diameter; only defPt differs. pt[0]
        // and pt[1] stay zero from the cleared record.
        const VERTEX measured = GetRadialDimPoint(obj);
        d->pt[2] = P(measured);
        d->textMid = P(r->textPosition);
        if (r->diameter)
        {
            d->type = 131;
            VERTEX opposite = measured;
            // Mirrors the measured point through the centre to get the other end of the diameter:
            // centre (10, 5) and measured (13, 9) give (7, 1).
            opposite.x = 2 * r->centre.x - measured.x;
            opposite.y = 2 * r->centre.y - measured.y;
            d->defPt = P(opposite);
        }
        else
        {
            d->type = 132;
            d->defPt = P(r->centre);
        }
        d->textRotation = Deg(r->textAngle);
        return true;
    }
    return false;
}
} // namespace

// Returns 0 without a store or when FillPoints knows no points for the object. Layer, colour and
// target block come from the builder state through Add, so they have to be set before the call.
int32_t CDxfDrawing::AddDimension(const CCadObject& dimension, const char* blockName)
{
    if (!m_h)
        return 0;
    auto d = std::make_unique<DXF_DIMENSION_DATA>();
    *d = DXF_DIMENSION_DATA{};
    if (!FillPoints(dimension, d.get()))
        return 0;
    // The DIMENSION names the block of its parts, which other programs draw it by.
    d->blockId = blockName ? FindBlock(blockName) : 0;
    DxfCopyString(d->blockName, blockName ? blockName : "", sizeof d->blockName);
    // The id is the one last chosen with SetDimStyle, while the name and overrides below come from
    // the dimension's own style. They describe the same style only if the caller selected it
    // first.
    d->dimstyleId = m_dimstyle;
    if (const CDimStyle* style = GetDimStyle(dimension))
    {
        DxfCopyString(d->dimstyleName, DxfSafeName(style->name).GetString(), sizeof d->dimstyleName);
        DxfDimStyleOverrides(*style, &d->vars);
    }
    DxfCopyString(d->text, GetDimText(dimension).GetString(), sizeof d->text);
    return Add(DXF_DIMENSION, d.get());
}
