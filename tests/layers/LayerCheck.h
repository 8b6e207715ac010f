#pragma once
// The layer order of the source folders: a source includes headers of its own layer and of
// the layers below it only, and the model layers include no Qt Widgets header. Tests in
// tests/<folder>/ keep the layer of their folder (they may build windows to drive it).
#include <filesystem>
#include <string>
#include <vector>

struct LayerViolation
{
    std::string file; // relative to the root
    int line = 0;
    std::string include;
    std::string reason;
};

// Rank of a source folder, bottom 0; -1 for a folder outside the layers.
int LayerRank(const std::string& folder);

// widgetHeaderDirs: folders whose headers count as Qt Widgets headers (QtWidgets,
// QtPrintSupport). Every violation under root, in path and line order.
std::vector<LayerViolation> CheckLayerIncludes(const std::filesystem::path& root,
                                               const std::vector<std::filesystem::path>& widgetHeaderDirs);
