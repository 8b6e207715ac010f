#pragma once
// The box fixture (1000 mm, formers at 0.05 0.1 0.5 0.9 0.95, nose and tail markers) copied
// into a temporary archive and loaded, for the former tests.
#include "FormerFixture.h"
#include "ProjectTestSupport.h"
#include "TempDir.h"

#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/MessageBox.h"
#include "project/ProjectFolder.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class BoxProjectTest : public ProjectTest
{
protected:
    void TearDown() override
    {
        g_strProjectWorkFolder = "";
        g_strUserDataFolder = "";
    }
    // The named fixture copied into dir's archive, the work folders set there, and loaded;
    // nullptr when the fixtures are not found.
    std::unique_ptr<CProgetto> OpenBox(const char* name = "box_marked")
    {
        namespace fs = std::filesystem;
        const char* root = std::getenv("HOLLAM_FIXTURES");
        EXPECT_NE(root, nullptr);
        if (!root)
            return nullptr;
        fs::create_directories(dir.file("archive"));
        fs::create_directories(dir.file("work"));
        fs::copy(fs::path(root) / "project" / name, dir.file(std::string("archive/") + name));
        g_strProjectWorkFolder = (dir.file("work") + "/").c_str();
        g_strUserDataFolder = g_strProjectWorkFolder;
        return std::make_unique<CProgetto>(CString((dir.file("archive") + "/").c_str()), CString(name), 1);
    }
    // The box fixture loaded and its formers computed.
    std::unique_ptr<CProgetto> LoadBox()
    {
        auto p = OpenBox();
        if (p)
        {
            EXPECT_TRUE(ComputeFormers(*p));
        }
        return p;
    }
    TempDir dir;
};

// The box fixture with every message box answered with OK (the jig preview and the page
// walk tell what the box lacks).
class AnsweredBoxProjectTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        BoxProjectTest::TearDown();
    }
};

// A 400 x 300 full picture in the work folder, the nose at pixel 50 and the tail at 350 on
// the side row 100, set as the project's outline background; false when it cannot be.
inline bool GiveFullPicture(CProgetto& p)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // A grey fuselage about the reference line, to be seen in pictures.
        QPainter painter(&image);
        painter.setPen(QPen(Qt::darkGray, 2));
        painter.setBrush(QColor(200, 200, 200));
        painter.drawEllipse(QRect(50, 80, 300, 40));
        painter.drawLine(0, 100, 399, 100);
    }
    image.setPixel(50, 100, qRgb(255, 0, 0));
    const QByteArray bytes = EncodeImage(image, IMAGE_TYPE_GIF);
    if (bytes.isEmpty() || !p.GetOutlineDrawing())
        return false;
    std::filesystem::create_directories(static_cast<const char*>(g_strProjectWorkFolder));
    WriteWholeFile(std::string(g_strProjectWorkFolder) + kProjectFullViewFile, bytes.toStdString());
    p.ImmagineFullSizePixelCx = 400;
    p.ImmagineFullSizePixelCy = 300;
    p.x1ImmagineFullPixel = 50;
    p.x2ImmagineFullPixel = 350;
    p.yImmagineFullSidePixel = 100;
    p.yImmagineFullTopPixel = 250;
    p.UpdateFullImageMM();
    return p.SetOutlineBackground() && p.GetOutlineDrawing()->background.HasImage();
}
