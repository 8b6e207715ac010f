// Dialog 215 over the 3D preview's grid record: steps brought into 10 - 500 mm, Apply
// and Cancel, the automatic Z offset, the background colour and its "BGColor".
#include "TempDir.h"
#include "cadeditor/ColorSwatch.h"
#include "controls/EditDouble.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "platform/ui/ColorDialog.h"
#include "scene3d/Dati3DView.h"
#include "scene3d/DialPreviewGrid.h"
#include "tests/support/ModalRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
// The program INI in a folder of its own while a preview lives (it reads its settings when
// made and writes them when destroyed).
struct UserFolder
{
    // The old folder is copied before the body overwrites the global, so the destructor can put it
    // back. The object has to outlive each preview made under it.
    explicit UserFolder(const TempDir& dir) : saved(g_strUserDataFolder)
    {
        g_strUserDataFolder = dir.path().c_str();
    }
    ~UserFolder() { g_strUserDataFolder = saved; }
    CString saved;
};

// Joins the grid record, the background colour and a redraw counter that the dialog works on. The
// tests drive the real dialog through its controls and then read these fields, so what Apply or OK
// wrote is visible without a preview window.
class PreviewGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The grid as the older defaults had it: only the XY plane, the own Z offset.
        grid.show = {1, 0, 0};
        grid.autoZOffset = 0;
        grid.offsets = {0, 0, 0};
        m_savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        units.SetUnitCode(CDialUnitaMisura::kMillimetres);
    }
    void TearDown() override
    {
        SetColorChooserHandler({});
        g_pUnitHelper = m_savedUnits;
    }
    // Controls carry their dialog id as object name, in decimal; an id with no such control gives
    // null.
    CEditReal* Edit(CDialPreviewGrid& d, int id) { return d.findChild<CEditReal*>(QString::number(id)); }
    void Click(CDialPreviewGrid& d, int id) { d.findChild<QPushButton*>(QString::number(id))->click(); }
    // Reads the INI through a fresh object, as a later start of the program would; -1 tells a
    // missing key from any stored colour.
    static int StoredBackground()
    {
        CIniFile ini;
        return ini.GetInt("3DStl", "BGColor", -1);
    }

    // Declaration order matters: members die in reverse, so grid writes its settings while folder
    // still points at dir, and dir goes last.
    TempDir dir;
    UserFolder folder{dir};
    CDialUnitaMisura units;
    CDati3DView grid;
    COLORREF background = 0x00112233; // 0x00RRGGBB
    int redraws = 0;

private:
    CDialUnitaMisura* m_savedUnits = nullptr;
};
} // namespace

// Each typed step is read back after Apply: 5 rises to 10, 800 falls to 500, -40 loses its sign
// and 25 stays. All cases share one grid record, so every dialog after the first opens on the step
// the previous one left.
TEST_F(PreviewGridTest, StepsAreClampedAndShownAgain)
{
    struct Case
    {
        const char* typed;
        double stored;
        const char* shown;
    };
    const Case cases[] = {
        {"5", 10, "10.00"}, {"800", 500, "500.00"}, {"-40", 40, "40.00"}, {"25", 25, "25.00"}};
    for (const Case& c : cases)
    {
        CDialPreviewGrid dialog(&grid, &background, [this] { ++redraws; });
        QString shown;
        RunModal(dialog,
                 [&]
                 {
                     EXPECT_EQ(dialog.findChild<QLabel*>("1299")->text(), "mm");
                     Edit(dialog, 1798)->setText(c.typed);
                     Click(dialog, 1026);
                     shown = Edit(dialog, 1798)->text();
                     Click(dialog, IDCANCEL);
                 });
        EXPECT_DOUBLE_EQ(grid.steps[0], c.stored) << c.typed;
        EXPECT_EQ(shown, c.shown) << c.typed;
    }
    // One redraw for each of the four Apply clicks; Cancel adds none.
    EXPECT_EQ(redraws, 4);
    EXPECT_FALSE(grid.GetGrid(CDati3DView::kXY).empty()) << "the grids were rebuilt";
}

TEST_F(PreviewGridTest, ApplyThenCancelKeepsGridsAndColour)
{
    SetColorChooserHandler(
        [](COLORREF* c)
        {
            *c = RGB(255, 128, 0); // COLORREF 0x000080FF
            return true;
        });
    CDialPreviewGrid dialog(&grid, &background, [this] { ++redraws; });
    COLORREF shownBefore = 0;
    const INT_PTR result =
        RunModal(dialog,
                 [&]
                 {
                     shownBefore = dialog.GetBackgroundShown();
                     dialog.findChild<QCheckBox*>("1794")->click();
                     // The chooser handler answers both swatches with the same colour, so one
                     // Apply covers a grid colour and the background.
                     QTest::mouseClick(dialog.findChild<CColorSwatch*>("1804"), Qt::LeftButton);
                     QTest::mouseClick(dialog.findChild<CColorSwatch*>("1795"), Qt::LeftButton);
                     Edit(dialog, 1802)->setText("12.5");
                     Click(dialog, 1026);
                     dialog.findChild<QCheckBox*>("1796")->click();
                     Click(dialog, IDCANCEL);
                 });
    EXPECT_EQ(result, IDCANCEL);
    // 0x00112233 has red 11 and blue 33; as a COLORREF, with red in the low byte, it reads
    // 0x00332211.
    EXPECT_EQ(shownBefore, 0x00332211u) << "shown with red and blue swapped";
    EXPECT_EQ(background, 0x00FF8000u) << "the preview keeps 0x00RRGGBB";
    EXPECT_EQ(StoredBackground(), 0x00FF8000);
    EXPECT_EQ(grid.show[1], 1);
    EXPECT_EQ(grid.show[2], 0) << "changed after Apply, then cancelled";
    EXPECT_EQ(grid.colours[1], RGB(255, 128, 0));
    EXPECT_DOUBLE_EQ(grid.offsets[1], 12.5);
    EXPECT_EQ(redraws, 1);
}

TEST_F(PreviewGridTest, AutomaticZOffsetFollowsThePartsLowestPoint)
{
    grid.offsets[2] = 7;
    grid.partsLowestZ = -33;
    // The redraw callback is empty here, and OK has to work without one.
    CDialPreviewGrid dialog(&grid, &background, {});
    RunModal(dialog,
             [&]
             {
                 CEditReal* z = Edit(dialog, 1803);
                 EXPECT_TRUE(z->isEnabled());
                 EXPECT_EQ(z->text(), "7.00");
                 dialog.findChild<QCheckBox*>("1807")->click();
                 EXPECT_FALSE(z->isEnabled());
                 EXPECT_EQ(z->text(), "-33.00");
                 Click(dialog, IDOK);
             });
    EXPECT_EQ(grid.autoZOffset, 1);
    EXPECT_DOUBLE_EQ(grid.offsets[2], 7) << "its own offset stays for later";
    EXPECT_DOUBLE_EQ(grid.GetZOffset(), -33);
    for (const CGridLine3D& l : grid.GetGrid(CDati3DView::kXY))
        EXPECT_DOUBLE_EQ(l.z1, -33);
}

TEST_F(PreviewGridTest, InchesShowTheUnit)
{
    units.SetUnitCode(CDialUnitaMisura::kInches);
    grid.steps[0] = 25.4;
    CDialPreviewGrid dialog(&grid, &background, {});
    RunModal(dialog,
             [&]
             {
                 EXPECT_EQ(dialog.findChild<QLabel*>("1300")->text(), "inches");
                 EXPECT_TRUE(Edit(dialog, 1798)->text().startsWith("1"))
                     << Edit(dialog, 1798)->text().toStdString();
                 Edit(dialog, 1798)->setText("0.1"); // 2.54 mm
                 Click(dialog, IDOK);
             });
    // 0.1 inch is 2.54 mm, under the 10 mm minimum: the limits apply to the millimetre value, not
    // to the number typed.
    EXPECT_DOUBLE_EQ(grid.steps[0], 10);
}

TEST(Dati3DView, GridLinesFollowStepsAndOffsets)
{
    TempDir dir;
    UserFolder folder(dir);
    CDati3DView grid;
    grid.autoZOffset = 0;
    grid.gridHalfSize = 100;
    // With a half size of 100, a step of 50 gives 2 * 2 + 1 = 5 lines, 25 gives 9 and 10 gives 21.
    grid.steps = {50, 25, 10};
    grid.offsets = {1, 2, 3};
    grid.RebuildGrids();
    // XY: lines along x stepped in y (2 * 4 + 1) and along y stepped in x (2 * 2 + 1).
    EXPECT_EQ(grid.GetGrid(CDati3DView::kXY).size(), 9u + 5u);
    for (const CGridLine3D& l : grid.GetGrid(CDati3DView::kXY))
        EXPECT_DOUBLE_EQ(l.z1, 3);
    EXPECT_EQ(grid.GetGrid(CDati3DView::kYZ).size(), 21u + 9u);
    // Steps written straight into the record bypass the dialog, so RebuildGrids() must limit them
    // itself: 0 gives 10, 1e9 gives 500, and a NaN, which compares false with both limits, gives
    // 10.
    grid.steps = {0, 1e9, std::nan("")};
    grid.RebuildGrids();
    EXPECT_EQ(grid.steps[0], 10);
    EXPECT_EQ(grid.steps[1], 500);
    EXPECT_EQ(grid.steps[2], 10);
}
