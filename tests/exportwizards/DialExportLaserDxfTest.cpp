// Dialog 182 driven as a user would: its settings, switches, lineweight combos, colour
// swatches, saves and the preview.
#include "LaserExportFixture.h"
#include "TempDir.h"

#include "cadeditor/DialSelectColor.h"
#include "controls/ChildCadViewer.h"
#include "controls/ComboBoxSuper.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "drawing/CadDrawing.h"
#include "exportwizards/DialExportLaserDxf.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

using laserfixture::Project;
using D = CDialExportLaserDxf;

namespace
{

// The program INI in a fresh folder for each test; answers restored at the end.
struct DialogTest : ::testing::Test
{
    TempDir dir;
    // Read while the fixture is being constructed, which is before SetUp redirects the global, so
    // TearDown can put the former value back.
    CString savedFolder = g_strUserDataFolder;
    Project p;
    std::vector<CString> messages;

    void SetUp() override
    {
        g_strUserDataFolder = dir.path().c_str();
        // The comma expression keeps the text and then answers IDOK, so no real message box opens
        // and stalls the test.
        SetMessageBoxHandler([this](const CString& text, UINT) { return messages.push_back(text), IDOK; });
        // Two parts cut by a profiling toolpath each and one engraved.
        const int a = p.AddProfiledPart(1, 0, 0, true)->id;
        const int b = p.AddProfiledPart(2, 150, 0, false)->id;
        const int c = p.AddEngravedPart(3, 0, 150)->id;
        // The number after the type names the layer (1 gives JOB_1) and is what Open takes as the
        // selection. The flag after it is the enabled state: the second toolpath is off, so the
        // enabled-only choice drops its two curves and leaves 4 of 6.
        p.AddToolpath(TOOLPATH_PROFILING, 1, true, {a});
        p.AddToolpath(TOOLPATH_PROFILING, 2, false, {b});
        p.AddToolpath(TOOLPATH_ALONG_VECTOR, 3, true, {c});
    }
    void TearDown() override
    {
        // The handlers outlive a test, while the lambdas installed here capture the fixture or
        // locals of a test body. Empty functions remove them before those objects are gone.
        SetMessageBoxHandler({});
        SetSaveFileChooserHandler({});
        SetLaserColorPicker({});
        g_strUserDataFolder = savedFolder;
    }

    // The dialog reads its stored settings on the way up, so a test that needs other settings or
    // toolpaths must prepare them before this call. The default of -1 matches none of the toolpath
    // numbers 1 to 3.
    std::unique_ptr<D> Open(int selected = -1)
    {
        auto d = std::make_unique<D>(&p.cam, p.toolpaths, selected);
        d->resize(1000, 640);
        d->Create();
        // Shown without a modal loop, so control returns to the test, which then drives the dialog
        // step by step.
        d->show();
        return d;
    }
    // Returns void because ASSERT_TRUE requires it; a missing control therefore ends this helper
    // but not the calling test. The click is delivered before the call returns, so its effects can
    // be checked on the next line.
    static void Click(D& d, int id)
    {
        auto* b = d.GetDlgItemAs<QAbstractButton>(id);
        ASSERT_TRUE(b) << id;
        // Radios and checks on their indicator, buttons in the middle.
        const bool indicator = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
        // Qt accepts a click on a radio or check box over its indicator and label, not over the
        // whole widget. In a stretched one the centre may lie outside that area, hence a point 8
        // pixels from the left edge at half height.
        QTest::mouseClick(b, Qt::LeftButton, {}, indicator ? QPoint(8, b->height() / 2) : b->rect().center());
    }
    static int ExportCount(const D& d) { return d.Builder().GetExportDrawing()->GetCurves()->GetSize(); }
    // One name per curve in drawing order, so comparing the result checks the order and number of
    // curves as well as their layers.
    static std::vector<std::string> Layers(const D& d)
    {
        std::vector<std::string> out;
        CGVKCurves* e = d.Builder().GetExportDrawing()->GetCurves();
        for (CCadObject* o : *e)
        {
            CString n;
            e->GetLayerName(&n, o->layer);
            out.push_back(n.GetString());
        }
        return out;
    }
};

} // namespace

// The data folder is new and holds no stored settings, so the values checked here are the dialog's
// own defaults.
TEST_F(DialogTest, OpensWithDefaultsAndExportsEveryToolpath)
{
    auto d = Open();
    EXPECT_TRUE(d->GetDlgItemAs<QRadioButton>(D::IDC_ALL)->isChecked());
    EXPECT_TRUE(d->GetDlgItemAs<QRadioButton>(D::IDC_UNIT_MM)->isChecked());
    for (int id : {D::IDC_USE_LAYERS, D::IDC_EXPORT_OUTER, D::IDC_EXPORT_HOLES, D::IDC_EXPORT_ENGRAVING,
                   D::IDC_SHOW_MATERIAL, D::IDC_SHOW_ELEMENTS})
        EXPECT_TRUE(d->GetDlgItemAs<QCheckBox>(id)->isChecked()) << id;
    // 3 + 2 + 1 curves, each on its job layer.
    EXPECT_EQ(Layers(*d), (std::vector<std::string>{"JOB_1", "JOB_1", "JOB_1", "JOB_2", "JOB_2", "JOB_3"}));
    EXPECT_TRUE(d->GetDlgItem(D::IDC_SAVE_DXF)->isEnabled());
    EXPECT_TRUE(d->GetDlgItem(D::IDC_SAVE_TN1)->isEnabled());
    // The preview: the sheet, three parts and the six curves.
    EXPECT_EQ(d->GetViewer()->m_pDrawing, d->GetPreviewDrawing());
    EXPECT_EQ(d->GetPreviewDrawing()->GetCurves()->GetSize(), 10);
    auto* combo = d->GetDlgItemAs<CComboBoxSuper>(D::IDC_WEIGHT_OUTER);
    ASSERT_EQ(combo->count(), 24);
    EXPECT_EQ(combo->currentIndex(), 4);
    // Item values are hundredths of a millimetre: 5 is listed as 0.05 mm and 300 as 3.00 mm.
    EXPECT_EQ(combo->GetItemValue(0), 5);
    EXPECT_EQ(combo->GetItemValue(23), 300);
}

// The clicks add up, each check building on the switches before it: 6 curves, 4 without the
// disabled toolpath, 3 without holes, 2 without engraving, 0 without outer contours.
TEST_F(DialogTest, SwitchesRebuildTheExport)
{
    auto d = Open();
    Click(*d, D::IDC_ENABLED);
    EXPECT_EQ(Layers(*d), (std::vector<std::string>{"JOB_1", "JOB_1", "JOB_1", "JOB_3"}));
    Click(*d, D::IDC_USE_LAYERS);
    EXPECT_EQ(Layers(*d), (std::vector<std::string>{"0", "0", "0", "0"}));
    Click(*d, D::IDC_EXPORT_HOLES);
    EXPECT_EQ(ExportCount(*d), 3);
    Click(*d, D::IDC_EXPORT_ENGRAVING);
    EXPECT_EQ(ExportCount(*d), 2);
    Click(*d, D::IDC_EXPORT_OUTER);
    EXPECT_EQ(ExportCount(*d), 0);
    EXPECT_FALSE(d->GetDlgItem(D::IDC_SAVE_DXF)->isEnabled());
    EXPECT_FALSE(d->GetDlgItem(D::IDC_SAVE_TN1)->isEnabled());
    Click(*d, D::IDC_SHOW_MATERIAL);
    Click(*d, D::IDC_SHOW_ELEMENTS);
    // The export is already empty, so once the sheet and the parts are hidden the preview has
    // nothing left to draw.
    EXPECT_EQ(d->GetPreviewDrawing()->GetCurves()->GetSize(), 0);
}

TEST_F(DialogTest, AProjectWithoutToolpathsHasNothingToSave)
{
    p.toolpaths.clear();
    auto d = Open();
    EXPECT_EQ(ExportCount(*d), 0);
    EXPECT_FALSE(d->GetDlgItem(D::IDC_SAVE_DXF)->isEnabled());
    EXPECT_FALSE(d->GetDlgItem(D::IDC_SAVE_TN1)->isEnabled());
    // The sheet and the three parts are still shown.
    EXPECT_EQ(d->GetPreviewDrawing()->GetCurves()->GetSize(), 4);
}

TEST_F(DialogTest, OnlyTheSelectedToolpath)
{
    auto d = Open(3);
    // Passing a selection to Open does not narrow the export by itself, since the dialog starts on
    // all toolpaths; the radio has to be chosen too.
    Click(*d, D::IDC_SELECTED);
    EXPECT_EQ(Layers(*d), (std::vector<std::string>{"JOB_3"}));
}

// The inner scope destroys the first dialog before the INI is read and a second one opened, so the
// values seen afterwards have to come from storage.
TEST_F(DialogTest, SettingsComeBackAtReopeningInMillimetres)
{
    {
        auto d = Open();
        Click(*d, D::IDC_SELECTED);
        Click(*d, D::IDC_USE_LAYERS);
        Click(*d, D::IDC_EXPORT_HOLES);
        Click(*d, D::IDC_SHOW_ELEMENTS);
        Click(*d, D::IDC_UNIT_INCH);
        auto* combo = d->GetDlgItemAs<CComboBoxSuper>(D::IDC_WEIGHT_HOLES);
        combo->setCurrentIndex(9);
        // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal
        // is raised by hand to let the dialog notice the pick.
        emit combo->activated(9);
        SetLaserColorPicker([](QWidget*, CCadColorTable*, int* index) { return *index = 42, true; });
        Click(*d, D::IDC_COLOR_ENGRAVING);
    }
    CIniFile ini;
    // The fallback of -1 differs from the expected value, so a key that was never written fails
    // the check.
    EXPECT_EQ(ini.GetInt(kLaserExportSection, "iColoreEngraving", -1), 42);
    EXPECT_EQ(ini.GetInt(kLaserExportSection, "IndSpessoreIsole", -1), 9);
    auto d = Open();
    EXPECT_TRUE(d->GetDlgItemAs<QRadioButton>(D::IDC_SELECTED)->isChecked());
    EXPECT_FALSE(d->GetDlgItemAs<QCheckBox>(D::IDC_USE_LAYERS)->isChecked());
    EXPECT_FALSE(d->GetDlgItemAs<QCheckBox>(D::IDC_EXPORT_HOLES)->isChecked());
    EXPECT_TRUE(d->GetDlgItemAs<QCheckBox>(D::IDC_EXPORT_OUTER)->isChecked());
    EXPECT_FALSE(d->GetDlgItemAs<QCheckBox>(D::IDC_SHOW_ELEMENTS)->isChecked());
    EXPECT_TRUE(d->GetDlgItemAs<QCheckBox>(D::IDC_SHOW_MATERIAL)->isChecked());
    EXPECT_EQ(d->GetDlgItemAs<CComboBoxSuper>(D::IDC_WEIGHT_HOLES)->currentIndex(), 9);
    EXPECT_EQ(d->Builder().settings.iColoreEngraving, 42);
    // Inches were chosen in the first dialog, yet the second starts in millimetres, combo texts
    // included.
    EXPECT_TRUE(d->GetDlgItemAs<QRadioButton>(D::IDC_UNIT_MM)->isChecked());
    EXPECT_EQ(d->GetUnit(), LASER_UNIT_MM);
    EXPECT_EQ(d->GetDlgItemAs<CComboBoxSuper>(D::IDC_WEIGHT_OUTER)->GetLBText(0), CString("  0.05 mm"));
}

TEST_F(DialogTest, UnitRadiosRefillTheCombosKeepingTheChoice)
{
    auto d = Open();
    auto* combo = d->GetDlgItemAs<CComboBoxSuper>(D::IDC_WEIGHT_ENGRAVING);
    EXPECT_EQ(combo->GetLBText(0), CString("  0.05 mm"));
    Click(*d, D::IDC_UNIT_INCH);
    // The same items converted and rounded to three decimals: 0.05 mm is 0.00197 inch, shown as
    // 0.002, and item 4 with 0.25 mm is 0.0098 inch, shown as 0.010.
    EXPECT_EQ(combo->GetLBText(0), CString("  0.002''"));
    EXPECT_EQ(combo->GetLBText(4), CString("  0.010''"));
    // Refilling a combo box discards its current item, so the dialog has to restore the index
    // after changing the texts.
    EXPECT_EQ(combo->currentIndex(), 4);
    Click(*d, D::IDC_UNIT_MM);
    EXPECT_EQ(combo->GetLBText(23), CString("  3.00 mm"));
}

TEST_F(DialogTest, OutOfRangeSettingsSelectNothing)
{
    {
        CIniFile ini;
        // 7 matches none of the three radios, 24 is one past the last of the 24 items (0 to 23),
        // and -3 lies below the first. The engraving key is left out, so that combo keeps its
        // default item 4.
        ini.WriteInt(kLaserExportSection, "Quali", 7);
        ini.WriteInt(kLaserExportSection, "IndSpessoreContorni", 24);
        ini.WriteInt(kLaserExportSection, "IndSpessoreIsole", -3);
    }
    auto d = Open();
    for (int id : {D::IDC_ALL, D::IDC_ENABLED, D::IDC_SELECTED})
        EXPECT_FALSE(d->GetDlgItemAs<QRadioButton>(id)->isChecked()) << id;
    EXPECT_EQ(d->GetDlgItemAs<CComboBoxSuper>(D::IDC_WEIGHT_OUTER)->currentIndex(), -1);
    EXPECT_EQ(d->GetDlgItemAs<CComboBoxSuper>(D::IDC_WEIGHT_HOLES)->currentIndex(), -1);
    EXPECT_EQ(d->GetDlgItemAs<CComboBoxSuper>(D::IDC_WEIGHT_ENGRAVING)->currentIndex(), 4);
    // Every toolpath; the curves keep their own lineweight where no item is chosen.
    EXPECT_EQ(ExportCount(*d), 6);
    CGVKCurves* e = d->Builder().GetExportDrawing()->GetCurves();
    // Curve 5 is the engraving, whose combo still has item 4 selected, so it receives that item's
    // 25 hundredths of a millimetre.
    EXPECT_EQ(e->GetAt(5)->lineweight, 25);
    EXPECT_EQ(e->GetAt(4)->lineweight, 7); // the second part's outer contour, copied as it was
    EXPECT_TRUE(messages.empty());
}

TEST_F(DialogTest, ColourSwatchOkStoresCancelKeeps)
{
    auto d = Open();
    int calls = 0, offered = -1;
    // This picker changes the index and still reports a cancel, so the setting stays at 0 only if
    // the dialog ignores the written value unless the answer is true.
    SetLaserColorPicker(
        [&](QWidget*, CCadColorTable* table, int* index)
        {
            ++calls;
            offered = *index;
            EXPECT_EQ(table, &p.cam.colorTable);
            *index = 200;
            return false;
        });
    Click(*d, D::IDC_COLOR_HOLES);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(d->Builder().settings.iColoreIsole, 0);
    SetLaserColorPicker([](QWidget*, CCadColorTable*, int* index) { return *index = 3, true; });
    Click(*d, D::IDC_COLOR_HOLES);
    EXPECT_EQ(d->Builder().settings.iColoreIsole, 3);
    // Curve 0 is a hole contour; its new colour shows that an accepted pick rebuilds the export,
    // not just the setting.
    EXPECT_EQ(d->Builder().GetExportDrawing()->GetCurves()->GetAt(0)->color, 3);
    EXPECT_EQ(d->GetDlgItem(D::IDC_COLOR_HOLES)->property("colorIndex").toInt(), 3);
}

TEST_F(DialogTest, SwatchOpensTheColourDialogOnItsIndex)
{
    auto d = Open();
    // Answers the colour dialog once it runs: checks what it offers, then types the answer.
    auto answer = [](const char* typed, bool ok, CString* offered, bool* byLayerShown)
    {
        // The click that follows blocks in the colour dialog's modal loop, and that loop is what
        // fires this timer. The answer must therefore be queued before the click. The lambda
        // copies the pointers, so the variables behind them must live until the click returns.
        QTimer::singleShot(
            0,
            [=]
            {
                auto* c = qobject_cast<CDialSelectColor*>(QApplication::activeModalWidget());
                ASSERT_TRUE(c);
                *offered =
                    CString::FromQString(c->GetDlgItemAs<QLineEdit>(CDialSelectColor::IDC_NUMBER)->text());
                *byLayerShown = c->GetDlgItem(CDialSelectColor::IDC_BYLAYER)->isVisible();
                c->GetDlgItemAs<QLineEdit>(CDialSelectColor::IDC_NUMBER)->setText(typed);
                QTest::mouseClick(c->GetDlgItemAs<QPushButton>(ok ? IDOK : IDCANCEL), Qt::LeftButton);
            });
    };
    CString offered;
    // Starts as true, so the expected false can come only from the queued answer having run.
    bool byLayer = true;
    answer("9", false, &offered, &byLayer);
    Click(*d, D::IDC_COLOR_ENGRAVING);
    EXPECT_EQ(offered, CString("5"));
    EXPECT_FALSE(byLayer);
    EXPECT_EQ(d->Builder().settings.iColoreEngraving, 5);
    answer("9", true, &offered, &byLayer);
    Click(*d, D::IDC_COLOR_ENGRAVING);
    EXPECT_EQ(d->Builder().settings.iColoreEngraving, 9);
    EXPECT_EQ(d->Builder().GetExportDrawing()->GetCurves()->GetAt(5)->color, 9);
}

TEST_F(DialogTest, LineweightItemsShowTheirPictures)
{
    auto d = Open();
    auto* combo = d->GetDlgItemAs<CComboBoxSuper>(D::IDC_WEIGHT_OUTER);
    ASSERT_EQ(combo->GetImageList().size(), 24);
    EXPECT_EQ(combo->GetImageList()[0].size(), QSize(64, 16));
    EXPECT_EQ(combo->GetItemRecord(23)->image, 23);
    // A thicker lineweight darkens more of its picture.
    auto dark = [&](int i)
    {
        // Counts the pixels with a grey level below 128, out of 64 x 16 = 1024 in each picture.
        const QImage img = combo->GetImageList()[i].toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_LT(dark(0), dark(23));
}

TEST_F(DialogTest, SavesKeepTheDialogOpenAndCancelWritesNothing)
{
    auto d = Open();
    std::string chosen;
    CString offered;
    SetSaveFileChooserHandler(
        [&](CString* path, const CString& filter)
        {
            // The path arrives holding the proposed file name, so it is recorded before the chosen
            // one replaces it. An empty choice stands for a cancelled file dialog.
            offered = *path + "|" + filter;
            if (chosen.empty())
                return false;
            *path = chosen.c_str();
            return true;
        });
    Click(*d, D::IDC_SAVE_DXF);
    EXPECT_EQ(offered, CString("Cutting.dxf|DXF file (*.dxf)|*.dxf||"));
    Click(*d, D::IDC_SAVE_TN1);
    EXPECT_EQ(offered, CString("Cutting.tn1|Tarnel file (*.tn1)|*.tn1||"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()) || !std::filesystem::exists(dir.file("Cutting.dxf")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Cutting.tn1")));

    chosen = dir.file("out.dxf");
    Click(*d, D::IDC_SAVE_DXF);
    EXPECT_TRUE(std::filesystem::exists(chosen));
    chosen = dir.file("out.tn1");
    Click(*d, D::IDC_SAVE_TN1);
    EXPECT_TRUE(std::filesystem::exists(chosen));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(messages.empty());

    // The folder "missing" does not exist, so the file cannot be created: exactly one message is
    // expected, no file, and a dialog that stays open.
    chosen = dir.file("missing/out.dxf");
    Click(*d, D::IDC_SAVE_DXF);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_TRUE(d->isVisible());
}

TEST_F(DialogTest, EscStaysCancelCloses)
{
    auto d = Open();
    // A QDialog closes on Escape by default, and a key that a child does not accept passes on to
    // its parent. Both routes are tried, the dialog itself and the viewer inside it.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d->GetViewer(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    Click(*d, IDCANCEL);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(DialogTest, Screenshot)
{
    auto d = Open();
    // Zooming to fit needs the viewer's final size, so the window must be laid out and on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    d->GetViewer()->ZoomFit();
    const QImage shot = d->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The file name is appended directly, so the folder string must end with a separator. The save
    // returns false if the file cannot be written, which fails the test.
    EXPECT_TRUE(shot.save(QString::fromStdString(ArtifactsFolder() + "dial_export_laser_dxf.png")));
}
