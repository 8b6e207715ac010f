#pragma once
// The expression parser of the command lines: a recursive-descent evaluator over a one-token
// scanner, with variables and the history of answers of its view.
#include "platform/afx/String.h"

#include <deque>
#include <map>
#include <string>
#include <utility>

class CCalcParser
{
public:
    static constexpr double kPi = 3.141592653589793;
    static constexpr double kE = 2.718281828459045;
    // The answers kept: ANS(n) reaches this many of the newest, older ones are dropped.
    static constexpr size_t kMaxAnswers = 1000;

    CCalcParser();

    // False for an empty text, silently; on an error the message box shows the expression and
    // the error text, and the result is left as it was.
    bool Evaluate(const char* expression, double& result);
    // The evaluation itself: throws the parser's errors; a success goes into the history,
    // which keeps the kMaxAnswers newest.
    double EvaluateOrThrow(const std::string& expression);
    // As Evaluate, for a value typed alone: text the expression leaves unread ("1e400" stops
    // after the 1; a comma may follow) and a result past the range of doubles are refused with
    // the message box too.
    bool EvaluateWhole(const char* expression, double& result);

    const std::map<std::string, double>& Variables() const { return m_variables; }
    const std::deque<std::pair<std::string, double>>& Answers() const { return m_answers; }

private:
    enum class Token
    {
        Number,
        Name,
        End,
        Factorial,
        Percent,
        Open,
        Close,
        Times,
        Plus,
        Comma,
        Minus,
        Divide,
        Assign,
        Power,
        Degree,
    };
    struct Value
    {
        double value;
        bool numberCurrent; // a number primary leaves its token current
    };

    void NextToken();
    double Expression();
    double Term();
    double PowerLevel();
    double Remainder();
    double Postfix();
    Value Primary();
    double Function(const std::string& name);
    double Factorial(double v) const;
    double Answer(double n) const;
    int Position() const { return static_cast<int>(m_pos); }

    // Where the expression stopped reading: the start of the current token, or past a ';'.
    size_t UnreadFrom() const;

    std::string m_text;
    size_t m_pos = 0;
    size_t m_tokenStart = 0;
    bool m_end = false;
    Token m_token = Token::End;
    std::string m_name;
    double m_number = 0.0;
    std::map<std::string, double> m_variables;
    std::deque<std::pair<std::string, double>> m_answers;
};
