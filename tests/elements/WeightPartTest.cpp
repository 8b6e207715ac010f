// Material combo entries, part weights and their texts, and the check that brings a
// project's materials in line with the database.
#include "elements/WeightPart.h"
#include "TempDir.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "drawing/CadObject.h"
#include "elements/MaterialComboFill.h"
#include "elements/MaterialsDB.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Exercises the material side of a part: the combo built from the database, the pick that writes
// back to the part's own material, the weight and its text, the area taken from regions, and the
// check against the database. A part only points at its default and own materials, so each test
// keeps these as locals and reads the results from them. The fixture points the user data folder
// at a temporary directory for the length of a test. The tests of the check answer its questions
// through a message box handler, which must be removed before the next test runs.
class WeightPartTest : public ::testing::Test
{
protected:
    void SetUp() override { g_strUserDataFolder = dir.path().c_str(); }
    void TearDown() override
    {
        // The handlers installed below capture locals of the test body by reference, and those are
        // gone by now, so a later message box would call into dead variables.
        SetMessageBoxHandler({});
        g_strUserDataFolder = "";
    }
    std::string ProgramIni() const { return ReadWholeFile(CIniFile::DefaultFileName().GetString()); }

    TempDir dir;
};

// The type is also a bit of the combo's mask: 1 weighs by volume, 2 by area and 4 by length. An Id
// of 0 lets AddCopy number the material itself.
CMaterial Material(int id, const char* name, int type, double weight)
{
    CMaterial m;
    m.Id = id;
    m.Nome = name;
    m.TipoPeso = type;
    m.Peso = weight;
    return m;
}

// Reduces the entries to their Ids, with -1 standing for the default entry, so that a whole combo
// compares as one list in order.
std::vector<int> Data(const CMaterialComboFill& fill)
{
    std::vector<int> out;
    for (const CMaterialComboEntry& e : fill.entries)
        out.push_back(e.data);
    return out;
}
} // namespace

// The own material is named "Own", unlike any in the database, so the selected text tells its
// source: "#2 Film" comes from the database entry, "#2 Own" from the part's copy. An own material
// that the list lacks is appended as "Not in DB" only when a default is given; without one nothing
// is selected.
TEST_F(WeightPartTest, ComboEntriesFollowTheMaskAndSelectTheOwnMaterial)
{
    CMaterialsDB db;
    db.AddCopy(Material(0, "Balsa", 1, 100));
    db.AddCopy(Material(0, "Film", 2, 0.8));
    db.AddCopy(Material(0, "Wire", 4, 3));
    const CMaterial def = Material(1, "Balsa", 1, 100);
    struct Case
    {
        const char* what;
        // A negative value stands for the placeholder, a default-constructed CMaterial.
        int ownId;
        // A material is listed if its type's bit is set: 3 takes types 1 and 2 and drops the wire
        // of type 4.
        int mask;
        bool withDefault;
        std::vector<int> data;
        int selection;
        const char* selectedText;
    };
    // In "volume only" the film exists in the database but the mask hides it, so Id 2 is still
    // appended as not in the database. Area weights are held per square decimetre and shown per
    // square metre, hence 0.8 reads as 80.
    const Case cases[] = {
        {"placeholder without default", -1, 0xFFFF, false, {1, 2, 3}, -1, nullptr},
        {"placeholder with default",
         -1,
         0xFFFF,
         true,
         {-1, 1, 2, 3},
         0,
         "Default = #1 Balsa - 100.00000 gr/dmc"},
        {"volume only", 2, 1, true, {-1, 1, 2}, 2, "Not in DB: #2 Own - 80.00000 gr/mq"},
        {"area only", 2, 2, true, {-1, 2}, 1, "#2 Film - 80.00000 gr/mq"},
        {"length only", 3, 4, false, {3}, 0, "#3 Wire - 3.00000 gr/dm"},
        {"volume and area", 1, 3, true, {-1, 1, 2}, 1, "#1 Balsa - 100.00000 gr/dmc"},
        {"Id in the database", 2, 0xFFFF, false, {1, 2, 3}, 1, "#2 Film - 80.00000 gr/mq"},
        {"Id missing, with default",
         40,
         0xFFFF,
         true,
         {-1, 1, 2, 3, 40},
         4,
         "Not in DB: #40 Own - 80.00000 gr/mq"},
        {"Id missing, without default", 40, 0xFFFF, false, {1, 2, 3}, -1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMaterial own = c.ownId < 0 ? CMaterial() : Material(c.ownId, "Own", 2, 0.8);
        CMaterialComboFill fill;
        // A leftover entry proves that FillCombo clears the list before it fills it.
        fill.entries.push_back({"stale", 99});
        own.FillCombo(fill, db, c.mask, c.withDefault ? &def : nullptr);
        EXPECT_EQ(Data(fill), c.data);
        EXPECT_EQ(fill.selection, c.selection);
        if (c.selectedText)
        {
            // Stops the test before a selection of -1 is cast to a huge index.
            ASSERT_GE(fill.selection, 0);
            EXPECT_STREQ(fill.entries[static_cast<size_t>(fill.selection)].text, c.selectedText);
        }
    }
}

// PickMaterial takes an entry's data, not its position, and writes through the OwnMaterial
// pointer, so the results are read from the local. Id 77 is absent from the defaults, which makes
// the first pick the "Not in DB" entry.
TEST_F(WeightPartTest, PickingAnEntrySetsTheOwnMaterial)
{
    CMaterialsDB db;
    db.CreateDefaults();
    CMaterial def = *db.GetById(9);
    CMaterial own = Material(77, "Walnut", 1, 700);
    CWeightPart part;
    part.DefaultMaterial = &def;
    part.OwnMaterial = &own;
    CMaterialComboFill fill;
    part.FillMaterialCombo(fill, db);
    ASSERT_GE(fill.selection, 0);
    // Picking the "Not in DB" entry again keeps the part's own material.
    part.PickMaterial(fill.entries[static_cast<size_t>(fill.selection)].data, db);
    EXPECT_EQ(own.Id, 77);
    EXPECT_STREQ(own.Nome, "Walnut");
    part.PickMaterial(14, db);
    EXPECT_STREQ(own.Nome, "Birch");
    EXPECT_EQ(own.Id, 14);
    // Picking the default entry resets the own material to the placeholder rather than copying the
    // default's values into it.
    part.PickMaterial(-1, db);
    EXPECT_EQ(own.Id, -1);
    EXPECT_STREQ(own.Nome, "Default");
    part.OwnMaterial = nullptr;
    part.FillMaterialCombo(fill, db);
    EXPECT_TRUE(fill.entries.empty()) << "no own material empties the combo";
    EXPECT_EQ(fill.selection, -1);
}

// The type chooses which measure multiplies the weight: 125 per cubic decimetre times a volume of
// 0.03 gives 3.750 gr, and divided by about 28.35 that is 0.1323 oz. A type outside 1, 2 and 4
// weighs 0.
TEST_F(WeightPartTest, WeightsOfEachTypeAndTheirTexts)
{
    CMaterial def = Material(9, "Medium Plywood", 1, 650);
    struct Case
    {
        CMaterial own;
        double weight;
        const char* mm;
        const char* inches;
    };
    const Case cases[] = {
        {Material(4, "Medium Balsa", 1, 125), 125 * 0.03, "Former #1 - #4 Medium Balsa - 3.750 gr",
         "Former #1 - #4 Medium Balsa - 0.1323 oz"},
        {Material(23, "Oracover", 2, 0.8), 0.8 * 1.5, "Former #1 - #23 Oracover - 1.200 gr",
         "Former #1 - #23 Oracover - 0.0423 oz"},
        {Material(30, "Carbon rod", 4, 2), 2 * 4.0, "Former #1 - #30 Carbon rod - 8.000 gr",
         "Former #1 - #30 Carbon rod - 0.2822 oz"},
        {Material(31, "Odd", 8, 5), 0, "Former #1 - #31 Odd - 0.000 gr", "Former #1 - #31 Odd - 0.0000 oz"},
        // The placeholder weighs with the default and shows no Id.
        {CMaterial(), 650 * 0.03, "Former #1 - Default - 19.500 gr", "Former #1 - Default - 0.6878 oz"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mm);
        // The part needs a pointer to a material it may change, and the cases are const.
        CMaterial own = c.own;
        CWeightPart part;
        part.Nome = "Former #1";
        part.Volume = 0.03;
        part.Area = 1.5;
        part.Length = 4.0;
        part.DefaultMaterial = &def;
        part.OwnMaterial = &own;
        part.ComputeWeight();
        EXPECT_NEAR(part.Weight, c.weight, 1e-12);
        EXPECT_STREQ(part.GetWeightText(false), c.mm);
        EXPECT_STREQ(part.GetWeightText(true), c.inches);
    }
    CWeightPart bare;
    // Starting from 5 shows that ComputeWeight overwrites an old weight with 0 instead of
    // returning early.
    bare.Weight = 5;
    bare.ComputeWeight();
    EXPECT_EQ(bare.Weight, 0.0) << "without materials nothing weighs";
    EXPECT_STREQ(bare.GetWeightText(false), "");
}

// Corners are in millimetres, the results in decimetres: 100 x 50 plus 10 x 20 is 5200 square mm,
// or 0.52. A thickness of 3 mm is 0.03 dm, which gives a volume of 0.0156.
TEST_F(WeightPartTest, AreaAndVolumeFromTheRegions)
{
    CWeightPart part;
    for (const auto& corners : {std::vector<std::pair<double, double>>{{0, 0}, {100, 0}, {100, 50}, {0, 50}},
                                // Clockwise: the area still counts.
                                std::vector<std::pair<double, double>>{{0, 0}, {0, 20}, {10, 20}, {10, 0}}})
    {
        CCadObject outline;
        outline.BeginPolyline(corners[0].first, corners[0].second);
        for (size_t i = 1; i < corners.size(); ++i)
            outline.AppendPoint(corners[i].first, corners[i].second);
        // Repeating the first corner closes the outline before it becomes a region.
        outline.AppendPoint(corners[0].first, corners[0].second);
        ASSERT_TRUE(part.GetRegions().AddNew()->SetRegionFrom(outline, FALSE, FALSE, FALSE));
    }
    part.ComputeArea();
    EXPECT_NEAR(part.Area, 0.52, 1e-12);
    part.SetThickness(3);
    EXPECT_NEAR(part.Volume, 0.0156, 1e-12);
}

// Matching goes by Id alone: the project's copy differs in name and weight, yet it is overwritten
// without a question.
TEST_F(WeightPartTest, CheckWithTheIdPresentTakesTheDatabaseValues)
{
    CMaterialsDB db;
    db.CreateDefaults();
    db.GetById(14)->Nome = "Birch (renamed)";
    db.GetById(14)->Peso = 660;
    CMaterial projectCopy = Material(14, "Birch", 1, 650);
    CMaterial placeholder;
    int skip = 0, add = 0;
    int asked = 0;
    SetMessageBoxHandler(
        [&](const CString&, UINT)
        {
            ++asked;
            return IDYES;
        });
    CWeightPart part;
    part.DefaultMaterial = &projectCopy;
    part.OwnMaterial = &placeholder;
    part.CheckMaterials(db, skip, add);
    EXPECT_STREQ(projectCopy.Nome, "Birch (renamed)");
    EXPECT_EQ(projectCopy.Peso, 660);
    EXPECT_EQ(placeholder.Id, -1) << "the placeholder is left alone";
    EXPECT_EQ(asked, 0);
}

// Each missing material raises two questions: whether to add it, then whether to treat the rest
// alike. Yes to the second ends the asking, so two answers settle all three materials; No brings
// both questions back for the next one, up to six.
TEST_F(WeightPartTest, AnswersOverThreeMissingMaterials)
{
    struct Case
    {
        const char* what;
        std::vector<int> answers;
        // Which of 31, 32, 33 end up in the database.
        std::vector<int> added;
        int questions;
    };
    const Case cases[] = {
        {"No, then Yes: the rest skipped", {IDNO, IDYES}, {}, 2},
        {"Yes, then Yes: the rest added", {IDYES, IDYES}, {31, 32, 33}, 2},
        {"Yes, No, then asked again", {IDYES, IDNO, IDNO, IDNO, IDYES, IDYES}, {31, 33}, 6},
        {"No, No each time", {IDNO, IDNO, IDNO, IDNO, IDNO, IDNO}, {}, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Materials added by the previous case are stored in this file and would otherwise no
        // longer be missing.
        std::remove(CIniFile::DefaultFileName().GetString());
        CMaterialsDB db;
        db.Load();
        ASSERT_TRUE(db.Save());
        std::vector<CString> texts;
        size_t next = 0;
        SetMessageBoxHandler(
            [&](const CString& text, UINT type)
            {
                EXPECT_EQ(type, MB_YESNO | MB_ICONQUESTION);
                texts.push_back(text);
                // Once the answers run out, No is returned, so surplus questions show up in the
                // count instead of reading past the vector.
                return next < c.answers.size() ? c.answers[next++] : IDNO;
            });
        CMaterial missing[3] = {Material(31, "Ash", 1, 600), Material(32, "Cork", 1, 200),
                                Material(33, "Felt", 2, 1.5)};
        // These carry the answer for the rest from one CheckMaterial call to the next, so they are
        // set once per case and not per material.
        int skip = 0, add = 0;
        for (CMaterial& m : missing)
            CWeightPart::CheckMaterial(db, skip, add, m);
        EXPECT_EQ(static_cast<int>(texts.size()), c.questions);
        ASSERT_FALSE(texts.empty());
        EXPECT_STREQ(texts[0],
                     "The Material with Id = 31 with name 'Ash\" used in the Project is not included "
                     "in the Material Database.\nDo you want to Add it to the Material Database?");
        // A second database loaded from the file shows that CheckMaterial saves what it adds, as
        // the test itself does not save again.
        CMaterialsDB stored;
        stored.Load();
        // The defaults take the Ids up to 24, so anything above was added by the check.
        std::vector<int> extra;
        for (int i = 0; i < stored.GetSize(); ++i)
            if (stored.GetAt(i)->Id > 24)
                extra.push_back(stored.GetAt(i)->Id);
        EXPECT_EQ(extra, c.added);
        EXPECT_EQ(stored.GetSize(), 24 + static_cast<int>(c.added.size()));
        if (!c.added.empty())
        {
            EXPECT_STREQ(stored.GetById(c.added.back())->Nome, c.added.back() == 33 ? "Felt" : "Ash");
        }
    }
}
