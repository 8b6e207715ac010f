// Parametric cut-out shapes: their settings, their regions, mirrors, the quadrilateral
// checks, shaped holes, webs (against GEOS doing the same) and the cut of a list.
#include "ProjectTestSupport.h"

#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "drawing/CadTextData.h"
#include "platform/ui/StringTable.h"
#include "project/Alleggs.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using Alleggs = ProjectTest;

// Returns the box by value so that a test can check single sides. For the regions here bottom is
// the smaller y and top the larger.
CRectD Extents(CCadObject* o)
{
    CRectD r;
    o->GetExtents(&r);
    return r;
}

// The first corner is repeated at the end to close the ring. The outline is a local object, while
// the region stays in the container and the returned pointer is there for further settings such as
// the layer.
CCadObject* PartRegion(CGVKCurves* c, double x0, double y0, double x1, double y1)
{
    CCadObject outline;
    MakePolyline(&outline, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    CCadObject* r = c->AddNew();
    r->SetRegionFrom(outline, FALSE, FALSE, FALSE);
    return r;
}

// GEOS alone: the hole minus the buffered web lines, each piece opened by r.
double GeosWebbedArea(const CAllegg& item)
{
    GEOSContextHandle_t ctx = GeosContext();
    CCadObject hole;
    // The hole is taken from the shape and not from the item's regions, which already have the
    // webs cut out. That keeps the reference independent of the result it is compared with.
    hole.SetRegionFrom(item.shape, FALSE, FALSE, FALSE);
    GEOSGeometry* rest = hole.CreateGeosGeometry(FALSE);
    CGVKCurves lines;
    item.MakeWebLines(&lines);
    for (CCadObject* l : lines)
    {
        GEOSGeometry* g = l->CreateGeosGeometry(FALSE);
        // The distance is half the thickness because the buffer grows to both sides of the line.
        GEOSGeometry* band = GEOSBuffer_r(ctx, g, item.ThicknessMM / 2, 4);
        GEOSGeometry* d = GEOSDifference_r(ctx, rest, band);
        GEOSGeom_destroy_r(ctx, g);
        GEOSGeom_destroy_r(ctx, band);
        // The old remainder is an input of the difference, so it can be freed only after d has
        // been computed.
        GEOSGeom_destroy_r(ctx, rest);
        rest = d;
    }
    // The radius is half the web thickness but at least 1: thickness 4 gives 2, thickness 1 gives
    // 1.
    const double r = std::max(item.ThicknessMM / 2, 1.0);
    double total = 0;
    for (int i = 0; i < GEOSGetNumGeometries_r(ctx, rest); ++i)
    {
        // Shrinking by r and growing back by r rounds the outer corners and drops parts narrower
        // than 2r. The 64 segments per quarter circle keep the area error far below the tolerance
        // of the comparison. GEOSGetGeometryN_r returns a pointer into its parent, which must not
        // be freed on its own.
        GEOSGeometry* inner = GEOSBuffer_r(ctx, GEOSGetGeometryN_r(ctx, rest, i), -r, 64);
        GEOSGeometry* opened = GEOSBuffer_r(ctx, inner, r, 64);
        // The largest part of the inner offset grows back.
        double best = 0;
        // Shrinking can split a piece at a narrow neck, and then only its largest part counts.
        for (int k = 0; k < GEOSGetNumGeometries_r(ctx, opened); ++k)
        {
            double a = 0;
            GEOSArea_r(ctx, GEOSGetGeometryN_r(ctx, opened, k), &a);
            best = std::max(best, a);
        }
        total += best;
        GEOSGeom_destroy_r(ctx, inner);
        GEOSGeom_destroy_r(ctx, opened);
    }
    GEOSGeom_destroy_r(ctx, rest);
    return total;
}

// A section that does not exist counts as having no keys.
int KeysIn(CIniFile& ini, const char* section)
{
    const CIniSection* s = ini.FindSection(section);
    return s ? static_cast<int>(s->Keys().size()) : 0;
}
} // namespace

TEST_F(Alleggs, ANewItemHasTheReadDefaults)
{
    CAllegg a;
    EXPECT_DOUBLE_EQ(a.ThicknessMM, 10.0);
    EXPECT_EQ(a.ModoAsseSimmetria, 0);
    EXPECT_DOUBLE_EQ(a.Value1MM, 10.0);
    // No shape has been set yet, so there is no region that could make the item valid.
    EXPECT_EQ(a.valid, 0);
}

TEST_F(Alleggs, ListKeysCarryTheNameAndIndexWithoutSeparator)
{
    CAlleggs list;
    list.AddNew()->SetRectangleShape(V(5, 5), 20, 10, 0);
    ASSERT_TRUE(list.AddQuadHole(V(0, 0), V(60, 0), V(60, 40), V(0, 40), 4, 1, kAlleggHole, 0));
    CIniFile ini("unused.ini", 1);
    // A key is the list name, "_#", the index and then the field name directly: CustomAlleggs_#0
    // and TipoGeom make CustomAlleggs_#0TipoGeom.
    list.SaveIni(ini, "Ordinata_#2", "CustomAlleggs");
    EXPECT_EQ(ini.GetInt("Ordinata_#2", "CustomAlleggs_NumItems", 0), 2);
    EXPECT_EQ(ini.GetInt("Ordinata_#2", "CustomAlleggs_#0TipoGeom", -1), kAlleggRectangle);
    EXPECT_EQ(ini.GetString("Ordinata_#2", "CustomAlleggs_#0Value1MM", ""), CString("20.00000000"));
    EXPECT_EQ(ini.GetInt("Ordinata_#2", "CustomAlleggs_#1Shape_Vertici_NumItems", 0), 4);
    // Index 3 is the last corner, so the one radius passed to AddQuadHole has reached it.
    EXPECT_EQ(ini.GetString("Ordinata_#2", "CustomAlleggs_#1Shape_FilletRadiusY3", ""),
              CString("4.00000000"));
    CAlleggs back;
    back.LoadIni(ini, "Ordinata_#2", "CustomAlleggs");
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_NEAR(back.GetAt(0)->area, 200, 1e-9);
    // This area depends on rounded corners and a web, so it is compared with the source item and
    // not with a fixed number.
    EXPECT_NEAR(back.GetAt(1)->area, list.GetAt(1)->area, 1e-6);
    EXPECT_EQ(back.GetAt(1)->TipoWeb, 1);
}

TEST_F(Alleggs, TypesAboveThreeWriteThreeKeysAndAreDroppedOnLoad)
{
    CAllegg five;
    five.TipoGeom = 5;
    CIniFile ini("unused.ini", 1);
    five.SaveIni(ini, "S", "X_#0");
    EXPECT_EQ(KeysIn(ini, "S"), 3);
    // Saving a single item writes no count. Without this key the list would not know that there is
    // an item 0 to look at.
    ini.WriteInt("S", "X_NumItems", 1);
    CAlleggs list;
    list.LoadIni(ini, "S", "X");
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(Alleggs, AHoleOfThreeVerticesIsDroppedOnLoad)
{
    CIniFile ini("unused.ini", 1);
    ini.WriteInt("S", "H_NumItems", 1);
    ini.WriteInt("S", "H_#0TipoGeom", 0);
    ini.WriteInt("S", "H_#0Shape_Vertici_NumItems", 3);
    for (int i = 0; i < 3; ++i)
    {
        // The points are (0, 0), (10, 0) and (20, 10), which do not lie on one line, so it is not
        // a flat outline that gets the item dropped.
        ini.WriteDouble("S", FormatString("H_#0Shape_Vertici_#%i_x", i), i * 10.0);
        ini.WriteDouble("S", FormatString("H_#0Shape_Vertici_#%i_y", i), i == 2 ? 10.0 : 0.0);
    }
    CAlleggs list;
    list.LoadIni(ini, "S", "H");
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(Alleggs, ARectangleAtAngleZeroIsExactlyItsSize)
{
    CAllegg a;
    EXPECT_EQ(a.SetRectangleShape(V(5, 5), 20, 10, 0), 1);
    ASSERT_EQ(a.regions.GetSize(), 1);
    EXPECT_EQ(a.valid, 1);
    EXPECT_DOUBLE_EQ(a.area, 200);
    EXPECT_TRUE(a.shape.showFrame);
    const CRectD r = Extents(a.regions.GetAt(0));
    // The point passed in is the centre: 5 - 20 / 2 = -5 and 5 + 20 / 2 = 15 across, 5 - 10 / 2 =
    // 0 and 5 + 10 / 2 = 10 in height.
    EXPECT_DOUBLE_EQ(r.left, -5);
    EXPECT_DOUBLE_EQ(r.right, 15);
    EXPECT_DOUBLE_EQ(r.bottom, 0);
    EXPECT_DOUBLE_EQ(r.top, 10);
    ASSERT_EQ(a.outlines.GetSize(), 1);
    EXPECT_EQ(a.outlines.GetAt(0)->type, CAD_OBJ_POLYLINE);
    // The outline has just the four corners, without the first one repeated at the end.
    EXPECT_EQ(a.outlines.GetAt(0)->GetVertexCount(), 4);
    EXPECT_EQ(a.regions.GetAt(0)->GetRegionFillColor(), 255);
}

TEST_F(Alleggs, EllipseParametersComeBackFromTheShape)
{
    CAllegg a;
    a.SetEllipseShape(V(10, 20), 30, 10, 0.5);
    // With the sizes cleared, the 30 and 10 expected below can come only from the shape.
    a.Value1MM = a.Value2MM = 0;
    a.UpdateParamsFromShape();
    EXPECT_NEAR(a.PcMM.x, 10, 1e-6);
    EXPECT_NEAR(a.Value1MM, 30, 1e-6);
    EXPECT_NEAR(a.Value2MM, 10, 1e-6);
    EXPECT_NEAR(a.Angolo, 0.5, 1e-6);
    // The full axes are 30 and 10, so the area is pi * 15 * 5, about 235.6. The tolerance leaves
    // room for a curve made of short pieces.
    EXPECT_NEAR(a.area, 3.14159265 * 15 * 5, 1.0);
    EXPECT_FALSE(a.shape.showFrame);
}

TEST_F(Alleggs, BothMirrorsGiveFourRegions)
{
    CAllegg a;
    // The mirror flags are set first because SetRectangleShape builds the regions straight away.
    a.AlsoXMirrored = 1;
    a.AlsoYMirrored = 1;
    a.SetRectangleShape(V(30, 20), 10, 6, 0);
    ASSERT_EQ(a.regions.GetSize(), 4);
    // The rectangle lies clear of both axes, so its copies do not overlap and the area is 4 * 60.
    EXPECT_NEAR(a.area, 240, 1e-9);
    std::vector<std::pair<double, double>> centres;
    for (CCadObject* r : a.regions)
        centres.push_back({Extents(r).CenterPoint().x, Extents(r).CenterPoint().y});
    // Sorting by x and then y makes the check independent of the order in which the mirrored
    // regions were added.
    std::sort(centres.begin(), centres.end());
    const std::vector<std::pair<double, double>> expected{{-30, -20}, {-30, 20}, {30, -20}, {30, 20}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(centres[i].first, expected[i].first, 1e-9);
        EXPECT_NEAR(centres[i].second, expected[i].second, 1e-9);
    }
}

// The corners run from bottom left to bottom right, top right and top left. The value t serves as
// both the web thickness and the corner radius.
struct QuadCase
{
    const char* name;
    GeoPoint p[4];
    double t;
};

class RefusedQuads : public ProjectTest, public testing::WithParamInterface<QuadCase>
{
};

TEST_P(RefusedQuads, AreNotAdded)
{
    const QuadCase& k = GetParam();
    CAlleggs list;
    EXPECT_FALSE(list.AddQuadHole(V(k.p[0].x, k.p[0].y), V(k.p[1].x, k.p[1].y), V(k.p[2].x, k.p[2].y),
                                  V(k.p[3].x, k.p[3].y), k.t, 0, kAlleggHole, 0));
    EXPECT_EQ(list.GetSize(), 0);
}

// With t = 6 the first two cases have a horizontal side only 5 long, and the third has vertical
// sides of 5 and 4. An ordered comparison with NaN is false, so a plain "too short" test would let
// the fourth through. The wedge is 3.5 high on the left and 1 on the right.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedQuads,
    testing::Values(QuadCase{"narrow_bottom", {{0, 0}, {5, 0}, {20, 20}, {0, 20}}, 6},
                    QuadCase{"narrow_top", {{0, 0}, {20, 0}, {5, 20}, {0, 20}}, 6},
                    QuadCase{"both_sides_low", {{0, 0}, {50, 0}, {50, 4}, {0, 5}}, 6},
                    QuadCase{"not_a_number", {{0, 0}, {NAN, 0}, {50, 40}, {0, 40}}, 6},
                    QuadCase{"thin_wedge_pulled_to_nothing", {{0, 0}, {10, 0}, {10, 1}, {0, 3.5}}, 6}),
    [](const testing::TestParamInfo<QuadCase>& i) { return std::string(i.param.name); });

TEST_F(Alleggs, AQuadWithALowRightSideIsPulledTowardsTheLeft)
{
    CAllegg a;
    // The left side is 12 high and the right side only 2, against a radius of 6.
    ASSERT_TRUE(a.SetQuadShape(V(0, 0), V(100, 5), V(100, 7), V(0, 12), 6, 0, kAlleggHole, 0));
    const CCadSmartShapeData* d = a.shape.GetSmartShapeData();
    ASSERT_NE(d, nullptr);
    // One pull: the right corners move to 66 % of the horizontal sides, the right side is 5.4.
    EXPECT_NEAR(d->corners.GetAt(1)->x, 66, 1e-9);
    // The bottom side rises by 5, and 66 % of that is 3.3. The top side falls from 12 by the same
    // 3.3 to 8.7, which leaves 8.7 - 3.3 = 5.4 for the right side.
    EXPECT_NEAR(d->corners.GetAt(1)->y, 3.3, 1e-9);
    EXPECT_NEAR(d->corners.GetAt(2)->y, 8.7, 1e-9);
    EXPECT_DOUBLE_EQ(d->corners.GetAt(0)->x, 0);
    EXPECT_DOUBLE_EQ(d->radiusX[2], 6);
    EXPECT_EQ(a.valid, 1);
}

TEST_F(Alleggs, AShapedHoleWithoutLimitFallsBackToTheUnclippedShape)
{
    CAllegg a;
    ASSERT_TRUE(a.SetQuadShape(V(0, 0), V(60, 0), V(60, 40), V(0, 40), 4, 0, kAlleggShapedHole, 0));
    // Without a limitContainer there is nothing to clip against, so usable stays 0 while the
    // region of the whole shape still makes the item valid.
    EXPECT_EQ(a.usable, 0);
    EXPECT_EQ(a.valid, 1);
    ASSERT_EQ(a.regions.GetSize(), 1);
    CCadObject hole;
    hole.SetRegionFrom(a.shape, FALSE, FALSE, FALSE);
    // Rounded by the web step (r = 2) against the spline corners of radius 4: a sliver.
    EXPECT_NEAR(a.area, hole.GetArea(), hole.GetArea() * 0.001);
}

TEST_F(Alleggs, AShapedHoleIsClippedToTheInsetPart)
{
    CGVKCurves parts;
    PartRegion(&parts, 0, 0, 200, 100);
    CAllegg a;
    // The item keeps a plain pointer, so the parts must outlive it; they are declared first for
    // that reason too. It has to be set before SetQuadShape, which already builds the clipped
    // regions.
    a.limitContainer = &parts;
    ASSERT_TRUE(a.SetQuadShape(V(150, 20), V(260, 20), V(260, 80), V(150, 80), 5, 0, kAlleggShapedHole, 0));
    EXPECT_EQ(a.usable, 1);
    ASSERT_GE(a.regions.GetSize(), 1);
    const CRectD r = Extents(a.regions.GetAt(0));
    // The quadrilateral reaches to 260 but the part ends at 200, and the inset of 5 brings the
    // hole's edge to 195.
    EXPECT_NEAR(r.right, 195, 0.05);
    EXPECT_NEAR(r.left, 150, 0.5);
    // In rib mode the hole reaches over the whole inset height.
    a.RibMode = 1;
    // Changing RibMode leaves the regions as they are until BuildOutline runs again.
    a.BuildOutline();
    ASSERT_GE(a.regions.GetSize(), 1);
    const CRectD rib = Extents(a.regions.GetAt(0));
    // The part is 100 high, so the inset of 5 gives 5 to 95, although the shape itself spans only
    // 20 to 80.
    EXPECT_NEAR(rib.bottom, 5, 0.05);
    EXPECT_NEAR(rib.top, 95, 0.05);
    EXPECT_EQ(a.shape.GetSmartShapeData()->owner, 0);
}

class WebPatterns : public ProjectTest, public testing::WithParamInterface<int>
{
};

TEST_P(WebPatterns, AgreeWithGeosDoingTheSameDifferenceAndBuffers)
{
    CAllegg a;
    ASSERT_TRUE(a.SetQuadShape(V(0, 0), V(60, 0), V(60, 40), V(0, 40), 4, GetParam(), kAlleggHole, 0));
    const double reference = GeosWebbedArea(a);
    // With an empty reference the tolerance below would be 0 and an equally empty result would
    // pass.
    ASSERT_GT(reference, 0);
    EXPECT_NEAR(a.area, reference, reference * 0.001) << "pattern " << GetParam();
    // Indexed by the pattern number: pattern 0 has no webs and leaves one piece, pattern 7 leaves
    // eight.
    const int expectedPieces[9] = {1, 2, 2, 2, 2, 4, 4, 8, 5};
    EXPECT_EQ(a.regions.GetSize(), expectedPieces[GetParam()]);
}

// The end of Range is excluded, so the patterns run from 0 to 8 and match the nine entries of
// expectedPieces.
INSTANTIATE_TEST_SUITE_P(All, WebPatterns, testing::Range(0, 9));

TEST_F(Alleggs, WebsOnARegionNarrowerThanOneAndAHalfThicknessesAreSkipped)
{
    CAllegg a;
    // The hole is 14 wide and the limit is 1.5 * 10 = 15. Pattern 7 would otherwise cut it into
    // several pieces, even though the height of 40 is ample.
    ASSERT_TRUE(a.SetQuadShape(V(0, 0), V(14, 0), V(14, 40), V(0, 40), 10, 7, kAlleggHole, 0));
    ASSERT_EQ(a.regions.GetSize(), 1);
    CCadObject hole;
    hole.SetRegionFrom(a.shape, FALSE, FALSE, FALSE);
    EXPECT_NEAR(a.area, hole.GetArea(), 1e-6);
}

TEST_F(Alleggs, NearestWebTypeBeforeAPosition)
{
    CAlleggs list;
    EXPECT_EQ(list.GetWebTypeNearestBefore(100), 1);
    list.AddQuadHole(V(0, 0), V(30, 0), V(30, 30), V(0, 30), 4, 3, kAlleggHole, 0);
    list.AddQuadHole(V(40, 0), V(70, 0), V(70, 30), V(40, 30), 4, 6, kAlleggHole, 0);
    // Position 20 is already past the left edge and the centre of the first hole, yet the answer
    // is still the 1 of an empty list. At 50 that hole, which ends at 30, counts, while the second
    // one around the position does not.
    EXPECT_EQ(list.GetWebTypeNearestBefore(20), 1);
    EXPECT_EQ(list.GetWebTypeNearestBefore(50), 3);
    EXPECT_EQ(list.GetWebTypeNearestBefore(80), 6);
}

TEST_F(Alleggs, ApplyCutsEveryValidItemOutOfTheParts)
{
    CGVKCurves parts;
    parts.GetLayers()->Add(CCadLayer("PARTS"), FALSE);
    // The region is put on the added layer, whose index is 1; the lookup at the end checks that
    // the cut keeps the layer table.
    PartRegion(&parts, 0, 0, 200, 100)->SetLayer(1);
    CAlleggs list;
    list.AddNew()->SetRectangleShape(V(50, 50), 20, 10, 0);
    list.AddNew()->SetEllipseShape(V(150, 50), 20, 20, 0);
    list.AddNew(); // invalid: skipped
    list.ApplyTo(&parts, 40, FALSE);
    ASSERT_EQ(parts.GetSize(), 1);
    // The part of 20000 loses 200 to the rectangle and about 314 to the circle of radius 10.
    EXPECT_NEAR(parts.GetAt(0)->GetArea(), 20000 - 200 - 3.14159265 * 100, 1.0);
    EXPECT_EQ(parts.GetAt(0)->GetRegionFillColor(), 40);
    // Both cuts lie inside the part, so they become holes in one region and do not split it.
    EXPECT_EQ(parts.GetAt(0)->GetRegionHoleCount(), 2);
    EXPECT_EQ(parts.GetLayers()->FindByName("PARTS"), 1);
}

TEST_F(Alleggs, SmallRegionsAreRemovedAndTheFlagsFollow)
{
    CAllegg a;
    a.AlsoXMirrored = 1;
    a.SetRectangleShape(V(30, 20), 10, 6, 0);
    // Each of the two regions has an area of 60, so a limit of 50 keeps both and a limit of 100
    // removes both.
    a.RemoveSmallRegions(50);
    EXPECT_EQ(a.regions.GetSize(), 2);
    EXPECT_EQ(a.valid, 1);
    a.RemoveSmallRegions(100);
    EXPECT_EQ(a.regions.GetSize(), 0);
    EXPECT_EQ(a.valid, 0);
    EXPECT_EQ(a.usable, 0);
}

TEST_F(Alleggs, CopiesAreDeep)
{
    CAlleggs list;
    list.AddQuadHole(V(0, 0), V(30, 0), V(30, 30), V(0, 30), 4, 5, kAlleggHole, 0);
    CAlleggs copy;
    copy.CopyFrom(list);
    ASSERT_EQ(copy.GetSize(), 1);
    // Emptying the source shows whether the copy has regions and shape data of its own.
    list.GetAt(0)->regions.DeleteContents();
    list.GetAt(0)->shape.Clear(FALSE, FALSE);
    EXPECT_EQ(copy.GetAt(0)->regions.GetSize(), 4);
    EXPECT_NE(copy.GetAt(0)->shape.GetSmartShapeData(), nullptr);
}

TEST_F(Alleggs, ApplyShowsItsProgressInThreeSteps)
{
    // The progress object is handed over in a unique_ptr and may be gone when ApplyTo returns. The
    // steps therefore go into a vector that belongs to the test.
    struct Recorded : CModelProgress
    {
        std::vector<long long>* steps;
        explicit Recorded(std::vector<long long>* s) : steps(s) {}
        bool Step(long long done, long long total) override
        {
            EXPECT_EQ(total, 3);
            steps->push_back(done);
            return true;
        }
    };
    std::vector<long long> steps;
    CString text;
    SetModelProgressFactory(
        [&](const CModelProgressRequest& r)
        {
            text = r.text;
            return std::make_unique<Recorded>(&steps);
        });
    CGVKCurves parts;
    PartRegion(&parts, 0, 0, 100, 100);
    CAlleggs list;
    list.AddNew()->SetRectangleShape(V(50, 50), 20, 10, 0);
    list.ApplyTo(&parts, 40, TRUE);
    // The factory holds references to locals of this test, so it is taken out before they go out
    // of scope.
    SetModelProgressFactory({});
    EXPECT_EQ(text, LoadResString(64517));
    EXPECT_EQ(steps, (std::vector<long long>{0, 1, 2, 3}));
    CAlleggs empty;
    steps.clear();
    empty.ApplyTo(&parts, 40, TRUE);
    EXPECT_TRUE(steps.empty());
}

TEST_F(Alleggs, SymmetryModeRebuildsTheShapeAsTheBoxOfItsParameters)
{
    CAllegg rect;
    rect.SetRectangleShape(V(0, 0), 10, 10, 0);
    // A rectangle has no symmetry mode to change, so the call is refused.
    EXPECT_FALSE(rect.SetSymmetryMode(1));
    CAllegg a;
    // The trapezoid is 60 wide at the bottom and 40 at the top, centred on x = 30.
    ASSERT_TRUE(a.SetQuadShape(V(0, 0), V(60, 0), V(50, 40), V(10, 40), 4, 0, kAlleggHole, 0));
    ASSERT_TRUE(a.SetSymmetryMode(2));
    EXPECT_EQ(a.ModoAsseSimmetria, 2);
    const CCadSmartShapeData* d = a.shape.GetSmartShapeData();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->shapeKind, 2);
    // The box of the parameters: centre (30, 20), the width and height of the rounded
    // shape's extents.
    EXPECT_NEAR(d->corners.GetAt(2)->x, d->corners.GetAt(1)->x, 1e-9);
    EXPECT_NEAR(d->corners.GetAt(3)->x, d->corners.GetAt(0)->x, 1e-9);
    // Corners placed evenly about x = 30 have x values that add up to 60.
    EXPECT_NEAR(d->corners.GetAt(0)->x + d->corners.GetAt(1)->x, 60, 1e-9);
    EXPECT_NEAR(d->corners.GetAt(1)->x - d->corners.GetAt(0)->x, a.Value1MM, 1.0);
    // The rounded corners make the extents narrower than the 60 of the sharp outline, so the box
    // built from them ends short of it.
    EXPECT_LT(d->corners.GetAt(1)->x, 60);
    ASSERT_TRUE(a.SetSymmetryMode(0));
    EXPECT_EQ(a.shape.GetSmartShapeData()->shapeKind, 0);
}

// The four sides give the rectangle to fill, and added tells whether a hole is expected at all.
struct AutomaticCase
{
    const char* name;
    double left, right, top, bottom, rim;
    int pattern;
    bool added;
};

class AutomaticHoles : public ProjectTest, public testing::WithParamInterface<AutomaticCase>
{
};

TEST_P(AutomaticHoles, FillTheRectangleOrLeaveTheListAlone)
{
    const AutomaticCase& k = GetParam();
    CAlleggs list;
    // Comparing with FALSE turns the result into a bool, so that it can be checked against added.
    EXPECT_EQ(list.AddAutomaticHoles(k.left, k.right, k.top, k.bottom, k.rim, k.pattern, kAlleggShapedHole,
                                     0) != FALSE,
              k.added);
    ASSERT_EQ(list.GetSize(), k.added ? 1 : 0);
    if (!k.added)
        return;
    CAllegg* hole = list.GetAt(0);
    EXPECT_EQ(hole->valid, 1);
    EXPECT_EQ(hole->TipoWeb, k.pattern);
    EXPECT_EQ(hole->TipoGeom, kAlleggShapedHole);
    CRectD e;
    hole->shape.GetExtents(&e);
    // The smaller and larger value are picked by hand, so the check holds whichever way round the
    // box stores its sides. The 1e-9 allows for rounding.
    EXPECT_GE(std::min(e.left, e.right), k.left - 1e-9);
    EXPECT_LE(std::max(e.left, e.right), k.right + 1e-9);
    EXPECT_GE(std::min(e.top, e.bottom), k.bottom - 1e-9);
    EXPECT_LE(std::max(e.top, e.bottom), k.top + 1e-9);
}

// The refused cases are a width of 4 and a height of 3 against a rim of 5, a rim of 0, a NaN side,
// and pattern 9, one past the last pattern 8. The second accepted case has its centre at the
// origin, so negative coordinates are covered as well.
INSTANTIATE_TEST_SUITE_P(Cases, AutomaticHoles,
                         testing::Values(AutomaticCase{"simple", 0, 100, 60, 0, 5, 0, true},
                                         AutomaticCase{"diamond", -50, 50, 20, -20, 3, 8, true},
                                         AutomaticCase{"narrower_than_rim", 0, 4, 60, 0, 5, 0, false},
                                         AutomaticCase{"lower_than_rim", 0, 100, 3, 0, 5, 0, false},
                                         AutomaticCase{"no_rim", 0, 100, 60, 0, 0, 0, false},
                                         AutomaticCase{"not_a_number", 0, NAN, 60, 0, 5, 0, false},
                                         AutomaticCase{"pattern_beyond_the_list", 0, 100, 60, 0, 5, 9,
                                                       false}),
                         [](const testing::TestParamInfo<AutomaticCase>& i)
                         { return std::string(i.param.name); });
