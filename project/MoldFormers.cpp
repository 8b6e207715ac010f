// The dense former list of the mold and the mold made from it.
#include "project/Progetto.h"

bool CProgetto::PrepareFormersForMold(COrdinate*, int)
{
    return false;
}

bool CProgetto::CreateMold(CStlFile*, int, int)
{
    return false;
}

bool CProgetto::CreateMoldCustom(CStlFile*, int, int, const CMoldSettings&)
{
    return false;
}
