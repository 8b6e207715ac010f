/*
 * Keeps values in heap nodes linked both ways and hands callers a POSITION, which is the node's
 * address under another type. Insertions build a node with its neighbours already filled in and
 * pass it to Link, which attaches and counts it; RemoveAt undoes both. Head, tail and count change
 * together, so an empty list has null ends and a zero count. Walks start at GetHeadPosition or
 * GetTailPosition and advance with GetNext or GetPrev until the position is null.
 */
#pragma once
// Doubly linked lists with the class library's POSITION-based interface.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Object.h"
#include "platform/afx/String.h"

#include <cassert>

template <class T> class CList : public CObject
{
    struct Node
    {
        T data;
        Node* prev = nullptr;
        Node* next = nullptr;
    };

public:
    explicit CList(INT_PTR /*blockSize*/ = 10) {}
    CList(const CList& other) { AddTail(other); }
    CList& operator=(const CList& other)
    {
        if (this != &other)
        {
            RemoveAll();
            AddTail(other);
        }
        return *this;
    }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    T& GetHead()
    {
        assert(m_head);
        return m_head->data;
    }
    const T& GetHead() const
    {
        assert(m_head);
        return m_head->data;
    }
    T& GetTail()
    {
        assert(m_tail);
        return m_tail->data;
    }
    const T& GetTail() const
    {
        assert(m_tail);
        return m_tail->data;
    }

    // In an empty list m_head is null, and InsertBefore takes a null position as the head, so the
    // first element needs no special case.
    POSITION AddHead(const T& v) { return InsertBefore(Pos(m_head), v); }
    POSITION AddTail(const T& v) { return InsertAfter(Pos(m_tail), v); }
    void AddTail(const CList& other)
    {
        for (Node* n = other.m_head; n; n = n->next)
            AddTail(n->data);
    }

    T RemoveHead()
    {
        assert(m_head);
        // The value is copied out before RemoveAt deletes the node that holds it.
        T v = m_head->data;
        RemoveAt(Pos(m_head));
        return v;
    }
    T RemoveTail()
    {
        assert(m_tail);
        T v = m_tail->data;
        RemoveAt(Pos(m_tail));
        return v;
    }
    void RemoveAll()
    {
        while (m_head)
        {
            Node* n = m_head->next;
            delete m_head;
            m_head = n;
        }
        m_tail = nullptr;
        m_count = 0;
    }

    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(m_tail); }
    // pos must not be null. It moves to the next node, or to null after the last, while the result
    // still refers to the node it named before; a loop that removes elements must save the old
    // position first.
    T& GetNext(POSITION& pos)
    {
        Node* n = At(pos);
        pos = Pos(n->next);
        return n->data;
    }
    const T& GetNext(POSITION& pos) const
    {
        Node* n = At(pos);
        pos = Pos(n->next);
        return n->data;
    }
    T& GetPrev(POSITION& pos)
    {
        Node* n = At(pos);
        pos = Pos(n->prev);
        return n->data;
    }
    T& GetAt(POSITION pos) { return At(pos)->data; }
    const T& GetAt(POSITION pos) const { return At(pos)->data; }
    void SetAt(POSITION pos, const T& v) { At(pos)->data = v; }

    POSITION InsertBefore(POSITION pos, const T& v)
    {
        Node* at = At(pos);
        // A null position inserts at the head.
        Node* n = at ? new Node{v, at->prev, at} : new Node{v, nullptr, m_head};
        Link(n);
        return Pos(n);
    }
    POSITION InsertAfter(POSITION pos, const T& v)
    {
        Node* at = At(pos);
        // A null position inserts at the tail.
        Node* n = at ? new Node{v, at, at->next} : new Node{v, m_tail, nullptr};
        Link(n);
        return Pos(n);
    }
    // Where a neighbour is missing, m_head or m_tail is updated instead, so removing the only node
    // sets both to null. Positions of other elements stay valid because no other node moves.
    void RemoveAt(POSITION pos)
    {
        Node* n = At(pos);
        assert(n);
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        delete n;
        --m_count;
    }

    // The search begins after the given position, so passing back the last result finds the next
    // equal element; a null position searches from the head.
    POSITION Find(const T& v, POSITION after = nullptr) const
    {
        for (Node* n = after ? At(after)->next : m_head; n; n = n->next)
            if (n->data == v)
                return Pos(n);
        return nullptr;
    }
    POSITION FindIndex(INT_PTR index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        Node* n = m_head;
        while (index--)
            n = n->next;
        return Pos(n);
    }

private:
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* At(POSITION p) { return reinterpret_cast<Node*>(p); }
    void Link(Node* n)
    {
        (n->prev ? n->prev->next : m_head) = n;
        (n->next ? n->next->prev : m_tail) = n;
        ++m_count;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};

using CStringList = CList<CString>;
using CPtrList = CList<void*>;
using CObList = CList<CObject*>;
