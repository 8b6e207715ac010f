// Dialog 160 on the box project: the minimums and labels, the corrected values, the half
// kinds into the mold settings, the capped preview, the inch file and the saved mold beside
// admesh.
#include "BoxFixture.h"
#include "ModalRun.h"
#include "MoldTestSupport.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "partdialogs/DialExportMoldStl.h"
#include "platform/ui/FileDialog.h"
#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace
{
// Fixture that runs the mold export dialog modally on a freshly loaded box project. The tests act
// through the dialog's controls and then check its members, the ini values or the files in the
// temporary folder.
class MoldDialogTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        // Message boxes are answered OK at once, so a warning from the dialog cannot hold up the
        // modal run.
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        project = LoadBox();
        ASSERT_TRUE(project);
        // As the manager opens the dialog: the formers' shapes made.
        ASSERT_TRUE(project->Formers.CreateShapes(FALSE));
        g_strUserDataFolder = dir.path().c_str();
        savedUnits = g_pUnitHelper;
        // The global points at a fixture member from here on, so TearDown has to put the saved
        // pointer back before the fixture is destroyed.
        g_pUnitHelper = &units;
    }
    // The static hooks must be emptied here because test handlers capture locals by reference or
    // pointer, and those are gone once the test body returns.
    void TearDown() override
    {
        CStlFile::SetPreviewDialog({});
        SetSaveFileChooserHandler({});
        SetMessageBoxHandler({});
        g_pUnitHelper = savedUnits;
        BoxProjectTest::TearDown();
    }
    // Gives the dialog the project, runs the actions while it is modal and then clicks Cancel. An
    // ASSERT inside the actions leaves just that lambda, so Cancel is still clicked. The dialog
    // dies with this call, so its members have to be checked inside the actions.
    void Run(std::function<void(CDialExportMoldStl&)> actions)
    {
        CDialExportMoldStl d;
        d.m_pProgetto = project.get();
        RunModal(d,
                 [&]
                 {
                     actions(d);
                     d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
                 });
    }
    static CEditDoubleUMPos* Edit(CDialExportMoldStl& d, int id)
    {
        return d.GetDlgItemAs<CEditDoubleUMPos>(id);
    }
    static CEditIntPos* Int(CDialExportMoldStl& d, int id) { return d.GetDlgItemAs<CEditIntPos>(id); }
    // click() emits the clicked signal as a user's click does, which setChecked would not.
    static void Click(CDialExportMoldStl& d, int id) { d.GetDlgItemAs<QRadioButton>(id)->click(); }
    std::unique_ptr<CProgetto> project;
    CDialUnitaMisura units;
    CDialUnitaMisura* savedUnits = nullptr;
};

TEST_F(MoldDialogTest, MinimumsLabelsAndTheBlockEditsFollowTheKind)
{
    Run(
        [&](CDialExportMoldStl& d)
        {
            // The box: formers 50 .. 950 mm of a 1000 mm fuselage.
            EXPECT_NEAR(d.m_dMinLength, 902, 1e-6);
            // The length is the 900 mm between the outer formers plus 2. Width and height have to
            // exceed that 2, so a section that adds no extent of its own fails here.
            EXPECT_GT(d.m_dMinWidth, 2);
            EXPECT_GT(d.m_dMinHeight, 2);
            EXPECT_EQ(d.GetDlgItemAs<QLabel>(1211)->text(), "Length (min = 902 mm) : ");
            // The block starts 10 mm longer than the minimum: 902 + 10 = 912.
            EXPECT_DOUBLE_EQ(d.m_dBlockLength, 912);
            struct Row
            {
                int mold, half;
                bool blockEdits, extrusion;
            };
            const Row rows[] = {{1201, 1206, false, false},
                                {1202, 1206, false, true},
                                {1202, 1207, false, true},
                                {1202, 1208, true, true},
                                {1202, 1209, true, true}};
            for (const Row& r : rows)
            {
                // The row's mold radio is clicked last, so the first row ends in 1201 with 1206
                // already chosen. Starting from 1202 matters because click() does nothing on a
                // disabled button, and the previous row may have left 1201 active.
                Click(d, 1202);
                Click(d, r.half);
                Click(d, r.mold);
                EXPECT_EQ(Edit(d, 1210)->isEnabled(), r.blockEdits) << r.mold << " " << r.half;
                EXPECT_EQ(Edit(d, 1754)->isEnabled(), r.blockEdits) << r.mold << " " << r.half;
                EXPECT_EQ(Edit(d, 1203)->isEnabled(), r.extrusion) << r.mold << " " << r.half;
            }
            Click(d, 1202);
            Click(d, 1209);
            // indexOf returns -1 for text that is absent: with 1209 the label must name a minimum
            // other than 0, while 1208 accepts a height of 0.
            EXPECT_NE(d.GetDlgItemAs<QLabel>(1214)->text().indexOf("min = "), -1);
            EXPECT_EQ(d.GetDlgItemAs<QLabel>(1214)->text().indexOf("min = 0 mm"), -1);
            Click(d, 1208);
            EXPECT_EQ(d.GetDlgItemAs<QLabel>(1214)->text(), "Height (min = 0 mm) : ");
        });
}

TEST_F(MoldDialogTest, ValuesAreCorrectedWhenReadAndShownCorrected)
{
    Run(
        [&](CDialExportMoldStl& d)
        {
            Int(d, 1215)->SetValue(5);
            Int(d, 1216)->SetValue(1000);
            Edit(d, 1210)->SetValue(1.0);
            Edit(d, 1753)->SetValue(1.0);
            Edit(d, 1203)->SetValue(-4.0);
            // Reading brings the edits into the members within their limits and writing puts the
            // members back, so 5 must come out as 10 and 1000 as 500 in both places.
            d.ReadControls();
            d.WriteControls();
            EXPECT_EQ(d.m_nAlong, 10);
            EXPECT_EQ(d.m_nAround, 500);
            EXPECT_EQ(Int(d, 1215)->GetValue(), 10);
            EXPECT_EQ(Int(d, 1216)->GetValue(), 500);
            EXPECT_DOUBLE_EQ(d.m_dBlockLength, d.m_dMinLength);
            EXPECT_DOUBLE_EQ(d.m_dBlockWidth, d.m_dMinWidth);
            EXPECT_DOUBLE_EQ(d.m_dExtrusion, 0.0);
        });
    // Exit stores them.
    CIniFile ini;
    // The dialog was left with Cancel, so the values are stored on that way out too. The default
    // of 0 differs from both expected numbers, so a missing key fails.
    EXPECT_EQ(ini.GetInt("ExportStl", "NumOrdinateTemp", 0), 10);
    EXPECT_EQ(ini.GetInt("ExportStl", "NumAround", 0), 500);
}

TEST_F(MoldDialogTest, HalfKindsGoIntoTheMoldSettings)
{
    Run(
        [&](CDialExportMoldStl& d)
        {
            Click(d, 1202);
            Click(d, 1205);
            Click(d, 1209);
            Edit(d, 1203)->SetValue(20.0);
            // A height of 1 is far too low on purpose, so the expected block height comes from the
            // minimum plus the extrusion of 20.
            Edit(d, 1754)->SetValue(1.0);
            d.ReadControls();
            const CMoldSettings s = d.MakeSettings();
            // The settings number the radios: 1209 gives half kind 3 and 1207 gives 1, while 1205
            // gives left side 0 and 1204 gives 1.
            EXPECT_EQ(s.kind, 1);
            EXPECT_EQ(s.halfKind, 3);
            EXPECT_EQ(s.leftSide, 0);
            EXPECT_DOUBLE_EQ(s.extrusionMM, 20.0);
            // The negative half sinks at least the extrusion below the deepest point.
            EXPECT_DOUBLE_EQ(s.blockHeightMM, d.m_dMinHeight + 20.0);
            Click(d, 1204);
            Click(d, 1207);
            d.ReadControls();
            EXPECT_EQ(d.MakeSettings().leftSide, 1);
            EXPECT_EQ(d.MakeSettings().halfKind, 1);
        });
}

TEST_F(MoldDialogTest, PreviewIsCappedAndTheSavedMoldIsClosedForAdmesh)
{
    int previewFacets = 0;
    CString scene;
    CStlFile::SetPreviewDialog(
        [&](CStlFile& f, const CString& name)
        {
            scene = name;
            // A file without solids counts as 0 facets, so an empty preview shows up in the
            // comparison below instead of crashing here.
            previewFacets = f.solids.GetSize() ? f.solids.GetAt(0)->facets.GetSize() : 0;
        });
    const std::string path = dir.file("box-mold.stl");
    SetSaveFileChooserHandler(
        [&](CString* p, const CString&)
        {
            // The path arrives holding the suggested name; the handler replaces it and returns
            // true to accept.
            EXPECT_EQ(*p, CString("Mold.stl"));
            *p = path.c_str();
            return true;
        });
    Run(
        [&](CDialExportMoldStl& d)
        {
            // 200 by 500 is more than the preview takes. Its facet count must equal that of a mold
            // built directly with 80 by 200.
            Int(d, 1215)->SetValue(200);
            Int(d, 1216)->SetValue(500);
            d.GetDlgItemAs<QPushButton>(1020)->click();
            EXPECT_EQ(scene, CString("Mold"));
            CStlFile capped;
            ASSERT_TRUE(project->CreateMold(&capped, 80, 200));
            // The preview's count is taken without degenerate facets, so they have to go from the
            // reference mold too.
            capped.RemoveDegenerateFacets();
            EXPECT_EQ(previewFacets, capped.solids.GetAt(0)->facets.GetSize());
            Int(d, 1215)->SetValue(20);
            Int(d, 1216)->SetValue(100);
            d.GetDlgItemAs<QPushButton>(1021)->click();
        });
    const AdmeshReport r = RunAdmesh(path);
    EXPECT_TRUE(r.Closed());
    // The tolerance is relative, a thousandth of the volume or about 6933.
    EXPECT_NEAR(r.volume, 6933333.333, 6933333.333 * 1e-3);
}

TEST_F(MoldDialogTest, InchModeWritesInches)
{
    const std::string mm = dir.file("mm.stl"), in = dir.file("in.stl");
    for (const std::string* target : {&mm, &in})
    {
        g_pUnitHelper->SetUnitCode(target == &in ? CDialUnitaMisura::kInches
                                                 : CDialUnitaMisura::kMillimetres);
        SetSaveFileChooserHandler(
            [target](CString* p, const CString&)
            {
                *p = target->c_str();
                return true;
            });
        Run(
            [&](CDialExportMoldStl& d)
            {
                // Both runs use the same counts, so the two files hold the same facets in the same
                // order and can be compared index by index.
                Int(d, 1215)->SetValue(10);
                Int(d, 1216)->SetValue(100);
                d.GetDlgItemAs<QPushButton>(1021)->click();
            });
    }
    CStlFile a, b;
    ASSERT_TRUE(a.Load(mm.c_str()));
    ASSERT_TRUE(b.Load(in.c_str()));
    // This has to be fatal, since the loop below uses one file's indices on the other.
    ASSERT_EQ(a.solids.GetAt(0)->facets.GetSize(), b.solids.GetAt(0)->facets.GetSize());
    const auto& fa = a.solids.GetAt(0)->facets;
    const auto& fb = b.solids.GetAt(0)->facets;
    // Every 97th facet is sampled; an x of 254 in the first file must be 10 in the second.
    for (int i = 0; i < fa.GetSize(); i += 97)
        EXPECT_NEAR(fb.GetAt(i)->p[0].x, fa.GetAt(i)->p[0].x / 25.4, 1e-3) << i;
}

TEST_F(MoldDialogTest, CancellingTheFileDialogWritesNothing)
{
    // Returning false stands for a user who cancels the file chooser.
    SetSaveFileChooserHandler([](CString*, const CString&) { return false; });
    Run([&](CDialExportMoldStl& d) { d.GetDlgItemAs<QPushButton>(1021)->click(); });
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".stl") << e.path();
}

TEST_F(MoldDialogTest, Screenshot)
{
    Run(
        [&](CDialExportMoldStl& d)
        {
            Click(d, 1202);
            Click(d, 1208);
            // Pending layout and paint events are handled first, so the picture shows the state
            // after the two clicks.
            QApplication::processEvents();
            EXPECT_TRUE(
                d.grab().toImage().save(QString::fromStdString(ArtifactsFolder() + "mold_dialog.png")));
        });
}
} // namespace
