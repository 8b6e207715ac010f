// The custom path's two splines as the path editor shows them.
#include "elements/Spar.h"

#include "core/VertexList.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"

#include <algorithm>
#include <cmath>

// Both curve pointers must be valid, as they are cleared before the formers are looked at. The
// control points are used in list order, without sorting.
BOOL CSpar::BuildCustomPathCurves(const COrdinate* formers, CCadObject* top, CCadObject* side)
{
    top->Clear(FALSE, FALSE);
    side->Clear(FALSE, FALSE);
    const COrdinata* s = formers ? formers->GetAt(IndOrdinataFrom) : nullptr;
    const COrdinata* e = formers ? formers->GetAt(IndOrdinataTo) : nullptr;
    if (!s || !e || !std::isfinite(s->PosMM) || !std::isfinite(e->PosMM))
        return FALSE;
    const double x0 = std::min(s->PosMM, e->PosMM), x1 = std::max(s->PosMM, e->PosMM);
    // Written as a negated range test so that a NaN position is dropped too.
    auto outside = [&](const CSparPathPoint& q) { return !(q.x >= x0 && q.x <= x1); };
    std::erase_if(CustomPathPointsSideMM, outside);
    std::erase_if(CustomPathPointsTopMM, outside);
    auto build = [&](CCadObject* out, double y0, const CSparPath& points, double y1)
    {
        CVertexList list;
        list.AddVertex(s->PosMM, y0, 1);
        for (const CSparPathPoint& p : points)
            list.AddVertex(p.x, p.y, 1);
        list.AddVertex(e->PosMM, y1, 1);
        return out->SetSpline(&list) != FALSE;
    };
    // The top view plots X with its sign turned, so a stored start of 12 begins at -12, while the
    // control points already hold view values. Both curves are built before either result is
    // tested.
    const bool t = build(top, -PosXMM_From, CustomPathPointsTopMM, -PosXMM_To);
    const bool v = build(side, PosYMM_From, CustomPathPointsSideMM, PosYMM_To);
    return t && v ? TRUE : FALSE;
}
