// Memory running out at the entry points that catch it: drawing a drawing and importing a
// DXF file. The allocation failures are thrown where a real one would surface (a drawing
// primitive, a progress step of the import), and each entry point must end cleanly with
// one message and what it had made so far.
#include "core/ModelProgress.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfImport.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/CadTestSupport.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace
{
class OutOfMemory : public CadTest
{
protected:
    void SetUp() override
    {
        CadTest::SetUp();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                // Only the memory messages: a drawing may report its unit file too.
                const std::string t = text.GetString();
                if (t.find("memory") != std::string::npos)
                    messages.push_back(t);
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        SetModelProgressFactory({});
        CadTest::TearDown();
    }
    static void AddLine(CGVKCurves& c, double x0, double y0, double x1, double y1)
    {
        CCadObject* o = c.AddNew();
        o->type = CAD_OBJ_LINE;
        o->SetLineSegment(x0, y0, x1, y1);
    }
    std::vector<std::string> messages;
};

// Draws until the given primitive, which fails as an allocation would.
class ExhaustingSink : public CRecordingSink
{
public:
    explicit ExhaustingSink(int failAt) : m_failAt(failAt) {}
    void Polyline(const CDrawPoint* p, int n) override
    {
        if (++m_calls == m_failAt)
            throw std::bad_alloc();
        CRecordingSink::Polyline(p, n);
    }

private:
    int m_failAt;
    int m_calls = 0;
};

// Fails at the given step of the import stage, as the allocation of a converted entity would.
class ExhaustingProgress : public CModelProgress
{
public:
    explicit ExhaustingProgress(int failAt) : m_failAt(failAt) {}
    bool Step(long long, long long) override
    {
        if (m_importing && ++m_steps == m_failAt)
            throw std::bad_alloc();
        return true;
    }
    void SetText(const char*) override { m_importing = true; }

private:
    int m_failAt;
    int m_steps = 0;
    bool m_importing = false;
};
} // namespace

TEST_F(OutOfMemory, ADrawEndsWithWhatItDrewAndTellsOnce)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    for (int i = 0; i < 20; ++i)
        AddLine(*d.GetCurves(), i, 0, i, 10);
    CViewMapping mapping;
    for (int round = 0; round < 2; ++round)
    {
        ExhaustingSink sink(5);
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &mapping;
        EXPECT_EQ(d.Draw(&dc), 0) << round;
        EXPECT_EQ(sink.primitives.size(), 4u) << round;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "There is not enough memory to draw the whole drawing.");
    EXPECT_EQ(d.GetCurves()->GetSize(), 20);
    CRecordingSink whole;
    CCadDC dc;
    dc.target = &whole;
    dc.mapping = &mapping;
    EXPECT_EQ(d.Draw(&dc), 1);
    EXPECT_EQ(whole.primitives.size(), 20u);
}

TEST_F(OutOfMemory, AnImportKeepsWhatItConvertedAndSaysSo)
{
    TempDir dir;
    const std::string path = dir.file("lines.dxf");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("  0\nSECTION\n  2\nENTITIES\n", f);
    for (int i = 0; i < 2000; ++i)
        std::fprintf(f, "  0\nLINE\n  8\n0\n 10\n%d\n 20\n0\n 11\n%d\n 21\n1\n", i, i);
    std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
    std::fclose(f);
    const auto saved = DxfSeam().import;
    DxfRegisterDrawingSeam();
    SetModelProgressFactory([](const CModelProgressRequest&)
                            { return std::make_unique<ExhaustingProgress>(3); });
    {
        CCadDrawing d;
        EXPECT_TRUE(d.ImportDxf(path.c_str(), 1));
        const int kept = d.GetCurves()->GetSize();
        EXPECT_GT(kept, 0);
        EXPECT_LT(kept, 2000);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("needs more memory than there is: only a part of it was imported"),
                  std::string::npos)
            << messages[0];
    }
    messages.clear();
    SetModelProgressFactory({});
    // Memory running out outside the import's own guard: the drawing entry point catches it.
    DxfSeam().import = [](const char*, CGVKCurves*, int) -> BOOL { throw std::bad_alloc(); };
    {
        CCadDrawing d;
        EXPECT_FALSE(d.ImportDxf(path.c_str(), 1));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("needs more memory than there is."), std::string::npos) << messages[0];
    }
    DxfSeam().import = saved;
}
