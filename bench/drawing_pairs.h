// Runs the registered benchmarks and then prints, for each pair of runs whose names differ
// only in "/ours" and "/peer", both times and their ratio (ours / peer).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace drawing_bench
{
class PairReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.iterations > 0)
                m_times[r.benchmark_name()] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

    void PrintPairs() const
    {
        for (const auto& [name, ours] : m_times)
        {
            const size_t slash = name.find("/ours");
            if (slash == std::string::npos)
                continue;
            std::string peerName = name;
            peerName.replace(slash, 5, "/peer");
            const auto peer = m_times.find(peerName);
            if (peer == m_times.end() || peer->second <= 0)
                continue;
            std::string label = name;
            label.erase(slash, 5);
            std::printf("%-40s ours %12.3f ms  peer %12.3f ms  ratio %7.2f\n", label.c_str(), ours / 1e6,
                        peer->second / 1e6, ours / peer->second);
        }
    }

private:
    std::map<std::string, double> m_times; // nanoseconds per iteration
};

inline int RunPairs(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs();
    benchmark::Shutdown();
    return 0;
}
} // namespace drawing_bench
