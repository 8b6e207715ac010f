#pragma once
// The driver's developed sheeting pieces: the upper and lower sheeting of the project laid
// flat from the dense formers, each side's outlines and pieces written as a drawing file
// (read back) and a picture.
#include <string>

class CProgetto;

// Builds the dense formers with their strips, the sheeting pieces of the project and writes
// "sheeting_upper" and "sheeting_lower" (.tn1, .png) into outFolder (ending in '/'), one
// line per piece; false when the dense formers cannot be built or a file cannot be written.
bool WriteSheetingPieces(CProgetto& p, const std::string& outFolder);
