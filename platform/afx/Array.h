/*
 * Wraps std::vector behind signed indexes and adds a typed layer for arrays of base pointers.
 * Element access goes through GetAt, where the index is asserted, so the operators, SetAt and Swap
 * share one range rule. Only SetAtGrow stretches the array to reach an index. CTypedPtrArray hides
 * the base accessors and casts on the way in and out, while SafeGetAt is the lookup for an index
 * that may be out of range.
 */
#pragma once
// Growable arrays with the class library's interface. Pointer arrays do not own what
// they hold; owning lists derive from them and delete their elements themselves.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Object.h"
#include "platform/afx/String.h"

#include <cassert>
#include <type_traits>
#include <utility>
#include <vector>

template <class T> class CArray : public CObject
{
public:
    CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    // Gives -1 for an empty array, so a loop running while i <= GetUpperBound() does not start.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    // Growing adds value-initialised elements (null pointers, zero numbers); shrinking drops the
    // tail. The growth step is accepted and ignored.
    void SetSize(INT_PTR n, INT_PTR /*growBy*/ = -1) { m_data.resize(static_cast<size_t>(n)); }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    // The index must be within 0 to GetSize() - 1. The assert tests this only in builds without
    // NDEBUG.
    const T& GetAt(INT_PTR i) const
    {
        assert(InRange(i));
        return m_data[static_cast<size_t>(i)];
    }
    T& GetAt(INT_PTR i)
    {
        assert(InRange(i));
        return m_data[static_cast<size_t>(i)];
    }
    T& ElementAt(INT_PTR i) { return GetAt(i); }
    void SetAt(INT_PTR i, const T& v) { GetAt(i) = v; }
    // With 2 elements, SetAtGrow(5, v) resizes to 6, leaves 2 to 4 value-initialised and stores v
    // at 5.
    void SetAtGrow(INT_PTR i, const T& v)
    {
        if (i >= GetSize())
            SetSize(i + 1);
        GetAt(i) = v;
    }
    const T& operator[](INT_PTR i) const { return GetAt(i); }
    T& operator[](INT_PTR i) { return GetAt(i); }
    // The pointer holds only until the array reallocates, as Add, InsertAt or SetSize may make it
    // do.
    const T* GetData() const { return m_data.data(); }
    T* GetData() { return m_data.data(); }

    INT_PTR Add(const T& v)
    {
        m_data.push_back(v);
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& other)
    {
        INT_PTR first = GetSize();
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return first;
    }
    void Copy(const CArray& other) { m_data = other.m_data; }
    // An index equal to GetSize() is allowed and appends; elements from i on move up by count.
    void InsertAt(INT_PTR i, const T& v, INT_PTR count = 1)
    {
        assert(i >= 0 && i <= GetSize());
        m_data.insert(m_data.begin() + i, static_cast<size_t>(count), v);
    }
    // Later elements close the gap: after RemoveAt(1, 2) the element from index 3 is at index 1. A
    // loop that removes while counting up must not advance after a removal.
    void RemoveAt(INT_PTR i, INT_PTR count = 1)
    {
        assert(i >= 0 && i + count <= GetSize());
        m_data.erase(m_data.begin() + i, m_data.begin() + i + count);
    }
    void Swap(INT_PTR a, INT_PTR b) { std::swap(GetAt(a), GetAt(b)); }

    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }
    std::vector<T>& Vector() { return m_data; }
    const std::vector<T>& Vector() const { return m_data; }

private:
    bool InRange(INT_PTR i) const { return i >= 0 && i < GetSize(); }
    std::vector<T> m_data;
};

using CPtrArray = CArray<void*>;
using CObArray = CArray<CObject*>;
using CByteArray = CArray<BYTE>;
using CWordArray = CArray<WORD>;
using CDWordArray = CArray<DWORD>;
using CUIntArray = CArray<UINT>;
using CStringArray = CArray<CString>;

// Typed view over a pointer array, as the class library's template is.
template <class Base, class T> class CTypedPtrArray : public Base
{
public:
    T GetAt(INT_PTR i) const { return static_cast<T>(Base::GetAt(i)); }
    // Rereads the stored slot itself as a T so that callers can assign through it; no pointer
    // conversion takes place, so T and the base pointer must share one address.
    T& ElementAt(INT_PTR i) { return reinterpret_cast<T&>(Base::ElementAt(i)); }
    T operator[](INT_PTR i) const { return GetAt(i); }
    T& operator[](INT_PTR i) { return ElementAt(i); }
    INT_PTR Add(T v) { return Base::Add(v); }
    void SetAt(INT_PTR i, T v) { Base::SetAt(i, v); }
    void InsertAt(INT_PTR i, T v, INT_PTR count = 1) { Base::InsertAt(i, v, count); }
};

// Element i of a pointer array, or null for an index outside it.
template <class Array> auto SafeGetAt(const Array& a, INT_PTR i) -> std::remove_cvref_t<decltype(a.GetAt(0))>
{
    // The null result means the element type has to be a pointer. A stored null and a bad index
    // look the same to the caller.
    if (i < 0 || i >= a.GetSize())
        return nullptr;
    return a.GetAt(i);
}
