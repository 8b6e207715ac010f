// Opening and closing of DXF handles, both directions.
#include "geokernel/GeoDxfReader.h"
#include "geokernel/GeoDxfWriter.h"
#include "geokernel/GeoDxfXdata.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"

#include <cstring>

namespace
{

// The 22 bytes include the closing zero: 18 letters and spaces, CR, LF, 0x1a and 0. sizeof
// therefore covers the whole mark when it is compared, written or stepped over, while strlen would
// stop one byte short.
const char kSentinel[22] = {'A', 'u', 't', 'o', 'C', 'A', 'D', ' ',  'B',  'i',  'n',
                            'a', 'r', 'y', ' ', 'D', 'X', 'F', '\r', '\n', 0x1a, 0x00};

GeoDxfFile* newHandle()
{
    auto* h = static_cast<GeoDxfFile*>(GeoAlloc(sizeof(GeoDxfFile)));
    if (!h)
        return nullptr;
    // Zeroing gives a reading handle a null file and a writing handle null data, and leaves both
    // lists unmade and readError at 0.
    std::memset(h, 0, sizeof(*h));
    h->version = 11;
    h->layer.code = 8;
    return h;
}

// The whole file in one block: the reader then scans bytes without stream calls.
bool readAll(FILE* f, GeoDxfFile* h)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0)
        return false;
    h->data = static_cast<unsigned char*>(GeoAlloc(size_t(size)));
    if (!h->data)
        return false;
    h->size = std::fread(h->data, 1, size_t(size), f);
    return h->size == size_t(size);
}

void freeLists(GeoDxfFile* h)
{
    GeoListFree(h->blocks, GeoFree);
    // These nodes hold stream positions cast to pointers, not allocated blocks, so the list goes
    // without a destructor for its data.
    GeoListDelete(h->skipped);
    GeoDxfFreeApps(h);
    h->blocks = h->skipped = nullptr;
}

} // namespace

const char* GeoDxfSentinel()
{
    return kSentinel;
}

GeoDxfFile* GeoDxfOpen(const char* path, int flags)
{
    if (!path || !(flags & (GEO_DXF_READ | GEO_DXF_WRITE)))
        return nullptr;
    GeoDxfFile* h = newHandle();
    if (!h)
        return nullptr;
    // Reading wins when both directions are asked for.
    if (flags & GEO_DXF_READ)
    {
        FILE* f = std::fopen(path, "rb");
        const bool ok = f && readAll(f, h);
        if (f)
            std::fclose(f);
        if (!ok)
        {
            GeoFree(h->data);
            GeoFree(h);
            return nullptr;
        }
        // The size test comes first so that memcmp stays inside a file shorter than 22 bytes,
        // which then counts as ASCII.
        const bool binary =
            h->size >= sizeof kSentinel && std::memcmp(h->data, kSentinel, sizeof kSentinel) == 0;
        h->mode = GEO_DXF_READ | (binary ? GEO_DXF_BINARY : GEO_DXF_ASCII);
        h->pos = binary ? sizeof kSentinel : 0;
        return h;
    }
    const bool binary = (flags & GEO_DXF_BINARY) != 0;
    h->mode = GEO_DXF_WRITE | (binary ? GEO_DXF_BINARY : GEO_DXF_ASCII);
    // Binary output must reach the disk byte for byte, so only ASCII output is opened in text
    // mode.
    h->file = std::fopen(path, binary ? "wb" : "w");
    if (!h->file || (binary && std::fwrite(kSentinel, 1, sizeof kSentinel, h->file) != sizeof kSentinel))
    {
        if (h->file)
            std::fclose(h->file);
        GeoFree(h);
        return nullptr;
    }
    return h;
}

bool GeoDxfClose(GeoDxfFile* h)
{
    if (!h)
        return true;
    bool ok = true;
    if (h->mode & GEO_DXF_WRITE)
    {
        ok = GeoDxfWriteComplete(h);
        // Buffered output may fail only when it is flushed here, so the result of fclose counts
        // too. The handle is freed even when this returns false.
        if (std::fclose(h->file) != 0)
            ok = false;
    }
    GeoFree(h->data);
    freeLists(h);
    GeoFree(h);
    return ok;
}

int GeoDxfReadStatus(const GeoDxfFile* h)
{
    return h ? h->readError : 0;
}
