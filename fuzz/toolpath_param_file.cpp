// libFuzzer target of the toolpath parameter files: any bytes end in a loaded record or
// FALSE with the record as it was.
#include "FuzzTempFolder.h"

#include "platform/ui/MessageBox.h"
#include "toolpaths/Toolpath.h"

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
    const std::string path = FuzzTempFolder() + "/in.pt1";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CToolpath t;
    t.Name = "before";
    t.ObjectIds = {1, 2};
    if (t.LoadParamFile(path.c_str()))
    {
        const std::string again = FuzzTempFolder() + "/again.pt1";
        CToolpath back;
        if (!t.SaveParamFile(again.c_str()) || !back.LoadParamFile(again.c_str()) || back.Name != t.Name ||
            back.ObjectIds != t.ObjectIds)
            std::abort();
    }
    else if (t.Name != "before" || t.ObjectIds.size() != 2)
        std::abort();
    return 0;
}
