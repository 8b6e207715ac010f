#pragma once
// Sets the global length tolerance (g_Opzioni.m_dTollUnits) for one scope and restores the
// previous value when the scope ends, on every path (return or exception).

class CScopedTolerance
{
public:
    explicit CScopedTolerance(double tolerance);
    ~CScopedTolerance();
    CScopedTolerance(const CScopedTolerance&) = delete;
    CScopedTolerance& operator=(const CScopedTolerance&) = delete;

private:
    double m_previous;
};
