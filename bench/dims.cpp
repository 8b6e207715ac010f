// Opening 5 000 dimensions of every kind (linear, arc length, ordinate, angular, radial,
// tolerance frame, leader) from their record bodies and redrawing them (built on the first
// pass, then drawn with no text measured), beside drawing the plain lines and texts the
// dimensions show: three lines and one text each.
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "platform/afx/MemFile.h"
#include "platform/gdi/PainterSink.h"
#include "styles/DimStyle.h"

#include <QGuiApplication>
#include <QImage>

#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace
{
// The scene writes this many record bodies and Open reads the same number back, so both loops must
// keep using this one constant.
constexpr int kCount = 5000;
constexpr int kKinds = 7;

// Stands in for real font measuring: sizes depend on the character count alone, and the call count
// lets a benchmark tell whether a redraw measured text again.
class CountingMeasurer : public CDimTextMeasurer
{
public:
    // Five characters such as "12.34" come out 300 wide and 100 high, whatever the text style.
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        ++calls;
        *cx = 60.0 * text.GetLength();
        *cy = 100.0;
    }
    long calls = 0;
};

// Gives the kind for a position in the file. Writing and reading both derive the kind from the
// index through this function, so a body is read back as the kind it was written as. 5000 is 714
// times 7 plus 2, so the first two kinds occur once more than the others.
short KindOf(int i)
{
    static constexpr short kinds[kKinds] = {
        CAD_OBJ_DIM_LINEAR, CAD_OBJ_DIM_ARC_LENGTH,  CAD_OBJ_DIM_ORDINATE, CAD_OBJ_DIM_ANGULAR,
        CAD_OBJ_DIM_RADIAL, CAD_OBJ_TOLERANCE_FRAME, CAD_OBJ_LEADER};
    return kinds[i % kKinds];
}

// A dimension of the kind at (x, y), about 30 units wide.
void MakeDimension(CCadObject& o, short kind, double x, double y, double len, const CDimStyle& style)
{
    switch (kind)
    {
    case CAD_OBJ_DIM_LINEAR:
    {
        LinearDimParams p;
        p.first = DimPoint(x, y);
        p.second = DimPoint(x + len, y + len / 3);
        p.placement = DimPoint(x, y + 10);
        p.style = &style;
        SetLinearDim(o, p);
        break;
    }
    case CAD_OBJ_DIM_ARC_LENGTH:
    {
        ArcLengthDimParams p;
        p.centre = DimPoint(x, y);
        p.radius = len / 2;
        p.startAngle = 0.2;
        p.endAngle = 2.0;
        // The point lies 5 beyond the measured radius: for a len of 30 the radius is 15 and the
        // point is 20 from the centre.
        p.dimensionArcPoint = DimPoint(x, y + len / 2 + 5);
        p.style = &style;
        SetArcLengthDim(o, p);
        break;
    }
    case CAD_OBJ_DIM_ORDINATE:
    {
        OrdinateDimParams p;
        p.origin = DimPoint(0, 0);
        p.feature = DimPoint(x, y);
        p.leaderEnd = DimPoint(x + 5, y + len / 2);
        p.style = &style;
        SetOrdinateDim(o, p);
        break;
    }
    case CAD_OBJ_DIM_ANGULAR:
    {
        AngularDimParams p;
        p.vertex = DimPoint(x, y);
        p.first = DimPoint(x + len, y);
        p.second = DimPoint(x + len / 2, y + len);
        // Lies between the two rays: for a len of 30 they run to (30, 0) and (15, 30) from the
        // vertex, and this point is at (15, 10).
        p.placement = DimPoint(x + len / 2, y + len / 3);
        p.style = &style;
        SetAngularDim(o, p);
        break;
    }
    case CAD_OBJ_DIM_RADIAL:
    {
        RadialDimParams p;
        p.centre = DimPoint(x, y);
        p.circlePoint = DimPoint(x + len / 3, y);
        // The text point is about 0.71 len from the centre and so outside the circle, whose radius
        // is len / 3.
        p.textPoint = DimPoint(x + len / 2, y + len / 2);
        p.diameter = 1;
        p.style = &style;
        SetRadialDim(o, p);
        break;
    }
    case CAD_OBJ_TOLERANCE_FRAME:
    {
        CToleranceCells c;
        c.symbol[0] = 'j';
        c.diameter[0][0] = 'o';
        c.tolerance[0][0] = "0.05";
        c.datum[0][0] = "A";
        SetToleranceFrame(o, DimPoint(x, y), 0.0, &c, &style);
        break;
    }
    // Of the kinds KindOf returns, just the leader arrives here. For a len of 30 its points are
    // (0, 0), (15, 10) and (19, 10) from the start, so it ends in a level piece 4 long.
    default:
    {
        CVertexList points;
        points.AddVertex(x, y, 1);
        points.AddVertex(x + len / 2, y + len / 3, 1);
        points.AddVertex(x + len / 2 + 4, y + len / 3, 1);
        SetLeader(o, &points, FALSE, &style, nullptr);
        GetLeaderData(o)->lines = {"NOTE"};
        // The text was put straight into the leader's data after SetLeader had run, so the update
        // has to come after it.
        UpdateLeader(o);
        break;
    }
    }
}

struct Scene
{
    // Bodies lie one after another in index order. This code adds no kind or index to them, so
    // they must be read in the order they were written.
    CMemFile file;
    std::vector<std::unique_ptr<CCadObject>> plain;
    QImage image{1920, 1080, QImage::Format_RGB32};
    CountingMeasurer measurer;

    Scene()
    {
        g_Opzioni.m_dTollUnits = 0.02;
        // Registered before the first dimension is made. The address points into this scene, which
        // is a function static and so stays alive through the benchmarks.
        SetDimTextMeasurer(&measurer);
        CDimStyle style;
        style.precision = 2;
        CTextStyle text = style.textStyle;
        text.height = style.textHeight;
        // A fixed seed gives the same scene on every run of a build, so times can be compared
        // between runs.
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> x(0, 1000), y(0, 560), len(5, 60);
        for (int i = 0; i < kCount; ++i)
        {
            CCadObject o;
            // Colours 1 to 7 step together with the seven kinds, so each kind has its own colour.
            o.color = static_cast<short>(1 + i % 7);
            const double px = x(rng), py = y(rng), l = len(rng);
            MakeDimension(o, KindOf(i), px, py, l, style);
            // Only the body in the file outlives this pass; the object itself ends with it.
            WriteDimBody(o, file);
            // What the dimension shows, as plain entities: three lines and one text.
            const VERTEX a = DimPoint(px, py), b = DimPoint(px + l, py), c = DimPoint(px + l, py + 10),
                         d = DimPoint(px, py + 10);
            // For px 100, py 50 and l 30 these are (100, 50)-(100, 60), (130, 50)-(130, 60) and
            // (100, 60)-(130, 60), the same shape whatever the kind.
            for (auto [p, q] : {std::pair{a, d}, std::pair{b, c}, std::pair{d, c}})
            {
                auto line = std::make_unique<CCadObject>();
                line->SetLine(p, q, CAD_OBJ_LINE);
                line->color = o.color;
                line->linetype = -3;
                line->lineweight = 0;
                plain.push_back(std::move(line));
            }
            auto t = std::make_unique<CCadObject>();
            t->SetText("12.34", DimPoint(px + l / 2, py + 10), 0.0, 0.0, 4, style.textHeight, text);
            t->color = o.color;
            plain.push_back(std::move(t));
        }
    }
};

// Built by the first benchmark that asks for it. They all ask before their timed loop, so building
// the scene is in none of the times.
Scene& TheScene()
{
    static Scene s;
    return s;
}

// The negative scaleY turns the drawing's upward y into image rows that count downward. At 1.9 the
// 1000 by 560 area of start points takes 1900 by 1064 pixels, which fits the image.
CViewMapping Mapping()
{
    CViewMapping m;
    m.scaleX = 1.9;
    m.scaleY = -1.9;
    m.originY = 560;
    return m;
}

std::vector<std::unique_ptr<CCadObject>> Open(Scene& s)
{
    std::vector<std::unique_ptr<CCadObject>> dims;
    // Writing the scene, or an earlier pass, leaves the position at the end of the bodies.
    s.file.SeekToBegin();
    for (int i = 0; i < kCount; ++i)
    {
        auto o = std::make_unique<CCadObject>();
        // Set before reading, so that the reader gets an object that already has its kind.
        o->type = KindOf(i);
        ReadDimBody(*o, s.file, nullptr, FALSE);
        dims.push_back(std::move(o));
    }
    return dims;
}

// Dimensions and plain entities take this same path, so clearing the image and setting up the
// context weigh equally on both sides.
void Draw(Scene& s, const std::vector<std::unique_ptr<CCadObject>>& objects)
{
    CViewMapping m = Mapping();
    CCadColorTable colors;
    s.image.fill(Qt::white);
    CPainterSink sink(&s.image);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.colorTable = &colors;
    dc.BeginDraw();
    for (const auto& o : objects)
        o->Draw(&dc);
    dc.EndDraw();
}

// Each pass reads new objects, so nothing built by an earlier draw carries over. Freeing them is
// part of the time as well.
void BM_OpenAndFirstDraw_Ours(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
    {
        auto dims = Open(s);
        Draw(s, dims);
    }
    state.counters["dimensions"] = kCount;
}

void BM_Redraw_Ours(benchmark::State& state)
{
    Scene& s = TheScene();
    auto dims = Open(s);
    Draw(s, dims);
    // Taken after the untimed first draw, which does the building, so the counter shows just the
    // measuring done by redraws.
    const long before = s.measurer.calls;
    for (auto _ : state)
        Draw(s, dims);
    state.counters["texts measured"] = static_cast<double>(s.measurer.calls - before);
}

// Serves as peer to both benchmarks above. It draws finished entities and opens nothing, four for
// each dimension and 20000 in all.
void BM_Plain_Peer(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
        Draw(s, s.plain);
    state.counters["lines and texts"] = static_cast<double>(s.plain.size());
}
} // namespace

BENCHMARK(BM_OpenAndFirstDraw_Ours)->Name("Open and first draw/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain_Peer)->Name("Open and first draw/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw_Ours)->Name("Redraw/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain_Peer)->Name("Redraw/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed;
    // with this one no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
