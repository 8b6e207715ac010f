#pragma once
// CNesting: packs part outlines onto a material area of sheetColumns x sheetRows equal
// sheets on rasters, and builds one drawing per filled set of sheets. Headless: the caller
// reads its settings and passes the values in. Lengths in millimetres.
#include "core/ViewMapping.h"
#include "nesting/NestPart.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <vector>

class CCadObject;
class CGVKCurves;
class CCadDrawingList;
class CTextStyle;

// Sheet rasters larger than this many cells make the cell grow.
inline constexpr long long kMaxNestSheetCells = 24LL * 1024 * 1024;

// The cell size of a precision 0..3 (Low, Medium, High, Very High).
double NestCellSize(int precision);

class CNesting
{
public:
    CNesting(double spacing, double totalWidth, double totalHeight);
    ~CNesting();
    CNesting(const CNesting&) = delete;
    CNesting& operator=(const CNesting&) = delete;

    // copies below 1 add nothing.
    void AddPart(const CCadObject* entity, double angle, int copies, const CString& label, int labelKind);
    void AddPartGroup(const CGVKCurves* entities, double angle, int copies, const CString& label,
                      int labelKind);
    int Run();
    int BuildDrawings(CCadDrawingList* drawings, const CString& partsLayer, const CString& labelsLayer,
                      BOOL drawLabels, const CTextStyle* textStyle);

    // The material raster (row 0 at the bottom) and the cell size of a run, for its checks.
    BOOL BuildSheetRaster();
    void ClearSheetRaster();
    BOOL FitsAt(const CNestPart& part, int x, int y) const;
    BOOL FitsRotatedAt(const CNestPart& part, int x, int y) const;
    void Place(CNestPart& part, int x, int y, int passIndex);
    void PaintPart(const CNestPart& part, int x, int y);
    void PaintPartRotated(const CNestPart& part, int x, int y);
    int Columns() const { return rasterRect.right; }
    int Rows() const { return rasterRect.bottom; }
    BYTE PixelAt(int x, int y) const { return sheetRaster[static_cast<size_t>(y) * Columns() + x]; }

    double spacing;
    double totalWidth;
    double totalHeight;
    int sheetColumns = 1;
    int sheetRows = 1;
    int precision = 1;
    int placement = 0;
    int rotate180 = 0;
    int partInPart = 0;
    CNestPartList parts;
    double cellSize = 0.0;
    CRect rasterRect;
    std::vector<BYTE> sheetRaster;
    // The same pixels by columns (x * rows + y), for the scans that walk up the columns.
    std::vector<BYTE> sheetRasterByColumns;
    CViewMapping mapping;
    BYTE background = 255;

private:
    BOOL FitsPixels(const std::vector<int>& xs, const std::vector<int>& ys, int x, int y) const;
    // The pixels that hit lately, tried first: they often hit again a little further on.
    static constexpr int kRecent = 16;
    struct CRecentHits
    {
        long long index[kRecent] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    };
    // A pixel of the list that is occupied at (x, y), or -1 when the part fits.
    long long FirstHit(const std::vector<int>& xs, const std::vector<int>& ys, int x, int y,
                       CRecentHits* recent) const;
    // How many occupied pixels follow from (x, y) to the right (up the column): the
    // positions a scan can pass over, since that pixel of the part stays on them.
    int OccupiedRun(int x, int y, bool upColumn) const;
    void SetOccupied(int x, int y);
    void PaintPixels(const std::vector<int>& xs, const std::vector<int>& ys, int x, int y);
};
