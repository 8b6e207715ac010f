// libFuzzer target of the DXF file check: any bytes, as the whole file and as a head and a
// tail cut from a longer one, give an answer and a reason without fault.
#include "dxf/DxfFileCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    CString reason;
    DxfCheckBytes(bytes, size, bytes, size, static_cast<long long>(size), &reason);
    const std::size_t half = size / 2;
    DxfCheckBytes(bytes, half, bytes + half, size - half, static_cast<long long>(size) * 3, &reason);
    DxfCheckBytes(nullptr, 0, bytes, std::min<std::size_t>(size, 16), static_cast<long long>(size), nullptr);
    return 0;
}
