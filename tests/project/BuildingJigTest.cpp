// The building jigs: minimum sizes, the jig spars split into overlapping pieces (and the
// split ending whatever the stations), the vertical elements by shape, their legs, notches
// and jig spar slots, for the jig and the top-down jig.
#include "FormerFixture.h"
#include "ProjectTestSupport.h"

#include "core/RectD.h"
#include "elements/Spars.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
CRectD Extents(CCadObject& e)
{
    CRectD r;
    e.GetExtents(&r);
    return r;
}

CCadObject* AddRect(CGVKCurves* c, double x1, double y1, double x2, double y2, int tag = -1)
{
    CCadObject outline;
    outline.BeginPolyline(x1, y1);
    outline.AppendPoint(x2, y1);
    outline.AppendPoint(x2, y2);
    outline.AppendPoint(x1, y2);
    outline.AppendPoint(x1, y1);
    CCadObject region;
    EXPECT_TRUE(region.SetRegionFrom(outline, FALSE, FALSE, FALSE));
    region.links[4] = tag;
    return c->GetAt(c->AddCopy(&region, nullptr, kCurrentLayer));
}

// Formers of the 80 x 100 box at the stations, outlines 50 above and below the axis, and a
// couple of reference spars (ids 1 and 2) whose cut-outs lie at x in +-[left, right].
class Jig : public ProjectTest
{
protected:
    void Make(const std::vector<double>& stations, double length = 1000)
    {
        p.LunghezzaMM = length;
        p.SideLowerCurves.AddNew()->SetLineSegment(0, -50, length, -50);
        p.SideUpperCurves.AddNew()->SetLineSegment(0, 50, length, 50);
        for (double x : stations)
        {
            COrdinata* f = p.Formers.AddNew();
            SetRounded(f, p, 40, -50, 50);
            f->CreateShape(p);
            f->PosMM = x;
            f->PosPerc = x / length;
            AddRect(&f->CurvesSheeted, -37, -47, 37, 47);
        }
        p.Spars.AddNew();
        p.Spars.AddNew();
        p.m_ScalettoRefSparIdA[0] = p.m_ScalettoRefSparIdA[1] = 1;
        p.m_ScalettoRefSparIdB[0] = p.m_ScalettoRefSparIdB[1] = 2;
    }
    // Cut-outs 6 high against the lower (jig 0) or upper (jig 1) sheeting.
    void CutOuts(double left, double right, int jig)
    {
        const double y1 = jig == 0 ? -47 : 41, y2 = jig == 0 ? -41 : 47;
        for (int i = 0; i < p.Formers.GetSize(); ++i)
        {
            CGVKCurves& c = p.Formers.GetAt(i)->CurvesSpars;
            c.DeleteContents();
            AddRect(&c, -right, y1, -left, y2, 1);
            AddRect(&c, left, y1, right, y2, 2);
        }
    }
    CCadObject& Element(int i, int jig)
    {
        COrdinata* f = p.Formers.GetAt(i);
        return jig == 0 ? f->JigElement0 : f->JigElement1;
    }
    CProgetto p;
};

TEST_F(Jig, SizesAndSplitRule)
{
    Make({100, 300, 500}, 600);
    p.Scaletto_SMaxLengthMM[0] = 500;
    p.Scaletto_FHMM[0] = p.Scaletto_LWMM[0] = 10;
    ASSERT_TRUE(p.ComputeJigSizes(0));
    EXPECT_EQ(p.JigSplitSpars, 1);
    EXPECT_DOUBLE_EQ(p.Scaletto_FHMM[0], 40);
    EXPECT_DOUBLE_EQ(p.Scaletto_LWMM[0], 40);
    EXPECT_DOUBLE_EQ(p.JigBaseMM, -70);
    EXPECT_DOUBLE_EQ(p.JigPoint1.x, 20);
    EXPECT_DOUBLE_EQ(p.JigPoint1.y, -70 - 100 + 40);
    EXPECT_DOUBLE_EQ(p.JigPoint3.y, p.JigPoint1.y - 40);

    p.LarghezzaApproxMM = 80;
    p.Scaletto_SMaxLengthMM[0] = 1000;
    ASSERT_TRUE(p.ComputeAppropriateJigSizes(0));
    EXPECT_EQ(p.JigSplitSpars, 0);
    EXPECT_DOUBLE_EQ(p.Scaletto_FWMM[0], 160);
    EXPECT_DOUBLE_EQ(p.Scaletto_LHMM[0], 80);

    // Without the reference spars nothing is computed or built.
    p.m_ScalettoRefSparIdB[0] = 9;
    EXPECT_FALSE(p.ComputeJigSizes(0));
    EXPECT_FALSE(p.BuildJig(0, true));
    EXPECT_EQ(p.JigReady[0], 0);
}

// Formers 100 apart with SMax 300: pieces 0-2, 1-3, 2-4 ..., odd pieces marking 1, even 2.
TEST_F(Jig, SplitPiecesOverlap)
{
    Make({0, 100, 200, 300, 400, 500, 600}, 600);
    p.Scaletto_SMaxLengthMM[0] = 300;
    CutOuts(20, 30, 0);
    ASSERT_TRUE(p.BuildJig(0, true));
    EXPECT_DOUBLE_EQ(p.Scaletto_SMaxLengthMM[0], 300);
    ASSERT_EQ(p.JigCurves[0].GetSize(), 5);
    for (int k = 0; k < 5; ++k)
    {
        CCadObject* piece = p.JigCurves[0].GetAt(k);
        EXPECT_EQ(piece->links[1], k + 1);
        EXPECT_EQ(piece->GetRegionFillColor(), 3);
        CRectD e = Extents(*piece);
        // Teeth reach one margin in front of the first former's margin.
        EXPECT_NEAR(e.left, 100 * k - 20, 1e-6);
        EXPECT_NEAR(e.Height(), 20, 1e-6);
    }
    // Piece 3 (formers 2 to 4) carries three teeth.
    CVertexList v;
    p.JigCurves[0].GetAt(2)->GetVertexList(&v);
    int teeth = 0;
    for (int i = 0; i < v.GetSize(); ++i)
        teeth += std::fabs(v[i]->x - 180) < 1e-6 ? 1 : 0;
    EXPECT_EQ(teeth, 3);
    const int marks[] = {1, 3, 3, 3, 3, 3, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(p.Formers.GetAt(i)->JigSparJoints, marks[i]) << i;
    // Crossed twice: two slots each side of the axis, none on it.
    CCadObject& e = Element(3, 0);
    ASSERT_EQ(e.type, CAD_OBJ_REGION);
    const double slotY = -70 - 10 - 5;
    EXPECT_TRUE(e.IsPointInRegion(0, slotY));
    EXPECT_FALSE(e.IsPointInRegion(7.5, slotY));
    EXPECT_FALSE(e.IsPointInRegion(-7.5, slotY));
    EXPECT_TRUE(Element(0, 0).IsPointInRegion(7.5, slotY));
    EXPECT_FALSE(Element(0, 0).IsPointInRegion(-7.5, slotY));
}

// Formers sharing a station, or SMax below 3m + T: every piece spans two formers, the starts
// move on, and the split ends.
TEST_F(Jig, SplitEndsWhateverTheStations)
{
    struct Case
    {
        std::vector<double> stations;
        double smax;
    };
    const Case cases[] = {
        {{0, 250, 250, 250, 400}, 300},
        {{0, 100, 100, 100, 100, 200}, 120},
        {{0, 10, 20, 30, 40}, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.smax);
        p.Formers.RemoveAll();
        p.Spars.RemoveAll();
        Make(c.stations, 1000);
        CutOuts(20, 30, 0);
        ASSERT_TRUE(p.ComputeJigSizes(0));
        p.JigSplitSpars = 1;
        p.Scaletto_SMaxLengthMM[0] = c.smax;
        ASSERT_TRUE(p.BuildJig(0, false));
        ASSERT_GE(p.JigCurves[0].GetSize(), 1);
        // Each piece starts at a later former than the one before.
        EXPECT_LT(p.JigCurves[0].GetSize(), p.Formers.GetSize());
        double previous = -1e9;
        for (CCadObject* piece : p.JigCurves[0])
        {
            const double left = Extents(*piece).left;
            EXPECT_GE(left, previous);
            previous = left;
        }
        for (int i = 0; i < p.Formers.GetSize(); ++i)
            EXPECT_NE(p.Formers.GetAt(i)->JigSparJoints, 0) << i;
    }
}

TEST_F(Jig, ElementShapes)
{
    Make({100, 500, 900});
    CutOuts(20, 30, 0);
    ASSERT_TRUE(p.ComputeJigSizes(0));
    p.JigReady[0] = 1;
    COrdinata* f = p.Formers.GetAt(1);
    CSpar* a = p.Spars.GetById(1);
    CSpar* b = p.Spars.GetById(2);
    const double A = p.JigPoint1.y, yB = p.JigPoint3.y;
    struct Case
    {
        const char* name;
        int shape;
        bool dropCutOutA;
        double top;
        bool openBetween; // (0, yRef - 1) outside the element
    };
    const Case cases[] = {
        {"T shaped", 2, false, -41, false},        {"T shaped without cut-out A", 2, true, 0, false},
        {"Truncated", 0, false, -70, true},        {"Delta shaped", 1, false, 0, false},
        {"U shaped", 3, false, -41, true},         {"External", 4, false, -41, true},
        {"External of Shape", 5, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CutOuts(20, 30, 0);
        if (c.dropCutOutA)
            f->CurvesSpars.RemoveByOwnerTag(1);
        f->ShapeScaletto_Local[0] = c.shape;
        ASSERT_TRUE(f->BuildJigElement(&p, 0, a, b, 1));
        CCadObject& e = f->JigElement0;
        ASSERT_EQ(e.type, CAD_OBJ_REGION);
        EXPECT_EQ(e.GetRegionFillColor(), 3);
        CRectD r = Extents(e);
        EXPECT_NEAR(r.top, c.top, 1e-6);
        EXPECT_NEAR(r.bottom, yB, 1e-6);
        EXPECT_NEAR(r.left, -p.Scaletto_FWMM[0] / 2, 1e-6);
        EXPECT_EQ(e.IsPointInRegion(0, -42) == FALSE, c.openBetween);
        EXPECT_TRUE(e.IsPointInRegion(0, A - 1));
    }
    // The T's notches take the reference spars: inside the cut-out is outside the element.
    f->ShapeScaletto_Local[0] = 2;
    CutOuts(20, 30, 0);
    ASSERT_TRUE(f->BuildJigElement(&p, 0, a, b, 1));
    EXPECT_FALSE(f->JigElement0.IsPointInRegion(25, -44));
    EXPECT_TRUE(f->JigElement0.IsPointInRegion(25, -42 - 6));
    // Unprepared jig: nothing stored.
    p.JigReady[0] = 0;
    f->JigElement0.Clear(FALSE, FALSE);
    EXPECT_FALSE(f->BuildJigElement(&p, 0, a, b, 1));
    EXPECT_EQ(f->JigElement0.type, CAD_OBJ_EMPTY);
}

TEST_F(Jig, UShapedNearTheAxisAndTheLegRule)
{
    Make({100, 500, 900});
    ASSERT_TRUE(p.ComputeJigSizes(0));
    p.JigReady[0] = 1;
    COrdinata* f = p.Formers.GetAt(1);
    f->ShapeScaletto_Local[0] = 3;
    // Left edges within sw + 1 of the axis: no opening between the walls.
    CutOuts(2, 12, 0);
    ASSERT_TRUE(f->BuildJigElement(&p, 0, p.Spars.GetById(1), p.Spars.GetById(2), 0));
    EXPECT_TRUE(f->JigElement0.IsPointInRegion(0, -42));
    // Legs of 50 wide reach from the walls at -100 down to the foot.
    EXPECT_FALSE(f->JigElement0.IsPointInRegion(-30, p.JigPoint1.y + 1));

    // Wide cut-outs: the walls would end within 5 mm of the foot, so there is no leg.
    CutOuts(20, 45, 0);
    ASSERT_TRUE(f->BuildJigElement(&p, 0, p.Spars.GetById(1), p.Spars.GetById(2), 0));
    EXPECT_TRUE(f->JigElement0.IsPointInRegion(-60, p.JigPoint1.y + 1));
    EXPECT_TRUE(f->JigElement0.IsPointInRegion(60, p.JigPoint1.y + 1));
    // Walls that would end 3 mm above the foot (the base less the 57 across them, the cut-outs
    // 19 wide): they run straight down to the foot, so the element is whole just above it.
    const double A = p.JigPoint1.y;
    CutOuts(30, 49, 0);
    ASSERT_NEAR(p.JigBaseMM - ((49 + 19) - (30 - 19)), A + 3, 1e-9);
    ASSERT_TRUE(f->BuildJigElement(&p, 0, p.Spars.GetById(1), p.Spars.GetById(2), 0));
    for (double x : {-50.0, 50.0})
        EXPECT_TRUE(f->JigElement0.IsPointInRegion(x, A + 1)) << x;
}

// The top-down jig: everything mirrored, the slots opening upwards.
TEST_F(Jig, TopDownJig)
{
    Make({100, 500, 900});
    CutOuts(20, 30, 1);
    p.Scaletto_SMaxLengthMM[1] = 2000;
    ASSERT_TRUE(p.BuildJig(1, true));
    EXPECT_DOUBLE_EQ(p.JigBaseMM, 70);
    CCadObject& e = Element(1, 1);
    ASSERT_EQ(e.type, CAD_OBJ_REGION);
    CRectD r = Extents(e);
    EXPECT_NEAR(r.bottom, 41, 1e-6);
    EXPECT_NEAR(r.top, 70 + 100, 1e-6);
    EXPECT_FALSE(e.IsPointInRegion(0, 70 + 10 + 5));
    EXPECT_TRUE(e.IsPointInRegion(0, 70 + 10 - 1));
    EXPECT_FALSE(e.IsPointInRegion(25, 44));
}

TEST_F(Jig, MarkersOnTheLeg)
{
    Make({100, 500, 900});
    p.SCALETTO_ADD_MARKERS[0] = 1;
    CutOuts(20, 30, 0);
    ASSERT_TRUE(p.BuildJig(0, true));
    for (int i = 0; i < 3; ++i)
    {
        CVertexList v;
        Element(i, 0).GetVertexList(&v);
        int teeth = 0;
        for (int k = 0; k < v.GetSize(); ++k)
            teeth +=
                v[k]->x < -p.Scaletto_LWMM[0] / 2 - 1e-6 && v[k]->x > -p.Scaletto_LWMM[0] / 2 - 4.01 ? 1 : 0;
        EXPECT_EQ(teeth, i + 1) << i;
    }
}
} // namespace

namespace
{
// Damaged cut-outs or formers without an outline: the element builder ends, the others go on.
TEST_F(Jig, DamagedCutOutsEnd)
{
    Make({100, 500, 900});
    CutOuts(20, 30, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CCadObject* bad = p.Formers.GetAt(1)->CurvesSpars.GetAt(0);
    bad->BeginPolyline(nan, 0);
    bad->AppendPoint(5, nan);
    p.Formers.GetAt(2)->Shape.Clear(FALSE, FALSE);
    p.Formers.GetAt(2)->CurvesSheeted.DeleteContents();
    for (int shape = 0; shape <= 6; ++shape)
    {
        SCOPED_TRACE(shape);
        for (int i = 0; i < 3; ++i)
            p.Formers.GetAt(i)->ShapeScaletto_Local[0] = shape;
        ASSERT_TRUE(p.BuildJig(0, true));
        EXPECT_EQ(p.Formers.GetAt(0)->JigElement0.type, CAD_OBJ_REGION);
    }
}
} // namespace
