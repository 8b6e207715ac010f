/*
 * Fills a curve container with one of two previews: a former with its spars, or the cross-section
 * of a single spar. The source curves are copied or cloned before they are coloured, so the
 * project's own curves keep their look. Both functions recompute the target's extents as their
 * last step, after the final object is in. Only the section preview empties the target first; the
 * former preview adds to what is there.
 */
#include "partdialogs/SparPreview.h"

#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "project/Ordinata.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr double kTiny = 1e-7;
// Index into an object's links where a spar curve holds the Id that is compared with the
// highlighted Ids.
constexpr int kOwnerTag = 4;
constexpr int kDottedPen = 2;
// The former's pieces as the other former previews fill them.
constexpr short kFormerColour = 40;
// The section outline of the shape table; false for an unknown shape or no size.
bool SectionOutline(CCadObject* o, int shape, double w, double h)
{
    // The negated comparisons also turn away NaN, for which w > kTiny is false; isfinite is there
    // for infinity.
    if (!(w > kTiny) || !(h > kTiny) || !std::isfinite(w) || !std::isfinite(h))
        return false;
    // Opens the polyline at the first point and appends the others. It does not close the outline
    // itself, so a point list has to end with its first point again.
    auto poly = [o](std::initializer_list<std::pair<double, double>> pts)
    {
        bool first = true;
        for (const auto& [x, y] : pts)
        {
            if (first)
                o->BeginPolyline(x, y);
            else
                o->AppendPoint(x, y);
            first = false;
        }
    };
    switch (shape)
    {
    case 0:
        poly({{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}});
        return true;
    // Cases 1 to 4 are the right triangles that halve the w by h box, told apart by the corner
    // with the right angle: (0,0) for 1, (w,0) for 2, (0,h) for 3 and (w,h) for 4.
    case 1:
        poly({{0, 0}, {0, h}, {w, 0}, {0, 0}});
        return true;
    case 2:
        poly({{0, 0}, {w, h}, {w, 0}, {0, 0}});
        return true;
    case 3:
        poly({{0, 0}, {0, h}, {w, h}, {0, 0}});
        return true;
    case 4:
        poly({{w, h}, {w, 0}, {0, h}, {w, h}});
        return true;
    case 5:
    {
        constexpr int kSteps = 72;
        // The loop includes kSteps itself: 73 points, 5 degrees apart, the last one back at the
        // start to close the curve.
        for (int i = 0; i <= kSteps; ++i)
        {
            const double a = 2.0 * M_PI * i / kSteps;
            const double x = w * std::cos(a), y = h * std::sin(a);
            if (i == 0)
                o->BeginPolyline(x, y);
            else
                o->AppendPoint(x, y);
        }
        return true;
    }
    default:
        return false;
    }
}
} // namespace

void AddSparFormerPreview(CGVKCurves* target, CProgetto& project, COrdinata& f,
                          const CPreviewCustomization& options, const std::vector<int>& highlightedIds)
{
    f.AddPreviewEntities(project, target, &options, FALSE, FALSE, FALSE, FALSE);
    if (options.Shows(CPreviewCustomization::kFormers) && f.CurvesSparSlots.GetSize() == 0)
    {
        // Before the slot stage has run the outline stands for the pieces.
        std::unique_ptr<CCadObject> copy = f.Shape.Clone();
        copy->SetRegionFillColor(kFormerColour);
        target->Adopt(std::move(copy));
    }
    else if (options.Shows(CPreviewCustomization::kFormers))
        for (int i = 0; i < f.CurvesSparSlots.GetSize(); ++i)
            if (CCadObject* o =
                    target->GetAt(target->AddCopy(f.CurvesSparSlots.GetAt(i), nullptr, kKeepLayer)))
                o->SetRegionFillColor(kFormerColour);
    if (options.Shows(CPreviewCustomization::kSpars))
        for (int i = 0; i < f.CurvesSpars.GetSize(); ++i)
        {
            const CCadObject* src = f.CurvesSpars.GetAt(i);
            const int owner = src->links[kOwnerTag];
            const bool mine =
                std::find(highlightedIds.begin(), highlightedIds.end(), owner) != highlightedIds.end();
            const int at = target->AddCopy(src, nullptr, kKeepLayer);
            CCadObject* o = target->GetAt(at);
            if (!o)
                continue;
            if (mine)
            {
                o->SetRegionFillColor(1);
                // A phantom spar is shown only while highlighted.
                if (o->GetRegionTransparency() == 100)
                    o->SetRegionTransparency(80);
            }
            // The transparency is read again after the highlight step. A highlighted spar at 100
            // is at 80 by now and stays, another one at 100 is taken out again, and one at 30 goes
            // to 95 while ApplicaSparSlots is off.
            if (o->GetRegionTransparency() == 100)
                target->RemoveAt(at);
            else if (!mine && !f.ApplicaSparSlots)
                o->SetRegionTransparency(95);
        }
    if (options.Shows(CPreviewCustomization::kReferenceLines))
    {
        // Measured on the former's shape alone, so that whatever else the target holds does not
        // lengthen the axis lines.
        CGVKCurves measure;
        measure.Adopt(f.Shape.Clone());
        measure.RecalcExtents(FALSE);
        CRectD extents = measure.extents;
        if (std::isfinite(extents.Width()) && !extents.IsRectNull())
        {
            extents.InflatePercent(10.0);
            auto horizontal = std::make_unique<CCadObject>();
            horizontal->SetLine(MakeVertex(extents.left, 0.0), MakeVertex(extents.right, 0.0), CAD_OBJ_LINE);
            auto vertical = std::make_unique<CCadObject>();
            vertical->SetLine(MakeVertex(0.0, extents.bottom), MakeVertex(0.0, extents.top), CAD_OBJ_LINE);
            // The raw pointers are only borrowed for the styling; the target takes ownership in
            // the two Adopt calls that follow.
            for (auto* line : {horizontal.get(), vertical.get()})
            {
                line->SetColor(1);
                line->penStyle = kDottedPen;
            }
            target->Adopt(std::move(horizontal));
            target->Adopt(std::move(vertical));
        }
    }
    target->RecalcExtents(FALSE);
}

void BuildSparSectionPreview(CGVKCurves* target, int shape, double w, double h)
{
    if (!target)
        return;
    // Emptied before the shape is checked, so an unknown shape or a zero size leaves an empty
    // preview and not the previous one.
    target->DeleteContents();
    CCadObject outline;
    if (SectionOutline(&outline, shape, w, h))
    {
        CGVKCurves measure;
        measure.AddCopy(&outline, nullptr, kKeepLayer);
        measure.RecalcExtents(FALSE);
        const CRectD e = measure.extents;
        // Scaling about the middle of the bounding box keeps the frame even on all sides. A 10 by
        // 4 rectangle has its centre at (5, 2), and its frame runs from -2.5 to 12.5 and from -1
        // to 5.
        const VERTEX centre = MakeVertex((e.left + e.right) / 2, (e.top + e.bottom) / 2);
        auto frame = std::make_unique<CCadObject>();
        frame->Copy(outline);
        frame->ScaleXY(centre, 1.5, 1.5, nullptr, nullptr, 0);
        frame->SetColor(255);
        target->Adopt(std::move(frame));
        auto region = std::make_unique<CCadObject>();
        if (region->SetRegionFrom(outline, FALSE, FALSE, FALSE))
        {
            region->SetRegionFillColor(1);
            target->Adopt(std::move(region));
        }
    }
    target->RecalcExtents(FALSE);
}
