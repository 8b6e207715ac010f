// The record pool's layout and the common paths of taking and giving back a record,
// inline: records are made and freed by the million in one large operation, and most
// calls find a block on the thread's current page (or give one back to a page of its
// own). Everything else goes through GeoRecordPool.cpp.
#pragma once

#include "geokernel/GeoRecordPool.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define GEO_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GEO_POOL_ASAN 1
#endif
#endif

namespace geo_pool_detail
{

constexpr size_t kPage = size_t(64) << 10;
constexpr size_t kSegment = size_t(4) << 20; // pages are cut from segments of this size
constexpr size_t kPagesPerSegment = kSegment / kPage;
constexpr size_t kHeader = 64; // the page record, before the first block
constexpr int kClasses = 13;
// 72: a loop record
constexpr std::array<uint16_t, kClasses> kSizes = {8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 96, 112, 128};

// the class of a request by its 8-byte steps
constexpr std::array<uint8_t, GeoPoolLargest / 8 + 1> kClassOf = []
{
    std::array<uint8_t, GeoPoolLargest / 8 + 1> t{};
    for (size_t s = 0; s < t.size(); ++s)
    {
        uint8_t c = 0;
        while (kSizes[c] < s * 8)
            ++c;
        t[s] = c;
    }
    return t;
}();

struct Heap;

// The head of a page; its blocks follow. Only the owning thread touches the fields
// other than `remote`.
struct Page
{
    Heap* owner;
    void* localFree;
    std::atomic<void*> remote; // blocks freed on other threads
    Page* prev;
    Page* next;
    uint32_t used;   // blocks handed out and not yet back on localFree
    uint32_t bumped; // blocks ever cut from the page
    uint32_t capacity;
    uint16_t size;
    uint8_t cls;
    uint8_t list; // 0: the class's current page, 1: on avail, 2: on full
};
static_assert(sizeof(Page) <= kHeader, "the page record fits its header");

struct HeapClass
{
    Page* current = nullptr;
    Page* avail = nullptr; // pages with blocks on localFree
    Page* full = nullptr;
    std::atomic<size_t> pending{0}; // blocks freed on other threads since the full pages were looked at
};

struct Heap
{
    HeapClass cls[kClasses];
    Heap* nextIdle = nullptr;
};

extern std::atomic<bool> g_enabled;

// One bit a segment of the address space: whether it is one of the pool's.
constexpr size_t kSegmentShift = 22;
static_assert(size_t(1) << kSegmentShift == kSegment, "segment shift");
constexpr size_t kAddressBits = 48;
extern std::atomic<uint64_t> g_segmentBits[(size_t(1) << (kAddressBits - kSegmentShift)) / 64];

// the thread's heap, null until its first record (plain thread storage: no wrapper call)
extern __thread Heap* t_heap;

inline Page* PageOf(const void* block)
{
    return reinterpret_cast<Page*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t(kPage - 1));
}

inline bool Owns(const void* block)
{
    const size_t index = reinterpret_cast<uintptr_t>(block) >> kSegmentShift;
    return index / 64 < std::size(g_segmentBits) &&
           (g_segmentBits[index / 64].load(std::memory_order_relaxed) >> (index % 64)) & 1;
}

// A block of the thread's current page of the request's class, or null where that takes
// more than a pop or a bump (GeoPoolAlloc then does the rest). Not in builds checked by
// the address sanitizer, whose marks the out-of-line paths keep.
inline void* TakeFast(size_t size)
{
#ifdef GEO_POOL_ASAN
    (void)size;
    return nullptr;
#else
    if (size > GeoPoolLargest || !g_enabled.load(std::memory_order_relaxed))
        return nullptr;
    Heap* h = t_heap;
    if (!h)
        return nullptr;
    Page* p = h->cls[kClassOf[(size + 7) >> 3]].current;
    if (!p)
        return nullptr;
    if (void* o = p->localFree)
    {
        p->localFree = *static_cast<void**>(o);
        ++p->used;
        return o;
    }
    if (p->bumped < p->capacity)
    {
        char* o = reinterpret_cast<char*>(p) + kHeader + size_t(p->bumped++) * p->size;
        ++p->used;
        return o;
    }
    return nullptr;
#endif
}

// Gives a pooled block back to a page of the thread's where that changes no list: its
// current page, or one with free blocks that keeps blocks in use; false, doing nothing,
// for any other block of the pool (GeoPoolFree then does the rest).
inline bool GiveBackFast(void* block)
{
#ifdef GEO_POOL_ASAN
    (void)block;
    return false;
#else
    Page* p = PageOf(block);
    Heap* h = t_heap;
    if (!h || p->owner != h || !(p->list == 0 || (p->list == 1 && p->used > 1)))
        return false;
    *static_cast<void**>(block) = p->localFree;
    p->localFree = block;
    --p->used;
    return true;
#endif
}

} // namespace geo_pool_detail
