#include "drawing/GVKCurvesView.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <algorithm>

CGVKCurvesView::CGVKCurvesView(int capacity) : m_capacity(capacity), m_linked(std::make_unique<CGVKCurves>())
{
    if (capacity > 1)
        m_objects.reserve(static_cast<size_t>(std::min(capacity / 2, 1 << 16)));
}

CGVKCurvesView::~CGVKCurvesView() = default;

int CGVKCurvesView::AddPointer(CCadObject* obj, BOOL copy)
{
    if (!obj || GetSize() >= m_capacity)
        return -1;
    if (copy)
        obj = m_linked->GetAt(m_linked->AddCopy(obj, nullptr, kKeepLayer));
    m_objects.push_back(obj);
    return GetSize() - 1;
}

void CGVKCurvesView::RemoveAll()
{
    m_objects.clear();
    m_linked->DeleteContents();
}

CCadObject* CGVKCurvesView::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_objects[static_cast<size_t>(index)] : nullptr;
}
