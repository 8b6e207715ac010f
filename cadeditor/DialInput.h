#pragma once
// The three small dialogs that ask the user for one value: a real number (219), an
// integer (549) or a name (598). They share one layout: a prompt above the edit, the unit
// right of it and a note under it. The caller sets the texts and the value, runs DoModal
// and reads the value on IDOK; on IDCANCEL the value is unchanged.
#include "controls/ContextDialog.h"

class CEditDouble;
class CEditInt;
class QLineEdit;
class QPushButton;

class CDialInputBase : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_PROMPT = 1443,
        IDC_VALUE = 1444,
        IDC_UNIT = 1445,
        IDC_NOTE = 1446,
    };

    CString m_strPrompt;
    CString m_strUnit;
    CString m_strNote;
    BOOL m_bCancelAllowed = TRUE;

protected:
    CDialInputBase(UINT nIDTemplate, const char* caption, QWidget* edit, QWidget* pParentWnd);
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

    QPushButton* m_pCancel = nullptr;
};

class CDialInputValue : public CDialInputBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 219
    };
    explicit CDialInputValue(QWidget* pParentWnd = nullptr);

    double m_dValue = 0.0;
    int m_nDecimals = 2;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CEditDouble* m_pEdit;
};

class CDialInputInt : public CDialInputBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 549
    };
    explicit CDialInputInt(QWidget* pParentWnd = nullptr);

    int m_nValue = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CEditInt* m_pEdit;
};

class CDialInputName : public CDialInputBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 598
    };
    explicit CDialInputName(QWidget* pParentWnd = nullptr);

    CString m_strValue;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QLineEdit* m_pEdit;
};

// Fills the preview windows' value dialog with CDialInputValue.
void InstallViewerInputDialog();
