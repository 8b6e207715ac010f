// Undo history, engine-test style.
// Invariants checked throughout:
//  I1 a history holds at most maxSteps + 1 steps, and one can be undone only when it holds two;
//  I2 undo then redo gives the same entities (ids, erased marks, geometry);
//  I3 a new change empties the redo list;
//  I4 an erase mark is always 1..32767 while live entities carry 0 or a negative mark;
//  I5 an undone step deletes the entities it added exactly once (counted by destruction).
#include "DrawingTestSupport.h"

#include "core/MemSnapshot.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimLinks.h"
#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/TextStyle.h"
#include "toolpaths/Toolpath.h"

namespace
{
// Move operation of the transform steps, filled here as the geometry code fills it.
void InstallMove()
{
    // The line is rebuilt from its extents, from lower left to upper right. That keeps the
    // direction only for lines that rise from left to right, as the moved lines of these tests do;
    // a falling line would come back as the other diagonal.
    UndoEntityOps().move = [](CCadObject* o, double dx, double dy)
    {
        CRectD r;
        o->GetExtents(&r);
        o->SetLineSegment(r.left + dx, r.bottom + dy, r.right + dx, r.top + dy);
    };
}

// An entity that counts its destructions (I5).
int g_destroyed = 0;
class CountedEntity : public CCadObject
{
public:
    using CCadObject::CCadObject;
    // The counter is global and runs on across tests, so a test sets it to 0 just before the part
    // it measures.
    ~CountedEntity() override { ++g_destroyed; }
};

// Reads the left edge of the extents, which is the start x only for a line drawn from left to
// right.
double StartX(CCadObject* o)
{
    CRectD r;
    o->GetExtents(&r);
    return r.left;
}
} // namespace

class UndoTest : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        InstallMove();
        d.SetCurves("", nullptr);
    }
    // The operation table is shared by the whole process, so it goes back to its defaults, or the
    // move installed in SetUp would reach later tests. Waiting for the snapshot packs keeps that
    // work from running on past the test.
    void TearDown() override
    {
        UndoEntityOps() = CUndoEntityOps();
        WaitForSnapshotPacks();
        DrawingTest::TearDown();
    }
    // A kind 1 step holds no geometry, only the ids and the offset, with dx in value1 and dy in
    // value2. The step does not move anything itself: the caller does, with the same offset, and
    // both must agree or undo would not return to the start.
    void Move(int id, double dx)
    {
        d.BeginUndo(1);
        d.GetCurrentStep()->AddId(id);
        d.GetCurrentStep()->value1 = dx;
        d.GetCurrentStep()->value2 = 0;
        UndoEntityOps().move(d.GetCurves()->FindById(id), dx, 0);
        d.CommitUndo();
    }
    CCadDrawing d;
};

TEST_F(UndoTest, FreshHistoryThenOneMove)
{
    EXPECT_FALSE(d.undo.CanUndo()) << "I1: one initial step only";
    // This line is added without BeginUndo; the commit closes the step that is already open. The
    // move that follows is therefore a step of its own, and undoing it leaves the line in place.
    AddLine(*d.GetCurves(), 0, 0, 1, 1);
    d.CommitUndo();
    // 2.5 has an exact binary form, so the checks below can compare without a tolerance.
    Move(1, 2.5);
    ASSERT_TRUE(d.undo.CanUndo());
    d.Undo();
    EXPECT_EQ(StartX(d.GetCurves()->FindById(1)), 0.0) << "back by the exact offset";
    d.Redo();
    EXPECT_EQ(StartX(d.GetCurves()->FindById(1)), 2.5) << "I2";
}

TEST_F(UndoTest, LimitAndLoweringAndRedoEmptied)
{
    AddLine(*d.GetCurves(), 0, 0, 1, 1);
    d.CommitUndo();
    // Twelve moves are more than the history can hold. With a limit of 10 it keeps 11 steps, and
    // since the oldest cannot be undone, the loop below runs ten times.
    for (int i = 0; i < 12; ++i)
        Move(1, 1);
    int undone = 0;
    while (d.undo.CanUndo())
    {
        d.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 10) << "I1 with maxSteps 10";
    d.Redo();
    EXPECT_EQ(d.undo.GetRedoCount(), 9);
    Move(1, 1);
    EXPECT_EQ(d.undo.GetRedoCount(), 0) << "I3";
    // After the ten undos one step was left; the redo made it two and the new move three. Raising
    // the limit must not touch them.
    d.undo.SetMaxSteps(20);
    EXPECT_EQ(d.undo.GetUndoCount(), 3) << "raising keeps";
    // Three steps would fit under a limit of 5, yet lowering still drops them. Emptying does not
    // depend on how many steps are held.
    d.undo.SetMaxSteps(5);
    EXPECT_EQ(d.undo.GetUndoCount(), 0) << "lowering empties both lists";
    EXPECT_EQ(d.undo.GetRedoCount(), 0);
}

TEST_F(UndoTest, ErasesWithOlderMarks)
{
    for (int i = 0; i < 3; ++i)
        AddLine(*d.GetCurves(), i, 0, i + 1, 1);
    d.CommitUndo();
    d.GetCurves()->GetAt(0)->flags |= CADOBJ_SELECTED;
    EXPECT_EQ(d.EraseSelected(FALSE), 1);
    d.CommitUndo();
    d.Undo();
    // Undo does not clear the mark to 0 but leaves it negative, so the entity counts as live and
    // still shows that it was once erased.
    const std::int16_t older = d.GetCurves()->GetAt(0)->erased;
    EXPECT_LT(older, 0) << "an undone erase";
    // Erased again by a new step together with another entity.
    d.GetCurves()->GetAt(0)->flags |= CADOBJ_SELECTED;
    // The two entities enter this erase in different states: the first carries the negative mark
    // of the undone erase, the second was never erased. One undo has to make both live again, and
    // one redo has to erase both.
    d.GetCurves()->GetAt(1)->flags |= CADOBJ_SELECTED;
    d.EraseSelected(FALSE);
    d.CommitUndo();
    EXPECT_TRUE(d.GetCurves()->GetAt(0)->IsErased());
    EXPECT_TRUE(d.GetCurves()->GetAt(1)->IsErased());
    d.Undo();
    EXPECT_FALSE(d.GetCurves()->GetAt(0)->IsErased()) << "older mark comes back with the step";
    EXPECT_FALSE(d.GetCurves()->GetAt(1)->IsErased());
    d.Redo();
    EXPECT_TRUE(d.GetCurves()->GetAt(0)->IsErased());
    EXPECT_TRUE(d.GetCurves()->GetAt(1)->IsErased());
}

TEST_F(UndoTest, EraseSerialWrapsToOne)
{
    // The count goes 32765, 32766, 1 and leaves out 32767. Marks are stored in 16 signed bits,
    // where one more than 32767 would turn negative and read as an undone erase.
    d.eraseSerial = 32765;
    EXPECT_EQ(d.NextEraseSerial(), 32766);
    EXPECT_EQ(d.NextEraseSerial(), 1) << "I4: never 0 or below, never the mark of erases outside a step";
    // A serial already outside the usable range also restarts at 1, whether it stands at the top
    // or below zero.
    d.eraseSerial = 32767;
    EXPECT_EQ(d.NextEraseSerial(), 1);
    d.eraseSerial = -5;
    EXPECT_EQ(d.NextEraseSerial(), 1);
}

TEST_F(UndoTest, AddedEntitiesGoAndComeBackWithTheirIds)
{
    AddLine(*d.GetCurves(), 0, 0, 1, 1);
    d.CommitUndo();
    d.BeginUndo(0);
    AddLine(*d.GetCurves(), 5, 0, 6, 1);
    // The id is drawn by hand from the container's own counter, so it follows the line added just
    // before: that one is 2 and this one is 3. The checks after redo rely on these numbers.
    auto* counted = new CountedEntity(++d.GetCurves()->lastId);
    counted->type = CAD_OBJ_LINE;
    counted->SetLineSegment(7, 0, 8, 1);
    // The container owns the entity from here on, and the test must not delete it. The destruction
    // counted after the undo comes from the undo itself.
    d.GetCurves()->AddPointer(counted, FALSE);
    d.CommitUndo();
    ASSERT_EQ(d.GetCurves()->GetSize(), 3);
    g_destroyed = 0;
    d.Undo();
    EXPECT_EQ(d.GetCurves()->GetSize(), 1) << "exactly the copies";
    EXPECT_EQ(g_destroyed, 1) << "I5: the added entity is deleted once";
    d.Redo();
    ASSERT_EQ(d.GetCurves()->GetSize(), 3);
    EXPECT_EQ(d.GetCurves()->GetAt(1)->id, 2);
    EXPECT_EQ(d.GetCurves()->GetAt(2)->id, 3);
    EXPECT_EQ(StartX(d.GetCurves()->GetAt(2)), 7.0);
    // Redo builds plain entities rather than CountedEntity objects. A second round of undo and
    // redo therefore deletes its entities without raising the counter. Pointers taken before an
    // undo of such a step are dead afterwards, so the test looks its entities up again.
    d.Undo();
    d.Redo();
    EXPECT_EQ(g_destroyed, 1) << "re-added entities are ordinary ones";
}

TEST_F(UndoTest, StepWhoseEntityIsGoneBecomesInert)
{
    AddLine(*d.GetCurves(), 0, 0, 1, 1);
    AddLine(*d.GetCurves(), 3, 0, 4, 1);
    d.CommitUndo();
    d.BeginUndo(4);
    // The old state has to be saved before the line is changed, since the step stores what it
    // finds at this moment.
    d.GetCurrentStep()->SaveObject(d.GetCurves()->FindById(2), 1);
    d.GetCurves()->FindById(2)->SetLineSegment(9, 9, 10, 10);
    d.CommitUndo();
    d.GetCurves()->RemoveById(2);
    d.Undo();
    EXPECT_EQ(d.undo.GetRedoCount(), 1) << "moved to the redo list";
    EXPECT_EQ(d.GetCurves()->GetSize(), 1);
    EXPECT_EQ(StartX(d.GetCurves()->FindById(1)), 0.0) << "nothing changed";
}

TEST_F(UndoTest, ModifyRecordsSwapWithoutDrift)
{
    AddLine(*d.GetCurves(), 0, 0, 1, 1);
    d.CommitUndo();
    // Both kinds store single entities and are put through the same sequence.
    for (int kind : {4, 16})
    {
        d.BeginUndo(kind);
        d.GetCurrentStep()->SaveObject(d.GetCurves()->FindById(1), 1);
        d.GetCurves()->FindById(1)->SetLineSegment(2, 0, 3, 1);
        d.CommitUndo();
        // Undo and redo exchange the saved state with the current one, so each pass stores again
        // what the pass before put back. Three rounds with exact comparison show that nothing
        // shifts on the way.
        for (int i = 0; i < 3; ++i)
        {
            d.Undo();
            EXPECT_EQ(StartX(d.GetCurves()->FindById(1)), 0.0) << kind;
            d.Redo();
            EXPECT_EQ(StartX(d.GetCurves()->FindById(1)), 2.0) << kind;
        }
        // The last redo left the line at x 2. It goes back to x 0 so that the next kind starts
        // from the same state.
        d.GetCurves()->FindById(1)->SetLineSegment(0, 0, 1, 1);
        d.CommitUndo();
    }
}

TEST_F(UndoTest, FirstWholeChangeAfterALoadChangesNothing)
{
    AddLine(*d.GetCurves(), 0, 0, 1, 1);
    const std::string path = dir.file("u.tn1");
    ASSERT_TRUE(d.SaveFile(path.c_str(), FALSE));
    CCadDrawing loaded;
    ASSERT_TRUE(loaded.LoadFile(path.c_str(), TRUE, FALSE));
    // Undoing a whole change of kind 5 takes a stored copy of all curves from before it. After a
    // load there is none, so the line stays at 4 instead of going back to 0.
    loaded.BeginUndo(5);
    loaded.GetCurves()->FindById(1)->SetLineSegment(4, 0, 5, 1);
    loaded.CommitUndo();
    loaded.Undo();
    EXPECT_EQ(StartX(loaded.GetCurves()->FindById(1)), 4.0) << "the initial step holds no snapshot";
}

TEST_F(UndoTest, LargeBuffersOfOlderStepsArePacked)
{
    // Two hundred lines make a snapshot of well over 1000 bytes, large enough to be packed.
    for (int i = 0; i < 200; ++i)
        AddLine(*d.GetCurves(), i, 0, i + 1, 1);
    d.CommitUndo();
    d.BeginUndo(5);
    d.CommitUndo();
    d.BeginUndo(5);
    d.CommitUndo();
    d.BeginUndo(5);
    d.CommitUndo();
    // Without this wait a buffer could still be plain when it is checked below, and the test would
    // depend on timing.
    WaitForSnapshotPacks();
    // Steps are counted from the newest, so 0 is the last one committed and 2 lies two steps
    // further back.
    const CUndoStep* second = d.undo.GetUndoStep(2);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->containerSaved);
    EXPECT_GT(second->container.GetPlainLength(), 1000u);
    EXPECT_TRUE(const_cast<CUndoStep*>(second)->container.IsPacked());
    EXPECT_FALSE(d.undo.GetUndoStep(0)->container.IsPacked()) << "the newest stays plain";
    // Undo through the packed buffers.
    d.GetCurves()->FindById(1)->SetLineSegment(50, 0, 51, 1);
    // The first undo starts at the plain newest step and the second goes on into the older, packed
    // ones. All 200 lines must come out of the packed form.
    d.Undo();
    d.Undo();
    EXPECT_EQ(d.GetCurves()->GetSize(), 200);
}

TEST_F(UndoTest, ToolpathStepsRestoreTheList)
{
    CCamDrawing p;
    p.SetCurves("", nullptr);
    // The name is set before the step begins, so it belongs to the state that undo returns to.
    p.toolpaths.AddNew()->Name = "before";
    p.BeginCamUndo(19);
    // The step changes an existing toolpath and also lengthens the list. Undo has to put back both
    // the name and the count of 1. The checks fetch the toolpath by index each time, so they hold
    // no pointer across an undo or redo.
    p.toolpaths.GetAt(0)->Name = "after";
    p.toolpaths.AddNew();
    p.CommitUndo();
    p.Undo();
    ASSERT_EQ(p.toolpaths.GetSize(), 1);
    EXPECT_EQ(p.toolpaths.GetAt(0)->Name, "before");
    p.Redo();
    ASSERT_EQ(p.toolpaths.GetSize(), 2);
    EXPECT_EQ(p.toolpaths.GetAt(0)->Name, "after");
}

namespace
{
// The state of a caller that wants it carried through the history. The manager keeps copies made
// by Clone and writes them back into the caller's own object through CopyFrom.
struct Record : CUndoCallerRecord
{
    int value = 0;
    std::unique_ptr<CUndoCallerRecord> Clone() const override { return std::make_unique<Record>(*this); }
    // The cast is unchecked, so one history may only ever be given records of this one type.
    void CopyFrom(const CUndoCallerRecord& o) override { value = static_cast<const Record&>(o).value; }
};
} // namespace

TEST_F(UndoTest, CallerRecordSteps)
{
    CUndoManager m(10);
    Record r;
    CGVKCurves c;
    auto step = std::make_unique<CUndoStep>();
    step->initial = 1;
    // Push closes the step it is given and returns the next open one, whose kind is set before it
    // is pushed in turn. The record is handed over at each push: 0 with the initial step, then 1,
    // then 2.
    auto next = m.Push(&c, std::move(step), nullptr, &r);
    r.value = 1;
    next->kind = 20;
    next = m.Push(&c, std::move(next), nullptr, &r);
    r.value = 2;
    next->kind = 20;
    next = m.Push(&c, std::move(next), nullptr, &r);
    // This value is never pushed. Undo goes back to 2, the value at the last push, and has to keep
    // the 5 so that redo can return it.
    r.value = 5;
    m.Undo(&c, nullptr, &r);
    EXPECT_EQ(r.value, 2) << "kind 20 restores the copy stored when the step closed";
    m.Redo(&c, nullptr, &r);
    EXPECT_EQ(r.value, 5) << "and redo the state it replaced";
}

namespace
{
CTextStyle NamedStyle(const char* name, float height)
{
    CTextStyle s;
    s.name = name;
    s.fontName = "DejaVu Sans";
    s.height = height;
    s.widthFactor = 1.0f;
    return s;
}

// Adds a filled square of side 10 to the curves, which own it; callers only borrow the pointer.
// The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
CCadObject* AddRegion(CGVKCurves& c)
{
    CCadObject outline;
    MakePolyline(&outline, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    CCadObject* r = c.AddNew();
    EXPECT_TRUE(r->SetRegionFrom(outline, TRUE, FALSE, FALSE));
    return r;
}
} // namespace

// Kind 6 over region fills, text styles and dimension styles: undo puts every recorded
// old value back, redo applies the new values, and the record made first wins.
TEST_F(UndoTest, PropertyStepsCarryFillsAndStyles)
{
    CGVKCurves& c = *d.GetCurves();
    CHatchPattern cross;
    cross.name = "Cross";
    d.GetCurves()->GetHatches()->Add(cross);
    CCadObject* region = AddRegion(c);
    region->SetRegionFillColor(3);
    region->SetRegionTransparency(20);
    CCadObject* text = c.AddNew();
    text->SetText("abc", VERTEX{0, 0, 1}, 0, 0, 2, 5, NamedStyle("Old", 5));
    CDimStyle oldDim;
    oldDim.name = "OldDim";
    oldDim.textStyle = NamedStyle("DimOld", 2.5f);
    CCadObject* dim = c.AddNew();
    LinearDimParams p;
    p.first = VERTEX{0, 0, 1};
    p.second = VERTEX{10, 0, 1};
    p.placement = VERTEX{5, 5, 1};
    p.style = &oldDim;
    SetLinearDim(*dim, p);
    d.CommitUndo();

    d.BeginUndo(6);
    CUndoStep* step = d.GetCurrentStep();
    // The records are filled by hand with the values set above: colour 3, transparency 20 and, as
    // no hatch was set, index -1.
    CUndoPropertyRecord r;
    r.id = region->id;
    r.fillColor = 3;
    r.fillTransparency = 20;
    r.hatch = -1;
    // New records go in at the front, so a walk from the front meets the oldest last. The colour 9
    // added below is applied first and then overwritten by this 3.
    step->propertyChanges.push_front(r);
    CUndoPropertyRecord t;
    t.id = text->id;
    // A copy, not a reference to the live style, because the text gets another style further down
    // and the record must keep the old one. The dimension style is cloned for the same reason.
    t.textStyle = std::make_shared<CTextStyle>(*text->GetTextStyle());
    step->propertyChanges.push_front(t);
    CUndoPropertyRecord ds;
    ds.id = dim->id;
    ds.dimStyle = GetDimStyle(*dim)->Clone();
    step->propertyChanges.push_front(ds);
    // Recorded twice: the first record is applied last.
    step->AddFillColor(region->id, 9);
    // The new values are stored once for the whole step, not per record. Each entity takes those
    // that apply to it: the region the fill, the text its style, the dimension its dimension
    // style.
    step->newProperties.fillColor = 5;
    step->newProperties.fillTransparency = 60;
    step->newProperties.hatch = 0;
    step->newProperties.textStyle = std::make_shared<CTextStyle>(NamedStyle("New", 7));
    CDimStyle newDim;
    newDim.name = "NewDim";
    newDim.textStyle = NamedStyle("DimNew", 4);
    step->newProperties.dimStyle = newDim.Clone();
    for (CCadObject* o : {region, text, dim})
        step->AddId(o->id);
    // The change itself, as the command makes it.
    region->SetRegionFillColor(5);
    region->SetRegionTransparency(60);
    region->SetRegionHatch(0);
    text->SetTextStyle(NamedStyle("New", 7));
    SetDimStyle(*dim, &newDim);
    d.CommitUndo();

    // A property step changes entities in place, so region, text and dim stay valid through both
    // undo and redo.
    d.Undo();
    EXPECT_EQ(region->GetRegionFillColor(), 3) << "the value recorded first wins";
    EXPECT_EQ(region->GetRegionTransparency(), 20);
    EXPECT_EQ(region->GetRegionHatchIndex(), -1);
    EXPECT_EQ(text->GetTextStyleName(), "Old");
    EXPECT_FLOAT_EQ(text->GetTextStyle()->height, 5.0f);
    EXPECT_EQ(GetDimStyleName(*dim), "OldDim");
    EXPECT_EQ(dim->GetTextStyleName(), "DimOld") << "a dimension's text style is its style's";

    d.Redo();
    EXPECT_EQ(region->GetRegionFillColor(), 5);
    EXPECT_EQ(region->GetRegionTransparency(), 60);
    EXPECT_EQ(region->GetRegionHatchIndex(), 0);
    EXPECT_EQ(text->GetTextStyleName(), "New");
    EXPECT_FLOAT_EQ(text->GetTextStyle()->height, 7.0f);
    // The step also carries the plain text style "New", but the dimension must end with "DimNew",
    // the text style inside its own new dimension style.
    EXPECT_EQ(GetDimStyleName(*dim), "NewDim");
    // The new text style reached the dimension's style and the text's geometry.
    EXPECT_EQ(dim->GetTextStyleName(), "DimNew");
}

// After an undo, hatch indexes that name no pattern become -1, as linetypes do.
TEST_F(UndoTest, UndoDropsHatchIndexesThatNameNoPattern)
{
    CHatchTable& hatches = *d.GetCurves()->GetHatches();
    CHatchPattern cross;
    cross.name = "Cross";
    hatches.Add(cross);
    hatches.Add(CHatchPattern()); // unnamed
    // Index 0 names "Cross" and is kept. Index 1 exists but has no name, and index 2 lies past the
    // end of the table, so both become -1. An index of -1 already means no pattern and stays.
    struct Case
    {
        short index;
        short kept;
    } cases[] = {{0, 0}, {1, -1}, {2, -1}, {-1, -1}};
    std::vector<CCadObject*> regions;
    for (const Case& k : cases)
    {
        regions.push_back(AddRegion(*d.GetCurves()));
        regions.back()->SetRegionHatch(k.index);
    }
    d.CommitUndo();
    // The undone step moves a line that has nothing to do with the regions, which shows that the
    // clean-up covers all curves and not only those the step names.
    Move(AddLine(*d.GetCurves(), 0, 0, 1, 1)->id, 1);
    d.Undo();
    for (size_t i = 0; i < regions.size(); ++i)
        EXPECT_EQ(regions[i]->GetRegionHatchIndex(), cases[i].kept) << "index " << cases[i].index;
}
