#pragma once
// CEditFiltered: an edit that takes either only a set of allowed characters or every
// character but a set of forbidden ones; typed and pasted text alike.
#include "controls/NotifyEdit.h"

class CEditFiltered : public CNotifyEdit
{
    Q_OBJECT
public:
    explicit CEditFiltered(QWidget* parent = nullptr);

    // Only these characters; an empty set allows every one.
    void SetAllowedChars(const CString& chars);
    // Every character but these; an empty set allows every one.
    void SetForbiddenChars(const CString& chars);
    bool Accepts(char32_t ch) const;

protected:
    bool FilterChar(char32_t ch) override { return Accepts(ch); }
    bool FiltersPaste() const override { return true; }
    void AfterPaste() override;

private:
    QString m_chars;
    bool m_bAllowed = false;
};
