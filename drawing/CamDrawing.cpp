// The ".tn2" CAM project model.
#include "drawing/CamDrawing.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoTolerance.h"
#include "platform/afx/BinaryIO.h"

#include <algorithm>

namespace
{
// The toolpath list block as the program writes it while no toolpath exists.
void WriteEmptyToolpathList(CFile* file)
{
    WriteInt32(*file, 5);
    file->Write("v1.00", 5);
    WriteInt32(*file, 0);
}
} // namespace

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
    if (toolpaths.bytes.empty())
        WriteEmptyToolpathList(file);
    else
        file->Write(toolpaths.bytes.data(), static_cast<UINT>(toolpaths.bytes.size()));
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
    // The toolpath list: the rest of the file, kept as it is.
    const ULONGLONG at = file->GetPosition(), length = file->GetLength();
    toolpaths.bytes.assign(static_cast<size_t>(length > at ? length - at : 0), 0);
    if (!toolpaths.bytes.empty())
        ReadExact(*file, toolpaths.bytes.data(), static_cast<UINT>(toolpaths.bytes.size()));
    return TRUE;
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
