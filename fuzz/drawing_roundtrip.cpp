// libFuzzer target of a drawing's whole life: the first byte picks the CAD or the CAM model,
// the rest is the file. A file that opens is drawn, backed up, saved plain and packed, and
// both saves must open again with the same number of entities; nothing may be written in
// the folder but the names the model owns.
#include "FuzzApplication.h"
#include "FuzzTempFolder.h"

#include "core/Globals.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadDrawing.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/MessageBox.h"

#include <QImage>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace
{
std::unique_ptr<CDrawingModel> NewModel(bool cam)
{
    if (cam)
        return std::make_unique<CCamDrawing>();
    return std::make_unique<CCadDrawing>();
}

int OpenCount(bool cam, const std::string& path)
{
    std::unique_ptr<CDrawingModel> m = NewModel(cam);
    if (!m->LoadFile(path.c_str(), TRUE, FALSE))
        return -1;
    return m->GetCurves() ? m->GetCurves()->GetSize() : 0;
}

void Draw(CDrawingModel& m)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    CViewMapping mapping;
    CRectD e;
    m.GetZoomExtents(&e);
    mapping.ZoomToRect(CRect(0, 0, 64, 64), e, 1, 0);
    CPainterSink sink(&image);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &mapping;
    m.Draw(&dc);
}
} // namespace

HOLLAM_FUZZ_LSAN_SUPPRESSIONS

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzApplication("fuzz_drawing_roundtrip");
    SetMessageBoxHandler([](const CString&, UINT) { return IDNO; });
    g_strTempFolder = (FuzzTempFolder() + "/").c_str();
    g_strDocumentsFolder = g_strTempFolder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const bool cam = data[0] & 1;
    const std::string ext = cam ? ".tn2" : ".tn1";
    const std::string folder = FuzzTempFolder() + "/";
    const std::string input = FuzzInputFile(("in" + ext).c_str(), data + 1, size - 1);
    const std::string plain = folder + "plain" + ext, packed = folder + "packed" + ext;
    const std::set<std::string> owned{"in" + ext, "plain" + ext, "packed" + ext, cam ? "in.bck2" : "in.bck1"};
    {
        std::unique_ptr<CDrawingModel> m = NewModel(cam);
        if (m->LoadFile(input.c_str(), TRUE, FALSE))
        {
            const int count = m->GetCurves() ? m->GetCurves()->GetSize() : 0;
            Draw(*m);
            m->IncrementModified();
            m->Backup();
            if (!m->SaveFile(plain.c_str(), FALSE) || !m->SaveFile(packed.c_str(), TRUE))
                std::abort();
            if (OpenCount(cam, plain) != count || OpenCount(cam, packed) != count)
                std::abort();
        }
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        const std::string name = entry.path().filename().string();
        if (!owned.count(name))
        {
            std::fprintf(stderr, "written beside the drawing: %s\n", name.c_str());
            std::abort();
        }
    }
    for (const std::string& name : owned)
        std::filesystem::remove(folder + name, ec);
    return 0;
}
