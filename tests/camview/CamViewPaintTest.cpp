// The CAM view's painting on the view body it shares with the CAD view: what the static
// scene and the dynamic layer ask of a recording sink, the zones in order, the empty-project
// hint, the quick-preview thresholds, the background colour and the back buffer.
#include "CamProjectFixture.h"
#include "RecordingSink.h"
#include "cadeditor/CadViewHooks.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CamDrawing.h"
#include "platform/ui/StringTable.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace camfixture;

namespace
{
// Puts the view on clocks and keys that the test controls, so that what is painted does not depend
// on the machine's speed or on a key held down. The hooks and the options are global and are put
// back after each test.
class CamViewPaintTest : public ::testing::Test
{
protected:
    CamViewPaintTest()
    {
        saved = g_Opzioni;
        CCadViewHooks& h = CadViewHooks();
        h.tickMs = [this] { return ms; };
        h.seconds = [this] { return seconds; };
        h.shiftDown = [this] { return shift; };
        h.ctrlDown = [] { return false; };
    }
    ~CamViewPaintTest() override
    {
        // The view goes first, while the hooks still point to this object, since painting and
        // closing may still call them.
        view.reset();
        ResetCadViewHooks();
        g_Opzioni = saved;
    }
    CViewCam* Show(CDocCam* doc)
    {
        view = std::make_unique<CViewCam>(doc);
        view->resize(800, 600);
        view->show();
        // Lets the pending show and resize events through, so that OnInitialUpdate works with the
        // final 800 by 600 window.
        QApplication::processEvents();
        view->OnInitialUpdate();
        view->SetActive(true);
        return view.get();
    }
    // repaint() paints before it returns, unlike update(), so the paint results can be read right
    // afterwards.
    void Paint() { view->viewport()->repaint(); }
    static int Count(const CRecordingSink& sink, const std::string& kind)
    {
        int n = 0;
        for (const RecordedPrimitive& p : sink.primitives)
            n += p.kind == kind ? 1 : 0;
        return n;
    }

    COpzioni saved;
    // Both clocks stand still unless a test moves them.
    std::int64_t ms = 1000;
    std::time_t seconds = 100000;
    bool shift = false;
    std::unique_ptr<CViewCam> view;
};

TEST_F(CamViewPaintTest, DynamicLayerRunsThroughItsZonesInOrder)
{
    CamProject p;
    Show(p.doc.get());
    CRecordingSink sink;
    view->DisegnaElementiDinamici(&sink, QPoint(0, 0));
    EXPECT_EQ(view->m_zones, (std::vector<int>{1, 2, 3, 9, 22}));
    // Each saved painter state has to be restored, or the settings of one zone would leak into the
    // next.
    EXPECT_EQ(sink.saves, sink.restores);
    // The cursor cross (two strokes and the pick diamond) after the first paints only.
    view->m_cursor = QPoint(100, 100);
    view->m_bCursorValid = TRUE;
    // The count is set by hand to find the limit: at 1 the cross is still left out, at 2 its three
    // polylines are drawn.
    view->m_nPaintCount = 1;
    CRecordingSink early;
    view->DisegnaElementiDinamici(&early, QPoint(0, 0));
    EXPECT_EQ(Count(early, "polyline"), 0);
    view->m_nPaintCount = 2;
    CRecordingSink cross;
    view->DisegnaElementiDinamici(&cross, QPoint(0, 0));
    EXPECT_EQ(Count(cross, "polyline"), 3);
}

TEST_F(CamViewPaintTest, EmptyProjectShowsTheHintAtTheSheetsCentre)
{
    struct HintCase
    {
        int parts;
        bool hint;
    };
    // A new project holds the material sheet and its print area.
    for (const HintCase& c : std::vector<HintCase>{{0, true}, {1, false}, {2, false}})
    {
        CDocCam doc;
        CNewCamJob job;
        job.width = 200;
        job.height = 100;
        ASSERT_TRUE(doc.NewFromJob(job));
        CGVKCurves* curves = doc.GetDrawing()->GetCurves();
        // Horizontal lines one unit apart, so two parts do not lie on each other.
        for (int i = 0; i < c.parts; ++i)
            curves->AddNew()->SetLine(MakeVertex(10, 10 + i), MakeVertex(50, 10 + i), CAD_OBJ_LINE);
        Show(&doc);
        CRecordingSink sink;
        sink.width = 800;
        sink.height = 600;
        view->DrawGVK_Video(&sink, QPoint(0, 0));
        int hints = 0;
        // Compared with the string resource and not with a literal, so the test holds in whatever
        // wording the resource has.
        for (const RecordedPrimitive& pr : sink.primitives)
            hints += pr.kind == "text" && pr.text == LoadResString(64236).GetString() ? 1 : 0;
        EXPECT_EQ(hints, c.hint ? 1 : 0) << c.parts << " parts";
        // The view is dropped here, before the document declared in this round goes away.
        view.reset();
    }
}

TEST_F(CamViewPaintTest, StaticSceneFollowsTheTargetsOriginAndDrawsTheGridOverTheMaterial)
{
    CamProject p;
    Show(p.doc.get());
    g_Opzioni.m_dGridSizeX = g_Opzioni.m_dGridSizeY = 10;
    CRecordingSink sink;
    sink.width = 800;
    sink.height = 600;
    view->DrawGVK_Video(&sink, QPoint(0, 0));
    const size_t without = sink.primitives.size();
    ASSERT_GT(without, 0u);
    CRecordingSink shifted;
    shifted.width = 800;
    shifted.height = 600;
    // The origin is subtracted: with (-30, -20) the points land 30 further right and 20 further
    // down. A difference of one pixel is allowed for rounding.
    view->DrawGVK_Video(&shifted, QPoint(-30, -20));
    ASSERT_EQ(shifted.primitives.size(), without);
    for (size_t i = 0; i < without; ++i)
        if (!sink.primitives[i].points.empty())
        {
            EXPECT_NEAR(shifted.primitives[i].points[0].x, sink.primitives[i].points[0].x + 30, 1);
            EXPECT_NEAR(shifted.primitives[i].points[0].y, sink.primitives[i].points[0].y + 20, 1);
        }
    view->m_bShowGrid = TRUE;
    CRecordingSink grid;
    grid.width = 800;
    grid.height = 600;
    view->DrawGVK_Video(&grid, QPoint(0, 0));
    // The crosses come after everything the drawing drew: two five-pixel strokes a node.
    ASSERT_GT(grid.primitives.size(), without + 2 * 20 * 12);
    const RecordedPrimitive& last = grid.primitives[grid.primitives.size() - 1];
    ASSERT_EQ(last.points.size(), 2u);
    // The last stroke of a cross is the vertical one, five pixels long.
    EXPECT_EQ(last.points[1].y - last.points[0].y, 5);
    EXPECT_EQ(last.penColor, view->m_crGrid);
}

struct PreviewCase
{
    std::int64_t renderMs;
    double ratio;
    bool zooming;
    CadPaintKind kind;
};
class CamPreviewTest : public CamViewPaintTest, public ::testing::WithParamInterface<PreviewCase>
{
};
TEST_P(CamPreviewTest, StretchedBufferOnlyForSlowRendersWithinTheRatios)
{
    CamProject p;
    Show(p.doc.get());
    // A first full paint fills the buffer, since a provisional paint needs an earlier picture to
    // stretch.
    Paint();
    const PreviewCase& c = GetParam();
    view->m_nLastRenderMs = c.renderMs;
    view->m_dZoomRatio = c.ratio;
    view->m_bZoomInProgress = c.zooming;
    // With a valid buffer there would be nothing to decide; marking it stale makes the next paint
    // choose between rendering and stretching.
    view->m_bCacheValid = FALSE;
    Paint();
    view->m_bZoomInProgress = FALSE;
    EXPECT_EQ(view->m_lastPaintKind, c.kind);
}
// A render of 100 ms is still quick enough and 101 is not. Of the ratios, 0.5 and 1.5 are
// stretched, 0.2 and 5.0 are too far off, and 1.0 is no zoom at all. Without a zoom in progress
// even a slow view is rendered.
INSTANTIATE_TEST_SUITE_P(Thresholds, CamPreviewTest,
                         ::testing::Values(PreviewCase{100, 1.5, true, CadPaintKind::Normal},
                                           PreviewCase{101, 1.5, true, CadPaintKind::Provisional},
                                           PreviewCase{150, 0.5, true, CadPaintKind::Provisional},
                                           PreviewCase{150, 5.0, true, CadPaintKind::Normal},
                                           PreviewCase{150, 0.2, true, CadPaintKind::Normal},
                                           PreviewCase{150, 1.0, true, CadPaintKind::Normal},
                                           PreviewCase{150, 1.5, false, CadPaintKind::Normal}));

TEST_F(CamViewPaintTest, BackgroundIsTheCamColourOrWhiteUnderARasterAndTheBufferIsKept)
{
    CamProject p;
    g_Opzioni.m_crCamBGColor = RGB(20, 30, 40);
    Show(p.doc.get());
    Paint();
    EXPECT_EQ(view->m_crPaintBackground, RGB(20, 30, 40));
    EXPECT_EQ(view->m_lastPaintKind, CadPaintKind::Normal);
    // The buffer is 1.5 times the screen: a paint after a small scroll renders nothing.
    EXPECT_GE(view->m_cache.width(), view->viewport()->width() * 3 / 2);
    const std::int64_t renders = view->m_nPaintCount;
    CDrawingModel* d = view->ViewModel();
    // The picture is built in memory and the file name is just a label here, so the test needs no
    // file.
    d->background.imageFile = "back.png";
    d->background.image = QImage(20, 10, QImage::Format_RGB32);
    d->background.image.fill(Qt::black);
    d->background.imageRect.SetRect(0, 100, 200, 0);
    view->m_bShowRaster = TRUE;
    // Forces a new render, since the kept buffer still has the old background. The CAM colour is
    // unchanged in the options; it is the raster that turns the background white.
    view->Redraw(true);
    EXPECT_EQ(view->m_crPaintBackground, RGB(255, 255, 255));
    EXPECT_GT(view->m_nPaintCount, renders);
}
} // namespace
