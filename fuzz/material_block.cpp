// libFuzzer target of the height-map block: any bytes read without a fault; a block read
// whole holds no more cells than its bytes, and what it writes reads back to the same block.
#include "core/MaterialBlock.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        return true;
    }();
    (void)quiet;
    if (size > (1u << 24))
        return 0;
    CMemFile in(data, static_cast<UINT>(size));
    CMaterialBlock block;
    if (!block.Read(&in))
    {
        if (block.HasHeights())
            std::abort();
        return 0;
    }
    if (static_cast<size_t>(block.Cols) * static_cast<size_t>(block.Rows) * sizeof(float) > size)
        std::abort();
    CMemFile out;
    block.Write(&out);
    std::vector<BYTE> bytes = out.Detach();
    CMemFile again(bytes.data(), static_cast<UINT>(bytes.size()));
    CMaterialBlock back;
    if (!back.Read(&again) || back.Cols != block.Cols || back.Rows != block.Rows ||
        !std::equal(back.Heights.begin(), back.Heights.end(), block.Heights.begin(), block.Heights.end(),
                    [](float a, float b) { return a == b || (a != a && b != b); }))
        std::abort();
    return 0;
}
