/*
 * Turns a failed read into one message box, choosing the text from the exception's cause and, when
 * a file is given, from where the read stopped.
 */
#include "drawing/DrawingReadReport.h"

#include "core/FileHelpers.h"
#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"

void ReportDrawingReadFailure(const CString& path, const CFileException& e, CFile* file)
{
    ULONGLONG length = 0, position = 0;
    bool known = false;
    if (file)
    {
        try
        {
            length = file->GetLength();
            position = file->GetPosition();
            // Set only after both calls succeed; if either throws, the exception's cause alone
            // decides the text.
            known = true;
        }
        catch (const CFileException&)
        {
        }
    }
    const char* why = nullptr;
    if (known && length == 0)
        why = "The file %s is empty: it holds no drawing.";
    else if (e.m_cause == CFileException::endOfFile ||
             (known && e.m_cause == CFileException::invalidFile && position >= length))
        why = "The file %s ends before the drawing it holds: it is truncated, and was not opened.";
    else if (e.m_cause == CFileException::invalidFile)
        why = "The file %s holds data that is not a drawing's: it is damaged, and was not opened.";
    if (!why)
    {
        // Causes that do not concern the content go to the general file report.
        ReportFileException(path, &e);
        return;
    }
    CString text = FormatString(why, path.GetString());
    if (!e.m_strDetail.IsEmpty())
        text += "\n(" + e.m_strDetail + ")";
    AfxMessageBox(text, MB_ICONERROR);
}

void ReportNotADrawing(const CString& path)
{
    // A block read from memory has no file to name.
    if (path.IsEmpty())
        AfxMessageBox("Unknown file format", MB_ICONERROR);
    else
        AfxMessageBox(
            FormatString("Unknown file format: the file %s is not a drawing file.", path.GetString()),
            MB_ICONERROR);
}
