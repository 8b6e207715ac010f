#pragma once
// What the model shows while it works: a progress of a long step, and the user's stop.
// The model asks for one and reports how far it is; it never names a window. The program
// installs the factory of its progress windows at start-up, a test installs a recorder;
// without a factory, or when no window can show it, the model gets none and works on.
#include "platform/afx/String.h"

#include <functional>
#include <memory>

class CModelProgress
{
public:
    virtual ~CModelProgress() = default;
    // done of total. False when the user stopped the work (only a progress that offers a
    // stop says so).
    virtual bool Step(long long done, long long total) = 0;
    // Shows itself again without taking any input (another part of the model is busy);
    // false when the user had stopped the work before.
    virtual bool Refresh() { return true; }
    // A new caption for the next stage of the same work.
    virtual void SetText(const char* text) { (void)text; }
};

struct CModelProgressRequest
{
    enum Kind
    {
        // A bar and a status line; nothing else runs while it is shown.
        kWorking,
        // A percentage bar with a stop button; waiting events are handled at every step.
        kLoading,
    };
    Kind kind = kWorking;
    CString text;
    // A loading progress offers its stop button.
    bool canStop = false;
};

using ModelProgressFactory = std::function<std::unique_ptr<CModelProgress>(const CModelProgressRequest&)>;
// An empty factory removes the installed one.
void SetModelProgressFactory(ModelProgressFactory factory);
// The installed factory's progress for the request, or null.
std::unique_ptr<CModelProgress> MakeModelProgress(const CModelProgressRequest& request);
// A working progress with the text, only when show is set.
std::unique_ptr<CModelProgress> MakeModelProgress(const char* text, bool show);
// Moves the progress, when there is one, to done of total.
void StepModelProgress(CModelProgress* progress, long long done, long long total);

// A working progress moved one step of total further at every Next.
class CModelProgressCounter
{
public:
    CModelProgressCounter(const char* text, long long total, bool show = true)
        : m_window(MakeModelProgress(text, show)), m_total(total)
    {
    }
    void Next() { StepModelProgress(m_window.get(), ++m_done, m_total); }
    void Close() { m_window.reset(); }

private:
    std::unique_ptr<CModelProgress> m_window;
    long long m_total;
    long long m_done = 0;
};
