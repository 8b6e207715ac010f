/*
 * Starts admesh in a shell, collects all it prints and picks the figures out of its results table
 * by the labels that begin the lines. RunAdmesh returns them in a Report, whose fields keep their
 * starting values when a line is absent or the program can't be started. A test can therefore tell
 * a missing figure from a real zero.
 */
#pragma once
// Runs admesh (the peer mesh checker) on an STL file and reads its results table.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace
{
constexpr const char* kAdmesh = "/usr/bin/admesh";

struct Report
{
    // -1 can't be a count, and a NAN volume fails any nearness check, so an unread figure doesn't
    // pass for a result.
    int facetsBefore = -1, facetsAfter = -1;
    int disconnectedBefore = -1, disconnectedAfter = -1;
    int parts = -1, reversed = -1, backwards = -1;
    int degenerate = -1, edgesFixed = -1, removed = -1, added = -1;
    double volume = NAN;
};

// Runs admesh with the options on the file and reads its results table.
inline Report RunAdmesh(const std::string& options, const std::string& path)
{
    Report r;
    // The quotes keep a path with blanks in one piece, and error output is joined to the normal
    // output.
    const std::string command = std::string(kAdmesh) + " " + options + " '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return r;
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    std::istringstream lines(out);
    std::string line;
    // Reads the before and after figures that follow the colon.
    const auto two = [&](const char* label, int* a, int* b)
    {
        if (line.rfind(label, 0) == 0)
            std::sscanf(line.c_str() + line.find(':') + 1, "%d %d", a, b);
    };
    while (std::getline(lines, line))
    {
        two("Number of facets", &r.facetsBefore, &r.facetsAfter);
        two("Total disconnected facets", &r.disconnectedBefore, &r.disconnectedAfter);
        if (line.rfind("Number of parts", 0) == 0)
        {
            std::sscanf(line.c_str() + line.find(':') + 1, "%d", &r.parts);
            // The volume shares the line with the part count, so the search for its colon starts
            // at the word Volume; otherwise the first colon would give the part count again.
            const size_t v = line.find("Volume");
            if (v != std::string::npos)
                std::sscanf(line.c_str() + line.find(':', v) + 1, "%lf", &r.volume);
        }
        const auto one = [&](const char* label, int* a)
        {
            if (line.rfind(label, 0) == 0)
                std::sscanf(line.c_str() + line.find(':') + 1, "%d", a);
        };
        one("Facets reversed", &r.reversed);
        one("Degenerate facets", &r.degenerate);
        one("Edges fixed", &r.edgesFixed);
        one("Facets removed", &r.removed);
        one("Facets added", &r.added);
        if (line.rfind("Backwards edges", 0) == 0)
            std::sscanf(line.c_str() + line.find(':') + 1, "%d", &r.backwards);
    }
    return r;
}

} // namespace
