// The rich-text control: archives (the stored form, lengths checked before anything is
// allocated, truncation), the bytes of other programs kept until edited, commands that
// the control lacks, and the zoom that leaves stored sizes alone.
#include "platform/richtext/Ter.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/MemFile.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/TerCommands.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace
{
// A memory file that remembers the largest read asked of it.
class RecordingMemFile : public CMemFile
{
public:
    using CMemFile::CMemFile;
    // The count is noted before the base class reads, so a request that falls short still shows in
    // largestRead.
    UINT Read(void* buffer, UINT count) override
    {
        largestRead = std::max(largestRead, count);
        return CMemFile::Read(buffer, count);
    }
    UINT largestRead = 0;
};

// The length is given apart from the bytes, so a test can store one that does not match them.
QByteArray Archive(std::int32_t length, const QByteArray& bytes)
{
    QByteArray a(4, '\0');
    std::memcpy(a.data(), &length, 4);
    return a + bytes;
}

void LoadFrom(CTer& ter, const QByteArray& archive)
{
    CMemFile f(reinterpret_cast<const BYTE*>(archive.constData()), static_cast<UINT>(archive.size()));
    ter.Serialize(f, false);
}

TEST(Ter, ArchiveIsLengthThenBytesAndReadsBack)
{
    // Fixture by hand: little-endian 10, then the ten bytes.
    const QByteArray stored("\x0A\x00\x00\x00{\\rtf1 Hi}", 14);
    CTer ter;
    LoadFrom(ter, stored);
    EXPECT_EQ(ter.toPlainText(), "Hi");
    EXPECT_FALSE(ter.IsModified());

    // The flag is set by hand without touching the text, so storing has a flag to clear and can
    // still write the loaded bytes unchanged.
    ter.SetModified(true);
    CMemFile out;
    ter.Serialize(out, true);
    EXPECT_FALSE(ter.IsModified()) << "storing clears the modified flag";
    // The size is passed explicitly because the length field contains zero bytes, at which a C
    // string would end.
    const QByteArray written(reinterpret_cast<const char*>(out.GetData()), static_cast<int>(out.GetLength()));
    EXPECT_EQ(written, stored) << "an unedited text goes out as it came in";
}

TEST(Ter, LargeTextGoesThroughTheArchiveInPieces)
{
    CTer ter;
    const QString line = QStringLiteral("A line of text with \u00e9 and {braces}.\n");
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += line;
    ter.setPlainText(text);
    CMemFile out;
    ter.Serialize(out, true);
    // The archive must be longer than three pieces of 16384 bytes, otherwise the test would not
    // cross several piece boundaries.
    ASSERT_GT(out.GetLength(), 3u * 16384u);
    std::int32_t n = 0;
    std::memcpy(&n, out.GetData(), 4);
    // The stored length counts only the bytes after itself, hence the four added for the field.
    EXPECT_EQ(static_cast<ULONGLONG>(n) + 4, out.GetLength());

    CTer back;
    // Storing leaves the file position at the end, and loading has to start at the length field.
    out.SeekToBegin();
    back.Serialize(out, false);
    EXPECT_EQ(back.toPlainText(), ter.toPlainText());
}

TEST(Ter, BadLengthsRaiseEndOfFileBeforeAnyAllocationAndKeepTheText)
{
    const QByteArray body = "{\\rtf1 new}";
    // The body has 11 bytes, so the third length is 12, one more than the file holds. The others
    // are negative or far too large.
    const std::int32_t lengths[] = {-1, INT_MIN, static_cast<std::int32_t>(body.size()) + 1, INT_MAX};
    for (std::int32_t n : lengths)
    {
        SCOPED_TRACE(n);
        CTer ter;
        ter.setPlainText("old text");
        ter.SetModified(true);
        const QByteArray a = Archive(n, body);
        RecordingMemFile f(reinterpret_cast<const BYTE*>(a.constData()), static_cast<UINT>(a.size()));
        try
        {
            ter.Serialize(f, false);
            ADD_FAILURE() << "no exception";
        }
        catch (const CFileException& e)
        {
            EXPECT_EQ(e.m_cause, CFileException::endOfFile);
        }
        EXPECT_EQ(ter.toPlainText(), "old text");
        // The flag set before the failed load must survive along with the old text.
        EXPECT_TRUE(ter.IsModified());
        EXPECT_LE(f.largestRead, 4u) << "nothing past the length is read";
    }
}

TEST(Ter, ArchiveCutAtEveryLengthRaisesEndOfFile)
{
    CTer source;
    source.setPlainText(QString(20000, QChar('x')));
    CMemFile out;
    source.Serialize(out, true);
    const QByteArray whole(reinterpret_cast<const char*>(out.GetData()), static_cast<int>(out.GetLength()));
    // Every length near the ends of the pieces and of the length field.
    std::vector<int> cuts = {0, 1, 2, 3, 4, 5};
    // Cuts fall one byte before, on and after a piece boundary, counted behind the four-byte
    // length: 16387, 16388 and 16389 for the first. Those the archive does not reach are skipped.
    for (int piece : {16384, 32768})
        for (int d = -1; d <= 1; ++d)
            if (4 + piece + d < whole.size())
                cuts.push_back(4 + piece + d);
    cuts.push_back(static_cast<int>(whole.size()) - 1);
    for (int cut : cuts)
    {
        SCOPED_TRACE(cut);
        CTer ter;
        ter.setPlainText("kept");
        EXPECT_THROW(LoadFrom(ter, whole.left(cut)), CFileException);
        EXPECT_EQ(ter.toPlainText(), "kept");
    }
}

TEST(Ter, BytesOfOtherProgramsStayUntilEdited)
{
    const QByteArray foreign = "{\\rtf1\\ansi{\\*\\otherprogram data}\\strike\\sl360 Kept\\par}";
    CTer ter;
    ter.SetTextFromMemory(foreign);
    EXPECT_EQ(ter.toPlainText(), "Kept\n");
    // The old content shows that GetTextHandle replaces the block and does not append to it.
    QByteArray block = "old block";
    ter.GetTextHandle(&block);
    EXPECT_EQ(block, foreign);

    QTextCursor c = ter.textCursor();
    // The \par leaves an empty last paragraph, so text added at the end comes after the line
    // break.
    c.movePosition(QTextCursor::End);
    c.insertText("!");
    ter.GetTextHandle(&block);
    EXPECT_NE(block, foreign);
    // After an edit the RTF is written anew, so the text is checked by reading it back and not by
    // comparing bytes.
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(block, &back));
    EXPECT_EQ(back.toPlainText(), "Kept\n!");
}

TEST(Ter, TextThatIsNotRtfLoadsAsPlainTextAndGoesOutAsRtf)
{
    CTer ter;
    ter.SetTextFromMemory("first line\r\nsecond");
    EXPECT_EQ(ter.toPlainText(), "first line\nsecond");
    // FetchText prepares the block that GetFetchedText returns, so it has to run first.
    ASSERT_GT(ter.FetchText(), 0);
    EXPECT_TRUE(ter.GetFetchedText().startsWith("{\\rtf1"));
    ter.ClearText();
    EXPECT_TRUE(ter.toPlainText().isEmpty());
}

TEST(Ter, CommandsTheControlLacksAreUnavailableAndSendNothing)
{
    // The last entry is a bare number and not a named command, so an unknown command is held to
    // the same rule.
    const UINT lacking[] = {TER_TABLE_INSERT, TER_STRIKE_ON,     TER_SUPSCR_ON,      TER_ULINED_ON,
                            TER_BK_COLOR,     TER_PRINT,         TER_PRINT_PREVIEW,  TER_PAGE_SETUP,
                            TER_RULER,        TER_STATUS_RIBBON, TER_PAGE_MODE,      TER_SEARCH,
                            TER_REPLACE,      TER_DEL_LINE,      TER_PICT_FROM_FILE, TER_EDIT_STYLE,
                            TER_DOUBLE_SPACE, TER_PAGE_BREAK,    TER_FONTS,          9999};
    CTer ter;
    ter.SetTextFromMemory("{\\rtf1 Some text}");
    // With the whole text selected, a formatting command that got through would show in the RTF
    // compared below.
    ter.selectAll();
    // The comma operator guarantees that the fetch is finished before its result is copied.
    const QByteArray before = (ter.FetchText(), ter.GetFetchedText());
    for (UINT command : lacking)
    {
        SCOPED_TRACE(command);
        EXPECT_FALSE(ter.IsCommandEnabled(command));
        EXPECT_EQ(ter.SendTerCommand(command), 0);
        EXPECT_FALSE(ter.IsModified());
        ter.FetchText();
        EXPECT_EQ(ter.GetFetchedText(), before);
    }
    // Nothing to undo yet: unavailable too.
    EXPECT_EQ(ter.SendTerCommand(TER_UNDO), 0);
}

TEST(Ter, CharacterAndParagraphCommandsActAndReportTheirState)
{
    struct Case
    {
        UINT command;
        const char* word; // in the RTF written afterwards
    };
    const Case cases[] = {
        {TER_BOLD_ON, "\\b"}, {TER_ITALIC_ON, "\\i"},      {TER_ULINE_ON, "\\ul"},
        {TER_CENTER, "\\qc"}, {TER_RIGHT_JUSTIFY, "\\qr"}, {TER_JUSTIFY, "\\qj"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.command);
        CTer ter;
        ter.SetTextFromMemory("{\\rtf1 Some text}");
        ter.selectAll();
        EXPECT_FALSE(ter.IsCommandChecked(k.command));
        EXPECT_EQ(ter.SendTerCommand(k.command), 1);
        EXPECT_TRUE(ter.IsCommandChecked(k.command));
        EXPECT_TRUE(ter.IsModified());
        ter.FetchText();
        // A control word ends at the first character that is not a letter or digit. Looking for
        // the space or backslash after it keeps \b from matching the start of a longer word such
        // as \blue.
        EXPECT_TRUE(ter.GetFetchedText().contains(QByteArray(k.word) + ' ') ||
                    ter.GetFetchedText().contains(QByteArray(k.word) + '\\'))
            << ter.GetFetchedText().constData();
        // One undo step must be there for the command just sent.
        EXPECT_EQ(ter.SendTerCommand(TER_UNDO), 1);
    }
}

TEST(Ter, ZoomShowsLargerAndStoresTheSizesOfOneHundredPercent)
{
    CTer ter;
    // RTF gives font sizes in half points, so \fs24 is 12 points and \fs48 is 24.
    ter.SetTextFromMemory("{\\rtf1\\fs24 twelve {\\fs48 twenty-four}}");
    ter.SetZoom(200);
    QTextCursor c(ter.document());
    c.setPosition(2);
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 24.0) << "shown at twice the size";
    // GetCaretPointSize looks at the control's own caret, so the separate cursor is handed over
    // first. The shown 24 points at 200 % are reported as 12.
    ter.setTextCursor(c);
    EXPECT_DOUBLE_EQ(ter.GetCaretPointSize(), 12.0);
    EXPECT_FALSE(ter.IsModified());

    // Typed text and a size set at 200 % go out at their own size.
    ter.insertPlainText("X");
    ter.SetPointSize(18);
    ter.insertPlainText("Y");
    ter.FetchText();
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(ter.GetFetchedText(), &back));
    QTextCursor b(&back);
    // The text is now "twXYelve twenty-four", and a cursor reports the format of the character
    // before it. Position 3 therefore tests the X at 12 points, position 4 the Y at 18 and
    // position 12 a letter of "twenty" at 24.
    const struct
    {
        int at;
        double points;
    } expect[] = {{1, 12}, {3, 12}, {4, 18}, {12, 24}};
    for (const auto& e : expect)
    {
        b.setPosition(e.at);
        EXPECT_DOUBLE_EQ(b.charFormat().fontPointSize(), e.points) << e.at;
    }
    // The document holds sizes multiplied by the zoom, so an undo step recorded at 200 % would
    // bring back sizes of the wrong scale.
    ter.SetZoom(10);
    EXPECT_FALSE(ter.document()->isUndoAvailable()) << "steps of another zoom are dropped";
    // Coming back from a much smaller zoom must give exactly 12 points again, with no rounding
    // left behind.
    ter.SetZoom(100);
    c.setPosition(2);
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 12.0);

    // Texts loaded while zoomed keep the default size of new text.
    ter.SetZoom(200);
    // If each load scaled the default font again, the shown 24 points would grow to 48, 96 and
    // 192.
    for (int i = 0; i < 3; ++i)
        ter.ClearText();
    ter.insertPlainText("typed");
    EXPECT_DOUBLE_EQ(ter.GetCaretPointSize(), 12.0);
    EXPECT_DOUBLE_EQ(ter.document()->defaultFont().pointSizeF(), 24.0);
}
} // namespace
