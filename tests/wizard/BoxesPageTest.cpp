// Page 9 of the wizard on the box project: the box list with its size and face columns,
// add / modify / delete through the real box dialog, the buttons by selection and former
// count, and Next skipping the side pages of a project without lateral sides.
#include "WizardTestSupport.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialBox.h"
#include "wizard/ProgettoPageBoxes.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
// Gives each test its own unit helper and drives the real box dialog through a replaceable runner.
// Both hang on state outside the fixture, the global g_pUnitHelper and a static runner, so
// TearDown has to put both back before the next test.
class BoxesPage : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // Taken after the base set-up, so the pointer restored later is the one in force once that
        // has finished.
        savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
    }
    void TearDown() override
    {
        // The runner is static and would stay in force for later tests, and the global must stop
        // pointing at units before the fixture and its member are destroyed.
        CProgettoPageBoxes::SetBoxDialogRunner({});
        g_pUnitHelper = savedUnits;
        WizardTest::TearDown();
    }
    // The page reached by Next; null when the walk stopped before it.
    CProgettoPageBoxes* Reach()
    {
        NextUntil(CPageState::kBoxes);
        // The index is tested before the page is fetched, so a walk that stopped early gives null.
        // Callers assert on that and leave the test body instead of clicking on a page that is not
        // active.
        return sheet->GetActiveIndex() == CPageState::kBoxes ? PageAs<CProgettoPageBoxes>(CPageState::kBoxes)
                                                             : nullptr;
    }
    // The box dialog run with the edits applied inside it, then OK or Cancel.
    void Answer(std::function<void(CDialBox&)> edits, int button)
    {
        // Stays in force until the next Answer or TearDown, so one answer serves any number of
        // clicks. The lambda outlives this call, which is why edits and button are captured by
        // copy.
        CProgettoPageBoxes::SetBoxDialogRunner(
            [edits, button](CDialBox& d)
            {
                return RunModal(d,
                                [&d, edits, button]
                                {
                                    // The edits must come before the click, since OK or Cancel
                                    // closes the dialog and OK reads what the controls hold then.
                                    edits(d);
                                    d.GetDlgItemAs<QPushButton>(button)->click();
                                });
            });
    }
    void Click(CProgettoPageBoxes* p, int id) { p->GetDlgItemAs<QPushButton>(id)->click(); }
    CDialUnitaMisura units;
    CDialUnitaMisura* savedUnits = nullptr;
};

// One list goes from empty to two boxes and back to empty. Each block relies on the rows and the
// selection left by the block before, so their order matters.
TEST_F(BoxesPage, AddModifyDeleteThroughTheDialog)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            CProgettoPageBoxes* page = Reach();
            ASSERT_NE(page, nullptr);
            QTreeWidget* list = page->GetList();
            ASSERT_EQ(list->topLevelItemCount(), 0);
            // Nothing can be selected in an empty list, so both buttons start disabled, while the
            // two drawings already hold curves without any box.
            EXPECT_FALSE(page->GetDlgItem(CProgettoPageBoxes::IDC_MODIFY)->isEnabled());
            EXPECT_FALSE(page->GetDlgItem(CProgettoPageBoxes::IDC_DELETE)->isEnabled());
            EXPECT_GT(page->GetSideDrawing()->curves->GetSize(), 0);
            EXPECT_GT(page->GetTopDrawing()->curves->GetSize(), 0);

            // Cancel adds nothing; OK adds the box with its faces.
            Answer([](CDialBox&) {}, IDCANCEL);
            Click(page, CProgettoPageBoxes::IDC_ADD);
            EXPECT_EQ(list->topLevelItemCount(), 0);
            // The project is checked beside the list, because a cancelled box could be missing
            // from the rows and still have been stored.
            EXPECT_EQ(project->Boxes.GetSize(), 0);
            Answer(
                [](CDialBox& d)
                {
                    d.GetDlgItemAs<QLineEdit>(CDialBox::IDC_NAME)->setText("Tank");
                    // Unticks the fifth face. It shows up below as the blank at index 4 of faces0,
                    // in list column 2 + 4 = 6.
                    d.GetFaceList()->topLevelItem(4)->setCheckState(0, Qt::Unchecked);
                },
                IDOK);
            Click(page, CProgettoPageBoxes::IDC_ADD);
            // The faces are left alone here, so this row proves that a new box starts with all six
            // ticked.
            Answer([](CDialBox& d) { d.GetDlgItemAs<QLineEdit>(CDialBox::IDC_NAME)->setText("Motor"); },
                   IDOK);
            Click(page, CProgettoPageBoxes::IDC_ADD);
            ASSERT_EQ(list->topLevelItemCount(), 2);
            // The new row becomes the current one. The Modify and Delete clicks below depend on
            // this, as they select nothing themselves.
            EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
            EXPECT_EQ(list->topLevelItem(0)->text(0), "Tank");
            const char* faces0[6] = {"X", "X", "X", "X", "", "X"};
            for (int f = 0; f < 6; ++f)
            {
                // The faces fill columns 2 to 7 in the order of the dialog's face list; the
                // streamed index tells which one failed.
                EXPECT_EQ(list->topLevelItem(0)->text(2 + f), faces0[f]) << f;
                EXPECT_EQ(list->topLevelItem(1)->text(2 + f), "X") << f;
            }
            EXPECT_TRUE(project->PageState.Pages[CPageState::kBoxes].Modified);

            // Modify the selected row (the second).
            Answer([](CDialBox& d) { d.GetDlgItemAs<QLineEdit>(CDialBox::IDC_NAME)->setText("Engine"); },
                   IDOK);
            // Acts on row 1, still current since the last Add. The name is then checked in the
            // list and in the project, so a change reaching only one of them fails.
            Click(page, CProgettoPageBoxes::IDC_MODIFY);
            EXPECT_EQ(list->topLevelItem(1)->text(0), "Engine");
            EXPECT_STREQ(project->Boxes.GetAt(1)->Nome.GetString(), "Engine");

            // Delete: No keeps it, Yes removes it and selects the new last row.
            answer = IDNO;
            Click(page, CProgettoPageBoxes::IDC_DELETE);
            EXPECT_EQ(project->Boxes.GetSize(), 2);
            // Must be an ASSERT: back() on an empty vector is undefined.
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.back(), "Are you sure you want remove this item?");
            answer = IDYES;
            Click(page, CProgettoPageBoxes::IDC_DELETE);
            ASSERT_EQ(list->topLevelItemCount(), 1);
            EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
            // Needs neither a new selection nor a new answer: the row left over has become current
            // and answer is still IDYES.
            Click(page, CProgettoPageBoxes::IDC_DELETE);
            EXPECT_EQ(list->topLevelItemCount(), 0);
            EXPECT_EQ(project->Boxes.GetSize(), 0);
            EXPECT_FALSE(page->GetDlgItem(CProgettoPageBoxes::IDC_DELETE)->isEnabled());
        });
}

// Needs no wizard, since SizeText is static and works on a bare box.
TEST_F(BoxesPage, SizeTextInMillimetresAndInches)
{
    CBox b;
    // The length is the distance between the ends, 354 - 100 = 254. Width and height take the
    // larger end: 50.8 at the front and 76.2 at the rear, so code reading a single end would fail
    // on one of them.
    b.FrontX = 100.0;
    b.RearX = 354.0;
    b.FrontWidthMM = 50.8;
    b.RearWidthMM = 25.4;
    b.FrontHeightMM = 12.7;
    b.RearHeightMM = 76.2;
    struct Case
    {
        int code;
        const char* text;
    };
    // Millimetres are rounded to whole numbers, 50.8 to 51 and 76.2 to 76. Inches keep two
    // decimals: 254 / 25.4 = 10.00, 50.8 / 25.4 = 2.00 and 76.2 / 25.4 = 3.00.
    const Case cases[] = {{CDialUnitaMisura::kMillimetres, "254 x 51 x 76 mm"},
                          {CDialUnitaMisura::kInches, "10.00 x 2.00 x, 3.00 in"}};
    for (const Case& c : cases)
    {
        // SizeText gets only the box, so the unit reaches it through g_pUnitHelper, which SetUp
        // pointed at this object.
        units.SetUnitCode(c.code);
        EXPECT_STREQ(CProgettoPageBoxes::SizeText(b).GetString(), c.text);
    }
    units.SetUnitCode(CDialUnitaMisura::kMillimetres);
}

TEST_F(BoxesPage, NextSkipsTheSidePagesWithoutLateralSides)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            ASSERT_NE(Reach(), nullptr);
            // Read from the project instead of assumed, so the first step holds for a box project
            // with or without lateral sides.
            const bool sides = project->HasLateralPanels();
            sheet->PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet->GetActiveIndex(), sides ? CPageState::kSideSlots : CPageState::kSpars);
            if (sides)
            {
                // Going back and emptying both sides shows that the choice is made at each press
                // of Next and not once when the wizard opens.
                sheet->PressButton(PSBTN_BACK);
                ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kBoxes);
                project->LateralSides[0].DeleteContents();
                project->LateralSides[1].DeleteContents();
                sheet->PressButton(PSBTN_NEXT);
                EXPECT_EQ(sheet->GetActiveIndex(), CPageState::kSpars);
            }
        });
}

TEST_F(BoxesPage, AddIsDisabledUnderTwoFormers)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            CProgettoPageBoxes* page = Reach();
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(page->GetDlgItem(CProgettoPageBoxes::IDC_ADD)->isEnabled());
            // Removes from the end until a single former is left, one short of the two that a box
            // needs.
            while (project->Formers.GetSize() > 1)
                project->Formers.RemoveAt(project->Formers.GetSize() - 1);
            // The formers were changed directly in the project, so the page has to be told to look
            // at their count again.
            page->UpdateButtons();
            EXPECT_FALSE(page->GetDlgItem(CProgettoPageBoxes::IDC_ADD)->isEnabled());
            bool ran = false;
            CProgettoPageBoxes::SetBoxDialogRunner(
                [&](CDialBox&)
                {
                    // Answers OK without running a dialog, so a call that got this far would be
                    // noticed.
                    ran = true;
                    return static_cast<INT_PTR>(IDOK);
                });
            // Called directly because a disabled button ignores click(). The handler must refuse
            // by itself, before it opens the dialog.
            page->OnAddBox();
            EXPECT_FALSE(ran);
            EXPECT_EQ(project->Boxes.GetSize(), 0);
        });
}

TEST_F(BoxesPage, PictureOfThePageWithABox)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            CProgettoPageBoxes* page = Reach();
            ASSERT_NE(page, nullptr);
            Answer([](CDialBox& d) { d.GetDlgItemAs<CEditIntPos>(CDialBox::IDC_TO)->SetValue(4); }, IDOK);
            Click(page, CProgettoPageBoxes::IDC_ADD);
            sheet->resize(1400, 900);
            // Saving a pixmap does not create missing folders, so the output folder must exist
            // first.
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            for (int view : {0, 1})
            {
                page->SetView(view);
                EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) +
                                               (view == 0 ? "page09_side.png" : "page09_top.png")));
            }
        });
}
} // namespace
