// The project's former history, its 3D preview layers and the small range utilities.
#include "project/Progetto.h"

#include "drawing/UndoManager.h"
#include "platform/ui/StringTable.h"
#include "project/FormerListRecord.h"

#include <algorithm>
#include <array>

namespace
{
constexpr int kFormerStepKind = 20;
constexpr int kLastClearedLayer = 11;
constexpr std::array<const char*, CProgetto::k3DLayerCount> kLayerNames = {
    "Raster Plans",   "Formers",          "Sheetings",      "Angled Formers", "Wing slots", "Rudder slots",
    "Wing Fairings",  "Rudder Fairings",  "Canopy Slots",   "Boxes",          "Spars",      "Phantom Spars",
    "Vertical Decks", "Horizontal Decks", "Jig - vertical", "Jig - spars"};
} // namespace

// ---- former history ----

CUndoStep* CProgetto::PushFormersUndo()
{
    m_formerStep->kind = kFormerStepKind;
    CFormerListRecord record(&Formers);
    m_formerStep = m_formersUndo->Push(&m_formersUndoContainer, std::move(m_formerStep), nullptr, &record);
    return m_formerStep.get();
}

void CProgetto::UndoFormers()
{
    CFormerListRecord record(&Formers);
    m_formersUndo->Undo(&m_formersUndoContainer, nullptr, &record);
}

void CProgetto::RedoFormers()
{
    CFormerListRecord record(&Formers);
    m_formersUndo->Redo(&m_formersUndoContainer, nullptr, &record);
}

bool CProgetto::CanUndoFormers() const
{
    return m_formersUndo->CanUndo();
}

bool CProgetto::CanRedoFormers() const
{
    return m_formersUndo->CanRedo();
}

CUndoStep* CProgetto::ResetFormersUndo(int maximumSteps)
{
    m_formersUndo->SetMaxSteps(0);
    m_formersUndo->SetMaxSteps(maximumSteps);
    m_formerStep->initial = 1;
    return PushFormersUndo();
}

void CProgetto::ClampFormerRange(int* first, int* last) const
{
    *first = std::max(*first, 0);
    *last = std::max(*last, 0);
    if (*first > *last)
        std::swap(*first, *last);
    *last = std::min(*last, Formers.GetSize() + FormersAngled.GetSize() - 1);
}

void ClampToRange(double* value, double low, double high)
{
    if (*value < low)
        *value = low;
    if (*value > high)
        *value = high;
}

// ---- former messages ----

void CProgetto::PostFormerMessage(UINT stringId, int formerIndex)
{
    PostFormerMessageText(LoadResString(stringId), formerIndex);
}

// ---- 3D preview layers ----

CString CProgetto::Get3DLayerName(int layer)
{
    if (layer < 0 || layer >= k3DLayerCount)
        return CString();
    return kLayerNames[static_cast<size_t>(layer)];
}

BOOL CProgetto::Clear3DLayer(int layer)
{
    const CString name = Get3DLayerName(layer);
    if (name.IsEmpty())
        return FALSE;
    Preview3D.scenes.clear();
    Preview3D.groups.FindOrAdd(name, true)->RemoveAll();
    return TRUE;
}

BOOL CProgetto::Clear3DLayersFrom(int first)
{
    for (int i = std::max(first, 0); i <= kLastClearedLayer; ++i)
        Clear3DLayer(i);
    return TRUE;
}

BOOL CProgetto::Is3DLayerEmpty(int layer)
{
    const CString name = Get3DLayerName(layer);
    if (name.IsEmpty())
        return FALSE;
    return Preview3D.groups.FindOrAdd(name, true)->IsEmpty() ? TRUE : FALSE;
}
