/*
 * Offers the given names as a list and carries the choice in m_nIndex, which preselects a row when
 * the dialog opens and receives the current row on the saving exchange; rows keep the order of the
 * names.
 */
#include "shell/NewTypeDlg.h"

#include "platform/ui/StringTable.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CNewTypeDlg::CNewTypeDlg(const std::vector<CString>& names, QWidget* pParentWnd) : CDialog(IDD, pParentWnd)
{
    setWindowTitle(LoadResString(65320).ToQString());
    auto* box = new QVBoxLayout(this);
    auto* list = new QListWidget(this);
    SetDlgCtrlID(list, IDC_LIST);
    for (const CString& name : names)
        list->addItem(name.ToQString());
    box->addWidget(list);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    // A double click chooses the row.
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

BOOL CNewTypeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // With three names, -1 selects row 0 and 7 selects row 2. An empty list is skipped because
    // clamp needs an upper bound not below 0.
    if (auto* list = GetDlgItemAs<QListWidget>(IDC_LIST); list && list->count() > 0)
        list->setCurrentRow(std::clamp(m_nIndex, 0, list->count() - 1));
    return TRUE;
}

void CNewTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    auto* list = GetDlgItemAs<QListWidget>(IDC_LIST);
    // Stores -1 when no row is current, as with an empty list.
    if (pDX->m_bSaveAndValidate && list)
        m_nIndex = list->currentRow();
}
