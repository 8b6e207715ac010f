// Items grouped by the grid cell they fall in, found by cell through an open-addressing
// table; each cell's items keep the order they were given in.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// An array in blocks of about BlockBytes, a quarter megabyte unless told: the heap can
// place each block in room freed by small records, where one large block would need fresh
// memory. Exact: as many items as BlockBytes holds, rather than a power of two of them,
// so that blocks of records of different sizes are of one size and take each other's room.
template <class T, size_t BlockBytes = (size_t(1) << 18), bool Exact = false> class GeoBlockArray
{
    static constexpr size_t kBlockBytes = BlockBytes;
    static constexpr size_t kBlock = Exact ? std::max<size_t>(1, kBlockBytes / sizeof(T))
                                           : size_t(1) << (std::bit_width(kBlockBytes / sizeof(T)) - 1);

public:
    void push_back(const T& v)
    {
        if (m_room == 0) [[unlikely]]
            openTail();
        *m_tail++ = v;
        --m_room;
        ++m_size;
    }

    // n copies of v in place of what there was
    void assign(size_t n, const T& v)
    {
        clear();
        m_blocks.reserve((n + kBlock - 1) / kBlock);
        while (m_blocks.size() * kBlock < n)
            m_blocks.emplace_back(new T[kBlock]);
        for (auto& b : m_blocks)
            std::fill(b.get(), b.get() + kBlock, v);
        m_size = n;
    }

    // n items left as T's default makes them
    void resize(size_t n)
    {
        clear();
        m_blocks.reserve((n + kBlock - 1) / kBlock);
        while (m_blocks.size() * kBlock < n)
            m_blocks.emplace_back(new T[kBlock]);
        m_size = n;
    }

    void clear()
    {
        m_blocks.clear();
        m_size = 0;
        m_released = 0;
        m_room = 0;
    }

    // the first n items kept, the blocks past them freed
    void truncate(size_t n)
    {
        if (n >= m_size)
            return;
        m_blocks.resize((n + kBlock - 1) / kBlock);
        m_size = n;
        m_room = 0;
    }

    // The blocks wholly before item n freed, for an array read front to back once: those
    // items are not to be read again.
    void releaseBefore(size_t n)
    {
        for (size_t b = m_released; b < m_blocks.size() && (b + 1) * kBlock <= std::min(n, m_size); ++b)
            m_blocks[b].reset();
        m_released = std::max(m_released, std::min(n, m_size) / kBlock);
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t i) { return m_blocks[i / kBlock][i % kBlock]; }
    const T& operator[](size_t i) const { return m_blocks[i / kBlock][i % kBlock]; }
    T& back() { return (*this)[m_size - 1]; }
    const T& back() const { return (*this)[m_size - 1]; }

    // Item i on, as far as its block goes: *n items.
    const T* From(size_t i, size_t* n) const
    {
        *n = std::min(kBlock - i % kBlock, m_size - i);
        return m_blocks[i / kBlock].get() + i % kBlock;
    }

    // fn(item) for every item in order
    template <class Fn> void ForEach(Fn&& fn)
    {
        for (size_t b = 0, left = m_size; left; ++b)
        {
            const size_t n = left < kBlock ? left : kBlock;
            for (size_t i = 0; i < n; ++i)
                fn(m_blocks[b][i]);
            left -= n;
        }
    }

private:
    // The place of item m_size and the room after it in its block, a new block when full.
    void openTail()
    {
        const size_t b = m_size / kBlock;
        if (b == m_blocks.size())
            m_blocks.emplace_back(new T[kBlock]);
        m_tail = m_blocks[b].get() + m_size % kBlock;
        m_room = kBlock - m_size % kBlock;
    }

    std::vector<std::unique_ptr<T[]>> m_blocks;
    size_t m_size = 0;
    size_t m_released = 0; // blocks freed by releaseBefore
    // where push_back writes, and how many items fit there; 0 asks openTail
    T* m_tail = nullptr;
    size_t m_room = 0;
};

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
        // The cells are numbered as they are first met, and their items' runs placed in that
        // order, so that the second round, which goes by the number each pair kept, writes
        // the items about in turn and need not look for any cell. A slot's begin holds its
        // cell's number meanwhile.
        GeoBlockArray<uint32_t> cellOf;
        std::vector<uint32_t> runs; // of the cells by number: their counts, then where they go on
        for (;; capacity *= 2)
        {
            m_mask = capacity - 1;
            m_shift = 64 - std::countr_zero(capacity);
            m_slots.assign(capacity, Slot{0, 0, 0});
            cellOf.clear();
            runs.clear();
            bool full = false;
            total = 0;
            emit(
                [&](uint64_t k, uint32_t)
                {
                    if (full)
                        return;
                    Slot& s = m_slots[find(k)];
                    if (!s.count)
                    {
                        s.key = k;
                        s.begin = uint32_t(runs.size());
                        runs.push_back(0);
                    }
                    ++s.count;
                    ++runs[s.begin];
                    ++total;
                    cellOf.push_back(s.begin);
                    // more than half full: again with room to spare
                    full = 2 * runs.size() > capacity;
                });
            if (!full)
                break;
        }
        uint32_t begin = 0;
        for (uint32_t& r : runs)
        {
            const uint32_t count = r;
            r = begin;
            begin += count;
        }
        m_items.resize(total ? total : 1);
        size_t pair = 0;
        emit([&](uint64_t, uint32_t item) { m_items[runs[cellOf[pair++]]++] = item; });
        // each cell's run now ends where it went on to
        m_slots.ForEach(
            [&](Slot& s)
            {
                if (s.count)
                    s.begin = runs[s.begin] - s.count;
            });
    }

    // The items of a cell: Item(begin) to Item(begin + count - 1), in order.
    struct Run
    {
        uint32_t begin = 0, count = 0;
    };

    Run Find(uint64_t key) const
    {
        if (m_slots.empty())
            return {};
        for (size_t h = slot(key);; h = (h + 1) & m_mask)
        {
            const Slot& s = m_slots[h];
            if (!s.count)
                return {};
            if (s.key == key)
                return {s.begin, s.count};
        }
    }

    uint32_t Item(uint32_t j) const { return m_items[j]; }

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
                for (uint32_t j = s.begin, end = s.begin + s.count; j < end; ++j)
                    fn(m_items[j]);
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

    GeoBlockArray<Slot> m_slots;
    GeoBlockArray<uint32_t> m_items;
    size_t m_mask = 0;
    int m_shift = 63;
};

// The same grouping in less room: the table holds only cell numbers, each cell its key and
// where its run begins (a run ends where the next cell's begins), and instead of the cell
// of every pair the first round keeps only the numbers of the cells a small table of the
// cells met lately did not hold, which the second round takes in turn.
class GeoCellRunsCompact
{
public:
    using Run = GeoCellRuns::Run;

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

    // As GeoCellRuns::BuildFrom: emit(add) gives the same pairs every time it is called
    // (twice), the table growing in place past the hint. With maxPairs, add(key, item)
    // answers false once there are more pairs than that, emit may stop then, and nothing
    // is built: the answer is false.
    template <class Emit> bool BuildFrom(Emit&& emit, size_t distinctHint, size_t maxPairs = SIZE_MAX)
    {
        size_t capacity = 16;
        while (capacity < 2 * distinctHint)
            capacity *= 2;
        setCapacity(capacity);
        m_keys.clear();
        forgetRecent();
        std::vector<uint32_t> counts; // of the cells by number, then where they go on
        // The second round meets the same cells in the same order, and misses the cells met
        // lately where the first did: the numbers the first looked up, in turn.
        std::vector<uint32_t> missed;
        size_t total = 0;
        bool over = false;
        emit(
            [&](uint64_t k, uint32_t)
            {
                if (over || total == maxPairs)
                {
                    over = true;
                    return false;
                }
                const uint32_t n = numberOf(k, missed);
                if (n == counts.size())
                    counts.push_back(0);
                ++counts[n];
                ++total;
                // more than half full: the table twice as large
                if (2 * m_keys.size() > m_slots.size())
                    grow();
                return true;
            });
        if (over)
        {
            clear();
            return false;
        }
        placeRuns(counts, total);
        forgetRecent();
        size_t next = 0;
        emit(
            [&](uint64_t k, uint32_t item)
            {
                Recent& r = recentOf(k);
                if (!r.number || r.key != k)
                    r = {k, missed[next++] + 1};
                m_items[counts[r.number - 1]++] = item;
                return true;
            });
        return true;
    }

    // The same from spans(fn), which calls fn(item, x0, x1, y0, y1) for every item in
    // visiting order, the item's pairs being (Key(x, y), item) for y from y0 to y1 and, for
    // each, x from x0 to x1; fn answers false once there are more pairs than maxPairs, and
    // spans may stop then. Mostly an item's cells are those of the item before: they take
    // the numbers found for it, met lately or not, in both rounds alike.
    template <class Spans> bool BuildFromSpans(Spans&& spans, size_t distinctHint, size_t maxPairs = SIZE_MAX)
    {
        size_t capacity = 16;
        while (capacity < 2 * distinctHint)
            capacity *= 2;
        setCapacity(capacity);
        m_keys.clear();
        forgetRecent();
        std::vector<uint32_t> counts;
        std::vector<uint32_t> missed;
        size_t total = 0;
        bool over = false;
        SpanMemo memo;
        spans(
            [&](uint32_t, int64_t x0, int64_t x1, int64_t y0, int64_t y1)
            {
                if (over)
                    return false;
                if (memo.same(x0, x1, y0, y1))
                {
                    if (memo.count > maxPairs - total)
                    {
                        over = true;
                        return false;
                    }
                    for (uint32_t k = 0; k < memo.count; ++k)
                        ++counts[memo.numbers[k]];
                    total += memo.count;
                    return true;
                }
                memo.start(x0, x1, y0, y1);
                for (int64_t y = y0; y <= y1; ++y)
                    for (int64_t x = x0; x <= x1; ++x)
                    {
                        if (total == maxPairs)
                        {
                            over = true;
                            return false;
                        }
                        const uint32_t n = numberOf(GeoCellRuns::Key(x, y), missed);
                        if (n == counts.size())
                            counts.push_back(0);
                        ++counts[n];
                        ++total;
                        memo.add(n);
                        if (2 * m_keys.size() > m_slots.size())
                            grow();
                    }
                return true;
            });
        if (over)
        {
            clear();
            return false;
        }
        placeRuns(counts, total);
        forgetRecent();
        memo = SpanMemo{};
        size_t next = 0;
        spans(
            [&](uint32_t item, int64_t x0, int64_t x1, int64_t y0, int64_t y1)
            {
                if (memo.same(x0, x1, y0, y1))
                {
                    for (uint32_t k = 0; k < memo.count; ++k)
                        m_items[counts[memo.numbers[k]]++] = item;
                    return true;
                }
                memo.start(x0, x1, y0, y1);
                for (int64_t y = y0; y <= y1; ++y)
                    for (int64_t x = x0; x <= x1; ++x)
                    {
                        const uint64_t k = GeoCellRuns::Key(x, y);
                        Recent& r = recentOf(k);
                        if (!r.number || r.key != k)
                            r = {k, missed[next++] + 1};
                        m_items[counts[r.number - 1]++] = item;
                        memo.add(r.number - 1);
                    }
                return true;
            });
        return true;
    }

    Run Find(uint64_t key) const
    {
        if (m_slots.empty())
            return {};
        for (size_t h = slot(key);; h = (h + 1) & m_mask)
        {
            const uint32_t s = m_slots[h];
            if (!s)
                return {};
            if (m_keys[s - 1] == key)
                return {m_begins[s - 1], m_begins[s] - m_begins[s - 1]};
        }
    }

    // Find, first among the few cells numbered about *near (a cell found last: the cells are
    // numbered in the order the pairs first meet them), which then holds the cell found.
    Run FindNear(uint64_t key, uint32_t* near) const
    {
        const size_t cells = m_keys.size();
        for (const int step : {0, 1, -1, 2, -2})
        {
            const size_t n = size_t(int64_t(*near) + step);
            if (n < cells && m_keys[n] == key)
            {
                *near = uint32_t(n);
                return {m_begins[n], m_begins[n + 1] - m_begins[n]};
            }
        }
        if (m_slots.empty())
            return {};
        for (size_t h = slot(key);; h = (h + 1) & m_mask)
        {
            const uint32_t s = m_slots[h];
            if (!s)
                return {};
            if (m_keys[s - 1] == key)
            {
                *near = s - 1;
                return {m_begins[s - 1], m_begins[s] - m_begins[s - 1]};
            }
        }
    }

    uint32_t Item(uint32_t j) const { return m_items[j]; }
    // Item(j) on, *n of them, as far as they lie together
    const uint32_t* ItemsFrom(uint32_t j, size_t* n) const { return m_items.From(j, n); }

    template <class Fn> void ForEach(uint64_t key, Fn&& fn) const
    {
        const Run r = Find(key);
        for (uint32_t j = r.begin, end = r.begin + r.count; j < end; ++j)
            fn(m_items[j]);
    }

private:
    static constexpr size_t kRecent = 64;

    // The cell numbers of the span met last, where it has no more than kCells cells.
    struct SpanMemo
    {
        static constexpr uint32_t kCells = 16;
        int64_t x0 = 1, x1 = 0, y0 = 1, y1 = 0; // none
        uint32_t count = 0;
        bool kept = false;
        uint32_t numbers[kCells];

        bool same(int64_t a0, int64_t a1, int64_t b0, int64_t b1) const
        {
            return kept && a0 == x0 && a1 == x1 && b0 == y0 && b1 == y1;
        }
        void start(int64_t a0, int64_t a1, int64_t b0, int64_t b1)
        {
            x0 = a0;
            x1 = a1;
            y0 = b0;
            y1 = b1;
            count = 0;
            kept = true;
        }
        void add(uint32_t n)
        {
            if (count < kCells)
                numbers[count++] = n;
            else
                kept = false;
        }
    };

    // the runs placed by the counts of the cells, which then hold where each run goes on
    void placeRuns(std::vector<uint32_t>& counts, size_t total)
    {
        m_begins.resize(counts.size() + 1);
        uint32_t begin = 0;
        for (size_t n = 0; n < counts.size(); ++n)
        {
            m_begins[n] = begin;
            begin += counts[n];
            counts[n] = m_begins[n];
        }
        m_begins[counts.size()] = begin;
        m_items.resize(total ? total : 1);
    }
    struct Recent
    {
        uint64_t key;
        uint32_t number; // plus one; 0 for none
    };

    size_t slot(uint64_t k) const { return size_t((k * 0x9E3779B97F4A7C15ull) >> m_shift); }

    void forgetRecent() { std::fill(std::begin(m_recent), std::end(m_recent), Recent{0, 0}); }

    void setCapacity(size_t capacity)
    {
        m_mask = capacity - 1;
        m_shift = 64 - std::countr_zero(capacity);
        m_slots.assign(capacity, 0);
    }

    // the cells numbered so far in a table twice as large
    void grow()
    {
        setCapacity(2 * m_slots.size());
        for (size_t n = 0; n < m_keys.size(); ++n)
        {
            size_t h = slot(m_keys[n]);
            while (m_slots[h])
                h = (h + 1) & m_mask;
            m_slots[h] = uint32_t(n + 1);
        }
    }

    void clear()
    {
        m_slots.clear();
        m_keys.clear();
        m_begins.clear();
        m_items.clear();
        m_mask = 0;
        m_shift = 63;
    }

    // the low bits of both coordinates: the cells near the last ones
    Recent& recentOf(uint64_t k) { return m_recent[((k >> 32) & 7) * 8 + (k & 7)]; }

    // the number of the cell of key k, a new cell numbered next; the number of a cell not
    // met lately goes on missed
    uint32_t numberOf(uint64_t k, std::vector<uint32_t>& missed)
    {
        Recent& r = recentOf(k);
        if (r.number && r.key == k)
            return r.number - 1;
        size_t h = slot(k);
        for (; m_slots[h]; h = (h + 1) & m_mask)
            if (m_keys[m_slots[h] - 1] == k)
                break;
        if (!m_slots[h])
        {
            m_keys.push_back(k);
            m_slots[h] = uint32_t(m_keys.size());
        }
        r = {k, m_slots[h]};
        missed.push_back(m_slots[h] - 1);
        return m_slots[h] - 1;
    }

    GeoBlockArray<uint32_t, (size_t(24) << 10), true> m_slots; // cell number plus one; 0 marks an empty slot
    std::vector<uint64_t> m_keys;                              // of the cells by number
    std::vector<uint32_t> m_begins; // of the cells' runs by number, and the end of the last
    GeoBlockArray<uint32_t, (size_t(24) << 10), true> m_items;
    Recent m_recent[kRecent]{};
    size_t m_mask = 0;
    int m_shift = 63;
};
