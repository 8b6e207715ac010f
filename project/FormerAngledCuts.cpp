// A former cut where the angled formers cross it: slots, or a split along the crossing.
#include "project/FormerCutTools.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>

using namespace formercuts;

// The test line runs from the centre line x = 0 to 10 past half the outer width, and the crossing
// taken is doubled, so the former counts as symmetric about x = 0: a crossing at x = 40 gives 80.
// A height that is not finite or meets no outline gives -1, which ApplyAngledCuts takes as a
// reason to skip the crossing.
double COrdinata::InnerWidthAtY(double y) const
{
    if (!std::isfinite(y))
        return -1;
    CRectD outer;
    const_cast<CCadObject&>(OuterRegion).GetExtents(&outer);
    CVertexList crossings;
    CrossingsWithSegment(CurvesSheeted, 0, y, outer.Width() / 2 + 10, y, &crossings);
    if (crossings.GetSize() == 0)
        return -1;
    crossings.SortByX(TRUE);
    return 2 * std::fabs(crossings.GetAt(0)->x);
}

// Turns an open cut line into a closed shape covering what lies above it. The path goes out to the
// right from last, over the top and back down the left to start, so the line must run left to
// right. Staying 10 outside the extents keeps the added edges clear of the outline.
void COrdinata::CloseCutAbove(CCadObject* line, const VERTEX& last, const VERTEX& start) const
{
    CRectD e;
    const_cast<CCadObject&>(OuterRegion).GetExtents(&e);
    line->AppendPoint(e.right + 10, last.y);
    line->AppendPoint(e.right + 10, e.top + 10);
    line->AppendPoint(e.left - 10, e.top + 10);
    line->AppendPoint(e.left - 10, start.y);
    line->AppendPoint(start.x, start.y);
}

void COrdinata::CloseCutBelow(CCadObject* line, const VERTEX& last, const VERTEX& start) const
{
    CRectD e;
    const_cast<CCadObject&>(OuterRegion).GetExtents(&e);
    line->AppendPoint(e.right + 10, last.y);
    line->AppendPoint(e.right + 10, e.bottom - 10);
    line->AppendPoint(e.left - 10, e.bottom - 10);
    line->AppendPoint(e.left - 10, start.y);
    line->AppendPoint(start.x, start.y);
}

BOOL COrdinata::ApplyAngledCuts(CProgetto& project)
{
    // The marks go before the Densified exit, so a densified former ends with none, while its
    // CurvesAngledCuts stays untouched.
    HorizontalSplitMarks.RemoveAll();
    VerticalSplitMarks.RemoveAll();
    if (Densified)
        return TRUE;
    CurvesSheeted.RecalcExtents(FALSE);
    // Starting from a new copy of the sheeted curves keeps repeated runs from cutting twice;
    // within one run each crossing works on what the earlier ones left.
    CurvesAngledCuts.Copy(CurvesSheeted);
    CurvesAngledCuts.RecalcExtents(FALSE);
    const CRectD sheeted = PiecesExtents(CurvesSheeted);
    const CloseLine above = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseCutAbove(l, a, b); };
    const CloseLine below = [this](CCadObject* l, const VERTEX& a, const VERTEX& b)
    { CloseCutBelow(l, a, b); };
    for (int i = 0; i < project.FormersAngled.GetSize(); ++i)
    {
        const COrdinataAngled& a = *project.FormersAngled.GetAt(i);
        if (a.TipoSplit <= 0 || a.TipoSplit >= 7)
            continue;
        const double low = std::min(a.TopEnd.x, a.BottomEnd.x);
        const double high = std::max(a.TopEnd.x, a.BottomEnd.x);
        // Written as a negated range test so that a NaN position is skipped too.
        if (!(PosMM >= low && PosMM <= high))
            continue;
        // Parallel to the formers (or nearly so): no crossing height exists.
        const double sinA = std::sin(a.Angolo);
        if (!(std::fabs(sinA) > 1e-7) || std::fabs(a.GetInverseSin()) > 1e10)
            continue;
        const double tanA = std::tan(a.Angolo);
        HorizontalCrossing c;
        c.type = a.TipoSplit;
        // Crossing height on this former: with a.PosMM 300, PosMM 200 and an angle of 45 degrees,
        // y is 100 / 1 = 100.
        c.y = (a.PosMM - PosMM) / tanA;
        // Half the height the slanted sheet takes up: thickness 4 with an inverse sine of 2 gives
        // 4. Without SmallSplit the former's share at 30 degrees adds 4 / (2 * 0.577), about 3.46.
        c.m = std::fabs(a.SpessoreMM * a.GetInverseSin() / 2);
        if (!a.SmallSplit)
            c.m += std::fabs(a.SpessoreMM / (2 * tanA));
        c.w = InnerWidthAtY(c.y);
        c.e = sheeted.Width() / 2 + 10;
        if (c.w < 0 || !std::isfinite(c.y) || !std::isfinite(c.m) || !std::isfinite(c.w))
            continue;
        ApplyHorizontalCrossing(&CurvesAngledCuts, c, above, below, &HorizontalSplitMarks);
    }
    return TRUE;
}

BOOL COrdinate::ApplyAngledCuts(BOOL showProgress)
{
    std::unique_ptr<CProgetto> bare;
    if (!Owner)
        bare = std::make_unique<CProgetto>();
    CProgetto& p = Owner ? *Owner : *bare;
    p.Clear3DLayersFrom(3);
    return RunStep("Applying splitting.....", showProgress,
                   [&p](COrdinata& f, int) -> BOOL
                   {
                       // An exception is turned into a failed result for this former, so it does
                       // not pass out through RunStep.
                       try
                       {
                           return f.ApplyAngledCuts(p);
                       }
                       catch (const std::exception&)
                       {
                           return FALSE;
                       }
                   });
}
