#include "elements/Group3D.h"

bool CGroup3D::IsEmpty() const
{
    return parts.empty() && polylines.empty() && imagePlaneSets.empty() && solids.empty() &&
           triangles.GetSize() == 0;
}

void CGroup3D::RemoveAll()
{
    triangles.RemoveAll();
    solids.clear();
    imagePlaneSets.clear();
    polylines.clear();
    parts.clear();
}

void CGroup3D::SetVisible(int flag)
{
    for (ObjectList* list : {&parts, &polylines, &imagePlaneSets, &solids})
        for (auto& o : *list)
            o->visible = flag;
    for (const auto& t : triangles)
        t->visible = flag;
}

void CGroup3D::SetVisibleFor(int flag, int sourceId)
{
    for (ObjectList* list : {&parts, &polylines, &imagePlaneSets, &solids})
        for (auto& o : *list)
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
