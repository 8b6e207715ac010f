// The release fixtures plotted into PNG files in the artifacts folder, for a person to look
// at; each plot must have drawn something of the drawing's colours.
#include "dxf/DxfDrawingWrapper.h"
#include "dxf/DxfPlot.h"
#include "platform/gdi/PainterSink.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{

// The box of the main list's entities that have one.
DxfBox Extents(CDxfDrawing& d, CDxfPlot& plot)
{
    DxfBox all{1e300, 1e300, -1e300, -1e300};
    DXF_ENTITY e;
    auto data = std::make_unique<DXF_ENTITY_DATA>();
    DxfContext ctx;
    for (int32_t id = DxfFindEntity(d.GetHandle(), nullptr, &e, data.get(), DXF_FIND_FIRST, nullptr, &ctx);
         id; id = DxfFindEntity(d.GetHandle(), nullptr, &e, data.get(), DXF_FIND_NEXT, nullptr, &ctx))
    {
        DxfBox b;
        if (e.kind != DXF_DIMENSION && plot.EntityBox(e, *data, &b))
            all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
                   std::max(all.maxY, b.maxY)};
    }
    return all;
}

class PlotImages : public ::testing::TestWithParam<const char*>
{
};

TEST_P(PlotImages, ReleaseFixturePlotsIntoAnImage)
{
    for (int black : {0, 1})
    {
        CDxfDrawing d;
        ASSERT_TRUE(d.Create());
        const std::string path =
            std::string(std::getenv("HOLLAM_FIXTURES")) + "/dxf/releases/ezdxf_" + GetParam() + ".dxf";
        ASSERT_TRUE(d.Load(path.c_str()));
        QImage image(1200, 900, QImage::Format_RGB32);
        image.fill(Qt::gray);
        CPainterSink sink(&image);
        CDxfPlot probe(d.GetHandle(), &sink);
        const DxfBox box = Extents(d, probe);
        ASSERT_LT(box.minX, box.maxX);
        DXF_VIEW v{};
        v.right = image.width() - 1;
        v.bottom = image.height() - 1;
        v.zoom = 1;
        v.scale = 0.95 * std::min(v.right / (box.maxX - box.minX), v.bottom / (box.maxY - box.minY));
        v.originX = box.minX - 0.025 * (box.maxX - box.minX);
        v.originY = box.minY - 0.025 * (box.maxY - box.minY);
        v.clipLeft = v.originX;
        v.clipBottom = v.originY;
        v.clipRight = v.originX + v.right / v.scale;
        v.clipTop = v.originY + v.bottom / v.scale;
        v.blackBackground = black;
        v.unitFactor = 1;
        ASSERT_TRUE(d.SetView(v));
        ASSERT_TRUE(d.Draw(&sink));
        sink.Painter().end();
        const QRgb background = black ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        int drawn = 0;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                drawn += image.pixel(x, y) != background;
        EXPECT_GT(drawn, 500) << GetParam();
        const std::string out =
            ArtifactsFolder() + "dxf_plot_" + GetParam() + (black ? "_black" : "_white") + ".png";
        EXPECT_TRUE(image.save(QString::fromStdString(out)));
    }
}

INSTANTIATE_TEST_SUITE_P(Dxf, PlotImages,
                         ::testing::Values("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"));

} // namespace
