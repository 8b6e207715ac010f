#pragma once
// CDialProjectName: asks for the name under which a project is saved, beside the list of
// the projects of its archive folder; a double click takes a listed name.
#include "controls/ContextDialog.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class CDialProjectName : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 208,
        IDC_LIST = 1000,
        IDC_NAME = 1002,
    };

    explicit CDialProjectName(const CString& folder, QWidget* pParentWnd = nullptr);

    // Rows for every folder of the archive that holds a settings file, sorted by name; the
    // row of that name (any case), or else the first, is selected.
    void FillList(const CString& nameToSelect);
    QTreeWidget* GetList() const { return m_pList; }

    CString m_strName;
    CString m_strFolder;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnDblClk(QTreeWidgetItem* item);

    QLineEdit* m_pName = nullptr;
    QTreeWidget* m_pList = nullptr;
};

// Makes the dialog the project's new-name question.
void InstallProjectNameDialog();
