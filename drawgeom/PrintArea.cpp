/*
 * Stores, outlines, tiles and draws print areas, entities whose CPrintAreaData holds paper size,
 * scale, position and printer settings. UpdatePrintArea turns that data into the outline curve and
 * drops the page tiles; DrawPrintArea has BuildPrintTiles make them again when they are to be
 * shown and the container is empty. Paper lengths are in millimetres and pass through
 * ToDrawingScale to become drawing lengths. Which area is current is settled in two places:
 * UpdatePrintAreas over a list, and DrawPrintArea during a pass with showPrintArea off, by way of
 * dc->currentAreaId.
 */
#include "drawgeom/PrintArea.h"

#include "core/FileString.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/PrintTiling.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadObject.h"
#include "drawing/CurveDataRecordBody.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/Exception.h"
#include "platform/gdi/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "styles/StyleIO.h"

#include <QPageSize>

#include <cmath>
#include <cstring>

namespace
{
// Byte offsets of 16-bit fields, laid out as in the Windows DEVMODEA structure. The block is
// stored in files as raw bytes, so these offsets are part of the file format.
constexpr int kOrientation = 44;
constexpr int kPaperSize = 46;
constexpr int kPaperLength = 48;
constexpr int kPaperWidth = 50;
constexpr int kCopies = 54;

// Bytes of a body with empty strings: six string lengths and the fixed fields.
constexpr ULONGLONG kFixedBodyBytes = 5 * 4 + 3 + 1 + 16 + 16 + 8 + 2 + 48 + 3 + 148 + 1 + 4 + 16 + 1;

// Checks the length prefix against the bytes left before the string is read, so a damaged length
// raises the invalid-file exception here instead of starting an oversized read.
CString ReadBodyString(CFile& f)
{
    std::int32_t n = ReadInt32(f);
    if (n < 0 || static_cast<ULONGLONG>(n) > BytesLeft(f))
        throw CFileException(CFileException::invalidFile, 0, f.GetFilePath());
    // Steps back over the 4-byte length, because ReadCFileString reads it again itself.
    f.Seek(-4, CFile::current);
    return ReadCFileString(&f);
}
} // namespace

// Joins two bytes, low byte first, and sign-extends the result: 09 00 gives 9, FF FF gives -1. The
// offset is not checked.
int CPrinterSettingsRecord::Short(int offset) const
{
    return static_cast<std::int16_t>(bytes[static_cast<size_t>(offset)] |
                                     bytes[static_cast<size_t>(offset) + 1] << 8);
}

// Keeps the low 16 bits, so a value above 32767 comes back from Short as negative: 40000 reads as
// -25536.
void CPrinterSettingsRecord::SetShort(int offset, int value)
{
    bytes[static_cast<size_t>(offset)] = static_cast<BYTE>(value & 0xFF);
    bytes[static_cast<size_t>(offset) + 1] = static_cast<BYTE>((value >> 8) & 0xFF);
}

int CPrinterSettingsRecord::GetOrientation() const
{
    return Short(kOrientation);
}
void CPrinterSettingsRecord::SetOrientation(int o)
{
    SetShort(kOrientation, o);
}
int CPrinterSettingsRecord::GetPaperSize() const
{
    return Short(kPaperSize);
}
int CPrinterSettingsRecord::GetPaperLength() const
{
    return Short(kPaperLength);
}
int CPrinterSettingsRecord::GetPaperWidth() const
{
    return Short(kPaperWidth);
}
int CPrinterSettingsRecord::GetCopies() const
{
    return Short(kCopies);
}
// Length and width are in tenths of a millimetre. When both are positive, ToPageLayout goes by
// them and ignores paperSize.
void CPrinterSettingsRecord::SetPaper(int paperSize, int length, int width)
{
    SetShort(kPaperSize, paperSize);
    SetShort(kPaperLength, length);
    SetShort(kPaperWidth, width);
}

namespace
{
constexpr int kDeviceName = 0;
constexpr int kPrintQuality = 58;
constexpr int kColor = 60;
constexpr int kFormName = 70;
constexpr int kNameBytes = 32;
} // namespace

// The name may fill its 32 bytes without a terminator, so the search for the end is bounded by the
// field.
CString CPrinterSettingsRecord::GetDeviceName() const
{
    const char* p = reinterpret_cast<const char*>(bytes.data() + kDeviceName);
    return CString(p, static_cast<int>(strnlen(p, kNameBytes)));
}

// Clearing the field first removes the tail of a longer old name, and copying at most 31 bytes
// leaves a terminating zero. Null just clears the name.
void CPrinterSettingsRecord::SetDeviceName(const char* name)
{
    std::memset(bytes.data() + kDeviceName, 0, kNameBytes);
    if (name)
        std::memcpy(bytes.data() + kDeviceName, name, strnlen(name, kNameBytes - 1));
}

CString CPrinterSettingsRecord::GetFormName() const
{
    const char* p = reinterpret_cast<const char*>(bytes.data() + kFormName);
    return CString(p, static_cast<int>(strnlen(p, kNameBytes)));
}

// Follows the same rule as SetDeviceName: at most 31 bytes over a cleared field, and null empties
// it.
void CPrinterSettingsRecord::SetFormName(const char* name)
{
    std::memset(bytes.data() + kFormName, 0, kNameBytes);
    if (name)
        std::memcpy(bytes.data() + kFormName, name, strnlen(name, kNameBytes - 1));
}

int CPrinterSettingsRecord::GetPrintQuality() const
{
    return Short(kPrintQuality);
}
void CPrinterSettingsRecord::SetPrintQuality(int quality)
{
    SetShort(kPrintQuality, quality);
}
int CPrinterSettingsRecord::GetColor() const
{
    return Short(kColor);
}
void CPrinterSettingsRecord::SetColor(int color)
{
    SetShort(kColor, color);
}

// Leaves bytes 0 to 43 alone, so this record keeps its own device name while taking over the
// other's paper, copies, quality and colour. The three copies meet end to end: 44 to 69, 70 to
// 101, 102 to 115.
void CPrinterSettingsRecord::CopyPrinterFields(const CPrinterSettingsRecord& from)
{
    // Orientation (44) to collation (68), then the form name, log pixels (102) and the
    // bits-per-pixel, pixel width and pixel height (104 to 116).
    std::memcpy(bytes.data() + kOrientation, from.bytes.data() + kOrientation, 70 - kOrientation);
    std::memcpy(bytes.data() + kFormName, from.bytes.data() + kFormName, kNameBytes);
    std::memcpy(bytes.data() + 102, from.bytes.data() + 102, 116 - 102);
}

// Explicit dimensions come first, then the paper code, where 1 is Letter and other values fall
// back to A4. Margins are zero.
QPageLayout CPrinterSettingsRecord::ToPageLayout() const
{
    QPageSize size;
    // Tenths of a millimetre become millimetres: width 2100 and length 2970 give 210 x 297, which
    // QPageSize matches to A4 by itself.
    if (GetPaperWidth() > 0 && GetPaperLength() > 0)
        size = QPageSize(QSizeF(GetPaperWidth() / 10.0, GetPaperLength() / 10.0), QPageSize::Millimeter);
    else if (GetPaperSize() == 1)
        size = QPageSize(QPageSize::Letter);
    else
        size = QPageSize(QPageSize::A4);
    return QPageLayout(size, GetOrientation() == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

// Inverse of ToPageLayout. A4 is stored as code 9 with length 2970 and width 2100; sizes other
// than Letter and A4 get code 256 and are recovered from their dimensions.
void CPrinterSettingsRecord::FromPageLayout(const QPageLayout& layout)
{
    // pageSize() does not turn with the orientation, so the stored width and length stay those of
    // the upright sheet, and the orientation is kept apart.
    QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    SetPaper(layout.pageSize().id() == QPageSize::Letter ? 1
             : layout.pageSize().id() == QPageSize::A4   ? 9
                                                         : 256,
             static_cast<int>(std::lround(mm.height() * 10)), static_cast<int>(std::lround(mm.width() * 10)));
    SetOrientation(layout.orientation() == QPageLayout::Landscape ? 2 : 1);
}

CPrintAreaData::CPrintAreaData()
    : name(LoadResString(63266)), description(LoadResString(63923)), tiles(std::make_unique<CGVKCurves>())
{
}

// Empties the container but keeps it. DrawPrintArea takes an empty container as the sign to build
// the tiles again, so call this after changing paper, margins, overlap or rotation.
void CPrintAreaData::DropDisplayCaches()
{
    if (tiles)
        tiles->DeleteContents();
}

// Defined here because deleting the tiles needs the full CGVKCurves type, which this file
// includes.
CPrintAreaData::~CPrintAreaData() = default;

CPrintAreaData::CPrintAreaData(const CPrintAreaData& other) : CCadObjectData(other)
{
    Copy(other);
}

std::unique_ptr<CCadObjectData> CPrintAreaData::Clone() const
{
    return std::make_unique<CPrintAreaData>(*this);
}

// The copy constructor and Read both end here, so a new field has to be added to this list or
// clones and loaded areas lose it.
void CPrintAreaData::Copy(const CPrintAreaData& o)
{
    // Needed for more than speed: further down, tiles is replaced by an empty container, which on
    // self-copy would throw away the source.
    if (&o == this)
        return;
    name = o.name;
    description = o.description;
    flag = o.flag;
    fitExtents = o.fitExtents;
    current = o.current;
    formatName = o.formatName;
    spareByte = o.spareByte;
    paperWidth = o.paperWidth;
    paperHeight = o.paperHeight;
    centre = o.centre;
    rotation = o.rotation;
    clip = o.clip;
    centred = o.centred;
    leftMargin = o.leftMargin;
    bottomMargin = o.bottomMargin;
    scale = o.scale;
    paperScale = o.paperScale;
    overlapX = o.overlapX;
    overlapY = o.overlapY;
    fanfold = o.fanfold;
    tileMarkers = o.tileMarkers;
    firstCellTopLeft = o.firstCellTopLeft;
    printerSettings = o.printerSettings;
    rasterOutput = o.rasterOutput;
    rasterFileName = o.rasterFileName;
    rasterFileType = o.rasterFileType;
    rasterColors = o.rasterColors;
    rasterDpi = o.rasterDpi;
    rasterMarginX = o.rasterMarginX;
    rasterMarginY = o.rasterMarginY;
    forceBlack = o.forceBlack;
    // A fresh container gives each area its own tiles; sharing them would let one area's
    // DropDisplayCaches empty the other's.
    tiles = std::make_unique<CGVKCurves>();
    if (o.tiles)
        tiles->Copy(*o.tiles);
}

// The body has no tags or field sizes, so the order and widths here must match Read exactly. The
// tiles are not written, as they can be rebuilt from the other fields.
void CPrintAreaData::Write(CFile& f) const
{
    WriteCFileString(&f, name);
    WriteCFileString(&f, description);
    WriteByte(f, flag);
    WriteByte(f, fitExtents);
    WriteByte(f, current);
    WriteCFileString(&f, formatName);
    WriteByte(f, spareByte);
    WriteDouble(f, paperWidth);
    WriteDouble(f, paperHeight);
    WriteDouble(f, centre.x);
    WriteDouble(f, centre.y);
    WriteDouble(f, rotation);
    WriteByte(f, clip);
    WriteByte(f, centred);
    WriteDouble(f, leftMargin);
    WriteDouble(f, bottomMargin);
    WriteDouble(f, scale);
    WriteDouble(f, paperScale);
    WriteDouble(f, overlapX);
    WriteDouble(f, overlapY);
    WriteByte(f, fanfold);
    WriteByte(f, tileMarkers);
    WriteByte(f, firstCellTopLeft);
    f.Write(printerSettings.bytes.data(), CPrinterSettingsRecord::kSize);
    WriteByte(f, rasterOutput);
    WriteCFileString(&f, rasterFileName);
    WriteCFileString(&f, rasterFileType);
    WriteLE(f, rasterColors);
    WriteLE(f, rasterDpi);
    WriteDouble(f, rasterMarginX);
    WriteDouble(f, rasterMarginY);
    WriteByte(f, forceBlack);
}

// Fills a temporary and copies it over at the end, so an exception on the way leaves this area
// unchanged.
void CPrintAreaData::Read(CFile& f)
{
    // Rejects a body too short even with empty strings. The strings add bytes of their own, so
    // ReadBodyString checks each of them again.
    if (BytesLeft(f) < kFixedBodyBytes)
        throw CFileException(CFileException::invalidFile, 0, f.GetFilePath());
    CPrintAreaData r;
    r.name = ReadBodyString(f);
    r.description = ReadBodyString(f);
    r.flag = ReadByte(f);
    r.fitExtents = ReadByte(f);
    r.current = ReadByte(f);
    r.formatName = ReadBodyString(f);
    r.spareByte = ReadByte(f);
    r.paperWidth = ReadDouble(f);
    r.paperHeight = ReadDouble(f);
    r.centre.x = ReadDouble(f);
    r.centre.y = ReadDouble(f);
    r.rotation = ReadDouble(f);
    r.clip = ReadByte(f);
    r.centred = ReadByte(f);
    r.leftMargin = ReadDouble(f);
    r.bottomMargin = ReadDouble(f);
    r.scale = ReadDouble(f);
    r.paperScale = ReadDouble(f);
    r.overlapX = ReadDouble(f);
    r.overlapY = ReadDouble(f);
    r.fanfold = ReadByte(f);
    r.tileMarkers = ReadByte(f);
    r.firstCellTopLeft = ReadByte(f);
    ReadExact(f, r.printerSettings.bytes.data(), CPrinterSettingsRecord::kSize);
    r.rasterOutput = ReadByte(f);
    r.rasterFileName = ReadBodyString(f);
    r.rasterFileType = ReadBodyString(f);
    r.rasterColors = ReadLE<std::int16_t>(f);
    r.rasterDpi = ReadLE<std::int16_t>(f);
    r.rasterMarginX = ReadDouble(f);
    r.rasterMarginY = ReadDouble(f);
    r.forceBlack = ReadByte(f);
    // The temporary has no tiles, so this also discards those built from the old data.
    Copy(r);
}

const CadRecordBody kPrintAreaRecordBody = CurveAndDataBody<CPrintAreaData, CAD_OBJ_PRINT_AREA>();

// Turns a paper length into drawing units: with paperScale 1000 and scale 50, 200 mm becomes 200 /
// 1000 * 50 = 10. paperScale must not be zero.
double CPrintAreaData::ToDrawingScale(double length) const
{
    return length / paperScale * scale;
}

// Inverse of ToDrawingScale: 10 * 1000 / 50 = 200 mm. Here scale must not be zero.
double CPrintAreaData::ToPaperScale(double length) const
{
    return length * paperScale / scale;
}

// The factor is dots per millimetre, dpi divided by 25.4. At 300 dpi a 210 mm width gives 2480.3,
// rounded to 2480 pixels. Any pointer may be null to skip that value.
void CPrintAreaData::GetRasterPixelSize(int* w, int* h, int* mx, int* my) const
{
    const double k = rasterDpi * 0.03937007874015748;
    if (w)
        *w = static_cast<int>(k * paperWidth + 0.5);
    if (h)
        *h = static_cast<int>(k * paperHeight + 0.5);
    if (mx)
        *mx = static_cast<int>(k * rasterMarginX + 0.5);
    if (my)
        *my = static_cast<int>(k * rasterMarginY + 0.5);
}

// Gives the sheet size in millimetres, turned to its orientation. For raster output nothing is
// written, so the caller must preset the three variables, which cannot be null otherwise.
void CPrintAreaData::GetPrinterPage(double* width, double* height, BOOL* landscape) const
{
    if (rasterOutput)
        return;
    // Without a default printer a 100 x 100 mm landscape page stands in, so tiling still has a
    // page size to work with after the message.
    if (!HasDefaultPrinter())
    {
        *width = *height = 100.0;
        *landscape = TRUE;
        AfxMessageBox(63890, MB_ICONERROR);
        return;
    }
    QPageLayout layout = printerSettings.ToPageLayout();
    // fullRect follows the orientation: A4 in landscape gives 297 x 210.
    QRectF page = layout.fullRect(QPageLayout::Millimeter);
    *width = page.width();
    *height = page.height();
    *landscape = printerSettings.GetOrientation() == 2;
}

// ---- the entity ----

void CCadObject::InitPrintArea(CGVKCurves* drawing)
{
    Clear(FALSE, TRUE);
    // Data of another kind is replaced, which the static_cast below relies on. Existing print area
    // data is kept, and with it the fields not reset here, such as the printer settings.
    if (!dynamic_cast<CPrintAreaData*>(data.get()))
        data = std::make_unique<CPrintAreaData>();
    auto* d = static_cast<CPrintAreaData*>(data.get());
    layer = -1;
    d->name = LoadResString(63266);
    d->description = LoadResString(63923);
    d->flag = d->fitExtents = d->current = 1;
    d->formatName.Empty();
    d->paperWidth = d->paperHeight = 0;
    d->centre.x = d->centre.y = 0;
    d->rotation = 0;
    d->centred = 1;
    d->leftMargin = d->bottomMargin = 0;
    d->scale = 1.0;
    if (drawing)
        d->paperScale = drawing->unitFactor;
    // Must be set before UpdatePrintArea, which finds its data through GetPrintAreaData and does
    // nothing while the type is different.
    type = CAD_OBJ_PRINT_AREA;
    UpdatePrintArea(drawing, nullptr);
    SetModified(TRUE);
}

// Tests both the entity type and the class of the data, so callers need just a null check.
CPrintAreaData* CCadObject::GetPrintAreaData() const
{
    return type == CAD_OBJ_PRINT_AREA ? dynamic_cast<CPrintAreaData*>(data.get()) : nullptr;
}

BOOL CCadObject::IsCurrentPrintArea() const
{
    CPrintAreaData* d = GetPrintAreaData();
    return d && d->current == 1;
}

void CCadObject::SetPrintAreaCurrent(BOOL isCurrent)
{
    if (CPrintAreaData* d = GetPrintAreaData())
        d->current = isCurrent ? 1 : 0;
}

// Rebuilds the outline from the data. With fitExtents set, the paper size and centre are derived
// from the drawing; otherwise they are inputs and only the curve changes shape. The tiles are
// dropped in both cases, since they follow the same values.
void CCadObject::UpdatePrintArea(CGVKCurves* drawing, CCadDC* view)
{
    CPrintAreaData* d = GetPrintAreaData();
    if (!d)
        return;
    layer = -1;
    curve.reset();
    d->DropDisplayCaches();
    if (drawing)
        d->paperScale = drawing->unitFactor;
    // Builds a closed five-point rectangle and hands it to curve, which owns it from then on.
    auto outline = [&](double l, double t, double r, double b)
    {
        GeoCurve* c = NewPolylineAt(l, t);
        PolylineLineTo(c, r, t);
        PolylineLineTo(c, r, b);
        PolylineLineTo(c, l, b);
        PolylineLineTo(c, l, t);
        curve.reset(c);
    };
    if (d->fitExtents)
    {
        CRectD r;
        if (drawing)
            drawing->GetExtents(&r, FALSE);
        // A visible view widens the area beyond the entities. If the extents have no size, the
        // view replaces them instead of being merged with them.
        if (view && (view->viewArea.Width() > 1e-7 || view->viewArea.Height() > 1e-7))
        {
            if (r.Width() < 1e-7 && r.Height() < 1e-7)
                r = view->viewArea;
            else
                r.UnionRect(r, view->viewArea);
        }
        // An empty drawing with no view still gets a 10 x 10 square at the origin, so the area
        // never has zero size.
        if (r.Width() < 1e-7 && r.Height() < 1e-7)
            r.SetRect(0, 10, 10, 0);
        double grow = (r.Width() + r.Height() / 2) * g_Opzioni.m_dIncrementoPercZonaStampaTutto;
        r.InflateRect(grow, grow);
        d->centre = r.CenterPoint();
        // The same conversion as ToPaperScale: extents 10 units wide with paperScale 1000 and
        // scale 50 need 200 mm of paper.
        d->paperWidth = r.Width() * d->paperScale / d->scale;
        d->paperHeight = r.Height() * d->paperScale / d->scale;
        d->formatName.Empty();
        outline(r.left, r.top, r.right, r.bottom);
    }
    else
    {
        // Half sizes in drawing units, measured from the centre to each side.
        double hw = d->ToDrawingScale(d->paperWidth) / 2;
        double hh = d->ToDrawingScale(d->paperHeight) / 2;
        double cx = d->centre.x, cy = d->centre.y;
        outline(cx - hw, cy + hh, cx + hw, cy - hh);
        if (std::fabs(d->rotation) > 1e-7)
        {
            // The turned outline is made from the vertices of the upright one, so the upright one
            // has to be in curve first.
            CVertexList pts;
            GetPolylineVertices(&pts);
            // Turns each vertex about the centre by an angle in radians; a quarter turn moves (cx
            // + 10, cy) to (cx, cy + 10).
            double c = std::cos(d->rotation), s = std::sin(d->rotation);
            auto rot = [&](const VERTEX* v, double* x, double* y)
            {
                *x = cx + (v->x - cx) * c - (v->y - cy) * s;
                *y = cy + (v->x - cx) * s + (v->y - cy) * c;
            };
            double x, y;
            rot(pts.GetAt(0), &x, &y);
            GeoCurve* poly = NewPolylineAt(x, y);
            for (INT_PTR i = 1; i < pts.GetSize(); ++i)
            {
                rot(pts.GetAt(i), &x, &y);
                PolylineLineTo(poly, x, y);
            }
            curve.reset(poly);
        }
    }
    UpdateCurveBox();
}

// Cheaper than UpdatePrintArea for repeated calls: an area of fixed size that already has its
// curve is left alone, while one fitted to the extents is rebuilt as the drawing may have changed.
void CCadObject::UpdatePrintAreaAuto(CGVKCurves* drawing, CCadDC* view)
{
    CPrintAreaData* d = GetPrintAreaData();
    if (d && (d->fitExtents || !curve))
        UpdatePrintArea(drawing, view);
}

// Fills the tiles container with one rectangle per sheet, replacing the earlier ones. CPrintTiling
// works in drawing units on the unrotated area, so lengths are converted going in and the corners
// are turned coming out.
void CCadObject::BuildPrintTiles(CCadDC* /*dc*/)
{
    CPrintAreaData* d = GetPrintAreaData();
    if (!d)
        return;
    d->DropDisplayCaches();
    double pw = 0, ph = 0;
    BOOL landscape = FALSE;
    d->GetPrinterPage(&pw, &ph, &landscape);
    // GetPrinterPage leaves the sizes untouched for raster output; the image is then a single page
    // as large as the paper.
    if (d->rasterOutput)
    {
        pw = d->paperWidth;
        ph = d->paperHeight;
    }
    CPrintTiling tiling(d->centre.x, d->centre.y, d->ToDrawingScale(d->paperWidth),
                        d->ToDrawingScale(d->paperHeight), d->ToDrawingScale(pw), d->ToDrawingScale(ph),
                        landscape, d->ToDrawingScale(d->overlapX), d->ToDrawingScale(d->overlapY),
                        d->fanfold != 0, d->centred != 0, d->ToDrawingScale(-d->leftMargin),
                        d->ToDrawingScale(-d->bottomMargin));
    const CRectD area = tiling.GetArea();
    const double c = std::cos(d->rotation), s = std::sin(d->rotation);
    // Rows run upwards from the bottom edge and columns from the left. With left edge 0, margin 5
    // and step 190, column 2 starts at 5 + 2 * 190 = 385.
    for (int r = 0; r < tiling.GetPagesY(); ++r)
        for (int col = 0; col < tiling.GetPagesX(); ++col)
        {
            double x0 = area.left + tiling.GetMarginX() + col * tiling.GetStepX();
            double y0 = area.bottom + tiling.GetMarginY() + r * tiling.GetStepY();
            double corners[5][2] = {{x0, y0},
                                    {x0 + tiling.GetPageWidth(), y0},
                                    {x0 + tiling.GetPageWidth(), y0 + tiling.GetPageHeight()},
                                    {x0, y0 + tiling.GetPageHeight()},
                                    {x0, y0}};
            // The whole grid turns about the centre of the area, as its outline does, so
            // neighbouring sheets keep their overlap.
            if (std::fabs(d->rotation) > 1e-7)
                for (auto& p : corners)
                {
                    double dx = p[0] - d->centre.x, dy = p[1] - d->centre.y;
                    p[0] = d->centre.x + dx * c - dy * s;
                    p[1] = d->centre.y + dx * s + dy * c;
                }
            auto tile = std::make_unique<CCadObject>();
            GeoCurve* poly = NewPolylineAt(corners[0][0], corners[0][1]);
            for (int i = 1; i < 5; ++i)
                PolylineLineTo(poly, corners[i][0], corners[i][1]);
            tile->SetCurve(poly, FALSE, CAD_OBJ_POLYLINE);
            tile->color = 1;
            tile->layer = -1;
            tile->flags |= CADOBJ_SELECTED;              // drawn dotted
            d->tiles->AddPointer(tile.release(), FALSE); // the tiles container owns it
        }
    // Runs once after the loop, since the tiles were added without their extents being gathered.
    d->tiles->RecalcExtents(FALSE);
}

// Returns 1 when the outline was drawn and 0 otherwise. A pass with showPrintArea off draws
// nothing but still settles which area is current.
int DrawPrintArea(CCadObject* area, CCadDC* dc)
{
    // Cleared before the early returns, so an area skipped in this pass does not keep the marks of
    // an earlier one.
    area->flags &= static_cast<BYTE>(~(CADOBJ_DRAWN | CADOBJ_SELECTED));
    CPrintAreaData* d = area->GetPrintAreaData();
    if (!d || !dc)
        return 0;
    if (!dc->showPrintArea)
    {
        // The first current area met claims currentAreaId and later ones lose their mark: if areas
        // 7 and 9 are both current and drawn in that order, 7 stays current.
        if (!dc->currentAreaId)
        {
            if (d->current == 1)
                dc->currentAreaId = area->id;
            else
                d->current = 0;
        }
        else if (area->id != dc->currentAreaId && d->current == 1)
            d->current = 0;
        return 0;
    }
    if (dc->showPageTiles)
    {
        // Tiles are built on the first pass that shows them and reused after that.
        // UpdatePrintArea, or a pass with the tiles switched off, empties them again.
        if (d->tiles->GetSize() == 0)
            area->BuildPrintTiles(dc);
        // The nested pass turns the switch off; this area is still being shown.
        CDrawStateSaver saver(dc, CDrawStateSaver::kPrintArea);
        d->tiles->Draw(dc);
    }
    else
        d->DropDisplayCaches();
    if (!area->curve)
        return 0;
    // Two strokes over the same path, the wide solid one first; in the reverse order it would
    // cover the dotted line.
    dc->SelectPen(PS_SOLID, 4, 0x0000FF);
    area->DrawCurvePath(dc, area->curve.get());
    dc->SelectPen(PS_DOT, 0, 0xFFFFFF);
    area->DrawCurvePath(dc, area->curve.get());
    area->flags |= CADOBJ_DRAWN;
    // Comes last because the selected flag was cleared at the top of this function.
    if (dc->selectShownArea)
        area->Select(TRUE, 1);
    return 1;
}

// Refreshes the outlines of the listed areas and leaves exactly one of them current, if there are
// any. Null entries and other entities are skipped.
void UpdatePrintAreas(const std::vector<CCadObject*>& objects, CGVKCurves* drawing, CCadDC* dc)
{
    CCadObject* first = nullptr;
    bool haveCurrent = false;
    for (CCadObject* o : objects)
    {
        if (!o || !o->GetPrintAreaData())
            continue;
        o->UpdatePrintArea(drawing, dc);
        if (!first)
            first = o;
        if (o->IsCurrentPrintArea())
        {
            // The first current area in list order wins: marks 0, 1, 1 become 0, 1, 0.
            if (haveCurrent)
                o->SetPrintAreaCurrent(FALSE);
            haveCurrent = true;
        }
    }
    // With no mark at all the first area gets it: 0, 0, 0 becomes 1, 0, 0.
    if (!haveCurrent && first)
        first->SetPrintAreaCurrent(TRUE);
}
