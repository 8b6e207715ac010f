#pragma once
// The driver's wing and rudder slots: each former's pieces with the slot sections cut out of
// it, the slots in the side and top views, and the slot solids as STL with a wireframe.
#include <string>

class CProgetto;

// After the pages are built: "slots_former_<n>.tn1/.png", "slots_side", "slots_top" and
// "slots_solids.stl/.png" in outFolder (ending in '/'), one line each; false when a file
// cannot be written. Nothing without slots.
bool WriteWingSlots(CProgetto& p, const std::string& outFolder);
