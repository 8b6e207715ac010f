/*
 * Answers three questions about the CAM frame's commands from static tables: what the menu and
 * toolbars hold, which ids do something, and how to run one. FillCamMenuBar turns the menu table
 * into Qt menus and hands a chosen id to its callback. IsCamCommandBuilt and RunCamCommand walk
 * much the same groups of ids: view switches, fixed ids, view commands, the tree's seam and the
 * editing words. A new group has to go into both, or an item is enabled without effect or works
 * but stays grey.
 */
#include "camview/CamCommands.h"

#include "camview/CamViewCommands.h"
#include "camview/ChildFrameCam.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "platform/ui/StringTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <iterator>

namespace
{
const CCamMenuEntry kMenu[] = {
#include "resources/menus/CamFrame.inc"
};
// Runs laid end to end: a toolbar id, its buttons, then -1. CamToolbarButtons relies on that
// closing -1 to find the next id.
const int kToolbars[] = {
#include "resources/menus/CamToolbars.inc"
};
// What the program's frame answers in any window.
const UINT kAppCommands[] = {32797, 34090, 57601, 57665};
// The snap and display switches of the view.
const UINT kViewSwitches[] = {33210, 33156, 33882, 33756, 33211, 33757, 32807, 32808, 32817, 33682,
                              // the rest of the view body's commands: object snap kinds, none,
                              // enlarge working area, origin mark, synchronised views, redraw,
                              // reference lines, cursor tooltip, hatches, print area, tiling
                              33788, 33159, 33165, 33758, 33158, 33166, 33198, 33820, 33683, 32810, 33816,
                              33818, 33819, 34042, 34045};
// Ids with a case of their own in RunCamCommand. Another one needs that case and a test in
// IsCamCommandBuilt.
constexpr UINT kClose = 57602, kSave = 57603, kSaveAs = 57604, kToggle = 34123, kShowPreDrill = 34145,
               kShowMain = 34146;

bool Contains(const UINT* first, const UINT* last, UINT id)
{
    return std::find(first, last, id) != last;
}
} // namespace

const std::vector<CCamMenuEntry>& CamMenu()
{
    // Copied once, on the first call, so the returned reference stays valid while the program
    // runs.
    static const std::vector<CCamMenuEntry> menu(std::begin(kMenu), std::end(kMenu));
    return menu;
}

std::vector<UINT> CamToolbarButtons(int toolbarId)
{
    std::vector<UINT> buttons;
    // At the top of each pass i stands on a toolbar id. The inner loop moves to the -1 and the
    // outer ++i steps over it. With 7, 500, 0, -1, 8, 600, -1 and id 8, the first pass stops at
    // index 3, the second starts at index 4 and collects 600.
    for (size_t i = 0; i < std::size(kToolbars); ++i)
    {
        const bool wanted = kToolbars[i] == toolbarId;
        // The buttons of other toolbars are walked too, so a button number equal to toolbarId is
        // not taken for a toolbar.
        for (++i; i < std::size(kToolbars) && kToolbars[i] != -1; ++i)
            if (wanted)
                buttons.push_back(static_cast<UINT>(kToolbars[i]));
        if (wanted)
            break;
    }
    return buttons;
}

bool IsProgramCommand(UINT id)
{
    return Contains(std::begin(kAppCommands), std::end(kAppCommands), id);
}

namespace
{
// The menu items of the view's editing words (properties, colours, layers).
bool IsEditWordItem(UINT id)
{
    // Id 0 is a separator, so it is not looked up. The start handler of the row tells an editing
    // word from the view's other commands.
    const CCommandRow<CViewCam>* row = id != 0 ? FindCommandMenuId(CViewCam::CommandTable(), id) : nullptr;
    return row && row->start == &CViewCam::EditWordRow;
}
} // namespace

// True for the program's own ids as well, although RunCamCommand has no branch for them.
bool IsCamCommandBuilt(UINT id)
{
    if (Contains(std::begin(kAppCommands), std::end(kAppCommands), id) ||
        Contains(std::begin(kViewSwitches), std::end(kViewSwitches), id))
        return true;
    if (id == kClose || id == kSave || id == kSaveAs || id == kToggle || id == kShowPreDrill ||
        id == kShowMain)
        return true;
    if (IsCamViewCommand(id))
        return true;
    if (CamTreeSeams().hasCommand && CamTreeSeams().hasCommand(id))
        return true;
    return IsEditWordItem(id);
}

bool RunCamCommand(CChildFrameCam* frame, UINT id)
{
    // A frame without a view or a document runs nothing, which lets the cases below use both
    // without a test.
    CViewCam* view = frame ? frame->GetView() : nullptr;
    CDocCam* doc = frame ? frame->GetDocument() : nullptr;
    if (!view || !doc)
        return false;
    // The snap and zoom handlers see each id first; one they accept goes no further.
    if (view->OnSnapCommand(id) || view->OnZoomCommand(id))
        return true;
    if (Contains(std::begin(kViewSwitches), std::end(kViewSwitches), id))
        return view->OnCommand(id);
    switch (id)
    {
    case kClose:
        frame->close();
        return true;
    case kSave:
        doc->DoFileSave();
        return true;
    case kSaveAs:
        doc->DoFileSaveAs();
        return true;
    case kShowPreDrill:
        view->m_bShowPreDrilling = !view->m_bShowPreDrilling;
        view->Ridisegna();
        return true;
    case kShowMain:
        view->m_bShowMainToolpath = !view->m_bShowMainToolpath;
        view->Ridisegna();
        return true;
    case kToggle:
        // The command counts as run even when the frame has no tree.
        if (CViewCam_Tree* tree = frame->GetTree())
            tree->ToggleToolpath(tree->GetSelectedToolpath(FALSE));
        return true;
    default:
        break;
    }
    if (RunCamViewCommand(view, id))
        return true;
    if (CamTreeSeams().hasCommand && CamTreeSeams().hasCommand(id) && CamTreeSeams().runCommand)
    {
        CamTreeSeams().runCommand(view, id);
        return true;
    }
    if (IsEditWordItem(id))
        return view->OnCommand(id);
    return false;
}

// Follows the flat table with a stack of open popups: kCamPopup pushes a menu, kCamEnd pops it,
// and items go to the top one. The enabled state is asked once, here, and not updated later.
void FillCamMenuBar(QMenuBar* bar, const std::function<void(UINT)>& run,
                    const std::function<bool(UINT)>& built)
{
    std::vector<QMenu*> open;
    for (const CCamMenuEntry& e : CamMenu())
    {
        if (e.kind == kCamEnd)
        {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        if (e.kind == kCamPopup)
        {
            const QString title = LoadResString(e.id).ToQString();
            QMenu* menu = open.empty() ? bar->addMenu(title) : open.back()->addMenu(title);
            menu->setObjectName(QString::number(e.id));
            open.push_back(menu);
            continue;
        }
        // An item outside a popup has no menu to go to and is dropped.
        if (open.empty())
            continue;
        if (e.id == 0)
        {
            open.back()->addSeparator();
            continue;
        }
        // The recent files are the program frame's list.
        if (e.id == 57616)
            continue;
        // Only the text before the first line feed becomes the caption: "Save\nSaves the file"
        // gives "Save".
        CString text = LoadResString(e.id);
        if (const int lf = text.Find('\n'); lf >= 0)
            text = text.Left(lf);
        QAction* a = open.back()->addAction(text.ToQString());
        a->setData(e.id);
        a->setEnabled(built ? built(e.id) : false);
        const UINT id = e.id;
        // run and id are captured by value because the lambda outlives this call. With bar as the
        // context object, the connection ends when the bar is destroyed.
        QObject::connect(a, &QAction::triggered, bar,
                         [run, id]
                         {
                             if (run)
                                 run(id);
                         });
    }
}
