#pragma once
// CNestPart: one copy of a part for the nesting engine: its outline, moved so that its
// extents begin at (halfSpacing, halfSpacing), and the occupied pixels of its rasters.
// CNestPartList owns the parts. Copies added together share one raster: the pixels are
// the same for all of them.
#include "platform/afx/String.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCadObject;
class CGVKCurves;

// The occupied pixels of one part raster (row 0 at the bottom), in the order the fit test
// reads them, and those of the raster turned by pi (the same size).
struct CNestPixels
{
    int width = 0;
    int height = 0;
    std::vector<int> occupiedX, occupiedY;
    std::vector<int> occupiedXRot, occupiedYRot;
};

// Rasters larger than this many cells are not made: the part stays unplaced.
inline constexpr long long kMaxNestRasterCells = 24LL * 1024 * 1024;

class CNestPart
{
public:
    CNestPart();
    ~CNestPart();
    CNestPart(const CNestPart&) = delete;
    CNestPart& operator=(const CNestPart&) = delete;

    void SetFromEntity(const CCadObject* entity);
    void SetFromContainer(const CGVKCurves* entities);
    void Prepare(double angle, const CString& label, int kind);
    // The pixels at this cell size; FALSE (no raster) when the part has no region, is
    // not finite or is larger than maxColumns x maxRows or the cell budget.
    // The pixels are tested in an order that meets the parts a scan order placed first
    // soonest (placement 0..3); the result of a fit test does not depend on it.
    BOOL Rasterise(double cell, BOOL fillHoles, int maxColumns, int maxRows, int placement = 0);
    // The turned pixels are made with the upright ones; TRUE when the part has them.
    BOOL RasteriseRotated() const { return pixels && !pixels->occupiedXRot.empty(); }
    BOOL HasRaster() const { return pixels != nullptr; }
    void FreeRasters() { pixels.reset(); }

    std::unique_ptr<CGVKCurves> outline;
    double area = 0.0;
    double halfSpacing = 0.0;
    double cellSize = 0.0;
    std::shared_ptr<const CNestPixels> pixels;
    int placed = 0;
    double x = 0.0, y = 0.0;
    // -1 until placed.
    int pass = -1;
    int rotated = 0;
    int labelKind = 0;
    // Parts of one AddCopies call share it (and their rasters); 0 is no group.
    int copyGroup = 0;
};

class CNestPartList
{
public:
    CNestPartList() = default;
    ~CNestPartList() = default;
    CNestPartList(const CNestPartList&) = delete;
    CNestPartList& operator=(const CNestPartList&) = delete;

    void AddCopies(const CCadObject* entity, double halfSpacing, double angle, int copies,
                   const CString& label, int labelKind);
    void AddCopiesOfContainer(const CGVKCurves* entities, double halfSpacing, double angle, int copies,
                              const CString& label, int labelKind);
    // Largest area first; equal areas keep their order.
    void SortByArea();
    // Rasterises every part; copies of one group share the first copy's raster. Returns the
    // number of parts with a raster.
    int RasteriseAll(double cell, BOOL fillHoles, int maxColumns, int maxRows, int placement,
                     const std::function<void(int)>& step);
    void FreeAllRasters();

    int GetSize() const { return static_cast<int>(m_parts.size()); }
    CNestPart* GetAt(int i) const { return m_parts[static_cast<size_t>(i)].get(); }
    void RemoveAll() { m_parts.clear(); }

private:
    CNestPart* Append(double halfSpacing, int group);
    std::vector<std::unique_ptr<CNestPart>> m_parts;
    int m_lastGroup = 0;
};
