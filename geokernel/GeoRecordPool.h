// The kernel's pool of small records (edges, curves, line and arc data, list nodes...).
// Records of one size are handed out from 64 KB pages of their own, one page drained
// before the next is started, so that records made one after the other lie side by side
// whatever the system heap has been through: walks over a loop's edges then read nearby
// memory on every heap, and repeated large operations keep their speed. Each thread
// takes records from pages of its own; a record freed on another thread goes back to
// its page through a lock-free list.
#pragma once

#include <cstddef>

// A record of at most GeoPoolLargest bytes from the pool, or null (pool off, request too
// large, no memory): the caller then asks the system heap.
void* GeoPoolAlloc(size_t size);
constexpr size_t GeoPoolLargest = 128;

// Whether the block came from the pool.
bool GeoPoolOwns(const void* block);

// The room of a pooled block (its record size).
size_t GeoPoolBlockSize(const void* block);

// Returns a pooled block (GeoPoolOwns must hold).
void GeoPoolFree(void* block);

// Turns the pool on or off for records asked for from now on; blocks already handed out
// are freed where they came from either way. On by default, except in builds checked by
// the address sanitizer, whose own heap then sees every record.
void GeoPoolEnable(bool on);
bool GeoPoolEnabled();

// The pooled records not freed yet, over all threads (exact while no other thread uses
// the kernel), and the pages of 64 KB the pool holds.
size_t GeoPoolLiveRecords();
size_t GeoPoolPages();
