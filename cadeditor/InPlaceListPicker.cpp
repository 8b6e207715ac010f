/*
 * Shows a drop-down list over a cell and hands the choice back in m_strChosen. Opening fills the
 * list from the caller's texts and pushes the initial choice into it. A pick, a closed popup and a
 * cancel then all end the dialog with IDOK, and m_bPicked lets only the first of them set the
 * result.
 */
#include "cadeditor/InPlaceListPicker.h"

#include "platform/ui/Dialog.h"

#include <QComboBox>

#include <algorithm>
#include <functional>

namespace
{
// A drop-down list that tells when its popup closes.
class CloseUpCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> closedUp;

    // The base class closes the popup first, so the callback, which may end the dialog, finds it
    // already closed.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (closedUp)
            closedUp();
    }
};

constexpr int kListId = 2084;
} // namespace

CInPlaceListPicker::CInPlaceListPicker(QWidget* parent) : CContextDialog(476, parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    auto* list = new CloseUpCombo(this);
    SetDlgCtrlID(list, kListId);
    list->closedUp = [this] { OnCloseUp(); };
    connect(list, &QComboBox::activated, this,
            [this](int index)
            {
                // Set before EndDialog so that a later close-up or cancel leaves the picked text
                // alone.
                m_bPicked = true;
                m_strChosen = CString::FromQString(m_pList->itemText(index));
                EndDialog(IDOK);
            });
    m_pList = list;
}

CInPlaceListPicker::~CInPlaceListPicker() = default;

BOOL CInPlaceListPicker::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Reset on each opening, otherwise a second run of the same object would ignore closing.
    m_bPicked = false;
    setGeometry(m_rcCell.left, m_rcCell.top, m_rcCell.Width(), m_rcCell.Height());
    m_pList->setGeometry(0, 0, m_rcCell.Width(), std::max(0, m_rcCell.Height() - 2));
    m_pList->clear();
    if (!m_pTexts)
        return FALSE;
    for (INT_PTR i = 0; i < m_pTexts->GetSize(); ++i)
        m_pList->addItem(m_pTexts->GetAt(i).ToQString());
    // Follows the filling, because the initial choice can only be selected among entries already
    // present.
    UpdateData(FALSE);
    return TRUE;
}

void CInPlaceListPicker::DoDataExchange(CDataExchange* pDX)
{
    CContextDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, kListId, m_strChosen);
}

void CInPlaceListPicker::OnCloseUp()
{
    // A popup that closes while the dialog is hidden is not an answer.
    if (m_bPicked || !isVisible())
        return;
    OnCancel();
}

void CInPlaceListPicker::OnCancel()
{
    // Closing without a pick takes the list's current text.
    if (m_bPicked)
        return;
    m_bPicked = true;
    UpdateData(TRUE);
    EndDialog(IDOK);
}
