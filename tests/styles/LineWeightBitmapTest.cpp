// The lineweight samples of the pickers: one line across the middle, 0.05 pixels per
// hundredth of a millimetre, at most the screen limit.
#include "styles/StylePreviews.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace
{
// Rows of the middle column that the line inks.
std::vector<int> InkedRows(const QImage& image)
{
    std::vector<int> rows;
    const int x = image.width() / 2;
    for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 100)
            rows.push_back(y);
    return rows;
}
} // namespace

TEST(LineWeightBitmap, WidthFollowsTheWeight)
{
    struct Case
    {
        int weight;
        int width, height;
        int rows;
    };
    for (const Case& c : {Case{0, 64, 16, 1}, Case{25, 64, 16, 1}, Case{60, 64, 16, 3}, Case{100, 64, 16, 5},
                          Case{200, 64, 16, 10}, Case{1000, 40, 40, 20}})
    {
        QImage image;
        ASSERT_TRUE(MakeLineWeightBitmap(c.weight, image, c.width, c.height)) << c.weight;
        EXPECT_EQ(image.size(), QSize(c.width, c.height));
        const std::vector<int> rows = InkedRows(image);
        ASSERT_EQ(static_cast<int>(rows.size()), c.rows) << c.weight;
        // Contiguous and around the middle row, the line across the whole width.
        EXPECT_EQ(rows.back() - rows.front() + 1, c.rows) << c.weight;
        EXPECT_LE(rows.front(), c.height / 2);
        EXPECT_GE(rows.back(), c.height / 2 - 1);
        EXPECT_LT(qGray(image.pixel(0, rows[rows.size() / 2])), 100) << c.weight;
        EXPECT_LT(qGray(image.pixel(c.width - 1, rows[rows.size() / 2])), 100) << c.weight;
        EXPECT_GT(qGray(image.pixel(c.width / 2, 0)), 200) << c.weight;
    }
}

TEST(LineWeightBitmap, NoBitmapForAnEmptySize)
{
    QImage image(4, 4, QImage::Format_RGB32);
    EXPECT_FALSE(MakeLineWeightBitmap(25, image, 0, 16));
    EXPECT_TRUE(image.isNull());
    EXPECT_FALSE(MakeLineWeightBitmap(25, image, 16, -1));
}
