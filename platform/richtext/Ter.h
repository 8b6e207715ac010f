#pragma once
// CTer: the rich-text control, a QTextEdit that takes and gives its text as RTF byte
// blocks, runs the control's numbered commands that the text editor has (the others
// report unavailable) and stores its text in archives as int32 length + bytes.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <QByteArray>
#include <QRect>
#include <QTextEdit>

#include <functional>

class CFile;

class CTer : public QTextEdit
{
public:
    // What notification 2726 carries: a message for the user.
    struct Message
    {
        CString caption;
        CString text;
    };
    // (code, kind, data): data is a Message for 2726 and the int caret position for 2731.
    using NotifyCallback = std::function<int(int code, int kind, const void* data)>;

    explicit CTer(QWidget* parent = nullptr);
    ~CTer() override;

    // Places the control in parent with the id as its object name; style 0 takes the
    // default style, whose visible bit shows it.
    BOOL Create(DWORD style, const QRect& rect, QWidget* parent, int id);
    virtual DWORD GetDefaultStyle() const { return 0x508004E9; }
    // An empty text (a text of one carriage return).
    virtual void ClearText();

    // Runs the command when it is available; 0 otherwise.
    int SendTerCommand(UINT command);
    bool IsCommandEnabled(UINT command) const;
    bool IsCommandChecked(UINT command) const;

    // The text as RTF into the held block; its size.
    qsizetype FetchText();
    const QByteArray& GetFetchedText() const { return m_block; }
    // Clears the caller's block and gives it the text when there is any.
    void GetTextHandle(QByteArray* block);
    // The block becomes the text (RTF, or plain text when it is not RTF). Until the text is
    // edited, FetchText gives these bytes back as they were.
    bool LoadText(QByteArray block);
    void SetTextFromMemory(const QByteArray& block);
    bool IsModified() const;
    void SetModified(bool modified);

    // The view's zoom in percent; the sizes read and set below stay those of 100 %.
    void SetZoom(int percent);
    int GetZoom() const { return m_zoom; }
    // Style names: returns the number of styles and, for a valid index, writes its name.
    int GetStyleName(int index, CString* name) const;
    void ApplyStyle(int index);
    int GetStyleAt(int position) const;
    void SetFaceName(const QString& face);
    void SetPointSize(double points);
    QString GetCaretFaceName() const;
    double GetCaretPointSize() const;

    // Files of the Open and Save as commands; failures come as a 2726 message.
    bool OpenFile(const CString& path);
    bool SaveFile(const CString& path);

    // Storing writes the text and clears the modified flag. Loading checks the length
    // against the bytes left and leaves the text as it was when the archive ends early
    // (the end-of-file exception).
    void Serialize(CFile& archive, bool storing);

    void SetNotifyCallback(NotifyCallback callback) { m_notify = std::move(callback); }

private:
    int RunCommand(UINT command);
    void Notify(int code, int kind, const void* data);
    void NotifyMessage(const char* caption, const CString& text);
    void ScaleSizes(double factor);
    QTextCursor SelectionOrWord() const;
    void MergeFormat(const QTextCharFormat& format);
    void SetAlignment(Qt::Alignment alignment);
    bool HasAlignment(Qt::Alignment alignment) const;
    void OnContentsChange();

    QByteArray m_block;
    // The bytes last loaded, given back while the text is as they made it.
    QByteArray m_source;
    bool m_sourceValid = false;
    bool m_quiet = false;
    int m_zoom = 100;
    NotifyCallback m_notify;
};
