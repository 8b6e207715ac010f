// Whole copies of formers, their corners as control points and the interpolation of custom
// corner curves between key formers.
#include "FormerFixture.h"
#include "ProjectTestSupport.h"
#include "TempDir.h"

#include "core/IniFile.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
using FormerCopy = ProjectTest;

// The four values differ, so a mix-up of corners or axes would show in the expected points.
const double kRadii[4] = {10, 20, 8, 6}; // upper X, upper Y, lower X, lower Y

// The 80 x 100 box former with the radii above.
void Box(COrdinata* f, CProgetto& p, const double* radii = kRadii)
{
    SetRounded(f, p, 40, -50, 50, 0, radii);
}

// Comparing the saved text of two formers covers the members that SaveIni writes without naming
// them one by one. Saving also drops holes that have no shape, so any check on those has to come
// first.
std::string SavedText(const COrdinata& f)
{
    // The directory object must outlive the read in the return statement. The inner block ends the
    // life of the ini object before the file is read.
    TempDir dir;
    {
        CIniFile ini(dir.file("f.ini").c_str(), 1);
        f.SaveIni(ini, 0);
        EXPECT_EQ(ini.Save(), 1);
    }
    return ReadWholeFile(dir.file("f.ini"));
}

// Signed distance of p from the line a -> b (positive on its left).
double Side(const VERTEX& a, const VERTEX& b, const VERTEX& p)
{
    // This is the cross product divided by the length of the line, so a and b must differ. From
    // (40, 30) to (30, 50), the corner (40, 50) gives -200 / 22.36, about -8.9, and so lies on the
    // right.
    return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
}

CRectD Extents(CCadObject& e)
{
    CRectD r;
    e.GetExtents(&r);
    return r;
}
} // namespace

TEST(FormerCopyFraction, EqualReversedAndTinySpansGiveTheMiddle)
{
    struct Case
    {
        double pos, before, after, expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Position 0.3 between 0.2 and 0.6 gives 0.1 / 0.4 = 0.25. Reversed neighbours would give 0.75
    // by the same formula but must give 0.5, as must a span of 5e-8 or a NaN in any of the three
    // values, so no division by almost nothing takes place.
    for (const Case& c : {Case{0.3, 0.2, 0.6, 0.25}, Case{0.6, 0.2, 0.6, 1.0}, Case{0.3, 0.3, 0.3, 0.5},
                          Case{0.3, 0.6, 0.2, 0.5}, Case{0.3, 0.3, 0.3 + 5e-8, 0.5}, Case{0.3, nan, 0.6, 0.5},
                          Case{nan, 0.2, 0.6, 0.5}, Case{0.3, 0.2, nan, 0.5}})
    {
        COrdinata f;
        f.PosPerc = c.pos;
        SCOPED_TRACE(testing::Message() << c.pos << " " << c.before << " " << c.after);
        EXPECT_DOUBLE_EQ(f.GetInterpolationFraction(c.before, c.after), c.expected);
    }
}

TEST_F(FormerCopy, AssignmentCopiesEveryMemberDeeplyAndKeepsTheId)
{
    CProgetto p;
    COrdinata g;
    Box(&g, p);
    g.Id = 12;
    g.PosPerc = 0.4;
    g.PosMM = 400;
    g.m_RaggioPerc[3] = 0.125;
    // The custom kind is set before CreateShape, after which Upper must hold at least two points.
    // This way the copy is tested with a filled curve.
    g.TipoRound0 = 2;
    g.TipoInterpRaggio[0] = 0;
    g.SlantAngle = 3.5;
    g.InterpControlPoints = 0;
    g.SpessoreCoperturaParteMM[3] = 2.0;
    g.TimeStampSpessoreCoperturaParteDietro[3] = 7;
    g.CustomAlleggs.AddNew();
    g.YSplitOrizzMM = -4;
    g.ImageHeight = 33;
    g.ShapeScaletto_Local[1] = 5;
    g.Material.Nome = "Birch";
    g.SheetThicknessMM[2] = 1.5;
    ASSERT_TRUE(g.CreateShape(p));
    ASSERT_GE(g.Upper.GetSize(), 2);
    // The segments from here on have lengths 1 to 7, one per member, so the right edge of the
    // extents tells which member a copied shape came from.
    g.SheetingRing.SetLineSegment(0, 0, 1, 0);
    g.LowerSheetingRegion.SetLineSegment(0, 0, 2, 0);
    g.VerticalSplitMarks.AddVertex(1, 2, 1);
    g.CurvesSheeted.AddNew()->SetLineSegment(0, 0, 3, 0);
    g.CurvesSplit.AddNew()->SetLineSegment(0, 0, 4, 0);
    g.CurvesSpars.AddNew()->SetLineSegment(0, 0, 5, 0);
    g.LoftFront[1].AddVertex(1, 1, 1);
    g.LoftedRear[0].AddVertex(2, 2, 1);
    g.LowerFlatStartLine.AddVertex(0, 9, 1);
    g.InnerSection.AddVertex(3, 3, 1);
    g.LoftEnd[1] = V(6, 7);
    g.SparCentre = V(8, 9);
    g.SparSlot.SetLineSegment(0, 0, 6, 0);
    g.JigSparJoints = 3;
    g.JigElement1.SetLineSegment(0, 0, 7, 0);
    g.InterpolatedSpare = 1;
    g.Messages = "Corrected";
    g.HasError = 1;
    g.Densified = 1;
    g.SourceIndex = 4;

    COrdinata h;
    // The target is declared on the line before, so this runs the assignment operator. Written as
    // one declaration it would run the copy constructor instead.
    h = g;
    EXPECT_EQ(h.Id, 12);
    // Before saving, which drops holes without a shape.
    EXPECT_EQ(h.CustomAlleggs.GetSize(), 1);
    EXPECT_EQ(SavedText(h), SavedText(g));
    EXPECT_EQ(h.Upper.GetSize(), g.Upper.GetSize());
    EXPECT_EQ(h.PosMM, 400);
    EXPECT_EQ(h.HalfWidthUpperMM, 40);
    EXPECT_EQ(h.CornerPoints.GetSize(), 4);
    EXPECT_EQ(h.SheetThicknessMM[2], 1.5);
    EXPECT_EQ(h.Shape.type, CAD_OBJ_SMART_SHAPE);
    EXPECT_EQ(h.OutlinePart[3].type, g.OutlinePart[3].type);
    EXPECT_DOUBLE_EQ(Extents(h.LowerSheetingRegion).right, 2);
    EXPECT_DOUBLE_EQ(Extents(h.SheetingRing).right, 1);
    EXPECT_EQ(h.VerticalSplitMarks.GetSize(), 1);
    EXPECT_EQ(h.CurvesSheeted.GetSize(), 1);
    EXPECT_EQ(h.CurvesSplit.GetSize(), 1);
    EXPECT_EQ(h.CurvesSpars.GetSize(), 1);
    EXPECT_EQ(h.LoftFront[1].GetSize(), 1);
    EXPECT_EQ(h.LoftedRear[0].GetSize(), 1);
    EXPECT_EQ(h.LowerFlatStartLine.GetSize(), 1);
    EXPECT_EQ(h.InnerSection.GetSize(), 1);
    EXPECT_EQ(h.LoftEnd[1].y, 7);
    EXPECT_EQ(h.SparCentre.y, 9);
    EXPECT_DOUBLE_EQ(Extents(h.SparSlot).right, 6);
    EXPECT_EQ(h.JigSparJoints, 3);
    EXPECT_DOUBLE_EQ(Extents(h.JigElement1).right, 7);
    EXPECT_EQ(h.InterpolatedSpare, 1);
    EXPECT_EQ(h.Messages, CString("Corrected"));
    EXPECT_EQ(h.HasError, 1);
    EXPECT_EQ(h.Densified, 1);
    EXPECT_EQ(h.SourceIndex, 4);

    // Nothing is shared with the source.
    g.CurvesSheeted.DeleteContents();
    g.Shape.Clear(FALSE, FALSE);
    g.Upper.Clear();
    g.InnerSection.RemoveAll();
    EXPECT_EQ(h.CurvesSheeted.GetSize(), 1);
    EXPECT_EQ(h.Shape.type, CAD_OBJ_SMART_SHAPE);
    EXPECT_GE(h.Upper.GetSize(), 2);
    EXPECT_EQ(h.InnerSection.GetSize(), 1);

    // Self-assignment must not clear a list before copying from it, which would leave the former
    // empty.
    h = h;
    EXPECT_EQ(h.CurvesSheeted.GetSize(), 1);
}

TEST_F(FormerCopy, ListCopiesCarryTheStagesAndOnlyTheListCopyKeepsIds)
{
    CProgetto p;
    COrdinata* a = p.Formers.AddNew();
    a->PosPerc = 0.3;
    a->CurvesSheeted.AddNew()->SetLineSegment(0, 0, 1, 1);
    a->CurvesSplit.AddNew()->SetLineSegment(0, 0, 1, 1);
    a->Densified = 1;

    // The return value is the index of the new copy, here 1, behind the original.
    EXPECT_EQ(p.Formers.AppendCopy(*a), 1);
    p.Formers.InsertCopyAt(0, *a);
    // The list grows from [a, copy] to [copy, a, copy] and now to [new, copy, a, copy]. The
    // original therefore stands at index 2, still the same object.
    EXPECT_EQ(p.Formers.AddAtPosition(100), 0);
    ASSERT_EQ(p.Formers.GetAt(2), a);
    // Index 0 is included, so a former added by position must also take over the curves and the
    // Densified flag, under an Id of its own.
    for (int i : {0, 1, 3})
    {
        const COrdinata& c = *p.Formers.GetAt(i);
        SCOPED_TRACE(i);
        EXPECT_NE(c.Id, a->Id);
        EXPECT_EQ(c.CurvesSheeted.GetSize(), 1);
        EXPECT_EQ(c.CurvesSplit.GetSize(), 1);
        EXPECT_EQ(c.Densified, 1);
    }

    COrdinate copy;
    // Copying the whole list returns the number of formers and keeps their Ids, unlike the single
    // copies above, but still creates separate objects.
    ASSERT_EQ(copy.CopyFrom(p.Formers), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(copy.GetAt(i)->Id, p.Formers.GetAt(i)->Id);
        EXPECT_EQ(copy.GetAt(i)->CurvesSheeted.GetSize(), 1);
        EXPECT_NE(copy.GetAt(i), p.Formers.GetAt(i));
    }
}

// Each corner's curve from its control points: the ends, and where the inner points lie
// against the chord (1 towards the corner, 0 on it).
TEST_F(FormerCopy, RoundedCornersBecomeControlPoints)
{
    struct Case
    {
        const char* name;
        bool upper;
        int rounding;
        VERTEX start, end;
        int bulge;
        double slant = 0;
    };
    // With a slant of 20 degrees the top corners stand 50 t further out and the bottom ones
    // 50 t further in; the side goes t out for one up.
    const double t = std::tan(20 * M_PI / 180);
    // The end points follow from the radii. The upper corner starts on the side at (40, 50 - 20)
    // and ends on the top at (40 - 10, 50). The lower one starts on the bottom at (40 - 8, -50)
    // and ends on the side at (40, -50 + 6). A slant moves each point by its own y times t. A
    // custom corner without points of its own gives the straight chord, like a chamfer.
    const Case cases[] = {
        {"upper fillet", true, 0, V(40, 30), V(30, 50), 1},
        {"upper chamfer", true, 1, V(40, 30), V(30, 50), 0},
        {"upper custom", true, 2, V(40, 30), V(30, 50), 0},
        {"lower fillet", false, 0, V(32, -50), V(40, -44), 1},
        {"lower chamfer", false, 1, V(32, -50), V(40, -44), 0},
        {"upper fillet, slanted", true, 0, V(40 + 30 * t, 30), V(30 + 50 * t, 50), 1, 20},
        {"lower fillet, slanted", false, 0, V(32 - 50 * t, -50), V(40 - 44 * t, -44), 1, 20},
    };
    CProgetto p;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        COrdinata f;
        SetRounded(&f, p, 40, -50, 50, c.slant, kRadii);
        (c.upper ? f.TipoRound0 : f.TipoRound1) = c.rounding;
        // The argument counts the inner points. Both ends are added, so 3 gives the 5 points
        // checked below.
        ASSERT_EQ(c.upper ? f.MakeUpperControlPoints(3) : f.MakeLowerControlPoints(3), 1);
        const CControlPoints& cp = c.upper ? f.Upper : f.Lower;
        ASSERT_EQ(cp.GetSize(), 5);
        EXPECT_TRUE(cp.IsNormalized());
        EXPECT_NEAR(cp.GetAt(0)->pos.x, c.start.x, 1e-9);
        EXPECT_NEAR(cp.GetAt(0)->pos.y, c.start.y, 1e-9);
        EXPECT_NEAR(cp.GetAt(4)->pos.x, c.end.x, 1e-9);
        EXPECT_NEAR(cp.GetAt(4)->pos.y, c.end.y, 1e-9);
        EXPECT_EQ(cp.GetAt(0)->type, kControlPointTangent);
        EXPECT_EQ(cp.GetAt(2)->type, kControlPointThrough);
        // The curve turns counter-clockwise: the corner is on the right of the chord.
        for (int i = 1; i <= 3; ++i)
        {
            // A quarter ellipse with radii 8 and 6 stands about 2 off its chord in the middle, so
            // a limit of 0.5 clearly separates a fillet from the straight chamfer.
            const double side = Side(c.start, c.end, cp.GetAt(i)->pos);
            if (c.bulge)
                EXPECT_LT(side, -0.5) << i;
            else
                EXPECT_NEAR(side, 0, 1e-6) << i;
        }
        // The rounding kind is the caller's.
        EXPECT_EQ(c.upper ? f.TipoRound0 : f.TipoRound1, c.rounding);
    }
}

TEST_F(FormerCopy, ZeroCornerRadiusGivesTheUnitDiagonal)
{
    CProgetto p;
    // In each array one radius is 0, which leaves the corner no box to scale by. A single zero is
    // enough, in X or in Y.
    const double noUpperX[4] = {0, 20, 8, 6};
    const double noUpperY[4] = {10, 0, 8, 6};
    const double noLowerX[4] = {10, 20, 0, 6};
    struct Case
    {
        const double* radii;
        bool upper;
    };
    for (const Case& c : {Case{noUpperX, true}, Case{noUpperY, true}, Case{noLowerX, false}})
    {
        COrdinata f;
        Box(&f, p, c.radii);
        ASSERT_EQ(c.upper ? f.MakeUpperControlPoints(3) : f.MakeLowerControlPoints(3), 1);
        const CControlPoints& cp = c.upper ? f.Upper : f.Lower;
        ASSERT_EQ(cp.GetSize(), 5);
        for (int i = 0; i < 5; ++i)
        {
            // The positions themselves run from (0, 0) to (1, 1) in steps of 0.25, not near the
            // former's corner at (40, 50). The curve remains usable in normalised form.
            EXPECT_NEAR(cp.GetAt(i)->pos.x, i * 0.25, 1e-9);
            EXPECT_NEAR(cp.GetAt(i)->pos.y, i * 0.25, 1e-9);
        }
    }
}

TEST_F(FormerCopy, EllipticalCornersFollowTheEllipse)
{
    CProgetto p;
    struct Case
    {
        const char* name;
        // The joint is the height where the upper and lower half ellipses meet, and the former is
        // widest there.
        double joint;
        bool upper;
        VERTEX start, end;
    };
    // Half width 30 from -20 to 40.
    const Case cases[] = {
        {"upper", 20, true, V(30, 20), V(0, 40)},
        {"lower", 20, false, V(0, -20), V(30, 20)},
        {"upper without semi-axis", 40, true, V(30, 40), V(0, 40)},
        {"lower without semi-axis", -20, false, V(0, -20), V(30, -20)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        COrdinata f;
        SetElliptical(&f, p, 30, -20, 40, c.joint);
        f.SemiAxisXMM = 30;
        // The semi-axes are set by hand to agree with the joint. At 20 they are 20 above and 40
        // below. At 40 or -20 one of them becomes 0.
        f.SemiAxisUpperMM = 40 - c.joint;
        f.SemiAxisLowerMM = c.joint + 20;
        ASSERT_EQ(c.upper ? f.MakeUpperControlPoints(4) : f.MakeLowerControlPoints(4), 1);
        const CControlPoints& cp = c.upper ? f.Upper : f.Lower;
        ASSERT_EQ(cp.GetSize(), 6);
        EXPECT_NEAR(cp.GetAt(0)->pos.x, c.start.x, 1e-6);
        EXPECT_NEAR(cp.GetAt(0)->pos.y, c.start.y, 1e-6);
        EXPECT_NEAR(cp.GetAt(5)->pos.x, c.end.x, 1e-6);
        EXPECT_NEAR(cp.GetAt(5)->pos.y, c.end.y, 1e-6);
        const double b = c.upper ? f.SemiAxisUpperMM : f.SemiAxisLowerMM;
        for (int i = 1; i <= 4; ++i)
        {
            const VERTEX& q = cp.GetAt(i)->pos;
            // On the ellipse the scaled distance from the centre is 1, give or take 0.01 for the
            // approximation. With a semi-axis of 0 that would divide by zero, and the half
            // collapses to a flat line at the joint.
            if (b > 0)
                EXPECT_NEAR(std::hypot(q.x / 30, (q.y - c.joint) / b), 1.0, 0.01) << i;
            else
                EXPECT_NEAR(q.y, c.joint, 1e-9) << i;
        }
    }
}

TEST_F(FormerCopy, CornerWithoutShapeFailsAndKeepsTheCurve)
{
    // This former gets no size and no shape, so the conversion has nothing to work from. It must
    // return 0 before touching the two points added below.
    COrdinata f;
    f.Upper.AddThroughPoint(V(1, 2));
    f.Upper.AddThroughPoint(V(3, 4));
    EXPECT_EQ(f.MakeUpperControlPoints(3), 0);
    EXPECT_EQ(f.Upper.GetSize(), 2);
    // A negative number of inner points must end in the same plain failure.
    EXPECT_EQ(f.MakeLowerControlPoints(-5), 0);
}

TEST_F(FormerCopy, CornerShapeHasTheFormersCornersAndRadii)
{
    CProgetto p;
    COrdinata f;
    Box(&f, p);
    f.TipoRound0 = 1;
    CCadObject shape;
    f.BuildCornerShape(shape);
    ASSERT_EQ(shape.type, CAD_OBJ_SMART_SHAPE);
    // Corner 2 is the upper right one and corner 1 the lower right one. Corner 0 carries the lower
    // radii too.
    SMART_SHAPE_CORNER c[4];
    ASSERT_TRUE(shape.GetSmartShapeCornerPoints(c));
    EXPECT_EQ(c[2].corner.x, 40);
    EXPECT_EQ(c[2].corner.y, 50);
    EXPECT_EQ(c[2].radiusX, 10);
    EXPECT_EQ(c[2].radiusY, 20);
    EXPECT_EQ(c[0].radiusX, 8);
    EXPECT_EQ(c[0].radiusY, 6);
    // The side point lies one Y radius below the top, 50 - 20, and the edge point one X radius in
    // from the side, 40 - 10. For the lower corner these are -50 + 6 and 40 - 8.
    EXPECT_EQ(c[2].sidePoint.y, 30);
    EXPECT_EQ(c[2].edgePoint.x, 30);
    EXPECT_EQ(c[1].edgePoint.x, 32);
    EXPECT_EQ(c[1].sidePoint.y, -44);
    // The outline spans the whole box.
    const CRectD r = Extents(shape);
    EXPECT_NEAR(r.Width(), 80, 1e-9);
    EXPECT_NEAR(r.Height(), 100, 1e-9);
}

namespace
{
// Key formers A at 0.2 and B at 0.6 and the former F between them, in one list.
struct Keys
{
    // The project owns the three formers, and the pointers below are valid only as long as this
    // object lives.
    CProgetto p;
    COrdinata* a;
    COrdinata* f;
    COrdinata* b;
    explicit Keys(double at)
    {
        // The order of creation is the order along the list, so F stands between its keys. Its
        // fraction is (at - 0.2) / 0.4.
        a = p.Formers.AddNew();
        f = p.Formers.AddNew();
        b = p.Formers.AddNew();
        for (COrdinata* x : {a, f, b})
            Box(x, p);
        a->PosPerc = 0.2;
        f->PosPerc = at;
        b->PosPerc = 0.6;
    }
};

CControlPoints& CurveOf(COrdinata* f, bool upper)
{
    return upper ? f->Upper : f->Lower;
}

// The result is a reference so that tests can also set the kind through it.
int& RoundingOf(COrdinata* f, bool upper)
{
    return upper ? f->TipoRound0 : f->TipoRound1;
}

// A custom curve made from the former's chamfer (a straight diagonal when normalised).
void MakeCustomChamfer(COrdinata* f, bool upper)
{
    // The kind must be 1 while the points are made, so that they lie on the chamfer's straight
    // line, and 2 afterwards, so that the curve counts as custom. A failed ASSERT leaves only this
    // helper, not the test that called it.
    RoundingOf(f, upper) = 1;
    ASSERT_EQ(upper ? f->MakeUpperControlPoints(3) : f->MakeLowerControlPoints(3), 1);
    RoundingOf(f, upper) = 2;
}

// How far the normalised curve bows towards its corner, at most over its points.
double Bow(const CControlPoints& c, bool upper)
{
    // The normalised curve runs from (0, 0) to (1, 1), with the upper corner at (0, 1) and the
    // lower one at (1, 0). A quarter circle bows by about 0.41. Starting at 0 means that an empty
    // or straight curve, or one bent the other way, reads as 0.
    double m = 0;
    for (int i = 0; i < c.GetSize(); ++i)
    {
        const VERTEX& n = c.GetAt(i)->norm;
        m = std::max(m, upper ? n.y - n.x : n.x - n.y);
    }
    return m;
}
} // namespace

TEST_F(FormerCopy, FilletKeysLeaveTheFormerAlone)
{
    for (bool upper : {true, false})
    {
        Keys k(0.35);
        // The chamfer kind and the single point are marks on F. They must survive, since neither
        // key offers a custom curve.
        RoundingOf(k.f, upper) = 1;
        CurveOf(k.f, upper).AddThroughPoint(V(1, 1));
        // An elliptical former with a custom kind is no source of control points.
        k.a->TipoOrdinata = 1;
        RoundingOf(k.a, upper) = 2;
        k.f->InterpolateControlPoints(k.p.Formers, *k.a, *k.b);
        EXPECT_EQ(RoundingOf(k.f, upper), 1);
        EXPECT_EQ(CurveOf(k.f, upper).GetSize(), 1);
    }
}

TEST_F(FormerCopy, TwoCustomKeysInterpolateAtTheFormersFraction)
{
    Keys k(0.35); // fraction 0.375
    MakeCustomChamfer(k.a, true);
    // The larger radius changes B's positions but not its normalised points, which still lie on
    // the diagonal. The interpolation works on the normalised ones.
    k.b->RadiusMM[0] = 30;
    MakeCustomChamfer(k.b, true);
    // B's middle point moved off the chord.
    k.b->Upper.GetAt(2)->norm.y = 0.9;
    k.f->InterpolateUpperControlPoints(k.p.Formers, *k.a, *k.b);
    EXPECT_EQ(k.f->TipoRound0, 2);
    ASSERT_EQ(k.f->Upper.GetSize(), 5);
    for (int i = 0; i < 5; ++i)
    {
        const VERTEX& na = k.a->Upper.GetAt(i)->norm;
        const VERTEX& nb = k.b->Upper.GetAt(i)->norm;
        const VERTEX& n = k.f->Upper.GetAt(i)->norm;
        EXPECT_NEAR(n.x, na.x + 0.375 * (nb.x - na.x), 1e-12) << i;
        EXPECT_NEAR(n.y, na.y + 0.375 * (nb.y - na.y), 1e-12) << i;
    }
    // The middle point is 0.5 in A and 0.9 in B, so F gets 0.5 + 0.375 * 0.4 = 0.65.
    EXPECT_NEAR(k.f->Upper.GetAt(2)->norm.y, 0.5 + 0.375 * 0.4, 1e-12);
}

// A custom key beside a fillet key: the fillet lends its rounding, the custom key's outline
// is rebuilt, and the former's curve goes from straight (at the custom key) to the fillet's
// bow (at the fillet key), half of it in the middle.
TEST_F(FormerCopy, CustomKeyBesideAFilletKey)
{
    for (bool upper : {true, false})
        for (bool customBefore : {true, false})
        {
            SCOPED_TRACE(testing::Message()
                         << (upper ? "upper" : "lower") << " custom " << (customBefore ? "before" : "after"));
            double bow[3] = {0, 0, 0};
            const double at[3] = {0.2, 0.4, 0.6};
            for (int i = 0; i < 3; ++i)
            {
                // Each position needs new keys, because the interpolation also changes them: it
                // rebuilds the custom key's outline.
                Keys k(at[i]);
                COrdinata* custom = customBefore ? k.a : k.b;
                COrdinata* fillet = customBefore ? k.b : k.a;
                MakeCustomChamfer(custom, upper);
                // The outline must be missing at first, or the check for a smart shape further
                // down would prove nothing.
                ASSERT_EQ(custom->Shape.type, CAD_OBJ_EMPTY);
                k.f->InterpolateControlPoints(k.p.Formers, *k.a, *k.b);
                EXPECT_EQ(RoundingOf(k.f, upper), 2);
                // The custom key has 5 points. A result with more shows that F did not just take
                // over that key's points.
                EXPECT_GT(CurveOf(k.f, upper).GetSize(), 5);
                // The results are stored by distance from the custom key, so index 0 is at that
                // key and 2 at the fillet whichever side it stands on.
                bow[customBefore ? i : 2 - i] = Bow(CurveOf(k.f, upper), upper);
                // The keys keep their kinds; the custom one has its outline again.
                EXPECT_EQ(RoundingOf(fillet, upper), 0);
                EXPECT_EQ(CurveOf(fillet, upper).GetSize(), 0);
                EXPECT_EQ(RoundingOf(custom, upper), 2);
                EXPECT_EQ(custom->Shape.type, CAD_OBJ_SMART_SHAPE);
                // The other corner had no custom key.
                EXPECT_EQ(RoundingOf(k.f, !upper), 0);
            }
            EXPECT_LT(bow[0], 0.01);
            EXPECT_GT(bow[2], 0.2);
            // At 0.4 the former is halfway between the keys, so its bow is half the fillet's. The
            // tolerance allows for the curve being sampled at points.
            EXPECT_NEAR(bow[1], bow[2] / 2, 0.02);
        }
}

// Corners of formers of no size, of sizes that are not numbers or out of all measure: the
// conversions and the interpolation end, and a curve they make has numbers only.
TEST_F(FormerCopy, BadSizesEnd)
{
    struct Case
    {
        const char* name;
        int kind;
        double w, lower, upper, radius;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In the "far" rows the height is 1e308 - (-1e308), which overflows to infinity. The negative
    // rows also have their lower bound above the upper one.
    const Case cases[] = {
        {"zero size", 0, 0, 0, 0, 0},
        {"zero size, elliptical", 1, 0, 0, 0, 0},
        {"not a number", 0, nan, -50, 50, 10},
        {"not a number, elliptical", 1, 30, nan, 40, 0},
        {"far", 0, 1e308, -1e308, 1e308, 1e308},
        {"far, elliptical", 1, 1e308, -1e308, 1e308, 0},
        {"negative", 0, -40, 50, -50, -10},
        {"negative, elliptical", 1, -30, 40, -20, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Keys k(0.4);
        const double radii[4] = {c.radius, c.radius, c.radius, c.radius};
        if (c.kind == 0)
            SetRounded(k.b, k.p, c.w, c.lower, c.upper, 0, radii);
        else
            SetElliptical(k.b, k.p, c.w, c.lower, c.upper, (c.lower + c.upper) / 2);
        for (bool upper : {true, false})
        {
            const int made = upper ? k.b->MakeUpperControlPoints(3) : k.b->MakeLowerControlPoints(3);
            // Either result is accepted for such sizes. What counts is that the conversion returns
            // at all.
            EXPECT_TRUE(made == 0 || made == 1);
        }
        // Key A is sound and custom, so the interpolation really runs for the upper corner and has
        // to cope with B as the bad neighbour.
        MakeCustomChamfer(k.a, true);
        k.f->InterpolateControlPoints(k.p.Formers, *k.a, *k.b);
        // F becomes custom even beside a bad key, and any points it gets must be neither NaN nor
        // infinite.
        EXPECT_EQ(k.f->TipoRound0, 2);
        const CControlPoints& out = k.f->Upper;
        for (int i = 0; i < out.GetSize(); ++i)
        {
            EXPECT_TRUE(std::isfinite(out.GetAt(i)->norm.x)) << i;
            EXPECT_TRUE(std::isfinite(out.GetAt(i)->norm.y)) << i;
        }
    }
}
