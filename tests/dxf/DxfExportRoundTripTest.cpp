// Import, export, import again: the drawing fixtures and every DXF fixture come back with the
// kinds the export gives each object, and their lines, arcs, circles, polylines, points and
// texts within 1e-6 (text heights by the export's 2/3 and the import's 1.2). dxflib reads
// every exported file with no entity lost.
#include "tests/drawing/DrawingTestSupport.h"

#include "DxfExportSupport.h"

#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "dxf/DxfExport.h"
#include "dxf/DxfImport.h"
#include "geokernel/GeoCurve.h"
#include "styles/LineType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

const std::string kArrows = std::string(HOLLAM_SOURCE_TREE) + "/resources/dxf/DimArrows.dxf";

// Runs when the suite's parameters are generated, before a test body starts, so the environment
// variable must already name the fixture root by then.
std::vector<std::string> Fixtures()
{
    std::vector<std::string> out;
    const std::filesystem::path root(std::getenv("HOLLAM_FIXTURES"));
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / "dxf"))
        if (e.is_regular_file() && e.path().extension() == ".dxf")
            out.push_back(e.path().string());
    for (const char* name : {"small.tn1", "small.tn2"})
        out.push_back((root / "drawing" / name).string());
    // Directory iteration comes in no fixed order; sorting keeps the parameter order the same from
    // run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// GoogleTest accepts only letters, digits and underscores here, so small.tn1 becomes small_tn1.
// The folder is dropped and names must be unique, so two fixtures in different folders may not
// have file names that turn into the same text.
std::string Name(const ::testing::TestParamInfo<std::string>& info)
{
    std::string n = std::filesystem::path(info.param).filename().string();
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

// One object reduced to what the comparison reads: its kind and numbers.
struct Shape
{
    // Zero marks an object that should not come back; the test drops such shapes before it
    // compares.
    int kind = 0;
    // The layout depends on the kind: a line has 4 numbers, a circle 3, a point 2, a text 3. A
    // polyline has triples of x, y and bulge, so its size is a multiple of three. That leaves a
    // size of 5 free to mark an arc or curve given by its ends and length.
    std::vector<double> v;
};

// True needs both a linetype with a pattern and strokes actually held by the object. With a
// pattern but an empty stroke path, the object is compared as its plain geometry.
bool Patterned(CCadObject* o, CCadDC& dc)
{
    const CLineType* lt = dc.GetObjectLinetype(o);
    // Symbols make a linetype patterned even when its solid flag is set; without symbols it must
    // be neither solid nor continuous.
    const bool patterned = lt && (!lt->symbols.empty() || (!lt->solid && !lt->IsContinuous()));
    const auto* strokes = dynamic_cast<const CLineTypePath*>(o->linetypePath.get());
    return patterned && strokes && strokes->GetSize() > 0;
}

// Vertices and bulges of a polyline curve.
std::vector<double> PolylineNumbers(const GeoCurve* c)
{
    std::vector<double> v;
    const int n = c && c->type == GEO_POLYLINE ? GeoPolylineGetCount(c) : 0;
    GeoPoint last{};
    for (int i = 0; i < n; ++i)
    {
        int isArc = 0;
        GeoPoint p1{}, p2{}, centre{};
        double bulge = 0, r = 0, sweep = 0;
        if (!GeoPolylineGetSegment(c, i, &isArc, &p1, &p2, &bulge, &centre, &r, &sweep))
            break;
        // Each segment gives only its start, and the last end is added after the loop with bulge
        // 0. One straight segment from (0,0) to (10,0) gives 0,0,0,10,0,0, so n segments give
        // 3(n+1) numbers.
        v.insert(v.end(), {p1.x, p1.y, isArc ? bulge : 0.0});
        last = p2;
    }
    if (n > 0)
        v.insert(v.end(), {last.x, last.y, 0.0});
    return v;
}

// Length of vertices and bulges.
double Length(const std::vector<double>& v)
{
    double sum = 0;
    // Takes two neighbouring triples at a time, so fewer than six numbers give length 0.
    for (size_t i = 0; i + 5 < v.size(); i += 3)
    {
        const double chord = std::hypot(v[i + 3] - v[i], v[i + 4] - v[i + 1]);
        // A bulge is the tangent of a quarter of the swept angle. Bulge 1 over a chord of 2 gives
        // theta = pi and a length of pi * 2 / (2 * 1) = pi, the half circle of radius 1. A bulge
        // near 0 takes the chord itself, as the formula would divide by zero.
        const double theta = 4 * std::atan(v[i + 2]);
        sum += std::fabs(theta) < 1e-12 ? chord
                                        : std::fabs(theta) * chord / (2 * std::sin(std::fabs(theta) / 2));
    }
    return sum;
}

// The object as the export writes it and the import reads it back; kind 0 for one the
// export leaves out or whose geometry the reader cannot keep.
Shape Expected(CCadObject* o, CCadDC& dc, const CCadLayers* layers)
{
    Shape s;
    // A negative layer index is not looked up, so such an object counts as visible.
    if (o->IsErased() || (layers && o->layer >= 0 && !const_cast<CCadLayers*>(layers)->GetAt(o->layer)->on))
        return s;
    const int t = o->type;
    // Must come before the switch: a patterned object of whatever type is expected as an insert,
    // and only its kind is compared.
    if (Patterned(o, dc))
    {
        s.kind = CAD_OBJ_BLOCK_INSERT;
        return s;
    }
    GeoPoint a{}, b{};
    switch (t)
    {
    case CAD_OBJ_LINE:
        // Ends that lie within 1e-7 of each other, summed over x and y, leave the kind at 0.
        if (o->GetEndPoint(0, &a) && o->GetEndPoint(1, &b) &&
            std::fabs(a.x - b.x) + std::fabs(a.y - b.y) > 1e-7)
            s = {CAD_OBJ_LINE, {a.x, a.y, b.x, b.y}};
        break;
    case CAD_OBJ_POLYLINE:
        s = {CAD_OBJ_POLYLINE, PolylineNumbers(o->curve.get())};
        // Six numbers are one segment with both ends; less than that is no polyline.
        if (s.v.size() < 6)
            s.kind = 0;
        break;
    case CAD_OBJ_ARC:
    case CAD_OBJ_SPLINE:
    case CAD_OBJ_ELLIPSE:
    case CAD_OBJ_ELLIPTICAL_ARC:
    {
        // An arc is measured on its own curve. The other three are measured on their derived
        // curve, which is built here when the object has none yet.
        GeoCurve* c = t == CAD_OBJ_ARC ? o->curve.get()
                                       : (o->derivedCurve ? o->derivedCurve.get() : o->BuildDerivedCurve());
        const bool ends = o->GetEndPoint(0, &a, c) && o->GetEndPoint(1, &b, c);
        const double length = t == CAD_OBJ_ARC ? o->GetLength() : Length(PolylineNumbers(c));
        if (ends)
            s = {CAD_OBJ_POLYLINE, {a.x, a.y, b.x, b.y, length}};
        break;
    }
    case CAD_OBJ_CIRCLE:
    {
        GeoPoint c{};
        double r = 0;
        if (GeoArcGetCentre(o->curve.get(), &c) && GeoArcGetRadius(o->curve.get(), &r) && r > 0)
            s = {CAD_OBJ_CIRCLE, {c.x, c.y, r}};
        break;
    }
    case CAD_OBJ_POINT:
        if (o->GetEndPoint(0, &a))
            s = {CAD_OBJ_POINT, {a.x, a.y}};
        break;
    case CAD_OBJ_TEXT:
        // Trim changes the string it is called on, so it works on a temporary copy and the
        // object's text stays as it was.
        if (const CCadTextData* d = o->GetTextData(); d && !CString(d->text).Trim().IsEmpty())
            s = {CAD_OBJ_TEXT, {d->insertion.x, d->insertion.y, d->style.height}};
        break;
    case CAD_OBJ_REGION:
    case CAD_OBJ_PATH_TEXT:
    case CAD_OBJ_DIM_ARC_LENGTH:
    case CAD_OBJ_LEADER:
    case CAD_OBJ_TOLERANCE_FRAME:
    case CAD_OBJ_BLOCK_INSERT:
        // These come back as inserts without numbers, so the comparison covers their kind and
        // their place in the order, not their contents.
        s.kind = CAD_OBJ_BLOCK_INSERT;
        break;
    case CAD_OBJ_DIM_LINEAR:
    case CAD_OBJ_DIM_ORDINATE:
    case CAD_OBJ_DIM_ANGULAR:
    case CAD_OBJ_DIM_RADIAL:
        s.kind = t;
        break;
    default:
        break;
    }
    return s;
}

// What came back.
Shape Actual(CCadObject* o)
{
    // Nothing is filtered here, unlike in Expected, so an object too many shows up in the kind
    // counts.
    Shape s{o->type, {}};
    GeoPoint a{}, b{};
    switch (o->type)
    {
    case CAD_OBJ_LINE:
        o->GetEndPoint(0, &a);
        o->GetEndPoint(1, &b);
        s.v = {a.x, a.y, b.x, b.y};
        break;
    case CAD_OBJ_POLYLINE:
        s.v = PolylineNumbers(o->curve.get());
        break;
    case CAD_OBJ_CIRCLE:
    {
        GeoPoint c{};
        double r = 0;
        GeoArcGetCentre(o->curve.get(), &c);
        GeoArcGetRadius(o->curve.get(), &r);
        s.v = {c.x, c.y, r};
        break;
    }
    case CAD_OBJ_POINT:
        o->GetEndPoint(0, &a);
        s.v = {a.x, a.y};
        break;
    case CAD_OBJ_TEXT:
        if (const CCadTextData* d = o->GetTextData())
            s.v = {d->insertion.x, d->insertion.y, d->style.height};
        break;
    default:
        break;
    }
    return s;
}

// The tolerance is absolute up to 1 and relative to the first argument above it: 0.2 may be off by
// 1e-6, 5000 by 5e-3.
bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a));
}

class ExportRoundTrip : public DrawingTest, public ::testing::WithParamInterface<std::string>
{
protected:
    // Both members keep the source of Load's raw pointer alive until the test ends; a local owner
    // in Load would leave the test with a dangling pointer.
    std::unique_ptr<CDrawingModel> drawing;
    std::unique_ptr<CGVKCurves> imported;

    // Gives null when the fixture does not open, which the test treats as a skip and not as a
    // failure.
    CGVKCurves* Load(const std::string& file)
    {
        if (file.ends_with(".dxf"))
        {
            imported = DxfImportFile(file.c_str(), DxfImportOptions(), nullptr);
            return imported.get();
        }
        if (file.ends_with(".tn2"))
            drawing = std::make_unique<CCamDrawing>();
        else
            drawing = std::make_unique<CCadDrawing>();
        return drawing->LoadFile(file.c_str(), TRUE, FALSE) ? drawing->GetCurves() : nullptr;
    }
};

} // namespace

TEST_P(ExportRoundTrip, ComesBackWithItsKindsAndGeometry)
{
    CGVKCurves* a = Load(GetParam());
    if (!a)
        GTEST_SKIP() << "the fixture does not open as a drawing";
    // Loading may have left messages of its own; only those of the export should count below.
    messages.clear();
    const std::string out = dir.file("out.dxf");
    CCadDC dc;
    ASSERT_TRUE(ExportToDxf(a, out.c_str(), &dc, kArrows.c_str()));
    EXPECT_TRUE(messages.empty()) << messages.front();
    {
        dxfexport::Store s(out);
        ASSERT_NE(s.h, nullptr);
        EXPECT_EQ(dxfexport::PeerRead(out).counts, s.Count()) << "dxflib finds every entity";
    }
    std::unique_ptr<CGVKCurves> b = DxfImportFile(out.c_str(), DxfImportOptions(), nullptr);
    ASSERT_NE(b, nullptr);

    // The expected shapes with the drawing's own tables in the context, as the export had them.
    dc.linetypes = a->GetLinetypes();
    dc.layers = a->GetLayers();
    dc.hatches = a->GetHatches();
    std::vector<Shape> expected, actual;
    for (CCadObject* o : a->Pointers())
        if (Shape s = Expected(o, dc, a->GetLayers()); s.kind)
            expected.push_back(s);
    for (CCadObject* o : b->Pointers())
        actual.push_back(Actual(o));

    // The counts are compared before the objects, since one lost object would shift the rest and
    // report them all. Equal counts also mean equal list sizes, so the loop below can index actual
    // by the position in expected.
    std::map<int, int> wantKinds, gotKinds;
    for (const Shape& s : expected)
        ++wantKinds[s.kind];
    for (const Shape& s : actual)
        ++gotKinds[s.kind];
    EXPECT_EQ(gotKinds, wantKinds);
    if (gotKinds != wantKinds)
        return;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const Shape& e = expected[i];
        const Shape& g = actual[i];
        ASSERT_EQ(g.kind, e.kind) << "object " << i;
        if (e.kind == CAD_OBJ_POLYLINE && e.v.size() == 5)
        {
            // An arc or a curve as a polyline: the same ends and length.
            ASSERT_GE(g.v.size(), 6u);
            EXPECT_TRUE(Near(g.v[0], e.v[0]) && Near(g.v[1], e.v[1])) << "start of object " << i;
            // The last triple is the end vertex, so its x is at size - 3 and its y at size - 2.
            EXPECT_TRUE(Near(g.v[g.v.size() - 3], e.v[2]) && Near(g.v[g.v.size() - 2], e.v[3]))
                << "end of object " << i;
            const double length = Length(g.v);
            // Ten times looser than Near, as the length is summed from rounded vertices and
            // bulges: a length of 200 may be off by 2e-3.
            EXPECT_NEAR(length, e.v[4], 1e-5 * std::max(1.0, e.v[4])) << "length of object " << i;
            continue;
        }
        ASSERT_EQ(g.v.size(), e.v.size()) << "object " << i << " of kind " << e.kind;
        for (size_t k = 0; k < e.v.size(); ++k)
            EXPECT_TRUE(Near(g.v[k], e.v[k])) << "object " << i << " kind " << e.kind << " value " << k
                                              << ": " << g.v[k] << " against " << e.v[k];
    }
}

INSTANTIATE_TEST_SUITE_P(Dxf, ExportRoundTrip, ::testing::ValuesIn(Fixtures()), Name);
