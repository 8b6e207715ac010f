// A picture of the scene kinds together, for a person to look at: a curved part, a
// smoothed solid with its crease lines, a fan polyline and a picture cut into two tiles,
// drawn from above and at an angle (PNG files in the artifacts folder and /tmp).
#include "TempDir.h"
#include "core/Globals.h"
#include "elements/SceneData3D.h"
#include "scene3d/SceneDevice3D.h"
#include "stl/StlSolid.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// A closed cylinder of radius r and height h standing on z = 0 at (cx, cy): smooth sides,
// sharp rims.
void Cylinder(CFacetList3D& list, double cx, double cy, double r, double h, int n)
{
    const auto at = [&](int i, double z)
    { return CPoint3D(cx + r * std::cos(2 * kPi * i / n), cy + r * std::sin(2 * kPi * i / n), z); };
    const CPoint3D bottom(cx, cy, 0), top(cx, cy, h);
    for (int i = 0; i < n; ++i)
    {
        const auto add = [&](const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
        {
            CFacet3D* f = list.AddNew();
            f->p[0] = a, f->p[1] = b, f->p[2] = c;
        };
        add(at(i, 0), at(i + 1, 0), at(i + 1, h));
        add(at(i, 0), at(i + 1, h), at(i, h));
        add(top, at(i, h), at(i + 1, h));
        add(bottom, at(i + 1, 0), at(i, 0));
    }
}

class ScenePicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        surface.setFormat(format);
        surface.create();
        context.setFormat(format);
        ASSERT_TRUE(context.create());
        ASSERT_TRUE(context.makeCurrent(&surface));
        saved = g_strRasterFolder;
        g_strRasterFolder = dir.path().c_str();
    }
    void TearDown() override
    {
        g_strRasterFolder = saved;
        context.doneCurrent();
    }

    TempDir dir;
    QOffscreenSurface surface;
    QOpenGLContext context;
    CString saved;
};
} // namespace

TEST_F(ScenePicture, TheKindsTogetherFromAboveAndAtAnAngle)
{
    CSceneData3D data;
    CGroup3D* g = data.groups.FindOrAdd("Picture", true);

    // A picture of 1500 x 600 pixels: two tiles; left half yellow, right half blue with a
    // red band along its bottom.
    QImage img(1500, 600, QImage::Format_Indexed8);
    img.setColorTable({qRgb(250, 220, 40), qRgb(40, 90, 220), qRgb(220, 30, 30)});
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1500; ++x)
            img.setPixel(x, y, y > 500 ? 2 : (x < 750 ? 0 : 1));
    ASSERT_TRUE(img.save(QString::fromStdString(dir.file("plan.png"))));
    ASSERT_TRUE(
        g->AddImagePlaneSet()->AddImageXY(dir.file("plan.png").c_str(), {-100, 40, 0}, {200, -80, 0}, -2));

    // A curved part: a half pipe along x.
    CPart3D* part = g->parts.AddNew();
    part->color = RGB(230, 120, 40);
    for (int i = 0; i < 12; ++i)
    {
        const double a0 = kPi * i / 12, a1 = kPi * (i + 1) / 12;
        const CPoint3D p0(-80, -50 + 20 * std::cos(a0), 20 * std::sin(a0)),
            p1(-80, -50 + 20 * std::cos(a1), 20 * std::sin(a1));
        const CPoint3D q0(-20, p0.y, p0.z), q1(-20, p1.y, p1.z);
        CFacet3D* f = part->facets.AddNew();
        f->p[0] = p0, f->p[1] = q0, f->p[2] = q1;
        f = part->facets.AddNew();
        f->p[0] = p0, f->p[1] = q1, f->p[2] = p1;
    }

    // A smoothed solid with its crease lines, from an STL solid.
    CStlSolid mesh;
    Cylinder(mesh.facets, 60, 0, 25, 40, 24);
    CSolid3D* solid = g->solids.AddNew();
    solid->color = RGB(120, 200, 120);
    solid->SetFacets(&mesh, FALSE);
    EXPECT_EQ(solid->edgeStarts.GetSize(), 48) << "the two rims, the sides smooth";

    // A fan polyline: a hexagon.
    CPolyline3D* fan = g->polylines.AddNew();
    fan->mode = 2;
    fan->color = RGB(200, 60, 200);
    fan->vertices.Add(140, -40, 5);
    for (int i = 0; i <= 6; ++i)
        fan->vertices.Add(140 + 25 * std::cos(2 * kPi * i / 6), -40 + 25 * std::sin(2 * kPi * i / 6), 5);

    CSceneDevice3D device;
    ASSERT_TRUE(device.Create());
    CLight3D light;
    light.direction = QVector3D(0.3f, 0.5f, -1);
    device.SetLight(light);
    const int size = 512;
    QOpenGLExtraFunctions* gl = context.extraFunctions();
    struct View
    {
        const char* name;
        QVector3D eye, up;
        bool ortho;
    };
    const View views[] = {{"top", {40, -20, 400}, {0, 1, 0}, true},
                          {"angle", {-180, -380, 260}, {0, 0, 1}, false}};
    for (const View& view : views)
    {
        QMatrix4x4 p, v;
        if (view.ortho)
            p.ortho(-160, 240, -220, 180, 1, 1000);
        else
            p.perspective(40, 1, 10, 3000);
        v.lookAt(view.eye, {40, -20, 0}, view.up);
        device.SetCamera(p * v, view.eye);
        QOpenGLFramebufferObjectFormat f;
        f.setAttachment(QOpenGLFramebufferObject::Depth);
        f.setSamples(0);
        QOpenGLFramebufferObject fbo(size, size, f);
        ASSERT_TRUE(fbo.bind());
        gl->glViewport(0, 0, size, size);
        gl->glClearColor(1, 1, 1, 1);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glDepthFunc(GL_LEQUAL);
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The frame keeps no alpha of its own, as the screen's does not.
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        device.InitMaterials(data);
        ASSERT_TRUE(device.RestoreDeviceObjects(data, 255));
        device.Render(data, QMatrix4x4(), 255, 0, 0);
        // The frame's alpha is not shown (the line material's is 0).
        const QImage image = fbo.toImage().convertToFormat(QImage::Format_RGB32);
        fbo.release();
        const std::string name = std::string("scene_kinds_") + view.name + ".png";
        EXPECT_TRUE(image.save(QString::fromStdString(ArtifactsFolder() + name)));
        image.save(QString::fromStdString("/tmp/h85_" + name));
        if (view.ortho)
        {
            // World (x, y) to pixel in the top view, centred on (40, -20).
            const auto px = [&](double x) { return int((x - 40 + 160) / 400 * size); };
            const auto py = [&](double y) { return int((180 - (y + 20)) / 400 * size); };
            const auto at = [&](double x, double y) { return image.pixel(px(x), py(y)); };
            const QRgb yellow = at(-90, 30), blue = at(190, 30);
            EXPECT_GT(qRed(yellow), 200) << "the left tile";
            EXPECT_GT(qBlue(blue), 180) << "the right tile";
            EXPECT_GT(qRed(at(100, -35)), 180) << "the red band at the picture's bottom, y = -b";
            EXPECT_LT(qGreen(at(100, -35)), 80);
            int darkest = 255;
            const int cx = px(85), cy = py(0);
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    darkest = std::min(darkest, qGray(image.pixel(cx + dx, cy + dy)));
            EXPECT_LT(darkest, 60) << "the rim's crease line";
        }
    }
}
