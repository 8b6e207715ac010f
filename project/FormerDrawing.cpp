// The former as drawn by the former pages and the former editor: its outline with centre
// lines and label, and the handles of its radii, slant, joint and custom corner curves.
#include "project/Ordinata.h"

#include "core/RectD.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "project/Progetto.h"
#include "styles/TextStyle.h"

#include <cmath>
#include <utility>

namespace
{
constexpr const char* kFormersLayer = "FORMERS";
constexpr const char* kControlLinesLayer = "CONTROL_LINES";
constexpr double kSmall = 1e-7;
constexpr double kDegree = 0.017453292519943295;
// An edge must lie further than this from y = 0 to get a slant grip.
constexpr double kSlantGripLimit = 5.0;
constexpr double kPointSize = 5.0;
constexpr short kDefaultColour = 7;
constexpr short kCentreLineColour = 1;
constexpr short kHandleLineColour = 3;
constexpr int kDotted = 2;
constexpr int kMarked = 3;
constexpr int kMarkedCopy = 2;
constexpr int kLabelAlignment = 2;
// COLORREF keeps red in the lowest byte, so 0x0000FF is red and 0x0080FF is red 255 with green
// 128.
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kOrange = 0x0080FF;

// Link slots of the entities.
constexpr int kLinkedEntity = 0;
// The owner is the Id of the former, not of a drawn entity; kLinkedEntity holds the id of the
// handle line that an end marker belongs to.
constexpr int kOwner = 1;
constexpr int kRole = 2;
constexpr int kPointIndex = 3;

void AddGrip(CVertexList* out, double x, double y, int id, int role)
{
    // The vertex carries the former's Id and the grip's role; AddControlLines reads both back to
    // make the markers.
    VERTEX v = MakeVertex(x, y);
    v.owner = id;
    v.tag = role;
    out->AddCopy(&v);
}

CCadObject* AddMarker(CGVKCurves* c, short layer, double x, double y, int id, int role, COLORREF rgb)
{
    CCadObject* o = c->AddNew();
    CCadPointParams p;
    p.x = x;
    p.y = y;
    p.size = kPointSize;
    o->SetPointObject(p);
    o->SetLayer(layer);
    o->links[kOwner] = id;
    o->links[kRole] = role;
    o->markerColor = rgb;
    return o;
}

// The points and handles of one custom corner curve, mirrored to (-x, y).
void AddCurveHandles(CGVKCurves* c, short layer, const CControlPoints& curve, bool endsOnly, int id,
                     int markerRole, int tangent0Role, int tangent1Role)
{
    const int n = curve.GetSize();
    for (int i = 0; i < n; ++i)
    {
        const bool first = i == 0, last = i == n - 1;
        if (endsOnly && !first && !last)
            continue;
        const CControlPoint& p = *curve.GetAt(i);
        const double px = -p.pos.x, py = p.pos.y;
        const bool smooth = p.type == kControlPointTangent;
        // Corner points, and whatever is shown in endsOnly mode, get a plain marker without
        // handles: red for a tangent point, blue otherwise.
        if (endsOnly || !smooth)
        {
            AddMarker(c, layer, px, py, id, markerRole, smooth ? kRed : kBlue)->links[kPointIndex] = i;
            continue;
        }
        struct Handle
        {
            bool shown;
            double x, y;
            int role;
        };
        // The first tangent is subtracted and the second added, then x is mirrored: a point (10,
        // 5) with tang0 (2, 1) has its handle end at (-8, 4). The last point has no first handle,
        // and the first point no second one.
        const Handle handles[2] = {{!last, -(p.pos.x - p.tang0X), p.pos.y - p.tang0Y, tangent0Role},
                                   {!first, -(p.pos.x + p.tang1X), p.pos.y + p.tang1Y, tangent1Role}};
        for (const Handle& h : handles)
        {
            if (!h.shown)
                continue;
            CCadObject* line = c->AddNew();
            line->SetLine(MakeVertex(h.x, h.y), MakeVertex(px, py), CAD_OBJ_LINE);
            line->SetLayer(layer);
            line->color = kHandleLineColour;
            line->penStyle = kDotted;
            line->links[kOwner] = id;
            line->links[kRole] = h.role;
            line->links[kPointIndex] = i;
            CCadObject* end = AddMarker(c, layer, h.x, h.y, id, h.role, kGreen);
            end->links[kPointIndex] = i;
            // The line is read after AddMarker has added another entity, so this relies on AddNew
            // leaving earlier entities where they are.
            end->links[kLinkedEntity] = line->id;
        }
        // Between the ends a smooth point gets its own marker after its handles; a smooth end
        // point shows only its one handle.
        if (!first && !last)
            AddMarker(c, layer, px, py, id, markerRole, kRed)->links[kPointIndex] = i;
    }
}
} // namespace

// The outline's copy on "FORMERS"; null without the layer or without an outline.
CCadObject* COrdinata::AddOutlineCopy(CGVKCurves* target, BOOL clear, BOOL ownColour)
{
    if (clear)
        target->DeleteContents();
    // The layers are made before the lookup, since clearing may have emptied the target.
    CProgetto::EnsureOutlineLayers(target);
    const int layer = target->GetLayers()->FindByName(kFormersLayer);
    if (layer < 0 || !Shape.curve)
        return nullptr;
    CCadObject* o = target->AddNew();
    // The id given by AddNew is kept over the copy, so the outline doesn't take on the id of
    // Shape. Colour, layer and owner are set afterwards for the same reason: the copy must not
    // override them.
    const int id = o->id;
    o->Copy(Shape);
    o->id = id;
    o->color = ownColour ? iColorCurvaEsterna : kDefaultColour;
    o->SetLayer(static_cast<short>(layer));
    o->links[kOwner] = Id;
    return o;
}

void COrdinata::AddShapeCopyToCurves(CGVKCurves* target, int index, BOOL clear, BOOL ownColour, BOOL mark)
{
    (void)index;
    if (!target)
        return;
    CCadObject* o = AddOutlineCopy(target, clear, ownColour);
    // The mark is a wider pen here, while AddShapeToCurves marks with a pen style.
    if (o && mark)
        o->penWidth = kMarkedCopy;
    target->RecalcExtents(FALSE);
}

void COrdinata::AddShapeToCurves(CGVKCurves* target, int index, BOOL clear, BOOL ownColour, BOOL mark)
{
    if (!target)
        return;
    CCadObject* o = AddOutlineCopy(target, clear, ownColour);
    if (!o)
    {
        // The extents are refreshed even when nothing was drawn, because the target may have been
        // cleared.
        target->RecalcExtents(FALSE);
        return;
    }
    if (mark)
        o->penStyle = kMarked;

    CRectD e;
    Shape.GetExtents(&e);
    // The margin is a tenth of the width for both lines: an outline 200 wide has them reach 20
    // beyond it. They run through x = 0 and y = 0, not through the middle of the extents.
    const double m = 0.1 * e.Width();
    for (const auto& [p, q] : {std::pair{MakeVertex(0, e.top + m), MakeVertex(0, e.bottom - m)},
                               std::pair{MakeVertex(e.right + m, 0), MakeVertex(e.left - m, 0)}})
    {
        CCadObject* line = target->AddNew();
        line->SetLine(p, q, CAD_OBJ_LINE);
        line->color = kCentreLineColour;
        line->penStyle = kDotted;
    }
    const double h = std::fabs(e.Height());
    CCadObject* label = target->AddNew();
    // The index counts from 0 and the label from 1. For an outline 300 high the text is placed at
    // y = 6.
    label->SetText(FormatString(" #%i", index + 1), MakeVertex(0, 0.02 * h), 0.0, 0.0, kLabelAlignment,
                   0.1 * h, CTextStyle());
    label->color = kDefaultColour;
    target->RecalcExtents(FALSE);
}

void COrdinata::CollectGrips(CVertexList* out, double dx, double dy, BOOL withReference) const
{
    if (!out)
        return;
    if (withReference)
        AddGrip(out, dx, dy, Id, kGripReference);
    // Types other than 0 have at most the joint grip, offered only when the joint is neither
    // interpolated nor forced to a true circle.
    if (TipoOrdinata != 0)
    {
        if (TipoInterpOffsetYPuntoRaccordo == 0 && FORCE_TRUE_CIRCLE == 0)
            AddGrip(out, HalfWidthMM + dx, YJointMM + dy, Id, kGripJoint);
        return;
    }
    // The slant shifts the grips on the sides: with a half width of 50, a radius of 20 and 45
    // degrees, the upper one lies at x = 50 - 20 = 30, 20 below the top.
    const double t = std::tan(SlantAngle * kDegree);
    // A grip is offered only for a radius that is set on this former, not for an interpolated one.
    // The upper radii have theirs measured from the right side, the lower ones from the left.
    if (TipoInterpRaggio[0] == 0)
        AddGrip(out, HalfWidthUpperMM - RadiusMM[0] + dx, YUpperMM + dy, Id, kGripUpperX);
    if (TipoInterpRaggio[1] == 0)
        AddGrip(out, HalfWidthUpperMM - t * RadiusMM[1] + dx, YUpperMM - RadiusMM[1] + dy, Id, kGripUpperY);
    if (TipoInterpRaggio[2] == 0)
        AddGrip(out, -HalfWidthLowerMM + RadiusMM[2] + dx, YLowerMM + dy, Id, kGripLowerX);
    if (TipoInterpRaggio[3] == 0)
        AddGrip(out, -HalfWidthLowerMM - t * RadiusMM[3] + dx, YLowerMM + RadiusMM[3] + dy, Id, kGripLowerY);
    if (InterpSlantAngle != 0)
        return;
    // The slant grips take the corners opposite the radius grips: top left and bottom right.
    if (YUpperMM > kSlantGripLimit)
        AddGrip(out, -HalfWidthUpperMM + dx, YUpperMM + dy, Id, kGripSlantTop);
    if (YLowerMM < -kSlantGripLimit)
        AddGrip(out, HalfWidthLowerMM + dx, YLowerMM + dy, Id, kGripSlantBottom);
}

void COrdinata::AddControlLines(CGVKCurves* target) const
{
    if (!target)
        return;
    // The old control lines go first, so repeated calls don't pile up, and they go even if the
    // layer is then not found.
    target->DeleteLayerEntities(kControlLinesLayer);
    const int found = target->GetLayers()->FindByName(kControlLinesLayer);
    if (found < 0)
        return;
    const short layer = static_cast<short>(found);
    CVertexList grips;
    CollectGrips(&grips, 0, 0, FALSE);
    // The custom curve is shown unless both its radii and its control points are interpolated. If
    // either radius is practically zero, only its end points are drawn, without handles.
    if (TipoOrdinata == 0 && TipoRound0 == 2 &&
        !(TipoInterpRaggio[0] && TipoInterpRaggio[1] && InterpControlPoints))
        AddCurveHandles(target, layer, Upper, RadiusMM[0] < kSmall || RadiusMM[1] < kSmall, Id,
                        kGripUpperPoint, kGripUpperTangent0, kGripUpperTangent1);
    if (TipoOrdinata == 0 && TipoRound1 == 2 &&
        !(TipoInterpRaggio[2] && TipoInterpRaggio[3] && InterpControlPoints))
        AddCurveHandles(target, layer, Lower, RadiusMM[2] < kSmall || RadiusMM[3] < kSmall, Id,
                        kGripLowerPoint, kGripLowerTangent0, kGripLowerTangent1);
    for (const VERTEX* g : grips)
    {
        const int role = g->tag;
        // This depends on the numeric order of the roles: one numbered above kGripLowerPoint turns
        // green before the slant test is reached.
        const COLORREF rgb = role == kGripReference || role > kGripLowerPoint    ? kGreen
                             : role == kGripSlantTop || role == kGripSlantBottom ? kOrange
                                                                                 : kBlue;
        AddMarker(target, layer, g->x, g->y, g->owner, role, rgb);
    }
    target->RecalcExtents(FALSE);
}
