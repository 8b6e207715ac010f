/*
 * Checks how texts are looked up by number: from the table file of the chosen language, and from
 * the built-in English where that file has no usable line. The chosen language is shared by the
 * whole process, so the tests that switch it go back to English at the end.
 */
#include "platform/ui/StringTable.h"

#include "TempDir.h"

#include <gtest/gtest.h>

TEST(StringTable, OtherLanguagesFallBackToEnglishPerString)
{
    TempDir dir;
    // Blank lines, comments and lines without a number are passed over. A backslash and an n in
    // the file stand for a line break, two backslashes for one, and the \r of the last line is not
    // part of its text.
    WriteWholeFile(dir.file("it.txt"), "# Italiano\n"
                                       "63385=DaLayer\n"
                                       "\n"
                                       "not a line\n"
                                       "61456=Errore su %s\\n\n"
                                       "70000=Solo qui \\\\ fine\r\n");
    ASSERT_TRUE(SelectStringTableLanguage(kLanguageItalian, dir.path().c_str()));
    EXPECT_EQ(GetStringTableLanguage(), kLanguageItalian);
    struct Case
    {
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {63385, "DaLayer"},          // translated
        {63386, "ByBlock"},          // missing from the table: English
        {61456, "Errore su %s\n"},   // escapes
        {70000, "Solo qui \\ fine"}, // only in the table
        {70001, ""},                 // nowhere
    };
    for (const Case& c : cases)
        EXPECT_STREQ(LoadResString(c.id).GetString(), c.text) << c.id;
    EXPECT_TRUE(HasResString(70000));

    // A language without a table file keeps English, and English drops the old table.
    EXPECT_FALSE(SelectStringTableLanguage(kLanguageGerman, dir.path().c_str()));
    // DaLayer would come back here if the Italian table had outlived the failed switch.
    EXPECT_STREQ(LoadResString(63385).GetString(), "ByLayer");
    ASSERT_TRUE(SelectStringTableLanguage(kLanguageEnglish));
    EXPECT_FALSE(HasResString(70000));
}

TEST(StringTable, LanguageFileCodes)
{
    // The position in the array is the language code. Code 1 has no file code and gives the same
    // empty text as codes outside 0 to 5.
    const char* expected[] = {"it", "", "de", "fr", "es", "pt"};
    for (int code = 0; code < 6; ++code)
        EXPECT_STREQ(LanguageFileCode(code), expected[code]);
    EXPECT_STREQ(LanguageFileCode(6), "");
    EXPECT_STREQ(LanguageFileCode(-1), "");
}

// The program passes the arguments the English text asks for: a translation that asks for
// others is not taken, so that a format can never read past its arguments.
TEST(StringTable, TranslationsWhoseFormatAsksOtherArgumentsStayEnglish)
{
    TempDir dir;
    WriteWholeFile(dir.file("it.txt"), "61450=Il file '%s' ha una versione %s non valida\n"
                                       "61456=Errore su %d\n"
                                       "63875=%s Ruotato: %.0f x %.0f mm\n"
                                       "64622=Impossibile eseguire '%-20.10s'\n"
                                       "63385=DaLayer%n\n"
                                       "62930=Oggetti per %1$s\n"
                                       "64321=Seleziona %s per %s%%\n"
                                       "70000=Solo qui %s\n"
                                       "70001=Solo qui, 100%%\n");
    // Refusal works line by line: selecting the language succeeds although several of its lines
    // are not taken.
    ASSERT_TRUE(SelectStringTableLanguage(kLanguageItalian, dir.path().c_str()));
    struct Case
    {
        UINT id;
        const char* text;
    };
    // 61450 asks for two texts where the English asks for one, and 61456 for a number instead of a
    // text. 62930 is refused for its numbered argument. %% takes no argument, so 64321 passes.
    // 70000 has no English text to allow its %s and stays empty, while 70001 needs no arguments
    // and is kept with its %% as written.
    const Case cases[] = {
        {61450, "The file '%s' has an invalid format version, you need to get a newer version of Vornaq to "
                "open it."},
        {61456, "Failure on %s\n"},
        {63875, "%s Ruotato: %.0f x %.0f mm"},
        {64622, "Impossibile eseguire '%-20.10s'"},
        {63385, "ByLayer"},
        {62930, "Select objects for %s, then press 'Enter' or 'Esc' to cancel the action...."},
        {64321, "Seleziona %s per %s%%"},
        {70000, ""},
        {70001, "Solo qui, 100%%"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(LoadResString(c.id).GetString(), c.text) << c.id;
    ASSERT_TRUE(SelectStringTableLanguage(kLanguageEnglish));
}
