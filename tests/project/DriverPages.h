#pragma once
// The driver's page pipeline: the whole project built as the wizard builds it before an
// export, and every part it makes written as drawing, DXF and picture files.
#include <string>

class CProgetto;

// Runs every page and writes each former's and angled former's final parts
// ("part_former_NN", "part_angled_NN"), each lateral side's final panels ("part_side_S") and
// each jig's spars and former elements ("part_jig_J") into outFolder (ending in '/'), one line
// each; false when the pages stop short or a file cannot be written.
bool WritePipelineParts(CProgetto& p, const std::string& outFolder);
