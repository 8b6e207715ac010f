// The wing and rudder slot dialogs on the box project: new-slot defaults, the read clamps,
// enabling by kind, every row of the handle tables dropped with and without Ctrl, the work
// files after Cancel and OK, the element list on OK, the 3D preview leaving the project's
// list as it was (a throwing build too), the take-over from a wing project with and
// without full data, the rudder twin's differences and bad .DAT files.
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
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "partdialogs/DialSlot.h"
#include "partdialogs/DialSlotAdvanced.h"
#include "partdialogs/WingItems.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using D = CDialSlot;

// The fixture replaces the dialog's outside contacts with recorders: message boxes, file and
// project choosers, the 3D builder, the unit helper and the temp folder. Run opens a wing or
// rudder dialog on the box project, plays the actions and closes it. Tests then compare the
// dialog's working slot, the project's lists and the work files on disk. TearDown has to undo
// every replacement, since they are global and several point into this fixture.
class DialSlotTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        // Answers each message box with OK and keeps its text, so a test neither blocks nor loses
        // the message.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
        project = LoadBox();
        ASSERT_TRUE(project);
        savedUnits = g_pUnitHelper;
        // The global now points at a member of this fixture, so the saved pointer must be put back
        // before the fixture is destroyed.
        g_pUnitHelper = &units;
        options.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = 1;
        savedTemp = g_strTempFolder;
        fs::create_directories(dir.file("tmp"));
        g_strTempFolder = dir.file("tmp/").c_str();
        // No 3D window in these tests: the build only records what it was given.
        CDialSlot::SetPreview3DBuilder(
            [this](CProgetto& p, const CPreviewCustomization*, int kind, int index)
            {
                built.push_back({kind, index});
                // The list size is read during the build because the preview changes the list just
                // for that time; afterwards the difference is gone. Kind 0 counts the wing slots,
                // any other kind the rudder slots.
                sizesDuringBuild.push_back(kind == 0 ? p.WingSlots.GetSize() : p.WingSlotsVert.GetSize());
            });
    }
    void TearDown() override
    {
        // The builder captures this fixture, so an empty function takes its place before the
        // fixture goes.
        CDialSlot::SetPreview3DBuilder({});
        CDialSlot::SetProjectChooser({});
        SetFileChooserHandler({});
        SetMessageBoxHandler({});
        g_pUnitHelper = savedUnits;
        g_strTempFolder = savedTemp;
        project.reset();
        BoxProjectTest::TearDown();
    }
    // The dialog of that kind in new (index -1) or edit mode, the actions played, then the
    // button pressed; its result.
    template <class Dialog>
    INT_PTR Run(int index, std::function<void(Dialog&)> actions, int button = IDCANCEL)
    {
        Dialog d(&options);
        d.m_pProgetto = project.get();
        d.m_bNewSlot = index < 0 ? 1 : 0;
        d.m_nIndex = index;
        return RunModal(d,
                        [&]
                        {
                            actions(d);
                            // Some actions press OK themselves. The dialog is then already closed,
                            // and a second button press is skipped.
                            if (d.isVisible())
                                d.template GetDlgItemAs<QPushButton>(button)->click();
                        });
    }
    // The project's list owns the slot, so the returned pointer is valid only as long as the
    // project keeps it.
    CWingSlot* AddWingSlot(int id, double x)
    {
        CWingSlot* s = project->WingSlots.AddNew();
        s->Id = id;
        s->Nome = "Main";
        s->CordaMM = 180;
        s->PosNasoMM = CPoint3D(x, 0, 0);
        return s;
    }
    // The cast yields null for a control of another class. The incidence edit is therefore reached
    // through CEditDouble, not through this helper.
    static CEditDoubleUM* UM(CDialSlot& d, int id) { return qobject_cast<CEditDoubleUM*>(d.GetDlgItem(id)); }
    // Folder and name are joined as they are, so the work folder must end with a separator.
    std::string Work(const std::string& name) const { return std::string(g_strProjectWorkFolder) + name; }
    // A chosen wing project: the BoxWing fixture with full data, or settings only.
    void ChooseProject(bool full, bool flatPlate)
    {
        const fs::path wing = fs::path(std::getenv("HOLLAM_FIXTURES")) / "quellix" / "BoxWing";
        const std::string folder = dir.file("wings/Chosen/");
        // Every call uses the same folder, so files copied by an earlier full call stay there.
        // With full false it is DatiHollamOK=0 in the settings that marks the project as lacking
        // full data.
        fs::create_directories(folder);
        if (full)
            for (const char* f : {"3Dv3.qsx", "Root.pol", "Pan0.stl"})
                fs::copy_file(wing / f, folder + f, fs::copy_options::overwrite_existing);
        std::string settings = ReadWholeFile((wing / "Settings.ini").string());
        // The 16 characters replaced are the section header itself, written back with the flag on
        // the next line so that it falls into that section. Without the header, find returns npos
        // and replace throws.
        settings.replace(settings.find("[HollamExchange]"), 16,
                         std::string("[HollamExchange]\r\nDatiHollamOK=") + (full ? "1" : "0"));
        // Both variants have a 240 mm root chord. The flat plate adds a 6 mm wing-tip thickness
        // and no profiles; the other adds a three-point profile named Root and 30 mm between the
        // wing halves. The take-over test expects exactly these numbers.
        settings += flatPlate ? "[Gen]\r\nCordaRootMM=240\r\nALA_A_TAVOLETTA=1\r\nHA_PROFILI=0\r\n"
                                "[WingtipRibs]\r\nThicknessWingTipMM=6\r\n"
                              : "[Gen]\r\nCordaRootMM=240\r\nHA_PROFILI=1\r\nDistanzaFraSemialiMM=30\r\n"
                                "[Pannello_#0_ProfiloInizio]\r\nNome=Root\r\nXYSup_NumItems=3\r\n"
                                "XYSup_#0_x=0\r\nXYSup_#0_y=0\r\nXYSup_#1_x=30\r\nXYSup_#1_y=8\r\n"
                                "XYSup_#2_x=100\r\nXYSup_#2_y=0\r\nXYInf_NumItems=3\r\nXYInf_#0_x=0\r\n"
                                "XYInf_#0_y=0\r\nXYInf_#1_x=30\r\nXYInf_#1_y=-4\r\nXYInf_#2_x=100\r\n"
                                "XYInf_#2_y=0\r\n";
        WriteWholeFile(folder + "Settings.ini", settings);
        // The folder is captured by value because the chooser is called after this method has
        // returned.
        CDialSlot::SetProjectChooser(
            [folder](CQuellixWingRecord& r, QWidget*)
            {
                r.m_strProjectName = "Chosen";
                r.m_strEdition = "Quellix";
                r.m_strProjectFolder = folder.c_str();
                r.m_bFullData = IsQuellixFullDataProject(r.m_strProjectFolder);
                r.ReadQuellixProject(r.m_strProjectFolder, g_strTempFolder);
                return INT_PTR(IDOK);
            });
    }

    std::unique_ptr<CProgetto> project;
    CPreviewCustomization options;
    CDialUnitaMisura units;
    CDialUnitaMisura* savedUnits = nullptr;
    CString savedTemp;
    // Texts in the order shown. Tests that run several cases clear the list before each, so that
    // front() belongs to the current one.
    std::vector<std::string> messages;
    // One kind and index pair for each 3D build, matched by position with sizesDuringBuild.
    std::vector<std::pair<int, int>> built;
    std::vector<int> sizesDuringBuild;
};
} // namespace

// Wing and rudder slots are numbered separately: with 3 and 7 as the existing ids, the new ones
// get 4 and 8. Sizes and positions follow the project's length, the wing nose at 0.2 of it and the
// rudder nose at 0.8.
TEST_F(DialSlotTest, NewSlotDefaultsForBothKinds)
{
    AddWingSlot(3, 300);
    project->WingSlotsVert.AddNew()->Id = 7;
    const double length = project->LunghezzaMM;
    Run<CDialWingSlot>(-1,
                       [&](CDialWingSlot& d)
                       {
                           EXPECT_EQ(d.m_slot.Id, 4);
                           EXPECT_EQ(d.m_slot.Nome, "New Wing Slot");
                           EXPECT_DOUBLE_EQ(d.m_slot.CordaMM, 0.2 * length);
                           EXPECT_DOUBLE_EQ(d.m_slot.PosNasoMM.x, 0.2 * length);
                           EXPECT_EQ(d.m_slot.TipoProfilo, 0);
                           EXPECT_EQ(d.m_slot.SpessRettMM, 8.0);
                           EXPECT_EQ(d.m_slot.DiameterMM, 15.0);
                           EXPECT_EQ(d.GetDlgItemAs<QLabel>(D::IDC_POSITION_LABEL)->text(),
                                     "Nose position (x,y,z) :");
                       });
    Run<CDialRudderSlot>(-1,
                         [&](CDialRudderSlot& d)
                         {
                             EXPECT_EQ(d.m_slot.Id, 8);
                             EXPECT_EQ(d.m_slot.Nome, "New Rudder Slot");
                             EXPECT_DOUBLE_EQ(d.m_slot.PosNasoMM.x, 0.8 * length);
                         });
    EXPECT_EQ(project->WingSlots.GetSize(), 1) << "Cancel adds nothing";
}

// Typing below the minimum is corrected when Apply reads the controls: thickness and diameter stop
// at 1, the chord at 10. The corrected value must also appear in the edit, not just in the slot.
TEST_F(DialSlotTest, ReadClampsAndWhatApplyShows)
{
    Run<CDialWingSlot>(-1,
                       [&](CDialWingSlot& d)
                       {
                           struct Case
                           {
                               int id;
                               const char* typed;
                               double stored;
                           };
                           const Case cases[] = {
                               {D::IDC_THICKNESS, "0.5", 1.0}, {D::IDC_CHORD, "5", 10.0},
                               {D::IDC_DIAMETER, "0", 1.0},    {D::IDC_DIAMETER, "0.99", 1.0},
                               {D::IDC_CHORD, "150", 150.0},   {D::IDC_THICKNESS, "12", 12.0},
                           };
                           for (const Case& c : cases)
                           {
                               // Plain text is set, as a user would type it, so the correction has
                               // to come from the dialog's own reading.
                               UM(d, c.id)->setText(c.typed);
                               d.GetDlgItemAs<QPushButton>(D::IDC_APPLY)->click();
                               EXPECT_DOUBLE_EQ(UM(d, c.id)->GetValue(), c.stored) << c.id << " " << c.typed;
                           }
                           // The cases share one dialog, so the slot holds the last value given to
                           // each edit: 12 for the thickness and 1 for the diameter, raised from
                           // 0.99.
                           EXPECT_EQ(d.m_slot.SpessRettMM, 12.0);
                           EXPECT_EQ(d.m_slot.DiameterMM, 1.0);
                           qobject_cast<CEditDouble*>(d.GetDlgItem(D::IDC_INCIDENCE))->setText("3");
                           d.OnApply();
                           // The edit is in degrees and the slot in radians: 3 degrees becomes
                           // about 0.05236.
                           EXPECT_NEAR(d.m_slot.AngoloIncidenza, 3 * 0.017453292519943295, 1e-12);
                       });
}

TEST_F(DialSlotTest, EnablingByKind)
{
    struct Case
    {
        int kind;
        bool chord, y, incidence, thickness, diameter, dat, quellix;
    };
    // For example, the row of kind 1 leaves just y and the diameter enabled: no chord, incidence,
    // thickness, file loading or wing project buttons.
    const Case cases[] = {
        {0, true, true, true, true, false, false, false},
        {1, false, true, false, false, true, false, false},
        {2, true, true, true, false, false, true, false},
        {3, false, false, true, false, false, false, true},
    };
    for (bool rudder : {false, true})
        for (const Case& c : cases)
        {
            auto check = [&](CDialSlot& d)
            {
                // The kind is written straight into the slot because SetKind would open a file or
                // project chooser for kinds 2 and 3. The controls must then be refreshed by hand,
                // first their values and then their enabled state.
                d.Slot().TipoProfilo = c.kind;
                d.WriteControls();
                d.UpdateShapeControls();
                auto on = [&](int id) { return d.GetDlgItem(id)->isEnabled(); };
                const std::string where = (rudder ? "rudder kind " : "wing kind ") + std::to_string(c.kind);
                EXPECT_EQ(on(D::IDC_CHORD), c.chord) << where;
                EXPECT_EQ(on(D::IDC_Y), rudder || c.y) << where << ": the rudder's y is always enabled";
                EXPECT_EQ(on(D::IDC_INCIDENCE), c.incidence) << where;
                EXPECT_EQ(on(D::IDC_THICKNESS), c.thickness) << where;
                EXPECT_EQ(on(D::IDC_DIAMETER), c.diameter) << where;
                EXPECT_EQ(on(D::IDC_LOAD_DAT), c.dat) << where;
                EXPECT_EQ(on(D::IDC_SMOOTH), c.dat) << where;
                for (int id : {D::IDC_IMPORT, D::IDC_ADVANCED, D::IDC_UPDATE})
                    EXPECT_EQ(on(id), c.quellix) << where;
                // Kind 1 has its own position label in each dialog; the other three kinds share
                // one.
                const UINT label = c.kind == 1 ? (rudder ? 64901 : 64508) : (rudder ? 64902 : 64507);
                EXPECT_EQ(d.GetDlgItemAs<QLabel>(D::IDC_POSITION_LABEL)->text(),
                          LoadResString(label).ToQString());
            };
            if (rudder)
                Run<CDialRudderSlot>(-1, [&](CDialRudderSlot& d) { check(d); });
            else
                Run<CDialWingSlot>(-1, [&](CDialWingSlot& d) { check(d); });
        }
}

// The rows come from the dialog's own table, so a handle added there is played here as well. Each
// is dropped in both dialogs, with and without Ctrl.
TEST_F(DialSlotTest, EveryHandleRowDroppedWithAndWithoutCtrl)
{
    for (bool rudder : {false, true})
        for (bool ctrl : {false, true})
        {
            auto play = [&](CDialSlot& d)
            {
                const std::string who = rudder ? "rudder" : "wing";
                for (const D::HandleRow& row : d.Handles())
                {
                    d.SetPreviewMode(row.view);
                    // Clearing the computed state first means that IsComputed afterwards tells
                    // about this drop alone.
                    d.Slot().ClearComputed();
                    CChildCadViewer* v = d.GetPreview();
                    // The viewer's results are filled in as if a drag had ended. All four are set
                    // for every row, and the row's kind decides which of them the slot takes.
                    v->m_ptResult.x = 321.0;
                    v->m_ptResult.y = -12.5;
                    v->m_dResultAngle = 0.1;
                    v->m_dResultLength = 175.0;
                    ASSERT_TRUE(d.DropHandle(row.edit, ctrl)) << who << " edit " << row.edit;
                    const CWingSlotBase& s = d.Slot();
                    switch (row.kind)
                    {
                    case D::kMoveXZ:
                        EXPECT_DOUBLE_EQ(s.PosNasoMM.x, 321.0) << who;
                        // Here the handle's y becomes z with its sign kept, whereas a kMoveY drop
                        // turns the same -12.5 into a y of +12.5.
                        EXPECT_DOUBLE_EQ(s.PosNasoMM.z, -12.5) << who;
                        break;
                    case D::kMoveX:
                        EXPECT_DOUBLE_EQ(s.PosNasoMM.x, 321.0) << who;
                        break;
                    case D::kMoveY:
                        EXPECT_DOUBLE_EQ(s.PosNasoMM.y, 12.5) << who << ": minus the handle's y";
                        break;
                    case D::kRotate:
                        EXPECT_NEAR(s.AngoloIncidenza, -0.1, 1e-4) << who << ": minus the handle angle";
                        break;
                    case D::kLength:
                        EXPECT_DOUBLE_EQ(s.CordaMM, 175.0) << who;
                        break;
                    }
                    EXPECT_EQ(s.IsComputed(), !ctrl)
                        << who << " edit " << row.edit << ": Ctrl skips the build";
                    // Apply after each drop makes the next row start from an applied slot, in the
                    // Ctrl runs too.
                    d.OnApply();
                }
                // An edit without a handle in the view changes nothing.
                d.SetPreviewMode(1);
                // The viewer still holds the numbers of the last drop. DropHandle must refuse them
                // for an edit that has no handle in this view.
                const double before = d.Slot().PosNasoMM.z;
                EXPECT_FALSE(d.DropHandle(D::IDC_Z, ctrl));
                EXPECT_FALSE(d.DropHandle(D::IDC_THICKNESS, ctrl));
                EXPECT_EQ(d.Slot().PosNasoMM.z, before);
            };
            if (rudder)
                Run<CDialRudderSlot>(-1, [&](CDialRudderSlot& d) { play(d); });
            else
                Run<CDialWingSlot>(-1, [&](CDialWingSlot& d) { play(d); });
        }
}

// Each entry asks the same question of both dialogs and lists the two answers side by side.
// Behaviour that is meant to differ between them belongs in this table.
TEST_F(DialSlotTest, RudderTwinDifferences)
{
    struct Twin
    {
        const char* what;
        std::function<std::string(CDialSlot&)> probe;
        std::string wing, rudder;
    };
    // Builds one digit per edit in the order chord, x, y, z, incidence, with 1 where the view has
    // a handle. In mode 0 the wing's 11011 means all but y; the rudder's 01010 means x and z.
    auto red = [](CDialSlot& d, int mode)
    {
        d.SetPreviewMode(mode);
        std::string out;
        for (int id : {D::IDC_CHORD, D::IDC_X, D::IDC_Y, D::IDC_Z, D::IDC_INCIDENCE})
            out += d.ShowHandle(id, false) ? "1" : "0";
        return out;
    };
    // Returns the colour type as text, so the five edits join into one string. 31012 against 31112
    // differs at the third digit, the y edit.
    auto colour = [](CDialSlot& d, int id)
    { return std::to_string(qobject_cast<CEditReal*>(d.GetDlgItem(id))->GetColorType()); };
    const Twin twins[] = {
        {"lateral sides check",
         [](CDialSlot& d) { return std::string(d.GetDlgItem(D::IDC_TO_SIDES) ? "yes" : "no"); }, "yes", "no"},
        {"formers caption",
         [](CDialSlot& d) { return d.GetDlgItemAs<QCheckBox>(D::IDC_TO_FORMERS)->text().toStdString(); },
         "Apply the Wing slot to the Formers", "Apply the Rudder slot to the Formers"},
        {"y sign",
         [](CDialSlot& d)
         {
             // The same typed -20 is stored as 20 for a wing slot but stays -20 for a rudder slot.
             UM(d, D::IDC_Y)->setText("-20");
             d.ReadControls();
             return std::to_string(static_cast<int>(d.Slot().PosNasoMM.y));
         },
         "20", "-20"},
        {"side handles (chord x y z incidence)", [&](CDialSlot& d) { return red(d, 0); }, "11011", "01010"},
        {"top handles", [&](CDialSlot& d) { return red(d, 1); }, "01000", "11101"},
        {"edit colours (chord x y z incidence)",
         [&](CDialSlot& d)
         {
             std::string out;
             for (int id : {D::IDC_CHORD, D::IDC_X, D::IDC_Y, D::IDC_Z, D::IDC_INCIDENCE})
                 out += colour(d, id);
             return out;
         },
         "31012", "31112"},
        {"work file",
         [this](CDialSlot& d) {
             // The project has no slots here, so the new one gets id 1. The wsv part keeps a
             // rudder slot's file apart from that of a wing slot with the same id.
             return std::string(
                 fs::path(d.Slot().GetSceneFileName(*project, true, false).GetString()).filename());
         },
         "3Dv3_ws1.qsx", "3Dv3_wsv1.qsx"},
        {"title", [](CDialSlot& d) { return d.windowTitle().toStdString(); }, "Wing Slot settings",
         "Rudder Slot settings"},
    };
    // Every probe gets newly opened dialogs, so text typed or a view chosen by one entry cannot
    // affect the next.
    for (const Twin& t : twins)
    {
        std::string wing, rudder;
        Run<CDialWingSlot>(-1, [&](CDialWingSlot& d) { wing = t.probe(d); });
        Run<CDialRudderSlot>(-1, [&](CDialRudderSlot& d) { rudder = t.probe(d); });
        EXPECT_EQ(wing, t.wing) << t.what;
        EXPECT_EQ(rudder, t.rudder) << t.what;
    }
}

// Work files are named after the slot's id, and their backups use 0 in its place. Three outcomes
// are followed: Cancel of an edit, Cancel of a new slot, and OK.
TEST_F(DialSlotTest, CancelPutsTheWorkFilesBack)
{
    // The slot has id 2 but sits at index 0, so the dialog is opened with 0 while the file names
    // carry 2.
    CWingSlot* s = AddWingSlot(2, 400);
    const std::string scene = Work("3Dv3_ws2.qsx"), root = Work("Root_ws2.pol"), panel = Work("Pan0_ws2.stl");
    WriteWholeFile(scene, "scene bytes");
    WriteWholeFile(root, "root bytes");
    // Edit: Apply of a plain kind deletes the files; Cancel puts the bytes back.
    Run<CDialWingSlot>(0,
                       [&](CDialWingSlot& d)
                       {
                           EXPECT_TRUE(fs::exists(Work("3Dv3_ws0.qsx"))) << "backed up on opening";
                           // No button has been pressed yet: opening the dialog already applies
                           // the slot, so the backup has to be taken before that.
                           EXPECT_FALSE(fs::exists(scene)) << "Apply of a rectangle drops them";
                           WriteWholeFile(panel, "made meanwhile");
                           EXPECT_EQ(d.m_slot.Id, 2);
                       });
    EXPECT_EQ(ReadWholeFile(scene), "scene bytes");
    EXPECT_EQ(ReadWholeFile(root), "root bytes");
    EXPECT_FALSE(fs::exists(panel)) << "a file that did not exist at opening is deleted";
    for (const char* backup : {"3Dv3_ws0.qsx", "Root_ws0.pol", "Pan0_ws0.stl"})
        EXPECT_FALSE(fs::exists(Work(backup))) << backup;
    // The dialog works on a copy, so the project's slot keeps its position after Cancel.
    EXPECT_EQ(s->PosNasoMM.x, 400.0);

    // New slot: the import creates its three files; Cancel deletes them.
    ChooseProject(true, false);
    Run<CDialWingSlot>(-1,
                       [&](CDialWingSlot& d)
                       {
                           // Choosing the linked kind runs the project chooser at once and imports
                           // the files. The highest id is 2, so the new files carry 3.
                           d.SetKind(CWingSlotBase::kLinked);
                           EXPECT_EQ(d.m_slot.TipoProfilo, CWingSlotBase::kLinked);
                           EXPECT_TRUE(fs::exists(Work("Pan0_ws3.stl")));
                       });
    for (const char* f : {"3Dv3_ws3.qsx", "Root_ws3.pol", "Pan0_ws3.stl"})
        EXPECT_FALSE(fs::exists(Work(f))) << f;

    // OK keeps what the dialog made and drops the backups.
    Run<CDialWingSlot>(
        -1, [&](CDialWingSlot& d) { d.SetKind(CWingSlotBase::kLinked); }, IDOK);
    // The cancelled slot never entered the list, so this run uses id 3 again, and its files must
    // now remain.
    EXPECT_TRUE(fs::exists(Work("Pan0_ws3.stl")));
    EXPECT_FALSE(fs::exists(Work("Pan0_ws0.stl")));
}

// The linked kind is requested each time, but it holds only for a project with full data. Settings
// alone fall back to a profile slot, or to a rectangle when the wing is a flat plate, and a
// message tells the user so.
TEST_F(DialSlotTest, TakeOverWithAndWithoutFullData)
{
    struct Case
    {
        bool full, flat;
        int kind;
        const char* projectName;
        bool message, files;
    };
    const Case cases[] = {
        {true, false, CWingSlotBase::kLinked, "Chosen", false, true},
        {false, false, CWingSlotBase::kDat, "", true, false},
        {false, true, CWingSlotBase::kRect, "", true, false},
    };
    for (const Case& c : cases)
    {
        ChooseProject(c.full, c.flat);
        // Messages of the case before would otherwise satisfy the check for this one.
        messages.clear();
        Run<CDialWingSlot>(
            -1,
            [&](CDialWingSlot& d)
            {
                d.SetKind(CWingSlotBase::kLinked);
                const CWingSlotBase& s = d.m_slot;
                EXPECT_EQ(s.TipoProfilo, c.kind);
                EXPECT_EQ(s.NomeProgettoSelezionatoQuellix, c.projectName);
                EXPECT_EQ(s.PathProgettoSelezionatoQuellix.IsEmpty(), !c.full);
                EXPECT_EQ(s.CordaQuellixMM, 240.0);
                // Every run ends with Cancel, which deletes the imported files. The later cases
                // can therefore check that no file with id 1 exists.
                EXPECT_EQ(fs::exists(Work("Pan0_ws1.stl")), c.files) << c.kind;
                // A find result of 0 means that the text starts with these words. The test for an
                // empty list comes first because front() needs an element.
                EXPECT_EQ(!messages.empty() && messages.front().find("Only Green dotted") == 0, c.message);
                if (!c.flat)
                {
                    EXPECT_EQ(s.NomeProfilo, "Root");
                    EXPECT_DOUBLE_EQ(s.PosNasoMM.y, 15.0)
                        << "half the distance between the halves, kind " << c.kind;
                }
                else
                {
                    EXPECT_EQ(s.SpessRettMM, 6.0) << "the wing-tip thickness";
                }
                if (c.full)
                {
                    EXPECT_EQ(s.Elementi.GetSize(), 2) << "the project's exchange list";
                }
            },
            IDCANCEL);
    }
    // A chooser cancelled restores the kind before.
    CDialSlot::SetProjectChooser([](CQuellixWingRecord&, QWidget*) { return INT_PTR(IDCANCEL); });
    Run<CDialWingSlot>(-1,
                       [&](CDialWingSlot& d)
                       {
                           d.SetKind(CWingSlotBase::kLinked);
                           // Both the control and the slot must go back; a kind left in one of
                           // them would make the dialog disagree with its data.
                           EXPECT_EQ(d.GetKind(), CWingSlotBase::kRect);
                           EXPECT_EQ(d.m_slot.TipoProfilo, CWingSlotBase::kRect);
                       });
}

TEST_F(DialSlotTest, OkLeavesOneElementAndTheAdvancedDialogEditsTheSlot)
{
    // A linked slot keeps the wing project's elements; the advanced dialog edits them.
    CWingSlot* linked = AddWingSlot(1, 300);
    linked->TipoProfilo = CWingSlotBase::kLinked;
    linked->Elementi.AddNew()->Nome = "spar";
    linked->Elementi.AddNew()->Nome = "edge";
    CWingSlot result;
    Run<CDialWingSlot>(
        0,
        [&](CDialWingSlot& d)
        {
            // OnAdvanced opens a second modal dialog, so the runner is replaced to play it from
            // here. The cast relies on the advanced dialog being the one that OnAdvanced passes.
            SetWingDialogRunner(
                [](CContextDialog& dialog)
                {
                    auto& a = static_cast<CDialSlotAdvanced&>(dialog);
                    return RunModal(a,
                                    [&a]
                                    {
                                        // The two elements added above and the external surface
                                        // make three rows.
                                        EXPECT_EQ(a.GetList()->topLevelItemCount(), 3);
                                        // The check box acts on the current row, so the row has to
                                        // be selected before the click.
                                        a.GetList()->setCurrentItem(a.GetList()->topLevelItem(1));
                                        a.GetDlgItemAs<QCheckBox>(CDialSlotAdvanced::IDC_TO_DECKS)->click();
                                        a.GetMode()->setCurrentIndex(2);
                                        // Qt emits activated only for a choice made by the user,
                                        // not for setCurrentIndex, so the signal is sent by hand.
                                        emit a.GetMode()->activated(2);
                                        // The advanced dialog is left with Cancel, yet the checks
                                        // below expect its changes: it edits the slot directly and
                                        // its Cancel does not undo them.
                                        a.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
                                    });
                });
            d.OnAdvanced();
            SetWingDialogRunner({});
            EXPECT_EQ(d.m_slot.Elementi.GetAt(1)->APPLY_TO_DECKS, 0);
            EXPECT_EQ(d.m_slot.Elementi.GetAt(0)->APPLY_TO_DECKS, 1);
            EXPECT_EQ(d.m_slot.ModoApplyWingTo3D, 2);
            d.GetDlgItemAs<QPushButton>(IDOK)->click();
            // The slot is copied while the dialog object still exists. Clicking OK closes the
            // window, but the object lives until Run returns.
            result.CopyFrom(d.m_slot);
        });
    EXPECT_EQ(result.Elementi.GetSize(), 3) << "a linked slot keeps its elements";

    // A plain slot leaves OK with its external surface only.
    CWingSlot* plain = AddWingSlot(2, 500);
    plain->Elementi.AddNew()->Nome = "spar";
    // Index 1 is the plain slot. It enters with an element named spar and leaves with a single
    // element.
    Run<CDialWingSlot>(1,
                       [&](CDialWingSlot& d)
                       {
                           d.GetDlgItemAs<QPushButton>(IDOK)->click();
                           result.CopyFrom(d.m_slot);
                       });
    EXPECT_EQ(result.Elementi.GetSize(), 1);
}

// To show unsaved edits, the preview places the working slot in the project's list for the length
// of the build. Afterwards the list must be as before, whether the build returns or throws.
TEST_F(DialSlotTest, ThePreviewLeavesTheListAsItWas)
{
    AddWingSlot(1, 300);
    Run<CDialWingSlot>(-1,
                       [&](CDialWingSlot& d)
                       {
                           d.Show3DPreview();
                           ASSERT_EQ(built.size(), 1u);
                           EXPECT_EQ(built[0], std::make_pair(0, 1)) << "the new slot at the last index";
                           // One slot in the project plus the new one gives two during the build,
                           // and the count is back to one right after it.
                           EXPECT_EQ(sizesDuringBuild[0], 2);
                           EXPECT_EQ(project->WingSlots.GetSize(), 1);
                       });
    Run<CDialWingSlot>(0,
                       [&](CDialWingSlot& d)
                       {
                           UM(d, D::IDC_X)->setText("555");
                           d.Show3DPreview();
                           // The typed 555 belongs to the working slot; the project's own slot
                           // must still be at 300.
                           EXPECT_EQ(project->WingSlots.GetAt(0)->PosNasoMM.x, 300.0);
                       });
    // A build that throws leaves the list as it was too.
    CDialSlot::SetPreview3DBuilder([](CProgetto&, const CPreviewCustomization*, int, int)
                                   { throw std::runtime_error("no 3D"); });
    for (int index : {-1, 0})
        Run<CDialWingSlot>(index,
                           [&](CDialWingSlot& d)
                           {
                               UM(d, D::IDC_X)->setText("777");
                               // Called directly, the preview restores the list and lets the
                               // exception pass on to the caller.
                               EXPECT_THROW(d.Show3DPreview(), std::runtime_error);
                               EXPECT_EQ(project->WingSlots.GetSize(), 1);
                               EXPECT_EQ(project->WingSlots.GetAt(0)->PosNasoMM.x, 300.0);
                           });
    Run<CDialRudderSlot>(-1,
                         [&](CDialRudderSlot& d)
                         {
                             // Through the button the exception must stop inside the dialog and
                             // become a message, since Qt does not support exceptions leaving its
                             // event handlers.
                             d.GetDlgItemAs<QPushButton>(D::IDC_3D)->click();
                             EXPECT_EQ(project->WingSlotsVert.GetSize(), 0);
                             EXPECT_FALSE(messages.empty()) << "the failure is shown";
                         });
}

TEST_F(DialSlotTest, BadDatFilesKeepTheDialogUsable)
{
    const std::string big = dir.file("big.dat"), one = dir.file("one.dat"), good = dir.file("good.dat");
    {
        std::string text = "Huge\n";
        // Every line is a valid point, so the size is the one reason for refusing this file. The
        // loop ends just above kMaxDatBytes.
        while (text.size() <= static_cast<size_t>(CDialSlot::kMaxDatBytes))
            text += "0.5 0.01\n";
        WriteWholeFile(big, text);
    }
    WriteWholeFile(one, "One point\n0.5 0.0\n");
    // Five points run from x = 1 over the upper side to 0 and back along the lower side. The first
    // line supplies the profile name.
    WriteWholeFile(good, "Good 10\n1 0\n0.5 0.05\n0 0\n0.5 -0.04\n1 0\n");
    struct Case
    {
        std::string path;
        bool loads;
        bool message;
    };
    const Case cases[] = {
        {dir.file("missing.dat"), false, true},
        {big, false, true},
        {one, false, true},
        {good, true, false},
    };
    for (const Case& c : cases)
    {
        // The handler refers to the current case, so it is installed again on each pass and
        // replaced after the loop.
        SetFileChooserHandler(
            [&c](CString* path, const CString&)
            {
                *path = c.path.c_str();
                return true;
            });
        messages.clear();
        Run<CDialWingSlot>(-1,
                           [&](CDialWingSlot& d)
                           {
                               // Choosing this kind asks for the file immediately, so one call
                               // covers choosing, reading and any message.
                               d.SetKind(CWingSlotBase::kDat);
                               EXPECT_EQ(d.m_slot.NomeProfilo == "Good 10", c.loads) << c.path;
                               EXPECT_EQ(!messages.empty(), c.message) << c.path;
                               EXPECT_TRUE(d.isVisible());
                           });
    }
    // Cancelling the file dialog returns to the kind before.
    SetFileChooserHandler([](CString*, const CString&) { return false; });
    Run<CDialWingSlot>(-1,
                       [&](CDialWingSlot& d)
                       {
                           d.SetKind(CWingSlotBase::kDat);
                           // No file was chosen, so the kind returns to the rectangle that a new
                           // slot starts with.
                           EXPECT_EQ(d.GetKind(), CWingSlotBase::kRect);
                       });
}

// Writes pictures of both views for the gallery. It checks that they can be saved, not what they
// show.
TEST_F(DialSlotTest, PictureOfTheWingSlotDialog)
{
    AddWingSlot(1, 250);
    Run<CDialWingSlot>(-1,
                       [&](CDialWingSlot& d)
                       {
                           UM(d, D::IDC_X)->setText("600");
                           qobject_cast<CEditDouble*>(d.GetDlgItem(D::IDC_INCIDENCE))->setText("4");
                           d.OnApply();
                           // A fixed window size keeps the pictures the same size from run to run.
                           d.resize(1200, 700);
                           QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
                           EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog166_side.png"));
                           // Mode 1 is the top view; the picture before it shows the side view in
                           // which the dialog opened.
                           d.SetPreviewMode(1);
                           EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog166_top.png"));
                       });
}
