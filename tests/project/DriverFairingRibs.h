#pragma once
// The driver's fairing ribs and sheetings: each fairing's flat ribs, the slots its ribs cut
// into each former, the two sheeting patterns and the rib solids.
#include <string>

class CProgetto;

// After the pages are built: "fairing_NN_ribs", "fairing_NN_former_MM", "fairing_NN_sheeting_K"
// (.tn1/.dxf/.png) and "fairing_NN_rib_solids.stl/.png" in outFolder (ending in '/'), the
// rudder fairings' as "rudder_fairing_NN_…"; one line each; false when a file cannot be
// written. Nothing without fairings.
bool WriteFairingRibs(CProgetto& p, const std::string& outFolder);
