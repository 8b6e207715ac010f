#pragma once
// The property tree rows that own a control of the list window: drop-down list,
// owner-drawn multi-column drop-down list, edit field, push button and embedded list.
// Each item creates its control after it has been inserted (the control needs the tree
// and the value rectangle) and destroys it with itself.
#include "controls/PropertyItem.h"

#include <QPointer>

#include <functional>

class QComboBox;
class QKeyEvent;
class CComboBoxSuper;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// What the in-place kinds share: the control, its focus flag, and the commit rules.
class CPropertyItemControl : public CPropertyItem
{
public:
    ~CPropertyItemControl() override;
    QWidget* GetControl() const { return m_pControl; }
    bool HasControlFocus() const { return m_bHasFocus; }

    void ActivateControl() override;
    void Reposition() override;
    void MoveControl() override;
    void OnCommit() override;
    void DestroyControl() override;

    // The control's focus events and keys; true when the key was handled.
    virtual bool OnControlKey(QKeyEvent* key);
    void OnFocusIn();
    void OnFocusOut();

protected:
    // Sets up a new control: parent, id, font, filter; placed and hidden.
    bool AdoptControl(QWidget* control);
    // Where the control sits: over the value rectangle.
    virtual QRect ControlRect() const { return m_rcValue; }
    virtual QString ValueText() const { return QString(); }
    void DrawValueText(QPainter& dc, const QRect& rcValue, int flags);

    QPointer<QWidget> m_pControl;
    bool m_bHasFocus = false;
};

class CPropertyItemCombo : public CPropertyItemControl
{
public:
    CPropertyItemCombo();
    // Only for an item in a tree and without a control yet.
    BOOL CreateControl(DWORD extraStyle = 0);
    void SetDropHeight(int pixels) { m_nDropHeight = pixels; }
    QComboBox* GetCombo() const;
    void DrawValue(QPainter& dc, const QRect& rcValue) override;

protected:
    QString ValueText() const override;
    void ActivateControl() override;
    int m_nDropHeight = 100;
};

class CPropertyItemSuperCombo : public CPropertyItemControl
{
public:
    CPropertyItemSuperCombo();
    BOOL CreateControl(DWORD extraStyle = 0);
    void SetDropHeight(int pixels) { m_nDropHeight = pixels; }
    void SetLineHeight(int pixels) { m_nLineHeight = pixels; }
    void SetEditHeight(int pixels) { m_nEditHeight = pixels; }
    CComboBoxSuper* GetCombo() const;
    void DrawValue(QPainter& dc, const QRect& rcValue) override;

protected:
    QString ValueText() const override;
    void ActivateControl() override;
    QRect ControlRect() const override;
    int m_nDropHeight = 100;
    int m_nLineHeight = 20;
    int m_nEditHeight = 0;
};

class CPropertyItemEdit : public CPropertyItemControl
{
public:
    // Edit flags.
    enum : DWORD
    {
        EDIT_INTEGER = 0x200,
        EDIT_PASSWORD = 0x400,
        EDIT_DECIMAL = 0x800,
        EDIT_MULTILINE = 0x40000,
    };

    CPropertyItemEdit();
    BOOL CreateControl(DWORD editFlags = 0, DWORD extraStyle = 0);
    BOOL GetValueDouble(double& value) const;
    BOOL GetValueInt(int& value) const;
    void SetValueDouble(double value, int decimals);
    void SetValueInt(int value);
    void SetValueLong(long value);
    CString GetText() const;
    void SetText(const char* text);
    void DrawValue(QPainter& dc, const QRect& rcValue) override;
    bool OnControlKey(QKeyEvent* key) override;

    // A text is a number when it holds a digit, point or minus and none of the letters
    // and the refused signs.
    static bool IsNumberText(const CString& text);

protected:
    QString ValueText() const override;
    void ActivateControl() override;

private:
    QLineEdit* Line() const;
    QPlainTextEdit* Multi() const;
    DWORD m_nFlags = 0;
    QString m_strSaved;
};

class CPropertyItemButton : public CPropertyItemControl
{
public:
    // Receives the command of a click: the command id and the parameter.
    using CommandTarget = std::function<void(UINT commandId, INT_PTR parameter)>;

    CPropertyItemButton();
    BOOL CreateControl(INT_PTR userValue = 0);
    void SetCommand(CommandTarget target, UINT commandId, INT_PTR parameter);
    INT_PTR GetUserValue() const { return m_userValue; }
    QPushButton* GetButton() const;

    void DrawValue(QPainter& dc, const QRect& rcValue) override;
    void Reposition() override;
    void OnCommit() override {}
    void OnSelect() override;
    void OnDeselect() override;
    void OnParentExpand(bool expanded) override;

private:
    CommandTarget m_target;
    UINT m_nCommand = 0;
    INT_PTR m_parameter = 0;
    INT_PTR m_userValue = 0;
};

class CPropertyItemList : public CPropertyItemControl
{
public:
    CPropertyItemList();
    BOOL CreateControl(INT_PTR userValue = 0);
    INT_PTR GetUserValue() const { return m_userValue; }
    QTableWidget* GetList() const;

    void DrawValue(QPainter& dc, const QRect& rcValue) override;
    void Reposition() override;
    void OnCommit() override {}
    void OnSelect() override;
    void OnDeselect() override;
    void OnParentExpand(bool expanded) override;

private:
    INT_PTR m_userValue = 0;
};
