#pragma once
// CFile over POSIX file descriptors. Failures throw CFileException with the cause
// mapped from errno; Open reports them through its optional exception argument.
#include "platform/afx/Exception.h"
#include "platform/afx/Object.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <string>

using ULONGLONG = std::uint64_t;
using LONGLONG = std::int64_t;

// Reads a whole regular file into bytes; false when it cannot be opened or read, or is
// no regular file (a FIFO or device would block or never end).
bool LoadFileBytes(const char* path, std::string& bytes);

// What SaveFileBytes does with a symbolic link at the path.
enum class SaveLink
{
    replaceTarget, // the link stays and the file it leads to is replaced
    replaceLink,   // the link itself is replaced; nothing is written through it
};
// Replaces the file at path by the bytes through a temporary file created exclusively
// beside it, renamed over it only once complete. An existing file keeps its mode; a
// symbolic link is treated as link says. False, with errno set and the old file
// untouched, when it fails.
bool SaveFileBytes(const char* path, const void* data, size_t size, SaveLink link = SaveLink::replaceTarget);
// Temporary files of SaveFileBytes for path left by a killed writer, older than a minute.
void RemoveStaleSaveTemporaries(const char* path, SaveLink link = SaveLink::replaceTarget);

class CFile : public CObject
{
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT
    {
        begin = 0,
        current = 1,
        end = 2,
    };

    CFile() = default;
    // Opens the file or throws.
    CFile(const char* path, UINT flags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile() override;

    virtual BOOL Open(const char* path, UINT flags, CFileException* error = nullptr);
    // Bytes read: fewer than asked only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    // Writes all bytes or throws.
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    virtual void SetLength(ULONGLONG length);
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    virtual bool IsOpen() const { return m_fd >= 0; }
    // The open descriptor, for readers that must stay on the file once opened; -1 when closed.
    int GetDescriptor() const { return m_fd; }
    const CString& GetFilePath() const { return m_path; }
    CString GetFileName() const;

    static void Remove(const char* path);
    static void Rename(const char* from, const char* to);
    static bool Exists(const char* path);

protected:
    [[noreturn]] void ThrowErrno(int err) const;

    int m_fd = -1;
    CString m_path;
};
