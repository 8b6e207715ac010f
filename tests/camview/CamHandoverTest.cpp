// A CAM project made of a cutting wizard result: origin, unit, labels, arcs, bridges and the
// two toolpaths, headless and through the document's new-project path.
#include "nesting/CamHandover.h"
#include "../toolpaths/ToolpathFixture.h"
#include "camview/DocCam.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "nesting/NestLabels.h"
#include "styles/TextStyle.h"
#include "toolpaths/BridgeArray.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/Toolpath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
using namespace tpfixture;

// A 64-gon of radius r about (cx, cy), counter-clockwise.
Points Polygon64(double cx, double cy, double r)
{
    // Vertex i lies at angle 2*pi*i/64, so Polygon64(200, 100, 20) starts at (220, 100) and
    // reaches (200, 120) at i = 16. The start point is not repeated at the end. The chords leave
    // the true circle by about 0.024, which is close enough for arc fitting to find the circle
    // again.
    Points p;
    for (int i = 0; i < 64; ++i)
    {
        const double a = 2 * std::numbers::pi * i / 64;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// The wizard's result: two parts (the first with a large and a small hole), a label "o" of
// mark 1, a text "i" of mark 0 and a polyline standing for a former's mark line.
struct WizardResult
{
    // The raw pointers below point at objects in this container, so they are usable only while it
    // lives. Tests change the objects through them before calling Build.
    CGVKCurves curves;
    CCadObject* part = nullptr;
    CCadObject* square = nullptr;
    CCadObject* marks = nullptr;
    WizardResult()
    {
        // The order of the additions matters: tests take the part as the first region and the
        // square as the second.
        part = curves.AddNew();
        // The outline runs from 10 to 60 (200 mm round), the holes from 20 to 50 (120 mm) and from
        // 52 to 57 (20 mm). The holes are reversed so that they run against the outline. The
        // bridge counts expected further down follow from these lengths.
        SetRegion(part, Square(10, 10, 50), {Reversed(Square(20, 20, 30)), Reversed(Square(52, 52, 5))});
        square = curves.AddNew();
        SetRegion(square, Square(130, 10, 40));
        AddText("o", 1, 80, 80);
        // Mark 0 means no label: the outlines of this text must stay out of the engraving
        // toolpath, unlike those of the "o".
        AddText("i", 0, 100, 80);
        marks = curves.AddNew();
        // Spans x from 180 to 220, clear of the other objects, so that a test can pick it out by
        // position.
        SetPolyline(marks, Polygon64(200, 100, 20), true);
    }
    void AddText(const char* s, int mark, double x, double y)
    {
        CTextStyle style;
        style.fontName = "Arial";
        style.height = 10;
        CCadObject* t = curves.AddNew();
        t->SetText(s, VERTEX{x, y, 1, 0, 0}, 0, 10, 2, 10, style);
        // Colour and mark are set on the text itself; the unit test looks for both on the outlines
        // made from it.
        t->color = 4;
        SetLabelMark(t, mark);
    }
};

CCamJobSettings Settings()
{
    // Sizes here are millimetres, whatever unit the project gets. The numbers are mostly distinct
    // so that a mixed-up field shows.
    CCamJobSettings s;
    s.GridWidthMM = 300;
    s.GridHeightMM = 200;
    s.ThicknessMM = 6;
    // Column 1 and row 1 put the origin at the centre of the 300 x 200 sheet, so x drops by 150
    // and y by 100. With both at 0 the wizard's coordinates stay as they are.
    s.OriginColumn = 1;
    s.OriginRow = 1;
    s.OriginLevel = 1;
    s.ApplyBridges = 1;
    // 0 takes the fixed count in NumeroBridges; 1 derives the count from the contour length and
    // DistanzaBridgesMM.
    s.TipoNumBridges = 0;
    s.NumeroBridges = 4;
    s.LunghezzaBridgesMM = 5.08;
    s.AltezzaBridgesMM = 2.54;
    s.m_ApplyBridgesToIslands = 1;
    // Holes with a shorter contour get no bridges: the 120 mm hole qualifies, the 20 mm hole does
    // not.
    s.m_BridgeMinIslandLenMM = 25;
    s.ApplyEngraving = 1;
    s.EngravingDepth = 0.5;
    s.EngravingTool = Tool(1, 1, 1, 1);
    s.EngravingTool.Nome = "V-bit";
    s.CuttingTool = SlotDrill(3);
    s.CuttingTool.Nome = "Slot 3";
    s.SafeZ = 12;
    s.HomeX = -5;
    s.HomeY = -6;
    s.HomeZ = 30;
    s.CornerOvercut = 1;
    return s;
}

class CamHandoverTest : public ::testing::Test
{
protected:
    // The tests write to the global options, so they are copied here and put back by the
    // destructor; otherwise one test's tolerances or arc switches would reach the next.
    CamHandoverTest() : saved(g_Opzioni) {}
    ~CamHandoverTest() override { g_Opzioni = saved; }
    std::unique_ptr<CCamDrawing> Build(const CCamJobSettings& s, bool inches)
    {
        auto d = std::make_unique<CCamDrawing>();
        BuildCamProjectFromHandover(d.get(), "Fuse", &wizard.curves, s, inches);
        return d;
    }
    static std::vector<CCadObject*> OfType(CCamDrawing& d, int type)
    {
        std::vector<CCadObject*> out;
        // Starts at 1 because object 0 is the material sheet, itself a region, which would
        // otherwise be taken for the first part. The result keeps the container's order, which
        // lets tests index it.
        for (int i = 1; i < d.GetCurves()->GetSize(); ++i)
            if (d.GetCurves()->GetAt(i)->GetType() == type)
                out.push_back(d.GetCurves()->GetAt(i));
        return out;
    }
    COpzioni saved;
    WizardResult wizard;
};

struct UnitCase
{
    bool inches;
    int engraving;
    // Millimetres per drawing unit: wizard lengths are divided by it, so 300 mm becomes about
    // 11.811 in.
    double f;
    const char* unit;
    const char* abbreviation;
};

class HandoverUnitTest : public CamHandoverTest, public ::testing::WithParamInterface<UnitCase>
{
};

TEST_P(HandoverUnitTest, SheetUnitAndToolpathsFollowTheWizard)
{
    const UnitCase& c = GetParam();
    // The two tolerances are no conversions of each other: 0.04 mm would be about 0.00157 in. The
    // inch case therefore passes only if the inch option itself is used.
    g_Opzioni.m_dTollCamMM = 0.04;
    g_Opzioni.m_dTollCamInches = 0.0015;
    CCamJobSettings s = Settings();
    s.ApplyEngraving = c.engraving;
    auto d = Build(s, c.inches);
    CGVKCurves* C = d->GetCurves();
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->unitFactor, c.f);
    EXPECT_STREQ(C->unitName.GetString(), c.unit);
    EXPECT_STREQ(C->unitAbbreviation.GetString(), c.abbreviation);
    const double tol = c.inches ? 0.0015 : 0.04;
    EXPECT_DOUBLE_EQ(d->settings.tolerance, tol);
    EXPECT_NEAR(d->settings.sheetWidth, 300 / c.f, 1e-9);
    EXPECT_NEAR(d->settings.sheetHeight, 200 / c.f, 1e-9);
    EXPECT_NEAR(d->settings.sheetThickness, 6 / c.f, 1e-9);
    EXPECT_EQ(d->settings.zOrigin, 1);
    // A fresh project already counts as modified.
    EXPECT_EQ(d->modifiedCount, 1);

    // The material sheet is object 0, centred on the origin; the parts moved with it.
    CRectD sheet = Extents(C->GetAt(0));
    EXPECT_EQ(C->GetAt(0)->GetType(), CAD_OBJ_REGION);
    EXPECT_EQ(C->GetAt(0)->GetLayer(), -1);
    EXPECT_NEAR(sheet.left, -150 / c.f, 1e-9);
    EXPECT_NEAR(sheet.top, 100 / c.f, 1e-9);
    const std::vector<CCadObject*> regions = OfType(*d, CAD_OBJ_REGION);
    ASSERT_EQ(regions.size(), 2u);
    CRectD part = Extents(regions[0]);
    // In millimetres the part's left edge goes from 10 to -140, its bottom from 10 to -90 and its
    // right edge from 60 to -90. The shift comes in millimetres and the division by the unit
    // factor follows.
    EXPECT_NEAR(part.left, (10 - 150) / c.f, 1e-6);
    EXPECT_NEAR(part.bottom, (10 - 100) / c.f, 1e-6);
    EXPECT_NEAR(part.right, (60 - 150) / c.f, 1e-6);

    // Engraving, when wanted, comes first and cutting last. Ids count from 1 in that order, so
    // cutting has id 2 with engraving and id 1 without.
    const int count = c.engraving ? 2 : 1;
    ASSERT_EQ(d->toolpaths.GetSize(), count);
    const CToolpath* cut = d->toolpaths.GetAt(count - 1);
    EXPECT_STREQ(cut->Name.GetString(), "Parts cutting");
    EXPECT_EQ(cut->Id, count);
    EXPECT_EQ(cut->Type, TOOLPATH_PROFILING);
    EXPECT_EQ(cut->ObjectIds, (std::vector<std::int32_t>{regions[0]->id, regions[1]->id}));
    EXPECT_STREQ(cut->MainTool.Nome.GetString(), "Slot 3");
    // Depths and heights stay millimetres; the material thickness is the final depth.
    EXPECT_EQ(cut->FinalDepth, 6);
    EXPECT_EQ(cut->StartDepth, 0);
    EXPECT_EQ(cut->SafeZ, 12);
    EXPECT_EQ(cut->HomeX, -5);
    EXPECT_EQ(cut->HomeY, -6);
    EXPECT_EQ(cut->HomeZ, 30);
    EXPECT_EQ(cut->CornerOvercut, 1);
    EXPECT_DOUBLE_EQ(cut->Tolerance, tol);
    if (c.engraving)
    {
        const CToolpath* engrave = d->toolpaths.GetAt(0);
        EXPECT_STREQ(engrave->Name.GetString(), "Labels engraving");
        EXPECT_EQ(engrave->Id, 1);
        EXPECT_EQ(engrave->Type, TOOLPATH_ALONG_VECTOR);
        EXPECT_STREQ(engrave->MainTool.Nome.GetString(), "V-bit");
        EXPECT_EQ(engrave->FinalDepth, 0.5);
        // The settings ask for corner overcut, but it applies to the cutting toolpath and not to
        // the engraving.
        EXPECT_EQ(engrave->CornerOvercut, 0);
        // The label "o": its outline and its hole.
        ASSERT_EQ(engrave->ObjectIds.size(), 2u);
        for (int id : engrave->ObjectIds)
        {
            const CCadObject* o = C->FindById(id);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->GetType(), CAD_OBJ_POLYLINE);
            EXPECT_EQ(GetLabelMark(*o), 1);
            EXPECT_EQ(o->color, 4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Units, HandoverUnitTest,
                         ::testing::Values(UnitCase{false, 1, 1.0, "millimeter", "mm"},
                                           UnitCase{false, 0, 1.0, "millimeter", "mm"},
                                           UnitCase{true, 1, 25.4, "inch", "in"},
                                           UnitCase{true, 0, 25.4, "inch", "in"}));

TEST_F(CamHandoverTest, LabelsBecomeOutlinesAndOnlyLabelOutlinesKeepTheirMark)
{
    // A part with a label's mark could be mistaken for a label; the mark has to go, and the part
    // has to stay in the cutting toolpath.
    SetLabelMark(wizard.part, 7);
    wizard.part->GetCamAttributes(TRUE);
    auto d = Build(Settings(), false);
    EXPECT_TRUE(OfType(*d, CAD_OBJ_TEXT).empty());
    int marked = 0, unmarked = 0;
    for (CCadObject* o : OfType(*d, CAD_OBJ_POLYLINE))
    {
        (GetLabelMark(*o) ? marked : unmarked)++;
        // every object after the sheet has its CAM record
        EXPECT_NE(o->cam, nullptr);
    }
    // "o" gives two outlines; "i" two pieces with mark 0, besides the mark line.
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(unmarked, 3);
    // a part's stray mark is cleared: it stays a part
    EXPECT_EQ(GetLabelMark(*OfType(*d, CAD_OBJ_REGION)[0]), 0);
    // Index 1 is cutting, after engraving. Two ids mean both regions are cut, including the one
    // that carried the mark, and no label outline is.
    EXPECT_EQ(d->toolpaths.GetAt(1)->ObjectIds.size(), 2u);
}

TEST_F(CamHandoverTest, ErasedObjectsAreLeftOut)
{
    // The flag leaves the object in the wizard's container, so it is the hand-over that has to
    // skip it.
    wizard.square->erased = 1;
    auto d = Build(Settings(), false);
    EXPECT_EQ(OfType(*d, CAD_OBJ_REGION).size(), 1u);
    EXPECT_EQ(d->toolpaths.GetAt(1)->ObjectIds.size(), 1u);
}

struct ArcCase
{
    int polylines, regions;
};

class HandoverArcTest : public CamHandoverTest, public ::testing::WithParamInterface<ArcCase>
{
};

TEST_P(HandoverArcTest, ArcFittingFollowsItsTwoSwitches)
{
    const ArcCase& c = GetParam();
    // Both switches must be set before Build, since the fitting happens during the hand-over.
    g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_POLILINEE = c.polylines;
    g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_REGIONI = c.regions;
    // a region whose outline is a 64-gon
    ASSERT_TRUE(SetRegion(wizard.curves.AddNew(), Polygon64(200, 50, 20)));
    auto d = Build(Settings(), false);
    CCadObject* line = nullptr;
    // Three polylines have mark 0: the two pieces of the "i" and the mark line. With the origin at
    // the centre the mark line starts at 180 - 150 = 30, while the "i" lies near -50, so 25
    // separates them. Another origin or sheet width needs another limit.
    for (CCadObject* o : OfType(*d, CAD_OBJ_POLYLINE))
        if (GetLabelMark(*o) == 0 && Extents(o).left > 25)
            line = o;
    ASSERT_NE(line, nullptr);
    const std::vector<CCadObject*> regions = OfType(*d, CAD_OBJ_REGION);
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(!line->HasOnlyStraightSegments(nullptr), c.polylines != 0);
    // The region added above comes third. The other two have square corners and would show no arcs
    // under either switch.
    EXPECT_EQ(!regions[2]->HasOnlyStraightSegments(regions[2]->GetGeometry(0)), c.regions != 0);
    // fitting keeps the shape within the tolerance
    EXPECT_NEAR(Extents(line).right - Extents(line).left, 40, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Switches, HandoverArcTest,
                         ::testing::Values(ArcCase{1, 1}, ArcCase{0, 1}, ArcCase{1, 0}, ArcCase{0, 0}));

struct BridgeCase
{
    const char* what;
    // byDistance chooses the rule: fixed counts when it is 0, minimum, maximum and distanceMM when
    // it is 1.
    int byDistance, fixed, minimum, maximum;
    double distanceMM;
    int islands;
    bool inches;
    // Expected number of bridges on the part's outline, its two holes and the square's outline.
    int partOutline, bigHole, smallHole, square;
};

class HandoverBridgeTest : public CamHandoverTest, public ::testing::WithParamInterface<BridgeCase>
{
};

TEST_P(HandoverBridgeTest, PartsGetTheirBridges)
{
    const BridgeCase& c = GetParam();
    CCamJobSettings s = Settings();
    s.TipoNumBridges = c.byDistance;
    s.NumeroBridges = c.fixed;
    s.NumMinBridges = c.minimum;
    s.NumMaxBridges = c.maximum;
    s.DistanzaBridgesMM = c.distanceMM;
    s.m_ApplyBridgesToIslands = c.islands;
    // a bridge left on a part by an earlier edit is dropped
    wizard.part->GetCamAttributes(TRUE)->Bridges.AddBridge(MakeVertex(0, 0), 1, 5, 1);
    auto d = Build(s, c.inches);
    const std::vector<CCadObject*> regions = OfType(*d, CAD_OBJ_REGION);
    ASSERT_EQ(regions.size(), 2u);
    // Contour -1 is the outline; 0 and up are the holes in their order.
    auto count = [](CCadObject* r, int contour)
    {
        int n = 0;
        for (const auto& b : r->cam->Bridges)
            n += b->Contour == contour;
        return n;
    };
    // By distance, the count is length over spacing, raised to the minimum and then cut to the
    // maximum. At 40 mm, lengths 200, 120 and 160 give 5, 3 and 4. With minimum 4 and maximum 2,
    // the hole's 3 becomes 4 and then all three end at 2. Distance 0 cannot be divided by and
    // gives the minimum.
    EXPECT_EQ(count(regions[0], -1), c.partOutline) << c.what;
    EXPECT_EQ(count(regions[0], 0), c.bigHole) << c.what;
    EXPECT_EQ(count(regions[0], 1), c.smallHole) << c.what;
    // The part has contours -1, 0 and 1 only, so a bridge found on contour 5 would be a leftover.
    EXPECT_EQ(count(regions[0], 5), 0) << c.what;
    EXPECT_EQ(count(regions[1], -1), c.square) << c.what;
    const double f = c.inches ? 25.4 : 1.0;
    // Unlike the toolpath depths, bridge sizes are converted to the drawing's unit: 5.08 mm
    // becomes 0.2 in and the 2.54 mm height 0.1 in.
    for (const auto& b : regions[0]->cam->Bridges)
        EXPECT_NEAR(b->Length, 5.08 / f, 1e-12);
    EXPECT_NEAR(regions[0]->cam->Bridges.Height, 2.54 / f, 1e-12);
    // the label outlines are no parts
    for (CCadObject* o : OfType(*d, CAD_OBJ_POLYLINE))
        EXPECT_EQ(o->cam->Bridges.GetSize(), 0);
}

// Outline 200 mm, big hole 120 mm, small hole 20 mm, square 160 mm.
INSTANTIATE_TEST_SUITE_P(
    Rules, HandoverBridgeTest,
    ::testing::Values(BridgeCase{"fixed 4, islands of 25 mm", 0, 4, 1, 9, 40, 1, false, 4, 4, 0, 4},
                      BridgeCase{"fixed 4 in inches", 0, 4, 1, 9, 40, 1, true, 4, 4, 0, 4},
                      BridgeCase{"islands off", 0, 3, 1, 9, 40, 0, false, 3, 0, 0, 3},
                      BridgeCase{"every 40 mm", 1, 0, 1, 20, 40, 1, false, 5, 3, 0, 4},
                      BridgeCase{"every 40 mm in inches", 1, 0, 1, 20, 40, 1, true, 5, 3, 0, 4},
                      BridgeCase{"maximum wins over minimum", 1, 0, 4, 2, 40, 1, false, 2, 2, 0, 2},
                      BridgeCase{"distance 0 takes the minimum", 1, 0, 3, 20, 0, 1, false, 3, 3, 0, 3}));

TEST_F(CamHandoverTest, BridgesLieHalfASpacingFromTheOutlineStart)
{
    CCamJobSettings s = Settings();
    // Origin at column 0, row 0 applies no shift, so the expected anchors can be read in the
    // wizard's own coordinates.
    s.OriginColumn = 0;
    s.OriginRow = 0;
    auto d = Build(s, false);
    CCadObject* square = OfType(*d, CAD_OBJ_REGION)[1];
    // 160 mm from (130, 10) counter-clockwise: 4 bridges at 20, 60, 100, 140 mm
    const std::vector<std::pair<double, double>> expected = {{150, 10}, {170, 30}, {150, 50}, {130, 30}};
    // Spacing is 160 / 4 = 40, and the first bridge sits at half of it. Distance 60 is the 40 mm
    // bottom side plus 20 up the right side, hence (170, 30). On this square each bridge falls at
    // the middle of a side.
    ASSERT_EQ(square->cam->Bridges.GetSize(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(square->cam->Bridges.GetAt(i)->Anchor.x, expected[i].first, 1e-6) << i;
        EXPECT_NEAR(square->cam->Bridges.GetAt(i)->Anchor.y, expected[i].second, 1e-6) << i;
    }
}

TEST_F(CamHandoverTest, BridgesOffLeaveThePartsWithout)
{
    CCamJobSettings s = Settings();
    s.ApplyBridges = 0;
    auto d = Build(s, false);
    // The parts still have their CAM record; just its bridge list is empty.
    for (CCadObject* r : OfType(*d, CAD_OBJ_REGION))
        EXPECT_EQ(r->cam->Bridges.GetSize(), 0);
}

TEST_F(CamHandoverTest, ResultWithoutRegionsGivesAnEmptyCuttingToolpath)
{
    for (CCadObject* o : wizard.curves)
        if (o->GetType() == CAD_OBJ_REGION)
            o->erased = 1;
    auto d = Build(Settings(), false);
    // The cutting toolpath is made even with nothing to cut, so its place after engraving does not
    // depend on the content.
    ASSERT_EQ(d->toolpaths.GetSize(), 2);
    EXPECT_TRUE(d->toolpaths.GetAt(1)->ObjectIds.empty());
    EXPECT_EQ(d->toolpaths.GetAt(0)->ObjectIds.size(), 2u);

    // no container at all: the sheet and one empty toolpath
    auto empty = std::make_unique<CCamDrawing>();
    // A null container is accepted: the drawing holds the sheet alone, and both toolpaths exist
    // without objects.
    BuildCamProjectFromHandover(empty.get(), "Empty", nullptr, Settings(), false);
    ASSERT_NE(empty->GetCurves(), nullptr);
    EXPECT_EQ(empty->GetCurves()->GetSize(), 1);
    ASSERT_EQ(empty->toolpaths.GetSize(), 2);
    EXPECT_TRUE(empty->toolpaths.GetAt(0)->ObjectIds.empty());
    EXPECT_TRUE(empty->toolpaths.GetAt(1)->ObjectIds.empty());
}

TEST_F(CamHandoverTest, DocumentTakesTheSlotAndAsksToBeSaved)
{
    // The seams are global, so they go back to their defaults first and nothing set earlier can
    // interfere.
    CamDocumentSeams() = CCamDocumentSeams();
    int taken = 0;
    bool jobAsked = false;
    // Returning false stands for a cancelled job dialog; the flag records that the document asked.
    CamDocumentSeams().chooseJob = [&](CNewCamJob*)
    {
        jobAsked = true;
        return false;
    };
    CamDocumentSeams().takeHandover = [&](CString* name, CGVKCurves** curves, CCamJobSettings* settings)
    {
        // Works once, like a slot that is emptied by reading: the first call sees 0 and fills the
        // outputs, later calls return false.
        if (taken++)
            return false;
        *name = "Fuse_2";
        *curves = &wizard.curves;
        *settings = Settings();
        return true;
    };
    CDialUnitaMisura* savedUnit = g_pUnitHelper;
    CDialUnitaMisura inch;
    inch.SetUnitCode(CDialUnitaMisura::kInches);
    g_pUnitHelper = &inch;
    CDocCam doc;
    const BOOL made = doc.OnNewDocument();
    // Restored before the assertion, because a failing ASSERT returns at once and would leave the
    // global pointing at the local object.
    g_pUnitHelper = savedUnit;
    ASSERT_TRUE(made);
    EXPECT_FALSE(jobAsked);
    EXPECT_STREQ(doc.GetTitle().GetString(), "Fuse_2");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetDrawing()->modifiedCount, 1);
    // The unit comes from the global unit helper, not from the job settings.
    EXPECT_EQ(doc.GetDrawing()->GetCurves()->unitFactor, 25.4);
    EXPECT_EQ(doc.GetDrawing()->toolpaths.GetSize(), 2);
    EXPECT_GE(doc.GetDrawing()->GetCurves()->GetCurrentPrintAreaId(nullptr), 0);
    // the wizard keeps its container
    EXPECT_GT(wizard.curves.GetSize(), 0);

    // an empty slot asks for the job
    CDocCam second;
    // The slot is now empty, so the document falls back to the job dialog, and its refusal makes
    // the new document fail.
    EXPECT_FALSE(second.OnNewDocument());
    EXPECT_TRUE(jobAsked);
    // The lambdas hold references to this test's locals and must be gone before a later test calls
    // them.
    CamDocumentSeams() = CCamDocumentSeams();
}
} // namespace
