// The step drivers the page pipeline, the former editors and the element dialogs call: the
// former update, the sheeting through the dense formers, the slots and fairings, the spars.
#include "project/Progetto.h"

#include "core/ModelProgress.h"
#include "drawing/CadDrawing.h"
#include "project/OutlineShared.h"

#include <memory>
#include <utility>

namespace
{
constexpr const char* kControlLinesLayer = "CONTROL_LINES";
constexpr double kDenseStep = 0.025;

CProgetto::PipelineStepRecorder& StepRecorder()
{
    static CProgetto::PipelineStepRecorder recorder;
    return recorder;
}

// The former messages kept off while a list other than the project's formers is computed:
// the project files them by index into its own formers.
class MessagesOff
{
public:
    explicit MessagesOff(CProgetto& p) : m_project(p), m_saved(p.CollectFormerMessages)
    {
        p.CollectFormerMessages = 0;
    }
    ~MessagesOff() { m_project.CollectFormerMessages = m_saved; }
    MessagesOff(const MessagesOff&) = delete;
    MessagesOff& operator=(const MessagesOff&) = delete;

private:
    CProgetto& m_project;
    int m_saved;
};

// The sheeting results of a dense former handed to the project former it was copied from.
void TakeSheeting(COrdinata& to, COrdinata& from)
{
    for (auto [dst, src] : {std::pair{&to.UpperInner, &from.UpperInner},
                            {&to.RightInner, &from.RightInner},
                            {&to.RightInternalInner, &from.RightInternalInner},
                            {&to.LeftInner, &from.LeftInner},
                            {&to.LeftInternalInner, &from.LeftInternalInner},
                            {&to.LowerInner, &from.LowerInner},
                            {&to.OuterRegion, &from.OuterRegion},
                            {&to.SheetingRing, &from.SheetingRing},
                            {&to.UpperSheetingRegion, &from.UpperSheetingRegion},
                            {&to.RightSideRegion, &from.RightSideRegion},
                            {&to.RightInternalRegion, &from.RightInternalRegion},
                            {&to.LeftSideRegion, &from.LeftSideRegion},
                            {&to.LeftInternalRegion, &from.LeftInternalRegion},
                            {&to.LowerSheetingRegion, &from.LowerSheetingRegion}})
        dst->Copy(*src);
    to.CurvesSheeted.Copy(from.CurvesSheeted);
    to.CurvesSheeted.RecalcExtents(FALSE);
    to.InnerSection.Copy(from.InnerSection);
    for (int k = 0; k < 4; ++k)
    {
        to.SheetThicknessMM[k] = from.SheetThicknessMM[k];
        to.TipoCoperturaParte[k] = from.TipoCoperturaParte[k];
    }
}
} // namespace

void CProgetto::SetPipelineStepRecorder(PipelineStepRecorder recorder)
{
    StepRecorder() = std::move(recorder);
}

void CProgetto::RecordPipelineStep(const char* step) const
{
    if (StepRecorder())
        StepRecorder()(PageState.WalkPage, step);
}

bool CProgetto::UpdateFormers(bool createShapes, int formerIndex)
{
    if (!OutlineDrawing || !OutlineDrawing->curves)
        return false;
    RecordPipelineStep("CProgetto::UpdateFormers");
    CGVKCurves& c = *OutlineDrawing->curves;
    c.DeleteLayerEntities(kLayerFormers);
    c.DeleteLayerEntities(kControlLinesLayer);
    if (!Formers.Recompute(formerIndex, TRUE))
        return false;
    if (createShapes && !Formers.CreateShapes(FALSE))
        return false;
    // The former marks: the lines and shapes with the current former, then the control lines.
    Formers.UpdateFormerLinesWithShapes(formerIndex);
    Formers.UpdateControlLines();
    return true;
}

bool CProgetto::ApplySheetingThroughDenseFormers(bool showProgress)
{
    // Emptied by every change of the formers or the sheetings: a list here is current.
    if (DenseFormers.GetSize() > 0)
        return true;
    RecordPipelineStep("CProgetto::ApplySheetingThroughDenseFormers");
    Clear3DLayersFrom(2);
    MessagesOff quiet(*this);
    DenseFormers.Owner = this;
    DenseFormers.CopyFrom(Formers);
    DenseFormers.Densify(kDenseStep, 0);
    if (!DenseFormers.Recompute(-1, TRUE) || !DenseFormers.CreateShapes(showProgress ? TRUE : FALSE))
    {
        // A list that was not built must not pass for a current one at the next call.
        DenseFormers.RemoveAll();
        return false;
    }
    std::unique_ptr<CModelProgress> progress;
    if (showProgress)
    {
        CModelProgressRequest request;
        request.text = "Applying sheeting.....";
        progress = MakeModelProgress(request);
    }
    bool sheeted = true;
    const int n = DenseFormers.GetSize();
    for (int i = 0; i < n; ++i)
    {
        if (progress)
            progress->Step(i, n);
        COrdinata& d = *DenseFormers.GetAt(i);
        if (!d.ApplySheeting(*this))
            sheeted = false;
        // The angled formers read the dense formers' inner sections.
        if (!d.BuildInnerSection())
            sheeted = false;
        if (d.Densified)
            continue;
        if (COrdinata* real = Formers.GetById(d.GetId()))
            TakeSheeting(*real, d);
    }
    // The final check: every dense former checked, none left with a severe error.
    DenseFormers.CheckAll();
    bool checked = true;
    for (int i = 0; i < n; ++i)
        if (DenseFormers.GetAt(i)->HasError)
            checked = false;
    MakeSideMeshes();
    BuildUpperSideMeshes();
    // A sheeting that failed is not hidden behind a passing check.
    return sheeted && checked;
}

bool CProgetto::ApplySlotsAndFairings(bool showProgress)
{
    RecordPipelineStep("CProgetto::ApplySlotsAndFairings");
    Clear3DLayersFrom(4);
    const BOOL show = showProgress ? TRUE : FALSE;
    using FormerStep = BOOL (COrdinate::*)(BOOL);
    using AngledStep = BOOL (COrdinateAngled::*)(BOOL);
    static constexpr std::pair<const char*, FormerStep> kFormerSteps[] = {
        {"COrdinate::ApplyWingSlots", &COrdinate::ApplyWingSlots},
        {"COrdinate::ApplyRudderSlots", &COrdinate::ApplyRudderSlots},
        {"COrdinate::ApplyWingFairings", &COrdinate::ApplyWingFairings},
        {"COrdinate::ApplyWingFairingsVert", &COrdinate::ApplyWingFairingsVert},
        {"COrdinate::ApplyCanopySlots", &COrdinate::ApplyCanopySlots},
    };
    static constexpr std::pair<const char*, AngledStep> kAngledSteps[] = {
        {"COrdinateAngled::ApplyWingSlots", &COrdinateAngled::ApplyWingSlots},
        {"COrdinateAngled::ApplyRudderSlots", &COrdinateAngled::ApplyRudderSlots},
        {"COrdinateAngled::ApplyWingFairings", &COrdinateAngled::ApplyWingFairings},
        {"COrdinateAngled::ApplyWingFairingsVert", &COrdinateAngled::ApplyWingFairingsVert},
        {"COrdinateAngled::ApplyCanopySlots", &COrdinateAngled::ApplyCanopySlots},
    };
    // Every step runs, whatever the ones before it gave.
    bool ok = true;
    for (const auto& [name, step] : kFormerSteps)
    {
        RecordPipelineStep(name);
        if (!(Formers.*step)(show))
            ok = false;
    }
    for (const auto& [name, step] : kAngledSteps)
    {
        RecordPipelineStep(name);
        if (!(FormersAngled.*step)(show))
            ok = false;
    }
    return ok;
}

bool CProgetto::ApplySpars(bool showProgress)
{
    RecordPipelineStep("CSpars::ApplyAll");
    Clear3DLayersFrom(10);
    return Spars.ApplyAll(*this, showProgress ? TRUE : FALSE) != FALSE;
}
