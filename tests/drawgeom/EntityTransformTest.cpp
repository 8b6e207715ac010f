// Move, rotate, mirror and uniform scale of every entity kind. Texts are measured by a
// stand-in font so every outline is exact. Properties checked over a table of kinds:
//  P1 a transform followed by its inverse gives the same geometry and records back;
//  P2 the drawn curve after the transform is the transform of the drawn curve before;
//  P3 what a transform must not change (id, layer, colour, erase mark, CAM attributes)
//     survives the rebuild some kinds go through.
#include "CadTestSupport.h"

#include "core/MemSnapshot.h"
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/EntityTransform.h"
#include "drawgeom/PrintArea.h"
#include "drawgeom/VertexEditList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "styles/DimStyle.h"
#include "toolpaths/CadObjectCam.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// At font height n: ascent 0.8 n, descent 0.2 n, every character 0.5 n wide.
class FakeFont : public CTextMeasurer
{
public:
    // Counts the characters of the decoded text, not its UTF-8 bytes. "Abc" at n = 100 gives a
    // width of 150, an ascent of 80 and a descent of 20.
    CTextExtent Measure(const CTextStyle&, const CString& text, int n) override
    {
        CTextExtent e;
        e.height = n;
        e.metrics.ascent = 0.8 * n;
        e.metrics.descent = 0.2 * n;
        e.width = 0.5 * n * QString::fromUtf8(text.GetString()).size();
        return e;
    }
};

// Ignores the style, so a dimension text takes the same raw size at any height or scale: "10"
// measures 120 by 100. Layout differences in the tests then come from the dimension code alone.
class FixedDimFont : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        *cx = 60.0 * text.GetLength();
        *cy = 100.0;
    }
};

VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

CTextStyle Style(float height)
{
    CTextStyle s;
    s.name = "Standard";
    s.height = height;
    return s;
}

// Gives one style for the whole program, filled in on the first call by the initialiser of ready.
// The builders pass its address on, so it must live longer than the entities; a test that changed
// it would change the dimensions of later tests too.
CDimStyle& DimStyle()
{
    static CDimStyle style;
    static const bool ready = []
    {
        style.textHeight = 2.5f;
        style.arrowSize = 1.0f;
        style.textGap = 0.5f;
        style.precision = 0;
        style.dimLineLinetypeMode = -3;
        style.extLine1LinetypeMode = -3;
        style.extLine2LinetypeMode = -3;
        return true;
    }();
    (void)ready;
    return style;
}

// The first point starts the curve and the others extend it; an empty list leaves o without a
// curve. Only the curve is set, and o owns it from the reset on, so the caller has to supply the
// type and the record.
void PolylineCurve(CCadObject& o, std::initializer_list<VERTEX> points)
{
    GeoCurve* c = nullptr;
    for (const VERTEX& v : points)
        if (!c)
            c = GeoPolylineNew({v.x, v.y});
        else
            GeoPolylineLineTo(c, {v.x, v.y});
    o.curve.reset(c);
}

// Goes up, right, down and back to the first point, which makes a clockwise contour.
// MirroredRegionKeepsItsOutlineClockwiseAndHolesCounterclockwise relies on that direction.
void Square(CCadObject& o, double x0, double y0, double s)
{
    MakePolyline(&o, {{x0, y0}, {x0, y0 + s}, {x0 + s, y0 + s}, {x0 + s, y0}, {x0, y0}});
}

// ---- one builder per kind ----

struct KindCase
{
    const char* name;
    std::function<void(CCadObject&)> make;
    // False for kinds that are laid out again or stay put under a transform, whose new picture is
    // no copy of the old one.
    bool drawnFollows;  // P2 holds for rotate, scale and move
    bool mirrorFollows; // P2 holds for mirror too
};

// A rectangle from (1, 1) to (11, 7) with radius 1.5 at the four corners. Two radii take 3 of the
// shorter side of 6, so the roundings do not meet. The move and scale tests count on these
// numbers.
void MakeSmartShape(CCadObject& o)
{
    CCadSmartShapeData s;
    s.corners.AddVertex(1, 1, 1);
    s.corners.AddVertex(11, 1, 1);
    s.corners.AddVertex(11, 7, 1);
    s.corners.AddVertex(1, 7, 1);
    for (int i = 0; i < 4; ++i)
        s.radiusX[i] = s.radiusY[i] = 1.5;
    o.SetSmartShape(s);
}

// Builds the same four points through three different setters: form 0 plain, form 1 from the list,
// and any other value with a start and an end tangent.
void MakeSpline(CCadObject& o, int form)
{
    CVertexList pts;
    pts.AddVertex(0, 0, 1);
    pts.AddVertex(3, 2, 1);
    pts.AddVertex(6, -1, 1);
    pts.AddVertex(9, 1, 1);
    if (form == 0)
        o.SetSpline(&pts);
    else if (form == 1)
        o.SetSplineFromList(&pts);
    else
        o.SetSplineFromPoints(&pts, {1, 1}, {1, -0.5});
}

// The order is part of the contract, since tests pick kinds by index: 0 Line, 4 Circle, 12
// SmartShape, 13 Region, 14 Text, 16 LinearDim, 17 ArcLengthDim, 20 RadialDim and 22 Leader.
// PrintArea must stay last, as it is fetched with back(). Add a new kind just before it, or adjust
// those indices.
const std::vector<KindCase>& Kinds()
{
    static const std::vector<KindCase> kinds = {
        {"Line", [](CCadObject& o) { o.SetLine(V(1, 2), V(5, 3), CAD_OBJ_LINE); }, true, true},
        {"ConstructionLine", [](CCadObject& o) { o.SetLine(V(1, 1), V(3, 2), CAD_OBJ_CONSTRUCTION_LINE); },
         true, true},
        {"Ray", [](CCadObject& o) { o.SetLine(V(-1, 1), V(2, 4), CAD_OBJ_RAY); }, true, true},
        {"Arc",
         [](CCadObject& o)
         {
             o.SetArc({2, 1}, 3, 0.3, 1.2, 1);
             o.type = CAD_OBJ_ARC;
         },
         true, true},
        {"Circle",
         [](CCadObject& o) {
             o.SetCircle({2, 1}, 1.5);
         },
         true, true},
        {"Polyline",
         [](CCadObject& o)
         {
             o.BeginPolyline(0, 0);
             o.AppendPoint(4, 0);
             o.AppendPointWithBulge(4, 3, 0.5);
             o.AppendPoint(0, 5);
         },
         true, true},
        {"Spline", [](CCadObject& o) { MakeSpline(o, 0); }, true, true},
        {"ClosedSpline", [](CCadObject& o) { MakeSpline(o, 1); }, true, true},
        {"SplineWithTangents", [](CCadObject& o) { MakeSpline(o, 2); }, true, true},
        {"Ellipse",
         [](CCadObject& o) {
             o.SetEllipse({1, 2}, 4, 2, 0.4);
         },
         true, true},
        {"EllipticalArc",
         [](CCadObject& o) {
             o.SetEllipticalArc({1, 2}, 4, 2, 0.4, 0.2, 2.0, TRUE, TRUE);
         },
         true, true},
        {"Point",
         [](CCadObject& o)
         {
             CCadPointParams p;
             p.x = 3;
             p.y = -1;
             p.size = 2;
             o.SetPointObject(p);
         },
         true, true},
        {"SmartShape", &MakeSmartShape, true, true},
        {"Region",
         [](CCadObject& o)
         {
             CCadObject outline, hole;
             Square(outline, 0, 0, 10);
             Square(hole, 2, 2, 3);
             // A failing ASSERT leaves only this builder, not the test that called it; the test
             // then goes on with a half-built region.
             ASSERT_TRUE(o.SetRegionFrom(outline, TRUE, FALSE, FALSE));
             ASSERT_TRUE(o.AddRegionHole(hole, TRUE, FALSE, FALSE));
             o.GetRegionData()->hatchOrigin = V(1, 2);
         },
         true, true},
        {"Text", [](CCadObject& o) { o.SetText("Abc", V(1, 2), 0.3, 0, 0, 2.5, Style(2.5f)); }, true, false},
        {"PathText",
         [](CCadObject& o)
         {
             CCadObject path;
             path.SetArc({0, 0}, 10, 0.2, 1.5, 1);
             path.type = CAD_OBJ_ARC;
             o.SetPathText("abcd", 2, 0, Style(2), path);
         },
         true, false},
        {"LinearDim",
         [](CCadObject& o)
         {
             LinearDimParams p;
             p.first = V(0, 0);
             p.second = V(10, 5);
             p.placement = V(5, 20);
             p.style = &DimStyle();
             SetLinearDim(o, p);
         },
         true, true},
        {"ArcLengthDim",
         [](CCadObject& o)
         {
             ArcLengthDimParams p;
             p.centre = V(1, 1);
             p.radius = 5;
             p.startAngle = 0.2;
             p.endAngle = 1.3;
             // Lies on the circle of radius 7 about the centre, at 0.75, the middle between the
             // angles 0.2 and 1.3.
             p.dimensionArcPoint = V(1 + 7 * std::cos(0.75), 1 + 7 * std::sin(0.75));
             p.style = &DimStyle();
             SetArcLengthDim(o, p);
         },
         true, true},
        {"OrdinateDim",
         [](CCadObject& o)
         {
             OrdinateDimParams p;
             p.origin = V(0, 0);
             p.feature = V(4, 3);
             p.leaderEnd = V(4, 10);
             p.style = &DimStyle();
             SetOrdinateDim(o, p);
         },
         false, false},
        {"AngularDim",
         [](CCadObject& o)
         {
             AngularDimParams p;
             p.vertex = V(0, 0);
             p.first = V(10, 0);
             p.second = V(0, 10);
             p.placement = V(5, 5);
             p.style = &DimStyle();
             SetAngularDim(o, p);
         },
         true, true},
        {"RadialDim",
         [](CCadObject& o)
         {
             RadialDimParams p;
             p.centre = V(1, 1);
             p.circlePoint = V(4, 5);
             p.textPoint = V(8, 9);
             p.style = &DimStyle();
             SetRadialDim(o, p);
         },
         true, true},
        {"ToleranceFrame",
         [](CCadObject& o)
         {
             CToleranceCells cells;
             cells.symbol[0] = 'a';
             cells.tolerance[0][0] = "0.1";
             cells.datum[0][0] = "A";
             SetToleranceFrame(o, V(2, 3), 0.4, &cells, &DimStyle());
         },
         true, true},
        {"Leader",
         [](CCadObject& o)
         {
             o.type = CAD_OBJ_LEADER;
             // The leader is put together by hand, so its record and its curve must be given the
             // same three points. Signature reads both, and a transform has to move both.
             o.data = MakeDimData(CAD_OBJ_LEADER);
             auto* d = dynamic_cast<CCadLeaderData*>(o.data.get());
             d->vertices.AddVertex(0, 0, 1);
             d->vertices.AddVertex(3, 4, 1);
             d->vertices.AddVertex(8, 4, 1);
             d->annotationAngle = 0.2;
             PolylineCurve(o, {V(0, 0), V(3, 4), V(8, 4)});
         },
         true, true},
        {"Attribute",
         [](CCadObject& o)
         { o.SetAttribute("TAG", "Prompt", "Value", 0, 0, 0, 0, 0, V(2, 1), 0.5, 0, 0, 2, Style(2)); },
         true, false},
        {"PrintArea",
         [](CCadObject& o)
         {
             o.InitPrintArea(nullptr);
             CPrintAreaData* d = o.GetPrintAreaData();
             // Switched off so that Move shifts the centre; with 1 the centre stays where it is,
             // as the print area test checks.
             d->fitExtents = 0;
             d->paperWidth = 20;
             d->paperHeight = 10;
             d->centre = V(5, 5);
             o.UpdatePrintArea(nullptr, nullptr);
         },
         false, false},
    };
    return kinds;
}

// ---- geometry signatures ----

std::vector<GeoPoint> Samples(const GeoCurve* c)
{
    // Turns a curve into points by way of its line approximation. A null curve, a failed
    // approximation or a result that is no polyline gives an empty list, which ExpectSameCurve
    // reports as a failure.
    std::vector<GeoPoint> out;
    if (!c)
        return out;
    GeoCurve* lines = ApproximateByLines(c, 1e-3);
    if (!lines)
        return out;
    if (lines->type == GEO_POLYLINE)
    {
        for (const GeoCurve* piece = lines; piece;)
        {
            const auto* d = static_cast<const GeoPolylineData*>(piece->data);
            for (int i = 0; i < d->count; ++i)
                out.push_back({d->vertices[i].x, d->vertices[i].y});
            piece = nullptr; // one block is enough for the shapes here
        }
    }
    // The approximation belongs to this function and its points have been copied, so it is freed
    // whether or not it was a polyline.
    GeoCurveFree(lines);
    return out;
}

void Add(std::vector<double>* v, VERTEX p)
{
    v->push_back(p.x);
    v->push_back(p.y);
}

// An angle enters as its direction, so whole turns do not count.
void AddAngle(std::vector<double>* v, double a)
{
    v->push_back(std::cos(a));
    v->push_back(std::sin(a));
}

// Curves and the record values a transform touches.
std::vector<double> Signature(CCadObject& o)
{
    // The values are appended in a fixed order, so two signatures of one kind can be compared
    // index by index. A record block adds its values only if its cast succeeds, and kinds without
    // such a record just contribute their curves.
    std::vector<double> v;
    for (int which : {0, 1})
        for (const GeoPoint& p : Samples(o.GetGeometry(which)))
        {
            v.push_back(p.x);
            v.push_back(p.y);
        }
    if (CCadSplineData* s = o.GetSplineData())
    {
        for (INT_PTR i = 0; i < s->points.GetSize(); ++i)
            Add(&v, *s->points[i]);
        v.push_back(s->startTangentX);
        v.push_back(s->endTangentY);
    }
    if (CCadEllipticalArcData* e = o.GetEllipticalArcData())
    {
        // These go in as plain numbers and not as directions, so a round trip that returned an arc
        // one whole turn further on would fail.
        v.push_back(e->startAngle);
        v.push_back(e->endAngle);
    }
    if (CCadRegionData* r = o.GetRegionData())
    {
        Add(&v, r->hatchOrigin);
        v.push_back(r->hatchAngle);
        // Holes as point sets: turning a contour round may start it at another vertex.
        for (int i = 0; i < o.GetRegionHoleCount(); ++i)
        {
            std::vector<GeoPoint> pts = Samples(o.GetRegionHole(i)->GetGeometry(0));
            // The points are sorted by x and then y, on values rounded to 1e-6. Without the
            // rounding, noise of 1e-13 between two points with the same x could decide their
            // order, and the two lists would pair different corners.
            std::sort(pts.begin(), pts.end(),
                      [](GeoPoint a, GeoPoint b)
                      {
                          const double ax = std::round(a.x * 1e6), bx = std::round(b.x * 1e6);
                          return ax != bx ? ax < bx : std::round(a.y * 1e6) < std::round(b.y * 1e6);
                      });
            for (const GeoPoint& p : pts)
            {
                v.push_back(p.x);
                v.push_back(p.y);
            }
        }
    }
    if (auto* t = dynamic_cast<CCadTextData*>(o.data.get()))
    {
        Add(&v, t->insertion);
        Add(&v, t->anchor);
        // Taken as a direction, since mirroring twice may bring an angle of 0 back as 2 pi.
        AddAngle(&v, t->rotation);
        v.push_back(t->width);
        v.push_back(t->style.height);
        v.push_back(t->style.backwards);
        v.push_back(t->style.upsideDown);
    }
    if (auto* t = dynamic_cast<CCadAttributeData*>(o.data.get()))
    {
        Add(&v, t->insertion);
        AddAngle(&v, t->rotation);
        v.push_back(t->width);
        v.push_back(t->style.height);
    }
    if (auto* d = dynamic_cast<CCadLinearDimData*>(o.data.get()))
    {
        for (const VERTEX& p : {d->first, d->second, d->lineStart, d->lineEnd, d->textPosition})
            Add(&v, p);
        for (double a : {d->dimAngle, d->obliqueAngle, d->textAngle})
            AddAngle(&v, a);
        // The measured value and the style's scale are included so that scaling by 2.5 and then by
        // 0.4 must restore the size of the dimension as well as its points.
        v.push_back(d->measured);
        v.push_back(d->style->overallScale);
    }
    if (auto* d = dynamic_cast<CCadArcLengthDimData*>(o.data.get()))
    {
        Add(&v, d->centre);
        Add(&v, d->connectorStart);
        for (double a : {d->startAngle, d->endAngle, d->textAngle})
            AddAngle(&v, a);
        v.push_back(d->radius);
        v.push_back(d->dimArcRadius);
    }
    if (auto* d = dynamic_cast<CCadOrdinateDimData*>(o.data.get()))
    {
        for (const VERTEX& p : {d->origin, d->feature, d->leaderEnd})
            Add(&v, p);
        AddAngle(&v, d->textAngle);
    }
    if (auto* d = dynamic_cast<CCadAngularDimData*>(o.data.get()))
    {
        for (const VERTEX& p : {d->line1Start, d->line1End, d->line2Start, d->line2End, d->vertex})
            Add(&v, p);
        for (double a : {d->startAngle, d->endAngle, d->textAngle})
            AddAngle(&v, a);
        v.push_back(d->arcRadius);
    }
    if (auto* d = dynamic_cast<CCadRadialDimData*>(o.data.get()))
    {
        for (const VERTEX& p : {d->centre, d->dimLineEnd})
            Add(&v, p);
        for (double a : {d->dimAngle, d->textAngle})
            AddAngle(&v, a);
        v.push_back(d->radius);
        v.push_back(d->leaderDistance);
    }
    if (auto* d = dynamic_cast<CCadToleranceData*>(o.data.get()))
    {
        Add(&v, d->insertion);
        AddAngle(&v, d->angle);
    }
    if (auto* d = dynamic_cast<CCadLeaderData*>(o.data.get()))
    {
        // The record's own vertices are listed besides the curve, so a transform that moved only
        // one of the two is noticed.
        for (INT_PTR i = 0; i < d->vertices.GetSize(); ++i)
            Add(&v, *d->vertices[i]);
        AddAngle(&v, d->annotationAngle);
    }
    if (CPrintAreaData* p = o.GetPrintAreaData())
        Add(&v, p->centre);
    return v;
}

// The sizes have to match before the loop, as b is read with a's indices. A tolerance of 0 asks
// for exactly equal values.
void ExpectSame(const std::vector<double>& a, const std::vector<double>& b, double tol)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "value " << i;
}

// Projects p on the segment and clamps the position to 0..1, so beyond an end the distance is
// taken to that end. For p (3, 4) and the segment (0, 0) to (2, 0), t = 6 / 4 = 1.5 becomes 1 and
// the result is hypot(1, 4) = 4.12. A segment of zero length uses t = 0, the distance to a.
double SegmentDistance(GeoPoint p, GeoPoint a, GeoPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// A single point, as a degenerate curve may give, is measured directly because it has no segment.
// An empty line returns 1e300, which fails any comparison with a tolerance.
double DistanceToPolyline(GeoPoint p, const std::vector<GeoPoint>& line)
{
    if (line.size() == 1)
        return std::hypot(p.x - line[0].x, p.y - line[0].y);
    double best = 1e300;
    for (size_t i = 0; i + 1 < line.size(); ++i)
        best = std::fmin(best, SegmentDistance(p, line[i], line[i + 1]));
    return best;
}

// Each curve lies on the other (both sampled), whatever their start points.
void ExpectSameCurve(const std::vector<GeoPoint>& got, const std::vector<GeoPoint>& expected)
{
    // Two empty lists would pass both loops without a single check.
    ASSERT_FALSE(got.empty());
    ASSERT_FALSE(expected.empty());
    // Both directions are needed: this loop finds parts that are missing from got, the next one
    // finds parts that got has in excess.
    for (const GeoPoint& p : expected)
        EXPECT_LT(DistanceToPolyline(p, got), 5e-3) << p.x << ", " << p.y;
    for (const GeoPoint& p : got)
        EXPECT_LT(DistanceToPolyline(p, expected), 5e-3) << p.x << ", " << p.y;
}

// ---- the transforms and their inverses ----

struct TransformCase
{
    const char* name;
    std::function<void(CCadObject&)> forward;
    std::function<void(CCadObject&)> back;
    // States the expected result independently of the entity code; the curve and bridge tests
    // apply it to points taken before the transform.
    std::function<void(GeoPoint*)> map; // what it does to a point
    bool mirror;
};

const VERTEX kCentre = V(3, -2);
// The axis runs in the direction (3, 4), at a slant, so x and y mix and a mirror that handles only
// upright or level axes would fail.
const VERTEX kP1 = V(1, 2), kP2 = V(4, 6);
constexpr double kTheta = 0.7;

// The order is fixed, since CamCase names its transforms by index: 0 Move, 1 Rotate, 2 Mirror, 3
// Scale. Mirror is its own inverse, and Scale is undone by 0.4 because 2.5 * 0.4 = 1.
const std::vector<TransformCase>& Transforms()
{
    static const std::vector<TransformCase> transforms = {
        {"Move", [](CCadObject& o) { o.Move(3, -2); }, [](CCadObject& o) { o.Move(-3, 2); },
         [](GeoPoint* p)
         {
             p->x += 3;
             p->y -= 2;
         },
         false},
        {"Rotate", [](CCadObject& o) { o.Rotate(kCentre, kTheta); },
         [](CCadObject& o) { o.Rotate(kCentre, -kTheta); },
         [](GeoPoint* p) { RotatePointAbout(kCentre, kTheta, p); }, false},
        {"Mirror", [](CCadObject& o) { o.Mirror(kP1, kP2); }, [](CCadObject& o) { o.Mirror(kP1, kP2); },
         [](GeoPoint* p) { MirrorPointAbout(kP1, kP2, p); }, true},
        {"Scale", [](CCadObject& o) { o.Scale(kCentre, 2.5); }, [](CCadObject& o) { o.Scale(kCentre, 0.4); },
         [](GeoPoint* p) { ScalePointAbout(kCentre, 2.5, p); }, false},
    };
    return transforms;
}

class TransformTest : public CadTest
{
protected:
    TransformTest()
    {
        SetTextMeasurer(&font);
        // The previous dimension measurer is kept so that the destructor can put it back; the text
        // measurer is simply set to null there.
        m_savedDim = SetDimTextMeasurer(&dimFont);
    }
    // Both fonts are members and vanish with the fixture, so the global pointers to them have to
    // be replaced here. The text reversal is switched off as well, or a TextMirror case that
    // turned it on would affect the tests after it.
    ~TransformTest() override
    {
        SetTextMeasurer(nullptr);
        SetDimTextMeasurer(m_savedDim);
        SetMirrorTextReversal(false);
    }

    FakeFont font;
    FixedDimFont dimFont;

private:
    CDimTextMeasurer* m_savedDim = nullptr;
};

struct KindTransform
{
    size_t kind;
    size_t transform;
};

// Crosses the 25 kinds with the 4 transforms into 100 pairs, so a new entry in either table is
// tested without further changes.
std::vector<KindTransform> AllPairs()
{
    std::vector<KindTransform> out;
    for (size_t k = 0; k < Kinds().size(); ++k)
        for (size_t t = 0; t < Transforms().size(); ++t)
            out.push_back({k, t});
    return out;
}

class EveryKind : public TransformTest, public ::testing::WithParamInterface<KindTransform>
{
};

// P1: the smart shape comes back as a Polyline of the same outline, so only its curves
// are compared.
TEST_P(EveryKind, InverseGivesTheSameGeometryBack)
{
    const KindCase& k = Kinds()[GetParam().kind];
    const TransformCase& t = Transforms()[GetParam().transform];
    CCadObject o(7);
    k.make(o);
    ASSERT_NE(o.type, CAD_OBJ_EMPTY);
    const short type = o.type;
    const std::vector<double> before = Signature(o);
    t.forward(o);
    EXPECT_TRUE(o.IsModified());
    t.back(o);
    // Turning or mirroring a smart shape makes it a Polyline, and going back does not restore the
    // kind. Move and Scale keep it as it was.
    if (type == CAD_OBJ_SMART_SHAPE && (t.mirror || std::string(t.name) == "Rotate"))
        EXPECT_EQ(o.type, CAD_OBJ_POLYLINE);
    else
        EXPECT_EQ(o.type, type);
    EXPECT_EQ(o.id, 7);
    // Signature has no block for the corner record, so a smart shape that came back as a Polyline
    // still yields the same list of values.
    ExpectSame(Signature(o), before, 1e-6);
}

// P2 over the kinds whose picture is made of their own points; the own curve is compared,
// since the display curves of splines, ellipses and infinite lines are approximations or
// fixed extents built from it.
TEST_P(EveryKind, DrawnCurveIsTheTransformedCurve)
{
    const KindCase& k = Kinds()[GetParam().kind];
    const TransformCase& t = Transforms()[GetParam().transform];
    if (!k.drawnFollows || (t.mirror && !k.mirrorFollows))
        GTEST_SKIP() << "laid out again, not a copy of the old picture";
    CCadObject o(7);
    k.make(o);
    // Sampled before the transform and then mapped point by point. Under Scale the sampling
    // tolerance of 1e-3 grows to 2.5e-3, which is still within the 5e-3 of ExpectSameCurve.
    std::vector<GeoPoint> expected = Samples(o.GetGeometry(1));
    for (GeoPoint& p : expected)
        t.map(&p);
    t.forward(o);
    ExpectSameCurve(Samples(o.GetGeometry(1)), expected);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// the names in both tables must keep to that. The first pair reads Line_Move.
std::string PairName(const ::testing::TestParamInfo<KindTransform>& info)
{
    return std::string(Kinds()[info.param.kind].name) + "_" + Transforms()[info.param.transform].name;
}

// Covers each TEST_P of EveryKind, including the one below. The tables are built on first use, so
// they do not depend on the order in which statics are initialised.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::ValuesIn(AllPairs()), PairName);

// P3: setters start from a cleared entity; the transform keeps what is not geometry.
TEST_P(EveryKind, KeepsIdentityEraseMarkAndCamAttributes)
{
    const KindCase& k = Kinds()[GetParam().kind];
    const TransformCase& t = Transforms()[GetParam().transform];
    CCadObject o(42);
    k.make(o);
    o.layer = 3;
    o.color = 5;
    o.linetype = 2;
    // Layer, colour, line type, erase mark and selection all get values other than 0, so a rebuild
    // that starts from a cleared entity and forgets to copy one of them is seen.
    o.erased = 2;
    o.flags |= CADOBJ_SELECTED;
    o.GetCamAttributes(TRUE)->Bridges.AddBridge(V(1, 1), 2.0, -1, 1.0);
    t.forward(o);
    EXPECT_EQ(o.id, 42);
    if (o.type != CAD_OBJ_PRINT_AREA) // print areas keep layer -1 by their own rule
    {
        EXPECT_EQ(o.layer, 3);
    }
    EXPECT_EQ(o.color, 5);
    EXPECT_EQ(o.linetype, 2);
    EXPECT_EQ(o.erased, 2);
    EXPECT_TRUE(o.flags & CADOBJ_SELECTED);
    // Stops the test here when the attributes are gone, as the next line reads through the
    // pointer.
    ASSERT_NE(o.cam, nullptr);
    EXPECT_EQ(o.cam->Bridges.GetSize(), 1);
}

// ---- the closing steps ----

struct CamCase
{
    const char* name;
    size_t transform;
    // False for Scale, which must empty the lists of generated curves instead of transforming
    // them.
    bool curvesKept;
};

class CamFollows : public TransformTest, public ::testing::WithParamInterface<CamCase>
{
};

TEST_P(CamFollows, BridgesMoveAndLoseTheirStateGeneratedCurvesFollowOrGo)
{
    const TransformCase& t = Transforms()[GetParam().transform];
    CCadObject o(1);
    Square(o, 0, 0, 10);
    CCadObjectCam* cam = o.GetCamAttributes(TRUE);
    // The anchor lies in the middle of the square's right side. Move, for example, must take it
    // from (10, 5) to (13, 3).
    cam->Bridges.AddBridge(V(10, 5), 2.0, -1, 1.0);
    cam->Bridges.GetAt(0)->Placed = 1;
    CCadObject* pass = cam->CurvesA->AddNew();
    pass->type = CAD_OBJ_LINE;
    pass->SetLineSegment(0, 1, 10, 1);
    CCadObject* erasedPass = cam->CurvesB->AddNew();
    erasedPass->type = CAD_OBJ_LINE;
    erasedPass->SetLineSegment(0, 2, 10, 2);
    // Marked as erased to show the difference between the transforms: Mirror leaves such a curve
    // where it was.
    erasedPass->erased = 1;

    t.forward(o);

    GeoPoint anchor{10, 5};
    t.map(&anchor);
    const CBridge* b = cam->Bridges.GetAt(0);
    EXPECT_NEAR(b->Anchor.x, anchor.x, 1e-9);
    EXPECT_NEAR(b->Anchor.y, anchor.y, 1e-9);
    EXPECT_EQ(b->Placed, 0) << "state byte cleared";
    if (!GetParam().curvesKept)
    {
        EXPECT_EQ(cam->CurvesA->GetSize(), 0) << "generated curves emptied";
        EXPECT_EQ(cam->CurvesB->GetSize(), 0);
        // The lists are empty after Scale, so the reads of entry 0 below must not be reached.
        return;
    }
    ASSERT_EQ(cam->CurvesA->GetSize(), 1);
    GeoPoint start{0, 1};
    t.map(&start);
    GeoPoint got;
    ASSERT_TRUE(cam->CurvesA->GetAt(0)->GetEndPoint(0, &got));
    EXPECT_NEAR(got.x, start.x, 1e-9);
    EXPECT_NEAR(got.y, start.y, 1e-9);
    GeoPoint erasedStart{0, 2};
    if (!t.mirror)
        t.map(&erasedStart); // Move and Rotate take erased curves too, Mirror does not
    ASSERT_TRUE(cam->CurvesB->GetAt(0)->GetEndPoint(0, &got));
    EXPECT_NEAR(got.x, erasedStart.x, 1e-9);
    EXPECT_NEAR(got.y, erasedStart.y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Transforms, CamFollows,
                         ::testing::Values(CamCase{"Move", 0, true}, CamCase{"Rotate", 1, true},
                                           CamCase{"Mirror", 2, true}, CamCase{"Scale", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a curve Move must stop before its closing steps: the modified flag stays off, and the
// bridge keeps both its place and its state.
TEST_F(TransformTest, MoveOfAnEntityWithoutCurveChangesNothing)
{
    CCadObject o(1);
    o.GetCamAttributes(TRUE)->Bridges.AddBridge(V(1, 1), 2.0, -1, 1.0);
    o.cam->Bridges.GetAt(0)->Placed = 1;
    o.Move(5, 5);
    EXPECT_FALSE(o.IsModified());
    EXPECT_EQ(o.cam->Bridges.GetAt(0)->Anchor.x, 1.0);
    EXPECT_EQ(o.cam->Bridges.GetAt(0)->Placed, 1);
}

// ---- Move and Rotate ----

struct CircleCase
{
    const char* name;
    VERTEX centre;
    double cx, cy;
};

class CircleRotation : public TransformTest, public ::testing::WithParamInterface<CircleCase>
{
};

TEST_P(CircleRotation, CentreRotatedAndStartResetToZero)
{
    CCadObject o(1);
    // A full sweep that starts at angle 1. If the rotation were merely added, the start would
    // become 1 + pi / 2, while the test wants 0.
    o.SetArc({2, 1}, 1.5, 1.0, 2 * kPi, 1);
    o.type = CAD_OBJ_CIRCLE; // a circle that starts at angle 1
    o.Rotate(GetParam().centre, kPi / 2);
    GeoPoint c;
    // The start begins at -1 so that a value that was never written cannot pass for the expected
    // 0.
    double r = 0, start = -1, sweep = 0;
    int dir = 0;
    ASSERT_TRUE(GeoArcGetData(o.curve.get(), &c, &r, &start, &sweep, &dir));
    EXPECT_EQ(o.type, CAD_OBJ_CIRCLE);
    EXPECT_NEAR(c.x, GetParam().cx, 1e-12);
    EXPECT_NEAR(c.y, GetParam().cy, 1e-12);
    EXPECT_NEAR(r, 1.5, 1e-12);
    EXPECT_NEAR(start, 0.0, 1e-12);
}

// A quarter turn about the origin takes the centre (2, 1) to (-1, 2); about its own centre the
// circle stays in place, and only the start angle changes.
INSTANTIATE_TEST_SUITE_P(Centres, CircleRotation,
                         ::testing::Values(CircleCase{"OtherPoint", V(0, 0), -1, 2},
                                           CircleCase{"OwnCentre", V(2, 1), 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, RotatedOrMirroredSmartShapeBecomesAPolylineOfTheSameOutline)
{
    for (int mirror : {0, 1})
    {
        SCOPED_TRACE(mirror ? "mirror" : "rotate");
        CCadObject o(1);
        MakeSmartShape(o);
        // The expected outline is sampled from the smart shape before it loses its record, then
        // mapped with the same axis or centre and angle that the entity gets.
        std::vector<GeoPoint> expected = Samples(o.GetGeometry(0));
        for (GeoPoint& p : expected)
            if (mirror)
                MirrorPointAbout(kP1, kP2, &p);
            else
                RotatePointAbout(kCentre, kTheta, &p);
        if (mirror)
            o.Mirror(kP1, kP2);
        else
            o.Rotate(kCentre, kTheta);
        EXPECT_EQ(o.type, CAD_OBJ_POLYLINE);
        EXPECT_EQ(o.data, nullptr) << "the corner record goes";
        ExpectSameCurve(Samples(o.GetGeometry(0)), expected);
    }
}

TEST_F(TransformTest, MovedSmartShapeStaysOneWithItsCorners)
{
    CCadObject o(1);
    MakeSmartShape(o);
    o.Move(2, 3);
    ASSERT_EQ(o.type, CAD_OBJ_SMART_SHAPE);
    // Corner 0 goes from x = 1 to 3 and corner 2 from y = 7 to 10. Small whole numbers are added
    // exactly, so plain equality is enough.
    EXPECT_EQ(o.GetSmartShapeData()->corners[0]->x, 3.0);
    EXPECT_EQ(o.GetSmartShapeData()->corners[2]->y, 10.0);
}

TEST_F(TransformTest, MovedTextMovesInsertionAndAnchorAlike)
{
    CCadObject o(1);
    o.SetText("Abc", V(1, 2), 0.0, 0, 4, 2.0, Style(2));
    // A copy by value, because the record behind the pointer is changed by Move.
    const CCadTextData before = *o.GetTextData();
    o.Move(3, -1);
    const CCadTextData* t = o.GetTextData();
    EXPECT_EQ(t->insertion.x, before.insertion.x + 3);
    EXPECT_EQ(t->insertion.y, before.insertion.y - 1);
    EXPECT_EQ(t->anchor.x, before.anchor.x + 3);
    EXPECT_EQ(t->anchor.y, before.anchor.y - 1);
}

TEST_F(TransformTest, RotatedTextTurnsAndRecomputesItsAnchor)
{
    CCadObject o(1);
    o.SetText("Abc", V(1, 0), 0.0, 0, 4, 2.0, Style(2));
    CCadObject same(2);
    // Built directly at the place and angle where the first text must end up: a quarter turn takes
    // (1, 0) to (0, 1). Matching anchors show that the anchor was worked out anew for the turned
    // text.
    same.SetText("Abc", V(0, 1), kPi / 2, 0, 4, 2.0, Style(2));
    o.Rotate(V(0, 0), kPi / 2);
    EXPECT_NEAR(o.GetTextData()->rotation, kPi / 2, 1e-15);
    EXPECT_NEAR(o.GetTextData()->anchor.x, same.GetTextData()->anchor.x, 1e-12);
    EXPECT_NEAR(o.GetTextData()->anchor.y, same.GetTextData()->anchor.y, 1e-12);
}

TEST_F(TransformTest, RotateAddsAnglesWithoutWrapping)
{
    CCadObject o(1);
    o.SetText("A", V(0, 0), 6.0, 0, 0, 2.0, Style(2));
    o.Rotate(V(0, 0), 1.0);
    // 6 + 1 = 7 exceeds 2 pi = 6.28 and must stay 7, without a turn being taken off.
    EXPECT_DOUBLE_EQ(o.GetTextData()->rotation, 7.0);
}

TEST_F(TransformTest, RegionMovesHolesAndHatchOriginRotateKeepsHatchAngle)
{
    CCadObject o(1);
    // Kind 13 is the region, with its hatch origin at (1, 2) and its hole starting at (2, 2).
    Kinds()[13].make(o);
    o.SetRegionHatchAngle(0.25);
    o.Move(1, 1);
    EXPECT_EQ(o.GetRegionData()->hatchOrigin.x, 2.0);
    EXPECT_EQ(o.GetRegionData()->hatchOrigin.y, 3.0);
    GeoPoint h;
    ASSERT_TRUE(o.GetRegionHole(0)->GetEndPoint(0, &h));
    EXPECT_EQ(h.x, 3.0);
    EXPECT_EQ(h.y, 3.0);
    o.Rotate(V(0, 0), kPi / 2);
    // A quarter turn about the origin takes the moved hatch origin (2, 3) to (-3, 2). The hatch
    // angle does not take part in the rotation.
    EXPECT_NEAR(o.GetRegionData()->hatchOrigin.x, -3.0, 1e-12);
    EXPECT_NEAR(o.GetRegionData()->hatchOrigin.y, 2.0, 1e-12);
    EXPECT_EQ(o.GetRegionHatchAngle(), 0.25);
}

TEST_F(TransformTest, PrintAreaMovesItsCentreButNeverTurnsMirrorsOrScales)
{
    CCadObject o(1);
    Kinds().back().make(o);
    CRectD before;
    o.GetExtents(&before);
    o.Rotate(V(0, 0), 1.0);
    o.Mirror(kP1, kP2);
    o.Scale(V(0, 0), 3.0);
    CRectD after;
    o.GetExtents(&after);
    // The three transforms must leave the extents exactly as they were, hence no tolerance.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_TRUE(o.IsModified());
    o.Move(2, 1);
    // The centre moves from 5 to 7. After the switch to following the extents, a second Move must
    // leave it at 7.
    EXPECT_EQ(o.GetPrintAreaData()->centre.x, 7.0);
    o.GetExtents(&after);
    EXPECT_NEAR(after.left, before.left + 2, 1e-9);
    // An area that follows the extents keeps its centre.
    o.GetPrintAreaData()->fitExtents = 1;
    o.Move(2, 1);
    EXPECT_EQ(o.GetPrintAreaData()->centre.x, 7.0);
}

TEST_F(TransformTest, OrdinateAngleStaysUnderRotateEvenWhenSetByTheUser)
{
    for (BYTE given : {0, 1})
    {
        SCOPED_TRACE(given);
        OrdinateDimParams p;
        p.origin = V(0, 0);
        p.feature = V(4, 3);
        p.leaderEnd = V(12, 3);
        p.style = &DimStyle();
        p.textAngle = 0.3;
        p.textAngleGiven = given;
        CCadObject o(1);
        SetOrdinateDim(o, p);
        // Read back from the record, since the angle that SetOrdinateDim stores need not be the
        // one given, depending on textAngleGiven. Whatever it is, Rotate must not change it,
        // although the feature point turns.
        const double angle = GetOrdinateDimData(o)->textAngle;
        o.Rotate(V(1, 1), 0.5);
        const CCadOrdinateDimData* d = GetOrdinateDimData(o);
        EXPECT_EQ(d->textAngle, angle);
        VERTEX f = V(4, 3);
        RotatePointAbout(V(1, 1), 0.5, &f);
        EXPECT_NEAR(d->feature.x, f.x, 1e-12);
        EXPECT_NEAR(d->feature.y, f.y, 1e-12);
    }
}

TEST_F(TransformTest, RotatedLinearDimensionTurnsAllThreeAngles)
{
    CCadObject o(1);
    Kinds()[16].make(o);
    CCadLinearDimData* d = GetLinearDimData(o);
    d->obliqueAngle = 0.2;
    // Marks the text angle as given by the user, so the 0.1 below is a value to be turned: 0.1 +
    // 0.5 = 0.6.
    d->textAngleGiven = 1;
    d->textAngle = 0.1;
    const double a1 = d->dimAngle;
    o.Rotate(V(0, 0), 0.5);
    // Fetched again, so the checks hold whether Rotate changed the record or replaced it.
    d = GetLinearDimData(o);
    EXPECT_NEAR(d->dimAngle, a1 + 0.5, 1e-12);
    EXPECT_NEAR(d->obliqueAngle, 0.7, 1e-12);
    EXPECT_NEAR(d->textAngle, 0.6, 1e-12);
}

TEST_F(TransformTest, DimensionTransformsResetTheCachedValues)
{
    for (size_t t = 0; t < Transforms().size(); ++t)
    {
        SCOPED_TRACE(Transforms()[t].name);
        CCadObject o(1);
        Kinds()[17].make(o); // arc length, cached value set
        Transforms()[t].forward(o);
        // The cached value describes the dimension before the transform, so each of the four
        // transforms must leave it at 0.
        EXPECT_EQ(dynamic_cast<CCadArcLengthDimData*>(o.data.get())->reserved[0], 0);
    }
}

// ---- Mirror ----

TEST_F(TransformTest, MirrorAboutACoincidentPairChangesNothing)
{
    // Line, Circle, SmartShape and Text. Two equal points define no axis, so the mirror must do
    // nothing at all: the smart shape does not even become a Polyline, and the bridge keeps its
    // state.
    for (size_t k : {size_t{0}, size_t{4}, size_t{12}, size_t{14}})
    {
        SCOPED_TRACE(Kinds()[k].name);
        CCadObject o(1);
        Kinds()[k].make(o);
        o.SetModified(FALSE);
        o.GetCamAttributes(TRUE)->Bridges.AddBridge(V(1, 1), 2.0, -1, 1.0);
        o.cam->Bridges.GetAt(0)->Placed = 1;
        const std::vector<double> before = Signature(o);
        const short type = o.type;
        o.Mirror(V(2, 2), V(2, 2));
        EXPECT_FALSE(o.IsModified());
        EXPECT_EQ(o.type, type);
        EXPECT_EQ(o.cam->Bridges.GetAt(0)->Placed, 1);
        // A tolerance of 0 asks for untouched values, not for values that were mirrored and came
        // out close.
        ExpectSame(Signature(o), before, 0.0);
    }
}

struct TextMirrorCase
{
    const char* name;
    VERTEX p1, p2;
    bool reversal;
    int alignment;
    double angle; // expected
    double x, y;  // expected insertion point: x + perWidth times the width before
    // Multiplied by the text width, which follows the font for some alignments and is known only
    // at run time. The expected x is x + perWidth * width.
    double perWidth;
    BYTE backwards; // expected
    BYTE upsideDown;
};

class TextMirror : public TransformTest, public ::testing::WithParamInterface<TextMirrorCase>
{
};

TEST_P(TextMirror, StaysReadableOrIsFlagged)
{
    const TextMirrorCase& c = GetParam();
    // A global setting; the fixture's destructor switches it off again.
    SetMirrorTextReversal(c.reversal);
    for (bool attribute : {false, true})
    {
        SCOPED_TRACE(attribute ? "attribute" : "text");
        CCadObject o(1);
        if (attribute)
            o.SetAttribute("T", "P", "V", 0, 0, 0, 0, 0, V(0, 0), 0.0, 10, c.alignment, 2, Style(2));
        else
            o.SetText("Abc", V(0, 0), 0.0, 10, c.alignment, 2, Style(2));
        // Taken before the mirror, because the expected insertion point is stated in terms of the
        // old width.
        const double width = attribute ? o.GetAttributeData()->width : o.GetTextData()->width;
        o.Mirror(c.p1, c.p2);
        VERTEX p;
        double angle;
        CTextStyle style;
        if (attribute)
        {
            const CCadAttributeData* a = o.GetAttributeData();
            p = a->insertion;
            angle = a->rotation;
            style = a->style;
        }
        else
        {
            const CCadTextData* t = o.GetTextData();
            p = t->insertion;
            angle = t->rotation;
            style = t->style;
        }
        // Compared as a plain number: where 2 pi is expected, an angle wrapped to 0 would fail.
        EXPECT_NEAR(angle, c.angle, 1e-12);
        EXPECT_NEAR(p.x, c.x + c.perWidth * width, 1e-12);
        EXPECT_NEAR(p.y, c.y, 1e-12);
        EXPECT_EQ(style.backwards, c.backwards);
        EXPECT_EQ(style.upsideDown, c.upsideDown);
    }
}

// With reversal off the text stays readable and its insertion moves to the other end. About x = 3
// a text over 0..10 covers -4..6, so it starts at 6 - 10 = -4. With reversal on the insertion is
// simply reflected, and a flag is set: backwards for the upright axis, upsideDown for the level
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextMirror,
    ::testing::Values(
        // angle 0, alignment 0, width 10 at (0, 0)
        TextMirrorCase{"YAxisOff", V(0, 0), V(0, 1), false, 0, 2 * kPi, 0, 0, -1, 0, 0},
        TextMirrorCase{"YAxisOn", V(0, 0), V(0, 1), true, 0, 2 * kPi, 0, 0, 0, 1, 0},
        TextMirrorCase{"XAxisOff", V(0, 0), V(1, 0), false, 0, 0, 0, 0, 0, 0, 0},
        TextMirrorCase{"XAxisOn", V(0, 0), V(1, 0), true, 0, 0, 0, 0, 0, 0, 1},
        TextMirrorCase{"OffsetLineOff", V(3, 0), V(3, 1), false, 0, 2 * kPi, 6, 0, -1, 0, 0},
        // alignments whose width follows the font
        TextMirrorCase{"EndAnchoredOff", V(0, 0), V(0, 1), false, 5, 2 * kPi, 0, 0, 1, 0, 0},
        TextMirrorCase{"CentredOff", V(0, 0), V(0, 1), false, 4, 2 * kPi, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, MirroredRegionKeepsItsOutlineClockwiseAndHolesCounterclockwise)
{
    CCadObject o(1);
    Kinds()[13].make(o);
    // Fixes the sign convention used below: this signed area is positive for a clockwise contour.
    ASSERT_GT(CCadObject::ContourArea(o.curve.get(), FALSE), 0);
    const double area = o.GetArea();
    o.Mirror(kP1, kP2);
    // A reflection reverses the running direction, so the contours must be turned round
    // afterwards. Otherwise the outline would come out negative and the hole positive.
    EXPECT_GT(CCadObject::ContourArea(o.curve.get(), FALSE), 0);
    EXPECT_LT(CCadObject::ContourArea(o.GetRegionHole(0)->curve.get(), FALSE), 0);
    EXPECT_NEAR(o.GetArea(), area, 1e-9);
    EXPECT_TRUE(o.IsValidRegion());
}

TEST_F(TransformTest, MirroredEllipticalArcKeepsRunningCounterclockwise)
{
    CCadObject o(1);
    o.SetEllipticalArc({0, 0}, 4, 2, 0.0, 0.0, kPi / 2, TRUE, TRUE);
    o.Mirror(V(0, 0), V(1, 0));
    const CCadEllipticalArcData* d = o.GetEllipticalArcData();
    ASSERT_NE(d, nullptr);
    // Reflection about the x axis takes an angle a to 2 pi - a, and the ends change places so that
    // the arc still runs counterclockwise: 0..pi/2 becomes 3 pi/2..2 pi.
    EXPECT_NEAR(d->startAngle, 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(d->endAngle, 2 * kPi, 1e-12);
    GeoPoint start;
    ASSERT_TRUE(o.GetEndPoint(0, &start));
    EXPECT_NEAR(start.x, 0, 1e-9);
    EXPECT_NEAR(start.y, -2, 1e-9) << "the old end (0, 2) reflected starts the arc";
}

TEST_F(TransformTest, MirroredLinearDimensionMapsFirstAndLastAngleOnly)
{
    CCadObject o(1);
    Kinds()[16].make(o);
    CCadLinearDimData* d = GetLinearDimData(o);
    d->dimAngle = 0.3;
    d->obliqueAngle = 0.2;
    d->textAngleGiven = 1;
    d->textAngle = 0.1;
    o.Mirror(V(0, 0), V(1, 0));
    d = GetLinearDimData(o);
    EXPECT_NEAR(d->dimAngle, 2 * kPi - 0.3, 1e-12);
    EXPECT_NEAR(d->obliqueAngle, 0.2, 1e-15) << "the middle angle stays";
    // Compared through cosine and sine, so a text angle that differs by a whole turn passes; the
    // dimension angle above must match as a number.
    EXPECT_NEAR(std::cos(d->textAngle), std::cos(-0.1), 1e-6);
    EXPECT_NEAR(std::sin(d->textAngle), std::sin(-0.1), 1e-6);
    EXPECT_NEAR(d->second.y, -5, 1e-12);
}

TEST_F(TransformTest, MirroredArcLengthExchangesItsAngles)
{
    CCadObject o(1);
    Kinds()[17].make(o); // 0.2 .. 1.3
    // The axis is level and passes through the centre (1, 1), so only the angles change. 0.2 and
    // 1.3 become 2 pi - 0.2 and 2 pi - 1.3, and they are exchanged to keep the start below the
    // end.
    o.Mirror(V(1, 1), V(2, 1));
    const auto* d = dynamic_cast<CCadArcLengthDimData*>(o.data.get());
    EXPECT_NEAR(d->startAngle, 2 * kPi - 1.3, 1e-12);
    EXPECT_NEAR(d->endAngle, 2 * kPi - 0.2, 1e-12);
}

TEST_F(TransformTest, MirroredLeaderAngleIsWrappedIntoAHalfTurn)
{
    CCadObject o(1);
    Kinds()[22].make(o);
    o.Mirror(V(0, 0), V(0, 1)); // 0.2 maps to pi - 0.2
    // pi - 0.2 = 2.94 points to the left, so pi is taken off and -0.2 remains.
    EXPECT_NEAR(dynamic_cast<CCadLeaderData*>(o.data.get())->annotationAngle, -0.2, 1e-12);
}

// ---- Scale ----

TEST_F(TransformTest, SplineScaledByZeroBecomesAPointAtTheBase)
{
    for (int form : {0, 1, 2})
    {
        SCOPED_TRACE(form);
        CCadObject o(1);
        MakeSpline(o, form);
        // The factor 0 is accepted and reported as done with 1. The result is a Point exactly at
        // the base, with size 5, whichever way the spline was built.
        EXPECT_EQ(o.Scale(V(2, 3), 0.0), 1);
        ASSERT_EQ(o.type, CAD_OBJ_POINT);
        EXPECT_EQ(o.GetPointSize(), 5.0);
        GeoPoint c;
        ASSERT_TRUE(GeoArcGetCentre(o.curve.get(), &c));
        EXPECT_EQ(c.x, 2.0);
        EXPECT_EQ(c.y, 3.0);
    }
}

struct CircleScaleCase
{
    const char* name;
    double k;
    double cx, r;
};

class CircleScale : public TransformTest, public ::testing::WithParamInterface<CircleScaleCase>
{
};

// A negative factor reflects through the base: the radius keeps its size.
TEST_P(CircleScale, CentreAndRadius)
{
    CCadObject o(1);
    o.SetCircle({1, 0}, 1);
    o.Scale(V(0, 0), GetParam().k);
    GeoPoint c;
    double r = 0;
    ASSERT_TRUE(GeoArcGetCentre(o.curve.get(), &c));
    ASSERT_TRUE(GeoArcGetRadius(o.curve.get(), &r));
    EXPECT_DOUBLE_EQ(c.x, GetParam().cx);
    EXPECT_DOUBLE_EQ(c.y, 0.0);
    EXPECT_DOUBLE_EQ(r, GetParam().r);
}

// The circle has centre (1, 0) and radius 1. With -2 the centre goes to x = -2, while the radius
// is 2 and not -2.
INSTANTIATE_TEST_SUITE_P(Factors, CircleScale,
                         ::testing::Values(CircleScaleCase{"Two", 2, 2, 2},
                                           CircleScaleCase{"Half", 0.5, 0.5, 0.5},
                                           CircleScaleCase{"MinusTwo", -2, -2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, NegativeScaleOfATextKeepsItsHeightAndTurnsIt)
{
    CCadObject o(1);
    o.SetText("Abc", V(1, 0), 0.0, 10, 0, 2.0, Style(2));
    const float height = o.GetTextData()->style.height;
    o.Scale(V(0, 0), -2);
    const CCadTextData* t = o.GetTextData();
    // The factor -2 is split up: its size doubles height and width, 10 to 20, and its sign becomes
    // a half turn of the text. The insertion point goes from x = 1 to -2.
    EXPECT_FLOAT_EQ(t->style.height, 2 * height);
    EXPECT_EQ(t->width, 20.0);
    EXPECT_NEAR(t->rotation, kPi, 1e-15);
    EXPECT_EQ(t->insertion.x, -2.0);
}

TEST_F(TransformTest, ScaledSmartShapeScalesItsCornersAndRadii)
{
    CCadObject o(1);
    MakeSmartShape(o);
    o.Scale(V(1, 1), 2);
    ASSERT_EQ(o.type, CAD_OBJ_SMART_SHAPE);
    const CCadSmartShapeData* s = o.GetSmartShapeData();
    // About (1, 1): corner 1 goes to 1 + 10 * 2 = 21 in x and corner 2 to 1 + 6 * 2 = 13 in y. The
    // radii take the factor alone, 1.5 * 2 = 3.
    EXPECT_EQ(s->corners[1]->x, 21.0);
    EXPECT_EQ(s->corners[2]->y, 13.0);
    EXPECT_EQ(s->radiusX[0], 3.0);
    EXPECT_EQ(s->radiusY[3], 3.0);
}

TEST_F(TransformTest, ScaledDimensionScalesLengthsAndStyleSize)
{
    CCadObject o(1);
    Kinds()[20].make(o); // radial
    const CCadRadialDimData before = *GetRadialDimData(o);
    o.Scale(V(1, 1), 3);
    const CCadRadialDimData* d = GetRadialDimData(o);
    EXPECT_NEAR(d->radius, before.radius * 3, 1e-12);
    // The comparison needs before.style to keep its old scale, so the new scale must not be
    // written into a style that both records share.
    EXPECT_FLOAT_EQ(d->style->overallScale, before.style->overallScale * 3);
    EXPECT_NEAR(d->centre.x, 1, 1e-12);
}

// ---- undo ----

// The rotate and mirror steps record ids and the transform; a smart shape that became a
// Polyline has its record kept in the step too.
class TransformUndo : public TransformTest
{
protected:
    // Undo and redo of a rotate or mirror step run through these two hooks. They call the
    // transform without a step, so replaying one records nothing new.
    TransformUndo()
    {
        UndoEntityOps().rotate = [](CCadObject* o, VERTEX c, double a) { o->Rotate(c, a); };
        UndoEntityOps().mirror = [](CCadObject* o, VERTEX p1, VERTEX p2) { o->Mirror(p1, p2); };
        d.SetCurves("", nullptr);
    }
    ~TransformUndo() override
    {
        // The hooks are global, so they go back to their default state for the tests that follow.
        UndoEntityOps() = CUndoEntityOps();
        WaitForSnapshotPacks();
    }
    CCadDrawing d;
};

TEST_F(TransformUndo, UndoGivesTheSmartShapeBackRedoTheRotatedPolyline)
{
    // Runs the same scenario twice: undo kind 8 with Rotate and undo kind 11 with Mirror.
    for (int kind : {8, 11})
    {
        SCOPED_TRACE(kind);
        CCadDrawing model;
        model.SetCurves("", nullptr);
        CGVKCurves& c = *model.GetCurves();
        CCadObject* shape = c.AddNew();
        MakeSmartShape(*shape);
        CCadObject* line = c.AddNew();
        line->type = CAD_OBJ_LINE;
        line->SetLineSegment(0, 0, 4, 0);
        // The ids are kept and the entities looked up again later, because undo may put another
        // object in place of the shape.
        const int shapeId = shape->id, lineId = line->id;
        const std::vector<double> shapeBefore = Signature(*shape);
        // Closes the creation of the two entities first, so that one Undo takes back the transform
        // only.
        model.CommitUndo();

        model.BeginUndo(kind);
        CUndoStep* step = model.GetCurrentStep();
        // The step must carry the very values used for the transform, as undo and redo have
        // nothing else to work from: the centre or first axis point, the second axis point, and
        // the angle.
        step->point1 = kind == 8 ? kCentre : kP1;
        step->point2 = kP2;
        step->value1 = kTheta;
        for (CCadObject* o : {shape, line})
        {
            step->AddId(o->id);
            // Passing the step lets the shape's record be saved before it is turned into a
            // Polyline; the id list alone would bring back only the geometry.
            if (kind == 8)
                o->Rotate(kCentre, kTheta, step);
            else
                o->Mirror(kP1, kP2, step);
        }
        model.CommitUndo();
        const std::vector<double> shapeAfter = Signature(*c.FindById(shapeId));
        const std::vector<double> lineAfter = Signature(*c.FindById(lineId));

        // The second round shows that Redo leaves the step in a state that can be undone again.
        for (int round = 0; round < 2; ++round)
        {
            model.Undo();
            CCadObject* s = c.FindById(shapeId);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->type, CAD_OBJ_SMART_SHAPE);
            ASSERT_NE(s->GetSmartShapeData(), nullptr);
            EXPECT_NEAR(s->GetSmartShapeData()->radiusX[0], 1.5, 1e-15) << "corner radii back";
            ExpectSame(Signature(*s), shapeBefore, 1e-9);
            GeoPoint p;
            ASSERT_TRUE(c.FindById(lineId)->GetEndPoint(1, &p));
            // The shape is restored from its saved record and the line by the inverse transform,
            // so the two ways must not both act on one entity.
            EXPECT_NEAR(p.x, 4, 1e-9) << "the line is turned back once, not twice";
            EXPECT_NEAR(p.y, 0, 1e-9);

            model.Redo();
            EXPECT_EQ(c.FindById(shapeId)->type, CAD_OBJ_POLYLINE);
            ExpectSame(Signature(*c.FindById(shapeId)), shapeAfter, 1e-9);
            ExpectSame(Signature(*c.FindById(lineId)), lineAfter, 1e-9);
        }
    }
}

TEST_F(TransformUndo, WithoutAStepTheShapeIsNotRecorded)
{
    CGVKCurves& c = *d.GetCurves();
    CCadObject* shape = c.AddNew();
    MakeSmartShape(*shape);
    d.CommitUndo();
    d.BeginUndo(8);
    CUndoStep* step = d.GetCurrentStep();
    step->point1 = kCentre;
    step->value1 = kTheta;
    step->AddId(shape->id);
    // The same call without the step: the id is listed, but nothing is saved, so Undo turns the
    // outline back and it remains a Polyline.
    shape->Rotate(kCentre, kTheta);
    EXPECT_FALSE(step->saved.HasData());
    d.CommitUndo();
    d.Undo();
    EXPECT_EQ(c.FindById(shape->id)->type, CAD_OBJ_POLYLINE) << "only the transform is undone";
}
} // namespace

namespace
{
CRectD ExtentsOf(CCadObject& o)
{
    CRectD r;
    o.GetExtents(&r);
    return r;
}

// Compares without a tolerance, since a call that is to be ignored must not alter anything.
// Extents that hold NaN are unequal even to themselves and so fail the check.
bool SameExtents(const CRectD& a, const CRectD& b)
{
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

// Every grip of every kind dragged a little keeps the kind and gives an entity that draws
// its grips again; a non-finite cursor and an unknown index change nothing.
TEST_F(TransformTest, EveryGripOfEveryKindDragsSafely)
{
    for (const KindCase& k : Kinds())
    {
        SCOPED_TRACE(k.name);
        // Serves only to count the grips and to give the expected type; the dragging is done on
        // entities built anew.
        CCadObject probe(1);
        k.make(probe);
        CVertexList grips;
        probe.GetGripPoints(&grips, TRUE);
        probe.BuildType2Grips(nullptr);
        const INT_PTR type2 = probe.type2Grips.GetSize();
        // 1 stands for the grips from GetGripPoints and 2 for those of BuildType2Grips.
        for (int kind = 1; kind <= 2; ++kind)
        {
            const INT_PTR n = kind == 1 ? grips.GetSize() : type2;
            for (INT_PTR i = 0; i < n; ++i)
            {
                SCOPED_TRACE(testing::Message() << "type " << kind << " grip " << i);
                // A new entity for each grip, so that one drag cannot hide or cause the failure of
                // the next.
                CCadObject o(1);
                k.make(o);
                CVertexList g;
                o.GetGripPoints(&g, TRUE);
                // The second set of grips is built on this entity before it is read and dragged,
                // as the counts above came from the probe.
                o.BuildType2Grips(nullptr);
                const VERTEX at = kind == 1 ? *g.GetAt(i) : *o.type2Grips.GetAt(i);
                CVertexEditList edit;
                edit.AddEmpty();
                CString info;
                double anchor[2] = {0, 0};
                // Only one of the two indices names a grip; the other is -1, for none.
                const int g1 = kind == 1 ? static_cast<int>(i) : -1,
                          g2 = kind == 2 ? static_cast<int>(i) : -1;
                // Two steps in one go, as in a real drag: info, anchor and edit keep their
                // contents from the first step to the second, and the cursor is measured from the
                // original grip position both times.
                for (int step = 1; step <= 2; ++step)
                    o.DragGrip(at.x + 0.3 * step, at.y + 0.2 * step, g1, g2, nullptr, nullptr, &info, anchor,
                               nullptr, &edit);
                EXPECT_EQ(o.type, probe.type);
                CVertexList again;
                o.GetGripPoints(&again, TRUE);
                o.BuildType2Grips(nullptr);
                // Taken after the drags, so the two calls below are compared with the dragged
                // shape and not with the one first built.
                const CRectD before = ExtentsOf(o);
                o.DragGrip(std::nan(""), at.y, g1, g2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
                o.DragGrip(at.x, at.y, 99, 99, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
                EXPECT_TRUE(SameExtents(ExtentsOf(o), before));
            }
        }
    }
}
} // namespace
