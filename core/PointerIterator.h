/*
 * Wraps the vector's const_iterator and hands out each element as a bare T*, so a loop can change
 * the objects but not the ownership.
 */
#pragma once
// CPointerIterator: walks a vector of owning pointers as plain pointers; the vector keeps
// the objects.
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

template <class T> class CPointerIterator
{
public:
    using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;

    CPointerIterator() = default;
    explicit CPointerIterator(Base it) : m_it(it) {}
    T* operator*() const { return m_it->get(); }
    CPointerIterator& operator++()
    {
        ++m_it;
        return *this;
    }
    CPointerIterator operator++(int)
    {
        CPointerIterator was = *this;
        ++m_it;
        return was;
    }
    // C++20 derives != from this, which range loops need. Compare only iterators of the same
    // vector.
    bool operator==(const CPointerIterator& o) const { return m_it == o.m_it; }

private:
    Base m_it;
};
