#pragma once
// CStartPanel: paints the empty MDI area of the main frame: the start picture "Sfondo.jpg"
// of the program folder when there is one, the program title and the maker's web address,
// which opens in the browser when clicked.
#include "platform/afx/AfxTypes.h"

#include <QImage>
#include <QObject>
#include <QRect>

class QMdiArea;
class QPainter;

class CStartPanel : public QObject
{
    Q_OBJECT
public:
    static constexpr COLORREF kBackground = RGB(1, 88, 129);

    explicit CStartPanel(QObject* parent = nullptr);

    // Takes over the painting and mouse handling of the frame's MDI area.
    void Attach(QMdiArea* client);
    // Paints the panel on a client area of the given size and sets the hot rectangle.
    void Paint(QPainter& p, const QSize& client);
    // The web address's clickable area, in client pixels (right and bottom exclusive).
    const QRect& GetHotRect() const { return m_rcHot; }
    const QImage& GetImage() const { return m_image; }
    // The title baseline boxes' top: shadow first, then the text.
    static int TitleTop(int clientHeight) { return static_cast<int>(0.66 * clientHeight); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiArea* m_pClient = nullptr;
    QImage m_image;
    bool m_bImageTried = false;
    QRect m_rcHot;
};
