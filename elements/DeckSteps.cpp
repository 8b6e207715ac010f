// Steps 2 to 6 of a deck: element slots, former joints, shaped-spar slots, holes, splits;
// the rebuild of one deck.
#include "elements/DeckSteps.h"
#include "core/ModelProgress.h"
#include "elements/Box.h"
#include "elements/CanopySlot.h"
#include "elements/DeckVert.h"
#include "elements/Decks.h"
#include "elements/DecksVert.h"
#include "elements/Group3D.h"
#include "elements/WingFairing.h"
#include "elements/WingFairingVert.h"
#include "elements/WingSlot.h"
#include "elements/WingSlotVert.h"
#include "project/FormerCutTools.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <numbers>

using namespace formercuts;

namespace
{
VERTEX P(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// Runs the step; a fault leaves the output a copy of the input and ends it false.
BOOL Guarded(CGVKCurves* out, const CGVKCurves& in, const std::function<BOOL()>& step)
{
    // The callers copy the input into out beforehand. An exception may come when out is partly
    // changed, so the input is copied afresh and the next step still finds a complete outline. A
    // step that merely returns FALSE gets no such restore.
    try
    {
        return step();
    }
    catch (const std::exception&)
    {
        out->DeleteContents();
        out->Copy(in);
        return FALSE;
    }
}

// The closed polygon through the points as a region appended to c.
bool AddPolygon(CGVKCurves* c, const std::vector<VERTEX>& pts)
{
    // One NaN or infinite coordinate rejects the whole polygon. pts must not be empty, since
    // front() is read next.
    for (const VERTEX& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    CCadObject line;
    line.BeginPolylineSized(pts.front().x, pts.front().y, static_cast<int>(pts.size()) + 1);
    for (size_t i = 1; i < pts.size(); ++i)
        line.AppendPoint(pts[i].x, pts[i].y);
    line.AppendPoint(pts.front().x, pts.front().y);
    CCadObject* e = c->AddNew();
    if (!e->SetRegionFrom(line, FALSE, FALSE, FALSE))
    {
        c->RemoveAt(c->GetSize() - 1);
        return false;
    }
    return true;
}

bool AddRect(CGVKCurves* c, double u0, double v0, double u1, double v1)
{
    return AddPolygon(c, {P(u0, v0), P(u1, v0), P(u1, v1), P(u0, v1)});
}

// The rectangle (u1, -w) .. (u2, w) moved by (0, dy) and turned about (cx, cy) by a.
bool AddTurnedRect(CGVKCurves* c, double u1, double u2, double w, double dy, double cx, double cy, double a)
{
    std::vector<VERTEX> pts = {P(u1, -w), P(u2, -w), P(u2, w), P(u1, w)};
    const double cs = std::cos(a), sn = std::sin(a);
    for (VERTEX& p : pts)
    {
        // Shift first, then turn. For u from 10 to 20, w = 1.5, dy = 5, centre (10, 5) and a
        // quarter turn, the corner (20, -1.5) moves to (20, 3.5) and ends at (11.5, 15).
        p.y += dy;
        const double dx = p.x - cx, dv = p.y - cy;
        p.x = cx + dx * cs - dv * sn;
        p.y = cy + dx * sn + dv * cs;
    }
    return AddPolygon(c, pts);
}

// The joint of one former crossing the deck at U with half width h, extent D from b.
struct Joint
{
    // U is the joint's place along the developed deck, where the slot spans U - h to U + h. D is
    // measured across the deck from b, which is -D / 2 for a horizontal deck and the bottom height
    // for a vertical one.
    double U, h, b, D;
};

// The shapes of the split type: slots into cuts, the two pieces of a split applied at once.
void AddJoint(CDeckBase& d, const Joint& j, bool vertical, CGVKCurves* cuts)
{
    // Measured on the outline of step 1, not on the curves being cut, so the limits stay the same
    // from former to former.
    CRectD e = PiecesExtents(d.Outline);
    // c is the middle of the joint; sixths serve the half-slot types, eighths the alternate ones.
    // For a horizontal deck D = 60 gives b = -30, c = 0 and s = 10.
    const double c = j.b + j.D / 2, s = j.D / 6, q = j.D / 8;
    const double U = j.U, h = j.h, b = j.b;
    const double nearV =
        vertical ? std::min(e.top, e.bottom) : -std::max(std::fabs(e.top), std::fabs(e.bottom));
    const double farV =
        vertical ? std::max(e.top, e.bottom) : std::max(std::fabs(e.top), std::fabs(e.bottom));
    // The extra 10 mm carries a cut past the deck's edge, so the two never have to coincide.
    const double vh = vertical ? j.b + j.D + 10 : j.D / 2 + 10;
    const double vl = vertical ? j.b - 10 : -vh;
    const double front = std::min(e.left, e.right) - 10, rear = std::max(e.left, e.right) + 10;
    switch (d.TipoSplit)
    {
    case kDeckSplitDeck:
        // The full width goes: U = 100, h = 1.5 and D = 60 on a horizontal deck remove 98.5 to
        // 101.5 across -40 to 40, which parts the deck there.
        AddRect(cuts, U - h, vl, U + h, vh);
        break;
    case kDeckSlotsBoth:
        // Starts at the middle and leaves through one edge, so half the width stays and holds the
        // deck together.
        AddRect(cuts, U - h, c, U + h, vh);
        break;
    case kDeckSplitFormersHalfSlots:
        // Two closed slots, each a sixth of D: with c = 0 and s = 10 they cover 10 to 20 and -20
        // to -10, leaving the edges and the middle uncut.
        AddRect(cuts, U - h, c + s, U + h, c + 2 * s);
        AddRect(cuts, U - h, c - 2 * s, U + h, c - s);
        break;
    case kDeckSplitFormersAlternate:
        // Wider slots, each a quarter of D: D = 80 gives 10 to 30 and -30 to -10.
        AddRect(cuts, U - h, c + q, U + h, c + 3 * q);
        AddRect(cuts, U - h, c - 3 * q, U + h, c - q);
        break;
    case kDeckSplitDeckHalfSlots:
    case kDeckSplitDeckAlternate:
    {
        std::vector<VERTEX> a, r;
        if (d.TipoSplit == kDeckSplitDeckHalfSlots)
        {
            // The front piece ends at U - h and steps out to the former's middle plane U in the
            // second and fifth sixths. The rear piece does the same from U + h, so the tongues of
            // both meet at U. With D = 60 on a horizontal deck they cover -20 to -10 and 10 to 20.
            a = {P(U - h, b),     P(U - h, b + s),     P(U, b + s),
                 P(U, b + 2 * s), P(U - h, b + 2 * s), P(U - h, b + 4 * s),
                 P(U, b + 4 * s), P(U, b + 5 * s),     P(U - h, b + 5 * s)};
            r = {P(U + h, b),     P(U + h, b + s),     P(U, b + s),
                 P(U, b + 2 * s), P(U + h, b + 2 * s), P(U + h, b + 4 * s),
                 P(U, b + 4 * s), P(U, b + 5 * s),     P(U + h, b + 5 * s)};
        }
        else
        {
            // Here a tongue passes the full thickness, so the two pieces must use different
            // eighths. The front piece reaches U + h in the third and sixth, the rear one U - h in
            // the second and seventh. With D = 80 on a horizontal deck the front tongues cover -20
            // to -10 and 10 to 20, the rear ones -30 to -20 and 20 to 30.
            a = {P(U - h, b),         P(U - h, b + 2 * q), P(U + h, b + 2 * q),
                 P(U + h, b + 3 * q), P(U - h, b + 3 * q), P(U - h, b + 5 * q),
                 P(U + h, b + 5 * q), P(U + h, b + 6 * q), P(U - h, b + 6 * q)};
            r = {P(U + h, b),         P(U + h, b + q),     P(U - h, b + q),
                 P(U - h, b + 2 * q), P(U + h, b + 2 * q), P(U + h, b + 6 * q),
                 P(U - h, b + 6 * q), P(U - h, b + 7 * q), P(U + h, b + 7 * q)};
        }
        const double far = farV + 10, nearv = nearV - 10;
        // Closed around the front, and around the rear.
        const VERTEX la = a.back(), lr = r.back();
        // The points so far are just the stepped edge. These four wrap each polygon round its own
        // end of the deck, 10 mm beyond the extents, so that intersecting keeps that whole side.
        a.insert(a.end(), {P(la.x, far), P(front, far), P(front, nearv), P(la.x, nearv)});
        r.insert(r.end(), {P(lr.x, far), P(rear, far), P(rear, nearv), P(lr.x, nearv)});
        CGVKCurves ra, rb;
        if (!AddPolygon(&ra, a) || !AddPolygon(&rb, r))
            return;
        CGVKCurves copy;
        // The input is the deck as already split at earlier formers, which lets the splits add up.
        // OutlineFormerSlots is replaced after both intersections have succeeded; otherwise it
        // stays unsplit at this former.
        copy.Copy(d.OutlineFormerSlots);
        CGVKCurves result(&d.OutlineFormerSlots);
        if (!result.IntersectWithEntity(&copy, ra.GetAt(0)) ||
            !result.IntersectWithEntity(&copy, rb.GetAt(0)))
            return;
        d.OutlineFormerSlots.DeleteContents();
        d.OutlineFormerSlots.Copy(result);
        break;
    }
    default:
        break;
    }
}

double HalfSlot(const CDeckBase& d, double thickness, double angle)
{
    // Half the slot's length on the deck. A slope stretches the thickness by 1 / cos, and without
    // SmallSplit the deck's own thickness adds tan * SpessoreMM / 2. At 45 degrees with 3 mm for
    // both, the half is 2.12, or 3.62 with the addition; at zero angle it is 1.5 either way.
    const double e = d.SmallSplit ? 0.0 : std::fabs(std::tan(angle)) * d.SpessoreMM / 2;
    return thickness / (2 * std::cos(angle)) + e;
}

// The joints with the real formers of the dense list between the deck's own two.
void CutFormerSlots(CDeckBase& d, CProgetto& project, CGVKCurves* cuts)
{
    if (d.TipoSplit == kDeckSplitFormers || d.TipoSplit == kDeckNoSplit)
        return;
    const COrdinate& dense = project.DenseFormers;
    const double f = d.GetDevelopFactor();
    for (int i = 0; i < dense.GetSize(); ++i)
    {
        const COrdinata& former = *dense.GetAt(i);
        // Densified entries help to shape the outline but aren't formers to be joined.
        if (former.Densified)
            continue;
        const double X = dense.GetPlacementX(i), T = former.SpessoreMM;
        // A former counts when it comes within its own thickness of the deck's range, so the two
        // end formers take part. The negated form also skips a station that is NaN.
        if (!(X + T >= d.RefFrom.x && X - T <= d.RefTo.x))
            continue;
        Joint j;
        j.U = d.DevelopX(X, f);
        j.h = HalfSlot(d, T, d.Angolo);
        const double z = d.GetOffsetAtX(X);
        if (d.IsVertical())
        {
            VERTEX top, bottom;
            // The lateral position is negated because the former is seen from the front. A height
            // under 1 mm gets no joint.
            if (!former.InnerSpanAtX(-z, &top, &bottom) || top.y - bottom.y < 1.0)
                continue;
            j.b = bottom.y;
            j.D = top.y - bottom.y;
        }
        else
        {
            j.D = former.InnerWidthAtY(z);
            if (j.D < 0)
                continue;
            j.b = -j.D / 2;
        }
        if (!std::isfinite(j.U) || !std::isfinite(j.h) || !std::isfinite(j.D))
            continue;
        AddJoint(d, j, d.IsVertical(), cuts);
    }
}

// The joints with the angled formers: a horizontal deck where its side line crosses the
// former's trace, a vertical one at the former's station.
void CutAngledSlots(CDeckBase& d, CProgetto& project, CGVKCurves* cuts)
{
    if (d.TipoSplit == kDeckSplitFormers || d.TipoSplit == kDeckNoSplit)
        return;
    const double f = d.GetDevelopFactor();
    for (int ai = 0; ai < project.FormersAngled.GetSize(); ++ai)
    {
        const COrdinataAngled* a = project.FormersAngled.GetAt(ai);
        const double fa = a->Angolo;
        if (!d.IsVertical())
        {
            // The former's trace: through (PosMM, 0), leaning by fa from the upright.
            const double dx = -std::sin(fa), dz = std::cos(fa);
            const double sx = std::cos(d.Angolo), sz = std::sin(d.Angolo);
            // den equals cos(deck angle - former angle); it is zero when deck and trace are
            // parallel and have no crossing.
            const double den = sx * dz - sz * dx;
            if (std::fabs(den) < 1e-12)
                continue;
            const double ox = a->PosMM - d.RefFront.x, oz = -d.RefFront.y;
            // t is the distance from RefFront along the side line. A level deck with RefFront (90,
            // 20) and an upright former at 150 give ox = 60, oz = -20, den = 1 and t = 60, so they
            // cross at 150. The limits are RefFront and RefRear, so the added material is
            // included.
            const double t = (ox * dz - oz * dx) / den;
            const double len = std::hypot(d.RefRear.x - d.RefFront.x, d.RefRear.y - d.RefFront.y);
            if (!(t >= 0 && t <= len))
                continue;
            const double px = d.RefFront.x + t * sx, pz = d.RefFront.y + t * sz;
            Joint j;
            // The former's own height runs along its leaning plane: a crossing at height 20 with a
            // lean of 60 degrees lies 40 up the former.
            j.D = a->InnerWidthAtY(pz / std::cos(fa));
            if (j.D < 0)
                continue;
            j.U = d.DevelopX(px, f);
            // The slot widens with the angle between deck and former, not with the deck's slope
            // alone.
            j.h = HalfSlot(d, a->SpessoreMM, d.Angolo - fa);
            j.b = -j.D / 2;
            if (std::isfinite(j.U) && std::isfinite(j.h))
                AddJoint(d, j, false, cuts);
        }
        else
        {
            const double X = a->PosMM;
            const double y = d.GetOffsetAtX(X);
            VERTEX top, bottom;
            if (!a->InnerSpanAtX(-y, &top, &bottom) || top.y - bottom.y < 1.0)
                continue;
            Joint j;
            j.U = d.DevelopX(X, f);
            j.h = HalfSlot(d, a->SpessoreMM, d.Angolo);
            j.b = bottom.y;
            j.D = top.y - bottom.y;
            if (!std::isfinite(j.U) || !std::isfinite(j.h))
                continue;
            CGVKCurves own;
            AddJoint(d, j, true, &own);
            // Turned about (U, 0) to follow the former's lean in the side view.
            const double r = std::cos(d.Angolo) * fa;
            for (CCadObject* e : own)
            {
                CVertexList v;
                if (!e->GetVertexList(&v) || v.GetSize() < 3)
                    continue;
                std::vector<VERTEX> pts;
                // The last vertex of the closed outline repeats the first and is left out, since
                // AddPolygon closes the shape itself.
                for (int k = 0; k + 1 < static_cast<int>(v.GetSize()); ++k)
                {
                    const VERTEX& p = *v.GetAt(k);
                    pts.push_back(P(j.U + (p.x - j.U) * std::cos(r) - p.y * std::sin(r),
                                    (p.x - j.U) * std::sin(r) + p.y * std::cos(r)));
                }
                AddPolygon(cuts, pts);
            }
        }
    }
}

template <class Deck> BOOL ApplyFormerSlotsOf(Deck& d, CProgetto& project)
{
    d.OutlineFormerSlots.DeleteContents();
    // Starting from a copy of step 2 gives step 4 its input even when nothing is cut here.
    d.OutlineFormerSlots.Copy(d.OutlineSlotted);
    return Guarded(&d.OutlineFormerSlots, d.OutlineSlotted,
                   [&]() -> BOOL
                   {
                       if (d.TipoSplit == kDeckSplitFormers || d.TipoSplit == kDeckNoSplit)
                           return TRUE;
                       CGVKCurves cuts;
                       CutFormerSlots(d, project, &cuts);
                       CutAngledSlots(d, project, &cuts);
                       // An empty list doesn't mean there were no joints: the half-slot and
                       // alternate deck splits change OutlineFormerSlots directly in AddJoint.
                       if (cuts.GetSize() > 0 && !SubtractCuts(&d.OutlineFormerSlots, &cuts))
                           return FALSE;
                       SetDeckColour(&d.OutlineFormerSlots, d.Colour(), true);
                       return TRUE;
                   });
}

template <class Deck> BOOL ApplyHolesOf(Deck& d)
{
    d.OutlineHoles.DeleteContents();
    d.OutlineHoles.Copy(d.OutlineSparSlots);
    return Guarded(&d.OutlineHoles, d.OutlineSparSlots,
                   [&]() -> BOOL
                   {
                       if (d.Alleggs.GetSize() > 0)
                           d.Alleggs.ApplyTo(&d.OutlineHoles, d.Colour(), FALSE);
                       SetDeckColour(&d.OutlineHoles, d.Colour(), true);
                       return TRUE;
                   });
}

template <class Deck> BOOL ApplySplitsOf(Deck& d)
{
    d.Parts.DeleteContents();
    d.Parts.Copy(d.OutlineHoles);
    return Guarded(&d.Parts, d.OutlineHoles,
                   [&]() -> BOOL
                   {
                       // The lines are computed against the outline of step 1, which has no slots
                       // in it, and then applied to the parts that carry the cuts.
                       d.SplitLines.ComputeAll(&d.Outline);
                       d.SplitLines.ApplyAll(&d.Parts);
                       int regions = 0;
                       for (CCadObject* e : d.Parts)
                           if (e->GetType() == CAD_OBJ_REGION)
                               ++regions;
                       // Pieces below an area of 200 are dropped once there are two or more
                       // regions; a lone region stays whatever its size, so a small deck doesn't
                       // vanish. Of parts with 5000 and 150 the first remains. The loop runs
                       // backwards because RemoveAt shifts the entries behind it.
                       if (regions >= 2)
                           for (int i = d.Parts.GetSize() - 1; i >= 0; --i)
                           {
                               CCadObject* e = d.Parts.GetAt(i);
                               if (e->GetType() == CAD_OBJ_REGION && std::fabs(e->GetArea()) < 200.0)
                                   d.Parts.RemoveAt(i);
                           }
                       SetDeckColour(&d.Parts, d.Colour(), true);
                       return TRUE;
                   });
}

template <class Deck> BOOL ProcessOf(Deck& d, CProgetto& project, BOOL showProgress)
{
    auto progress = MakeModelProgress("Processing deck.....", showProgress != FALSE);
    StepModelProgress(progress.get(), 0, 6);
    BOOL ok = TRUE;
    // The data fixes the order: Outline feeds OutlineSlotted, then OutlineFormerSlots,
    // OutlineSparSlots, OutlineHoles and Parts, each later step starting from its predecessor's
    // result. The loop carries on after a failure so that the later stages are refreshed too and
    // don't keep curves of an earlier build.
    const std::function<BOOL()> steps[] = {
        [&] { return d.BuildOutline(project); },         [&] { return d.ApplyElementSlots(project); },
        [&] { return d.ApplyFormerSlots(project); },     [&] { return d.ApplyShapedSparSlots(project); },
        [&] { return d.ApplyLighteningHoles(project); }, [&] { return d.ApplySplits(project); }};
    for (int k = 0; k < 6; ++k)
    {
        if (!steps[k]())
            ok = FALSE;
        StepModelProgress(progress.get(), k + 1, 6);
    }
    return ok;
}

// The box sections by the deck plane, developed, into the cuts.
void AddBoxSections(const CDeckBase& d, CProgetto& project, CGVKCurves* cuts)
{
    CPoint3D point, normal;
    if (d.IsVertical())
    {
        point = CPoint3D(d.RefFrom.x, d.RefFrom.y, 0);
        normal = CPoint3D(std::sin(d.Angolo), std::cos(d.Angolo), 0);
    }
    else
    {
        point = CPoint3D(d.RefFrom.x, 0, d.RefFrom.y);
        // The deck runs along (cos, 0, sin), and this normal is at right angles to it; for a level
        // deck it is (0, 0, -1).
        normal = CPoint3D(std::sin(d.Angolo), 0, -std::cos(d.Angolo));
    }
    const double f = d.GetDevelopFactor();
    for (CBox* box : project.Boxes)
    {
        if (!box->APPLY_TO_DECKS)
            continue;
        CPointList3D pts;
        if (!box->GetSection(pts, point, normal) || pts.GetSize() < 3)
            continue;
        std::vector<VERTEX> poly;
        // The station is stretched as it was for the deck's outline; the other coordinate isn't,
        // because the deck slopes along the fuselage alone. That coordinate is the height for a
        // vertical deck and the lateral position for a horizontal one.
        for (const auto& p : pts)
            poly.push_back(P(d.DevelopX(p->x, f), d.IsVertical() ? p->z : p->y));
        AddPolygon(cuts, poly);
    }
}
} // namespace

void EmptyDeckLayer(CProgetto& project, int layer)
{
    // Only the layer's own objects: the loaded scenes stay.
    project.Preview3D.groups.FindOrAdd(CProgetto::Get3DLayerName(layer), true)->RemoveAll();
}

// Collects in t the shapes that other elements cut from the deck and subtracts them in one go.
// They have to be in the deck's developed coordinates, as Outline is.
BOOL CDeck::ApplyElementSlots(CProgetto& project)
{
    OutlineSlotted.DeleteContents();
    OutlineSlotted.Copy(Outline);
    return Guarded(&OutlineSlotted, Outline,
                   [&]() -> BOOL
                   {
                       // The flag switches off the whole step, boxes and vertical decks included,
                       // and passes the plain outline on.
                       if (!SplittedByWingSlots)
                           return TRUE;
                       CGVKCurves t;
                       for (CWingSlot* s : project.WingSlots)
                           s->SectionsForHorizDeck(*this, &t);
                       for (CWingSlotVert* s : project.WingSlotsVert)
                           s->SectionsForHorizDeck(*this, &t);
                       for (CWingFairing* s : project.WingFairings)
                           s->CutDeck(*this, &t);
                       for (CWingFairingVert* s : project.WingFairingsVert)
                           s->CutDeck(*this, &t);
                       for (CCanopySlot* s : project.CanopySlots)
                           s->SectionsForHorizDeck(*this, &t);
                       CCadObject band;
                       if (project.DecksVert.GetSize() > 0 && MakeSideBand(band))
                           for (CDeckVert* v : project.DecksVert)
                           {
                               // The vertical deck's reference points and Outline are read as they
                               // stand, so its BuildOutline has to come before this step.
                               if (!(v->RefTo.x >= RefFrom.x && v->RefFrom.x <= RefTo.x))
                                   continue;
                               CGVKCurves cross;
                               // The band is this deck seen edge-on; its overlap with the vertical
                               // deck's outline gives the stretch where the two plates meet.
                               if (!cross.IntersectWithEntity(&v->Outline, &band))
                                   continue;
                               for (CCadObject* piece : cross)
                               {
                                   CRectD r;
                                   piece->GetExtents(&r);
                                   const double u1 = DevelopX(std::min(r.left, r.right), -1) - 5 * kDeckTol;
                                   const double u2 = DevelopX(std::max(r.left, r.right), -1) + 5 * kDeckTol;
                                   // Seen from above, the upright plate is a strip of its own
                                   // thickness: 3 mm at lateral position 20 and zero angle cuts
                                   // 18.5 to 21.5. An angled one is turned about its front
                                   // reference point.
                                   AddTurnedRect(&t, u1, u2, v->SpessoreMM / 2, v->RefFrom.y, v->RefFrom.x,
                                                 v->RefFrom.y, v->Angolo);
                               }
                           }
                       if (project.Boxes.GetSize() > 0)
                           AddBoxSections(*this, project, &t);
                       if (t.GetSize() == 0)
                           return TRUE;
                       // Throwing instead of returning FALSE makes Guarded put the uncut outline
                       // back.
                       if (!SubtractCuts(&OutlineSlotted, &t))
                           throw std::runtime_error("deck slots");
                       SetDeckColour(&OutlineSlotted, 40, true);
                       return TRUE;
                   });
}

// Has no part for deck crossings: where two decks meet, the horizontal one takes the slot and the
// vertical one isn't cut in this step.
BOOL CDeckVert::ApplyElementSlots(CProgetto& project)
{
    OutlineSlotted.DeleteContents();
    OutlineSlotted.Copy(Outline);
    return Guarded(&OutlineSlotted, Outline,
                   [&]() -> BOOL
                   {
                       if (!SplittedByWingSlots)
                           return TRUE;
                       CGVKCurves t;
                       for (CWingSlot* s : project.WingSlots)
                           s->SectionsForVertDeck(*this, &t);
                       for (CWingSlotVert* s : project.WingSlotsVert)
                           s->SectionsForVertDeck(*this, &t);
                       for (CWingFairing* s : project.WingFairings)
                           s->CutVertDeck(*this, &t);
                       for (CWingFairingVert* s : project.WingFairingsVert)
                           s->CutVertDeck(*this, &t);
                       for (CCanopySlot* s : project.CanopySlots)
                           s->SectionsForVertDeck(*this, &t);
                       if (project.Boxes.GetSize() > 0)
                           AddBoxSections(*this, project, &t);
                       if (t.GetSize() == 0)
                           return TRUE;
                       if (!SubtractCuts(&OutlineSlotted, &t))
                           throw std::runtime_error("deck slots");
                       // The colour only, as this step always did.
                       SetDeckColour(&OutlineSlotted, 53, false);
                       return TRUE;
                   });
}

// Handles spars placed as upper or lower shaped; left and right shaped ones belong to the vertical
// deck's version. The side band depends on the reference points, so step 1 has to come first.
BOOL CDeck::ApplyShapedSparSlots(CProgetto& project)
{
    OutlineSparSlots.DeleteContents();
    OutlineSparSlots.Copy(OutlineFormerSlots);
    return Guarded(&OutlineSparSlots, OutlineFormerSlots,
                   [&]() -> BOOL
                   {
                       if (!ApplicaShapedSparSlots)
                           return TRUE;
                       CCadObject band;
                       if (!MakeSideBand(band))
                           return FALSE;
                       const double f = GetDevelopFactor();
                       CGVKCurves t;
                       for (int i = 0; i < project.Spars.GetSize(); ++i)
                       {
                           CSpar* s = project.Spars.GetAt(i);
                           if (s->TipoPosizionamento != CSpar::kUpperShaped &&
                               s->TipoPosizionamento != CSpar::kLowerShaped)
                               continue;
                           if (s->ShapedFlatPart.GetType() != CAD_OBJ_REGION)
                               continue;
                           CGVKCurves cross;
                           CGVKCurves plate;
                           plate.AddCopy(&s->ShapedFlatPart, nullptr, -1);
                           if (!cross.IntersectWithEntity(&plate, &band))
                               continue;
                           for (CCadObject* piece : cross)
                           {
                               CRectD r;
                               piece->GetExtents(&r);
                               const double w = s->ShapedThicknessMM / 2;
                               // The strip is centred on the deck's centreline: a spar 4 mm thick
                               // that crosses a level deck from 120 to 180 cuts that length from
                               // -2 to 2.
                               AddRect(&t, DevelopX(std::min(r.left, r.right), f), -w,
                                       DevelopX(std::max(r.left, r.right), f), w);
                           }
                       }
                       if (t.GetSize() > 0)
                       {
                           if (!SubtractCuts(&OutlineSparSlots, &t))
                               throw std::runtime_error("deck spar slots");
                           SetDeckColour(&OutlineSparSlots, 81, true);
                       }
                       return TRUE;
                   });
}

BOOL CDeckVert::ApplyShapedSparSlots(CProgetto& project)
{
    OutlineSparSlots.DeleteContents();
    OutlineSparSlots.Copy(OutlineFormerSlots);
    return Guarded(&OutlineSparSlots, OutlineFormerSlots,
                   [&]() -> BOOL
                   {
                       if (!ApplicaShapedSparSlots)
                           return TRUE;
                       CCadObject band;
                       // Without a band the step reports FALSE, and OutlineSparSlots remains the
                       // copy of step 3.
                       if (!MakeSideBand(band))
                           return FALSE;
                       const double f = GetDevelopFactor();
                       CGVKCurves t;
                       for (int i = 0; i < project.Spars.GetSize(); ++i)
                       {
                           CSpar* s = project.Spars.GetAt(i);
                           if (s->TipoPosizionamento != CSpar::kLeftShaped &&
                               s->TipoPosizionamento != CSpar::kRightShaped)
                               continue;
                           if (s->ShapedFlatPart.GetType() != CAD_OBJ_REGION)
                               continue;
                           CGVKCurves cross;
                           CGVKCurves plate;
                           plate.AddCopy(&s->ShapedFlatPart, nullptr, -1);
                           if (!cross.IntersectWithEntity(&plate, &band))
                               continue;
                           for (CCadObject* piece : cross)
                           {
                               CRectD r;
                               piece->GetExtents(&r);
                               // These spars stand off the centreline, so the strip is shifted to
                               // Hinge.y and turned by PlateAngle about the hinge. Five tolerances
                               // at each end carry the slot slightly past the crossing.
                               AddTurnedRect(&t, DevelopX(std::min(r.left, r.right), f) - 5 * kDeckTol,
                                             DevelopX(std::max(r.left, r.right), f) + 5 * kDeckTol,
                                             s->ShapedThicknessMM / 2, s->Hinge.y, s->Hinge.x, s->Hinge.y,
                                             s->PlateAngle);
                           }
                       }
                       if (t.GetSize() > 0)
                       {
                           if (!SubtractCuts(&OutlineSparSlots, &t))
                               throw std::runtime_error("deck spar slots");
                           SetDeckColour(&OutlineSparSlots, 53, true);
                       }
                       return TRUE;
                   });
}

BOOL CDeck::ApplyFormerSlots(CProgetto& project)
{
    return ApplyFormerSlotsOf(*this, project);
}
BOOL CDeckVert::ApplyFormerSlots(CProgetto& project)
{
    return ApplyFormerSlotsOf(*this, project);
}
BOOL CDeck::ApplyLighteningHoles(CProgetto&)
{
    // The holes come from the deck's own Alleggs, so the project isn't needed.
    return ApplyHolesOf(*this);
}
BOOL CDeckVert::ApplyLighteningHoles(CProgetto&)
{
    return ApplyHolesOf(*this);
}
BOOL CDeck::ApplySplits(CProgetto&)
{
    return ApplySplitsOf(*this);
}
BOOL CDeckVert::ApplySplits(CProgetto&)
{
    return ApplySplitsOf(*this);
}
BOOL CDeck::Process(CProgetto& project, BOOL showProgress)
{
    // The layer is emptied as a whole even though one deck is rebuilt. It is 13 for horizontal
    // decks and 12 for vertical ones.
    EmptyDeckLayer(project, 13);
    return ProcessOf(*this, project, showProgress);
}
BOOL CDeckVert::Process(CProgetto& project, BOOL showProgress)
{
    EmptyDeckLayer(project, 12);
    return ProcessOf(*this, project, showProgress);
}

bool DeckDenseListEmpty(const CProgetto& project)
{
    return project.DenseFormers.GetSize() == 0;
}
