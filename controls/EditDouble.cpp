/*
 * Turns typed, pasted and stepped text into numbers and back for the real-number fields. The text
 * itself is the only store of the value: reading parses it, setting rewrites it, and a change of
 * it is reported through SendNotify. CEditReal holds the parsing, filtering, stepping and colours;
 * CEditDouble works on the plain number, while CEditDoubleUM converts between millimetres and the
 * display unit on the way in and out.
 */
#include "controls/EditDouble.h"

#include "core/DialUnitaMisura.h"
#include "core/Globals.h"

#include <QEvent>
#include <QFocusEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// The unit helper is made at start-up; before that (and in tools without it) lengths are
// millimetres, the helper's own default unit.
bool IsInch()
{
    return g_pUnitHelper && g_pUnitHelper->IsInch();
}
double ToMM(double v)
{
    return g_pUnitHelper ? g_pUnitHelper->ToMM(v) : v;
}
double FromMM(double mm)
{
    return g_pUnitHelper ? g_pUnitHelper->FromMM(mm) : mm;
}
CString FormatValue(double mm)
{
    if (g_pUnitHelper)
        return g_pUnitHelper->FormatValue(mm);
    CString s;
    s.Format("%.2lf", mm);
    return s;
}

char MeasureDecimalSeparator()
{
    // Prints zero in the C locale in force, which atof follows too, so the character after the
    // first digit is the separator ReadNumber can parse.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", 0.0);
    return buffer[1];
}
} // namespace

CEditReal::CEditReal(QWidget* parent, bool positive)
    : CNotifyEdit(parent), m_cDecimalSeparator(MeasureDecimalSeparator()), m_bPositive(positive)
{
    // Every change of the text, typed or set, is reported (the edit's change notification).
    connect(this, &QLineEdit::textChanged, this, [this] { SendNotify(); });
}

void CEditReal::SetRedText(BOOL flag)
{
    m_bRedText = flag;
    UpdateColors();
    repaint();
}

double CEditReal::ReadNumber() const
{
    CString text = GetWindowText();
    if (m_cDecimalSeparator != ',')
        text.Replace(',', m_cDecimalSeparator);
    // atof stops at the first character that does not fit: with a point as separator, "1.2.3"
    // reads 1.2.
    return std::atof(text);
}

void CEditReal::WriteNumber(double value, int decimals)
{
    CString format;
    format.Format("%%.%ilf", std::max(decimals, 0));
    CString text;
    text.Format(format, value);
    SetWindowText(text);
}

CEditReal::Steps CEditReal::StepsFor(bool inch)
{
    if (inch)
        return {0.05, 0.025, 0.1};
    return {1.0, 0.5, 2.5};
}

// Steps by 1% of the value for an arrow key and 10% for a page key, but by no less than the fixed
// step. In millimetres Up takes 30 to 30.5, as 0.3 is below 0.5, and 200 to 202, while -200 goes
// to -199.5. Near zero both kinds of key use the zero step, so 0 goes to 1.
double CEditReal::Step(int key, double v, bool inch) const
{
    const Steps s = StepsFor(inch);
    const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
    const bool page = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    double result;
    if (std::fabs(v) < 0.0001)
        result = up ? s.zero : -s.zero;
    else
    {
        // Signed comparison: a negative value never takes the proportional step.
        const double proportional = (page ? 0.1 : 0.01) * v;
        const double fixed = page ? s.big : s.small;
        const double step = std::fabs(proportional > fixed ? proportional : fixed);
        result = up ? v + step : v - step;
    }
    // Down from 0.3 mm would give -0.2; a positive field stops at 0.
    if (m_bPositive && result < 0)
        result = 0;
    return result;
}

bool CEditReal::FilterChar(char32_t ch)
{
    // A comma counts as the point: it goes in as typed and reads back as the separator.
    const char32_t tested = ch == U',' ? U'.' : ch;
    if (tested >= U'0' && tested <= U'9')
        return true;
    if (tested == static_cast<char32_t>(static_cast<unsigned char>(m_cDecimalSeparator)))
        return true;
    return tested == U'-' && !m_bPositive;
}

void CEditReal::CleanPastedText()
{
    const CString text = GetWindowText();
    CString kept;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        char ch = text[i];
        // A pasted decimal comma is the separator, as a typed one is: "1,5" is 1.5.
        if (ch == ',')
            ch = m_cDecimalSeparator;
        const unsigned char u = static_cast<unsigned char>(ch);
        if ((ch >= '0' && ch <= '9') || u < 32 || ch == m_cDecimalSeparator || (ch == '-' && !m_bPositive))
            kept += ch;
    }
    // The whole text is replaced, not just the pasted part: with a point as separator, "12,5 mm"
    // becomes "12.5".
    SetWindowText(kept);
}

void CEditReal::focusInEvent(QFocusEvent* event)
{
    SendNotify();
    CNotifyEdit::focusInEvent(event);
}

void CEditReal::focusOutEvent(QFocusEvent* event)
{
    emit Notify1031(nullptr);
    CNotifyEdit::focusOutEvent(event);
}

void CEditReal::changeEvent(QEvent* event)
{
    CNotifyEdit::changeEvent(event);
    // UpdateColors sets the palette, which sends a change event of its own; answering only
    // EnabledChange keeps that from looping.
    if (event->type() == QEvent::EnabledChange)
        UpdateColors();
}

void CEditReal::UpdateColors()
{
    // A disabled edit, or one without a type, keeps the system's colours.
    if (m_nColorType != 0 && isEnabled())
    {
        QPalette pal = palette();
        CtlColor(pal);
        setPalette(pal);
    }
    else
        setPalette(QPalette());
    update();
}

// --- CEditDouble ---

void CEditDouble::SetValue(double value, int decimals)
{
    if (m_bPositive)
        value = std::max(value, 0.0);
    WriteNumber(value, decimals);
    m_nDecimals = decimals;
}

bool CEditDouble::StepKey(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown)
        return false;
    const bool inch = m_bUnitSteps && IsInch();
    // The remembered decimals are used again: after SetValue(1.5, 3), Up shows "2.000" when
    // stepping in millimetres.
    SetValue(Step(key, GetValue(), inch), m_nDecimals);
    // A clamped step can write the same text, as Down does on a positive field showing "0.00", and
    // textChanged is then silent; this call reports the key all the same.
    SendNotify();
    return true;
}

void CEditDouble::AfterPaste()
{
    CleanPastedText();
    SetValue(GetValue(), 2);
}

// --- CEditDoubleUM ---

double CEditDoubleUM::GetValue(BOOL raw) const
{
    double v = ReadNumber();
    if (m_bPositive)
        v = std::fabs(v);
    return raw ? v : ToMM(v);
}

void CEditDoubleUM::SetValue(double value, int decimals, BOOL raw)
{
    // Written as a negated test so that a NaN also becomes 0.
    if (m_bPositive && !(value > 0))
        value = 0;
    // Zero decimals mean 2 here, but in the converted form below they give a whole number.
    if (raw)
        WriteNumber(value, decimals <= 0 ? 2 : decimals);
    else if (decimals < 0)
        SetWindowText(FormatValue(value));
    else
        WriteNumber(FromMM(value), decimals);
}

bool CEditDoubleUM::StepKey(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown)
        return false;
    // Steps of the number as shown, in the display unit.
    const double shown = FromMM(GetValue(FALSE));
    // In inches, Up takes a shown 1 to 1.025, since 1% is below the 0.025 step; SetValue expects
    // millimetres, so 26.035 is passed.
    SetValue(ToMM(Step(key, shown, IsInch())), -1, FALSE);
    SendNotify();
    return true;
}

void CEditDoubleUM::AfterPaste()
{
    CleanPastedText();
    // Reading and writing back through millimetres gives the pasted number the same format as a
    // value set by the program with default decimals.
    SetValue(GetValue(FALSE), -1, FALSE);
}
