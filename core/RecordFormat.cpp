/*
 * Reads and writes one text record field by field. The read methods consume the caller's string
 * from the front, so fields must be read in the order they were written. Writing appends each text
 * with a trailing separator, and EndRecord turns the last separator into the line end, which the
 * readers accept as a field end too.
 */
#include "core/RecordFormat.h"

#include "platform/ui/MessageBox.h"

#include <cstdlib>

namespace
{
const char* const kRecordEmpty = "Record empty";
const char* const kNoSeparator = "Record without field separator";
const char* const kNoDelimiter = "Alphanumeric field without delimiter";
} // namespace

CRecordFormat::CRecordFormat() : m_cSeparator(','), m_cDelimiter('"') {}

CRecordFormat::~CRecordFormat() = default;

// Knows nothing of delimiters, so ReadString starts it behind the closing one; a separator inside
// a quoted text would otherwise end the field.
int CRecordFormat::FieldEnd(const CString& record, int from) const
{
    for (int i = from; i < record.GetLength(); ++i)
    {
        char c = record[i];
        if (c == m_cSeparator || c == '\n' || c == '\r')
            return i;
    }
    return -1;
}

void CRecordFormat::Error(const char* text)
{
    // Counted whether or not the message is shown.
    ++m_nErrors;
    if (m_bShowErrors)
        AfxMessageBox(text, MB_OK);
}

bool CRecordFormat::CutField(CString& record)
{
    int end = FieldEnd(record, 0);
    if (end < 0)
    {
        Error(kNoSeparator);
        return false;
    }
    record = record.Mid(end + 1);
    return true;
}

bool CRecordFormat::ReadDouble(CString& record, double& value)
{
    value = -1.0;
    if (record.IsEmpty())
    {
        Error(kRecordEmpty);
        return false;
    }
    // The value is set before the cut, so "7" without a separator stores 7 and still returns
    // false. Text that is not a number gives 0.
    value = std::atof(record);
    return CutField(record);
}

bool CRecordFormat::ReadLong(CString& record, long& value)
{
    value = -1;
    if (record.IsEmpty())
    {
        Error(kRecordEmpty);
        return false;
    }
    // Conversion stops at the first character that is no digit: "12.5,3" gives 12 and leaves "3".
    value = std::atol(record);
    return CutField(record);
}

bool CRecordFormat::ReadString(CString& record, CString& text)
{
    text.Empty();
    // Unlike the number readers, an empty record returns false here without counting an error.
    if (record.IsEmpty())
        return false;
    int from = 0;
    if (m_cDelimiter)
    {
        if (record[0] != m_cDelimiter)
            return CutField(record);
        int close = record.Find(m_cDelimiter, 1);
        if (close < 0)
        {
            Error(kNoDelimiter);
            // The record stays uncut, so reading it again meets the same field.
            return false;
        }
        // For "a,b",5 the closing delimiter is at index 4: the text is a,b, the field ends at 5
        // and the record becomes 5.
        text = record.Mid(1, close - 1);
        from = close + 1;
    }
    int end = FieldEnd(record, from);
    if (!m_cDelimiter)
        text = end < 0 ? record : record.Left(end);
    // Whatever lies between the closing delimiter and the field's end is skipped.
    if (end >= 0 && end + 1 < record.GetLength())
        record = record.Mid(end + 1);
    else
        record.Empty();
    return true;
}

bool CRecordFormat::AppendString(CString& record, const char* text)
{
    CString s(text);
    if (m_cDelimiter)
    {
        // ReadString stops at the first delimiter after the opening one, so none may remain inside
        // the text.
        s.Replace(m_cDelimiter, '\'');
        record += m_cDelimiter;
        record += s;
        record += m_cDelimiter;
    }
    else
        record += s;
    record += m_cSeparator;
    return true;
}

bool CRecordFormat::EndRecord(CString& record)
{
    int n = record.GetLength();
    // An empty record becomes a lone line feed.
    if (n > 0 && record[n - 1] == m_cSeparator)
        record.SetAt(n - 1, '\n');
    else
        record += '\n';
    return true;
}
