// libFuzzer target of the dimension, tolerance-frame and leader record bodies: the first
// byte chooses the kind (17 to 23), the rest is the body. A read ends in a record or an
// exception, never a fault or an allocation sized from a count; a record read whole is
// written and read again.
#include "dimensions/DimData.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectRecord.h"
#include "platform/afx/Exception.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        return true;
    }();
    (void)quiet;
    if (size < 1 || size > (1u << 20))
        return 0;
    CCadObject obj;
    obj.type = static_cast<std::int16_t>(CAD_OBJ_DIM_LINEAR + data[0] % 7);
    CMemFile file(data + 1, static_cast<UINT>(size - 1));
    try
    {
        ReadDimBody(obj, file, nullptr, FALSE);
        CMemFile out;
        WriteDimBody(obj, out);
        out.SeekToBegin();
        CCadObject again;
        again.type = obj.type;
        ReadDimBody(again, out, nullptr, FALSE);
    }
    catch (const CFileException&)
    {
    }
    catch (const CCadRecordRefused&)
    {
    }
    catch (const CCadRecordError&)
    {
    }
    return 0;
}
