#pragma once
// CMaterialBlock: the height map of the machined sheet, a grid of cells over the material
// rectangle, each with the height of the material surface there. This is the storage both
// programs share: the grid, its heights and its bytes. Lowering it by a tool's shape is the
// tool side (toolpaths/MaterialBlockTool.h).
#include "core/RectD.h"
#include "core/ViewMapping.h"

#include <cstdint>
#include <vector>

class CFile;

class CMaterialBlock
{
public:
    CMaterialBlock() = default;
    virtual ~CMaterialBlock() = default;

    // Cols and rows from the rectangle and the resolution (cells per drawing unit), every
    // cell at top. False, with an empty block, when the heights cannot be allocated or the
    // values are not finite; a rectangle that gives no cell is an empty block and true.
    bool Init(const CRectD& rect, double top, double resolution);
    // False outside the grid.
    bool GetHeight(int column, int row, float* out) const;
    bool HasHeights() const { return !Heights.empty(); }
    // The cell of a world point (rounded as the mapping rounds); it may lie outside.
    void CellOf(double x, double y, int* column, int* row) const;
    // The world point a cell stands for.
    double CellX(int column) const;
    double CellY(int row) const;
    // The side of a cell along x, drawing units; 0 without cells.
    double CellSize() const;
    // The cell becomes the smaller of its height and z; nothing outside the grid.
    void LowerTo(int column, int row, float z)
    {
        if (column < 0 || row < 0 || column >= Cols || row >= Rows)
            return;
        float& h =
            Heights[static_cast<size_t>(row) * static_cast<size_t>(Cols) + static_cast<size_t>(column)];
        if (z < h)
            h = z;
    }
    void Clear();

    // The height-map block: "v1.00", cols, rows, top, the rectangle, then the heights
    // row by row when there are cells.
    void Write(CFile* file) const;
    // A newer version shows message 61450 and gives false, the block as it was. Damage
    // (too many cells for the bytes left, a short file) empties the block and gives false.
    bool Read(CFile* file);
    static constexpr const char* kVersion = "v1.00";
    // A block larger than this many cells is refused (about 1 GB of heights).
    static constexpr std::int64_t kMaxCells = std::int64_t{1} << 28;

    CViewMapping Grid;
    CRectD Rect;
    std::int32_t Cols = 0;
    std::int32_t Rows = 0;
    double TopZ = 0.0;
    std::vector<float> Heights;

private:
    void FitGrid();
};
