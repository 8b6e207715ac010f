/*
 * Builds and runs the main window: MDI area, tab bar, menus, keys, toolbars and status bar. Three
 * maps of actions, keyed by command id, serve the frame, the CAD windows and the CAM windows; they
 * are filled first and menus look their actions up in them. A click goes to OnCommand,
 * OnCadCommand or RunCamCommand, the last two working on the active child window. Activating a
 * window swaps menus, and idle time refreshes the states. Which toolbars the user wants is
 * remembered apart from which are visible, so hiding them for another kind of window loses
 * nothing.
 */
#include "shell/MainFrame.h"
#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/FormatCombos.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "camview/CamCombos.h"
#include "camview/CamCommands.h"
#include "camview/ChildFrameCam.h"
#include "camview/ViewCam.h"

#include "controls/ComboBoxLayer.h"
#include "controls/ComboBoxSuper.h"
#include "controls/MultiPaneStatusBar.h"
#include "core/DialUnitaMisura.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "platform/ui/Help.h"
#include "platform/ui/StringTable.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/RegistryProfile.h"
#include "shell/DrawToolbarIcons.h"
#include "shell/HollamApp.h"
#include "shell/InstanceLink.h"
#include "shell/MDITabBar.h"
#include "shell/ShellSeams.h"
#include "shell/SplashWindow.h"
#include "shell/StartPanel.h"
#include "shell/ToolBarEx.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <algorithm>

namespace
{
// Bar-state section of the frame, and the marker of the first-start layout.
const char* const kBarStateSection = "HollamToolBarV1";
const char* const kFirstLayoutSection = "TarnelToolBarV1";
// Passed alone to the status bar, it makes the one pane that event() fills with command texts.
constexpr UINT ID_SEPARATOR = 0;

// One toolbar: id is its resource number and, written as text, the object name FindToolbar looks
// for; titleString is the string id of its caption.
struct ToolbarDef
{
    int id;
    UINT titleString;
};
// The order here is the order of creation, and so of the first layout along the top edge.
const ToolbarDef kToolbars[] = {{128, 63235},
                                {278, 63237},
                                {294, 63241},
                                {295, 63242},
                                {325, 63274},
                                {469, 64034},
                                {131, 64035},
                                {130, 64036},
                                {134, 64037},
                                {135, 64057},
                                {ID_CAD_DRAW_TOOLBAR, 65223},
                                {ID_CAD_DIM_TOOLBAR, 65245}};
// In CreateToolbar a bar receives the titles of its whole group, its own included. No id is in
// both groups, and the main toolbar 128 is in neither.
const int kCadGroup[] = {278, 294, 295, 325, ID_CAD_DRAW_TOOLBAR, ID_CAD_DIM_TOOLBAR};
const int kCamGroup[] = {469, 131, 130, 134, 135};

// Menu 128 and the frame's keys, as data.
enum MenuEntryKind
{
    kPopup,
    kItem,
    kEnd,
};
// A menu tree written flat: kPopup opens a menu, kItem adds to the innermost open one and kEnd
// closes it. An item with id 0 is a separator. Popup A, item, popup B, item, end, end gives A with
// one item and the submenu B.
struct MenuEntry
{
    MenuEntryKind kind;
    UINT id;
};
const MenuEntry kFrameMenu[] = {
#include "resources/menus/MainFrame.inc"
};
// keys is text that QKeySequence can parse, such as "Ctrl+O". An entry whose id has no action is
// skipped.
struct KeyEntry
{
    UINT id;
    const char* keys;
};
const KeyEntry kFrameKeys[] = {
#include "resources/menus/MainFrameKeys.inc"
};

// The buttons of the toolbar resources the shell owns; the CAD and CAM modules fill the
// buttons of their own toolbars. 0 is a separator.
std::vector<UINT> ToolbarButtons(int id)
{
    switch (id)
    {
    case 128:
        return {ID_FILE_NEW_CAD, ID_FILE_NEW_CAM, ID_FILE_OPEN, 0, ID_PROJECTS, ID_UNIT_OF_MEASURE, 0,
                ID_APP_ABOUT};
    case 325:
        return {ID_FORMAT_LAYERS, ID_FORMAT_LINES_COLOR, ID_FORMAT_HATCH_COLOR, ID_FORMAT_HATCH_TRANSPARENCY};
    case 134:
        return {ID_FORMAT_LAYERS, ID_FORMAT_LINES_COLOR};
    case 469:
    case 131:
    case 130:
    case 135:
        return CamToolbarButtons(id);
    default:
        break;
    }
    // Toolbars one after the other, each as its id, its buttons and a closing -1. With 278, 5, 7,
    // -1, 294, 9, -1 and id 294, the first value does not match, so the inner loop runs to the
    // first -1 and the outer loop steps past it; 294 then matches, 9 is taken and the second -1
    // ends the search. An id that is not in the data gives an empty list.
    static const int kCadToolbarData[] = {
#include "resources/menus/CadToolbars.inc"
    };
    std::vector<UINT> buttons;
    bool inBar = false;
    for (size_t i = 0; i < std::size(kCadToolbarData); ++i)
    {
        const int v = kCadToolbarData[i];
        if (!inBar)
        {
            inBar = true;
            if (v != id)
            {
                // Skip to the end of this toolbar.
                while (i < std::size(kCadToolbarData) && kCadToolbarData[i] != -1)
                    ++i;
                inBar = false;
            }
            continue;
        }
        if (v == -1)
            break;
        buttons.push_back(static_cast<UINT>(v));
    }
    return buttons;
}

const MenuEntry kCadMenu[] = {
#include "resources/menus/CadFrame.inc"
};
const KeyEntry kCadKeys[] = {
#include "resources/menus/CadFrameKeys.inc"
};
// Commands of menu 278 that stay the application's.
const UINT kAppCommandsInCadMenu[] = {ID_FILE_NEW_CAD, ID_FILE_NEW_CAM, ID_FILE_OPEN, ID_FILE_PRINT,
                                      ID_APP_EXIT,     ID_HELP_FINDER,  ID_APP_ABOUT, 57616};
// Marks the place of the recent files in the menu tables. The entries themselves are numbered from
// here, so the third one carries 57618.
constexpr UINT ID_FILE_MRU_FIRST = 57616;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
// Commands whose string is another command's in menu 128.
struct TextOverride
{
    UINT id;
    const char* text;
};
// Looked up by CreateCadCommands only, so the frame's own action of the same id would keep its
// loaded text.
const TextOverride kCadTextOverrides[] = {{32810, "Redraw"}};

// The first line of a command's string: its menu and tooltip text.
QString CommandText(UINT id)
{
    // The string "Open\nOpen a file" gives "Open"; one without a line break is used whole.
    CString text = LoadResString(id);
    int lf = text.Find('\n');
    return (lf >= 0 ? text.Left(lf) : text).ToQString();
}
} // namespace

// Makes no child widgets. Create does that and must run before the frame is used.
CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("128"));
    setWindowTitle(g_strProgramTitle.ToQString());
    // Started by OnFileHanded: one second after a file came in, the frame is raised once more.
    m_foregroundTimer.setSingleShot(true);
    m_foregroundTimer.setInterval(1000);
    connect(&m_foregroundTimer, &QTimer::timeout, this,
            [this]
            {
                raise();
                activateWindow();
            });
}

CMainFrame::~CMainFrame()
{
    // Saves the layout while the toolbars still exist; the base class deletes them later, and
    // saveState would then have nothing to record.
    DestroyWindow();
    // The panel must not see the events of the MDI area's own destruction.
    if (m_pMdiArea && m_pStartPanel)
        m_pMdiArea->viewport()->removeEventFilter(m_pStartPanel);
}

// The order of the steps counts. The recent files are read before the menus that list them, the
// actions exist before the menus look them up, and the toolbar ids and titles are complete before
// CreateToolbars, because each bar reads the titles of its whole group.
bool CMainFrame::Create()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pTabBar = new CMDITabBar(central);
    m_pTabBar->setObjectName(QString::number(kTabBarId));
    m_pMdiArea = new QMdiArea(central);
    m_pMdiArea->setObjectName(QStringLiteral("MDIClient"));
    layout->addWidget(m_pTabBar);
    layout->addWidget(m_pMdiArea, 1);
    setCentralWidget(central);

    m_pStartPanel = new CStartPanel(this);
    m_pStartPanel->Attach(m_pMdiArea);
    SetToolbarShown(kMainToolbarId, 1);
    setDockOptions(QMainWindow::AnimatedDocks);

    m_pStatusBar = new CMultiPaneStatusBar(this);
    m_pStatusBar->setObjectName(QStringLiteral("59393"));
    m_pStatusBar->SetIndicators({ID_SEPARATOR});
    setStatusBar(m_pStatusBar);

    m_recentFiles.ReadList();
    CreateCommands();
    CreateCadCommands();
    CreateCamCommands();
    CreateMenus();
    CreateCadMenus();
    LoadToolbarLayout();
    // Filled side by side: index i of one list belongs to index i of the other, which
    // GetToolbarTitle relies on.
    m_toolbarIds.clear();
    m_toolbarTitles.RemoveAll();
    for (const ToolbarDef& def : kToolbars)
    {
        m_toolbarIds.push_back(def.id);
        m_toolbarTitles.Add(LoadResString(def.titleString));
    }
    CreateToolbars();

    // DestroyWindow writes "Bars", so 0 means that no layout has been saved yet. restoreState
    // finds toolbars by object name and can therefore only run after CreateToolbars.
    if (CRegistryProfile::GetProfileInt(kBarStateSection, "Bars", 0) != 0)
    {
        std::vector<BYTE> state;
        if (CRegistryProfile::GetProfileBinary(kBarStateSection, "BarState", state))
            restoreState(
                QByteArray(reinterpret_cast<const char*>(state.data()), static_cast<int>(state.size())));
        m_bFirstLayout = 0;
    }
    else
        m_bFirstLayout = 1;

    if (!m_pTabBar->Create(m_pMdiArea, CMDITabBar::kTop | CMDITabBar::kHideBelowTwo))
        return false;
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    CSplashWindow::BringToTop();
    // restoreState may have shown the bars of a document that was open in the last session. No
    // document is open yet, so only the main toolbar belongs on screen.
    HideAllToolbars();
    ShowToolbar(kMainToolbarId, -2, TRUE);
    setAcceptDrops(true);
    // Command states and the frame's own toolbar follow at idle time, when the queue is empty.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CMainFrame::OnIdle);

    // Only created and connected here. Listen is a separate call, to be made while the instance
    // guard is held.
    m_pLinkServer = new CInstanceLinkServer(this);
    connect(m_pLinkServer, &CInstanceLinkServer::fileHanded, this, &CMainFrame::OnFileHanded);
    return true;
}

// Makes one action per command and routes it to OnCommand by its id. UpdateCommandStates indexes
// m_commands without testing the result, so each id it uses has to stay in this table.
void CMainFrame::CreateCommands()
{
    struct Command
    {
        UINT id;
        // SP_CustomBase means no icon here.
        QStyle::StandardPixmap icon;
        bool checkable;
    };
    const Command commands[] = {
        {ID_FILE_NEW, QStyle::SP_CustomBase, false},
        {ID_FILE_NEW_CAD, QStyle::SP_FileIcon, false},
        {ID_FILE_NEW_CAM, QStyle::SP_FileDialogNewFolder, false},
        {ID_FILE_OPEN, QStyle::SP_DialogOpenButton, false},
        {ID_FILE_PRINT_SETUP, QStyle::SP_CustomBase, false},
        {ID_FILE_PRINT, QStyle::SP_CustomBase, false},
        {ID_CRASH_RECOVERY, QStyle::SP_BrowserReload, false},
        {ID_APP_EXIT, QStyle::SP_DialogCloseButton, false},
        {ID_PROJECTS, QStyle::SP_DirHomeIcon, false},
        {ID_UNIT_OF_MEASURE, QStyle::SP_FileDialogDetailedView, false},
        {ID_RESOLUTION_LOW, QStyle::SP_CustomBase, true},
        {ID_RESOLUTION_NORMAL, QStyle::SP_CustomBase, true},
        {ID_RESOLUTION_HIGH, QStyle::SP_CustomBase, true},
        {ID_REMOVE_ALMOST_VERTICAL, QStyle::SP_CustomBase, true},
        {ID_DISABLE_3D, QStyle::SP_CustomBase, true},
        {ID_LIMIT_DIALOG_SIZE, QStyle::SP_CustomBase, true},
        {ID_LANGUAGE_ITALIAN, QStyle::SP_CustomBase, true},
        {ID_LANGUAGE_ENGLISH, QStyle::SP_CustomBase, true},
        {ID_LANGUAGE_GERMAN, QStyle::SP_CustomBase, true},
        {ID_LANGUAGE_FRENCH, QStyle::SP_CustomBase, true},
        {ID_LANGUAGE_SPANISH, QStyle::SP_CustomBase, true},
        {ID_LANGUAGE_PORTUGUESE, QStyle::SP_CustomBase, true},
        {ID_HELP_FINDER, QStyle::SP_DialogHelpButton, false},
        {ID_CONTEXT_HELP, QStyle::SP_TitleBarContextHelpButton, false},
        {ID_HELP, QStyle::SP_CustomBase, false},
        {ID_DEFAULT_HELP, QStyle::SP_CustomBase, false},
        {ID_HELP_MANUAL, QStyle::SP_DialogHelpButton, false},
        {ID_APP_ABOUT, QStyle::SP_MessageBoxInformation, false},
        {ID_FORMAT_LAYERS, QStyle::SP_CustomBase, false},
        {ID_FORMAT_LINES_COLOR, QStyle::SP_CustomBase, false},
        {ID_FORMAT_HATCH_COLOR, QStyle::SP_CustomBase, false},
        {ID_FORMAT_HATCH_TRANSPARENCY, QStyle::SP_CustomBase, false},
    };
    for (const Command& c : commands)
    {
        auto* action = new QAction(CommandText(c.id), this);
        action->setData(c.id);
        action->setObjectName(QString::number(c.id));
        action->setStatusTip(action->text());
        if (c.icon != QStyle::SP_CustomBase)
            action->setIcon(style()->standardIcon(c.icon));
        action->setCheckable(c.checkable);
        UINT id = c.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_commands[c.id] = action;
    }
    // The keys work wherever the focus is inside the frame, menus shown or not.
    for (const KeyEntry& key : kFrameKeys)
        if (QAction* action = GetCommandAction(key.id))
        {
            action->setShortcut(QKeySequence(QString::fromLatin1(key.keys)));
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
}

// Reads the table with a stack, open.back() being the menu that is filled at the moment. Top-level
// menus go on the bar at once and also into m_frameMenus, from which ShowMenusOf puts them back
// after a document's menus were shown.
void CMainFrame::CreateMenus()
{
    std::vector<QMenu*> open;
    std::vector<QMenu*> all;
    for (const MenuEntry& entry : kFrameMenu)
    {
        switch (entry.kind)
        {
        case kPopup:
        {
            QString title = LoadResString(entry.id).ToQString();
            QMenu* menu = open.empty() ? new QMenu(title, menuBar()) : open.back()->addMenu(title);
            if (open.empty())
            {
                menuBar()->addMenu(menu);
                m_frameMenus.push_back(menu);
            }
            menu->setObjectName(QString::number(entry.id));
            open.push_back(menu);
            all.push_back(menu);
            break;
        }
        case kItem:
            if (open.empty())
                break;
            if (entry.id == 0)
                open.back()->addSeparator();
            else if (entry.id == ID_FILE_MRU_FIRST)
            {
                // A hidden separator marks the place of the recent files. FillRecentFiles inserts
                // in front of it, so the list can be rebuilt without disturbing the entries around
                // it.
                QAction* place = open.back()->addSeparator();
                place->setVisible(false);
                m_recentPlaces.emplace_back(open.back(), place);
                FillRecentFiles(open.back(), place);
            }
            else if (QAction* action = GetCommandAction(entry.id))
                open.back()->addAction(action);
            break;
        case kEnd:
            if (!open.empty())
                open.pop_back();
            break;
        }
    }
    for (QMenu* menu : all)
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    UpdateCommandStates();
}

// Copies the state of the globals, the hooks and the application into the actions. It runs when a
// menu opens, after each frame command and at idle time, so it has to stay quick and must not open
// windows or run commands. Needs CreateCommands to have filled m_commands.
void CMainFrame::UpdateCommandStates()
{
    m_commands[ID_RESOLUTION_LOW]->setChecked(g_nRisoluzionePreview3D == 1);
    m_commands[ID_RESOLUTION_NORMAL]->setChecked(g_nRisoluzionePreview3D == 2);
    m_commands[ID_RESOLUTION_HIGH]->setChecked(g_nRisoluzionePreview3D == 3);
    m_commands[ID_REMOVE_ALMOST_VERTICAL]->setChecked(g_bEliminaQuasiVerticali != 0);
    m_commands[ID_DISABLE_3D]->setChecked(g_bDisabilita3D != 0);
    m_commands[ID_LIMIT_DIALOG_SIZE]->setChecked(g_bLimitDialogSize);
    m_commands[ID_FILE_PRINT]->setEnabled(m_pMdiArea && m_pMdiArea->activeSubWindow() &&
                                          ShellSeams().printActiveDocument);
    // A kind of document without its template cannot be made: its New entry is greyed.
    for (auto [id, n] : {std::pair{ID_FILE_NEW_CAD, 1}, std::pair{ID_FILE_NEW_CAM, 2}})
        m_commands[id]->setEnabled(!ShellSeams().hasTemplate || ShellSeams().hasTemplate(n));
    if (CHollamApp* app = CHollamApp::Instance())
        for (UINT id : {ID_LANGUAGE_ITALIAN, ID_LANGUAGE_ENGLISH, ID_LANGUAGE_GERMAN, ID_LANGUAGE_FRENCH,
                        ID_LANGUAGE_SPANISH, ID_LANGUAGE_PORTUGUESE})
        {
            m_commands[id]->setEnabled(app->IsLanguageCommandEnabled(id));
            m_commands[id]->setChecked(app->IsLanguageCommandChecked(id));
        }
}

// Handles the commands the frame knows itself and passes the others to the application, if there
// is one. Hooks of ShellSeams() may be unset, so each is tested before its call; the command then
// does nothing.
void CMainFrame::OnCommand(UINT id)
{
    switch (id)
    {
    case ID_PROJECTS:
        if (ShellSeams().runProjectsManager)
            ShellSeams().runProjectsManager(nullptr);
        break;
    case ID_UNIT_OF_MEASURE:
        if (g_pUnitHelper)
            g_pUnitHelper->DoModal();
        break;
    case ID_RESOLUTION_LOW:
    case ID_RESOLUTION_NORMAL:
    case ID_RESOLUTION_HIGH:
        // Needs the three ids to be consecutive: low gives 1, normal 2 and high 3, the values
        // UpdateCommandStates compares with.
        g_nRisoluzionePreview3D = static_cast<int>(id - ID_RESOLUTION_LOW) + 1;
        break;
    case ID_REMOVE_ALMOST_VERTICAL:
        g_bEliminaQuasiVerticali = !g_bEliminaQuasiVerticali;
        break;
    case ID_DISABLE_3D:
        g_bDisabilita3D = !g_bDisabilita3D;
        break;
    case ID_LIMIT_DIALOG_SIZE:
        g_bLimitDialogSize = !g_bLimitDialogSize;
        break;
    case ID_APP_EXIT:
        close();
        break;
    case ID_FILE_PRINT:
        if (m_pMdiArea->activeSubWindow() && ShellSeams().printActiveDocument)
            ShellSeams().printActiveDocument();
        break;
    case ID_HELP_FINDER:
        AfxWinHelp(0, HELP_FINDER);
        break;
    case ID_HELP:
        // The frame's own help when nothing inside it answers first.
        AfxWinHelp(HID_BASE_RESOURCE + kMainToolbarId, HELP_CONTEXT);
        break;
    case ID_DEFAULT_HELP:
        AfxWinHelp(0, HELP_INDEX);
        break;
    case ID_CONTEXT_HELP:
        QWhatsThis::enterWhatsThisMode();
        break;
    default:
        if (CHollamApp* app = CHollamApp::Instance())
            app->OnCommand(id);
        break;
    }
    // A click flips the mark of a checkable action by itself. Choosing the resolution that is
    // already set would so clear its mark; this sets it from the real value again.
    UpdateCommandStates();
}

QAction* CMainFrame::GetCadCommandAction(UINT id) const
{
    auto it = m_cadCommands.find(id);
    return it == m_cadCommands.end() ? nullptr : it->second;
}

// Looks first in the map of the bar's own kind and falls back to the frame's commands, so the same
// id can lead to different actions on a CAD and a CAM bar. Bar 325 is not among the CAD ids here
// and takes the frame's actions.
QAction* CMainFrame::GetToolbarAction(int toolbarId, UINT id) const
{
    if (toolbarId == 278 || toolbarId == 294 || toolbarId == 295 || toolbarId == ID_CAD_DRAW_TOOLBAR ||
        toolbarId == ID_CAD_DIM_TOOLBAR)
        if (QAction* cad = GetCadCommandAction(id))
            return cad;
    if (std::find(std::begin(kCamGroup), std::end(kCamGroup), toolbarId) != std::end(kCamGroup))
        if (QAction* cam = GetCamCommandAction(id))
            return cam;
    return GetCommandAction(id);
}

// The CAD format combos: registered for the views, their choices and close-ups routed to
// the active CAD view.
QComboBox* CMainFrame::MakeCadFormatCombo(UINT command)
{
    // Only the layer command makes a CComboBoxLayer, and only its case below casts the pointer
    // back to that type, which is what makes the static_cast valid.
    CComboBoxSuper* combo = command == ID_FORMAT_LAYERS ? new CComboBoxLayer : new CComboBoxSuper;
    CCadFormatCombos& combos = CadFormatCombos();
    // The method to call is fixed per combo, but the view is looked up when the user chooses. One
    // combo so serves whichever CAD document is active, and a choice without a CAD window does
    // nothing.
    void (CViewCad::*chosen)() = nullptr;
    switch (command)
    {
    case ID_FORMAT_LAYERS:
        combos.layer = static_cast<CComboBoxLayer*>(combo);
        chosen = &CViewCad::OnLayerComboChosen;
        break;
    case ID_FORMAT_LINES_COLOR:
        combos.color = combo;
        chosen = &CViewCad::OnColorComboChosen;
        break;
    case ID_FORMAT_HATCH_COLOR:
        combos.regionColor = combo;
        chosen = &CViewCad::OnRegionColorComboChosen;
        break;
    default:
        combos.transparency = combo;
        chosen = &CViewCad::OnTransparencyComboChosen;
        break;
    }
    connect(combo, &QComboBox::activated, this,
            [this, chosen]
            {
                if (CChildFrameCad* frame = GetActiveCadFrame())
                    if (CViewCad* view = frame->GetView())
                    {
                        (view->*chosen)();
                        view->OnFormatComboCloseUp();
                    }
            });
    // The shared record would keep pointing at the combo after its deletion, so the matching entry
    // is cleared. The pointer is only compared here and never followed, because the object is
    // already being destroyed.
    connect(combo, &QObject::destroyed, this,
            [combo]
            {
                CCadFormatCombos& c = CadFormatCombos();
                if (c.layer == combo)
                    c.layer = nullptr;
                if (c.color == combo)
                    c.color = nullptr;
                if (c.regionColor == combo)
                    c.regionColor = nullptr;
                if (c.transparency == combo)
                    c.transparency = nullptr;
            });
    return combo;
}

// Makes one action per CAM button; bars that repeat an id share it. Separators are skipped, and so
// is bar 134, whose buttons ToolbarButtons names from the frame's commands.
void CMainFrame::CreateCamCommands()
{
    for (int bar : kCamGroup)
        for (UINT id : CamToolbarButtons(bar))
        {
            if (!id || m_camCommands.count(id) || bar == 134)
                continue;
            const QString text = CommandText(id);
            auto* action = new QAction(text, this);
            action->setData(id);
            // The prefix keeps the name apart from the frame's action for the same id, which is
            // named by the bare number.
            action->setObjectName(QStringLiteral("cam%1").arg(id));
            action->setStatusTip(text.section('\t', 0, 0));
            // The part after a tab is the key text and "&" marks the access key: "&Undo\tCtrl+Z"
            // gives the icon text "Undo".
            action->setIconText(text.section('\t', 0, 0).remove('&'));
            if (const QIcon icon = DrawCommandIcon(id); !icon.isNull())
                action->setIcon(icon);
            // Stays grey until UpdateCamCommandStates finds an active CAM view.
            action->setEnabled(false);
            connect(action, &QAction::triggered, this,
                    [this, id]
                    {
                        // A program command goes through the frame's own action, so that it is
                        // handled in one place. The others go to the active window, and
                        // RunCamCommand gets null when that is not a CAM window.
                        if (QAction* own = IsProgramCommand(id) ? GetCommandAction(id) : nullptr)
                            own->trigger();
                        else if (m_pMdiArea)
                            RunCamCommand(qobject_cast<CChildFrameCam*>(m_pMdiArea->activeSubWindow()), id);
                    });
            m_camCommands[id] = action;
        }
}

QAction* CMainFrame::GetCamCommandAction(UINT id) const
{
    auto it = m_camCommands.find(id);
    return it == m_camCommands.end() ? nullptr : it->second;
}

// Code -2 shows a bar only if it is remembered as shown, so a bar the user closed stays closed
// when the CAM window comes back. The layout is activated once at the end instead of once per bar.
void CMainFrame::ShowCamToolbars(const std::vector<UINT>& ids)
{
    HideAllToolbars();
    for (UINT id : ids)
        ShowToolbar(static_cast<int>(id), -2, FALSE);
    if (QLayout* l = layout())
        l->activate();
    UpdateCamCommandStates();
}

// A command is enabled when a CAM view is active, the command is built and the view does not
// object through OnUpdateCommand. Without a view all CAM actions are greyed.
void CMainFrame::UpdateCamCommandStates()
{
    auto* frame = m_pMdiArea ? qobject_cast<CChildFrameCam*>(m_pMdiArea->activeSubWindow()) : nullptr;
    CViewCam* view = frame ? frame->GetView() : nullptr;
    for (auto& [id, action] : m_camCommands)
    {
        bool enabled = view && IsCamCommandBuilt(id);
        CCmdUI ui;
        ui.id = id;
        if (enabled && view->OnUpdateCommand(&ui))
        {
            enabled = ui.enabled;
            // An action that was checked once stays checkable, so that it can show the unchecked
            // state later.
            action->setCheckable(ui.checked || action->isCheckable());
            action->setChecked(ui.checked);
        }
        action->setEnabled(enabled);
    }
}

// Null when no window is active or the active one is of another kind, so callers have to test the
// result.
CChildFrameCad* CMainFrame::GetActiveCadFrame() const
{
    return m_pMdiArea ? qobject_cast<CChildFrameCad*>(m_pMdiArea->activeSubWindow()) : nullptr;
}

// Collects the ids of the CAD menu and of five toolbars, then makes one action for each distinct
// id. The ids in kAppCommandsInCadMenu are left out, so CreateCadMenus and GetToolbarAction fall
// back to the frame's actions for them.
void CMainFrame::CreateCadCommands()
{
    std::vector<UINT> ids;
    for (const MenuEntry& entry : kCadMenu)
        if (entry.kind == kItem && entry.id)
            ids.push_back(entry.id);
    for (int bar :
         {278, 294, 295, static_cast<int>(ID_CAD_DRAW_TOOLBAR), static_cast<int>(ID_CAD_DIM_TOOLBAR)})
        for (UINT id : ToolbarButtons(bar))
            if (id)
                ids.push_back(id);
    for (UINT id : ids)
    {
        if (m_cadCommands.count(id) ||
            std::find(std::begin(kAppCommandsInCadMenu), std::end(kAppCommandsInCadMenu), id) !=
                std::end(kAppCommandsInCadMenu))
            continue;
        QString text = CommandText(id);
        // The loaded string of such an id belongs to a command of the frame menu. It is replaced
        // before the action, its status tip and its icon text are made from it.
        for (const TextOverride& o : kCadTextOverrides)
            if (o.id == id)
                text = QString::fromUtf8(o.text);
        auto* action = new QAction(text, this);
        action->setData(id);
        action->setObjectName(QStringLiteral("cad%1").arg(id));
        action->setStatusTip(text.section('\t', 0, 0));
        action->setIconText(text.section('\t', 0, 0).remove('&'));
        if (const QIcon icon = DrawCommandIcon(id); !icon.isNull())
            action->setIcon(icon);
        connect(action, &QAction::triggered, this, [this, id] { OnCadCommand(id); });
        m_cadCommands[id] = action;
    }
    for (const KeyEntry& key : kCadKeys)
        if (QAction* action = GetCadCommandAction(key.id))
        {
            action->setShortcut(QKeySequence(QString::fromLatin1(key.keys)));
            action->setShortcutContext(Qt::WindowShortcut);
            // Qt treats a key shared by two enabled actions of one window as ambiguous and
            // triggers neither. The CAD keys therefore start disabled, and ShowMenusOf switches
            // them on with a CAD window.
            action->setEnabled(false);
            addAction(action);
        }
}

// Reads its table as CreateMenus does, but top-level menus go only into m_cadMenus and reach the
// bar through ShowMenusOf. An item takes the CAD action if there is one, else the frame's; an id
// known to neither adds nothing.
void CMainFrame::CreateCadMenus()
{
    std::vector<QMenu*> open;
    for (const MenuEntry& entry : kCadMenu)
    {
        switch (entry.kind)
        {
        case kPopup:
        {
            QString title = LoadResString(entry.id).ToQString();
            QMenu* menu = open.empty() ? new QMenu(title, menuBar()) : open.back()->addMenu(title);
            menu->setObjectName(QString::number(entry.id));
            if (open.empty())
            {
                m_cadMenus.push_back(menu);
                // A menu closed with Esc leaves the bar in its keyboard mode: the keys go
                // back to the command pane instead.
                connect(menu, &QMenu::aboutToHide, this,
                        [this] { QTimer::singleShot(0, this, &CMainFrame::ReturnKeysToCommandPane); });
            }
            // A CAD menu mixes CAD and frame actions, so both sets are refreshed before it opens.
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCadCommandStates);
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
            open.push_back(menu);
            break;
        }
        case kItem:
            if (open.empty())
                break;
            if (entry.id == 0)
                open.back()->addSeparator();
            else if (entry.id == ID_FILE_MRU_FIRST)
            {
                QAction* place = open.back()->addSeparator();
                place->setVisible(false);
                m_recentPlaces.emplace_back(open.back(), place);
                FillRecentFiles(open.back(), place);
            }
            else if (QAction* action = GetCadCommandAction(entry.id))
                open.back()->addAction(action);
            else if (QAction* app = GetCommandAction(entry.id))
                open.back()->addAction(app);
            break;
        case kEnd:
            if (!open.empty())
                open.pop_back();
            break;
        }
    }
}

// Runs from a zero timer, once the menu has finished closing. An open popup means that the user
// has only moved on to another menu, and a bar without the focus has no keys to give back.
void CMainFrame::ReturnKeysToCommandPane()
{
    if (QApplication::activePopupWidget() || !menuBar()->hasFocus())
        return;
    if (CChildFrameCad* frame = GetActiveCadFrame())
        if (CViewCad_EditPanel* pane = frame->GetPane())
            pane->setFocus(Qt::OtherFocusReason);
}

// Builds the recent entries of one menu in front of its hidden marker. The actions are children of
// their menu, which is how the first loop tells this menu's entries from those of the others.
void CMainFrame::FillRecentFiles(QMenu* menu, QAction* before)
{
    for (QAction* a : m_recentActions)
        if (a->parent() == menu)
            menu->removeAction(a);
    for (int i = 0; i < m_recentFiles.GetSize(); ++i)
    {
        const CString path = m_recentFiles[i];
        // The number is filled in before the path, so a "%1" inside a file name is not taken for a
        // place to fill. The first file is shown as "&1" and its path.
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path.ToQString()), menu);
        action->setData(ID_FILE_MRU_FIRST + static_cast<UINT>(i));
        connect(action, &QAction::triggered, this,
                [this, path]
                {
                    CHollamApp* app = CHollamApp::Instance();
                    if (app && !app->OpenDocumentFile(path) && !QFileInfo::exists(path.ToQString()))
                        for (int k = 0; k < m_recentFiles.GetSize(); ++k)
                            if (m_recentFiles[k] == path)
                            {
                                m_recentFiles.Remove(k);
                                AddToRecentFiles(CString());
                                break;
                            }
                });
        menu->insertAction(before, action);
        m_recentActions.push_back(action);
    }
}

// An empty path adds nothing and only rebuilds the menus. Deleting an action also takes it out of
// its menu, and the list is cleared before the refill so that FillRecentFiles meets no deleted
// pointers.
void CMainFrame::AddToRecentFiles(const CString& path)
{
    if (!path.IsEmpty())
        m_recentFiles.Add(path);
    for (QAction* a : m_recentActions)
        delete a;
    m_recentActions.clear();
    for (auto& [menu, place] : m_recentPlaces)
        FillRecentFiles(menu, place);
}

// Puts the menus that fit the active window on the bar; null or a window of another kind gives the
// frame's own. Nothing happens while the kind stays the same, unless the bar is empty.
void CMainFrame::ShowMenusOf(QMdiSubWindow* active)
{
    const bool cad = qobject_cast<CChildFrameCad*>(active) != nullptr;
    const bool cam = qobject_cast<CChildFrameCam*>(active) != nullptr;
    if (cad == m_bCadMenu && cam == m_bCamMenu && !menuBar()->actions().isEmpty())
        return;
    m_bCadMenu = cad;
    m_bCamMenu = cam;
    // This takes the menus off the bar without deleting them. Those in m_frameMenus and m_cadMenus
    // are children of the bar and can be added again later.
    menuBar()->clear();
    if (cam)
    {
        // Built once, for the first CAM window, in a hidden bar that keeps the menus while other
        // kinds of window are active. The visible bar only borrows them.
        if (!m_pCamMenuSource)
        {
            m_pCamMenuSource = new QMenuBar(this);
            m_pCamMenuSource->hide();
            FillCamMenuBar(
                m_pCamMenuSource,
                [this](UINT id)
                {
                    QAction* own = IsProgramCommand(id) ? GetCommandAction(id) : nullptr;
                    if (own)
                        own->trigger();
                    else if (m_pMdiArea)
                        RunCamCommand(qobject_cast<CChildFrameCam*>(m_pMdiArea->activeSubWindow()), id);
                },
                &IsCamCommandBuilt);
        }
        for (QAction* a : m_pCamMenuSource->actions())
            if (a->menu())
                menuBar()->addMenu(a->menu());
    }
    else
        for (QMenu* menu : cad ? m_cadMenus : m_frameMenus)
            menuBar()->addMenu(menu);
    // Only CAD actions with a key are touched here; the states of the others come from
    // UpdateCadCommandStates.
    for (auto& [id, action] : m_cadCommands)
        if (!action->shortcut().isEmpty())
        {
            action->setEnabled(cad);
            // A key of the CAD frame is not the frame's at the same time.
            for (auto& [own, frameAction] : m_commands)
                if (frameAction->shortcut() == action->shortcut())
                    frameAction->setEnabled(!cad);
        }
}

// Brings menus, combos and tabs in line with the window that became active, and the toolbars too
// for a CAD window. active can be null, as after the last window closes: both casts then give
// null, and OnIdleUpdateCmdUI brings back the main toolbar.
void CMainFrame::OnSubWindowActivated(QMdiSubWindow* active)
{
    ShowMenusOf(active);
    if (qobject_cast<CChildFrameCad*>(active))
    {
        HideAllToolbars();
        for (int id :
             {278, 294, 295, static_cast<int>(ID_CAD_DRAW_TOOLBAR), static_cast<int>(ID_CAD_DIM_TOOLBAR)})
            ShowToolbar(id, -2, FALSE);
        // Only this last call recalculates, so showing six bars lays the frame out once.
        ShowToolbar(325, -2, TRUE);
        UpdateCadCommandStates();
        if (CViewCad* view = static_cast<CChildFrameCad*>(active)->GetView())
        {
            view->UpdateLayerCombo();
            view->UpdateTransparencyCombo();
            view->UpdateRegionColorCombo();
            view->UpdateCombosFromSelection(TRUE);
        }
    }
    else if (auto* cam = qobject_cast<CChildFrameCam*>(active))
    {
        // The combos are refreshed here, but the CAM toolbars are not switched; ShowCamToolbars
        // does that.
        if (CViewCam* view = cam->GetView())
        {
            AggiornaComboLayer(view);
            AggiornaComboColore(view);
            UpdateCombosFromSelection(view, TRUE);
        }
    }
    OnUpdateFrameTitle();
    OnIdleUpdateCmdUI();
}

// Asks the active CAD view about each command. A command the view does not answer for is enabled;
// without a view all are disabled.
void CMainFrame::UpdateCadCommandStates()
{
    CChildFrameCad* frame = GetActiveCadFrame();
    CViewCad* view = frame ? frame->GetView() : nullptr;
    for (auto& [id, action] : m_cadCommands)
    {
        if (!view)
        {
            action->setEnabled(false);
            continue;
        }
        CCmdUI ui;
        ui.id = id;
        if (id == ID_CAD_SHOW_MAIN_TB || id == ID_CAD_SHOW_MODIFY_TB || id == ID_CAD_SHOW_SNAP_TB ||
            id == ID_CAD_SHOW_FORMAT_TB)
        {
            // These four commands are about toolbars, so the frame answers instead of the view.
            // Being remembered as shown is not enough for the mark: the bar must also be on
            // screen.
            const int bar = id == ID_CAD_SHOW_MAIN_TB     ? 278
                            : id == ID_CAD_SHOW_MODIFY_TB ? 294
                            : id == ID_CAD_SHOW_SNAP_TB   ? 295
                                                          : 325;
            CToolBarEx* tb = FindToolbar(bar);
            action->setCheckable(true);
            action->setChecked(GetToolbarShown(bar) && tb && tb->isVisible());
            action->setEnabled(true);
            continue;
        }
        if (view->OnUpdateCommand(&ui))
        {
            action->setEnabled(ui.enabled);
            if (ui.checked || action->isCheckable())
            {
                action->setCheckable(true);
                action->setChecked(ui.checked);
            }
            if (ui.hasText)
                action->setText(ui.text.ToQString());
        }
        else
            action->setEnabled(true);
    }
}

// Closing, saving and the toolbar commands are handled here, the rest by the view. Does nothing
// unless a CAD window is active.
void CMainFrame::OnCadCommand(UINT id)
{
    CChildFrameCad* frame = GetActiveCadFrame();
    if (!frame)
        return;
    switch (id)
    {
    case ID_FILE_CLOSE:
        frame->close();
        break;
    case ID_FILE_SAVE:
        frame->GetDocument()->DoFileSave();
        // The tabs take their text from the window title, so the title has to be brought up to
        // date before OnUpdateFrameTitle reads it.
        frame->UpdateTitle();
        OnUpdateFrameTitle();
        break;
    case ID_FILE_SAVE_AS:
        frame->GetDocument()->DoFileSaveAs();
        frame->UpdateTitle();
        OnUpdateFrameTitle();
        break;
    case ID_CAD_SHOW_MAIN_TB:
    case ID_CAD_SHOW_MODIFY_TB:
    case ID_CAD_SHOW_SNAP_TB:
    case ID_CAD_SHOW_FORMAT_TB:
        ShowToolbar(id == ID_CAD_SHOW_MAIN_TB     ? 278
                    : id == ID_CAD_SHOW_MODIFY_TB ? 294
                    : id == ID_CAD_SHOW_SNAP_TB   ? 295
                                                  : 325,
                    -1, TRUE);
        break;
    case ID_CAD_CUSTOMIZE_MAIN:
    case ID_CAD_CUSTOMIZE_MODIFY:
    case ID_CAD_CUSTOMIZE_SNAP:
    case ID_CAD_CUSTOMIZE_FORMAT:
        // The toolbars do nothing when asked to customise themselves.
        break;
    default:
        frame->GetView()->OnCommand(id);
        break;
    }
    // Finds the active window anew instead of using frame, which the close command may have ended.
    UpdateCadCommandStates();
}

// Null for an unknown id. operator[] would add an empty entry to the map instead, and could not be
// used in a const method.
QAction* CMainFrame::GetCommandAction(UINT id) const
{
    auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second;
}

// Creates the bars in table order and then hides them all. The hiding is silent, so the remembered
// states that ShowToolbar reads stay as the user left them.
bool CMainFrame::CreateToolbars()
{
    for (int i = 0; i < static_cast<int>(m_toolbarIds.size()); ++i)
        CreateToolbar(m_toolbarIds[static_cast<size_t>(i)], m_toolbarTitles[i]);
    for (CToolBarEx* bar : m_toolbars)
        HideBarSilently(bar);
    return true;
}

// Makes one bar, fills it, restores its own state and docks it at the top. FALSE means that its
// buttons could not be loaded; the bar is deleted then, and FindToolbar later gives null for the
// id.
BOOL CMainFrame::CreateToolbar(int id, const CString& title)
{
    auto* bar = new CToolBarEx(this);
    bar->m_bHostsControls = true;
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    if (!bar->LoadToolBar(static_cast<UINT>(id), ToolbarButtons(id)))
    {
        delete bar;
        return FALSE;
    }
    auto inGroup = [id](const int* begin, const int* end) { return std::find(begin, end, id) != end; };
    const int* group = nullptr;
    size_t groupSize = 0;
    if (inGroup(std::begin(kCadGroup), std::end(kCadGroup)))
        group = kCadGroup, groupSize = std::size(kCadGroup);
    else if (inGroup(std::begin(kCamGroup), std::end(kCamGroup)))
        group = kCamGroup, groupSize = std::size(kCamGroup);
    for (size_t i = 0; i < groupSize; ++i)
        bar->m_relatedTitles.Add(GetToolbarTitle(group[i]));

    if (id == 134 || id == 325)
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        // A screen 1023 pixels wide is narrow, one of 1024 is not. On a narrow screen the layer
        // combo gets 200 pixels instead of 250 and the line colour combo 100 instead of 120; the
        // two hatch combos keep their width.
        bool narrow = screen && screen->geometry().width() < 1024;
        struct Combo
        {
            UINT command;
            int width, narrowWidth;
        };
        std::vector<Combo> combos = {{ID_FORMAT_LAYERS, 250, 200}, {ID_FORMAT_LINES_COLOR, 120, 100}};
        if (id == 325)
        {
            combos.push_back({ID_FORMAT_HATCH_COLOR, 120, 120});
            combos.push_back({ID_FORMAT_HATCH_TRANSPARENCY, 80, 80});
        }
        // The CAM combos send their choices to the active CAM view.
        if (id == 134)
            CreateCamFormatCombos(bar,
                                  [this]() -> CViewCam*
                                  {
                                      // Looked up at each call instead of being kept, because the
                                      // active window changes while the bar lives on.
                                      auto* frame =
                                          m_pMdiArea
                                              ? qobject_cast<CChildFrameCam*>(m_pMdiArea->activeSubWindow())
                                              : nullptr;
                                      return frame ? frame->GetView() : nullptr;
                                  });
        // For bar 134 the combos are read from CamFormatCombos(), so CreateCamFormatCombos has to
        // run before this loop. For bar 325 they are made here, one per command.
        for (const Combo& c : combos)
        {
            QComboBox* combo = id == 325 ? MakeCadFormatCombo(c.command)
                               : c.command == ID_FORMAT_LAYERS
                                   ? static_cast<QComboBox*>(CamFormatCombos().layer)
                                   : static_cast<QComboBox*>(CamFormatCombos().color);
            combo->setToolTip(CommandText(c.command));
            // The drop-down list may be wider than the box, so longer layer names stay readable
            // even where the box has only 200 pixels.
            if (c.command == ID_FORMAT_LAYERS)
                combo->view()->setMinimumWidth(300);
            if (bar->InsertControl(combo, c.command, narrow ? c.narrowWidth : c.width))
                m_toolbarCombos.push_back(combo);
        }
    }
    bar->setWindowTitle(title.ToQString());
    bar->Init();
    bar->RestoreState();
    addToolBar(Qt::TopToolBarArea, bar);
    m_toolbars.push_back(bar);
    return TRUE;
}

// Empty for an id that is not in the list, or that has no title at the same index.
CString CMainFrame::GetToolbarTitle(int id) const
{
    for (size_t i = 0; i < m_toolbarIds.size(); ++i)
        if (m_toolbarIds[i] == id && static_cast<int>(i) < m_toolbarTitles.GetSize())
            return m_toolbarTitles[static_cast<int>(i)];
    return CString();
}

// Made at the first call and reused afterwards. The fixed object name lets saveState and
// restoreState recognise it.
QToolBar* CMainFrame::GetBandBar()
{
    if (!m_pBandBar)
    {
        m_pBandBar = new QToolBar(this);
        m_pBandBar->setObjectName(QStringLiteral("BandBar"));
        m_pBandBar->setMovable(false);
        addToolBar(Qt::TopToolBarArea, m_pBandBar);
    }
    return m_pBandBar;
}

// Compares object names, so it finds only bars that CreateToolbar has kept; the result is null for
// the others and has to be tested.
CToolBarEx* CMainFrame::FindToolbar(int id) const
{
    for (CToolBarEx* bar : m_toolbars)
        if (bar->objectName() == QString::number(id))
            return bar;
    return nullptr;
}

// Has a side effect: a bar remembered as hidden is shown and from then on remembered as shown.
// FindToolbar looks without changing anything.
CToolBarEx* CMainFrame::GetToolbar(int id)
{
    CToolBarEx* bar = FindToolbar(id);
    if (bar && !GetToolbarShown(id))
        ShowToolbar(id, 1, TRUE);
    return bar;
}

// The id recorded here is what OnIdleUpdateCmdUI compares with the main toolbar.
void CMainFrame::ShowBar(CToolBarEx* bar)
{
    m_nLastShownToolbar = static_cast<int>(bar->objectName().toInt());
    bar->setVisible(true);
}

void CMainFrame::HideBarSilently(CToolBarEx* bar)
{
    // The bar's own hide notification records user hides; this one is the frame's.
    UINT id = bar->m_nToolbarId;
    // The id is 0 only while setVisible runs and is put back right after, so a later hide by the
    // user is recorded again.
    bar->m_nToolbarId = 0;
    bar->setVisible(false);
    bar->m_nToolbarId = id;
}

// Code 1 shows the bar and 0 hides it, both remembered. Code 2 only remembers it as hidden and
// leaves the screen alone. Code -2 follows the remembered state, -3 hides without changing it and
// -1 toggles. Other codes show the bar and remember nothing. The result tells whether the layout
// was recalculated, not whether the bar is visible.
BOOL CMainFrame::ShowToolbar(int id, int code, BOOL recalc)
{
    CToolBarEx* bar = FindToolbar(id);
    if (!bar)
        return FALSE;
    bool remembered = GetToolbarShown(id) != 0;
    bool show = true;
    switch (code)
    {
    case 1:
        SetToolbarShown(id, 1);
        break;
    case 2:
        SetToolbarShown(id, 0);
        return FALSE;
    case -2:
        show = remembered;
        break;
    case -1:
        // Hides only a bar that is both remembered as shown and on screen. One that is remembered
        // but was hidden by code -3 is shown by the first toggle, not by the second.
        show = !remembered || !bar->isVisible();
        SetToolbarShown(id, show ? 1 : 0);
        break;
    case 0:
        SetToolbarShown(id, 0);
        show = false;
        break;
    case -3:
        show = false;
        break;
    default:
        break;
    }
    if (show)
        ShowBar(bar);
    else
        HideBarSilently(bar);
    if (recalc)
    {
        if (QLayout* l = layout())
            l->activate();
        return TRUE;
    }
    return FALSE;
}

// Code -3 leaves the remembered states alone, so a later -2 brings back just the bars the user
// had.
void CMainFrame::HideAllToolbars()
{
    for (int id : m_toolbarIds)
        ShowToolbar(id, -3, FALSE);
}

// Code 1 also remembers the bars as shown. The list is emptied afterwards, so a second call shows
// nothing and only activates the layout.
void CMainFrame::RestoreToolbars()
{
    for (int id : m_fullScreenHiddenBars)
        ShowToolbar(id, 1, FALSE);
    m_fullScreenHiddenBars.clear();
    if (QLayout* l = layout())
        l->activate();
}

// Does nothing outside full screen. Qt hides a window when its flags change, so the frame has to
// be shown again at the end; the toolbars are put back before that, and the frame appears
// complete.
void CMainFrame::LeaveFullScreen()
{
    if (!m_bFullScreen)
        return;
    m_bFullScreen = 0;
    setWindowFlag(Qt::FramelessWindowHint, false);
    RestoreToolbars();
    hide();
    showMaximized();
}

// Removes panes from the end until only the first, the one for command texts, is left. It also
// stops when a pane's id cannot be read, since no pane could then be removed and the loop would
// not end.
void CMainFrame::RemoveExtraStatusPanes()
{
    CPaneInfo info;
    while (m_pStatusBar->GetCount() > 1 && m_pStatusBar->GetPaneInfoEx(m_pStatusBar->GetCount() - 1, &info))
        m_pStatusBar->RemovePane(info.id);
}

void CMainFrame::LoadToolbarLayout()
{
    // The first-start layout is the built-in arrangement of CreateToolbars (every bar on the
    // top edge in creation order); nothing is imported from outside. Recording it as done
    // keeps later starts from laying the bars out again.
    if (CRegistryProfile::GetProfileInt(kFirstLayoutSection, "Bars", 0) != 0)
        return;
    CRegistryProfile::WriteProfileInt(kFirstLayoutSection, "Bars", 1);
}

// Returns to the main toolbar when no document is active any more. Once ShowBar has recorded the
// main toolbar's id the test fails, so later idle passes do not rebuild the bars.
void CMainFrame::OnIdleUpdateCmdUI()
{
    if (m_pMdiArea && !m_pMdiArea->activeSubWindow() && m_nLastShownToolbar != kMainToolbarId)
    {
        HideAllToolbars();
        ShowToolbar(kMainToolbarId, -2, TRUE);
    }
}

// Idle can come again from a nested event loop while a pass is still running, and m_bInIdle turns
// that away. After DestroyWindow nothing is updated any more. The CAD and CAM states are refreshed
// only while their menus are on the bar.
void CMainFrame::OnIdle()
{
    if (m_bDestroyed || m_bInIdle)
        return;
    m_bInIdle = true;
    OnIdleUpdateCmdUI();
    UpdateCommandStates();
    if (m_bCadMenu)
        UpdateCadCommandStates();
    if (m_bCamMenu)
        UpdateCamCommandStates();
    m_bInIdle = false;
}

QMenu* CMainFrame::createPopupMenu()
{
    // Each toolbar offers its own group (CToolBarEx); the frame offers no list of all bars.
    return nullptr;
}

// One local file among the dragged items is enough to accept; dropEvent tests each of them.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return;
    event->acceptProposedAction();
    activateWindow();
    CHollamApp* app = CHollamApp::Instance();
    // Tested one by one, so a folder or a web address in a mixed drop is skipped and the files
    // beside it still open.
    for (const QUrl& url : data->urls())
    {
        QFileInfo info(url.toLocalFile());
        if (app && url.isLocalFile() && info.isFile())
            app->OpenDocumentFile(CString::FromQString(info.absoluteFilePath()));
    }
}

// Refreshes the texts of the tabs; the title of the frame itself is not touched here.
void CMainFrame::OnUpdateFrameTitle()
{
    if (m_pTabBar)
        m_pTabBar->Update();
}

// Saves the toolbar layout once. A second call returns at once, as does a call without an MDI
// area. Setting "Bars" to 1 tells the next Create that there is a layout to restore.
void CMainFrame::DestroyWindow()
{
    if (m_bDestroyed || !m_pMdiArea)
        return;
    m_bDestroyed = true;
    CProfileWriteBatch batch;
    CRegistryProfile::WriteProfileInt(kBarStateSection, "Bars", 1);
    QByteArray state = saveState();
    CRegistryProfile::WriteProfileBinary(kBarStateSection, "BarState",
                                         reinterpret_cast<const BYTE*>(state.constData()),
                                         static_cast<UINT>(state.size()));
    // With id 0 a bar no longer records being hidden, so taking the frame down does not change
    // which bars are remembered for the next start.
    for (CToolBarEx* bar : m_toolbars)
        bar->m_nToolbarId = 0;
}

// The server answers the sender after this slot returns, so the sender waits while the document
// opens. The frame comes to the front even when nothing was opened, and once more when the timer
// runs out.
void CMainFrame::OnFileHanded(const CString& path)
{
    QFileInfo info(path.ToQString());
    // Only an existing regular file: never a folder, a device or a pipe.
    if (info.exists() && info.isFile())
    {
        if (CHollamApp* app = CHollamApp::Instance())
            app->OpenDocumentFile(CString::FromQString(info.absoluteFilePath()));
    }
    raise();
    activateWindow();
    m_foregroundTimer.start();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Remembered as shown whatever the user did with it, so the next start comes up with its main
    // toolbar.
    SetToolbarShown(kMainToolbarId, 1);
    m_pMdiArea->closeAllSubWindows();
    // A window still in the list has refused to close, for instance because the user cancelled.
    // The close of the frame is then refused too and the program goes on.
    if (!m_pMdiArea->subWindowList().isEmpty())
    {
        event->ignore();
        return;
    }
    event->accept();
    // The frame is the program's window: closing it ends the message loop.
    QCoreApplication::quit();
}

bool CMainFrame::event(QEvent* event)
{
    // A "What's This?" click that no control answered gives the frame's help.
    if (event->type() == QEvent::WhatsThis)
    {
        AfxWinHelp(HID_BASE_RESOURCE + kMainToolbarId, HELP_CONTEXT);
        return true;
    }
    // Command texts go to the first pane of the status bar.
    if (event->type() == QEvent::StatusTip && m_pStatusBar)
    {
        // Handled here and not passed on, because QMainWindow would show the tip as a temporary
        // message of the status bar instead of in this pane.
        m_pStatusBar->SetPaneText(0, CString::FromQString(static_cast<QStatusTipEvent*>(event)->tip()));
        return true;
    }
    return QMainWindow::event(event);
}

// QRect::right() is the last pixel inside, while the stored rectangle ends one past it: left 100
// and width 800 give 899, stored as 900. The same holds for the bottom. The rectangle is also
// recorded while the frame is minimized or maximized, and the two flags, each the opposite of the
// other, tell which case it was.
void CMainFrame::RecordWindowRect()
{
    QRect r = frameGeometry();
    g_MainWindowRect.left = r.left();
    g_MainWindowRect.top = r.top();
    g_MainWindowRect.right = r.right() + 1;
    g_MainWindowRect.bottom = r.bottom() + 1;
    g_MainWindowNotRestored = (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) ? 1 : 0;
    g_MainWindowRect.restored = g_MainWindowNotRestored == 0;
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    RecordWindowRect();
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    RecordWindowRect();
}

// A change of state need not come with a resize or a move, so it is recorded as well; otherwise
// the flags could stay out of date.
void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        RecordWindowRect();
}
