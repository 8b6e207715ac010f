// hollam_make_sample_archive <project folder> <archive>: the sample project archive of the
// installation, written by the program's own export.
#include "project/ProjectArchive.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <project folder> <archive>\n", argv[0]);
        return 2;
    }
    CString folder(argv[1]);
    if (folder.Right(1) != "/")
        folder += "/";
    CString why;
    if (!WriteProjectArchive(folder, argv[2], ArchiveLimits(), &why))
    {
        std::fprintf(stderr, "%s\n", why.GetString());
        return 1;
    }
    return 0;
}
