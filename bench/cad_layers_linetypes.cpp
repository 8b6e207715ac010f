// What users of the CAD managers notice: opening the Layers manager on a drawing of 500
// layers with three nested external references, refreshing it (a sort-mode click), and
// opening the Linetypes manager on a library of 200 linetypes with their previews. No
// other program does this job: the times are printed alone.
#include "cadeditor/DialLayersManager.h"
#include "cadeditor/DialLineTypes.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineWeightTable.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "drawing/LayerCategories.h"
#include "platform/afx/String.h"
#include "styles/LineType.h"
#include "styles/StyleLibraries.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// Colours run from 1 to 255 and start again, lineweights step through 0, 5, 10, 15, 20 and 25:
// layer 7 gets colour 8 and weight 5, layer 255 gets colour 1 and weight 15.
void AddLayers(CGVKCurves& curves, const char* prefix, int count)
{
    for (int i = 0; i < count; ++i)
    {
        CCadLayer layer(FormatString("%s %03i", prefix, i));
        layer.color = 1 + i % 255;
        layer.lineweight = static_cast<std::int16_t>((i % 6) * 5);
        curves.GetLayers()->Add(layer, FALSE);
    }
}

// An external reference inside the container whose drawing has the layers; returns its
// container for further nesting.
CGVKCurves* AddXRef(CGVKCurves& host, const char* path, const char* prefix, int layers)
{
    CCadObject* o = host.AddNew();
    o->type = CAD_OBJ_XREF;
    auto data = std::make_unique<CCadXRefData>();
    data->path = path;
    // The reference is marked as loaded and filled by hand; nothing here reads a file at the path.
    data->loaded = 1;
    // Taken before the move below, which leaves data empty.
    CGVKCurves* content = data->GetContainer();
    o->data = std::move(data);
    AddLayers(*content, prefix, layers);
    return content;
}

// The drawing holds 500 layers of its own and 60 in each reference, 680 together. The dc points at
// colors and weights in the same object, so a fixture must stay where it was built; those two are
// declared before dc and so are destroyed after it.
struct LayersFixture
{
    CGVKCurves curves;
    CCadColorTable colors;
    CLineWeightTable weights;
    CCadDC dc;
    CLayerCategories categories;

    LayersFixture()
    {
        dc.colorTable = &colors;
        dc.lineWeights = &weights;
        AddLayers(curves, "Layer", 500);
        // The 2000 objects spread evenly over layer indexes 1 to 500, four to a layer: object 499
        // goes to index 500 and object 500 back to 1.
        for (int i = 0; i < 2000; ++i)
            curves.AddNew()->layer = static_cast<std::int16_t>(1 + i % 500);
        // Each call gets the container the previous one returned, so the references form a chain
        // three deep and do not lie side by side.
        CGVKCurves* first = AddXRef(curves, "/drawings/Fuselage.tn1", "Frame", 60);
        CGVKCurves* second = AddXRef(*first, "/drawings/Wing.tn1", "Rib", 60);
        AddXRef(*second, "/drawings/Tail.tn1", "Fin", 60);
    }
    // Lends the dialog pointers into the fixture. The benchmarks call it before Create, and the
    // fixture outlives the dialog in both.
    void Prepare(CDialLayersManager& d)
    {
        d.m_pCurves = &curves;
        d.m_pDC = &dc;
        d.m_pCategories = &categories;
    }
};

// A pass covers the whole life of a dialog: construction, filling and closing.
void BM_LayersManagerOpen(benchmark::State& state)
{
    LayersFixture f;
    for (auto _ : state)
    {
        CDialLayersManager d;
        f.Prepare(d);
        d.Create();
        benchmark::DoNotOptimize(d.GetList()->GetItemCount());
        d.DestroyWindow();
    }
}
BENCHMARK(BM_LayersManagerOpen)->Unit(benchmark::kMillisecond);

// The dialog is opened once, ahead of the loop, so the time is that of Refresh alone.
void BM_LayersManagerRefresh(benchmark::State& state)
{
    LayersFixture f;
    CDialLayersManager d;
    f.Prepare(d);
    d.Create();
    for (auto _ : state)
    {
        d.Refresh(TRUE);
        benchmark::DoNotOptimize(d.GetList()->GetItemCount());
    }
    d.DestroyWindow();
}
BENCHMARK(BM_LayersManagerRefresh)->Unit(benchmark::kMillisecond);

void BM_LineTypesManagerOpen(benchmark::State& state)
{
    QTemporaryDir folder;
    // The library is shared by the whole process and this function can be called several times;
    // without the clearing, the patterns of an earlier call would still be there.
    LineTypeLibrary().RemoveAll();
    for (int i = 0; i < 200; ++i)
    {
        auto lt = std::make_unique<CLineType>(FormatString("Pattern %03i", i));
        lt->solid = 0;
        lt->AddDash(0, 0, 0);
        // The varying lengths give differing patterns: number 10 gets 2 + 3 = 5 here and 1 + 1 = 2
        // in the next call.
        lt->AddDash(2 + i % 7, 0, 1);
        lt->AddDash(1 + i % 3, 0, 0);
        // Called after the last AddDash, so that the length covers the three elements.
        lt->CalcPatternLength();
        LineTypeLibrary().AddOwned(lt);
    }
    CGVKCurves curves;
    // The drawing uses the first 20 of the 200 linetypes, so the dialog has both a drawing's list
    // and a library to show.
    for (int i = 0; i < 20; ++i)
        curves.GetLinetypes()->Add(*LineTypeLibrary().GetAt(i));
    for (auto _ : state)
    {
        CDialLineTypes d;
        d.m_pCurves = &curves;
        // QTemporaryDir gives its path without a closing slash, so one is added. The folder is
        // removed when the function returns, after the last dialog is gone.
        d.m_strFolder = CString::FromQString(folder.path()) + "/";
        d.Create();
        d.DestroyWindow();
    }
    LineTypeLibrary().RemoveAll();
}
BENCHMARK(BM_LineTypesManagerOpen)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has already taken its own arguments out of argc and argv; the library now takes
    // out those it knows.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
