// The vertical element of a building jig for one former: its top by the chosen shape, the
// notches for the reference spars, the foot from the project and the slots for the jig spars.
#include "project/Ordinata.h"

#include "elements/ElementUtilities.h"
#include "elements/Spar.h"
#include "elements/Spars.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>

namespace
{
// Slot of links that holds the id of the spar a cutout belongs to, with either sign.
constexpr int kOwnerTag = 4;

CRectD ExtentsOf(const CCadObject& o)
{
    CRectD r;
    const_cast<CCadObject&>(o).GetExtents(&r);
    return r;
}

bool Overlap(const CRectD& a, const CRectD& b)
{
    // Boxes that merely touch along an edge or at a corner count as overlapping.
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

CCadObject* LastTagged(const CGVKCurves& c, int id)
{
    // The loop runs to the end on purpose: with several cutouts of the same spar the last one in
    // the list wins. Null means the spar does not cross this former.
    CCadObject* found = nullptr;
    for (CCadObject* o : c)
        if (o->links[kOwnerTag] == id || o->links[kOwnerTag] == -id)
            found = o;
    return found;
}

// The region with the largest area among the pieces, or null.
CCadObject* Largest(const CGVKCurves& pieces)
{
    CCadObject* best = nullptr;
    // Starting from 0 with a strict comparison means a region without area is not chosen, and the
    // first of two equal ones is kept.
    double area = 0;
    for (CCadObject* p : pieces)
        if (p->type == CAD_OBJ_REGION && p->GetArea() > area)
        {
            area = p->GetArea();
            best = p;
        }
    return best;
}

bool ClosedRegion(CCadObject* outline, CCadObject* region)
{
    // The curve exists only once a first point has been placed, so an outline without points fails
    // here before the conversion is tried.
    return outline->curve && region->SetRegionFrom(*outline, FALSE, FALSE, FALSE);
}

// An axis-parallel rectangle as an inner contour, unchecked.
void AddSlot(CCadObject* element, double x1, double y1, double x2, double y2)
{
    CCadObject r;
    // The first corner is repeated to close the contour. The corners may be given in either order,
    // which the slots of jig 1 depend on.
    r.BeginPolyline(x1, y1);
    r.AppendPoint(x2, y1);
    r.AppendPoint(x2, y2);
    r.AppendPoint(x1, y2);
    r.AppendPoint(x1, y1);
    element->AddRegionHole(r, FALSE, FALSE, FALSE);
}
} // namespace

// Takes cutter out of element, but only if a remaining piece is still as wide as the element was.
// A 100 mm wide element split into 40 and 50 mm pieces stays uncut, while a notch in its top edge
// leaves one 100 mm piece and is accepted. On any failure the element is left as it was.
void COrdinata::SubtractKeepingWidth(CCadObject* element, const CCadObject* cutter)
{
    if (!element || !cutter)
        return;
    CGVKCurves result;
    if (!result.AddGeosDifference(element, cutter))
        return;
    const double width = ExtentsOf(*element).Width();
    for (CCadObject* r : result)
        if (r->type == CAD_OBJ_REGION && std::fabs(ExtentsOf(*r).Width() - width) < CadTolerance())
        {
            // Copy would bring the id of the temporary piece with it, so the element's own id is
            // put back.
            const int id = element->id;
            element->Copy(*r);
            element->id = id;
            return;
        }
}

void COrdinata::CutJigSparNotch(CCadObject* element, int jig, CSpar* spar, const CCadObject* cutout)
{
    (void)spar;
    CVertexList points;
    if (!element || !cutout || !const_cast<CCadObject*>(cutout)->GetVertexList(&points) ||
        points.GetSize() == 0)
        return;
    // P ends as the leftmost and Q as the rightmost point of the cutout. Equal x values keep the
    // point found first.
    VERTEX P = *points[0], Q = *points[0];
    for (int i = 1; i < points.GetSize(); ++i)
    {
        if (points[i]->x < P.x)
            P = *points[i];
        if (points[i]->x > Q.x)
            Q = *points[i];
    }
    // The notch is opened from the line P-Q towards the side the spar enters: upwards for jig 0,
    // downwards for jig 1. It runs twice the cutout's height, so a cutout 4 mm high gives an 8 mm
    // notch. The 0.1 shift starts it slightly on the other side of that line, so that it overlaps
    // the cutout removed below instead of just touching it.
    double h = 2 * ExtentsOf(*cutout).Height();
    const double shift = jig == 0 ? -0.1 : 0.1;
    P.y += shift;
    Q.y += shift;
    if (jig != 0)
        h = -h;
    CCadObject quad;
    quad.BeginPolyline(P.x, P.y);
    quad.AppendPoint(P.x, P.y + h);
    quad.AppendPoint(Q.x, P.y + h);
    quad.AppendPoint(Q.x, Q.y);
    quad.AppendPoint(P.x, P.y);
    CCadObject region;
    if (region.SetRegionFrom(quad, FALSE, FALSE, FALSE))
        SubtractKeepingWidth(element, &region);
    // The cutout's own contour is removed second, which gives the seat its true shape under the
    // open notch. If it cannot be made a region, the notch alone remains.
    CCadObject own;
    if (cutout->type == CAD_OBJ_REGION)
        own.Copy(*cutout);
    else if (!own.SetRegionFrom(*cutout, FALSE, FALSE, FALSE))
        return;
    SubtractKeepingWidth(element, &own);
}

BOOL COrdinata::BuildJigElement(CProgetto* project, int jig, CSpar* defaultSparA, CSpar* defaultSparB,
                                int elementNumber)
{
    if (!project)
        return FALSE;
    // Any value other than 1 is treated as jig 0.
    const int j = jig == 1 ? 1 : 0;
    if (!project->JigReady[j])
        return FALSE;
    // s turns heights over for jig 1: the same formulas build jig 0 upwards from its base and jig
    // 1 downwards.
    const double s = j == 0 ? 1 : -1;
    const double w = project->JigBaseMM, L = project->JigPoint1.x, A = project->JigPoint1.y;
    const double SW = project->Scaletto_SWMM[j], T = project->ScalettoThicknessSparsMM[j];

    CSpar* a = nullptr;
    CSpar* b = nullptr;
    // Id -2 takes the caller's default spars and -1 means no reference spars. Any other value is
    // looked up in the project, and only the id of spar A decides which case applies.
    if (ScalettoRefSparIdA_Local[j] == -2)
    {
        a = defaultSparA;
        b = defaultSparB;
    }
    else if (ScalettoRefSparIdA_Local[j] != -1)
    {
        a = project->Spars.GetById(ScalettoRefSparIdA_Local[j]);
        b = project->Spars.GetById(ScalettoRefSparIdB_Local[j]);
    }
    CCadObject* cutA = nullptr;
    CCadObject* cutB = nullptr;
    // Both spars are needed. With one missing, neither cutout is looked up and the element is
    // built without notches.
    if (a && b)
    {
        cutA = LastTagged(CurvesSpars, a->GetId());
        cutB = LastTagged(CurvesSpars, b->GetId());
    }
    // Level the top is aligned to: the upper edge of cutout A for jig 0, its lower edge for jig 1,
    // and 0 when there is no cutout.
    double yRef = 0;
    if (cutA)
        yRef = j == 0 ? ExtentsOf(*cutA).top : ExtentsOf(*cutA).bottom;

    const CRectD shape = ExtentsOf(Shape);
    // Kinds other than 0 need both cutouts, each overlapping the box of the former. Otherwise they
    // fall back to kind 1, the plain peak of the default case, which needs no spar.
    int kind = ShapeScaletto_Local[j];
    if (cutA && cutB)
    {
        if (kind != 0 && !(Overlap(ExtentsOf(*cutA), shape) && Overlap(ExtentsOf(*cutB), shape)))
            kind = 1;
    }
    else if (kind != 0)
        kind = 1;
    bool notches = true, legs = true;

    // sw and sh are the clearances taken from the larger cutout, at least 10 each. Cutouts 6 x 4
    // and 14 x 8 give sw = 14 and sh = 16.
    double sw = 10, sh = 10, xR = 0, xI = 0;
    bool inner = false;
    if (cutA && cutB)
    {
        const CRectD ea = ExtentsOf(*cutA), eb = ExtentsOf(*cutB);
        sw = std::max({ea.Width(), eb.Width(), 10.0});
        sh = std::max(2 * std::max(ea.Height(), eb.Height()), 10.0);
        // xR is the farthest right edge from the centre line and xI the nearest left edge less sw.
        // With left edges at 30 and 32, right edges at 36 and 38 and sw = 10, xR is 38 and xI is
        // 20. Below 1 there is no room for a gap between the spars, and inner stays false.
        xR = std::max(std::fabs(ea.right), std::fabs(eb.right));
        xI = std::min(std::fabs(ea.left), std::fabs(eb.left)) - sw;
        inner = xI >= 1;
    }
    // The 5 mm rule: walls ending near the leg's end run straight down to the foot.
    auto nearLegEnd = [&](double yU) { return j == 0 ? yU < A + 5 : yU > A - 5; };

    CCadObject outline;
    CCadObject window;
    bool hasWindow = false;
    // The first call starts the polyline and later calls extend it, so the order of the P calls
    // below is the contour itself, from the left side to the right.
    auto P = [&](double x, double y)
    {
        if (!outline.curve)
            outline.BeginPolyline(x, y);
        else
            outline.AppendPoint(x, y);
    };
    switch (kind)
    {
    case 0:
        P(-L, w);
        P(L, w);
        notches = false;
        break;
    case 2:
    {
        // A raised block between -X and X reaches the spar level, with shoulders sh lower running
        // out to the legs.
        const double y1 = yRef - s * sh, X = xR + sw;
        P(-L, y1);
        P(-X, y1);
        P(-X, yRef);
        P(X, yRef);
        P(X, y1);
        P(L, y1);
        break;
    }
    case 3:
    {
        // Two walls stand outside the spars. Their outer ends lie as far from w as the wall is
        // wide: w = 100, xo = 48 and xI = 20 give yU = 72 for jig 0. When inner holds, the space
        // between -xI and xI is cut back to w; otherwise the top is one straight edge.
        const double xo = xR + sw;
        double yU = w - s * std::fabs(xo - xI);
        if (nearLegEnd(yU))
        {
            // Without legs the contour starts directly at the wall, at the leg's end level. The
            // flag also reaches AddJigLegFoot, which has to know where the outline ends.
            yU = A;
            legs = false;
        }
        P(legs ? -L : -xo, yU);
        if (legs)
            P(-xo, yU);
        P(-xo, yRef);
        if (inner)
        {
            P(-xI, yRef);
            P(-xI, w);
            P(xI, w);
            P(xI, yRef);
        }
        P(xo, yRef);
        P(xo, yU);
        if (legs)
            P(L, yU);
        break;
    }
    case 4:
    {
        // A frame around the whole former: its opening stands 10 clear of the shape and its sides
        // are sh thick. With shape.right = 50 and sh = 16, xs is 60 and xE is 76. The right edge
        // is used for both sides, so the frame is symmetric about x = 0.
        const double xE = shape.right + sh + 10, d = s * sh;
        double yU = w - d;
        // Far edge of the opening, sh beyond the former but held at w so that it does not cut into
        // the base.
        const double yB = j == 0 ? std::max(w, shape.bottom - sh) : std::min(w, shape.top + sh);
        if (nearLegEnd(yU))
        {
            yU = A;
            legs = false;
        }
        const double xs = xE - sh;
        P(legs ? -L : -xE, yU);
        if (legs)
            P(-xE, yU);
        P(-xE, yRef);
        if (inner)
        {
            // The gap between the spars joins the opening to the top edge, so both belong to one
            // contour. The lips slope out by sh / 2, and max and min stop the slope at the side
            // walls of a narrow opening.
            P(-xI, yRef);
            P(-xI, yRef - d / 2);
            P(std::max(-xI - sh / 2, -xs), yRef - d);
            P(-xs, yRef - d);
            P(-xs, yB);
            P(xs, yB);
            P(xs, yRef - d);
            P(std::min(xI + sh / 2, xs), yRef - d);
            P(xI, yRef - d / 2);
            P(xI, yRef);
        }
        else
        {
            // With no gap the opening is closed on all sides and cannot be part of the outline. It
            // is kept apart and added as a hole once the element is stored.
            window.BeginPolyline(-xs, yRef - d);
            window.AppendPoint(xs, yRef - d);
            window.AppendPoint(xs, yB);
            window.AppendPoint(-xs, yB);
            window.AppendPoint(-xs, yRef - d);
            hasWindow = true;
        }
        P(xE, yRef);
        P(xE, yU);
        if (legs)
            P(L, yU);
        break;
    }
    case 5:
    case 6:
    {
        // Kind 5 is fitted to the former's shape, kind 6 to the curves in CurvesSheeted. The block
        // reaches the middle height of that box, 10 wider on each side, and the shape itself is
        // cut out of it further down.
        const CRectD e = kind == 5 ? shape
                                   : [this]
        {
            CRectD r;
            CurvesSheeted.MeasureExtents(&r, FALSE);
            return r;
        }();
        const double hx = e.Width() / 2 + 10, cy = (e.top + e.bottom) / 2;
        P(-L, w);
        P(-hx, w);
        P(-hx, cy);
        P(hx, cy);
        P(hx, w);
        P(L, w);
        notches = false;
        break;
    }
    default:
    {
        // A peak from the base to the middle of the former. Kind 1 arrives here, as does any
        // unknown kind.
        const double cy = (shape.top + shape.bottom) / 2;
        P(-L, w);
        P(0, cy);
        P(L, w);
        notches = false;
        break;
    }
    }
    // So far the outline holds only the top. The foot has to be joined to it before the region is
    // made, because the region is built from the complete contour.
    project->AddJigLegFoot(j, &outline, JigSparJoints, elementNumber, legs ? TRUE : FALSE);
    CCadObject region;
    if (!ClosedRegion(&outline, &region))
        return FALSE;
    if (notches && cutA && cutB)
    {
        CutJigSparNotch(&region, j, a, cutA);
        CutJigSparNotch(&region, j, b, cutB);
    }
    if (kind == 5)
    {
        // The largest remaining piece replaces the region only if the cut succeeds. Otherwise the
        // uncut block is kept.
        CCadObject piece;
        if (SubtractLargestPiece(&region, &OuterRegion, &piece))
            region.Copy(piece);
    }
    else if (kind == 6)
    {
        // The cutters are copies, so CurvesSheeted stays untouched. An empty result leaves the
        // region uncut.
        CGVKCurves pieces;
        CGVKCurves cutters;
        for (CCadObject* c : CurvesSheeted)
            cutters.AddCopy(c, nullptr, kCurrentLayer);
        pieces.SubtractRegionsFromEntity(&region, &cutters);
        if (CCadObject* best = Largest(pieces))
            region.Copy(*best);
    }
    CCadObject& stored = j == 0 ? JigElement0 : JigElement1;
    stored.Copy(region);
    if (hasWindow)
        stored.AddRegionHole(window, TRUE, FALSE, FALSE);
    // The slots are SW + 1 high, starting half of SW away from the base. For jig 0 with w = 100
    // and SW = 10 they run from 95 down to 84. For jig 1 they run from 105 up to 116, so there
    // bottom is the larger number.
    const double top = w - s * SW / 2, bottom = top - s * (SW + 1);
    // JigSparJoints 0 gives one slot on the centre line; bit 2 gives one on the right, bit 1 one
    // on the left, and 3 gives both. With T = 3 the side slots span 3 to 6 and -6 to -3.
    if (JigSparJoints == 0)
        AddSlot(&stored, -T / 2, bottom, T / 2, top);
    if (JigSparJoints & 2)
        AddSlot(&stored, T, bottom, 2 * T, top);
    if (JigSparJoints & 1)
        AddSlot(&stored, -2 * T, bottom, -T, top);
    stored.SetRegionFillColor(3);
    return TRUE;
}
