#pragma once
// The integer edits: CEditInt takes a signed integer, CEditIntPos one of 0 or more. Both
// drop other typed characters silently, clean pasted text and step with the arrow keys
// (1) and the page keys (10).
#include "controls/NotifyEdit.h"

class CEditInt : public CNotifyEdit
{
    Q_OBJECT
public:
    explicit CEditInt(QWidget* parent = nullptr) : CEditInt(parent, false) {}

    int GetValue() const;
    // "%i"; the positive form writes max(value, 0).
    void SetValue(int value);
    long GetLong() const;
    void SetLong(long value);

protected:
    CEditInt(QWidget* parent, bool positive);
    bool StepKey(int key) override;
    bool FilterChar(char32_t ch) override;
    bool FiltersPaste() const override { return true; }
    void AfterPaste() override;

    bool m_bPositive;
};

class CEditIntPos : public CEditInt
{
    Q_OBJECT
public:
    explicit CEditIntPos(QWidget* parent = nullptr) : CEditInt(parent, true) {}
};
