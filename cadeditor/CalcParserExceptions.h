/*
 * Carries an error from the depth of the evaluation in CalcParser.cpp up to Evaluate, which
 * catches it by the base class. Macros build the classes: the group macro makes the middle layer,
 * and the two error macros make the concrete ones, which fix group, code and wording, so that a
 * throw passes only a position and, for the named kind, the character or name to quote. The
 * thousands of a code follow its group, from 1 for syntax to 6 for domain, with 9 for the parser
 * itself. EvaluateWhole also builds two of these errors without throwing, just for their text.
 */
#pragma once
// The errors of the expression parser: one base, seven groups and the concrete errors, each
// with its code and message. The group decides the text the user sees.
#include <cstdint>
#include <string>

// Does not derive from std::exception, so a handler for that type lets these errors through; catch
// this class by reference to keep the concrete type for the group test.
class CVCalcParserException
{
public:
    // The position is an offset in bytes. The parser's throws pass how far the scanner has read,
    // so 2# reports 2, just past the character; EvaluateWhole passes the index of the unread
    // character itself.
    CVCalcParserException(std::int32_t code, std::string message, std::int32_t position)
        : m_code(code), m_message(std::move(message)), m_position(position)
    {
    }
    // The dynamic_cast tests in CalcParserErrorText need a polymorphic base, and this is the
    // class's only virtual member.
    virtual ~CVCalcParserException() = default;

    std::int32_t GetCode() const { return m_code; }
    // Returns a copy, which the caller may keep after the exception is gone.
    std::string GetMessage() const { return m_message; }
    // For callers that want to point at the spot; CalcParserErrorText leaves it out of its text.
    std::int32_t GetPosition() const { return m_position; }

private:
    std::int32_t m_code;
    // Holds the wording without the group's prefix. The three domain errors share one wording, so
    // only the code tells them apart.
    std::string m_message;
    std::int32_t m_position;
};

// A group adds no members; it exists to be a distinct type. Inheriting the base's constructor lets
// a concrete error pass its code, message and position straight through. A new group also needs
// its own branch in CalcParserErrorText, or its errors show as an unknown internal error.
#define HOLLAM_CALC_GROUP(Group)                                                                             \
    class Group : public CVCalcParserException                                                               \
    {                                                                                                        \
    public:                                                                                                  \
        using CVCalcParserException::CVCalcParserException;                                                  \
    };

// The groups are siblings, none derived from another, so the order in which CalcParserErrorText
// tests them does not change the outcome.
HOLLAM_CALC_GROUP(CSyntaxException)
HOLLAM_CALC_GROUP(CMathematicException)
HOLLAM_CALC_GROUP(CFunctionException)
HOLLAM_CALC_GROUP(CParameterException)
HOLLAM_CALC_GROUP(CVariableException)
HOLLAM_CALC_GROUP(CDomainException)
HOLLAM_CALC_GROUP(CParserException)
#undef HOLLAM_CALC_GROUP

// A concrete error with a fixed message.
#define HOLLAM_CALC_ERROR(Name, Group, code, message)                                                        \
    class Name : public Group                                                                                \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(std::int32_t position) : Group(code, message, position) {}                             \
    };

// A concrete error whose message names a character or a name.
#define HOLLAM_CALC_ERROR_NAMED(Name, Group, code, before, after)                                            \
    class Name : public Group                                                                                \
    {                                                                                                        \
    public:                                                                                                  \
        Name(std::int32_t position, const std::string& what)                                                 \
            : Group(code, std::string(before) + what + (after), position)                                    \
        {                                                                                                    \
        }                                                                                                    \
    };

HOLLAM_CALC_ERROR_NAMED(CUnexpectedCharacterException, CSyntaxException, 1001, "Unexpected character '", "'")
HOLLAM_CALC_ERROR(CDigitExpectedException, CSyntaxException, 1002, "Digit expected")
HOLLAM_CALC_ERROR(CClosingParenthesisExpectedException, CSyntaxException, 1003, "')' expected")
HOLLAM_CALC_ERROR(CMathematicExpressionExpectedException, CSyntaxException, 1004,
                  "Mathematic expression expected")
HOLLAM_CALC_ERROR(CDivisionByZeroException, CMathematicException, 2001, "Division by 0")
HOLLAM_CALC_ERROR(CNMustBePositiveException, CMathematicException, 2002, "'n' must be positive")
HOLLAM_CALC_ERROR(CPMustBePositiveException, CMathematicException, 2003, "'p' must be positive")
HOLLAM_CALC_ERROR(CPMustBeSmallerThanNException, CMathematicException, 2004, "'p' must be smaller than 'n'")
HOLLAM_CALC_ERROR(CFactorialDefForPositiveIntsException, CMathematicException, 2005,
                  "A factorial is defined for positive integers")
HOLLAM_CALC_ERROR(CParameterOutOfRangeException, CMathematicException, 2006, "Parameter out of range")
HOLLAM_CALC_ERROR(CMathParameterMustBePositiveException, CMathematicException, 2007,
                  "Parameter must be positive")
HOLLAM_CALC_ERROR(CMathParameterMustBeAnIntegerException, CMathematicException, 2008,
                  "Parameter must be an integer")
HOLLAM_CALC_ERROR_NAMED(CUnknownFunctionCalledException, CFunctionException, 3001,
                        "Unknown function called ('", "')")
HOLLAM_CALC_ERROR(CImplicitMultiplicationException, CFunctionException, 3002,
                  "Implicit multiplication not supported")
HOLLAM_CALC_ERROR_NAMED(CIllegalUseOfFonctionNameException, CFunctionException, 3003,
                        "Illegal use of function name ('", "')")
HOLLAM_CALC_ERROR(CTooFewParametersException, CParameterException, 4001, "Too few parameters. ',' expected")
HOLLAM_CALC_ERROR(CTooManyParametersException, CParameterException, 4002, "Too many parameters. ')' expected")
HOLLAM_CALC_ERROR_NAMED(CConstantAssignationException, CVariableException, 5001,
                        "Cannot assign a constant ('", "')")
HOLLAM_CALC_ERROR(CLiteralAssignationException, CVariableException, 5002, "Cannot assign a literal")
HOLLAM_CALC_ERROR_NAMED(CUndefinedVariableException, CVariableException, 5003, "Undefined variable '", "'")
HOLLAM_CALC_ERROR(CAnswerRequestedNotFoundException, CDomainException, 6001,
                  "The answer requested was not found")
HOLLAM_CALC_ERROR(CDomParameterMustBePositiveException, CDomainException, 6002,
                  "The answer requested was not found")
HOLLAM_CALC_ERROR(CDomParameterMustBeAnIntegerException, CDomainException, 6003,
                  "The answer requested was not found")
HOLLAM_CALC_ERROR_NAMED(CFunctionNotSupportedException, CParserException, 9001,
                        "Warning: Function not supported yet ('", "')")

#undef HOLLAM_CALC_ERROR
#undef HOLLAM_CALC_ERROR_NAMED

// The text shown for a caught error: the group's format with the code and the message.
std::string CalcParserErrorText(const CVCalcParserException& e);
