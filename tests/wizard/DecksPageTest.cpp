// Pages 14 and 15 of the wizard on the box project: the deck values read, clamped and
// widened, the rows in millimetres and inches, add/apply/remove, the crossing strategy (h),
// the mirrored copy with its refusals and overwrite, the handles, the hole and split editors
// through their seams, and where the vertical page differs.
#include "WizardTestSupport.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "elements/DeckVert.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "wizard/ProgettoPageBoxes.h"
#include "wizard/ProgettoPageDecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
using P = CProgettoPageDecks;

// Serves both deck pages through their common type P. Values only fills the controls; a test then
// calls ReadValues or clicks Add or Apply to have them used.
class DecksPage : public WizardTest
{
protected:
    void TearDown() override
    {
        // The editor hooks are shared by all tests, and those set here capture local vectors by
        // reference. They must be gone before another test can open an editor.
        ShapeEditorDialogs().customHoles = {};
        ShapeEditorDialogs().splitLines = {};
        WizardTest::TearDown();
    }
    P* Reach(bool vertical)
    {
        const int index = vertical ? CPageState::kDecksVert : CPageState::kDecks;
        NextUntil(index);
        // As on the boxes page, a walk that ends elsewhere gives null, and the tests assert on it
        // before touching a control.
        if (sheet->GetActiveIndex() != index)
            return nullptr;
        return PageAs<P>(index);
    }
    static CEditIntPos* Int(P* p, int id) { return p->GetDlgItemAs<CEditIntPos>(id); }
    static void Click(P* p, int id) { p->GetDlgItemAs<QPushButton>(id)->click(); }
    // Formers are given as the user sees them, counted from 1, and the angle in degrees. The page
    // stores indices from 0 and radians.
    static void Values(P* p, int from, int to, double position, double angle)
    {
        Int(p, P::IDC_FROM)->SetValue(from);
        Int(p, P::IDC_TO)->SetValue(to);
        p->GetDlgItemAs<CEditDoubleUM>(P::IDC_POSITION)->SetValue(position);
        p->GetDlgItemAs<CEditDouble>(P::IDC_ANGLE)->SetValue(angle, 2);
    }
    static void Select(P* p, int row)
    {
        QTreeWidget* list = p->GetList();
        // Qt keeps the current item and the selected flag apart, so the old selection is cleared
        // and both are then set on the same row. The row must exist, because topLevelItem gives
        // null beyond the end.
        list->clearSelection();
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }
    // Gives the first text object of a drawing, or an empty string when it has none. This tells
    // the "No selected Deck" notice from a drawn deck.
    static QString DeckText(const CCadDrawing* drawing)
    {
        for (int k = 0; k < drawing->curves->GetSize(); ++k)
            if (drawing->curves->GetAt(k)->type == CAD_OBJ_TEXT)
                return drawing->curves->GetAt(k)->GetText().ToQString();
        return {};
    }
};

TEST_F(DecksPage, RangeAngleAndStrategyAsRead)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            P* page = Reach(false);
            ASSERT_NE(page, nullptr);
            // The values before any deck.
            EXPECT_EQ(Int(page, P::IDC_FROM)->GetValue(), 1);
            // The project has five standard formers, so the untouched range covers them all,
            // stored as indices 0 to 4.
            EXPECT_EQ(Int(page, P::IDC_TO)->GetValue(), 5);
            // Index 6 is the strategy that the list shows as "g", as index 7 is shown as "h".
            EXPECT_EQ(page->GetDlgItemAs<QComboBox>(P::IDC_STRATEGY)->currentIndex(), 6);
            EXPECT_NEAR(page->GetDlgItemAs<CEditDoubleUMPos>(P::IDC_THICKNESS)->GetValue(), 3.0, 1e-9);
            EXPECT_TRUE(page->GetDlgItemAs<QCheckBox>(P::IDC_SMALL)->isChecked());
            EXPECT_FALSE(page->GetDlgItemAs<QCheckBox>(P::IDC_SMOOTHED)->isChecked());
            const double nan = std::numeric_limits<double>::quiet_NaN();
            struct Case
            {
                // from and to are typed numbers counted from 1, while front and rear are the
                // expected indices from 0.
                int from, to;
                double angle;
                int front, rear;
                double radians;
            };
            const double k = std::acos(-1.0) / 180.0;
            // A range needs two different formers. 1 to 1 grows forward to indices 0 and 1, while
            // 5 to 5 and 3 to 3 grow backward to 3, 4 and 1, 2. Numbers outside are clamped, so 0
            // to 99 becomes 0 to 4. Reversed ends are swapped: 7 to 3 is clamped to 5 and 3, then
            // stored as 2 and 4. Angles stop at 18 degrees either way, and nan reads as 0.
            const Case cases[] = {
                {1, 1, 0.0, 0, 1, 0.0},
                {5, 5, 12.5, 3, 4, 12.5 * k},
                {3, 3, 30.0, 1, 2, 18.0 * k},
                {0, 99, -30.0, 0, 4, -18.0 * k},
                {7, 3, nan, 2, 4, 0.0},
                // The angled formers have no id to give: the range stays on the standard ones.
                {10000, 10000, 1e300, 3, 4, 18.0 * k},
            };
            for (const Case& c : cases)
            {
                Values(page, c.from, c.to, 0.0, c.angle);
                // Reads the controls without adding a deck, so the cases do not affect each other.
                page->ReadValues();
                EXPECT_EQ(page->m_nFrom, c.front) << c.from << " " << c.to;
                EXPECT_EQ(page->m_nTo, c.rear) << c.from << " " << c.to;
                // The id must belong to the former finally chosen, after clamping and widening,
                // and not to the number typed.
                EXPECT_EQ(page->m_nIdFrom, project->Formers.GetAt(c.front)->Id);
                EXPECT_NEAR(page->m_dAngle, c.radians, 1e-12) << c.angle;
            }
            // Strategy (h) greys the flag and a deck stored with it never keeps it.
            auto* strategy = page->GetDlgItemAs<QComboBox>(P::IDC_STRATEGY);
            strategy->setCurrentIndex(7);
            // Called directly, so the check does not depend on which combo box signal the page
            // listens to.
            page->OnCrossingChange();
            EXPECT_FALSE(page->GetDlgItemAs<QCheckBox>(P::IDC_SMALL)->isEnabled());
            Values(page, 1, 5, 10.0, 0.0);
            Click(page, P::IDC_ADD);
            ASSERT_EQ(project->Decks.GetSize(), 1);
            EXPECT_EQ(project->Decks.GetAt(0)->TipoSplit, 7);
            // The flag was ticked when the page opened and nobody unticked it here, yet the stored
            // deck holds 0: strategy (h) overrides it when the deck is added.
            EXPECT_EQ(project->Decks.GetAt(0)->SmallSplit, 0);
            // No " X" follows the letter, unlike the "g X" of a deck stored with the flag on.
            EXPECT_EQ(page->GetList()->topLevelItem(0)->text(5), "h");
            // Any other strategy has to free the flag again, or one visit to (h) would leave it
            // greyed.
            strategy->setCurrentIndex(2);
            page->OnCrossingChange();
            EXPECT_TRUE(page->GetDlgItemAs<QCheckBox>(P::IDC_SMALL)->isEnabled());
        });
}

// Follows a single deck through add, refill, apply and remove, comparing the list, the project and
// both drawings on the way.
TEST_F(DecksPage, RowsAddApplyRemoveAndDeckPreview)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            P* page = Reach(false);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(DeckText(page->GetDeckDrawing()), "No selected Deck");
            EXPECT_FALSE(page->GetDlgItemAs<QPushButton>(P::IDC_REMOVE)->isEnabled());
            Values(page, 1, 5, 10.0, 5.0);
            page->GetDlgItemAs<CEditDoubleUMPos>(P::IDC_FRONT_LENGTH)->SetValue(12.0);
            // Together with the front length of 12 this gives the "12-0 mm" expected in column 8.
            page->GetDlgItemAs<QCheckBox>(P::IDC_REAR_TIP)->setChecked(false);
            Click(page, P::IDC_ADD);
            ASSERT_EQ(project->Decks.GetSize(), 1);
            EXPECT_TRUE(project->PageState.Pages[CPageState::kDecks].Modified);
            QTreeWidget* list = page->GetList();
            ASSERT_EQ(list->topLevelItemCount(), 1);
            // The former numbers are shown from 1, "g X" joins the strategy letter and the small
            // flag, and the last column stays blank until the deck is smoothed. The degree sign is
            // written as its two UTF-8 bytes, so the comparison has to go through fromUtf8.
            const char* mm[10] = {"1", "from #1 to #5", "10.00 mm", "5.00\xC2\xB0", "3.00 mm", "g X", "X",
                                  "X", "12-0 mm",       ""};
            for (int c = 0; c < 10; ++c)
                EXPECT_EQ(list->topLevelItem(0)->text(c), QString::fromUtf8(mm[c])) << c;
            // Adding selects the new row, which is what enables Remove and gives the deck view
            // something to show.
            EXPECT_TRUE(list->topLevelItem(0)->isSelected());
            EXPECT_TRUE(page->GetDlgItemAs<QPushButton>(P::IDC_REMOVE)->isEnabled());
            // The processed deck has parts, and the deck view shows them.
            EXPECT_GT(project->Decks.GetAt(0)->Parts.GetSize(), 0);
            EXPECT_EQ(DeckText(page->GetDeckDrawing()), "");
            EXPECT_GT(page->GetDeckDrawing()->curves->GetSize(), 0);

            CDialUnitaMisura inches;
            inches.SetUnitCode(CDialUnitaMisura::kInches);
            CDialUnitaMisura* saved = g_pUnitHelper;
            // The list takes its units from the global helper while it is filled. The pointer is
            // put back straight after, because inches is a local object and the other tests use
            // the global too.
            g_pUnitHelper = &inches;
            page->FillDeckList();
            g_pUnitHelper = saved;
            // 10 mm / 25.4 = 0.394 with three decimals for the position; 12 mm / 25.4 = 0.47 with
            // two for the lengths.
            EXPECT_EQ(list->topLevelItem(0)->text(2), "0.394 in");
            EXPECT_EQ(list->topLevelItem(0)->text(8), "0.47-0.00 in");
            // Filled again with the restored helper, so the rows are back in millimetres for the
            // checks that follow.
            page->FillDeckList();

            // Apply writes the controls into the selected deck; the list follows.
            Values(page, 2, 2, -20.0, -4.0);
            page->GetDlgItemAs<QCheckBox>(P::IDC_SMOOTHED)->setChecked(true);
            Click(page, P::IDC_APPLY);
            const CDeck& d = *project->Decks.GetAt(0);
            // 2 to 2 was typed. As both ends are index 1, the front one steps back to 0, and the
            // list shows "from #1 to #2".
            EXPECT_EQ(d.IndOrdinataFrom, 0);
            EXPECT_EQ(d.IndOrdinataTo, 1);
            EXPECT_DOUBLE_EQ(d.PosYMM, -20.0);
            EXPECT_EQ(list->topLevelItem(0)->text(1), "from #1 to #2");
            EXPECT_EQ(list->topLevelItem(0)->text(3), QString::fromUtf8("-4.00\xC2\xB0"));
            EXPECT_EQ(list->topLevelItem(0)->text(9), "X");

            // The overview draws the selected deck red and wide, from tip to tip.
            bool found = false;
            const CGVKCurves& overview = *page->GetOverviewDrawing()->curves;
            for (int k = 0; k < overview.GetSize(); ++k)
            {
                const CCadObject* o = overview.GetAt(k);
                // Colour 1 with pen width 3 marks the selected deck. All three properties are
                // needed, since other lines may share one of them.
                if (o->type == CAD_OBJ_LINE && o->color == 1 && o->penWidth == 3)
                    found = true;
            }
            EXPECT_TRUE(found);

            sheet->resize(1400, 900);
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page15.png"));
            page->SetPreviewKind(1);
            EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page15_deck.png"));
            // Back to the first preview kind before the test goes on.
            page->SetPreviewKind(0);

            // Works on the row still selected since the Add. The deck view must then return to its
            // notice instead of keeping the removed deck.
            Click(page, P::IDC_REMOVE);
            EXPECT_EQ(project->Decks.GetSize(), 0);
            EXPECT_EQ(list->topLevelItemCount(), 0);
            EXPECT_EQ(DeckText(page->GetDeckDrawing()), "No selected Deck");
            // No message came up in the whole sequence, so unlike deleting a box, removing a deck
            // asks nothing.
            EXPECT_TRUE(messages.empty());
        });
}

TEST_F(DecksPage, NonsenseValuesKeepTheDeck)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            P* page = Reach(false);
            ASSERT_NE(page, nullptr);
            // Sets the position of 10 that the rejected cases must leave in place; thickness 3 and
            // front length 10 are the page's own starting values.
            Values(page, 1, 5, 10.0, 2.0);
            Click(page, P::IDC_ADD);
            ASSERT_EQ(project->Decks.GetSize(), 1);
            // The texts as typed or pasted.
            struct Case
            {
                const char *position, *thickness, *front;
                double storedPosition, storedThickness, storedFront;
            };
            // The cases share one deck, so the valid one has to come last: it overwrites the 10, 3
            // and 10 that the first two expect to find. It also shows that Apply does store good
            // values, including a negative position.
            const Case cases[] = {
                {"nan", "nan", "nan", 10.0, 3.0, 10.0},
                {"1e300", "1e300", "-1e300", 10.0, 3.0, 10.0},
                {"-12", "4", "25", -12.0, 4.0, 25.0},
            };
            for (const Case& c : cases)
            {
                // setText puts in the raw text, as typing would. SetValue takes a number and would
                // bypass the reading of the text.
                page->GetDlgItemAs<CEditDoubleUM>(P::IDC_POSITION)->setText(c.position);
                page->GetDlgItemAs<CEditDoubleUMPos>(P::IDC_THICKNESS)->setText(c.thickness);
                page->GetDlgItemAs<CEditDoubleUMPos>(P::IDC_FRONT_LENGTH)->setText(c.front);
                Click(page, P::IDC_APPLY);
                const CDeck& d = *project->Decks.GetAt(0);
                EXPECT_DOUBLE_EQ(d.PosYMM, c.storedPosition) << c.position;
                EXPECT_DOUBLE_EQ(d.SpessoreMM, c.storedThickness) << c.thickness;
                EXPECT_DOUBLE_EQ(d.LenMaterialFrontMM, c.storedFront) << c.front;
                // A rejected value must neither remove the deck nor add a second one.
                EXPECT_EQ(project->Decks.GetSize(), 1);
            }
        });
}

// Grows from one deck to three, each step using the decks left by the step before. messages
// collects everything shown, so it is cleared ahead of each action whose messages are counted.
TEST_F(DecksPage, MirrorRefusalsAndOverwrite)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            P* page = Reach(false);
            ASSERT_NE(page, nullptr);
            Values(page, 1, 5, 0.0, 0.0);
            Click(page, P::IDC_ADD);
            // The deck lies at position 0 with angle 0, so its mirror image would be the deck
            // itself.
            Click(page, P::IDC_MIRROR);
            // An ASSERT, because the next lines index into messages.
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_EQ(messages[0], "I cannot mirror a central element.");
            EXPECT_EQ(messages[1], "Mirroring aborted.");
            EXPECT_EQ(project->Decks.GetSize(), 1);

            // A deck off the axis gets its twin with position and angle negated.
            Values(page, 1, 5, 15.0, 3.0);
            // Moves the existing deck to 15 instead of adding one, so the count of 2 below comes
            // from the mirroring alone.
            Click(page, P::IDC_APPLY);
            messages.clear();
            Click(page, P::IDC_MIRROR);
            EXPECT_TRUE(messages.empty());
            ASSERT_EQ(project->Decks.GetSize(), 2);
            EXPECT_DOUBLE_EQ(project->Decks.GetAt(1)->PosYMM, -15.0);
            // Both angles are stored in radians, so they are compared with each other and not with
            // the 3 degrees typed.
            EXPECT_DOUBLE_EQ(project->Decks.GetAt(1)->Angolo, -project->Decks.GetAt(0)->Angolo);
            EXPECT_EQ(page->GetList()->topLevelItemCount(), 2);

            // Mirroring it again finds the twin: No aborts, Yes overwrites it.
            Select(page, 0);
            Values(page, 1, 5, 25.0, 3.0);
            // Row 0 was selected first, so the source moves to 25 while its twin stays at -15.
            Click(page, P::IDC_APPLY);
            answer = IDNO;
            messages.clear();
            Click(page, P::IDC_MIRROR);
            ASSERT_EQ(messages.size(), 2u);
            // The twin is found although -15 no longer matches 25: what counts is the common front
            // former, not the position.
            EXPECT_EQ(messages[0], "I found 1 similar mirrored element, do you want to overwrite it?");
            EXPECT_EQ(messages[1], "Mirroring aborted.");
            // After No the twin must be untouched, still at its old position.
            EXPECT_DOUBLE_EQ(project->Decks.GetAt(1)->PosYMM, -15.0);
            answer = IDYES;
            // Selected again, so that the source and not the twin is mirrored.
            Select(page, 0);
            Click(page, P::IDC_MIRROR);
            // Yes writes into the existing twin: the count stays at 2 and index 1 now holds -25.
            EXPECT_EQ(project->Decks.GetSize(), 2);
            EXPECT_DOUBLE_EQ(project->Decks.GetAt(1)->PosYMM, -25.0);

            // Two others on the same front former: nothing is guessed.
            Values(page, 1, 5, 40.0, 0.0);
            Click(page, P::IDC_ADD);
            messages.clear();
            // Mirrors the third deck, which leaves decks 0 and 1 as candidates.
            Select(page, 2);
            Click(page, P::IDC_MIRROR);
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_EQ(messages[0], "I found 2 similar mirrored elements, check them before to continue.");
            // answer is still IDYES, so the unchanged count shows that two candidates lead to a
            // refusal and not to a question that could be accepted.
            EXPECT_EQ(project->Decks.GetSize(), 3);
        });
}

TEST_F(DecksPage, HandlesDropWithAndWithoutCtrl)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            P* page = Reach(false);
            ASSERT_NE(page, nullptr);
            auto* position = page->GetDlgItemAs<CEditDoubleUM>(P::IDC_POSITION);
            auto* angle = page->GetDlgItemAs<CEditDouble>(P::IDC_ANGLE);
            // Without a deck there is no handle.
            page->OnEditFocus(position);
            // 0 means that no edit has a handle, and a drop is then reported as not taken.
            EXPECT_EQ(page->GetHandleEdit(), 0);
            EXPECT_FALSE(page->OnPointDropped(5.0, false));
            Values(page, 1, 5, 10.0, 0.0);
            Click(page, P::IDC_ADD);
            page->OnEditFocus(position);
            EXPECT_EQ(page->GetHandleEdit(), int(P::IDC_POSITION));
            // The red text shows the user which edit the handle in the drawing belongs to.
            EXPECT_EQ(position->palette().color(QPalette::Text), QColor(255, 0, 0));
            struct Drop
            {
                // Chooses the edit to focus and the drop function to call; position and degrees
                // are what the deck must hold afterwards.
                bool angleHandle;
                double value;
                bool ctrl;
                double position, degrees;
            };
            // The rows build on each other. With Ctrl the drop is taken but the deck keeps its
            // values: 25 with Ctrl leaves 10, and without it stores 25, which the later rows still
            // expect. The angle is rounded to two decimals, 7.123 to 7.12, and limited, 60 to 18.
            const Drop drops[] = {
                {false, 25.0, true, 10.0, 0.0},  {false, 25.0, false, 25.0, 0.0},
                {true, 7.123, true, 25.0, 0.0},  {true, 7.123, false, 25.0, 7.12},
                {true, 60.0, false, 25.0, 18.0},
            };
            for (const Drop& d : drops)
            {
                // The cast gives both branches of the conditional one pointer type.
                page->OnEditFocus(d.angleHandle ? static_cast<QWidget*>(angle) : position);
                const bool taken = d.angleHandle ? page->OnAngleDropped(d.value, d.ctrl)
                                                 : page->OnPointDropped(d.value, d.ctrl);
                EXPECT_TRUE(taken);
                // The other handle's drop is not taken while this edit has the focus.
                EXPECT_FALSE(d.angleHandle ? page->OnPointDropped(1.0, false)
                                           : page->OnAngleDropped(1.0, false));
                // Read after the refused drop as well, so a stray 1.0 in either value would fail
                // here.
                const CDeck& deck = *project->Decks.GetAt(0);
                EXPECT_NEAR(deck.PosYMM, d.position, 1e-9) << d.value << d.ctrl;
                // The deck holds radians, so the angle is turned back into degrees before
                // comparing.
                EXPECT_NEAR(deck.Angolo * 180.0 / std::acos(-1.0), d.degrees, 1e-9) << d.value << d.ctrl;
            }
        });
}

TEST_F(DecksPage, HoleAndSplitEditorsOfTheSelectedDeck)
{
    ASSERT_TRUE(OpenWizard());
    std::vector<CElementEditRequest> holes, splits;
    // Both hooks stand in for the editors and record the request they get. Holes answers OK and
    // split lines answers Cancel, so one test covers a confirmed and an abandoned edit.
    ShapeEditorDialogs().customHoles = [&](CElementEditRequest& r)
    {
        // Stores a copy to look at after the click; the pointers in it still lead to the deck's
        // own data.
        holes.push_back(r);
        return static_cast<INT_PTR>(IDOK);
    };
    ShapeEditorDialogs().splitLines = [&](CElementEditRequest& r)
    {
        splits.push_back(r);
        return static_cast<INT_PTR>(IDCANCEL);
    };
    Run(
        [&]
        {
            P* page = Reach(true);
            ASSERT_NE(page, nullptr);
            Click(page, P::IDC_HOLES);
            // Without a selected deck the editor must not be called at all.
            EXPECT_TRUE(holes.empty());
            Values(page, 2, 4, 12.0, 10.0);
            Click(page, P::IDC_ADD);
            ASSERT_EQ(project->DecksVert.GetSize(), 1);
            // Adding the deck marked the page as modified. Clearing the mark makes the check below
            // depend on the hole editor alone.
            project->PageState.Pages[CPageState::kDecksVert].Modified = 0;
            Click(page, P::IDC_HOLES);
            ASSERT_EQ(holes.size(), 1u);
            const CDeckVert& d = *project->DecksVert.GetAt(0);
            // Compares addresses: the editor must work on the deck's own list, as changes to a
            // copy would be lost.
            EXPECT_EQ(holes[0].holes, &d.Alleggs);
            EXPECT_EQ(holes[0].elementKind, 1);
            // The deck leans by 10 degrees, so the factor is 1 / cos(10°), about 1.0154.
            EXPECT_NEAR(holes[0].slant, 1.0 / std::cos(d.Angolo), 1e-12);
            // The range starts at former 2, which is index 1, and its place serves as the origin
            // along the fuselage.
            EXPECT_DOUBLE_EQ(holes[0].xReference, project->Formers.GetAt(1)->PosMM);
            EXPECT_TRUE(project->PageState.Pages[CPageState::kDecksVert].Modified);
            project->PageState.Pages[CPageState::kDecksVert].Modified = 0;
            Click(page, P::IDC_SPLIT);
            ASSERT_EQ(splits.size(), 1u);
            EXPECT_EQ(splits[0].splits, &d.SplitLines);
            // Cancelled: nothing marked.
            EXPECT_FALSE(project->PageState.Pages[CPageState::kDecksVert].Modified);
        });
}

TEST_F(DecksPage, VerticalPageDiffers)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            // Fetched without walking to it, as its texts and switches can be compared while the
            // page is not active.
            P* horizontal = PageAs<P>(CPageState::kDecks);
            P* vertical = Reach(true);
            ASSERT_NE(vertical, nullptr);
            ASSERT_NE(horizontal, nullptr);
            EXPECT_TRUE(vertical->IsVertical());
            EXPECT_FALSE(horizontal->IsVertical());
            // Both pages are used through P, so the cast checks the actual class behind the
            // pointer.
            EXPECT_NE(qobject_cast<CProgettoPageDecksVert*>(vertical), nullptr);
            EXPECT_EQ(vertical->GetDlgItemAs<QPushButton>(P::IDC_ADD)->text(), "Add new Vertical Deck");
            EXPECT_EQ(horizontal->GetDlgItemAs<QPushButton>(P::IDC_ADD)->text(), "Add new Horizontal Deck");
            EXPECT_EQ(vertical->GetDlgItemAs<QPushButton>(P::IDC_HOLES)->text(),
                      "Add lightening holes to the sel. Deck");
            EXPECT_EQ(vertical->GetDlgItemAs<QRadioButton>(P::IDC_OVERVIEW)->text(), "Show Top view:");
            using S = CPreviewCustomization;
            // Each page sets the switch of its own kind of deck to 1 and that of the other kind to
            // -1, so the two pages mirror each other.
            EXPECT_EQ(vertical->m_previewOptions.Switches[S::kVerticalDecks], 1);
            EXPECT_EQ(vertical->m_previewOptions.Switches[S::kHorizontalDecks], -1);
            EXPECT_EQ(horizontal->m_previewOptions.Switches[S::kHorizontalDecks], 1);
            EXPECT_EQ(horizontal->m_previewOptions.Switches[S::kVerticalDecks], -1);

            Values(vertical, 1, 5, 20.0, 0.0);
            Click(vertical, P::IDC_ADD);
            ASSERT_EQ(project->DecksVert.GetSize(), 1);
            // The same position edit that gives a horizontal deck its PosYMM gives a vertical one
            // its PosXMM, and the deck goes into a list of its own.
            EXPECT_DOUBLE_EQ(project->DecksVert.GetAt(0)->PosXMM, 20.0);
            EXPECT_EQ(project->Decks.GetSize(), 0);
            // The top overview draws the deck at its lateral position.
            bool found = false;
            const CGVKCurves& overview = *vertical->GetOverviewDrawing()->curves;
            for (int k = 0; k < overview.GetSize(); ++k)
            {
                CCadObject* o = overview.GetAt(k);
                CRectD e;
                if (o->type != CAD_OBJ_LINE || o->color != 1 || o->penWidth != 3)
                    continue;
                o->GetExtents(&e);
                // Equal top and bottom at 20 mean a line running level along the fuselage, at the
                // position entered.
                found = std::fabs(e.top - 20.0) < 1e-9 && std::fabs(e.bottom - 20.0) < 1e-9;
            }
            EXPECT_TRUE(found);
            // Only the horizontal page rebuilds its decks when shown.
            project->DecksVert.GetAt(0)->Parts.DeleteContents();
            // The parts were emptied by hand, so they would be back if showing this page processed
            // its decks again.
            vertical->OnSetActive();
            EXPECT_EQ(project->DecksVert.GetAt(0)->Parts.GetSize(), 0);
            sheet->resize(1400, 900);
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            vertical->OnDeckListDblClk();
            EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page14.png"));
        });
}
// With the project's picture the side and top overviews of pages 9, 14 and 15 lie on it: the
// drawing moved by the fuselage's place in the picture, the preview reporting fuselage
// coordinates. Without it nothing moves.
TEST_F(DecksPage, OverviewsLieOnTheProjectPicture)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            NextUntil(CPageState::kBoxes);
            auto* boxes = PageAs<CProgettoPageBoxes>(CPageState::kBoxes);
            ASSERT_NE(boxes, nullptr);
            boxes->SetView(0);
            // The state without a picture, origin at 0 and no background, is checked first.
            // Otherwise the shifted values below could not be put down to the picture.
            EXPECT_NEAR(boxes->GetPreview()->m_ptOrigin.x, 0.0, 1e-12);
            EXPECT_FALSE(boxes->GetSideDrawing()->background.HasImage());
            ASSERT_TRUE(GiveFullPicture(*project));
            project->SideImageLoaded = 1;
            // Without a positive scale the pixels have no size in millimetres and the places read
            // next would mean nothing.
            ASSERT_GT(project->GetFullImageMMPerPixel(), 0.0);
            // The distance along the fuselage is common to both views, but the side and the top
            // view each have their own row in the picture.
            const double x = project->x1ImmagineFullMM, ySide = project->yImmagineFullSideMM,
                         yTop = project->yImmagineFullTopMM;
            struct View
            {
                const char* name;
                // Functions and not stored pointers, because each view has to be brought up with
                // the picture in place before its preview and drawing are looked at.
                std::function<CChildCadViewer*()> show;
                std::function<CCadDrawing*()> drawing;
                double y;
            };
            P* horizontal = PageAs<P>(CPageState::kDecks);
            P* vertical = PageAs<P>(CPageState::kDecksVert);
            // The order matters: the first entry activates the boxes page again now that the
            // picture is there, and the second only switches its view. Page 9 side and page 15 use
            // the side row, page 9 top and page 14 the top row.
            const View views[] = {
                {"page 9 side",
                 [&]
                 {
                     boxes->OnSetActive();
                     boxes->SetView(0);
                     return boxes->GetPreview();
                 },
                 [&] { return boxes->GetSideDrawing(); }, ySide},
                {"page 9 top",
                 [&]
                 {
                     boxes->SetView(1);
                     return boxes->GetPreview();
                 },
                 [&] { return boxes->GetTopDrawing(); }, yTop},
                {"page 15",
                 [&]
                 {
                     NextUntil(CPageState::kDecks);
                     return horizontal->GetPreview();
                 },
                 [&] { return horizontal->GetOverviewDrawing(); }, ySide},
                {"page 14",
                 [&]
                 {
                     vertical->OnSetActive();
                     return vertical->GetPreview();
                 },
                 [&] { return vertical->GetOverviewDrawing(); }, yTop},
            };
            for (const View& v : views)
            {
                SCOPED_TRACE(v.name);
                // Has to run before the drawing is fetched, as it is what brings the view up to
                // date.
                CChildCadViewer* preview = v.show();
                CCadDrawing* drawing = v.drawing();
                EXPECT_TRUE(drawing->background.HasImage());
                EXPECT_NEAR(preview->m_ptOrigin.x, x, 1e-9);
                EXPECT_NEAR(preview->m_ptOrigin.y, v.y, 1e-9);
                EXPECT_TRUE(preview->m_bFixedView);
                // The fuselage axis starts at the picture's nose, on the view's reference row.
                bool axis = false;
                for (int k = 0; k < drawing->curves->GetSize(); ++k)
                {
                    CCadObject* o = drawing->curves->GetAt(k);
                    CRectD e;
                    o->GetExtents(&e);
                    // The axis is picked out by its style and colour, by being level and by being
                    // as long as the fuselage. Only then are its left end and its row compared
                    // with the picture's values. The smaller of left and right is used, so the
                    // direction of the line does not matter.
                    if (o->type == CAD_OBJ_LINE && o->penStyle == 2 && o->color == 1 &&
                        std::fabs(e.Height()) < 1e-9 && std::fabs(e.Width() - project->LunghezzaMM) < 1e-6)
                        axis =
                            std::fabs(std::min(e.left, e.right) - x) < 1e-6 && std::fabs(e.top - v.y) < 1e-6;
                }
                EXPECT_TRUE(axis);
            }
            // isVisibleTo asks whether the slider would show if the page did, so it works even
            // when the page is not on screen.
            EXPECT_TRUE(horizontal->GetDlgItem(P::IDC_SLIDER)->isVisibleTo(horizontal));
            sheet->resize(1400, 900);
            NextUntil(CPageState::kDecks);
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page15_picture.png"));
        });
}
// The fairings and canopy slots reach the overviews through their adder, in the view asked for,
// and only while the wing elements' switch is on.
TEST_F(DecksPage, WingElementsReachTheOverviewsThroughTheirAdder)
{
    ASSERT_TRUE(OpenWizard());
    // Keeps the side flag of each call, in order, so both the number of calls and the view asked
    // for can be checked.
    std::vector<bool> asked;
    SetWingElementsViewAdder(
        [&](const CProgetto&, CGVKCurves& out, bool side)
        {
            asked.push_back(side);
            CCadObject* o = out.AddNew();
            // A short line in colour 42 serves as a marker that can be found again in the finished
            // drawing.
            o->SetLine(MakeVertex(-777, 0), MakeVertex(-776, 0), CAD_OBJ_LINE);
            o->color = 42;
        });
    auto marked = [](const CCadDrawing* d)
    {
        for (int k = 0; k < d->curves->GetSize(); ++k)
            if (d->curves->GetAt(k)->color == 42)
                return true;
        return false;
    };
    Run(
        [&]
        {
            NextUntil(CPageState::kBoxes);
            auto* boxes = PageAs<CProgettoPageBoxes>(CPageState::kBoxes);
            ASSERT_NE(boxes, nullptr);
            // Walking to the page may already have called the adder; only the two explicit calls
            // below should count.
            asked.clear();
            boxes->MakeSidePreview();
            boxes->MakeTopPreview();
            // True for the side view, then false for the top view. The extra parentheses keep the
            // macro from splitting the list at its comma.
            EXPECT_EQ(asked, (std::vector<bool>{true, false}));
            EXPECT_TRUE(marked(boxes->GetSideDrawing()));
            EXPECT_TRUE(marked(boxes->GetTopDrawing()));
            P* horizontal = PageAs<P>(CPageState::kDecks);
            P* vertical = PageAs<P>(CPageState::kDecksVert);
            NextUntil(CPageState::kDecks);
            asked.clear();
            horizontal->MakeOverviewPreview();
            vertical->MakeOverviewPreview();
            // The horizontal page asks for the side view and the vertical page for the top view,
            // in the order they were called.
            EXPECT_EQ(asked, (std::vector<bool>{true, false}));
            EXPECT_TRUE(marked(horizontal->GetOverviewDrawing()));
            // The adder is still installed, so after rebuilding only the switch can account for
            // the missing marker.
            horizontal->m_previewOptions.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = 0;
            horizontal->MakeOverviewPreview();
            EXPECT_FALSE(marked(horizontal->GetOverviewDrawing()));
        });
    // The adder refers to the local vector asked, and TearDown does not reset it, so it must go
    // before this function ends. A failed ASSERT inside the lambda leaves only the lambda, so this
    // line is still reached.
    SetWingElementsViewAdder({});
}
} // namespace
