/*
 * Keeps a drawing in memory: a header, a view, four symbol tables and variable-length entity
 * records, one list for the main drawing and one per block. Tables, blocks and entities draw their
 * ids from one rising counter, and name lookups ignore ASCII case. An added entity is checked for
 * kind and target list, gets its arrays copied into the arena, and is packed with a shortened head
 * at the list's end; finding reverses this into full structs. Searches step through cursors held
 * in the caller's context or, without one, in the store's own. What an entity refers to must be
 * added first, since unknown block ids are refused.
 */
#include "dxf/DxfDrawing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace
{

constexpr size_t kMainBufferStart = 64 * 1024;
// Small: drawings with thousands of dimension blocks of a few entities each are common.
constexpr size_t kBlockBufferStart = 512;

// Rounds up to the next multiple of 8: 13 gives 20 with its low three bits cleared, 16, while 16
// stays 16. Record sizes and arena slices both rely on it for their alignment.
size_t align8(size_t n)
{
    return (n + 7) & ~size_t(7);
}

// The key under which names are stored and looked up, so "Layer1" and "LAYER1" meet as "layer1".
// Bytes outside A to Z stay as they are, accented letters included. At most DXF_NAME_SIZE - 1
// characters count, so a field without a terminator is not read past its end.
std::string nameKey(const char* name)
{
    std::string key;
    const size_t n = strnlen(name, DXF_NAME_SIZE - 1);
    key.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        key[i] = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return key;
}

// Records back to back in one owned block that grows geometrically; realloc lets large
// blocks grow without a copy.
struct EntityList
{
    // Fit may move this block, so records are referred to by byte offset and a pointer into it
    // must not be held across an add.
    unsigned char* data = nullptr;
    size_t capacity = 0;
    // Bytes filled so far, which is also the offset where the next record will start.
    size_t used = 0;
    // Offset of the newest record, -1 while the list is empty; the backward walk starts here.
    int64_t last = -1;
    int32_t count = 0;

    EntityList() = default;
    EntityList(const EntityList&) = delete;
    EntityList& operator=(const EntityList&) = delete;
    ~EntityList() { std::free(data); }

    // For a list that has no block yet, as the old pointer is overwritten without being freed.
    bool Reserve(size_t start)
    {
        data = static_cast<unsigned char*>(std::calloc(1, start));
        capacity = data ? start : 0;
        return data != nullptr;
    }
    // Makes room for `more` bytes after `used` without changing `used` itself. The test is strict,
    // so one byte at least stays spare. With 512 bytes of capacity, 500 used and 100 wanted, 600
    // does not fit and the block grows to 768; a request beyond one and a half times the capacity
    // gets just what it needs plus one.
    bool Fit(size_t more)
    {
        if (used + more < capacity)
            return true;
        size_t grown = capacity + capacity / 2;
        if (grown < used + more + 1)
            grown = used + more + 1;
        // The result goes to a separate pointer because a failed realloc leaves the old block
        // alive, and the list must keep owning it.
        auto* p = static_cast<unsigned char*>(std::realloc(data, grown));
        if (!p)
            return false;
        data = p;
        capacity = grown;
        return true;
    }
    // The head of the record at pos; the bytes it takes there.
    size_t ReadHead(int64_t pos, DXF_ENTITY* head) const;
};

// A record's head as the list keeps it: the fields every entity has, then only the fields
// that differ from their defaults, each marked in `present`. Most entities take 24 bytes
// instead of the whole DXF_ENTITY.
struct StoredHead
{
    // The field widths add up to 24 bytes without padding, and the optional fields follow directly
    // after.
    int16_t kind, color, lineweight;
    uint16_t present;
    int32_t id, layerId;
    uint32_t size;      // of the whole record
    uint32_t prevDelta; // from the previous record's position, 0 for the first
};

// Bits of `present`. writeHead and ReadHead must handle the optional fields in the same order,
// which is not quite the order of the bits: the width comes before the extrusion.
enum : uint16_t
{
    kHasLtype = 1,
    kHasErased = 2,
    kHasBlockMember = 4,
    kHasPaperSpace = 8,
    kHasThickness = 16,
    kHasLtscale = 32,
    kHasExtrusion = 64,
    kHasWidth = 128,
};

// The largest head possible: 24 bytes, four optional 32-bit fields, three doubles and the three of
// the extrusion, 88 in all. DxfAddEntity reserves by it before it knows which fields will be
// present, so a new optional field must be added here too.
constexpr size_t kMaxStoredHead =
    sizeof(StoredHead) + 4 * sizeof(int32_t) + 3 * sizeof(double) + 3 * sizeof(double);

// Decides which optional fields a record keeps. The defaults tested here must be the ones ReadHead
// fills in, or a field left out would come back with another value. Negative zero equals 0.0, so
// it is dropped and read back as plain zero.
uint16_t presentOf(const DXF_ENTITY& e)
{
    uint16_t p = 0;
    p |= e.ltypeId != 0 ? kHasLtype : 0;
    p |= e.erased != 0 ? kHasErased : 0;
    p |= e.blockMember != 0 ? kHasBlockMember : 0;
    p |= e.paperSpace != 0 ? kHasPaperSpace : 0;
    // Exact comparisons: a value that is not exactly the default (NaN included) is kept.
    p |= !(e.thickness == 0.0) ? kHasThickness : 0;
    p |= !(e.ltscale == 1.0) ? kHasLtscale : 0;
    p |= !(e.extrusion[0] == 0.0 && e.extrusion[1] == 0.0 && e.extrusion[2] == 1.0) ? kHasExtrusion : 0;
    p |= !(e.width == 0.0) ? kHasWidth : 0;
    return p;
}

// Must agree with writeHead and ReadHead on the size of each field, because the packed data starts
// right after this many bytes. A head with a linetype and a thickness takes 24 + 4 + 8 = 36.
size_t storedHeadSize(uint16_t present)
{
    size_t n = sizeof(StoredHead);
    for (uint16_t bit : {kHasLtype, kHasErased, kHasBlockMember, kHasPaperSpace})
        n += (present & bit) ? sizeof(int32_t) : 0;
    for (uint16_t bit : {kHasThickness, kHasLtscale, kHasWidth})
        n += (present & bit) ? sizeof(double) : 0;
    n += (present & kHasExtrusion) ? 3 * sizeof(double) : 0;
    return n;
}

// Copies bytes instead of storing through a typed pointer, as an optional double may lie at an
// offset that is no multiple of 8: after a linetype id it starts at byte 28.
template <class T> void put(unsigned char*& out, const T& v)
{
    std::memcpy(out, &v, sizeof v);
    out += sizeof v;
}

template <class T> void take(const unsigned char*& in, T* v)
{
    std::memcpy(v, in, sizeof *v);
    in += sizeof *v;
}

// Expects room for storedHeadSize(present) bytes at `out`. The size given is that of head and data
// together, since ReadHead finds the next record from it.
void writeHead(unsigned char* out, const DXF_ENTITY& e, uint16_t present, uint32_t size, uint32_t prevDelta)
{
    const StoredHead h{e.kind, e.color, e.lineweight, present, e.id, e.layerId, size, prevDelta};
    put(out, h);
    if (present & kHasLtype)
        put(out, e.ltypeId);
    if (present & kHasErased)
        put(out, e.erased);
    if (present & kHasBlockMember)
        put(out, e.blockMember);
    if (present & kHasPaperSpace)
        put(out, e.paperSpace);
    if (present & kHasThickness)
        put(out, e.thickness);
    if (present & kHasLtscale)
        put(out, e.ltscale);
    if (present & kHasWidth)
        put(out, e.width);
    if (present & kHasExtrusion)
        put(out, e.extrusion);
}

// Rebuilds the full head: zeroes and the two non-zero defaults first, then whatever fields the
// record holds on top. The returned size tells where the packed data begins. `pos` must be the
// start of a record, as nothing here checks it.
size_t EntityList::ReadHead(int64_t pos, DXF_ENTITY* head) const
{
    const unsigned char* in = data + pos;
    StoredHead h;
    take(in, &h);
    std::memset(head, 0, sizeof *head);
    head->kind = h.kind;
    head->color = h.color;
    head->lineweight = h.lineweight;
    head->id = h.id;
    head->layerId = h.layerId;
    head->ltscale = 1.0;
    head->extrusion[2] = 1.0;
    // Both neighbours are worked out from the record's own offset. The first record has a delta of
    // 0, which turns into -1 and ends a backward walk; a later record cannot have 0, because the
    // one before it takes at least 24 bytes.
    head->prevPos = h.prevDelta ? pos - int64_t(h.prevDelta) : -1;
    head->endPos = pos + int64_t(h.size);
    if (h.present & kHasLtype)
        take(in, &head->ltypeId);
    if (h.present & kHasErased)
        take(in, &head->erased);
    if (h.present & kHasBlockMember)
        take(in, &head->blockMember);
    if (h.present & kHasPaperSpace)
        take(in, &head->paperSpace);
    if (h.present & kHasThickness)
        take(in, &head->thickness);
    if (h.present & kHasLtscale)
        take(in, &head->ltscale);
    if (h.present & kHasWidth)
        take(in, &head->width);
    if (h.present & kHasExtrusion)
        take(in, &head->extrusion);
    return storedHeadSize(h.present);
}

// Variable arrays of the entities: carved from chunks that never move, growing from a few
// kilobytes to a megabyte as the arrays add up.
class Arena
{
public:
    // Hands out memory that is released only together with the arena, so pointers into it hold as
    // long as the drawing does. A request for 0 bytes still takes 8. Failure shows as
    // std::bad_alloc, which DxfAddEntity catches.
    void* Alloc(size_t n)
    {
        n = align8(n ? n : 8);
        // A request above a quarter of a megabyte gets a chunk of its own, and the current chunk
        // stays in use for the small ones that follow.
        if (n > kMaxChunk / 4)
        {
            m_chunks.emplace_back(new unsigned char[n]);
            m_bytes += n;
            return m_chunks.back().get();
        }
        // The rest of the old chunk is given up here. The new one is as large as everything taken
        // so far, within the limits: the first is 4096 bytes, the second 4096 again, the third
        // 8192, and so on up to a megabyte. Taking n into the lower limit makes a 5000-byte
        // request fit even into a first chunk.
        if (n > m_left)
        {
            const size_t chunk = std::clamp(m_bytes, std::max(kMinChunk, n), kMaxChunk);
            m_chunks.emplace_back(new unsigned char[chunk]);
            m_bytes += chunk;
            m_cur = m_chunks.back().get();
            m_left = chunk;
        }
        void* p = m_cur;
        m_cur += n;
        m_left -= n;
        return p;
    }

    size_t Bytes() const { return m_bytes + m_chunks.capacity() * sizeof(m_chunks[0]); }

private:
    static constexpr size_t kMinChunk = 4 * 1024;
    static constexpr size_t kMaxChunk = 1 << 20;
    size_t m_bytes = 0;
    std::vector<std::unique_ptr<unsigned char[]>> m_chunks;
    unsigned char* m_cur = nullptr;
    size_t m_left = 0;
};

// What a hash map holds besides its keys' text: buckets and a node per entry.
template <class M> size_t MapBytes(const M& m)
{
    size_t n =
        m.bucket_count() * sizeof(void*) + m.size() * (sizeof(typename M::value_type) + 2 * sizeof(void*));
    if constexpr (std::is_same_v<typename M::key_type, std::string>)
        for (const auto& [key, value] : m)
            n += key.capacity() > 15 ? key.capacity() + 1 : 0;
    return n;
}

// One symbol table. Both maps give the index of a record in `records`, which stays right because
// records are only appended; removing or reordering them would require rebuilding both maps.
template <class R> struct Table
{
    std::vector<R> records;
    std::unordered_map<std::string, int> byName;
    std::unordered_map<int32_t, int> byId;

    int FindName(const char* name) const
    {
        auto it = byName.find(nameKey(name));
        return it == byName.end() ? -1 : it->second;
    }
    int FindId(int32_t id) const
    {
        auto it = byId.find(id);
        return it == byId.end() ? -1 : it->second;
    }
    size_t Bytes() const { return records.capacity() * sizeof(R) + MapBytes(byName) + MapBytes(byId); }
};

// Held through a unique_ptr in DxfStore, so its list keeps its address while the vector of blocks
// grows.
struct BlockEntry
{
    DXF_BLOCK rec;
    EntityList list;
};

// The slot is also the index into a context's tableCursor and the case number in
// DxfStore::WithTable, so the three must change together. -1 marks a kind that is not a single
// table.
int tableSlot(int kind)
{
    switch (kind)
    {
    case DXF_TABLE_DIMSTYLE:
        return 0;
    case DXF_TABLE_LAYER:
        return 1;
    case DXF_TABLE_LTYPE:
        return 2;
    case DXF_TABLE_STYLE:
        return 3;
    default:
        return -1;
    }
}

// Ends a fixed-size text field whatever it holds, giving up its last byte; a shorter text is
// unaffected.
void terminate(char* field, size_t size)
{
    field[size - 1] = 0;
}

} // namespace

struct DxfStore
{
    int valid = 1;
    DXF_HEADER header{};
    DXF_VIEW view{};
    Table<DXF_DIMSTYLE> dimstyles;
    Table<DXF_LAYER> layers;
    Table<DXF_LTYPE> ltypes;
    Table<DXF_STYLE> styles;
    EntityList main;
    std::vector<std::unique_ptr<BlockEntry>> blocks;
    std::unordered_map<std::string, int> blockByName;
    std::unordered_map<int32_t, int> blockById;
    // The last id handed out, shared by tables, blocks and entities. The first object gets 16, and
    // 0 stays free to mean failure or, as a block id, the main list.
    int32_t idCounter = 15;
    // The highest number used or noted for an anonymous block name; prepareData counts on from
    // here.
    int32_t lastAnonymous = 0;
    // Counts by block id, then by entity name.
    std::map<int32_t, std::map<std::string, int>> unread;
    Arena arrays;
    // Cursors for callers that pass no context of their own; such callers share one position for
    // each table and list.
    DxfContext ctx;

    // Only looks ahead. The caller sets idCounter once its object is stored, so a refused add uses
    // up no number.
    int32_t NextId() const { return idCounter + 1; }

    // Copies a table record of a slot out; the kind's struct.
    template <class F> auto WithTable(int slot, F f)
    {
        // A slot outside 0 to 2 ends up at the styles, so callers must reject -1 beforehand. `f`
        // has to return the same type for all four tables.
        switch (slot)
        {
        case 0:
            return f(dimstyles);
        case 1:
            return f(layers);
        case 2:
            return f(ltypes);
        default:
            return f(styles);
        }
    }
};

// Size of the full data struct of a kind, before its texts are shortened. 0 means the kind cannot
// be stored, and DxfAddEntity refuses an entity on that ground.
size_t DxfEntityDataSize(int kind)
{
    switch (kind)
    {
    case DXF_LINE:
        return sizeof(DXF_LINE_DATA);
    case DXF_POINT:
        return sizeof(DXF_POINT_DATA);
    case DXF_CIRCLE:
        return sizeof(DXF_CIRCLE_DATA);
    case DXF_ELLIPSE:
        return sizeof(DXF_ELLIPSE_DATA);
    case DXF_SPLINE:
        return sizeof(DXF_SPLINE_DATA);
    case DXF_TEXT:
    case DXF_MTEXT:
        return sizeof(DXF_TEXT_DATA);
    case DXF_ARC:
        return sizeof(DXF_ARC_DATA);
    case DXF_SOLID:
        return sizeof(DXF_SOLID_DATA);
    case DXF_INSERT:
        return sizeof(DXF_INSERT_DATA);
    case DXF_POLYLINE:
        return sizeof(DXF_POLYLINE_DATA);
    case DXF_DIMENSION:
        return sizeof(DXF_DIMENSION_DATA);
    case DXF_LEADER:
        return sizeof(DXF_LEADER_DATA);
    default:
        return 0;
    }
}

// Copies at most size - 1 characters and terminates: "abcdef" into 4 bytes gives "abc". memmove
// allows the two to overlap. With a null pointer or size 0 the destination stays untouched.
void DxfCopyString(char* dest, const char* source, size_t size)
{
    if (!dest || !source || size == 0)
        return;
    const size_t n = strnlen(source, size - 1);
    std::memmove(dest, source, n);
    dest[n] = 0;
}

// Compares by the same folding as nameKey but without building strings. Two fields that agree over
// all DXF_NAME_SIZE bytes count as equal even without a terminator.
bool DxfSameName(const char* a, const char* b)
{
    for (size_t i = 0; i < DXF_NAME_SIZE; ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x += 32;
        if (y >= 'A' && y <= 'Z')
            y += 32;
        if (x != y)
            return false;
        if (!x)
            return true;
    }
    return true;
}

HDXF DxfCreateDrawing()
{
    auto* s = new (std::nothrow) DxfStore;
    if (!s)
        return nullptr;
    // Without its first buffer the drawing is not handed out, so callers see either a usable store
    // or null.
    if (!s->main.Reserve(kMainBufferStart))
    {
        delete s;
        return nullptr;
    }
    return s;
}

BOOL DxfDestroyDrawing(HDXF h)
{
    if (!h)
        return FALSE;
    h->valid = 0;
    delete h;
    return TRUE;
}

// The handle is the store's own pointer; nothing is counted, and no matching unlock is needed to
// keep the pointer valid.
DxfStore* DxfLockDrawing(HDXF h)
{
    return h;
}

BOOL DxfUnlockDrawing(HDXF h)
{
    return h ? TRUE : FALSE;
}

int DxfIsValid(HDXF h)
{
    return h ? h->valid : 0;
}

DXF_HEADER* DxfHeader(HDXF h)
{
    return h ? &h->header : nullptr;
}

BOOL DxfGetView(HDXF h, DXF_VIEW* view)
{
    if (!h || !view)
        return FALSE;
    *view = h->view;
    view->valid = h->valid;
    return TRUE;
}

// Stores the view but works out the upper right corner itself, so the caller's rightX, topY and
// valid are ignored. With left 0, right 800, zoom 2, scale 4 and originX 10, rightX is 800 / 2 / 4
// + 10 = 110.
BOOL DxfSetView(HDXF h, const DXF_VIEW* view)
{
    if (!h || !view)
        return FALSE;
    h->view = *view;
    DXF_VIEW& v = h->view;
    v.valid = h->valid;
    const double perUnit = v.zoom * v.scale;
    v.rightX = double(v.right - v.left) / v.zoom / v.scale + v.originX;
    v.topY = double(v.bottom - v.top) / v.zoom / v.scale + v.originY;
    // A zero or non-finite zoom or scale would leave infinities or NaN in the corner, so the view
    // shrinks to its origin instead.
    if (!std::isfinite(perUnit) || perUnit == 0)
    {
        v.rightX = v.originX;
        v.topY = v.originY;
    }
    return TRUE;
}

// Accepts "*Model_Space" and "*Paper_Space" in either case, also with a leading "$". Paper space
// may carry a number: "*Paper_Space0" passes, "*Paper_Spaces" does not. The 11 is the length of
// "paper_space".
bool DxfIsLayoutBlock(const char* name)
{
    if (!name || (name[0] != '*' && name[0] != '$'))
        return false;
    const std::string key = nameKey(name + 1);
    if (key == "model_space")
        return true;
    if (key.compare(0, 11, "paper_space") != 0)
        return false;
    for (size_t i = 11; i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9')
            return false;
    return true;
}

namespace
{

// Copies the record found over `record` and returns its id, or returns 0 and leaves `record`
// alone. The buffer must hold a whole R, even when just its head was filled in as the key. Lookups
// by name or id do not move the cursor.
template <class R>
int32_t findInTable(Table<R>& t, int& cursor, int mode, void* record, bool* matched = nullptr)
{
    const int n = int(t.records.size());
    int at = -1;
    switch (mode)
    {
    case DXF_FIND_FIRST:
        if (n > 0)
            at = cursor = 0;
        break;
    case DXF_FIND_LAST:
        if (n > 0)
            at = cursor = n - 1;
        break;
    case DXF_FIND_NEXT:
        // At the end the cursor stays on the last record: with three records and the cursor at 2,
        // next finds nothing, and a following previous gives index 1.
        if (cursor + 1 < n)
            at = ++cursor;
        break;
    case DXF_FIND_PREV:
        // The second test refuses a cursor that lies beyond this table's end, as one carried over
        // from a longer table can.
        if (cursor - 1 >= 0 && cursor - 1 < n)
            at = --cursor;
        break;
    case DXF_FIND_BYNAME:
        at = t.FindName(static_cast<const DXF_TABLE_HEAD*>(record)->name);
        break;
    case DXF_FIND_BYID:
        at = t.FindId(static_cast<const DXF_TABLE_HEAD*>(record)->id);
        break;
    default:
        break;
    }
    if (at < 0)
        return 0;
    if (matched)
        *matched = true;
    std::memcpy(record, &t.records[size_t(at)], sizeof(R));
    return t.records[size_t(at)].id;
}

} // namespace

int32_t DxfFindTableEntry(HDXF h, int kind, int mode, void* record, DxfContext* ctx)
{
    if (!h || !record)
        return 0;
    DxfContext& c = ctx ? *ctx : h->ctx;
    // Searching all tables needs a key, so stepping modes are refused. The record must be large
    // enough for any kind, because the whole union is copied back.
    if (kind == DXF_TABLE_ALL)
    {
        if (mode != DXF_FIND_BYNAME && mode != DXF_FIND_BYID)
            return 0;
        // The last match in the order 4, 8, 16, 32; the key is copied, the record may be overwritten.
        DXF_TABLE_RECORD key;
        std::memcpy(&key.head, record, sizeof(DXF_TABLE_HEAD));
        terminate(key.head.name, DXF_NAME_SIZE);
        int32_t found = 0;
        for (int slot = 0; slot < 4; ++slot)
        {
            DXF_TABLE_RECORD probe;
            // The key is set afresh for each table, since a match overwrites the probe. If a
            // dimstyle and a text style are both named "Standard", slot 0 matches first and slot 3
            // then replaces it, so the style is returned.
            probe.head = key.head;
            const int32_t id = h->WithTable(slot, [&](auto& t)
                                            { return findInTable(t, c.tableCursor[slot], mode, &probe); });
            if (id)
            {
                std::memcpy(record, &probe, sizeof(probe));
                found = id;
            }
        }
        return found;
    }
    const int slot = tableSlot(kind);
    if (slot < 0)
        return 0;
    return h->WithTable(slot, [&](auto& t) { return findInTable(t, c.tableCursor[slot], mode, record); });
}

int DxfTableCount(HDXF h, int kind)
{
    const int slot = tableSlot(kind);
    if (!h || slot < 0)
        return 0;
    return h->WithTable(slot, [](auto& t) { return int(t.records.size()); });
}

// Adds a copy of the record and returns its new id; the id in the record passed in is ignored. 0
// means a duplicate name, an unknown kind, a missing reference or no memory.
int32_t DxfAddTableEntry(HDXF h, int kind, const void* record)
{
    const int slot = tableSlot(kind);
    if (!h || !record || slot < 0)
        return 0;
    try
    {
        return h->WithTable(slot,
                            [&](auto& t) -> int32_t
                            {
                                using R = typename std::decay_t<decltype(t.records)>::value_type;
                                R r;
                                std::memcpy(&r, record, sizeof(R));
                                terminate(r.name, DXF_NAME_SIZE);
                                if constexpr (std::is_same_v<R, DXF_LAYER>)
                                {
                                    // A layer's linetype must already be in its table, so
                                    // linetypes have to be added before the layers that use them.
                                    // An id of 0 stands for no reference and passes.
                                    if (r.ltypeId != 0 && h->ltypes.FindId(r.ltypeId) < 0)
                                        return 0;
                                }
                                if constexpr (std::is_same_v<R, DXF_DIMSTYLE>)
                                {
                                    // The same order holds for text styles and the dimension
                                    // styles that refer to them.
                                    if (r.styleId != 0 && h->styles.FindId(r.styleId) < 0)
                                        return 0;
                                    for (auto& text : r.texts)
                                        terminate(text, DXF_NAME_SIZE);
                                }
                                if constexpr (std::is_same_v<R, DXF_LTYPE>)
                                {
                                    terminate(r.description, DXF_NAME_SIZE);
                                    // Keeps the count within 0 and DXF_LTYPE_ELEMENTS, so a reader
                                    // can loop up to it without leaving the array.
                                    if (r.count < 0)
                                        r.count = 0;
                                    if (r.count > DXF_LTYPE_ELEMENTS)
                                        r.count = DXF_LTYPE_ELEMENTS;
                                }
                                if constexpr (std::is_same_v<R, DXF_STYLE>)
                                    terminate(r.font, DXF_NAME_SIZE);
                                std::string key = nameKey(r.name);
                                if (t.byName.count(key))
                                    return 0;
                                r.id = h->NextId();
                                const int index = int(t.records.size());
                                t.records.push_back(r);
                                t.byName.emplace(std::move(key), index);
                                t.byId.emplace(r.id, index);
                                h->idCounter = r.id;
                                return r.id;
                            });
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
}

namespace
{

// The entity count in the stored record stays 0; the current number comes from the list at the
// time of asking.
void copyBlockOut(const BlockEntry& b, DXF_BLOCK* out)
{
    *out = b.rec;
    out->entityCount = b.list.count;
}

} // namespace

// Steps like the table search, with its own cursor, and a lookup by name or id leaves that cursor
// where it was. Entities are not copied; they are reached through DxfFindEntity with the block's
// name.
int32_t DxfFindBlock(HDXF h, int mode, DXF_BLOCK* block, DxfContext* ctx)
{
    if (!h || !block)
        return 0;
    DxfContext& c = ctx ? *ctx : h->ctx;
    const int n = int(h->blocks.size());
    int at = -1;
    switch (mode)
    {
    case DXF_FIND_FIRST:
        if (n > 0)
            at = c.blockCursor = 0;
        break;
    case DXF_FIND_LAST:
        if (n > 0)
            at = c.blockCursor = n - 1;
        break;
    case DXF_FIND_NEXT:
        if (c.blockCursor + 1 < n)
            at = ++c.blockCursor;
        break;
    case DXF_FIND_PREV:
        if (c.blockCursor - 1 >= 0 && c.blockCursor - 1 < n)
            at = --c.blockCursor;
        break;
    case DXF_FIND_BYNAME:
    {
        char name[DXF_NAME_SIZE];
        DxfCopyString(name, block->name, sizeof name);
        at = DxfBlockIndexByName(h, name);
        break;
    }
    case DXF_FIND_BYID:
        at = DxfBlockIndexById(h, block->id);
        break;
    default:
        break;
    }
    if (at < 0)
        return 0;
    copyBlockOut(*h->blocks[size_t(at)], block);
    return block->id;
}

int DxfBlockIndexById(HDXF h, int32_t id)
{
    if (!h)
        return -1;
    auto it = h->blockById.find(id);
    return it == h->blockById.end() ? -1 : it->second;
}

int DxfBlockIndexByName(HDXF h, const char* name)
{
    if (!h || !name)
        return -1;
    auto it = h->blockByName.find(nameKey(name));
    return it == h->blockByName.end() ? -1 : it->second;
}

int DxfBlockCount(HDXF h)
{
    return h ? int(h->blocks.size()) : 0;
}

// Takes over the description but gives the block its own id and an empty list. A name already
// present, compared without case, yields 0, which prepareData uses to try the next anonymous
// number.
int32_t DxfAddBlock(HDXF h, const DXF_BLOCK* block)
{
    if (!h || !block)
        return 0;
    try
    {
        auto entry = std::make_unique<BlockEntry>();
        entry->rec = *block;
        terminate(entry->rec.name, DXF_NAME_SIZE);
        terminate(entry->rec.name2, DXF_NAME_SIZE);
        std::string key = nameKey(entry->rec.name);
        if (h->blockByName.count(key))
            return 0;
        if (!entry->list.Reserve(kBlockBufferStart))
            return 0;
        entry->rec.id = h->NextId();
        entry->rec.entityCount = 0;
        const int index = int(h->blocks.size());
        const int32_t id = entry->rec.id;
        h->blocks.push_back(std::move(entry));
        h->blockByName.emplace(std::move(key), index);
        h->blockById.emplace(id, index);
        h->idCounter = id;
        return id;
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
}

// Adds to the count for a name within one block. The name keeps its case here, unlike the lookup
// keys. Running out of memory loses the note but does not disturb the caller.
void DxfNoteUnreadEntities(HDXF h, const char* name, int count, int32_t blockId)
{
    if (!h || !name || count <= 0)
        return;
    try
    {
        int& n = h->unread[blockId][std::string(name, strnlen(name, DXF_NAME_SIZE - 1))];
        // Stops at INT_MAX without overflowing on the way: with n at INT_MAX - 5 and 10 to add, 10
        // exceeds the 5 left, so the sum is capped.
        n = count > INT_MAX - n ? INT_MAX : n + count;
    }
    catch (const std::bad_alloc&)
    {
    }
}

std::map<std::string, int> DxfUnreadEntities(HDXF h)
{
    std::map<std::string, int> all;
    if (h)
        for (const auto& [block, names] : h->unread)
            for (const auto& [name, count] : names)
            {
                int& n = all[name];
                n = count > INT_MAX - n ? INT_MAX : n + count;
            }
    return all;
}

std::map<std::string, int> DxfUnreadEntitiesIn(HDXF h, int32_t blockId)
{
    if (!h)
        return {};
    const auto it = h->unread.find(blockId);
    return it == h->unread.end() ? std::map<std::string, int>{} : it->second;
}

int32_t DxfLastAnonymous(HDXF h)
{
    return h ? h->lastAnonymous : 0;
}

// Moves the number upwards only, so a lower one noted later cannot bring back names already used.
void DxfRaiseAnonymous(HDXF h, int32_t number)
{
    if (h && number > h->lastAnonymous)
        h->lastAnonymous = number;
}

// Reads the digits after the first two characters, which are not themselves checked: "*D12" and
// "*D12x" give 12, while "*D" has no digit and gives -1. Nine digits at most, so the value fits 32
// bits.
int32_t DxfAnonymousNumber(const char* blockName)
{
    if (!blockName || !blockName[0] || !blockName[1])
        return -1;
    const char* p = blockName + 2;
    int32_t v = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        if (++digits > 9)
            return -1; // beyond any real drawing's count: not taken
        v = v * 10 + (*p - '0');
    }
    return digits ? v : -1;
}

namespace
{

// Block id 0 means the main list. The index is 0 for it and the block's index plus one otherwise,
// the numbering DxfFindEntity uses for its cursors too. Null if no block has the id.
EntityList* listOf(HDXF h, int32_t blockId, int* listIndex)
{
    if (blockId == 0)
    {
        *listIndex = 0;
        return &h->main;
    }
    const int at = DxfBlockIndexById(h, blockId);
    if (at < 0)
        return nullptr;
    *listIndex = at + 1;
    return &h->blocks[size_t(at)]->list;
}

// The text fields of a kind's data, in the order of their offsets. The store keeps each at
// its length (with its terminator) instead of at its field's size.
struct TextField
{
    size_t offset, size;
};

constexpr size_t kDimTexts = offsetof(DXF_DIMENSION_DATA, vars) + offsetof(DXF_DIMVARS, texts);
constexpr TextField kTextFields[] = {{offsetof(DXF_TEXT_DATA, text), DXF_TEXT_SIZE}};
constexpr TextField kInsertFields[] = {{offsetof(DXF_INSERT_DATA, blockName), DXF_NAME_SIZE}};
// pack and unpack walk these forwards and subtract offsets as unsigned numbers, so an entry out of
// order would wrap to a huge length.
constexpr TextField kDimensionFields[] = {
    {offsetof(DXF_DIMENSION_DATA, blockName), DXF_NAME_SIZE},
    {offsetof(DXF_DIMENSION_DATA, dimstyleName), DXF_NAME_SIZE},
    {offsetof(DXF_DIMENSION_DATA, text), DXF_DIMTEXT_SIZE},
    {kDimTexts + 0 * DXF_NAME_SIZE, DXF_NAME_SIZE},
    {kDimTexts + 1 * DXF_NAME_SIZE, DXF_NAME_SIZE},
    {kDimTexts + 2 * DXF_NAME_SIZE, DXF_NAME_SIZE},
    {kDimTexts + 3 * DXF_NAME_SIZE, DXF_NAME_SIZE},
    {kDimTexts + 4 * DXF_NAME_SIZE, DXF_NAME_SIZE},
};

struct TextFields
{
    const TextField* begin = nullptr;
    const TextField* end = nullptr;
};

TextFields textFieldsOf(int kind)
{
    switch (kind)
    {
    case DXF_TEXT:
    case DXF_MTEXT:
        return {std::begin(kTextFields), std::end(kTextFields)};
    case DXF_INSERT:
        return {std::begin(kInsertFields), std::end(kInsertFields)};
    case DXF_DIMENSION:
        return {std::begin(kDimensionFields), std::end(kDimensionFields)};
    default:
        return {};
    }
}

// Bytes of the stored form of a data block (its texts terminated).
size_t packedSize(int kind, const void* data)
{
    // Each text field is replaced by its length plus a terminator: an insert of block "DOOR" takes
    // the struct's size less DXF_NAME_SIZE plus 5.
    size_t n = DxfEntityDataSize(kind);
    const auto* p = static_cast<const char*>(data);
    const TextFields f = textFieldsOf(kind);
    for (const TextField* t = f.begin; t != f.end; ++t)
        n = n - t->size + strnlen(p + t->offset, t->size - 1) + 1;
    return n;
}

// The data block in its stored form: the bytes between the texts as they are, each text
// at its length.
void pack(int kind, const void* data, unsigned char* out)
{
    const auto* p = static_cast<const unsigned char*>(data);
    const TextFields f = textFieldsOf(kind);
    size_t at = 0;
    for (const TextField* t = f.begin; t != f.end; ++t)
    {
        std::memcpy(out, p + at, t->offset - at);
        out += t->offset - at;
        const size_t len = strnlen(reinterpret_cast<const char*>(p + t->offset), t->size - 1);
        std::memcpy(out, p + t->offset, len);
        out[len] = 0;
        out += len + 1;
        at = t->offset + t->size;
    }
    // The bytes after the last text or, for a kind without texts, the whole struct, as `at` is
    // then still 0.
    std::memcpy(out, p + at, DxfEntityDataSize(kind) - at);
}

// The whole data block back from its stored form; the rest of each text field is zero.
void unpack(int kind, const unsigned char* in, void* data)
{
    auto* p = static_cast<unsigned char*>(data);
    const TextFields f = textFieldsOf(kind);
    size_t at = 0;
    for (const TextField* t = f.begin; t != f.end; ++t)
    {
        std::memcpy(p + at, in, t->offset - at);
        in += t->offset - at;
        const size_t len = strnlen(reinterpret_cast<const char*>(in), t->size - 1);
        std::memcpy(p + t->offset, in, len);
        // Clears what packing dropped, so the caller's buffer shows nothing left over from an
        // earlier entity.
        std::memset(p + t->offset + len, 0, t->size - len);
        in += len + 1;
        at = t->offset + t->size;
    }
    std::memcpy(p + at, in, DxfEntityDataSize(kind) - at);
}

// Gives null for an empty array, so a stored count of 0 goes with a null pointer.
template <class T> T* copyArray(Arena& arena, const T* src, int32_t count)
{
    if (count <= 0 || !src)
        return nullptr;
    auto* dst = static_cast<T*>(arena.Alloc(sizeof(T) * size_t(count)));
    std::memcpy(dst, src, sizeof(T) * size_t(count));
    return dst;
}

// The data block to store: arrays copied into the store, texts terminated.
bool prepareData(HDXF h, int kind, const void* src, DXF_ENTITY_DATA* d, int32_t layerId)
{
    const size_t size = DxfEntityDataSize(kind);
    if (kind == DXF_TEXT || kind == DXF_MTEXT)
    {
        // The text up to its end only: the field is far longer than most texts.
        const size_t at = offsetof(DXF_TEXT_DATA, text);
        const size_t n = strnlen(static_cast<const DXF_TEXT_DATA*>(src)->text, DXF_TEXT_SIZE - 1);
        // Whatever follows the terminator in the local struct stays unset; packing copies the text
        // up to its length and skips the rest of the field.
        std::memcpy(d, src, at + n);
        d->text.text[n] = 0;
        return true;
    }
    std::memcpy(d, src, size);
    switch (kind)
    {
    case DXF_SPLINE:
    {
        auto& s = d->spline;
        // A null array gets count 0 and a negative count becomes 0, so a stored count above 0
        // means there are elements behind the pointer. Until copyArray runs, the pointers are
        // still the caller's.
        s.ctrlCount = s.ctrl ? std::max(s.ctrlCount, 0) : 0;
        s.fitCount = s.fit ? std::max(s.fitCount, 0) : 0;
        s.knotCount = s.knots ? std::max(s.knotCount, 0) : 0;
        s.weightCount = s.weights ? std::max(s.weightCount, 0) : 0;
        s.ctrl = copyArray(h->arrays, s.ctrl, s.ctrlCount);
        s.fit = copyArray(h->arrays, s.fit, s.fitCount);
        s.knots = copyArray(h->arrays, s.knots, s.knotCount);
        s.weights = copyArray(h->arrays, s.weights, s.weightCount);
        break;
    }
    case DXF_POLYLINE:
        d->polyline.count = d->polyline.vertices ? std::max(d->polyline.count, 0) : 0;
        d->polyline.vertices = copyArray(h->arrays, d->polyline.vertices, d->polyline.count);
        break;
    case DXF_LEADER:
        d->leader.count = d->leader.vertices ? std::max(d->leader.count, 0) : 0;
        d->leader.vertices = copyArray(h->arrays, d->leader.vertices, d->leader.count);
        break;
    case DXF_TEXT:
    case DXF_MTEXT:
        terminate(d->text.text, DXF_TEXT_SIZE);
        break;
    case DXF_INSERT:
        terminate(d->insert.blockName, DXF_NAME_SIZE);
        break;
    case DXF_DIMENSION:
    {
        auto& m = d->dimension;
        terminate(m.blockName, DXF_NAME_SIZE);
        terminate(m.dimstyleName, DXF_NAME_SIZE);
        terminate(m.text, DXF_DIMTEXT_SIZE);
        for (auto& t : m.vars.texts)
            terminate(t, DXF_NAME_SIZE);
        // A dimension without a block gets one only if its dimension style is known; otherwise it
        // is stored as it came.
        if (m.blockId <= 0 && h->dimstyles.FindId(m.dimstyleId) >= 0)
        {
            // An anonymous block of its own, under the next free number.
            DXF_BLOCK b{};
            b.flags = 1;
            b.layerId = layerId;
            // Existing blocks can occupy at most blocks.size() names, so one more try than that is
            // enough to meet a free one. If the last number is 2 and "*D3" is taken, the second
            // try makes "*D4".
            for (int tries = 0; tries <= int(h->blocks.size()) && h->lastAnonymous < INT32_MAX; ++tries)
            {
                ++h->lastAnonymous;
                std::snprintf(b.name, sizeof b.name, "*D%d", int(h->lastAnonymous));
                if (const int32_t id = DxfAddBlock(h, &b))
                {
                    m.blockId = id;
                    DxfCopyString(m.blockName, b.name, sizeof m.blockName);
                    break;
                }
            }
        }
        break;
    }
    default:
        break;
    }
    return size != 0;
}

} // namespace

// Appends a copy of the entity and returns its new id, or 0 on failure. The id and the erased mark
// in the head passed in are ignored, and so are its positions, which ReadHead derives afresh.
int32_t DxfAddEntity(HDXF h, int32_t blockId, const DXF_ENTITY* head, const void* data)
{
    if (!h || !head || !data)
        return 0;
    const size_t dataSize = DxfEntityDataSize(head->kind);
    if (dataSize == 0)
        return 0;
    int listIndex;
    EntityList* list = listOf(h, blockId, &listIndex);
    if (!list)
        return 0;
    try
    {
        // Room first (an anonymous block's name is at most 13 characters), so that a failed
        // add leaves the store as it was.
        if (!list->Fit(align8(kMaxStoredHead + packedSize(head->kind, data) + 16)))
            return 0;
        DXF_ENTITY_DATA local;
        // May add a block to the drawing. `list` survives that because blocks are held by pointer,
        // but the id counter moves, so the entity's id is taken afterwards: with the counter at
        // 15, the new block gets 16 and the dimension 17.
        prepareData(h, head->kind, data, &local, head->layerId);
        DXF_ENTITY e = *head;
        e.id = h->NextId();
        e.erased = 0;
        const uint16_t present = presentOf(e);
        const size_t headSize = storedHeadSize(present);
        // Measured again on the prepared data, whose block name may have been filled in since room
        // was made. Rounding up starts the next record on a multiple of 8.
        const size_t recordSize = align8(headSize + packedSize(head->kind, &local));
        const uint32_t prevDelta = list->last >= 0 ? uint32_t(int64_t(list->used) - list->last) : 0;
        writeHead(list->data + list->used, e, present, uint32_t(recordSize), prevDelta);
        pack(head->kind, &local, list->data + list->used + headSize);
        // Has to come before `used` is raised, as the new record starts at the old value.
        list->last = int64_t(list->used);
        list->used += recordSize;
        ++list->count;
        h->idCounter = e.id;
        return e.id;
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
}

namespace
{

// Reads the head in any case, even if the caller wants just the data, because the kind and the
// head's length are needed to unpack it.
void readRecord(const EntityList& list, int64_t pos, DXF_ENTITY* head, void* data)
{
    DXF_ENTITY e;
    const size_t headSize = list.ReadHead(pos, &e);
    if (head)
        *head = e;
    if (data)
        unpack(e.kind, list.data + pos + int64_t(headSize), data);
}

} // namespace

// Finds an entity in the main list, or in the named block, and passes over erased ones. `head` and
// `data` may be null, except that a search by id takes the id from `head`. `data` needs room for
// the kind's full struct; arrays in it point into the store and are not the caller's to free.
int32_t DxfFindEntity(HDXF h, const char* blockName, DXF_ENTITY* head, void* data, int mode, int64_t* pos,
                      DxfContext* ctx)
{
    if (!h)
        return 0;
    DxfContext& c = ctx ? *ctx : h->ctx;
    EntityList* list = &h->main;
    int listIndex = 0;
    if (blockName)
    {
        const int at = DxfBlockIndexByName(h, blockName);
        if (at < 0)
            return 0;
        list = &h->blocks[size_t(at)]->list;
        listIndex = at + 1;
    }
    // A byte offset where the next search starts, not an index as for tables and blocks.
    int64_t& cursor = c.EntityCursor(listIndex);
    const int64_t used = int64_t(list->used);
    DXF_ENTITY e;
    // Returns the first record from p on that is not erased and leaves its head in `e`; the
    // callers below read endPos and id from there.
    auto forwardFrom = [&](int64_t p) -> int64_t
    {
        while (p >= 0 && p < used)
        {
            list->ReadHead(p, &e);
            if (!e.erased)
                return p;
            p = e.endPos;
        }
        return -1;
    };
    int64_t at = -1;
    switch (mode)
    {
    case DXF_FIND_FIRST:
        at = forwardFrom(0);
        cursor = at >= 0 ? e.endPos : used;
        break;
    case DXF_FIND_NEXT:
        at = forwardFrom(cursor);
        // At the end the cursor rests on `used`, exactly where the next entity will be written, so
        // a later call finds entities added in the meantime.
        cursor = at >= 0 ? e.endPos : used;
        break;
    case DXF_FIND_LAST:
        // Walks back over erased records by their distances. The cursor then goes to the end, so a
        // following next finds nothing until something is added.
        for (int64_t p = list->last; p >= 0; p = e.prevPos)
        {
            list->ReadHead(p, &e);
            if (!e.erased)
            {
                at = p;
                break;
            }
        }
        cursor = used;
        break;
    case DXF_FIND_BYID:
    {
        if (!head)
            return 0;
        const int32_t id = head->id;
        // Goes through the list from the start, so the cost grows with its length. A hit puts the
        // cursor behind the entity; a miss leaves it unchanged.
        for (int64_t p = forwardFrom(0); p >= 0; p = forwardFrom(e.endPos))
            if (e.id == id)
            {
                at = p;
                cursor = e.endPos;
                break;
            }
        break;
    }
    default:
        break;
    }
    if (at < 0)
        return 0;
    readRecord(*list, at, head, data);
    if (pos)
        *pos = at;
    return e.id;
}

// The number of records added to the list; 0 also for an unknown block, so it does not tell an
// empty block from a missing one.
int DxfEntityCount(HDXF h, int32_t blockId)
{
    if (!h)
        return 0;
    int listIndex;
    EntityList* list = listOf(h, blockId, &listIndex);
    return list ? list->count : 0;
}

// An estimate: buffers count with their full capacity, and map nodes with an assumed few pointers
// of overhead. Contexts held by callers are not included.
size_t DxfStoreBytes(HDXF h)
{
    if (!h)
        return 0;
    size_t n = sizeof(DxfStore) + h->main.capacity + h->arrays.Bytes();
    n += h->dimstyles.Bytes() + h->layers.Bytes() + h->ltypes.Bytes() + h->styles.Bytes();
    n += h->blocks.capacity() * sizeof(h->blocks[0]) + MapBytes(h->blockByName) + MapBytes(h->blockById);
    for (const auto& b : h->blocks)
        n += sizeof(BlockEntry) + b->list.capacity;
    for (const auto& [block, names] : h->unread)
    {
        n += sizeof(block) + sizeof(names) + 4 * sizeof(void*);
        for (const auto& [name, count] : names)
            n += sizeof(name) + name.capacity() + sizeof(count) + 4 * sizeof(void*);
    }
    n += h->ctx.entityCursor.size() * (sizeof(int) + sizeof(int64_t) + 2 * sizeof(void*));
    return n;
}

// Offset of the newest record in the main list, erased or not, unlike a search for the last
// entity; -1 if the list is empty or the handle null.
int64_t DxfMainLastPosition(HDXF h)
{
    return h ? h->main.last : -1;
}
