/*
 * Sizes, fills, stores and reloads a grid of surface heights over a rectangle. Init and Read empty
 * the block before they fill Heights, and set Cols and Rows only once that has succeeded, so the
 * counts do not promise cells that are not there. On success both end in FitGrid, which derives
 * the world-to-cell mapping from Rect and the counts and so has to run after either changes. Write
 * and Read share one field order and must change together.
 */
#include "core/MaterialBlock.h"

#include "core/FileString.h"
#include "platform/afx/BinaryIO.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <cmath>
#include <new>

void CMaterialBlock::Clear()
{
    // Rect, TopZ and Grid stay as they were; Init and Read run FitGrid afterwards to bring the
    // mapping in line.
    Cols = Rows = 0;
    Heights.clear();
    Heights.shrink_to_fit();
}

void CMaterialBlock::FitGrid()
{
    // Columns 0..Cols over left..right and rows 0..Rows over bottom..top, without aspect.
    const double w = Rect.Width(), h = Rect.Height();
    // Cells per drawing unit: 100 columns over a width of 50 give 2. Without cells or width, 1.0
    // avoids a zero scale or a division by zero.
    Grid.scaleX = w > 0 && Cols > 0 ? Cols / w : 1.0;
    Grid.scaleY = h > 0 && Rows > 0 ? Rows / h : 1.0;
    Grid.originX = Rect.left;
    Grid.originY = Rect.bottom;
}

bool CMaterialBlock::Init(const CRectD& rect, double top, double resolution)
{
    Rect = rect;
    Clear();
    TopZ = top;
    // The added half makes floor round to the nearest count: a width of 10.3 at resolution 2 gives
    // 21.1, so 21 columns.
    const double cw = rect.Width() * resolution + 0.5, ch = rect.Height() * resolution + 0.5;
    if (!std::isfinite(cw) || !std::isfinite(ch) || !std::isfinite(top))
    {
        FitGrid();
        return false;
    }
    const double cols = std::floor(cw), rows = std::floor(ch);
    if (cols < 1 || rows < 1)
    {
        Cols = Rows = 0;
        FitGrid();
        return true;
    }
    // Multiplied as doubles, so that huge counts cannot overflow before the limit is tested.
    if (cols * rows > static_cast<double>(kMaxCells))
    {
        FitGrid();
        return false;
    }
    try
    {
        Heights.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), static_cast<float>(top));
    }
    catch (const std::bad_alloc&)
    {
        Clear();
        FitGrid();
        return false;
    }
    Cols = static_cast<std::int32_t>(cols);
    Rows = static_cast<std::int32_t>(rows);
    FitGrid();
    return true;
}

bool CMaterialBlock::GetHeight(int column, int row, float* out) const
{
    if (column < 0 || row < 0 || column >= Cols || row >= Rows || Heights.empty())
        return false;
    // Rows are stored one after another: with 100 columns, row 2 and column 5 are index 205. A
    // null out only asks whether the cell exists.
    if (out)
        *out = Heights[static_cast<size_t>(row) * static_cast<size_t>(Cols) + static_cast<size_t>(column)];
    return true;
}

void CMaterialBlock::CellOf(double x, double y, int* column, int* row) const
{
    if (column)
        *column = Grid.ToPixelX(x);
    if (row)
        *row = Grid.ToPixelY(y);
}

double CMaterialBlock::CellX(int column) const
{
    // With left 10, width 50 and 100 columns, column 3 gives 11.5. The column is not
    // range-checked.
    return Cols > 0 ? Rect.left + column * Rect.Width() / Cols : Rect.left;
}

double CMaterialBlock::CellY(int row) const
{
    return Rows > 0 ? Rect.bottom + row * Rect.Height() / Rows : Rect.bottom;
}

double CMaterialBlock::CellSize() const
{
    return Cols > 0 ? Grid.PixelsToLength(1) : 0.0;
}

void CMaterialBlock::Write(CFile* file) const
{
    if (!file)
        return;
    WriteCFileString(file, kVersion);
    // An empty block writes zero counts, which tell Read that no heights follow.
    const bool cells = Cols > 0 && Rows > 0 && !Heights.empty();
    WriteInt32(*file, cells ? Cols : 0);
    WriteInt32(*file, cells ? Rows : 0);
    WriteDouble(*file, TopZ);
    Rect.Write(file);
    if (cells)
        file->Write(Heights.data(), static_cast<UINT>(Heights.size() * sizeof(float)));
}

bool CMaterialBlock::Read(CFile* file)
{
    if (!file)
        return false;
    try
    {
        const CString version = ReadCFileString(file);
        // Compared as text: "v1.01" sorts after "v1.00" and is refused, while older versions pass.
        if (CString(kVersion).Compare(version.GetString()) < 0)
        {
            CString text;
            text.Format(LoadResString(61450), file->GetFilePath().GetString());
            AfxMessageBox(text, MB_ICONERROR);
            return false;
        }
        const std::int32_t cols = ReadInt32(*file);
        const std::int32_t rows = ReadInt32(*file);
        const double top = ReadDouble(*file);
        CRectD rect;
        rect.Read(file);
        Clear();
        TopZ = top;
        Rect = rect;
        if (cols > 0 && rows > 0)
        {
            const ULONGLONG length = file->GetLength(), position = file->GetPosition();
            // Whole floats left in the file: 40 bytes hold 10, so a claimed 4 by 3 grid is refused
            // before memory is taken for it.
            const ULONGLONG room = length > position ? (length - position) / sizeof(float) : 0;
            const ULONGLONG cells = static_cast<ULONGLONG>(cols) * static_cast<ULONGLONG>(rows);
            // Sized only from what the bytes left can hold.
            if (cells > room || cells > static_cast<ULONGLONG>(kMaxCells))
            {
                FitGrid();
                return false;
            }
            Heights.resize(static_cast<size_t>(cells));
            ReadExact(*file, Heights.data(), static_cast<UINT>(cells * sizeof(float)));
            Cols = cols;
            Rows = rows;
        }
        FitGrid();
        return true;
    }
    catch (const CFileException&)
    {
        // Heights may already be sized here while Cols and Rows are still zero, so the partial
        // data is dropped.
        Clear();
        FitGrid();
        return false;
    }
}
