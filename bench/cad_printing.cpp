// Printing of the CAD view over 100 000 line segments: an A0 page at 300 and 600 dpi drawn
// in bands onto a printer device that keeps nothing, and a 1 m x 1 m black-and-white TIFF
// raster file at 300 dpi; beside QPainter drawing the same segments into one image of the
// whole page (and, for the raster file, saving it). Each prints the time and the peak
// resident memory above the start of the run; in a sanitizer build run it with
// ASAN_OPTIONS=quarantine_size_mb=0, or freed memory is counted as kept.
#include "ProcessMemory.h"
#include "drawing_pairs.h"

#include "cadeditor/CadPrintHooks.h"
#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/PrintPageTarget.h"
#include "cadeditor/ViewCad.h"
#include "controls/RasterFormats.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <QApplication>
#include <QImageWriter>
#include <QMdiArea>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int kCount = 100000;

// A printer that takes every drawing call and keeps nothing.
class NullEngine : public QPaintEngine
{
public:
    // Claiming all the features makes QPainter pass its calls on as they are and not emulate what
    // an engine lacks.
    NullEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // QPainter becomes active only if this returns true; with false, the drawing would stop before
    // it reached the engine.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    Type type() const override { return QPaintEngine::User; }
};

class NullPrinter : public QPaintDevice
{
public:
    NullPrinter(QSize size, int dpi) : m_size(size), m_dpi(dpi) {}
    // Qt declares this function const but wants a pointer it can change, which is why m_engine is
    // mutable.
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m)
        {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // Logical and physical resolution are the same, so sizes that Qt derives from either
            // one agree.
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt asks for the pixel ratio here as a scaled integer, so the ratio of 1 is
            // multiplied by Qt's own factor.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    QSize m_size;
    int m_dpi;
    mutable NullEngine m_engine;
};

struct Segment
{
    double x1, y1, x2, y2;
};

// Each benchmark builds its own scene, since the sheet differs and the memory is measured from the
// state just after the building. The segments are kept beside the document for the peer to draw.
struct Scene
{
    QTemporaryDir dir;
    std::unique_ptr<QMdiArea> area;
    CChildFrameCad* frame = nullptr;
    std::vector<Segment> segments;

    // Segments over a width x height millimetre sheet.
    Scene(double width, double height)
    {
        g_Opzioni.m_dTollUnits = 0.02;
        g_Opzioni.m_bCAD_BACKUP = 0;
        g_Opzioni.m_bBANDING_DISABLED = 0;
        auto doc = std::make_unique<CDocCad>();
        doc->OnNewDocument();
        CGVKCurves* c = doc->GetDrawing()->GetCurves();
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> x(0, width), y(0, height), d(-20, 20);
        for (int i = 0; i < kCount; ++i)
        {
            // The braces fix the order of the two draws: x first, then y.
            const Segment s{x(rng), y(rng), 0, 0};
            Segment e = s;
            // The end lies up to 20 mm away on each axis and may fall off the sheet: a start at x
            // = 5 with an offset of -12 ends at -7.
            e.x2 = s.x1 + d(rng);
            e.y2 = s.y1 + d(rng);
            CCadObject* o = c->AddNew();
            o->BeginPolyline(e.x1, e.y1);
            o->AppendPointFast(e.x2, e.y2);
            segments.push_back(e);
        }
        c->RecalcExtents(FALSE);
        c->GetExtents(&doc->GetDrawing()->extents, FALSE);
        area = std::make_unique<QMdiArea>();
        area->resize(800, 600);
        area->show();
        // The document passes to the frame here, so doc is empty from now on and is reached
        // through the frame.
        frame = new CChildFrameCad(std::move(doc));
        frame->OnCreateClient();
        area->addSubWindow(frame);
        frame->show();
        // Lets Qt deliver the events of the two show calls before the view gets its initial
        // update.
        QApplication::processEvents();
        frame->GetView()->OnInitialUpdate();
        CPrintAreaData* data = View()->VerifyCurrentPrintArea()->GetPrintAreaData();
        // The page is set by hand, not fitted to the extents: paper as large as the sheet, centred
        // on its middle, scale 1 and no margins. One drawing millimetre is then one paper
        // millimetre, the mapping PeerImage uses.
        data->fitExtents = 0;
        data->paperWidth = width;
        data->paperHeight = height;
        data->centre.x = width / 2;
        data->centre.y = height / 2;
        data->scale = data->paperScale = 1;
        data->centred = 0;
        data->leftMargin = data->bottomMargin = 0;
    }
    ~Scene()
    {
        frame->GetDocument()->GetDrawing()->modifiedCount = 0;
        // The frame goes before the QMdiArea that has it as a sub-window; Qt takes a deleted child
        // off its parent, so the area does not delete it again.
        delete frame;
    }
    CViewCad* View() { return frame->GetView(); }
    CPrintAreaData* Data() { return View()->GetCurrentPrintArea()->GetPrintAreaData(); }
};

// The peer: the segments straight into one image, as the page's mapping puts them.
QImage PeerImage(const std::vector<Segment>& segments, QSize size, double pixelsPerMm, double heightMm)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 0));
    for (const Segment& s : segments)
        p.drawLine(QPointF(s.x1 * pixelsPerMm, (heightMm - s.y1) * pixelsPerMm),
                   QPointF(s.x2 * pixelsPerMm, (heightMm - s.y2) * pixelsPerMm));
    return image;
}

// Turns 841 x 1189 mm into pixels, rounded to the nearest: 9933 x 14043 at 300 dpi and 19866 x
// 28087 at 600.
QSize A0Pixels(int dpi)
{
    return QSize(static_cast<int>(841 * dpi / 25.4 + 0.5), static_cast<int>(1189 * dpi / 25.4 + 0.5));
}

void BM_A0_Ours(benchmark::State& state)
{
    const int dpi = static_cast<int>(state.range(0));
    Scene scene(841, 1189);
    CViewCad* v = scene.View();
    // The tiling's page is the whole area: one A0 page.
    QPrinter pageSize(QPrinter::ScreenResolution);
    // With PDF output, QPrinter needs no installed printer. It supplies the page size here, and
    // the drawing goes to the null device.
    pageSize.setOutputFormat(QPrinter::PdfFormat);
    pageSize.setPageSize(QPageSize(QPageSize::A0));
    pageSize.setPageOrientation(QPageLayout::Portrait);
    // The hook holds a reference to the local pageSize, so it has to be reset before this function
    // returns.
    CadPrintHooks().printer = [&pageSize] { return &pageSize; };
    const QSize pixels = A0Pixels(dpi);
    NullPrinter device(pixels, dpi);
    // Read once the scene and the printer stand, so that they belong to the baseline. The peak is
    // reset next, or a higher one from the building could hide that of the drawing.
    const int64_t before = StatusValue("VmRSS:");
    ResetPeak();
    for (auto _ : state)
    {
        QPainter painter(&device);
        CPrintPageTarget target = CPrintPageTarget::ForPainter(&painter, pixels, dpi, dpi);
        v->DrawGVK_Stampa(target, 1, 1);
    }
    state.counters["bands"] = v->m_printStats.passes;
    state.counters["peak_MB"] = double(StatusValue("VmHWM:") - before) / 1e6;
    ResetCadPrintHooks();
}

void BM_A0_Peer(benchmark::State& state)
{
    const int dpi = static_cast<int>(state.range(0));
    Scene scene(841, 1189);
    const QSize pixels = A0Pixels(dpi);
    const int64_t before = StatusValue("VmRSS:");
    ResetPeak();
    for (auto _ : state)
    {
        QImage image = PeerImage(scene.segments, pixels, dpi / 25.4, 1189);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["peak_MB"] = double(StatusValue("VmHWM:") - before) / 1e6;
}

void BM_Raster_Ours(benchmark::State& state)
{
    Scene scene(1000, 1000);
    CPrintAreaData* d = scene.Data();
    d->rasterOutput = 1;
    d->rasterDpi = 300;
    d->rasterColors = 0;
    d->rasterMarginX = d->rasterMarginY = 0;
    const QString path = scene.dir.filePath("ours.tif");
    // Answers the file question in place of the user, with the same path at each pass, so the file
    // is written over. It refers to the local path and is therefore removed at the end.
    CRasterFormats::s_chooser = [&path](CString& chosen, const CString&, const CString&, bool)
    {
        chosen = CString::FromQString(path);
        return true;
    };
    const int64_t before = StatusValue("VmRSS:");
    ResetPeak();
    for (auto _ : state)
        scene.View()->OnFilePrint();
    state.counters["peak_MB"] = double(StatusValue("VmHWM:") - before) / 1e6;
    CRasterFormats::s_chooser = nullptr;
}

void BM_Raster_Peer(benchmark::State& state)
{
    Scene scene(1000, 1000);
    // 1000 mm at 300 dpi is 11811.02 pixels, rounded to 11811.
    const int side = static_cast<int>(1000 * 300 / 25.4 + 0.5);
    const QString path = scene.dir.filePath("peer.tif");
    const int64_t before = StatusValue("VmRSS:");
    ResetPeak();
    for (auto _ : state)
    {
        QImage image = PeerImage(scene.segments, QSize(side, side), 300 / 25.4, 1000);
        // ThresholdDither turns each pixel plainly black or white with no dot pattern. At one bit
        // a pixel the result takes about 17.5 MB against 558 for the colour image.
        QImage mono = image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
        // Frees the colour image before the file is written, so the peak is reached in the
        // conversion, while both images exist.
        image = QImage();
        QImageWriter writer(path, "tiff");
        writer.write(mono);
    }
    state.counters["peak_MB"] = double(StatusValue("VmHWM:") - before) / 1e6;
}
} // namespace

BENCHMARK(BM_A0_Ours)
    ->Name("A0 page in bands/ours")
    ->Arg(300)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_A0_Peer)
    ->Name("A0 page in bands/peer")
    ->Arg(300)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_Raster_Ours)->Name("1 m raster file 300 dpi/ours")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Raster_Peer)->Name("1 m raster file 300 dpi/peer")->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
