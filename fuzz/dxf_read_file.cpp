// libFuzzer target of the DXF file reader over bytes in memory: every input reads into a
// store and ends, and the store then writes out and walks without fault.
#include "FuzzTempFolder.h"

#include "dxf/DxfFile.h"
#include "platform/ui/MessageBox.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// The writer measures MTEXT lines with the plot's face, which needs the application; the
// font libraries keep their caches for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libharfbuzz\nleak:QFontDatabase\nleak:QFontEngine\n"
           "leak:libQt6Gui\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "fuzz_dxf_read_file";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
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
    DxfReadMemory(h, 0, data, size);
    DXF_ENTITY head;
    auto d = std::make_unique<DXF_ENTITY_DATA>();
    for (int32_t id = DxfFindEntity(h, nullptr, &head, d.get(), DXF_FIND_FIRST); id;
         id = DxfFindEntity(h, nullptr, &head, d.get(), DXF_FIND_NEXT))
    {
    }
    static const std::string out = FuzzTempFolder() + "/out.dxf";
    DxfWriteFile(h, out.c_str(), DxfProgressFn());
    std::remove(out.c_str());
    DxfDestroyDrawing(h);
    return 0;
}
