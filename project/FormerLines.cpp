// The FORMERS and CONTROL_LINES layers of the outline drawing: where the formers stand and
// how their corner values run along the fuselage.
#include "core/Finite.h"
#include "project/Ordinate.h"

#include "core/RectD.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "project/OutlineShared.h"
#include "project/Progetto.h"
#include "styles/TextStyle.h"

#include <cmath>
#include <vector>

namespace
{
constexpr const char* kControlLinesLayer = "CONTROL_LINES";
// Angles up to this size count as no slant, which keeps rounding noise from producing slant
// curves.
constexpr double kSlantLimit = 1e-7;
constexpr double kPointSize = 5.0;
constexpr short kWhite = 7;
constexpr short kRed = 1;
constexpr short kMagenta = 6;
constexpr short kCyan = 4;
constexpr int kLabelAlignment = 2; // left end of the baseline
constexpr int kDotted = 2;
constexpr int kMarked = 2;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kOrange = 0x0080FF;

// Link slots of the entities.
constexpr int kLinkedEntity = 0;
// Holds the former's Id, not its index, so it still names the same former after the list changes
// order.
constexpr int kOwner = 1;
constexpr int kRole = 2;

// Roles of the handles of the side view.
constexpr int kHandleSide = -1;
constexpr int kHandleTop = -2;

// A shape pushed up more often than this stays where it is.
constexpr int kMaxMovesPerShape = 100000;
constexpr double kSmallestMove = 1e-3;

CGVKCurves* OutlineCurves(const CProgetto* project)
{
    // Null stands for no project, no drawing or no curves alike, and the callers then return
    // without drawing.
    CCadDrawing* d = project ? project->GetOutlineDrawing() : nullptr;
    return d ? d->curves.get() : nullptr;
}

short FindLayer(CGVKCurves& c, const char* name)
{
    return static_cast<short>(c.GetLayers()->FindByName(name));
}

CCadObject* AddLine(CGVKCurves& c, short layer, double x1, double y1, double x2, double y2, short type,
                    int id)
{
    CCadObject* o = c.AddNew();
    o->SetLine(MakeVertex(x1, y1), MakeVertex(x2, y2), type);
    o->SetLayer(layer);
    o->links[kOwner] = id;
    return o;
}

CCadObject* AddLabel(CGVKCurves& c, short layer, int index, double x, double y, double height, int id)
{
    CCadObject* o = c.AddNew();
    // The number shown counts from 1, while index counts from 0.
    o->SetText(FormatString(" #%i", index + 1), MakeVertex(x, y), 0.0, 0.0, kLabelAlignment, height,
               CTextStyle());
    o->color = kWhite;
    o->SetLayer(layer);
    o->links[kOwner] = id;
    return o;
}

CCadObject* AddHandle(CGVKCurves& c, short layer, double x, double y, int id, int role, COLORREF rgb)
{
    CCadObject* o = c.AddNew();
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

CRectD ExtentsOf(CCadObject* o)
{
    CRectD e;
    o->GetExtents(&e);
    return e;
}

// One of the four corner lists of the control lines: its points and its colour.
struct CornerList
{
    CVertexList points;
    short colour;
};
} // namespace

void COrdinate::UpdateFormerLines()
{
    CGVKCurves* curves = OutlineCurves(Owner);
    if (!curves)
        return;
    CGVKCurves& c = *curves;
    // Both layers are cleared before anything is checked, so a list without formers or a missing
    // side view leaves them empty instead of out of date.
    c.DeleteLayerEntities(kLayerFormers);
    c.DeleteLayerEntities(kControlLinesLayer);
    const short layer = FindLayer(c, kLayerFormers);
    VERTEX start, end;
    if (m_items.empty() || layer < 0 || !c.GetLayerEndPoints(kLayerSideUpper, &start, &end))
        return;
    // One length sets the text height and the stagger: a 4000 mm fuselage gives d = 80, and labels
    // closer than 160 are separated.
    const double d = 0.02 * Owner->LunghezzaMM;
    std::vector<VERTEX> labels;
    for (int i = 0; i < GetSize(); ++i)
    {
        COrdinata& f = *m_items[static_cast<size_t>(i)];
        // PosMM has to be brought up to date from the project before it is read below.
        f.UpdatePosMM(*Owner);
        const double x = start.x + f.PosMM;
        double y = start.y + 0.2 * d;
        if (!Finite(x) || !Finite(y))
            continue;
        AddLine(c, layer, x, 0, x, 10, CAD_OBJ_CONSTRUCTION_LINE, f.Id);
        // Each earlier label that is too near lifts this one by 2d, and the lifted height is used
        // for the next comparison. With d = 80 and formers 50 apart, the second label rises 160;
        // the third is lifted by the first and then by the second, to 320.
        for (const VERTEX& l : labels)
            if (std::hypot(l.x - x, l.y - y) < 2 * d)
                y += 2 * d;
        AddLabel(c, layer, i, x, y, d, f.Id);
        labels.push_back(MakeVertex(x, y));
    }
    c.RecalcExtents(FALSE);
}

void COrdinate::UpdateFormerLinesWithShapes(int highlightIndex)
{
    CGVKCurves* curves = OutlineCurves(Owner);
    if (!curves)
        return;
    CGVKCurves& c = *curves;
    c.DeleteLayerEntities(kLayerFormers);
    c.DeleteLayerEntities(kControlLinesLayer);
    // No grips of an earlier drawing outlive it.
    Grips.RemoveAll();
    const short layer = FindLayer(c, kLayerFormers);
    VERTEX start, end;
    if (layer < 0 || !c.GetLayerEndPoints(kLayerSideUpper, &start, &end))
        return;

    // Measured after the two layers are cleared, so the shapes of the previous call do not push
    // the new ones higher each time.
    CRectD drawing;
    c.GetExtents(&drawing, FALSE);
    const double g = 0.05 * drawing.Height();
    // The shapes start above the drawing by the deepest lower half plus a gap, and the vertical
    // lines end one gap below the drawing. A drawing 400 high gives g = 20.
    const double y0 = drawing.top + MaxAbsLowerY() + g;
    const double yb = drawing.bottom - g;
    const double m = 0.01 * Owner->LunghezzaMM;
    const double d = 0.02 * Owner->LunghezzaMM;
    // A push of less than a micrometre (a flat drawing) moves by the margin, or 1 mm, instead.
    const double fallbackMove = m > 0 ? m : 1.0;

    std::vector<CRectD> added;
    auto remember = [&](CCadObject* o)
    {
        const CRectD e = ExtentsOf(o);
        // A box that is not finite would spoil the overlap tests of all later shapes.
        if (Finite(e))
            added.push_back(e);
    };
    for (int i = 0; i < GetSize(); ++i)
    {
        COrdinata& f = *m_items[static_cast<size_t>(i)];
        f.ComputeFromOutlines(*Owner, i);
        const double x = start.x + f.PosMM;
        double y = y0;
        if (!Finite(x) || !Finite(y))
            continue;
        CRectD shape;
        // A former without a curve keeps this box without size, so its lines, label and grips are
        // still drawn around the point.
        shape.SetRect(x, y, x, y);
        if (f.Shape.curve)
        {
            CCadObject* copy = c.AddNew();
            // Copy overwrites the id that the container gave the new entity, so it is saved and
            // put back.
            const int id = copy->id;
            copy->Copy(f.Shape);
            copy->id = id;
            copy->Move(x, y);
            copy->SetLayer(layer);
            // Red marks a former that carries messages.
            copy->color = f.Messages.IsEmpty() ? kWhite : kRed;
            copy->links[kOwner] = f.Id;
            if (i == highlightIndex)
                copy->penWidth = kMarked;
            shape = ExtentsOf(copy);
            if (!Finite(shape))
            {
                // The copy was added last, so removing the last entry takes back exactly this
                // shape.
                c.RemoveAt(c.GetSize() - 1);
                continue;
            }
            int moves = 0;
            // Pushes the shape up until it is clear of every box added so far. Each hit moves it
            // by the height of that box plus g, so a box 300 high with g = 20 moves it 320. The
            // search then starts again from the newest box, because the new place may hit one that
            // was already passed.
            for (size_t k = added.size(); k-- > 0 && moves < kMaxMovesPerShape;)
            {
                if (!shape.Intersects(added[k]))
                    continue;
                double step = added[k].top - added[k].bottom + g;
                // Written as a negation so that a step that is not a number also takes the
                // fallback.
                if (!(step > kSmallestMove))
                    step = fallbackMove;
                copy->Move(0, step);
                shape.OffsetRect(0, step);
                // y has to follow the shape, since the horizontal line, the label and the grips
                // are placed from it afterwards.
                y += step;
                ++moves;
                k = added.size();
            }
            added.push_back(shape);
        }
        // The horizontal line overhangs the shape by m on each side. The lines and the label are
        // remembered too, so later shapes move clear of them as well.
        const double half = 0.5 * shape.Width() + m;
        const int lineStyle = i == highlightIndex ? 0 : kDotted;
        CCadObject* vertical = AddLine(c, layer, x, shape.top + m, x, yb, CAD_OBJ_LINE, f.Id);
        vertical->penStyle = lineStyle;
        remember(vertical);
        CCadObject* horizontal = AddLine(c, layer, x - half, y, x + half, y, CAD_OBJ_LINE, f.Id);
        horizontal->penStyle = lineStyle;
        remember(horizontal);
        remember(AddLabel(c, layer, i, x, y + 0.2 * d, d, f.Id));
        // The grips are taken only now, with the final y. UpdateControlLines later turns this list
        // into handles.
        f.CollectGrips(&Grips, x, y, TRUE);
    }
    c.RecalcExtents(FALSE);
}

// Positions, widths and radii are read as they stand and nothing is computed here, so the formers
// have to be up to date before the call. The handles come from the Grips filled by
// UpdateFormerLinesWithShapes.
void COrdinate::UpdateControlLines()
{
    CGVKCurves* curves = OutlineCurves(Owner);
    if (!curves)
        return;
    CGVKCurves& c = *curves;
    c.DeleteLayerEntities(kControlLinesLayer);
    const short layer = FindLayer(c, kControlLinesLayer);
    VERTEX s, sEnd, p, pEnd;
    if (m_items.empty() || layer < 0 || !c.GetLayerEndPoints(kLayerSideUpper, &s, &sEnd) ||
        !c.GetLayerEndPoints(kLayerTopRight, &p, &pEnd))
        return;
    const CString layerName = kControlLinesLayer;

    // One slanted former of type 0 is enough to draw the slant curves for the whole list.
    bool anySlant = false;
    for (const auto& f : m_items)
        if (f->TipoOrdinata == 0 && std::fabs(f->SlantAngle) > kSlantLimit)
            anySlant = true;
    if (anySlant)
    {
        CVertexList upper, lower;
        for (const auto& f : m_items)
        {
            const double x = s.x + f->PosMM;
            upper.AddVertex(x, p.y + f->HalfWidthUpperMM, 1);
            lower.AddVertex(x, p.y - f->HalfWidthLowerMM, 1);
            // A former with kind 0 ends a curve and starts the next. With such formers at 0, 3 and
            // 5, the call at 0 has a single point and draws nothing, the call at 3 draws through 0
            // to 3, and the one at 5 through 3 to 5.
            if (f->InterpSlantAngle != 0)
                continue;
            AddControlCurve(&c, &upper, layerName, kMagenta, 0, kDotted);
            AddControlCurve(&c, &lower, layerName, kCyan, 0, kDotted);
        }
    }

    // Side upper, side lower, top upper, top lower: radius 1, 3, 0, 2.
    CornerList corners[4] = {{{}, kMagenta}, {{}, kCyan}, {{}, kMagenta}, {{}, kCyan}};
    constexpr int radiusOf[4] = {1, 3, 0, 2};
    for (const auto& f : m_items)
    {
        const bool elliptic = f->TipoOrdinata != 0;
        const double j = f->YJointMM;
        const double sx = s.x + f->PosMM, px = p.x + f->PosMM;
        // The corner is where the rounding starts: an upper edge at 60 with radius 20 puts the
        // point 40 above the reference line. Elliptic formers have no corner radii and use the
        // joint height in all four lists.
        const VERTEX at[4] = {
            MakeVertex(sx, s.y + (elliptic ? j : f->YUpperMM - f->RadiusMM[1])),
            MakeVertex(sx, s.y + (elliptic ? j : f->YLowerMM + f->RadiusMM[3])),
            MakeVertex(px, p.y + (elliptic ? j : f->HalfWidthUpperMM - f->RadiusMM[0])),
            MakeVertex(px, p.y + (elliptic ? j : f->RadiusMM[2] - f->HalfWidthLowerMM)),
        };
        for (int k = 0; k < 4; ++k)
        {
            corners[k].points.AddVertex(at[k].x, at[k].y, 1);
            const int kind = elliptic ? f->TipoInterpOffsetYPuntoRaccordo : f->TipoInterpRaggio[radiusOf[k]];
            if (kind == 0)
                AddControlCurve(&c, &corners[k].points, layerName, corners[k].colour, kMarked, 0);
        }
    }

    // The grips of the shapes view, each knowing the reference grip of its former.
    int reference = -1;
    for (const VERTEX* g : Grips)
    {
        const int role = g->tag;
        const COLORREF rgb = role == COrdinata::kGripSlantTop || role == COrdinata::kGripSlantBottom ? kOrange
                             : role == COrdinata::kGripReference                                     ? kGreen
                                                                                                     : kBlue;
        CCadObject* o = AddHandle(c, layer, g->x, g->y, g->owner, role, rgb);
        // Set before the link is written, so a reference handle links to itself.
        if (role == COrdinata::kGripReference)
            reference = o->id;
        o->links[kLinkedEntity] = reference;
    }

    for (const auto& f : m_items)
    {
        const double x = s.x + f->PosMM;
        if (!Finite(x))
            continue;
        AddHandle(c, layer, x, s.y, f->Id, kHandleSide, kGreen);
        AddHandle(c, layer, x, p.y, f->Id, kHandleTop, kGreen);
        if (f->TipoOrdinata == 0)
        {
            const double y[4] = {
                p.y + f->HalfWidthUpperMM - f->RadiusMM[0], s.y + f->YUpperMM - f->RadiusMM[1],
                p.y - f->HalfWidthLowerMM + f->RadiusMM[2], s.y + f->YLowerMM + f->RadiusMM[3]};
            // Only corners of kind 0 get a handle, as the others are interpolated between such
            // formers. The role is the radius index k, in the order of RadiusMM rather than that
            // of the four lists above.
            for (int k = 0; k < 4; ++k)
                if (f->TipoInterpRaggio[k] == 0)
                    AddHandle(c, layer, x, y[k], f->Id, k, kBlue);
        }
        else if (f->TipoInterpOffsetYPuntoRaccordo == 0 && f->FORCE_TRUE_CIRCLE == 0)
            AddHandle(c, layer, x, s.y + f->YJointMM, f->Id, 0, kBlue);
    }
    c.RecalcExtents(FALSE);
}

// Draws one curve through the gathered points and then keeps only the last of them, so the next
// curve starts where this one ended. With fewer than two points nothing is drawn and the list is
// left to grow.
void COrdinate::AddControlCurve(CGVKCurves* container, CVertexList* points, const CString& layer,
                                short colour, int mark, int style)
{
    if (!container || !points || points->GetSize() < 2)
        return;
    // Points that are not numbers are left out of the curve.
    CVertexList through;
    for (const VERTEX* v : *points)
        if (Finite(v->x) && Finite(v->y))
            through.AddVertex(v->x, v->y, 1);
    const int l = container->GetLayers()->FindByName(layer);
    if (l >= 0 && through.GetSize() >= 2)
    {
        CCadObject* o = container->AddNew();
        bool made;
        // A spline is used from three points on. Two points make a straight segment, and only if
        // they are at least the drawing tolerance apart.
        if (through.GetSize() > 2)
            made = o->SetSpline(&through);
        else
        {
            const VERTEX a = *through[0], b = *through[1];
            made = std::hypot(b.x - a.x, b.y - a.y) >= CadTolerance();
            if (made)
            {
                o->BeginPolyline(a.x, a.y);
                o->AppendPoint(b.x, b.y);
            }
        }
        // Points that all coincide make no curve.
        if (!made || !o->curve)
            container->RemoveAt(container->GetSize() - 1);
        else
        {
            o->SetLayer(static_cast<short>(l));
            o->color = colour;
            o->penWidth = mark;
            o->penStyle = style;
        }
    }
    // Runs even when no curve was made, for instance when the layer is missing; otherwise the
    // points of a finished stretch would leak into the next one.
    while (points->GetSize() > 1)
        points->RemoveAt(0);
}
