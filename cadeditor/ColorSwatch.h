#pragma once
// CColorSwatch: a static that shows one colour, inset by a pixel, and notifies clicks.
// The colour lives with its owner; the swatch paints whatever the pointer holds.
#include <QFrame>

#include "platform/afx/AfxTypes.h"

class CColorSwatch : public QFrame
{
    Q_OBJECT
public:
    CColorSwatch(COLORREF* colour, QWidget* parent);
    void SetColour(COLORREF* colour)
    {
        m_pColour = colour;
        update();
    }
    COLORREF GetColour() const { return m_pColour ? *m_pColour : 0; }
    // The standard colour dialog from the current colour; true when a colour was chosen.
    bool ChooseColour();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    COLORREF* m_pColour;
};
