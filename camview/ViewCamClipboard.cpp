// The CAM view: copy and paste through the clipboard file the drawing views share. Objects
// from a CAM view lose their generated toolpath curves; those from a CAD drawing are made
// ready for machining.
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "core/CrashReport.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/ClipboardFile.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"
#include "toolpaths/CamPaste.h"

#include <exception>

namespace
{
// The resource text is itself the format string, so a text loaded through here must hold one
// integer placeholder: "%d objects" with n = 3 gives "3 objects".
CString FormatCount(UINT id, int n)
{
    CString s;
    s.Format(LoadResString(id).GetString(), n);
    return s;
}
} // namespace

// Hands the drawing's list to Store with the base offset as it stands, so a caller sets
// BaseOffset() first. FALSE means no drawing, a failed store or an exception, which is reported
// here and goes no further.
BOOL CViewCam::CopyCurvesMapFile()
{
    try
    {
        CWaitCursor wait;
        CCamDrawing* d = GetDrawing();
        return d ? CClipboardFile::Store(d->GetCurves(), CClipboardFile::BaseOffset(),
                                         CClipboardFile::kFromCam)
                 : FALSE;
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::CopyCurvesMapFile", e.what());
        return FALSE;
    }
}

// Loads the clipboard file into m_pCopies. It appends and judges success by the size of the whole
// list, so the caller must empty old copies first, or they would stay in the paste and count as
// success.
BOOL CViewCam::ClipboardMapFileToCurveDin()
{
    try
    {
        CWaitCursor wait;
        CCamDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        if (!c)
            return FALSE;
        // Read aside first: a damaged file leaves the copies as they were.
        CGVKCurves read;
        VERTEX base;
        int origin = 0;
        // Load is given this drawing's unit factor and fills in the base point and the origin.
        // Until it succeeds, neither m_pCopies nor BaseOffset() is touched.
        if (!CClipboardFile::Load(&read, c->unitFactor, &base, &origin))
            return FALSE;
        read.SetUnit(c->unitName, c->unitAbbreviation, c->unitFactor);
        CCadObject::SetListUnitsAll(&read, c->unitName, c->unitAbbreviation, c->unitFactor, c->scaleDrawing);
        if (origin == CClipboardFile::kFromCam)
            CCadObject::RemoveCamCurvesAll(&read, -1);
        else
            ConvertPastedToCam(&read);
        CClipboardFile::BaseOffset() = base;
        if (!m_pCopies)
            m_pCopies = std::make_unique<CGVKCurves>(c);
        m_pCopies->SetUnit(c->unitName, c->unitAbbreviation, c->unitFactor);
        m_pCopies->Append(&read, FALSE, nullptr, FALSE);
        return m_pCopies->GetSize() > 0 ? TRUE : FALSE;
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::ClipboardMapFileToCurveDin", e.what());
        return FALSE;
    }
}

// TRUE means the word was taken, even when the command was refused or failed. FALSE is left for a
// missing drawing or a word that is not one of the five handled here.
BOOL CViewCam::ParseClipboardWord(const CString& word)
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return FALSE;
    if (word == "COPYCLIP" || word == "COPYBASE")
    {
        ClearSelectionOfSheet();
        if (m_pPane)
        {
            m_pPane->PrintMessage(FormatCount(63081, c->CountSelected()), FALSE, 1000);
            m_pPane->PrintMessage(CString(), FALSE, 1000);
        }
        if (word == "COPYCLIP")
        {
            // BaseOffset() is shared and may still hold the point of an earlier paste, so it is
            // zeroed before CopyCurvesMapFile reads it.
            CClipboardFile::BaseOffset() = VERTEX{};
            CopyCurvesMapFile();
            EndCommand(FALSE, FALSE, FALSE, FALSE);
            return TRUE;
        }
        // COPYBASE needs its base point first: the word is parked and nothing is written to the
        // file yet.
        m_strPendingWord = word;
        m_nCommand = 27;
        AskStepId(162, 63082, FALSE);
        return TRUE;
    }
    if (word == "CUTCLIP")
    {
        m_nCommand = 0;
        if (!CheckLayerRights(word))
            return TRUE;
        ClearSelectionOfSheet();
        CClipboardFile::BaseOffset() = VERTEX{};
        // The order protects the data: an empty selection does not overwrite the clipboard file,
        // and the erase below is reached only once the objects are stored.
        if (c->CountSelected() == 0 || !CopyCurvesMapFile())
        {
            RefuseEdit();
            return TRUE;
        }
        try
        {
            d->Lock();
            const int n = d->EraseSelected(FALSE);
            d->Unlock();
            d->CommitUndo();
            d->undo.SetUndoName(FormatCount(63080, n));
            d->IncrementModified();
            if (m_pPane)
                m_pPane->PrintMessage(FormatCount(63079, n), FALSE, 1000);
        }
        catch (const std::exception& e)
        {
            ReportViewException("CViewCam::ParseCommand - CUTCLIP", e.what());
            return TRUE;
        }
        if (m_pTree)
            m_pTree->FillTree(-1);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    if (word == "PASTECLIP" || word == "PASTEORIG")
    {
        const bool original = word == "PASTEORIG";
        if (original)
        {
            // The rights are checked before the selection is touched, so a refused PASTEORIG
            // returns before anything is unselected.
            m_nCommand = 26;
            if (!CheckLayerRights(word))
                return TRUE;
        }
        UnselectAll(FALSE);
        c->SetModifiedAll(FALSE);
        EndCommand(FALSE, FALSE, FALSE, FALSE);
        m_nCommand = 26;
        m_strPendingWord = word;
        if (m_pCopies)
            m_pCopies->DeleteContents();
        if (!ClipboardMapFileToCurveDin())
        {
            // Nothing (readable) to paste.
            if (m_pPane)
                m_pPane->PrintMessage(LoadResString(63095), FALSE, 1000);
            EndCommand(FALSE, FALSE, FALSE, TRUE);
            return TRUE;
        }
        // TRUE from the load guarantees that m_pCopies exists and holds at least one object.
        m_pCopies->SelectAll(FALSE, 1);
        if (original)
        {
            // PASTEORIG skips PlaceCopiesAt and finishes at once, while PASTECLIP puts the copies
            // at the cursor and waits for a point.
            PasteDynamic();
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return TRUE;
        }
        PlaceCopiesAt(m_ptCursor, CClipboardFile::BaseOffset());
        m_nPointMode = 1;
        AskStepId(161, 63082, FALSE);
        return TRUE;
    }
    return FALSE;
}
