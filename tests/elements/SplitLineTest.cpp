// Split lines: their stored keys, the cut and its dovetail tabs, the two halves and the
// pieces they make, checked by area against GEOS: the pieces of a part add up to the part,
// never overlap, and together cover it.
#include "CadTestSupport.h"

#include "core/GeosContext.h"
#include "core/IniFile.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/SplitLines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
// Multiplying degrees by this gives radians; dividing radians by it gives degrees, as the angle
// table does to state an angle of 101 radians.
constexpr double kDeg = kPi / 180;

class SplitLineTest : public CadTest
{
protected:
    // The context has to be installed before a test builds a Geos, which reads it at construction.
    // A fatal failure in SetUp keeps the test body from running without it.
    void SetUp() override { ASSERT_TRUE(InstallGeosContext()); }
};

VERTEX V(double x, double y)
{
    return MakeVertex(x, y);
}

// Takes an open ring and closes it by repeating the first point, so callers must not repeat it
// themselves. The ring must not be empty, since front() is read. A failed conversion is recorded
// as a test failure, but the object is still returned.
CCadObject* AddPolygon(CGVKCurves* c, const std::vector<GeoPoint>& pts)
{
    CCadObject outline;
    std::vector<GeoPoint> closed = pts;
    closed.push_back(pts.front());
    MakePolyline(&outline, closed);
    CCadObject* r = c->AddNew();
    EXPECT_TRUE(r->SetRegionFrom(outline, FALSE, FALSE, FALSE));
    return r;
}

CCadObject* AddRect(CGVKCurves* c, double x0, double y0, double x1, double y1)
{
    return AddPolygon(c, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// ---- GEOS, the peer ----
struct Geos
{
    GEOSContextHandle_t ctx = GeosContext();

    // The smart pointer takes over the geometry that CreateGeosGeometry hands out. It can come
    // back empty, so callers check it before measuring.
    CGeosGeometryPtr Of(CCadObject* o) const { return CGeosGeometryPtr(o->CreateGeosGeometry(FALSE)); }
    double Area(const GEOSGeometry* g) const
    {
        // Stays 0 when GEOS reports an error, so a failed measurement adds nothing to a sum and
        // shows up as its own failure.
        double a = 0;
        EXPECT_EQ(GEOSArea_r(ctx, g, &a), 1);
        return a;
    }
    // The union of every entity of the container.
    CGeosGeometryPtr Union(const CGVKCurves& c) const
    {
        // An empty container leaves this null; ExpectTiling asserts on that instead of measuring
        // nothing.
        CGeosGeometryPtr u;
        for (CCadObject* o : c)
        {
            CGeosGeometryPtr g = Of(o);
            EXPECT_TRUE(g);
            if (!g)
                continue;
            // The first geometry is moved in as the start. Each later union is computed from the
            // old value before Reset replaces it, because GEOSUnion_r returns a new geometry and
            // leaves its inputs to their owners.
            if (!u)
                u = std::move(g);
            else
                u.Reset(GEOSUnion_r(ctx, u.Get(), g.Get()));
        }
        return u;
    }
};

// Sums the areas the entities report themselves, without GEOS, so ExpectTiling can hold the
// program's own measure against the peer's.
double AreaSum(const CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* o : c)
        a += o->GetArea();
    return a;
}

// The pieces tile the part: their areas add up to its area, no two overlap, and their
// union leaves nothing of the part uncovered.
void ExpectTiling(const CGVKCurves& part, const CGVKCurves& pieces, double relTol = 1e-6)
{
    Geos geos;
    CGeosGeometryPtr whole = geos.Union(part);
    ASSERT_TRUE(whole);
    const double area = geos.Area(whole.Get());
    // The tolerance scales with the part, with a small floor for tiny ones: a 100 by 50 part has
    // area 5000, so the default 1e-6 allows an error of about 0.005.
    const double tol = relTol * area + 1e-9;
    double sum = 0;
    std::vector<CGeosGeometryPtr> g;
    for (CCadObject* o : pieces)
    {
        EXPECT_EQ(o->type, CAD_OBJ_REGION);
        g.push_back(geos.Of(o));
        ASSERT_TRUE(g.back());
        sum += geos.Area(g.back().Get());
    }
    // The same total is checked twice, once from the GEOS areas and once from the entities' own
    // areas, so an error in either measure shows.
    EXPECT_NEAR(sum, area, tol);
    EXPECT_NEAR(AreaSum(pieces), area, tol);
    // Each unordered pair is tested once. Neighbours share their cut edge, but an edge has no
    // area, so a proper tiling still gives 0.
    for (size_t i = 0; i < g.size(); ++i)
        for (size_t j = i + 1; j < g.size(); ++j)
        {
            CGeosGeometryPtr both(GEOSIntersection_r(geos.ctx, g[i].Get(), g[j].Get()));
            ASSERT_TRUE(both);
            EXPECT_NEAR(geos.Area(both.Get()), 0, tol) << "pieces " << i << " and " << j << " overlap";
        }
    CGeosGeometryPtr u = geos.Union(pieces);
    ASSERT_TRUE(u);
    // A matching sum alone could hide an overlap that balances a gap, so what remains of the part
    // after removing the union is measured separately.
    CGeosGeometryPtr left(GEOSDifference_r(geos.ctx, whole.Get(), u.Get()));
    ASSERT_TRUE(left);
    EXPECT_NEAR(geos.Area(left.Get()), 0, tol) << "the pieces leave part of the part uncovered";
}

std::vector<GeoPoint> CutVertices(CSplitLine& s)
{
    return Vertices(s.CutEntity);
}

// Also answers false when the segments cannot be read, so a false result means that no arc was
// found, not that the path is known to be straight.
bool HasArc(CCadObject& e)
{
    CSegmentPath path;
    if (!e.GetSegments(&path, TRUE))
        return false;
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        if (path.GetSegment(i)->isArc)
            return true;
    return false;
}

// ---- settings ----

TEST_F(SplitLineTest, StoredKeysCarryTheListPrefixAndReadBackTheDefaults)
{
    CIniFile ini(nullptr, 1);
    CSplitLines list;
    list.LoadIni(ini, "Project", "SidesBreaks");
    EXPECT_EQ(list.GetSize(), 0);
    // Only the count is stored. The item that loads has no keys of its own, so each value checked
    // below must be its default.
    ini.WriteInt("Project", "SidesBreaks_NumItems", 1);
    list.LoadIni(ini, "Project", "SidesBreaks");
    ASSERT_EQ(list.GetSize(), 1);
    const CSplitLine& d = *list.GetAt(0);
    EXPECT_EQ(d.Pc.x, 0.0);
    EXPECT_EQ(d.Pc.y, 0.0);
    EXPECT_EQ(d.Angolo, 1.570796326794897);
    EXPECT_EQ(d.SLOTTED, 0);
    EXPECT_EQ(d.NumSlots, 2);
    EXPECT_EQ(d.TipoAltezza, 1);
    EXPECT_EQ(d.TipoFilletting, 2);

    // The list now holds the default item at index 0 and this one at index 1, which is why the
    // keys below carry #0 and #1.
    CSplitLine* s = list.AddNew();
    s->Pc = V(412.125, -3.5);
    s->Angolo = 20 * kDeg;
    s->SLOTTED = 1;
    s->NumSlots = 5;
    s->TipoAltezza = 2;
    s->TipoFilletting = 3;
    CIniFile out(nullptr, 1);
    list.SaveIni(out, "Project", "SidesBreaks");
    EXPECT_EQ(out.GetString("Project", "SidesBreaks_NumItems", ""), CString("2"));
    EXPECT_EQ(out.GetString("Project", "SidesBreaks_#0Angolo", ""), CString("1.57079633"));
    EXPECT_EQ(out.GetString("Project", "SidesBreaks_#1Pcx", ""), CString("412.12500000"));
    EXPECT_EQ(out.GetString("Project", "SidesBreaks_#1Pcy", ""), CString("-3.50000000"));
    EXPECT_EQ(out.GetString("Project", "SidesBreaks_#1NumSlots", ""), CString("5"));
    // Only the seven values are stored.
    EXPECT_EQ(out.FindSection("Project")->Keys().size(), 1u + 2 * 7);
    EXPECT_EQ(CSplitLines::GetCountKey("X"), CString("X_NumItems"));
    EXPECT_EQ(CSplitLines::GetItemKeyPrefix("SidesBreaksInt", 12), CString("SidesBreaksInt_#12"));

    CSplitLines back;
    back.LoadIni(out, "Project", "SidesBreaks");
    ASSERT_EQ(back.GetSize(), 2);
    const CSplitLine& b = *back.GetAt(1);
    EXPECT_EQ(b.Pc.x, 412.125);
    // The angle passes through text with eight decimals, so it returns rounded: 20 degrees is
    // 0.34906585 when stored, off by less than 1e-9. The point's 412.125 fits in eight decimals
    // and can be compared exactly.
    EXPECT_NEAR(b.Angolo, 20 * kDeg, 1e-8);
    EXPECT_EQ(b.SLOTTED, 1);
    EXPECT_EQ(b.NumSlots, 5);
    EXPECT_EQ(b.TipoAltezza, 2);
    EXPECT_EQ(b.TipoFilletting, 3);
}

TEST_F(SplitLineTest, AStoredCountBeyondTheStoreSizesNothing)
{
    CIniFile ini(nullptr, 1);
    // The count claims a billion items while keys exist for item 0 alone. Loading must be bounded
    // by what is stored, not by the count, or it would allocate for all of them.
    ini.WriteInt("Project", "SidesBreaks_NumItems", 1000000000);
    ini.WriteDouble("Project", "SidesBreaks_#0Pcx", 5.0);
    CSplitLines list;
    list.LoadIni(ini, "Project", "SidesBreaks");
    EXPECT_LE(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(0)->Pc.x, 5.0);
}

TEST_F(SplitLineTest, CopiesAreDeepAndLoadingReplacesTheItems)
{
    CGVKCurves part;
    AddRect(&part, 0, 0, 100, 50);
    CSplitLines list;
    CSplitLine* s = list.AddNew();
    s->Pc = V(40, 10);
    s->SLOTTED = 1;
    s->Compute(&part);
    ASSERT_EQ(s->valid, 1);
    CSplitLines copy;
    // The target starts with an item of its own, so a size of 1 after CopyFrom shows that the old
    // items are replaced and not appended to.
    copy.AddNew();
    copy.CopyFrom(list);
    ASSERT_EQ(copy.GetSize(), 1);
    CSplitLine* c = copy.GetAt(0);
    EXPECT_EQ(c->valid, 1);
    EXPECT_EQ(c->Halves.GetSize(), 2);
    EXPECT_EQ(c->A.y, s->A.y);
    // The copy keeps its own cut and halves.
    s->Compute(nullptr);
    // Computing without a part empties the halves of the source. Had the copy shared them, its two
    // halves would be gone as well.
    EXPECT_EQ(s->Halves.GetSize(), 0);
    EXPECT_EQ(c->Halves.GetSize(), 2);
    // The part is 50 high, so a straight vertical cut would measure 50. The copied cut is longer
    // because it still runs around the tabs.
    EXPECT_GT(c->CutEntity.GetLength(), 50);
    CGVKCurves pieces;
    AddRect(&pieces, 0, 0, 100, 50);
    EXPECT_TRUE(copy.ApplyAll(&pieces));
    EXPECT_EQ(pieces.GetSize(), 2);
    EXPECT_EQ(list.AddCopy(*c)->Halves.GetSize(), 2);
}

// ---- the line and its crossings ----

struct AngleCase
{
    const char* name;
    double degrees;
    double expected; // radians after Compute
    // Matters most at -45 degrees, where the two orders disagree: the line through (50, 25)
    // crosses at (75, 0) and (25, 50), so the lowest crossing is the rightmost one.
    bool byY;        // A is the lowest crossing, else the leftmost
};

class SplitAngles : public CadTestWithParam<AngleCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(InstallGeosContext()); }
};

TEST_P(SplitAngles, AngleIsBroughtIntoRangeAndOrdersTheCrossings)
{
    const AngleCase& k = GetParam();
    CGVKCurves part;
    AddRect(&part, 0, 0, 100, 50);
    CSplitLine s;
    s.Pc = V(50, 25);
    s.Angolo = k.degrees * kDeg;
    s.Compute(&part);
    // Turning a line by 180 degrees gives the same line, so angles are reduced by half turns: 200
    // becomes 20 and -100 becomes 80. Both 45 and -45 are kept as they are, and 101 radians is
    // replaced by 0.
    EXPECT_NEAR(s.Angolo, k.expected, 1e-12);
    ASSERT_EQ(s.valid, 1);
    if (k.byY)
        EXPECT_LT(s.A.y, s.B.y);
    else
        EXPECT_LT(s.A.x, s.B.x);
    EXPECT_EQ(s.LineEntity.type, CAD_OBJ_CONSTRUCTION_LINE);
    EXPECT_EQ(s.Halves.GetSize(), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitAngles,
                         ::testing::Values(AngleCase{"Default90", 90, 90 * kDeg, true},
                                           AngleCase{"Over180", 200, 20 * kDeg, false},
                                           AngleCase{"MinusHundred", -100, 80 * kDeg, true},
                                           AngleCase{"Exactly45", 45, 45 * kDeg, true},
                                           AngleCase{"MinusExactly45", -45, -45 * kDeg, true},
                                           AngleCase{"Shallow", 30, 30 * kDeg, false},
                                           AngleCase{"Horizontal", 0, 0, false},
                                           AngleCase{"BeyondAHundredRadians", 101 / kDeg, 0, false}),
                         [](const ::testing::TestParamInfo<AngleCase>& i)
                         { return std::string(i.param.name); });

TEST_F(SplitLineTest, AVerticalLineAcrossAHundredByFiftyMakesTwoPiecesOfItsArea)
{
    CGVKCurves part;
    AddRect(&part, 0, 0, 100, 50);
    CSplitLine s;
    // The angle is left at its default of a quarter turn, so the cut is the vertical x = 30 and
    // the pieces measure 30 * 50 = 1500 and 70 * 50 = 3500.
    s.Pc = V(30, 0);
    s.Compute(&part);
    ASSERT_EQ(s.valid, 1);
    EXPECT_NEAR(s.A.x, 30, 1e-9);
    EXPECT_NEAR(s.A.y, 0, 1e-9);
    EXPECT_NEAR(s.B.y, 50, 1e-9);
    ExpectVertices(s.CutEntity, {{30, 0}, {30, 50}});
    CGVKCurves pieces;
    CCadObject* whole = AddRect(&pieces, 0, 0, 100, 50);
    // Marks the part before the cut with distinct values, so that the loop over the pieces can
    // tell copied data from defaults.
    whole->links[3] = 17;
    whole->links[4] = -9;
    whole->extra1 = 0x12345678;
    whole->extra2 = 0x0badcafe;
    whole->SetRegionFillColor(171);
    EXPECT_TRUE(s.Apply(&pieces));
    ASSERT_EQ(pieces.GetSize(), 2);
    // Sorted because the test does not rely on which side of the cut comes first in the container.
    std::vector<double> areas{pieces.GetAt(0)->GetArea(), pieces.GetAt(1)->GetArea()};
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 1500, 1e-6);
    EXPECT_NEAR(areas[1], 3500, 1e-6);
    EXPECT_NEAR(areas[0] + areas[1], 5000, 1e-6);
    // Each piece carries the part's links and user words.
    for (CCadObject* o : pieces)
    {
        EXPECT_EQ(o->links[3], 17);
        EXPECT_EQ(o->links[4], -9);
        EXPECT_EQ(o->extra1, 0x12345678);
        EXPECT_EQ(o->extra2, 0x0badcafe);
        EXPECT_EQ(o->GetRegionFillColor(), 171);
    }
    // Apply has replaced the contents of pieces, so the uncut shape is built afresh for the
    // comparison.
    CGVKCurves original;
    AddRect(&original, 0, 0, 100, 50);
    ExpectTiling(original, pieces);
}

TEST_F(SplitLineTest, ALineThatMissesThePartOrOnlyTouchesItLeavesItWhole)
{
    struct Case
    {
        const char* name;
        VERTEX pc;
        double degrees;
    };
    // The second line runs along x + y = 150 and meets the rectangle at the single point (100,
    // 50). One touching point gives no two ends for a cut, so it counts as a miss.
    const Case cases[] = {
        {"outside", V(150, 0), 90},
        {"corner only", V(100, 50), -45},
        {"far above", V(0, 400), 0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CGVKCurves part;
        AddRect(&part, 0, 0, 100, 50);
        CSplitLine s;
        s.Pc = k.pc;
        s.Angolo = k.degrees * kDeg;
        s.Compute(&part);
        EXPECT_EQ(s.valid, 0);
        // An invalid line is not an error: Apply reports success and leaves the part as it was.
        EXPECT_TRUE(s.Apply(&part));
        ASSERT_EQ(part.GetSize(), 1);
        EXPECT_NEAR(part.GetAt(0)->GetArea(), 5000, 1e-9);
    }
}

TEST_F(SplitLineTest, TwoLinesInAListCutFourPiecesTheSecondOnThePiecesOfTheFirst)
{
    CGVKCurves part, pieces;
    // Two equal rectangles: part stays uncut, as the shape the lines are computed on and the
    // reference for the tiling, while pieces is the one cut up.
    AddRect(&part, 0, 0, 100, 50);
    AddRect(&pieces, 0, 0, 100, 50);
    CSplitLines list;
    list.AddNew()->Pc = V(60, 0);
    CSplitLine* h = list.AddNew();
    h->Pc = V(0, 20);
    h->Angolo = 0;
    h->SLOTTED = 1;
    h->NumSlots = 3;
    list.ComputeAll(&part);
    ASSERT_EQ(list.GetAt(0)->valid, 1);
    ASSERT_EQ(list.GetAt(1)->valid, 1);
    // The first line makes two pieces at x = 60. The second runs across the whole width near y =
    // 20 and splits both, giving four.
    EXPECT_TRUE(list.ApplyAll(&pieces));
    EXPECT_EQ(pieces.GetSize(), 4);
    ExpectTiling(part, pieces);
    // From the one entity alone the same lines are found.
    CSplitLines again;
    again.CopyFrom(list);
    again.ComputeAllFromEntity(part.GetAt(0));
    EXPECT_EQ(again.GetAt(1)->valid, 1);
    EXPECT_NEAR(again.GetAt(1)->B.x, list.GetAt(1)->B.x, 1e-12);
}

// ---- the dovetail cut ----

struct HeightCase
{
    const char* name;
    int tipoAltezza;
    double heightPerPitch;
};

// These cases set A and B by hand and call BuildCutLine directly, so they need neither a part nor
// Compute.
class DovetailHeights : public CadTestWithParam<HeightCase>
{
};

TEST_P(DovetailHeights, TabsFollowThePitchAndStandOnTheLeft)
{
    const HeightCase& k = GetParam();
    CSplitLine s;
    s.A = V(0, 0);
    s.B = V(100, 0);
    s.SLOTTED = 1;
    s.NumSlots = 2;
    s.TipoAltezza = k.tipoAltezza;
    s.TipoFilletting = 0;
    EXPECT_EQ(s.BuildCutLine(), 1);
    // The pitch e is the cut length over the tab count plus a half: 100 / 2.5 = 40. A medium tab
    // is then 40 / 3 = 13.33 high.
    const double e = 100 / 2.5, h = k.heightPerPitch * e;
    EXPECT_NEAR(s.SlotHeight, h, 1e-12);
    EXPECT_EQ(s.FilletRadius, 0.0);
    // An unlisted height kind gives height 0. Only the y values and the total length are checked
    // then, so the test does not depend on how many vertices a flat cut keeps.
    if (h == 0)
    {
        // Flat tabs: a straight cut.
        const std::vector<GeoPoint> v = CutVertices(s);
        for (const GeoPoint& p : v)
            EXPECT_NEAR(p.y, 0, 1e-12);
        EXPECT_NEAR(s.CutEntity.GetLength(), 100, 1e-9);
        return;
    }
    // With e = 40 and h = 13.33, x1 is 20 + 3.33 = 23.33 and x2 is 63.33. Each side leans outwards
    // by h / 2, so a tab is 13.33 wide at the foot and 26.67 at the top, which is what locks the
    // halves.
    const double x1 = e / 2 + h / 4, x2 = x1 + e;
    ExpectVertices(s.CutEntity,
                   {{0, 0},
                    {x1, 0},
                    {x1 - h / 2, h},
                    {x1 + e / 2, h},
                    {x1 + e / 2 - h / 2, 0},
                    {x2, 0},
                    {x2 - h / 2, h},
                    {x2 + e / 2, h},
                    {x2 + e / 2 - h / 2, 0},
                    {100, 0}},
                   1e-9);
    // The last foot ends as far from B as the first starts from A.
    EXPECT_NEAR(100 - (x2 + e / 2 - h / 2), x1, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, DovetailHeights,
                         ::testing::Values(HeightCase{"Small", 0, 0.2}, HeightCase{"Medium", 1, 1.0 / 3},
                                           HeightCase{"Large", 2, 0.5}, HeightCase{"Other", 7, 0.0}),
                         [](const ::testing::TestParamInfo<HeightCase>& i)
                         { return std::string(i.param.name); });

TEST_F(SplitLineTest, LargeTabsAreAQuarterPitchAtTheFootAndThreeQuartersAtTheTop)
{
    CSplitLine s;
    s.A = V(0, 0);
    s.B = V(0, 60);
    s.SLOTTED = 1;
    s.NumSlots = 1;
    s.TipoAltezza = 2;
    s.TipoFilletting = 0;
    s.BuildCutLine();
    // One tab on a length of 60 has pitch 40 and height 20. The foot is then (40 - 20) / 2 = 10
    // and the top (40 + 20) / 2 = 30. Vertices 1 and 4 are the foot corners, 2 and 3 the top
    // corners.
    const double e = 60 / 1.5;
    const std::vector<GeoPoint> v = CutVertices(s);
    ASSERT_EQ(v.size(), 6u);
    // Upward cut: the tab stands towards negative x.
    EXPECT_NEAR(v[2].x, -e / 2, 1e-9);
    EXPECT_NEAR(v[3].x, -e / 2, 1e-9);
    EXPECT_NEAR(std::fabs(v[4].y - v[1].y), e / 4, 1e-9);
    EXPECT_NEAR(std::fabs(v[3].y - v[2].y), 3 * e / 4, 1e-9);
}

TEST_F(SplitLineTest, SlotCountsBelowOneAreStoredAsOne)
{
    // The smallest int is included because it has no positive counterpart, so code that negated
    // the count would overflow.
    for (int n : {0, -3, std::numeric_limits<int>::min()})
    {
        CSplitLine s;
        s.A = V(0, 0);
        s.B = V(30, 0);
        s.SLOTTED = 1;
        s.NumSlots = n;
        s.TipoFilletting = 0;
        s.BuildCutLine();
        EXPECT_EQ(s.NumSlots, 1) << n;
        // Two ends plus four corners for the single tab.
        EXPECT_EQ(CutVertices(s).size(), 6u) << n;
    }
}

TEST_F(SplitLineTest, CornersAreRoundedOnlyAboveTheGlobalTolerance)
{
    struct Case
    {
        const char* name;
        double length;
        int tipoFilletting;
        double radiusPerHeight;
        bool rounded;
    };
    // L 100, 2 tabs: e 40, h 40/3.
    const Case cases[] = {
        {"none", 100, 0, 0, false},
        {"small", 100, 1, 1.0 / 8, true},
        {"medium", 100, 2, 1.0 / 6, true},
        {"large", 100, 3, 1.0 / 4, true},
        {"other kind", 100, 9, 0, false},
        // L 0.5: h = 0.0667, h/6 = 0.011 is not above 0.02.
        {"below tolerance", 0.5, 2, 1.0 / 6, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CSplitLine s;
        s.A = V(10, 10);
        s.B = V(10 + k.length, 10);
        s.SLOTTED = 1;
        s.NumSlots = 2;
        s.TipoAltezza = 1;
        s.TipoFilletting = k.tipoFilletting;
        s.BuildCutLine();
        // The radius is a share of the tab height and is kept even when it is too small to be
        // used: in the 0.5 long case it is 0.0111, yet the cut has no arcs.
        EXPECT_NEAR(s.FilletRadius, s.SlotHeight * k.radiusPerHeight, 1e-12);
        EXPECT_EQ(HasArc(s.CutEntity), k.rounded);
        // Rounding may touch the tab corners but must not move the ends of the cut, which have to
        // stay at A and B.
        GeoPoint a, b;
        ASSERT_TRUE(s.CutEntity.GetEndPoint(0, &a));
        ASSERT_TRUE(s.CutEntity.GetEndPoint(1, &b));
        EXPECT_NEAR(a.x, 10, 1e-9);
        EXPECT_NEAR(b.x, 10 + k.length, 1e-9);
        EXPECT_NEAR(b.y, 10, 1e-9);
    }
}

struct DovetailCase
{
    const char* name;
    double pcx, pcy, degrees;
    int tabs, height, fillet;
};

class DovetailSplits : public CadTestWithParam<DovetailCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(InstallGeosContext()); }
};

TEST_P(DovetailSplits, HalvesInterlockWithoutOverlapAndCoverThePart)
{
    const DovetailCase& k = GetParam();
    CGVKCurves part, pieces;
    AddRect(&part, 0, 0, 100, 50);
    AddRect(&pieces, 0, 0, 100, 50);
    CSplitLine s;
    s.Pc = V(k.pcx, k.pcy);
    s.Angolo = k.degrees * kDeg;
    s.SLOTTED = 1;
    s.NumSlots = k.tabs;
    s.TipoAltezza = k.height;
    s.TipoFilletting = k.fillet;
    s.Compute(&part);
    ASSERT_EQ(s.valid, 1);
    EXPECT_TRUE(s.Apply(&pieces));
    ASSERT_EQ(pieces.GetSize(), 2);
    ExpectTiling(part, pieces);
    // Interlocking: neither piece is convex across the cut, so each holds the other's tabs.
    Geos geos;
    for (CCadObject* o : pieces)
    {
        CGeosGeometryPtr g = geos.Of(o);
        CGeosGeometryPtr hull(GEOSConvexHull_r(geos.ctx, g.Get()));
        // A straight cut would leave two convex pieces whose hull adds no area. A clear surplus on
        // both sides proves that each piece has notches for the tabs of the other.
        EXPECT_GT(geos.Area(hull.Get()) - geos.Area(g.Get()), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DovetailSplits,
                         ::testing::Values(DovetailCase{"VerticalSharp", 40, 25, 90, 2, 1, 0},
                                           DovetailCase{"VerticalRounded", 40, 25, 90, 3, 2, 3},
                                           DovetailCase{"Slanted", 50, 25, 70, 2, 0, 2},
                                           DovetailCase{"Horizontal", 50, 25, 0, 4, 1, 1}),
                         [](const ::testing::TestParamInfo<DovetailCase>& i)
                         { return std::string(i.param.name); });

// Seeded random star polygons cut by random lines, straight and dovetailed: the pieces
// tile every part by GEOS.
TEST_F(SplitLineTest, RandomPartsAndLinesTileByGeos)
{
    // The fixed seed makes every run use the same sequence of engine values.
    std::mt19937 rng(185);
    std::uniform_real_distribution<double> unit(0, 1);
    int split = 0;
    for (int trial = 0; trial < 40; ++trial)
    {
        SCOPED_TRACE(trial);
        const int n = 5 + static_cast<int>(unit(rng) * 20);
        std::vector<GeoPoint> pts;
        const double cx = 200 * unit(rng), cy = 100 * unit(rng);
        for (int i = 0; i < n; ++i)
        {
            // The angle grows steadily and each step is at most 72 degrees, so the outline goes
            // once around the centre and cannot cross itself, however much the radius varies
            // between 40 and 100.
            const double a = 2 * kPi * i / n, r = 40 + 60 * unit(rng);
            pts.push_back({cx + r * std::cos(a), cy + 0.6 * r * std::sin(a)});
        }
        CGVKCurves part, pieces;
        AddPolygon(&part, pts);
        AddPolygon(&pieces, pts);
        CSplitLine s;
        s.Pc = V(cx + 30 * (unit(rng) - 0.5), cy + 20 * (unit(rng) - 0.5));
        s.Angolo = (unit(rng) - 0.5) * 2 * kPi;
        // The settings cycle with the trial number. Slotted cuts fall on odd trials, so they are
        // made with 2 or 4 tabs and with fillet kinds 1 or 3; the even trials cut straight.
        s.SLOTTED = trial % 2;
        s.NumSlots = 1 + trial % 4;
        s.TipoAltezza = trial % 3;
        s.TipoFilletting = trial % 4;
        s.Compute(&part);
        if (!s.valid)
            continue;
        EXPECT_TRUE(s.Apply(&pieces));
        // Can exceed 2, since a line may enter and leave a star-shaped outline several times.
        if (pieces.GetSize() >= 2)
            ++split;
        ExpectTiling(part, pieces);
    }
    // Trials with an invalid line are skipped, so this makes sure that more than half of the 40
    // really split a part and the test does not pass on nothing.
    EXPECT_GT(split, 20);
}

// ---- bad input ----

TEST_F(SplitLineTest, AHugeSlotCountIsBoundedByWhatTheCutHolds)
{
    CGVKCurves part, pieces;
    AddRect(&part, 0, 0, 100, 50);
    AddRect(&pieces, 0, 0, 100, 50);
    CSplitLine s;
    s.Pc = V(50, 25);
    s.SLOTTED = 1;
    s.NumSlots = 1000000000;
    s.TipoAltezza = 2;
    s.TipoFilletting = 3;
    s.Compute(&part);
    // A pitch of at least ten global tolerances: 50 / (n + 0.5) >= 0.2.
    EXPECT_GE(s.NumSlots, 1);
    // The vertical cut is 50 long and the pitch must be at least 0.2, so n + 0.5 may be at most
    // 250, which gives 249 unless the fixed limit is lower.
    EXPECT_EQ(s.NumSlots, std::min(249, kMaxSplitTabs));
    EXPECT_GE(50 / (s.NumSlots + 0.5), 10 * CadTolerance() - 1e-12);
    EXPECT_LE(s.CutEntity.GetVertexCount(), 12.0 * s.NumSlots + 4);
    ASSERT_EQ(s.valid, 1);
    EXPECT_TRUE(s.Apply(&pieces));
    // The tolerance is ten times wider than the default, 0.05 on an area of 5000, because small
    // errors add up along hundreds of tiny rounded tabs.
    ExpectTiling(part, pieces, 1e-5);
    // However long the cut, no more than the most tabs.
    EXPECT_EQ(CSplitLine::TabsThatFit(1000000000, 1e7), kMaxSplitTabs);
    EXPECT_EQ(CSplitLine::TabsThatFit(7, 1e7), 7);
    EXPECT_EQ(CSplitLine::TabsThatFit(1000000000, 10.0), 49); // 10 / (49 + 0.5) >= 0.2
    // A cut too short for even one full pitch still gets one tab, and so does a length that is not
    // a number; the count never drops to 0 in these cases.
    EXPECT_EQ(CSplitLine::TabsThatFit(5, 0.01), 1);
    EXPECT_EQ(CSplitLine::TabsThatFit(5, std::nan("")), 1);
}

TEST_F(SplitLineTest, NonFiniteAnglesAndPointsLeaveTheLineInvalidAndThePartsAlone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        double x, y, angle;
    };
    // The last case is finite, so a test for NaN and infinity alone would let it through; its size
    // has to be rejected as well.
    const Case cases[] = {
        {"nan angle", 50, 25, nan},
        {"infinite angle", 50, 25, inf},
        {"nan point", nan, 25, 1.0},
        {"infinite point", 50, -inf, 1.0},
        {"point out of all measure", 1e300, 25, 1.0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CGVKCurves part;
        AddRect(&part, 0, 0, 100, 50);
        CSplitLine s;
        s.Pc = V(k.x, k.y);
        s.Angolo = k.angle;
        s.SLOTTED = 1;
        s.Compute(&part);
        EXPECT_EQ(s.valid, 0);
        EXPECT_EQ(s.Halves.GetSize(), 0);
        EXPECT_TRUE(s.Apply(&part));
        ASSERT_EQ(part.GetSize(), 1);
        EXPECT_NEAR(part.GetAt(0)->GetArea(), 5000, 1e-9);
    }
    // A stored "nan" reads back as a line that is never valid.
    CIniFile ini(nullptr, 1);
    // Only the angle is stored beside the count, so the other values are defaults and the
    // unreadable angle alone makes the line invalid.
    ini.WriteInt("P", "L_NumItems", 1);
    ini.WriteString("P", "L_#0Angolo", "nan");
    CSplitLines list;
    list.LoadIni(ini, "P", "L");
    CGVKCurves part;
    AddRect(&part, 0, 0, 100, 50);
    list.ComputeAll(&part);
    EXPECT_EQ(list.GetAt(0)->valid, 0);
    // A list with items needs a container and fails without one, even though its only line is
    // invalid. An empty list has nothing to do and succeeds.
    EXPECT_FALSE(list.ApplyAll(nullptr));
    CSplitLines empty;
    EXPECT_TRUE(empty.ApplyAll(nullptr));
}
TEST_F(SplitLineTest, APartTheRegionOperationsCannotCutStaysWholeAndTheApplyFails)
{
    CGVKCurves parts;
    AddRect(&parts, 0, 0, 100, 50);
    // A self-crossing outline beside a sound part.
    CCadObject bow;
    // The two diagonals cross at (50, 85), which makes the ring invalid as a polygon. It is still
    // accepted as a region, so the trouble first shows when the cut is applied.
    MakePolyline(&bow, {{0, 60}, {100, 110}, {100, 60}, {0, 110}, {0, 60}});
    CCadObject* bad = parts.AddNew();
    ASSERT_TRUE(bad->SetRegionFrom(bow, FALSE, FALSE, FALSE));
    // Pieces inherit the links of their part, so this mark finds the bad part afterwards and would
    // appear more than once had it been split.
    bad->links[4] = 42;
    CSplitLine s;
    s.Pc = V(30, 0);
    s.Compute(&parts);
    ASSERT_EQ(s.valid, 1);
    // One part that cannot be cut makes the whole call report failure, but the others are still
    // cut: two pieces of the rectangle plus the untouched outline make three.
    EXPECT_FALSE(s.Apply(&parts));
    ASSERT_EQ(parts.GetSize(), 3);
    int whole = 0;
    for (CCadObject* o : parts)
        whole += o->links[4] == 42 ? 1 : 0;
    EXPECT_EQ(whole, 1);
}
} // namespace
