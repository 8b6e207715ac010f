// A regular spar over the dense formers: its ends, the nominal path (straight, proportional,
// radial or custom), the formers' alignment, guide curves through the unaligned ones, the
// path slopes, the cuts and their copies in the real formers.
#include "elements/Spars.h"

#include "core/VertexList.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cmath>
#include <exception>
#include <numbers>

namespace
{
// A slope in radians, equal to 60 degrees, beyond which a step between two formers counts as
// steep.
constexpr double kSteep = 1.0471975511965976;
constexpr double kDeg = 180.0 / std::numbers::pi;

double Lerp(double L, double d, double a, double b)
{
    // With L = 4, d = 1 and values 10 and 18 the result is 12. A range without length gives the
    // mean of both ends instead of a division by zero.
    return std::fabs(L) >= 1e-7 ? a + (b - a) * d / L : (a + b) / 2;
}

double Norm(double v, double size)
{
    // A former without width or height yields the fraction 0, not an infinite one that would be
    // stored in the spar.
    return std::fabs(size) < 1e-7 ? 0.0 : v / size;
}

// The value of a curve on the vertical line through x; false when it does not cross.
bool ValueAt(CCadObject& curve, double x, double* v)
{
    // The curve is cut with a very long vertical segment. When it crosses more than once, only the
    // first hit reported is used.
    CCadObject probe;
    probe.SetLineSegment(x, -1e7, x, 1e7);
    CVertexList hits;
    probe.Intersect(&curve, &hits, TRUE);
    if (hits.GetSize() == 0)
        return false;
    *v = hits[0]->y;
    return std::isfinite(*v);
}

bool SplineThrough(CCadObject* out, const std::vector<VERTEX>& points)
{
    // Fewer than two points fail before the output curve is touched.
    if (points.size() < 2)
        return false;
    CVertexList list;
    for (const VERTEX& p : points)
        list.AddVertex(p.x, p.y, 1);
    return out->SetSpline(&list) != FALSE;
}
} // namespace

// A spline through the points reaching start X and end X, or the straight line at the first
// value when no spline can be made.
void BuildSparGuideCurve(CCadObject* curve, std::vector<VERTEX> points, double startX, double endX)
{
    curve->Clear(FALSE, FALSE);
    if (SplineThrough(curve, points))
    {
        bool extended = false;
        double a = 0;
        // The spline is lengthened along its end tangent by twice the missing X, which reaches
        // startX as long as the tangent is within 60 degrees of level. With the first point at 30
        // and startX at 10, a level tangent puts the new point at -10.
        if (points.front().x > startX + 1e-7 && curve->GetEndAngle(0, &a))
        {
            const double gap = 2 * (points.front().x - startX);
            VERTEX p = points.front();
            p.x += gap * std::cos(a + std::numbers::pi);
            p.y += gap * std::sin(a + std::numbers::pi);
            points.insert(points.begin(), p);
            extended = true;
        }
        if (points.back().x < endX - 1e-7 && curve->GetEndAngle(1, &a))
        {
            const double gap = 2 * (endX - points.back().x);
            VERTEX p = points.back();
            p.x += gap * std::cos(a);
            p.y += gap * std::sin(a);
            points.push_back(p);
            extended = true;
        }
        // The added points only take effect through a second fit. If that fails, the straight line
        // below replaces the first spline, which would not span the range.
        if (!extended || SplineThrough(curve, points))
            return;
    }
    const double v = points.empty() ? 0.0 : points.front().y;
    curve->SetLineSegment(startX, v, endX, v);
}

// Top and side slopes of every former of the range [s, e] of the dense list.
void ComputeSparSlopes(COrdinate& dense, int s, int e)
{
    // A range of one former has no direction, so both slopes are zero.
    if (e <= s)
    {
        if (COrdinata* f = dense.GetAt(s))
            f->SparTopSlope = f->SparSideSlope = 0;
        return;
    }
    // Two formers at the same station count as level; atan2 would otherwise report a vertical
    // step.
    auto slope = [](double dv, double dx) { return std::fabs(dx) > 1e-7 ? std::atan2(dv, dx) : 0.0; };
    bool topFired = false, sideFired = false;
    for (int i = s; i <= e; ++i)
    {
        COrdinata* f = dense.GetAt(i);
        const COrdinata* b = i > s ? dense.GetAt(i - 1) : nullptr;
        const COrdinata* a = i < e ? dense.GetAt(i + 1) : nullptr;
        double bt = 0, bs = 0, at = 0, as = 0;
        if (b)
        {
            bt = slope(f->SparCentre.x - b->SparCentre.x, f->PosMM - b->PosMM);
            bs = slope(f->SparCentre.y - b->SparCentre.y, f->PosMM - b->PosMM);
        }
        if (a)
        {
            at = slope(a->SparCentre.x - f->SparCentre.x, a->PosMM - f->PosMM);
            as = slope(a->SparCentre.y - f->SparCentre.y, a->PosMM - f->PosMM);
        }
        // The last former has no step ahead and takes the one behind; the first does the reverse.
        if (!a)
        {
            f->SparTopSlope = bt;
            f->SparSideSlope = bs;
            continue;
        }
        if (!b)
        {
            f->SparTopSlope = at;
            f->SparSideSlope = as;
            continue;
        }
        // One steep side against a shallow one takes the shallow slope.
        auto tame = [](double& back, double& fwd, bool& fired)
        {
            // A 70 degree step next to one of 10 is taken as 10 on both sides; two steep steps are
            // left as they are. Setting fired also keeps this view out of the spline pass below,
            // which would bring the steep step back in.
            const bool sb = std::fabs(back) > kSteep, sf = std::fabs(fwd) > kSteep;
            if (sb && !sf)
                back = fwd, fired = true;
            else if (sf && !sb)
                fwd = back, fired = true;
        };
        tame(bs, as, sideFired);
        tame(bt, at, topFired);
        // The slope is weighted by where the former lies between its neighbours: with stations 0,
        // 30 and 100, t is 0.3, so the result is 0.7 of the slope behind plus 0.3 of the one
        // ahead.
        const double span = a->PosMM - b->PosMM;
        const double t = std::fabs(span) > 1e-7 ? (f->PosMM - b->PosMM) / span : 0.5;
        f->SparTopSlope = bt + (at - bt) * t;
        f->SparSideSlope = bs + (as - bs) * t;
    }
    // Where no steep step fired, the view's slope is the tangent of a spline through the path.
    for (int view = 0; view < 2; ++view)
    {
        if (view == 0 ? topFired : sideFired)
            continue;
        std::vector<VERTEX> pts;
        for (int i = s; i <= e; ++i)
        {
            const COrdinata* f = dense.GetAt(i);
            // The stations passed to the spline must increase, so of several formers at one
            // station only the first adds a point.
            if (pts.empty() || f->PosMM > pts.back().x + 1e-7)
                pts.push_back(MakeVertex(f->PosMM, view == 0 ? f->SparCentre.x : f->SparCentre.y));
        }
        CCadObject spline;
        // With fewer than three points, or no spline, the slopes from the differences stand. The
        // same holds below for a single former whose nearest point cannot be found.
        if (pts.size() < 3 || !SplineThrough(&spline, pts))
            continue;
        for (int i = s; i <= e; ++i)
        {
            COrdinata* f = dense.GetAt(i);
            double nx = 0, ny = 0, angle = 0;
            const double v = view == 0 ? f->SparCentre.x : f->SparCentre.y;
            if (!spline.GetNearestPoint(f->PosMM, v, &nx, &ny, &angle) || !std::isfinite(angle))
                continue;
            // The tangent as a slope between -90 and 90 degrees.
            double k = std::atan(std::tan(angle));
            // At a vertical tangent the sign of tan is down to rounding, so the slope is fixed at
            // plus 90 degrees.
            if (std::fabs(std::cos(angle)) < 1e-12)
                k = std::numbers::pi / 2;
            (view == 0 ? f->SparTopSlope : f->SparSideSlope) = k;
        }
    }
}

// Carries the results from the working list to the project's own formers, matched by Id because
// the indices of the two lists can differ. When both are the same list the cuts are already in
// place, and copying would double them.
void CopySparCutsToFormers(CProgetto& project, COrdinate& dense, CSpar& spar)
{
    if (&dense == &project.Formers)
        return;
    for (int i = 0; i < dense.GetSize(); ++i)
    {
        COrdinata* d = dense.GetAt(i);
        if (d->Densified)
            continue;
        COrdinata* real = project.Formers.GetById(d->GetId());
        if (!real)
            continue;
        // links[4] holds the Id of the spar a curve belongs to, with either sign, and both are
        // copied. AddCopy appends, so BuildSpar removes the spar's earlier curves before any are
        // made.
        for (CCadObject* o : d->CurvesSpars)
            if (o->links[4] == spar.GetId() || o->links[4] == -spar.GetId())
                real->CurvesSpars.AddCopy(o, nullptr, kCurrentLayer);
        real->CurvesSparSlots.Copy(d->CurvesSparSlots);
        real->CurvesSparSlots.RecalcExtents(FALSE);
        real->SparSlot.Copy(d->SparSlot);
    }
}

namespace
{
// The custom path's two splines over [S.X, E.X]; false unless both were made.
bool BuildCustomPathCurves(CSpar& spar, const COrdinata& s, const COrdinata& e, CCadObject* top,
                           CCadObject* side)
{
    // The top path is held with X negated, and BuildSpar turns the sign back when it reads the
    // curve. Only control points strictly between the two formers are taken, so none shares a
    // station with an end point.
    std::vector<VERTEX> t{MakeVertex(s.PosMM, -spar.PosXMM_From)};
    std::vector<VERTEX> v{MakeVertex(s.PosMM, spar.PosYMM_From)};
    for (const CSparPathPoint& p : spar.CustomPathPointsTopMM)
        if (p.x > s.PosMM && p.x < e.PosMM)
            t.push_back(MakeVertex(p.x, p.y));
    for (const CSparPathPoint& p : spar.CustomPathPointsSideMM)
        if (p.x > s.PosMM && p.x < e.PosMM)
            v.push_back(MakeVertex(p.x, p.y));
    t.push_back(MakeVertex(e.PosMM, -spar.PosXMM_To));
    v.push_back(MakeVertex(e.PosMM, spar.PosYMM_To));
    return SplineThrough(top, t) && SplineThrough(side, v);
}

void ClipCustomPath(CSpar& spar, const COrdinate& real)
{
    const COrdinata* s = real.GetAt(spar.IndOrdinataFrom);
    const COrdinata* e = real.GetAt(spar.IndOrdinataTo);
    if (!s || !e)
        return;
    // A range shorter than 1 mm, or one running backwards, has no room for control points, so all
    // four lists are emptied.
    if (e->PosMM - s->PosMM < 1)
    {
        spar.CustomPathPointsSideMM.clear();
        spar.CustomPathPointsTopMM.clear();
        spar.CustomPathPointsSidePerc.clear();
        spar.CustomPathPointsTopPerc.clear();
        return;
    }
    auto clip = [&](CSparPath& p)
    { std::erase_if(p, [&](const CSparPathPoint& q) { return q.x < s->PosMM || q.x > e->PosMM; }); };
    clip(spar.CustomPathPointsSideMM);
    clip(spar.CustomPathPointsTopMM);
    // The fraction lists are derived again from the clipped points; otherwise they would still
    // hold the dropped ones, and BuildSpar's conversion back to millimetres would restore them.
    spar.UpdateFromFormers(&real);
}
} // namespace

// Runs in stages that build on each other: clear old results, resolve the range, bring millimetres
// and fractions into step, place the spar on each former, fill in the formers where that failed,
// then slopes, sections and the copy to the real formers. A failure on one former makes the result
// FALSE, but the others are still worked out.
BOOL BuildSpar(CProgetto& project, CSpar& spar)
{
    COrdinate& real = project.Formers;
    COrdinate& dense = SparFormerList(project);
    // Only a free spar may have a custom path; any other kind loses its control points for good.
    if (spar.TipoPosizionamento != CSpar::kFree)
    {
        spar.CUSTOM_PATH = 0;
        spar.CustomPathPointsSideMM.clear();
        spar.CustomPathPointsTopMM.clear();
        spar.CustomPathPointsSidePerc.clear();
        spar.CustomPathPointsTopPerc.clear();
    }
    spar.Sections.DeleteContents();
    spar.SectionFormerIds.clear();
    spar.SectionStations.clear();
    if (spar.TipoPosizionamento == 7 || spar.TipoPosizionamento == 8)
    {
        spar.INTERPOLA_DRITTO_SIDE = 1;
        spar.USE_POSY_PERC = 0;
    }
    // The formers of both lists are cleared, not just those in the range, because the spar may
    // have covered other formers at the last build.
    for (COrdinate* list : {&real, &dense})
        for (int i = 0; i < list->GetSize(); ++i)
        {
            list->GetAt(i)->CurvesSpars.RemoveByOwnerTag(spar.GetId());
            list->GetAt(i)->SparSlot.Clear(FALSE, FALSE);
        }
    const BOOL resolved = spar.ResolveFormerRange(&real);
    if (spar.IsShaped())
    {
        if (resolved)
            return BuildShapedSpar(project, spar);
        // Without formers the plate is not rebuilt; the angled formers still slot it.
        for (int k = 0; k < project.FormersAngled.GetSize(); ++k)
            project.FormersAngled.GetAt(k)->ApplyToShapedSpar(&spar);
        return FALSE;
    }
    // The working list can hold extra formers, so the ends are looked up by Id, not by the indices
    // just resolved. By the time this fails, the old cuts are already gone.
    const int si = dense.FindIndexById(spar.IdOrdinataFrom);
    const int ei = dense.FindIndexById(spar.IdOrdinataTo);
    if (!resolved || si < 0 || ei < 0)
        return FALSE;
    COrdinata& S = *dense.GetAt(si);
    COrdinata& E = *dense.GetAt(ei);
    const double L = E.PosPerc - S.PosPerc;
    if (spar.CUSTOM_PATH)
    {
        ClipCustomPath(spar, real);
        spar.UpdateMMFromFractions(&real);
    }
    // The switch decides which form is the master, and the other is derived from it. In fraction
    // mode 0.5 of a half width of 60 sets 30 mm; otherwise 30 mm sets the fraction 0.5. Height
    // below works the same way.
    if (spar.USE_POSX_PERC)
    {
        spar.PosXMM_From = S.HalfWidthMM * spar.PosXPerc_From;
        spar.PosXMM_To = E.HalfWidthMM * spar.PosXPerc_To;
    }
    else
    {
        spar.PosXPerc_From = Norm(spar.PosXMM_From, S.HalfWidthMM);
        spar.PosXPerc_To = Norm(spar.PosXMM_To, E.HalfWidthMM);
    }
    if (spar.USE_POSY_PERC)
    {
        spar.PosYMM_From = S.HeightMM * spar.PosYPerc_From;
        spar.PosYMM_To = E.HeightMM * spar.PosYPerc_To;
    }
    else
    {
        spar.PosYPerc_From = Norm(spar.PosYMM_From, S.HeightMM);
        spar.PosYPerc_To = Norm(spar.PosYMM_To, E.HeightMM);
    }
    // The reference of the proportional side path: the top or the bottom height.
    const double ref =
        std::fabs(spar.PosYPerc_From) > std::fabs(spar.PosYPerc_To) ? spar.PosYPerc_From : spar.PosYPerc_To;
    // The end with the larger fraction, sign aside, picks the side: -0.4 and 0.1 give the bottom.
    const bool useTop = ref > 0;
    double rFrom = 0, rTo = 0;
    // The ratio is the drop from the outline as a share of its height. With the top at 50 and the
    // spar at 40 it is 0.2, so a former 60 high gets 48. If no usable height is found, both ratios
    // stay 0 and the path follows the outline itself.
    if (useTop && S.YUpperMM > 1e-7 && std::fabs(E.YUpperMM) > 1e-7)
    {
        rFrom = (S.YUpperMM - spar.PosYMM_From) / S.YUpperMM;
        rTo = (E.YUpperMM - spar.PosYMM_To) / E.YUpperMM;
    }
    else if (!useTop && S.YLowerMM < -1e-7 && std::fabs(E.YLowerMM) > 1e-7)
    {
        rFrom = (S.YLowerMM - spar.PosYMM_From) / S.YLowerMM;
        rTo = (E.YLowerMM - spar.PosYMM_To) / E.YLowerMM;
    }
    // The formers read the range by the indices of the list they are in.
    spar.IndOrdinataFrom = si;
    spar.IndOrdinataTo = ei;
    // A radial path needs the origin at both ends; without either, the setting is switched off in
    // the spar and the ordinary interpolation applies.
    if (spar.INTERPOLA_RADIAL)
    {
        if (!S.GetSparRadialOrigin(&spar, &dense, &spar.RadialStart, nullptr) ||
            !E.GetSparRadialOrigin(&spar, &dense, &spar.RadialEnd, nullptr))
            spar.INTERPOLA_RADIAL = 0;
    }
    CCadObject topCurve, sideCurve;
    bool custom = spar.TipoPosizionamento == CSpar::kFree && spar.CUSTOM_PATH &&
                  BuildCustomPathCurves(spar, S, E, &topCurve, &sideCurve);
    BOOL ok = TRUE;
    bool unaligned = false;
    for (int i = si; i <= ei; ++i)
    {
        COrdinata* f = dense.GetAt(i);
        const double d = f->PosPerc - S.PosPerc;
        double x = 0, y = 0;
        if (custom)
        {
            double tv = 0, sv = 0;
            // If a curve has no value at this former, custom is turned off, and this former and
            // all later ones use the interpolation below.
            if (ValueAt(topCurve, f->PosMM, &tv) && ValueAt(sideCurve, f->PosMM, &sv))
                x = -tv, y = sv;
            else
                custom = false;
        }
        if (!custom)
        {
            x = spar.INTERPOLA_DRITTO_TOP ? Lerp(L, d, spar.PosXMM_From, spar.PosXMM_To)
                                          : f->HalfWidthMM * Lerp(L, d, spar.PosXPerc_From, spar.PosXPerc_To);
            y = spar.INTERPOLA_DRITTO_SIDE
                    ? Lerp(L, d, spar.PosYMM_From, spar.PosYMM_To)
                    : (1 - Lerp(L, d, rFrom, rTo)) * (useTop ? f->YUpperMM : f->YLowerMM);
            // Radial placement overrides both coordinates, whatever the straight or proportional
            // settings gave.
            if (spar.INTERPOLA_RADIAL)
            {
                x = Lerp(L, d, spar.RadialStart.x, spar.RadialEnd.x);
                y = Lerp(L, d, spar.RadialStart.y, spar.RadialEnd.y);
            }
        }
        f->SparNoOpening = 0;
        f->SparContactPoint = MakeVertex(x, y);
        try
        {
            // PlaceSpar starts from the nominal point just stored and settles the centre, the
            // rotation and the valid flag that the later stages read. Exceptions are caught per
            // former so that one bad former does not end the loop.
            if (!f->PlaceSpar(&dense, &spar))
                ok = FALSE;
        }
        catch (const std::exception&)
        {
            ok = FALSE;
        }
        if (!f->SparPlacementValid)
            unaligned = true;
    }
    // Centre X, centre Y and rotation are each drawn as a curve over the stations of the placed
    // formers, and the others read their values from it. With a single placed former no spline is
    // possible, so its values are used all along the range.
    if (unaligned)
    {
        std::vector<VERTEX> px, py, pa;
        for (int i = si; i <= ei; ++i)
        {
            const COrdinata* f = dense.GetAt(i);
            if (!f->SparPlacementValid)
                continue;
            px.push_back(MakeVertex(f->PosMM, f->SparCentre.x));
            py.push_back(MakeVertex(f->PosMM, f->SparCentre.y));
            pa.push_back(MakeVertex(f->PosMM, f->SparRotationDeg));
        }
        CCadObject gx, gy, ga;
        BuildSparGuideCurve(&gx, px, S.PosMM, E.PosMM);
        BuildSparGuideCurve(&gy, py, S.PosMM, E.PosMM);
        BuildSparGuideCurve(&ga, pa, S.PosMM, E.PosMM);
        for (int i = si; i <= ei; ++i)
        {
            COrdinata* f = dense.GetAt(i);
            f->InterpolatedSpare = 0;
            double x = 0, y = 0, a = 0;
            // All three values are needed before a former is changed. It then counts as placed but
            // not aligned, so BuildSparSection runs for it as well.
            if (!f->SparPlacementValid && ValueAt(gx, f->PosMM, &x) && ValueAt(gy, f->PosMM, &y) &&
                ValueAt(ga, f->PosMM, &a))
            {
                f->SparCentre = MakeVertex(x, y);
                f->SparContactPoint = f->SparCentre;
                f->SparRotationDeg = a;
                f->SparPlacementValid = 1;
                f->SparAligned = 0;
                f->InterpolatedSpare = 1;
            }
        }
    }
    // Aligned kinds write their found ends back.
    const int kind = spar.TipoPosizionamento;
    // The settings themselves change here: the ends found replace the entered ones, in millimetres
    // and as fractions. Kinds 7 and 8 keep their entered height, for which the start of the
    // function forced the straight millimetre path.
    if (kind >= 1 && kind <= 8)
    {
        if (S.SparPlacementValid)
        {
            spar.PosXMM_From = S.SparCentre.x;
            spar.PosXPerc_From = Norm(S.SparCentre.x, S.HalfWidthMM);
            spar.Angolo_From = S.SparRotationDeg;
            if (kind <= 6)
            {
                spar.PosYMM_From = S.SparCentre.y;
                spar.PosYPerc_From = Norm(S.SparCentre.y, S.HeightMM);
            }
        }
        if (E.SparPlacementValid)
        {
            spar.PosXMM_To = E.SparCentre.x;
            spar.PosXPerc_To = Norm(E.SparCentre.x, E.HalfWidthMM);
            spar.Angolo_To = E.SparRotationDeg;
            if (kind <= 6)
            {
                spar.PosYMM_To = E.SparCentre.y;
                spar.PosYPerc_To = Norm(E.SparCentre.y, E.HeightMM);
            }
        }
    }
    // The slopes come from the centres of neighbouring formers, so this waits until the gaps are
    // filled, and it comes before the sections are built.
    ComputeSparSlopes(dense, si, ei);
    for (int i = si; i <= ei; ++i)
    {
        COrdinata* f = dense.GetAt(i);
        try
        {
            // A former still without a placement gets no section, and that alone does not make the
            // result FALSE.
            if (f->SparPlacementValid && !f->BuildSparSection(&dense, &spar))
                ok = FALSE;
        }
        catch (const std::exception&)
        {
            ok = FALSE;
        }
    }
    CopySparCutsToFormers(project, dense, spar);
    // During the build the indices pointed into the working list; this sets them back to the
    // project's own formers.
    spar.ResolveFormerRange(&real);
    for (int k = 0; k < project.FormersAngled.GetSize(); ++k)
    {
        COrdinataAngled* a = project.FormersAngled.GetAt(k);
        // Every angled former is tried even after one has failed.
        if (!a->ApplySparSlot(project, &dense, &spar))
            ok = FALSE;
    }
    (void)kDeg;
    return ok;
}
