/*
 * Keeps a doubly linked list of untyped pointers whose header holds both end nodes and a count.
 * Insertions allocate their node before touching a link, so when memory runs out they return null
 * and leave the list as it was. Changes to the chain keep first, last, the neighbour links and
 * count in step, with first and last both null once the list is empty. Removing or clearing frees
 * nodes alone; the data is handed to a destructor only by GeoListFree, which runs it before the
 * nodes go.
 */
#include "geokernel/GeoList.h"

#include "geokernel/GeoMemory.h"

GeoList* GeoListNew()
{
    auto* list = static_cast<GeoList*>(GeoAlloc(sizeof(GeoList)));
    if (list)
        *list = GeoList{nullptr, nullptr, 0};
    return list;
}

static GeoListNode* newNode(void* data)
{
    auto* node = static_cast<GeoListNode*>(GeoAlloc(sizeof(GeoListNode)));
    if (node)
        *node = GeoListNode{nullptr, nullptr, data};
    return node;
}

// A null node means "before everything": the new node becomes first, and also last when the list
// was empty. The node given must belong to this list, since only list's own ends and count are
// updated.
GeoListNode* GeoListInsertAfter(GeoList* list, GeoListNode* node, void* data)
{
    if (!list)
        return nullptr;
    GeoListNode* n = newNode(data);
    if (!n)
        return nullptr;
    if (!node)
    {
        n->next = list->first;
        if (list->first)
            list->first->prev = n;
        list->first = n;
        if (!list->last)
            list->last = n;
    }
    else
    {
        n->prev = node;
        n->next = node->next;
        if (node->next)
            node->next->prev = n;
        node->next = n;
        if (list->last == node)
            list->last = n;
    }
    ++list->count;
    return n;
}

// A null node means "after everything", the mirror of GeoListInsertAfter. On an empty list last is
// null too, so the call passed on inserts at the front, which is the same place.
GeoListNode* GeoListInsertBefore(GeoList* list, GeoListNode* node, void* data)
{
    if (!list)
        return nullptr;
    if (!node)
        return GeoListInsertAfter(list, list->last, data);
    GeoListNode* n = newNode(data);
    if (!n)
        return nullptr;
    n->next = node;
    n->prev = node->prev;
    if (node->prev)
        node->prev->next = n;
    node->prev = n;
    if (list->first == node)
        list->first = n;
    ++list->count;
    return n;
}

GeoListNode* GeoListAppend(GeoList* list, void* data)
{
    if (!list)
        return nullptr;
    GeoListNode* n = newNode(data);
    if (!n)
        return nullptr;
    n->prev = list->last;
    if (list->last)
        list->last->next = n;
    else
        list->first = n;
    list->last = n;
    ++list->count;
    return n;
}

GeoListNode* GeoListAdd(GeoList* list, void* data, bool atFront)
{
    return atFront ? GeoListInsertAfter(list, nullptr, data) : GeoListInsertBefore(list, nullptr, data);
}

GeoListNode* GeoListFirst(const GeoList* list)
{
    return list ? list->first : nullptr;
}
// Given a node, this steps back by one; it does not go to the head of the list. The argument's
// type picks the overload, so a bare nullptr does not compile.
GeoListNode* GeoListFirst(const GeoListNode* node)
{
    return node ? node->prev : nullptr;
}
GeoListNode* GeoNodeNext(const GeoListNode* node)
{
    return node ? node->next : nullptr;
}
// Given a list instead of a node, this jumps to the end, not to the first or second node.
GeoListNode* GeoNodeNext(const GeoList* list)
{
    return list ? list->last : nullptr;
}
GeoListNode* GeoListLast(const GeoList* list)
{
    return list ? list->last : nullptr;
}
GeoListNode* GeoNodePrev(const GeoListNode* node)
{
    return node ? node->prev : nullptr;
}
void* GeoNodeData(const GeoListNode* node)
{
    return node ? node->data : nullptr;
}
// Null stands for an empty list as well as for a stored null; GeoListCount tells them apart.
void* GeoListFirstData(const GeoList* list)
{
    return list && list->first ? list->first->data : nullptr;
}
void* GeoNodeNextData(const GeoListNode* node)
{
    return node && node->next ? node->next->data : nullptr;
}
int GeoListCount(const GeoList* list)
{
    return list ? list->count : 0;
}

// Matches by pointer identity, not by content, and gives the earliest node when the same pointer
// is stored twice.
GeoListNode* GeoListFind(const GeoList* list, const void* data)
{
    for (GeoListNode* n = GeoListFirst(list); n; n = n->next)
        if (n->data == data)
            return n;
    return nullptr;
}

void GeoListForEach(const GeoList* list, GeoDataFn fn)
{
    if (!fn)
        return;
    GeoListNode* n = GeoListFirst(list);
    while (n)
    {
        void* data = n->data;
        // Stepping on before the call lets fn free the record or remove the node it came from; the
        // node after it must survive the call.
        n = n->next;
        fn(data);
    }
}

void GeoListRemoveFirst(GeoList* list)
{
    if (!list || !list->first)
        return;
    GeoListNode* n = list->first;
    list->first = n->next;
    if (list->first)
        list->first->prev = nullptr;
    else
        list->last = nullptr;
    --list->count;
    GeoFree(n);
}

void GeoListRemoveLast(GeoList* list)
{
    if (!list || !list->last)
        return;
    GeoListNode* n = list->last;
    list->last = n->prev;
    if (list->last)
        list->last->next = nullptr;
    else
        list->first = nullptr;
    --list->count;
    GeoFree(n);
}

// The node must be in this list. Both ends are passed to the functions that update first and last,
// so the unlinking below them always has a neighbour on either side.
void GeoListRemoveNode(GeoList* list, GeoListNode* node)
{
    if (!list || !node)
        return;
    if (node == list->first)
    {
        GeoListRemoveFirst(list);
        return;
    }
    if (node == list->last)
    {
        GeoListRemoveLast(list);
        return;
    }
    node->prev->next = node->next;
    node->next->prev = node->prev;
    --list->count;
    GeoFree(node);
}

// Takes out only the first node holding data; later duplicates stay, and the record itself is not
// freed.
bool GeoListRemoveData(GeoList* list, const void* data)
{
    GeoListNode* n = GeoListFind(list, data);
    if (!n)
        return false;
    GeoListRemoveNode(list, n);
    return true;
}

// Relinks the node instead of making a new one, so pointers to it stay valid and count does not
// change. As the node is not first, its prev cannot be null.
void GeoListMoveToFront(GeoList* list, GeoListNode* node)
{
    if (!list || !node || node == list->first)
        return;
    node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        list->last = node->prev;
    node->prev = nullptr;
    node->next = list->first;
    list->first->prev = node;
    list->first = node;
}

GeoList* GeoListConcat(GeoList* a, GeoList* b)
{
    // Joining a list to itself would link its last node to its first and close a ring, so it is
    // refused.
    if (!a || !b || a == b || !b->first)
        return a;
    if (a->last)
    {
        a->last->next = b->first;
        b->first->prev = a->last;
    }
    else
    {
        a->first = b->first;
    }
    // Nodes change lists without being copied: counts of 3 and 2 give 5 in a. The header of b is
    // left empty but allocated, so its owner still has to delete it.
    a->last = b->last;
    a->count += b->count;
    *b = GeoList{nullptr, nullptr, 0};
    return a;
}

void GeoListClear(GeoList* list)
{
    if (!list)
        return;
    GeoListNode* n = list->first;
    while (n)
    {
        GeoListNode* next = n->next;
        GeoFree(n);
        n = next;
    }
    *list = GeoList{nullptr, nullptr, 0};
}

void GeoListDelete(GeoList* list)
{
    if (!list)
        return;
    GeoListClear(list);
    GeoFree(list);
}

void GeoListFree(GeoList* list, GeoDataFn destructor)
{
    if (!list)
        return;
    // The destructor needs the data pointers in the nodes, so it runs over the whole list before
    // any node is freed.
    if (destructor)
        GeoListForEach(list, destructor);
    GeoListDelete(list);
}

void GeoListReverse(GeoList* list)
{
    if (!list)
        return;
    GeoListNode* n = list->first;
    while (n)
    {
        // The old next must be saved, because the swap overwrites it and the walk still goes in
        // the original direction.
        GeoListNode* next = n->next;
        n->next = n->prev;
        n->prev = next;
        n = next;
    }
    GeoListNode* first = list->first;
    list->first = list->last;
    list->last = first;
}

// Swaps data between nodes and leaves the links alone, so a held node may carry other data
// afterwards. Equal items keep their order, as only a result above 0 swaps. With 3, 1, 2 the first
// pass gives 1, 2, 3 and the second, without swaps, ends the loop. A compare that ranks two items
// above each other would never let it end.
void GeoListBubbleSort(GeoList* list, GeoDataCompareFn compare)
{
    if (!list || !compare || list->count < 2)
        return;
    bool swapped = true;
    while (swapped)
    {
        swapped = false;
        for (GeoListNode* n = list->first; n && n->next; n = n->next)
        {
            if (compare(n->data, n->next->data) > 0)
            {
                void* d = n->data;
                n->data = n->next->data;
                n->next->data = d;
                swapped = true;
            }
        }
    }
}

// A null list or fn gives an empty list, so a null result means memory ran out. Nulls returned by
// fn are stored like other results.
GeoList* GeoListMap(const GeoList* list, GeoDataMapFn fn)
{
    GeoList* out = GeoListNew();
    if (!out || !list || !fn)
        return out;
    for (GeoListNode* n = list->first; n; n = n->next)
    {
        if (!GeoListAppend(out, fn(n->data)))
        {
            GeoListDelete(out);
            return nullptr;
        }
    }
    return out;
}
