// Dialog 159 on the box project: the rows of the spar's range, all checked refused, both
// spars of the set get the list, Cancel after an update gives the lists back.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "partdialogs/DialFormersNotAligned.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"

#include <QDir>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Runs the dialog on two spars at once and checks what it writes to their lists of excepted
// formers. SetUp gives both spars the same range, formers 1 to 3, and the same list, so one
// expected value serves for both. The lambda passed to RunModal acts while the dialog is open; the
// spars are checked again once it has closed. Message boxes are caught in messages instead of
// waiting for a user.
class DialFormersNotAlignedTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        project = LoadBox();
        ASSERT_TRUE(project);
        // Has to come before the spars are filled, since their Ids are read from the project's
        // formers.
        ASSERT_TRUE(project->UpdateFormers(true, -1));
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
        for (int k = 0; k < 2; ++k)
        {
            CSpar* s = project->Spars.AddNew();
            // The spars differ in positioning type, 3 and 4, so one run covers both types with the
            // same list.
            s->TipoPosizionamento = 3 + k;
            s->IndOrdinataFrom = 1;
            s->IndOrdinataTo = 3;
            s->IdOrdinataFrom = Id(1);
            s->IdOrdinataTo = Id(3);
            // A stale Id of a deleted former.
            s->ArrayIdOrdinateEccezione = {Id(2), 99999};
        }
    }
    void TearDown() override
    {
        // The handler holds this, so it is taken out before the fixture goes away.
        SetMessageBoxHandler({});
        project.reset();
        BoxProjectTest::TearDown();
    }
    // Takes a zero-based index, while the dialog numbers from one: Id(1) belongs to the row "#2".
    int Id(int former) const { return project->Formers.GetAt(former)->GetId(); }
    static void Check(QTreeWidget* list, int row, bool on)
    {
        list->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    std::unique_ptr<CProgetto> project;
    std::vector<std::string> messages;
};

TEST_F(DialFormersNotAlignedTest, RowsAllCheckedRefusedAndBothSparsGetTheList)
{
    CDialFormersNotAligned d;
    d.m_pProgetto = project.get();
    d.m_sparIndices = {0, 1};
    EXPECT_EQ(RunModal(d,
                       [&]
                       {
                           QTreeWidget* list = d.GetList();
                           ASSERT_EQ(list->topLevelItemCount(), 3);
                           const char* numbers[3] = {"#2", "#3", "#4"};
                           // Former 2 is the one in the stored list, so the middle row starts
                           // checked. The unknown Id 99999 gives no row.
                           const Qt::CheckState states[3] = {Qt::Unchecked, Qt::Checked, Qt::Unchecked};
                           for (int r = 0; r < 3; ++r)
                           {
                               EXPECT_EQ(list->topLevelItem(r)->text(0), QString(numbers[r]));
                               EXPECT_EQ(list->topLevelItem(r)->checkState(0), states[r]);
                           }
                           EXPECT_EQ(list->topLevelItem(0)->text(1), QString("100 mm"));
                           for (int r = 0; r < 3; ++r)
                               Check(list, r, true);
                           d.GetDlgItemAs<QPushButton>(IDOK)->click();
                           ASSERT_EQ(messages.size(), 1u);
                           EXPECT_EQ(messages[0],
                                     "Not all Formers in list can be checked or the Spar path is "
                                     "undefined!");
                           EXPECT_TRUE(d.isVisible());
                           // With rows 0 and 1 cleared, row 2 (former 3) stays checked, so the
                           // second OK is accepted and both lists become {Id(3)}. The stale 99999
                           // is dropped on the way.
                           Check(list, 0, false);
                           Check(list, 1, false);
                           QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
                           EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog159.png"));
                           d.GetDlgItemAs<QPushButton>(IDOK)->click();
                       }),
              IDOK);
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(project->Spars.GetAt(k)->ArrayIdOrdinateEccezione, std::vector<int>{Id(3)}) << k;
}

TEST_F(DialFormersNotAlignedTest, CancelAfterAnUpdateGivesTheListsBack)
{
    // Read from spar 0 and compared with both at the end. It still holds 99999, so Cancel must
    // bring back the stored list itself, not one rebuilt from the checked rows.
    const std::vector<int> before = project->Spars.GetAt(0)->ArrayIdOrdinateEccezione;
    CDialFormersNotAligned d;
    d.m_pProgetto = project.get();
    d.m_sparIndices = {0, 1};
    EXPECT_EQ(RunModal(d,
                       [&]
                       {
                           // Row 0 joins row 1, which was checked from the start, so the update
                           // writes {Id(1), Id(2)} to the spars before Cancel undoes it.
                           Check(d.GetList(), 0, true);
                           d.GetDlgItemAs<QPushButton>(CDialFormersNotAligned::IDC_UPDATE)->click();
                           EXPECT_EQ(project->Spars.GetAt(1)->ArrayIdOrdinateEccezione,
                                     (std::vector<int>{Id(1), Id(2)}));
                           d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
                       }),
              IDCANCEL);
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(project->Spars.GetAt(k)->ArrayIdOrdinateEccezione, before) << k;
}
} // namespace
