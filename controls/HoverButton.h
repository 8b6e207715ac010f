#pragma once
// A bitmap-only button of the preview windows: one bitmap of three equal frames (normal,
// pressed, hovered) and a tooltip.
// A Qt header first: moc cannot parse <compare> (via String.h) on its own.
#include <QPushButton>

#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <QPixmap>

class CHoverButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CHoverButton(QWidget* parent = nullptr);

    // The frame is a third of the bitmap's width; the button takes one frame's size
    // without moving. FALSE when there is no such bitmap.
    BOOL LoadBitmap(UINT bitmapId);
    void SetToolTipText(const CString* text, BOOL activate);
    BOOL IsHovering() const { return m_bHover; }
    // The button of the current choice keeps its highlight frame.
    void SetCurrent(BOOL current);
    BOOL IsCurrent() const { return m_bCurrent; }
    QSize FrameSize() const { return {m_nFrameWidth, m_nFrameHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    BOOL m_bHover = FALSE;
    BOOL m_bCurrent = FALSE;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    QPixmap m_bitmap;
    BOOL m_bTracking = FALSE;
    QString m_strTip;
};
