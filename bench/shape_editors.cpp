// What users of the shape editors notice: one mouse move during a grip drag on a drawing of
// 10 000 entities (the dragged spline refitted, the vector drawing and overlays redrawn into
// the screen buffer) beside one plain redraw of that drawing into the screen buffer; and one
// mouse move during a former's radius drag with the live preview on a project of 60 formers
// (the former list recomputed, one shape rebuilt) beside one plain redraw of that outline
// drawing. Prints both and the ratio.
#include "BoxProjectCopy.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "drawing_pairs.h"
#include "geokernel/GeoTolerance.h"
#include "project/Ordinata.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewOrdinate.h"
#include "shapeeditors/ShapeEditorWnd.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace
{
class CBenchEditor : public CShapeEditorWnd
{
public:
    explicit CBenchEditor(QWidget* parent) : CShapeEditorWnd(parent) {}
    CCadDrawing* GetEditedDrawing() const override { return drawing; }
    UINT DefaultPromptId() const override { return 64102; }
    const char* TraceName() const override { return "CBenchEditor"; }
    void SelectEditableObjects() override
    {
        if (spline)
            spline->Select(TRUE, 1);
    }
    CCadDrawing* drawing = nullptr;
    CCadObject* spline = nullptr;
};

struct EditorFixture
{
    QTemporaryDir dir;
    QWidget dialog;
    CBenchEditor* editor;
    CCadDrawing drawing;
    QImage frame;
    QPoint grip;

    EditorFixture()
    {
        g_strUserDataFolder = CString::FromQString(dir.path()) + "/";
        drawing.curves = std::make_unique<CGVKCurves>();
        // 10 000 short lines over a 1000 x 700 field, and one spline to drag.
        for (int i = 0; i < 10000; ++i)
        {
            const double x = (i * 37) % 1000, y = (i * 53) % 700;
            drawing.curves->AddNew()->SetLine(VERTEX{x, y, 1}, VERTEX{x + 8 + i % 13, y + 5 + i % 7, 1},
                                              CAD_OBJ_LINE);
        }
        CVertexList points;
        for (int i = 0; i < 8; ++i)
            points.InsertVertex(points.GetSize(), 100.0 + 110 * i, 350 + (i % 2 ? 60 : -60), 1);
        CCadObject* s = drawing.curves->AddNew();
        s->SetSpline(&points);
        dialog.resize(820, 620);
        editor = new CBenchEditor(&dialog);
        editor->drawing = &drawing;
        editor->spline = s;
        editor->setGeometry(10, 10, 800, 600);
        dialog.show();
        QCoreApplication::processEvents();
        editor->ZoomFit();
        editor->ResetCommand(false, false, false);
        frame = QImage(editor->viewport()->size(), QImage::Format_RGB32);
        editor->RenderTo(frame);
        int x = 0, y = 0;
        editor->WorldToClient(210, 410, &x, &y);
        grip = QPoint(x, y);
        // Press and release on the grip: the drag runs until the next click.
        editor->MouseMove(0, grip);
        editor->LButtonDown(CShapeEditorWnd::kMkLButton, grip);
        editor->LButtonUp(0, grip);
    }
};

std::unique_ptr<EditorFixture> g_editor;
EditorFixture& Editor()
{
    if (!g_editor)
        g_editor = std::make_unique<EditorFixture>();
    return *g_editor;
}

// The box project with 55 formers inserted between its five, in the formers' placement view.
struct FormerFixture
{
    QTemporaryDir dir;
    QWidget host;
    std::unique_ptr<CProgetto> project;
    CChildViewOrdinate* view = nullptr;
    QImage frame;
    QPoint handle;
    bool ready = false;

    FormerFixture()
    {
        project = OpenBoxProjectCopy(dir);
        if (!project->CreaCurveRenderedOutlines(false))
            return;
        for (int i = 0; project->Formers.GetSize() < 60 && i < 200; ++i)
            project->Formers.AddAtPosition(project->LunghezzaMM * (0.11 + 0.78 * ((i * 37) % 97) / 97.0));
        if (!project->UpdateFormers(true, -1))
            return;
        host.resize(1000, 640);
        view = new CChildViewOrdinate(&host);
        view->setGeometry(0, 0, 1000, 640);
        view->m_pProject = project.get();
        host.show();
        QCoreApplication::processEvents();
        view->ZoomFit();
        view->ResetCommand(false, true, true);
        frame = QImage(view->viewport()->size(), QImage::Format_RGB32);
        view->RenderTo(frame);
        // The upper Y radius handle of the middle former.
        CGVKCurves* c = project->GetOutlineDrawing()->curves.get();
        const int id = project->Formers.GetAt(30)->Id;
        const short layer = static_cast<short>(c->GetLayers()->FindByName("CONTROL_LINES"));
        for (CCadObject* o : *c)
            if (o->type == CAD_OBJ_POINT && o->layer == layer && o->links[1] == id && o->links[2] == 1)
            {
                CVertexList g;
                o->GetGripPoints(&g, TRUE);
                int x = 0, y = 0;
                view->WorldToClient(g.GetAt(0)->x, g.GetAt(0)->y, &x, &y);
                handle = QPoint(x, y);
                ready = true;
            }
        if (!ready)
            return;
        view->MouseMove(0, handle);
        view->LButtonDown(CShapeEditorWnd::kMkLButton, handle);
        view->LButtonUp(0, handle);
        ready = view->m_nClickState == CChildViewOrdinate::kStepDragging;
    }
    ~FormerFixture() { delete view; }
};

std::unique_ptr<FormerFixture> g_formers;
FormerFixture& Formers()
{
    if (!g_formers)
        g_formers = std::make_unique<FormerFixture>();
    return *g_formers;
}

void BM_FormerDragMove_Ours(benchmark::State& st)
{
    FormerFixture& f = Formers();
    if (!f.ready)
        st.SkipWithError("the former handle was not picked");
    int i = 0;
    for (auto _ : st)
    {
        f.view->MouseMove(0, f.handle + QPoint(0, i % 20));
        ++i;
    }
}

void BM_FormerDragMove_Peer(benchmark::State& st)
{
    FormerFixture& f = Formers();
    for (auto _ : st)
        f.view->RenderTo(f.frame);
}

void BM_DragMove_Ours(benchmark::State& st)
{
    EditorFixture& f = Editor();
    if (f.editor->m_nCommand != kCmdGripDrag)
        st.SkipWithError("the press did not start a drag");
    int i = 0;
    for (auto _ : st)
    {
        // One mouse move ends with an immediate repaint into the screen buffer.
        f.editor->MouseMove(0, f.grip + QPoint(i % 40, -(i % 30)));
        ++i;
    }
}

void BM_DragMove_Peer(benchmark::State& st)
{
    EditorFixture& f = Editor();
    for (auto _ : st)
        f.editor->RenderTo(f.frame);
}
} // namespace

BENCHMARK(BM_DragMove_Ours)->Name("Grip drag move, 10000 entities/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragMove_Peer)->Name("Grip drag move, 10000 entities/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormerDragMove_Ours)
    ->Name("Former drag move with preview, 60 formers/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormerDragMove_Peer)
    ->Name("Former drag move with preview, 60 formers/peer")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GeoToleranceScope tolerance(1e-6, 10000.0);
    const int result = drawing_bench::RunPairs(argc, argv);
    g_editor.reset();
    g_formers.reset();
    return result;
}
