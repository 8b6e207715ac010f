// The former drawings: the outline with centre lines and label, the outline copy, the grips
// and the handles of the custom corner curves.
#include "FormerFixture.h"
#include "ProjectTestSupport.h"

#include "core/RectD.h"
#include "drawing/CadLayers.h"
#include "drawing/CadTextData.h"

#include <cmath>
#include <vector>

namespace
{
class FormerDrawings : public ProjectTest
{
protected:
    CProgetto project;
};

// A grip reduced to what the tests compare: the vertex tag as its role, and its position with the
// drawing offset included.
struct Grip
{
    int role;
    double x, y;
};

// Every vertex must also name the former as its owner, which is checked here so that each caller
// gets it for free. With withReference a grip of role -3 comes first.
std::vector<Grip> Grips(const COrdinata& f, double dx, double dy, BOOL withReference)
{
    CVertexList list;
    f.CollectGrips(&list, dx, dy, withReference);
    std::vector<Grip> out;
    for (const VERTEX* v : list)
    {
        EXPECT_EQ(v->owner, f.Id);
        out.push_back({v->tag, v->x, v->y});
    }
    return out;
}

// The order of collection is kept, so comparing role lists also pins the order of the grips.
std::vector<int> Roles(const std::vector<Grip>& grips)
{
    std::vector<int> out;
    for (const Grip& g : grips)
        out.push_back(g.role);
    return out;
}

// A rounded former whose radii and slant are set on it (not interpolated).
void Editable(COrdinata* f, CProgetto& p, double upper, double lower)
{
    const double radii[4] = {10, 8, 6, 4};
    SetRounded(f, p, 40, lower, upper, 10, radii);
    f->Id = 7;
    // Clearing these kinds and the slant flag is what makes the grips 10 to 13, 15 and 16 appear;
    // tests set single ones back to 1 to hide them.
    for (int& k : f->TipoInterpRaggio)
        k = 0;
    f->InterpSlantAngle = 0;
}

// Role is read from links[2], and drawing order is kept. The pointers refer to objects in the
// container, so fetch them again after another AddControlLines, which clears the control layer
// first.
std::vector<CCadObject*> WithRole(const CGVKCurves& c, int role)
{
    std::vector<CCadObject*> out;
    for (CCadObject* o : c)
        if (o->links[2] == role)
            out.push_back(o);
    return out;
}

// AddControlLines adds nothing to a drawing that lacks this layer, so the tests of control lines
// start from here.
std::unique_ptr<CGVKCurves> WithControlLayer()
{
    return DrawingWithLayers({"CONTROL_LINES"});
}
} // namespace

TEST_F(FormerDrawings, EveryRolesGripAtItsPosition)
{
    COrdinata f;
    Editable(&f, project, 50, -40);
    // The slant moves a point on the side by tan 10 = 0.176 per millimetre of height. Grip 11, 8
    // mm below the top, therefore lies 1.41 inside the upper half width, and grip 13, 4 mm above
    // the bottom, 0.71 outside the lower one.
    const double t = std::tan(10 * M_PI / 180), hu = f.HalfWidthUpperMM, hl = f.HalfWidthLowerMM;
    const std::vector<Grip> want = {{-3, 0, 0},         {10, hu - 10, 50},          {11, hu - t * 8, 50 - 8},
                                    {12, -hl + 6, -40}, {13, -hl - t * 4, -40 + 4}, {15, -hu, 50},
                                    {16, hl, -40}};
    // The offset of 100 and 7 applies to every grip, the reference at the origin included.
    const std::vector<Grip> got = Grips(f, 100, 7, TRUE);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_EQ(got[i].role, want[i].role) << i;
        EXPECT_NEAR(got[i].x, want[i].x + 100, 1e-9) << want[i].role;
        EXPECT_NEAR(got[i].y, want[i].y + 7, 1e-9) << want[i].role;
    }
    // An interpolated radius or slant has no grip.
    struct Case
    {
        // Values 0 to 3 interpolate that radius and drop the one grip with role 10 + radius. The
        // value 4 stands for the slant and drops both 15 and 16.
        int radius;
        std::vector<int> roles;
    };
    for (const Case& k :
         {Case{0, {11, 12, 13, 15, 16}}, Case{1, {10, 12, 13, 15, 16}}, Case{2, {10, 11, 13, 15, 16}},
          Case{3, {10, 11, 12, 15, 16}}, Case{4, {10, 11, 12, 13}}})
    {
        COrdinata g;
        Editable(&g, project, 50, -40);
        if (k.radius < 4)
            g.TipoInterpRaggio[k.radius] = 1;
        else
            g.InterpSlantAngle = 1;
        EXPECT_EQ(Roles(Grips(g, 0, 0, FALSE)), k.roles) << k.radius;
    }
    // The joint of an elliptical former and nothing else.
    COrdinata e;
    SetElliptical(&e, project, 30, -20, 40, 5);
    e.InterpSlantAngle = 0;
    for (int& k : e.TipoInterpRaggio)
        k = 0;
    // With radii and slant not interpolated a rounded former would show six more grips; an
    // elliptical one shows its joint, at x = 30 and y = 5 as passed to SetElliptical.
    const std::vector<Grip> joint = Grips(e, 0, 0, TRUE);
    ASSERT_EQ(Roles(joint), (std::vector<int>{-3, 14}));
    EXPECT_EQ(joint[1].x, 30);
    EXPECT_EQ(joint[1].y, 5);
    e.TipoInterpOffsetYPuntoRaccordo = 1;
    // Without the reference grip an interpolated joint leaves the list empty.
    EXPECT_TRUE(Grips(e, 0, 0, FALSE).empty());
}

TEST_F(FormerDrawings, ForcedCircleHasNoGrip)
{
    COrdinata f;
    f.FORCE_TRUE_CIRCLE = 1;
    SetElliptical(&f, project, 30, -20, 40, 5);
    EXPECT_TRUE(Grips(f, 0, 0, FALSE).empty());
    // The reference is still given on request, but it never becomes a control point: the drawing
    // below stays empty.
    EXPECT_EQ(Roles(Grips(f, 0, 0, TRUE)), std::vector<int>{-3});
    auto c = WithControlLayer();
    f.AddControlLines(c.get());
    EXPECT_EQ(c->GetSize(), 0);
}

TEST_F(FormerDrawings, SlantGripsNeedMoreThanFiveMillimetres)
{
    struct Case
    {
        double upper, lower;
        std::vector<int> slant;
    };
    // Each end is judged by its own distance from the axis, and exactly 5 is not enough. An upper
    // edge at 5.1 with a lower one at -5 therefore gives grip 15 alone.
    for (const Case& k :
         {Case{5, -5, {}}, Case{5.1, -5.1, {15, 16}}, Case{5.1, -5, {15}}, Case{5, -5.1, {16}}})
    {
        COrdinata f;
        Editable(&f, project, k.upper, k.lower);
        // Interpolating the radii removes their grips, so the slant grips are what remains to
        // compare.
        for (int& r : f.TipoInterpRaggio)
            r = 1;
        EXPECT_EQ(Roles(Grips(f, 0, 0, FALSE)), k.slant) << k.upper << " " << k.lower;
    }
}

TEST_F(FormerDrawings, GripsBecomePointsOnTheControlLayer)
{
    COrdinata f;
    Editable(&f, project, 50, -40);
    auto c = WithControlLayer();
    const short layer = LayerOf(*c, "CONTROL_LINES");
    // What was on the layer goes; other layers keep theirs.
    AddPoint(c.get(), "CONTROL_LINES", 1, 1);
    c->AddNew()->SetLineSegment(0, 0, 5, 5);
    f.AddControlLines(c.get());
    // The line on layer 0 survives and stays first, followed by four radius and two slant points.
    // The old point is gone, and the reference grip is not drawn.
    ASSERT_EQ(c->GetSize(), 7);
    EXPECT_EQ(c->GetAt(0)->layer, 0);
    struct Case
    {
        int role;
        COLORREF rgb;
    };
    // A COLORREF holds blue in the high byte and red in the low one, so 0xFF0000 is blue for the
    // radii and 0x0080FF is orange for the slant.
    for (const Case& k : {Case{10, 0xFF0000}, Case{11, 0xFF0000}, Case{12, 0xFF0000}, Case{13, 0xFF0000},
                          Case{15, 0x0080FF}, Case{16, 0x0080FF}})
    {
        const std::vector<CCadObject*> o = WithRole(*c, k.role);
        ASSERT_EQ(o.size(), 1u) << k.role;
        EXPECT_EQ(o[0]->type, CAD_OBJ_POINT);
        EXPECT_EQ(o[0]->layer, layer);
        EXPECT_EQ(o[0]->GetPointSize(), 5.0);
        EXPECT_EQ(o[0]->links[1], 7);
        EXPECT_EQ(o[0]->markerColor, k.rgb) << k.role;
    }
    // Without the layer nothing is added.
    CGVKCurves bare;
    f.AddControlLines(&bare);
    EXPECT_EQ(bare.GetSize(), 0);
}

TEST_F(FormerDrawings, CustomCurveHandlesAreMirrored)
{
    COrdinata f;
    Editable(&f, project, 50, -40);
    f.TipoRound0 = 2;
    // Smooth start, corner point, smooth inner point, smooth end.
    f.Upper.AddStartPoint(V(30, 40), V(30, 41));
    f.Upper.AddThroughPoint(V(31, 45));
    f.Upper.AddTangentPoint(V(32, 48), V(33, 48), TRUE);
    // The incoming tangent is made different from the outgoing one, (1, 0), so that swapping the
    // two handles of this point would show.
    f.Upper.GetLastItem()->tang0X = 2;
    f.Upper.GetLastItem()->tang0Y = 0.5;
    f.Upper.AddEndPoint(V(34, 50), V(33, 50));
    auto c = WithControlLayer();
    f.AddControlLines(c.get());
    // Handles: T0 of points 0 and 2, T1 of points 2 and 3.
    struct Case
    {
        int role, index;
        double x, y;
    };
    // A role 19 handle ends at the point minus T0, a role 20 handle at the point plus T1, and x is
    // then mirrored. For point 2, (32, 48) minus (2, 0.5) is (30, 47.5), drawn at x = -30. The
    // corner point 1 has no handle.
    const std::vector<Case> lines = {{19, 0, -(30 - 0), 40 - 1},
                                     {19, 2, -(32 - 2), 48 - 0.5},
                                     {20, 2, -(32 + 1), 48},
                                     {20, 3, -(34 - 1), 50}};
    const GeoPoint points[4] = {{30, 40}, {31, 45}, {32, 48}, {34, 50}};
    for (int role : {19, 20})
    {
        std::vector<CCadObject*> got = WithRole(*c, role);
        std::vector<Case> want;
        for (const Case& k : lines)
            if (k.role == role)
                want.push_back(k);
        // Each handle is drawn as a line followed at once by a point at its tip, both with the
        // same role; hence twice the count and the steps of two below.
        ASSERT_EQ(got.size(), 2 * want.size()) << role;
        for (size_t i = 0; i < want.size(); ++i)
        {
            CCadObject* line = got[2 * i];
            CCadObject* end = got[2 * i + 1];
            ASSERT_EQ(line->type, CAD_OBJ_LINE);
            EXPECT_EQ(line->color, 3);
            EXPECT_EQ(line->links[3], want[i].index);
            double x = 0, y = 0;
            // End 0 of the line is the tip of the handle, and end 1 lies on the curve point,
            // mirrored as well.
            ASSERT_TRUE(line->GetEndPointXY(0, &x, &y));
            EXPECT_NEAR(x, want[i].x, 1e-9) << role << " " << want[i].index;
            EXPECT_NEAR(y, want[i].y, 1e-9);
            ASSERT_TRUE(line->GetEndPointXY(1, &x, &y));
            EXPECT_NEAR(x, -points[want[i].index].x, 1e-9);
            EXPECT_NEAR(y, points[want[i].index].y, 1e-9);
            ASSERT_EQ(end->type, CAD_OBJ_POINT);
            EXPECT_EQ(end->markerColor, 0x00FF00u);
            // The tip refers to its line by id, which ties the two objects of a handle together.
            EXPECT_EQ(end->links[0], line->id);
            const GeoPoint at = PointPos(end);
            EXPECT_NEAR(at.x, want[i].x, 1e-9);
            EXPECT_NEAR(at.y, want[i].y, 1e-9);
        }
    }
    // Markers of the inner points: red for the smooth one, blue for the corner point.
    const std::vector<CCadObject*> markers = WithRole(*c, 17);
    // Start and end points get no marker of this role here, so four curve points give two.
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->links[3], 1);
    EXPECT_EQ(markers[0]->markerColor, 0xFF0000u);
    EXPECT_NEAR(PointPos(markers[0]).x, -31, 1e-9);
    EXPECT_EQ(markers[1]->links[3], 2);
    EXPECT_EQ(markers[1]->markerColor, 0x0000FFu);
    // An interpolated curve shows no handles.
    f.TipoInterpRaggio[0] = f.TipoInterpRaggio[1] = 1;
    f.InterpControlPoints = 1;
    // This call clears what the first one drew, so empty results mean that no handles were added
    // for the interpolated curve.
    f.AddControlLines(c.get());
    EXPECT_TRUE(WithRole(*c, 17).empty());
    EXPECT_TRUE(WithRole(*c, 19).empty());
}

TEST_F(FormerDrawings, ZeroUpperRadiusShowsTwoMarkers)
{
    // Either radius of the upper corner being 0 has the same effect. The markers then sit on the
    // start and end points, at 30 and 34 mirrored, instead of on the inner point at 31, and the
    // tangent handles disappear.
    for (int zero : {0, 1})
    {
        COrdinata f;
        Editable(&f, project, 50, -40);
        f.RadiusMM[zero] = 0;
        f.TipoRound0 = 2;
        f.Upper.AddStartPoint(V(30, 40), V(30, 41));
        f.Upper.AddThroughPoint(V(31, 45));
        f.Upper.AddEndPoint(V(34, 50), V(33, 50));
        auto c = WithControlLayer();
        f.AddControlLines(c.get());
        const std::vector<CCadObject*> markers = WithRole(*c, 17);
        ASSERT_EQ(markers.size(), 2u) << zero;
        EXPECT_NEAR(PointPos(markers[0]).x, -30, 1e-9);
        EXPECT_NEAR(PointPos(markers[1]).x, -34, 1e-9);
        EXPECT_TRUE(WithRole(*c, 19).empty());
        EXPECT_TRUE(WithRole(*c, 20).empty());
    }
}

TEST_F(FormerDrawings, LowerCurveUsesItsOwnRoles)
{
    COrdinata f;
    Editable(&f, project, 50, -40);
    f.TipoRound1 = 2;
    f.Lower.AddStartPoint(V(-30, -40), V(-29, -40));
    f.Lower.AddThroughPoint(V(-33, -38));
    f.Lower.AddEndPoint(V(-34, -30), V(-34, -29));
    auto c = WithControlLayer();
    f.AddControlLines(c.get());
    // The one inner point gives one marker. Roles 21 and 22 each count two objects, the line and
    // the tip of a single handle. Role 17 stays empty because the upper curve is not custom.
    EXPECT_EQ(WithRole(*c, 18).size(), 1u);
    EXPECT_EQ(WithRole(*c, 21).size(), 2u);
    EXPECT_EQ(WithRole(*c, 22).size(), 2u);
    EXPECT_TRUE(WithRole(*c, 17).empty());
}

TEST_F(FormerDrawings, OutlineWithCentreLinesAndLabel)
{
    COrdinata f;
    SetRounded(&f, project, 40, -50, 50);
    f.Id = 4;
    f.iColorCurvaEsterna = 3;
    // The outline has to be created first; a former without one draws nothing, as the end of this
    // test shows.
    ASSERT_TRUE(f.CreateShape(project));
    struct Case
    {
        BOOL ownColour, mark;
        short colour;
        int style;
    };
    for (const Case& k : {Case{FALSE, FALSE, 7, 0}, Case{TRUE, TRUE, 3, 3}})
    {
        // A container without layers gets them, "FORMERS" among them.
        CGVKCurves c;
        c.AddNew()->SetLineSegment(0, 0, 1, 1);
        f.AddShapeToCurves(&c, 2, TRUE, k.ownColour, k.mark);
        // The four objects are the outline, two centre lines and the label. The line added before
        // the call is gone, because the TRUE passed as third argument empties the container first.
        ASSERT_EQ(c.GetSize(), 4);
        CCadObject* outline = c.GetAt(0);
        EXPECT_EQ(outline->type, CAD_OBJ_SMART_SHAPE);
        EXPECT_EQ(outline->layer, LayerOf(c, "FORMERS"));
        EXPECT_GE(outline->layer, 0);
        EXPECT_EQ(outline->color, k.colour);
        EXPECT_EQ(outline->links[1], 4);
        EXPECT_EQ(outline->penStyle, k.style);
        // Centre lines reach 8 mm beyond the outline on each side: 58 from the centre vertically
        // and 48 horizontally. The vertical one comes first, drawn from top to bottom, then the
        // horizontal one from right to left.
        const double m = 8;
        const GeoPoint ends[2][2] = {{{0, 50 + m}, {0, -50 - m}}, {{40 + m, 0}, {-40 - m, 0}}};
        for (int i = 0; i < 2; ++i)
        {
            CCadObject* line = c.GetAt(1 + i);
            ASSERT_EQ(line->type, CAD_OBJ_LINE);
            EXPECT_EQ(line->layer, 0);
            EXPECT_EQ(line->color, 1);
            double x = 0, y = 0;
            ASSERT_TRUE(line->GetEndPointXY(0, &x, &y));
            EXPECT_NEAR(x, ends[i][0].x, 1e-9);
            EXPECT_NEAR(y, ends[i][0].y, 1e-9);
            ASSERT_TRUE(line->GetEndPointXY(1, &x, &y));
            EXPECT_NEAR(x, ends[i][1].x, 1e-9);
            EXPECT_NEAR(y, ends[i][1].y, 1e-9);
        }
        CCadTextData* label = c.GetAt(3)->GetTextData();
        ASSERT_NE(label, nullptr);
        // The number is the index passed in, 2, plus one. It does not come from the former's Id,
        // which is 4.
        EXPECT_EQ(label->text, CString(" #3"));
        EXPECT_NEAR(label->insertion.x, 0, 1e-9);
        EXPECT_NEAR(label->insertion.y, 2, 1e-9);
        EXPECT_NEAR(label->style.height, 10, 1e-5);
        EXPECT_EQ(label->alignment, 2);
        EXPECT_EQ(c.GetAt(3)->color, 7);
    }
    // The copy is the outline alone.
    CGVKCurves copies;
    // FALSE as third argument keeps what is there, so the second copy joins the first. The last
    // two arguments switch colour and emphasis as above, but the emphasis here is a pen width of 2
    // and not a pen style.
    f.AddShapeCopyToCurves(&copies, 0, FALSE, TRUE, TRUE);
    f.AddShapeCopyToCurves(&copies, 0, FALSE, FALSE, FALSE);
    ASSERT_EQ(copies.GetSize(), 2);
    EXPECT_EQ(copies.GetAt(0)->penWidth, 2);
    EXPECT_EQ(copies.GetAt(0)->color, 3);
    EXPECT_EQ(copies.GetAt(1)->penWidth, 0);
    EXPECT_EQ(copies.GetAt(1)->color, 7);
    EXPECT_EQ(copies.GetAt(1)->layer, LayerOf(copies, "FORMERS"));
    // A former without an outline adds nothing.
    COrdinata empty;
    CGVKCurves none;
    empty.AddShapeToCurves(&none, 0, TRUE, FALSE, FALSE);
    empty.AddShapeCopyToCurves(&none, 0, TRUE, FALSE, FALSE);
    EXPECT_EQ(none.GetSize(), 0);
    // The layers are set up even when there is no outline to draw, so the container is empty but
    // has its "FORMERS" layer.
    EXPECT_GE(LayerOf(none, "FORMERS"), 0);
}
