/*
 * Checks bitmap creation through headers and colour tables, without looking at pixels: what each
 * bit depth gets, which fixed colours are filled in and when the caller's own are used. It also
 * checks that CDibBitmap takes its depth from a device context and replaces what it held before.
 * Bad sizes or depths and a missing colour table give null or FALSE.
 */
#include "core/DibBitmap.h"

#include <gtest/gtest.h>

namespace
{
TEST(DibSections, HeadersAndTablesByDepth)
{
    // Up to 8 bits the table has 2 to the power of bits entries: 2, 16 and 256. The 16 and 32 bit
    // sections carry three channel masks instead, and 24 bits needs neither. The 16 bit masks give
    // five bits to each channel and leave the top bit unused.
    struct Case
    {
        int bits;
        DWORD compression;
        size_t colors;
        std::vector<DWORD> masks;
    } cases[] = {
        {1, BI_RGB, 2, {}},   {4, BI_RGB, 16, {}},
        {8, BI_RGB, 256, {}}, {16, BI_BITFIELDS, 0, {0x7C00, 0x03E0, 0x001F}},
        {24, BI_RGB, 0, {}},  {32, BI_BITFIELDS, 0, {0xFF0000, 0x00FF00, 0x0000FF}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bits);
        std::unique_ptr<CDibSection> dib = CreateDIBSectionDefault(30, 20, c.bits);
        ASSERT_NE(dib, nullptr);
        const BITMAPINFOHEADER& h = dib->Header();
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, 30);
        EXPECT_EQ(h.biHeight, 20);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, c.bits);
        EXPECT_EQ(h.biCompression, c.compression);
        EXPECT_EQ(dib->Colors().size(), c.colors);
        EXPECT_EQ(dib->Masks(), c.masks);
    }
    EXPECT_EQ(CreateDIBSectionDefault(0, 10, 8), nullptr);
    EXPECT_EQ(CreateDIBSectionDefault(10, 10, 7), nullptr);
}

TEST(DibSections, FixedTables)
{
    std::unique_ptr<CPalette> palette = CreateDefaultPalette256();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetVersion(), 0x300);
    ASSERT_EQ(palette->GetEntryCount(), 256);
    auto rgb = [&](int i)
    {
        // Channels are read by name because PALETTEENTRY and RGBQUAD store red and blue in
        // opposite order.
        const PALETTEENTRY& e = palette->Entries()[static_cast<size_t>(i)];
        return std::vector<int>{e.peRed, e.peGreen, e.peBlue};
    };
    EXPECT_EQ(rgb(9), (std::vector<int>{166, 202, 240}));
    EXPECT_EQ(rgb(40), (std::vector<int>{254, 0, 0}));
    EXPECT_EQ(rgb(226), (std::vector<int>{242, 242, 242}));
    EXPECT_EQ(rgb(245), (std::vector<int>{14, 14, 14}));
    EXPECT_EQ(rgb(255), (std::vector<int>{255, 255, 255}));

    std::unique_ptr<CDibSection> dib8 = CreateDIBSectionDefault(4, 4, 8);
    const RGBQUAD& q = dib8->Colors()[9];
    EXPECT_EQ((std::vector<int>{q.rgbRed, q.rgbGreen, q.rgbBlue}), rgb(9));
    std::unique_ptr<CDibSection> dib4 = CreateDIBSectionDefault(4, 4, 4);
    const RGBQUAD& darkRed = dib4->Colors()[4];
    EXPECT_EQ((std::vector<int>{darkRed.rgbRed, darkRed.rgbGreen, darkRed.rgbBlue}),
              (std::vector<int>{128, 0, 0}));
    std::unique_ptr<CDibSection> dib1 = CreateDIBSectionDefault(4, 4, 1);
    EXPECT_EQ(dib1->Colors()[1].rgbGreen, 255);
}

TEST(DibSections, CallersColoursFor1And8BitsOnly)
{
    // RGBQUAD starts with blue, so red is 30 here. The 99 in the reserved byte must come out as 0.
    std::vector<RGBQUAD> colors(256, RGBQUAD{10, 20, 30, 99});
    std::unique_ptr<CDibSection> dib = CreateDIBSectionWithColors(8, 8, 8, colors.data());
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->Colors()[200].rgbRed, 30);
    EXPECT_EQ(dib->Colors()[200].rgbReserved, 0);
    std::unique_ptr<CDibSection> dib4 = CreateDIBSectionWithColors(8, 8, 4, colors.data());
    // At 4 bits the caller's table is ignored: entry 15 has the fixed red of 255, not 30.
    EXPECT_EQ(dib4->Colors()[15].rgbRed, 255);
    EXPECT_EQ(CreateDIBSectionWithColors(8, 8, 1, nullptr), nullptr);
}

TEST(DibBitmap, CreateForDCReplacesTheBitmapAtTheContextsDepth)
{
    CDC screen, dc;
    dc.CreateCompatibleDC(&screen);
    CDibBitmap target;
    CBitmap eightBits;
    ASSERT_TRUE(eightBits.Attach(CreateDIBSectionDefault(2, 2, 8)));
    // The selected bitmap sets the context's depth, and CreateForDC follows it.
    dc.SelectObject(&eightBits);
    ASSERT_TRUE(target.CreateForDC(&dc, 50, 40));
    CDibSection* first = target.GetSafeHandle();
    EXPECT_EQ(first->BitsPerPixel(), 8);
    ASSERT_TRUE(target.CreateForDC(&dc, 60, 30));
    EXPECT_EQ(target.GetSafeHandle()->Width(), 60);
    // A failed call leaves the target empty; the 60 by 30 section does not survive it.
    EXPECT_FALSE(target.CreateForDC(&dc, 0, 30));
    EXPECT_EQ(target.GetSafeHandle(), nullptr);
    EXPECT_FALSE(target.CreateForDC(nullptr, 10, 10));
}
} // namespace
