#include "elements/SceneData3D.h"

void CSceneData3D::ComputeBounds()
{
    CBox3D box;
    bool any = false;
    const auto add = [&](const CPoint3D& p)
    {
        if (!any)
            box.Set(p);
        else
            box.Extend(p);
        any = true;
    };
    for (int g = 0; g < groups.GetSize(); ++g)
    {
        CGroup3D* group = groups.GetAt(g);
        for (const auto& part : group->parts)
            for (const auto& f : part->facets)
                for (const CPoint3D& c : f->p)
                    add(c);
        for (const auto& line : group->polylines)
            for (const auto& v : line->vertices)
                add(*v);
        for (const auto& solid : group->solids)
            for (const auto& f : solid->FacetsInUse())
                for (const CPoint3D& c : f->p)
                    add(c);
    }
    bounds = any ? box : CBox3D();
}
