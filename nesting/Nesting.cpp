/*
 * Packs the added parts onto rasters of the material and turns the result into drawings. Settings
 * are public fields, so they must be set before Run, which sorts the parts, builds the sheet
 * raster, rasterises the parts at its cell size and fills one set of sheets per pass. A position
 * is tested by looking up the part's occupied pixels in the sheet raster; a fitting part is
 * painted there, which blocks the room for later ones. Run leaves its result in the parts
 * (position, turn and pass number), and BuildDrawings, called afterwards, needs just these and the
 * outlines.
 */
#include "nesting/Nesting.h"
#include "nesting/NestLabels.h"

#include "core/ModelProgress.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "styles/TextStyle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace
{
// Half a turn in radians: a part is either upright or turned by this angle.
constexpr double kPi = 3.14159265358979323846;
// Must differ from the field background, because the fit tests compare with background and take
// any other value as a hit.
constexpr BYTE kOccupied = 0;

// One position of a scan order: column and row of the part raster's lower-left pixel.
struct ScanOrder
{
    // 0 to 3; another value makes Count() return 0, so nothing would be placed.
    int placement;
    // Sheet size less part size, so the last position ends one pixel short of the raster's edge,
    // where the border is occupied anyway. Zero or less means the part is too large.
    int freeColumns;
    int freeRows;
    long long Count() const
    {
        if (placement < 0 || placement > 3 || freeColumns <= 0 || freeRows <= 0)
            return 0;
        // Widened before multiplying, since the product of two int sizes can exceed int on a large
        // raster.
        return static_cast<long long>(freeColumns) * freeRows;
    }
    // Turns the running number k into a position; k must lie in 0 to Count() - 1. With placement
    // 0, 10 free columns and k = 23 this gives y = 2 and x = 3. Sides 0 and 2 run along a row
    // first, 1 and 3 along a column first, and Run relies on that when it jumps ahead.
    void At(long long k, int* x, int* y) const
    {
        switch (placement)
        {
        case 0: // bottom side: rows up, columns right
            *y = static_cast<int>(k / freeColumns);
            *x = static_cast<int>(k % freeColumns);
            break;
        case 1: // left side: columns right, rows up
            *x = static_cast<int>(k / freeRows);
            *y = static_cast<int>(k % freeRows);
            break;
        case 2: // top side: rows down, columns right
            *y = freeRows - 1 - static_cast<int>(k / freeColumns);
            *x = static_cast<int>(k % freeColumns);
            break;
        default: // right side: columns left, rows up
            *x = freeColumns - 1 - static_cast<int>(k / freeRows);
            *y = static_cast<int>(k % freeRows);
            break;
        }
    }
};
} // namespace

// Returns millimetres. Precision 1 and values out of range fall to the default of 1.5.
double NestCellSize(int precision)
{
    switch (precision)
    {
    case 0:
        return 2.0;
    case 2:
        return 1.0;
    case 3:
        return 0.5;
    default:
        return 1.5;
    }
}

CNesting::CNesting(double spacingMM, double width, double height)
    : spacing(spacingMM), totalWidth(width), totalHeight(height)
{
}

CNesting::~CNesting() = default;

// Passes on half the spacing, the share of one part in the gap between two: a spacing of 3 gives
// 1.5 to each. It is read at this moment, so changing spacing later does not reach parts already
// added.
void CNesting::AddPart(const CCadObject* entity, double angle, int copies, const CString& label,
                       int labelKind)
{
    if (copies < 1 || !entity)
        return;
    parts.AddCopies(entity, spacing / 2, angle, copies, label, labelKind);
}

void CNesting::AddPartGroup(const CGVKCurves* entities, double angle, int copies, const CString& label,
                            int labelKind)
{
    if (copies < 1 || !entities)
        return;
    parts.AddCopiesOfContainer(entities, spacing / 2, angle, copies, label, labelKind);
}

// Chooses the cell size, allocates both rasters and sets up the mapping to millimetres. On FALSE
// rasterRect is empty, so Columns() and Rows() give 0. The comparisons are written as !(x > 0) so
// that NaN is refused too.
BOOL CNesting::BuildSheetRaster()
{
    sheetRaster.clear();
    rasterRect = CRect();
    if (!(totalWidth > 0.0) || !(totalHeight > 0.0) || !std::isfinite(totalWidth) ||
        !std::isfinite(totalHeight))
        return FALSE;
    double cell = NestCellSize(std::clamp(precision, 0, 3));
    // The cell shrinks to keep 50 cells a side and grows to keep within the budget; once
    // it grew, the budget wins over the 50 cells.
    bool grew = false;
    double columns = 0, rows = 0;
    // A 100 x 70 area at 1.5 gives 67 x 47 cells, so the cell shrinks to 1.2 and gives 84 x 59. A
    // 12000 x 12000 area at 1.5 gives 8001 x 8001, above the budget, and grows over 2.25 to 3.375
    // with 3556 x 3556. Without the grew flag a long narrow area could swing between both rules;
    // the guard ends the loop in any case.
    for (int guard = 0; guard < 400; ++guard)
    {
        columns = std::floor(totalWidth / cell) + 1;
        rows = std::floor(totalHeight / cell) + 1;
        if ((columns < 50 || rows < 50) && !grew)
        {
            cell *= 0.8;
            continue;
        }
        if (columns * rows > static_cast<double>(kMaxNestSheetCells))
        {
            cell *= 1.5;
            grew = true;
            continue;
        }
        break;
    }
    // The loop may also have ended by its guard, so the budget is checked again before any memory
    // is taken.
    if (columns * rows > static_cast<double>(kMaxNestSheetCells) || columns < 1 || rows < 1)
        return FALSE;
    cellSize = cell;
    // Has to be set before ClearSheetRaster, which gets its bounds from Columns() and Rows().
    rasterRect = CRect(0, 0, static_cast<int>(columns), static_cast<int>(rows));
    sheetRaster.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), background);
    sheetRasterByColumns.assign(sheetRaster.size(), background);
    // World y runs upwards, so top holds the height and bottom is 0.
    CRectD world;
    world.left = 0;
    world.top = totalHeight;
    world.right = totalWidth;
    world.bottom = 0;
    mapping = CViewMapping();
    mapping.ZoomToRect(rasterRect, world, 1, 0);
    ClearSheetRaster();
    return TRUE;
}

// Resets both rasters to free material, then marks the sheet borders as occupied, so a part whose
// pixels touch a border is refused. Run calls it after a pass to start on fresh sheets.
void CNesting::ClearSheetRaster()
{
    const int columns = Columns();
    const int rows = Rows();
    std::fill(sheetRaster.begin(), sheetRaster.end(), background);
    std::fill(sheetRasterByColumns.begin(), sheetRasterByColumns.end(), background);
    if (columns <= 0 || rows <= 0)
        return;
    // Drops points outside the raster. The division lines below need it: their last line falls at
    // x = columns or at y = -1, just beyond the edge.
    auto set = [&](int x, int y)
    {
        if (x >= 0 && x < columns && y >= 0 && y < rows)
            SetOccupied(x, y);
    };
    if (sheetColumns > 1)
        for (int i = 1; i <= sheetColumns; ++i)
        {
            // With 3 sheets and 601 columns the lines fall at 200, 400 and 601; the last is
            // dropped and the border loops below mark column 600 instead. The product is formed in
            // long long to avoid overflow.
            const int x = static_cast<int>(static_cast<long long>(i) * columns / sheetColumns);
            for (int y = 0; y < rows; ++y)
                set(x, y);
        }
    // Lines counted from the top row, as a device draws them.
    if (sheetRows > 1)
        for (int i = 1; i <= sheetRows; ++i)
        {
            const int top = static_cast<int>(static_cast<long long>(i) * rows / sheetRows);
            for (int x = 0; x < columns; ++x)
                set(x, rows - 1 - top);
        }
    for (int x = 0; x < columns; ++x)
    {
        set(x, 0);
        set(x, rows - 1);
    }
    for (int y = 0; y < rows; ++y)
    {
        set(0, y);
        set(columns - 1, y);
    }
}

// Writes both rasters, which must stay equal: the fit tests read the one by rows, while jumps up a
// column read the other. It does no bounds check, so callers make sure that x and y are inside.
void CNesting::SetOccupied(int x, int y)
{
    sheetRaster[static_cast<size_t>(y) * Columns() + x] = kOccupied;
    sheetRasterByColumns[static_cast<size_t>(x) * Rows() + y] = kOccupied;
}

// Returns some occupied pixel, not necessarily the lowest index, since the recent ones are tried
// first. The caller must keep the whole part inside the raster, because the offsets are not
// checked. The indexes in recent belong to one pixel list, so the upright and the turned list each
// need their own.
long long CNesting::FirstHit(const std::vector<int>& xs, const std::vector<int>& ys, int x, int y,
                             CRecentHits* recent) const
{
    const int columns = Columns();
    const BYTE* base = sheetRaster.data() + static_cast<size_t>(y) * columns + x;
    const size_t n = xs.size();
    for (int r = 0; r < kRecent; ++r)
    {
        const long long j = recent->index[r];
        if (j < 0 || static_cast<size_t>(j) >= n)
            continue;
        const size_t i = static_cast<size_t>(j);
        if (base[static_cast<size_t>(ys[i]) * columns + xs[i]] != background)
        {
            // Move to the front.
            for (int q = r; q > 0; --q)
                recent->index[q] = recent->index[q - 1];
            recent->index[0] = j;
            return j;
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (base[static_cast<size_t>(ys[i]) * columns + xs[i]] != background)
        {
            // This index was not among the recent ones, or the loop above would have returned it,
            // so it goes in front and the oldest drops out without creating a duplicate.
            for (int q = kRecent - 1; q > 0; --q)
                recent->index[q] = recent->index[q - 1];
            recent->index[0] = static_cast<long long>(i);
            return static_cast<long long>(i);
        }
    return -1;
}

// Looks for the next free byte with memchr; five occupied pixels followed by a free one give 5,
// and a run up to the edge gives the rest of the line. This works along a column only because
// sheetRasterByColumns stores a column contiguously.
int CNesting::OccupiedRun(int x, int y, bool upColumn) const
{
    const BYTE* p;
    int left;
    if (upColumn)
    {
        p = sheetRasterByColumns.data() + static_cast<size_t>(x) * Rows() + y;
        left = Rows() - y;
    }
    else
    {
        p = sheetRaster.data() + static_cast<size_t>(y) * Columns() + x;
        left = Columns() - x;
    }
    const void* free = std::memchr(p, background, static_cast<size_t>(left));
    const int run = free ? static_cast<int>(static_cast<const BYTE*>(free) - p) : left;
    // At least 1, so that a scan moves on even if the start pixel is free.
    return std::max(run, 1);
}

// Does no bounds check; FitsAt and FitsRotatedAt make sure that the part's width and height lie
// inside the raster first.
BOOL CNesting::FitsPixels(const std::vector<int>& xs, const std::vector<int>& ys, int x, int y) const
{
    const int columns = Columns();
    const BYTE* base = sheetRaster.data() + static_cast<size_t>(y) * columns + x;
    const size_t n = xs.size();
    for (size_t i = 0; i < n; ++i)
        if (base[static_cast<size_t>(ys[i]) * columns + xs[i]] != background)
            return FALSE;
    return TRUE;
}

BOOL CNesting::FitsAt(const CNestPart& part, int x, int y) const
{
    if (!part.pixels || x < 0 || y < 0 || x + part.pixels->width > Columns() ||
        y + part.pixels->height > Rows())
        return FALSE;
    return FitsPixels(part.pixels->occupiedX, part.pixels->occupiedY, x, y);
}

BOOL CNesting::FitsRotatedAt(const CNestPart& part, int x, int y) const
{
    if (!part.pixels || x < 0 || y < 0 || x + part.pixels->width > Columns() ||
        y + part.pixels->height > Rows())
        return FALSE;
    return FitsPixels(part.pixels->occupiedXRot, part.pixels->occupiedYRot, x, y);
}

// Clips to the raster, so painting a part that reaches over the edge marks just the pixels inside.
void CNesting::PaintPixels(const std::vector<int>& xs, const std::vector<int>& ys, int x, int y)
{
    const int columns = Columns();
    const int rows = Rows();
    for (size_t i = 0; i < xs.size(); ++i)
    {
        const int px = x + xs[i];
        const int py = y + ys[i];
        if (px >= 0 && px < columns && py >= 0 && py < rows)
            SetOccupied(px, py);
    }
}

void CNesting::PaintPart(const CNestPart& part, int x, int y)
{
    if (part.pixels)
        PaintPixels(part.pixels->occupiedX, part.pixels->occupiedY, x, y);
}

void CNesting::PaintPartRotated(const CNestPart& part, int x, int y)
{
    if (part.pixels)
        PaintPixels(part.pixels->occupiedXRot, part.pixels->occupiedYRot, x, y);
}

// Stores the result in millimetres and the pass for BuildDrawings. The field rotated must be set
// before the call. A turned part adds half a turn to its label angles on top of what they hold, so
// a second call for the same part would turn them again.
void CNesting::Place(CNestPart& part, int x, int y, int passIndex)
{
    part.x = mapping.ToWorldX(x);
    // Raster row 0 is at the bottom, while the mapping counts device rows from the top, hence
    // Rows() - y.
    part.y = mapping.ToWorldY(Rows() - y);
    part.placed = 1;
    part.pass = passIndex;
    if (part.rotated)
        for (CCadObject* o : *part.outline)
            SetLabelAngle(o, GetLabelAngle(*o) + kPi);
}

// Places the parts greedily in list order, each at the first position of the scan that fits, and
// opens a new pass while the last one placed something. It returns 1 even when no sheet raster
// could be built; the parts are then left unplaced.
int CNesting::Run()
{
    // A small spacing needs small cells: a spacing of 1.0 with precision 0 is raised to 2, so the
    // cell starts at 1.0 instead of 2.0. A higher precision that was already chosen is kept.
    if (spacing < 1.1)
        precision = std::max(precision, 2);
    else if (spacing < 1.7)
        precision = std::max(precision, 1);
    // The order fixed here decides which part gets the free room first.
    parts.SortByArea();
    const int count = parts.GetSize();
    if (!BuildSheetRaster())
    {
        parts.FreeAllRasters();
        return 1;
    }
    const CString text = LoadResString(64479);
    std::unique_ptr<CModelProgress> progress = MakeModelProgress(FormatString(text.GetString(), 1), true);
    auto step = [&](int i) { StepModelProgress(progress.get(), i, count + 1); };
    // Needs the final cell size and the raster size, so it has to follow BuildSheetRaster.
    parts.RasteriseAll(cellSize, partInPart ? FALSE : TRUE, Columns(), Rows(), placement, step);
    // The turned pixels come with the upright ones: phase 2 has nothing left to do.
    if (progress)
        progress->SetText(FormatString(text.GetString(), 3).GetString());

    // Copies of one group share their pixels: a copy need not try the positions before
    // the one where the copy before it went (or failed) in the same pass, since the
    // material only fills up during a pass.
    std::unordered_map<int, long long> resume;
    int pass = 0;
    int placedThisPass = 0;
    do
    {
        placedThisPass = 0;
        // Positions remembered from the last pass mean nothing on emptied sheets.
        resume.clear();
        for (int i = 0; i < count; ++i)
        {
            StepModelProgress(progress.get(), i, count + 1);
            CNestPart& part = *parts.GetAt(i);
            if (part.placed || !part.pixels)
                continue;
            const ScanOrder scan{placement, Columns() - part.pixels->width, Rows() - part.pixels->height};
            const long long n = scan.Count();
            long long k = 0;
            // Group 0 has no shared pixels to rely on and scans from the start.
            if (part.copyGroup != 0)
                if (auto it = resume.find(part.copyGroup); it != resume.end())
                    k = it->second;
            // A failed test tells how far the scan may jump: the pixel that hit stays on
            // occupied material while the run of occupied pixels after it lasts.
            const bool upColumn = placement == 1 || placement == 3;
            // Length of one scan line, the number of k values before the scan turns to the next
            // row or column.
            const long long inner = upColumn ? scan.freeRows : scan.freeColumns;
            const CNestPixels& px = *part.pixels;
            CRecentHits recent, recentRot;
            while (k < n)
            {
                int x = 0, y = 0;
                scan.At(k, &x, &y);
                int rotated = -1;
                const long long hit = FirstHit(px.occupiedX, px.occupiedY, x, y, &recent);
                int skip = 1;
                if (hit < 0)
                    rotated = 0;
                else
                {
                    skip = OccupiedRun(x + px.occupiedX[static_cast<size_t>(hit)],
                                       y + px.occupiedY[static_cast<size_t>(hit)], upColumn);
                    if (rotate180)
                    {
                        const long long hitRot = FirstHit(px.occupiedXRot, px.occupiedYRot, x, y, &recentRot);
                        if (hitRot < 0)
                            rotated = 1;
                        else
                            skip =
                                std::min(skip, OccupiedRun(x + px.occupiedXRot[static_cast<size_t>(hitRot)],
                                                           y + px.occupiedYRot[static_cast<size_t>(hitRot)],
                                                           upColumn));
                    }
                }
                if (rotated < 0)
                {
                    const long long at = k % inner;
                    // A jump must not cross into the next line, where the run says nothing. With
                    // 100 positions per line, k = 240 and skip = 10 lead to 250, but k = 295 leads
                    // to 300, the start of the next line.
                    k = at + skip >= inner ? (k / inner + 1) * inner : k + skip;
                    continue;
                }
                // Set before Place, which reads it to turn the labels.
                part.rotated = rotated;
                Place(part, x, y, pass);
                if (rotated)
                    PaintPartRotated(part, x, y);
                else
                    PaintPart(part, x, y);
                ++placedThisPass;
                break;
            }
            if (part.copyGroup != 0)
                resume[part.copyGroup] = k;
        }
        ClearSheetRaster();
        ++pass;
    } while (placedThisPass > 0);
    // The passes stay for BuildDrawings: a part never placed keeps pass -1.
    parts.FreeAllRasters();
    // PixelAt and the fit tests must not be used from here on until BuildSheetRaster has run
    // again, although Columns() and Rows() still return the old size.
    sheetRaster.clear();
    sheetRaster.shrink_to_fit();
    sheetRasterByColumns.clear();
    sheetRasterByColumns.shrink_to_fit();
    return 1;
}

namespace
{
// Returns the index of an existing layer of that name, so equal names for parts and labels share
// one layer.
int AddLayer(CCadLayers* layers, const CString& name)
{
    BOOL found = FALSE;
    const int index = layers->FindByName(name, &found);
    if (found)
        return index;
    return layers->Add(CCadLayer(name), FALSE);
}

CCadObject* AddLine(CGVKCurves* c, double x1, double y1, double x2, double y2, int layer)
{
    CCadObject* o = c->AddNew();
    o->SetLineSegment(x1, y1, x2, y2);
    o->SetLayer(static_cast<short>(layer));
    return o;
}
} // namespace

// Adds one drawing per pass, with the frame, the sheet lines, the parts and, if wanted, their
// labels. It copies the outlines and leaves pass and rotated alone, so it can be called again for
// the same result.
int CNesting::BuildDrawings(CCadDrawingList* drawings, const CString& partsLayer, const CString& labelsLayer,
                            BOOL drawLabels, const CTextStyle* textStyle)
{
    if (!drawings)
        return 1;
    const CTextStyle style = textStyle ? *textStyle : CTextStyle();
    const int count = parts.GetSize();
    for (int i = 0; i < count; ++i)
        parts.GetAt(i)->placed = 0;
    // Run numbers its passes without gaps from 0, so the first k without a part ends the loop.
    // Parts with pass -1 match no k and get no drawing.
    for (int k = 0;; ++k)
    {
        CGVKCurves* c = nullptr;
        int layerP = 0, layerL = 0;
        for (int i = 0; i < count; ++i)
        {
            CNestPart& part = *parts.GetAt(i);
            if (part.placed || part.pass != k)
                continue;
            part.placed = 1;
            // The drawing is created with the first part of the pass, so the closing empty round
            // adds none.
            if (!c)
            {
                CCadDrawing* d = drawings->AddNew();
                d->SetCurves(CString(), std::make_unique<CGVKCurves>());
                c = d->GetCurves();
                CCadLayers* layers = c->GetLayers();
                layerP = AddLayer(layers, partsLayer);
                layerL = drawLabels ? AddLayer(layers, labelsLayer) : layerP;
                const int layerG = AddLayer(layers, "GridLayer_Reserved");
                if (CCadLayer* g = layers->GetAt(layerG))
                {
                    // Drawn, but neither picked nor edited.
                    g->add = 0;
                    g->select = 0;
                    g->snap = 0;
                }
                CCadObject* frame = c->AddNew();
                frame->SetRectangle(MakeVertex(0, 0), totalWidth, totalHeight, 0.0, 0.0);
                frame->SetLayer(static_cast<short>(layerG));
                if (sheetColumns > 1)
                    for (int s = 1; s <= sheetColumns; ++s)
                    {
                        const double x = s * totalWidth / sheetColumns;
                        AddLine(c, x, 0, x, totalHeight, layerG);
                    }
                if (sheetRows > 1)
                    for (int s = 1; s <= sheetRows; ++s)
                    {
                        const double y = s * totalHeight / sheetRows;
                        AddLine(c, 0, y, totalWidth, y, layerG);
                    }
            }
            CRectD oe;
            // The centre of the whole outline is the pivot for its objects, which keeps a group
            // together when it is turned.
            part.outline->RecalcExtents(FALSE);
            oe = part.outline->extents;
            for (const CCadObject* src : *part.outline)
            {
                CCadObject* e = c->GetAt(c->AddCopy(src, nullptr, kCurrentLayer));
                if (part.rotated)
                    e->Rotate(oe.CenterPoint(), kPi);
                // The move follows the turn, because the pivot is in the outline's own
                // coordinates.
                e->Move(part.x, part.y);
                e->SetLayer(static_cast<short>(layerP));
                if (!drawLabels || e->name.IsEmpty())
                    continue;
                CRectD ex;
                e->GetExtents(&ex);
                const double h = style.height;
                VERTEX at = MakeVertex(0, 0);
                switch (part.labelKind)
                {
                case 0:
                    at = GetRegionInnerPoint(e);
                    break;
                case 1:
                    // Kind 1 puts the text into the upper left corner: left 10, top 50 and height
                    // 5 give (13, 42). On a turned part the text runs the other way, so it starts
                    // from the opposite corner.
                    at = part.rotated ? MakeVertex(ex.right - 3, ex.bottom + h + 3)
                                      : MakeVertex(ex.left + 3, ex.top - h - 3);
                    break;
                case 2:
                    at = part.rotated ? MakeVertex(ex.right - 3, ex.top - 3)
                                      : MakeVertex(ex.left + 3, ex.bottom + 3);
                    break;
                default:
                    break;
                }
                const CString labelText = e->name;
                const double angle = GetLabelAngle(*e);
                const int labelledId = e->id;
                CCadObject* t = c->AddNew();
                t->SetText(labelText, at, angle, 0.0, 2, h, style);
                t->SetLayer(static_cast<short>(layerL));
                // Ties the text to the object it names by that object's id.
                t->links[3] = labelledId;
                // The CAM document engraves the texts that carry the mark.
                SetLabelMark(t, 1);
            }
        }
        if (!c)
            break;
        c->RecalcExtents(FALSE);
    }
    return 1;
}
