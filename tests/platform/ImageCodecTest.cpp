// Images by type code through memory buffers, and the PCX reader on files put together by
// hand from the format's layout.
#include "platform/image/ImageCodec.h"
#include "platform/image/PcxReader.h"
#include "platform/image/TgaReader.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
QImage Sample()
{
    QImage img(5, 3, QImage::Format_RGB32);
    const QRgb colours[3] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 160, 0)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            img.setPixel(x, y, colours[(x + y) % 3]);
    return img;
}

int MaxDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

struct TypeCase
{
    int type;
    int tolerance; // largest channel difference after the round trip
};

TEST(ImageCodec, EveryTypeRoundTripsThroughMemory)
{
    const TypeCase cases[] = {{IMAGE_TYPE_BMP, 0}, {IMAGE_TYPE_GIF, 0},    {IMAGE_TYPE_JPG, 255},
                              {IMAGE_TYPE_PNG, 0}, {IMAGE_TYPE_TIF, 0},    {IMAGE_TYPE_TGA, 0},
                              {IMAGE_TYPE_PCX, 0}, {IMAGE_TYPE_UNKNOWN, 0}};
    const QImage img = Sample();
    for (const TypeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        const QByteArray bytes = EncodeImage(img, c.type);
        ASSERT_FALSE(bytes.isEmpty());
        const QImage back = DecodeImage(bytes, c.type);
        ASSERT_EQ(back.size(), img.size());
        EXPECT_LE(MaxDifference(img, back), c.tolerance);
    }
    EXPECT_TRUE(EncodeImage(img, IMAGE_TYPE_UNKNOWN).startsWith("\x89PNG"))
        << "an unknown type is stored as PNG";
}

TEST(ImageCodec, BytesOfOneTypeDoNotDecodeAsAnother)
{
    const QByteArray png = EncodeImage(Sample(), IMAGE_TYPE_PNG);
    for (int type : {IMAGE_TYPE_BMP, IMAGE_TYPE_GIF, IMAGE_TYPE_JPG, IMAGE_TYPE_TIF, IMAGE_TYPE_PCX})
        EXPECT_TRUE(DecodeImage(png, type).isNull()) << type;
    EXPECT_FALSE(DecodeImage(png, IMAGE_TYPE_UNKNOWN).isNull()) << "an unknown type is told by the content";
    EXPECT_TRUE(DecodeImage(QByteArray(), IMAGE_TYPE_PNG).isNull());
    EXPECT_TRUE(DecodeImage(png.left(png.size() / 2), IMAGE_TYPE_PNG).isNull() ||
                DecodeImage(png.left(png.size() / 2), IMAGE_TYPE_PNG).size() == QSize(5, 3));
    EXPECT_TRUE(DecodeImage(png, 5).isNull()) << "a code of no type";
}

// A PCX header: version 5, run-length encoding, the bits, the window, 72 dpi, the header
// palette, the planes and the bytes of a plane line.
std::string PcxHeader(int bits, int planes, int w, int h, int bytesPerLine,
                      const std::vector<QRgb>& palette = {})
{
    std::string b(128, '\0');
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = static_cast<char>(bits);
    auto word = [&](int at, int v)
    {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>(v >> 8);
    };
    word(8, w - 1);
    word(10, h - 1);
    word(12, 72);
    word(14, 72);
    for (size_t i = 0; i < palette.size() && i < 16; ++i)
    {
        b[16 + 3 * i] = static_cast<char>(qRed(palette[i]));
        b[17 + 3 * i] = static_cast<char>(qGreen(palette[i]));
        b[18 + 3 * i] = static_cast<char>(qBlue(palette[i]));
    }
    b[65] = static_cast<char>(planes);
    word(66, bytesPerLine);
    word(68, 1);
    return b;
}

std::string Chars(std::initializer_list<int> v)
{
    std::string s;
    for (int c : v)
        s += static_cast<char>(c);
    return s;
}

// 3 x 2, 8 bits: row 0 a run of three 1s and the pad byte, row 1 "2, 0xC5, 2" where 0xC5
// needs a run marker of its own; then the 256-colour palette.
std::string Pcx8()
{
    std::string b = PcxHeader(8, 1, 3, 2, 4);
    b += Chars({0xC3, 0x01, 0x00, 0x02, 0xC1, 0xC5, 0x02, 0x00});
    b += '\x0C';
    std::string pal(768, '\0');
    pal[3] = '\xFF';            // 1 red
    pal[7] = '\xFF';            // 2 green
    pal[0xC5 * 3 + 2] = '\xFF'; // 0xC5 blue
    return b + pal;
}

TEST(PcxReader, HandMadeFilesOfEachDepth)
{
    {
        const QImage img = ReadPcx(QByteArray::fromStdString(Pcx8()));
        ASSERT_EQ(img.size(), QSize(3, 2));
        EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(2, 0), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(0, 1), qRgb(0, 255, 0));
        EXPECT_EQ(img.pixel(1, 1), qRgb(0, 0, 255));
    }
    {
        // 2 x 1 true colour: the red, green and blue planes one after the other.
        std::string b = PcxHeader(8, 3, 2, 1, 2) + Chars({10, 20, 30, 40, 50, 60});
        const QImage img = ReadPcx(QByteArray::fromStdString(b));
        ASSERT_EQ(img.size(), QSize(2, 1));
        EXPECT_EQ(img.pixel(0, 0), qRgb(10, 30, 50));
        EXPECT_EQ(img.pixel(1, 0), qRgb(20, 40, 60));
    }
    {
        // 10 x 1, 1 bit: 1010101010 in two bytes, colours from the header palette.
        std::string b = PcxHeader(1, 1, 10, 1, 2, {qRgb(0, 0, 90), qRgb(250, 250, 0)}) + Chars({0xAA, 0x80});
        const QImage img = ReadPcx(QByteArray::fromStdString(b));
        ASSERT_EQ(img.size(), QSize(10, 1));
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(img.pixel(x, 0), x % 2 ? qRgb(0, 0, 90) : qRgb(250, 250, 0)) << x;
    }
    {
        // A run that crosses from the first line into the second.
        std::string b = PcxHeader(8, 1, 2, 2, 2) + Chars({0xC4, 0x07});
        const QImage img = ReadPcx(QByteArray::fromStdString(b));
        ASSERT_EQ(img.size(), QSize(2, 2));
        EXPECT_EQ(img.pixelIndex(1, 1), 7);
        EXPECT_EQ(img.pixel(1, 1), qRgb(7, 7, 7)) << "no trailing palette: grey levels";
    }
}

TEST(PcxReader, DamagedFilesGiveNoImage)
{
    const std::string good = Pcx8();
    // Cut anywhere inside the header or the pixel data.
    for (size_t n = 0; n < 128 + 8; ++n)
        EXPECT_TRUE(ReadPcx(QByteArray::fromStdString(good.substr(0, n))).isNull()) << n;
    std::string wrongMaker = good;
    wrongMaker[0] = 0x0B;
    EXPECT_TRUE(ReadPcx(QByteArray::fromStdString(wrongMaker)).isNull());
    // A window of 65536 x 65536 over a few bytes is refused before anything is allocated.
    std::string huge = PcxHeader(8, 3, 65536, 65536, 65535) + Chars({0xFF, 0x00});
    EXPECT_TRUE(ReadPcx(QByteArray::fromStdString(huge)).isNull());
    // Lines shorter than the width, and depths the format does not have.
    EXPECT_TRUE(
        ReadPcx(QByteArray::fromStdString(PcxHeader(8, 1, 10, 1, 4) + std::string(20, 'x'))).isNull());
    EXPECT_TRUE(ReadPcx(QByteArray::fromStdString(PcxHeader(2, 2, 4, 1, 2) + std::string(20, 'x'))).isNull());
}

TEST(PcxReader, ReadsWhatOurWriterWrites)
{
    QImage mono(13, 3, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(12, 2, 1);
    QImage indexed = Sample().convertToFormat(QImage::Format_Indexed8);
    for (const QImage& img : {Sample(), mono, indexed})
    {
        const QImage back = DecodeImage(EncodeImage(img, IMAGE_TYPE_PCX), IMAGE_TYPE_PCX);
        ASSERT_EQ(back.size(), img.size());
        EXPECT_EQ(MaxDifference(img.convertToFormat(QImage::Format_RGB32),
                                back.convertToFormat(QImage::Format_RGB32)),
                  0);
    }
}
} // namespace

namespace
{
// A TGA header: no id, the colour-map fields, the type, the size, the bits and the origin.
std::string TgaHeader(int type, int w, int h, int bits, int descriptor, int mapLength = 0, int mapBits = 0)
{
    std::string b(18, '\0');
    b[1] = static_cast<char>(mapLength ? 1 : 0);
    b[2] = static_cast<char>(type);
    b[5] = static_cast<char>(mapLength);
    b[7] = static_cast<char>(mapBits);
    b[12] = static_cast<char>(w);
    b[14] = static_cast<char>(h);
    b[16] = static_cast<char>(bits);
    b[17] = static_cast<char>(descriptor);
    return b;
}

TEST(TgaReader, HandMadeFilesOfEachKind)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        QRgb topLeft, bottomRight;
    };
    const Case cases[] = {
        // 2 x 2 true colour, bottom row first: blue, green, red bytes.
        {"uncompressed 24 bits", TgaHeader(2, 2, 2, 24, 0) + Chars({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         qRgb(9, 8, 7), qRgb(6, 5, 4)},
        // A run of four pixels, top row first.
        {"run-length 24 bits", TgaHeader(10, 2, 2, 24, 0x20) + Chars({0x83, 30, 20, 10}), qRgb(10, 20, 30),
         qRgb(10, 20, 30)},
        // A colour map of two 24-bit entries and indexes 1, 0 / 0, 1 stored bottom row first.
        {"colour-mapped",
         TgaHeader(1, 2, 2, 8, 0, 2, 24) + Chars({0, 0, 255, 255, 0, 0}) + Chars({0, 1, 1, 0}),
         qRgb(0, 0, 255), qRgb(0, 0, 255)},
        // Grey with a raw packet of four.
        {"run-length grey", TgaHeader(11, 2, 2, 8, 0x20) + Chars({0x03, 10, 20, 30, 40}), qRgb(10, 10, 10),
         qRgb(40, 40, 40)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QImage img = DecodeImage(QByteArray::fromStdString(c.bytes), IMAGE_TYPE_TGA);
        ASSERT_EQ(img.size(), QSize(2, 2));
        EXPECT_EQ(img.pixel(0, 0), c.topLeft);
        EXPECT_EQ(img.pixel(1, 1), c.bottomRight);
        for (size_t n = 0; n < c.bytes.size(); ++n)
            EXPECT_TRUE(ReadTga(QByteArray::fromStdString(c.bytes.substr(0, n))).isNull()) << n;
    }
    // A 65535 x 65535 window over one packet is refused before anything is allocated.
    std::string huge = TgaHeader(10, 255, 255, 24, 0);
    huge[13] = huge[15] = '\xFF';
    EXPECT_TRUE(ReadTga(QByteArray::fromStdString(huge + Chars({0xFF, 1, 2, 3}))).isNull());
    // An identification field that ends past the file leaves nothing to read: no pixel is
    // taken from beyond the data, and no window is allocated for it.
    for (const Case& c : cases)
    {
        std::string b = c.bytes;
        b[0] = static_cast<char>(b.size() - 17);
        EXPECT_TRUE(ReadTga(QByteArray::fromStdString(b)).isNull()) << c.name;
    }
    const std::string found = Chars({0x14, 0x00, 0x0a, 0x2a, 0x2a, 0x0a, 0xd6, 0xd5, 0xd5, 0xb3, 0xff, 0xfa,
                                     0xff, 0x96, 0x05, 0x98, 0x10, 0x25});
    EXPECT_TRUE(ReadTga(QByteArray::fromStdString(found)).isNull());
}
} // namespace
