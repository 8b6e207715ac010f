// The owner-drawn buttons, clicked and looked at as a user would.
#include "controls/ColorButton.h"
#include "controls/GradientButton.h"
#include "controls/HoverButton.h"
#include "controls/MappedBitmapButton.h"
#include "controls/ResImages.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// These ids exist only between SetUp and TearDown. The tests use 4999, which is not registered
// here, as the id of an image that cannot be read.
constexpr UINT kRedIcon = 5001;
constexpr UINT kBlueIcon = 5002;
constexpr UINT kFrames = 5003;
constexpr UINT kStates = 5004;
constexpr UINT kSnapBitmap = 5005;

QImage Solid(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}

// Registers small images made of plain colours and gives the buttons a visible parent window.
// Because the colours are exact, a test can tell which image a button drew by looking for single
// pixel values.
class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterResImage(kRedIcon, Solid(16, 16, QColor(200, 0, 0)));
        RegisterResImage(kBlueIcon, Solid(16, 16, QColor(0, 0, 200)));
        // A strip of three 32 pixel frames. The hover button test expects red when idle, green
        // when pressed and blue when hovered, so the order of the colours here matters.
        QImage frames(96, 32, QImage::Format_RGB32);
        for (int i = 0; i < 3; ++i)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    frames.setPixelColor(i * 32 + x, y, i == 0 ? Qt::red : i == 1 ? Qt::green : Qt::blue);
        RegisterResImage(kFrames, frames);
        // Four 16 by 10 states side by side, each in one shade. The mapped button replaces these
        // shades with palette colours, for instance black with the button text colour, so they
        // must match exactly.
        QImage states(64, 10, QImage::Format_RGB32);
        const QColor quarter[] = {QColor(0, 0, 0), QColor(128, 128, 128), QColor(192, 192, 192),
                                  QColor(255, 255, 255)};
        for (int i = 0; i < 4; ++i)
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 16; ++x)
                    states.setPixelColor(i * 16 + x, y, quarter[i]);
        RegisterResImage(kStates, states);
        // A black square of 6 by 6 pixels on magenta, the colour the gradient button is told to
        // treat as transparent.
        QImage snap = Solid(12, 12, QColor(255, 0, 255));
        for (int y = 3; y < 9; ++y)
            for (int x = 3; x < 9; ++x)
                snap.setPixelColor(x, y, QColor(0, 0, 0));
        RegisterResImage(kSnapBitmap, snap);
        m_window.resize(300, 200);
        m_window.show();
        // Waits until the window is really on screen before any pointer event is sent. A fatal
        // failure in SetUp makes googletest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // The pointer where an earlier test left it must not hover a button of this one.
        QTest::mouseMove(&m_window, QPoint(m_window.width() - 1, m_window.height() - 1));
    }
    // The image registry outlives the fixture, so the ids are removed for the tests that follow.
    void TearDown() override
    {
        for (UINT id : {kRedIcon, kBlueIcon, kFrames, kStates, kSnapBitmap})
            UnregisterResImage(id);
    }
    static QImage Look(QWidget* w) { return w->grab().toImage(); }

    QWidget m_window;
};

// Pixels that differ between two looks of the same widget.
int Differences(const QImage& a, const QImage& b)
{
    // Images of different size cannot be compared pixel by pixel, so all pixels of the first count
    // as different.
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Looks for an exact match, alpha included. A blended or smoothed pixel does not count, which is
// why the tests search for the solid colours of the registered images.
bool Has(const QImage& image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}
} // namespace

TEST_F(ButtonTest, ColorButtonGreyIconUntilPressed)
{
    CColorButton button(&m_window);
    button.setGeometry(10, 10, 100, 30);
    button.show();
    // The second argument describes the icon of the idle button: -2 asks for a grey copy of the
    // first, 0 for no separate icon, and any other value is an icon id. The first icon appears
    // when the button is pressed. The result is 0 on success and 1 on failure.
    EXPECT_EQ(button.SetIcon(kRedIcon, static_cast<UINT>(-2)), 0);
    button.SetFlat(FALSE, TRUE);
    // The icon is pure red, so only the red weight counts: 0.299 * 200 = 59.8, cut to 59. Rounding
    // to 60 would miss the exact pixel search.
    const int grey = static_cast<int>(0.299 * 200);
    EXPECT_TRUE(Has(Look(&button), QColor(grey, grey, grey)));
    EXPECT_FALSE(Has(Look(&button), QColor(200, 0, 0)));
    button.setDown(true);
    EXPECT_TRUE(Has(Look(&button), QColor(200, 0, 0)));
    button.setDown(false);

    EXPECT_EQ(button.SetIcon(kRedIcon, 0), 0);
    EXPECT_TRUE(Has(Look(&button), QColor(200, 0, 0)));
    button.setDown(true);
    EXPECT_TRUE(Has(Look(&button), QColor(200, 0, 0)));
    button.setDown(false);

    EXPECT_EQ(button.SetIcon(kRedIcon, kBlueIcon), 0);
    // The button is not pressed, so the second icon is the one on show.
    EXPECT_TRUE(Has(Look(&button), QColor(0, 0, 200)));

    EXPECT_EQ(button.SetIcon(4999, 0), 1) << "an icon that cannot be read";
    EXPECT_EQ(button.SetIcon(kRedIcon, 4999), 1);
    // The red icon of the last call could be read, but the failed partner makes the whole pair go.
    EXPECT_FALSE(Has(Look(&button), QColor(200, 0, 0))) << "both icons were dropped";
}

TEST_F(ButtonTest, GreyCopyKeepsBlackAndTheMask)
{
    QImage icon(3, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(0, 0, 0, 255));
    icon.setPixel(1, 0, qRgba(100, 150, 200, 255));
    // A fully transparent pixel. Only its alpha is checked afterwards, because its colour is never
    // visible.
    icon.setPixel(2, 0, qRgba(255, 255, 255, 0));
    const QImage grey = CColorButton::GreyCopy(icon);
    EXPECT_EQ(grey.pixel(0, 0), qRgba(0, 0, 0, 255));
    // 29.9 + 88.05 + 22.8 = 140.75, cut to 140. The sum must be cut once at the end; cutting each
    // part first would give 29 + 88 + 22 = 139.
    const int v = static_cast<int>(0.299 * 100 + 0.587 * 150 + 0.114 * 200);
    EXPECT_EQ(grey.pixel(1, 0), qRgba(v, v, v, 255));
    EXPECT_EQ(qAlpha(grey.pixel(2, 0)), 0);
}

TEST_F(ButtonTest, CheckBoxTemplateTogglesOnEveryClick)
{
    CColorButton check(&m_window, BS_AUTOCHECKBOX);
    check.setGeometry(10, 50, 100, 30);
    check.show();
    ASSERT_TRUE(check.IsCheckBox());
    EXPECT_EQ(check.GetCheck(), 0);
    QTest::mouseClick(&check, Qt::LeftButton);
    EXPECT_EQ(check.GetCheck(), 1);
    EXPECT_TRUE(check.hasFocus());
    // The box is checked at this point, so two toggles bring it back to 1; a double click handled
    // as one click would leave 0.
    QTest::mouseDClick(&check, Qt::LeftButton);
    EXPECT_EQ(check.GetCheck(), 1) << "a double click is two clicks";
    check.SetCheck(0);
    EXPECT_EQ(check.GetCheck(), 0);
    // Values other than 0 and 1 are not simply taken as true: from 0, SetCheck(2) gives 1, and
    // SetCheck(7) then gives 0.
    check.SetCheck(2);
    EXPECT_EQ(check.GetCheck(), 1);
    check.SetCheck(7);
    EXPECT_EQ(check.GetCheck(), 0);

    CColorButton push(&m_window);
    QTest::mouseClick(&push, Qt::LeftButton);
    push.SetCheck(1);
    EXPECT_EQ(push.GetCheck(), 0) << "a push button has no check state";
}

TEST_F(ButtonTest, DefaultButtonShowsABlackFrame)
{
    CColorButton def(&m_window, BS_DEFPUSHBUTTON);
    CColorButton plain(&m_window);
    for (CColorButton* b : {&def, &plain})
    {
        b->SetFlat(FALSE, TRUE);
        b->resize(80, 26);
        b->show();
        // Takes the focus away so that a focus mark cannot affect the pixels compared below.
        b->clearFocus();
    }
    EXPECT_TRUE(def.IsDefault());
    EXPECT_EQ(Look(&def).pixelColor(0, 0), QColor(Qt::black));
    // The last pixel of the 80 by 26 button. Together with (0, 0) it shows that the frame reaches
    // opposite corners.
    EXPECT_EQ(Look(&def).pixelColor(79, 25), QColor(Qt::black));
    EXPECT_NE(Look(&plain).pixelColor(0, 0), QColor(Qt::black));
    // The style can change after creation, and the frame must follow it in both directions.
    plain.SetButtonStyle(BS_DEFPUSHBUTTON);
    EXPECT_EQ(Look(&plain).pixelColor(0, 0), QColor(Qt::black));
    def.SetButtonStyle(BS_PUSHBUTTON);
    EXPECT_FALSE(def.IsDefault());
}

TEST_F(ButtonTest, FlatButtonHighlightsOnHover)
{
    CColorButton flat(&m_window);
    flat.setText("Apply");
    flat.resize(80, 26);
    flat.show();
    // The offscreen pointer may rest on the new button: start from outside.
    QEvent away(QEvent::Leave);
    QApplication::sendEvent(&flat, &away);
    const QImage idle = Look(&flat);
    // The event is sent straight to the button, so the hover state does not depend on where the
    // real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), flat.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&flat, &enter);
    EXPECT_TRUE(flat.IsMouseOver());
    EXPECT_GT(Differences(Look(&flat), idle), 0) << "the raised border while hovered";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&flat, &leave);
    EXPECT_FALSE(flat.IsMouseOver());
    // Zero differences means that leaving restores the idle look completely, with no part of the
    // raised border left.
    EXPECT_EQ(Differences(Look(&flat), idle), 0);
    // Hovering shows the coloured icon over the grey one; a disabled button shows neither.
    flat.SetIcon(kRedIcon, static_cast<UINT>(-2));
    EXPECT_FALSE(Has(Look(&flat), QColor(200, 0, 0)));
    QApplication::sendEvent(&flat, &enter);
    EXPECT_TRUE(Has(Look(&flat), QColor(200, 0, 0)));
    // Disabling has to end the hover state by itself, since no leave event is sent here.
    flat.setEnabled(false);
    EXPECT_FALSE(flat.IsMouseOver());
    EXPECT_FALSE(Has(Look(&flat), QColor(200, 0, 0)));
}

TEST_F(ButtonTest, GradientCheckButtonPushedInAndBoldWhileChecked)
{
    CGradientButton snap(&m_window);
    snap.setText("SNAP");
    snap.setGeometry(10, 90, 90, 24);
    snap.show();
    snap.SetButtonType(CGradientButton::kCheckPushButton);
    snap.SetTextStyle(CGradientButton::kCaptionLeft);
    snap.SetBitmap(kSnapBitmap, RGB(255, 0, 255));
    // The unchecked look serves as reference: the first click must change it and the second must
    // bring it back pixel for pixel.
    const QImage up = Look(&snap);
    EXPECT_FALSE(Has(up, QColor(255, 0, 255))) << "the key colour is transparent";
    EXPECT_TRUE(Has(up, QColor(0, 0, 0)));
    QTest::mouseClick(&snap, Qt::LeftButton);
    EXPECT_TRUE(snap.GetCheck());
    EXPECT_GT(Differences(Look(&snap), up), 0);
    QTest::mouseClick(&snap, Qt::LeftButton);
    EXPECT_FALSE(snap.GetCheck());
    EXPECT_EQ(Differences(Look(&snap), up), 0);

    snap.SetCheck(TRUE);
    snap.SetButtonType(CGradientButton::kPushButton);
    EXPECT_FALSE(snap.GetCheck()) << "another type clears the check";
    // Once the type is a plain push button, neither SetCheck nor a click may set the check again.
    snap.SetCheck(TRUE);
    EXPECT_FALSE(snap.GetCheck());
    QTest::mouseClick(&snap, Qt::LeftButton);
    EXPECT_FALSE(snap.GetCheck());

    snap.SetTextStyle(9);
    snap.setEnabled(false);
    const QImage disabled = Look(&snap);
    EXPECT_FALSE(Has(disabled, QColor(0, 0, 0))) << "a disabled bitmap is embossed";
}

TEST_F(ButtonTest, HoverButtonShowsOneFramePerState)
{
    CHoverButton button(&m_window);
    // Placed before loading, because LoadBitmap changes the size to one frame, 96 / 3 = 32 pixels
    // wide, and must leave the position alone.
    button.move(150, 20);
    button.show();
    QEvent away(QEvent::Leave);
    QApplication::sendEvent(&button, &away);
    ASSERT_TRUE(button.LoadBitmap(kFrames));
    EXPECT_EQ(button.size(), QSize(32, 32));
    EXPECT_EQ(button.pos(), QPoint(150, 20));
    EXPECT_EQ(Look(&button).pixelColor(10, 10), QColor(Qt::red));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(Look(&button).pixelColor(10, 10), QColor(Qt::blue));
    // The button is still hovered here, so the green frame shows that pressed wins over hovered.
    button.setDown(true);
    EXPECT_EQ(Look(&button).pixelColor(10, 10), QColor(Qt::green));
    button.setDown(false);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(Look(&button).pixelColor(10, 10), QColor(Qt::red));
    EXPECT_FALSE(button.LoadBitmap(4999));

    const CString tip("Zoom extents");
    button.SetToolTipText(&tip, TRUE);
    EXPECT_EQ(button.toolTip(), "Zoom extents");
    // With FALSE the tip is removed, although the same text is passed.
    button.SetToolTipText(&tip, FALSE);
    EXPECT_TRUE(button.toolTip().isEmpty());
}

TEST_F(ButtonTest, MappedBitmapButtonFollowsTheSystemColours)
{
    // Stands for the control in a dialog template: AutoLoad finds it by its object name and takes
    // over its name and position. The size comes from the bitmap instead, 64 / 4 = 16 by 10, not
    // from the 60 by 30 given here.
    auto* placeholder = new QWidget(&m_window);
    placeholder->setObjectName("1501");
    placeholder->setGeometry(200, 100, 60, 30);
    CMappedBitmapButton button;
    // No child has the name 1502, so AutoLoad reports failure. The same button can still be loaded
    // afterwards.
    EXPECT_FALSE(button.AutoLoad(1502, &m_window, kStates));
    ASSERT_TRUE(button.AutoLoad(1501, &m_window, kStates));
    EXPECT_EQ(button.objectName(), "1501");
    EXPECT_EQ(button.geometry(), QRect(200, 100, 16, 10));
    ASSERT_EQ(button.GetImageCount(), 4);
    const QPalette pal = button.palette();
    EXPECT_EQ(button.GetImage(0).toImage().pixelColor(0, 0), pal.color(QPalette::ButtonText));
    EXPECT_EQ(button.GetImage(2).toImage().pixelColor(0, 0), pal.color(QPalette::Button));

    QPalette changed = pal;
    changed.setColor(QPalette::ButtonText, QColor(10, 120, 30));
    // Setting the palette alone must recolour the images from the original shades; the bitmap is
    // not loaded again.
    button.setPalette(changed);
    EXPECT_EQ(button.GetImage(0).toImage().pixelColor(0, 0), QColor(10, 120, 30));
    EXPECT_EQ(Look(&button).pixelColor(3, 3), QColor(10, 120, 30));

    button.setEnabled(false);
    EXPECT_EQ(Look(&button).pixelColor(3, 3), changed.color(QPalette::Light)) << "the disabled image";
    EXPECT_FALSE(button.LoadBitmap(4999));
    // A failed load also drops the four images that were there before, so the count is 0 and not
    // 4.
    EXPECT_EQ(button.GetImageCount(), 0);
}
