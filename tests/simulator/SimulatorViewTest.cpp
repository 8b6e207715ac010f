// The simulator's window on a real OpenGL device: the path in green and red up to the step
// shown, the translucent block before the last step and the machined surface at it, frames
// only when something changed, printing on white, and pictures of the window.
#include "SimulatorFixture.h"

#include "TempDir.h"
#include "platform/ui/MessageBox.h"
#include "simulator/BroluxCommands.h"
#include "simulator/BroluxDoc.h"
#include "simulator/BroluxMainFrame.h"
#include "simulator/BroluxStrings.h"
#include "simulator/BroluxView.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
// Pixels of one frame sorted by colour. The tests compare these counts with loose limits instead
// of exact pictures.
struct Counts
{
    int green = 0, red = 0, yellowish = 0, background = 0;
};

// Sorts each pixel into the first class that fits; a pixel that fits none is not counted. Full
// yellow (255, 255, 0) fails the green test on its red part and the red test on its green part,
// and so lands in yellowish.
Counts Count(const QImage& image, QRgb backgroundColour)
{
    Counts c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (g > 180 && r < 90 && b < 90)
                ++c.green;
            else if (r > 180 && g < 90 && b < 90)
                ++c.red;
            else if (r > 25 && g > 25 && b < 20 && std::abs(r - g) < 40)
                ++c.yellowish;
            else if ((p & 0xFFFFFF) == (backgroundColour & 0xFFFFFF))
                ++c.background;
        }
    return c;
}

// A 60 x 40 x 10 block cut by a square pocket, with a path: a rapid in, a feed round the
// pocket, a rapid out.
void PocketRecord(CSimulationData& d)
{
    // One cell per unit of length, so rows and columns equal coordinates. The pocket covers x 15
    // to 45 and y 10 to 30 at height 4, the same z as the feed moves.
    simfixture::MakeRecord(d, 60, 40, 60, 40, 10);
    for (int r = 10; r < 30; ++r)
        for (int c = 15; c < 45; ++c)
            d.block.Heights[static_cast<size_t>(r) * 60 + c] = 4;
    // Nine points give steps 0 to 8. A flag belongs to the move that ends at its point: step 1
    // shows just the first rapid, steps 2 to 6 add the feeds, and steps 7 and 8 the rapids out.
    simfixture::AddPath(d, {{{5, 5, 20}, 1},
                            {{15, 10, 20}, 1},
                            {{15, 10, 4}, 0},
                            {{45, 10, 4}, 0},
                            {{45, 30, 4}, 0},
                            {{15, 30, 4}, 0},
                            {{15, 10, 4}, 0},
                            {{15, 10, 20}, 1},
                            {{55, 35, 20}, 1}});
}

// A complete simulator window over the pocket record. It sets process-wide hooks for the clock and
// message boxes and removes them again, so one test doesn't affect the next.
struct Window
{
    TempDir dir;
    CBroluxDoc doc;
    std::unique_ptr<CMainFrame> frame;
    double clock = 0;
    Window()
    {
        InstallBroluxStrings();
        // Answers message boxes with OK at once, so a test never waits for a user.
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        CD3DFramework::ResetProcessState();
        // Time moves on by 0.01 at each reading, which makes it independent of the machine's
        // speed.
        CD3DFramework::SetClock([this] { return clock += 0.01; });
        // The record must be in place before the geometry is built from it further down.
        PocketRecord(doc.Data());
        frame = std::make_unique<CMainFrame>(&doc, CString(dir.file("Brolux.INI")), nullptr);
        frame->resize(900, 700);
        frame->show();
        (void)QTest::qWaitForWindowExposed(frame.get());
        // The view is set up once the window has been shown: first the update, then the geometry
        // from the record, then the 3D environment.
        View().OnInitialUpdate();
        View().RebuildGeometry();
        View().Restart3DEnvironment();
    }
    ~Window()
    {
        // The frame goes first, while the document it points to and the clock it may read still
        // exist. The clock hook holds this object's address, so it must be cleared before the
        // object ends.
        frame.reset();
        CD3DFramework::SetClock({});
        SetMessageBoxHandler({});
    }
    CBroluxView& View() { return *frame->GetActiveView(); }
    // Sets the step directly and renders at once, without the event loop, so the picture returned
    // belongs to that step.
    QImage Frame(int step)
    {
        View().Clock().current = step;
        View().OnRenderFrame();
        return View().GetPresentedFrame();
    }
};
} // namespace

TEST(SimulatorView, PathBlockAndSurfaceFollowTheStep)
{
    Window w;
    ASSERT_TRUE(w.View().IsInitialised());
    ASSERT_TRUE(w.View().HasDevice());
    const QRgb black = qRgb(0, 0, 0);

    // Step 1 covers a single rapid move, so no red may appear yet.
    const Counts start = Count(w.Frame(1), black);
    EXPECT_GT(start.green, 5) << "the first rapid move";
    EXPECT_EQ(start.red, 0);
    EXPECT_GT(start.yellowish, 1000) << "the translucent block";

    const Counts middle = Count(w.Frame(5), black);
    EXPECT_GT(middle.green, 5);
    EXPECT_GT(middle.red, 20) << "feed moves round the pocket";

    // Step 8 is the last one, where the machined surface takes the place of the translucent block.
    const QImage lastImage = w.Frame(8);
    const Counts last = Count(lastImage, black);
    EXPECT_GT(last.yellowish, 1000) << "the machined surface";
    // The surface is lit and opaque; the box before it was translucent over black.
    const Counts before = Count(w.Frame(7), black);
    EXPECT_NE(last.yellowish, before.yellowish);

    // The command switches the surface off and it stays off for the frames that follow. A tenth of
    // the former count is allowed to remain.
    w.View().RunCommand(kCmdViewMolded);
    const Counts hidden = Count(w.Frame(8), black);
    EXPECT_LT(hidden.yellowish, last.yellowish / 10) << "Molded off hides the surface";
    w.View().RunCommand(kCmdViewPaths);
    const Counts noPath = Count(w.Frame(5), black);
    EXPECT_EQ(noPath.red, 0);
    // This image was taken before the two commands, so the saved picture still has the surface and
    // the path.
    lastImage.save(QString::fromStdString(ArtifactsFolder() + "brolux_frame_last_step.png"));
}

TEST(SimulatorView, FramesOnlyWhenSomethingChanged)
{
    Window w;
    // Renders and empties the event queue first, so paints left over from opening the window don't
    // count as idle frames.
    w.View().OnRenderFrame();
    QCoreApplication::processEvents();
    const int frames = w.View().FramesRendered();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(w.View().FramesRendered(), frames) << "no frames while idle";
    w.frame->RunCommand(kCmdStepForward);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Exactly one: none would mean the command's change isn't shown, and more would mean the view
    // goes on drawing after it.
    EXPECT_EQ(w.View().FramesRendered(), frames + 1) << "one frame after a command";
}

// Follows the clear colour through printing: black at first, white from BeginPrintFrame, the
// background colour after the capture and black again after EndPrinting.
TEST(SimulatorView, CaptureRendersOnWhiteAndGivesTheBackgroundBack)
{
    Window w;
    w.View().Clock().current = 5;
    ASSERT_EQ(w.View().GetClearColour(), 0u);
    // As the print command does before the print dialog.
    w.View().BeginPrintFrame(false);
    EXPECT_EQ(w.View().GetClearColour(), 0xFFFFFFu);
    // repaint() paints immediately rather than queueing an event, so it happens while the clear
    // colour is still white.
    w.frame->repaint();
    w.View().CaptureFrame();
    EXPECT_EQ(w.View().GetClearColour(), w.View().GetBackgroundColour());
    const QImage capture = w.View().CaptureBitmap();
    ASSERT_FALSE(capture.isNull());
    EXPECT_EQ(capture.size(), w.View().GetPresentedFrame().size()) << "read back through the bitmap file";
    // A pixel near the corner, away from the block and the path, shows the clear colour.
    EXPECT_EQ(capture.pixel(2, 2), qRgb(255, 255, 255)) << "rendered on white";
    // A page: the capture stretched and centred.
    QImage page(1000, 2000, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    w.View().DrawPage(&p, page.width(), page.height());
    // The painter must be finished before the page's pixels are read and the page is saved.
    p.end();
    EXPECT_EQ(page.pixel(500, 5), qRgb(255, 255, 255)) << "above the picture";
    page.save(QString::fromStdString(ArtifactsFolder() + "brolux_print_page.png"));
    w.View().EndPrinting();
    EXPECT_EQ(w.View().GetClearColour(), 0u);
}

// Mostly produces pictures to look at, one in mid run with the wireframe on and one at the last
// step; the checks only cover that the grab and the saving of the record work.
TEST(SimulatorView, WindowPictures)
{
    Window w;
    w.View().Clock().current = 5;
    w.View().Clock().showWireframe = 1;
    w.View().OnRenderFrame();
    QCoreApplication::processEvents();
    const QImage mid = w.frame->grab().toImage();
    EXPECT_FALSE(mid.isNull());
    mid.save(QString::fromStdString(ArtifactsFolder() + "brolux_window_mid_run.png"));
    w.View().Clock().current = 8;
    w.View().OnRenderFrame();
    QCoreApplication::processEvents();
    w.frame->grab().toImage().save(QString::fromStdString(ArtifactsFolder() + "brolux_window_last_step.png"));
    // The record, for trying the program by hand.
    EXPECT_TRUE(w.doc.OnSaveDocument(CString(ArtifactsFolder() + "brolux_pocket.blx")));
}
