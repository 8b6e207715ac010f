// A former cut by its sheeting: the inner boundaries of the sheeting parts, their regions
// and the pieces of the former inside them.
#include "project/Ordinata.h"

#include "project/Ordinate.h"
#include "project/Progetto.h"

BOOL COrdinata::ApplySheeting(CProgetto& project)
{
    (void)project;
    return TRUE;
}

BOOL COrdinate::ApplySheeting(BOOL showProgress)
{
    std::unique_ptr<CProgetto> bare;
    if (!Owner)
        bare = std::make_unique<CProgetto>();
    CProgetto& p = Owner ? *Owner : *bare;
    return RunStep("Applying sheeting.....", showProgress,
                   [&p](COrdinata& f, int) { return f.ApplySheeting(p); });
}
