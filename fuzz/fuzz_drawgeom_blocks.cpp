// libFuzzer target of the drawing blocks read by the render code: the print area body, the
// colour table block and the lineweight block. Every input ends in a record or an error.
#include "drawgeom/CadColorTable.h"
#include "drawgeom/LineWeightTable.h"
#include "drawgeom/PrintArea.h"
#include "platform/afx/Exception.h"
#include "platform/afx/MemFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const UINT n = static_cast<UINT>(size);
    {
        CMemFile f(data, n);
        CPrintAreaData area;
        try
        {
            area.Read(f);
        }
        catch (const CFileException&)
        {
        }
    }
    {
        CMemFile f(data, n);
        CCadColorTable colors;
        colors.ReadTable(&f);
        f.SeekToBegin();
        colors.ReadTable(&f, TRUE);
    }
    {
        CMemFile f(data, n);
        CLineWeightTable weights;
        weights.Read(&f);
    }
    return 0;
}
