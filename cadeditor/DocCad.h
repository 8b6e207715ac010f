#pragma once
// CDocCad: the document of a CAD drawing. It owns the drawing model, starts a new drawing
// (empty, in the unit of the unit helper, or from the application's hand-over slot), opens
// ".tn1" files and imports DXF files, saves through its own dialog, and before it closes
// waits for a running automatic backup.
#include "controls/MyDocument.h"
#include "drawing/CadDrawing.h"
#include "platform/afx/String.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CGVKCurves;
class CViewCad;

inline constexpr UINT IDS_UNTITLED = 61443;
inline constexpr UINT IDS_INVALID_FILE_FORMAT = 62634;
inline constexpr UINT IDS_TN1_FILTER = 63902;
inline constexpr UINT IDS_DXF_FILTER = 62875;

// What a new CAD document reads of the application: its hand-over slot, the default sheet
// and the recent-file list. The shell fills it; empty ones give no hand-over.
struct CCadDocumentSeams
{
    // The container handed over for the next new document (taken: the slot is emptied)
    // and its name.
    std::function<std::unique_ptr<CGVKCurves>(CString* name)> takeHandover;
    // The application's default sheet width (0 or less: the unit helper decides).
    std::function<double()> defaultSheetWidth;
    // A path opened or saved goes to the recent-file list.
    std::function<void(const CString& path)> addToRecentFiles;
    // The save dialog: the chosen path, empty when cancelled.
    std::function<CString(const CString& proposed, const CString& filter)> chooseSavePath;
    // The main frame leaves its full-screen mode when it is in it.
    std::function<void()> leaveFullScreen;
};
CCadDocumentSeams& CadDocumentSeams();

class CDocCad : public CMyDocument
{
public:
    CDocCad();
    ~CDocCad() override;

    CCadDrawing* GetDrawing() const { return m_pDrawing.get(); }
    CCadDrawingList& GetAttached() { return m_attached; }

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(CString& path);
    virtual BOOL LoadDrawingFile(CString& path, int flag);
    virtual BOOL OnSaveDocument(const CString& path);
    virtual void OnCloseDocument();
    virtual BOOL DoSave(const CString* path, BOOL replace);
    // Before a frame of the document closes: leaves the full-screen mode, then true.
    virtual BOOL CanCloseFrame();
    // The modified flag from the drawing's counter.
    BOOL IsDrawingModified();
    BOOL DoFileSave();
    BOOL DoFileSaveAs();
    // Writes the drawing as a DXF file; the document's name and modified state stay.
    BOOL SaveAsDxf(const CString& path);
    // The folder a save dialog starts in: the proposed path's, else the documents folder.
    static CString SaveFolder(const CString& proposed);
    // The save dialog of the program: the chosen path, empty when cancelled.
    static CString RunSaveDialog(const CString& proposed, const CString& filter);

    // Sets the path (and the recent-file list) and the title from it.
    void SetPathName(const CString& path, BOOL addToMru = TRUE);

    // ---- views ----
    void AddView(CViewCad* view);
    void RemoveView(CViewCad* view);
    const std::vector<CViewCad*>& GetViews() const { return m_views; }
    void RedrawAllViews();
    CViewCad* GetActiveCadView() const;
    int m_nOpenViews = 0;

    // ---- backup ----
    // Starts the automatic backup on a low-priority thread unless one runs; false when
    // one was running.
    bool StartBackup();
    bool IsBackupActive() const { return m_backupActive.load() != 0; }
    // The backup thread's body.
    void RunBackup();
    // Waits until the backup this document started has ended.
    void WaitForBackupThread();

    // The title cut at the first of " #%;/\", with ".tn1".
    static CString ProposedFileName(const CString& title);

private:
    std::unique_ptr<CCadDrawing> m_pDrawing;
    CCadDrawingList m_attached;
    std::vector<CViewCad*> m_views;
    // The ".tn1" beside an imported DXF file, proposed by the first save.
    CString m_strProposedPath;
    // The DXF file was cut short and only its first part was read.
    BOOL m_bPartialRead = FALSE;
    std::atomic<int> m_backupActive{0};
    std::mutex m_backupMutex;
    std::condition_variable m_backupEnded;
};
