// libFuzzer target of the simulation record: any bytes read without a fault; a record read
// whole writes bytes that read back to the same bytes.
#include "core/SimulationData.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"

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
    CSimulationData record;
    if (!record.Read(&in))
        return 0;
    if (record.steps.size() * 4 > size)
        std::abort();
    CMemFile out;
    record.Write(&out);
    std::vector<BYTE> bytes = out.Detach();
    CMemFile again(bytes.data(), static_cast<UINT>(bytes.size()));
    CSimulationData back;
    CMemFile twice;
    if (!back.Read(&again))
        std::abort();
    back.Write(&twice);
    if (twice.Detach() != bytes)
        std::abort();
    return 0;
}
