// The ".tn2" CAM project model.
#include "drawing/CamDrawing.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoTolerance.h"
#include "platform/afx/BinaryIO.h"
#include "styles/StyleIO.h"
#include "toolpaths/Toolpath.h"

#include <algorithm>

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
    WaitForBackup();
}

int CCamDrawing::Draw(CCadDC* dc)
{
    if (!dc || !curves)
        return 0;
    const int drawn = CDrawingModel::Draw(dc);
    if (drawn && curves->GetSize() > 0 && toolpaths.GetSize() > 0)
    {
        dc->BeginDraw();
        toolpaths.DrawAll(dc, curves.get());
        dc->EndDraw();
    }
    return drawn;
}

void CCamDrawing::GenerateToolpaths(BOOL regenerate)
{
    if (!curves)
        return;
    for (const auto& tp : toolpaths)
    {
        if (regenerate)
            CCadObject::RemoveCamCurvesAll(curves.get(), tp->Id);
        tp->BuildPasses(curves.get());
        tp->CutPassesAtBridges(curves.get());
        tp->BuildPreDrillPoints(curves.get());
    }
}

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
            ReportStyleFileError(file->GetFilePath(), CFileException(CFileException::invalidFile));
        }
    }
    else
        toolpaths.RemoveAll();
    toolpaths.Relink(curves.get());
}

void CCamDrawing::RescaleFromHead(const CRectD& r)
{
    const double s = ScaleOf(r);
    if (s <= 0)
        return;
    GeoSetToleranceFactor(s);
    GeoSetTolerance(std::min(g_Opzioni.m_dTollUnits / s * 0.01, 1e-8));
}

void CCamDrawing::RescaleFromContainer(const CRectD& r)
{
    const double s = ScaleOf(r);
    if (s <= 0)
        return;
    GeoSetToleranceFactor(2 * s);
    GeoSetTolerance(std::min(g_Opzioni.m_dTollUnits / s * 0.01, 1e-9));
}

void CCamDrawing::BeginCamUndo(int kind)
{
    BeginUndo(kind);
    if (kind == 19)
        currentStep->SaveToolpaths(toolpaths);
}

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
