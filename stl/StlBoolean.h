#pragma once
// CStlBoolean: Boolean operations on closed meshes. The mesh engine is filled in by its
// own module; until then every operation reports failure and makes nothing.
#include "stl/StlSolid.h"

#include <functional>

class CStlBoolean
{
public:
    using DifferenceEngine = std::function<bool(const CStlSolid& a, const CStlSolid& b, CStlSolidList* out)>;
    // a minus b into out; false (out untouched) when it cannot be computed.
    static bool Difference(const CStlSolid& a, const CStlSolid& b, CStlSolidList* out);
    static void SetDifferenceEngine(DifferenceEngine engine);
};
