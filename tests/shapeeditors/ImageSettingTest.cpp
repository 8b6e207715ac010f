// The picture calibration dialogs 131 and 548: every readable kind of picture, drawings as
// pictures, the grey rule, calibration with and without turning, crop after calibration,
// the order checks, the reduction at OK and the prompts, driven by mouse events.
#include "ModalRun.h"
#include "TempDir.h"

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfImport.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageOps.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "shapeeditors/ChildViewImage.h"
#include "shapeeditors/DialImageSetting.h"
#include "shapeeditors/ShapeEditors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
bool SaveShot(QWidget* w, const char* name)
{
    QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
    const QPixmap shot = w->grab();
    shot.save(QString("/tmp/") + name);
    return !shot.isNull() && shot.save(QString(HOLLAM_GALLERY_OUTPUT) + name);
}

// A colour photograph-like picture: a gradient with two dark dots at the given pixels.
QImage Photo(int w, int h, QPoint a = QPoint(-10, -10), QPoint b = QPoint(-10, -10))
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(120 + x * 100 / w, 200 - y * 100 / h, 180));
    QPainter p(&image);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(a, 3, 3);
    p.drawEllipse(b, 3, 3);
    return image;
}

class ImageSettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return answer;
            });
        DxfRegisterDrawingSeam();
        // The units list the DXF import names its unit from.
        m_savedUserData = g_strUserDataFolder;
        g_strUserDataFolder = (dir.file("data") + "/").c_str();
        QDir().mkpath(QString::fromStdString(dir.file("data")));
        QFile::copy(QString(std::getenv("HOLLAM_SOURCE_DIR")) + "/resources/seed/Hollam.uni",
                    QString::fromStdString(dir.file("data/Hollam.uni")));
    }
    void TearDown() override
    {
        g_strUserDataFolder = m_savedUserData;
        dialog.reset();
        SetMessageBoxHandler({});
    }
    std::string Write(const QImage& image, const char* name)
    {
        const std::string path = dir.file(name);
        const QByteArray bytes = EncodeImage(image, GetImageTypeFromExt(path.c_str()));
        EXPECT_FALSE(bytes.isEmpty()) << name;
        std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
        return path;
    }
    void Open(const std::string& source, bool former = false)
    {
        target = dir.file(former ? "BackImOrdId1.gif" : "SideView.gif");
        if (former)
            dialog = std::make_unique<CDialFormerImageSetting>(source.c_str(), target.c_str());
        else
            dialog = std::make_unique<CDialImageSetting>(1, source.c_str(), target.c_str());
        dialog->resize(900, 600);
    }
    INT_PTR Run(std::function<void()> actions)
    {
        return RunModal(*dialog,
                        [this, actions]
                        {
                            QApplication::processEvents();
                            view()->FitToWindow();
                            view()->viewport()->repaint();
                            actions();
                        });
    }
    CChildViewImage* view() const { return dialog->GetView(); }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs, Qt::KeyboardModifiers m)
    {
        QWidget* vp = view()->viewport();
        QMouseEvent e(type, QPointF(p), QPointF(vp->mapToGlobal(p)), b, bs, m);
        QApplication::sendEvent(vp, &e);
    }
    // A click on a picture pixel.
    void ClickImage(QPoint pixel, bool shift = false)
    {
        const Qt::KeyboardModifiers m = shift ? Qt::ShiftModifier : Qt::NoModifier;
        const QPoint c = view()->ImageToClient(pixel, true);
        Send(QEvent::MouseMove, c, Qt::NoButton, Qt::NoButton, m);
        Send(QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton, m);
        Send(QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton, m);
    }
    void Press(int id) { dialog->GetDlgItemAs<QPushButton>(id)->click(); }
    CString Status() const
    {
        return CString::FromQString(dialog->GetDlgItemAs<QLabel>(CDialImageSetting::IDC_STATUS)->text());
    }
    bool OkEnabled() const { return dialog->GetDlgItem(IDOK)->isEnabled(); }
    void Calibrate(QPoint a, QPoint b, bool shift = false)
    {
        Press(CDialImageSetting::IDC_CALIBRATE);
        ClickImage(a);
        ClickImage(b, shift);
    }

    TempDir dir;
    std::unique_ptr<CDialImageSetting> dialog;
    std::string target;
    std::vector<std::string> messages;
    int answer = IDYES;
    CString m_savedUserData;
};

TEST_F(ImageSettingTest, EveryReadableKindLoadsAndColourPicturesTurnGrey)
{
    for (const char* name : {"p.png", "p.bmp", "p.jpg", "p.gif", "p.tif", "p.tga", "p.pcx"})
    {
        SCOPED_TRACE(name);
        Open(Write(Photo(120, 80), name));
        Run(
            [&]
            {
                ASSERT_FALSE(view()->m_image.isNull());
                EXPECT_EQ(view()->m_image.size(), QSize(120, 80));
                EXPECT_TRUE(view()->m_image.isGrayscale());
                EXPECT_TRUE(messages.empty());
            });
    }
}

TEST_F(ImageSettingTest, PicturesOfFewColoursKeepThem)
{
    QImage two(60, 40, QImage::Format_Indexed8);
    two.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    two.fill(0);
    for (int x = 0; x < 30; ++x)
        two.setPixel(x, 5, 1);
    Open(Write(two, "two.png"));
    Run(
        [&]
        {
            EXPECT_EQ(view()->m_image.colorCount(), 2);
            EXPECT_FALSE(view()->m_image.isGrayscale());
        });
}

TEST_F(ImageSettingTest, DrawingsAreRasterisedAtAboutFourMillionPixels)
{
    // A .tn1 drawing of a 200 x 100 rectangle's diagonal and a DXF of one line.
    CCadDrawing drawing;
    drawing.SetCurves("", nullptr);
    drawing.curves->AddNew()->SetLine(VERTEX{0, 0, 1}, VERTEX{200, 100, 1}, CAD_OBJ_LINE);
    const std::string tn1 = dir.file("d.tn1");
    ASSERT_TRUE(drawing.SaveFile(tn1.c_str(), FALSE));
    const std::string dxf = dir.file("d.dxf");
    std::ofstream(dxf) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n200.0\n21\n100."
                          "0\n0\nENDSEC\n0\nEOF\n";
    for (const std::string& path : {tn1, dxf})
    {
        SCOPED_TRACE(path);
        Open(path);
        Run(
            [&]
            {
                const QImage& image = view()->m_image;
                ASSERT_FALSE(image.isNull()) << (messages.empty() ? "" : messages[0]);
                EXPECT_TRUE(messages.empty());
                EXPECT_EQ(image.depth(), 1);
                EXPECT_NEAR(static_cast<double>(image.width()) * image.height(), 4e6, 2e4);
                EXPECT_NEAR(static_cast<double>(image.width()) / image.height(), 220.0 / 110.0, 0.01);
            });
    }
}

TEST_F(ImageSettingTest, BadPicturesGiveTheMessageAndAnEmptyView)
{
    const std::string garbage = dir.file("bad.png");
    std::ofstream(garbage) << "not a picture at all";
    const std::string badDxf = dir.file("bad.dxf");
    std::ofstream(badDxf) << "0\nSECTION\n2\nNONSENSE";
    const std::string sources[] = {garbage, Write(Photo(8, 40), "tiny.png"), dir.file("missing.png"), badDxf};
    for (const std::string& source : sources)
    {
        SCOPED_TRACE(source);
        messages.clear();
        Open(source);
        Run(
            [&]
            {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0], LoadResString(64085).GetString());
                EXPECT_TRUE(view()->m_image.isNull());
                Calibrate(QPoint(1, 1), QPoint(5, 1));
                EXPECT_FALSE(OkEnabled());
            });
    }
}

TEST_F(ImageSettingTest, CalibrationTurnsThePictureOnlyWhenItMust)
{
    struct Case
    {
        QPoint nose, tail;
        bool shift;
        UINT message; // 0 none
        bool turned, calibrated;
    };
    const Case cases[] = {
        {QPoint(40, 100), QPoint(300, 100), false, 0, false, true},     // same height
        {QPoint(300, 80), QPoint(40, 140), false, 64082, false, false}, // tail left, other height
        {QPoint(40, 80), QPoint(300, 140), true, 0, false, true},       // Shift: horizontal
        {QPoint(40, 80), QPoint(300, 140), false, 0, true, true},       // slanted: turned
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tail.x());
        messages.clear();
        Open(Write(Photo(400, 220), "p.png"));
        Run(
            [&]
            {
                Calibrate(c.nose, c.tail, c.shift);
                if (c.message)
                {
                    ASSERT_EQ(messages.size(), 1u);
                    EXPECT_EQ(messages[0], LoadResString(c.message).GetString());
                }
                else
                    EXPECT_TRUE(messages.empty());
                EXPECT_EQ(view()->m_image.size() != QSize(400, 220), c.turned);
                EXPECT_EQ(view()->m_bCalibrated, c.calibrated ? 1 : 0);
                EXPECT_EQ(OkEnabled(), c.calibrated);
                if (c.calibrated)
                {
                    EXPECT_NEAR(view()->m_ptFirst.y(), view()->m_ptSecond.y(), 1.0)
                        << "the axis is horizontal";
                }
            });
    }
}

TEST_F(ImageSettingTest, TurningCarriesTheMarkersOntoTheSameFeatures)
{
    const QPoint nose(60, 60), tail(320, 150);
    Open(Write(Photo(400, 220, nose, tail), "p.png"));
    Run(
        [&]
        {
            Calibrate(nose, tail);
            ASSERT_TRUE(view()->m_bCalibrated);
            for (const QPoint p : {view()->m_ptFirst, view()->m_ptSecond})
                EXPECT_LT(qGray(view()->m_image.pixel(p)), 90) << p.x() << "," << p.y();
            // Cropping afterwards keeps them on the dots.
            Press(CDialImageSetting::IDC_CROP);
            EXPECT_EQ(Status(), LoadResString(64078));
            ClickImage(view()->m_ptFirst - QPoint(30, 30));
            EXPECT_EQ(Status(), LoadResString(64079));
            ClickImage(view()->m_ptSecond + QPoint(30, 30));
            for (const QPoint p : {view()->m_ptFirst, view()->m_ptSecond})
                EXPECT_LT(qGray(view()->m_image.pixel(p)), 90) << p.x() << "," << p.y();
            EXPECT_TRUE(SaveShot(dialog.get(), "shapeeditor_131_calibrated.png"));
        });
}

TEST_F(ImageSettingTest, TurnsAndFlipsClearTheCalibrationAndOkWaits)
{
    Open(Write(Photo(300, 200), "p.png"));
    Run(
        [&]
        {
            for (const int command : {CDialImageSetting::IDC_ROTATE_CW, CDialImageSetting::IDC_ROTATE_CCW,
                                      CDialImageSetting::IDC_ROTATE_180, CDialImageSetting::IDC_FLIP_H,
                                      CDialImageSetting::IDC_FLIP_V})
            {
                Calibrate(QPoint(20, 50), QPoint(100, 50));
                ASSERT_TRUE(OkEnabled());
                Press(command);
                EXPECT_FALSE(view()->m_bCalibrated) << command;
                EXPECT_FALSE(OkEnabled()) << command;
                EXPECT_EQ(Status(), LoadResString(64083));
            }
            EXPECT_EQ(view()->m_image.size(), QSize(300, 200)) << "two quarter turns and a half turn";
        });
}

TEST_F(ImageSettingTest, OkReducesLargePicturesAndChecksThePoints)
{
    struct Case
    {
        bool former;
        QSize size;
        QSize saved;
    };
    const Case cases[] = {{false, QSize(3000, 2000), QSize(2449, 1633)},
                          {false, QSize(1000, 1000), QSize(1000, 1000)},
                          {true, QSize(2000, 2000), QSize(1414, 1414)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size.width());
        Open(Write(Photo(c.size.width(), c.size.height()), "big.png"), c.former);
        const INT_PTR result = Run(
            [&]
            {
                const QPoint a(100, 100);
                const QPoint b = c.former ? QPoint(100, 900) : QPoint(900, 100);
                Calibrate(a, b);
                ASSERT_TRUE(OkEnabled());
                Press(IDOK);
            });
        ASSERT_EQ(result, IDOK);
        const QImage saved = LoadImageFile(QString::fromStdString(target), IMAGE_TYPE_GIF);
        EXPECT_EQ(saved.size(), c.saved);
        const double x =
            std::sqrt(std::max(1.0, c.size.width() * c.size.height() * (c.former ? 5e-7 : 2.5e-7)));
        EXPECT_EQ(dialog->m_x1, static_cast<int>(std::lround(100 / x)));
        EXPECT_EQ(c.former ? dialog->m_y2 : dialog->m_x2, static_cast<int>(std::lround(900 / x)));
    }
}

TEST_F(ImageSettingTest, BothDialogsCheckTheOrderOfTheirPoints)
{
    struct Case
    {
        bool former;
        QPoint first, second;
        UINT atClick; // message at the second click, 0 none
        bool okEnds;
    };
    const Case cases[] = {
        {false, QPoint(50, 40), QPoint(53, 40), 0, false},      // too near: 64098 at OK
        {false, QPoint(150, 40), QPoint(50, 40), 64082, false}, // same height, wrong order
        {true, QPoint(80, 150), QPoint(100, 30), 64413, false}, // upper below lower
        {true, QPoint(80, 30), QPoint(80, 32), 0, false},       // too near
        {true, QPoint(80, 30), QPoint(80, 150), 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.second.y());
        messages.clear();
        Open(Write(Photo(300, 200), "p.png"), c.former);
        const INT_PTR result = Run(
            [&]
            {
                Calibrate(c.first, c.second);
                if (c.atClick)
                {
                    ASSERT_FALSE(messages.empty());
                    EXPECT_EQ(messages[0], LoadResString(c.atClick).GetString());
                }
                messages.clear();
                if (!OkEnabled())
                    return;
                Press(IDOK);
                if (!c.okEnds)
                {
                    ASSERT_EQ(messages.size(), 1u);
                    EXPECT_EQ(messages[0], LoadResString(64098).GetString());
                    EXPECT_TRUE(dialog->isVisible());
                }
            });
        EXPECT_EQ(result == IDOK, c.okEnds);
    }
}

TEST_F(ImageSettingTest, PromptsFollowTheClickState)
{
    struct Case
    {
        bool former;
        UINT idle, first, second;
    };
    for (const Case c : {Case{false, 64083, 64080, 64081}, Case{true, 64410, 64411, 64412}})
    {
        Open(Write(Photo(300, 200), "p.png"), c.former);
        Run(
            [&]
            {
                EXPECT_EQ(Status(), LoadResString(c.idle));
                EXPECT_FALSE(OkEnabled());
                Press(CDialImageSetting::IDC_CALIBRATE);
                EXPECT_EQ(Status(), LoadResString(c.first));
                ClickImage(QPoint(40, 40));
                EXPECT_EQ(Status(), LoadResString(c.second));
                // Esc (Cancel) only ends the pending click.
                QTest::keyClick(view(), Qt::Key_Escape);
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_EQ(Status(), LoadResString(c.idle));
                if (c.former)
                    Calibrate(QPoint(40, 40), QPoint(40, 150));
                else
                    Calibrate(QPoint(40, 40), QPoint(250, 40));
                EXPECT_EQ(Status(), LoadResString(64084));
                EXPECT_TRUE(OkEnabled());
                // Now Esc asks, and No keeps the dialog.
                answer = IDNO;
                QTest::keyClick(view(), Qt::Key_Escape);
                ASSERT_FALSE(messages.empty());
                EXPECT_EQ(messages.back(), LoadResString(64072).GetString());
                EXPECT_TRUE(dialog->isVisible());
                answer = IDYES;
                if (c.former)
                {
                    EXPECT_TRUE(SaveShot(dialog.get(), "shapeeditor_548.png"));
                }
            });
    }
}

TEST_F(ImageSettingTest, WheelZoomsBySmallStepsOverTheViewOnly)
{
    Open(Write(Photo(300, 200), "p.png"));
    Run(
        [&]
        {
            const double before = view()->m_dWidth;
            QWidget* vp = view()->viewport();
            const QPoint in = vp->rect().center();
            QWheelEvent inside(QPointF(in), QPointF(vp->mapToGlobal(in)), QPoint(), QPoint(0, 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vp, &inside);
            EXPECT_NEAR(view()->m_dWidth, before * 1.12, 1e-9);
            QWidget* ok = dialog->GetDlgItem(IDOK);
            const QPoint onOk = ok->rect().center();
            QWheelEvent outside(QPointF(onOk), QPointF(ok->mapToGlobal(onOk)), QPoint(), QPoint(0, 120),
                                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(ok, &outside);
            EXPECT_NEAR(view()->m_dWidth, before * 1.12, 1e-9);
        });
}

TEST_F(ImageSettingTest, DisplayTooLargeIsHalvedWithOneMessage)
{
    const std::string source = Write(Photo(800, 600), "p.png");
    Open(source);
    view()->m_canMakeDisplay = [](QSize s) { return s.width() <= 250; };
    Run(
        [&]
        {
            EXPECT_EQ(view()->m_image.size(), QSize(200, 150));
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], LoadResString(64086).GetString());
        });
}

TEST_F(ImageSettingTest, TheSeamHandsBackThePoints)
{
    InstallShapeEditorDialogs();
    CBackgroundImageRequest request;
    request.view = 0;
    request.source = Write(Photo(300, 200), "p.png").c_str();
    request.target = dir.file("TopView.gif").c_str();
    QTimer::singleShot(0,
                       [this]
                       {
                           for (QWidget* w : QApplication::topLevelWidgets())
                               if (auto* d = qobject_cast<CDialImageSetting*>(w); d && d->isVisible())
                               {
                                   EXPECT_EQ(d->windowTitle(), LoadResString(64077).ToQString());
                                   d->GetView()->m_ptFirst = QPoint(20, 60);
                                   d->GetView()->m_ptSecond = QPoint(220, 60);
                                   d->GetView()->m_bCalibrated = 1;
                                   d->UpdatePrompt();
                                   d->GetDlgItemAs<QPushButton>(IDOK)->click();
                               }
                       });
    EXPECT_EQ(ShapeEditorDialogs().backgroundImage(request), IDOK);
    EXPECT_EQ(request.x1, 20);
    EXPECT_EQ(request.x2, 220);
    EXPECT_EQ(request.y2, 60);
    EXPECT_TRUE(QFile::exists(request.target.ToQString()));
    ShapeEditorDialogs() = CShapeEditorDialogs();
}
} // namespace
