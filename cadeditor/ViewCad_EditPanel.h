#pragma once
// CViewCad_EditPanel: the command transcript below a CAD view. It shows the prompts of the
// running command and the messages of finished ones, one line after another, and takes
// what the user types after the last prompt. Lines are separated by "\r\n".
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QPlainTextEdit>

#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

class CViewCad;

inline constexpr UINT IDS_DEFAULT_PROMPT = 62933;

class CViewCad_EditPanel : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit CViewCad_EditPanel(QWidget* parent = nullptr);
    ~CViewCad_EditPanel() override;

    // Brush and font from the options.
    void ApplyFontAndColours();
    void OnInitialUpdate();

    void SetText(const CString& text);
    const CString& GetText() const { return m_strText; }
    CString GetCurrentLine() const;
    CString GetTypedText() const;
    void PrintMessage(const CString& message, BOOL colon, int maxChars);
    void PrintMessageId(UINT id, BOOL colon, int maxChars);
    void AppendText(const CString& text, int maxChars);
    void NewLine();
    void PromptIfNewLine();
    void RepeatPrompt();
    // The Backspace command: removes the last typed character, never a prompt.
    void OnBackspace();
    // Typed text at the end of the transcript, upper-cased in command-input mode.
    void TypeText(const CString& text);

    // The transcript cut from its start, at line breaks, to at most maxChars characters.
    static CString Trim(const CString& text, int maxChars);
    // The text with counts of one in the singular ("1 object", "1 vertex").
    static CString SingularCounts(const CString& text);

    void SetView(CViewCad* view) { m_pView = view; }
    CViewCad* GetView() const { return m_pView; }

    CString m_strCurrentPrompt;
    CString m_strDefaultPrompt;
    CString m_strLastText;
    BOOL m_bInitialised = FALSE;
    BOOL m_bUpperCase = TRUE;
    // Free text (command-input mode off) splits at the first colon.
    BOOL m_bCommandInput = TRUE;
    // Free text keeps the case typed: command-input mode is off or the view asks for a text.
    bool IsFreeText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void OnEditUpdate();
    void Show();

    CString m_strText;
    CViewCad* m_pView = nullptr;
    bool m_bSetting = false;
};
