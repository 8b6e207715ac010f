// The dense former list of the mold and the mold made from it.
#include "project/Progetto.h"

#include "core/ScopedTolerance.h"
#include "stl/StlFile.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr double kMoldTolerance = 0.02;

int ClampDensity(int density)
{
    return std::clamp(density, 10, 200);
}

int ClampAround(int around)
{
    return std::clamp(around, 100, 500);
}
} // namespace

// Fills list with a densified copy of the project's formers and shapes it for the mold. The
// project's own outlines and formers are recomputed first, so the call changes more than the list.
bool CProgetto::PrepareFormersForMold(COrdinate* list, int density)
{
    if (!list || Formers.GetSize() < 2)
        return false;
    density = ClampDensity(density);
    const CScopedTolerance tolerance(kMoldTolerance);
    CreaCurveRenderedOutlines(true);
    if (!Formers.Owner)
        Formers.Owner = this;
    Formers.Recompute(-1, TRUE);
    // Message collection is off while the copy is processed and is put back before the result is
    // returned. An early return added in between would leave it off.
    const int collect = CollectFormerMessages;
    CollectFormerMessages = 0;
    list->RemoveAll();
    list->Owner = this;
    list->CopyFrom(Formers);
    // A density of 50 gives steps of 0.02 and a third of that at the ends.
    const double step = 1.0 / density;
    list->Densify(step, 0);
    list->ExtendToEnds(step / 3.0);
    const bool ok = list->Recompute(-1, TRUE) && list->CreateShapes(FALSE);
    CollectFormerMessages = collect;
    return ok;
}

namespace
{
// The mold of the prepared list appended to stl as a new solid; build makes it.
template <class Build> bool MakeMold(CProgetto& project, CStlFile* stl, int density, Build build)
{
    if (!stl)
        return false;
    auto list = std::make_unique<COrdinate>();
    if (!project.PrepareFormersForMold(list.get(), density))
        return false;
    auto solid = std::make_unique<CStlSolid>();
    const bool ok = build(*list, solid.get()) != FALSE;
    // The solid is added even if the build failed, so the return value has to be checked.
    stl->solids.Add(std::move(solid));
    return ok;
}
} // namespace

bool CProgetto::CreateMold(CStlFile* stl, int density, int around)
{
    around = ClampAround(around);
    return MakeMold(*this, stl, density,
                    [around](COrdinate& list, CStlSolid* solid) { return list.BuildMold(solid, around); });
}

bool CProgetto::CreateMoldCustom(CStlFile* stl, int density, int around, const CMoldSettings& settings)
{
    around = ClampAround(around);
    // The settings are captured by reference, which holds because MakeMold calls the lambda before
    // it returns.
    return MakeMold(*this, stl, density,
                    [around, &settings](COrdinate& list, CStlSolid* solid)
                    { return list.BuildMoldCustom(solid, around, settings); });
}
