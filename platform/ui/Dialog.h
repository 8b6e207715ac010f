#pragma once
// CDialog: a Qt dialog whose base calls the handlers the code above overrides, at the
// moments the code expects:
//   DoModal / Create   -> OnInitDialog (every time, before the window is shown)
//   button 1, Enter    -> OnOK        (default: UpdateData(TRUE), then EndDialog(IDOK))
//   button 2, Esc, [x] -> OnCancel    (default: EndDialog(IDCANCEL))
//   button 9           -> OnHelp
//   F1, "?" click      -> OnHelpInfo
// Derived dialogs build their controls in their constructor; a control's id is its object
// name, the decimal number (SetDlgCtrlID), so GetDlgItem finds it.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"

#include <QDialog>

#include <initializer_list>
#include <utility>

using LRESULT = std::intptr_t;

class QEvent;
class QHBoxLayout;
class QPushButton;
class QKeyEvent;

inline constexpr int IDHELP = 9;
inline constexpr int IDC_STATIC = 0xFFFF;
// Buttons of the property sheets.
inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr int ID_WIZBACK = 0x3023;
inline constexpr int ID_WIZNEXT = 0x3024;
inline constexpr int ID_WIZFINISH = 0x3025;
// Control id of a sheet's tab row.
inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;

inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;

class CDialog;

// The state of one UpdateData run: the direction and the control being exchanged, so a
// failed validation can give it the focus.
class CDataExchange
{
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
    {
    }
    // The control with this id, remembered for Fail; null when the dialog has none.
    QWidget* PrepareCtrl(int id);
    // Ends the exchange: the remembered control gets the focus and UpdateData returns FALSE.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    QWidget* m_pLastCtrl = nullptr;
};

// Exchange of a member with a control (QLineEdit, QLabel, QCheckBox, QRadioButton group,
// QComboBox). Numbers that cannot be read give a message and fail the exchange.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// The radio group starts at id and runs over the following ids that are radio buttons;
// the value is the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBString(CDataExchange* pDX, int id, CString& value);

class CDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CDialog(UINT nIDTemplate, QWidget* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; the result is what EndDialog was given (IDOK, IDCANCEL...).
    virtual INT_PTR DoModal();
    // Makes the dialog modeless: OnInitDialog runs, the caller shows it.
    BOOL Create(QWidget* pParentWnd = nullptr);
    // Hides a modeless dialog for good; IsWindow is false afterwards.
    virtual BOOL DestroyWindow();
    // True between Create (or DoModal) and DestroyWindow.
    BOOL IsWindow() const { return m_bCreated; }
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    UINT GetTemplateId() const { return m_nIDHelp; }
    QWidget* GetParentWnd() const { return m_pParentWnd; }

    QWidget* GetDlgItem(int id) const;
    template <class T> T* GetDlgItemAs(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }
    void SetDlgItemText(int id, const char* text);
    CString GetDlgItemText(int id) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // The id of the checked radio button of the range, 0 when none is.
    int GetCheckedRadioButton(int firstId, int lastId) const;
    void SetWindowText(const char* text);
    CString GetWindowText() const;
    // Centres the dialog on its parent, or on the screen without one.
    void CenterWindow();

    // A push button of the dialog with its id; not yet in a layout.
    QPushButton* MakeButton(int id, const char* text);
    // A row of push buttons, right-aligned, ids and texts in order.
    QHBoxLayout* MakeButtonRow(std::initializer_list<std::pair<int, const char*>> buttons);

    static void SetDlgCtrlID(QWidget* control, int id);
    // The control's id, 0 when its object name is not a number.
    static int GetDlgCtrlID(const QWidget* control);

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnHelp();
    // The default shows the dialog's own help page.
    virtual BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    virtual void DoDataExchange(CDataExchange* pDX);
    // Sees key, mouse-button and help events of the dialog's own controls before they do;
    // TRUE consumes the event.
    virtual BOOL PreTranslateMessage(QObject* target, QEvent* event);
    // Connects the buttons 1, 2 and 9 to OnOK, OnCancel and OnHelp; a sheet owns its own.
    virtual void ConnectStandardButtons();
    // True when help for the "?" mode should be offered for this dialog's controls.
    virtual bool AcceptsWhatsThis() const { return false; }

    void accept() override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Runs the initialisation once per DoModal or Create.
    void InitDialogWindow();

    UINT m_nIDHelp;
    QWidget* m_pParentWnd;

private:
    bool OwnsEvent(QObject* target) const;
    void HandleKeyHelp();

    bool m_bCreated = false;
    bool m_bButtonsConnected = false;
};
