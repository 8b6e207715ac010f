/*
 * Turns each part into the set of grid pixels it occupies, so that a nesting engine can test fits
 * on whole cells. An add call creates the copies under one new group number, fills each outline,
 * then turns it, labels it and shifts it to its start position. Rasterising grows that outline by
 * half the spacing, paints it into a grey image and lists the dark pixels, upright and turned by
 * half a turn. The shift must come before the raster, and the group number is what lets later
 * copies reuse the first one's pixels.
 */
#include "nesting/NestPart.h"
#include "nesting/NestLabels.h"

#include "core/ViewMapping.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"

#include <QImage>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace
{
constexpr double kPi = 3.14159265358979323846;

bool IsFiniteRect(const CRectD& r)
{
    return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top) && std::isfinite(r.bottom);
}
// The order the fit test reads the pixels in, which meets what a scan order placed first
// soonest: the leading line across the scan (left column; bottom row for the left side;
// right column for the right side), then every eighth line, then the others, so that an
// obstacle inside the part is met after an eighth of its pixels.
template <class Occupied>
void ListForScan(const Occupied& occupied, int width, int height, int placement, size_t count,
                 std::vector<int>* xs, std::vector<int>* ys)
{
    const bool byRows = placement == 1;
    const int lines = byRows ? height : width;
    const int along = byRows ? width : height;
    xs->clear();
    ys->clear();
    xs->reserve(count);
    ys->reserve(count);
    for (int group = 0; group < 2; ++group)
        for (int l = 0; l < lines; ++l)
        {
            // Group 0 takes the lines divisible by 8, group 1 the rest, so each line is visited
            // once. With 20 lines the order is 0, 8, 16, then 1 to 7, 9 to 15 and 17 to 19;
            // placement 3 mirrors it to 19, 11, 3 and so on.
            if ((l % 8 == 0) != (group == 0))
                continue;
            const int line = placement == 3 ? lines - 1 - l : l;
            for (int a = 0; a < along; ++a)
            {
                // Row 0 is the bottom, so placement 2 walks each column from the top down.
                const int pos = placement == 2 ? along - 1 - a : a;
                const int x = byRows ? pos : line;
                const int y = byRows ? line : pos;
                if (occupied(x, y))
                {
                    xs->push_back(x);
                    ys->push_back(y);
                }
            }
        }
}
} // namespace

CNestPart::CNestPart() : outline(std::make_unique<CGVKCurves>()) {}

// Defined here because the unique_ptr needs the complete CGVKCurves to delete it; the header only
// declares that class.
CNestPart::~CNestPart() = default;

void CNestPart::SetFromEntity(const CCadObject* entity)
{
    outline->DeleteContents();
    if (entity)
        outline->AddCopy(entity, nullptr, kCurrentLayer);
}

void CNestPart::SetFromContainer(const CGVKCurves* entities)
{
    outline->DeleteContents();
    if (!entities)
        return;
    for (const CCadObject* o : *entities)
        outline->AddCopy(o, nullptr, kCurrentLayer);
}

// Expects the outline and halfSpacing to be set already. The turn comes first, since the area and
// the final shift both depend on the turned extents.
void CNestPart::Prepare(double angle, const CString& label, int kind)
{
    CRectD e;
    outline->RecalcExtents(FALSE);
    e = outline->extents;
    if (std::fabs(angle) > 1e-7 && IsFiniteRect(e))
    {
        outline->RotateAll(e.CenterPoint(), angle);
        outline->RecalcExtents(FALSE);
        e = outline->extents;
    }
    for (CCadObject* o : *outline)
        SetLabelAngle(o, angle);
    // This is the area of the bounding box, not of the shape. A non-finite value becomes 0, which
    // keeps the comparisons in SortByArea consistent.
    area = e.Width() * e.Height();
    if (!std::isfinite(area))
        area = 0.0;
    if (!label.IsEmpty())
    {
        labelKind = kind;
        const int n = outline->GetSize();
        // A single entity takes the label as it is; three entities labelled "F-3" become "F-3a",
        // "F-3b" and "F-3c".
        for (int i = 0; i < n; ++i)
            outline->GetAt(i)->name = n == 1 ? label : FormatString("%s%c", label.GetString(), 'a' + i % 26);
    }
    if (IsFiniteRect(e))
    {
        // With halfSpacing 5 and a left edge at 30 the part moves by -25, so its left edge lands
        // on 5 and the outline grown by 5 starts at about 0.
        outline->MoveAll(halfSpacing - e.left, halfSpacing - e.bottom);
        outline->RecalcExtents(FALSE);
    }
}

BOOL CNestPart::Rasterise(double cell, BOOL fillHoles, int maxColumns, int maxRows, int placement)
{
    cellSize = cell;
    // The old state is cleared before the first check, so every early return leaves the part
    // without a raster. The negated comparison also turns away a NaN cell size.
    placed = 0;
    pixels.reset();
    if (!(cell > 0.0))
        return FALSE;
    // The source: the outline, holes filled unless smaller parts may go into them.
    CGVKCurves source;
    for (const CCadObject* o : *outline)
    {
        // Holes are removed from a copy, so the part's own outline keeps them.
        CCadObject* c = source.AddNew();
        c->Copy(*o);
        if (fillHoles && c->GetType() == CAD_OBJ_REGION)
            while (c->GetRegionHoleCount() > 0)
                c->RemoveRegionHole(c->GetRegionHoleCount() - 1);
    }
    CGVKCurves grown;
    grown.AddGeosBuffer(&source, halfSpacing, 8, FALSE);
    // Runs backwards so that a removal does not shift the indices still to be visited.
    for (int i = grown.GetSize() - 1; i >= 0; --i)
        if (grown.GetAt(i)->GetType() != CAD_OBJ_REGION)
            grown.RemoveAt(i);
    if (grown.GetSize() == 0)
        return FALSE;
    grown.RecalcExtents(FALSE);
    const CRectD e = grown.extents;
    if (!IsFiniteRect(e) || e.Width() <= 0.0 || e.Height() <= 0.0)
        return FALSE;
    // A width of 100 at cell 0.5 gives 201 columns, which passes only if maxColumns is at least
    // 202. The limits are tested as doubles, so a huge count is refused before the conversion to
    // int could overflow.
    const double columnsD = std::floor(e.Width() / cell) + 1;
    const double rowsD = std::floor(e.Height() / cell) + 1;
    // What cannot go on the material is not rasterised at all.
    if (columnsD >= maxColumns || rowsD >= maxRows || columnsD * rowsD > kMaxNestRasterCells)
        return FALSE;
    const int columns = static_cast<int>(columnsD);
    const int rows = static_cast<int>(rowsD);
    QImage image(columns, rows, QImage::Format_Grayscale8);
    if (image.isNull())
        return FALSE;
    // 255 means empty; any other value counts as occupied.
    image.fill(255);
    CViewMapping m;
    m.ZoomToRect(CRect(0, 0, columns, rows), e, 1, 0);
    {
        // Every region filled and outlined with a one-pixel pen, however small it is.
        CPainterSink sink(&image);
        QPainter& p = sink.Painter();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setTransform(QTransform(m.scaleX, 0, 0, m.scaleY, -m.originX * m.scaleX, -m.originY * m.scaleY));
        // Width 0 is a cosmetic pen in Qt: it stays one pixel wide whatever the transform, where a
        // width in drawing units would scale with it.
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::black);
        for (CCadObject* o : grown)
            p.drawPath(o->GetRegionPath());
    }
    auto px = std::make_shared<CNestPixels>();
    px->width = columns;
    px->height = rows;
    // Row 0 at the bottom; the turned raster reads the image from the opposite corner.
    auto occupied = [&](int x, int y) { return image.constScanLine(rows - 1 - y)[x] != 255; };
    // In a raster of 10 by 6, turned pixel (0, 0) reads column 9 of the top image line, which is
    // upright pixel (9, 5).
    auto occupiedRot = [&](int x, int y) { return image.constScanLine(y)[columns - 1 - x] != 255; };
    size_t count = 0;
    for (int y = 0; y < rows; ++y)
    {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < columns; ++x)
            count += line[x] != 255;
    }
    // A part that has a raster therefore has at least one occupied pixel.
    if (count == 0)
        return FALSE;
    ListForScan(occupied, columns, rows, placement, count, &px->occupiedX, &px->occupiedY);
    ListForScan(occupiedRot, columns, rows, placement, count, &px->occupiedXRot, &px->occupiedYRot);
    pixels = std::move(px);
    return TRUE;
}

// The returned pointer stays valid while the list grows or is sorted, because only the owning
// pointers move.
CNestPart* CNestPartList::Append(double halfSpacing, int group)
{
    m_parts.push_back(std::make_unique<CNestPart>());
    CNestPart* p = m_parts.back().get();
    p->halfSpacing = halfSpacing;
    p->copyGroup = group;
    return p;
}

void CNestPartList::AddCopies(const CCadObject* entity, double halfSpacing, double angle, int copies,
                              const CString& label, int labelKind)
{
    // Incremented before use, so the first group is 1 and 0 stays free for "no group".
    const int group = ++m_lastGroup;
    for (int i = 0; i < copies; ++i)
    {
        CNestPart* p = Append(halfSpacing, group);
        p->SetFromEntity(entity);
        p->Prepare(angle, label, labelKind);
    }
}

void CNestPartList::AddCopiesOfContainer(const CGVKCurves* entities, double halfSpacing, double angle,
                                         int copies, const CString& label, int labelKind)
{
    const int group = ++m_lastGroup;
    for (int i = 0; i < copies; ++i)
    {
        CNestPart* p = Append(halfSpacing, group);
        p->SetFromContainer(entities);
        p->Prepare(angle, label, labelKind);
    }
}

// Compares elements a gap apart and halves the gap only after a pass without swaps. The last pass,
// at gap 1, thus proves that no neighbours are out of order.
void CNestPartList::SortByArea()
{
    const int count = GetSize();
    int gap = count / 2;
    while (gap > 0)
    {
        bool swapped = false;
        for (int i = 0; i + gap < count; ++i)
        {
            if (m_parts[static_cast<size_t>(i)]->area < m_parts[static_cast<size_t>(i + gap)]->area)
            {
                std::swap(m_parts[static_cast<size_t>(i)], m_parts[static_cast<size_t>(i + gap)]);
                swapped = true;
            }
        }
        if (!swapped)
            gap /= 2;
    }
}

int CNestPartList::RasteriseAll(double cell, BOOL fillHoles, int maxColumns, int maxRows, int placement,
                                const std::function<void(int)>& step)
{
    int made = 0;
    // A copy takes the raster of the first copy of its group: the same pixels.
    std::unordered_map<int, const CNestPart*> first;
    for (int i = 0; i < GetSize(); ++i)
    {
        if (step)
            step(i);
        CNestPart* p = GetAt(i);
        // Sharing relies on a group having the same outline, angle and spacing, as the add calls
        // ensure. After sorting, whichever copy comes first makes the raster.
        auto it = p->copyGroup != 0 ? first.find(p->copyGroup) : first.end();
        if (it != first.end())
        {
            p->cellSize = cell;
            p->placed = 0;
            // If the first copy got no raster, the null is shared too and the attempt is not
            // repeated for the others.
            p->pixels = it->second->pixels;
        }
        else
        {
            p->Rasterise(cell, fillHoles, maxColumns, maxRows, placement);
            if (p->copyGroup != 0)
                first.emplace(p->copyGroup, p);
        }
        made += p->HasRaster() ? 1 : 0;
    }
    return made;
}

void CNestPartList::FreeAllRasters()
{
    for (auto& p : m_parts)
    {
        // Shared pixels are released when the last copy holding them lets go.
        p->FreeRasters();
        p->placed = 0;
    }
}
