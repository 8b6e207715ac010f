/*
 * Wraps std::map, so keys are unique and need an ordering. A position is the address of the key
 * stored in the next entry: ToPos makes it from an iterator, and GetNextAssoc looks that key up
 * again to get the iterator back.
 */
#pragma once
// Maps with the class library's interface. Iteration runs in key order.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Object.h"
#include "platform/afx/String.h"

#include <map>

template <class K, class V> class CMap : public CObject
{
    using Storage = std::map<K, V>;

public:
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_map.empty(); }

    // On a miss, value is left untouched.
    bool Lookup(const K& key, V& value) const
    {
        auto it = m_map.find(key);
        if (it == m_map.end())
            return false;
        value = it->second;
        return true;
    }
    const V* PLookup(const K& key) const
    {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : &it->second;
    }
    void SetAt(const K& key, const V& value) { m_map[key] = value; }
    // Unlike Lookup, this inserts an entry for a missing key, and a pointer value then starts as
    // null.
    V& operator[](const K& key) { return m_map[key]; }
    bool RemoveKey(const K& key) { return m_map.erase(key) > 0; }
    void RemoveAll() { m_map.clear(); }

    // The position names the next entry to return; null after the last one.
    POSITION GetStartPosition() const { return ToPos(m_map.begin()); }
    // pos must not be null and its entry must still be in the map, since the key is read through
    // that address. The entry just returned may be removed, because pos has already moved past it.
    void GetNextAssoc(POSITION& pos, K& key, V& value) const
    {
        auto it = m_map.find(*reinterpret_cast<const K*>(pos));
        key = it->first;
        value = it->second;
        pos = ToPos(++it);
    }

    const Storage& Items() const { return m_map; }

private:
    POSITION ToPos(typename Storage::const_iterator it) const
    {
        return it == m_map.end() ? nullptr : reinterpret_cast<POSITION>(const_cast<K*>(&it->first));
    }
    Storage m_map;
};

using CMapStringToPtr = CMap<CString, void*>;
using CMapStringToString = CMap<CString, CString>;
using CMapStringToOb = CMap<CString, CObject*>;
using CMapPtrToPtr = CMap<void*, void*>;
using CMapWordToPtr = CMap<WORD, void*>;
