// libFuzzer target of the STL reader and the facet list record: any file reads without a
// fault, no stored count makes the readers keep more facets than the bytes can hold (a
// facet takes at least 50 bytes in either form) nor more solids than their bound, and
// what was read, written as binary STL and read again, has the same solids and facets.
#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"
#include "stl/FacetList3D.h"
#include "stl/StlFile.h"

#include "FuzzTempFolder.h"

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
    const std::string path = FuzzInputFile("input.stl", data, size);

    CStlFile doc;
    doc.Load(path.c_str());
    size_t facets = 0;
    for (const auto& s : doc.solids)
        facets += static_cast<size_t>(s->facets.GetSize());
    if (facets * 50 > size || doc.solids.GetSize() > CStlSolidList::kMaxSolids)
        std::abort();
    for (const auto& s : doc.solids)
    {
        s->GetVolume(0);
        s->facets.CheckAndRepair();
    }

    if (doc.solids.GetSize() > 0)
    {
        CStlFile before;
        before = doc;
        const std::string copy = FuzzTempFolder() + "/copy.stl";
        if (!doc.SaveBinary(copy.c_str()))
            std::abort();
        CStlFile back;
        back.Load(copy.c_str());
        if (back.solids.GetSize() != before.solids.GetSize())
            std::abort();
        for (int i = 0; i < back.solids.GetSize(); ++i)
            if (back.solids.GetAt(i)->facets.GetSize() != before.solids.GetAt(i)->facets.GetSize())
                std::abort();
    }

    CFile record(path.c_str(), CFile::modeRead);
    CFacetList3D list;
    list.Read(&record);
    if (static_cast<size_t>(list.GetSize()) * 72 > size)
        std::abort();
    return 0;
}
