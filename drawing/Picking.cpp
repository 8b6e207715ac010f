// Picking and selection over a container: the per-entity hit test with the container's
// filters (layer switches, type mask, erased mark, drawn flag).
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/CadObjectCam.h"

#include <cstring>

namespace
{
bool Pickable(const CGVKCurves& c, const CCadObject* o)
{
    if (!o || o->IsErased() || o->type == CAD_OBJ_PRINT_AREA)
        return false;
    CCadLayer* layer = c.GetObjectLayer(o);
    return layer && layer->CanSelect() && o->IsTypeInMask(c.typeMask);
}

bool Drawn(const CCadObject* o)
{
    return (o->flags & CADOBJ_DRAWN) != 0;
}
} // namespace

CCadObject* CGVKCurves::HitTest(double x, double y, double tolerance, BOOL selectedOnly, int* segment,
                                double* parameter)
{
    for (CCadObject* o : *this)
    {
        if (!Pickable(*this, o) || (selectedOnly && !o->IsSelected()))
            continue;
        if (o->HitTest(x, y, tolerance, FALSE, segment, parameter))
            return o;
    }
    return nullptr;
}

CCadObject* CGVKCurves::FindOnlyPicked(double x, double y, double tolerance)
{
    CCadObject* found = nullptr;
    for (CCadObject* o : *this)
    {
        if (!Pickable(*this, o) || !Drawn(o) || o->id == 1)
            continue;
        if (!o->HitTest(x, y, tolerance, FALSE))
            continue;
        if (found)
            return nullptr;
        found = o;
    }
    LimitGrips(10);
    return found;
}

int CGVKCurves::CollectPicked(double x, double y, double tolerance, CDWordArray* ids, CDWordArray* segments,
                              CVertexList* parameters, CDWordArray* types, BOOL selectedOnly)
{
    if (ids)
        ids->RemoveAll();
    if (segments)
        segments->RemoveAll();
    if (parameters)
        parameters->RemoveAll();
    if (types)
        types->RemoveAll();
    const bool wantPosition = segments || parameters;
    for (CCadObject* o : *this)
    {
        if (!Pickable(*this, o) || !Drawn(o) || (selectedOnly && !o->IsSelected()))
            continue;
        int seg = -1;
        double par = 0.0;
        if (!o->HitTest(x, y, tolerance, FALSE, wantPosition ? &seg : nullptr, wantPosition ? &par : nullptr))
            continue;
        if (ids)
            ids->Add(static_cast<DWORD>(o->id));
        if (segments)
            segments->Add(static_cast<DWORD>(seg));
        if (parameters)
            parameters->AddVertex(par, 0.0, 1);
        if (types)
            types->Add(static_cast<DWORD>(o->type));
    }
    return ids ? static_cast<int>(ids->GetSize()) : 0;
}

int CGVKCurves::SelectAll(BOOL select, int mode)
{
    for (CCadObject* o : *this)
    {
        if (!o || o->IsErased() || o->type == CAD_OBJ_PRINT_AREA)
            continue;
        if (select)
        {
            if (Pickable(*this, o))
                o->Select(TRUE, mode);
            continue;
        }
        o->Select(FALSE, mode);
        if (o->cam)
            o->cam->Bridges.SelectAll(false);
    }
    return GetSize();
}

void CGVKCurves::SelectLayer(int layer, BOOL select, int mode)
{
    for (CCadObject* o : *this)
    {
        if (!o || o->IsErased() || o->type == CAD_OBJ_PRINT_AREA)
            continue;
        if (!select)
            o->Select(FALSE, mode);
        else if (o->layer == layer)
            o->Select(TRUE, mode);
    }
}

void CGVKCurves::InvertSelection()
{
    for (CCadObject* o : *this)
        if (o && o->type != CAD_OBJ_PRINT_AREA)
            o->Select(!o->IsSelected(), 1);
    LimitGrips(10);
}

void CGVKCurves::SelectInRect(const CRectD& rect, BOOL window, BOOL toggle, int mode)
{
    CCadObject frame;
    VERTEX corner;
    corner.x = rect.left;
    corner.y = rect.bottom;
    frame.SetRectangle(corner, rect.Width(), rect.Height(), 0, 0);
    for (CCadObject* o : *this)
    {
        if (!Pickable(*this, o))
            continue;
        CRectD e;
        o->GetExtents(&e);
        bool qualifies = rect.ContainsRect(e);
        // Extents apart from the rectangle: no crossing to look for.
        if (!qualifies && !window && e.Intersects(rect))
        {
            CVertexList hits;
            frame.Intersect(o, &hits, FALSE);
            qualifies = hits.GetSize() > 0;
        }
        if (!qualifies)
            continue;
        o->Select(toggle ? !o->IsSelected() : TRUE, mode);
    }
    LimitGrips(10);
}

void CGVKCurves::LimitGrips(int max)
{
    int withGrips = 0;
    for (CCadObject* o : *this)
        if (o && o->ShowsGrips())
            ++withGrips;
    if (withGrips <= max)
        return;
    for (CCadObject* o : *this)
        if (o && o->ShowsGrips())
            o->Select(TRUE, 0);
}

void CGVKCurves::SelectBridges(BOOL select)
{
    for (CCadObject* o : *this)
    {
        if (!o || o->IsErased() || o->type == CAD_OBJ_PRINT_AREA || !o->cam)
            continue;
        if (select && !Pickable(*this, o))
            continue;
        o->cam->Bridges.SelectAll(select != FALSE);
    }
}

void CGVKCurves::SelectBridgesInRect(const CRectD& rect, BOOL toggle)
{
    for (CCadObject* o : *this)
    {
        if (!Pickable(*this, o) || !o->cam)
            continue;
        CRectD e;
        o->GetExtents(&e);
        e.InflateRect(0.001, 0.001);
        if (!e.Intersects(rect))
            continue;
        for (int i = 0; i < o->cam->Bridges.GetSize(); ++i)
        {
            CBridge* b = o->cam->Bridges.GetAt(i);
            if (b && rect.PtInRect(b->Anchor.x, b->Anchor.y))
                b->Selected = toggle ? !b->Selected : 1;
        }
    }
}

void CGVKCurves::SetSelectionMode(int mode)
{
    for (CCadObject* o : *this)
        if (o && o->IsSelected())
            o->Select(TRUE, mode);
}

namespace
{
// Whether the records of an entity go: the entity is gone or selected as a whole. The
// entity is looked up once for each run of records of the same id.
class CPruneTest
{
public:
    explicit CPruneTest(const CGVKCurves& curves) : m_curves(curves) {}
    bool operator()(std::int32_t id)
    {
        if (!m_haveId || id != m_lastId)
        {
            CCadObject* o = m_curves.FindById(id);
            m_removeLast = !o || o->IsSelected();
            m_lastId = id;
            m_haveId = true;
        }
        return m_removeLast;
    }

private:
    const CGVKCurves& m_curves;
    bool m_haveId = false;
    std::int32_t m_lastId = 0;
    bool m_removeLast = false;
};
} // namespace

void CGVKCurves::PruneRecordsByObject(CPtrArray* records, const std::function<void(void*)>& release)
{
    if (!records)
        return;
    CPruneTest prune(*this);
    for (INT_PTR i = 0; i < records->GetSize();)
    {
        void* r = records->GetAt(i);
        std::int32_t id = 0;
        if (r)
            std::memcpy(&id, r, sizeof id);
        if (prune(id))
        {
            records->RemoveAt(i);
            if (release)
                release(r);
        }
        else
            ++i;
    }
}

void CGVKCurves::PruneRecordsByObject(CSelectedVertexArray* records)
{
    if (!records)
        return;
    CPruneTest prune(*this);
    records->RemoveIf([&](const SelectedVertex& r) { return prune(r.entityId); });
}

namespace
{
bool ShowsPickableGrips(const CGVKCurves& c, CCadObject* o)
{
    return Pickable(c, o) && o->ShowsGrips() && Drawn(o);
}
} // namespace

CCadObject* CGVKCurves::FindGripEntity(double x, double y, double tolerance, int* grip1Out, int* grip2Out,
                                       int* grip4Out, double* xOut, double* yOut, CCadDC* dc)
{
    for (CCadObject* o : *this)
        if (ShowsPickableGrips(*this, o) &&
            o->FindGripNear(x, y, tolerance, grip1Out, grip2Out, grip4Out, xOut, yOut, dc))
            return o;
    return nullptr;
}

BOOL CGVKCurves::CollectGrips(double x, double y, double tolerance, CDWordArray* grip1Ids,
                              CDWordArray* grip1Indices, CDWordArray* grip2Ids, CDWordArray* grip2Indices,
                              CDWordArray* grip4Ids, CDWordArray* grip4Indices, double* xOut, double* yOut,
                              CCadDC* dc)
{
    for (CDWordArray* a : {grip1Ids, grip1Indices, grip2Ids, grip2Indices, grip4Ids, grip4Indices})
        if (a)
            a->RemoveAll();
    BOOL any = FALSE;
    for (CCadObject* o : *this)
        if (ShowsPickableGrips(*this, o) &&
            o->CollectGripsNear(x, y, tolerance, grip1Ids, grip1Indices, grip2Ids, grip2Indices, grip4Ids,
                                grip4Indices, xOut, yOut, dc))
            any = TRUE;
    const auto clear = [](CDWordArray* a)
    {
        if (a)
            a->RemoveAll();
    };
    if (grip2Ids && grip2Ids->GetSize() > 0)
    {
        clear(grip1Ids);
        clear(grip1Indices);
        clear(grip4Ids);
        clear(grip4Indices);
    }
    else if (grip1Ids && grip1Ids->GetSize() > 0)
    {
        clear(grip4Ids);
        clear(grip4Indices);
    }
    return any;
}

void CGVKCurves::SelectGripsInRect(const CRectD& rect, BOOL toggle, CSelectedVertexArray* selection)
{
    if (!selection)
        return;
    for (CCadObject* o : *this)
    {
        if (!Pickable(*this, o) || o->IsSelected() || !o->HasEditableVertices())
            continue;
        CRectD e;
        o->GetExtents(&e);
        if (e.Intersects(rect))
            o->SelectGripsInRect(rect, toggle, selection);
    }
    PruneRecordsByObject(selection);
}
