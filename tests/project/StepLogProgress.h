#pragma once
// A progress window that records every (done, total) step it is moved to.
#include "core/ModelProgress.h"

#include <utility>
#include <vector>

class StepLogProgress : public CModelProgress
{
public:
    explicit StepLogProgress(std::vector<std::pair<long long, long long>>* log) : m_log(log) {}
    bool Step(long long done, long long total) override
    {
        m_log->push_back({done, total});
        return true;
    }

private:
    std::vector<std::pair<long long, long long>>* m_log;
};
