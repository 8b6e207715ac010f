// Page 13 on the box project: the spar and former rows, the buttons, the editors each
// action opens (recorded), the delete questions, the skip back and the highlighted spar.
#include "WizardTestSupport.h"

#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "elements/Spars.h"
#include "partdialogs/DialShapedSpar.h"
#include "wizard/ProgettoPageSpars.h"

#include <QApplication>
#include <QTimer>

#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
using Request = CProgettoPageSpars::EditorRequest;

// Drives the spars page through a real wizard run on the box project and checks what it lists,
// opens, asks and selects. OnPage opens the wizard, steps forward to the page and runs the test's
// actions there, while AddSpar writes straight to the project, so a test has to refill the list
// before it looks at rows. Editors go through a static runner that is replaced for each test: the
// default one records the request and answers Cancel, so no dialog blocks and the project stays as
// it was. The answer and messages of the base fixture stand in for the user in the delete
// questions.
class SparsPage : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // The runner is static and this lambda holds the fixture's pointer, so TearDown must take
        // it out again before the fixture dies.
        CProgettoPageSpars::SetEditorRunner(
            [this](const Request& r, CProgetto&, CPreviewCustomization&, QWidget*)
            {
                requests.push_back(r);
                // Cancel makes the page drop whatever the editor was meant to create, so the tests
                // can count spars and see that just their own are there.
                return static_cast<INT_PTR>(IDCANCEL);
            });
    }
    void TearDown() override
    {
        // Cleared before the base tear-down, so that no later code can call into a lambda whose
        // captures are gone.
        CProgettoPageSpars::SetEditorRunner({});
        WizardTest::TearDown();
    }
    // Takes zero-based former indexes, which must exist because both formers are dereferenced for
    // their ids. The page shows them one-based: 0 and 4 read "from #1 to #5". The spar belongs to
    // the project, and the list does not show it until FillSparsList runs.
    CSpar* AddSpar(const char* name, int kind, int from, int to)
    {
        CSpar* s = project->Spars.AddNew();
        s->Nome = name;
        s->TipoPosizionamento = kind;
        s->IndOrdinataFrom = from;
        s->IndOrdinataTo = to;
        // A spar keeps each end twice, as index and as former id, so both are set to the same
        // former here.
        s->IdOrdinataFrom = project->Formers.GetAt(from)->GetId();
        s->IdOrdinataTo = project->Formers.GetAt(to)->GetId();
        return s;
    }
    // The page reached with Next; the actions run on it.
    void OnPage(const std::function<void(CProgettoPageSpars&)>& actions)
    {
        // A failing ASSERT leaves just the function or lambda it stands in. If the wizard does not
        // open, the actions never run, but the code after OnPage in the test still does.
        ASSERT_TRUE(OpenWizard());
        Run(
            [&]
            {
                NextUntil(CPageState::kSpars);
                ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kSpars);
                actions(*PageAs<CProgettoPageSpars>(CPageState::kSpars));
            });
    }
    static void Select(QTreeWidget* list, int row) { list->setCurrentItem(list->topLevelItem(row)); }
    // The row must exist, since topLevelItem gives null for a row out of range and the result is
    // used at once.
    static QString Cell(QTreeWidget* list, int row, int column)
    {
        return list->topLevelItem(row)->text(column);
    }
    static bool Enabled(CProgettoPageSpars& p, int id) { return p.GetDlgItem(id)->isEnabled(); }
    std::vector<Request> requests;
};

TEST_F(SparsPage, RowsButtonsAndEditors)
{
    OnPage(
        [&](CProgettoPageSpars& page)
        {
            // No spar: only the adding buttons.
            for (int id : {CProgettoPageSpars::IDC_MODIFY, CProgettoPageSpars::IDC_CLONE,
                           CProgettoPageSpars::IDC_DELETE, CProgettoPageSpars::IDC_DELETE_ALL})
                EXPECT_FALSE(Enabled(page, id)) << id;
            ASSERT_EQ(page.GetFormerList()->topLevelItemCount(), 5);
            // The first column is the one-based number, so row 2 reads "#3".
            EXPECT_EQ(Cell(page.GetFormerList(), 2, 0), QString("#3"));
            EXPECT_EQ(Cell(page.GetFormerList(), 2, 1), QString("500 mm"));

            // Width and height are set only for this spar. "Ghost" keeps the defaults and so shows
            // 8 x 8 mm, while "Plate" is a shaped kind, whose size text is the single thickness.
            CSpar* free = AddSpar("Keel", 0, 0, 4);
            free->WidthMM = 6;
            free->HeightMM = 4;
            AddSpar("Ghost", 4, 1, 3)->Phantom = 1;
            AddSpar("Plate", 9, 0, 2)->ShapedThicknessMM = 5;
            // The spars were added behind the page's back, so the rows appear with this call.
            page.FillSparsList();
            struct Row
            {
                const char *name, *type, *size, *range;
            };
            const Row rows[] = {{"Keel", "Free placement", "6 x 4 mm", "from #1 to #5"},
                                {"Ghost", "Right aligned - Phantom", "8 x 8 mm", "from #2 to #4"},
                                {"Plate", "Upper Shaped spar", "5 mm", "from #1 to #3"}};
            QTreeWidget* list = page.GetSparList();
            ASSERT_EQ(list->topLevelItemCount(), 3);
            for (int r = 0; r < 3; ++r)
            {
                SCOPED_TRACE(r);
                EXPECT_EQ(Cell(list, r, 0), QString(rows[r].name));
                EXPECT_EQ(Cell(list, r, 1), QString(rows[r].type));
                EXPECT_EQ(Cell(list, r, 2), QString(rows[r].size));
                EXPECT_EQ(Cell(list, r, 3), QString(rows[r].range));
            }
            // The test has selected nothing yet, so Clone being enabled shows that filling the
            // list already leaves a spar chosen that can be cloned.
            EXPECT_TRUE(Enabled(page, CProgettoPageSpars::IDC_CLONE));
            Select(list, 2);
            // Row 2 is the shaped spar: it can be modified but not cloned.
            EXPECT_FALSE(Enabled(page, CProgettoPageSpars::IDC_CLONE));
            EXPECT_TRUE(Enabled(page, CProgettoPageSpars::IDC_MODIFY));

            // What each action opens.
            page.OnModifySpar();
            // The modify just above ran on the shaped spar in row 2. Clone needs a plain one, so
            // the selection moves to row 0 first.
            Select(list, 0);
            page.OnCloneSpar();
            // With no type chosen, adding falls back to the spars wizard with preset 0, checked
            // below as the third request.
            page.GetTypeList()->setCurrentRow(-1);
            page.OnAddSparOfType();
            // Each pair is a row of the type list and the editor it has to lead to. The row number
            // itself is passed on as the preset.
            const std::pair<int, int> presets[] = {{12, CProgettoPageSpars::kSparDialog},
                                                   {16, CProgettoPageSpars::kShapedVert},
                                                   {17, CProgettoPageSpars::kShapedHor},
                                                   {8, CProgettoPageSpars::kSparsWizard}};
            for (const auto& [preset, editor] : presets)
            {
                page.GetTypeList()->setCurrentRow(preset);
                page.OnAddSparOfType();
            }
            // One modify, one clone, one add without a type and four presets make 7. It is an
            // ASSERT because the lines below index into the vector.
            ASSERT_EQ(requests.size(), 7u);
            EXPECT_EQ(requests[0].editor, CProgettoPageSpars::kShapedVert);
            EXPECT_EQ(requests[0].sparIndex, 2);
            EXPECT_EQ(requests[1].editor, CProgettoPageSpars::kSparDialog);
            // A clone is a new spar, so the request carries no index into the project.
            EXPECT_EQ(requests[1].sparIndex, -1);
            EXPECT_EQ(requests[2].editor, CProgettoPageSpars::kSparsWizard);
            EXPECT_EQ(requests[2].preset, 0);
            for (int k = 0; k < 4; ++k)
            {
                // The preset requests follow the first three, so pair k is found at 3 + k.
                EXPECT_EQ(requests[3 + k].preset, presets[k].first);
                EXPECT_EQ(requests[3 + k].editor, presets[k].second);
            }
            // All seven editors were cancelled, so the three spars added by hand are still the
            // only ones.
            EXPECT_EQ(project->Spars.GetSize(), 3);
        });
}

TEST_F(SparsPage, CloneGoesToTheSparDialogWithTheClonedName)
{
    CString cloneName;
    int cloneId = 0;
    // Replaces the recorder from SetUp. It reads the clone while the call is running, so the test
    // does not depend on how long the clone lives afterwards.
    CProgettoPageSpars::SetEditorRunner(
        [&](const Request& r, CProgetto&, CPreviewCustomization&, QWidget*)
        {
            if (r.cloneOf)
            {
                cloneName = r.cloneOf->Nome;
                cloneId = r.cloneOf->GetId();
            }
            return static_cast<INT_PTR>(IDCANCEL);
        });
    OnPage(
        [&](CProgettoPageSpars& page)
        {
            AddSpar("Keel", 0, 0, 4);
            page.FillSparsList();
            page.OnCloneSpar();
        });
    EXPECT_EQ(cloneName, CString("Keel - cloned"));
    // The clone does not take over the id of "Keel"; it reaches the dialog with -1.
    EXPECT_EQ(cloneId, -1);
}

TEST_F(SparsPage, ShapedPresetsOpenTheirDialogsByDefault)
{
    // An empty runner gives the page its own dialogs back, so this test has to press OK in real
    // modal windows.
    CProgettoPageSpars::SetEditorRunner({});
    OnPage(
        [&](CProgettoPageSpars& page)
        {
            const struct
            {
                int preset;
                int idd;
                const char* row;
            } rows[] = {{17, CDialShapedSparHor::IDD, "Left Shaped spar"},
                        {15, CDialShapedSparVert::IDD, "Upper Shaped spar"}};
            for (const auto& r : rows)
            {
                SCOPED_TRACE(r.preset);
                int opened = 0;
                // Must be armed before OnAddSparOfType, which blocks in the dialog's event loop.
                // The zero timer fires inside that loop, finds the dialog and closes it; armed
                // afterwards, it would never get its turn. The captured locals are still alive
                // because the call returns within the same pass.
                QTimer::singleShot(0, &page,
                                   [&]
                                   {
                                       auto* d =
                                           qobject_cast<CDialShapedSpar*>(QApplication::activeModalWidget());
                                       ASSERT_TRUE(d);
                                       opened = d->Traits().idd;
                                       d->GetDlgItemAs<QPushButton>(IDOK)->click();
                                   });
                page.GetTypeList()->setCurrentRow(r.preset);
                page.OnAddSparOfType();
                // Stays 0 if no shaped dialog came up, which matches neither id.
                EXPECT_EQ(opened, r.idd);
                QTreeWidget* list = page.GetSparList();
                ASSERT_GE(list->topLevelItemCount(), 1);
                // The new spar is expected in the last row, named after its type.
                EXPECT_EQ(Cell(list, list->topLevelItemCount() - 1, 0), QString(r.row));
            }
            EXPECT_EQ(project->Spars.GetSize(), 2);
        });
}

TEST_F(SparsPage, DeleteQuestionsAndSelectionAfterwards)
{
    OnPage(
        [&](CProgettoPageSpars& page)
        {
            // The ids are copied out at once, as they are needed after spars have been deleted.
            const int a = AddSpar("A", 1, 0, 4)->GetId();
            AddSpar("B", 2, 0, 4);
            const int c = AddSpar("C", 3, 0, 4)->GetId();
            page.FillSparsList();
            QTreeWidget* list = page.GetSparList();
            Select(list, 1);
            answer = IDNO;
            page.OnDeleteSpar();
            EXPECT_EQ(project->Spars.GetSize(), 3);
            answer = IDYES;
            page.OnDeleteSpar();
            ASSERT_EQ(project->Spars.GetSize(), 2);
            EXPECT_EQ(project->Spars.GetAt(0)->GetId(), a);
            EXPECT_EQ(project->Spars.GetAt(1)->GetId(), c);
            EXPECT_EQ(project->Spars.GetAt(1)->Nome, CString("C"));
            // Deleting "B" from row 1 moves "C" up into that row, and the selection stays at 1.
            // The next delete takes "C", the last row, so the selection falls back to 0.
            EXPECT_EQ(page.GetSelectedSpar(), 1);
            // The answer is still Yes from the deletion before.
            page.OnDeleteSpar();
            EXPECT_EQ(page.GetSelectedSpar(), 0);
            answer = IDNO;
            page.OnDeleteAllSpars();
            EXPECT_EQ(project->Spars.GetSize(), 1);
            answer = IDYES;
            page.OnDeleteAllSpars();
            EXPECT_EQ(project->Spars.GetSize(), 0);
            EXPECT_EQ(page.GetSelectedSpar(), -1);
            EXPECT_FALSE(Enabled(page, CProgettoPageSpars::IDC_DELETE_ALL));
            EXPECT_TRUE(project->Modified);
        });
    const std::vector<std::string> asked = {
        "Are you sure you want remove this item?", "Are you sure you want remove this item?",
        "Are you sure you want remove this item?", "Are you sure you want remove ALL the items?",
        "Are you sure you want remove ALL the items?"};
    std::vector<std::string> questions;
    // Keeps just the messages that begin with the question, since rfind with position 0 can match
    // at the start alone. Three single deletes and two delete-alls were asked, and the refused
    // ones count too.
    for (const std::string& m : messages)
        if (m.rfind("Are you sure", 0) == 0)
            questions.push_back(m);
    EXPECT_EQ(questions, asked);
}

TEST_F(SparsPage, BackWithoutSidePartsSkipsToBoxes)
{
    OnPage(
        [&](CProgettoPageSpars&)
        {
            // With side panels Back goes one page back, without them to page 9.
            if (project->HasLateralPanels())
            {
                sheet->PressButton(PSBTN_BACK);
                EXPECT_EQ(sheet->GetActiveIndex(), CPageState::kSideLightening);
                NextUntil(CPageState::kSpars);
            }
            project->LateralSides[0].DeleteContents();
            project->LateralSides[1].DeleteContents();
            sheet->PressButton(PSBTN_BACK);
            EXPECT_EQ(sheet->GetActiveIndex(), CPageState::kBoxes);
        });
}

TEST_F(SparsPage, SelectedSparIsHighlightedInTheFormerPreview)
{
    OnPage(
        [&](CProgettoPageSpars& page)
        {
            AddSpar("Upper", 1, 0, 4)->PosPerc = 0.3;
            AddSpar("Lower", 2, 0, 4)->PosPerc = 0.3;
            AddSpar("Ghost", 3, 0, 4)->Phantom = 1;
            // The spars were added directly, so they are applied to the formers before the lists
            // and the preview are filled from them.
            project->ApplySpars(false);
            page.FillFormersList();
            page.FillSparsList();
            // Former #3 lies inside the range 0 to 4 of all three spars, so each of them can have
            // a section there.
            Select(page.GetFormerList(), 2);
            // Counts the curves whose region has the given fill colour. The curve list is fetched
            // anew on each call, so the count follows the latest selection.
            auto count = [&](short colour)
            {
                int n = 0;
                CGVKCurves* c = page.GetPreviewDrawing()->curves.get();
                for (int i = 0; i < c->GetSize(); ++i)
                    n += c->GetAt(i)->GetRegionFillColor() == colour;
                return n;
            };
            struct Row
            {
                int spar;
                int highlighted;
                int sections;
            };
            // The phantom's section shows only while it is selected.
            const Row rows[] = {{0, 1, 2}, {2, 1, 3}};
            for (const Row& r : rows)
            {
                SCOPED_TRACE(r.spar);
                Select(page.GetSparList(), r.spar);
                EXPECT_EQ(count(1), r.highlighted);
                EXPECT_EQ(count(1) + count(150), r.sections);
            }
            Select(page.GetSparList(), 0);
            // QPixmap::save does not create folders, so without this the picture could not be
            // written.
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page13_spars.png"));
        });
}
} // namespace
