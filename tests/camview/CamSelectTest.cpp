// Selection in the CAM view: the pick with its chooser (the sheet never picked), window and
// crossing by direction, polygons (their forms against GEOS prepared predicates on seeded
// random parts), the press on the selection or on grips (locked layers, hot grips with
// Shift), smart tracking crossings and the object-snap search of the timer ticks.
#include "CamProjectFixture.h"
#include "cadeditor/DialSelectObject.h"
#include "cadeditor/SmartElementList.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/ChildFrameCam.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapCandidateList.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace camfixture;

namespace
{
// Runs a real CAM view inside a shown MDI frame and calls its selection, grip and snap methods
// directly, without mouse events. The fixture builds a project, hands its document to the frame
// and keeps pointers to three known parts. Tests then set the cursor point, Shift flag, layer lock
// or polygon points, make the call, and read back selection flags, command number, drag mode,
// copies or snapped point. The view carries command, drag mode, hot grips and tracking lines from
// one call to the next, so table-driven tests reset what they depend on before each row.
constexpr double kPi = 3.14159265358979323846;

// Member order matters here: p is declared before area, so the widgets in area are destroyed while
// the project fixture is still alive. The frame is created with plain new, and the MDI area owns
// it once addSubWindow has taken it.
class CamSelectTest : public ::testing::Test
{
protected:
    CamSelectTest()
    {
        // Installed before the frame exists, so a message raised while the view is being built is
        // collected in boxes instead of waiting for a user. It answers IDOK each time.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                boxes.push_back(text);
                return IDOK;
            });
        area.resize(1000, 700);
        area.show();
        // The part pointers are copied out of p before the next step moves p.doc into the frame.
        // From then on the drawing is reached through the view, as d and c.
        square = p.square;
        plate = p.plate;
        pocket = p.pocket;
        frame = new CChildFrameCam(std::move(p.doc));
        EXPECT_TRUE(frame->OnCreateClient());
        area.addSubWindow(frame);
        frame->showMaximized();
        QApplication::processEvents();
        view = frame->GetView();
        pane = frame->GetPane();
        d = view->GetDrawing();
        c = d->GetCurves();
        d->ResetUndoStep();
        // Replaces the keyboard queries: Shift follows the fixture's flag, read at the moment of
        // the call, and Ctrl is up. The real keyboard state therefore can't change a result.
        view->m_mouseHooks.shift = [this] { return shift; };
        view->m_mouseHooks.ctrl = [] { return false; };
    }
    ~CamSelectTest() override
    {
        // The destructor body runs before the members are destroyed, so the frame still exists and
        // d can be used. The message handler captures this and has to be taken out before the
        // fixture goes.
        d->modifiedCount = 0;
        SetMessageBoxHandler({});
    }
    // World length of n pixels.
    double Pixels(double n) const { return std::fabs(view->m_mapping.PixelsToLength(1)) * n; }
    // Ids come in the order of the curve list, not in the order of selection. Expected vectors
    // must be written the same way, for example {3, 4} for plate and square even when the square
    // was selected first.
    std::vector<int> SelectedIds() const
    {
        std::vector<int> out;
        for (CCadObject* o : *c)
            if (o->IsSelected())
                out.push_back(o->id);
        return out;
    }
    CCadObject* AddPart(const Points& outline)
    {
        CCadObject* o = c->AddNew();
        SetRegion(o, outline);
        o->GetCamAttributes(TRUE);
        return o;
    }
    // Replaces the view's polygon points and adds no closing point. A caller that wants a closed
    // polygon repeats the first point itself, which matters where the number of points decides the
    // result.
    void Polygon(const Points& points)
    {
        view->m_polygonPoints.RemoveAll();
        for (const auto& [x, y] : points)
            view->m_polygonPoints.AddVertex(x, y, 1);
    }
    QImage Render()
    {
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        view->RenderTo(image);
        return image;
    }
    // The lock belongs to the layer, so it affects each object on it, not just o. To lock one of
    // two parts they must first lie on different layers.
    void LockLayerOf(CCadObject* o, bool locked)
    {
        c->GetLayers()->GetAt(o->GetLayer())->lock = locked ? 1 : 0;
    }

    CamProject p;
    QMdiArea area;
    CChildFrameCam* frame = nullptr;
    CViewCam* view = nullptr;
    CViewCam_EditPanel* pane = nullptr;
    CCamDrawing* d = nullptr;
    CGVKCurves* c = nullptr;
    CCadObject* square = nullptr;
    CCadObject* plate = nullptr;
    CCadObject* pocket = nullptr;
    bool shift = false;
    std::vector<CString> boxes;
};
} // namespace

// The sheet spans (0, 0)-(200, 120); the square (125, 20)-(165, 60).
TEST_F(CamSelectTest, APickNeverReturnsTheSheet)
{
    // The new project's sheet and print area come first.
    ASSERT_EQ(plate->id, 3);
    // Tables in other tests write 3, 4 and 5 as literals for plate, square and pocket. If the
    // fixture project gains or reorders objects, those tables have to change along with these
    // checks.
    ASSERT_EQ(square->id, 4);
    ASSERT_EQ(pocket->id, 5);
    struct Case
    {
        const char* name;
        double x, y;
        int result;
        bool square;
    } cases[] = {
        {"sheet outline only", 0, 60, 0, false},
        {"sheet corner", 200, 120, 0, false},
        {"square edge", 145, 20, 1, true},
        {"square corner", 165, 60, 1, true},
    };
    for (const Case& k : cases)
    {
        c->SelectAll(FALSE, 0);
        // 7 is neither the square's id 4 nor the -1 expected for a miss, so the id check also
        // proves that a miss writes the output rather than leaving it alone.
        int id = 7, index = 7;
        VERTEX at{};
        EXPECT_EQ(view->SelezionaEx(k.x, k.y, FALSE, 1, &id, &index, &at), k.result) << k.name;
        EXPECT_EQ(id, k.square ? square->id : -1) << k.name;
        EXPECT_EQ(SelectedIds(), k.square ? std::vector<int>{square->id} : std::vector<int>{}) << k.name;
        if (k.square)
        {
            EXPECT_NEAR(at.x, k.x, 1e-6) << k.name;
            EXPECT_NEAR(at.y, k.y, 1e-6) << k.name;
        }
    }
    // With the sheet selected beforehand, a pick leaves it unselected.
    c->FindById(1)->Select(TRUE, 1);
    EXPECT_EQ(view->SelezionaEx(145, 20, TRUE, 1), 1);
    EXPECT_FALSE(c->FindById(1)->IsSelected());
}

TEST_F(CamSelectTest, TwoPartsUnderTheCursorOpenTheChooser)
{
    // Two parts sharing the edge x = 185 from y 20 to 30.
    CCadObject* left = AddPart(Square(170, 20, 15));
    CCadObject* right = AddPart(Square(185, 20, 10));
    // Only what was drawn can be picked.
    Render();
    // Id 3 is selected before each pick and must survive it, so it appears in each expected list.
    // The answer is a zero-based index into the offered ids: with two parts, 0 and 1 choose one,
    // while -1 and 5 must both select nothing new.
    struct Case
    {
        const char* name;
        int answer;
        int result;
        std::vector<int> selected;
    } cases[] = {
        {"cancel", -1, 0, {3}},
        {"second", 1, 1, {3, right->id}},
        {"first", 0, 1, {3, left->id}},
        {"out of range", 5, 0, {3}},
    };
    for (const Case& k : cases)
    {
        c->SelectAll(FALSE, 0);
        c->FindById(3)->Select(TRUE, 1);
        std::vector<int> offered;
        // Takes the place of the dialog for one row. It records the ids it was offered and returns
        // the row's answer. It captures offered and k by reference, so it must be replaced or
        // cleared before they go out of scope; the next row or the line after the loop does that.
        view->m_chooseSingleObject = [&](CViewCam*, const CDWordArray& ids, const CDWordArray& types)
        {
            for (INT_PTR i = 0; i < ids.GetSize(); ++i)
                offered.push_back(static_cast<int>(ids[i]));
            EXPECT_EQ(types.GetSize(), ids.GetSize());
            return k.answer;
        };
        EXPECT_EQ(view->SelezionaEx(185, 25, FALSE, 1), k.result) << k.name;
        EXPECT_EQ(offered, (std::vector<int>{left->id, right->id})) << k.name;
        EXPECT_EQ(SelectedIds(), k.selected) << k.name;
    }
    // No chooser at all counts as Cancel.
    view->m_chooseSingleObject = nullptr;
    EXPECT_EQ(view->SelezionaEx(185, 25, FALSE, 1), 0);
}

TEST_F(CamSelectTest, WindowOrCrossingByTheDirectionOfTheDrag)
{
    // The rectangle x 120..170, y 15..80 holds the square and cuts the pocket (75..105).
    struct Case
    {
        // The x order of the two corners chooses the form. From 120 to 170 is a window, which
        // takes the square (125..165 by 20..60) because it lies wholly inside. From 170 to 120 is
        // a crossing over the same area, which also takes the pocket, since its range starting at
        // 75 is cut at 80.
        const char* name;
        VERTEX a, b;
        bool toggle;
        std::vector<CCadObject*> selected;
    } cases[] = {
        {"to the right: window", MakeVertex(120, 15), MakeVertex(170, 80), FALSE, {square}},
        {"to the left: crossing", MakeVertex(170, 80), MakeVertex(120, 15), FALSE, {square, pocket}},
        {"crossing over the sheet's edge", MakeVertex(210, 50), MakeVertex(190, 10), FALSE, {}},
        {"window over the whole sheet", MakeVertex(-10, -10), MakeVertex(210, 130), FALSE, {}},
    };
    for (const Case& k : cases)
    {
        c->SelectAll(FALSE, 0);
        view->Seleziona(k.a, k.b, k.toggle, 1);
        std::vector<int> expected;
        for (CCadObject* o : k.selected)
            expected.push_back(o->id);
        // This row is recognised by its text, so the name here and in the table must stay equal.
        // Its empty list isn't compared: the window takes the parts, and the checks are that the
        // sheet isn't among them and that more than five objects are.
        if (std::string(k.name) == "window over the whole sheet")
        {
            EXPECT_FALSE(c->FindById(1)->IsSelected()) << k.name;
            EXPECT_GT(SelectedIds().size(), 5u) << k.name;
            continue;
        }
        EXPECT_EQ(SelectedIds(), expected) << k.name;
    }
}

TEST_F(CamSelectTest, PolygonsNeedMoreThanThreePoints)
{
    // Around the square (125, 20)-(165, 60) only.
    struct Case
    {
        // The point count includes a repeated first point: three points select nothing, the same
        // triangle with its first point added again has four and works. Its slanted side is the
        // line x + y = 250, and the square's farthest corner (165, 60) gives 225, so the square
        // lies inside.
        const char* name;
        Points points;
        bool window;
        std::vector<int> selected;
    } cases[] = {
        {"three points", {{120, 10}, {240, 10}, {120, 130}}, true, {}},
        {"triangle closed by its first point", {{120, 10}, {240, 10}, {120, 130}, {120, 10}}, true, {4}},
        {"four points window", {{120, 15}, {170, 15}, {170, 65}, {120, 65}}, true, {4}},
        {"crossing through the pocket", {{120, 15}, {170, 15}, {170, 80}, {120, 80}}, false, {4, 5}},
        {"window around the whole sheet", {{-5, -5}, {205, -5}, {205, 125}, {-5, 125}}, true, {}},
    };
    for (const Case& k : cases)
    {
        c->SelectAll(FALSE, 0);
        Polygon(k.points);
        view->m_bPolygonWindow = k.window ? TRUE : FALSE;
        view->SelezionaPoligonale();
        // As in the rectangle test, the row is matched by its name and its empty list stands for
        // no comparison. Renaming it in one place only would make the test expect an empty
        // selection.
        if (std::string(k.name) == "window around the whole sheet")
        {
            EXPECT_FALSE(c->FindById(1)->IsSelected()) << k.name;
            EXPECT_GT(SelectedIds().size(), 5u) << k.name;
            continue;
        }
        EXPECT_EQ(SelectedIds(), k.selected) << k.name;
    }
    // Shift at the start toggles: the square goes, the pocket comes.
    c->SelectAll(FALSE, 0);
    square->Select(TRUE, 1);
    // This polygon reaches up to y = 110, so the pocket's range 75..105 is wholly inside too. With
    // both parts inside a window, the toggle has one part to switch off and one to switch on.
    Polygon({{120, 15}, {170, 15}, {170, 110}, {120, 110}});
    view->m_bPolygonWindow = TRUE;
    shift = true;
    view->SelezionaPoligonale();
    shift = false;
    EXPECT_EQ(SelectedIds(), (std::vector<int>{pocket->id}));
}

namespace
{
// A GEOS ring must end on its first point, so n is one larger for a ring and the index wraps: with
// 5 points there are 6 coordinates and i = 5 reads point 0 again. The created geometry takes over
// the coordinate sequence, and the caller owns the returned geometry.
GEOSGeometry* Sequence(GEOSContextHandle_t ctx, const Points& points, bool ring)
{
    const unsigned n = static_cast<unsigned>(points.size() + (ring ? 1 : 0));
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, n, 2);
    for (unsigned i = 0; i < n; ++i)
        GEOSCoordSeq_setXY_r(ctx, s, i, points[i % points.size()].first, points[i % points.size()].second);
    return ring ? GEOSGeom_createLinearRing_r(ctx, s) : GEOSGeom_createLineString_r(ctx, s);
}

// A star-shaped simple polygon of n vertices, counter-clockwise.
Points Star(std::mt19937& rng, int n, double cx, double cy, double rmin, double rmax)
{
    std::uniform_real_distribution<double> radius(rmin, rmax);
    Points out;
    for (int i = 0; i < n; ++i)
    {
        // The angle grows by the same step for each vertex and the radius stays positive, so the
        // outline goes once round the centre and can't cross itself. With n = 5 the step is 72
        // degrees and the first vertex stands at 21.6 degrees.
        const double a = 2 * kPi * (i + 0.3) / n;
        const double r = radius(rng);
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}
} // namespace

TEST_F(CamSelectTest, PolygonFormsAgreeWithGeosPreparedPredicates)
{
    ASSERT_TRUE(InstallGeosContext());
    GEOSContextHandle_t ctx = GeosContext();
    // The fixed seed makes a run repeatable with the same standard library. The distributions may
    // give other numbers in another library, so the outcome counts at the end are compared with
    // lower limits and not with exact values.
    std::mt19937 rng(20261229);
    std::uniform_real_distribution<double> cx(20, 180), cy(15, 105), size(2, 14);
    int insideSeen = 0, crossingSeen = 0, outsideSeen = 0;
    // Each round empties the list from the end down to index 1, so the indexes still to be visited
    // stay valid and the sheet at index 0 is spared. The fixture's square, plate and pocket leave
    // the list here, and this test doesn't use their pointers.
    for (int round = 0; round < 8; ++round)
    {
        // Only the sheet stays; random parts (regions and open paths) go on it.
        for (int i = c->GetSize() - 1; i >= 1; --i)
            c->RemoveAt(i);
        struct Shape
        {
            CCadObject* object;
            Points points;
            bool closed;
        };
        std::vector<Shape> shapes;
        for (int i = 0; i < 40; ++i)
        {
            const double x = cx(rng), y = cy(rng);
            CCadObject* o = c->AddNew();
            Points pts;
            // One part in three is an open path of 2 to 5 points, each within 6 units of (x, y),
            // because size gives 2..14 and 8 is taken off. The others are closed stars of 5 to 11
            // vertices. The closed flag stored below must follow this same condition, or GEOS
            // would judge another shape.
            if (i % 3 == 0)
            {
                const int n = 2 + i % 4;
                for (int k = 0; k < n; ++k)
                    pts.push_back({x + size(rng) - 8, y + size(rng) - 8});
                SetPolyline(o, pts, false);
            }
            else
            {
                pts = Star(rng, 5 + i % 7, x, y, 2, size(rng) + 2);
                ASSERT_TRUE(SetRegion(o, pts));
            }
            o->GetCamAttributes(TRUE);
            shapes.push_back({o, pts, i % 3 != 0});
        }
        // The polygon gets more corners each round, from 5 up to 26. With the centre (100, 60) and
        // radii up to 55 it stays within x 45..155 and y 5..115, so it never touches the sheet's
        // own outline.
        const Points polygon = Star(rng, 5 + round * 3, 100, 60, 25, 55);
        CGeosGeometryPtr poly(GEOSGeom_createPolygon_r(ctx, Sequence(ctx, polygon, true), nullptr, 0));
        ASSERT_TRUE(poly.Get());
        const GEOSPreparedGeometry* prepared = GEOSPrepare_r(ctx, poly.Get());
        std::vector<bool> inside, crossing;
        for (const Shape& s : shapes)
        {
            // The reference geometry is the part's outline, a line or ring without its area. A
            // polygon lying inside a part without touching the outline therefore counts as no
            // crossing, and the view is held to the same rule.
            CGeosGeometryPtr outline(Sequence(ctx, s.points, s.closed));
            inside.push_back(GEOSPreparedContains_r(ctx, prepared, outline.Get()) == 1);
            crossing.push_back(GEOSPreparedIntersects_r(ctx, prepared, outline.Get()) == 1);
        }
        // The prepared geometry refers to poly and must be destroyed first; poly itself is
        // released at the end of the round.
        GEOSPreparedGeom_destroy_r(ctx, prepared);
        Points closedPolygon = polygon;
        closedPolygon.push_back(polygon[0]);
        for (bool window : {true, false})
        {
            c->SelectAll(FALSE, 0);
            Polygon(closedPolygon);
            view->m_bPolygonWindow = window ? TRUE : FALSE;
            view->SelezionaPoligonale();
            EXPECT_FALSE(c->FindById(1)->IsSelected()) << round;
            for (size_t i = 0; i < shapes.size(); ++i)
                EXPECT_EQ(shapes[i].object->IsSelected() != FALSE, window ? inside[i] : crossing[i])
                    << "round " << round << ", part " << i << (window ? " window" : " crossing");
        }
        for (size_t i = 0; i < shapes.size(); ++i)
        {
            // Crossing includes the parts that are wholly inside, so those are taken out of the
            // second counter. Each of the 320 parts (8 rounds of 40) then falls into exactly one
            // of the three counters.
            insideSeen += inside[i] ? 1 : 0;
            crossingSeen += crossing[i] && !inside[i] ? 1 : 0;
            outsideSeen += crossing[i] ? 0 : 1;
        }
    }
    // The random parts reach every outcome.
    EXPECT_GT(insideSeen, 15);
    EXPECT_GT(crossingSeen, 15);
    EXPECT_GT(outsideSeen, 15);
}

TEST_F(CamSelectTest, ADragOfTheSelectionSkipsLockedLayers)
{
    struct Case
    {
        const char* name;
        bool lockSquare, lockPlate;
        int result, dragMode;
        std::vector<int> dragged;
        bool lockedMessage;
    } cases[] = {
        {"free", false, false, 1, 1, {3, 4}, false},
        {"plate locked", false, true, 1, 1, {4}, false},
        {"all locked", true, true, 0, 0, {}, true},
    };
    // The plate and the square lie on layers of their own.
    CCadLayer extra;
    extra.name = "Locked";
    const int layer = c->GetLayers()->Add(extra, FALSE);
    ASSERT_GE(layer, 0);
    // The square stays on its old layer. If both parts shared one, the row "plate locked" would
    // lock the square too and nothing would be left to drag.
    plate->SetLayer(static_cast<short>(layer));
    for (const Case& k : cases)
    {
        // A press starts something only while no command runs, so the number is cleared before
        // each row; otherwise a command left by the row before could turn this press into a mere
        // reset of the drag mode.
        view->m_nCommand = 0;
        c->SelectAll(FALSE, 0);
        square->Select(TRUE, 1);
        plate->Select(TRUE, 1);
        // The locks are set after both parts have been selected, so the press meets a selection
        // that already contains locked objects.
        LockLayerOf(square, k.lockSquare);
        LockLayerOf(plate, k.lockPlate);
        pane->PrintMessage("-", FALSE, 1000);
        // On the square's edge, away from its grips.
        view->m_ptCursor = MakeVertex(133, 20);
        EXPECT_EQ(view->TrovaCosaHoCliccato(), k.result) << k.name;
        EXPECT_EQ(view->m_nDragMode, k.dragMode) << k.name;
        EXPECT_EQ(view->m_draggedIds, k.dragged) << k.name;
        const bool shown = pane->GetText().Find(LoadResString(63302).GetString()) >= 0;
        EXPECT_EQ(shown, k.lockedMessage) << k.name;
        // The press also removes parts on locked layers from the selection. The plate must end
        // unselected both when it alone is locked and when nothing can be dragged.
        EXPECT_EQ(plate->IsSelected() != FALSE, !k.lockPlate) << k.name;
        if (k.result == 1)
        {
            // The copies run parallel to m_draggedIds: copy i carries the id of dragged object i.
            // They have their own line type and weight and are unselected, while the originals
            // keep their selection.
            ASSERT_EQ(view->m_pCopies->GetSize(), static_cast<int>(k.dragged.size())) << k.name;
            for (int i = 0; i < view->m_pCopies->GetSize(); ++i)
            {
                const CCadObject* copy = view->m_pCopies->GetAt(i);
                EXPECT_EQ(copy->id, k.dragged[i]) << k.name;
                EXPECT_EQ(copy->linetype, -3) << k.name;
                EXPECT_EQ(copy->lineweight, 0) << k.name;
                EXPECT_FALSE(copy->IsSelected()) << k.name;
            }
            EXPECT_NEAR(view->m_ptDragStart.x, 133, 1e-9) << k.name;
            EXPECT_NEAR(view->m_ptBase.y, 20, 1e-9) << k.name;
        }
    }
    LockLayerOf(square, false);
    LockLayerOf(plate, false);
    // Nothing selected under the cursor: no drag.
    c->SelectAll(FALSE, 0);
    view->m_nCommand = 0;
    EXPECT_EQ(view->TrovaCosaHoCliccato(), 0);
    EXPECT_EQ(view->m_nDragMode, 0);
}

TEST_F(CamSelectTest, ShiftOnAGripTwiceLeavesTheHotGripsAsTheyWere)
{
    c->SelectAll(FALSE, 0);
    square->Select(TRUE, 1);
    view->m_nCommand = 0;
    view->m_ptCursor = MakeVertex(165, 60);
    shift = true;
    ASSERT_EQ(view->TrovaCosaHoCliccato(), 1);
    ASSERT_TRUE(view->m_pHotGrips);
    EXPECT_TRUE(view->m_bHotGripsActive);
    EXPECT_EQ(view->m_nDragMode, 2);
    ASSERT_EQ(view->m_pHotGrips->GetSize(), 1);
    EXPECT_EQ(view->m_pHotGrips->GetRecord(0)->entityId, square->id);
    // The same press on the same grip takes the record out again. The list object stays and is
    // merely empty, so its size can still be read.
    view->TrovaCosaHoCliccato();
    EXPECT_EQ(view->m_pHotGrips->GetSize(), 0);
    // A locked layer: the message once, no record.
    LockLayerOf(square, true);
    view->TrovaCosaHoCliccato();
    EXPECT_EQ(view->m_pHotGrips->GetSize(), 0);
    // boxes has been filling since the fixture was built, so a count of one also shows that the
    // two presses before the lock raised no message box.
    EXPECT_EQ(boxes.size(), 1u);
    LockLayerOf(square, false);
    // With a hot grip and no Shift, the press starts the stretch.
    shift = true;
    // The list is empty at this point, so this press puts the grip back. The next one, without
    // Shift, returns 0 although it starts the stretch; the command number and m_pStretch show the
    // success, not the result.
    view->TrovaCosaHoCliccato();
    shift = false;
    EXPECT_EQ(view->TrovaCosaHoCliccato(), 0);
    EXPECT_EQ(view->m_nCommand, 80);
    ASSERT_TRUE(view->m_pStretch);
    ASSERT_EQ(view->m_pStretch->GetSize(), 1);
    EXPECT_TRUE(view->m_pStretch->GetAt(0)->IsSelected());
}

TEST_F(CamSelectTest, AGripPressCopiesTheObjectsOfTheGrips)
{
    c->SelectAll(FALSE, 0);
    square->Select(TRUE, 1);
    view->m_nCommand = 0;
    // One pixel to the right of the corner (165, 60): the press must find the grip near the
    // cursor, not only exactly under it.
    view->m_ptCursor = MakeVertex(165 + Pixels(1), 60);
    ASSERT_EQ(view->TrovaCosaHoCliccato(), 1);
    EXPECT_EQ(view->m_nDragMode, 2);
    EXPECT_EQ(view->m_nCommand, 7);
    EXPECT_TRUE(view->m_bSnappedGrip);
    EXPECT_EQ(view->m_nPointMode, 3);
    ASSERT_EQ(view->m_pCopies->GetSize(), 1);
    EXPECT_EQ(view->m_pCopies->GetAt(0)->id, square->id);
    // On a locked layer the grip gives the message and nothing starts.
    view->m_nCommand = 0;
    // Without Shift the refusal is written to the edit pane, whereas the Shift press on a locked
    // layer raises a message box. That is why this test searches the pane's text and the other one
    // counts boxes.
    LockLayerOf(square, true);
    pane->PrintMessage("-", FALSE, 1000);
    EXPECT_EQ(view->TrovaCosaHoCliccato(), 0);
    EXPECT_GE(pane->GetText().Find(LoadResString(63302).GetString()), 0);
    LockLayerOf(square, false);
    // While a command runs only the drag mode is cleared.
    view->m_nCommand = 12;
    view->m_nDragMode = 2;
    EXPECT_EQ(view->TrovaCosaHoCliccato(), 0);
    EXPECT_EQ(view->m_nDragMode, 0);
    view->m_nCommand = 0;
}

TEST_F(CamSelectTest, TwoTrackingLinesSnapToTheirCrossing)
{
    // The tolerance is worked out from pixels at the current zoom, so the offsets in the table are
    // factors and not world lengths. The row with 5 and 0.5 starts at (50 + 5 tol, 50 + 0.5 tol)
    // and lands at (50 + 5 tol, 50): x is kept and y is pulled onto the line.
    const double tol = 2 * Pixels(g_Opzioni.m_iPickBoxSizePixel);
    // Offsets from the crossing (50, 50) in tolerances: the cursor and where it lands.
    struct Case
    {
        const char* name;
        double dx, dy;
        int result;
        double ex, ey;
        bool crossingLabel;
    } cases[] = {
        {"near the crossing", 0.4, 0.3, 1, 0, 0, true},
        {"on the crossing", 0, 0, 1, 0, 0, true},
        {"near the horizontal line only", 5, 0.5, 1, 5, 0, false},
        {"far from both", 3, 3, 0, 3, 3, false},
    };
    for (const Case& k : cases)
    {
        // TRUE drops the lines gathered so far, so the count is 2 in each row instead of growing.
        // The same holds further down: the polar lines leave 4, not 6, and the diagonal ones,
        // added with FALSE, bring that to 6.
        view->AddSmartOrthoLines(MakeVertex(50, 50), TRUE);
        ASSERT_EQ(view->m_pSmartElements->GetSize(), 2);
        VERTEX pt = MakeVertex(50 + k.dx * tol, 50 + k.dy * tol);
        EXPECT_EQ(view->SnapToSmartElements(&pt), k.result) << k.name;
        EXPECT_NEAR(pt.x, 50 + k.ex * tol, 1e-9) << k.name;
        EXPECT_NEAR(pt.y, 50 + k.ey * tol, 1e-9) << k.name;
        EXPECT_EQ(view->m_strSmartLabel.Find("Inters: ") == 0, k.crossingLabel)
            << k.name << " " << view->m_strSmartLabel.GetString();
    }
    // The polar lines add four, the diagonal two; the same point adds none twice.
    view->m_dLastSegmentAngle = kPi / 6;
    view->AddSmartPolarLines(MakeVertex(0, 0), TRUE);
    EXPECT_EQ(view->m_pSmartElements->GetSize(), 4);
    view->AddSmartDiagonalLines(MakeVertex(0, 0), FALSE);
    view->AddSmartDiagonalLines(MakeVertex(0, 0), FALSE);
    EXPECT_EQ(view->m_pSmartElements->GetSize(), 6);
    // The tangent and the perpendicular of the square's bottom edge at (145, 20).
    view->AddSmartTangentLines(MakeVertex(145, 20), TRUE);
    EXPECT_GE(view->m_pSmartElements->GetSize(), 2);
    view->ClearSmartElements();
    EXPECT_EQ(view->m_pSmartElements->GetSize(), 0);
}

TEST_F(CamSelectTest, AnIdlePressAcquiresItsPointForTheTrackingLines)
{
    const double tol = 2 * Pixels(g_Opzioni.m_iPickBoxSizePixel);
    // Tests one line at a time: the point must be caught and both coordinates must match, so a
    // catch by some other line counts as a failure. The point is a local copy, and the view's
    // cursor isn't moved.
    const auto snapsTo = [&](double x, double y, double ex, double ey)
    {
        VERTEX pt = MakeVertex(x, y);
        const int hit = view->SnapToSmartElements(&pt);
        return hit == 1 && std::fabs(pt.x - ex) < 1e-9 && std::fabs(pt.y - ey) < 1e-9;
    };
    view->m_nCommand = 0;
    // Empty space: the press only acquires the point.
    view->m_ptCursor = MakeVertex(300, 200);
    EXPECT_EQ(view->TrovaCosaHoCliccato(), 0);
    EXPECT_EQ(view->m_pSmartElements->GetSize(), 2);
    EXPECT_TRUE(snapsTo(300 + 0.3 * tol, 400, 300, 400)) << "the upright line";
    EXPECT_TRUE(snapsTo(500, 200 - 0.3 * tol, 500, 200)) << "the line across";
    // A rebuild keeps the acquired point's lines.
    view->RebuildSmartElements(TRUE);
    EXPECT_EQ(view->m_pSmartElements->GetSize(), 2);
    // The next press replaces it; on a corner the grip's lines join (equal ones once).
    square->Select(TRUE, 0);
    view->m_ptCursor = MakeVertex(125, 20);
    view->TrovaCosaHoCliccato();
    // The press on the corner hits a grip of the selected square and can start a command. The
    // number is cleared so that the following checks run in the idle state.
    view->m_nCommand = 0;
    EXPECT_GE(view->m_pSmartElements->GetSize(), 2);
    EXPECT_TRUE(snapsTo(125 + 0.3 * tol, 100, 125, 100));
    EXPECT_FALSE(snapsTo(300 + 0.3 * tol, 400, 300, 400)) << "the earlier point is gone";
    // While a command runs a press acquires nothing.
    const int size = view->m_pSmartElements->GetSize();
    view->m_nCommand = 12;
    view->m_ptCursor = MakeVertex(600, 600);
    view->TrovaCosaHoCliccato();
    EXPECT_EQ(view->m_pSmartElements->GetSize(), size);
    view->m_nCommand = 0;
    view->m_nDragMode = 0;
}

TEST_F(CamSelectTest, TheSnapSearchFindsTheEndPointWithinTheAperture)
{
    struct Case
    {
        const char* name;
        double offsetPixels;
        bool found;
    } cases[] = {
        {"inside the aperture", 0.5, true},
        {"outside the aperture", 3.0, false},
    };
    const int aperture = g_Opzioni.m_iAperturSizePixel;
    for (const Case& k : cases)
    {
        // Emptied for each row, so the end point found in the first row can't be counted in the
        // second, where it must be missing.
        c->GetSnapCandidates()->RemoveAll();
        view->m_bPointRequested = TRUE;
        view->m_snap.m_bObjectSnap = TRUE;
        view->m_nSnapKindsWorking = SNAP_END_POINT;
        // Away from the groove's end (120, 104) along the diagonal.
        const double off = Pixels(k.offsetPixels * aperture);
        // The offset is applied to both axes, so the real distance is larger by the root of two: a
        // factor of 0.5 gives about 0.71 of the aperture and 3.0 about 4.2. Both stay clear of the
        // limit, so rounding to whole pixels doesn't decide the result.
        const QPoint px = view->WorldToClient(120 + off, 104 - off);
        view->m_cursor = px;
        view->m_bCursorValid = TRUE;
        // Each call stands for one timer tick. The list is read after five of them, so the test
        // doesn't require the end point on the first tick.
        for (int tick = 0; tick < 5; ++tick)
            view->SearchForOSnap();
        const CSnapCandidateList* list = c->GetSnapCandidates();
        bool atCorner = false;
        for (int i = 0; i < list->GetSize(); ++i)
            atCorner = atCorner ||
                       (std::fabs(list->GetAt(i)->x - 120) < 1e-6 &&
                        std::fabs(list->GetAt(i)->y - 104) < 1e-6 && list->GetAt(i)->kind == SNAP_END_POINT);
        EXPECT_EQ(atCorner, k.found) << k.name;
    }
    // No point asked: the list is emptied.
    view->m_bPointRequested = FALSE;
    view->SearchForOSnap();
    EXPECT_EQ(c->GetSnapCandidates()->GetSize(), 0);
}

TEST_F(CamSelectTest, LayerLockFilterAndCurrentLayer)
{
    EXPECT_EQ(view->CheckObjectLayerLock(*square), 0);
    LockLayerOf(square, true);
    EXPECT_EQ(view->CheckObjectLayerLock(*square), 1);
    LockLayerOf(square, false);
    view->SetSelectionFilter(0x10);
    EXPECT_EQ(c->typeMask, 0x10);
    // The mask is changed in the curves directly, not through the view. The getter must report
    // that value and the view's own member must agree with it. Going back to -1 also lifts the
    // 0x10 filter before the layer selection below.
    c->typeMask = -1;
    EXPECT_EQ(view->GetSelectionFilter(), -1);
    EXPECT_EQ(view->m_nSelectionFilter, -1);
    // Every part on the current layer, never the sheet.
    c->SelectAll(FALSE, 0);
    view->SelectAllOnCurrentLayer();
    EXPECT_FALSE(c->FindById(1)->IsSelected());
    EXPECT_TRUE(square->IsSelected());
    EXPECT_TRUE(plate->IsSelected());
}

TEST_F(CamSelectTest, AGripDragShowsTheCopyAtTheCursor)
{
    c->SelectAll(FALSE, 0);
    square->Select(TRUE, 1);
    view->m_nCommand = 0;
    view->m_ptCursor = MakeVertex(165, 60);
    ASSERT_EQ(view->TrovaCosaHoCliccato(), 1);
    ASSERT_EQ(view->m_pCopies->GetSize(), 1);
    // The first hit list must hold an entry, because the drag below reads its first grip index.
    ASSERT_GT(view->m_gripHitIds[0].GetSize(), 0);
    // The cursor moves; the copy's grip follows it, as the mouse-move step drags it.
    const VERTEX to = MakeVertex(185, 95);
    CCadObject* copy = view->m_pCopies->GetAt(0);
    CString info;
    VERTEX reference = view->m_ptBase;
    ASSERT_TRUE(copy->DragGrip(to.x, to.y, static_cast<int>(view->m_gripHitIndices[0][0]), -1, &view->m_dc,
                               nullptr, &info, nullptr, &reference, nullptr));
    view->m_ptCursor = to;
    view->m_cursor = view->WorldToClient(to.x, to.y);
    view->m_bCursorValid = TRUE;
    QImage image(view->viewport()->size(), QImage::Format_RGB32);
    view->RenderTo(image);
    // Taken after the normal drawing and before the dynamic elements. A pixel that differs between
    // the two images was therefore painted by DisegnaElementiDinamici.
    const QImage before = image.copy();
    {
        // The block ends the sink's life before the image is saved and its pixels are read.
        CPainterSink sink(&image);
        const CPoint s = view->GetScrollPosition();
        view->DisegnaElementiDinamici(&sink, QPoint(s.x, s.y));
    }
    QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
    image.save(QString(HOLLAM_GALLERY_OUTPUT) + "cam_grip_drag.png");
    // The copy's moved edge (from the square's corner (125, 60) to the cursor) is drawn,
    // and the snapped grip's square stands at the cursor.
    int changed = 0;
    // Samples the edge between the fixed corner (125, 60) and the dragged one at (185, 95); t =
    // 0.5 looks at (155, 77.5). Each sample searches a square of 3 by 3 pixels, which allows for
    // rounding to pixels.
    for (double t = 0.2; t < 0.8; t += 0.1)
    {
        const QPoint px = view->WorldToClient(125 + t * (to.x - 125), 60 + t * (to.y - 60));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.rect().contains(px + QPoint(dx, dy)) &&
                    image.pixel(px + QPoint(dx, dy)) != before.pixel(px + QPoint(dx, dy)))
                {
                    ++changed;
                    // Ends both inner loops at once, so a sample adds at most one to the count,
                    // and five changed samples really are five places along the edge.
                    dx = dy = 2;
                }
    }
    EXPECT_GE(changed, 5);
    const QPoint grip = view->WorldToClient(to.x, to.y) + QPoint(g_Opzioni.m_iGripSizePixel, 0);
    EXPECT_NE(image.pixel(grip), before.pixel(grip));
}

TEST_F(CamSelectTest, TheChooserDialogListsThePartsAndTheChoiceBlinks)
{
    CCadObject* left = AddPart(Square(170, 20, 15));
    CCadObject* right = AddPart(Square(185, 20, 10));
    Render();
    struct Case
    {
        const char* name;
        int row;
        int button;
        int result;
        std::vector<int> selected;
    } cases[] = {
        {"second row, OK", 1, IDOK, 1, {right->id}},
        {"first row, OK", 0, IDOK, 1, {left->id}},
        {"Cancel", 1, IDCANCEL, 0, {}},
    };
    ASSERT_TRUE(view->m_chooseSingleObject);
    for (const Case& k : cases)
    {
        c->SelectAll(FALSE, 0);
        int rows = -1;
        bool blinked = false;
        // Queued before the pick because SelezionaEx doesn't return while the dialog is open. The
        // dialog's own event loop runs this function, which closes the dialog and lets the pick go
        // on. The captured locals are still alive then, as the call hasn't returned.
        QTimer::singleShot(0,
                           [&]
                           {
                               auto* dialog =
                                   qobject_cast<CDialSelectObject*>(QApplication::activeModalWidget());
                               ASSERT_NE(dialog, nullptr);
                               auto* list = dialog->findChild<QTreeWidget*>("1000");
                               ASSERT_NE(list, nullptr);
                               rows = list->topLevelItemCount();
                               list->setCurrentItem(list->topLevelItem(k.row));
                               // Called directly instead of waiting for the blink timer. The
                               // current row is set first, so there is a part to blink; once the
                               // dialog has closed, the curve pointer must be null again, as
                               // checked after the pick.
                               dialog->OnBlink();
                               blinked = view->m_pBlinking->curve != nullptr;
                               dialog->done(k.button);
                           });
        EXPECT_EQ(view->SelezionaEx(185, 25, FALSE, 1), k.result) << k.name;
        EXPECT_EQ(rows, 2) << k.name;
        EXPECT_TRUE(blinked) << k.name;
        EXPECT_EQ(SelectedIds(), k.selected) << k.name;
        EXPECT_EQ(view->m_pBlinking->curve, nullptr) << k.name;
    }
}

TEST_F(CamSelectTest, TheVertexModeTakesTheVerticesInsideIntoTheHotGrips)
{
    // Around the square's two bottom corners (125, 20) and (165, 20), and the whole pocket.
    struct Case
    {
        const char* name;
        bool polygon;
    } cases[] = {{"rectangle", false}, {"polygon", true}};
    view->m_bVertexMode = TRUE;
    for (const Case& k : cases)
    {
        c->SelectAll(FALSE, 0);
        // Cleared for each row, so the second form can't pass on the records of the first. The
        // pocket is then selected by hand, to show that taking vertices leaves an object selection
        // in place.
        view->HotGrips().RemoveAll();
        pocket->Select(TRUE, 1);
        if (k.polygon)
        {
            // The same area as the rectangle, 120..170 by 10..30, so both forms share one
            // expectation: the corners at y = 20 are inside and those at y = 60 are not.
            Polygon({{120, 10}, {170, 10}, {170, 30}, {120, 30}, {120, 10}});
            view->SelezionaPoligonale();
        }
        else
            view->Seleziona(MakeVertex(120, 10), MakeVertex(170, 30), FALSE, 1);
        const CSelectedVertexArray& hot = *view->m_pHotGrips;
        // The closed outline's first vertex comes again as its last: three records.
        ASSERT_EQ(hot.GetSize(), 3) << k.name;
        for (INT_PTR i = 0; i < hot.GetSize(); ++i)
        {
            EXPECT_EQ(hot.GetRecord(i)->entityId, square->id) << k.name;
            EXPECT_NEAR(hot.GetRecord(i)->vertex.y, 20, 1e-9) << k.name;
        }
        // Records of selected objects go: the pocket's vertices are never taken.
        EXPECT_TRUE(pocket->IsSelected()) << k.name;
    }
    view->m_bVertexMode = FALSE;
}
