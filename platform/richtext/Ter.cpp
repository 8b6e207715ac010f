/*
 * Runs a QTextEdit as a control that is fed RTF and numbered commands. SendTerCommand checks a
 * command with IsCommandEnabled before RunCommand carries it out. Loading from memory, file or
 * archive ends in LoadText; text going out passes through FetchText, which returns the loaded
 * bytes until an edit makes them stale. Zoom is applied to the font sizes inside the document, so
 * sizes are multiplied by it on the way in and divided by it on the way out. While m_quiet is set,
 * during loading and zooming, changes neither count as edits nor send caret notifications.
 */
#include "platform/richtext/Ter.h"

#include "platform/afx/BinaryIO.h"
#include "platform/afx/TextEncoding.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/TerCommands.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"

#include <QFile>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr DWORD kWsVisible = 0x10000000;
// Largest number of bytes Serialize passes to the archive in one call.
constexpr UINT kPiece = 16384;
// Size of unformatted text at 100 % zoom; LoadText returns to it before scaling.
constexpr double kDefaultPoints = 12.0;
const char kRtfFilter[] = "Rich Text Format (*.rtf)|*.rtf|All files (*.*)|*.*||";
const char kCaption[] = "RTF Editor";

struct Move
{
    UINT command;
    QTextCursor::MoveOperation operation;
};
constexpr Move kMoves[] = {
    {TER_BEGIN_LINE, QTextCursor::StartOfLine}, {TER_END_LINE, QTextCursor::EndOfLine},
    {TER_BEGIN_FILE, QTextCursor::Start},       {TER_END_FILE, QTextCursor::End},
    {TER_NEXT_WORD, QTextCursor::NextWord},     {TER_PREV_WORD, QTextCursor::PreviousWord},
};

struct Alignment
{
    UINT command;
    Qt::Alignment alignment;
};
// Read in both directions: RunCommand applies the alignment and IsCommandChecked reports it.
constexpr Alignment kAlignments[] = {
    {TER_PARA_NORMAL, Qt::AlignLeft},
    {TER_CENTER, Qt::AlignHCenter},
    {TER_RIGHT_JUSTIFY, Qt::AlignRight},
    {TER_JUSTIFY, Qt::AlignJustify},
};

// The commands of the control that the text editor has.
constexpr UINT kAvailable[] = {
    TER_NEW,        TER_OPEN,     TER_SAVE_AS,     TER_UNDO,        TER_REDO,          TER_CUT,
    TER_COPY,       TER_PASTE,    TER_SELECT_ALL,  TER_CHAR_NORMAL, TER_BOLD_ON,       TER_ULINE_ON,
    TER_ITALIC_ON,  TER_COLOR,    TER_PARA_NORMAL, TER_CENTER,      TER_RIGHT_JUSTIFY, TER_JUSTIFY,
    TER_BEGIN_LINE, TER_END_LINE, TER_BEGIN_FILE,  TER_END_FILE,    TER_NEXT_WORD,     TER_PREV_WORD,
};

// Leading white space is allowed, so "\r\n{\rtf1" counts as RTF; empty input does not. The cast
// keeps bytes from 0x80 up from reaching isspace as negative values, which it does not accept.
bool IsRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i])))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}
} // namespace

CTer::CTer(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    QFont f = document()->defaultFont();
    f.setFamilies({QStringLiteral("Arial")});
    f.setPointSizeF(kDefaultPoints);
    document()->setDefaultFont(f);
    // The signal also comes for formatting changes, so making a word bold outdates the source
    // bytes just as typing does.
    connect(document(), &QTextDocument::contentsChange, this, [this] { OnContentsChange(); });
    connect(this, &QTextEdit::cursorPositionChanged, this,
            [this]
            {
                if (m_quiet)
                    return;
                // The callback gets a pointer to this local, so the position must be read during
                // the call.
                const int position = textCursor().position();
                Notify(TER_NOTIFY_POSITION, TER_POSITION_STYLE, &position);
                Notify(TER_NOTIFY_POSITION, TER_POSITION_FONT, &position);
            });
}

CTer::~CTer() = default;

BOOL CTer::Create(DWORD style, const QRect& rect, QWidget* parent, int id)
{
    if (style == 0)
        style = GetDefaultStyle();
    // setParent hides the widget and geometry is relative to the parent, so the parent is set
    // first and visibility last.
    setParent(parent);
    setGeometry(rect);
    CDialog::SetDlgCtrlID(this, id);
    setVisible((style & kWsVisible) != 0);
    return TRUE;
}

void CTer::OnContentsChange()
{
    if (!m_quiet)
        m_sourceValid = false;
}

void CTer::ClearText()
{
    // The carriage return is not RTF and LoadText strips it, which leaves an empty document with
    // no source bytes; the next FetchText writes fresh RTF.
    LoadText(QByteArray("\r"));
}

bool CTer::IsCommandEnabled(UINT command) const
{
    // Commands outside the table are refused here, before the switch, whose default would report
    // them as enabled.
    bool known = false;
    for (UINT c : kAvailable)
        known = known || c == command;
    if (!known)
        return false;
    switch (command)
    {
    case TER_UNDO:
        return document()->isUndoAvailable();
    case TER_REDO:
        return document()->isRedoAvailable();
    case TER_CUT:
        return textCursor().hasSelection() && !isReadOnly();
    case TER_COPY:
        return textCursor().hasSelection();
    case TER_PASTE:
        return canPaste();
    default:
        return true;
    }
}

bool CTer::HasAlignment(Qt::Alignment alignment) const
{
    const Qt::Alignment a = textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    // Left is the absence of the other three, so a paragraph that never had an alignment set
    // counts as left too.
    if (alignment == Qt::AlignLeft)
        return !(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify));
    return (a & alignment) != 0;
}

bool CTer::IsCommandChecked(UINT command) const
{
    // The format at the cursor decides, also when a selection mixes formats; the toggles in
    // RunCommand rely on this answer.
    const QTextCharFormat f = currentCharFormat();
    switch (command)
    {
    case TER_BOLD_ON:
        return f.fontWeight() > QFont::Medium;
    case TER_ITALIC_ON:
        return f.fontItalic();
    case TER_ULINE_ON:
        return f.fontUnderline();
    default:
        break;
    }
    for (const Alignment& a : kAlignments)
        if (a.command == command)
            return HasAlignment(a.alignment);
    return false;
}

int CTer::SendTerCommand(UINT command)
{
    if (!IsCommandEnabled(command))
        return 0;
    // RunCommand does not test availability itself, so calls from outside have to come through
    // here.
    return RunCommand(command);
}

void CTer::MergeFormat(const QTextCharFormat& format)
{
    mergeCurrentCharFormat(format);
}

void CTer::SetAlignment(Qt::Alignment alignment)
{
    setAlignment(alignment);
}

int CTer::RunCommand(UINT command)
{
    for (const Move& m : kMoves)
        if (m.command == command)
        {
            moveCursor(m.operation);
            return 1;
        }
    for (const Alignment& a : kAlignments)
        if (a.command == command)
        {
            SetAlignment(a.alignment);
            return 1;
        }
    // Collects just the properties a command changes. Cases that break reach MergeFormat at the
    // end, which leaves unset properties of the text, such as its font and size, as they were.
    QTextCharFormat f;
    switch (command)
    {
    case TER_NEW:
        ClearText();
        return 1;
    case TER_OPEN:
    {
        CString path;
        if (!AfxChooseOpenFile(&path, kRtfFilter))
            return 0;
        return OpenFile(path) ? 1 : 0;
    }
    case TER_SAVE_AS:
    {
        CString path;
        if (!AfxChooseSaveFile(&path, kRtfFilter, ".rtf"))
            return 0;
        return SaveFile(path) ? 1 : 0;
    }
    case TER_UNDO:
        undo();
        return 1;
    case TER_REDO:
        redo();
        return 1;
    case TER_CUT:
        cut();
        return 1;
    case TER_COPY:
        copy();
        return 1;
    case TER_PASTE:
        paste();
        return 1;
    case TER_SELECT_ALL:
        selectAll();
        return 1;
    case TER_CHAR_NORMAL:
        // The off values are set explicitly, because a property missing from f would leave bold,
        // italic or underline in place.
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        f.setFontUnderline(false);
        break;
    case TER_BOLD_ON:
        f.setFontWeight(IsCommandChecked(TER_BOLD_ON) ? QFont::Normal : QFont::Bold);
        break;
    case TER_ITALIC_ON:
        f.setFontItalic(!IsCommandChecked(TER_ITALIC_ON));
        break;
    case TER_ULINE_ON:
        f.setFontUnderline(!IsCommandChecked(TER_ULINE_ON));
        break;
    case TER_COLOR:
    {
        const QColor now = currentCharFormat().foreground().color();
        COLORREF c = RGB(now.red(), now.green(), now.blue());
        // A cancelled choice returns before the merge, so the text keeps its colour.
        if (!AfxChooseColor(this, &c))
            return 0;
        f.setForeground(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        break;
    }
    default:
        return 0;
    }
    MergeFormat(f);
    return 1;
}

qsizetype CTer::FetchText()
{
    // The scale undoes the zoom: at 200 %, 12 pt text is held as 24 pt and 24 * 0.5 is written.
    // Source bytes need no scaling, as they are the unzoomed text.
    m_block = m_sourceValid ? m_source : WriteRtf(*document(), 100.0 / m_zoom);
    return m_block.size();
}

void CTer::GetTextHandle(QByteArray* block)
{
    if (!block)
        return;
    block->clear();
    // The held block is moved out, not copied, and then cleared to a known empty state. m_source
    // keeps its own reference to the bytes, so later fetches still work.
    if (FetchText() > 0)
        *block = std::move(m_block);
    m_block.clear();
}

bool CTer::LoadText(QByteArray block)
{
    // Keeps the changes below from invalidating the source and from sending notifications for
    // intermediate caret positions.
    m_quiet = true;
    // The default size goes back to 100 % before the zoom scales the new text.
    QFont defaultFont = document()->defaultFont();
    defaultFont.setPointSizeF(kDefaultPoints);
    document()->setDefaultFont(defaultFont);
    const bool rtf = IsRtf(block);
    if (rtf)
        ReadRtf(block, document());
    else
    {
        QString text =
            QString::fromStdString(DecodeFileText(std::string_view(block.constData(), block.size())));
        // CR LF becomes a plain line feed, so a line end makes one paragraph and not two.
        text.remove(QChar('\r'));
        text.remove(QChar('\0'));
        document()->setPlainText(text);
    }
    if (m_zoom != 100)
        ScaleSizes(m_zoom / 100.0);
    // Without this, undo could step back through the load or the zoom scaling.
    document()->clearUndoRedoStacks();
    moveCursor(QTextCursor::Start);
    // Moved only now, since the reader needed the block above. Plain text keeps no source, so
    // FetchText converts it to RTF.
    m_source = rtf ? std::move(block) : QByteArray();
    m_sourceValid = rtf;
    m_quiet = false;
    SetModified(false);
    const int position = 0;
    // Caret notifications were held back during the load, so the listener is told of position 0
    // here, after the new state is complete.
    Notify(TER_NOTIFY_POSITION, TER_POSITION_STYLE, &position);
    Notify(TER_NOTIFY_POSITION, TER_POSITION_FONT, &position);
    return true;
}

void CTer::SetTextFromMemory(const QByteArray& block)
{
    // The held block is dropped; writing the old text out first would serve nothing.
    m_block.clear();
    LoadText(block);
}

bool CTer::IsModified() const
{
    return document()->isModified();
}

void CTer::SetModified(bool modified)
{
    document()->setModified(modified);
}

// Multiplies the default size and the sizes of paragraphs and runs by the factor. Text without a
// size of its own counts as the old default and gets an explicit size: at factor 1.5 a 10 pt run
// becomes 15 and an unsized one goes from 12 to 18.
void CTer::ScaleSizes(double factor)
{
    QTextDocument* doc = document();
    QFont defaultFont = doc->defaultFont();
    const double defaultPoints = defaultFont.pointSizeF() > 0 ? defaultFont.pointSizeF() : kDefaultPoints;
    defaultFont.setPointSizeF(defaultPoints * factor);
    doc->setDefaultFont(defaultFont);

    struct Run
    {
        int start;
        int length;
        double points;
    };
    // Sizes are gathered before anything is changed, because merging formats can split or join the
    // fragments being walked.
    std::vector<Run> runs;
    std::vector<std::pair<int, double>> blocks;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    {
        const double bp = b.charFormat().fontPointSize();
        blocks.emplace_back(b.position(), bp > 0 ? bp : defaultPoints);
        for (auto it = b.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment fr = it.fragment();
            const double p = fr.charFormat().fontPointSize();
            runs.push_back({fr.position(), fr.length(), p > 0 ? p : defaultPoints});
        }
    }
    QTextCursor c(doc);
    c.beginEditBlock();
    for (const auto& [position, points] : blocks)
    {
        // The block format matters for empty paragraphs, which have no run to scale.
        c.setPosition(position);
        QTextCharFormat f;
        f.setFontPointSize(points * factor);
        c.mergeBlockCharFormat(f);
    }
    for (const Run& r : runs)
    {
        c.setPosition(r.start);
        c.setPosition(r.start + r.length, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontPointSize(r.points * factor);
        c.mergeCharFormat(f);
    }
    c.endEditBlock();
}

void CTer::SetZoom(int percent)
{
    // The lower limit also keeps m_zoom above zero, which the divisions by it depend on.
    percent = qBound(10, percent, 500);
    if (percent == m_zoom)
        return;
    // Scaling marks the document as modified, though a zoom is no edit, so the flag is put back at
    // the end.
    const bool modified = IsModified();
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    // Sizes change in the document itself; an undo step would bring back another zoom's sizes.
    ScaleSizes(static_cast<double>(percent) / m_zoom);
    document()->clearUndoRedoStacks();
    // Set after scaling, since the factor is relative to the old zoom: going from 150 to 75 scales
    // by 0.5.
    m_zoom = percent;
    m_quiet = wasQuiet;
    SetModified(modified);
}

int CTer::GetStyleName(int index, CString* name) const
{
    // There is one style, at index 0; for another index the name is left untouched.
    if (index == 0 && name)
        *name = "Normal";
    return 1;
}

void CTer::ApplyStyle(int index)
{
    if (index != 0)
        return;
    QTextCharFormat f;
    f.setFontFamilies({document()->defaultFont().family()});
    // Sizes in the document are zoomed ones, so at 150 % the style's 12 pt is set as 18.
    f.setFontPointSize(kDefaultPoints * m_zoom / 100.0);
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    f.setForeground(QColor(Qt::black));
    MergeFormat(f);
}

int CTer::GetStyleAt(int) const
{
    return 0;
}

void CTer::SetFaceName(const QString& face)
{
    if (face.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies({face});
    MergeFormat(f);
}

void CTer::SetPointSize(double points)
{
    // Written this way round, the test turns away NaN along with zero and negative sizes.
    if (!(points > 0))
        return;
    QTextCharFormat f;
    f.setFontPointSize(points * m_zoom / 100.0);
    MergeFormat(f);
}

QString CTer::GetCaretFaceName() const
{
    const QStringList families = currentCharFormat().fontFamilies().toStringList();
    return families.isEmpty() || families.first().isEmpty() ? document()->defaultFont().family()
                                                            : families.first();
}

double CTer::GetCaretPointSize() const
{
    double p = currentCharFormat().fontPointSize();
    if (!(p > 0))
        p = document()->defaultFont().pointSizeF();
    // Removes the zoom and rounds to the half points RTF can hold: 15 at 150 % reads as 10, and
    // 12.3 at 100 % as 12.5.
    return std::round(p * 100.0 / m_zoom * 2.0) / 2.0;
}

bool CTer::OpenFile(const CString& path)
{
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly))
    {
        NotifyMessage(kCaption, CString("The file could not be opened:\n") + path);
        return false;
    }
    QByteArray bytes = file.readAll();
    // Checked before loading, so a failed read leaves the current text in place.
    if (file.error() != QFileDevice::NoError)
    {
        NotifyMessage(kCaption, CString("The file could not be read:\n") + path);
        return false;
    }
    LoadText(std::move(bytes));
    return true;
}

bool CTer::SaveFile(const CString& path)
{
    FetchText();
    QSaveFile file(path.ToQString());
    // QSaveFile replaces the target at commit, so a failure in an earlier step leaves an existing
    // file as it was.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(m_block) == m_block.size() && file.commit();
    m_block.clear();
    if (!ok)
        NotifyMessage(kCaption, CString("The file could not be written:\n") + path);
    return ok;
}

void CTer::Serialize(CFile& archive, bool storing)
{
    if (storing)
    {
        const qsizetype n = FetchText();
        WriteInt32(archive, static_cast<std::int32_t>(n));
        // 40000 bytes go out as pieces of 16384, 16384 and 7232; an empty text writes just its
        // length.
        for (qsizetype done = 0; done < n; done += kPiece)
            archive.Write(m_block.constData() + done,
                          static_cast<UINT>(std::min<qsizetype>(kPiece, n - done)));
        m_block.clear();
        SetModified(false);
        return;
    }
    const std::int32_t n = ReadLE<std::int32_t>(archive);
    // The length comes from the file: it must fit in what is left before anything is allocated.
    const ULONGLONG left = archive.GetLength() - std::min(archive.GetLength(), archive.GetPosition());
    if (n < 0 || static_cast<ULONGLONG>(n) > left)
        throw CFileException(CFileException::endOfFile, 0, archive.GetFilePath());
    QByteArray block(n, Qt::Uninitialized);
    for (std::int32_t done = 0; done < n; done += static_cast<std::int32_t>(kPiece))
    {
        const UINT piece = static_cast<UINT>(std::min<std::int32_t>(kPiece, n - done));
        // A short read throws while the bytes are still in the local block, before LoadText has
        // touched the document.
        if (archive.Read(block.data() + done, piece) != piece)
            throw CFileException(CFileException::endOfFile, 0, archive.GetFilePath());
    }
    LoadText(std::move(block));
}

void CTer::Notify(int code, int kind, const void* data)
{
    // Without a callback notifications are dropped; the callback's return value is not used.
    if (m_notify)
        m_notify(code, kind, data);
}

void CTer::NotifyMessage(const char* caption, const CString& text)
{
    // Lives on the stack, so a listener that needs the text later must copy it.
    const Message message{CString(caption), text};
    Notify(TER_NOTIFY_MESSAGE, 0, &message);
}
