// The windows the program puts behind the model's progress requests.
#include "controls/ModelWindows.h"
#include "controls/DialProgress.h"
#include "controls/LoadingProgressDlg.h"
#include "core/MioMemFile.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MainWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{
// Returns the first visible top-level widget that is a Window, or null. Hidden ones are passed
// over, so a null result means no such window is on screen, even if an object of that class still
// exists. With two visible at once, which one comes back depends on the list order.
template <class Window> Window* ShownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Window*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

TEST(ModelWindows, NoOwnerNoWindow)
{
    EXPECT_EQ(MakeWindowProgress({CModelProgressRequest::kLoading, "Loading", true}, nullptr), nullptr);
    EXPECT_EQ(MakeWindowProgress({CModelProgressRequest::kWorking, "Saving", false}, nullptr), nullptr);
}

TEST(ModelWindows, LoadingShowsThePercentageAndDisablesTheOwner)
{
    QWidget owner;
    owner.show();
    {
        // Held in an inner block so that the progress object is destroyed at its closing brace;
        // the checks after the block look at what that destruction leaves behind.
        auto progress =
            MakeWindowProgress({CModelProgressRequest::kLoading, "Reading the file", false}, &owner);
        ASSERT_NE(progress, nullptr);
        auto* window = ShownWindow<CLoadingProgressDlg>();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(owner.isEnabled()) << "nothing else starts while it loads";
        EXPECT_TRUE(progress->Step(50, 100));
        EXPECT_EQ(std::string(window->GetPercentText().GetString()), "50%");
        EXPECT_TRUE(progress->Step(100, 100));
        EXPECT_EQ(std::string(window->GetPercentText().GetString()), "100%");
        progress->SetText("Importing");
        EXPECT_EQ(window->windowTitle(), QString("Importing"));
        EXPECT_TRUE(progress->Refresh());
    }
    EXPECT_TRUE(owner.isEnabled()) << "the owner comes back when the progress ends";
    EXPECT_EQ(ShownWindow<CLoadingProgressDlg>(), nullptr);
}

TEST(ModelWindows, WorkingShowsTheBar)
{
    QWidget owner;
    owner.show();
    auto progress = MakeWindowProgress({CModelProgressRequest::kWorking, "File writing", false}, &owner);
    ASSERT_NE(progress, nullptr);
    auto* window = ShownWindow<CDialProgress>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(progress->Step(3, 4));
    EXPECT_EQ(window->GetProgressPos(), 75);
}

// A queued user command must not run inside a save's step: the save holds its container.
TEST(ModelWindows, WorkingStepRepaintsWithoutRunningQueuedEvents)
{
    // A zero timer fires only when events are processed. If a Step ran the event queue, the flag
    // would already be set after the eleven steps.
    QWidget owner;
    owner.show();
    auto progress = MakeWindowProgress({CModelProgressRequest::kWorking, "File writing", false}, &owner);
    ASSERT_NE(progress, nullptr);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    for (int i = 0; i <= 10; ++i)
        progress->Step(i, 10);
    EXPECT_FALSE(ran);
    // Proves that the timer was really pending, so the check above did not pass merely because
    // nothing was queued.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}
TEST(ModelWindows, LoadWindowStopsAContainerLoadWhileTheMainWindowIsDisabled)
{
    InstallModelWindows();
    QWidget main;
    // The main window is a local widget, so the pointer must be cleared again before the test
    // returns. The factory set by InstallModelWindows is likewise replaced by an empty one at the
    // end.
    AfxSetMainWnd(&main);
    CGVKCurves c;
    // The count must be large enough for the load to process events at least once before it has
    // read everything; otherwise the queued click would come too late to stop it.
    for (int i = 0; i < 3000; ++i)
    {
        CCadObject* o = c.AddNew();
        o->type = CAD_OBJ_LINE;
        o->SetLineSegment(i, 0, i + 1, 1);
    }
    auto f = std::make_unique<CMioMemFile>(1024);
    f->m_bFileImage = 1;
    ASSERT_TRUE(c.Save(f.get(), FALSE, FALSE));
    bool mainWasEnabled = true;
    // Queued now but run from inside Load, when the load window processes events. It notes whether
    // the main window is enabled at that moment, then clicks the first push button it finds in
    // each other visible window.
    QTimer::singleShot(0,
                       [&]
                       {
                           mainWasEnabled = main.isEnabled();
                           for (QWidget* w : QApplication::topLevelWidgets())
                               if (auto* stop = w->findChild<QPushButton*>();
                                   stop && w->isVisible() && w != &main)
                                   stop->click();
                       });
    // Saving moved the file position, so the load has to start again from the beginning.
    f->SeekToBegin();
    CGVKCurves back;
    EXPECT_FALSE(back.Load(f.get(), TRUE, TRUE, FALSE, FALSE)) << "stopped";
    EXPECT_FALSE(mainWasEnabled);
    EXPECT_TRUE(main.isEnabled());
    // A stopped load keeps the objects read so far: more than none, fewer than the 3000 saved.
    EXPECT_GT(back.GetSize(), 0);
    EXPECT_LT(back.GetSize(), 3000);
    AfxSetMainWnd(nullptr);
    SetModelProgressFactory({});
}
} // namespace
