#pragma once
// The driver's angled formers: the dense former list, then every angled former through its
// construction and cutting stages, each stage written as drawing and picture files.
#include <string>

class CProgetto;

// Nothing, true, without angled formers. Otherwise builds the dense formers, runs the angled
// former steps in pipeline order and writes every stage of every angled former as
// "angled_NN_stageS" (.tn1 and .png) into outFolder (ending in '/'), one line each; false
// when the dense formers cannot be built or a file cannot be written.
bool WriteAngledStages(CProgetto& p, const std::string& outFolder);
