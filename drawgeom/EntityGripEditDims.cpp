// Moving the type 1 grips of dimensions, leaders, inserts, attributes, references and
// print areas: the grip writes one defining value and the kind regenerates itself.
#include "drawgeom/GripEditRows.h"

#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/GripSupport.h"
#include "drawgeom/PrintArea.h"
#include "drawgeom/TransformFinish.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"

#include <cmath>

using namespace grips;

namespace
{
double Dist(VERTEX a, VERTEX b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

VERTEX P(const CGripEdit& e)
{
    VERTEX v;
    v.x = e.x;
    v.y = e.y;
    return v;
}

// The text a user placed survives the re-creation.
template <class Data> void KeepUserText(Data* now, bool placed, VERTEX position)
{
    // The data pointer may be null after a rebuild. Text the user had not placed is left where the
    // rebuild put it.
    if (now && placed)
    {
        now->userTextPosition = 1;
        now->textPosition = position;
    }
}
} // namespace

// Indices follow the order in LinearDimGrips: 0 and 1 are the measured points, 2 and 3 the ends of
// the dimension line, 4 the text. A measured point rebuilds the whole dimension, a line end only
// places the line anew, and the text grip writes just its position. Each route ends in
// UpdateLinearDim.
void MoveLinearDimGrip(CCadObject& o, const CGripEdit& e)
{
    CCadLinearDimData* d = GetLinearDimData(o);
    if (!d || e.index < 0 || e.index > 4)
        return;
    // Copied before any edit, because the branches below rebuild or regenerate the data these come
    // from.
    const bool placed = d->userTextPosition != 0;
    const VERTEX text = d->textPosition;
    if (e.index <= 1)
    {
        // The clone must outlive SetLinearDim: params.style is a bare pointer into the clone's
        // data, and o's own data is rewritten by that call.
        const auto previous = o.Clone();
        const CCadLinearDimData* p = GetLinearDimData(*previous);
        LinearDimParams params;
        params.first = e.index == 0 ? P(e) : p->first;
        params.second = e.index == 1 ? P(e) : p->second;
        params.placement = p->lineStart;
        params.dimAngle = p->dimAngle;
        params.kind = p->kind;
        params.textAngle = p->textAngle;
        params.textAngleGiven = p->textAngleGiven;
        params.textOverride = p->textOverride;
        params.style = p->style.get();
        for (int i = 0; i < 4; ++i)
            params.reserved[i] = p->reserved[i];
        {
            CKeepAcrossRebuild keep(o);
            SetLinearDim(o, params);
        }
        KeepUserText(GetLinearDimData(o), placed, text);
    }
    else if (e.index <= 3)
    {
        // Placing changes lineStart, so the old value is copied first as the reference for the
        // text shift.
        const VERTEX before = d->lineStart;
        PlaceLinearDim(o, P(e));
        d = GetLinearDimData(o);
        if (d && placed)
        {
            d->userTextPosition = 1;
            // Placed text keeps its offset from the line start: when that goes from (0, 10) to (0,
            // 15), text at (5, 11) goes to (5, 16).
            d->textPosition.x = text.x + d->lineStart.x - before.x;
            d->textPosition.y = text.y + d->lineStart.y - before.y;
        }
    }
    else
        KeepUserText(d, true, P(e));
    UpdateLinearDim(o);
}

// Indices follow ArcLengthDimGrips: 0 and 1 are the ends of the measured arc, 2 to 4 lie on the
// dimension arc, 5 is the text. The text grip returns early, since it needs no rebuild; the others
// go through SetArcLengthDim with values taken from a clone.
void MoveArcLengthDimGrip(CCadObject& o, const CGripEdit& e)
{
    CCadArcLengthDimData* d = GetArcLengthDimData(o);
    if (!d || e.index < 0 || e.index > 5)
        return;
    const bool placed = d->userTextPosition != 0;
    const VERTEX text = d->textPosition;
    if (e.index == 5)
    {
        KeepUserText(d, true, P(e));
        UpdateArcLengthDim(o);
        return;
    }
    const auto previous = o.Clone();
    const CCadArcLengthDimData* p = GetArcLengthDimData(*previous);
    ArcLengthDimParams params;
    params.centre = p->centre;
    params.startAngle = p->startAngle;
    params.endAngle = p->endAngle;
    params.radius = p->radius;
    params.textAngle = p->textAngle;
    params.textAngleGiven = p->textAngleGiven;
    params.textOverride = p->textOverride;
    params.style = p->style.get();
    const VERTEX c = p->centre;
    if (e.index == 0 || e.index == 1)
    {
        const double a = std::atan2(e.y - c.y, e.x - c.x);
        const double r = std::hypot(e.x - c.x, e.y - c.y);
        // A grip closer to the centre than kZero gives no usable direction. The negated test also
        // turns away NaN, and o is still unchanged at this point.
        if (!(r >= kZero))
            return;
        params.radius = r;
        if (e.index == 0)
        {
            params.startAngle = a;
            // atan2 gives angles from -pi to pi, so whole turns are taken off until the start is
            // not past the end. With the end at 1 and a new start of 3, the start becomes about
            // -3.28. The count of 8 bounds the loop.
            for (int k = 0; k < 8 && params.startAngle > params.endAngle; ++k)
                params.startAngle -= kTwoPi;
            params.dimensionArcPoint = GetArcDimLineStart(*previous);
        }
        else
        {
            params.endAngle = a;
            // The same unwinding upwards: with the start at 3, a new end of -3 becomes about 3.28.
            for (int k = 0; k < 8 && params.endAngle < params.startAngle; ++k)
                params.endAngle += kTwoPi;
            params.dimensionArcPoint = GetArcDimLineEnd(*previous);
        }
    }
    else
    {
        params.dimensionArcPoint = P(e);
        e.Anchor(c.x, c.y);
    }
    {
        CKeepAcrossRebuild keep(o);
        SetArcLengthDim(o, params);
    }
    d = GetArcLengthDimData(o);
    // The reserved values are carried over only when the dimension arc was dragged. After a change
    // to the measured arc they stay as the rebuild set them.
    if (d && e.index >= 2)
        for (int i = 0; i < 2; ++i)
            d->reserved[i] = p->reserved[i];
    KeepUserText(d, placed, text);
    UpdateArcLengthDim(o);
}

void MoveOrdinateDimGrip(CCadObject& o, const CGripEdit& e)
{
    CCadOrdinateDimData* d = GetOrdinateDimData(o);
    if (!d || e.index < 0 || e.index > 1)
        return;
    if (e.index == 0)
        d->feature = P(e);
    else
        d->leaderEnd = P(e);
    UpdateOrdinateDim(o);
}

// Indices follow AngularDimGrips: 0 and 1 write a line end, 2 to 4 change the radius of the
// dimension arc, 5 is the text. All but the text grip finish in PlaceAngularDim.
void MoveAngularDimGrip(CCadObject& o, const CGripEdit& e)
{
    CCadAngularDimData* d = GetAngularDimData(o);
    if (!d || e.index < 0 || e.index > 5)
        return;
    if (e.index == 5)
    {
        d->userTextPosition = 1;
        d->textPosition = P(e);
        UpdateAngularDim(o);
        return;
    }
    // Vertex and third arc point are read before a line end is written, so moving a line end
    // places the arc by its former third point.
    const VERTEX vertex = GetAngularDimVertex(o);
    const VERTEX third = GetAngularDimArcThird(o);
    VERTEX placement = third;
    if (e.index <= 1)
    {
        (e.index == 0 ? d->line1End : d->line2End) = P(e);
        for (std::int32_t& r : d->reserved)
            r = 0;
    }
    else
    {
        const double r = std::hypot(e.x - vertex.x, e.y - vertex.y);
        const double a = std::atan2(third.y - vertex.y, third.x - vertex.x);
        if (!(r >= kZero))
            return;
        // Only the distance of the grip from the vertex counts; the direction stays that of the
        // old third point. With the vertex at (0, 0) and the third point at (0, 5), a grip at (6,
        // 8) gives r = 10 and a placement of (0, 10).
        placement.x = vertex.x + r * std::cos(a);
        placement.y = vertex.y + r * std::sin(a);
        e.Anchor(vertex.x, vertex.y);
    }
    // Grip edits never pass the Control key as held.
    PlaceAngularDim(o, placement, false);
}

// Grip 0 sets the radius and grip 1 the leader distance, and both turn the dimension towards the
// grip. With the centre at (0, 0), grip 0 at (3, 4) gives radius 5 and an angle of about 0.93.
// Grip 2 places the text.
void MoveRadialDimGrip(CCadObject& o, const CGripEdit& e)
{
    CCadRadialDimData* d = GetRadialDimData(o);
    if (!d || e.index < 0 || e.index > 2)
        return;
    if (e.index == 2)
    {
        d->userTextPosition = 1;
        d->textPosition = P(e);
    }
    else
    {
        const double r = Dist(P(e), d->centre);
        if (!(r >= kZero))
            return;
        (e.index == 0 ? d->radius : d->leaderDistance) = r;
        d->dimAngle = std::atan2(e.y - d->centre.y, e.x - d->centre.x);
    }
    UpdateRadialDim(o);
}

void MoveToleranceFrameGrip(CCadObject& o, const CGripEdit& e)
{
    std::vector<CSegment> segs;
    // Grip 0 is the start of the outline and is not handled. Grip i is the end of segment i - 1,
    // as CurveVertices lists them, so the highest valid index equals the segment count.
    if (e.index <= 0 || !Segments(o.curve.get(), &segs) || e.index > static_cast<int>(segs.size()))
        return;
    const CSegment& s = segs[static_cast<size_t>(e.index - 1)];
    // The frame keeps its shape: it is shifted as a whole until the chosen corner lies on the
    // grip.
    o.Move(e.x - s.endX, e.y - s.endY);
}

void MoveLeaderGrip(CCadObject& o, const CGripEdit& e)
{
    CCadLeaderData* d = GetLeaderData(o);
    if (!d || e.index < 0 || e.index >= d->vertices.GetSize())
        return;
    d->vertices.GetAt(e.index)->x = e.x;
    d->vertices.GetAt(e.index)->y = e.y;
    UpdateLeader(o);
}

void MoveInsertGrip(CCadObject& o, const CGripEdit& e)
{
    if (e.index != 0 || !o.GetBlockInsertData())
        return;
    const VERTEX at = o.GetInsertionPoint();
    o.Move(e.x - at.x, e.y - at.y);
}

void MoveXRefGrip(CCadObject& o, const CGripEdit& e)
{
    if (e.index != 0 || !o.GetXRefData())
        return;
    const VERTEX at = o.GetXRefInsertionPoint();
    o.Move(e.x - at.x, e.y - at.y);
}

void MoveAttributeGrip(CCadObject& o, const CGripEdit& e)
{
    CCadAttributeData* a = o.GetAttributeData();
    if (!a || e.index != 0)
        return;
    // The old values are passed to SetAttribute while it rewrites o, so they come from a clone
    // instead of from the data being replaced.
    const auto previous = o.Clone();
    const CCadAttributeData& p = *previous->GetAttributeData();
    {
        CKeepAcrossRebuild keep(o);
        o.SetAttribute(p.tag, p.prompt, p.value, p.invisible, p.constant, p.flag5, p.valueFormat, p.spare,
                       P(e), p.rotation, p.width, p.alignment, p.style.height, p.style);
    }
    if (e.reference)
        e.Guide(e.reference->x, e.reference->y);
}

// Indices 0 to 3 are the corners of the area and higher ones belong to the tiles, as
// PrintAreaGrips lists them. A tile grip shifts the tiles and margins, a corner of an area with a
// named format moves the area, and any other corner resizes it.
void MovePrintAreaGrip(CCadObject& o, const CGripEdit& e)
{
    CPrintAreaData* d = o.GetPrintAreaData();
    if (!d || e.index < 0)
        return;
    CVertexList grips;
    // The edit carries only the new position, so the grips are listed again to find where this one
    // was.
    o.GetGripPoints(&grips, TRUE);
    if (e.index >= grips.GetSize())
        return;
    const VERTEX g = *grips.GetAt(e.index);
    const double dx = e.x - g.x, dy = e.y - g.y;
    if (e.index > 3)
    {
        d->centred = 0;
        // The margins are kept at paper scale while the tiles move in drawing units, hence the
        // conversion here and not in MoveAll. Tiles moving right or up make the left or bottom
        // margin smaller.
        d->leftMargin -= d->ToPaperScale(dx);
        d->bottomMargin -= d->ToPaperScale(dy);
        if (d->tiles)
        {
            d->tiles->MoveAll(dx, dy);
            d->tiles->RecalcExtents(FALSE);
        }
        return;
    }
    if (!d->formatName.IsEmpty())
    {
        o.Move(dx, dy);
        return;
    }
    // The corner two places on stays fixed, and the new centre is halfway between it and the grip.
    const VERTEX opposite = *grips.GetAt((e.index + 2) % 4);
    VERTEX centre;
    centre.x = (e.x + opposite.x) / 2;
    centre.y = (e.y + opposite.y) / 2;
    const double dd = 2 * std::hypot(e.x - centre.x, e.y - centre.y);
    const double a = std::atan2(e.y - centre.y, e.x - centre.x) - d->rotation;
    static constexpr int kSignW[4] = {-1, 1, 1, -1};
    static constexpr int kSignH[4] = {1, 1, -1, -1};
    // The diagonal is split along the area's own axes, with signs that make both sizes positive
    // for a corner in its usual quadrant. Unrotated, grip 1 at (10, 6) against (0, 0) has its
    // centre at (5, 3) and yields 10 by 6 before scaling.
    d->paperWidth = d->ToPaperScale(kSignW[e.index] * dd * std::cos(a));
    d->paperHeight = d->ToPaperScale(kSignH[e.index] * dd * std::sin(a));
    d->centre = centre;
    if (!d->fitExtents)
        o.UpdatePrintArea(nullptr, nullptr);
}
