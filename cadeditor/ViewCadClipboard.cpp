// The CAD view: copy and paste through the clipboard file of the shared data folder.
#include "cadeditor/CadCommandModes.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/ClipboardFile.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/File.h"
#include "platform/ui/StringTable.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
CString FormatCount(UINT id, int n)
{
    CString s;
    s.Format(LoadResString(id).GetString(), n);
    return s;
}
} // namespace

VERTEX& CViewCad::CopyBasePoint()
{
    return CClipboardFile::BaseOffset();
}

BOOL CViewCad::CopyCurvesMapFile()
{
    try
    {
        CCadDrawing* d = GetDrawing();
        return d ? CClipboardFile::Store(d->GetCurves(), CopyBasePoint(), CClipboardFile::kFromCad) : FALSE;
    }
    catch (const std::exception& e)
    {
        ReportException("CViewCad::CopyCurvesMapFile", e);
        return FALSE;
    }
}

BOOL CViewCad::ClipboardMapFileToCurveDin()
{
    try
    {
        // Everything is read aside first: a damaged file leaves CurveDin as it was.
        CCadDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        CGVKCurves read;
        VERTEX base;
        int origin = 0;
        if (!CClipboardFile::Load(&read, c ? c->unitFactor : 1.0, &base, &origin))
            return FALSE;
        if (origin == CClipboardFile::kFromCam)
            CClipboardFile::RemoveCamAttributes(&read);
        CopyBasePoint() = base;
        CGVKCurves* dyn = CurveDin();
        if (dyn->GetSize() == 0)
        {
            dyn->Copy(read);
            if (c)
                dyn->SetUnit(c->unitName, c->unitAbbreviation, c->unitFactor);
        }
        else
            dyn->Append(&read, FALSE, nullptr, FALSE);
        return TRUE;
    }
    catch (const std::exception& e)
    {
        ReportException("CViewCad::ClipboardMapFileToCurveDin", e);
        return FALSE;
    }
}

void CViewCad::PasteCurveDin()
{
    const int n = m_pCurveDin ? m_pCurveDin->GetSize() : 0;
    // An empty buffer reports "Action cannot be completed" and changes nothing.
    if (CommitCurveDin(FormatCount(63083, n), FormatCount(63084, n)))
        UpdateLayerCombo();
}

BOOL CViewCad::ParseClipboardWord(const CString& word)
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    auto store = [this]
    {
        if (m_copyToClipboard)
            m_copyToClipboard(this);
        else
            CopyCurvesMapFile();
    };
    if (word == "COPYCLIP")
    {
        PrintPaneMessage(FormatCount(63081, c ? c->CountSelected() : 0));
        EndCommand(FALSE, FALSE, FALSE, TRUE);
        PasteOffset() = VERTEX{};
        CopyBasePoint() = PasteOffset();
        store();
        return TRUE;
    }
    if (word == "CUTCLIP")
    {
        if (!c || !CanEditSelection(word))
            return TRUE;
        PasteOffset() = VERTEX{};
        CopyBasePoint() = PasteOffset();
        store();
        d->Lock();
        const int n = d->EraseSelected(FALSE);
        d->Unlock();
        RecordUndo(FormatCount(63079, n), FormatCount(63080, n), TRUE);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    if (word == "COPYBASE")
    {
        PrintPaneMessage(FormatCount(63081, c ? c->CountSelected() : 0));
        EndCommand(FALSE, FALSE, FALSE, TRUE);
        m_strCommandWord = word;
        m_nCommand = kCadCmdCopyBase;
        SetStepId(162, 63082, FALSE);
        return TRUE;
    }
    if (word == "PASTECLIP" || word == "PASTEORIG")
    {
        const bool original = word == "PASTEORIG";
        if (original && !CanEditSelection(word))
            return TRUE;
        UnselectAll(FALSE);
        if (c)
            c->SetModifiedAll(FALSE);
        EndCommand(FALSE, TRUE, TRUE, FALSE);
        m_strCommandWord = word;
        m_nCommand = kCadCmdPasteClip;
        CurveDin()->DeleteContents();
        if (!ClipboardMapFileToCurveDin())
        {
            EndCommand(FALSE, FALSE, FALSE, TRUE);
            return TRUE;
        }
        PasteOffset() = CopyBasePoint();
        CGVKCurves* dyn = CurveDin();
        dyn->SelectAll(FALSE, 1);
        if (original)
        {
            PasteCurveDin();
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return TRUE;
        }
        dyn->RecalcExtents(FALSE);
        CRectD e;
        dyn->GetExtents(&e, FALSE);
        dyn->MoveAll(m_ptCursorWorld.x - std::min(e.left, e.right) - PasteOffset().x,
                     m_ptCursorWorld.y - std::min(e.top, e.bottom) - PasteOffset().y);
        m_nPointInput = 1;
        SetStepId(161, 63082, FALSE);
        return TRUE;
    }
    return FALSE;
}
