#include "shell/ToolBarEx.h"

#include "platform/win/RegistryProfile.h"
#include "shell/MainFrame.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWidgetAction>

#include <algorithm>

int& CToolBarEx::InstanceCounter()
{
    static int counter = 0;
    return counter;
}

CToolBarEx::CToolBarEx(CMainFrame* frame) : QToolBar(frame), m_pFrame(frame)
{
    m_strRegKey = "Settings";
    m_strRegValue = FormatString("ToolBarEx%d", ++InstanceCounter());
    connect(this, &QToolBar::orientationChanged, this, &CToolBarEx::UpdateControlsForOrientation);
    connect(this, &QToolBar::visibilityChanged, this,
            [this](bool visible)
            {
                // Hides that the frame makes itself clear the id first, so only the user's count.
                if (!visible && m_nToolbarId != 0 && m_pFrame)
                    m_pFrame->ShowToolbar(static_cast<int>(m_nToolbarId), 2, FALSE);
            });
}

CToolBarEx::~CToolBarEx() = default;

bool CToolBarEx::LoadToolBar(UINT id, const std::vector<UINT>& buttons)
{
    m_nToolbarId = id;
    setObjectName(QString::number(id));
    for (UINT command : buttons)
    {
        if (command == 0)
        {
            addSeparator();
            continue;
        }
        QAction* action = m_pFrame ? m_pFrame->GetCommandAction(command) : nullptr;
        if (!action)
            return false;
        addAction(action);
    }
    return true;
}

void CToolBarEx::Init()
{
    m_buttons.clear();
    for (QAction* action : actions())
        if (UINT id = action->data().toUInt())
            m_buttons.push_back(id);
    SetTextOptions(2, FALSE);
    SetIconOptions(0, FALSE);
}

void CToolBarEx::SetTextOptions(int option, BOOL recalc)
{
    m_nTextOptions = option;
    setToolButtonStyle(option == 0   ? Qt::ToolButtonTextUnderIcon
                       : option == 1 ? Qt::ToolButtonTextBesideIcon
                                     : Qt::ToolButtonIconOnly);
    if (recalc)
        adjustSize();
}

void CToolBarEx::SetIconOptions(int option, BOOL recalc)
{
    m_nIconOptions = option;
    int size = option == 1 ? 24 : 20;
    setIconSize(QSize(size, size));
    if (recalc)
        adjustSize();
}

// Saved layout: icon option, text option, then the command ids of the shown buttons, each
// a little-endian 32-bit value.
void CToolBarEx::SaveState()
{
    std::vector<BYTE> data;
    auto put = [&data](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    put(static_cast<std::uint32_t>(m_nIconOptions));
    put(static_cast<std::uint32_t>(m_nTextOptions));
    for (QAction* action : actions())
        if (UINT id = action->data().toUInt(); id && action->isVisible())
            put(id);
    CRegistryProfile::WriteProfileBinary(m_strRegKey, m_strRegValue, data.data(),
                                         static_cast<UINT>(data.size()));
}

void CToolBarEx::RestoreState()
{
    if (m_strRegKey.IsEmpty())
        return;
    std::vector<BYTE> data;
    if (!CRegistryProfile::GetProfileBinary(m_strRegKey, m_strRegValue, data) || data.size() < 8 ||
        data.size() % 4)
        return;
    auto get = [&data](size_t at)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
        return static_cast<int>(v);
    };
    int icon = get(0), text = get(4);
    if (icon >= 0 && icon <= 1 && icon != m_nIconOptions)
        SetIconOptions(icon, FALSE);
    if (text >= 0 && text <= 2 && text != m_nTextOptions)
        SetTextOptions(text, FALSE);
    std::vector<UINT> shown;
    for (size_t at = 8; at < data.size(); at += 4)
        shown.push_back(static_cast<UINT>(get(at)));
    for (QAction* action : actions())
        if (UINT id = action->data().toUInt();
            id && std::find(m_controlPlaces.begin(), m_controlPlaces.end(), action) == m_controlPlaces.end())
            action->setVisible(std::find(shown.begin(), shown.end(), id) != shown.end());
}

QWidget* CToolBarEx::InsertControl(QWidget* control, UINT commandId, int width)
{
    QAction* button = nullptr;
    for (QAction* action : actions())
        if (action->data().toUInt() == commandId)
            button = action;
    if (!button)
    {
        delete control;
        return nullptr;
    }
    control->setFixedWidth(width);
    control->setObjectName(QString::number(commandId));
    QAction* place = insertWidget(button, control);
    place->setData(commandId);
    removeAction(button);
    m_controls.push_back(control);
    m_controlPlaces.push_back(place);
    UpdateControlsForOrientation(orientation());
    return control;
}

void CToolBarEx::UpdateControlsForOrientation(Qt::Orientation orientation)
{
    bool show = !(m_bHostsControls && orientation == Qt::Vertical);
    for (QAction* place : m_controlPlaces)
        place->setVisible(show);
}

void CToolBarEx::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_pFrame || actions().isEmpty() || m_buttons.empty())
        return;
    QMenu menu;
    for (CToolBarEx* bar : m_pFrame->Toolbars())
    {
        if (bar->actions().isEmpty())
            continue;
        bool related = false;
        for (int i = 0; i < m_relatedTitles.GetSize(); ++i)
            related = related || m_relatedTitles[i] == CString::FromQString(bar->windowTitle());
        if (!related)
            continue;
        QAction* item = menu.addAction(bar->windowTitle());
        item->setCheckable(true);
        item->setChecked(bar->isVisible());
        item->setData(bar->m_nToolbarId);
    }
    menu.addSeparator();
    if (QAction* chosen = menu.exec(event->globalPos()); chosen && chosen->data().toUInt())
        m_pFrame->ShowToolbar(static_cast<int>(chosen->data().toUInt()), -1, TRUE);
    event->accept();
}
