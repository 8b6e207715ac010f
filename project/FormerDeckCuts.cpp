// A former cut where the decks cross it: the vertical decks first, then the horizontal ones
// on the same pieces.
#include "elements/Decks.h"
#include "elements/DecksVert.h"
#include "project/FormerCutTools.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>

using namespace formercuts;

namespace
{
// Whether the deck crosses the former: a type that cuts, and the former within the deck's
// run widened by the former's own thickness.
bool DeckTaken(CDeckBase& d, const CProgetto& project, const COrdinata& f)
{
    // Types 1 to 6 cut. The test on the type comes first, so the reference points are computed
    // only for a deck that cuts, and before RefFrom and RefTo are read below.
    if (d.TipoSplit <= 0 || d.TipoSplit >= 7 || !d.ComputeReferencePoints(project))
        return false;
    // Both ends count as inside: a run from 100 to 500 and a former 3 thick take positions 97 to
    // 503.
    return d.RefFrom.x - f.SpessoreMM <= f.PosMM && f.PosMM <= d.RefTo.x + f.SpessoreMM;
}

// Half the slot height of a deck crossing the former.
double DeckHalfHeight(const CDeckBase& d, const COrdinata& f)
{
    // A tilted plate is cut taller than its thickness: 4 thick at 60 degrees gives 4 / (2 * 0.5) =
    // 4, so a slot 8 high in all.
    double m = std::fabs(d.SpessoreMM / (2 * std::cos(d.Angolo)));
    // Unless SmallSplit is set, the slot also covers the rise of the deck through the former's
    // thickness: 3 thick at 45 degrees adds 1.5 to each half.
    if (!d.SmallSplit)
        m += std::fabs(f.SpessoreMM * std::tan(d.Angolo) / 2);
    return m;
}
} // namespace

bool COrdinata::InnerSpanAtX(double x, VERTEX* top, VERTEX* bottom) const
{
    if (!std::isfinite(x))
        return false;
    CRectD outer;
    // The outer region only sets the length of the probe, 10 beyond its top and bottom; the
    // crossings themselves are taken with the sheeted pieces.
    const_cast<CCadObject&>(OuterRegion).GetExtents(&outer);
    CVertexList crossings;
    CrossingsWithSegment(CurvesSheeted, x, outer.top + 10, x, outer.bottom - 10, &crossings);
    // One crossing makes no span; top and bottom are then left as the caller had them.
    if (crossings.GetSize() <= 1)
        return false;
    // After the sort the lowest crossing is first and the highest last. Crossings between them are
    // ignored: -40, -10, 10 and 40 give the span -40 to 40.
    crossings.SortByY(TRUE);
    if (bottom)
        *bottom = *crossings.GetAt(0);
    if (top)
        *top = *crossings.GetAt(static_cast<int>(crossings.GetSize()) - 1);
    return true;
}

void COrdinata::CloseDeckCutAbove(CCadObject* line, const VERTEX& last, const VERTEX& start)
{
    // The frame comes from the spar slot stage, which the deck cuts don't change, so a cut is
    // closed round the same extents however many decks were applied before it.
    CloseRoundTop(line, last, start, PiecesExtents(CurvesSparSlots));
    // CloseRoundTop stops at the start's height, so the last side is drawn here. The left and
    // right versions run to the start themselves and need no such call.
    line->CloseOutline();
}

void COrdinata::CloseDeckCutBelow(CCadObject* line, const VERTEX& last, const VERTEX& start)
{
    CloseRoundBottom(line, last, start, PiecesExtents(CurvesSparSlots));
    line->CloseOutline();
}

void COrdinata::CloseDeckCutLeft(CCadObject* line, const VERTEX& last, const VERTEX& start)
{
    CloseRoundLeft(line, last, start, PiecesExtents(CurvesSparSlots));
}

void COrdinata::CloseDeckCutRight(CCadObject* line, const VERTEX& last, const VERTEX& start)
{
    CloseRoundRight(line, last, start, PiecesExtents(CurvesSparSlots));
}

BOOL COrdinata::ApplyDeckSlots(CProgetto& project)
{
    // Interpolated copies are not cut, and this counts as success; their CurvesDeckSlots stays
    // untouched.
    if (Densified)
        return TRUE;
    CurvesBoxes.RecalcExtents(FALSE);
    CurvesSparSlots.RecalcExtents(FALSE);
    // The stage starts again from the spar slots, so a second run doesn't cut into its own result.
    // It also drops the horizontal cuts, which therefore have to be applied after it.
    CurvesDeckSlots.Copy(CurvesSparSlots);
    CurvesDeckSlots.RecalcExtents(FALSE);
    const CRectD sheeted = PiecesExtents(CurvesSheeted);
    const CloseLine left = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseDeckCutLeft(l, a, b); };
    const CloseLine right = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseDeckCutRight(l, a, b); };
    for (CDeckVert* d : project.DecksVert)
    {
        if (!DeckTaken(*d, project, *this))
            continue;
        // The offset is mirrored: a deck at 30 is cut at x = -30.
        const double x = -d->GetOffsetAtX(PosMM);
        const double m = DeckHalfHeight(*d, *this);
        VERTEX top, bottom;
        if (!std::isfinite(x) || !std::isfinite(m) || !InnerSpanAtX(x, &top, &bottom))
            continue;
        const double h = top.y - bottom.y;
        // A span under 1 is too short for slots or a split, and the deck is passed over.
        if (h < 1.0)
            continue;
        const double mid = (top.y + bottom.y) / 2;
        const int type = d->TipoSplit;
        if (type == 4 || type == 6)
        {
            CCadObject l, r;
            // The mark is added only when both regions were made and the split succeeded. With m =
            // 2 it carries 4 for type 4 and 0 for type 6.
            if (VerticalSplitRegions(&l, &r, type, x, m, bottom.y, h, left, right, std::nullopt) &&
                SplitByRegions(&CurvesDeckSlots, &l, &r))
                VerticalSplitMarks.AddVertex(type == 4 ? 2 * m : 0.0, x, 1);
            continue;
        }
        CGVKCurves cuts(&CurvesDeckSlots);
        AddVerticalSlots(&cuts, type, x, m, mid, h, sheeted.bottom - 10, sheeted.top + 10, std::nullopt);
        // When the boolean fails the pieces stay as they were, and the next deck is tried on them.
        if (cuts.GetSize() > 0)
            SubtractCuts(&CurvesDeckSlots, &cuts);
    }
    return TRUE;
}

BOOL COrdinata::ApplyDeckSlotsHoriz(CProgetto& project)
{
    if (Densified)
        return TRUE;
    // Nothing is copied from an earlier stage here: the cuts go into CurvesDeckSlots as the
    // vertical stage left it.
    const CRectD sheeted = PiecesExtents(CurvesSheeted);
    const CloseLine above = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseDeckCutAbove(l, a, b); };
    const CloseLine below = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseDeckCutBelow(l, a, b); };
    for (CDeck* d : project.Decks)
    {
        if (!DeckTaken(*d, project, *this))
            continue;
        HorizontalCrossing c;
        c.type = d->TipoSplit;
        c.y = d->GetOffsetAtX(PosMM);
        c.m = DeckHalfHeight(*d, *this);
        c.w = InnerWidthAtY(c.y);
        // The half reach goes 10 past half the sheeted width: a width of 200 gives 110.
        c.e = sheeted.Width() / 2 + 10;
        // A negative inner width skips the deck, while zero still passes.
        if (c.w < 0 || !std::isfinite(c.y) || !std::isfinite(c.m) || !std::isfinite(c.w))
            continue;
        ApplyHorizontalCrossing(&CurvesDeckSlots, c, above, below, &HorizontalSplitMarks);
    }
    return TRUE;
}

namespace
{
template <class Member> BOOL RunDeckStage(COrdinate& list, BOOL showProgress, int firstLayer, Member m)
{
    std::unique_ptr<CProgetto> bare;
    // A list without an owner runs against an empty project, held here because the step below
    // refers to it until it ends.
    if (!list.Owner)
        bare = std::make_unique<CProgetto>();
    CProgetto& p = list.Owner ? *list.Owner : *bare;
    p.WingSlots.Apply(showProgress);
    p.Clear3DLayersFrom(firstLayer);
    return list.RunStep("Applying decks slots.....", showProgress,
                        [&p, m](COrdinata& f, int) -> BOOL
                        {
                            // A standard exception fails this one former and doesn't leave the
                            // callback.
                            try
                            {
                                return (f.*m)(p);
                            }
                            catch (const std::exception&)
                            {
                                return FALSE;
                            }
                        });
}
} // namespace

BOOL COrdinate::ApplyDeckSlots(BOOL showProgress)
{
    return RunDeckStage(*this, showProgress, 12, &COrdinata::ApplyDeckSlots);
}

BOOL COrdinate::ApplyDeckSlotsHoriz(BOOL showProgress)
{
    return RunDeckStage(*this, showProgress, 13, &COrdinata::ApplyDeckSlotsHoriz);
}
