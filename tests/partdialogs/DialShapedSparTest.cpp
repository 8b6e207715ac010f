// The shaped spar dialogs on the box project: clamps per orientation, presets and the
// horizontal twin, the hole and split editors on the working spar, Cancel restoring the list.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/IniFile.h"
#include "partdialogs/DialShapedSpar.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "project/Alleggs.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
using D = CDialShapedSpar;

// Each test gets a freshly loaded box project with its formers updated, and drives a real dialog
// over it through Run. The dialog receives a raw pointer to the project and the fixture's options,
// so both have to outlive it. Checks read the spars back from the project's own list, which shows
// what Update, OK and Cancel did to it.
class DialShapedSparTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        project = LoadBox();
        ASSERT_TRUE(project);
        ASSERT_TRUE(project->UpdateFormers(true, -1));
    }
    void TearDown() override
    {
        // These hooks live outside the fixture and the tests install lambdas that capture their
        // locals by reference, so a hook left in place would reach into a finished test.
        ShapeEditorDialogs().customHoles = {};
        ShapeEditorDialogs().splitLines = {};
        project.reset();
        BoxProjectTest::TearDown();
    }
    // An editIndex of 0 or more opens that spar for editing; -1 keeps the dialog's own new-spar
    // state. Run does not close the dialog, so the actions must end by clicking OK or Cancel.
    INT_PTR Run(const CShapedSparTraits& traits, int preset, int editIndex,
                const std::function<void(D&)>& actions)
    {
        D d(traits, options);
        d.m_pProgetto = project.get();
        if (editIndex >= 0)
        {
            d.m_bNewSpar = 0;
            d.m_nSparIndex = editIndex;
        }
        d.m_nPreset = preset;
        return RunModal(d, [&] { actions(d); });
    }
    static void Click(D& d, int id) { d.GetDlgItemAs<QPushButton>(id)->click(); }
    // Clicks instead of calling setChecked, because Qt emits clicked only for a click. A box
    // already in the wanted state is left alone, since a click would toggle it away.
    static void Check(D& d, int id, bool on)
    {
        auto* c = d.GetDlgItemAs<QAbstractButton>(id);
        if (c->isChecked() != on)
            c->click();
    }
    static void Set(D& d, int id, double v) { d.GetDlgItemAs<CEditDoubleUM>(id)->SetValue(v); }
    // Looks the spar up on every call, so a check made after Update, OK or Cancel reads the entry
    // now in the list.
    CSpar& S(int i) { return *project->Spars.GetAt(i); }

    std::unique_ptr<CProgetto> project;
    CPreviewCustomization options;
};

// Heights are typed in percent and stored as fractions. The slot stops at 0.8 in both
// orientations, the proportional height at 0.5 for horizontal spars and 1.0 for vertical ones.
TEST_F(DialShapedSparTest, SlotAndHeightClampsPerOrientation)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row
    {
        bool horizontal;
        double slotIn, propIn;
        double slot, prop;
    };
    // Typing 95 and 70 stores 0.8 and 0.5 when horizontal, but 0.8 and 0.7 when vertical. Infinity
    // ends as 0, while the finite 1e12 ends at the upper limits.
    const Row rows[] = {
        {true, inf, inf, 0.0, 0.0},   {true, 95, 70, 0.8, 0.5},   {false, 95, 70, 0.8, 0.7},
        {true, 30, 40, 0.3, 0.4},     {false, 80, 100, 0.8, 1.0}, {false, 50, 250, 0.5, 1.0},
        {true, 1e12, 1e12, 0.8, 0.5},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.horizontal << " " << r.slotIn << " " << r.propIn);
        // Emptying the list makes the spar created by this row S(0).
        project->Spars.RemoveAll();
        Run(r.horizontal ? D::kHorizontal : D::kVertical, -1, -1,
            [&](D& d)
            {
                Check(d, D::IDC_PROPORTIONAL, true);
                d.GetDlgItemAs<CEditDoublePos>(D::IDC_SLOT_HEIGHT)->SetValue(r.slotIn, 2);
                d.GetDlgItemAs<CEditDoublePos>(D::IDC_PROP_HEIGHT)->SetValue(r.propIn, 2);
                Click(d, IDOK);
            });
        ASSERT_EQ(project->Spars.GetSize(), 1);
        EXPECT_NEAR(S(0).SlotHeightPerc, r.slot, 1e-9);
        EXPECT_NEAR(S(0).PropHeightPerc, r.prop, 1e-9);
        EXPECT_EQ(S(0).HeightType, 1);
    }
    // The horizontal dialog keeps its proportional height under its own key.
    CIniFile ini;
    // These are the values of the last rows run: 0.5 from the final horizontal row and 1.0 from
    // the last vertical one. The slot height has one key for both orientations, so the final 0.8
    // has replaced the 0.5 of the vertical row before it.
    EXPECT_NEAR(ini.GetDouble("DefaultSpar", "PropHeightPerc2", -1), 0.5, 1e-9);
    EXPECT_NEAR(ini.GetDouble("DefaultSpar", "PropHeightPerc", -1), 1.0, 1e-9);
    EXPECT_NEAR(ini.GetDouble("DefaultSpar", "SlotHeightPerc", -1), 0.8, 1e-9);
}

// Presets 15 to 18 give kinds 9 to 12 and fix the kind, so its control is disabled. The horizontal
// dialog can also keep a mirrored twin directly after the spar.
TEST_F(DialShapedSparTest, PresetsAndTheHorizontalTwin)
{
    struct Row
    {
        bool horizontal;
        int preset;
        int kind;
        const char* name;
    };
    const Row rows[] = {{false, 15, 9, "Upper Shaped spar"},
                        {false, 16, 10, "Lower Shaped spar"},
                        {true, 17, 11, "Left Shaped spar"},
                        {true, 18, 12, "Right Shaped spar"}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.preset);
        project->Spars.RemoveAll();
        Run(r.horizontal ? D::kHorizontal : D::kVertical, r.preset, -1,
            [&](D& d)
            {
                EXPECT_FALSE(d.GetDlgItem(D::IDC_KIND)->isEnabled());
                EXPECT_EQ(d.GetDlgItem(D::IDC_MIRROR) != nullptr, r.horizontal);
                EXPECT_EQ(d.GetDlgItem(D::IDC_Y_FROM) != nullptr, r.horizontal);
                // Height type 0 at first: the fixed height only.
                EXPECT_TRUE(d.GetDlgItem(D::IDC_FIXED_HEIGHT)->isEnabled());
                EXPECT_FALSE(d.GetDlgItem(D::IDC_PROP_HEIGHT)->isEnabled());
                Check(d, D::IDC_FRONT, false);
                EXPECT_FALSE(d.GetDlgItem(D::IDC_FRONT_LEN)->isEnabled());
                if (r.horizontal)
                {
                    Check(d, D::IDC_MIRROR, true);
                    Click(d, D::IDC_UPDATE);
                    ASSERT_EQ(project->Spars.GetSize(), 2);
                    // The two horizontal kinds add up to 23, so the twin of 11 is 12 and the twin
                    // of 12 is 11.
                    EXPECT_EQ(S(1).TipoPosizionamento, 23 - r.kind);
                    EXPECT_EQ(std::string(S(1).Nome.GetString()), std::string(r.name) + " - Mirrored");
                    // The front material was unchecked on the first spar, and the twin has to take
                    // that over.
                    EXPECT_EQ(S(1).ADD_MATERIAL_FRONT, 0);
                    EXPECT_NE(S(1).GetId(), S(0).GetId());
                    // Updating with the box cleared removes the twin again. The box is then
                    // checked once more without an update, so the second spar counted after the
                    // dialog closes is made by OK itself.
                    Check(d, D::IDC_MIRROR, false);
                    Click(d, D::IDC_UPDATE);
                    EXPECT_EQ(project->Spars.GetSize(), 1);
                    Check(d, D::IDC_MIRROR, true);
                }
                Click(d, IDOK);
            });
        ASSERT_EQ(project->Spars.GetSize(), r.horizontal ? 2 : 1);
        EXPECT_EQ(S(0).TipoPosizionamento, r.kind);
        EXPECT_EQ(std::string(S(0).Nome.GetString()), r.name);
        EXPECT_EQ(S(0).IndOrdinataFrom, 0);
        // A new spar spans the whole box, from former 0 to the last one.
        EXPECT_EQ(S(0).IndOrdinataTo, project->Formers.GetSize() - 1);
    }
    // A new spar cancelled after updates leaves the list as it was, twin included.
    const int before = project->Spars.GetSize();
    Run(D::kHorizontal, 17, -1,
        [&](D& d)
        {
            Check(d, D::IDC_MIRROR, true);
            Click(d, D::IDC_UPDATE);
            // The last row left two spars, so the update brings the list to four: the new spar and
            // its twin.
            EXPECT_EQ(project->Spars.GetSize(), before + 2);
            Click(d, IDCANCEL);
        });
    EXPECT_EQ(project->Spars.GetSize(), before);
}

TEST_F(DialShapedSparTest, EditorsWorkOnTheWorkingSparAndCancelRestoresTheLists)
{
    for (bool horizontal : {true, false})
    {
        SCOPED_TRACE(horizontal);
        project->Spars.RemoveAll();
        Run(horizontal ? D::kHorizontal : D::kVertical, horizontal ? 17 : 15, -1,
            [&](D& d) { Click(d, IDOK); });
        ASSERT_EQ(project->Spars.GetSize(), 1);
        // The hole and the 12.5 mm height are set on the listed spar before editing. They are the
        // state that Cancel must bring back.
        S(0).ShapedAlleggs.AddNew();
        S(0).FixedHeightMM = 12.5;
        // The copied request still holds pointers into the dialog's working spar, so they are
        // compared while that dialog is open.
        CElementEditRequest seen;
        ShapeEditorDialogs().customHoles = [&](CElementEditRequest& r)
        {
            seen = r;
            r.holes->AddNew();
            r.holes->AddNew();
            return static_cast<INT_PTR>(IDOK);
        };
        ShapeEditorDialogs().splitLines = [&](CElementEditRequest& r)
        {
            r.splits->AddNew();
            return static_cast<INT_PTR>(IDOK);
        };
        Run(horizontal ? D::kHorizontal : D::kVertical, -1, 0,
            [&](D& d)
            {
                Click(d, D::IDC_HOLES);
                EXPECT_EQ(seen.elementKind, 1);
                // The outline comes from the spar in the project's list, while the holes belong to
                // the dialog's working copy.
                EXPECT_EQ(seen.outline, &S(0).ShapedFlatPart);
                EXPECT_EQ(seen.holes, &d.m_spar.ShapedAlleggs);
                EXPECT_EQ(seen.slant != 0.0, horizontal);
                Click(d, D::IDC_SPLITS);
                Set(d, D::IDC_FIXED_HEIGHT, 20.0);
                // Update writes the working spar into the project, so Cancel has a real change to
                // undo.
                Click(d, D::IDC_UPDATE);
                EXPECT_EQ(S(0).ShapedAlleggs.GetSize(), 3);
                EXPECT_EQ(S(0).ShapedSplitLines.GetSize(), 1);
                EXPECT_NEAR(S(0).FixedHeightMM, 20.0, 1e-9);
                Click(d, IDCANCEL);
            });
        ASSERT_EQ(project->Spars.GetSize(), 1);
        EXPECT_EQ(S(0).ShapedAlleggs.GetSize(), 1);
        EXPECT_EQ(S(0).ShapedSplitLines.GetSize(), 0);
        EXPECT_NEAR(S(0).FixedHeightMM, 12.5, 1e-9);
        // Without an editor installed the buttons leave the lists alone.
        ShapeEditorDialogs().customHoles = {};
        Run(horizontal ? D::kHorizontal : D::kVertical, -1, 0,
            [&](D& d)
            {
                Click(d, D::IDC_HOLES);
                Click(d, IDOK);
            });
        EXPECT_EQ(S(0).ShapedAlleggs.GetSize(), 1);
    }
}

TEST_F(DialShapedSparTest, YPercentConvertsBothFormersAndClamps)
{
    Run(D::kHorizontal, 17, -1,
        [&](D& d)
        {
            Set(d, D::IDC_Y_FROM, 10.0);
            Set(d, D::IDC_Y_TO, -5.0);
            Check(d, D::IDC_Y_PERC, true);
            const COrdinata* first = project->Formers.GetAt(0);
            const COrdinata* last = project->Formers.GetAt(project->Formers.GetSize() - 1);
            auto* from = d.GetDlgItemAs<CEditDoubleUM>(D::IDC_Y_FROM);
            auto* to = d.GetDlgItemAs<CEditDoubleUM>(D::IDC_Y_TO);
            // Each end is normalised by its own former, From by the first and To by the last, then
            // limited to -1..1 and shown times 100.
            EXPECT_NEAR(from->GetValue(TRUE), std::clamp(first->NormalizeY(10.0), -1.0, 1.0) * 100, 0.01);
            EXPECT_NEAR(to->GetValue(TRUE), std::clamp(last->NormalizeY(-5.0), -1.0, 1.0) * 100, 0.01);
            Check(d, D::IDC_Y_PERC, false);
            EXPECT_NEAR(from->GetValue(), 10.0, 0.05);
            EXPECT_NEAR(to->GetValue(), -5.0, 0.05);
            Check(d, D::IDC_Y_PERC, true);
            from->SetValue(900.0, 2, TRUE);
            Click(d, D::IDC_UPDATE);
            // 900 percent would be 9.0 as a fraction; Update stores 1.0, so the limit also holds
            // for values entered directly in percent.
            EXPECT_NEAR(S(0).PosYPerc_From, 1.0, 1e-9);
            EXPECT_EQ(S(0).USE_POSY_PERC, 1);
            // QPixmap::save does not create folders, so the output folder has to exist first.
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog563.png"));
            Click(d, IDOK);
        });
}
} // namespace
