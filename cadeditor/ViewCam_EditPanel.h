#pragma once
// CViewCam_EditPanel: the command pane below a CAM view: the CAD pane with the CAM colours
// and the CAM view's keys and commands. Where a command goes is filled by the CAM view and
// the application; an empty target drops the command.
#include "cadeditor/ViewCad_EditPanel.h"

#include <functional>

// Commands of the pane's accelerator and menus.
inline constexpr UINT ID_CAM_NEW_PROJECT = 34090;
inline constexpr UINT ID_APP_CRASH_RECOVERY = 33809;
inline constexpr UINT ID_APP_LANGUAGE_ENGLISH = 32889;
inline constexpr UINT ID_APP_LANGUAGE_ITALIAN = 32888;
inline constexpr UINT ID_FRAME_PROJECTS = 32771;
inline constexpr UINT ID_FILE_PRINT_CAM = 57607;
inline constexpr UINT ID_FILE_PRINT_PREVIEW_CAM = 57609;
inline constexpr UINT ID_CAM_VIEW_FIRST = 32771;
inline constexpr UINT ID_CAM_VIEW_LAST = 37771;

struct CCamPaneTargets
{
    // WM_COMMAND to the CAM view of the pane's frame.
    std::function<void(UINT id)> view;
    // The application's own commands (new CAM project, crash recovery, languages).
    std::function<void(UINT id)> application;
    // The main frame's commands (Projects).
    std::function<void(UINT id)> frame;
};

class CViewCam_EditPanel : public CViewCad_EditPanel
{
    Q_OBJECT
public:
    explicit CViewCam_EditPanel(QWidget* parent = nullptr);

    // Brush and font from the options, in the CAM pane's colours.
    void ApplyStyle();
    void OnInitialUpdate();
    // A command that reached the pane while it has the focus; false when it went nowhere.
    bool OnCommand(UINT id);

    CCamPaneTargets m_targets;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
