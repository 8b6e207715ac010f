// The CAD view: the transforms of the selection, deletion, and storing of drawn and
// dynamic objects, each one named undo step.
#include "cadeditor/ViewCad.h"

#include "cadeditor/EditScope.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "drawing/CadDrawing.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <cmath>

namespace
{
// The string behind id serves as the format, so it must hold one integer conversion to take n.
CString FormatCount(UINT id, int n)
{
    CString s;
    s.Format(LoadResString(id).GetString(), n);
    return s;
}

// Tells whether there is something worth storing. A null object or one without geometry fails, and
// a polyline also needs at least one segment, so a polyline with just its first point set is
// refused.
bool HasDrawnGeometry(CCadObject* o)
{
    if (!o || !o->GetGeometry(0))
        return false;
    return o->GetType() != CAD_OBJ_POLYLINE || o->GetSegmentCount() > 0;
}

using EditKind = CDrawingView::EditKind;

// Report, undo name and undo kind of each transform, without and with copy.
CDrawingView::CEditTexts TextsOf(EditKind kind, BOOL copy)
{
    switch (kind)
    {
    // Move has one set of texts and ignores copy, while the other three kinds pick a pair of texts
    // by it. The undo kind stays the same with or without copy: 8 for Rotate, 16 for Scale, 11 for
    // Mirror.
    case EditKind::Move:
        return {62943, 62942, 1};
    case EditKind::Rotate:
        return copy ? CDrawingView::CEditTexts{63475, 63476, 8} : CDrawingView::CEditTexts{63471, 63472, 8};
    case EditKind::Scale:
        return copy ? CDrawingView::CEditTexts{63483, 63485, 16} : CDrawingView::CEditTexts{63484, 63486, 16};
    case EditKind::Mirror:
        return copy ? CDrawingView::CEditTexts{63098, 63099, 11} : CDrawingView::CEditTexts{63096, 63097, 11};
    }
    // A kind without a case above gets value-initialised texts, so a new transform needs its own
    // case here.
    return {};
}

// Shared last step of the four transforms below. It looks up the texts by kind and copy, then
// hands everything to TransformSelection; where names the operation. Exceptions pass through to
// the caller, which reports them.
void TransformSelected(CViewCad* view, EditKind kind, const CDrawingView::CEditParams& p, BOOL copy,
                       const char* where)
{
    view->TransformSelection(kind, p, copy, TextsOf(kind, copy), where);
}
} // namespace

// Fills just the displacement and passes FALSE for copy, so this path moves the selected objects
// themselves. The redraw comes after the transform inside the try, so a transform that throws
// skips it and is reported instead.
void CViewCad::MoveSelection(double dx, double dy)
{
    try
    {
        CEditParams p;
        p.dx = dx;
        p.dy = dy;
        TransformSelected(this, EditKind::Move, p, FALSE, "CViewCad::MoveSelected");
        Redraw(false);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::MoveSelected", e.what());
    }
}

// The centre travels in p1 and the angle in the general value field, which ScaleSelection uses for
// its factor; the kind tells TransformSelection how to read it.
void CViewCad::RotateSelection(const VERTEX& centre, double angle, BOOL copy)
{
    try
    {
        CEditParams p;
        p.p1 = centre;
        p.value = angle;
        TransformSelected(this, EditKind::Rotate, p, copy, "CViewCad::RotateSelected");
        Redraw(false);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::RotateSelected", e.what());
    }
}

void CViewCad::ScaleSelection(const VERTEX& centre, double factor, BOOL copy)
{
    try
    {
        CEditParams p;
        p.p1 = centre;
        p.value = factor;
        TransformSelected(this, EditKind::Scale, p, copy, "CViewCad::ScaleSelected");
        Redraw(false);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::ScaleSelected", e.what());
    }
}

// The two points of the mirror line go in p1 and p2. The value field is left alone, since a mirror
// needs no amount.
void CViewCad::MirrorSelection(const VERTEX& first, const VERTEX& second, BOOL copy)
{
    try
    {
        CEditParams p;
        p.p1 = first;
        p.p2 = second;
        TransformSelected(this, EditKind::Mirror, p, copy, "CViewCad::MirrorSelected");
        Redraw(false);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::MirrorSelected", e.what());
    }
}

// Removes the selected objects in one of two ways: an erase stored as a named undo step, or, for a
// large selection and after a Yes, a deletion that commits no step here. An empty selection
// returns before any question, edit or command end.
void CViewCad::EraseSelected()
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return;
    const int n = c->CountSelected();
    if (n == 0)
        return;
    try
    {
        bool forGood = false;
        // The question starts at 1001 objects: 1000 are erased without asking. Answering No does
        // not cancel the command; it leaves forGood false, so the objects are still removed, but
        // through the undo step.
        if (n >= 1001)
            forGood = AfxMessageBox(FormatCount(63227, n).GetString(), MB_YESNO | MB_ICONQUESTION) == IDYES;
        {
            // The inner block ends the edit scope before EndCommand runs. The hook is called
            // inside the scope, so an exception from it takes the same way out as a failing edit.
            CEditScope scope(d);
            if (m_editFaultHook)
                m_editFaultHook("CViewCad::DeleteSelected");
            if (forGood)
            {
                c->DeleteSelected(FALSE);
                // No CommitStep follows on this branch, so the modified count is raised by hand.
                d->IncrementModified();
                scope.Done();
            }
            else
            {
                // The texts use m, the count EraseSelected returns, rather than n, so the report
                // and the undo name state what the erase itself counted.
                const int m = d->EraseSelected(FALSE);
                CommitStep(FormatCount(62934, m), FormatCount(62935, m), TRUE);
                scope.Done();
            }
        }
        EndCommand(TRUE, TRUE, FALSE, TRUE);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::DeleteSelected", e.what());
    }
}

// Stores the objects held in m_pCurveDin as one undo step and returns TRUE on success. A missing
// drawing or an empty list prints a message and returns FALSE with nothing changed. If the append
// or the commit throws, the dynamic objects are not cleared, because that happens after the scope.
BOOL CViewCad::CommitCurveDin(const CString& report, const CString& undoName)
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c || !m_pCurveDin || m_pCurveDin->GetSize() == 0)
    {
        if (m_pPane)
            m_pPane->PrintMessageId(63095, FALSE, 1000);
        return FALSE;
    }
    try
    {
        // AI_SELLAST selects objects by their modified flag, so the flags of earlier edits are
        // cleared before this one begins.
        c->SetModifiedAll(FALSE);
        // The objects are deselected while still in the dynamic list, before they are appended to
        // the drawing.
        for (CCadObject* o : *m_pCurveDin)
            o->Select(FALSE, 1);
        {
            CEditScope scope(d);
            if (m_editFaultHook)
                m_editFaultHook("CViewCad::CommitCurveDin");
            c->Append(m_pCurveDin.get(), FALSE, nullptr, FALSE);
            // The order matters: append under the lock, unlock, commit the named step, and call
            // Done last, so that Done is reached when nothing before it has thrown.
            scope.Unlock();
            CommitStep(report, undoName, TRUE);
            scope.Done();
        }
        ClearDynamicObjects();
        Redraw(false);
        return TRUE;
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::CommitCurveDin", e.what());
        return FALSE;
    }
}

// Both formats receive the same count, so each must hold one integer conversion. The result of
// CommitCurveDin is dropped; an empty list is reported there.
void CViewCad::CommitDynamicCopies(const CString& messageFormat, const CString& undoNameFormat, int count)
{
    CString message, name;
    message.Format(messageFormat.GetString(), count);
    name.Format(undoNameFormat.GetString(), count);
    CommitCurveDin(message, name);
}

namespace
{
// Works on the objects added since before, the list size noted by the caller. With before 1 and a
// size of 2, just index 1 is looked at. Null entries and open curves are passed over.
void FixNewest(CGVKCurves* out, int before)
{
    for (int i = before; i < out->GetSize(); ++i)
        if (CCadObject* o = out->GetAt(i); o && o->IsClosed())
            o->FixClosingArc();
}

// Puts the offsets on both sides of source into out: first at -d2, then at d1. With d1 = 3 and d2
// = 5 the distances are -5 and then 3. The first call is followed by a fix from index 0, the
// second by a fix of the newly added objects alone.
void CurveOffsets(CCadObject* source, CGVKCurves* out, double d1, double d2)
{
    int before = 0;
    source->OffsetByCurve(out, -d2, TRUE);
    FixNewest(out, before);
    before = out->GetSize();
    source->OffsetByCurve(out, d1, FALSE);
    FixNewest(out, before);
}

// A cap between two offset ends: a line, or a half circle bulging along outward.
void AddCap(CGVKCurves* into, GeoPoint a, GeoPoint b, double outX, double outY, BOOL arc)
{
    CCadObject* cap = into->AddNew();
    if (!arc)
    {
        VERTEX va, vb;
        va.x = a.x;
        va.y = a.y;
        vb.x = b.x;
        vb.y = b.y;
        cap->SetLine(va, vb, 1);
        return;
    }
    // The arc runs from a through mid to b, with the centre halfway between the ends. For a (0,5),
    // b (0,-5) and an outward direction (-1,0), the centre is (0,0), r is 5 and mid is (-5,0).
    // Dividing by len makes the length of the direction irrelevant.
    const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
    const double r = std::hypot(b.x - a.x, b.y - a.y) / 2;
    const double len = std::hypot(outX, outY);
    GeoPoint mid{cx, cy};
    // A zero direction would divide by zero, so mid then stays at the centre.
    if (len > 0)
    {
        mid.x += r * outX / len;
        mid.y += r * outY / len;
    }
    cap->SetArcThreePoints(a, mid, b);
}
} // namespace

// Stores the object being drawn and returns TRUE, or returns FALSE if there is no usable geometry,
// the layer check refuses, or an exception is reported. Both checks come before the modified flags
// and the edit scope, so a refusal leaves the drawing alone. After success it clears the dynamic
// objects but makes no Redraw call itself.
BOOL CViewCad::InsertDrawnObject(const CString& report, const CString& undoName, BOOL report2)
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c || !HasDrawnGeometry(m_pCurvaDin1.get()))
    {
        if (m_pPane)
            m_pPane->PrintMessageId(62961, FALSE, 1000);
        return FALSE;
    }
    if (!CheckLayerPermissions(CString()))
        return FALSE;
    try
    {
        c->SetModifiedAll(FALSE);
        {
            CEditScope scope(d);
            if (m_editFaultHook)
                m_editFaultHook("CViewCad::InsertDrawnObject");
            // Other commands store a copy of the drawn object on the current layer. Command 22
            // stores offsets of it on both sides, with optional caps.
            if (m_nCommand != 22)
                c->AddCopy(m_pCurvaDin1.get(), &m_dc, kCurrentLayer);
            else
            {
                if (!m_pCurveDin)
                    m_pCurveDin = std::make_unique<CGVKCurves>();
                // The caps wait in a list of their own while the offsets are made again below, and
                // join them just before JoinCurves.
                CGVKCurves caps;
                CCadObject* src = m_pCurvaDin1.get();
                const double d1 = m_dDoubleOffset1, d2 = m_dDoubleOffset2;
                if (m_nCapMode != 0)
                {
                    CurveOffsets(src, m_pCurveDin.get(), d1, d2);
                    // Caps make sense for exactly two open curves. A closed result has no ends to
                    // bridge, and any other count leaves no clear pair.
                    if (m_pCurveDin->GetSize() == 2 && !m_pCurveDin->GetAt(0)->IsClosed() &&
                        !m_pCurveDin->GetAt(1)->IsClosed())
                    {
                        CCadObject* a = m_pCurveDin->GetAt(0);
                        CCadObject* b = m_pCurveDin->GetAt(1);
                        GeoPoint as, bs, ae, be;
                        double tx = 0, ty = 0;
                        // Cap mode 1 closes the start, 2 the end and 3 both; 0 skips the whole
                        // block. A cap is left out if either curve cannot give its end point.
                        if ((m_nCapMode == 1 || m_nCapMode == 3) && a->GetEndPoint(0, &as) &&
                            b->GetEndPoint(0, &bs))
                        {
                            src->GetEndTangent(0, &tx, &ty);
                            // The tangent is negated at the start and used as it stands at the
                            // end, so that both arcs bulge away from the curve. For a tangent of
                            // (1,0) the start cap bulges towards (-1,0).
                            AddCap(&caps, as, bs, -tx, -ty, m_bArcCaps);
                        }
                        if ((m_nCapMode == 2 || m_nCapMode == 3) && a->GetEndPoint(1, &ae) &&
                            b->GetEndPoint(1, &be))
                        {
                            src->GetEndTangent(1, &tx, &ty);
                            AddCap(&caps, ae, be, tx, ty, m_bArcCaps);
                        }
                    }
                }
                if (m_bPolygonOffsets)
                {
                    src->Offset(m_pCurveDin.get(), d1, TRUE);
                    src->Offset(m_pCurveDin.get(), -d2, FALSE);
                }
                else
                    CurveOffsets(src, m_pCurveDin.get(), d1, d2);
                m_pCurveDin->Append(&caps, FALSE, nullptr, FALSE);
                // Joins offsets and caps whose ends meet within 1e-7, before the result goes into
                // the drawing.
                m_pCurveDin->JoinCurves(1e-7);
                c->Append(m_pCurveDin.get(), FALSE, &m_dc, FALSE);
                m_nCommand = 0;
            }
            scope.Unlock();
            if (report2)
                CommitStep(report, undoName, TRUE);
            // Without a report the caller closes the step (LINE closes its lines as one).
            scope.Done();
        }
        ClearDynamicObjects();
        return TRUE;
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::InsertDrawnObject", e.what());
        return FALSE;
    }
}

BOOL CViewCad::InsertDrawnObjectIds(UINT reportId, UINT undoNameId, BOOL report)
{
    return InsertDrawnObject(LoadResString(reportId), LoadResString(undoNameId), report);
}
