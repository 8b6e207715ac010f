// The spar dialog on the box project (five formers): presets, the twin's rules, the live
// list and Cancel, percent conversions, the placement controls, the custom path's length
// rule, dropped handles and the remembered section.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/IniFile.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialSpar.h"
#include "platform/ui/MessageBox.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// Runs CDialSpar modally on a freshly loaded box project and checks both its controls and the
// spars it puts in project->Spars. A test passes Run a lambda that works the controls through the
// helpers below and finishes by clicking IDOK or IDCANCEL. The dialog edits the project's list
// while it is open, so S(i) inside the lambda shows the live state and the same call after Run
// shows what OK or Cancel left behind. Message boxes are answered by a handler that records their
// text in messages, so none waits for a user.
class DialSparTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        project = LoadBox();
        ASSERT_TRUE(project);
        // The tests rely on five formers: indices 0 to 4 in the list, typed as 1 to 5 in the
        // dialog's former edits.
        ASSERT_EQ(project->Formers.GetSize(), 5);
        ASSERT_TRUE(project->UpdateFormers(true, -1));
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
    }
    void TearDown() override
    {
        // The message handler captures this, and a custom path editor set by a test captures that
        // test's locals. They live in static hooks that outlast the fixture, so they are emptied
        // here before the next test can call into dead objects.
        SetMessageBoxHandler({});
        CDialSpar::SetCustomPathEditor({});
        CDialSpar::SetNotAlignedEditor({});
        // The project goes before the base fixture takes down what it set up, the reverse of the
        // order in SetUp.
        project.reset();
        BoxProjectTest::TearDown();
    }
    // The dialog for a new spar (preset -1 none) or the spar at index, run with the actions;
    // the actions end it.
    INT_PTR Run(int preset, int editIndex, const std::function<void(CDialSpar&)>& actions)
    {
        // The dialog is local to one call, so what a test wants from d has to be read inside the
        // actions. After Run returns, the project, the options and messages are what remains to
        // check.
        CDialSpar d(options);
        d.m_pProgetto = project.get();
        // With a negative index the dialog keeps its own defaults and opens for a new spar; an
        // index of 0 or more switches it to editing that entry of project->Spars.
        if (editIndex >= 0)
        {
            d.m_bNewSpar = 0;
            d.m_nSparIndex = editIndex;
        }
        d.m_nPreset = preset;
        return RunModal(d, [&] { actions(d); });
    }
    static void Click(CDialSpar& d, int id) { d.GetDlgItemAs<QPushButton>(id)->click(); }
    // Clicks the box when its state differs, so the dialog's click handling runs as it would for a
    // user. A box already in the wanted state is left alone and triggers nothing.
    static void Check(CDialSpar& d, int id, bool on)
    {
        auto* c = d.GetDlgItemAs<QCheckBox>(id);
        if (c->isChecked() != on)
            c->click();
    }
    static CEditDoubleUM* UM(CDialSpar& d, int id) { return d.GetDlgItemAs<CEditDoubleUM>(id); }
    // Looks the spar up at the moment of the call. Prefer this to a kept reference, because Update
    // and Cancel can remove spars from the list.
    CSpar& S(int i) { return *project->Spars.GetAt(i); }

    std::unique_ptr<CProgetto> project;
    CPreviewCustomization options;
    std::vector<std::string> messages;
};

TEST_F(DialSparTest, PresetsMakeTheirSparsAndTwins)
{
    // Expected result of one preset. Kind and perc 1 describe the twin and are compared when count
    // is 2, so the -1 and 0 in the single-spar rows are fillers.
    struct Row
    {
        int preset;
        int count;
        int kind0, kind1;
        double perc0, perc1;
    };
    // In the first two rows the twin sits at the mirrored fraction, 1 - 0.25 = 0.75, with the same
    // kind. In the third the fraction stays 0.5 and the kind changes from 4 to 3 instead.
    const Row rows[] = {
        {9, 2, 1, 1, 0.25, 0.75}, {10, 2, 2, 2, 0.25, 0.75}, {11, 2, 4, 3, 0.5, 0.5},
        {12, 2, 8, 7, 0.0, 0.0},  {13, 1, 1, -1, 0.5, 0},    {14, 1, 2, -1, 0.5, 0},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.preset);
        // The previous row ended with OK and left its spars in the list, so they go first;
        // otherwise S(0) would be the old spar and the count would be too high.
        project->Spars.RemoveAll();
        EXPECT_EQ(Run(r.preset, -1,
                      [&](CDialSpar& d)
                      {
                          // A preset fixes the kind, hence the disabled combo box.
                          EXPECT_FALSE(d.GetDlgItem(CDialSpar::IDC_KIND)->isEnabled());
                          Click(d, IDOK);
                      }),
                  IDOK);
        ASSERT_EQ(project->Spars.GetSize(), r.count);
        EXPECT_EQ(S(0).TipoPosizionamento, r.kind0);
        // The 8 and 7 pair is not compared by PosPerc; its 0.0 entries in the table are
        // placeholders.
        if (r.kind0 != 8)
        {
            EXPECT_NEAR(S(0).PosPerc, r.perc0, 1e-9);
        }
        if (r.count == 2)
        {
            EXPECT_EQ(S(1).TipoPosizionamento, r.kind1);
            if (r.kind0 != 8)
            {
                EXPECT_NEAR(S(1).PosPerc, r.perc1, 1e-9);
            }
            EXPECT_EQ(S(1).Nome, CString(S(0).Nome + " - Mirrored"));
            EXPECT_NE(S(0).GetId(), S(1).GetId());
        }
        // A preset spar spans the whole box by default, from former index 0 to index 4.
        EXPECT_EQ(S(0).IndOrdinataFrom, 0);
        EXPECT_EQ(S(0).IndOrdinataTo, 4);
    }
}

TEST_F(DialSparTest, FreeSparTwinFollowsUpdatesAndCancelRestoresTheList)
{
    // One spar there before the dialog.
    project->Spars.AddNew()->Nome = "Keel";
    // A count of 1 here puts the new spar at index 1 and its twin at index 2, behind Keel at index
    // 0.
    const int before = project->Spars.GetSize();
    Run(-1, -1,
        [&](CDialSpar& d)
        {
            // Added at once; X 0 at both formers makes no twin.
            EXPECT_EQ(project->Spars.GetSize(), before + 1);
            // With X at 0 the mirrored spar would lie exactly on the original, so the ticked box
            // adds nothing to the list on this Update.
            Check(d, CDialSpar::IDC_MIRROR, true);
            Click(d, CDialSpar::IDC_UPDATE);
            EXPECT_EQ(project->Spars.GetSize(), before + 1);
            UM(d, CDialSpar::IDC_X_FROM)->SetValue(20.0);
            UM(d, CDialSpar::IDC_X_TO)->SetValue(10.0);
            d.GetDlgItemAs<CEditDouble>(CDialSpar::IDC_ANGLE_FROM)->SetValue(30.0);
            d.GetDlgItemAs<QComboBox>(CDialSpar::IDC_SHAPE)->setCurrentIndex(1);
            Click(d, CDialSpar::IDC_UPDATE);
            ASSERT_EQ(project->Spars.GetSize(), before + 2);
            // This reference is good until the twin is taken out again by the Update with the
            // mirror box cleared; nothing below that point may use it.
            const CSpar& twin = S(before + 1);
            EXPECT_NEAR(twin.PosXMM_From, -20.0, 1e-9);
            EXPECT_NEAR(twin.PosXMM_To, -10.0, 1e-9);
            // Mirroring left to right turns an angle into 180 minus itself: 30 becomes 150. Shape
            // 1 likewise becomes its opposite, 3.
            EXPECT_NEAR(twin.Angolo_From, 150.0, 1e-9);
            EXPECT_EQ(twin.Forma, 3);
            EXPECT_EQ(d.m_nMirrorIndex, before + 1);
            Check(d, CDialSpar::IDC_MIRROR, false);
            Click(d, CDialSpar::IDC_UPDATE);
            EXPECT_EQ(project->Spars.GetSize(), before + 1);
            // The index has to fall back to -1 together with the removal, or the next Update would
            // address a twin that is no longer in the list.
            EXPECT_EQ(d.m_nMirrorIndex, -1);
            // The twin is put back so that Cancel has two added spars to take out, not just one.
            Check(d, CDialSpar::IDC_MIRROR, true);
            Click(d, CDialSpar::IDC_UPDATE);
            EXPECT_EQ(project->Spars.GetSize(), before + 2);
            Click(d, IDCANCEL);
        });
    ASSERT_EQ(project->Spars.GetSize(), before);
    EXPECT_EQ(S(0).Nome, CString("Keel"));
}

TEST_F(DialSparTest, EditModeHidesTheMirrorAndCancelRestoresEveryField)
{
    CSpar* s = project->Spars.AddNew();
    s->Nome = "Side";
    s->TipoPosizionamento = 4;
    s->PosPerc = 0.3;
    s->WidthMM = 6;
    s->IndOrdinataFrom = 1;
    s->IndOrdinataTo = 3;
    // The spar stores its end formers both as indices and as ids, so the test sets the two
    // consistently: index 1 with the id of the former at 1, index 3 with the id of the former at
    // 3.
    s->IdOrdinataFrom = project->Formers.GetAt(1)->GetId();
    s->IdOrdinataTo = project->Formers.GetAt(3)->GetId();
    const int id = s->GetId();
    Run(-1, 0,
        [&](CDialSpar& d)
        {
            EXPECT_FALSE(d.GetDlgItem(CDialSpar::IDC_MIRROR)->isVisible());
            EXPECT_EQ(d.GetDlgItemAs<QLineEdit>(CDialSpar::IDC_NAME)->text(), QString("Side"));
            d.GetDlgItemAs<QLineEdit>(CDialSpar::IDC_NAME)->setText("Changed");
            // The edit holds percent and the spar a fraction, so 70 is stored as 0.7. The former
            // edit below counts from 1, so typing 1 gives index 0.
            d.GetDlgItemAs<CEditDoublePos>(CDialSpar::IDC_PERC)->SetValue(70.0);
            d.GetDlgItemAs<CEditDoubleUMPos>(CDialSpar::IDC_WIDTH)->SetValue(12.0);
            d.GetDlgItemAs<CEditIntPos>(CDialSpar::IDC_FROM)->SetValue(1);
            Click(d, CDialSpar::IDC_UPDATE);
            // Update changes the existing spar in place; a second entry here would mean edit mode
            // had added one as for a new spar.
            ASSERT_EQ(project->Spars.GetSize(), 1);
            EXPECT_EQ(S(0).Nome, CString("Changed"));
            EXPECT_NEAR(S(0).PosPerc, 0.7, 1e-9);
            EXPECT_EQ(S(0).IndOrdinataFrom, 0);
            Click(d, IDCANCEL);
        });
    ASSERT_EQ(project->Spars.GetSize(), 1);
    EXPECT_EQ(S(0).Nome, CString("Side"));
    EXPECT_NEAR(S(0).PosPerc, 0.3, 1e-12);
    EXPECT_NEAR(S(0).WidthMM, 6.0, 1e-12);
    EXPECT_EQ(S(0).IndOrdinataFrom, 1);
    EXPECT_EQ(S(0).IndOrdinataTo, 3);
    // The id must survive too, since it identifies the spar independently of its place in the
    // list.
    EXPECT_EQ(S(0).GetId(), id);
}

TEST_F(DialSparTest, PercentSwitchesConvertBothFormersBothWays)
{
    Run(-1, -1,
        [&](CDialSpar& d)
        {
            d.GetDlgItemAs<CEditIntPos>(CDialSpar::IDC_FROM)->SetValue(2);
            d.GetDlgItemAs<CEditIntPos>(CDialSpar::IDC_TO)->SetValue(4);
            UM(d, CDialSpar::IDC_X_FROM)->SetValue(10.0);
            UM(d, CDialSpar::IDC_X_TO)->SetValue(-5.0);
            UM(d, CDialSpar::IDC_Y_FROM)->SetValue(4.0);
            UM(d, CDialSpar::IDC_Y_TO)->SetValue(8.0);
            // Typed formers 2 and 4 are list indices 1 and 3. Each end is converted with the size
            // of its own former, so a mix-up of the two would show in the X values.
            const COrdinata& a = *project->Formers.GetAt(1);
            const COrdinata& b = *project->Formers.GetAt(3);
            // The half width is a divisor in the expected percentages, so a degenerate former
            // stops the test here.
            ASSERT_GT(a.HalfWidthMM, 1.0);
            ASSERT_GT(b.HeightMM, 1.0);
            Check(d, CDialSpar::IDC_X_PERC, true);
            Check(d, CDialSpar::IDC_Y_PERC, true);
            // X is a percentage of the half width and keeps its sign, so -5 mm stays negative. The
            // tolerance of 0.006 leaves room for a value rounded to two decimals, which is off by
            // at most 0.005.
            EXPECT_NEAR(UM(d, CDialSpar::IDC_X_FROM)->GetValue(TRUE), 100.0 * 10.0 / a.HalfWidthMM, 0.006);
            EXPECT_NEAR(UM(d, CDialSpar::IDC_X_TO)->GetValue(TRUE), 100.0 * -5.0 / b.HalfWidthMM, 0.006);
            EXPECT_NEAR(UM(d, CDialSpar::IDC_Y_TO)->GetValue(TRUE), 100.0 * b.NormalizeY(8.0), 0.006);
            EXPECT_EQ(d.GetDlgItemAs<QLabel>(CDialSpar::IDC_X_UNIT_FROM)->text(), QString("%"));
            Check(d, CDialSpar::IDC_X_PERC, false);
            Check(d, CDialSpar::IDC_Y_PERC, false);
            // The way back carries the rounding of the percentage with it. The tolerance is 0.01
            // percent of the half width: for a half width of 30 mm that would be 0.003 mm.
            EXPECT_NEAR(UM(d, CDialSpar::IDC_X_FROM)->GetValue(), 10.0, 0.01 * a.HalfWidthMM / 100);
            EXPECT_NEAR(UM(d, CDialSpar::IDC_X_TO)->GetValue(), -5.0, 0.01 * b.HalfWidthMM / 100);
            EXPECT_NEAR(UM(d, CDialSpar::IDC_Y_FROM)->GetValue(), 4.0, 0.01);
            // Out of range percentages and an overflow clamp.
            Check(d, CDialSpar::IDC_X_PERC, true);
            // 900 percent is a fraction of 9.0, which is cut to the limit of 3.0. Four hundred
            // nines exceed the largest double, about 1.8e308, so a plain conversion would give
            // infinity and spread through the spar's geometry.
            UM(d, CDialSpar::IDC_X_FROM)->setText("900");
            UM(d, CDialSpar::IDC_X_TO)->setText(QString(400, '9'));
            d.GetDlgItemAs<CEditDoublePos>(CDialSpar::IDC_PERC)->setText(QString(400, '9'));
            // Reads the edits into d.m_spar directly, so the clamped values can be checked without
            // an Update.
            d.ControlsToSpar(false);
            EXPECT_EQ(d.m_spar.PosXPerc_From, 3.0);
            EXPECT_TRUE(std::isfinite(d.m_spar.PosXPerc_To));
            EXPECT_LE(d.m_spar.PosPerc, 1.0);
            Click(d, IDCANCEL);
        });
    EXPECT_EQ(project->Spars.GetSize(), 0);
}

TEST_F(DialSparTest, PlacementControlsPerKind)
{
    struct Row
    {
        int kind;
        bool percShown, xEnabled, yEnabled, offsetEnabled, topShown, radialShown, customShown, notAlignShown;
    };
    const Row rows[] = {
        {0, false, true, true, false, true, false, true, false},
        {1, true, false, false, true, false, true, false, true},
        {5, true, false, false, true, false, true, false, true},
        {7, false, false, true, true, true, false, false, true},
    };
    Run(-1, -1,
        [&](CDialSpar& d)
        {
            auto* kind = d.GetDlgItemAs<QComboBox>(CDialSpar::IDC_KIND);
            // Qt reports a widget as visible when its parents are shown as well, so these checks
            // have to run while the dialog is open.
            auto visible = [&](int id) { return d.GetDlgItem(id)->isVisible(); };
            auto enabled = [&](int id) { return d.GetDlgItem(id)->isEnabled(); };
            for (const Row& r : rows)
            {
                SCOPED_TRACE(r.kind);
                kind->setCurrentIndex(r.kind);
                // setCurrentIndex does not emit the activated signal of a user's choice, and emits
                // no change at all when the index is already current. The direct call refreshes
                // the controls in either case.
                d.UpdatePlacementControls();
                EXPECT_EQ(visible(CDialSpar::IDC_PERC), r.percShown);
                EXPECT_EQ(enabled(CDialSpar::IDC_X_FROM), r.xEnabled);
                EXPECT_EQ(enabled(CDialSpar::IDC_Y_TO), r.yEnabled);
                EXPECT_EQ(enabled(CDialSpar::IDC_OFFSET_END), r.offsetEnabled);
                EXPECT_EQ(visible(CDialSpar::IDC_STRAIGHT_TOP), r.topShown);
                EXPECT_EQ(visible(CDialSpar::IDC_STRAIGHT_RADIAL), r.radialShown);
                EXPECT_EQ(visible(CDialSpar::IDC_CUSTOM_PATH), r.customShown);
                EXPECT_EQ(visible(CDialSpar::IDC_NOT_ALIGN), r.notAlignShown);
            }
            // Kind 7 ticks side, clears top and disables both; back to 0 they are usable.
            EXPECT_TRUE(d.IsDlgButtonChecked(CDialSpar::IDC_STRAIGHT_SIDE));
            EXPECT_FALSE(d.IsDlgButtonChecked(CDialSpar::IDC_STRAIGHT_TOP));
            EXPECT_FALSE(enabled(CDialSpar::IDC_STRAIGHT_SIDE));
            kind->setCurrentIndex(0);
            d.UpdatePlacementControls();
            EXPECT_TRUE(enabled(CDialSpar::IDC_STRAIGHT_SIDE));
            EXPECT_TRUE(enabled(CDialSpar::IDC_STRAIGHT_TOP));
            kind->setCurrentIndex(3);
            d.UpdatePlacementControls();
            EXPECT_EQ(d.GetDlgItemAs<QLabel>(CDialSpar::IDC_PERC_LABEL)->text(),
                      QString("Percentual position on the Left side length :"));
            Click(d, IDCANCEL);
        });
}

TEST_F(DialSparTest, CustomPathNeedsMoreThanFiftyMillimetres)
{
    int editorRuns = 0;
    CDialSpar::SetCustomPathEditor(
        [&](CProgetto&, int, QWidget*)
        {
            ++editorRuns;
            return static_cast<INT_PTR>(IDCANCEL);
        });
    Run(-1, -1,
        [&](CDialSpar& d)
        {
            // Formers 4 and 5 stand 50 mm apart.
            d.GetDlgItemAs<CEditIntPos>(CDialSpar::IDC_FROM)->SetValue(4);
            d.GetDlgItemAs<CEditIntPos>(CDialSpar::IDC_TO)->SetValue(5);
            Check(d, CDialSpar::IDC_CUSTOM_PATH, true);
            EXPECT_FALSE(d.IsDlgButtonChecked(CDialSpar::IDC_CUSTOM_PATH));
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], "You cannot apply a custom Path on such a short path!");
            EXPECT_EQ(editorRuns, 0);
            // The end former is still 5, so the spar now runs over the whole box and is long
            // enough. Ticking the box then opens the editor once and clears the straight top
            // option, which does not go with a custom path.
            d.GetDlgItemAs<CEditIntPos>(CDialSpar::IDC_FROM)->SetValue(1);
            Check(d, CDialSpar::IDC_CUSTOM_PATH, true);
            EXPECT_TRUE(d.IsDlgButtonChecked(CDialSpar::IDC_CUSTOM_PATH));
            EXPECT_FALSE(d.IsDlgButtonChecked(CDialSpar::IDC_STRAIGHT_TOP));
            EXPECT_EQ(editorRuns, 1);
            EXPECT_TRUE(d.GetDlgItem(CDialSpar::IDC_SET_PATH)->isEnabled());
            Click(d, IDCANCEL);
        });
}

TEST_F(DialSparTest, DroppedHandleFillsTheEditsAndRebuildsUnlessCtrl)
{
    for (bool ctrl : {false, true})
    {
        SCOPED_TRACE(ctrl);
        project->Spars.RemoveAll();
        Run(-1, -1,
            [&](CDialSpar& d)
            {
                // The handlers compare the edit with the end whose former is shown. Index 0 is the
                // start of a new spar, so the From edits are the ones that may take a handle.
                ASSERT_EQ(d.GetShownFormer(), 0);
                // Plays the viewer's part: the drop position is stored where the handler looks for
                // it, and the handler is then called with 0, the value for a finished move. It
                // returns 1 when it took the drop and 0 when it ignored it.
                d.GetFormerPreview()->m_ptResult.x = 3.0;
                d.GetFormerPreview()->m_ptResult.y = 7.0;
                // The end edit does not belong to the start former.
                EXPECT_EQ(d.OnMovePointMessage(0, UM(d, CDialSpar::IDC_X_TO), ctrl), 0);
                EXPECT_EQ(d.OnMovePointMessage(0, UM(d, CDialSpar::IDC_X_FROM), ctrl), 1);
                EXPECT_NEAR(UM(d, CDialSpar::IDC_X_FROM)->GetValue(), 3.0, 1e-6);
                EXPECT_NEAR(UM(d, CDialSpar::IDC_Y_FROM)->GetValue(), 7.0, 1e-6);
                // With Ctrl the edits are filled but the spar in the list keeps its old 0.0;
                // without it the drop also rebuilds the spar.
                EXPECT_NEAR(S(0).PosXMM_From, ctrl ? 0.0 : 3.0, 1e-6);
                d.GetFormerPreview()->m_dResultAngle = 0.5;
                EXPECT_EQ(d.OnRotatePointMessage(0, d.GetDlgItem(CDialSpar::IDC_ANGLE_FROM), ctrl), 1);
                // The viewer gives the angle in radians and the spar holds degrees: 0.5 * 180 / pi
                // is about 28.65.
                EXPECT_NEAR(S(0).Angolo_From, ctrl ? 0.0 : 28.65, 0.01);
                Click(d, IDCANCEL);
            });
    }
}

// The handle of the focused angle edit starts at the typed angle and turns through the whole
// half-turn either way (it was handed radians where the viewer takes degrees).
TEST_F(DialSparTest, AngleHandleStartsAtTheTypedAngle)
{
    project->Spars.RemoveAll();
    Run(-1, -1,
        [&](CDialSpar& d)
        {
            ASSERT_EQ(d.GetShownFormer(), 0);
            auto* edit = d.GetDlgItemAs<CEditDouble>(CDialSpar::IDC_ANGLE_FROM);
            edit->SetValue(30.0, 2);
            // A widget gets the keyboard focus once its window is active, so the window is
            // activated first. Platforms that grant no focus skip the check, because the handle
            // belongs to the focused edit.
            d.activateWindow();
            QApplication::setActiveWindow(&d);
            edit->setFocus();
            if (!edit->hasFocus())
                GTEST_SKIP() << "no keyboard focus on this platform";
            // The value 1 asks for a handle to be set up, where 0 in the previous test delivered a
            // finished one.
            EXPECT_EQ(d.OnRotatePointMessage(1, edit, false), 1);
            CChildCadViewer* viewer = d.GetFormerPreview();
            EXPECT_EQ(viewer->m_nControlMode, 2);
            // The viewer's fields are in radians: the typed 30 degrees must appear as about
            // 0.5236, between limits of -pi and pi.
            EXPECT_NEAR(viewer->m_dAngle, 30.0 * std::numbers::pi / 180, 1e-9);
            EXPECT_NEAR(viewer->m_dAngleMin, -std::numbers::pi, 1e-9);
            EXPECT_NEAR(viewer->m_dAngleMax, std::numbers::pi, 1e-9);
            Click(d, IDCANCEL);
        });
}

TEST_F(DialSparTest, DefaultSparIsWrittenOnOkOnly)
{
    auto edit = [](CDialSpar& d)
    {
        Check(d, CDialSpar::IDC_TAPERED, true);
        d.GetDlgItemAs<CEditDoubleUMPos>(CDialSpar::IDC_WIDTH)->SetValue(5.0);
        d.GetDlgItemAs<CEditDoubleUMPos>(CDialSpar::IDC_HEIGHT_END)->SetValue(3.0);
    };
    Run(-1, -1,
        [&](CDialSpar& d)
        {
            edit(d);
            Click(d, IDCANCEL);
        });
    {
        CIniFile ini;
        // The default of -1 tells a missing key from a stored 0, so this proves that Cancel wrote
        // nothing.
        EXPECT_EQ(ini.GetInt("DefaultSpar", "Tapered", -1), -1);
    }
    Run(-1, -1,
        [&](CDialSpar& d)
        {
            edit(d);
            Click(d, IDOK);
        });
    {
        // A new CIniFile is opened after the dialog has closed, so the values come from what OK
        // stored and not from an object made earlier.
        CIniFile ini;
        EXPECT_EQ(ini.GetInt("DefaultSpar", "Tapered", -1), 1);
        EXPECT_NEAR(ini.GetDouble("DefaultSpar", "WidthMM", 0), 5.0, 1e-9);
        EXPECT_NEAR(ini.GetDouble("DefaultSpar", "HeightEndMM", 0), 3.0, 1e-9);
    }
    // The next dialog starts from them.
    Run(-1, -1,
        [&](CDialSpar& d)
        {
            EXPECT_TRUE(d.IsDlgButtonChecked(CDialSpar::IDC_TAPERED));
            EXPECT_NEAR(d.GetDlgItemAs<CEditDoubleUMPos>(CDialSpar::IDC_WIDTH)->GetValue(), 5.0, 1e-9);
            Click(d, IDCANCEL);
        });
}

TEST_F(DialSparTest, SparOverOneFormerAndTooFewFormers)
{
    Run(-1, -1,
        [&](CDialSpar& d)
        {
            d.GetDlgItemAs<CEditIntPos>(CDialSpar::IDC_FROM)->SetValue(9);
            d.GetDlgItemAs<CEditIntPos>(CDialSpar::IDC_TO)->SetValue(9);
            Click(d, CDialSpar::IDC_UPDATE);
            // There are five formers, so 9 is cut to 5, which is index 4, at both ends. A spar
            // that starts and ends on the same former is accepted, and the edit shows the
            // corrected number.
            EXPECT_EQ(S(0).IndOrdinataFrom, 4);
            EXPECT_EQ(S(0).IndOrdinataTo, 4);
            EXPECT_EQ(d.GetDlgItemAs<CEditIntPos>(CDialSpar::IDC_FROM)->GetValue(), 5);
            Click(d, IDOK);
        });
    EXPECT_EQ(project->Spars.GetSize(), 1);
    // One former: nothing is added.
    while (project->Formers.GetSize() > 1)
        project->Formers.RemoveAt(project->Formers.GetSize() - 1);
    project->Spars.RemoveAll();
    Run(-1, -1, [&](CDialSpar& d) { Click(d, IDCANCEL); });
    EXPECT_EQ(project->Spars.GetSize(), 0);
}

TEST_F(DialSparTest, PreviewsShowTheSparHighlighted)
{
    // The dialog gets the options when Run constructs it, so the spars have to be switched on
    // before that.
    options.Switches[CPreviewCustomization::kSpars] = 1;
    Run(9, -1,
        [&](CDialSpar& d)
        {
            d.GetDlgItemAs<QComboBox>(CDialSpar::IDC_FORMER)->setCurrentIndex(2);
            CGVKCurves* c = d.GetFormerDrawing()->curves.get();
            int highlighted = 0;
            for (int i = 0; i < c->GetSize(); ++i)
            {
                if (c->GetAt(i)->GetRegionFillColor() == 1)
                    ++highlighted;
            }
            // Preset 9 makes a spar and its twin, and both cross the former at index 2, so two
            // regions carry the highlight colour 1.
            EXPECT_EQ(highlighted, 2);
            EXPECT_GE(d.GetSectionDrawing()->curves->GetSize(), 2);
            d.GetDlgItemAs<QLineEdit>(CDialSpar::IDC_X_FROM)->setFocus();
            // Saving an image does not create folders, so the path is made first. The file name is
            // appended without a separator, so the macro has to end in one.
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog498.png"));
            Click(d, IDOK);
        });
}
} // namespace
