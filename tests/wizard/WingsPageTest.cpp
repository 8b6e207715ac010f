// Page 8 of the wizard on the box project: the rows of the five kinds grouped in kind order
// whatever the order of adding, their texts per kind and shape, kind and index kept apart
// (a list of more than 1000 items), add / modify / delete through the real slot dialogs,
// the work files a delete removes, the slots flag that a cancelled dialog still sets and
// Next clears, the add menu, and pictures of both previews.
#include "WizardTestSupport.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "elements/CanopySlots.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "partdialogs/DialSlot.h"
#include "partdialogs/WingItems.h"
#include "wizard/ProgettoPageWings.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using PW = CProgettoPageWings;

// Drives the wings page through the real slot dialogs and checks its list, its previews and the
// files and flags it leaves behind. Answer installs a static runner that opens the next slot
// dialog modally, applies the test's edits and presses a button, so adding and modifying take the
// same path as for a user. Rows are grouped by kind, and an item is addressed by its kind and its
// index within that kind, never by the row alone. The fixture lends its own unit helper to a
// global and silences the 3D preview of the dialogs; both are put back in TearDown.
class WingsPage : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // Saved after the base set-up and restored before the base tear-down, so the base finds
        // the pointer it left.
        savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        // A builder that does nothing, so the slot dialogs open without making a 3D preview. The
        // empty one passed in TearDown removes it again.
        CDialSlot::SetPreview3DBuilder([](CProgetto&, const CPreviewCustomization*, int, int) {});
    }
    void TearDown() override
    {
        // The runner holds lambdas from the test body, so it is dropped before anything else is
        // taken down.
        SetWingDialogRunner({});
        CDialSlot::SetPreview3DBuilder({});
        // The global points into this fixture, so it has to be put back before the fixture is
        // destroyed.
        g_pUnitHelper = savedUnits;
        WizardTest::TearDown();
    }
    // Null if the wizard did not get to the page; callers assert on that before they touch the
    // result.
    PW* Reach()
    {
        NextUntil(CPageState::kSlots);
        return sheet->GetActiveIndex() == CPageState::kSlots ? PageAs<PW>(CPageState::kSlots) : nullptr;
    }
    // The next part dialog gets the edits, then OK or Cancel.
    void Answer(std::function<void(CDialSlot&)> edits, int button)
    {
        // The runner stays in place until the next Answer or TearDown, so further dialogs would
        // get the same edits. Edits and button are captured by value because the dialog opens long
        // after this call has returned.
        SetWingDialogRunner(
            [edits, button](CContextDialog& dialog)
            {
                // The cast is unchecked, so this helper is meant for the wing and rudder slots,
                // whose dialogs are slot dialogs.
                auto& d = static_cast<CDialSlot&>(dialog);
                return RunModal(d,
                                [&d, edits, button]
                                {
                                    edits(d);
                                    d.GetDlgItemAs<QPushButton>(button)->click();
                                });
            });
    }
    static std::vector<std::string> Column(const QTreeWidget* list, int column)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.push_back(list->topLevelItem(i)->text(column).toStdString());
        return out;
    }
    // Goes through the button, so a disabled one does nothing, unlike a direct call of the page's
    // handler.
    void Click(PW* p, int id) { p->GetDlgItemAs<QPushButton>(id)->click(); }
    CDialUnitaMisura units;
    CDialUnitaMisura* savedUnits = nullptr;
};
} // namespace

TEST_F(WingsPage, AnEmptyProjectShowsOutlinesAndAxisOnly)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            PW* page = Reach();
            ASSERT_NE(page, nullptr);
            EXPECT_FALSE(page->GetDlgItem(PW::IDC_SLIDER)->isVisibleTo(page))
                << "no picture, no transparency";
            EXPECT_EQ(page->GetList()->topLevelItemCount(), 0);
            EXPECT_FALSE(page->GetDlgItem(PW::IDC_MODIFY)->isEnabled());
            EXPECT_FALSE(page->GetDlgItem(PW::IDC_DELETE)->isEnabled());
            // Counted from the project itself, so the test does not fix how many curves the box
            // has.
            const int outlines = project->SideUpperCurves.GetSize() + project->SideLowerCurves.GetSize();
            EXPECT_GT(outlines, 0);
            // Outlines, the axis and the formers' reference lines, nothing else.
            EXPECT_GE(page->GetSideDrawing()->curves->GetSize(), outlines + 1);
            // Both start at 0 so that the -1 below shows they are written even when nothing is
            // selected and the result is false.
            int kind = 0, index = 0;
            EXPECT_FALSE(page->GetSelectedItem(&kind, &index));
            EXPECT_EQ(kind, -1);
            EXPECT_EQ(index, -1);
            // Called directly, since the disabled buttons would swallow a click. The handlers
            // themselves have to cope with no selection.
            page->OnModifyItem();
            page->OnDeleteItem();
            EXPECT_TRUE(messages.empty()) << "nothing asked without a selection";
        });
}

TEST_F(WingsPage, RowsGroupedByKindAndTheLastRowAfterAnAdd)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            PW* page = Reach();
            ASSERT_NE(page, nullptr);
            QTreeWidget* list = page->GetList();
            // Makes an edit that types the given name. It keeps just the pointer, which is enough
            // for the string literals used here.
            auto name = [](const char* text) {
                return [text](CDialSlot& d)
                { d.GetDlgItemAs<QLineEdit>(CDialSlot::IDC_NAME)->setText(text); };
            };
            Answer(name("Fin"), IDOK);
            page->OnAddItem(kRudderSlotItem);
            Answer(name("Main"), IDOK);
            page->OnAddItem(kWingSlotItem);
            Answer(name("Fin 2"), IDOK);
            page->OnAddItem(kRudderSlotItem);
            // Added as rudder, wing, rudder, but listed with the wing slot first. Within a kind
            // the order of adding stays.
            EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Wing Slot", "Rudder Slot", "Rudder Slot"}));
            EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Main", "Fin", "Fin 2"}));
            EXPECT_EQ(list->currentItem(), list->topLevelItem(2)) << "the last row after an add";
            // After adding the wing slot the last row was a rudder slot, not the new item.
            Answer(name("Second"), IDOK);
            page->OnAddItem(kWingSlotItem);
            // The rows are now Main, Second, Fin, Fin 2. The last one is selected, although the
            // new item is in row 1.
            EXPECT_EQ(list->currentItem()->text(1), "Fin 2");
            int kind = -1, index = -1;
            ASSERT_TRUE(page->GetSelectedItem(&kind, &index));
            EXPECT_EQ(kind, kRudderSlotItem);
            // The index counts within the kind: row 3 of the list is rudder slot 1.
            EXPECT_EQ(index, 1);
            EXPECT_TRUE(project->PageState.Pages[CPageState::kSlots].Modified);

            // Modify the second row (wing slot "Second").
            list->setCurrentItem(list->topLevelItem(1));
            Answer(name("Renamed"), IDOK);
            Click(page, PW::IDC_MODIFY);
            EXPECT_EQ(list->topLevelItem(1)->text(1), "Renamed");
            // Row 1 is wing slot 1, as wing slots come first and so share their numbers with the
            // rows.
            EXPECT_STREQ(project->WingSlots.GetAt(1)->Nome.GetString(), "Renamed");
        });
}

TEST_F(WingsPage, RowTextsPerKindAndShape)
{
    ASSERT_TRUE(OpenWizard());
    struct Case
    {
        bool rudder;
        int shape;
        const char* airfoil;
        const char* size;
        const char* incidence;
    };
    // Wing slots must stand before rudder slots here, because case i is compared with row i and
    // the page groups by kind. The sizes are the defaults of a new slot. Shape 9 is none of the
    // known ones and leaves its texts empty.
    const Case cases[] = {
        {false, 0, "Rectangular", "200.00 mm x 8.00 mm", "4.00°"},
        {false, 1, "Rounded", "Diameter 15.00 mm", ""},
        {false, 2, "NACA 0009", "Chord 200.00 mm", "4.00°"},
        {false, 3, "NACA 0009", "Chord 200.00 mm", "4.00°"},
        {false, 9, "", "", ""},
        {true, 0, "Rectangular", "200.00 mm x 8.00 mm", ""},
        {true, 1, "Rounded", "Diameter 15.00 mm", ""},
        {true, 2, "NACA 0009", "Chord 200.00 mm", ""},
    };
    for (const Case& c : cases)
    {
        // The casts give both branches of the conditional one common type, since the two lists
        // create different classes.
        CWingSlotBase* s = c.rudder ? static_cast<CWingSlotBase*>(project->WingSlotsVert.AddNew())
                                    : static_cast<CWingSlotBase*>(project->WingSlots.AddNew());
        // The shape is assigned inside the argument, so this one line sets it and also puts it
        // into the name.
        s->Nome = FormatString("item %d", s->TipoProfilo = c.shape);
        s->NomeProfilo = "NACA 0009";
        // The angle is stored in radians: 4 / 57.2958 is about 0.0698 and shows as 4.00°. It is
        // set for the rudder slots and the rounded shape too, whose rows still have to leave it
        // out.
        s->AngoloIncidenza = 4.0 / 57.29577951308232;
    }
    Run(
        [&]
        {
            PW* page = Reach();
            ASSERT_NE(page, nullptr);
            QTreeWidget* list = page->GetList();
            ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(std::size(cases)));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
            {
                const Case& c = cases[i];
                const QTreeWidgetItem* row = list->topLevelItem(i);
                EXPECT_EQ(row->text(0), c.rudder ? "Rudder Slot" : "Wing Slot") << i;
                EXPECT_EQ(row->text(2).toStdString(), c.airfoil) << i;
                EXPECT_EQ(row->text(3).toStdString(), c.size) << i;
                EXPECT_EQ(row->text(4).toStdString(), c.incidence) << i;
            }
        });
}

TEST_F(WingsPage, KindAndIndexStayApartBeyondAThousandItems)
{
    ASSERT_TRUE(OpenWizard());
    // Ids run from 1 to 1001 at indexes 0 to 1000, so the rudder slot added next lands in row
    // 1001.
    for (int i = 0; i < 1001; ++i)
        project->WingSlots.AddNew()->Id = i + 1;
    project->WingSlotsVert.AddNew()->Nome = "Fin";
    Run(
        [&]
        {
            PW* page = Reach();
            ASSERT_NE(page, nullptr);
            QTreeWidget* list = page->GetList();
            ASSERT_EQ(list->topLevelItemCount(), 1002);
            struct Case
            {
                int row, kind, index;
            };
            // If kind and index were packed into one number such as kind * 1000 + index, wing slot
            // 1000 would look like the first item of the next kind. Rows 1000 and 1001 lie on both
            // sides of that border.
            for (const Case& c :
                 {Case{1000, kWingSlotItem, 1000}, Case{1001, kRudderSlotItem, 0}, Case{0, 0, 0}})
            {
                list->setCurrentItem(list->topLevelItem(c.row));
                int kind = -1, index = -1;
                ASSERT_TRUE(page->GetSelectedItem(&kind, &index));
                EXPECT_EQ(kind, c.kind) << c.row;
                EXPECT_EQ(index, c.index) << c.row;
            }
        });
}

TEST_F(WingsPage, DeleteRemovesTheWorkFilesAndCancelStillFlagsTheSlots)
{
    ASSERT_TRUE(OpenWizard());
    CWingSlot* s = project->WingSlots.AddNew();
    // The id, not the row, ties a slot to its files: 5 belongs to the names with ws5.
    s->Id = 5;
    project->WingSlots.AddNew()->Id = 6;
    const std::string work = std::string(g_strProjectWorkFolder);
    // Three files for slot 5 and one for slot 6, which must survive. Their content does not
    // matter, only whether they exist.
    for (const char* f : {"3Dv3_ws5.qsx", "Root_ws5.pol", "Pan0_ws5.stl", "Pan0_ws6.stl"})
        WriteWholeFile(work + f, "x");
    Run(
        [&]
        {
            PW* page = Reach();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(project->PageState.SlotsChanged, 0) << "reached going forward";
            QTreeWidget* list = page->GetList();
            Answer([](CDialSlot&) {}, IDCANCEL);
            page->OnAddItem(kWingSlotItem);
            // The two slots made by the test; the cancelled one has left no row.
            EXPECT_EQ(list->topLevelItemCount(), 2);
            EXPECT_EQ(project->PageState.SlotsChanged, 1) << "a cancelled dialog still asks for the apply";

            list->setCurrentItem(list->topLevelItem(0));
            // A refused question must leave both the slot and its files alone.
            answer = IDNO;
            Click(page, PW::IDC_DELETE);
            EXPECT_EQ(project->WingSlots.GetSize(), 2);
            EXPECT_TRUE(fs::exists(work + "Root_ws5.pol"));
            answer = IDYES;
            Click(page, PW::IDC_DELETE);
            EXPECT_EQ(project->WingSlots.GetSize(), 1);
            for (const char* f : {"3Dv3_ws5.qsx", "Root_ws5.pol", "Pan0_ws5.stl"})
                EXPECT_FALSE(fs::exists(work + f)) << f;
            EXPECT_TRUE(fs::exists(work + "Pan0_ws6.stl")) << "the other slot's files stay";
            EXPECT_EQ(list->topLevelItemCount(), 1);
            // After the delete, slot 6 has moved up to row 0 and is selected.
            EXPECT_EQ(list->currentItem(), list->topLevelItem(0));

            // Emptied so that the step found below can only come from this press of Next.
            steps.clear();
            sheet->PressButton(PSBTN_NEXT);
            EXPECT_EQ(project->PageState.SlotsChanged, 0);
            EXPECT_TRUE(std::any_of(steps.begin(), steps.end(),
                                    [](const Step& st)
                                    { return st.name == "CProgetto::ApplySlotsAndFairings"; }))
                << "Next applies the slots first";
        });
}

TEST_F(WingsPage, TheAddMenu)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            PW* page = Reach();
            ASSERT_NE(page, nullptr);
            // The test owns the menu, and the actions belong to the menu, so it has to live until
            // the trigger below.
            const std::unique_ptr<QMenu> menu = page->MakeAddMenu();
            const QList<QAction*> actions = menu->actions();
            ASSERT_EQ(actions.size(), 5);
            const char* texts[5] = {"Add a new Wing Slot", "Add a new Rudder Slot", "Add a new Wing Fairing",
                                    "Add a new Rudder Fairing", "Add a new Canopy Slot"};
            for (int k = 0; k < 5; ++k)
            {
                EXPECT_EQ(actions[k]->text(), texts[k]);
                // The command numbers are consecutive in kind order, so the offset from the first
                // one is the kind.
                EXPECT_EQ(actions[k]->data().toInt(), 32821 + k);
                // An entry can be chosen only if its kind is registered; the others are shown but
                // disabled.
                EXPECT_EQ(actions[k]->isEnabled(), GetWingItemKind(k) != nullptr) << k;
            }
            // Set before the trigger, because the action opens the dialog at once and needs
            // somebody to press OK.
            Answer([](CDialSlot&) {}, IDOK);
            actions[1]->trigger();
            EXPECT_EQ(project->WingSlotsVert.GetSize(), 1);
        });
}

TEST_F(WingsPage, TheProjectPictureLiesUnderBothPreviews)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            PW* page = Reach();
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(GiveFullPicture(*project));
            // The picture arrives after the page was entered, so the page is activated again to
            // take it up and show the transparency controls.
            page->OnSetActive();
            EXPECT_TRUE(page->GetDlgItem(PW::IDC_SLIDER)->isVisibleTo(page));
            EXPECT_TRUE(page->GetDlgItem(PW::IDC_TRANSPARENCY)->isVisibleTo(page));
            for (CCadDrawing* d : {page->GetSideDrawing(), page->GetTopDrawing()})
                EXPECT_TRUE(d->background.HasImage());
            EXPECT_TRUE(page->GetPreview()->m_bFixedView);
            sheet->resize(1400, 900);
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page08_picture.png"));
        });
}

TEST_F(WingsPage, PicturesOfBothPreviews)
{
    ASSERT_TRUE(OpenWizard());
    // One item of each kind: the slots through their dialogs, the others built here.
    CWingFairing* wf = project->WingFairings.AddNew();
    wf->Id = 1;
    wf->Nome = "Root fairing";
    wf->CordaMM = 180;
    wf->PosNasoMM = CPoint3D(550, 60, -10);
    CWingFairingVert* rf = project->WingFairingsVert.AddNew();
    rf->Id = 1;
    rf->Nome = "Fin fairing";
    rf->CordaMM = 150;
    rf->PosNasoMM = CPoint3D(780, 0, 70);
    CCanopySlot* canopy = project->CanopySlots.AddNew();
    canopy->Nome = "Canopy";
    canopy->PFrontMM = MakeVertex(300, 40);
    canopy->PRearMM = MakeVertex(450, 40);
    Run(
        [&]
        {
            PW* page = Reach();
            ASSERT_NE(page, nullptr);
            // The items so far hold just their parameters; their shapes are computed here, before
            // the adds below refresh the page.
            wf->Build(*project);
            rf->Build(*project);
            canopy->Process(project.get());
            Answer(
                [](CDialSlot& d)
                {
                    // The cast is not checked, so a control of another class would crash the test
                    // here instead of failing an expectation.
                    qobject_cast<CEditDouble*>(d.GetDlgItem(CDialSlot::IDC_INCIDENCE))->setText("3");
                    // Applies the typed value before OK is pressed by the runner.
                    d.OnApply();
                },
                IDOK);
            page->OnAddItem(kWingSlotItem);
            Answer(
                [](CDialSlot& d)
                {
                    qobject_cast<CEditDoubleUM*>(d.GetDlgItem(CDialSlot::IDC_Z))->setText("30");
                    d.SetKind(1);
                    d.OnApply();
                },
                IDOK);
            page->OnAddItem(kRudderSlotItem);
            QTreeWidget* list = page->GetList();
            // The slots were added last but head the list, as the order is by kind.
            EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Wing Slot", "Rudder Slot", "Wing Fairing",
                                                                 "Rudder Fairing", "Canopy Slot"}));
            EXPECT_EQ(list->topLevelItem(4)->text(1), "Canopy");
            EXPECT_EQ(list->topLevelItem(4)->text(2), "") << "a canopy slot shows its type and name only";
            // The wing fairing is selected, so both pictures are taken with the same item chosen.
            list->setCurrentItem(list->topLevelItem(2));
            sheet->resize(1400, 900);
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            // View 0 is the side view and 1 the top view, each saved under its own name.
            for (int view : {0, 1})
            {
                page->SetView(view);
                EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) +
                                               (view == 0 ? "page08_side.png" : "page08_top.png")));
            }
        });
}
