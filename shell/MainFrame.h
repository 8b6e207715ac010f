#pragma once
// CMainFrame: the MDI main window of Hollam: the documents' area with the start panel
// behind them and the document tabs above, the menu, the ten toolbars, the status bar, and
// the receiver of files handed over by other programs of the family. Per document kind
// only that kind's toolbars show; with no document only toolbar 128 does.
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QObject>

#include "platform/afx/Array.h"
#include "platform/afx/String.h"
#include "platform/ui/RecentFileList.h"

#include <QMainWindow>
#include <QTimer>

#include <map>
#include <vector>

class CChildFrameCad;
class CInstanceLinkServer;
class CMDITabBar;
class CMultiPaneStatusBar;
class CStartPanel;
class CToolBarEx;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QToolBar;

// Commands of the frame.
enum : UINT
{
    ID_PROJECTS = 32771,
    ID_UNIT_OF_MEASURE = 32772,
    ID_RESOLUTION_LOW = 32810,
    ID_RESOLUTION_NORMAL = 32811,
    ID_RESOLUTION_HIGH = 32812,
    ID_REMOVE_ALMOST_VERTICAL = 32818,
    ID_DISABLE_3D = 32820,
    ID_LIMIT_DIALOG_SIZE = 32874,
    ID_FORMAT_LAYERS = 33750,
    ID_FORMAT_LINES_COLOR = 33743,
    ID_FORMAT_HATCH_COLOR = 33821,
    ID_FORMAT_HATCH_TRANSPARENCY = 33822,
    ID_FILE_PRINT = 57607,
    ID_HELP_FINDER = 57667,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_DEFAULT_HELP = 57671,
};

inline constexpr int kMainToolbarId = 128;
inline constexpr int kTabBarId = 42;
inline constexpr int kForegroundTimerId = 38;

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds menus, toolbars, status bar and tabs; false when a part that the frame needs
    // could not be made.
    bool Create();

    bool CreateToolbars();
    BOOL CreateToolbar(int id, const CString& title);
    CString GetToolbarTitle(int id) const;
    // The toolbar, shown first when its remembered state is hidden; null when missing.
    CToolBarEx* GetToolbar(int id);
    CToolBarEx* FindToolbar(int id) const;
    const std::vector<CToolBarEx*>& Toolbars() const { return m_toolbars; }
    BOOL ShowToolbar(int id, int code, BOOL recalc);
    void HideAllToolbars();
    void RestoreToolbars();
    void RemoveExtraStatusPanes();
    void LoadToolbarLayout();
    // With no active document the frame's own toolbar comes back.
    void OnIdleUpdateCmdUI();
    void OnUpdateFrameTitle();
    // Writes the bar layout; done once, when the frame goes.
    void DestroyWindow();

    QAction* GetCommandAction(UINT id) const;
    // The action a button of the toolbar runs: the CAD frame's own for the CAD toolbars.
    QAction* GetToolbarAction(int toolbarId, UINT id) const;
    // The CAD frame's command, null when the frame has none of that id.
    QAction* GetCadCommandAction(UINT id) const;
    // The active CAD frame, or null.
    CChildFrameCad* GetActiveCadFrame() const;
    // A combo of the CAD format toolbar for the command, registered for the CAD views.
    QComboBox* MakeCadFormatCombo(UINT command);
    // Menu 278 while a CAD frame is active, else menu 128.
    bool IsShowingCadMenu() const { return m_bCadMenu; }
    bool IsShowingCamMenu() const { return m_bCamMenu; }
    const std::vector<QMenu*>& GetCadMenus() const { return m_cadMenus; }
    void UpdateCadCommandStates();
    void OnCadCommand(UINT id);
    // The CAM frame's toolbar command, null when the CAM toolbars have none of that id.
    QAction* GetCamCommandAction(UINT id) const;
    // The CAM toolbars in their order, each as its remembered state says; the others hidden.
    void ShowCamToolbars(const std::vector<UINT>& ids);
    // Enabled when built, checked as the active CAM view says.
    void UpdateCamCommandStates();
    // After a CAD menu closed: the keys go to the active drawing's command pane, not to
    // the menu bar's mnemonics.
    void ReturnKeysToCommandPane();
    // The recent-file list (8 entries) of the File menus.
    CRecentFileList& GetRecentFiles() { return m_recentFiles; }
    void AddToRecentFiles(const CString& path);
    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    CMultiPaneStatusBar* GetStatusBar() const { return m_pStatusBar; }
    CMDITabBar* GetTabBar() const { return m_pTabBar; }
    CStartPanel* GetStartPanel() const { return m_pStartPanel; }
    CInstanceLinkServer* GetInstanceLinkServer() const { return m_pLinkServer; }
    // The band bar that holds the snap bar of the active CAD drawing, made on first use.
    QToolBar* GetBandBar();
    QToolBar* FindBandBar() const { return m_pBandBar; }
    // Message 1025: opens a handed-over file when it is an existing regular file and brings
    // the frame to the front.
    void OnFileHanded(const CString& path);

    std::vector<int> m_toolbarIds;
    CStringArray m_toolbarTitles;
    std::vector<QComboBox*> m_toolbarCombos;
    int m_nLastShownToolbar = 0;
    int m_bFullScreen = 0;
    // Leaves the full-screen mode when it is on: caption and hidden toolbars back, shown
    // maximised.
    void LeaveFullScreen();
    std::vector<int> m_fullScreenHiddenBars;
    int m_bFirstLayout = 0;

    QMenu* createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnIdle();
    void CreateCommands();
    void CreateMenus();
    void CreateCadCommands();
    void CreateCamCommands();
    void CreateCadMenus();
    void ShowMenusOf(QMdiSubWindow* active);
    void FillRecentFiles(QMenu* menu, QAction* before);
    void OnSubWindowActivated(QMdiSubWindow* active);
    void UpdateCommandStates();
    void OnCommand(UINT id);
    void RecordWindowRect();
    void HideBarSilently(CToolBarEx* bar);
    void ShowBar(CToolBarEx* bar);

    QMdiArea* m_pMdiArea = nullptr;
    CMDITabBar* m_pTabBar = nullptr;
    CMultiPaneStatusBar* m_pStatusBar = nullptr;
    CStartPanel* m_pStartPanel = nullptr;
    CInstanceLinkServer* m_pLinkServer = nullptr;
    std::vector<CToolBarEx*> m_toolbars;
    QToolBar* m_pBandBar = nullptr;
    std::map<UINT, QAction*> m_commands;
    std::map<UINT, QAction*> m_cadCommands;
    std::map<UINT, QAction*> m_camCommands;
    std::vector<QMenu*> m_frameMenus;
    std::vector<QMenu*> m_cadMenus;
    // Menu 469, built once into a bar of its own and shown while a CAM frame is active.
    QMenuBar* m_pCamMenuSource = nullptr;
    // The placeholder of the recent files in each File menu.
    std::vector<std::pair<QMenu*, QAction*>> m_recentPlaces;
    std::vector<QAction*> m_recentActions;
    CRecentFileList m_recentFiles{8};
    bool m_bCadMenu = false;
    bool m_bCamMenu = false;
    QTimer m_foregroundTimer;
    bool m_bDestroyed = false;
    bool m_bInIdle = false;
};
