// Pages 5 and 6 of the wizard on the box project (five formers): thickness and switches
// per range, and the sheeting type with its cells, floors and dialogs.
#include "WizardTestSupport.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialSheeting.h"
#include "wizard/ProgettoPageCoperture.h"
#include "wizard/ProgettoPageSpessOrd.h"

#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Returns false for an empty grab as well as for a failed save, so the caller's single EXPECT
// covers both.
bool SaveShot(QWidget* w, const char* name)
{
    QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
    const QPixmap shot = w->grab();
    return !shot.isNull() && shot.save(QString(HOLLAM_GALLERY_OUTPUT) + name);
}

// Expected texts go through the program's own formatter, so they follow the unit in use instead of
// a fixed "mm" text.
CString Mm(double v)
{
    return CDialUnitaMisura().FormatWithUnit(v, 2, 3);
}

// Tests the thickness page and the sheeting page with real mouse clicks, looking at the project,
// the list cells and the enabled state of the buttons. Values are typed into the edits, a click
// applies them, and the list is read again to see what the page made of them. Expected cells are
// built with Mm, which keeps them in step with the stored numbers.
class SheetingPages : public WizardTest
{
protected:
    void TearDown() override
    {
        // The runner is static and would stay in force for later tests, so it is reset before the
        // wizard is torn down.
        CProgettoPageCoperture::SetSheetingDialogRunner({});
        WizardTest::TearDown();
    }
    QString Cell(QTreeWidget* list, int row, int column) const
    {
        return list->topLevelItem(row)->text(column);
    }
    // A real click reaches enabled buttons alone, unlike a direct call of the handler, so it also
    // shows that the button can be used.
    void Click(CPropertyPage* page, int id) { QTest::mouseClick(page->GetDlgItem(id), Qt::LeftButton); }
};

TEST_F(SheetingPages, ThicknessRangeIsClampedAndApplied)
{
    ASSERT_TRUE(OpenWizard());
    struct Case
    {
        int from, to;
        int shownFrom, shownTo;
        // Kept apart from the shown range, because a range that changes nothing still leaves
        // numbers in the edits.
        int firstChanged, lastChanged; // 0-based, -1 none
    };
    // 0..9 is cut to 1..5 and changes indexes 0 to 4. 4..2 is put in order as 2..4, indexes 1 to
    // 3. 9..10 has just its end cut, to 5; it is then shown as 9..5 and touches no former.
    const Case cases[] = {{0, 9, 1, 5, 0, 4}, {4, 2, 2, 4, 1, 3}, {9, 10, 9, 5, -1, -1}};
    Run(
        [&]
        {
            NextUntil(CPageState::kThickness);
            auto* page = PageAs<CProgettoPageSpessOrd>(CPageState::kThickness);
            ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kThickness);
            double value = 4.0;
            for (const Case& c : cases)
            {
                // Back to a common value, so that formers outside the range can be recognised by
                // their 3.0.
                for (int i = 0; i < 5; ++i)
                    project->Formers.GetAt(i)->SpessoreMM = 3.0;
                // The cases use 5, 6 and 7, none of them equal to the 3.0 of an untouched former
                // or to another case's value.
                value += 1.0;
                page->GetDlgItemAs<CEditIntPos>(CProgettoPageSpessOrd::IDC_FROM)->SetValue(c.from);
                page->GetDlgItemAs<CEditIntPos>(CProgettoPageSpessOrd::IDC_TO)->SetValue(c.to);
                page->GetDlgItemAs<CEditDoubleUMPos>(CProgettoPageSpessOrd::IDC_THICKNESS)->SetValue(value);
                Click(page, CProgettoPageSpessOrd::IDC_APPLY_RANGE);
                EXPECT_EQ(page->GetDlgItemAs<CEditIntPos>(CProgettoPageSpessOrd::IDC_FROM)->GetValue(),
                          c.shownFrom);
                EXPECT_EQ(page->GetDlgItemAs<CEditIntPos>(CProgettoPageSpessOrd::IDC_TO)->GetValue(),
                          c.shownTo);
                for (int i = 0; i < 5; ++i)
                {
                    // firstChanged is tested first, since -1 means that no former may change.
                    const bool in = c.firstChanged >= 0 && i >= c.firstChanged && i <= c.lastChanged;
                    EXPECT_DOUBLE_EQ(project->Formers.GetAt(i)->SpessoreMM, in ? value : 3.0)
                        << c.from << ".." << c.to << " former " << i;
                }
            }
        });
}

TEST_F(SheetingPages, ThicknessFloorSwitchesAndColumns)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            NextUntil(CPageState::kThickness);
            auto* page = PageAs<CProgettoPageSpessOrd>(CPageState::kThickness);
            QTreeWidget* list = page->GetList();
            ASSERT_EQ(list->topLevelItemCount(), 5);
            list->setCurrentItem(list->topLevelItem(2));
            // 0.05 is raised to 0.1 and 7.25 passes as typed. NaN compares false with everything,
            // so a plain "less than the floor" test would let it through; it must end at 0.1 too.
            const double typed[] = {0.05, std::numeric_limits<double>::quiet_NaN(), 7.25};
            const double stored[] = {0.1, 0.1, 7.25};
            for (size_t k = 0; k < std::size(typed); ++k)
            {
                // 2..4 counts from 1 and reaches indexes 1 to 3, the rows checked below. The edits
                // and switches are set again in every round, so each one stands alone.
                page->GetDlgItemAs<CEditIntPos>(CProgettoPageSpessOrd::IDC_FROM)->SetValue(2);
                page->GetDlgItemAs<CEditIntPos>(CProgettoPageSpessOrd::IDC_TO)->SetValue(4);
                page->GetDlgItemAs<CEditDoubleUMPos>(CProgettoPageSpessOrd::IDC_THICKNESS)
                    ->SetValue(typed[k]);
                page->GetDlgItemAs<QCheckBox>(CProgettoPageSpessOrd::IDC_SLOTS)->setChecked(false);
                page->GetDlgItemAs<QCheckBox>(CProgettoPageSpessOrd::IDC_SPAR_SLOTS)->setChecked(false);
                Click(page, CProgettoPageSpessOrd::IDC_APPLY_RANGE);
                for (int i = 1; i <= 3; ++i)
                {
                    EXPECT_DOUBLE_EQ(project->Formers.GetAt(i)->SpessoreMM, stored[k]) << typed[k];
                    // The cell shows the stored thickness, so for 0.05 it reads as 0.1 and not as
                    // typed.
                    EXPECT_EQ(Cell(list, i, 3).toStdString(), Mm(stored[k]).GetString());
                    // A switch that is off shows as an empty cell; columns 4 and 5 are the two
                    // slot switches cleared above.
                    EXPECT_EQ(Cell(list, i, 4), "");
                    EXPECT_EQ(Cell(list, i, 5), "");
                }
                // Rows 0 and 4 lie just outside the range on either side and keep their marks.
                EXPECT_EQ(Cell(list, 0, 4), "X");
                EXPECT_EQ(Cell(list, 4, 5), "X");
                // Applying renews the rows but must not lose the current one, otherwise the
                // preview and the next Apply would act on another former.
                EXPECT_EQ(page->GetSelectedRow(), 2);
            }
            EXPECT_TRUE(page->IsModified());
            // The selected former alone.
            list->setCurrentItem(list->topLevelItem(0));
            page->GetDlgItemAs<CEditDoubleUMPos>(CProgettoPageSpessOrd::IDC_THICKNESS)->SetValue(2.0);
            Click(page, CProgettoPageSpessOrd::IDC_APPLY_SELECTED);
            EXPECT_DOUBLE_EQ(project->Formers.GetAt(0)->SpessoreMM, 2.0);
            // Neither the range nor the single Apply reached the last former, which still has the
            // thickness it came with.
            EXPECT_DOUBLE_EQ(project->Formers.GetAt(4)->SpessoreMM, 3.0);
        });
}

TEST_F(SheetingPages, ThicknessPreviewWithAndWithoutReferenceLines)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            NextUntil(CPageState::kThickness);
            auto* page = PageAs<CProgettoPageSpessOrd>(CPageState::kThickness);
            struct Case
            {
                int lines;
                int entities;
            };
            // The outline alone is one entity; the reference lines add two more, making 3.
            for (const Case c : {Case{1, 3}, Case{0, 1}})
            {
                // The option is set directly, which draws nothing by itself, so the preview is
                // asked to show the former again.
                page->m_previewOptions.Switches[CPreviewCustomization::kReferenceLines] = c.lines;
                page->ShowCurrentFormer();
                // Counts what is visible: curves marked as erased may still be in the list.
                EXPECT_EQ(page->GetPreviewDrawing()->curves->CountNotErased(), c.entities) << c.lines;
            }
        });
}

TEST_F(SheetingPages, CellsPerSheetingType)
{
    ASSERT_TRUE(OpenWizard());
    // Type 1 is the elliptic former. It has no side, so its side cell must read "Not Available"
    // even with uniform sheeting.
    project->Formers.GetAt(1)->TipoOrdinata = 1;
    project->SpessoreCoperturaUniformeMM = 2.0;
    // The custom parts of former #4, set before custom mode is chosen.
    auto setParts = [&]
    {
        COrdinata& f = *project->Formers.GetAt(3);
        // In the cells, type 2 reads "Curved" and type 1 "Straight". Part 0 is shown in column 1,
        // part 1 in column 2 and part 2, the side, in column 3.
        f.TipoCoperturaParte[0] = 2;
        f.SpessoreCoperturaParteMM[0] = 1.5;
        f.TipoCoperturaParte[1] = 1;
        f.SpessoreCoperturaParteMM[1] = 2.5;
        // The side part shows its thickness alone, without the word for the type, so its cell is
        // expected as plain 1.25.
        f.TipoCoperturaParte[2] = 1;
        f.SpessoreCoperturaParteMM[2] = 1.25;
    };
    const std::string u = std::string("Uniform - ") + Mm(2.0).GetString();
    struct Case
    {
        int radio;
        int row;
        // One text for each part, in the order of list columns 1 to 4.
        std::string cells[4];
    };
    const Case cases[] = {
        {CProgettoPageCoperture::IDC_NONE, 3, {"No sheeting", "No sheeting", "No sheeting", "No sheeting"}},
        {CProgettoPageCoperture::IDC_UNIFORM, 0, {u, u, u, "No sheeting"}},
        {CProgettoPageCoperture::IDC_UNIFORM, 1, {u, u, "Not Available", "No sheeting"}},
        {CProgettoPageCoperture::IDC_CUSTOM,
         3,
         {std::string("Curved - ") + Mm(1.5).GetString(), std::string("Straight - ") + Mm(2.5).GetString(),
          Mm(1.25).GetString(), "No sheeting"}},
    };
    Run(
        [&]
        {
            NextUntil(CPageState::kSheetings);
            auto* page = PageAs<CProgettoPageCoperture>(CPageState::kSheetings);
            ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kSheetings);
            // The order counts: the custom case comes last and leaves the project in type 2, which
            // the checks after the loop rely on.
            for (const Case& c : cases)
            {
                // Filled in just before the click, so that the page reads these values when it
                // changes to custom.
                if (c.radio == CProgettoPageCoperture::IDC_CUSTOM)
                    setParts();
                // click() acts like the user and runs the page's handler, which is what renews the
                // cells and the buttons.
                page->GetDlgItemAs<QRadioButton>(c.radio)->click();
                for (int p = 0; p < 4; ++p)
                    EXPECT_EQ(Cell(page->GetList(), c.row, 1 + p).toStdString(), c.cells[p])
                        << c.radio << " row " << c.row << " part " << p;
                // The part buttons go with custom and the uniform Apply with uniform; with no
                // sheeting all of them are off.
                const bool custom = c.radio == CProgettoPageCoperture::IDC_CUSTOM;
                EXPECT_EQ(page->GetDlgItem(CProgettoPageCoperture::IDC_UPPER)->isEnabled(), custom);
                EXPECT_EQ(page->GetDlgItem(CProgettoPageCoperture::IDC_SIDE)->isEnabled(), custom);
                EXPECT_EQ(page->GetDlgItem(CProgettoPageCoperture::IDC_APPLY_UNIFORM)->isEnabled(),
                          c.radio == CProgettoPageCoperture::IDC_UNIFORM);
            }
            EXPECT_EQ(project->TipoCopertura, 2);
            // Every former elliptic: no side buttons.
            for (int i = 0; i < project->Formers.GetSize(); ++i)
                project->Formers.GetAt(i)->TipoOrdinata = 1;
            // The types were changed behind the page's back, so it has to be told to look at them
            // again.
            page->UpdateControls();
            // With no former left that has a side, both side buttons go off although the mode is
            // still custom. The lower part exists on elliptic formers too, so its button stays on.
            EXPECT_FALSE(page->GetDlgItem(CProgettoPageCoperture::IDC_SIDE)->isEnabled());
            EXPECT_FALSE(page->GetDlgItem(CProgettoPageCoperture::IDC_INTERNAL_SIDE)->isEnabled());
            EXPECT_TRUE(page->GetDlgItem(CProgettoPageCoperture::IDC_LOWER)->isEnabled());
        });
}

TEST_F(SheetingPages, UniformFloorKeepsTheTypedText)
{
    ASSERT_TRUE(OpenWizard());
    // Type 1 is uniform sheeting. It is set before the page opens, so the uniform Apply button is
    // enabled from the start.
    project->TipoCopertura = 1;
    Run(
        [&]
        {
            NextUntil(CPageState::kSheetings);
            auto* page = PageAs<CProgettoPageCoperture>(CPageState::kSheetings);
            auto* edit = page->GetDlgItemAs<CEditDoubleUMPos>(CProgettoPageCoperture::IDC_THICKNESS);
            // 0.2 and 0.0 both lie below the floor and are stored as 0.5, while 4.5 is kept.
            const double typed[] = {0.2, 0.0, 4.5};
            const double stored[] = {0.5, 0.5, 4.5};
            for (size_t k = 0; k < std::size(typed); ++k)
            {
                edit->SetValue(typed[k]);
                Click(page, CProgettoPageCoperture::IDC_APPLY_UNIFORM);
                EXPECT_DOUBLE_EQ(project->SpessoreCoperturaUniformeMM, stored[k]);
                // The edit goes on showing what was typed, so after 0.2 it differs from the stored
                // 0.5. Code that needs the real thickness has to read the project.
                EXPECT_DOUBLE_EQ(edit->GetValue(), typed[k]);
                EXPECT_EQ(Cell(page->GetList(), 0, 1).toStdString(),
                          std::string("Uniform - ") + Mm(stored[k]).GetString());
            }
        });
}

TEST_F(SheetingPages, CancelAfterApplyStillReappliesThePage)
{
    ASSERT_TRUE(OpenWizard());
    // Type 2 is custom sheeting; in the other types the part buttons are disabled and a click
    // would do nothing.
    project->TipoCopertura = 2;
    Run(
        [&]
        {
            NextUntil(CPageState::kSheetings);
            auto* page = PageAs<CProgettoPageCoperture>(CPageState::kSheetings);
            // Queued before the click, because the click does not return until the dialog is
            // closed. The callback runs in the dialog's own event loop, while the locals it refers
            // to are still alive.
            QTimer::singleShot(
                0,
                [&]
                {
                    // Gives null if another window is on top, and the ASSERT then leaves the
                    // callback before d is used.
                    auto* d = qobject_cast<CDialSheeting*>(QApplication::activeModalWidget());
                    ASSERT_NE(d, nullptr);
                    EXPECT_EQ(d->GetPart(), CDialSheeting::kLower);
                    d->GetDlgItemAs<CEditDoubleUMPos>(CDialSheeting::IDC_THICKNESS)->SetValue(4.0);
                    d->SetType(2);
                    // Apply writes to the project at once, and the Cancel that follows closes the
                    // dialog without taking it back.
                    QTest::mouseClick(d->GetDlgItem(CDialSheeting::IDC_APPLY), Qt::LeftButton);
                    QTest::mouseClick(d->GetDlgItem(IDCANCEL), Qt::LeftButton);
                });
            Click(page, CProgettoPageCoperture::IDC_LOWER);
            // Column 2 is the lower part. The cell shows the new value, so the page was renewed
            // despite the Cancel.
            EXPECT_EQ(Cell(page->GetList(), 2, 2).toStdString(),
                      std::string("Curved - ") + Mm(4.0).GetString());
            EXPECT_TRUE(page->IsModified());
            // A dialog that wrote nothing leaves the page as it was.
            CProgettoPageCoperture::SetSheetingDialogRunner([](int, CProgetto&, QWidget*) { return false; });
            // The first dialog had marked the page, so the mark is removed before the second
            // check.
            page->SetModified(FALSE);
            Click(page, CProgettoPageCoperture::IDC_UPPER);
            EXPECT_FALSE(page->IsModified());
        });
}

TEST_F(SheetingPages, Pictures)
{
    ASSERT_TRUE(OpenWizard());
    project->TipoCopertura = 2;
    // Formers 1 to 3 of the five get upper and side sheeting, while the first and last stay
    // without, so the pictures hold both kinds.
    for (int i = 1; i < 4; ++i)
    {
        project->Formers.GetAt(i)->TipoCoperturaParte[0] = 1;
        project->Formers.GetAt(i)->SpessoreCoperturaParteMM[0] = 3.0;
        project->Formers.GetAt(i)->TipoCoperturaParte[2] = 1;
        project->Formers.GetAt(i)->SpessoreCoperturaParteMM[2] = 2.0;
    }
    // The values above were set straight on the formers, so the sheeting is applied here, before
    // the pages draw it.
    project->Formers.ApplySheeting(FALSE);
    Run(
        [&]
        {
            sheet->resize(1100, 640);
            NextUntil(CPageState::kThickness);
            EXPECT_TRUE(SaveShot(sheet.get(), "wizard_page5.png"));
            NextUntil(CPageState::kSheetings);
            // The middle former is chosen because it has sheeting to show in the preview.
            PageAs<CProgettoPageCoperture>(CPageState::kSheetings)
                ->GetList()
                ->setCurrentItem(
                    PageAs<CProgettoPageCoperture>(CPageState::kSheetings)->GetList()->topLevelItem(2));
            EXPECT_TRUE(SaveShot(sheet.get(), "wizard_page6.png"));
        });
    CDialLowerSheeting lower;
    // The dialog is opened here without its page, so it is given the project by hand before it
    // runs. The pointer is borrowed; the fixture keeps ownership and outlives the dialog.
    lower.m_pProgetto = project.get();
    RunModal(lower,
             [&]
             {
                 lower.resize(560, 520);
                 EXPECT_TRUE(SaveShot(&lower, "dialog494.png"));
             });
}
} // namespace
