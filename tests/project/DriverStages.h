#pragma once
// The driver's cutting stages: every former through the stage chain to its final parts, then
// the jigs, each former's parts and jig elements written as drawing, DXF and picture files.
#include <string>

class CProgetto;

// Runs the stages in page order on the recomputed, shaped and sheeted formers and writes
// "former_NN_split" and "former_NN_jig0" / "former_NN_jig1" (.tn1, .dxf, .png) into
// outFolder (ending in '/'), one line per former and file set; false when a file cannot be
// written.
bool WriteFormerStages(CProgetto& p, const std::string& outFolder);
