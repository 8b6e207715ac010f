/*
 * Implements the records behind dimensions, tolerance frames and leaders: copying, extents,
 * measured values and their stored form. A table with one row per kind, indexed by type tag, holds
 * the functions that make, recognise, read, write and update a record. Writing picks the row by
 * the class of the record, reading by the tag of the entity, and a read ends by building the
 * entity's own curve where the kind has one. For the five dimension kinds one field list serves
 * both directions, so reader and writer keep the same order. Generated objects, text frames and
 * stroke caches are not stored.
 */
#include "dimensions/DimData.h"

#include "core/RectD.h"

#include "core/BinaryFields.h"
#include "core/FileString.h"
#include "dimensions/DimKindOps.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadObjectRecord.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"
#include "styles/DimStyle.h"
#include "styles/StyleIO.h"

#include <cmath>

namespace
{
// Adds to what the target already holds; the copy constructors call it on a fresh, empty
// container.
void CopyObjects(const CGVKCurves* from, CGVKCurves* to)
{
    if (!from || !to)
        return;
    for (const auto& o : *from)
        to->InsertCopyKeepingId(o);
}

VERTEX ReadVertex(CFile& f)
{
    VERTEX v;
    v.x = ReadDouble(f);
    v.y = ReadDouble(f);
    return v;
}

void WriteVertex(CFile& f, const VERTEX& v)
{
    WriteDouble(f, v.x);
    WriteDouble(f, v.y);
}

// The tail has to be read right after the fields. A style that can't be read rejects the whole
// record by exception, since nothing after it could be located.
void ReadTail(CDimTail& t, CFile& f)
{
    t.textOverride = ReadCFileString(&f);
    if (!t.style->Read(&f, TRUE))
        throw CCadRecordRefused{};
}

void WriteTail(const CDimTail& t, CFile& f)
{
    WriteCFileString(&f, t.textOverride);
    t.style->Write(&f, TRUE);
}

double Distance(const VERTEX& a, const VERTEX& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The own curve: a polyline through the kind's key points; it serves hit tests, snaps
// and the fallback extents.
void SetOwnCurve(CCadObject& o, std::initializer_list<VERTEX> points)
{
    // Stays null for an empty list, which leaves the entity without a curve.
    GeoCurve* c = nullptr;
    for (const VERTEX& v : points)
    {
        // The first point opens the polyline and each later one extends it.
        if (!c)
            c = GeoPolylineNew({v.x, v.y});
        else
            CCadObject::AppendPointToCurve(c, v.x, v.y);
    }
    o.curve.reset(c);
}

template <class T> T* DataOf(CCadObject& o)
{
    auto* d = dynamic_cast<T*>(o.data.get());
    if (!d)
    {
        auto fresh = std::make_unique<T>();
        d = fresh.get();
        o.data = std::move(fresh);
    }
    return d;
}

// ---- bodies, in their stored order ----

// The stored fields of each kind, in their stored order.
struct LinearFields
{
    // The order of the arguments is the file format. CFieldWriter and CFieldReader both go through
    // this one list, D being const for writing, so moving, adding or dropping a field makes
    // existing files unreadable.
    template <class Io, class D> static void Walk(Io& io, D& d)
    {
        io(d.first, d.second, d.reserved, d.lineStart, d.lineEnd, d.gapStart, d.gapEnd, d.leaderStart,
           d.leaderEnd, d.dimAngle, d.kind, d.obliqueAngle, d.oblique, d.textAngleGiven, d.textAngle,
           d.userTextPosition, d.textPosition);
    }
};

struct ArcLengthFields
{
    // The measured length is not in the list; it follows from the radius and the two angles.
    template <class Io, class D> static void Walk(Io& io, D& d)
    {
        io(d.radius, d.startAngle, d.endAngle, d.centre, d.reserved, d.dimArcRadius, d.gapStartAngle,
           d.gapEndAngle, d.connectorStart, d.connectorEnd, d.textAngleGiven, d.textAngle, d.userTextPosition,
           d.textPosition);
    }
};

struct OrdinateFields
{
    // This kind stores no text position, unlike the other four dimension kinds.
    template <class Io, class D> static void Walk(Io& io, D& d)
    {
        io(d.origin, d.feature, d.leaderEnd, d.reserved, d.axis, d.textAngleGiven, d.textAngle);
    }
};

struct AngularFields
{
    template <class Io, class D> static void Walk(Io& io, D& d)
    {
        // The vertex, radius and angles are stored beside the two lines they belong to, so a read
        // takes them as they stand and does not work them out again.
        io(d.line1Start, d.line1End, d.line2Start, d.line2End, d.form, d.reserved, d.linesExchanged,
           d.line1Reversed, d.line2Reversed, d.vertex, d.arcRadius, d.startAngle, d.endAngle, d.gapStartAngle,
           d.gapEndAngle, d.connectorStart, d.connectorEnd, d.textAngleGiven, d.textAngle, d.userTextPosition,
           d.textPosition);
    }
};

struct RadialFields
{
    template <class Io, class D> static void Walk(Io& io, D& d)
    {
        // The diameter flag is stored next to the radius, and GetKindLength doubles the radius
        // when it is set.
        io(d.radius, d.leaderDistance, d.dimAngle, d.centre, d.diameter, d.reserved, d.dimLineEnd,
           d.connectorEnd, d.textAngleGiven, d.textAngle, d.userTextPosition, d.textPosition);
    }
};

// A dimension body: its fields, then the override text and the style.
template <class Fields, class D> void WriteDimBody(const D& d, CFile& f)
{
    // Fields is named by the caller because it can't be deduced; it has to be the list that
    // belongs to D.
    CFieldWriter io(f);
    Fields::Walk(io, d);
    WriteTail(d, f);
}

template <class Fields, class D> void ReadDimBody(D& d, CFile& f)
{
    // Has to mirror WriteDimBody: first the fields, then the override text and the style.
    CFieldReader io(f);
    Fields::Walk(io, d);
    ReadTail(d, f);
}

// A tolerance frame has no override text, so only the style follows the cells.
void WriteTolerance(const CCadToleranceData& d, CFile& f)
{
    WriteVertex(f, d.insertion);
    WriteDouble(f, d.angle);
    d.cells.Write(f);
    d.style->Write(&f, TRUE);
}

void ReadTolerance(CCadToleranceData& d, CFile& f)
{
    d.insertion = ReadVertex(f);
    d.angle = ReadDouble(f);
    d.cells.Read(f);
    // As in ReadTail, an unreadable style rejects the whole record.
    if (!d.style->Read(&f, TRUE))
        throw CCadRecordRefused{};
}

// The order here has to match ReadLeader line for line, as the leader has no shared field list.
// Both lists are preceded by their count.
void WriteLeader(const CCadLeaderData& d, CFile& f)
{
    WriteInt32(f, static_cast<std::int32_t>(d.vertices.GetSize()));
    for (INT_PTR i = 0; i < d.vertices.GetSize(); ++i)
        WriteVertex(f, *d.vertices.GetAt(i));
    WriteByte(f, d.spline);
    const LeaderOptions& o = d.options;
    // The unused options are still written with the values that were read, so the fields after
    // them keep their place and a file keeps its contents through load and save.
    WriteShort(f, o.unused1);
    WriteShort(f, o.unused2);
    WriteShort(f, o.unused3);
    WriteByte(f, o.unused4);
    WriteInt32(f, o.unused5);
    WriteShort(f, o.leftAttachment);
    WriteShort(f, o.rightAttachment);
    WriteByte(f, o.leftTextFlushLeft);
    WriteByte(f, o.drawFrame);
    WriteByte(f, o.underlineLastLine);
    WriteInt32(f, static_cast<std::int32_t>(d.lines.size()));
    for (const CString& line : d.lines)
        WriteCFileString(&f, line);
    // A presence byte tells the reader whether cells follow.
    WriteByte(f, d.cells ? 1 : 0);
    if (d.cells)
        d.cells->Write(f);
    WriteDouble(f, d.annotationAngle);
    d.style->Write(&f, TRUE);
}

void ReadLeader(CCadLeaderData& d, CFile& f)
{
    // A stored vertex takes 16 bytes, two doubles of 8 bytes each.
    const std::int32_t count = ReadCheckedCount(f, 16);
    d.vertices.RemoveAll();
    for (std::int32_t i = 0; i < count; ++i)
    {
        const VERTEX v = ReadVertex(f);
        // The local v is gone after each pass, so the list has to take a copy and not the pointer.
        d.vertices.AddCopy(&v);
    }
    d.spline = ReadByte(f);
    LeaderOptions& o = d.options;
    o.unused1 = ReadShort(f);
    o.unused2 = ReadShort(f);
    o.unused3 = ReadShort(f);
    o.unused4 = ReadByte(f);
    o.unused5 = ReadInt32(f);
    o.leftAttachment = ReadShort(f);
    o.rightAttachment = ReadShort(f);
    o.leftTextFlushLeft = ReadByte(f);
    o.drawFrame = ReadByte(f);
    o.underlineLastLine = ReadByte(f);
    const std::int32_t lines = ReadCheckedCount(f, 4);
    d.lines.clear();
    for (std::int32_t i = 0; i < lines; ++i)
        d.lines.push_back(ReadCFileString(&f));
    // Only 1 means that cells follow. With another value no cells are read, and those the record
    // held before are dropped.
    if (ReadByte(f) == 1)
    {
        d.cells = std::make_unique<CToleranceCells>();
        d.cells->Read(f);
    }
    else
    {
        d.cells.reset();
    }
    d.annotationAngle = ReadDouble(f);
    if (!d.style->Read(&f, TRUE))
        throw CCadRecordRefused{};
}

// The own curve of each kind from its record, as the reader sets it.
void LinearCurve(CCadObject& o)
{
    // The order gives one open path: from the first point to the dimension line, along it, and
    // back to the second point. A record of another class leaves the curve as it was.
    if (auto* d = dynamic_cast<CCadLinearDimData*>(o.data.get()))
        SetOwnCurve(o, {d->first, d->lineStart, d->lineEnd, d->second});
}

void OrdinateCurve(CCadObject& o)
{
    // The origin is left out, so it is no part of the curve that hit tests and snaps use.
    if (auto* d = dynamic_cast<CCadOrdinateDimData*>(o.data.get()))
        SetOwnCurve(o, {d->feature, d->leaderEnd});
}

void RadialCurve(CCadObject& o)
{
    if (auto* d = dynamic_cast<CCadRadialDimData*>(o.data.get()))
        SetOwnCurve(o, {d->centre, d->dimLineEnd});
}

// Runs through the vertices in order, without regard to the spline flag. A leader without vertices
// ends up with no curve.
void LeaderCurve(CCadObject& o)
{
    if (auto* d = dynamic_cast<CCadLeaderData*>(o.data.get()))
    {
        GeoCurve* c = nullptr;
        for (INT_PTR i = 0; i < d->vertices.GetSize(); ++i)
        {
            const VERTEX* v = d->vertices.GetAt(i);
            if (!c)
                c = GeoPolylineNew({v->x, v->y});
            else
                CCadObject::AppendPointToCurve(c, v->x, v->y);
        }
        o.curve.reset(c);
    }
}
} // namespace

// All four owned parts exist from the start, which lets the other methods use style, generated and
// the strokes without null tests. Code that replaces one of them must never leave it null.
CDimTail::CDimTail()
    : style(std::make_unique<CDimStyle>()), generated(std::make_unique<CGVKCurves>()),
      strokes1(std::make_unique<CLineTypePath>()), strokes2(std::make_unique<CLineTypePath>())
{
}

// The style and the generated objects are copied deeply, so a change to the copy doesn't reach the
// source. The stroke caches start empty and the text frame is not taken over; until a build makes
// one, GrowByTextFrame measures the text instead.
CDimTail::CDimTail(const CDimTail& src)
    : textOverride(src.textOverride), style(src.style->Clone()), measured(src.measured),
      generated(std::make_unique<CGVKCurves>()), strokes1(std::make_unique<CLineTypePath>()),
      strokes2(std::make_unique<CLineTypePath>()), textItems(src.textItems)
{
    CopyObjects(src.generated.get(), generated.get());
}

// Defined here because unique_ptr needs the complete types to delete what it owns, and the
// includes above supply them.
CDimTail::~CDimTail() = default;

// A style text colour of -2 means the colour of the dimension: with dimensionColor 5 the texts
// become 5, while a style colour of 3 wins and gives 3. Generated objects that aren't text keep
// their colour.
void CDimTail::SetTextColor(short dimensionColor)
{
    const short color = style->textColor == -2 ? dimensionColor : style->textColor;
    for (const auto& o : *generated)
        if (o->type == CAD_OBJ_TEXT)
            o->color = color;
}

namespace
{
void GrowByBox(CRectD* e, double xmin, double ymin, double xmax, double ymax)
{
    // An all-zero rectangle stands for "nothing yet" and is replaced, not joined. Otherwise a box
    // from 5 to 8 would give 0 to 8 and pull the origin into the extents.
    if (e->IsAllZero())
    {
        e->SetRect(xmin, ymin, xmax, ymax);
        return;
    }
    e->left = std::min(e->left, xmin);
    e->right = std::max(e->right, xmax);
    // The y axis points up, so bottom holds the smaller value.
    e->bottom = std::min(e->bottom, ymin);
    e->top = std::max(e->top, ymax);
}

void GrowByCurve(CRectD* e, GeoCurve* c)
{
    // The box in the curve is valid only after GeoCurveUpdateBox has succeeded, so the order of
    // this test matters. A missing curve or a failed update adds nothing.
    if (c && GeoCurveUpdateBox(c))
        GrowByBox(e, c->box.xmin, c->box.ymin, c->box.xmax, c->box.ymax);
}
} // namespace

// Prefers the frame left by a build and otherwise estimates it from the text, so extents can be
// had before the dimension is ever drawn.
void CDimTail::GrowByTextFrame(CRectD* extents, const VERTEX* pos, double angle, double value,
                               BOOL linear) const
{
    if (!extents)
        return;
    if (textFrame || !pos)
    {
        // With neither a frame nor a position this call gets null and the extents stay as they
        // are.
        GrowByCurve(extents, textFrame.get());
        return;
    }
    double w[9], h[9];
    style->MeasureText(textOverride, value, linear, w, h);
    const double g = static_cast<double>(style->textGap) * static_cast<double>(style->overallScale);
    VERTEX k[4];
    // Uses the same half sizes as GetArcLengthDimTextFrame, the scaled gap plus half the text
    // size, so for arc lengths the estimate agrees with the built frame.
    CDimBox{*pos, g + w[8] / 2, g + h[8] / 2, angle}.Corners(k);
    // Each corner goes in as a box of no size, which gives the upright bounds of a turned frame.
    for (const VERTEX& v : k)
        GrowByBox(extents, v.x, v.y, v.x, v.y);
}

void CCadLinearDimData::GrowExtents(CRectD* extents) const
{
    // The value is worked out afresh, because the width of the text depends on it and the stored
    // one may be out of date.
    double value = 0.0;
    GetKindLength(&value);
    GrowByTextFrame(extents, &textPosition, textAngle, value, TRUE);
}

void CCadArcLengthDimData::GrowExtents(CRectD* extents) const
{
    double value = 0.0;
    GetKindLength(&value);
    GrowByTextFrame(extents, &textPosition, textAngle, value, TRUE);
}

void CCadAngularDimData::GrowExtents(CRectD* extents) const
{
    double value = 0.0;
    GetKindLength(&value);
    // FALSE because the value is an angle in radians, not a length, and is formatted differently.
    GrowByTextFrame(extents, &textPosition, textAngle, value, FALSE);
}

void CCadRadialDimData::GrowExtents(CRectD* extents) const
{
    double value = 0.0;
    GetKindLength(&value);
    GrowByTextFrame(extents, &textPosition, textAngle, value, TRUE);
}

// Covers the annotation alone: the generated objects and the frame around them. The leader's
// vertices are not added here.
void CCadLeaderData::GrowExtents(CRectD* extents) const
{
    if (!extents)
        return;
    if (generated->GetSize() > 0)
    {
        CRectD r;
        generated->GetExtents(&r, FALSE);
        // An all-zero result means that the generated objects gave no extents; joining it would
        // pull in the origin.
        if (!r.IsAllZero())
            GrowByBox(extents, r.left, r.bottom, r.right, r.top);
    }
    GrowByCurve(extents, annotationFrame.get());
}

// Measures between the ends of the dimension line, not between the two defining points: (0, 0) to
// (3, 4) gives 5, wherever first and second lie.
bool CCadLinearDimData::GetKindLength(double* length) const
{
    *length = Distance(lineStart, lineEnd);
    return true;
}

// The same product as Value in DimArcLength.cpp. The two must stay equal, or the estimated frame
// would be sized for another text than the one drawn.
bool CCadArcLengthDimData::GetKindLength(double* length) const
{
    *length = (endAngle - startAngle) * radius;
    return true;
}

// Axis 2 measures along y, any other value along x, always without sign. Origin (10, 20) and
// feature (4, 50) give 30 for axis 2 and 6 otherwise.
bool CCadOrdinateDimData::GetKindLength(double* length) const
{
    *length = axis == 2 ? std::fabs(feature.y - origin.y) : std::fabs(feature.x - origin.x);
    return true;
}

// The plain difference in radians, not wrapped to one turn.
bool CCadAngularDimData::GetKindLength(double* length) const
{
    *length = endAngle - startAngle;
    return true;
}

// A radius of 4 is reported as 8 when the diameter flag is set.
bool CCadRadialDimData::GetKindLength(double* length) const
{
    *length = diameter ? 2.0 * radius : radius;
    return true;
}

// Flags go out row by row but texts column by column, so the nesting of the loops is part of the
// format and has to stay equal to that in Read.
void CToleranceCells::Write(CFile& f) const
{
    WriteByte(f, symbol[0]);
    WriteByte(f, symbol[1]);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 2; ++i)
            WriteByte(f, diameter[r][i]);
    // Row 1's pair twice, as every file of the format holds it.
    for (int twice = 0; twice < 2; ++twice)
        for (int i = 0; i < 2; ++i)
            WriteByte(f, material[0][i]);
    // The column is the outer loop here: [0][0], [1][0], [0][1], [1][1].
    for (int i = 0; i < 2; ++i)
        for (int r = 0; r < 2; ++r)
            WriteCFileString(&f, tolerance[r][i]);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 3; ++i)
            WriteByte(f, datumMaterial[r][i]);
    // Again by column: both rows of the first datum, then both of the second, then both of the
    // third.
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 2; ++r)
            WriteCFileString(&f, datum[r][i]);
    WriteCFileString(&f, height);
    WriteCFileString(&f, datumIdentifier);
    WriteByte(f, projectedZone);
}

void CToleranceCells::Read(CFile& f)
{
    symbol[0] = ReadByte(f);
    symbol[1] = ReadByte(f);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 2; ++i)
            diameter[r][i] = ReadByte(f);
    // Both stored pairs are read into row 0 and the second overwrites the first. The four bytes
    // have to be consumed either way, or the texts after them would be read from the wrong place.
    for (int twice = 0; twice < 2; ++twice)
        for (int i = 0; i < 2; ++i)
            material[0][i] = ReadByte(f);
    for (int i = 0; i < 2; ++i)
        for (int r = 0; r < 2; ++r)
            tolerance[r][i] = ReadCFileString(&f);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 3; ++i)
            datumMaterial[r][i] = ReadByte(f);
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 2; ++r)
            datum[r][i] = ReadCFileString(&f);
    height = ReadCFileString(&f);
    datumIdentifier = ReadCFileString(&f);
    projectedZone = ReadByte(f);
}

CCadToleranceData::CCadToleranceData()
    : style(std::make_unique<CDimStyle>()), generated(std::make_unique<CGVKCurves>()),
      strokes(std::make_unique<CLineTypePath>())
{
}

// Style and generated objects are deep copies; the strokes start empty and are filled by the next
// build.
CCadToleranceData::CCadToleranceData(const CCadToleranceData& src)
    : CCadObjectData(src), insertion(src.insertion), angle(src.angle), cells(src.cells),
      style(src.style->Clone()), generated(std::make_unique<CGVKCurves>()),
      strokes(std::make_unique<CLineTypePath>())
{
    CopyObjects(src.generated.get(), generated.get());
}

CCadToleranceData::~CCadToleranceData() = default;

// Acts only when the style's text colour is -2, the object's own. Here every generated object is
// recoloured, not just the texts as in CDimTail::SetTextColor.
void CCadToleranceData::SetGeneratedTextColor(short color)
{
    if (style->textColor != -2)
        return;
    for (const auto& o : *generated)
        o->color = color;
}

void CCadLeaderData::SetGeneratedTextColor(short color)
{
    if (style->textColor != -2)
        return;
    for (const auto& o : *generated)
    {
        o->color = color;
        // A tolerance frame among the annotation objects holds generated objects of its own, which
        // need the colour as well. The descent stops after this one level.
        if (auto* frame = dynamic_cast<CCadToleranceData*>(o->data.get()))
            for (const auto& inner : *frame->generated)
                inner->color = color;
    }
}

// Empties the strokes and leaves the generated objects alone.
void CCadToleranceData::DropDisplayCaches()
{
    strokes->RemoveAll();
}

CCadLeaderData::CCadLeaderData()
    : style(std::make_unique<CDimStyle>()), generated(std::make_unique<CGVKCurves>()),
      strokes(std::make_unique<CLineTypePath>())
{
}

// Missing cells stay missing in the copy. The annotation frame is not taken over, so GrowExtents
// of a fresh copy relies on the generated objects.
CCadLeaderData::CCadLeaderData(const CCadLeaderData& src)
    : CCadObjectData(src), spline(src.spline), options(src.options), lines(src.lines),
      cells(src.cells ? std::make_unique<CToleranceCells>(*src.cells) : nullptr),
      annotationAngle(src.annotationAngle), style(src.style->Clone()),
      generated(std::make_unique<CGVKCurves>()), strokes(std::make_unique<CLineTypePath>())
{
    // The vertices are added one by one as copies, so the two leaders can be edited apart.
    for (INT_PTR i = 0; i < src.vertices.GetSize(); ++i)
        vertices.AddCopy(src.vertices.GetAt(i));
    CopyObjects(src.generated.get(), generated.get());
}

CCadLeaderData::~CCadLeaderData() = default;

void CCadLeaderData::DropDisplayCaches()
{
    // The next build lays the annotation and its frame out again.
    strokes->RemoveAll();
}

namespace
{
// This and the templates below give the typed functions one common signature, so that they fit
// into the table as plain function pointers.
template <class D> std::unique_ptr<CCadObjectData> MakeOf()
{
    return std::make_unique<D>();
}

// A null record gives false, so FindDimKindOpsOf can be called without a test.
template <class D> bool HoldsOf(const CCadObjectData* data)
{
    return dynamic_cast<const D*>(data) != nullptr;
}

// The cast is unchecked, so data has to be a D. WriteDimBody makes sure of it by choosing the row
// through holds.
template <class D, void (*Write)(const D&, CFile&)> void WriteOf(const CCadObjectData& data, CFile& f)
{
    Write(static_cast<const D&>(data), f);
}

// The cast is unchecked here too; ReadDimBody passes a record that the same row's make has just
// created.
template <class D, void (*Read)(D&, CFile&)> void ReadOf(CCadObjectData& data, CFile& f)
{
    Read(static_cast<D&>(data), f);
}

// Works for the five dimension kinds, which have a reserved array. The rows for tolerance and
// leader hold null instead, so reset needs a test before it is called.
template <class D> void ZeroReserved(CCadObjectData& data)
{
    for (auto& v : static_cast<D&>(data).reserved)
        v = 0;
}

// Hands out the addresses of the stored points, so fn can move them in place. Angles are not
// passed, and a caller that turns the points has to adjust those separately.
void LinearPoints(CCadObjectData& data, const std::function<void(VERTEX*)>& fn)
{
    auto& d = static_cast<CCadLinearDimData&>(data);
    for (VERTEX* p : {&d.first, &d.second, &d.lineStart, &d.lineEnd, &d.gapStart, &d.gapEnd, &d.leaderStart,
                      &d.leaderEnd, &d.textPosition})
        fn(p);
}

// Both radii and all angles stay out of this list. Scaling through the points alone would move the
// centre but not resize the arc.
void ArcLengthPoints(CCadObjectData& data, const std::function<void(VERTEX*)>& fn)
{
    auto& d = static_cast<CCadArcLengthDimData&>(data);
    for (VERTEX* p : {&d.centre, &d.connectorStart, &d.connectorEnd, &d.textPosition})
        fn(p);
}

void OrdinatePoints(CCadObjectData& data, const std::function<void(VERTEX*)>& fn)
{
    auto& d = static_cast<CCadOrdinateDimData&>(data);
    for (VERTEX* p : {&d.origin, &d.feature, &d.leaderEnd})
        fn(p);
}

// arcRadius and the start, end and gap angles are not points and keep their values.
void AngularPoints(CCadObjectData& data, const std::function<void(VERTEX*)>& fn)
{
    auto& d = static_cast<CCadAngularDimData&>(data);
    for (VERTEX* p : {&d.line1Start, &d.line1End, &d.line2Start, &d.line2End, &d.vertex, &d.connectorStart,
                      &d.connectorEnd, &d.textPosition})
        fn(p);
}

void RadialPoints(CCadObjectData& data, const std::function<void(VERTEX*)>& fn)
{
    auto& d = static_cast<CCadRadialDimData&>(data);
    for (VERTEX* p : {&d.centre, &d.dimLineEnd, &d.connectorEnd, &d.textPosition})
        fn(p);
}

void TolerancePoints(CCadObjectData& data, const std::function<void(VERTEX*)>& fn)
{
    fn(&static_cast<CCadToleranceData&>(data).insertion);
}

// The pointers lead into the list itself, so fn must not add or remove vertices while this runs.
void LeaderPoints(CCadObjectData& data, const std::function<void(VERTEX*)>& fn)
{
    auto& d = static_cast<CCadLeaderData&>(data);
    for (INT_PTR i = 0; i < d.vertices.GetSize(); ++i)
        fn(d.vertices.GetAt(i));
}

// Write and Read are template arguments, so each row gets its own typed wrappers at compile time
// and the table needs no run-time setup.
template <class D, void (*Write)(const D&, CFile&), void (*Read)(D&, CFile&)>
constexpr DimKindOps Row(std::int16_t tag,
                         void (*points)(CCadObjectData&, const std::function<void(VERTEX*)>&),
                         void (*reset)(CCadObjectData&), void (*update)(CCadObject&), bool styleDropsCaches,
                         void (*ownCurve)(CCadObject&))
{
    // The values are matched to DimKindOps by position. Note that ownCurve comes before
    // styleDropsCaches here, the reverse of the parameter order.
    return {tag,    &MakeOf<D>, &HoldsOf<D>, &WriteOf<D, Write>, &ReadOf<D, Read>,
            points, reset,      update,      ownCurve,           styleDropsCaches};
}

// In tag order.
constexpr DimKindOps kDimKinds[] = {
    Row<CCadLinearDimData, &WriteDimBody<LinearFields, CCadLinearDimData>,
        &ReadDimBody<LinearFields, CCadLinearDimData>>(17, &LinearPoints, &ZeroReserved<CCadLinearDimData>,
                                                       &UpdateLinearDim, false, &LinearCurve),
    Row<CCadArcLengthDimData, &WriteDimBody<ArcLengthFields, CCadArcLengthDimData>,
        &ReadDimBody<ArcLengthFields, CCadArcLengthDimData>>(
        18, &ArcLengthPoints, &ZeroReserved<CCadArcLengthDimData>, &UpdateArcLengthDim, false,
        &SetArcLengthDimCurve),
    Row<CCadOrdinateDimData, &WriteDimBody<OrdinateFields, CCadOrdinateDimData>,
        &ReadDimBody<OrdinateFields, CCadOrdinateDimData>>(
        19, &OrdinatePoints, &ZeroReserved<CCadOrdinateDimData>, &UpdateOrdinateDim, false, &OrdinateCurve),
    Row<CCadAngularDimData, &WriteDimBody<AngularFields, CCadAngularDimData>,
        &ReadDimBody<AngularFields, CCadAngularDimData>>(
        20, &AngularPoints, &ZeroReserved<CCadAngularDimData>, &UpdateAngularDim, false, &SetAngularDimCurve),
    Row<CCadRadialDimData, &WriteDimBody<RadialFields, CCadRadialDimData>,
        &ReadDimBody<RadialFields, CCadRadialDimData>>(21, &RadialPoints, &ZeroReserved<CCadRadialDimData>,
                                                       &UpdateRadialDim, false, &RadialCurve),
    Row<CCadToleranceData, &WriteTolerance, &ReadTolerance>(22, &TolerancePoints, nullptr,
                                                            &UpdateToleranceFrame, true, nullptr),
    Row<CCadLeaderData, &WriteLeader, &ReadLeader>(23, &LeaderPoints, nullptr, &UpdateLeader, true,
                                                   &LeaderCurve),
};

// Checked at compile time because FindDimKindOps indexes the table by subtraction. Row i must
// carry tag 17 + i, as row 3 carries 20, and the tags 17 to 23 need 23 - 17 + 1 = 7 rows. A new
// kind put in the wrong place stops the build.
constexpr bool DimTagsInOrder()
{
    for (size_t i = 0; i < std::size(kDimKinds); ++i)
        if (kDimKinds[i].tag != CAD_OBJ_DIM_LINEAR + static_cast<int>(i))
            return false;
    return std::size(kDimKinds) == CAD_OBJ_LEADER - CAD_OBJ_DIM_LINEAR + 1;
}
static_assert(DimTagsInOrder(), "the dimension table is indexed by tag");
} // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const DimKindOps> DimKindOpsTable()
{
    return kDimKinds;
}

// Type 20 gives index 20 - 17 = 3, the angular row. Types outside 17 to 23 give null, which the
// caller has to test.
const DimKindOps* FindDimKindOps(int type)
{
    if (type < CAD_OBJ_DIM_LINEAR || type > CAD_OBJ_LEADER)
        return nullptr;
    return &kDimKinds[type - CAD_OBJ_DIM_LINEAR];
}

// Goes by the class of the record and not by a tag, so it also works where only the data is at
// hand. Null data or a foreign class gives null.
const DimKindOps* FindDimKindOpsOf(const CCadObjectData* data)
{
    for (const DimKindOps& k : kDimKinds)
        if (k.holds(data))
            return &k;
    return nullptr;
}

// Gives null for a type that is not in the table, which WriteDimBody relies on to reach its
// exception.
std::unique_ptr<CCadObjectData> MakeDimData(int type)
{
    const DimKindOps* k = FindDimKindOps(type);
    return k ? k->make() : nullptr;
}

void WriteDimBody(CCadObject& o, CFile& f)
{
    // An entity without a record is given a default one, so a full body is still written and the
    // file stays readable.
    if (!o.data)
        o.data = MakeDimData(o.type);
    // By the record the entity holds.
    const DimKindOps* k = FindDimKindOpsOf(o.data.get());
    // Reached when the record belongs to none of the kinds; throwing keeps a body that no reader
    // could follow out of the file.
    if (!k)
        throw CFileException(CFileException::invalidFile, 0, f.GetFilePath());
    k->write(*o.data, f);
}

BOOL ReadDimBody(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    // Read into a fresh record, so that a damaged body leaves no half-read one behind.
    const DimKindOps* k = FindDimKindOps(o.type);
    // The tag comes from the file's record here, as there is no data yet to judge by.
    if (!k)
        throw CFileException(CFileException::invalidFile, 0, f.GetFilePath());
    std::unique_ptr<CCadObjectData> fresh = k->make();
    k->read(*fresh, f);
    // Replaced only after the read has succeeded: an exception above leaves the entity with its
    // former record.
    o.data = std::move(fresh);
    // Must follow the assignment, because the curve builders take their points from o.data. The
    // tolerance row has no builder, so its entity's curve is not touched.
    if (k->setOwnCurve)
        k->setOwnCurve(o);
    return TRUE;
}
