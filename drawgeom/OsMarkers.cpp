/*
 * Holds the one marker container, created on first use, which LoadOsMarkers fills.
 */
#include "drawgeom/OsMarkers.h"

#include "drawing/GVKCurves.h"

CGVKCurves& OsMarkers()
{
    static CGVKCurves markers;
    return markers;
}

BOOL LoadOsMarkers(const CString& path)
{
    return OsMarkers().LoadDxfR12(path);
}
