/*
 * Puts the value dialogs on one base, which lays out the texts around an edit control that each
 * derived class supplies. A derived OnInitDialog first lets the base fill in the texts and then
 * puts its value into the edit; OnOK alone reads it back, so cancelling keeps the old value.
 * InstallViewerInputDialog offers the real-number dialog to the preview windows through
 * ViewerSeams.
 */
#include "cadeditor/DialInput.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "controls/ViewerSeams.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDialInputBase::CDialInputBase(UINT nIDTemplate, const char* caption, QWidget* edit, QWidget* pParentWnd)
    : CContextDialog(nIDTemplate, pParentWnd)
{
    setWindowTitle(QString::fromUtf8(caption));
    auto* box = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* prompt = new QLabel(this);
    SetDlgCtrlID(prompt, IDC_PROMPT);
    prompt->setWordWrap(true);
    grid->addWidget(prompt, 0, 0, 1, 2);
    // The derived constructor creates the edit without a parent; from here on the dialog owns and
    // deletes it.
    edit->setParent(this);
    SetDlgCtrlID(edit, IDC_VALUE);
    edit->setMinimumWidth(160);
    grid->addWidget(edit, 1, 0);
    auto* unit = new QLabel(this);
    SetDlgCtrlID(unit, IDC_UNIT);
    grid->addWidget(unit, 1, 1);
    auto* note = new QLabel(this);
    SetDlgCtrlID(note, IDC_NOTE);
    note->setWordWrap(true);
    grid->addWidget(note, 2, 0, 1, 2);
    box->addLayout(grid);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "Help"}}));
    m_pCancel = GetDlgItemAs<QPushButton>(IDCANCEL);
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
}

void CDialInputBase::DoDataExchange(CDataExchange* pDX)
{
    // Only the texts are exchanged here. The value is moved by the derived classes, each with its
    // own type.
    DDX_Text(pDX, IDC_NOTE, m_strNote);
    DDX_Text(pDX, IDC_UNIT, m_strUnit);
    DDX_Text(pDX, IDC_PROMPT, m_strPrompt);
}

BOOL CDialInputBase::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    UpdateData(FALSE);
    CenterWindow();
    // Done here and not in the constructor, because the caller sets m_bCancelAllowed on the
    // finished dialog.
    m_pCancel->setVisible(m_bCancelAllowed != FALSE);
    GetDlgItem(IDC_VALUE)->setFocus();
    return TRUE;
}

void CDialInputBase::OnCancel()
{
    // With cancelling off the request is dropped, and the dialog stays open until OK.
    if (m_bCancelAllowed)
        EndDialog(IDCANCEL);
}

BOOL CDialInputBase::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Without Cancel, Esc must not end the dialog by any other way either.
    if (!m_bCancelAllowed && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return TRUE;
    return CContextDialog::PreTranslateMessage(target, event);
}

CDialInputValue::CDialInputValue(QWidget* pParentWnd)
    : CDialInputBase(IDD, "Input requested value....", new CEditDouble, pParentWnd)
{
    // The base constructor has already given the edit its id, so it can be fetched here with its
    // real type.
    m_pEdit = GetDlgItemAs<CEditDouble>(IDC_VALUE);
}

BOOL CDialInputValue::OnInitDialog()
{
    CDialInputBase::OnInitDialog();
    m_pEdit->SetValue(m_dValue, m_nDecimals);
    // With the whole value selected, the first key typed replaces it.
    m_pEdit->selectAll();
    return TRUE;
}

void CDialInputValue::OnOK()
{
    m_dValue = m_pEdit->GetValue();
    EndDialog(IDOK);
}

CDialInputInt::CDialInputInt(QWidget* pParentWnd)
    : CDialInputBase(IDD, "Input requested value....", new CEditInt, pParentWnd)
{
    m_pEdit = GetDlgItemAs<CEditInt>(IDC_VALUE);
    // The base gives each of these dialogs a Help button; the integer one goes without it.
    GetDlgItem(IDHELP)->hide();
}

BOOL CDialInputInt::OnInitDialog()
{
    CDialInputBase::OnInitDialog();
    GetDlgItem(IDHELP)->hide();
    m_pEdit->SetValue(m_nValue);
    m_pEdit->selectAll();
    return TRUE;
}

void CDialInputInt::OnOK()
{
    m_nValue = m_pEdit->GetValue();
    EndDialog(IDOK);
}

CDialInputName::CDialInputName(QWidget* pParentWnd)
    : CDialInputBase(IDD, "Input requested name....", new QLineEdit, pParentWnd)
{
    m_pEdit = GetDlgItemAs<QLineEdit>(IDC_VALUE);
}

BOOL CDialInputName::OnInitDialog()
{
    CDialInputBase::OnInitDialog();
    m_pEdit->setText(m_strValue.ToQString());
    m_pEdit->selectAll();
    return TRUE;
}

void CDialInputName::OnOK()
{
    // The text is taken as typed, neither trimmed nor tested, so an empty name also ends with
    // IDOK.
    m_strValue = CString::FromQString(m_pEdit->text());
    EndDialog(IDOK);
}

void InstallViewerInputDialog()
{
    ViewerSeams().inputValue =
        [](QWidget* parent, const CString& prompt, double* value, int decimals, const CString& unit)
    {
        CDialInputValue dialog(parent);
        dialog.m_strPrompt = prompt;
        dialog.m_strUnit = unit;
        // The value pointer must not be null: its number is the proposal shown, and it is
        // overwritten only after OK.
        dialog.m_dValue = *value;
        dialog.m_nDecimals = decimals;
        if (dialog.DoModal() != IDOK)
            return false;
        *value = dialog.m_dValue;
        return true;
    };
}
