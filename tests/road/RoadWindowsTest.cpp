// The road through the real windows, as a user goes: the Projects manager lists the
// installed sample, its "Draw - Print - Export parts" wizard hands the former drawings over,
// its cutting wizard (defaults, every part checked, Next to Finish) opens the CAM projects,
// the CAM view draws their toolpaths and the simulator's window replays one to the end.
// Pictures of each stop go to the artifacts folder (road_*.png).
#include "ModalRun.h"
#include "RoadStages.h"
#include "TempDir.h"

#include "camview/CamViewCommands.h"
#include "camview/DlgToolpathOutput.h"
#include "camview/ViewCam.h"
#include "controls/CheckTreeCtrl.h"
#include "core/IniFile.h"
#include "core/MioMemFile.h"
#include "exportwizards/ExportCamWizardSheet.h"
#include "partdialogs/DialInitialFormers.h"
#include "platform/ui/MessageBox.h"
#include "project/ProjectArchive.h"
#include "scene3d/ChildView3D.h"
#include "scene3d/Dati3DView.h"
#include "scene3d/DialPreview3D.h"
#include "shell/HollamMain.h"
#include "wizard/DialProjectsManager.h"
#include "wizard/ProgettoPageGen.h"
#include "wizard/ProgettoSheet.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace
{
namespace fs = std::filesystem;

void Save(const QImage& image, const char* name)
{
    image.save(QString::fromStdString(ArtifactsFolder() + name));
}

// The simulator's end of the road in its own process (its frame cannot live beside
// Hollam's in one program): what it printed, by key; "exit" holds its exit code.
std::map<std::string, std::string> RunBrolux(const std::string& blx, const std::string& picture,
                                             const std::string& home)
{
    QProcess brolux;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A profile of its own: the user's settings neither change nor steer the run.
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/config"));
    env.insert("XDG_DATA_HOME", QString::fromStdString(home + "/data"));
    brolux.setProcessEnvironment(env);
    brolux.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    brolux.start(ROAD_BROLUX_REPLAY, {QString::fromStdString(blx), QString::fromStdString(picture)});
    std::map<std::string, std::string> said;
    if (!brolux.waitForStarted() || !brolux.waitForFinished(-1))
        return said;
    for (const QByteArray& line : brolux.readAllStandardOutput().split('\n'))
    {
        const int space = line.indexOf(' ');
        if (space > 0)
            said[line.left(space).toStdString()] += line.mid(space + 1).toStdString();
    }
    said["exit"] = std::to_string(brolux.exitStatus() == QProcess::NormalExit ? brolux.exitCode() : -1);
    return said;
}

class RoadWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back(text.GetString());
                return (type & MB_YESNO) ? IDYES : IDOK;
            });
        savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        road.install = HOLLAM_INSTALL_FOLDER;
        road.projects = dir.file("Projects");
        road.work = dir.file("work");
        road.out = ArtifactsFolder() + "road/windows";
        road.projectName = "Sample box fuselage";
        // The shell's own unpacking is tested on the headless road; its program frame and the
        // simulator's share a class name, so this program has the sample unpacked alike here.
        road.unpack = [](const CString& install, const CString& projects)
        {
            const CString archive = install + "InstProgetti/Sample box fuselage.hop";
            const CString folder = projects + "Sample box fuselage/";
            fs::create_directories(folder.GetString());
            CString why;
            ExtractArchiveInto(archive, folder, ArchiveLimits(), &why);
            EXPECT_TRUE(why.IsEmpty()) << why.GetString();
        };
        // The program's dialogs and wizards, installed as its start-up does.
        InstallProgramDialogs();
        ASSERT_TRUE(road.Open());
        road.project.reset();
        g_strProjectsFolder = (road.projects + "/").c_str();
        // The program INI lives apart from the project work folder, as in the program.
        fs::create_directories(dir.file("data"));
        g_strUserDataFolder = (dir.file("data") + "/").c_str();
        CIniFile ini;
        ini.WriteDouble(kExportCamSection, "WidthMaterialMM", 1000);
        ini.WriteDouble(kExportCamSection, "HeightMaterialMM", 300);
        ini.WriteDouble(kExportCamSection, "ThicknessMaterialMM", 3);
        ini.WriteInt(kExportCamSection, "DisegnaLabels", 1);
        ini.WriteInt(kExportCamSection, "APPLY_BRIDGES", 1);
        WriteCamTool(ini, "ToolItem.", road::SlotDrill());
    }
    void TearDown() override
    {
        ProjectsManagerSeams() = {};
        CProgetto::SetPreviewDialog({});
        CProgetto::SetInitialFormersDialog({});
        CProgetto::SetNewNameDialog({});
        SetCadDrawingHandover({});
        SetCamDrawingHandover({});
        SetMessageBoxHandler({});
        g_pUnitHelper = savedUnits;
        g_strProjectsFolder = "";
        g_strProjectWorkFolder = "";
        g_strUserDataFolder = "";
    }
    // The manager with the project selected; start opens a modal window from there, act
    // runs on it. False when no such window came.
    template <class Dialog>
    bool RunFromManager(const char* project, const std::function<void(CDialProjectsManager&)>& start,
                        const std::function<void(Dialog*)>& act,
                        const std::function<void(CDialProjectsManager&)>& check = {})
    {
        CDialProjectsManager manager;
        bool saw = false;
        RunModal(manager,
                 [&]
                 {
                     auto found = manager.GetList()->findItems(project, Qt::MatchFixedString);
                     ASSERT_FALSE(found.isEmpty()) << project << " is not listed";
                     manager.GetList()->setCurrentItem(found.front());
                     QApplication::processEvents();
                     if (check)
                         check(manager);
                     QTimer::singleShot(0, &manager,
                                        [&]
                                        {
                                            if (auto* d =
                                                    qobject_cast<Dialog*>(QApplication::activeModalWidget()))
                                            {
                                                saw = true;
                                                act(d);
                                            }
                                        });
                     start(manager);
                 });
        return saw;
    }
    // The installed sample selected; the action runs on the wizard its button opens.
    template <class Sheet>
    bool RunFromManager(void (CDialProjectsManager::*button)(), std::function<void(Sheet*)> act,
                        const char* picture = nullptr)
    {
        return RunFromManager<Sheet>(
            "Sample box fuselage", [button](CDialProjectsManager& m) { (m.*button)(); }, act,
            [picture](CDialProjectsManager& manager)
            {
                // Both wizards' buttons are on for the selected sample, as the shell installs them.
                EXPECT_TRUE(manager.GetDlgItem(CDialProjectsManager::IDC_DRAW_EXPORT)->isEnabled());
                EXPECT_TRUE(manager.GetDlgItem(CDialProjectsManager::IDC_CUT_PARTS)->isEnabled());
                if (picture)
                    Save(manager.grab().toImage(), picture);
            });
    }

    // From the cutting wizard on the project in the manager to Brolux's last step: every part
    // checked, the defaults, Finish; the CAM view's toolpaths, its G-code command (LinuxCNC
    // runs the file) and its Simulate command, whose record Brolux replays. Pictures and files
    // are named with the prefix.
    void CutMillAndSimulate(const char* project, const std::string& prefix)
    {
        // Cutting wizard from the manager: its defaults, every part, Finish; CAM projects open.
        std::vector<std::unique_ptr<CDocCam>> docs;
        SetCamDrawingHandover(
            [&](const CString& name, CGVKCurves* curves, const CCamJobSettings& s)
            {
                bool pending = true;
                CamDocumentSeams().takeHandover = [&](CString* n, CGVKCurves** c, CCamJobSettings* j)
                {
                    if (!pending)
                        return false;
                    pending = false;
                    *n = name;
                    *c = curves;
                    *j = s;
                    return true;
                };
                auto doc = std::make_unique<CDocCam>();
                EXPECT_TRUE(doc->OnNewDocument());
                CamDocumentSeams().takeHandover = {};
                docs.push_back(std::move(doc));
            });
        ASSERT_TRUE(RunFromManager<CExportCamWizardSheet>(
            project, [](CDialProjectsManager& m) { m.OnCutParts(); },
            [&](CExportCamWizardSheet* sheet)
            {
                sheet->Tree()->CheckAll(TRUE);
                for (int i = 0; i < 3; ++i)
                    sheet->PressButton(PSBTN_NEXT);
                EXPECT_EQ(sheet->GetActiveIndex(), 3);
                static_cast<QAbstractButton*>(sheet->Page4()->GetDlgItem(CExportCamWizardPage4::IDC_CREATE))
                    ->click();
                Save(sheet->grab().toImage(), (prefix + "nested_sheet.png").c_str());
                sheet->PressButton(PSBTN_FINISH);
            }));
        ASSERT_FALSE(docs.empty());
        CCamDrawing* cam = docs[0]->GetDrawing();
        // Engraving is off by default: the parts' cutting alone.
        ASSERT_EQ(cam->toolpaths.GetSize(), 1);
        EXPECT_EQ(cam->toolpaths.GetAt(0)->Name, "Parts cutting");
        cam->GenerateToolpaths(FALSE);
        {
            CViewCam view(docs[0].get());
            view.resize(1200, 420);
            view.ZoomExtents();
            QImage picture(1200, 420, QImage::Format_RGB32);
            view.RenderTo(picture);
            Save(picture, (prefix + "cam_view.png").c_str());

            // The view's G-code command: its dialog proposes the machine file of the user's
            // machine-file folder; the output name typed, OK; LinuxCNC runs the file.
            g_strPostProcessorFolder = (road.install + "InstPostProcessor/").c_str();
            const std::string ngc = road.out + "/" + prefix + "from_the_view.ngc";
            fs::create_directories(road.out);
            fs::remove(ngc);
            bool sawDialog = false;
            QTimer::singleShot(
                0,
                [&]
                {
                    auto* d = qobject_cast<CDlgSaveToolpaths*>(QApplication::activeModalWidget());
                    if (!d)
                        return;
                    sawDialog = true;
                    EXPECT_TRUE(d->GetDlgItemAs<QLineEdit>(IDC_TP_MACHINE)
                                    ->text()
                                    .endsWith("InstPostProcessor/gcode_arc_mm.con"));
                    d->GetDlgItemAs<QLineEdit>(IDC_TP_OUTPUT)->setText(QString::fromStdString(ngc));
                    auto* ok = d->GetDlgItemAs<QPushButton>(IDOK);
                    EXPECT_TRUE(ok->isEnabled());
                    ok->click();
                    if (d->isVisible())
                        d->done(IDCANCEL);
                });
            messages.clear();
            DoExportToolpathsGCode(&view);
            g_strPostProcessorFolder = "";
            EXPECT_TRUE(sawDialog);
            ASSERT_TRUE(fs::exists(ngc));
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.back(), "File '" + ngc + "' created succesfully");
            if (fs::exists("/usr/bin/rs274"))
            {
                // rs274 keeps its tool table in $HOME/.tool.mmap: a home of its own keeps parallel runs
                // apart.
                const std::string cmd = "HOME='" + fs::path(ngc).parent_path().string() +
                                        "' /usr/bin/rs274 -g '" + ngc + "' '" + ngc +
                                        ".canon' </dev/null >'" + ngc + ".log' 2>&1";
                EXPECT_EQ(std::system(cmd.c_str()), 0);
                EXPECT_EQ(ReadWholeFile(ngc + ".log"), "executing\n");
            }
        }

        // The view's Simulate command: its dialog's OK hands the record to the simulator through
        // the hand-off the shell installs; the bytes handed over are what Brolux reads.
        std::vector<BYTE> handed;
        SetSimulatorHandoff(
            [&](CMioMemFile* file, const char* mapping, const char* exe)
            {
                EXPECT_STREQ(mapping, kSimulationMapping);
                EXPECT_STREQ(exe, kSimulatorProgram);
                handed.assign(file->GetData(), file->GetData() + file->GetLength());
                return 1;
            });
        {
            CViewCam view(docs[0].get());
            view.resize(1200, 420);
            view.ZoomExtents();
            bool sawDialog = false;
            QTimer::singleShot(0,
                               [&]
                               {
                                   auto* d = qobject_cast<CDlgSimulateToolpaths*>(
                                       QApplication::activeModalWidget());
                                   if (!d)
                                       return;
                                   sawDialog = true;
                                   d->GetDlgItemAs<QPushButton>(IDOK)->click();
                                   if (d->isVisible())
                                       d->done(IDCANCEL);
                               });
            DoSimulateToolpaths(&view);
            EXPECT_TRUE(sawDialog);
        }
        SetSimulatorHandoff({});
        ASSERT_FALSE(handed.empty());
        CSimulationData record;
        {
            CMemFile memory(handed.data(), static_cast<UINT>(handed.size()));
            ASSERT_EQ(record.Read(&memory), 1);
        }
        EXPECT_FLOAT_EQ(record.sizeX, 1000);
        EXPECT_FLOAT_EQ(record.sizeY, 300);
        EXPECT_FLOAT_EQ(record.sizeZ, 3);
        ASSERT_GT(record.points.GetSize(), 20);
        // Brolux in its own process on the record: it loads it and plays it to the last step.
        const std::string blx = road.out + "/" + prefix + "sheet.blx";
        fs::create_directories(road.out);
        ASSERT_TRUE(record.SaveFile(blx.c_str()));
        const std::map<std::string, std::string> shown =
            RunBrolux(blx, ArtifactsFolder() + prefix + "brolux_end.png", dir.file("brolux"));
        ASSERT_EQ(shown.count("exit"), 1u) << "Brolux did not run";
        EXPECT_EQ(shown.count("message"), 0u) << shown.at("message");
        EXPECT_EQ(shown.at("loaded"), "1");
        EXPECT_EQ(shown.at("block"), "1000 300 3");
        EXPECT_EQ(shown.at("points"), std::to_string(record.points.GetSize()));
        EXPECT_EQ(shown.at("device"), "1");
        EXPECT_EQ(shown.at("last"), "1");
        EXPECT_GT(std::stoi(shown.at("lit")), 1000) << "the machined sheet is drawn";
        EXPECT_EQ(shown.at("exit"), "0");
    }

    TempDir dir;
    road::Road road;
    CDialUnitaMisura units;
    CDialUnitaMisura* savedUnits = nullptr;
    std::vector<std::string> messages;
};

TEST_F(RoadWindowsTest, ManagerWizardsCamViewAndSimulatorWindow)
{
    // Draw export from the manager: the former drawings handed over as CAD documents.
    int handedRegions = 0, handedDrawings = 0;
    SetCadDrawingHandover(
        [&](const CString&, CGVKCurves* curves, const CString&, const CRectD*)
        {
            ++handedDrawings;
            for (CCadObject* o : *curves)
                handedRegions += o->GetType() == CAD_OBJ_REGION;
            delete curves;
        });
    ASSERT_TRUE(RunFromManager<CExportWizardSheet>(
        &CDialProjectsManager::OnDrawExport,
        [](CExportWizardSheet* sheet)
        {
            sheet->PressButton(PSBTN_NEXT);
            sheet->PressButton(PSBTN_NEXT);
            Save(sheet->grab().toImage(), "road_export_preview.png");
            sheet->PressButton(PSBTN_FINISH);
        },
        "road_projects_manager.png"));
    EXPECT_GE(handedDrawings, 1);
    EXPECT_GE(handedRegions, 5) << "every former of the box";

    CutMillAndSimulate("Sample box fuselage", "road_");
}
} // namespace

namespace
{
// A sheet smaller than every part: the cutting wizard's material page says so and stays; after
// Cancel no CAM project opens and the project's files are as they were.
TEST_F(RoadWindowsTest, SheetSmallerThanEveryPartStopsAtTheMaterialPage)
{
    {
        CIniFile ini;
        ini.WriteDouble(kExportCamSection, "WidthMaterialMM", 20);
        ini.WriteDouble(kExportCamSection, "HeightMaterialMM", 20);
    }
    const std::string folder = road.projects + "/Sample box fuselage/";
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(folder))
        before[e.path().filename().string()] = ReadWholeFile(e.path().string());
    int handed = 0;
    SetCamDrawingHandover([&](const CString&, CGVKCurves*, const CCamJobSettings&) { ++handed; });
    ASSERT_TRUE(RunFromManager<CExportCamWizardSheet>(
        &CDialProjectsManager::OnCutParts,
        [this](CExportCamWizardSheet* sheet)
        {
            sheet->Tree()->CheckAll(TRUE);
            sheet->PressButton(PSBTN_NEXT);
            ASSERT_EQ(sheet->GetActiveIndex(), 1);
            messages.clear();
            sheet->PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet->GetActiveIndex(), 1);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind("The material size", 0), 0u) << messages[0];
            sheet->PressButton(PSBTN_CANCEL);
        }));
    EXPECT_EQ(handed, 0);
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(folder))
        after[e.path().filename().string()] = ReadWholeFile(e.path().string());
    EXPECT_EQ(after, before);
}
} // namespace

namespace
{
// Each Next of a fresh project with every default: where it goes, and the step of the
// project's page pipeline that builds the page it goes to out of what the pages before handed on.
struct PageMove
{
    int from, to;
    const char* step;
};
const PageMove kNewProjectMoves[] = {
    {CPageState::kGeneral, CPageState::kImages, nullptr},
    {CPageState::kImages, CPageState::kOutlines, "CProgetto::FitOutlinesToImage"},
    {CPageState::kOutlines, CPageState::kFormers, "CDialInitialFormers"},
    {CPageState::kFormers, CPageState::kThickness, nullptr},
    {CPageState::kThickness, CPageState::kSheetings, "COrdinate::ApplySheeting"},
    {CPageState::kSheetings, CPageState::kAngled, "CProgetto::ApplySheetingThroughDenseFormers"},
    {CPageState::kAngled, CPageState::kSlots, "COrdinate::ApplyWingSlots"},
    {CPageState::kSlots, CPageState::kBoxes, "CBoxes::Apply"},
    // No lateral sides by default: their three pages are built and passed over.
    {CPageState::kBoxes, CPageState::kSpars, "CSpars::ApplyAll"},
    {CPageState::kSpars, CPageState::kDecksVert, "CDecksVert::ApplyAll"},
    {CPageState::kDecksVert, CPageState::kDecks, "CDecks::ApplyAll"},
    {CPageState::kDecks, CPageState::kLightening, "COrdinate::ApplyLighteningHoles"},
    {CPageState::kLightening, CPageState::kSplits, "COrdinate::ApplySplits"},
    {CPageState::kSplits, CPageState::kJig, "CProgetto::BuildJig"},
    {CPageState::kJig, CPageState::kJigTopDown, "CProgetto::BuildJig"},
    {CPageState::kJigTopDown, CPageState::kLast, nullptr},
};

// The manager's New project, the twenty pages with their defaults (Next through each, the
// initial formers dialog answered with its own), Finish; the manager lists the project;
// its formers' 3D preview gets and draws every former; its drawings go to the export wizard,
// and its parts on down the road to Brolux.
TEST_F(RoadWindowsTest, NewProjectThroughTheTwentyPagesItsPreviewAndItsDrawings)
{
    std::vector<std::string> steps;
    CProgetto::SetPipelineStepRecorder([&](int, const char* step) { steps.push_back(step); });
    // The initial formers dialog the Outlines page opens on a new project: OK with its defaults.
    int initialFormers = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout,
                     [&]
                     {
                         auto* d = qobject_cast<CDialInitialFormers*>(QApplication::activeModalWidget());
                         if (!d)
                             return;
                         if (!initialFormers++)
                             Save(d->grab().toImage(), "road_new_initial_formers.png");
                         d->GetDlgItemAs<QPushButton>(IDOK)->click();
                     });
    answer.start(50);
    const char* const pictures[CPageState::kPageCount] = {"road_new_page_general.png",
                                                          nullptr,
                                                          "road_new_page_outlines.png",
                                                          "road_new_page_formers.png",
                                                          nullptr,
                                                          nullptr,
                                                          nullptr,
                                                          "road_new_page_slots.png"};
    std::vector<int> visited;
    int formersAfterOutlines = 0;
    {
        CDialProjectsManager manager;
        RunModal(manager,
                 [&]
                 {
                     QTimer::singleShot(
                         0, &manager,
                         [&]
                         {
                             auto* sheet = qobject_cast<CProgettoSheet*>(QApplication::activeModalWidget());
                             ASSERT_NE(sheet, nullptr) << "New project opens the project wizard";
                             ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kGeneral);
                             auto* name = sheet->GetProjectPage(0)->GetDlgItemAs<QLineEdit>(
                                 CProgettoPageGen::IDC_NAME);
                             EXPECT_TRUE(name->text().isEmpty());
                             name->setText("Road fuselage");
                             for (const PageMove& m : kNewProjectMoves)
                             {
                                 ASSERT_EQ(sheet->GetActiveIndex(), m.from);
                                 visited.push_back(m.from);
                                 QApplication::processEvents();
                                 if (m.from < CPageState::kPageCount && pictures[m.from])
                                     Save(sheet->grab().toImage(), pictures[m.from]);
                                 steps.clear();
                                 messages.clear();
                                 sheet->PressButton(PSBTN_NEXT);
                                 EXPECT_EQ(sheet->GetActiveIndex(), m.to) << "Next from page " << m.from;
                                 EXPECT_TRUE(messages.empty())
                                     << "page " << m.from << ": " << messages.front();
                                 if (m.step)
                                 {
                                     EXPECT_NE(std::find(steps.begin(), steps.end(), m.step), steps.end())
                                         << "Next from page " << m.from << " runs " << m.step;
                                 }
                                 if (m.from == CPageState::kOutlines)
                                     formersAfterOutlines = sheet->GetProject().Formers.GetSize();
                             }
                             ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kLast);
                             visited.push_back(CPageState::kLast);
                             Save(sheet->grab().toImage(), "road_new_page_last.png");
                             messages.clear();
                             sheet->PressButton(PSBTN_FINISH);
                             EXPECT_FALSE(sheet->isVisible()) << "Finish ends the wizard";
                         });
                     manager.OnNewProject();
                     // The stored project is listed and selected.
                     auto found = manager.GetList()->findItems("Road fuselage", Qt::MatchFixedString);
                     ASSERT_FALSE(found.isEmpty()) << "the new project is not listed";
                     EXPECT_EQ(manager.GetSelectedProject(), "Road fuselage");
                     QApplication::processEvents();
                     Save(manager.grab().toImage(), "road_new_project_listed.png");
                 });
    }
    answer.stop();
    CProgetto::SetPipelineStepRecorder({});
    EXPECT_EQ(initialFormers, 1);
    EXPECT_EQ(formersAfterOutlines, 10) << "the initial formers dialog's default count";
    EXPECT_EQ(visited.size(), 17u) << "every page but the three of the lateral sides";
    const std::string folder = road.projects + "/Road fuselage/";
    ASSERT_TRUE(fs::exists(folder + "Settings.ini"));
    {
        // What Finish stored is what the wizard showed: the defaults and the ten formers.
        CProgetto stored(CString((road.projects + "/").c_str()), "Road fuselage", 1);
        EXPECT_EQ(stored.Formers.GetSize(), 10);
        EXPECT_DOUBLE_EQ(stored.LunghezzaMM, 1000.0);
    }

    // The formers' 3D preview from the manager: the dialog gets every former, extruded, and draws them.
    std::set<std::string> formers;
    bool drawn = false;
    ASSERT_TRUE(RunFromManager<CDialPreview3D>(
        "Road fuselage", [&](CDialProjectsManager& m) { m.OnView3D(CDialProjectsManager::IDC_VIEW_FORMERS); },
        [&](CDialPreview3D* d)
        {
            QApplication::processEvents();
            const CSceneData3D& data = d->GetScene()->Data();
            for (int g = 0; g < data.groups.GetSize(); ++g)
            {
                const CGroup3D* group = data.groups.GetAt(g);
                if (group->name != "Formers")
                    continue;
                for (int i = 0; i < group->polylines.GetSize(); ++i)
                    formers.insert(group->polylines.GetAt(i)->name.GetString());
            }
            CChildView3D* view = d->GetView();
            ASSERT_NE(view, nullptr);
            view->Render3DEnvironment();
            const QImage frame = view->GetPresentedFrame();
            const QRgb bg = frame.pixel(frame.width() - 1, frame.height() - 1);
            int lit = 0;
            for (int y = 0; y < frame.height(); y += 2)
                for (int x = 0; x < frame.width(); x += 2)
                    lit += frame.pixel(x, y) != bg;
            drawn = lit > 500;
            Save(d->grab().toImage(), "road_new_3d_preview.png");
            d->done(IDCANCEL);
        }));
    std::set<std::string> expected;
    for (int i = 1; i <= 10; ++i)
        expected.insert("Former N." + std::to_string(i));
    EXPECT_EQ(formers, expected) << "the ten formers, each extruded";
    EXPECT_TRUE(drawn);

    // Its drawings through the export wizard, with the wizard's defaults.
    int handedRegions = 0;
    SetCadDrawingHandover(
        [&](const CString&, CGVKCurves* curves, const CString&, const CRectD*)
        {
            for (CCadObject* o : *curves)
                handedRegions += o->GetType() == CAD_OBJ_REGION;
            delete curves;
        });
    ASSERT_TRUE(RunFromManager<CExportWizardSheet>(
        "Road fuselage", [](CDialProjectsManager& m) { m.OnDrawExport(); },
        [](CExportWizardSheet* sheet)
        {
            sheet->PressButton(PSBTN_NEXT);
            sheet->PressButton(PSBTN_NEXT);
            sheet->PressButton(PSBTN_FINISH);
        }));
    EXPECT_GE(handedRegions, 10) << "every former of the new project";

    // And on down the road: cutting, CAM, G-code, Brolux.
    CutMillAndSimulate("Road fuselage", "road_new_");
}
} // namespace
