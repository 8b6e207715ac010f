// The steps of the angled former list: progress, order, failures and the preparations.
#include "AngledFixture.h"
#include "FormerCutFixture.h"

#include "core/ModelProgress.h"
#include "elements/SceneData3D.h"
#include "elements/WingSlots.h"
#include "platform/ui/MessageBox.h"
#include "project/OrdinataAngled.h"

#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct ProgressLog
{
    std::vector<std::string> opened;
    std::vector<std::pair<long long, long long>> steps;
};

class RecordingProgress : public CModelProgress
{
public:
    explicit RecordingProgress(ProgressLog& log) : m_log(log) {}
    bool Step(long long done, long long total) override
    {
        m_log.steps.emplace_back(done, total);
        return true;
    }

private:
    ProgressLog& m_log;
};

class AngledSteps : public AngledTest
{
protected:
    void SetUp() override
    {
        AngledTest::SetUp();
        SetModelProgressFactory(
            [this](const CModelProgressRequest& r)
            {
                log.opened.push_back(r.text.GetString());
                return std::make_unique<RecordingProgress>(log);
            });
    }
    void TearDown() override
    {
        SetModelProgressFactory({});
        AngledTest::TearDown();
    }
    ProgressLog log;
};

class CountingWingSlot : public CWingSlot
{
public:
    explicit CountingWingSlot(int& applied) : m_applied(applied) {}
    BOOL Apply(CProgetto&) override
    {
        ++m_applied;
        return TRUE;
    }
    bool CutsForFormer(const COrdinata&, CGVKCurves*) const override { return false; }

private:
    int& m_applied;
};

using Step = BOOL (COrdinateAngled::*)(BOOL);
struct StepCase
{
    const char* name;
    Step step;
    bool deck;
};
const StepCase kSteps[] = {
    {"sheeting", &COrdinateAngled::ApplySheeting, false},
    {"wing slots", &COrdinateAngled::ApplyWingSlots, false},
    {"rudder slots", &COrdinateAngled::ApplyRudderSlots, false},
    {"wing fairings", &COrdinateAngled::ApplyWingFairings, false},
    {"vertical fairings", &COrdinateAngled::ApplyWingFairingsVert, false},
    {"canopy slots", &COrdinateAngled::ApplyCanopySlots, false},
    {"boxes", &COrdinateAngled::ApplyBoxSlots, false},
    {"vertical decks", &COrdinateAngled::ApplyDeckSlots, true},
    {"horizontal decks", &COrdinateAngled::ApplyDeckSlotsHoriz, true},
    {"lightening holes", &COrdinateAngled::ApplyLighteningHoles, false},
    {"splits", &COrdinateAngled::ApplySplits, false},
};
} // namespace

// An empty list: every step is TRUE without a progress window; the deck steps still apply
// the wing slots again (the slot list showing its own window) and show their window; only
// the box step clears the preview layer.
TEST_F(AngledSteps, EmptyListSteps)
{
    for (const StepCase& c : kSteps)
    {
        SCOPED_TRACE(c.name);
        log = {};
        CProgetto p;
        p.FormersAngled.Owner = &p;
        int applied = 0;
        p.WingSlots.Add(std::make_unique<CountingWingSlot>(applied));
        p.Preview3D.groups.FindOrAdd("Angled Formers", true)->polylines.AddNew();
        EXPECT_TRUE((p.FormersAngled.*c.step)(TRUE));
        EXPECT_EQ(applied, c.deck ? 1 : 0);
        if (c.deck)
        {
            EXPECT_EQ(log.opened,
                      (std::vector<std::string>{"Applying wing slots.....", "Applying decks slots....."}));
        }
        else
        {
            EXPECT_TRUE(log.opened.empty());
            EXPECT_TRUE(log.steps.empty());
        }
        EXPECT_EQ(p.Is3DLayerEmpty(3), c.step == &COrdinateAngled::ApplyBoxSlots ? TRUE : FALSE);
    }
}

// The loop: every former in order with its progress; a failing or throwing former makes the
// step FALSE and the others still run.
TEST_F(AngledSteps, FailingOrThrowingFormerDoesNotStopTheStep)
{
    COrdinateAngled list;
    for (int i = 0; i < 4; ++i)
        list.AddNew();
    std::vector<int> visited;
    const auto run = [&](int failing, bool throws)
    {
        visited.clear();
        return list.RunStep("Step", TRUE, FALSE,
                            [&](COrdinataAngled& f, int i) -> BOOL
                            {
                                EXPECT_EQ(&f, list.GetAt(i));
                                visited.push_back(i);
                                if (i == failing && throws)
                                    throw std::runtime_error("stage");
                                if (i == failing)
                                    throw 3;
                                return TRUE;
                            });
    };
    EXPECT_TRUE(list.RunStep("Step", FALSE, FALSE, [](COrdinataAngled&, int) { return TRUE; }));
    EXPECT_TRUE(log.opened.empty());
    EXPECT_FALSE(run(1, true));
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(run(3, false));
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(list.RunStep("Step", FALSE, FALSE, [](COrdinataAngled&, int i) { return i != 2; }));
    ASSERT_GE(log.steps.size(), 4u);
    EXPECT_EQ(log.steps[0], (std::pair<long long, long long>{0, 4}));
    EXPECT_EQ(log.steps[3], (std::pair<long long, long long>{3, 4}));
}

namespace
{
// Every step in the pipeline's order with the project's spar step after the boxes; the
// results of the list's steps.
std::vector<BOOL> RunAllSteps(CProgetto& p, BOOL withProgress)
{
    std::vector<BOOL> results;
    for (const StepCase& c : kSteps)
    {
        results.push_back((p.FormersAngled.*c.step)(withProgress));
        if (c.step == &COrdinateAngled::ApplyBoxSlots)
            p.Spars.ApplyAll(p, withProgress);
    }
    return results;
}

struct MessageSink
{
    MessageSink()
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                texts.push_back(text.GetString());
                return IDOK;
            });
    }
    ~MessageSink() { SetMessageBoxHandler({}); }
    std::vector<std::string> texts;
};
} // namespace

// One angled former that cannot be built (its plane along the axis) makes the sheeting step
// FALSE; the formers before and after it are still built.
TEST_F(AngledSteps, OneFailingFormerLeavesTheOthersBuilt)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    p->FormersAngled.Owner = p.get();
    COrdinataAngled* a = AddAngled(*p, 0.3, 0);
    COrdinataAngled* bad = AddAngled(*p, 0.51, std::numbers::pi / 2);
    COrdinataAngled* c = AddAngled(*p, 0.7, 0.3);
    log = {};
    EXPECT_FALSE(p->FormersAngled.ApplySheeting(TRUE));
    EXPECT_EQ(log.opened, std::vector<std::string>{"Applying sheeting....."});
    EXPECT_EQ(log.steps.size(), 3u);
    EXPECT_GT(a->CurvesFormerCuts.GetSize(), 0);
    EXPECT_EQ(bad->CurvesFormerCuts.GetSize(), 0);
    EXPECT_GT(c->CurvesFormerCuts.GetSize(), 0);

    // Without the dense formers nothing is built.
    p->DenseFormers.RemoveAll();
    a->CurvesFormerCuts.DeleteContents();
    log = {};
    EXPECT_FALSE(p->FormersAngled.ApplySheeting(TRUE));
    EXPECT_TRUE(log.opened.empty());
    EXPECT_EQ(a->CurvesFormerCuts.GetSize(), 0);
}

// The whole pipeline on the box, then the plates of every stage; the box step empties the
// preview layer so that the next preview shows the new pieces.
TEST_F(AngledSteps, PipelineThenPlatesOfEveryStage)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    p->FormersAngled.Owner = p.get();
    AddAngled(*p, 0.51, 0);
    AddAngled(*p, 0.3, 0.4);
    MessageSink sink;
    const std::vector<BOOL> results = RunAllSteps(*p, FALSE);
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_TRUE(results[i]) << kSteps[i].name;
    for (int stage = 0; stage <= 6; ++stage)
    {
        SCOPED_TRACE(stage);
        CSceneData3D scene;
        p->FormersAngled.PutStage3D(nullptr, &scene, stage, 0, 1);
        const CGroup3D* g = scene.groups.FindOrAdd("Angled Formers", false);
        ASSERT_NE(g, nullptr);
        EXPECT_GT(g->polylines.GetSize(), 0);
    }
    p->FormersAngled.PutStage3D(nullptr, &p->Preview3D, 0, -1, 1);
    EXPECT_FALSE(p->Is3DLayerEmpty(3));
    EXPECT_TRUE(p->FormersAngled.ApplyBoxSlots(FALSE));
    EXPECT_TRUE(p->Is3DLayerEmpty(3));
    EXPECT_TRUE(sink.texts.empty());
}

// The deck steps apply the project's wing slots before their stage, also on a full list.
TEST_F(AngledSteps, DeckStepsApplyTheWingSlotsFirst)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    p->FormersAngled.Owner = p.get();
    AddAngled(*p, 0.51, 0.2);
    ASSERT_TRUE(p->FormersAngled.ApplySheeting(FALSE));
    int applied = 0;
    p->WingSlots.Add(std::make_unique<CountingWingSlot>(applied));
    EXPECT_TRUE(p->FormersAngled.ApplyDeckSlots(FALSE));
    EXPECT_TRUE(p->FormersAngled.ApplyDeckSlotsHoriz(TRUE));
    EXPECT_EQ(applied, 2);
}

// Bad values and bad dense lists: every step ends, the good former is still built and every
// piece stays finite; a former that cannot be built makes the sheeting step FALSE.
TEST_F(AngledSteps, BadInputEndsEveryStep)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        double angle, thickness;
        int denseKept; // -1 all
        int sheeting;  // expected result of the sheeting step, -1 not fixed
    };
    const Case cases[] = {
        {"NaN angle", nan, 3, -1, 0},
        {"+90 degrees", std::numbers::pi / 2, 3, -1, 0},
        {"-90 degrees", -std::numbers::pi / 2, 3, -1, 0},
        {"10 radians", 10, 3, -1, -1},
        {"thickness 0", 0.2, 0, -1, -1},
        {"thickness 1e308", 0.2, 1e308, -1, -1},
        {"empty dense list", 0.2, 3, 0, 0},
        {"one dense former", 0.2, 3, 1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.file("archive"));
        std::filesystem::remove_all(dir.file("work"));
        auto p = LoadBox();
        ASSERT_TRUE(p);
        p->FormersAngled.Owner = p.get();
        COrdinataAngled* good = AddAngled(*p, 0.3, 0.1);
        COrdinataAngled* f = AddAngled(*p, 0.51, c.angle);
        f->SpessoreMM = c.thickness;
        f->APPLICA_ALLEGG = 1;
        f->APPLICA_SPLIT_VERT = 1;
        f->APPLICA_SPLIT_ORIZZ = 1;
        while (c.denseKept >= 0 && p->DenseFormers.GetSize() > c.denseKept)
            p->DenseFormers.RemoveAt(p->DenseFormers.GetSize() - 1);
        MessageSink sink;
        const std::vector<BOOL> results = RunAllSteps(*p, TRUE);
        if (c.sheeting >= 0)
        {
            EXPECT_EQ(results[0], c.sheeting);
        }
        if (c.denseKept < 0)
        {
            EXPECT_GT(good->CurvesFormerCuts.GetSize(), 0);
        }
        for (COrdinataAngled* a : {good, f})
            for (int stage = 0; stage <= 6; ++stage)
                EXPECT_TRUE(FiniteExtents(*a->GetStageCurves(stage))) << stage;
        CSceneData3D scene;
        p->FormersAngled.PutStage3D(nullptr, &scene, 5, -1, 1);
    }
}
