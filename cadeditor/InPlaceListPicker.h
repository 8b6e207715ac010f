#pragma once
// CInPlaceListPicker: a borderless popup with one drop-down list, laid over a cell of a list
// by its caller to choose one of a set of texts. Ends with IDOK whether or not an entry was
// picked; the chosen text is then the picked entry or the list's current text.
#include "controls/ContextDialog.h"
#include "platform/afx/Array.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"

class QComboBox;

class CInPlaceListPicker : public CContextDialog
{
    Q_OBJECT
public:
    explicit CInPlaceListPicker(QWidget* parent = nullptr);
    ~CInPlaceListPicker() override;

    QComboBox* GetList() const { return m_pList; }

    // The screen rectangle to cover.
    CRect m_rcCell;
    // The texts to choose from (not owned); without them the list stays empty.
    const CStringArray* m_pTexts = nullptr;
    // The initial choice on entry, the result on exit.
    CString m_strChosen;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

private:
    void OnCloseUp();

    QComboBox* m_pList = nullptr;
    bool m_bPicked = false;
};
