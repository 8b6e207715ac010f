/*
 * Scans the source tree line by line for include directives and reports those that go against the
 * folder ranking. CheckLayerIncludes walks the rank table and hands each folder, and its twin
 * under tests, to CheckFolder, which passes every source file on to CheckFile with the folder's
 * rank. Quoted includes are judged by rank, angle-bracket ones by the widget header folders, and
 * these only for model folders outside tests. All violations gather in one vector, sorted at the
 * end. Nothing is preprocessed, so an include inside a disabled #if block counts too.
 */
#include "LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace
{
// Bottom to top.
const std::map<std::string, int>& Ranks()
{
    // Folders of equal rank may include each other, since only a strictly higher rank is reported.
    // A folder missing here is neither scanned nor reported when included.
    static const std::map<std::string, int> ranks = {
        {"platform", 0},  {"geokernel", 1},                                              //
        {"core", 2},                                                                     //
        {"styles", 3},    {"drawing", 3},       {"drawgeom", 3},    {"dimensions", 3},   //
        {"toolpaths", 3},                                                                //
        {"dxf", 4},                                                                      //
        {"project", 5},   {"elements", 5},      {"stl", 5},         {"nesting", 5},      //
        {"gcode", 5},                                                                    //
        {"controls", 6},                                                                 //
        {"cadeditor", 7}, {"wizard", 7},        {"partdialogs", 7}, {"shapeeditors", 7}, //
        {"scene3d", 7},   {"exportwizards", 7}, {"camview", 7},                          //
        {"shell", 8},     {"simulator", 8},                                              //
        {"apps", 9},
    };
    return ranks;
}

// The model: no widget below the controls, the kernel and the platform aside.
bool IsModelRank(int rank)
{
    // Ranks 2 to 5, from core up to gcode; controls (6) is the first that may use widgets.
    return rank >= Ranks().at("core") && rank < Ranks().at("controls");
}

bool IsSource(const fs::path& p)
{
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".cc";
}

bool IsWidgetHeader(const std::string& header, const std::vector<fs::path>& widgetHeaderDirs)
{
    for (const fs::path& dir : widgetHeaderDirs)
    {
        const std::string module = dir.filename().string();
        // Catches the prefixed form, such as QtWidgets/QLabel. The folder must come without a
        // trailing slash, or its filename() is empty.
        if (header.rfind(module + "/", 0) == 0 || header == module)
            return true;
        std::error_code ec;
        // A bare name such as QComboBox carries no module, so it counts when a file of that name
        // lies in the folder.
        if (header.find('/') == std::string::npos && fs::is_regular_file(dir / header, ec))
            return true;
    }
    return false;
}

// The header of an include line and its opening delimiter ('"' or '<'); 0 for other lines.
std::string IncludedHeader(const std::string& line, char* delimiter)
{
    *delimiter = 0;
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#')
        return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0)
        return {};
    // No blank is required here, so #include<x> is read too, while include_next fails on its
    // underscore.
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<'))
        return {};
    const char close = line[i] == '"' ? '"' : '>';
    const size_t end = line.find(close, i + 1);
    // The delimiter is set only once the closing mark is found, so a non-zero one means a complete
    // header name.
    if (end == std::string::npos)
        return {};
    *delimiter = line[i];
    return line.substr(i + 1, end - i - 1);
}

void CheckFile(const fs::path& root, const fs::path& file, int rank, bool isTest,
               const std::vector<fs::path>& widgetDirs, std::vector<LayerViolation>& out)
{
    std::ifstream in(file);
    std::string text;
    int lineNo = 0;
    const std::string relative = fs::relative(file, root).generic_string();
    while (std::getline(in, text))
    {
        ++lineNo;
        char delimiter = 0;
        const std::string header = IncludedHeader(text, &delimiter);
        if (delimiter == '"')
        {
            const std::string top = header.substr(0, header.find('/'));
            const int included = LayerRank(top);
            // A name without a slash is a neighbour's header and names no layer. From dxf (4),
            // controls/DialProgress.h (6) is reported and drawing/CadObject.h (3) is not.
            if (header.find('/') != std::string::npos && included > rank)
                out.push_back(
                    {relative, lineNo, header, "includes a header of a higher layer (" + top + ")"});
        }
        else if (delimiter == '<' && !isTest && IsModelRank(rank) && IsWidgetHeader(header, widgetDirs))
            out.push_back({relative, lineNo, header, "model code includes a Qt Widgets header"});
    }
}

void CheckFolder(const fs::path& root, const fs::path& folder, int rank, bool isTest,
                 const std::vector<fs::path>& widgetDirs, std::vector<LayerViolation>& out)
{
    std::error_code ec;
    // A layer without a tests folder is normal and adds nothing.
    if (!fs::is_directory(folder, ec))
        return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file() && IsSource(entry.path()))
            files.push_back(entry.path());
    // Directory iteration has no fixed order.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
        CheckFile(root, f, rank, isTest, widgetDirs, out);
}
} // namespace

int LayerRank(const std::string& folder)
{
    auto it = Ranks().find(folder);
    return it == Ranks().end() ? -1 : it->second;
}

std::vector<LayerViolation> CheckLayerIncludes(const fs::path& root,
                                               const std::vector<fs::path>& widgetHeaderDirs)
{
    std::vector<LayerViolation> out;
    for (const auto& [folder, rank] : Ranks())
    {
        CheckFolder(root, root / folder, rank, false, widgetHeaderDirs, out);
        // A test may build windows around the model it tests, but includes no higher layer.
        CheckFolder(root, root / "tests" / folder, rank, true, widgetHeaderDirs, out);
    }
    // The table runs by folder name with each tests twin right after its folder, so tests/core
    // comes before drawing until this sort. A line gives at most one violation, so no two compare
    // equal.
    std::sort(out.begin(), out.end(),
              [](const LayerViolation& a, const LayerViolation& b)
              { return a.file != b.file ? a.file < b.file : a.line < b.line; });
    return out;
}
