// The drawing commands of the CAD view, run as typed command lines through the interpreter
// on a shown view: what each stores, its undo step, its keywords and its refusals.
#include "EditingFixture.h"
#include "core/Segment.h"
#include "drawing/CadLayers.h"
#include "drawing/CadTextData.h"

#include <QApplication>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr double kEps = 1e-6;

class DrawingCommandsTest : public EditingFixture
{
protected:
    void SetUp() override { Open({}); }

    // Runs each typed line in turn (an empty one is Enter).
    void Run(const std::vector<const char*>& lines)
    {
        for (const char* l : lines)
            view->InterpretaComandoUtente(l);
    }
    std::vector<CCadObject*> Live() const
    {
        std::vector<CCadObject*> out;
        for (CCadObject* o : *curves)
            if (!o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA)
                out.push_back(o);
        return out;
    }
    CCadObject* Newest() const
    {
        const auto all = Live();
        return all.empty() ? nullptr : all.back();
    }
    static CRectD Box(CCadObject* o)
    {
        CRectD e;
        o->GetExtents(&e);
        return e;
    }
    static void ExpectBox(CCadObject* o, double l, double b, double r, double t, const std::string& where)
    {
        ASSERT_NE(o, nullptr) << where;
        const CRectD e = Box(o);
        EXPECT_NEAR(std::min(e.left, e.right), l, 1e-3) << where;
        EXPECT_NEAR(std::min(e.top, e.bottom), b, 1e-3) << where;
        EXPECT_NEAR(std::max(e.left, e.right), r, 1e-3) << where;
        EXPECT_NEAR(std::max(e.top, e.bottom), t, 1e-3) << where;
    }
    CSegment Segment(CCadObject* o, int i) const
    {
        CSegment s;
        EXPECT_TRUE(o->GetSegment(&s, i, TRUE));
        return s;
    }
    bool Idle() const { return view->m_nCommand == 0 && view->m_nStep == 0; }
};

// ---- LINE ----

TEST_F(DrawingCommandsTest, LineStoresItsSegmentsAsOneUndoStep)
{
    struct Case
    {
        std::vector<const char*> lines;
        int count;
        double endX, endY;
    };
    const Case cases[] = {
        // Close draws the third line back to the first point and ends.
        {{"LINE 0,0 10,0 10,10 C"}, 3, 0, 0},
        // Esc after two points keeps the one line.
        {{"LINE 0,0 10,0 ESC"}, 1, 10, 0},
        // Relative and polar points; Enter ends.
        {{"LINE 0,0 @10,0 @5<90", ""}, 2, 10, 5},
        // Undo drops the last segment and goes on from its start.
        {{"LINE 0,0 10,0 10,10 U 20,0", ""}, 2, 20, 0},
    };
    for (const Case& c : cases)
    {
        const std::string where = c.lines.front();
        Open({});
        Run(c.lines);
        EXPECT_TRUE(Idle()) << where;
        const auto all = Live();
        ASSERT_EQ(static_cast<int>(all.size()), c.count) << where;
        for (CCadObject* o : all)
            EXPECT_EQ(o->GetType(), CAD_OBJ_LINE) << where;
        EXPECT_NEAR(End(all.back()->id).x, c.endX, kEps) << where;
        EXPECT_NEAR(End(all.back()->id).y, c.endY, kEps) << where;
        EXPECT_EQ(UndoName(), CString("Inserting new lines")) << where;
        EXPECT_TRUE(PaneHas("New line inserted")) << where;
        ExpectClean(where.c_str());
        // One step: one undo takes every line away, one redo brings them back.
        const auto before = Snapshot();
        drawing->Undo();
        EXPECT_EQ(LiveCount(), 0) << where;
        drawing->Redo();
        EXPECT_EQ(Snapshot(), before) << where;
    }
}

TEST_F(DrawingCommandsTest, LineCloseNeedsTwoLinesAndUndoBeforeAnyLineAsksTheFirstPointAgain)
{
    Run({"LINE 0,0 10,0 C"});
    EXPECT_EQ(view->m_nStep, 701);
    EXPECT_EQ(LiveCount(), 1);
    Run({"U U 5,5 6,6", ""});
    const auto all = Live();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NEAR(Start(all[0]->id).x, 5, kEps);
    EXPECT_NEAR(End(all[0]->id).x, 6, kEps);
}

TEST_F(DrawingCommandsTest, AnotherCommandWordEndsLineWithItsLinesAsTheirOwnStep)
{
    struct Case
    {
        const char* line;
        const char* step;
    };
    // A drawing word and a dimension word: both leave LINE's lines in a step of their own.
    const Case cases[] = {
        {"LINE 0,0 10,0 10,10 CIRCLE 5,5 1", "Inserting a new circle"},
        {"LINE 0,0 10,0 10,10 DIMLINEAR 0,0 10,0 5,-5", "Inserting a new dimension"},
    };
    for (const Case& c : cases)
    {
        Open({});
        Run({c.line});
        ASSERT_EQ(LiveCount(), 3) << c.line;
        EXPECT_EQ(UndoName(), CString(c.step)) << c.line;
        drawing->Undo();
        EXPECT_EQ(LiveCount(), 2) << c.line;
        EXPECT_EQ(UndoName(), CString("Inserting new lines")) << c.line;
        drawing->Undo();
        EXPECT_EQ(LiveCount(), 0) << c.line;
    }
}

// ---- polylines ----

TEST_F(DrawingCommandsTest, PolylineWithAnArcSegmentCarriesItsBulge)
{
    Run({"PLINE 0,0 10,0 A 20,10 L 20,20", ""});
    EXPECT_TRUE(Idle());
    CCadObject* p = Newest();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetType(), CAD_OBJ_POLYLINE);
    ASSERT_EQ(p->GetSegmentCount(), 3);
    EXPECT_FALSE(Segment(p, 0).isArc);
    const CSegment arc = Segment(p, 1);
    ASSERT_TRUE(arc.isArc);
    // Tangent to the first segment: a quarter turn about (10, 10), counter-clockwise.
    EXPECT_NEAR(std::tan(arc.sweep / 4), std::tan(M_PI / 8), 1e-9);
    EXPECT_NEAR(arc.centerX, 10, 1e-6);
    EXPECT_NEAR(arc.centerY, 10, 1e-6);
    EXPECT_FALSE(Segment(p, 2).isArc);
    EXPECT_EQ(UndoName(), CString("Inserting a new polyline"));
    drawing->Undo();
    EXPECT_EQ(LiveCount(), 0);
    drawing->Redo();
    EXPECT_EQ(LiveCount(), 1);
}

TEST_F(DrawingCommandsTest, PolylineKeywordsAndEnds)
{
    struct Case
    {
        std::vector<const char*> lines;
        int objects;
        int segments;
        bool closed;
    };
    const Case cases[] = {
        {{"PLINE 0,0 10,0 10,10 C"}, 1, 3, true},
        // Esc keeps the entered points without the rubber band.
        {{"PLINE 0,0 10,0 10,10 ESC"}, 1, 2, false},
        {{"PLINE 0,0 10,0 10,10 U", ""}, 1, 1, false},
        // Enter after one point and Esc at the first point store nothing.
        {{"PLINE 0,0", ""}, 0, 0, false},
        {{"PLINE ESC"}, 0, 0, false},
        // An arc closing back.
        {{"PLINE 0,0 10,0 A 10,10 C"}, 1, 3, true},
    };
    for (const Case& c : cases)
    {
        const std::string where = c.lines.front();
        Open({});
        Run(c.lines);
        EXPECT_TRUE(Idle()) << where;
        ASSERT_EQ(LiveCount(), c.objects) << where;
        if (c.objects)
        {
            EXPECT_EQ(Newest()->GetSegmentCount(), c.segments) << where;
            EXPECT_EQ(Newest()->IsClosed() != FALSE, c.closed) << where;
        }
        ExpectClean(where.c_str());
    }
    Open({});
    Run({"PLINE ESC"});
    EXPECT_TRUE(PaneHas("Action cancelled"));
    // An arc turning straight back on its tangent is refused; Esc keeps what was drawn.
    Open({});
    Run({"PLINE 0,0 10,0 A 5,0"});
    EXPECT_EQ(view->m_nStep, 118);
    EXPECT_TRUE(PaneHas("Invalid point"));
    Run({"ESC"});
    ASSERT_EQ(LiveCount(), 1);
    EXPECT_EQ(Newest()->GetSegmentCount(), 1);
}

TEST_F(DrawingCommandsTest, PolylineWidthIsItsLineweight)
{
    Run({"PLINE 0,0 W 0.35 10,0 10,5", ""});
    ASSERT_NE(Newest(), nullptr);
    EXPECT_EQ(Newest()->lineweight, 35);
    // The width belongs to that polyline: the next one takes the current lineweight.
    const short current = view->m_dc.newLineWeight;
    Run({"PLINE 0,0 5,5", ""});
    EXPECT_EQ(Newest()->lineweight, current);
}

TEST_F(DrawingCommandsTest, DoublePolylineGivesTwoSidesAtHalfItsWidth)
{
    Run({"DPLINE W 4 0,0 20,0", ""});
    EXPECT_TRUE(Idle());
    const auto all = Live();
    ASSERT_EQ(all.size(), 2u);
    std::vector<double> ys;
    for (CCadObject* o : all)
    {
        const CRectD e = Box(o);
        EXPECT_NEAR(e.top, e.bottom, 1e-6);
        EXPECT_NEAR(std::fabs(e.right - e.left), 20, 1e-6);
        ys.push_back(e.top);
    }
    std::sort(ys.begin(), ys.end());
    EXPECT_NEAR(ys[0], -2, 1e-6);
    EXPECT_NEAR(ys[1], 2, 1e-6);
    EXPECT_EQ(UndoName(), CString("Inserting a new polyline"));
    drawing->Undo();
    EXPECT_EQ(LiveCount(), 0);
}

// ---- single shapes ----

TEST_F(DrawingCommandsTest, ShapesHaveTheirKindAndGeometryAndUndoAndRedo)
{
    struct Case
    {
        std::vector<const char*> lines;
        int type;
        double l, b, r, t;
        const char* undoName;
    };
    const Case cases[] = {
        {{"CIRCLE 5,5 3"}, CAD_OBJ_CIRCLE, 2, 2, 8, 8, "Inserting a new circle"},
        {{"CIRCLE 5,5 D 6"}, CAD_OBJ_CIRCLE, 2, 2, 8, 8, "Inserting a new circle"},
        {{"CIRCLE 5,5 8,5"}, CAD_OBJ_CIRCLE, 2, 2, 8, 8, "Inserting a new circle"},
        {{"CIRCLE 2P 2,5 8,5"}, CAD_OBJ_CIRCLE, 2, 2, 8, 8, "Inserting a new circle"},
        {{"CIRCLE 3P 8,5 5,8 2,5"}, CAD_OBJ_CIRCLE, 2, 2, 8, 8, "Inserting a new circle"},
        {{"ARC 8,5 5,8 2,5"}, CAD_OBJ_ARC, 2, 5, 8, 8, "Inserting a new arc"},
        {{"ARC 8,5 C 5,5 2,5"}, CAD_OBJ_ARC, 2, 5, 8, 8, "Inserting a new arc"},
        {{"ARC C 5,5 8,5 2,5"}, CAD_OBJ_ARC, 2, 5, 8, 8, "Inserting a new arc"},
        {{"ARC 8,5 E 2,5 3"}, CAD_OBJ_ARC, 2, 5, 8, 8, "Inserting a new arc"},
        {{"ELLIPSE 0,0 10,0 2"}, CAD_OBJ_ELLIPSE, 0, -2, 10, 2, "Inserting a new ellipse"},
        {{"ELLIPSE C 5,0 10,0 5,2"}, CAD_OBJ_ELLIPSE, 0, -2, 10, 2, "Inserting a new ellipse"},
        // A second axis longer than the first becomes the major one.
        {{"ELLIPSE 5,-1 5,1 5"}, CAD_OBJ_ELLIPSE, 0, -1, 10, 1, "Inserting a new ellipse"},
        {{"RECTANGLE 0,0 10,5"}, CAD_OBJ_POLYLINE, 0, 0, 10, 5, "Inserting a new rectangle"},
        {{"RECTANGLE 10,5 0,0"}, CAD_OBJ_POLYLINE, 0, 0, 10, 5, "Inserting a new rectangle"},
        {{"RECTANGLE C 1 2 0,0 10,5"}, CAD_OBJ_POLYLINE, 0, 0, 10, 5, "Inserting a new rectangle"},
        {{"RECTANGLE F 1.5 0,0 10,5"}, CAD_OBJ_POLYLINE, 0, 0, 10, 5, "Inserting a new rectangle"},
        {{"SPLINE 0,0 5,5 10,0", ""}, CAD_OBJ_SPLINE, 0, 0, 10, 5, "Inserting a new spline"},
        {{"POINT 3,4", ""}, CAD_OBJ_POINT, 3, 4, 3, 4, "Inserting a new point"},
    };
    for (const Case& c : cases)
    {
        const std::string where = c.lines.front();
        Open({});
        Run(c.lines);
        EXPECT_TRUE(Idle()) << where;
        ASSERT_EQ(LiveCount(), 1) << where;
        CCadObject* o = Newest();
        EXPECT_EQ(o->GetType(), c.type) << where;
        if (c.type == CAD_OBJ_SPLINE)
        {
            // Through its fit points.
            const CRectD e = Box(o);
            EXPECT_NEAR(std::min(e.left, e.right), 0, 1e-3) << where;
            EXPECT_NEAR(std::max(e.left, e.right), 10, 1e-3) << where;
            EXPECT_GE(std::max(e.top, e.bottom), 5 - 1e-3) << where;
        }
        else
            ExpectBox(o, c.l, c.b, c.r, c.t, where);
        EXPECT_EQ(UndoName(), CString(c.undoName)) << where;
        ExpectClean(where.c_str());
        const auto before = Snapshot();
        drawing->Undo();
        EXPECT_EQ(LiveCount(), 0) << where;
        drawing->Redo();
        EXPECT_EQ(Snapshot(), before) << where;
    }
}

TEST_F(DrawingCommandsTest, RectangleCornersFollowChamferAndFillet)
{
    Run({"RECTANGLE C 1 2 0,0 10,5"});
    CCadObject* chamfered = Newest();
    ASSERT_NE(chamfered, nullptr);
    EXPECT_EQ(chamfered->GetSegmentCount(), 8);
    EXPECT_TRUE(chamfered->IsClosed());
    // The chamfer distances stay for the next rectangle until a fillet is asked.
    Run({"RECTANGLE F 1.2 20,0 30,5"});
    CCadObject* rounded = Newest();
    ASSERT_NE(rounded, chamfered);
    int arcs = 0;
    for (int i = 0; i < rounded->GetSegmentCount(); ++i)
    {
        const CSegment s = Segment(rounded, i);
        if (s.isArc)
        {
            ++arcs;
            EXPECT_NEAR(s.radius, 1.2, 1e-9);
        }
    }
    EXPECT_EQ(arcs, 4);
    EXPECT_NEAR(std::fabs(rounded->GetArea()), 50 - (4 - M_PI) * 1.2 * 1.2, 1e-6);
}

TEST_F(DrawingCommandsTest, CircleTangentToTwoLines)
{
    Open({{0, 0, 20, 0}, {0, 0, 0, 20}});
    Run({"CIRCLE T 10,0 0,10 3"});
    EXPECT_TRUE(Idle());
    ASSERT_EQ(LiveCount(), 3);
    CCadObject* c = Newest();
    EXPECT_EQ(c->GetType(), CAD_OBJ_CIRCLE);
    ExpectBox(c, 0, 0, 6, 6, "ttr");
}

TEST_F(DrawingCommandsTest, ClosedSplineAndText)
{
    Run({"SPLINE 0,0 10,0 5,8 C"});
    ASSERT_NE(Newest(), nullptr);
    EXPECT_EQ(Newest()->GetType(), CAD_OBJ_SPLINE);
    EXPECT_TRUE(Newest()->IsClosed());
    // A text typed as its own line keeps its blanks; the next line is words again.
    Run({"TEXT 1,1 5 90", "Hello world", "LINE 0,0 5,0", ""});
    std::vector<CCadObject*> texts;
    for (CCadObject* o : Live())
        if (o->GetType() == CAD_OBJ_TEXT)
            texts.push_back(o);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), CString("Hello world"));
    auto* data = dynamic_cast<CCadTextData*>(texts[0]->GetData());
    ASSERT_NE(data, nullptr);
    EXPECT_NEAR(data->rotation, M_PI / 2, 1e-12);
    EXPECT_NEAR(data->style.height, 5.0, 1e-6);
    EXPECT_EQ(Newest()->GetType(), CAD_OBJ_LINE);
    EXPECT_TRUE(view->m_bMultipleWords);
}

// ---- the rubber band ----

TEST_F(DrawingCommandsTest, RubberBandFollowsTheCursorAndLeavesWithTheCommand)
{
    struct Case
    {
        const char* line;
        int type;
        double l, b, r, t;
    };
    const Case cases[] = {
        {"LINE 0,0", CAD_OBJ_LINE, 0, 0, 6, 8},
        {"PLINE 0,0 6,0", CAD_OBJ_POLYLINE, 0, 0, 6, 8},
        {"CIRCLE 0,0", CAD_OBJ_CIRCLE, -10, -10, 10, 10},
        {"RECTANGLE 2,2", CAD_OBJ_POLYLINE, 2, 2, 6, 8},
        {"ELLIPSE 0,0 20,0", CAD_OBJ_ELLIPSE, 0, -8.94427, 20, 8.94427},
    };
    for (const Case& c : cases)
    {
        Open({});
        Run({c.line});
        view->UpdateDrawPreview(V(6, 8));
        CCadObject* shown = view->m_scratch[1].get();
        ASSERT_NE(shown, nullptr) << c.line;
        EXPECT_EQ(shown->GetType(), c.type) << c.line;
        ExpectBox(shown, c.l, c.b, c.r, c.t, c.line);
        // The band is not part of the drawing, and goes with Esc.
        EXPECT_EQ(LiveCount(), 0) << c.line;
        Run({"ESC"});
        view->UpdateDrawPreview(V(6, 8));
        EXPECT_EQ(view->m_scratch[1]->GetGeometry(0), nullptr) << c.line;
    }
}

// ---- bad input ----

TEST_F(DrawingCommandsTest, BadInputIsRefusedAtItsStep)
{
    struct Case
    {
        const char* line;
        int step;
        const char* message;
    };
    const Case cases[] = {
        {"LINE 0,0 0,0", 701, "Invalid point"},
        {"PLINE 0,0 0,0", 116, "Invalid point"},
        {"CIRCLE 5,5 0", 721, "Invalid radius"},
        {"CIRCLE 2P 1,1 1,1", 724, "Invalid radius"},
        {"CIRCLE 3P 0,0 5,0 10,0", 727, "lie on one line"},
        {"ARC 0,0 5,0 10,0", 742, "lie on one line"},
        {"ARC 0,0 E 10,0 4", 747, "Invalid radius"},
        {"ELLIPSE 0,0 10,0 0", 752, "Invalid value"},
        {"RECTANGLE 0,0 0,5", 761, "Invalid point"},
        {"RECTANGLE F -1", 764, "Invalid value"},
        {"OFFSET -2", 790, "Invalid distance"},
        {"OFFSET 2 50,50", 791, "No object found"},
        {"HATCH 50,50", 810, "No closed boundary"},
    };
    for (const Case& c : cases)
    {
        Open({});
        Run({c.line});
        EXPECT_EQ(view->m_nStep, c.step) << c.line;
        EXPECT_TRUE(PaneHas(c.message)) << c.line;
        EXPECT_EQ(LiveCount(), 0) << c.line;
        // Esc then leaves nothing behind.
        Run({"ESC"});
        EXPECT_TRUE(Idle()) << c.line;
        EXPECT_EQ(LiveCount(), 0) << c.line;
        ExpectClean(c.line);
    }
}

TEST_F(DrawingCommandsTest, LayerWithAddOffRefusesEveryDrawingCommand)
{
    for (const char* word : {"LINE", "PLINE", "DPLINE", "CIRCLE", "ARC", "ELLIPSE", "RECTANGLE", "POINT",
                             "SPLINE", "TEXT", "OFFSET", "REGION", "HATCH"})
    {
        Open({});
        curves->GetLayers()->GetCurrentLayer()->add = FALSE;
        messages.clear();
        Run({word});
        EXPECT_TRUE(Idle()) << word;
        ASSERT_EQ(messages.size(), 1u) << word;
        EXPECT_NE(messages[0].find("Add=off"), std::string::npos) << word;
        // Nothing was begun, so nothing is reported as not made.
        EXPECT_FALSE(PaneHas("Impossible to generate the object")) << word;
        Run({"0,0 10,10 20,0"});
        EXPECT_EQ(LiveCount(), 0) << word;
    }
}

TEST_F(DrawingCommandsTest, NewObjectsTakeTheCurrentLayerAndAttributes)
{
    CCadLayers* layers = curves->GetLayers();
    const int parts = layers->Add(CCadLayer("Parts"), FALSE);
    layers->SetCurrent(parts);
    view->m_dc.newColor = 3;
    view->m_dc.newLinetype = 0;
    view->m_dc.newLineWeight = 50;
    Run({"LINE 0,0 10,0", "", "CIRCLE 5,5 2", "RECTANGLE 0,0 4,4", "OFFSET 1 5,7 5,9", ""});
    ASSERT_EQ(LiveCount(), 4);
    for (CCadObject* o : Live())
    {
        EXPECT_EQ(o->GetLayer(), parts) << o->GetType();
        EXPECT_EQ(o->color, 3) << o->GetType();
        EXPECT_EQ(o->linetype, 0) << o->GetType();
        EXPECT_EQ(o->lineweight, 50) << o->GetType();
    }
}

// ---- offsets, regions, hatches ----

TEST_F(DrawingCommandsTest, OffsetOfALineAnArcAndAClosedPolylineOnBothSides)
{
    struct Case
    {
        std::vector<const char*> lines;
        double l, b, r, t;
    };
    const Case cases[] = {
        {{"LINE 0,0 10,0", "", "OFFSET 2 5,0 5,3", ""}, 0, 2, 10, 2},
        {{"LINE 0,0 10,0", "", "OFFSET 2 5,0 5,-3", ""}, 0, -2, 10, -2},
        {{"LINE 0,0 10,0", "", "OFFSET T 5,0 5,4", ""}, 0, 4, 10, 4},
        {{"ARC 8,5 5,8 2,5", "OFFSET 1 5,8 5,10", ""}, 1, 5, 9, 9},
        {{"ARC 8,5 5,8 2,5", "OFFSET 1 5,8 5,6", ""}, 3, 5, 7, 7},
        {{"RECTANGLE 0,0 10,10", "OFFSET 1 0,5 -3,5", ""}, -1, -1, 11, 11},
        {{"RECTANGLE 0,0 10,10", "OFFSET 1 0,5 3,5", ""}, 1, 1, 9, 9},
    };
    for (const Case& c : cases)
    {
        const std::string where = c.lines[c.lines.size() - 2];
        Open({});
        Run(c.lines);
        EXPECT_TRUE(Idle()) << where;
        ASSERT_EQ(LiveCount(), 2) << where;
        ExpectBox(Newest(), c.l, c.b, c.r, c.t, where);
        EXPECT_EQ(UndoName(), CString("Offsetting an object")) << where;
        drawing->Undo();
        EXPECT_EQ(LiveCount(), 1) << where;
    }
    // The command stays for further objects at the same distance.
    Open({{0, 0, 10, 0}});
    Run({"OFFSET 1 5,0 5,1 5,1 5,2", ""});
    EXPECT_EQ(LiveCount(), 3);
    ExpectBox(Newest(), 0, 2, 10, 2, "repeat");
}

TEST_F(DrawingCommandsTest, RegionFromAClosedPolylineAndNotFromAnOpenOne)
{
    Run({"RECTANGLE 0,0 10,10", "LINE 20,0 30,0", "", "REGION 20,0"});
    EXPECT_TRUE(PaneHas("not a closed outline"));
    EXPECT_EQ(LiveCount(), 2);
    Run({"0,5", ""});
    EXPECT_TRUE(Idle());
    ASSERT_EQ(LiveCount(), 3);
    CCadObject* r = Newest();
    EXPECT_EQ(r->GetType(), CAD_OBJ_REGION);
    EXPECT_NEAR(std::fabs(r->GetArea()), 100, 1e-6);
    EXPECT_EQ(UndoName(), CString("Inserting a new region"));
}

TEST_F(DrawingCommandsTest, HatchInsideARectangleWithAHole)
{
    Run({"RECTANGLE 0,0 20,10", "CIRCLE 5,5 2", "RECTANGLE 12,2 16,6", "CIRCLE 14,4 1", "HATCH 1,1", ""});
    EXPECT_TRUE(Idle());
    ASSERT_EQ(LiveCount(), 5);
    CCadObject* h = Newest();
    ASSERT_EQ(h->GetType(), CAD_OBJ_REGION);
    // The circle and the small rectangle are holes; the circle inside that rectangle is not.
    EXPECT_EQ(h->GetRegionHoleCount(), 2);
    EXPECT_TRUE(h->IsPointInRegion(1, 1));
    EXPECT_FALSE(h->IsPointInRegion(5, 5));
    EXPECT_FALSE(h->IsPointInRegion(13, 3));
    EXPECT_EQ(UndoName(), CString("Inserting a new hatch"));
    // Picking inside the hole hatches the hole.
    Run({"HATCH 5,5", ""});
    ASSERT_EQ(LiveCount(), 6);
    EXPECT_EQ(Newest()->GetRegionHoleCount(), 0);
    ExpectBox(Newest(), 3, 3, 7, 7, "hole");
}
} // namespace

// ---- a part drawn from nothing (a picture for a person to look at) ----

namespace
{
TEST_F(DrawingCommandsTest, APartOutlineDrawnDimensionedSavedAndReopened)
{
    Run({// The outline: straight sides and a round end, closed.
         "PLINE 0,0 80,0 A 80,30 L 0,30 C",
         // Lightening holes and a slot with round corners.
         "CIRCLE 20,15 6", "CIRCLE 80,15 4", "RECTANGLE F 2 38,7 60,23",
         // A rim inside the outline, hatched.
         "OFFSET 2 0,15 3,15", "", "HATCH 1,15", "",
         // Its name and its overall length.
         "TEXT 30,-14 4 0 Rib-1", "DIMLINEAR 0,0 95,15 47,-8", "LINE 100,0 @10<45", ""});
    EXPECT_TRUE(Idle());
    std::vector<int> kinds;
    for (CCadObject* o : Live())
        kinds.push_back(o->GetType());
    EXPECT_EQ(kinds, (std::vector<int>{CAD_OBJ_POLYLINE, CAD_OBJ_CIRCLE, CAD_OBJ_CIRCLE, CAD_OBJ_POLYLINE,
                                       CAD_OBJ_POLYLINE, CAD_OBJ_REGION, CAD_OBJ_TEXT, CAD_OBJ_DIM_LINEAR,
                                       CAD_OBJ_LINE}));
    TempDir dir;
    const CString path = dir.file("rib.tn1").c_str();
    ASSERT_TRUE(view->GetDocument()->OnSaveDocument(path));

    auto doc = NewDocument();
    CString open = path;
    ASSERT_TRUE(doc->OnOpenDocument(open));
    CChildFrameCad* reopened = Show(std::move(doc), QSize(900, 650));
    area->setActiveSubWindow(reopened);
    QApplication::processEvents();
    CViewCad* v = reopened->GetView();
    std::vector<int> again;
    for (CCadObject* o : *v->GetDrawing()->GetCurves())
        if (!o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA)
            again.push_back(o->GetType());
    EXPECT_EQ(again, kinds);
    v->ZoomExtents();
    v->Redraw(false);
    QApplication::processEvents();
    EXPECT_TRUE(
        v->viewport()->grab().save(QString::fromStdString(ArtifactsFolder() + "cad_drawn_part.png"), "PNG"));
}
} // namespace
