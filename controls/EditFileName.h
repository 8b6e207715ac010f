#pragma once
// Edits of names: CEditFileName for names that become file names, CEditStyleName for
// linetype and text style names, CEditCharFilter for free text limited to a character set.
// A refused character beeps.
#include "controls/NotifyEdit.h"

class CEditFileName : public CNotifyEdit
{
    Q_OBJECT
public:
    explicit CEditFileName(QWidget* parent = nullptr) : CNotifyEdit(parent) {}

protected:
    bool FilterChar(char32_t ch) override;
};

class CEditStyleName : public CNotifyEdit
{
    Q_OBJECT
public:
    explicit CEditStyleName(QWidget* parent = nullptr) : CNotifyEdit(parent) {}

protected:
    bool FilterChar(char32_t ch) override;
};

class CEditCharFilter : public CNotifyEdit
{
    Q_OBJECT
public:
    explicit CEditCharFilter(QWidget* parent = nullptr) : CNotifyEdit(parent) {}

    // Stores the forbidden set (the allowed set empties) and removes them from the text.
    void SetForbiddenChars(const CString& chars);
    // Stores the allowed set (the forbidden set empties) and keeps only them in the text.
    void SetAllowedChars(const CString& chars);

protected:
    bool FilterChar(char32_t ch) override;

private:
    CString m_strForbidden;
    CString m_strAllowed;
};
