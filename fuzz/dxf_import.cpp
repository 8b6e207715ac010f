// libFuzzer target of the DXF import: the reader fills a store from the input and the
// import turns it into a drawing container, with the tolerances of a started program.
// Every input must end in a container or a refusal, the drawing's extents finite.
#include "FuzzTempFolder.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfFile.h"
#include "dxf/DxfImport.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/MessageBox.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdint>
#include <cstdlib>

// Fontconfig keeps a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Texts measure their glyphs: fonts need an application, on the offscreen platform.
    static int argc = 1;
    static char name[] = "fuzz_dxf_import";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    g_strTempFolder = (FuzzTempFolder() + "/").c_str();
    g_strDocumentsFolder = g_strTempFolder;
    GeoSetToleranceFactor(10000);
    GeoSetTolerance(1e-6);
    g_Opzioni.m_dTollUnits = 0.02;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The missing-linetype question: answered by the input's first byte.
    const int answer = size > 0 && (data[0] & 1) ? IDNO : IDYES;
    SetMessageBoxHandler([answer](const CString&, UINT) { return answer; });
    HDXF h = DxfCreateDrawing();
    if (!h)
        return 0;
    if (DxfReadMemory(h, 0, data, size))
    {
        DxfImportReport report;
        auto c = DxfImportStore(h, {}, &report);
        if (c && c->GetSize() > 0)
        {
            const CRectD& e = c->extents;
            if (!std::isfinite(e.left) || !std::isfinite(e.right) || !std::isfinite(e.top) ||
                !std::isfinite(e.bottom))
                std::abort();
        }
        DxfNotImportedMessage(report);
    }
    DxfDestroyDrawing(h);
    return 0;
}
