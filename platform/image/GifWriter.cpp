/*
 * Builds a whole GIF in memory and hands it to the device in one write. WriteGif lays down the
 * header, a global palette and one image descriptor; EncodeLzw then turns the pixel indices into
 * codes, and CodePacker cuts those into bytes and length-prefixed blocks. The code width in
 * EncodeLzw has to change in step with what a decoder infers, since the stream does not state it.
 */
#include "platform/image/GifWriter.h"

#include <QIODevice>

#include <unordered_map>
#include <vector>

namespace
{
// Low byte first: 300 is written as 2C 01.
void PutWord(QByteArray& b, int v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

// Packs variable-width codes least significant bit first into 255-byte sub-blocks.
class CodePacker
{
public:
    explicit CodePacker(QByteArray& out) : m_out(out) {}
    void Put(int code, int width)
    {
        // The new code goes above the bits still waiting. At most 7 wait and a code has at most
        // 12, so 19 bits are enough.
        m_acc |= static_cast<unsigned long>(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8)
        {
            Byte(static_cast<unsigned char>(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    void Finish()
    {
        // The last partial byte goes out with zeros in its upper bits.
        if (m_bits > 0)
            Byte(static_cast<unsigned char>(m_acc & 0xFF));
        m_acc = 0;
        m_bits = 0;
        Flush();
        // A block of length zero ends the image data.
        m_out.append('\0');
    }

private:
    void Byte(unsigned char c)
    {
        m_block.push_back(c);
        if (m_block.size() == 255)
            Flush();
    }
    void Flush()
    {
        if (m_block.empty())
            return;
        m_out.append(static_cast<char>(m_block.size()));
        m_out.append(reinterpret_cast<const char*>(m_block.data()), static_cast<qsizetype>(m_block.size()));
        m_block.clear();
    }
    QByteArray& m_out;
    std::vector<unsigned char> m_block;
    unsigned long m_acc = 0;
    int m_bits = 0;
};

void EncodeLzw(const QImage& img, int minCodeSize, QByteArray& out)
{
    const int clear = 1 << minCodeSize;
    const int eoi = clear + 1;
    int width = minCodeSize + 1;
    int next = eoi + 1;
    std::unordered_map<int, int> table; // (prefix << 8 | byte) -> code
    CodePacker packer(out);
    packer.Put(clear, width);
    int prefix = -1;
    for (int y = 0; y < img.height(); ++y)
    {
        const uchar* line = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x)
        {
            const int c = line[x];
            if (prefix < 0)
            {
                // The first pixel has nothing before it; its index is already a valid code for a
                // string of one.
                prefix = c;
                continue;
            }
            const int key = (prefix << 8) | c;
            auto it = table.find(key);
            if (it != table.end())
            {
                prefix = it->second;
                continue;
            }
            // The longest known string ends here, so its code goes out and the string plus this
            // pixel becomes a new entry.
            packer.Put(prefix, width);
            if (next < 4096)
            {
                // With a minimum code size of 2, codes start 3 bits wide and entries at 6; entries
                // 6 and 7 keep that width, and adding entry 8 raises it to 4.
                table.emplace(key, next);
                // The decoder widens one code later than the encoder adds it.
                if (next == (1 << width) && width < 12)
                    ++width;
                ++next;
            }
            else
            {
                // The table is full at 4096 codes. The clear code still goes out at the old width,
                // because the decoder resets only after reading it.
                packer.Put(clear, width);
                table.clear();
                width = minCodeSize + 1;
                next = eoi + 1;
            }
            prefix = c;
        }
    }
    // The string being matched at the last pixel has not been written yet.
    if (prefix >= 0)
        packer.Put(prefix, width);
    packer.Put(eoi, width);
    packer.Finish();
}
} // namespace

bool WriteGif(const QImage& image, QIODevice& out)
{
    if (image.isNull())
        return false;
    QImage img =
        image.format() == QImage::Format_Indexed8 ? image : image.convertToFormat(QImage::Format_Indexed8);
    QList<QRgb> colors = img.colorTable();
    if (colors.isEmpty())
        colors.append(qRgb(0, 0, 0));
    // The palette size must be a power of two: 5 colours give 3 bits and 8 entries, the last three
    // black.
    int bits = 1;
    while ((1 << bits) < colors.size())
        ++bits;
    const int tableSize = 1 << bits;

    QByteArray b("GIF89a");
    PutWord(b, img.width());
    PutWord(b, img.height());
    // The top bit announces the global palette, and both size fields hold bits - 1; 256 colours
    // give 0xF7.
    b.append(static_cast<char>(0x80 | ((bits - 1) << 4) | (bits - 1)));
    b.append('\0'); // background index
    b.append('\0'); // square pixels
    for (int i = 0; i < tableSize; ++i)
    {
        const QRgb c = i < colors.size() ? colors[i] : qRgb(0, 0, 0);
        b.append(static_cast<char>(qRed(c)));
        b.append(static_cast<char>(qGreen(c)));
        b.append(static_cast<char>(qBlue(c)));
    }
    b.append(',');
    PutWord(b, 0);
    PutWord(b, 0);
    PutWord(b, img.width());
    PutWord(b, img.height());
    b.append('\0'); // no local table, not interlaced
    // GIF asks for at least 2 here, even with a two-colour palette.
    const int minCodeSize = bits < 2 ? 2 : bits;
    b.append(static_cast<char>(minCodeSize));
    EncodeLzw(img, minCodeSize, b);
    b.append(';');
    return out.write(b) == b.size();
}
