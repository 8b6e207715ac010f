/*
 * Holds a drawing's entities in one owned list, together with the layer, linetype, hatch, text
 * style, dimension style and block tables, which are its own or borrowed from another container.
 * New entities take rising ids from lastId and normally go to the end, so a lookup by id can try a
 * binary search first. Append translates table indices by name when it copies between containers.
 * Erasing for undo only changes an entity's erase mark, while real removal first waits until busy
 * is zero. Extents are cached and measured again on request.
 */
#include "drawing/GVKCurves.h"

#include "drawing/CadBlocks.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/MessageBox.h"
#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleLibraries.h"
#include "styles/Symbol.h"
#include "styles/TextStyle.h"
#include "toolpaths/CadObjectCam.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace
{
std::mutex g_hookMutex;
CGVKCurves::BusyWaitHook g_busyWaitHook;

bool EntityFirstBeforeId(const std::unique_ptr<CCadObject>& o, int id)
{
    return o->id < id;
}
} // namespace

void CGVKCurves::SetBusyWaitHook(BusyWaitHook hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_busyWaitHook = std::move(hook);
}

// Returns once busy is zero, testing it again after each hook call or 250 ms sleep. A thread that
// raised busy itself must lower it before it removes entities, or it waits for itself.
void CGVKCurves::WaitWhileBusy() const
{
    while (busy.load() != 0)
    {
        BusyWaitHook hook;
        {
            // The hook is copied under the mutex and called outside it, so a hook may call
            // SetBusyWaitHook without a deadlock.
            std::lock_guard<std::mutex> lock(g_hookMutex);
            hook = g_busyWaitHook;
        }
        if (hook)
            hook(*this);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

// The rest of the code works through the plain pointers; the m_own members only keep the tables
// alive. A container built on another's tables has the same plain pointers but owns nothing.
void CGVKCurves::MakeTables()
{
    m_ownLayers = std::make_unique<CCadLayers>();
    m_ownLinetypes = std::make_unique<CLineTypeTable>();
    m_ownHatches = std::make_unique<CHatchTable>();
    m_ownTextStyles = std::make_unique<CTextStyleTable>();
    m_ownDimStyles = std::make_unique<CDimStyleTable>();
    m_ownBlocks = std::make_unique<CCadBlocks>();
    layers = m_ownLayers.get();
    linetypes = m_ownLinetypes.get();
    hatches = m_ownHatches.get();
    textStyles = m_ownTextStyles.get();
    dimStyles = m_ownDimStyles.get();
    blocks = m_ownBlocks.get();
}

CGVKCurves::CGVKCurves()
{
    MakeTables();
}

CGVKCurves::CGVKCurves(const CGVKCurves* tablesFrom)
{
    if (tablesFrom)
    {
        // Only the pointers are copied: a change to a table shows in both containers, and the
        // owner of the tables must outlive this container's use of them.
        layers = tablesFrom->layers;
        linetypes = tablesFrom->linetypes;
        hatches = tablesFrom->hatches;
        textStyles = tablesFrom->textStyles;
        dimStyles = tablesFrom->dimStyles;
        blocks = tablesFrom->blocks;
    }
}

CGVKCurves::~CGVKCurves()
{
    // The entities go before the tables they index.
    DeleteContents();
}

// An index out of range gives null, so FindById can pass on the -1 of a failed search.
CCadObject* CGVKCurves::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_objects[static_cast<size_t>(index)].get() : nullptr;
}

std::vector<CCadObject*> CGVKCurves::Pointers() const
{
    return {begin(), end()};
}

std::unique_ptr<CCadObject> CGVKCurves::NewObject()
{
    // The id is used up here, even if the entity is never adopted; with lastId 0 the first entity
    // gets 1. The entity is not in the list until Adopt.
    return std::make_unique<CCadObject>(++lastId);
}

int CGVKCurves::Adopt(std::unique_ptr<CCadObject> obj)
{
    m_objects.push_back(std::move(obj));
    return GetSize() - 1;
}

// ---- copies of whole containers ----

void CGVKCurves::Copy(const CGVKCurves& src)
{
    // Without this test a copy onto itself would delete the very entities it is to copy.
    if (&src == this)
        return;
    DeleteContents();
    // DeleteContents has set lastId to 0, so the copies are numbered from 1 and do not keep the
    // source's ids. Layers and linetypes come over by name as the entities need them.
    Append(&src, FALSE, nullptr, FALSE);
    reserved = src.reserved;
    unitName = src.unitName;
    unitAbbreviation = src.unitAbbreviation;
    unitFactor = src.unitFactor;
    scaleDrawing = src.scaleDrawing;
}

void CGVKCurves::ReplaceWithCopies(const CGVKCurves& src)
{
    if (&src == this)
        return;
    DeleteContents();
    // Borrowed tables are left alone, since overwriting them would change the container that owns
    // them.
    if (!TablesBorrowed() && src.linetypes && src.layers)
    {
        linetypes->CopyFrom(*src.linetypes);
        layers->CopyFrom(*src.layers);
        layers->current = src.layers->current;
    }
    for (CCadObject* o : src)
    {
        if (o->IsErased())
            continue;
        // The copy goes without the derived curve.
        GeoCurvePtr derived = std::move(o->derivedCurve);
        AddCopy(o, nullptr, kCurrentLayer);
        // The source's entity is without its derived curve while it is copied and gets it back
        // here. Although src is const, nobody else may use its entities during this loop.
        o->derivedCurve = std::move(derived);
        m_objects.back()->derivedCurve.reset();
    }
    ResetLastId();
}

// ---- adding ----

void CGVKCurves::TakeNewProps(CCadObject* obj, const CCadDCNewProps* current, BOOL withLayer) const
{
    // Without current properties the entity keeps what it has; AddCopy relies on this to keep the
    // source's colour and linetype.
    if (!current)
        return;
    if (withLayer && layers)
        obj->layer = static_cast<std::int16_t>(layers->current);
    obj->SetColor(current->newColor);
    obj->linetype = current->newLinetype;
    obj->lineweight = current->newLineWeight;
    obj->linetypeScale = current->newLinetypeScale;
}

CCadObject* CGVKCurves::AddNew(const CCadDCNewProps* current)
{
    std::unique_ptr<CCadObject> obj = NewObject();
    TakeNewProps(obj.get(), current, TRUE);
    return GetAt(Adopt(std::move(obj)));
}

int CGVKCurves::AddCopy(const CCadObject* src, const CCadDCNewProps* current, int layer)
{
    std::unique_ptr<CCadObject> obj = NewObject();
    const int newId = obj->id;
    obj->Copy(*src);
    // Copy may bring the source's id along, so the new one is put back; two entities with one id
    // would make lookups ambiguous.
    obj->id = newId;
    TakeNewProps(obj.get(), current, FALSE);
    // kCurrentLayer becomes the table's current layer, kKeepLayer leaves the source's index, and
    // any other value is taken as an index.
    if (layer == kCurrentLayer)
        layer = layers ? layers->current : 0;
    if (layer != kKeepLayer)
        obj->layer = static_cast<std::int16_t>(layer);
    const int layerCount = layers ? layers->GetSize() : 0;
    // An index this table does not have falls back to layer 0: a kept layer 7 in a table of 5
    // layers becomes 0.
    if (obj->layer < 0 || obj->layer >= layerCount)
        obj->layer = 0;
    ImportInsertBlock(src, obj.get());
    return Adopt(std::move(obj));
}

void CGVKCurves::SwapAt(int i, int j)
{
    // A swap can break the rising order of the ids; IndexOfId then depends on its full scan.
    if (i >= 0 && j >= 0 && i < GetSize() && j < GetSize())
        std::swap(m_objects[static_cast<size_t>(i)], m_objects[static_cast<size_t>(j)]);
}

int CGVKCurves::AddEmpty()
{
    return Adopt(NewObject());
}

int CGVKCurves::AddFromCurve(short layer, short color, short linetype, short lineweight, double linetypeScale,
                             GeoCurve* curve)
{
    std::unique_ptr<CCadObject> obj = NewObject();
    obj->layer = layer;
    obj->SetColor(color);
    obj->linetype = linetype;
    obj->lineweight = lineweight;
    obj->linetypeScale = static_cast<float>(linetypeScale);
    if (curve)
        obj->SetCurve(curve, TRUE, CAD_OBJ_POLYLINE);
    return Adopt(std::move(obj));
}

// Takes ownership, so the caller must not delete the entity or hand over one that a container
// already owns. Its id is kept and lastId is not raised; if the id may be larger, ResetLastId has
// to follow.
int CGVKCurves::AddPointer(CCadObject* obj, BOOL)
{
    return Adopt(std::unique_ptr<CCadObject>(obj));
}

CCadObject* CGVKCurves::InsertNewAtFront()
{
    m_objects.insert(m_objects.begin(), NewObject());
    return m_objects.front().get();
}

void CGVKCurves::InsertCopyAt(int index, const CCadObject* src)
{
    std::unique_ptr<CCadObject> obj = NewObject();
    const int newId = obj->id;
    obj->Copy(*src);
    obj->id = newId;
    // A negative index inserts at the front and one past the size at the end, so the copy is never
    // dropped.
    index = std::clamp(index, 0, GetSize());
    m_objects.insert(m_objects.begin() + index, std::move(obj));
}

// The binary search puts the copy where its id belongs, so a sorted list stays sorted: with ids 3,
// 5 and 8, a source of id 6 goes to index 2. lastId is not changed.
int CGVKCurves::InsertCopyKeepingId(const CCadObject* src)
{
    auto obj = std::make_unique<CCadObject>(src->id);
    obj->Copy(*src);
    auto it = std::lower_bound(m_objects.begin(), m_objects.end(), src->id, EntityFirstBeforeId);
    const int index = static_cast<int>(it - m_objects.begin());
    m_objects.insert(it, std::move(obj));
    return index;
}

void CGVKCurves::CopyById(const CGVKCurves* src, const std::vector<int>& ids)
{
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // Only neighbouring repeats are skipped, so ids should come sorted: 4, 4, 7 gives two
        // copies, but 4, 7, 4 gives three. Ids that the source lacks are passed over.
        if (i > 0 && ids[i] == ids[i - 1])
            continue;
        const CCadObject* from = src->FindById(ids[i]);
        if (!from)
            continue;
        const int index = AddCopy(from, nullptr, kCurrentLayer);
        // The id that AddCopy gave is replaced by the source's, which is why lastId has to be
        // worked out again after the loop.
        m_objects[static_cast<size_t>(index)]->id = from->id;
    }
    ResetLastId();
}

int CGVKCurves::Append(const CGVKCurves* src, BOOL selectedOnly, const CCadDCNewProps* current,
                       BOOL honourLayerStatus)
{
    if (!src)
        return 0;
    int copied = 0;
    int skipped = 0;
    // A container appended to itself copies what it held at the start.
    const std::vector<CCadObject*> from = src->Pointers();
    // Each entity has its own allocation, so these pointers stay valid when the list grows during
    // a self-append.
    for (CCadObject* o : from)
    {
        if (selectedOnly && !o->IsSelected())
            continue;
        if (honourLayerStatus)
        {
            // With current properties every copy goes to this container's current layer, so that
            // layer decides for all of them; otherwise each entity's own source layer does. A
            // layer whose add is 0 refuses the copy.
            const CCadLayer* deciding = nullptr;
            if (current)
                deciding = layers ? layers->GetCurrentLayer() : nullptr;
            else
                deciding = src->GetObjectLayer(o);
            if (deciding && deciding->add == 0)
            {
                ++skipped;
                continue;
            }
        }
        CCadObject* copy = AddNew();
        const int newId = copy->id;
        copy->Copy(*o);
        copy->id = newId;
        if (current)
        {
            copy->linetype = current->newLinetype;
            if (layers)
                copy->layer = static_cast<std::int16_t>(layers->current);
        }
        else if (src->linetypes && linetypes && src->layers && layers)
        {
            // The copied index refers to the source's table and is translated by name. A negative
            // linetype is no table index and stays as it is.
            if (copy->linetype >= 0)
                copy->linetype =
                    static_cast<std::int16_t>(MapLinetype(src->linetypes->GetAt(copy->linetype)));
            // An index past the source's table is pulled back to its last layer, 9 in a table of 4
            // becoming 3; a negative one gives no record, and MapLayer then answers 0.
            int layer = std::min<int>(copy->layer, src->layers->GetSize() - 1);
            const CCadLayer* record = layer >= 0 ? src->layers->GetAt(layer) : nullptr;
            copy->layer = static_cast<std::int16_t>(MapLayer(record, src->linetypes));
            // The saved values are indices into the source's tables too and need the same
            // translation, or they would later pick unrelated records here.
            if (CCadObjectCam* cam = copy->cam.get())
            {
                if (cam->SavedLinetype >= 0)
                    cam->SavedLinetype =
                        static_cast<std::int16_t>(MapLinetype(src->linetypes->GetAt(cam->SavedLinetype)));
                if (cam->SavedHatch >= 0 && src->hatches && hatches)
                    cam->SavedHatch =
                        static_cast<std::int16_t>(MapHatch(src->hatches->GetAt(cam->SavedHatch)));
                int saved = std::min<int>(cam->SavedLayer, src->layers->GetSize() - 1);
                cam->SavedLayer = static_cast<std::int16_t>(
                    MapLayer(saved >= 0 ? src->layers->GetAt(saved) : nullptr, src->linetypes));
            }
        }
        ImportInsertBlock(o, copy);
        ++copied;
    }
    // One message after the loop instead of one per entity: 3 skipped and 7 copied reads "3
    // objects of 10".
    if (skipped > 0)
        AfxMessageBox(
            FormatString("%i objects of %i not copied cause Layer status", skipped, skipped + copied),
            MB_ICONINFORMATION);
    return copied;
}

// ---- finding ----

int CGVKCurves::IndexOfId(int id) const
{
    // The binary search is right only while ids rise. With ids 9, 1, 2, 3, as after an insertion
    // at the front, the search for 9 can end past the last entity, and the scan below still finds
    // it at index 0.
    auto it = std::lower_bound(m_objects.begin(), m_objects.end(), id, EntityFirstBeforeId);
    if (it != m_objects.end() && (*it)->id == id)
        return static_cast<int>(it - m_objects.begin());
    for (int i = 0; i < GetSize(); ++i)
        if (m_objects[static_cast<size_t>(i)]->id == id)
            return i;
    return -1;
}

CCadObject* CGVKCurves::FindById(int id) const
{
    return GetAt(IndexOfId(id));
}

CCadObject* CGVKCurves::FindByLink(int value) const
{
    // Only links[1] is compared and the first match in list order wins; erased entities are not
    // left out.
    for (CCadObject* o : *this)
        if (o->links[1] == value)
            return o;
    return nullptr;
}

CCadObject* CGVKCurves::FindFirstSelected() const
{
    for (CCadObject* o : *this)
        if (o->IsSelected())
            return o;
    return nullptr;
}

int CGVKCurves::CountNotErased() const
{
    return static_cast<int>(
        std::count_if(begin(), end(), [](CCadObject* o) { return !o->IsErased() && o->type > 0; }));
}

int CGVKCurves::CountSelected() const
{
    // Print areas are not counted here, even when selected; CountSelectedOfType can count them.
    return static_cast<int>(std::count_if(
        begin(), end(),
        [](CCadObject* o) { return o->IsSelected() && o->type > 0 && o->type != CAD_OBJ_PRINT_AREA; }));
}

int CGVKCurves::CountSelectedOfType(int type) const
{
    return static_cast<int>(
        std::count_if(begin(), end(), [type](CCadObject* o) { return o->IsSelected() && o->type == type; }));
}

int CGVKCurves::CountSelectedInMask(int mask) const
{
    return static_cast<int>(std::count_if(
        begin(), end(), [mask](CCadObject* o) { return o->IsSelected() && o->IsTypeInMask(mask); }));
}

int CGVKCurves::CountOfType(int type) const
{
    return static_cast<int>(
        std::count_if(begin(), end(), [type](CCadObject* o) { return !o->IsErased() && o->type == type; }));
}

int CGVKCurves::CountInMask(int mask) const
{
    return static_cast<int>(std::count_if(
        begin(), end(), [mask](CCadObject* o) { return !o->IsErased() && o->IsTypeInMask(mask); }));
}

void CGVKCurves::DeselectOtherTypes(int type)
{
    for (CCadObject* o : *this)
        if (o->IsSelected() && o->type != type)
            o->Select(FALSE, 1);
}

void CGVKCurves::DeselectOutsideMask(int mask)
{
    for (CCadObject* o : *this)
        if (o->IsSelected() && !o->IsTypeInMask(mask))
            o->Select(FALSE, 1);
}

void CGVKCurves::SetModifiedAll(BOOL modified)
{
    for (CCadObject* o : *this)
        o->SetModified(modified);
}

// ---- removing ----

void CGVKCurves::RemoveAt(int index)
{
    // The wait comes before the range test, so the index is checked against the list as it stands
    // afterwards.
    WaitWhileBusy();
    if (index < 0 || index >= GetSize())
        return;
    m_objects.erase(m_objects.begin() + index);
}

void CGVKCurves::RemoveById(int id)
{
    // Waits before the lookup as well, because an index found earlier could point to another
    // entity once the wait is over.
    WaitWhileBusy();
    RemoveAt(IndexOfId(id));
}

void CGVKCurves::RemoveLast()
{
    WaitWhileBusy();
    // An empty list gives index -1, which RemoveAt ignores.
    RemoveAt(GetSize() - 1);
}

// The kept entities stay in their order, so lookup by id goes on working. Pointers to the removed
// ones are invalid after the call, unlike with EraseSelected, which leaves them in the list.
int CGVKCurves::DeleteSelected(BOOL withPrintAreas)
{
    WaitWhileBusy();
    int removed = 0;
    std::vector<std::unique_ptr<CCadObject>> kept;
    kept.reserve(m_objects.size());
    for (std::unique_ptr<CCadObject>& o : m_objects)
    {
        if (o->IsSelected() && (withPrintAreas || o->type != CAD_OBJ_PRINT_AREA))
            ++removed;
        else
            kept.push_back(std::move(o));
    }
    // The removed ones go with the old slots.
    m_objects.swap(kept);
    return removed;
}

void CGVKCurves::DeleteContents()
{
    WaitWhileBusy();
    m_objects.clear();
    if (!TablesBorrowed())
    {
        layers->RemoveAll();
        // Layer 0 must exist again at once: AddCopy, MapLayer and CountLayerUse all fall back to
        // index 0.
        layers->Add(CCadLayer("0"), FALSE);
        layers->SetCurrent(0);
        linetypes->RemoveAll();
        hatches->RemoveAll();
        textStyles->RemoveAll();
        dimStyles->RemoveAll();
        blocks->RemoveAll();
    }
    lastId = 0;
}

// ---- erasing for undo ----

int CGVKCurves::EraseSelected(int mark, std::list<int>* reErased, BOOL withPrintAreas)
{
    int count = 0;
    // Nothing leaves the list while marking, so the indices stay good throughout the loop.
    for (int i = 0; i < GetSize(); ++i)
    {
        CCadObject* o = m_objects[static_cast<size_t>(i)].get();
        if (o->IsSelected() && (withPrintAreas || o->type != CAD_OBJ_PRINT_AREA))
        {
            MarkErased(i, mark, reErased);
            ++count;
        }
    }
    return count;
}

// The mark is 0 for an entity never erased, positive while it is erased and negative after the
// erasure was undone. An entity with mark 0 takes the new mark and loses its selection.
void CGVKCurves::MarkErased(int index, int mark, std::list<int>* reErased)
{
    CCadObject* o = GetAt(index);
    if (!o)
        return;
    if (o->erased != 0)
    {
        // An entity with mark -3 that is erased again becomes 3, not the new mark, so the earlier
        // step still recognises it. Its id goes into the list because the mark alone no longer
        // tells that this step erased it.
        if (reErased)
            reErased->push_front(o->id);
        o->erased = static_cast<std::int16_t>(std::abs(o->erased));
    }
    else
    {
        o->erased = static_cast<std::int16_t>(mark);
        o->Select(FALSE, 1);
    }
    o->flags &= static_cast<BYTE>(~CADOBJ_DRAWN);
}

void CGVKCurves::EraseWithUndo(int index, short stamp, std::list<int>* undoList)
{
    CCadObject* o = GetAt(index);
    if (!o)
        return;
    MarkErased(index, stamp, undoList);
    o->flags &= static_cast<BYTE>(~CADOBJ_HOVER);
}

void CGVKCurves::MarkErasedById(int id, int mark, std::list<int>* reErased)
{
    MarkErased(IndexOfId(id), mark, reErased);
}

// Turns the marks of one step over, for undo and redo alike: RestoreErased(5) makes 5 into -5, and
// RestoreErased(-5) makes it 5 again.
int CGVKCurves::RestoreErased(short mark, const std::list<int>* ids)
{
    int count = 0;
    for (CCadObject* o : *this)
        if (o->erased == mark)
        {
            o->erased = static_cast<std::int16_t>(-mark);
            o->flags &= static_cast<BYTE>(~CADOBJ_DRAWN);
            ++count;
        }
    if (ids)
    {
        // A negative mark has its top bit set and means erasing again. For the listed ids only the
        // sign is changed, since their magnitude belongs to another step: 3 becomes -3 with mark 5
        // and 3 again with mark -5.
        const bool positive = (static_cast<std::uint16_t>(mark) & 0x8000) != 0;
        for (int id : *ids)
        {
            if (CCadObject* o = FindById(id))
            {
                const int magnitude = std::abs(static_cast<int>(o->erased));
                o->erased = static_cast<std::int16_t>(positive ? magnitude : -magnitude);
                o->flags &= static_cast<BYTE>(~CADOBJ_DRAWN);
            }
            ++count;
        }
    }
    return count;
}

int CGVKCurves::PurgeErased()
{
    WaitWhileBusy();
    int removed = 0;
    std::vector<std::unique_ptr<CCadObject>> kept;
    kept.reserve(m_objects.size());
    for (std::unique_ptr<CCadObject>& o : m_objects)
    {
        if (o->erased > 0)
        {
            ++removed;
            continue;
        }
        // Restored entities become plain live ones. Neither they nor the removed ones can be
        // matched by an undo mark after this call.
        if (o->erased < 0)
            o->erased = 0;
        kept.push_back(std::move(o));
    }
    m_objects.swap(kept);
    return removed;
}

// ---- tables and units ----

void CGVKCurves::GetLayerName(CString* out, short layer) const
{
    if (layers && layer >= 0 && layer < layers->GetSize())
        *out = layers->GetAt(layer)->name;
    else
        out->Empty();
}

CCadLayer* CGVKCurves::GetObjectLayer(const CCadObject* obj) const
{
    if (!obj || !layers)
        return nullptr;
    return layers->GetAt(obj->layer);
}

CCadLayer* CGVKCurves::GetLayerRecord(int layer) const
{
    if (!layers || (layer & 0x8000) || layer > layers->GetSize())
        return nullptr;
    return layers->GetAt(layer);
}

BOOL CGVKCurves::DeselectHidden()
{
    BOOL any = FALSE;
    for (CCadObject* o : *this)
    {
        if (!o->IsSelected())
            continue;
        const CCadLayer* l = GetObjectLayer(o);
        // An entity is hidden when its layer is off or when typeMask excludes its type; a typeMask
        // of -1 excludes none.
        const bool hidden = (l && !l->on) || (typeMask != -1 && !o->IsTypeInMask(typeMask));
        if (hidden)
        {
            o->Select(FALSE, 1);
            any = TRUE;
        }
    }
    return any;
}

void CGVKCurves::CountLayerUse(BOOL reset)
{
    if (!layers)
        return;
    if (reset)
        for (int i = 0; i < layers->GetSize(); ++i)
            layers->GetAt(i)->useCount = 0;
    for (CCadObject* o : *this)
    {
        if (o->IsErased())
            continue;
        // Erased entities do not count as use. An index that names no layer is set to 0, so this
        // pass can change entities.
        if (layers->IsNamedLayer(o->layer))
            layers->GetAt(o->layer)->useCount++;
        else
            o->layer = 0;
        if (CGVKCurves* referenced = o->GetXRefContainer())
            referenced->CountLayerUse(TRUE);
    }
    // Blocks are counted with FALSE, so they clear no counts and do not go through the block table
    // again, which would repeat without end if they share it.
    if (reset && blocks)
        for (const auto& b : *blocks)
            b->objects->CountLayerUse(FALSE);
}

int CGVKCurves::MapLinetype(const CLineType* from)
{
    if (!from || !linetypes)
        return -1;
    // The name decides: a linetype of that name already here is used even if its definition
    // differs from the source's.
    const int index = linetypes->FindIndex(from->name);
    if (index >= 0)
        return index;
    return linetypes->Add(*from);
}

int CGVKCurves::MapHatch(const CHatchPattern* from)
{
    if (!from || !hatches)
        return -1;
    const int index = hatches->FindIndex(from->name);
    if (index >= 0)
        return index;
    return hatches->Add(*from);
}

// A layer of the same name is used with this container's settings. Otherwise a copy is added, and
// 0 is the answer when there is no record, no name or Add refuses.
int CGVKCurves::MapLayer(const CCadLayer* from, const CLineTypeTable* sourceLinetypes)
{
    if (!from || !layers)
        return 0;
    const int index = layers->FindByName(from->name);
    if (index >= 0)
        return index;
    if (from->name.IsEmpty())
        return 0;
    CCadLayer copy = *from;
    // The copied record still holds an index into the source's linetype table, so it is translated
    // before the layer is added.
    if (copy.linetype >= 0 && sourceLinetypes)
        copy.linetype = static_cast<std::int16_t>(MapLinetype(sourceLinetypes->GetAt(copy.linetype)));
    const int added = layers->Add(copy, FALSE);
    return added >= 0 ? added : 0;
}

void CGVKCurves::SetUnit(const CString& name, const CString& abbreviation, double factor)
{
    unitName = name;
    unitAbbreviation = abbreviation;
    unitFactor = factor;
}

BOOL CGVKCurves::IsInches() const
{
    // Only the factor counts, not the unit's name: 25.4 is the number of millimetres in an inch.
    return std::fabs(unitFactor - 25.4) < 1e-7;
}

void CGVKCurves::CollectPointSymbols(std::vector<const CSymbol*>* out) const
{
    out->clear();
    for (CCadObject* o : *this)
    {
        const CCadPointData* d = o->type == CAD_OBJ_POINT ? o->GetPointData() : nullptr;
        if (!d || !d->symbolFlag)
            continue;
        // Names unknown to the library are left out, and a symbol shown by two points is listed
        // twice. The pointers belong to the library.
        if (const CSymbol* s = SymbolLibrary().Find(d->symbolName))
            out->push_back(s);
    }
}

double CGVKCurves::ToPaper(double value, double scale) const
{
    // A negative scale stands for the drawing's own. With a factor of 25.4 and scale 50, a value
    // of 10 gives 10 * 25.4 / 50 = 5.08, and FromPaper turns 5.08 back into 10.
    return value * unitFactor / (scale >= 0 ? scale : scaleDrawing);
}

double CGVKCurves::FromPaper(double value, double scale) const
{
    return (scale >= 0 ? scale : scaleDrawing) * value / unitFactor;
}

// ---- extents ----

void CGVKCurves::GetExtents(CRectD* out, BOOL withPrintAreas)
{
    // Measured only while the cache is null, so after a change to the entities RecalcExtents must
    // be called to get new values.
    if (extents.IsRectNull())
        RecalcExtents(FALSE);
    *out = UnitedExtents(extents, printExtents, withPrintAreas);
}

// Uses the cache when there is one but never fills it, so a const container can be asked; without
// a cache each call goes through all the entities.
void CGVKCurves::MeasureExtents(CRectD* out, BOOL withPrintAreas) const
{
    if (!extents.IsRectNull())
    {
        *out = UnitedExtents(extents, printExtents, withPrintAreas);
        return;
    }
    CRectD e, print;
    Measure(FALSE, &e, &print);
    *out = UnitedExtents(e, print, withPrintAreas);
}

CRectD CGVKCurves::UnitedExtents(const CRectD& e, const CRectD& print, BOOL withPrintAreas)
{
    // Null rectangles are sorted out first so that they never enter the union.
    if (!withPrintAreas || print.IsRectNull())
        return e;
    if (e.IsRectNull())
        return print;
    CRectD out;
    out.UnionRect(e, print);
    return out;
}

void CGVKCurves::RecalcExtents(BOOL selectedOnly)
{
    // With selectedOnly the cache then holds the selection's extents, and GetExtents returns those
    // until the next recalculation.
    Measure(selectedOnly, &extents, &printExtents);
}

void CGVKCurves::Measure(BOOL selectedOnly, CRectD* e, CRectD* print) const
{
    CRectD found, foundPrint;
    for (CCadObject* o : *this)
    {
        if (o->IsErased() || !o->GetGeometry(0))
            continue;
        if (selectedOnly && !o->IsSelected())
            continue;
        CRectD r;
        o->GetExtents(&r);
        CRectD& into = o->type == CAD_OBJ_PRINT_AREA ? foundPrint : found;
        // An all-zero rectangle means nothing was found yet. The first one is assigned, since a
        // union with the zeros could draw the origin into the result.
        if (into.IsAllZero())
            into = r;
        else
            into.UnionRect(into, r);
    }
    // The extra extents belong to the drawing as a whole and would distort a measurement of the
    // selection.
    if (!selectedOnly && !extraExtents.IsRectNull())
    {
        if (found.IsAllZero())
            found = extraExtents;
        else
            found.UnionRect(found, extraExtents);
    }
    *e = found;
    *print = foundPrint;
}

int CGVKCurves::RebuildDerivedObjects()
{
    for (CCadObject* o : *this)
    {
        o->InvalidateCache();
        if (o->type == CAD_OBJ_BLOCK_INSERT)
            o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
        else if (o->type == CAD_OBJ_XREF)
            o->ReloadXRef(CString());
    }
    // This is the size of the list, not the number of inserts and references rebuilt.
    return GetSize();
}

void CGVKCurves::ResetLastId()
{
    // The largest id, not the last entity's: an entity inserted at the front may hold it.
    std::int32_t largest = 0;
    for (CCadObject* o : *this)
        largest = std::max(largest, o->id);
    // With ids 7, 2 and 3 the next new entity gets 8; in an empty list it gets 1.
    lastId = largest;
}
