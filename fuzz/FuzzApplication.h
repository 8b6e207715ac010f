#pragma once
// The offscreen application that texts need for their fonts, made once per fuzz run.
#include <QGuiApplication>

// Fontconfig keeps a few allocations for the life of the process.
#define HOLLAM_FUZZ_LSAN_SUPPRESSIONS                                                                        \
    extern "C" const char* __lsan_default_suppressions()                                                     \
    {                                                                                                        \
        return "leak:libfontconfig\n";                                                                       \
    }

inline QGuiApplication* FuzzApplication(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static QGuiApplication* app = []
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return app;
}
