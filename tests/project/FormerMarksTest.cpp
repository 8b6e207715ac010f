// The former marks over the side and top views and the formers' vertical extent.
#include "ProjectTestSupport.h"

#include "core/RectD.h"
#include "drawing/CadTextData.h"
#include "project/Progetto.h"

#include <vector>

namespace
{
using FormerMarks = ProjectTest;

// Sets the positions only. The formers stay without a shape, which is enough for the marks.
void AddFormers(CProgetto& p, const std::vector<double>& positions)
{
    for (double x : positions)
        p.Formers.AddNew()->PosMM = x;
}

CRectD Extents(double width, double height)
{
    CRectD r;
    r.SetRect(0, 0, width, height);
    return r;
}

struct Mark
{
    // Both pointers refer to entities inside the curve list, so a Mark is usable only while that
    // list lives.
    CCadObject* line;
    CCadTextData* label;
};

// The line and label pairs of the formers, in order.
std::vector<Mark> Marks(const CGVKCurves& c, int formers)
{
    std::vector<Mark> out;
    for (int i = 0; i < formers; ++i)
        out.push_back({c.GetAt(2 * i), c.GetAt(2 * i + 1)->GetTextData()});
    return out;
}

// The order of the ends matters: the first point is compared with end 0 and the second with end 1,
// so a reversed line fails.
void ExpectLine(CCadObject* line, double x1, double y1, double x2, double y2, short colour)
{
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->type, CAD_OBJ_LINE);
    double ax = 0, ay = 0, bx = 0, by = 0;
    ASSERT_TRUE(line->GetEndPointXY(0, &ax, &ay));
    ASSERT_TRUE(line->GetEndPointXY(1, &bx, &by));
    EXPECT_NEAR(ax, x1, 1e-9);
    EXPECT_NEAR(ay, y1, 1e-9);
    EXPECT_NEAR(bx, x2, 1e-9);
    EXPECT_NEAR(by, y2, 1e-9);
    EXPECT_EQ(line->color, colour);
    EXPECT_EQ(line->extra1, 2);
}

TEST_F(FormerMarks, LabelHeightIsTheLargerOfTwoPercentWidthAndFivePercentHeight)
{
    struct Case
    {
        double width, height, want;
    };
    // The first case is decided by the width, 20 against 15, and the second by the height, 15
    // against 4. In the third both rules give 10.
    for (const Case& k : {Case{1000, 300, 20}, Case{200, 300, 15}, Case{500, 200, 10}})
    {
        CProgetto p;
        AddFormers(p, {50});
        for (bool side : {true, false})
        {
            CGVKCurves c;
            if (side)
                p.AddFormersSideViewEntities(&c, Extents(k.width, k.height));
            else
                p.AddFormersTopViewEntities(&c, Extents(k.width, k.height));
            ASSERT_EQ(c.GetSize(), 2);
            CCadTextData* t = c.GetAt(1)->GetTextData();
            ASSERT_NE(t, nullptr);
            EXPECT_NEAR(t->style.height, k.want, 1e-4) << k.width << " x " << k.height;
        }
    }
}

TEST_F(FormerMarks, CloseFormersStepTheirLabelsDownwards)
{
    CProgetto p;
    // Labels of height 10: 100, 101 and 102 are closer than 5 to the one before; 200 is not.
    AddFormers(p, {100, 101, 102, 200});
    CGVKCurves c;
    p.AddFormersTopViewEntities(&c, Extents(500, 200));
    ASSERT_EQ(c.GetSize(), 8);
    // Each close label drops by one label height below the one before, from -10 to -20 and -30.
    // Former 200 is 98 away from its neighbour, so it returns to the first row. The line reaches
    // down to its label.
    const double wantY[] = {-10, -20, -30, -10};
    const double wantX[] = {100, 101, 102, 200};
    const std::vector<Mark> marks = Marks(c, 4);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        ExpectLine(marks[i].line, wantX[i], 200, wantX[i], wantY[i], 1);
        ASSERT_NE(marks[i].label, nullptr);
        // Labels count from 1, while the list counts from 0.
        EXPECT_EQ(marks[i].label->text, FormatString("%i", i + 1));
        EXPECT_NEAR(marks[i].label->insertion.x, wantX[i], 1e-9);
        EXPECT_NEAR(marks[i].label->insertion.y, wantY[i], 1e-9);
    }
}

TEST_F(FormerMarks, AngledFormersAddLinesOnlyToTheSideView)
{
    CProgetto p;
    AddFormers(p, {100});
    COrdinataAngled* a = p.FormersAngled.AddNew();
    a->TopEnd = V(300, 80);
    a->BottomEnd = V(320, -40);
    CGVKCurves side;
    p.AddFormersSideViewEntities(&side, Extents(1000, 300));
    ASSERT_EQ(side.GetSize(), 3);
    // The angled line follows the pair of the upright former, has colour 5 instead of 1 and gets
    // no label.
    ExpectLine(side.GetAt(2), 300, 80, 320, -40, 5);
    CGVKCurves top;
    p.AddFormersTopViewEntities(&top, Extents(1000, 300));
    EXPECT_EQ(top.GetSize(), 2);
}

TEST_F(FormerMarks, VerticalExtentSpansTheFormerShapes)
{
    CProgetto p;
    double low = 0, high = 0;
    p.GetFormersVerticalExtent(&low, &high);
    // With no formers the range is inverted, low above high, so a caller can recognise that
    // nothing was measured.
    EXPECT_EQ(low, 1e20);
    EXPECT_EQ(high, -1e20);

    AddFormers(p, {100, 200, 300});
    p.Formers.GetAt(0)->Shape.SetCircle({0, 50}, 20);
    p.Formers.GetAt(1)->Shape.SetCircle({0, 80}, 20);
    // The third former has no shape yet and does not count as one at 0.
    ASSERT_EQ(p.Formers.GetAt(2)->Shape.type, CAD_OBJ_EMPTY);
    p.GetFormersVerticalExtent(&low, &high);
    // The circles span 30 to 70 and 60 to 100, which gives 30 to 100 together. Counting the empty
    // shape as 0 would pull the low end down to 0.
    EXPECT_NEAR(low, 30, 1e-9);
    EXPECT_NEAR(high, 100, 1e-9);
}
} // namespace
