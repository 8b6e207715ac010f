// Block inserts: the record put together by hand, the placement, the expansion with its
// nesting limit and entity budget, attribute texts, ByBlock values on explode, picking,
// and the import of definitions between containers.
#include "RecordBytes.h"

#include "drawing/CadBlockInsert.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "geokernel/GeoCurve.h"

#include <array>
#include <cmath>
#include <limits>

namespace
{
// Lays out a container as a units header, a 32-bit record count and the records back to back. With
// an empty list it gives the empty attribute container of InsertRecord and, in the cut test, the
// length of everything that precedes the first record.
Bytes Block(const std::vector<Bytes>& records)
{
    Bytes b = layout::Units("V0.03");
    b.I32(static_cast<std::int32_t>(records.size()));
    for (const Bytes& r : records)
        b.Add(r);
    return b;
}

// An empty curve record: start point, no vertices, box.
Bytes NoCurve()
{
    Bytes b;
    b.Pt(0, 0).I32(0).F64(0).F64(0).F64(0).F64(0);
    return b;
}

// Insert body: name, offset, unit scale, transform (flag 0 and six values), then the
// attribute container as a block without tables.
Bytes InsertRecord(const std::string& name, double unitScale, const std::array<double, 6>& t)
{
    // The fields have to stay in exactly this order, because the first test compares these bytes
    // with what Write produces after a load.
    Bytes b = layout::Head(7, CAD_OBJ_BLOCK_INSERT, 0);
    b.I8(0).Add(NoCurve()).Str(name).Pt(0.5, -0.5).F64(unitScale).I8(0);
    for (double v : t)
        b.F64(v);
    b.Add(Block({}));
    return b;
}

// Tests that run several cases on the same block names make a fresh container for each case, since
// the names and the expansion budget of the shared drawing would otherwise carry over from one
// case to the next.
class BlockInsertTest : public RecordTest
{
protected:
    // A definition holding a line from (x0, y0) to (x1, y1) on layer 0.
    CCadBlock* Define(CGVKCurves& owner, const char* name, double x0 = 0, double y0 = 0, double x1 = 1,
                      double y1 = 0)
    {
        // AddNew gives null when the name is already taken. The existing definition is then
        // fetched and the line is appended to it, so calling this on a known name adds content
        // instead of replacing it; the import nesting test relies on that for its last definition.
        CCadBlock* b = owner.GetBlocks()->AddNew(&owner, name);
        if (!b)
            b = owner.GetBlocks()->Find(name);
        CCadObject* line = b->objects->AddNew();
        line->type = CAD_OBJ_LINE;
        line->SetLineSegment(x0, y0, x1, y1);
        return b;
    }
    // An insert of the block into the container at (x, y).
    static CCadObject* Insert(CGVKCurves& into, const CCadBlock& block, double x, double y, double sx = 1,
                              double sy = 1, double rotation = 0)
    {
        CCadObject* o = into.AddNew();
        VERTEX at, offset;
        at.x = x;
        at.y = y;
        offset.x = offset.y = 0;
        // The container that holds the insert is passed along with the definition. For an insert
        // nested in a block, that is the block's own objects container and not the drawing.
        o->SetBlockInsert(block, &into, at, offset, sx, sy, rotation);
        return o;
    }
    static void AddAttribute(CCadObject* insert, const char* tag, const char* value, BYTE invisible)
    {
        // Attributes live in a container of the insert's own data, not in the definition, so two
        // inserts of one block can carry different ones.
        CCadObject* a = insert->GetBlockInsertData()->attributes->AddNew();
        VERTEX at;
        CTextStyle style;
        a->SetAttribute(tag, "", value, invisible, 0, 0, 0, 0, at, 0, 0, 0, 2.0, style);
        // With this flag set the expansion shows the value of the attribute; exploding clears it
        // again, and the tag is shown instead.
        a->GetAttributeData()->useValue = 1;
    }
    static int CountOfType(CGVKCurves& c, int type)
    {
        int n = 0;
        for (CCadObject* o : c)
            n += o->type == type;
        return n;
    }

    CGVKCurves drawing;
};

TEST_F(BlockInsertTest, RecordReadsWritesBackAndFailsCleanlyWhenCut)
{
    Define(drawing, "A");
    // The six transform values run row by row, so the third and the sixth are the translation: 10
    // lands in transform.c and 20 in transform.f, as checked below.
    const Bytes record = InsertRecord("A", 2.0, {1, 0, 10, 0, 1, 20});
    // The reading container is constructed on the drawing, which is how the block "A", defined
    // only there, is found when the loaded insert is expanded.
    CGVKCurves read(&drawing);
    auto f = MemOf(Block({record}).s);
    ASSERT_TRUE(read.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
    ASSERT_EQ(read.GetSize(), 1);
    CCadObject& o = *read.GetAt(0);
    CCadBlockInsertData* d = o.GetBlockInsertData();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->blockName, "A");
    EXPECT_DOUBLE_EQ(d->offsetX, 0.5);
    EXPECT_DOUBLE_EQ(d->offsetY, -0.5);
    EXPECT_DOUBLE_EQ(d->unitScale, 2.0);
    EXPECT_DOUBLE_EQ(d->transform.c, 10.0);
    EXPECT_DOUBLE_EQ(d->transform.f, 20.0);
    auto out = NewMem();
    o.Write(out.get());
    // The whole record is compared, including the empty curve and the empty attribute container,
    // so anything that loading adds to the object must stay out of the written form.
    EXPECT_EQ(BytesOf(*out), record.s) << "the expansion is never stored";
    EXPECT_EQ(o.ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr), 1) << "bound to the reading container";

    const Bytes whole = Block({record});
    const size_t head = Block({}).size();
    // The shortest cut keeps the header with its count of 1 and no byte of the record; the longest
    // lacks just the last byte. Wherever the cut falls, Load has to return FALSE, report once and
    // leave the target empty.
    for (size_t length = head; length < whole.size(); ++length)
    {
        // Cleared on every round, because the check below counts the messages of this one length.
        messages.clear();
        CGVKCurves target(&drawing);
        auto cut = MemOf(whole.s.substr(0, length));
        EXPECT_FALSE(target.Load(cut.get(), FALSE, TRUE, FALSE, FALSE)) << "at " << length;
        EXPECT_EQ(messages.size(), 1u) << "at " << length;
        EXPECT_EQ(target.GetSize(), 0);
    }
}

TEST_F(BlockInsertTest, InsertOfAMissingDefinitionIsKeptAndDrawsOnceDefined)
{
    const Bytes record = InsertRecord("Later", 1.0, {1, 0, 0, 0, 1, 0});
    CGVKCurves read(&drawing);
    auto f = MemOf(Block({record}).s);
    ASSERT_TRUE(read.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
    ASSERT_EQ(read.GetSize(), 1);
    CCadObject& o = *read.GetAt(0);
    // The definition is looked up by name at the time of expansion. A missing one gives 0 entities
    // and is no error, and the same object expands to 1 as soon as the name exists, without being
    // loaded again.
    EXPECT_EQ(o.ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr), 0);
    EXPECT_EQ(o.curve, nullptr) << "no definition, no outline";
    Define(drawing, "Later");
    EXPECT_EQ(o.ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr), 1);
    EXPECT_NE(o.curve, nullptr);
}

TEST_F(BlockInsertTest, PlacementFollowsBaseOffsetUnitScaleAndTransform)
{
    struct Case
    {
        const char* name;
        double unitRatio, baseX, sx, sy, rotation;
        // Where the definition's (1, 0) lands for an insert at (10, 5).
        double x, y;
    };
    // The definition's point (1, 0) has the base point subtracted, is scaled by unit ratio and
    // insert scale, rotated, then moved to (10, 5). Inches give 1 * 25.4 + 10 = 35.4; base x of 1
    // gives 0 + 10 = 10; scale 3 gives 13, with sy unseen because y is 0; the quarter turn takes
    // (1, 0) to (0, 1) and so to (10, 6).
    const Case cases[] = {
        {"plain", 1.0, 0, 1, 1, 0, 11, 5},
        {"block in inches", 25.4, 0, 1, 1, 0, 35.4, 5},
        {"base point", 1.0, 1, 1, 1, 0, 10, 5},
        {"scaled", 1.0, 0, 3, 2, 0, 13, 5},
        {"quarter turn", 1.0, 0, 1, 1, M_PI / 2, 10, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new drawing for each case, so that "B" is a free name and Define doesn't append a
        // second line to the previous case's block.
        CGVKCurves d;
        CCadBlock* b = Define(d, "B", 0, 0, 1, 0);
        b->unitRatio = c.unitRatio;
        b->basePoint.x = c.baseX;
        CCadObject* o = Insert(d, *b, 10, 5, c.sx, c.sy, c.rotation);
        ASSERT_EQ(o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr), 1);
        CCadObject* line = o->GetInsertContainer()->GetAt(0);
        GeoPoint end;
        ASSERT_TRUE(GeoCurveEndPoint(line->curve.get(), &end));
        EXPECT_NEAR(end.x, c.x, 1e-9);
        EXPECT_NEAR(end.y, c.y, 1e-9);
        // The insertion point is worked back from the stored placement and has to be (10, 5) in
        // every case, also where the base point moves the content.
        const VERTEX at = o->GetInsertionPoint();
        EXPECT_NEAR(at.x, 10, 1e-9);
        EXPECT_NEAR(at.y, 5, 1e-9);
        EXPECT_NEAR(o->GetInsertRotation(), c.rotation, 1e-9);
        double sx = 0, sy = 0;
        o->GetInsertScale(&sx, &sy);
        // The reported scale includes the unit ratio of the block: the inch case inserted at scale
        // 1 reports 25.4.
        EXPECT_NEAR(sx, c.sx * c.unitRatio, 1e-9);
        EXPECT_NEAR(sy, c.sy * c.unitRatio, 1e-9);
    }
}

TEST_F(BlockInsertTest, SelfInsertsStopAtTheNestingLimitAndAtTheBudget)
{
    struct Case
    {
        const char* name;
        int selfInserts;
        int expected;
    };
    // One self-insert: the top level and 49 below it. Two: the copies double at every
    // level, 2^50 would not fit into the drawing's budget, and the insert is refused whole
    // before anything is made.
    const Case cases[] = {
        {"one self-insert", 1, kMaxInsertNesting},
        {"two self-inserts", 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGVKCurves d;
        CCadBlock* a = Define(d, "A");
        for (int i = 0; i < c.selfInserts; ++i)
        {
            // The insert is put into the objects of the very block it refers to, which makes the
            // definition endless unless the expansion counts its levels.
            CCadObject* self = a->objects->AddNew();
            VERTEX at, offset;
            at.x = 2.0 * (i + 1);
            self->SetBlockInsert(*a, a->objects.get(), at, offset, 0.5, 0.5, 0);
        }
        CCadObject* top = Insert(d, *a, 0, 0);
        EXPECT_EQ(top->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr), c.expected);
        EXPECT_EQ(top->GetInsertContainer()->GetSize(), c.expected);
        // The outline exists even in the refused case, where the container stays empty, so an
        // insert without expanded content still has a curve.
        EXPECT_NE(top->curve, nullptr) << "the outline of what was expanded, or of the definition";
    }
}

TEST_F(BlockInsertTest, InsertsOfADrawingShareOneBudget)
{
    // A definition of 1024 lines; ten inserts of it against a drawing budget of 5000.
    CCadBlock* b = Define(drawing, "Many");
    // Starts at 1 because Define has already made the first line; 1023 more bring the block to
    // 1024.
    for (int i = 1; i < 1024; ++i)
    {
        CCadObject* line = b->objects->AddNew();
        line->type = CAD_OBJ_LINE;
        line->SetLineSegment(i, 0, i, 1);
    }
    // The budget hangs on the block table of the drawing, which is why all inserts made from that
    // table draw on the same number.
    drawing.GetBlocks()->GetExpansionBudget()->left = 5000;
    std::vector<CCadObject*> inserts;
    for (int i = 0; i < 10; ++i)
        inserts.push_back(Insert(drawing, *b, 0, 2.0 * i));
    auto held = [&]
    {
        std::vector<int> sizes;
        for (CCadObject* o : inserts)
            sizes.push_back(o->GetInsertContainer()->GetSize());
        return sizes;
    };
    // The fifth would not fit into the 904 left: refused whole, as are those after it.
    const std::vector<int> expected{1024, 1024, 1024, 1024, 0, 0, 0, 0, 0, 0};
    // The second pass starts with 904 left, less than the 1024 an insert needs. The first four can
    // succeed again only if each returns its old share before asking for the new one.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        for (CCadObject* o : inserts)
            o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
        EXPECT_EQ(held(), expected) << "an insert expanded again gives back what it held";
    }
    // Six inserts are refused in each of the two passes, twelve refusals in all, yet the message
    // comes once.
    EXPECT_EQ(messages.size(), 1u) << "told once";
    // An insert that goes gives its share to the others.
    drawing.RemoveLast();
    // Keeps the vector in step with the drawing, so that no pointer to the removed insert is left
    // in it.
    inserts.pop_back();
    // The removed tenth insert held nothing, so it is this release that makes room: 904 + 1024 =
    // 1928, enough for the sixth insert, which was refused twice above.
    inserts[0]->GetBlockInsertData()->Release();
    inserts[5]->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    EXPECT_EQ(inserts[5]->GetInsertContainer()->GetSize(), 1024);
}

TEST_F(BlockInsertTest, TheCountIsWhatTheExpansionMakes)
{
    // Definitions: "Leaf" two lines (one erased); "Mid" a line and two inserts of Leaf, one
    // with a shown and a hidden attribute; "Self" a line and an insert of itself.
    CCadBlock* leaf = Define(drawing, "Leaf");
    CCadObject* gone = leaf->objects->AddNew();
    gone->type = CAD_OBJ_LINE;
    gone->SetLineSegment(0, 1, 1, 1);
    // An erased entity is neither counted nor expanded, so Leaf has three lines but gives 2.
    gone->erased = 1;
    CCadObject* second = leaf->objects->AddNew();
    second->type = CAD_OBJ_LINE;
    second->SetLineSegment(0, 2, 1, 2);
    CCadBlock* mid = Define(drawing, "Mid");
    Insert(*mid->objects, *leaf, 0, 5);
    CCadObject* tagged = Insert(*mid->objects, *leaf, 0, 10);
    AddAttribute(tagged, "SHOWN", "rib", 0);
    AddAttribute(tagged, "HIDDEN", "x", 1);
    CCadBlock* self = Define(drawing, "Self");
    Insert(*self->objects, *self, 3, 0, 0.5, 0.5);
    struct Case
    {
        const char* block;
        long long count;
    };
    // Mid adds up as its own line, 2 from the plain Leaf, and 3 from the tagged one: two lines and
    // the text of the shown attribute. The hidden attribute adds nothing.
    const Case cases[] = {{"Leaf", 2}, {"Mid", 1 + 2 + 3}, {"Self", kMaxInsertNesting}, {"Missing", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.block);
        CCadObject* o = drawing.AddNew();
        VERTEX at, offset;
        CCadBlock* b = drawing.GetBlocks()->Find(c.block);
        o->SetBlockInsert(b ? *b : *leaf, &drawing, at, offset, 1, 1, 0);
        // SetBlockInsert needs some definition, so "Missing" is set up with Leaf and then renamed.
        // Count and expansion go by the name stored here, hence 0 for it.
        o->GetBlockInsertData()->blockName = c.block;
        // The limit of 2^40 lies far above every count in the table, so the count comes back
        // uncapped and can be compared with what the expansion really makes.
        EXPECT_EQ(CountInsertExpansion(*o, 1LL << 40), c.count);
        EXPECT_EQ(o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr), c.count);
        // Leaves out "Missing", whose limit would be -1. For the others a limit one below the
        // count is returned as it is: Mid with limit 5 gives 5 and not 6.
        if (c.count > 1)
        {
            EXPECT_EQ(CountInsertExpansion(*o, c.count - 1), c.count - 1) << "saturates at the limit";
        }
    }
}

TEST_F(BlockInsertTest, DoublingBlocksAreRefusedByTheirCountBeforeTheyAreMade)
{
    // B0 holds a line, each B(i) two inserts of B(i-1): B40 would hold 2^40 lines. Built and
    // expanded bottom up, as a DXF import converts them, against a budget of 5000.
    const int levels = 40;
    const long long budget = 5000;
    drawing.GetBlocks()->GetExpansionBudget()->left = budget;
    std::vector<CCadObject*> inserts;
    CCadBlock* previous = Define(drawing, "B0");
    for (int i = 1; i <= levels; ++i)
    {
        // AddNew is used directly instead of Define, since a line of its own in each block would
        // spoil the pure doubling.
        CCadBlock* b = drawing.GetBlocks()->AddNew(&drawing, FormatString("B%d", i));
        ASSERT_NE(b, nullptr);
        for (int k = 0; k < 2; ++k)
        {
            CCadObject* o = Insert(*b->objects, *previous, k, 0);
            // Expanded at once, while only the levels below exist, so the small blocks take their
            // share of the budget first and the large ones meet what is left.
            o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
            inserts.push_back(o);
        }
        previous = b;
    }
    CCadObject* top = Insert(drawing, *previous, 0, 0);
    // The count follows the definitions and not what the nested inserts hold, so it reaches 2^40
    // although most of them were refused and are empty.
    EXPECT_EQ(CountInsertExpansion(*top, std::numeric_limits<long long>::max()), 1LL << levels);
    EXPECT_EQ(top->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr), 0);
    inserts.push_back(top);
    // Each insert holds its whole expansion or nothing; what they hold is all that was made.
    long long held = 0;
    for (size_t i = 0; i < inserts.size(); ++i)
    {
        const long long size = inserts[i]->GetInsertContainer()->GetSize();
        // The limit of 2^50 is above the largest count here, 2^40, so the value is exact and the
        // comparison with the held size means something.
        const long long whole = CountInsertExpansion(*inserts[i], 1LL << 50);
        EXPECT_TRUE(size == 0 || size == whole) << "insert " << i << " holds " << size << " of " << whole;
        held += size;
    }
    // Levels 1 to 11 fit (2^12 - 2); the first insert of level 12 would not.
    EXPECT_EQ(held, (1LL << 12) - 2);
    EXPECT_EQ(drawing.GetBlocks()->GetExpansionBudget()->left.load(), budget - held);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("would hold more than 1000000 entities"), std::string::npos);
}

TEST_F(BlockInsertTest, InvisibleAttributeGivesNoTextButIsKeptStoredAndExploded)
{
    CCadBlock* b = Define(drawing, "Tag");
    CCadObject* o = Insert(drawing, *b, 0, 0);
    AddAttribute(o, "SHOWN", "wing", 0);
    AddAttribute(o, "HIDDEN", "secret", 1);
    o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    CGVKCurves& e = *o->GetInsertContainer();
    // The expansion turns a shown attribute into a text object, so counting texts shows that the
    // hidden one left none.
    ASSERT_EQ(CountOfType(e, CAD_OBJ_TEXT), 1);
    for (CCadObject* t : e)
    {
        if (t->type == CAD_OBJ_TEXT)
        {
            EXPECT_EQ(t->GetText(), "wing");
        }
    }

    auto out = NewMem();
    o->Write(out.get());
    CGVKCurves back(&drawing);
    // The written record is wrapped unchanged into a container of one, because Load reads
    // containers and not single records.
    auto in = MemOf(Block({Bytes().Raw(BytesOf(*out))}).s);
    ASSERT_TRUE(back.Load(in.get(), FALSE, TRUE, FALSE, FALSE));
    ASSERT_EQ(back.GetSize(), 1);
    EXPECT_EQ(back.GetAt(0)->GetBlockInsertData()->attributes->GetSize(), 2) << "both stored";

    CGVKCurves exploded(&drawing);
    // Given a container, the call puts the content there instead of into the insert's own one.
    // Attributes then arrive as attribute objects, not as texts, and the invisible one comes too.
    o->ExpandBlockInsert(&exploded, -1, -1, -1, -1, nullptr);
    ASSERT_EQ(CountOfType(exploded, CAD_OBJ_ATTRIBUTE), 2) << "both exploded";
    for (CCadObject* a : exploded)
    {
        if (a->type == CAD_OBJ_ATTRIBUTE)
        {
            // AddAttribute had set the flag to 1, so 0 here shows that exploding changes it on the
            // way out.
            EXPECT_EQ(a->GetAttributeData()->useValue, 0) << "exploded attributes show their tags";
        }
    }
}

TEST_F(BlockInsertTest, ExplodeTurnsByBlockIntoTheInsertsProperties)
{
    const int layer = drawing.GetLayers()->Add(CCadLayer("Red"), FALSE);
    drawing.GetLayers()->GetAt(layer)->color = 5;
    struct Case
    {
        short insertColor;
        short insertLayer;
        short expected;
    };
    // Colour -2 means ByBlock and -1 ByLayer. An insert with colour 3 hands on 3; a ByBlock insert
    // has no block around it to ask and gives 7; a ByLayer insert on "Red" gives that layer's
    // colour, 5.
    const Case cases[] = {{3, 0, 3}, {-2, 0, 7}, {-1, static_cast<short>(layer), 5}};
    CCadBlock* b = Define(drawing, "ByBlock");
    b->objects->GetAt(0)->color = -2;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.insertColor);
        CCadObject* o = Insert(drawing, *b, 0, 0);
        o->color = c.insertColor;
        o->layer = c.insertLayer;
        CGVKCurves out(&drawing);
        o->ExpandBlockInsert(&out, -1, -1, -1, -1, nullptr);
        ASSERT_EQ(out.GetSize(), 1);
        EXPECT_EQ(out.GetAt(0)->color, c.expected);
        o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
        // The same insert expanded into its own container keeps -2, so a later change of the
        // insert's colour needs no new expansion.
        EXPECT_EQ(o->GetInsertContainer()->GetAt(0)->color, -2) << "drawn copies resolve it when drawn";
    }
}

TEST_F(BlockInsertTest, NestedInsertPassesItsOwnColourToItsByBlockContent)
{
    CCadBlock* inner = Define(drawing, "Inner");
    inner->objects->GetAt(0)->color = -2;
    // Made without a line of its own, so that entity 0 of the expansion is the line from Inner.
    CCadBlock* outer = drawing.GetBlocks()->AddNew(&drawing, "Outer");
    CCadObject* nested = outer->objects->AddNew();
    VERTEX at, offset;
    nested->SetBlockInsert(*inner, outer->objects.get(), at, offset, 1, 1, 0);
    struct Case
    {
        short nestedColor;
        short drawnColor;
    };
    // A ByBlock nested insert leaves it to the top insert, when drawn.
    for (const Case& c : {Case{3, 3}, Case{-2, -2}})
    {
        SCOPED_TRACE(c.nestedColor);
        nested->color = c.nestedColor;
        CCadObject* top = Insert(drawing, *outer, 0, 0);
        // Differs from both expected results, so a top colour resolved too early, during
        // expansion, would show up as 1.
        top->color = 1;
        ASSERT_EQ(top->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr), 1);
        EXPECT_EQ(top->GetInsertContainer()->GetAt(0)->color, c.drawnColor);
    }
}

TEST_F(BlockInsertTest, InsertIsHitThroughItsMembersNotItsExtents)
{
    // An L of two lines: the corner of its box away from both lines is inside the extents.
    CCadBlock* b = Define(drawing, "L", 0, 0, 10, 0);
    CCadObject* up = b->objects->AddNew();
    up->type = CAD_OBJ_LINE;
    up->SetLineSegment(0, 0, 0, 10);
    CCadObject* o = Insert(drawing, *b, 0, 0);
    struct Case
    {
        double x, y;
        bool hit;
    };
    // With a tolerance of 0.1 the first two points lie 0.05 from a line. (9, 9) is within the 10
    // by 10 box but 9 away from both lines, and (20, 20) is outside altogether.
    const Case cases[] = {{5, 0.05, true}, {0.05, 5, true}, {9, 9, false}, {20, 20, false}};
    for (const Case& c : cases)
        EXPECT_EQ(o->HitTest(c.x, c.y, 0.1, FALSE) != FALSE, c.hit) << c.x << ", " << c.y;
}

TEST_F(BlockInsertTest, CopyingAnInsertBringsTheDefinitionsItUses)
{
    struct Case
    {
        const char* name;
        bool targetHasA;
    };
    for (const Case& c : {Case{"into an empty drawing", false}, Case{"over an existing A", true}})
    {
        SCOPED_TRACE(c.name);
        CGVKCurves source;
        CCadBlock* bDef = Define(source, "B");
        const int layer = source.GetLayers()->Add(CCadLayer("Fuselage"), FALSE);
        bDef->objects->GetAt(0)->layer = static_cast<short>(layer);
        CCadBlock* aDef = Define(source, "A", 0, 0, 5, 5);
        CCadObject* nested = aDef->objects->AddNew();
        VERTEX at, offset;
        nested->SetBlockInsert(*bDef, aDef->objects.get(), at, offset, 1, 1, 0);
        CCadObject* insert = Insert(source, *aDef, 0, 0);

        CGVKCurves target;
        // The target's A has one line where the source's has a line and an insert, so the size
        // alone tells which of the two is in the table afterwards.
        if (c.targetHasA)
            Define(target, "A", 0, 0, 7, 0);
        target.AddCopy(insert, nullptr, kKeepLayer);
        CCadBlock* a = target.GetBlocks()->Find("A");
        ASSERT_NE(a, nullptr);
        if (c.targetHasA)
        {
            ASSERT_EQ(a->objects->GetSize(), 1) << "the receiving drawing's A stays";
            // Since the existing A is kept, nothing in the target needs B, and it must not be
            // brought in.
            EXPECT_EQ(target.GetBlocks()->Find("B"), nullptr);
            continue;
        }
        EXPECT_EQ(a->objects->GetSize(), 2);
        CCadBlock* b = target.GetBlocks()->Find("B");
        ASSERT_NE(b, nullptr) << "A holding B brings both";
        const CCadObject* line = b->objects->GetAt(0);
        // The index is resolved in the target's layer table, where "Fuselage" may have another
        // number than in the source; copying the bare index would point at the wrong layer.
        EXPECT_EQ(target.GetLayers()->GetAt(line->layer)->name, "Fuselage") << "its layer came along";
        CCadObject* copy = target.GetAt(0);
        // One line from A and one from the nested B. Getting both means that the copy finds its
        // definitions in the target's own table.
        EXPECT_EQ(copy->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr), 2) << "bound to the target";
    }
}

TEST_F(BlockInsertTest, CopiedInsertOutlivesTheDrawingItCameFrom)
{
    CGVKCurves target;
    {
        // The source lives only in this scope and is destroyed before the copy is used, so a
        // reference kept into its tables would dangle from here on.
        CGVKCurves source;
        CCadBlock* b = Define(source, "Gone");
        CCadObject* o = Insert(source, *b, 0, 0);
        AddAttribute(o, "T", "kept", 0);
        target.AddCopy(o, nullptr, kKeepLayer);
    }
    // The copy and its attributes index the target's tables only.
    target.AddCopy(target.GetAt(0), nullptr, kKeepLayer);
    // Visits the copy from the source and the copy made of that copy. Each gives 2 entities: the
    // line of the block and the text "kept".
    for (CCadObject* o : target)
    {
        ASSERT_EQ(o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr), 2);
        EXPECT_EQ(CountOfType(*o->GetInsertContainer(), CAD_OBJ_TEXT), 1);
    }
}

TEST_F(BlockInsertTest, ImportStopsPastFiftyNestedDefinitions)
{
    struct Case
    {
        int levels;
        int result;
    };
    for (const Case& c : {Case{50, 1}, Case{51, 0}})
    {
        SCOPED_TRACE(c.levels);
        CGVKCurves source;
        // Definition i holds an insert of definition i + 1; the last one a line.
        std::vector<CCadBlock*> defs;
        // Makes levels + 1 definitions up front, because definition i needs its successor to exist
        // when its insert is set. The three-digit names keep the table's name order equal to the
        // nesting order.
        for (int i = 0; i <= c.levels; ++i)
            defs.push_back(source.GetBlocks()->AddNew(&source, FormatString("N%03d", i)));
        // The name exists already, so Define falls back to finding it and only adds the line.
        Define(source, FormatString("N%03d", c.levels));
        for (int i = 0; i < c.levels; ++i)
        {
            CCadObject* o = defs[i]->objects->AddNew();
            VERTEX at, offset;
            o->SetBlockInsert(*defs[i + 1], defs[i]->objects.get(), at, offset, 1, 1, 0);
        }
        CGVKCurves target;
        // Starting at the outermost definition, 50 inserts have to be followed for the first case
        // and succeed; the 51st in the second case makes the import return 0.
        EXPECT_EQ(target.ImportBlockDefinition(defs[0], 0, 0), c.result);
        EXPECT_GE(target.GetBlocks()->GetSize(), kMaxBlockImportNesting) << "what was imported stays";
    }
}

TEST_F(BlockInsertTest, NestedInsertOfAnUnknownBlockIsDroppedFromTheImport)
{
    CGVKCurves source;
    CCadBlock* a = Define(source, "A");
    // A definition that was never added to the source's table. The insert can be set from it, but
    // the import finds no block called "Ghost" there.
    CCadBlock ghost(&source);
    ghost.name = "Ghost";
    CCadObject* o = a->objects->AddNew();
    VERTEX at, offset;
    o->SetBlockInsert(ghost, a->objects.get(), at, offset, 1, 1, 0);
    CGVKCurves target;
    // The import still counts as successful; only the insert is left behind, and A arrives with
    // its one line.
    EXPECT_EQ(target.ImportBlockDefinition(a, 0, 0), 1);
    ASSERT_NE(target.GetBlocks()->Find("A"), nullptr);
    EXPECT_EQ(target.GetBlocks()->Find("A")->objects->GetSize(), 1);
}
} // namespace
