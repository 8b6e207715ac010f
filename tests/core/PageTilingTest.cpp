#include "core/PrintTiling.h"

#include <gtest/gtest.h>

TEST(CPrintTiling, PageCountsStepsAndMargins)
{
    struct Case
    {
        double areaW, areaH, pageW, pageH;
        int landscape;
        double overlapX, overlapY;
        bool fanfold, centred;
        int pagesX, pagesY;
        double marginX, marginY;
    } cases[] = {
        // 390 / 190 + 0.99 = 3.04 across, 270 / 270 + 0.99 = 1.99 down; 3 * 190 + 10 = 580.
        {400, 280, 200, 280, 0, 10, 10, false, true, 3, 1, -90, 0},
        // Smaller than one page.
        {50, 30, 200, 280, 0, 10, 10, false, true, 1, 1, (50 - 200) / 2.0, (30 - 280) / 2.0},
        // Not centred: the fixed margins.
        {400, 280, 200, 280, 0, 10, 10, false, false, 3, 1, -7, -12},
        // Fanfold in portrait keeps overlap x and drops overlap y: 560 / 280 + 0.99 = 2.99.
        {400, 560, 200, 280, 0, 10, 10, true, true, 3, 2, -90, 0},
        // Fanfold in landscape drops overlap x: 400 / 200 + 0.99 = 2.99; 550 / 270 = 2.03 + 0.99.
        {400, 560, 200, 280, 1, 10, 10, true, true, 2, 3, 0, (560 - (270 * 3 + 10)) / 2.0},
        // An overlap as wide as the page gives one page, not a division by zero.
        {400, 280, 200, 280, 0, 200, 10, false, true, 1, 1, (400 - (0 + 200)) / 2.0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.areaW << "x" << c.areaH << " fanfold " << c.fanfold
                                        << " landscape " << c.landscape);
        CPrintTiling t(100, 50, c.areaW, c.areaH, c.pageW, c.pageH, c.landscape, c.overlapX, c.overlapY,
                       c.fanfold, c.centred, -7, -12);
        EXPECT_EQ(t.GetPagesX(), c.pagesX);
        EXPECT_EQ(t.GetPagesY(), c.pagesY);
        EXPECT_DOUBLE_EQ(t.GetMarginX(), c.marginX);
        EXPECT_DOUBLE_EQ(t.GetMarginY(), c.marginY);
        EXPECT_DOUBLE_EQ(t.GetStepX(), c.pageW - t.GetOverlapX());
    }
}

TEST(CPrintTiling, AreaIsCentreAndHalfSizes)
{
    CPrintTiling t(100, 50, 40, 20, 210, 297, 0, 5, 5, true, false, 0, 0);
    const CRectD a = t.GetArea();
    EXPECT_DOUBLE_EQ(a.left, 80);
    EXPECT_DOUBLE_EQ(a.right, 120);
    EXPECT_DOUBLE_EQ(a.bottom, 40);
    EXPECT_DOUBLE_EQ(a.top, 60);
    EXPECT_DOUBLE_EQ(t.GetOverlapX(), 5);
    EXPECT_DOUBLE_EQ(t.GetOverlapY(), 0);
}
