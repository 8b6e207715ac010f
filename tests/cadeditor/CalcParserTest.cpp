/*
 * Runs expressions through CCalcParser and checks values, error codes, message boxes and what a
 * parser remembers. EvaluateOrThrow reports a failure as an exception with a code, while Evaluate
 * shows it in a message box, returns false and leaves the result alone. The table tests use a new
 * parser for each case, so no variable or answer leaks into the next one. The last two tests keep
 * one parser, because its memory is their subject.
 */
#include "cadeditor/CalcParser.h"
#include "cadeditor/CalcParserExceptions.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
struct ValueCase
{
    const char* text;
    double value;
};

// The values fix the precedence rules. Division runs from the left, so 8/4/2 is 1, but powers run
// from the right, so 2^3^2 is 2^9 = 512. % shares the level of ^: 7%2^2 is 7%4 = 3, and 2^3%2 is
// 2^1 = 2. A leading minus binds tighter than the power, so -2^2 is 4.
TEST(CalcParser, Values)
{
    // The trigonometric functions work in degrees, while the degree sign, accepted as one byte or
    // as UTF-8, turns a number into radians. Text after a complete expression can be ignored:
    // "2;3", "2)" and "1e5" give 2, 2 and 1. LOGN takes the base second.
    const ValueCase cases[] = {
        {"8/4/2", 1},
        {"8/2*4", 16},
        {"2^3^2", 512},
        {"-2^2", 4},
        {"2^-2", 0.25},
        {"0^0", 1},
        {"7%2^2", 3},
        {"2^3%2", 2},
        {"-7%3", -1},
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"3!", 6},
        {"0!", 1},
        {"3 2!", 6},
        {"2 3", 2},
        {"90\xB0", 1.5707963267948966},
        {"90\xC2\xB0", 1.5707963267948966},
        {"ATAN(1)", 45},
        {"LOGN(8,2)", 3},
        {"NCP(5,2)", 10},
        {"NAP(5,2)", 20},
        {"NCP(5,5)", 1},
        {"2;3", 2},
        {"2)", 2},
        {"1e5", 1},
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        {"  +4  ", 4},
        {"--3", 3},
        {"DEG(PI)", 180},
        {"RAD(180)", 3.141592653589793},
        {"ABS(-2.5)", 2.5},
        {"SQRT(16)", 4},
        {"LOG(1000)", 3},
        {"EXP(0)", 1},
        {"COS(60)", 0.5},
        {"TAN(45)", 1},
        {"ASIN(1)", 90},
        {"ACOS(1)", 0},
        {"COSH(0)", 1},
        {"SINH(0)", 0},
        {"TANH(0)", 0},
    };
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        CCalcParser parser;
        EXPECT_NEAR(parser.EvaluateOrThrow(c.text), c.value, 1e-12);
    }
    CCalcParser parser;
    EXPECT_NEAR(parser.EvaluateOrThrow("SIN(30)"), 0.5, 1e-15);
    // The limit is returned as a value here, whereas LN(-1) is error 2007 in the next test.
    EXPECT_EQ(parser.EvaluateOrThrow("LN(0)"), -HUGE_VAL) << "0 is accepted";
    // 170! is the last factorial that fits a double. Beyond it the result is infinity, not an
    // error.
    EXPECT_TRUE(std::isinf(parser.EvaluateOrThrow("171!")));
    // Finite because the exponent is not read, as with "1e5" above.
    EXPECT_TRUE(std::isinf(parser.EvaluateOrThrow("1e300")) == false);
    // The argument exceeds the range of a 64-bit integer, and multiplying factor by factor up to
    // it would not end in any useful time.
    EXPECT_TRUE(std::isinf(parser.EvaluateOrThrow("100000000000000000000!")));
}

// Where shown is null, the code and the number of boxes are still checked, but not the wording.
struct ErrorCase
{
    const char* text;
    int code;
    const char* shown; // the text of the message box after the expression, or null
};

TEST(CalcParser, Errors)
{
    // Some rows fix which check comes first: SUM(1,2) reports too few parameters, and only with
    // four does SUM report that it is not supported. Function names are case-sensitive, so sin(30)
    // is not taken as the function SIN.
    const ErrorCase cases[] = {
        {"5%0", 2001, "Mathematic error 2001 : Division by 0"},
        {"1/0", 2001, nullptr},
        {"2.5!", 2008, "Mathematic error 2008 : Parameter must be an integer"},
        {"-3!", 2005, nullptr},
        {"sin(30)", 3002, "Function error 3002 : Implicit multiplication not supported"},
        {"ABS 1", 3003, "Function error 3003 : Illegal use of function name ('ABS')"},
        {"ABS(1,2)", 4002, "Parameter error 4002 : Too many parameters. ')' expected"},
        {"ABS(1", 1003, "Syntax error 1003 : ')' expected"},
        {"LOGN(8)", 4001, "Parameter error 4001 : Too few parameters. ',' expected"},
        {"LOGN(8,0)", 2001, nullptr},
        {"LOGN(-8,2)", 2007, nullptr},
        {"LOGN(8,-2)", 2007, nullptr},
        {"NCP(2,5)", 2004, "Mathematic error 2004 : 'p' must be smaller than 'n'"},
        {"NCP(-2,1)", 2002, nullptr},
        {"NCP(2,-1)", 2003, nullptr},
        {"NAP(2.5,1)", 2008, nullptr},
        {"SUM(1,2,3,4)", 9001, "Parser error 9001 : Warning: Function not supported yet ('sum')"},
        {"PRODUCT(1,2,3,4)", 9001, "Parser error 9001 : Warning: Function not supported yet ('product')"},
        {"SUM(1,2)", 4001, nullptr},
        {"PI=3", 5001, "Variable error 5001 : Cannot assign a constant ('PI')"},
        {"E=3", 5001, nullptr},
        {"2=3", 5002, "Variable error 5002 : Cannot assign a literal"},
        {"NEVER", 5003, "Variable error 5003 : Undefined variable 'NEVER'"},
        {"ANS(1)", 6001, "Domain error 6001 : The answer requested was not found"},
        {"ANS(0)", 6002, "Domain error 6002 : The answer requested was not found"},
        {"ANS(1.5)", 6003, nullptr},
        {"1.2.3", 1002, "Syntax error 1002 : Digit expected"},
        {"2#3", 1001, "Syntax error 1001 : Unexpected character '#'"},
        {"   ", 1004, "Syntax error 1004 : Mathematic expression expected"},
        {"2+", 1004, nullptr},
        {"()", 1004, nullptr},
        {"ACOS(2)", 2006, "Mathematic error 2006 : Parameter out of range"},
        {"ASIN(-2)", 2006, nullptr},
        {"SQRT(-1)", 2007, "Mathematic error 2007 : Parameter must be positive"},
        {"LN(-1)", 2007, nullptr},
        {"LOG(-1)", 2007, nullptr},
    };
    std::vector<CString> shown;
    // The handler is global and refers to locals of this test, so it has to be removed before the
    // test returns.
    SetMessageBoxHandler(
        [&](const CString& text, UINT type)
        {
            EXPECT_EQ(type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
            shown.push_back(text);
            return IDOK;
        });
    for (const ErrorCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        CCalcParser parser;
        try
        {
            parser.EvaluateOrThrow(c.text);
            ADD_FAILURE() << "no error";
        }
        catch (const CVCalcParserException& e)
        {
            // Caught through the base class, so one handler serves all the error types. The code
            // tells them apart.
            EXPECT_EQ(e.GetCode(), c.code);
        }
        EXPECT_TRUE(parser.Answers().empty()) << "a failed expression adds no answer";
        // Drops anything recorded so far, so the count below belongs to Evaluate alone.
        shown.clear();
        // 42 is a marker: if it is still there afterwards, the failed call has not written to
        // result.
        double result = 42;
        EXPECT_FALSE(parser.Evaluate(c.text, result));
        EXPECT_EQ(result, 42) << "the result is left as it was";
        ASSERT_EQ(shown.size(), 1u);
        if (c.shown)
        {
            // The box shows the expression as typed, a blank line and then the message, as in
            // "5%0", an empty line and "Mathematic error 2001 : Division by 0".
            EXPECT_STREQ(shown[0], (std::string(c.text) + "\n\n" + c.shown).c_str());
        }
    }
    shown.clear();
    CCalcParser parser;
    double result = 42;
    // The empty text also returns false, but silently, unlike the three blanks in the table, which
    // raise error 1004.
    EXPECT_FALSE(parser.Evaluate("", result));
    EXPECT_TRUE(shown.empty()) << "an empty text shows nothing";
    SetMessageBoxHandler({});
}

TEST(CalcParser, VariablesAndAnswersLastWithTheParser)
{
    CCalcParser parser;
    double v = 0;
    ASSERT_TRUE(parser.Evaluate("X=5", v));
    EXPECT_EQ(v, 5);
    ASSERT_TRUE(parser.Evaluate("X*2", v));
    EXPECT_EQ(v, 10);
    // The assignment takes place inside the sum: Y becomes 3 and the whole gives 2 + 3 = 5.
    ASSERT_TRUE(parser.Evaluate("2+Y=3", v));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(parser.Variables().at("Y"), 3);
    EXPECT_EQ(parser.EvaluateOrThrow("ANS(1)"), 5);
    // ANS(1) has itself been stored as an answer, so the history now reads 5, 5, 10, 5 from the
    // newest, and the third is 10.
    EXPECT_EQ(parser.EvaluateOrThrow("ANS(3)"), 10) << "the newest answer first";
    EXPECT_EQ(parser.EvaluateOrThrow("x_1=PI"), CCalcParser::kPi);
    EXPECT_THROW(parser.EvaluateOrThrow("X_1"), CUndefinedVariableException) << "names are case-sensitive";
    // An assignment inside an expression that fails later stays made.
    EXPECT_THROW(parser.EvaluateOrThrow("Z=4+1/0"), CDivisionByZeroException);
    // W gets its value in the parentheses before the division fails, and nothing takes it back.
    EXPECT_THROW(parser.EvaluateOrThrow("(W=2)/0"), CDivisionByZeroException);
    EXPECT_EQ(parser.Variables().at("W"), 2);
    const size_t answers = parser.Answers().size();
    EXPECT_THROW(parser.EvaluateOrThrow("W/0"), CDivisionByZeroException);
    EXPECT_EQ(parser.Answers().size(), answers);
    // Each entry pairs the text with its value. Only failures followed x_1=PI, so it is still the
    // newest.
    EXPECT_EQ(parser.Answers().front().first, "x_1=PI");
}

// The history keeps the newest kMaxAnswers: ANS reaches the oldest kept one, not one beyond.
TEST(CalcParser, HistoryKeepsTheAnswersAnsCanReach)
{
    CCalcParser parser;
    const int n = static_cast<int>(CCalcParser::kMaxAnswers);
    // After the loop the parser holds the answers 501 to n + 500. The first 500 have been pushed
    // out.
    for (int i = 1; i <= n + 500; ++i)
        parser.EvaluateOrThrow(std::to_string(i));
    EXPECT_EQ(parser.Answers().size(), CCalcParser::kMaxAnswers);
    EXPECT_EQ(parser.EvaluateOrThrow("ANS(1)"), n + 500);
    // ANS(1) itself became the newest answer: the oldest kept is now the 502nd typed.
    EXPECT_EQ(parser.EvaluateOrThrow("ANS(" + std::to_string(n) + ")"), 502);
    // One past the limit fails however often the history has moved on, since it holds at most n
    // entries.
    EXPECT_THROW(parser.EvaluateOrThrow("ANS(" + std::to_string(n + 1) + ")"),
                 CAnswerRequestedNotFoundException);
}
} // namespace
