// The first part dialogs of the wizard: the initial formers (137), the preview options
// (192) and the space-evenly question (142).
#include "BoxFixture.h"
#include "ModalRun.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialInitialFormers.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "partdialogs/DialSpaceEvenly.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each test drives a dialog through RunModal: the lambda types into the controls and clicks a
// button, and the checks then look at the project or record the dialog was given. The box project
// is loaded afresh for each test of this fixture, but dialogs opened within one test share it, so
// each accepted OK replaces the formers left by the one before. The preview options are tested on
// a small record and the space-evenly question on the dialog's own members, both without a
// project.
class InitialFormers : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        // The result is not checked here, so each test of the fixture begins by asserting that the
        // project was loaded.
        project = LoadBox();
    }
    void TearDown() override
    {
        project.reset();
        BoxProjectTest::TearDown();
    }
    // The dialog with the typed values, OK pressed; the relative positions of the formers.
    std::vector<double> Layout(const char* count, const char* first, const char* last)
    {
        // The dialog is new on each call, so no typed value carries over from the previous row.
        CDialInitialFormers dialog(project.get());
        const INT_PTR r = RunModal(
            dialog,
            [&]
            {
                // The values go in as text, as a user would type them, so the reading and limiting
                // done by the edit controls is tested too.
                dialog.GetDlgItemAs<CEditIntPos>(CDialInitialFormers::IDC_COUNT)->setText(count);
                dialog.GetDlgItemAs<CEditDoubleUMPos>(CDialInitialFormers::IDC_FIRST)->setText(first);
                dialog.GetDlgItemAs<CEditDoubleUMPos>(CDialInitialFormers::IDC_LAST)->setText(last);
                QTest::mouseClick(dialog.GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
            });
        EXPECT_EQ(r, IDOK);
        std::vector<double> positions;
        for (int i = 0; i < project->Formers.GetSize(); ++i)
            positions.push_back(project->Formers.GetAt(i)->PosPerc);
        return positions;
    }
    std::unique_ptr<CProgetto> project;
};

TEST_F(InitialFormers, PlacementCases)
{
    ASSERT_TRUE(project);
    // The expected positions are fractions of this length: on 1000 mm a distance of 100 mm is 0.1.
    ASSERT_DOUBLE_EQ(project->LunghezzaMM, 1000.0);
    struct Row
    {
        const char *count, *first, *last;
        std::vector<double> expected;
    };
    // The first distance counts from the nose, the last from the tail, and the rest are spaced
    // evenly between: 100 and 100 with three formers give 0.1, 0.5 and 0.9. In the last row the
    // minus sign is dropped, so four formers run from 0.1 to 1.0 in steps of 0.3.
    const Row rows[] = {
        {"3", "100", "100", {0.1, 0.5, 0.9}},
        // Distances longer than the fuselage together both become 0.
        {"2", "600", "500", {0.0, 1.0}},
        // A count below 2 is raised to 2.
        {"1", "100", "200", {0.1, 0.8}},
        {"4", "-100", "0", {0.1, 0.4, 0.7, 1.0}},
    };
    for (const Row& r : rows)
    {
        const std::vector<double> got = Layout(r.count, r.first, r.last);
        // The sizes have to agree before the loop, which uses one index for both lists.
        ASSERT_EQ(got.size(), r.expected.size()) << r.count << " " << r.first << " " << r.last;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], r.expected[i], 1e-12) << r.count << " " << i;
    }
    const std::vector<double> ten = Layout("10", "0", "0");
    ASSERT_EQ(ten.size(), 10u);
    // Ten formers leave nine gaps, so the second one stands at 1/9.
    EXPECT_NEAR(ten[1], 1.0 / 9.0, 1e-12);
}

// The box's side outlines meet at the nose and at the tail: both distances open at 2 %.
TEST_F(InitialFormers, PointedEndsOpenAtTwoPercent)
{
    ASSERT_TRUE(project);
    CDialInitialFormers dialog(project.get());
    RunModal(dialog,
             [&]
             {
                 // Two percent of the 1000 mm length is 20 mm.
                 EXPECT_DOUBLE_EQ(dialog.m_dFirstMM, 20.0);
                 EXPECT_DOUBLE_EQ(dialog.m_dLastMM, 20.0);
                 EXPECT_EQ(dialog.m_nCount, 10);
                 QTest::mouseClick(dialog.GetDlgItemAs<QPushButton>(IDCANCEL), Qt::LeftButton);
             });
}

TEST_F(InitialFormers, HugeCountIsBounded)
{
    ASSERT_TRUE(project);
    // The typed number fits an int, so the dialog's own limit is what cuts it down; without the
    // limit OK would try to create that many formers.
    EXPECT_EQ(Layout("1000000000", "0", "0").size(), static_cast<size_t>(CDialInitialFormers::kMaxFormers));
}

TEST_F(InitialFormers, PreviewShowsThePlainPlacementAndLeavesTheProjectFormers)
{
    ASSERT_TRUE(project);
    const int before = project->Formers.GetSize();
    CDialInitialFormers dialog(project.get());
    RunModal(dialog,
             [&]
             {
                 dialog.GetDlgItemAs<QRadioButton>(1043)->click();
                 dialog.GetDlgItemAs<CEditIntPos>(CDialInitialFormers::IDC_COUNT)->setText("7");
                 dialog.OnPreview();
                 // The preview builds its formers in the dialog's working list. The project's list
                 // is compared after Cancel and has to keep its size.
                 EXPECT_EQ(dialog.GetWorkingFormers().GetSize(), 7);
                 // Even with another shape button pressed, the preview's inner formers keep
                 // ordinate type 0.
                 EXPECT_EQ(dialog.GetWorkingFormers().GetAt(3)->TipoOrdinata, 0);
                 EXPECT_GT(dialog.GetPictureDrawing().curves->GetSize(), 0);
                 QTest::mouseClick(dialog.GetDlgItemAs<QPushButton>(IDCANCEL), Qt::LeftButton);
             });
    EXPECT_EQ(project->Formers.GetSize(), before);
}

TEST_F(InitialFormers, ShapesSetTheInterpolationOfInnerFormers)
{
    ASSERT_TRUE(project);
    for (int shape : {0, 4, 5})
    {
        CDialInitialFormers dialog(project.get());
        RunModal(dialog,
                 [&]
                 {
                     dialog.m_nShape = shape;
                     // Copies the member into the radio buttons. Without this, OK would read back
                     // the shape the dialog opened with.
                     dialog.UpdateData(FALSE);
                     dialog.GetDlgItemAs<CEditIntPos>(CDialInitialFormers::IDC_COUNT)->setText("4");
                     QTest::mouseClick(dialog.GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
                 });
        ASSERT_EQ(project->Formers.GetSize(), 4);
        const COrdinata& inner = *project->Formers.GetAt(1);
        const COrdinata& end = *project->Formers.GetAt(0);
        // The first former keeps interpolation 0 for all three shapes tried; the choice of shape
        // shows on the inner formers. Shapes 0 and 4 give them 2 and shape 5 gives 0, while shape
        // 4 alone sets their ordinate type to 1.
        EXPECT_EQ(end.TipoInterpRaggio[0], 0) << shape;
        EXPECT_EQ(inner.TipoInterpRaggio[0], shape == 5 ? 0 : 2) << shape;
        EXPECT_EQ(inner.TipoOrdinata, shape == 4 ? 1 : 0) << shape;
    }
}

TEST(PreviewCustomization, FreshRecordInTheDialog)
{
    CPreviewCustomization record;
    CDialPreviewCustomization dialog(record);
    RunModal(
        dialog,
        [&]
        {
            for (int i = 0; i < CPreviewCustomization::kSwitchCount; ++i)
            {
                // In a fresh record the first five switches can be used and the first two of them
                // are on; the others are shown disabled and unticked.
                EXPECT_EQ(dialog.GetCheck(i)->isEnabled(), i < 5) << i;
                EXPECT_EQ(dialog.GetCheck(i)->isChecked(), i < 2) << i;
            }
            EXPECT_TRUE(
                dialog.GetDlgItemAs<QCheckBox>(CDialPreviewCustomization::IDC_SHEETINGS_OFF)->isChecked());
        });
}

TEST(PreviewCustomization, RefusedOkAndCancelGiveTheRecordBack)
{
    std::vector<std::string> messages;
    // The handler takes the place of the message box, which would otherwise wait for a click, and
    // keeps the text for the checks below.
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            messages.push_back(text.GetString());
            return IDOK;
        });
    CPreviewCustomization record;
    record.Switches[CPreviewCustomization::kBoxes] = -1;
    CDialPreviewCustomization dialog(record);
    const INT_PTR r =
        RunModal(dialog,
                 [&]
                 {
                     for (int i = 0; i < CPreviewCustomization::kSwitchCount; ++i)
                         dialog.GetCheck(i)->setChecked(false);
                     QTest::mouseClick(dialog.GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
                     // OK with nothing ticked is refused: the dialog stays open, and so Cancel can
                     // still be pressed on it.
                     EXPECT_TRUE(dialog.isVisible());
                     QTest::mouseClick(dialog.GetDlgItemAs<QPushButton>(IDCANCEL), Qt::LeftButton);
                 });
    // The handler holds a reference to the local list of messages, so it has to be removed before
    // this test returns.
    SetMessageBoxHandler({});
    EXPECT_EQ(r, IDCANCEL);
    // One message means that the refused OK gave it and Cancel added none.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], LoadResString(CDialPreviewCustomization::kNoElementSelected).GetString());
    const CPreviewCustomization fresh;
    // The unticked boxes must not have reached the record: each switch still has its fresh value,
    // and the -1 has not become 0.
    for (int i = 0; i < CPreviewCustomization::kSwitchCount; ++i)
        EXPECT_EQ(record.Switches[i], i == CPreviewCustomization::kBoxes ? -1 : fresh.Switches[i]) << i;
}

TEST(PreviewCustomization, OkKeepsUnavailableSwitchesAndReadsTheSheetingsFlag)
{
    CPreviewCustomization record;
    record.Switches[CPreviewCustomization::kSpars] = 1;
    CDialPreviewCustomization dialog(record);
    const INT_PTR r = RunModal(
        dialog,
        [&]
        {
            dialog.GetCheck(CPreviewCustomization::kFormers)->setChecked(false);
            dialog.GetCheck(CPreviewCustomization::kUpperSheetings)->setChecked(true);
            dialog.GetDlgItemAs<QCheckBox>(CDialPreviewCustomization::IDC_SHEETINGS_OFF)->setChecked(false);
            QTest::mouseClick(dialog.GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
        });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(record.Switches[CPreviewCustomization::kFormers], 0);
    EXPECT_EQ(record.Switches[CPreviewCustomization::kUpperSheetings], 1);
    // Neither this switch nor the boxes switch is touched in the dialog. OK has to hand both back
    // as they were, 1 and -1, and not write 0 for a box that is not ticked.
    EXPECT_EQ(record.Switches[CPreviewCustomization::kSpars], 1);
    EXPECT_EQ(record.Switches[CPreviewCustomization::kBoxes], -1);
    EXPECT_EQ(record.SwitchOffSheetings3D, 0);
}

TEST(PreviewCustomization, CopyFromKeepsTheSheetingsFlag)
{
    CPreviewCustomization a, b;
    a.Switches[CPreviewCustomization::kHorizontalDecks] = 1;
    // A fresh record has this flag at 1, so setting 0 in the source makes it visible whether
    // CopyFrom carries it over.
    a.SwitchOffSheetings3D = 0;
    b.CopyFrom(a);
    EXPECT_EQ(b.Switches[CPreviewCustomization::kHorizontalDecks], 1);
    EXPECT_EQ(b.SwitchOffSheetings3D, 1);
}

TEST(SpaceEvenly, NumbersComeBackOrdered)
{
    struct Row
    {
        const char *a, *b;
        int first, second;
    };
    const Row rows[] = {{"7", "3", 3, 7}, {"4", "4", 4, 4}, {"4", "5", 4, 5}};
    for (const Row& r : rows)
    {
        CDialSpaceEvenly dialog;
        // The starting values 1 and 9 occur in no expected result, so the numbers checked must
        // come from the typed text.
        dialog.m_nFirst = 1;
        dialog.m_nSecond = 9;
        const INT_PTR result =
            RunModal(dialog,
                     [&]
                     {
                         dialog.GetDlgItemAs<CEditIntPos>(CDialSpaceEvenly::IDC_FIRST)->setText(r.a);
                         dialog.GetDlgItemAs<CEditIntPos>(CDialSpaceEvenly::IDC_SECOND)->setText(r.b);
                         QTest::mouseClick(dialog.GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
                     });
        EXPECT_EQ(result, IDOK);
        // The smaller number comes back first whatever the order of typing: 7 and 3 return as 3
        // and 7. Two equal numbers are accepted as they are.
        EXPECT_EQ(dialog.m_nFirst, r.first);
        EXPECT_EQ(dialog.m_nSecond, r.second);
    }
    CDialSpaceEvenly cancelled;
    cancelled.m_nFirst = 2;
    cancelled.m_nSecond = 5;
    // Cancel leaves the members at the values they had before the dialog opened.
    RunModal(cancelled,
             [&] { QTest::mouseClick(cancelled.GetDlgItemAs<QPushButton>(IDCANCEL), Qt::LeftButton); });
    EXPECT_EQ(cancelled.m_nFirst, 2);
    EXPECT_EQ(cancelled.m_nSecond, 5);
}
} // namespace
