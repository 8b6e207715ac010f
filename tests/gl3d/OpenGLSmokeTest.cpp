// The 3D views draw through QOpenGLWidget, which needs a real X server (Xvfb with Mesa
// here); this proves that the path works.
#include <QGuiApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
class ClearWidget : public QOpenGLWidget, protected QOpenGLFunctions
{
protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override
    {
        glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};
} // namespace

TEST(OpenGL, WidgetRendersThroughTheDriver)
{
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    ClearWidget widget;
    widget.resize(64, 48);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QImage image = widget.grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(widget.isValid());
    QColor c = image.pixelColor(10, 10);
    EXPECT_EQ(c.red(), 255);
    EXPECT_NEAR(c.green(), 128, 1);
    EXPECT_EQ(c.blue(), 0);
}
