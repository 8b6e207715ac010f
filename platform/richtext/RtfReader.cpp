/*
 * Parses a subset of RTF in one pass and writes it into a QTextDocument through a cursor. Run
 * splits the bytes into braces, controls and text; ControlAt decodes a control and Word acts on
 * it; PutByte and PutChar route characters to the font table, the colour table or the pending
 * text. Formatting lives on a stack of State, one per open group. Pending text takes its format
 * from the top of that stack when Flush inserts it, so Flush has to come before a change of state.
 */
#include "platform/richtext/RtfReader.h"

#include "platform/afx/TextEncoding.h"

#include <QColor>
#include <QMap>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cctype>
#include <vector>

namespace
{
// Where the bytes of the current group go: into the document, into one of the two tables, or
// nowhere.
enum class Destination
{
    Text,
    FontTable,
    ColorTable,
    Skip,
};

// What a group inherits and may change for itself. An opening brace pushes a copy and the closing
// brace drops it, so formatting and destination fall back to those of the outer group without any
// undo code.
struct State
{
    Destination dest = Destination::Text;
    // -1 stands for the document's default font, looked up when the format is built.
    int font = -1;
    // Sizes are in half points: 24 is 12 pt.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = 0;
    Qt::Alignment align = Qt::AlignLeft;
    int unicodeSkip = 1;
};

// Hostile nesting must not grow the state stack without bound.
constexpr size_t kMaxDepth = 200;

// Destinations whose content is not shown.
bool IsSkippedDestination(const QByteArray& word)
{
    // Names are compared whole, which is why the variants of header and footer are listed one by
    // one.
    static const char* const kWords[] = {
        "info",
        "stylesheet",
        "pict",
        "object",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "fldinst",
        "themedata",
        "listtable",
        "listoverridetable",
        "rsidtbl",
        "generator",
        "filetbl",
        "revtbl",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "xmlnstbl",
        "pgdsctbl",
        "annotation",
        "bkmkstart",
        "bkmkend",
        "comment",
        "author",
        "title",
        "operator",
        "company",
    };
    for (const char* w : kWords)
        if (word == w)
            return true;
    return false;
}

// Holds the parsing state for a single Run. The input is expected to start at the opening brace of
// the document, because Run recognises the document's end by the depth of the stack.
class Reader
{
public:
    Reader(const QByteArray& rtf, QTextDocument* doc) : m_in(rtf), m_cursor(doc) {}

    void Run()
    {
        // A base state below the document's own group; it is not popped, so Top() has an element
        // throughout.
        m_stack.push_back(State{});
        qsizetype i = 0;
        const qsizetype n = m_in.size();
        while (i < n)
        {
            const char c = m_in[i];
            if (c == '{')
            {
                // Text read so far belongs to the outer group and is inserted before the state is
                // copied.
                Flush();
                ++i;
                if (m_stack.size() >= kMaxDepth)
                {
                    // Too deep: the group is skipped whole.
                    i = SkipGroup(i);
                    continue;
                }
                m_stack.push_back(m_stack.back());
                m_pendingSkip = 0;
                m_groupStart = true;
                continue;
            }
            if (c == '}')
            {
                Flush();
                ++i;
                // Catches a last font name that was not closed by a semicolon. It must run before
                // the pop, while the top still says FontTable.
                if (Top().dest == Destination::FontTable && !m_fontName.isEmpty())
                    EndFontEntry();
                // Two entries are the base state and the document's group, so this brace closes
                // the document.
                if (m_stack.size() == 2)
                {
                    // The document's group ends: its last paragraph keeps the properties
                    // it had, and nothing after the group is text.
                    EndParagraph(false);
                    return;
                }
                if (m_stack.size() > 1)
                    m_stack.pop_back();
                m_pendingSkip = 0;
                m_groupStart = false;
                continue;
            }
            if (c == '\\')
            {
                i = ControlAt(i + 1);
                continue;
            }
            ++i;
            // Plain bytes end the chance for a hidden destination, which has to be named first in
            // its group. Line breaks in the source are not text and do not count as fallback bytes
            // either.
            m_groupStart = false;
            if (c == '\r' || c == '\n')
                continue;
            PutByte(static_cast<uchar>(c));
        }
        // Reached when the input stops before the closing brace: what was read so far is kept.
        Flush();
        EndParagraph(false);
    }

private:
    State& Top() { return m_stack.back(); }

    // Returns the position after the brace that closes a group whose opening brace has already
    // been consumed, or a position at or past the end if there is none.
    qsizetype SkipGroup(qsizetype i)
    {
        int depth = 1;
        const qsizetype n = m_in.size();
        while (i < n && depth > 0)
        {
            const char c = m_in[i++];
            // Steps over the escaped character, so that \{ and \} do not change the depth.
            if (c == '\\')
                ++i;
            else if (c == '{')
                ++depth;
            else if (c == '}')
                --depth;
        }
        return i;
    }

    // A control word or symbol starting after the backslash at i; the position after it.
    qsizetype ControlAt(qsizetype i)
    {
        const qsizetype n = m_in.size();
        if (i >= n)
            return i;
        const char c = m_in[i];
        // Remembered before it is cleared, because Word needs to know whether this control came
        // first in its group.
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        if (!std::isalpha(static_cast<unsigned char>(c)))
        {
            ++i;
            switch (c)
            {
            case '\\':
            case '{':
            case '}':
                // An escaped brace or backslash is ordinary text and goes the same way as any
                // other byte.
                PutByte(static_cast<uchar>(c));
                break;
            case '\'':
            {
                // Two hex digits give one byte, as in \'e9 for 0xE9. A pair that is not hex is
                // consumed without output.
                if (i + 2 <= n)
                {
                    bool ok = false;
                    const int v = m_in.mid(i, 2).toInt(&ok, 16);
                    if (ok)
                        PutByte(static_cast<uchar>(v));
                    i += 2;
                }
                else
                    i = n;
                break;
            }
            case '*':
                // Marks a destination that a reader may ignore if it does not know it; the rest of
                // the group is dropped.
                Top().dest = Destination::Skip;
                break;
            case '~':
                PutChar(QChar(0xA0));
                break;
            case '_':
                PutChar(QChar(0x2011));
                break;
            case '\r':
            case '\n':
                // A backslash before a line break means the same as \par.
                Word("par", false, 0, false);
                break;
            default:
                break; // \- optional hyphen, \| and the like
            }
            return i;
        }
        const qsizetype start = i;
        while (i < n && std::isalpha(static_cast<unsigned char>(m_in[i])) && i - start < 32)
            ++i;
        const QByteArray word = m_in.mid(start, i - start);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (i < n && m_in[i] == '-')
        {
            negative = true;
            ++i;
        }
        int digits = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(m_in[i])))
        {
            // Further digits are consumed but not added, so param cannot overflow; ten digits are
            // then cut to the 32-bit range below.
            if (digits < 10)
                param = param * 10 + (m_in[i] - '0');
            ++digits;
            ++i;
        }
        hasParam = digits > 0;
        if (negative)
            param = -param;
        // One space ends the control word and belongs to it. A second one is text.
        if (i < n && m_in[i] == ' ')
            ++i;
        // Sensible RTF parameters fit in 32 bits.
        if (param > 0x7FFFFFFF)
            param = 0x7FFFFFFF;
        if (param < -0x7FFFFFFF)
            param = -0x7FFFFFFF;
        // \fs28 arrives as the word fs with the parameter 28.
        Word(word, hasParam, static_cast<int>(param), groupStart);
        return i;
    }

    void Word(const QByteArray& word, bool hasParam, int param, bool groupStart)
    {
        State& s = Top();
        // \b and \b1 switch bold on, \b0 switches it off.
        const bool on = !hasParam || param != 0;
        if (word == "u")
        {
            int v = param;
            if (v < 0)
                v += 65536;
            if (v >= 0 && v <= 0xFFFF)
                PutChar(QChar(static_cast<char16_t>(v)));
            m_pendingSkip = s.unicodeSkip;
            return;
        }
        // Any other control word ends a fallback that is still being skipped.
        m_pendingSkip = 0;
        if (word == "fonttbl")
        {
            Flush();
            s.dest = Destination::FontTable;
        }
        else if (word == "colortbl")
        {
            Flush();
            s.dest = Destination::ColorTable;
            m_red = m_green = m_blue = -1;
        }
        else if (groupStart && IsSkippedDestination(word))
        {
            Flush();
            // Changes only this group's state, so text resumes at its closing brace.
            s.dest = Destination::Skip;
        }
        else if (s.dest == Destination::FontTable)
        {
            if (word == "f" && hasParam)
            {
                // Starts a new entry: the bytes up to the semicolon are its name. Other words in
                // the table have no effect on the text's formatting.
                m_fontNumber = param;
                m_fontName.clear();
            }
        }
        else if (s.dest == Destination::ColorTable)
        {
            if (word == "red")
                m_red = qBound(0, param, 255);
            else if (word == "green")
                m_green = qBound(0, param, 255);
            else if (word == "blue")
                m_blue = qBound(0, param, 255);
        }
        else if (s.dest == Destination::Skip)
            return;
        else if (word == "par")
        {
            // The pending text must be in the block before the block is closed.
            Flush();
            EndParagraph(true);
        }
        else if (word == "line")
            PutChar(QChar(QChar::LineSeparator));
        else if (word == "tab")
            PutChar(QChar('\t'));
        else if (word == "emdash")
            PutChar(QChar(0x2014));
        else if (word == "endash")
            PutChar(QChar(0x2013));
        else if (word == "bullet")
            PutChar(QChar(0x2022));
        else if (word == "lquote")
            PutChar(QChar(0x2018));
        else if (word == "rquote")
            PutChar(QChar(0x2019));
        else if (word == "ldblquote")
            PutChar(QChar(0x201C));
        else if (word == "rdblquote")
            PutChar(QChar(0x201D));
        else
        {
            // Formatting: what follows gets the new state.
            Flush();
            // A word that matches none of these has only flushed the text, which splits one
            // insertion into two of the same format.
            if (word == "f" && hasParam)
                s.font = param;
            else if (word == "deff" && hasParam)
                m_defaultFont = param;
            else if (word == "fs" && hasParam)
                s.halfPoints = qBound(1, param, 3276);
            else if (word == "b")
                s.bold = on;
            else if (word == "i")
                s.italic = on;
            else if (word == "ul")
                s.underline = on;
            else if (word == "ulnone")
                s.underline = false;
            else if (word == "cf" && hasParam)
                s.color = param;
            else if (word == "plain")
            {
                // \plain resets the character properties and leaves the alignment to \pard.
                s.font = -1;
                s.halfPoints = 24;
                s.bold = s.italic = s.underline = false;
                s.color = 0;
            }
            else if (word == "pard")
                s.align = Qt::AlignLeft;
            else if (word == "ql")
                s.align = Qt::AlignLeft;
            else if (word == "qc")
                s.align = Qt::AlignHCenter;
            else if (word == "qr")
                s.align = Qt::AlignRight;
            else if (word == "qj")
                s.align = Qt::AlignJustify;
            else if (word == "uc" && hasParam)
                s.unicodeSkip = qBound(0, param, 10);
        }
    }

    // Takes one byte of content, from plain text or from an escape. The tables are served first,
    // so a semicolon there is a separator; fallback bytes are dropped next, and only then does the
    // destination decide about text.
    void PutByte(uchar b)
    {
        State& s = Top();
        if (s.dest == Destination::FontTable)
        {
            if (b == ';')
                EndFontEntry();
            else
                m_fontName.append(static_cast<char>(b));
            return;
        }
        if (s.dest == Destination::ColorTable)
        {
            if (b == ';')
            {
                // An entry without components is automatic and kept as an invalid colour, so that
                // the numbering holds: in ;\red255\green0\blue0; the red is entry 1, which is what
                // \cf1 asks for.
                m_colors.push_back(m_red < 0 && m_green < 0 && m_blue < 0
                                       ? QColor()
                                       : QColor(qMax(0, m_red), qMax(0, m_green), qMax(0, m_blue)));
                m_red = m_green = m_blue = -1;
            }
            return;
        }
        if (m_pendingSkip > 0)
        {
            --m_pendingSkip;
            return;
        }
        if (s.dest != Destination::Text)
            return;
        if (b < 0x80)
        {
            // Control characters other than the tab are dropped.
            if (b >= 0x20 || b == '\t')
                m_text.append(QChar(b));
            return;
        }
        const char one = static_cast<char>(b);
        // Bytes from 0x80 up are converted singly as Windows-1252, whatever the font.
        m_text.append(QString::fromStdString(Windows1252ToUtf8(std::string_view(&one, 1))));
    }

    // For characters named by a control word. They are already Unicode, so they bypass the byte
    // conversion and do not count as fallback bytes.
    void PutChar(QChar ch)
    {
        if (Top().dest != Destination::Text)
            return;
        m_text.append(ch);
    }

    void EndFontEntry()
    {
        const std::string name = DecodeFileText(m_fontName.trimmed().toStdString());
        // Without a preceding \f there is no number to file the name under. A number that comes
        // twice keeps the later name.
        if (m_fontNumber >= 0)
            m_fonts.insert(m_fontNumber, QString::fromStdString(name));
        m_fontName.clear();
    }

    QTextCharFormat CharFormat() const
    {
        const State& s = m_stack.back();
        QTextCharFormat f;
        // Resolved at the time of use, so \deff may stand before the font table. A number missing
        // from the table leaves the family unset.
        const int font = s.font >= 0 ? s.font : m_defaultFont;
        const auto it = m_fonts.constFind(font);
        if (it != m_fonts.constEnd() && !it->isEmpty())
            f.setFontFamilies({*it});
        f.setFontPointSize(s.halfPoints / 2.0);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        // Colour 0, a number outside the table and an automatic entry all become black.
        if (s.color > 0 && s.color < static_cast<int>(m_colors.size()) && m_colors[s.color].isValid())
            f.setForeground(m_colors[s.color]);
        else
            f.setForeground(QColor(Qt::black));
        return f;
    }

    // Inserts the pending text with the format of the top state. With nothing pending it leaves
    // m_paragraphHasText as it was, so an empty paragraph is still recognised.
    void Flush()
    {
        if (m_text.isEmpty())
            return;
        m_cursor.insertText(m_text, CharFormat());
        m_text.clear();
        m_paragraphHasText = true;
    }

    void EndParagraph(bool startNext)
    {
        // The alignment in force at the end of a paragraph applies to all of it, so \qc after the
        // words still centres them.
        QTextBlockFormat block = m_cursor.blockFormat();
        block.setAlignment(m_stack.back().align);
        m_cursor.setBlockFormat(block);
        if (!startNext)
            return;
        // An empty paragraph keeps the height of the current font.
        if (!m_paragraphHasText)
            m_cursor.setBlockCharFormat(CharFormat());
        // The new block starts with a plain block format; its alignment is set when it ends in
        // turn.
        m_cursor.insertBlock(QTextBlockFormat(), CharFormat());
        m_paragraphHasText = false;
    }

    const QByteArray m_in;
    QTextCursor m_cursor;
    std::vector<State> m_stack;
    // Text not yet in the document, all of it in the format of the current top state.
    QString m_text;
    QMap<int, QString> m_fonts;
    std::vector<QColor> m_colors;
    QByteArray m_fontName;
    int m_fontNumber = -1;
    int m_defaultFont = 0;
    // Components of the colour entry being read; -1 means not given.
    int m_red = -1, m_green = -1, m_blue = -1;
    int m_pendingSkip = 0;
    // True only between an opening brace and whatever comes next.
    bool m_groupStart = false;
    // Whether anything has been inserted since the last paragraph began.
    bool m_paragraphHasText = false;
};
} // namespace

bool ReadRtf(const QByteArray& rtf, QTextDocument* document)
{
    if (!document)
        return false;
    // The old content goes before the input is examined, so bytes that are not RTF leave an empty
    // document.
    document->clear();
    qsizetype start = 0;
    while (start < rtf.size() && std::isspace(static_cast<unsigned char>(rtf[start])))
        ++start;
    // Only the first five bytes are compared, so {\rtf1 and other version numbers pass.
    if (rtf.mid(start, 5) != "{\\rtf")
        return false;
    // Leading white space is cut off, so that Run meets the document's brace first.
    Reader reader(rtf.mid(start), document);
    reader.Run();
    return true;
}
