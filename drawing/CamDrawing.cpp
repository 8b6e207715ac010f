// The ".tn2" CAM project model.
#include "drawing/CamDrawing.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoTolerance.h"
#include "platform/afx/BinaryIO.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "styles/StyleIO.h"
#include "toolpaths/Toolpath.h"
#include "toolpaths/ToolpathGeneration.h"

#include <algorithm>
#include <vector>

// One list for all CAM drawings of the process, made on the first call. LoadingStack hands it to
// the base model, as WarnedList does with the list below.
CSortedStringArray& CCamDrawing::CamLoadingStack()
{
    static CSortedStringArray stack(1);
    return stack;
}

CSortedStringArray& CCamDrawing::CamWarnedList()
{
    static CSortedStringArray warned(1);
    return warned;
}

CCamDrawing::CCamDrawing() = default;

CCamDrawing::~CCamDrawing()
{
    // Waits here and not in the base class, whose destructor runs only after toolpaths and
    // settings are gone; a backup still running could need them.
    WaitForBackup();
}

int CCamDrawing::Draw(CCadDC* dc)
{
    if (!dc || !curves)
        return 0;
    // The entities come first so that the toolpaths lie over them. If the base model draws
    // nothing, the toolpaths are skipped, and the result is the base model's alone.
    const int drawn = CDrawingModel::Draw(dc);
    if (drawn && curves->GetSize() > 0 && toolpaths.GetSize() > 0)
    {
        dc->BeginDraw();
        toolpaths.DrawAll(dc, curves.get());
        dc->EndDraw();
    }
    return drawn;
}

namespace
{
CString LengthText(double v, bool inches)
{
    // Only formats: the value must already be in the unit that is named.
    return FormatString(inches ? "%.3f in" : "%.2f mm", v);
}

// Which holes of which toolpath's parts its tool does not fit, at most ten of them named.
CString UncutHolesText(const CToolpath& tp, const std::vector<CUncutHole>& holes, bool inches)
{
    constexpr size_t kNamed = 10;
    CString list;
    for (size_t i = 0; i < holes.size() && i < kNamed; ++i)
    {
        const CUncutHole& h = holes[i];
        // Gives the centre and the size of the hole's box: left 10 and right 14 become x 12 and
        // width 4.
        list += FormatString(LoadResString(65472).GetString(),
                             LengthText((h.left + h.right) / 2, inches).GetString(),
                             LengthText((h.bottom + h.top) / 2, inches).GetString(),
                             LengthText(h.right - h.left, inches).GetString(),
                             LengthText(h.top - h.bottom, inches).GetString());
        list += "\n";
    }
    // With 13 holes, ten are listed and this line speaks of the other 3.
    if (holes.size() > kNamed)
        list +=
            FormatString(LoadResString(65473).GetString(), static_cast<int>(holes.size() - kNamed)) + "\n";
    // The tool diameter is held in millimetres, so 6.35 becomes "0.250 in" in an inch drawing.
    const double diameter = inches ? tp.MainTool.DD_par_mm / 25.4 : tp.MainTool.DD_par_mm;
    return FormatString(LoadResString(65471).GetString(), tp.Name.GetString(), tp.MainTool.Nome.GetString(),
                        LengthText(diameter, inches).GetString(), static_cast<int>(holes.size()),
                        list.GetString());
}
} // namespace

void CCamDrawing::GenerateToolpaths(BOOL regenerate)
{
    if (!curves)
        return;
    CString uncut;
    for (const auto& tp : toolpaths)
    {
        // Must come before BuildPasses, which generates just the curves that are missing; with the
        // old ones still there it would have nothing to renew.
        if (regenerate)
            CCadObject::RemoveCamCurvesAll(curves.get(), tp->Id);
        std::vector<CUncutHole> holes;
        tp->BuildPasses(curves.get(), &holes);
        tp->CutPassesAtBridges(curves.get());
        tp->BuildPreDrillPoints(curves.get());
        if (!holes.empty())
            uncut += UncutHolesText(*tp, holes, IsInches() != FALSE);
    }
    // The rest of every toolpath is kept; the step says what it could not cut.
    if (!uncut.IsEmpty())
        AfxMessageBox(uncut, MB_OK | MB_ICONWARNING);
}

// LoadBlocks takes the blocks in this order. The toolpaths go last because ReadToolpathList takes
// the end of the file to mean that there are none. Without a container an empty one is written, so
// that the later blocks stay where the load expects them.
int CCamDrawing::Save(CFile* file, int progress)
{
    WriteHeader(file);
    WriteExtents(file);
    settings.Write(file);
    if (curves)
        curves->Save(file, FALSE, progress == 1);
    else
        CGVKCurves().Save(file, FALSE, FALSE);
    SaveTail(file);
    toolpaths.Write(file);
    return 1;
}

// A failure in the settings or the entities ends the load, while one in the toolpath list is only
// reported.
BOOL CCamDrawing::LoadBlocks(CFile* file, const CString&, int withFilePath)
{
    if (!settings.Read(file))
        return FALSE;
    if (!curves)
        NewContainer();
    if (!curves->Load(file, TRUE, TRUE, FALSE, withFilePath))
        return FALSE;
    background.Read(file);
    LoadTail(file);
    ReadToolpathList(file);
    return TRUE;
}

void CCamDrawing::ReadToolpathList(CFile* file)
{
    // A file that ends before the block has no toolpaths.
    if (file->GetPosition() < file->GetLength())
    {
        try
        {
            toolpaths.Read(file);
        }
        catch (const CFileException& e)
        {
            ReportStyleFileError(e.m_strFileName.IsEmpty() ? file->GetFilePath() : e.m_strFileName, e);
        }
        catch (const std::bad_alloc&)
        {
            // A damaged count can ask for more memory than there is, so a failed allocation is
            // reported as an invalid file and the project still opens.
            ReportStyleFileError(file->GetFilePath(), CFileException(CFileException::invalidFile));
        }
    }
    else
        toolpaths.RemoveAll();
    // Runs after a failed read as well, since the records read before the failure stay in the list
    // and need their links.
    toolpaths.Relink(curves.get());
}

void CCamDrawing::RescaleFromHead(const CRectD& r)
{
    const double s = ScaleOf(r);
    if (s <= 0)
        return;
    GeoSetToleranceFactor(s);
    // The tolerance shrinks as the drawing grows but never exceeds 1e-8: with m_dTollUnits 0.001,
    // a scale of 1000 gives 1e-8 and 10000 gives 1e-9. A scale of 0 or less has returned above,
    // before the division.
    GeoSetTolerance(std::min(g_Opzioni.m_dTollUnits / s * 0.01, 1e-8));
}

void CCamDrawing::RescaleFromContainer(const CRectD& r)
{
    const double s = ScaleOf(r);
    if (s <= 0)
        return;
    // Twice the factor and a tighter cap than in RescaleFromHead: for 0.001 and a scale of 1000,
    // the 1e-8 is cut to 1e-9.
    GeoSetToleranceFactor(2 * s);
    GeoSetTolerance(std::min(g_Opzioni.m_dTollUnits / s * 0.01, 1e-9));
}

void CCamDrawing::BeginCamUndo(int kind)
{
    // Must come first, as the snapshot goes into currentStep.
    BeginUndo(kind);
    if (kind == 19)
        currentStep->SaveToolpaths(toolpaths);
}

// The sheet is the entity with id 1. When it is absent or has no curve, the result is FALSE and
// out is left untouched.
BOOL CCamDrawing::GetSheetRect(CRectD* out) const
{
    if (!curves)
        return FALSE;
    CCadObject* sheet = curves->FindById(1);
    if (!sheet || !sheet->curve)
        return FALSE;
    sheet->GetExtents(out);
    return TRUE;
}

VERTEX CCamDrawing::GetSheetOffset() const
{
    VERTEX v;
    CRectD r;
    if (GetSheetRect(&r))
    {
        // The shift that brings the sheet's lower left corner to the origin: left 20 and bottom -5
        // give (-20, 5).
        v.x = -r.left;
        v.y = -r.bottom;
    }
    return v;
}

double CCamDrawing::ConvertLength(double value, double scale) const
{
    return curves ? curves->ToPaper(value, scale) : 1.0;
}

BOOL CCamDrawing::IsInches() const
{
    return curves ? curves->IsInches() : FALSE;
}
