/*
 * Reads and writes whole numbers as edit text: typed characters are filtered, a key step goes from
 * text to number and back, and pasted text is stripped and then rewritten as a number.
 */
#include "controls/EditInt.h"

#include <algorithm>
#include <cstdlib>

CEditInt::CEditInt(QWidget* parent, bool positive) : CNotifyEdit(parent), m_bPositive(positive)
{
    connect(this, &QLineEdit::textChanged, this, [this] { SendNotify(); });
}

int CEditInt::GetValue() const
{
    return std::atoi(GetWindowText());
}

void CEditInt::SetValue(int value)
{
    if (m_bPositive)
        value = std::max(value, 0);
    CString text;
    text.Format("%i", value);
    SetWindowText(text);
}

long CEditInt::GetLong() const
{
    return std::atol(GetWindowText());
}

void CEditInt::SetLong(long value)
{
    CString text;
    text.Format("%li", value);
    SetWindowText(text);
}

bool CEditInt::StepKey(int key)
{
    long step;
    switch (key)
    {
    case Qt::Key_PageUp:
        step = 10;
        break;
    case Qt::Key_PageDown:
        step = -10;
        break;
    case Qt::Key_Up:
        step = 1;
        break;
    case Qt::Key_Down:
        step = -1;
        break;
    default:
        return false;
    }
    long v = GetLong() + step;
    // In the positive form 5 stepped by -10 gives -5 and becomes 0 here, because SetLong itself
    // does not clamp.
    if (m_bPositive && v < 0)
        v = 0;
    SetLong(v);
    return true;
}

bool CEditInt::FilterChar(char32_t ch)
{
    return (ch >= U'0' && ch <= U'9') || (ch == U'-' && !m_bPositive);
}

void CEditInt::AfterPaste()
{
    const CString text = GetWindowText();
    CString kept;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const char ch = text[i];
        if ((ch >= '0' && ch <= '9') || static_cast<unsigned char>(ch) < 32 || (ch == '-' && !m_bPositive))
            kept += ch;
    }
    SetWindowText(kept);
    // The round trip drops what atoi does not read: 007 becomes 7, 5-3 becomes 5 and empty text
    // becomes 0.
    SetValue(GetValue());
}
