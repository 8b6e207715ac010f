// The angled formers as tilted plates of the 3D preview.
#include "FormerCutFixture.h"

#include "elements/SceneData3D.h"
#include "platform/ui/MessageBox.h"
#include "project/OrdinataAngled.h"
#include "project/PreviewCustomization.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace
{
class AngledPlates : public ProjectTest
{
};

// An angled former at pos whose stage-0 piece is the rectangle.
COrdinataAngled* AddPlateFormer(COrdinateAngled& list, double pos, double angle, double thickness = 3,
                                double x0 = -37, double y0 = -47, double x1 = 37, double y1 = 47)
{
    COrdinataAngled* f = list.AddNew();
    f->PosMM = pos;
    f->Angolo = angle;
    f->SpessoreMM = thickness;
    AddRect(&f->CurvesFormerCuts, x0, y0, x1, y1);
    return f;
}

const CGroup3D* AngledGroup(CSceneData3D& scene)
{
    return scene.groups.FindOrAdd("Angled Formers", false);
}

struct Extent
{
    double lo[3] = {INFINITY, INFINITY, INFINITY};
    double hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    bool finite = true;
    int vertices = 0;
};

Extent ExtentOf(const CPolylineList3D& list)
{
    Extent e;
    for (const auto& t : list)
        for (const auto& v : t->vertices)
        {
            const double c[3] = {v->x, v->y, v->z};
            for (int k = 0; k < 3; ++k)
            {
                e.finite = e.finite && std::isfinite(c[k]);
                e.lo[k] = std::min(e.lo[k], c[k]);
                e.hi[k] = std::max(e.hi[k], c[k]);
            }
            ++e.vertices;
        }
    return e;
}

} // namespace

// Angolo 0: an upright plate SpessoreMM thick centred on PosMM, the piece across and upwards.
TEST_F(AngledPlates, UprightFormerIsAPlateCentredOnItsPosition)
{
    COrdinateAngled list;
    AddPlateFormer(list, 510, 0, 3);
    CSceneData3D scene;
    list.PutStage3D(nullptr, &scene, 0, -1, 1);
    const CGroup3D* g = AngledGroup(scene);
    ASSERT_NE(g, nullptr);
    ASSERT_GT(g->polylines.GetSize(), 0);
    const Extent e = ExtentOf(g->polylines);
    EXPECT_NEAR(e.lo[0], 508.5, 1e-9);
    EXPECT_NEAR(e.hi[0], 511.5, 1e-9);
    EXPECT_NEAR(e.lo[1], -37, 1e-9);
    EXPECT_NEAR(e.hi[1], 37, 1e-9);
    EXPECT_NEAR(e.lo[2], -47, 1e-9);
    EXPECT_NEAR(e.hi[2], 47, 1e-9);
    for (const auto& t : g->polylines)
    {
        EXPECT_EQ(t->color, RGB(192, 255, 0));
        EXPECT_STREQ(t->name.GetString(), "Former N.1");
        EXPECT_EQ(t->tag, 0);
    }
}

// A tilted former's vertices are the upright ones turned about (PosMM, 0):
// (X, Y, Z) -> (P + d cos a - Z sin a, Y, Z cos a + d sin a), d = X - P.
TEST_F(AngledPlates, TiltedPlateIsTheUprightOneTurnedAboutItsReferencePoint)
{
    const double pos = 510;
    for (const double a : {std::numbers::pi / 6, -0.4, 1.2})
    {
        SCOPED_TRACE(a);
        COrdinateAngled upright, tilted;
        AddPlateFormer(upright, pos, 0, 4, -30, 5, 20, 60);
        AddPlateFormer(tilted, pos, a, 4, -30, 5, 20, 60);
        CSceneData3D s0, s1;
        upright.PutStage3D(nullptr, &s0, 0, -1, 1);
        tilted.PutStage3D(nullptr, &s1, 0, -1, 1);
        const CPolylineList3D& u = AngledGroup(s0)->polylines;
        const CPolylineList3D& t = AngledGroup(s1)->polylines;
        ASSERT_EQ(u.GetSize(), t.GetSize());
        ASSERT_GT(u.GetSize(), 0);
        for (int i = 0; i < u.GetSize(); ++i)
        {
            const CPointList3D& pu = u.GetAt(i)->vertices;
            const CPointList3D& pt = t.GetAt(i)->vertices;
            ASSERT_EQ(pu.GetSize(), pt.GetSize());
            for (int k = 0; k < pu.GetSize(); ++k)
            {
                const CPoint3D& v = *pu.GetAt(k);
                const double d = v.x - pos;
                EXPECT_NEAR(pt.GetAt(k)->x, pos + d * std::cos(a) - v.z * std::sin(a), 1e-9);
                EXPECT_NEAR(pt.GetAt(k)->y, v.y, 1e-12);
                EXPECT_NEAR(pt.GetAt(k)->z, v.z * std::cos(a) + d * std::sin(a), 1e-9);
            }
        }
    }
}

// Far faces with the walls in list order, then the near faces in reverse; the highlighted
// former red, the others (192, 255, 0); display mode 1 tags every triangle.
TEST_F(AngledPlates, FarCapsInListOrderNearCapsInReverse)
{
    COrdinateAngled list;
    const double pos[] = {300, 500, 700};
    for (const double x : pos)
        AddPlateFormer(list, x, 0);
    CPreviewCustomization options;
    options.DisplayMode = 1;
    CSceneData3D scene;
    list.PutStage3D(&options, &scene, 0, 1, 1);
    const CPolylineList3D& t = AngledGroup(scene)->polylines;
    // A near set lies wholly on its plate's start, x = pos - 1.5.
    std::vector<std::string> runs;
    for (const auto& p : t)
    {
        const int i = p->name == "Former N.1" ? 0 : p->name == "Former N.2" ? 1 : 2;
        bool nearFace = true;
        for (const auto& v : p->vertices)
            nearFace = nearFace && std::fabs(v->x - (pos[i] - 1.5)) < 1e-9;
        const std::string run = std::string(p->name.GetString()) + (nearFace ? " near" : " far");
        if (runs.empty() || runs.back() != run)
            runs.push_back(run);
        EXPECT_EQ(p->tag, 1);
        EXPECT_EQ(p->color, i == 1 ? RGB(255, 0, 0) : RGB(192, 255, 0));
    }
    const std::vector<std::string> expected = {"Former N.1 far",  "Former N.2 far",  "Former N.3 far",
                                               "Former N.3 near", "Former N.2 near", "Former N.1 near"};
    EXPECT_EQ(runs, expected);
}

// The far walk makes the plate's far face and walls, the near walk only the face at the start.
TEST_F(AngledPlates, NearFacesLieAtTheStartOfThePlate)
{
    COrdinateAngled list;
    AddPlateFormer(list, 500, 0, 6);
    CSceneData3D scene;
    list.PutStage3D(nullptr, &scene, 0, -1, 1);
    const CPolylineList3D& t = AngledGroup(scene)->polylines;
    // The last sets are the near walk's: all at x = 497.
    int nearSets = 0;
    for (int i = t.GetSize() - 1; i >= 0; --i)
    {
        const Extent e = [&]
        {
            Extent x;
            for (const auto& v : t.GetAt(i)->vertices)
            {
                x.lo[0] = std::min(x.lo[0], v->x);
                x.hi[0] = std::max(x.hi[0], v->x);
            }
            return x;
        }();
        if (e.hi[0] > 497 + 1e-9)
            break;
        EXPECT_NEAR(e.lo[0], 497, 1e-9);
        ++nearSets;
    }
    EXPECT_GT(nearSets, 0);
    EXPECT_LT(nearSets, t.GetSize());
    EXPECT_NEAR(ExtentOf(t).hi[0], 503, 1e-9);
}

// Added once per scene; a stage without container makes the group with no triangles; the
// group takes the visible argument.
TEST_F(AngledPlates, SecondCallAndStagesWithoutContainer)
{
    COrdinateAngled list;
    AddPlateFormer(list, 500, 0.3);
    CSceneData3D scene;
    list.PutStage3D(nullptr, &scene, 0, -1, 1);
    const int first = AngledGroup(scene)->polylines.GetSize();
    ASSERT_GT(first, 0);
    list.PutStage3D(nullptr, &scene, 0, -1, 0);
    EXPECT_EQ(AngledGroup(scene)->polylines.GetSize(), first);

    for (const int stage : {7, -1, 100})
    {
        SCOPED_TRACE(stage);
        CSceneData3D other;
        list.PutStage3D(nullptr, &other, stage, -1, 0);
        const CGroup3D* g = AngledGroup(other);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->IsEmpty());
        EXPECT_EQ(g->visible, 0);
    }
    // Stage 6 reads CurvesBoxes, empty here.
    CSceneData3D boxes;
    list.PutStage3D(nullptr, &boxes, 6, -1, 1);
    EXPECT_TRUE(AngledGroup(boxes)->IsEmpty());
    list.PutStage3D(nullptr, nullptr, 0, -1, 1);
}

// Emptying the group lets the next call rebuild it.
TEST_F(AngledPlates, EmptiedGroupIsFilledAgain)
{
    COrdinateAngled list;
    AddPlateFormer(list, 500, 0.3);
    CSceneData3D scene;
    list.PutStage3D(nullptr, &scene, 0, -1, 1);
    const int first = AngledGroup(scene)->polylines.GetSize();
    scene.groups.FindOrAdd("Angled Formers", false)->RemoveAll();
    list.PutStage3D(nullptr, &scene, 0, -1, 1);
    EXPECT_EQ(AngledGroup(scene)->polylines.GetSize(), first);
}

// A former with a non-finite angle, position or thickness is left out; huge or zero
// thicknesses end with finite triangles (the huge one with the tessellator's message).
TEST_F(AngledPlates, BadValuesLeaveOutTheirFormerOnly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double angle, thickness, pos;
        bool drawn;
        // The tessellator reports coordinates it cannot take.
        bool reports = false;
    };
    const Case cases[] = {
        {nan, 3, 500, false},
        {0.2, nan, 500, false},
        {0.2, 3, INFINITY, false},
        {std::numbers::pi / 2, 3, 500, true},
        {10, 3, 500, true},
        {0.2, 0, 500, true},
        {0.2, 1e308, 500, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.thickness << " " << c.pos);
        std::vector<CString> boxes;
        SetMessageBoxHandler(
            [&boxes](const CString& text, UINT)
            {
                boxes.push_back(text);
                return IDOK;
            });
        COrdinateAngled list;
        AddPlateFormer(list, 300, 0.1);
        AddPlateFormer(list, c.pos, c.angle, c.thickness);
        CSceneData3D scene;
        list.PutStage3D(nullptr, &scene, 0, -1, 1);
        const CPolylineList3D& t = AngledGroup(scene)->polylines;
        bool second = false;
        for (const auto& p : t)
            second = second || p->name == "Former N.2";
        EXPECT_EQ(second, c.drawn);
        EXPECT_TRUE(ExtentOf(t).finite);
        SetMessageBoxHandler({});
        EXPECT_EQ(!boxes.empty(), c.reports);
    }
}
