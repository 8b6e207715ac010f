/*
 * Edits a tool group's name and notes in a modal dialog. The two strings go into the controls when
 * the dialog opens and come back only on OK, so Cancel leaves them as the caller set them.
 */
#include "camview/DlgToolGroup.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgToolGroup::CDlgToolGroup(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(QStringLiteral("Group properties"));
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pName = new QLineEdit(this);
    SetDlgCtrlID(m_pName, IDC_NAME);
    m_pNotes = new QPlainTextEdit(this);
    SetDlgCtrlID(m_pNotes, IDC_NOTES);
    m_pNotes->setMinimumSize(260, 100);
    form->addRow(QStringLiteral("Group name :"), m_pName);
    form->addRow(QStringLiteral("Notes :"), m_pNotes);
    box->addLayout(form);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    connect(m_pName, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
}

BOOL CDlgToolGroup::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    m_pName->setText(m_strName.ToQString());
    m_pNotes->setPlainText(m_strNotes.ToQString());
    // setText emits textChanged only when the text changes, so an empty starting name would leave
    // OK enabled without this call.
    UpdateOk();
    CenterWindow();
    return TRUE;
}

void CDlgToolGroup::UpdateOk()
{
    GetDlgItem(IDOK)->setEnabled(!m_pName->text().isEmpty());
}

void CDlgToolGroup::OnOK()
{
    // Repeats the button's test, so an empty name cannot close the dialog however OnOK is reached.
    if (m_pName->text().isEmpty())
        return;
    m_strName = CString::FromQString(m_pName->text());
    m_strNotes = CString::FromQString(m_pNotes->toPlainText());
    EndDialog(IDOK);
}
