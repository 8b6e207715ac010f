#pragma once
// COwnedPtrArray: a pointer array that owns its items and deletes each once when it is
// destroyed or emptied. CSplineWorkBuffers: the twelve scratch arrays of the spline
// plotter, released together.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Object.h"

#include <array>
#include <memory>
#include <vector>

class COwnedPtrArray
{
public:
    COwnedPtrArray() = default;
    COwnedPtrArray(const COwnedPtrArray&) = delete;
    COwnedPtrArray& operator=(const COwnedPtrArray&) = delete;
    ~COwnedPtrArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    // Null items are allowed.
    INT_PTR Add(std::unique_ptr<CObject> item);
    // Null outside the array.
    CObject* GetAt(INT_PTR index) const;
    // Takes an item out of the array; the caller owns it from then on.
    std::unique_ptr<CObject> RemoveAt(INT_PTR index);
    // Deletes every item and empties the array.
    void RemoveAll() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<CObject>> m_items;
};

struct CSplineWorkBuffers
{
    // Node x, node y, their differences, then the eight arrays of the interpolation.
    static constexpr int kArrayCount = 12;

    // Makes all twelve arrays, each of count doubles; false when count is not positive.
    bool Allocate(int count);
    double* Array(int i) const
    {
        return i >= 0 && i < kArrayCount ? arrays[static_cast<size_t>(i)].get() : nullptr;
    }

    std::array<std::unique_ptr<double[]>, kArrayCount> arrays;
    std::int32_t count = 0;
};
