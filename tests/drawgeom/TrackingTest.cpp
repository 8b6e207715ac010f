// The smart tracking elements through the grips of an entity, recorded call by call.
#include "CadTestSupport.h"
#include "core/SnapSettings.h"
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/TrackingElementSink.h"
#include "styles/DimStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// One recorded call. Lines and circles share one list in the order of the calls, and the tests
// read it by index, so that order is part of what they check.
struct Element
{
    int kind;
    bool circle;
    double x, y;  // point (line) or centre
    double angle; // line direction; radius of a circle
};

// Keeps each element it is given and returns its index. Equal elements are not merged, so two
// identical lines count twice in the totals the tests compare.
class CRecordingTracker : public CTrackingElementSink
{
public:
    int AddLine(double x, double y, double angle, int kind) override
    {
        elements.push_back({kind, false, x, y, angle});
        return static_cast<int>(elements.size()) - 1;
    }
    int AddLineThroughPoints(const VERTEX& p1, const VERTEX& p2, int kind) override
    {
        // Two points are reduced to the first one and a direction between -pi and pi. Swapping the
        // points turns the angle by pi, so a check against 0 or pi / 2 also fixes their order.
        elements.push_back({kind, false, p1.x, p1.y, std::atan2(p2.y - p1.y, p2.x - p1.x)});
        return static_cast<int>(elements.size()) - 1;
    }
    int AddCircle(const VERTEX& c, double r) override
    {
        elements.push_back({TRACK_CIRCLE, true, c.x, c.y, r});
        return static_cast<int>(elements.size()) - 1;
    }
    int CountOfKind(int kind) const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Element& e : elements)
            n += e.kind == kind;
        return n;
    }
    std::vector<Element> elements;
};

// Makes the text size depend on the number of characters alone: five characters measure 3 by 1
// whatever fonts the machine has. The style is ignored, so its text height does not change the
// measured size.
class FixedDimFont : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        *cx = 0.6 * text.GetLength();
        *cy = 1.0;
    }
};

VERTEX V(double x, double y)
{
    // The braces zero the fields that are not set below.
    VERTEX v{};
    v.x = x;
    v.y = y;
    v.flag = 1;
    return v;
}

class TrackingTest : public CadTest
{
protected:
    void SetUp() override
    {
        // The call hands back the measurer used before, and TearDown installs it again. That has
        // to happen, because the font is a member of the fixture and its address is worthless once
        // the fixture is gone.
        m_saved = SetDimTextMeasurer(&m_font);
        style.textHeight = 2.5f;
        style.arrowSize = 1.0f;
        style.textGap = 0.5f;
        settings.m_bSmartPolarSnap45 = 1;
    }
    void TearDown() override { SetDimTextMeasurer(m_saved); }
    FixedDimFont m_font;
    CDimTextMeasurer* m_saved = nullptr;
    CDimStyle style;
    CSnapSettings settings;
};
} // namespace

TEST_F(TrackingTest, LineGripsPlaceThePerpendicularAtTheOtherEnd)
{
    CCadObject l;
    l.type = CAD_OBJ_LINE;
    l.SetLineSegment(0, 0, 10, 0);
    struct Case
    {
        int grip;
        double perpX;
    };
    // With the start (grip 0) dragged, the perpendicular stands at the fixed end, x = 10. With the
    // end (grip 1) dragged it stands at x = 0, and grip 2 gives the same place.
    for (const Case c : {Case{0, 10}, Case{1, 0}, Case{2, 0}})
    {
        CRecordingTracker t;
        l.AddGripTrackingElements(c.grip, &t, TRUE, &settings);
        // The elements at 0 and 1 are read next, so a shorter list has to end the test here.
        ASSERT_GE(t.elements.size(), 2u);
        EXPECT_EQ(t.elements[0].kind, TRACK_TANGENT);
        EXPECT_NEAR(t.elements[0].angle, 0, 1e-12) << "the line itself";
        EXPECT_EQ(t.elements[1].kind, TRACK_PERPENDICULAR);
        EXPECT_NEAR(t.elements[1].x, c.perpX, 1e-12) << "grip " << c.grip;
        EXPECT_NEAR(t.elements[1].angle, kPi / 2, 1e-12);
        EXPECT_EQ(t.CountOfKind(TRACK_ORTHO), 4) << "both ends";
        EXPECT_EQ(t.CountOfKind(TRACK_45), 4) << "both ends";
    }
}

TEST_F(TrackingTest, No45WithTheSettingOffAndNoOrthoWithoutTheFlag)
{
    // SetUp turned the setting on, so this test has to turn it off again.
    settings.m_bSmartPolarSnap45 = 0;
    CCadObject l;
    l.type = CAD_OBJ_LINE;
    l.SetLineSegment(0, 0, 10, 0);
    CCadObject a;
    a.type = CAD_OBJ_ARC;
    a.SetArc({0, 0}, 5, 0, kPi / 2, 1);
    CCadObject p;
    CCadPointParams params;
    p.SetPointObject(params);
    for (CCadObject* o : {&l, &a, &p})
        for (BOOL ortho : {TRUE, FALSE})
        {
            CRecordingTracker t;
            o->AddGripTrackingElements(0, &t, ortho, &settings);
            // The second kind of grip is read from a cache, which has to be filled before the next
            // call. Both calls record into the same tracker, so the zero counts below cover both
            // kinds.
            o->BuildType2Grips(nullptr);
            o->AddType2GripTrackingElements(0, &t, ortho, &settings);
            EXPECT_EQ(t.CountOfKind(TRACK_45), 0) << o->type;
            if (!ortho && o->type != CAD_OBJ_POINT)
            {
                EXPECT_EQ(t.CountOfKind(TRACK_ORTHO), 0) << o->type;
            }
        }
    // A point has its kind-2 lines whatever the flag.
    CRecordingTracker t;
    p.AddGripTrackingElements(0, &t, FALSE, &settings);
    EXPECT_EQ(t.CountOfKind(TRACK_ORTHO), 2);
}

TEST_F(TrackingTest, CircleHasNoGripElementsAndType2OnlyAtItsCentre)
{
    CCadObject c;
    c.SetCircle({3, 4}, 5);
    // Fills the cache for the type 2 calls further down; the loop in between asks for the ordinary
    // grips 0 to 3 and expects nothing from them.
    c.BuildType2Grips(nullptr);
    for (int i = 0; i < 4; ++i)
    {
        CRecordingTracker t;
        c.AddGripTrackingElements(i, &t, TRUE, &settings);
        EXPECT_TRUE(t.elements.empty());
    }
    CRecordingTracker t;
    c.AddType2GripTrackingElements(0, &t, TRUE, &settings);
    ASSERT_EQ(t.elements.size(), 4u);
    for (const Element& e : t.elements)
    {
        EXPECT_NEAR(e.x, 3, 1e-12);
        EXPECT_NEAR(e.y, 4, 1e-12);
    }
    // One recorder serves both refusals. The first has to leave it empty, or the second check
    // would fail as well.
    CRecordingTracker none;
    c.AddType2GripTrackingElements(0, &none, FALSE, &settings);
    EXPECT_TRUE(none.elements.empty()) << "only with the ortho flag";
    c.AddType2GripTrackingElements(100, &none, TRUE, &settings);
    EXPECT_TRUE(none.elements.empty()) << "an index past the cache";
}

TEST_F(TrackingTest, LinearDimensionLineEndsGiveNothingItsTextSixLines)
{
    CCadObject o;
    LinearDimParams p;
    // A horizontal dimension that measures 20, with its line placed at height 10.
    p.first = V(0, 0);
    p.second = V(20, 0);
    p.placement = V(0, 10);
    p.style = &style;
    SetLinearDim(o, p);
    // The data is read through this pointer at the end of the test, so its absence has to stop the
    // test.
    ASSERT_NE(GetLinearDimData(o), nullptr);
    for (int grip : {2, 3})
    {
        CRecordingTracker t;
        o.AddGripTrackingElements(grip, &t, TRUE, &settings);
        EXPECT_TRUE(t.elements.empty()) << "grip " << grip;
    }
    // Three places give two lines each, so 6 without the flag. With it, two axis lines per place
    // come on top: 6 + 6 = 12.
    CRecordingTracker withOrtho, without;
    o.AddGripTrackingElements(4, &withOrtho, TRUE, &settings);
    o.AddGripTrackingElements(4, &without, FALSE, &settings);
    EXPECT_EQ(without.elements.size(), 6u) << "a pair along the line at each line end and at the text";
    EXPECT_EQ(without.CountOfKind(TRACK_TANGENT), 3);
    EXPECT_EQ(without.CountOfKind(TRACK_PERPENDICULAR), 3);
    EXPECT_EQ(withOrtho.elements.size(), 12u);
    EXPECT_EQ(withOrtho.CountOfKind(TRACK_ORTHO), 6);
    // The setting for 45 degrees is on here, from SetUp, so the zero comes from the dimension and
    // not from the settings.
    EXPECT_EQ(withOrtho.CountOfKind(TRACK_45), 0) << "dimensions add no 45-degree lines here";
    const CCadLinearDimData* d = GetLinearDimData(o);
    // The pairs follow each other: line start at index 0, the other line end at 2, the text at 4.
    EXPECT_NEAR(without.elements[0].x, d->lineStart.x, 1e-12);
    EXPECT_NEAR(without.elements[4].x, d->textPosition.x, 1e-12);
}

TEST_F(TrackingTest, PolylineGripUsesTheSegmentEndingAtTheVertex)
{
    CCadObject pl;
    pl.BeginPolyline(0, 0);
    pl.AppendPointFast(10, 0);
    pl.AppendPointFast(10, 10);
    CRecordingTracker t;
    // Grip 2 is the last vertex, (10, 10). The segment that ends there comes up from (10, 0),
    // hence x = 10 and the angle pi / 2.
    pl.AddGripTrackingElements(2, &t, FALSE, &settings);
    ASSERT_FALSE(t.elements.empty());
    EXPECT_EQ(t.elements[0].kind, TRACK_TANGENT);
    EXPECT_NEAR(t.elements[0].x, 10, 1e-12);
    EXPECT_NEAR(t.elements[0].angle, kPi / 2, 1e-12) << "the second segment";
    // No segment ends at vertex 0, so the one that starts there, from (0, 0) to (10, 0), has to
    // serve instead.
    CRecordingTracker first;
    pl.AddGripTrackingElements(0, &first, FALSE, &settings);
    ASSERT_FALSE(first.elements.empty());
    EXPECT_NEAR(first.elements[0].angle, 0, 1e-12) << "vertex 0 takes segment 0";
}
