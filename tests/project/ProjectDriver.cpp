// Opens a project of an archive, saves it into another archive, and writes its outline
// drawing and each former's drawing (outline, centre lines, label, grips) as a drawing file
// and a picture; then recomputes and sheets the formers and writes each former's sheeted
// outline and its sheeting regions (in their preview colours) the same way; then builds the
// dense formers, runs the angled formers' steps and writes each angled former's stages; then
// runs the formers' cutting stages and writes each former's final parts and jig elements,
// also as DXF; then writes the 3D previews as STL files with one solid per layer and the
// molds as STL files, each with a side and top wireframe picture. Between the two it builds
// every page as the wizard does and writes every part (formers, angled formers, lateral
// sides, jigs) as drawing, DXF and picture files, and the wing and rudder slots (each
// former with its slot sections, the slots in the views, their solids as STL) and the wing
// and rudder fairings (sections, views, surfaces as STL). Last it
// lays the upper and lower sheeting flat and writes each side's pieces as a drawing and a
// picture:
//   project_driver <archive folder> <project name> <target archive> <output folder>
#include "DriverAngled.h"
#include "DriverPages.h"
#include "DriverPreviews.h"
#include "DriverSheeting.h"
#include "DriverStages.h"
#include "DriverWingFairings.h"
#include "DriverWingSlots.h"
#include "FormerFixture.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
CString WithSlash(const char* folder)
{
    std::string s = folder;
    if (s.empty() || s.back() != '/')
        s += '/';
    return CString(s.c_str());
}

QImage RenderOutlines(CGVKCurves& c)
{
    std::vector<std::unique_ptr<CCadObject>> keep;
    std::vector<CCadObject*> draw;
    for (CCadObject* o : c)
    {
        auto copy = o->Clone();
        copy->layer = 0;
        copy->color = 5;
        copy->lineweight = 0;
        copy->linetype = -3;
        draw.push_back(copy.get());
        keep.push_back(std::move(copy));
    }
    c.RecalcExtents(FALSE);
    CRectD frame;
    c.GetOutlineEditExtents(&frame);
    frame.InflateRect(20, 20);
    QImage img(800, 500, QImage::Format_RGB32);
    img.fill(Qt::white);
    CCadLayers layers;
    CCadColorTable colors;
    CPainterSink sink(&img);
    CViewMapping m;
    m.ZoomToRect(CRect(0, 0, img.width(), img.height()), frame, 1, 0);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.backgroundColor = RGB(255, 255, 255);
    dc.colorTable = &colors;
    dc.BeginDraw();
    DrawEntityPass(&dc, &layers, draw);
    dc.EndDraw();
    return img;
}

// Each former's drawing as "former_NN.tn1" and "former_NN.png"; false when the outlines
// cannot be rendered or a file cannot be written.
bool WriteFormers(CProgetto& p, const std::string& out)
{
    if (!p.CreaCurveRenderedOutlines(true) || !ComputeFormers(p))
    {
        std::fprintf(stderr, "the outlines cannot be rendered: no former drawings\n");
        return false;
    }
    p.Formers.CreateShapes(FALSE);
    bool ok = true;
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        COrdinata* f = p.Formers.GetAt(i);
        CCadDrawing d;
        d.SetCurves("", std::make_unique<CGVKCurves>());
        f->AddShapeToCurves(d.curves.get(), i, TRUE, FALSE, FALSE);
        f->AddControlLines(d.curves.get());
        CRectD e;
        f->Shape.GetExtents(&e);
        const double margin = 0.3 * std::max(e.Width(), std::fabs(e.Height())) + 1;
        e.InflateRect(margin, margin);
        const std::string name = out + FormatString("former_%02d", i + 1).GetString();
        // The drawing file is read back to show that it opens.
        CCadDrawing back;
        const bool saved = d.SaveFile((name + ".tn1").c_str(), FALSE) &&
                           back.LoadFile((name + ".tn1").c_str(), TRUE, 0) && back.curves &&
                           back.curves->GetSize() == d.curves->GetSize() &&
                           RenderFormerDrawings({{d.curves.get(), 0, 0}}, e, 400, 400)
                               .save(QString::fromStdString(name + ".png"));
        std::printf("former %d at %.1f mm: %.2f x %.2f mm, %d entities -> %s.tn1, .png%s\n", i + 1, f->PosMM,
                    2 * f->HalfWidthMM, f->HeightMM, d.curves->GetSize(), name.c_str(),
                    saved ? "" : " (not written)");
        ok = ok && saved;
    }
    return ok;
}
// The drawing as "<name>.tn1", read back to show that it opens, and its picture of the frame
// as "<name>.png"; false when either cannot be written.
bool WriteDrawing(CCadDrawing& d, const std::string& name, const CRectD& frame)
{
    d.curves->RecalcExtents(FALSE);
    CCadDrawing back;
    return d.SaveFile((name + ".tn1").c_str(), FALSE) && back.LoadFile((name + ".tn1").c_str(), TRUE, 0) &&
           back.curves && back.curves->GetSize() == d.curves->GetSize() &&
           RenderFormerDrawings({{d.curves.get(), 0, 0}}, frame, 400, 400)
               .save(QString::fromStdString(name + ".png"));
}

double RegionArea(CGVKCurves& c)
{
    double area = 0;
    for (CCadObject* o : c)
        if (o->type == CAD_OBJ_REGION)
            area += std::fabs(o->GetArea());
    return area;
}

// Recomputes, shapes and sheets the formers, then writes each former's CurvesSheeted as
// "former_NN_sheeted" and its sheeting regions as "former_NN_sheeting" (.tn1 and .png).
bool WriteSheeting(CProgetto& p, const std::string& out)
{
    p.Formers.Recompute(-1, TRUE);
    p.Formers.CreateShapes(FALSE);
    const BOOL sheeted = p.Formers.ApplySheeting(FALSE);
    for (INT_PTR i = 0; i < p.FormerMessages.GetSize(); ++i)
        std::printf("  %s\n", p.FormerMessages.GetAt(i).GetString());
    if (!sheeted)
        std::fprintf(stderr, "the sheeting of some formers failed\n");
    bool ok = true;
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        COrdinata* f = p.Formers.GetAt(i);
        const std::string base = out + FormatString("former_%02d", i + 1).GetString();
        CCadDrawing sheet;
        sheet.SetCurves("", std::make_unique<CGVKCurves>());
        for (CCadObject* o : f->CurvesSheeted)
            sheet.curves->AddCopy(o, nullptr, kKeepLayer);
        CCadDrawing regions;
        regions.SetCurves("", std::make_unique<CGVKCurves>());
        f->AddPreviewEntities(p, regions.curves.get(), nullptr, FALSE, FALSE, FALSE, FALSE);
        // Both pictures show the outline's frame, so that the sheeting's thickness shows.
        CRectD frame;
        f->Shape.GetExtents(&frame);
        const double margin = 0.1 * std::max(frame.Width(), std::fabs(frame.Height())) + 1;
        frame.InflateRect(margin, margin);
        const bool written =
            WriteDrawing(sheet, base + "_sheeted", frame) && WriteDrawing(regions, base + "_sheeting", frame);
        std::printf("former %d: %.2f x %.2f mm, sheeted: %d entities, area %.2f; sheeting: %d regions, "
                    "area %.2f -> %s_sheeted, %s_sheeting%s\n",
                    i + 1, 2 * f->HalfWidthMM, f->HeightMM, sheet.curves->GetSize(),
                    RegionArea(*sheet.curves), regions.curves->GetSize(), RegionArea(*regions.curves),
                    base.c_str(), base.c_str(), written ? "" : " (not written)");
        ok = ok && written;
    }
    return ok && sheeted;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: %s <archive folder> <project name> <target archive> <output folder>\n",
                     argv[0]);
        return 2;
    }
    // A name that is not a project folder of the archive would make a new, empty project.
    std::error_code exists;
    if (!fs::is_directory(fs::path(argv[1]) / argv[2], exists))
    {
        std::fprintf(stderr, "no project %s in %s\n", argv[2], argv[1]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!InstallGeosContext())
        return 1;
    // Messages are printed and answered with the default.
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::fprintf(stderr, "message: %s\n", text.GetString());
            return IDNO;
        });
    const fs::path work = fs::temp_directory_path() / ("project_driver_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(work, ec);
    g_strProjectWorkFolder = WithSlash(work.string().c_str());
    g_strUserDataFolder = g_strProjectWorkFolder;
    int rc = 0;
    {
        CProgetto p(WithSlash(argv[1]), argv[2], 1);
        std::printf("project %s: length %.3f, %d formers, %d angled formers\n", argv[2], p.LunghezzaMM,
                    p.Formers.GetSize(), p.FormersAngled.GetSize());
        const std::string out = WithSlash(argv[4]).GetString();
        fs::create_directories(out, ec);
        p.ArchiveFolder = WithSlash(argv[3]);
        fs::create_directories(argv[3], ec);
        if (!p.SaveChecked(true))
        {
            std::fprintf(stderr, "the project could not be saved into %s\n", argv[3]);
            rc = 1;
        }
        CCadDrawing* d = p.GetOutlineDrawing();
        if (!d || !d->SaveFile((out + "MainDraw.tn1").c_str(), FALSE))
        {
            std::fprintf(stderr, "the outline drawing could not be written\n");
            rc = 1;
        }
        else if (!RenderOutlines(*d->curves).save(QString::fromStdString(out + "outlines.png")))
        {
            std::fprintf(stderr, "the picture could not be written\n");
            rc = 1;
        }
        // The angled formers are built before the formers' stages, which cut along their ends.
        if (!WriteFormers(p, out) || !WriteSheeting(p, out) || !WriteAngledStages(p, out) ||
            !WriteFormerStages(p, out) || !WritePipelineParts(p, out) || !WriteWingSlots(p, out) ||
            !WriteWingFairings(p, out) || !WritePreviewsAndMolds(p, out) || !WriteSheetingPieces(p, out))
            rc = 1;
    }
    fs::remove_all(work, ec);
    return rc;
}
