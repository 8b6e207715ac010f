// libFuzzer target of whole drawing files: the first byte picks the CAD or the CAM model,
// the rest is the file, plain or packed. Every load must end in a result or a report.
// With HOLLAM_FUZZ_WRITE_SEEDS set to a folder, start-up writes seed files there.
#include "FuzzApplication.h"
#include "FuzzTempFolder.h"

#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
// Segment i runs from (i, 0) to (i + 1, 2), so n = 3 ends with (2, 0) to (3, 2), and n = 0 leaves
// the container as it was.
void AddLines(CGVKCurves& c, int n)
{
    for (int i = 0; i < n; ++i)
    {
        CCadObject* o = c.AddNew();
        o->type = CAD_OBJ_LINE;
        o->SetLineSegment(i, 0, i + 1, 2);
    }
}

// The whole file is held in memory before it is reopened, because "wb" truncates it. A file that
// cannot be opened for reading is skipped silently.
void PrependByte(const std::string& path, char kind)
{
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return;
    std::string bytes(1, kind);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, n);
    std::fclose(in);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out)
    {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

// Each seed is a saved drawing behind one selector byte, the layout LLVMFuzzerTestOneInput takes
// apart again: 1 for CAM, 0 for CAD.
void WriteSeeds(const std::string& folder)
{
    struct Seed
    {
        const char* name;
        bool cam;
        int lines;
        BOOL packed;
    } seeds[] = {{"empty_cad", false, 0, FALSE},
                 {"lines_cad", false, 3, FALSE},
                 {"packed_cad", false, 3, TRUE},
                 {"lines_cam", true, 2, FALSE}};
    for (const Seed& s : seeds)
    {
        const std::string path = folder + "/" + s.name;
        std::unique_ptr<CDrawingModel> m;
        if (s.cam)
            m = std::make_unique<CCamDrawing>();
        else
            m = std::make_unique<CCadDrawing>();
        m->SetCurves("", nullptr);
        AddLines(*m->GetCurves(), s.lines);
        m->SaveFile(path.c_str(), s.packed);
        PrependByte(path, s.cam ? 1 : 0);
    }
}
} // namespace

HOLLAM_FUZZ_LSAN_SUPPRESSIONS

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Text records measure their glyphs.
    FuzzApplication("fuzz_drawing_files");
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    // The trailing slash lets file names be appended directly. Both folders are set before
    // WriteSeeds saves through the models.
    g_strTempFolder = (FuzzTempFolder() + "/").c_str();
    g_strDocumentsFolder = g_strTempFolder;
    if (const char* seeds = std::getenv("HOLLAM_FUZZ_WRITE_SEEDS"))
        WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no selector byte, and size - 1 would wrap round to a huge count.
    if (size < 1)
        return 0;
    const std::string path = FuzzTempFolder() + "/input.tn";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    // Closing flushes the buffered bytes, so LoadFile finds the complete input on disk.
    std::fclose(f);
    // Only the lowest bit counts: 0x01 and 0xFF pick CAM, 0x00 and 0x02 pick CAD. The load result
    // is ignored, since a refused file is a valid outcome.
    if (data[0] & 1)
    {
        CCamDrawing m;
        m.LoadFile(path.c_str(), TRUE, FALSE);
    }
    else
    {
        CCadDrawing m;
        m.LoadFile(path.c_str(), TRUE, FALSE);
    }
    return 0;
}
