// Page 11 of the wizard on the box project: the starting values, adding, changing and
// removing split lines with the rebuilt split panels, the list's cells, the limits read
// from the controls and the preview handles' drops.
#include "WizardTestSupport.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/SplitLines.h"
#include "wizard/ProgettoPageSidesBreaks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
using Brk = CProgettoPageSidesBreaks;

// Edits split lines through the page's controls and checks the project's SidesBreaks, the split
// panels built from them, the list and the preview. SetSplit only fills the controls; a split
// enters or changes the project through the add and change buttons or a dropped handle. Reach
// returns null when the walk does not end on this page, so each test asserts it first. Positions
// are in millimetres, while angles are typed in degrees and stored in radians.
class SidesBreaksPage : public WizardTest
{
protected:
    Brk* Reach()
    {
        NextUntil(CPageState::kSideSplits);
        return sheet->GetActiveIndex() == CPageState::kSideSplits ? PageAs<Brk>(CPageState::kSideSplits)
                                                                  : nullptr;
    }
    // Height and rounding are combo box indexes that the list shows as letters: index 1 is "b" and
    // index 2 is "c". Nothing reaches the project here.
    static void SetSplit(Brk* p, double x, double degrees, bool dovetail, int tabs, int height, int rounding)
    {
        p->GetDlgItemAs<CEditDoubleUMPos>(Brk::IDC_POSITION)->SetValue(x);
        p->GetDlgItemAs<CEditDouble>(Brk::IDC_ANGLE)->SetValue(degrees, 2);
        p->GetDlgItemAs<QCheckBox>(Brk::IDC_DOVETAIL)->setChecked(dovetail);
        p->GetDlgItemAs<CEditIntPos>(Brk::IDC_SLOTS)->SetValue(tabs);
        p->GetDlgItemAs<QComboBox>(Brk::IDC_HEIGHT)->setCurrentIndex(height);
        p->GetDlgItemAs<QComboBox>(Brk::IDC_ROUNDING)->setCurrentIndex(rounding);
    }
    // The focus change as the page sees it (an offscreen sheet is never the active window).
    static void Focus(QWidget* edit)
    {
        // sendEvent delivers the event before it returns, so the handle that belongs to the edit
        // can be checked on the next line.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &in);
    }
    static QStringList Row(Brk* p, int row)
    {
        QStringList cells;
        // The six columns are the number, position, angle, tab count, height and rounding.
        for (int c = 0; c < 6; ++c)
            cells << p->GetList()->topLevelItem(row)->text(c);
        return cells;
    }
};

TEST_F(SidesBreaksPage, StartsAtHalfTheLengthAndWithoutInternalSidesShowsTheOuterOnes)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            Brk* page = Reach();
            ASSERT_NE(page, nullptr);
            EXPECT_NEAR(page->GetDlgItemAs<CEditDoubleUMPos>(Brk::IDC_POSITION)->GetValue(),
                        project->LunghezzaMM * 0.5, 1e-6);
            EXPECT_EQ(page->GetDlgItemAs<CEditDouble>(Brk::IDC_ANGLE)->text(), "90.00");
            EXPECT_EQ(page->GetDlgItemAs<CEditIntPos>(Brk::IDC_SLOTS)->GetValue(), 3);
            auto* side = page->GetDlgItemAs<QComboBox>(Brk::IDC_SIDE);
            // The choice of side is open only when the project has internal sides, held at index
            // 1.
            EXPECT_EQ(side->isEnabled(), project->LateralSides[1].GetSize() > 0);
            if (project->LateralSides[1].GetSize() == 0)
            {
                // A stale choice of the internal sides falls back to the outer ones.
                side->setCurrentIndex(1);
                // Setting the index from code works on a disabled combo box too, so a choice that
                // no longer fits can be set up here for UpdateControls to correct, in the control
                // and in m_nSide.
                page->UpdateControls();
                EXPECT_EQ(side->currentIndex(), 0);
                EXPECT_EQ(page->m_nSide, 0);
            }
            EXPECT_GT(page->m_dMaxPosition, 0.0);
            // With no split in the project there is no row to change or remove.
            EXPECT_FALSE(page->GetDlgItem(Brk::IDC_APPLY)->isEnabled());
            EXPECT_FALSE(page->GetDlgItem(Brk::IDC_REMOVE)->isEnabled());
        });
}

TEST_F(SidesBreaksPage, AddChangeRemoveRebuildTheSplitPanels)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            Brk* page = Reach();
            ASSERT_NE(page, nullptr);
            ASSERT_GT(project->LateralSides[0].GetSize(), 0);
            // The panel count without splits, kept to show at the end that removing every split
            // restores it.
            const int whole = project->LateralSidesSplit[0].GetSize();
            // Taken from the page's own limit, so that neither split position is clamped.
            const double mid = page->m_dMaxPosition * 0.5;
            SetSplit(page, mid, 90.0, true, 4, 2, 1);
            page->GetDlgItemAs<QPushButton>(Brk::IDC_ADD)->click();
            SetSplit(page, mid * 0.5, 75.0, false, 4, 2, 1);
            page->GetDlgItemAs<QPushButton>(Brk::IDC_ADD)->click();
            const CSplitLines& lines = project->SidesBreaks;
            // A reference to the project's own list, so the later size checks see every change.
            ASSERT_EQ(lines.GetSize(), 2);
            // The new split is the selected last row.
            EXPECT_EQ(page->GetSelectedSplit(), 1);
            EXPECT_EQ(Row(page, 0),
                      QStringList({"1", QString::asprintf("%.2f mm", mid), "90.00°", "4", "c", "b"}));
            // A straight split leaves the last three cells empty, although 4 tabs and both indexes
            // were set in the controls.
            EXPECT_EQ(Row(page, 1),
                      QStringList({"2", QString::asprintf("%.2f mm", mid * 0.5), "75.00°", "", "", ""}));
            EXPECT_GT(project->LateralSidesSplit[0].GetSize(), whole);
            EXPECT_TRUE(project->PageState.Pages[CPageState::kSideSplits].Modified);
            // The selected split's cut is in the preview, in red.
            int red = 0;
            // Counts objects in colour 1 that are neither text nor drawn with pen style 2. The cut
            // may consist of several pieces, so at least one is asked for.
            for (const CCadObject* o : *page->GetPreviewDrawing()->curves)
                red += o->color == 1 && o->penStyle != 2 && o->GetText().IsEmpty();
            EXPECT_GE(red, 1);

            // Selecting the first row loads it; changing it turns it straight.
            page->GetList()->setCurrentItem(page->GetList()->topLevelItem(0));
            EXPECT_TRUE(page->GetDlgItemAs<QCheckBox>(Brk::IDC_DOVETAIL)->isChecked());
            EXPECT_EQ(page->GetDlgItemAs<CEditIntPos>(Brk::IDC_SLOTS)->GetValue(), 4);
            EXPECT_EQ(page->GetDlgItemAs<QComboBox>(Brk::IDC_HEIGHT)->currentIndex(), 2);
            // click() switches the checked box off as a user would; the split in the project stays
            // dovetailed until the change button is pressed.
            page->GetDlgItemAs<QCheckBox>(Brk::IDC_DOVETAIL)->click();
            EXPECT_FALSE(page->GetDlgItem(Brk::IDC_SLOTS)->isEnabled());
            page->GetDlgItemAs<QPushButton>(Brk::IDC_APPLY)->click();
            EXPECT_EQ(lines.GetAt(0)->SLOTTED, 0);
            EXPECT_EQ(Row(page, 0)[3], "");

            // Two clicks with no selection between them empty the list, so the first removal has
            // to leave the remaining row selected.
            page->GetDlgItemAs<QPushButton>(Brk::IDC_REMOVE)->click();
            page->GetDlgItemAs<QPushButton>(Brk::IDC_REMOVE)->click();
            EXPECT_EQ(lines.GetSize(), 0);
            EXPECT_EQ(project->LateralSidesSplit[0].GetSize(), whole);
            // Nothing selected: change and remove do nothing.
            page->OnApplySplit();
            // The handlers are called directly because click() does nothing on a disabled button.
            page->OnRemoveSplit();
            EXPECT_EQ(lines.GetSize(), 0);
            EXPECT_FALSE(page->GetDlgItem(Brk::IDC_REMOVE)->isEnabled());

            sheet->resize(1400, 900);
            // Adds one dovetailed split again, so that the saved picture shows the page in use.
            SetSplit(page, mid, 80.0, true, 3, 1, 1);
            page->GetDlgItemAs<QPushButton>(Brk::IDC_ADD)->click();
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page11.png"));
        });
}

TEST_F(SidesBreaksPage, ReadSplitLimitsPositionAndSlots)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            Brk* page = Reach();
            ASSERT_NE(page, nullptr);
            const double max = page->m_dMaxPosition;
            struct Case
            {
                double x;
                int tabs;
                double storedX;
                int storedTabs;
            };
            // A position past the end, even 1e300, becomes the page's maximum, while 0 and 10 stay
            // as they are. Tab counts of 0 and -3 become 1; 7 and 2 are kept.
            const Case cases[] = {
                {max + 500.0, 0, max, 1}, {10.0, -3, 10.0, 1}, {0.0, 7, 0.0, 7}, {1e300, 2, max, 2}};
            for (const Case& c : cases)
            {
                SetSplit(page, c.x, 30.0, true, c.tabs, 0, 3);
                // A new split for each case, so no value of the case before can satisfy the
                // checks.
                CSplitLine s;
                page->ReadSplit(&s);
                EXPECT_NEAR(s.Pc.x, c.storedX, 1e-6) << c.x;
                EXPECT_EQ(s.Pc.y, 0.0);
                EXPECT_EQ(s.NumSlots, c.storedTabs) << c.tabs;
                // The factor is pi / 180, so 30 degrees is stored as about 0.5236.
                EXPECT_NEAR(s.Angolo, 30.0 * 0.017453292519943295, 1e-12);
                EXPECT_EQ(s.TipoFilletting, 3);
            }
        });
}

TEST_F(SidesBreaksPage, DroppedHandlesWriteTheEditAndApplyUnlessCtrl)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            Brk* page = Reach();
            ASSERT_NE(page, nullptr);
            const double mid = 200.0, dropped = 120.0;
            // Both positions must lie within the limit, or clamping would change the values
            // compared below.
            ASSERT_GT(page->m_dMaxPosition, mid);
            SetSplit(page, mid, 90.0, false, 3, 1, 1);
            page->GetDlgItemAs<QPushButton>(Brk::IDC_ADD)->click();
            ASSERT_EQ(project->SidesBreaks.GetSize(), 1);
            // No handle offered: a drop is refused.
            EXPECT_FALSE(page->OnPointMessage(10.0, false));

            auto* position = page->GetDlgItemAs<CEditDoubleUMPos>(Brk::IDC_POSITION);
            // The focused edit decides which handle the preview offers, and so which drop the page
            // accepts.
            Focus(position);
            ASSERT_EQ(page->GetHandleEdit(), Brk::IDC_POSITION);
            // The second argument stands for the Ctrl key. With it the drop changes only the edit,
            // to 120, and the split stays at 200; the same drop without it moves the split to 120
            // as well.
            EXPECT_TRUE(page->OnPointMessage(dropped, true));
            EXPECT_NEAR(position->GetValue(), dropped, 1e-6);
            EXPECT_NEAR(project->SidesBreaks.GetAt(0)->Pc.x, mid, 1e-6);
            EXPECT_TRUE(page->OnPointMessage(dropped, false));
            EXPECT_NEAR(project->SidesBreaks.GetAt(0)->Pc.x, dropped, 1e-6);

            Focus(page->GetDlgItem(Brk::IDC_ANGLE));
            ASSERT_EQ(page->GetHandleEdit(), Brk::IDC_ANGLE);
            // With the angle in focus a position drop is refused, just as it was before any handle
            // was offered.
            EXPECT_FALSE(page->OnPointMessage(1.0, false));
            // The angle arrives in degrees. The edit shows it with two decimals, and the split,
            // changed at once without Ctrl, holds about 1.0472 radians.
            EXPECT_TRUE(page->OnAngleMessage(60.0, false));
            EXPECT_EQ(page->GetDlgItemAs<CEditDouble>(Brk::IDC_ANGLE)->text(), "60.00");
            EXPECT_NEAR(project->SidesBreaks.GetAt(0)->Angolo, 60.0 * 0.017453292519943295, 1e-12);
        });
}
} // namespace
