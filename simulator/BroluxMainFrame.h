#pragma once
// CMainFrame: the simulator's main window: menu 128, toolbar 128, the status bar with the
// device and frame-rate panes, and the one view over the one document.
#include <QMainWindow>

#include "platform/afx/String.h"

#include <functional>
#include <map>

class CBroluxDoc;
class CBroluxView;
class CRecentFileList;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    CMainFrame(CBroluxDoc* doc, const CString& iniPath, CRecentFileList* recent, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CBroluxView* GetActiveView() const { return m_view; }
    // Stores " " + text for the device or the frame-rate pane; other ids are ignored.
    void SetPaneText(int pane, const char* text);
    CString GetPaneText(int pane) const;
    // Runs a command of the menu, the toolbar or the keys.
    void RunCommand(int id);
    // The enabling and check marks of every action from the current state.
    void UpdateCommandUI();
    QAction* Action(int id) const;
    QToolBar* ToolBar() const { return m_toolBar; }

    // The application's commands the frame passes on (language, help, about, exit).
    std::function<void(int id)> appCommand;
    std::function<bool(int id, bool* checked)> appCommandState;

    // File commands.
    bool OpenFile(const CString& path);
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnPrintSetup();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void RefreshRecentFiles();
    void UpdateTitle();

    CBroluxDoc* m_doc;
    CRecentFileList* m_recent;
    CBroluxView* m_view;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_recentMenu = nullptr;
    QAction* m_recentAnchor = nullptr;
    std::map<int, QAction*> m_actions;
    std::vector<QAction*> m_recentActions;
    QLabel* m_paneDevice = nullptr;
    QLabel* m_paneFps = nullptr;
    CString m_strDevice;
    CString m_strFps;
};
