/*
 * Creates, opens, saves and closes a CAM project by steering the CCamDrawing it owns. A new
 * project comes from a waiting handover if there is one, otherwise from a job the user fills in,
 * and both routes end in FinishNewDocument. Opening and saving go through the drawing's LoadFile
 * and SaveFile, with path, title and tolerance brought into line around them. User interaction for
 * new jobs and save paths runs through the hooks of CamDocumentSeams, so these can be swapped.
 * Whether the project is unsaved depends on two values together, the document's modified flag and
 * the drawing's modifiedCount.
 */
#include "camview/DocCam.h"

#include "camview/DialNewCamDoc.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "toolpaths/BridgeArray.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace
{
// An empty result from the string table counts as missing, so callers get the English fallback
// instead of a blank text.
CString StringOr(UINT id, const char* fallback)
{
    CString s = LoadResString(id);
    return s.IsEmpty() ? CString(fallback) : s;
}

// Accepts both separators, and the later one wins: "C:\jobs/part.tn2" gives "part.tn2". With no
// separator ReverseFind yields -1 and the path comes back whole.
CString FileNameOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

CString RunCamSaveDialog(const CString& proposed, const CString& filter)
{
    QStringList parts = filter.ToQString().split('|', Qt::SkipEmptyParts);
    QStringList filters;
    // The filter text alternates label and pattern. "Cam (*.tn2)|*.tn2||" splits into two parts
    // once empty ones are dropped, and only the label is kept, since Qt reads the pattern from its
    // parentheses. The i + 1 bound ignores a label left without a pattern.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    const int slash = proposed.ReverseFind('/');
    const QString folder =
        slash >= 0 ? proposed.Left(slash + 1).ToQString() : g_strDocumentsFolder.ToQString();
    QFileDialog dialog(QApplication::activeWindow(), QString(), folder);
    dialog.setObjectName(QStringLiteral("SaveAsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // Qt appends this when the typed name has no extension; LoadDrawingFile refuses a path that
    // does not end in .tn2.
    dialog.setDefaultSuffix(QStringLiteral("tn2"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!proposed.IsEmpty())
        dialog.selectFile(QFileInfo(proposed.ToQString()).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return CString();
    return CString::FromQString(dialog.selectedFiles().first());
}
} // namespace

CCamDocumentSeams& CamDocumentSeams()
{
    // Built once, on the first call; later calls return the same object by reference, so a
    // replaced hook stays in force. The hooks not filled in here must be tested before they are
    // called, as the users below do.
    static CCamDocumentSeams seams = []
    {
        CCamDocumentSeams s;
        s.chooseSavePath = &RunCamSaveDialog;
        s.chooseJob = [](CNewCamJob* job)
        {
            CDialNewCamDoc dialog(QApplication::activeWindow());
            if (dialog.DoModal() != IDOK)
                return false;
            *job = dialog.Job();
            return true;
        };
        return s;
    }();
    return seams;
}

CDocCam::CDocCam() : m_pDrawing(std::make_unique<CCamDrawing>())
{
    m_pDrawing->document = this;
    m_pDrawing->documentNumber = m_nDocNumber;
}

CDocCam::~CDocCam()
{
    // A backup still at work uses the drawing, which is destroyed with the members right after
    // this body.
    m_pDrawing->WaitForBackup();
}

CRectD CDocCam::SheetRect(double w, double h, int originX, int originY)
{
    return CamSheetRect(w, h, originX, originY);
}

int CDocCam::BridgeCount(double length, double f, const CBridgeCountRule& rule)
{
    return CamBridgeCount(length, f, rule);
}

int CDocCam::AddBridgesToContour(CCadObject* contour, CBridgeArray* list, const CBridgeCountRule& rule,
                                 double lengthMM, double heightMM, int contourIndex, double f)
{
    return AddCamBridgesToContour(contour, list, rule, lengthMM, heightMM, contourIndex, f);
}

bool CDocCam::HoleGetsBridges(bool applyToIslands, double holeLength, double minIslandLengthMM, double f)
{
    return CamHoleGetsBridges(applyToIslands, holeLength, minIslandLengthMM, f);
}

// Cuts the title at the first listed character: "Door 2/3" becomes "Door.tn2". A title without any
// of them is kept whole.
CString CDocCam::ProposedFileName(const CString& title)
{
    CString name = title;
    const int cut = name.FindOneOf(" #%;/\\");
    if (cut >= 0)
        name = name.Left(cut);
    return name + ".tn2";
}

bool CDocCam::HasTn2Extension(const CString& path)
{
    const int dot = path.ReverseFind('.');
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    // The dot must come after the last separator, so a dot in a folder name is not taken for an
    // extension. With neither present both are -1 and the test fails. Case is ignored, so ".TN2"
    // passes.
    return dot > slash && path.Mid(dot).CompareNoCase(".tn2") == 0;
}

void CDocCam::SetPathName(const CString& path, BOOL addToMru)
{
    CMyDocument::SetPathName(path);
    SetTitle(FileNameOf(path));
    if (addToMru && CamDocumentSeams().addToRecentFiles)
        CamDocumentSeams().addToRecentFiles(path);
}

void CDocCam::FinishNewDocument()
{
    // The print area the views and printing rely on.
    if (CGVKCurves* curves = m_pDrawing->GetCurves())
        curves->GetCurrentPrintAreaId(nullptr, [this] { m_pDrawing->ResetUndoStep(); });
    m_pDrawing->limits = m_rcDoc;
}

BOOL CDocCam::NewFromJob(const CNewCamJob& job)
{
    // Written as negated comparisons so that NaN is refused too; a test for <= 0 would let it
    // through. Infinite sizes need the separate isfinite checks.
    if (!(job.width > 0) || !(job.height > 0) || !std::isfinite(job.width) || !std::isfinite(job.height) ||
        !(job.unitFactor > 0))
        return FALSE;
    CString title = StringOr(IDS_CAM_UNTITLED, "Untitled");
    // ProposedFileName cuts at the first space, so a title of several words keeps its full length
    // in the proposed file name only with underscores.
    title.Replace(' ', '_');
    SetTitle(title);
    m_pDrawing->SetCurves(CString(), nullptr);
    CGVKCurves* curves = m_pDrawing->GetCurves();
    if (!curves)
        return FALSE;
    curves->SetUnit(job.unitName, job.unitAbbreviation, job.unitFactor);
    curves->scaleDrawing = 1.0;
    m_pDrawing->settings.sheetWidth = job.width;
    m_pDrawing->settings.sheetHeight = job.height;
    m_pDrawing->settings.sheetThickness = job.thickness;
    m_pDrawing->settings.zOrigin = job.zOrigin;
    m_pDrawing->settings.tolerance = job.tolerance;
    g_Opzioni.m_dTollUnits = job.tolerance;
    AddCamMaterialRegion(m_pDrawing.get(), SheetRect(job.width, job.height, job.originX, job.originY));
    // Flag and count are cleared together, because IsDrawingModified raises the flag again while
    // modifiedCount is above zero.
    SetModifiedFlag(FALSE);
    m_pDrawing->modifiedCount = 0;
    FinishNewDocument();
    return TRUE;
}

// Unlike a project from NewFromJob, this one starts out as modified, with both the flag and the
// count set, since its content exists in no project file yet.
BOOL CDocCam::NewFromHandover(const CString& name, CGVKCurves* wizard, const CCamJobSettings& settings,
                              bool inches)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetTitle(name);
    BuildCamProjectFromHandover(m_pDrawing.get(), name, wizard, settings, inches);
    FinishNewDocument();
    SetModifiedFlag(TRUE);
    m_pDrawing->modifiedCount = 1;
    QApplication::restoreOverrideCursor();
    return m_pDrawing->GetCurves() != nullptr;
}

BOOL CDocCam::OnNewDocument()
{
    CString name;
    CGVKCurves* wizard = nullptr;
    CCamJobSettings settings;
    // The handover is asked first, and when it delivers, the job dialog is skipped. Cancelling
    // that dialog makes the whole call return FALSE.
    if (CamDocumentSeams().takeHandover && CamDocumentSeams().takeHandover(&name, &wizard, &settings))
        return NewFromHandover(name, wizard, settings, g_pUnitHelper && g_pUnitHelper->IsInch());
    CNewCamJob job;
    job.tolerance = g_Opzioni.m_dTollUnits;
    if (!CamDocumentSeams().chooseJob || !CamDocumentSeams().chooseJob(&job))
        return FALSE;
    return NewFromJob(job);
}

BOOL CDocCam::LoadDrawingFile(CString& path, int)
{
    // FALSE keeps the path out of the recent files here; OnOpenDocument adds it once the load has
    // succeeded.
    SetPathName(path, FALSE);
    if (!HasTn2Extension(path))
    {
        AfxMessageBox(StringOr(IDS_CAM_INVALID_FILE_FORMAT, "Invalid file format"), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return m_pDrawing->LoadFile(path, TRUE, 1);
}

BOOL CDocCam::OnOpenDocument(CString& path)
{
    CString s = path;
    const BOOL ok = LoadDrawingFile(s, 1);
    g_strActiveCadPath = s;
    if (ok)
    {
        // The project's own tolerance replaces the global one, which also seeds the next new job
        // in OnNewDocument.
        g_Opzioni.m_dTollUnits = m_pDrawing->settings.tolerance;
        m_pDrawing->pathName = s;
        if (CamDocumentSeams().addToRecentFiles)
            CamDocumentSeams().addToRecentFiles(s);
    }
    // Hands a path altered during loading back to the caller; a difference in case alone leaves
    // the caller's text untouched.
    if (s.CompareNoCase(path) != 0)
        path = s;
    return ok;
}

BOOL CDocCam::OnSaveDocument(const CString& path)
{
    // The modified state stays until the project is really written.
    if (!m_pDrawing->SaveFile(path, g_Opzioni.m_bZIPPA_CAM_FILE ? TRUE : FALSE))
        return FALSE;
    SetModifiedFlag(FALSE);
    SetPathName(path);
    m_pDrawing->pathName = path;
    return TRUE;
}

// A null or empty path means asking the user, and an empty answer counts as cancel and returns
// FALSE before anything is written.
BOOL CDocCam::DoSave(const CString* path, BOOL replace)
{
    CString target = path ? *path : CString();
    if (target.IsEmpty())
    {
        CString proposed = GetPathName();
        if (proposed.IsEmpty() && replace)
            proposed = ProposedFileName(GetTitle());
        if (!CamDocumentSeams().chooseSavePath)
            return FALSE;
        target = CamDocumentSeams().chooseSavePath(
            proposed, StringOr(IDS_TN2_FILTER, "Tarnel Cam file TN2 (*.tn2)|*.tn2||"));
        if (target.IsEmpty())
            return FALSE;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Written through a temporary file: a failed save leaves the old file as it was.
    const BOOL ok = OnSaveDocument(target);
    // Restored before the result is looked at, because Qt stacks override cursors and an early
    // return would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    if (!ok)
        return FALSE;
    if (replace)
        SetPathName(target);
    return TRUE;
}

BOOL CDocCam::DoFileSave()
{
    const CString path = GetPathName();
    const QFileInfo info(path.ToQString());
    // A file that exists but is read-only leads to the chooser, as does a document without a path.
    // A path whose file has since vanished is simply written again.
    if (path.IsEmpty() || (info.exists() && !info.isWritable()))
        return DoSave(nullptr, TRUE);
    return DoSave(&path, TRUE);
}

BOOL CDocCam::DoFileSaveAs()
{
    return DoSave(nullptr, TRUE);
}

BOOL CDocCam::IsDrawingModified()
{
    // Asking also updates the flag: a positive modifiedCount raises it, while a count of zero
    // leaves it as it was and never clears it.
    SetModifiedFlag(m_pDrawing->modifiedCount > 0 ? TRUE : IsModified());
    return IsModified();
}

void CDocCam::AutoBackupTick()
{
    // No backup starts while a script runs. The interval is not tested here; IsBackupDue answers
    // that separately.
    if (m_nRunningScripts <= 0)
        m_pDrawing->Backup();
}

bool CDocCam::IsBackupDue(std::time_t now) const
{
    // The comparison is strict: with an interval of 300 seconds a backup falls due at 301, not at
    // 300. A backup in progress or the option being off rules it out.
    return g_Opzioni.m_bCAM_BACKUP && !m_pDrawing->backupRunning.load() &&
           now - m_pDrawing->lastBackupTime.load() > g_Opzioni.m_iSecondsBetweenBackupsCam;
}

BOOL CDocCam::OnCloseDocument()
{
    // Waits even if the close is then refused. FALSE keeps the document open while
    // m_nRunningScripts is above zero.
    m_pDrawing->WaitForBackup();
    if (m_nRunningScripts > 0)
    {
        AfxMessageBox(StringOr(IDS_CAM_SCRIPT_RUNNING, "I cannot close this script document, a script is "
                                                       "running.\n\nExit the running script and try again."),
                      MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return TRUE;
}
