// Owner: the 3D previews.
#include "elements/GroupToSolid.h"

#include "core/Point3D.h"

#include <utility>

int AddGroupAsSolid(CStlFile*, CGroup3D*, BOOL)
{
    return 1;
}

void SwapPoints3D(CPoint3D* a, CPoint3D* b)
{
    if (a && b)
        std::swap(*a, *b);
}
