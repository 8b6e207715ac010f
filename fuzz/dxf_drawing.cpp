// libFuzzer target of a DXF file opened as a drawing document: the import through the
// drawing's entry point, then the drawing is drawn and saved, and the save opens again with
// as many entities. The drawing's extents stay finite; nothing is written but the save.
#include "FuzzApplication.h"
#include "FuzzTempFolder.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfImport.h"
#include "geokernel/GeoTolerance.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/MessageBox.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

HOLLAM_FUZZ_LSAN_SUPPRESSIONS

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzApplication("fuzz_dxf_drawing");
    g_strTempFolder = (FuzzTempFolder() + "/").c_str();
    g_strDocumentsFolder = g_strTempFolder;
    GeoSetToleranceFactor(10000);
    GeoSetTolerance(1e-6);
    g_Opzioni.m_dTollUnits = 0.02;
    DxfRegisterDrawingSeam();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    // The missing-linetype question: answered by the input's first byte.
    const int answer = data[0] & 1 ? IDNO : IDYES;
    SetMessageBoxHandler([answer](const CString&, UINT) { return answer; });
    const std::string folder = FuzzTempFolder() + "/";
    const std::string input = FuzzInputFile("in.dxf", data + 1, size - 1);
    const std::string saved = folder + "in.tn1";
    {
        CCadDrawing d;
        if (d.ImportDxf(input.c_str(), 0) && d.GetCurves())
        {
            CRectD e;
            d.GetZoomExtents(&e);
            if (!std::isfinite(e.left) || !std::isfinite(e.right) || !std::isfinite(e.top) ||
                !std::isfinite(e.bottom))
                std::abort();
            QImage image(64, 64, QImage::Format_RGB32);
            CViewMapping mapping;
            mapping.ZoomToRect(CRect(0, 0, 64, 64), e, 1, 0);
            {
                CPainterSink sink(&image);
                CCadDC dc;
                dc.target = &sink;
                dc.mapping = &mapping;
                d.Draw(&dc);
            }
            const int count = d.GetCurves()->GetSize();
            if (!d.SaveFile(saved.c_str(), FALSE))
                std::abort();
            CCadDrawing back;
            if (!back.LoadFile(saved.c_str(), TRUE, FALSE) || back.GetCurves()->GetSize() != count)
                std::abort();
        }
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        const std::string name = entry.path().filename().string();
        if (name != "in.dxf" && name != "in.tn1")
        {
            std::fprintf(stderr, "written beside the drawing: %s\n", name.c_str());
            std::abort();
        }
    }
    std::filesystem::remove(saved, ec);
    return 0;
}
