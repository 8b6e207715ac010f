// Boxes: the settings sections, copies and view entities; the corners, the front tilt and the
// section by a plane; the flat panels with their finger joints, splits and pieces; the box
// fixture with a spar and a box built through the pipeline's steps.
#include "AngledFixture.h"
#include "MoldTestSupport.h"
#include "ProjectTestSupport.h"
#include "TempDir.h"

#include "core/GeosContext.h"
#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "core/PointList3D.h"
#include "core/RectD.h"
#include "drawgeom/GeosConversion.h"
#include "elements/Boxes.h"
#include "elements/Element3DAdders.h"
#include "elements/SceneData3D.h"
#include "elements/Spars.h"
#include "platform/ui/MessageBox.h"
#include "project/PreviewCustomization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// Exercises boxes from their stored settings to their 3D solids. A test makes a project with
// formers at given stations, adds boxes that refer to those formers, and runs Process on one box
// or Apply on the list; this computes the corners, the flat panels with their joints and the
// pieces. The areas and extents of the resulting curves are then compared with sums worked out by
// hand. Later tests run the boxes after the other former stages, turn the pieces into triangles
// for a mesh check, and follow boxes and spars through the project's settings.
double TotalArea(const CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* o : c)
        if (o->type == CAD_OBJ_REGION)
            a += std::fabs(o->GetArea());
    return a;
}

// The first object's rectangle is taken as it is instead of being joined to the default one, which
// could otherwise pull a corner into the result that no object has.
CRectD ExtentsOf(const CGVKCurves& c)
{
    CRectD r;
    bool first = true;
    for (CCadObject* o : c)
    {
        CRectD e;
        o->GetExtents(&e);
        if (first)
            r = e;
        else
            r.UnionRect(r, e);
        first = false;
    }
    return r;
}

// A project with formers at the stations (ids 1 ..).
void AddFormers(CProgetto& p, std::initializer_list<double> stations)
{
    // Ids count from 1 in list order, so a former's index is its id less one. The tests on
    // stations rely on this.
    int id = 1;
    for (double x : stations)
    {
        COrdinata* f = p.Formers.AddNew();
        f->Id = id++;
        f->PosMM = x;
    }
}

// Sets the same size at front and rear and leaves the rest at the defaults, among them 3 mm
// thickness and 10 mm of added material at both ends. The box belongs to the project's list.
CBox* AddBox(CProgetto& p, double w = 20, double h = 20)
{
    CBox* b = p.Boxes.AddNew();
    b->FrontWidthMM = b->RearWidthMM = w;
    b->FrontHeightMM = b->RearHeightMM = h;
    return b;
}

// RecordMessages puts in a handler that collects texts in the messages member, which is where the
// tests look; its return value stays empty. The handler refers to the fixture, so TearDown takes
// it off.
class Boxes : public ProjectTest
{
protected:
    void TearDown() override { SetMessageBoxHandler({}); }
    std::vector<std::string> RecordMessages()
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
        return {};
    }
    std::vector<std::string> messages;
};

// ---- the record ----

TEST_F(Boxes, CountWithoutSectionsGivesDefaultBoxes)
{
    // Without a path the settings live in memory, so the test can write sections and read them
    // back with no file.
    CIniFile ini(nullptr, 1);
    ini.WriteInt("Boxes", "Num", 2);
    CProgetto p;
    p.Boxes.LoadIni(ini);
    ASSERT_EQ(p.Boxes.GetSize(), 2);
    for (CBox* b : p.Boxes)
    {
        // Loading supplies the name "Box" when the section is missing, whereas a box that is just
        // constructed has an empty name, as checked further down.
        EXPECT_EQ(b->Nome, "Box");
        EXPECT_EQ(b->IdOrdinataFrom, 1);
        EXPECT_EQ(b->IdOrdinataTo, 2);
        EXPECT_EQ(b->IndOrdinataFrom, 0);
        EXPECT_EQ(b->IndOrdinataTo, 1);
        EXPECT_EQ(b->FrontWidthMM, 10);
        EXPECT_EQ(b->RearHeightMM, 10);
        EXPECT_EQ(b->SpessoreMM, 3);
        // Adds up five switches so that one comparison shows that all of them are on by default.
        EXPECT_EQ(b->ADD_MATERIAL_FRONT + b->ADD_MATERIAL_REAR + b->APPLY_TO_FORMERS +
                      b->APPLY_TO_SHAPED_SPARS + b->APPLY_TO_DECKS,
                  5);
        for (const CBoxSide& s : b->Sides)
            EXPECT_EQ(s.ENABLED, 1);
    }
    // A constructed box has no name; its sides are named and point at it.
    CBox fresh;
    EXPECT_EQ(fresh.Nome, "");
    const char* names[] = {"Upper", "Lower", "Left", "Right", "Front", "Rear"};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(fresh.Sides[i].Nome, names[i]);
        // Each side points back at the box that holds it, so the pointer must name this very
        // object.
        EXPECT_EQ(fresh.Sides[i].Box, &fresh);
    }
}

TEST_F(Boxes, SavedBoxReadsBackAndItsSidesAndMaterialHaveTheirSections)
{
    CProgetto p;
    CBox* a = AddBox(p, 12, 14);
    a->Nome = "Battery";
    // Id and index are stored as separate keys. Here just one of the two is changed at each end,
    // so a mix-up between them would show.
    a->IdOrdinataFrom = 3;
    a->IndOrdinataTo = 4;
    a->PFrontPosMM = MakeVertex(1.5, -2);
    a->PRearPosMM = MakeVertex(3, 4);
    a->RearWidthMM = 9;
    a->SpessoreMM = 2;
    a->DownAngle = 0.1;
    a->RightAngle = -0.2;
    a->ADD_MATERIAL_REAR = 0;
    a->LenMaterialFrontMM = 7;
    a->APPLY_TO_DECKS = 0;
    a->Sides[2].ENABLED = 0;
    a->Material.Id = 5;
    a->Material.Nome = "Ply";
    AddBox(p);
    CIniFile ini(nullptr, 1);
    p.Boxes.SaveIni(ini);
    EXPECT_EQ(ini.GetInt("Boxes", "Num", 0), 2);
    // A side's section is named after its box and its own number, and the material's section after
    // the box as well, so the second box cannot overwrite the first one's values.
    EXPECT_EQ(ini.GetInt("Box_#0~BoxSide_#2", "ENABLED", 1), 0);
    EXPECT_EQ(ini.GetString("Box_#0_MAT_#0", "Nome", ""), "Ply");
    CProgetto q;
    q.Boxes.LoadIni(ini);
    ASSERT_EQ(q.Boxes.GetSize(), 2);
    const CBox* b = q.Boxes.GetAt(0);
    EXPECT_EQ(b->Nome, "Battery");
    EXPECT_EQ(b->IdOrdinataFrom, 3);
    EXPECT_EQ(b->IndOrdinataTo, 4);
    // The numbers are compared exactly, so the text written must hold enough digits to give the
    // same value back.
    EXPECT_EQ(b->PFrontPosMM.x, 1.5);
    EXPECT_EQ(b->PFrontPosMM.y, -2);
    EXPECT_EQ(b->PRearPosMM.y, 4);
    EXPECT_EQ(b->FrontWidthMM, 12);
    EXPECT_EQ(b->FrontHeightMM, 14);
    EXPECT_EQ(b->RearWidthMM, 9);
    EXPECT_EQ(b->SpessoreMM, 2);
    EXPECT_EQ(b->DownAngle, 0.1);
    EXPECT_EQ(b->RightAngle, -0.2);
    EXPECT_EQ(b->ADD_MATERIAL_REAR, 0);
    EXPECT_EQ(b->LenMaterialFrontMM, 7);
    EXPECT_EQ(b->APPLY_TO_DECKS, 0);
    EXPECT_EQ(b->Sides[2].ENABLED, 0);
    EXPECT_EQ(b->Sides[3].ENABLED, 1);
    EXPECT_EQ(b->Material.Nome, "Ply");
    // Computed fields are empty after reading.
    EXPECT_EQ(b->SideOutline.type, CAD_OBJ_EMPTY);
    EXPECT_EQ(b->Sides[0].Panel.GetSize(), 0);
}

TEST_F(Boxes, CopiesAndViewEntities)
{
    CProgetto p;
    AddFormers(p, {100, 300});
    CBox* a = AddBox(p);
    a->Nome = "A";
    a->Sides[4].ENABLED = 0;
    ASSERT_TRUE(a->Process(&p, FALSE));
    CBox* b = p.Boxes.AddCopy(*a);
    EXPECT_EQ(b->Nome, "A");
    EXPECT_EQ(b->Sides[4].ENABLED, 0);
    // After copying, the sides have to point at the new box. If they kept the old pointer they
    // would work with the original's sizes and would dangle once it is gone.
    EXPECT_EQ(b->Sides[0].Box, b);
    EXPECT_EQ(b->RearX, a->RearX);
    EXPECT_EQ(b->SideOutline.type, CAD_OBJ_REGION);
    EXPECT_NEAR(TotalArea(b->Sides[0].Panel), TotalArea(a->Sides[0].Panel), 1e-9);
    // A box that was never processed has no outline, so it adds two markers to the side view but
    // no region.
    CBox* unbuilt = p.Boxes.AddNew();
    (void)unbuilt;
    CGVKCurves side;
    p.Boxes.AddSideViewEntities(side, -1, TRUE);
    // Two outlines, and two markers per box even unbuilt.
    int regions = 0, points = 0, selected = 0;
    for (CCadObject* o : side)
    {
        regions += o->type == CAD_OBJ_REGION;
        points += o->type == CAD_OBJ_POINT;
        selected += o->type == CAD_OBJ_REGION && o->GetRegionFillColor() == 1;
    }
    EXPECT_EQ(regions, 2);
    // Three boxes with two markers each make 6 points. With -1 as the selected index no region
    // takes the fill colour 1.
    EXPECT_EQ(points, 6);
    EXPECT_EQ(selected, 0);
    CGVKCurves top;
    // Index 1 is the copy, and without markers the view holds just the two outlines. The box that
    // was never processed adds nothing.
    p.Boxes.AddTopViewEntities(top, 1, FALSE);
    ASSERT_EQ(top.GetSize(), 2);
    EXPECT_EQ(top.GetAt(1)->GetRegionFillColor(), 1);
    EXPECT_NE(top.GetAt(0)->GetRegionFillColor(), 1);
}

// ---- geometry ----

TEST_F(Boxes, FormersStationsAndExtensions)
{
    CProgetto p;
    AddFormers(p, {100, 200, 300, 400});
    struct Case
    {
        int idFrom, idTo, indFrom, indTo;
        int front, rear;
        int extras;
        double frontX, rearX;
    };
    // The default extension is 10 mm, so formers at 100 and 300 give 90 and 310. In the last row
    // index 7 is clamped to 3, the former at 400; the other end is at 300, so the ends are swapped
    // and become 290 and 410.
    const Case cases[] = {
        {1, 3, 0, 0, 0, 2, 1, 90, 310},
        {4, 2, 0, 0, 1, 3, 0, 200, 400}, // reversed
        {9, 3, 7, 0, 2, 3, 1, 290, 410}, // front Id gone: its index clamped
    };
    for (const Case& c : cases)
    {
        CBox b;
        b.IdOrdinataFrom = c.idFrom;
        b.IdOrdinataTo = c.idTo;
        b.IndOrdinataFrom = c.indFrom;
        b.IndOrdinataTo = c.indTo;
        b.ADD_MATERIAL_FRONT = b.ADD_MATERIAL_REAR = c.extras;
        ASSERT_TRUE(b.ComputeCorners(&p));
        EXPECT_EQ(b.IndOrdinataFrom, c.front);
        EXPECT_EQ(b.IndOrdinataTo, c.rear);
        // The ids are rewritten to match the formers found, so a missing or reversed reference is
        // put right in the box itself.
        EXPECT_EQ(b.IdOrdinataFrom, c.front + 1);
        EXPECT_EQ(b.IdOrdinataTo, c.rear + 1);
        EXPECT_EQ(b.FrontX, c.frontX);
        EXPECT_EQ(b.RearX, c.rearX);
    }
    CProgetto empty;
    CBox b;
    // Marks a corner to show that a failed call, here in a project without formers, leaves the
    // earlier corners alone.
    b.Corners[0] = CPoint3D(1, 2, 3);
    EXPECT_FALSE(b.ComputeCorners(&empty));
    EXPECT_EQ(b.Corners[0], CPoint3D(1, 2, 3));
}

TEST_F(Boxes, FrontTiltKeepsTheSideViewAngle)
{
    CProgetto p;
    AddFormers(p, {100, 300});
    RecordMessages();
    CBox* b = AddBox(p);
    ASSERT_TRUE(b->ComputeCorners(&p));
    // Corners 0 to 3 are the front face. Without a tilt they all lie at 90, the former at 100 less
    // the added 10 mm.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(b->Corners[i].x, 90);
    b->RightAngle = 0.3;
    ASSERT_TRUE(b->ComputeCorners(&p));
    // Turned in the top view only: the face is vertical.
    EXPECT_NEAR(b->Corners[0].x, b->Corners[1].x, 1e-9);
    EXPECT_NEAR(b->Corners[2].x, b->Corners[3].x, 1e-9);
    EXPECT_NEAR(std::atan2(b->Corners[2].x - b->Corners[0].x, b->Corners[2].y - b->Corners[0].y), 0.3, 1e-9);
    // The front normal seen from the side must stay at 0.2 whatever the other angle is. Turning
    // about two axes one after the other would change it, which is why the second round uses 0.4.
    for (double right : {0.0, 0.4})
    {
        b->DownAngle = 0.2;
        b->RightAngle = right;
        ASSERT_TRUE(b->ComputeCorners(&p));
        CTransform3D t;
        b->BuildTiltTransform(t, CPoint3D(0, 0, 0));
        CPoint3D n(1, 0, 0);
        t.TransformPoint(n);
        EXPECT_NEAR(std::atan2(n.z, n.x), 0.2, 1e-9) << right;
        // The angle entered by the user stays as it was; any adjustment for the tilt is kept apart
        // from it.
        EXPECT_EQ(b->DownAngle, 0.2);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Boxes, TiltBetweenFacesAtOneStationIsIgnoredWithAMessage)
{
    CProgetto p;
    // With a single former both ends fall on the same station, since index 1 is clamped to 0. No
    // material is added either, so the box has no length along which to tilt its front.
    AddFormers(p, {100});
    RecordMessages();
    CBox* b = AddBox(p);
    b->ADD_MATERIAL_FRONT = b->ADD_MATERIAL_REAR = 0;
    b->DownAngle = std::numbers::pi / 2;
    ASSERT_TRUE(b->Process(&p, FALSE));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Impossible to apply the selected angles to the Front Side. I ignore them...");
    // The angle used for the work is set to 0 while the entered one is kept, so the tilt can apply
    // again once the box has a length.
    EXPECT_EQ(b->WorkDownAngle, 0);
    for (const CPoint3D& c : b->Corners)
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
    EXPECT_EQ(b->DownAngle, std::numbers::pi / 2);
}

// The number of points is expected even where the section fails: a plane that touches one corner
// leaves 1 point and one along an edge leaves 2.
struct SectionCase
{
    const char* name;
    CPoint3D point, normal;
    int points;
    bool ok;
};

TEST_F(Boxes, SectionsByPlanes)
{
    CProgetto p;
    AddFormers(p, {100, 300});
    CBox* b = AddBox(p);
    b->ADD_MATERIAL_FRONT = b->ADD_MATERIAL_REAR = 0;
    ASSERT_TRUE(b->ComputeCorners(&p));
    // The box spans x 100 .. 300, y -10 .. 10, z -10 .. 10.
    const SectionCase cases[] = {
        {"former plane", {200, 0, 0}, {1, 0, 0}, 4, true},
        {"symmetry plane", {0, 0, 0}, {0, 1, 0}, 4, true},
        {"through three corners", {100, -10, 10}, {2, 5, 5}, 3, true},
        {"only a corner", {100, -10, 10}, {1, 1, -1}, 1, false},
        {"through an edge", {100, -10, 0}, {1, -1, 0}, 4, true},
        {"oblique, five edges", {200, 10, -10}, {1, 20, 30}, 5, true},
        {"oblique, six edges", {200, 0, 0}, {1, 10, 10}, 6, true},
        {"misses", {50, 0, 0}, {1, 0, 0}, 0, false},
        {"touches an edge", {100, 10, 0}, {1, -1, 0}, 2, false},
        {"no normal", {200, 0, 0}, {0, 0, 0}, 0, false},
        {"not a number", {std::numeric_limits<double>::quiet_NaN(), 0, 0}, {1, 0, 0}, 0, false},
    };
    for (const SectionCase& c : cases)
    {
        CPointList3D out;
        EXPECT_EQ(b->GetSection(out, c.point, c.normal) != FALSE, c.ok) << c.name;
        // A caller must go by the result and not by the list, which may hold a point or two after
        // a failure.
        EXPECT_EQ(out.GetSize(), c.points) << c.name;
        if (!c.ok)
            continue;
        // Every point on the plane, and the polygon simple in some projection.
        bool simple = false;
        // A plane seen edge on projects to a line, as the former plane x = 200 does in two of the
        // three views, so it is enough for the polygon to be simple in one.
        for (int k = 0; k < 3; ++k)
            simple = simple || IsProjectedPolygonSimple(out, k);
        EXPECT_TRUE(simple) << c.name;
        for (const auto& q : out)
            EXPECT_NEAR(DotProduct(*q - c.point, c.normal), 0, 1e-9) << c.name;
    }
    // The former stage's form empties its list first.
    CPointList3D list;
    // A point left in the list beforehand would make the size 5 if the call added to it instead of
    // starting afresh.
    list.Add(1, 2, 3);
    ASSERT_TRUE(b->SectionByPlane(&list, CPoint3D(200, 0, 0), CPoint3D(1, 0, 0)));
    EXPECT_EQ(list.GetSize(), 4);
}

// ---- panels ----

// Notches per edge of each panel of a box with every panel enabled.
TEST_F(Boxes, FingerJointsOnEveryEdgeAndNeverOverlapping)
{
    CProgetto p;
    AddFormers(p, {100, 300});
    CBox* b = AddBox(p, 20, 30);
    ASSERT_TRUE(b->Process(&p, FALSE));
    // The panel is as long as the span of 200 plus 10 mm of added material at each end.
    const double L = 220, W = 20, H = 30, t = 3;
    // Upper: 2 notches on each edge; Left: 3 on upper and lower, 2 front and rear; Front:
    // 3 per edge with the corners cleared.
    const double upper = L * W - 2 * (2 * 0.2 * L * t) - 2 * (2 * 0.2 * W * t);
    // Each notch is a fifth of its edge and 3 deep: 4400 - 528 for the two long edges - 48 for the
    // two short ones = 3824.
    EXPECT_NEAR(TotalArea(b->Sides[CBoxSide::kUpper].Panel), upper, 1e-6);
    EXPECT_EQ(b->Sides[CBoxSide::kUpper].Panel.GetSize(), 1);
    // Front: 12 of each 20 mm edge and 18 of each 30 mm edge notched 3 deep, the four corner
    // squares counted once.
    const CRectD front = ExtentsOf(b->Sides[CBoxSide::kFront].Panel);
    // The tabs between the notches still reach the edge, so the extents keep the full size
    // although the corners are cut away.
    EXPECT_NEAR(front.Width(), W, 1e-6);
    EXPECT_NEAR(front.Height(), H, 1e-6);
    // The notches remove 72 + 108, but each 3 by 3 corner is counted on two edges, so 36 goes
    // back: 600 - 144 = 456.
    EXPECT_NEAR(TotalArea(b->Sides[CBoxSide::kFront].Panel), W * H - (2 * 12 * t + 2 * 18 * t - 4 * t * t),
                1e-6);
    // Two panels on a shared edge take opposite phases: their notches along it never
    // overlap, and together they fill the edge.
    GEOSContextHandle_t ctx = GeosContext();
    ASSERT_NE(ctx, nullptr);
    for (double len : {20.0, 220.0, 37.3})
    {
        CGVKCurves a, c;
        b->AddEdgeJoints(a, MakeVertex(0, 0), MakeVertex(len, 0), TRUE, 0);
        b->AddEdgeJoints(c, MakeVertex(0, 0), MakeVertex(len, 0), TRUE, 1);
        // One phase cuts the second and fourth fifth of the edge, the other the first, third and
        // fifth. That is why the counts are 2 and 3.
        ASSERT_EQ(a.GetSize(), 2);
        ASSERT_EQ(c.GetSize(), 3);
        double overlap = 0, covered = 0;
        for (CCadObject* x : a)
            for (CCadObject* y : c)
            {
                // The holders own the GEOS geometries and free them at the end of each round,
                // including the intersection made from them.
                CGeosGeometryPtr gx(x->CreateGeosGeometry(FALSE)), gy(y->CreateGeosGeometry(FALSE));
                CGeosGeometryPtr i(GEOSIntersection_r(ctx, gx.Get(), gy.Get()));
                double area = 0;
                GEOSArea_r(ctx, i.Get(), &area);
                overlap += area;
            }
        covered = TotalArea(a) + TotalArea(c);
        EXPECT_NEAR(overlap, 0, 1e-9) << len;
        // The notches reach 3 to either side of the edge and 3 beyond both ends. For a length of
        // 20 this is a strip of 26 by 6, an area of 156.
        EXPECT_NEAR(covered, (len + 2 * t) * 2 * t, 1e-6) << len;
    }
    CGVKCurves none;
    // An edge that runs at a slant gets no joints, and nothing is added to the list.
    b->AddEdgeJoints(none, MakeVertex(0, 0), MakeVertex(10, 10), FALSE, 0);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(Boxes, DisabledPanelsTakeTheirJointsAlong)
{
    CProgetto p;
    AddFormers(p, {100, 300});
    CBox* all = AddBox(p);
    CBox* noFront = AddBox(p);
    noFront->Sides[CBoxSide::kFront].ENABLED = 0;
    CBox* noLeft = AddBox(p);
    noLeft->Sides[CBoxSide::kLeft].ENABLED = 0;
    // The three boxes are alike except for the panel switched off, so differences in area come
    // from the missing joints alone.
    ASSERT_TRUE(p.Boxes.Apply(FALSE));
    EXPECT_EQ(noFront->Sides[CBoxSide::kFront].Pieces.GetSize(), 0);
    // The front notches of the other panels are gone: 2 notches of 4 x 3 on the Upper.
    for (int side : {CBoxSide::kUpper, CBoxSide::kLower, CBoxSide::kLeft, CBoxSide::kRight})
        EXPECT_GT(TotalArea(noFront->Sides[side].Panel), TotalArea(all->Sides[side].Panel)) << side;
    EXPECT_NEAR(TotalArea(noFront->Sides[CBoxSide::kUpper].Panel) -
                    TotalArea(all->Sides[CBoxSide::kUpper].Panel),
                2 * 4 * 3, 1e-6);
    // The rear panel shares no edge with the front one, so it must not change.
    EXPECT_NEAR(TotalArea(noFront->Sides[CBoxSide::kRear].Panel),
                TotalArea(all->Sides[CBoxSide::kRear].Panel), 1e-9);
    // Without the Left panel the Rear keeps its right edge's notches only: its left edge is
    // whole again but for the corners the upper and lower edges clear.
    EXPECT_NEAR(TotalArea(noLeft->Sides[CBoxSide::kRear].Panel) -
                    TotalArea(all->Sides[CBoxSide::kRear].Panel),
                12 * 3 - 2 * 9, 1e-6);
    EXPECT_EQ(noLeft->Sides[CBoxSide::kLeft].Pieces.GetSize(), 0);
}

TEST_F(Boxes, SlopingPanelDevelopsLonger)
{
    CProgetto p;
    AddFormers(p, {100, 300});
    CBox* b = AddBox(p);
    b->ADD_MATERIAL_FRONT = b->ADD_MATERIAL_REAR = 0;
    // The height grows from 20 to 60 about the box's middle, so the upper panel rises 20 over a
    // length of 200.
    b->RearHeightMM = 60;
    ASSERT_TRUE(b->Process(&p, FALSE));
    const CBoxSide& up = b->Sides[CBoxSide::kUpper];
    EXPECT_NEAR(up.SlopeAngle, std::atan2(20, 200), 1e-12);
    EXPECT_NEAR(up.GetSlopeFactor(), 1 / std::cos(std::atan2(20, 200)), 1e-12);
    // The flat panel takes the true length along the slope, about 201 instead of 200. Cut at 200
    // it would not reach the rear.
    EXPECT_NEAR(up.Flat[1].x - up.Flat[0].x, std::hypot(200, 20), 1e-9);
    EXPECT_EQ(b->Sides[CBoxSide::kFront].GetSlopeFactor(), 1.0);
}

TEST_F(Boxes, SplitsDropSliversNextToLargerPieces)
{
    CProgetto p;
    AddFormers(p, {100, 300});
    CBox* b = AddBox(p);
    CBoxSide& s = b->Sides[CBoxSide::kUpper];
    ASSERT_TRUE(b->Process(&p, FALSE));
    EXPECT_EQ(s.Pieces.GetSize(), 1);
    // A lone piece smaller than 200 stays.
    s.PanelCut.DeleteContents();
    CCadObject small;
    ASSERT_TRUE(
        MakeQuadRegion(small, MakeVertex(0, 0), MakeVertex(10, 0), MakeVertex(10, 15), MakeVertex(0, 15)));
    s.PanelCut.AddCopy(&small, nullptr, kCurrentLayer);
    // ApplySplits is called on its own, because the test has put its own shapes in PanelCut. It
    // makes the pieces anew from that list at every call.
    ASSERT_TRUE(s.ApplySplits());
    EXPECT_EQ(s.Pieces.GetSize(), 1);
    CCadObject big;
    ASSERT_TRUE(
        MakeQuadRegion(big, MakeVertex(20, 0), MakeVertex(60, 0), MakeVertex(60, 15), MakeVertex(20, 15)));
    s.PanelCut.AddCopy(&big, nullptr, kCurrentLayer);
    ASSERT_TRUE(s.ApplySplits());
    // The first shape measures 10 x 15 = 150 and stayed while it was alone. Next to the second, 40
    // x 15 = 600, it counts as a sliver and is dropped.
    ASSERT_EQ(s.Pieces.GetSize(), 1);
    EXPECT_NEAR(std::fabs(s.Pieces.GetAt(0)->GetArea()), 600, 1e-9);
}

TEST_F(Boxes, ApplyShowsOneProgressAndBadSizesFail)
{
    CProgetto p;
    AddFormers(p, {100, 300});
    AddBox(p);
    CBox* bad = AddBox(p);
    bad->FrontWidthMM = std::numeric_limits<double>::quiet_NaN();
    CBox* huge = AddBox(p);
    // This height is finite but overflows once it is multiplied, so checking the input for
    // infinity would not be enough.
    huge->RearHeightMM = 1e308;
    std::vector<std::string> texts;
    SetModelProgressFactory(
        [&](const CModelProgressRequest& r)
        {
            texts.push_back(r.text.GetString());
            // A null progress is a valid answer here: Apply has to run without one, and the
            // factory just notes what was asked for.
            return std::unique_ptr<CModelProgress>();
        });
    // The bad boxes make the whole call fail, yet one progress covers all three boxes, and no
    // piece with an area that is not finite may be left behind.
    EXPECT_FALSE(p.Boxes.Apply(TRUE));
    SetModelProgressFactory({});
    EXPECT_EQ(texts, std::vector<std::string>{"Applying Boxes...."});
    for (CBox* b : p.Boxes)
        for (const CBoxSide& s : b->Sides)
            for (CCadObject* o : s.Pieces)
                EXPECT_TRUE(std::isfinite(o->GetArea()));
    EXPECT_EQ(bad->Sides[0].Pieces.GetSize(), 0);
}

// ---- the box fixture ----

class BoxFixture : public AngledTest
{
};

TEST_F(BoxFixture, SparAndBoxCutTheFormersAndGiveTheirValues)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    COrdinate& list = p->Formers;
    ASSERT_EQ(list.GetSize(), 5);
    CSpar* s = p->Spars.AddNew();
    s->IdOrdinataFrom = list.GetAt(1)->GetId();
    s->IdOrdinataTo = list.GetAt(3)->GetId();
    // The spar is 8 wide and stands at 20, clear of the box, which reaches 10 to each side of the
    // middle. Their sections can therefore simply be added.
    s->PosXMM_From = s->PosXMM_To = 20;
    s->WidthMM = s->HeightMM = 8;
    CBox* b = p->Boxes.AddNew();
    b->IdOrdinataFrom = list.GetAt(1)->GetId();
    b->IdOrdinataTo = list.GetAt(3)->GetId();
    b->FrontWidthMM = b->FrontHeightMM = b->RearWidthMM = b->RearHeightMM = 20;
    // The stages run in the order of the pipeline. The areas noted below come from the curves of
    // the canopy stage, the last one before boxes and spars cut the formers.
    ASSERT_TRUE(list.ApplyAngledCuts(FALSE));
    ASSERT_TRUE(list.ApplyWingSlots(FALSE));
    ASSERT_TRUE(list.ApplyRudderSlots(FALSE));
    ASSERT_TRUE(list.ApplyWingFairings(FALSE));
    ASSERT_TRUE(list.ApplyWingFairingsVert(FALSE));
    ASSERT_TRUE(list.ApplyCanopySlots(FALSE));
    // The boxes have to be computed before ApplyBoxSlots can cut them out of the formers.
    ASSERT_TRUE(p->Boxes.Apply(FALSE));
    std::vector<double> before;
    for (int i = 0; i < 5; ++i)
        before.push_back(TotalArea(list.GetAt(i)->CurvesCanopySlots));
    ASSERT_TRUE(list.ApplyBoxSlots(FALSE));
    ASSERT_TRUE(p->Spars.ApplyAll(*p, FALSE));
    for (int i = 0; i < 5; ++i)
    {
        // The three formers of the range lose the spar's and the box's section; the others
        // keep what they had.
        EXPECT_NEAR(TotalArea(list.GetAt(i)->CurvesSparSlots), i >= 1 && i <= 3 ? 6956 - 464 : before[i],
                    1e-6)
            << i;
        if (i >= 1 && i <= 3)
        {
            EXPECT_NEAR(before[i], 6956, 1e-6);
        }
    }
    // The spar's section of 64 over the 800 between its formers makes 51200.
    EXPECT_NEAR(s->GetVolume(*p), 51200, 1e-6);
    // The panel is 800 + 20 long and 20 wide: 16400 less 1968 for the long edges' notches and 48
    // for the short ones gives 14384. The pieces add up to the same area, so nothing is lost in
    // splitting.
    EXPECT_NEAR(TotalArea(b->Sides[CBoxSide::kUpper].Panel), 14384, 1e-6);
    EXPECT_NEAR(TotalArea(b->Sides[CBoxSide::kUpper].Pieces), 14384, 1e-6);
}
} // namespace

// ---- the 3D preview ----

namespace
{
// Turns a polyline's vertices into facets by its mode: 0 takes three at a time, 2 makes a fan
// about the first vertex, and other modes are read as a strip. In a strip odd triangles swap their
// first two vertices, so after (0, 1, 2) comes (2, 1, 3); without the swap the facets would face
// opposite ways in turn.
void AppendTriangles(const CPolyline3D& p, CStlSolid* out)
{
    const int n = p.vertices.GetSize();
    auto add = [&](int a, int b, int c)
    {
        CFacet3D* f = out->facets.AddNew();
        f->p[0] = *p.vertices.GetAt(a);
        f->p[1] = *p.vertices.GetAt(b);
        f->p[2] = *p.vertices.GetAt(c);
    };
    if (p.mode == 0)
        for (int i = 0; i + 2 < n; i += 3)
            add(i, i + 1, i + 2);
    else if (p.mode == 2)
        for (int i = 1; i + 1 < n; ++i)
            add(0, i, i + 1);
    else
        for (int i = 0; i + 2 < n; ++i)
            i % 2 ? add(i + 1, i, i + 2) : add(i, i + 1, i + 2);
}
} // namespace

TEST_F(Boxes, PanelSolidsAreClosedAndSitInTheBox)
{
    CProgetto p;
    AddFormers(p, {100, 300});
    CBox* b = AddBox(p, 20, 30);
    b->Nome = "Servo";
    b->DownAngle = 0.15;
    b->RearHeightMM = 40;
    ASSERT_TRUE(p.Boxes.Apply(FALSE));
    for (int side = 0; side < 6; ++side)
    {
        // Works on a copy and empties the other sides' pieces, so the mesh holds one panel and a
        // defect can be pinned to its side.
        CBox one;
        one.CopyFrom(*b);
        for (int k = 0; k < 6; ++k)
            if (k != side)
                one.Sides[k].Pieces.DeleteContents();
        CGroup3D g;
        AddBoxTo3DGroup(one, &g, false, -1, 1);
        CStlSolid solid;
        for (const auto& o : g.polylines)
        {
            EXPECT_EQ(o->name, "Servo");
            EXPECT_EQ(o->color, RGB(255, 127, 255));
            AppendTriangles(*o, &solid);
        }
        ASSERT_GT(solid.facets.GetSize(), 0) << side;
        TempDir dir;
        ASSERT_TRUE(WriteTestStl(dir.file("panel.stl"), solid));
        const AdmeshReport r = RunAdmesh(dir.file("panel.stl"));
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.parts, 1) << side;
        // Nothing to repair means that every edge already had its partner, so the solid was closed
        // as built.
        EXPECT_EQ(r.edgesFixed + r.facetsAdded, 0) << side;
        // The volume should be the flat area of the pieces times the 3 mm thickness, within one
        // percent.
        EXPECT_NEAR(r.volume, TotalArea(one.Sides[side].Pieces) * 3, 0.01 * r.volume) << side;
        // Inside the box's bounds, grown by the front extension's tilt.
        for (const auto& f : solid.facets)
            for (const CPoint3D& q : f->p)
            {
                // The front lies at 90 and leans by 0.15 over a half height of 15, which moves its
                // edge about 2.3. The margin of 5 covers that.
                EXPECT_GE(q.x, 90 - 5) << side;
                EXPECT_LE(q.x, 310 + 0.1) << side;
                EXPECT_LE(std::fabs(q.y), 10 + 1e-6) << side;
            }
    }
}

TEST_F(Boxes, PreviewHighlightsAndNeverAddsTwice)
{
    CProgetto p;
    AddFormers(p, {100, 300});
    for (int i = 0; i < 3; ++i)
        AddBox(p);
    p.Boxes.GetAt(2)->Sides[CBoxSide::kLeft].ENABLED = 0;
    ASSERT_TRUE(p.Boxes.Apply(FALSE));
    CSceneData3D scene;
    CPreviewCustomization options;
    // The preview adds boxes when their switch is on, so it has to be set before Add3D.
    options.Switches[CPreviewCustomization::kBoxes] = 1;
    p.Boxes.Add3D(&options, &scene, 1, -1, 1);
    CGroup3D* g = scene.groups.FindOrAdd("Boxes", false);
    ASSERT_NE(g, nullptr);
    const int n = g->polylines.GetSize();
    int red = 0;
    for (const auto& o : g->polylines)
        red += o->color == RGB(255, 0, 0);
    // Box 1 is the selected one. Some polylines must be red and some not, since the other boxes
    // keep their own colour.
    EXPECT_GT(red, 0);
    EXPECT_LT(red, n);
    // The group already has content, so a second call adds nothing, not even to take the highlight
    // away. The layer must be cleared before boxes are drawn afresh.
    p.Boxes.Add3D(&options, &scene, -1, -1, 1);
    EXPECT_EQ(g->polylines.GetSize(), n);
    // The pipeline's boxes step clears the old boxes' layer first.
    p.Preview3D.groups.FindOrAdd("Boxes", true)->polylines.AddNew()->vertices.Add(1, 2, 3);
    p.Clear3DLayersFrom(9);
    EXPECT_TRUE(p.Is3DLayerEmpty(9));
}

// The project's settings: boxes between the angled formers and the slots' flag, spars after
// the side lists; both come back with the project.
TEST_F(Boxes, ProjectSettingsCarryBoxesAndSpars)
{
    CProgetto p;
    CBox* b = AddBox(p, 14, 16);
    b->Nome = "Tank";
    CSpar* s = p.Spars.AddNew();
    s->Nome = "Keel";
    s->TipoPosizionamento = CSpar::kLowerShaped;
    s->ShapedThicknessMM = 2.5;
    std::vector<int> boxesAt, sparsAt;
    CIniFile ini(nullptr, 1);
    // The callback runs between the steps of writing. The lists note the first step at which a
    // section exists, and the test for an empty list keeps later steps out.
    p.WriteSettings(ini,
                    [&](int step)
                    {
                        if (ini.FindSection("Box_#0") && boxesAt.empty())
                            boxesAt.push_back(step);
                        if (ini.FindSection("Spar_#0") && sparsAt.empty())
                            sparsAt.push_back(step);
                    });
    EXPECT_EQ(boxesAt, std::vector<int>{5});
    EXPECT_EQ(sparsAt, std::vector<int>{7});
    CProgetto q;
    // The lists must be emptied before reading, or the steps noted while writing would stay in
    // them.
    boxesAt.clear();
    sparsAt.clear();
    q.ReadSettings(ini, true,
                   [&](int step)
                   {
                       if (q.Boxes.GetSize() > 0 && boxesAt.empty())
                           boxesAt.push_back(step);
                       if (q.Spars.GetSize() > 0 && sparsAt.empty())
                           sparsAt.push_back(step);
                   });
    // Reading counts its steps differently from writing, 7 and 9 against 5 and 7, but boxes still
    // come before spars both ways.
    EXPECT_EQ(boxesAt, std::vector<int>{7});
    EXPECT_EQ(sparsAt, std::vector<int>{9});
    ASSERT_EQ(q.Boxes.GetSize(), 1);
    EXPECT_EQ(q.Boxes.GetAt(0)->Nome, "Tank");
    EXPECT_EQ(q.Boxes.GetAt(0)->FrontHeightMM, 16);
    ASSERT_EQ(q.Spars.GetSize(), 1);
    EXPECT_EQ(q.Spars.GetAt(0)->Nome, "Keel");
    EXPECT_EQ(q.Spars.GetAt(0)->ShapedThicknessMM, 2.5);
}
