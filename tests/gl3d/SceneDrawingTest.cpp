// Drawing of the scene objects through OpenGL into a framebuffer object (Mesa under Xvfb),
// checked by pixels of asymmetric scenes: a facet of each kind opaque and translucent from
// both sides, each mirror flag and both, edge lines over the surface, the highlight after
// the alpha update, and a wing scene file drawn. A picture of the kinds together is saved
// for a person to look at.
#include "SceneFixture.h"
#include "TempDir.h"
#include "core/Globals.h"
#include "elements/SceneData3D.h"
#include "platform/ui/MessageBox.h"
#include "scene3d/SceneDevice3D.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

namespace
{
// Draw renders into a 64 by 64 image unless told otherwise. The 20 units of the views then give
// 3.2 pixels per unit.
constexpr int kSize = 64;

class SceneDrawing : public ::testing::Test
{
protected:
    // The context must be current before the device is created, since OpenGL calls act on the
    // current context. A failed ASSERT ends SetUp, and the test body is then skipped while
    // TearDown still runs. Ending in Top gives every test a camera and a light to start from.
    void SetUp() override
    {
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        m_surface.setFormat(format);
        m_surface.create();
        m_context.setFormat(format);
        ASSERT_TRUE(m_context.create());
        ASSERT_TRUE(m_context.makeCurrent(&m_surface));
        // Version 3.3 counts as 33 here. Qt may hand out a context of another version than the one
        // asked for, so the version actually got is checked.
        ASSERT_GE(m_context.format().majorVersion() * 10 + m_context.format().minorVersion(), 33);
        m_device = std::make_unique<CSceneDevice3D>();
        ASSERT_TRUE(m_device->Create());
        Top();
    }
    void TearDown() override
    {
        // The device goes while its context is still current. Left to the destructor, it would go
        // after the context, because members are destroyed in reverse order of declaration.
        m_device.reset();
        m_context.doneCurrent();
    }
    // Looking down on z = 0, x to the right, y up; 20 units across.
    void Top()
    {
        QMatrix4x4 p, v;
        p.ortho(-10, 10, -10, 10, -100, 100);
        v.lookAt({0, 0, 50}, {0, 0, 0}, {0, 1, 0});
        m_device->SetCamera(p * v, {0, 0, 50});
        m_bottom = false;
        CLight3D light;
        light.direction = QVector3D(0.2f, 0.3f, -1);
        m_device->SetLight(light);
    }
    // Looking up from below: x runs to the left on screen.
    void Bottom()
    {
        QMatrix4x4 p, v;
        p.ortho(-10, 10, -10, 10, -100, 100);
        v.lookAt({0, 0, -50}, {0, 0, 0}, {0, 1, 0});
        m_device->SetCamera(p * v, {0, 0, -50});
        m_bottom = true;
    }
    // With transparent planes set the alpha goes through the cascade's update first.
    QImage Draw(CSceneData3D& data, int alpha = 255, int size = kSize, int transparentPlanes = -1)
    {
        QOpenGLFramebufferObjectFormat f;
        f.setAttachment(QOpenGLFramebufferObject::Depth);
        QOpenGLFramebufferObject fbo(size, size, f);
        EXPECT_TRUE(fbo.bind());
        QOpenGLExtraFunctions* gl = m_context.extraFunctions();
        gl->glViewport(0, 0, size, size);
        gl->glClearColor(1, 1, 1, 1);
        gl->glClearDepthf(1);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glDepthFunc(GL_LEQUAL);
        // An earlier call leaves alpha writing switched off, and glClear obeys the colour mask.
        // All four channels are therefore opened before the clear, and alpha is closed again after
        // it.
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The frame keeps no alpha of its own, as the screen's does not.
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        m_device->InitMaterials(data);
        EXPECT_TRUE(m_device->RestoreDeviceObjects(data, alpha));
        if (transparentPlanes >= 0)
            m_device->SetAlpha(data, alpha, transparentPlanes);
        transparentPlanes = std::max(transparentPlanes, 0);
        // The passes run from 0 up to and including the higher of the two limits, so pass 0 is
        // drawn even when both are 0.
        const int passes = std::max(data.highestOwnDrawPass, data.highestSceneDrawPass);
        for (int pass = 0; pass <= passes; ++pass)
            m_device->Render(data, QMatrix4x4(), alpha, transparentPlanes, pass);
        gl->glFinish();
        // The frame's alpha is not shown (the line material's is 0).
        QImage image = fbo.toImage().convertToFormat(QImage::Format_RGB32);
        fbo.release();
        return image;
    }
    // The pixel over a point of z = 0.
    QRgb At(const QImage& image, double x, double y) const
    {
        const double sx = m_bottom ? -x : x;
        const int px = int((sx + 10) / 20 * image.width()), py = int((10 - y) / 20 * image.height());
        return image.pixel(px, py);
    }

    std::unique_ptr<CSceneDevice3D> m_device;
    bool m_bottom = false;

private:
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
};

// A triangle in x, y > 0, counter-clockwise seen from above.
void Triangle(CFacetList3D& list, double z = 0)
{
    CFacet3D* f = list.AddNew();
    f->p[0] = CPoint3D(1, 1, z), f->p[1] = CPoint3D(8, 1, z), f->p[2] = CPoint3D(1, 8, z);
}

// An unscoped enum, so the traces and failure messages print it as 0, 1 or 2.
enum Kind
{
    kPart,
    kSolid,
    kPolyline,
};

// One object of the kind holding the triangle.
void AddObject(CSceneData3D& data, Kind kind, int doubleSided, int cullCounterClockwise, COLORREF colour)
{
    CGroup3D* g = data.groups.FindOrAdd("Test", true);
    switch (kind)
    {
    case kPart:
    {
        CPart3D* p = g->parts.AddNew();
        p->color = colour, p->doubleSided = doubleSided;
        Triangle(p->facets);
        break;
    }
    case kSolid:
    {
        CSolid3D* s = g->solids.AddNew();
        s->color = colour, s->doubleSided = doubleSided, s->cullCounterClockwise = cullCounterClockwise;
        Triangle(s->ownFacets);
        break;
    }
    case kPolyline:
    {
        CPolyline3D* l = g->polylines.AddNew();
        l->color = colour, l->doubleSided = doubleSided, l->cullCounterClockwise = cullCounterClockwise;
        l->vertices.Add(1, 1, 0), l->vertices.Add(8, 1, 0), l->vertices.Add(1, 8, 0);
        break;
    }
    }
}

// Adds up how far the three channels are from the white background. The sum must be over 30: (245,
// 245, 245) gives exactly 30 and still counts as background.
bool Drawn(QRgb p)
{
    return std::abs(qRed(p) - 255) + std::abs(qGreen(p) - 255) + std::abs(qBlue(p) - 255) > 30;
}
} // namespace

TEST_F(SceneDrawing, AFacetOfEachKindOpaqueAndTranslucentFromBothSides)
{
    struct Case
    {
        const char* what;
        Kind kind;
        int doubleSided, cullCcw, alpha;
        bool fromTop, fromBottom;
    };
    // The triangle is counter-clockwise from above and clockwise from below. A translucent solid
    // culling counter-clockwise therefore shows only from below, and one culling clockwise only
    // from above. The kinds differ when opaque and one-sided: the part is seen from below only,
    // the polyline from both sides.
    const Case cases[] = {
        {"part opaque", kPart, 1, 1, 255, true, true},
        {"part translucent", kPart, 1, 1, 128, false, true},
        {"part one-sided opaque", kPart, 0, 1, 255, false, true},
        {"solid opaque", kSolid, 1, 1, 255, true, true},
        {"solid translucent", kSolid, 1, 1, 128, false, true},
        {"solid translucent culling clockwise", kSolid, 1, 0, 128, true, false},
        {"polyline opaque", kPolyline, 1, 1, 255, true, true},
        {"polyline translucent", kPolyline, 1, 1, 128, true, true},
        {"polyline one-sided opaque", kPolyline, 0, 1, 255, true, true},
        {"polyline one-sided translucent", kPolyline, 0, 1, 128, false, true},
        {"polyline one-sided translucent culling clockwise", kPolyline, 0, 0, 128, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CSceneData3D data;
        AddObject(data, c.kind, c.doubleSided, c.cullCcw, RGB(0, 0, 220));
        for (bool bottom : {false, true})
        {
            // The view also tells At which way x runs, so the same scene points are checked from
            // both sides.
            bottom ? Bottom() : Top();
            const QImage image = Draw(data, c.alpha);
            EXPECT_EQ(Drawn(At(image, 2, 2)), bottom ? c.fromBottom : c.fromTop)
                << (bottom ? "below " : "above ") << std::hex << At(image, 2, 2);
            EXPECT_FALSE(Drawn(At(image, 7, 7))) << "outside the triangle";
            EXPECT_FALSE(Drawn(At(image, -2, 2))) << "no copy on the other side";
            if (c.alpha < 255 && Drawn(At(image, 2, 2)) && !bottom)
            {
                // The object's own colour has no red, so red here comes from the background. Plain
                // blending at alpha 128 leaves about 127 of white's 255.
                EXPECT_GT(qRed(At(image, 2, 2)), 60) << "the white shows through";
            }
            // Draw restores the device objects on each call, so those of this view are given up
            // before the other view is drawn.
            m_device->InvalidateDeviceObjects(data);
        }
    }
}

// Copies with x (y) negated; with both flags three copies and never the diagonal one.
TEST_F(SceneDrawing, MirroredCopies)
{
    struct Case
    {
        int mirrorX, mirrorY, alpha;
        bool bottom;
        bool q1, q2, q3, q4; // (+,+), (-,+), (-,-), (+,-)
    };
    // Negating one axis reverses the winding of a copy, yet the copies are expected to be culled
    // like the original. With both flags at alpha 128, nothing shows from above and all three show
    // from below.
    const Case cases[] = {
        {0, 0, 255, false, true, false, false, false},  {1, 0, 255, false, true, true, false, false},
        {0, 1, 255, false, true, false, false, true},   {1, 1, 255, false, true, true, false, true},
        {1, 1, 128, false, false, false, false, false}, {1, 1, 128, true, true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.mirrorX << c.mirrorY << " alpha " << c.alpha << " below " << c.bottom);
        for (Kind kind : {kPart, kSolid, kPolyline})
        {
            CSceneData3D data;
            AddObject(data, kind, 1, 1, RGB(200, 0, 0));
            CGroup3D* g = data.groups.GetAt(0);
            g->SetDrawMirrorX(c.mirrorX);
            g->SetDrawMirrorY(c.mirrorY);
            c.bottom ? Bottom() : Top();
            const QImage image = Draw(data, c.alpha);
            if (kind == kPolyline && c.alpha < 255 && !c.bottom)
            {
                // A double-sided polyline is not culled.
                EXPECT_TRUE(Drawn(At(image, 2, 2)));
                // Only the original is checked in this case, since the expected values in the
                // table are those for culled kinds.
                continue;
            }
            EXPECT_EQ(Drawn(At(image, 2, 2)), c.q1) << kind;
            EXPECT_EQ(Drawn(At(image, -2, 2)), c.q2) << kind;
            EXPECT_EQ(Drawn(At(image, -2, -2)), c.q3) << kind;
            EXPECT_EQ(Drawn(At(image, 2, -2)), c.q4) << kind;
        }
    }
}

TEST_F(SceneDrawing, EdgeLinesOverTheSurface)
{
    for (Kind kind : {kPart, kSolid, kPolyline})
    {
        SCOPED_TRACE(kind);
        CSceneData3D data;
        CGroup3D* g = data.groups.FindOrAdd("Lines", true);
        const CPoint3D a(-9, -9, 0), b(9, -9, 0), c(9, 9, 0), d(-9, 9, 0);
        // Splits the square into two triangles along the diagonal from a to c, both
        // counter-clockwise from above. The polyline below lists the same six corners in a row.
        const auto square = [&](CFacetList3D& list)
        {
            CFacet3D* f = list.AddNew();
            f->p[0] = a, f->p[1] = b, f->p[2] = c;
            f = list.AddNew();
            f->p[0] = a, f->p[1] = c, f->p[2] = d;
        };
        // These point into the object made below, so they are good only while data lives. Each
        // entry in starts pairs with the one at the same index in ends.
        CPointList3D* starts = nullptr;
        CPointList3D* ends = nullptr;
        if (kind == kPart)
        {
            CPart3D* p = g->parts.AddNew();
            p->color = RGB(255, 255, 255);
            square(p->facets);
            starts = &p->lineStarts, ends = &p->lineEnds;
        }
        else if (kind == kSolid)
        {
            CSolid3D* s = g->solids.AddNew();
            s->color = RGB(255, 255, 255);
            square(s->ownFacets);
            starts = &s->edgeStarts, ends = &s->edgeEnds;
        }
        else
        {
            CPolyline3D* l = g->polylines.AddNew();
            l->color = RGB(255, 255, 255);
            for (const CPoint3D& p : {a, b, c, a, c, d})
                l->vertices.AddCopy(p);
            starts = &l->lineStarts, ends = &l->lineEnds;
        }
        // A line across the middle, at the surface's own depth.
        starts->Add(-9, 0.3, 0);
        ends->Add(9, 0.3, 0);
        const QImage image = Draw(data);
        // 9.7 / 20 * 64 is 31.04, so the line falls in row 31. At y = 0 it would be 32.0, right on
        // the border between two rows.
        const int row = int((10 - 0.3) / 20 * kSize);
        int dark = 0;
        for (int x = 8; x < kSize - 8; ++x)
            dark += qGray(image.pixel(x, row)) < 40;
        // The loop looks at 48 pixels, columns 8 to 55, well inside the line's ends at about 3.2
        // and 60.8. Two of them may miss, so 46 must be dark.
        EXPECT_GE(dark, kSize - 16 - 2) << "the line stays in front of its surface";
        EXPECT_GT(qGray(At(image, 0, 5)), 100) << "the surface elsewhere";
    }
}

// A part and a polyline turn red with the alpha update; a solid already when its buffers
// are made (it recolours them then).
TEST_F(SceneDrawing, HighlightShowsAfterTheAlphaUpdate)
{
    for (Kind kind : {kPart, kSolid, kPolyline})
    {
        SCOPED_TRACE(kind);
        CSceneData3D data;
        AddObject(data, kind, 1, 1, RGB(0, 0, 255));
        CGroup3D* g = data.groups.GetAt(0);
        if (kind == kPart)
            g->parts.GetAt(0)->highlighted = 1;
        else if (kind == kSolid)
            g->solids.GetAt(0)->highlighted = 1;
        else
        {
            // Flipped so that it faces the light above.
            g->polylines.GetAt(0)->highlighted = 1;
            g->polylines.GetAt(0)->flip = 1;
        }
        QImage image = Draw(data);
        if (kind == kSolid)
        {
            EXPECT_LT(qBlue(At(image, 2, 2)), 60) << "red at once";
        }
        else
        {
            EXPECT_GT(qBlue(At(image, 2, 2)), 100) << "still the own colour";
        }
        // The second picture is made by hand, because Draw would set up the materials and restore
        // the device objects again. This way the update is seen on the objects that already exist.
        m_device->SetAlpha(data, 255, 0);
        QOpenGLFramebufferObjectFormat f;
        f.setAttachment(QOpenGLFramebufferObject::Depth);
        QOpenGLFramebufferObject fbo(kSize, kSize, f);
        fbo.bind();
        QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
        gl->glViewport(0, 0, kSize, kSize);
        gl->glClearColor(1, 1, 1, 1);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The frame keeps no alpha of its own, as the screen's does not.
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        m_device->Render(data, QMatrix4x4(), 255, 0, 0);
        image = fbo.toImage().convertToFormat(QImage::Format_RGB32);
        fbo.release();
        const QRgb p = At(image, 2, 2);
        EXPECT_GT(qRed(p), 170) << "red after the alpha update";
        EXPECT_LT(qBlue(p), 60);
    }
}

// Translucency through the cascade: with transparent planes the objects stay opaque.
TEST_F(SceneDrawing, TransparentPlanesKeepTheObjectsOpaque)
{
    for (int planes : {0, 1})
    {
        CSceneData3D data;
        AddObject(data, kPart, 1, 1, RGB(0, 0, 220));
        // A translucent part is culled from above, so only this view can tell translucent from
        // opaque.
        Bottom();
        // Both runs pass through SetAlpha, as 0 is not the skipping value. At alpha 100 plain
        // blending leaves about 155 of the white's red, and an opaque part leaves none.
        const QRgb p = At(Draw(data, 100, kSize, planes), 2, 2);
        if (planes)
        {
            EXPECT_LT(qRed(p), 30) << "opaque";
        }
        else
        {
            EXPECT_GT(qRed(p), 100) << "translucent: the white shows through";
        }
    }
}

TEST_F(SceneDrawing, AWingSceneFileLoadsAndDraws)
{
    TempDir dir;
    // Any message box raised while loading is answered with IDOK at once, so the test doesn't wait
    // for a person.
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    WriteWholeFile(dir.file("wing.qsx"), scenefixture::FixtureBytes("wing.qsxt"));
    CSceneData3D data;
    ASSERT_TRUE(data.AddScene()->Load(dir.file("wing.qsx").c_str()));
    QMatrix4x4 p, v;
    p.ortho(-150, 350, -150, 350, -1000, 1000);
    v.lookAt({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
    m_device->SetCamera(p * v, {0, 0, 100});
    const QImage image = Draw(data, 255, 128);
    // The skin spans x 10..110, y 20..320 after its placement, and its X mirror the other
    // side of x = 0.
    const auto pixel = [&](double x, double y)
    { return image.pixel(int((x + 150) / 500 * 128), int((350 - y) / 500 * 128)); };
    EXPECT_TRUE(Drawn(pixel(60, 150)));
    EXPECT_TRUE(Drawn(pixel(-60, 150))) << "its X mirror";
    EXPECT_FALSE(Drawn(pixel(200, 150)));
    // This point would lie inside a Y mirror of the skin, so it also shows that only the X mirror
    // is drawn.
    EXPECT_FALSE(Drawn(pixel(60, -100)));
    // The handler is set outside the fixture and would otherwise stay in place for later tests.
    SetMessageBoxHandler({});
}
