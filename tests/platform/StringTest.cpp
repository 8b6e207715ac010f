/*
 * Exercises CString one group of operations at a time, from substrings and searches to formatting
 * and the round trip through QString. The tests are independent: each builds its own strings and
 * compares the text or the returned count. The formatting test alone touches state of the whole
 * process, the numeric locale, and puts it back before it ends.
 */
#include "platform/afx/String.h"

#include <gtest/gtest.h>

#include <QString>

#include <clocale>

TEST(CString, SubstringsClampToTheString)
{
    const CString s("abcdef");
    // A negative start is moved to 0 with the count kept, so Mid(-3, 2) gives "ab".
    struct Case
    {
        CString got;
        const char* expected;
    } cases[] = {
        {s.Mid(2), "cdef"},   {s.Mid(2, 2), "cd"},     {s.Mid(4, 10), "ef"},   {s.Mid(10), ""},
        {s.Mid(-3, 2), "ab"}, {s.Left(3), "abc"},      {s.Left(99), "abcdef"}, {s.Left(-1), ""},
        {s.Right(2), "ef"},   {s.Right(99), "abcdef"}, {s.Right(0), ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.got, c.expected);
}

TEST(CString, FindAndReverseFind)
{
    const CString s("a.b.c");
    EXPECT_EQ(s.Find('.'), 1);
    EXPECT_EQ(s.Find('.', 2), 3);
    EXPECT_EQ(s.Find('.', 99), -1);
    EXPECT_EQ(s.Find("b.c"), 2);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.Find(""), 0);
    EXPECT_EQ(s.ReverseFind('.'), 3);
    EXPECT_EQ(s.ReverseFind('x'), -1);
    EXPECT_EQ(s.FindOneOf("cb"), 2);
}

TEST(CString, ReplaceRemoveInsertDelete)
{
    CString s("aXbXc");
    EXPECT_EQ(s.Replace("X", "--"), 2);
    EXPECT_STREQ(s, "a--b--c");
    // An empty search text matches nowhere, so the four dashes are still there for the next call.
    EXPECT_EQ(s.Replace("", "z"), 0);
    EXPECT_EQ(s.Replace('-', '+'), 4);
    EXPECT_EQ(s.Remove('+'), 4);
    EXPECT_STREQ(s, "abc");
    s.Insert(1, "__");
    EXPECT_STREQ(s, "a__bc");
    s.Delete(1, 2);
    EXPECT_STREQ(s, "abc");
    s.Delete(2, 99);
    EXPECT_STREQ(s, "ab");
}

TEST(CString, TrimsCutOnlyTheirSet)
{
    CString s("\t  x y \r\n");
    EXPECT_STREQ(CString(s).TrimLeft(), "x y \r\n");
    EXPECT_STREQ(CString(s).TrimRight(), "\t  x y");
    EXPECT_STREQ(CString(s).Trim(), "x y");
    EXPECT_STREQ(CString("xxaxx").Trim('x'), "a");
    EXPECT_STREQ(CString("ab").Trim("ab"), "");
}

TEST(CString, CaseOperationsTouchOnlyAscii)
{
    CString s("Perché ABC");
    EXPECT_STREQ(CString(s).MakeUpper(), "PERCHé ABC");
    EXPECT_STREQ(CString(s).MakeLower(), "perché abc");
    EXPECT_EQ(CString("abc").CompareNoCase("ABC"), 0);
    // '_' lies between the upper and lower case letters in ASCII, so this holds only if both sides
    // are compared in lower case.
    EXPECT_LT(CString("_a").CompareNoCase("Aa"), 0); // the underscore sorts before the letters
    EXPECT_GT(CString("b").CompareNoCase("A"), 0);
    EXPECT_LT(CString("ab").CompareNoCase("abc"), 0);
    EXPECT_EQ(CString("x").Compare("y"), -1);
}

TEST(CString, FormatUsesTheCNumberFormat)
{
    // Whatever the process locale, numbers are written with a point.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the string it returned, so the name is copied first.
    std::string saved = previous ? previous : "C";
    bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "it_IT.UTF-8");
    CString s;
    s.Format("%.8lf|%i|%s|%5.2f", 1.5, -3, "t", 3.14159);
    EXPECT_STREQ(s, "1.50000000|-3|t| 3.14");
    std::setlocale(LC_NUMERIC, saved.c_str());
    (void)switched;

    CString longText;
    longText.Format("%s", std::string(1000, 'a').c_str());
    EXPECT_EQ(longText.GetLength(), 1000);
    longText.AppendFormat("%d", 7);
    EXPECT_EQ(longText.Right(2), CString("a7"));
}

TEST(CString, TokenizeSkipsEmptyTokens)
{
    CString s(",a,,b,");
    // The caller keeps the position between calls; it becomes -1 once no token is left.
    int pos = 0;
    EXPECT_STREQ(s.Tokenize(",", pos), "a");
    EXPECT_STREQ(s.Tokenize(",", pos), "b");
    EXPECT_STREQ(s.Tokenize(",", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(CString, BufferAccess)
{
    CString s;
    char* p = s.GetBuffer(10);
    std::snprintf(p, 10, "abc");
    // ReleaseBuffer takes the length from the terminator: 3 here, not the 10 requested.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_STREQ(s, "abc");
}

TEST(CString, QtBoundaryKeepsUtf8)
{
    CString s("città €");
    EXPECT_EQ(CString::FromQString(s.ToQString()), s);
    // Seven UTF-16 units stand for ten UTF-8 bytes.
    EXPECT_EQ(s.ToQString().length(), 7);
}
