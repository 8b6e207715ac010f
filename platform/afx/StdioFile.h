#pragma once
// Buffered text file: lines end at LF, a CR before it is dropped. Lines that are not
// valid UTF-8 are read as Windows-1252; a UTF-8 byte order mark at the start is skipped.
#include "platform/afx/File.h"

#include <vector>

class CStdioFile : public CFile
{
public:
    CStdioFile() = default;
    CStdioFile(const char* path, UINT flags);

    BOOL Open(const char* path, UINT flags, CFileException* error = nullptr) override;
    // Lines longer than this make the file count as damaged.
    static constexpr size_t kMaxLineBytes = size_t{1} << 20;

    // False at the end of the file when nothing was read, and at a line longer than
    // kMaxLineBytes, after which IsDamaged is true and nothing more is read.
    BOOL ReadString(CString& line);
    bool IsDamaged() const { return m_damaged; }
    // Writes the text as it stands.
    void WriteString(const char* text);

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    void Close() override;
    void Abort() override;

private:
    bool Fill();
    void DropReadBuffer();

    std::vector<char> m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_atStart = true;
    bool m_damaged = false;
};
