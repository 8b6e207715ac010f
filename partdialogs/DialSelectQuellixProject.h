#pragma once
// CDialSelectQuellixProject: dialog 172, a project of the wing program chosen from the
// editions installed in the documents folder, listed and previewed as in the Projects
// manager. The object also reads a stored project folder without being shown; the
// calling dialogs read the record after OK or after ReadQuellixProject.
#include "controls/ContextDialog.h"
#include "elements/QuellixWingRecord.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class QCheckBox;
class QComboBox;
class QLabel;
class QTreeWidget;

class CDialSelectQuellixProject : public CContextDialog, public CQuellixWingRecord
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 172,
        IDC_PREVIEW = 999,
        IDC_LIST = 1000,
        IDC_PREVIEW_AREA = 1010,
        IDC_FULL_DATA_NOTE = 1011,
        IDC_ENTER_FOLDER = 1108,
        IDC_SHOW_PREVIEW = 1153,
        IDC_LIST_LABEL = 1295,
        IDC_EDITION = 1299,
    };
    static constexpr const char* kSection = "DialSelectQuellixProject";
    // Item role holding a row's image: 0 folder, 1 project, 2 project with full data.
    static constexpr int kImageRole = Qt::UserRole + 1;

    explicit CDialSelectQuellixProject(QWidget* pParentWnd = nullptr);
    ~CDialSelectQuellixProject() override;

    void FillEditions();
    CString GetEditionRoot(const CString& edition) const;
    void FillList(BOOL newEdition);
    void UpdateButtons();
    void UpdatePreview();
    void OnEnterFolder();
    void OnDoubleClick();
    using CQuellixWingRecord::ReadQuellixProject;
    // Into the record, the ".dat" going to the program's temporary folder.
    BOOL ReadQuellixProject(const CString& projectFolder);

    const CString& GetFolder() const { return m_strFolder; }
    const CString& GetRoot() const { return m_strRoot; }
    QTreeWidget* GetList() const { return m_pList; }
    QComboBox* GetEditions() const { return m_pEditions; }
    CChildCadViewer* GetPreviewWindow() const { return m_pPreview; }
    CCadDrawing* GetPreviewDrawing() const { return m_pPreviewDrawing.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    CString m_strDocuments;
    CString m_strFolder;
    CString m_strRoot;
    CString m_strLastEdition;
    int m_bShowPreview = 1;
    QLabel* m_pLabel = nullptr;
    QComboBox* m_pEditions = nullptr;
    QTreeWidget* m_pList = nullptr;
    QCheckBox* m_pShowPreview = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pPreviewDrawing;
};
