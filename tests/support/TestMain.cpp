// Shared main of the test executables: a QApplication exists for every test, on the
// offscreen platform unless the test registration asked for another one. Each run gets a
// temporary folder of its own (TMPDIR), removed when the run ends, so no test leaves
// anything in the system's temporary folder.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

// Sanitizer defaults, read by the runtimes before main.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1";
}
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" HOLLAM_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char** argv)
{
    setenv("HOLLAM_SOURCE_DIR", HOLLAM_SOURCE_DIR, 0);
    setenv("HOLLAM_FIXTURES", HOLLAM_FIXTURES_DIR, 0);
    setenv("HOLLAM_ARTIFACTS", HOLLAM_ARTIFACTS_DIR, 0);
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            listing = true;
    ::testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // A death test's child runs this main again: it keeps its parent's folder.
    std::string temp;
    bool ownTemp = false;
    if (const char* inherited = std::getenv("HOLLAM_TEST_TEMP"); inherited && *inherited)
        setenv("TMPDIR", inherited, 1);
    else
    {
        temp = (std::filesystem::temp_directory_path() / "hollam-run-XXXXXX").string();
        ownTemp = mkdtemp(temp.data()) != nullptr;
        if (ownTemp)
        {
            setenv("TMPDIR", temp.c_str(), 1);
            setenv("HOLLAM_TEST_TEMP", temp.c_str(), 1);
        }
    }
    const pid_t runner = getpid();
    int result;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    // Only the process that made the folder removes it (not a forked child).
    if (ownTemp && getpid() == runner)
    {
        std::error_code ec;
        std::filesystem::remove_all(temp, ec);
    }
    return result;
}
