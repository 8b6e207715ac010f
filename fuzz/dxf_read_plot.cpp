// libFuzzer target of the DXF plot: every input reads into a store, which is then drawn into a
// small image twice, through a view that fits the first entities and through one taken from
// the input's first bytes (any scale, zoom, clip window and switches).
#include "dxf/DxfFile.h"
#include "dxf/DxfPlot.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/MessageBox.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstring>
#include <memory>

// The font libraries keep their caches for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libharfbuzz\nleak:QFontDatabase\nleak:QFontEngine\n"
           "leak:libQt6Gui\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "fuzz_dxf_read_plot";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDYES; });
    HDXF h = DxfCreateDrawing();
    if (!h)
        return 0;
    DxfReadMemory(h, 0, data, size);
    QImage image(96, 64, QImage::Format_RGB32);
    DXF_VIEW v{};
    v.right = 95;
    v.bottom = 63;
    v.scale = 1;
    v.zoom = 0.05;
    v.originX = v.originY = -1000;
    v.clipLeft = v.clipBottom = -1000;
    v.clipRight = v.clipTop = 1000;
    v.unitFactor = 1;
    v.showLineweights = 1;
    DxfSetView(h, &v);
    {
        CPainterSink sink(&image);
        DxfPlot(h, &sink);
    }
    // A view from the input's first bytes.
    if (size >= 8 * 6)
    {
        double d[6];
        std::memcpy(d, data, sizeof d);
        v.originX = d[0];
        v.originY = d[1];
        v.scale = d[2];
        v.zoom = d[3];
        v.clipLeft = d[4];
        v.clipRight = d[5];
        v.blackBackground = data[0] & 1;
        v.monochrome = data[1] & 1;
        DxfSetView(h, &v);
        CPainterSink sink(&image);
        DxfPlot(h, &sink);
    }
    DxfDestroyDrawing(h);
    return 0;
}
