#include "platform/ui/StringTable.h"

#include "TempDir.h"

#include <gtest/gtest.h>

TEST(StringTable, OtherLanguagesFallBackToEnglishPerString)
{
    TempDir dir;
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
    EXPECT_STREQ(LoadResString(63385).GetString(), "ByLayer");
    ASSERT_TRUE(SelectStringTableLanguage(kLanguageEnglish));
    EXPECT_FALSE(HasResString(70000));
}

TEST(StringTable, LanguageFileCodes)
{
    const char* expected[] = {"it", "", "de", "fr", "es", "pt"};
    for (int code = 0; code < 6; ++code)
        EXPECT_STREQ(LanguageFileCode(code), expected[code]);
    EXPECT_STREQ(LanguageFileCode(6), "");
    EXPECT_STREQ(LanguageFileCode(-1), "");
}
