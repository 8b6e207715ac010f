// The sheeting bodies of the 3D preview: runs of sheeted bays with their caps, highlights,
// names and visibility, the prepared meshes shown instead, and the per-run bodies the mesh
// preparation turns into solids.
#include "BoxFixture.h"
#include "DenseFormers.h"
#include "FormerFixture.h"

#include "core/Globals.h"
#include "elements/SceneData3D.h"
#include "project/Ordinate.h"
#include "project/PreviewCustomization.h"
#include "stl/StlFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kInternal = RGB(127, 127, 255);

// The two outer layers come first and the two internal ones after them; the highlight test relies
// on this order when it picks a colour by k < 2.
const char* const kSideNames[4] = {"Left side sheeting", "Right side sheeting", "Internal Left side sheeting",
                                   "Internal Right side sheeting"};

CPreviewCustomization Options(int upper, int lower, int sides, int switchOff)
{
    CPreviewCustomization o;
    o.Switches[CPreviewCustomization::kUpperSheetings] = upper;
    o.Switches[CPreviewCustomization::kLowerSheetings] = lower;
    o.Switches[CPreviewCustomization::kSideSheetings] = sides;
    o.SwitchOffSheetings3D = switchOff;
    return o;
}

// Fixture with a hand-made list of formers, its project and a scene to fill. Tests place formers,
// state which bays are continuous, run a builder and then inspect the "Sheetings" group. The two
// preview settings are globals, so their values are saved when the fixture is constructed, before
// SetUp overwrites them, and put back in TearDown to keep other tests unaffected.
class SheetingBodies : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        // The list stands outside the project, so it needs the owner link to reach the project's
        // sheeting mode and meshes. Mode 2 is sheeting by parts; with the mesh flag at 0 the
        // bodies are lofted from the formers.
        list.Owner = &project;
        project.TipoCopertura = 2;
        project.USA_STL_PER_PREVIEW_FIANCATE = 0;
        g_nRisoluzionePreview3D = 2;
        g_bEliminaQuasiVerticali = 0;
    }
    void TearDown() override
    {
        g_nRisoluzionePreview3D = m_resolution;
        g_bEliminaQuasiVerticali = m_dropSteep;
        BoxProjectTest::TearDown();
    }
    // count rectangular formers 80 x 100 at 0, 100, 200 ..., every part sheeted and every bay
    // continuous, as the former sheeting makes them.
    void Build(int count)
    {
        // Starting from an empty list lets a test call Build again in a loop, which also undoes
        // whatever the previous case did to the formers. The joint values are written last because
        // SetBays reaches just the formers already in the list.
        list.RemoveAll();
        for (int i = 0; i < count; ++i)
            Add(100.0 * i);
        for (int n = 0; n < 4; ++n)
            SetBays(n, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    }
    // Half width 40, bottom at -50 and top at upper, so the default gives 80 x 100. The parts are
    // upper, lower, side and internal side, with thicknesses 3, 3, 2 and 1. The shape is made
    // before the sheeting is applied to it. EXPECT is used since ASSERT cannot stand in a function
    // that returns a value.
    COrdinata* Add(double pos, double upper = 50)
    {
        COrdinata* f = list.AddNew();
        SetRounded(f, project, 40, -50, upper);
        f->PosMM = pos;
        f->SpessoreMM = 3;
        const int types[4] = {1, 1, 1, 1};
        const double thick[4] = {3, 3, 2, 1};
        for (int k = 0; k < 4; ++k)
        {
            f->TipoCoperturaParte[k] = types[k];
            f->SpessoreCoperturaParteMM[k] = thick[k];
        }
        EXPECT_TRUE(f->CreateShape(project));
        EXPECT_TRUE(f->ApplySheeting(project));
        return f;
    }
    // Bay i of part n passes exactly when it is listed: front value i + 1 on former i + 1,
    // the same rear value on former i or 0.
    void SetBays(int n, std::set<int> bays)
    {
        for (int i = 0; i < list.GetSize(); ++i)
        {
            // Bay i lies between formers i and i + 1 and is joined when the rear value of the one
            // equals the front value of the other. For bay 2, former 2 gets rear value 3 and
            // former 3 has front value 3. Counting from i + 1 keeps the value of a listed bay
            // above 0, which would not count as a joint.
            list.GetAt(i)->TimeStampSpessoreCoperturaParteAvanti[n] = i;
            list.GetAt(i)->TimeStampSpessoreCoperturaParteDietro[n] = bays.count(i) ? i + 1 : 0;
        }
    }
    // The group is created when absent, so this gives an empty group, not null, after the scene
    // was cleared. A pointer taken before groups.RemoveAll() must be fetched again.
    CGroup3D* Sheetings() { return scene.groups.FindOrAdd("Sheetings", true); }

    CProgetto project;
    COrdinate list;
    CSceneData3D scene;

private:
    int m_resolution = g_nRisoluzionePreview3D;
    int m_dropSteep = g_bEliminaQuasiVerticali;
};

// The distinct stations of a point list, to a micrometre.
std::set<long long> StationsOf(const CPointList3D& points)
{
    std::set<long long> s;
    for (const auto& v : points)
        s.insert(std::llround(v->x * 1000));
    return s;
}

// The stations of the caps of a body: its objects that lie at one station.
std::set<long long> CapStations(const CGroup3D* g, const char* name)
{
    std::set<long long> out;
    for (const auto& o : g->polylines)
    {
        if (o->name != name || o->vertices.GetSize() == 0)
            continue;
        const auto s = StationsOf(o->vertices);
        if (s.size() == 1)
        {
            EXPECT_EQ(o->color, kTeal);
            out.insert(*s.begin());
        }
    }
    return out;
}

// Uses the same scaling and rounding as StationsOf, so expected and found sets can be compared
// exactly.
std::set<long long> Mm(std::initializer_list<double> values)
{
    std::set<long long> s;
    for (double v : values)
        s.insert(std::llround(v * 1000));
    return s;
}

std::vector<const CPart3D*> PartsNamed(const CGroup3D* g, const char* name)
{
    std::vector<const CPart3D*> out;
    for (const auto& p : g->parts)
        if (p->name == name)
            out.push_back(p.get());
    return out;
}

// The bays (by their first station, in hundreds) a part's triangles lie in.
std::set<int> BaysOf(const CPart3D& part)
{
    std::set<int> bays;
    for (const auto& f : part.facets)
        bays.insert(static_cast<int>(std::floor(std::min({f->p[0].x, f->p[1].x, f->p[2].x}) / 100 + 1e-9)));
    return bays;
}

// The triangles an object stands for, by its kind.
std::vector<std::array<CPoint3D, 3>> TrianglesOf(const CPolyline3D& o)
{
    std::vector<std::array<CPoint3D, 3>> out;
    const int n = o.vertices.GetSize();
    const auto at = [&](int i) { return *o.vertices.GetAt(i); };
    if (o.mode == 0)
        for (int i = 0; i + 2 < n; i += 3)
            out.push_back({at(i), at(i + 1), at(i + 2)});
    else if (o.mode == 2)
        for (int i = 1; i + 1 < n; ++i)
            out.push_back({at(0), at(i), at(i + 1)});
    else
        for (int i = 0; i + 2 < n; ++i)
            out.push_back({at(i), at(i + 1), at(i + 2)});
    return out;
}

// Half the length of the cross product of two edges; it is 0 when the corners coincide or lie on
// one line.
double Area(const std::array<CPoint3D, 3>& t)
{
    const CPoint3D u = t[1] - t[0], v = t[2] - t[0];
    return 0.5 * std::sqrt(std::pow(u.y * v.z - u.z * v.y, 2) + std::pow(u.z * v.x - u.x * v.z, 2) +
                           std::pow(u.x * v.y - u.y * v.x, 2));
}

bool Finite(const CPoint3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Every vertex of every object of the group is a number.
bool AllFinite(const CGroup3D* g)
{
    for (const auto& p : g->parts)
        for (const auto& f : p->facets)
            for (const CPoint3D& v : f->p)
                if (!Finite(v))
                    return false;
    // Parts and polylines are covered here; the solids of prepared meshes are not visited.
    for (const auto& o : g->polylines)
        for (const auto& v : o->vertices)
            if (!Finite(*v))
                return false;
    return true;
}

// The triangle lies in the plane at x, so x works as a tag: a test reads p[0].x of a shown solid
// to tell which mesh file it came from.
void AddTriangleSolid(CStlFile* file, double x)
{
    CStlSolid* s = file->solids.AddNew();
    CFacet3D* f = s->facets.AddNew();
    f->p[0] = CPoint3D(x, 0, 0);
    f->p[1] = CPoint3D(x, 1, 0);
    f->p[2] = CPoint3D(x, 0, 1);
}
} // namespace

TEST_F(SheetingBodies, NoSheetingModeAddsNothing)
{
    Build(4);
    // Meshes are present, their use is switched on and all the sheeting switches are set, so mode
    // 0 is left as the one reason for an empty result.
    project.TipoCopertura = 0;
    project.USA_STL_PER_PREVIEW_FIANCATE = 1;
    AddTriangleSolid(&project.SideBaseMesh[0], 1);
    AddTriangleSolid(&project.UpperBaseMesh, 1);
    const CPreviewCustomization all = Options(1, 1, 1, 0);
    // The last three arguments are the highlighted part and its first and last former; -1 means
    // that nothing is highlighted.
    list.AddSheetings3D(&all, &scene, 0, -1, -1, -1);
    list.AddSheetings3D(&all, &project.Preview3D, 0, -1, -1, -1);
    EXPECT_TRUE(Sheetings()->IsEmpty());
    EXPECT_TRUE(project.Is3DLayerEmpty(2));
    // The side bodies alone also refuse.
    list.AddLeftSideBody3D(&all, &scene, -1, -1, -1, FALSE);
    list.AddRightSideBody3D(&all, &scene, -1, -1, -1, FALSE);
    EXPECT_TRUE(Sheetings()->IsEmpty());
}

// A run of upper or lower sheeting is capped 0.1 before its first former. Its rear cap lies
// exactly on the last former of the run, except at the end of the list, where it moves 0.1 beyond.
// So bays 2 to 4 give 199.9 and 500, while a run ending at former 6 gives 600.1. The side bodies
// are capped at the stations themselves.
TEST_F(SheetingBodies, EachRunIsClosedByCaps)
{
    struct Case
    {
        const char* name;
        std::set<int> bays;
        std::set<long long> upperCaps, sideCaps;
    };
    const Case cases[] = {
        {"bays 2 to 4, bay 5 open", {2, 3, 4}, Mm({199.9, 500}), Mm({200, 500})},
        {"a run reaching the last former", {3, 4, 5}, Mm({299.9, 600.1}), Mm({300, 600})},
        {"two runs", {0, 2}, Mm({-0.1, 100, 199.9, 300}), Mm({0, 100, 200, 300})},
        {"every bay", {0, 1, 2, 3, 4, 5}, Mm({-0.1, 600.1}), Mm({0, 600})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build(7);
        for (int n = 0; n < 4; ++n)
            SetBays(n, c.bays);
        scene.groups.RemoveAll();
        // Null options stand for no customization, and the bodies are built all the same.
        list.AddSheetings3D(nullptr, &scene, 0, -1, -1, -1);
        const CGroup3D* g = Sheetings();
        EXPECT_EQ(CapStations(g, "Upper sheeting"), c.upperCaps);
        EXPECT_EQ(CapStations(g, "Lower sheeting"), c.upperCaps);
        for (const char* name : kSideNames)
        {
            SCOPED_TRACE(name);
            EXPECT_EQ(CapStations(g, name), c.sideCaps);
        }
        // Triangles only in the sheeted bays, the inner faces marked.
        for (const char* name : {"Upper sheeting", "Lower sheeting"})
        {
            SCOPED_TRACE(name);
            const auto parts = PartsNamed(g, name);
            // Each body has one part for its outer faces and one for its inner faces. Both must
            // cover the same bays, and the teal colour and the inner mark must go together.
            ASSERT_EQ(parts.size(), 2u);
            for (const CPart3D* p : parts)
            {
                EXPECT_EQ(BaysOf(*p), c.bays);
                EXPECT_EQ(p->doubleSided, 0);
                EXPECT_EQ(p->innerMark, p->color == kTeal ? 1 : 0);
            }
        }
    }
}

TEST_F(SheetingBodies, ARearValueOfZeroIsNoJoint)
{
    Build(4);
    // Former 1's rear value and former 2's front value are both 0.
    list.GetAt(1)->TimeStampSpessoreCoperturaParteDietro[0] = 0;
    list.GetAt(2)->TimeStampSpessoreCoperturaParteAvanti[0] = 0;
    list.AddUpperSheetingBody3D(nullptr, &scene, -1, -1, -1);
    const CGroup3D* g = Sheetings();
    EXPECT_EQ(CapStations(g, "Upper sheeting"), Mm({-0.1, 100, 199.9, 300.1}));
    for (const CPart3D* p : PartsNamed(g, "Upper sheeting"))
        EXPECT_EQ(BaysOf(*p), (std::set<int>{0, 2}));
}

TEST_F(SheetingBodies, OtherContinuityBreaks)
{
    struct Case
    {
        const char* name;
        void (*spoil)(COrdinate&);
    };
    // Each change concerns the joint of formers 1 and 2 in part 0, so bay 1 must vanish. The
    // changes come after the sheeting was applied, which shows that the fields are compared when
    // the body is lofted. A thickness of 1e-8 counts as none, and one that is not a number must
    // break the joint as well.
    const Case cases[] = {
        {"no sheeting on the first former", [](COrdinate& l) { l.GetAt(1)->TipoCoperturaParte[0] = 0; }},
        {"another kind on the next former", [](COrdinate& l) { l.GetAt(2)->TipoCoperturaParte[0] = 2; }},
        {"a thinner next former", [](COrdinate& l) { l.GetAt(2)->SpessoreCoperturaParteMM[0] = 2.5; }},
        {"no thickness", [](COrdinate& l) { l.GetAt(1)->SpessoreCoperturaParteMM[0] = 1e-8; }},
        {"a thickness that is not a number", [](COrdinate& l)
         { l.GetAt(1)->SpessoreCoperturaParteMM[0] = std::numeric_limits<double>::quiet_NaN(); }},
        {"values that do not meet",
         [](COrdinate& l) { l.GetAt(2)->TimeStampSpessoreCoperturaParteAvanti[0] = 7; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build(4);
        c.spoil(list);
        scene.groups.RemoveAll();
        list.AddUpperSheetingBody3D(nullptr, &scene, -1, -1, -1);
        for (const CPart3D* p : PartsNamed(Sheetings(), "Upper sheeting"))
            EXPECT_EQ(BaysOf(*p).count(1), 0u);
    }
    // Only the mode by parts looks at the parts: uniform sheeting lofts every bay.
    Build(4);
    // The same change that opens bay 1 in mode 2 has no effect here, and the parts carry the
    // uniform name.
    list.GetAt(1)->TipoCoperturaParte[0] = 0;
    project.TipoCopertura = 1;
    scene.groups.RemoveAll();
    list.AddUpperSheetingBody3D(nullptr, &scene, -1, -1, -1);
    for (const CPart3D* p : PartsNamed(Sheetings(), "Uniform sheeting"))
        EXPECT_EQ(BaysOf(*p), (std::set<int>{0, 1, 2}));
}

TEST_F(SheetingBodies, ASkippedSteepStepCapsItsBay)
{
    // A step from a height of 50 to 150 over 10 mm: far steeper than the factor 2 allows.
    for (const int option : {1, 0})
    {
        SCOPED_TRACE(option ? "nearly vertical faces dropped" : "kept");
        g_bEliminaQuasiVerticali = option;
        // The formers stand at uneven stations, so they are added by hand, and the joint values
        // follow once all four exist.
        list.RemoveAll();
        Add(0);
        Add(100);
        Add(110, 150);
        Add(200, 150);
        for (int n = 0; n < 4; ++n)
            SetBays(n, {0, 1, 2});
        scene.groups.RemoveAll();
        list.AddUpperSheetingBody3D(nullptr, &scene, -1, -1, -1);
        // The rise is 100 over 10 mm, a ratio of 10 against the allowed 2, so the bay from 100 to
        // 110 is dropped when the option is on. Its caps lie 0.1 inside the neighbouring bays, at
        // 99.9 and 110.1. With the option off the body runs through and has just its two end caps.
        EXPECT_EQ(CapStations(Sheetings(), "Upper sheeting"),
                  option ? Mm({-0.1, 99.9, 110.1, 200.1}) : Mm({-0.1, 200.1}));
    }
}

TEST_F(SheetingBodies, EdgesAreClosedOnlyWhenSheetedByParts)
{
    for (const int mode : {2, 1})
    {
        SCOPED_TRACE(mode);
        project.TipoCopertura = mode;
        Build(3);
        scene.groups.RemoveAll();
        list.AddUpperSheetingBody3D(nullptr, &scene, -1, -1, -1);
        int closings = 0;
        for (const auto& o : Sheetings()->polylines)
            if (StationsOf(o->vertices).size() > 1)
            {
                EXPECT_EQ(o->mode, 0);
                EXPECT_EQ(o->cullCounterClockwise, 0);
                // Two triangles at each edge of each bay.
                EXPECT_EQ(o->vertices.GetSize(), 2 * 12);
                ++closings;
            }
        EXPECT_EQ(closings, mode == 2 ? 1 : 0);
    }
}

TEST_F(SheetingBodies, UniformSheetingNamesEveryBodyAndLeavesOutTheInternalLayers)
{
    Build(4);
    project.TipoCopertura = 1;
    list.AddSheetings3D(nullptr, &scene, 0, -1, -1, -1);
    const CGroup3D* g = Sheetings();
    ASSERT_FALSE(g->IsEmpty());
    for (const auto& p : g->parts)
        EXPECT_EQ(p->name, "Uniform sheeting");
    for (const auto& o : g->polylines)
    {
        EXPECT_EQ(o->name, "Uniform sheeting");
        EXPECT_NE(o->color, kInternal);
    }
    // Inner and outer strips of the two sides over three bays, none of the internal layers.
    int strips = 0;
    for (const auto& o : g->polylines)
        strips += o->sourceId == 2 && o->mode == 3;
    // Two sides, two faces and three bays make 12 strips. The comparison in the sum adds 1 for
    // each strip that matches.
    EXPECT_EQ(strips, 2 * 2 * 3);
}

TEST_F(SheetingBodies, HighlightedBaysAreRed)
{
    struct Case
    {
        int selectedPart;
        bool upper, lower, sides;
    };
    for (const Case& c : {Case{0, true, false, false}, Case{1, false, true, false},
                          Case{2, false, false, true}, Case{-1, false, false, false}})
    {
        SCOPED_TRACE(c.selectedPart);
        Build(7);
        scene.groups.RemoveAll();
        // Formers 2 to 4 are named, which lights the two bays between them, 2 and 3. The case with
        // part -1 passes the same range and must light nothing, so the part decides whether the
        // range counts.
        list.AddSheetings3D(nullptr, &scene, 0, c.selectedPart, 2, 4);
        const CGroup3D* g = Sheetings();
        for (const char* name : {"Upper sheeting", "Lower sheeting"})
        {
            const bool lit = std::string(name) == "Upper sheeting" ? c.upper : c.lower;
            SCOPED_TRACE(name);
            for (const CPart3D* p : PartsNamed(g, name))
            {
                if (p->color == kRed)
                {
                    EXPECT_EQ(BaysOf(*p), (std::set<int>{2, 3}));
                }
                else if (p->color == kCyan)
                {
                    EXPECT_EQ(BaysOf(*p),
                              lit ? (std::set<int>{0, 1, 4, 5}) : (std::set<int>{0, 1, 2, 3, 4, 5}));
                }
            }
            int red = 0;
            for (const CPart3D* p : PartsNamed(g, name))
                red += p->color == kRed;
            EXPECT_EQ(red, lit ? 1 : 0);
        }
        for (int k = 0; k < 4; ++k)
        {
            SCOPED_TRACE(kSideNames[k]);
            std::set<long long> red;
            int outer = 0;
            for (const auto& o : g->polylines)
                if (o->name == kSideNames[k] && o->mode == 3 && o->innerMark == 0)
                {
                    ++outer;
                    if (o->color == kRed)
                    {
                        // The least station of a strip names its bay: the strip from 200 to 300 is
                        // entered as 200. Two red strips therefore give 200 and 300.
                        red.insert(*StationsOf(o->vertices).begin());
                    }
                    else
                    {
                        EXPECT_EQ(o->color, k < 2 ? kCyan : kInternal);
                    }
                }
            // Seven formers have six bays, with one outer strip each. Selecting part 2 lights the
            // internal layers along with the outer ones, while unlit internal strips keep their
            // own colour.
            EXPECT_EQ(outer, 6);
            EXPECT_EQ(red, c.sides ? Mm({200, 300}) : std::set<long long>{});
        }
    }
}

TEST_F(SheetingBodies, AFilledLayerOnlyChangesWhatIsShown)
{
    Build(4);
    const CPreviewCustomization all = Options(1, 1, 1, 0);
    list.AddSheetings3D(&all, &project.Preview3D, 0, -1, -1, -1);
    // Passing false asks for the existing group without making one, so a null result would mean
    // that the first call filled nothing.
    CGroup3D* g = project.Preview3D.groups.FindOrAdd("Sheetings", false);
    ASSERT_NE(g, nullptr);
    const int parts = g->parts.GetSize(), strips = g->polylines.GetSize();
    ASSERT_GT(parts, 0);
    for (const auto& o : g->polylines)
        ASSERT_EQ(o->visible, 1);
    // "Lower Sheetings" switched off: exactly the lower body goes.
    const CPreviewCustomization noLower = Options(1, 0, 1, 0);
    // The second call finds the layer filled and does not build again: the counts stay equal and
    // just the visible flags change. Source id 1 marks the lower body, whose outer and inner parts
    // make the two hidden ones.
    list.AddSheetings3D(&noLower, &project.Preview3D, 0, -1, -1, -1);
    EXPECT_EQ(g->parts.GetSize(), parts);
    EXPECT_EQ(g->polylines.GetSize(), strips);
    int hidden = 0;
    for (const auto& p : g->parts)
    {
        EXPECT_EQ(p->visible, p->sourceId == 1 ? 0 : 1);
        hidden += p->visible == 0;
    }
    for (const auto& o : g->polylines)
        EXPECT_EQ(o->visible, o->sourceId == 1 ? 0 : 1);
    EXPECT_EQ(hidden, 2);
    // Uniform sheeting shows or hides the whole layer.
    project.TipoCopertura = 1;
    // The layer still holds the bodies made by parts; the changed mode affects how the switches
    // are read. Upper and lower are off here, yet everything is shown because the side switch is
    // on.
    const CPreviewCustomization sidesOnly = Options(0, 0, 1, 0);
    list.AddSheetings3D(&sidesOnly, &project.Preview3D, 0, -1, -1, -1);
    for (const auto& p : g->parts)
        EXPECT_EQ(p->visible, 1);
    // The general switch-off wins over three switches that are on, and it hides the objects
    // without removing them.
    const CPreviewCustomization off = Options(1, 1, 1, 1);
    list.AddSheetings3D(&off, &project.Preview3D, 0, -1, -1, -1);
    for (const auto& o : g->polylines)
        EXPECT_EQ(o->visible, 0);
    EXPECT_EQ(g->parts.GetSize(), parts);
    // A scene of its own behaves alike.
    project.TipoCopertura = 2;
    list.AddSheetings3D(&all, &scene, 0, -1, -1, -1);
    const int sceneStrips = Sheetings()->polylines.GetSize();
    const CPreviewCustomization noUpper = Options(0, 1, 1, 0);
    list.AddSheetings3D(&noUpper, &scene, 0, -1, -1, -1);
    EXPECT_EQ(Sheetings()->polylines.GetSize(), sceneStrips);
    for (const auto& p : Sheetings()->parts)
        EXPECT_EQ(p->visible, p->sourceId == 0 ? 0 : 1);
}

TEST_F(SheetingBodies, PreparedMeshesAreShownOnlyWithTheSideSwitch)
{
    Build(3);
    project.USA_STL_PER_PREVIEW_FIANCATE = 1;
    // Each mesh gets its own x from 1 to 5 so that the solids can be traced to their source.
    // SideBaseMesh[0] holds two, to show that every solid of a file is taken over.
    AddTriangleSolid(&project.SideBaseMesh[0], 1);
    AddTriangleSolid(&project.SideBaseMesh[0], 2);
    AddTriangleSolid(&project.SideBaseMesh[1], 3);
    AddTriangleSolid(&project.UpperBaseMesh, 4);
    AddTriangleSolid(&project.SideMeshStep1[0], 5);
    struct Case
    {
        const char* name;
        int mode;
        CPreviewCustomization options;
        bool visible;
    };
    // Visibility of the prepared meshes follows the side switch and the general switch-off. That
    // goes for the upper mesh too: with upper on and sides off it stays hidden.
    const Case cases[] = {
        {"sides on", 2, Options(0, 0, 1, 0), true},
        {"upper and lower on, sides off", 2, Options(1, 1, 0, 0), false},
        {"sides on, switched off", 2, Options(1, 1, 1, 1), false},
        {"uniform, sides on", 1, Options(0, 0, 1, 0), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        project.TipoCopertura = c.mode;
        scene.groups.RemoveAll();
        list.AddSheetings3D(&c.options, &scene, 0, -1, -1, -1);
        const CGroup3D* g = Sheetings();
        ASSERT_EQ(g->solids.GetSize(), 4);
        const char* names[4] = {"Upper sheeting", "Internal Side sheeting:", "Side sheetings",
                                "Side sheetings"};
        const COLORREF colours[4] = {kCyan, kInternal, kCyan, kCyan};
        // The tags give the order in which the meshes are added: the upper one, the internal side,
        // then both solids of the outer side. Tag 5 is absent because this call uses stage 0.
        const double stations[4] = {4, 3, 1, 2};
        for (int i = 0; i < 4; ++i)
        {
            const CSolid3D* s = g->solids.GetAt(i);
            EXPECT_EQ(s->name, c.mode == 1 ? "Uniform sheeting" : names[i]);
            EXPECT_EQ(s->color, colours[i]);
            EXPECT_EQ(s->mirrorY, 1);
            EXPECT_EQ(s->visible, c.visible ? 1 : 0);
            ASSERT_EQ(s->ownFacets.GetSize(), 1);
            EXPECT_EQ(s->ownFacets.GetAt(0)->p[0].x, stations[i]);
        }
        // The lower body is still built; the upper and side bodies are not.
        EXPECT_FALSE(PartsNamed(g, c.mode == 1 ? "Uniform sheeting" : "Lower sheeting").empty());
        // Source id 1 on all that is left shows that the lofted upper and side bodies gave way to
        // the meshes.
        for (const auto& p : g->parts)
            EXPECT_EQ(p->sourceId, 1);
        for (const auto& o : g->polylines)
            EXPECT_EQ(o->sourceId, 1);
    }
    // The stage chooses the prepared file: stage 1 the one with the slots.
    project.TipoCopertura = 2;
    scene.groups.RemoveAll();
    const CPreviewCustomization sides = Options(0, 0, 1, 0);
    list.AddLateralMeshes3D(&sides, &scene, 1, FALSE);
    ASSERT_EQ(Sheetings()->solids.GetSize(), 1);
    EXPECT_EQ(Sheetings()->solids.GetAt(0)->ownFacets.GetAt(0)->p[0].x, 5);
    // Neither call adds a solid. For the upper body at stage 1 this also shows that the filled
    // base mesh is not used as a substitute.
    list.AddLateralMeshes3D(&sides, &scene, 2, TRUE);
    list.AddUpperMeshes3D(&sides, &scene, 1);
    EXPECT_EQ(Sheetings()->solids.GetSize(), 1);

    // On a filled layer the side switch reaches the meshes too.
    scene.groups.RemoveAll();
    list.AddSheetings3D(&sides, &scene, 0, -1, -1, -1);
    const CPreviewCustomization noSides = Options(1, 1, 0, 0);
    // The solids were made visible by the first call and are hidden by the second, while the
    // lofted lower parts turn visible because the lower switch is now on.
    list.AddSheetings3D(&noSides, &scene, 0, -1, -1, -1);
    ASSERT_EQ(Sheetings()->solids.GetSize(), 4);
    for (const auto& s : Sheetings()->solids)
        EXPECT_EQ(s->visible, 0);
    for (const auto& p : Sheetings()->parts)
        EXPECT_EQ(p->visible, 1);
}

TEST_F(SheetingBodies, BadInputKeepsWhatWasMade)
{
    // No scene, no formers, one former.
    Build(0);
    list.AddSheetings3D(nullptr, nullptr, 0, -1, -1, -1);
    list.AddSheetings3D(nullptr, &scene, 0, -1, -1, -1);
    EXPECT_TRUE(Sheetings()->parts.empty());
    CGroupList3D runs;
    list.BuildLateralBodyRuns(&runs, FALSE);
    list.BuildUpperBodyRuns(&runs);
    // A null target must simply return, like the null scene above.
    list.BuildLateralBodyRuns(nullptr, FALSE);
    list.BuildUpperBodyRuns(nullptr);
    EXPECT_EQ(runs.GetSize(), 0);
    // A station that is not a number: the bays beside it give nothing, the others stay.
    Build(5);
    // The station is spoiled after Build, so the shapes themselves are sound. Former 2 bounds bays
    // 1 and 2, which leaves bays 0 and 3.
    list.GetAt(2)->PosMM = std::numeric_limits<double>::quiet_NaN();
    scene.groups.RemoveAll();
    list.AddSheetings3D(nullptr, &scene, 0, -1, -1, -1);
    const CGroup3D* g = Sheetings();
    EXPECT_TRUE(AllFinite(g));
    for (const CPart3D* p : PartsNamed(g, "Upper sheeting"))
        EXPECT_EQ(BaysOf(*p), (std::set<int>{0, 3}));
    list.BuildLateralBodyRuns(&runs, FALSE);
    list.BuildUpperBodyRuns(&runs);
    for (int i = 0; i < runs.GetSize(); ++i)
        EXPECT_TRUE(AllFinite(runs.GetAt(i)));
    // Formers without outlines or sheeting regions: nothing to loft or cap.
    project.TipoCopertura = 1;
    list.RemoveAll();
    // These formers get a station but no outline, shape or sheeting. Uniform mode is set so that
    // the part checks cannot be what stops the loft. Objects may still be created, provided they
    // have no vertices.
    list.AddNew()->PosMM = 0;
    list.AddNew()->PosMM = 100;
    scene.groups.RemoveAll();
    list.AddSheetings3D(nullptr, &scene, 0, -1, -1, -1);
    EXPECT_TRUE(Sheetings()->parts.empty());
    for (const auto& o : Sheetings()->polylines)
        EXPECT_EQ(o->vertices.GetSize(), 0);
}

TEST_F(SheetingBodies, UpperRunsBecomeOneGroupEach)
{
    Build(6);
    // Leaving out bay 2 of part 0 splits five bays into two runs of two.
    SetBays(0, {0, 1, 3, 4});
    CGroupList3D runs;
    list.BuildUpperBodyRuns(&runs);
    ASSERT_EQ(runs.GetSize(), 2);
    const std::set<int> expected[2] = {{0, 1}, {3, 4}};
    for (int r = 0; r < 2; ++r)
    {
        SCOPED_TRACE(r);
        const CGroup3D* g = runs.GetAt(r);
        // Unlike the preview body, which keeps outer and inner faces in separate parts, a run puts
        // both into one single-sided cyan part.
        ASSERT_EQ(g->parts.GetSize(), 1);
        const CPart3D* p = g->parts.GetAt(0);
        EXPECT_EQ(p->color, kCyan);
        EXPECT_EQ(p->doubleSided, 0);
        EXPECT_EQ(BaysOf(*p), expected[r]);
        // Outer and inner faces in one part; the edges closed, no caps.
        ASSERT_EQ(g->polylines.GetSize(), 1);
        EXPECT_EQ(g->polylines.GetAt(0)->vertices.GetSize(), 2 * 12);
    }
}

TEST_F(SheetingBodies, SideRunsEndAtBreaksAndAtSidesOfNoLength)
{
    Build(6);
    // Part 2 drives the outer side layer; part 3, which drives the internal one, stays continuous.
    SetBays(2, {0, 1, 3, 4});
    CGroupList3D runs;
    list.BuildLateralBodyRuns(&runs, FALSE);
    ASSERT_EQ(runs.GetSize(), 2);
    for (int r = 0; r < 2; ++r)
    {
        const CGroup3D* g = runs.GetAt(r);
        // A closing object and, per bay, the inner and the outer strip at positive x.
        ASSERT_EQ(g->polylines.GetSize(), 1 + 2 * 2);
        // Index 0 is the closing object, so the strips start at 1. Their first vertex must have a
        // positive y: a run describes one side of the fuselage and not both.
        for (int i = 1; i < g->polylines.GetSize(); ++i)
        {
            const CPolyline3D* o = g->polylines.GetAt(i);
            EXPECT_EQ(o->mode, 3);
            EXPECT_EQ(o->vertices.GetSize(), 2 * 2 * 2);
            EXPECT_GT(o->vertices.GetAt(0)->y, 0);
            EXPECT_EQ(o->color, o->innerMark ? kTeal : kCyan);
        }
    }
    // One slanted former makes every strip of 20 x 2 pairs.
    list.GetAt(5)->SlantAngle = 5;
    CGroupList3D fine;
    // TRUE asks for the internal layer. It follows part 3, so the gap still present in part 2 does
    // not split it and a single run comes out.
    list.BuildLateralBodyRuns(&fine, TRUE);
    ASSERT_EQ(fine.GetSize(), 1);
    EXPECT_EQ(fine.GetAt(0)->polylines.GetAt(1)->vertices.GetSize(), 2 * 20 * 2);
    EXPECT_EQ(fine.GetAt(0)->polylines.GetAt(2)->color, kInternal);
    // Uniform sheeting has no internal layer.
    project.TipoCopertura = 1;
    CGroupList3D none;
    list.BuildLateralBodyRuns(&none, TRUE);
    EXPECT_EQ(none.GetSize(), 0);
    // A former whose side has no length ends the run and starts the next one: it belongs to
    // both, and its bay is kept.
    project.TipoCopertura = 2;
    list.GetAt(2)->OutlinePart[1].SetLine(MakeVertex(40, 0), MakeVertex(40, 0), CAD_OBJ_LINE);
    // Part 2 is made continuous again, so the side without length at former 2 is the one thing
    // left that can split the run.
    SetBays(2, {0, 1, 2, 3, 4});
    CGroupList3D split;
    list.BuildLateralBodyRuns(&split, FALSE);
    // Former 2 closes the run of bays 0 and 1 and opens that of bays 2 to 4, giving 5 and 7
    // objects. Were it left out of either run, a bay would be lost.
    ASSERT_EQ(split.GetSize(), 2);
    EXPECT_EQ(split.GetAt(0)->polylines.GetSize(), 1 + 2 * 2) << "bays 0 and 1";
    EXPECT_EQ(split.GetAt(1)->polylines.GetSize(), 1 + 2 * 3) << "bays 2, 3 and 4";
    // Sides of no length on every former (elliptic formers): every bay, each a run of its own.
    for (int i = 0; i < list.GetSize(); ++i)
        list.GetAt(i)->OutlinePart[1].SetLine(MakeVertex(40, 0), MakeVertex(40, 0), CAD_OBJ_LINE);
    CGroupList3D each;
    list.BuildLateralBodyRuns(&each, FALSE);
    // Six formers have five bays. Each former ends one run and starts the next, so no run grows
    // beyond one bay.
    ASSERT_EQ(each.GetSize(), 5);
    // Each run: the closing object and the strips its one bay lofts.
    for (int r = 0; r < each.GetSize(); ++r)
        EXPECT_GE(each.GetAt(r)->polylines.GetSize(), 2) << r;
}

TEST_F(SheetingBodies, BoxBodiesStayBetweenTheEndFormers)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    ASSERT_TRUE(BuildDenseFormers(*p));
    // Turns prepared meshes off so that the bodies are lofted from the dense formers; the box is
    // expected to come with uniform sheeting.
    p->USA_STL_PER_PREVIEW_FIANCATE = 0;
    ASSERT_EQ(p->TipoCopertura, 1);
    COrdinate& dense = p->DenseFormers;
    ASSERT_GT(dense.GetSize(), 5);
    dense.AddSheetings3D(nullptr, &p->Preview3D, 0, -1, -1, -1);
    const CGroup3D* g = p->Preview3D.groups.FindOrAdd("Sheetings", false);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(AllFinite(g));
    double lo = INFINITY, hi = -INFINITY;
    int facets = 0;
    for (const auto& part : g->parts)
    {
        EXPECT_EQ(part->name, "Uniform sheeting");
        for (const auto& f : part->facets)
            for (const CPoint3D& v : f->p)
            {
                lo = std::min(lo, v.x);
                hi = std::max(hi, v.x);
                // This counts vertices, three per facet. It has to be above zero, since otherwise
                // lo and hi would still hold their infinite start values.
                ++facets;
                // Within the box's widest former and nothing inside the sheeting.
                EXPECT_LE(std::fabs(v.y), 40 + 1e-6);
                EXPECT_LE(std::fabs(v.z), 50 + 1e-6);
            }
    }
    EXPECT_GT(facets, 0);
    // The outer faces of the upper body face up, those of the lower body down, the inner
    // faces the other way.
    for (const auto& part : g->parts)
    {
        // The sign turns each normal into the expected direction. Outer upper faces give 1 and
        // inner upper ones -1; for the lower body the two are swapped, so its inner faces point
        // up.
        const double outward = (part->sourceId == 0 ? 1 : -1) * (part->innerMark ? -1 : 1);
        for (const auto& f : part->facets)
            EXPECT_GT(f->GetNormal().z * outward, 0);
    }
    // The lofted facets end exactly on the first and last former; the 0.1 offset belongs to the
    // caps checked below.
    EXPECT_DOUBLE_EQ(lo, 50);
    EXPECT_DOUBLE_EQ(hi, 950);
    // Uniform sheeting is one ring: the lower body caps it 0.1 before the first former and
    // after the last; the parts' own regions are empty.
    EXPECT_EQ(CapStations(g, "Uniform sheeting"), Mm({49.9, 950.1}));
}

TEST_F(SheetingBodies, BoxSideRunsAreWellFormedTriangles)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    ASSERT_TRUE(BuildDenseFormers(*p));
    CGroupList3D runs;
    p->DenseFormers.BuildLateralBodyRuns(&runs, FALSE);
    // Both builders append to the same list. The uninterrupted box gives one side run and one
    // upper run, hence two.
    p->DenseFormers.BuildUpperBodyRuns(&runs);
    ASSERT_EQ(runs.GetSize(), 2);
    for (int r = 0; r < runs.GetSize(); ++r)
    {
        SCOPED_TRACE(r);
        const CGroup3D* g = runs.GetAt(r);
        int triangles = 0;
        for (const auto& o : g->polylines)
            for (const auto& t : TrianglesOf(*o))
            {
                for (const CPoint3D& v : t)
                    EXPECT_TRUE(Finite(v));
                EXPECT_GT(Area(t), 1e-6);
                ++triangles;
            }
        // The same two checks for the facets stored in parts. The joint count then makes sure that
        // a run did not pass merely by being empty.
        for (const auto& part : g->parts)
            for (const auto& f : part->facets)
            {
                const std::array<CPoint3D, 3> t = {f->p[0], f->p[1], f->p[2]};
                for (const CPoint3D& v : t)
                    EXPECT_TRUE(Finite(v));
                EXPECT_GT(Area(t), 1e-6);
                ++triangles;
            }
        EXPECT_GT(triangles, 0);
    }
}
