// DXF imports on the program heap under an address-space limit, never ending the process:
// a file of doubling blocks (each block inserts the one before twice, so the drawing it
// describes holds 2^40 lines) ends with a message, and a file of more lines than the memory
// left holds ends with the out-of-memory message, keeping what it converted. Exit code 0
// when all holds.
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfImport.h"
#include "platform/ui/MessageBox.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{
bool WriteDoublingBlocks(const std::string& path, int levels)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fputs("  0\nSECTION\n  2\nBLOCKS\n", f);
    std::fputs("  0\nBLOCK\n  8\n0\n  2\nB0\n 70\n0\n 10\n0\n 20\n0\n", f);
    std::fputs("  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDBLK\n", f);
    for (int i = 1; i <= levels; ++i)
    {
        std::fprintf(f, "  0\nBLOCK\n  8\n0\n  2\nB%d\n 70\n0\n 10\n0\n 20\n0\n", i);
        for (int k = 0; k < 2; ++k)
            std::fprintf(f, "  0\nINSERT\n  8\n0\n  2\nB%d\n 10\n%d\n 20\n0\n", i - 1, k);
        std::fputs("  0\nENDBLK\n", f);
    }
    std::fprintf(f,
                 "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  8\n0\n  2\nB%d\n 10\n0\n 20\n0\n",
                 levels);
    std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
    return std::fclose(f) == 0;
}

bool WriteLines(const std::string& path, int count)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fputs("  0\nSECTION\n  2\nENTITIES\n", f);
    for (int i = 0; i < count; ++i)
        std::fprintf(f, "  0\nLINE\n  8\n0\n 10\n%d\n 20\n0\n 11\n%d\n 21\n1\n", i, i);
    std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
    return std::fclose(f) == 0;
}

// The address space in use now, from /proc.
rlim_t AddressSpaceInUse()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (f)
    {
        if (std::fscanf(f, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

std::vector<std::string> messages;

bool LimitAddressSpace(rlim_t room)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = AddressSpaceInUse() + room;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max)
        limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

// Imports the file; true when a message holding the text came.
bool ImportTells(const std::string& path, const char* text, const char* what)
{
    messages.clear();
    int kept = 0;
    const auto start = std::chrono::steady_clock::now();
    {
        CCadDrawing drawing;
        drawing.ImportDxf(path.c_str(), 1);
        kept = drawing.GetCurves() ? drawing.GetCurves()->GetSize() : 0;
    }
    // Shown, not checked: the check is the message.
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    std::remove(path.c_str());
    bool told = false;
    for (const std::string& m : messages)
        told = told || m.find(text) != std::string::npos;
    std::printf("%s: %s (%d entities kept, %lu MB of address space in use, %lld ms)\n",
                told ? "ok" : "FAILED", what, kept, static_cast<unsigned long>(AddressSpaceInUse() >> 20),
                ms);
    return told;
}
} // namespace

int main()
{
    char folder[] = "/tmp/hollam-heap-XXXXXX";
    if (!::mkdtemp(folder))
        return 2;
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            messages.push_back(text.GetString());
            std::printf("message: %s\n", text.GetString());
            return IDOK;
        });
    DxfRegisterDrawingSeam();
    int failures = 0;
    // 600 000 lines, far more than 64 MB beyond the program's start hold.
    const std::string lines = std::string(folder) + "/lines.dxf";
    if (!WriteLines(lines, 600000) || !LimitAddressSpace(rlim_t{64} << 20))
        return 2;
    failures += !ImportTells(lines, "needs more memory than there is: only a part of it was imported",
                             "more lines than memory end in the out-of-memory message");
    const std::string blocks = std::string(folder) + "/doubling.dxf";
    if (!WriteDoublingBlocks(blocks, 40) || !LimitAddressSpace(rlim_t{1} << 30))
        return 2;
    const rlim_t before = AddressSpaceInUse();
    failures += !ImportTells(blocks, "entities", "doubling blocks end in a message");
    // Refused by their count before anything is made: the import holds next to nothing.
    const bool small = AddressSpaceInUse() < before + (rlim_t{64} << 20);
    std::printf("%s: the doubling blocks took less than 64 MB\n", small ? "ok" : "FAILED");
    failures += !small;
    ::rmdir(folder);
    return failures == 0 ? 0 : 1;
}
