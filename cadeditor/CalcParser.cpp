/*
 * Evaluates a typed formula in one pass, computing values while it reads, with no tree built.
 * Expression calls Term, then PowerLevel, Remainder, Postfix and Primary, from the loosest binding
 * to the tightest; Primary goes back to Expression for brackets, assignments and function
 * arguments. They share the current token: Primary fetches its own first token, and the levels
 * from Postfix up return with the token after their operand current, which the caller tests for an
 * operator. Errors leave as exceptions that Evaluate turns into a message box. Variables and
 * answers last from one evaluation to the next, while the scanner state starts afresh.
 */
#include "cadeditor/CalcParser.h"

#include "cadeditor/CalcParserExceptions.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <vector>

namespace
{
// In alphabetical order; function names are upper case only.
const char* const kFunctions[] = {"ABS", "ACOS", "ANS",  "ASIN", "ATAN", "COS", "COSH",    "DEG",
                                  "EXP", "LN",   "LOG",  "LOGN", "NAP",  "NCP", "PRODUCT", "RAD",
                                  "SIN", "SINH", "SQRT", "SUM",  "TAN",  "TANH"};

// Function reads exactly this many arguments. A name not listed here takes one, so a new function
// needs its count here, its name in kFunctions and a branch in Function.
int ArgumentCount(const std::string& name)
{
    if (name == "LOGN" || name == "NAP" || name == "NCP")
        return 2;
    if (name == "PRODUCT" || name == "SUM")
        return 4;
    return 1;
}

// The binary search relies on the sorted table; an entry out of order can be missed, and its name
// is then read as a variable.
bool IsFunction(const std::string& name)
{
    return std::binary_search(std::begin(kFunctions), std::end(kFunctions), name,
                              [](const std::string& a, const std::string& b) { return a < b; });
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsWhole(double v)
{
    return std::floor(v) == v;
}

// The degree sign is the single byte B0 in Latin-1 and the pair C2 B0 in UTF-8; NextToken takes
// both.
constexpr unsigned char kDegreeSign = 0xB0;
constexpr unsigned char kUtf8Lead = 0xC2;
} // namespace

// The groups are told apart by type, and the error's position is not part of the text: 1/0 gives
// Mathematic error 2001 : Division by 0.
std::string CalcParserErrorText(const CVCalcParserException& e)
{
    const char* format = nullptr;
    if (dynamic_cast<const CSyntaxException*>(&e))
        format = "Syntax error %d : %s";
    else if (dynamic_cast<const CMathematicException*>(&e))
        format = "Mathematic error %d : %s";
    else if (dynamic_cast<const CFunctionException*>(&e))
        format = "Function error %d : %s";
    else if (dynamic_cast<const CParameterException*>(&e))
        format = "Parameter error %d : %s";
    else if (dynamic_cast<const CVariableException*>(&e))
        format = "Variable error %d : %s";
    else if (dynamic_cast<const CDomainException*>(&e))
        format = "Domain error %d : %s";
    else if (dynamic_cast<const CParserException*>(&e))
        format = "Parser error %d : %s";
    else
        return "Unknown parser internal error";
    CString text;
    text.Format(format, e.GetCode(), e.GetMessage().c_str());
    return text.GetString();
}

CCalcParser::CCalcParser()
{
    m_variables["E"] = kE;
    m_variables["PI"] = kPi;
}

bool CCalcParser::Evaluate(const char* expression, double& result)
{
    if (!expression || !*expression)
        return false;
    std::string error;
    try
    {
        // A throw skips the assignment, which is what keeps the caller's result unchanged.
        result = EvaluateOrThrow(expression);
        return true;
    }
    catch (const CVCalcParserException& e)
    {
        error = CalcParserErrorText(e);
    }
    catch (...)
    {
        error = "Unknown parser internal error";
    }
    AfxMessageBox((std::string(expression) + "\n\n" + error).c_str(), MB_ICONERROR);
    return false;
}

// Evaluates into a local first, so a refused text leaves the result alone. The checks read the
// scanner state that Evaluate left behind: 10,20 stops at the comma and gives 10, 12abc is refused
// at the a, and EXP(1000) is refused as infinite.
bool CCalcParser::EvaluateWhole(const char* expression, double& result)
{
    double value = 0.0;
    if (!Evaluate(expression, value))
        return false;
    std::string error;
    const size_t unread = UnreadFrom();
    // A comma ends the value: steps that take a number or a point try the number first.
    if (unread < m_text.size() && m_text[unread] != ',')
        error = CalcParserErrorText(
            CUnexpectedCharacterException(static_cast<std::int32_t>(unread), std::string(1, m_text[unread])));
    else if (!std::isfinite(value))
        error = CalcParserErrorText(CParameterOutOfRangeException(static_cast<std::int32_t>(m_text.size())));
    if (!error.empty())
    {
        AfxMessageBox((std::string(expression) + "\n\n" + error).c_str(), MB_ICONERROR);
        return false;
    }
    result = value;
    return true;
}

// Gives the text's size when nothing is left. In 5; the final semicolon counts as read, while 5;3
// gives 1, the index of the semicolon.
size_t CCalcParser::UnreadFrom() const
{
    // A token other than the end was read but not used.
    size_t from = m_token == Token::End ? m_pos : m_tokenStart;
    if (m_token == Token::End && m_tokenStart < m_text.size() &&
        (m_text[m_tokenStart] == ';' || m_text[m_tokenStart] == '\0'))
        from = m_tokenStart;
    // Blanks alone are nothing left over; after a ';' anything is.
    size_t i = from;
    while (i < m_text.size() && IsSpace(static_cast<unsigned char>(m_text[i])))
        ++i;
    if (i >= m_text.size())
        return m_text.size();
    if (m_text[i] == ';' && i + 1 >= m_text.size())
        return m_text.size();
    return i;
}

// Starts with no token current, since Primary fetches the first one. The answer is stored after
// the evaluation, so ANS(1) inside the formula still means the one before; a throw stores none.
double CCalcParser::EvaluateOrThrow(const std::string& expression)
{
    m_text = expression;
    m_pos = 0;
    m_tokenStart = 0;
    m_end = false;
    m_token = Token::End;
    m_name.clear();
    m_number = 0.0;
    const double value = Expression();
    m_answers.emplace_front(expression, value);
    if (m_answers.size() > kMaxAnswers)
        m_answers.pop_back();
    return value;
}

// Skips blanks and leaves the next token's kind in m_token, with m_number or m_name filled for
// numbers and names, and m_pos behind it. At the end of the text it keeps giving End, and
// m_tokenStart stays on the last token read.
void CCalcParser::NextToken()
{
    if (m_text.empty() || m_end)
    {
        m_token = Token::End;
        return;
    }
    while (m_pos < m_text.size() && IsSpace(static_cast<unsigned char>(m_text[m_pos])))
        ++m_pos;
    if (m_pos >= m_text.size())
    {
        m_token = Token::End;
        return;
    }
    const size_t start = m_pos;
    m_tokenStart = start;
    // Unsigned, because the degree sign's byte would be negative in a signed char and match no
    // case.
    const auto c = static_cast<unsigned char>(m_text[m_pos++]);
    if (m_pos >= m_text.size())
        m_end = true;
    switch (c)
    {
    case '\0':
    case ';':
        m_token = Token::End;
        return;
    case '!':
        m_token = Token::Factorial;
        return;
    case '%':
        m_token = Token::Percent;
        return;
    case '(':
        m_token = Token::Open;
        return;
    case ')':
        m_token = Token::Close;
        return;
    case '*':
        m_token = Token::Times;
        return;
    case '+':
        m_token = Token::Plus;
        return;
    case ',':
        m_token = Token::Comma;
        return;
    case '-':
        m_token = Token::Minus;
        return;
    case '/':
        m_token = Token::Divide;
        return;
    case '=':
        m_token = Token::Assign;
        return;
    case '^':
        m_token = Token::Power;
        return;
    case kDegreeSign:
        m_token = Token::Degree;
        return;
    default:
        break;
    }
    // The degree sign typed in a UTF-8 text.
    if (c == kUtf8Lead && m_pos < m_text.size() && static_cast<unsigned char>(m_text[m_pos]) == kDegreeSign)
    {
        ++m_pos;
        m_end = m_pos >= m_text.size();
        m_token = Token::Degree;
        return;
    }
    if (IsDigit(c) || c == '.')
    {
        // No exponent is read: 2E3 gives the number 2 and then the name E3. A second point throws,
        // as in 1.2.3.
        size_t end = start;
        int points = 0;
        while (end < m_text.size() &&
               (IsDigit(static_cast<unsigned char>(m_text[end])) || m_text[end] == '.'))
        {
            if (m_text[end] == '.' && ++points > 1)
            {
                m_pos = end + 1;
                throw CDigitExpectedException(Position());
            }
            ++end;
        }
        m_pos = end;
        m_end = m_pos >= m_text.size();
        double value = 0.0;
        const auto [p, ec] = std::from_chars(m_text.data() + start, m_text.data() + end, value);
        if (ec == std::errc::result_out_of_range)
        {
            // Past the range: too big with a non-zero digit before the point, else too small.
            const auto point = std::find(m_text.begin() + start, m_text.begin() + end, '.');
            value =
                std::any_of(m_text.begin() + start, point, [](char d) { return d != '0'; }) ? HUGE_VAL : 0.0;
        }
        m_number = ec == std::errc() || ec == std::errc::result_out_of_range ? value : 0.0; // "." alone is 0
        (void)p;
        m_token = Token::Number;
        return;
    }
    if (IsLetter(c) || c == '_')
    {
        size_t end = start;
        while (end < m_text.size() &&
               (IsLetter(static_cast<unsigned char>(m_text[end])) ||
                IsDigit(static_cast<unsigned char>(m_text[end])) || m_text[end] == '_'))
            ++end;
        m_pos = end;
        m_end = m_pos >= m_text.size();
        m_name = m_text.substr(start, end - start);
        m_token = Token::Name;
        return;
    }
    m_token = Token::End;
    throw CUnexpectedCharacterException(Position(), std::string(1, static_cast<char>(c)));
}

// Works from left to right: 7-2-1 is 4. An equals sign left over here follows something that is
// not a bare name, as in 3=4, since Primary takes the one behind a name.
double CCalcParser::Expression()
{
    double v = Term();
    while (m_token == Token::Plus || m_token == Token::Minus)
    {
        const bool add = m_token == Token::Plus;
        const double r = Term();
        v = add ? v + r : v - r;
    }
    if (m_token == Token::Assign)
        throw CLiteralAssignationException(Position());
    return v;
}

double CCalcParser::Term()
{
    double v = PowerLevel();
    while (m_token == Token::Times || m_token == Token::Divide)
    {
        const bool times = m_token == Token::Times;
        const double r = PowerLevel();
        if (times)
            v *= r;
        else if (r == 0.0)
            throw CDivisionByZeroException(Position());
        else
            v /= r;
    }
    return v;
}

// The right side is read by this same level, so powers group from the right: 2^3^2 is 2^9, 512.
// The operands come from Remainder, so % binds tighter than ^, and 2^7%4 is 2^3, 8.
double CCalcParser::PowerLevel()
{
    double v = Remainder();
    while (m_token == Token::Power)
    {
        const double r = PowerLevel();
        v = v == 0.0 && r == 0.0 ? 1.0 : std::pow(v, r);
    }
    return v;
}

// The right side is a whole PowerLevel, so 7%2^2 is 7%4, 3, and 10%7%2 is 10%1, 0. The result
// takes the sign of the left side, as std::fmod gives it: -7%4 is -3.
double CCalcParser::Remainder()
{
    double v = Postfix();
    while (m_token == Token::Percent)
    {
        const double r = PowerLevel();
        if (r == 0.0)
            throw CDivisionByZeroException(Position());
        v = std::fmod(v, r);
    }
    return v;
}

// Applies the signs behind an operand in turn: 3!! is 720, and 180 with a degree sign is pi. A
// number's own token is still current here and must be passed; the other operands have already
// moved on.
double CCalcParser::Postfix()
{
    const Value primary = Primary();
    double v = primary.value;
    if (primary.numberCurrent)
    {
        // Numbers that follow a number are passed over.
        do
            NextToken();
        while (m_token == Token::Number);
    }
    while (m_token == Token::Factorial || m_token == Token::Degree)
    {
        v = m_token == Token::Factorial ? Factorial(v) : v * kPi / 180.0;
        NextToken();
    }
    return v;
}

// numberCurrent tells Postfix whether it still has to step past the operand. A sign belongs to the
// operand, so -2^2 is (-2)^2, 4.
CCalcParser::Value CCalcParser::Primary()
{
    NextToken();
    switch (m_token)
    {
    case Token::Number:
        return {m_number, true};
    case Token::Open:
    {
        const double v = Expression();
        if (m_token != Token::Close)
            throw CClosingParenthesisExpectedException(Position());
        NextToken();
        return {v, false};
    }
    case Token::Plus:
        return Primary();
    case Token::Minus:
    {
        const Value p = Primary();
        return {-p.value, p.numberCurrent};
    }
    case Token::Name:
    {
        const std::string name = m_name;
        // Checked first, so a function name can never be a variable: SIN=3 throws in Function.
        if (IsFunction(name))
            return {Function(name), false};
        NextToken();
        if (m_token == Token::Open)
            throw CImplicitMultiplicationException(Position());
        if (m_token == Token::Assign)
        {
            if (name == "PI" || name == "E")
                throw CConstantAssignationException(Position(), name);
            // Takes the rest of the expression: A=2+3*4 stores 14, and A=B=3 sets both names. The
            // variable is set at once and stays set if a later part throws.
            const double v = Expression();
            m_variables[name] = v;
            return {v, false};
        }
        const auto it = m_variables.find(name);
        if (it == m_variables.end())
            throw CUndefinedVariableException(Position(), name);
        return {it->second, false};
    }
    default:
        throw CMathematicExpressionExpectedException(Position());
    }
}

// Arguments are full expressions. Each Expression call fetches its own first token, which steps
// over the bracket or comma before it; the closing bracket is passed before the function is worked
// out.
double CCalcParser::Function(const std::string& name)
{
    NextToken();
    if (m_token != Token::Open)
        throw CIllegalUseOfFonctionNameException(Position(), name);
    const int count = ArgumentCount(name);
    std::vector<double> a;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0 && m_token != Token::Comma)
            throw CTooFewParametersException(Position());
        a.push_back(Expression());
    }
    if (m_token == Token::Comma)
        throw CTooManyParametersException(Position());
    if (m_token != Token::Close)
        throw CClosingParenthesisExpectedException(Position());
    NextToken();

    const double x = a[0];
    // SIN, COS and TAN take degrees, and ASIN, ACOS and ATAN return them: SIN(30) is 0.5 and
    // ATAN(1) is 45. The hyperbolic functions take plain numbers.
    const double toRad = kPi / 180.0, toDeg = 180.0 / kPi;
    auto positive = [&](double v)
    {
        if (v < 0)
            throw CMathParameterMustBePositiveException(Position());
    };
    auto unit = [&](double v)
    {
        if (v < -1.0 || v > 1.0)
            throw CParameterOutOfRangeException(Position());
    };
    if (name == "ABS")
        return std::fabs(x);
    if (name == "ACOS")
        return unit(x), std::acos(x) * toDeg;
    if (name == "ANS")
        return Answer(x);
    if (name == "ASIN")
        return unit(x), std::asin(x) * toDeg;
    if (name == "ATAN")
        return std::atan(x) * toDeg;
    if (name == "COS")
        return std::cos(x * toRad);
    if (name == "COSH")
        return std::cosh(x);
    if (name == "DEG")
        return x * toDeg;
    if (name == "EXP")
        return std::exp(x);
    if (name == "LN")
        return positive(x), std::log(x);
    if (name == "LOG")
        return positive(x), std::log10(x);
    if (name == "LOGN")
    {
        // The value comes first and the base second: LOGN(8,2) is 3.
        positive(x);
        if (a[1] == 0.0)
            throw CDivisionByZeroException(Position());
        positive(a[1]);
        return std::log(x) / std::log(a[1]);
    }
    if (name == "NAP" || name == "NCP")
    {
        const double n = a[0], p = a[1];
        if (n < 0)
            throw CNMustBePositiveException(Position());
        if (p < 0)
            throw CPMustBePositiveException(Position());
        if (!IsWhole(n) || !IsWhole(p))
            throw CMathParameterMustBeAnIntegerException(Position());
        if (n < p)
            throw CPMustBeSmallerThanNException(Position());
        // The checks above keep n - p whole and not negative, as Factorial demands. For 5 and 2,
        // 120/6 is 20 for NAP, and 20/2 is 10 for NCP.
        const double arrangements = Factorial(n) / Factorial(n - p);
        return name == "NAP" ? arrangements : arrangements / Factorial(p);
    }
    if (name == "PRODUCT")
        throw CFunctionNotSupportedException(Position(), "product");
    if (name == "RAD")
        return x * toRad;
    if (name == "SIN")
        return std::sin(x * toRad);
    if (name == "SINH")
        return std::sinh(x);
    if (name == "SQRT")
        return positive(x), std::sqrt(x);
    if (name == "SUM")
        throw CFunctionNotSupportedException(Position(), "sum");
    if (name == "TAN")
        return std::tan(x * toRad);
    if (name == "TANH")
        return std::tanh(x);
    // Reached only when a name stands in kFunctions without a branch above.
    throw CUnknownFunctionCalledException(Position(), name);
}

// Starts at v and multiplies down to 2: 5 gives 5*4*3*2, 120; 0 and 1 both give 1.
double CCalcParser::Factorial(double v) const
{
    if (v < 0)
        throw CFactorialDefForPositiveIntsException(Position());
    if (!IsWhole(v))
        throw CMathParameterMustBeAnIntegerException(Position());
    double result = v == 0.0 ? 1.0 : v;
    // Past 170 the product is infinite: stop there instead of counting down a huge value.
    for (double k = v - 1; k >= 2 && std::isfinite(result); --k)
        result *= k;
    return result;
}

// The newest answer is number 1. The tests run on the double, so the cast below sees a whole
// number from 1 to the count of answers kept.
double CCalcParser::Answer(double n) const
{
    if (n - 1 < 0)
        throw CDomParameterMustBePositiveException(Position());
    if (!IsWhole(n))
        throw CDomParameterMustBeAnIntegerException(Position());
    if (n > static_cast<double>(m_answers.size()))
        throw CAnswerRequestedNotFoundException(Position());
    return m_answers[static_cast<size_t>(n) - 1].second;
}
