// The CAD view: what the dynamic drawing shows, the reference container, zoom to raster
// resolution, shrinking provisional images and the exception reporter.
#include "CadEditorTestSupport.h"
#include "RecordingSink.h"
#include "TempDir.h"
#include "cadeditor/CacheSink.h"
#include "cadeditor/SmartElementList.h"
#include "controls/BalloonTip.h"
#include "core/CrashReport.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/GVKCurvesView.h"
#include "drawing/UndoManager.h"
#include "platform/gdi/PainterSink.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace
{
// Records the zone and the raster operation of every primitive.
class ZoneSink : public CRecordingSink
{
public:
    // Only the pointer is kept, so the view has to live longer than the sink.
    explicit ZoneSink(const CViewCad* v) : view(v) {}
    // The base class stores the primitive first and Tag then adds its zone and raster operation,
    // so that zones[i] and rops[i] belong to primitives[i]. If the base recorded a further kind of
    // primitive without a Tag, the indexes would drift apart.
    void Polyline(const CDrawPoint* p, int n) override
    {
        CRecordingSink::Polyline(p, n);
        Tag();
    }
    void Rectangle(int l, int t, int r, int b) override
    {
        CRecordingSink::Rectangle(l, t, r, b);
        Tag();
    }
    std::vector<int> zones;
    std::vector<int> rops;

private:
    // The view appends a zone to m_zones before it draws in it, so the last entry is the zone of
    // the primitive at hand. 0 stands for drawing done before any zone.
    void Tag()
    {
        zones.push_back(view->m_zones.empty() ? 0 : view->m_zones.back());
        rops.push_back(GetRasterOp());
    }
    const CViewCad* view;
};

// Shows a view and puts objects or flags into it by hand, as a running command would, then calls
// the dynamic drawing with a recording sink. The window is built by MakeView, so members of the
// view can be set only after it.
class ViewDynamicsTest : public CadEditorTest
{
protected:
    // Takes over the document if one is given. Without one it shows two horizontal lines at y 0
    // and y 500, each 1000 long.
    CViewCad* MakeView(std::unique_ptr<CDocCad> doc = nullptr)
    {
        frame = Show(doc ? std::move(doc) : DocumentWithLines({{0, 0, 1000, 0}, {0, 500, 1000, 500}}));
        area->setActiveSubWindow(frame);
        QApplication::processEvents();
        view = frame->GetView();
        // Cleared after the events have run, so that the showing leaves no redraw or fast scroll
        // behind for the test.
        view->m_bPendingRedraw = FALSE;
        view->m_bFastScrolling = FALSE;
        return view;
    }
    // The zones in which the sink got a primitive.
    static std::vector<int> ZonesDrawn(const ZoneSink& sink)
    {
        // Joins runs of the same zone into one entry: {7, 7, 8, 14, 14} becomes {7, 8, 14}. A zone
        // visited again later would appear twice, so the order is checked as well.
        std::vector<int> z;
        for (int zone : sink.zones)
            if (z.empty() || z.back() != zone)
                z.push_back(zone);
        return z;
    }
    // A copy of a fixture in the test's folder (a DXF document forgets its path).
    std::string TempFile(const std::string& fixture)
    {
        // The part after the last slash. Without a slash rfind gives npos, and adding 1 wraps to
        // 0, which keeps the whole name.
        const std::string name = fixture.substr(fixture.rfind('/') + 1);
        const std::string path = m_files.file(name);
        WriteWholeFile(path, ReadWholeFile(Fixture(fixture)));
        return path;
    }
    static void MakeLine(CCadObject* o, double x1, double y1, double x2, double y2)
    {
        MakePolyline(o, {{x1, y1}, {x2, y2}});
    }

    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
    TempDir m_files;
};

TEST_F(ViewDynamicsTest, ObjectsBeingBuiltAreDrawnInTheirZones)
{
    // Five containers get one line each, at different heights inside the drawing. They show up in
    // four zones, as two that follow one another share a zone.
    MakeView();
    CGVKCurves* din = view->CurveDin();
    MakeLine(din->AddNew(), 100, 100, 300, 100);
    MakeLine(view->m_scratch[1].get(), 100, 200, 300, 200);
    MakeLine(view->m_pTrackingHelpers->AddNew(), 100, 250, 300, 250);
    MakeLine(view->m_scratch[3].get(), 100, 300, 300, 300);
    MakeLine(view->m_dynamic[3]->AddNew(), 100, 350, 300, 350);
    ZoneSink sink(view);
    view->DisegnaElementiDinamici(&sink, QPoint(0, 0));
    EXPECT_EQ(ZonesDrawn(sink), (std::vector<int>{7, 8, 9, 14}));
    // A suspended command hides what it was building, not the scratch objects of zone 14.
    view->m_bSuspended = TRUE;
    ZoneSink suspended(view);
    view->DisegnaElementiDinamici(&suspended, QPoint(0, 0));
    EXPECT_EQ(ZonesDrawn(suspended), (std::vector<int>{14}));
    view->m_bSuspended = FALSE;
    // Hiding the dynamics has the same effect here as suspending: only zone 14 is left. The
    // suspension is lifted first so that the flag is tested by itself.
    view->m_bHideDynamics = TRUE;
    ZoneSink hidden(view);
    view->DisegnaElementiDinamici(&hidden, QPoint(0, 0));
    EXPECT_EQ(ZonesDrawn(hidden), (std::vector<int>{14}));
}

// One row: whether a point is asked, the running command, whether smart polar snap is on, and
// whether tracking lines are expected.
struct SmartCase
{
    bool pointRequested;
    int command;
    bool smartPolar;
    bool drawn;
};
class SmartZoneTest : public ViewDynamicsTest, public ::testing::WithParamInterface<SmartCase>
{
};
TEST_P(SmartZoneTest, SmartTrackingElementsInXorWhileAPointIsAsked)
{
    const SmartCase c = GetParam();
    MakeView();
    // One tracking element is enough. Its marker is set so that the square of zone 18 can appear
    // too.
    view->m_pSmartElements->AddLine(500, 250, 0.0, 0);
    ASSERT_EQ(view->m_pSmartElements->GetSize(), 1);
    view->m_pSmartElements->GetAt(0)->marker = 1;
    view->m_bPointRequested = c.pointRequested ? TRUE : FALSE;
    view->m_nCommand = c.command;
    view->m_snap.m_bSmartPolarSnap = c.smartPolar ? 1 : 0;
    ZoneSink sink(view);
    view->DisegnaElementiDinamici(&sink, QPoint(0, 0));
    // Zone 6 draws the tracking lines and zone 18 the markers. Both are counted from the same
    // call.
    int lines = 0, markers = 0;
    for (size_t i = 0; i < sink.primitives.size(); ++i)
    {
        if (sink.zones[i] == 6)
        {
            ++lines;
            // Drawn in XOR, so that drawing the same line once more removes it.
            EXPECT_EQ(sink.rops[i], R2_XORPEN);
        }
        if (sink.zones[i] == 18)
            ++markers;
    }
    EXPECT_EQ(lines > 0, c.drawn);
    // The marker squares only while a point is asked.
    EXPECT_EQ(markers, c.pointRequested && c.smartPolar ? 1 : 0);
    // The raster operation must be back at copying once the whole drawing is done.
    EXPECT_EQ(sink.GetRasterOp(), R2_COPYPEN);
}
// The second row is the special one: command 6 shows the lines although no point is asked, but no
// marker. The third row is the same without a command and draws nothing, and the last shows that
// the snap option switches off both.
INSTANTIATE_TEST_SUITE_P(Cases, SmartZoneTest,
                         ::testing::Values(SmartCase{true, 0, true, true}, SmartCase{false, 6, true, true},
                                           SmartCase{false, 0, true, false},
                                           SmartCase{true, 0, false, false}));

TEST_F(ViewDynamicsTest, VertexReferenceAndSelectedVertexSquares)
{
    // Hover, reference point and selected vertices are set together, so one call has to draw all
    // of them in the order of zones 15, 16 and 17.
    MakeView();
    const CViewMapping& m = view->m_mapping;
    view->m_bVertexHover = TRUE;
    view->m_ptHoverVertex = {100, 100, 0};
    view->m_bReferencePoint = TRUE;
    view->m_ptReference = {200, 200, 0};
    view->m_bShowSelectedVertices = TRUE;
    view->m_pSelectedVertices->Insert(1, 0, VERTEX{300, 300, 0});
    view->m_pSelectedVertices->Insert(1, 1, VERTEX{400, 300, 0});
    ZoneSink sink(view);
    view->DisegnaElementiDinamici(&sink, QPoint(0, 0));
    // Keeps each rectangle together with its zone, since other kinds of primitives lie between
    // them.
    std::vector<std::pair<int, RecordedPrimitive>> rects;
    for (size_t i = 0; i < sink.primitives.size(); ++i)
        if (sink.primitives[i].kind == "rect")
            rects.emplace_back(sink.zones[i], sink.primitives[i]);
    // One for the hovered vertex, two for the reference point and one for each of the two selected
    // vertices.
    ASSERT_EQ(rects.size(), 5u);
    EXPECT_EQ(rects[0].first, 15);
    EXPECT_EQ(rects[0].second.brush, g_Opzioni.m_crCadRGBVertHover);
    // Blue of half-size 8 under red of half-size 4.
    EXPECT_EQ(rects[1].first, 16);
    EXPECT_EQ(rects[1].second.brush, RGB(0, 0, 255));
    // A half-size of 8 makes a square 17 pixels wide: 8 on each side and the middle pixel. The red
    // one is 2 * 4 + 1 = 9.
    EXPECT_EQ(rects[1].second.points[1].x - rects[1].second.points[0].x, 17);
    EXPECT_EQ(rects[1].second.points[0].x, m.ToPixelX(200) - 8);
    EXPECT_EQ(rects[2].second.brush, RGB(255, 0, 0));
    EXPECT_EQ(rects[2].second.points[1].x - rects[2].second.points[0].x, 9);
    EXPECT_EQ(rects[3].first, 17);
    // The second selected vertex, at x 400, with its left edge one grip half-size to the left of
    // it.
    EXPECT_EQ(rects[4].second.points[0].x, m.ToPixelX(400) - g_Opzioni.m_iGripSizePixelT4);
    // Snapped wins over hover.
    view->m_bVertexSnapped = TRUE;
    ZoneSink snapped(view);
    view->DisegnaElementiDinamici(&snapped, QPoint(0, 0));
    EXPECT_EQ(snapped.primitives[0].brush, g_Opzioni.m_crCadRGBVertSnapped);
}

TEST_F(ViewDynamicsTest, RenderFillsTheReferenceContainerWithWhatItDrew)
{
    // Twenty short lines, each 10 units wide and starting every 50 units, from 0 to 960.
    std::vector<std::array<double, 4>> segments;
    for (int i = 0; i < 20; ++i)
        segments.push_back({i * 50.0, 0, i * 50.0 + 10, 10});
    MakeView(DocumentWithLines(segments));
    // The lines, beside the drawing's print area.
    auto lines = [&]
    {
        // The print area is an object of the drawing as well and would make the counts one too
        // high.
        int n = 0;
        for (CCadObject* o : *view->m_pReference)
            n += o->type != CAD_OBJ_PRINT_AREA;
        return n;
    };
    view->Redraw(false);
    EXPECT_EQ(lines(), 20);
    // Zoomed on the first lines, the render draws and keeps only those.
    CRectD r;
    // The window from -5 to 60 holds the first two lines, 0 to 10 and 50 to 60. The shape of the
    // real window may bring in more, so the test asks only for some but not all.
    r.SetRect(-5, 15, 60, -5);
    view->ZoomWindow(r, false);
    view->Redraw(false);
    EXPECT_GT(lines(), 0);
    EXPECT_LT(lines(), 20);
}

TEST_F(ViewDynamicsTest, BalloonTipsOnlyWhileTheCursorIsDrawn)
{
    // The tip has a magenta background, which nothing else in the picture uses, so a single pixel
    // shows whether it was drawn.
    MakeView();
    auto tip = std::make_unique<CBalloonTip>();
    tip->m_lines.Add("Length 12.5");
    tip->m_nLeft = 40;
    tip->m_nTop = 40;
    tip->m_crBack = RGB(255, 0, 255);
    view->m_balloonTips.push_back(std::move(tip));
    for (bool on : {true, false})
    {
        CursorDrawingFlag() = on;
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The sink goes out of scope before the pixel is read, so that its painter has
            // finished with the image.
            CPainterSink sink(&image);
            view->DisegnaElementiDinamici(&sink, QPoint(0, 0));
        }
        // (45, 45) lies five pixels inside the corner of the tip at (40, 40).
        EXPECT_EQ(image.pixel(45, 45) == qRgb(255, 0, 255), on);
    }
    // The loop ends with the flag off. It is global, so it must be set again for the other tests.
    CursorDrawingFlag() = true;
}

TEST_F(ViewDynamicsTest, TimerTwoBlinksTheObjectRedThenGreen)
{
    MakeView();
    // The colour depends on the count of blinks, so the count starts from a known value.
    view->m_nBlink = 0;
    MakeLine(view->m_pBlinking.get(), 100, 250, 900, 250);
    view->OnTimer(2);
    EXPECT_EQ(view->m_crBlink, RGB(255, 0, 0));
    // Timer 1 must leave the colour alone. Otherwise the rhythm would depend on both timers.
    view->OnTimer(1);
    EXPECT_EQ(view->m_crBlink, RGB(255, 0, 0));
    view->OnTimer(2);
    EXPECT_EQ(view->m_crBlink, RGB(0, 255, 0));
    CRecordingSink sink;
    // The drawing must use the colour of the last tick, not one of its own.
    view->DrawBlinking(&sink, QPoint(0, 0));
    ASSERT_FALSE(sink.primitives.empty());
    EXPECT_EQ(sink.primitives[0].penColor, RGB(0, 255, 0));
}

TEST_F(ViewDynamicsTest, PasteTextToTheCommandLineOnlyWithTextOnTheClipboard)
{
    // The command is handled both times; only its enabled state follows the clipboard.
    MakeView();
    for (const char* text : {"", "LINE 0,0 10,10"})
    {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
        CCmdUI ui;
        ui.id = ID_CAD_PASTE_TEXT;
        ASSERT_TRUE(view->OnUpdateCommand(&ui));
        EXPECT_EQ(ui.enabled, *text != 0) << text;
    }
    // The clipboard is shared by the whole application, so the text is not left for other tests.
    QGuiApplication::clipboard()->clear();
}

// Renders the same scene through the plain painter and through the cache sink and compares the
// images. The cache sink sets some lines directly instead of handing them to the painter, and a
// difference of one pixel fails the test.
TEST_F(ViewDynamicsTest, CacheRenderOfRealDrawingsIsThePaintersPixelForPixel)
{
    // Counts the lines set directly over all files and zooms. If everything had gone to the
    // painter the images would be equal for the wrong reason.
    long long direct = 0;
    for (const char* file : {"drawing/small.tn1", "dxf/basic.dxf", "dxf/unicode_texts.dxf"})
    {
        const std::string copy = TempFile(file);
        auto doc = std::make_unique<CDocCad>();
        CString path = copy.c_str();
        ASSERT_TRUE(doc->OnOpenDocument(path)) << file;
        MakeView(std::move(doc));
        // The steps build on each other: first the view as opened, then three times larger, where
        // more lines are cut by the frame.
        for (double zoom : {1.0, 3.0})
        {
            view->ZoomBy(zoom, false);
            // Line weights are switched off before both renders, so the two sinks receive the same
            // plain strokes.
            view->m_bLineWeights = FALSE;
            QImage plain(1200, 900, QImage::Format_RGB32), fast(1200, 900, QImage::Format_RGB32);
            plain.fill(Qt::white);
            fast.fill(Qt::white);
            {
                CPainterSink sink(&plain);
                view->DrawGVK_Video(&sink, QPoint(-100, -100));
            }
            {
                CCacheSink sink(&fast);
                view->DrawGVK_Video(&sink, QPoint(-100, -100));
                // Read while the sink still exists, as the counter belongs to it.
                direct += sink.m_nDirect;
            }
            EXPECT_TRUE(plain == fast) << file << " zoom " << zoom;
        }
        // The frame is closed and its events are delivered before the next round replaces the
        // pointers with a new window.
        frame->close();
        QApplication::processEvents();
    }
    // Lines the frame cuts went to the painter, the others were set directly.
    EXPECT_GT(direct, 5);
}

// ---- zoom to raster resolution ----

class RasterZoomTest : public ViewDynamicsTest
{
protected:
    // Fills in the raster by hand, without a file behind the name. Entries 2 and 3 of pixelRect
    // hold its width and height in pixels. Call it before MakeView, which takes the document over.
    void AddRaster(CDocCad* doc, QSize pixels, const CRectD& rect)
    {
        CBackgroundImage& b = doc->GetDrawing()->background;
        b.image = QImage(pixels, QImage::Format_RGB32);
        b.image.fill(Qt::gray);
        b.imageFile = "raster.png";
        b.imageRect = rect;
        b.pixelRect[2] = pixels.width();
        b.pixelRect[3] = pixels.height();
    }
};

TEST_F(RasterZoomTest, OneRasterPixelBecomesOneWindowPixel)
{
    // 400 by 300 raster pixels on 40 by 30 units are 10 pixels to a unit. After the command the
    // raster must cover 400 by 300 pixels of the window.
    auto doc = DocumentWithLines({{0, 0, 1000, 0}, {0, 500, 1000, 500}});
    CRectD r;
    r.SetRect(100, 130, 140, 100); // 40 x 30 world units
    AddRaster(doc.get(), QSize(400, 300), r);
    MakeView(std::move(doc));
    QRectF before;
    ASSERT_TRUE(view->RasterPixelRect(&before));
    // Makes sure the raster does not start out near its final size, as the check after the command
    // would then pass without any zoom.
    ASSERT_GT(std::fabs(before.width() - 400), 50);
    EXPECT_TRUE(view->OnCommand(ID_CAD_ZOOM_RASTER));
    QRectF after;
    ASSERT_TRUE(view->RasterPixelRect(&after));
    EXPECT_NEAR(after.width(), 400, 1.0);
    EXPECT_NEAR(after.height(), 300, 1.0);
    // The raster stays in the window.
    const CRectD v = view->GetVisibleWorldRect();
    // 120 is the middle of the raster, between 100 and 140, and has to lie inside the visible
    // range.
    EXPECT_LT(v.left, 120);
    EXPECT_GT(v.right, 120);
}

TEST_F(RasterZoomTest, WithoutARasterNothingMoves)
{
    // The menu entry is handled but disabled. The command is then sent anyway, since it must do
    // nothing even if the menu is bypassed.
    MakeView();
    const CRectD before = view->GetVisibleWorldRect();
    CCmdUI ui;
    ui.id = ID_CAD_ZOOM_RASTER;
    ASSERT_TRUE(view->OnUpdateCommand(&ui));
    EXPECT_FALSE(ui.enabled);
    view->OnCommand(ID_CAD_ZOOM_RASTER);
    const CRectD after = view->GetVisibleWorldRect();
    EXPECT_DOUBLE_EQ(after.left, before.left);
    EXPECT_DOUBLE_EQ(after.right, before.right);
    EXPECT_FALSE(view->m_bRasterFit);
}

// ---- shrinking provisional images ----

struct ShrinkCase
{
    bool whiteOnBlack;
    QRgb background;
    QRgb line;
};
class ShrinkTest : public ::testing::TestWithParam<ShrinkCase>
{
};
TEST_P(ShrinkTest, AOnePixelLineSurvivesAHalving)
{
    const ShrinkCase c = GetParam();
    // The lines are one pixel wide, so at half size each output pixel is made from a block with
    // both line and background in it. Simply dropping every other column could lose the line.
    QImage cache(100, 60, QImage::Format_RGB32);
    cache.fill(c.background);
    for (int y = 0; y < 60; ++y)
        cache.setPixel(31, y, c.line); // an odd column: it shares its block with the background
    for (int x = 0; x < 100; ++x)
        cache.setPixel(x, 17, c.line);
    const QImage out = CViewCad::ShrinkCache(cache, 0.5, c.whiteOnBlack);
    ASSERT_EQ(out.size(), QSize(50, 30));
    // Output column 15 comes from source columns 30 and 31, and 17 / 2 gives row 8 for the
    // horizontal line. The mask leaves the alpha byte out of the comparison.
    for (int y = 0; y < 30; ++y)
        EXPECT_EQ(out.pixel(15, y) & 0xFFFFFF, c.line & 0xFFFFFF) << y;
    for (int x = 0; x < 50; ++x)
        EXPECT_EQ(out.pixel(x, 8) & 0xFFFFFF, c.line & 0xFFFFFF) << x;
    // (40, 20) comes from around (80, 40), away from both lines, so the background must not have
    // been darkened or lightened as a whole.
    EXPECT_EQ(out.pixel(40, 20) & 0xFFFFFF, c.background & 0xFFFFFF);
}
// Dark on white and light on black: the pixel to keep is the darker one in the first mode and the
// lighter one in the second.
INSTANTIATE_TEST_SUITE_P(Modes, ShrinkTest,
                         ::testing::Values(ShrinkCase{false, qRgb(255, 255, 255), qRgb(0, 0, 0)},
                                           ShrinkCase{true, qRgb(0, 0, 0), qRgb(255, 255, 255)}));

TEST(ShrinkCacheTest, RatiosOfOneOrMoreLeaveTheImage)
{
    // 10 * 0.3 gives 3 pixels. 10 * 0.01 would give none, so the size stops at 1 by 1 and the
    // result is still a usable image.
    QImage cache(10, 10, QImage::Format_RGB32);
    cache.fill(Qt::red);
    EXPECT_EQ(CViewCad::ShrinkCache(cache, 1.0, false).size(), QSize(10, 10));
    EXPECT_EQ(CViewCad::ShrinkCache(cache, 0.3, true).size(), QSize(3, 3));
    EXPECT_EQ(CViewCad::ShrinkCache(cache, 0.01, false).size(), QSize(1, 1));
}

TEST_F(ViewDynamicsTest, ProvisionalZoomOutKeepsThinLines)
{
    MakeView();
    // Fills the cache, which is the picture to be shrunk.
    view->Redraw(false);
    // A slow last render, a zoom under way and a ratio of 0.5 together lead to the provisional
    // paint. They are set after the redraw, which records its own duration.
    view->m_nLastRenderMs = 200;
    view->m_bZoomInProgress = TRUE;
    view->m_dZoomRatio = 0.5;
    view->m_bCursorValid = FALSE;
    view->viewport()->repaint();
    ASSERT_EQ(view->m_lastPaintKind, CadPaintKind::Provisional);
    // The lines at y 0 and 500 come through the composition, halved towards the centre.
    const QImage& shown = view->m_screen;
    // A column through the middle of the window crosses both horizontal lines, so at least two
    // dark pixels must be left after the halving.
    const int cx = view->viewport()->width() / 2;
    int dark = 0;
    for (int y = 0; y < view->viewport()->height(); ++y)
        if (qGray(shown.pixel(cx, y)) < 128)
            ++dark;
    EXPECT_GE(dark, 2);
    view->m_bZoomInProgress = FALSE;
}

// ---- the exception reporter ----

TEST_F(ViewDynamicsTest, ReporterLeavesTheViewIdleAndTheDrawingUnlocked)
{
    MakeView();
    // A fixed time makes the report independent of the real clock.
    SetCrashReportClock([] { return std::int64_t{5000000}; });
    CCadDrawing* d = view->GetDrawing();
    // Locked twice on purpose: the reporter has to release every level, as a single unlock would
    // leave the count at 1.
    d->Lock();
    d->Lock();
    // An unfinished undo step, and below it a command in the middle of its steps. Both must be
    // gone afterwards.
    d->GetCurrentStep()->AddId(7);
    view->m_nCommand = 12;
    view->m_nStep = 3;
    // Emptied here so that any message found later comes from the report.
    messages.clear();
    view->ReportViewException("CViewCad::ParseCommand - MOVE", "broken");
    EXPECT_EQ(d->lock.GetLockCount(), 0);
    EXPECT_TRUE(d->GetCurrentStep()->ids.empty());
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_nStep, 0);
    EXPECT_FALSE(messages.empty());
    // The drawing takes its lock again as usual.
    EXPECT_TRUE(d->lock.TryLockExclusive());
    // Gives back the lock just taken by the check, so that the drawing is left unlocked.
    d->UnlockExclusive();
    // An empty function removes the fixed clock, which would otherwise stay in place for other
    // tests.
    SetCrashReportClock({});
}

// ---- pictures for a person to look at (written under the artifacts folder) ----

TEST_F(ViewDynamicsTest, PicturesOfTheDynamicDrawingAndTheRasterZoom)
{
    // Besides writing the pictures this checks only that the document opens and the files can be
    // saved; how they look is for the reader to judge.
    auto doc = NewDocument();
    CString path = Fixture("drawing/small.tn1").c_str();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    frame = Show(std::move(doc), QSize(900, 650));
    area->setActiveSubWindow(frame);
    QApplication::processEvents();
    view = frame->GetView();
    view->ZoomExtents();
    const CRectD v = view->GetVisibleWorldRect();
    // Everything below is placed relative to the centre and width of the view, so it stays visible
    // whatever coordinates the drawing uses.
    const double cx = (v.left + v.right) / 2, cy = (v.top + v.bottom) / 2, w = v.Width();
    MakeLine(view->CurveDin()->AddNew(), cx - w / 4, cy, cx + w / 4, cy + w / 8);
    view->m_pSmartElements->AddLine(cx, cy, 0.5, 0);
    view->m_pSmartElements->GetAt(0)->marker = 1;
    view->m_bPointRequested = TRUE;
    view->m_snap.m_bSmartPolarSnap = 1;
    view->m_bReferencePoint = TRUE;
    // The reference square sits at the start of the line drawn above and the hovered vertex at its
    // end.
    view->m_ptReference = {cx - w / 4, cy, 0};
    view->m_bVertexHover = TRUE;
    view->m_ptHoverVertex = {cx + w / 4, cy + w / 8, 0};
    auto tip = std::make_unique<CBalloonTip>();
    tip->m_lines.Add("Length 12.500");
    tip->m_lines.Add("Angle 26.57");
    tip->m_nLeft = 460;
    tip->m_nTop = 300;
    view->m_balloonTips.push_back(std::move(tip));
    view->Redraw(false);
    const std::string out = ArtifactsFolder();
    EXPECT_TRUE(view->viewport()->grab().save(QString::fromStdString(out + "cad_dynamics.png"), "PNG"));

    // A raster of 900 x 600 pixels shown smaller than that, then at one to one.
    CBackgroundImage& b = view->GetDrawing()->background;
    b.image = QImage(900, 600, QImage::Format_RGB32);
    b.image.fill(Qt::white);
    // A checkerboard with squares of 10 pixels: (0, 0) is coloured and (10, 0) stays white. Its
    // regular edges make uneven scaling easy to see.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 900; ++x)
            if ((x / 10 + y / 10) % 2 == 0 || x == y)
                b.image.setPixel(x, y, qRgb(90, 120, 200));
    b.imageFile = "checker.png";
    // w / 2 wide and w / 3 high, the same 3 to 2 shape as 900 by 600 pixels, so the raster is not
    // distorted.
    b.imageRect.SetRect(cx - w / 4, cy + w / 6, cx + w / 4, cy - w / 6);
    b.pixelRect[2] = 900;
    b.pixelRect[3] = 600;
    view->m_bShowRaster = TRUE;
    // The tip and the line of the first picture are removed so that they do not cover the raster.
    view->m_balloonTips.clear();
    while (view->CurveDin()->GetSize() > 0)
        view->CurveDin()->RemoveLast();
    view->Redraw(false);
    EXPECT_TRUE(view->viewport()->grab().save(QString::fromStdString(out + "cad_raster_before.png"), "PNG"));
    view->OnCommand(ID_CAD_ZOOM_RASTER);
    EXPECT_TRUE(
        view->viewport()->grab().save(QString::fromStdString(out + "cad_raster_resolution.png"), "PNG"));
}
} // namespace
