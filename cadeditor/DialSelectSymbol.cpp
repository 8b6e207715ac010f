/*
 * Offers the symbol library as a list of names with previews and hands back the chosen name. The
 * same code installs two callbacks through which other code asks for a symbol, one opening this
 * list and one asking for a new name. They must be installed before that code calls them.
 */
#include "cadeditor/DialSelectSymbol.h"

#include "cadeditor/DialLineTypeSetting.h"
#include "cadeditor/DialNewSymbol.h"
#include "drawing/CadDrawing.h"
#include "styles/StyleLibraries.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"

#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

void FillSymbolPreviewList(const CSymbolTable& table, QTreeWidget* list)
{
    list->clear();
    list->setIconSize(QSize(32, 32));
    for (int i = 0; i < table.GetSize(); ++i)
    {
        // Empty table slots get no row, so a row number can differ from the table index; the
        // dialog therefore returns the name.
        const CSymbol* s = table.GetAt(i);
        if (!s)
            continue;
        auto* item = new QTreeWidgetItem(list, {s->name.ToQString()});
        item->setIcon(0, QIcon(QPixmap::fromImage(MakeSymbolPreview(*s, 32, 32, 2))));
    }
}

void InstallSymbolPickers()
{
    LineTypeSymbolPicker() = [](QWidget* parent, CString* name) -> BOOL
    {
        CDialSelectSymbol dialog(parent);
        // OK with no row selected yields an empty name, which counts as a cancel here. The
        // caller's string is written only on success.
        if (dialog.DoModal() != IDOK || dialog.m_strResult.IsEmpty())
            return FALSE;
        *name = dialog.m_strResult;
        return TRUE;
    };
    SetSymbolNameSeam(
        [](CString* name)
        {
            CDialNewSymbol dialog;
            if (dialog.DoModal() != IDOK)
                return false;
            *name = dialog.m_strName;
            return true;
        });
}

CDialSelectSymbol::CDialSelectSymbol(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(QStringLiteral("Select Symbol :"));
    auto* box = new QVBoxLayout(this);
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setRootIsDecorated(false);
    m_pList->setHeaderHidden(true);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setMinimumSize(220, 240);
    box->addWidget(m_pList);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
}

BOOL CDialSelectSymbol::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    // Filled each time the dialog opens, so the list shows the library as it is then.
    FillSymbolPreviewList(SymbolLibrary(), m_pList);
    return TRUE;
}

void CDialSelectSymbol::OnOK()
{
    const QList<QTreeWidgetItem*> items = m_pList->selectedItems();
    // Column 0 holds the symbol's name, so its text is the result.
    m_strResult = items.isEmpty() ? CString() : CString::FromQString(items.first()->text(0));
    EndDialog(IDOK);
}
