// The CAM view: the start point and the sense of rotation of a picked curve, and new or
// changed profiling and along-vector toolpaths through their dialogs (each one step).
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/CamViewCommands.h"
#include "camview/DlgToolpathParams.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"
#include "platform/ui/StringTable.h"
#include "toolpaths/CadObjectCam.h"

#include <cmath>
#include <exception>

namespace
{
// The string under id must be a format with one %s, which takes the toolpath name.
CString FormatName(UINT id, const CString& name)
{
    CString s;
    s.Format(LoadResString(id).GetString(), name.GetString());
    return s;
}

// One snapshot step around a change of the picked curve; FALSE (and no step) when the
// change did not apply.
template <class Change>
BOOL ChangeCurve(CViewCam* view, CCadObject* picked, const VERTEX& point, UINT pane, UINT undo, Change change)
{
    CCamDrawing* d = view->GetDrawing();
    // Everything that can refuse the change up front is tested before a step is opened: no
    // drawing, no object, an erased one, or a point with a NaN or infinite coordinate.
    if (!d || !picked || picked->IsErased() || !std::isfinite(point.x) || !std::isfinite(point.y))
        return FALSE;
    // Drops whatever step is still open, so the new one holds this change alone.
    d->ResetUndoStep();
    d->BeginUndo(4);
    // The object is saved before change runs. Saved afterwards, the step would hold the new
    // geometry and undo would restore nothing.
    d->GetCurrentStep()->SaveObject(picked, 1);
    BOOL done = FALSE;
    try
    {
        d->Lock();
        done = change(picked, point);
        d->Unlock();
    }
    catch (const std::exception& e)
    {
        // An exception from change skips the Unlock above, so the lock is released here before the
        // step is thrown away.
        d->Unlock();
        d->ResetUndoStep();
        view->ReportViewException("CViewCam::AnswerPickStep", e.what());
        return FALSE;
    }
    if (!done)
    {
        d->ResetUndoStep();
        return FALSE;
    }
    // Curves generated for the toolpaths came from the old start point or direction. An object
    // without cam data has none to drop.
    if (picked->cam)
        picked->cam->DropGeneratedCurves();
    picked->SetModified(TRUE);
    CommitCamUndo(view, LoadResString(pane), LoadResString(undo));
    return TRUE;
}

// Leaves the word in m_strReturningWord before the pass begins. When the word runs again after the
// selection, AddToolpathWith and ModifyToolpath compare it with this member to tell a return from
// a fresh start.
void SelectionPass(CViewCam* view, const CString& word)
{
    CString prompt;
    prompt.Format(LoadResString(64321).GetString(), LoadResString(64322).GetString(),
                  LoadResString(64323).GetString());
    view->m_strReturningWord = word;
    view->BeginSelectionFor(word, prompt);
}

// Runs a toolpath dialog: OK stores through store, the select button starts a selection
// pass, Cancel ends.
template <class Store>
BOOL RunToolpathDialog(CViewCam* view, CDlgToolpathBase& dialog, const CString& word, Store store)
{
    CCamDrawing* d = view->GetDrawing();
    CGVKCurves* c = d->GetCurves();
    const INT_PTR answer = RunCamDialog(dialog);
    // The select button leaves the command open: no EndCommand and no reset of typeMask, since the
    // mask has to hold while the user picks. The FALSE returned here only means that nothing has
    // been stored yet.
    if (answer == CDlgToolpathBase::IDR_SELECT)
    {
        c->typeMask = 2048;
        SelectionPass(view, word);
        return FALSE;
    }
    BOOL done = FALSE;
    // Any other answer stores nothing but still passes through the clean-up below, so Cancel also
    // ends the command and lifts the type mask.
    if (answer == IDOK)
        done = store();
    view->EndCommand(TRUE, TRUE, FALSE, TRUE);
    // With all bits set (-1) the mask no longer restricts types after a selection pass narrowed it
    // to 2048.
    c->typeMask = -1;
    view->Redraw(false);
    return done;
}
} // namespace

// The object's SetStartPointAt decides the outcome: when it returns false, ChangeCurve discards
// the undo step and the result is FALSE.
BOOL CViewCam::MoveStartPointAt(CCadObject* picked, const VERTEX& point)
{
    return ChangeCurve(this, picked, point, 64043, 64044,
                       [](CCadObject* o, const VERTEX& p) { return o->SetStartPointAt(p); });
}

// Works as MoveStartPointAt does, with ReverseContourAt as the change and its own pair of texts
// for the pane and the undo name.
BOOL CViewCam::InvertContourAt(CCadObject* picked, const VERTEX& point)
{
    return ChangeCurve(this, picked, point, 64046, 64047,
                       [](CCadObject* o, const VERTEX& p) { return o->ReverseContourAt(p); });
}

namespace
{
// Shared by the two add commands. It prepares the selection and the dialog, then leaves the
// storing to the lambda, which RunToolpathDialog calls on OK only. The dialog is passed by
// reference and outlives the call, which is how its values survive a selection pass.
BOOL AddToolpathWith(CViewCam* view, CDlgToolpathBase& dialog, const CString& word)
{
    CCamDrawing* d = view->GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return FALSE;
    dialog.m_pDrawing = d;
    // Both words are compared before the lines below empty one of them and end the running
    // command.
    const bool returning = view->m_strReturningWord == word && view->m_strPendingWord == word;
    // The mark serves one return. Left in place, a later fresh start of the same word could be
    // taken for a return and would show the old values.
    view->m_strReturningWord.Empty();
    // After a selection pass the dialog keeps what the user had already entered; only a fresh
    // start gets the defaults.
    if (!returning)
        dialog.ResetToDefaults();
    view->EndCommand(FALSE, FALSE, FALSE, FALSE);
    // Set after EndCommand has closed the previous command. 125 is the command kind that both add
    // words carry in the command table.
    view->m_nCommand = 125;
    // Only regions stay selected, and the sheet is then taken out of the selection as well, before
    // the dialog opens.
    c->DeselectOtherTypes(CAD_OBJ_REGION);
    view->ClearSelectionOfSheet();
    view->Redraw(false);
    return RunToolpathDialog(view, dialog, word,
                             [view, d, &dialog]
                             {
                                 d->ResetUndoStep();
                                 d->BeginCamUndo(19);
                                 d->Lock();
                                 // The list gets its own copy, so the dialog can be reset or
                                 // reused later without touching the stored toolpath.
                                 const int index = d->toolpaths.AddCopy(dialog.m_Toolpath);
                                 d->Unlock();
                                 CToolpath* made = d->toolpaths.GetAt(index);
                                 // Without a stored record there is nothing to undo, so the open
                                 // step is dropped instead of committed.
                                 if (!made)
                                 {
                                     d->ResetUndoStep();
                                     return FALSE;
                                 }
                                 // The id is known only once the copy is in the list, so the step
                                 // is completed here rather than at BeginCamUndo.
                                 d->GetCurrentStep()->toolpathId = made->Id;
                                 if (view->GetTree())
                                     view->GetTree()->FillTree(index);
                                 CommitCamUndo(view, FormatName(64339, made->Name),
                                               FormatName(64340, made->Name));
                                 if (view->GetCommandPane())
                                     view->GetCommandPane()->PrintMessage(CString(), FALSE, 1000);
                                 return TRUE;
                             });
}

// The dialog edits a copy of the record, and the record itself is written only in the lambda on
// OK. Cancel therefore leaves the toolpath untouched and creates no undo step.
BOOL ModifyToolpathWith(CViewCam* view, CDlgToolpathBase& dialog, const CString& word, int toolpathId)
{
    CCamDrawing* d = view->GetDrawing();
    CToolpath* t = d->toolpaths.FindById(toolpathId);
    if (!t)
        return FALSE;
    dialog.m_pDrawing = d;
    dialog.m_Toolpath.Copy(*t);
    return RunToolpathDialog(view, dialog, word,
                             [view, d, &dialog, toolpathId]
                             {
                                 // Looked up again by id instead of using t from before the
                                 // dialog, and given up before a step is opened if the toolpath is
                                 // gone.
                                 CToolpath* record = d->toolpaths.FindById(toolpathId);
                                 if (!record)
                                     return FALSE;
                                 d->ResetUndoStep();
                                 d->BeginCamUndo(19);
                                 d->GetCurrentStep()->toolpathId = toolpathId;
                                 d->Lock();
                                 record->Copy(dialog.m_Toolpath);
                                 // The record keeps its own id.
                                 record->Id = toolpathId;
                                 // The curves generated for this toolpath belong to the parameters
                                 // just replaced. They go inside the same lock, so the new record
                                 // is not seen with old curves.
                                 CCadObject::RemoveCamCurvesAll(d->GetCurves(), toolpathId);
                                 d->Unlock();
                                 CommitCamUndo(view, FormatName(64330, record->Name),
                                               FormatName(64331, record->Name));
                                 if (view->GetTree())
                                     view->GetTree()->FillTree(d->toolpaths.IndexOf(record));
                                 return TRUE;
                             });
}
} // namespace

BOOL CViewCam::AddProfilingToolpath(const CString& word)
{
    return AddToolpathWith(this, ProfilingDialog(), word);
}

BOOL CViewCam::AddAlongVectorToolpath(const CString& word)
{
    return AddToolpathWith(this, AlongVectorDialog(), word);
}

// The first run takes the toolpath from the tree and selects its objects. A return from the
// selection pass keeps what the user has picked and finds the toolpath through
// m_nModifiedToolpathId, whatever the tree shows by then.
BOOL CViewCam::ModifyToolpath(const CString& word)
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return FALSE;
    // Back from its own selection pass (the word is still the pending one).
    const bool returning = m_strReturningWord == word && m_strPendingWord == word;
    m_strReturningWord.Empty();
    int id = m_nModifiedToolpathId;
    if (!returning)
    {
        // TRUE lets an object item stand for its toolpath: with an object under the third toolpath
        // selected, the index is 2.
        const int index = m_pTree ? m_pTree->GetSelectedToolpath(TRUE) : -1;
        CToolpath* t = d->toolpaths.GetAt(index);
        if (!t)
            return FALSE;
        id = t->Id;
        // The old selection is cleared first, so the selected objects are exactly those of the
        // toolpath. Ids that are not found or belong to erased objects are passed over.
        c->SelectAll(FALSE, 0);
        for (int objectId : t->ObjectIds)
            if (CCadObject* o = c->FindById(objectId); o && !o->IsErased())
                o->Select(TRUE, 0);
    }
    m_nModifiedToolpathId = id;
    // Searched by id in both cases, because the toolpath may have left the list during the
    // selection pass.
    CToolpath* t = d->toolpaths.FindById(id);
    if (!t)
        return FALSE;
    m_nCommand = 124;
    if (t->Type == TOOLPATH_PROFILING)
        return ModifyToolpathWith(this, ProfilingDialog(), word, id);
    if (t->Type == TOOLPATH_ALONG_VECTOR)
        return ModifyToolpathWith(this, AlongVectorDialog(), word, id);
    // A toolpath of another type opens no dialog; the command is ended so that 124 does not stay
    // active.
    EndCommand(FALSE, TRUE, FALSE, TRUE);
    return FALSE;
}
