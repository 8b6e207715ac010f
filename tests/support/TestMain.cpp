// Shared main of the test executables: a QApplication exists for every test, on the
// offscreen platform unless the test registration asked for another one.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// Sanitizer defaults, read by the runtimes before main.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1";
}
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" HOLLAM_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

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
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
