/*
 * Builds the main window around the view and routes its commands. The menu table yields one
 * QAction per command, kept in m_actions by id; the toolbar shows the same objects, so one change
 * of state shows in both places. A triggered action goes to RunCommand, which handles it here,
 * passes it to the application through appCommand or leaves it to the view. UpdateCommandUI then
 * sets the enabling and check marks again. File commands also keep the recent list and its menu
 * entries up to date.
 */
#include "simulator/BroluxMainFrame.h"

#include "platform/ui/FileDialog.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/StringTable.h"
#include "simulator/BroluxCommands.h"
#include "simulator/BroluxDoc.h"
#include "simulator/BroluxIcons.h"
#include "simulator/BroluxMenus.h"
#include "simulator/BroluxView.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

namespace
{
QString Text(int id)
{
    return LoadResString(static_cast<UINT>(id)).ToQString();
}

// The status prompt and the tooltip of a command ("prompt\ntip").
void SetPrompts(QAction* action, int command)
{
    // For "Open a file\nOpen" the status bar gets "Open a file" and the tooltip "Open". Without a
    // line break both get the whole text.
    const QString text = Text(command);
    if (text.isEmpty())
        return;
    const qsizetype nl = text.indexOf(QLatin1Char('\n'));
    action->setStatusTip(nl < 0 ? text : text.left(nl));
    action->setToolTip(nl < 0 ? text : text.mid(nl + 1));
}

bool IsCheckable(int id)
{
    return id == kCmdViewMolded || id == kCmdViewWireframe || id == kCmdViewPaths || id == kCmdViewAxis ||
           id == kCmdViewToolbar || id == kCmdViewStatusBar || id == kCmdLanguageEnglish ||
           id == kCmdLanguageItalian;
}
} // namespace

CMainFrame::CMainFrame(CBroluxDoc* doc, const CString& iniPath, CRecentFileList* recent, QWidget* parent)
    : QMainWindow(parent), m_doc(doc), m_recent(recent)
{
    // The view is a child of this frame, so Qt deletes it along with the frame.
    m_view = new CBroluxView(doc, iniPath, this);
    setCentralWidget(m_view);
    m_view->setPaneText = [this](int pane, const char* text) { SetPaneText(pane, text); };
    // The menus come first because the toolbar takes its actions from m_actions, which BuildMenus
    // fills. UpdateCommandUI comes last, when the actions and both bars exist.
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    UpdateTitle();
    UpdateCommandUI();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::Action(int id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenus()
{
    for (const BroluxMenu& menu : BroluxMenuBar())
    {
        QMenu* m = menuBar()->addMenu(Text(menu.titleId));
        QMenu* target = m;
        for (const BroluxMenuItem& item : menu.items)
        {
            // A separator also ends an open submenu: the items after it go to the top-level menu
            // again.
            if (item.command == 0)
            {
                target = m;
                target->addSeparator();
                continue;
            }
            // Opens a submenu that takes the items that follow, up to the next separator or
            // submenu.
            if (item.command == -1)
            {
                target = m->addMenu(Text(item.textId));
                continue;
            }
            // The recent files have no fixed items. A hidden separator marks their place, and
            // RefreshRecentFiles inserts the entries after it.
            if (item.command == kCmdRecentFile1)
            {
                m_recentMenu = m;
                m_recentAnchor = m->addSeparator();
                m_recentAnchor->setVisible(false);
                continue;
            }
            // The text after the tab names the key, which Qt shows by itself from the shortcut:
            // "Open\tCtrl+O" becomes "Open".
            QString caption = Text(item.textId);
            caption = caption.left(
                caption.indexOf(QLatin1Char('\t')) < 0 ? caption.size() : caption.indexOf(QLatin1Char('\t')));
            QAction* a = target->addAction(caption);
            if (item.keys)
                a->setShortcut(QKeySequence(QString::fromLatin1(item.keys)));
            a->setCheckable(IsCheckable(item.command));
            SetPrompts(a, item.command);
            // Copied by value, because the lambda outlives the loop and its item.
            const int id = item.command;
            connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
            m_actions[id] = a;
        }
        // Brings the states up to date just before the menu is seen. Submenus need no connection
        // of their own, since they open from a menu that has just been updated.
        connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    }
    // Keys without a menu item.
    for (const BroluxAccelerator& key : BroluxAccelerators())
        if (!Action(key.command) && (key.command == kCmdFileNew || key.command == kCmdHelpContents))
        {
            auto* a = new QAction(this);
            a->setShortcut(QKeySequence(QString::fromLatin1(key.keys)));
            const int id = key.command;
            connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
            addAction(a);
        }
        else if (QAction* a = Action(key.command); a && a->shortcut().isEmpty())
            a->setShortcut(QKeySequence(QString::fromLatin1(key.keys)));
    // Needs the menu and the anchor found in the loop above; without them it does nothing.
    RefreshRecentFiles();
}

void CMainFrame::BuildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar128"));
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : BroluxToolbar())
    {
        if (id == 0)
        {
            m_toolBar->addSeparator();
            continue;
        }
        // A toolbar id without a menu action is left out.
        QAction* a = Action(id);
        if (!a)
            continue;
        a->setIcon(BroluxToolbarIcon(id));
        m_toolBar->addAction(a);
    }
    // Keeps the check mark right when the toolbar is hidden by other means than this command.
    // setChecked does not emit triggered, so the command is not run again.
    if (QAction* a = Action(kCmdViewToolbar))
        connect(m_toolBar, &QToolBar::visibilityChanged, a, &QAction::setChecked);
}

void CMainFrame::BuildStatusBar()
{
    m_paneDevice = new QLabel(this);
    m_paneDevice->setObjectName(QStringLiteral("59142"));
    m_paneDevice->setMinimumWidth(428);
    m_paneFps = new QLabel(this);
    m_paneFps->setObjectName(QStringLiteral("59143"));
    m_paneFps->setMinimumWidth(50);
    statusBar()->addPermanentWidget(m_paneDevice);
    statusBar()->addPermanentWidget(m_paneFps);
    m_paneDevice->setText(Text(kPaneDevice));
    m_paneFps->setText(Text(kPaneFps));
}

void CMainFrame::SetPaneText(int pane, const char* text)
{
    // A null text counts as empty and gives " ". The labels must exist by now, so the view may not
    // report a pane before BuildStatusBar has run.
    const CString value = CString(" ") + (text ? text : "");
    if (pane == kPaneDevice)
    {
        m_strDevice = value;
        m_paneDevice->setText(value.ToQString());
    }
    else if (pane == kPaneFps)
    {
        m_strFps = value;
        m_paneFps->setText(value.ToQString());
        // Each frame-rate report also refreshes the commands, so their states can follow changes
        // that no command caused.
        UpdateCommandUI();
    }
}

CString CMainFrame::GetPaneText(int pane) const
{
    // Returns what SetPaneText stored, with its leading space; empty until the first call,
    // although the labels already show their initial texts.
    return pane == kPaneDevice ? m_strDevice : pane == kPaneFps ? m_strFps : CString();
}

void CMainFrame::UpdateCommandUI()
{
    for (auto& [id, action] : m_actions)
    {
        bool checked = false;
        // isVisible is false as long as the frame itself is hidden, so the update in the
        // constructor leaves both bars unchecked; later updates put that right.
        if (id == kCmdViewToolbar)
            action->setChecked(m_toolBar && m_toolBar->isVisible());
        else if (id == kCmdViewStatusBar)
            action->setChecked(statusBar()->isVisible());
        else if (appCommandState && appCommandState(id, &checked))
        {
            action->setChecked(checked);
            // The language in use is checked and disabled, so it cannot be chosen again and
            // restart the program for nothing.
            action->setEnabled(!checked);
        }
        else
        {
            action->setEnabled(m_view->IsCommandEnabled(id));
            if (action->isCheckable())
                action->setChecked(m_view->IsCommandChecked(id));
        }
    }
}

void CMainFrame::RunCommand(int id)
{
    switch (id)
    {
    case kCmdFileNew:
        m_doc->OnNewDocument();
        m_view->RebuildGeometry();
        UpdateTitle();
        break;
    case kCmdFileOpen:
        OnFileOpen();
        break;
    case kCmdFileSave:
        OnFileSave();
        break;
    case kCmdFileSaveAs:
        OnFileSaveAs();
        break;
    case kCmdPrintSetup:
        OnPrintSetup();
        break;
    case kCmdViewToolbar:
        m_toolBar->setVisible(!m_toolBar->isVisible());
        break;
    case kCmdViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        break;
    case kCmdAppExit:
        close();
        // Leaves without the update below, as the window has just been closed.
        return;
    case kCmdLanguageEnglish:
    case kCmdLanguageItalian:
    case kCmdHelpContents:
    case kCmdAppAbout:
        if (appCommand)
            appCommand(id);
        break;
    default:
        m_view->RunCommand(id);
        break;
    }
    UpdateCommandUI();
}

bool CMainFrame::OpenFile(const CString& path)
{
    // On false the document is unchanged, so the view and the recent list stay too. A damaged file
    // returns true with an empty record, which the view must still rebuild from.
    if (!m_doc->OnOpenDocument(path))
        return false;
    if (m_recent)
    {
        m_recent->Add(path);
        m_recent->WriteList();
        RefreshRecentFiles();
    }
    m_view->RebuildGeometry();
    UpdateTitle();
    UpdateCommandUI();
    return true;
}

void CMainFrame::OnFileOpen()
{
    CString path;
    if (AfxChooseOpenFile(&path, LoadResString(40054)))
        OpenFile(path);
}

void CMainFrame::OnFileSave()
{
    if (m_doc->GetPathName().IsEmpty())
    {
        OnFileSaveAs();
        return;
    }
    m_doc->OnSaveDocument(m_doc->GetPathName());
}

void CMainFrame::OnFileSaveAs()
{
    // The current path goes into the dialog call as its starting value; a cancelled dialog changes
    // nothing.
    CString path = m_doc->GetPathName();
    if (!AfxChooseSaveFile(&path, LoadResString(40054), ".blx"))
        return;
    if (m_doc->OnSaveDocument(path) && m_recent)
    {
        m_recent->Add(path);
        m_recent->WriteList();
        RefreshRecentFiles();
    }
    UpdateTitle();
}

void CMainFrame::OnPrintSetup()
{
    QPrinter printer;
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}

void CMainFrame::RefreshRecentFiles()
{
    if (!m_recentMenu || !m_recentAnchor)
        return;
    for (QAction* a : m_recentActions)
    {
        m_recentMenu->removeAction(a);
        // deleteLater, not delete: this can run from inside the triggered signal of one of these
        // very entries, through OpenFile, and both the action and the path its lambda holds must
        // last until that call ends.
        a->deleteLater();
    }
    m_recentActions.clear();
    if (!m_recent)
        return;
    // The old entries are gone by now, so the action after the anchor is the first one below the
    // list. Inserting each entry before it keeps their order; a null before appends at the end of
    // the menu.
    QAction* before = nullptr;
    const QList<QAction*> all = m_recentMenu->actions();
    const qsizetype at = all.indexOf(m_recentAnchor);
    if (at >= 0 && at + 1 < all.size())
        before = all[at + 1];
    for (int i = 0; i < m_recent->GetSize(); ++i)
    {
        const CString path = (*m_recent)[i];
        // The number becomes the access key: the first entry for "C:/work/part.blx" reads "&1
        // part.blx", and the full path goes to the status bar.
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path.ToQString()).fileName()),
                              this);
        a->setStatusTip(path.ToQString());
        connect(a, &QAction::triggered, this, [this, path] { OpenFile(path); });
        m_recentMenu->insertAction(before, a);
        m_recentActions.push_back(a);
    }
    // The separator shows only when there are entries for it to set apart.
    m_recentAnchor->setVisible(!m_recentActions.empty());
}

void CMainFrame::UpdateTitle()
{
    // The title is the program's only, without the document's name.
    setWindowTitle(Text(57344));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Nothing sets the document modified: closing never asks.
    event->accept();
}
