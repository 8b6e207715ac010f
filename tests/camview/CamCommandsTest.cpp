// Menu 469 and the CAM toolbars as data: texts, order, greyed seams and the commands that
// reach the view.
#include "camview/CamCommands.h"
#include "CamProjectFixture.h"
#include "cadeditor/CadViewHooks.h"
#include "camview/CamViewCommands.h"
#include "camview/ChildFrameCam.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "platform/ui/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace camfixture;

namespace
{
// Walks the menu depth first in display order: an item that opens a submenu is replaced by that
// submenu's own items, and separators are dropped, so only items that can carry a command remain.
std::vector<QAction*> AllItems(QMenu* menu)
{
    std::vector<QAction*> out;
    for (QAction* a : menu->actions())
    {
        if (a->menu())
        {
            const std::vector<QAction*> inner = AllItems(a->menu());
            out.insert(out.end(), inner.begin(), inner.end());
        }
        else if (!a->isSeparator())
            out.push_back(a);
    }
    return out;
}

// Returns the first item with this command id, or null. Each top entry must own a menu, because
// its menu is walked unchecked. Items without data read as 0, so 0 is no useful id to look for.
QAction* Find(QMenuBar& bar, UINT id)
{
    for (QAction* top : bar.actions())
        for (QAction* a : AllItems(top->menu()))
            if (a->data().toUInt() == id)
                return a;
    return nullptr;
}

TEST(CamCommandsTest, EveryCommandHasItsTextAndTheToolbarsTheirOrder)
{
    std::set<UINT> ids;
    // A set, because a command may stand in the menu and on a toolbar as well. Entries without an
    // id have no text to load and are passed over, as is 57616.
    for (const CCamMenuEntry& e : CamMenu())
        if (e.kind != kCamEnd && e.id != 0 && e.id != 57616)
            ids.insert(e.id);
    for (UINT bar : CamToolbarOrder())
    {
        const std::vector<UINT> buttons = CamToolbarButtons(static_cast<int>(bar));
        EXPECT_FALSE(buttons.empty()) << bar;
        // A 0 in a button list stands between groups of buttons, as in the list for 130 below, and
        // has no text of its own.
        for (UINT id : buttons)
            if (id)
                ids.insert(id);
    }
    for (UINT id : ids)
        EXPECT_FALSE(LoadResString(id).IsEmpty()) << id;
    // The snap toolbar holds the object snaps and the four snap switches.
    EXPECT_EQ(CamToolbarButtons(130), (std::vector<UINT>{33788, 33159, 33165, 33758, 33158, 33166, 0, 33757,
                                                         0, 33210, 33211, 33756, 33882}));
    EXPECT_EQ(CamToolbarButtons(134), (std::vector<UINT>{33750, 33743}));
    // Asking for a toolbar without buttons yields an empty list, not an error.
    EXPECT_TRUE(CamToolbarButtons(278).empty());
}

// The tree seams are one shared object, so the destructor empties them: a handler filled in by one
// test must not light up commands in the next.
class CamMenuTest : public ::testing::Test
{
protected:
    ~CamMenuTest() override { CamTreeSeams() = CCamTreeSeams(); }
};

TEST_F(CamMenuTest, LaterCommandsAreGreyedUntilTheirSeamIsFilled)
{
    CamTreeSeams() = CCamTreeSeams();
    QMenuBar bar;
    // No item is triggered here, so the run handler stays empty. IsCamCommandBuilt is asked for
    // the state of the items.
    FillCamMenuBar(&bar, {}, &IsCamCommandBuilt);
    QStringList titles;
    for (QAction* a : bar.actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Snap", "&Toolpaths"}));
    struct Case
    {
        UINT id;
        bool enabled;
    };
    // Nine commands are expected alive with empty seams. 33152 is the one that waits for its seam,
    // which is filled further down.
    for (const Case& c :
         {Case{57603, true}, Case{57604, true}, Case{57601, true}, Case{57607, true}, Case{33210, true},
          Case{34146, true}, Case{34123, true}, Case{34115, true}, Case{34149, true}, Case{33152, false}})
    {
        QAction* a = Find(bar, c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.id;
    }
    EXPECT_EQ(Find(bar, 34115)->text(), "New Profiling Toolpath");
    // A later part fills the seam: the command comes alive.
    EXPECT_FALSE(Find(bar, 33152)->isEnabled());
    CamTreeSeams().hasCommand = [](UINT id) { return id == 33152; };
    // A second bar is filled after the seam has changed, so the test does not depend on whether a
    // bar that already exists follows the change.
    QMenuBar again;
    FillCamMenuBar(&again, {}, &IsCamCommandBuilt);
    EXPECT_TRUE(Find(again, 33152)->isEnabled());
}

TEST_F(CamMenuTest, ToolpathItemsRunTheirWordsThroughTheCommandLine)
{
    CamProject p;
    // The document moves into the frame, so from here on p.doc no longer holds it. The owner is
    // declared after p and therefore deletes the frame before the rest of the project goes.
    auto* frame = new CChildFrameCam(std::move(p.doc));
    std::unique_ptr<CChildFrameCam> owner(frame);
    ASSERT_TRUE(frame->OnCreateClient());
    CViewCam* view = frame->GetView();
    std::vector<std::string> lines;
    view->m_lineProbe = [&](const CString& line) { lines.push_back(line.str()); };
    // The dialogs are answered Cancel: only the dispatch is looked at here.
    CamViewCommandSeams().runDialog = [](CDialog&) -> INT_PTR { return IDCANCEL; };
    struct Case
    {
        UINT id;
        const char* word;
    };
    for (const Case& c :
         {Case{34115, "ADD_PROFILING_TP"}, Case{34139, "ADD_MACHINE_ALONG_VECTOR_TP"}, Case{34122, "MOD_TP"}})
    {
        lines.clear();
        EXPECT_TRUE(IsCamCommandBuilt(c.id)) << c.id;
        EXPECT_TRUE(RunCamCommand(frame, c.id)) << c.id;
        EXPECT_EQ(lines, std::vector<std::string>{c.word}) << c.id;
        // Ends the command that the word started, so that the second route does not run into one
        // still open.
        view->CancelCommand(FALSE);
        // The tree's menu item takes the same way.
        lines.clear();
        // The caller owns the menu that the tree builds, hence the unique_ptr for each round.
        std::unique_ptr<QMenu> menu(frame->GetTree()->BuildToolpathMenu());
        for (QAction* a : menu->findChildren<QAction*>())
            if (a->data().toUInt() == c.id)
            {
                // Switched on by hand, so the check is about the dispatch and not about whether
                // the tree greyed the item.
                a->setEnabled(true);
                a->trigger();
            }
        EXPECT_EQ(lines, std::vector<std::string>{c.word}) << c.id;
        view->CancelCommand(FALSE);
    }
    // The fixture resets only the tree seams, so this one has to be emptied by the test itself.
    CamViewCommandSeams().runDialog = {};
}

TEST_F(CamMenuTest, MenuCommandsReachTheViewAndTheTree)
{
    CamProject p;
    auto* frame = new CChildFrameCam(std::move(p.doc));
    std::unique_ptr<CChildFrameCam> owner(frame);
    ASSERT_TRUE(frame->OnCreateClient());
    CViewCam* view = frame->GetView();
    QMenuBar bar;
    std::vector<UINT> refused;
    FillCamMenuBar(
        &bar,
        [&](UINT id)
        {
            // Refusals are collected here and checked at the end, once the clicks are through.
            if (!RunCamCommand(frame, id))
                refused.push_back(id);
        },
        &IsCamCommandBuilt);
    // The state before the click is kept and compared, so the test holds whatever the default of
    // the switch is.
    const int grid = view->m_bShowGrid;
    Find(bar, 33156)->trigger();
    EXPECT_NE(view->m_bShowGrid, grid);
    const BOOL main = view->m_bShowMainToolpath;
    Find(bar, 34146)->trigger();
    EXPECT_NE(view->m_bShowMainToolpath, main);
    // an unbuilt command does nothing and says so to its caller
    EXPECT_FALSE(RunCamCommand(frame, 33152));
    EXPECT_FALSE(RunCamCommand(nullptr, 33156));
    // The two refused calls above went directly to RunCamCommand and not through the menu's
    // handler, so the list speaks only for the two clicks.
    EXPECT_TRUE(refused.empty());
}
} // namespace

namespace
{
TEST_F(CamMenuTest, ZoomStepsAndThePreviousViewOfTheHistory)
{
    CamProject p;
    CViewCam view(p.doc.get());
    // The view gets its size and is shown before OnInitialUpdate, so the fit is worked out for the
    // real window.
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    view.OnInitialUpdate();
    std::time_t now = 100000;
    // The clock is replaced by a local variable that the test moves on by hand. The hook refers to
    // that local, so the hooks are reset before the test ends.
    CadViewHooks().seconds = [&now] { return now; };
    view.m_zoomHistory.RemoveAll();
    const CRectD fit = view.GetVisibleWorldRect();
    view.OnTimer(1);
    EXPECT_EQ(view.ViewHistory().GetCount(), 1);
    ASSERT_TRUE(view.OnZoomCommand(32807));
    const CRectD in = view.GetVisibleWorldRect();
    // One step in shows 1/1.5 of the width, about two thirds. The tolerance is one percent of the
    // fitted width.
    EXPECT_NEAR(in.Width(), fit.Width() / 1.5, 0.01 * fit.Width());
    // within 2 seconds nothing more is recorded
    now += 2;
    view.OnTimer(1);
    EXPECT_EQ(view.ViewHistory().GetCount(), 1);
    now += 1;
    view.OnTimer(1);
    EXPECT_EQ(view.ViewHistory().GetCount(), 2);
    // This zoom is not followed by a timer call, so it never enters the history. The newest entry
    // is still the zoomed-in view, which differs from the one shown, and Previous goes back to it.
    ASSERT_TRUE(view.OnZoomCommand(32808));
    // Previous: the newest view that differs from the one shown
    ASSERT_TRUE(view.OnZoomCommand(33682));
    EXPECT_NEAR(view.GetVisibleWorldRect().Width(), in.Width(), 0.01 * fit.Width());
    ASSERT_TRUE(view.OnZoomCommand(32817));
    // The grid switch is a snap command. The zoom handler answers false to ids that are not its
    // own.
    EXPECT_FALSE(view.OnZoomCommand(33156));
    ResetCadViewHooks();
}
} // namespace

namespace
{
// Grey grid pixels of the view's picture.
int GridPixels(CViewCam& view)
{
    // Drawn into an image of fixed size, so the count does not depend on the screen. Other parts
    // of the picture may have the same grey, which is why callers compare with a count taken while
    // the grid is off.
    QImage image(400, 300, QImage::Format_RGB32);
    view.RenderTo(image);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(0x80, 0x80, 0x80);
    return n;
}

TEST_F(CamMenuTest, GridShowsWhenSwitchedOnAndItsNodesAreApart)
{
    CamProject p;
    // The options are global, so the whole record is kept and put back at the end.
    const COpzioni saved = g_Opzioni;
    CViewCam view(p.doc.get());
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    view.OnInitialUpdate();
    g_Opzioni.m_dGridSizeX = g_Opzioni.m_dGridSizeY = 10;
    g_Opzioni.m_dGridAngle = 0;
    const int off = GridPixels(view);
    ASSERT_TRUE(view.OnSnapCommand(33156));
    const int on = GridPixels(view);
    // a node every 10 mm of a 200 x 120 sheet at about 1.7 pixels per mm
    EXPECT_GT(on, off + 100);
    // nodes 10 pixels apart or closer are not drawn
    g_Opzioni.m_dGridSizeX = g_Opzioni.m_dGridSizeY = 10.0 / std::fabs(view.m_mapping.scaleX);
    // The grid is still switched on here, yet the picture has as many grey pixels as without it.
    EXPECT_EQ(GridPixels(view), off);
    g_Opzioni = saved;
}
} // namespace
