// Explode: decompositions into new entities and conversions in place.
#include "CadTestSupport.h"
#include "GeometryTestSupport.h"
#include "TempDir.h"

#include "core/Globals.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "styles/TextStyle.h"

namespace
{
// Gives the tests an output container and clears the message box handler after each one. The
// handler is shared by the whole program, so one left behind would answer for later tests.
class Explode : public CadTest
{
protected:
    void TearDown() override { SetMessageBoxHandler({}); }
    CGVKCurves out;
};

// A circle needs two calls. The first turns it into a polyline of straight segments, keeps its id,
// colour and cam attributes, and returns false because no pieces were made. The second gives one
// line per segment, and each line takes over the colour and has cam attributes.
TEST_F(Explode, CircleBecomesAPolylineInPlaceThenLines)
{
    CCadObject* c = out.AddNew();
    c->SetCircle({0, 0}, 10);
    c->color = 3;
    c->GetCamAttributes(TRUE);
    const int id = c->id;
    EXPECT_TRUE(c->CanExplode());
    CGVKCurves pieces;
    EXPECT_FALSE(c->Explode(&pieces, nullptr, 1));
    EXPECT_EQ(pieces.GetSize(), 0);
    EXPECT_EQ(c->type, CAD_OBJ_POLYLINE);
    EXPECT_EQ(c->id, id);
    EXPECT_EQ(c->color, 3);
    EXPECT_NE(c->GetCamAttributes(FALSE), nullptr);
    EXPECT_TRUE(c->HasOnlyStraightSegments(nullptr));
    // Straight segments only approximate the circle, so the area may be off by one percent.
    EXPECT_NEAR(c->GetArea(), 100 * std::numbers::pi, 100 * std::numbers::pi * 0.01);
    const int segments = c->GetSegmentCount();
    EXPECT_TRUE(c->Explode(&pieces, nullptr, 1));
    ASSERT_EQ(pieces.GetSize(), segments);
    for (CCadObject* p : pieces)
    {
        EXPECT_EQ(p->type, CAD_OBJ_LINE);
        EXPECT_EQ(p->color, 3);
        EXPECT_NE(p->GetCamAttributes(FALSE), nullptr);
    }
}

// CanExplode goes by the kind of entity, not by what would come out, so a plain line answers yes
// and is then left unchanged.
TEST_F(Explode, LineWithoutStrokesIsExplodableButGivesNothing)
{
    CCadObject line;
    line.SetLine(VERTEX{0, 0, 1, 0, 0}, VERTEX{1, 0, 1, 0, 0}, CAD_OBJ_LINE);
    EXPECT_TRUE(line.CanExplode());
    EXPECT_FALSE(line.Explode(&out, nullptr, 1));
    EXPECT_EQ(out.GetSize(), 0);
    EXPECT_EQ(line.type, CAD_OBJ_LINE);
}

TEST_F(Explode, PolylineGivesOneEntityPerSegmentLongEnough)
{
    CCadObject p;
    // The point (5, 0) is given twice. The segment between the two has no length and makes no
    // entity, so three lines and an arc give three pieces.
    MakePolyline(&p, {{0, 0}, {5, 0}, {5, 0}, {5, 5}});
    p.AppendArcThrough({5, 5}, {2.5, 7.5}, {0, 5});
    ASSERT_TRUE(p.Explode(&out, nullptr, 1));
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_EQ(out.GetAt(0)->type, CAD_OBJ_LINE);
    EXPECT_EQ(out.GetAt(1)->type, CAD_OBJ_LINE);
    EXPECT_EQ(out.GetAt(2)->type, CAD_OBJ_ARC);
    // From (5, 5) over (2.5, 7.5) to (0, 5) is half a circle of radius 2.5, hence 2.5 * pi.
    EXPECT_NEAR(out.GetAt(2)->GetLength(), 2.5 * std::numbers::pi, 1e-6);
}

// The outline comes first and the hole after it, each as an entity of its own with its full area:
// 10 * 10 and 4 * 4. The region itself is not changed.
TEST_F(Explode, RegionGivesItsOutlineAndHoles)
{
    CCadObject r;
    ASSERT_TRUE(MakeRegion(&r, Square(0, 0, 10), {Square(3, 3, 4)}));
    ASSERT_TRUE(r.Explode(&out, nullptr, 1));
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 100, 1e-9);
    EXPECT_NEAR(out.GetAt(1)->GetArea(), 16, 1e-9);
    EXPECT_EQ(r.type, CAD_OBJ_REGION);
}

// A text with the regions and holes expected over all its glyphs. The "o" is one region with a
// hole, the "i" is two regions, its dot and its stem, so "i i" gives four.
struct GlyphCase
{
    const char* text;
    int regions;
    int holes;
};

class ExplodeGlyphs : public CadTestWithParam<GlyphCase>
{
};

TEST_P(ExplodeGlyphs, TextBecomesFilledGlyphRegions)
{
    const GlyphCase& k = GetParam();
    CTextStyle style;
    style.fontName = "Arial";
    style.height = 10;
    CCadObject text;
    // Alignment 2 lays the text on its baseline without fitting it to the width.
    text.SetText(k.text, VERTEX{0, 0, 1, 0, 0}, 0, 10, 2, 10, style);
    text.color = 5;
    CGVKCurves out;
    // The result is true for a blank as well, although no region comes out; callers cannot take it
    // as a sign that there are pieces.
    ASSERT_TRUE(text.Explode(&out, nullptr, 1));
    ASSERT_EQ(out.GetSize(), k.regions);
    int holes = 0;
    for (CCadObject* r : out)
    {
        EXPECT_EQ(r->type, CAD_OBJ_REGION);
        EXPECT_EQ(r->color, 5);
        holes += r->GetRegionHoleCount();
        CRectD e;
        r->GetExtents(&e);
        // the glyphs stand on the baseline, "p" from its descender to its top as high as the text
        EXPECT_GT(e.top, 5);
        EXPECT_LT(e.top, 10.5);
        EXPECT_GT(e.bottom, -0.5);
        EXPECT_GT(e.left, 0);
        EXPECT_LT(e.right, 10);
    }
    EXPECT_EQ(holes, k.holes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExplodeGlyphs,
                         ::testing::Values(GlyphCase{"o", 1, 1}, GlyphCase{"i", 2, 0},
                                           // a glyph without outline makes no region
                                           GlyphCase{" ", 0, 0}, GlyphCase{"i i", 4, 0}));

TEST_F(Explode, ExternalReferenceWithEmptyContainerIsReloadedFirst)
{
    // Answers No to any question asked along the way, so that the test does not wait for a user.
    SetMessageBoxHandler([](const CString&, UINT) { return IDNO; });
    TempDir dir;
    const std::string path = dir.file("part.tn1");
    {
        CCadDrawing d;
        d.SetCurves("", nullptr);
        CCadObject* l = d.curves->AddNew();
        l->SetLine(VERTEX{0, 0, 1, 0, 0}, VERTEX{7, 0, 1, 0, 0}, CAD_OBJ_LINE);
        ASSERT_TRUE(d.SaveFile(path.c_str(), FALSE));
    }
    CCadObject x;
    x.type = CAD_OBJ_XREF;
    // Just the path is given. The referenced entities are not loaded yet, and Explode has to fetch
    // them before it can copy anything.
    auto data = std::make_unique<CCadXRefData>();
    data->path = path.c_str();
    x.data = std::move(data);
    ASSERT_TRUE(x.CanExplode());
    ASSERT_TRUE(x.Explode(&out, nullptr, 1));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetLength(), 7, 1e-9);
}

// A file that cannot be found still counts as an explosion: the result is true and the output
// stays empty.
TEST_F(Explode, ExternalReferenceToNoFileGivesNothing)
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDNO; });
    CCadObject x;
    x.type = CAD_OBJ_XREF;
    auto data = std::make_unique<CCadXRefData>();
    data->path = "/nonexistent/none.tn1";
    x.data = std::move(data);
    EXPECT_TRUE(x.Explode(&out, nullptr, 1));
    EXPECT_EQ(out.GetSize(), 0);
}

// Only the type is set, with no curve or data behind it, so both calls have to decide by kind
// before they touch either.
TEST_F(Explode, KindsWithoutARuleAreLeftAlone)
{
    for (short kind : {CAD_OBJ_CONSTRUCTION_LINE, CAD_OBJ_POINT, CAD_OBJ_PRINT_AREA, CAD_OBJ_EMPTY})
    {
        CCadObject e;
        e.type = kind;
        EXPECT_FALSE(e.CanExplode()) << kind;
        EXPECT_FALSE(e.Explode(&out, nullptr, 1)) << kind;
        EXPECT_EQ(e.type, kind);
    }
    EXPECT_EQ(out.GetSize(), 0);
}
} // namespace
