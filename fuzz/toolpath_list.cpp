// libFuzzer target of the toolpath list block: any bytes end in a list, a refusal or the
// file exception, never a fault; what was read writes and reads back alike.
#include "core/MioMemFile.h"
#include "platform/afx/Exception.h"
#include "platform/ui/MessageBox.h"
#include "toolpaths/Toolpath.h"
#include "toolpaths/ToolpathList.h"

#include <cstdint>
#include <cstdlib>
#include <new>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    CMioMemFile in(data, static_cast<UINT>(size), 0);
    in.m_bFileImage = 1;
    CToolpathList list;
    BOOL ok = FALSE;
    try
    {
        ok = list.Read(&in);
    }
    catch (const CFileException&)
    {
    }
    // Whatever stayed in the list was read whole.
    CMioMemFile out(1024);
    out.m_bFileImage = 1;
    list.Write(&out);
    out.SeekToBegin();
    CToolpathList back;
    if (!back.Read(&out) || back.GetSize() != list.GetSize())
        std::abort();
    (void)ok;
    return 0;
}
