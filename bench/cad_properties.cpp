// What users of the object-properties panel notice: opening it over 500, 5 000 and 50 000
// selected lines and polylines, and applying a colour to all of them. No other program
// does this job: the times are printed alone.
#include "cadeditor/DialObjectProperties.h"
#include "controls/ComboBoxSuper.h"
#include "controls/KeyedPropertyTree.h"
#include "controls/PropertyItemKinds.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// Odd numbers become vertical lines and even ones three-point polylines, so object 2 runs (2, 0),
// (3, 5), (2, 10). Colours go round from 1 to 7. The panel thus meets a selection of mixed kinds
// and colours.
std::unique_ptr<CCadDrawing> Selection(int count)
{
    auto d = std::make_unique<CCadDrawing>();
    d->curves = std::make_unique<CGVKCurves>();
    CGVKCurves* c = d->GetCurves();
    for (int i = 0; i < count; ++i)
    {
        CCadObject* o = c->AddNew();
        if (i % 2)
            o->SetLine(VERTEX{double(i), 0.0}, VERTEX{double(i), 10.0}, CAD_OBJ_LINE);
        else
        {
            GeoCurve* p = NewPolylineAt(i, 0);
            PolylineLineTo(p, i + 1, 5);
            PolylineLineTo(p, i, 10);
            o->SetPolylineCurve(p, TRUE);
        }
        o->color = static_cast<short>(1 + i % 7);
        o->Select(TRUE, 0);
    }
    return d;
}

void BM_PropertiesOpen(benchmark::State& state)
{
    auto d = Selection(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // The panel borrows the drawing, which outlives it. It is destroyed at the end of each
        // pass, so closing is timed too.
        CDialObjectProperties panel(d.get());
        panel.Create();
        benchmark::DoNotOptimize(panel.GetGroups().size());
    }
    state.SetLabel(std::to_string(state.range(0)) + " selected");
}
BENCHMARK(BM_PropertiesOpen)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_PropertiesApplyColour(benchmark::State& state)
{
    auto d = Selection(static_cast<int>(state.range(0)));
    // Answers yes to any question the panel asks, since nobody is there to click; it is taken away
    // after the loop.
    SetMessageBoxHandler([](const CString&, UINT) { return IDYES; });
    int colour = 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        // A new panel for each pass, made off the clock, so OnApply finds one freshly chosen
        // colour and no earlier edits.
        CDialObjectProperties panel(d.get());
        panel.Create();
        // The cast relies on the colour item being a super combo.
        auto* item = static_cast<CPropertyItemSuperCombo*>(panel.GetTree()->FindItem(PROP_COLOR));
        CComboBoxSuper* combo = item->GetCombo();
        // Goes 2, 3 and so on to 7, then 1. After the first pass all the objects share one colour
        // and the next differs from it, so each apply has real changes to make.
        colour = colour % 7 + 1;
        // An entry's position need not equal its colour value, so the entry is looked up by value.
        for (int i = 0; i < combo->count(); ++i)
            if (combo->GetItemValue(i) == colour)
                combo->setCurrentIndex(i);
        state.ResumeTiming();
        panel.OnApply();
        benchmark::DoNotOptimize(panel.ObjectsModified());
    }
    SetMessageBoxHandler({});
    state.SetLabel(std::to_string(state.range(0)) + " selected");
}
BENCHMARK(BM_PropertiesApplyColour)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
