/*
 * Stores strings at the file's current position as a length and bytes, and reads them back after
 * checking the length against what is left of the file.
 */
#include "core/FileString.h"

#include "platform/afx/BinaryIO.h"

#include <vector>

CString ReadCFileString(CFile* file)
{
    std::int32_t length = ReadInt32(*file);
    if (length == 0)
        return CString();
    ULONGLONG size = file->GetLength();
    ULONGLONG position = file->GetPosition();
    ULONGLONG remaining = size > position ? size - position : 0;
    if (length < 0 || static_cast<ULONGLONG>(length) > remaining)
        throw CFileException(CFileException::endOfFile, 0, file->GetFilePath());
    // The extra byte stays zero and ends the text for the CString constructor.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
    file->Read(buffer.data(), static_cast<UINT>(length));
    return CString(buffer.data());
}

void WriteCFileString(CFile* file, const CString& text)
{
    WriteInt32(*file, text.GetLength());
    if (!text.IsEmpty())
        file->Write(text.GetString(), static_cast<UINT>(text.GetLength()));
}
