#pragma once
// Base of the filtering edits: a line edit that tells its parent about changes with
// message 1031 (WM_USER+7), here the signal Notify1031. The argument is the edit, or null
// when the edit loses the focus.
// A Qt header first: moc cannot parse <compare> (via String.h) on its own.
#include <QLineEdit>

#include "platform/afx/String.h"

inline constexpr int WM_EDIT_NOTIFY = 1031;

class CNotifyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CNotifyEdit(QWidget* parent = nullptr);

    CString GetWindowText() const { return CString::FromQString(text()); }
    void SetWindowText(const CString& text) { setText(text.ToQString()); }

    // The edit's paste: the derived filters clean and re-format what was pasted.
    virtual void Paste();

signals:
    void Notify1031(QWidget* edit);

protected:
    void SendNotify() { emit Notify1031(this); }
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Arrow and page keys before anything else; true when the key was used.
    virtual bool StepKey(int /*key*/) { return false; }
    // One typed character (WM_CHAR); true when it may be inserted.
    virtual bool FilterChar(char32_t /*ch*/) { return true; }
    // After every typed character, passed or refused.
    virtual void AfterChar() {}
    // True when the class replaces the normal paste.
    virtual bool FiltersPaste() const { return false; }
    // Rebuilds and re-formats the text after a paste.
    virtual void AfterPaste() {}
};
