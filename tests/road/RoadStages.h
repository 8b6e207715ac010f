#pragma once
// The road of a fuselage through the program without windows, one stage at a time: the
// sample project as the installation unpacks it, every page built, the drawings of the
// parts with their DXF files and the STL mold, the cutting part list nested on sheets, a
// CAM project per sheet built through the CAM document's hand-off, its toolpaths, G-code
// through a shipped machine file, the simulation record saved as ".blx" and the simulator's
// document read back from it. Each stage keeps what the next one takes.
#include "camview/DocCam.h"
#include "core/DialUnitaMisura.h"
#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/SimulationData.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/GeosConversion.h"
#include "drawing/CadDrawing.h"
#include "drawing/CamDrawing.h"
#include "dxf/DxfExport.h"
#include "exportwizards/ExportCamSettings.h"
#include "exportwizards/ExportWizardSheet.h"
#include "gcode/GCodeExport.h"
#include "gcode/PostProcessor.h"
#include "gcode/SimulationBuild.h"
#include "geokernel/GeoTolerance.h"
#include "nesting/CutPartList.h"
#include "nesting/DrawExport.h"
#include "nesting/Nesting.h"
#include "project/Progetto.h"
#include "simulator/BroluxDoc.h"
#include "stl/StlFile.h"
#include "toolpaths/Tool.h"
#include "toolpaths/Toolpath.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace road
{
// A 3 mm slot drill that every check of the cutting page passes.
inline CTool SlotDrill(double diameter = 3.0)
{
    CTool t;
    t.Tipo = TOOL_SLOT_DRILL;
    t.Nome = "Slot drill";
    t.DD_par_mm = diameter;
    t.R_par_mm = diameter / 4;
    t.A_par_mm = 90;
    t.StepDown_mm = 2;
    t.StepOver_mm = diameter / 3;
    t.SpindleSpeed = 12000;
    t.FeedRate = 10;
    t.PlungRate = 5;
    return t;
}

struct Road
{
    // The folders: the installation (holding "InstProgetti/"), the user's project archive,
    // the work folder and where the stages write their files.
    std::string install, projects, work, out;
    CString projectName;
    // The start-up's unpacking of the sample archives (install folder, projects folder).
    std::function<void(const CString&, const CString&)> unpack;

    std::unique_ptr<CProgetto> project;
    CCadDrawingList drawings;
    std::vector<std::string> dxfFiles;
    std::string moldFile;
    CCutPartTree parts;
    CExportCamSettings sheet;
    std::unique_ptr<CNesting> nesting;
    CCadDrawingList sheets;
    std::vector<std::unique_ptr<CDocCam>> cams;
    std::vector<std::string> gcodeFiles;
    std::vector<std::string> blxFiles;
    std::vector<std::unique_ptr<CSimulationData>> records;
    std::string machineFile;

    // The geometry as the program's start-up sets it: the tolerances and the one GEOS
    // context with its entity geometry builder. Without them the pages build no pieces.
    explicit Road() : tolerance(1e-6, 10000.0)
    {
        InstallGeosContext();
        InstallGeosEntityGeometryBuilder();
    }
    GeoToleranceScope tolerance;

    // The installation's sample archives into the project archive, and the named one opened.
    bool Open()
    {
        namespace fs = std::filesystem;
        fs::create_directories(projects);
        fs::create_directories(work);
        fs::create_directories(out);
        g_strProjectWorkFolder = (work + "/").c_str();
        g_strUserDataFolder = g_strProjectWorkFolder;
        if (!unpack)
            return false;
        unpack(CString((install + "/").c_str()), CString((projects + "/").c_str()));
        if (!fs::exists(projects + "/" + projectName.GetString() + "/Settings.ini"))
            return false;
        project = std::make_unique<CProgetto>(CString((projects + "/").c_str()), projectName, 1);
        return project->Formers.GetSize() > 0;
    }

    bool Construct() { return project->ApplyAllPages(); }

    // The draw-export wizard's defaults (every former, decks, boxes; one free-size drawing),
    // each drawing written as DXF, and the full mold as STL.
    bool ExportDrawings()
    {
        // As the export wizard's start: a project without formers says so and makes nothing.
        if (!CheckProjectHasFormers(*project))
            return false;
        CDrawExportSettings s;
        const int all = project->Formers.GetSize() + project->FormersAngled.GetSize();
        s.formers = 1;
        s.formersTo = s.fullFormersTo = std::max(0, all - 1);
        s.lateralSides = 1;
        s.decksHoriz = project->Decks.GetSize() > 0;
        s.decksHorizTo = std::max(0, project->Decks.GetSize() - 1);
        s.decksVert = project->DecksVert.GetSize() > 0;
        s.decksVertTo = std::max(0, project->DecksVert.GetSize() - 1);
        s.boxes = project->Boxes.GetSize() > 0;
        s.boxesTo = std::max(0, project->Boxes.GetSize() - 1);
        s.drawLabels = 1;
        s.textStyle.height = 5;
        const CDrawExportItems items = CollectDrawExportItems(*project);
        CDrawExport(s, items, &drawings).GenerateDrawings();
        dxfFiles.clear();
        for (int i = 0; i < drawings.GetSize(); ++i)
        {
            const std::string path = out + "/drawing_" + std::to_string(i + 1) + ".dxf";
            CCadDC dc;
            if (!ExportToDxf(drawings.GetAt(i)->GetCurves(), path.c_str(), &dc))
                return false;
            dxfFiles.push_back(path);
        }
        CStlFile stl;
        if (!project->CreateMold(&stl, 20, 100))
            return false;
        moldFile = out + "/mold.stl";
        return stl.SaveBinary(moldFile.c_str()) != 0 && !dxfFiles.empty();
    }

    // The cutting list with every part checked, nested on the sheet; the number of sheets.
    int Nest()
    {
        // As the cutting wizard's start.
        if (!CheckProjectHasFormers(*project))
        {
            parts = CCutPartTree();
            return 0;
        }
        parts = BuildCutPartTree(*project, CollectCutFairingParts(*project), false);
        sheet.UpdateGrid();
        return NestCamParts(sheet, parts.Parts(), &nesting, &sheets);
    }

    // One CAM document per nested sheet through the document's own hand-off, as the wizard's
    // Finish gives them; the documents' toolpaths generated.
    bool BuildCamProjects()
    {
        cams.clear();
        const CCamJobSettings job = sheet.JobSettings();
        const int n = sheets.GetSize();
        for (int i = 0; i < n; ++i)
        {
            CGVKCurves* curves = sheets.GetAt(i)->GetCurves();
            curves->RecalcExtents(FALSE);
            const CString title = n == 1 ? project->ProjectName
                                         : FormatString("%s_%i", project->ProjectName.GetString(), i + 1);
            bool pending = true;
            CamDocumentSeams().takeHandover = [&](CString* name, CGVKCurves** c, CCamJobSettings* j)
            {
                if (!pending)
                    return false;
                pending = false;
                *name = title;
                *c = curves;
                *j = job;
                return true;
            };
            auto doc = std::make_unique<CDocCam>();
            const BOOL made = doc->OnNewDocument();
            CamDocumentSeams().takeHandover = {};
            if (!made)
                return false;
            doc->GetDrawing()->GenerateToolpaths(FALSE);
            cams.push_back(std::move(doc));
        }
        return !cams.empty();
    }

    // Every CAM project's G-code through the machine file.
    bool WriteGCode()
    {
        gcodeFiles.clear();
        for (size_t i = 0; i < cams.size(); ++i)
        {
            // As the CAM view's command: the post-processor told the project's unit.
            CPostProcessor post(cams[i]->GetDrawing()->IsInches());
            if (!post.LoadMachineFile(machineFile.c_str()))
                return false;
            const std::string path = out + "/sheet_" + std::to_string(i + 1) + ".ngc";
            if (!WriteToolpathsGCode(cams[i]->GetDrawing(), &post, path.c_str(), 0, -1, TRUE, TRUE))
                return false;
            gcodeFiles.push_back(path);
        }
        return true;
    }

    // The simulation record of every CAM project at the resolution, saved as ".blx".
    bool RecordSimulations(int resolution)
    {
        records.clear();
        blxFiles.clear();
        for (size_t i = 0; i < cams.size(); ++i)
        {
            CCamDrawing* cam = cams[i]->GetDrawing();
            CSimulationChoice choice;
            choice.which = 0;
            choice.resolution = resolution;
            CRectD visible;
            cam->GetCurves()->RecalcExtents(FALSE);
            cam->GetCurves()->GetExtents(&visible, FALSE);
            auto record = std::make_unique<CSimulationData>();
            MakeSimulationRecord(cam, choice, visible, record.get());
            const std::string path = out + "/sheet_" + std::to_string(i + 1) + ".blx";
            if (!record->SaveFile(path.c_str()))
                return false;
            blxFiles.push_back(path);
            records.push_back(std::move(record));
        }
        return !records.empty();
    }
};
} // namespace road
