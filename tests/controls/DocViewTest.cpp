// Document and view bases.
#include "TempDir.h"

#include "controls/MyDocument.h"
#include "controls/MyScrollView.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/StringTable.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include <memory>

namespace
{
// Counts the calls and passes scrolling on to the base, so a test can tell whether the content was
// really moved.
class TestView : public CMyScrollView
{
public:
    int scrolled = 0;
    int drawn = 0;

protected:
    void OnDraw(QPainter*) override { ++drawn; }
    void scrollContentsBy(int dx, int dy) override
    {
        ++scrolled;
        CMyScrollView::scrollContentsBy(dx, dy);
    }
};

TEST(MyDocument, NumbersFollowEachOtherAndAreNotReused)
{
    int first;
    {
        CMyDocument a;
        // Kept outside the block, because the point is that the number stays used after its
        // document is gone. Numbers are compared with this one, since earlier tests may have
        // created documents.
        first = a.m_nDocNumber;
        EXPECT_GE(first, 1);
        EXPECT_EQ(a.m_nDocFlags, 0);
        EXPECT_TRUE(a.m_rcDoc.IsAllZero());
    }
    CMyDocument b;
    CMyDocument c;
    EXPECT_EQ(b.m_nDocNumber, first + 1);
    EXPECT_EQ(c.m_nDocNumber, first + 2);
}

TEST(MyDocument, PrintSettingsComeFromTheInstalledFactory)
{
    // Counts its living objects, which shows when the document deletes its settings.
    struct Settings : CDocPrintSettings
    {
        explicit Settings(int& alive) : m_alive(alive) { ++m_alive; }
        ~Settings() override { --m_alive; }
        int& m_alive;
    };
    int alive = 0;
    EXPECT_EQ(CMyDocument().m_pPrintSettings, nullptr);
    SetPrintSettingsFactory([&alive] { return std::make_unique<Settings>(alive); });
    {
        CMyDocument doc;
        EXPECT_NE(doc.m_pPrintSettings, nullptr);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0) << "the document owns its settings";
    // The factory refers to the local counter, so it is removed before the counter goes out of
    // scope.
    SetPrintSettingsFactory({});
}

TEST(MyScrollView, PixelConversion)
{
    struct Case
    {
        double v;
        double scale, offset;
        int mirror;
        double width;
        int x, y;
    };
    // The value is scaled and shifted, 0.5 is added and the fraction is cut off towards zero: -1.5
    // gives -1, and -0.6 gives 0. Mirroring changes x only: with width 10 and scale 2, the value 3
    // becomes (10 - 3) * 2 = 14, while y stays 6.
    const Case cases[] = {
        {1.5, 1, 0, 0, 0, 2, 2},   {-1.5, 1, 0, 0, 0, -1, -1}, {2.0, 10, 5, 0, 0, 25, 25},
        {3.0, 2, 0, 1, 10, 14, 6}, {0.24, 1, 0, 0, 0, 0, 0},   {-0.6, 1, 0, 0, 0, 0, 0},
    };
    TestView view;
    for (const Case& c : cases)
    {
        view.m_dScaleX = view.m_dScaleY = c.scale;
        view.m_dOffsetX = view.m_dOffsetY = c.offset;
        view.m_bMirrorX = c.mirror;
        view.m_dMirrorWidth = c.width;
        EXPECT_EQ(view.ToPixelX(c.v), c.x) << c.v;
        EXPECT_EQ(view.ToPixelY(c.v), c.y) << c.v;
    }
}

TEST(MyScrollView, ScrollSizesFollowTheMainWindow)
{
    QWidget main;
    main.resize(1000, 700);
    // The sizes are taken from the main window and not from the 300 x 200 view, so it must be set
    // while SetScrollSizesEx runs.
    AfxSetMainWnd(&main);
    TestView view;
    view.resize(300, 200);
    view.SetScrollSizesEx(MM_TEXT, CSize(5000, 4000));
    AfxSetMainWnd(nullptr);
    // A page is half the main window. A line is a fifteenth, cut to whole pixels: 1000 / 15 gives
    // 66 and 700 / 15 gives 46.
    EXPECT_EQ(view.GetPageSize(), CSize(500, 350));
    EXPECT_EQ(view.GetLineSize(), CSize(66, 46));
    EXPECT_EQ(view.horizontalScrollBar()->pageStep(), 500);
    EXPECT_EQ(view.verticalScrollBar()->singleStep(), 46);
}

TEST(MyScrollView, ScrollToWithAndWithoutMovingTheContent)
{
    TestView view;
    view.resize(200, 200);
    view.show();
    view.SetScrollSizesEx(MM_TEXT, CSize(2000, 2000));
    // With FALSE the position changes but scrollContentsBy is not called; with TRUE it is.
    view.ScrollTo(100, 50, FALSE);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(100, 50));
    EXPECT_EQ(view.scrolled, 0);
    view.ScrollTo(300, 60, TRUE);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(300, 60));
    EXPECT_GT(view.scrolled, 0);
}

TEST(MyScrollView, OpenViewCount)
{
    // The count is shared by all views of the process, so only differences from this value are
    // checked.
    int before = CMyScrollView::GetOpenViewCount();
    {
        TestView a, b;
        EXPECT_EQ(CMyScrollView::GetOpenViewCount(), before + 2);
        // An odd starting value, to show that installing the counter overwrites it with the
        // current count.
        int appCounter = -5;
        CMyScrollView::SetOpenViewCounter(&appCounter);
        EXPECT_EQ(appCounter, before + 2) << "the application's member takes over the count";
        {
            TestView c;
            EXPECT_EQ(appCounter, before + 3);
        }
        // The counter is declared after a and b and so dies before them. Their destructors must
        // count elsewhere by then, and the count carries on from the value reached.
        CMyScrollView::SetOpenViewCounter(nullptr);
    }
    EXPECT_EQ(CMyScrollView::GetOpenViewCount(), before);
}

TEST(MyScrollView, PromptsFromStringIds)
{
    // The first id names the format and the others name the texts put into it.
    EXPECT_STREQ(FormatStringWithId(62930, 63090).GetString(),
                 "Select objects for copy, then press 'Enter' or 'Esc' to cancel the action....");
    EXPECT_STREQ(
        FormatStringWithIds(64321, 64322, 64323).GetString(),
        "Select Regions for Profiling Toolpath, then press 'Enter' or 'Esc' to cancel the action....");
    // A translated format with other conversions than the English text is not taken: the
    // English text is formatted instead.
    TempDir dir;
    // The first line asks for a number and a text, the second for one text where two are passed.
    // Neither fits the arguments.
    WriteWholeFile(dir.file("de.txt"), "62930=Objekte %d %s\n64321=Nur %s\n");
    ASSERT_TRUE(SelectStringTableLanguage(kLanguageGerman, dir.path().c_str()));
    EXPECT_STREQ(FormatStringWithId(62930, 63090).GetString(),
                 "Select objects for copy, then press 'Enter' or 'Esc' to cancel the action....");
    EXPECT_STREQ(
        FormatStringWithIds(64321, 64322, 64323).GetString(),
        "Select Regions for Profiling Toolpath, then press 'Enter' or 'Esc' to cancel the action....");
    // The language is a global choice, so later tests need English back.
    SelectStringTableLanguage(kLanguageEnglish);
}
} // namespace
