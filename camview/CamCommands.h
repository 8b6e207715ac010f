#pragma once
// Menu 469 and the toolbars 469, 131, 130, 134 and 135 of the CAM frame as data, and the
// commands of the CAM view that are built. Commands of later CAM parts are listed and
// shown greyed until their seam (the toolpath tree's command seam) fills them.
#include "platform/afx/AfxTypes.h"

#include <functional>
#include <vector>

class CChildFrameCam;
class QMenuBar;

enum CamMenuKind : int
{
    kCamPopup,
    kCamItem,
    kCamEnd,
};

struct CCamMenuEntry
{
    int kind;
    UINT id;
};

// Menu 469 in order: popups (string ids) and their items, 0 a separator, 57616 the recent
// files.
const std::vector<CCamMenuEntry>& CamMenu();
// The buttons of one CAM toolbar, 0 a separator; empty for another id.
std::vector<UINT> CamToolbarButtons(int toolbarId);
// The commands of menu 469 that the program's frame runs (new, open, exit).
bool IsProgramCommand(UINT id);
// Whether the command does something now (the program's own, this view's, or filled in).
bool IsCamCommandBuilt(UINT id);
// Runs a command of the CAM frame's menu on the frame; false when it is not built.
bool RunCamCommand(CChildFrameCam* frame, UINT id);
// The popups of menu 469 into the bar; run is called with a chosen command, built decides
// which items are enabled.
void FillCamMenuBar(QMenuBar* bar, const std::function<void(UINT)>& run,
                    const std::function<bool(UINT)>& built);
