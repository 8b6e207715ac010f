#include "core/ModelProgress.h"

#include <mutex>

namespace
{
std::mutex g_factoryLock;

ModelProgressFactory& Factory()
{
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
        std::lock_guard<std::mutex> lock(g_factoryLock);
        factory = Factory();
    }
    return factory ? factory(request) : nullptr;
}
