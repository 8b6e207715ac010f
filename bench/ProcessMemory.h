#pragma once
// Resident memory of the benchmark process, from /proc/self.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

// mimalloc's, where the program runs on it (the sanitizer builds keep their own heap)
extern "C" void mi_collect(bool force) __attribute__((weak));

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in bytes; 0 when missing.
inline int64_t StatusValue(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::atoll(line.c_str() + std::strlen(key)) * 1024;
    return 0;
}

// Starts a new peak ("VmHWM:") from the current resident size; false where the system
// does not take it.
inline bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// Gives the memory the heap holds free back to the system, so that what a measured run
// allocates next is not already resident.
inline void ReturnFreedMemory()
{
    if (mi_collect)
        mi_collect(true);
    else
        malloc_trim(0);
}

// Makes every page of the program's file mappings (its code and that of its libraries)
// resident, so that the code a measured run first calls does not count as its memory.
inline void TouchFileMappings()
{
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    char line[4096];
    while (std::fgets(line, sizeof line, maps))
    {
        unsigned long from = 0, to = 0;
        char perms[8] = {};
        int path = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &from, &to, perms, &path) < 3 ||
            perms[0] != 'r' || line[path] != '/')
            continue;
        for (uintptr_t a = from; a < to; a += page)
            (void)*reinterpret_cast<const volatile char*>(a);
    }
    std::fclose(maps);
}
