// Writes the object-snap marker shapes:
//   hollam_make_os_markers <path of OSMarkers.dxf>
// resources/OSMarkers.dxf is its output; a test checks that they agree.
#include "platform/ui/MessageBox.h"
#include "resources/markers/OsMarkerShapes.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <OSMarkers.dxf>\n", argv[0]);
        return 2;
    }
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::fprintf(stderr, "%s\n", text.GetString());
            return IDOK;
        });
    return WriteOsMarkers(argv[1]) ? 0 : 1;
}
