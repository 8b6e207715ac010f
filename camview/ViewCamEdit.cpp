// The CAM view: move, rotate, scale, mirror and erase of the selected objects and the
// orientation of the regions' contours, each one named undo step.
#include "cadeditor/EditScope.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/ViewCam.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/ClipboardFile.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"
#include "platform/ui/StringTable.h"

#include <cmath>
#include <exception>

namespace
{
CString FormatCount(UINT id, int n)
{
    CString s;
    s.Format(LoadResString(id).GetString(), n);
    return s;
}

bool Finite(const VERTEX& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Whether the selection's extents stay within the coordinate limit when moved by (dx, dy),
// or scaled about base by factor.
bool StaysFinite(CGVKCurves* c, double dx, double dy, const VERTEX* base, double factor)
{
    // Without a list there are no extents to exceed, so the check passes and does not itself
    // refuse the edit.
    if (!c)
        return true;
    CRectD e, print;
    c->Measure(TRUE, &e, &print);
    // Moving and scaling keep the extents an upright rectangle, so testing its four corners covers
    // everything inside. A base makes dx and dy irrelevant, and no base does the same for factor.
    // With base x = 10 and factor 3, a corner at x = 110 lands at 10 + 100 * 3 = 310.
    for (double x : {e.left, e.right})
        for (double y : {e.top, e.bottom})
        {
            const double px = base ? base->x + (x - base->x) * factor : x + dx;
            const double py = base ? base->y + (y - base->y) * factor : y + dy;
            if (!CClipboardFile::WithinLimit(px) || !CClipboardFile::WithinLimit(py))
                return false;
        }
    return true;
}
} // namespace

// The result is false in every case, so that a guard can show the message and leave with a single
// return statement. CUTCLIP uses it for the message alone.
bool CViewCam::RefuseEdit()
{
    if (m_pPane)
        m_pPane->PrintMessage(LoadResString(63055), FALSE, 1000);
    return false;
}

// Common end of the four transforms: exceptions stop here and become false, the same result as a
// refused edit. The view is redrawn only when the transform went through.
bool CViewCam::RunTransform(EditKind kind, const CEditParams& p, BOOL copy, const CEditTexts& texts,
                            const char* where)
{
    try
    {
        TransformSelection(kind, p, copy, texts, where);
        Redraw(false);
        return true;
    }
    catch (const std::exception& e)
    {
        ReportViewException(where, e.what());
        return false;
    }
}

bool CViewCam::MoveSelected(double dx, double dy, BOOL copy)
{
    // A displacement past the range of doubles would leave the objects nowhere.
    if (!std::isfinite(dx) || !std::isfinite(dy) ||
        !StaysFinite(GetDrawing() ? GetDrawing()->GetCurves() : nullptr, dx, dy, nullptr, 1.0))
        return RefuseEdit();
    CEditParams p;
    p.dx = dx;
    p.dy = dy;
    // A copy and a move take different texts. The third value is 0 for a copy in all four
    // transforms and differs from one kind to the next otherwise.
    const CEditTexts texts = copy ? CEditTexts{63081, 63089, 0} : CEditTexts{62943, 62942, 1};
    return RunTransform(EditKind::Move, p, copy, texts, "CViewCam::MoveSelected");
}

bool CViewCam::RotateSelected(const VERTEX& centre, double angle, BOOL copy)
{
    if (!Finite(centre) || !std::isfinite(angle))
        return RefuseEdit();
    // CEditParams is shared by the kinds: rotation and scaling put their fixed point in p1 and the
    // angle or factor in value, while mirroring uses p1 and p2 as two points of its axis.
    CEditParams p;
    p.p1 = centre;
    p.value = angle;
    const CEditTexts texts = copy ? CEditTexts{63475, 63476, 0} : CEditTexts{63471, 63472, 8};
    return RunTransform(EditKind::Rotate, p, copy, texts, "CViewCam::RotateSelected");
}

// Zero and negative factors are refused along with the tiny ones, so scaling cannot serve as a
// mirror. The two zeros passed to StaysFinite are ignored because a base is given.
bool CViewCam::ScaleSelected(const VERTEX& base, double factor, BOOL copy)
{
    // A factor at or below 1e-7 collapses the objects and cannot be undone.
    if (!Finite(base) || !std::isfinite(factor) || factor <= 1e-7 ||
        !StaysFinite(GetDrawing() ? GetDrawing()->GetCurves() : nullptr, 0, 0, &base, factor))
        return RefuseEdit();
    CEditParams p;
    p.p1 = base;
    p.value = factor;
    const CEditTexts texts = copy ? CEditTexts{63483, 63485, 0} : CEditTexts{63484, 63486, 9};
    return RunTransform(EditKind::Scale, p, copy, texts, "CViewCam::ScaleSelected");
}

bool CViewCam::MirrorSelected(const VERTEX& first, const VERTEX& second, BOOL copy)
{
    // Two equal points define no axis. The comparison is exact, so points that differ by the
    // smallest amount still pass.
    if (!Finite(first) || !Finite(second) || (first.x == second.x && first.y == second.y))
        return RefuseEdit();
    CEditParams p;
    p.p1 = first;
    p.p2 = second;
    return RunTransform(EditKind::Mirror, p, copy, CEditTexts{63096, 63097, copy ? 0 : 11},
                        "CViewCam::MirrorSelected");
}

// Returns the number of objects erased. 0 stands for no drawing, an empty selection or a failure;
// the first two leave before a scope is opened, so they add no undo step.
int CViewCam::EraseSelected()
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c || c->CountSelected() == 0)
        return 0;
    try
    {
        int n = 0;
        {
            CEditScope scope(d);
            // The hook runs inside the scope but before the erase, so an exception thrown from it
            // takes the same way out as a real failure.
            if (m_editFaultHook)
                m_editFaultHook("CViewCam::EraseSelected");
            n = d->EraseSelected(FALSE);
            scope.Unlock();
            d->CommitUndo();
            scope.Done();
        }
        d->undo.SetUndoName(FormatCount(62935, n));
        if (m_pPane)
            m_pPane->PrintMessage(FormatCount(62934, n), FALSE, 1000);
        m_nCommand = m_nStep = 0;
        Redraw(false);
        return n;
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::EraseSelected", e.what());
        return 0;
    }
}

// Works on all regions that are not erased, selected or not, and returns the number of contours
// reversed. 0 can therefore also mean that every contour already ran the right way.
int CViewCam::SetRegionOrientation(BOOL contoursClockwise)
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return 0;
    std::vector<CCadObject*> regions;
    for (CCadObject* o : c->Pointers())
        if (o->GetType() == CAD_OBJ_REGION && !o->IsErased())
            regions.push_back(o);
    // Leaving before BeginUndo keeps a drawing without regions free of an empty undo step.
    if (regions.empty())
        return 0;
    int changed = 0;
    try
    {
        d->BeginUndo(4);
        CEditScope scope(d);
        CUndoStep* step = d->GetCurrentStep();
        for (CCadObject* r : regions)
        {
            // The region must be saved before the first Reverse, or the step would record the
            // contour already turned.
            step->SaveObject(r, static_cast<int>(regions.size()));
            // The outer contour runs as asked, every island the other way.
            GeoCurve* outer = r->GetGeometry(0);
            // Comparing with FALSE first turns both values into true or false, since a BOOL may
            // hold other nonzero numbers. With contoursClockwise TRUE, a counterclockwise outer
            // contour is reversed here and a clockwise island further down.
            if (outer && (CCadObject::IsClockwise(outer) != FALSE) != (contoursClockwise != FALSE))
            {
                r->Reverse(outer);
                ++changed;
            }
            CCadObjectData* data = r->GetData();
            const int islands = data ? data->GetInnerContourCount() : 0;
            for (int i = 0; i < islands; ++i)
            {
                GeoCurve* hole = data->GetInnerContour(i);
                if (hole && (CCadObject::IsClockwise(hole) != FALSE) == (contoursClockwise != FALSE))
                {
                    r->Reverse(hole);
                    ++changed;
                }
            }
            r->SetModified(TRUE);
        }
        scope.Unlock();
        d->CommitUndo();
        scope.Done();
        d->undo.SetUndoName(LoadResString(64047));
        if (m_pPane)
            m_pPane->PrintMessage(LoadResString(64046), FALSE, 1000);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::SetRegionOrientation", e.what());
        return 0;
    }
    m_nCommand = m_nStep = 0;
    Redraw(false);
    return changed;
}
