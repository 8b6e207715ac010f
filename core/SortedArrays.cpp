/*
 * Keeps arrays in ascending order by searching for the place before each insertion. The three
 * classes share BinaryFind and differ only in the comparison they give it; Add refuses what the
 * search finds and otherwise inserts at the position returned. The search relies on the existing
 * order, so elements must enter through Add and keys must not be altered in place.
 */
#include "core/SortedArrays.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
// Binary search over a comparison of the probe with the value (negative: the element is
// smaller). Not found: the last probe's index, plus one when the value is greater.
template <class Compare> INT_PTR BinaryFind(INT_PTR count, bool& found, Compare compare)
{
    found = false;
    INT_PTR low = 0, high = count - 1, probe = 0;
    int last = 0;
    while (low <= high)
    {
        probe = (low + high) / 2;
        last = compare(probe);
        if (last == 0)
        {
            found = true;
            return probe;
        }
        if (last < 0)
            low = probe + 1;
        else
            high = probe - 1;
    }
    // Corrects the last probe to the insertion point. In 10, 20, 30 a search for 25 probes 20,
    // then 30, which is greater, so the result is 2; a search for 35 ends on 30, which is smaller,
    // and gives 3.
    return count == 0 ? 0 : probe + (last < 0 ? 1 : 0);
}
} // namespace

CSortedDWordArray::CSortedDWordArray() = default;
CSortedDWordArray::~CSortedDWordArray() = default;

INT_PTR CSortedDWordArray::FindPos(DWORD value, bool& found) const
{
    // Both sides are compared as signed, so 0xFFFFFFFF counts as -1 and sorts before 0.
    auto v = static_cast<std::int32_t>(value);
    return BinaryFind(GetSize(), found,
                      [&](INT_PTR i)
                      {
                          auto e = static_cast<std::int32_t>(GetAt(i));
                          return e < v ? -1 : (e > v ? 1 : 0);
                      });
}

INT_PTR CSortedDWordArray::Add(DWORD value)
{
    bool found;
    INT_PTR pos = FindPos(value, found);
    if (found)
        return -1;
    InsertAt(pos, value);
    return pos;
}

// The case rule is fixed at construction because the stored order depends on it.
CSortedStringArray::CSortedStringArray(int ignoreCase) : m_bIgnoreCase(ignoreCase) {}
CSortedStringArray::~CSortedStringArray() = default;

int CSortedStringArray::Compare(const CString& a, const char* b) const
{
    // Search and insertion share this comparison; when case is ignored, "ABC" and "abc" are
    // duplicates and only the first is kept.
    return m_bIgnoreCase ? a.CompareNoCase(b) : a.Compare(b);
}

INT_PTR CSortedStringArray::FindPos(const char* text, bool& found) const
{
    return BinaryFind(GetSize(), found, [&](INT_PTR i) { return Compare(GetAt(i), text); });
}

INT_PTR CSortedStringArray::Add(const char* text)
{
    bool found;
    INT_PTR pos = FindPos(text, found);
    if (found)
        return -1;
    InsertAt(pos, CString(text));
    return pos;
}

bool CSortedStringArray::Contains(const char* text) const
{
    bool found;
    FindPos(text, found);
    return found;
}

bool CSortedStringArray::Remove(const char* text)
{
    bool found;
    INT_PTR pos = FindPos(text, found);
    if (found)
        RemoveAt(pos);
    return found;
}

CSortedKeyArray::CSortedKeyArray() = default;

CSortedKeyArray::~CSortedKeyArray() = default;

INT_PTR CSortedKeyArray::FindPos(double key, bool& found) const
{
    return BinaryFind(GetSize(), found,
                      [&](INT_PTR i)
                      {
                          double e = GetItem(i)->key;
                          // The tolerance is tested before the order, so 1 and 1.00000005 are the
                          // same key, and Add refuses the second.
                          if (std::abs(e - key) < kKeyTolerance)
                              return 0;
                          return e < key ? -1 : 1;
                      });
}

INT_PTR CSortedKeyArray::Add(void* value, double key, int extra)
{
    bool found;
    INT_PTR pos = FindPos(key, found);
    if (found)
        return -1;
    auto item = std::make_unique<SortedKeyItem>();
    item->pointer = value;
    item->key = key;
    item->extra = extra;
    // Only the owning pointers move within the vector; a SortedKeyItem already handed out by
    // GetItem stays valid.
    m_items.insert(m_items.begin() + pos, std::move(item));
    return pos;
}

void CSortedKeyArray::RemoveAt(INT_PTR index)
{
    if (index >= 0 && index < GetSize())
        m_items.erase(m_items.begin() + index);
}

void CSortedKeyArray::RemoveAll()
{
    // Frees the records only; whatever their pointer member refers to remains the caller's.
    m_items.clear();
}

void PtrArrayFreeAt(CPtrArray& array, INT_PTR index)
{
    if (index < 0 || index >= array.GetSize())
        return;
    // The element must come from malloc or its relatives; null is allowed.
    std::free(array.GetAt(index));
    array.RemoveAt(index);
}
