#pragma once
// Sorted arrays without duplicates: 32-bit values (compared as signed), texts (by bytes
// or without ASCII case) and records ordered by a double key.
#include "platform/afx/Array.h"

#include <memory>
#include <vector>

class CSortedDWordArray : public CDWordArray
{
public:
    CSortedDWordArray();
    ~CSortedDWordArray() override;
    // The value's index when found, else where it would go.
    INT_PTR FindPos(DWORD value, bool& found) const;
    // -1 when the value is there already.
    INT_PTR Add(DWORD value);
};

class CSortedStringArray : public CStringArray
{
public:
    explicit CSortedStringArray(int ignoreCase);
    ~CSortedStringArray() override;
    INT_PTR FindPos(const char* text, bool& found) const;
    INT_PTR Add(const char* text);
    bool Contains(const char* text) const;
    bool Remove(const char* text);

private:
    int Compare(const CString& a, const char* b) const;
    int m_bIgnoreCase;
};

// One record of CSortedKeyArray.
struct SortedKeyItem
{
    union
    {
        void* pointer;
        INT_PTR value;
    };
    double key;
    int extra;
};

// Owns its records: every removal frees the record, and the records keep their addresses
// while the array grows.
class CSortedKeyArray : public CObject
{
public:
    // Keys closer than this are the same key.
    static constexpr double kKeyTolerance = 1e-7;

    CSortedKeyArray();
    ~CSortedKeyArray() override;
    CSortedKeyArray(const CSortedKeyArray&) = delete;
    CSortedKeyArray& operator=(const CSortedKeyArray&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    INT_PTR FindPos(double key, bool& found) const;
    // -1 when a record with an equal key exists.
    INT_PTR Add(void* value, double key, int extra);
    // Frees the record at the index and removes the slot; nothing outside the array.
    void RemoveAt(INT_PTR index);
    void RemoveAll();
    // The index must be valid.
    SortedKeyItem* GetItem(INT_PTR i) const { return m_items[static_cast<size_t>(i)].get(); }

private:
    std::vector<std::unique_ptr<SortedKeyItem>> m_items;
};

// Frees the plain record at the index (no destructor runs) and removes the slot.
void PtrArrayFreeAt(CPtrArray& array, INT_PTR index);
