// Splash window, start panel, About and Language dialogs.
#include "ModalRun.h"
#include "TempDir.h"

#include "controls/LinkStatic.h"
#include "core/Globals.h"
#include "platform/ui/Help.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/MessageBox.h"
#include "shell/DialAbout.h"
#include "shell/DialLanguage.h"
#include "shell/ProgramInfo.h"
#include "shell/SplashWindow.h"
#include "shell/StartPanel.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QTest>
#include <QUrl>

#include <cstdlib>
#include <vector>

namespace
{
// Records the addresses the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler("https", this, "Open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("https"); }
    std::vector<std::string> urls;
public slots:
    void Open(const QUrl& url) { urls.push_back(url.toString().toStdString()); }
};

void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Splash, ShownOnlyWhenEnabledAndOnce)
{
    CSplashWindow::EnableSplashScreen(FALSE);
    CSplashWindow::ShowSplashScreen();
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
    CSplashWindow::EnableSplashScreen(TRUE);
    CSplashWindow::ShowSplashScreen();
    CSplashWindow* splash = CSplashWindow::GetSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), splash->Bitmap().size());
    EXPECT_TRUE(splash->Timer().isActive());
    EXPECT_EQ(splash->Timer().interval(), 10000);
    CSplashWindow::ShowSplashScreen();
    EXPECT_EQ(CSplashWindow::GetSplash(), splash);
    CSplashWindow::HideSplashScreen();
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
    FlushDeletes();
}

TEST(Splash, InputClosesItOnlyAfterTheMainWindowIsShown)
{
    struct Case
    {
        const char* name;
        QEvent::Type type;
        bool mainShown;
        bool closes;
    };
    const Case cases[] = {
        {"key before main window", QEvent::KeyPress, false, false},
        {"key after", QEvent::KeyPress, true, true},
        {"click after", QEvent::MouseButtonPress, true, true},
        {"caption click after", QEvent::NonClientAreaMouseButtonPress, true, true},
        {"mouse move after", QEvent::MouseMove, true, false},
        {"key release after", QEvent::KeyRelease, true, false},
    };
    CSplashWindow::EnableSplashScreen(TRUE);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSplashWindow::ShowSplashScreen();
        ASSERT_NE(CSplashWindow::GetSplash(), nullptr);
        QEvent e(c.type);
        EXPECT_EQ(CSplashWindow::PreTranslateAppMessage(&e, c.mainShown), c.closes ? TRUE : FALSE);
        EXPECT_EQ(CSplashWindow::GetSplash() == nullptr, c.closes);
        CSplashWindow::HideSplashScreen();
        FlushDeletes();
    }
    QEvent key(QEvent::KeyPress);
    EXPECT_FALSE(CSplashWindow::PreTranslateAppMessage(&key, true)) << "no splash, nothing consumed";
}

class StartPanelTest : public ::testing::Test
{
protected:
    void SetUp() override { g_strProgramFolder = dir.path().c_str(); }
    void TearDown() override { g_strProgramFolder.Empty(); }
    TempDir dir;
};

TEST_F(StartPanelTest, GeometryOfTitleAndWebAddress)
{
    CStartPanel panel;
    QImage img(800, 600, QImage::Format_RGB32);
    {
        QPainter p(&img);
        panel.Paint(p, img.size());
    }
    EXPECT_EQ(CStartPanel::TitleTop(600), 396);
    const QRect hotRect = panel.GetHotRect();
    EXPECT_TRUE(hotRect.contains(QRect(QPoint(540, 504), QPoint(739, 533))));
    EXPECT_TRUE(panel.GetImage().isNull());
    EXPECT_EQ(img.pixel(5, 5), qRgb(1, 88, 129));
    // Title and address are painted in their yellows.
    auto hasColour = [&img](QRect area, QRgb colour)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (img.pixel(x, y) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasColour(QRect(300, 393, 440, 50), qRgb(255, 224, 0)));
    EXPECT_TRUE(hasColour(QRect(400, 504, 340, 30), qRgb(255, 255, 0)));
    // The link reacts wherever the address is drawn, its first letters included.
    QRect drawn;
    for (int y = 500; y < 540; ++y)
        for (int x = 0; x < 800; ++x)
            if (img.pixel(x, y) == qRgb(255, 255, 0) || img.pixel(x, y) == qRgb(128, 128, 0))
                drawn |= QRect(x, y, 1, 1);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_TRUE(hotRect.contains(drawn)) << drawn.left() << " " << hotRect.left();
}

TEST_F(StartPanelTest, StartPictureIsDrawnWhenPresent)
{
    // A committed picture: writing one here would load every image plugin.
    const char* fixtures = std::getenv("HOLLAM_FIXTURES");
    if (!fixtures || !*fixtures)
        fixtures = HOLLAM_FIXTURES_DIR;
    WriteWholeFile(dir.file("Sfondo.jpg"), ReadWholeFile(std::string(fixtures) + "/shell/Sfondo.jpg"));
    CStartPanel panel;
    QImage img(400, 300, QImage::Format_RGB32);
    QPainter p(&img);
    panel.Paint(p, img.size());
    EXPECT_EQ(panel.GetImage().size(), QSize(8, 8));
    EXPECT_GT(qRed(img.pixel(4, 4)), 200);
    EXPECT_LT(qBlue(img.pixel(4, 4)), 60);
    EXPECT_EQ(img.pixel(20, 20), qRgb(1, 88, 129));
}

TEST_F(StartPanelTest, WebAddressOpensWhenClicked)
{
    UrlCatcher catcher;
    QMdiArea area;
    area.resize(800, 600);
    CStartPanel panel;
    panel.Attach(&area);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QWidget* vp = area.viewport();
    vp->repaint();
    QPoint hot = panel.GetHotRect().center();
    QTest::mouseMove(vp, hot);
    EXPECT_EQ(vp->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(vp, QPoint(10, 10));
    EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(catcher.urls.empty());
    QTest::mouseClick(vp, Qt::LeftButton, {}, hot);
    EXPECT_EQ(catcher.urls, (std::vector<std::string>{kMakerWebAddress}));
}

// Without a browser the links say so instead of doing nothing.
TEST_F(StartPanelTest, LinksTellWhenNoBrowserStarts)
{
    std::vector<std::string> messages;
    SetMessageBoxHandler(
        [&messages](const CString& text, UINT)
        {
            messages.push_back(text.GetString());
            return IDOK;
        });
    SetWebAddressHandler([](const CString&) { return false; });
    QMdiArea area;
    area.resize(800, 600);
    CStartPanel panel;
    panel.Attach(&area);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    area.viewport()->repaint();
    QTest::mouseClick(area.viewport(), Qt::LeftButton, {}, panel.GetHotRect().center());
    CDialAbout about;
    RunModal(about,
             [&]
             {
                 QTest::mouseClick(about.GetDlgItemAs<CLinkStatic>(CDialAbout::IDC_LINK), Qt::LeftButton, {},
                                   QPoint(5, 5));
                 QTest::keyClick(&about, Qt::Key_Return);
             });
    SetWebAddressHandler({});
    SetMessageBoxHandler({});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find(kMakerWebAddress), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find(kMakerForumAddress), std::string::npos) << messages[1];
}

TEST(About, ShowsVersionRightsAndForumLink)
{
    UrlCatcher catcher;
    CDialAbout about;
    INT_PTR r =
        RunModal(about,
                 [&]
                 {
                     EXPECT_EQ(about.GetDlgItemText(CDialAbout::IDC_VERSION), CString("Hollam Cam 4.04"));
                     EXPECT_EQ(about.GetDlgItemText(CDialAbout::IDC_RIGHTS), CString(kRightsNotice));
                     auto* link = about.GetDlgItemAs<CLinkStatic>(CDialAbout::IDC_LINK);
                     ASSERT_NE(link, nullptr);
                     EXPECT_TRUE(link->IsLink());
                     EXPECT_EQ(link->GetTextColor(), RGB(0, 0, 255));
                     EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
                     QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
                     QTest::keyClick(&about, Qt::Key_Return);
                 });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(catcher.urls, (std::vector<std::string>{kMakerForumAddress}));
}

TEST(Language, StoresTheChosenIndex)
{
    struct Case
    {
        const char* name;
        std::vector<Qt::Key> keys;
        int expected;
        const char* text;
    };
    const Case cases[] = {
        {"English preselected", {}, 1, "English"},
        {"up to Italiano", {Qt::Key_Up}, 0, "Italiano"},
        {"end to Português", {Qt::Key_End}, 5, "Português"},
        {"down twice", {Qt::Key_Down, Qt::Key_Down}, 3, "Francais"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDialLanguage dialog;
        INT_PTR r = RunModal(dialog,
                             [&]
                             {
                                 auto* combo = dialog.GetDlgItemAs<QComboBox>(CDialLanguage::IDC_LANGUAGE);
                                 ASSERT_NE(combo, nullptr);
                                 EXPECT_EQ(combo->count(), 6);
                                 EXPECT_EQ(combo->currentIndex(), 1);
                                 for (Qt::Key k : c.keys)
                                     QTest::keyClick(combo, k);
                                 EXPECT_EQ(combo->currentText().toStdString(), c.text);
                                 QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
                             });
        EXPECT_EQ(r, IDOK);
        EXPECT_EQ(dialog.m_nIndex, c.expected);
    }
}
} // namespace

#include "SplashTest.moc"
