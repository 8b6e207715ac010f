#pragma once
// The real-number edits: CEditDouble and CEditDoublePos hold plain numbers, CEditDoubleUM
// and CEditDoubleUMPos lengths in millimetres shown in the display unit of the unit
// helper. All four filter typed and pasted characters, step with the arrow and page keys,
// take a tint from their colour part and report every change with Notify1031.
#include "controls/ColorCtrl.h"
#include "controls/NotifyEdit.h"

// What the four have in common; not used on its own.
class CEditReal : public CNotifyEdit, public CColorCtrl
{
    Q_OBJECT
public:
    // Stores the flag and repaints at once.
    void SetRedText(BOOL flag);
    char GetDecimalSeparator() const { return m_cDecimalSeparator; }

protected:
    CEditReal(QWidget* parent, bool positive);

    // The number in the text: ',' read as the separator, empty or not a number reads 0.
    double ReadNumber() const;
    void WriteNumber(double value, int decimals);
    // Zero, small and big step of the stepping keys.
    struct Steps
    {
        double zero, small, big;
    };
    static Steps StepsFor(bool inch);
    // The stepped value; the caller writes it.
    double Step(int key, double v, bool inch) const;

    bool FilterChar(char32_t ch) override;
    void AfterChar() override { SendNotify(); }
    bool FiltersPaste() const override { return true; }
    // The pasted text reduced to digits, control characters, '-' when signed and the
    // separator, a decimal comma counted as the separator.
    void CleanPastedText();

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void UpdateColors();
    void ColorsChanged() override { UpdateColors(); }

    char m_cDecimalSeparator;
    bool m_bPositive;
};

class CEditDouble : public CEditReal
{
    Q_OBJECT
public:
    explicit CEditDouble(QWidget* parent = nullptr) : CEditDouble(parent, false) {}

    double GetValue() const { return ReadNumber(); }
    // Writes with "%.<decimals>lf" and remembers the decimals (the positive form writes
    // max(value, 0)).
    void SetValue(double value, int decimals = 2);

    // Inch steps when set and the unit helper shows inches; the owning dialog sets it.
    BOOL m_bUnitSteps = FALSE;

protected:
    CEditDouble(QWidget* parent, bool positive) : CEditReal(parent, positive) {}
    bool StepKey(int key) override;
    void AfterPaste() override;

    int m_nDecimals = 2;
};

class CEditDoublePos : public CEditDouble
{
    Q_OBJECT
public:
    // SetValue writes max(value, 0).
    explicit CEditDoublePos(QWidget* parent = nullptr) : CEditDouble(parent, true) {}
};

class CEditDoubleUM : public CEditReal
{
    Q_OBJECT
public:
    explicit CEditDoubleUM(QWidget* parent = nullptr) : CEditDoubleUM(parent, false) {}

    // Millimetres, unless raw: then the number as it stands.
    double GetValue(BOOL raw = FALSE) const;
    // raw: the number with its decimals (0 or fewer mean 2). Not raw: converted to the
    // display unit, with the unit helper's formatting when decimals are below 0.
    void SetValue(double value, int decimals = -1, BOOL raw = FALSE);

protected:
    CEditDoubleUM(QWidget* parent, bool positive) : CEditReal(parent, positive) {}
    bool StepKey(int key) override;
    void AfterPaste() override;
};

class CEditDoubleUMPos : public CEditDoubleUM
{
    Q_OBJECT
public:
    // GetValue reads the absolute value of the number; SetValue writes a value that is not
    // above 0 as 0.
    explicit CEditDoubleUMPos(QWidget* parent = nullptr) : CEditDoubleUM(parent, true) {}
};
