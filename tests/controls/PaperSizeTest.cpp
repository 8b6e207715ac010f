/*
 * Checks how paper formats are read from a text file, offered in combo boxes and converted to
 * printing areas, and how printers are found by name. Most tests write the same sample list into a
 * temporary folder and load it through the CPaperSizes constructor, then query the object or let
 * it fill a combo. A replaced message box handler collects error texts, and has to be in place
 * before the constructor runs, since reading happens there. The printer test needs no file: it
 * passes its entries directly.
 */
#include "TempDir.h"
#include "controls/PaperSizes.h"
#include "controls/PrinterList.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QPrinter>
#include <gtest/gtest.h>

namespace
{
// Four lines are good: leading and trailing blanks, a carriage return and a comma inside the
// quotes are accepted. The blank line, the one with three fields, the one with a malformed number
// and the one with an unclosed quote are skipped.
const char* kFile = "\"A4\",210,297,1\n"
                    "  \"A3\",297,420,1  \r\n"
                    "\n"
                    "\"Three\",100,200\n"
                    "\"BadNumber\",1x0,200,1\n"
                    "\"Open,100,200,1\n"
                    "\"Letter\",215.9,279.4,0\n"
                    "\"Comma, name\",100,150,1\n";

// Collects message box texts and answers each with IDOK, so no window waits for a user. The
// handler keeps a pointer to this object, hence the destructor removes it.
struct MessageLog
{
    std::vector<CString> texts;
    MessageLog()
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                texts.push_back(text);
                return IDOK;
            });
    }
    ~MessageLog() { SetMessageBoxHandler(nullptr); }
};
} // namespace

TEST(CPaperSizes, ReadsGoodLinesAndSkipsTheOthers)
{
    TempDir dir;
    WriteWholeFile(dir.file("PSize.ini"), kFile);
    MessageLog log;
    CPaperSizes sizes(dir.file("PSize.ini").c_str());
    EXPECT_TRUE(log.texts.empty());
    ASSERT_EQ(sizes.GetCount(), 4);
    const char* names[] = {"A4", "A3", "Letter", "Comma, name"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sizes.GetName(i), names[i]);
    EXPECT_DOUBLE_EQ(sizes.GetSize(2).x, 215.9);
    EXPECT_EQ(sizes.GetSize(2).flag, 0);

    double w = 0, h = 0;
    int common = -1;
    // Names match without regard to case.
    EXPECT_TRUE(sizes.LookUpFormat("a3", &w, &h, &common));
    EXPECT_EQ(w, 297);
    EXPECT_EQ(h, 420);
    EXPECT_EQ(common, 1);
    // An unknown name returns false but still fills in the size, with 210 x 297 as the fallback.
    EXPECT_FALSE(sizes.LookUpFormat("B7", &w, &h));
    EXPECT_EQ(w, 210);
    EXPECT_EQ(h, 297);
}

TEST(CPaperSizes, MissingFileShowsTheFileErrorAndStaysEmpty)
{
    TempDir dir;
    MessageLog log;
    CPaperSizes sizes(dir.file("PSize.ini").c_str());
    EXPECT_EQ(sizes.GetCount(), 0);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_NE(log.texts[0].Find("PSize.ini"), -1);
}

TEST(CPaperSizes, FormatPickerSelectsTheMatchingEntry)
{
    TempDir dir;
    WriteWholeFile(dir.file("PSize.ini"), kFile);
    CPaperSizes sizes(dir.file("PSize.ini").c_str());
    QComboBox combo;
    sizes.FillFormatCombo(&combo, false, "a4", 195, 257);
    // Each of the four formats appears upright and rotated. The item data is the format's index
    // plus one, negative when rotated: -1 is the first format rotated, -2 the second.
    ASSERT_EQ(combo.count(), 8);
    EXPECT_EQ(combo.itemText(0), "A4 : 210 x 297");
    EXPECT_EQ(combo.itemText(1), "A4 Rotated: 297 x 210 mm");
    EXPECT_EQ(combo.itemData(1).toInt(), -1);
    EXPECT_EQ(combo.currentIndex(), 0);

    // Landscape printing area of A3; then a mismatch keeps the previous selection.
    sizes.FillFormatCombo(&combo, true, "A3", 380, 282);
    ASSERT_EQ(combo.count(), 6); // Letter is not common
    EXPECT_EQ(combo.currentData().toInt(), -2);
    // The list is rebuilt, yet the selection survives because no entry has a printing area of 1 x
    // 1.
    sizes.FillFormatCombo(&combo, true, "A3", 1, 1);
    EXPECT_EQ(combo.currentData().toInt(), -2);

    CString name;
    double w = 0, h = 0;
    bool rotated = false;
    ASSERT_TRUE(sizes.GetChosenFormat(&combo, &name, &w, &h, &rotated));
    EXPECT_EQ(name, "A3");
    EXPECT_TRUE(rotated);
    EXPECT_EQ(w, 420);
    EXPECT_EQ(h, 297);
    combo.setCurrentIndex(-1);
    EXPECT_FALSE(sizes.GetChosenFormat(&combo, &name, &w, &h, &rotated));
}

TEST(CPaperSizes, FittingPickerOffersLargerFormatsInTheDrawingUnit)
{
    TempDir dir;
    WriteWholeFile(dir.file("PSize.ini"), kFile);
    CPaperSizes sizes(dir.file("PSize.ini").c_str());
    QComboBox combo;
    // 250 x 220: A4 fits only rotated, A3 both ways, Letter rotated only, the last not.
    sizes.FillFittingCombo(&combo, false, 250, 200);
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    EXPECT_EQ(texts, QStringList({"A4 Rotated: 297 x 210 mm", "A3 : 297 x 420 mm", "A3 Rotated: 420 x 297 mm",
                                  "Letter Rotated: 279 x 216 mm"}));
    combo.setCurrentIndex(2);
    CDialUnitaMisura units;
    units.SetUnitCode(1);
    // The global points at a local object, so it is reset right after the one call that needs it.
    // The selected entry is found again although its text changes with the unit: 420 / 25.4 gives
    // 16.54.
    g_pUnitHelper = &units;
    sizes.FillFittingCombo(&combo, false, 250, 200);
    g_pUnitHelper = nullptr;
    EXPECT_EQ(combo.itemText(0), "A4 Rotated: 11.69 x 8.27 in");
    EXPECT_EQ(combo.currentText(), "A3 Rotated: 16.54 x 11.69 in");
}

TEST(CPaperSizes, PrintingAreaOfAPaper)
{
    double w = 0, h = 0;
    // The short side loses 15 and the long side 40, whichever way the paper lies. The picker test
    // relies on this: A3 rotated gives 420 - 40 = 380 by 297 - 15 = 282.
    CPaperSizes::PrintAreaOfPaper(210, 297, &w, &h);
    EXPECT_EQ(w, 195);
    EXPECT_EQ(h, 257);
    CPaperSizes::PrintAreaOfPaper(297, 210, &w, &h);
    EXPECT_EQ(w, 257);
    EXPECT_EQ(h, 195);
}

TEST(CPrinterList, NamesPortsAndCutDeviceNames)
{
    const CString longName = "Office Laser Printer Second Floor East Wing";
    CPrinterList list({{"Plotter", "Lab", "", "usb:1"}, {longName, "", "", "ipp:2"}});
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetName(0), "Plotter");
    EXPECT_EQ(list.GetPort(1), "ipp:2");
    EXPECT_EQ(list.GetName(-1), "Error");
    EXPECT_EQ(list.GetName(2), "Error");
    EXPECT_EQ(list.GetPort(2), "Error");
    EXPECT_EQ(list.FindPrinter("PLOTTER"), 0);
    // A name cut to 31 characters still finds the full one, also in other case, and so does a
    // shorter beginning. An empty name begins every name and must therefore be refused.
    EXPECT_EQ(list.FindPrinter(longName.Left(31)), 1);
    EXPECT_EQ(list.FindPrinter(longName.Left(31).MakeUpper()), 1);
    EXPECT_EQ(list.FindPrinter("Office Laser"), 1);
    EXPECT_EQ(list.FindPrinter("Scanner"), -1);
    EXPECT_EQ(list.FindPrinter(""), -1);
    std::unique_ptr<QPrinter> device;
    EXPECT_FALSE(list.GetPrinterDevice(5, device));
    EXPECT_EQ(device, nullptr);
}
