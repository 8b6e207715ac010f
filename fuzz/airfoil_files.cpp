// libFuzzer target of the airfoil readers: the same bytes as a ".pro" file and as a ".dat"
// file read without a fault; a ".pro" file that is not read whole changes nothing, one that
// is holds no more points than its bytes, and every ".dat" point is finite and writes out
// and reads back to as many points.
#include "core/VertexList.h"
#include "elements/Profilo.h"
#include "platform/ui/MessageBox.h"

#include "FuzzTempFolder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        return true;
    }();
    (void)quiet;

    CProfilo pro;
    pro.Nome = "before";
    const CProfilo::ProResult r = pro.ReadProBytes(data, size, "fuzz", FALSE);
    if (r != CProfilo::kProRead && (pro.Nome != "before" || !pro.XYSup.IsEmpty() || !pro.XYInf.IsEmpty()))
        std::abort();
    if (r == CProfilo::kProRead && static_cast<size_t>(pro.XYSup.GetSize() + pro.XYInf.GetSize()) * 16 > size)
        std::abort();
    pro.Normalize();

    const std::string path = FuzzInputFile("airfoil.dat", data, size);
    CVertexList points;
    CString name;
    if (!points.LoadDatFile(path.c_str(), &name))
        return 0;
    for (const VERTEX* v : points)
        if (!std::isfinite(v->x) || !std::isfinite(v->y))
            std::abort();
    CProfilo dat;
    dat.Nome = name;
    for (const VERTEX* v : points)
        dat.XYSup.AddVertex(v->x, v->y, 1);
    const std::string out = FuzzTempFolder() + "/written.dat";
    if (!dat.WriteDatFile(out.c_str()))
        return 0;
    CVertexList back;
    if (!back.LoadDatFile(out.c_str(), &name) || back.GetSize() != points.GetSize())
        std::abort();
    return 0;
}
