#pragma once
// The object-snap marker shapes of "OSMarkers.dxf": one shape per snap kind on the layer
// named after the kind ("1" .. "65536") and the symbols on "ORIGINE", "ORTHO", "POLAR" and
// "RADIAL", drawn in the square (-5, -5) .. (5, 5). True when the file was written.
bool WriteOsMarkers(const char* path);
