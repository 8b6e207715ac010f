/*
 * Each object keeps the tolerance it found and puts it back, so nested scopes unwind in order.
 */
#include "core/ScopedTolerance.h"

#include "core/Globals.h"
#include "core/Opzioni.h"

CScopedTolerance::CScopedTolerance(double tolerance) : m_previous(g_Opzioni.m_dTollUnits)
{
    g_Opzioni.m_dTollUnits = tolerance;
}

CScopedTolerance::~CScopedTolerance()
{
    g_Opzioni.m_dTollUnits = m_previous;
}
