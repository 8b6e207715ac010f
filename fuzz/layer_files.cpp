// libFuzzer target of the ".lay" layer files: the bytes are read as the Layers manager
// loads them, into a temporary table that is then merged into a drawing's table. Every
// read must end in a result or a report, never a fault; a table read is written again.
#include "drawing/CadLayers.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"
#include "styles/StyleIO.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = []
    {
        SetMessageBoxHandler([](const CString&, UINT type)
                             { return (type & 0xF) == MB_YESNO ? IDYES : IDOK; });
        return true;
    }();
    (void)prepared;
    CMemFile file(data, static_cast<UINT>(size));
    CCadLayers loaded;
    GuardedStyleRead(file, [&] { loaded.Read(&file); });
    CMemFile out;
    loaded.Write(&out);
    CGVKCurves drawing;
    drawing.GetLayers()->MergeLoaded(loaded, &drawing);
    return 0;
}
