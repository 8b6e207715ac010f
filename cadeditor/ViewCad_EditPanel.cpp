/*
 * Keeps the whole transcript as one string and uses the text widget as a display of it. Printed
 * messages, typed characters and pastes all build a new string and hand it to SetText, which
 * stores it and has Show refill the widget. Edits that Qt makes on its own come back through
 * textChanged into OnEditUpdate, which stores or reverts them, and a flag keeps Show's own refill
 * out of that path. What the user typed is not stored apart: it is read back as the part of the
 * last line after a colon.
 */
#include "cadeditor/ViewCad_EditPanel.h"

#include "cadeditor/CadViewHooks.h"
#include "cadeditor/ViewCad.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "platform/ui/StringTable.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>

namespace
{
// A COLORREF holds red in its lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ToQColor(COLORREF c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

CString UpperCased(const CString& s)
{
    return CString::FromQString(s.ToQString().toUpper());
}
} // namespace

CViewCad_EditPanel::CViewCad_EditPanel(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("CommandPane"));
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setMouseTracking(true);
    connect(this, &QPlainTextEdit::textChanged, this, &CViewCad_EditPanel::OnEditUpdate);
}

CViewCad_EditPanel::~CViewCad_EditPanel() = default;

void CViewCad_EditPanel::ApplyFontAndColours()
{
    const COpzioni& o = g_Opzioni;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(o.m_crColoreSfondoTestoEditViewCad));
    pal.setColor(QPalette::Text, ToQColor(o.m_crColoreTestoEditViewCad));
    setPalette(pal);
    QFont font(o.m_strNomeFontEditView.ToQString());
    font.setStyleHint(QFont::TypeWriter);
    // A negative height counts by its size, so -13 gives 13 pixels. The floor of 6 also covers 0,
    // which QFont does not accept as a pixel size.
    font.setPixelSize(std::max(6, std::abs(o.m_iAltezzaTestoEditView)));
    // Style 1 is heavy, 2 italic, 3 both; other values give the plain font.
    const int style = o.m_iStileTestoEditView;
    font.setWeight(style == 1 || style == 3 ? QFont::Black : QFont::Normal);
    font.setItalic(style == 2 || style == 3);
    setFont(font);
    update();
}

void CViewCad_EditPanel::OnInitialUpdate()
{
    ApplyFontAndColours();
    // Has to be loaded before the first SetText, and its length later serves PrintMessage and
    // OnBackspace as the measure of an untouched line.
    m_strDefaultPrompt = LoadResString(IDS_DEFAULT_PROMPT);
    if (m_strDefaultPrompt.IsEmpty())
        m_strDefaultPrompt = "Command: ";
    SetText(m_strDefaultPrompt);
    m_bInitialised = TRUE;
}

void CViewCad_EditPanel::Show()
{
    // setPlainText emits textChanged before it returns. Without the flag OnEditUpdate would call
    // SetText, which calls Show again without end.
    m_bSetting = true;
    QString shown = m_strText.ToQString();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
    ensureCursorVisible();
    m_bSetting = false;
}

// The one place where m_strText is assigned. The copy in m_strLastText is what OnEditUpdate puts
// back when a mouse edit has to be undone.
void CViewCad_EditPanel::SetText(const CString& text)
{
    m_strText = text;
    m_strLastText = text;
    Show();
    if (isVisible())
        setFocus();
}

// Trailing line breaks are removed first, so a transcript that ends in a new line yields the line
// before it: "A\r\nB: 5\r\n" gives "B: 5".
CString CViewCad_EditPanel::GetCurrentLine() const
{
    CString text = m_strText;
    while (!text.IsEmpty() && (text.Right(1) == "\n" || text.Right(1) == "\r"))
        text = text.Left(text.GetLength() - 1);
    const int lf = text.ReverseFind('\n');
    if (lf <= 0)
        return text;
    return text.Mid(lf + 1);
}

bool CViewCad_EditPanel::IsFreeText() const
{
    return !m_bCommandInput || (m_pView && m_pView->TakesFreeText());
}

CString CViewCad_EditPanel::GetTypedText() const
{
    const CString line = GetCurrentLine();
    const bool free = IsFreeText();
    // A command prompt may hold colons itself, so the last one counts: "Point [A:B]: 10" gives
    // "10". In free text the colon may belong to the input, so the first one counts: "Text: ratio
    // 1:2" gives "ratio 1:2".
    const int colon = free ? line.Find(':') : line.ReverseFind(':');
    if (colon <= 0)
        return CString();
    CString typed = line.Mid(colon + 1);
    typed.Trim();
    if (m_bUpperCase && !free)
        typed = UpperCased(typed);
    if (typed.Find('\r') >= 0)
        return CString();
    return typed;
}

CString CViewCad_EditPanel::Trim(const CString& text, int maxChars)
{
    CString out = text;
    while (out.GetLength() > maxChars)
    {
        // The search starts at 50, so each round removes at least 50 characters and the rest
        // begins with the line break. With a limit of 1000, a text of 1030 with breaks at 20 and
        // 70 is cut at 70 and keeps 960.
        const int at = out.Find("\r\n", 50);
        // No line break left to cut at: the text stays as it is.
        if (at < 0)
            break;
        out = out.Mid(at);
        if (at == 0)
            break;
    }
    return out;
}

CString CViewCad_EditPanel::SingularCounts(const CString& text)
{
    // The look-behind keeps the 1 from being the tail of a longer number: "1 objects" changes,
    // while "21 objects" and "0.1 objects" stay.
    static const QRegularExpression objects(QStringLiteral("(?<![0-9.,])1 objects\\b"));
    static const QRegularExpression vertices(QStringLiteral("(?<![0-9.,])1 vertices\\b"));
    QString q = text.ToQString();
    q.replace(objects, QStringLiteral("1 object")).replace(vertices, QStringLiteral("1 vertex"));
    return CString::FromQString(q);
}

void CViewCad_EditPanel::PrintMessage(const CString& shown, BOOL colon, int maxChars)
{
    const CString message = SingularCounts(shown);
    // An empty message asks for the default prompt. If the last line is just as long as that
    // prompt, it is taken to be there already and no second one is printed.
    if (message.IsEmpty() && GetCurrentLine().GetLength() == m_strDefaultPrompt.GetLength())
        return;
    // Kept without the transcript around it, since OnBackspace measures against it and
    // RepeatPrompt prints it again.
    m_strCurrentPrompt = message;
    CString text = m_strText;
    if (text.IsEmpty() || text.Right(1) != "\n")
        text += "\r\n";
    text += message.IsEmpty() ? m_strDefaultPrompt : message;
    if (colon)
    {
        const int last = text.ReverseFind(':');
        // A colon in one of the last two places is enough: "Radius: " stays as it is, while
        // "Radius" becomes "Radius: ". The stored prompt gets the same ending to keep its length
        // equal to what is shown.
        if (last < 0 || last < text.GetLength() - 2)
        {
            text += ": ";
            if (!m_strCurrentPrompt.IsEmpty())
                m_strCurrentPrompt += ": ";
        }
    }
    SetText(Trim(text, maxChars));
}

void CViewCad_EditPanel::PrintMessageId(UINT id, BOOL colon, int maxChars)
{
    PrintMessage(LoadResString(id), colon, maxChars);
}

// Continues the last line instead of starting one. After a line break the default prompt goes in
// first, and an empty text leaves the current prompt unchanged.
void CViewCad_EditPanel::AppendText(const CString& text, int maxChars)
{
    if (!text.IsEmpty())
        m_strCurrentPrompt = text;
    CString all = m_strText;
    if (!all.IsEmpty() && all.Right(1) == "\n")
        all += m_strDefaultPrompt;
    all += text;
    SetText(Trim(all, maxChars));
}

void CViewCad_EditPanel::NewLine()
{
    SetText(m_strText + "\r\n");
}

void CViewCad_EditPanel::PromptIfNewLine()
{
    if (!m_strText.IsEmpty() && m_strText.Right(1) == "\n")
        AppendText(CString(), 1000);
}

void CViewCad_EditPanel::RepeatPrompt()
{
    PrintMessage(m_strCurrentPrompt, FALSE, 1000);
}

void CViewCad_EditPanel::OnBackspace()
{
    const QTextCursor c = textCursor();
    // characterCount includes the final paragraph mark, so the last cursor position is one less.
    // With the cursor elsewhere, the key only brings it to the end and deletes nothing.
    if (c.selectionEnd() != document()->characterCount() - 1)
    {
        QTextCursor end = c;
        end.movePosition(QTextCursor::End);
        setTextCursor(end);
        return;
    }
    const int line = GetCurrentLine().GetLength();
    // The line must be longer than both prompts: after "Command: LI" two presses remove "I" and
    // "L", and a third does nothing.
    if (line > m_strCurrentPrompt.GetLength() && line > m_strDefaultPrompt.GetLength())
        SetText(m_strText.Left(m_strText.GetLength() - 1));
}

void CViewCad_EditPanel::TypeText(const CString& text)
{
    CString typed = m_bUpperCase && !IsFreeText() ? UpperCased(text) : text;
    SetText(m_strText + typed);
}

void CViewCad_EditPanel::OnEditUpdate()
{
    if (m_bSetting)
        return;
    // Clicks, drags and middle-button pastes leave the transcript as it was.
    if (CadViewHooks().leftOrMiddleDown && CadViewHooks().leftOrMiddleDown())
    {
        SetText(m_strLastText);
        return;
    }
    QString shown = toPlainText();
    // Show turned "\r\n" into "\n" for the widget; this turns it back before the text is stored.
    shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    CString text = CString::FromQString(shown);
    if (!text.IsEmpty() && m_bUpperCase && !IsFreeText())
    {
        QString q = text.ToQString();
        // Only the last character is raised, so prompts in mixed case earlier in the transcript
        // keep their letters.
        q[q.size() - 1] = q[q.size() - 1].toUpper();
        text = CString::FromQString(q);
    }
    SetText(text);
}

void CViewCad_EditPanel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Backspace:
        OnBackspace();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_pView)
            m_pView->OnCommand(ID_CAD_ENTER);
        return;
    case Qt::Key_Escape:
        if (m_pView)
            m_pView->OnCommand(ID_CAD_ESC);
        return;
    // Swallowed, so these keys do not move the caret back into older text.
    case Qt::Key_Left:
    case Qt::Key_Up:
        return;
    default:
        break;
    }
    const QString t = event->text();
    // Printable keys go to the end of the transcript wherever the caret stands. Ctrl and Alt
    // combinations, such as Ctrl+C, are left to Qt.
    if (!t.isEmpty() && t[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    {
        TypeText(CString::FromQString(t));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Mouse tracking is on, so merely moving the pointer over the pane gives it the keyboard focus.
void CViewCad_EditPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!hasFocus())
        setFocus();
    QPlainTextEdit::mouseMoveEvent(event);
}

void CViewCad_EditPanel::insertFromMimeData(const QMimeData* source)
{
    if (CadViewHooks().leftOrMiddleDown && CadViewHooks().leftOrMiddleDown())
        return;
    // Line breaks are taken out and the pieces joined, so a paste stays on the current line:
    // "10\r\n20" is typed as "1020".
    if (source && source->hasText())
        TypeText(CString::FromQString(source->text().remove('\r').remove('\n')));
}

void CViewCad_EditPanel::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
}
