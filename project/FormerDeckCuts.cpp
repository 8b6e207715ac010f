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
VERTEX P(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// Whether the deck crosses the former: a type that cuts, and the former within the deck's
// run widened by the former's own thickness.
bool DeckTaken(const CDeck& d, const COrdinata& f)
{
    if (d.TipoSplit <= 0 || d.TipoSplit >= 7)
        return false;
    return d.StartPoint.x - f.SpessoreMM <= f.PosMM && f.PosMM <= d.EndPoint.x + f.SpessoreMM;
}

// Half the slot height of a deck crossing the former.
double DeckHalfHeight(const CDeck& d, const COrdinata& f)
{
    double m = std::fabs(d.SpessoreMM / (2 * std::cos(d.Angolo)));
    if (!d.SmallSplit)
        m += std::fabs(f.SpessoreMM * std::tan(d.Angolo) / 2);
    return m;
}

// A line at x = base from y0 upwards over the span h, reaching x = to on the intervals (in
// fractions of h).
std::vector<VERTEX> TabbedLine(double base, double to, double y0, double h,
                               std::initializer_list<std::pair<double, double>> tabs)
{
    std::vector<VERTEX> v{P(base, y0)};
    for (const auto& [a, b] : tabs)
    {
        v.push_back(P(base, y0 + a * h));
        v.push_back(P(to, y0 + a * h));
        v.push_back(P(to, y0 + b * h));
        v.push_back(P(base, y0 + b * h));
    }
    v.push_back(P(base, y0 + h));
    return v;
}
} // namespace

bool COrdinata::InnerSpanAtX(double x, VERTEX* top, VERTEX* bottom) const
{
    if (!std::isfinite(x))
        return false;
    CRectD outer;
    const_cast<CCadObject&>(OuterRegion).GetExtents(&outer);
    CVertexList crossings;
    CrossingsWithSegment(CurvesSheeted, x, outer.top + 10, x, outer.bottom - 10, &crossings);
    if (crossings.GetSize() <= 1)
        return false;
    crossings.SortByY(TRUE);
    if (bottom)
        *bottom = *crossings.GetAt(0);
    if (top)
        *top = *crossings.GetAt(static_cast<int>(crossings.GetSize()) - 1);
    return true;
}

void COrdinata::CloseDeckCutAbove(CCadObject* line, const VERTEX& last, const VERTEX& start)
{
    const CRectD e = PiecesExtents(CurvesSparSlots);
    line->AppendPoint(e.right + 10, last.y);
    line->AppendPoint(e.right + 10, e.top + 10);
    line->AppendPoint(e.left - 10, e.top + 10);
    line->AppendPoint(e.left - 10, start.y);
    line->CloseOutline();
}

void COrdinata::CloseDeckCutBelow(CCadObject* line, const VERTEX& last, const VERTEX& start)
{
    const CRectD e = PiecesExtents(CurvesSparSlots);
    line->AppendPoint(e.right + 10, last.y);
    line->AppendPoint(e.right + 10, e.bottom - 10);
    line->AppendPoint(e.left - 10, e.bottom - 10);
    line->AppendPoint(e.left - 10, start.y);
    line->CloseOutline();
}

void COrdinata::CloseDeckCutLeft(CCadObject* line, const VERTEX& last, const VERTEX& start)
{
    const CRectD e = PiecesExtents(CurvesSparSlots);
    line->AppendPoint(last.x, e.top + 10);
    line->AppendPoint(e.left - 10, e.top + 10);
    line->AppendPoint(e.left - 10, e.bottom - 10);
    line->AppendPoint(start.x, e.bottom - 10);
    line->AppendPoint(start.x, start.y);
}

void COrdinata::CloseDeckCutRight(CCadObject* line, const VERTEX& last, const VERTEX& start)
{
    const CRectD e = PiecesExtents(CurvesSparSlots);
    line->AppendPoint(last.x, e.top + 10);
    line->AppendPoint(e.right + 10, e.top + 10);
    line->AppendPoint(e.right + 10, e.bottom - 10);
    line->AppendPoint(start.x, e.bottom - 10);
    line->AppendPoint(start.x, start.y);
}

BOOL COrdinata::ApplyDeckSlots(CProgetto& project)
{
    if (Densified)
        return TRUE;
    CurvesBoxes.RecalcExtents(FALSE);
    CurvesSparSlots.RecalcExtents(FALSE);
    CurvesDeckSlots.Copy(CurvesSparSlots);
    CurvesDeckSlots.RecalcExtents(FALSE);
    const CRectD sheeted = PiecesExtents(CurvesSheeted);
    const CloseLine left = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseDeckCutLeft(l, a, b); };
    const CloseLine right = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseDeckCutRight(l, a, b); };
    for (CDeckVert* d : project.DecksVert)
    {
        if (!DeckTaken(*d, *this))
            continue;
        const double x = -d->LevelAt(PosMM);
        const double m = DeckHalfHeight(*d, *this);
        VERTEX top, bottom;
        if (!std::isfinite(x) || !std::isfinite(m) || !InnerSpanAtX(x, &top, &bottom))
            continue;
        const double h = top.y - bottom.y;
        if (h < 1.0)
            continue;
        const double mid = (top.y + bottom.y) / 2;
        const int type = d->TipoSplit;
        if (type == 4 || type == 6)
        {
            CCadObject l, r;
            bool made;
            if (type == 4)
                made =
                    ClosedCutRegion(
                        &l, TabbedLine(x - m, x, bottom.y, h, {{1. / 6, 2. / 6}, {4. / 6, 5. / 6}}), left) &&
                    ClosedCutRegion(
                        &r, TabbedLine(x + m, x, bottom.y, h, {{1. / 6, 2. / 6}, {4. / 6, 5. / 6}}), right);
            else
                made = ClosedCutRegion(
                           &l, TabbedLine(x - m, x + m, bottom.y, h, {{1. / 8, 2. / 8}, {6. / 8, 7. / 8}}),
                           left) &&
                       ClosedCutRegion(
                           &r, TabbedLine(x + m, x - m, bottom.y, h, {{2. / 8, 3. / 8}, {5. / 8, 6. / 8}}),
                           right);
            if (made && SplitByRegions(&CurvesDeckSlots, &l, &r))
                VerticalSplitMarks.AddVertex(type == 4 ? 2 * m : 0.0, x, 1);
            continue;
        }
        CGVKCurves cuts(&CurvesDeckSlots);
        switch (type)
        {
        case 1:
            AddRectRegion(&cuts, x - m, sheeted.bottom - 10, x + m, sheeted.top + 10);
            break;
        case 2:
            AddRectRegion(&cuts, x - m, sheeted.bottom - 10, x + m, mid);
            break;
        case 3:
            AddRectRegion(&cuts, x - m, mid + h / 6, x + m, mid + h / 3);
            AddRectRegion(&cuts, x - m, mid - h / 3, x + m, mid - h / 6);
            break;
        case 5:
            AddRectRegion(&cuts, x - m, mid + h / 8, x + m, mid + 3 * h / 8);
            AddRectRegion(&cuts, x - m, mid - 3 * h / 8, x + m, mid - h / 8);
            break;
        default:
            break;
        }
        if (cuts.GetSize() > 0)
            SubtractCuts(&CurvesDeckSlots, &cuts);
    }
    return TRUE;
}

BOOL COrdinata::ApplyDeckSlotsHoriz(CProgetto& project)
{
    if (Densified)
        return TRUE;
    const CRectD sheeted = PiecesExtents(CurvesSheeted);
    const CloseLine above = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseDeckCutAbove(l, a, b); };
    const CloseLine below = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseDeckCutBelow(l, a, b); };
    for (CDeck* d : project.Decks)
    {
        if (!DeckTaken(*d, *this))
            continue;
        HorizontalCrossing c;
        c.type = d->TipoSplit;
        c.y = d->LevelAt(PosMM);
        c.m = DeckHalfHeight(*d, *this);
        c.w = InnerWidthAtY(c.y);
        c.e = sheeted.Width() / 2 + 10;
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
    if (!list.Owner)
        bare = std::make_unique<CProgetto>();
    CProgetto& p = list.Owner ? *list.Owner : *bare;
    p.WingSlots.Apply(showProgress);
    p.Clear3DLayersFrom(firstLayer);
    return list.RunStep("Applying decks slots.....", showProgress,
                        [&p, m](COrdinata& f, int) -> BOOL
                        {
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
