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
constexpr int kOwnerTag = 4;
constexpr int kDottedPen = 2;
// The former's pieces as the other former previews fill them.
constexpr short kFormerColour = 40;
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
            if (o->GetRegionTransparency() == 100)
                target->RemoveAt(at);
            else if (!mine && !f.ApplicaSparSlots)
                o->SetRegionTransparency(95);
        }
    if (options.Shows(CPreviewCustomization::kReferenceLines))
    {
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
