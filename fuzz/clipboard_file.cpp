// libFuzzer target of the clipboard file reader: any bytes (the first four overwritten with
// the stamp when the first byte is odd, so the block is reached) must end in a read
// container or FALSE with the output untouched, never a fault.
#include "FuzzApplication.h"

#include "drawing/ClipboardFile.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

HOLLAM_FUZZ_LSAN_SUPPRESSIONS

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Text records measure their glyphs.
    FuzzApplication("fuzz_clipboard_file");
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const CString path("/tmp/TarnelShared/CTNV3");
    std::vector<BYTE> bytes(data + 1, data + size);
    if ((data[0] & 1) && bytes.size() >= 4)
    {
        const std::int32_t stamp = static_cast<std::int32_t>(std::strlen(path.GetString()));
        std::memcpy(bytes.data(), &stamp, 4);
    }
    CGVKCurves into;
    VERTEX base;
    base.x = 12345;
    int origin = 77;
    if (CClipboardFile::Read(bytes.data(), bytes.size(), path, &into, &base, &origin))
    {
        if (origin != CClipboardFile::kFromCad && origin != CClipboardFile::kFromCam)
            std::abort();
        CClipboardFile::RemoveCamAttributes(&into);
        std::vector<BYTE> again;
        if (!CClipboardFile::Write(&into, path, base, origin, &again))
            std::abort();
    }
    else if (into.GetSize() != 0 || base.x != 12345 || origin != 77)
        std::abort();
    return 0;
}
