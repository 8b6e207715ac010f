#pragma once
// The driver's canopy slots: the slots in the side view, each slot's covers and cutting jig
// laid flat, and its covers, jig and mold in 3D as STL with a wireframe.
#include <string>

class CProgetto;

// After the pages are built: "canopy_side.tn1/.png", per slot n "canopy<n>_<code>.tn1/.dxf/
// .png" for every cover and jig element built, "canopy<n>_parts.stl/.png" (covers and jig in
// place) and "canopy<n>_mold.stl/.png" when it has a mold, in outFolder (ending in '/'); one
// line each; false when a file cannot be written. Nothing without canopy slots.
bool WriteCanopySlots(CProgetto& p, const std::string& outFolder);
