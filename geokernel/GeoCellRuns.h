// Items grouped by the grid cell they fall in, found by cell through an open-addressing
// table; each cell's items keep the order they were given in.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class GeoCellRuns
{
public:
    static uint64_t Key(int64_t x, int64_t y)
    {
        return (static_cast<uint64_t>(x) << 32) ^ static_cast<uint32_t>(y);
    }

    // floor, without the library call
    static int64_t Floor(double v)
    {
        const auto i = static_cast<int64_t>(v);
        return v < static_cast<double>(i) ? i - 1 : i;
    }

    // pairs: (cell key, item), in the order the items of a cell are to be visited.
    // distinctHint: about how many distinct cells there are; the table grows past it.
    void Build(const std::vector<std::pair<uint64_t, uint32_t>>& pairs, size_t distinctHint = 0)
    {
        BuildFrom(
            [&pairs](auto&& add)
            {
                for (const auto& p : pairs)
                    add(p.first, p.second);
            },
            distinctHint ? distinctHint : pairs.size());
    }

    // The same from emit(add), which calls add(key, item) for every pair in visiting
    // order and gives the same pairs each time it is called (twice or more), so that the
    // pairs need not be stored.
    template <class Emit> void BuildFrom(Emit&& emit, size_t distinctHint)
    {
        size_t capacity = 16;
        while (capacity < 2 * distinctHint)
            capacity *= 2;
        size_t total = 0;
        for (;; capacity *= 2)
        {
            m_mask = capacity - 1;
            m_shift = 64 - std::countr_zero(capacity);
            m_slots.assign(capacity, Slot{0, 0, 0});
            size_t used = 0;
            bool full = false;
            total = 0;
            emit(
                [&](uint64_t k, uint32_t)
                {
                    if (full)
                        return;
                    Slot& s = m_slots[find(k)];
                    used += !s.count;
                    s.key = k;
                    ++s.count;
                    ++total;
                    // more than half full: again with room to spare
                    full = 2 * used > capacity;
                });
            if (!full)
                break;
        }
        // begin runs on as the cell fills (the counts mark the used slots meanwhile)
        uint32_t begin = 0;
        for (Slot& s : m_slots)
        {
            s.begin = begin;
            begin += s.count;
        }
        m_items.reset(new uint32_t[total ? total : 1]);
        emit([&](uint64_t k, uint32_t item) { m_items[m_slots[find(k)].begin++] = item; });
        for (Slot& s : m_slots)
            s.begin -= s.count;
    }

    // fn(item) for the items of the cell, in order.
    template <class Fn> void ForEach(uint64_t key, Fn&& fn) const
    {
        if (m_slots.empty())
            return;
        for (size_t h = slot(key);; h = (h + 1) & m_mask)
        {
            const Slot& s = m_slots[h];
            if (!s.count)
                return;
            if (s.key == key)
            {
                const uint32_t* const items = m_items.get();
                for (uint32_t j = s.begin, end = s.begin + s.count; j < end; ++j)
                    fn(items[j]);
                return;
            }
        }
    }

private:
    struct Slot
    {
        uint64_t key;
        uint32_t begin;
        uint32_t count; // 0 marks an empty slot
    };
    // the top bits of a Fibonacci product: every bit of both cell coordinates counts
    size_t slot(uint64_t k) const { return size_t((k * 0x9E3779B97F4A7C15ull) >> m_shift); }
    // the slot of the key, or the empty slot where it goes
    size_t find(uint64_t k) const
    {
        size_t h = slot(k);
        while (m_slots[h].count && m_slots[h].key != k)
            h = (h + 1) & m_mask;
        return h;
    }

    std::vector<Slot> m_slots;
    std::unique_ptr<uint32_t[]> m_items;
    size_t m_mask = 0;
    int m_shift = 63;
};
