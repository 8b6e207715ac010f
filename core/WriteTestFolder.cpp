/*
 * Probes a folder with a fixed-name file holding a time-stamped line, and reports success when
 * that line reads back intact and the file can be deleted.
 */
#include "core/WriteTestFolder.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

bool WriteTestFolder(const CString& folder)
{
    const fs::path path = fs::path(folder.GetString()) / "~~~Test~~~.~~~";
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link is found and removed too.
    if (fs::exists(fs::symlink_status(path, ec)) && !fs::remove(path, ec))
        return false;
    const std::string line = "Test " + std::to_string(static_cast<long long>(std::time(nullptr)));
    {
        std::ofstream out(path);
        if (!(out << line << '\n') || !out.flush())
        {
            fs::remove(path, ec);
            return false;
        }
    }
    std::string back;
    {
        std::ifstream in(path);
        std::getline(in, back);
    }
    const bool same = back == line;
    return fs::remove(path, ec) && same;
}
