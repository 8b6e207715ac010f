/*
 * Loads, saves, computes and draws the wing slots and the rudder slots with one set of template
 * bodies, the traits supplying the section, layer and progress names that differ. Apply computes
 * the slots in list order and puts their outlines on the project's outline drawing. The view and
 * 3D methods hand the work to each slot and tell it whether it is the current one. Apply and
 * Add3DLayer take the project from Owner and do nothing without it; the other drawing methods get
 * it as an argument.
 */
#include "elements/WingSlotLists.h"

#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "elements/ElementSections.h"
#include "elements/Group3D.h"
#include "elements/SceneData3D.h"
#include "elements/WingSlot.h"
#include "elements/WingSlotVert.h"
#include "project/IniLists.h"
#include "project/OutlineShared.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <algorithm>

template <class T> int CWingSlotList<T>::LoadIni(CIniFile& ini)
{
    return LoadElementSections(this->m_items, ini, m_traits.section);
}

template <class T> void CWingSlotList<T>::SaveIni(CIniFile& ini) const
{
    SaveElementSections(this->m_items, ini, m_traits.section);
}

// The list owns the new slot; the caller must not delete the pointer.
template <class T> T* CWingSlotList<T>::AddNew()
{
    return this->Add(std::make_unique<T>());
}

// Slots cannot be copy-constructed, so CopyFrom fills a new one. It goes to the end: in a list of
// three the copy gets index 3, which is returned.
template <class T> int CWingSlotList<T>::AddCopy(const T& slot)
{
    auto copy = std::make_unique<T>();
    copy->CopyFrom(slot);
    this->Add(std::move(copy));
    return this->GetSize() - 1;
}

template <class T> int CWingSlotList<T>::GetMaxId() const
{
    return MaxElementId(this->m_items);
}

// A failure does not stop the computation, but from then on nothing more is drawn. If the third of
// five slots fails, the first two are drawn, the last two are still computed, and the result is
// FALSE.
template <class T> BOOL CWingSlotList<T>::Apply(BOOL withProgress)
{
    CProgetto* project = this->Owner;
    if (!project)
        return FALSE;
    // An empty list has nothing to show progress of: the former step's own window serves.
    CModelProgressCounter progress(m_traits.progressText, this->GetSize(),
                                   withProgress != FALSE && this->GetSize() > 0);
    CCadDrawing* drawing = project->GetOutlineDrawing();
    CGVKCurves* c = nullptr;
    short layer = -1;
    if (drawing)
    {
        // The container has to exist before its pointer is taken. Deleting the layer's entities
        // first keeps a repeated run from stacking outlines; without a drawing, c stays null and
        // the slots are only computed.
        CProgetto::EnsureOutlineContainer(*drawing);
        c = drawing->curves.get();
        c->DeleteLayerEntities(m_traits.layer);
        layer = outline::FindLayer(*c, m_traits.layer);
    }
    BOOL result = TRUE;
    for (const auto& slot : this->m_items)
    {
        progress.Next();
        if (!slot->Apply(*project))
            result = FALSE;
        if (!result || !c)
            continue;
        // The side view's entity and the top view's, moved to where the views stand.
        int before = c->GetSize();
        slot->AddSideViewEntities(*project, c, false, false);
        // If the slot added nothing, the last entity belongs to something else and must not be
        // moved.
        if (c->GetSize() > before)
        {
            CCadObject* o = c->GetAt(c->GetSize() - 1);
            o->Move(project->x1ImmagineFullMM, project->yImmagineFullSideMM);
            o->SetLayer(layer);
        }
        before = c->GetSize();
        slot->AddTopViewEntities(*project, c, false, false);
        // The top view may add several entities, so each one from the old size onwards is moved.
        for (int k = before; k < c->GetSize(); ++k)
        {
            CCadObject* o = c->GetAt(k);
            o->Move(project->x1ImmagineFullMM, project->yImmagineFullTopMM);
            o->SetLayer(layer);
        }
    }
    progress.Close();
    return result;
}

// skipCurrent leaves out the slot at index current. An index outside the list, such as -1, neither
// marks nor skips a slot.
template <class T>
void CWingSlotList<T>::AddSideViewEntities(const CProgetto& project, CGVKCurves* container, int current,
                                           bool withMarkers, bool skipCurrent)
{
    for (int i = 0; i < this->GetSize(); ++i)
        if (!(skipCurrent && i == current))
            this->m_items[static_cast<size_t>(i)]->AddSideViewEntities(project, container, i == current,
                                                                       withMarkers);
}

template <class T>
void CWingSlotList<T>::AddTopViewEntities(const CProgetto& project, CGVKCurves* container, int current,
                                          bool withMarkers, bool skipCurrent)
{
    // The markers belong to the side view only.
    (void)withMarkers;
    for (int i = 0; i < this->GetSize(); ++i)
        if (!(skipCurrent && i == current))
            this->m_items[static_cast<size_t>(i)]->AddTopViewEntities(project, container, i == current,
                                                                      false);
}

template <class T>
void CWingSlotList<T>::AddTo3DScene(const CProgetto& project, CSceneData3D* scene, int current,
                                    bool showWingItems)
{
    for (int i = 0; i < this->GetSize(); ++i)
        this->m_items[static_cast<size_t>(i)]->AddTo3DScene(project, scene, i == current, showWingItems);
}

template <class T>
void CWingSlotList<T>::Add3DLayer(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted,
                                  int flag) const
{
    if (!scene || !this->Owner)
        return;
    CGroup3D* group = scene->groups.FindOrAdd(CProgetto::Get3DLayerName(m_traits.layer3D), true);
    // A filled group is left as it is, which prevents duplicate solids; it must be emptied before
    // changed slots can appear.
    if (!group->IsEmpty())
        return;
    // Without options the slots count as switched on; with them, only the value 1 does.
    const int on = options ? options->Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] : 1;
    for (int i = 0; i < this->GetSize(); ++i)
        this->m_items[static_cast<size_t>(i)]->AddTo3DScene(*this->Owner, scene, i == highlighted, on == 1);
    group->SetVisible(on == 1 ? 1 : 0);
    group->visible = flag;
}

// The bodies are visible only in this source file, so a further slot type needs its own line here
// or it will not link.
template class CWingSlotList<CWingSlot>;
template class CWingSlotList<CWingSlotVert>;
