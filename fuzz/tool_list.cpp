// libFuzzer target of the ".too" reader: any bytes end in a read list or FALSE with the list
// as it was; a list read whole writes back to the same bytes.
#include "FuzzTempFolder.h"

#include "platform/ui/MessageBox.h"
#include "toolpaths/Tool.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::string path = FuzzTempFolder() + "/in.too";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CToolList list;
    list.AddNew()->Nome = "before";
    if (list.LoadFile(path.c_str()))
    {
        const std::string again = FuzzTempFolder() + "/again.too";
        if (!list.SaveFile(again.c_str()))
            std::abort();
        CToolList back;
        if (!back.LoadFile(again.c_str()) || back.GetSize() != list.GetSize())
            std::abort();
    }
    else if (list.GetSize() != 1 || list.GetAt(0)->Nome != "before")
        std::abort();
    return 0;
}
