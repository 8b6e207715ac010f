#pragma once
// A shown CAD view over a drawing of lines, with helpers to select, snapshot and read the
// undo history, for the editing-engine tests.
#include "CadEditorTestSupport.h"
#include "drawing/CadLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

class EditingFixture : public CadEditorTest
{
public:
    void Open(const std::vector<std::array<double, 4>>& lines)
    {
        frame = Show(DocumentWithLines(lines));
        view = frame->GetView();
        pane = frame->GetPane();
        drawing = view->GetDrawing();
        curves = drawing->GetCurves();
        // The fixture's lines are the drawing's starting state, not an undo step.
        drawing->ResetUndo(10);
        lineIds.clear();
        for (CCadObject* o : *curves)
            if (o->GetType() == CAD_OBJ_POLYLINE)
                lineIds.push_back(o->id);
    }
    void SetUp() override { Open({{0, 0, 10, 0}, {0, 5, 10, 5}, {20, 20, 30, 30}}); }

    void SelectIds(const std::vector<int>& ids, int mode = 0)
    {
        for (int id : ids)
            curves->FindById(id)->Select(TRUE, mode);
    }
    void SelectAllObjects(int mode = 0)
    {
        for (CCadObject* o : *curves)
            if (o->GetType() != CAD_OBJ_PRINT_AREA)
                o->Select(TRUE, mode);
    }
    std::vector<int> SelectedIds() const
    {
        std::vector<int> out;
        for (CCadObject* o : *curves)
            if (o->IsSelected())
                out.push_back(o->id);
        return out;
    }

    // Id, erased flag and extents of every entity: what undo then redo must give back.
    using Entry = std::tuple<int, bool, long, long, long, long>;
    std::vector<Entry> Snapshot() const
    {
        std::vector<Entry> out;
        for (CCadObject* o : *curves)
        {
            if (o->IsErased())
                continue;
            CRectD e;
            o->GetExtents(&e);
            auto r = [](double v) { return std::lround(v * 1e4); };
            out.emplace_back(o->id, false, r(e.left), r(std::min(e.top, e.bottom)), r(e.right),
                             r(std::max(e.top, e.bottom)));
        }
        return out;
    }
    // Entities other than the print area.
    int LiveCount() const
    {
        int n = 0;
        for (CCadObject* o : *curves)
            if (!o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA)
                ++n;
        return n;
    }
    GeoPoint Start(int id) const
    {
        GeoPoint p{};
        curves->FindById(id)->GetEndPoint(0, &p);
        return p;
    }
    GeoPoint End(int id) const
    {
        GeoPoint p{};
        curves->FindById(id)->GetEndPoint(1, &p);
        return p;
    }
    CString UndoName() const
    {
        CString s;
        drawing->undo.GetUndoName(&s);
        return s;
    }
    // No open undo step holds anything and the drawing lock is free.
    void ExpectClean(const char* where) const
    {
        EXPECT_EQ(drawing->lock.GetLockCount(), 0) << where;
        ASSERT_NE(drawing->GetCurrentStep(), nullptr) << where;
        EXPECT_EQ(drawing->GetCurrentStep()->kind, 0) << where;
        EXPECT_TRUE(drawing->GetCurrentStep()->ids.empty()) << where;
        EXPECT_EQ(drawing->GetCurrentStep()->baseLastId, curves->lastId) << where;
    }
    bool PaneHas(const std::string& text) const
    {
        return std::string(pane->GetText().GetString()).find(text) != std::string::npos;
    }
    static VERTEX V(double x, double y)
    {
        VERTEX v;
        v.x = x;
        v.y = y;
        return v;
    }
    void Typed(double x, double y) { view->ProcessPoint(V(x, y), -1, -1, 0, FALSE); }
    // A command started as its word would, at its first point step.
    void Start(int mode, int step)
    {
        view->m_nCommand = mode;
        view->SetStepText(step, "start: ", FALSE);
    }

    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
    CViewCad_EditPanel* pane = nullptr;
    CCadDrawing* drawing = nullptr;
    CGVKCurves* curves = nullptr;
    // The ids of the fixture's lines, in order.
    std::vector<int> lineIds;
};
