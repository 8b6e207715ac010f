#pragma once
// A private folder of the fuzz run under $TMPDIR (or /tmp), made once with mkdtemp and
// removed with its contents when the run ends.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& FuzzTempFolder()
{
    static const std::string folder = []
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/hollam_fuzz_XXXXXX";
        if (!::mkdtemp(pattern.data()))
        {
            std::perror("mkdtemp");
            std::abort();
        }
        static std::string removed;
        removed = pattern;
        std::atexit(
            []
            {
                std::error_code ec;
                std::filesystem::remove_all(removed, ec);
            });
        return pattern;
    }();
    return folder;
}

// Writes the input to a file of the private folder and returns its path.
inline std::string FuzzInputFile(const char* name, const unsigned char* data, size_t size)
{
    std::string path = FuzzTempFolder() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}
