// The steps of the angled former list: one stage run on every angled former in order.
#include "project/OrdinataAngled.h"

#include "core/ModelProgress.h"
#include "project/Progetto.h"

#include <exception>

// Runs the worker on the whole list even after a failure, so one bad former does not hold back the
// others. The result is TRUE when no former failed, which includes an empty list.
BOOL COrdinateAngled::RunStep(const char* text, BOOL withProgress, BOOL showWhenEmpty,
                              const AngledWorker& worker)
{
    std::unique_ptr<CModelProgress> progress;
    // Without a progress window the pointer stays null and the loop skips the reporting.
    // showWhenEmpty opens the window even for a list with no formers.
    if (withProgress && (showWhenEmpty || !m_items.empty()))
    {
        CModelProgressRequest request;
        request.text = text;
        progress = MakeModelProgress(request);
    }
    BOOL ok = TRUE;
    const int n = GetSize();
    for (int i = 0; i < n; ++i)
    {
        if (progress)
            progress->Step(i, n);
        BOOL done = FALSE;
        // A stage that throws fails for this former only.
        try
        {
            done = worker(*m_items[static_cast<size_t>(i)], i);
        }
        catch (const std::exception&)
        {
            done = FALSE;
        }
        catch (...)
        {
            done = FALSE;
        }
        if (!done)
            ok = FALSE;
    }
    return ok;
}

namespace
{
using Stage = BOOL (COrdinataAngled::*)(CProgetto&);

// The owner, or a bare project for a list without one.
struct StepProject
{
    // A bare project belongs to this object, so the project pointer is good only while the
    // StepProject is alive. The list steps keep it as a local until RunStage has returned.
    explicit StepProject(CProgetto* owner)
    {
        if (!owner)
            bare = std::make_unique<CProgetto>();
        project = owner ? owner : bare.get();
    }
    std::unique_ptr<CProgetto> bare;
    CProgetto* project = nullptr;
};

// Wraps a stage method as a worker for RunStep. The former's index is not needed by these stages
// and is ignored.
BOOL RunStage(COrdinateAngled& list, CProgetto& p, const char* text, BOOL withProgress, Stage stage,
              BOOL showWhenEmpty = FALSE)
{
    return list.RunStep(text, withProgress, showWhenEmpty,
                        [&p, stage](COrdinataAngled& f, int) { return (f.*stage)(p); });
}
} // namespace

BOOL COrdinateAngled::ApplySheeting(BOOL withProgress)
{
    // An empty list counts as done. The test comes before StepProject, so no bare project is built
    // for nothing.
    if (m_items.empty())
        return TRUE;
    StepProject sp(Owner);
    // The construction reads the project's dense formers.
    if (sp.project->DenseFormers.GetSize() == 0)
        return FALSE;
    return RunStage(*this, *sp.project, "Applying sheeting.....", withProgress, &COrdinataAngled::Create);
}

BOOL COrdinateAngled::ApplyWingSlots(BOOL withProgress)
{
    if (m_items.empty())
        return TRUE;
    StepProject sp(Owner);
    return RunStage(*this, *sp.project, "Applying wing slots.....", withProgress,
                    &COrdinataAngled::ApplyWingSlots);
}

// Must follow ApplyWingSlots, whose curves are the input of each former here. The fairing, canopy
// and box steps depend on their predecessor in the same way.
BOOL COrdinateAngled::ApplyRudderSlots(BOOL withProgress)
{
    if (m_items.empty())
        return TRUE;
    StepProject sp(Owner);
    return RunStage(*this, *sp.project, "Applying Rudder slots .....", withProgress,
                    &COrdinataAngled::ApplyRudderSlots);
}

BOOL COrdinateAngled::ApplyWingFairings(BOOL withProgress)
{
    if (m_items.empty())
        return TRUE;
    StepProject sp(Owner);
    return RunStage(*this, *sp.project, "Applying Wing fairings .....", withProgress,
                    &COrdinataAngled::ApplyWingFairings);
}

BOOL COrdinateAngled::ApplyWingFairingsVert(BOOL withProgress)
{
    if (m_items.empty())
        return TRUE;
    StepProject sp(Owner);
    return RunStage(*this, *sp.project, "Applying Vertical Wing fairings .....", withProgress,
                    &COrdinataAngled::ApplyWingFairingsVert);
}

BOOL COrdinateAngled::ApplyCanopySlots(BOOL withProgress)
{
    if (m_items.empty())
        return TRUE;
    StepProject sp(Owner);
    return RunStage(*this, *sp.project, "Applying canopy slots.....", withProgress,
                    &COrdinataAngled::ApplyCanopySlots);
}

BOOL COrdinateAngled::ApplyBoxSlots(BOOL withProgress)
{
    // The next preview rebuilds the angled formers' layer.
    if (Owner)
        Owner->Clear3DLayer(3);
    if (m_items.empty())
        return TRUE;
    StepProject sp(Owner);
    return RunStage(*this, *sp.project, "Applying boxes.....", withProgress, &COrdinataAngled::ApplyBoxes);
}

// There is no early return for an empty list: the project's wing slots are applied in any case,
// and before the formers' own stage runs. The progress window is shown for an empty list as well.
BOOL COrdinateAngled::ApplyDeckSlots(BOOL withProgress)
{
    StepProject sp(Owner);
    sp.project->WingSlots.Apply(withProgress);
    return RunStage(*this, *sp.project, "Applying decks slots.....", withProgress,
                    &COrdinataAngled::ApplyDeckSlots, TRUE);
}

// Same order as ApplyDeckSlots, with the wing slots refreshed first; the difference is the stage
// run on the formers.
BOOL COrdinateAngled::ApplyDeckSlotsHoriz(BOOL withProgress)
{
    StepProject sp(Owner);
    sp.project->WingSlots.Apply(withProgress);
    return RunStage(*this, *sp.project, "Applying decks slots.....", withProgress,
                    &COrdinataAngled::ApplyDeckSlotsHoriz, TRUE);
}

BOOL COrdinateAngled::ApplyLighteningHoles(BOOL withProgress)
{
    if (m_items.empty())
        return TRUE;
    StepProject sp(Owner);
    return RunStage(*this, *sp.project, "Applying lightening holes.....", withProgress,
                    &COrdinataAngled::ApplyLighteningHoles);
}

// Comes after ApplyLighteningHoles, because the formers split the curves that step leaves. With
// both split options off, a former still needs this step to pass its curves on.
BOOL COrdinateAngled::ApplySplits(BOOL withProgress)
{
    if (m_items.empty())
        return TRUE;
    StepProject sp(Owner);
    return RunStage(*this, *sp.project, "Applying splitting.....", withProgress,
                    &COrdinataAngled::ApplySplits);
}
