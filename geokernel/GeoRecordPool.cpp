/*
 * Hands out small memory blocks from heaps that belong to one thread each, with a set of pages for
 * each size class. The usual allocation takes a block from the class's current page without a
 * lock; allocSlow steps in when that page is used up, and turns to the shared page store, under
 * its mutex, only to take or give back whole pages. A block freed by its owner goes onto the
 * page's own list, one freed elsewhere onto an atomic list that the owner collects later. The heap
 * of an ended thread waits, pages included, for a new thread to adopt it.
 */
#include "geokernel/GeoRecordPool.h"

#include "geokernel/GeoRecordPoolInline.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

#ifdef GEO_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define GEO_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define GEO_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define GEO_POISON(p, n) ((void)(p), (void)(n))
#define GEO_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace geo_pool_detail
{
#ifdef GEO_POOL_ASAN
std::atomic<bool> g_enabled{false};
#else
std::atomic<bool> g_enabled{true};
#endif
// One bit for each segment-sized stretch of the address range: stretch 130 is bit 2 of word 2.
// Bits are set when a segment is obtained and stay set.
std::atomic<uint64_t> g_segmentBits[(size_t(1) << (kAddressBits - kSegmentShift)) / 64];
__thread Heap* t_heap = nullptr;
} // namespace geo_pool_detail

namespace
{

using namespace geo_pool_detail;

// empty pages kept ready beyond which released pages give their memory back
constexpr size_t kWarmPages = 4096;

// The mutex guards all the other members. The warm and cold lists are linked through next alone,
// unlike the heaps' page lists, which use prev too.
struct Global
{
    std::mutex m;
    std::vector<char*> segments;
    char* bumpSegment = nullptr;
    // Starts as if a segment had been used up, so the first request for a page obtains one.
    size_t bumpNext = kPagesPerSegment;
    Page* warm = nullptr; // empty pages
    size_t warmCount = 0;
    Page* cold = nullptr; // empty pages whose memory went back to the system
    size_t coldCount = 0;
    Heap* idle = nullptr; // heaps of threads that have ended
    std::vector<Heap*> heaps;
};

Global& global()
{
    // never destroyed: records may be freed while the program ends
    static Global* g = new Global;
    return *g;
}

// Has no destructor, so it can still be read while the thread's other objects are destroyed. It
// stops a late allocation from acquiring a heap that nothing would hand back.
thread_local bool t_ended = false;

struct HeapReturn
{
    // Records still in use stay in the heap's pages. With t_heap cleared, whatever this thread
    // frees afterwards takes the route for foreign blocks.
    ~HeapReturn()
    {
        if (t_heap)
        {
            Global& g = global();
            std::lock_guard<std::mutex> lock(g.m);
            t_heap->nextIdle = g.idle;
            g.idle = t_heap;
        }
        t_heap = nullptr;
        t_ended = true;
    }
};

Heap* acquireHeap()
{
    if (t_ended)
        return nullptr;
    // Constructed the first time a thread gets here, which registers the destructor that returns
    // the heap at thread end.
    thread_local HeapReturn giveBack;
    (void)giveBack;
    Global& g = global();
    std::lock_guard<std::mutex> lock(g.m);
    Heap* h = g.idle;
    if (h)
        g.idle = h->nextIdle;
    else
    {
        h = new (std::nothrow) Heap;
        if (!h)
            return nullptr;
        g.heaps.push_back(h);
    }
    h->nextIdle = nullptr;
    t_heap = h;
    return h;
}

void push(Page*& head, Page* p)
{
    p->prev = nullptr;
    p->next = head;
    if (head)
        head->prev = p;
    head = p;
}

// The page must be on the list that head starts: a page without prev is taken for the first one,
// and head is overwritten.
void unlink(Page*& head, Page* p)
{
    if (p->prev)
        p->prev->next = p->next;
    else
        head = p->next;
    if (p->next)
        p->next->prev = p->prev;
    p->prev = p->next = nullptr;
}

Page* takePage()
{
    Global& g = global();
    std::lock_guard<std::mutex> lock(g.m);
    Page* p = nullptr;
    if (g.warm)
    {
        p = g.warm;
        g.warm = p->next;
        --g.warmCount;
    }
    else if (g.cold)
    {
        p = g.cold;
        g.cold = p->next;
        --g.coldCount;
    }
    else
    {
        if (g.bumpNext == kPagesPerSegment)
        {
            // Making room first means push_back below cannot throw and lose a segment already
            // obtained.
            if (g.segments.size() == g.segments.capacity())
                g.segments.reserve(g.segments.size() * 2 + 16);
            auto* s = static_cast<char*>(std::aligned_alloc(kSegment, kSegment));
            if (!s)
                return nullptr;
            const size_t index = reinterpret_cast<uintptr_t>(s) >> kSegmentShift;
            // A segment whose address lies beyond the bit table could not be recognised later, so
            // it is given back and the request fails.
            if (index / 64 >= std::size(g_segmentBits))
            {
                std::free(s);
                return nullptr;
            }
            GEO_POISON(s, kSegment);
            g.segments.push_back(s);
            g_segmentBits[index / 64].fetch_or(uint64_t(1) << (index % 64), std::memory_order_release);
            g.bumpSegment = s;
            g.bumpNext = 0;
        }
        p = reinterpret_cast<Page*>(g.bumpSegment + kPage * g.bumpNext++);
    }
    GEO_UNPOISON(p, kHeader);
    return p;
}

// The page must be off its heap's lists, with used at 0. Blocks freed by other threads lower used
// only when collected, so at 0 none of them is still waiting on the remote list.
void releasePage(Page* p)
{
    p->owner = nullptr;
    Global& g = global();
    std::lock_guard<std::mutex> lock(g.m);
    if (g.warmCount < kWarmPages)
    {
        p->next = g.warm;
        g.warm = p;
        ++g.warmCount;
        return;
    }
#ifndef GEO_POOL_ASAN
    // the blocks' memory goes back; the page's head is written again when it is taken
    madvise(reinterpret_cast<char*>(p) + 4096, kPage - 4096, MADV_DONTNEED);
#endif
    // The link lies in the first 4096 bytes, which are left out of the madvise range, so the cold
    // list survives.
    p->next = g.cold;
    g.cold = p;
    ++g.coldCount;
}

Page* startPage(Heap* h, int c)
{
    Page* p = takePage();
    if (!p)
        return nullptr;
    // Resets the lists and counters, so links left in the blocks by the page's earlier use are
    // never followed.
    new (p) Page{};
    p->owner = h;
    p->size = kSizes[size_t(c)];
    // The remainder stays unused: 1000 bytes after the header would hold 20 blocks of 48 and leave
    // 40.
    p->capacity = uint32_t((kPage - kHeader) / p->size);
    p->cls = uint8_t(c);
    return p;
}

inline void* takeFrom(Page* p)
{
    // A free block holds the link to the next one in its first bytes, so it is unpoisoned before
    // that link is read.
    if (void* o = p->localFree)
    {
        GEO_UNPOISON(o, p->size);
        p->localFree = *static_cast<void**>(o);
        ++p->used;
        return o;
    }
    if (p->bumped < p->capacity)
    {
        char* o = reinterpret_cast<char*>(p) + kHeader + size_t(p->bumped++) * p->size;
        GEO_UNPOISON(o, p->size);
        ++p->used;
        return o;
    }
    return nullptr;
}

// Moves the blocks freed on other threads onto the page's own list; their number.
size_t collect(Page* p)
{
    // Takes the whole list in one step. The acquire pairs with the release in GeoPoolFree, making
    // the links written by other threads visible here.
    void* o = p->remote.exchange(nullptr, std::memory_order_acquire);
    size_t n = 0;
    while (o)
    {
        void* next = *static_cast<void**>(o);
        *static_cast<void**>(o) = p->localFree;
        p->localFree = o;
        GEO_POISON(o, p->size);
        o = next;
        ++n;
    }
    p->used -= uint32_t(n);
    return n;
}

void* allocSlow(Heap* h, HeapClass& hc, int c)
{
    if (Page* p = hc.current)
    {
        if (collect(p))
            if (void* o = takeFrom(p))
                return o;
        // The list field tells GeoPoolFree where a page is: 0 current, 1 avail, 2 full. It has to
        // change together with the list itself.
        p->list = 2;
        push(hc.full, p);
        hc.current = nullptr;
    }
    // Cleared before the scan, so a block freed during it raises the counter again and causes
    // another scan. The count is only a hint: it may stand for blocks already collected.
    if (hc.pending.load(std::memory_order_relaxed) && hc.pending.exchange(0, std::memory_order_acquire))
        for (Page* p = hc.full; p;)
        {
            // Read ahead, as moving or releasing the page overwrites its next.
            Page* next = p->next;
            if (p->remote.load(std::memory_order_relaxed) && collect(p))
            {
                unlink(hc.full, p);
                if (p->used == 0)
                    releasePage(p);
                else
                {
                    p->list = 1;
                    push(hc.avail, p);
                }
            }
            p = next;
        }
    // A page gets onto avail only after a block has come back to it, so takeFrom below finds one.
    Page* p = hc.avail;
    if (p)
        unlink(hc.avail, p);
    else if (!(p = startPage(h, c)))
        return nullptr;
    p->list = 0;
    hc.current = p;
    return takeFrom(p);
}

Page* pageOf(const void* block)
{
    return PageOf(block);
}

} // namespace

void* GeoPoolAlloc(size_t size)
{
    if (size > GeoPoolLargest || !g_enabled.load(std::memory_order_relaxed))
        return nullptr;
    Heap* h = t_heap;
    if (!h && !(h = acquireHeap()))
        return nullptr;
    // Rounds up to units of 8 bytes: a size of 20 gives 27 >> 3 = 3, the entry for 17 to 24 bytes.
    const int c = kClassOf[(size + 7) >> 3];
    HeapClass& hc = h->cls[c];
    if (Page* p = hc.current)
        if (void* o = takeFrom(p))
            return o;
    return allocSlow(h, hc, c);
}

bool GeoPoolOwns(const void* block)
{
    return Owns(block);
}

size_t GeoPoolBlockSize(const void* block)
{
    // The size of the block's class, which can be more than was asked for.
    return pageOf(block)->size;
}

void GeoPoolFree(void* block)
{
    Page* p = pageOf(block);
    Heap* h = t_heap;
    if (h && p->owner == h)
    {
        *static_cast<void**>(block) = p->localFree;
        p->localFree = block;
        GEO_POISON(block, p->size);
        --p->used;
        // The current page stays with the heap even when its last block is freed.
        if (p->list == 0)
            return;
        HeapClass& hc = h->cls[p->cls];
        if (p->list == 2)
        {
            // The page now has a block to give, so it leaves the full list. It can be empty at
            // this point only if it holds a single block.
            unlink(hc.full, p);
            if (p->used == 0)
                releasePage(p);
            else
            {
                p->list = 1;
                push(hc.avail, p);
            }
        }
        else if (p->used == 0)
        {
            unlink(hc.avail, p);
            releasePage(p);
        }
        return;
    }
    // Another thread's page (or one of a thread that has ended): the owner and class are
    // read while the block still holds the page.
    Heap* owner = p->owner;
    const int c = p->cls;
    // A failed exchange reloads head, and the loop rewrites the block's link before it tries
    // again.
    void* head = p->remote.load(std::memory_order_relaxed);
    do
        *static_cast<void**>(block) = head;
    while (
        !p->remote.compare_exchange_weak(head, block, std::memory_order_release, std::memory_order_relaxed));
    // Raised only after the block is linked, so an owner that sees the count also finds the block.
    // The heap is still there even if its thread has ended, since heaps are not deleted.
    owner->cls[c].pending.fetch_add(1, std::memory_order_release);
}

void GeoPoolEnable(bool on)
{
    // Turning the pool off affects new requests only; GeoPoolFree still takes back blocks handed
    // out before.
    g_enabled.store(on, std::memory_order_relaxed);
}

bool GeoPoolEnabled()
{
    return g_enabled.load(std::memory_order_relaxed);
}

size_t GeoPoolLiveRecords()
{
    Global& g = global();
    std::lock_guard<std::mutex> lock(g.m);
    size_t live = 0;
    auto count = [&live](const Page* p)
    {
        // used still includes blocks waiting on the remote list, so these are taken off: 10 used
        // with 3 waiting leaves 7 live.
        live += p->used;
        for (void* o = p->remote.load(std::memory_order_acquire); o; o = *static_cast<void**>(o))
            --live;
    };
    for (const Heap* h : g.heaps)
        for (const HeapClass& hc : h->cls)
        {
            if (hc.current)
                count(hc.current);
            for (const Page* p = hc.avail; p; p = p->next)
                count(p);
            for (const Page* p = hc.full; p; p = p->next)
                count(p);
        }
    return live;
}

size_t GeoPoolPages()
{
    Global& g = global();
    std::lock_guard<std::mutex> lock(g.m);
    // Pages cut so far: with 16 pages to a segment, 2 segments and bumpNext at 5 it would be 32 -
    // 11 = 21. Less the warm and cold ones, that leaves the pages held by heaps.
    const size_t cut =
        g.segments.size() * kPagesPerSegment - (g.segments.empty() ? 0 : kPagesPerSegment - g.bumpNext);
    return cut - g.warmCount - g.coldCount;
}
