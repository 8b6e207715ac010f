#pragma once
// CDialNewSymbol: dialog 312 "New Symbol...", the name of a symbol made from the selection,
// with the library's symbols listed beside it.
#include "controls/ContextDialog.h"

class CEditFileName;
class QTreeWidget;

class CDialNewSymbol : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 312,
        IDC_LIST = 1000,
        IDC_NAME = 1774,
    };
    static constexpr int kMaxNameLength = 64;
    explicit CDialNewSymbol(QWidget* pParentWnd = nullptr);

    // The new symbol's name after OK, without leading and trailing blanks.
    CString m_strName;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CEditFileName* m_pName = nullptr;
    QTreeWidget* m_pList = nullptr;
};
