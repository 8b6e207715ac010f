/*
 * Filters an edit by one character set and a flag that says whether the set lists the accepted or
 * the refused characters, with the same test for typed and pasted text.
 */
#include "controls/EditFiltered.h"

CEditFiltered::CEditFiltered(QWidget* parent) : CNotifyEdit(parent) {}

void CEditFiltered::SetAllowedChars(const CString& chars)
{
    m_chars = chars.ToQString();
    m_bAllowed = !m_chars.isEmpty();
}

void CEditFiltered::SetForbiddenChars(const CString& chars)
{
    m_chars = chars.ToQString();
    m_bAllowed = false;
}

bool CEditFiltered::Accepts(char32_t ch) const
{
    if (m_chars.isEmpty())
        return true;
    const bool listed = m_chars.contains(QString::fromUcs4(&ch, 1));
    return m_bAllowed ? listed : !listed;
}

void CEditFiltered::AfterPaste()
{
    // Taken as whole code points, so a surrogate pair is tested as one character.
    const QList<uint> chars = text().toUcs4();
    QString kept;
    for (uint ch : chars)
    {
        const char32_t c = ch;
        if (Accepts(c))
            kept += QString::fromUcs4(&c, 1);
    }
    if (kept != text())
        setText(kept);
}
