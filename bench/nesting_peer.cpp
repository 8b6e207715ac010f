// libnest2d's part of the nesting benchmark, in its own source: its headers need C++17
// comparison rules.
#include <libnest2d/libnest2d.hpp>

#include <utility>
#include <vector>

// The outer contours in integer units, any orientation; returns the bins used.
int NestWithLibnest2d(const std::vector<std::vector<std::pair<long long, long long>>>& contours,
                      long long width, long long height, long long distance)
{
    using namespace libnest2d;
    std::vector<Item> items;
    for (const auto& c : contours)
    {
        ClipperLib::Path path;
        for (const auto& [x, y] : c)
            path.push_back({static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(y)});
        if (path.empty())
            continue;
        if (ClipperLib::Orientation(path))
            ClipperLib::ReversePath(path);
        if (path.front() != path.back())
            path.push_back(path.front());
        items.emplace_back(path);
    }
    Box bin(static_cast<Coord>(width), static_cast<Coord>(height));
    return static_cast<int>(nest<BottomLeftPlacer>(items, bin, static_cast<Coord>(distance)));
}
