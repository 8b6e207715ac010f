#pragma once
// CMemFile: a file held in memory. It owns its bytes; Attach copies a caller's buffer in
// and Detach hands the bytes out.
#include "platform/afx/File.h"

#include <vector>

class CMemFile : public CFile
{
public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(const BYTE* data, UINT size, UINT growBytes = 0);

    void Attach(const BYTE* data, UINT size, UINT growBytes = 0);
    std::vector<BYTE> Detach();

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override { return m_size; }
    ULONGLONG GetPosition() const override { return m_position; }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }
    bool IsOpen() const override { return true; }

    const BYTE* GetData() const { return m_data.data(); }
    BYTE* GetData() { return m_data.data(); }

private:
    void Reserve(size_t size);

    std::vector<BYTE> m_data;
    size_t m_size = 0;
    size_t m_position = 0;
    UINT m_growBytes;
};
