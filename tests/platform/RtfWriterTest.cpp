// The RTF writer read back by the reader: the same text, fonts, sizes, bold, italic,
// underline, colours and alignment, on chosen and on seeded random documents.
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/RtfReader.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <random>
#include <string>
#include <vector>

namespace
{
// A stretch of text with one format; a paragraph made of several shows whether the writer switches
// formats at the right character.
struct Run
{
    const char* text; // UTF-8
    const char* family;
    double points;
    bool bold, italic, underline;
    QRgb colour;
};
struct Paragraph
{
    Qt::Alignment align;
    std::vector<Run> runs;
};

void Build(QTextDocument& doc, const std::vector<Paragraph>& paragraphs)
{
    QTextCursor c(&doc);
    bool first = true;
    for (const Paragraph& p : paragraphs)
    {
        QTextBlockFormat bf;
        bf.setAlignment(p.align);
        // A new document already holds one empty paragraph. The first one takes it over, since
        // inserting a block would leave an empty paragraph at the top that the test did not ask
        // for.
        if (first)
            c.setBlockFormat(bf);
        else
            c.insertBlock(bf);
        first = false;
        for (const Run& r : p.runs)
        {
            QTextCharFormat f;
            f.setFontFamilies({QString::fromUtf8(r.family)});
            f.setFontPointSize(r.points);
            f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(r.italic);
            f.setFontUnderline(r.underline);
            f.setForeground(QColor::fromRgb(r.colour));
            c.insertText(QString::fromUtf8(r.text), f);
        }
    }
}

// One character's format as the reader gives it: family, size, flags and colour.
std::string Describe(const QTextDocument& doc, const QTextCharFormat& f)
{
    const QStringList families = f.fontFamilies().toStringList();
    // A format without a family counts as the default font of the document, and one without a size
    // likewise. A default that is left open thus compares equal to the same font written out.
    const QString family = families.isEmpty() ? doc.defaultFont().family() : families.first();
    const double points = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
    // Text without a brush counts as black, for the same reason.
    const QRgb colour = f.foreground().style() == Qt::NoBrush ? qRgb(0, 0, 0) : f.foreground().color().rgb();
    // Weights are reduced to bold or not, and the mask drops the alpha byte, so only the red,
    // green and blue parts are compared.
    return family.toStdString() + " " + std::to_string(points) +
           (f.fontWeight() > QFont::Medium ? " b" : "") + (f.fontItalic() ? " i" : "") +
           (f.fontUnderline() ? " u" : "") + " #" + std::to_string(colour & 0xFFFFFF);
}

int AlignmentOf(const QTextBlock& b)
{
    // Left alignment and no alignment at all both end up as 0, so a paragraph that never had one
    // set matches a paragraph read back as left.
    const Qt::Alignment a = b.blockFormat().alignment();
    if (a & Qt::AlignHCenter)
        return 1;
    if (a & Qt::AlignRight)
        return 2;
    if (a & Qt::AlignJustify)
        return 3;
    return 0;
}

// Text, alignment per paragraph and format per character, in one comparable list.
std::vector<std::string> Content(const QTextDocument& doc)
{
    std::vector<std::string> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    {
        // The entry holds the whole text of the paragraph, so an empty paragraph, which has no
        // fragments, is still compared by its place and alignment.
        out.push_back("paragraph " + std::to_string(AlignmentOf(b)) + ": " + b.text().toStdString());
        for (auto it = b.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment fr = it.fragment();
            // Listing each UTF-16 unit makes the result independent of how the text is cut into
            // fragments. A character such as the emoji takes two units, and half of one cannot be
            // told from another half here; the paragraph entry above covers that.
            for (int i = 0; i < fr.length(); ++i)
                out.push_back(QString(fr.text()[i]).toStdString() + " " + Describe(doc, fr.charFormat()));
        }
    }
    return out;
}

// Writes the document, reads the result into a fresh one and compares the two lists from Content.
// The reader takes part in the check, so a failure may lie on either side. ASSERT_TRUE leaves only
// this helper, so the loops of the callers go on to their next document.
void ExpectReadBackSame(const QTextDocument& doc)
{
    const QByteArray rtf = WriteRtf(doc);
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(rtf, &back)) << rtf.left(200).constData();
    EXPECT_EQ(Content(back), Content(doc)) << rtf.constData();
}

// Opaque black, the same value as qRgb(0, 0, 0).
constexpr QRgb kBlack = 0xFF000000;

TEST(RtfWriter, ChosenDocumentsReadBackTheSame)
{
    // RTF counts sizes in half points, so 14.5 can be kept exactly, as 29. The runs of one
    // paragraph differ in several properties at once, so a format that is not switched off again
    // shows up in the run after it.
    const std::vector<std::vector<Paragraph>> cases = {
        {{Qt::AlignLeft, {{"Hello", "Liberation Sans", 12, false, false, false, kBlack}}}},
        {{Qt::AlignHCenter,
          {{"plain ", "Liberation Sans", 10, false, false, false, kBlack},
           {"bold ", "Liberation Sans", 10, true, false, false, kBlack},
           {"italic ", "Liberation Serif", 14.5, false, true, false, kBlack},
           {"under", "Liberation Mono", 72, false, false, true, kBlack},
           {"all", "Liberation Sans", 8, true, true, true, qRgb(200, 10, 30)}}},
         {Qt::AlignRight, {{"right", "Liberation Serif", 20, false, false, false, qRgb(0, 0, 255)}}},
         {Qt::AlignJustify, {{"justified text", "Liberation Sans", 11, false, false, false, kBlack}}}},
        // Characters the syntax uses, and the ones outside ASCII.
        {{Qt::AlignLeft, {{"a\\b{c}d;e", "Liberation Sans", 12, false, false, false, kBlack}}},
         {Qt::AlignLeft,
          {{"Caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9\xCE\xB1 \xF0\x9F\x98\x80 x\t\xC2\xA0y", "Liberation Sans", 12,
            false, false, false, kBlack}}}},
        // A line break inside a paragraph; empty paragraphs between.
        {{Qt::AlignLeft, {{"one\xE2\x80\xA8two", "Liberation Sans", 12, false, false, false, kBlack}}},
         {Qt::AlignLeft, {}},
         {Qt::AlignHCenter, {}},
         {Qt::AlignLeft, {{"after", "Liberation Sans", 9, false, false, false, kBlack}}}},
        // Face names outside ASCII, with the table's own characters.
        {{Qt::AlignLeft,
          {{"x", "Caf\xC3\xA9 Sans", 12, false, false, false, kBlack},
           {"y", "\xE6\x98\x8E\xE6\x9C\x9D", 12, false, false, false, kBlack},
           {"z", "Odd {Name}", 12, false, false, false, kBlack}}}},
        // Colours: the same one twice, and black next to a colour.
        {{Qt::AlignLeft,
          {{"r", "Liberation Sans", 12, false, false, false, qRgb(255, 0, 0)},
           {"k", "Liberation Sans", 12, false, false, false, kBlack},
           {"r", "Liberation Sans", 12, false, false, false, qRgb(255, 0, 0)},
           {"g", "Liberation Sans", 12, false, false, false, qRgb(0, 128, 0)}}}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        QTextDocument doc;
        Build(doc, cases[i]);
        ExpectReadBackSame(doc);
    }
}

TEST(RtfWriter, SeededRandomDocumentsReadBackTheSame)
{
    const char* const families[] = {"Liberation Sans", "Liberation Serif", "DejaVu Sans", "Caf\xC3\xA9"};
    const double sizes[] = {6, 8, 9.5, 12, 24, 36, 100};
    const QRgb colours[] = {kBlack, qRgb(255, 0, 0), qRgb(1, 2, 3), qRgb(0, 0, 255)};
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    const char16_t alphabet[] = u"abc XYZ 019\\{}\t\u00e9\u20ac\u03a9\u00a0\u2028?;\u0001\ufffc";
    // The standard fixes the numbers this generator gives for a seed. Taking remainders instead of
    // using a distribution, whose results may differ between libraries, keeps the documents the
    // same everywhere, so a failing round can be repeated.
    std::mt19937 rng(20261228);
    for (int round = 0; round < 60; ++round)
    {
        SCOPED_TRACE(round);
        QTextDocument doc;
        QTextCursor c(&doc);
        const int paragraphs = 1 + static_cast<int>(rng() % 5);
        for (int p = 0; p < paragraphs; ++p)
        {
            QTextBlockFormat bf;
            bf.setAlignment(aligns[rng() % 4]);
            if (p == 0)
                c.setBlockFormat(bf);
            else
                c.insertBlock(bf);
            // Zero to four runs, so empty paragraphs turn up too, with an alignment of their own.
            const int runs = static_cast<int>(rng() % 5);
            for (int r = 0; r < runs; ++r)
            {
                QTextCharFormat f;
                f.setFontFamilies({QString::fromUtf8(families[rng() % 4])});
                f.setFontPointSize(sizes[rng() % std::size(sizes)]);
                f.setFontWeight(rng() % 2 ? QFont::Bold : QFont::Normal);
                f.setFontItalic(rng() % 2);
                f.setFontUnderline(rng() % 2);
                f.setForeground(QColor::fromRgb(colours[rng() % 4]));
                QString text;
                const int length = 1 + static_cast<int>(rng() % 12);
                // The array ends with a null character, which the - 1 keeps out of the text.
                for (int k = 0; k < length; ++k)
                    text += QChar(alphabet[rng() % (std::size(alphabet) - 1)]);
                c.insertText(text, f);
            }
        }
        ExpectReadBackSame(doc);
    }
}

TEST(RtfWriter, ForeignRtfReadWrittenAndReadAgainKeepsWhatTheReaderKnows)
{
    // Describe does not look at strikeout, so \strike before the G only has to leave the rest
    // intact. The first input ends with \par, so the empty last paragraph has to come back as
    // well.
    const char* const inputs[] = {
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
        "{\\colortbl;\\red0\\green0\\blue255;}{\\*\\generator Other 2.0;}{\\stylesheet{\\s0 Normal;}}"
        "\\pard\\qc\\f0\\fs40 A\\b B\\b0\\i C\\i0\\ul D\\ulnone{\\cf1 E}\\f1\\fs20 F\\strike G\\par"
        "\\pard\\qr H{\\b I}\\plain J\\par}",
        "{\\rtf1 Caf\\'e9 \\u8364? {\\b\\i bold italic}\\line next\\tab tab}",
    };
    for (const char* input : inputs)
    {
        SCOPED_TRACE(input);
        QTextDocument first;
        // What the first reading made of the input is the measure, not the input itself. Parts
        // dropped there, such as the generator and the stylesheet, are not missed later.
        ASSERT_TRUE(ReadRtf(QByteArray(input), &first));
        ExpectReadBackSame(first);
    }
}

TEST(RtfWriter, SizesAreScaledOnTheWayOut)
{
    QTextDocument doc;
    Build(doc, {{Qt::AlignLeft, {{"zoomed", "Liberation Sans", 24, false, false, false, kBlack}}}});
    QTextDocument back;
    // The factor applies while writing: 24 points times 0.5 are 12, and the reader takes them as
    // they stand in the output.
    ASSERT_TRUE(ReadRtf(WriteRtf(doc, 0.5), &back));
    QTextCursor c(&back);
    // The format reported at position 1 is that of the first character.
    c.setPosition(1);
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 12.0);
}
} // namespace
