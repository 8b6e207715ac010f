// Writes the installation copies of the style libraries into a folder:
//   hollam_make_style_libraries <folder>
// The copies committed beside this file are its output; a test checks that they agree.
#include "platform/ui/MessageBox.h"
#include "styles/StyleLibraries.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::fprintf(stderr, "%s\n", text.GetString());
            return IDOK;
        });
    return WriteInstallationLibraries(argv[1]) ? 0 : 1;
}
