// Typed points, lengths and angles of the CAD command line.
#include "CadEditorTestSupport.h"

#include <cmath>
#include <string>

namespace
{
// Typed text is fed to the view's parsers, and the return value, the output variables and the
// messages are compared with tables of expected results. Each test starts from a new document
// shown in a frame. The point forms also depend on the last accepted point, the cursor position
// and the drawing's unit factor, so the first test sets these before every parse. Refused text has
// to leave the caller's variables as they were.
class CoordinatesTest : public CadEditorTest
{
protected:
    void SetUp() override
    {
        frame = Show(NewDocument());
        view = frame->GetView();
    }
    void SetUnit(double factor) { view->GetDrawing()->GetCurves()->unitFactor = factor; }

    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
};

// One degree in radians, since std::cos and std::sin take radians while the typed angles are in
// degrees.
const double kDeg = 0.017453292519943295;

TEST_F(CoordinatesTest, TypedPointsInAllForms)
{
    struct Case
    {
        const char* text;
        double baseX, baseY;     // the last accepted point
        double cursorX, cursorY; // what a click would give
        double unit;             // millimetres per drawing unit
        // The expected return value; where it is false, x and y repeat the cursor, because the
        // parser must not touch them.
        bool point;
        double x, y;
    };
    // A bare length runs from the base towards the cursor: "12.5" with base (1,1) and cursor (1,6)
    // points straight up and gives (1, 13.5). Polar forms without @ start at the origin, so the
    // base (5,5) has no effect on "100<90D30'". A coordinate left out comes from the cursor, or
    // from the base after @.
    const Case cases[] = {
        {"10,20", 1, 1, 3, 4, 1, true, 10, 20},
        {"-2.5,+3", 0, 0, 0, 0, 1, true, -2.5, 3},
        {"@5,0", 1, 1, 9, 9, 1, true, 6, 1},
        {"@   5,5", 1, 1, 9, 9, 1, true, 6, 6},
        {"@10<45", 2, 0, 9, 9, 1, true, 2 + 10 * std::cos(45 * kDeg), 10 * std::sin(45 * kDeg)},
        {"100<90D30'", 5, 5, 0, 0, 1, true, 100 * std::cos(90.5 * kDeg), 100 * std::sin(90.5 * kDeg)},
        {"10<30D30'36\"", 0, 0, 0, 0, 1, true, 10 * std::cos(30.51 * kDeg), 10 * std::sin(30.51 * kDeg)},
        {"1<45D", 0, 0, 0, 0, 1, true, std::cos(45 * kDeg), std::sin(45 * kDeg)},
        {"5<", 0, 0, 7, 7, 1, true, 5, 0},
        {"10>90", 0, 0, 7, 7, 1, true, 10 * std::cos(90 * kDeg), 10},
        {"2'6\"", 0, 0, 10, 0, 1, true, 762, 0},
        {"12.5", 1, 1, 1, 6, 1, true, 1, 13.5},
        {"3*4", 0, 0, -1, 0, 1, true, -12, 0},
        // The cursor on the base point: along the positive x axis.
        {"4", 2, 2, 2, 2, 1, true, 6, 2},
        {"@,3", 2, 2, 9, 9, 1, true, 2, 5},
        {",5", 0, 0, 7, 8, 1, true, 7, 5},
        {"4,", 0, 0, 7, 8, 1, true, 4, 8},
        {"2*(1+1),2^3", 0, 0, 0, 0, 1, true, 4, 8},
        // Inch drawing: bare numbers are inches, a foot is 12 of them.
        {"25.4", 0, 0, 1, 0, 25.4, true, 25.4, 0},
        {"1\"", 0, 0, 1, 0, 25.4, true, 1, 0},
        {"1'", 0, 0, 1, 0, 25.4, true, 12, 0},
        {"1\",2'", 0, 0, 0, 0, 25.4, true, 1, 24},
        // Millimetre drawing: one inch is 25.4.
        {"1\"", 0, 0, 1, 0, 1, true, 25.4, 0},
        {"\"", 0, 0, 1, 0, 1, false, 1, 0},
        // No point at all.
        {"", 0, 0, 3, 4, 1, false, 3, 4},
        {"   ", 0, 0, 3, 4, 1, false, 3, 4},
        {"A5", 0, 0, 3, 4, 1, false, 3, 4},
        {"@", 0, 0, 3, 4, 1, false, 3, 4},
        {"@  ", 0, 0, 3, 4, 1, false, 3, 4},
        {"MOVE", 0, 0, 3, 4, 1, false, 3, 4},
    };
    for (const Case& c : cases)
    {
        SetUnit(c.unit);
        view->m_ptAccepted.x = c.baseX;
        view->m_ptAccepted.y = c.baseY;
        // Both variables go in as the cursor position and come out as the typed point.
        double x = c.cursorX;
        double y = c.cursorY;
        EXPECT_EQ(view->ParseCoordinate(c.text, &x, &y) != FALSE, c.point) << c.text;
        EXPECT_NEAR(x, c.x, 1e-9) << c.text;
        EXPECT_NEAR(y, c.y, 1e-9) << c.text;
    }
    // Checked once for the whole table: text that is simply no point, such as "MOVE" or a lone @,
    // is turned down silently.
    EXPECT_TRUE(messages.empty());
}

// Text the calculator leaves unread after a number, or a number past the range of doubles,
// is refused with one message; the valid forms around them still read.
TEST_F(CoordinatesTest, TrailingTextAndOverflowingNumbersAreRefused)
{
    // A double ends near 1.8e308, so 400 nines overflow it.
    const std::string digits(400, '9');
    struct Case
    {
        std::string text;
        bool ok;
        double value; // what ParseDouble gives when ok
    };
    // "1e5" would fit a double but is refused, as exponent notation is not read. A comma or
    // semicolon ends the value without an error. The degree sign turns 90 into radians, and a
    // number too small for a double becomes 0 instead of being refused.
    const Case cases[] = {
        {"1e400", false, 0},
        {"1e5", false, 0},
        {"5x", false, 0},
        {"2)", false, 0},
        {"2;3", false, 0},
        {digits, false, 0},
        {"10^400", false, 0},
        {"-" + digits, false, 0},
        {"12.5", true, 12.5},
        {"2;", true, 2},
        {" 7 ", true, 7},
        {"2 3", true, 2},
        {"3 2!", true, 6},
        {"3,4", true, 3},
        {"(1+2)*3", true, 9},
        {"90\xB0", true, 1.5707963267948966},
        {"0." + std::string(400, '0') + "1", true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 20));
        messages.clear();
        // No accepted row yields -1, so finding it afterwards proves that a refusal wrote nothing.
        double v = -1;
        EXPECT_EQ(view->ParseDouble(c.text.c_str(), &v, 1.0) != FALSE, c.ok);
        EXPECT_NEAR(v, c.ok ? c.value : -1, 1e-12);
        EXPECT_EQ(messages.size(), c.ok ? 0u : 1u);
        if (!c.ok)
        {
            ASSERT_FALSE(messages.empty());
            // rfind with start position 0 can only match at the beginning, which makes it a
            // starts-with test.
            EXPECT_EQ(messages[0].rfind(c.text, 0), 0u) << "the box starts with the expression";
        }
    }
    // In points, lengths and angles alike; the position stays.
    for (const char* text : {"1e400,0", "0,1e400", "@1e400,1", "10<45x", "1e4<30", "2'6\"x"})
    {
        SCOPED_TRACE(text);
        messages.clear();
        // In "0,1e400" the first part is valid, yet x must still be 3: nothing is stored until
        // both parts have been read.
        double x = 3, y = 4;
        EXPECT_FALSE(view->ParseCoordinate(text, &x, &y));
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 4);
        EXPECT_EQ(messages.size(), 1u);
    }
    double degrees = 0;
    EXPECT_TRUE(view->EvaluateAngle("30D15'36\"", &degrees));
    // 30 + 15/60 + 36/3600 = 30.26.
    EXPECT_NEAR(degrees, 30.26, 1e-12);
    double length = 0;
    EXPECT_TRUE(view->EvaluateLength("2'6\"", &length));
    // 2 feet 6 inches are 30 inches, and 30 * 25.4 = 762.
    EXPECT_NEAR(length, 762, 1e-9);
}

// A part the calculator rejects makes no point: the message shows, the position stays.
TEST_F(CoordinatesTest, RejectedPartsAreNoPoint)
{
    // The errors sit in either coordinate, in the distance, and inside foot and inch lengths; each
    // text gives exactly one message.
    const char* texts[] = {"1/0,5", "5,2+", "3<4+", "5+*2", "1'x\"", "1+'2", "@2,(3"};
    for (const char* text : texts)
    {
        messages.clear();
        double x = 3;
        double y = 4;
        EXPECT_FALSE(view->ParseCoordinate(text, &x, &y)) << text;
        EXPECT_EQ(x, 3) << text;
        EXPECT_EQ(y, 4) << text;
        ASSERT_EQ(messages.size(), 1u) << text;
        // The parser's box: the expression, a blank line, the group text.
        EXPECT_NE(messages[0].find("\n\n"), std::string::npos) << text;
    }
}

TEST_F(CoordinatesTest, AnglesAndValues)
{
    struct Angle
    {
        const char* text;
        bool ok;
        double degrees;
    };
    // An empty angle and a lone "D" count as zero and are accepted. Seconds alone work too:
    // 36/3600 = 0.01.
    const Angle angles[] = {{"45D", true, 45},    {"90D30'", true, 90.5}, {"30'", true, 0.5},
                            {"36\"", true, 0.01}, {"", true, 0},          {"12.5", true, 12.5},
                            {"D", true, 0},       {"x'", false, 0}};
    for (const Angle& a : angles)
    {
        double v = -1;
        EXPECT_EQ(view->EvaluateAngle(a.text, &v) != FALSE, a.ok) << a.text;
        if (a.ok)
        {
            EXPECT_NEAR(v, a.degrees, 1e-12) << a.text;
        }
    }
    double r = 0;
    // ParseAngle delivers radians, whereas EvaluateAngle above delivers degrees.
    EXPECT_TRUE(view->ParseAngle("90", &r));
    EXPECT_EQ(r, 1.5707963267948966);
    int i = 7;
    EXPECT_FALSE(view->ParseInt("", &i));
    EXPECT_EQ(i, 7);
    // Leading blanks are skipped and reading stops at the first non-digit. Text without digits
    // still succeeds with 0; only empty text is refused.
    EXPECT_TRUE(view->ParseInt("  -42abc", &i));
    EXPECT_EQ(i, -42);
    EXPECT_TRUE(view->ParseInt("abc", &i));
    EXPECT_EQ(i, 0);
    long l = 0;
    EXPECT_TRUE(view->ParseLong("+2147483647", &l));
    EXPECT_EQ(l, 2147483647L);
    CString w;
    EXPECT_TRUE(view->ParseWord("  name  ", &w));
    EXPECT_EQ(w, "name");
    double d = 5;
    EXPECT_FALSE(view->ParseDouble("", &d, 2.0));
    EXPECT_EQ(d, 5);
    // The last argument scales the finished result: (1+2) * 2 = 6, not 1+2*2 = 5.
    EXPECT_TRUE(view->ParseDouble("1+2", &d, 2.0));
    EXPECT_EQ(d, 6);
}

// The option letters match without regard to case: "n" in "YN" is 1.
TEST_F(CoordinatesTest, OptionLettersIgnoreCase)
{
    struct Case
    {
        const char* text;
        const char* letters;
        bool ok;
        int index;
    };
    // Only the first letter of the text counts, so "yes" finds Y at 0. Empty text succeeds but
    // leaves the index alone, so the value set beforehand stands as the default; "x" leaves it
    // alone too but fails.
    const Case cases[] = {{"n", "YN", true, 1},  {"N", "YN", true, 1}, {"yes", "YN", true, 0},
                          {"x", "YN", false, 9}, {"", "YN", true, 9},  {"A", "ACDP", true, 0},
                          {"p", "ACDP", true, 3}};
    for (const Case& c : cases)
    {
        int index = 9;
        EXPECT_EQ(view->ParseOption(c.text, c.letters, &index) != FALSE, c.ok) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }
}
} // namespace
