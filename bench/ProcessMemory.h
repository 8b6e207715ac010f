#pragma once
// Resident memory of the benchmark process, from /proc/self.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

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

// Starts a new peak ("VmHWM:") from the current resident size.
inline void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
