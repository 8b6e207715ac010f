// The multi-page print preview over a page source of a given number of pages.
#include "controls/MultiPagePreviewView.h"

#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace
{
// A4 pages that show their number; remembers what was drawn.
class FakePages : public CPreviewPageSource
{
public:
    explicit FakePages(int count) : m_count(count) {}
    int GetMinPage() const override { return 1; }
    int GetMaxPage() const override { return m_count; }
    QSizeF GetPageSizeMM(int) const override { return {210, 297}; }
    void DrawPage(int page, QPainter& painter, const QRectF& target) override
    {
        // A set, so a page painted several times still counts once and the order of painting does
        // not matter.
        drawn.insert(page);
        painter.drawText(target, Qt::AlignCenter, QString::number(page));
    }
    std::set<int> drawn;

private:
    int m_count;
};

class PreviewTestBase : public ::testing::Test
{
protected:
    // Builds a new source and view of 900 x 700 for the given number of pages. It returns void
    // because ASSERT_TRUE needs that, and it lays the pages out once more when the window is
    // exposed, so page rectangles can be read right after it.
    void Make(int pages)
    {
        m_source = std::make_unique<FakePages>(pages);
        m_view = std::make_unique<CMultiPagePreviewView>(m_source.get());
        m_view->resize(900, 700);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->LayoutPages();
    }
    // Gives the pages that one rendering touches. The set is cleared first, so paints made earlier
    // by the shown window do not count, and the image has the viewport's size so the same pages
    // are in view.
    std::set<int> Drawn()
    {
        m_source->drawn.clear();
        QImage image(m_view->viewport()->size(), QImage::Format_RGB32);
        m_view->RenderTo(image);
        return m_source->drawn;
    }
    // Each toolbar button carries its command number in decimal as its object name. The id must
    // belong to an existing button, as the search result is used directly.
    bool Enabled(UINT id) const
    {
        return m_view->GetToolBar()->findChild<QPushButton*>(QString::number(id))->isEnabled();
    }
    // Declared before the view, so it is destroyed after it: the view holds a plain pointer to
    // this source.
    std::unique_ptr<FakePages> m_source;
    std::unique_ptr<CMultiPagePreviewView> m_view;
};
} // namespace

TEST_F(PreviewTestBase, ThirtyPagesOfATwelvePageDocument)
{
    Make(12);
    // The default is static and outlives a view. This test expects it still to be 1 at the start
    // and leaves it at 12, so the order of tests in one process matters.
    EXPECT_EQ(CMultiPagePreviewView::s_nDefaultPreviewPages, 1);
    EXPECT_EQ(Drawn(), (std::set<int>{1}));
    std::unique_ptr<QMenu> menu = m_view->BuildPagesMenu();
    EXPECT_EQ(menu->actions().size(), 10);
    // The action is found by its object name. The grid it picks has room for 30 pages, 6 x 5, but
    // the page count shown, and with it the new default, is cut to the 12 that exist.
    menu->findChild<QAction*>("32780")->trigger();
    EXPECT_EQ(m_view->GetColumns(), 6);
    EXPECT_EQ(m_view->GetRows(), 5);
    EXPECT_EQ(m_view->GetPagesShown(), 12);
    EXPECT_EQ(m_view->GetCurrentPage(), 1);
    EXPECT_EQ(CMultiPagePreviewView::s_nDefaultPreviewPages, 12);
    std::set<int> all;
    for (int i = 1; i <= 12; ++i)
        all.insert(i);
    EXPECT_EQ(Drawn(), all);
    // Pages sit in a 6 x 5 grid: the seventh starts the second row.
    const QRect first = m_view->GetPageInfo(0).rect, second = m_view->GetPageInfo(1).rect;
    // Indexes count from zero, so index 6 is the seventh page: 6 / 6 gives row 1 and 6 % 6 gives
    // column 0, under the first page.
    const QRect seventh = m_view->GetPageInfo(6).rect;
    EXPECT_GT(second.left(), first.right());
    EXPECT_EQ(seventh.left(), first.left());
    EXPECT_GT(seventh.top(), first.bottom());
    // All twelve pages are in view, so there is nowhere to go in either direction and both buttons
    // are off.
    EXPECT_FALSE(Enabled(CMultiPagePreviewView::ID_LAST));
    EXPECT_FALSE(Enabled(CMultiPagePreviewView::ID_FIRST));
}

TEST_F(PreviewTestBase, NineClicksReturnToTheWholePage)
{
    Make(3);
    // Each click moves the zoom state on by one through 0 to 8. The ninth wraps round: 9 % 9 is 0,
    // the whole page.
    for (int click = 1; click <= 9; ++click)
    {
        const CMultiPagePreviewView::PageInfo& info = m_view->GetPageInfo(0);
        // Page rectangles are in content coordinates while clicks are in viewport coordinates, so
        // the scroll position is subtracted when zoomed. In state 0 no offset applies.
        const QPoint scroll = m_view->GetZoomState() ? QPoint(m_view->horizontalScrollBar()->value(),
                                                              m_view->verticalScrollBar()->value())
                                                     : QPoint(0, 0);
        // The middle of the page part that is in view.
        const QRect visible = info.rect.translated(-scroll).intersected(m_view->viewport()->rect());
        ASSERT_FALSE(visible.isEmpty()) << click;
        ASSERT_TRUE(m_view->OnLButtonDown(visible.center())) << click;
        EXPECT_EQ(m_view->GetZoomState(), click % 9) << click;
    }
    EXPECT_EQ(m_view->GetPageInfo(0).scale,
              CMultiPagePreviewView::ZoomRatio(0, m_view->GetPageInfo(0).zoomOutNum,
                                               m_view->GetPageInfo(0).zoomOutDen));
}

TEST_F(PreviewTestBase, LastPageButton)
{
    struct Case
    {
        UINT pagesCommand;
        int first;
        std::set<int> drawn;
    };
    // The last page button fills the view from the end: with six pages shown of twelve the first
    // is 12 - 6 + 1 = 7, with one shown it is 12.
    const Case cases[] = {
        {CMultiPagePreviewView::ID_PAGES_1, 12, {12}},
        {CMultiPagePreviewView::ID_PAGES_6, 7, {7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases)
    {
        // A new view for each case, so both start on page 1 and neither inherits the position of
        // the one before.
        Make(12);
        m_view->OnCommand(c.pagesCommand);
        EXPECT_TRUE(Enabled(CMultiPagePreviewView::ID_LAST));
        EXPECT_FALSE(Enabled(CMultiPagePreviewView::ID_FIRST)) << "on the first page";
        m_view->OnCommand(CMultiPagePreviewView::ID_LAST);
        EXPECT_EQ(m_view->GetCurrentPage(), c.first);
        EXPECT_EQ(Drawn(), c.drawn);
        EXPECT_FALSE(Enabled(CMultiPagePreviewView::ID_LAST)) << "the last page is in view";
        EXPECT_TRUE(Enabled(CMultiPagePreviewView::ID_FIRST));
        m_view->OnCommand(CMultiPagePreviewView::ID_FIRST);
        EXPECT_EQ(m_view->GetCurrentPage(), 1);
    }
}

TEST_F(PreviewTestBase, ZoomRatios)
{
    struct Case
    {
        int state;
        double r, s, ratio;
    };
    // State 0 is r / s. State 1 lies halfway between states 0 and 2: for 300 / 600 that is (0.5 +
    // 1.0) / 2 = 0.75, for 800 / 600 it is (1.333 + 1.667) / 2 = 1.5. The comparison allows for
    // rounding, as 10.0 / 6 has no exact binary value.
    for (const Case& c : {Case{0, 300, 600, 0.5}, Case{1, 300, 600, 0.75}, Case{1, 800, 600, 1.5},
                          Case{2, 300, 600, 1.0}, Case{2, 800, 600, 10.0 / 6}, Case{3, 1, 2, 1.5},
                          Case{4, 1, 2, 2.5}, Case{5, 1, 2, 4}, Case{8, 1, 2, 32}})
        EXPECT_DOUBLE_EQ(CMultiPagePreviewView::ZoomRatio(c.state, c.r, c.s), c.ratio) << c.state;
}

TEST_F(PreviewTestBase, PrintAndZoomButtons)
{
    Make(2);
    int printed = 0;
    // Counting the calls, rather than setting a flag, also catches a click that would print twice.
    m_view->m_print = [&] { ++printed; };
    m_view->GetToolBar()->findChild<QPushButton*>("58116")->click();
    EXPECT_EQ(printed, 1);
    // The button for returning to the whole page is off while the zoom state is already 0, on in
    // state 2, and its command brings the state straight back to 0.
    EXPECT_FALSE(Enabled(CMultiPagePreviewView::ID_ONE_TO_ONE));
    m_view->OnCommand(CMultiPagePreviewView::ID_ZOOM_IN);
    m_view->OnCommand(CMultiPagePreviewView::ID_ZOOM_IN);
    EXPECT_EQ(m_view->GetZoomState(), 2);
    EXPECT_TRUE(Enabled(CMultiPagePreviewView::ID_ONE_TO_ONE));
    m_view->OnCommand(CMultiPagePreviewView::ID_ONE_TO_ONE);
    EXPECT_EQ(m_view->GetZoomState(), 0);
    EXPECT_FALSE(Enabled(CMultiPagePreviewView::ID_ZOOM_OUT));
}
