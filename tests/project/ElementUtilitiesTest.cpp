// The largest piece left by a cut, owning pointer arrays, and the element lists.
#include "ProjectTestSupport.h"

#include "elements/ElementUtilities.h"
#include "elements/SplitLines.h"
#include "elements/WingSlots.h"
#include "project/Progetto.h"

#include <cmath>
#include <random>

namespace
{
using LargestPiece = ProjectTest;

// Fills o with an axis-parallel rectangle, as a region or as a closed polyline. It returns void
// because ASSERT_TRUE needs that; a failed assertion leaves only this helper, and the calling test
// goes on.
void Rect(CCadObject* o, double x0, double y0, double x1, double y1, bool region = true)
{
    CCadObject outline;
    MakePolyline(&outline, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    if (region)
        ASSERT_TRUE(o->SetRegionFrom(outline, FALSE, FALSE, FALSE));
    else
        o->Copy(outline);
}

// One cutter, given by two opposite corners, with the expected return value; area is read only
// when ok is true.
struct PieceCase
{
    const char* name;
    double cx0, cy0, cx1, cy1;
    bool ok;
    double area;
};
} // namespace

// The region is 100 x 60 from (0, 0).
TEST_F(LargestPiece, KeepsTheLargestPieceByArea)
{
    // The strip at 30 to 32 leaves pieces 30 and 68 wide, and the one at 70 to 72 leaves 70 and
    // 28, so the kept piece is once the right and once the left one. The notch reaches up to 70,
    // but only its part below 60 lies in the region: 20 x 10.
    const PieceCase cases[] = {
        {"strip left of the middle", 30, -5, 32, 65, true, 68 * 60},
        {"strip right of the middle", 70, -5, 72, 65, true, 70 * 60},
        {"away from the region", 200, 0, 210, 10, true, 100 * 60},
        {"notch in the top", 40, 50, 60, 70, true, 100 * 60 - 20 * 10},
        {"covering everything", -10, -10, 110, 70, false, 0},
    };
    for (const PieceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCadObject region, cutter, out;
        Rect(&region, 0, 0, 100, 60);
        Rect(&cutter, c.cx0, c.cy0, c.cx1, c.cy1);
        // The id is set beforehand because it has to survive the call, also a failed one: only the
        // geometry of out is replaced.
        out.id = 77;
        EXPECT_EQ(SubtractLargestPiece(&region, &cutter, &out), c.ok ? TRUE : FALSE);
        if (c.ok)
        {
            EXPECT_EQ(out.type, CAD_OBJ_REGION);
            EXPECT_NEAR(out.GetArea(), c.area, 1e-6);
        }
        else
            EXPECT_EQ(out.type, CAD_OBJ_EMPTY);
        EXPECT_EQ(out.id, 77);
    }
}

TEST_F(LargestPiece, TakesClosedOutlinesAndRefusesMissingOrOpenOnes)
{
    CCadObject region, cutter, out, open;
    Rect(&region, 0, 0, 100, 60, false);
    Rect(&cutter, 30, -5, 32, 65, false);
    ASSERT_TRUE(SubtractLargestPiece(&region, &cutter, &out));
    EXPECT_NEAR(out.GetArea(), 68 * 60, 1e-6);

    // Three points that never return to the start enclose nothing, so this cutter is refused.
    MakePolyline(&open, {{0, 0}, {10, 0}, {10, 10}});
    CCadObject untouched;
    EXPECT_FALSE(SubtractLargestPiece(&region, &open, &untouched));
    EXPECT_FALSE(SubtractLargestPiece(nullptr, &cutter, &untouched));
    EXPECT_FALSE(SubtractLargestPiece(&region, nullptr, &untouched));
    EXPECT_FALSE(SubtractLargestPiece(&region, &cutter, nullptr));
    EXPECT_EQ(untouched.type, CAD_OBJ_EMPTY);
}

// Random rectangles against GEOS: the largest piece of the difference has the same area.
TEST_F(LargestPiece, AgreesWithGeosOnRandomRectangles)
{
    // The fixed seed makes a failing round, named by its index in the trace, come back on the next
    // run.
    std::mt19937 rng(5601);
    std::uniform_real_distribution<double> u(0.0, 100.0);
    int compared = 0;
    for (int i = 0; i < 60; ++i)
    {
        const double x0 = u(rng), y0 = u(rng), x1 = u(rng), y1 = u(rng);
        const double cx0 = u(rng), cy0 = u(rng), cx1 = u(rng), cy1 = u(rng);
        // Rectangles less than 1 wide or high are dropped before any comparison, whichever way
        // round their corners were drawn.
        if (std::fabs(x1 - x0) < 1 || std::fabs(y1 - y0) < 1 || std::fabs(cx1 - cx0) < 1 ||
            std::fabs(cy1 - cy0) < 1)
            continue;
        CCadObject region, cutter, out;
        Rect(&region, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
        Rect(&cutter, std::min(cx0, cx1), std::min(cy0, cy1), std::max(cx0, cx1), std::max(cy0, cy1));
        CGVKCurves geos;
        ASSERT_TRUE(geos.AddGeosDifference(&region, &cutter));
        double largest = 0;
        for (CCadObject* p : geos)
            largest = std::max(largest, p->GetArea());
        const BOOL ok = SubtractLargestPiece(&region, &cutter, &out);
        SCOPED_TRACE(i);
        // With the cutter over the whole region no piece is left, and the call has to fail instead
        // of returning an empty success.
        if (largest < 1e-9)
        {
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_NEAR(out.GetArea(), largest, largest * 1e-6);
        ++compared;
    }
    // Keeps the test from passing on skipped rounds alone: more than 20 of the 60 must have
    // compared an area.
    EXPECT_GT(compared, 20);
}

namespace
{
// Counts deletions in an int outside the object, which can still be read when the object is gone.
struct Counted
{
    explicit Counted(int* c) : count(c) {}
    ~Counted() { ++*count; }
    int* count;
};

// A slot with a fixed answer that counts its Apply calls, so the list's loop is tested without any
// geometry.
class RecordingSlot : public CWingSlot
{
public:
    RecordingSlot(int* calls, BOOL result) : m_calls(calls), m_result(result) {}
    BOOL Apply(CProgetto&) override
    {
        ++*m_calls;
        return m_result;
    }
    bool CutsForFormer(const COrdinata&, CGVKCurves*) const override { return false; }

private:
    int* m_calls;
    BOOL m_result;
};

} // namespace

TEST(PtrArrayItems, DeletesEveryItemAndEmptiesTheArray)
{
    int deleted = 0;
    CPtrArray a;
    for (int i = 0; i < 3; ++i)
        a.Add(new Counted(&deleted));
    // The type has to be named because the array holds untyped pointers; without it no destructor
    // could run.
    DeleteAllPtrArrayItems<Counted>(&a);
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(a.GetSize(), 0);
    // A null array is accepted and nothing happens.
    DeleteAllPtrArrayItems<Counted>(nullptr);
}

TEST(ElementLists, ApplyRunsEveryElementAndAndsTheResults)
{
    CProgetto p;
    EXPECT_EQ(p.WingSlots.Owner, &p);
    // Empty lists succeed, even with null pieces, since no element can fail.
    EXPECT_TRUE(p.WingSlots.Apply(TRUE));
    EXPECT_TRUE(p.SidesBreaks.Apply(nullptr));

    int calls = 0;
    p.WingSlots.Add(std::make_unique<RecordingSlot>(&calls, FALSE));
    p.WingSlots.Add(std::make_unique<RecordingSlot>(&calls, TRUE));
    // The failing slot comes first, so a count of 2 shows that the loop does not stop at it.
    EXPECT_FALSE(p.WingSlots.Apply(FALSE));
    EXPECT_EQ(calls, 2);

    // A list without its project cannot compute.
    CWingSlots orphan;
    orphan.Add(std::make_unique<RecordingSlot>(&calls, TRUE));
    EXPECT_FALSE(orphan.Apply(FALSE));

    // Every split line runs, each on the pieces the one before left, also after one that
    // failed; a list with nothing to cut fails.
    ASSERT_TRUE(InstallGeosContext());
    CGVKCurves pieces;
    Rect(pieces.AddNew(), 0, 0, 100, 50);
    p.SidesBreaks.AddNew()->Pc = V(30, 25);
    CSplitLine* across = p.SidesBreaks.AddNew();
    across->Pc = V(50, 20);
    across->Angolo = 0;
    // The lines are computed on the pieces before Apply cuts with them. The first line makes two
    // pieces of the rectangle and the second crosses both, which gives four.
    p.SidesBreaks.ComputeAll(&pieces);
    EXPECT_TRUE(p.SidesBreaks.Apply(&pieces));
    EXPECT_EQ(pieces.GetSize(), 4);
    // The same call succeeded above while the list was empty; with lines in it, null pieces are an
    // error.
    EXPECT_FALSE(p.SidesBreaks.Apply(nullptr));

    // A self-crossing part above the rectangle: the first line cannot cut it.
    CGVKCurves mixed;
    Rect(mixed.AddNew(), 0, 0, 100, 50);
    CCadObject bow;
    // The two slanted edges cross at (50, 85), in the middle of the shape. It lies wholly above y
    // = 60, so the second line at y = 20 does not meet it.
    MakePolyline(&bow, {{0, 60}, {100, 110}, {100, 60}, {0, 110}, {0, 60}});
    ASSERT_TRUE(mixed.AddNew()->SetRegionFrom(bow, FALSE, FALSE, FALSE));
    p.SidesBreaks.ComputeAll(&mixed);
    EXPECT_FALSE(p.SidesBreaks.Apply(&mixed));
    // The rectangle still ends as four pieces and the crossed part stays whole: 4 + 1 = 5.
    EXPECT_EQ(mixed.GetSize(), 5);
}
