// Progress windows: percentages, the stop button, and what they take from and give back
// to the main window.
#include "controls/DialProgress.h"
#include "controls/DialWorking.h"
#include "controls/LoadingProgressDlg.h"
#include "platform/ui/MainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace
{
// A typed null picks the constructor that takes a parent and numbers. A bare nullptr could as well
// stand for the text of the other constructor.
QWidget* const kNoParent = nullptr;

// Registers a shown window as the main window, which the progress windows disable while open. It
// is unregistered in TearDown, before the member is destroyed, so no pointer to a dead window
// stays behind.
class Progress : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main.resize(400, 300);
        main.show();
        AfxSetMainWnd(&main);
    }
    void TearDown() override { AfxSetMainWnd(nullptr); }
    QWidget main;
};

TEST_F(Progress, PercentagesAreTruncatedAndLimited)
{
    struct Case
    {
        long long done, total;
        int shown;
    };
    // 3 of 7 is 42.86 and shows 42, so the fraction is cut, not rounded. 9 of 7 stops at 100 and
    // -1 of 7 at 0; a total of 0 shows 0 instead of dividing.
    const Case cases[] = {{3, 7, 42}, {9, 7, 100}, {-1, 7, 0}, {7, 7, 100}, {0, 7, 0}, {5, 0, 0}};
    CDialWorking working(nullptr, kNoParent, 0, 0);
    // The unsigned literal fits a numeric id exactly, where a plain 0 could also be read as a null
    // text.
    CDialProgress progress(0u, nullptr);
    for (const Case& c : cases)
    {
        working.SetProgress(c.done, c.total);
        EXPECT_EQ(working.GetProgressPos(), c.shown) << c.done << "/" << c.total;
        // The result is 1 while the window is open; after Close it is 0.
        EXPECT_EQ(progress.SetProgress(c.done, c.total), 1);
        EXPECT_EQ(progress.GetProgressPos(), c.shown) << c.done << "/" << c.total;
    }
}

TEST_F(Progress, MainWindowIsDisabledWhileOpen)
{
    {
        CDialWorking working(nullptr, "Working...", "Reading", nullptr);
        EXPECT_FALSE(main.isEnabled());
        EXPECT_TRUE(working.isEnabled()) << "the progress window itself stays usable";
    }
    EXPECT_TRUE(main.isEnabled());
    {
        CDialProgress progress("Building formers", nullptr);
        EXPECT_FALSE(main.isEnabled());
        // Close gives the main window back at once. The destructor runs later at the end of the
        // block and must leave it enabled.
        progress.Close();
        EXPECT_TRUE(main.isEnabled());
        EXPECT_EQ(progress.SetProgress(1, 2), 0) << "closed: nothing to show";
    }
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(Progress, AnAlreadyDisabledMainWindowStaysDisabled)
{
    // Disabled by someone else first, so neither window may enable it on closing, though two of
    // them are open together.
    main.setEnabled(false);
    {
        CDialWorking working(nullptr, kNoParent, 0, 0);
        CDialProgress progress(0u, nullptr);
    }
    EXPECT_FALSE(main.isEnabled());
    main.setEnabled(true);
}

TEST_F(Progress, StopButton)
{
    struct Case
    {
        const char* name;
        // Without a flag the button is disabled in both forms; the id constructor also hides it,
        // while the text constructor still shows it.
        bool withFlag;
        bool byText;
        bool visible, enabled;
    };
    const Case cases[] = {
        {"id constructor, flag", true, false, true, true},
        {"id constructor, no flag", false, false, false, false},
        {"text constructor, flag", true, true, true, true},
        {"text constructor, no flag", false, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts at neither 0 nor 1, so both the clearing by the constructor and the setting by
        // the click can be seen.
        int stop = 7;
        int* flag = c.withFlag ? &stop : nullptr;
        std::unique_ptr<CDialWorking> w(c.byText ? new CDialWorking(flag, "Nesting", "Pass 1", nullptr)
                                                 : new CDialWorking(flag, kNoParent, 63226, 0));
        if (c.withFlag)
        {
            EXPECT_EQ(stop, 0) << "the constructor clears the caller's flag";
        }
        QPushButton* b = w->GetStopButton();
        EXPECT_EQ(b->text().toStdString(), "STOP");
        EXPECT_EQ(b->isVisible(), c.visible);
        EXPECT_EQ(b->isEnabled(), c.enabled);
        if (!c.byText)
        {
            EXPECT_STREQ(w->GetWindowText().GetString(), "File writing in progess...");
        }
        if (c.enabled)
        {
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(stop, 1);
            EXPECT_EQ(w->IsStopped(), 1);
            EXPECT_FALSE(w->isVisible());
            // Stopping hides the window but does not release the main window; that waits for the
            // destructor, which w.reset() runs below.
            EXPECT_FALSE(main.isEnabled()) << "given back when the caller drops the window";
        }
        w.reset();
        EXPECT_TRUE(main.isEnabled());
    }
}

TEST_F(Progress, PumpingDispatchesAndStopsAtQuit)
{
    CDialWorking w(nullptr, kNoParent, 0, 0);
    bool ran = false;
    // A queued call only runs when events are dispatched, so ran turns true through PumpMessages
    // and not through this line.
    QMetaObject::invokeMethod(
        &main, [&ran] { ran = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(w.PumpMessages());
    EXPECT_TRUE(ran);

    // The event queue takes ownership of the event. PumpMessages reports the quit by returning
    // false.
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
    EXPECT_FALSE(w.PumpMessages());
    // The request was handed on: take it off the queue before it ends the test program.
    struct Catch : QObject
    {
        bool seen = false;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == qApp && e->type() == QEvent::Quit)
                seen = true;
            // Returning true stops the event here, so the application object never acts on the
            // quit.
            return seen;
        }
    } catcher;
    qApp->installEventFilter(&catcher);
    // Sends just the quit events waiting for the application. One is there only if PumpMessages
    // posted it again, which catcher.seen confirms.
    QCoreApplication::sendPostedEvents(qApp, QEvent::Quit);
    qApp->removeEventFilter(&catcher);
    EXPECT_TRUE(catcher.seen);
    // With the quit gone from the queue, the same window pumps normally again.
    EXPECT_TRUE(w.PumpMessages());
}
TEST_F(Progress, LoadingWindowPercentText)
{
    CLoadingProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(main.isEnabled());
    EXPECT_STREQ(dlg.GetWindowText().GetString(), "Loading in progress...");
    // The text before the first SetPos has spaces; SetPos(0) then writes it as "0%".
    EXPECT_STREQ(dlg.GetPercentText().GetString(), " 0 %");
    struct Case
    {
        int pos;
        const char* text;
    };
    // Positions above 100 are not limited as in the other windows: 150 shows "50%", while 100
    // itself stays "100%".
    const Case cases[] = {{0, "0%"}, {50, "50%"}, {100, "100%"}, {150, "50%"}, {7, "7%"}};
    for (const Case& c : cases)
    {
        dlg.SetPos(c.pos);
        EXPECT_STREQ(dlg.GetPercentText().GetString(), c.text) << c.pos;
    }
    // Cancel is not offered: neither the button nor Esc cancels.
    EXPECT_FALSE(dlg.GetDlgItem(IDCANCEL)->isEnabled());
    // Esc normally rejects a dialog; here it must leave the cancelled state at 0.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.IsCancelled(), 0);
    // The main window is given back here, while the dialog object still exists.
    dlg.DestroyWindow();
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(Progress, LoadingWindowCancelKeepsItOpen)
{
    // Built with TRUE, the dialog accepts a click on Cancel, unlike the default one above.
    CLoadingProgressDlg dlg(63226, TRUE);
    ASSERT_TRUE(dlg.Create(&main));
    EXPECT_STREQ(dlg.GetWindowText().GetString(), "File writing in progess...");
    QTest::mouseClick(dlg.GetDlgItem(IDCANCEL), Qt::LeftButton);
    EXPECT_EQ(dlg.IsCancelled(), 1);
    // Cancel only records the wish. The window stays up and the main window stays disabled, so the
    // caller can finish its work and close it.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(main.isEnabled());
}
} // namespace
