// libFuzzer target of the mesh Booleans: the input is split into two STL files (the first
// byte pair gives the first file's share), each read as the program reads STL files, and
// their first solids go through union, difference and intersection, with and without the
// surface-only option. Every call either fails and leaves the result list as it was, or
// succeeds and appends only solids with finite corners; the operands keep their corners.
#include "platform/ui/MessageBox.h"
#include "stl/StlBoolean.h"
#include "stl/StlFile.h"

#include "FuzzTempFolder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// Corefinement grows with the facets: the fuzzer explores shapes, not sizes.
constexpr int kMaxFacets = 400;

bool SameCorners(const CFacetList3D& a, const CFacetList3D& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (int i = 0; i < a.GetSize(); ++i)
        for (int k = 0; k < 3; ++k)
        {
            const CPoint3D &p = a.GetAt(i)->p[k], &q = b.GetAt(i)->p[k];
            const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
            if (!same(p.x, q.x) || !same(p.y, q.y) || !same(p.z, q.z))
                return false;
        }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        return true;
    }();
    (void)quiet;
    if (size < 2)
        return 0;
    const size_t share = (static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8) % (size - 1);
    const std::string pathA = FuzzInputFile("a.stl", data + 2, share);
    const std::string pathB = FuzzInputFile("b.stl", data + 2 + share, size - 2 - share);
    CStlFile fileA, fileB;
    fileA.Load(pathA.c_str());
    fileB.Load(pathB.c_str());
    CStlSolid* a = fileA.solids.GetAt(0);
    CStlSolid* b = fileB.solids.GetAt(0);
    if (!a || !b || a->facets.GetSize() > kMaxFacets || b->facets.GetSize() > kMaxFacets)
        return 0;
    CStlSolid keptA, keptB;
    keptA.facets.Copy(a->facets);
    keptB.facets.Copy(b->facets);
    for (int firstOnly : {0, 1})
        for (int op = 0; op < 3; ++op)
            for (int oneSolid : {0, 1})
            {
                CStlBoolean boolean;
                boolean.FirstOperandOnly = firstOnly;
                boolean.ClearResult = 0;
                CStlSolidList result;
                CStlSolid* old = result.AddNew();
                const int ok = op == 0   ? boolean.Union(a, b, &result, oneSolid)
                               : op == 1 ? boolean.Difference(a, b, &result, oneSolid)
                                         : boolean.Intersection(a, b, &result, oneSolid);
                if (result.GetAt(0) != old || (!ok && result.GetSize() != 1))
                    std::abort();
                for (int i = 1; i < result.GetSize(); ++i)
                    for (const auto& f : result.GetAt(i)->facets)
                        for (const CPoint3D& p : f->p)
                            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                                std::abort();
                if (!SameCorners(a->facets, keptA.facets) || !SameCorners(b->facets, keptB.facets))
                    std::abort();
            }
    return 0;
}
