#pragma once
// The driver's wing and rudder fairings: each fairing's root section, the fairings in the side
// and top views, and their surfaces and sheeting as STL with a wireframe.
#include <string>

class CProgetto;

// After the pages are built: "fairing_<n>_section.tn1/.png", "fairings_side", "fairings_top"
// and "fairing_<n>_surfaces.stl/.png" in outFolder (ending in '/'), one line each; false when
// a file cannot be written. Nothing without fairings.
bool WriteWingFairings(CProgetto& p, const std::string& outFolder);
