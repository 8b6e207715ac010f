/*
 * Keeps a toolbar's buttons as a list of command ids, with 0 for a separator, and rebuilds the bar
 * from such a list when it is customised, reset or restored. Loading comes first, then Init
 * records the permitted ids and the first layout, and only then can a saved layout be restored. A
 * control put in place of a button carries that button's id, so it travels through the same lists.
 */
#include "shell/ToolBarEx.h"

#include "platform/win/RegistryProfile.h"
#include "shell/CustomizeDialog.h"
#include "shell/MainFrame.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

#include <algorithm>
#include <cstdint>

int& CToolBarEx::InstanceCounter()
{
    static int counter = 0;
    return counter;
}

CToolBarEx::CToolBarEx(CMainFrame* frame) : QToolBar(frame), m_pFrame(frame)
{
    m_strRegKey = "Settings";
    // Numbers follow the order of construction: the first bar uses "ToolBarEx1". Making bars in
    // another order would pair them with each other's saved layouts.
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

// Stops at the first command for which the frame has no action and returns false; the buttons
// added before it stay on the bar.
bool CToolBarEx::LoadToolBar(UINT id, const std::vector<UINT>& buttons)
{
    m_nToolbarId = id;
    // BuildContextMenu reads the id back from the object name, so it must remain the plain number.
    setObjectName(QString::number(id));
    for (UINT command : buttons)
    {
        if (command == 0)
        {
            addSeparator();
            continue;
        }
        QAction* action = m_pFrame ? m_pFrame->GetToolbarAction(static_cast<int>(id), command) : nullptr;
        if (!action)
            return false;
        addAction(action);
    }
    return true;
}

// Must run after LoadToolBar. From a bar of 5, 0, 7, 0, 5 it keeps the whole list as the first
// layout but records only 5 and 7 as buttons.
void CToolBarEx::Init()
{
    m_buttons.clear();
    m_initialLayout = GetButtonLayout();
    for (UINT id : m_initialLayout)
        if (id && std::find(m_buttons.begin(), m_buttons.end(), id) == m_buttons.end())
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
        RecalcLayout();
}

void CToolBarEx::SetIconOptions(int option, BOOL recalc)
{
    m_nIconOptions = option;
    int size = option == 1 ? 24 : 20;
    setIconSize(QSize(size, size));
    if (recalc)
        RecalcLayout();
}

void CToolBarEx::RecalcLayout()
{
    // The bar takes its new size first, so that the frame's layout works with it.
    adjustSize();
    if (QWidget* frame = parentWidget(); frame && frame->layout())
        frame->layout()->activate();
}

// Actions whose data is 0 and which are not separators are left out, since a 0 in the list would
// read as a separator.
std::vector<UINT> CToolBarEx::GetButtonLayout() const
{
    std::vector<UINT> layout;
    for (QAction* action : actions())
    {
        if (action->isSeparator())
            layout.push_back(0);
        else if (UINT id = action->data().toUInt())
            layout.push_back(id);
    }
    return layout;
}

// Control places are searched before the frame's commands; otherwise a rebuilt bar would show the
// plain button where its control belongs. Ids that Init did not record give null.
QAction* CToolBarEx::ActionOf(UINT id) const
{
    if (std::find(m_buttons.begin(), m_buttons.end(), id) == m_buttons.end())
        return nullptr;
    for (QAction* place : m_controlPlaces)
        if (place->data().toUInt() == id)
            return place;
    return m_pFrame ? m_pFrame->GetCommandAction(id) : nullptr;
}

QAction* CToolBarEx::FindButton(UINT id) const
{
    for (QAction* action : actions())
        if (!action->isSeparator() && action->data().toUInt() == id)
            return action;
    return nullptr;
}

// Empties the bar and refills it from the list, skipping unknown ids and repeats but keeping
// separators. With 5 and 7 recorded, the list 7, 0, 7, 9, 5 yields 7, a separator and 5.
void CToolBarEx::SetButtonLayout(const std::vector<UINT>& layout)
{
    // actions() returns a copy of the list, so removing entries inside the loop does not disturb
    // it.
    for (QAction* action : actions())
    {
        removeAction(action);
        // Separators belong to the bar; command actions to the frame, places to the bar.
        if (action->isSeparator() && action->parent() == this)
            delete action;
    }
    std::vector<UINT> placed;
    for (UINT id : layout)
    {
        if (id == 0)
        {
            addSeparator();
            continue;
        }
        QAction* action = ActionOf(id);
        if (!action || std::find(placed.begin(), placed.end(), id) != placed.end())
            continue;
        addAction(action);
        placed.push_back(id);
    }
    // The rebuilt bar may contain control places again, whose visibility depends on the
    // orientation.
    UpdateControlsForOrientation(orientation());
    // The option is -1 until Init or a restore sets it, and then the button style is left alone.
    if (m_nTextOptions >= 0)
        SetTextOptions(m_nTextOptions, TRUE);
}

void CToolBarEx::ResetButtons()
{
    SetButtonLayout(m_initialLayout);
    SetTextOptions(2, TRUE);
}

// Saved layout: icon option, text option, then the command ids of the bar's buttons in
// order (0 for a separator), each a little-endian 32-bit value.
void CToolBarEx::SaveState()
{
    std::vector<BYTE> data;
    auto put = [&data](std::uint32_t v)
    {
        // Lowest byte first, whatever the machine's byte order: 30721, which is 0x7801, is stored
        // as 01 78 00 00.
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    put(static_cast<std::uint32_t>(m_nIconOptions));
    put(static_cast<std::uint32_t>(m_nTextOptions));
    for (UINT id : GetButtonLayout())
        put(id);
    CRegistryProfile::WriteProfileBinary(m_strRegKey, m_strRegValue, data.data(),
                                         static_cast<UINT>(data.size()));
}

// Init must have run, because SetButtonLayout drops ids that are not recorded and an empty record
// would leave no command on the bar.
void CToolBarEx::RestoreState()
{
    if (m_strRegKey.IsEmpty())
        return;
    std::vector<BYTE> data;
    // The two options take 8 bytes and each id 4, so a bar with three entries has 20 bytes. Other
    // lengths are ignored whole, and the current layout stays.
    if (!CRegistryProfile::GetProfileBinary(m_strRegKey, m_strRegValue, data) || data.size() < 8 ||
        data.size() % 4)
        return;
    auto get = [&data](size_t at)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
        return v;
    };
    int icon = static_cast<int>(get(0)), text = static_cast<int>(get(4));
    // An option outside its range is skipped, while the rest of the saved state is still used.
    if (icon >= 0 && icon <= 1 && icon != m_nIconOptions)
        SetIconOptions(icon, FALSE);
    // Only stored here; SetButtonLayout below applies it together with the new layout.
    if (text >= 0 && text <= 2)
        m_nTextOptions = text;
    std::vector<UINT> layout;
    for (size_t at = 8; at < data.size(); at += 4)
        layout.push_back(get(at));
    SetButtonLayout(layout);
}

// Takes ownership of the control even on failure, when it is deleted, so the caller must go on
// with the returned pointer and not its own.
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
    // The control goes in just before the button, and removing the button then leaves it in the
    // same position.
    QAction* place = insertWidget(button, control);
    // With the button's id as data, the place is found by GetButtonLayout, FindButton and ActionOf
    // like a button.
    place->setData(commandId);
    removeAction(button);
    m_controls.push_back(control);
    m_controlPlaces.push_back(place);
    UpdateControlsForOrientation(orientation());
    return control;
}

void CToolBarEx::UpdateControlsForOrientation(Qt::Orientation orientation)
{
    // Places are hidden only when the bar is vertical and flagged as hosting controls; in the
    // other cases they are shown.
    bool show = !(m_bHostsControls && orientation == Qt::Vertical);
    // A widget on a QToolBar is shown or hidden through its action, not directly.
    for (QAction* place : m_controlPlaces)
        place->setVisible(show);
}

void CToolBarEx::Customize()
{
    // Remembered so that the image size is applied again only when the dialog has left a different
    // option.
    int icon = m_nIconOptions;
    CCustomizeDialog dialog(this, window());
    dialog.exec();
    if (m_nIconOptions != icon)
        SetIconOptions(m_nIconOptions, TRUE);
    // Runs whatever way the dialog was closed.
    SaveState();
}

// Lists the frame's non-empty bars whose window title is among this bar's related titles. The bar
// itself appears only if its own title is there too.
std::unique_ptr<QMenu> CToolBarEx::BuildContextMenu()
{
    if (!m_pFrame || actions().isEmpty() || m_buttons.empty())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    for (CToolBarEx* bar : m_pFrame->Toolbars())
    {
        if (bar->actions().isEmpty())
            continue;
        CString title = CString::FromQString(bar->windowTitle());
        bool related = false;
        for (int i = 0; i < m_relatedTitles.GetSize() && !related; ++i)
            related = m_relatedTitles[i] == title;
        if (!related)
            continue;
        QAction* item = menu->addAction(bar->windowTitle());
        item->setCheckable(true);
        item->setChecked(bar->isVisible());
        // The id travels in the item's data, so the caller can act on the choice without looking
        // up titles.
        item->setData(bar->objectName().toUInt());
    }
    menu->addSeparator();
    return menu;
}

void CToolBarEx::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted in every case, so the frame never offers its own list of every bar.
    event->accept();
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (!menu)
        return;
    // A dismissed menu returns null. The frame pointer needs no test here, since without a frame
    // there is no menu.
    if (QAction* chosen = menu->exec(event->globalPos()); chosen && chosen->data().toUInt())
        m_pFrame->ShowToolbar(static_cast<int>(chosen->data().toUInt()), -1, TRUE);
}

void CToolBarEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Other buttons, and bars without recorded buttons, keep the default handling.
    if (event->button() != Qt::LeftButton || m_buttons.empty())
    {
        QToolBar::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    Customize();
}
