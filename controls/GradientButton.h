#pragma once
// The push button and check push button of the snap bars: a system button face, a bitmap
// drawn transparently by a key colour, and a caption that turns bold while checked.
#include "platform/afx/AfxTypes.h"

#include <QPushButton>

class CGradientButton : public QPushButton
{
    Q_OBJECT
public:
    enum : UINT
    {
        kPushButton = 1,
        kCheckPushButton = 7
    };
    enum : UINT
    {
        kNoCaption = 0,
        kCaptionLeft = 1,
        kCaptionCentred = 2,
        kCaptionWrapped = 3
    };

    // A template style whose low four bits are not 0 made a default push button.
    explicit CGradientButton(QWidget* parent = nullptr, UINT templateStyle = 0);

    // Any type but 7 clears the checked state.
    void SetButtonType(UINT type);
    UINT GetButtonType() const { return m_nType; }
    // 0 no caption, 1 left-aligned, 2 centred, 3 word-wrapped; other values are ignored.
    void SetTextStyle(UINT style);
    // 0 means no bitmap.
    void SetBitmap(UINT bitmapId, COLORREF keyColour);
    // Type 7 only.
    void SetCheck(BOOL checked);
    BOOL GetCheck() const { return m_bChecked; }
    void SetTextColour(COLORREF colour)
    {
        m_crText = colour;
        update();
    }
    COLORREF GetTextColour() const { return m_crText; }
    BOOL WasDefault() const { return m_bWasDefault; }

    // The bitmap with the key colour made transparent, or the embossed form of a disabled
    // button.
    static QPixmap Transparent(const QImage& bitmap, COLORREF keyColour);
    static QPixmap Embossed(const QImage& bitmap, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    UINT m_nType = kPushButton;
    UINT m_nTextStyle = kCaptionCentred;
    int m_nFocusStyle = 0;
    COLORREF m_crText;
    UINT m_nBitmapId = 0;
    BOOL m_bChecked = FALSE;
    COLORREF m_crKey = RGB(255, 0, 255);
    BOOL m_bWasDefault = FALSE;
};
