#pragma once
// The box fixture project copied into dir's archive folder and opened, with the work and
// user data folders set to dir's work folder.
#include "core/GeosContext.h"
#include "core/Globals.h"
#include "project/Progetto.h"

#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>

inline std::unique_ptr<CProgetto> OpenBoxProjectCopy(const QTemporaryDir& dir)
{
    namespace fs = std::filesystem;
    InstallGeosContext();
    const std::string root = dir.path().toStdString();
    fs::create_directories(root + "/archive");
    fs::create_directories(root + "/work");
    fs::copy(fs::path(HOLLAM_FIXTURES_DIR) / "project" / "box_marked", root + "/archive/box_marked");
    g_strProjectWorkFolder = (root + "/work/").c_str();
    g_strUserDataFolder = g_strProjectWorkFolder;
    return std::make_unique<CProgetto>(CString((root + "/archive/").c_str()), CString("box_marked"), 1);
}
