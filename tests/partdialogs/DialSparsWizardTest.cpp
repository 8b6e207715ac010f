// The spars wizard: the group each layout makes, the size bound, the live group in the
// project's list, Cancel, and the highlight of the group above the Id threshold.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialFormersNotAligned.h"
#include "partdialogs/DialSparsWizard.h"
#include "platform/ui/MessageBox.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks the wizard at two levels: GenerateSpars as a plain function on a template spar, and the
// CDialSparsWizard dialog working on a loaded project. The function tests compare the generated
// list with rows of this type, in order, with names built from the template's name. The dialog
// tests set m_pProgetto and m_nLayout before RunModal, since the group is generated as the dialog
// opens, and then follow it through Update, OK and Cancel. The group sits behind the project's own
// spars, which must come through unchanged.
struct Expected
{
    const char* name;
    int kind;
    double perc;
    int shape;
};

// One call of GenerateSpars and its result. The count is the number asked for, not the size of the
// result: layouts 0, 2 and 3 are given 5 and still make a single left and right pair, and layout 6
// makes a pair per count.
struct LayoutCase
{
    int layout;
    int count;
    double start, end;
    std::vector<Expected> spars;
};

TEST(SparsWizardGroups, EachLayoutMakesItsSpars)
{
    // Layout 4 includes both ends: the step is (0.8 - 0.2) / (3 - 1) = 0.3, giving 0.2, 0.5 and
    // 0.8. Layout 5 with one spar takes the start, since count - 1 would be a division by zero.
    // Layout 7 leaves the end out: the step is 1 / 4, so the last spar is at 0.75. A count of 0
    // succeeds with an empty list.
    const LayoutCase cases[] = {
        {0, 5, 0, 1, {{"G - left", 3, 1.0, 0}, {"G - right", 4, 1.0, 0}}},
        {2, 5, 0, 1, {{"G - left", 3, 1.0, 1}, {"G - right", 4, 1.0, 3}}},
        {3, 5, 0, 1, {{"G - left", 3, 0.0, 3}, {"G - right", 4, 0.0, 1}}},
        {4, 3, 0.2, 0.8, {{"G - 1", 1, 0.2, 0}, {"G - 2", 1, 0.5, 0}, {"G - 3", 1, 0.8, 0}}},
        {5, 1, 0.3, 0.9, {{"G - 1", 2, 0.3, 0}}},
        {6,
         2,
         0.0,
         1.0,
         {{"G - 1 - left", 3, 0.0, 0},
          {"G - 1 - right", 4, 0.0, 0},
          {"G - 2 - left", 3, 1.0, 0},
          {"G - 2 - right", 4, 1.0, 0}}},
        {7,
         4,
         0.0,
         1.0,
         {{"G - 1", 5, 0.0, 0}, {"G - 2", 5, 0.25, 0}, {"G - 3", 5, 0.5, 0}, {"G - 4", 5, 0.75, 0}}},
        {8, 0, 0.0, 1.0, {}},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.layout);
        CSpar templ;
        templ.Nome = "G";
        // Kind and shape of the template by layout number. For the paired layouts the right-hand
        // spar departs from them: kind 3 becomes 4, and shape 1 becomes 3 or the reverse.
        const int kinds[9] = {3, 3, 3, 3, 1, 2, 3, 5, 6};
        const int shapes[9] = {0, 0, 1, 3, 0, 0, 0, 0, 0};
        templ.TipoPosizionamento = kinds[c.layout];
        templ.Forma = shapes[c.layout];
        templ.PosPerc = c.layout == 1 || c.layout == 3 ? 0.0 : 1.0;
        templ.IndOrdinataFrom = 1;
        templ.IndOrdinataTo = 3;
        CSpars out;
        ASSERT_TRUE(CDialSparsWizard::GenerateSpars(c.layout, templ, c.count, c.start, c.end, {7, 9}, &out));
        // Fatal on purpose: the loop indexes c.spars by the size of the output, so a longer list
        // would read past the expected rows.
        ASSERT_EQ(out.GetSize(), static_cast<int>(c.spars.size()));
        for (int i = 0; i < out.GetSize(); ++i)
        {
            const CSpar& s = *out.GetAt(i);
            EXPECT_EQ(s.Nome, CString(c.spars[i].name)) << i;
            EXPECT_EQ(s.TipoPosizionamento, c.spars[i].kind) << i;
            EXPECT_NEAR(s.PosPerc, c.spars[i].perc, 1e-12) << i;
            EXPECT_EQ(s.Forma, c.spars[i].shape) << i;
            // The former ids passed in go to all the spars of the group, as do the template's end
            // formers.
            EXPECT_EQ(s.ArrayIdOrdinateEccezione, (std::vector<int>{7, 9}));
            EXPECT_EQ(s.IndOrdinataFrom, 1);
            EXPECT_EQ(s.Modified, 1);
        }
    }
}

TEST(SparsWizardGroups, GroupsAboveOneHundredSparsAreRefused)
{
    struct Row
    {
        int layout;
        int count;
        bool made;
    };
    // The bound applies to the spars made, not to the count typed: 50 in layout 6 gives 100 spars
    // and passes, 51 gives 102 and fails. The last row uses the largest 32-bit int, where a size
    // that wrapped round could slip under the bound.
    const Row rows[] = {{4, 100, true}, {4, 101, false},   {6, 50, true},
                        {6, 51, false}, {7, 10000, false}, {8, 2147483647, false}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.count);
        CSpar templ;
        CSpars out;
        EXPECT_EQ(CDialSparsWizard::GenerateSpars(r.layout, templ, r.count, 0, 1, {}, &out), r.made);
        // A refusal must leave the output list empty, not partly filled.
        EXPECT_EQ(out.GetSize(),
                  r.made ? static_cast<int>(CDialSparsWizard::GroupSize(r.layout, r.count)) : 0);
    }
}

// Holds the project by unique_ptr while the dialogs keep a raw pointer to it. The dialogs are
// locals of the test bodies, so they are gone before TearDown releases the project.
class DialSparsWizardTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        project = LoadBox();
        ASSERT_TRUE(project);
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
        SetMessageBoxHandler({});
        project.reset();
        BoxProjectTest::TearDown();
    }
    std::unique_ptr<CProgetto> project;
    CPreviewCustomization options;
    std::vector<std::string> messages;
};

TEST_F(DialSparsWizardTest, GroupLivesInTheListAndCancelRemovesIt)
{
    CSpar* own = project->Spars.AddNew();
    own->Nome = "Own";
    // A fixed id gives a known threshold: the group's ids have to be above 40, which is how the
    // previews tell it from the project's own spars.
    own->SetId(40);
    options.Switches[CPreviewCustomization::kSpars] = 1;
    CDialSparsWizard d(options);
    d.m_pProgetto = project.get();
    d.m_nLayout = 4;
    RunModal(d,
             [&]
             {
                 // The project had one spar, so the group begins at index 1.
                 EXPECT_EQ(d.GetFirstGenerated(), 1);
                 EXPECT_EQ(d.GetIdThreshold(), 40);
                 // Five spars by default, after the project's own.
                 ASSERT_EQ(project->Spars.GetSize(), 6);
                 EXPECT_GT(project->Spars.GetAt(1)->GetId(), 40);
                 d.GetDlgItemAs<CEditIntPos>(CDialSparsWizard::IDC_COUNT)->SetValue(2);
                 // The start is above the end on purpose. The spars still come out in ascending
                 // order, 0.2 before 0.8.
                 d.GetDlgItemAs<CEditDoublePos>(CDialSparsWizard::IDC_START_PERC)->SetValue(80.0);
                 d.GetDlgItemAs<CEditDoublePos>(CDialSparsWizard::IDC_END_PERC)->SetValue(20.0);
                 d.GetDlgItemAs<QPushButton>(CDialSparsWizard::IDC_UPDATE)->click();
                 ASSERT_EQ(project->Spars.GetSize(), 3);
                 EXPECT_NEAR(project->Spars.GetAt(1)->PosPerc, 0.2, 1e-12);
                 EXPECT_NEAR(project->Spars.GetAt(2)->PosPerc, 0.8, 1e-12);
                 // 10 000 asked: refused with a message, the group as before.
                 d.GetDlgItemAs<CEditIntPos>(CDialSparsWizard::IDC_COUNT)->SetValue(10000);
                 d.GetDlgItemAs<QPushButton>(CDialSparsWizard::IDC_UPDATE)->click();
                 EXPECT_EQ(messages.size(), 1u);
                 // The own spar plus the two from the last good Update: the size is checked before
                 // the old group is given up.
                 EXPECT_EQ(project->Spars.GetSize(), 3);
                 // The group's sections are highlighted, the own spar's are not.
                 CGVKCurves* c = d.GetFormerDrawing()->curves.get();
                 int highlighted = 0;
                 for (int i = 0; i < c->GetSize(); ++i)
                     highlighted += c->GetAt(i)->GetRegionFillColor() == 1;
                 EXPECT_EQ(highlighted, 2);
                 // A valid count again, so the picture shows a group that matches the edits.
                 d.GetDlgItemAs<CEditIntPos>(CDialSparsWizard::IDC_COUNT)->SetValue(3);
                 d.GetDlgItemAs<QPushButton>(CDialSparsWizard::IDC_UPDATE)->click();
                 QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
                 EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog499.png"));
                 d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
             });
    ASSERT_EQ(project->Spars.GetSize(), 1);
    EXPECT_EQ(project->Spars.GetAt(0)->Nome, CString("Own"));
    // Cancel must take out the group without touching the id or name of the spar that was there
    // before.
    EXPECT_EQ(project->Spars.GetAt(0)->GetId(), 40);
}

TEST_F(DialSparsWizardTest, OkKeepsTheGroup)
{
    CDialSparsWizard d(options);
    d.m_pProgetto = project.get();
    d.m_nLayout = 0;
    EXPECT_EQ(RunModal(d,
                       [&]
                       {
                           // Layout 0 makes one pair whatever the count, so the count edit is
                           // hidden.
                           EXPECT_FALSE(d.GetDlgItem(CDialSparsWizard::IDC_COUNT)->isVisible());
                           // The outline's frame and its region.
                           EXPECT_EQ(d.GetSectionDrawing()->curves->GetSize(), 2);
                           d.GetDlgItemAs<QPushButton>(IDOK)->click();
                       }),
              IDOK);
    ASSERT_EQ(project->Spars.GetSize(), 2);
    EXPECT_EQ(project->Spars.GetAt(0)->Nome, CString("Double lateral-upper rects - left"));
    // The right-hand spar of the pair, kind 4, follows the left one.
    EXPECT_EQ(project->Spars.GetAt(1)->TipoPosizionamento, 4);
}
TEST_F(DialSparsWizardTest, NotAlignedFormersGoToTheWholeGroup)
{
    CDialSparsWizard d(options);
    d.m_pProgetto = project.get();
    d.m_nLayout = 6;
    RunModal(d,
             [&]
             {
                 // Update is not clicked after this. The four indices seen by the inner dialog,
                 // two pairs, show that OnForceNotAlign takes up the typed count itself.
                 d.GetDlgItemAs<CEditIntPos>(CDialSparsWizard::IDC_COUNT)->SetValue(2);
                 // Dialog 159 opens on the group: the second row checked, then OK.
                 QTimer::singleShot(0,
                                    [&]
                                    {
                                        auto* nd = qobject_cast<CDialFormersNotAligned*>(
                                            QApplication::activeModalWidget());
                                        ASSERT_TRUE(nd);
                                        EXPECT_EQ(nd->m_sparIndices.size(), 4u);
                                        nd->GetList()->topLevelItem(1)->setCheckState(0, Qt::Checked);
                                        nd->GetDlgItemAs<QPushButton>(IDOK)->click();
                                    });
                 d.OnForceNotAlign();
                 d.GetDlgItemAs<QPushButton>(IDOK)->click();
             });
    ASSERT_EQ(project->Spars.GetSize(), 4);
    // The second row of the list stands for the former at index 1, so its id must be the single
    // exception in all four spars.
    const int id = project->Formers.GetAt(1)->GetId();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(project->Spars.GetAt(k)->ArrayIdOrdinateEccezione, std::vector<int>{id}) << k;
}
} // namespace
