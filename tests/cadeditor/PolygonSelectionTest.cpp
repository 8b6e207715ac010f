// Selection with a polygon: its window and crossing forms, Shift toggling, the grip limit,
// the vertices it encloses, and agreement with GEOS prepared predicates on seeded random
// polylines, chord circles and regions.
#include "CadEditorTestSupport.h"
#include "core/GeosContext.h"
#include "drawgeom/SelectedVertexArray.h"

#include <QApplication>

#include <cmath>
#include <random>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Tests add objects to a fresh drawing, load a polygon into the view's working list, run the
// selection and compare the selected objects by the order they were added in.
class PolygonSelectionTest : public CadEditorTest
{
protected:
    // Must run before the Add helpers, because base is the curve count at this moment. If the
    // drawing starts with one object, base is 1 and Object(0) is the curve at index 1.
    CViewCad* MakeView()
    {
        frame = Show(NewDocument());
        view = frame->GetView();
        // A new drawing brings its own objects first (its print area).
        base = Curves()->GetSize();
        return view;
    }
    CCadObject* Object(int i) { return Curves()->GetAt(base + i); }
    CGVKCurves* Curves() { return view->GetDrawing()->GetCurves(); }
    CCadObject* AddPolyline(const std::vector<GeoPoint>& points)
    {
        CCadObject* o = Curves()->AddNew();
        MakePolyline(o, points);
        return o;
    }
    CCadObject* AddCircle(double x, double y, double r)
    {
        CCadObject* o = Curves()->AddNew();
        o->SetCircle(GeoPoint{x, y}, r);
        return o;
    }
    // The working list as the polygon step leaves it: the vertices, the first repeated.
    void SetPolygon(const std::vector<GeoPoint>& vertices, bool close, int window)
    {
        // Emptied first, because the random test loads the polygon twice into the same view, once
        // for each form.
        view->m_polygon.RemoveAll();
        for (const GeoPoint& p : vertices)
            view->m_polygon.AddVertex(p.x, p.y, 1);
        // Closing needs at least one vertex. The square becomes five entries, the last equal to
        // the first.
        if (close)
            view->m_polygon.AddVertex(vertices[0].x, vertices[0].y, 1);
        // 1 chooses the window form, which takes what lies wholly inside; 0 chooses crossing,
        // which also takes what the outline cuts.
        view->m_nPolygonWindow = window;
    }
    // Gives ascending indices counted from base, so a result can be compared directly with a
    // literal list and the drawing's initial objects stay out of it.
    std::vector<int> Selected()
    {
        std::vector<int> out;
        for (int i = 0; i + base < Curves()->GetSize(); ++i)
            if (Object(i)->IsSelected())
                out.push_back(i);
        return out;
    }

    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
    int base = 0;
};

// Left open here; SetPolygon repeats the first corner when asked to close it.
const std::vector<GeoPoint> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
} // namespace

TEST_F(PolygonSelectionTest, WindowAndCrossingFormsOfThePolygon)
{
    struct Case
    {
        const char* name;
        int window;
        std::vector<int> selected;
    } cases[] = {
        {"window", 1, {0}},
        {"crossing", 0, {0, 1, 2}},
    };
    // A new view for each case keeps the first form's selection from leaking into the second.
    for (const Case& c : cases)
    {
        MakeView();
        AddCircle(50, 50, 10);                 // 0: inside
        // Spans x from 80 to 120, so the right edge at x = 100 cuts it.
        AddCircle(100, 50, 20);                // 1: partly outside
        // Both ends are outside; it enters at (0, 22.5) and leaves at (100, 27.5), so a test of
        // end points alone would miss it.
        AddPolyline({{-50, 20}, {150, 30}});   // 2: crosses
        // The square's corners are about 70.7 from the centre, well short of the radius of 200, so
        // the two outlines never meet.
        AddCircle(50, 50, 200);                // 3: encloses the polygon
        AddPolyline({{200, 200}, {300, 250}}); // 4: outside
        SetPolygon(kSquare, true, c.window);
        view->SelectWithPolygon();
        EXPECT_EQ(Selected(), c.selected) << c.name;
        frames.clear();
    }
}

TEST_F(PolygonSelectionTest, ThreeVerticesSelectNothingAClosedTriangleSelects)
{
    struct Case
    {
        bool close;
        std::vector<int> selected;
    } cases[] = {{false, {}}, {true, {0}}};
    for (const Case& c : cases)
    {
        MakeView();
        AddCircle(40, 20, 5);
        // The list holds three entries when open and four when closed. The circle fits well inside
        // the triangle, so only the missing closing entry can explain an empty result.
        SetPolygon({{0, 0}, {100, 0}, {50, 80}}, c.close, 1);
        view->SelezionaPoligonale();
        EXPECT_EQ(Selected(), c.selected) << c.close;
        frames.clear();
    }
}

TEST_F(PolygonSelectionTest, ShiftTogglesWhatThePolygonHolds)
{
    MakeView();
    // Objects 0 and 2 start selected. The polygon holds 0 and 1, so 0 goes off, 1 comes on, and 2
    // keeps its state because it is outside.
    AddCircle(30, 30, 5)->Select(TRUE, 1);
    AddCircle(70, 70, 5);
    AddCircle(300, 300, 5)->Select(TRUE, 1);
    SetPolygon(kSquare, true, 1);
    shift = true;
    view->SelezionaPoligonale();
    shift = false;
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
}

TEST_F(PolygonSelectionTest, TwentyObjectsAreLeftSelectedWithoutGrips)
{
    // One count at the limit of ten and one above it: the objects stay selected in both, but the
    // grips vanish in the second.
    for (int n : {10, 20})
    {
        MakeView();
        for (int i = 0; i < n; ++i)
            AddCircle(5 + 4.5 * i, 50, 1);
        SetPolygon(kSquare, true, 0);
        view->SelezionaPoligonale();
        int grips = 0;
        // Counts over the whole list, so an object the drawing brought itself would also upset the
        // total if it showed grips.
        for (CCadObject* o : *Curves())
            grips += o->ShowsGrips() ? 1 : 0;
        EXPECT_EQ(static_cast<int>(Selected().size()), n);
        EXPECT_EQ(grips, n > 10 ? 0 : n) << n;
        frames.clear();
    }
}

TEST_F(PolygonSelectionTest, GripStretchTakesTheEnclosedVerticesOfTheOthers)
{
    MakeView();
    AddPolyline({{20, 20}, {80, 20}});     // 0: inside, moves whole
    AddPolyline({{50, 50}, {150, 50}});    // 1: one vertex inside
    AddPolyline({{150, 150}, {250, 150}}); // 2: none inside
    // With this flag on, the selection also gathers the enclosed vertices of objects that it does
    // not select whole.
    view->m_bGripStretch = TRUE;
    SetPolygon(kSquare, true, 1);
    view->SelezionaPoligonale();
    EXPECT_EQ(Selected(), (std::vector<int>{0}));
    EXPECT_FALSE(Object(0)->ShowsGrips()) << "selected objects leave grip mode";
    // Stops the test on a wrong count, because the next line reads record 0.
    ASSERT_EQ(view->m_pSelectedVertices->GetSize(), 1);
    EXPECT_EQ(view->m_pSelectedVertices->GetRecord(0)->entityId, Object(1)->id);
    view->m_bGripStretch = FALSE;
}

// A star-shaped simple polygon of n vertices around (cx, cy).
std::vector<GeoPoint> RandomStar(std::mt19937& rng, int n, double cx, double cy)
{
    std::uniform_real_distribution<double> radius(30, 100);
    std::vector<GeoPoint> out;
    for (int i = 0; i < n; ++i)
    {
        // The angle grows by 360 / n degrees a step, so with five or more vertices the outline
        // cannot cross itself. For n = 5 the first vertex is at 21.6 degrees.
        const double a = 2 * kPi * (i + 0.3) / n;
        const double r = radius(rng);
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

// A ring needs its first point repeated at the end: five points give six coordinates, and index 5
// wraps to point 0. The caller owns the returned geometry.
GEOSGeometry* Sequence(GEOSContextHandle_t ctx, const std::vector<GeoPoint>& points, bool ring)
{
    const unsigned n = static_cast<unsigned>(points.size() + (ring ? 1 : 0));
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, n, 2);
    for (unsigned i = 0; i < n; ++i)
    {
        const GeoPoint& p = points[i % points.size()];
        GEOSCoordSeq_setXY_r(ctx, s, i, p.x, p.y);
    }
    // Both calls take over the sequence, so it must not be destroyed here.
    return ring ? GEOSGeom_createLinearRing_r(ctx, s) : GEOSGeom_createLineString_r(ctx, s);
}

TEST_F(PolygonSelectionTest, BothFormsAgreeWithGeosPreparedPredicates)
{
    ASSERT_TRUE(InstallGeosContext());
    GEOSContextHandle_t ctx = GeosContext();
    // The fixed seed repeats the same shapes from run to run with the same standard library; the
    // distributions may give other values with another one.
    std::mt19937 rng(20261228);
    std::uniform_real_distribution<double> coord(-150, 150);
    std::uniform_real_distribution<double> small(3, 60);
    int insideSeen = 0, crossingSeen = 0, outsideSeen = 0;
    for (int round = 0; round < 12; ++round)
    {
        MakeView();
        // From 5 vertices in the first round to 49 in the last.
        const std::vector<GeoPoint> polygon = RandomStar(rng, 5 + round * 4, 0, 0);
        // Each object's outline as GEOS sees it: a line string, or a ring with its area.
        struct Shape
        {
            std::vector<GeoPoint> points;
            bool closed;
        };
        std::vector<Shape> shapes;
        for (int i = 0; i < 60; ++i)
        {
            const GeoPoint c{coord(rng), coord(rng)};
            // 0 is an open polyline, 1 a closed polyline and 2 a region, twenty of each in a
            // round.
            const int kind = i % 3;
            std::vector<GeoPoint> pts;
            if (kind == 0)
            {
                const int n = 2 + i % 4;
                for (int k = 0; k < n; ++k)
                    pts.push_back({c.x + small(rng) - 30, c.y + small(rng) - 30});
                AddPolyline(pts);
                shapes.push_back({pts, false});
            }
            else
            {
                // A chord circle, kept as a closed polyline or made a region.
                const double r = small(rng);
                const int n = 24;
                for (int k = 0; k < n; ++k)
                    pts.push_back({c.x + r * std::cos(2 * kPi * k / n), c.y + r * std::sin(2 * kPi * k / n)});
                // The drawing's polyline needs the repeated point, while pts stays without it
                // because Sequence closes the ring itself.
                std::vector<GeoPoint> closed = pts;
                closed.push_back(pts[0]);
                CCadObject* o = AddPolyline(closed);
                if (kind == 2)
                {
                    CCadObject outline;
                    MakePolyline(&outline, closed);
                    ASSERT_TRUE(o->SetRegionFrom(outline, FALSE, FALSE, FALSE));
                }
                shapes.push_back({pts, true});
            }
        }
        // The polygon takes ownership of the ring passed in, so only poly has to be released.
        CGeosGeometryPtr poly(GEOSGeom_createPolygon_r(ctx, Sequence(ctx, polygon, true), nullptr, 0));
        ASSERT_TRUE(poly.Get());
        // The prepared form refers to poly, which must therefore outlive it; it is destroyed below
        // before poly leaves scope.
        const GEOSPreparedGeometry* prepared = GEOSPrepare_r(ctx, poly.Get());
        std::vector<bool> inside, crossing;
        for (const Shape& s : shapes)
        {
            CGeosGeometryPtr outline(Sequence(ctx, s.points, s.closed));
            // GEOS answers 1 for true, 0 for false and 2 for an error, so a comparison with 1
            // keeps an error from counting as true.
            inside.push_back(GEOSPreparedContains_r(ctx, prepared, outline.Get()) == 1);
            // An outline that meets the polygon, or lies in it; an enclosing one does not count.
            crossing.push_back(GEOSPreparedIntersects_r(ctx, prepared, outline.Get()) == 1);
        }
        GEOSPreparedGeom_destroy_r(ctx, prepared);

        for (int window : {1, 0})
        {
            // Clears the window form's result, which would otherwise still be selected when the
            // crossing form is checked.
            Curves()->SelectAll(FALSE, 0);
            SetPolygon(polygon, true, window);
            view->SelezionaPoligonale();
            for (size_t i = 0; i < shapes.size(); ++i)
            {
                const bool expected = window ? inside[i] : crossing[i];
                EXPECT_EQ(Object(static_cast<int>(i))->IsSelected() != FALSE, expected)
                    << "round " << round << ", object " << i << (window ? " window" : " crossing");
            }
        }
        for (size_t i = 0; i < shapes.size(); ++i)
        {
            // What is contained also intersects, so each shape falls into exactly one of the three
            // tallies, 720 shapes in total.
            insideSeen += inside[i] ? 1 : 0;
            crossingSeen += crossing[i] && !inside[i] ? 1 : 0;
            outsideSeen += crossing[i] ? 0 : 1;
        }
        frames.clear();
    }
    // The random shapes reach every outcome.
    EXPECT_GT(insideSeen, 20);
    // Without these minimums the comparison could pass on shapes that were nearly all outside.
    EXPECT_GT(crossingSeen, 20);
    EXPECT_GT(outsideSeen, 20);
}
