#pragma once
// CRecordFormat: one line of the comma-separated text format of the program's small text
// files, texts in double quotes. Each read cuts its field and separator off the front.
#include "platform/afx/String.h"

class CRecordFormat
{
public:
    CRecordFormat();
    virtual ~CRecordFormat();

    // The value is -1 when the record is empty; false with a message on a bad field.
    bool ReadDouble(CString& record, double& value);
    bool ReadLong(CString& record, long& value);
    // A field that is not delimited gives an empty text and true.
    bool ReadString(CString& record, CString& text);
    // Delimiters inside the text become apostrophes.
    bool AppendString(CString& record, const char* text);
    // The trailing separator, or nothing, becomes the line feed.
    bool EndRecord(CString& record);

    char m_cSeparator;
    // 0: texts are not delimited.
    char m_cDelimiter;
    // False: bad fields are only counted in m_nErrors, for a reader that reports a whole file once.
    bool m_bShowErrors = true;
    int m_nErrors = 0;

private:
    // Cuts the record after the first separator or line end; false, with the message,
    // when there is none.
    bool CutField(CString& record);
    void Error(const char* text);
    int FieldEnd(const CString& record, int from) const;
};
