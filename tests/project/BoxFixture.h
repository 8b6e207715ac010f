#pragma once
// The box fixture (1000 mm, formers at 0.05 0.1 0.5 0.9 0.95, nose and tail markers) copied
// into a temporary archive and loaded, for the former tests.
#include "FormerFixture.h"
#include "ProjectTestSupport.h"
#include "TempDir.h"

#include "core/Globals.h"
#include "platform/ui/MessageBox.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class BoxProjectTest : public ProjectTest
{
protected:
    void TearDown() override
    {
        g_strProjectWorkFolder = "";
        g_strUserDataFolder = "";
    }
    // The named fixture copied into dir's archive, the work folders set there, and loaded;
    // nullptr when the fixtures are not found.
    std::unique_ptr<CProgetto> OpenBox(const char* name = "box_marked")
    {
        namespace fs = std::filesystem;
        const char* root = std::getenv("HOLLAM_FIXTURES");
        EXPECT_NE(root, nullptr);
        if (!root)
            return nullptr;
        fs::create_directories(dir.file("archive"));
        fs::create_directories(dir.file("work"));
        fs::copy(fs::path(root) / "project" / name, dir.file(std::string("archive/") + name));
        g_strProjectWorkFolder = (dir.file("work") + "/").c_str();
        g_strUserDataFolder = g_strProjectWorkFolder;
        return std::make_unique<CProgetto>(CString((dir.file("archive") + "/").c_str()), CString(name), 1);
    }
    // The box fixture loaded and its formers computed.
    std::unique_ptr<CProgetto> LoadBox()
    {
        auto p = OpenBox();
        if (p)
        {
            EXPECT_TRUE(ComputeFormers(*p));
        }
        return p;
    }
    TempDir dir;
};

// The box fixture with every message box answered with OK (the jig preview and the page
// walk tell what the box lacks).
class AnsweredBoxProjectTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        BoxProjectTest::TearDown();
    }
};
