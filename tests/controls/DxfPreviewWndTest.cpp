// The DXF preview window: it paints the drawing through its view, black without a store,
// pans by dragging (left to right moves the drawing right) and stops a paint on Esc.
#include "controls/DxfPreviewWnd.h"
#include "dxf/DxfDrawingWrapper.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <cstring>
#include <string>

namespace
{

struct Preview
{
    CDxfDrawing drawing;
    CDxfPreviewWnd wnd;
    Preview()
    {
        drawing.Create();
        DXF_LAYER l{};
        std::strcpy(l.name, "0");
        l.color = 1;
        l.on = 1;
        drawing.AddLayer(l);
        drawing.SetLayer("0");
        DXF_VIEW v{};
        v.right = 199;
        v.bottom = 149;
        v.scale = 1;
        v.zoom = 2;
        v.clipLeft = v.clipBottom = -1e9;
        v.clipRight = v.clipTop = 1e9;
        v.unitFactor = 1;
        drawing.SetView(v);
        wnd.resize(200, 150);
        wnd.SetDrawing(&drawing);
        wnd.show();
    }
    QImage Shot() { return wnd.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The leftmost column holding a red pixel, -1 for none.
int RedColumn(const QImage& image)
{
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) == qRgb(255, 0, 0))
                return x;
    return -1;
}

TEST(DxfPreviewWnd, PaintsThroughTheViewAndPansWithTheDrag)
{
    Preview p;
    p.drawing.AddLine(10, 5, 10, 60); // a vertical line at pixel 20
    const QImage before = p.Shot();
    EXPECT_EQ(before.pixel(150, 10), qRgb(255, 255, 255)) << "white background";
    EXPECT_EQ(RedColumn(before), 20);
    before.save(QString::fromStdString(ArtifactsFolder() + "dxf_preview_before.png"));

    QTest::mousePress(&p.wnd, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(p.wnd.IsDragging());
    QTest::mouseMove(&p.wnd, QPoint(90, 70));
    QTest::mouseRelease(&p.wnd, Qt::LeftButton, {}, QPoint(90, 70));
    EXPECT_FALSE(p.wnd.IsDragging());
    DXF_VIEW v{};
    p.drawing.GetView(&v);
    EXPECT_DOUBLE_EQ(v.originX, -20) << "40 pixels at 2 pixels a unit";
    EXPECT_DOUBLE_EQ(v.originY, 10) << "screen y down, drawing y up";
    EXPECT_DOUBLE_EQ(v.rightX, -20 + 199 / 2.0);
    const QImage after = p.Shot();
    EXPECT_EQ(RedColumn(after), 60) << "dragged right, the drawing moved right";
    after.save(QString::fromStdString(ArtifactsFolder() + "dxf_preview_after.png"));

    // A move without a press does not pan.
    QTest::mouseMove(&p.wnd, QPoint(10, 10));
    p.drawing.GetView(&v);
    EXPECT_DOUBLE_EQ(v.originX, -20);
}

TEST(DxfPreviewWnd, BlackWithoutAStore)
{
    Preview p;
    p.drawing.Destroy();
    p.wnd.update();
    EXPECT_EQ(p.Shot().pixel(100, 75), qRgb(0, 0, 0));
}

TEST(DxfPreviewWnd, EscStopsAPaint)
{
    Preview p;
    // One line per pixel row, from the bottom up.
    for (int i = 0; i < 4000; ++i)
        p.drawing.AddLine(0, i / 40.0, 90, i / 40.0);
    QCoreApplication::postEvent(&p.wnd, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    const QImage shot = p.Shot();
    EXPECT_EQ(shot.pixel(50, 148), qRgb(255, 0, 0)) << "the first lines are drawn";
    EXPECT_EQ(shot.pixel(50, 2), qRgb(255, 255, 255)) << "the last are not";
    // Without Esc the next paint is whole.
    EXPECT_EQ(p.Shot().pixel(50, 2), qRgb(255, 0, 0));
}

} // namespace
