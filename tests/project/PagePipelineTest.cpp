// The page pipeline of the project wizard: which steps a move runs, in which order, where a
// move stops, the flags it leaves, and the whole build of the box project.
#include "BoxFixture.h"

#include "core/ModelProgress.h"
#include "drawing/CadDrawing.h"
#include "elements/Decks.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct Step
{
    int page;
    std::string name;
};

class NullProgress : public CModelProgress
{
public:
    bool Step(long long, long long) override { return true; }
};

class PagePipeline : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        CProgetto::SetPipelineStepRecorder(
            [this](int page, const char* name) {
                steps.push_back({page, name});
            });
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDYES;
            });
        SetModelProgressFactory(
            [this](const CModelProgressRequest& r)
            {
                progress.push_back(r.text.GetString());
                return std::make_unique<NullProgress>();
            });
        // Dialog 137 answered with five formers.
        CProgetto::SetInitialFormersDialog(
            [this](CProgetto& p)
            {
                ++dialogs;
                p.Formers.CreateInitialFormers(5, 50, 50, 0);
                return IDOK;
            });
    }
    void TearDown() override
    {
        CProgetto::SetPipelineStepRecorder({});
        CProgetto::SetInitialFormersDialog({});
        SetMessageBoxHandler({});
        SetModelProgressFactory({});
        BoxProjectTest::TearDown();
    }
    // The pages that ran a step, each once, in the order they first ran one.
    std::vector<int> PagesRun() const
    {
        std::vector<int> pages;
        for (const Step& s : steps)
            if (pages.empty() || pages.back() != s.page)
                pages.push_back(s.page);
        return pages;
    }
    std::vector<std::string> StepsOf(int page) const
    {
        std::vector<std::string> out;
        for (const Step& s : steps)
            if (s.page == page)
                out.push_back(s.name);
        return out;
    }
    void Clear()
    {
        steps.clear();
        messages.clear();
        progress.clear();
    }
    static std::vector<int> Dirty(const CProgetto& p)
    {
        std::vector<int> out;
        for (const CWizardPage& page : p.PageState.Pages)
            out.push_back(page.Dirty);
        return out;
    }
    static std::vector<int> DirtyFrom(int first)
    {
        std::vector<int> out(CPageState::kPageCount, 0);
        for (int i = first; i < CPageState::kPageCount; ++i)
            out[i] = 1;
        return out;
    }
    // Every file below the folder with its size and time: what a run must leave alone.
    static std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>>
    Files(const std::string& folder)
    {
        namespace fs = std::filesystem;
        std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file())
                out[e.path().string()] = {e.file_size(), e.last_write_time()};
        return out;
    }

    std::vector<Step> steps;
    std::vector<std::string> messages;
    std::vector<std::string> progress;
    int dialogs = 0;
};

const char* const kNoName = "You must insert a name for this Project";
const char* const kNotAvailable = "Page not available, I go to the previous available page!";

TEST_F(PagePipeline, JumpRunsTheDirtyPagesInOrder)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->GoToPage(12), 1);
    EXPECT_EQ(p->PageState.ActivePage, 12);
    EXPECT_EQ(p->PageState.Direction, 1);
    EXPECT_TRUE(messages.empty());
    // Pages 0, 1 and 4 have no steps; the others ran theirs once, in page order.
    EXPECT_EQ(PagesRun(), (std::vector<int>{2, 3, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(StepsOf(2), (std::vector<std::string>{
                              "CProgetto::FitOutlinesToImage", "COrdinate::UpdateFormerLines",
                              "CProgetto::MeasureOutlines", "CProgetto::CreaCurveRenderedOutlines"}));
    EXPECT_EQ(StepsOf(3),
              (std::vector<std::string>{"CProgetto::UpdateFormers", "CProgetto::Create3DPreviewBase"}));
    EXPECT_EQ(StepsOf(6),
              (std::vector<std::string>{"CProgetto::ApplySheetingThroughDenseFormers",
                                        "COrdinateAngled::ApplySheeting", "COrdinate::ApplyAngledCuts"}));
    const std::vector<std::string> slotSteps = {
        "CProgetto::ApplySlotsAndFairings",   "COrdinate::ApplyWingSlots",
        "COrdinate::ApplyRudderSlots",        "COrdinate::ApplyWingFairings",
        "COrdinate::ApplyWingFairingsVert",   "COrdinate::ApplyCanopySlots",
        "COrdinateAngled::ApplyWingSlots",    "COrdinateAngled::ApplyRudderSlots",
        "COrdinateAngled::ApplyWingFairings", "COrdinateAngled::ApplyWingFairingsVert",
        "COrdinateAngled::ApplyCanopySlots"};
    EXPECT_EQ(StepsOf(7), slotSteps);
    EXPECT_EQ(StepsOf(8),
              (std::vector<std::string>{"CProgetto::CreateLateralSidesStep1",
                                        "CProgetto::CreateLateralSidesStep1", "CBoxes::Apply",
                                        "COrdinate::ApplyBoxSlots", "COrdinateAngled::ApplyBoxSlots"}));
    EXPECT_EQ(StepsOf(9), (std::vector<std::string>{
                              "CProgetto::CreateLateralSidesStep1", "CProgetto::CreateLateralSidesStep1",
                              "CProgetto::CreateLateralSidesStep2", "CProgetto::CreateLateralSidesStep2"}));
    EXPECT_EQ(StepsOf(12), (std::vector<std::string>{"CSpars::ApplyAll"}));
    // The formers' progress windows, one after the other.
    const std::vector<std::string> expected = {"Loading project...",
                                               "Creating 3D Preview...",
                                               "Applying sheeting.....",
                                               "Creating Former shapes....",
                                               "Applying sheeting.....",
                                               "Applying splitting.....",
                                               "Applying wing slots.....",
                                               "Applying Rudder slots .....",
                                               "Applying Wing fairings .....",
                                               "Applying Vertical Wing fairings .....",
                                               "Applying canopy slots.....",
                                               "Creating Lateral Sides Step1 ....",
                                               "Applying Boxes....",
                                               "Applying boxes.....",
                                               "Creating Lateral Sides Step1 ....",
                                               "Creating Lateral Sides Step2 ....",
                                               "Creating Lateral Sides Step2 ...."};
    EXPECT_EQ(progress, expected);
    // The pages up to the target are built; the later ones wait.
    EXPECT_EQ(Dirty(*p), DirtyFrom(13));

    // A jump forward again runs only what is still marked.
    Clear();
    p->GoToPage(14);
    EXPECT_EQ(PagesRun(), (std::vector<int>{13, 14}));
    EXPECT_EQ(StepsOf(13), (std::vector<std::string>{"CDecksVert::ApplyAll"}));
    EXPECT_EQ(StepsOf(14), (std::vector<std::string>{"COrdinate::ApplyDeckSlots",
                                                     "COrdinateAngled::ApplyDeckSlots", "CDecks::ApplyAll"}));
    EXPECT_EQ(Dirty(*p), DirtyFrom(15));
}

TEST_F(PagePipeline, BackRunsNothingAndNextOnlyTheDirtyPages)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    p->GoToPage(12);
    Clear();
    p->GoBack();
    EXPECT_EQ(p->PageState.ActivePage, 11);
    EXPECT_EQ(p->PageState.Direction, -1);
    p->GoNext();
    EXPECT_EQ(p->PageState.ActivePage, 12);
    EXPECT_EQ(p->PageState.Direction, 1);
    EXPECT_TRUE(steps.empty());

    // A change on page 5 marks the later pages at the move away from it, once.
    p->GoToPage(5);
    EXPECT_EQ(p->PageState.ActivePage, 5);
    EXPECT_TRUE(steps.empty());
    p->PageState.Pages[5].Modified = 1;
    p->GoToPage(7);
    EXPECT_EQ(PagesRun(), (std::vector<int>{6, 7}));
    EXPECT_EQ(Dirty(*p), DirtyFrom(8));
    Clear();
    p->GoBack();
    p->GoToPage(5);
    p->GoToPage(6);
    EXPECT_TRUE(steps.empty());
    p->GoToPage(12);
    EXPECT_EQ(PagesRun(), (std::vector<int>{8, 9, 10, 11, 12}));

    // There is no page before the first or after the last.
    p->GoToPage(19);
    ASSERT_EQ(p->PageState.ActivePage, 19);
    p->GoNext();
    EXPECT_EQ(p->PageState.ActivePage, 19);
    p->GoToPage(0);
    p->GoBack();
    EXPECT_EQ(p->PageState.ActivePage, 0);
    p->GoToPage(-5);
    p->GoToPage(20);
    EXPECT_EQ(p->PageState.ActivePage, 0);
}

TEST_F(PagePipeline, OutlinesCrossing)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    // The box's side outlines meet at the nose and at the tail only: no stop.
    CVertexList meets;
    for (CCadObject* u : p->SideUpperCurves)
        for (CCadObject* l : p->SideLowerCurves)
            u->Intersect(l, &meets, FALSE);
    ASSERT_GT(meets.GetSize(), 0);
    for (int i = 0; i < meets.GetSize(); ++i)
        EXPECT_TRUE(meets.GetAt(i)->x <= 1e-7 || meets.GetAt(i)->x >= p->LunghezzaMM) << meets.GetAt(i)->x;
    p->GoToPage(2);
    p->GoNext();
    EXPECT_EQ(p->PageState.ActivePage, 3);
    EXPECT_TRUE(messages.empty());

    // A second lower curve that rises through the upper outline and falls back.
    p->GoToPage(2);
    CGVKCurves* c = p->OutlineDrawing->curves.get();
    VERTEX nose, tail;
    ASSERT_TRUE(c->GetLayerEndPoints(kLayerSideUpper, &nose, &tail));
    AddSpline(c, kLayerSideLower,
              {{nose.x + 300, nose.y - 40}, {nose.x + 400, nose.y + 200}, {nose.x + 500, nose.y - 40}});
    Clear();
    p->PageState.Pages[3].Dirty = 1;
    p->GoNext();
    EXPECT_EQ(p->PageState.ActivePage, 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "The Upper and Lower contours of the side view are intersecting in 2 point(s).\nPlease "
              "fix this problem by the 'Edit actual outlines graphically'....");
    // Page 3 was not reached: it keeps its mark.
    EXPECT_EQ(p->PageState.Pages[3].Dirty, 1);
    EXPECT_TRUE(StepsOf(3).empty());
}

TEST_F(PagePipeline, UnreadablePictureIsIgnored)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    WriteWholeFile(dir.file("work/SideView.gif"), "not a picture");
    p->PageState.PicturesChanged = 1;
    p->GoToPage(3);
    EXPECT_EQ(p->PageState.ActivePage, 3);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Internal error: impossible to generate the final background image.\nImage "
                            "ignored"}));
    EXPECT_EQ(p->PageState.PicturesChanged, 0);
    // The outlines were not fitted onto a picture that is not there.
    EXPECT_NEAR(p->Formers.GetAt(2)->HeightMM, 100, 1e-6);
}

TEST_F(PagePipeline, NoNameStopsOnTheFirstPage)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    p->ProjectName = "";
    p->GoToPage(19);
    EXPECT_EQ(p->PageState.ActivePage, 0);
    EXPECT_EQ(messages, (std::vector<std::string>{kNoName}));
    EXPECT_EQ(p->PageState.FocusNameField, 1);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(p->ApplyAllPages());

    // The dimension edits of the first page reach the project only as the move passes it.
    p->ProjectName = "box_marked";
    p->PageState.HeightEdit = 100;
    p->PageState.WidthEdit = 80;
    p->GoToPage(1);
    EXPECT_EQ(p->PageState.ActivePage, 1);
    EXPECT_EQ(p->AltezzaApproxMM, 100);
    EXPECT_EQ(p->LarghezzaApproxMM, 80);
    EXPECT_EQ(p->LunghezzaMM, 1000);
    // Values no page could have held leave the project's own.
    p->GoToPage(0);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), -5.0, 0.0, 1e300})
    {
        p->PageState.LengthEdit = bad;
        p->PageState.HeightEdit = bad;
        p->GoToPage(1);
        p->GoToPage(0);
        EXPECT_EQ(p->LunghezzaMM, 1000);
        EXPECT_EQ(p->AltezzaApproxMM, 100);
    }
}

TEST_F(PagePipeline, LateralSidePagesWithoutSides)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    // "No Sheeting at all": no lateral sides.
    p->TipoCopertura = 0;
    ASSERT_FALSE(p->HasLateralPanels());
    p->GoToPage(10);
    EXPECT_EQ(p->PageState.ActivePage, 8);
    EXPECT_EQ(p->PageState.Direction, 1);
    EXPECT_EQ(messages, (std::vector<std::string>{kNotAvailable}));
    EXPECT_EQ(PagesRun().back(), 10);
    // From the Boxes page the same target is refused outright.
    Clear();
    p->PageState.Pages[9].Dirty = p->PageState.Pages[10].Dirty = 1;
    p->GoToPage(9);
    EXPECT_EQ(p->PageState.ActivePage, 8);
    EXPECT_EQ(messages, (std::vector<std::string>{kNotAvailable}));
    // Over the same pages to the spars the walk goes on.
    Clear();
    p->GoToPage(12);
    EXPECT_EQ(p->PageState.ActivePage, 12);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(PagesRun(), (std::vector<int>{10, 11, 12}));
}

TEST_F(PagePipeline, FormersPage)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    p->GoToPage(3);
    ASSERT_EQ(p->PageState.ActivePage, 3);
    EXPECT_EQ(dialogs, 0);

    // Severe errors on formers 2 and 5 keep the wizard on the page.
    Clear();
    p->Formers.GetAt(1)->HasError = 1;
    p->Formers.GetAt(4)->HasError = 1;
    p->GoNext();
    EXPECT_EQ(p->PageState.ActivePage, 3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "There are severe errors on Formers:\n       #2, #5\n\nPlease fix them before going on....'");
    p->Formers.GetAt(1)->HasError = 0;
    p->Formers.GetAt(4)->HasError = 0;

    // One former: the page runs the initial-formers dialog, dirty or not.
    p->GoToPage(2);
    while (p->Formers.GetSize() > 1)
        p->Formers.RemoveAt(1);
    Clear();
    p->PageState.Pages[3].Dirty = 0;
    p->GoNext();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(p->PageState.ActivePage, 3);
    EXPECT_EQ(p->Formers.GetSize(), 5);
    EXPECT_EQ(StepsOf(3), (std::vector<std::string>{"CDialInitialFormers", "CProgetto::UpdateFormers",
                                                    "CProgetto::Create3DPreviewBase"}));
    // The formers are computed from the outlines.
    EXPECT_GT(p->Formers.GetAt(2)->HeightMM, 0);
    EXPECT_EQ(p->DenseFormers.GetSize(), 0);
}

TEST_F(PagePipeline, UpdateFormersNeedsTheOutlineDrawing)
{
    CProgetto bare;
    EXPECT_FALSE(bare.UpdateFormers(true, -1));
    auto p = LoadBox();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->UpdateFormers(true, 2));
    // The marks of the five formers, the current one among them.
    EXPECT_FALSE(LiveOn(*p->OutlineDrawing->curves, kLayerFormers).empty());
    EXPECT_EQ(p->Formers.GetAt(2)->Shape.type != CAD_OBJ_EMPTY, true);
}

TEST_F(PagePipeline, DenseSheetingIsBuiltOnce)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->ApplySheetingThroughDenseFormers(false));
    const int dense = p->DenseFormers.GetSize();
    EXPECT_GT(dense, p->Formers.GetSize());
    // Every real former took the dense copy's sheeting: 74 x 94 inside the 3 mm skin.
    for (int i = 1; i <= 3; ++i)
    {
        COrdinata* f = p->Formers.GetAt(i);
        ASSERT_EQ(f->CurvesSheeted.GetSize(), 1);
        EXPECT_NEAR(f->CurvesSheeted.GetAt(0)->GetArea(), 74 * 94, 1e-3);
        EXPECT_EQ(f->InnerSection.GetSize(), 100);
    }
    Clear();
    EXPECT_TRUE(p->ApplySheetingThroughDenseFormers(true));
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(p->DenseFormers.GetSize(), dense);
}

TEST_F(PagePipeline, DenseSheetingFailureIsReported)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    // Sheeting per former, one former with a thickness no sheeting can take.
    p->TipoCopertura = 2;
    for (int i = 0; i < p->Formers.GetSize(); ++i)
    {
        COrdinata* f = p->Formers.GetAt(i);
        const int kinds[4] = {1, 1, 1, 0};
        for (int k = 0; k < 4; ++k)
        {
            f->TipoCoperturaParte[k] = kinds[k];
            f->SpessoreCoperturaParteMM[k] = 3;
        }
    }
    p->Formers.GetAt(2)->SpessoreCoperturaParteMM[0] = -1;
    // The final check finds nothing wrong; the failed sheeting still makes the step fail.
    EXPECT_FALSE(p->ApplySheetingThroughDenseFormers(false));
    for (int i = 0; i < p->DenseFormers.GetSize(); ++i)
        EXPECT_EQ(p->DenseFormers.GetAt(i)->HasError, 0) << i;
    EXPECT_GT(p->DenseFormers.GetSize(), 0);
}

TEST_F(PagePipeline, DenseFormerMessagesStayOffTheProjectFormers)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    // Corner curves that are to be interpolated and cannot be: every former is told so.
    for (int i = 0; i < p->Formers.GetSize(); ++i)
    {
        COrdinata* f = p->Formers.GetAt(i);
        f->InterpControlPoints = 1;
        f->TipoInterpRaggio[0] = 1;
        f->Messages = "";
    }
    p->FormerMessages.RemoveAll();
    ASSERT_TRUE(p->CollectFormerMessages);
    p->ApplySheetingThroughDenseFormers(false);
    EXPECT_GT(p->FormerMessages.GetSize(), 0);
    // The dense formers' messages are not filed under the project formers of their index.
    for (int i = 0; i < p->Formers.GetSize(); ++i)
        EXPECT_TRUE(p->Formers.GetAt(i)->Messages.IsEmpty())
            << i << p->Formers.GetAt(i)->Messages.GetString();
    EXPECT_TRUE(p->CollectFormerMessages);
}

TEST_F(PagePipeline, BoxFixtureByHand)
{
    auto p = OpenBox();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->ApplyAllPages());
    EXPECT_EQ(Dirty(*p), DirtyFrom(CPageState::kPageCount));
    // Every page with steps ran them, in page order; the walk ends on the last page.
    EXPECT_EQ(PagesRun(), (std::vector<int>{2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_TRUE(messages.empty());
    EXPECT_NEAR(p->AltezzaApproxMM, 100, 1e-2);
    EXPECT_NEAR(p->LarghezzaApproxMM, 80, 1e-2);
    // The box has no element: each middle former ends as its 74 x 94 inner piece, the
    // end formers (34 x 44 inside) likewise; every stage after the sheeting passes it on.
    const double inner[] = {34 * 44, 74 * 94, 74 * 94, 74 * 94, 34 * 44};
    ASSERT_EQ(p->Formers.GetSize(), 5);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        COrdinata* f = p->Formers.GetAt(i);
        EXPECT_EQ(f->HasError, 0);
        for (CGVKCurves* stage :
             {&f->CurvesSheeted, &f->CurvesBoxes, &f->CurvesSideSlots, &f->CurvesSparSlots,
              &f->CurvesDeckSlots, &f->CurvesLightening, &f->CurvesSplit})
        {
            ASSERT_EQ(stage->GetSize(), 1);
            EXPECT_NEAR(stage->GetAt(0)->GetArea(), inner[i], 1e-3);
        }
    }
    EXPECT_GT(p->DenseFormers.GetSize(), 5);
    // No reference spars: no jig.
    EXPECT_EQ(p->JigReady[0], 0);
    EXPECT_EQ(p->JigReady[1], 0);
    // Built already: a second run walks every page and runs only the outline checks.
    Clear();
    EXPECT_TRUE(p->ApplyAllPages());
    EXPECT_EQ(PagesRun(), (std::vector<int>{2}));
    EXPECT_EQ(StepsOf(2),
              (std::vector<std::string>{"COrdinate::UpdateFormerLines", "CProgetto::MeasureOutlines",
                                        "CProgetto::CreaCurveRenderedOutlines"}));
}

TEST_F(PagePipeline, DamagedProjectStopsAndWritesNothing)
{
    struct Case
    {
        const char* what;
        void (*damage)(CProgetto& p);
        int stop;
    };
    const Case cases[] = {
        {"no outline drawing", [](CProgetto& p) { p.OutlineDrawing.reset(); }, 2},
        {"an empty side layer",
         [](CProgetto& p)
         {
             CGVKCurves* c = p.OutlineDrawing->curves.get();
             for (CCadObject* o : LiveOn(*c, kLayerSideLower))
                 if (o->type == CAD_OBJ_SPLINE)
                     o->erased = 1;
         },
         2},
        {"formers at positions that are not numbers",
         [](CProgetto& p)
         {
             for (int i = 0; i < p.Formers.GetSize(); ++i)
                 p.Formers.GetAt(i)->PosPerc = std::numeric_limits<double>::quiet_NaN();
         },
         -1},
        {"a length that is not a number",
         [](CProgetto& p) { p.PageState.LengthEdit = std::numeric_limits<double>::quiet_NaN(); }, -1},
        {"a thickness of 1e300", [](CProgetto& p) { p.SpessoreCoperturaUniformeMM = 1e300; }, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.file("archive"));
        std::filesystem::remove_all(dir.file("work"));
        auto p = OpenBox();
        ASSERT_TRUE(p);
        const auto before = Files(dir.path());
        c.damage(*p);
        int stop = -1;
        const bool built = p->ApplyPages(0, CPageState::kLast, &stop);
        if (c.stop >= 0)
        {
            EXPECT_FALSE(built);
            EXPECT_EQ(stop, c.stop);
        }
        EXPECT_GE(stop, 0);
        EXPECT_LE(stop, CPageState::kLast);
        EXPECT_EQ(Files(dir.path()), before);
        p.reset();
        messages.clear();
    }
}
} // namespace

// The box's level deck at z 0 from former 2 to 4, 3 thick with 10 mm extensions: whole, and
// cut through at each former it crosses.
TEST_F(PagePipeline, BoxDeckByHand)
{
    auto p = OpenBox();
    ASSERT_TRUE(p);
    CDeck* d = p->Decks.AddNew();
    d->IndOrdinataFrom = 1;
    d->IndOrdinataTo = 3;
    d->IdOrdinataFrom = p->Formers.GetAt(1)->GetId();
    d->IdOrdinataTo = p->Formers.GetAt(3)->GetId();
    d->TipoSplit = 7;
    ASSERT_TRUE(p->ApplyAllPages());
    struct Case
    {
        int type, pieces;
        double area;
    };
    for (const Case& c : {Case{7, 1, 60480}, Case{0, 4, 59818.5}})
    {
        SCOPED_TRACE(c.type);
        d->TipoSplit = c.type;
        EXPECT_TRUE(p->Decks.ApplyAll(FALSE));
        double area = 0;
        int pieces = 0;
        for (CCadObject* e : d->Parts)
            if (e->GetType() == CAD_OBJ_REGION)
            {
                area += std::fabs(e->GetArea());
                ++pieces;
            }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_NEAR(area, c.area, 1e-3);
    }
}
