// The construction of the fairings: root sections by kind, the section region, the wing
// stub, the sheeting contours with the thickness limit, the surfaces and the sheeting
// solid, the clearance check and its messages.
#include "../stl/AdmeshRun.h"
#include "FairingSupport.h"

#include "core/Transform3D.h"
#include "elements/FairingContours.h"
#include "stl/Box3D.h"
#include "stl/EdgeMap3D.h"
#include "stl/StlFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace
{
using WingFairingBuild = ProjectTest;

double MaxX(const CPointList3D& c)
{
    double m = -1e30;
    for (int i = 0; i < c.GetSize(); ++i)
        m = std::max(m, c.GetAt(i)->x);
    return m;
}

double MinX(const CPointList3D& c)
{
    double m = 1e30;
    for (int i = 0; i < c.GetSize(); ++i)
        m = std::min(m, c.GetAt(i)->x);
    return m;
}

bool AllFinite(const CStlSolidList& solids)
{
    for (const auto& s : solids)
        for (const auto& f : s->facets)
            for (const CPoint3D& q : f->p)
                if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
                    return false;
    return true;
}
} // namespace

// The section's kind decides: an unknown kind fails silently, an airfoil of fewer than three
// points says so once; a rectangle is the seven-vertex outline at the nose.
TEST_F(WingFairingBuild, SectionsByKind)
{
    struct Case
    {
        const char* name;
        int kind;
        int airfoilPoints;
        BOOL built;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"kind 3", 3, 0, FALSE, {}},
        {"airfoil of 0 points", 1, 0, FALSE, {"DAT file not loaded"}},
        {"airfoil of 2 points", 1, 2, FALSE, {"DAT file not loaded"}},
        {"rectangle", 0, 0, TRUE, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto p;
        AddBoxFormers(p);
        CWingFairing* f = AddRectFairing(p);
        f->TipoProfilo = c.kind;
        for (int i = 0; i < c.airfoilPoints; ++i)
            f->XYProfilo.AddVertex(i, 0, 1);
        MessageRecorder messages;
        EXPECT_EQ(f->Build(p), c.built);
        EXPECT_EQ(messages.texts, c.messages);
        EXPECT_EQ(f->IsBuilt(), c.built != FALSE);
    }
}

TEST_F(WingFairingBuild, RectangleVerticesAndIncidence)
{
    CWingFairing f;
    f.CordaMM = 100;
    f.SpessRettMM = 10;
    f.PosNasoMM = CPoint3D(50, 0, 20);
    f.AngoloIncidenza = 0.1;
    ASSERT_TRUE(f.BuildSection());
    const double expected[7][2] = {{50, 20}, {50, 15}, {150, 15}, {150, 20}, {150, 25}, {50, 25}, {50, 20}};
    ASSERT_EQ(f.SectionPoints.GetSize(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_DOUBLE_EQ(f.SectionPoints.GetAt(i)->x, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(f.SectionPoints.GetAt(i)->y, expected[i][1]) << i;
    }
    // The outline is turned about the nose: the trailing edge goes down, the list stays.
    CVertexList turned;
    f.SectionOutline.GetPolylineVertices(&turned);
    ASSERT_EQ(turned.GetSize(), 7);
    EXPECT_NEAR(turned.GetAt(3)->x, 50 + 100 * std::cos(0.1), 1e-9);
    EXPECT_NEAR(turned.GetAt(3)->y, 20 - 100 * std::sin(0.1), 1e-9);
    ASSERT_TRUE(f.BuildSectionRegion());
    EXPECT_NEAR(std::fabs(f.SectionRegion.GetArea()), 1000, 1e-6);
    EXPECT_EQ(f.SectionRegion.GetRegionFillColor(), 30);

    // The rudder's rectangle is the wing's mirrored, in the top view at (x, -y).
    CWingFairingVert v;
    v.CordaMM = 100;
    v.SpessRettMM = 10;
    v.PosNasoMM = CPoint3D(50, 7, 20);
    ASSERT_TRUE(v.BuildSection());
    ASSERT_EQ(v.SectionPoints.GetSize(), 7);
    EXPECT_DOUBLE_EQ(v.SectionPoints.GetAt(1)->y, -7 + 5);
    EXPECT_DOUBLE_EQ(v.SectionPoints.GetAt(4)->y, -7 - 5);
}

// A smoothed airfoil starts at its leading edge and closes; a chord of 0 has no region.
TEST_F(WingFairingBuild, AirfoilStartsAtTheLeadingEdge)
{
    for (int smooth : {0, 1})
    {
        SCOPED_TRACE(smooth);
        CWingFairing f;
        f.TipoProfilo = CWingFairingBase::kDat;
        f.SMOOTH = smooth;
        f.CordaMM = 200;
        f.PosNasoMM = CPoint3D(400, 60, 10);
        SetAirfoil(&f.XYProfilo, 20);
        ASSERT_TRUE(f.BuildSection());
        ASSERT_GE(f.SectionPoints.GetSize(), 30);
        const VERTEX& first = *f.SectionPoints.GetAt(0);
        const VERTEX& last = *f.SectionPoints.GetAt(f.SectionPoints.GetSize() - 1);
        EXPECT_NEAR(first.x, 400, 1e-6);
        EXPECT_NEAR(first.y, 10, 1e-6);
        EXPECT_NEAR(last.x, first.x, 1e-6);
        EXPECT_NEAR(last.y, first.y, 1e-6);
        ASSERT_TRUE(f.BuildSectionRegion());
    }
    CWingFairing flat;
    flat.CordaMM = 0;
    ASSERT_TRUE(flat.BuildSection());
    MessageRecorder messages;
    EXPECT_FALSE(flat.BuildSectionRegion());
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Error: the DAT file is probably not correct"});
}

// The stub reaches 1.5 times the widest former near the section, else the widest + 10.
TEST_F(WingFairingBuild, StubLengths)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<double, double>> formers; // station, half width
        double expected;
    };
    const Case cases[] = {
        {"no formers", {}, 10},
        {"all outside the section's range", {{100, 30}, {700, 45}}, 55},
        {"one near", {{100, 30}, {450, 20}, {700, 45}}, 30},
        {"just inside the margin", {{395, 40}}, 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto p;
        for (const auto& [x, w] : c.formers)
        {
            COrdinata* f = AddBoxFormer(p, x);
            SetRectRegion(&f->Shape, -w, -50, w, 50);
        }
        CWingFairing* f = AddRectFairing(p);
        ASSERT_TRUE(f->BuildSection());
        ASSERT_TRUE(f->BuildSectionRegion());
        EXPECT_DOUBLE_EQ(f->EstimateStubLength(p.Formers), c.expected);
    }
}

// The rectangular fairing on the box: the stub runs from the root outwards, the sections
// stand at the root, the internal rib and the centre line, the sheeting solid is closed
// (admesh agrees) and the side region lies at the fuselage side.
TEST_F(WingFairingBuild, RectangularFairingOnTheBox)
{
    for (int central : {0, 1})
    {
        SCOPED_TRACE(central);
        CProgetto p;
        AddBoxFormers(p);
        CWingFairing* f = AddRectFairing(p);
        f->APPLICA_CENTINA_CENTRALE = central;
        MessageRecorder messages;
        ASSERT_TRUE(f->Build(p));
        EXPECT_TRUE(messages.texts.empty());
        ASSERT_EQ(f->WingSolids.solids.GetSize(), 1);
        CBox3D stub;
        f->WingSolids.solids.GetAt(0)->GetBounds(&stub);
        EXPECT_NEAR(stub.minY, 59.9, 1e-9);
        EXPECT_NEAR(stub.maxY, 60 + 1.5 * 40, 1e-9);
        EXPECT_NEAR(stub.minX, 400, 1e-9);
        EXPECT_NEAR(stub.maxX, 600, 1e-9);
        ASSERT_EQ(f->Elementi.GetSize(), 1);
        EXPECT_EQ(f->Elementi.GetAt(0)->IndStlSolid, 0);
        for (int i = 0; i < f->RootSection.GetSize(); ++i)
            EXPECT_DOUBLE_EQ(f->RootSection.GetAt(i)->y, 60);
        for (int i = 0; i < f->InternalSection.GetSize(); ++i)
            EXPECT_DOUBLE_EQ(f->InternalSection.GetAt(i)->y, 20);
        for (int i = 0; i < f->CentralSection.GetSize(); ++i)
            EXPECT_NEAR(f->CentralSection.GetAt(i)->y, -0.1, 1e-12);
        EXPECT_EQ(f->RootInner.GetSize(), f->InternalInner.GetSize());
        ASSERT_EQ(f->OuterSurface.GetSize(), 1);
        ASSERT_EQ(f->Sheeting.GetSize(), 1);
        int open = -1, misoriented = -1, overused = -1;
        CEdgeMap3D map;
        EXPECT_TRUE(f->Sheeting.GetAt(0)->facets.CountEdgeDefects(map, &open, &misoriented, &overused));
        EXPECT_EQ(open, 0);
        EXPECT_EQ(misoriented, 0);
        EXPECT_GT(f->Sheeting.GetAt(0)->GetVolume(0), 0);

        TempDir dir;
        CStlFile file;
        file.solids.Copy(f->Sheeting);
        ASSERT_TRUE(file.SaveBinary(dir.file("sheeting.stl").c_str()));
        const Report r = RunAdmesh("", dir.file("sheeting.stl"));
        EXPECT_EQ(r.facetsBefore, f->Sheeting.GetAt(0)->facets.GetSize());
        EXPECT_EQ(r.disconnectedBefore, 0);
        EXPECT_EQ(r.parts, 1);
        EXPECT_EQ(r.backwards, 0);
        EXPECT_EQ(r.edgesFixed, 0);
        EXPECT_NEAR(r.volume, f->Sheeting.GetAt(0)->GetVolume(1), 1e-3 * r.volume);

        ASSERT_EQ(f->SideRegion.GetType(), CAD_OBJ_REGION);
        const Extent side = ExtentOf(&f->SideRegion);
        EXPECT_NEAR(side.x0, 400, 0.5);
        EXPECT_NEAR(side.x1, 600, 0.5);
        EXPECT_GT(f->SidePoints.GetSize(), 3);
    }
}

// A root inside the fuselage fails at the clearance check with two messages; for an
// imported wing the second names the edition and the project. The rudder has one message.
TEST_F(WingFairingBuild, ClearanceMessages)
{
    CProgetto p;
    AddBoxFormers(p);
    CWingFairing* f = AddRectFairing(p);
    f->PosNasoMM.y = 30;
    {
        MessageRecorder messages;
        EXPECT_FALSE(f->Build(p));
        ASSERT_EQ(messages.texts.size(), 2u);
        EXPECT_EQ(messages.texts[0].rfind("Looks like there is a problem with the Half Wing distance", 0),
                  0u);
        EXPECT_EQ(messages.texts[1],
                  "Apply a larger y value in Nose Position to set a larger Half Wing distance");
        EXPECT_FALSE(f->IsBuilt());
    }
    // The imported kind, its files missing: the root contours fail first, silently.
    f->TipoProfilo = CWingFairingBase::kQuellix;
    f->ALA_A_TAVOLETTAQuellix = 1;
    {
        MessageRecorder messages;
        EXPECT_FALSE(f->Build(p));
        EXPECT_TRUE(messages.texts.empty());
    }
    CWingFairingVert* v = AddRectRudderFairing(p);
    v->PosNasoMM.z = 40;
    v->ZCentinaInternaMM = 20;
    MessageRecorder messages;
    EXPECT_FALSE(v->Build(p));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].rfind("Looks like there is a problem with the z Nose Position value", 0), 0u);
}

// The limit on the sheeting: above a third of the root face's depth it becomes a fifth of
// it, at most 3, with the message; 0 makes no sheeting, 0.005 no offset but a sheeting.
TEST_F(WingFairingBuild, SheetingThickness)
{
    struct Case
    {
        double depth, thickness, expected;
        bool message;
        bool sheeting;
        bool innerIsSection;
    };
    const Case cases[] = {
        {12, 5, 2.4, true, true, false},       {12, 4, 4, false, true, false},
        {30, 15, 3.0, true, true, false},      {12, 0, 0, false, false, true},
        {12, 0.005, 0.005, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.thickness);
        CProgetto p;
        AddBoxFormers(p);
        CWingFairing* f = AddRectFairing(p);
        f->SpessRettMM = c.depth;
        f->SpessoreCoperturaMM = c.thickness;
        MessageRecorder messages;
        ASSERT_TRUE(f->Build(p));
        EXPECT_DOUBLE_EQ(f->SpessoreCoperturaMM, c.expected);
        if (c.message)
        {
            char text[200];
            std::snprintf(text, sizeof text,
                          "You applied a too big value of Sheeting thickness, I corrected it to %.2f mm",
                          c.expected);
            EXPECT_EQ(messages.texts, std::vector<std::string>{text});
        }
        else
            EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(f->Sheeting.GetSize(), c.sheeting ? 1 : 0);
        if (c.innerIsSection)
        {
            ASSERT_EQ(f->RootInner.GetSize(), f->RootFace.GetSize());
            // Reversed, point for point.
            const int n = f->RootFace.GetSize();
            for (int i = 0; i < n; ++i)
                EXPECT_DOUBLE_EQ(f->RootInner.GetAt(i)->z, f->RootFace.GetAt(n - 1 - i)->z);
        }
        else
        {
            const Extent inner = ExtentOf(&f->RootInnerOutline);
            EXPECT_NEAR(inner.y1 - inner.y0, c.depth - 2 * c.expected, 1e-6);
        }
    }
}

// An airfoil's inner outlines keep its vertex count, so that the lofts pair point by point.
TEST_F(WingFairingBuild, AirfoilInnerOutlinesKeepTheCount)
{
    CProgetto p;
    AddBoxFormers(p);
    CWingFairing* f = AddRectFairing(p);
    f->TipoProfilo = CWingFairingBase::kDat;
    f->SMOOTH = 0;
    SetAirfoil(&f->XYProfilo, 25);
    f->SpessoreCoperturaMM = 1.5;
    f->APPLICA_CENTINA_CENTRALE = 1;
    MessageRecorder messages;
    ASSERT_TRUE(f->Build(p));
    const int n = static_cast<int>(f->SectionPoints.GetSize());
    EXPECT_EQ(f->RootInner.GetSize(), n);
    EXPECT_EQ(f->InternalInner.GetSize(), n);
    EXPECT_EQ(f->CentralInner.GetSize(), n);
    // 51 points: the halves of 26 are not thinned.
    EXPECT_EQ(f->RootHalf1.GetSize(), 26);
    EXPECT_EQ(f->RootHalf2.GetSize(), 26);
    ASSERT_EQ(f->Sheeting.GetSize(), 1);
    int open = -1, misoriented = -1, overused = -1;
    CEdgeMap3D map;
    f->Sheeting.GetAt(0)->facets.CountEdgeDefects(map, &open, &misoriented, &overused);
    EXPECT_EQ(open, 0);
}

// The leading- and trailing-edge angles grow the chord towards the centre line; the
// dihedrals turn the sections about the nose.
TEST_F(WingFairingBuild, EdgeAnglesAndDihedrals)
{
    struct Case
    {
        double le, te;
        double internalStart, internalEnd, centralStart;
    };
    const double t10 = std::tan(0.1), t20 = std::tan(0.2);
    const Case cases[] = {
        {0, 0, 400, 600, 400},
        {0.1, 0, 400 - 40 * t10, 600, 400 - 60 * t10},
        {0, 0.2, 400, 600 + 40 * t20, 400},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.le);
        CProgetto p;
        AddBoxFormers(p);
        CWingFairing* f = AddRectFairing(p);
        f->AngoloLE = c.le;
        f->AngoloTE = c.te;
        MessageRecorder messages;
        ASSERT_TRUE(f->Build(p));
        EXPECT_NEAR(MinX(f->InternalSection), c.internalStart, 1e-9);
        EXPECT_NEAR(MaxX(f->InternalSection), c.internalEnd, 1e-9);
        EXPECT_NEAR(MinX(f->CentralSection), c.centralStart, 1e-9);
    }
    // A fairing dihedral lowers the internal section (the nose's y is 60, the rib's 20).
    CProgetto p;
    AddBoxFormers(p);
    CWingFairing* f = AddRectFairing(p);
    f->AngoloDiedroFairing = 0.1;
    MessageRecorder messages;
    ASSERT_TRUE(f->Build(p));
    const CPoint3D& nose = *f->InternalSection.GetAt(0);
    EXPECT_NEAR(nose.z, -40 * std::sin(0.1), 1e-9);
    EXPECT_NEAR(nose.y, 60 - 40 * std::cos(0.1), 1e-9);
}

// Hostile values build nothing and say so once, or build without a NaN triangle.
TEST_F(WingFairingBuild, HostileValuesAreBounded)
{
    struct Case
    {
        const char* name;
        std::function<void(CWingFairingBase&)> set;
        size_t maxMessages;
    };
    const double right = std::numbers::pi / 2;
    const Case cases[] = {
        {"NaN incidence", [](CWingFairingBase& f) { f.AngoloIncidenza = NAN; }, 1},
        {"infinite chord", [](CWingFairingBase& f) { f.CordaMM = INFINITY; }, 1},
        {"chord 0", [](CWingFairingBase& f) { f.CordaMM = 0; }, 1},
        {"right-angle plan", [right](CWingFairingBase& f) { f.AngoloPianta = right; }, 2},
        {"right-angle vertical", [right](CWingFairingBase& f) { f.AngoloVerticale = -right; }, 2},
        {"right-angle LE and TE", [right](CWingFairingBase& f) { f.AngoloLE = f.AngoloTE = right; }, 2},
        {"right-angle dihedral", [right](CWingFairingBase& f) { f.AngoloDiedroFairing = right; }, 2},
        {"sheeting thicker than the section", [](CWingFairingBase& f) { f.SpessoreCoperturaMM = 40; }, 1},
    };
    for (const Case& c : cases)
        for (bool vertical : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (vertical ? " (rudder)" : ""));
            CProgetto p;
            AddBoxFormers(p);
            CWingFairingBase* f = vertical ? static_cast<CWingFairingBase*>(AddRectRudderFairing(p))
                                           : static_cast<CWingFairingBase*>(AddRectFairing(p));
            c.set(*f);
            MessageRecorder messages;
            f->Build(p);
            EXPECT_LE(messages.texts.size(), c.maxMessages);
            EXPECT_TRUE(AllFinite(f->OuterSurface));
            EXPECT_TRUE(AllFinite(f->Sheeting));
            EXPECT_TRUE(AllFinite(f->WingSolids.solids));
        }
}

// The rudder fairing: its section on the centre line in the top view, no central section,
// its surfaces standing upright above the fuselage top and its sheeting closed.
TEST_F(WingFairingBuild, RudderFairingStandsUpright)
{
    CProgetto p;
    AddBoxFormers(p);
    CWingFairingVert* v = AddRectRudderFairing(p);
    v->APPLICA_CENTINA_CENTRALE = 1;
    v->AngoloIncidenza = 0.05;
    MessageRecorder messages;
    ASSERT_TRUE(v->Build(p));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(v->CentralSection.GetSize(), 0);
    const Extent top = ExtentOf(&v->SectionRegion);
    EXPECT_NEAR((top.y0 + top.y1) / 2, 0, 5 * std::sin(0.05) * 150);
    CBox3D outer;
    v->OuterSurface.GetAt(0)->GetBounds(&outer);
    EXPECT_NEAR(outer.minZ, 30, 1e-6);
    EXPECT_NEAR(outer.maxZ, 80, 1e-6);
    // Half the thickness each side, and the trailing edge turned by the incidence.
    const double sway = 5 + 150 * std::sin(0.05) + 1e-6;
    EXPECT_LT(outer.maxY, sway);
    EXPECT_GT(outer.minY, -sway);
    EXPECT_GT(outer.maxY - outer.minY, 10);
    ASSERT_EQ(v->Sheeting.GetSize(), 1);
    int open = -1, misoriented = -1, overused = -1;
    CEdgeMap3D map;
    EXPECT_TRUE(v->Sheeting.GetAt(0)->facets.CountEdgeDefects(map, &open, &misoriented, &overused));
    EXPECT_GT(v->Sheeting.GetAt(0)->GetVolume(0), 0);
    ASSERT_EQ(v->SideRegion.GetType(), CAD_OBJ_REGION);
    CBox3D stub;
    v->WingSolids.solids.GetAt(0)->GetBounds(&stub);
    EXPECT_NEAR(stub.minZ, 79.9, 1e-6);
}

// The rudder's dihedral leans the stub and the sections the same way: a positive angle takes
// the fin's top towards +y and lowers the section's +y side.
TEST_F(WingFairingBuild, RudderDihedralLeansOneWay)
{
    CProgetto p;
    AddBoxFormers(p);
    CWingFairingVert* v = AddRectRudderFairing(p);
    v->AngoloDiedroWing = 0.2;
    MessageRecorder messages;
    ASSERT_TRUE(v->Build(p));
    CBox3D stub;
    v->WingSolids.solids.GetAt(0)->GetBounds(&stub);
    EXPECT_GT(stub.maxY, 5 + 0.5 * (stub.maxZ - 80) * std::sin(0.2));
    EXPECT_LT(stub.minY, 0);
    double zAtPlusY = 0, zAtMinusY = 0;
    for (int i = 0; i < v->RootFace.GetSize(); ++i)
    {
        const CPoint3D& q = *v->RootFace.GetAt(i);
        if (q.y > 1)
            zAtPlusY = q.z;
        if (q.y < -1)
            zAtMinusY = q.z;
    }
    EXPECT_NEAR(zAtPlusY, 80 - 5 * std::sin(0.2), 1e-9);
    EXPECT_NEAR(zAtMinusY, 80 + 5 * std::sin(0.2), 1e-9);
    // The stub's foot is the root face turned alike.
    double footPlusY = 1e9;
    for (const auto& f : v->WingSolids.solids.GetAt(0)->facets)
        for (const CPoint3D& q : f->p)
            if (q.y > 4.5 && q.z < footPlusY)
                footPlusY = q.z;
    EXPECT_NEAR(footPlusY, zAtPlusY - 0.1 * std::cos(0.2), 1e-6);
}
