// The wing and rudder slot records: their keys and defaults, the older apply keys, the id
// fix-up of the lists, the work-file names and copies with the computed state.
#include "FormerCutFixture.h"
#include "TempDir.h"

#include "core/IniFile.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using WingSlotRecord = ProjectTest;

// Both kinds side by side: the record, its section and its list section.
struct KindCase
{
    const char* name;
    bool vertical;
    // Both tests that use this store and load at index 0, so the name ends in 0 whatever Id the
    // slot has.
    const char* itemSection;
    const char* listSection;
    double zWithoutKey; // for a stored y of 12
    // When true, loading a section without an element list must still yield one element, its flags
    // taken from the slot's own apply keys; when false the list ends up empty.
    bool externalSurfaceFromOlderKeys;
};

// The two rows differ where the records do: with y stored as 12 and no z, the wing takes z = 12
// while the rudder takes 0.
const KindCase kKinds[] = {
    {"wing slot", false, "WingSlot_#0", "WingSlots", 12.0, true},
    {"rudder slot", true, "WingSlotVert_#0", "WingSlotsVert", 0.0, false},
};

// Callers hold the base type only, so saving, loading and section naming must reach the right kind
// through the base pointer.
std::unique_ptr<CWingSlotBase> Make(bool vertical)
{
    if (vertical)
        return std::make_unique<CWingSlotVert>();
    return std::make_unique<CWingSlot>();
}
} // namespace

TEST_F(WingSlotRecord, FreshRecordsHoldTheDefaults)
{
    for (const KindCase& k : kKinds)
    {
        SCOPED_TRACE(k.name);
        auto s = Make(k.vertical);
        // Kind 0 is the rectangle, which needs no airfoil points, so a fresh slot can be computed
        // as it stands.
        EXPECT_EQ(s->TipoProfilo, 0);
        EXPECT_DOUBLE_EQ(s->SpessRettMM, 8.0);
        EXPECT_DOUBLE_EQ(s->CordaMM, 200.0);
        EXPECT_DOUBLE_EQ(s->PosNasoMM.x, 200.0);
        EXPECT_DOUBLE_EQ(s->DiameterMM, 15.0);
        EXPECT_EQ(s->SMOOTH, 1);
        EXPECT_EQ(s->ModoApplyWingTo3D, 1);
        EXPECT_DOUBLE_EQ(s->ThicknessWingTipMMQuellixMM, 5.0);
        // A fresh record already owns one element. Loading has to replace it rather than append to
        // it, which the element counts after LoadIni in the next test depend on.
        ASSERT_EQ(s->Elementi.GetSize(), 1);
        EXPECT_EQ(s->Elementi.GetAt(0)->Nome, "External surface");
        EXPECT_FALSE(s->IsComputed());
        // The number in the section name is the index passed in, not the Id, which is left
        // untouched here.
        EXPECT_EQ(s->GetSectionName(3), CString(k.vertical ? "WingSlotVert_#3" : "WingSlot_#3"));
    }
    EXPECT_EQ(CWingSlot::GetIniSection(2), "WingSlot_#2");
    EXPECT_EQ(CWingSlotVert::GetIniSection(2), "WingSlotVert_#2");
}

// Every stored field comes back; keys that are not there take the defaults, z the y just
// read for the wing and 0 for the rudder; older files without an element list get the
// external surface from their apply keys (wing only).
TEST_F(WingSlotRecord, StoresEveryFieldAndReadsOlderSections)
{
    for (const KindCase& k : kKinds)
    {
        SCOPED_TRACE(k.name);
        auto s = Make(k.vertical);
        // The Id differs from the storage index 0, so a mix-up of the two would show when the
        // record is read back.
        s->Id = 4;
        s->Nome = "Main wing";
        s->TipoProfilo = 2;
        s->SpessRettMM = 6.5;
        s->NomeProfilo = "NACA 2412";
        s->CordaMM = 180;
        // The three coordinates all differ. In particular z is not y, so a z wrongly taken from
        // the y fallback would read 2 instead of -14.
        s->PosNasoMM = CPoint3D(310, 2, -14);
        s->AngoloIncidenza = 0.03;
        s->DiameterMM = 11;
        s->SMOOTH = 0;
        s->ModoApplyWingTo3D = 2;
        s->CordaQuellixMM = 190;
        s->AngoloIncidenzaQuellix = 0.02;
        s->AngoloDiedroQuellix = 0.05;
        s->AngoloSweeptBackLEQuellix = 0.1;
        s->AngoloSweeptBackTEQuellix = -0.1;
        s->DistanzaFraSemialiQuellixMM = 40;
        s->ALA_A_TAVOLETTAQuellix = 1;
        s->HA_PROFILIQuellix = 1;
        s->ThicknessWingTipMMQuellixMM = 3;
        s->Z3DCorrectionMMQuellixMM = 1.5;
        s->NomeProgettoSelezionatoQuellix = "Glider";
        s->PathProgettoSelezionatoQuellix = "/data/Glider/";
        s->XYProfilo.AddVertex(1, 0, 1);
        s->XYProfilo.AddVertex(0, 0, 1);
        s->XYProfilo.AddVertex(1, -0.01, 1);
        // The flag is set against its usual 1, so reading it back as 0 proves that it was stored
        // and not just defaulted.
        s->Elementi.GetAt(0)->APPLY_TO_DECKS = 0;
        s->Elementi.AddNew()->Nome = "Spar";
        CIniFile ini(nullptr, 1);
        s->SaveIni(ini, 0);
        // The raw text is checked as well as the round trip, because a key renamed in both SaveIni
        // and LoadIni would still round-trip but lose the values of existing files. The key starts
        // with a digit, which a C++ member name cannot, hence the different spelling of
        // Z3DCorrectionMMQuellixMM.
        EXPECT_EQ(ini.GetString(k.itemSection, "3DZCorrectionMMQuellixMM", ""), "1.50000000");
        EXPECT_EQ(ini.GetString(k.itemSection, "AngoloIncidenza", ""), "0.03000000");

        auto r = Make(k.vertical);
        r->LoadIni(ini, 0);
        EXPECT_EQ(r->Id, 4);
        EXPECT_EQ(r->Nome, "Main wing");
        EXPECT_EQ(r->TipoProfilo, 2);
        EXPECT_EQ(r->NomeProfilo, "NACA 2412");
        EXPECT_DOUBLE_EQ(r->CordaMM, 180);
        EXPECT_DOUBLE_EQ(r->PosNasoMM.x, 310);
        EXPECT_DOUBLE_EQ(r->PosNasoMM.y, 2);
        EXPECT_DOUBLE_EQ(r->PosNasoMM.z, -14);
        EXPECT_DOUBLE_EQ(r->AngoloIncidenza, 0.03);
        EXPECT_EQ(r->SMOOTH, 0);
        EXPECT_EQ(r->ModoApplyWingTo3D, 2);
        EXPECT_DOUBLE_EQ(r->AngoloSweeptBackTEQuellix, -0.1);
        EXPECT_DOUBLE_EQ(r->DistanzaFraSemialiQuellixMM, 40);
        EXPECT_EQ(r->ALA_A_TAVOLETTAQuellix, 1);
        EXPECT_DOUBLE_EQ(r->Z3DCorrectionMMQuellixMM, 1.5);
        EXPECT_EQ(r->PathProgettoSelezionatoQuellix, "/data/Glider/");
        ASSERT_EQ(r->XYProfilo.GetSize(), 3);
        EXPECT_DOUBLE_EQ(r->XYProfilo.GetAt(2)->y, -0.01);
        // Two elements were saved and the new record began with one of its own; a load that
        // appended would give three.
        ASSERT_EQ(r->Elementi.GetSize(), 2);
        EXPECT_EQ(r->Elementi.GetAt(0)->APPLY_TO_DECKS, 0);

        // A section of an older version: y but no z, no element list, decks off.
        CIniFile old(nullptr, 1);
        old.WriteDouble(k.itemSection, "PosNasoMMy", 12);
        old.WriteInt(k.itemSection, "APPLY_TO_DECKS", 0);
        old.WriteInt(k.itemSection, "APPLY_TO_FORMERS", 0);
        auto o = Make(k.vertical);
        o->LoadIni(old, 0);
        EXPECT_DOUBLE_EQ(o->PosNasoMM.z, k.zWithoutKey);
        EXPECT_DOUBLE_EQ(o->CordaMM, 200.0);
        EXPECT_DOUBLE_EQ(o->SpessRettMM, 8.0);
        if (!k.externalSurfaceFromOlderKeys)
        {
            // The default element of the new record is gone too. Compute gives such a rudder slot
            // its one element later.
            EXPECT_EQ(o->Elementi.GetSize(), 0);
            continue;
        }
        ASSERT_EQ(o->Elementi.GetSize(), 1);
        const CElementoQuellix* e = o->Elementi.GetAt(0);
        EXPECT_EQ(e->Nome, "External surface");
        EXPECT_EQ(e->TipoElemento, 0);
        EXPECT_EQ(e->APPLY_TO_DECKS, 0);
        EXPECT_EQ(e->APPLY_TO_FORMERS, 0);
        // No key for angled formers was written, yet 0 is expected here, whereas boxes, lateral
        // sides and shaped spars, equally without keys, are expected to be 1.
        EXPECT_EQ(e->APPLY_TO_ANGLED_FORMERS, 0);
        EXPECT_EQ(e->APPLY_TO_BOXES, 1);
        EXPECT_EQ(e->APPLY_TO_LATERAL_SIDES, 1);
        EXPECT_EQ(e->APPLY_TO_SHAPED_SPARS, 1);
    }
}

// Stored numbers that are no numbers or out of all measure, and counts of a billion, are
// bounded: defaults, and only what the file holds.
TEST_F(WingSlotRecord, HostileValuesAndCountsAreBounded)
{
    CIniFile ini(nullptr, 1);
    ini.WriteInt("WingSlots", "Num", 1000000000);
    ini.WriteString("WingSlot_#0", "PosNasoMMx", "nan");
    // This is a finite double, so a test for NaN or infinity alone would let it through; the load
    // also has to check the magnitude.
    ini.WriteString("WingSlot_#0", "CordaMM", "1e308");
    ini.WriteInt("WingSlot_#0", "XYProfilo_NumItems", 1000000000);
    ini.WriteInt("WingSlot_#0", "ElementiQuellix_NumItems", 1000000000);
    ini.WriteInt("WingSlotsVert", "Num", 1000000000);
    // No more slots than sections in the store, no more points or elements than keys.
    CWingSlots list;
    // The store has three sections: WingSlots, WingSlot_#0 and WingSlotsVert. That makes 3 the
    // ceiling, although Num asks for a billion.
    EXPECT_LE(list.LoadIni(ini), 3);
    // Bounding the count must not drop the slot that does exist, and the checks below dereference
    // it.
    ASSERT_GE(list.GetSize(), 1);
    const CWingSlot* s = list.GetAt(0);
    EXPECT_DOUBLE_EQ(s->PosNasoMM.x, 200.0);
    EXPECT_DOUBLE_EQ(s->CordaMM, 200.0);
    // The slot's section holds four keys, so 5 is a loose ceiling that still catches a loop driven
    // by the stored count.
    EXPECT_LE(s->XYProfilo.GetSize(), 5);
    EXPECT_LE(s->Elementi.GetSize(), 5);
    CWingSlotsVert rudders;
    EXPECT_LE(rudders.LoadIni(ini), 3);
}

// Slots stored with Id 0 take the largest id so far plus 1, in load order.
TEST_F(WingSlotRecord, ListsNumberSlotsWithoutId)
{
    struct Case
    {
        std::vector<int> stored, expected;
    };
    // The numbering is a single pass that does not look ahead. For 3, 0, 9, 0 the second slot gets
    // 3 + 1 = 4, since 9 has not been read yet, and the last gets 9 + 1 = 10.
    const Case cases[] = {{{0, 0}, {1, 2}}, {{5, 0, 0}, {5, 6, 7}}, {{3, 0, 9, 0}, {3, 4, 9, 10}}, {{}, {}}};
    for (const Case& c : cases)
    {
        CIniFile ini(nullptr, 1);
        CWingSlots out;
        for (int id : c.stored)
            out.AddNew()->Id = id;
        out.SaveIni(ini);
        // The default of -1 tells a missing key from a stored 0, so the empty list must write its
        // count too.
        EXPECT_EQ(ini.GetInt("WingSlots", "Num", -1), static_cast<int>(c.stored.size()));
        CWingSlots in;
        ASSERT_EQ(in.LoadIni(ini), static_cast<int>(c.stored.size()));
        std::vector<int> ids;
        for (const CWingSlot* s : in)
            ids.push_back(s->Id);
        EXPECT_EQ(ids, c.expected);
        // The empty case is split off because max_element would return the end iterator there,
        // which must not be dereferenced.
        EXPECT_EQ(in.GetMaxId(), c.expected.empty() ? 0 : *std::max_element(ids.begin(), ids.end()));
    }
    // A project without the section loads an empty list.
    CIniFile empty(nullptr, 1);
    CWingSlotsVert v;
    // The list is not empty before the load, so the returned 0 must count what was read and not
    // what was already there.
    v.AddNew();
    EXPECT_EQ(v.LoadIni(empty), 0);
}

TEST_F(WingSlotRecord, WorkFilesAreNumberedByIdOrZero)
{
    CProgetto p;
    p.ArchiveFolder = "/archive/";
    p.ProjectName = "Box";
    g_strProjectWorkFolder = "/work/";
    CWingSlot w;
    CWingSlotVert v;
    // Both slots share the Id 7, which leaves the tags ws and wsv alone to keep their files apart
    // in one folder.
    w.Id = v.Id = 7;
    struct Case
    {
        const CWingSlotBase* slot;
        // The first flag picks the work folder instead of the archive folder, where the project
        // name is added as a subfolder; the second puts 0 in place of the Id.
        bool work, unnumbered;
        CString scene, root, panel;
    };
    const Case cases[] = {
        {&w, false, false, "/archive/Box/3Dv3_ws7.qsx", "/archive/Box/Root_ws7.pol",
         "/archive/Box/Pan0_ws7.stl"},
        {&w, true, true, "/work/3Dv3_ws0.qsx", "/work/Root_ws0.pol", "/work/Pan0_ws0.stl"},
        {&v, true, false, "/work/3Dv3_wsv7.qsx", "/work/Root_wsv7.pol", "/work/Pan0_wsv7.stl"},
        {&v, false, true, "/archive/Box/3Dv3_wsv0.qsx", "/archive/Box/Root_wsv0.pol",
         "/archive/Box/Pan0_wsv0.stl"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.slot->GetSceneFileName(p, c.work, c.unnumbered), c.scene);
        EXPECT_EQ(c.slot->GetRootFileName(p, c.work, c.unnumbered), c.root);
        EXPECT_EQ(c.slot->GetPanelStlFileName(p, c.work, c.unnumbered), c.panel);
    }
    TempDir dir;
    g_strProjectWorkFolder = dir.path().c_str();
    // Only one file exists, and each of the three negative checks below differs from the positive
    // one in a single respect: the number, the kind of file or the kind of slot.
    WriteWholeFile(dir.file("Root_ws7.pol"), "x");
    EXPECT_TRUE(w.HasRootFile(p, true, false));
    EXPECT_FALSE(w.HasRootFile(p, true, true));
    EXPECT_FALSE(w.HasSceneFile(p, true, false));
    EXPECT_FALSE(v.HasRootFile(p, true, false));
    // The work folder is a global that outlives this test, so it is emptied again to keep later
    // tests from using this temporary folder.
    g_strProjectWorkFolder = "";
}

// A copy carries the stored fields, the elements and the computed state (flag, outline,
// region, solids), independent of the original.
TEST_F(WingSlotRecord, CopiesCarryTheComputedState)
{
    CProgetto p;
    // The former at 500 lies inside the slot's chord, 400 to 600, so the copy has something to cut
    // further down.
    COrdinata* f = AddBoxFormer(p, 500);
    SetRectRegion(&f->Shape, -40, -50, 40, 50);
    CWingSlots list(&p);
    CWingSlot* s = list.AddNew();
    s->PosNasoMM = CPoint3D(400, 0, 0);
    s->Elementi.GetAt(0)->APPLY_TO_BOXES = 0;
    ASSERT_TRUE(s->Compute(p));
    // The pointer s is used again after this call, so the list must not move its slots when it
    // grows.
    const int i = list.AddCopy(*s);
    ASSERT_EQ(i, 1);
    CWingSlot* c = list.GetAt(i);
    EXPECT_TRUE(c->IsComputed());
    EXPECT_EQ(c->OutlinePoints.GetSize(), s->OutlinePoints.GetSize());
    EXPECT_NEAR(c->SlotRegion.GetArea(), s->SlotRegion.GetArea(), 1e-9);
    ASSERT_EQ(c->Solids.solids.GetSize(), 1);
    EXPECT_EQ(c->Solids.solids.GetAt(0)->facets.GetSize(), s->Solids.solids.GetAt(0)->facets.GetSize());
    // Equal facet counts with different addresses show a deep copy; a shared solid would be lost
    // to the copy once the original is cleared.
    EXPECT_NE(c->Solids.solids.GetAt(0), s->Solids.solids.GetAt(0));
    EXPECT_EQ(c->Elementi.GetAt(0)->APPLY_TO_BOXES, 0);
    CGVKCurves cuts;
    // Compute was never called on the copy, so this succeeds only if the copied flag and solids
    // are enough for cutting.
    EXPECT_TRUE(c->CutsForFormer(*f, &cuts));
    s->ClearComputed();
    EXPECT_TRUE(c->IsComputed());
    EXPECT_EQ(c->Solids.solids.GetSize(), 1);
}
