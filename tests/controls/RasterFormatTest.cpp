/*
 * Checks the catalogue of seven raster file types and the combo boxes and file prompts built from
 * it. A type is known by its index, which extension lookup, the type picker and browsing share.
 * The pickers are ordinary combo boxes that the catalogue fills, with the type or colour mode
 * number as item data. Browsing goes through the static s_chooser, which a test replaces to answer
 * without a dialog.
 */
#include "controls/RasterFormats.h"

#include <QComboBox>
#include <gtest/gtest.h>

TEST(CRasterFormats, CatalogueTypesLabelsFiltersAndModes)
{
    CRasterFormats f;
    struct Row
    {
        const char* ext;
        const char* label;
        // One bit for each colour mode, where mode n has the value 1 << n: 15 is all four, 7 lacks
        // mode 3, and 11 (8 + 2 + 1) lacks mode 2.
        int modes;
    } rows[] = {
        {"tif", "File TIF (*.tif)", 15},  {"gif", "File GIF (*.gif)", 7},  {"bmp", "File Bitmap (*.bmp)", 15},
        {"pcx", "File PCX (*.pcx)", 15},  {"png", "File PNG (*.png)", 15}, {"tga", "File TGA (*.tga)", 15},
        {"jpg", "File JPEG (*.jpg)", 11},
    };
    ASSERT_EQ(f.GetCount(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(f.GetExtension(i), rows[i].ext);
        EXPECT_EQ(f.GetLabel(i), rows[i].label);
        EXPECT_EQ(f.GetFilter(i), CString(rows[i].label) + "|*." + rows[i].ext + "||");
        for (int bit = 1; bit <= 8; bit <<= 1)
            EXPECT_EQ(f.HasColorMode(i, bit), (rows[i].modes & bit) != 0) << i << " " << bit;
    }
    // An index outside 0 to 6 has no modes and simply answers false.
    EXPECT_FALSE(f.HasColorMode(-1, 1));
    EXPECT_FALSE(f.HasColorMode(7, 1));
}

TEST(CRasterFormats, ColourPickerOffersTheModesOfTheType)
{
    CRasterFormats f;
    QComboBox combo;
    // Case does not matter, so "TGA" is found. "jpeg" is not in the catalogue and falls back to
    // type 0, tif, with all four modes.
    struct Case
    {
        const char* ext;
        std::vector<int> modes;
    } cases[] = {
        {"gif", {0, 1, 2}},    {"jpg", {0, 1, 3}},     {"tif", {0, 1, 2, 3}},
        {"TGA", {0, 1, 2, 3}}, {"jpeg", {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        f.FillColorComboForExtension(&combo, c.ext);
        ASSERT_EQ(combo.count(), static_cast<int>(c.modes.size())) << c.ext;
        for (int i = 0; i < combo.count(); ++i)
            EXPECT_EQ(combo.itemData(i).toInt(), c.modes[static_cast<size_t>(i)]);
    }
    // Type 6 is jpg, whose third entry carries mode 3, so an entry's place and its mode number can
    // differ.
    f.FillColorCombo(&combo, 6);
    EXPECT_EQ(combo.itemText(0), "Black/White");
    EXPECT_EQ(combo.itemText(1), "Grey scale");
    EXPECT_EQ(combo.itemText(2), "16M colors");
    // A mode the type lacks selects the first entry.
    f.SelectByItemData(&combo, 2);
    EXPECT_EQ(combo.currentIndex(), 0);
    f.SelectByItemData(&combo, 3);
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST(CRasterFormats, TypePickerAndExtensions)
{
    CRasterFormats f;
    QComboBox combo;
    EXPECT_EQ(f.FindByExtension("JPG"), 6);
    EXPECT_EQ(f.FindByExtension("jpeg"), 0);
    EXPECT_EQ(f.FindByExtension(""), 0);
    // With nothing in the box the answer is type 0, not -1.
    EXPECT_EQ(f.GetSelectedIndex(&combo), 0);
    f.FillTypeCombo(&combo);
    ASSERT_EQ(combo.count(), 7);
    f.SelectTypeByExtension(&combo, "Pcx");
    EXPECT_EQ(combo.currentText(), "File PCX (*.pcx)");
    EXPECT_EQ(f.GetSelectedIndex(&combo), 3);
    EXPECT_EQ(f.GetSelectedExtension(&combo), "pcx");
    // Compared as 16-bit numbers.
    f.SelectByItemData(&combo, 0x10005);
    EXPECT_EQ(f.GetSelectedIndex(&combo), 5);
}

TEST(CRasterFormats, BrowseFileAsksWithTheTypesFilter)
{
    CRasterFormats f;
    int asked = 0;
    CString seenFilter, seenExtension;
    bool seenPrompt = false;
    // The chooser is static and captures locals by reference, so it has to be reset before this
    // test returns.
    CRasterFormats::s_chooser = [&](CString& path, const CString& filter, const CString& ext, bool prompt)
    {
        ++asked;
        seenFilter = filter;
        seenExtension = ext;
        seenPrompt = prompt;
        if (path == "cancel")
            return false;
        path = "/tmp/chosen.gif";
        return true;
    };
    CString path = "start";
    // A bad type index fails before the chooser is called, as the count of 0 shows.
    EXPECT_FALSE(f.BrowseFile(false, path, 7));
    EXPECT_FALSE(f.BrowseFile(false, path, -1));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(f.BrowseFileForExtension(false, path, "gif"));
    EXPECT_EQ(path, "/tmp/chosen.gif");
    EXPECT_EQ(seenFilter, "File GIF (*.gif)|*.gif||");
    EXPECT_EQ(seenExtension, "*.gif");
    // The first argument is passed on reversed: false asks for the prompt, and true below turns it
    // off.
    EXPECT_TRUE(seenPrompt);
    path = "cancel";
    EXPECT_FALSE(f.BrowseFile(true, path, 4));
    // A declined choice leaves the caller's path as it was.
    EXPECT_EQ(path, "cancel");
    EXPECT_FALSE(seenPrompt);
    CRasterFormats::s_chooser = nullptr;
}
