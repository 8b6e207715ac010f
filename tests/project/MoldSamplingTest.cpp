// The outline halves of a former sampled for the mold: counts, the axis points, the +x side,
// the curve tags and the control-point mode.
#include "MoldTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class MoldSamplingTest : public ProjectTest
{
protected:
    // A rounded former 40 wide, from -50 to 50, corners of radius 20 made of control points:
    // custom upper and lower corners with inner points, the middle one a tangent point so
    // that each corner has two curves.
    COrdinata* CustomCorners(COrdinate& list, int inner = 1)
    {
        const double radii[4] = {20, 20, 20, 20};
        AddBoxFormer(list, project, 0, 40, -50, 50, 0.5, radii);
        COrdinata* f = list.GetAt(list.GetSize() - 1);
        f->TipoRound0 = 2;
        f->TipoRound1 = 2;
        EXPECT_EQ(f->MakeUpperControlPoints(inner), 1);
        EXPECT_EQ(f->MakeLowerControlPoints(inner), 1);
        for (CControlPoints* c : {&f->Upper, &f->Lower})
            for (int i = 1; i + 1 < c->GetSize(); ++i)
                c->GetAt(i)->type = kControlPointTangent;
        f->CreateShape(project);
        return f;
    }
    CProgetto project;
};

TEST_F(MoldSamplingTest, EllipticHalvesEndOnTheAxisOnThePlusSide)
{
    COrdinate list;
    AddEllipticFormer(list, project, {0, 30, -40, 60, 10}, 0.5);
    COrdinata* f = list.GetAt(0);

    ASSERT_TRUE(f->SampleUpperOutline(10));
    ASSERT_EQ(f->MoldSamples.GetSize(), 10);
    EXPECT_EQ(f->MoldSamples.GetLast()->x, 0.0);
    EXPECT_NEAR(f->MoldSamples.GetLast()->y, 60, 0.1);
    EXPECT_NEAR(f->MoldSamples.GetAt(0)->x, 30, 1e-6);
    EXPECT_NEAR(f->MoldSamples.GetAt(0)->y, 10, 1e-6);
    for (const VERTEX* v : f->MoldSamples)
    {
        EXPECT_GE(v->x, 0.0);
        EXPECT_EQ(v->tag, -1);
    }
    EXPECT_TRUE(f->MoldSamplesCopy.IsEqual(f->MoldSamples));
    EXPECT_EQ(f->MoldUpperLast.y, f->MoldSamples.GetLast()->y);
    EXPECT_EQ(f->MoldUpperLast.x, 0.0);
    EXPECT_EQ(f->MoldControlCurves.GetSize(), 0);

    ASSERT_TRUE(f->SampleLowerOutline(10));
    ASSERT_EQ(f->MoldSamples.GetSize(), 10);
    EXPECT_EQ(f->MoldSamples.GetAt(0)->x, 0.0);
    EXPECT_NEAR(f->MoldSamples.GetAt(0)->y, -40, 0.1);
    EXPECT_NEAR(f->MoldSamples.GetLast()->x, 30, 1e-6);
    for (const VERTEX* v : f->MoldSamples)
        EXPECT_GE(v->x, 0.0);
    EXPECT_EQ(f->MoldLowerFirst.x, 0.0);
    EXPECT_NEAR(f->MoldLowerFirst.y, -40, 0.1);
    // The lower pass leaves the upper axis point as it was.
    EXPECT_NEAR(f->MoldUpperLast.y, 60, 0.1);
}

// An elliptic former whose fitted outline puts the middle by length past the axis: no sample
// lies at x < 0, so neither the half nor its mirror folds back across the axis.
TEST_F(MoldSamplingTest, NoSampleCrossesTheAxis)
{
    COrdinate list;
    AddEllipticFormer(list, project,
                      {0, 10.321338001432938, -41.34329212075798, 13.19647078243784, 5.3223505238242979},
                      1.0);
    COrdinata* f = list.GetAt(0);
    int crossed = 0;
    for (int count = 40; count <= 200; ++count)
        for (bool upper : {true, false})
        {
            ASSERT_TRUE(upper ? f->SampleUpperOutline(count) : f->SampleLowerOutline(count));
            ASSERT_EQ(f->MoldSamples.GetSize(), count);
            for (const VERTEX* v : f->MoldSamples)
                crossed += v->x < 0.0;
        }
    EXPECT_EQ(crossed, 0);
}

TEST_F(MoldSamplingTest, CountBelowTwoGivesFalseAndEmptyLists)
{
    COrdinate list;
    AddEllipticFormer(list, project, {0, 30, -40, 60, 10}, 0.5);
    COrdinata* f = list.GetAt(0);
    ASSERT_TRUE(f->SampleUpperOutline(10));
    for (int count : {1, 0, -5})
    {
        EXPECT_FALSE(f->SampleUpperOutline(count)) << count;
        EXPECT_EQ(f->MoldSamples.GetSize(), 0);
        EXPECT_EQ(f->MoldSamplesCopy.GetSize(), 0);
        EXPECT_FALSE(f->SampleLowerOutline(count)) << count;
        EXPECT_EQ(f->MoldSamples.GetSize(), 0);
    }
}

TEST_F(MoldSamplingTest, FormerWithoutOutlineFails)
{
    COrdinate list;
    COrdinata* f = list.AddNew();
    EXPECT_FALSE(f->SampleUpperOutline(10));
    EXPECT_FALSE(f->SampleLowerOutline(10));
    EXPECT_EQ(f->MoldSamples.GetSize(), 0);
}

TEST_F(MoldSamplingTest, TwoControlPointsSampleAlongTheOutline)
{
    COrdinate list;
    const double radii[4] = {20, 20, 20, 20};
    AddBoxFormer(list, project, 0, 40, -50, 50, 0.5, radii);
    COrdinata* f = list.GetAt(0);
    f->TipoRound0 = 2;
    f->CreateShape(project);
    ASSERT_EQ(f->Upper.GetSize(), 2);
    ASSERT_TRUE(f->SampleUpperOutline(12));
    EXPECT_EQ(f->MoldSamples.GetSize(), 12);
    EXPECT_EQ(f->MoldControlCurves.GetSize(), 0);
    for (const VERTEX* v : f->MoldSamples)
        EXPECT_EQ(v->tag, -1);
}

// The curve tags, the axis joints and the counts: the upper half has count samples, the
// lower count + 1 when its edge point lies off the axis.
TEST_F(MoldSamplingTest, ControlPointCurvesTagTheirSamples)
{
    COrdinate list;
    COrdinata* f = CustomCorners(list);
    ASSERT_EQ(f->Upper.GetSize(), 3);

    for (int count : {10, 41})
    {
        ASSERT_TRUE(f->SampleUpperOutline(count));
        // Two curves and the joining segment to the axis last.
        ASSERT_EQ(f->MoldControlCurves.GetSize(), 3);
        ASSERT_EQ(f->MoldSamples.GetSize(), count) << count;
        const VERTEX* last = f->MoldSamples.GetLast();
        EXPECT_EQ(last->x, 0.0);
        EXPECT_NEAR(last->y, 50, 1e-6);
        EXPECT_EQ(last->tag, 2);
        EXPECT_EQ(f->MoldSamples.GetAt(0)->tag, 0);
        EXPECT_NEAR(f->MoldSamples.GetAt(0)->x, 40, 1e-6);
        EXPECT_NEAR(f->MoldSamples.GetAt(0)->y, 30, 1e-6);
        int previous = 0;
        for (const VERTEX* v : f->MoldSamples)
        {
            EXPECT_GE(v->tag, previous);
            previous = v->tag;
            EXPECT_GE(v->x, -1e-9);
        }
        // The real curves share count - 1: the first gets the integer share, the last the rest.
        int first = 0;
        for (const VERTEX* v : f->MoldSamples)
            first += v->tag == 0;
        EXPECT_EQ(first, (count - 1) / 2);

        ASSERT_TRUE(f->SampleLowerOutline(count));
        ASSERT_EQ(f->MoldControlCurves.GetSize(), 3);
        ASSERT_EQ(f->MoldSamples.GetSize(), count + 1) << count;
        const VERTEX* start = f->MoldSamples.GetAt(0);
        EXPECT_EQ(start->x, 0.0);
        EXPECT_NEAR(start->y, -50, 1e-6);
        EXPECT_EQ(start->tag, 0);
        EXPECT_NEAR(f->MoldSamples.GetAt(1)->x, 20, 1e-6);
        EXPECT_NEAR(f->MoldSamples.GetLast()->x, 40, 1e-6);
        EXPECT_NEAR(f->MoldSamples.GetLast()->y, -30, 1e-6);
        EXPECT_EQ(f->MoldSamples.GetLast()->tag, 2);
        for (const VERTEX* v : f->MoldSamples)
            EXPECT_GE(v->x, -1e-9);
        EXPECT_EQ(f->MoldLowerFirst.y, start->y);
    }
}

// Samples of the control-point mode lie on the former's outline.
TEST_F(MoldSamplingTest, ControlPointSamplesLieOnTheOutline)
{
    COrdinate list;
    COrdinata* f = CustomCorners(list, 3);
    for (bool upper : {true, false})
    {
        ASSERT_TRUE(upper ? f->SampleUpperOutline(30) : f->SampleLowerOutline(30));
        CCadObject& part = f->OutlinePart[upper ? 0 : 3];
        for (const VERTEX* v : f->MoldSamples)
        {
            CVertexList dense;
            part.Divide(&dense, 4000);
            double best = 1e9;
            for (const VERTEX* d : dense)
                best = std::min(best, std::hypot(d->x - v->x, d->y - v->y));
            EXPECT_LT(best, 0.1) << (upper ? "upper " : "lower ") << v->x << " " << v->y;
        }
    }
}
} // namespace
