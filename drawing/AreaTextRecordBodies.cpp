/*
 * Writes and reads the type-specific part of an object record. Each reader takes the fields in the
 * order its writer put them, so a change to one needs the same change in the other. Smart shapes
 * have a fixed layout, while the other bodies contain curve records handled by the object itself.
 * An object without its data is written with default values, which keeps the record complete. The
 * tables at the end pair each writer with its reader.
 */
#include "drawing/AreaTextRecordBodies.h"

#include "core/FileString.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"
#include "platform/afx/TextEncoding.h"

#include <cstring>

namespace
{
// The smallest curve record: start point, count, box.
constexpr std::uint32_t kMinCurveRecord = 16 + 4 + 32;

// Never returns; ReadRegion relies on that before it uses the hole pointer.
void Fail(CFile& f)
{
    throw CFileException(CFileException::invalidFile, 0, f.GetFilePath());
}

// ---- 11 Smart shape ----
void WriteSmartShape(CCadObject& o, CFile& f)
{
    CCadSmartShapeData* d = o.GetSmartShapeData();
    WriteInt32(f, d ? d->shapeKind : 0);
    for (int i = 0; i < 4; ++i)
    {
        // A missing corner is written as (0, 0), so the length stays the same. The corner's flag
        // is not stored, and the reader sets it to 1.
        const VERTEX* k = d ? d->corners.GetAt(i) : nullptr;
        WriteDouble(f, k ? k->x : 0.0);
        WriteDouble(f, k ? k->y : 0.0);
        WriteDouble(f, d ? d->radiusX[i] : 0.0);
        WriteDouble(f, d ? d->radiusY[i] : 0.0);
    }
}

BOOL ReadSmartShape(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    CCadSmartShapeData s;
    s.shapeKind = ReadInt32(f);
    for (int i = 0; i < 4; ++i)
    {
        const double x = ReadDouble(f);
        const double y = ReadDouble(f);
        s.corners.AddVertex(x, y, 1);
        s.radiusX[i] = ReadDouble(f);
        s.radiusY[i] = ReadDouble(f);
    }
    // The object is changed only here, after all values have been read into the local copy.
    o.SetSmartShape(s);
    return TRUE;
}

// ---- 12 Region ----
void WriteRegion(CCadObject& o, CFile& f)
{
    CCadRegionData empty;
    const CCadRegionData* d = o.GetRegionData();
    if (!d)
        d = &empty;
    // The fields are packed without padding, some at odd offsets such as 17 and 21, so they are
    // copied bytewise. Together they fill all 40 bytes.
    BYTE b[40];
    std::memcpy(b + 0, &d->hatchOrigin.x, 8);
    std::memcpy(b + 8, &d->hatchOrigin.y, 8);
    b[16] = d->hatchOrigin.flag;
    std::memcpy(b + 17, &d->fillColor, 2);
    // The transparency with the low byte of the hatch index after it, then the index.
    b[19] = d->transparency;
    // Repeats the low byte only: index 0x0102 puts 0x02 here. The reader skips this byte and takes
    // the index from offset 21.
    b[20] = static_cast<BYTE>(d->hatchIndex & 0xFF);
    std::memcpy(b + 21, &d->hatchIndex, 2);
    b[23] = d->outline;
    std::memcpy(b + 24, &d->hatchScale, 8);
    std::memcpy(b + 32, &d->hatchAngle, 8);
    f.Write(b, sizeof b);
    o.WriteCurveRecord(&f);
    const int n = o.GetRegionHoleCount();
    WriteInt32(f, n);
    for (int i = 0; i < n; ++i)
    {
        CCadObject* h = o.GetRegionHole(i);
        if (h)
            h->WriteCurveRecord(&f);
        else
        {
            // The count is already written, so a blank record stands in for a null hole to keep
            // the number of records equal to it.
            CCadObject blank;
            blank.WriteCurveRecord(&f);
        }
    }
}

BOOL ReadRegion(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    BYTE b[40];
    ReadExact(f, b, sizeof b);
    auto d = std::make_unique<CCadRegionData>();
    std::memcpy(&d->hatchOrigin.x, b + 0, 8);
    std::memcpy(&d->hatchOrigin.y, b + 8, 8);
    d->hatchOrigin.flag = b[16];
    std::memcpy(&d->fillColor, b + 17, 2);
    // Values above 100 are capped: a stored 130 becomes 100.
    d->transparency = b[19] > 100 ? 100 : b[19];
    std::memcpy(&d->hatchIndex, b + 21, 2);
    d->outline = b[23];
    std::memcpy(&d->hatchScale, b + 24, 8);
    std::memcpy(&d->hatchAngle, b + 32, 8);
    o.ReadCurveRecord(&f);
    // Type and data are set before the holes, since the hole calls work on the object and not on
    // d, which is null after the move.
    o.type = CAD_OBJ_REGION;
    o.data = std::move(d);
    // A hole takes at least 16 + 4 + 32 = 52 bytes, which gives the count check its lower bound
    // per record.
    const std::int32_t holes = ReadCheckedCount(f, kMinCurveRecord);
    for (int i = 0; i < holes; ++i)
    {
        const int at = o.AddEmptyRegionHole();
        CCadObject* h = o.GetRegionHole(at);
        if (!h)
            Fail(f);
        h->ReadCurveRecord(&f);
        // The type and linetype of a hole are not taken from the file but set here, after its
        // curve record has been read.
        h->type = CAD_OBJ_POLYLINE;
        h->linetype = -1;
    }
    return TRUE;
}

// ---- 13 Text, 14 Text on a path ----
void WriteText(CCadObject& o, CFile& f)
{
    CCadTextData empty;
    const CCadTextData* d = o.GetTextData();
    if (!d)
        d = &empty;
    o.WriteCurveRecord(&f);
    WriteCFileString(&f, d->text);
    WriteDouble(f, d->insertion.x);
    WriteDouble(f, d->insertion.y);
    WriteDouble(f, d->anchor.x);
    WriteDouble(f, d->anchor.y);
    WriteDouble(f, d->rotation);
    WriteDouble(f, d->width);
    WriteInt32(f, d->alignment);
    d->style.Write(&f, TRUE);
}

BOOL ReadText(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    // This reader serves both text kinds, so the caller must have set the type beforehand. It is
    // kept here and put back after the curve record has been read.
    const short kind = o.type;
    o.ReadCurveRecord(&f);
    auto d = std::make_unique<CCadTextData>();
    d->text = CString(DecodeFileText(ReadCFileString(&f).str()));
    d->insertion.x = ReadDouble(f);
    d->insertion.y = ReadDouble(f);
    d->anchor.x = ReadDouble(f);
    d->anchor.y = ReadDouble(f);
    d->rotation = ReadDouble(f);
    d->width = ReadDouble(f);
    d->alignment = ReadInt32(f);
    // The style reader has reported its own damage.
    if (!d->style.Read(&f, TRUE))
        throw CCadRecordRefused{};
    o.type = kind;
    o.data = std::move(d);
    // Comes last because the update needs the type and the text data in place.
    o.UpdateTextGeometry();
    return TRUE;
}

// ---- 26 Attribute ----
void WriteAttribute(CCadObject& o, CFile& f)
{
    o.WriteCurveRecord(&f);
    CCadAttributeData empty;
    const CCadAttributeData* a = o.GetAttributeData();
    (a ? a : &empty)->Write(&f);
}

BOOL ReadAttribute(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    o.ReadCurveRecord(&f);
    auto a = std::make_unique<CCadAttributeData>();
    a->Read(&f);
    // Set after the curve record, so that whatever that read leaves in the type is overwritten.
    o.type = CAD_OBJ_ATTRIBUTE;
    o.data = std::move(a);
    return TRUE;
}
} // namespace

// The last value is the body length: 4 bytes for the kind and four corners of four doubles, 132
// bytes in all. The bodies with curve records give -1 instead.
const CadRecordBody kSmartShapeRecordBody{&WriteSmartShape, &ReadSmartShape, 4 + 4 * 32};
const CadRecordBody kRegionRecordBody{&WriteRegion, &ReadRegion, -1};
const CadRecordBody kTextRecordBody{&WriteText, &ReadText, -1};
const CadRecordBody kAttributeRecordBody{&WriteAttribute, &ReadAttribute, -1};
