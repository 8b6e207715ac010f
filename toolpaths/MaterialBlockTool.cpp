/*
 * Lowers a grid of surface heights to the shape a round tool leaves at each position it is stamped
 * at. SetTool takes the profile and works out what depends on the block's grid; BuildTables
 * samples the profile by radius and spreads the samples over a table of cell offsets, so that
 * Stamp needs one lookup per cell. Call SetTool before Stamp, and again when the block changes its
 * cells, because the radius in cells, Reach and the tables are worked out for the grid as it was.
 */
#include "toolpaths/MaterialBlockTool.h"

#include "core/VertexList.h"
#include "drawing/CadObjectKinds.h"

#include <algorithm>
#include <cmath>

void CMaterialBlockTool::SetTool(const CCadObject& profile, double diameter, bool flat)
{
    ToolProfile.Copy(profile);
    const bool valid = std::isfinite(diameter) && diameter > 1e-7;
    ToolDiameter = valid ? diameter : 0.0;
    ToolRadiusSquared = ToolDiameter * ToolDiameter / 4;
    FlatTool = flat ? 1 : 0;
    ToolRadiusCells = m_block ? std::abs(m_block->Grid.LengthToPixels(ToolDiameter / 2)) : 0;
    Reach.SetRectEmpty();
    if (m_block && m_block->Cols > 0 && m_block->Rows > 0)
    {
        const double r = ToolDiameter / 2;
        // Reach is the cell area widened by the tool radius, so a tip outside the block still cuts
        // when its rim reaches in.
        Reach.SetRect(m_block->CellX(0) - r, m_block->CellY(0) - r, m_block->CellX(m_block->Cols - 1) + r,
                      m_block->CellY(m_block->Rows - 1) + r);
    }
    ProfileSteps = 0;
    ProfileStep = 0.0;
    ProfileHeights.clear();
    OffsetHeights.clear();
}

void CMaterialBlockTool::BuildTables()
{
    if (!m_block || !HasTool())
        return;
    const double cell = m_block->CellSize();
    if (!(cell > 0))
        return;
    // A tool narrower than a fifth of a cell still gets one step: it cuts the cell under it.
    const double steps = std::floor(ToolDiameter / cell * 5);
    // Clamped as a double, since the quotient may not fit an int. A diameter of 6 on cells of 0.5
    // gives 60 steps of 0.05, a tenth of a cell.
    const int n = static_cast<int>(std::clamp(steps, 1.0, static_cast<double>(kMaxProfileSteps)));
    ProfileSteps = n;
    ProfileStep = (ToolDiameter / 2) / n;
    const float noCut = static_cast<float>(1000 * ToolDiameter);
    ProfileHeights.assign(static_cast<size_t>(n) + 1, noCut);
    for (int i = 0; i <= n; ++i)
    {
        const double r = i * ProfileStep;
        CCadObject line;
        // A vertical probe at radius r, starting below the tip; its lowest crossing with the
        // profile is the tool's underside there. Without a crossing the no-cut value stays.
        line.SetLineSegment(r, -1, r, i == 0 ? 0.0 : 1000 * r);
        line.type = CAD_OBJ_LINE;
        CVertexList points;
        ToolProfile.Intersect(&line, &points, FALSE);
        double lowest = noCut;
        bool found = false;
        for (const VERTEX* v : points)
            if (std::isfinite(v->y) && (!found || v->y < lowest))
            {
                lowest = v->y;
                found = true;
            }
        if (found)
            ProfileHeights[static_cast<size_t>(i)] = static_cast<float>(lowest);
    }
    // Rows 0..N by distance; row N + 1 (beyond the profile) keeps the no-cut value.
    const size_t side = static_cast<size_t>(n) + 1;
    OffsetHeights.assign(side * (side + 1), noCut);
    for (int dy = 0; dy <= n; ++dy)
        for (int dx = 0; dx <= n; ++dx)
        {
            // The distance is cut down to a whole step: dx 2 and dy 2 give 2.83 and take step 2.
            // Corners further out than n keep the no-cut value.
            const int index =
                static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
            if (index <= n)
                OffsetHeights[static_cast<size_t>(dy) * side + static_cast<size_t>(dx)] =
                    ProfileHeights[static_cast<size_t>(index)];
        }
}

void CMaterialBlockTool::Stamp(double x, double y, double z)
{
    if (!m_block || !m_block->HasHeights() || !HasTool() || !std::isfinite(x) || !std::isfinite(y) ||
        !std::isfinite(z))
        return;
    if (!Reach.PtInRect(x, y))
        return;
    int c0 = 0, r0 = 0;
    m_block->CellOf(x, y, &c0, &r0);
    if (OffsetHeights.empty())
        BuildTables();
    const int n = ProfileSteps;
    // BuildTables may have returned without tables, for one when the cell size is not positive.
    if (n <= 0 || OffsetHeights.empty())
        return;
    // d is how deep the tip lies below the block's top. The part of the tool higher than that
    // cannot touch, which shrinks the stamp: with steps of 0.05, heights equal to the radius and d
    // = 1, step 19 is the last below d and contact is 20 x 0.05 = 1.
    const double d = m_block->TopZ - z;
    double contact = ToolDiameter / 2;
    if (!FlatTool && ProfileHeights[static_cast<size_t>(n - 1)] > d)
    {
        int i = n - 1;
        while (i >= 0 && !(ProfileHeights[static_cast<size_t>(i)] < d))
            --i;
        contact = std::min(i + 1, n) * ProfileStep;
    }
    const int t = std::min(ToolRadiusCells, std::abs(m_block->Grid.LengthToPixels(contact)));
    const size_t side = static_cast<size_t>(n) + 1;
    const double inv = 1.0 / ProfileStep;
    const double left = m_block->Rect.left, bottom = m_block->Rect.bottom;
    const double cw = m_block->Rect.Width() / m_block->Cols, ch = m_block->Rect.Height() / m_block->Rows;
    const int cols = m_block->Cols, rows = m_block->Rows;
    float* heights = m_block->Heights.data();
    const float* table = OffsetHeights.data();
    // The column offsets in table steps, worked out once for every row of the stamp.
    const int from = std::max(0, c0 - t), to = std::min(cols - 1, c0 + t);
    if (from > to)
        return;
    m_columns.resize(static_cast<size_t>(to - from + 1));
    for (int c = from; c <= to; ++c)
    {
        const double ox = std::fabs(left + c * cw - x) * inv;
        m_columns[static_cast<size_t>(c - from)] =
            static_cast<std::uint32_t>(std::min(ox, static_cast<double>(n)));
    }
    const float zf = static_cast<float>(z);
    for (int k = 0; k <= t; ++k)
        for (int q = 0; q < (k ? 2 : 1); ++q)
        {
            const int r = q ? r0 - k : r0 + k;
            if (r < 0 || r >= rows)
                continue;
            const double oy = std::fabs(bottom + r * ch - y) * inv;
            // Rows beyond the profile land on row n + 1, which holds the no-cut value.
            const size_t dy = static_cast<size_t>(std::min(oy, static_cast<double>(n + 1)));
            const float* row = table + dy * side;
            // The cells on the stamp's axes are the same from both sides: each once.
            float* cells = heights + static_cast<size_t>(r) * static_cast<size_t>(cols) + from;
            const std::uint32_t* dx = m_columns.data();
            for (int i = 0, count = to - from + 1; i < count; ++i)
            {
                const float h = zf + row[dx[i]];
                // Cells only go down, so stamps may overlap, repeat or come in any order with the
                // same result.
                if (h < cells[i])
                    cells[i] = h;
            }
        }
}
