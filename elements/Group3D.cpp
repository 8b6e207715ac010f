#include "elements/Group3D.h"

bool CGroup3D::IsEmpty() const
{
    return parts.empty() && polylines.GetSize() == 0 && imagePlaneSets.empty() && solids.empty();
}

void CGroup3D::RemoveAll()
{
    solids.RemoveAll();
    imagePlaneSets.clear();
    polylines.RemoveAll();
    parts.RemoveAll();
}

void CGroup3D::SetVisible(int flag)
{
    for (const auto& o : parts)
        o->visible = flag;
    for (const auto& o : polylines)
        o->visible = flag;
    for (const auto& o : imagePlaneSets)
        o->visible = flag;
    for (const auto& o : solids)
        o->visible = flag;
}

void CGroup3D::SetVisibleFor(int flag, int sourceId)
{
    for (const auto& o : parts)
        if (o->sourceId == sourceId)
            o->visible = flag;
    for (const auto& o : polylines)
        if (o->sourceId == sourceId)
            o->visible = flag;
    for (const auto& o : imagePlaneSets)
        if (o->sourceId == sourceId)
            o->visible = flag;
    for (const auto& o : solids)
        if (o->sourceId == sourceId)
            o->visible = flag;
}

CImagePlaneSet3D* CGroup3D::AddImagePlaneSet()
{
    auto set = std::make_unique<CImagePlaneSet3D>();
    CImagePlaneSet3D* raw = set.get();
    imagePlaneSets.push_back(std::move(set));
    return raw;
}
