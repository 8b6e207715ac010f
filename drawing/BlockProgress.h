#pragma once
// The progress of the container block reader and writer. The shell's progress windows
// stand behind the default; tests install their own. A writing step repaints its window
// and runs nothing else. A reading step disables the main window and takes the click of
// its stop button, except while a container is being written: then it only repaints.
#include <functional>
#include <memory>

class CBlockProgress
{
public:
    virtual ~CBlockProgress() = default;
    // False when the user stopped the work.
    virtual bool Step(long long done, long long total) = 0;
};

struct CBlockProgressSeam
{
    // A progress for the text, or null when there is no window to show it under.
    std::function<std::unique_ptr<CBlockProgress>(const char* text, bool reading)> make;
};
// Filled with the shell's progress window; an empty function shows no progress.
CBlockProgressSeam& BlockProgressSeam();
