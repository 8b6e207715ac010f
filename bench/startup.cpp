// Time from the start of the Hollam process to its shown main frame, on a fresh user
// profile (no documents, data or settings but the language) and on a warm one (the same
// profile started again). Hollam reports and ends once the frame is shown when
// HOLLAM_QUIT_WHEN_SHOWN is set; it runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

std::string MakeHome()
{
    std::string pattern = (fs::temp_directory_path() / "hollam-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    fs::create_directories(pattern + "/.config/TarnelTeam software");
    fs::create_directories(pattern + "/runtime");
    fs::permissions(pattern + "/runtime", fs::perms::owner_all);
    std::ofstream(pattern + "/.config/TarnelTeam software/hollamCam.ini") << "[Impostazioni]\nCodLingua=1\n";
    return pattern;
}

// Wall time of one start in seconds.
double StartOnce(const std::string& home)
{
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("HOLLAM_QUIT_WHEN_SHOWN", "1", 1);
    char* argv[] = {const_cast<char*>(HOLLAM_EXE), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, HOLLAM_EXE, &actions, nullptr, argv, environ) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(end - start).count();
}

void BM_StartupFreshProfile(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        std::string home = MakeHome();
        state.ResumeTiming();
        state.SetIterationTime(StartOnce(home));
        state.PauseTiming();
        fs::remove_all(home);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupFreshProfile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupWarmProfile(benchmark::State& state)
{
    std::string home = MakeHome();
    StartOnce(home);
    for (auto _ : state)
        state.SetIterationTime(StartOnce(home));
    fs::remove_all(home);
}
BENCHMARK(BM_StartupWarmProfile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

BENCHMARK_MAIN();
