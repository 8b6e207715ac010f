// The CAM dialogs: bridges (505, 545, 507), the toolpath dialogs (518, 521) with their
// pre-drilling dialog (534), the nesting settings (154) and the CAM snap bar.
#include "CamProjectFixture.h"
#include "TempDir.h"
#include "camview/DialNestingSettings.h"
#include "camview/DlgBridges.h"
#include "camview/DlgToolpathParams.h"
#include "camview/SnapBarCam.h"
#include "camview/ViewCam.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "controls/GradientButton.h"
#include "controls/Label.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace camfixture;

namespace
{
// Keeps the global options and the dialog seams for the length of a test and puts them back
// afterwards. Message boxes are answered without being shown: their texts are collected, and a
// test sets the answer beforehand or between two clicks.
class CamDialogsTest : public ::testing::Test
{
protected:
    CamDialogsTest()
    {
        saved = g_Opzioni;
        // The handler holds a pointer to this fixture, so the destructor must take it away before
        // the fixture is gone.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                // Read each time a box comes up, so a body may change the answer while the dialog
                // is running.
                return answer;
            });
    }
    ~CamDialogsTest() override
    {
        SetMessageBoxHandler({});
        ToolpathDialogSeams() = savedSeams;
        g_Opzioni = saved;
    }
    // Runs the dialog modally; body runs inside and presses a button when it likes.
    static int Run(CDialog& dialog, const std::function<void()>& body)
    {
        bool ran = false;
        // DoModal does not return until the dialog ends, so the body is queued beforehand and runs
        // from the dialog's own event loop. The dialog is the timer's context, so the call is
        // dropped if the dialog is destroyed first.
        QTimer::singleShot(0, &dialog,
                           [&]
                           {
                               body();
                               ran = true;
                               // A body that leaves the dialog open would hang the test, so it is
                               // closed here. The result -5 is none of the button ids the tests
                               // compare with, so it cannot pass for OK or Select.
                               if (dialog.isVisible())
                                   dialog.EndDialog(-5);
                           });
        const int result = static_cast<int>(dialog.DoModal());
        // Without this check, a body that never ran would take its expectations with it and the
        // test would still pass.
        EXPECT_TRUE(ran);
        return result;
    }
    // Sends a real mouse click, which a disabled button ignores. Clicking OK therefore also proves
    // that OK was enabled.
    static void Click(CDialog& d, int id) { QTest::mouseClick(d.GetDlgItem(id), Qt::LeftButton); }
    template <class T> static T* Item(CDialog& d, int id) { return d.GetDlgItemAs<T>(id); }
    static QString Text(CDialog& d, int id) { return Item<QLineEdit>(d, id)->text(); }
    // Replaces the whole text in one go. No key events are sent, and Qt reports textChanged but
    // not textEdited for it.
    static void Type(CDialog& d, int id, const char* text) { Item<QLineEdit>(d, id)->setText(text); }
    // Makes the drawing an inch drawing with 25.4 mm to the unit. The thickness is given in the
    // drawing's unit, so 0.5 means half an inch.
    static void ToInches(CamProject& p, double thickness)
    {
        p.C().SetUnit("inch", "in", 25.4);
        p.cam().settings.sheetThickness = thickness;
    }

    COpzioni saved;
    // Initialised before any constructor body runs, so it holds the seams as they were before this
    // or a derived fixture replaced one.
    CToolpathDialogSeams savedSeams = ToolpathDialogSeams();
    std::vector<std::string> messages;
    int answer = IDOK;
};

// ---- 505 ----

struct BridgeDefaults
{
    bool inches;
    const char* spacing;
    const char* length;
    const char* height;
};

class BridgesRegionsDefaults : public CamDialogsTest, public ::testing::WithParamInterface<BridgeDefaults>
{
};

// The inch defaults are round values of their own and not converted ones: 80 mm would show as
// 3.150, but 4.000 is expected. The three counts have no unit and are the same for both.
TEST_P(BridgesRegionsDefaults, FirstUseTakesTheDefaultsOfTheUnit)
{
    const BridgeDefaults& c = GetParam();
    CamProject p;
    if (c.inches)
        ToInches(p, 0.5);
    CDlgAddBridgesRegions d;
    // The unit comes from the drawing, so the drawing must be set before the dialog runs.
    d.m_pDrawing = &p.cam();
    Run(d,
        [&]
        {
            EXPECT_EQ(Text(d, CDlgAddBridgesRegions::IDC_SPACING), c.spacing);
            EXPECT_EQ(Text(d, CDlgAddBridgesRegions::IDC_LENGTH), c.length);
            EXPECT_EQ(Text(d, CDlgAddBridgesRegions::IDC_HEIGHT), c.height);
            EXPECT_EQ(Text(d, CDlgAddBridgesRegions::IDC_COUNT), "10");
            EXPECT_EQ(Text(d, CDlgAddBridgesRegions::IDC_MIN_COUNT), "3");
            EXPECT_EQ(Text(d, CDlgAddBridgesRegions::IDC_MAX_COUNT), "50");
            EXPECT_EQ(Item<QComboBox>(d, CDlgAddBridgesRegions::IDC_TARGET)->count(), 2);
            EXPECT_EQ(Item<QComboBox>(d, CDlgAddBridgesRegions::IDC_EXISTING)->currentText(), "ignoring");
        });
}

INSTANTIATE_TEST_SUITE_P(Units, BridgesRegionsDefaults,
                         ::testing::Values(BridgeDefaults{false, "80.0", "5.0", "1.0"},
                                           BridgeDefaults{true, "4.000", "0.250", "0.050"}));

TEST_F(CamDialogsTest, BridgesRegionsEnablingFollowsModeAndTarget)
{
    CamProject p;
    CDlgAddBridgesRegions d;
    d.m_pDrawing = &p.cam();
    Run(d,
        [&]
        {
            using D = CDlgAddBridgesRegions;
            // The dialog opens in count mode, where the spacing and the two limits on the count
            // have no use and are off.
            EXPECT_TRUE(d.GetDlgItem(D::IDC_COUNT)->isEnabled());
            for (int id : {D::IDC_SPACING, D::IDC_MIN_COUNT, D::IDC_MAX_COUNT})
                EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << id;
            Item<QRadioButton>(d, D::IDC_MODE_SPACING)->click();
            EXPECT_FALSE(d.GetDlgItem(D::IDC_COUNT)->isEnabled());
            for (int id : {D::IDC_SPACING, D::IDC_MIN_COUNT, D::IDC_MAX_COUNT})
                EXPECT_TRUE(d.GetDlgItem(id)->isEnabled()) << id;
            // isVisibleTo asks whether the control itself has been hidden, whatever the state of
            // the dialog's window.
            EXPECT_FALSE(d.GetDlgItem(D::IDC_SELECT)->isVisibleTo(&d));
            // Index 1 stands for the selected regions only. It brings up the Select button and the
            // label with the number of selected regions.
            Item<QComboBox>(d, D::IDC_TARGET)->setCurrentIndex(1);
            EXPECT_TRUE(d.GetDlgItem(D::IDC_SELECT)->isVisibleTo(&d));
            EXPECT_TRUE(d.GetDlgItem(D::IDC_SELECTED_COUNT)->isVisibleTo(&d));
        });
}

TEST_F(CamDialogsTest, BridgesRegionsNeedASelectionWhenAskedForSelectedOnes)
{
    CamProject p;
    // a selected curve is deselected, only regions count
    p.groove->Select(TRUE, 0);
    CDlgAddBridgesRegions d;
    d.m_pDrawing = &p.cam();
    d.Target = 1;
    Run(d,
        [&]
        {
            EXPECT_EQ(Item<QLabel>(d, CDlgAddBridgesRegions::IDC_SELECTED_COUNT)->text(),
                      "0 region(s) selected");
            // With nothing selected, OK gives its message and leaves the dialog open. Run then
            // closes it.
            Click(d, IDOK);
            EXPECT_TRUE(d.isVisible());
        });
    EXPECT_FALSE(p.groove->IsSelected());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "No regions selected");

    // The same dialog object runs a second time, so the label has to be counted afresh from the
    // drawing: plate and square make 2.
    p.plate->Select(TRUE, 0);
    p.square->Select(TRUE, 0);
    const int result = Run(d,
                           [&]
                           {
                               EXPECT_EQ(Item<QLabel>(d, CDlgAddBridgesRegions::IDC_SELECTED_COUNT)->text(),
                                         "2 region(s) selected");
                               Click(d, CDlgAddBridgesRegions::IDC_SELECT);
                           });
    // Select ends the dialog with its own id, by which the caller can tell it from OK and Cancel.
    EXPECT_EQ(result, CDlgAddBridgesRegions::IDC_SELECT);
}

// The typed texts and the wanted values are both in the drawing's unit. This dialog stores what
// was typed and does not convert it to millimetres.
struct MinimumCase
{
    bool inches;
    const char *length, *spacing, *height;
    double wantLength, wantSpacing, wantHeight;
};

class BridgesRegionsMinima : public CamDialogsTest, public ::testing::WithParamInterface<MinimumCase>
{
};

// A value below its limit is raised without a message, and one above it stays. In inches a spacing
// of 0.1 becomes 5 / 25.4, about 0.197, while 2 stays 2. The count has no such limit here and 7
// comes back as typed.
TEST_P(BridgesRegionsMinima, ValuesAreRaisedToTheSmallestBridge)
{
    const MinimumCase& c = GetParam();
    CamProject p;
    if (c.inches)
        ToInches(p, 0.5);
    CDlgAddBridgesRegions d;
    d.m_pDrawing = &p.cam();
    EXPECT_EQ(Run(d,
                  [&]
                  {
                      Type(d, CDlgAddBridgesRegions::IDC_LENGTH, c.length);
                      Type(d, CDlgAddBridgesRegions::IDC_SPACING, c.spacing);
                      Type(d, CDlgAddBridgesRegions::IDC_HEIGHT, c.height);
                      Type(d, CDlgAddBridgesRegions::IDC_COUNT, "7");
                      Click(d, IDOK);
                  }),
              IDOK);
    EXPECT_NEAR(d.BridgeLength, c.wantLength, 1e-12);
    EXPECT_NEAR(d.Spacing, c.wantSpacing, 1e-12);
    EXPECT_NEAR(d.BridgeHeight, c.wantHeight, 1e-12);
    EXPECT_EQ(d.Count, 7);
}

INSTANTIATE_TEST_SUITE_P(Units, BridgesRegionsMinima,
                         ::testing::Values(MinimumCase{false, "0.1", "1", "0.01", 0.5, 5.0, 0.1},
                                           MinimumCase{false, "6", "60", "2", 6.0, 60.0, 2.0},
                                           MinimumCase{true, "0.01", "0.1", "0.001", 0.02, 5 / 25.4, 0.004},
                                           MinimumCase{true, "0.3", "2", "0.1", 0.3, 2.0, 0.1}));

// ---- 545 ----

TEST_F(CamDialogsTest, BridgesPathsEnableTheIslandLengthAndHoldMillimetres)
{
    // This dialog is given no drawing and takes its unit from the global helper. The helper is a
    // local object here, so the old pointer is put back before the function ends.
    CDialUnitaMisura* savedUnit = g_pUnitHelper;
    CDialUnitaMisura inch;
    inch.SetUnitCode(CDialUnitaMisura::kInches);
    g_pUnitHelper = &inch;
    CDlgAddBridgesPaths d;
    // Mode 1 places bridges by spacing, which is why the count field is off below.
    d.Mode = 1;
    // The members are in millimetres and the fields in inches: 50.8 shows as 2.000 and the island
    // length of 25.4 as 1.000.
    d.Spacing = 50.8;
    d.BridgeLength = 5.08;
    d.IslandMinLength = 25.4;
    const int result = Run(d,
                           [&]
                           {
                               using D = CDlgAddBridgesPaths;
                               EXPECT_FALSE(d.GetDlgItem(D::IDC_ISLAND_LENGTH)->isEnabled());
                               Item<QCheckBox>(d, D::IDC_ISLANDS)->click();
                               EXPECT_TRUE(d.GetDlgItem(D::IDC_ISLAND_LENGTH)->isEnabled());
                               EXPECT_FALSE(d.GetDlgItem(D::IDC_COUNT)->isEnabled());
                               EXPECT_EQ(Text(d, D::IDC_SPACING), "2.000");
                               EXPECT_EQ(Text(d, D::IDC_ISLAND_LENGTH), "1.000");
                               // 0.01 in is below the smallest bridge of 2 mm
                               Type(d, D::IDC_LENGTH, "0.01");
                               // On the way back 3 in becomes 76.2 mm and 0.5 in becomes 12.7 mm.
                               // The length of 0.01 in is only 0.254 mm and is raised to 2.
                               Type(d, D::IDC_SPACING, "3");
                               Type(d, D::IDC_HEIGHT, "0.5");
                               Click(d, IDOK);
                           });
    g_pUnitHelper = savedUnit;
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(d.IslandBridges);
    // Nobody typed into this field, so the value has gone to text and back and must come out
    // unchanged.
    EXPECT_NEAR(d.IslandMinLength, 25.4, 1e-9);
    EXPECT_NEAR(d.BridgeLength, 2.0, 1e-12);
    EXPECT_NEAR(d.Spacing, 76.2, 1e-9);
    EXPECT_NEAR(d.BridgeHeight, 12.7, 1e-9);
    EXPECT_EQ(d.Mode, 1);
}

// The limits are 2, 10 and 1 mm, higher than the 0.5, 5 and 0.1 mm of the regions dialog, so the
// two dialogs cannot share one set.
TEST_F(CamDialogsTest, BridgesPathsRaiseToTheirMillimetreMinima)
{
    CDlgAddBridgesPaths d;
    Run(d,
        [&]
        {
            Type(d, CDlgAddBridgesPaths::IDC_LENGTH, "1");
            Type(d, CDlgAddBridgesPaths::IDC_SPACING, "4");
            Type(d, CDlgAddBridgesPaths::IDC_HEIGHT, "0.2");
            Click(d, IDOK);
        });
    EXPECT_EQ(d.BridgeLength, 2.0);
    EXPECT_EQ(d.Spacing, 10.0);
    EXPECT_EQ(d.BridgeHeight, 1.0);
}

// ---- 507 ----

TEST_F(CamDialogsTest, BridgeParametersNeedOneCheckAndKeepTheMinima)
{
    CamProject p;
    CDlgBridgeParams d;
    d.m_pDrawing = &p.cam();
    EXPECT_EQ(Run(d,
                  [&]
                  {
                      auto* ok = d.GetDlgItem(IDOK);
                      // Both boxes start ticked. Taking one away leaves OK on, taking both away
                      // turns it off, since there would be nothing to apply.
                      EXPECT_TRUE(ok->isEnabled());
                      Item<QCheckBox>(d, CDlgBridgeParams::IDC_APPLY_LENGTH)->click();
                      EXPECT_TRUE(ok->isEnabled());
                      Item<QCheckBox>(d, CDlgBridgeParams::IDC_APPLY_HEIGHT)->click();
                      EXPECT_FALSE(ok->isEnabled());
                      Item<QCheckBox>(d, CDlgBridgeParams::IDC_APPLY_HEIGHT)->click();
                      Type(d, CDlgBridgeParams::IDC_LENGTH, "0.1");
                      Type(d, CDlgBridgeParams::IDC_HEIGHT, "0.05");
                      Click(d, IDOK);
                  }),
              IDOK);
    // The length is raised to its limit although its box is no longer ticked. The tick decides
    // only whether the value is to be applied.
    EXPECT_EQ(d.BridgeLength, 0.5);
    EXPECT_EQ(d.BridgeHeight, 0.1);
    EXPECT_FALSE(d.ApplyLength);
    EXPECT_TRUE(d.ApplyHeight);
}

// ---- 518 / 521 ----

struct DefaultsCase
{
    bool profiling;
    bool inches;
    double thickness;
    double finalDepth, safeZ;
    const char *finalText, *safeText, *unit;
};

class ToolpathDefaults : public CamDialogsTest, public ::testing::WithParamInterface<DefaultsCase>
{
};

// Safe Z lies above the sheet by 5 mm, or by 6.35 mm in an inch drawing: 12 gives 17, and 0.5 in
// gives 12.7 + 6.35 = 19.05. Profiling cuts through the whole sheet. Along Vector goes 1 mm deep,
// but only 0.75 mm into a sheet of 1.5 mm.
TEST_P(ToolpathDefaults, NewToolpathTakesTheMaterial)
{
    const DefaultsCase& c = GetParam();
    CamProject p;
    p.cam().settings.sheetThickness = c.thickness;
    if (c.inches)
        ToInches(p, c.thickness);
    std::unique_ptr<CDlgToolpathBase> d;
    if (c.profiling)
        d = std::make_unique<CDlgProfilingToolpath>();
    else
        d = std::make_unique<CDlgAlongVectorToolpath>();
    d->m_pDrawing = &p.cam();
    // Type and name are already there after construction. The depths need the sheet and come with
    // ResetToDefaults, which is why the drawing is set before it.
    EXPECT_EQ(d->m_Toolpath.Type, c.profiling ? TOOLPATH_PROFILING : TOOLPATH_ALONG_VECTOR);
    EXPECT_EQ(d->m_Toolpath.Name, c.profiling ? "Profiling Path - Unnamed" : "Along Vector Path - Unnamed");
    d->ResetToDefaults();
    EXPECT_NEAR(d->m_Toolpath.FinalDepth, c.finalDepth, 1e-9);
    EXPECT_NEAR(d->m_Toolpath.SafeZ, c.safeZ, 1e-9);
    EXPECT_NEAR(d->m_Toolpath.HomeZ, c.safeZ, 1e-9);
    EXPECT_EQ(d->m_Toolpath.PlungeClearance, 2.0);
    EXPECT_EQ(d->m_Toolpath.StartDepth, 0.0);
    Run(*d,
        [&]
        {
            EXPECT_EQ(Text(*d, CDlgToolpathBase::IDC_FINAL_DEPTH), c.finalText);
            EXPECT_EQ(Text(*d, CDlgToolpathBase::IDC_SAFE_Z), c.safeText);
            EXPECT_EQ(Item<QLabel>(*d, 1643)->text(), c.unit);
            EXPECT_EQ(Item<QLabel>(*d, 1306)->text(), c.unit);
            EXPECT_EQ(Item<QLabel>(*d, CDlgToolpathBase::IDC_TOOL_LABEL)->text(), "Undefined Tool.....");
            // The corner overcut control exists in the profiling dialog only. In the other one the
            // lookup gives null, not a disabled control.
            EXPECT_EQ(d->GetDlgItem(CDlgToolpathBase::IDC_CORNER_OVERCUT) != nullptr, c.profiling);
        });
}

INSTANTIATE_TEST_SUITE_P(
    Material, ToolpathDefaults,
    ::testing::Values(DefaultsCase{true, false, 12, 12, 17, "12.00", "17.00", "mm"},
                      DefaultsCase{false, false, 1.5, 0.75, 6.5, "0.75", "6.50", "mm"},
                      DefaultsCase{false, false, 6, 1.0, 11, "1.00", "11.00", "mm"},
                      DefaultsCase{true, true, 0.5, 12.7, 19.05, "0.50000", "0.75000", "inches"},
                      DefaultsCase{false, true, 0.5, 1.0, 19.05, "0.03937", "0.75000", "inches"}));

// A profiling dialog with default values on a sheet 10 mm thick. The depth and Safe Z limits in
// the tests below follow from that 10.
class ProfilingDialogTest : public CamDialogsTest
{
protected:
    ProfilingDialogTest()
    {
        p.cam().settings.sheetThickness = 10;
        d.m_pDrawing = &p.cam();
        d.ResetToDefaults();
        // Stands in for the tool selection: it fills in a slot drill and returns true for a choice
        // made. The base fixture puts the old seam back.
        ToolpathDialogSeams().selectTool = [](QWidget*, CTool* chosen)
        {
            *chosen = SlotDrill(6);
            chosen->Nome = "Slot 6";
            return true;
        };
    }
    // Declared before the dialog, which keeps a pointer into it: members are destroyed in reverse
    // order, so the dialog goes first.
    CamProject p;
    CDlgProfilingToolpath d;
};

TEST_F(ProfilingDialogTest, OkWaitsForARegionAndATool)
{
    const int result = Run(
        d,
        [&]
        {
            auto* ok = d.GetDlgItem(IDOK);
            EXPECT_FALSE(ok->isEnabled());
            EXPECT_EQ(Item<QLabel>(d, CDlgToolpathBase::IDC_SELECTION_LABEL)->text(), "0 selected Region(s)");
            // The label turns red while nothing is selected.
            EXPECT_EQ(Item<CLabel>(d, CDlgToolpathBase::IDC_SELECTION_LABEL)->m_crText, RGB(255, 0, 0));
            Click(d, CDlgToolpathBase::IDC_SELECT_OBJECTS);
        });
    // the view makes the selection and runs the dialog again
    EXPECT_EQ(result, CDlgToolpathBase::IDR_SELECT);
    p.square->Select(TRUE, 0);
    p.groove->Select(TRUE, 0);
    p.pocket->Select(TRUE, 0);
    p.pocket->erased = 1;
    // Three objects are selected but one counts: the groove is a curve and the pocket is marked as
    // erased, which leaves the square.
    EXPECT_EQ(d.CountSelected(), 1);
    EXPECT_EQ(Run(d,
                  [&]
                  {
                      EXPECT_EQ(Item<QLabel>(d, CDlgToolpathBase::IDC_SELECTION_LABEL)->text(),
                                "1 selected Region(s)");
                      // A region alone is not enough. OK comes on only after the tool has been
                      // chosen as well.
                      EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
                      Click(d, CDlgToolpathBase::IDC_SELECT_TOOL);
                      EXPECT_EQ(Item<QLabel>(d, CDlgToolpathBase::IDC_TOOL_LABEL)->text(), "Slot 6");
                      EXPECT_TRUE(d.GetDlgItem(IDOK)->isEnabled());
                      Type(d, CDlgToolpathBase::IDC_NAME, "Outline");
                      Click(d, IDOK);
                  }),
              IDOK);
    // The record takes only the counted object and not the whole selection of the drawing.
    EXPECT_EQ(d.m_Toolpath.ObjectIds, std::vector<std::int32_t>{p.square->id});
    EXPECT_EQ(d.m_Toolpath.Name, "Outline");
    EXPECT_EQ(d.m_Toolpath.MainTool.Nome, "Slot 6");
}

// The texts typed into the two fields and the values the record must hold afterwards, for an
// accepted as well as a refused OK.
struct SafeCase
{
    int zOrigin;
    const char *safe, *home;
    bool accepted;
    double safeZ, homeZ;
};

class ProfilingSafeZ : public ProfilingDialogTest, public ::testing::WithParamInterface<SafeCase>
{
};

TEST_P(ProfilingSafeZ, SafeZIsAbsoluteAndAboveTheMaterial)
{
    const SafeCase& c = GetParam();
    p.cam().settings.zOrigin = c.zOrigin;
    p.square->Select(TRUE, 0);
    // The tool is set directly, because OK stays off without one and the click would do nothing.
    d.m_Toolpath.MainTool = SlotDrill(3);
    const int result = Run(d,
                           [&]
                           {
                               Type(d, CDlgToolpathBase::IDC_SAFE_Z, c.safe);
                               Type(d, CDlgToolpathBase::IDC_HOME_Z, c.home);
                               Click(d, IDOK);
                               if (!c.accepted)
                               {
                                   EXPECT_TRUE(d.isVisible());
                                   // The focus returns to the faulty field. Where the test window
                                   // is not active, no widget has the focus, and that is accepted
                                   // too.
                                   EXPECT_TRUE(d.GetDlgItem(CDlgToolpathBase::IDC_SAFE_Z)->hasFocus() ||
                                               QApplication::focusWidget() == nullptr);
                               }
                           });
    EXPECT_EQ(result == IDOK, c.accepted) << c.safe;
    EXPECT_EQ(messages.size(), c.accepted ? 0u : 1u);
    // A refused OK has already written the typed numbers into the record: 10 and 30 are there
    // although the dialog stays open.
    EXPECT_NEAR(d.m_Toolpath.SafeZ, c.safeZ, 1e-9);
    EXPECT_NEAR(d.m_Toolpath.HomeZ, c.homeZ, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Origins, ProfilingSafeZ,
                         ::testing::Values(SafeCase{0, "-20", "10", true, 20, 20},
                                           SafeCase{0, "10", "30", false, 10, 30},
                                           SafeCase{0, "10.01", "0", true, 10.01, 10.01},
                                           SafeCase{1, "0.5", "0", true, 0.5, 0.5},
                                           SafeCase{1, "0", "5", false, 0, 5}));

TEST_F(ProfilingDialogTest, TooDeepAsksAndNoKeepsTheDialog)
{
    p.square->Select(TRUE, 0);
    d.m_Toolpath.MainTool = SlotDrill(3);
    answer = IDNO;
    Run(d,
        [&]
        {
            // 12 is deeper than the sheet of 10. That is a question and not an error: No keeps the
            // dialog open, Yes goes on with 12 as typed.
            Type(d, CDlgToolpathBase::IDC_FINAL_DEPTH, "12");
            Click(d, IDOK);
            EXPECT_TRUE(d.isVisible());
            answer = IDYES;
            Click(d, IDOK);
        });
    // The second click asks again. The first answer is not remembered.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("Final Depth is greater"), std::string::npos);
    EXPECT_EQ(d.m_Toolpath.FinalDepth, 12);
}

TEST_F(ProfilingDialogTest, ParameterFilesCarryTheRecord)
{
    TempDir dir;
    const std::string path = dir.file("Outline.pt1");
    std::vector<std::string> filters;
    // Answers both the save and the load with the same path and notes the filter of each call. A
    // name is proposed for saving, so it is checked only there.
    ToolpathDialogSeams().chooseFile =
        [&](QWidget*, bool save, const CString& proposed, const CString& filter)
    {
        filters.push_back(filter.GetString());
        if (save)
        {
            EXPECT_EQ(proposed, "Profiling.pt1");
        }
        return CString(path.c_str());
    };
    d.m_Toolpath.MainTool = SlotDrill(4);
    d.m_Toolpath.MainTool.Nome = "Saved tool";
    Run(d,
        [&]
        {
            Type(d, CDlgToolpathBase::IDC_FINAL_DEPTH, "7.5");
            // The depth has been typed but not confirmed with OK, so saving must read the fields
            // first for 7.5 to reach the file.
            Click(d, CDlgToolpathBase::IDC_SAVE_PARAMETERS);
        });
    // A fresh dialog on the same sheet would show a depth of 10 and no tool, so 7.50 and the
    // tool's name can only come from the file.
    CDlgProfilingToolpath other;
    other.m_pDrawing = &p.cam();
    other.ResetToDefaults();
    Run(other,
        [&]
        {
            Click(other, CDlgToolpathBase::IDC_LOAD_PARAMETERS);
            EXPECT_EQ(Text(other, CDlgToolpathBase::IDC_FINAL_DEPTH), "7.50");
            EXPECT_EQ(Item<QLabel>(other, CDlgToolpathBase::IDC_TOOL_LABEL)->text(), "Saved tool");
        });
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0], "Profiling Tool Path parameters .pt1 (*.pt1)|*.pt1||");

    // a file that cannot be read keeps the values
    WriteWholeFile(path, "damaged");
    // The record still holds 7.5 from the first load. The failed load must leave it alone and
    // report itself with a message.
    Run(other, [&] { Click(other, CDlgToolpathBase::IDC_LOAD_PARAMETERS); });
    EXPECT_EQ(other.m_Toolpath.FinalDepth, 7.5);
    EXPECT_FALSE(messages.empty());
}

// The pre-drilling dialog is answered by the test.
class PreDrillProfiling : public CDlgProfilingToolpath
{
public:
    using CDlgProfilingToolpath::CDlgProfilingToolpath;
    int runs = 0;
    bool accept = false;

protected:
    // Counts the calls and acts the user's part: accepting puts a tool into the record, as the
    // caller expects after true, while cancelling leaves the record untouched.
    bool RunPreDrilling(CToolpath* record) override
    {
        ++runs;
        if (accept)
            record->PreDrillTool = SlotDrill(2);
        return accept;
    }
};

TEST_F(CamDialogsTest, PreDrillTickWithoutToolAsksForTheToolAndCancelClearsIt)
{
    CamProject p;
    for (bool accept : {false, true})
    {
        PreDrillProfiling d;
        d.m_pDrawing = &p.cam();
        d.ResetToDefaults();
        d.accept = accept;
        Run(d,
            [&]
            {
                // There is no pre-drilling tool yet, so the tick opens the tool dialog at once. If
                // that is cancelled, the tick is taken back.
                Item<QCheckBox>(d, CDlgToolpathBase::IDC_PRE_DRILL)->click();
                EXPECT_EQ(Item<QCheckBox>(d, CDlgToolpathBase::IDC_PRE_DRILL)->isChecked(), accept);
            });
        // Taking the tick back must not count as another click by the user, or the dialog would be
        // opened a second time.
        EXPECT_EQ(d.runs, 1);
        // Run closes this dialog without OK, so the flag must be in the record without it.
        EXPECT_EQ(d.m_Toolpath.PreDrill, accept ? 1 : 0);
    }
}

TEST_F(CamDialogsTest, PreDrillingDialogConvertsAndOffersBridgePlunges)
{
    CToolpath record;
    record.PlungeClearance = 2.54;
    for (bool bridges : {true, false})
    {
        // The third argument selects inches, the last one whether plunges at the bridges are
        // offered. 2.54 mm then shows as 0.10000.
        CDlgPreDrilling d(nullptr, record, true, bridges);
        const int result =
            Run(d,
                [&]
                {
                    EXPECT_EQ(Text(d, CDlgPreDrilling::IDC_CLEARANCE), "0.10000");
                    EXPECT_EQ(d.GetDlgItem(CDlgPreDrilling::IDC_BRIDGE_PLUNGES)->isEnabled(), bridges);
                    // no tool yet: OK stays off
                    EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
                    ToolpathDialogSeams().selectTool = [](QWidget*, CTool* t)
                    {
                        *t = SlotDrill(2);
                        return true;
                    };
                    Click(d, CDlgPreDrilling::IDC_SELECT_TOOL);
                    EXPECT_TRUE(d.GetDlgItem(IDOK)->isEnabled());
                    Type(d, CDlgPreDrilling::IDC_CLEARANCE, "0.2");
                    Item<QCheckBox>(d, CDlgPreDrilling::IDC_PECK)->click();
                    Click(d, IDOK);
                });
        EXPECT_EQ(result, IDOK);
        // 0.2 in comes back as 5.08 mm, because the record holds millimetres whatever the dialog
        // shows.
        EXPECT_NEAR(d.m_Toolpath.PlungeClearance, 5.08, 1e-9);
        EXPECT_EQ(d.m_Toolpath.PreDrillPeck, 1);
        EXPECT_GE(d.m_Toolpath.PreDrillTool.Tipo, 0);
    }
}

TEST_F(CamDialogsTest, AlongVectorCountsCurvesAndRegions)
{
    CamProject p;
    CDlgAlongVectorToolpath d;
    d.m_pDrawing = &p.cam();
    d.ResetToDefaults();
    d.m_Toolpath.MainTool = SlotDrill(3);
    p.groove->Select(TRUE, 0);
    p.square->Select(TRUE, 0);
    // a point is no vector
    p.C().GetAt(p.C().GetSize() - 1)->Select(TRUE, 0);
    // Here curves count as well as regions, unlike in the profiling dialog, so groove and square
    // make 2 and the point is left out.
    EXPECT_EQ(d.CountSelected(), 2);
    EXPECT_EQ(Run(d,
                  [&]
                  {
                      EXPECT_EQ(Item<QLabel>(d, CDlgToolpathBase::IDC_SELECTION_LABEL)->text(),
                                "2 selected Vector(s)");
                      Click(d, IDOK);
                  }),
              IDOK);
    // The square comes first although the groove was selected before it: the ids do not follow the
    // order of selecting.
    EXPECT_EQ(d.m_Toolpath.ObjectIds, (std::vector<std::int32_t>{p.square->id, p.groove->id}));
}

// ---- 154 ----

TEST_F(CamDialogsTest, NestingSettingsShowAndReturnTheFourValues)
{
    CDialNestingSettings d;
    // The numbers are list positions: 3 is Very High and 2 is Top side.
    d.m_iPrecision = 3;
    d.m_iPlacement = 2;
    d.m_bPartInPart = TRUE;
    EXPECT_EQ(Run(d,
                  [&]
                  {
                      auto* precision = Item<QComboBox>(d, CDialNestingSettings::IDC_PRECISION);
                      EXPECT_EQ(precision->currentText(), "Very High");
                      EXPECT_EQ(Item<QComboBox>(d, CDialNestingSettings::IDC_PLACEMENT)->currentText(),
                                "Top side");
                      EXPECT_TRUE(Item<QCheckBox>(d, CDialNestingSettings::IDC_PART_IN_PART)->isChecked());
                      // Two values are changed and two left alone, so the test also shows that
                      // untouched ones come back as they went in.
                      precision->setCurrentIndex(0);
                      Item<QCheckBox>(d, CDialNestingSettings::IDC_ROTATE_180)->click();
                      Click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(d.m_iPrecision, 0);
    EXPECT_EQ(d.m_iPlacement, 2);
    EXPECT_TRUE(d.m_bRotate180);
    EXPECT_TRUE(d.m_bPartInPart);
}

// ---- snap bar ----

TEST_F(CamDialogsTest, SnapBarRunsTheViewsSwitches)
{
    CamProject p;
    CViewCam view(p.doc.get());
    // The switches are set before the bar is built, because the bar is expected to show the view's
    // state from the start.
    view.m_snap.m_bGridSnap = 0;
    view.m_snap.m_bPolarSnap = 1;
    // The parent is declared before the bar, so the bar is destroyed first and the parent does not
    // delete it a second time.
    QWidget band;
    CSnapBarCam bar(&view, &band);
    // The bar enters itself in the view when it is built. That is how a command given to the view
    // can reach the buttons.
    EXPECT_EQ(view.m_pSnapBar, &bar);
    CGradientButton* snap = bar.GetButton(1877);
    ASSERT_NE(snap, nullptr);
    EXPECT_FALSE(snap->GetCheck());
    EXPECT_TRUE(bar.GetButton(1459)->GetCheck());
    QTest::mouseClick(snap, Qt::LeftButton);
    // Lets events queued by the click run before the states are compared.
    QApplication::processEvents();
    // grid snap on turns polar off
    EXPECT_EQ(view.m_snap.m_bGridSnap, 1);
    EXPECT_EQ(view.m_snap.m_bPolarSnap, 0);
    EXPECT_TRUE(snap->GetCheck());
    EXPECT_FALSE(bar.GetButton(1459)->GetCheck());
    // a switch changed by the view's command shows on the bar
    view.OnSnapCommand(33156);
    EXPECT_TRUE(bar.GetButton(1457)->GetCheck());
    // An id the view does not know as a snap command is answered with false.
    EXPECT_FALSE(view.OnSnapCommand(12345));
}
} // namespace

namespace
{
// Pictures of the dialogs for a person to look at (not compared).
TEST_F(CamDialogsTest, Screenshots)
{
    CamProject p;
    p.square->Select(TRUE, 0);
    CDlgAddBridgesRegions bridges;
    bridges.m_pDrawing = &p.cam();
    // With the selected regions as target, the Select button and the count of regions appear in
    // the picture too.
    bridges.Target = 1;
    Run(bridges,
        [&] {
            // The picture is taken inside the running dialog, when its controls are filled and
            // shown. The one thing checked is that the file could be written.
            EXPECT_TRUE(
                bridges.grab().save(QString::fromStdString(ArtifactsFolder() + "cam_bridges_dialog.png")));
        });
    CDlgProfilingToolpath profiling;
    profiling.m_pDrawing = &p.cam();
    profiling.ResetToDefaults();
    // A tool is set so that the picture shows its name and not the text for an undefined tool.
    profiling.m_Toolpath.MainTool = SlotDrill(6);
    profiling.m_Toolpath.MainTool.Nome = "Slot drill 6 mm";
    Run(profiling,
        [&]
        {
            EXPECT_TRUE(profiling.grab().save(
                QString::fromStdString(ArtifactsFolder() + "cam_profiling_dialog.png")));
        });
    CDlgBridgeParams params;
    params.m_pDrawing = &p.cam();
    Run(params,
        [&] {
            EXPECT_TRUE(
                params.grab().save(QString::fromStdString(ArtifactsFolder() + "cam_bridge_params.png")));
        });
}
} // namespace
