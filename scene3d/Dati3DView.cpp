#include "scene3d/Dati3DView.h"

#include <algorithm>
#include <cmath>

namespace
{
// Grid lines of one plane: axes a and b span it, c is the plane's fixed axis.
void MakeGrid(std::vector<CGridLine3D>& out, int a, int b, int c, const std::array<double, 3>& steps,
              const std::array<double, 3>& offsets, double half)
{
    out.clear();
    for (int dir = 0; dir < 2; ++dir)
    {
        const int along = dir == 0 ? a : b;  // the lines' varying coordinate
        const int across = dir == 0 ? b : a; // stepped
        const double step = steps[static_cast<size_t>(across)];
        const int n = static_cast<int>(std::floor(half / step));
        for (int k = -n; k <= n; ++k)
        {
            double p1[3], p2[3];
            p1[c] = p2[c] = offsets[static_cast<size_t>(c)];
            p1[across] = p2[across] = offsets[static_cast<size_t>(across)] + k * step;
            p1[along] = offsets[static_cast<size_t>(along)] - half;
            p2[along] = offsets[static_cast<size_t>(along)] + half;
            out.push_back({p1[0], p1[1], p1[2], p2[0], p2[1], p2[2]});
        }
    }
}
} // namespace

void CDati3DView::RebuildGrids()
{
    for (double& s : steps)
        s = std::isfinite(s) ? std::clamp(std::fabs(s), kMinStep, kMaxStep) : kMinStep;
    std::array<double, 3> o = offsets;
    o[2] = GetZOffset();
    const double half = std::isfinite(gridHalfSize) ? std::clamp(gridHalfSize, 0.0, 1e6) : 0.0;
    MakeGrid(m_grids[kXY], 0, 1, 2, steps, o, half);
    MakeGrid(m_grids[kXZ], 0, 2, 1, steps, o, half);
    MakeGrid(m_grids[kYZ], 1, 2, 0, steps, o, half);
}
