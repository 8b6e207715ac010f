#pragma once
// The cached vertex and line data of the 3D scene objects: a plain heap block of bytes in
// the layout the drawing uploads, filled from a scene file's packed data or built on demand.
#include <cstddef>
#include <cstdint>
#include <memory>

class CFile;

class CDataBlock
{
public:
    CDataBlock() = default;
    CDataBlock(const CDataBlock& other) { *this = other; }
    CDataBlock& operator=(const CDataBlock& other);
    CDataBlock(CDataBlock&&) noexcept = default;
    CDataBlock& operator=(CDataBlock&&) noexcept = default;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::uint8_t* data() { return m_bytes.get(); }
    const std::uint8_t* data() const { return m_bytes.get(); }
    void Free()
    {
        m_bytes.reset();
        m_size = 0;
    }
    // The old bytes freed and size new ones allocated, left as they are; false when memory
    // runs out.
    bool Allocate(std::size_t size);

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_size = 0;
};

// Releases the block; its size becomes 0.
void FreeDataBlock(CDataBlock& block);
// Frees the old block and allocates size zeroed bytes; false for 0 or when memory runs out.
bool AllocDataBlock(CDataBlock& block, std::size_t size);
// Frees the old block, reads a 32-bit byte count and that many bytes. A count beyond the
// bytes left in the file, or a short read, gives false with nothing allocated.
bool ReadDataBlock(CFile* file, CDataBlock& block);
