// Raster output: every file type at every colour mode it offers is written and read back,
// by Qt where Qt reads the type, else by decoding the file here.
#include "TempDir.h"
#include "platform/image/GifWriter.h"
#include "platform/image/RasterImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// A drawing-like page: white background, black and coloured lines, a grey ramp.
QImage TestPage()
{
    // The width is no multiple of 8, so packed rows end inside a byte: at one bit per pixel 67
    // columns need 9 bytes, and the last holds just 3 pixels. An error in row padding would then
    // shift or damage the rows that follow.
    QImage img(67, 41, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    p.drawLine(0, 0, 66, 40);
    p.drawRect(5, 5, 20, 10);
    p.fillRect(30, 2, 10, 10, QColor(200, 30, 40));
    p.fillRect(45, 2, 10, 10, QColor(20, 160, 60));
    // Sixty columns climb from 0 to 236 in steps of 4, giving the grey and palette modes many
    // close levels to keep apart.
    for (int x = 0; x < 60; ++x)
        p.fillRect(x, 30, 1, 8, QColor(x * 4, x * 4, x * 4));
    return img;
}

// Low byte first: 0x2C, 0x01 gives 300. The casts stop bytes from 0x80 up from turning negative
// where char is signed. The caller must make sure that at + 1 is inside the string.
int U16(const std::string& b, size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

// PCX version 5, run-length encoded, as our writer makes it; 1, 8 or 3 x 8 bits.
QImage DecodePcx(const std::string& b)
{
    if (b.size() < 128 || b[0] != 0x0A || b[1] != 5 || b[2] != 1)
        return QImage();
    const int bpp = b[3];
    // The window stores its first and last column, both included, so 0 and 66 mean a width of 67.
    const int w = U16(b, 8) - U16(b, 4) + 1;
    const int h = U16(b, 10) - U16(b, 6) + 1;
    const int planes = b[65];
    const int bpl = U16(b, 66);
    std::string data;
    size_t i = 128;
    // bpl is the length of one plane's line including padding, so the unpacked size follows from
    // it and not from the width.
    const size_t need = static_cast<size_t>(bpl) * planes * h;
    while (data.size() < need && i < b.size())
    {
        unsigned char c = static_cast<unsigned char>(b[i++]);
        // Two set top bits mark a run: the low six bits are the count and the next byte is the
        // value, so C3 07 gives three bytes of 07. Other bytes stand for themselves, which is why
        // a single value of C0 or more also has to be written as a run.
        if ((c & 0xC0) == 0xC0)
            data.append(c & 0x3F, b[i++]);
        else
            data.push_back(static_cast<char>(c));
    }
    // Too few bytes mean a cut file and too many mean a run past the last line; both give a null
    // image, which the test then reports.
    if (data.size() != need)
        return QImage();
    QImage out(w, h, QImage::Format_RGB32);
    QList<QRgb> palette;
    if (bpp == 1)
        for (int k = 0; k < 2; ++k)
            palette.append(qRgb(static_cast<unsigned char>(b[16 + k * 3]),
                                static_cast<unsigned char>(b[17 + k * 3]),
                                static_cast<unsigned char>(b[18 + k * 3])));
    else if (planes == 1)
    {
        // The 256-colour palette is found from the end of the file: one marker byte and 256 x 3
        // colour bytes make 769.
        const size_t at = b.size() - 769;
        if (b[at] != 0x0C)
            return QImage();
        for (int k = 0; k < 256; ++k)
            palette.append(qRgb(static_cast<unsigned char>(b[at + 1 + k * 3]),
                                static_cast<unsigned char>(b[at + 2 + k * 3]),
                                static_cast<unsigned char>(b[at + 3 + k * 3])));
    }
    for (int y = 0; y < h; ++y)
    {
        // The planes of a row lie one after the other, so a row starts after bpl * planes bytes
        // for each row before it.
        const size_t line = static_cast<size_t>(y) * bpl * planes;
        for (int x = 0; x < w; ++x)
        {
            // At one bit the leftmost pixel is the highest bit: x = 10 is in byte 1 at shift 7 - 2
            // = 5. With three planes, green and blue of the same pixel lie bpl and 2 * bpl bytes
            // after red.
            QRgb c;
            if (bpp == 1)
                c = palette[(static_cast<unsigned char>(data[line + x / 8]) >> (7 - x % 8)) & 1];
            else if (planes == 1)
                c = palette[static_cast<unsigned char>(data[line + x])];
            else
                c = qRgb(static_cast<unsigned char>(data[line + x]),
                         static_cast<unsigned char>(data[line + bpl + x]),
                         static_cast<unsigned char>(data[line + 2 * bpl + x]));
            out.setPixel(x, y, c);
        }
    }
    return out;
}

// Uncompressed TGA of types 1 (colour-mapped, 24-bit map), 2 (24-bit) and 3 (grey),
// bottom-up rows.
QImage DecodeTga(const std::string& b)
{
    if (b.size() < 18)
        return QImage();
    const int type = b[2];
    const int mapLength = U16(b, 5);
    const int w = U16(b, 12);
    const int h = U16(b, 14);
    const int bpp = static_cast<unsigned char>(b[16]);
    // Pixel data or the colour map starts after the 18-byte header and the identification field,
    // whose length is byte 0.
    size_t at = 18 + static_cast<unsigned char>(b[0]);
    QList<QRgb> map;
    // Map entries are stored blue, green, red. Reading them moves at forward to the first pixel,
    // so this must come before the size check and the pixel loop.
    if (type == 1)
        for (int k = 0; k < mapLength; ++k, at += 3)
            map.append(qRgb(static_cast<unsigned char>(b[at + 2]), static_cast<unsigned char>(b[at + 1]),
                            static_cast<unsigned char>(b[at])));
    const int bytes = bpp / 8;
    if (b.size() < at + static_cast<size_t>(w) * h * bytes)
        return QImage();
    QImage out(w, h, QImage::Format_RGB32);
    // Rows follow each other without padding, so at simply runs on from pixel to pixel. The first
    // stored row is the bottom one: with 41 rows, row 0 is put at y = 40.
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x, at += static_cast<size_t>(bytes))
        {
            const auto v = [&](int k) { return static_cast<unsigned char>(b[at + static_cast<size_t>(k)]); };
            // The stored byte is a map index for type 1 and the grey level for type 3; otherwise
            // the three bytes are blue, green and red.
            QRgb c = type == 1 ? map[v(0)] : type == 3 ? qRgb(v(0), v(0), v(0)) : qRgb(v(2), v(1), v(0));
            out.setPixel(x, h - 1 - row, c);
        }
    return out;
}

// Returns the largest difference in red, green or blue over the whole image, so one wrong pixel is
// enough to show. It walks the size of a, so the callers compare sizes first.
int MaxChannelDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}
// Averages the grey difference over the pixels, which suits lossy files: strong errors along a few
// edges count little, while a wrong page as a whole still stands out. The image must not be empty,
// because the sum is divided by its area.
double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}
} // namespace

TEST(RasterImage, EveryTypeAndModeReadsBack)
{
    TempDir dir;
    const QImage page = TestPage();
    struct Case
    {
        const char* ext;
        int modes; // bit per colour mode, as the catalogue offers them
        bool lossy;
    } cases[] = {
        {"tif", 15, false}, {"gif", 7, false},  {"bmp", 15, false}, {"pcx", 15, false},
        {"png", 15, false}, {"tga", 15, false}, {"jpg", 11, true},
    };
    for (const Case& c : cases)
        for (int mode = 0; mode < 4; ++mode)
        {
            // Bit n of the mask stands for mode n: 15 allows all four, 7 leaves out mode 3, and 11
            // (binary 1011) leaves out mode 2.
            if (!(c.modes & (1 << mode)))
                continue;
            SCOPED_TRACE(std::string(c.ext) + " mode " + std::to_string(mode));
            const std::string path = dir.file(std::string("page_") + std::to_string(mode) + "." + c.ext);
            CString error;
            ASSERT_TRUE(SaveRasterImage(page, path.c_str(), c.ext, mode, &error)) << error.GetString();
            const std::string bytes = ReadWholeFile(path);
            QImage back;
            if (std::string(c.ext) == "pcx")
                back = DecodePcx(bytes);
            else if (std::string(c.ext) == "tga")
                back = DecodeTga(bytes);
            else
                back = QImage(QString::fromStdString(path));
            ASSERT_FALSE(back.isNull());
            ASSERT_EQ(back.size(), page.size());
            // The page is reduced to the same colour mode before the comparison, so colours lost
            // by the mode itself are not blamed on the writer. Both sides become RGB32 so that
            // their storage format does not matter.
            const QImage expected = ConvertToColorMode(page, mode).convertToFormat(QImage::Format_RGB32);
            const QImage got = back.convertToFormat(QImage::Format_RGB32);
            // Compression changes pixels, so an average of 6 grey levels is allowed there; the
            // other types must match exactly.
            if (c.lossy)
                EXPECT_LE(MeanDifference(got, expected), 6.0);
            else
                EXPECT_EQ(MaxChannelDifference(got, expected), 0);
        }
}

TEST(RasterImage, HeadersCarryTheDepthOfTheMode)
{
    TempDir dir;
    const QImage page = TestPage();
    // offset is a byte position in the header. For PCX 3 holds the bits per plane and 65 the
    // planes; for TGA 2 holds the type and 16 the bits per pixel. In GIF byte 10 the top bit
    // announces a global table, and low bits of zero give it two entries.
    struct Case
    {
        const char* ext;
        int mode;
        size_t offset;
        int value;
    } cases[] = {
        {"pcx", 0, 3, 1}, {"pcx", 1, 3, 8}, {"pcx", 2, 65, 1},  {"pcx", 3, 65, 3},    {"tga", 0, 2, 1},
        {"tga", 1, 2, 3}, {"tga", 2, 2, 1}, {"tga", 3, 16, 24}, {"gif", 0, 10, 0x80}, // global table of 2
                                                                                      // colours
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.ext) + " mode " + std::to_string(c.mode));
        const std::string path = dir.file("h." + std::string(c.ext));
        ASSERT_TRUE(SaveRasterImage(page, path.c_str(), c.ext, c.mode));
        const std::string bytes = ReadWholeFile(path);
        // Stops before the index below could reach past the end of a short file.
        ASSERT_GT(bytes.size(), c.offset);
        EXPECT_EQ(static_cast<unsigned char>(bytes[c.offset]), c.value);
    }
    // Qt's own writers: a 1-bit BMP stays 1 bit, a grey PNG stays grey.
    ASSERT_TRUE(SaveRasterImage(page, dir.file("bw.bmp").c_str(), "bmp", RASTER_MODE_BW));
    // The bit count of a BMP sits 14 bytes into the information header, which itself follows a
    // 14-byte file header.
    EXPECT_EQ(U16(ReadWholeFile(dir.file("bw.bmp")), 28), 1);
    ASSERT_TRUE(SaveRasterImage(page, dir.file("g.png").c_str(), "png", RASTER_MODE_GREY));
    EXPECT_TRUE(QImage(QString::fromStdString(dir.file("g.png"))).isGrayscale());
}

TEST(GifWriter, FullCodeTablesAndEveryPaletteIndexSurvive)
{
    // Noise with 256 colours fills the 4096-code table many times over.
    QImage noise(211, 157, QImage::Format_Indexed8);
    QList<QRgb> colors;
    // Red equals the index, so no two entries share a colour and a wrong index is visible after
    // conversion to RGB.
    for (int i = 0; i < 256; ++i)
        colors.append(qRgb(i, 255 - i, (i * 7) & 0xFF));
    noise.setColorTable(colors);
    // A fixed seed gives the same picture on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
        {
            // The unsigned product wraps at 32 bits by design of this generator. The top byte is
            // used because the low bits of such a sequence repeat after short periods.
            seed = seed * 1664525u + 1013904223u;
            // Runs as well as noise, so long strings reach the table too.
            noise.scanLine(y)[x] = static_cast<uchar>(y % 3 == 0 ? x / 9 : (seed >> 24));
        }
    for (const QImage& img : {noise, QImage(1, 1, QImage::Format_Indexed8)})
    {
        QImage src = img;
        // The 1 x 1 image comes without a colour table and with undefined pixels, so it gets one
        // colour and index 0 here. The list elements are const, hence the copy.
        if (src.colorCount() == 0)
        {
            src.setColorTable({qRgb(1, 2, 3)});
            src.fill(0);
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(WriteGif(src, buffer));
        // Closing and opening again puts the buffer back at its start, so the reader sees the file
        // from its first byte.
        buffer.close();
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(MaxChannelDifference(back.convertToFormat(QImage::Format_RGB32),
                                       src.convertToFormat(QImage::Format_RGB32)),
                  0);
    }
}

TEST(RasterImage, BadRequestsFailAndLeaveTheOldFile)
{
    TempDir dir;
    const std::string path = dir.file("keep.png");
    WriteWholeFile(path, "old");
    // One fault in each case: an unknown extension, a mode outside 0 to 3, and a null image.
    struct Case
    {
        QImage image;
        const char* ext;
        int mode;
    } cases[] = {
        {TestPage(), "xyz", RASTER_MODE_16M},
        {TestPage(), "png", 7},
        {QImage(), "png", RASTER_MODE_16M},
    };
    for (const Case& c : cases)
    {
        CString error;
        EXPECT_FALSE(SaveRasterImage(c.image, path.c_str(), c.ext, c.mode, &error));
        EXPECT_FALSE(error.IsEmpty());
        // The old content must survive each refusal, so a writer may not truncate the target
        // before the request has proved good.
        EXPECT_EQ(ReadWholeFile(path), "old");
    }
    CString error;
    // Here the request itself is valid and only the folder is missing, so the failure comes from
    // the file system and must still fill the error text.
    EXPECT_FALSE(SaveRasterImage(TestPage(), dir.file("no/such/folder/x.png").c_str(), "png", 3, &error));
    EXPECT_FALSE(error.IsEmpty());
}
