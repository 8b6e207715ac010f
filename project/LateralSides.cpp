// The lateral side panels: the strip of side sheeting between the upper and the lower
// sheeting, unrolled along the fuselage side and laid flat, with the cut-outs of the wing
// slots, fairings and canopy slots.
#include "project/Progetto.h"

#include "core/ModelProgress.h"
#include "drawing/CadObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
constexpr double kDegToRad = M_PI / 180.0;
// The most samples of one bay: the positions are fractions of the length.
constexpr int kMaxBaySamples = 102;

// Takes the larger of the former's own sheet and its covering, not their sum: a 1.0 sheet under a
// 1.5 covering gives 1.5. The covering counts in mode 1, and in mode 2 where this former's part 0
// has type 1. Index 0 is the upper side here and index 1 the lower one in LowerThickness.
double UpperThickness(const CProgetto& p, const COrdinata& f)
{
    double t = f.SheetThicknessMM[0];
    if (p.TipoCopertura == 1 || (p.TipoCopertura == 2 && f.TipoCoperturaParte[0] == 1))
        t = std::max(t, f.SpessoreCoperturaParteMM[0]);
    return t;
}

double LowerThickness(const CProgetto& p, const COrdinata& f)
{
    double t = f.SheetThicknessMM[1];
    if (p.TipoCopertura == 1 || (p.TipoCopertura == 2 && f.TipoCoperturaParte[1] == 1))
        t = std::max(t, f.SpessoreCoperturaParteMM[1]);
    return t;
}

// An open polyline through the points, with fresh extents; false below two points.
bool EdgeCurve(CGVKCurves* c, const CVertexList& points)
{
    if (points.GetSize() < 2)
        return false;
    CCadObject* e = c->AddNew();
    e->BeginPolylineSized(points.GetAt(0)->x, points.GetAt(0)->y, static_cast<int>(points.GetSize()));
    for (INT_PTR i = 1; i < points.GetSize(); ++i)
        e->AppendPoint(points.GetAt(i)->x, points.GetAt(i)->y);
    c->RecalcExtents(FALSE);
    return true;
}

// Samples of the bay after the fixed two: one per hundredth of the length between them.
int BaySamples(double fromPerc, double toPerc)
{
    // From 0.25 to 0.5 this gives 25, so 27 samples and 26 steps. The negated test also catches a
    // NaN, which would pass a plain v <= 0 check, and the cap is applied before the cast so that a
    // huge value cannot overflow the int.
    const double v = 100.0 * (toPerc - fromPerc);
    if (!(v > 0))
        return 2;
    return 2 + static_cast<int>(std::min(v, static_cast<double>(kMaxBaySamples - 2)));
}

} // namespace

// The panel has two spare 32-bit fields and no double, so the bits of the thickness are split over
// them. GetPanelThickness joins them in the same word order and returns the identical value.
// Neither field can be used or changed on its own while it holds half a double.
void CProgetto::SetPanelThickness(CCadObject* panel, double thickness)
{
    std::uint32_t words[2];
    static_assert(sizeof(words) == sizeof(double));
    std::memcpy(words, &thickness, sizeof(double));
    panel->extra1 = static_cast<std::int32_t>(words[0]);
    panel->extra2 = static_cast<std::int32_t>(words[1]);
}

double CProgetto::GetPanelThickness(const CCadObject& panel)
{
    const std::uint32_t words[2] = {static_cast<std::uint32_t>(panel.extra1),
                                    static_cast<std::uint32_t>(panel.extra2)};
    double t = 0;
    std::memcpy(&t, words, sizeof(double));
    return t;
}

double CProgetto::GetFormerDevelopedPosition(int former) const
{
    const COrdinata* f = Formers.GetAt(former);
    return f ? DenseFormers.GetDevelopedLength(f->PosMM) : 0.0;
}

// Turns the two collected edges into one ring: the upper edge forwards, the lower one backwards,
// then the first point again. Three points on each edge give a ring of seven. Both lists are
// emptied even when no region results, and CreateLateralSidesStep1 relies on that, as an empty
// upper list is its sign that the next bay starts a new panel.
void CProgetto::CloseSidePanel(int side, CVertexList* upper, CVertexList* lower, double thickness)
{
    if (!upper || !lower || upper->IsEmpty() || lower->IsEmpty())
        return;
    CCadObject outline;
    const VERTEX first = *upper->GetAt(0);
    outline.BeginPolylineSized(first.x, first.y, static_cast<int>(upper->GetSize() + lower->GetSize() + 1));
    for (INT_PTR i = 1; i < upper->GetSize(); ++i)
        outline.AppendPoint(upper->GetAt(i)->x, upper->GetAt(i)->y);
    for (INT_PTR i = lower->GetSize() - 1; i >= 0; --i)
        outline.AppendPoint(lower->GetAt(i)->x, lower->GetAt(i)->y);
    outline.AppendPoint(first.x, first.y);
    upper->RemoveAll();
    lower->RemoveAll();
    CGVKCurves& panels = LateralSides[side];
    CCadObject* panel = panels.AddNew();
    if (!panel->SetRegionFrom(outline, FALSE, FALSE, FALSE))
    {
        // Too few distinct points for an area: no panel.
        panels.RemoveLast();
        return;
    }
    panel->SetRegionFillColor(GetSideFillColour(side));
    panel->SetRegionTransparency(0);
    SetPanelThickness(panel, thickness);
}

// Maps an outline from fuselage coordinates into the unrolled plane vertex by vertex, so that it
// lies where CreateLateralSidesStep1 lays the panels. An entity that yields fewer than three
// vertices, or whose developed line has no end points, is replaced by the fallback, copied as it
// is. Without a fallback nothing is added.
void CProgetto::AddDevelopedCutout(CCadObject* entity, CGVKCurves* container, const CCadObject* fallback)
{
    if (!entity || !container)
        return;
    auto addFallback = [&]()
    {
        if (fallback)
            container->AddCopy(fallback, nullptr, kKeepLayer);
    };
    CVertexList vertices;
    if (!entity->GetPolylineVertices(&vertices) || vertices.GetSize() < 3)
    {
        addFallback();
        return;
    }
    CCadObject developed;
    for (INT_PTR i = 0; i < vertices.GetSize(); ++i)
    {
        const VERTEX& v = *vertices.GetAt(i);
        const double c = std::cos(Formers.SlantAngleAt(v.x) * kDegToRad);
        const double x = DenseFormers.GetDevelopedLength(v.x);
        // The same division by the cosine of the slant as for the panel edges: at 60 degrees a
        // height of 10 becomes 20. Near 90 degrees the quotient would explode, so the height is
        // kept as it is.
        const double y = std::fabs(c) > 1e-7 ? v.y / c : v.y;
        if (i == 0)
            developed.BeginPolylineSized(x, y, static_cast<int>(vertices.GetSize()) + 1);
        else
            developed.AppendPoint(x, y);
    }
    GeoPoint s, e;
    if (!developed.GetEndPoint(0, &s) || !developed.GetEndPoint(1, &e))
    {
        addFallback();
        return;
    }
    // A gap wider than the tolerance gets a closing segment. A smaller one is closed by moving the
    // end, which avoids a tiny extra edge.
    if (std::hypot(e.x - s.x, e.y - s.y) > CadTolerance())
        developed.AppendPoint(s.x, s.y);
    else
        developed.CloseByMovingEnd(TRUE);
    CCadObject* region = container->AddNew();
    if (!region->SetRegionFrom(developed, FALSE, FALSE, FALSE))
    {
        // The new region already stands in the container, so the fallback is copied into it
        // instead of being added as a second entry.
        if (fallback)
            region->Copy(*fallback);
        else
            container->RemoveLast();
    }
}

// Rebuilds the panels of one side (0 or 1) in three stages: the upper and lower edges over the
// dense formers, the bays walked and unrolled into closed panels, then the cut-outs subtracted.
// The area is summed last, from what is left.
void CProgetto::CreateLateralSidesStep1(int side, bool showProgress)
{
    if (side != 0 && side != 1)
        return;
    CGVKCurves& panels = LateralSides[side];
    // Cleared before the sheeting mode is looked at, so that switching the sheeting off also
    // removes the panels and the area of an earlier run.
    panels.DeleteContents();
    LateralSidesArea[side] = 0.0;
    if (TipoCopertura == 0)
        return;
    // Uniform sheeting has no internal side sheeting: the inner sides would be panels of
    // no thickness.
    if (TipoCopertura == 1 && side == 1)
        return;
    std::unique_ptr<CModelProgress> progress =
        MakeModelProgress("Creating Lateral Sides Step1 ....", showProgress);
    StepModelProgress(progress.get(), 0, 3);

    const COrdinate& dense = DenseFormers;
    CVertexList upperPoints, lowerPoints;
    for (int i = 0; i < dense.GetSize(); ++i)
    {
        const COrdinata& f = *dense.GetAt(i);
        const bool own = f.TipoOrdinata == 0;
        // The edges run inside the upper and lower sheeting: an upper height of 50 with 2 of
        // sheeting gives 48. A former of another type uses its joint height for both edges, so the
        // strip narrows to nothing there.
        const double upperY = own ? f.YUpperMM - UpperThickness(*this, f) : f.YJointMM;
        const double lowerY = own ? f.YLowerMM + LowerThickness(*this, f) : f.YJointMM;
        // A former whose values are not numbers is left out of the edges.
        if (std::isfinite(f.PosMM) && std::isfinite(upperY) && std::isfinite(lowerY))
        {
            upperPoints.AddVertex(f.PosMM, upperY, 1);
            lowerPoints.AddVertex(f.PosMM, lowerY, 1);
        }
    }
    CGVKCurves upperEdge, lowerEdge;
    const bool edges = EdgeCurve(&upperEdge, upperPoints) && EdgeCurve(&lowerEdge, lowerPoints);
    StepModelProgress(progress.get(), 2, 3);

    if (edges)
    {
        // Parts 0 and 1 are the upper and lower sheeting, so the two sides use 2 and 3.
        const int part = 2 + side;
        const double tol = CadTolerance();
        auto freeHeight = [](const COrdinata& f)
        { return f.HeightMM - f.SheetThicknessMM[0] - f.SheetThicknessMM[1]; };
        // The unrolled position runs on over all the bays and is not reset for a new panel. Panels
        // separated by a gap therefore keep their true distance.
        double X = 0.0;
        double t = 0.0;
        CVertexList upper, lower;
        for (int i = 0; i + 1 < dense.GetSize(); ++i)
        {
            const COrdinata& f = *dense.GetAt(i);
            const COrdinata& g = *dense.GetAt(i + 1);
            bool present =
                (TipoCopertura == 1 || (f.TipoCoperturaParte[part] > 0 && g.TipoCoperturaParte[part] > 0)) &&
                (f.TipoOrdinata == 0 || g.TipoOrdinata == 0);
            // A bay is dropped only when both of its formers have no height left between the
            // sheetings. With one such former the panel may still taper to an end.
            if (present && freeHeight(f) < tol && freeHeight(g) < tol)
                present = false;
            // A panel carries a single thickness, the one read last before it is closed. At a gap
            // that is the value of the former where the panel ends.
            t = f.SpessoreCoperturaParteMM[part];
            const double dx = g.PosMM - f.PosMM;
            int n = 2;
            double stretch = 1.0;
            double length = dx;
            if (dx > tol)
            {
                n = BaySamples(f.PosPerc, g.PosPerc);
                // The side runs obliquely where the width changes: 30 along the axis with 40 of
                // half width makes a bay 50 long. The stretch of 50/30 then turns each axial step
                // into its unrolled step. Bays no longer than the tolerance keep a stretch of 1,
                // which avoids dividing by almost nothing.
                length = std::hypot(dx, g.HalfWidthMM - f.HalfWidthMM);
                stretch = length / dx;
            }
            // A bay without a length (values that are not numbers) adds nothing.
            if (!std::isfinite(length))
            {
                length = 0;
                present = false;
            }
            if (!present)
            {
                // The position moves on across the gap before the panel is closed. The panel's
                // points already hold their own positions, so the order does no harm.
                X += length;
                if (!upper.IsEmpty())
                    CloseSidePanel(side, &upper, &lower, t);
                continue;
            }
            const int m = n - 1;
            const double step = dx / m;
            const double slantStep = (g.SlantAngle - f.SlantAngle) / m;
            int start = 0;
            if (!upper.IsEmpty())
            {
                // The panel continues from the previous bay, whose last sample lies on this same
                // former. Sample 0 would repeat it, so the loop starts at 1 and the position takes
                // its first step here. Together with the j < m test below, the position ends each
                // present bay exactly at its far former.
                start = 1;
                X += step * stretch;
            }
            for (int j = start; j <= m; ++j)
            {
                const double x = f.PosMM + j * step;
                VERTEX pu, pl;
                if (upperEdge.GetPointAtX(x, &pu) && lowerEdge.GetPointAtX(x, &pl))
                {
                    const double c = std::cos((f.SlantAngle + j * slantStep) * kDegToRad);
                    // A sample with an almost vertical slant is left out of both edges together,
                    // so the two lists stay equally long. The position still advances.
                    if (std::fabs(c) > 1e-7)
                    {
                        upper.AddVertex(X, pu.y / c, 1);
                        lower.AddVertex(X, pl.y / c, 1);
                    }
                }
                if (j < m)
                    X += step * stretch;
            }
        }
        // Closes a panel that reaches the last former; with empty lists the call does nothing.
        CloseSidePanel(side, &upper, &lower, t);
    }
    StepModelProgress(progress.get(), 2, 3);

    // The cut-outs of the elements, developed into the panel plane.
    CGVKCurves cutouts;
    const auto sink = [&](CCadObject* outline, const CCadObject* fallback)
    { AddDevelopedCutout(outline, &cutouts, fallback); };
    for (CWingSlot* slot : WingSlots)
        slot->SideCutouts(*this, sink);
    for (CWingFairing* fairing : WingFairings)
        fairing->SideCutouts(*this, sink);
    for (CCanopySlot* canopy : CanopySlots)
        canopy->SideCutouts(*this, sink);
    if (cutouts.GetSize() > 0 && panels.GetSize() > 0)
    {
        // Each panel on its own, so that its pieces keep its thickness.
        CGVKCurves cut;
        bool ok = true;
        for (CCadObject* panel : panels)
        {
            // One panel may be cut into several pieces, so the thickness is written to everything
            // added from this index on.
            const int before = cut.GetSize();
            if (!cut.AddDifference(panel, &cutouts))
            {
                // A single failed subtraction discards the whole result and all panels of the side
                // stay uncut, rather than some cut and some not.
                ok = false;
                break;
            }
            for (int k = before; k < cut.GetSize(); ++k)
                SetPanelThickness(cut.GetAt(k), GetPanelThickness(*panel));
        }
        if (ok)
        {
            // The old panels can go only now, since the loop above still read their outlines and
            // thicknesses.
            panels.DeleteContents();
            for (CCadObject* piece : cut)
            {
                CCadObject* copy = panels.GetAt(panels.AddCopy(piece, nullptr, kKeepLayer));
                copy->SetRegionFillColor(GetSideFillColour(side));
                copy->SetRegionTransparency(0);
            }
        }
    }
    panels.RecalcExtents(FALSE);
    for (CCadObject* panel : panels)
        LateralSidesArea[side] += panel->GetArea();
    StepModelProgress(progress.get(), 3, 3);
}
