#pragma once
// Builders of the fairing tests: a box project of three formers, a rectangular fairing that
// reaches the fuselage side, and root files of the wing program.
#include "FormerCutFixture.h"
#include "TempDir.h"
#include "WingSlotSupport.h"

#include "core/FileString.h"
#include "core/PointList3D.h"
#include "core/VertexList.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "platform/afx/BinaryIO.h"
#include "project/Progetto.h"

#include <string>
#include <vector>

// Formers at 300, 500 and 700: 80 wide, 100 high, half width 40, top at 50.
inline void AddBoxFormers(CProgetto& p)
{
    for (double x : {300.0, 500.0, 700.0})
    {
        COrdinata* f = AddBoxFormer(p, x);
        SetRectRegion(&f->Shape, -40, -50, 40, 50);
        f->HalfWidthMM = 40;
        f->YUpperMM = 50;
    }
}

// A rectangular wing fairing of chord 200 and thickness 12 whose root stands at y = 60.
inline CWingFairing* AddRectFairing(CProgetto& p)
{
    CWingFairing* f = p.WingFairings.AddNew();
    f->Id = 1;
    f->Nome = "Wing root";
    f->TipoProfilo = CWingFairingBase::kRect;
    f->CordaMM = 200;
    f->SpessRettMM = 12;
    f->PosNasoMM = CPoint3D(400, 60, 0);
    f->SpessoreCoperturaMM = 2;
    f->YCentinaInternaMM = 20;
    return f;
}

// A rectangular rudder fairing of chord 150 and thickness 10 whose root stands 30 above the
// fuselage top.
inline CWingFairingVert* AddRectRudderFairing(CProgetto& p)
{
    CWingFairingVert* f = p.WingFairingsVert.AddNew();
    f->Id = 1;
    f->Nome = "Fin root";
    f->TipoProfilo = CWingFairingBase::kRect;
    f->CordaMM = 150;
    f->SpessRettMM = 10;
    f->PosNasoMM = CPoint3D(520, 0, 80);
    f->SpessoreCoperturaMM = 1.5;
    f->ZCentinaInternaMM = 30;
    return f;
}

// A normalised symmetric airfoil of 2n + 1 points, from the trailing edge over the top to
// the leading edge and back under the bottom (the usual .dat order).
inline void SetAirfoil(CVertexList* out, int n, double thickness = 0.12)
{
    out->RemoveAll();
    for (int i = 0; i <= 2 * n; ++i)
    {
        const double s = static_cast<double>(i) / n;
        const double x = i <= n ? 1 - s : s - 1;
        const double t = 5 * thickness *
                         (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                          0.1036 * x * x * x * x);
        out->AddVertex(x, i <= n ? t : -t, 1);
    }
}

// The root file of the wing program: the contours, each as a point record.
inline void WriteRootFile(const std::string& path, const std::vector<std::vector<CPoint3D>>& contours)
{
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, nullptr));
    WriteInt32(f, static_cast<std::int32_t>(contours.size()));
    for (const auto& c : contours)
    {
        CPointList3D list;
        for (const CPoint3D& q : c)
            list.Add(q.x, q.y, q.z);
        list.Write(&f, 0);
    }
    f.Close();
}

// The four root contours of a box wing 12 thick and 200 deep, in the wing's coordinates
// (span along x from the root at span0, chord along y from -200 to 0, z up): the lower and
// upper halves of the section, then those of the root face.
inline std::vector<std::vector<CPoint3D>> BoxRootContours(double span0)
{
    const std::vector<CPoint3D> lower = {{span0, -200, 0}, {span0, -200, -6}, {span0, 0, -6}, {span0, 0, 0}};
    const std::vector<CPoint3D> upper = {{span0, -200, 0}, {span0, -200, 6}, {span0, 0, 6}, {span0, 0, 0}};
    return {lower, upper, lower, upper};
}
