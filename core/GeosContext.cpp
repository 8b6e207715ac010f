#include "core/GeosContext.h"

namespace
{
GEOSContextHandle_t g_context = nullptr;
std::string g_lastError;

void RecordMessage(const char* message, void*)
{
    g_lastError = message ? message : "GEOS error";
}

void IgnoreNotice(const char*, void*) {}
} // namespace

bool InstallGeosContext()
{
    if (g_context)
        return true;
    g_context = GEOS_init_r();
    if (!g_context)
        return false;
    GEOSContext_setErrorMessageHandler_r(g_context, &RecordMessage, nullptr);
    GEOSContext_setNoticeMessageHandler_r(g_context, &IgnoreNotice, nullptr);
    return true;
}

void ReleaseGeosContext()
{
    if (g_context)
        GEOS_finish_r(g_context);
    g_context = nullptr;
}

GEOSContextHandle_t GeosContext()
{
    return g_context;
}

const std::string& GeosLastError()
{
    return g_lastError;
}

void ClearGeosError()
{
    g_lastError.clear();
}

void GeosDestroy(GEOSGeometry* geometry)
{
    if (geometry && g_context)
        GEOSGeom_destroy_r(g_context, geometry);
}
