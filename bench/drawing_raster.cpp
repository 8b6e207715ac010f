// A 10 000 x 10 000 pixel raster image drawn into a 1920 x 1080 view at fit (1x) and at
// 20x zoom, through the entity drawing, beside QPainter drawing the same image into the
// same pixel rectangle with the same smoothing.
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "platform/gdi/PainterSink.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace
{
// Holds one large raster entity and one view image, and draws the first into the second in two
// ways: through the entity drawing, and with QPainter straight from the entity's image. Both start
// from the same mapping, so they fill the same pixels at a given zoom. The view is not cleared
// between draws, so neither time includes a fill.
struct RasterScene
{
    CCadObject raster{1};
    QImage view{1920, 1080, QImage::Format_RGB32};

    RasterScene()
    {
        g_Opzioni.m_dTollUnits = 0.02;
        // At four bytes a pixel this takes 400 MB.
        QImage img(10000, 10000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
        {
            // The 32-bit format stores one QRgb per pixel, which is what allows the cast and the
            // indexing by x. The pattern changes from pixel to pixel: (300, 5) becomes red 44,
            // green 5, blue 41.
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
        }
        raster.type = CAD_OBJ_RASTER;
        auto d = std::make_unique<CCadRasterData>();
        d->insertion.x = 500;
        d->insertion.y = 500;
        d->width = 1000;
        d->height = 1000;
        d->path = "plan.png";
        d->SetImage(img);
        raster.data = std::move(d);
        // Comes last, once the position and size are in the entity's data.
        raster.RebuildRasterOutline();
    }

    // The drawing's 1000 x 1000 square fitted into the view, zoomed about its centre.
    CViewMapping Mapping(double zoom) const
    {
        CViewMapping m;
        m.ZoomToRect(CRect(0, 0, 1920, 1080), CRectD({0, 0}, {1000, 1000}), 1, 0);
        // Scaling alone would move the centre, so the origin is computed anew to put (500, 500) at
        // pixel (960, 540). If the fit gives 1.08 pixels per unit, 20x gives 21.6 and the view
        // spans about 89 units across.
        m.scaleX *= zoom;
        m.scaleY *= zoom;
        m.originX = 500 - 960 / m.scaleX;
        m.originY = 500 - 540 / m.scaleY;
        return m;
    }

    void DrawOurs(double zoom)
    {
        CViewMapping m = Mapping(zoom);
        CPainterSink sink(&view);
        CCadColorTable colors;
        CCadLayers layers;
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &m;
        dc.colorTable = &colors;
        dc.BeginDraw();
        std::vector<CCadObject*> objects{&raster};
        // The pass takes a list of entities, here just the raster.
        DrawEntityPass(&dc, &layers, objects);
        dc.EndDraw();
    }

    void DrawPeer(double zoom)
    {
        CViewMapping m = Mapping(zoom);
        // World y grows upwards and pixel y downwards, so the top left corner comes from y = 1000
        // and the bottom right from y = 0.
        const QRectF target(QPointF(m.ToPixelX(0), m.ToPixelY(1000)),
                            QPointF(m.ToPixelX(1000), m.ToPixelY(0)));
        QPainter p(&view);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, raster.GetRasterData()->image);
    }
};

RasterScene& Scene()
{
    static RasterScene scene;
    return scene;
}

void Ours(benchmark::State& state)
{
    const double zoom = static_cast<double>(state.range(0));
    for (auto _ : state)
        Scene().DrawOurs(zoom);
}

void Peer(benchmark::State& state)
{
    const double zoom = static_cast<double>(state.range(0));
    for (auto _ : state)
        Scene().DrawPeer(zoom);
}
} // namespace

// The argument is the zoom factor. It also ends up in the run's name, so ours and peer must be
// given the same one.
BENCHMARK(Ours)->Name("10000 px raster at 1x/ours")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Peer)->Name("10000 px raster at 1x/peer")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours)->Name("10000 px raster at 20x/ours")->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(Peer)->Name("10000 px raster at 20x/peer")->Arg(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Scene(); // the 10 000 x 10 000 picture is made before anything is timed
    return drawing_bench::RunPairs(argc, argv);
}
