#pragma once
// The box fixture loaded with its dense former list built as the angled-former page builds
// it: a copy of the formers densified at 0.025, recomputed, shaped, sheeted, with sections.
#include "BoxFixture.h"
#include "DenseFormers.h"
#include "FormerFixture.h"

#include "core/Globals.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

class AngledTest : public BoxProjectTest
{
protected:
    // The box fixture (1000 mm, formers at 0.05 0.1 0.5 0.9 0.95, sheeting 3) computed, its
    // formers shaped and sheeted and its dense list built.
    std::unique_ptr<CProgetto> LoadBox(const char* name = "box_marked")
    {
        auto p = OpenBox(name);
        if (!p)
            return nullptr;
        EXPECT_TRUE(ComputeFormers(*p));
        EXPECT_TRUE(p->Formers.CreateShapes(FALSE));
        EXPECT_TRUE(p->Formers.ApplySheeting(FALSE));
        EXPECT_TRUE(BuildDenseFormers(*p));
        return p;
    }
    // A new angled former of the project at the fraction of the length, tilted by a radians.
    static COrdinataAngled* AddAngled(CProgetto& p, double posPerc, double a, int tipoSplit = 7)
    {
        COrdinataAngled* f = p.FormersAngled.AddNew();
        f->PosPerc = posPerc;
        f->Angolo = a;
        f->TipoSplit = tipoSplit;
        return f;
    }
};
