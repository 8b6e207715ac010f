/*
 * Keeps one process-wide factory behind a mutex and makes progresses from it; a null progress is a
 * normal result, which StepModelProgress accepts.
 */
#include "core/ModelProgress.h"

#include <mutex>

namespace
{
std::mutex g_factoryLock;

ModelProgressFactory& Factory()
{
    // Built on first use, so static initialisers elsewhere can already install a factory.
    static ModelProgressFactory factory;
    return factory;
}
} // namespace

void SetModelProgressFactory(ModelProgressFactory factory)
{
    std::lock_guard<std::mutex> lock(g_factoryLock);
    Factory() = std::move(factory);
}

std::unique_ptr<CModelProgress> MakeModelProgress(const CModelProgressRequest& request)
{
    ModelProgressFactory factory;
    {
        // Copied under the lock but called outside it, so a factory may call back into these
        // functions without deadlock.
        std::lock_guard<std::mutex> lock(g_factoryLock);
        factory = Factory();
    }
    return factory ? factory(request) : nullptr;
}

std::unique_ptr<CModelProgress> MakeModelProgress(const char* text, bool show)
{
    if (!show)
        return nullptr;
    CModelProgressRequest request;
    request.text = text;
    return MakeModelProgress(request);
}

void StepModelProgress(CModelProgress* progress, long long done, long long total)
{
    if (progress)
        progress->Step(done, total);
}
