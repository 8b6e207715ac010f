#pragma once
// The driver's 3D output: the prepared sheeting meshes, the preview scenes written as STL
// files with one solid per layer (and side and top wireframe pictures), and the molds.
#include <string>

class CProgetto;

// After the formers' stages: writes "preview_<name>.stl" / ".png" for each preview and
// "mold_<kind>.stl" / ".png" for the full mold and the four half molds into outFolder
// (ending in '/'), one line each; false when a file cannot be written.
bool WritePreviewsAndMolds(CProgetto& p, const std::string& outFolder);
