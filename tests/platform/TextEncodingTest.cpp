#include "platform/afx/TextEncoding.h"

#include <gtest/gtest.h>

TEST(TextEncoding, Utf8Validity)
{
    struct Case
    {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"citt\xC3\xA0", true},
        {"\xE2\x82\xAC", true},      // euro sign
        {"\xF0\x9F\x98\x80", true},  // four bytes
        {"citt\xE0", false},         // Windows-1252 a-grave
        {"\xC3", false},             // cut short
        {"\xC0\xAF", false},         // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // beyond the code space
        {"\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(TextEncoding, InvalidUtf8IsReadAsWindows1252)
{
    EXPECT_EQ(DecodeFileText("citt\xE0"), "citt\xC3\xA0");
    EXPECT_EQ(DecodeFileText("\x80 \x93x\x94"), "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
    EXPECT_EQ(DecodeFileText("citt\xC3\xA0"), "citt\xC3\xA0");
    // Unassigned bytes keep their value as a code point.
    EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xC2\x81");
}
