// The cutting wizard's part list built from the box project, from the box with added
// elements and from hand-made fairing and canopy lists: groups, names, labels, thicknesses,
// copy rules and the nesting input.
#include "BoxFixture.h"
#include "NestFixture.h"

#include "elements/SheetingPieces.h"
#include "nesting/CutPartList.h"

#include <map>
#include <string>

namespace
{
// Each test gets a fresh fixture and opens the box project anew, so it may change formers, spars
// or jigs freely without disturbing the next test.
class CutPartListTest : public AnsweredBoxProjectTest
{
protected:
    void SetUp() override
    {
        AnsweredBoxProjectTest::SetUp();
        InstallGeosContext();
        project = OpenBox();
        // Stops the set-up before the project is used when opening failed.
        ASSERT_TRUE(project);
        project->ApplyAllPages();
    }
    static std::vector<std::string> Captions(const CCutPartTree& t)
    {
        // Captions keep the tree's order, so comparing them checks the order of the groups as well
        // as their presence.
        std::vector<std::string> out;
        for (const CCutPartGroup& g : t.groups)
            out.push_back(g.caption.GetString());
        return out;
    }
    // The first group with the caption, or null when it is not listed. Rows takes that null and
    // gives no rows, so a missing group shows up as a failed comparison.
    static const CCutPartGroup* Group(const CCutPartTree& t, const char* caption)
    {
        for (const CCutPartGroup& g : t.groups)
            if (g.caption == caption)
                return &g;
        return nullptr;
    }
    // "name|label|kind|thickness" of every part of a group.
    static std::vector<std::string> Rows(const CCutPartGroup* g)
    {
        std::vector<std::string> out;
        // The thickness is rounded to one decimal, so small differences do not show in a row. The
        // kind appears as its plain number.
        if (g)
            for (const CCutPartItem& i : g->items)
                out.push_back(FormatString("%s|%s|%d|%.1f", i.part->Name.GetString(),
                                           i.part->Label.GetString(), i.part->Type, i.part->ThicknessMM)
                                  .GetString());
        return out;
    }
    std::unique_ptr<CProgetto> project;
};

TEST_F(CutPartListTest, BoxProjectListsFormersSidesAndTheTwoEmptySheetingGroups)
{
    // The empty second argument means no fairing or canopy parts, and false asks for millimetres.
    const CCutPartTree t = BuildCutPartTree(*project, {}, false);
    EXPECT_EQ(Captions(t),
              (std::vector<std::string>{"Formers", "Lateral sides", "Upper sides", "Lower sides"}));
    const CCutPartGroup* formers = Group(t, "Formers");
    ASSERT_NE(formers, nullptr);
    ASSERT_EQ(formers->items.size(), static_cast<size_t>(project->Formers.GetSize()));
    // The display text and the part's own name differ: item 1 shows "Former #2", while names and
    // labels follow the pattern F-5 seen below. The two blanks before the bracket are part of the
    // comparison.
    EXPECT_EQ(formers->items[1].text, "Former #2  (Thickness = 3.00 mm)");
    EXPECT_EQ(Rows(formers)[4], "F-5|F-5|0|3.0");
    EXPECT_EQ(Rows(Group(t, "Lateral sides")), (std::vector<std::string>{"LS-1|LS-1|2|3.0"}));
    // upperGroup and lowerGroup are indexes into groups. Both groups are listed even when empty;
    // BuildCutSheetingParts is what fills such groups from the chosen sheeting.
    EXPECT_TRUE(t.groups[static_cast<size_t>(t.upperGroup)].items.empty());
    EXPECT_EQ(t.groups[static_cast<size_t>(t.lowerGroup)].caption, "Lower sides");
    // Each part holds copies: the project keeps its own outlines.
    for (CCutPart* p : t.Parts())
    {
        EXPECT_TRUE(CutPartHasOutline(*p)) << p->Name.GetString();
        // Compares addresses, not shapes: a part must not hold the very outline object that the
        // project's lateral side holds.
        EXPECT_NE(p->CurvesOriginal.GetAt(0), project->LateralSides[0].GetAt(0));
    }
    // In inches the thickness text has three decimals.
    const CCutPartTree inch = BuildCutPartTree(*project, {}, true);
    // 3 mm / 25.4 = 0.1181, shown as 0.118.
    EXPECT_EQ(inch.groups[0].items[0].text, "Former #1  (Thickness = 0.118 in)");
}

TEST_F(CutPartListTest, EveryKindOfTheProjectWithNamesLabelsAndNumberingGaps)
{
    // Former 2 without outline: the others keep their numbers.
    COrdinata* f2 = project->Formers.GetAt(1);
    // GetStageCurves gives null past the last stage, which ends the loop. Every stage is emptied,
    // so no outline is left to stand in for the former.
    for (int s = 0; CGVKCurves* c = f2->GetStageCurves(s); ++s)
        c->DeleteContents();
    // A shaped spar of two pieces at position 2 of the spar list, a one-piece one at 3.
    project->Spars.AddNew()->TipoPosizionamento = 0;
    // The spar added just before is of no shaped kind. It gives no part but takes position 1, so
    // this one is labelled ULS-2 and the next RLS-3.
    CSpar* ul = project->Spars.AddNew();
    ul->TipoPosizionamento = CSpar::kUpperShaped;
    ul->Nome = "Keel";
    ul->ShapedThicknessMM = 4;
    // Two pieces give the names Keel-1 and Keel-2 under one label, ULS-2: the suffix counts
    // pieces, the label number is the spar's position. The one-piece spar below keeps its plain
    // name.
    ul->ShapedParts.Adopt(MakeRect(100, 10));
    ul->ShapedParts.Adopt(MakeRect(50, 10));
    CSpar* rl = project->Spars.AddNew();
    rl->TipoPosizionamento = CSpar::kRightShaped;
    rl->Nome = "Side";
    rl->ShapedThicknessMM = 2;
    rl->ShapedParts.Adopt(MakeRect(80, 8));
    // Two vertical decks (the second in two pieces) and a horizontal one.
    auto* dv1 = project->DecksVert.AddNew();
    dv1->SpessoreMM = 2;
    dv1->Parts.Adopt(MakeRect(40, 20));
    auto* dv2 = project->DecksVert.AddNew();
    dv2->SpessoreMM = 2;
    dv2->Parts.Adopt(MakeRect(40, 20));
    // A second piece brings letters: DV-2 a and DV-2 b, both labelled VD-2, while the one-piece
    // deck stays DV-1.
    dv2->Parts.Adopt(MakeRect(30, 20));
    auto* dh = project->Decks.AddNew();
    dh->SpessoreMM = 1.5;
    dh->Parts.Adopt(MakeRect(60, 20));
    // A box with two enabled faces, one of them in two pieces, and a disabled one.
    CBox* box = project->Boxes.AddNew();
    box->Nome = "Bat";
    box->SpessoreMM = 6;
    // All faces are switched off first, so the result does not depend on how a new box starts.
    for (CBoxSide& s : box->Sides)
        s.ENABLED = 0;
    box->Sides[0].ENABLED = 1;
    box->Sides[0].Nome = "Top";
    box->Sides[0].Pieces.Adopt(MakeRect(30, 30));
    box->Sides[2].ENABLED = 1;
    box->Sides[2].Nome = "Left";
    box->Sides[2].Pieces.Adopt(MakeRect(30, 20));
    box->Sides[2].Pieces.Adopt(MakeRect(30, 10));
    // This face has a name and a piece but stays disabled, and must not be listed: the flag
    // decides, not the outline.
    box->Sides[3].Nome = "Right";
    box->Sides[3].Pieces.Adopt(MakeRect(30, 20));
    // The top-down jig with two spar elements; the building jig has none.
    project->JigCurves[0].DeleteContents();
    // Index 0 is left empty, so no group of the building jig is expected; index 1 is the Top/Down
    // jig.
    project->JigCurves[1].DeleteContents();
    project->JigCurves[1].Adopt(MakeRect(200, 10));
    project->JigCurves[1].Adopt(MakeRect(150, 10));
    project->ScalettoThicknessSparsMM[1] = 8;
    // Former 3 gets no jig element, so V-3 is missing below. Former 2 lost its outlines above but
    // still has its jig element, so V-2 is listed although F-2 is not.
    for (int i = 0; i < project->Formers.GetSize(); ++i)
        if (i != 2)
            project->Formers.GetAt(i)->JigElement1.Copy(*MakeRect(20, 60));

    const CCutPartTree t = BuildCutPartTree(*project, {}, false);
    EXPECT_EQ(Captions(t), (std::vector<std::string>{"Formers", "Lateral sides", "Upper sides", "Lower sides",
                                                     "Upper/Lower shaped spars", "Right/Left shaped spars",
                                                     "Vertical Decks", "Horizontal Decks", "Boxes",
                                                     "Jig - vertical - Top/Down", "Jig - spars - Top/Down"}));
    std::vector<std::string> formers;
    for (const CCutPartItem& i : Group(t, "Formers")->items)
        formers.push_back(i.part->Name.GetString());
    // The gap stays: formers are numbered by their place in the project, not by their place in the
    // list.
    EXPECT_EQ(formers, (std::vector<std::string>{"F-1", "F-3", "F-4", "F-5"}));
    // Names are unique only within a group: a vertical and a horizontal deck are both DV-1 and are
    // told apart by label and kind.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Upper/Lower shaped spars", {"Keel-1|ULS-2|5|4.0", "Keel-2|ULS-2|5|4.0"}},
        {"Right/Left shaped spars", {"Side|RLS-3|6|2.0"}},
        {"Vertical Decks", {"DV-1|VD-1|7|2.0", "DV-2 a|VD-2|7|2.0", "DV-2 b|VD-2|7|2.0"}},
        {"Horizontal Decks", {"DV-1|HD-1|8|1.5"}},
        {"Boxes", {"Bat-Top|B-1|9|6.0", "Bat-Left a|B-1|9|6.0", "Bat-Left b|B-1|9|6.0"}},
        {"Jig - vertical - Top/Down",
         {"V-1|V-1|13|5.0", "V-2|V-2|13|5.0", "V-4|V-4|13|5.0", "V-5|V-5|13|5.0"}},
    };
    for (const auto& [caption, rows] : expected)
        EXPECT_EQ(Rows(Group(t, caption.c_str())), rows) << caption;
    const std::vector<std::string> spars = Rows(Group(t, "Jig - spars - Top/Down"));
    // Four letters, A to D, with two spar elements each make eight rows, the elements running
    // fastest: row 1 is A:2 and row 7 is D:2.
    ASSERT_EQ(spars.size(), 8u);
    EXPECT_EQ(spars[0], "TD - S-A:1|TD - S-A:1|14|8.0");
    EXPECT_EQ(spars[1], "TD - S-A:2|TD - S-A:2|14|8.0");
    EXPECT_EQ(spars[7], "TD - S-D:2|TD - S-D:2|14|8.0");
    // Unlike the formers' text, this one has a single blank before the bracket.
    EXPECT_EQ(Group(t, "Boxes")->items[1].text, "Bat-Left a (Thickness = 6.00 mm)");
}

TEST_F(CutPartListTest, FairingsAndCanopySlotsFromTheirSource)
{
    // The fairing entries below point at these curves instead of holding them, so they are
    // declared first and outlive every use.
    CGVKCurves rib, empty, sheet;
    rib.Adopt(MakeRect(50, 30));
    sheet.Adopt(MakeRect(120, 40));
    CCutFairingParts parts;
    CCutFairing wing;
    // Each rib is an applied flag, an outline and a thickness, in the order external, internal,
    // central. The internal one has an outline but a flag of 0, so it is skipped and the central
    // rib still follows.
    wing.ribs[0] = {1, &rib, 3};
    wing.ribs[1] = {0, &rib, 3};
    wing.ribs[2] = {1, &rib, 2};
    // Gives the central rib a QuantityDivisor of 2; CutPartCopies then halves an even kind count.
    wing.singleCentralRib = 1;
    // Upper sheeting, then lower. The lower has no outline, so only the upper one is listed.
    wing.sheetings = {&sheet, &empty};
    wing.sheetingThicknessMM = 1;
    // The internal rib applied without outline: nothing after the external rib.
    CCutFairing early = wing;
    // Not the same as a flag of 0: an applied rib without outline ends the list for this fairing.
    // The second one therefore adds just its External Rib, and neither central rib nor sheeting.
    early.ribs[1] = {1, &empty, 3};
    parts.wingFairings = {wing, early};
    CCutFairing rudder;
    rudder.ribs[0] = {1, &rib, 3};
    // The same two places are named right and left on a rudder, instead of upper and lower as on a
    // wing.
    rudder.sheetings = {&sheet, &sheet};
    rudder.sheetingThicknessMM = 1.5;
    parts.rudderFairings = {rudder};
    auto front = MakeRect(20, 20), line = std::make_unique<CCadObject>(), rear = MakeRect(10, 10);
    // Two points make an open line and not a region, which is what keeps this cover out of the
    // list.
    line->BeginPolyline(0, 0);
    line->AppendPoint(10, 0);
    CCutCanopySlot slot;
    // Raw pointers into the unique_ptrs above, which must live until the tree is built. The third
    // cover appears as "Canopy Slot" with label RC and its own thickness of 3.
    slot.covers = {front.get(), line.get(), rear.get()};
    slot.coverThicknessMM = {1, 2, 3};
    // Null entries are passed over, so the middle element alone gives a row.
    slot.cuttingElements = {nullptr, front.get(), nullptr};
    slot.cuttingThicknessMM = 4;
    parts.canopySlots = {slot};
    // The source is shared state outside the test and captures the local parts by reference.
    // CollectCutFairingParts calls it to fill its result.
    SetCutFairingPartsSource([&](CProgetto&, CCutFairingParts* out) { *out = parts; });
    const CCutPartTree t = BuildCutPartTree(*project, CollectCutFairingParts(*project), false);
    // Must be cleared before the test ends, or a later collection would call into locals that are
    // gone. The last check also relies on there being no source.
    SetCutFairingPartsSource({});
    EXPECT_EQ(Rows(Group(t, "Wing Fairings")),
              (std::vector<std::string>{"External Rib|ER|10|3.0", "Central Rib|CR|10|2.0",
                                        "Upper sheeting|US|10|1.0", "External Rib|ER|10|3.0"}));
    EXPECT_EQ(Group(t, "Wing Fairings")->items[1].part->QuantityDivisor, 2);
    EXPECT_EQ(Group(t, "Wing Fairings")->items[1].text, "Central Rib  (Thickness = 2.00 mm)");
    EXPECT_EQ(Rows(Group(t, "Rudder Fairings")),
              (std::vector<std::string>{"External Rib|ER|11|3.0", "Right sheeting|RS|11|1.5",
                                        "Left sheeting|LS|11|1.5"}));
    // Only regions: the polyline bottom cover is left out.
    EXPECT_EQ(Rows(Group(t, "Canopy Slots")),
              (std::vector<std::string>{"Front cover|FC|12|1.0", "Canopy Slot|RC|12|3.0",
                                        "Vertical cutting element|VCJ|12|4.0"}));
    EXPECT_EQ(Group(t, "Canopy Slots")->items[2].text, "Vertical cutting element  (Thickness = 4.00 mm)");
    // Without a source those kinds are not listed.
    EXPECT_EQ(Group(BuildCutPartTree(*project, CollectCutFairingParts(*project), false), "Wing Fairings"),
              nullptr);
}

TEST_F(CutPartListTest, SheetingPartsOnePerPieceOfEveryEnabledEntry)
{
    CSheetingPieces chosen;
    CSheetingPiece* a = chosen.AddNew();
    a->Enabled = 1;
    a->Name = "Upper";
    a->Side = 0;
    a->Thickness = 1.5;
    a->Pieces.Adopt(MakeRect(100, 20));
    a->Pieces.Adopt(MakeRect(90, 20));
    // Never enabled, so it gives no part, but it keeps its number: the entry after it is labelled
    // LS-3 and not LS-2.
    CSheetingPiece* off = chosen.AddNew();
    off->Name = "Off";
    off->Pieces.Adopt(MakeRect(10, 10));
    CSheetingPiece* b = chosen.AddNew();
    b->Enabled = 1;
    b->Name = "Lower";
    // The side picks the group and the kind: 0 goes to the upper group as kind 3, 1 to the lower
    // as kind 4.
    b->Side = 1;
    b->Thickness = 2;
    b->Pieces.Adopt(MakeRect(100, 20));
    CCutPartGroup upper, lower;
    // A leftover from an earlier build; it must be gone afterwards, since the groups are refilled
    // and not added to.
    upper.items.push_back({std::make_unique<CCutPart>(), "old"});
    BuildCutSheetingParts(chosen, &upper, &lower, false);
    // Both pieces share one name and label, without the letters that decks and box faces get.
    EXPECT_EQ(Rows(&upper), (std::vector<std::string>{"Upper|US-1|3|1.5", "Upper|US-1|3|1.5"}));
    EXPECT_EQ(Rows(&lower), (std::vector<std::string>{"Lower|LS-3|4|2.0"}));
}

struct CopyCase
{
    // custom is the switch and customCount the number it brings in; kindCount is the copies set
    // for the part's kind.
    int kind, divisor, custom, customCount, kindCount, expected;
};

TEST(CutPartCopies, DivisorAndCustomCount)
{
    // With a divisor of 2, a count of 4 gives 2 and a count of 2 gives 1, but 3 does not divide
    // evenly and stays 3 instead of being rounded.
    const CopyCase cases[] = {
        {kCutWingFairing, 2, 0, 1, 2, 1}, // central rib of a single-rib fairing
        {kCutWingFairing, 2, 0, 1, 3, 3}, // not divisible: all of them
        {kCutWingFairing, 2, 0, 1, 4, 2}, //
        {kCutFormer, 1, 1, 7, 1, 7},      // custom replaces the kind count
        {kCutFormer, 1, 1, 3, 0, 3},      // even when the kind count is 0
        {kCutFormer, 1, 0, 3, 0, 0},      //
        {-1, 1, 0, 1, 1, 0},              // no kind
    };
    for (const CopyCase& c : cases)
    {
        CCutPart p;
        p.Type = c.kind;
        p.QuantityDivisor = c.divisor;
        p.CustomQuantity = c.custom;
        p.Quantity = c.customCount;
        CCutCopies copies = kDefaultCutCopies;
        // A kind of -1 would become a huge index, so the table is left at its defaults for it.
        if (c.kind >= 0)
            copies[static_cast<size_t>(c.kind)] = c.kindCount;
        EXPECT_EQ(CutPartCopies(p, copies), c.expected) << c.kind << " " << c.kindCount;
    }
}

// A former of three slices 100 x 40, 50 x 40 and 30 x 90 side by side.
std::unique_ptr<CCutPart> SlicedFormer()
{
    auto p = std::make_unique<CCutPart>();
    p->Type = kCutFormer;
    p->Label = "F-2";
    // The gaps of 10 between the slices count in the whole: they span x from 0 to 200, with the
    // third slice giving the height of 90.
    p->CurvesOriginal.Adopt(MakeRegion(RectPoints(0, 0, 100, 40)));
    p->CurvesOriginal.Adopt(MakeRegion(RectPoints(110, 0, 50, 40)));
    p->CurvesOriginal.Adopt(MakeRegion(RectPoints(170, 0, 30, 90)));
    return p;
}

TEST(CutPartNesting, KeepTogetherDecidesUnitsLabelsAndLargestExtents)
{
    // This test has no fixture whose SetUp would install the context.
    InstallGeosContext();
    auto former = SlicedFormer();
    std::vector<CCutPart*> parts{former.get()};
    double w = 0, h = 0;
    LargestCutPartExtents(parts, kDefaultCutCopies, 1, &w, &h);
    EXPECT_NEAR(w, 200, 1e-9);
    EXPECT_NEAR(h, 90, 1e-9);
    LargestCutPartExtents(parts, kDefaultCutCopies, 0, &w, &h);
    // Width and height are each the largest over the slices, taken apart: 100 comes from the first
    // and 90 from the third, though no slice measures 100 x 90.
    EXPECT_NEAR(w, 100, 1e-9);
    EXPECT_NEAR(h, 90, 1e-9);
    CCutCopies none = kDefaultCutCopies;
    none[kCutFormer] = 0;
    // A custom count does not make a part count for the extents.
    former->CustomQuantity = 1;
    former->Quantity = 2;
    LargestCutPartExtents(parts, none, 1, &w, &h);
    // -1 in both tells that no part counted, which a size of 0 could not tell apart from an empty
    // outline.
    EXPECT_EQ(w, -1.0);
    EXPECT_EQ(h, -1.0);
    // Back to the kind count, which is set to 2 in the loop below.
    former->CustomQuantity = 0;

    struct Case
    {
        int keep;
        std::vector<std::string> labels;
    };
    // One unit of three entities, or three units named after their letters; two copies each.
    const Case cases[] = {{1, {"F-2", "F-2"}}, {0, {"F-2 a", "F-2 a", "F-2 b", "F-2 b", "F-2 c", "F-2 c"}}};
    for (const Case& c : cases)
    {
        CNesting nesting(10, 600, 400);
        CCutCopies two = kDefaultCutCopies;
        two[kCutFormer] = 2;
        // The result counts units, not copies: 1 or 3, while nesting.parts holds 2 or 6 entries.
        EXPECT_EQ(AddCutPartsToNesting(&nesting, parts, two, c.keep, 0), c.keep ? 1 : 3);
        std::vector<std::string> labels;
        for (int i = 0; i < nesting.parts.GetSize(); ++i)
        {
            const CNestPart* n = nesting.parts.GetAt(i);
            EXPECT_EQ(n->outline->GetSize(), c.keep ? 3 : 1);
            // When kept together the label is filled in as a constant, so the list then checks
            // only the number of copies; the real name is checked by its start just below.
            labels.push_back(c.keep ? "F-2" : n->outline->GetAt(0)->name.GetString());
            if (c.keep)
            {
                EXPECT_EQ(std::string(n->outline->GetAt(0)->name.GetString()).rfind("F-2", 0), 0u);
            }
        }
        EXPECT_EQ(labels, c.labels) << c.keep;
        EXPECT_GT(nesting.Run(), 0);
    }
    // Split lines make the pieces travel alone.
    former->Splits.AddNew();
    // Split lines win over the keep-together setting, which is 1 here.
    EXPECT_FALSE(CutPartKeptTogether(*former, 1));
}

TEST(CutPartThickness, ListAndSelectionInBothUnits)
{
    // Owns the parts while the second vector holds plain pointers. These stay valid when the first
    // one grows, because only the unique_ptrs move.
    std::vector<std::unique_ptr<CCutPart>> owned;
    std::vector<CCutPart*> parts;
    for (double t : {3.0, 2.0, 3.004, 12.7, 2.0})
    {
        owned.push_back(std::make_unique<CCutPart>());
        owned.back()->ThicknessMM = t;
        parts.push_back(owned.back().get());
    }
    // Thicknesses that print alike are listed once: 3.004 joins 3.0 as "3.00". The order is that
    // of the text, so "12.70" comes before "2.00".
    EXPECT_EQ(CutThicknessList(parts, false), (std::vector<CString>{"12.70", "2.00", "3.00"}));
    // Finds both 3.0 and 3.004, so the selection works at the precision shown and not on the exact
    // value.
    EXPECT_EQ(CutPartsOfThickness(parts, "3.00", false).size(), 2u);
    EXPECT_EQ(CutPartsOfThickness(parts, "2.00", false).size(), 2u);
    // Text that is no number selects nothing.
    EXPECT_TRUE(CutPartsOfThickness(parts, "abc", false).empty());
    // Inches: the list shows what the selection reads back.
    EXPECT_EQ(CutThicknessList(parts, true), (std::vector<CString>{"0.079", "0.118", "0.500"}));
    // 2 mm shows as 0.079 in, which reads back as 2.0066 mm, so an exact comparison in millimetres
    // would find no part.
    for (const CString& text : CutThicknessList(parts, true))
        EXPECT_FALSE(CutPartsOfThickness(parts, text, true).empty()) << text.GetString();
    EXPECT_EQ(CutPartsOfThickness(parts, "0.500", true).size(), 1u);
    EXPECT_EQ(CutPartsOfThickness(parts, "0.118", true).size(), 2u);
}

TEST(CutPartStl, NameLosesTheCharactersAFileCannotHold)
{
    EXPECT_EQ(CutPartStlName("Box", "F-1"), "Box-F-1");
    // Each of the nine characters becomes one underscore, so the length is kept: the six after z
    // give six underscores. The hyphen joins the two names and is itself allowed in them.
    EXPECT_EQ(CutPartStlName("a/b", "x\\y:z*?\"<>|"), "a_b-x_y_z______");
}
} // namespace
