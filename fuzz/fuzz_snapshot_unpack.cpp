// libFuzzer target of the snapshot unpacking: the first three bytes give the length the
// entry must have, the rest is taken for a packed archive. Damaged archives are refused.
#include "core/MemSnapshot.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    UINT length = (UINT{data[0]} | UINT{data[1]} << 8 | UINT{data[2]} << 16) & 0xFFFFF;
    std::vector<BYTE> archive(data + 3, data + size);
    std::vector<BYTE> out(length + 1, 0xA5);
    bool ok = UnpackSnapshotEntry(archive, out.data(), length);
    // Never a byte past the length.
    if (out[length] != 0xA5)
        std::abort();
    (void)ok;
    return 0;
}
