#pragma once
// Formers with outlines for the strip, section and preview tests: the box fixture loaded
// and computed, and the inner boundaries a former gets without sheeting.
#include "BoxFixture.h"

#include "core/Globals.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

class StripTest : public BoxProjectTest
{
protected:
    // The box fixture with its formers computed and their shapes built.
    std::unique_ptr<CProgetto> LoadBox()
    {
        auto p = BoxProjectTest::LoadBox();
        if (p)
        {
            EXPECT_TRUE(p->Formers.CreateShapes(FALSE));
        }
        return p;
    }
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
