#pragma once
// The cached vertex and line data of the 3D scene objects: a plain heap block of bytes in
// the layout the drawing uploads, filled from a scene file's packed data or built on demand.
#include <cstddef>
#include <cstdint>
#include <vector>

class CFile;

using CDataBlock = std::vector<std::uint8_t>;

// Releases the block; its size becomes 0.
void FreeDataBlock(CDataBlock& block);
// Frees the old block and allocates size zeroed bytes; false for 0 or when memory runs out.
bool AllocDataBlock(CDataBlock& block, std::size_t size);
// Frees the old block, reads a 32-bit byte count and that many bytes. A count beyond the
// bytes left in the file, or a short read, gives false with nothing allocated.
bool ReadDataBlock(CFile* file, CDataBlock& block);
