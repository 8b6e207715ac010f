#pragma once
// Formers with outlines for the strip, section and preview tests: the box fixture loaded
// and computed, and the inner boundaries a former gets without sheeting.
#include "FormerFixture.h"
#include "ProjectTestSupport.h"
#include "TempDir.h"

#include "core/Globals.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

class StripTest : public ProjectTest
{
protected:
    void TearDown() override
    {
        g_strProjectWorkFolder = "";
        g_strUserDataFolder = "";
    }
    // The box fixture with its formers computed and their shapes built.
    std::unique_ptr<CProgetto> LoadBox()
    {
        namespace fs = std::filesystem;
        const char* root = std::getenv("HOLLAM_FIXTURES");
        EXPECT_NE(root, nullptr);
        if (!root)
            return nullptr;
        fs::create_directories(dir.file("archive"));
        fs::create_directories(dir.file("work"));
        fs::copy(fs::path(root) / "project" / "box_marked", dir.file("archive/box_marked"));
        g_strProjectWorkFolder = (dir.file("work") + "/").c_str();
        g_strUserDataFolder = g_strProjectWorkFolder;
        auto p = std::make_unique<CProgetto>(CString((dir.file("archive") + "/").c_str()), "box_marked", 1);
        EXPECT_TRUE(ComputeFormers(*p));
        EXPECT_TRUE(p->Formers.CreateShapes(FALSE));
        return p;
    }
    TempDir dir;
    CProgetto project;
};

// The inner boundaries of a former without sheeting: copies of its outline parts.
inline void SetPlainInners(COrdinata* f)
{
    f->UpperInner.Copy(f->OutlinePart[0]);
    f->RightInner.Copy(f->OutlinePart[1]);
    f->LeftInner.Copy(f->OutlinePart[2]);
    f->LowerInner.Copy(f->OutlinePart[3]);
    f->RightInternalInner.Copy(f->OutlinePart[1]);
    f->LeftInternalInner.Copy(f->OutlinePart[2]);
}

inline double Distance(const VERTEX& a, const VERTEX& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
