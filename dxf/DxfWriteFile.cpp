// The DXF file writer: a store as an ASCII DXF file, and the entity writers it uses.
#include "dxf/DxfFile.h"

#include "dxf/DxfCodePage.h"
#include "dxf/DxfCurves.h"
#include "dxf/DxfImport.h"
#include "platform/gdi/Font.h"

#include <QFontMetricsF>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// 0 with the entity's name and 8 with the current layer.
bool begin(DxfWriter* w, const char* name)
{
    // A refusal here comes before the first group, so the entity writers can return at once
    // without leaving half an entity in the file.
    if (!DxfCanWriteEntity(w))
        return false;
    // Here and in the entity writers the call stands to the left of "&& ok". Written the other way
    // round, the first failure would short-circuit the remaining groups; this way they are still
    // attempted and the result stays false.
    bool ok = DxfWriteString(w, 0, name);
    ok = DxfWriteString(w, 8, DxfEntityLayer(w)) && ok;
    // Group 67 marks paper space; an entity without it is in model space.
    if (DxfEntityPaperSpace(w) > 0)
        ok = DxfWriteInt(w, 67, 1) && ok;
    // The lineweight in hundredths of a millimetre, of every kind; group 39 is the thickness.
    const int width = DxfEntityWidth(w);
    // A width of zero or less writes no group 370.
    if (width > 0)
        ok = DxfWriteInt(w, 370, width) && ok;
    return ok;
}

// A colour outside 0 to 255 writes nothing and still counts as success, so the caller's chain of
// results is not broken. Colour 7 gives 62/7, while 256 or a negative number gives no group.
bool color62(DxfWriter* w)
{
    // By block (0) is written, by layer (256) is what no colour means.
    const int c = DxfEntityColor(w);
    return c >= 0 && c <= 255 ? DxfWriteInt(w, 62, c) : true;
}

// With an empty name group 6 is left out, which in DXF means the linetype of the layer. That is a
// success too.
bool ltype6(DxfWriter* w)
{
    const char* lt = DxfEntityLtype(w);
    return lt[0] ? DxfWriteString(w, 6, lt) : true;
}

// DXF spreads a point over codes ten apart: code 11 puts X in 11, Y in 21 and Z in 31. Without
// withZ the third group is missing altogether, unlike in pointFlat.
bool point(DxfWriter* w, int code, const DXF_POINT3& p, bool withZ)
{
    bool ok = DxfWriteReal(w, code, p.x);
    ok = DxfWriteReal(w, code + 10, p.y) && ok;
    if (withZ)
        ok = DxfWriteReal(w, code + 20, p.z) && ok;
    return ok;
}

// X and Y of the point, Z written as 0.
bool pointFlat(DxfWriter* w, int code, const DXF_POINT3& p)
{
    bool ok = DxfWriteReal(w, code, p.x);
    ok = DxfWriteReal(w, code + 10, p.y) && ok;
    ok = DxfWriteReal(w, code + 20, 0.0) && ok;
    return ok;
}

} // namespace

// The line data holds just the geometry. Layer, colour, linetype, lineweight and paper space come
// from the state of the writer, so they have to be set before the call, as DxfWriteEntity does.
// The same goes for the other entity writers below.
BOOL DxfWriteLine(DxfWriter* w, const DXF_LINE_DATA& d)
{
    if (!begin(w, "LINE"))
        return FALSE;
    bool ok = color62(w);
    ok = ltype6(w) && ok;
    ok = point(w, 10, d.start, true) && ok;
    ok = point(w, 11, d.end, true) && ok;
    return ok;
}

BOOL DxfWriteCircle(DxfWriter* w, const DXF_CIRCLE_DATA& d)
{
    if (!begin(w, "CIRCLE"))
        return FALSE;
    bool ok = color62(w);
    ok = ltype6(w) && ok;
    ok = point(w, 10, d.centre, false) && ok;
    ok = DxfWriteReal(w, 40, d.radius) && ok;
    return ok;
}

// The thickness is a parameter because it belongs to the entity head and not to the arc data. The
// two angles go out as they are stored, with no conversion.
BOOL DxfWriteArc(DxfWriter* w, const DXF_ARC_DATA& d, double thickness)
{
    if (!begin(w, "ARC"))
        return FALSE;
    bool ok = color62(w);
    ok = ltype6(w) && ok;
    if (thickness > 0)
        ok = DxfWriteReal(w, 39, thickness) && ok;
    ok = point(w, 10, d.centre, false) && ok;
    ok = DxfWriteReal(w, 40, d.radius) && ok;
    ok = DxfWriteReal(w, 50, d.start) && ok;
    ok = DxfWriteReal(w, 51, d.end) && ok;
    return ok;
}

BOOL DxfWritePoint(DxfWriter* w, const DXF_POINT_DATA& d, double thickness)
{
    if (!begin(w, "POINT"))
        return FALSE;
    bool ok = color62(w);
    ok = ltype6(w) && ok;
    ok = point(w, 10, d.pos, false) && ok;
    if (thickness != 0)
        ok = DxfWriteReal(w, 39, thickness) && ok;
    return ok;
}

BOOL DxfWriteSolid(DxfWriter* w, const DXF_SOLID_DATA& d)
{
    if (!begin(w, "SOLID"))
        return FALSE;
    bool ok = color62(w);
    ok = ltype6(w) && ok;
    // Corner i uses the codes 10 + i, 20 + i and 30 + i, so corner 2 is written as 12, 22 and 32.
    // Four corners are always written; a triangle has to repeat its third one, as the leader arrow
    // does.
    for (int i = 0; i < 4; ++i)
        ok = pointFlat(w, 10 + i, d.corner[i]) && ok;
    return ok;
}

BOOL DxfWriteText(DxfWriter* w, const DXF_TEXT_DATA& d, const char* styleName)
{
    if (!begin(w, "TEXT"))
        return FALSE;
    bool ok = color62(w);
    ok = ltype6(w) && ok;
    // A style name given by the caller wins over the text style held by the writer. If both are
    // empty, group 7 is left out.
    if (styleName && styleName[0])
        ok = DxfWriteString(w, 7, styleName) && ok;
    else if (DxfEntityTextStyle(w)[0])
        ok = DxfWriteString(w, 7, DxfEntityTextStyle(w)) && ok;
    ok = point(w, 10, d.insert, false) && ok;
    // The alignment packs two numbers: the low byte is group 72 and the next byte group 73. An
    // align of 0x0201 gives 72/1 and 73/2. The second point is written with a non-zero alignment
    // only, since readers place such text by group 11 instead of group 10.
    if (d.align != 0)
    {
        ok = DxfWriteInt(w, 72, d.align & 0xFF) && ok;
        ok = DxfWriteInt(w, 73, (d.align >> 8) & 0xFF) && ok;
        ok = point(w, 11, d.alignPt, false) && ok;
    }
    ok = DxfWriteReal(w, 40, d.height) && ok;
    if (d.width != 0)
        ok = DxfWriteReal(w, 41, d.width) && ok;
    ok = DxfWriteReal(w, 50, d.rotation) && ok;
    // The length is capped at one less than the buffer, so a text without a terminator is not read
    // past its end. The conversion depends on the code page of the writer, which must be set by
    // then.
    const std::string text = DxfSignsAsControlCodes(
        std::string_view(d.text, strnlen(d.text, DXF_TEXT_SIZE - 1)), DxfWriteCodePage(w));
    ok = DxfWriteString(w, 1, text.c_str()) && ok;
    return ok;
}

BOOL DxfWriteInsert(DxfWriter* w, const DXF_INSERT_DATA& d, const char* blockName)
{
    if (!begin(w, "INSERT"))
        return FALSE;
    bool ok = color62(w);
    ok = ltype6(w) && ok;
    // A null name becomes an empty string, so group 2 is present in either case.
    ok = DxfWriteString(w, 2, blockName ? blockName : "") && ok;
    ok = point(w, 10, d.insert, false) && ok;
    ok = DxfWriteReal(w, 41, d.scale[0]) && ok;
    ok = DxfWriteReal(w, 42, d.scale[1]) && ok;
    ok = DxfWriteReal(w, 50, d.rotation) && ok;
    return ok;
}

// Writes a header, one VERTEX per point and a closing SEQEND. A null vertex array counts as no
// vertices whatever the count says: the loop then starts at -1, and the header and SEQEND are
// still written as a pair.
BOOL DxfWritePolyline(DxfWriter* w, const DXF_POLYLINE_DATA& d)
{
    if (!begin(w, "POLYLINE"))
        return FALSE;
    bool ok = color62(w);
    ok = ltype6(w) && ok;
    ok = DxfWriteInt(w, 70, d.flags) && ok;
    // Group 66 announces that VERTEX entities follow. The point after it is a dummy with zero X
    // and Y, whose Z carries the elevation of the whole polyline.
    ok = DxfWriteString(w, 66, " 1") && ok;
    ok = DxfWriteString(w, 10, "0.0") && ok;
    ok = DxfWriteString(w, 20, "0.0") && ok;
    ok = DxfWriteReal(w, 30, d.elevation) && ok;
    // The store holds the last vertex first.
    for (int32_t i = d.vertices ? d.count - 1 : -1; i >= 0; --i)
    {
        // With a count of 3 the order is vertices[2], vertices[1], vertices[0]. Code that builds a
        // polyline for this writer must therefore fill the array backwards, as writePoints does.
        const DXF_VERTEX& v = d.vertices[i];
        ok = DxfWriteString(w, 0, "VERTEX") && ok;
        ok = DxfWriteString(w, 8, DxfEntityLayer(w)) && ok;
        ok = DxfWriteReal(w, 10, v.x) && ok;
        ok = DxfWriteReal(w, 20, v.y) && ok;
        ok = DxfWriteReal(w, 30, v.z) && ok;
        // The bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle and 0 a
        // straight segment. A value within 1e-7 of zero is left out and read as straight.
        if (std::fabs(v.bulge) > 1e-7)
            ok = DxfWriteReal(w, 42, v.bulge) && ok;
    }
    // SEQEND ends the run of vertices. Without it a reader would go on looking for vertices in the
    // entities that follow.
    ok = DxfWriteString(w, 0, "SEQEND") && ok;
    ok = DxfWriteString(w, 8, "0") && ok;
    return ok;
}

// Writes a true SPLINE with its knots and points. DxfWriteEntity does not come this way: it turns
// splines into polylines with writePoints.
BOOL DxfWriteSpline(DxfWriter* w, const DXF_SPLINE_DATA& d)
{
    if (!begin(w, "SPLINE"))
        return FALSE;
    bool ok = ltype6(w);
    ok = color62(w) && ok;
    // The normal of the spline's plane is fixed at 0, 0, 1, the plane of the drawing.
    ok = DxfWriteInt(w, 210, 0) && ok;
    ok = DxfWriteInt(w, 220, 0) && ok;
    ok = DxfWriteInt(w, 230, 1) && ok;
    // A missing array gets the count 0, so the counts in groups 72 to 74 agree with the number of
    // knots and points written further down.
    const int32_t knots = d.knots ? d.knotCount : 0;
    const int32_t ctrl = d.ctrl ? d.ctrlCount : 0;
    const int32_t fit = d.fit ? d.fitCount : 0;
    ok = DxfWriteInt(w, 70, d.flags) && ok;
    ok = DxfWriteInt(w, 71, d.degree) && ok;
    ok = DxfWriteInt(w, 72, knots) && ok;
    ok = DxfWriteInt(w, 73, ctrl) && ok;
    ok = DxfWriteInt(w, 74, fit) && ok;
    ok = DxfWriteReal(w, 42, d.knotTol) && ok;
    ok = DxfWriteReal(w, 43, d.ctrlTol) && ok;
    ok = DxfWriteReal(w, 44, d.fitTol) && ok;
    if (std::fabs(d.startTangent.x) > 1e-7 && std::fabs(d.startTangent.y) > 1e-7)
        ok = point(w, 12, d.startTangent, true) && ok;
    if (std::fabs(d.endTangent.x) > 1e-7 && std::fabs(d.endTangent.y) > 1e-7)
        ok = point(w, 13, d.endTangent, true) && ok;
    // Arrays from their end: the store holds the last element first.
    for (int32_t i = knots - 1; i >= 0; --i)
        ok = DxfWriteReal(w, 40, d.knots[i]) && ok;
    for (int32_t i = ctrl - 1; i >= 0; --i)
        ok = point(w, 10, d.ctrl[i], true) && ok;
    for (int32_t i = fit - 1; i >= 0; --i)
        ok = point(w, 11, d.fit[i], true) && ok;
    return ok;
}

namespace
{

// Searches from the front and returns the position of the code, or -1. The lambdas that call it
// use the result directly as an array index, so they may be asked only for codes that are in the
// table.
int indexIn(const int* codes, int n, int code)
{
    for (int i = 0; i < n; ++i)
        if (codes[i] == code)
            return i;
    return -1;
}

// Writes how a dimension departs from its style, as extended data of the application ACAD: the
// word DSTYLE, then a list in braces. In the list each entry is a pair, a 1070 with the code of
// the variable and then a group with its value.
bool writeOverrides(DxfWriter* w, const DXF_DIMVARS& v, const DXF_DIMSTYLE& s)
{
    bool ok = DxfWriteString(w, 1001, "ACAD");
    ok = DxfWriteString(w, 1000, "DSTYLE") && ok;
    ok = DxfWriteString(w, 1002, "{") && ok;
    // The text entries 2 to 4 are written when they are not empty; they are not compared with the
    // style. kDxfDimTextCodes runs parallel to the texts array, so both take the same index.
    for (int t = 2; t < 5; ++t)
    {
        char text[DXF_NAME_SIZE];
        DxfCopyString(text, v.texts[t], sizeof text);
        if (text[0])
        {
            ok = DxfWriteInt(w, 1070, kDxfDimTextCodes[t]) && ok;
            ok = DxfWriteString(w, 1000, text) && ok;
        }
    }
    const auto intOf = [&](const int32_t* ints, int code)
    { return ints[indexIn(kDxfDimIntCodes, DXF_DIM_INTS, code)]; };
    // The entries 176, 371 and 372 are written even when they equal those of the style. The values
    // of 371 and 372 are divided by five as integers, so 25 goes out as 5.
    ok = DxfWriteInt(w, 1070, 176) && ok;
    ok = DxfWriteInt(w, 1070, v.dimclrd) && ok;
    ok = DxfWriteInt(w, 1070, 371) && ok;
    ok = DxfWriteInt(w, 1070, intOf(v.ints, 371) / 5) && ok;
    ok = DxfWriteInt(w, 1070, 372) && ok;
    ok = DxfWriteInt(w, 1070, intOf(v.ints, 372) / 5) && ok;
    static const int kInts[] = {71,  73,  75,  76,  77,  170, 171, 172, 175, 177, 178, 179,
                                281, 282, 271, 272, 273, 274, 275, 277, 280, 283, 288};
    // An integer goes out only where it differs from the style. If 77 is 1 here and 0 in the
    // style, the pair is 1070/77 and 1070/1; if both are 1, nothing is written and the style
    // applies.
    for (int code : kInts)
        if (intOf(v.ints, code) != intOf(s.ints, code))
        {
            ok = DxfWriteInt(w, 1070, code) && ok;
            ok = DxfWriteInt(w, 1070, intOf(v.ints, code)) && ok;
        }
    // Reals are compared with a tolerance, so rounding noise does not become an override. The
    // value uses group 1040, the extended data code for reals, while its variable code stays a
    // 1070.
    for (int i = 0; i < DXF_DIM_REALS; ++i)
        if (std::fabs(v.reals[i] - s.reals[i]) > 1e-7)
        {
            ok = DxfWriteInt(w, 1070, kDxfDimRealCodes[i]) && ok;
            ok = DxfWriteReal(w, 1040, v.reals[i]) && ok;
        }
    // The closing brace must match the opening one even when no entry was written between them.
    ok = DxfWriteString(w, 1002, "}") && ok;
    return ok;
}

} // namespace

// Writes the groups common to all dimensions, then the points its kind needs, then the overrides.
// The style is passed in resolved, because its name is needed for group 3 and its values for the
// comparison in writeOverrides.
BOOL DxfWriteDimension(DxfWriter* w, const DXF_DIMENSION_DATA& d, const DXF_DIMSTYLE& style)
{
    if (!begin(w, "DIMENSION"))
        return FALSE;
    bool ok = ltype6(w);
    ok = color62(w) && ok;
    char name[DXF_NAME_SIZE];
    DxfCopyString(name, style.name, sizeof name);
    if (name[0])
        ok = DxfWriteString(w, 3, name) && ok;
    // The buffer that held the style name is reused for the block name, so group 3 has to be
    // written before this line.
    DxfCopyString(name, d.blockName, sizeof name);
    ok = DxfWriteString(w, 2, name) && ok;
    ok = pointFlat(w, 10, d.defPt) && ok;
    ok = pointFlat(w, 11, d.textMid) && ok;
    ok = DxfWriteInt(w, 70, d.type) && ok;
    const std::string text = DxfSignsAsControlCodes(
        std::string_view(d.text, strnlen(d.text, DXF_DIMTEXT_SIZE - 1)), DxfWriteCodePage(w));
    // An empty text is left out, and a reader then shows the measured value.
    if (!text.empty())
        ok = DxfWriteString(w, 1, text.c_str()) && ok;
    // The kind is in the low bits; 32, 64 and 128 are flags.
    switch (d.type & 7)
    {
    // Linear and aligned dimensions share their groups. A type of 33 is 32 + 1, so masking with 7
    // gives 1 and it lands here, while group 70 above still got the full 33.
    case 0:
    case 1:
        ok = pointFlat(w, 13, d.pt[0]) && ok;
        ok = pointFlat(w, 14, d.pt[1]) && ok;
        ok = DxfWriteReal(w, 50, d.rotation) && ok;
        break;
    // The angular kind between two lines is the one that also needs the point on the arc, group
    // 16.
    case 2:
        ok = pointFlat(w, 13, d.pt[0]) && ok;
        ok = pointFlat(w, 14, d.pt[1]) && ok;
        ok = pointFlat(w, 15, d.pt[2]) && ok;
        ok = pointFlat(w, 16, d.arcPt) && ok;
        break;
    case 5:
        ok = pointFlat(w, 13, d.pt[0]) && ok;
        ok = pointFlat(w, 14, d.pt[1]) && ok;
        ok = pointFlat(w, 15, d.pt[2]) && ok;
        break;
    case 6:
        ok = pointFlat(w, 13, d.pt[0]) && ok;
        ok = pointFlat(w, 14, d.pt[1]) && ok;
        break;
    // Diameter and radius need just one point besides the definition point, and it is kept in
    // pt[2], not in pt[0].
    case 3:
    case 4:
        ok = pointFlat(w, 15, d.pt[2]) && ok;
        break;
    default:
        break;
    }
    // Extended data comes after the ordinary groups of an entity, so this must stay the last thing
    // written.
    ok = writeOverrides(w, d.vars, style) && ok;
    return ok;
}

namespace
{

// Looks up the name of a table record. Id 0 means no record and is refused without a search. On
// failure out is left untouched, so the caller has to clear it or not use it; it must have room
// for DXF_NAME_SIZE characters.
bool nameById(HDXF h, int kind, int32_t id, char* out)
{
    DXF_TABLE_RECORD rec;
    rec.head.id = id;
    if (id == 0 || !DxfFindTableEntry(h, kind, DXF_FIND_BYID, &rec))
        return false;
    DxfCopyString(out, rec.head.name, DXF_NAME_SIZE);
    return true;
}

} // namespace

namespace
{

constexpr double kPi = 3.14159265358979323846;

// A polyline of points in file order, stored as the store holds arrays.
BOOL writePoints(DxfWriter* w, const std::vector<DxfPoint2>& points)
{
    // Fewer than two points draw nothing. That is reported as success, so an empty curve does not
    // make its entity fail.
    if (points.size() < 2)
        return TRUE;
    std::vector<DXF_VERTEX> v(points.size());
    // Filled from the back because DxfWritePolyline reads from the back: of three points,
    // points[0] goes to v[2] and is written first.
    for (size_t i = 0; i < points.size(); ++i)
        v[points.size() - 1 - i] = {points[i].x, points[i].y, 0, 0};
    // The polyline data borrows the vector's memory, so v has to live until the write has
    // returned.
    DXF_POLYLINE_DATA d{v.data(), int32_t(v.size()), 0, 0};
    return DxfWritePolyline(w, d);
}

// The lines of an MTEXT as TEXT entities: measured in drawing units with the plot's face.
BOOL writeMText(DxfWriter* w, const DXF_TEXT_DATA& d, const char* style)
{
    char raw[DXF_TEXT_SIZE];
    DxfCopyString(raw, d.text, sizeof raw);
    // Measuring needs a finite, positive height; 1.0 stands in for anything else.
    const double height = std::isfinite(d.height) && d.height > 0 ? d.height : 1.0;
    LOGFONT lf{};
    lf.lfHeight = -100;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    CFont font;
    font.CreateFontIndirect(&lf);
    QFont q = font.ToQFont();
    // The face is measured at 100 pixels and scaled to drawing units afterwards, so the precision
    // does not depend on the text height. With a height of 2 a pixel is 1.5 * 2 / 100 = 0.03
    // units, and a word 50 pixels wide measures 1.5 units.
    q.setPixelSize(100);
    const QFontMetricsF fm(q);
    const double unitsPerPixel = 1.5 * height / 100.0;
    const double angle = DxfMTextAngle(d);
    // The control codes are decoded before the lines are split, so the widths are those of the
    // characters shown and not of their codes. A negative or undefined width is passed as 0.
    const auto lines =
        DxfMTextLines(DxfDecodeControlCodes(raw), d.width > 0 ? d.width : 0,
                      [&](const std::string& t)
                      { return fm.horizontalAdvance(QString::fromUtf8(t.c_str())) * unitsPerPixel; });
    BOOL ok = TRUE;
    for (const DxfMTextLine& line : lines)
    {
        auto t = std::make_unique<DXF_TEXT_DATA>();
        t->insert = {d.insert.x + line.number * 1.5 * d.height * std::sin(angle),
                     d.insert.y - line.number * 1.5 * d.height * std::cos(angle), 0};
        // Both points are the same, so the line lands in the same place whether a reader uses
        // group 10 or, for aligned text, group 11. The width of d is not carried over: there it
        // limits the line length, while DxfWriteText would write it as group 41.
        t->alignPt = t->insert;
        t->align = d.align;
        t->height = d.height;
        // The angle is in radians for sin and cos above, but group 50 takes degrees.
        t->rotation = angle * 180.0 / kPi;
        DxfCopyString(t->text, line.text.c_str(), sizeof t->text);
        ok = DxfWriteText(w, *t, style) && ok;
    }
    return ok;
}

} // namespace

// Puts the common properties of the head into the writer, then hands the data to the writer for
// its kind. The data must be of the kind named in the head, since the switch picks the union-like
// member by it. FALSE means a null argument, an unknown kind, an unresolved reference or a failed
// write.
BOOL DxfWriteEntity(HDXF h, DxfWriter* w, const DXF_ENTITY* head, const void* data)
{
    if (!h || !w || !head || !data)
        return FALSE;
    char layer[DXF_NAME_SIZE], ltype[DXF_NAME_SIZE];
    if (nameById(h, DXF_TABLE_LAYER, head->layerId, layer))
    {
        // An empty linetype name makes ltype6 leave out group 6.
        if (!nameById(h, DXF_TABLE_LTYPE, head->ltypeId, ltype))
            ltype[0] = 0;
        DxfSetEntityLayer(w, layer, ltype);
    }
    // These must be set before the switch, because begin and color62 read them back from the
    // writer while the entity is being written.
    DxfSetEntityColor(w, head->color);
    DxfSetEntityWidth(w, head->lineweight);
    DxfSetEntityPaperSpace(w, head->paperSpace);
    const auto* d = static_cast<const DXF_ENTITY_DATA*>(data);
    switch (head->kind)
    {
    case DXF_LINE:
        return DxfWriteLine(w, d->line);
    case DXF_POINT:
        return DxfWritePoint(w, d->point, head->thickness);
    case DXF_CIRCLE:
        return DxfWriteCircle(w, d->circle);
    case DXF_SPLINE:
    {
        // Written as the polyline the plot draws: other readers refuse fitted splines
        // without knots, and the import reads the fit the same way.
        std::vector<DxfPoint2> pts;
        // The points are collected in drawing order; writePoints does the reversal the store
        // format needs.
        DxfSplinePoints(d->spline, [&](double x, double y) { pts.push_back({x, y}); });
        return writePoints(w, pts);
    }
    case DXF_ELLIPSE:
    {
        std::vector<DxfPoint2> pts;
        DxfEllipsePoints(d->ellipse, 100, &pts);
        return writePoints(w, pts);
    }
    case DXF_LEADER:
    {
        const DXF_LEADER_DATA& l = d->leader;
        std::vector<DxfPoint2> pts;
        // The leader's vertices are stored last first, so walking from the end gives drawing
        // order. A null array gives no points.
        for (int32_t i = l.vertices ? l.count - 1 : -1; i >= 0; --i)
            pts.push_back({l.vertices[i].x, l.vertices[i].y});
        // One leader can become two entities, a polyline and a filled arrow. The arrow is still
        // tried when the polyline fails.
        BOOL ok = writePoints(w, pts);
        DxfPoint2 c[3];
        const DXF_HEADER* hdr = DxfHeader(h);
        if (DxfLeaderArrow(l, hdr ? hdr->dimasz : 0, c))
        {
            DXF_SOLID_DATA solid{};
            solid.corner[0] = {c[0].x, c[0].y, 0};
            solid.corner[1] = {c[1].x, c[1].y, 0};
            solid.corner[2] = {c[2].x, c[2].y, 0};
            // A SOLID has four corners, so the triangle of the arrow repeats its third one.
            solid.corner[3] = solid.corner[2];
            ok = DxfWriteSolid(w, solid) && ok;
        }
        return ok;
    }
    case DXF_MTEXT:
    {
        char style[DXF_NAME_SIZE];
        const bool has = nameById(h, DXF_TABLE_STYLE, d->text.styleId, style);
        return writeMText(w, d->text, has ? style : nullptr);
    }
    case DXF_TEXT:
    {
        char style[DXF_NAME_SIZE];
        // Without a known style a null pointer is passed, and DxfWriteText falls back to the text
        // style of the writer.
        const bool has = nameById(h, DXF_TABLE_STYLE, d->text.styleId, style);
        return DxfWriteText(w, d->text, has ? style : nullptr);
    }
    case DXF_ARC:
        return DxfWriteArc(w, d->arc, head->thickness);
    case DXF_SOLID:
        return DxfWriteSolid(w, d->solid);
    case DXF_INSERT:
    {
        // A block defined after its first insert is known by its name only (id -1).
        DXF_BLOCK b{};
        b.id = d->insert.blockId;
        if (d->insert.blockId == -1)
            DxfCopyString(b.name, d->insert.blockName, sizeof b.name);
        // An insert whose block cannot be found is refused, as it would refer to nothing. After a
        // successful search b.name is the name as the store has it, whichever way it was found.
        if (!(d->insert.blockId == -1 ? DxfFindBlock(h, DXF_FIND_BYNAME, &b)
                                      : DxfFindBlock(h, DXF_FIND_BYID, &b)))
            return FALSE;
        return DxfWriteInsert(w, d->insert, b.name);
    }
    case DXF_POLYLINE:
        return DxfWritePolyline(w, d->polyline);
    case DXF_DIMENSION:
    {
        auto style = std::make_unique<DXF_DIMSTYLE>();
        style->id = d->dimension.dimstyleId;
        DxfContext own;
        // If the dimension's own style is gone, the first style of the table takes its place. The
        // entity is refused only when the store has no dimension style at all, or when the text
        // style of the chosen one has no name.
        if (!DxfFindTableEntry(h, DXF_TABLE_DIMSTYLE, DXF_FIND_BYID, style.get()) &&
            !DxfFindTableEntry(h, DXF_TABLE_DIMSTYLE, DXF_FIND_FIRST, style.get(), &own))
            return FALSE;
        char textStyle[DXF_NAME_SIZE];
        if (!nameById(h, DXF_TABLE_STYLE, style->styleId, textStyle))
            return FALSE;
        DxfSetTextStyle(w, textStyle);
        return DxfWriteDimension(w, d->dimension, *style);
    }
    default:
        return FALSE;
    }
}

namespace
{

// Group 9 names a header variable; its value has to follow directly, in groups that depend on the
// variable.
void writeVariable(DxfWriter* w, const char* name)
{
    DxfWriteString(w, 9, name);
}

void writePointVariable(DxfWriter* w, const char* name, const DXF_POINT3& p, bool withZ)
{
    writeVariable(w, name);
    point(w, 10, p, withZ);
}

// The release and code page every reader needs, then what the export knows of its drawing:
// extents, page limits and units.
void writeHeader(HDXF h, DxfWriter* w)
{
    DxfBeginSection(w, DXF_SECTION_HEADER);
    writeVariable(w, "$ACADVER");
    DxfWriteString(w, 1, "AC1009");
    writeVariable(w, "$DWGCODEPAGE");
    // The code page must have been chosen before the header is written: 1252 gives "ANSI_1252",
    // which tells readers how to decode the texts.
    DxfWriteString(w, 3, ("ANSI_" + std::to_string(DxfWriteCodePage(w))).c_str());
    const DXF_HEADER* hdr = DxfHeader(h);
    // The limits depend on the extents flag as well, so a drawing without extents gets neither.
    // The paper limits repeat the model limits.
    if (hdr && hdr->hasExtents)
    {
        writePointVariable(w, "$EXTMIN", hdr->extMin, true);
        writePointVariable(w, "$EXTMAX", hdr->extMax, true);
        writePointVariable(w, "$LIMMIN", hdr->limMin, false);
        writePointVariable(w, "$LIMMAX", hdr->limMax, false);
        writePointVariable(w, "$PLIMMIN", hdr->limMin, false);
        writePointVariable(w, "$PLIMMAX", hdr->limMax, false);
    }
    if (hdr && hdr->insUnits > 0)
    {
        writeVariable(w, "$INSUNITS");
        DxfWriteInt(w, 70, hdr->insUnits);
        // Metric unless inches or feet.
        writeVariable(w, "$MEASUREMENT");
        // Unit 1 is inches and 2 is feet, both giving 0; 4, millimetres, gives 1.
        DxfWriteInt(w, 70, hdr->insUnits == 1 || hdr->insUnits == 2 ? 0 : 1);
    }
    DxfEndSection(w);
}

// The code page of the file: the one that holds most characters of its texts and names.
int chooseCodePage(HDXF h, DXF_ENTITY* head, DXF_ENTITY_DATA* data)
{
    std::map<unsigned, int> counts;
    // Adds the characters of one fixed-size buffer to the counts, reading at most size - 1 so that
    // a missing terminator does no harm.
    const auto count = [&](const char* text, size_t size)
    { DxfCountCharacters(std::string_view(text, strnlen(text, size - 1)), &counts); };
    DxfContext ctx;
    auto rec = std::make_unique<DXF_TABLE_RECORD>();
    for (int kind : {DXF_TABLE_LTYPE, DXF_TABLE_LAYER, DXF_TABLE_STYLE, DXF_TABLE_DIMSTYLE})
        for (int32_t id = DxfFindTableEntry(h, kind, DXF_FIND_FIRST, rec.get(), &ctx); id;
             id = DxfFindTableEntry(h, kind, DXF_FIND_NEXT, rec.get(), &ctx))
            count(rec->head.name, DXF_NAME_SIZE);
    const auto entities = [&](const char* block)
    {
        // The entity walk has a context of its own because it runs inside the block walk, which
        // keeps its place in ctx. The caller's head and data serve as buffers and are overwritten.
        DxfContext own;
        for (int32_t e = DxfFindEntity(h, block, head, data, DXF_FIND_FIRST, nullptr, &own); e;
             e = DxfFindEntity(h, block, head, data, DXF_FIND_NEXT, nullptr, &own))
            if (head->kind == DXF_TEXT || head->kind == DXF_MTEXT)
                count(data->text.text, DXF_TEXT_SIZE);
            else if (head->kind == DXF_DIMENSION)
                count(data->dimension.text, DXF_DIMTEXT_SIZE);
    };
    DXF_BLOCK b{};
    for (int32_t id = DxfFindBlock(h, DXF_FIND_FIRST, &b, &ctx); id;
         id = DxfFindBlock(h, DXF_FIND_NEXT, &b, &ctx))
    {
        count(b.name, DXF_NAME_SIZE);
        entities(b.name);
    }
    entities(nullptr);
    // With no characters counted there is nothing to choose by, and Western European 1252 is used.
    return counts.empty() ? 1252 : DxfChooseCodePage(counts);
}

// Writes the four tables in turn, linetypes before the layers that refer to them by name. One
// record buffer serves all the walks, so a reference into it is good only until the next find.
// Write results are not checked here; the close in DxfWriteFile gives the verdict.
void writeTables(HDXF h, DxfWriter* w, DxfContext& ctx)
{
    DxfBeginSection(w, DXF_SECTION_TABLES);
    auto rec = std::make_unique<DXF_TABLE_RECORD>();

    DxfBeginTable(w, DXF_TABLE_LTYPE);
    for (int32_t id = DxfFindTableEntry(h, DXF_TABLE_LTYPE, DXF_FIND_FIRST, rec.get(), &ctx); id;
         id = DxfFindTableEntry(h, DXF_TABLE_LTYPE, DXF_FIND_NEXT, rec.get(), &ctx))
    {
        const DXF_LTYPE& t = rec->ltype;
        DxfWriteString(w, 0, "LTYPE");
        DxfWriteString(w, 2, t.name);
        DxfWriteInt(w, 70, t.flags);
        DxfWriteString(w, 3, t.description);
        // 65 is the character code of A, the one alignment DXF defines for linetypes.
        DxfWriteInt(w, 72, 65);
        DxfWriteInt(w, 73, t.count);
        DxfWriteReal(w, 40, t.length);
        // Two limits apply: the count of the linetype and the size of the array, so a count that
        // is too large does not read past the elements.
        for (int i = 0; i < t.count && i < DXF_LTYPE_ELEMENTS; ++i)
            DxfWriteReal(w, 49, t.elements[i]);
    }
    DxfEndTable(w);

    DxfBeginTable(w, DXF_TABLE_LAYER);
    for (int32_t id = DxfFindTableEntry(h, DXF_TABLE_LAYER, DXF_FIND_FIRST, rec.get(), &ctx); id;
         id = DxfFindTableEntry(h, DXF_TABLE_LAYER, DXF_FIND_NEXT, rec.get(), &ctx))
    {
        const DXF_LAYER l = rec->layer;
        char ltype[DXF_NAME_SIZE];
        if (!nameById(h, DXF_TABLE_LTYPE, l.ltypeId, ltype))
            ltype[0] = 0;
        DxfWriteString(w, 0, "LAYER");
        DxfWriteString(w, 2, l.name);
        DxfWriteInt(w, 70, l.flags);
        // An off layer has a negative colour.
        DxfWriteInt(w, 62, l.on ? l.color : -std::abs(int(l.color)));
        DxfWriteString(w, 6, ltype);
        // Group 290 is written just for layers that do not plot; without it a layer plots.
        if (l.noPlot)
            DxfWriteInt(w, 290, 0);
    }
    DxfEndTable(w);

    DxfBeginTable(w, DXF_TABLE_STYLE);
    for (int32_t id = DxfFindTableEntry(h, DXF_TABLE_STYLE, DXF_FIND_FIRST, rec.get(), &ctx); id;
         id = DxfFindTableEntry(h, DXF_TABLE_STYLE, DXF_FIND_NEXT, rec.get(), &ctx))
    {
        const DXF_STYLE& s = rec->style;
        DxfWriteString(w, 0, "STYLE");
        DxfWriteString(w, 2, s.name);
        DxfWriteString(w, 3, s.font);
        DxfWriteInt(w, 70, s.flags);
        DxfWriteInt(w, 71, s.genFlags);
        DxfWriteReal(w, 40, s.height);
        DxfWriteReal(w, 41, s.width);
        DxfWriteReal(w, 42, s.lastHeight);
        DxfWriteReal(w, 50, s.oblique);
    }
    DxfEndTable(w);

    DxfBeginTable(w, DXF_TABLE_DIMSTYLE);
    for (int32_t id = DxfFindTableEntry(h, DXF_TABLE_DIMSTYLE, DXF_FIND_FIRST, rec.get(), &ctx); id;
         id = DxfFindTableEntry(h, DXF_TABLE_DIMSTYLE, DXF_FIND_NEXT, rec.get(), &ctx))
    {
        const DXF_DIMSTYLE& s = rec->dimstyle;
        // Both lambdas turn a group code into a position in the style's arrays, so the code below
        // can be read by DXF codes. A code missing from the tables would give index -1.
        const auto i = [&](int code) { return s.ints[indexIn(kDxfDimIntCodes, DXF_DIM_INTS, code)]; };
        const auto r = [&](int code) { return s.reals[indexIn(kDxfDimRealCodes, DXF_DIM_REALS, code)]; };
        DxfWriteString(w, 0, "DIMSTYLE");
        DxfWriteString(w, 2, s.name);
        DxfWriteInt(w, 70, 0);
        DxfWriteString(w, 3, s.texts[0]);
        DxfWriteString(w, 4, s.texts[1]);
        DxfWriteString(w, 5, "");
        DxfWriteString(w, 6, s.texts[3]);
        DxfWriteString(w, 7, s.texts[4]);
        for (int code = 40; code <= 48; ++code)
            DxfWriteReal(w, code, r(code));
        DxfWriteReal(w, 140, r(140));
        DxfWriteReal(w, 141, r(141));
        // Some groups get constants instead of values from the record: 142, 144 and 145 here, and
        // 72, 74, 78, 173, 174 and 176 below.
        DxfWriteReal(w, 142, 0.0);
        DxfWriteReal(w, 143, r(143));
        DxfWriteReal(w, 144, 1.0);
        DxfWriteReal(w, 145, 0.0);
        DxfWriteReal(w, 146, r(146));
        DxfWriteReal(w, 147, r(147));
        DxfWriteInt(w, 71, i(71));
        DxfWriteInt(w, 72, 0);
        DxfWriteInt(w, 73, i(73));
        DxfWriteInt(w, 74, 1);
        DxfWriteInt(w, 75, i(75));
        DxfWriteInt(w, 76, i(76));
        DxfWriteInt(w, 77, i(77));
        DxfWriteInt(w, 78, 0);
        DxfWriteInt(w, 170, i(170));
        DxfWriteInt(w, 171, i(171));
        DxfWriteInt(w, 172, i(172));
        DxfWriteInt(w, 173, 1);
        DxfWriteInt(w, 174, 0);
        DxfWriteInt(w, 175, i(175));
        DxfWriteInt(w, 176, 0);
        for (int code : {177, 178, 271, 272, 273, 274, 275, 280, 281, 282, 283, 288})
            DxfWriteInt(w, code, i(code));
    }
    DxfEndTable(w);
    DxfEndSection(w);
}

} // namespace

// Saves the drawing in a fixed order: lock, count, open, code page, header, tables, blocks,
// entities, close, unlock. Blocks come before the entities that insert them. The result is that of
// the close.
BOOL DxfWriteFile(HDXF h, const char* path, const DxfProgressFn& progress)
{
    if (!path)
        return FALSE;
    // From here on each way out has to unlock the drawing again, including the one taken when the
    // file cannot be opened.
    if (!DxfLockDrawing(h))
        return FALSE;
    DxfContext ctx;
    ctx.progress = progress;
    ctx.Progress(0);
    // The total for the progress is the number of entities outside blocks plus those of each
    // block, matching the two loops that call step.
    int64_t total = DxfEntityCount(h, 0);
    {
        DXF_BLOCK b{};
        for (int32_t id = DxfFindBlock(h, DXF_FIND_FIRST, &b, &ctx); id;
             id = DxfFindBlock(h, DXF_FIND_NEXT, &b, &ctx))
            total += b.entityCount;
    }
    DxfWriter* w = DxfOpenWrite(path);
    if (!w)
    {
        DxfUnlockDrawing(h);
        return FALSE;
    }
    int64_t done = 0;
    auto step = [&]
    {
        // With 200 entities the 50th reports 50 * 100 / 200 = 25. The 64-bit count keeps the
        // product from overflowing, and the test on total avoids a division by zero.
        ++done;
        if (total > 0)
            ctx.Progress(int(done * 100 / total));
    };
    auto head = std::make_unique<DXF_ENTITY>();
    auto data = std::make_unique<DXF_ENTITY_DATA>();

    // This comes before the first write, since the header names the code page and the texts are
    // converted to it.
    DxfSetWriteCodePage(w, chooseCodePage(h, head.get(), data.get()));
    writeHeader(h, w);
    writeTables(h, w, ctx);

    DxfBeginSection(w, DXF_SECTION_BLOCKS);
    DXF_BLOCK b{};
    for (int32_t id = DxfFindBlock(h, DXF_FIND_FIRST, &b, &ctx); id;
         id = DxfFindBlock(h, DXF_FIND_NEXT, &b, &ctx))
    {
        char layer[DXF_NAME_SIZE];
        if (!nameById(h, DXF_TABLE_LAYER, b.layerId, layer))
            layer[0] = 0;
        // The model and paper space blocks go out as the layouts of the release written,
        // whose names begin with "$".
        char name[DXF_NAME_SIZE];
        // The change is made in a copy, because b.name is still needed to find the block's
        // entities. "*Model_Space" becomes "$Model_Space".
        DxfCopyString(name, b.name, sizeof name);
        if (DxfIsLayoutBlock(name))
            name[0] = '$';
        DxfBeginBlock(w, name, layer, b.base[0], b.base[1], b.flags);
        // The entity walk by block name uses the same context as the block walk. The block cursor
        // is saved here and put back after the loop, so that the next DXF_FIND_NEXT continues from
        // this block.
        const int cursor = ctx.blockCursor;
        for (int32_t e = DxfFindEntity(h, b.name, head.get(), data.get(), DXF_FIND_FIRST, nullptr, &ctx); e;
             e = DxfFindEntity(h, b.name, head.get(), data.get(), DXF_FIND_NEXT, nullptr, &ctx))
        {
            // The result is not used: an entity that cannot be written is left out and the rest of
            // the drawing still goes to the file. It counts as a step all the same.
            DxfWriteEntity(h, w, head.get(), data.get());
            step();
        }
        ctx.blockCursor = cursor;
        DxfEndBlock(w);
    }
    DxfEndSection(w);

    DxfBeginSection(w, DXF_SECTION_ENTITIES);
    // A null block name selects the entities that belong to no block.
    for (int32_t e = DxfFindEntity(h, nullptr, head.get(), data.get(), DXF_FIND_FIRST, nullptr, &ctx); e;
         e = DxfFindEntity(h, nullptr, head.get(), data.get(), DXF_FIND_NEXT, nullptr, &ctx))
    {
        DxfWriteEntity(h, w, head.get(), data.get());
        step();
    }
    DxfEndSection(w);
    // A failed write leaves no file: the temporary one is dropped at close.
    const BOOL ok = DxfCloseFile(w);
    // The full 100 is reported only once the file has been closed successfully.
    if (ok)
        ctx.Progress(100);
    DxfUnlockDrawing(h);
    return ok;
}
