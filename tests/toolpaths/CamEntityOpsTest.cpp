// The entity side of the CAM attributes: the CAM look, generated curves by toolpath, move
// values, labels; then contour start, direction, the checked circle and CAM paste.
#include "../drawing/RecordBytes.h"
#include "LaserExportFixture.h"
#include "RecordingSink.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadRegionData.h"
#include "styles/TextStyle.h"
#include "toolpaths/CamPaste.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace
{
using laserfixture::AddTagged;
using laserfixture::SetPolyline;
using laserfixture::SetSquare;

// Restores the CAM options the tests switch.
class CamEntityOpsTest : public RecordTest
{
protected:
    // The options are global, so a value left behind by one test would change the next. They are
    // read after the base class has done its own set-up.
    void SetUp() override
    {
        RecordTest::SetUp();
        saved = {g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_REGIONI,
                 g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_POLILINEE};
        savedToll = g_Opzioni.m_dTollUnits;
    }
    // Undoes SetUp in reverse order: the options first, then the base class.
    void TearDown() override
    {
        g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_REGIONI = saved.first;
        g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_POLILINEE = saved.second;
        g_Opzioni.m_dTollUnits = savedToll;
        RecordTest::TearDown();
    }
    // First holds the option for regions, second the one for polylines; SetUp and TearDown must
    // keep this order.
    std::pair<int, int> saved;
    double savedToll = 0;
};

// Makes a region from a square of side 10. The function returns void because ASSERT_TRUE can just
// leave the function it stands in; a failure here does not stop the calling test by itself.
void MakeRegion(CCadObject* r)
{
    CCadObject outline;
    SetSquare(&outline, 0, 0, 10);
    ASSERT_TRUE(r->SetRegionFrom(outline, FALSE, FALSE, FALSE));
}

TEST_F(CamEntityOpsTest, TheCamLookComesAndGoes)
{
    g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_REGIONI = 1;
    g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_POLILINEE = 0;
    g_Opzioni.m_dTollUnits = 0.03;
    CCadObject region;
    MakeRegion(&region);
    // Each property gets a value that differs from the CAM look checked below, so both the change
    // and the later return to the old look can be seen.
    region.layer = 2;
    region.linetype = 4;
    region.lineweight = 9;
    region.color = 5;
    region.linetypeScale = 2;
    region.SetRegionFillColor(7);
    region.SetRegionTransparency(10);
    region.SetRegionHatch(3);
    region.SetRegionHatchScale(4);
    region.SetRegionHatchAngle(0.5);
    // Saves the present look in the CAM record, creating the record if needed, and then overwrites
    // it.
    region.ApplyCamLook();
    ASSERT_TRUE(region.cam);
    EXPECT_EQ(region.linetype, -3);
    EXPECT_EQ(region.lineweight, 0);
    EXPECT_EQ(region.GetRegionFillColor(), -1);
    EXPECT_EQ(region.GetRegionTransparency(), 75);
    EXPECT_EQ(region.GetRegionHatchIndex(), -1);
    EXPECT_EQ(region.cam->ArcFitted, 1);
    // The tolerance in force is stored with the flag, so the record keeps the 0.03 it was made
    // with.
    EXPECT_DOUBLE_EQ(region.cam->ArcFitTolerance, 0.03);
    // With TRUE the saved look is put back before the record is dropped, which the checks down to
    // the hatch angle confirm.
    region.DeleteCamAttributes(TRUE);
    EXPECT_FALSE(region.cam);
    EXPECT_EQ(region.layer, 2);
    EXPECT_EQ(region.linetype, 4);
    EXPECT_EQ(region.lineweight, 9);
    EXPECT_EQ(region.color, 5);
    EXPECT_DOUBLE_EQ(region.linetypeScale, 2);
    EXPECT_EQ(region.GetRegionFillColor(), 7);
    EXPECT_EQ(region.GetRegionTransparency(), 10);
    EXPECT_EQ(region.GetRegionHatchIndex(), 3);
    EXPECT_DOUBLE_EQ(region.GetRegionHatchScale(), 4);
    EXPECT_DOUBLE_EQ(region.GetRegionHatchAngle(), 0.5);

    // A polyline is fitted only with its own option.
    CCadObject line;
    SetPolyline(&line, {{0, 0}, {1, 0}, {1, 1}});
    line.ApplyCamLook();
    EXPECT_EQ(line.cam->ArcFitted, 0);
    g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_POLILINEE = 1;
    // Applying the look again to an entity that already has a record still brings the flag up to
    // date with the option.
    line.ApplyCamLook();
    EXPECT_EQ(line.cam->ArcFitted, 1);
}

TEST_F(CamEntityOpsTest, GeneratedCurvesByToolpath)
{
    CCadObject part;
    EXPECT_FALSE(part.HasCamCurvesA(1)) << "no record";
    // Removing curves from an entity without a record must simply do nothing.
    part.RemoveCamCurvesA(1);
    CCadObjectCam* cam = part.GetCamAttributes(TRUE);
    // Toolpath 1 has curves in A before and after the one of toolpath 2, so the searches below
    // have to skip a foreign curve. B holds pieces for 2 and 3 but none for 1.
    SetPolyline(AddTagged(cam->CurvesA.get(), 1, 0), {{0, 0}, {5, 0}});
    SetPolyline(AddTagged(cam->CurvesA.get(), 2, 0), {{0, 1}, {5, 1}});
    SetPolyline(AddTagged(cam->CurvesA.get(), 1, 1), {{0, 2}, {5, 2}});
    SetPolyline(AddTagged(cam->CurvesB.get(), 2, 0), {{7, 0}, {9, 0}});
    SetPolyline(AddTagged(cam->CurvesB.get(), 3, 0), {{7, 1}, {9, 1}});
    AddTagged(cam->CurvesC.get(), 1, 0)->SetPointObject({});
    EXPECT_TRUE(part.HasCamCurvesA(2));
    EXPECT_FALSE(part.HasCamCurvesB(1));
    EXPECT_TRUE(part.HasCamCurvesC(1));

    // The path ends: B when it holds the toolpath's curves, else A.
    GeoPoint p;
    // FALSE asks for the start of the path, the first point of the first curve with the tag; TRUE
    // asks for the end, the last point of the last one. For toolpath 1 these are (0, 0) and (5,
    // 2), taken from A although B is not empty.
    ASSERT_TRUE(part.GetPathEndPoint(FALSE, 1, &p));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    ASSERT_TRUE(part.GetPathEndPoint(TRUE, 1, &p));
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 2);
    // Toolpath 2 has curves in both lists: A would give x = 5, B gives 9.
    ASSERT_TRUE(part.GetPathEndPoint(TRUE, 2, &p));
    EXPECT_EQ(p.x, 9) << "the cut pieces first";
    EXPECT_FALSE(part.GetPathEndPoint(FALSE, 8, &p));

    part.RemoveCamCurvesA(1);
    ASSERT_EQ(cam->CurvesA->GetSize(), 1);
    // The curve left over belongs to toolpath 2; the tag is kept as the negative layer number.
    EXPECT_EQ(cam->CurvesA->GetAt(0)->layer, -2);
    part.RemoveCamCurvesB(-1);
    EXPECT_EQ(cam->CurvesB->GetSize(), 0) << "-1 empties whatever the tags";

    CGVKCurves c;
    c.AddCopy(&part, nullptr, kKeepLayer);
    c.AddNew();
    CCadObject* copy = c.GetAt(0);
    EXPECT_EQ(copy->cam->CurvesA->GetSize(), 0) << "a copy carries no generated curves";
    SetPolyline(AddTagged(copy->cam->CurvesA.get(), 4, 0), {{0, 0}, {1, 0}});
    // Just one curve carries the tag 4, so the 2 returned is the number of entities in the list
    // and not of curves removed.
    EXPECT_EQ(CCadObject::RemoveCamCurvesAll(&c, 4), 2);
    EXPECT_FALSE(copy->HasCamCurvesA(4));

    // A change of geometry drops the generated curves.
    part.SetLineSegment(0, 0, 3, 3);
    // The lists are emptied while the record stays, so cam is still valid here.
    EXPECT_EQ(cam->CurvesA->GetSize(), 0);
    EXPECT_EQ(cam->CurvesC->GetSize(), 0);
}

TEST_F(CamEntityOpsTest, MainAndPreDrillingCurvesAreDrawnByTheirSwitches)
{
    CCadObject part;
    CCadObjectCam* cam = part.GetCamAttributes(TRUE);
    // Each curve lies at its own height, so the set of drawn y values tells which lists were used.
    SetPolyline(AddTagged(cam->CurvesA.get(), 1, 0), {{0, 0}, {50, 0}});
    SetPolyline(AddTagged(cam->CurvesA.get(), 2, 0), {{0, 10}, {50, 10}});
    SetPolyline(AddTagged(cam->CurvesB.get(), 2, 0), {{0, 20}, {20, 20}});
    SetPolyline(AddTagged(cam->CurvesC.get(), 1, 0), {{0, 30}, {5, 30}});
    // The y of every drawn vertex in world units.
    auto drawn = [&](int toolpath, bool main, bool preDrill)
    {
        CViewMapping mapping;
        // The sink gets the same mapping as the drawing context, so it can report the primitives
        // in world units.
        CRecordingSink sink{&mapping};
        CCadColorTable colors;
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &mapping;
        dc.colorTable = &colors;
        dc.showToolpathCurves1 = main;
        dc.showToolpathCurves2 = preDrill;
        dc.BeginDraw();
        // Both drawing calls are made each time; the two switches in the context decide what comes
        // out.
        cam->DrawMainCurves(&dc, toolpath);
        cam->DrawPreDrillCurves(&dc, toolpath);
        dc.EndDraw();
        // A set folds the vertices of one line into a single entry, so the number of primitives
        // does not matter.
        std::set<double> ys;
        for (const RecordedPrimitive& p : sink.primitives)
            for (const auto& w : p.world)
                ys.insert(std::round(w.second));
        return ys;
    };
    EXPECT_EQ(drawn(1, true, true), (std::set<double>{0, 30}));
    // Toolpath 2 has a pass at y = 10 in A and a piece at y = 20 in B. Once B holds something for
    // a toolpath, A is not drawn for it.
    EXPECT_EQ(drawn(2, true, true), (std::set<double>{20})) << "the pieces instead of the passes";
    EXPECT_EQ(drawn(1, false, true), (std::set<double>{30}));
    EXPECT_EQ(drawn(1, true, false), (std::set<double>{0}));
}

TEST_F(CamEntityOpsTest, MoveValuesLabelsAndUnits)
{
    CCadObject o;
    // The value 9 is a marker: it must survive the failed call, which shows that the outputs are
    // not touched then.
    double z1 = 9, z2 = 9;
    BYTE rapid = 9, forced = 9;
    o.GetCamAttributes(TRUE);
    EXPECT_FALSE(o.GetMoveZ(&z1, &z2, &rapid, &forced)) << "a record without move values";
    EXPECT_EQ(z1, 9);
    o.SetMoveZ(-1, -2, 1, 0);
    ASSERT_TRUE(o.GetMoveZ(&z1, &z2, &rapid, &forced));
    EXPECT_EQ(z1, -1);
    EXPECT_EQ(z2, -2);
    EXPECT_EQ(rapid, 1);
    EXPECT_EQ(forced, 0);

    struct Case
    {
        const char* what;
        // A plain function pointer is enough, as none of the lambdas captures anything.
        void (*make)(CCadObject&);
        const char* label;
    };
    // Circles and closed polylines share one label, open shapes another. An object with no
    // geometry gets an empty text, unlike the point with its dashes.
    const Case cases[] = {
        {"circle",
         [](CCadObject& e) {
             e.SetCircle({0, 0}, 2);
         },
         "Closed curve"},
        {"closed polyline", [](CCadObject& e) { SetSquare(&e, 0, 0, 1); }, "Closed curve"},
        {"open polyline",
         [](CCadObject& e) {
             SetPolyline(&e, {{0, 0}, {1, 0}, {1, 1}});
         },
         "Curve"},
        {"line",
         [](CCadObject& e)
         {
             e.type = CAD_OBJ_LINE;
             e.SetLineSegment(0, 0, 1, 1);
         },
         "Curve"},
        {"arc",
         [](CCadObject& e)
         {
             e.type = CAD_OBJ_ARC;
             e.SetArc({0, 0}, 1, 0, 1, 1);
         },
         "Curve"},
        {"point", [](CCadObject& e) { e.SetPointObject({}); }, "---"},
        {"region", [](CCadObject& e) { MakeRegion(&e); }, "Region"},
        {"empty", [](CCadObject&) {}, ""},
    };
    for (const Case& c : cases)
    {
        CCadObject e;
        c.make(e);
        EXPECT_EQ(e.GetCamLabel(), c.label) << c.what;
    }
    // TRUE means the drawing is in inches, so 25.4 mm become 1 and back. With FALSE the number
    // passes through unchanged, which is why it can be compared exactly.
    EXPECT_NEAR(ToDrawingUnits(25.4, TRUE), 1.0, 1e-15);
    EXPECT_EQ(ToDrawingUnits(25.4, FALSE), 25.4);
    EXPECT_NEAR(ToMillimetres(1.0, TRUE), 25.4, 1e-15);
    EXPECT_EQ(ToMillimetres(2.0, FALSE), 2.0);
}

// The vertices of the drawn polyline.
std::vector<std::pair<double, double>> Vertices(CCadObject& o)
{
    // Rounds to six decimals so that whole lists can be compared with ==. A closed polyline
    // repeats its first point at the end: a square gives five points.
    CVertexList v;
    o.GetPolylineVertices(&v);
    std::vector<std::pair<double, double>> out;
    for (const VERTEX* p : v)
        out.emplace_back(std::round(p->x * 1e6) / 1e6, std::round(p->y * 1e6) / 1e6);
    return out;
}

using Points = std::vector<std::pair<double, double>>;

TEST_F(CamEntityOpsTest, ClosedContoursRestartAtTheClickedPoint)
{
    g_Opzioni.m_dTollUnits = 0.02;
    struct Case
    {
        const char* what;
        double x, y;
        Points expected;
    };
    // The first click is projected onto the side x = 10 and adds a vertex at (10, 4), so six
    // points come back. A click on a corner adds none. The last click is about 0.014 from the
    // start, under the 0.02 set above, so the contour stays as it is.
    const Case cases[] = {
        {"middle of the second side", 10.5, 4, {{10, 4}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 4}}},
        {"on a vertex", 10, 10, {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}}},
        {"within TollUnits of the start", 0.01, 0.01, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        CCadObject o;
        SetSquare(&o, 0, 0, 10);
        ASSERT_TRUE(o.SetStartPointAt(MakeVertex(c.x, c.y))) << c.what;
        EXPECT_EQ(Vertices(o), c.expected) << c.what;
        EXPECT_TRUE(o.IsClosed()) << c.what;
        // Moving the start must not lose or double any part of the outline, so the perimeter stays
        // 4 x 10.
        EXPECT_NEAR(o.GetLength(), 40, 1e-9) << c.what;
    }
    // An open polyline is reversed instead; so is a line, wherever the click.
    CCadObject open;
    SetPolyline(&open, {{0, 0}, {5, 0}, {5, 5}});
    // The click is beside the second segment, yet the result starts at the old end (5, 5): an open
    // curve can start at either of its ends and nowhere between.
    ASSERT_TRUE(open.StartAtNearestPoint(5, 1));
    EXPECT_EQ(Vertices(open), (Points{{5, 5}, {5, 0}, {0, 0}}));
    CCadObject line;
    line.type = CAD_OBJ_LINE;
    line.SetLineSegment(0, 0, 4, 0);
    ASSERT_TRUE(line.SetStartPointAt(MakeVertex(1, 0)));
    GeoPoint s;
    line.GetEndPoint(0, &s);
    EXPECT_EQ(s.x, 4);
    CCadObject text;
    // An object without geometry is refused.
    EXPECT_FALSE(text.SetStartPointAt(MakeVertex(0, 0)));
}

TEST_F(CamEntityOpsTest, ACircleBecomesTwoArcsThenStartsAtTheClick)
{
    CCadObject c;
    c.SetCircle({0, 0}, 5);
    // The click lies outside the circle and is taken to the nearest point on it, (0, 5). Start and
    // end must both be there, since the contour stays closed.
    ASSERT_TRUE(c.SetStartPointAt(MakeVertex(0, 6)));
    EXPECT_EQ(c.type, CAD_OBJ_POLYLINE);
    EXPECT_TRUE(c.IsClosed());
    GeoPoint s, e;
    ASSERT_TRUE(c.GetEndPoint(0, &s));
    ASSERT_TRUE(c.GetEndPoint(1, &e));
    EXPECT_NEAR(s.x, 0, 1e-9);
    EXPECT_NEAR(s.y, 5, 1e-9);
    EXPECT_NEAR(e.y, 5, 1e-9);
    // The full circumference is about 31.416; straight chords in place of the arcs would be
    // shorter.
    EXPECT_NEAR(c.GetLength(), 2 * M_PI * 5, 1e-6) << "the arcs keep their circle";
    // Reversal of a circle: two arcs running clockwise from angle 0.
    CCadObject r;
    r.SetCircle({0, 0}, 5);
    ASSERT_TRUE(r.ReverseContourAt(MakeVertex(5, 0)));
    EXPECT_EQ(r.type, CAD_OBJ_POLYLINE);
    double x, y;
    // Measured 1 along from (5, 0), the point has y of about -0.99 when running clockwise and
    // +0.99 otherwise, so the sign shows the direction.
    ASSERT_TRUE(r.GetPointAtDistance(1, &x, &y, nullptr));
    EXPECT_LT(y, 0) << "clockwise now";

    CCadObject checked;
    double out = 0;
    // A radius of 0 is refused and leaves the object without a curve.
    EXPECT_FALSE(checked.SetCircleChecked(1, 2, 0, &out));
    EXPECT_EQ(checked.curve, nullptr);
    EXPECT_EQ(out, 0);
    // A tiny radius above zero is refused as well, and the output for the radius may be null.
    EXPECT_FALSE(checked.SetCircleChecked(1, 2, 0.5e-7, nullptr));
    ASSERT_TRUE(checked.SetCircleChecked(1, 2, 3, &out));
    EXPECT_EQ(out, 3);
    EXPECT_EQ(checked.type, CAD_OBJ_CIRCLE);
}

TEST_F(CamEntityOpsTest, PastedObjectsAreConvertedPerKind)
{
    g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_POLILINEE = 0;
    g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_REGIONI = 0;
    // One object of each kind: a line, an ellipse, a dimension, a polyline and a point. Two of the
    // five are dropped, and the others keep their order, which the indices below rely on.
    CGVKCurves pasted;
    CCadObject* line = pasted.AddNew();
    line->type = CAD_OBJ_LINE;
    line->SetLineSegment(0, 0, 1, 0);
    pasted.AddNew()->SetEllipse({0, 0}, 4, 2, 0);
    CCadObject* dim = pasted.AddNew();
    dim->type = CAD_OBJ_DIM_LINEAR;
    CCadObject* poly = pasted.AddNew();
    SetPolyline(poly, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0.001}, {4, 4}});
    pasted.AddNew()->SetPointObject({});
    ConvertPastedToCam(&pasted);
    ASSERT_EQ(pasted.GetSize(), 3) << "the dimension and the point are removed";
    EXPECT_EQ(pasted.GetAt(0)->type, CAD_OBJ_LINE);
    EXPECT_EQ(pasted.GetAt(1)->type, CAD_OBJ_POLYLINE) << "the ellipse";
    EXPECT_TRUE(pasted.GetAt(1)->IsClosed());
    for (CCadObject* o : pasted)
    {
        ASSERT_TRUE(o->cam);
        EXPECT_EQ(o->linetype, -3);
    }
    // The first five points are nearly in line and would merge if the polyline option were on;
    // with it off all six remain.
    EXPECT_EQ(Vertices(*pasted.GetAt(2)).size(), 6u) << "merging is off";

    // A text becomes the outlines of its glyphs, each with the CAM look.
    CGVKCurves withText;
    CTextStyle style;
    style.fontName = "Arial";
    style.height = 10;
    // One text object is replaced by several curves, so the list grows during the conversion.
    withText.AddNew()->SetText("o", VERTEX{0, 0, 1, 0, 0}, 0, 10, 2, 10, style);
    ConvertPastedToCam(&withText);
    ASSERT_EQ(withText.GetSize(), 2) << "the outer and the inner outline of the glyph";
    for (CCadObject* o : withText)
    {
        // The outlines arrive as separate closed curves and are not gathered into a region.
        EXPECT_NE(o->type, CAD_OBJ_TEXT);
        EXPECT_NE(o->type, CAD_OBJ_REGION);
        EXPECT_TRUE(o->IsClosed());
        ASSERT_TRUE(o->cam);
        EXPECT_EQ(o->linetype, -3);
    }

    // Runs of straight segments within the tolerance become one segment; an arc breaks a run.
    CGVKCurves runs;
    // The first five points stay within 0.01 of the line to (4, 0.001) and become one segment; the
    // turn to (4, 4) ends the run.
    SetPolyline(runs.AddNew(), {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0.001}, {4, 4}});
    // The point (1, 0.5) is far off any straight line between its neighbours and stays; after it
    // just (3, 0) can go.
    SetPolyline(runs.AddNew(), {{0, 0}, {1, 0.5}, {2, 0}, {3, 0}, {4, 0}});
    // These points are exactly in line, so it is the small number of segments and not their shape
    // that protects them.
    CCadObject* short3 = runs.AddNew();
    SetPolyline(short3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    MergeStraightSegmentsAll(&runs, 0.01);
    EXPECT_EQ(Vertices(*runs.GetAt(0)), (Points{{0, 0}, {4, 0.001}, {4, 4}}));
    EXPECT_EQ(Vertices(*runs.GetAt(1)), (Points{{0, 0}, {1, 0.5}, {2, 0}, {4, 0}}));
    EXPECT_EQ(Vertices(*short3).size(), 4u) << "three segments are left alone";
}
} // namespace
