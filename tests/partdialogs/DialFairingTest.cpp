// The wing and rudder fairing dialogs on the box project: new defaults, the read clamps and
// couplings, enabling by kind and rib switches, every handle row dropped with and without
// Ctrl, the work files after Cancel, the 3D preview leaving the list as it was (a throwing
// build too), the rib and sheeting previews, the advanced dialog, and pictures.
#include "BoxFixture.h"
#include "ModalRun.h"
#include "TempDir.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "elements/QuellixWingRecord.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "partdialogs/DialFairing.h"
#include "partdialogs/DialFairingAdvanced.h"
#include "partdialogs/WingItems.h"
#include "platform/ui/MessageBox.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using F = CDialFairing;

// Fixture that runs the wing or the rudder fairing dialog on a fresh box project. Message texts
// and 3D build requests are collected in its members instead of reaching the screen, so a test can
// check what the dialog said and asked for.
class DialFairingTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
        project = LoadBox();
        ASSERT_TRUE(project);
        ASSERT_TRUE(project->Formers.CreateShapes(FALSE));
        savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        options.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = 1;
        // No 3D scene is made here. The call is noted as kind and index, and the size of the list
        // for that kind is taken during the call, while the dialog has its fairing in place for
        // the preview.
        CDialFairing::SetPreview3DBuilder(
            [this](CProgetto& p, const CPreviewCustomization*, int kind, int index)
            {
                built.push_back({kind, index});
                sizes.push_back(kind == kWingFairingItem ? p.WingFairings.GetSize()
                                                         : p.WingFairingsVert.GetSize());
            });
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they are emptied before it is destroyed.
        CDialFairing::SetPreview3DBuilder({});
        SetWingDialogRunner({});
        SetMessageBoxHandler({});
        g_pUnitHelper = savedUnits;
        project.reset();
        BoxProjectTest::TearDown();
    }
    // A negative index opens the dialog for a new fairing, and 0 or more edits that entry of the
    // list. The dialog exists just for this call, so its state is checked inside the actions.
    template <class Dialog>
    INT_PTR Run(int index, std::function<void(Dialog&)> actions, int button = IDCANCEL)
    {
        Dialog d(&options);
        d.m_pProgetto = project.get();
        d.m_bNewFairing = index < 0 ? 1 : 0;
        d.m_nIndex = index;
        return RunModal(d,
                        [&]
                        {
                            actions(d);
                            // The actions may have closed the dialog themselves, in which case no
                            // button is clicked. The template keyword is needed because the type
                            // of d depends on the template parameter.
                            if (d.isVisible())
                                d.template GetDlgItemAs<QPushButton>(button)->click();
                        });
    }
    // qobject_cast gives null for a missing control or one of another class, so the id has to be
    // that of a length edit. Angle works the same way for plain number edits.
    static CEditDoubleUM* UM(CDialFairing& d, int id)
    {
        return qobject_cast<CEditDoubleUM*>(d.GetDlgItem(id));
    }
    static CEditDouble* Angle(CDialFairing& d, int id)
    {
        return qobject_cast<CEditDouble*>(d.GetDlgItem(id));
    }
    // The name is appended directly, so the work folder has to end with a separator.
    std::string Work(const std::string& name) const { return std::string(g_strProjectWorkFolder) + name; }

    std::unique_ptr<CProgetto> project;
    CPreviewCustomization options;
    CDialUnitaMisura units;
    CDialUnitaMisura* savedUnits = nullptr;
    std::vector<std::string> messages;
    std::vector<std::pair<int, int>> built;
    std::vector<int> sizes;
};
} // namespace

TEST_F(DialFairingTest, NewFairingDefaultsForBothKinds)
{
    // With an Id of 4 in the wing list the new fairing gets 5. The rudder list is empty and gives
    // 1, so the two kinds are numbered apart.
    project->WingFairings.AddNew()->Id = 4;
    const double length = project->LunghezzaMM, width = project->LarghezzaApproxMM;
    Run<CDialWingFairing>(-1,
                          [&](CDialWingFairing& d)
                          {
                              const CWingFairing& f = d.m_fairing;
                              EXPECT_EQ(f.Id, 5);
                              EXPECT_EQ(f.Nome, "New Wing Fairing");
                              // Chord and nose x are both a fifth of the length: 200 for a length
                              // of 1000. The rudder's nose goes to 0.8 of it, at 800.
                              EXPECT_DOUBLE_EQ(f.CordaMM, 0.2 * length);
                              EXPECT_DOUBLE_EQ(f.PosNasoMM.x, 0.2 * length);
                              EXPECT_NEAR(f.PosNasoMM.y, 2.0 / 3.0 * width, 0.005) << "through the edit";
                              // This value has been through an edit's text as well, so it is
                              // compared to within half a hundredth and not exactly.
                              EXPECT_NEAR(f.YCentinaInternaMM, 0.4 * width, 0.005);
                          });
    Run<CDialRudderFairing>(-1,
                            [&](CDialRudderFairing& d)
                            {
                                const CWingFairingVert& f = d.m_fairing;
                                EXPECT_EQ(f.Id, 1);
                                EXPECT_EQ(f.Nome, "New Rudder Fairing");
                                EXPECT_DOUBLE_EQ(f.PosNasoMM.x, 0.8 * length);
                                EXPECT_GT(f.PosNasoMM.z, 0.0) << "above the upper outline";
                                // A null item means that the rudder dialog does not have the
                                // control at all, which is different from having it disabled. Code
                                // shared by both dialogs has to allow for that.
                                EXPECT_EQ(d.GetDlgItem(F::IDC_CENTRAL), nullptr) << "no central rib";
                                EXPECT_EQ(d.GetDlgItem(F::IDC_TO_SIDES), nullptr);
                                EXPECT_NE(d.GetDlgItem(F::IDC_RIB_Z), nullptr);
                            });
    // Both dialogs were cancelled, so the list still holds just the entry added at the start.
    EXPECT_EQ(project->WingFairings.GetSize(), 1);
}

TEST_F(DialFairingTest, ReadClampsAndCouplings)
{
    Run<CDialWingFairing>(
        -1,
        [&](CDialWingFairing& d)
        {
            struct Case
            {
                int id;
                const char* typed;
                double shown;
            };
            // The limits seen from outside: thickness at least 1, chord at least 10, slot size at
            // most 100, and angles held within 72 degrees either way.
            const Case cases[] = {
                {F::IDC_THICKNESS, "0.5", 1.0},
                {F::IDC_CHORD, "5", 10.0},
                {F::IDC_INTERNAL_SLOT, "150", 100.0},
                {F::IDC_LE, "80", 72.0},
                {F::IDC_TE, "-80", -72.0},
                {F::IDC_VERTICAL, "90", 72.0},
            };
            for (const Case& c : cases)
            {
                qobject_cast<QLineEdit*>(d.GetDlgItem(c.id))->setText(c.typed);
                // Apply reads the typed text, limits it and writes the result back, which is why
                // the same edit is read again afterwards. The values stay in place from one case
                // to the next.
                d.OnApply();
                EXPECT_NEAR(qobject_cast<QLineEdit*>(d.GetDlgItem(c.id))->text().toDouble(), c.shown, 1e-9)
                    << c.id << " " << c.typed;
            }
            // The edit shows a percentage but the fairing keeps a fraction: 150 was cut to 100 and
            // is stored as 1.0.
            EXPECT_EQ(d.m_fairing.InternalRibSlotSizePerc, 1.0);
            // A plan angle ties the fairing dihedral to the wing's.
            Angle(d, F::IDC_DIHEDRAL_WING)->setText("6");
            // The fairing dihedral is typed as 2 against 6 for the wing, so the equality below can
            // come from nothing but the plan angle of 10.
            Angle(d, F::IDC_DIHEDRAL_FAIRING)->setText("2");
            Angle(d, F::IDC_PLAN)->setText("10");
            d.OnApply();
            EXPECT_DOUBLE_EQ(d.m_fairing.AngoloDiedroFairing, d.m_fairing.AngoloDiedroWing);
            EXPECT_FALSE(d.GetDlgItem(F::IDC_DIHEDRAL_FAIRING)->isEnabled());
            // The internal rib stays inside the nose's y.
            UM(d, F::IDC_Y)->setText("40");
            // The rib is put far outside the nose, at 100 against 40. It has to come back to the
            // nose's y less both rib thicknesses and 1 mm; with ribs of 3 mm that would be 40 - 3
            // - 3 - 1 = 33.
            UM(d, F::IDC_RIB_Y)->setText("100");
            // Reading alone must apply this limit, without the build that Apply may bring.
            d.ReadControls();
            const CWingFairing& f = d.m_fairing;
            EXPECT_DOUBLE_EQ(f.YCentinaInternaMM,
                             40.0 - f.SpessoreCentinaInternaMM - f.SpessoreCentinaEsternaMM - 1.0);
        });
}

TEST_F(DialFairingTest, EnablingByKindAndRibs)
{
    struct Case
    {
        int kind;
        bool chord, y, thickness, dat, quellix;
    };
    // Kinds 0 and 1 leave chord and position to the user, and kind 2 locks them. Thickness, the
    // dat button and the import button belong to one kind each.
    const Case cases[] = {{0, true, true, true, false, false},
                          {1, true, true, false, true, false},
                          {2, false, false, false, false, true}};
    for (const Case& c : cases)
        Run<CDialWingFairing>(
            -1,
            [&](CDialWingFairing& d)
            {
                // The kind is set in the fairing itself because SetKind would ask the project
                // chooser for the Quellix kind. The two calls that follow bring the controls in
                // line with it.
                d.m_fairing.TipoProfilo = c.kind;
                d.WriteControls();
                d.UpdateShapeControls();
                auto on = [&](int id) { return d.GetDlgItem(id)->isEnabled(); };
                EXPECT_EQ(on(F::IDC_CHORD), c.chord) << c.kind;
                // The y flag of a case covers these four controls together.
                for (int id : {F::IDC_Y, F::IDC_DIHEDRAL_WING, F::IDC_VERTICAL, F::IDC_PLAN})
                    EXPECT_EQ(on(id), c.y) << c.kind << " " << id;
                EXPECT_EQ(on(F::IDC_THICKNESS), c.thickness) << c.kind;
                EXPECT_EQ(on(F::IDC_LOAD_DAT), c.dat) << c.kind;
                EXPECT_EQ(on(F::IDC_IMPORT), c.quellix) << c.kind;
            });
    Run<CDialWingFairing>(-1,
                          [&](CDialWingFairing& d)
                          {
                              auto on = [&](int id) { return d.GetDlgItem(id)->isEnabled(); };
                              // The click toggles the box, so the enabled controls below also show
                              // that the central rib starts switched off.
                              d.GetDlgItemAs<QCheckBox>(F::IDC_CENTRAL)->click();
                              EXPECT_TRUE(on(F::IDC_CENTRAL_T));
                              EXPECT_TRUE(on(F::IDC_CENTRAL_SLOT));
                              auto* kind = d.GetDlgItemAs<QComboBox>(F::IDC_CENTRAL_KIND);
                              kind->setCurrentIndex(3);
                              // A setCurrentIndex from code emits currentIndexChanged but not
                              // activated. The direct call makes the check independent of which
                              // signal the dialog listens to.
                              d.UpdateShapeControls();
                              EXPECT_FALSE(on(F::IDC_CENTRAL_SLOT)) << "no slots: no slot size";
                              // The internal rib starts switched on, so this click turns it off.
                              d.GetDlgItemAs<QCheckBox>(F::IDC_INTERNAL)->click();
                              EXPECT_FALSE(on(F::IDC_INTERNAL_T));
                              EXPECT_FALSE(on(F::IDC_INTERNAL_KIND));
                              EXPECT_TRUE(on(F::IDC_RIB_Y)) << "the rib position is always enabled";
                          });
}

TEST_F(DialFairingTest, EveryHandleRowDroppedWithAndWithoutCtrl)
{
    for (bool rudder : {false, true})
        for (bool ctrl : {false, true})
        {
            auto play = [&](CDialFairing& d)
            {
                // The rows are played one after another on the same fairing, so what one row
                // changes is still there for the next. The steps below reset what would disturb
                // the checks.
                for (const F::HandleRow& row : d.Handles())
                {
                    d.SetPreviewMode(row.view);
                    // An incidence left by an earlier rotation would enter into later angles, and
                    // the expected values below have no term for it.
                    Angle(d, F::IDC_INCIDENCE)->setText("0");
                    d.OnApply();
                    // Remembers whether this shape could be built at all; if not, the drop is not
                    // required to build it either.
                    const bool before = d.Fairing().IsBuilt();
                    // Clearing the geometry makes IsBuilt tell about this drop and not about the
                    // Apply before it.
                    d.Fairing().ClearWorkingGeometry();
                    CChildCadViewer* v = d.GetPreview();
                    // These are the results that a drag would leave in the viewer. Setting them
                    // directly tests the drop without mouse events: a point, an angle in radians
                    // and a length.
                    v->m_ptResult.x = 321.0;
                    v->m_ptResult.y = -12.5;
                    v->m_dResultAngle = -1.2;
                    v->m_dResultLength = 175.0;
                    const std::string who =
                        (rudder ? "rudder edit " : "wing edit ") + std::to_string(row.edit);
                    ASSERT_TRUE(d.DropHandle(row.edit, ctrl)) << who;
                    const CWingFairingBase& f = d.Fairing();
                    // The factor is 180 / pi, so the angle of -1.2 is about -68.75 degrees.
                    const double deg = -1.2 * 57.29577951308232;
                    switch (row.kind)
                    {
                    case F::kMovePoint:
                        EXPECT_DOUBLE_EQ(f.PosNasoMM.x, 321.0) << who;
                        // In view 0 the vertical result is the nose's z and is taken as it is,
                        // -12.5. In the other view it is y, where the negative value ends as 0.
                        EXPECT_DOUBLE_EQ(row.view == 0 ? f.PosNasoMM.z : f.PosNasoMM.y,
                                         row.view == 0 ? -12.5 : 0.0)
                            << who << ": a wing fairing's y is never negative";
                        break;
                    case F::kMoveX:
                        EXPECT_DOUBLE_EQ(f.PosNasoMM.x, 321.0) << who;
                        break;
                    case F::kMoveMinusY:
                        // This handle takes y with the sign reversed, so -12.5 becomes 12.5.
                        EXPECT_DOUBLE_EQ(f.PosNasoMM.y, 12.5) << who;
                        break;
                    // No value is checked for a rib move; the build check after the switch still
                    // applies.
                    case F::kMoveRib:
                        break;
                    case F::kRotIncidence:
                        // The wing stores the incidence with the opposite sign, about 68.75
                        // degrees here, while the rudder keeps -68.75. The 0.01 leaves room for
                        // rounding.
                        EXPECT_NEAR(f.AngoloIncidenza * 57.29577951308232, rudder ? deg : -deg, 0.01) << who;
                        break;
                    case F::kRotLE:
                        // The edge angles are measured from the vertical: 68.75 - 90 gives about
                        // -21.25 here, and the trailing edge mirrors it with 21.25.
                        EXPECT_NEAR(f.AngoloLE * 57.29577951308232, std::clamp(-deg - 90.0, -72.0, 72.0),
                                    0.01)
                            << who;
                        break;
                    case F::kRotTE:
                        EXPECT_NEAR(f.AngoloTE * 57.29577951308232, std::clamp(deg + 90.0, -72.0, 72.0), 0.01)
                            << who;
                        break;
                    case F::kRotPlan:
                        // The plan angle is taken directly; -68.75 lies just inside the limit of
                        // 72.
                        EXPECT_NEAR(f.AngoloPianta * 57.29577951308232, std::clamp(deg, -72.0, 72.0), 0.01)
                            << who;
                        break;
                    case F::kLength:
                        EXPECT_DOUBLE_EQ(f.CordaMM, 175.0) << who;
                        break;
                    }
                    if (ctrl)
                    {
                        EXPECT_FALSE(f.IsBuilt()) << who << ": Ctrl skips the build";
                    }
                    else if (before)
                    {
                        EXPECT_TRUE(f.IsBuilt() || !messages.empty()) << who << ": built again";
                    }
                }
                // A rib preview has no handles.
                d.SetPreviewMode(F::kExternalRib);
                // The drop must return false here, although the edit id is one that exists in the
                // dialog.
                EXPECT_FALSE(d.DropHandle(F::IDC_X, ctrl));
            };
            if (rudder)
                Run<CDialRudderFairing>(-1, [&](CDialRudderFairing& d) { play(d); });
            else
                Run<CDialWingFairing>(-1, [&](CDialWingFairing& d) { play(d); });
        }
}

TEST_F(DialFairingTest, CancelPutsTheWorkFilesBackAndThePreviewLeavesTheList)
{
    CWingFairing* f = project->WingFairings.AddNew();
    // The Id is part of the work file names, so the files written below end in _wf2.
    f->Id = 2;
    f->Nome = "Root";
    f->PosNasoMM = CPoint3D(300, 60, 0);
    WriteWholeFile(Work("3Dv3_wf2.qsx"), "scene");
    WriteWholeFile(Work("Pan0_wf2.stl"), "panel");
    Run<CDialWingFairing>(0,
                          [&](CDialWingFairing& d)
                          {
                              EXPECT_FALSE(fs::exists(Work("3Dv3_wf2.qsx"))) << "a plain fairing drops them";
                              // A file that appears while the dialog is open must be gone after
                              // Cancel, just as the two earlier files must be back with their old
                              // contents.
                              WriteWholeFile(Work("Root_wf2.pol"), "new");
                              UM(d, F::IDC_X)->setText("555");
                              d.Show3DPreview();
                              // Fatal, because the next check reads the first entry.
                              ASSERT_EQ(built.size(), 1u);
                              EXPECT_EQ(built[0], std::make_pair(int(kWingFairingItem), 0));
                              // The preview was asked for at the fairing's own index with 555 in
                              // the edit, yet the list must hold 300 again once the call returns.
                              EXPECT_EQ(project->WingFairings.GetAt(0)->PosNasoMM.x, 300.0);
                          });
    EXPECT_EQ(ReadWholeFile(Work("3Dv3_wf2.qsx")), "scene");
    EXPECT_EQ(ReadWholeFile(Work("Pan0_wf2.stl")), "panel");
    EXPECT_FALSE(fs::exists(Work("Root_wf2.pol")));
    EXPECT_FALSE(fs::exists(Work("3Dv3_wf0.qsx")));

    // From here on the builder throws, to check that the list is put back on that way out as well.
    CDialFairing::SetPreview3DBuilder([](CProgetto&, const CPreviewCustomization*, int, int)
                                      { throw std::runtime_error("no 3D"); });
    Run<CDialRudderFairing>(-1,
                            [&](CDialRudderFairing& d)
                            {
                                EXPECT_THROW(d.Show3DPreview(), std::runtime_error);
                                // A new fairing has no place in the list yet, so after the failed
                                // preview the list must be empty again.
                                EXPECT_EQ(project->WingFairingsVert.GetSize(), 0);
                            });
    Run<CDialWingFairing>(0,
                          [&](CDialWingFairing& d)
                          {
                              UM(d, F::IDC_X)->setText("777");
                              EXPECT_THROW(d.Show3DPreview(), std::runtime_error);
                              EXPECT_EQ(project->WingFairings.GetSize(), 1);
                              // For an existing entry the old values must be back: 300, not the
                              // 777 just typed.
                              EXPECT_EQ(project->WingFairings.GetAt(0)->PosNasoMM.x, 300.0);
                          });
}

TEST_F(DialFairingTest, PartPreviewsOnlyForBuiltPartsAndThePictures)
{
    Run<CDialWingFairing>(-1,
                          [&](CDialWingFairing& d)
                          {
                              // Apply builds the fairing, which fills the part lists counted
                              // below.
                              d.OnApply();
                              QComboBox* combo = d.GetPreviewCombo();
                              const CWingFairing& f = d.m_fairing;
                              // Each comparison adds 0 or 1, so this counts the kinds of part
                              // present and not the pieces. With just external and internal ribs
                              // it is 2, and the combo then holds 4 entries.
                              const int parts =
                                  (f.FlatExternalRibs.GetSize() > 0) + (f.FlatInternalRibs.GetSize() > 0) +
                                  (f.FlatCentralRibs.GetSize() > 0) + (f.SheetingUpper.GetSize() > 0) +
                                  (f.SheetingLower.GetSize() > 0);
                              EXPECT_EQ(combo->count(), 2 + parts);
                              EXPECT_EQ(combo->itemText(0), "Side View");
                              EXPECT_EQ(combo->itemText(1), "Top View");
                              d.resize(1300, 800);
                              // save() does not create folders, so the output folder has to exist
                              // first.
                              QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
                              const char* names[7] = {"side",          "top",         "external_rib",
                                                      "internal_rib",  "central_rib", "upper_sheeting",
                                                      "lower_sheeting"};
                              for (int i = 0; i < combo->count(); ++i)
                              {
                                  // The mode comes from the item's data and not from its position.
                                  // A part that was not built has no entry, so positions and modes
                                  // can differ, and the names are indexed by mode.
                                  const int mode = combo->itemData(i).toInt();
                                  d.SetPreviewMode(mode);
                                  if (mode >= F::kExternalRib)
                                  {
                                      EXPECT_GT(d.GetPartDrawing()->curves->GetSize(), 0) << mode;
                                  }
                                  EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog605_" +
                                                            names[mode] + ".png"));
                              }
                          });
}

TEST_F(DialFairingTest, TheAdvancedDialogEditsTheWorkingFairing)
{
    CWingFairing* f = project->WingFairings.AddNew();
    f->Id = 1;
    f->TipoProfilo = CWingFairingBase::kQuellix;
    // A new fairing already holds one element, which is made the external surface here; the spar
    // added next is the second.
    f->Elementi.GetAt(0)->TipoElemento = CElementoQuellix::kExternalSurface;
    CElementoQuellix* spar = f->Elementi.AddNew();
    spar->TipoElemento = CElementoQuellix::kSpar;
    spar->Nome = "Spar";
    Run<CDialWingFairing>(
        0,
        [&](CDialWingFairing& d)
        {
            // The runner takes the place of the normal opening of the dialog. The cast holds
            // because OnAdvanced is what calls it here, with the advanced dialog.
            SetWingDialogRunner(
                [](CContextDialog& dialog)
                {
                    auto& a = static_cast<CDialFairingAdvanced&>(dialog);
                    return RunModal(
                        a,
                        [&a]
                        {
                            EXPECT_EQ(a.GetList()->topLevelItemCount(), 2);
                            EXPECT_FALSE(
                                a.GetDlgItem(CDialFairingAdvanced::IDC_TO_SHEETINGS)->isVisibleTo(&a))
                                << "the external surface has no sheeting switch";
                            EXPECT_EQ(a.GetDlgItemAs<QCheckBox>(CDialFairingAdvanced::IDC_TO_FORMERS)->text(),
                                      "Apply the Wing fairing extrusion to the Formers");
                            // The switches follow the selected element, so choosing the spar makes
                            // the sheeting switch appear and directs the box switch below to that
                            // element.
                            a.GetList()->setCurrentItem(a.GetList()->topLevelItem(1));
                            EXPECT_TRUE(
                                a.GetDlgItem(CDialFairingAdvanced::IDC_TO_SHEETINGS)->isVisibleTo(&a));
                            // Both clicks toggle: the boxes switch goes from on to 0 and the slots
                            // switch from off to 1.
                            a.GetDlgItemAs<QCheckBox>(CDialFairingAdvanced::IDC_TO_BOXES)->click();
                            a.GetDlgItemAs<QCheckBox>(CDialFairingAdvanced::IDC_SHOW_SLOTS)->click();
                            a.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
                        });
                });
            d.OnAdvanced();
            // The advanced dialog was left with Cancel and the changes are still there, so its
            // edits go straight into the working fairing.
            EXPECT_EQ(d.m_fairing.Elementi.GetAt(1)->APPLY_TO_BOXES, 0);
            EXPECT_EQ(d.m_fairing.MOSTRA_SLOT_SU_FAIRING_3D, 1);
        });
}

TEST_F(DialFairingTest, TakeOverFromAWingProject)
{
    // HOLLAM_FIXTURES has to be set for this test, as the path is built straight from the result
    // of getenv.
    const fs::path wing = fs::path(std::getenv("HOLLAM_FIXTURES")) / "quellix" / "BoxWing";
    const std::string folder = dir.file("wings/Chosen/");
    fs::create_directories(folder);
    fs::create_directories(dir.file("tmp"));
    const CString savedTemp = g_strTempFolder;
    g_strTempFolder = dir.file("tmp/").c_str();
    struct Case
    {
        bool full, flat;
        int kind;
    };
    // Full data keeps the Quellix kind. Without it the kind falls back to a dat profile if the
    // project has profiles, and to a rectangle if the wing is flat.
    const Case cases[] = {{true, false, CWingFairingBase::kQuellix},
                          {false, false, CWingFairingBase::kDat},
                          {false, true, CWingFairingBase::kRect}};
    for (const Case& c : cases)
    {
        for (const char* f : {"3Dv3.qsx", "Root.pol", "Pan0.stl"})
            fs::copy_file(wing / f, folder + f, fs::copy_options::overwrite_existing);
        std::string settings = ReadWholeFile((wing / "Settings.ini").string());
        // The section header is replaced by itself plus two keys, so they come first in that
        // section. The 16 is the header's length, and the fixture must contain it, since replace
        // throws when find returns npos.
        settings.replace(settings.find("[HollamExchange]"), 16,
                         std::string("[HollamExchange]\r\nRootVertAngle=0.1\r\nDatiHollamOK=") +
                             (c.full ? "1" : "0"));
        // These give a root chord of 230, a gap of 50 between the half wings, a washout of 0.02
        // and a small root profile, which the checks below look for.
        settings += std::string("[Gen]\r\nCordaRootMM=230\r\nDistanzaFraSemialiMM=50\r\n") +
                    (c.flat ? "ALA_A_TAVOLETTA=1\r\nHA_PROFILI=0\r\n" : "HA_PROFILI=1\r\n") +
                    "[Pannello_#0]\r\nWashoutAngoloInizio=0.02\r\n"
                    "[Pannello_#0_ProfiloInizio]\r\nNome=Root\r\nXYSup_NumItems=3\r\nXYSup_#0_x=0\r\n"
                    "XYSup_#0_y=0\r\nXYSup_#1_x=30\r\nXYSup_#1_y=8\r\nXYSup_#2_x=100\r\nXYSup_#2_y=0\r\n"
                    "XYInf_NumItems=2\r\nXYInf_#0_x=0\r\nXYInf_#0_y=0\r\nXYInf_#1_x=100\r\nXYInf_#1_y=0\r\n";
        WriteWholeFile(folder + "Settings.ini", settings);
        // Fills the record as a user's choice in the project chooser would. Whether the data is
        // full is read from the folder, so it follows the settings just written.
        CDialFairing::SetProjectChooser(
            [folder](CQuellixWingRecord& r, QWidget*)
            {
                r.m_strProjectName = "Chosen";
                r.m_strEdition = "QuellixMill";
                r.m_strProjectFolder = folder.c_str();
                r.m_bFullData = IsQuellixFullDataProject(r.m_strProjectFolder);
                r.ReadQuellixProject(r.m_strProjectFolder, g_strTempFolder);
                return INT_PTR(IDOK);
            });
        // Cleared for each case, because the check after the rudder loop looks at the first
        // message of that case.
        messages.clear();
        for (bool rudder : {false, true})
        {
            auto check = [&](CDialFairing& d)
            {
                // The Quellix kind is asked for in all three cases; the kind found afterwards is
                // what the project's data allowed.
                d.SetKind(CWingFairingBase::kQuellix);
                const CWingFairingBase& f = d.Fairing();
                const std::string who = std::string(rudder ? "rudder " : "wing ") + std::to_string(c.kind);
                EXPECT_EQ(f.TipoProfilo, c.kind) << who;
                EXPECT_EQ(f.CordaQuellixMM, 230.0) << who;
                EXPECT_EQ(f.NomeVersioneQuellix.IsEmpty(), !c.full) << who;
                EXPECT_EQ(f.Nome == "Chosen", c.full) << who << ": the fairing's own name without full data";
                // The record keeps minus the washout; the rudder takes the washout itself.
                EXPECT_NEAR(f.AngoloIncidenzaQuellix, rudder ? 0.02 : -0.02, 1e-12) << who;
                // The rudder reverses this angle too, so 0.1 becomes -0.1.
                EXPECT_NEAR(f.RootVertAngleQuellix, rudder ? -0.1 : 0.1, 1e-12) << who;
                if (!rudder && c.kind != CWingFairingBase::kQuellix)
                {
                    // Half of the 50 mm gap between the half wings puts the nose at 25.
                    EXPECT_NEAR(f.PosNasoMM.y, 25.0, 0.005) << who;
                }
                // A cancelled dialog adds nothing to the list, so a new fairing gets Id 1 in each
                // run. The panel file is there just for full data, under a suffix of its own for
                // wing and rudder.
                EXPECT_EQ(fs::exists(Work(rudder ? "Pan0_wfv1.stl" : "Pan0_wf1.stl")), c.full) << who;
            };
            if (rudder)
                Run<CDialRudderFairing>(-1, [&](CDialRudderFairing& d) { check(d); });
            else
                Run<CDialWingFairing>(-1, [&](CDialWingFairing& d) { check(d); });
        }
        // The message has to appear for projects without full data and stay away for the full one.
        EXPECT_EQ(!messages.empty() && messages.front().find("Only Green dotted") == 0, !c.full);
    }
    // Update from a folder without full data: message 64887, nothing changes.
    Run<CDialWingFairing>(
        -1,
        [&](CDialWingFairing& d)
        {
            d.m_fairing.PathProgettoSelezionatoQuellix = dir.file("nowhere/").c_str();
            const double chord = d.m_fairing.CordaMM;
            // Drops whatever opening the dialog may have reported, so the count of 1 belongs to
            // the update alone.
            messages.clear();
            d.OnUpdateQuellix();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].find("The selected Project doesn't include actually full data"), 0u);
            EXPECT_EQ(d.m_fairing.CordaMM, chord);
        });
    // TearDown does not cover the chooser and the temporary folder, so the test resets both
    // itself.
    CDialFairing::SetProjectChooser({});
    g_strTempFolder = savedTemp;
}
