// The elements of a linked wing: the fresh list, storage in the owner's section, copies and
// the refresh from the exchange list of the wing project.
#include "elements/ElementiQuellix.h"
#include "TempDir.h"

#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Snapshot of the members the tests compare as a whole. The rows are brace-initialised by
// position, so the member order must match both Rows() and the expected tables. APPLY_TO_DECKS is
// the only flag held; any other flag needs its own check.
struct Row
{
    std::string name;
    int kind;
    int solid;
    int decks;
};

// Copies the values out, so the result stays usable after the list is reloaded, refreshed or
// shortened.
std::vector<Row> Rows(const CElementiQuellix& list)
{
    std::vector<Row> out;
    for (int i = 0; i < list.GetSize(); ++i)
    {
        const CElementoQuellix* e = list.GetAt(i);
        out.push_back({e->Nome.GetString(), e->TipoElemento, e->IndStlSolid, e->APPLY_TO_DECKS});
    }
    return out;
}

// Lives in the same namespace as Row so that std::vector's comparison finds it by
// argument-dependent lookup.
bool operator==(const Row& a, const Row& b)
{
    return a.name == b.name && a.kind == b.kind && a.solid == b.solid && a.decks == b.decks;
}

// GoogleTest picks this up by the same lookup and prints readable rows when a comparison fails.
void PrintTo(const Row& r, std::ostream* os)
{
    *os << "{" << r.name << ", " << r.kind << ", " << r.solid << ", " << r.decks << "}";
}

// An exchange list of the given (name, kind) elements; solid i for element i.
std::string Exchange(const std::vector<std::pair<std::string, int>>& elements, int count = -1)
{
    // A negative count writes the real number of elements. Passing one explicitly lets the header
    // disagree with the sections that follow.
    std::string text = "[HollamExchange]\r\nNumElementi=" +
                       std::to_string(count < 0 ? static_cast<int>(elements.size()) : count) +
                       "\r\nNomeProgetto=ignored\r\n";
    for (size_t i = 0; i < elements.size(); ++i)
    {
        text += "[HollamExchange_Elemento" + std::to_string(i) + "]\r\n";
        text += "NomeElemento=" + elements[i].first + "\r\n";
        // The kind -99 leaves the TipoElemento line out altogether, whereas -1 is written as it
        // stands, so an absent and a negative kind can be tested apart.
        if (elements[i].second != -99)
            text += "TipoElemento=" + std::to_string(elements[i].second) + "\r\n";
        // The three indices are kept 10 apart so that a mixed-up key shows: element 2 gets 2, 12
        // and 22. EXTENDED is 1 because a fresh element has 0.
        text += "IndStlSolid=" + std::to_string(i) + "\r\nIndStlSolidClip=" + std::to_string(10 + i) +
                "\r\nIndElemento=" + std::to_string(20 + i) + "\r\nEXTENDED=1\r\n";
    }
    return text;
}
} // namespace

TEST(ElementiQuellixTest, AFreshListHoldsTheExternalSurface)
{
    CElementiQuellix list;
    // Stops the test here on a wrong size, since the next line dereferences the first element.
    ASSERT_EQ(list.GetSize(), 1);
    const CElementoQuellix& e = *list.GetAt(0);
    EXPECT_STREQ(e.Nome, "External surface");
    EXPECT_EQ(e.TipoElemento, 0);
    EXPECT_EQ(e.IndStlSolid, -1);
    EXPECT_EQ(e.IndStlSolidClip, -1);
    EXPECT_EQ(e.IndElemento, -1);
    EXPECT_EQ(e.EXTENDED, 0);
    for (int flag : {e.APPLY_TO_FORMERS, e.APPLY_TO_ANGLED_FORMERS, e.APPLY_TO_LATERAL_SIDES,
                     e.APPLY_TO_BOXES, e.APPLY_TO_DECKS, e.APPLY_TO_SHAPED_SPARS, e.APPLY_TO_EXTERNAL_RIB,
                     e.APPLY_TO_INTERNAL_RIB, e.APPLY_TO_CENTRAL_RIB})
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(e.APPLY_TO_FAIRING_SHEETING, 0);
    // One past the end yields null, so callers can probe an index without checking the size first.
    EXPECT_EQ(list.GetAt(1), nullptr);
}

TEST(ElementiQuellixTest, KindNamesAndColours)
{
    struct Case
    {
        int kind;
        const char* name;
        COLORREF colour;
    };
    // Kinds 7 and -1 have no name of their own: they give an empty string, never null, and share
    // the colour of kind 3.
    for (const Case& c :
         {Case{0, "External surface", RGB(0, 255, 255)}, Case{1, "Leading Edge", RGB(0, 255, 0)},
          Case{2, "Trailing Edge", RGB(0, 255, 0)}, Case{3, "Spar", RGB(0, 0, 255)},
          Case{7, "", RGB(0, 0, 255)}, Case{-1, "", RGB(0, 0, 255)}})
    {
        CElementoQuellix e;
        e.TipoElemento = c.kind;
        EXPECT_STREQ(e.GetTypeName(), c.name) << c.kind;
        EXPECT_EQ(e.GetColor(), c.colour) << c.kind;
    }
}

TEST(ElementiQuellixTest, StoredInTheOwnersSectionAndCopied)
{
    TempDir dir;
    CIniFile ini(dir.file("Settings.ini").c_str(), 1);
    CElementiQuellix list;
    // Appended after the default element, so the spar has index 1, which is the number in the keys
    // read below, and the stored count is 2.
    CElementoQuellix* spar = list.AddNew();
    spar->Nome = "Main spar";
    spar->TipoElemento = 3;
    spar->IndStlSolid = 2;
    // This flag and the next are set opposite to their fresh values, so a load that merely left
    // the defaults would fail.
    spar->APPLY_TO_DECKS = 0;
    spar->APPLY_TO_FAIRING_SHEETING = 1;
    list.SaveIni(ini, "WingSlot_#0");
    EXPECT_EQ(ini.GetInt("WingSlot_#0", "ElementiQuellix_NumItems", -1), 2);
    EXPECT_STREQ(ini.GetString("WingSlot_#0", "ElementoQuellix_1_Nome", ""), "Main spar");
    EXPECT_EQ(ini.GetInt("WingSlot_#0", "ElementoQuellix_1_APPLY_TO_DECKS", -1), 0);
    CElementiQuellix back;
    back.LoadIni(ini, "WingSlot_#0");
    EXPECT_EQ(Rows(back), Rows(list));
    // Checked separately because Rows() does not carry this flag.
    EXPECT_EQ(back.GetAt(1)->APPLY_TO_FAIRING_SHEETING, 1);
    // A section without the count gives an empty list, not the default element.
    back.LoadIni(ini, "WingSlot_#1");
    EXPECT_EQ(back.GetSize(), 0);
    CElementiQuellix copy;
    copy.CopyFrom(list);
    EXPECT_EQ(Rows(copy), Rows(list));
    copy.GetAt(1)->Nome = "changed";
    EXPECT_STREQ(list.GetAt(1)->Nome, "Main spar") << "a deep copy";
    // Copying a list onto itself must keep both elements; clearing the target before reading the
    // source would lose them.
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.GetSize(), 2);
    copy.RemoveLast();
    copy.RemoveLast();
    // The third removal meets an already empty list and must leave it empty.
    copy.RemoveLast();
    EXPECT_EQ(copy.GetSize(), 0);
    // Kind and name must both match, and the result is the list's own element, not a copy.
    EXPECT_EQ(list.Find(3, "Main spar"), list.GetAt(1));
    EXPECT_EQ(list.Find(3, "main spar"), nullptr) << "names compare exactly";
    EXPECT_EQ(list.Find(1, "Main spar"), nullptr);
}

TEST(ElementiQuellixTest, HostileCountsReadOnlyWhatIsThere)
{
    TempDir dir;
    const std::string path = dir.file("Settings.ini");
    // The count claims a billion elements while only element 0 has keys, and its name is 100000
    // characters long.
    WriteWholeFile(path, "[WingSlot_#0]\r\nElementiQuellix_NumItems=1000000000\r\nElementoQuellix_0_Nome=" +
                             std::string(100000, 'w') + "\r\nElementoQuellix_0_TipoElemento=1\r\n");
    CIniFile ini(path.c_str(), 1);
    ASSERT_TRUE(ini.Load());
    CElementiQuellix list;
    list.LoadIni(ini, "WingSlot_#0");
    // The size must follow the keys present, not the stored count; the bound leaves room for a few
    // elements beyond the one written.
    ASSERT_LE(list.GetSize(), 3);
    EXPECT_EQ(list.GetAt(0)->Nome.GetLength(), 100000);
    EXPECT_EQ(list.GetAt(0)->TipoElemento, 1);
    TempDir wing;
    WriteWholeFile(wing.file("Settings.ini"), Exchange({{"External surface", 0}}, 1000000000));
    EXPECT_TRUE(list.ReadExchangeList(wing.path().c_str(), FALSE));
    // The same false count in an exchange list gives exactly one row, and the element loaded
    // before is gone.
    EXPECT_EQ(Rows(list), (std::vector<Row>{{"External surface", 0, 0, 1}}));
}

TEST(ElementiQuellixTest, RefreshFromTheExchangeList)
{
    // Flags carry over only when keep is set and an old element has the same name and kind;
    // otherwise APPLY_TO_DECKS returns to 1. Entries with an absent or negative kind are dropped,
    // but the rest keep the indices from the file: "Spar 2" is third there, so its solid is 2. A
    // missing file and an empty exchange list both leave the list empty, and only the result tells
    // them apart.
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, int>> exchange;
        bool keep;
        bool file;
        BOOL result;
        std::vector<Row> rows;
    };
    // Before each refresh: the external surface and a spar with APPLY_TO_DECKS cleared.
    const Case cases[] = {
        {"keep flags, same names",
         {{"External surface", 0}, {"Spar 1", 3}},
         true,
         true,
         TRUE,
         {{"External surface", 0, 0, 1}, {"Spar 1", 3, 1, 0}}},
        {"without keep flags",
         {{"External surface", 0}, {"Spar 1", 3}},
         false,
         true,
         TRUE,
         {{"External surface", 0, 0, 1}, {"Spar 1", 3, 1, 1}}},
        {"renamed element", {{"Spar 1 (main)", 3}}, true, true, TRUE, {{"Spar 1 (main)", 3, 0, 1}}},
        {"duplicates take the first match",
         {{"Spar 1", 3}, {"Spar 1", 3}},
         true,
         true,
         TRUE,
         {{"Spar 1", 3, 0, 0}, {"Spar 1", 3, 1, 0}}},
        {"kind changed", {{"Spar 1", 1}}, true, true, TRUE, {{"Spar 1", 1, 0, 1}}},
        {"kind absent or negative",
         {{"Spar 1", -99}, {"Leading edge", -1}, {"Spar 2", 3}},
         true,
         true,
         TRUE,
         {{"Spar 2", 3, 2, 1}}},
        {"empty exchange list", {}, true, true, TRUE, {}},
        {"missing file", {}, true, false, FALSE, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so no Settings.ini from an earlier one can stand in for
        // the missing file.
        TempDir wing;
        if (c.file)
            WriteWholeFile(wing.file("Settings.ini"), Exchange(c.exchange));
        // Both starting elements still have solid -1, so the solids in the expected rows can only
        // come from the exchange list.
        CElementiQuellix list;
        CElementoQuellix* spar = list.AddNew();
        spar->Nome = "Spar 1";
        spar->TipoElemento = 3;
        spar->APPLY_TO_DECKS = 0;
        EXPECT_EQ(list.ReadExchangeList(wing.path().c_str(), c.keep ? TRUE : FALSE), c.result);
        EXPECT_EQ(Rows(list), c.rows);
        for (int i = 0; i < list.GetSize(); ++i)
        {
            // Holds for skipped entries too, because all three indices come from the same section:
            // "Spar 2" has 2, 12 and 22.
            EXPECT_EQ(list.GetAt(i)->IndStlSolidClip, list.GetAt(i)->IndStlSolid + 10);
            EXPECT_EQ(list.GetAt(i)->IndElemento, list.GetAt(i)->IndStlSolid + 20);
            EXPECT_EQ(list.GetAt(i)->EXTENDED, 1);
        }
    }
}
