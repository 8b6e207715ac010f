// libFuzzer target of the container block reader: a block of a container with its tables
// (first byte even) or without (odd), as a file image or an undo image, must end in a
// container or the reported error, never a fault or an allocation sized from a count;
// the block inserts read then expand.
#include "FuzzApplication.h"

#include "core/MioMemFile.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <cstddef>
#include <cstdint>

HOLLAM_FUZZ_LSAN_SUPPRESSIONS

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Text records measure their glyphs.
    FuzzApplication("fuzz_drawing_block");
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const uint8_t mode = data[0];
    CMioMemFile file(data + 1, static_cast<UINT>(size - 1), 0);
    file.m_bFileImage = (mode & 2) ? 0 : 1;
    CGVKCurves owner;
    // Block inserts read are expanded too, through the definitions the block brought.
    auto expand = [](CGVKCurves& c)
    {
        for (CCadObject* o : c)
            if (o->type == CAD_OBJ_BLOCK_INSERT)
                o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    };
    if (mode & 1)
    {
        CGVKCurves borrowed(&owner);
        if (borrowed.Load(&file, FALSE, TRUE, FALSE, FALSE))
            expand(borrowed);
    }
    else if (owner.Load(&file, FALSE, TRUE, FALSE, FALSE))
        expand(owner);
    return 0;
}
