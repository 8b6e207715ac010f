// Composing the full background of a 6 000 x 2 000 side picture at 0.5 mm a pixel and a
// 3 000 x 1 000 top picture at 1 mm a pixel (enlarged twice), beside loading the two
// pictures and saving the full picture alone. The summary prints both times and their ratio.
#include "ScratchFolder.h"
#include "core/Globals.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/MessageBox.h"
#include "project/PictureFiles.h"
#include "project/Progetto.h"
#include "project/ProjectFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace
{
// A grey plan: bands of levels crossed by black lines.
QImage Plan(int w, int h)
{
    QImage img(w, h, QImage::Format_Indexed8);
    QList<QRgb> ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[i] = qRgb(i, i, i);
    img.setColorTable(ramp);
    for (int y = 0; y < h; ++y)
    {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = (x % 97 == 0 || y % 61 == 0) ? 0 : static_cast<uchar>(160 + (x / 50 + y / 40) % 90);
    }
    return img;
}

void WritePictures()
{
    static const bool done = []
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        g_strProjectWorkFolder = Folder().c_str();
        if (!SavePictureFile(Plan(6000, 2000), (Folder() + kProjectSideViewFile).c_str()) ||
            !SavePictureFile(Plan(3000, 1000), (Folder() + kProjectTopViewFile).c_str()))
            std::abort();
        return true;
    }();
    (void)done;
}

void Calibrate(CProgetto& p)
{
    p.LunghezzaMM = 2500;
    p.AltezzaApproxMM = 300;
    p.LarghezzaApproxMM = 250;
    p.Punto1ImmagineSidePixel = {500, 1000};
    p.Punto2ImmagineSidePixel = {5500, 1000};
    p.Punto1ImmagineTopPixel = {250, 500};
    p.Punto2ImmagineTopPixel = {2750, 500};
}

std::map<std::string, double>& Times()
{
    static std::map<std::string, double> times;
    return times;
}

void BM_ComposeFullPicture(benchmark::State& state)
{
    WritePictures();
    CProgetto p;
    Calibrate(p);
    for (auto _ : state)
        if (!p.ComposeFullBackgroundImage(true))
            state.SkipWithError("composition failed");
    state.counters["pixels"] = static_cast<double>(p.ImmagineFullSizePixelCx) * p.ImmagineFullSizePixelCy;
}

void BM_LoadAndSaveAlone(benchmark::State& state)
{
    WritePictures();
    // A picture of the full picture's size, saved as it stands.
    CProgetto p;
    Calibrate(p);
    if (!p.ComposeFullBackgroundImage(true))
        std::abort();
    const QImage full = Plan(p.ImmagineFullSizePixelCx, p.ImmagineFullSizePixelCy);
    const CString out = (Folder() + "Alone.gif").c_str();
    for (auto _ : state)
    {
        QImage side, top;
        benchmark::DoNotOptimize(CProgetto::LoadPicture(side, (Folder() + kProjectSideViewFile).c_str()));
        benchmark::DoNotOptimize(CProgetto::LoadPicture(top, (Folder() + kProjectTopViewFile).c_str()));
        benchmark::DoNotOptimize(SavePictureFile(full, out));
    }
}

class PairReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            Times()[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto a = Times().find("BM_ComposeFullPicture"), b = Times().find("BM_LoadAndSaveAlone");
        if (a == Times().end() || b == Times().end() || b->second <= 0)
            return;
        std::printf("\n%-22s %10s %-20s %10s %8s\n", "compose", "ms", "load and save alone", "ms", "ratio");
        std::printf("%-22s %10.1f %-20s %10.1f %8.2f\n", "ComposeFullPicture", a->second, "LoadAndSaveAlone",
                    b->second, a->second / b->second);
    }
};
} // namespace

BENCHMARK(BM_ComposeFullPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSaveAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    return 0;
}
