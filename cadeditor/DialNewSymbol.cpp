/*
 * Asks for a symbol name, typed or taken from a list of the library's symbols, and returns the
 * trimmed text in m_strName. Picking a symbol copies its name into the edit field, whose
 * textChanged signal then enables OK. OnOK refuses a blank name and asks before accepting one the
 * library already has; it changes nothing in the library itself.
 */
#include "cadeditor/DialNewSymbol.h"

#include "cadeditor/DialSelectSymbol.h"
#include "controls/EditFileName.h"
#include "platform/ui/MessageBox.h"
#include "styles/StyleLibraries.h"
#include "styles/Symbol.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CDialNewSymbol::CDialNewSymbol(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(QStringLiteral("New Symbol..."));
    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("Symbol name :"), this));
    m_pName = new CEditFileName(this);
    SetDlgCtrlID(m_pName, IDC_NAME);
    m_pName->setMaxLength(kMaxNameLength);
    box->addWidget(m_pName);
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setRootIsDecorated(false);
    m_pList->setHeaderHidden(true);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setMinimumSize(220, 200);
    box->addWidget(m_pList);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    // Blanks alone also enable OK; OnOK trims them and refuses the empty rest.
    connect(m_pName, &QLineEdit::textChanged, this,
            [this](const QString& text) { GetDlgItem(IDOK)->setEnabled(!text.isEmpty()); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                const QList<QTreeWidgetItem*> items = m_pList->selectedItems();
                if (!items.isEmpty() && items.first() == m_pList->currentItem())
                    m_pName->setText(items.first()->text(0));
            });
}

BOOL CDialNewSymbol::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    FillSymbolPreviewList(SymbolLibrary(), m_pList);
    // No textChanged has come for a field that starts empty, so the button's first state is set
    // here.
    GetDlgItem(IDOK)->setEnabled(!m_pName->text().isEmpty());
    return TRUE;
}

void CDialNewSymbol::OnOK()
{
    CString name = CString::FromQString(m_pName->text());
    name.Trim();
    if (name.IsEmpty())
    {
        AfxMessageBox(63160, MB_ICONWARNING);
        return;
    }
    // Case is ignored, so "arrow" meets an existing "Arrow". Answering No keeps the dialog open
    // for another name.
    for (const auto& s : SymbolLibrary())
        if (s && s->name.CompareNoCase(name.GetString()) == 0)
        {
            if (AfxMessageBox(63161, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            break;
        }
    m_strName = name;
    EndDialog(IDOK);
}
