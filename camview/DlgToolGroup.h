#pragma once
// CDlgToolGroup: dialog 514 "Group properties", the name and notes of a tool group.
#include "controls/ContextDialog.h"

class QLineEdit;
class QPlainTextEdit;

class CDlgToolGroup : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 514,
        IDC_NAME = 1002,
        IDC_NOTES = 1342,
    };
    explicit CDlgToolGroup(QWidget* pParentWnd = nullptr);

    // Filled by the caller before the run, read after OK.
    CString m_strName;
    CString m_strNotes;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateOk();
    QLineEdit* m_pName = nullptr;
    QPlainTextEdit* m_pNotes = nullptr;
};
