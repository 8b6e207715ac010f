// The wing and rudder fairing records: every key, the reading defaults against the
// constructor's, the older apply keys, the rudder's central rib, the id fix-up of the lists,
// the work-file names and copies that keep the working geometry.
#include "FormerCutFixture.h"
#include "TempDir.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "project/Progetto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using WingFairingRecord = ProjectTest;

// The caller owns the new fairing. Handing out the base type lets one test body load, save and
// inspect both kinds, so the loops over vertical need no second copy of their checks.
std::unique_ptr<CWingFairingBase> Make(bool vertical)
{
    if (vertical)
        return std::make_unique<CWingFairingVert>();
    return std::make_unique<CWingFairing>();
}

// One stored key: the text written, the value read back and the member it lands in.
struct KeyCase
{
    // text and expected must describe the same number: text goes into the ini file, and expected
    // is compared both with the member after loading and with the number parsed from the saved
    // text.
    const char* key;
    const char* text;
    std::function<double(const CWingFairingBase&)> get;
    double expected;
    // The value after loading a section that lacks the key, which may differ from the
    // constructor's. PosNasoMMx, for example, reads 200 when missing, while a new fairing has 0.
    double readDefault;
    // At most one of the two flags is set in a row; with neither, the key belongs to both kinds.
    // The members themselves sit in the base class, so the getter works on either kind and the
    // flags concern just the stored key.
    bool wingOnly = false;
    bool rudderOnly = false;
};

// The cast to double lets switches, ids and lengths share one comparison. The argument is pasted
// after the dot, so a nested member such as PosNasoMM.x works as well.
#define FIELD(m) [](const CWingFairingBase& f) { return static_cast<double>(f.m); }

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for each test that loops over it.
const std::vector<KeyCase>& Keys()
{
    // In each row the written value differs from the reading default, so a key that is never read
    // shows up as a failure. The angles also differ from one another, which exposes two swapped
    // keys. A new row should keep to both rules.
    static const std::vector<KeyCase> keys = {
        {"Id", "6", FIELD(Id), 6, 0},
        {"TipoProfilo", "2", FIELD(TipoProfilo), 2, 0},
        {"SpessRettMM", "6.5", FIELD(SpessRettMM), 6.5, 8},
        {"SMOOTH", "0", FIELD(SMOOTH), 0, 1},
        {"CordaMM", "180", FIELD(CordaMM), 180, 200},
        {"PosNasoMMx", "310", FIELD(PosNasoMM.x), 310, 200},
        {"PosNasoMMy", "42", FIELD(PosNasoMM.y), 42, 0},
        {"PosNasoMMz", "-14", FIELD(PosNasoMM.z), -14, 0},
        {"AngoloIncidenza", "0.03", FIELD(AngoloIncidenza), 0.03, 0},
        {"AngoloDiedroWing", "0.04", FIELD(AngoloDiedroWing), 0.04, 0},
        {"AngoloDiedroFairing", "0.05", FIELD(AngoloDiedroFairing), 0.05, 0},
        {"AngoloVerticale", "0.06", FIELD(AngoloVerticale), 0.06, 0},
        {"AngoloPianta", "0.07", FIELD(AngoloPianta), 0.07, 0},
        {"AngoloLE", "0.08", FIELD(AngoloLE), 0.08, 0},
        {"AngoloTE", "0.09", FIELD(AngoloTE), 0.09, 0},
        {"SpessoreCoperturaMM", "1.5", FIELD(SpessoreCoperturaMM), 1.5, 2},
        {"APPLICA_CENTINA_ESTERNA", "0", FIELD(APPLICA_CENTINA_ESTERNA), 0, 1},
        {"SpessoreCentinaEsternaMM", "4", FIELD(SpessoreCentinaEsternaMM), 4, 3},
        {"APPLICA_CENTINA_INTERNA", "0", FIELD(APPLICA_CENTINA_INTERNA), 0, 1},
        {"SpessoreCentinaInternaMM", "5", FIELD(SpessoreCentinaInternaMM), 5, 3},
        {"YCentinaInternaMM", "22", FIELD(YCentinaInternaMM), 22, 0, true},
        {"ZCentinaInternaMM", "23", FIELD(ZCentinaInternaMM), 23, 0, false, true},
        {"InternalRibSlotSizePerc", "0.25", FIELD(InternalRibSlotSizePerc), 0.25, 0.5},
        {"InternalRibTipoSlot", "1", FIELD(InternalRibTipoSlot), 1, 2},
        {"APPLICA_CENTINA_CENTRALE", "0", FIELD(APPLICA_CENTINA_CENTRALE), 0, 1, true},
        {"SpessoreCentinaCentraleMM", "6", FIELD(SpessoreCentinaCentraleMM), 6, 3},
        {"CentralRibSlotSizePerc", "0.75", FIELD(CentralRibSlotSizePerc), 0.75, 0.5},
        {"CentralRibTipoSlot", "0", FIELD(CentralRibTipoSlot), 0, 2},
        {"SINGLE_CENTRAL_RIB", "1", FIELD(SINGLE_CENTRAL_RIB), 1, 0, true},
        {"APPLY_SLOTS_TO_COPERTURE", "1", FIELD(APPLY_SLOTS_TO_COPERTURE), 1, 0},
        {"ModoApplyWingTo3D", "2", FIELD(ModoApplyWingTo3D), 2, 1},
        {"MOSTRA_SLOT_SU_FAIRING_3D", "1", FIELD(MOSTRA_SLOT_SU_FAIRING_3D), 1, 0},
        {"CordaQuellixMM", "190", FIELD(CordaQuellixMM), 190, 200},
        {"AngoloIncidenzaQuellix", "0.02", FIELD(AngoloIncidenzaQuellix), 0.02, 0},
        {"AngoloDiedroQuellix", "0.11", FIELD(AngoloDiedroQuellix), 0.11, 0},
        {"AngoloSweeptBackLEQuellix", "0.12", FIELD(AngoloSweeptBackLEQuellix), 0.12, 0},
        {"AngoloSweeptBackTEQuellix", "-0.13", FIELD(AngoloSweeptBackTEQuellix), -0.13, 0},
        {"DistanzaFraSemialiQuellixMM", "40", FIELD(DistanzaFraSemialiQuellixMM), 40, 0},
        {"ALA_A_TAVOLETTAQuellix", "1", FIELD(ALA_A_TAVOLETTAQuellix), 1, 0},
        {"HA_PROFILIQuellix", "1", FIELD(HA_PROFILIQuellix), 1, 0},
        {"ThicknessWingTipMMQuellixMM", "3", FIELD(ThicknessWingTipMMQuellixMM), 3, 5},
        {"3DZCorrectionMMQuellixMM", "1.5", FIELD(Z3DCorrectionMMQuellixMM), 1.5, 0},
        {"ApplyRootVertQuellix", "1", FIELD(ApplyRootVertQuellix), 1, 0},
        {"RootVertAngleQuellix", "0.14", FIELD(RootVertAngleQuellix), 0.14, 0},
        {"ApplyRootHorizQuellix", "1", FIELD(ApplyRootHorizQuellix), 1, 0},
        {"RootHorizAngleQuellix", "0.15", FIELD(RootHorizAngleQuellix), 0.15, 0},
    };
    return keys;
}
#undef FIELD

// A pointer to member names the field without an object, so the same entry serves the loaded
// record, the rudder and the wing through f->*member.
struct TextKey
{
    const char* key;
    CString CWingFairingBase::*member;
};
const TextKey kTextKeys[] = {
    {"Nome", &CWingFairingBase::Nome},
    {"NomeProfilo", &CWingFairingBase::NomeProfilo},
    {"NomeVersioneQuellix", &CWingFairingBase::NomeVersioneQuellix},
    {"NomeProgettoSelezionatoQuellix", &CWingFairingBase::NomeProgettoSelezionatoQuellix},
    {"PathProgettoSelezionatoQuellix", &CWingFairingBase::PathProgettoSelezionatoQuellix},
};

bool Applies(const KeyCase& k, bool vertical)
{
    // The flag of the opposite kind excludes a key. YCentinaInternaMM has wingOnly set, so the
    // result is false for the rudder and true for the wing; a row without flags gives true for
    // both.
    return !(vertical ? k.wingOnly : k.rudderOnly);
}
} // namespace

// Every key read into its member, written back under the same name with the same value;
// keys of the other kind are neither read nor written.
TEST_F(WingFairingRecord, EveryKeyIsReadAndWrittenBack)
{
    for (bool vertical : {false, true})
    {
        SCOPED_TRACE(vertical ? "rudder" : "wing");
        // Index 1 instead of 0 makes sure that the index handed to LoadIni and SaveIni really ends
        // up in the section name.
        const CString s = vertical ? "WingFairingVert_#1" : "WingFairing_#1";
        CIniFile in(nullptr, 1);
        // Keys of the other kind are written too. They give the record a chance to pick them up,
        // and the check after saving then expects them to be absent from the output.
        for (const KeyCase& k : Keys())
            in.WriteString(s, k.key, k.text);
        for (const TextKey& t : kTextKeys)
            in.WriteString(s, t.key, (std::string("text of ") + t.key).c_str());
        // Two points are announced but just the second one gets a coordinate. The list must still
        // take its length from the count, and the value must land at index 1, not at the first
        // free place.
        in.WriteInt(s, "XYProfilo_NumItems", 2);
        in.WriteDouble(s, "XYProfilo_#1_y", -0.02);
        auto f = Make(vertical);
        f->LoadIni(in, 1);
        for (const KeyCase& k : Keys())
        {
            SCOPED_TRACE(k.key);
            if (Applies(k, vertical))
            {
                EXPECT_DOUBLE_EQ(k.get(*f), k.expected);
            }
        }
        for (const TextKey& t : kTextKeys)
            EXPECT_EQ(std::string((*f.*t.member).GetString()), std::string("text of ") + t.key);
        // The fatal form is needed here, because the next line dereferences the point at index 1.
        ASSERT_EQ(f->XYProfilo.GetSize(), 2);
        EXPECT_DOUBLE_EQ(f->XYProfilo.GetAt(1)->y, -0.02);

        CIniFile out(nullptr, 1);
        f->SaveIni(out, 1);
        for (const KeyCase& k : Keys())
        {
            SCOPED_TRACE(k.key);
            // Passed as the fallback, this text marks a key that is not in the file. It cannot be
            // mistaken for a stored value, since the table's values are numeric.
            const CString missing = "missing";
            const CString stored = out.GetString(s, k.key, missing);
            if (!Applies(k, vertical))
            {
                EXPECT_EQ(stored, missing);
                continue;
            }
            // This has to stop the test before std::stod, which throws when it is given the word
            // "missing".
            ASSERT_NE(stored, missing);
            EXPECT_DOUBLE_EQ(std::stod(stored.GetString()), k.expected);
        }
        // The loop above compares numbers and would accept any spelling of them. These two lines
        // pin the written form itself: eight decimals, with the sign kept.
        EXPECT_EQ(out.GetString(s, "SpessRettMM", ""), "6.50000000");
        EXPECT_EQ(out.GetString(s, "XYProfilo_#1_y", ""), "-0.02000000");
        for (const TextKey& t : kTextKeys)
            EXPECT_EQ(out.GetString(s, t.key, ""), *f.*t.member);
        // The saved file is loaded into a new object and compared with the first record, so a
        // value that loses precision in the eight-decimal text would be noticed.
        auto again = Make(vertical);
        again->LoadIni(out, 1);
        for (const KeyCase& k : Keys())
            if (Applies(k, vertical))
            {
                EXPECT_DOUBLE_EQ(k.get(*again), k.get(*f)) << k.key;
            }
    }
}

// A missing key reads its table default; the constructor differs in the nose (all 0) and the
// central rib (off). The rudder's central rib is off on every load.
TEST_F(WingFairingRecord, ReadingDefaultsDifferFromTheConstructor)
{
    for (bool vertical : {false, true})
    {
        SCOPED_TRACE(vertical ? "rudder" : "wing");
        // This object is never loaded, so it shows the constructor's values alone.
        auto fresh = Make(vertical);
        EXPECT_DOUBLE_EQ(fresh->PosNasoMM.x, 0);
        EXPECT_DOUBLE_EQ(fresh->PosNasoMM.y, 0);
        EXPECT_DOUBLE_EQ(fresh->PosNasoMM.z, 0);
        EXPECT_EQ(fresh->APPLICA_CENTINA_CENTRALE, 0);
        EXPECT_FALSE(fresh->IsBuilt());
        // Without a section at all, LoadIni must still assign the defaults. Leaving the
        // constructor's values in place would give a nose x of 0 instead of 200.
        CIniFile empty(nullptr, 1);
        auto read = Make(vertical);
        read->LoadIni(empty, 0);
        for (const KeyCase& k : Keys())
        {
            SCOPED_TRACE(k.key);
            if (!Applies(k, vertical))
                continue;
            const double expected =
                vertical && std::string(k.key) == "APPLICA_CENTINA_CENTRALE" ? 0 : k.readDefault;
            EXPECT_DOUBLE_EQ(k.get(*read), expected);
        }
        CIniFile on(nullptr, 1);
        const CString s = vertical ? "WingFairingVert_#0" : "WingFairing_#0";
        on.WriteInt(s, "APPLICA_CENTINA_CENTRALE", 1);
        auto withRib = Make(vertical);
        // The member is switched on before loading, in addition to the key. A 0 on the rudder
        // afterwards can therefore come from LoadIni alone and is not the constructor's 0 left
        // over.
        withRib->APPLICA_CENTINA_CENTRALE = 1;
        withRib->LoadIni(on, 0);
        EXPECT_EQ(withRib->APPLICA_CENTINA_CENTRALE, vertical ? 0 : 1);
        // The rudder saved with the switch on neither writes it nor reads it back on.
        withRib->APPLICA_CENTINA_CENTRALE = 1;
        CIniFile out(nullptr, 1);
        withRib->SaveIni(out, 0);
        auto back = Make(vertical);
        back->LoadIni(out, 0);
        EXPECT_EQ(back->APPLICA_CENTINA_CENTRALE, vertical ? 0 : 1);
    }
    EXPECT_EQ(CWingFairing::GetIniSection(3), "WingFairing_#3");
    EXPECT_EQ(CWingFairingVert::GetIniSection(3), "WingFairingVert_#3");
}

// Without an element list the one external surface takes the five older switches of the
// fairing's section (1 when missing); a section saved again has no older keys.
TEST_F(WingFairingRecord, OlderSectionsGetTheExternalSurface)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, int>> older;
        // The switch values expected on the one element after loading, in the order in which they
        // are checked below.
        int formers, sides, spars, decks, boxes;
        // Stores an element count of 0 explicitly. Such a list must be treated like a missing one,
        // so the external surface is still created.
        bool listWithZeroItems;
    };
    // In the second case two switches are stored as 0 and the other three are missing, which gives
    // 0, 1, 1, 0, 1. The third stores five zeros, so a default of 1 that overrides stored values
    // would be seen.
    const Case cases[] = {
        {"no older keys", {}, 1, 1, 1, 1, 1, false},
        {"decks and formers off", {{"APPLY_TO_DECKS", 0}, {"APPLY_TO_FORMERS", 0}}, 0, 1, 1, 0, 1, false},
        {"all off, list of 0",
         {{"APPLY_TO_FORMERS", 0},
          {"APPLY_TO_LATERAL_SIDES", 0},
          {"APPLY_TO_SHAPED_SPARS", 0},
          {"APPLY_TO_DECKS", 0},
          {"APPLY_TO_BOXES", 0}},
         0,
         0,
         0,
         0,
         0,
         true},
    };
    for (bool vertical : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            const CString s = vertical ? "WingFairingVert_#0" : "WingFairing_#0";
            CIniFile ini(nullptr, 1);
            ini.WriteString(s, "Nome", "old");
            for (const auto& [key, value] : c.older)
                ini.WriteInt(s, key, value);
            if (c.listWithZeroItems)
                ini.WriteInt(s, "ElementiQuellix_NumItems", 0);
            auto f = Make(vertical);
            f->LoadIni(ini, 0);
            // Exactly one element: a new fairing already holds one, which the copy test below
            // relies on, so loading must not append a second beside it.
            ASSERT_EQ(f->Elementi.GetSize(), 1);
            const CElementoQuellix* e = f->Elementi.GetAt(0);
            EXPECT_EQ(e->Nome, "External surface");
            EXPECT_EQ(e->TipoElemento, CElementoQuellix::kExternalSurface);
            EXPECT_EQ(e->APPLY_TO_FORMERS, c.formers);
            EXPECT_EQ(e->APPLY_TO_LATERAL_SIDES, c.sides);
            EXPECT_EQ(e->APPLY_TO_SHAPED_SPARS, c.spars);
            EXPECT_EQ(e->APPLY_TO_DECKS, c.decks);
            EXPECT_EQ(e->APPLY_TO_BOXES, c.boxes);
            CIniFile out(nullptr, 1);
            f->SaveIni(out, 0);
            // -7 is no switch value, so getting it back proves that the key is absent and not
            // merely stored as 0 or 1.
            EXPECT_EQ(out.GetInt(s, "APPLY_TO_DECKS", -7), -7);
            EXPECT_EQ(out.GetInt(s, "APPLY_TO_FORMERS", -7), -7);
            // The saved section now has a list with one item, so the next load takes the switches
            // from the element instead of the older keys.
            EXPECT_EQ(out.GetInt(s, "ElementiQuellix_NumItems", -1), 1);
        }
}

// The materials live in the fairing's section with the indices 0-3; the rudder's with 0, 1, 3.
TEST_F(WingFairingRecord, MaterialsUseTheirIndices)
{
    for (bool vertical : {false, true})
    {
        auto f = Make(vertical);
        // Each material gets its own number, 10 plus its index, so one that is read back into the
        // wrong slot is recognised.
        for (int i = 0; i < CWingFairingBase::kMaterials; ++i)
            f->Materials[i].Id = 10 + i;
        CIniFile ini(nullptr, 1);
        f->SaveIni(ini, 0);
        auto r = Make(vertical);
        r->LoadIni(ini, 0);
        const CString s = f->GetSectionName(0);
        for (int i = 0; i < CWingFairingBase::kMaterials; ++i)
        {
            // The rudder leaves a gap at the central rib's index instead of moving the later
            // material down. Its ids come back as 10, 11, the placeholder and 13.
            const bool stored = !(vertical && i == CWingFairingBase::kMatCentralRib);
            EXPECT_EQ(ini.FindSection(CMaterial::GetIniSection(i, s)) != nullptr, stored) << i;
            EXPECT_EQ(r->Materials[i].Id, stored ? 10 + i : CMaterial::kPlaceholderId) << i;
        }
    }
}

// Fairings stored with Id 0 take the largest Id so far plus 1, in load order.
TEST_F(WingFairingRecord, ListsNumberFairingsWithoutId)
{
    struct Case
    {
        std::vector<int> stored, expected;
    };
    // For 3, 0, 9, 0 the largest Id is 3 when the second fairing is read, so it becomes 4; after
    // the 9 the last one becomes 10. In 4, 0, 9 the middle one gets 5, as the 9 has not been read
    // yet.
    const Case cases[] = {{{4, 0, 9}, {4, 5, 9}}, {{0, 0}, {1, 2}}, {{3, 0, 9, 0}, {3, 4, 9, 10}}, {{}, {}}};
    for (const Case& c : cases)
    {
        CIniFile ini(nullptr, 1);
        CWingFairings out;
        CWingFairingsVert outVert;
        for (int id : c.stored)
        {
            // The assignment replaces whatever Id AddNew gave, so that the zeros of the case get
            // into the list.
            out.AddNew()->Id = id;
            outVert.AddNew()->Id = id;
        }
        out.SaveIni(ini);
        outVert.SaveIni(ini);
        // Both lists are saved into the same file; the two counts show that each has a section of
        // its own and does not overwrite the other's.
        EXPECT_EQ(ini.GetInt("WingFairings", "Num", -1), static_cast<int>(c.stored.size()));
        EXPECT_EQ(ini.GetInt("WingFairingsVert", "Num", -1), static_cast<int>(c.stored.size()));
        CWingFairings in;
        CWingFairingsVert inVert;
        // This list is not empty before loading. LoadIni must replace its content, otherwise the
        // sizes would be one too large, most plainly in the case with nothing stored.
        inVert.AddNew();
        ASSERT_EQ(in.LoadIni(ini), static_cast<int>(c.stored.size()));
        ASSERT_EQ(inVert.LoadIni(ini), static_cast<int>(c.stored.size()));
        std::vector<int> ids, idsVert;
        for (const CWingFairing* f : in)
            ids.push_back(f->Id);
        for (const CWingFairingVert* f : inVert)
            idsVert.push_back(f->Id);
        EXPECT_EQ(ids, c.expected);
        EXPECT_EQ(idsVert, c.expected);
    }
}

// Stored counts of a billion and numbers that are no numbers are bounded.
TEST_F(WingFairingRecord, HostileCountsAndValuesAreBounded)
{
    CIniFile ini(nullptr, 1);
    ini.WriteInt("WingFairings", "Num", 1000000000);
    ini.WriteInt("WingFairingsVert", "Num", 2147483647);
    // Neither text may reach the member: "nan" is not a number, and 1e308 is finite but far
    // outside a usable length. Both fall back to the reading defaults, 0 and 200.
    ini.WriteString("WingFairing_#0", "AngoloIncidenza", "nan");
    ini.WriteString("WingFairing_#0", "CordaMM", "1e308");
    ini.WriteInt("WingFairing_#0", "XYProfilo_NumItems", 2147483647);
    ini.WriteInt("WingFairing_#0", "ElementiQuellix_NumItems", 1000000000);
    CWingFairings list;
    // The limit is an upper bound, not an exact count. What matters is that a huge stored count
    // creates just a few records instead of a loop over a billion.
    EXPECT_LE(list.LoadIni(ini), 3);
    // At least one record must survive the bounding, since its values and inner lists are
    // inspected next.
    ASSERT_GE(list.GetSize(), 1);
    const CWingFairing* f = list.GetAt(0);
    EXPECT_DOUBLE_EQ(f->AngoloIncidenza, 0);
    EXPECT_DOUBLE_EQ(f->CordaMM, 200);
    EXPECT_LE(f->XYProfilo.GetSize(), 5);
    EXPECT_LE(f->Elementi.GetSize(), 5);
    CWingFairingsVert rudders;
    EXPECT_LE(rudders.LoadIni(ini), 3);
}

TEST_F(WingFairingRecord, WorkFilesAreNumberedByIdOrZero)
{
    CProgetto p;
    p.ArchiveFolder = "/archive/";
    p.ProjectName = "Box";
    // This global is shared by the whole test program, so it is set back to empty at the end;
    // otherwise later tests would get paths in a folder that no longer exists.
    g_strProjectWorkFolder = "/work/";
    CWingFairing w;
    CWingFairingVert v;
    // With equal ids the file names differ just in _wf and _wfv, which keeps a wing and a rudder
    // fairing from using each other's files.
    w.Id = v.Id = 3;
    struct Case
    {
        const CWingFairingBase* fairing;
        int useWorkFolder;
        // True puts 0 in the name in place of the Id. The wing with Id 3 then gets 3Dv3_wf0.qsx
        // instead of 3Dv3_wf3.qsx.
        bool zero;
        CString scene, root, panel;
    };
    // With useWorkFolder 0 the path is the archive folder followed by the project name; with 1 it
    // is the work folder, without the project name.
    const Case cases[] = {
        {&w, 0, false, "/archive/Box/3Dv3_wf3.qsx", "/archive/Box/Root_wf3.pol", "/archive/Box/Pan0_wf3.stl"},
        {&w, 1, true, "/work/3Dv3_wf0.qsx", "/work/Root_wf0.pol", "/work/Pan0_wf0.stl"},
        {&v, 1, false, "/work/3Dv3_wfv3.qsx", "/work/Root_wfv3.pol", "/work/Pan0_wfv3.stl"},
        {&v, 0, true, "/archive/Box/3Dv3_wfv0.qsx", "/archive/Box/Root_wfv0.pol",
         "/archive/Box/Pan0_wfv0.stl"},
    };
    for (const Case& c : cases)
    {
        p.UseWorkFolder = c.useWorkFolder;
        EXPECT_EQ(c.fairing->GetSceneFileName(p, c.zero), c.scene);
        EXPECT_EQ(c.fairing->GetRootFileName(p, c.zero), c.root);
        EXPECT_EQ(c.fairing->GetPanelStlFileName(p, c.zero), c.panel);
    }
    TempDir dir;
    // The checks from here on look for files on disk, so the work folder must be a real directory.
    g_strProjectWorkFolder = dir.path().c_str();
    p.UseWorkFolder = 1;
    // One file per kind is enough: each query below that returns false differs from an existing
    // file by its number, its kind or its file type.
    WriteWholeFile(dir.file("Pan0_wfv3.stl"), "x");
    WriteWholeFile(dir.file("3Dv3_wf0.qsx"), "x");
    EXPECT_TRUE(v.HasPanelStlFile(p, false));
    EXPECT_FALSE(v.HasPanelStlFile(p, true));
    EXPECT_FALSE(w.HasPanelStlFile(p, false));
    EXPECT_TRUE(w.HasSceneFile(p, true));
    EXPECT_FALSE(w.HasSceneFile(p, false));
    EXPECT_FALSE(w.HasRootFile(p, true));
    g_strProjectWorkFolder = "";
}

// A copy carries every field, the elements, the materials, the built flag and the working
// geometry, independent of the original.
TEST_F(WingFairingRecord, CopiesKeepTheWorkingGeometry)
{
    CWingFairings list;
    CWingFairing* f = list.AddNew();
    f->Nome = "root";
    f->SpessoreCoperturaMM = 1.25;
    f->Materials[3].Id = 8;
    f->Elementi.GetAt(0)->APPLY_TO_BOXES = 0;
    // Set by hand because no Build runs here; IsBuilt reports this flag.
    f->m_built = 1;
    f->SectionPoints.AddVertex(1, 2, 1);
    f->SectionRegion.BeginPolylineSized(0, 0, 2);
    f->RootFace.Add(1, 2, 3);
    f->EndHalf2.Add(4, 5, 6);
    // The quad is stored as two triangles, hence the two facets expected in the copy.
    f->OuterSurface.AddNew()->AddQuad(CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(1, 1, 0),
                                      CPoint3D(0, 1, 0));
    f->WingSolids.solids.AddNew();
    f->SheetingUpper.AddNew()->BeginPolylineSized(0, 0, 2);
    // The new index is returned, 1 after the original at 0. The original is still used through f
    // after the list has grown, so adding a fairing must not move the existing ones.
    const int i = list.AddCopy(*f);
    ASSERT_EQ(i, 1);
    CWingFairing* c = list.GetAt(i);
    EXPECT_EQ(c->Nome, "root");
    EXPECT_DOUBLE_EQ(c->SpessoreCoperturaMM, 1.25);
    EXPECT_EQ(c->Materials[3].Id, 8);
    EXPECT_EQ(c->Elementi.GetAt(0)->APPLY_TO_BOXES, 0);
    EXPECT_TRUE(c->IsBuilt());
    EXPECT_EQ(c->SectionPoints.GetSize(), 1);
    EXPECT_EQ(c->SectionRegion.type, f->SectionRegion.type);
    ASSERT_EQ(c->RootFace.GetSize(), 1);
    EXPECT_DOUBLE_EQ(c->RootFace.GetAt(0)->z, 3);
    EXPECT_EQ(c->EndHalf2.GetSize(), 1);
    ASSERT_EQ(c->OuterSurface.GetSize(), 1);
    EXPECT_EQ(c->OuterSurface.GetAt(0)->facets.GetSize(), 2);
    // Different addresses show that the surface was duplicated. With a shared one, clearing the
    // original below would take the copy's geometry with it.
    EXPECT_NE(c->OuterSurface.GetAt(0), f->OuterSurface.GetAt(0));
    EXPECT_EQ(c->WingSolids.solids.GetSize(), 1);
    EXPECT_EQ(c->SheetingUpper.GetSize(), 1);
    // Clearing also resets the built flag of the original, while the copy must keep both its flag
    // and its surface.
    f->ClearWorkingGeometry();
    EXPECT_FALSE(f->IsBuilt());
    EXPECT_TRUE(c->IsBuilt());
    EXPECT_EQ(c->OuterSurface.GetSize(), 1);
    // The rudder fairing is copied by plain assignment here, not through its list, and the
    // rudder's own rib position must come along.
    CWingFairingVert a, b;
    a.ZCentinaInternaMM = 17;
    b = a;
    EXPECT_DOUBLE_EQ(b.ZCentinaInternaMM, 17);
}
