// Developed sheeting pieces: the list built from the sheeting settings, the forced splits,
// the split rules, the pieces laid flat and their symmetry about the centre line, checked
// with GEOS against the mirror image of each piece.
#include "elements/SheetingPieces.h"
#include "CadTestSupport.h"

#include "core/GeosContext.h"
#include "drawing/CadObject.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Points = std::vector<std::pair<double, double>>;

// The GEOS context has to be in place before a test body runs, since AsymmetryShare builds and
// compares its geometries through it.
class SheetingPiecesTest : public CadTest
{
protected:
    void SetUp() override { ASSERT_TRUE(InstallGeosContext()); }
};

// Replaces whatever the list held, so a curve can be set twice, and empty points leave an empty
// curve, which the tests use to say that a face has none.
void Fill(CVertexList& list, const Points& points)
{
    list.RemoveAll();
    for (auto [x, y] : points)
        list.AddVertex(x, y, 1);
}

// A strip edge of count points from the centre line out to width, at offset dx.
Points Edge(double width, int count = 4, double dx = 0.0)
{
    // Points lie at equal steps in y: Edge(30) gives 0, 10, 20, 30, the first on the centre line.
    // The count must be at least 2 because the step divides by count - 1.
    Points p;
    for (int i = 0; i < count; ++i)
        p.push_back({dx, width * i / (count - 1)});
    return p;
}

// Hands back the new former so that the caller can go on filling in its curves and sheeting
// fields.
COrdinata* AddFormer(COrdinate& list, double x, double top = 50, double bottom = -50)
{
    COrdinata* f = list.AddNew();
    f->PosMM = x;
    f->YUpperMM = top;
    f->YLowerMM = bottom;
    return f;
}

// Both the plain and the adjusted curves of a side.
void SetFaces(COrdinata* f, int side, const Points& front, const Points& rear)
{
    // Both sets get the same points, so a test that wants them to differ has to change one set
    // afterwards.
    Fill(f->LoftFront[side], front);
    Fill(f->LoftedFront[side], front);
    Fill(f->LoftRear[side], rear);
    Fill(f->LoftedRear[side], rear);
}

void SetStraight(COrdinata* f, int side, double width)
{
    // The straight edge needs just its two ends. A width of 0 leaves the line empty, meaning the
    // former has none on that side.
    Fill(side == 0 ? f->UpperFlatStartLine : f->LowerFlatStartLine, width > 0 ? Edge(width, 2) : Points{});
}

// n formers 100 mm apart, every face a strip edge 30 wide on both sides.
void PlainFormers(COrdinate& list, int n, double width = 30)
{
    for (int i = 0; i < n; ++i)
    {
        COrdinata* f = AddFormer(list, 100.0 * i);
        for (int side = 0; side < 2; ++side)
        {
            // The first former has no front curve and the last no rear one, since no sheeting
            // reaches beyond the ends.
            SetFaces(f, side, i > 0 ? Edge(width) : Points{}, i + 1 < n ? Edge(width) : Points{});
            SetStraight(f, side, width);
        }
    }
}

// Spans the whole list, which must not be empty. The range is set as indices and as Ids, and the
// two have to agree: SetForcedSplits is tested with the indices, while Compute responds to a
// change of the Ids alone.
CSheetingPiece& Piece(CSheetingPiece& p, const COrdinate& list, int type, int side = 0)
{
    p.Type = type;
    p.Side = side;
    p.First = 0;
    p.Last = list.GetSize() - 1;
    p.IdFrom = list.GetAt(0)->Id;
    p.IdTo = list.GetAt(list.GetSize() - 1)->Id;
    return p;
}

// The area of the symmetric difference of the piece and its mirror image about y = 0, as a
// share of the piece's area.
double AsymmetryShare(CCadObject* piece)
{
    // A symmetric piece gives 0. A strip from -30 to 31 has its mirror from -31 to 30; they differ
    // by 2 of 61, a share of about 0.03. Failures and empty areas return 1, so a caller that
    // expects a tiny share fails too.
    GEOSContextHandle_t ctx = GeosContext();
    CCadObject mirrored;
    // Mirroring changes the object in place, so it is done on a copy and the piece under test
    // stays as computed.
    mirrored.Copy(*piece);
    mirrored.Mirror(MakeVertex(0, 0), MakeVertex(1, 0));
    CGeosGeometryPtr a(piece->CreateGeosGeometry(FALSE));
    CGeosGeometryPtr b(mirrored.CreateGeosGeometry(FALSE));
    EXPECT_TRUE(a && b);
    if (!a || !b)
        return 1;
    CGeosGeometryPtr d(GEOSSymDifference_r(ctx, a.Get(), b.Get()));
    double area = 0, diff = 0;
    GEOSArea_r(ctx, a.Get(), &area);
    GEOSArea_r(ctx, d.Get(), &diff);
    return area > 0 ? diff / area : 1;
}

// A plain copy of the fields that Build decides, so that whole lists can be written out in a table
// and compared at once.
struct Listed
{
    std::string name;
    int side, type;
    double thickness;
    int first, last, thin;
};

// Used by EXPECT_EQ on the vectors. Only the thickness has a tolerance, for rounding; the rest
// must match exactly.
bool operator==(const Listed& a, const Listed& b)
{
    return a.name == b.name && a.side == b.side && a.type == b.type &&
           std::fabs(a.thickness - b.thickness) < 1e-12 && a.first == b.first && a.last == b.last &&
           a.thin == b.thin;
}

// GoogleTest finds this by its name and argument type and prints it when lists differ; without it
// a failure would show raw bytes.
void PrintTo(const Listed& l, std::ostream* os)
{
    *os << "{" << l.name << ", side " << l.side << ", type " << l.type << ", " << l.thickness << ", "
        << l.first << ".." << l.last << ", thin " << l.thin << "}";
}

// Besides copying, it checks what holds for every listed piece: the Ids belong to the formers at
// First and Last, and the piece starts out disabled. Callers have to build with a tolerance of
// 0.5.
std::vector<Listed> ListOf(const CSheetingPieces& pieces, const COrdinate& formers)
{
    std::vector<Listed> out;
    for (int i = 0; i < pieces.GetSize(); ++i)
    {
        const CSheetingPiece& p = *pieces.GetAt(i);
        EXPECT_EQ(p.IdFrom, formers.GetAt(p.First)->Id);
        EXPECT_EQ(p.IdTo, formers.GetAt(p.Last)->Id);
        EXPECT_EQ(p.Tolerance, 0.5) << "the caller's tolerance";
        EXPECT_EQ(p.Enabled, 0);
        out.push_back({p.Name.GetString(), p.Side, p.Type, p.Thickness, p.First, p.Last, p.Thin});
    }
    return out;
}
} // namespace

TEST_F(SheetingPiecesTest, BuiltFromTheSheetingSettings)
{
    // The thin pieces span all six formers on each side, come last in the list and appear even
    // when there is no other sheeting.
    const Listed upperThin{"Upper thin", 0, 2, 0.1, 0, 5, 1};
    const Listed lowerThin{"Lower thin", 1, 2, 0.1, 0, 5, 1};
    // Six formers; for sheeting per former, formers 2..5 (indices 1..4) carry an upper part
    // of type 2 and 3 mm whose link breaks between 3 and 4, and index 4..5 a lower part.
    struct Case
    {
        const char* what;
        int tipo;
        int formers;
        std::vector<Listed> list;
    };
    const Case cases[] = {
        {"no sheeting", 0, 6, {upperThin, lowerThin}},
        {"uniform",
         1,
         6,
         {{"Upper", 0, 2, 2.5, 0, 5, 0}, {"Lower", 1, 2, 2.5, 0, 5, 0}, upperThin, lowerThin}},
        {"per former",
         2,
         6,
         {{"Upper #1", 0, 2, 3, 1, 2, 0},
          {"Upper #2", 0, 2, 3, 3, 4, 0},
          {"Lower #1", 1, 1, 1.5, 4, 5, 0},
          upperThin,
          lowerThin}},
        {"one former", 1, 1, {}},
        {"no formers", 2, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        COrdinate list;
        for (int i = 0; i < c.formers; ++i)
            AddFormer(list, 100.0 * i);
        for (int i = 1; i <= 4 && i < c.formers; ++i)
        {
            // A former joins the next when its Dietro stamp equals the next one's Avanti stamp.
            // Former 1 has 102 behind and former 2 has 102 in front, so they join. Former 2 has
            // 999 behind against 103, which ends the run. Formers 3 and 4 meet at 104. That gives
            // the ranges 1..2 and 3..4.
            COrdinata* f = list.GetAt(i);
            f->TipoCoperturaParte[0] = 2;
            f->SpessoreCoperturaParteMM[0] = 3;
            f->TimeStampSpessoreCoperturaParteAvanti[0] = 100 + i;
            f->TimeStampSpessoreCoperturaParteDietro[0] = i == 2 ? 999 : 101 + i;
        }
        for (int i = 4; i <= 5 && i < c.formers; ++i)
        {
            // The same stamp on both sides links these two into one lower run.
            COrdinata* f = list.GetAt(i);
            f->TipoCoperturaParte[1] = 1;
            f->SpessoreCoperturaParteMM[1] = 1.5;
            f->TimeStampSpessoreCoperturaParteAvanti[1] = 7;
            f->TimeStampSpessoreCoperturaParteDietro[1] = 7;
        }
        CSheetingPieces pieces;
        // An entry left over from before must be gone after Build; otherwise each expected list
        // would be one short.
        pieces.AddNew();
        // The thickness 2.5 applies to uniform sheeting only. Per former, the 3 and 1.5 set above
        // count.
        pieces.Build(list, c.tipo, 2.5, 0.5);
        EXPECT_EQ(ListOf(pieces, list), c.list);
    }
}

TEST_F(SheetingPiecesTest, RunsBreakOnEveryDifference)
{
    // Formers 0..3 joined on the upper side; each case changes the pair 1-2 or formers 2, 3.
    struct Case
    {
        const char* what;
        void (*change)(COrdinate& list);
        std::vector<std::pair<int, int>> ranges;
    };
    // Equal stamps alone don't join: two zeros count as no link. Formers with no part type or a
    // thickness under 1e-7 carry no sheeting and drop out of the ranges, whereas another type or a
    // difference of 0.001 in thickness starts a new piece.
    const Case cases[] = {
        {"joined", [](COrdinate&) {}, {{0, 3}}},
        {"other type",
         [](COrdinate& l)
         {
             l.GetAt(2)->TipoCoperturaParte[0] = 1;
             l.GetAt(3)->TipoCoperturaParte[0] = 1;
         },
         {{0, 1}, {2, 3}}},
        {"other thickness",
         [](COrdinate& l)
         {
             l.GetAt(2)->SpessoreCoperturaParteMM[0] = 2.001;
             l.GetAt(3)->SpessoreCoperturaParteMM[0] = 2.001;
         },
         {{0, 1}, {2, 3}}},
        {"thickness below 1e-7",
         [](COrdinate& l)
         {
             l.GetAt(2)->SpessoreCoperturaParteMM[0] = 1e-8;
             l.GetAt(3)->SpessoreCoperturaParteMM[0] = 1e-8;
         },
         {{0, 1}}},
        {"no part type", [](COrdinate& l) { l.GetAt(0)->TipoCoperturaParte[0] = 0; }, {{1, 3}}},
        {"zero link",
         [](COrdinate& l)
         {
             l.GetAt(1)->TimeStampSpessoreCoperturaParteDietro[0] = 0;
             l.GetAt(2)->TimeStampSpessoreCoperturaParteAvanti[0] = 0;
         },
         {{0, 1}, {2, 3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        COrdinate list;
        // Every stamp is 5, so all neighbours are linked and each break found comes from the
        // case's own change.
        for (int i = 0; i < 4; ++i)
        {
            COrdinata* f = AddFormer(list, 100.0 * i);
            f->TipoCoperturaParte[0] = 2;
            f->SpessoreCoperturaParteMM[0] = 2;
            f->TimeStampSpessoreCoperturaParteAvanti[0] = 5;
            f->TimeStampSpessoreCoperturaParteDietro[0] = 5;
        }
        c.change(list);
        CSheetingPieces pieces;
        pieces.Build(list, 2, 0, 0.5);
        // The thin pieces cover the full range whatever the links are, so they would hide the
        // breaks.
        std::vector<std::pair<int, int>> ranges;
        for (int i = 0; i < pieces.GetSize(); ++i)
            if (!pieces.GetAt(i)->Thin)
                ranges.push_back({pieces.GetAt(i)->First, pieces.GetAt(i)->Last});
        EXPECT_EQ(ranges, c.ranges);
        if (!ranges.empty())
        {
            // The numbered pieces stand before the thin ones, so the last of them is at the count
            // minus one. Numbers start at 1, and a single run is numbered too.
            EXPECT_STREQ(pieces.GetAt(static_cast<int>(ranges.size()) - 1)->Name,
                         FormatString("Upper #%i", static_cast<int>(ranges.size())));
        }
    }
}

TEST_F(SheetingPiecesTest, ForcedSplitTexts)
{
    COrdinate list;
    PlainFormers(list, 8);
    struct Case
    {
        const char* text;
        int first, last;
        const char* formatted;
    };
    // Only the digits of an entry count, so x3 reads as 3 and -4 as 4. Empty entries, numbers too
    // large to hold and repeats are dropped. So is the former that opens the range: with First 2,
    // Id 3 at index 2 goes and only 4 stays.
    const Case cases[] = {
        {"2, x3,,7", 0, 9, "2, 3, 7"},
        {"1,2,8,9,10", 0, 9, "2, 8"}, // 9 and 10 name no former of the list
        {"3 , 3,4", 2, 5, "4"},
        {"abc", 0, 7, ""},
        {"99999999999999999999,5", 0, 7, "5"},
        {",,,", 0, 7, ""},
        {"-4, +5", 0, 7, "4, 5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CSheetingPiece p;
        p.First = c.first;
        p.Last = c.last;
        // An Id from earlier must not survive, as the new text replaces the old splits instead of
        // adding to them.
        p.ForcedSplitIds.insert(77);
        p.SetForcedSplits(c.text, list);
        EXPECT_STREQ(p.FormatForcedSplits(), c.formatted);
        // The indices and the Ids are two forms of the same splits. Turning the indices back into
        // Ids shows that they match.
        std::set<int> ids;
        for (int index : p.ForcedSplitIndices)
            ids.insert(list.GetAt(index)->Id);
        EXPECT_EQ(p.ForcedSplitIds, ids);
    }
}

TEST_F(SheetingPiecesTest, EachSplitRule)
{
    // The q curves belong to the former at which the split is decided, nFront to the one after it.
    // The flags stop and back are the two further results of ShouldSplit.
    struct Case
    {
        const char* what;
        int type;
        double tolerance;
        Points qFront, qRear, nFront;
        bool forced;
        bool split, stop, back;
    };
    const Points e = Edge(30);
    // With type 1 only a forced split counts, even where curves are missing or 5 apart. For type 2
    // a missing curve, unequal point counts or faces apart by more than the tolerance split. If
    // the end point alone is 2 off at tolerance 1, the piece goes on with a notch and stop is set.
    // Ends that differ by 0.5 pass, but a second point 3 off still splits.
    const Case cases[] = {
        {"next front empty", 2, 1.0, e, e, {}, false, true, false, false},
        {"forced", 2, 1.0, e, e, e, true, true, false, false},
        {"straight, forced", 1, 1.0, e, e, e, true, true, false, false},
        {"straight otherwise never", 1, 1.0, {}, Edge(30, 4, 5), e, false, false, false, false},
        {"front empty", 2, 1.0, {}, e, e, false, true, false, false},
        {"rear empty", 2, 1.0, e, {}, e, false, true, false, false},
        {"rear end behind the front end", 2, 1.0, e, Edge(30, 4, -2), e, false, true, false, true},
        {"equal ends go back", 2, 1.0, e, e, e, false, false, false, true},
        {"ends 0.03 apart, tolerance 0.01", 2, 0.01, e, Edge(30, 4, 0.03), e, false, true, false, false},
        {"ends 0.03 apart, tolerance 1", 2, 1.0, e, Edge(30, 4, 0.03), e, false, false, false, false},
        {"other point counts", 2, 1.0, e, Edge(30, 5, 0.5), e, false, true, false, false},
        {"tenth points apart", 2, 1.0, Edge(30, 10),
         Points{{0, 0},
                {3, 3.3},
                {0, 6.7},
                {0, 10},
                {0, 13.3},
                {0, 16.7},
                {0, 20},
                {0, 23.3},
                {0, 26.7},
                {0.5, 30}},
         e, false, true, false, false},
        {"ends apart: a notch", 2, 1.0, e, Points{{0, 0}, {0, 10}, {0, 20}, {2, 30}}, e, false, false, true,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        COrdinate list;
        COrdinata* q = AddFormer(list, 0);
        COrdinata* n = AddFormer(list, 100);
        SetFaces(q, 0, c.qFront, c.qRear);
        SetFaces(n, 0, c.nFront, {});
        SetStraight(q, 0, c.qFront.empty() ? 0 : 30);
        SetStraight(n, 0, c.nFront.empty() ? 0 : 30);
        CSheetingPiece p;
        p.Type = c.type;
        p.Tolerance = c.tolerance;
        if (c.forced)
            p.ForcedSplitIds.insert(q->Id);
        // Stop starts as true on purpose: the cases that expect false then show that ShouldSplit
        // writes it and doesn't just leave it.
        bool stop = true, back = false;
        EXPECT_EQ(p.ShouldSplit(*q, *n, &stop, &back), c.split);
        // After a split the two flags are compared in one case only, the one where the rear end
        // lies behind the front end.
        if (!c.split || c.what == std::string("rear end behind the front end"))
        {
            EXPECT_EQ(stop, c.stop);
            EXPECT_EQ(back, c.back);
        }
    }
}

TEST_F(SheetingPiecesTest, PiecesLaidFlat)
{
    struct Case
    {
        const char* what;
        int type;
        double tolerance;
        int cutOnlyOnFormers;
        const char* forced;
        void (*change)(COrdinate& list);
        std::vector<double> pieceLengths;
    };
    // Four formers 100 apart give 300 in all. Id 3 is the former at 200, so the split there leaves
    // 200 and 100. A former without its straight line at 200 spoils both intervals beside it, and
    // only the first 100 remains. The curved gap clears just the adjusted curves between 100 and
    // 200, which is enough to lose that interval.
    const Case cases[] = {
        {"curved, one piece", 2, 1.0, 1, "", [](COrdinate&) {}, {300}},
        {"straight, one piece", 1, 1.0, 1, "", [](COrdinate&) {}, {300}},
        {"straight, forced split", 1, 1.0, 1, "3", [](COrdinate&) {}, {200, 100}},
        {"straight, a former without its line",
         1,
         1.0,
         1,
         "",
         [](COrdinate& l) { l.GetAt(2)->UpperFlatStartLine.RemoveAll(); },
         {100}},
        {"curved, faces 0.03 apart at tolerance 0.01",
         2,
         0.01,
         1,
         "",
         [](COrdinate& l) { SetFaces(l.GetAt(1), 0, Edge(30), Edge(30, 4, 0.03)); },
         {100, 200}},
        {"curved, faces 0.03 apart at tolerance 1",
         2,
         1.0,
         1,
         "",
         [](COrdinate& l) { SetFaces(l.GetAt(1), 0, Edge(30), Edge(30, 4, 0.03)); },
         {300}},
        {"curved, not only on formers", 2, 1.0, 0, "", [](COrdinate&) {}, {300}},
        {"curved, a gap without curves",
         2,
         1.0,
         1,
         "",
         [](COrdinate& l)
         {
             l.GetAt(1)->LoftedRear[0].RemoveAll();
             l.GetAt(2)->LoftedFront[0].RemoveAll();
         },
         {100, 100}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        COrdinate list;
        PlainFormers(list, 4);
        c.change(list);
        CSheetingPiece p;
        Piece(p, list, c.type);
        p.Tolerance = c.tolerance;
        p.CutOnlyOnFormers = c.cutOnlyOnFormers;
        // Has to follow Piece, because the splits are filtered by the First and Last set there.
        p.SetForcedSplits(c.forced, list);
        p.Compute(list);
        // Stops the case here if the count is off, since the loop below indexes the expected
        // lengths by piece.
        ASSERT_EQ(p.Pieces.GetSize(), static_cast<int>(c.pieceLengths.size()));
        for (int i = 0; i < p.Pieces.GetSize(); ++i)
        {
            CCadObject* piece = p.Pieces.GetAt(i);
            EXPECT_EQ(piece->type, CAD_OBJ_REGION);
            CRectD r;
            piece->GetExtents(&r);
            // The width in x is the length along the formers. Across, the 30 of one side is
            // mirrored to 60, so a piece 300 long has an area of about 18000. The sign of the area
            // depends on the direction of the outline and is ignored.
            EXPECT_NEAR(r.Width(), c.pieceLengths[static_cast<size_t>(i)], 0.05) << i;
            EXPECT_NEAR(std::fabs(piece->GetArea()), 60 * c.pieceLengths[static_cast<size_t>(i)], 5) << i;
            EXPECT_LT(AsymmetryShare(piece), 1e-6) << i;
        }
        // Outlines alternate colours 5 and 0; marks start every outline and end the range.
        for (int i = 0; i < p.Outlines.GetSize(); ++i)
            EXPECT_EQ(p.Outlines.GetAt(i)->color, i % 2 == 0 ? 5 : 0) << i;
        ASSERT_GE(p.Marks.GetSize(), 2);
        EXPECT_EQ(p.Marks[0]->x, 0);
        for (const VERTEX* m : p.Marks)
            EXPECT_EQ(m->y, 0);
    }
}

TEST_F(SheetingPiecesTest, RangesThatCannotBeComputed)
{
    struct Case
    {
        const char* what;
        void (*change)(CSheetingPiece& p, COrdinate& list);
    };
    // The two ends must be different real formers of the list, in list order; an intermediate one
    // can't end a range. A curve needs more than one point to form an edge. In each of these cases
    // the result is empty.
    const Case cases[] = {
        {"unknown Id", [](CSheetingPiece& p, COrdinate&) { p.IdTo = 999; }},
        {"reversed", [](CSheetingPiece& p, COrdinate&) { std::swap(p.IdFrom, p.IdTo); }},
        {"one former", [](CSheetingPiece& p, COrdinate&) { p.IdTo = p.IdFrom; }},
        {"intermediate end", [](CSheetingPiece&, COrdinate& l) { l.GetAt(3)->Densified = 1; }},
        {"no type", [](CSheetingPiece& p, COrdinate&) { p.Type = 0; }},
        {"curves of one point",
         [](CSheetingPiece&, COrdinate& l)
         {
             for (int i = 0; i < 4; ++i)
                 SetFaces(l.GetAt(i), 0, {{0, 0}}, {{0, 0}});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        COrdinate list;
        PlainFormers(list, 4);
        CSheetingPiece p;
        Piece(p, list, 2);
        // The piece starts with an old result, so the checks below show that Compute clears it
        // even when it can make nothing new.
        p.Pieces.AddNew();
        p.Marks.AddVertex(1, 1, 1);
        c.change(p, list);
        p.Compute(list);
        EXPECT_EQ(p.Pieces.GetSize(), 0);
        EXPECT_EQ(p.Outlines.GetSize(), 0);
    }
}

TEST_F(SheetingPiecesTest, ThroughIntermediateFormersAlongASpline)
{
    // Real formers at 0, 200, 400; intermediate ones between them carry the edge points of a
    // sheeting that widens to the middle.
    COrdinate list;
    // Nine formers at steps of 50. Those with an index divisible by 4 are real, the other six
    // intermediate.
    for (int i = 0; i <= 8; ++i)
    {
        const double x = 50.0 * i;
        // Half a sine wave: the width is 30 at both ends and 40 at the middle former.
        const double w = 30 + 10 * std::sin(3.14159265358979 * i / 8);
        COrdinata* f = AddFormer(list, x, 50 + 5 * std::sin(3.14159265358979 * i / 8));
        f->Densified = i % 4 != 0;
        SetFaces(f, 1, i > 0 ? Edge(w) : Points{}, i < 8 ? Edge(w) : Points{});
        f->LoftEnd[1] = MakeVertex(0, w);
        f->YLowerMM = -50;
    }
    // Side 0 is left without curves, so the piece can only come from side 1.
    for (int side : {0, 1})
        for (int k = 0; k < 9; ++k)
            if (side == 0)
                SetFaces(list.GetAt(k), 0, {}, {});
    CSheetingPiece p;
    Piece(p, list, 2, 1);
    p.Compute(list);
    ASSERT_EQ(p.Pieces.GetSize(), 1);
    CCadObject* piece = p.Pieces.GetAt(0);
    CRectD r;
    piece->GetExtents(&r);
    EXPECT_NEAR(r.Width(), 400, 0.05);
    // The widest place is the middle former, where the half width is 30 + 10.
    EXPECT_NEAR(r.top, 40, 0.5) << "the edge runs through the intermediate formers";
    EXPECT_LT(AsymmetryShare(piece), 1e-6);
    // Outlines and marks go by the real formers: one outline for each of the two intervals and a
    // mark at 0, 200 and 400, though the sheeting stays one piece.
    EXPECT_EQ(p.Outlines.GetSize(), 2);
    EXPECT_EQ(p.Marks.GetSize(), 3);
    EXPECT_NEAR(p.Marks[2]->x, 400, 1e-9);
}

TEST_F(SheetingPiecesTest, RandomFormersGiveSymmetricPieces)
{
    // The fixed seed repeats the same rounds on every run, so a failing round can be run again.
    std::mt19937 rng(2077);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 30; ++round)
    {
        SCOPED_TRACE(round);
        COrdinate list;
        const int n = 3 + static_cast<int>(u(rng) * 6);
        const int count = 4 + static_cast<int>(u(rng) * 12);
        double x = 0;
        for (int i = 0; i < n; ++i)
        {
            COrdinata* f = AddFormer(list, x, 40 + 20 * u(rng), -40 - 20 * u(rng));
            x += 40 + 100 * u(rng);
            // The end formers stay real, because a range that ends on an intermediate one computes
            // to nothing.
            f->Densified = i > 0 && i + 1 < n && u(rng) < 0.3;
            for (int side = 0; side < 2; ++side)
            {
                Points front, rear;
                const double w = 20 + 30 * u(rng);
                for (int k = 0; k < count; ++k)
                {
                    const double y = w * k / (count - 1);
                    // The front bends by up to 3 towards smaller x and the rear towards larger x,
                    // more so further from the centre line. The rear points also shift by up to 1
                    // in y, even the first one, so a piece has to come out symmetric though its
                    // curve may not start on the centre line.
                    front.push_back({-3 * u(rng) * k / count, y});
                    rear.push_back({3 * u(rng) * k / count, y + u(rng)});
                }
                SetFaces(f, side, i > 0 ? front : Points{}, i + 1 < n ? rear : Points{});
                f->LoftEnd[side] = MakeVertex(0, w);
                // Needed because some pieces are switched to type 1 below, and those are laid out
                // from the straight lines.
                SetStraight(f, side, w);
            }
        }
        CSheetingPieces pieces;
        pieces.Build(list, 1, 2, u(rng) < 0.5 ? 0.01 : 1.0);
        for (int i = 0; i < pieces.GetSize(); ++i)
        {
            CSheetingPiece& p = *pieces.GetAt(i);
            // Changed between Build and ComputeAll, so that both types and both ways of cutting
            // are mixed over the same formers.
            p.Type = u(rng) < 0.3 ? 1 : 2;
            p.CutOnlyOnFormers = u(rng) < 0.5;
        }
        pieces.ComputeAll(list);
        int made = 0;
        for (int i = 0; i < pieces.GetSize(); ++i)
            for (CCadObject* piece : pieces.GetAt(i)->Pieces)
            {
                ++made;
                EXPECT_EQ(piece->type, CAD_OBJ_REGION);
                EXPECT_LT(AsymmetryShare(piece), 1e-6) << pieces.GetAt(i)->Name.GetString();
            }
        // Without this count a round that made no pieces at all would pass unnoticed.
        EXPECT_GT(made, 0);
    }
}
