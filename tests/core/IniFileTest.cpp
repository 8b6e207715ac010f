/*
 * Checks CIniFile in its two modes, chosen by the second constructor argument: 0 works directly on
 * the file through the private-profile layer, 1 on a store in memory. In memory mode Load must run
 * before the file's values are seen, and Save before written ones reach the disk. Both modes must
 * give back the names and values they accept, and leave the old file whole when a write fails.
 * IniFileTest supplies a temporary folder and path, and IniSaveTest repeats its tests once per
 * mode.
 */
#include "core/IniFile.h"
#include "core/Globals.h"
#include "platform/win/PrivateProfile.h"

#include "FileSizeLimit.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <vector>

namespace
{
// Section names of an in-memory store, in its order.
std::vector<std::string> SectionNames(const CIniFile& ini)
{
    std::vector<std::string> names;
    // The map is keyed by the folded name, which sets the order; GetName gives the spelling that
    // was stored.
    for (const auto& [folded, section] : ini.Sections())
        names.push_back(section->GetName().str());
    return names;
}

class IniFileTest : public ::testing::Test
{
protected:
    TempDir dir;
    // Declared after dir, whose folder it needs: members are initialised in the order of their
    // declaration.
    std::string path = dir.file("test.ini");
};
} // namespace

TEST_F(IniFileTest, DefaultFileIsTheProgramIniInTheUserDataFolder)
{
    // The folder is a process-wide setting, so it is put back at the end for the tests that
    // follow.
    CString saved = g_strUserDataFolder;
    g_strUserDataFolder = dir.path().c_str();
    CIniFile ini;
    EXPECT_EQ(ini.GetFileName(), CString((dir.path() + "HollamCam.ini").c_str()));
    EXPECT_EQ(CIniFile::DefaultFileName(), ini.GetFileName());
    g_strUserDataFolder = saved;
}

struct NumberCase
{
    // Selects which of the two numbers is written; the other one is unused and 0.
    bool isInt;
    int i;
    double d;
    const char* text;
};

TEST_F(IniFileTest, NumbersAreStoredAsTextInBothModes)
{
    const NumberCase cases[] = {
        {true, -3, 0, "-3"},
        {true, 2147483647, 0, "2147483647"},
        {false, 0, 10.0, "10.00000000"},
        {false, 0, 1.5, "1.50000000"},
        {false, 0, -0.25, "-0.25000000"},
        {false, 0, 1e-9, "0.00000000"},
        {false, 0, 123456789.123456789, "123456789.12345679"},
    };
    // Doubles are written with eight decimals and no exponent, so 1e-9 is stored as 0.00000000 and
    // its value is lost. Each case overwrites the same key, so the text read back must be that of
    // the latest write.
    for (int inMemory : {0, 1})
    {
        CIniFile ini(path.c_str(), inMemory);
        for (const NumberCase& c : cases)
        {
            SCOPED_TRACE(c.text);
            if (c.isInt)
                ASSERT_EQ(ini.WriteInt("N", "k", c.i), 1);
            else
                ASSERT_EQ(ini.WriteDouble("N", "k", c.d), 1);
            EXPECT_EQ(ini.GetString("N", "k", ""), CString(c.text));
        }
    }
}

TEST_F(IniFileTest, ConversionsOfStoredTextAndDefaults)
{
    WriteWholeFile(path, "[S]\nlead=12abc\nword=abc\nreal=2.5e1\n");
    for (int inMemory : {0, 1})
    {
        SCOPED_TRACE(inMemory);
        CIniFile ini(path.c_str(), inMemory);
        ASSERT_EQ(ini.Load(), 1);
        EXPECT_EQ(ini.GetInt("S", "lead", 7), 12);
        // Text without leading digits converts to 0; the default 7 is only for a missing key or
        // section. "12abc" above gives the digits before the first letter.
        EXPECT_EQ(ini.GetInt("S", "word", 7), 0);
        EXPECT_EQ(ini.GetInt("s", "LEAD", 7), 12);
        EXPECT_DOUBLE_EQ(ini.GetDouble("S", "real", 0.0), 25.0);
        EXPECT_EQ(ini.GetInt("S", "missing", 7), 7);
        EXPECT_EQ(ini.GetInt("Missing", "lead", 7), 7);
        EXPECT_EQ(ini.GetString("S", "missing", "dflt"), CString("dflt"));
    }
}

TEST_F(IniFileTest, DirectModeDoubleDefaultTravelsThroughItsText)
{
    CIniFile direct(path.c_str(), 0);
    // The direct mode formats the default with eight decimals and converts it back, so 1e-9
    // becomes 0 and 0.123456789 becomes 0.12345679. The memory mode below returns the default
    // untouched.
    EXPECT_EQ(direct.GetDouble("S", "missing", 1e-9), 0.0);
    EXPECT_EQ(direct.GetDouble("S", "missing", 0.123456789), 0.12345679);
    CIniFile cached(path.c_str(), 1);
    EXPECT_EQ(cached.GetDouble("S", "missing", 1e-9), 1e-9);
}

TEST_F(IniFileTest, DirectModeStringsAreCutAt998Characters)
{
    std::string value(1200, 'v');
    WriteWholeFile(path, "[S]\nlong=" + value + "\n");
    CIniFile direct(path.c_str(), 0);
    // The limit belongs to reading in direct mode: the file holds all 1200 characters, and the
    // memory mode gets them all from the same file.
    EXPECT_EQ(direct.GetString("S", "long", "").str(), value.substr(0, 998));
    CIniFile cached(path.c_str(), 1);
    ASSERT_EQ(cached.Load(), 1);
    EXPECT_EQ(cached.GetString("S", "long", "").str(), value);
}

TEST_F(IniFileTest, LoadParsesHeadersKeysAndIgnoresTheRest)
{
    WriteWholeFile(path, "orphan=before any header\r\n"
                         "[First] \t\r\n"
                         "  key =  spaced value  \r\n"
                         "=starts with equals\r\n"
                         "# comment=with equals\r\n"
                         "no equals sign\r\n"
                         "\r\n"
                         "multi=a=b=c\r\n"
                         "dup=one\r\n"
                         "DUP=two\n"
                         "[Second]\n"
                         "x=1\n"
                         "[FIRST]\n"
                         "later=3");
    CIniFile ini(path.c_str(), 1);
    // Key names are trimmed but values keep their blanks, and a line is split at its first equals
    // sign, so "multi=a=b=c" gives the value "a=b=c". Lines before the first header, without a
    // name, starting with # or without an equals sign are dropped. "DUP=two" replaces the value of
    // dup under its first spelling, and [FIRST] continues the section First, which is how later
    // gets there.
    ASSERT_EQ(ini.Load(), 1);
    EXPECT_EQ(SectionNames(ini), (std::vector<std::string>{"First", "Second"}));
    CIniSection* first = ini.FindSection("first");
    ASSERT_NE(first, nullptr);
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& [folded, key] : first->Keys())
        keys.emplace_back(key->GetName().str(), key->GetValue().str());
    EXPECT_EQ(keys, (std::vector<std::pair<std::string, std::string>>{
                        {"dup", "two"}, {"key", "  spaced value  "}, {"later", "3"}, {"multi", "a=b=c"}}));
    EXPECT_EQ(ini.GetString("First", "orphan", "none"), CString("none"));
}

TEST_F(IniFileTest, SectionsDifferingInCaseMergeAndKeepTheFirstSpelling)
{
    CIniFile ini(path.c_str(), 1);
    ini.WriteString("Mixed", "a", "1");
    ini.WriteString("MIXED", "b", "2");
    // Blanks around a section name are trimmed, so this reaches the same section, and key A
    // overwrites a.
    ini.WriteString(" mixed ", "A", "3");
    EXPECT_EQ(SectionNames(ini), std::vector<std::string>{"Mixed"});
    EXPECT_EQ(ini.GetString("mixed", "a", ""), CString("3"));
    EXPECT_EQ(ini.GetString("mixed", "b", ""), CString("2"));
}

TEST_F(IniFileTest, SaveWritesSectionsAndKeysSortedWithoutRegardToCase)
{
    CIniFile ini(path.c_str(), 1);
    ini.WriteString("b", "z", "1");
    ini.WriteString("A", "y", "2");
    ini.WriteString("A", "X", "3");
    ini.WriteString("c", "k", "4");
    ini.WriteString("a_z", "k", "5");
    ASSERT_EQ(ini.Save(), 1);
    // Written in the order b, A, c, a_z, but saved sorted by folded name. The second "A" and its
    // keys share one header, and lines end in CR LF with no blank line between sections.
    EXPECT_EQ(ReadWholeFile(path), "[A]\r\nX=3\r\ny=2\r\n[a_z]\r\nk=5\r\n[b]\r\nz=1\r\n[c]\r\nk=4\r\n");
}

TEST_F(IniFileTest, LoadOfAMissingFileKeepsTheCache)
{
    CIniFile ini(dir.file("missing.ini").c_str(), 1);
    ini.WriteString("S", "k", "v");
    EXPECT_EQ(ini.Load(), 0);
    EXPECT_EQ(ini.GetString("S", "k", ""), CString("v"));
}

TEST_F(IniFileTest, SaveThatCannotCreateTheFileFails)
{
    CIniFile ini(dir.file("no-such-folder/x.ini").c_str(), 1);
    ini.WriteString("S", "k", "v");
    // A missing parent folder is not created; the failure shows in the result of Save, not in that
    // of the write to memory.
    EXPECT_EQ(ini.Save(), 0);
}

TEST_F(IniFileTest, ReloadedFileComesBackWhole)
{
    {
        CIniFile ini(path.c_str(), 1);
        ini.WriteInt("Ordinata_#1", "Count", 4);
        ini.WriteDouble("Ordinata_#1", "X", -2.75);
        ini.WriteString("Spar_#0", "Name", " with blanks ");
        ASSERT_EQ(ini.Save(), 1);
    }
    CIniFile again(path.c_str(), 1);
    ASSERT_EQ(again.Load(), 1);
    EXPECT_EQ(again.GetInt("Ordinata_#1", "Count", 0), 4);
    // -2.75 needs only two of the eight stored decimals, so an exact comparison holds.
    EXPECT_EQ(again.GetDouble("Ordinata_#1", "X", 0.0), -2.75);
    EXPECT_EQ(again.GetString("Spar_#0", "Name", ""), CString(" with blanks "));
}

// A value must never turn into further keys or sections when the file is read back.
TEST_F(IniFileTest, LineBreaksInValuesCreateNoKeysOrSections)
{
    const char* hostile = "first\r\n[Injected]\r\nkey=v\nsecond\rthird";
    {
        CIniFile cached(path.c_str(), 1);
        cached.WriteString("S", "value", hostile);
        ASSERT_EQ(cached.Save(), 1);
        CIniFile reread(path.c_str(), 1);
        ASSERT_EQ(reread.Load(), 1);
        EXPECT_EQ(SectionNames(reread), std::vector<std::string>{"S"});
        ASSERT_EQ(reread.FindSection("S")->Keys().size(), 1u);
        // Each CR and each LF becomes one blank, so a CR LF pair leaves two. The text "[Injected]"
        // stays inside the value, where it no longer starts a line.
        EXPECT_EQ(reread.GetString("S", "value", ""), CString("first  [Injected]  key=v second third"));
    }
    std::string directPath = dir.file("direct.ini");
    {
        CIniFile direct(directPath.c_str(), 0);
        ASSERT_EQ(direct.WriteString("S", "value", hostile), 1);
        ASSERT_EQ(direct.WriteString("S", "after", "ok"), 1);
        // Flushed so that the checks below rest on what reached the file and not on what the
        // profile layer remembers.
        FlushPrivateProfileCache();
        CStringArray names = GetPrivateProfileSectionNames(directPath.c_str());
        ASSERT_EQ(names.GetSize(), 1);
        EXPECT_EQ(names[0], CString("S"));
        EXPECT_EQ(direct.GetString("Injected", "key", "none"), CString("none"));
        EXPECT_EQ(direct.GetString("S", "key", "none"), CString("none"));
        EXPECT_EQ(direct.GetString("S", "after", ""), CString("ok"));
        EXPECT_EQ(direct.GetString("S", "value", ""), CString("first  [Injected]  key=v second third"));
    }
    // The file written directly is now read by the memory mode: both must find the same single
    // section with the keys value and after.
    CIniFile cached(directPath.c_str(), 1);
    ASSERT_EQ(cached.Load(), 1);
    EXPECT_EQ(SectionNames(cached), std::vector<std::string>{"S"});
    EXPECT_EQ(cached.FindSection("S")->Keys().size(), 2u);
}

TEST_F(IniFileTest, SelectSectionCachesAndCreatesOnRequest)
{
    CIniFile ini(path.c_str(), 1);
    EXPECT_EQ(ini.SelectSection("New", 0), 0);
    // The second argument asks for the section to be created when it is missing. Later lookups
    // find it in any case, and it keeps the spelling it was created with.
    EXPECT_EQ(ini.SelectSection("New", 1), 1);
    EXPECT_EQ(ini.SelectSection("NEW", 0), 1);
    EXPECT_EQ(SectionNames(ini), std::vector<std::string>{"New"});
    EXPECT_EQ(ini.SelectSection("Other", 0), 0);
}

// Both modes: the cached store's Save and the direct writer.
class IniSaveTest : public IniFileTest, public ::testing::WithParamInterface<int>
{
protected:
    // Writes one value so that it is on disk when the call returns 1. In memory mode the file is
    // loaded first, because Save writes the whole store and would otherwise drop what the file
    // already held. The result of Load is ignored, since the file may not exist yet, and the
    // result of Save is the one that counts.
    int Write(const std::string& file, const char* value)
    {
        CIniFile ini(file.c_str(), GetParam());
        if (GetParam())
            ini.Load();
        int ok = ini.WriteString("S", "k", value);
        return GetParam() ? ini.Save() : ok;
    }
    // Reads through a new object after a flush, so the value cannot come from the object that
    // wrote it.
    std::string Read(const std::string& file)
    {
        FlushPrivateProfileCache();
        CIniFile ini(file.c_str(), GetParam());
        if (GetParam())
            ini.Load();
        return ini.GetString("S", "k", "").str();
    }
    static mode_t Mode(const std::string& file)
    {
        struct stat st
        {
        };
        ::stat(file.c_str(), &st);
        // Keeps the permission bits and drops the file type, which st_mode also holds.
        return st.st_mode & 07777;
    }
};

TEST_P(IniSaveTest, PlantedTemporaryNamesAreNotFollowed)
{
    std::string victim = dir.file("victim.txt");
    WriteWholeFile(victim, "keep me");
    // Names a writer might use for its temporary file, among them the mkstemp pattern before its
    // X's are replaced. Opening one of them for writing would go through the link and overwrite
    // victim.txt.
    for (const char* suffix : {".tmp", ".tmp-XXXXXX", "~"})
        std::filesystem::create_symlink(victim, path + suffix);
    ASSERT_EQ(Write(path, "v"), 1);
    EXPECT_EQ(ReadWholeFile(victim), "keep me");
    EXPECT_EQ(Read(path), "v");
}

TEST_P(IniSaveTest, KeepsTheModeAndWritesThroughALink)
{
    std::string real = dir.file("real.ini");
    std::string link = dir.file("link.ini");
    ASSERT_EQ(Write(real, "first"), 1);
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    std::filesystem::create_symlink(real, link);
    // Renaming a new file over the link's own name would turn the link into a plain file and leave
    // real.ini with "first". The target has to be replaced instead, and the replacement must take
    // over its mode 0600.
    ASSERT_EQ(Write(link, "second"), 1);
    EXPECT_EQ(Mode(real), 0600u);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(real), "second");
    // A new file gets the usual mode of the user's files.
    std::string fresh = dir.file("fresh.ini");
    // With mask 022 a new file gets 0666 less the masked bits, 0644, whereas one made by mkstemp
    // would start at 0600. The mask belongs to the whole process, so it is restored before the
    // check.
    mode_t mask = ::umask(022);
    ASSERT_EQ(Write(fresh, "x"), 1);
    ::umask(mask);
    EXPECT_EQ(Mode(fresh), 0644u);
}

TEST_P(IniSaveTest, FullDiskKeepsTheOldFile)
{
    ASSERT_EQ(Write(path, "old"), 1);
    std::string before = ReadWholeFile(path);
    {
        // The limit holds only inside this block, so it is gone before the file is read back. The
        // 4000-character value cannot fit, and the write must report 0.
        FileSizeLimit limit(16);
        EXPECT_EQ(Write(path, std::string(4000, 'n').c_str()), 0);
    }
    EXPECT_EQ(ReadWholeFile(path), before);
    // One entry means that the failed write left no temporary file beside the old one.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

INSTANTIATE_TEST_SUITE_P(BothModes, IniSaveTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Cached" : "Direct"; });

TEST_F(IniFileTest, DirectWriterRemovesTemporaryFilesOfAKilledWriter)
{
    CIniFile ini(path.c_str(), 0);
    ASSERT_EQ(ini.WriteString("S", "k", "1"), 1);
    std::string stale = path + ".tmp-Ab12Cd";
    std::string live = path + ".tmp-Zz98Yy";
    WriteWholeFile(stale, "half");
    WriteWholeFile(live, "half");
    // Sets access and modification time one hour back. Both leftover files have the same form of
    // name, so their age alone tells them apart, and the next write removes only the old one.
    timeval old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(stale.c_str(), old), 0);
    ASSERT_EQ(ini.WriteString("S", "k", "2"), 1);
    EXPECT_FALSE(std::filesystem::exists(stale));
    // One just made may belong to a writer still at work.
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_EQ(ini.GetString("S", "k", ""), CString("2"));
}

// Every key and value a caller may write comes back the same, in both modes.
TEST_P(IniSaveTest, HostileKeysAndValuesComeBackAsWritten)
{
    struct Case
    {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"[k", "v]"},      {"[k", "]"}, {"[weird]", "[x]"},  {"k", "[Section]"}, {"k]", "v"},
        {";k", ";v"},      {"k", "#v"}, {"k", "  blanks  "}, {"k", "\t tab"},    {"k", "\"quoted\""},
        {"k", "'single'"}, {"k", "\""}, {"k", "a=b=c"},      {"k", ""},          {"k", "\xC3\xBC\xC3\xB1"},
        {"K K", "v v"},
    };
    // Each case gets its own section, S0, S1 and so on, because the key k appears many times and
    // would overwrite itself.
    int n = 0;
    CIniFile ini(path.c_str(), GetParam());
    for (const Case& c : cases)
    {
        std::string section = "S" + std::to_string(n++);
        ASSERT_EQ(ini.WriteString(section.c_str(), c.key, c.value), 1) << c.key;
    }
    if (GetParam())
    {
        ASSERT_EQ(ini.Save(), 1);
    }
    // The pair "[k" and "v]" makes the line "[k=v]", which looks like a header and must still be
    // read as a key. An empty value must come back empty rather than as the default "missing", and
    // quotes and outer blanks must survive.
    FlushPrivateProfileCache();
    CIniFile again(path.c_str(), GetParam());
    if (GetParam())
    {
        ASSERT_EQ(again.Load(), 1);
    }
    // Counts from 0 again so that the sections match those of the writing loop.
    n = 0;
    for (const Case& c : cases)
    {
        std::string section = "S" + std::to_string(n++);
        EXPECT_EQ(again.GetString(section.c_str(), c.key, "missing").str(), c.value) << c.key;
    }
    if (GetParam())
        EXPECT_EQ(again.Sections().size(), std::size(cases));
    else
        EXPECT_EQ(GetPrivateProfileSectionNames(path.c_str()).GetSize(), static_cast<int>(std::size(cases)));
}

// Names the file cannot give back the same are refused, and nothing is written for them.
TEST_P(IniSaveTest, UnstorableNamesAreRefused)
{
    CIniFile ini(path.c_str(), GetParam());
    // Key "a=b" with value v would be read back as key a with value "b=v". A section "a=b" would
    // give the line "[a=b]", the same as key "[a" with value "b]". A blank name is empty once
    // trimmed.
    const std::pair<const char*, const char*> names[] = {{"S", "a=b"}, {"a=b", "k"}, {"S", " "}, {"", "k"}};
    for (const auto& [section, key] : names)
        EXPECT_EQ(ini.WriteString(section, key, "v"), 0) << section << " " << key;
    // Each reader has one more name it cannot give back.
    EXPECT_EQ(ini.WriteString(GetParam() ? "S" : "a]b", GetParam() ? "#k" : "k", "v"), 0);
    if (GetParam())
    {
        // Saved although no write was accepted: a refused name that had still entered the store
        // would show up in the file.
        ini.Save();
    }
    EXPECT_EQ(ReadWholeFile(path), "");
}

TEST_F(IniFileTest, ANulByteHidesNothing)
{
    const char bytes[] = "[S]\r\n\0k=v\r\nnext=1\r\n";
    // The length is passed because a plain C string would end at the NUL; the - 1 leaves out the
    // terminator. The NUL stands right before k, and both that key and the line after it must be
    // found.
    WriteWholeFile(path, std::string(bytes, sizeof bytes - 1));
    CIniFile cached(path.c_str(), 1);
    ASSERT_EQ(cached.Load(), 1);
    EXPECT_EQ(cached.GetString("S", "k", ""), CString("v"));
    EXPECT_EQ(cached.GetString("S", "next", ""), CString("1"));
    FlushPrivateProfileCache();
    CIniFile direct(path.c_str(), 0);
    EXPECT_EQ(direct.GetString("S", "k", ""), CString("v"));
    EXPECT_EQ(direct.GetString("S", "next", ""), CString("1"));
}

TEST_F(IniFileTest, AFifoIsNotOpened)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    CIniFile cached(path.c_str(), 1);
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that simply
    // opened the path would hang here. Load reports 0, and the direct read returns the default.
    EXPECT_EQ(cached.Load(), 0);
    CIniFile direct(path.c_str(), 0);
    EXPECT_EQ(direct.GetString("S", "k", "none"), CString("none"));
}

// Line breaks in section and key names turn into blanks: a name never adds lines.
TEST_P(IniSaveTest, LineBreaksInNamesCreateNoSectionsOrKeys)
{
    {
        CIniFile ini(path.c_str(), GetParam());
        ASSERT_EQ(ini.WriteString("A\r\nB", "k\ny", "1"), 1);
        // The raw name is given again and must reach the section made by the first write, now
        // called "A  B".
        ASSERT_EQ(ini.WriteString("A\r\nB", "z", "2"), 1);
        if (GetParam())
        {
            ASSERT_EQ(ini.Save(), 1);
        }
    }
    FlushPrivateProfileCache();
    // Reads in memory mode whichever mode wrote, as SectionNames and Keys work on the loaded
    // store.
    CIniFile cached(path.c_str(), 1);
    ASSERT_EQ(cached.Load(), 1);
    EXPECT_EQ(SectionNames(cached), std::vector<std::string>{"A  B"});
    EXPECT_EQ(cached.GetString("A  B", "k y", ""), CString("1"));
    EXPECT_EQ(cached.GetString("A  B", "z", ""), CString("2"));
    ASSERT_NE(cached.FindSection("A  B"), nullptr);
    EXPECT_EQ(cached.FindSection("A  B")->Keys().size(), 2u);
}

// Found by fuzzing: a key line whose name is only a carriage return made a key without a
// name, which no write could give back.
TEST_F(IniFileTest, KeyLinesWithoutANameAreIgnored)
{
    WriteWholeFile(path, "[S]\n\r=v]\n \t=w\nk=1\n");
    CIniFile ini(path.c_str(), 1);
    ASSERT_EQ(ini.Load(), 1);
    ASSERT_NE(ini.FindSection("S"), nullptr);
    // The first name is a lone CR and the second only blanks; both are empty once trimmed, which
    // leaves k as the one key.
    EXPECT_EQ(ini.FindSection("S")->Keys().size(), 1u);
    EXPECT_EQ(ini.GetString("S", "k", ""), CString("1"));
}
