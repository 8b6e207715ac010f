#pragma once
// The one GEOS context of the program. The shell makes it at start-up; the model reaches it
// here. GEOS reports its errors to a handler that records the last message, and the calls
// that failed return null (or an error code), which the callers turn into their failure
// result.
#include <geos_c.h>

#include <string>

// Makes the context once (later calls keep it); false when GEOS cannot make one.
bool InstallGeosContext();
// Frees the context at exit; geometries of it must be gone by then.
void ReleaseGeosContext();
// Null until installed.
GEOSContextHandle_t GeosContext();
// The last error message GEOS reported since the last ClearGeosError.
const std::string& GeosLastError();
void ClearGeosError();

// Destroys a geometry of the context (null is ignored).
void GeosDestroy(GEOSGeometry* geometry);

// Owns one geometry of the context and destroys it on every way out.
class CGeosGeometryPtr
{
public:
    CGeosGeometryPtr() = default;
    explicit CGeosGeometryPtr(GEOSGeometry* g) : m_g(g) {}
    ~CGeosGeometryPtr() { GeosDestroy(m_g); }
    CGeosGeometryPtr(const CGeosGeometryPtr&) = delete;
    CGeosGeometryPtr& operator=(const CGeosGeometryPtr&) = delete;
    CGeosGeometryPtr(CGeosGeometryPtr&& o) noexcept : m_g(o.Release()) {}
    CGeosGeometryPtr& operator=(CGeosGeometryPtr&& o) noexcept
    {
        if (this != &o)
            Reset(o.Release());
        return *this;
    }
    GEOSGeometry* Get() const { return m_g; }
    GEOSGeometry* Release()
    {
        GEOSGeometry* g = m_g;
        m_g = nullptr;
        return g;
    }
    void Reset(GEOSGeometry* g = nullptr)
    {
        if (g != m_g)
            GeosDestroy(m_g);
        m_g = g;
    }
    explicit operator bool() const { return m_g != nullptr; }

private:
    GEOSGeometry* m_g = nullptr;
};
