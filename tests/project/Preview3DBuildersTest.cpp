// The 3D preview builders: the layers each empties, the element adders it calls in order with
// their highlighted index and flag, the former and angled-former stages it shows, its own
// options, its progress steps and the preview shown; the external shape, the jig top/down and
// the jig spars.
#include "BoxFixture.h"
#include "FormerCutFixture.h"

#include "StepLogProgress.h"

#include "core/ModelProgress.h"
#include "core/Opzioni.h"
#include "elements/Element3DAdders.h"
#include "elements/SceneData3D.h"
#include "elements/Spars.h"
#include "platform/ui/MessageBox.h"
#include "project/Preview3DBuilders.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Planted in sourceId as a tracer: a layer whose line with this value has disappeared was emptied
// by the builder.
constexpr int kMarker = 99;

// What an adder was called with, and what the scene held at that moment.
struct Call
{
    // The call flattened to "list highlighted second flag" plus suffixes: " dense" or " other"
    // when a former list was passed, " wrong scene" on a mismatch, " F" and " A" when layers 1 and
    // 3 already held geometry. The rows' expected strings must match it character for character.
    std::string text;
    // Values copied while the adder runs, so the checks made afterwards need not read through the
    // options pointer.
    std::vector<int> switches;
    // Kept for comparing addresses, to tell the caller's own record from another one.
    const CPreviewCustomization* options = nullptr;
};

// Stage k of every former and angled former holds the rectangle of half width 10 + k from 0
// up to twice that: the preview's lateral extent names the stage it showed.
void FillStages(CProgetto& p)
{
    // Three formers at 100, 200 and 300 mm; the two angled ones below stand between them at 150
    // and 250 mm.
    for (int i = 0; i < 3; ++i)
    {
        COrdinata* f = p.Formers.AddNew();
        f->PosMM = 100.0 * (i + 1);
        f->SpessoreMM = 3;
        f->HalfWidthMM = 40;
        f->HeightMM = 100;
        // Runs until GetStageCurves returns null, so every stage the former offers is filled.
        // Stage 5, for example, gets a rectangle from -15 to 15 across and from 0 to 30 upwards.
        for (int k = 0; CGVKCurves* c = f->GetStageCurves(k); ++k)
            AddRect(c, -(10 + k), 0, 10 + k, 2 * (10 + k));
    }
    for (int i = 0; i < 2; ++i)
    {
        COrdinataAngled* a = p.FormersAngled.AddNew();
        a->PosMM = 150.0 + 100 * i;
        a->SpessoreMM = 3;
        for (int k = 0; CGVKCurves* c = a->GetStageCurves(k); ++k)
            AddRect(c, -(10 + k), 0, 10 + k, 2 * (10 + k));
    }
    // The dense list: the formers with a copy between the first two (its own Id).
    p.DenseFormers.CopyFrom(p.Formers);
    // The inserted copy shifts the later formers by one, so an index into Formers and one into
    // DenseFormers differ from the second former on.
    p.DenseFormers.InsertCopyAt(1, *p.Formers.GetAt(0));
}

// Largest y of all vertices in the group; the half width of a stage rectangle comes out on this
// axis of the scene. A null group, or one whose lines have no vertices, gives -1. A marker line
// has no vertices, so it does not count as something shown.
double LateralExtent(const CGroup3D* g)
{
    double hi = -1;
    if (g)
        for (const auto& line : g->polylines)
            for (const auto& v : line->vertices)
                hi = std::max(hi, v->y);
    return hi;
}

// The stage the group shows, -1 when it shows nothing.
int StageShown(const CGroup3D* g)
{
    // Undoes the coding of FillStages: an extent of 15 is stage 5. Rounding absorbs floating point
    // noise, and a negative extent means that nothing was drawn.
    const double hi = LateralExtent(g);
    return hi < 0 ? -1 : static_cast<int>(std::lround(hi)) - 10;
}

// Fixture that replaces the adders, the progress window, the message box and the preview dialog
// with recorders, so a builder runs without any window and leaves a log to compare. Tests that
// loop over cases call SetUp and TearDown themselves for each pass, so both must stand being run
// repeatedly.
class Builders : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // A looping test runs SetUp again on the same fixture object, so the logs of the previous
        // pass have to go first.
        calls.clear();
        texts.clear();
        steps.clear();
        messages.clear();
        shown.clear();
        SetElement3DAdder(
            [this](const CElement3DCall& c)
            {
                Call call;
                call.text = std::string(c.list) + " " + std::to_string(c.highlighted) + " " +
                            std::to_string(c.second) + " " + std::to_string(c.flag);
                // The list is recognised by its address: passing Formers in place of DenseFormers
                // would read " other" and fail the comparison.
                if (c.formers)
                    call.text += c.formers == &project->DenseFormers ? " dense" : " other";
                // Added only on a mismatch, so the expected strings need not mention the scene.
                if (c.scene != &project->Preview3D)
                    call.text += " wrong scene";
                // Looks at the scene during the call, which pins the order of plates and adders: a
                // call without " F" came before the former plates were drawn.
                call.text += StageShown(Group(1)) >= 0 ? " F" : "";
                call.text += StageShown(Group(3)) >= 0 ? " A" : "";
                // Without options the switches stay empty, which cannot equal a row's eleven
                // expected values.
                if (c.options)
                {
                    // The switches in index order, with SwitchOffSheetings3D appended as the last
                    // value; the expected vectors of the rows are laid out the same way.
                    call.switches.assign(c.options->Switches,
                                         c.options->Switches + CPreviewCustomization::kSwitchCount);
                    call.switches.push_back(c.options->SwitchOffSheetings3D);
                }
                call.options = c.options;
                calls.push_back(call);
            });
        SetModelProgressFactory(
            [this](const CModelProgressRequest& r)
            {
                // One entry per progress window opened, so the size of texts also tells how many
                // windows a builder used.
                texts.push_back(static_cast<const char*>(r.text));
                return std::make_unique<StepLogProgress>(&steps);
            });
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back({static_cast<const char*>(text), type});
                // Answers as if OK had been pressed, so the builder goes on without waiting for a
                // user.
                return IDOK;
            });
        CProgetto::SetPreviewDialog([this](CSceneData3D& data) { shown.push_back(&data); });
        // Assigning destroys the project of an earlier pass, so nothing drawn or marked there
        // reaches the next one.
        project = std::make_unique<CProgetto>();
        project->Formers.Owner = project->DenseFormers.Owner = project.get();
    }
    // The recorders capture this fixture, so they are replaced by empty functions before it goes
    // away.
    void TearDown() override
    {
        SetElement3DAdder({});
        SetModelProgressFactory({});
        SetMessageBoxHandler({});
        CProgetto::SetPreviewDialog({});
    }
    // Looks the layer up by name without creating it, so the result is null for a layer that was
    // never made; callers have to allow for that.
    CGroup3D* Group(int layer) const
    {
        return project->Preview3D.groups.FindOrAdd(CProgetto::Get3DLayerName(layer), false);
    }
    // Creates the groups that are missing and gives each one a line with the marker. Call it
    // before the builder; LayersWithoutMarker then reads the outcome.
    void MarkAllLayers()
    {
        for (int i = 0; i < CProgetto::k3DLayerCount; ++i)
            project->Preview3D.groups.FindOrAdd(CProgetto::Get3DLayerName(i), true)
                ->polylines.AddNew()
                ->sourceId = kMarker;
    }
    // After MarkAllLayers this is the set of layers the builder emptied, including those it filled
    // again afterwards. A layer that was merely added to keeps its marker and is not listed; a
    // missing group is listed.
    std::set<int> LayersWithoutMarker() const
    {
        std::set<int> out;
        for (int i = 0; i < CProgetto::k3DLayerCount; ++i)
        {
            const CGroup3D* g = Group(i);
            const bool marked = g && std::any_of(g->polylines.begin(), g->polylines.end(),
                                                 [](const auto& l) { return l->sourceId == kMarker; });
            if (!marked)
                out.insert(i);
        }
        return out;
    }
    std::vector<std::string> CallTexts() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.text);
        return out;
    }

    std::unique_ptr<CProgetto> project;
    std::vector<Call> calls;
    std::vector<std::string> texts;
    // Position and total of each progress report, in the order they arrived.
    std::vector<std::pair<long long, long long>> steps;
    std::vector<std::pair<std::string, UINT>> messages;
    // The address of the scene handed to each preview shown, so both the number of previews and
    // the right scene can be checked.
    std::vector<CSceneData3D*> shown;
};

using Builder = std::function<void(CProgetto&, const CPreviewCustomization*)>;

// The four wing adders on the dense formers; the one of kind gets h.
std::vector<std::string> Wing(int flag, const char* after, int kind = -1, int h = -1)
{
    // With kind 2 and h 5 the third entry becomes "WingFairings 5 -1 ..." and the other three keep
    // -1. A kind outside 0 to 3 highlights none of them, which is why the row for kind 4 expects
    // its index on CanopySlots instead.
    std::vector<std::string> out;
    const char* lists[] = {"WingSlots", "WingSlotsVert", "WingFairings", "WingFairingsVert"};
    for (int k = 0; k < 4; ++k)
        out.push_back(std::string(lists[k]) + " " + std::to_string(k == kind ? h : -1) + " -1 " +
                      std::to_string(flag) + " dense" + after);
    return out;
}

// Concatenates the parts in the order given; that order matters because the call list is compared
// element by element.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One builder call with everything it is expected to leave behind; EveryRowOfTheFamily runs each
// row on a fresh project.
struct Row
{
    const char* name;
    Builder build;
    // Layers that must lose their marker. The comparison is exact, so emptying one layer too many
    // fails as well as one too few.
    std::set<int> layers;
    std::vector<std::string> calls;
    // The stages are as StageShown gives them, -1 for nothing drawn. angledHighlight is the index
    // of the angled plate drawn in red, -1 for none, and angledVisible is the visible flag of
    // layer 3, which is 0 for the jig alone.
    int formerStage, angledStage, angledHighlight, angledVisible;
    // The total announced with every progress report, not the number of reports made.
    int steps;
    // The own record's switches (ten and the switch-off); empty where no adder sees them.
    std::vector<int> own;
};

const std::vector<int> kBoxSwitches = {1, 1, 0, 0, 0, 1, 1, -1, -1, -1, 1};
// Differs from kBoxSwitches in the last three switches, indices 7 to 9, which are 1 here and -1
// there.
const std::vector<int> kDeckSwitches = {1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1};

// In the expected calls, a "Spars" entry without " F A" precedes the plates, and the entries with
// it follow both kinds of plates. Indices given to a builder appear only where its adders must
// receive them: BoxItem with 1 and 4 expects "Boxes 1 4 1", while WithDecks with 1, 0 and 2
// expects -1 throughout.
std::vector<Row> FamilyRows()
{
    const char* FA = " F A";
    return {
        {"Sheetings",
         [](CProgetto& p, auto* o) { p.Create3DPreviewSheetings(o); },
         {1, 2},
         {},
         0,
         -1,
         -1,
         1,
         4,
         {}},
        {"FormersSpars",
         [](CProgetto& p, auto* o) { p.Create3DPreviewFormersSpars(o); },
         {1, 2, 3, 4},
         Join({{"Spars -1 -1 0", "Spars -1 -1 0 F A"},
               Wing(0, FA),
               {"CanopySlots -1 1 0 F A", "Boxes -1 -1 1 F A"}}),
         3,
         2,
         -1,
         1,
         11,
         {1, 1, 1, 1, 1, 1, 1, 1, -1, -1, 1}},
        {"WithDecks",
         [](CProgetto& p, auto* o) { p.Create3DPreviewWithDecks(o, 1, 0, 2); },
         {1, 2, 3, 4, 12, 13},
         Join({{"Spars -1 -1 0"},
               Wing(0, FA),
               {"CanopySlots -1 1 0 F A", "Boxes -1 -1 1 F A", "DecksVert -1 -1 1 F A", "Decks -1 -1 1 F A",
                "Spars -1 -1 0 F A"}}),
         5,
         4,
         -1,
         1,
         14,
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"Jig",
         [](CProgetto& p, auto* o) { p.Create3DPreviewJig(o, 0); },
         {1, 2, 3, 12, 13, 14, 15},
         {"Spars -1 -1 0", "Spars -1 -1 0 F A", "Boxes -1 -1 0 F A", "DecksVert -1 -1 1 F A",
          "Decks -1 -1 0 F A"},
         5,
         3,
         -1,
         0,
         10,
         {1, 1, 0, 0, 0, -1, -1, 1, -1, -1, 1}},
        {"WingItem kind 2",
         [](CProgetto& p, auto* o) { p.Create3DPreviewWingItem(o, 2, 5); },
         {1, 2, 3, 4},
         Join({Wing(1, FA, 2, 5), {"CanopySlots -1 1 1 F A"}}),
         2,
         1,
         -1,
         1,
         9,
         {1, 1, 1, 1, 1, 1, -1, -1, -1, -1, 0}},
        {"WingItem kind 4",
         [](CProgetto& p, auto* o) { p.Create3DPreviewWingItem(o, 4, 3); },
         {1, 2, 3, 4},
         Join({Wing(1, FA), {"CanopySlots 3 1 1 F A"}}),
         2,
         1,
         -1,
         1,
         9,
         {1, 1, 1, 1, 1, 1, -1, -1, -1, -1, 0}},
        {"Angled",
         [](CProgetto& p, auto* o) { p.Create3DPreviewAngled(o, 1); },
         {1, 2, 3},
         {},
         1,
         0,
         1,
         1,
         5,
         {}},
        {"Decks",
         [](CProgetto& p, auto* o) { p.Create3DPreviewDecks(o, 2); },
         {1, 2, 3, 4, 12, 13},
         Join({{"Spars -1 -1 0", "Spars -1 -1 0 F A"},
               Wing(0, FA),
               {"CanopySlots -1 1 0 F A", "Boxes -1 -1 1 F A", "DecksVert -1 -1 1 F A", "Decks 2 -1 1 F A"}}),
         4,
         3,
         -1,
         1,
         13,
         kDeckSwitches},
        {"DecksVert",
         [](CProgetto& p, auto* o) { p.Create3DPreviewDecksVert(o, 2); },
         {1, 2, 3, 4, 12, 13},
         Join({{"Spars -1 -1 0", "Spars -1 -1 0 F A"},
               Wing(0, FA),
               {"CanopySlots -1 1 0 F A", "Boxes -1 -1 1 F A", "DecksVert 2 -1 1 F A"}}),
         4,
         3,
         -1,
         1,
         12,
         kDeckSwitches},
        {"BoxItem",
         [](CProgetto& p, auto* o) { p.Create3DPreviewBoxItem(o, 1, 4); },
         {1, 2, 3, 4},
         Join({Wing(0, FA), {"CanopySlots -1 1 0 F A", "Boxes 1 4 1 F A"}}),
         7,
         6,
         -1,
         1,
         10,
         kBoxSwitches},
        {"SideSlots",
         [](CProgetto& p, auto* o) { p.Create3DPreviewSideSlots(o, 1); },
         {1, 2, 3, 4},
         Join({Wing(0, FA), {"CanopySlots -1 1 0 F A", "Boxes -1 -1 1 F A"}}),
         8,
         2,
         1,
         1,
         8,
         kBoxSwitches},
        {"SidesAllegg",
         [](CProgetto& p, auto* o) { p.Create3DPreviewSidesAllegg(o); },
         {1, 2, 3, 4},
         Join({Wing(0, FA), {"CanopySlots -1 1 0 F A", "Boxes -1 -1 1 F A"}}),
         8,
         2,
         -1,
         1,
         8,
         kBoxSwitches},
    };
}

// The colour of the angled plate of index i (its cap colour), 0 when there is none.
COLORREF AngledColour(const CGroup3D* g, int i)
{
    // Angled plates are named like formers, counted from 1, so index 1 is looked up as "Former
    // N.2". The first line with that name decides the colour.
    CString name;
    name.Format("Former N.%i", i + 1);
    if (g)
        for (const auto& line : g->polylines)
            if (line->name == name)
                return line->color;
    return 0;
}
} // namespace

TEST_F(Builders, EveryRowOfTheFamily)
{
    for (const Row& row : FamilyRows())
    {
        SCOPED_TRACE(row.name);
        // Run once more for each row although the framework has already called it: every row needs
        // an unmarked project and empty logs.
        SetUp();
        FillStages(*project);
        // Has to come after the project is filled and before the build, since the markers show
        // what the builder itself removed.
        MarkAllLayers();
        // A null record makes the builder use its own options, which row.own then describes.
        row.build(*project, nullptr);

        EXPECT_EQ(LayersWithoutMarker(), row.layers);
        EXPECT_EQ(CallTexts(), row.calls);
        EXPECT_EQ(StageShown(Group(1)), row.formerStage);
        EXPECT_EQ(StageShown(Group(3)), row.angledStage);
        // Stops here if the angled layer is missing, because the next check dereferences it.
        ASSERT_NE(Group(3), nullptr);
        EXPECT_EQ(Group(3)->visible, row.angledVisible);
        // Compares "is red" with "is the highlighted index" for both plates, so with -1 neither
        // may be red.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(AngledColour(Group(3), i) == RGB(255, 0, 0), i == row.angledHighlight) << i;
        // Rows whose builder calls no adder have nothing that could have seen the options.
        if (!row.own.empty())
        {
            for (const Call& c : calls)
                EXPECT_EQ(c.switches, row.own) << c.text;
        }

        ASSERT_EQ(texts, std::vector<std::string>{"3D Preview creation...."});
        // Without this check the loop below would pass on an empty log.
        ASSERT_FALSE(steps.empty());
        // Reports must count 1, 2, 3 and so on against a constant total. How many reports there
        // are is left to the next test.
        for (size_t k = 0; k < steps.size(); ++k)
            EXPECT_EQ(steps[k], (std::pair<long long, long long>(static_cast<long long>(k) + 1, row.steps)));
        EXPECT_EQ(shown, std::vector<CSceneData3D*>{&project->Preview3D});
        TearDown();
    }
}

// Each entry of a builder's sequence is one step of its window, then the bounds and the end
// of the wait: Sheetings 2 + 2 of 4, Angled 3 + 2 of 5, SideSlots 6 + 2 of 8.
TEST_F(Builders, ProgressCountsEveryStepOfTheSequence)
{
    // The number of reports can stay below the announced total: WithDecks makes 12 here, while its
    // row in the table carries a total of 14.
    const std::pair<Builder, int> cases[] = {
        {[](CProgetto& p, auto* o) { p.Create3DPreviewSheetings(o); }, 4},
        {[](CProgetto& p, auto* o) { p.Create3DPreviewAngled(o, -1); }, 5},
        {[](CProgetto& p, auto* o) { p.Create3DPreviewSideSlots(o, -1); }, 8},
        {[](CProgetto& p, auto* o) { p.Create3DPreviewWithDecks(o, -1, -1, -1); }, 12},
    };
    for (const auto& [build, count] : cases)
    {
        SetUp();
        FillStages(*project);
        build(*project, nullptr);
        EXPECT_EQ(static_cast<int>(steps.size()), count);
        TearDown();
    }
}

TEST_F(Builders, TheCallersRecordIsPassedUnchanged)
{
    FillStages(*project);
    CPreviewCustomization mine;
    // Two switches are turned off so that a builder writing its own values into the caller's
    // record would be noticed.
    mine.Switches[CPreviewCustomization::kBoxes] = 0;
    mine.Switches[CPreviewCustomization::kFormers] = 0;
    project->Create3DPreviewDecks(&mine, -1);
    ASSERT_FALSE(calls.empty());
    for (const Call& c : calls)
        EXPECT_EQ(c.options, &mine) << c.text;
    EXPECT_EQ(mine.Switches[CPreviewCustomization::kBoxes], 0);
    // Not set in this test, so it must still hold the 1 that a new record starts with.
    EXPECT_EQ(mine.SwitchOffSheetings3D, 1);
    // The formers' switch off hides the plates.
    ASSERT_NE(Group(1), nullptr);
    // An empty layer would make the visibility loop pass without checking a single line.
    ASSERT_GT(Group(1)->polylines.GetSize(), 0);
    for (const auto& line : Group(1)->polylines)
        EXPECT_EQ(line->visible, 0);
}

// With the meshes off the plain preview keeps its sheetings: layer 2 is not emptied.
TEST_F(Builders, SheetingsKeptWhileTheMeshesAreOff)
{
    // With 1 layer 2 must lose its marker; with 0 the marker must survive in it.
    for (int use : {1, 0})
    {
        SetUp();
        FillStages(*project);
        project->USA_STL_PER_PREVIEW_FIANCATE = use;
        MarkAllLayers();
        project->Create3DPreviewAngled(nullptr, -1);
        EXPECT_EQ(LayersWithoutMarker().count(2), use ? 1u : 0u) << use;
        TearDown();
    }
}

TEST_F(Builders, OneFormerEmptiesTheLayersAndShowsNothing)
{
    // The indices are in or near the range of a tiny project; with a single former none of them
    // may lead to a call.
    const std::vector<Builder> all = {
        [](CProgetto& p, auto* o) { p.Create3DPreviewSheetings(o); },
        [](CProgetto& p, auto* o) { p.Create3DPreviewFormersSpars(o); },
        [](CProgetto& p, auto* o) { p.Create3DPreviewWithDecks(o, 0, 0, 0); },
        [](CProgetto& p, auto* o) { p.Create3DPreviewJig(o, 1); },
        [](CProgetto& p, auto* o) { p.Create3DPreviewWingItem(o, 0, 0); },
        [](CProgetto& p, auto* o) { p.Create3DPreviewAngled(o, 0); },
        [](CProgetto& p, auto* o) { p.Create3DPreviewDecks(o, 0); },
        [](CProgetto& p, auto* o) { p.Create3DPreviewDecksVert(o, 0); },
        [](CProgetto& p, auto* o) { p.Create3DPreviewBoxItem(o, 0, 0); },
        [](CProgetto& p, auto* o) { p.Create3DPreviewSideSlots(o, 0); },
        [](CProgetto& p, auto* o) { p.Create3DPreviewSidesAllegg(o); },
        [](CProgetto& p, auto* o) { p.Create3DPreviewExternalShape(o, nullptr, -1); },
    };
    for (size_t i = 0; i < all.size(); ++i)
    {
        SetUp();
        COrdinata* f = project->Formers.AddNew();
        f->HalfWidthMM = 40;
        f->HeightMM = 100;
        // Gives the lone former something drawable, so an empty layer 1 results from the builder
        // stopping early and not from a lack of curves.
        AddRect(&f->CurvesSheeted, -10, 0, 10, 20);
        MarkAllLayers();
        all[i](*project, nullptr);
        // The old content is cleared even though nothing replaces it, so no stale plates stay in
        // the scene.
        EXPECT_TRUE(LayersWithoutMarker().count(1)) << i;
        EXPECT_EQ(StageShown(Group(1)), -1) << i;
        // Stopping early means no adder, no progress window, no message and no preview.
        EXPECT_TRUE(calls.empty()) << i;
        EXPECT_TRUE(texts.empty()) << i;
        EXPECT_TRUE(messages.empty()) << i;
        EXPECT_TRUE(shown.empty()) << i;
        TearDown();
    }
}

// Bad input: an empty scene and formers at undefined stations end with what was made.
TEST_F(Builders, UndefinedStationsMakeNoPlates)
{
    FillStages(*project);
    // NaN compares false with everything, so a plain range test on the station may not catch it.
    for (int i = 0; i < project->Formers.GetSize(); ++i)
        project->Formers.GetAt(i)->PosMM = std::nan("");
    // Removes the groups themselves and not just their lines, so the builder meets a scene in
    // which no layer exists yet.
    project->Preview3D.groups.RemoveAll();
    project->Create3DPreviewSidesAllegg(nullptr);
    // Holds whether layer 1 was created empty or not at all, since StageShown accepts null.
    EXPECT_EQ(StageShown(Group(1)), -1);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Builders, DenseIndexOfAFormerByItsId)
{
    FillStages(*project);
    // Dense: former 0, its copy, former 1, former 2.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 2}, {2, 3}, {-1, -1}, {3, -1}, {100, -1}};
    // Index 1 maps to 2 because the inserted copy at dense position 1 has an Id of its own and
    // does not match. Negative indices and those past the last former give -1.
    for (const auto& [index, dense] : cases)
        EXPECT_EQ(DenseFormerIndex(*project, index), dense) << index;
    // Takes the third former out of the dense list while it stays in Formers: a valid index
    // without a counterpart also gives -1.
    project->DenseFormers.RemoveAt(3);
    EXPECT_EQ(DenseFormerIndex(*project, 2), -1);
}

TEST_F(Builders, FormerOfAHighlightedPart)
{
    FillStages(*project);
    COrdinata* f = project->Formers.GetAt(1);
    // The part is identified by its address inside a former: the outline, one of the outline parts
    // or a piece of a stage list all lead to the same Id.
    EXPECT_EQ(FormerIdOfPart(*project, &f->Shape), f->Id);
    EXPECT_EQ(FormerIdOfPart(*project, &f->OutlinePart[2]), f->Id);
    EXPECT_EQ(FormerIdOfPart(*project, f->CurvesSplit.GetAt(0)), f->Id);
    // An object that belongs to no former, as opposed to the null pointer tried next; both give
    // -1.
    CCadObject elsewhere;
    EXPECT_EQ(FormerIdOfPart(*project, &elsewhere), -1);
    EXPECT_EQ(FormerIdOfPart(*project, nullptr), -1);
}

// A jig that cannot be built is reported and the preview is shown all the same.
TEST_F(Builders, JigNotAvailableIsReported)
{
    FillStages(*project);
    // FillStages sets up no spars and no reference spar ids for the jig.
    project->Create3DPreviewJig(nullptr, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "The Building Jig is not available for this Project");
    // The mask keeps the icon bits of the message box type, so the buttons chosen do not matter
    // here.
    EXPECT_EQ(messages[0].second & 0xF0, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(shown.size(), 1u);
    // The former plates are still drawn at stage 5, the same stage as in the Jig row of the table.
    EXPECT_EQ(StageShown(Group(1)), 5);
}

// Jig 1 is shown upside down: y and z of everything in every group negated; a mesh the scene
// only draws stays as the project keeps it.
TEST_F(Builders, JigTopDownTurnsEverythingUpsideDown)
{
    // Jig 0 is the control: the same geometry must come through with its coordinates unchanged.
    for (int jig : {0, 1})
    {
        SetUp();
        FillStages(*project);
        // The jig builder does not empty this group, so what is planted here is still there to
        // compare after the call.
        CGroup3D* boxes = project->Preview3D.groups.FindOrAdd("Boxes", true);
        boxes->polylines.AddNew()->vertices.Add(1, 2, 3);
        CFacet3D* facet = boxes->parts.AddNew()->facets.AddNew();
        facet->p[0] = {1, 2, 3};
        facet->p[1] = {4, 5, 6};
        facet->p[2] = {7, 8, 9};
        // Plays the part of a mesh kept by the project; both solids are made from it and it must
        // stay unturned itself.
        CStlSolid mesh;
        CFacet3D* m = mesh.facets.AddNew();
        m->p[0] = {1, 2, 3};
        m->p[1] = {4, 5, 6};
        m->p[2] = {7, 8, 10};
        CSolid3D* own = boxes->solids.AddNew();
        own->SetFacets(&mesh, FALSE);
        // Set with TRUE, unlike the solid above. Its facets in use must come out turned while the
        // mesh keeps its values, so after the call it can no longer be reading the mesh directly.
        CSolid3D* shared = boxes->solids.AddNew();
        shared->SetFacets(&mesh, TRUE);

        project->Create3DPreviewJig(nullptr, jig);
        // For jig 1 the point (1, 2, 3) is expected as (1, -2, -3); x is never negated.
        const double s = jig == 1 ? -1 : 1;
        const CPoint3D expected(1, 2 * s, 3 * s);
        const auto near = [](const CPoint3D& a, const CPoint3D& b) { return a.Distance(b) < 1e-9; };
        EXPECT_TRUE(near(*boxes->polylines.GetAt(0)->vertices.GetAt(0), expected)) << jig;
        EXPECT_TRUE(near(boxes->parts.GetAt(0)->facets.GetAt(0)->p[0], expected)) << jig;
        EXPECT_TRUE(near(own->FacetsInUse().GetAt(0)->p[0], expected)) << jig;
        EXPECT_TRUE(near(shared->FacetsInUse().GetAt(0)->p[2], CPoint3D(7, 8 * s, 10 * s))) << jig;
        // Read from the mesh itself: had the turn been applied in place, this would be (7, -8,
        // -10).
        EXPECT_TRUE(near(mesh.facets.GetAt(0)->p[2], CPoint3D(7, 8, 10))) << jig;
        // The stage pieces stand from 0 up to twice their half width; turned, they hang below.
        double lo = 1e9, hi = -1e9;
        for (const auto& line : Group(1)->polylines)
            for (const auto& v : line->vertices)
            {
                lo = std::min(lo, v->z);
                hi = std::max(hi, v->z);
            }
        // The plates are at stage 5, half width 15, hence 30: they span 0 to 30 for jig 0 and -30
        // to 0 for jig 1.
        EXPECT_NEAR(jig == 1 ? -lo : hi, 30, 1e-9) << jig;
        EXPECT_NEAR(jig == 1 ? hi : lo, 0, 1e-9) << jig;
        TearDown();
    }
}

// The jig spar parts: the two sides at their depth, the two verticals at their height.
TEST_F(Builders, JigSparsOfAnUnsplitSpar)
{
    CProgetto& p = *project;
    // Half of its thickness of 4 and the vertical thickness of 5 make up the 7 by which every part
    // starts before 0 in x.
    COrdinata* f = p.Formers.AddNew();
    f->SpessoreMM = 4;
    p.ScalettoThicknessVertMM[0] = 5;
    p.ScalettoThicknessSparsMM[0] = 6;
    p.Scaletto_FWMM[0] = 200;
    p.Scaletto_SWMM[0] = 20;
    p.JigPoint2.y = -80;
    p.JigPoint3.y = -100;
    p.JigGapMM = 3;
    p.JigBaseMM = -100;
    CCadObject* part = AddRect(&p.JigCurves[0], 0, 0, 300, 10);
    part->links[1] = 1;
    p.AddJigSpars3D(&p.Preview3D, 0);
    const CGroup3D* g = p.Preview3D.groups.FindOrAdd("Jig - spars", false);
    ASSERT_NE(g, nullptr);
    struct Box
    {
        // Starts inside out, so the first vertex sets both limits.
        double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    };
    // A part is drawn as several lines sharing one name, so the lines are merged by name into one
    // bounding box per part.
    std::map<std::string, Box> boxes;
    for (const auto& line : g->polylines)
    {
        Box& b = boxes[static_cast<const char*>(line->name)];
        for (const auto& v : line->vertices)
        {
            const double c[3] = {v->x, v->y, v->z};
            for (int k = 0; k < 3; ++k)
            {
                b.lo[k] = std::min(b.lo[k], c[k]);
                b.hi[k] = std::max(b.hi[k], c[k]);
            }
        }
    }
    // Exactly four names: an extra or differently named part fails here before any coordinates are
    // compared.
    ASSERT_EQ(boxes.size(), 4u);
    // Z0 = -(2 + 5) = -7, W = -100, M = -90, zs = M - 3 = -93, zv = -3, yv = -97.
    struct Expect
    {
        const char* name;
        double lo[3], hi[3];
    };
    // The rectangle of 300 by 10 runs from -7 to 293 in every part. The sides lay its 10 across,
    // mirrored about the axis, and are 6 thick from -93 to -87; the verticals stand it upright and
    // are 6 thick across, from -3 to 3.
    const Expect expected[] = {
        {"Side left #1", {-7, -100, -93}, {293, -90, -87}},
        {"Side right #1", {-7, 90, -93}, {293, 100, -87}},
        {"Vertical left #1", {-7, -3, -97}, {293, 3, -87}},
        // Moved by JigBase - yv - SW = -100 + 97 - 20 = -23.
        {"Vertical right #1", {-7, -3, -120}, {293, 3, -110}},
    };
    for (const Expect& e : expected)
    {
        // Checked first because operator[] on the map would quietly insert an empty box for a
        // missing name.
        ASSERT_TRUE(boxes.count(e.name)) << e.name;
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(boxes[e.name].lo[k], e.lo[k], 1e-6) << e.name << " " << k;
            EXPECT_NEAR(boxes[e.name].hi[k], e.hi[k], 1e-6) << e.name << " " << k;
        }
    }
}

// Fixture for tests on box projects that install their own recorders; its work is to remove them
// afterwards.
class ExternalShape : public BoxProjectTest
{
protected:
    void TearDown() override
    {
        // The recorders capture local variables of the test by reference, so they must be gone
        // once the test body has ended.
        SetModelProgressFactory({});
        SetMessageBoxHandler({});
        CProgetto::SetPreviewDialog({});
        BoxProjectTest::TearDown();
    }
};

// The outer shape from a densified copy: plates of the key formers only, numbered by the
// former they were copied from, the highlighted one with black walls; the tolerance is 0.02
// while the copy is built and as it was afterwards.
TEST_F(ExternalShape, PlatesOfTheDenseCopyAndTheToleranceRestored)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    // Differs from 0.02, so both the switch during the build and the restoring afterwards can be
    // seen.
    g_Opzioni.m_dTollUnits = 0.5;
    std::vector<double> tolerances;
    std::vector<std::pair<long long, long long>> steps;
    SetModelProgressFactory(
        [&](const CModelProgressRequest&)
        {
            // Sampled when the progress window is created, which happens while the builder is at
            // work; this is how the temporary tolerance is observed.
            tolerances.push_back(g_Opzioni.m_dTollUnits);
            return std::make_unique<StepLogProgress>(&steps);
        });
    int shown = 0;
    CProgetto::SetPreviewDialog([&](CSceneData3D&) { ++shown; });
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    const int formers = p->Formers.GetSize();
    // The highlight is passed as the address of a part of the third former in the project, yet it
    // must be found again on the plate made from the copy, "Former N.3".
    p->Create3DPreviewExternalShape(nullptr, &p->Formers.GetAt(2)->Shape, -1);

    EXPECT_EQ(g_Opzioni.m_dTollUnits, 0.5);
    EXPECT_EQ(tolerances, std::vector<double>{0.02});
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps.back(), (std::pair<long long, long long>(4, 4)));
    // The densified copy must not leave any of its additional formers in the project.
    EXPECT_EQ(p->Formers.GetSize(), formers);
    const CGroup3D* g = p->Preview3D.groups.FindOrAdd("Formers", false);
    ASSERT_NE(g, nullptr);
    std::set<std::string> names;
    for (const auto& line : g->polylines)
    {
        names.insert(static_cast<const char*>(line->name));
        // Caps come in two colours and are set aside; every other line is a wall and must be black
        // on the highlighted plate or orange on the others.
        const bool cap = line->color == RGB(192, 255, 0) || line->color == RGB(255, 192, 0);
        const COLORREF wall = line->name == CString("Former N.3") ? RGB(0, 0, 0) : RGB(255, 128, 0);
        if (!cap)
        {
            EXPECT_EQ(line->color, wall) << line->name;
        }
    }
    // As a set this ignores how many lines a plate has. A plate for an in-between former would
    // show up as a further name.
    EXPECT_EQ(names,
              (std::set<std::string>{"Former N.1", "Former N.2", "Former N.3", "Former N.4", "Former N.5"}));
    // The option is global and outlives the test, so it is set to 0.02 again for whatever runs
    // next.
    g_Opzioni.m_dTollUnits = 0.02;
}

// A project without outlines (its formers have no size): the call ends with the tolerance and
// the message collection as they were.
TEST_F(ExternalShape, ProjectWithoutOutlinesRestoresTheTolerance)
{
    CProgetto p;
    p.Formers.Owner = &p;
    // Two formers, one more than the case in which the builders stop at once, but with a station
    // and nothing else.
    for (int i = 0; i < 2; ++i)
        p.Formers.AddNew()->PosPerc = 0.2 + 0.5 * i;
    g_Opzioni.m_dTollUnits = 0.5;
    int shown = 0;
    CProgetto::SetPreviewDialog([&](CSceneData3D&) { ++shown; });
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    p.Create3DPreviewExternalShape(nullptr, nullptr, -1);
    EXPECT_EQ(g_Opzioni.m_dTollUnits, 0.5);
    EXPECT_EQ(p.CollectFormerMessages, 1);
    // Leaves open whether a preview appears for such a project; it must just not appear twice.
    EXPECT_LE(shown, 1);
    g_Opzioni.m_dTollUnits = 0.02;
}

// A jig that can be built: its spars and elements join the preview, and the top/down jig
// hangs them below the axis.
TEST_F(Builders, BuiltJigJoinsThePreview)
{
    for (int jig : {0, 1})
    {
        SetUp();
        CProgetto& p = *project;
        p.LunghezzaMM = 1000;
        // Straight sides at -50 and 50 over the whole length of 1000, the height range the rounded
        // formers below are given as well.
        p.SideLowerCurves.AddNew()->SetLineSegment(0, -50, 1000, -50);
        p.SideUpperCurves.AddNew()->SetLineSegment(0, 50, 1000, 50);
        for (double x : {100.0, 500.0, 900.0})
        {
            COrdinata* f = p.Formers.AddNew();
            SetRounded(f, p, 40, -50, 50);
            f->CreateShape(p);
            f->PosMM = x;
            f->PosPerc = x / 1000;
            AddRect(&f->CurvesSheeted, -37, -47, 37, 47);
            // The spar pieces sit against the lower edge of the sheeted outline for jig 0, from
            // -47 to -41, and against the upper edge for jig 1, from 41 to 47.
            const double y1 = jig == 0 ? -47 : 41, y2 = jig == 0 ? -41 : 47;
            AddRect(&f->CurvesSpars, -30, y1, -20, y2)->links[4] = 1;
            AddRect(&f->CurvesSpars, 20, y1, 30, y2)->links[4] = 2;
        }
        p.Spars.AddNew();
        p.Spars.AddNew();
        // These ids match the 1 and 2 put into links[4] of the spar pieces, one on each side of
        // the axis.
        p.m_ScalettoRefSparIdA[jig] = 1;
        p.m_ScalettoRefSparIdB[jig] = 2;
        // Twice the length of the project.
        p.Scaletto_SMaxLengthMM[jig] = 2000;
        p.Create3DPreviewJig(nullptr, jig);
        // An empty list shows that the jig was built: otherwise the builder reports that it is not
        // available.
        EXPECT_TRUE(messages.empty()) << jig;
        ASSERT_EQ(shown.size(), 1u);
        const CGroup3D* vertical = Group(14);
        const CGroup3D* spars = Group(15);
        // Either layer may be missing if the jig added nothing, and the loops below dereference
        // them.
        ASSERT_NE(vertical, nullptr);
        ASSERT_NE(spars, nullptr);
        EXPECT_FALSE(spars->polylines.GetSize() == 0) << jig;
        ASSERT_FALSE(vertical->polylines.GetSize() == 0) << jig;
        double lo = 1e9, hi = -1e9;
        for (const auto& line : vertical->polylines)
            for (const auto& v : line->vertices)
            {
                lo = std::min(lo, v->z);
                hi = std::max(hi, v->z);
            }
        // Jig 0 stands below the formers; jig 1 is built above them and shown turned over.
        EXPECT_LT(hi, 0) << jig;
        EXPECT_LT(lo, -100) << jig;
        TearDown();
    }
}
