#pragma once
// CDialProjectsManager: dialog 130, the Projects manager. It browses the project archive (a
// folder tree under the archive root in which every folder holding "Settings.ini" is a
// project), previews the selected project's outline drawing, runs the project wizard for
// new and existing projects, keeps folders and projects (new folder, rename, delete, clone,
// copy and paste, export and import of .hop files) and starts the 3D views, the export and
// cutting wizards, the STL mold export and the material database.
#include <QWidget>

#include "controls/ContextDialog.h"
#include "platform/afx/String.h"

#include <functional>
#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class CProgetto;
class QCheckBox;
class QLabel;
class QTreeWidget;

// What the manager starts that other parts of the program provide; an empty member leaves
// its button disabled (the wizard has the project wizard as its default).
struct CProjectsManagerSeams
{
    // The project wizard, modal; its result (ID_WIZFINISH after Finish).
    std::function<INT_PTR(CProgetto& project, QWidget* parent)> runWizard;
    // The draw-export (1151) and cutting (1152) wizards on a built project; true when their
    // parts went to a new document.
    std::function<bool(CProgetto& project, QWidget* parent)> runDrawExport;
    std::function<bool(CProgetto& project, QWidget* parent)> runCutting;
};
CProjectsManagerSeams& ProjectsManagerSeams();

class CDialProjectsManager : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 130,
        IDC_LIST = 1000,
        IDC_NEW_PROJECT = 1001,
        IDC_MODIFY = 1002,
        IDC_NEW_FOLDER = 1003,
        IDC_PREVIEW_AREA = 1010,
        IDC_EXPORT = 1020,
        IDC_VIEW_EXTERNAL = 1079,
        IDC_VIEW_JIG = 1080,
        IDC_VIEW_JIG_TOPDOWN = 1081,
        IDC_VIEW_FORMERS = 1082,
        IDC_DELETE = 1106,
        IDC_CLONE = 1107,
        IDC_ENTER_FOLDER = 1108,
        IDC_DRAW_EXPORT = 1151,
        IDC_CUT_PARTS = 1152,
        IDC_SHOW_PREVIEW = 1153,
        IDC_EXPORT_MOLD = 1154,
        IDC_LIST_LABEL = 1295,
        IDC_COPY = 1441,
        IDC_PASTE = 1443,
        IDC_MATERIALS = 1820,
        IDC_IMPORT = 2175,
        IDC_PREVIEW = 999,
    };
    // Item values of the rows; kNone is the kind when nothing is selected.
    enum RowKind : int
    {
        kNone = -3,
        kRoot = -2,
        kParent = -1,
        kFolder = 0,
        kProject = 1,
    };

    explicit CDialProjectsManager(QWidget* pParentWnd = nullptr);
    ~CDialProjectsManager() override;

    void RefreshList(const CString& nameToSelect);
    int GetSelectedKind() const;
    CString GetSelectedText() const;
    CString GetSelectedProject() const;
    BOOL IsProjectSelected() const;
    void UpdateButtons();
    void UpdatePreview();
    // While a wizard started here is open: gives it the focus (beeping when asked), TRUE.
    BOOL IsWizardRunning(BOOL beep);

    void OnNewProject();
    void OnModify();
    void OnEnterFolder();
    void OnView3D(int id);
    void OnDrawExport();
    void OnCutParts();
    void OnExportMold();
    void OnMaterials();
    void OnNewFolder();
    void OnDelete();
    void OnClone();
    void OnCopyProject();
    void OnPasteProject();
    void OnExportProject();
    void OnImportProject();
    void OnDoubleClick();

    // The selected project into an archive file; false with a message when it cannot be
    // written whole.
    BOOL ExportProjectArchive(const CString& archivePath, const CString& projectName);
    // An archive into the current folder under the name, which may change (trimmed,
    // "NoName", or a free "<name>_<n>" when the user keeps the existing project).
    BOOL ImportProjectArchive(const CString& archivePath, CString& projectName);

    const CString& GetFolder() const { return m_strFolder; }
    const CString& GetCopyPasteFile() const { return m_strCopyPasteFile; }
    double GetSavedTolerance() const { return m_dSavedTolerance; }
    CCadDrawing* GetPreviewDrawing() const { return m_pPreviewDrawing.get(); }
    CChildCadViewer* GetPreviewWindow() const { return m_pPreview; }
    QTreeWidget* GetList() const { return m_pList; }

    // The folder a stored "PathProjectsActual" names, or the root when it is gone or is not
    // the root or below it (compared by path components after resolving links).
    static CString ResolveStoredFolder(const CString& stored, const CString& root);
    // The next free clone of the project folder (no final '/'): "~<n>" counted on in the
    // project's own name, "~1" appended otherwise.
    static CString MakeCloneCandidate(const CString& sourceFolder);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CColorButton* AddButton(int id, const char* caption, UINT icon);
    // Runs the wizard on a project of the current folder (empty name: a new project).
    void RunWizard(const CString& name);
    // The export or cutting wizard on the selected project, built whole; a completed run
    // closes the manager and keeps the tolerance of that moment.
    void RunPartsWizard(const std::function<bool(CProgetto&, QWidget*)>& run);
    // A built project for the selected one, loaded into the work folder; null without.
    std::unique_ptr<CProgetto> BuildSelectedProject();
    void RenameFolder();
    void RestoreTolerance();
    void SetTakeFocus(bool on);

    CString m_strFolder;
    CString m_strCopyPasteFile;
    int m_bShowPreview = 0;
    int m_bWizardRunning = 0;
    QWidget* m_pRunningWizard = nullptr;
    double m_dSavedTolerance = 0.0;
    bool m_bToleranceRestored = false;
    QLabel* m_pLabel = nullptr;
    QTreeWidget* m_pList = nullptr;
    QCheckBox* m_pShowPreview = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pPreviewDrawing;
};

// Runs the manager modally over the parent.
void RunProjectsManager(QWidget* parent);
