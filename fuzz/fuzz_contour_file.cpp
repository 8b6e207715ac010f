// libFuzzer target of the contour file reader (the wing root section files): any file
// reads without a fault, no stored count makes the reader keep more contours or points
// than the bytes can hold (a contour record takes at least 13 bytes, a point 24), and what
// was read can be measured, sorted, separated and triangulated.
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"
#include "stl/ContourList3D.h"
#include "stl/Tessellator3D.h"

#include "FuzzTempFolder.h"

#include <cstdint>
#include <cstdio>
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

    CMemFile file(data, static_cast<UINT>(size));
    CContourList3D list;
    bool damaged = false;
    const int read = list.Read(&file, &damaged);
    size_t points = 0;
    for (const auto& c : list)
        points += static_cast<size_t>(c->GetSize());
    if (static_cast<size_t>(list.GetSize()) * 13 > size || points * 24 > size)
        std::abort();
    if (damaged && (read || list.GetSize() != 0))
        std::abort();

    // The same bytes as a file on disk give the same contours.
    const std::string path = FuzzTempFolder() + "/input.pol";
    if (FILE* f = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        CContourList3D loaded;
        if (loaded.LoadFile(path.c_str()) != (damaged ? 0 : 1) || loaded.GetSize() != list.GetSize())
            std::abort();
    }

    for (const auto& c : list)
    {
        CPoint3D n, centroid;
        c->GetNormal(&n);
        c->GetArea();
        c->GetCentroid(&centroid);
        c->HasCollinearVertex();
        // Small contours only: the fuzzer's time goes to the reader.
        if (c->GetSize() <= 64)
        {
            CTessellator3D tess;
            tess.TriangulateContour(*c, nullptr, 1);
        }
    }
    if (list.GetSize() <= 16)
    {
        list.Sort(1);
        CContourList3D outers;
        list.ExtractSimpleOuters(&outers);
    }
    return 0;
}
