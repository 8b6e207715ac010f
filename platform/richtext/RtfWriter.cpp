/*
 * Turns a QTextDocument into RTF bytes in one pass over its paragraphs and runs. The body is built
 * first, since looking up a font or colour for a run is what adds it to the tables; the header
 * with those tables is put in front afterwards. Font and colour numbers in the body are positions
 * in these tables, so entries are appended and never reordered. Each run starts from \plain, so
 * its words stand on their own and nothing carries over from the run before.
 */
#include "platform/richtext/RtfWriter.h"

#include "platform/afx/TextEncoding.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
class Writer
{
public:
    Writer(const QTextDocument& doc, double scale) : m_doc(doc), m_scale(scale)
    {
        m_defaultFamily = doc.defaultFont().family();
        m_defaultPoints = doc.defaultFont().pointSizeF() > 0 ? doc.defaultFont().pointSizeF() : 12.0;
        // Takes font number 0 for the default family, which is what \deff0 in the header refers
        // to, so it must come before any run asks for a font.
        FontIndex(m_defaultFamily);
    }

    QByteArray Run()
    {
        QByteArray body;
        body.reserve(m_doc.characterCount() * 2 + 64);
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next())
        {
            body += "\\pard";
            body += AlignmentWord(block.blockFormat().alignment());
            bool any = false;
            for (auto it = block.begin(); !it.atEnd(); ++it)
            {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid() || fragment.text().isEmpty())
                    continue;
                FormatWords(fragment.charFormat(), &body);
                Text(fragment.text(), &body);
                any = true;
            }
            // An empty paragraph has no run to carry a size, so the block's own character format
            // is written to keep its font and height.
            if (!any)
                FormatWords(block.charFormat(), &body);
            // The reader opens a paragraph at every mark, so the last one has none.
            if (block.next().isValid())
                body += "\\par\r\n";
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
        for (int i = 0; i < static_cast<int>(m_fonts.size()); ++i)
        {
            out += "{\\f" + QByteArray::number(i) + "\\fnil ";
            FontName(m_fonts[i], &out);
            out += ";}";
        }
        out += "}\r\n";
        if (!m_colors.empty())
        {
            // The lone ';' is entry 0, the automatic colour, so m_colors[0] becomes \cf1.
            out += "{\\colortbl;";
            for (QRgb c : m_colors)
                out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) +
                       "\\blue" + QByteArray::number(qBlue(c)) + ";";
            out += "}\r\n";
        }
        out += body;
        out += "}";
        return out;
    }

private:
    static const char* AlignmentWord(Qt::Alignment a)
    {
        // Flags are tested one by one because the value may carry vertical bits too; without a
        // horizontal flag the result is left.
        if (a & Qt::AlignHCenter)
            return "\\qc";
        if (a & Qt::AlignJustify)
            return "\\qj";
        if (a & Qt::AlignRight)
            return "\\qr";
        return "\\ql";
    }

    int FontIndex(const QString& family)
    {
        const auto it = m_fontIndex.constFind(family);
        if (it != m_fontIndex.constEnd())
            return *it;
        const int i = static_cast<int>(m_fonts.size());
        m_fonts.push_back(family);
        m_fontIndex.insert(family, i);
        return i;
    }

    // Returns the 1-based entry of a colour, adding it when new. Invalid colours and black give 0,
    // so a black run gets no \cf. Alpha is dropped: starting from an empty table, red gives 1,
    // blue then 2, and half-transparent red 1 again.
    int ColorIndex(const QColor& c)
    {
        if (!c.isValid())
            return 0;
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        if (rgb == 0)
            return 0;
        for (size_t i = 0; i < m_colors.size(); ++i)
            if (m_colors[i] == (rgb | 0xFF000000u))
                return static_cast<int>(i) + 1;
        m_colors.push_back(rgb | 0xFF000000u);
        return static_cast<int>(m_colors.size());
    }

    void FormatWords(const QTextCharFormat& f, QByteArray* out)
    {
        const QStringList families = f.fontFamilies().toStringList();
        const QString family =
            families.isEmpty() || families.first().isEmpty() ? m_defaultFamily : families.first();
        const double points = f.fontPointSize() > 0 ? f.fontPointSize() : m_defaultPoints;
        // \fs counts half points: 12 pt at scale 1 gives 24, and 18 pt from a 150 % view (scale
        // 2/3) gives 24 as well. The lower limit of 1 keeps a tiny size from becoming 0.
        const long long half = std::max(1LL, std::llround(points * m_scale * 2.0));
        *out += "\\plain\\f" + QByteArray::number(FontIndex(family)) + "\\fs" + QByteArray::number(half);
        // Off states need no word, as \plain has just cleared them. Medium and lighter weights
        // count as not bold, the same limit IsCommandChecked uses in CTer.
        if (f.fontWeight() > QFont::Medium)
            *out += "\\b";
        if (f.fontItalic())
            *out += "\\i";
        if (f.fontUnderline())
            *out += "\\ul";
        const int colour = f.foreground().style() == Qt::NoBrush ? 0 : ColorIndex(f.foreground().color());
        if (colour > 0)
            *out += "\\cf" + QByteArray::number(colour);
        *out += ' ';
    }

    static void Text(const QString& text, QByteArray* out)
    {
        for (const QChar ch : text)
        {
            const char16_t u = ch.unicode();
            switch (u)
            {
            case '\\':
                *out += "\\\\";
                continue;
            case '{':
                *out += "\\{";
                continue;
            case '}':
                *out += "\\}";
                continue;
            case '\t':
                *out += "\\tab ";
                continue;
            case QChar::LineSeparator:
                *out += "\\line ";
                continue;
            case QChar::ParagraphSeparator:
                *out += "\\par ";
                continue;
            case 0xA0:
                *out += "\\~";
                continue;
            default:
                break;
            }
            if (u >= 0x20 && u < 0x80)
                *out += static_cast<char>(u);
            else
                *out += "\\u" + QByteArray::number(static_cast<int>(static_cast<std::int16_t>(u))) + '?';
        }
    }

    static void FontName(const QString& name, QByteArray* out)
    {
        // Bytes of the name: Windows-1252 where it has every character, UTF-8 otherwise;
        // the reader takes valid UTF-8 as such.
        const QByteArray utf8 = name.toUtf8();
        bool ascii = true;
        for (char c : utf8)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        QByteArray bytes = utf8;
        if (!ascii)
        {
            QByteArray latin;
            bool latinOk = true;
            for (const QChar ch : name)
            {
                // Here and in ASCII the code point equals the Windows-1252 byte. A character
                // outside both ranges makes the whole name go as UTF-8.
                if (ch.unicode() >= 0xA0 && ch.unicode() <= 0xFF)
                    latin += static_cast<char>(ch.unicode());
                else if (ch.unicode() < 0x80)
                    latin += static_cast<char>(ch.unicode());
                else
                    latinOk = false;
            }
            // Latin-1 bytes that happen to form UTF-8 would be read as UTF-8.
            if (latinOk && !IsValidUtf8(std::string_view(latin.constData(), latin.size())))
                bytes = latin;
        }
        for (char c : bytes)
        {
            const auto b = static_cast<unsigned char>(c);
            // A ';' would end the entry.
            if (c == ';')
                continue;
            // Bytes that RTF would misread go as \' and two hex digits, so 0xE9 becomes \'e9.
            if (b < 0x20 || b >= 0x80 || c == '\\' || c == '{' || c == '}')
            {
                static const char kHex[] = "0123456789abcdef";
                *out += "\\'";
                *out += kHex[b >> 4];
                *out += kHex[b & 15];
            }
            else
                *out += c;
        }
    }

    // Held by reference, so the document must outlive the writer.
    const QTextDocument& m_doc;
    const double m_scale;
    QString m_defaultFamily;
    double m_defaultPoints;
    std::vector<QString> m_fonts;
    QMap<QString, int> m_fontIndex;
    // Stored with the alpha byte at FF, so that equal colours compare equal.
    std::vector<QRgb> m_colors;
};
} // namespace

QByteArray WriteRtf(const QTextDocument& document, double sizeScale)
{
    return Writer(document, sizeScale > 0 ? sizeScale : 1.0).Run();
}
