#include "controls/PropertyItemKinds.h"

#include "controls/ComboBoxSuper.h"
#include "controls/PropertyTree.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cstdlib>
#include <cstring>

namespace
{
// Passes the control's focus changes and keys to its item.
class CControlFilter : public QObject
{
public:
    CControlFilter(QWidget* control, CPropertyItemControl* item) : QObject(control), m_pItem(item) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::FocusIn:
            m_pItem->OnFocusIn();
            break;
        case QEvent::FocusOut:
            m_pItem->OnFocusOut();
            break;
        case QEvent::KeyPress:
            return m_pItem->OnControlKey(static_cast<QKeyEvent*>(event));
        case QEvent::ShortcutOverride:
        {
            // The control wants every key, Esc and Enter included.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                key->key() == Qt::Key_Tab)
                event->accept();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    CPropertyItemControl* m_pItem;
};

constexpr const char* kNumberChars = "-.1234567890";
constexpr const char* kRefusedChars =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ`~[]{}_=+\\|'/?><,";
} // namespace

// ---------------------------------------------------------------------------------------

CPropertyItemControl::~CPropertyItemControl()
{
    DestroyControl();
}

bool CPropertyItemControl::AdoptControl(QWidget* control)
{
    if (!control)
        return false;
    m_pControl = control;
    control->setObjectName(QString::number(m_nId));
    control->setFont(CPropertyTree::GetFontNormal());
    control->installEventFilter(new CControlFilter(control, this));
    control->setGeometry(ControlRect());
    control->hide();
    return true;
}

void CPropertyItemControl::ActivateControl()
{
    if (!m_pControl)
        return;
    MoveControl();
    m_pControl->show();
    m_pControl->raise();
    m_pControl->setFocus(Qt::OtherFocusReason);
    m_bHasFocus = true;
}

void CPropertyItemControl::Reposition()
{
    if (!m_pControl)
        return;
    MoveControl();
    if (!m_bHasFocus)
        m_pControl->hide();
}

void CPropertyItemControl::MoveControl()
{
    if (m_pControl)
        m_pControl->setGeometry(ControlRect());
}

void CPropertyItemControl::OnCommit()
{
    if (!m_pControl)
        return;
    m_bHasFocus = false;
    if (m_pControl->hasFocus() && m_pTree)
        m_pTree->GetListWnd()->setFocus(Qt::OtherFocusReason);
    m_pControl->hide();
}

void CPropertyItemControl::DestroyControl()
{
    delete m_pControl.data();
    m_pControl = nullptr;
    m_bHasFocus = false;
}

void CPropertyItemControl::OnFocusIn()
{
    m_bHasFocus = true;
}

void CPropertyItemControl::OnFocusOut()
{
    // Only a move to another window of the tree commits; leaving the tree keeps the edit.
    QWidget* next = QApplication::focusWidget();
    if (!m_pControl || !m_pTree || !next || next == m_pControl || m_pControl->isAncestorOf(next) ||
        !m_pTree->isAncestorOf(next))
        return;
    m_bHasFocus = false;
    if (m_bActive)
        Commit();
}

bool CPropertyItemControl::OnControlKey(QKeyEvent*)
{
    return false;
}

void CPropertyItemControl::DrawValueText(QPainter& dc, const QRect& rcValue, int flags)
{
    dc.setFont(CPropertyTree::GetFontNormal());
    dc.setPen(ValueTextColor());
    dc.drawText(rcValue.adjusted(5, 0, -2, 0), flags, ValueText());
}

// ---------------------------------------------------------------------------------------

CPropertyItemCombo::CPropertyItemCombo()
{
    m_nKind = KIND_COMBO;
}

QComboBox* CPropertyItemCombo::GetCombo() const
{
    return static_cast<QComboBox*>(m_pControl.data());
}

BOOL CPropertyItemCombo::CreateControl(DWORD)
{
    if (!m_pTree || m_pControl)
        return FALSE;
    auto* combo = new QComboBox(m_pTree->GetListWnd()->viewport());
    combo->setEditable(false);
    QObject::connect(combo, &QComboBox::activated, combo, [this](int) { Commit(); });
    return AdoptControl(combo) ? TRUE : FALSE;
}

void CPropertyItemCombo::ActivateControl()
{
    if (QComboBox* combo = GetCombo())
        combo->setMaxVisibleItems(
            std::max(1, m_nDropHeight / std::max(1, combo->fontMetrics().height() + 2)));
    CPropertyItemControl::ActivateControl();
}

QString CPropertyItemCombo::ValueText() const
{
    return GetCombo() ? GetCombo()->currentText() : QString();
}

void CPropertyItemCombo::DrawValue(QPainter& dc, const QRect& rcValue)
{
    if (!m_pTree || !m_pControl || m_bHasFocus)
        return;
    MoveControl();
    DrawValueText(dc, rcValue, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
}

// ---------------------------------------------------------------------------------------

CPropertyItemSuperCombo::CPropertyItemSuperCombo()
{
    m_nKind = KIND_SUPERCOMBO;
}

CComboBoxSuper* CPropertyItemSuperCombo::GetCombo() const
{
    return static_cast<CComboBoxSuper*>(m_pControl.data());
}

BOOL CPropertyItemSuperCombo::CreateControl(DWORD)
{
    if (!m_pTree || m_pControl)
        return FALSE;
    auto* combo = new CComboBoxSuper(m_pTree->GetListWnd()->viewport());
    combo->SetItemHeight(m_nLineHeight);
    QObject::connect(combo, &QComboBox::activated, combo, [this](int) { Commit(); });
    return AdoptControl(combo) ? TRUE : FALSE;
}

QRect CPropertyItemSuperCombo::ControlRect() const
{
    QRect r = m_rcValue;
    if (m_nEditHeight > 0)
        r.setHeight(m_nEditHeight);
    return r;
}

void CPropertyItemSuperCombo::ActivateControl()
{
    if (QComboBox* combo = GetCombo())
        combo->setMaxVisibleItems(std::max(1, m_nDropHeight / std::max(1, m_nLineHeight)));
    CPropertyItemControl::ActivateControl();
}

QString CPropertyItemSuperCombo::ValueText() const
{
    return GetCombo() ? GetCombo()->currentText() : QString();
}

void CPropertyItemSuperCombo::DrawValue(QPainter& dc, const QRect& rcValue)
{
    if (!m_pTree || !m_pControl || m_bHasFocus)
        return;
    MoveControl();
    // The selected entry as the combo draws it: image, colour, columns.
    const CComboBoxSuper* combo = GetCombo();
    if (combo->currentIndex() < 0)
        return;
    dc.save();
    dc.setFont(CPropertyTree::GetFontNormal());
    combo->DrawItem(dc, rcValue.adjusted(1, 0, -1, 0), combo->currentIndex(), false);
    dc.restore();
}

// ---------------------------------------------------------------------------------------

CPropertyItemEdit::CPropertyItemEdit()
{
    m_nKind = KIND_EDIT;
}

QLineEdit* CPropertyItemEdit::Line() const
{
    return qobject_cast<QLineEdit*>(m_pControl.data());
}

QPlainTextEdit* CPropertyItemEdit::Multi() const
{
    return qobject_cast<QPlainTextEdit*>(m_pControl.data());
}

BOOL CPropertyItemEdit::CreateControl(DWORD editFlags, DWORD)
{
    if (!m_pTree || m_pControl)
        return FALSE;
    m_nFlags = editFlags;
    QWidget* parent = m_pTree->GetListWnd()->viewport();
    QWidget* control = nullptr;
    if (editFlags & EDIT_MULTILINE)
    {
        m_nHeight = 75;
        auto* multi = new QPlainTextEdit(parent);
        multi->setTabChangesFocus(false);
        control = multi;
        m_pTree->UpdateScrollRange();
    }
    else
    {
        auto* line = new QLineEdit(parent);
        line->setFrame(true);
        if (editFlags & EDIT_PASSWORD)
            line->setEchoMode(QLineEdit::Password);
        control = line;
    }
    return AdoptControl(control) ? TRUE : FALSE;
}

CString CPropertyItemEdit::GetText() const
{
    if (QLineEdit* line = Line())
        return CString::FromQString(line->text());
    if (QPlainTextEdit* multi = Multi())
        return CString::FromQString(multi->toPlainText());
    return CString();
}

void CPropertyItemEdit::SetText(const char* text)
{
    const QString s = QString::fromUtf8(text ? text : "");
    if (QLineEdit* line = Line())
        line->setText(s);
    else if (QPlainTextEdit* multi = Multi())
        multi->setPlainText(s);
}

QString CPropertyItemEdit::ValueText() const
{
    const QString s = GetText().ToQString();
    return (m_nFlags & EDIT_PASSWORD) ? QString(s.size(), QLatin1Char('*')) : s;
}

void CPropertyItemEdit::ActivateControl()
{
    m_strSaved = GetText().ToQString();
    CPropertyItemControl::ActivateControl();
    if (QLineEdit* line = Line())
    {
        line->selectAll();
    }
    else if (QPlainTextEdit* multi = Multi())
    {
        multi->selectAll();
        multi->ensureCursorVisible();
    }
}

bool CPropertyItemEdit::OnControlKey(QKeyEvent* key)
{
    const bool multiLine = Multi() != nullptr;
    switch (key->key())
    {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    case Qt::Key_Escape:
        SetText(CString::FromQString(m_strSaved));
        Commit();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (multiLine)
            return false;
        Commit();
        return true;
    default:
        break;
    }
    const QString text = key->text();
    if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F)
        return false;
    const QChar c = text[0];
    if (m_nFlags & EDIT_INTEGER)
        return !c.isDigit();
    if (!(m_nFlags & EDIT_DECIMAL))
        return false;
    if (c.isDigit())
        return false;
    const QString current = GetText().ToQString();
    if (c == QLatin1Char('.'))
        return current.contains(QLatin1Char('.'));
    if (c == QLatin1Char('-'))
    {
        int start = 0;
        if (QLineEdit* line = Line())
            start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        else if (QPlainTextEdit* multi = Multi())
            start = multi->textCursor().selectionStart();
        return current.contains(QLatin1Char('-')) || start != 0;
    }
    return true;
}

bool CPropertyItemEdit::IsNumberText(const CString& text)
{
    const char* s = text.GetString();
    return std::strpbrk(s, kNumberChars) != nullptr && std::strpbrk(s, kRefusedChars) == nullptr;
}

BOOL CPropertyItemEdit::GetValueDouble(double& value) const
{
    value = 0.0;
    if (!(m_nFlags & (EDIT_INTEGER | EDIT_DECIMAL)) || !m_pControl)
        return FALSE;
    const CString text = GetText();
    if (!IsNumberText(text))
        return FALSE;
    value = std::atof(text);
    return TRUE;
}

BOOL CPropertyItemEdit::GetValueInt(int& value) const
{
    value = 0;
    if (!(m_nFlags & EDIT_INTEGER) || !m_pControl)
        return FALSE;
    const CString text = GetText();
    if (!IsNumberText(text))
        return FALSE;
    value = std::atoi(text);
    return TRUE;
}

void CPropertyItemEdit::SetValueDouble(double value, int decimals)
{
    if (!m_pControl)
        return;
    const CString format = FormatString("%%.%df", decimals);
    SetText(FormatString(format, value));
}

void CPropertyItemEdit::SetValueInt(int value)
{
    if (m_pControl)
        SetText(FormatString("%d", value));
}

void CPropertyItemEdit::SetValueLong(long value)
{
    if (m_pControl)
        SetText(FormatString("%ld", value));
}

void CPropertyItemEdit::DrawValue(QPainter& dc, const QRect& rcValue)
{
    if (!m_pTree || !m_pControl || m_bHasFocus)
        return;
    MoveControl();
    if (Multi())
        DrawValueText(dc, rcValue.adjusted(0, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    else
        DrawValueText(dc, rcValue, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
}

// ---------------------------------------------------------------------------------------

CPropertyItemButton::CPropertyItemButton()
{
    m_nKind = KIND_BUTTON;
}

QPushButton* CPropertyItemButton::GetButton() const
{
    return static_cast<QPushButton*>(m_pControl.data());
}

BOOL CPropertyItemButton::CreateControl(INT_PTR userValue)
{
    if (!m_pTree || m_pControl)
        return FALSE;
    auto* button = new QPushButton(m_pTree->GetListWnd()->viewport());
    QObject::connect(button, &QPushButton::clicked, button,
                     [this]
                     {
                         if (m_target)
                             m_target(m_nCommand, m_parameter);
                     });
    if (!AdoptControl(button))
        return FALSE;
    m_userValue = userValue;
    button->show();
    return TRUE;
}

void CPropertyItemButton::SetCommand(CommandTarget target, UINT commandId, INT_PTR parameter)
{
    m_target = std::move(target);
    m_nCommand = commandId;
    m_parameter = parameter;
}

void CPropertyItemButton::DrawValue(QPainter&, const QRect&)
{
    MoveControl();
}

void CPropertyItemButton::Reposition()
{
    MoveControl();
}

void CPropertyItemButton::OnSelect()
{
    Commit();
}

void CPropertyItemButton::OnDeselect()
{
    Commit();
}

void CPropertyItemButton::OnParentExpand(bool expanded)
{
    if (m_pControl)
        m_pControl->setVisible(expanded);
}

// ---------------------------------------------------------------------------------------

CPropertyItemList::CPropertyItemList()
{
    m_nKind = KIND_LIST;
}

QTableWidget* CPropertyItemList::GetList() const
{
    return static_cast<QTableWidget*>(m_pControl.data());
}

BOOL CPropertyItemList::CreateControl(INT_PTR userValue)
{
    if (!m_pTree || m_pControl)
        return FALSE;
    auto* list = new QTableWidget(m_pTree->GetListWnd()->viewport());
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->setShowGrid(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (!AdoptControl(list))
        return FALSE;
    m_userValue = userValue;
    list->show();
    return TRUE;
}

void CPropertyItemList::DrawValue(QPainter&, const QRect&)
{
    MoveControl();
}

void CPropertyItemList::Reposition()
{
    MoveControl();
}

void CPropertyItemList::OnSelect()
{
    Commit();
}

void CPropertyItemList::OnDeselect()
{
    Commit();
}

void CPropertyItemList::OnParentExpand(bool expanded)
{
    if (m_pControl)
        m_pControl->setVisible(expanded);
}
