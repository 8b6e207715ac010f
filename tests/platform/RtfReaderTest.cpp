// The RTF reader: text, tables, character and paragraph formats, unknown words skipped;
// and the picture laid out in tenths of a millimetre.
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RichTextPicture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{
struct TextCase
{
    const char* rtf;
    const char* text; // UTF-8; paragraphs joined by '\n'
};

QString PlainOf(const char* rtf)
{
    // toPlainText gives '\n' for the end of a paragraph and for a line break inside one, so \par
    // and \line look the same in these cases.
    QTextDocument doc;
    // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT; a
    // refused input is reported and the text is compared all the same.
    EXPECT_TRUE(ReadRtf(QByteArray(rtf), &doc)) << rtf;
    return doc.toPlainText();
}

TEST(RtfReader, TextOfGroupsEscapesAndSkippedParts)
{
    const TextCase cases[] = {
        {"{\\rtf1 Hello}", "Hello"},
        {"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}\\f1 Code}", "Code"},
        {"{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 red\\cf0  plain}", "red plain"},
        {"{\\rtf1 one\\par two\\par\\pard three}", "one\ntwo\nthree"},
        {"{\\rtf1 a\\\\b\\{c\\}}", "a\\b{c}"},
        {"{\\rtf1 Caf\\'e9}", "Caf\xC3\xA9"},
        {"{\\rtf1 \\u8364?5 \\uc2\\u8364xy!}", "\xE2\x82\xAC"
                                               "5 \xE2\x82\xAC!"},
        {"{\\rtf1 \\u-3913?}", "\xEF\x82\xB7"},
        {"{\\rtf1 a\\frobnicate42 b\\zz c\\-d}", "abcd"},
        {"{\\rtf1{\\*\\generator Writer 1.0;}{\\*\\unknowndest hidden}shown}", "shown"},
        {"{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}body}", "body"},
        {"{\\rtf1 x\\line y\\tab z}", "x\ny\tz"},
        {"{\\rtf1 unclosed {\\b group", "unclosed group"},
        {"  {\\rtf1 lead}", "lead"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(PlainOf(c.rtf).toStdString(), QString::fromUtf8(c.text).toStdString()) << c.rtf;
}

TEST(RtfReader, RefusesWhatIsNotRtf)
{
    QTextDocument doc;
    // Text put in beforehand shows that a refusal also empties the document. The first bad input
    // proves it; for the others it is empty already.
    doc.setPlainText("old");
    for (const char* bad : {"", "plain text", "{\\rtx1 no}", "\\rtf1"})
    {
        EXPECT_FALSE(ReadRtf(QByteArray(bad), &doc)) << bad;
        EXPECT_TRUE(doc.isEmpty());
    }
    EXPECT_FALSE(ReadRtf("{\\rtf1 x}", nullptr));
}

QTextCharFormat FormatAt(QTextDocument& doc, int position)
{
    QTextCursor c(&doc);
    // A cursor reports the format of the character before it, so it has to stand just after the
    // one asked for.
    c.setPosition(position + 1);
    return c.charFormat();
}

TEST(RtfReader, CharacterAndParagraphFormats)
{
    QTextDocument doc;
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
        "{\\colortbl;\\red0\\green0\\blue255;}"
        "\\pard\\qc\\f0\\fs40 A\\b B\\b0\\i C\\i0\\ul D\\ulnone{\\cf1 E}\\f1\\fs20 F\\par"
        "\\pard\\qr G{\\b H}I\\plain J\\par}";
    ASSERT_TRUE(ReadRtf(rtf, &doc));
    ASSERT_EQ(doc.toPlainText().toStdString(), "ABCDEF\nGHIJ\n") << "the last mark opens an empty paragraph";
    struct Expect
    {
        int at;
        const char* family;
        double points;
        bool bold, italic, underline;
        QRgb colour;
    };
    const Expect e[] = {
        {0, "Arial", 20, false, false, false, qRgb(0, 0, 0)},
        {1, "Arial", 20, true, false, false, qRgb(0, 0, 0)},
        {2, "Arial", 20, false, true, false, qRgb(0, 0, 0)},
        {3, "Arial", 20, false, false, true, qRgb(0, 0, 0)},
        {4, "Arial", 20, false, false, false, qRgb(0, 0, 255)},
        {5, "Times New Roman", 10, false, false, false, qRgb(0, 0, 0)},
        {8, "Times New Roman", 10, true, false, false, qRgb(0, 0, 0)},
        {9, "Times New Roman", 10, false, false, false, qRgb(0, 0, 0)},
        {10, "Arial", 12, false, false, false, qRgb(0, 0, 0)},
    };
    for (const Expect& x : e)
    {
        SCOPED_TRACE(x.at);
        const QTextCharFormat f = FormatAt(doc, x.at);
        ASSERT_FALSE(f.fontFamilies().toStringList().isEmpty());
        EXPECT_EQ(f.fontFamilies().toStringList().first().toStdString(), x.family);
        EXPECT_DOUBLE_EQ(f.fontPointSize(), x.points);
        EXPECT_EQ(f.fontWeight() >= QFont::Bold, x.bold);
        EXPECT_EQ(f.fontItalic(), x.italic);
        EXPECT_EQ(f.fontUnderline(), x.underline);
        EXPECT_EQ(f.foreground().color().rgb(), x.colour);
    }
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(doc.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(RtfReader, LastParagraphWithoutMarkKeepsItsAlignment)
{
    struct Case
    {
        const char* rtf;
        Qt::Alignment last;
    };
    // No \par follows the last text, so the reader has to apply the pending alignment when the
    // outer group ends, even with no text at all as in the third case. In the fourth, the \qc
    // after the closing brace must not replace \qr.
    const Case cases[] = {
        {"{\\rtf1\\qc centred}", Qt::AlignHCenter},
        {"{\\rtf1 left\\par\\pard\\qr right}", Qt::AlignRight},
        {"{\\rtf1\\pard\\qj}", Qt::AlignJustify},
        {"{\\rtf1\\qr right}trailing bytes\\qc", Qt::AlignRight},
    };
    for (const Case& c : cases)
    {
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(QByteArray(c.rtf), &doc));
        EXPECT_EQ(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.last) << c.rtf;
        EXPECT_FALSE(doc.toPlainText().contains("trailing")) << "the text ends with the outer group";
    }
}

TEST(RtfReader, DeepNestingAndHugeParametersStaySafe)
{
    QByteArray deep = "{\\rtf1 ";
    // A reader that called itself for each group could run out of stack at this depth.
    deep += QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}";
    QTextDocument doc;
    EXPECT_TRUE(ReadRtf(deep, &doc));
    EXPECT_TRUE(ReadRtf("{\\rtf1\\fs99999999999999999999 a\\u99999999 b\\uc999999 c\\'zz}", &doc));
    EXPECT_TRUE(doc.toPlainText().contains('a'));
}

// Rows and columns of dark pixels: the text's ink.
QRect Ink(const QImage& img)
{
    // Uniting with the empty rectangle gives the other one, so the first dark pixel starts the
    // box. An image with no dark pixel returns an empty rectangle.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

QImage Play(const QPicture& p, int fw, int fh, QSize size, int dotsPerMeter)
{
    QImage img(size, QImage::Format_RGB32);
    // The resolution is only a label here: it changes neither the number of pixels nor the target
    // rectangle. A font sized from the resolution of the device would therefore show up as
    // different ink.
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    img.fill(Qt::white);
    QPainter painter(&img);
    PlayRichTextPicture(painter, p, fw, fh, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

TEST(RichTextPicture, TextKeepsItsSizeOnPaperWhateverTheDevice)
{
    // 72 pt text is 25.4 mm high; in a 100 x 50 mm frame shown at 4 pixels per mm its line
    // is about 100 pixels, on a screen and on a 600 dpi printer alike.
    QPicture p;
    // The frame is given in tenths of a millimetre, so 1000 x 500 is 100 x 50 mm, and \fs144 is 72
    // points.
    ASSERT_TRUE(RenderRichTextPicture("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs144 H}", 1000, 500, &p));
    EXPECT_EQ(p.boundingRect(), QRect(0, 0, 1000, 500));
    // 3780 dots per metre are about 96 dpi and 23622 about 600 dpi. Both images have 400 pixels
    // for 100 mm.
    const QRect screen = Ink(Play(p, 1000, 500, QSize(400, 200), 3780));
    const QRect printer = Ink(Play(p, 1000, 500, QSize(400, 200), 23622));
    ASSERT_FALSE(screen.isEmpty());
    // 25.4 mm at 4 pixels each are 101.6, and 0.716 of that is about 73 pixels; the margin lets 65
    // to 80 pass.
    EXPECT_NEAR(screen.height(), 0.716 * 101.6, 8) << "the cap height of Arial";
    EXPECT_LE(std::abs(screen.height() - printer.height()), 1);
    EXPECT_LE(std::abs(screen.width() - printer.width()), 1);
    // A frame without width is refused, as is input that is not RTF.
    EXPECT_FALSE(RenderRichTextPicture("{\\rtf1 x}", 0, 500, &p));
    EXPECT_FALSE(RenderRichTextPicture("no rtf", 100, 100, &p));
}
} // namespace
