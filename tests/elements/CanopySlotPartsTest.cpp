// The canopy slot's covers, cutting jig, mold and 3D preview on the box fixture (a straight
// box 80 wide from -50 to 50 between the stations 100 and 900) with the slot from (300, 40) to
// (700, 40): the fuselage above the slot line is 10 high.
#include "BoxFixture.h"
#include "FormerCutFixture.h"
#include "MoldTestSupport.h"
#include "WingSlotSupport.h"

#include "core/ModelProgress.h"
#include "elements/CanopySlots.h"
#include "elements/Group3D.h"
#include "elements/SceneData3D.h"
#include "project/PreviewCustomization.h"
#include "stl/StlBoolean.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace
{
constexpr double kPi = std::numbers::pi;
const double kCos45 = std::cos(kPi / 4), kCos30 = std::cos(kPi / 6);

CRectD Ext(const CCadObject& o)
{
    CRectD r;
    const_cast<CCadObject&>(o).GetExtents(&r);
    return r;
}

bool Inside(CCadObject& o, double x, double y)
{
    return o.GetType() == CAD_OBJ_REGION && o.IsPointInRegion(x, y);
}

// A point of the plane of a plate leaning by a about p, given in the plate's own (along,
// up) frame.
VERTEX Leaning(VERTEX p, double a, double along, double up)
{
    return V(p.x + along * std::cos(a) - up * std::sin(a), p.y + along * std::sin(a) + up * std::cos(a));
}

class CanopyParts : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        box = OpenBox();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(ComputeFormers(*box));
        ASSERT_TRUE(box->Formers.CreateShapes(FALSE));
        slot = box->CanopySlots.AddNew();
        slot->PFrontMM = V(300, 40);
        slot->PRearMM = V(700, 40);
    }
    // Only the opening: the slot line, the region and the solid, the slot made valid.
    void BuildOpening()
    {
        ASSERT_TRUE(slot->BuildSlotOutline(box.get()));
        ASSERT_TRUE(slot->BuildCutRegion());
        ASSERT_TRUE(slot->BuildSlotSolid(box.get()));
        slot->Valid = 1;
    }
    std::unique_ptr<CProgetto> box;
    CCanopySlot* slot = nullptr;
    MessageRecorder messages;
};

// The box's fuselage as the mold: 80 x 100 from 100 to 900.
void BoxMold(CStlFile* mold)
{
    mold->solids.RemoveAll();
    ASSERT_TRUE(AddBoxSolid(mold->solids.AddNew(), 100, 900, -40, 40, -50, 50));
}
} // namespace

TEST_F(CanopyParts, CoversAndJigOnTheBox)
{
    ASSERT_TRUE(slot->Process(box.get()));
    ASSERT_EQ(slot->Mold.solids.GetSize(), 1);
    // Front and rear covers: the section above the slot point, 80 wide and 10 high measured
    // along the leaning plane.
    struct CoverCase
    {
        int type;
        double width, height, bottom;
    };
    const CoverCase covers[] = {{0, 80, 10 / kCos45, 40}, {2, 80, 10 / kCos30, 40}};
    for (const CoverCase& c : covers)
    {
        SCOPED_TRACE(c.type);
        const CRectD r = Ext(slot->Covers[c.type]);
        EXPECT_NEAR(r.Width(), c.width, 0.05);
        EXPECT_NEAR(r.Height(), c.height, 0.05);
        EXPECT_NEAR(r.bottom, c.bottom, 1e-6);
        EXPECT_NEAR(std::fabs(slot->Covers[c.type].GetArea()), c.width * c.height, 1.0);
        EXPECT_EQ(slot->Covers[c.type].GetRegionFillColor(), 140);
        EXPECT_NEAR(std::fabs(slot->CoversCut[c.type].GetArea()), c.width * c.height, 1.0);
    }
    // The bottom cover: the slot line along the first axis from 300 to 700.
    const CRectD b = Ext(slot->Covers[1]);
    EXPECT_NEAR(b.left, 300, 0.05);
    EXPECT_NEAR(b.right, 700, 0.05);
    EXPECT_NEAR(b.Height(), 80, 0.05);
    // The strip: from the first former (50) to 10 past where the rear plate reaches its top,
    // J = 20 above the upper outline.
    const CRectD s = Ext(slot->JigParts[1]);
    EXPECT_NEAR(s.left, 50, 1e-6);
    EXPECT_NEAR(s.right, 700 + std::tan(kPi / 6) * (10 / kCos30 + 20) + 10, 1e-6);
    EXPECT_NEAR(s.top, 70, 1e-6);
    EXPECT_TRUE(Inside(slot->JigParts[1], 500, 60));
    EXPECT_FALSE(Inside(slot->JigParts[1], 500, 45));
    // Its slots: the front plate's from 300 to 303 before the lean, the rear one's from 697
    // to 700, each from the strip's middle up.
    struct NotchCase
    {
        const char* name;
        VERTEX pivot;
        double lean, inside, outside, up;
    };
    const NotchCase notches[] = {{"front", V(300, 40), kPi / 4, 1.5, -1.5, 35},
                                 {"rear", V(697, 40), -kPi / 6, 1.5, 4.5, 30}};
    for (const NotchCase& n : notches)
    {
        SCOPED_TRACE(n.name);
        // Up the plate into the strip's upper half.
        const VERTEX in = Leaning(n.pivot, n.lean, n.inside, n.up);
        const VERTEX out = Leaning(n.pivot, n.lean, n.outside, n.up);
        EXPECT_FALSE(Inside(slot->JigParts[1], in.x, in.y));
        EXPECT_TRUE(Inside(slot->JigParts[1], out.x, out.y));
    }
    // The end plates: cover width + J wide, from the slot point up by the cover and the
    // strip's height along the plate; saddled over the fuselage and slotted in the middle.
    struct PlateCase
    {
        int type;
        double height;
    };
    const PlateCase plates[] = {{0, 10 / kCos45 + 20 / kCos45}, {2, 10 / kCos30 + 20 / kCos30}};
    for (const PlateCase& p : plates)
    {
        SCOPED_TRACE(p.type);
        CCadObject& plate = slot->JigParts[p.type];
        const CRectD r = Ext(plate);
        EXPECT_NEAR(r.Width(), 100, 0.05);
        EXPECT_NEAR(r.bottom, 40, 1e-6);
        EXPECT_NEAR(r.Height(), p.height, 0.05);
        EXPECT_EQ(plate.GetRegionFillColor(), 3);
        EXPECT_FALSE(Inside(plate, 0, 45));                            // the saddle
        EXPECT_TRUE(Inside(plate, 45, 45));                            // beside the fuselage
        EXPECT_FALSE(Inside(plate, 0, r.bottom + p.height * 0.5 + 5)); // the slot
        EXPECT_TRUE(Inside(plate, 5, r.bottom + p.height * 0.5 + 5));
    }
}

TEST_F(CanopyParts, CoverAndPlateEdgeCases)
{
    BuildOpening();
    BoxMold(&slot->Mold);
    CStlSolid* mold = slot->Mold.solids.GetAt(0);
    const double h = 10 / kCos45;
    // Enlarging below 0.1 leaves the plain section; 2 mm grows it on every side but the cut.
    struct EnlargeCase
    {
        double enlarge, left, right, top;
    };
    const EnlargeCase enlarge[] = {{0.05, -40, 40, 40 + h}, {2.0, -42, 42, 40 + h + 2}};
    for (const EnlargeCase& c : enlarge)
    {
        SCOPED_TRACE(c.enlarge);
        slot->CoversEnlargeMM[0] = c.enlarge;
        ASSERT_TRUE(slot->BuildCover(mold, 0, slot->PFrontMM, slot->AngleFront));
        const CRectD r = Ext(slot->Covers[0]);
        EXPECT_NEAR(r.left, c.left, 0.01);
        EXPECT_NEAR(r.right, c.right, 0.01);
        EXPECT_NEAR(r.top, c.top, 0.01);
        EXPECT_NEAR(r.bottom, 40, 1e-6);
    }
    slot->CoversEnlargeMM[0] = 0;
    ASSERT_TRUE(slot->BuildCover(mold, 0, slot->PFrontMM, slot->AngleFront));

    // Cut-out shapes over the whole bottom cover: the cut-out list keeps a part that a
    // subtraction would empty, so the cut cover is the uncut plate or nothing, never a piece;
    // the uncut plate stays in Covers.
    ASSERT_TRUE(slot->BuildBottomCover(mold));
    CAllegg* all = slot->CoversAlleggs[1].AddNew();
    all->SetRectangleShape(V(500, 340), 1000, 400, 0);
    all->valid = 1;
    if (slot->ApplyCoverCutOuts(1))
    {
        EXPECT_NEAR(std::fabs(slot->CoversCut[1].GetArea()), 32000, 1);
    }
    else
    {
        EXPECT_EQ(slot->CoversCut[1].GetType(), CAD_OBJ_EMPTY);
    }
    EXPECT_NEAR(std::fabs(slot->Covers[1].GetArea()), 32000, 1);
    // A small hole keeps the largest piece with the hole.
    slot->CoversAlleggs[1].RemoveAll();
    CAllegg* hole = slot->CoversAlleggs[1].AddNew();
    hole->SetRectangleShape(V(500, 340), 20, 10, 0);
    hole->valid = 1;
    EXPECT_TRUE(slot->ApplyCoverCutOuts(1));
    EXPECT_NEAR(std::fabs(slot->CoversCut[1].GetArea()), 32000 - 200, 1);
    EXPECT_EQ(slot->CoversCut[1].GetRegionFillColor(), 140);

    // Without a former above 0.1 the strip starts where the upper outline starts.
    ASSERT_TRUE(slot->BuildVerticalJigElement(box.get()));
    EXPECT_NEAR(Ext(slot->JigParts[1]).left, box->Formers.GetAt(0)->PosMM, 1e-6);
    const double first = box->Formers.GetAt(0)->PosMM;
    box->Formers.GetAt(0)->PosMM = 0.1;
    ASSERT_TRUE(slot->BuildVerticalJigElement(box.get()));
    box->Formers.GetAt(0)->PosMM = first;
    EXPECT_NEAR(Ext(slot->JigParts[1]).left, 0, 1e-6);

    // The plate's strip height: the crossings of the edge line with the strip (built 20
    // high), or J / cos(a) when the line misses it.
    slot->CuttingJigHeightMM = 10;
    ASSERT_TRUE(slot->BuildEndJigElement(mold, 0, slot->PFrontMM, slot->AngleFront));
    EXPECT_NEAR(Ext(slot->JigParts[0]).top, 40 + h + 20 / kCos45, 0.01);
    slot->JigParts[1].Clear(FALSE, FALSE);
    ASSERT_TRUE(slot->BuildEndJigElement(mold, 0, slot->PFrontMM, slot->AngleFront));
    EXPECT_NEAR(Ext(slot->JigParts[0]).top, 40 + h + 10 / kCos45, 0.01);

    // A cover thinner than 0.1 or none at all: no plate, no failure.
    SetRectRegion(&slot->Covers[0], -0.04, 40, 0.04, 50);
    EXPECT_TRUE(slot->BuildEndJigElement(mold, 0, slot->PFrontMM, slot->AngleFront));
    EXPECT_EQ(slot->JigParts[0].GetType(), CAD_OBJ_EMPTY);
    slot->Covers[0].Clear(FALSE, FALSE);
    EXPECT_TRUE(slot->BuildEndJigElement(mold, 0, slot->PFrontMM, slot->AngleFront));
    EXPECT_EQ(slot->JigParts[0].GetType(), CAD_OBJ_EMPTY);
    // A mold that misses the plane leaves the cover empty.
    EXPECT_FALSE(slot->BuildCover(mold, 2, V(2000, 40), slot->AngleRear));
    EXPECT_EQ(slot->Covers[2].GetType(), CAD_OBJ_EMPTY);
}

TEST_F(CanopyParts, BadJigAndCoverValuesBuildNothingHalfway)
{
    BuildOpening();
    BoxMold(&slot->Mold);
    CStlSolid* mold = slot->Mold.solids.GetAt(0);
    ASSERT_TRUE(slot->BuildCover(mold, 0, slot->PFrontMM, slot->AngleFront));
    struct Case
    {
        const char* name;
        double height, thickness, enlarge;
    };
    const Case cases[] = {
        {"jig height 0", 0, 3, 0},
        {"jig height negative", -5, 3, 0},
        {"jig thickness 0", 20, 0, 0},
        {"enlarge 1e6", 20, 3, 1e6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        slot->CuttingJigHeightMM = c.height;
        slot->CuttingJigThicknessMM = c.thickness;
        slot->CoversEnlargeMM[2] = c.enlarge;
        slot->BuildCover(mold, 2, slot->PRearMM, slot->AngleRear);
        if (c.enlarge > 1)
        {
            // Either nothing or the whole enlarged plate above the slot point.
            if (slot->Covers[2].GetType() == CAD_OBJ_REGION)
            {
                EXPECT_GE(Ext(slot->Covers[2]).bottom, 40 - 1e-6);
            }
        }
        const BOOL strip = slot->BuildVerticalJigElement(box.get());
        const BOOL plate = slot->BuildEndJigElement(mold, 0, slot->PFrontMM, slot->AngleFront);
        if (c.height <= 0)
        {
            EXPECT_FALSE(strip);
            EXPECT_EQ(slot->JigParts[1].GetType(), CAD_OBJ_EMPTY);
        }
        if (c.height <= 0 || c.thickness <= 0)
        {
            EXPECT_FALSE(plate);
            EXPECT_EQ(slot->JigParts[0].GetType(), CAD_OBJ_EMPTY);
        }
    }
}

// The bulk mold on the box: the fuselage inside the opening, 80 wide, 10 high from 290 to
// 705.77 with the leaning ends; admesh finds it closed.
TEST_F(CanopyParts, BulkMoldIsTheFuselageInsideTheOpening)
{
    slot->CREATE_STL = 1;
    slot->BULK_STL = 1;
    ASSERT_TRUE(slot->Process(box.get()));
    ASSERT_EQ(slot->MoldParts.solids.GetSize(), 1);
    const double expected = 80 * 10 * (400 + (10 + 10 * std::tan(kPi / 6)) / 2);
    EXPECT_NEAR(expected, 326310, 1);
    CStlSolid* mold = slot->MoldParts.solids.GetAt(0);
    EXPECT_NEAR(std::fabs(mold->GetVolume(1)), expected, expected * 0.005);
    const std::string path = dir.file("mold.stl");
    ASSERT_TRUE(WriteTestStl(path, *mold));
    const AdmeshReport report = RunAdmesh(path);
    ASSERT_TRUE(report.ran);
    EXPECT_TRUE(report.Closed());
    EXPECT_NEAR(report.volume, expected, expected * 0.005);
}

TEST_F(CanopyParts, MoldOptions)
{
    BuildOpening();
    BoxMold(&slot->Mold);
    int windows = 0;
    struct Counter : CModelProgress
    {
        bool Step(long long, long long) override { return true; }
    };
    SetModelProgressFactory(
        [&](const CModelProgressRequest&)
        {
            ++windows;
            return std::make_unique<Counter>();
        });
    for (int bulk : {0, 1})
    {
        slot->CREATE_STL = 0;
        slot->BULK_STL = bulk;
        slot->MoldParts.solids.AddNew();
        EXPECT_TRUE(slot->BuildMold(box.get()));
        EXPECT_EQ(slot->MoldParts.solids.GetSize(), 0);
    }
    EXPECT_EQ(windows, 0);
    slot->CREATE_STL = 1;
    slot->BULK_STL = 1;
    EXPECT_TRUE(slot->BuildMold(box.get()));
    EXPECT_EQ(slot->MoldParts.solids.GetSize(), 1);
    EXPECT_EQ(windows, 1);
    // No fuselage mold: nothing, and the slot stays as it was.
    slot->Mold.solids.RemoveAll();
    EXPECT_FALSE(slot->BuildMold(box.get()));
    EXPECT_EQ(slot->MoldParts.solids.GetSize(), 0);
    EXPECT_EQ(slot->Valid, 1);
    SetModelProgressFactory({});
}

// The shell mold from hand-made sheeting meshes: a top plate 3 thick (in one or two pieces)
// and the side plate 3 thick on the left.
TEST_F(CanopyParts, ShellMoldPieces)
{
    BuildOpening();
    slot->CREATE_STL = 1;
    slot->BULK_STL = 0;
    auto meshes = [&](bool twoUpper)
    {
        box->UpperBaseMesh.solids.RemoveAll();
        box->SideBaseMesh[0].solids.RemoveAll();
        if (twoUpper)
        {
            AddBoxSolid(box->UpperBaseMesh.solids.AddNew(), 100, 500, -40, 40, 47, 50);
            AddBoxSolid(box->UpperBaseMesh.solids.AddNew(), 500, 900, -40, 40, 47, 50);
        }
        else
            AddBoxSolid(box->UpperBaseMesh.solids.AddNew(), 100, 900, -40, 40, 47, 50);
        AddBoxSolid(box->SideBaseMesh[0].solids.AddNew(), 100, 900, 37, 40, -50, 50);
    };
    struct Case
    {
        const char* name;
        bool twoUpper;
        int answer; // IDYES or IDNO; 0: no question
        int pieces;
    };
    const Case cases[] = {
        {"two upper pieces", true, 0, 4},
        {"one upper piece, No", false, IDNO, 3},
        {"one upper piece, Yes", false, IDYES, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        meshes(c.twoUpper);
        std::vector<std::string> questions;
        SetMessageBoxHandler(
            [&](const CString& text, UINT)
            {
                questions.push_back(text.GetString());
                return c.answer;
            });
        EXPECT_TRUE(slot->BuildMold(box.get()));
        SetMessageBoxHandler({});
        ASSERT_EQ(slot->MoldParts.solids.GetSize(), c.pieces);
        if (!c.answer)
        {
            EXPECT_TRUE(questions.empty());
        }
        else
        {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions[0], "I created:\n1 Upper side(s)\n2 Lateral side(s)\nDo you want I try to "
                                    "attach them in a single part?");
        }
        CBox3D b;
        if (c.answer == IDNO)
        {
            // The lateral piece, its mirrored twin, then the upper piece.
            slot->MoldParts.solids.GetAt(0)->GetBounds(&b);
            EXPECT_NEAR(b.minY, 37, 1e-6);
            slot->MoldParts.solids.GetAt(1)->GetBounds(&b);
            EXPECT_NEAR(b.maxY, -37, 1e-6);
            EXPECT_GT(slot->MoldParts.solids.GetAt(1)->GetVolume(0), 0);
            slot->MoldParts.solids.GetAt(2)->GetBounds(&b);
            EXPECT_NEAR(b.minZ, 47, 1e-6);
        }
        if (c.answer == IDYES)
        {
            // One part across the fuselage, the top 0.2 mm down.
            slot->MoldParts.solids.GetAt(0)->GetBounds(&b);
            EXPECT_NEAR(b.minY, -40, 1e-6);
            EXPECT_NEAR(b.maxY, 40, 1e-6);
            EXPECT_NEAR(b.maxZ, 50, 1e-6);
        }
        if (c.twoUpper)
        {
            slot->MoldParts.solids.GetAt(2)->GetBounds(&b);
            EXPECT_NEAR(b.minZ, 47, 1e-6);
            EXPECT_NEAR(b.maxX, 500, 1e-6);
        }
    }
}

TEST_F(CanopyParts, PreviewOfLayerEight)
{
    ASSERT_TRUE(slot->Process(box.get()));
    CStlSolidList& parts = slot->MoldParts.solids;
    for (int i = 0; i < 3; ++i)
        AddBoxSolid(parts.AddNew(), 300 + 100 * i, 350 + 100 * i, -10, 10, 40, 50);
    struct Case
    {
        const char* name;
        bool optionOn;
        int molds;
        std::vector<std::string> moldNames;
    };
    const Case cases[] = {
        {"three pieces", true, 3, {"Canopy Mold #1", "Canopy Mold #2", "Canopy Mold #3"}},
        {"one piece, option off", false, 1, {"Canopy Mold"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        while (parts.GetSize() > c.molds)
            parts.RemoveLast();
        CSceneData3D scene;
        CPreviewCustomization options;
        options.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = c.optionOn ? 1 : 0;
        box->CanopySlots.AddToPreview3D(&options, &scene, 0, TRUE, TRUE);
        CGroup3D* group = scene.groups.FindOrAdd(CProgetto::Get3DLayerName(8), false);
        ASSERT_NE(group, nullptr);
        int covers = 0, jigs = 0;
        for (int i = 0; i < group->polylines.GetSize(); ++i)
        {
            CPolyline3D* p = group->polylines.GetAt(i);
            const std::string name = p->name.GetString();
            const bool cover = name.find("cover") != std::string::npos;
            covers += cover;
            jigs += !cover;
            EXPECT_EQ(p->visible, c.optionOn ? 1 : 0) << name;
        }
        EXPECT_GT(covers, 0);
        EXPECT_GT(jigs, 0);
        ASSERT_EQ(group->solids.GetSize(), c.molds);
        for (int i = 0; i < c.molds; ++i)
        {
            CSolid3D* s = group->solids.GetAt(i);
            EXPECT_EQ(std::string(s->name.GetString()), c.moldNames[static_cast<size_t>(i)]);
            EXPECT_EQ(s->visible, 1);
            EXPECT_EQ(s->mirrorY, 0);
            double x = 0, y = 0, z = 0;
            s->transform.TransformPoint(x, y, z);
            EXPECT_NEAR(z, 100, 1e-9);
        }
        // A second preview of the same data adds nothing.
        const int before = group->polylines.GetSize();
        box->CanopySlots.AddToPreview3D(&options, &scene, -1, TRUE, FALSE);
        EXPECT_EQ(group->polylines.GetSize(), before);
        EXPECT_EQ(group->solids.GetSize(), c.molds);
    }
}
