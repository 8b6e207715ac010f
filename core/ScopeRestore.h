#pragma once
// ScopeRestore: runs its function when the scope ends, however it ends (a throw included);
// for putting back what a step changed only for its own run.
#include <utility>

template <class F> class ScopeRestore
{
public:
    explicit ScopeRestore(F f) : m_f(std::move(f)) {}
    ~ScopeRestore() { m_f(); }
    ScopeRestore(const ScopeRestore&) = delete;
    ScopeRestore& operator=(const ScopeRestore&) = delete;

private:
    F m_f;
};
