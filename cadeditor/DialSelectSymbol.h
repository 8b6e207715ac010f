#pragma once
// CDialSelectSymbol: dialog 317 "Select Symbol :", one symbol of the symbol library.
#include "controls/ContextDialog.h"

class CSymbolTable;
class QTreeWidget;

// The symbols of the table with their 32 x 32 previews, in table order.
void FillSymbolPreviewList(const CSymbolTable& table, QTreeWidget* list);

// The linetype editor's symbol picker and the name asked for a new symbol.
void InstallSymbolPickers();

class CDialSelectSymbol : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 317,
        IDC_LIST = 1000,
    };
    explicit CDialSelectSymbol(QWidget* pParentWnd = nullptr);

    // The chosen symbol's name after OK; empty when none was selected.
    CString m_strResult;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QTreeWidget* m_pList = nullptr;
};
