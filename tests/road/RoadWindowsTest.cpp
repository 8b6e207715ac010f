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
#include "platform/gl3d/D3DFramework.h"
#include "platform/ui/MessageBox.h"
#include "project/ProjectArchive.h"
#include "simulator/BroluxMainFrame.h"
#include "simulator/BroluxStrings.h"
#include "simulator/BroluxView.h"
#include "wizard/DialProjectsManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace
{
namespace fs = std::filesystem;

void Save(const QImage& image, const char* name)
{
    image.save(QString::fromStdString(ArtifactsFolder() + name));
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
        SetCadDrawingHandover({});
        SetCamDrawingHandover({});
        SetMessageBoxHandler({});
        g_pUnitHelper = savedUnits;
        g_strProjectsFolder = "";
        g_strProjectWorkFolder = "";
        g_strUserDataFolder = "";
    }
    // The manager with the sample selected; the action runs on the wizard its button opens.
    template <class Sheet>
    bool RunFromManager(void (CDialProjectsManager::*button)(), std::function<void(Sheet*)> act,
                        const char* picture = nullptr)
    {
        CDialProjectsManager manager;
        bool saw = false;
        RunModal(manager,
                 [&]
                 {
                     auto found = manager.GetList()->findItems("Sample box fuselage", Qt::MatchFixedString);
                     ASSERT_FALSE(found.isEmpty()) << "the installed sample is not listed";
                     manager.GetList()->setCurrentItem(found.front());
                     QApplication::processEvents();
                     // Both wizards' buttons are on for the selected sample, as the shell installs them.
                     EXPECT_TRUE(manager.GetDlgItem(CDialProjectsManager::IDC_DRAW_EXPORT)->isEnabled());
                     EXPECT_TRUE(manager.GetDlgItem(CDialProjectsManager::IDC_CUT_PARTS)->isEnabled());
                     if (picture)
                         Save(manager.grab().toImage(), picture);
                     QTimer::singleShot(0, &manager,
                                        [&]
                                        {
                                            if (auto* s =
                                                    qobject_cast<Sheet*>(QApplication::activeModalWidget()))
                                            {
                                                saw = true;
                                                act(s);
                                            }
                                        });
                     (manager.*button)();
                 });
        return saw;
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
    ProjectsManagerSeams().runDrawExport = RunDrawExportWizard;
    ProjectsManagerSeams().runCutting = RunCamCuttingWizard;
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
        &CDialProjectsManager::OnCutParts,
        [](CExportCamWizardSheet* sheet)
        {
            sheet->Tree()->CheckAll(TRUE);
            for (int i = 0; i < 3; ++i)
                sheet->PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet->GetActiveIndex(), 3);
            static_cast<QAbstractButton*>(sheet->Page4()->GetDlgItem(CExportCamWizardPage4::IDC_CREATE))
                ->click();
            Save(sheet->grab().toImage(), "road_nested_sheet.png");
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
        Save(picture, "road_cam_view.png");

        // The view's G-code command: its dialog proposes the machine file of the user's
        // machine-file folder; the output name typed, OK; LinuxCNC runs the file.
        g_strPostProcessorFolder = (road.install + "InstPostProcessor/").c_str();
        const std::string ngc = road.out + "/from_the_view.ngc";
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
            // rs274 keeps its tool table in $HOME/.tool.mmap: a home of its own keeps parallel runs apart.
            const std::string cmd = "HOME='" + fs::path(ngc).parent_path().string() +
                                    "' /usr/bin/rs274 -g '" + ngc + "' '" + ngc + ".canon' </dev/null >'" +
                                    ngc + ".log' 2>&1";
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
                               auto* d =
                                   qobject_cast<CDlgSimulateToolpaths*>(QApplication::activeModalWidget());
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
    CBroluxDoc doc;
    {
        CMemFile memory(handed.data(), static_cast<UINT>(handed.size()));
        ASSERT_EQ(doc.Data().Read(&memory), 1);
    }
    EXPECT_FLOAT_EQ(doc.Data().sizeX, 1000);
    EXPECT_FLOAT_EQ(doc.Data().sizeY, 300);
    EXPECT_FLOAT_EQ(doc.Data().sizeZ, 3);
    ASSERT_GT(doc.Data().points.GetSize(), 20);
    const CString blx = (road.out + "/sheet.blx").c_str();
    fs::create_directories(road.out);
    ASSERT_TRUE(doc.Data().SaveFile(blx));
    CBroluxDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(blx));
    InstallBroluxStrings();
    double clock = 0;
    CD3DFramework::ResetProcessState();
    CD3DFramework::SetClock([&] { return clock += 0.01; });
    {
        auto frame = std::make_unique<CMainFrame>(&opened, CString(dir.file("Brolux.INI").c_str()), nullptr);
        frame->resize(1000, 700);
        frame->show();
        (void)QTest::qWaitForWindowExposed(frame.get());
        CBroluxView& view = *frame->GetActiveView();
        view.OnInitialUpdate();
        view.RebuildGeometry();
        view.Restart3DEnvironment();
        ASSERT_TRUE(view.HasDevice());
        CBroluxClock& c = view.Clock();
        int ticks = 0;
        c.OnFast();
        c.OnFast();
        while (!CBroluxScene::AtLastStep(opened.Data(), c.current) && ticks < c.stepCount + 10)
        {
            c.OnTimer();
            ++ticks;
        }
        ASSERT_TRUE(CBroluxScene::AtLastStep(opened.Data(), c.current));
        view.OnRenderFrame();
        const QImage last = view.GetPresentedFrame();
        int lit = 0;
        for (int y = 0; y < last.height(); y += 4)
            for (int x = 0; x < last.width(); x += 4)
                lit += (last.pixel(x, y) & 0xFFFFFF) != 0;
        EXPECT_GT(lit, 1000) << "the machined sheet is drawn";
        QApplication::processEvents();
        Save(frame->grab().toImage(), "road_brolux_end.png");
    }
    CD3DFramework::SetClock({});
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
    ProjectsManagerSeams().runDrawExport = RunDrawExportWizard;
    ProjectsManagerSeams().runCutting = RunCamCuttingWizard;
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
