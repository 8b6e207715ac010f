// The outer sheeting surfaces of the 3D preview: where they run, how finely they are lofted,
// how they are named and shown, and a layer built already.
#include "FormerFixture.h"
#include "ProjectTestSupport.h"

#include "core/Globals.h"
#include "elements/SceneData3D.h"
#include "project/Ordinate.h"
#include "project/PreviewCustomization.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace
{
// Builds formers in one list, lofts the sheeting between neighbouring ones into a scene, and
// measures what lands in the "Sheetings" group. Upper and lower surfaces arrive there as facet
// parts, the two sides as polylines, and the helpers find both by name and reduce them to a range
// of stations. The list, project and scene are shared within a test, and a group that already
// holds something is left as it is. A test that lofts again for a new result therefore has to
// empty the scene's groups first.
class SheetingSurfaces : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        list.Owner = &project;
        project.TipoCopertura = 2;
        // Both globals outlive the test, so they are pinned here and put back in TearDown;
        // otherwise the values would leak into tests that run later in the same process.
        g_nRisoluzionePreview3D = 2;
        g_bEliminaQuasiVerticali = 0;
    }
    void TearDown() override
    {
        g_nRisoluzionePreview3D = m_resolution;
        g_bEliminaQuasiVerticali = m_dropSteep;
    }
    // A rounded former 2w wide from lower to upper at pos, t thick, with its outline.
    COrdinata* Add(double pos, double t = 3, double w = 40, double lower = -50, double upper = 50,
                   double slant = 0, double radius = 0)
    {
        COrdinata* f = list.AddNew();
        const double radii[4] = {radius, radius, radius, radius};
        SetRounded(f, project, w, lower, upper, slant, radii);
        f->PosMM = pos;
        f->SpessoreMM = t;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(f->CreateShape(project));
        return f;
    }
    CGroup3D* Sheetings() { return scene.groups.FindOrAdd("Sheetings", false); }

    CProgetto project;
    COrdinate list;
    CSceneData3D scene;

private:
    // The initialisers run when the fixture is constructed, before SetUp overwrites the globals,
    // so they hold the values to restore.
    int m_resolution = g_nRisoluzionePreview3D;
    int m_dropSteep = g_bEliminaQuasiVerticali;
};

// The range starts inverted, so the first value sets both ends. With no values it stays at
// +infinity to -infinity, which makes a check of lo or hi against a number fail for an empty
// object.
struct Range
{
    double lo = INFINITY, hi = -INFINITY;
    bool finite = true;
    void Add(double s)
    {
        // The flag is needed beside the limits: std::min and std::max keep their first argument
        // when the second is NaN, so a bad station would leave lo and hi looking normal. Once
        // false, it stays false.
        finite = finite && std::isfinite(s);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
};

// Scene x runs along the fuselage, so the range of x over all facet corners tells where the
// surface starts and ends.
Range Stations(const CPart3D& part)
{
    Range r;
    for (const auto& f : part.facets)
        for (const CPoint3D& p : f->p)
            r.Add(p.x);
    return r;
}

Range Stations(const CPolyline3D& obj)
{
    Range r;
    for (const auto& v : obj.vertices)
        r.Add(v->x);
    return r;
}

// Gives the first match, or null when there is none. The group keeps ownership, so the pointer
// must not be used after the scene's groups are removed.
CPart3D* PartNamed(const CGroup3D* g, const char* name)
{
    for (const auto& p : g->parts)
        if (p->name == name)
            return p.get();
    return nullptr;
}

// A side adds a separate polyline for each bay, all under the same name, so the result is a list:
// two formers give one entry, three give two.
std::vector<CPolyline3D*> StripsNamed(const CGroup3D* g, const char* name)
{
    std::vector<CPolyline3D*> out;
    for (const auto& o : g->polylines)
        if (o->name == name)
            out.push_back(o.get());
    return out;
}

// The first three arguments are the switches of the parts; switchOff overrides them, so Options(1,
// 1, 1, 1) hides everything.
CPreviewCustomization Options(int upper, int lower, int sides, int switchOff)
{
    CPreviewCustomization o;
    o.Switches[CPreviewCustomization::kUpperSheetings] = upper;
    o.Switches[CPreviewCustomization::kLowerSheetings] = lower;
    o.Switches[CPreviewCustomization::kSideSheetings] = sides;
    o.SwitchOffSheetings3D = switchOff;
    return o;
}
} // namespace

TEST_F(SheetingSurfaces, SurfacesRunBetweenTheFacesOfTheFormers)
{
    struct Case
    {
        const char* name;
        bool secondDensified;
        double hi;
    };
    // A surface starts and ends at the plate faces, half a thickness from the station: with 3 mm
    // plates, 100 + 1.5 = 101.5 and 200 - 1.5 = 198.5. A densified station counts as having no
    // thickness, so there the surface runs up to 200 itself.
    for (const Case& c : {Case{"two plates", false, 198.5}, Case{"a densified station", true, 200}})
    {
        SCOPED_TRACE(c.name);
        list.RemoveAll();
        // Without this the second case would find the group filled, add nothing, and read the
        // surfaces of the first case.
        scene.groups.RemoveAll();
        Add(100);
        Add(200)->Densified = c.secondDensified ? 1 : 0;
        // Null options show all parts, and -1 matches none of the source ids 0 to 2, so nothing is
        // drawn as selected.
        list.AddExternalSheetings3D(nullptr, &scene, -1);
        const CGroup3D* g = Sheetings();
        ASSERT_NE(g, nullptr);
        for (const char* name : {"Upper sheeting", "Lower sheeting"})
        {
            SCOPED_TRACE(name);
            const CPart3D* part = PartNamed(g, name);
            ASSERT_NE(part, nullptr);
            EXPECT_GT(part->facets.GetSize(), 0);
            const Range r = Stations(*part);
            EXPECT_DOUBLE_EQ(r.lo, 101.5);
            EXPECT_DOUBLE_EQ(r.hi, c.hi);
        }
        for (const char* name : {"Left side sheeting", "Right side sheeting"})
        {
            SCOPED_TRACE(name);
            const auto strips = StripsNamed(g, name);
            ASSERT_EQ(strips.size(), 1u);
            const Range r = Stations(*strips[0]);
            EXPECT_DOUBLE_EQ(r.lo, 101.5);
            EXPECT_DOUBLE_EQ(r.hi, c.hi);
        }
    }
}

TEST_F(SheetingSurfaces, UpperAndLowerOutlinesAreLoftedWithFiftySamples)
{
    Add(100);
    Add(200);
    // A smaller former at the end shows that the sample count does not depend on the size of the
    // outline.
    Add(300, 3, 30, -40, 40);
    list.AddExternalSheetings3D(nullptr, &scene, -1);
    // 50 x 2 points on each outline part: 99 steps of two triangles per bay.
    for (const char* name : {"Upper sheeting", "Lower sheeting"})
    {
        SCOPED_TRACE(name);
        const CPart3D* part = PartNamed(Sheetings(), name);
        ASSERT_NE(part, nullptr);
        // Three formers make two bays, hence 2 x 99 x 2 = 396 triangles.
        EXPECT_EQ(part->facets.GetSize(), 2 * 99 * 2);
    }
}

TEST_F(SheetingSurfaces, CustomCornersAreLoftedPairByPairWhenTheyMatch)
{
    // Two formers with custom upper corners of 5 control points, then one of 3.
    COrdinata* formers[3] = {};
    const int counts[3] = {3, 3, 1};
    for (int i = 0; i < 3; ++i)
    {
        COrdinata* f = list.AddNew();
        const double radii[4] = {10, 10, 10, 10};
        // The half widths shrink as 40, 35, 30, so the formers differ in size while the first two
        // still agree in their number of control points.
        SetRounded(f, project, 40 - 5 * i, -50, 50, 0, radii);
        f->TipoRound0 = 2;
        ASSERT_EQ(f->MakeUpperControlPoints(counts[i]), 1);
        ASSERT_TRUE(f->CreateShape(project));
        f->PosMM = 100.0 * (i + 1);
        formers[i] = f;
    }
    // Guards for the setup: bay 0 has to match and bay 1 must not, or the two counts below would
    // not exercise the two ways of lofting.
    ASSERT_EQ(formers[0]->Upper.GetSize(), formers[1]->Upper.GetSize());
    ASSERT_NE(formers[1]->Upper.GetSize(), formers[2]->Upper.GetSize());
    CGroup3D* g = scene.groups.FindOrAdd("Sheetings", true);
    list.AddUpperSheetingSurface3D(nullptr, &scene, FALSE);
    const CPart3D* part = PartNamed(g, "Upper sheeting");
    ASSERT_NE(part, nullptr);
    // Bay 0: each pair k of corner curves with int(len_k x 50 / L + 2) x 2 points.
    CGVKCurves curves;
    ASSERT_TRUE(formers[0]->AddUpperCustomCurve(&curves));
    const double L = formers[0]->OutlinePart[0].GetLength();
    int firstBay = 0;
    for (CCadObject* c : curves)
        firstBay += 2 * (2 * static_cast<int>(c->GetLength() * 50 / L + 2) - 1);
    int inFirstBay = 0, inSecondBay = 0;
    for (const auto& f : part->facets)
        (f->p[0].x < 200 ? inFirstBay : inSecondBay) += 1;
    EXPECT_EQ(inFirstBay, firstBay);
    // Bay 1: the control points differ in number, so the whole outline part with 50 x 2.
    EXPECT_EQ(inSecondBay, 2 * 99);

    // Without a reference length the pairs have no sample count: the (empty) outline part
    // is lofted instead, and the next bay is untouched.
    formers[0]->OutlinePart[0].Clear(FALSE, FALSE);
    scene.groups.RemoveAll();
    list.AddUpperSheetingSurface3D(nullptr, &scene, FALSE);
    const CPart3D* again = PartNamed(scene.groups.FindOrAdd("Sheetings", false), "Upper sheeting");
    ASSERT_NE(again, nullptr);
    // Only bay 1 is left, with its 99 steps of two triangles; bay 0 contributes nothing.
    EXPECT_EQ(again->facets.GetSize(), 2 * 99);
    for (const auto& f : again->facets)
        EXPECT_GE(f->p[0].x, 200);
}

TEST_F(SheetingSurfaces, SideStripsHaveTwoOrTwentyPairsBySlant)
{
    struct Case
    {
        const char* name;
        double slant;
        int pairs;
    };
    // Equal slants need 4 pairs, so 8 vertices; a slant of 0 against 10 twists the side and takes
    // 40 pairs, so 80 vertices.
    for (const Case& c : {Case{"equal slant", 0, 2 * 2}, Case{"different slant", 10, 20 * 2}})
    {
        SCOPED_TRACE(c.name);
        list.RemoveAll();
        scene.groups.RemoveAll();
        Add(100);
        Add(200, 3, 40, -50, 50, c.slant);
        list.AddExternalSheetings3D(nullptr, &scene, -1);
        for (const char* name : {"Left side sheeting", "Right side sheeting"})
        {
            SCOPED_TRACE(name);
            const auto strips = StripsNamed(Sheetings(), name);
            ASSERT_EQ(strips.size(), 1u);
            // Mode 3 goes with a strip of vertex pairs; a bay where one side has shrunk to a point
            // uses mode 0 with three vertices instead.
            EXPECT_EQ(strips[0]->mode, 3);
            EXPECT_EQ(strips[0]->vertices.GetSize(), 2 * c.pairs);
            // The left side at positive x, the right one at negative x.
            const double x = strips[0]->vertices.GetAt(0)->y;
            EXPECT_GT(std::string(name) == "Left side sheeting" ? x : -x, 0);
        }
    }
}

TEST_F(SheetingSurfaces, ASideOfNoLengthGivesOneTrianglePerBay)
{
    // An elliptical former has points for sides.
    Add(100);
    COrdinata* e = list.AddNew();
    SetElliptical(e, project, 40, -50, 50, 0);
    e->PosMM = 200;
    ASSERT_TRUE(e->CreateShape(project));
    ASSERT_LT(e->OutlinePart[1].GetLength(), 1e-7);
    // With the elliptical former in the middle, the point lies at the far end of the first bay and
    // at the near end of the second, so both directions are covered.
    Add(300);
    list.AddExternalSheetings3D(nullptr, &scene, -1);
    for (const char* name : {"Left side sheeting", "Right side sheeting"})
    {
        SCOPED_TRACE(name);
        const auto strips = StripsNamed(Sheetings(), name);
        ASSERT_EQ(strips.size(), 2u);
        for (const CPolyline3D* s : strips)
        {
            EXPECT_EQ(s->mode, 0);
            EXPECT_EQ(s->vertices.GetSize(), 3);
            EXPECT_EQ(s->flip, 1);
        }
    }
}

TEST_F(SheetingSurfaces, NamesSourcesColoursAndTheVisibilityRule)
{
    Add(100);
    Add(200);
    struct Case
    {
        const char* name;
        int mode;
        CPreviewCustomization options;
        // True passes null in place of the options, so the switches in that row have no effect,
        // not even its switch-off.
        bool nullOptions;
        int selected;
        // Visible: upper, lower, sides.
        bool upper, lower, sides;
    };
    // Mode 1 treats the sheeting as one piece, so the side switch alone shows all parts; mode 2
    // lets each part follow its own switch. The selected values 0, 1 and 2 each turn a different
    // part red.
    const Case cases[] = {
        {"mode 0 hides everything", 0, Options(1, 1, 1, 0), false, -1, false, false, false},
        {"uniform, one switch shows all", 1, Options(0, 0, 1, 0), false, 0, true, true, true},
        {"uniform, no switch", 1, Options(0, 0, 0, 0), false, 1, false, false, false},
        {"by parts, lower only", 2, Options(0, 1, 0, 0), false, 2, false, true, false},
        {"by parts, upper and sides", 2, Options(1, 0, 1, 0), false, -1, true, false, true},
        {"switched off", 2, Options(1, 1, 1, 1), false, -1, false, false, false},
        {"no record shows all", 2, Options(0, 0, 0, 1), true, -1, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        project.TipoCopertura = c.mode;
        scene.groups.RemoveAll();
        list.AddExternalSheetings3D(c.nullOptions ? nullptr : &c.options, &scene, c.selected);
        const CGroup3D* g = Sheetings();
        ASSERT_NE(g, nullptr);
        // Hidden surfaces are still built: the counts are the same in each case, and only the
        // visible flag changes.
        ASSERT_EQ(g->parts.GetSize(), 2);
        ASSERT_EQ(g->polylines.GetSize(), 2);
        const CPart3D* upper = PartNamed(g, "Upper sheeting");
        const CPart3D* lower = PartNamed(g, "Lower sheeting");
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(lower, nullptr);
        EXPECT_EQ(upper->visible, c.upper ? 1 : 0);
        EXPECT_EQ(lower->visible, c.lower ? 1 : 0);
        // The source id is the number that selected is compared with. Both sides share id 2, so
        // they turn red together.
        EXPECT_EQ(upper->sourceId, 0);
        EXPECT_EQ(lower->sourceId, 1);
        EXPECT_EQ(upper->doubleSided, 1);
        EXPECT_EQ(upper->color, c.selected == 0 ? RGB(255, 0, 0) : RGB(0, 255, 255));
        EXPECT_EQ(lower->color, c.selected == 1 ? RGB(255, 0, 0) : RGB(0, 255, 255));
        for (const char* name : {"Left side sheeting", "Right side sheeting"})
            for (const CPolyline3D* s : StripsNamed(g, name))
            {
                EXPECT_EQ(s->visible, c.sides ? 1 : 0);
                EXPECT_EQ(s->sourceId, 2);
                EXPECT_EQ(s->color, c.selected == 2 ? RGB(255, 0, 0) : RGB(0, 255, 255));
            }
        // The loop above passes when it finds no strips, so their presence is checked separately.
        EXPECT_EQ(StripsNamed(g, "Left side sheeting").size(), 1u);
        EXPECT_EQ(StripsNamed(g, "Right side sheeting").size(), 1u);
    }
}

TEST_F(SheetingSurfaces, AFilledSheetingsLayerGetsNothingMore)
{
    Add(100);
    Add(200);
    // The project's own preview and a separate scene.
    for (CSceneData3D* target : {&project.Preview3D, &scene})
    {
        CGroup3D* g = target->groups.FindOrAdd("Sheetings", true);
        // One part without any facets is enough for the group to count as filled.
        g->parts.AddNew()->name = "kept";
        list.AddExternalSheetings3D(nullptr, target, 0);
        EXPECT_EQ(g->parts.GetSize(), 1);
        EXPECT_EQ(g->polylines.GetSize(), 0);
        EXPECT_EQ(g->parts.GetAt(0)->name, "kept");
    }
}

TEST_F(SheetingSurfaces, BadInputKeepsWhatCouldBeMade)
{
    // No scene, no formers, one former: nothing to loft and no crash.
    list.AddExternalSheetings3D(nullptr, nullptr, 0);
    list.AddExternalSheetings3D(nullptr, &scene, 0);
    Add(100);
    list.AddExternalSheetings3D(nullptr, &scene, 0);
    // Parts may exist here, but they must hold no facets, since one former makes no bay.
    for (const auto& p : Sheetings()->parts)
        EXPECT_EQ(p->facets.GetSize(), 0);
    // A station that is not a number drops its two bays; the last bay stays.
    scene.groups.RemoveAll();
    // The former at 100 is still in the list, so the stations are 100, NaN, 300, 400. The bays on
    // both sides of NaN go, and 300 to 400 remains, from 301.5 to 398.5 between the plate faces.
    Add(std::numeric_limits<double>::quiet_NaN());
    Add(300);
    Add(400);
    list.AddExternalSheetings3D(nullptr, &scene, 0);
    const CGroup3D* g = Sheetings();
    for (const auto& p : g->parts)
    {
        const Range r = Stations(*p);
        EXPECT_TRUE(r.finite);
        EXPECT_DOUBLE_EQ(r.lo, 301.5);
        EXPECT_DOUBLE_EQ(r.hi, 398.5);
    }
    for (const auto& s : g->polylines)
        EXPECT_TRUE(Stations(*s).finite);
    // A former without an outline gives no surface to its neighbours.
    scene.groups.RemoveAll();
    list.RemoveAll();
    Add(100);
    // This former never gets CreateShape, so it has no outline. Zero facets below also show that
    // the formers at 100 and 300 are not joined across it.
    list.AddNew()->PosMM = 200;
    Add(300);
    list.AddExternalSheetings3D(nullptr, &scene, 0);
    for (const auto& p : Sheetings()->parts)
        EXPECT_EQ(p->facets.GetSize(), 0);
}
