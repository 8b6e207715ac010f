/*
 * Carries a list of fairings from the project file to the outline drawing and the 3D preview, with
 * the traits supplying the section, layer and progress text that differ between the two kinds.
 * Apply builds the fairings and lays their views on the list's layer; the view and preview methods
 * then read the geometry that build left in each fairing, so one that is not built adds nothing.
 * The bodies stand outside the header, so the two instantiations at the end provide the code other
 * sources link to.
 */
#include "elements/WingFairingLists.h"

#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "elements/ElementSections.h"
#include "elements/Group3D.h"
#include "elements/SceneData3D.h"
#include "elements/WingFairing.h"
#include "elements/WingFairingVert.h"
#include "platform/ui/StringTable.h"
#include "project/IniLists.h"
#include "project/OutlineShared.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <algorithm>

template <class T> int CWingFairingList<T>::LoadIni(CIniFile& ini)
{
    return LoadElementSections(this->m_items, ini, m_traits.section);
}

template <class T> void CWingFairingList<T>::SaveIni(CIniFile& ini) const
{
    SaveElementSections(this->m_items, ini, m_traits.section);
}

template <class T> T* CWingFairingList<T>::AddNew()
{
    return this->Add(std::make_unique<T>());
}

template <class T> int CWingFairingList<T>::AddCopy(const T& fairing)
{
    auto copy = std::make_unique<T>();
    *copy = fairing;
    this->Add(std::move(copy));
    return this->GetSize() - 1;
}

template <class T> int CWingFairingList<T>::GetMaxId() const
{
    return MaxElementId(this->m_items);
}

template <class T> BOOL CWingFairingList<T>::Apply(BOOL withProgress)
{
    CProgetto* project = this->Owner;
    if (!project)
        return FALSE;
    const CString text = LoadResString(m_traits.progressText);
    CModelProgressCounter progress(text.GetString(), this->GetSize(),
                                   withProgress != FALSE && this->GetSize() > 0);
    CCadDrawing* drawing = project->GetOutlineDrawing();
    CGVKCurves* c = nullptr;
    short layer = -1;
    // Without a drawing the fairings are still built; c stays null and the loop skips the view
    // part.
    if (drawing)
    {
        CProgetto::EnsureOutlineContainer(*drawing);
        c = drawing->curves.get();
        // Emptying the layer first makes a repeated Apply replace the earlier views instead of
        // piling up on them.
        c->DeleteLayerEntities(m_traits.layer);
        layer = outline::FindLayer(*c, m_traits.layer);
    }
    BOOL result = TRUE;
    for (const auto& fairing : this->m_items)
    {
        progress.Next();
        // A failure does not end the loop: with three fairings and the second failing, the first
        // stays drawn, the third is built but not drawn, and the result is FALSE.
        if (!fairing->Apply(*project))
            result = FALSE;
        if (!result || !c)
            continue;
        // The side view's entities and the top view's, moved to where the views stand.
        int before = c->GetSize();
        // New entities go to the end of the container, so those from index "before" on belong to
        // this view; growing from 10 to 13 moves 10, 11 and 12 only.
        fairing->AddSideViewEntities(*project, c, false, false);
        for (int k = before; k < c->GetSize(); ++k)
        {
            c->GetAt(k)->Move(project->x1ImmagineFullMM, project->yImmagineFullSideMM);
            c->GetAt(k)->SetLayer(layer);
        }
        before = c->GetSize();
        fairing->AddTopViewEntities(*project, c, false);
        for (int k = before; k < c->GetSize(); ++k)
        {
            c->GetAt(k)->Move(project->x1ImmagineFullMM, project->yImmagineFullTopMM);
            c->GetAt(k)->SetLayer(layer);
        }
    }
    progress.Close();
    return result;
}

template <class T>
void CWingFairingList<T>::AddSideViewEntities(const CProgetto& project, CGVKCurves* container, int selected,
                                              bool withNoseMarks, bool skipSelected) const
{
    for (int i = 0; i < this->GetSize(); ++i)
        if (!(skipSelected && i == selected))
            this->m_items[static_cast<size_t>(i)]->AddSideViewEntities(project, container, i == selected,
                                                                       withNoseMarks);
}

template <class T>
void CWingFairingList<T>::AddTopViewEntities(const CProgetto& project, CGVKCurves* container, int selected,
                                             bool skipSelected, bool withNoseMarks) const
{
    // The last two flags stand in the opposite order to the side view method; both are bool, so
    // the compiler does not notice a swap.
    for (int i = 0; i < this->GetSize(); ++i)
        if (!(skipSelected && i == selected))
            this->m_items[static_cast<size_t>(i)]->AddTopViewEntities(project, container, i == selected,
                                                                      withNoseMarks);
}

template <class T>
void CWingFairingList<T>::Add3DObjects(const CPreviewCustomization* options, CSceneData3D* scene,
                                       int selected, bool showImportedWing) const
{
    if (!scene || !this->Owner)
        return;
    (void)options;
    // Each fairing looks up its group by its own layer number, so the traits must name that same
    // layer for the emptiness test to guard the right group.
    CGroup3D* group = scene->groups.FindOrAdd(CProgetto::Get3DLayerName(m_traits.layer3D), true);
    // Filled once: a layer holding objects keeps them, whether or not a scene file is loaded.
    if (!group->IsEmpty())
        return;
    for (int i = 0; i < this->GetSize(); ++i)
        this->m_items[static_cast<size_t>(i)]->AddTo3DScene(*this->Owner, scene, i == selected,
                                                            showImportedWing);
}

template class CWingFairingList<CWingFairing>;
template class CWingFairingList<CWingFairingVert>;
