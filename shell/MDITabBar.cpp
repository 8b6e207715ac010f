/*
 * Keeps a tab bar in step with the windows of an MDI area. Update compares the tabs with the
 * window list and runs on window activation and title changes; in the other direction, a change of
 * the current tab activates its window. m_bUpdating keeps Update's own tab changes from activating
 * windows. Each tab carries its window pointer as tab data, so tabs are matched by window, not by
 * title.
 */
#include "shell/MDITabBar.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>

CMDITabBar::CMDITabBar(QWidget* parent) : QTabBar(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setDrawBase(true);
    setExpanding(false);
    setFixedHeight(28);
    connect(this, &QTabBar::currentChanged, this,
            [this](int index)
            {
                if (m_bUpdating || !m_pClient)
                    return;
                if (QMdiSubWindow* window = TabWindow(index))
                {
                    window->raise();
                    m_pClient->setActiveSubWindow(window);
                }
            });
}

bool CMDITabBar::Create(QMdiArea* client, unsigned flags)
{
    m_pClient = client;
    if (!client)
        return false;
    // With kHideBelowTwo a single document shows no tab bar; without it one document is enough.
    m_nMinCount = flags & kHideBelowTwo ? 2 : 1;
    m_bImages = (flags & kImages) != 0;
    m_bTop = (flags & kTop) != 0;
    setShape(m_bTop ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
    setFixedHeight(m_bImages ? 29 : 28);
    connect(client, &QMdiArea::subWindowActivated, this, [this] { Update(); });
    Update();
    return true;
}

QString CMDITabBar::TabTitle(const QWidget* window)
{
    // Qt's placeholder of the modified mark: a star while modified, else nothing.
    QString title = window->windowTitle();
    title.replace(QStringLiteral("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
    return title.left(256);
}

// Null for -1, which tabAt gives for a point beside the tabs.
QMdiSubWindow* CMDITabBar::TabWindow(int index) const
{
    return index >= 0 && index < count() ? tabData(index).value<QMdiSubWindow*>() : nullptr;
}

void CMDITabBar::Update()
{
    if (!m_pClient)
        return;
    m_bUpdating = true;
    // Newest in front: the active document is the last of the stacking order.
    QList<QMdiSubWindow*> windows = m_pClient->subWindowList(QMdiArea::StackingOrder);
    QMdiSubWindow* active = m_pClient->activeSubWindow();
    // Runs backwards because removeTab shifts the tabs behind it. Windows that already have a tab
    // leave the list, so what remains needs a new one.
    for (int i = count() - 1; i >= 0; --i)
    {
        QMdiSubWindow* window = TabWindow(i);
        if (window && windows.contains(window))
        {
            setTabText(i, TabTitle(window));
            if (m_bImages)
                setTabIcon(i, window->windowIcon());
            if (window == active)
                setCurrentIndex(i);
            windows.removeAll(window);
        }
        else
            removeTab(i);
    }
    // From the end, so the topmost of several new windows gets its tab first.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    {
        int index = addTab(m_bImages ? (*it)->windowIcon() : QIcon(), TabTitle(*it));
        setTabData(index, QVariant::fromValue(*it));
        // A new name (Save As) shows at once.
        connect(*it, &QWidget::windowTitleChanged, this, &CMDITabBar::Update, Qt::UniqueConnection);
        if (*it == active)
            setCurrentIndex(index);
    }
    setVisible(count() >= m_nMinCount);
    m_bUpdating = false;
}

void CMDITabBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (QMdiSubWindow* window = TabWindow(tabAt(event->position().toPoint())))
        window->showMaximized();
    QTabBar::mouseDoubleClickEvent(event);
}

void CMDITabBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
    {
        int index = tabAt(event->position().toPoint());
        if (QMdiSubWindow* window = TabWindow(index))
        {
            // Making the tab current activates its window, so the menu opens for the active
            // document.
            setCurrentIndex(index);
            if (QMenu* menu = window->systemMenu())
                menu->exec(event->globalPosition().toPoint());
        }
        return;
    }
    QTabBar::mousePressEvent(event);
}
