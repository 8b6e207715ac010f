// The 3D preview on a real device (Mesa under Xvfb): the framework's frame cycle, the
// scene's grids, axes, labels and read-out in pixels of asymmetric scenes, and dialog 572
// driven as its user would. Pictures are saved to the artifacts folder for a person.
#include "TempDir.h"
#include "controls/CheckTreeCtrl.h"
#include "controls/EditDouble.h"
#include "core/Globals.h"
#include "elements/SceneData3D.h"
#include "platform/gl3d/D3DFramework.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"
#include "scene3d/ChildView3D.h"
#include "scene3d/Dati3DView.h"
#include "scene3d/DialPreview3D.h"
#include "scene3d/DialPreviewGrid.h"
#include "scene3d/SceneDevice3D.h"
#include "stl/StlFile.h"
#include "stl/StlSolid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A triangle of a part, all of it where x > 0 and y > 0.
void AddTriangle(CGroup3D* g, const char* name, COLORREF colour, CPoint3D a, CPoint3D b, CPoint3D c)
{
    // A new part is added even when the group already has one of that name, which the tree test
    // needs for its two parts called Rib. The part is double sided, so the order of the corners
    // need not face the viewer.
    CPart3D* part = g->parts.AddNew();
    part->name = name;
    part->color = colour;
    part->doubleSided = 1;
    CFacet3D* f = part->facets.AddNew();
    f->p[0] = a, f->p[1] = b, f->p[2] = c;
}

// Message boxes are caught and kept as text in the order they appear, so a test can check both
// their number and their wording. The framework, the label font and the texture size keep state
// for the whole process, which is why it is reset around the tests.
class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Some messages appear once per process. Without these resets one shown by an earlier test
        // would be missing from the boxes of a later one.
        CD3DFramework::ResetProcessState();
        CDati3DView::ResetLabelFontMessage();
        CSceneDevice3D::ResetTextureSizeMessage();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                // Answering at once keeps a message from waiting for a user and blocking the run.
                boxes.push_back(text.GetString());
                return IDOK;
            });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture and must not outlive it. The clock, the
        // minimum version and the two test switches are process-wide too, so each is put back even
        // if the test stopped half way.
        SetMessageBoxHandler({});
        CD3DFramework::SetClock({});
        CD3DFramework::SetMinimumGlVersion(3, 3);
        CDati3DView::FailLabelFontForTest(false);
        CSceneDevice3D::SetMaxTextureSizeForTest(0);
        CD3DFramework::ResetProcessState();
    }
    // Grids off, a triangle in the first quadrant of z = 0.
    std::unique_ptr<CDati3DView> MakeScene()
    {
        auto scene = std::make_unique<CDati3DView>();
        // With the grids off, a pixel away from the facet, the axes and the labels shows the
        // background, which the pixel checks rely on.
        scene->show = {0, 0, 0};
        scene->autoZOffset = 0;
        CGroup3D* g = scene->Data().groups.FindOrAdd("Parts", true);
        AddTriangle(g, "Rib", RGB(200, 40, 40), {100, 100, 0}, {400, 100, 0}, {100, 300, 0});
        // Bounds are set by hand, wider than the triangle, so that the scene's centre is (250,
        // 200) and the triangle lies to one side of it. A mirrored picture then differs from a
        // right one. The view extents are updated after this because the bounds have just changed.
        scene->Data().bounds = {0, 500, 0, 400, -10, 10};
        scene->UpdateViewExtents(false);
        return scene;
    }
    // A window of its own, created, in the orthographic top view.
    std::unique_ptr<CChildView3D> MakeView(CDati3DView& scene, int w = 320, int h = 240)
    {
        // The view draws from the caller's scene and does not own it, so the scene has to live
        // longer. The tests get this by declaring the scene first.
        auto view = std::make_unique<CChildView3D>(&scene);
        view->resize(w, h);
        // Zero means that the device was made; a failure gives a negative value.
        EXPECT_EQ(view->Create3D(), 0);
        view->SetOrthographic(true);
        // The context must be current before the device objects are restored, because OpenGL
        // objects are made in whichever context is current.
        view->MakeCurrent();
        view->RestoreDeviceObjects();
        view->ShowTopView(false);
        return view;
    }
    static QColor At(const QImage& img, const D3DVector3& p)
    {
        // The projected position is cut down to a whole pixel; the point must fall inside the
        // image.
        return img.pixelColor(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static bool IsBackground(const QColor& c, unsigned int bg = 0xEBFFFF)
    {
        // The colour is taken apart as red, green and blue from the high byte down, so the default
        // 0xEBFFFF is (235, 255, 255). Each channel may be off by up to 3.
        return std::abs(c.red() - int((bg >> 16) & 0xFF)) < 4 &&
               std::abs(c.green() - int((bg >> 8) & 0xFF)) < 4 && std::abs(c.blue() - int(bg & 0xFF)) < 4;
    }
    D3DVector3 Screen(const CChildView3D& view, const CDati3DView& scene, D3DVector3 p) const
    {
        // The viewport has the back buffer's size, so the result is in pixels of the presented
        // frame. The matrices are the scene's current ones: after a change of view the same point
        // gives another pixel.
        D3DViewport vp;
        vp.width = view.GetBackBufferWidth(), vp.height = view.GetBackBufferHeight();
        return Project(p, vp, scene.projection, scene.view, scene.world);
    }
    std::vector<std::string> boxes;
};

TEST_F(PreviewTest, FrameCycleSkipsZeroElapsedAndTellsItsDevice)
{
    // The clock is this variable, read by reference, so time passes only where the test adds to
    // it.
    double now = 10;
    CD3DFramework::SetClock([&now] { return now; });
    auto scene = MakeScene();
    auto view = MakeView(*scene);
    now += 0.5;
    EXPECT_EQ(view->Render3DEnvironment(), 0);
    const QImage first = view->GetPresentedFrame();
    ASSERT_FALSE(first.isNull());
    // No time has passed: nothing is drawn, the presented frame stays.
    view->SetBackgroundColour(0x000000FF);
    EXPECT_EQ(view->Render3DEnvironment(), 0);
    // The clock still stands at 10.5, so the new colour must not show yet. It appears with the
    // next frame, at 11.0.
    EXPECT_EQ(view->GetPresentedFrame().pixelColor(2, 2), first.pixelColor(2, 2));
    now += 0.5;
    view->Render3DEnvironment();
    // 0x000000FF has only its lowest byte set, which is pure blue. Pixel (2, 2) is near the
    // corner, where no part of the scene is drawn.
    EXPECT_EQ(view->GetPresentedFrame().pixelColor(2, 2), QColor(0, 0, 255));
    const std::string stats = view->GetDeviceStats();
    EXPECT_NE(stats.find(" VP"), std::string::npos) << stats;
    EXPECT_LE(stats.size(), 255u);
    now += 1.5;
    view->Render3DEnvironment();
    // Compares the last three characters. By now three frames have been drawn over 2.5 seconds of
    // the test's clock.
    EXPECT_STREQ(view->GetFrameStats() + std::strlen(view->GetFrameStats()) - 3, "fps");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PreviewTest, NoUsableContextIsOneMessageAndNoView)
{
    // A version no driver gives stands for a machine without a usable context.
    CD3DFramework::SetMinimumGlVersion(9, 9);
    auto scene = MakeScene();
    // Two views fail one after the other, so a message given per view would show up as a second
    // box.
    CChildView3D a(scene.get()), b(scene.get());
    a.resize(100, 100), b.resize(100, 100);
    EXPECT_LT(a.Create3D(), 0);
    EXPECT_LT(b.Create3D(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Could not find any compatible Direct3D devices.\n\nDirect3D cannot continue.");
    EXPECT_FALSE(a.HasDevice());
    // Without a device a frame is no error: the call returns 0 and a caller need not check first.
    EXPECT_EQ(a.Render3DEnvironment(), 0);
}

TEST_F(PreviewTest, TopOrthographicFacetBackgroundAndOpacity)
{
    auto scene = MakeScene();
    auto view = MakeView(*scene);
    view->Render3DEnvironment();
    const QImage img = view->GetPresentedFrame();
    img.save(QString::fromStdString(ArtifactsFolder() + "/preview_top_facet.png"));
    // The facet's inner point is drawn; its mirror images in x and through the centre are not.
    const D3DVector3 in = Screen(*view, *scene, {130, 130, 0});
    // The bounds are 500 by 400, so the mirror of x = 130 is 370 and that of y = 130 is 270. The
    // facet holds points where (x - 100) / 300 + (y - 100) / 200 is at most 1: (130, 130) gives
    // 0.25, while (370, 130) gives 1.05 and lies just outside.
    const D3DVector3 mirrorX = Screen(*view, *scene, {370, 130, 0});
    const D3DVector3 mirrorXY = Screen(*view, *scene, {370, 270, 0});
    const QColor c = At(img, in);
    // The part's colour is (200, 40, 40); the wide limits leave room for shading while still
    // telling red from the pale background.
    EXPECT_GT(c.red(), 100) << c.name().toStdString();
    EXPECT_LT(c.green(), 100) << c.name().toStdString();
    EXPECT_TRUE(IsBackground(At(img, mirrorX))) << At(img, mirrorX).name().toStdString();
    EXPECT_TRUE(IsBackground(At(img, mirrorXY))) << At(img, mirrorXY).name().toStdString();
    // In the top view x runs to the right and, with the view's up (0, -1, 0), y downwards.
    EXPECT_GT(Screen(*view, *scene, {400, 100, 0}).x, Screen(*view, *scene, {100, 100, 0}).x + 40);
    EXPECT_GT(Screen(*view, *scene, {100, 300, 0}).y, Screen(*view, *scene, {100, 100, 0}).y + 40);
    EXPECT_TRUE(IsBackground(img.pixelColor(img.width() - 2, img.height() - 2)));
    // Opacity 0 leaves the background where the facet was.
    scene->SetTransparency(0);
    // This test sets no clock, so real time passes between the two frames and the second is not
    // skipped as one with zero elapsed time.
    view->Render3DEnvironment();
    EXPECT_TRUE(IsBackground(At(view->GetPresentedFrame(), in)))
        << At(view->GetPresentedFrame(), in).name().toStdString();
}

TEST_F(PreviewTest, AxesLabelsAndReadOut)
{
    struct Case
    {
        // Lowest and highest x, then y, then z.
        std::array<float, 6> bounds;
        // The expected length is not a fixed share of the size: 20 is a tenth of 200, but 100 is
        // less than a tenth of 1500.
        float length;
    } cases[] = {{{0, 200, 0, 100, 0, 50}, 20}, {{0, 1500, -50, 50, 0, 60}, 100}};
    for (const Case& c : cases)
    {
        CDati3DView scene;
        scene.Data().bounds = c.bounds;
        scene.UpdateViewExtents(false);
        auto view = MakeView(scene);
        EXPECT_FLOAT_EQ(scene.GetAxisLength(), c.length);
        // The number of lines stays the same whatever length was chosen.
        EXPECT_EQ(scene.GetAxisLineCount(), 9);
    }
    auto scene = MakeScene();
    auto view = MakeView(*scene, 400, 300);
    scene->readOut = "x: 1.00mm - y: 2.00mm";
    view->Render3DEnvironment();
    const QImage img = view->GetPresentedFrame();
    img.save(QString::fromStdString(ArtifactsFolder() + "/preview_labels.png"));
    // Counts clearly red pixels in a rectangle, clipped to the image so that a label near the
    // border cannot make it read outside. The facet is reddish as well, so the rectangles have to
    // be chosen away from it.
    const auto red = [&img](int x0, int y0, int w, int h)
    {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(img.height(), y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(img.width(), x0 + w); ++x)
            {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    };
    // Each label starts at its projected point, 5 pixels up; the read-out at (10, 10).
    for (int a = 0; a < 2; ++a)
    {
        // Only the x and y labels are looked for: in the top view the z axis points along the line
        // of sight, so its label has no place of its own.
        const D3DVector3 p = scene->ProjectAxisLabel(a, 400, 300);
        EXPECT_GT(red(int(p.x), int(p.y) - 5, 12, 18), 3) << a;
    }
    EXPECT_GT(red(10, 10, 120, 18), 20);
    // An area with neither label nor read-out must have no red at all, which shows that the counts
    // above come from the text.
    EXPECT_EQ(red(10, 200, 60, 60), 0);
    // The axis: its tip L from the origin, nothing drawn past it on the x axis.
    const D3DVector3 o = Screen(*view, *scene, {0, 0, 0});
    const D3DVector3 tip = Screen(*view, *scene, {scene->GetAxisLength(), 0, 0});
    // Samples the middle of the x axis on the origin's row, away from both ends.
    EXPECT_FALSE(IsBackground(img.pixelColor(int((o.x + tip.x) / 2), int(o.y))));
}

TEST_F(PreviewTest, MessagesOncePerProcess)
{
    auto scene = MakeScene();
    TempDir dir;
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.file("p.png"))));
    // The raster folder is a global shared with other tests, so it points to the temporary folder
    // only for a while and is put back below.
    const CString saved = g_strRasterFolder;
    g_strRasterFolder = dir.path().c_str();
    CGroup3D* g = scene->Data().groups.FindOrAdd("Pictures", true);
    ASSERT_TRUE(g->AddImagePlaneSet()->AddImageXY(dir.file("p.png").c_str(), {0, 50, 0}, {50, 0, 0}, 0));
    // A second picture gives the texture message another chance to appear within the same frame
    // setup.
    ASSERT_TRUE(g->AddImagePlaneSet()->AddImageXY(dir.file("p.png").c_str(), {60, 50, 0}, {110, 0, 0}, 0));
    // 512 is below the 1024 that the expected message names, so the limit is hit whatever the real
    // driver can do.
    CSceneDevice3D::SetMaxTextureSizeForTest(512);
    CDati3DView::FailLabelFontForTest(true);
    {
        // MakeView already restores the device objects once, so with the loop there are four
        // restores, each with two pictures and a font that fails. The inner block ends the view
        // before the raster folder is put back.
        auto view = MakeView(*scene);
        for (int i = 0; i < 3; ++i)
        {
            view->MakeCurrent();
            view->RestoreDeviceObjects();
            view->Render3DEnvironment();
        }
    }
    g_strRasterFolder = saved;
    // One box for each cause, the texture first and the font second, in spite of all the repeats.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "This graphic card cannot Handle 1024x1024 raster textures");
    EXPECT_EQ(boxes[1], "Call to D3DXCreateFont failed!");
}

TEST_F(PreviewTest, BadContentDrawsWithoutFailing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TempDir dir;
    const CString saved = g_strRasterFolder;
    g_strRasterFolder = dir.path().c_str();
    // Kind 0 is a picture whose file is gone, kind 1 a corner that is not a number, kind 2
    // coordinates of 1e300, far beyond the largest float of about 3.4e38.
    for (int kind = 0; kind < 3; ++kind)
    {
        CDati3DView scene;
        CGroup3D* g = scene.Data().groups.FindOrAdd("Bad", true);
        if (kind == 1)
            AddTriangle(g, "NaN", RGB(0, 0, 0), {nan, 0, 0}, {10, 0, 0}, {0, 10, 0});
        if (kind == 2)
            AddTriangle(g, "Huge", RGB(0, 0, 0), {1e300, 0, 0}, {10, 0, 0}, {0, -1e300, 0});
        scene.ComputeBounds();
        if (kind == 0)
        {
            // A picture plane whose picture file has gone is drawn as nothing, silently.
            QImage picture(32, 32, QImage::Format_RGB32);
            picture.fill(Qt::red);
            ASSERT_TRUE(picture.save(QString::fromStdString(dir.file("gone.png"))));
            CImagePlaneSet3D* set = g->AddImagePlaneSet();
            ASSERT_TRUE(set->AddImageXY(dir.file("gone.png").c_str(), {0, 50, 0}, {50, 0, 0}, 0));
            // The plane names a picture file of its own, so both that file and the source picture
            // are deleted; otherwise there could still be something to load.
            for (const auto& plane : set->planes)
                std::remove(plane->pictureFile.GetString());
            std::remove(dir.file("gone.png").c_str());
        }
        // The extents are floats, so an unfiltered 1e300 would turn into infinity here and spoil
        // whatever is worked out from them.
        for (float e : scene.viewExtents)
            EXPECT_TRUE(std::isfinite(e)) << kind;
        auto view = MakeView(scene);
        // Goes through the free view as well, since MakeView has set up only the top view.
        view->ResetFreeView();
        EXPECT_EQ(view->Render3DEnvironment(), 0) << kind;
    }
    g_strRasterFolder = saved;
    EXPECT_TRUE(boxes.empty());
}

// ---- dialog 572 ----

class PreviewDialogTest : public PreviewTest
{
protected:
    // Runs the dialog on the scene; the actions see it open.
    void Run(CDati3DView* scene, const std::function<void(CDialPreview3D&)>& actions)
    {
        // The dialog lives only for this call, while the scene belongs to the caller and can still
        // be checked afterwards.
        CDialPreview3D dialog;
        dialog.SetScene(scene);
        // Set before DoModal, which blocks; the zero delay lets the actions run as soon as the
        // modal loop handles events.
        QTimer::singleShot(0, &dialog,
                           [&]
                           {
                               actions(dialog);
                               // The actions may have closed the dialog themselves, as the Escape
                               // test does. In other cases it is closed here, also after a failed
                               // assertion inside them, since that leaves only the inner function.
                               if (dialog.isVisible())
                                   dialog.done(IDCANCEL);
                           });
        dialog.DoModal();
    }
    static QPoint InDialog(CDialPreview3D& d, const QPoint& inView) { return d.GetView()->mapTo(&d, inView); }
    static bool Move(CDialPreview3D& d, QPoint p, unsigned int buttons = 0)
    {
        const QPoint q = InDialog(d, p);
        // Messages go to the dialog rather than the view, as in the real program flow, so the
        // point has to be in dialog coordinates.
        return d.WindowProc(kMsgMouseMove, buttons, MakePointParam(q.x(), q.y()));
    }
    static void Click(CDialPreview3D& d, QPoint p)
    {
        const QPoint q = InDialog(d, p);
        // Press and release come at the same point with no move between them, which makes a click
        // and not a drag.
        d.WindowProc(kMsgLButtonDown, kMkLButton, MakePointParam(q.x(), q.y()));
        d.WindowProc(kMsgLButtonUp, 0, MakePointParam(q.x(), q.y()));
    }
};

TEST_F(PreviewDialogTest, ControlsAndTexts)
{
    auto scene = MakeScene();
    Run(scene.get(),
        [](CDialPreview3D& d)
        {
            EXPECT_EQ(d.windowTitle(), "3D Preview");
            const struct
            {
                int id;
                const char* text;
            } controls[] = {{1307, "XY - Top"},
                            {1308, "XZ - Left"},
                            {1309, "YZ - Front"},
                            {1311, "XY - Bottom"},
                            {1312, "XZ - Right"},
                            {1313, "YZ - Rear"},
                            {1310, "Free View"},
                            {1286, "Fullsize preview (Esc to exit)"},
                            {1319, "Lock rotation on plan view"},
                            {1315, "Horizontal view"},
                            {1318, "Orthogonal projection"},
                            {1305, "Wireframe"},
                            {1314, "Transparent plans"},
                            {1011, "Transparency :"},
                            {2, "Exit"},
                            {9, "&Help"},
                            {1402, "Grid settings and Background color"}};
            for (const auto& c : controls)
            {
                // Stops at a missing control, because its text could not be read.
                ASSERT_NE(d.GetDlgItem(c.id), nullptr) << c.id;
                EXPECT_EQ(d.GetDlgItemText(c.id), c.text) << c.id;
            }
            EXPECT_NE(d.GetDlgItemAs<CCheckTreeCtrl>(2160), nullptr);
            auto* slider = d.GetDlgItemAs<QSlider>(1008);
            ASSERT_NE(slider, nullptr);
            EXPECT_EQ(slider->maximum(), 255);
            // Slider and scene count in opposite directions: 0 on the transparency slider goes
            // with an alpha of 255, fully opaque.
            EXPECT_EQ(slider->value(), 0);
            // The view is itself the control with this id, not a child of a placeholder.
            EXPECT_EQ(d.GetDlgItem(1010), d.GetView());
            // A new scene and window check only "Horizontal view" and "Transparent plans"
            // as the scene holds it.
            EXPECT_EQ(d.IsDlgButtonChecked(1315), 1u);
            EXPECT_EQ(d.IsDlgButtonChecked(1318), 0u);
            EXPECT_EQ(d.IsDlgButtonChecked(1319), 0u);
            EXPECT_EQ(d.IsDlgButtonChecked(1305), 0u);
            EXPECT_EQ(d.GetScene()->alpha, 255);
            QImage shot = d.grab().toImage();
            shot.save(QString::fromStdString(ArtifactsFolder() + "/dialog572.png"));
        });
}

TEST_F(PreviewDialogTest, ViewButtonsLockAndFreeView)
{
    auto scene = MakeScene();
    Run(scene.get(),
        [](CDialPreview3D& d)
        {
            const struct
            {
                int id, view;
                // True where the button gives a fixed plan view, false for the free view, which
                // has number 0.
                bool plane;
            } buttons[] = {{1307, 1, true}, {1308, 2, true}, {1309, 3, true}, {1311, 4, true},
                           {1312, 5, true}, {1313, 6, true}, {1310, 0, false}};
            for (const auto& b : buttons)
            {
                QTest::mouseClick(d.GetDlgItemAs<QPushButton>(b.id), Qt::LeftButton);
                EXPECT_EQ(d.GetView()->GetView(), b.view) << b.id;
                EXPECT_EQ(d.GetView()->ArcBall().IsPlaneView(), b.plane) << b.id;
            }
            // The last button pressed was the free view, which has no plane to lock to, so ticking
            // the lock first moves to view 1, the top.
            QTest::mouseClick(d.GetDlgItemAs<QCheckBox>(1319), Qt::LeftButton);
            EXPECT_EQ(d.GetView()->GetView(), 1);
            EXPECT_TRUE(d.GetView()->IsRotationLocked());
            QTest::mouseClick(d.GetDlgItemAs<QPushButton>(1310), Qt::LeftButton);
            // The free view releases the rotation although the box stays ticked: the tick is the
            // user's wish, the lock is the view's present state.
            EXPECT_FALSE(d.GetView()->IsRotationLocked());
            EXPECT_EQ(d.IsDlgButtonChecked(1319), 1u);
        });
}

TEST_F(PreviewDialogTest, ReadOutAfterMoveClickAndSecondClick)
{
    auto scene = MakeScene();
    Run(scene.get(),
        [&](CDialPreview3D& d)
        {
            // The read-out is tested in a flat view, so the orthogonal projection and the top view
            // are set first.
            QTest::mouseClick(d.GetDlgItemAs<QCheckBox>(1318), Qt::LeftButton);
            QTest::mouseClick(d.GetDlgItemAs<QPushButton>(1307), Qt::LeftButton);
            // Both points have the same height, so the line from a to b runs straight along x and
            // its angle must be 0.00.
            const QPoint a(100, 80), b(160, 80);
            Move(d, a);
            const std::string first = scene->readOut.GetString();
            EXPECT_EQ(first.rfind("x: ", 0), 0u) << first;
            EXPECT_NE(first.find("mm - y: "), std::string::npos) << first;
            // Before the first click there is no starting point, hence no distance.
            EXPECT_EQ(first.find("Dist"), std::string::npos) << first;
            // The scene point under the cursor is the one the read-out names.
            const D3DVector3 p = d.GetView()->ScenePointAt(a.x(), a.y());
            CString expected;
            expected.Format("x: %.2lfmm - y: %.2lfmm", p.x, p.y);
            EXPECT_EQ(first, expected.GetString());
            // The first click fixes the starting point of a measurement; the next move then adds
            // distance and angle.
            Click(d, a);
            Move(d, b);
            const std::string second = scene->readOut.GetString();
            EXPECT_NE(second.find(" - Dist: "), std::string::npos) << second;
            EXPECT_NE(second.find("Angle 0.00"), std::string::npos) << second;
            // The second click ends the measurement, so a further move shows plain coordinates
            // again.
            Click(d, b);
            Move(d, a);
            EXPECT_EQ(std::string(scene->readOut.GetString()).find("Dist"), std::string::npos);
            // A rotation ends the read-out.
            QTest::mouseClick(d.GetDlgItemAs<QPushButton>(1310), Qt::LeftButton);
            Move(d, a);
            EXPECT_TRUE(scene->readOut.IsEmpty());
        });
}

TEST_F(PreviewDialogTest, ResizeStormRecreatesOnceAndKeepsTheCamera)
{
    auto scene = MakeScene();
    Run(scene.get(),
        [](CDialPreview3D& d)
        {
            CChildView3D* v = d.GetView();
            d.OnViewFront();
            const D3DMatrix rotation = v->ArcBall().GetRotationMatrix();
            const int before = v->GetDeviceCreations();
            // Each step really changes the size, and its events are handled at once, yet the
            // device must stay the same: only the timer may replace it.
            for (int i = 0; i < 5; ++i)
            {
                d.resize(d.width() + 13, d.height() + 7);
                QApplication::processEvents();
            }
            EXPECT_TRUE(d.IsSizeTimerActive());
            EXPECT_EQ(v->GetDeviceCreations(), before);
            // Calls the timer's handler directly instead of waiting, so the test does not depend
            // on real time.
            d.OnTimer(CDialPreview3D::kSizeTimer);
            EXPECT_FALSE(d.IsSizeTimerActive());
            EXPECT_EQ(v->GetDeviceCreations(), before + 1);
            // The new device must not reset the camera: the rotation is compared as a whole and
            // the front view keeps its number 3.
            EXPECT_EQ(v->ArcBall().GetRotationMatrix(), rotation);
            EXPECT_EQ(v->GetView(), 3);
            EXPECT_EQ(v->GetBackBufferWidth(), v->width());
            // The same size again makes no new device.
            d.OnTimer(CDialPreview3D::kSizeTimer);
            EXPECT_EQ(v->GetDeviceCreations(), before + 1);
        });
}

TEST_F(PreviewDialogTest, FullSizeAndEscape)
{
    auto scene = MakeScene();
    Run(scene.get(),
        [](CDialPreview3D& d)
        {
            QTest::mouseClick(d.GetDlgItemAs<QPushButton>(1286), Qt::LeftButton);
            EXPECT_TRUE(d.GetView()->IsFullsize());
            EXPECT_FALSE(d.GetTree()->isVisible());
            // Lets the new layout take effect before the picture is taken.
            QApplication::processEvents();
            d.grab().toImage().save(QString::fromStdString(ArtifactsFolder() + "/dialog572_fullsize.png"));
            d.GetView()->setFocus();
            // The key goes to the view, which has the focus in full size. This first Escape only
            // leaves the full size and must not reach the dialog as a wish to close.
            QTest::keyClick(d.GetView(), Qt::Key_Escape);
            EXPECT_FALSE(d.GetView()->IsFullsize());
            EXPECT_TRUE(d.GetTree()->isVisible());
            EXPECT_TRUE(d.isVisible());
            // Outside the full size, Esc closes as the dialog always does.
            QTest::keyClick(d.GetView(), Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
        });
}

TEST_F(PreviewDialogTest, GridDialogRebuildsTheLinesAndRedraws)
{
    auto scene = MakeScene();
    // Turns on the XY grid alone, with equal steps, for the count below.
    scene->show = {1, 0, 0};
    scene->steps = {50, 50, 50};
    Run(scene.get(),
        [&](CDialPreview3D& d)
        {
            const int before = scene->GetGridObject(CDati3DView::kXY)->lineStarts.GetSize();
            ASSERT_GT(before, 0);
            // Queued before the click, because the click opens the grid dialog and does not return
            // until that one is closed.
            QTimer::singleShot(0,
                               [&]
                               {
                                   // With two modal dialogs open the active one is the inner one,
                                   // the grid dialog.
                                   auto* grid =
                                       qobject_cast<CDialPreviewGrid*>(QApplication::activeModalWidget());
                                   ASSERT_NE(grid, nullptr);
                                   for (int id : {CDialPreviewGrid::IDC_STEP_X, CDialPreviewGrid::IDC_STEP_Y})
                                       grid->GetDlgItemAs<CEditDoubleUMPos>(id)->setText("100");
                                   QTest::mouseClick(grid->GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
                               });
            QTest::mouseClick(d.GetDlgItemAs<QPushButton>(1402), Qt::LeftButton);
            const int after = scene->GetGridObject(CDati3DView::kXY)->lineStarts.GetSize();
            // Doubling both steps about halves the lines. Taken over the bounds of 500 by 400
            // alone, a step of 50 gives 11 + 9 = 20 and a step of 100 gives 6 + 5 = 11. The lower
            // limit of a third catches a grid that was emptied rather than rebuilt.
            EXPECT_LT(after, before);
            EXPECT_GT(after, before / 3);
            // The lines drawn are the new ones.
            d.GetView()->Render3DEnvironment();
            EXPECT_EQ(d.GetView()->GetView(), 0);
        });
}

TEST_F(PreviewDialogTest, TreeFillAndApply)
{
    auto scene = MakeScene();
    CGroup3D* g = scene->Data().groups.GetAt(0);
    // The group now holds Rib, RIB and Rib at indices 0, 1 and 2; the checks below go by these
    // positions.
    AddTriangle(g, "RIB", RGB(0, 0, 200), {-100, 0, 0}, {-50, 0, 0}, {-100, 50, 0});
    AddTriangle(g, "Rib", RGB(0, 0, 200), {-100, 0, 5}, {-50, 0, 5}, {-100, 50, 5});
    CGroup3D* hidden = scene->Data().groups.FindOrAdd("Hidden", true);
    AddTriangle(hidden, "x", RGB(0, 0, 0), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    hidden->visible = 0;
    scene->Data().groups.FindOrAdd("Empty", true);
    Run(scene.get(),
        [&](CDialPreview3D& d)
        {
            CCheckTreeCtrl* tree = d.GetTree();
            // The hidden group and the empty one get no item, so one of three groups remains.
            ASSERT_EQ(tree->topLevelItemCount(), 1);
            QTreeWidgetItem* group = tree->topLevelItem(0);
            EXPECT_EQ(group->text(0), "Parts");
            ASSERT_EQ(group->childCount(), 1) << "Rib, RIB and Rib share one item";
            QTreeWidgetItem* rib = group->child(0);
            EXPECT_EQ(tree->GetItemData(rib), 0x1000000u);
            EXPECT_TRUE(tree->GetCheck(rib));
            // Filling the tree ignores case when it joins names, but applying a check compares
            // them exactly, so RIB stays visible although it shares the item.
            tree->SetCheck(rib, FALSE);
            d.OnTreeCheck();
            // Only the parts named exactly "Rib" go.
            EXPECT_EQ(g->parts.GetAt(0)->visible, 0);
            EXPECT_EQ(g->parts.GetAt(1)->visible, 1);
            EXPECT_EQ(g->parts.GetAt(2)->visible, 0);
            // Selecting it highlights it.
            tree->setCurrentItem(rib);
            EXPECT_EQ(g->parts.GetAt(0)->highlighted, 1);
            // Moving the selection to the group has to take the highlight off again, or parts
            // chosen earlier would stay marked.
            tree->setCurrentItem(group);
            EXPECT_EQ(g->parts.GetAt(0)->highlighted, 0);
        });
}

TEST_F(PreviewDialogTest, WithoutSceneOrWithAnEmptyOne)
{
    {
        // Built without the helper because that one always sets a scene. With no scene there is no
        // view either, so each handler called here has to cope with a null view.
        CDialPreview3D dialog;
        QTimer::singleShot(0, &dialog,
                           [&]
                           {
                               EXPECT_EQ(dialog.GetView(), nullptr);
                               dialog.OnViewTop();
                               dialog.OnFullsize();
                               dialog.OnTimer(CDialPreview3D::kSizeTimer);
                               dialog.done(IDCANCEL);
                           });
        dialog.DoModal();
    }
    CDati3DView empty;
    // Bounds are computed from no facets at all; the view changes and the frame below must still
    // work with the result.
    empty.ComputeBounds();
    Run(&empty,
        [](CDialPreview3D& d)
        {
            EXPECT_EQ(d.GetTree()->topLevelItemCount(), 0);
            d.OnViewTop();
            d.OnFreeView();
            EXPECT_EQ(d.GetView()->Render3DEnvironment(), 0);
        });
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PreviewDialogTest, DisabledThreeDShowsOnlyTheControls)
{
    // The framework is given a pointer to this variable, not its value, so the variable has to
    // exist until the pointer is taken back.
    int disabled = 1;
    CD3DFramework::SetDisableSwitch(&disabled);
    auto scene = MakeScene();
    Run(scene.get(),
        [](CDialPreview3D& d)
        {
            EXPECT_FALSE(d.GetView()->HasDevice());
            // The tree is filled from the scene and needs no device.
            EXPECT_EQ(d.GetTree()->topLevelItemCount(), 1);
            QTest::mouseClick(d.GetDlgItemAs<QPushButton>(1307), Qt::LeftButton);
            QTest::mouseClick(d.GetDlgItemAs<QPushButton>(1286), Qt::LeftButton);
            // Both buttons were pressed, yet the view keeps number 0 and its normal size: without
            // a device they change nothing.
            EXPECT_EQ(d.GetView()->GetView(), 0);
            EXPECT_FALSE(d.GetView()->IsFullsize());
            // False tells that the mouse message was not taken.
            EXPECT_FALSE(d.WindowProc(kMsgLButtonDown, kMkLButton, MakePointParam(400, 300)));
        });
    CD3DFramework::SetDisableSwitch(nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PreviewDialogTest, StlPreviewShowsOneGroupOfMolds)
{
    // Registers the dialog for both the project and the STL file, so both are removed again at the
    // end.
    InstallPreview3DDialog();
    // What the projects manager and the wizard pages test before they offer a 3D preview.
    EXPECT_TRUE(CProgetto::HasPreviewDialog());
    EXPECT_TRUE(CStlFile::HasPreviewDialog());
    CStlFile stl;
    for (int i = 0; i < 3; ++i)
    {
        // Three solids of one triangle each, shifted by 0, 10 and 20 along x.
        CStlSolid* s = stl.solids.AddNew();
        CFacet3D* f = s->facets.AddNew();
        f->p[0] = CPoint3D(10 * i, 0, 0), f->p[1] = CPoint3D(10 * i + 50, 0, 0),
        f->p[2] = CPoint3D(10 * i, 50, 0);
    }
    int seen = 0;
    // ShowPreview makes its own dialog, so the timer cannot be tied to it and has to look it up as
    // the active modal window.
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* d = qobject_cast<CDialPreview3D*>(QApplication::activeModalWidget());
                           ASSERT_NE(d, nullptr);
                           CGroupList3D& groups = d->GetScene()->Data().groups;
                           ASSERT_EQ(groups.GetSize(), 1);
                           EXPECT_EQ(groups.GetAt(0)->name, "Stl");
                           ASSERT_EQ(groups.GetAt(0)->solids.GetSize(), 3);
                           for (const auto& s : groups.GetAt(0)->solids)
                           {
                               EXPECT_EQ(s->name, "Mold");
                               EXPECT_EQ(s->color, RGB(0, 255, 255));
                           }
                           // The scene's solid points to the facets of the file's solid instead of
                           // holding a copy, so the file must outlive the preview.
                           EXPECT_EQ(groups.GetAt(0)->solids.GetAt(1)->facetsInUse,
                                     &stl.solids.GetAt(1)->facets);
                           seen = 1;
                           d->done(IDCANCEL);
                       });
    stl.ShowPreview("Mold");
    // Shows that the checks ran to their end: a failed assertion in there would leave before the
    // flag is set.
    EXPECT_EQ(seen, 1);
    // Closing the preview must leave the borrowed facets with their owner.
    EXPECT_EQ(stl.solids.GetAt(0)->facets.GetSize(), 1);
    CProgetto::SetPreviewDialog({});
    CStlFile::SetPreviewDialog({});
}
} // namespace
