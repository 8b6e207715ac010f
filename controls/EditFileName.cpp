/*
 * Decides which characters three edits of names accept: two refuse a fixed set and non-ASCII
 * input, while the third checks a set given at run time, whose setters fill one set, empty the
 * other and at once clean the text already there.
 */
#include "controls/EditFileName.h"

#include "controls/ControlBeep.h"

#include <cstring>

namespace
{
// Refuses with a beep the characters of the set and everything from code 128 on.
bool PassOrBeep(char32_t ch, const char* refused)
{
    // strchr also finds the terminating zero, so code 0 is refused too.
    if (ch >= 128 || std::strchr(refused, static_cast<int>(ch)) != nullptr)
    {
        ControlBeep();
        return false;
    }
    return true;
}

bool Contains(const CString& set, char32_t ch)
{
    // Codes from 128 on match no set, so a forbidden set lets them pass and an allowed set refuses
    // them.
    return ch < 128 && set.Find(static_cast<char>(ch)) >= 0;
}
} // namespace

bool CEditFileName::FilterChar(char32_t ch)
{
    return PassOrBeep(ch, "*:\\|.\"<>/?");
}

bool CEditStyleName::FilterChar(char32_t ch)
{
    return PassOrBeep(ch, "()[]{}+- !~`'*:\\|.\"<>/?");
}

void CEditCharFilter::SetForbiddenChars(const CString& chars)
{
    m_strForbidden = chars;
    m_strAllowed.Empty();
    CString text = GetWindowText();
    for (int i = 0; i < chars.GetLength(); ++i)
        text.Remove(chars[i]);
    SetWindowText(text);
}

void CEditCharFilter::SetAllowedChars(const CString& chars)
{
    m_strAllowed = chars;
    m_strForbidden.Empty();
    const CString text = GetWindowText();
    CString kept;
    for (int i = 0; i < text.GetLength(); ++i)
        if (chars.Find(text[i]) >= 0)
            kept += text[i];
    SetWindowText(kept);
}

bool CEditCharFilter::FilterChar(char32_t ch)
{
    if (!m_strForbidden.IsEmpty())
    {
        if (Contains(m_strForbidden, ch))
        {
            ControlBeep();
            return false;
        }
        return true;
    }
    if (!m_strAllowed.IsEmpty() && !Contains(m_strAllowed, ch))
    {
        ControlBeep();
        return false;
    }
    return true;
}
