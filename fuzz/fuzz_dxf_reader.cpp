// libFuzzer target of the kernel's DXF reader: every seek and read path over one input,
// which must end in a result or the read error, never a fault.
#include "geokernel/GeoDxfReader.h"
#include "geokernel/GeoDxfXdata.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"

#include "FuzzTempFolder.h"

#include <cstdint>
#include <string>

namespace
{

// Adapter for GeoListFree, which hands over list elements as untyped pointers.
void freeCurve(void* c)
{
    GeoCurveFree(static_cast<GeoCurve*>(c));
}

// Reads from wherever the last seek left the file, so call it only after a seek that succeeded.
// The list and its curves are freed at once.
void readAll(GeoDxfFile* h, const GeoDxfFilter* filter)
{
    GeoListFree(GeoDxfReadCurves(h, filter, nullptr), freeCurve);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = FuzzInputFile("input.dxf", data, size);
    GeoDxfFile* h = GeoDxfOpen(path.c_str(), GEO_DXF_READ);
    if (!h)
        return 0;
    const int codes[] = {1000, 1070, 1040, 1040, 1010, 1020};
    // The count says how much of codes is taken: all six here, but only 1000 and 1070 for the next
    // application.
    GeoDxfRegisterApp(h, "HOLLAM", codes, 6);
    GeoDxfRegisterApp(h, "ACAD", codes, 2);

    GeoDxfFilter* all = GeoDxfFilterNew(-1, nullptr, GEO_DXF_ANY_COLOUR);
    all->keepAllApplications = 1;
    if (GeoDxfSeek(h, nullptr, GEO_DXF_SEEK_BLOCK))
    {
        while (GeoDxfEntity* e = GeoDxfReadEntity(h, all))
        {
            GeoCurve* c = GeoDxfEntityToCurve(e);
            GeoCurveFree(c);
            GeoDxfEntityFree(e);
        }
    }
    // The loop above read until no entity was left, so seek again before reading the same block as
    // curves.
    if (GeoDxfSeek(h, nullptr, GEO_DXF_SEEK_BLOCK))
        readAll(h, nullptr);
    if (GeoDxfSeek(h, "CLAMPS", GEO_DXF_SEEK_BLOCK))
        readAll(h, nullptr);
    if (GeoDxfSeek(h, "LAYER", GEO_DXF_SEEK_TABLE))
        readAll(h, all);
    if (GeoDxfSeek(h, nullptr, GEO_DXF_SEEK_HEADER))
        readAll(h, all);
    // The second argument depends on the mode: a name for blocks and tables, here a pointer to an
    // offset.
    size_t start = 0;
    if (GeoDxfSeek(h, &start, GEO_DXF_SEEK_POSITION))
        readAll(h, all);
    GeoDxfFilterFree(all);
    GeoDxfClose(h);
    return 0;
}
