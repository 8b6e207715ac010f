/*
 * Keeps layer records in a vector and finds them by position, by id or by name. A map from
 * upper-cased name to position mirrors the vector, so code that changes a name directly must call
 * RebuildNameMap before the next lookup. Blank-named records stay in the vector but not in the
 * map, which keeps later positions valid.
 */
#include "drawing/CadLayers.h"

#include <algorithm>

namespace
{
CString Upper(CString s)
{
    s.MakeUpper();
    return s;
}

} // namespace

CCadLayer::CCadLayer(const CString& layerName) : name(layerName) {}

void CCadLayer::SetSelect(BOOL state)
{
    select = state ? 1 : 0;
    if (state)
        on = 1;
}

void CCadLayer::SetSnap(BOOL state)
{
    snap = state ? 1 : 0;
    if (state)
        on = 1;
}

CCadLayers::CCadLayers()
{
    Add(CCadLayer("0"), FALSE);
    current = 0;
}

CCadLayers::~CCadLayers()
{
    RemoveAll();
}

CCadLayer* CCadLayers::GetAt(int index)
{
    if (index < 0)
        return &m_default;
    if (index < GetSize())
        return m_layers[static_cast<size_t>(index)].get();
    if (m_layers.empty())
        Add(CCadLayer("0"), FALSE);
    return m_layers.front().get();
}

BOOL CCadLayers::IsNamedLayer(int index) const
{
    return index >= 0 && index < GetSize() && !m_layers[static_cast<size_t>(index)]->name.IsEmpty();
}

int CCadLayers::FindByName(const CString& name, BOOL* found) const
{
    auto it = m_nameMap.find(Upper(name));
    const bool hit = it != m_nameMap.end();
    if (found)
        *found = hit;
    return hit ? it->second : -1;
}

CCadLayer* CCadLayers::FindRecordByName(const CString& name)
{
    const int index = FindByName(name);
    return index >= 0 ? m_layers[static_cast<size_t>(index)].get() : nullptr;
}

CCadLayer* CCadLayers::FindById(int id)
{
    auto it = std::lower_bound(m_layers.begin(), m_layers.end(), id,
                               [](const std::unique_ptr<CCadLayer>& l, int key) { return l->id < key; });
    return it != m_layers.end() && (*it)->id == id ? it->get() : nullptr;
}

// With keepId the caller must pass an id above the last one, because FindById does a binary search
// on ascending ids. Otherwise the copy gets the last id plus one: after 1, 2, 5 comes 6.
int CCadLayers::Add(const CCadLayer& src, BOOL keepId)
{
    if (!src.name.IsEmpty() && FindByName(src.name) >= 0)
        return -1;
    auto layer = std::make_unique<CCadLayer>(src);
    if (!keepId)
        layer->id = m_layers.empty() ? 1 : m_layers.back()->id + 1;
    const int index = GetSize();
    if (!layer->name.IsEmpty())
        m_nameMap[Upper(layer->name)] = index;
    m_layers.push_back(std::move(layer));
    return index;
}

BOOL CCadLayers::RemoveLayer(int index)
{
    if (index == current || index < 0 || index >= GetSize())
        return FALSE;
    CCadLayer* layer = m_layers[static_cast<size_t>(index)].get();
    // The map key is derived from the name, so it has to be erased before the name is emptied.
    m_nameMap.erase(Upper(layer->name));
    layer->name.Empty();
    return TRUE;
}

void CCadLayers::RemoveAll()
{
    m_layers.clear();
    m_nameMap.clear();
    if (current > 0)
        current = 0;
}

// Blank slots are copied too, so positions match the source, while ids are renumbered from 1. The
// source must be another table, because this one is emptied first. The source's current layer is
// not taken over.
void CCadLayers::CopyFrom(const CCadLayers& src)
{
    RemoveAll();
    for (const auto& layer : src.m_layers)
        Add(*layer, FALSE);
}

void CCadLayers::RebuildNameMap()
{
    m_nameMap.clear();
    for (int i = 0; i < GetSize(); ++i)
        if (IsNamedLayer(i))
            m_nameMap[Upper(m_layers[static_cast<size_t>(i)]->name)] = i;
}

const char* CCadLayers::SetCurrent(int index)
{
    if (!IsNamedLayer(index))
        return nullptr;
    current = index;
    return m_layers[static_cast<size_t>(index)]->name;
}

CCadLayer* CCadLayers::GetCurrentLayer()
{
    if (current < 0 || current >= GetSize())
        return nullptr;
    return m_layers[static_cast<size_t>(current)].get();
}
