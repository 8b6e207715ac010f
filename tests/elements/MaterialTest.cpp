/*
 * Exercises single material records and the database that holds them, from id handling and weight
 * units to storage in INI sections. Tests either feed INI text through the fixture's helper or let
 * the database load and save the program's own INI. Ids carry most of the rules: a negative one
 * marks a placeholder, new ones follow the largest present, and lookups go by id and not by
 * position.
 */
#include "elements/Material.h"
#include "TempDir.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "elements/MaterialsDB.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// The user data folder is a global, so it points into the temporary folder for the length of one
// test and is emptied afterwards.
class MaterialTest : public ::testing::Test
{
protected:
    void SetUp() override { g_strUserDataFolder = dir.path().c_str(); }
    void TearDown() override { g_strUserDataFolder = ""; }

    // An in-memory INI over the given text.
    std::unique_ptr<CIniFile> Ini(const std::string& text)
    {
        const std::string path = dir.file("test.ini");
        WriteWholeFile(path, text);
        auto f = std::make_unique<CIniFile>(path.c_str(), 1);
        f->Load();
        return f;
    }

    TempDir dir;
};

TEST_F(MaterialTest, AnEmptyOrMissingDatabaseGivesTheBuiltInMaterials)
{
    // No section, a count of zero, a negative count and a huge count without any material sections
    // all end the same way: 24 built-in materials with ids 1 to 24 in order.
    for (const char* text : {"", "[MAT]\r\nNum=0\r\n", "[MAT]\r\nNum=-1\r\n", "[MAT]\r\nNum=2147483647\r\n"})
    {
        SCOPED_TRACE(text);
        CMaterialsDB db;
        // The INI is a temporary that dies at the end of this statement, so the database has to
        // copy what it needs.
        db.ReadFrom(*Ini(text));
        ASSERT_EQ(db.GetSize(), 24);
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(db.GetAt(i)->Id, i + 1);
        EXPECT_STREQ(db.GetAt(0)->Nome, "Ultra Light Balsa");
        EXPECT_EQ(db.GetAt(0)->Peso, 70);
        EXPECT_STREQ(db.GetById(23)->Nome, "Oracover");
        EXPECT_EQ(db.GetById(23)->TipoPeso, CMaterial::kWeightPerArea);
        EXPECT_EQ(db.GetById(24)->Peso, 0.9);
        EXPECT_STREQ(db.GetById(24)->Descrizione, "");
    }
}

TEST_F(MaterialTest, AHostileCountReadsOnlyTheSectionsThatAreThere)
{
    CMaterialsDB db;
    // The count promises 2147483647 materials but two sections exist, so reading has to end with
    // what is there and not run up to the count.
    db.ReadFrom(*Ini("[MAT]\r\nNum=2147483647\r\n[MAT_#0]\r\nId=7\r\nNome=Ash\r\nTipoPeso=1\r\nPeso=nan\r\n"
                     "[MAT_#1]\r\nId=-1\r\nNome=Ignored\r\nPeso=5\r\n"));
    ASSERT_EQ(db.GetSize(), 2);
    EXPECT_EQ(db.GetAt(0)->Id, 7);
    EXPECT_STREQ(db.GetAt(0)->Nome, "Ash");
    EXPECT_EQ(db.GetAt(0)->Peso, 0.0) << "a weight that is no number keeps the default";
    // Id -1: the placeholder, its other keys not read.
    EXPECT_EQ(db.GetAt(1)->Id, -1);
    EXPECT_STREQ(db.GetAt(1)->Nome, "Default");
    EXPECT_EQ(db.GetAt(1)->Peso, 0.0);
}

TEST_F(MaterialTest, NewIdsFollowTheLargest)
{
    CMaterialsDB db;
    EXPECT_EQ(db.GetMaxId(), 0);
    for (int i = 0; i < 30; ++i)
        db.AddNew();
    // Removing the largest id frees it: the next one is the maximum plus one, 29 + 1 = 30, and not
    // the value of a running counter.
    db.RemoveById(30);
    EXPECT_EQ(db.AddNew()->Id, 30);
    CMaterial m;
    m.Nome = "Copy";
    m.Id = 3;
    CMaterial* copy = db.AddCopy(m);
    // The copy's own id 3 is ignored in favour of 30 + 1.
    EXPECT_EQ(copy->Id, 31);
    EXPECT_STREQ(copy->Nome, "Copy");
    EXPECT_EQ(db.FindIndexById(99), -1);
    EXPECT_EQ(db.GetById(99), nullptr);
}

TEST_F(MaterialTest, InsertCopyKeepIdGoesBeforeTheFirstLargerId)
{
    struct Case
    {
        int id;
        std::vector<int> order;
    };
    // Id 5 goes in front of 8 and 12 goes to the end. Zero and negative ids are not kept: the copy
    // gets 9 + 1 = 10 instead.
    for (const Case& c : {Case{5, {2, 5, 8, 9}}, Case{1, {1, 2, 8, 9}}, Case{12, {2, 8, 9, 12}},
                          Case{0, {2, 8, 9, 10}}, Case{-1, {2, 8, 9, 10}}})
    {
        SCOPED_TRACE(c.id);
        CMaterialsDB db;
        for (int id : {2, 8, 9})
        {
            CMaterial m;
            m.Id = id;
            db.InsertCopyKeepId(m);
        }
        CMaterial m;
        m.Id = c.id;
        db.InsertCopyKeepId(m);
        std::vector<int> order;
        for (int i = 0; i < db.GetSize(); ++i)
            order.push_back(db.GetAt(i)->Id);
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(MaterialTest, CopyByIdFallsBackToTheFirstMaterial)
{
    CMaterialsDB db;
    db.CreateDefaults();
    CMaterial out;
    db.CopyById(out, 12);
    EXPECT_STREQ(out.Nome, "Spruce");
    EXPECT_EQ(out.Id, 12);
    // An unknown id is not reported. The caller can tell from out.Id, which is then 1 and not the
    // 77 asked for.
    db.CopyById(out, 77);
    EXPECT_STREQ(out.Nome, "Ultra Light Balsa");
    EXPECT_EQ(out.Id, 1);
    CMaterialsDB empty;
    empty.CopyById(out, 12);
    EXPECT_STREQ(out.Nome, "Ultra Light Balsa") << "an empty database leaves out as it was";
}

TEST_F(MaterialTest, SectionsKeysAndThePlaceholder)
{
    EXPECT_STREQ(CMaterial::GetIniSection(3, ""), "MAT_#3");
    // A prefix is joined with an underscore; without one the name starts at MAT.
    EXPECT_STREQ(CMaterial::GetIniSection(0, "Spar_#2"), "Spar_#2_MAT_#0");
    auto ini = Ini("");
    CMaterial placeholder;
    placeholder.Nome = "Kept out";
    // A fresh record has Id -1, so its name is not written.
    placeholder.SaveIni(*ini, 0, "MatSides");
    CMaterial m;
    m.Id = 4;
    m.Nome = "Medium Balsa";
    m.Descrizione = "quarter grain";
    m.TipoPeso = 2;
    m.Peso = 1.25;
    m.SaveIni(*ini, 5, "MAT_DEF");
    const CIniSection* s = ini->FindSection("MatSides_MAT_#0");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Keys().size(), 1u) << "a negative Id writes Id alone";
    CMaterial back;
    back.LoadIni(*ini, 5, "MAT_DEF");
    EXPECT_EQ(back.Id, 4);
    EXPECT_STREQ(back.Nome, "Medium Balsa");
    EXPECT_STREQ(back.Descrizione, "quarter grain");
    EXPECT_EQ(back.TipoPeso, 2);
    EXPECT_EQ(back.Peso, 1.25);
    back.Reset();
    EXPECT_EQ(back.Id, -1);
    EXPECT_STREQ(back.Nome, "Default");
    EXPECT_EQ(back.TipoPeso, 1);
}

TEST_F(MaterialTest, WeightTypesTextsAndUnits)
{
    struct Case
    {
        int type;
        int index;
        const char* text;
        const char* metric;
        const char* inch;
    };
    // Types are the values 1, 2 and 4, while indexes run from 0 to 2. Type 3 is none of them: its
    // texts are empty, yet its index is 0, the same as for type 1, so the index alone does not
    // reveal a bad type.
    for (const Case& c :
         {Case{1, 0, "Weight/Volume", "gr/dmc", "oz/cu ft"}, Case{2, 1, "Weight/Area", "gr/mq", "oz/sq ft"},
          Case{4, 2, "Weight/Length", "gr/dm", "oz/ft"}, Case{3, 0, "", "", ""}})
    {
        SCOPED_TRACE(c.type);
        CMaterial m;
        m.TipoPeso = c.type;
        EXPECT_EQ(m.GetWeightTypeIndex(), c.index);
        EXPECT_STREQ(m.GetWeightTypeText(), c.text);
        EXPECT_STREQ(m.GetWeightUnitText(false), c.metric);
        EXPECT_STREQ(m.GetWeightUnitText(true), c.inch);
    }
    CMaterial m;
    m.SetWeightTypeFromIndex(2);
    EXPECT_EQ(m.TipoPeso, 4);
    m.SetWeightTypeFromIndex(3);
    EXPECT_EQ(m.TipoPeso, 4) << "another index leaves the type";
    m.SetWeightTypeFromIndex(-1);
    EXPECT_EQ(m.TipoPeso, 4);
    CMaterialsDB db;
    db.CreateDefaults();
    const CMaterial* oracover = db.GetById(23);
    EXPECT_STREQ(oracover->GetWeightText(false), "80.00000 gr/mq");
    // The number is converted along with the unit: 80 g are about 2.822 oz, and a square metre is
    // about 10.764 square feet, which gives 0.26217.
    EXPECT_STREQ(oracover->GetWeightText(true), "0.26217 oz/sq ft");
}

TEST_F(MaterialTest, TheProgramIniKeepsTheDatabase)
{
    CMaterialsDB db;
    db.Load();
    ASSERT_EQ(db.GetSize(), 24);
    db.RemoveById(3);
    // The new material gets id 25, since 24 is still the largest. The count is 24 again, but the
    // gap at 3 must survive saving and loading.
    db.AddNew()->Nome = "Own";
    ASSERT_TRUE(db.Save());
    CMaterialsDB again;
    again.Load();
    ASSERT_EQ(again.GetSize(), 24);
    EXPECT_EQ(again.GetById(3), nullptr);
    EXPECT_STREQ(again.GetById(25)->Nome, "Own");
    // Other sections of the program INI stay.
    CIniFile direct;
    // Written after again was loaded, so the Save below has to keep a section that was not part of
    // what again read.
    direct.WriteInt("UnitaMisura", "Codice", 1);
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(CIniFile().GetInt("UnitaMisura", "Codice", 0), 1);
}

TEST_F(MaterialTest, AProgramIniThatCannotBeReadIsNotOverwritten)
{
    // A folder under the INI's name exists but cannot be read as a file, which is different from a
    // missing INI, where saving succeeds.
    std::filesystem::create_directory(std::string(CIniFile::DefaultFileName().GetString()));
    CMaterialsDB db;
    db.CreateDefaults();
    EXPECT_FALSE(db.Save());
    EXPECT_TRUE(std::filesystem::is_directory(std::string(CIniFile::DefaultFileName().GetString())));
}
} // namespace
