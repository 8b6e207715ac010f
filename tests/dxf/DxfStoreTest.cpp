// The DXF drawing store: ids, refusals, lookups, walks, growth and the anonymous blocks
// of dimensions.
#include "dxf/DxfDrawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace
{

// Drives the drawing store through its handle functions and checks what comes back. A test makes
// its own Store, which owns one handle from construction to destruction, fills zeroed records
// through small helpers, and adds them; an add answers the new id, or 0 when refused. Lookups take
// a record that is both question and answer: the caller sets a name or id in it and the store
// overwrites it with the match. Expected ids follow from the order of the adds, so inserting an
// add in the middle of a test shifts later numbers.
struct Store
{
    HDXF h = DxfCreateDrawing();
    ~Store() { DxfDestroyDrawing(h); }
};

// The record starts zeroed, so a field not set here reaches the store as 0, and the copy is
// bounded by the size of the name field.
int32_t addLtype(HDXF h, const char* name)
{
    DXF_LTYPE t{};
    DxfCopyString(t.name, name, sizeof t.name);
    return DxfAddTableEntry(h, DXF_TABLE_LTYPE, &t);
}

// A linetype id of 0 is accepted even while the linetype table is empty, which lets tests add
// layers without preparing one; another id must belong to a linetype already added.
int32_t addLayer(HDXF h, const char* name, int32_t ltypeId = 0)
{
    DXF_LAYER l{};
    DxfCopyString(l.name, name, sizeof l.name);
    l.color = 7;
    l.on = 1;
    l.ltypeId = ltypeId;
    return DxfAddTableEntry(h, DXF_TABLE_LAYER, &l);
}

int32_t addBlock(HDXF h, const char* name)
{
    DXF_BLOCK b{};
    DxfCopyString(b.name, name, sizeof b.name);
    return DxfAddBlock(h, &b);
}

// Leaves the id at 0, since the store hands out its own. The kind is passed through unchecked, so
// a test can also build a head the store must refuse.
DXF_ENTITY headOf(int16_t kind, int32_t layer = 0)
{
    DXF_ENTITY e{};
    e.kind = kind;
    e.layerId = layer;
    e.color = DXF_COLOR_BYLAYER;
    e.lineweight = -1;
    return e;
}

// Block 0 is the main list, the one the entity lookups walk when given a null block name. The
// value x marks the line: 3 gives a line from (3, 0) to (4, 1), so reading start.x back tells
// which add it came from.
int32_t addLine(HDXF h, int32_t block, double x)
{
    DXF_ENTITY e = headOf(DXF_LINE);
    DXF_LINE_DATA d{{x, 0, 0}, {x + 1, 1, 0}};
    return DxfAddEntity(h, block, &e, &d);
}

TEST(DxfStore, OneCounterGivesIdsToRecordsBlocksAndEntities)
{
    Store s;
    ASSERT_TRUE(s.h);
    EXPECT_EQ(DxfIsValid(s.h), 1);
    // A new drawing numbers from 16. Layer, block, main-list line, block line and linetype then
    // take 16 to 20 in turn, so an id is unique across kinds and not just within one table.
    EXPECT_EQ(addLayer(s.h, "A"), 16);
    EXPECT_EQ(addBlock(s.h, "B"), 17);
    EXPECT_EQ(addLine(s.h, 0, 0), 18);
    // 17 is the id block B received two lines up; an entity is put into a block by that id.
    EXPECT_EQ(addLine(s.h, 17, 0), 19);
    EXPECT_EQ(addLtype(s.h, "L"), 20);
}

TEST(DxfStore, RefusesWhatTheTablesCannotHold)
{
    Store s;
    // Added first because the layer Walls refers to it by id, and because a later case needs its
    // name to be taken.
    const int32_t dashed = addLtype(s.h, "Dashed");
    // The adds are wrapped in functions so that they run in the loop below, one after another on
    // the same store, and a failure is reported with its description.
    struct Case
    {
        const char* what;
        int kind;
        std::function<int32_t()> add;
    };
    ASSERT_NE(addLayer(s.h, "Walls", dashed), 0);
    const Case cases[] = {
        {"linetype id not in the table", DXF_TABLE_LAYER, [&] { return addLayer(s.h, "Other", 9999); }},
        {"layer name differing only in case", DXF_TABLE_LAYER, [&] { return addLayer(s.h, "wALLS"); }},
        {"linetype name differing only in case", DXF_TABLE_LTYPE, [&] { return addLtype(s.h, "DASHED"); }},
        {"block name differing only in case", 0,
         [&]
         {
             // The first add is meant to succeed and its id is dropped; the refusal under test is
             // that of the second.
             addBlock(s.h, "Part");
             return addBlock(s.h, "PART");
         }},
        {"dimension style without its text style", DXF_TABLE_DIMSTYLE,
         [&]
         {
             // 4242 belongs to no text style in this store, so the reference cannot be resolved
             // and the style is refused.
             DXF_DIMSTYLE d{};
             std::strcpy(d.name, "ISO");
             d.styleId = 4242;
             return DxfAddTableEntry(s.h, DXF_TABLE_DIMSTYLE, &d);
         }},
        {"unknown table kind", 0,
         [&]
         {
             DXF_LAYER l{};
             return DxfAddTableEntry(s.h, 64, &l);
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.add(), 0) << c.what;
    // Still 1: a refused add leaves nothing behind in the table.
    EXPECT_EQ(DxfTableCount(s.h, DXF_TABLE_LAYER), 1);
    // The name goes in as the key in lower case and comes back as it was stored, together with the
    // other fields of the layer.
    DXF_LAYER found{};
    std::strcpy(found.name, "walls");
    EXPECT_NE(DxfFindTableEntry(s.h, DXF_TABLE_LAYER, DXF_FIND_BYNAME, &found), 0);
    EXPECT_STREQ(found.name, "Walls");
    EXPECT_EQ(found.ltypeId, dashed);
}

TEST(DxfStore, TablesHaveNoFixedCapacity)
{
    Store s;
    char name[32];
    for (int i = 0; i < 200; ++i)
    {
        // Names must differ in every round, as a repeated one would be refused and the add would
        // answer 0.
        std::snprintf(name, sizeof name, "LT%d", i);
        ASSERT_NE(addLtype(s.h, name), 0) << i;
    }
    for (int i = 0; i < 500; ++i)
    {
        std::snprintf(name, sizeof name, "Layer%d", i);
        ASSERT_NE(addLayer(s.h, name), 0) << i;
    }
    for (int i = 0; i < 5000; ++i)
    {
        std::snprintf(name, sizeof name, "Block%d", i);
        ASSERT_NE(addBlock(s.h, name), 0) << i;
    }
    EXPECT_EQ(DxfTableCount(s.h, DXF_TABLE_LAYER), 500);
    EXPECT_EQ(DxfTableCount(s.h, DXF_TABLE_LTYPE), 200);
    EXPECT_EQ(DxfBlockCount(s.h), 5000);
    // Block indexes count from 0 in the order of adding, so the last of 5000 is 4999. The
    // lower-case query also shows that the search ignores case.
    EXPECT_EQ(DxfBlockIndexByName(s.h, "block4999"), 4999);
    DXF_LAYER l{};
    std::strcpy(l.name, "LAYER499");
    EXPECT_NE(DxfFindTableEntry(s.h, DXF_TABLE_LAYER, DXF_FIND_BYNAME, &l), 0);
}

TEST(DxfStore, TableCursorsWalkBothWaysAndContextsKeepTheirOwn)
{
    Store s;
    addLayer(s.h, "A");
    addLayer(s.h, "B");
    addLayer(s.h, "C");
    DXF_LAYER l{};
    // A cursor held by the caller. Calls that leave out the last argument move the cursor inside
    // the store instead.
    DxfContext mine;
    EXPECT_NE(DxfFindTableEntry(s.h, DXF_TABLE_LAYER, DXF_FIND_FIRST, &l, &mine), 0);
    EXPECT_STREQ(l.name, "A");
    // A walk of the store's own cursor does not move this one.
    DxfFindTableEntry(s.h, DXF_TABLE_LAYER, DXF_FIND_LAST, &l);
    EXPECT_STREQ(l.name, "C");
    // This cursor still stands on A, so next is B, although the store's own cursor has meanwhile
    // gone to C.
    EXPECT_NE(DxfFindTableEntry(s.h, DXF_TABLE_LAYER, DXF_FIND_NEXT, &l, &mine), 0);
    EXPECT_STREQ(l.name, "B");
    // Back to the store's cursor: from C to B, then forward to C, and a further step past the end
    // answers 0.
    EXPECT_NE(DxfFindTableEntry(s.h, DXF_TABLE_LAYER, DXF_FIND_PREV, &l), 0);
    EXPECT_STREQ(l.name, "B");
    EXPECT_NE(DxfFindTableEntry(s.h, DXF_TABLE_LAYER, DXF_FIND_NEXT, &l), 0);
    EXPECT_EQ(DxfFindTableEntry(s.h, DXF_TABLE_LAYER, DXF_FIND_NEXT, &l), 0);
    // Kind 0 by name searches all four tables.
    addLtype(s.h, "ZigZag");
    // With the kind unknown beforehand, the key is set through the common head; the match is then
    // read through the linetype member.
    DXF_TABLE_RECORD any{};
    std::strcpy(any.head.name, "zigzag");
    EXPECT_NE(DxfFindTableEntry(s.h, DXF_TABLE_ALL, DXF_FIND_BYNAME, &any), 0);
    EXPECT_STREQ(any.ltype.name, "ZigZag");
}

TEST(DxfStore, EntityWalks)
{
    Store s;
    DXF_ENTITY e;
    DXF_ENTITY_DATA d;
    EXPECT_EQ(DxfFindEntity(s.h, nullptr, &e, &d, DXF_FIND_NEXT), 0) << "next on an empty list";
    EXPECT_EQ(DxfFindEntity(s.h, nullptr, &e, &d, DXF_FIND_FIRST), 0);
    const int32_t first = addLine(s.h, 0, 1);
    const int32_t second = addLine(s.h, 0, 2);
    const int32_t third = addLine(s.h, 0, 3);
    // These walks share the position kept in the store. After the last entity, next answers 0, and
    // asking for the first starts the walk afresh.
    EXPECT_EQ(DxfFindEntity(s.h, nullptr, &e, &d, DXF_FIND_LAST), third);
    EXPECT_EQ(d.line.start.x, 3);
    EXPECT_EQ(DxfFindEntity(s.h, nullptr, &e, &d, DXF_FIND_NEXT), 0) << "last then next";
    EXPECT_EQ(DxfFindEntity(s.h, nullptr, &e, &d, DXF_FIND_FIRST), first);
    EXPECT_EQ(DxfFindEntity(s.h, nullptr, &e, &d, DXF_FIND_NEXT), second);
    // For a lookup by id the wanted id is placed in the head beforehand. Earlier calls overwrote
    // e, so it has to be set again before each such lookup.
    e.id = third;
    int64_t pos = -1;
    EXPECT_EQ(DxfFindEntity(s.h, nullptr, &e, &d, DXF_FIND_BYID, &pos), third);
    // The third line was the last one added to the main list, so its reported position must be the
    // end position the store keeps.
    EXPECT_EQ(pos, DxfMainLastPosition(s.h));
    e.id = 12345;
    EXPECT_EQ(DxfFindEntity(s.h, nullptr, &e, &d, DXF_FIND_BYID), 0);
    EXPECT_EQ(DxfFindEntity(s.h, "nosuchblock", &e, &d, DXF_FIND_FIRST), 0);
    EXPECT_EQ(addLine(s.h, 4242, 0), 0) << "unknown block";
    // Kind 4 is refused whatever the data holds; d merely carries what earlier lookups left in it.
    DXF_ENTITY bad = headOf(4);
    EXPECT_EQ(DxfAddEntity(s.h, 0, &bad, &d), 0) << "unknown kind";
}

TEST(DxfStore, ListsGrowPastTheirFirstBufferAndKeepOrder)
{
    Store s;
    const int32_t block = addBlock(s.h, "Big");
    constexpr int kCount = 20000; // several times the first 64 KB
    // Adding alternately makes both lists grow in step, so a mix-up while one is enlarged would
    // show. The block's lines carry negative x to tell the two apart.
    for (int i = 0; i < kCount; ++i)
    {
        ASSERT_NE(addLine(s.h, 0, i), 0);
        ASSERT_NE(addLine(s.h, block, -i), 0);
    }
    DXF_ENTITY e;
    DXF_ENTITY_DATA d;
    int i = 0;
    // -1 is the back link expected in the first entity; from then on prev holds the position
    // reported for the entity just read.
    int64_t prev = -1, pos = -1;
    // The loop ends when a lookup answers id 0. The counter is raised after each lookup, so it
    // equals the value expected in the body and, at the end, the number of entities read.
    for (int32_t id = DxfFindEntity(s.h, nullptr, &e, &d, DXF_FIND_FIRST, &pos); id;
         id = DxfFindEntity(s.h, nullptr, &e, &d, DXF_FIND_NEXT, &pos), ++i)
    {
        ASSERT_EQ(d.line.start.x, i);
        ASSERT_EQ(e.prevPos, prev);
        prev = pos;
    }
    EXPECT_EQ(i, kCount);
    EXPECT_EQ(DxfEntityCount(s.h, block), kCount);
    // The block took 16 and the lines follow in pairs. Round i gives 17 + 2i to the main list and
    // 18 + 2i to the block, so the last round, 19999, ends at 40016.
    EXPECT_EQ(DxfFindEntity(s.h, "big", &e, &d, DXF_FIND_LAST), 16 + 2 * kCount);
    EXPECT_EQ(d.line.start.x, -(kCount - 1));
}

TEST(DxfStore, ArraysAreCopiedIntoTheStore)
{
    Store s;
    DXF_VERTEX v[3] = {{1, 2, 0, 0.5}, {3, 4, 0, 0}, {5, 6, 0, 0}};
    DXF_ENTITY e = headOf(DXF_POLYLINE);
    DXF_POLYLINE_DATA p{};
    p.vertices = v;
    p.count = 3;
    ASSERT_NE(DxfAddEntity(s.h, 0, &e, &p), 0);
    // Changed after the add and before the lookup: a store that had kept the caller's pointer
    // would now return 99 instead of 1.
    v[0].x = 99; // the caller's array is its own
    DXF_ENTITY_DATA d;
    ASSERT_NE(DxfFindEntity(s.h, nullptr, &e, &d, DXF_FIND_FIRST), 0);
    ASSERT_EQ(d.polyline.count, 3);
    EXPECT_EQ(d.polyline.vertices[0].x, 1);
    EXPECT_EQ(d.polyline.vertices[0].bulge, 0.5);
    EXPECT_NE(d.polyline.vertices, v);
}

TEST(DxfStore, DimensionsWithoutABlockGetNumberedAnonymousBlocks)
{
    Store s;
    DXF_STYLE st{};
    std::strcpy(st.name, "STANDARD");
    // The text style has to go in before the dimension style, which is refused when its styleId
    // names no style.
    const int32_t style = DxfAddTableEntry(s.h, DXF_TABLE_STYLE, &st);
    auto ds = std::make_unique<DXF_DIMSTYLE>();
    std::strcpy(ds->name, "ISO");
    ds->styleId = style;
    const int32_t dimstyle = DxfAddTableEntry(s.h, DXF_TABLE_DIMSTYLE, ds.get());
    ASSERT_NE(dimstyle, 0);
    // Numbering starts at 1 in a new drawing and rises by one for each dimension that arrives
    // without a block name.
    const char* expected[] = {"*D1", "*D2"};
    for (const char* name : expected)
    {
        DXF_ENTITY e = headOf(DXF_DIMENSION);
        auto d = std::make_unique<DXF_DIMENSION_DATA>();
        d->dimstyleId = dimstyle;
        ASSERT_NE(DxfAddEntity(s.h, 0, &e, d.get()), 0);
        // Index 0 is a valid answer, the one for *D1, so the check is for not negative.
        EXPECT_GE(DxfBlockIndexByName(s.h, name), 0) << name;
    }
    DXF_BLOCK b{};
    std::strcpy(b.name, "*D2");
    ASSERT_NE(DxfFindBlock(s.h, DXF_FIND_BYNAME, &b), 0);
    // Bit 1 of a DXF block's flags marks an anonymous block, one made by a program and not named
    // by a user.
    EXPECT_EQ(b.flags, 1);
    // Without a known style no block is made.
    DXF_ENTITY e = headOf(DXF_DIMENSION);
    auto d = std::make_unique<DXF_DIMENSION_DATA>();
    // The dimension itself is still stored although 777 names no style; the block count stays at
    // the two made above.
    d->dimstyleId = 777;
    ASSERT_NE(DxfAddEntity(s.h, 0, &e, d.get()), 0);
    EXPECT_EQ(DxfBlockCount(s.h), 2);
}

TEST(DxfStore, AnonymousNumbersAreParsedWithABound)
{
    // The number is the run of digits after *D and stops at the first other character, so *D7A
    // gives 7. Nine digits fit an int32_t; the run of twenty does not and gives -1 instead of a
    // wrapped value.
    struct Case
    {
        const char* name;
        int32_t number;
    } cases[] = {{"*D1", 1},
                 {"*D12", 12},
                 {"*D", -1},
                 {"*Dx", -1},
                 {"*D999999999", 999999999},
                 {"*D99999999999999999999", -1},
                 {"", -1},
                 {"*D7A", 7}};
    for (const Case& c : cases)
        EXPECT_EQ(DxfAnonymousNumber(c.name), c.number) << c.name;
    Store s;
    DxfRaiseAnonymous(s.h, 12);
    // The last number can be raised but not lowered: 5 after 12 leaves 12, so a later block cannot
    // reuse a number already taken.
    DxfRaiseAnonymous(s.h, 5);
    EXPECT_EQ(DxfLastAnonymous(s.h), 12);
}

TEST(DxfStore, CopiesAreBoundedByTheField)
{
    char small[8];
    // Filled without a terminator, so the string comparison below holds only if the copy writes
    // one itself: seven characters and a zero in eight bytes.
    std::memset(small, 'x', sizeof small);
    DxfCopyString(small, "a long name that does not fit", sizeof small);
    EXPECT_STREQ(small, "a long ");
    DxfCopyString(small, nullptr, sizeof small);
    EXPECT_STREQ(small, "a long ") << "a null source leaves the field";
    // An unterminated name from a caller is cut at 511 characters.
    DXF_LAYER l{};
    // The whole field is filled, leaving no zero to mark the end of the name; the store must not
    // read on into the fields behind it.
    std::memset(l.name, 'N', sizeof l.name);
    Store s;
    ASSERT_NE(DxfAddTableEntry(s.h, DXF_TABLE_LAYER, &l), 0);
    DXF_LAYER out{};
    ASSERT_NE(DxfFindTableEntry(s.h, DXF_TABLE_LAYER, DXF_FIND_FIRST, &out), 0);
    EXPECT_EQ(std::strlen(out.name), size_t(DXF_NAME_SIZE - 1));
}

} // namespace

// Texts and names are stored at their length: every field comes back whole, the rest of
// each field zero, and the records after a short one stay in their places.
TEST(DxfStore, TextsAtTheirLengthComeBackWhole)
{
    Store s;
    const std::string longText(DXF_TEXT_SIZE + 100, 'x');
    DXF_ENTITY t = headOf(DXF_TEXT);
    auto text = std::make_unique<DXF_TEXT_DATA>();
    // Every byte is made non-zero first, so the field holds leftovers behind the terminator of the
    // one-letter text, as a caller's reused buffer would.
    std::memset(text.get(), 0x5a, sizeof *text);
    std::strcpy(text->text, "A");
    text->height = 2.5;
    text->styleId = 7;
    ASSERT_NE(DxfAddEntity(s.h, 0, &t, text.get()), 0);
    // The source is 100 characters longer than the field, so DXF_TEXT_SIZE - 1 of them are kept.
    // This long record directly follows the short one.
    DxfCopyString(text->text, longText.c_str(), DXF_TEXT_SIZE);
    ASSERT_NE(DxfAddEntity(s.h, 0, &t, text.get()), 0);
    DXF_ENTITY in = headOf(DXF_INSERT);
    DXF_INSERT_DATA ins{};
    ins.scale[0] = 3.0;
    // No block DOOR exists here. The insert is stored all the same, with its name and the -1
    // unchanged.
    ins.blockId = -1;
    std::strcpy(ins.blockName, "DOOR");
    ASSERT_NE(DxfAddEntity(s.h, 0, &in, &ins), 0);
    DXF_ENTITY dm = headOf(DXF_DIMENSION);
    auto dim = std::make_unique<DXF_DIMENSION_DATA>();
    std::memset(dim.get(), 0, sizeof *dim);
    std::strcpy(dim->blockName, "*D4");
    std::strcpy(dim->dimstyleName, "ISO-25");
    std::strcpy(dim->text, "<> mm");
    // A different text in each slot, T0, T1 and so on, shows up a slot that is lost or moved when
    // the texts are packed one after another.
    for (int i = 0; i < DXF_DIM_TEXTS; ++i)
        std::snprintf(dim->vars.texts[i], DXF_NAME_SIZE, "T%d", i);
    dim->vars.reals[3] = 4.5;
    dim->vars.ints[25] = 9;
    dim->type = 1;
    ASSERT_NE(DxfAddEntity(s.h, 0, &dm, dim.get()), 0);
    // A plain line after the records of varying length: it is found where expected only if the
    // lengths of all those before it are right.
    addLine(s.h, 0, 8.0);

    DXF_ENTITY head;
    auto out = std::make_unique<DXF_ENTITY_DATA>();
    ASSERT_NE(DxfFindEntity(s.h, nullptr, &head, out.get(), DXF_FIND_FIRST), 0);
    EXPECT_STREQ(out->text.text, "A");
    EXPECT_EQ(out->text.height, 2.5);
    EXPECT_EQ(out->text.styleId, 7);
    // Index 0 is the letter and 1 its terminator, both covered by the string comparison above, so
    // the zero check starts at 2.
    for (int i = 2; i < DXF_TEXT_SIZE; ++i)
        ASSERT_EQ(out->text.text[i], 0) << i;
    ASSERT_NE(DxfFindEntity(s.h, nullptr, &head, out.get(), DXF_FIND_NEXT), 0);
    EXPECT_EQ(std::string(out->text.text), longText.substr(0, DXF_TEXT_SIZE - 1));
    ASSERT_NE(DxfFindEntity(s.h, nullptr, &head, out.get(), DXF_FIND_NEXT), 0);
    EXPECT_STREQ(out->insert.blockName, "DOOR");
    EXPECT_EQ(out->insert.scale[0], 3.0);
    EXPECT_EQ(out->insert.blockId, -1);
    ASSERT_NE(DxfFindEntity(s.h, nullptr, &head, out.get(), DXF_FIND_NEXT), 0);
    EXPECT_STREQ(out->dimension.blockName, "*D4");
    EXPECT_STREQ(out->dimension.dimstyleName, "ISO-25");
    EXPECT_STREQ(out->dimension.text, "<> mm");
    for (int i = 0; i < DXF_DIM_TEXTS; ++i)
        EXPECT_EQ(std::string(out->dimension.vars.texts[i]), "T" + std::to_string(i));
    EXPECT_EQ(out->dimension.vars.reals[3], 4.5);
    EXPECT_EQ(out->dimension.vars.ints[25], 9);
    EXPECT_EQ(out->dimension.type, 1);
    ASSERT_NE(DxfFindEntity(s.h, nullptr, &head, out.get(), DXF_FIND_NEXT), 0);
    EXPECT_EQ(head.kind, DXF_LINE);
    EXPECT_EQ(out->line.start.x, 8.0);
    EXPECT_EQ(DxfFindEntity(s.h, nullptr, &head, out.get(), DXF_FIND_NEXT), 0);
}
