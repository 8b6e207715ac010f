// The entity container: ids, copies between containers, erase marks, the busy wait and
// the block of a whole container with its tables.
#include "RecordBytes.h"

#include "TempDir.h"

#include "core/ModelProgress.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurvesView.h"
#include "drawing/GlyphContainerTarget.h"
#include "drawing/SymbolObjects.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/MainWindow.h"
#include "styles/LineType.h"
#include "toolpaths/CadObjectCam.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <thread>

namespace
{
// Builds small CGVKCurves containers, mostly of short lines, and checks what ids, layers, erase
// marks, removals and extents become. Blocks are written with Save to a file in memory or on disk
// and read back with Load; a memory file is rewound in between, since both work from the current
// position. User messages collect in the fixture's list, so a test that counts them more than once
// clears it first. The busy wait hook and the progress factory are global and hold lambdas that
// may refer to a test's locals, so a test that sets one resets it before it ends.
class ContainerTest : public RecordTest
{
};

// The line runs from (x, 0) to (x + 1, 1), so lines added for 0 to n - 1 span 0 to n in x. The
// container keeps the entity; the returned pointer serves to adjust it and is dead once the entity
// is removed.
CCadObject* AddLine(CGVKCurves& c, double x)
{
    CCadObject* o = c.AddNew();
    o->type = CAD_OBJ_LINE;
    o->SetLineSegment(x, 0, x + 1, 1);
    return o;
}

TEST_F(ContainerTest, IdsStartAgainAfterDeleteContents)
{
    CGVKCurves c;
    // A new container already has layer 0, so "Walls" gets index 1, the one made current next.
    c.GetLayers()->Add(CCadLayer("Walls"), FALSE);
    c.GetLayers()->SetCurrent(1);
    for (int i = 0; i < 3; ++i)
        AddLine(c, i);
    EXPECT_EQ(c.GetAt(2)->id, 3);
    c.DeleteContents();
    EXPECT_EQ(c.GetSize(), 0);
    EXPECT_EQ(c.GetLayers()->GetSize(), 1) << "layer 0 only";
    EXPECT_EQ(c.GetLayers()->GetCurrent(), 0);
    // The id counter restarts with the contents: the three lines had ids 1 to 3, and the next
    // entity is 1 again, not 4.
    EXPECT_EQ(c.AddNew()->id, 1);
}

TEST_F(ContainerTest, AddCopyCorrectsTheLayer)
{
    CGVKCurves c;
    c.GetLayers()->Add(CCadLayer("A"), FALSE);
    c.GetLayers()->Add(CCadLayer("B"), FALSE);
    c.GetLayers()->SetCurrent(2);
    CCadObject* src = AddLine(c, 0);
    // The source lies on layer 1 while layer 2 is current, so keeping the layer and taking the
    // current one give different results.
    src->layer = 1;
    // Layers 0 to 2 exist. An index outside that range falls back to layer 0, including 3, the
    // first one past the end; the two named constants select the source's own layer and the
    // current layer.
    struct Case
    {
        int layer;
        int expected;
    } cases[] = {{1000, 0}, {-5, 0}, {kKeepLayer, 1}, {kCurrentLayer, 2}, {2, 2}, {3, 0}};
    for (const Case& k : cases)
    {
        const int index = c.AddCopy(src, nullptr, k.layer);
        EXPECT_EQ(c.GetAt(index)->layer, k.expected) << k.layer;
        EXPECT_EQ(c.GetAt(index)->id, c.lastId) << "a copy has a new id";
    }
}

TEST_F(ContainerTest, IndexOfIdFindsAnEntityInsertedAtTheFront)
{
    CGVKCurves c;
    for (int i = 0; i < 5; ++i)
        AddLine(c, i);
    // The new entity takes the next id, 6, but index 0, and the others move up by one: id 3 goes
    // from index 2 to 3. Ids therefore don't rise with the index, and a lookup that relied on that
    // order would miss id 6.
    CCadObject* front = c.InsertNewAtFront();
    EXPECT_EQ(front->id, 6);
    EXPECT_EQ(c.IndexOfId(6), 0);
    EXPECT_EQ(c.IndexOfId(3), 3);
    EXPECT_EQ(c.FindById(6), front);
    EXPECT_EQ(c.IndexOfId(99), -1);
}

TEST_F(ContainerTest, LargestIdRuleHoldsAcrossAReload)
{
    // The entity inserted at the front holds the largest id; the last one does not.
    CGVKCurves c;
    for (int i = 0; i < 3; ++i)
        AddLine(c, i);
    // The order of ids is now 4, 1, 2, 3. A loader that continued from the last entity's id would
    // hand out 4 a second time; it has to continue from the largest, which gives 5.
    c.InsertNewAtFront()->SetLineSegment(5, 5, 6, 6);
    c.GetAt(0)->type = CAD_OBJ_LINE;
    auto f = NewMem();
    ASSERT_TRUE(c.Save(f.get(), FALSE, FALSE));
    f->SeekToBegin();
    CGVKCurves back;
    ASSERT_TRUE(back.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
    ASSERT_EQ(back.GetSize(), 4);
    EXPECT_EQ(back.GetAt(0)->id, 4);
    CCadObject* next = back.AddNew();
    EXPECT_EQ(next->id, 5) << "an id already in use was handed out";
}

TEST_F(ContainerTest, AppendSkipsEntitiesOfLayersThatTakeNoAdditions)
{
    CGVKCurves src;
    src.GetLayers()->Add(CCadLayer("Closed"), FALSE);
    // Clearing this flag closes layer 1 to additions. The first two lines go on it and three stay
    // on layer 0, hence the 3 copied and the 2 of 5 reported.
    src.GetLayers()->GetAt(1)->add = 0;
    for (int i = 0; i < 5; ++i)
        AddLine(src, i)->layer = i < 2 ? 1 : 0;
    CGVKCurves dst;
    EXPECT_EQ(dst.Append(&src, FALSE, nullptr, TRUE), 3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "2 objects of 5 not copied cause Layer status");
    // The mask 0xF0 isolates the icon bits of the message box style, so the buttons don't matter
    // here.
    EXPECT_EQ(types[0] & 0xF0, MB_ICONINFORMATION);
    // Without the layer status everything goes, and the layer is found again by name.
    messages.clear();
    CGVKCurves all;
    EXPECT_EQ(all.Append(&src, FALSE, nullptr, FALSE), 5);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(all.GetLayers()->FindByName("CLOSED"), all.GetAt(0)->layer);
}

TEST_F(ContainerTest, AppendMapsLinetypesByName)
{
    CGVKCurves src;
    CLineType dashed("Dashed");
    src.GetLinetypes()->Add(CLineType("Other"));
    src.GetLinetypes()->Add(dashed);
    CCadObject* o = AddLine(src, 0);
    // In the source, index 1 is "Dashed"; the target has that name at index 0. A copied raw index
    // would point past the end of the target's table, so the index must be translated through the
    // name.
    o->linetype = 1;
    CGVKCurves dst;
    dst.GetLinetypes()->Add(CLineType("DASHED"));
    dst.Append(&src, FALSE, nullptr, FALSE);
    EXPECT_EQ(dst.GetAt(0)->linetype, 0) << "found by name without case";
    // A size of 1 also shows that "Other", which no copied entity uses, was not brought along.
    EXPECT_EQ(dst.GetLinetypes()->GetSize(), 1) << "no copy of a linetype already there";
}

TEST_F(ContainerTest, EraseMarksRecordReErasedIds)
{
    CGVKCurves c;
    for (int i = 0; i < 3; ++i)
        AddLine(c, i);
    std::list<int> again;
    // A mark of 0 means live. Marking such an entity stores the step number, here 5, and records
    // nothing in the list.
    c.MarkErased(0, 5, &again);
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(c.GetAt(0)->erased, 5);
    // A negative mark stands for an entity erased in step 4 and then restored. Erasing it again
    // flips the sign back to 4 instead of storing 6, and its id goes into the list.
    c.GetAt(1)->erased = -4;
    c.MarkErased(1, 6, &again);
    // This entity is still erased with mark 5. It keeps that mark, which RestoreErased(5) relies
    // on below, and its id is recorded. The list reads 1, 2 although id 2 was marked first.
    c.MarkErased(0, 6, &again);
    EXPECT_EQ(again, (std::list<int>{1, 2}));
    EXPECT_EQ(c.GetAt(1)->erased, 4);
    // The marks are now 5, 4 and 0, so one entity counts as live.
    EXPECT_EQ(c.CountNotErased(), 1);
    EXPECT_EQ(c.RestoreErased(5, nullptr), 1);
    EXPECT_EQ(c.GetAt(0)->erased, -5);
    // Purging removes entities with a positive mark, here the one with 4, and resets the negative
    // mark -5 to 0. Of three entities two remain.
    EXPECT_EQ(c.PurgeErased(), 1);
    EXPECT_EQ(c.GetSize(), 2);
    EXPECT_EQ(c.GetAt(0)->erased, 0) << "a restored entity gets mark 0";
}

TEST_F(ContainerTest, EraseWithUndoStampsLiveEntitiesAndReturnsMarkedOnesToTheUndoList)
{
    CGVKCurves c;
    for (int i = 0; i < 2; ++i)
        AddLine(c, i);
    c.GetAt(0)->Select(TRUE, 1);
    c.GetAt(0)->flags |= CADOBJ_HOVER;
    std::list<int> undo;
    // Erasing a live entity also drops its selection and hover flags, so that an erased entity
    // doesn't stay highlighted or selected.
    c.EraseWithUndo(0, 9, &undo);
    EXPECT_EQ(c.GetAt(0)->erased, 9);
    EXPECT_FALSE(c.GetAt(0)->flags & CADOBJ_SELECTED);
    EXPECT_FALSE(c.GetAt(0)->flags & CADOBJ_HOVER);
    EXPECT_TRUE(undo.empty());
    // As with MarkErased, the mark -3 turns into 3 rather than 9, and the id goes to the undo list
    // so that undoing this step can find the entity.
    c.GetAt(1)->erased = -3;
    c.EraseWithUndo(1, 9, &undo);
    EXPECT_EQ(c.GetAt(1)->erased, 3);
    EXPECT_EQ(undo, (std::list<int>{c.GetAt(1)->id}));
    // There are two entities, so index 7 is out of range: the call changes nothing and the list
    // keeps its single id.
    c.EraseWithUndo(7, 9, &undo);
    EXPECT_EQ(undo.size(), 1u);
}

TEST_F(ContainerTest, RemovalsWaitThroughTheHookWhileBusy)
{
    CGVKCurves c;
    AddLine(c, 0);
    AddLine(c, 1);
    int waits = 0;
    // A removal calls the hook again and again for as long as busy is set, so something in the
    // hook, or another thread, has to clear it. Here the third call does, after which the removal
    // goes ahead.
    CGVKCurves::SetBusyWaitHook(
        [&](const CGVKCurves& busy)
        {
            EXPECT_EQ(&busy, &c);
            EXPECT_EQ(c.GetSize(), 2) << "nothing removed while busy";
            if (++waits == 3)
                c.busy = 0;
        });
    c.busy = 1;
    c.RemoveLast();
    CGVKCurves::SetBusyWaitHook({});
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(c.GetSize(), 1);
}

// A writer on another thread and a removal on this one: the removal waits for the end.
TEST_F(ContainerTest, RemovalWaitsForAWriterOnAnotherThread)
{
    CGVKCurves c;
    for (int i = 0; i < 200; ++i)
        AddLine(c, i);
    std::atomic<bool> release{false};
    // The hook runs on the removing thread: it lets the writer finish and waits for it.
    std::thread writer;
    CGVKCurves::SetBusyWaitHook(
        [&](const CGVKCurves&)
        {
            // The release must come before the join, because the writer spins until it sees the
            // flag. Once join returns, the writer has ended and busy is clear, so the hook isn't
            // called again and the thread isn't joined twice.
            release = true;
            writer.join();
        });
    // Set before the thread starts, so that the removal below is certain to find the container
    // busy, whichever thread runs first.
    c.busy = 1; // the writer holds the container from here
    writer = std::thread(
        [&]
        {
            while (!release)
                std::this_thread::yield();
            auto f = NewMem();
            c.busy = 0;
            c.Save(f.get(), FALSE, FALSE);
            // The writer still sees all 200 entities after its save, since the removal is held in
            // the hook until this thread ends.
            EXPECT_EQ(c.GetSize(), 200);
        });
    c.RemoveLast();
    CGVKCurves::SetBusyWaitHook({});
    if (writer.joinable())
        writer.join();
    EXPECT_EQ(c.GetSize(), 199);
}

// A user command queued while the block is written must not run inside the write: its
// removal would wait for busy on the very thread that holds it.
TEST_F(ContainerTest, SaveRepaintsItsProgressButRunsNoQueuedCommand)
{
    QWidget main;
    AfxSetMainWnd(&main);
    CGVKCurves c;
    for (int i = 0; i < 6000; ++i)
        AddLine(c, i);
    bool ranDuringSave = false;
    bool saving = false;
    int steps = 0;
    struct CountingProgress : CModelProgress
    {
        int& steps;
        explicit CountingProgress(int& s) : steps(s) {}
        bool Step(long long, long long) override
        {
            ++steps;
            // Delivers pending repaint requests and nothing else. Running the full event loop here
            // would fire the zero timer below in the middle of the save.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            return true;
        }
    };
    CGVKCurves::SetBusyWaitHook([&](const CGVKCurves&) { FAIL() << "a removal waited inside the save"; });
    // A zero timer fires when the event loop next runs, so it stands in for a user command that is
    // already waiting when the save begins.
    QTimer::singleShot(0,
                       [&]
                       {
                           ranDuringSave = saving;
                           c.RemoveLast();
                       });
    SetModelProgressFactory(
        [&](const CModelProgressRequest& request)
        {
            EXPECT_EQ(request.kind, CModelProgressRequest::kWorking);
            return std::make_unique<CountingProgress>(steps);
        });
    {
        auto f = NewMem();
        saving = true;
        EXPECT_TRUE(c.Save(f.get(), FALSE, TRUE));
        saving = false;
    }
    // A step falls on every 121st entity (6000 / 50 + 1), and 6000 / 121 gives 49 whole steps.
    EXPECT_EQ(steps, 6000 / (6000 / 50 + 1));
    // The timer fires here, with saving already false. It has to happen before the test returns,
    // because its lambda refers to local variables; the hook is still set, so a busy mark left
    // over from the save would be reported.
    QCoreApplication::processEvents();
    CGVKCurves::SetBusyWaitHook({});
    SetModelProgressFactory({});
    // The main window is a local widget, so the global pointer is cleared before the widget goes
    // out of scope.
    AfxSetMainWnd(nullptr);
    EXPECT_FALSE(ranDuringSave);
    EXPECT_EQ(c.GetSize(), 5999) << "the command ran after the save";
}

TEST_F(ContainerTest, UnloadableExternalReferenceStaysOnLoading)
{
    CCadObject xref(7);
    xref.type = CAD_OBJ_XREF;
    EXPECT_TRUE(CGVKCurves::KeepsLoadedEntity(TRUE, xref)) << "no extents, but it keeps its path";
    CCadObject empty(8);
    EXPECT_FALSE(CGVKCurves::KeepsLoadedEntity(TRUE, empty));
    // With FALSE as the first argument even an external reference is dropped; its exemption covers
    // the missing extents and no more.
    EXPECT_FALSE(CGVKCurves::KeepsLoadedEntity(FALSE, xref));
}

TEST_F(ContainerTest, EmptyDrawingWritesUnitsTablesAndCountZero)
{
    CGVKCurves c;
    auto f = NewMem();
    ASSERT_TRUE(c.Save(f.get(), FALSE, FALSE));
    const std::string bytes = BytesOf(*f);
    const Bytes units = layout::Units();
    EXPECT_EQ(bytes.substr(0, units.size()), units.s);
    // ... then four style tables, the layer table with layer "0", the block table, count 0.
    Bytes tail = layout::LayerTable(0, {layout::Layer("0", 1)});
    tail.Str("v1.00").I32(0).I32(0);
    // Stops the test if the block is shorter than the expected tail, as the unsigned subtraction
    // in the next check would otherwise wrap round to a huge offset.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail.s);
    // A container that borrows its tables writes no tables.
    CGVKCurves borrowed(&c);
    auto g = NewMem();
    borrowed.Save(g.get(), FALSE, FALSE);
    EXPECT_EQ(BytesOf(*g), Bytes().Add(units).I32(0).s);
}

TEST_F(ContainerTest, WholeContainerTravelsThroughItsBlock)
{
    CGVKCurves c;
    c.SetUnit("inch", "in", 25.4);
    c.GetLayers()->Add(CCadLayer("Walls"), FALSE);
    c.GetLinetypes()->Add(CLineType("Dashed"));
    // A block has a container of its own: the line added to "Door" doesn't count among the four
    // entities of the drawing.
    CCadBlock* door = c.GetBlocks()->AddNew(&c, "Door");
    door->objects->AddNew()->SetLineSegment(0, 0, 1, 0);
    door->objects->GetAt(0)->type = CAD_OBJ_LINE;
    for (int i = 0; i < 4; ++i)
        AddLine(c, i)->layer = 1;
    c.GetAt(1)->erased = 3;
    auto f = NewMem();
    ASSERT_TRUE(c.Save(f.get(), FALSE, FALSE));
    f->SeekToBegin();
    CGVKCurves back;
    ASSERT_TRUE(back.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
    EXPECT_TRUE(back.IsInches());
    EXPECT_EQ(back.unitAbbreviation, "in");
    EXPECT_EQ(back.GetSize(), 3) << "an erased entity is not written";
    EXPECT_EQ(back.GetLayers()->FindByName("walls"), 1);
    EXPECT_EQ(back.GetAt(0)->layer, 1);
    EXPECT_EQ(back.GetLinetypes()->FindIndex("Dashed"), 0);
    ASSERT_NE(back.GetBlocks()->Find("DOOR"), nullptr);
    EXPECT_EQ(back.GetBlocks()->Find("door")->objects->GetSize(), 1);
    CRectD e;
    back.GetExtents(&e, FALSE);
    // The erased line is the second one. The last runs from x = 3 to 4 and still sets the right
    // edge.
    EXPECT_NEAR(e.right, 4, 1e-9);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ContainerTest, SaveTailWritesTheEntitiesAfterAnId)
{
    CGVKCurves c;
    for (int i = 0; i < 5; ++i)
        AddLine(c, i);
    auto f = NewMem(true);
    // Ids 1 to 5 exist, so those after 3 are 4 and 5. They keep their ids on loading instead of
    // being numbered from 1.
    EXPECT_TRUE(c.SaveTail(f.get(), 3));
    f->SeekToBegin();
    CGVKCurves back;
    ASSERT_TRUE(back.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back.GetAt(0)->id, 4);
    auto g = NewMem(true);
    EXPECT_FALSE(c.SaveTail(g.get(), 40)) << "no entity after that id";
}

TEST_F(ContainerTest, SymbolDrawingsAreContainers)
{
    CSymbol symbol;
    auto* objects = dynamic_cast<CContainerSymbolObjects*>(symbol.GetObjects());
    ASSERT_NE(objects, nullptr);
    // The symbol reaches its entities through an interface; the cast above gives access to the
    // container behind it, so AddLine works as on a drawing.
    AddLine(*objects->GetContainer(), 2);
    auto f = NewMem();
    ASSERT_TRUE(symbol.Write(f.get(), TRUE));
    f->SeekToBegin();
    CSymbol back;
    ASSERT_TRUE(back.Read(f.get(), TRUE));
    EXPECT_EQ(back.name, symbol.name);
    auto* read = dynamic_cast<CContainerSymbolObjects*>(back.GetObjects());
    ASSERT_EQ(read->GetContainer()->GetSize(), 1);
    EXPECT_EQ(read->GetContainer()->GetAt(0)->type, CAD_OBJ_LINE);
}

TEST_F(ContainerTest, GlyphContoursBecomePolylines)
{
    CGVKCurves c;
    CCadDC props;
    props.newColor = 3;
    c.GetLayers()->Add(CCadLayer("Text"), FALSE);
    c.GetLayers()->SetCurrent(1);
    CContainerGlyphTarget target(&c, &props);
    target.BeginPolyline(0, 0);
    target.AppendPoint(1, 0);
    target.AppendPoint(1, 0);
    target.AppendPoint(1, 1);
    // Each BeginPolyline starts a new entity, so two calls leave two polylines. Colour comes from
    // the properties passed to the target, the layer from the container's current one.
    target.BeginPolyline(5, 5);
    target.AppendPoint(6, 5);
    ASSERT_EQ(c.GetSize(), 2);
    EXPECT_EQ(c.GetAt(0)->type, CAD_OBJ_POLYLINE);
    EXPECT_EQ(GeoPolylineGetCount(c.GetAt(0)->curve.get()), 3) << "a repeated point is dropped";
    EXPECT_EQ(c.GetAt(0)->layer, 1);
    EXPECT_EQ(c.GetAt(0)->color, 3);
}
} // namespace

namespace
{
// A drawing with every table filled, entities of several kinds and CAM attributes.
std::unique_ptr<CGVKCurves> FullDrawing()
{
    auto c = std::make_unique<CGVKCurves>();
    c->GetLayers()->Add(CCadLayer("Walls"), FALSE);
    c->GetLinetypes()->Add(CLineType("Dashed"));
    CCadBlock* door = c->GetBlocks()->AddNew(c.get(), "Door");
    CCadObject* inside = door->objects->AddNew();
    inside->type = CAD_OBJ_LINE;
    inside->SetLineSegment(0, 0, 1, 0);
    AddLine(*c, 0)->layer = 1;
    CCadObject* poly = c->AddNew();
    poly->BeginPolyline(0, 0);
    poly->AppendPoint(1, 1);
    poly->AppendPoint(2, 0);
    c->AddNew()->SetCircle({3, 3}, 1);
    CCadPointParams p;
    p.symbolName = "Cross";
    c->AddNew()->SetPointObject(p);
    CCadObject* withCam = AddLine(*c, 5);
    // TRUE creates the attributes if the line has none yet, so the block also contains a CAM part
    // that can be cut in the middle.
    withCam->GetCamAttributes(TRUE)->Bridges.AddBridge(VERTEX(), 1, -1, 1);
    return c;
}

TEST_F(ContainerTest, WholeBlockTruncatedAtEveryLengthFailsCleanly)
{
    auto c = FullDrawing();
    for (bool undo : {false, true})
    {
        auto f = NewMem(undo);
        ASSERT_TRUE(c->Save(f.get(), FALSE, FALSE));
        const std::string whole = BytesOf(*f);
        {
            // The uncut block must load first; otherwise the failures below could come from
            // something other than the cut.
            auto g = MemOf(whole, undo);
            CGVKCurves back;
            ASSERT_TRUE(back.Load(g.get(), FALSE, TRUE, FALSE, FALSE));
            EXPECT_EQ(back.GetSize(), c->GetSize());
        }
        // Stops one byte short of the full block and starts with an empty file, so every possible
        // cut is tried, for both kinds of memory file.
        for (size_t length = 0; length < whole.size(); ++length)
        {
            messages.clear();
            auto g = MemOf(whole.substr(0, length), undo);
            CGVKCurves back;
            EXPECT_FALSE(back.Load(g.get(), FALSE, TRUE, FALSE, FALSE)) << length;
            EXPECT_EQ(messages.size(), 1u) << length;
            // Entities read completely before the cut may stay in the container, but never all of
            // them.
            EXPECT_LT(back.GetSize(), c->GetSize());
            for (CCadObject* o : back)
                EXPECT_GT(o->type, 0) << "no half-read entity stays";
        }
    }
}

TEST_F(ContainerTest, LoadRunsNoQueuedCommandAndStopsWhenCancelled)
{
    CGVKCurves c;
    for (int i = 0; i < 3000; ++i)
        AddLine(c, i);
    auto f = NewMem();
    ASSERT_TRUE(c.Save(f.get(), FALSE, FALSE));
    struct StopAfter : CModelProgress
    {
        int left;
        explicit StopAfter(int n) : left(n) {}
        bool Step(long long done, long long total) override
        {
            EXPECT_LE(done, total);
            // Starting from 3, the counter allows two steps and refuses the third, which asks the
            // loader to stop.
            return --left > 0;
        }
    };
    SetModelProgressFactory(
        [](const CModelProgressRequest& request)
        {
            EXPECT_STREQ(request.text.GetString(), "Loading in progress...");
            EXPECT_EQ(request.kind, CModelProgressRequest::kLoading);
            EXPECT_TRUE(request.canStop);
            return std::make_unique<StopAfter>(3);
        });
    CGVKCurves back;
    bool ranDuringLoad = false;
    bool loading = true;
    QTimer::singleShot(0, [&] { ranDuringLoad = loading; });
    f->SeekToBegin();
    EXPECT_FALSE(back.Load(f.get(), TRUE, TRUE, FALSE, FALSE)) << "cancelled";
    loading = false;
    SetModelProgressFactory({});
    // The timer's lambda writes to locals of this test, so it has to run before they go away; by
    // now loading is false.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ranDuringLoad);
    // Steps at records 0, 61 and 122: the third stops the load after it.
    EXPECT_EQ(back.GetSize(), 2 * (3000 / 50 + 1) + 1);
    // After a cancelled load the counter must match the last entity kept, so that ids given out
    // later don't collide.
    EXPECT_EQ(back.lastId, back.GetAt(back.GetSize() - 1)->id);
    EXPECT_EQ(back.GetFormatVersion(), "V0.03");
}
} // namespace

namespace
{
// The open path (x, 0), (x + 10, 0), (x + 10, 5) has a box 10 wide and 5 high. The box is
// refreshed explicitly once the curve is in place, because the extents depend on it.
CCadObject* AddPrintArea(CGVKCurves& c, double x)
{
    CCadObject* o = c.AddNew();
    GeoCurve* r = GeoPolylineNew({x, 0});
    GeoPolylineLineTo(r, {x + 10, 0});
    GeoPolylineLineTo(r, {x + 10, 5});
    o->SetCurve(r, FALSE, CAD_OBJ_PRINT_AREA);
    GeoCurveUpdateBox(o->curve.get());
    return o;
}

TEST_F(ContainerTest, SelectedOnlySaveLeavesPrintAreasOut)
{
    CGVKCurves c;
    AddLine(c, 0)->Select(TRUE, 1);
    AddPrintArea(c, 0)->Select(TRUE, 1);
    AddLine(c, 1);
    AddLine(c, 2)->Select(TRUE, 1);
    // Borrowing the tables keeps them out of the block, so the entity count follows the units
    // directly and can be read at a known offset. The clones keep their selection and belong to
    // this container.
    CGVKCurves borrowed(&c);
    for (CCadObject* o : c)
        borrowed.AddPointer(o->Clone().release(), FALSE);
    auto f = NewMem();
    ASSERT_TRUE(borrowed.Save(f.get(), TRUE, FALSE));
    const Bytes units = layout::Units();
    const std::string bytes = BytesOf(*f);
    std::int32_t count = 0;
    std::memcpy(&count, bytes.data() + units.size(), 4);
    EXPECT_EQ(count, 2) << "three selected, one a print area";
    // Each of the two lines takes 53 bytes, which with the 4 bytes of the count leaves no room for
    // a trace of the print area.
    EXPECT_EQ(bytes.size(), units.size() + 4 + 2 * 53);
}

TEST_F(ContainerTest, ReferenceContainerHoldsNoMoreThanItsCapacity)
{
    CGVKCurves owner;
    AddLine(owner, 0);
    AddLine(owner, 1);
    CGVKCurvesView reference(1);
    EXPECT_EQ(reference.AddPointer(owner.GetAt(0), FALSE), 0);
    // A full view refuses the entity with -1 and keeps what it has; it doesn't grow.
    EXPECT_EQ(reference.AddPointer(owner.GetAt(1), FALSE), -1) << "one entity more than the capacity";
    EXPECT_EQ(reference.GetSize(), 1);
}

// A view owns nothing it shows and makes no entity of its own: a container that did leaked
// every entity added to it (LeakSanitizer names such a leak at the end of the run).
template <class T>
concept MakesEntities = requires(T& t)
{
    t.AddNew();
};
// The positive case guards the negative one: if the concept were never satisfied, the next
// assertion would pass without proving anything.
static_assert(MakesEntities<CGVKCurves>);
static_assert(!MakesEntities<CGVKCurvesView>);

// Counts destructor calls in an integer that must outlive the entity. A missing removal leaves the
// count too low, a double one can push it too high.
class CountedEntity : public CCadObject
{
public:
    CountedEntity(int id, int* deaths) : CCadObject(id), m_deaths(deaths) {}
    ~CountedEntity() override { ++*m_deaths; }

private:
    int* m_deaths;
};

TEST_F(ContainerTest, ViewLeavesItsOwnersEntitiesAndFreesTheCopiesItKeeps)
{
    CGVKCurves owner;
    AddLine(owner, 0);
    AddLine(owner, 1);
    {
        CGVKCurvesView view(4);
        EXPECT_EQ(view.AddPointer(owner.GetAt(0), FALSE), 0);
        // TRUE asks for a copy, which goes into the linked container; FALSE stores the owner's
        // pointer itself. RemoveAll has to empty both lists.
        EXPECT_EQ(view.AddPointer(owner.GetAt(1), TRUE), 1);
        EXPECT_EQ(view.GetAt(0), owner.GetAt(0));
        ASSERT_NE(view.GetAt(1), owner.GetAt(1)) << "a copy, kept by the view's own container";
        EXPECT_EQ(view.GetLinked()->GetSize(), 1);
        view.RemoveAll();
        EXPECT_EQ(view.GetSize(), 0);
        EXPECT_EQ(view.GetLinked()->GetSize(), 0);
        // Leaves a copy for the destructor to free at the end of this block, before the owner's
        // entities are looked at again.
        view.AddPointer(owner.GetAt(1), TRUE);
    }
    ASSERT_EQ(owner.GetSize(), 2);
    // Under AddressSanitizer a view that freed what it shows fails here.
    EXPECT_EQ(owner.GetAt(0)->type, CAD_OBJ_LINE);
    EXPECT_NE(owner.GetAt(1)->GetGeometry(0), nullptr);
}

TEST_F(ContainerTest, EveryRemovalFreesTheEntityOnce)
{
    int deaths = 0;
    auto counted = [&](CGVKCurves& c)
    {
        // Since AddNew would create a plain entity, this one is built by hand and takes its id by
        // advancing the container's counter. AddPointer then hands it over, and the container
        // deletes it.
        auto* o = new CountedEntity(++c.lastId, &deaths);
        o->type = CAD_OBJ_LINE;
        o->SetLineSegment(0, 0, 1, 1);
        return c.AddPointer(o, FALSE);
    };
    {
        CGVKCurves c;
        for (int i = 0; i < 6; ++i)
            counted(c);
        c.RemoveAt(0);
        EXPECT_EQ(deaths, 1);
        c.RemoveLast();
        EXPECT_EQ(deaths, 2);
        c.RemoveById(c.GetAt(0)->id);
        EXPECT_EQ(deaths, 3);
        c.GetAt(0)->Select(TRUE, 1);
        EXPECT_EQ(c.DeleteSelected(FALSE), 1);
        EXPECT_EQ(deaths, 4);
        // Marking alone frees nothing; the entity is deleted by the purge that follows.
        c.MarkErased(0, 5, nullptr);
        EXPECT_EQ(c.PurgeErased(), 1);
        EXPECT_EQ(deaths, 5);
        EXPECT_EQ(c.GetSize(), 1);
    }
    EXPECT_EQ(deaths, 6) << "the last one goes with the container";
    CGVKCurves c;
    counted(c);
    // The container is still alive here, so the seventh deletion comes from DeleteContents and not
    // from a destructor.
    c.DeleteContents();
    EXPECT_EQ(deaths, 7);
}

TEST_F(ContainerTest, PrintAreasHaveExtentsOfTheirOwn)
{
    CGVKCurves c;
    CRectD e;
    c.GetExtents(&e, TRUE);
    EXPECT_TRUE(e.IsAllZero());
    AddPrintArea(c, 20);
    // FALSE leaves print areas out. With nothing else in the drawing the result is an all-zero
    // rectangle, the same as for an empty container.
    c.GetExtents(&e, FALSE);
    EXPECT_TRUE(e.IsAllZero());
    c.GetExtents(&e, TRUE);
    EXPECT_EQ(e.left, 20);
    EXPECT_EQ(e.right, 30);
    AddLine(c, 0);
    c.RecalcExtents(FALSE);
    // The result joins both kinds: the left edge 0 comes from the line, while the right edge 30
    // and the top 5 come from the print area.
    c.GetExtents(&e, TRUE);
    EXPECT_EQ(e.left, 0);
    EXPECT_EQ(e.right, 30);
    EXPECT_EQ(e.top, 5);
}
} // namespace

namespace
{
TEST_F(ContainerTest, DiskFileIsLeftJustAfterTheBlockAndNamedInMessages)
{
    TempDir dir;
    const std::string path = dir.file("drawing.bin");
    CGVKCurves c;
    AddLine(c, 0);
    AddLine(c, 1);
    size_t blockSize = 0;
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        ASSERT_TRUE(c.Save(&f, FALSE, FALSE));
        // Taken before the extra bytes are written, so it marks the exact end of the block. A
        // loader that read ahead without moving back would leave the position beyond it, and
        // whatever follows the block in the file would be lost.
        blockSize = static_cast<size_t>(f.GetLength());
        f.Write("TAIL", 4);
    }
    {
        CFile f(path.c_str(), CFile::modeRead);
        CGVKCurves back;
        ASSERT_TRUE(back.Load(&f, FALSE, TRUE, FALSE, FALSE));
        EXPECT_EQ(back.GetSize(), 2);
        EXPECT_EQ(f.GetPosition(), blockSize);
        char tail[4] = {};
        EXPECT_EQ(f.Read(tail, 4), 4u);
        EXPECT_EQ(std::string(tail, 4), "TAIL");
    }
    // A newer block names the file.
    const std::string newer = dir.file("newer.bin");
    {
        CFile f(newer.c_str(), CFile::modeCreate | CFile::modeWrite);
        // The header alone is enough: the version is rejected before the absent rest of the block
        // matters, so the one message concerns the version and not a truncated file.
        Bytes b = layout::Header("V0.09");
        f.Write(b.s.data(), static_cast<UINT>(b.size()));
    }
    CFile f(newer.c_str(), CFile::modeRead);
    CGVKCurves back;
    EXPECT_FALSE(back.Load(&f, FALSE, TRUE, FALSE, FALSE));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "The file '" + newer +
                  "' has an invalid format version, you need to get a newer version of Tarnel to "
                  "open it.");
}
} // namespace

namespace
{
} // namespace
