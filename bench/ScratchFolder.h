#pragma once
// A scratch folder for the files a benchmark writes, made once per process.
#include <cstdlib>
#include <string>
#include <unistd.h>

// The folder's path, ending in '/'.
inline std::string Folder()
{
    static std::string folder = []
    {
        std::string pattern = "/tmp/hollam_bench_XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern + "/";
    }();
    return folder;
}
