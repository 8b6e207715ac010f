// Writes the arrowhead blocks merged into every DXF export:
//   hollam_make_dim_arrows <file>
// The "DimArrows.dxf" committed beside this file is its output; a test checks that they agree.
#include "dxf/DxfExport.h"
#include "platform/ui/MessageBox.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::fprintf(stderr, "%s\n", text.GetString());
            return IDOK;
        });
    return DxfWriteArrowBlocks(argv[1]) ? 0 : 1;
}
