// An angled former cut where the formers and the decks cross it: slots, or a split along
// the crossing.
#include "core/Finite.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/Decks.h"
#include "elements/DecksVert.h"
#include "project/FormerCutTools.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <utility>
#include <vector>

using namespace formercuts;

namespace
{
// The band xa..xb across the crossing at height c, half height m.
void AddBand(CGVKCurves* cuts, double xa, double xb, double c, double m)
{
    // With c = 20 and m = 1.5 the band covers heights 18.5 to 21.5.
    AddRectRegion(cuts, xa, c - m, xb, c + m);
}
} // namespace

// Probes from the centre line to the right, past the edge, and doubles the nearest crossing: a hit
// at x = 30 gives 60. This relies on the outline being symmetric about x = 0. The result is -1
// when y is not finite or nothing is crossed, and callers test for a negative width.
double COrdinataAngled::InnerWidthAtY(double y) const
{
    if (!std::isfinite(y))
        return -1;
    const CRectD e = PiecesExtents(CurvesFormerCuts);
    CVertexList crossings;
    CrossingsWithSegment(CurvesFormerCuts, 0, y, e.Width() / 2 + 10, y, &crossings);
    if (crossings.GetSize() == 0)
        return -1;
    crossings.SortByX(TRUE);
    return 2 * std::fabs(crossings.GetAt(0)->x);
}

// Probes vertically from 10 above the pieces to 10 below and returns the outermost crossings,
// ignoring gaps between them. Either output may be null, and neither is written on failure.
BOOL COrdinataAngled::InnerSpanAtX(double x, VERTEX* top, VERTEX* bottom) const
{
    if (!std::isfinite(x))
        return FALSE;
    const CRectD e = PiecesExtents(CurvesFormerCuts);
    CVertexList crossings;
    CrossingsWithSegment(CurvesFormerCuts, x, e.top + 10, x, e.bottom - 10, &crossings);
    if (crossings.GetSize() <= 1)
        return FALSE;
    crossings.SortByY(TRUE);
    if (bottom)
        *bottom = *crossings.GetAt(0);
    if (top)
        *top = *crossings.GetAt(crossings.GetSize() - 1);
    return TRUE;
}

// The extents are taken at the time of the call, so the closing follows the pieces as they are
// cut.
void COrdinataAngled::CloseCutAbove(CCadObject* line, const VERTEX& last, const VERTEX& start) const
{
    CloseRoundTop(line, last, start, PiecesExtents(CurvesFormerCuts));
    line->AppendPoint(start.x, start.y);
}

void COrdinataAngled::CloseCutBelow(CCadObject* line, const VERTEX& last, const VERTEX& start) const
{
    CloseRoundBottom(line, last, start, PiecesExtents(CurvesFormerCuts));
    line->AppendPoint(start.x, start.y);
}

void COrdinataAngled::CloseCutLeft(CCadObject* line, const VERTEX& last, const VERTEX& start) const
{
    CloseRoundLeft(line, last, start, PiecesExtents(CurvesFormerCuts));
}

void COrdinataAngled::CloseCutRight(CCadObject* line, const VERTEX& last, const VERTEX& start) const
{
    CloseRoundRight(line, last, start, PiecesExtents(CurvesFormerCuts));
}

// Cuts the former's outline wherever a former of the project meets its plane. Plain bands are
// collected and subtracted together at the end, while split types 3 and 5 act on the outline at
// once. Types 1 and 7 leave it whole.
BOOL COrdinataAngled::ApplyFormerCrossings(CProgetto& project, double xmin, double xmax)
{
    if (TipoSplit == 1 || TipoSplit == 7)
        return TRUE;
    // Parallel to the formers, or nearly so: no crossing height exists.
    const double sinA = std::sin(Angolo);
    if (!(std::fabs(sinA) > 1e-7) || std::fabs(GetInverseSin()) > 1e10)
        return TRUE;
    CGVKCurves kept;
    // The outline is changed in place, so this copy is what a failed subtraction or an exception
    // restores.
    kept.Copy(CurvesFormerCuts);
    try
    {
        CurvesFormerCuts.RecalcExtents(FALSE);
        const CRectD e = PiecesExtents(CurvesFormerCuts);
        const double reach = e.Width() / 2 + 10;
        const double tanA = std::tan(Angolo);
        const CloseLine above = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
        { CloseCutAbove(l, a, b); };
        const CloseLine below = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
        { CloseCutBelow(l, a, b); };
        CGVKCurves cuts(&CurvesFormerCuts);
        for (int i = 0; i < project.Formers.GetSize(); ++i)
        {
            const COrdinata& f = *project.Formers.GetAt(i);
            if (f.Densified)
                continue;
            const double z = project.Formers.GetPlacementX(i);
            const double tf = f.SpessoreMM;
            // Formers clear of the plane's span by more than their own thickness are skipped; the
            // negated form also skips a NaN station.
            if (!(z + tf >= xmin && z - tf <= xmax))
                continue;
            // From the distance d along the length, hf is the height at which the plane meets the
            // former, and c is the same point measured along the tilted plane. At 30 degrees with
            // d = 10, hf is about 17.3 and c is 20.
            const double d = PosMM - z;
            const double hf = d / tanA;
            const double c = d * GetInverseSin();
            // A crossing plate looks thicker in a tilted plane: 3 thick at 30 degrees gives a half
            // height of 3. Without SmallSplit, this former's own thickness widens the slot
            // further; another 3 adds about 2.6.
            double m = std::fabs(tf * GetInverseSin() / 2);
            if (!SmallSplit)
                m += std::fabs(SpessoreMM / (2 * tanA));
            // The width is read at hf, the height in the former's own plane, not at c. A negative
            // result means the former is not crossed there.
            const double w = f.InnerWidthAtY(hf);
            if (w < 0 || !Finite({hf, c, m, w}))
                continue;
            HorizontalCrossing split;
            split.y = c;
            split.m = m;
            split.w = w;
            split.e = reach;
            switch (TipoSplit)
            {
            case 0:
                AddBand(&cuts, -reach, reach, c, m);
                break;
            case 2:
                AddBand(&cuts, 0, reach, c, m);
                break;
            case 3:
            case 5:
                // The tab shapes of the other plate's split with half-height and alternating
                // tabs; the marks carry this side's values.
                split.type = TipoSplit == 3 ? 4 : 6;
                if (ApplyHorizontalCrossing(&CurvesFormerCuts, split, above, below, nullptr))
                    HorizontalSplitMarks.AddVertex(TipoSplit == 3 ? 0.0 : 2 * m, c, 1);
                break;
            case 4:
                // Two slots mirrored about the centre: w = 60 gives 10 to 20 and -20 to -10.
                AddBand(&cuts, w / 6, w / 3, c, m);
                AddBand(&cuts, -w / 3, -w / 6, c, m);
                break;
            case 6:
                // Wider slots than in case 4: w = 80 gives 10 to 30 and -30 to -10.
                AddBand(&cuts, w / 8, 3 * w / 8, c, m);
                AddBand(&cuts, -3 * w / 8, -w / 8, c, m);
                break;
            default:
                break;
            }
        }
        if (cuts.GetSize() > 0 && !SubtractCuts(&CurvesFormerCuts, &cuts))
        {
            CurvesFormerCuts.Copy(kept);
            Recolour(&CurvesFormerCuts);
            return FALSE;
        }
        return TRUE;
    }
    catch (const std::exception&)
    {
        CurvesFormerCuts.Copy(kept);
        Recolour(&CurvesFormerCuts);
        return FALSE;
    }
}

// Cuts each deck's crossing into CurvesDeckSlots. ApplyDeckSlots must run before this, because it
// overwrites that container with the spar slots and would discard the cuts made here. Widths are
// measured on CurvesFormerCuts, so slots already made do not change them.
BOOL COrdinataAngled::ApplyDeckSlotsHoriz(CProgetto& project)
{
    CCadObject side;
    MakeSideLine(project, side);
    const double reach = PiecesExtents(CurvesFormerCuts).Width() / 2 + 10;
    const CloseLine above = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseCutAbove(l, a, b); };
    const CloseLine below = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseCutBelow(l, a, b); };
    for (CDeck* d : project.Decks)
    {
        if (d->TipoSplit <= 0 || d->TipoSplit >= 7)
            continue;
        CCadObject deckLine;
        d->MakeSideLine(project, deckLine);
        if (deckLine.GetType() != CAD_OBJ_LINE || (d->RefFront.x == 0 && d->RefRear.x == 0))
            continue;
        CVertexList crossings;
        deckLine.Intersect(&side, &crossings, FALSE);
        if (crossings.GetSize() == 0)
            continue;
        // Only the angle between the deck and this former matters for the slot height. At 45
        // degrees, with both plates 4 thick, the half height is 2.83 plus 2 for this former's
        // thickness; at 0 it is just half the deck's thickness.
        const double r = d->Angolo - Angolo;
        HorizontalCrossing c;
        c.type = d->TipoSplit;
        // The crossing height comes from the side view and is converted to a distance along the
        // tilted plane.
        c.y = crossings.GetAt(0)->y * GetInverseCos();
        c.m = std::fabs(d->SpessoreMM / (2 * std::cos(r)));
        if (!SmallSplit)
            c.m += std::fabs(std::tan(r) * SpessoreMM / 2);
        c.w = InnerWidthAtY(c.y);
        c.e = reach;
        if (c.w < 0 || !Finite({c.y, c.m, c.w, c.e}))
            continue;
        ApplyHorizontalCrossing(&CurvesDeckSlots, c, above, below, &HorizontalSplitMarks);
        Recolour(&CurvesDeckSlots);
    }
    return TRUE;
}

// Starts again from the spar slots, then cuts in every vertical deck that reaches this former.
// Types 4 and 6 split the pieces into two sides, and the others subtract slots.
BOOL COrdinataAngled::ApplyDeckSlots(CProgetto& project)
{
    CurvesSparSlots.RecalcExtents(FALSE);
    CurvesDeckSlots.Copy(CurvesSparSlots);
    CurvesDeckSlots.RecalcExtents(FALSE);
    const CRectD e = PiecesExtents(CurvesFormerCuts);
    const CloseLine left = [this](CCadObject* l, const VERTEX& a, const VERTEX& b) { CloseCutLeft(l, a, b); };
    const CloseLine right = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseCutRight(l, a, b); };
    for (CDeckVert* d : project.DecksVert)
    {
        if (d->TipoSplit <= 0 || d->TipoSplit >= 7)
            continue;
        // Has to come before the offset and the RefFrom and RefTo range are read below.
        if (!d->ComputeReferencePoints(project))
            continue;
        const double x = -d->GetOffsetAtX(PosMM);
        const double b = d->Angolo;
        double m = std::fabs(d->SpessoreMM / (2 * std::cos(b)));
        if (!SmallSplit)
            m += std::fabs(std::tan(b) * SpessoreMM / 2);
        VERTEX top, bottom;
        if (!Finite({x, m}) || !InnerSpanAtX(x, &top, &bottom))
            continue;
        const double h = top.y - bottom.y;
        // A span lower than 1 is left uncut, and so is one whose height is NaN.
        if (!(h >= 1.0))
            continue;
        // The two reference points may come in either order along the length.
        const double lo = std::min(d->RefFrom.x, d->RefTo.x);
        const double hi = std::max(d->RefFrom.x, d->RefTo.x);
        if (!(PosMM >= lo && PosMM <= hi))
            continue;
        const double mid = (top.y + bottom.y) / 2;
        // The slot is turned only when both the deck and this former are at an angle; if either
        // angle is 0, so is the turn.
        const double turn = -std::sin(b) * Angolo;
        const int type = d->TipoSplit;
        if (type == 4 || type == 6)
        {
            CCadObject l, r;
            // The mark is added only after both the regions and the split succeed, so a failed
            // split leaves none.
            if (VerticalSplitRegions(&l, &r, type, x, m, bottom.y, h, left, right, turn) &&
                SplitByRegions(&CurvesDeckSlots, &l, &r))
                VerticalSplitMarks.AddVertex(type == 4 ? 2 * m : 0.0, x, 1);
            continue;
        }
        CGVKCurves cuts(&CurvesDeckSlots);
        // The heights run 10 past the pieces at both ends, so that an open slot cuts right through
        // the edge.
        AddVerticalSlots(&cuts, type, x, m, mid, h, e.bottom - 10, e.top + 10, turn);
        if (cuts.GetSize() > 0)
            SubtractCuts(&CurvesDeckSlots, &cuts);
        Recolour(&CurvesDeckSlots);
    }
    return TRUE;
}
