// The canopy slot list: storage, copies, the apply step onto the outline drawing and the side
// view entities.
#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/GVKCurves.h"
#include "elements/CanopySlots.h"
#include "platform/ui/StringTable.h"
#include "project/IniLists.h"
#include "project/OutlineShared.h"
#include "project/Progetto.h"

// Keeps the project's canopy slots in order, stores them in numbered INI sections and redraws
// their outlines on one layer of the outline drawing. LoadIni replaces the list, while AddNew and
// AddCopy append a slot and return it for further filling. Apply needs the Owner project: it
// clears the layer first, then computes the slots and puts shifted copies of their outlines there.
// The side view call only hands each slot its selection state.
void CCanopySlots::LoadIni(CIniFile& ini)
{
    m_items.clear();
    // A stored count never sizes anything by itself.
    const int n = inilists::BoundedSectionCount(ini, "CanopySlots", "Num");
    for (int i = 0; i < n; ++i)
        AddNew()->LoadIni(ini, i);
}

void CCanopySlots::SaveIni(CIniFile& ini) const
{
    ini.WriteInt("CanopySlots", "Num", GetSize());
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SaveIni(ini, i);
}

CCanopySlot* CCanopySlots::AddNew()
{
    return Add(std::make_unique<CCanopySlot>());
}

CCanopySlot* CCanopySlots::AddCopy(const CCanopySlot& src)
{
    auto copy = std::make_unique<CCanopySlot>();
    copy->CopyFrom(src);
    return Add(std::move(copy));
}

void CCanopySlots::AddSideViewEntities(CGVKCurves& out, int selected, BOOL markers, BOOL skipSelected) const
{
    // An index outside the list, such as -1, highlights no slot and skips none.
    for (int i = 0; i < GetSize(); ++i)
        if (!(skipSelected && i == selected))
            GetAt(i)->AddSideViewEntities(out, i == selected, markers);
}

BOOL CCanopySlots::Apply(BOOL withProgress)
{
    CProgetto* project = Owner;
    if (!project)
        return FALSE;
    CModelProgressCounter progress(LoadResString(64950), GetSize(), withProgress != FALSE && GetSize() > 0);
    CCadDrawing* drawing = project->GetOutlineDrawing();
    // Without a drawing c stays null: the slots are still computed below, but nothing is drawn.
    CGVKCurves* c = nullptr;
    short layer = -1;
    if (drawing)
    {
        CProgetto::EnsureOutlineContainer(*drawing);
        c = drawing->curves.get();
        c->DeleteLayerEntities("CANOPY_SLOTS");
        layer = outline::FindLayer(*c, "CANOPY_SLOTS");
        // The project does not add this layer with the outline layers: made here once.
        if (layer < 0)
        {
            CCadLayer added("CANOPY_SLOTS");
            added.color = 5;
            c->GetLayers()->Add(added, FALSE);
            layer = outline::FindLayer(*c, "CANOPY_SLOTS");
        }
    }
    BOOL ok = TRUE;
    for (const auto& slot : m_items)
    {
        progress.Next();
        // The call stands left of &&, so a slot is applied even when an earlier one has failed.
        ok = slot->Apply(*project) && ok;
        if (!ok || !c || slot->SlotOutline.GetType() == CAD_OBJ_EMPTY)
            continue;
        CCadObject* o = c->GetAt(c->AddCopy(&slot->SlotOutline, nullptr, kCurrentLayer));
        if (!o)
            continue;
        // Only the copy moves to the image position; SlotOutline keeps the slot's own coordinates.
        o->Move(project->x1ImmagineFullMM, project->yImmagineFullSideMM);
        o->SetLayer(layer);
    }
    progress.Close();
    return ok;
}
