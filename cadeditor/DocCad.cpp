/*
 * Implements the life of a CAD document: creating, loading, saving and exporting its drawing, and
 * running the backup beside it. Links to the application go through the shared CadDocumentSeams
 * table, whose entries may be empty and are tested before use. The save commands lead to DoSave,
 * which finds a target path and passes it to OnSaveDocument, or to SaveAsDxf when a DXF name was
 * chosen in the dialog. The backup works on this object from another thread, so closing and
 * destruction first wait for it on the mutex, flag and condition variable they share.
 */
#include "cadeditor/DocCad.h"

#include "cadeditor/CadViewHooks.h"
#include "cadeditor/ViewCad.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/CadDC.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfExport.h"
#include "dxf/DxfFileCheck.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleLibraries.h"
#include "styles/TextStyle.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

CString CDocCad::RunSaveDialog(const CString& proposed, const CString& filter)
{
    // "description|pattern||" pairs as Qt filters.
    QStringList parts = filter.ToQString().split('|', Qt::SkipEmptyParts);
    QStringList filters, suffixes;
    // Empty parts were skipped above, so the parts alternate between description and pattern, and
    // an odd one at the end is ignored. "*.dxf" gives the suffix "dxf", stored at the same index
    // as its filter.
    for (int i = 0; i + 1 < parts.size(); i += 2)
    {
        filters << parts[i];
        suffixes << parts[i + 1].section('.', -1);
    }
    QFileDialog dialog(QApplication::activeWindow(), QString(), SaveFolder(proposed).ToQString());
    dialog.setObjectName(QStringLiteral("SaveAsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("tn1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The name's extension follows the kind chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters, suffixes](const QString& chosen)
                     {
                         const qsizetype i = filters.indexOf(chosen);
                         // Qt appends the default suffix to a typed name that has none, so "part"
                         // becomes "part.dxf" once the DXF filter is chosen.
                         if (i >= 0)
                             dialog.setDefaultSuffix(suffixes[i]);
                     });
    if (!proposed.IsEmpty())
        dialog.selectFile(QFileInfo(proposed.ToQString()).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return CString();
    return CString::FromQString(dialog.selectedFiles().first());
}

namespace
{
// Offers at most count library records to the drawing's own table. A shorter library gives what it
// has, and empty slots are skipped.
template <class Table> void SeedFrom(Table* into, const Table& library, int count)
{
    if (!into)
        return;
    for (int i = 0; i < std::min(count, library.GetSize()); ++i)
        if (const auto* record = library.GetAt(i))
            into->Add(*record);
}

CString FileNameOf(const CString& path)
{
    // The later of the two separators counts, so paths of both styles work. With neither, both
    // searches give -1 and the whole text is the name.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

bool HasExtension(const CString& path, const char* ext)
{
    const int dot = path.ReverseFind('.');
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    // The dot must come after the last separator: in "plans.dxf/part" it belongs to the folder.
    // With no dot and no separator -1 > -1 fails, so Mid never gets -1.
    return dot > slash && path.Mid(dot).CompareNoCase(ext) == 0;
}
} // namespace

CString CDocCad::SaveFolder(const CString& proposed)
{
    const int slash = proposed.ReverseFind('/');
    // The slash is kept, so "/work/a.tn1" gives "/work/".
    if (slash >= 0)
        return proposed.Left(slash + 1);
    return g_strDocumentsFolder;
}

CCadDocumentSeams& CadDocumentSeams()
{
    // Built at the first call and shared by all documents. The save dialog is preset; the other
    // entries stay empty until someone fills them.
    static CCadDocumentSeams seams = []
    {
        CCadDocumentSeams s;
        s.chooseSavePath = &CDocCad::RunSaveDialog;
        return s;
    }();
    return seams;
}

CDocCad::CDocCad() : m_pDrawing(std::make_unique<CCadDrawing>())
{
    m_pDrawing->document = this;
    m_pDrawing->documentNumber = m_nDocNumber;
}

CDocCad::~CDocCad()
{
    // The backup body captures this document, so it must have ended before the drawing, the mutex
    // and the condition variable are destroyed.
    WaitForBackupThread();
}

CString CDocCad::ProposedFileName(const CString& title)
{
    CString name = title;
    // "Plate 12#3" is cut at the blank and gives "Plate.tn1".
    const int cut = name.FindOneOf(" #%;/\\");
    if (cut >= 0)
        name = name.Left(cut);
    return name + ".tn1";
}

void CDocCad::SetPathName(const CString& path, BOOL addToMru)
{
    // The base class is called by name because this method hides its one-argument version. An
    // empty addToRecentFiles entry just skips the list.
    CMyDocument::SetPathName(path);
    SetTitle(FileNameOf(path));
    if (addToMru && CadDocumentSeams().addToRecentFiles)
        CadDocumentSeams().addToRecentFiles(path);
}

BOOL CDocCad::OnNewDocument()
{
    CString handoverName;
    std::unique_ptr<CGVKCurves> handover;
    if (CadDocumentSeams().takeHandover)
        handover = CadDocumentSeams().takeHandover(&handoverName);
    CGVKCurves* curves = nullptr;
    if (handover)
    {
        SetTitle(handoverName);
        m_pDrawing->SetCurves(handoverName, std::move(handover));
        SetModifiedFlag(TRUE);
        // IsDrawingModified looks at this counter, so the handed-over drawing counts as unsaved
        // from the start.
        m_pDrawing->modifiedCount = 1;
        curves = m_pDrawing->GetCurves();
    }
    else
    {
        CString title = LoadResString(IDS_UNTITLED);
        if (title.IsEmpty())
            title = "Untitled";
        // ProposedFileName cuts at the first blank, so underscores keep the whole title in the
        // proposed name.
        title.Replace(' ', '_');
        SetTitle(title);
        m_pDrawing->SetCurves(CString(), nullptr);
        curves = m_pDrawing->GetCurves();
        const double sheet =
            CadDocumentSeams().defaultSheetWidth ? CadDocumentSeams().defaultSheetWidth() : 0.0;
        // A positive default sheet width leaves unit and extents as SetCurves made them. Otherwise
        // an empty A4 landscape sheet is set up; the inch values are 297 / 25.4 and 210 / 25.4.
        if (sheet <= 0 && curves)
        {
            if (g_pUnitHelper && g_pUnitHelper->IsInch())
            {
                curves->SetUnit("inch", "in", 25.4);
                m_pDrawing->extents.SetRect(0, 0, 11.692913385826772, 8.267716535433072);
            }
            else
            {
                curves->SetUnit("millimeters", "mm", 1.0);
                m_pDrawing->extents.SetRect(0, 0, 297, 210);
            }
            curves->scaleDrawing = 1.0;
        }
    }
    if (curves)
    {
        // The counts are upper limits. Handed-over containers are seeded as well, not just empty
        // new ones.
        SeedFrom(curves->GetLinetypes(), LineTypeLibrary(), 70);
        SeedFrom(curves->GetHatches(), HatchLibrary(), 11);
        SeedFrom(curves->GetTextStyles(), TextStyleLibrary(), 2);
        curves->GetCurrentPrintAreaId(nullptr, [this] { m_pDrawing->ResetUndoStep(); });
    }
    m_pDrawing->limits = m_rcDoc;
    m_pDrawing->settings.tolerance = g_pUnitHelper && g_pUnitHelper->IsInch() ? 0.001 : 0.02;
    return TRUE;
}

BOOL CDocCad::OnOpenDocument(CString& path)
{
    // Loading takes its path by reference and may change it, so it works on a copy. The caller's
    // string is replaced only if the result differs in more than case.
    CString s = path;
    const BOOL ok = LoadDrawingFile(s, 1);
    g_strActiveCadPath = s;
    if (ok)
    {
        g_Opzioni.m_dTollUnits = m_pDrawing->settings.tolerance;
        // Only a file that opened whole goes to the recent-file list.
        if (CadDocumentSeams().addToRecentFiles && !m_bPartialRead)
            CadDocumentSeams().addToRecentFiles(s);
    }
    if (s.CompareNoCase(path) != 0)
        path = s;
    return ok;
}

BOOL CDocCad::LoadDrawingFile(CString& path, int)
{
    // The recent-file list is left out here; OnOpenDocument adds the path after the load has
    // succeeded.
    SetPathName(path, FALSE);
    const int dot = path.ReverseFind('.');
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const CString ext = dot > slash ? path.Mid(dot) : CString();
    if (ext.CompareNoCase(".tn1") == 0)
        return m_pDrawing->LoadFile(path, TRUE, 1);
    if (ext.CompareNoCase(".dxf") == 0)
    {
        // A file that is not what its name says opens no drawing; a cut one only when asked.
        CString reason;
        switch (DxfCheckFile(path, &reason))
        {
        case DxfFileProblem::None:
            break;
        case DxfFileProblem::Truncated:
            if (AfxMessageBox(FormatString("The file %s is not complete: %s\n\nOpen the part that can be "
                                           "read? Objects after the cut are missing.",
                                           path.GetString(), reason.GetString()),
                              MB_YESNO | MB_ICONWARNING) != IDYES)
                return FALSE;
            // Keeps the cut file out of the recent-file list in OnOpenDocument.
            m_bPartialRead = TRUE;
            break;
        default:
            AfxMessageBox(
                FormatString("The file %s cannot be opened: %s", path.GetString(), reason.GetString()),
                MB_ICONERROR);
            return FALSE;
        }
        const BOOL ok = m_pDrawing->ImportDxf(path, 0);
        // The proposal has to be taken before pathName is emptied below.
        m_strProposedPath = m_pDrawing->pathName;
        // The imported drawing is a new document named after the DXF file: a plain Save
        // asks for a ".tn1" name instead of writing over the DXF file.
        CMyDocument::SetPathName(CString());
        m_pDrawing->pathName.Empty();
        SetTitle(FileNameOf(path));
        return ok;
    }
    AfxMessageBox(IDS_INVALID_FILE_FORMAT, MB_ICONERROR);
    return FALSE;
}

BOOL CDocCad::OnSaveDocument(const CString& path)
{
    // The flag stays set until the drawing is really written.
    const BOOL ok = m_pDrawing->SaveFile(path, g_Opzioni.m_bZIPPA_CAD_FILE ? TRUE : FALSE);
    if (!ok)
        return FALSE;
    SetModifiedFlag(FALSE);
    SetPathName(path);
    // Path, title and modified flag change after a successful write, so a failed save leaves the
    // document under its old name and still marked as modified.
    m_pDrawing->pathName = path;
    return TRUE;
}

BOOL CDocCad::DoSave(const CString* path, BOOL replace)
{
    CString target = path ? *path : CString();
    if (target.IsEmpty())
    {
        // The proposal is the document's own path, else the one kept from a DXF import, else a
        // name made from the title when replace is set.
        CString proposed = GetPathName();
        if (proposed.IsEmpty())
            proposed = m_strProposedPath;
        if (proposed.IsEmpty() && replace)
            proposed = ProposedFileName(GetTitle());
        CString filter = LoadResString(IDS_TN1_FILTER);
        if (filter.IsEmpty())
            filter = "Tarnel Cad file TN1 (*.tn1)|*.tn1||";
        // A drawing can also be saved as a DXF file.
        CString dxf = LoadResString(IDS_DXF_FILTER);
        if (dxf.IsEmpty())
            dxf = "DXF file (*.dxf)|*.dxf||";
        // One closing bar is dropped so that the joined list has a single end mark: "A|*.tn1||"
        // and "B|*.dxf||" become "A|*.tn1|B|*.dxf||".
        if (filter.Right(2) == "||")
            filter = filter.Left(filter.GetLength() - 1);
        filter += dxf;
        if (!CadDocumentSeams().chooseSavePath)
            return FALSE;
        target = CadDocumentSeams().chooseSavePath(proposed, filter);
        if (target.IsEmpty())
            return FALSE;
        // The extension typed or added in the dialog decides the format. The DXF branch returns
        // before the document's path and flag are touched.
        if (HasExtension(target, ".dxf"))
            return SaveAsDxf(target);
    }
    BOOL ok;
    {
        CWaitCursor wait;
        ok = OnSaveDocument(target);
    }
    // A failed save leaves every file as it was: the drawing is written through a
    // temporary file, so nothing is deleted here.
    if (!ok)
        return FALSE;
    if (replace)
        SetPathName(target);
    return TRUE;
}

BOOL CDocCad::SaveAsDxf(const CString& path)
{
    // An export: the drawing keeps its own name and state, as DXF holds less than ".tn1".
    CGVKCurves* curves = m_pDrawing->GetCurves();
    if (!curves)
        return FALSE;
    CWaitCursor wait;
    CCadDC dc;
    return ExportToDxf(curves, path.GetString(), &dc);
}

BOOL CDocCad::IsDrawingModified()
{
    // A positive counter sets the flag. A counter of zero does not clear it, so a change marked
    // directly on the document is kept.
    SetModifiedFlag(m_pDrawing->modifiedCount > 0 ? TRUE : IsModified());
    return IsModified();
}

BOOL CDocCad::DoFileSave()
{
    CCursorDrawingPause pause;
    const CString path = GetPathName();
    const QFileInfo info(path.ToQString());
    // A read-only file leads to the dialog. A path whose file no longer exists does not, and the
    // file is created again there.
    if (path.IsEmpty() || (info.exists() && !info.isWritable()))
        return DoSave(nullptr, TRUE);
    return DoSave(&path, TRUE);
}

BOOL CDocCad::DoFileSaveAs()
{
    CCursorDrawingPause pause;
    return DoSave(nullptr, TRUE);
}

void CDocCad::OnCloseDocument()
{
    // There are two waits: one for the thread this document started, one for the drawing's own
    // backup state.
    WaitForBackupThread();
    m_pDrawing->WaitForBackup();
}

void CDocCad::AddView(CViewCad* view)
{
    m_views.push_back(view);
}

void CDocCad::RemoveView(CViewCad* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocCad::RedrawAllViews()
{
    for (CViewCad* v : m_views)
        v->Redraw(true);
}

CViewCad* CDocCad::GetActiveCadView() const
{
    for (CViewCad* v : m_views)
        if (v->IsActive())
            return v;
    // With no active view the one added last is returned, and null when the document has none.
    return m_views.empty() ? nullptr : m_views.back();
}

bool CDocCad::StartBackup()
{
    int expected = 0;
    // Tests and sets the flag in one atomic step, so of two simultaneous calls just one starts a
    // backup.
    if (!m_backupActive.compare_exchange_strong(expected, 1))
        return false;
    auto body = [this]
    {
        RunBackup();
        // The flag is cleared and the waiters are woken under the lock. A waiter cannot miss the
        // change between its test and its sleep, and cannot go on to destroy the condition
        // variable while notify_all still uses it.
        std::lock_guard<std::mutex> lock(m_backupMutex);
        m_backupActive = 0;
        m_backupEnded.notify_all();
    };
    // Without a thread hook the backup runs right here and has ended when StartBackup returns. The
    // body takes m_backupMutex, so the caller must not hold it.
    if (!CadViewHooks().startLowPriorityThread)
        body();
    else
        CadViewHooks().startLowPriorityThread(body);
    return true;
}

void CDocCad::RunBackup()
{
    m_pDrawing->Backup();
}

void CDocCad::WaitForBackupThread()
{
    std::unique_lock<std::mutex> lock(m_backupMutex);
    m_backupEnded.wait(lock, [this] { return m_backupActive.load() == 0; });
}

BOOL CDocCad::CanCloseFrame()
{
    if (CadDocumentSeams().leaveFullScreen)
        CadDocumentSeams().leaveFullScreen();
    return TRUE;
}
