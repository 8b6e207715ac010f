// Labels, link statics and balloon tips.
#include "controls/Label.h"
#include "controls/BalloonTip.h"
#include "controls/LinkStatic.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

// Style bits add up over calls, but each call sets the alignment anew. 0x21 gives bold and
// centred; 0x80 then moves the text right with bold still on; 0x06 has no alignment bit, so the
// text goes back to the left and gains italic and underline.
TEST(Label, StyleBitsOnlySwitchOnAndAlignmentIsReplaced)
{
    CLabel label;
    EXPECT_STREQ(label.m_strFaceName.GetString(), "MS Sans Serif");
    EXPECT_EQ(label.m_nFontHeight, 8);
    label.SetFont("Arial", 14, RGB(200, 0, 0), 0x21);
    EXPECT_TRUE(label.m_bBold);
    EXPECT_EQ(label.TextAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    label.SetFontStyle(0x80);
    EXPECT_TRUE(label.m_bBold) << "bold stays on";
    EXPECT_EQ(label.TextAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    label.SetFontStyle(0x06);
    EXPECT_EQ(label.TextAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QFont f = label.MakeFont();
    // Bold is made with the heaviest named weight, not QFont::Bold.
    EXPECT_EQ(f.weight(), QFont::Black);
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_EQ(f.pixelSize(), 14);

    // Painted in its colour over the button face.
    label.setText("WWWW");
    label.resize(120, 30);
    QImage img(label.size(), QImage::Format_RGB32);
    label.render(&img);
    bool red = false;
    // Any one pixel close to RGB(200, 0, 0) is enough, since the glyph shapes depend on the font
    // the machine finds.
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            red = red || (qRed(img.pixel(x, y)) > 150 && qGreen(img.pixel(x, y)) < 80);
    EXPECT_TRUE(red);
}

TEST(LinkStatic, ClicksReachTheOwnerOnlyInLinkMode)
{
    CLinkStatic link;
    link.setText("forum");
    link.resize(100, 20);
    link.show();
    // The setters return the link itself, which allows the chain.
    link.SetLink(TRUE).SetTextColor(RGB(0, 0, 255)).SetLinkCursor(QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QSignalSpy spy(&link, &CLinkStatic::clicked);
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(spy.count(), 1);
    link.SetLink(FALSE);
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(10, 10));
    // The count stays at 1, so the second click, with link mode off, sent nothing.
    EXPECT_EQ(spy.count(), 1);
    link.SetLinkCursor(std::nullopt);
    EXPECT_EQ(link.cursor().shape(), Qt::ArrowCursor);
}

TEST(BalloonTip, DrawsOnlyWhenShownWithLines)
{
    QImage img(200, 100, QImage::Format_RGB32);
    // Starts from white each time, so a picture from an earlier call can't hide a missing one. The
    // painter ends with the lambda, before the pixels are read.
    auto draw = [&img](const CBalloonTip& tip)
    {
        img.fill(Qt::white);
        QPainter p(&img);
        tip.Draw(&p);
    };
    auto blank = [&img]
    {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
        return true;
    };
    CBalloonTip tip;
    tip.m_nLeft = 10;
    tip.m_nTop = 20;
    draw(tip);
    EXPECT_TRUE(blank()) << "no lines";
    tip.m_lines.Add("Length 12.50 mm");
    tip.m_bShow = FALSE;
    draw(tip);
    EXPECT_TRUE(blank()) << "not shown";
    tip.m_bShow = TRUE;
    draw(tip);
    EXPECT_FALSE(blank());
    // With left 10 and top 20, the point (40, 20) lies on the first row of the box, 30 pixels in
    // from its corner.
    EXPECT_EQ(img.pixel(40, 20), qRgb(0, 0, 0)) << "border on the top edge";
}

TEST(BalloonTip, LinesStackInsideTheBox)
{
    QImage img(300, 100, QImage::Format_RGB32);
    QPainter p(&img);
    CBalloonTip tip;
    tip.SetFont("Verdana", 13, 400, FALSE);
    tip.m_lines.Add("first");
    tip.m_lines.Add("a longer second line");
    tip.m_nLeft = 5;
    tip.m_nTop = 7;
    int lh = tip.LineHeight(&p);
    CRect box = tip.GetRect(&p);
    EXPECT_EQ(box.top, 7);
    EXPECT_EQ(box.left, 5);
    // Each line takes its height plus 2, and there are two lines.
    EXPECT_EQ(box.Height(), 2 * (lh + 2));
    // Measured for the same image the painter draws on, so both use the same resolution. The box
    // is as wide as its longest line plus 10.
    QFontMetrics fm(tip.m_font, &img);
    EXPECT_EQ(box.Width(), fm.horizontalAdvance("a longer second line") + 10);
}
