#pragma once
// The project's dense former list built as the angled-former page builds it, for the tests
// and the driver.
#include "project/Ordinate.h"
#include "project/Progetto.h"

// A copy of the formers densified at 0.025, recomputed (its messages not collected), shaped,
// sheeted and with inner sections; false when a step fails.
inline bool BuildDenseFormers(CProgetto& p)
{
    p.DenseFormers.Owner = &p;
    p.DenseFormers.RemoveAll();
    p.DenseFormers.CopyFrom(p.Formers);
    p.DenseFormers.Densify(0.025, 0);
    const int collect = p.CollectFormerMessages;
    p.CollectFormerMessages = 0;
    const bool ok = p.DenseFormers.Recompute(-1, TRUE) && p.DenseFormers.CreateShapes(FALSE) &&
                    p.DenseFormers.ApplySheeting(FALSE) && p.DenseFormers.BuildInnerSections();
    p.CollectFormerMessages = collect;
    return ok;
}
