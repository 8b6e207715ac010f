// The scrollable preview window placed over its placeholder.
#include "controls/PreviewWnd.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{
// Records where OnDraw's origin lies and the wheel calls.
class RecordingPreview : public CPreviewWnd
{
public:
    using CPreviewWnd::CPreviewWnd;
    void OnDraw(QPainter* dc) override
    {
        // Maps the logical origin to device pixels. With the content scrolled by (40, 25) this
        // gives (-40, -25).
        origin = dc->transform().map(QPoint(0, 0));
        ++draws;
    }
    BOOL OnMouseWheel(Qt::KeyboardModifiers flags, int delta, QPoint point) override
    {
        // Only notes the delta; the base class still handles the wheel, so its real behaviour is
        // what gets tested.
        lastDelta = delta;
        return CPreviewWnd::OnMouseWheel(flags, delta, point);
    }
    QPoint origin;
    int draws = 0;
    int lastDelta = 0;
};

// A dialog with a hidden label and the preview beside it. Both children belong to the dialog,
// which deletes them, so plain pointers are enough.
class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dialog.resize(400, 300);
        m_placeholder = new QLabel(&m_dialog);
        // The object name is the control number as text; PlaceOnControl(1100) finds the label by
        // it and takes over its geometry, although the label is hidden.
        m_placeholder->setObjectName("1100");
        m_placeholder->setGeometry(20, 30, 200, 150);
        m_placeholder->hide();
        m_preview = new RecordingPreview(&m_dialog);
        m_dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    }
    QWidget m_dialog;
    QLabel* m_placeholder = nullptr;
    RecordingPreview* m_preview = nullptr;
};
} // namespace

TEST_F(PreviewTest, PlaceOnControlCoversThePlaceholder)
{
    // An unknown number fails and leaves the window where it was. Zero is a case of its own: it
    // succeeds and shrinks the window to nothing at (-1, -1).
    const QRect before = m_preview->geometry();
    EXPECT_FALSE(m_preview->PlaceOnControl(4242));
    EXPECT_EQ(m_preview->geometry(), before);

    EXPECT_TRUE(m_preview->PlaceOnControl(0));
    EXPECT_EQ(m_preview->geometry(), QRect(-1, -1, 0, 0));

    EXPECT_TRUE(m_preview->PlaceOnControl(1100));
    EXPECT_EQ(m_preview->geometry(), QRect(20, 30, 200, 150));
    // After placing, the content is the placeholder's size less one scroll bar in each direction,
    // so it starts without anything to scroll.
    const int bar = m_preview->ScrollBarThickness();
    EXPECT_EQ(m_preview->GetTotalSize(), QSize(200 - bar, 150 - bar));
    EXPECT_EQ(m_preview->GetScrollPosition(), QPoint(0, 0));

    // Without a parent there is no placeholder to look for, so placing fails.
    CPreviewWnd orphan;
    EXPECT_FALSE(orphan.PlaceOnControl(1100));
}

TEST_F(PreviewTest, ZeroStepsComeFromTheTotal)
{
    // A page step of zero becomes a tenth of the total and a line step of zero a tenth of the page
    // step: 1000 gives 100 and 10. Each direction is filled in separately, so a given page width
    // of 300 yields a line step of 30, while the zero page height still becomes 50.
    m_preview->SetScrollSizes(QSize(1000, 500));
    QSize total, page, line;
    m_preview->GetScrollSizes(total, page, line);
    EXPECT_EQ(total, QSize(1000, 500));
    EXPECT_EQ(page, QSize(100, 50));
    EXPECT_EQ(line, QSize(10, 5));
    m_preview->SetScrollSizes(QSize(1000, 500), QSize(300, 0), QSize(0, 7));
    m_preview->GetScrollSizes(total, page, line);
    EXPECT_EQ(page, QSize(300, 50));
    EXPECT_EQ(line, QSize(30, 7));
}

TEST_F(PreviewTest, SmallContentHasNoBars)
{
    m_preview->PlaceOnControl(1100);
    m_preview->SetScrollSizes(QSize(50, 40));
    EXPECT_FALSE(m_preview->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(m_preview->verticalScrollBar()->isVisible());
    // The low byte of the code is the horizontal action and the high byte the vertical one. With
    // no room to move in either direction the call reports FALSE.
    EXPECT_FALSE(m_preview->OnScroll(SB_LINEDOWN | (SB_LINEDOWN << 8), 0));
    EXPECT_EQ(m_preview->GetScrollPosition(), QPoint(0, 0));
}

TEST_F(PreviewTest, ScrollCodesMoveByTheirSteps)
{
    m_preview->PlaceOnControl(1100);
    m_preview->SetScrollSizes(QSize(1000, 800));
    ASSERT_TRUE(m_preview->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(m_preview->verticalScrollBar()->isVisible());
    const int maxX = m_preview->horizontalScrollBar()->maximum();
    // The furthest position puts the end of the content at the edge of the viewport.
    EXPECT_EQ(maxX, 1000 - m_preview->viewport()->width());

    struct ScrollCase
    {
        UINT code;
        UINT pos;
        QPoint expected;
    };
    // The cases run in order and each starts where the last one ended. 0xFF leaves a direction
    // alone. Horizontally a line gives 10 and a page then 110; vertically a page gives 80 and a
    // line up then 80 - 8 = 72. Only tracking uses pos. Steps past either end stop there.
    const ScrollCase cases[] = {
        {SB_LINEDOWN | 0xFF00, 0, {10, 0}},
        {SB_PAGEDOWN | 0xFF00, 0, {110, 0}},
        {0xFF | (SB_PAGEDOWN << 8), 0, {110, 80}},
        {0xFF | (SB_LINEUP << 8), 0, {110, 72}},
        {SB_THUMBTRACK | 0xFF00, 333, {333, 72}},
        // The end of a drag leaves the content where the tracking left it.
        {SB_THUMBPOSITION | 0xFF00, 500, {333, 72}},
        {SB_BOTTOM | 0xFF00, 0, {maxX, 72}},
        {SB_LINEDOWN | 0xFF00, 0, {maxX, 72}},
        {SB_TOP | (SB_TOP << 8), 0, {0, 0}},
        {SB_LINEUP | (SB_LINEUP << 8), 0, {0, 0}},
    };
    for (const ScrollCase& c : cases)
    {
        m_preview->OnScroll(c.code, c.pos);
        EXPECT_EQ(m_preview->GetScrollPosition(), c.expected) << std::hex << c.code;
    }

    // A dry run reports without moving.
    EXPECT_TRUE(m_preview->OnScrollBy(QSize(5, 0), FALSE));
    EXPECT_EQ(m_preview->GetScrollPosition(), QPoint(0, 0));
    // Each direction is limited on its own: -20 becomes 0 and 99999 the vertical maximum.
    m_preview->ScrollToPosition(QPoint(-20, 99999));
    EXPECT_EQ(m_preview->GetScrollPosition(), QPoint(0, m_preview->verticalScrollBar()->maximum()));
}

TEST_F(PreviewTest, BarActionsUseTheWindowsSteps)
{
    m_preview->PlaceOnControl(1100);
    m_preview->SetScrollSizes(QSize(1000, 800), QSize(0, 0), QSize(0, 0));
    QScrollBar* h = m_preview->horizontalScrollBar();
    // Goes through Qt's own slider actions instead of OnScroll, to show that the bars carry the
    // same steps: 10 for a line, then 100 for a page.
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_preview->GetScrollPosition().x(), 10);
    h->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(m_preview->GetScrollPosition().x(), 110);
    h->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(m_preview->GetScrollPosition().x(), 10);
    m_preview->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(m_preview->GetScrollPosition().y(), m_preview->verticalScrollBar()->maximum());
}

TEST_F(PreviewTest, DrawingOriginFollowsTheScrollAndTheWheelDoesNotScroll)
{
    m_preview->PlaceOnControl(1100);
    m_preview->SetScrollSizes(QSize(1000, 800));
    m_preview->ScrollToPosition(QPoint(40, 25));
    // Paints at once instead of queueing an update, so the origin is already recorded for the next
    // line.
    m_preview->viewport()->repaint();
    EXPECT_EQ(m_preview->origin, QPoint(-40, -25));

    QPainter printer;
    QImage page(10, 10, QImage::Format_RGB32);
    printer.begin(&page);
    // The second argument marks printing. The window is still scrolled to (40, 25) here, so a
    // shift would show.
    m_preview->OnPrepareDC(&printer, true);
    EXPECT_EQ(printer.transform().map(QPoint(0, 0)), QPoint(0, 0)) << "a printing DC keeps its origin";
    printer.end();

    const QPoint centre = m_preview->viewport()->rect().center();
    // One wheel notch towards the user is a delta of -120. The event goes to the viewport and is
    // handled before sendEvent returns; the delta arrives, but the position stays.
    QWheelEvent wheel(centre, m_preview->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_preview->viewport(), &wheel);
    EXPECT_EQ(m_preview->lastDelta, -120);
    EXPECT_EQ(m_preview->GetScrollPosition(), QPoint(40, 25));
}

TEST_F(PreviewTest, TakesTheFocusUnlessAnEditHasIt)
{
    auto* edit = new QLineEdit(&m_dialog);
    edit->show();
    m_preview->setFocusPolicy(Qt::StrongFocus);
    // A widget reports focus only while its window is active, so the dialog is activated before
    // the edit asks for it.
    QApplication::setActiveWindow(&m_dialog);
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    m_preview->TakeFocusFromPeers();
    EXPECT_TRUE(edit->hasFocus());

    auto* combo = new QComboBox(&m_dialog);
    combo->show();
    combo->setFocus();
    // A combo box gives way to the preview, unlike the line edit above, which must not lose the
    // focus while someone types.
    m_preview->TakeFocusFromPeers();
    EXPECT_TRUE(m_preview->hasFocus());
}
