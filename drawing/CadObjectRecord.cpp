/*
 * Turns drawing objects into binary records and back: a fixed head, an erased flag in undo images
 * only, the CAM record, then a body that depends on the kind. Write and Read find the body's pair
 * of functions by tag in one table, and the readers rebuild the geometry through the object's own
 * Set calls. Nothing in the stream names its fields, so each reader must take the same fields in
 * the same order and width as its writer. The format version decides the head's length and whether
 * a CAM record is expected.
 */
#include "drawing/CadObjectRecord.h"

#include "core/FileString.h"
#include "core/MioMemFile.h"
#include "dimensions/DimData.h"
#include "drawgeom/PrintArea.h"
#include "drawing/AreaTextRecordBodies.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRichTextData.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "platform/afx/BinaryIO.h"
#include "toolpaths/CadObjectCam.h"

#include <cstring>
#include <vector>

// The cast gives null for any file that is not a CMioMemFile, and for a null pointer, so both
// count as ordinary files. Write and Read both ask here whether the erased flag belongs in the
// record.
bool IsUndoImage(const CFile* f)
{
    const auto* mem = dynamic_cast<const CMioMemFile*>(f);
    return mem && mem->m_bFileImage == 0;
}

// The lengths are unsigned, so a position past the end has to be caught before subtracting: size
// 100 and position 120 would otherwise give a huge number instead of 0.
std::uint64_t RecordBytesLeft(const CFile& f)
{
    const ULONGLONG size = f.GetLength();
    const ULONGLONG position = f.GetPosition();
    return size > position ? size - position : 0;
}

// Reads a count and refuses it when the rest of the file could not hold that many items, before a
// caller reserves memory for them. With minBytes 16, a count of 5 needs 80 bytes after the count
// itself. The product is formed in 64 bits, so that a large count cannot wrap round to a small
// one. A minBytes of 0 is taken as 1.
std::int32_t ReadCheckedCount(CFile& f, std::uint32_t minBytes)
{
    const std::int32_t count = ReadInt32(f);
    if (count < 0 || static_cast<std::uint64_t>(count) * (minBytes ? minBytes : 1) > RecordBytesLeft(f))
        throw CFileException(CFileException::invalidFile, 0, f.GetFilePath());
    return count;
}

// Counts just the parts that every record has, as the body may be empty. An undo image of version
// V0.03 needs 20 for the head, 1 for the byte that tells whether CAM data follow, and 2 for the
// erased flag: 23 bytes.
int MinObjectRecordSize(const CString& version, bool undoImage)
{
    int size = CCadObject::GetHeadLength(version);
    // Versions compare as text, which gives the right order as long as they keep the same number
    // of digits.
    if (version.Compare("V0.02") > 0)
        size += 1;
    if (undoImage)
        size += 2;
    return size;
}

// The 18-byte head of V0.01 ends in the middle of the linetype scale, which takes bytes 16 to 19.
// Read has to fill in the two bytes that are then absent.
int CCadObject::GetHeadLength(const CString& version)
{
    return version == "V0.01" ? 18 : 20;
}

namespace
{
// A point takes 16 bytes, x first; the body sizes further down count on this.
void WritePoint(CFile& f, GeoPoint p)
{
    WriteDouble(f, p.x);
    WriteDouble(f, p.y);
}

GeoPoint ReadPoint(CFile& f)
{
    GeoPoint p;
    p.x = ReadDouble(f);
    p.y = ReadDouble(f);
    return p;
}

// The vertices of a kernel polyline over all its blocks; a continuation block repeats
// the last vertex of the block before it, whose bulge it holds.
std::vector<GeoVertex> PolylineVertices(const GeoCurve* c)
{
    std::vector<GeoVertex> out;
    const auto* d = static_cast<const GeoPolylineData*>(c->data);
    const int blocks = d ? GeoPolylineBlockCount(d) : 0;
    for (int b = 0; b < blocks; ++b)
    {
        const GeoPolylineData* block = GeoPolylineBlockAt(d, b);
        // An empty block has no first vertex to take a bulge from, so it is passed over.
        if (!block || block->count < 1)
            continue;
        int first = 0;
        if (!out.empty())
        {
            // Blocks A B C and C D come out as the four vertices A B C D, where C takes its bulge
            // from the second block, because that block holds the segment from C to D.
            out.back().bulge = block->vertices[0].bulge;
            first = 1;
        }
        for (int i = first; i < block->count; ++i)
            out.push_back(block->vertices[i]);
    }
    return out;
}

// The own curve as polyline vertices: lines and single arcs as their one segment.
std::vector<GeoVertex> CurveVertices(const GeoCurve* c)
{
    // No curve, or a curve of a type not listed here, gives an empty list, which WriteCurveRecord
    // stores as a count of 0.
    if (!c)
        return {};
    switch (c->type)
    {
    case GEO_POLYLINE:
        return PolylineVertices(c);
    case GEO_LINE:
    {
        const auto* l = static_cast<const GeoLineData*>(c->data);
        return {{l->p1.x, l->p1.y, 0.0}, {l->p2.x, l->p2.y, 0.0}};
    }
    case GEO_ARC:
    {
        const auto* a = static_cast<const GeoArcData*>(c->data);
        // A vertex's bulge belongs to the segment that starts there, so the arc's bulge goes on
        // the first vertex and the last one gets 0.
        return {{a->p1.x, a->p1.y, a->bulge}, {a->p2.x, a->p2.y, 0.0}};
    }
    default:
        return {};
    }
}

void LineEnds(const GeoCurve* c, GeoPoint* p1, GeoPoint* p2)
{
    *p1 = {0, 0};
    *p2 = {0, 0};
    // Both points are already set to the origin, so an object without a curve still writes a body
    // of the full 32 bytes.
    if (!c)
        return;
    if (c->type == GEO_LINE)
    {
        const auto* l = static_cast<const GeoLineData*>(c->data);
        *p1 = l->p1;
        *p2 = l->p2;
        return;
    }
    GeoCurveStartPoint(c, p1);
    GeoCurveEndPoint(c, p2);
}

// ---- bodies ----
void WriteLineBody(CCadObject& o, CFile& f)
{
    GeoPoint p1, p2;
    LineEnds(o.curve.get(), &p1, &p2);
    WritePoint(f, p1);
    WritePoint(f, p2);
}

// Serves lines, construction lines and rays alike. The tag that tells them apart is not in the
// body; CCadObject::Read puts it back after this call.
BOOL ReadLineBody(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    GeoPoint p1 = ReadPoint(f);
    GeoPoint p2 = ReadPoint(f);
    o.SetLineSegment(p1.x, p1.y, p2.x, p2.y);
    return TRUE;
}

void WriteCurveBody(CCadObject& o, CFile& f)
{
    o.WriteCurveRecord(&f);
}

// Does not report bad data through its result: ReadCurveRecord throws instead.
BOOL ReadCurveBody(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    o.ReadCurveRecord(&f);
    return TRUE;
}

void WriteCircleBody(CCadObject& o, CFile& f)
{
    GeoPoint centre{0, 0};
    double radius = 0, start = 0, sweep = 0;
    int orientation = 0;
    // Without a curve the zeros set above are written, which keeps the body at its fixed length.
    if (o.curve)
        GeoArcGetData(o.curve.get(), &centre, &radius, &start, &sweep, &orientation);
    WritePoint(f, centre);
    WriteDouble(f, radius);
    WriteDouble(f, start);
    WriteDouble(f, sweep);
    WriteInt32(f, orientation);
}

BOOL ReadCircleBody(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    GeoPoint centre = ReadPoint(f);
    double radius = ReadDouble(f);
    double start = ReadDouble(f);
    double sweep = ReadDouble(f);
    int orientation = ReadInt32(f);
    o.SetArc(centre, radius, start, sweep, orientation);
    return TRUE;
}

void WriteSplineBody(CCadObject& o, CFile& f)
{
    CCadSplineData* s = o.GetSplineData();
    if (s)
        s->points.Write(&f);
    else
        WriteInt32(f, 0);
    // Flags and tangents are written even when there is no spline record, since ReadSplineBody
    // takes them unconditionally.
    WriteInt32(f, s ? s->hasTangents : 0);
    WriteInt32(f, s ? s->closed : 0);
    WriteDouble(f, s ? s->startTangentX : 0.0);
    WriteDouble(f, s ? s->startTangentY : 0.0);
    WriteDouble(f, s ? s->endTangentX : 0.0);
    WriteDouble(f, s ? s->endTangentY : 0.0);
}

BOOL ReadSplineBody(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    // The vertex list trusts its count: check it here first.
    const ULONGLONG at = f.GetPosition();
    // Called for its check alone, at no less than 16 bytes a vertex; the result is not needed.
    ReadCheckedCount(f, 16);
    // Goes back to the start of the list, because Read takes the count again itself.
    f.Seek(static_cast<LONGLONG>(at), CFile::begin);
    CVertexList points;
    points.Read(&f);
    const std::int32_t hasTangents = ReadInt32(f);
    const std::int32_t closed = ReadInt32(f);
    GeoPoint st = ReadPoint(f);
    GeoPoint et = ReadPoint(f);
    // All fields have been read by now, so the file stands at the end of the body whichever call
    // follows. Tangents win over the closed flag when both are set.
    if (hasTangents)
        return o.SetSplineFromPoints(&points, st, et);
    if (closed)
        return o.SetSplineFromList(&points);
    return o.SetSpline(&points);
}

// Shared by the ellipse and the elliptical arc: the centre and three doubles, 40 bytes, which
// their readers take as centre, a, b and rotation.
void WriteEllipseData(CCadObject& o, CFile& f)
{
    GeoPoint centre{0, 0};
    double axes[3] = {0, 0, 0};
    if (o.curve)
        GeoConicGetEllipse(o.curve.get(), &centre, axes);
    WritePoint(f, centre);
    WriteDouble(f, axes[0]);
    WriteDouble(f, axes[1]);
    WriteDouble(f, axes[2]);
}

void WriteEllipseBody(CCadObject& o, CFile& f)
{
    WriteEllipseData(o, f);
}

BOOL ReadEllipseBody(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    GeoPoint centre = ReadPoint(f);
    double a = ReadDouble(f);
    double b = ReadDouble(f);
    double rotation = ReadDouble(f);
    o.SetEllipse(centre, a, b, rotation);
    return TRUE;
}

void WriteEllipticalArcBody(CCadObject& o, CFile& f)
{
    WriteEllipseData(o, f);
    // The two angles come from the kind's data record and not from the curve, and they follow the
    // 40 common bytes.
    CCadEllipticalArcData* arc = o.GetEllipticalArcData();
    WriteDouble(f, arc ? arc->startAngle : 0.0);
    WriteDouble(f, arc ? arc->endAngle : 0.0);
}

BOOL ReadEllipticalArcBody(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    GeoPoint centre = ReadPoint(f);
    double a = ReadDouble(f);
    double b = ReadDouble(f);
    double rotation = ReadDouble(f);
    double start = ReadDouble(f);
    double end = ReadDouble(f);
    o.SetEllipticalArc(centre, a, b, rotation, start, end, TRUE, TRUE);
    return TRUE;
}

void WritePointBody(CCadObject& o, CFile& f)
{
    GeoPoint centre{0, 0};
    if (o.curve)
        GeoArcGetCentre(o.curve.get(), &centre);
    // An object without a point record gets neutral values, with size 1.0 and not 0. The symbol
    // name at the end makes the length of this body vary.
    CCadPointData* d = o.GetPointData();
    WritePoint(f, centre);
    WriteInt32(f, d ? d->symbolFlag : 0);
    WriteInt32(f, d ? d->absoluteSize : 0);
    WriteDouble(f, d ? d->size : 1.0);
    WriteDouble(f, d ? d->rotation : 0.0);
    WriteCFileString(&f, d ? d->symbolName : CString());
}

BOOL ReadPointBody(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    CCadPointParams p;
    GeoPoint centre = ReadPoint(f);
    p.x = centre.x;
    p.y = centre.y;
    p.symbolFlag = ReadInt32(f);
    p.absoluteSize = ReadInt32(f);
    p.size = ReadDouble(f);
    p.rotation = ReadDouble(f);
    p.symbolName = ReadCFileString(&f);
    o.SetPointObject(p);
    return TRUE;
}

// Tags 0 and 24 use this pair: their records end after the CAM part, and reading takes no bytes
// and succeeds.
void WriteNoBody(CCadObject&, CFile&) {}
BOOL ReadNoBody(CCadObject&, CFile&, CGVKCurves*, BOOL)
{
    return TRUE;
}

// The last number is the body's length in bytes, or -1 where it varies. It must follow any change
// to the pair beside it: a circle has a point of 16, three doubles of 24 and an integer of 4,
// which makes 44; an elliptical arc has 40 and two angles, which makes 56.
constexpr CadRecordBody kNone{&WriteNoBody, &ReadNoBody, 0};
constexpr CadRecordBody kLine{&WriteLineBody, &ReadLineBody, 32};
constexpr CadRecordBody kCurve{&WriteCurveBody, &ReadCurveBody, -1};
constexpr CadRecordBody kCircle{&WriteCircleBody, &ReadCircleBody, 44};
constexpr CadRecordBody kSpline{&WriteSplineBody, &ReadSplineBody, -1};
constexpr CadRecordBody kEllipse{&WriteEllipseBody, &ReadEllipseBody, 40};
constexpr CadRecordBody kEllipticalArc{&WriteEllipticalArcBody, &ReadEllipticalArcBody, 56};
constexpr CadRecordBody kPoint{&WritePointBody, &ReadPointBody, -1};
constexpr CadRecordBody kDimension{&WriteDimBody, &ReadDimBody, -1};

// Indexed by tag. The kinds built later fill their row.
constexpr const CadRecordBody* kBodies[kCadObjectKindCount] = {
    &kNone,    // 0
    &kLine,    // 1 Line
    &kLine,    // 2 Construction line
    &kLine,    // 3 Ray
    &kCurve,   // 4 Arc
    &kCircle,  // 5 Circle
    &kCurve,   // 6 Polyline
    &kSpline,  // 7 Spline
    &kEllipse, // 8 Ellipse
    &kEllipticalArc,
    &kPoint,                // 10 Point
    &kSmartShapeRecordBody, // 11 Smart shape
    &kRegionRecordBody,     // 12 Region
    &kTextRecordBody,       // 13 Text
    &kTextRecordBody,       // 14 Text on a path
    &kRichTextRecordBody,   // 15 Rich-text box
    &kRasterRecordBody,     // 16 Raster image
    &kDimension,
    &kDimension,
    &kDimension,
    &kDimension,
    &kDimension,
    &kDimension,
    &kDimension,             // 17-23
    &kNone,                  // 24 not used
    &kBlockInsertRecordBody, // 25 Block insert
    &kAttributeRecordBody,   // 26 Attribute
    &kXRefRecordBody,        // 27 External reference
    &kPrintAreaRecordBody,   // 28 Print area
};

CString KindNotReadable(const CFile& f, int type)
{
    return FormatString("The file '%s' holds an object of type %i that this program cannot read.",
                        f.GetFilePath().GetString(), type);
}
} // namespace

// Null means that the tag is outside 0 to 28, because every row of the table is filled; tags
// without content get the empty pair. Write and Read rely on this as their only test of the type.
const CadRecordBody* FindCadRecordBody(int type)
{
    if (type < 0 || type >= kCadObjectKindCount)
        return nullptr;
    return kBodies[type];
}

// Writes start point, vertex count, vertices and box. Three vertices take 16 + 4 + 72 + 32 = 124
// bytes.
void CCadObject::WriteCurveRecord(CFile* f)
{
    const std::vector<GeoVertex> v = CurveVertices(curve.get());
    GeoPoint start{0, 0};
    if (!v.empty())
        start = {v[0].x, v[0].y};
    WritePoint(*f, start);
    WriteInt32(*f, static_cast<std::int32_t>(v.size()));
    for (const GeoVertex& p : v)
    {
        WriteDouble(*f, p.x);
        WriteDouble(*f, p.y);
        WriteDouble(*f, p.bulge);
    }
    // The box is written even when there are no vertices, as four zeros, so that the reader can
    // take it without a condition.
    GeoBox box{0, 0, 0, 0};
    if (curve && !v.empty())
        box = curve->box;
    WriteDouble(*f, box.xmin);
    WriteDouble(*f, box.ymin);
    WriteDouble(*f, box.xmax);
    WriteDouble(*f, box.ymax);
}

void CCadObject::ReadCurveRecord(CFile* f)
{
    GeoPoint start = ReadPoint(*f);
    const std::int32_t n = ReadInt32(*f);
    // Each vertex takes 24 bytes and the box after them 32, so a count of 3 needs 104 more bytes.
    // The test stands before the vector is sized by that count.
    if (n < 0 || static_cast<std::uint64_t>(n) * 24 + 32 > RecordBytesLeft(*f))
        throw CFileException(CFileException::invalidFile, 0, f->GetFilePath());
    std::vector<GeoVertex> v(static_cast<size_t>(n));
    // Reads straight into the vertices, which requires GeoVertex to be exactly the three doubles
    // x, y and bulge in the order WriteCurveRecord writes them.
    if (n > 0)
        ReadExact(*f, v.data(), static_cast<UINT>(n) * 24);
    GeoBox box;
    box.xmin = ReadDouble(*f);
    box.ymin = ReadDouble(*f);
    box.xmax = ReadDouble(*f);
    box.ymax = ReadDouble(*f);
    // The old geometry goes only after the whole record has been read, so an exception further up
    // leaves it in place.
    ClearGeometry();
    // A count of 0 is valid and stands for an object without a curve; its box has been read merely
    // to move past it.
    if (n == 0)
    {
        Touched();
        return;
    }
    GeoCurve* c = GeoPolylineNewCap(start, n + 1);
    if (!c)
        throw std::bad_alloc();
    auto* d = static_cast<GeoPolylineData*>(c->data);
    if (!GeoPolylineDataSetVertices(d, v.data(), n))
    {
        // The new curve has no owner until curve.reset below, so it must be freed by hand before
        // throwing.
        GeoCurveFree(c);
        throw std::bad_alloc();
    }
    c->box = box;
    // Four vertices give 3 and 2 here. A single vertex has no segment, and the condition then
    // keeps the second value at 0 instead of -1.
    GeoParamSet(n - 1, n >= 2 ? n - 2 : 0, 0, &c->end);
    GeoCurveUpdateBox(c);
    curve.reset(c);
    Touched();
}

// An object without CAM attributes still writes one byte, which ReadCam needs to tell the two
// cases apart.
void CCadObject::WriteCam(CFile* f)
{
    if (!cam)
    {
        WriteByte(*f, 0);
        return;
    }
    // ReadCam takes the leading byte before it hands over to the attributes, so what this call
    // writes has to begin with the byte 1.
    cam->Write(f);
}

void CCadObject::ReadCam(CFile* f)
{
    const BYTE present = ReadByte(*f);
    // Any value but 1 means no attributes, and those the object had before are dropped.
    if (present != 1)
    {
        cam.reset();
        return;
    }
    if (!GetCamAttributes(TRUE)->Read(f))
        throw CCadRecordRefused{};
}

// Takes no version: the head always has 20 bytes and the CAM part is always there, so the record
// reads back only under a version above V0.02.
BOOL CCadObject::Write(CFile* f)
{
    const CadRecordBody* body = FindCadRecordBody(type);
    // Checked before the first byte goes out, so an unknown type leaves the file as it was.
    if (!body)
        throw CFileException(CFileException::invalidFile, 0, f->GetFilePath());
    BYTE head[20];
    std::memcpy(head + 0, &id, 4);
    std::memcpy(head + 4, &type, 2);
    std::memcpy(head + 6, &layer, 2);
    std::memcpy(head + 8, &linetype, 2);
    std::memcpy(head + 10, &lineweight, 2);
    std::memcpy(head + 12, &color, 2);
    // No field covers these two bytes; without this the record would hold whatever was on the
    // stack.
    head[14] = head[15] = 0;
    std::memcpy(head + 16, &linetypeScale, 4);
    f->Write(head, sizeof head);
    if (IsUndoImage(f))
        WriteLE<std::int16_t>(*f, erased);
    WriteCam(f);
    body->write(*this, *f);
    return TRUE;
}

// Damaged or unknown data come out as exceptions, while the result is that of the body's reader.
// By the time the body is looked up, the head's other fields have already replaced those of the
// object.
BOOL CCadObject::Read(CFile* f, CGVKCurves* container, BOOL withFilePath)
{
    // Without a container there is no version to ask for, and the record is read by the layout of
    // kContainerBlockVersion.
    const CString version = container ? container->GetFormatVersion() : CString(kContainerBlockVersion);
    if (type != CAD_OBJ_EMPTY)
        Clear(FALSE, FALSE);
    flags |= CADOBJ_MODIFIED;
    // Over the current attributes, so that an 18-byte head keeps the high bytes of the scale.
    BYTE head[20];
    std::memcpy(head + 0, &id, 4);
    std::memcpy(head + 4, &type, 2);
    std::memcpy(head + 6, &layer, 2);
    std::memcpy(head + 8, &linetype, 2);
    std::memcpy(head + 10, &lineweight, 2);
    std::memcpy(head + 12, &color, 2);
    head[14] = head[15] = 0;
    std::memcpy(head + 16, &linetypeScale, 4);
    ReadExact(*f, head, static_cast<UINT>(GetHeadLength(version)));
    std::memcpy(&id, head + 0, 4);
    // The tag stays in a local until its body is found, so an unknown one throws without being put
    // into the object.
    std::int16_t storedType;
    std::memcpy(&storedType, head + 4, 2);
    std::memcpy(&layer, head + 6, 2);
    std::memcpy(&linetype, head + 8, 2);
    std::memcpy(&lineweight, head + 10, 2);
    std::memcpy(&color, head + 12, 2);
    std::memcpy(&linetypeScale, head + 16, 4);
    if (IsUndoImage(f))
        erased = ReadLE<std::int16_t>(*f);
    const CadRecordBody* body = FindCadRecordBody(storedType);
    if (!body)
        throw CCadRecordError{KindNotReadable(*f, storedType)};
    // Up to V0.02 a record has no CAM part; reading one there would take the first byte of the
    // body for it.
    if (version.Compare("V0.02") > 0)
        ReadCam(f);
    // Set before the body is read, because a reader that serves several tags is handed the object
    // but not the tag.
    type = storedType;
    // The construction calls of the body invalidate caches, which would drop the generated
    // curves just read with the CAM record: it waits aside meanwhile.
    std::unique_ptr<CCadObjectCam> camRead = std::move(cam);
    const BOOL ok = body->read(*this, *f, container, withFilePath);
    cam = std::move(camRead);
    // The construction calls may set a kind of their own; the stored one holds.
    type = storedType;
    return ok;
}
