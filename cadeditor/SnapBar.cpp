/*
 * Builds the row of toggle buttons and keeps them in step with switches that live in the view. The
 * bar reaches that state through the three functions of m_source and holds no copy beyond the look
 * of its buttons. A click runs the row's command, re-reads the switches and hands the focus back;
 * messages and pointer events trigger a cheaper comparison. The index of a kEntries row ties
 * together its button, its command and the number passed to switchOf.
 */
#include "cadeditor/SnapBar.h"

#include "cadeditor/CadCommands.h"
#include "cadeditor/DialogUnits.h"
#include "cadeditor/ViewCad.h"
#include "controls/GradientButton.h"
#include "platform/ui/StringTable.h"

#include <QEvent>

// The row order must match the cases in SourceOf: row 2, SMART, reads switch 2. Positions and
// widths are dialog units without gaps, so 90 + 50 puts ORTHO at 140.
const CSnapBar::Entry CSnapBar::kEntries[6] = {
    {1877, "SNAP", 0, 45, 416, ID_CAD_GRID_SNAP},     {1457, "GRID", 45, 45, 353, ID_CAD_SHOW_GRID},
    {1464, "SMART", 90, 50, 423, ID_CAD_SMART_POLAR}, {1458, "ORTHO", 140, 50, 417, ID_CAD_ORTHO_SNAP},
    {1459, "POLAR", 190, 50, 418, ID_CAD_POLAR_SNAP}, {1461, "OSNAP", 240, 50, 420, ID_CAD_OSNAP_ENABLE},
};

namespace
{
CSnapBarSource SourceOf(CViewCad* view)
{
    // The lambdas hold a QPointer, which Qt clears when the view is destroyed; after that a switch
    // reads 0 and run and focus do nothing.
    QPointer<CViewCad> v(view);
    CSnapBarSource s;
    s.switchOf = [v](int index) -> int
    {
        if (!v)
            return 0;
        const CSnapSettings& snap = v->m_snap;
        switch (index)
        {
        case 0:
            return snap.m_bGridSnap;
        case 1:
            return v->m_bShowGrid;
        case 2:
            return snap.m_bSmartPolarSnap;
        case 3:
            return snap.m_bOrthoSnap;
        case 4:
            return snap.m_bPolarSnap;
        default:
            return snap.m_bObjectSnap;
        }
    };
    s.run = [v](UINT command)
    {
        if (v)
            v->OnCommand(command);
    };
    s.focus = [v]
    {
        if (v)
            v->setFocus();
    };
    return s;
}
} // namespace

CSnapBar::CSnapBar(CViewCad* view, QWidget* parent) : CSnapBar(SourceOf(view), parent, 352)
{
    // Set only by this constructor, so GetView returns null for a bar built directly from a
    // source.
    m_pView = view;
}

CSnapBar::CSnapBar(const CSnapBarSource& source, QWidget* parent, UINT templateId)
    : CContextDialog(templateId, parent), m_source(source)
{
    // A child of the band, not a window of its own.
    setParent(parent, Qt::Widget);
    SetDialogUnitsFont(this);
    for (int i = 0; i < 6; ++i)
    {
        const Entry& e = kEntries[i];
        auto* b = new CGradientButton(this);
        SetDlgCtrlID(b, e.control);
        b->setText(e.text);
        b->setGeometry(DialogUnitsRect(e.x, 0, e.width, 15));
        b->setFocusPolicy(Qt::NoFocus);
        // Queued: the button flips its own check after the click; the refresh comes last.
        connect(
            b, &QPushButton::clicked, this, [this, i] { OnButton(i); }, Qt::QueuedConnection);
        m_buttons[i] = b;
    }
    const QRect last = DialogUnitsRect(kEntries[5].x, 0, kEntries[5].width, 15);
    // QRect::right() is left + width - 1, so the 1 is added back: left 480 and width 100 give
    // right 579 and a bar 580 wide.
    setFixedSize(last.right() + 1, last.bottom() + 1);
    // OnInitDialog and Refresh dereference m_buttons, so Create must follow the loop that fills
    // it.
    Create(parent);
}

CSnapBar::~CSnapBar() = default;

CViewCad* CSnapBar::GetView() const
{
    return m_pView;
}

BOOL CSnapBar::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    for (int i = 0; i < 6; ++i)
    {
        CGradientButton* b = m_buttons[i];
        b->SetBitmap(kEntries[i].bitmap, RGB(255, 0, 255));
        b->SetButtonType(CGradientButton::kCheckPushButton);
        b->SetTextStyle(CGradientButton::kCaptionLeft);
        CString tip = LoadResString(kEntries[i].command);
        // Only the text before the first newline becomes the tooltip; a string without one is used
        // whole.
        if (const int cut = tip.Find('\n'); cut >= 0)
            tip = tip.Left(cut);
        b->setToolTip(tip.ToQString());
    }
    Refresh(0);
    return TRUE;
}

CGradientButton* CSnapBar::GetButton(int controlId) const
{
    for (int i = 0; i < 6; ++i)
        if (kEntries[i].control == controlId)
            return m_buttons[i];
    return nullptr;
}

int CSnapBar::SwitchOf(int index) const
{
    return m_source.switchOf ? m_source.switchOf(index) : 0;
}

void CSnapBar::Refresh(int)
{
    for (int i = 0; i < 6; ++i)
    {
        const bool on = SwitchOf(i) != 0;
        m_buttons[i]->SetCheck(on);
        m_buttons[i]->SetTextColour(on ? 0xFF0000 : 0);
    }
}

// Writes a button only when it differs, because this runs for each message and pointer move.
void CSnapBar::QuickRefresh()
{
    for (int i = 0; i < 6; ++i)
        if ((m_buttons[i]->GetCheck() != FALSE) != (SwitchOf(i) != 0))
            m_buttons[i]->SetCheck(SwitchOf(i) != 0);
}

void CSnapBar::OnButton(int index)
{
    if (!m_source.run)
        return;
    m_source.run(kEntries[index].command);
    Refresh(0);
    if (m_source.focus)
        m_source.focus();
}

BOOL CSnapBar::PreTranslateMessage(QObject* target, QEvent* event)
{
    QuickRefresh();
    return CContextDialog::PreTranslateMessage(target, event);
}

bool CSnapBar::event(QEvent* event)
{
    // A switch changed by other code shows when the pointer reaches the bar.
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverMove || event->type() == QEvent::Show)
        QuickRefresh();
    return CContextDialog::event(event);
}
