// The release fixtures plotted into PNG files in the artifacts folder, for a person to look
// at; each plot must have drawn something of the drawing's colours.
#include "dxf/DxfDrawingWrapper.h"
#include "dxf/DxfPlot.h"
#include "platform/gdi/PainterSink.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{

// The box of the main list's entities that have one.
DxfBox Extents(CDxfDrawing& d, CDxfPlot& plot)
{
    // Starts inside out, so the first real box replaces all four sides. If no entity has a box it
    // stays inverted, which the caller detects by minX not being below maxX.
    DxfBox all{1e300, 1e300, -1e300, -1e300};
    DXF_ENTITY e;
    auto data = std::make_unique<DXF_ENTITY_DATA>();
    DxfContext ctx;
    for (int32_t id = DxfFindEntity(d.GetHandle(), nullptr, &e, data.get(), DXF_FIND_FIRST, nullptr, &ctx);
         id; id = DxfFindEntity(d.GetHandle(), nullptr, &e, data.get(), DXF_FIND_NEXT, nullptr, &ctx))
    {
        DxfBox b;
        // Dimensions do not count, so the framing follows the other entities alone.
        if (e.kind != DXF_DIMENSION && plot.EntityBox(e, *data, &b))
            all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
                   std::max(all.maxY, b.maxY)};
    }
    return all;
}

// The instantiation below registers this suite under the Dxf prefix, which keeps it apart from the
// plain test of the same suite name.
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
        // The smaller ratio wins, so the box fits both ways, with 5% to spare. A 100 by 100 box
        // gives min(11.99, 8.99) * 0.95 = 8.54 pixels per unit, so its height takes 854 of 899
        // pixels.
        v.scale = 0.95 * std::min(v.right / (box.maxX - box.minX), v.bottom / (box.maxY - box.minY));
        // Moves the origin out by half of the spare 5%, so the drawing does not touch the left and
        // bottom edges.
        v.originX = box.minX - 0.025 * (box.maxX - box.minX);
        v.originY = box.minY - 0.025 * (box.maxY - box.minY);
        v.clipLeft = v.originX;
        v.clipBottom = v.originY;
        // Turns the image size back into drawing units, so the clip rectangle matches the visible
        // area.
        v.clipRight = v.originX + v.right / v.scale;
        v.clipTop = v.originY + v.bottom / v.scale;
        v.blackBackground = black;
        v.unitFactor = 1;
        ASSERT_TRUE(d.SetView(v));
        ASSERT_TRUE(d.Draw(&sink));
        // Painting has to end before the pixels are read and the image is saved.
        sink.Painter().end();
        const QRgb background = black ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        int drawn = 0;
        // Samples every third pixel both ways, 400 * 300 = 120000 in all, of which more than 500
        // must differ from the background.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                drawn += image.pixel(x, y) != background;
        EXPECT_GT(drawn, 500) << GetParam();
        const std::string out =
            ArtifactsFolder() + "dxf_plot_" + GetParam() + (black ? "_black" : "_white") + ".png";
        EXPECT_TRUE(image.save(QString::fromStdString(out)));
    }
}

// Texts of each alignment code around a cross at their reference point, rotated ones and a
// wrapped MTEXT, large enough to judge their placement.
TEST(PlotImages, TextAlignmentsAroundTheirPoints)
{
    CDxfDrawing d;
    ASSERT_TRUE(d.Create());
    DXF_LAYER l{};
    std::strcpy(l.name, "0");
    l.color = 7;
    l.on = 1;
    d.AddLayer(l);
    d.SetLayer("0");
    const uint16_t codes[] = {0, 1, 2, 4, 256, 257, 258, 512, 513, 514, 768, 769, 770};
    for (int i = 0; i < 13; ++i)
    {
        // Four columns 45 units apart, with rows going down by 30: i = 5 lands at x = 65, y = 120.
        const double x = 20 + (i % 4) * 45, y = 150 - (i / 4) * 30;
        d.SetColor(1);
        d.AddLine(x - 2, y, x + 2, y);
        d.AddLine(x, y - 2, x, y + 2);
        d.SetColor(256);
        char text[32];
        std::snprintf(text, sizeof text, "Align %d", codes[i]);
        // Both point pairs get the centre of the cross, so the text's offset from it shows the
        // effect of the alignment code.
        d.AddText(text, x, y, x, y, 4, codes[i], i == 12 ? 30 : 0, i == 11 ? 0.6 : 0);
    }
    auto m = std::make_unique<DXF_TEXT_DATA>();
    // The doubled backslash leaves \P in the text, the MTEXT paragraph break. The width of 30 set
    // below makes longer paragraphs wrap as well.
    std::strcpy(m->text, "An MTEXT of three words\\Pwrapped at a width\\Pof thirty units");
    m->insert = {140, 60, 0};
    m->height = 3;
    m->width = 30;
    m->align = 0x300;
    DXF_ENTITY e{};
    e.kind = DXF_MTEXT;
    e.layerId = d.GetCurrentLayer();
    e.color = 5;
    e.ltscale = 1;
    d.AddEntity(0, e, m.get());
    QImage image(800, 700, QImage::Format_RGB32);
    CPainterSink sink(&image);
    DXF_VIEW v{};
    v.right = 799;
    v.bottom = 699;
    // With the origin left at zero, 4 pixels per unit show about 200 by 175 units, enough for the
    // grid, whose points reach x = 155 and y = 150.
    v.scale = 4;
    v.zoom = 1;
    // Limits far beyond the content, so clipping does not cut any text.
    v.clipLeft = v.clipBottom = -1e9;
    v.clipRight = v.clipTop = 1e9;
    v.unitFactor = 1;
    d.SetView(v);
    ASSERT_TRUE(d.Draw(&sink));
    sink.Painter().end();
    // The test itself checks only that drawing and saving succeed; the placement is judged by eye.
    EXPECT_TRUE(image.save(QString::fromStdString(ArtifactsFolder() + "dxf_plot_texts.png")));
}

// Each value completes a fixture's file name and the names of its two pictures, such as
// dxf_plot_R12_black.png.
INSTANTIATE_TEST_SUITE_P(Dxf, PlotImages,
                         ::testing::Values("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"));

} // namespace
