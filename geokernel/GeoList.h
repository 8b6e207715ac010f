// Doubly linked list of untyped data pointers. The list never owns its data unless a
// destructor is handed to GeoListFree.
#pragma once

#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTypes.h"

#include <new>

using GeoDataFn = void (*)(void* data);
using GeoDataMapFn = void* (*)(void* data);
using GeoDataCompareFn = int (*)(const void* a, const void* b);

GeoList* GeoListNew();
GeoListNode* GeoListAppend(GeoList* list, void* data);
GeoListNode* GeoListInsertAfter(GeoList* list, GeoListNode* node, void* data);
GeoListNode* GeoListInsertBefore(GeoList* list, GeoListNode* node, void* data);
GeoListNode* GeoListAdd(GeoList* list, void* data, bool atFront);

GeoListNode* GeoListFirst(const GeoList* list);
GeoListNode* GeoListFirst(const GeoListNode* node); // the node's predecessor
GeoListNode* GeoNodeNext(const GeoListNode* node);
GeoListNode* GeoNodeNext(const GeoList* list); // the list's last node
GeoListNode* GeoListLast(const GeoList* list);
GeoListNode* GeoNodePrev(const GeoListNode* node);
void* GeoNodeData(const GeoListNode* node);
void* GeoListFirstData(const GeoList* list);
void* GeoNodeNextData(const GeoListNode* node);
int GeoListCount(const GeoList* list);

GeoListNode* GeoListFind(const GeoList* list, const void* data);
void GeoListForEach(const GeoList* list, GeoDataFn fn);
void GeoListRemoveNode(GeoList* list, GeoListNode* node);
bool GeoListRemoveData(GeoList* list, const void* data);
void GeoListRemoveFirst(GeoList* list);
void GeoListRemoveLast(GeoList* list);
void GeoListMoveToFront(GeoList* list, GeoListNode* node);
GeoList* GeoListConcat(GeoList* a, GeoList* b);
void GeoListClear(GeoList* list);
void GeoListDelete(GeoList* list);
void GeoListFree(GeoList* list, GeoDataFn destructor);
// GeoListFree with a typed destructor, each record and its node freed in one walk (the
// destructor must not look at the list).
template <class T, void (*Free)(T*)> void GeoListFreeEach(GeoList* list)
{
    if (!list)
        return;
    for (GeoListNode* n = list->first; n;)
    {
        GeoListNode* next = n->next;
        Free(static_cast<T*>(n->data));
        GeoFree(n);
        n = next;
    }
    GeoFree(list);
}

void GeoListReverse(GeoList* list);
// Sorts the data pointers ascending by compare, stopping after a pass without swaps.
void GeoListBubbleSort(GeoList* list, GeoDataCompareFn compare);
// New list holding fn(data) for every node, or null on exhaustion.
GeoList* GeoListMap(const GeoList* list, GeoDataMapFn fn);

// Appends a copy of a plain record to the list, in kernel memory; false, with nothing kept,
// when memory runs out.
template <class T> bool GeoListAppendCopy(GeoList* list, const T& record)
{
    void* block = GeoAlloc(sizeof(T));
    if (!block)
        return false;
    T* copy = new (block) T(record);
    if (!GeoListAppend(list, copy))
    {
        GeoFree(copy);
        return false;
    }
    return true;
}
