// Undo steps and the undo history.
#include "drawing/UndoManager.h"

#include "core/CrashReport.h"
#include "core/MioMemFile.h"
#include "dimensions/DimLinks.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/BinaryIO.h"
#include "platform/ui/StringTable.h"
#include "styles/DimStyle.h"
#include "styles/TextStyle.h"
#include "toolpaths/BridgeArray.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/ToolpathList.h"

#include <atomic>
#include <cmath>

namespace
{
// Shared by all steps of the process; the first step gets 1, so the -1 of GetUndoSerial can stand
// for no step.
std::atomic<int> g_stepSerial{0};

// Kinds of step.
enum : int
{
    kMove = 1,
    kGrip = 2,
    kErase = 3,
    kModify = 4,
    kWhole = 5,
    kProperties = 6,
    kPoint = 7,
    kRotate = 8,
    kScale = 9,
    kStretch = 10,
    kMirror = 11,
    kMoveAll = 12,
    kEraseBlocks = 13,
    kNewBlock = 14,
    kRedefineBlock = 15,
    kScaleInPlace = 16,
    kBlockTable = 17,
    kBridges = 18,
    kToolpaths = 19,
    kRecord = 20,
};

bool IsGeneric(int kind)
{
    // A kind outside 1 to 20, such as 0, is handled by snapshots alone. A new constant above 20
    // counts as generic until this limit is raised.
    return kind < 1 || kind > 20;
}

UINT Grow(long long bytes)
{
    // Callers compute the size in long long, so large counts are clamped here instead of
    // overflowing: 0 gives 16, and anything above 0x7fffffff gives 0x7fffffff.
    return bytes > 0x7fffffff ? 0x7fffffff : static_cast<UINT>(bytes < 16 ? 16 : bytes);
}

// Reads from a snapshot whatever it holds; damaged or missing bytes give null.
CMioMemFile* Plain(CMemSnapshot& s)
{
    return s.HasData() ? s.GetFile() : nullptr;
}

// The toolpath list block into a fresh snapshot buffer.
void WriteToolpaths(CMemSnapshot& s, const CToolpathList& list)
{
    CMioMemFile* f = s.CreateFile(5000);
    if (f)
        list.Write(f);
}

// The list as the snapshot holds it; a buffer that cannot be read leaves the list as it was.
void ReadToolpaths(CMemSnapshot& s, CToolpathList* list)
{
    CMioMemFile* f = Plain(s);
    if (!f)
        return;
    f->SeekToBegin();
    // Reading goes into a temporary list, so a block that fails halfway through cannot leave the
    // caller's list partly replaced.
    CToolpathList read;
    try
    {
        if (!read.Read(f))
            return;
    }
    catch (const CFileException&)
    {
        return;
    }
    list->CopyFrom(read);
}

} // namespace

// The table is filled on the first call and handed out by reference. Entries may be empty, which
// is why users test each one before calling it.
CUndoEntityOps& UndoEntityOps()
{
    static CUndoEntityOps ops = GeometryUndoOps();
    return ops;
}

// ---- step ----

CUndoStep::CUndoStep() : serial(++g_stepSerial), lock(std::make_shared<std::mutex>())
{
    // All five buffers share one mutex, so a single lock in the destructor covers every one of
    // them.
    for (CMemSnapshot* s : {&added, &saved, &current, &container, &blocks})
        s->SetLock(lock);
}

CUndoStep::~CUndoStep()
{
    // A running pack holds the lock; the buffers are freed only after it.
    std::lock_guard<std::mutex> guard(*lock);
    for (CMemSnapshot* s : {&added, &saved, &current, &container, &blocks})
        s->Free();
}

// Remembers the highest entity id before the action. Entities with a larger id later count as
// added by this step; with a null container baseLastId keeps its value.
void CUndoStep::Link(const CGVKCurves* c)
{
    if (c)
        baseLastId = c->lastId;
}

// Appends the entity's state before a change. Its id goes into ids in the same order as the
// records, and SwapRecords later walks ids to write the opposite state. A hint of 10 entities
// reserves 10 * 200 + 2000 = 4000 bytes.
void CUndoStep::SaveObject(CCadObject* obj, int sizeHint)
{
    if (!obj)
        return;
    CMioMemFile* f = nullptr;
    if (!saved.HasData())
        f = saved.CreateFile(Grow(static_cast<long long>(sizeHint) * 200 + 2000));
    else
    {
        f = saved.GetFile();
        if (f)
            f->SeekToEnd();
    }
    if (!f)
        return;
    f->m_bFileImage = 0;
    obj->Write(f);
    ids.push_back(obj->id);
    if (obj->cam)
        obj->cam->DropGeneratedCurves();
}

// Like SaveObject, but ids is left alone, so Transform does not visit the entity an extra time.
// Restore reads these records after reversing a rotation or mirror.
void CUndoStep::SavePriorRecord(CCadObject* obj)
{
    if (!obj)
        return;
    CMioMemFile* f = saved.HasData() ? saved.GetFile() : saved.CreateFile(4000);
    if (!f)
        return;
    f->SeekToEnd();
    f->m_bFileImage = 0;
    obj->Write(f);
}

void CUndoStep::SaveToolpaths(const CToolpathList& toolpaths)
{
    WriteToolpaths(saved, toolpaths);
}

// Runs once per step; later calls keep the first snapshot. The size is an estimate: 5 layers and
// 20 entities give (5 + 20 + 1) * 200 = 5200 bytes.
void CUndoStep::SnapshotContainer(CGVKCurves* c)
{
    if (containerSaved || !c)
        return;
    const int layers = c->GetLayers() ? c->GetLayers()->GetSize() : 0;
    CMioMemFile* f = container.CreateFile(Grow((static_cast<long long>(layers) + c->GetSize() + 1) * 200));
    if (!f)
        return;
    f->m_bFileImage = 0;
    c->Save(f, FALSE, FALSE);
    // Set only after Save has returned, so a failed buffer or an exception leaves the step without
    // a claimed snapshot.
    containerSaved = 1;
}

void CUndoStep::SnapshotBlocks(CGVKCurves* c)
{
    if (blocksSaved || !c || !c->GetBlocks())
        return;
    CMioMemFile* f = blocks.CreateFile(Grow(static_cast<long long>(c->GetBlocks()->GetSize()) * 2000 + 200));
    if (!f)
        return;
    f->m_bFileImage = 0;
    c->GetBlocks()->Write(f, TRUE);
    blocksSaved = 1;
}

void CUndoStep::PackBuffers()
{
    TraceCall("COMPRIMI_UNDO");
    for (CMemSnapshot* s : {&added, &saved, &current, &container, &blocks})
        s->PackInBackground();
}

// Records the layer to return to on undo. New records go to the front, so the oldest is applied
// last: if entity 7 went from layer 1 to 2 to 3, the list holds 2, then 1, and undo ends on 1. The
// other Add methods follow the same order.
void CUndoStep::AddLayer(int id, int layer)
{
    CUndoPropertyRecord r;
    r.id = id;
    r.layer = static_cast<std::int16_t>(layer);
    propertyChanges.push_front(r);
}

void CUndoStep::AddColor(int id, int color)
{
    CUndoPropertyRecord r;
    r.id = id;
    r.color = static_cast<std::int16_t>(color);
    propertyChanges.push_front(r);
}

void CUndoStep::AddFillColor(int id, int color)
{
    CUndoPropertyRecord r;
    r.id = id;
    r.fillColor = static_cast<std::int16_t>(color);
    propertyChanges.push_front(r);
}

void CUndoStep::AddFillTransparency(int id, int percent)
{
    CUndoPropertyRecord r;
    r.id = id;
    r.fillTransparency = static_cast<std::int16_t>(percent);
    propertyChanges.push_front(r);
}

// Saves the entities with ids above baseLastId. Close calls it after the action, and Restore again
// just before removing them, so redo brings them back as they were at the undo.
void CUndoStep::WriteAdded(CGVKCurves* c)
{
    CMioMemFile* f = added.CreateFile(Grow((static_cast<long long>(c->GetSize()) + 1) * 200));
    if (!f)
        return;
    f->m_bFileImage = 0;
    c->SaveTail(f, baseLastId);
}

// Relies on added entities standing together at the end of the container. With baseLastId 40 and
// entities 41 to 43 at the tail, it finds the index of 41 and removes from the end until the size
// equals that index.
void CUndoStep::RemoveAdded(CGVKCurves* c)
{
    const int first = c->IndexOfId(baseLastId + 1);
    if (first < 0)
        return;
    while (c->GetSize() > first)
        c->RemoveLast();
    c->ResetLastId();
}

void CUndoStep::AppendAdded(CGVKCurves* c)
{
    if (CMioMemFile* f = Plain(added))
    {
        f->m_bFileImage = 0;
        // The third argument is FALSE here and TRUE in LoadContainer: here the existing entities
        // stay and the loaded ones join them, there the container is replaced.
        c->Load(f, FALSE, FALSE, FALSE, FALSE);
    }
}

void CUndoStep::LoadContainer(CGVKCurves* c)
{
    if (CMioMemFile* f = Plain(container))
    {
        f->m_bFileImage = 0;
        c->Load(f, FALSE, TRUE, FALSE, FALSE);
    }
}

void CUndoStep::LoadBlocks(CGVKCurves* c)
{
    if (CMioMemFile* f = Plain(blocks))
    {
        f->m_bFileImage = 0;
        if (c->GetBlocks())
            c->GetBlocks()->Read(f, c);
        // Objects derived from block definitions would still show the old contents without this.
        c->RebuildDerivedObjects();
    }
}

// Applies saved records to the entities they name, found by id and not by position. An exception
// marks the step invalid, after which Restore and Reapply do nothing; records read before it stay
// applied.
void CUndoStep::ReadRecords(CGVKCurves* c, CMemSnapshot& from)
{
    CMioMemFile* f = Plain(from);
    if (!f)
        return;
    f->m_bFileImage = 0;
    try
    {
        while (f->GetPosition() + 4 <= f->GetLength())
        {
            const ULONGLONG at = f->GetPosition();
            const std::int32_t id = ReadInt32(*f);
            // The id was only peeked at; Read expects the record from its first byte.
            f->Seek(static_cast<LONGLONG>(at), CFile::begin);
            CCadObject* o = c->FindById(id);
            // Without its entity a record cannot be read past, as its length is not known here, so
            // reading stops.
            if (!o)
                break;
            o->Read(f, c, FALSE);
            o->InvalidateCache();
        }
    }
    catch (const CException&)
    {
        valid = 0;
    }
}

// Writes the present state of every entity in ids to current, for redo, before the saved records
// overwrite it. FALSE means the container was not touched.
BOOL CUndoStep::SwapRecords(CGVKCurves* c)
{
    CMioMemFile* f = current.CreateFile(Grow(static_cast<long long>(ids.size()) * 200 + 2000));
    if (!f)
        return FALSE;
    f->m_bFileImage = 0;
    for (int id : ids)
    {
        CCadObject* o = c->FindById(id);
        if (!o)
        {
            // One missing entity makes the whole step unusable, and since nothing has been read
            // back yet, the entities found so far keep their present state.
            valid = 0;
            ids.clear();
            return FALSE;
        }
        o->Write(f);
    }
    ReadRecords(c, saved);
    return TRUE;
}

// Undo passes saved and redo passes current; each call refills the opposite buffer, so undo and
// redo can alternate. The bridge lists carry no ids here, so both passes must walk ids in the same
// order.
BOOL CUndoStep::SwapBridges(CGVKCurves* c, CMemSnapshot& from)
{
    // The present bridges go into the other buffer, then each entity takes the stored ones.
    CMemSnapshot& other = &from == &saved ? current : saved;
    CMioMemFile* out = other.CreateFile(Grow(static_cast<long long>(ids.size()) * 1000 + 16));
    if (!out)
        return FALSE;
    out->m_bFileImage = 0;
    for (int id : ids)
    {
        CCadObject* o = c->FindById(id);
        if (!o || !o->cam)
        {
            valid = 0;
            ids.clear();
            return FALSE;
        }
        o->cam->Bridges.Write(out);
    }
    CMioMemFile* in = Plain(from);
    if (!in)
        return FALSE;
    in->m_bFileImage = 0;
    try
    {
        for (int id : ids)
        {
            // No null test is needed: the first pass has already found every entity and its cam
            // data.
            CCadObject* o = c->FindById(id);
            o->cam->Bridges.RemoveAll();
            // Generated curves depend on the bridges and would be out of date after the exchange.
            o->cam->DropGeneratedCurves();
            o->cam->Bridges.Read(in);
        }
    }
    catch (const CException&)
    {
        valid = 0;
    }
    return TRUE;
}

// The value -10 in a number field, or a null style pointer, means leave that property alone. One
// record can therefore change just the colour and keep layer, linetype and the rest. A missing
// entity is skipped.
void CUndoStep::ApplyProperties(CGVKCurves* c, const CUndoPropertyRecord& r)
{
    CCadObject* o = c->FindById(r.id);
    if (!o)
        return;
    if (r.layer != -10)
        o->SetLayer(r.layer);
    if (r.linetype != -10)
    {
        o->linetype = r.linetype;
        o->InvalidateCache();
    }
    if (r.lineweight != -10)
        o->lineweight = r.lineweight;
    if (r.color != -10)
        o->SetColor(r.color);
    // Fill values apply only to entities with region data, and the cache is dropped once after all
    // of them.
    if (o->GetRegionData() && (r.fillColor != -10 || r.fillTransparency != -10 || r.hatch != -10))
    {
        if (r.fillColor != -10)
            o->SetRegionFillColor(r.fillColor);
        if (r.fillTransparency != -10)
            o->SetRegionTransparency(r.fillTransparency);
        if (r.hatch != -10)
            o->SetRegionHatch(r.hatch);
        o->InvalidateCache();
    }
    if (r.textStyle && o->HasTextStyle())
        o->SetTextStyle(*r.textStyle);
    if (r.dimStyle && IsDimension(*o))
        SetDimStyle(*o, r.dimStyle.get());
}

// Replays the geometric action with sign 1 for redo and reverses it with -1 for undo. A move by
// (5, -3) is undone by a move of (-5, 3). Entities no longer found are skipped, and an empty
// operation entry makes that part do nothing.
void CUndoStep::Transform(CGVKCurves* c, int sign)
{
    const CUndoEntityOps& ops = UndoEntityOps();
    auto each = [&](const std::function<void(CCadObject*)>& fn)
    {
        for (int id : ids)
            if (CCadObject* o = c->FindById(id))
                fn(o);
    };
    switch (kind)
    {
    case kMove:
        if (ops.move)
            each([&](CCadObject* o) { ops.move(o, sign * value1, sign * value2); });
        break;
    case kRotate:
        if (ops.rotate)
            each([&](CCadObject* o) { ops.rotate(o, point1, sign * value1); });
        break;
    case kScale:
        if (ops.scale)
        {
            // Undo uses the reciprocal about the same point, so factor 4 is undone by 0.25.
            // Factors within 1e-7 of zero are skipped to avoid dividing by almost nothing.
            if (sign > 0)
                each([&](CCadObject* o) { ops.scale(o, point1, value1); });
            else if (std::fabs(value1) > 1e-7)
                each([&](CCadObject* o) { ops.scale(o, point1, 1.0 / value1); });
        }
        break;
    // A mirror about the same two points is its own inverse, so sign is not used.
    case kMirror:
        if (ops.mirror)
            each([&](CCadObject* o) { ops.mirror(o, point1, point2); });
        break;
    // Walks the whole container, not ids.
    case kMoveAll:
        if (ops.move)
            for (CCadObject* o : *c)
                ops.move(o, sign * value1, sign * value2);
        break;
    case kStretch:
        if (ops.move)
            each([&](CCadObject* o) { ops.move(o, sign * value1, sign * value2); });
        if (ops.moveVertices)
            for (size_t i = 0; i < gripIds.size();)
            {
                // Consecutive equal ids form one call, so an entity's vertices move together. With
                // gripIds 7, 7, 9 and gripIndices 0, 2, 1 the calls are entity 7 with {0, 2} and
                // entity 9 with {1}. Equal ids must be adjacent to be grouped; a missing index
                // counts as 0.
                size_t j = i;
                std::vector<int> group;
                while (j < gripIds.size() && gripIds[j] == gripIds[i])
                    group.push_back(j < gripIndices.size() ? gripIndices[j] : 0), ++j;
                if (CCadObject* o = c->FindById(gripIds[i]))
                    ops.moveVertices(o, group, sign * value1, sign * value2);
                i = j;
            }
        break;
    case kGrip:
        if (ops.dragGrip)
        {
            // Grips are dragged to an absolute point, so undo goes to point1 and redo to point2
            // instead of applying an offset.
            const VERTEX to = sign > 0 ? point2 : point1;
            for (size_t i = 0; i < gripIds.size(); ++i)
                if (CCadObject* o = c->FindById(gripIds[i]))
                {
                    ops.dragGrip(o, 1, i < gripIndices.size() ? gripIndices[i] : 0, to);
                    o->flags |= CADOBJ_SELECTED;
                }
            for (size_t i = 0; i < gripIds2.size(); ++i)
                if (CCadObject* o = c->FindById(gripIds2[i]))
                {
                    const int grip = i < gripIndices2.size() ? gripIndices2[i] : 0;
                    // Read before the drag, which may open the polyline; closeByMovingEnd then
                    // closes it again.
                    const BOOL wasClosed = o->IsClosed();
                    ops.dragGrip(o, 2, grip, to);
                    if (wasClosed && o->GetType() == CAD_OBJ_POLYLINE && ops.closeByMovingEnd)
                        ops.closeByMovingEnd(o, grip);
                    o->flags |= CADOBJ_SELECTED;
                }
        }
        break;
    default:
        break;
    }
}

// Tells Restore and Reapply whether to go on to the snapshot part after the kind's own work. A
// kRecord step does so only if the caller's record or the stored copy for that direction is
// absent.
BOOL CUndoStep::UsesSnapshots(const CUndoCallerRecord* record, BOOL redo) const
{
    if (kind == kErase || kind == kWhole || kind == kScaleInPlace || kind == kBlockTable || IsGeneric(kind))
        return TRUE;
    if (kind == kRecord)
        return !record || !(redo ? redoRecord : storedRecord);
    return FALSE;
}

// Finishes a step after its action, when Push adds it to the history. What is saved here is thus
// the state after the action; kinds that gathered their own data beforehand need nothing more. An
// initial step saves nothing.
void CUndoStep::Close(CGVKCurves* c, CToolpathList*, const CUndoCallerRecord* record)
{
    name.Empty();
    if (initial || !c)
        return;
    switch (kind)
    {
    case kErase:
    case kScaleInPlace:
        if (c->lastId > baseLastId)
        {
            addedSaved = 1;
            WriteAdded(c);
        }
        return;
    case kWhole:
        SnapshotContainer(c);
        return;
    case kBlockTable:
        SnapshotBlocks(c);
        return;
    case kBridges:
    {
        CMioMemFile* f = saved.CreateFile(Grow(static_cast<long long>(ids.size()) * 1000));
        if (f)
        {
            // Bridges are written in list order, which must match ids, since SwapBridges hands
            // them out by position.
            f->m_bFileImage = 0;
            for (const auto& b : bridges)
                b->Write(f);
        }
        return;
    }
    case kRecord:
        if (record)
        {
            storedRecord = record->Clone();
            return;
        }
        break;
    default:
        // Only generic kinds, and a kRecord step without a record, pass beyond this switch.
        if (!IsGeneric(kind))
            return;
    }
    // Generic, and kind 20 without a record.
    if (c->lastId > baseLastId && c->lastId > 0)
    {
        // Saving the tail is enough when entities were added: with baseLastId 40 and lastId 43
        // only 41 to 43 are written. If lastId is still 40, the whole container is saved.
        addedSaved = 1;
        WriteAdded(c);
    }
    else
        SnapshotContainer(c);
}

// With forward FALSE this reverses the step itself. With forward TRUE, Undo calls it on the step
// beneath, to load that step's snapshots as the state to return to.
void CUndoStep::Restore(CGVKCurves* c, BOOL forward, CToolpathList* toolpaths, CUndoCallerRecord* record)
{
    if (!valid || !c)
        return;
    switch (kind)
    {
    case kRotate:
    case kMirror:
        Transform(c, -1);
        // Entities the transform changed in kind (smart shapes into Polylines) come back
        // from the records saved before the change.
        if (CMioMemFile* f = Plain(saved))
        {
            f->SeekToBegin();
            ReadRecords(c, saved);
        }
        break;
    case kMove:
    case kScale:
    case kMoveAll:
    case kStretch:
    case kGrip:
        Transform(c, -1);
        break;
    case kErase:
        // Undo passes the mark as stored and Reapply passes it negated; the same pair is used for
        // blocks. Entities the step added are handled further down through addedSaved.
        c->RestoreErased(eraseMark, &reErased);
        if (c->GetBlocks())
            c->GetBlocks()->FlipErased(eraseMark, reErasedBlocks);
        break;
    case kModify:
        SwapRecords(c);
        break;
    case kScaleInPlace:
        // Unlike kModify, this kind goes on to the snapshot part, so a failed swap must return
        // before added entities are removed.
        if (!SwapRecords(c))
            return;
        break;
    case kProperties:
        for (const CUndoPropertyRecord& r : propertyChanges)
            ApplyProperties(c, r);
        break;
    case kPoint:
        if (UndoEntityOps().setPoint)
            for (const CUndoPointRecord& r : pointChanges)
                if (CCadObject* o = c->FindById(r.id))
                    UndoEntityOps().setPoint(o, r.a, r.b, r.value, r.text);
        break;
    case kEraseBlocks:
        if (c->GetBlocks())
            c->GetBlocks()->FlipErased(eraseMark, reErasedBlocks);
        break;
    case kNewBlock:
        if (CCadBlocks* b = c->GetBlocks())
            if (CCadBlock* block = b->Find(blockName))
            {
                // The block is written out before Remove, because this is the only copy redo can
                // rebuild it from.
                if (CMioMemFile* f = added.CreateFile(4000))
                {
                    f->m_bFileImage = 0;
                    block->Write(f);
                }
                b->Remove(blockName);
            }
        break;
    case kRedefineBlock:
        if (CCadBlocks* b = c->GetBlocks())
            if (CCadBlock* block = b->Find(blockName))
            {
                // The present definition must be stored for redo before the saved one is read over
                // it.
                if (CMioMemFile* f = current.CreateFile(4000))
                {
                    f->m_bFileImage = 0;
                    block->Write(f);
                }
                if (CMioMemFile* f = Plain(saved))
                {
                    f->m_bFileImage = 0;
                    block->Read(f);
                }
                c->RebuildDerivedObjects();
            }
        break;
    case kBridges:
        SwapBridges(c, saved);
        break;
    case kToolpaths:
        if (toolpaths)
        {
            // Same exchange as for blocks: the present list goes to current first, then the saved
            // list replaces it.
            WriteToolpaths(current, *toolpaths);
            ReadToolpaths(saved, toolpaths);
        }
        break;
    case kRecord:
        if (record && storedRecord)
        {
            // The caller's record is cloned for redo before it is overwritten.
            redoRecord = record->Clone();
            record->CopyFrom(*storedRecord);
            return;
        }
        break;
    default:
        break;
    }
    if (!UsesSnapshots(record, FALSE))
        return;
    if (addedSaved)
    {
        // Written again so that redo appends the entities as they are now, not as they were when
        // the step was closed.
        WriteAdded(c);
        if (!forward)
        {
            RemoveAdded(c);
            return;
        }
    }
    // The container and block snapshots show the state after this step, so they are of no use for
    // reversing it.
    if (!forward)
        return;
    if (containerSaved)
        LoadContainer(c);
    if (blocksSaved)
        LoadBlocks(c);
}

// Repeats an undone step. It depends on what Restore stored on the way back: current, redoRecord,
// and added for blocks and new entities.
void CUndoStep::Reapply(CGVKCurves* c, CToolpathList* toolpaths, CUndoCallerRecord* record)
{
    if (!valid || !c)
        return;
    switch (kind)
    {
    case kMove:
    case kRotate:
    case kScale:
    case kMirror:
    case kMoveAll:
    case kStretch:
    case kGrip:
        Transform(c, 1);
        break;
    case kErase:
        c->RestoreErased(static_cast<short>(-eraseMark), &reErased);
        if (c->GetBlocks())
            c->GetBlocks()->FlipErased(static_cast<std::int16_t>(-eraseMark), reErasedBlocks);
        break;
    case kModify:
    case kScaleInPlace:
        ReadRecords(c, current);
        break;
    case kProperties:
        for (int id : ids)
        {
            // One set of new values serves every entity; only the id differs per copy. Undo needs
            // a separate record per entity, as the old values can differ.
            CUndoPropertyRecord r = newProperties;
            r.id = id;
            ApplyProperties(c, r);
        }
        break;
    case kPoint:
        if (UndoEntityOps().setPoint)
            for (int id : ids)
                if (CCadObject* o = c->FindById(id))
                    UndoEntityOps().setPoint(o, newPoint.a, newPoint.b, newPoint.value, newPoint.text);
        break;
    case kEraseBlocks:
        if (c->GetBlocks())
            c->GetBlocks()->FlipErased(static_cast<std::int16_t>(-eraseMark), reErasedBlocks);
        break;
    case kNewBlock:
        if (CCadBlocks* b = c->GetBlocks())
            if (CMioMemFile* f = Plain(added))
            {
                f->m_bFileImage = 0;
                // Restore removed the block, so it is created again under its name and then filled
                // from the stored record.
                if (CCadBlock* block = b->AddNew(c, blockName))
                {
                    block->name = blockName;
                    block->Read(f);
                }
            }
        break;
    case kRedefineBlock:
        if (CCadBlocks* b = c->GetBlocks())
            if (CCadBlock* block = b->Find(blockName))
                if (CMioMemFile* f = Plain(current))
                {
                    f->m_bFileImage = 0;
                    block->Read(f);
                    c->RebuildDerivedObjects();
                }
        break;
    case kBridges:
        SwapBridges(c, current);
        break;
    case kToolpaths:
        if (toolpaths)
            ReadToolpaths(current, toolpaths);
        break;
    case kRecord:
        if (record && redoRecord)
        {
            record->CopyFrom(*redoRecord);
            return;
        }
        break;
    default:
        break;
    }
    if (!UsesSnapshots(record, TRUE))
        return;
    // Added entities come back first; a container snapshot, if there is one, then replaces the
    // contents as a whole.
    if (addedSaved)
        AppendAdded(c);
    if (containerSaved)
        LoadContainer(c);
    if (blocksSaved)
        LoadBlocks(c);
}

// ---- manager ----

CUndoManager::CUndoManager(int maxSteps)
{
    SetMaxSteps(maxSteps);
}

CUndoManager::~CUndoManager() = default;

void CUndoManager::Clear()
{
    m_undo.clear();
    m_redo.clear();
}

// Lowering the limit drops the whole history, undo and redo; raising it or keeping it loses
// nothing.
void CUndoManager::SetMaxSteps(int max)
{
    if (max < m_maxSteps)
        Clear();
    m_maxSteps = max;
}

// The size is tested before the insertion, so a limit of 10 keeps up to 11 steps. The extra one is
// the base that undoing the tenth step needs beneath it.
void CUndoManager::AddWithLimit(std::unique_ptr<CUndoStep> step)
{
    if (static_cast<int>(m_undo.size()) > m_maxSteps && !m_undo.empty())
        m_undo.pop_back();
    m_undo.push_front(std::move(step));
}

// Closes the step, makes it the newest and returns an empty step for the next action. The redo
// list is cleared, since its steps build on a state the new action has replaced.
std::unique_ptr<CUndoStep> CUndoManager::Push(CGVKCurves* c, std::unique_ptr<CUndoStep> step,
                                              CToolpathList* toolpaths, const CUndoCallerRecord* record)
{
    // Packs the second newest step before the new one goes in front. The new step and the one
    // below it stay unpacked, and these are the two Undo works with.
    if (m_undo.size() > 1 && m_maxSteps > 1)
        (*std::next(m_undo.begin()))->PackBuffers();
    if (!step)
        step = std::make_unique<CUndoStep>();
    step->Close(c, toolpaths, record);
    AddWithLimit(std::move(step));
    m_redo.clear();
    return std::make_unique<CUndoStep>();
}

// Moves the newest step to the redo list and reverses it. The step beneath is read after the pop,
// so this relies on CanUndo being true only while a second step is present.
void CUndoManager::Undo(CGVKCurves* c, CToolpathList* toolpaths, CUndoCallerRecord* record)
{
    if (!CanUndo())
        return;
    m_redo.push_front(std::move(m_undo.front()));
    m_undo.pop_front();
    CUndoStep* p = m_redo.front().get();
    CUndoStep* q = m_undo.front().get();
    // When both steps hold a container snapshot, the older one is exactly the state before the
    // newer step, so it is loaded whole. The same holds for blocks; otherwise the undone step
    // reverses itself.
    if (q->containerSaved && p->containerSaved)
        q->Restore(c, TRUE, toolpaths, record);
    else if (q->blocksSaved && p->blocksSaved)
        q->Restore(c, TRUE, toolpaths, record);
    else
        p->Restore(c, FALSE, toolpaths, record);
}

void CUndoManager::Redo(CGVKCurves* c, CToolpathList* toolpaths, CUndoCallerRecord* record)
{
    if (!CanRedo())
        return;
    std::unique_ptr<CUndoStep> q = std::move(m_redo.front());
    m_redo.pop_front();
    // The raw pointer stays valid after the move, because AddWithLimit drops from the back before
    // inserting this step at the front.
    CUndoStep* step = q.get();
    AddWithLimit(std::move(q));
    step->Reapply(c, toolpaths, record);
}

// Names the newest step. Close empties the name, so it has to be set after Push, and with nothing
// to undo the call has no effect.
void CUndoManager::SetUndoName(const CString& name)
{
    if (CanUndo())
        m_undo.front()->name = name;
}

void CUndoManager::SetUndoNameId(UINT id)
{
    SetUndoName(LoadResString(id));
}

void CUndoManager::GetUndoName(CString* out) const
{
    *out = CanUndo() ? m_undo.front()->name : CString();
}

void CUndoManager::GetRedoName(CString* out) const
{
    *out = CanRedo() ? m_redo.front()->name : CString();
}

int CUndoManager::GetUndoSerial() const
{
    return CanUndo() ? m_undo.front()->serial : -1;
}

// Index 0 is the newest step; a negative index or one past the end gives null. The history keeps
// ownership, so the pointer lasts only as long as the step does.
const CUndoStep* CUndoManager::GetUndoStep(int i) const
{
    for (const auto& s : m_undo)
        if (i-- == 0)
            return s.get();
    return nullptr;
}
