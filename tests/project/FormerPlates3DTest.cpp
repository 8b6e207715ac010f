// The formers in the 3D preview: plates with their front caps, stage pieces and the jig's
// vertical elements, their stations, colours, names and skips.
#include "FormerCutFixture.h"

#include "elements/SceneData3D.h"
#include "project/PreviewCustomization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
// The list under test stands apart from the project's own formers and reaches the project through
// Owner. Members are destroyed in reverse order, so project, declared first, outlives the list
// that points to it.
class FormerPlates : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        list.Owner = &project;
    }
    // Half width, height and the Shape region describe the same 80 by 100 rectangle. PosMM is set
    // directly, without going through a fraction of the project's length.
    COrdinata* Add(double pos, double thickness)
    {
        COrdinata* f = list.AddNew();
        f->PosMM = pos;
        f->SpessoreMM = thickness;
        f->HalfWidthMM = 40;
        f->HeightMM = 100;
        SetRectRegion(&f->Shape, -40, -50, 40, 50);
        return f;
    }
    // Asks for the group without adding it; a null result means nothing was put there, and
    // ObjectsOf turns it into an empty vector.
    const CPolylineList3D* Lines(const char* group)
    {
        const CGroup3D* g = scene.groups.FindOrAdd(group, false);
        return g ? &g->polylines : nullptr;
    }

    CProgetto project;
    COrdinate list;
    CSceneData3D scene;
};

// The station range and colours of the objects of one name, in the order they were added.
struct Object
{
    std::string name;
    // The range starts inverted, so the first vertex sets both ends; an object without vertices
    // keeps lo above hi.
    double lo = INFINITY, hi = -INFINITY;
    COLORREF color = 0;
    int visible = 0;
};

std::vector<Object> ObjectsOf(const CPolylineList3D* lines)
{
    std::vector<Object> out;
    if (lines)
        for (const auto& l : *lines)
        {
            Object o;
            o.name = static_cast<const char*>(l->name);
            o.color = l->color;
            o.visible = l->visible;
            for (const auto& v : l->vertices)
            {
                o.lo = std::min(o.lo, v->x);
                o.hi = std::max(o.hi, v->x);
            }
            out.push_back(o);
        }
    return out;
}

// Far faces with their walls come first in list order, then the front caps from last to
// first: the names in order of first appearance of each pass.
std::vector<std::string> PassOrder(const std::vector<Object>& objects)
{
    std::vector<std::string> out;
    // Only neighbouring repeats are merged: N.1, N.1, N.2, N.1 gives N.1, N.2, N.1. A name that
    // comes back in the second pass is listed again.
    for (const Object& o : objects)
        if (out.empty() || out.back() != o.name)
            out.push_back(o.name);
    return out;
}

struct Range
{
    double lo = INFINITY, hi = -INFINITY;
    std::vector<COLORREF> colors;
};

std::map<std::string, Range> RangesByName(const std::vector<Object>& objects)
{
    std::map<std::string, Range> out;
    for (const Object& o : objects)
    {
        // A new name starts with an inverted infinite range, so a cap at 98.5 and a wall from 98.5
        // to 101.5 merge to 98.5 .. 101.5.
        Range& r = out[o.name];
        r.lo = std::min(r.lo, o.lo);
        r.hi = std::max(r.hi, o.hi);
        if (std::find(r.colors.begin(), r.colors.end(), o.color) == r.colors.end())
            r.colors.push_back(o.color);
    }
    return out;
}
} // namespace

TEST_F(FormerPlates, PlatesAndFrontCapsOfEveryFormer)
{
    Add(100, 3);
    Add(200, 4)->Id = 7;
    Add(300, 5);
    // The last argument equals the Id given to the second former, the one expected in other
    // colours below. The tests that pass -1 do not look at colours.
    list.PutFormers3D(nullptr, &scene, 7);
    const std::vector<Object> objects = ObjectsOf(Lines("Formers"));
    // The last plate and its front cap follow each other.
    EXPECT_EQ(PassOrder(objects), (std::vector<std::string>{"Former N.1", "Former N.2", "Former N.3",
                                                            "Former N.2", "Former N.1"}));
    auto ranges = RangesByName(objects);
    const double pos[3] = {100, 200, 300}, t[3] = {3, 4, 5};
    const COLORREF caps[3] = {RGB(192, 255, 0), RGB(255, 192, 0), RGB(192, 255, 0)};
    for (int i = 0; i < 3; ++i)
    {
        const Range& r = ranges["Former N." + std::to_string(i + 1)];
        // Plates are centred on PosMM, the first and last ones too: the second spans 200 - 2 to
        // 200 + 2. Stage pieces differ at the ends, see StagePiecesAtThePlacement.
        EXPECT_NEAR(r.lo, pos[i] - t[i] / 2, 1e-9) << i;
        EXPECT_NEAR(r.hi, pos[i] + t[i] / 2, 1e-9) << i;
        const COLORREF wall = i == 1 ? RGB(0, 0, 0) : RGB(255, 128, 0);
        EXPECT_TRUE(std::find(r.colors.begin(), r.colors.end(), caps[i]) != r.colors.end()) << i;
        EXPECT_TRUE(std::find(r.colors.begin(), r.colors.end(), wall) != r.colors.end()) << i;
        // One colour for the front cap and one shared by the far face and the walls; a third would
        // be a face in a wrong colour.
        EXPECT_EQ(r.colors.size(), 2u) << i;
    }
    // The front caps alone lie on the front face.
    const Object& frontOfLast = objects[objects.size() - 1];
    // The second pass runs backwards, so the very last object is the cap of the first former. It
    // is flat, with both ends at 100 - 1.5 = 98.5.
    EXPECT_EQ(frontOfLast.name, "Former N.1");
    EXPECT_NEAR(frontOfLast.lo, 98.5, 1e-9);
    EXPECT_NEAR(frontOfLast.hi, 98.5, 1e-9);
    EXPECT_EQ(frontOfLast.color, RGB(192, 255, 0));
    for (const Object& o : objects)
        EXPECT_EQ(o.visible, 1);
}

TEST_F(FormerPlates, SkippedFormers)
{
    struct Case
    {
        const char* what;
        double halfWidth, height;
        int densified;
        bool plate;
    };
    // The two small heights bracket the limit of 1e-7 from both sides. A height that is not a
    // number must count as missing rather than slip through a comparison.
    const Case cases[] = {
        {"plain", 40, 100, 0, true},
        {"no half width", 0, 100, 0, false},
        {"height below 1e-7", 40, 5e-8, 0, false},
        {"height just above", 40, 2e-7, 0, true},
        {"undefined height", 40, std::nan(""), 0, false},
        {"densified", 40, 100, 1, false},
    };
    for (const Case& c : cases)
    {
        list.RemoveAll();
        scene.groups.RemoveAll();
        COrdinata* f = Add(100, 3);
        f->HalfWidthMM = c.halfWidth;
        f->HeightMM = c.height;
        f->Densified = c.densified;
        AddRect(&f->CurvesSheeted, -10, -10, 10, 10);
        list.PutFormers3D(nullptr, &scene, -1);
        EXPECT_EQ(!ObjectsOf(Lines("Formers")).empty(), c.plate) << c.what;
        // Without this the plates of the first call would still be in the group and would hide an
        // empty stage.
        scene.groups.RemoveAll();
        list.PutFormerStage3D(nullptr, &scene, 0);
        EXPECT_EQ(!ObjectsOf(Lines("Formers")).empty(), c.plate) << c.what << " stage";
    }
}

// A densified copy's former carries the number of the former it was copied from.
TEST_F(FormerPlates, NumbersOfADensifiedCopy)
{
    // The number in the name is SourceIndex + 1, not the place in the list: the former at index 3
    // with SourceIndex 4 becomes N.5.
    Add(100, 3)->SourceIndex = 0;
    Add(150, 3)->Densified = 1;
    list.GetAt(1)->SourceIndex = 0;
    Add(200, 3)->SourceIndex = 1;
    Add(300, 3)->SourceIndex = 4;
    list.PutFormers3D(nullptr, &scene, -1);
    auto ranges = RangesByName(ObjectsOf(Lines("Formers")));
    std::vector<std::string> names;
    for (const auto& [name, r] : ranges)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Former N.1", "Former N.2", "Former N.5"}));
    EXPECT_NEAR(ranges["Former N.5"].lo, 298.5, 1e-9);
}

TEST_F(FormerPlates, FormersSwitchSetsTheVisibleFlag)
{
    Add(100, 3);
    Add(200, 3);
    CPreviewCustomization options;
    // The switch does not leave the formers out: they are added with visible set to 0, which is
    // why the list must not be empty before the loop.
    options.Switches[CPreviewCustomization::kFormers] = 0;
    list.PutFormers3D(&options, &scene, -1);
    list.PutFormerStage3D(&options, &scene, 0);
    const auto objects = ObjectsOf(Lines("Formers"));
    ASSERT_FALSE(objects.empty());
    for (const Object& o : objects)
        EXPECT_EQ(o.visible, 0) << o.name;
}

// Stage pieces stand at the placement of each former: the first and last formers inside the
// fuselage's ends.
TEST_F(FormerPlates, StagePiecesAtThePlacement)
{
    for (double pos : {100.0, 200.0, 300.0})
    {
        COrdinata* f = Add(pos, 4);
        // The pieces leave a gap from -5 to 5, so the full width checked below is reached only
        // when both are in the scene.
        AddRect(&f->CurvesSplit, -30, -30, -5, 30);
        AddRect(&f->CurvesSplit, 5, -30, 30, 30);
    }
    list.PutFormerStage3D(nullptr, &scene, 6);
    const auto objects = ObjectsOf(Lines("Formers"));
    auto ranges = RangesByName(objects);
    ASSERT_EQ(ranges.size(), 3u);
    // The first former extends only towards the tail and the last ends at its own position, while
    // the middle one is centred. Their centres are 102, 200 and 298, the rule NeighboursAndFaces
    // checks for GetPlacementX.
    EXPECT_NEAR(ranges["Former N.1"].lo, 100, 1e-9);
    EXPECT_NEAR(ranges["Former N.1"].hi, 104, 1e-9);
    EXPECT_NEAR(ranges["Former N.2"].lo, 198, 1e-9);
    EXPECT_NEAR(ranges["Former N.2"].hi, 202, 1e-9);
    EXPECT_NEAR(ranges["Former N.3"].lo, 296, 1e-9);
    EXPECT_NEAR(ranges["Former N.3"].hi, 300, 1e-9);
    for (const auto& [name, r] : ranges)
        EXPECT_TRUE(std::find(r.colors.begin(), r.colors.end(), RGB(255, 128, 0)) != r.colors.end()) << name;
    // Both pieces of a former: their lateral extents together span -30 .. 30.
    double lo = INFINITY, hi = -INFINITY;
    for (const auto& l : *Lines("Formers"))
        for (const auto& v : l->vertices)
        {
            lo = std::min(lo, v->y);
            hi = std::max(hi, v->y);
        }
    EXPECT_NEAR(lo, -30, 1e-9);
    EXPECT_NEAR(hi, 30, 1e-9);

    scene.groups.RemoveAll();
    list.PutFormerStage3D(nullptr, &scene, 9);
    EXPECT_TRUE(ObjectsOf(Lines("Formers")).empty());
    // An empty stage container shows nothing.
    list.PutFormerStage3D(nullptr, &scene, 3);
    EXPECT_TRUE(ObjectsOf(Lines("Formers")).empty());
}

// With ply T = 6 and formers 4 thick: a middle former of shape 0 to 4 at P carries its element
// from P - 8 to P - 2, one of shape 5 or 6 from P - 3 to P + 3; the first of shape 2 from P - 6
// to P, the last from P - 10 to P - 4.
TEST_F(FormerPlates, JigElementStations)
{
    struct Case
    {
        int index, shape;
        double lo, hi;
    };
    // For shapes 0, 2 and 4 the element's rear face meets the former's front face: 200 - 2 = 198
    // in the middle, 100 for the first, 300 - 4 = 296 for the last. The ply then goes 6 forward,
    // to 192, 94 and 290. Shapes 5 and 6 centre it on the position, 200 - 3 to 200 + 3.
    const Case cases[] = {
        {1, 2, 192, 198}, {1, 0, 192, 198}, {1, 4, 192, 198}, {1, 5, 197, 203},
        {1, 6, 197, 203}, {0, 2, 94, 100},  {2, 2, 290, 296},
    };
    for (int jig : {0, 1})
        for (const Case& c : cases)
        {
            list.RemoveAll();
            scene.groups.RemoveAll();
            project.ScalettoThicknessVertMM[jig] = 6;
            for (double pos : {100.0, 200.0, 300.0})
                Add(pos, 4);
            COrdinata* f = list.GetAt(c.index);
            f->ShapeScaletto_Local[jig] = c.shape;
            // Only this former gets a region, and only for the jig in turn, so exactly one name is
            // expected though the list holds three formers.
            SetRectRegion(jig == 0 ? &f->JigElement0 : &f->JigElement1, -40, -80, 40, 50);
            list.AddJigElements3D(&scene, 6, jig);
            const auto objects = ObjectsOf(Lines("Jig - vertical"));
            auto ranges = RangesByName(objects);
            ASSERT_EQ(ranges.size(), 1u) << jig << " " << c.index << " " << c.shape;
            const std::string name = "Element #" + std::to_string(c.index + 1);
            ASSERT_TRUE(ranges.count(name)) << name;
            EXPECT_NEAR(ranges[name].lo, c.lo, 1e-9) << jig << " " << c.index << " " << c.shape;
            EXPECT_NEAR(ranges[name].hi, c.hi, 1e-9) << jig << " " << c.index << " " << c.shape;
            // The cap's colour follows the parity of the index: formers 0 and 2 share one, former
            // 1 has the other.
            const COLORREF cap = c.index % 2 ? RGB(0, 192, 128) : RGB(0, 255, 0);
            EXPECT_TRUE(std::find(ranges[name].colors.begin(), ranges[name].colors.end(), cap) !=
                        ranges[name].colors.end());
            EXPECT_TRUE(std::find(ranges[name].colors.begin(), ranges[name].colors.end(), RGB(0, 64, 0)) !=
                        ranges[name].colors.end());
            // The front cap alone comes last, on the element's front face.
            EXPECT_NEAR(objects.back().lo, c.lo, 1e-9);
            EXPECT_NEAR(objects.back().hi, c.lo, 1e-9);
        }
}

TEST_F(FormerPlates, JigElementsOnlyOfRegionsOfTheirJig)
{
    for (double pos : {100.0, 200.0, 300.0})
        Add(pos, 4);
    // Each former misses jig 0 for its own reason: the first has a region for the other jig only,
    // the second is densified, the third holds a plain polyline instead of a region. The call for
    // jig 1 then finds the first one alone.
    SetRectRegion(&list.GetAt(0)->JigElement1, -40, -80, 40, 50);
    SetRectRegion(&list.GetAt(1)->JigElement0, -40, -80, 40, 50);
    list.GetAt(1)->Densified = 1;
    MakePolyline(&list.GetAt(2)->JigElement0, {{0, 0}, {10, 0}, {10, 10}});
    list.AddJigElements3D(&scene, 6, 0);
    EXPECT_TRUE(ObjectsOf(Lines("Jig - vertical")).empty());
    list.AddJigElements3D(&scene, 6, 1);
    auto ranges = RangesByName(ObjectsOf(Lines("Jig - vertical")));
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_TRUE(ranges.count("Element #1"));
}
