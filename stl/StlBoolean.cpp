#include "stl/StlBoolean.h"

namespace
{
CStlBoolean::DifferenceEngine& Engine()
{
    static CStlBoolean::DifferenceEngine engine;
    return engine;
}
} // namespace

bool CStlBoolean::Difference(const CStlSolid& a, const CStlSolid& b, CStlSolidList* out)
{
    return Engine() && out ? Engine()(a, b, out) : false;
}

void CStlBoolean::SetDifferenceEngine(DifferenceEngine engine)
{
    Engine() = std::move(engine);
}
