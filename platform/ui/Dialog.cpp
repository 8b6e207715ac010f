#include "platform/ui/Dialog.h"

#include "platform/ui/StringTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <clocale>
#include <cstdlib>

namespace
{
// Thrown by CDataExchange::Fail and caught by UpdateData.
struct DataExchangeFailure
{
};

// Strings of the data exchange.
constexpr UINT kParseIntMessage = 61712;
constexpr UINT kParseRealMessage = 61713;

CString ControlText(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return CString::FromQString(edit->text());
    if (auto* text = qobject_cast<QPlainTextEdit*>(w))
        return CString::FromQString(text->toPlainText());
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return CString::FromQString(button->text());
    if (auto* label = qobject_cast<QLabel*>(w))
        return CString::FromQString(label->text());
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return CString::FromQString(combo->currentText());
    return CString::FromQString(w ? w->windowTitle() : QString());
}

void SetControlText(QWidget* w, const char* text)
{
    QString t = QString::fromUtf8(text ? text : "");
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(t);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
    {
        if (text->toPlainText() != t)
            text->setPlainText(t);
    }
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(t);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(t);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentText(t);
    else if (w)
        w->setWindowTitle(t);
}

CDialog* NearestDialog(QObject* o)
{
    for (; o; o = o->parent())
        if (auto* d = qobject_cast<CDialog*>(o))
            return d;
    return nullptr;
}

// Numbers in dialogs are read with the C locale, whole text only.
bool ParseInt(const CString& text, int& value)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    char* end = nullptr;
    long v = std::strtol(t.GetString(), &end, 10);
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseDouble(const CString& text, double& value)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    char* end = nullptr;
    double v = std::strtod(t.GetString(), &end);
    if (*end != '\0')
        return false;
    value = v;
    return true;
}
} // namespace

QWidget* CDataExchange::PrepareCtrl(int id)
{
    m_pLastCtrl = m_pDlgWnd->GetDlgItem(id);
    return m_pLastCtrl;
}

void CDataExchange::Fail()
{
    if (m_pLastCtrl)
    {
        m_pLastCtrl->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(m_pLastCtrl))
            edit->selectAll();
    }
    throw DataExchangeFailure{};
}

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    QWidget* w = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(w);
    else
        SetControlText(w, value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    QWidget* w = pDX->PrepareCtrl(id);
    if (!pDX->m_bSaveAndValidate)
    {
        SetControlText(w, FormatString("%d", value));
        return;
    }
    int v = 0;
    if (!ParseInt(ControlText(w), v))
    {
        AfxMessageBox(kParseIntMessage, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    value = v;
}

void DDX_Text(CDataExchange* pDX, int id, double& value)
{
    QWidget* w = pDX->PrepareCtrl(id);
    if (!pDX->m_bSaveAndValidate)
    {
        SetControlText(w, FormatString("%.*g", 15, value));
        return;
    }
    double v = 0;
    if (!ParseDouble(ControlText(w), v))
    {
        AfxMessageBox(kParseRealMessage, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    value = v;
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    auto* box = qobject_cast<QAbstractButton*>(pDX->PrepareCtrl(id));
    if (!box)
        return;
    if (pDX->m_bSaveAndValidate)
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    for (int i = 0;; ++i)
    {
        auto* radio = pDX->m_pDlgWnd->GetDlgItemAs<QRadioButton>(id + i);
        if (!radio)
            break;
        if (pDX->m_bSaveAndValidate)
        {
            if (radio->isChecked())
                value = i;
        }
        else
        {
            // Unchecking needs the group's exclusivity off for a moment.
            bool exclusive = radio->autoExclusive();
            radio->setAutoExclusive(false);
            radio->setChecked(i == value);
            radio->setAutoExclusive(exclusive);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(id));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(id));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate)
        value = CString::FromQString(combo->currentText());
    else
    {
        int i = combo->findText(value.ToQString());
        if (i >= 0)
            combo->setCurrentIndex(i);
        else if (combo->isEditable())
            combo->setEditText(value.ToQString());
    }
}

CDialog::CDialog(UINT nIDTemplate, QWidget* pParentWnd)
    : QDialog(pParentWnd), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd)
{
    setObjectName(QStringLiteral("dialog%1").arg(nIDTemplate));
    qApp->installEventFilter(this);
}

CDialog::~CDialog()
{
    qApp->removeEventFilter(this);
}

void CDialog::ConnectStandardButtons()
{
    struct Standard
    {
        int id;
        void (CDialog::*handler)();
    };
    for (Standard s : {Standard{IDOK, &CDialog::OnOK}, Standard{IDCANCEL, &CDialog::OnCancel},
                       Standard{IDHELP, &CDialog::OnHelp}})
        if (auto* button = GetDlgItemAs<QAbstractButton>(s.id))
            connect(button, &QAbstractButton::clicked, this, [this, h = s.handler] { (this->*h)(); });
}

void CDialog::InitDialogWindow()
{
    if (!m_bButtonsConnected)
    {
        m_bButtonsConnected = true;
        ConnectStandardButtons();
    }
    m_bCreated = true;
    OnInitDialog();
}

INT_PTR CDialog::DoModal()
{
    InitDialogWindow();
    int result = exec();
    m_bCreated = false;
    return result;
}

BOOL CDialog::Create(QWidget* pParentWnd)
{
    if (pParentWnd && pParentWnd != parentWidget())
    {
        setParent(pParentWnd, windowFlags() | Qt::Dialog);
        m_pParentWnd = pParentWnd;
    }
    setModal(false);
    InitDialogWindow();
    return TRUE;
}

BOOL CDialog::DestroyWindow()
{
    if (!m_bCreated)
        return FALSE;
    m_bCreated = false;
    hide();
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    done(nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try
    {
        DoDataExchange(&dx);
    }
    catch (const DataExchangeFailure&)
    {
        return FALSE;
    }
    return TRUE;
}

QWidget* CDialog::GetDlgItem(int id) const
{
    return findChild<QWidget*>(QString::number(id));
}

void CDialog::SetDlgItemText(int id, const char* text)
{
    SetControlText(GetDlgItem(id), text);
}

CString CDialog::GetDlgItemText(int id) const
{
    return ControlText(GetDlgItem(id));
}

void CDialog::CheckDlgButton(int id, UINT check)
{
    if (auto* b = GetDlgItemAs<QAbstractButton>(id))
        b->setChecked(check == BST_CHECKED);
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    auto* b = GetDlgItemAs<QAbstractButton>(id);
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        if (auto* b = GetDlgItemAs<QAbstractButton>(id))
        {
            bool exclusive = b->autoExclusive();
            b->setAutoExclusive(false);
            b->setChecked(id == checkId);
            b->setAutoExclusive(exclusive);
        }
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    return 0;
}

void CDialog::SetWindowText(const char* text)
{
    setWindowTitle(QString::fromUtf8(text ? text : ""));
}

CString CDialog::GetWindowText() const
{
    return CString::FromQString(windowTitle());
}

void CDialog::CenterWindow()
{
    adjustSize();
    QRect area;
    if (QWidget* p = parentWidget(); p && p->isVisible())
        area = QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    else if (QScreen* s = screen())
        area = s->availableGeometry();
    if (!area.isEmpty())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

QPushButton* CDialog::MakeButton(int id, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    SetDlgCtrlID(b, id);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* CDialog::MakeButtonRow(std::initializer_list<std::pair<int, const char*>> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (const auto& [id, text] : buttons)
        row->addWidget(MakeButton(id, text));
    return row;
}

void CDialog::SetDlgCtrlID(QWidget* control, int id)
{
    if (control)
        control->setObjectName(QString::number(id));
}

int CDialog::GetDlgCtrlID(const QWidget* control)
{
    if (!control)
        return 0;
    bool ok = false;
    int id = control->objectName().toInt(&ok);
    return ok ? id : 0;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnHelp()
{
    AfxWinHelp(m_nIDHelp + HID_BASE_RESOURCE, HELP_CONTEXT);
}

BOOL CDialog::OnHelpInfo(HELPINFO*)
{
    OnHelp();
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::PreTranslateMessage(QObject*, QEvent*)
{
    return FALSE;
}

void CDialog::accept()
{
    OnOK();
}

void CDialog::reject()
{
    OnCancel();
}

bool CDialog::OwnsEvent(QObject* target) const
{
    auto* w = qobject_cast<QWidget*>(target);
    return w && (w == this || isAncestorOf(w)) && NearestDialog(target) == this;
}

void CDialog::HandleKeyHelp()
{
    HELPINFO info;
    QWidget* focus = QApplication::focusWidget();
    info.hItemHandle = focus;
    info.iCtrlId = GetDlgCtrlID(focus);
    QPoint p = QCursor::pos();
    info.MousePos = CPoint(p.x(), p.y());
    OnHelpInfo(&info);
}

bool CDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::WhatsThis:
    case QEvent::QueryWhatsThis:
        break;
    default:
        return QDialog::eventFilter(watched, event);
    }
    if (!OwnsEvent(watched))
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride)
        return false;
    if (PreTranslateMessage(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
    {
        HandleKeyHelp();
        return true;
    }
    if (event->type() == QEvent::QueryWhatsThis)
    {
        event->setAccepted(AcceptsWhatsThis());
        return AcceptsWhatsThis();
    }
    if (event->type() == QEvent::WhatsThis)
    {
        auto* help = static_cast<QHelpEvent*>(event);
        HELPINFO info;
        info.hItemHandle = qobject_cast<QWidget*>(watched);
        info.iCtrlId = GetDlgCtrlID(info.hItemHandle);
        info.MousePos = CPoint(help->globalPos().x(), help->globalPos().y());
        OnHelpInfo(&info);
        return true;
    }
    return false;
}
