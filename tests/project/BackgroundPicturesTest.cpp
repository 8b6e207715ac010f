// The side and top pictures composed into the full background: scales, placeholder bands,
// depth, damaged files, the millimetre calibration and the outline fits.
#include "GalleryCompare.h"
#include "ProjectTestSupport.h"
#include "TempDir.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"
#include "project/ProjectFolder.h"

#include <QPainter>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Black and white: white with black marks at the nose and the tail.
QImage MonoPicture(int w, int h, CProjectPoint nose, CProjectPoint tail)
{
    QImage img(w, h, QImage::Format_Mono);
    img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    img.fill(1);
    img.setPixel(nose.x, nose.y, 0);
    img.setPixel(tail.x, tail.y, 0);
    return img;
}

// Colour: white with a pure red nose mark and a blue corner, so more than two colours.
QImage ColourPicture(int w, int h, CProjectPoint nose)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(nose.x, nose.y, qRgb(255, 0, 0));
    img.setPixel(w - 1, h - 1, qRgb(0, 0, 255));
    return img;
}

class Pictures : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        g_strProjectWorkFolder = dir.path().c_str();
        p.LunghezzaMM = 500;
        p.AltezzaApproxMM = 100;
        p.LarghezzaApproxMM = 60;
    }
    void TearDown() override { g_strProjectWorkFolder = ""; }

    void Write(const char* name, const QImage& image)
    {
        const QByteArray bytes = EncodeImage(image, IMAGE_TYPE_GIF);
        ASSERT_FALSE(bytes.isEmpty());
        WriteWholeFile(dir.file(name), bytes.toStdString());
    }
    void Side(const QImage& image, CProjectPoint nose, CProjectPoint tail)
    {
        Write(kProjectSideViewFile, image);
        p.Punto1ImmagineSidePixel = nose;
        p.Punto2ImmagineSidePixel = tail;
    }
    void Top(const QImage& image, CProjectPoint nose, CProjectPoint tail)
    {
        Write(kProjectTopViewFile, image);
        p.Punto1ImmagineTopPixel = nose;
        p.Punto2ImmagineTopPixel = tail;
    }
    QImage Full() const { return LoadImageFile(QString::fromStdString(dir.file(kProjectFullViewFile)), 0); }
    bool FullExists() const { return fs::exists(dir.file(kProjectFullViewFile)); }
    // Bits of the full GIF's colour table: 1 for black and white, 8 for grey.
    int FullTableBits() const
    {
        const std::string bytes = ReadWholeFile(dir.file(kProjectFullViewFile));
        return bytes.size() > 10 && (bytes[10] & 0x80) ? (bytes[10] & 7) + 1 : 0;
    }
    // Grey level of the full picture at a pixel.
    int GreyAt(int x, int y) const { return qGray(Full().pixel(x, y)); }

    TempDir dir;
    CProgetto p;
};

struct Layout
{
    int w, h, x1, x2, sideRow, topRow;
};

void ExpectLayout(const CProgetto& p, const Layout& l)
{
    EXPECT_EQ(p.ImmagineFullSizePixelCx, l.w);
    EXPECT_EQ(p.ImmagineFullSizePixelCy, l.h);
    EXPECT_EQ(p.x1ImmagineFullPixel, l.x1);
    EXPECT_EQ(p.x2ImmagineFullPixel, l.x2);
    EXPECT_EQ(p.yImmagineFullSidePixel, l.sideRow);
    EXPECT_EQ(p.yImmagineFullTopPixel, l.topRow);
}
} // namespace

// 0.5 and 2 mm a pixel for a 500 mm fuselage: the coarser picture is enlarged four times,
// whichever view it is, so that nose to tail measures 1000 pixels in the full picture.
TEST_F(Pictures, TheCoarserPictureIsEnlargedToTheFinerScale)
{
    struct Case
    {
        bool sideFine;
        Layout layout;
        CProjectPoint sideMark, topMark;
    };
    const Case cases[] = {
        // side 0.5 mm/px as is; the top's nose (25, 50) becomes (100, 200), 460 rows down.
        {true, {1200, 860, 100, 1100, 300, 660}, {100, 300}, {100, 660}},
        // top 0.5 mm/px as is; the side's nose (25, 50) becomes (100, 200).
        {false, {1200, 860, 100, 1100, 200, 760}, {100, 200}, {100, 760}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sideFine ? "fine side" : "fine top");
        const QImage fine = MonoPicture(1200, 400, {100, 300}, {1100, 300});
        const QImage coarse = MonoPicture(300, 100, {25, 50}, {275, 50});
        if (c.sideFine)
        {
            Side(fine, {100, 300}, {1100, 300});
            Top(coarse, {25, 50}, {275, 50});
        }
        else
        {
            Side(coarse, {25, 50}, {275, 50});
            Top(fine, {100, 300}, {1100, 300});
        }
        ASSERT_TRUE(p.ComposeFullBackgroundImage(true));
        ExpectLayout(p, c.layout);
        EXPECT_EQ(p.x2ImmagineFullPixel - p.x1ImmagineFullPixel, 1000);
        // The marks sit at the composed reference points; the enlarged one covers 4 x 4.
        EXPECT_EQ(GreyAt(c.sideMark.x, c.sideMark.y), 0);
        EXPECT_EQ(GreyAt(c.topMark.x, c.topMark.y), 0);
        const CProjectPoint enlarged = c.sideFine ? c.topMark : c.sideMark;
        EXPECT_EQ(GreyAt(enlarged.x + 3, enlarged.y + 3), 0);
        EXPECT_EQ(GreyAt(enlarged.x + 4, enlarged.y + 4), 255);
        EXPECT_EQ(GreyAt(600, 320), 255);
    }
}

// A missing view becomes a white band of twice the approximate height (width) with its
// reference in the middle.
TEST_F(Pictures, ASinglePictureGetsAPlaceholderBandForTheOtherView)
{
    struct Case
    {
        bool side;
        Layout layout;
    };
    const Case cases[] = {
        // The side-only example: Ht = 2 x 60 / 0.5 = 240, g = 60, top row 120 + 60 + 400.
        {true, {1200, 700, 100, 1100, 300, 580}},
        // Top only: Hs = 2 x 100 / 0.5 = 400 with its reference at 200.
        {false, {1200, 860, 100, 1100, 200, 760}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.side ? "side only" : "top only");
        fs::remove(dir.file(kProjectSideViewFile));
        fs::remove(dir.file(kProjectTopViewFile));
        const QImage pic = MonoPicture(1200, 400, {100, 300}, {1100, 300});
        if (c.side)
            Side(pic, {100, 300}, {1100, 300});
        else
            Top(pic, {100, 300}, {1100, 300});
        ASSERT_TRUE(p.ComposeFullBackgroundImage(true));
        ExpectLayout(p, c.layout);
        EXPECT_EQ(p.SideImageLoaded, c.side ? 1 : 0);
        EXPECT_EQ(p.TopImageLoaded, c.side ? 0 : 1);
        EXPECT_EQ(Full().size(), QSize(c.layout.w, c.layout.h));
    }
}

TEST_F(Pictures, TheSideOnlyExampleInMillimetres)
{
    Side(MonoPicture(1200, 400, {100, 300}, {1100, 300}), {100, 300}, {1100, 300});
    ASSERT_TRUE(p.ComposeFullBackgroundImage(true));
    p.UpdateFullImageMM();
    EXPECT_DOUBLE_EQ(p.x1ImmagineFullMM, 50);
    EXPECT_DOUBLE_EQ(p.x2ImmagineFullMM, 550);
    EXPECT_DOUBLE_EQ(p.yImmagineFullTopMM, 0.5 * (700 - 580));
    EXPECT_DOUBLE_EQ(p.yImmagineFullSideMM, 0.5 * (700 - 300));
    EXPECT_DOUBLE_EQ(p.GetFullImageMMPerPixel(), 0.5);

    EXPECT_FALSE(p.SetOutlineBackground());
    p.OutlineDrawing = std::make_unique<CCadDrawing>();
    ASSERT_TRUE(p.SetOutlineBackground());
    const CBackgroundImage& b = p.OutlineDrawing->background;
    ASSERT_TRUE(b.HasImage());
    EXPECT_DOUBLE_EQ(b.imageRect.Width(), 600);
    EXPECT_DOUBLE_EQ(b.imageRect.Height(), 350);
}

TEST_F(Pictures, WithoutPicturesThereIsNoFullPicture)
{
    WriteWholeFile(dir.file(kProjectFullViewFile), "old");
    ASSERT_TRUE(p.ComposeFullBackgroundImage(true));
    EXPECT_FALSE(FullExists());
    EXPECT_EQ(p.ImmagineFullSizePixelCx, 0);
    EXPECT_EQ(p.ImmagineFullSizePixelCy, 0);
    p.UpdateFullImageMM();
    EXPECT_EQ(p.x1ImmagineFullMM, 0);
    EXPECT_EQ(p.x2ImmagineFullMM, 500);
    EXPECT_EQ(p.yImmagineFullTopMM, 0);
    EXPECT_EQ(p.yImmagineFullSideMM, 100 + 30);
    p.OutlineDrawing = std::make_unique<CCadDrawing>();
    EXPECT_TRUE(p.SetOutlineBackground());
    EXPECT_FALSE(p.OutlineDrawing->background.HasImage());
}

// The scale divides by nose-to-tail: a picture whose nose and tail share x is no picture.
TEST_F(Pictures, ACalibrationWithoutLengthCountsAsNoPicture)
{
    Side(MonoPicture(1200, 400, {100, 300}, {1100, 300}), {100, 300}, {100, 300});
    ASSERT_TRUE(p.ComposeFullBackgroundImage(true));
    EXPECT_EQ(p.SideImageLoaded, 0);
    EXPECT_EQ(p.ImmagineFullSizePixelCx, 0);
    EXPECT_FALSE(FullExists());

    // Beside a good top picture only the top is composed.
    Top(MonoPicture(1200, 400, {100, 300}, {1100, 300}), {100, 300}, {1100, 300});
    ASSERT_TRUE(p.ComposeFullBackgroundImage(true));
    ExpectLayout(p, {1200, 860, 100, 1100, 200, 760});

    // A stored full picture whose nose and tail share x has no millimetre calibration.
    p.x1ImmagineFullPixel = p.x2ImmagineFullPixel = 100;
    p.UpdateFullImageMM();
    EXPECT_EQ(p.x1ImmagineFullMM, 0);
    EXPECT_EQ(p.x2ImmagineFullMM, 500);
    EXPECT_EQ(p.yImmagineFullSideMM, 130);
    EXPECT_EQ(p.GetFullImageMMPerPixel(), 0);
}

// Reference points and a stored full calibration at the ends of int: the points are
// clamped into their picture with a message, and no difference of them overflows.
TEST_F(Pictures, ReferencePointsAtTheEndsOfIntAreClamped)
{
    std::vector<std::string> messages;
    SetMessageBoxHandler(
        [&messages](const CString& text, UINT)
        {
            messages.push_back(text.GetString());
            return IDOK;
        });
    Side(MonoPicture(1200, 400, {100, 300}, {1100, 300}), {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN});
    const bool composed = p.ComposeFullBackgroundImage(true);
    SetMessageBoxHandler({});
    ASSERT_TRUE(composed);
    EXPECT_EQ(p.Punto1ImmagineSidePixel.x, 0);
    EXPECT_EQ(p.Punto1ImmagineSidePixel.y, 400);
    EXPECT_EQ(p.Punto2ImmagineSidePixel.x, 1200);
    EXPECT_EQ(p.Punto2ImmagineSidePixel.y, 0);
    EXPECT_EQ(p.x2ImmagineFullPixel - p.x1ImmagineFullPixel, 1200);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(kProjectSideViewFile), std::string::npos) << messages[0];

    p.x1ImmagineFullPixel = INT_MIN;
    p.x2ImmagineFullPixel = INT_MAX;
    p.yImmagineFullSidePixel = INT_MIN;
    p.ImmagineFullSizePixelCy = INT_MAX;
    p.UpdateFullImageMM();
    EXPECT_TRUE(std::isfinite(p.yImmagineFullSideMM));
    EXPECT_GT(p.GetFullImageMMPerPixel(), 0);
}

TEST_F(Pictures, TwoColourPicturesGiveOneBitAndColourGivesGrey)
{
    struct Case
    {
        const char* name;
        bool colourTop;
        int tableBits;
    };
    const Case cases[] = {{"black and white", false, 1}, {"one colour picture", true, 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Side(MonoPicture(1200, 400, {100, 300}, {1100, 300}), {100, 300}, {1100, 300});
        Top(c.colourTop ? ColourPicture(1200, 400, {100, 300})
                        : MonoPicture(1200, 400, {100, 300}, {1100, 300}),
            {100, 300}, {1100, 300});
        ASSERT_TRUE(p.ComposeFullBackgroundImage(true));
        EXPECT_EQ(FullTableBits(), c.tableBits);
        const QImage full = Full();
        EXPECT_EQ(qGray(full.pixel(100, 300)), 0);
        // Red keeps its grey level in the grey picture.
        EXPECT_EQ(qGray(full.pixel(100, p.yImmagineFullTopPixel)), c.colourTop ? qGray(qRgb(255, 0, 0)) : 0);
    }
}

// A picture file that is there but cannot be read fails the composition instead of being
// taken for a missing view; a header claiming more pixels than allowed is refused before
// they are allocated.
TEST_F(Pictures, DamagedPicturesFailTheComposition)
{
    std::string gif = EncodeImage(MonoPicture(100, 50, {10, 20}, {90, 20}), IMAGE_TYPE_GIF).toStdString();
    // The largest screen a GIF can claim: 65535 x 65535.
    std::string huge = gif;
    huge[6] = huge[7] = huge[8] = huge[9] = '\xff';
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"empty", ""},
                          {"garbage", "this is no picture at all"},
                          {"cut after the header", gif.substr(0, 16)},
                          {"claims 65535 x 65535", huge}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove(dir.file(kProjectSideViewFile));
        Top(MonoPicture(1200, 400, {100, 300}, {1100, 300}), {100, 300}, {1100, 300});
        ASSERT_TRUE(p.ComposeFullBackgroundImage(true));
        ASSERT_TRUE(FullExists());
        WriteWholeFile(dir.file(kProjectSideViewFile), c.bytes);
        p.Punto1ImmagineSidePixel = {10, 20};
        p.Punto2ImmagineSidePixel = {90, 20};
        EXPECT_FALSE(p.ComposeFullBackgroundImage(true));
        EXPECT_EQ(p.ImmagineFullSizePixelCx, 0);
        EXPECT_EQ(p.ImmagineFullSizePixelCy, 0);
        EXPECT_FALSE(FullExists());
    }
}

// Headers claiming more pixels than allowed are refused from the header, for the types Qt
// reads and for ours; the same files with their true size load.
TEST_F(Pictures, HeadersClaimingTooManyPixelsAreRefused)
{
    // A 1-bit BMP header of 100 000 x 100 000 pixels without pixel data.
    std::string bmp(62, '\0');
    const auto put = [](std::string& bytes, size_t at, unsigned v, int count)
    {
        for (int i = 0; i < count; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(bmp, 2, 62, 4);
    put(bmp, 10, 62, 4);
    put(bmp, 14, 40, 4);
    put(bmp, 18, 100000, 4);
    put(bmp, 22, 100000, 4);
    put(bmp, 26, 1, 2);
    put(bmp, 28, 1, 2);
    put(bmp, 58, 0xffffff, 4);
    const QImage small = MonoPicture(40, 20, {1, 1}, {30, 1}).convertToFormat(QImage::Format_RGB32);
    const std::string tga = EncodeImage(small, IMAGE_TYPE_TGA).toStdString();
    const std::string pcx = EncodeImage(small, IMAGE_TYPE_PCX).toStdString();
    std::string hugeTga = tga, hugePcx = pcx;
    put(hugeTga, 12, 0xffff, 2);
    put(hugeTga, 14, 0xffff, 2);
    put(hugePcx, 4, 0, 2);
    put(hugePcx, 6, 0, 2);
    put(hugePcx, 8, 0xffff, 2);
    put(hugePcx, 10, 0xffff, 2);
    struct Case
    {
        const char* file;
        const std::string& bytes;
        bool loads;
    };
    const Case cases[] = {{"big.bmp", bmp, false},
                          {"big.tga", hugeTga, false},
                          {"big.pcx", hugePcx, false},
                          {"small.tga", tga, true},
                          {"small.pcx", pcx, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        ASSERT_GT(c.bytes.size(), 18u);
        WriteWholeFile(dir.file(c.file), c.bytes);
        int w = -1, h = -1;
        EXPECT_EQ(CProgetto::GetPictureSize(dir.file(c.file).c_str(), &w, &h), c.loads);
        EXPECT_EQ(w, c.loads ? 40 : 0);
        EXPECT_EQ(h, c.loads ? 20 : 0);
        QImage image;
        EXPECT_EQ(CProgetto::LoadPicture(image, dir.file(c.file).c_str()), c.loads);
        EXPECT_EQ(image.isNull(), !c.loads);
    }
}

TEST_F(Pictures, ResamplingKeepsTheNearestPixel)
{
    struct Case
    {
        const char* name;
        int tailX;
        QSize size;
        CProjectPoint nose, tail;
    };
    // 250 px nose to tail measure 2 mm a pixel: at 0.5 four times larger; 800 px only 1.25.
    const Case cases[] = {{"four times", 251, {8, 4}, {4, 0}, {1004, 0}},
                          {"same scale", 1001, {2, 1}, {1, 0}, {1001, 0}},
                          {"within a pixel", 801, {2, 1}, {1, 0}, {801, 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QImage img(2, 1, QImage::Format_Indexed8);
        img.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
        img.setPixel(0, 0, 0);
        img.setPixel(1, 0, 1);
        CProjectPoint nose{1, 0}, tail{c.tailX, 0};
        ASSERT_TRUE(p.ResamplePicture(img, 0.5, &nose, &tail));
        EXPECT_EQ(img.size(), c.size);
        EXPECT_EQ(nose.x, c.nose.x);
        EXPECT_EQ(tail.x, c.tail.x);
        // No blend of the two colours anywhere.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                EXPECT_EQ(img.pixel(x, y), x < img.width() / 2 ? qRgb(10, 20, 30) : qRgb(200, 100, 50));
    }
    QImage img(2, 1, QImage::Format_RGB32);
    CProjectPoint nose{3, 0}, tail{3, 0};
    EXPECT_FALSE(p.ResamplePicture(img, 0.5, &nose, &tail));
}

TEST_F(Pictures, TheFitsRestoreTheTolerance)
{
    g_Opzioni.m_dTollUnits = 0.02;
    EXPECT_FALSE(p.FitSideOutlinesToImage(false));
    p.OutlineDrawing = std::make_unique<CCadDrawing>();
    p.OutlineDrawing->curves = OutlineDrawing();
    p.OutlineDrawing->curves->CreateDefaultSideOutlines();
    p.OutlineDrawing->curves->CreateDefaultTopOutlines();
    p.x1ImmagineFullMM = 50;
    p.x2ImmagineFullMM = 550;
    p.yImmagineFullSideMM = 200;
    p.yImmagineFullTopMM = 60;
    ASSERT_TRUE(p.FitSideOutlinesToImage(false));
    ASSERT_TRUE(p.FitTopOutlinesToImage(false));
    EXPECT_EQ(g_Opzioni.m_dTollUnits, 0.02);
    VERTEX a, b, c, d;
    ASSERT_TRUE(p.OutlineDrawing->curves->GetOutlineEndPoints(&a, &b, &c, &d));
    EXPECT_NEAR(a.x, 50, 1e-6);
    EXPECT_NEAR(b.x, 550, 1e-6);
    EXPECT_NEAR(c.x, 50, 1e-6);
    EXPECT_NEAR(d.x, 550, 1e-6);
}

// A side plan in colour and a black-and-white top plan at half its scale, composed.
TEST_F(Pictures, GalleryOfAComposedFullPicture)
{
    QImage side(600, 200, QImage::Format_RGB32);
    side.fill(qRgb(250, 245, 230));
    {
        QPainter g(&side);
        g.setRenderHint(QPainter::Antialiasing, false);
        g.setPen(QPen(QColor(0, 0, 160), 3));
        g.setBrush(QColor(200, 60, 40));
        g.drawEllipse(QRect(50, 60, 500, 90));
        g.setPen(QPen(Qt::black, 1));
        g.drawLine(40, 105, 560, 105);
    }
    QImage drawn(300, 60, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter g(&drawn);
        g.setRenderHint(QPainter::Antialiasing, false);
        g.setPen(QPen(Qt::black, 1));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRect(25, 10, 250, 40));
        g.drawLine(20, 30, 280, 30);
    }
    const QImage top = drawn.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    Side(side, {50, 105}, {550, 105});
    Top(top, {25, 30}, {275, 30});
    ASSERT_TRUE(p.ComposeFullBackgroundImage(true));
    const QImage full = Full().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(full.isNull());
    EXPECT_TRUE(GalleryMatchesReference(full, "project_full_view.png", 0));
}
