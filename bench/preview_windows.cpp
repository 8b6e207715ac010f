// What users of the preview windows notice: moving the cursor over a preview of 10 000
// entities (every paint draws them over the cached background) beside blitting the cached
// background alone; redrawing a 30-page print preview beside painting the same pages
// straight into one image; filling a linetype combo of 200 linetypes beside QPainter
// drawing the same dashed lines. Prints both and the ratio.
#include "controls/ChildCadViewer.h"
#include "controls/ComboBoxSuper.h"
#include "controls/LineTypePickers.h"
#include "controls/MultiPagePreviewView.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "drawing_pairs.h"
#include "geokernel/GeoTolerance.h"
#include "styles/LineType.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace
{
// Times three preview controls against plain QPainter or blit work that yields comparable
// pictures. Each pair shares a fixture that Viewer, Preview or Combo creates on first use, ahead
// of the timed loop, and keeps in a global pointer. The views render into a fixture's own image
// through RenderTo, so no paint events need to be awaited. main opens the tolerance scope before
// any fixture exists and releases the fixtures before the application ends.
struct ViewerFixture
{
    QTemporaryDir dir;
    QWidget dialog;
    // A child of dialog, which deletes it through Qt's parent ownership.
    CChildCadViewer* viewer;
    CCadDrawing drawing;
    QImage frame;

    ViewerFixture()
    {
        // Redirects the user data folder before the viewer is created; the temporary directory is
        // removed together with the fixture.
        g_strUserDataFolder = CString::FromQString(dir.path()) + "/";
        drawing.curves = std::make_unique<CGVKCurves>();
        // 10 000 short lines spread over a 1000 x 700 field.
        for (int i = 0; i < 10000; ++i)
        {
            // The multipliers scatter the start points over the field: i = 30 gives x = 1110 %
            // 1000 = 110 and y = 1590 % 700 = 190, and the line ends at (122, 197). Start points
            // repeat after 7000 lines.
            const double x = (i * 37) % 1000, y = (i * 53) % 700;
            drawing.curves->AddNew()->SetLine(VERTEX{x, y, 1}, VERTEX{x + 8 + i % 13, y + 5 + i % 7, 1},
                                              CAD_OBJ_LINE);
        }
        dialog.resize(820, 620);
        viewer = new CChildCadViewer(&dialog);
        viewer->setGeometry(10, 10, 800, 600);
        dialog.show();
        // Lets the pending show and layout events run, so the viewport has its size before ZoomFit
        // and the frame use it.
        QCoreApplication::processEvents();
        viewer->m_pDrawing = &drawing;
        viewer->ZoomFit();
        frame = QImage(viewer->viewport()->size(), QImage::Format_RGB32);
        // One render ahead of the loops keeps first-time work out of the timing, whichever
        // benchmark of the pair runs first.
        viewer->RenderTo(frame);
    }
};

std::unique_ptr<ViewerFixture> g_viewer;
ViewerFixture& Viewer()
{
    if (!g_viewer)
        g_viewer = std::make_unique<ViewerFixture>();
    return *g_viewer;
}

void BM_CursorMove_Ours(benchmark::State& st)
{
    ViewerFixture& f = Viewer();
    int i = 0;
    for (auto _ : st)
    {
        // The cursor sweeps x from 100 to 599 and y from 100 to 399, so consecutive iterations
        // never repeat a position; i = 450 gives (550, 250).
        f.viewer->OnMouseMove(QPoint(100 + i % 500, 100 + i % 300), false, false);
        f.viewer->RenderTo(f.frame);
        ++i;
    }
}

// No cursor move and no entities: this is the floor that the timing above is compared with.
void BM_CursorMove_Peer(benchmark::State& st)
{
    ViewerFixture& f = Viewer();
    for (auto _ : st)
        f.viewer->BlitCacheTo(f.frame);
}

// Supplies 30 A4 pages numbered from 1. The drawing sits in a static method so that the peer can
// run exactly the same strokes without the view.
class LinePages : public CPreviewPageSource
{
public:
    int GetMinPage() const override { return 1; }
    int GetMaxPage() const override { return 30; }
    QSizeF GetPageSizeMM(int) const override { return {210, 297}; }
    void DrawPage(int page, QPainter& p, const QRectF& r) override { DrawLines(page, p, r); }
    static void DrawLines(int page, QPainter& p, const QRectF& r)
    {
        // Width 0 makes a cosmetic pen, one pixel wide at any page scale.
        p.setPen(QPen(Qt::black, 0));
        for (int i = 0; i < 200; ++i)
        {
            // Keeps the fractional part, so t lies in [0, 1). For i = 2 on page 1, 2.236 gives
            // 0.236, and the line runs from 23.6 % along the top edge to 23.6 % down the right
            // edge.
            const double t = (i * 0.618 + page) - std::floor(i * 0.618 + page);
            p.drawLine(QPointF(r.left() + r.width() * t, r.top()),
                       QPointF(r.right(), r.top() + r.height() * t));
        }
    }
};

// pages is declared before view, which holds its address, so it is constructed first and destroyed
// last.
struct PreviewFixture
{
    LinePages pages;
    CMultiPagePreviewView view{&pages};
    QImage frame;
    PreviewFixture()
    {
        view.resize(1200, 900);
        view.show();
        QCoreApplication::processEvents();
        view.OnCommand(CMultiPagePreviewView::ID_PAGES_30);
        // The layout follows the switch to 30 pages, so the page rectangles that the peer reads
        // are those of the 30-page view.
        view.LayoutPages();
        frame = QImage(view.viewport()->size(), QImage::Format_RGB32);
    }
};

std::unique_ptr<PreviewFixture> g_preview;
PreviewFixture& Preview()
{
    if (!g_preview)
        g_preview = std::make_unique<PreviewFixture>();
    return *g_preview;
}

void BM_ThirtyPages_Ours(benchmark::State& st)
{
    PreviewFixture& f = Preview();
    for (auto _ : st)
        f.view.RenderTo(f.frame);
}

void BM_ThirtyPages_Peer(benchmark::State& st)
{
    PreviewFixture& f = Preview();
    for (auto _ : st)
    {
        // Created inside the loop, so starting and ending the painter counts for each redraw.
        QPainter p(&f.frame);
        p.fillRect(f.frame.rect(), Qt::gray);
        for (int i = 0; i < 30; ++i)
        {
            // Page info is indexed from 0 while pages count from 1, hence i + 1 below: index 29 is
            // page 30.
            const QRect r = f.view.GetPageInfo(i).rect;
            p.fillRect(r, Qt::white);
            LinePages::DrawLines(i + 1, p, r);
        }
    }
}

// Holds 200 line types made of one dash and one gap. The peer repeats the same two formulas, so a
// change here must be made there too.
struct ComboFixture
{
    CLineTypeTable table;
    CComboBoxSuper combo;
    ComboFixture()
    {
        for (int i = 0; i < 200; ++i)
        {
            CLineType lt(FormatString("Dash %03i", i));
            lt.solid = 0;
            // For i = 12 the dash is 2 + 3 = 5 and the gap 1 + 2 = 3.
            lt.AddDash(2 + i % 9, 0, 1);
            lt.AddDash(1 + i % 5, 0, 0);
            // Runs after both dashes are in and before the type goes into the table.
            lt.CalcPatternLength();
            table.Add(lt);
        }
    }
};

std::unique_ptr<ComboFixture> g_combo;
ComboFixture& Combo()
{
    if (!g_combo)
        g_combo = std::make_unique<ComboFixture>();
    return *g_combo;
}

// Refills the same combo each time, so from the second iteration on it starts with the previous
// content.
void BM_LinetypeCombo_Ours(benchmark::State& st)
{
    ComboFixture& f = Combo();
    for (auto _ : st)
        FillLineTypeCombo(&f.combo, f.table, -1, 90);
}

void BM_LinetypeCombo_Peer(benchmark::State& st)
{
    ComboFixture& f = Combo();
    QList<QPixmap> images;
    for (auto _ : st)
    {
        images.clear();
        for (int i = 0; i < f.table.GetSize(); ++i)
        {
            QImage image(90, 20, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            QPen pen(Qt::black, 0);
            // Lengths count in pen widths, which for this cosmetic pen means pixels.
            pen.setDashPattern({double(2 + i % 9), double(1 + i % 5)});
            p.setPen(pen);
            p.drawLine(0, 10, 90, 10);
            // Painting has to end before the image is converted, as the painter object itself
            // lives until the end of the loop body.
            p.end();
            images.append(QPixmap::fromImage(image));
        }
        benchmark::DoNotOptimize(images);
    }
}
} // namespace

BENCHMARK(BM_CursorMove_Ours)->Name("Cursor move, 10000 entities/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMove_Peer)->Name("Cursor move, 10000 entities/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThirtyPages_Ours)->Name("30-page redraw/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThirtyPages_Peer)->Name("30-page redraw/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinetypeCombo_Ours)->Name("Linetype combo, 200/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinetypeCombo_Peer)->Name("Linetype combo, 200/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must precede QApplication, which chooses its platform plugin on construction; it replaces
    // any value from the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GeoToleranceScope tolerance(1e-6, 10000.0);
    // The result is held back so that the fixtures can be reset first; left to static destruction,
    // they would go only after main had returned.
    const int result = drawing_bench::RunPairs(argc, argv);
    // The windows go while the application still exists.
    g_viewer.reset();
    g_preview.reset();
    g_combo.reset();
    return result;
}
