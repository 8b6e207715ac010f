/*
 * Adapts a CModelProgress to the percentage callback of the DXF reader and writer; the callback
 * keeps the bare pointer, so the progress must outlive the operation, and null gives an empty
 * function.
 */
#include "dxf/DxfContext.h"

#include "core/ModelProgress.h"
#include "dxf/DxfFile.h"

DxfProgressFn DxfProgressOf(CModelProgress* progress)
{
    if (!progress)
        return {};
    return [progress](int percent) { progress->Step(percent, 100); };
}

BOOL DxfReadFile(HDXF h, int32_t blockId, const char* path, CModelProgress* progress)
{
    return DxfReadFile(h, blockId, path, DxfProgressOf(progress));
}

BOOL DxfWriteFile(HDXF h, const char* path, CModelProgress* progress)
{
    return DxfWriteFile(h, path, DxfProgressOf(progress));
}
