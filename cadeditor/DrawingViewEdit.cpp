// The view body: the move, rotate, scale and mirror of the selection, one named undo step.
#include "cadeditor/DrawingView.h"

#include "cadeditor/EditScope.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "drawing/CadObject.h"
#include "drawing/DrawingModel.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"
#include "platform/ui/StringTable.h"

namespace
{
// The string resource serves as the format, so it must hold one integer placeholder for the count.
CString FormatCount(UINT id, int n)
{
    CString s;
    s.Format(LoadResString(id).GetString(), n);
    return s;
}

// Only the rotation and the mirror receive the undo step; it is null when a copy is being
// transformed.
void ApplyEdit(CDrawingView::EditKind kind, const CDrawingView::CEditParams& p, CCadObject* o,
               CUndoStep* step)
{
    switch (kind)
    {
    case CDrawingView::EditKind::Move:
        o->Move(p.dx, p.dy);
        break;
    case CDrawingView::EditKind::Rotate:
        o->Rotate(p.p1, p.value, step);
        break;
    case CDrawingView::EditKind::Scale:
        o->Scale(p.p1, p.value);
        break;
    case CDrawingView::EditKind::Mirror:
        o->Mirror(p.p1, p.p2, step);
        break;
    }
}

// Undo kind 16 restores the saved records; the others replay the transform on the ids.
constexpr int kScaleInPlace = 16;
} // namespace

// Copies are appended during the loop; the loop walks the entities that were there before it.
void CDrawingView::TransformSelection(EditKind kind, const CEditParams& p, BOOL copy, const CEditTexts& texts,
                                      const char* where)
{
    // Without a model or its curves nothing is touched, and no undo step is opened.
    CDrawingModel* d = ViewModel();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return;
    c->SetModifiedAll(FALSE);
    const int n = c->CountSelected();
    if (m_pPane)
        m_pPane->PrintMessage(FormatCount(texts.report, n), FALSE, 1000);
    if (!copy)
        d->BeginUndo(texts.undoKind);
    CEditScope scope(d);
    // The hook runs with the undo step begun and the scope open, before any object changes, so an
    // exception from it unwinds through the scope.
    if (m_editFaultHook)
        m_editFaultHook(where);
    CUndoStep* step = d->GetCurrentStep();
    for (CCadObject* o : c->Pointers())
    {
        if (!o->IsSelected())
            continue;
        if (copy)
        {
            CCadObject* dup = c->AddNew();
            // The number given by AddNew is put back after Copy, so the duplicate cannot end up
            // with the id of its source.
            const int id = dup->id;
            dup->Copy(*o);
            dup->id = id;
            ApplyEdit(kind, p, dup, nullptr);
            // The duplicate is deselected; the original is neither changed nor deselected here.
            dup->Select(FALSE, 1);
            continue;
        }
        // The undo data must be taken before ApplyEdit: a record saved afterwards would hold the
        // object already scaled.
        if (texts.undoKind == kScaleInPlace)
            step->SaveObject(o, n);
        else
            step->AddId(o->id);
        ApplyEdit(kind, p, o, step);
    }
    if (!copy)
    {
        // An undo that replays the transform needs its parameters: a move keeps its two offsets, a
        // rotation or scale its centre and value, a mirror the two points of its axis.
        if (kind == EditKind::Move)
        {
            step->value1 = p.dx;
            step->value2 = p.dy;
        }
        else if (kind == EditKind::Rotate || kind == EditKind::Scale)
        {
            step->point1 = p.p1;
            step->value1 = p.value;
        }
        else if (kind == EditKind::Mirror)
        {
            step->point1 = p.p1;
            step->point2 = p.p2;
        }
    }
    scope.Unlock();
    d->CommitUndo();
    scope.Done();
    d->undo.SetUndoName(FormatCount(texts.undoName, n));
    c->LimitGrips(10);
}
