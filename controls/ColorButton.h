#pragma once
// The push button with an icon beside its caption of the part dialogs and wizard pages:
// flat or three-dimensional, hover highlighting in the flat look, check-box behaviour when
// made from a check-box template style.
#include "platform/afx/AfxTypes.h"

#include <QPixmap>
#include <QPushButton>

// Button types of the template style (its low five bits).
inline constexpr UINT BS_PUSHBUTTON = 0x0;
inline constexpr UINT BS_DEFPUSHBUTTON = 0x1;
inline constexpr UINT BS_CHECKBOX = 0x2;
inline constexpr UINT BS_AUTOCHECKBOX = 0x3;

class CColorButton : public QPushButton
{
    Q_OBJECT
public:
    // The template style decides the check-box mode and the default-button flag.
    explicit CColorButton(QWidget* parent = nullptr, UINT templateStyle = BS_PUSHBUTTON);
    ~CColorButton() override;

    // The second id: 0 none, (UINT)-2 a grey copy of the first, else another icon. Gives 1
    // and drops both icons when an icon cannot be read, else 0.
    int SetIcon(UINT iconId, UINT secondIconId);
    int SetFlat(BOOL flat, BOOL repaint = TRUE);
    BOOL GetFlat() const { return m_bIsFlat; }
    // The style message: the default-button flag follows a push button type.
    void SetButtonStyle(UINT style);
    // 1 or 2 checks, anything else unchecks (check-box mode only).
    void SetCheck(int check);
    int GetCheck() const { return m_nCheck; }
    BOOL IsCheckBox() const { return m_bIsCheckBox; }
    BOOL IsDefault() const { return m_bIsDefault; }
    BOOL IsMouseOver() const { return m_bMouseOnButton; }

    // The grey copy of an icon: each non-black pixel becomes 0.299 R + 0.587 G + 0.114 B.
    static QImage GreyCopy(const QImage& icon);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

    virtual void DrawBackground(QPainter& painter, const QRect& r);
    virtual void DrawBorder(QPainter& painter, const QRect& r);
    virtual void DrawIcon(QPainter& painter, bool hasTitle, const QRect& r, QRect& caption, bool pressed,
                          bool disabled);
    // No operation gives the button a bitmap; kept for derived looks.
    virtual void DrawBitmap(QPainter&, bool, const QRect&, QRect&, bool, bool) {}
    virtual void DrawText(QPainter& painter, const QString& title, QRect caption, bool pressed,
                          bool disabled);

    void SetDefaultColors();
    void CancelHover();

    int m_nMarginX = 3;
    int m_nMarginY = 3;
    QPoint m_ptPressedOffset{1, 1};
    BOOL m_bIsFlat = TRUE;
    BOOL m_bMouseOnButton = FALSE;
    BOOL m_bIsPressed = FALSE;
    BOOL m_bIsFocused = FALSE;
    BOOL m_bIsDisabled = FALSE;
    BOOL m_bIsDefault = FALSE;
    BOOL m_bIsCheckBox = FALSE;
    int m_nCheck = 0;
    BOOL m_bDrawBorder = TRUE;
    // Pressed or hovered, normal, focused: background and text.
    QColor m_crInBack, m_crInFore, m_crOutBack, m_crOutFore, m_crFocusBack, m_crFocusFore;
    UINT m_nTypeStyle = 0;
    QPixmap m_icon1;
    QPixmap m_icon2;
};
