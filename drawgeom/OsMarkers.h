#pragma once
// The marker shapes of the object snaps: one container for the program, loaded at start-up
// from "OSMarkers.dxf". A shape lies on the layer named after the snap kind in decimal
// ("1" .. "65536"); the symbols of the origin and of the ortho, polar and radial tracking
// on "ORIGINE", "ORTHO", "POLAR" and "RADIAL". Drawn in the square (-5, -5) .. (5, 5).
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

class CGVKCurves;

CGVKCurves& OsMarkers();
// FALSE, with the reader's message and the shapes left as they were, when the file cannot
// be read.
BOOL LoadOsMarkers(const CString& path);
