// The four sheeting dialogs and the straight sheeting warnings on the box project (five
// formers): ranges, run stamps from a fixed clock, the checks and their answers.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialSheeting.h"
#include "partdialogs/DialSheetingWarning.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The stamps the checks must tell apart all differ: 777 is written by a run, 5 was there before,
// and 0 is what a run with type 0 writes. Making two of them equal would let a wrong write pass
// unnoticed.
constexpr int kStamp = 777;
constexpr int kOldStamp = 5;

// Fixture for the sheeting dialogs. It replaces three static hooks, the stamp clock, the warning
// runner and the message box handler, so that a test runs without a user and with known stamps.
// The hooks outlive a test object, which is why SetUp and Reset install or clear them and TearDown
// empties them again.
class SheetingDialogs : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        project = LoadBox();
        ASSERT_TRUE(project);
        // The loops here and in the tests run to a fixed 5 and F does no bounds check, so another
        // former count has to stop the test at this point.
        ASSERT_EQ(project->Formers.GetSize(), 5);
        // The copy has to be taken before Reset, which restores the formers from it.
        loaded.CopyFrom(project->Formers);
        Reset();
        CDialSheeting::SetStampClock([] { return kStamp; });
        // The handler reads answer when a box is asked for, so a test can change the reply between
        // two runs. It captures this and therefore must not survive the fixture; TearDown replaces
        // it.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return answer;
            });
    }
    // The formers as loaded, every sheeting stamp old; no message seen.
    void Reset()
    {
        // Restoring comes before the stamp loop; the other way round the loaded stamps would
        // overwrite the 5s. It also brings back types, radii and thicknesses that an earlier case
        // in the same test changed.
        project->Formers.CopyFrom(loaded);
        messages.clear();
        answer = IDYES;
        // The runner is cleared here too, so a test that needs one must install it after calling
        // Reset.
        CDialSheeting::SetWarningRunner({});
        for (int i = 0; i < 5; ++i)
            for (int p = 0; p < 4; ++p)
            {
                F(i).TimeStampSpessoreCoperturaParteAvanti[p] = kOldStamp;
                F(i).TimeStampSpessoreCoperturaParteDietro[p] = kOldStamp;
            }
    }
    void TearDown() override
    {
        CDialSheeting::SetStampClock({});
        CDialSheeting::SetWarningRunner({});
        SetMessageBoxHandler({});
        project.reset();
        BoxProjectTest::TearDown();
    }
    // The index is 0-based while the dialogs and their messages count from 1: F(1) is the former
    // shown as #2.
    COrdinata& F(int i) { return *project->Formers.GetAt(i); }
    // The dialog of the part run with the range, thickness and type set, then OK pressed.
    bool RunWith(CDialSheeting& d, int from, int to, double thickness, int type)
    {
        d.m_pProgetto = project.get();
        bool applied = false;
        RunModal(d,
                 [&]
                 {
                     d.GetDlgItemAs<CEditIntPos>(CDialSheeting::IDC_FROM)->SetValue(from);
                     d.GetDlgItemAs<CEditIntPos>(CDialSheeting::IDC_TO)->SetValue(to);
                     d.GetDlgItemAs<CEditDoubleUMPos>(CDialSheeting::IDC_THICKNESS)->SetValue(thickness);
                     d.SetType(type);
                     applied = d.ApplyToProject();
                 });
        return applied;
    }
    std::unique_ptr<CProgetto> project;
    COrdinate loaded;
    std::vector<std::string> messages;
    int answer = IDYES;
};

TEST_F(SheetingDialogs, RunStampsJoinTheRangeAndLeaveItsEnds)
{
    struct Case
    {
        int from, to;
        int type;
        int stamp;
    };
    // 1-based ranges; ends keep their outer stamps, a single former keeps both.
    const Case cases[] = {{2, 4, 1, kStamp}, {3, 3, 1, kStamp}, {1, 5, 0, 0}, {2, 4, 0, 0}};
    for (const Case& c : cases)
    {
        Reset();
        CDialSideSheeting d;
        ASSERT_TRUE(RunWith(d, c.from, c.to, 2.0, c.type)) << c.from << ".." << c.to;
        EXPECT_EQ(d.m_bApplied, 1);
        for (int i = 0; i < 5; ++i)
        {
            // Converts the 1-based range to indices: 2..4 covers i = 1, 2, 3.
            const bool in = i >= c.from - 1 && i <= c.to - 1;
            // The side dialog writes part 2. The 0 expected outside the range is the type these
            // formers have when loaded.
            EXPECT_EQ(F(i).TipoCoperturaParte[2], in ? c.type : 0) << i;
            EXPECT_EQ(F(i).TimeStampSpessoreCoperturaParteAvanti[2],
                      in && i > c.from - 1 ? c.stamp : kOldStamp)
                << c.from << ".." << c.to << " former " << i;
            EXPECT_EQ(F(i).TimeStampSpessoreCoperturaParteDietro[2], in && i < c.to - 1 ? c.stamp : kOldStamp)
                << c.from << ".." << c.to << " former " << i;
            // Other parts untouched.
            EXPECT_EQ(F(i).TimeStampSpessoreCoperturaParteAvanti[0], kOldStamp);
        }
    }
}

TEST_F(SheetingDialogs, RangesAreClampedAndAnEmptyOneWritesNothing)
{
    struct Case
    {
        int from, to;
        bool applied;
        int shownFrom, shownTo;
    };
    // {9, 3} must end as 3..5, which is what swapping the ends and cutting 9 down to the five
    // formers gives. {0, 2} is raised to 1..2. In {7, 9} only the upper end is cut, so 7..5 is
    // empty, is refused, and stays visible in the controls.
    const Case cases[] = {{9, 3, true, 3, 5}, {0, 2, true, 1, 2}, {7, 9, false, 7, 5}};
    for (const Case& c : cases)
    {
        Reset();
        CDialSideSheeting d;
        EXPECT_EQ(RunWith(d, c.from, c.to, 2.0, 1), c.applied) << c.from << ".." << c.to;
        EXPECT_EQ(d.m_bApplied, c.applied ? 1 : 0);
        EXPECT_EQ(d.GetDlgItemAs<CEditIntPos>(CDialSheeting::IDC_FROM)->GetValue(), c.shownFrom);
        EXPECT_EQ(d.GetDlgItemAs<CEditIntPos>(CDialSheeting::IDC_TO)->GetValue(), c.shownTo);
        // Type 1 is written to formers that held 0, so the sum of the types counts the formers
        // written: 3 for 3..5 and 2 for 1..2. A refused range must give 0, not the -1 that 5 - 7 +
        // 1 would yield.
        int written = 0;
        for (int i = 0; i < 5; ++i)
            written += F(i).TipoCoperturaParte[2];
        EXPECT_EQ(written, c.applied ? c.shownTo - c.shownFrom + 1 : 0);
    }
}

TEST_F(SheetingDialogs, ThicknessFloorAndUnreadableValues)
{
    // typed and stored are read in pairs. Values under 0.5 are raised to 0.5 and the run still
    // applies. NaN needs its own case because every ordered comparison with it is false, so a
    // plain "less than 0.5" test would let it through.
    const double typed[] = {0.0, 0.2, std::numeric_limits<double>::quiet_NaN(), 2.5};
    const double stored[] = {0.5, 0.5, 0.5, 2.5};
    for (size_t k = 0; k < std::size(typed); ++k)
    {
        Reset();
        CDialSideSheeting d;
        ASSERT_TRUE(RunWith(d, 1, 5, typed[k], 1));
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_DOUBLE_EQ(F(i).SpessoreCoperturaParteMM[2], stored[k]) << typed[k];
            EXPECT_EQ(F(i).TipoCoperturaParte[2], 1);
        }
    }
}

TEST_F(SheetingDialogs, InitialTypeAndThicknessPerDialog)
{
    struct Case
    {
        int part;
        int perc;     // which rounding percentage is set on the probed former
        int probed;   // that former's index
        int typeWith; // initial type with it set
        double thickness;
    };
    // Five formers: the upper dialog probes trunc(4 * 2/3) = 2, the lower (4) / 2 = 2.
    const Case cases[] = {{0, 1, 2, 2, 3.0}, {1, 3, 2, 2, 3.0}, {2, 3, 2, 1, 3.0}, {3, 3, 2, 1, 1.0}};
    for (const Case& c : cases)
        for (bool set : {false, true})
        {
            Reset();
            // All percentages are zeroed first, so the one set below is the only possible cause of
            // a different initial type.
            for (int i = 0; i < 5; ++i)
                for (int p = 0; p < 4; ++p)
                    F(i).m_RaggioPerc[p] = 0.0;
            if (set)
                F(c.probed).m_RaggioPerc[c.perc] = 0.2;
            // The base class is built with the part number itself, which lets one loop cover the
            // four dialogs.
            CDialSheeting d(c.part);
            d.m_pProgetto = project.get();
            RunModal(d,
                     [&]
                     {
                         EXPECT_EQ(d.GetType(), set ? c.typeWith : 1) << c.part;
                         EXPECT_DOUBLE_EQ(
                             d.GetDlgItemAs<CEditDoubleUMPos>(CDialSheeting::IDC_THICKNESS)->GetValue(),
                             c.thickness);
                         EXPECT_EQ(d.GetDlgItemAs<CEditIntPos>(CDialSheeting::IDC_TO)->GetValue(), 5);
                     });
        }
    // Only the upper and lower dialogs offer the curved type.
    CDialSideSheeting side;
    // The controls are looked up on dialogs that were never run, so they must exist from
    // construction on.
    EXPECT_EQ(side.GetDlgItem(CDialSheeting::IDC_TYPE_CURVED), nullptr);
    CDialLowerSheeting lower;
    EXPECT_NE(lower.GetDlgItem(CDialSheeting::IDC_TYPE_CURVED), nullptr);
}

TEST_F(SheetingDialogs, FewerThanTwoFormersWriteNothing)
{
    // Removing index 1 over and over keeps the first former, which is then checked for having
    // stayed bare.
    while (project->Formers.GetSize() > 1)
        project->Formers.RemoveAt(1);
    CDialLowerSheeting d;
    d.m_pProgetto = project.get();
    RunModal(d, [&] { EXPECT_FALSE(d.ApplyToProject()); });
    EXPECT_EQ(d.m_bApplied, 0);
    EXPECT_EQ(F(0).TipoCoperturaParte[1], 0);
    // This dialog gets no project at all; applying must be refused in the same way as with a
    // single former.
    CDialLowerSheeting none;
    RunModal(none, [&] { EXPECT_FALSE(none.ApplyToProject()); });
    EXPECT_EQ(none.m_bApplied, 0);
}

TEST_F(SheetingDialogs, EveryWarningAnswer)
{
    struct Case
    {
        int answer;
        bool applied;
        int type;
        double thickness;
    };
    // Lower fillets of 4, 6, 8 mm on formers 2..4 against a straight sheeting of 1 mm.
    const Case cases[] = {
        {0, true, 1, 1.0}, {1, true, 1, 8.0}, {2, true, 2, 1.0}, {3, true, 1, 1.0}, {4, false, 0, 3.0}};
    for (const Case& c : cases)
    {
        Reset();
        for (int i = 0; i < 5; ++i)
        {
            // Index 3 gives 2 * 3 + 2 = 8 mm, the largest in range 2..4. The last former gets 10
            // mm, so a thickness of 10 after answer 1 would show that formers outside the range
            // were counted.
            F(i).RadiusMM[3] = 2.0 * i + 2.0;
            F(i).m_RaggioPerc[2] = 0.1;
        }
        std::string listed;
        // Installed after Reset, which would otherwise clear it. It stands in for the warning
        // dialog, keeps the list it is given and returns the answer of the case.
        CDialSheeting::SetWarningRunner(
            [&](int part, const CString& list, QWidget*)
            {
                EXPECT_EQ(part, CDialSheeting::kLower);
                listed = list.GetString();
                return c.answer;
            });
        CDialLowerSheeting d;
        EXPECT_EQ(RunWith(d, 2, 4, 1.0, 1), c.applied) << c.answer;
        // The list names formers 1-based and only those in the range: #5 has a 10 mm fillet but
        // must not appear.
        EXPECT_EQ(listed, "Formers list:  #2, #3, #4");
        for (int i = 1; i <= 3; ++i)
        {
            EXPECT_EQ(F(i).TipoCoperturaParte[1], c.type) << c.answer;
            EXPECT_DOUBLE_EQ(F(i).SpessoreCoperturaParteMM[1], c.thickness) << c.answer;
        }
        // Squaring reaches every former, outside the range too.
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(F(i).m_RaggioPerc[2], c.answer == 0 ? 0.0 : 0.1) << c.answer;
    }
}

TEST_F(SheetingDialogs, WarningCheckSkipsThinFilletsAndNoSheeting)
{
    bool asked = false;
    // Answer 4 makes a run return false, so a warning shown by mistake fails the run's own check
    // as well as the flag at the end.
    CDialSheeting::SetWarningRunner(
        [&](int, const CString&, QWidget*)
        {
            asked = true;
            return 4;
        });
    // 0.5 mm fillets are thinner than the 1.0 mm sheeting, so a straight type raises no warning.
    for (int i = 0; i < 5; ++i)
        F(i).RadiusMM[1] = 0.5;
    CDialUpperSheeting thin;
    EXPECT_TRUE(RunWith(thin, 1, 5, 1.0, 1));
    // 9.0 mm is well above the sheeting thickness; here the type alone, curved (2) or none (0),
    // must keep the warning away.
    for (int i = 0; i < 5; ++i)
        F(i).RadiusMM[1] = 9.0;
    CDialUpperSheeting curved;
    EXPECT_TRUE(RunWith(curved, 1, 5, 1.0, 2));
    CDialUpperSheeting none;
    EXPECT_TRUE(RunWith(none, 1, 5, 1.0, 0));
    EXPECT_FALSE(asked);
}

TEST_F(SheetingDialogs, EscapeOnTheWarningAppliesNothing)
{
    CDialSheetingWarning w(false);
    w.m_strFormerList = "Formers list:  #2";
    RunModal(w,
             [&]
             {
                 // A radio is already checked when the dialog opens, so Escape has to override
                 // that choice instead of returning it.
                 EXPECT_TRUE(w.GetDlgItemAs<QRadioButton>(CDialSheetingWarning::IDC_THICKER)->isChecked());
                 QTest::keyClick(&w, Qt::Key_Escape);
             });
    EXPECT_EQ(w.m_nOption, CDialSheetingWarning::kIgnoreAndSkip);
    // OK returns the chosen radio, in group order rather than id order.
    CDialSheetingWarning ok(true);
    RunModal(ok,
             [&]
             {
                 ok.GetDlgItemAs<QRadioButton>(CDialSheetingWarning::IDC_CURVED)->setChecked(true);
                 // Space on the focused button goes through the same click as a user's OK, so the
                 // reading of the radios is tested too.
                 QTest::keyClick(ok.GetDlgItem(IDOK), Qt::Key_Space);
             });
    EXPECT_EQ(ok.m_nOption, CDialSheetingWarning::kCurvedSheeting);
}

TEST_F(SheetingDialogs, MissingOrGarbagePicturesLeaveThemEmpty)
{
    // The folder is handed over with its trailing slash. It holds a single file with unusable
    // contents, and every other name is missing from it.
    const std::string pics = dir.file("pics") + "/";
    std::filesystem::create_directories(pics);
    std::ofstream(pics + "WLSA.tn1") << "not a drawing at all";
    g_strPicsFolder = pics.c_str();
    CDialSheetingWarning w(false);
    RunModal(w,
             [&]
             {
                 for (bool second : {false, true})
                 {
                     // A failed ASSERT leaves only the lambda, so the picture folder is still put
                     // back after the dialog ends.
                     ASSERT_TRUE(w.GetPicture(second)->curves);
                     EXPECT_EQ(w.GetPicture(second)->curves->CountNotErased(), 0);
                 }
             });
    // The folder name is global and points into this test's temporary directory, so it must not
    // stay set for later tests.
    g_strPicsFolder = "";
}

TEST_F(SheetingDialogs, SideDialogAsksWhereAnInternalSideWouldChange)
{
    for (int i = 0; i < 5; ++i)
    {
        F(i).TipoCoperturaParte[3] = 1;
        F(i).SpessoreCoperturaParteMM[3] = 1.0;
        F(i).TipoCoperturaParte[2] = 1;
        F(i).SpessoreCoperturaParteMM[2] = 2.0;
    }
    // Formers #2 and #4 keep an internal side inside the range 2..4, and #3 loses it. #1 and #5
    // have one too but lie outside, so the question has to list exactly "#2, #4".
    F(2).TipoCoperturaParte[3] = 0;
    answer = IDNO;
    CDialSideSheeting refused;
    EXPECT_FALSE(RunWith(refused, 2, 4, 3.0, 1));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("#2, #4"), std::string::npos) << messages[0];
    EXPECT_DOUBLE_EQ(F(1).SpessoreCoperturaParteMM[2], 2.0);
    // The same input is run again with the other reply; the 2.0 checked above shows that the
    // refused run had left the side as it was.
    answer = IDYES;
    CDialSideSheeting confirmed;
    EXPECT_TRUE(RunWith(confirmed, 2, 4, 3.0, 1));
    EXPECT_DOUBLE_EQ(F(1).SpessoreCoperturaParteMM[2], 3.0);
    // The same side thickness asks nothing.
    messages.clear();
    // The formers already hold 3.0 from the confirmed run, so the side would not change under the
    // internal sheeting.
    CDialSideSheeting same;
    EXPECT_TRUE(RunWith(same, 2, 4, 3.0, 1));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SheetingDialogs, InternalSideNeedsTheSameSideSheeting)
{
    struct Case
    {
        int sideType[5];
        double side[5];
        const char* refusal; // null: written
    };
    // In the first case formers #1 and #2 have no side sheeting. In the second, #3 has 3 mm
    // against 2 mm elsewhere. The newline after the last number is part of the search, so a longer
    // list such as "#1, #2, #3" would fail.
    const Case cases[] = {
        {{0, 0, 1, 1, 1}, {2, 2, 2, 2, 2}, "don't have a Side sheeting actually:\n#1, #2\n"},
        {{1, 1, 1, 1, 1}, {2, 2, 3, 2, 2}, "have a different Side sheeting actually:\n#3\n"},
        {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, nullptr},
    };
    for (const Case& c : cases)
    {
        Reset();
        for (int i = 0; i < 5; ++i)
        {
            F(i).TipoCoperturaParte[2] = c.sideType[i];
            F(i).SpessoreCoperturaParteMM[2] = c.side[i];
        }
        CDialInternalSideSheeting d;
        EXPECT_EQ(RunWith(d, 1, 5, 1.0, 1), c.refusal == nullptr);
        if (c.refusal)
        {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find(c.refusal), std::string::npos) << messages[0];
            EXPECT_EQ(F(0).TipoCoperturaParte[3], 0);
        }
        else
        {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(F(4).TipoCoperturaParte[3], 1);
        }
    }
}

TEST_F(SheetingDialogs, EscapeKeepsTheDialogOpenAndPreviewShowsTheFormer)
{
    CDialLowerSheeting d;
    d.m_pProgetto = project.get();
    RunModal(d,
             [&]
             {
                 // The key goes to the thickness edit, where the focus is while typing, and must
                 // not close the dialog from there.
                 QTest::keyClick(d.GetDlgItem(CDialSheeting::IDC_THICKNESS), Qt::Key_Escape);
                 EXPECT_TRUE(d.isVisible());
                 EXPECT_EQ(d.GetFormerCombo()->count(), 5);
                 EXPECT_GT(d.GetPreviewDrawing()->curves->CountNotErased(), 0);
                 d.GetDlgItemAs<CEditIntPos>(CDialSheeting::IDC_FROM)->SetValue(2);
                 d.GetDlgItemAs<CEditIntPos>(CDialSheeting::IDC_TO)->SetValue(3);
                 // Needed after the range is set from code; ticking the list-all box below
                 // refreshes the combo without such a call.
                 d.OnUpdatePreview();
                 EXPECT_EQ(d.GetFormerCombo()->count(), 2);
                 d.GetDlgItemAs<QCheckBox>(CDialSheeting::IDC_LIST_ALL)->setChecked(true);
                 EXPECT_EQ(d.GetFormerCombo()->count(), 5);
             });
    // The preview works on a copy: the project is untouched until applied.
    EXPECT_EQ(F(2).TipoCoperturaParte[1], 0);
}
TEST_F(SheetingDialogs, ShippedPicturesLoadAndThePictureOfTheWarning)
{
    // Set before the dialogs are built and cleared after the loop, since the folder name is shared
    // by all tests.
    g_strPicsFolder = HOLLAM_SHIPPED_PICS;
    for (bool upper : {false, true})
    {
        CDialSheetingWarning w(upper);
        w.m_strFormerList = "Formers list:  #2, #3, #4";
        RunModal(w,
                 [&]
                 {
                     for (bool second : {false, true})
                         EXPECT_GT(w.GetPicture(second)->curves->CountNotErased(), 0)
                             << CDialSheetingWarning::PictureFile(upper, second);
                     if (!upper)
                     {
                         w.resize(900, 460);
                         // QPixmap::save creates no folders, so the output path is made first. The
                         // file name is appended directly, so the macro has to end with a slash.
                         QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
                         EXPECT_TRUE(w.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog495.png"));
                     }
                 });
    }
    g_strPicsFolder = "";
}
} // namespace
