/*
 * Paints the empty MDI area by filtering the events of its viewport rather than subclassing it.
 * Painting also computes the clickable rectangle from the size and the drawn text, and the mouse
 * handling then tests against that rectangle. Until the first paint it is empty, so no position
 * counts as the link.
 */
#include "shell/StartPanel.h"

#include "core/Globals.h"
#include "platform/ui/Help.h"
#include "shell/ProgramInfo.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>

namespace
{
QColor ToColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The box of a text right-aligned on x with its top at y.
QRect RightBox(const QFont& font, int x, int y, const QString& text)
{
    QFontMetrics fm(font);
    int width = fm.horizontalAdvance(text) + 4;
    return QRect(x - width, y, width, fm.height());
}

// Text right-aligned on x with its top at y; returns the box it was drawn in.
QRect DrawRight(QPainter& p, int x, int y, const QString& text, const QColor& colour)
{
    QRect box = RightBox(p.font(), x, y, text);
    p.setPen(colour);
    p.drawText(box, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, text);
    return box;
}

// An italic Arial of the given pixel height, average character width (0 for natural) and
// weight.
QFont PanelFont(int height, int width, int weight)
{
    QFont font(QStringLiteral("Arial"));
    // Client heights below 12 make the title's h / 12 zero, and Qt accepts only pixel sizes above
    // zero.
    font.setPixelSize(std::max(1, height));
    font.setItalic(true);
    // Keeps the weight in the 100 to 900 range; the title's 1000 becomes 900.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    if (width > 0)
    {
        int natural = QFontMetrics(font).averageCharWidth();
        // Stretch is a percentage of the natural width: a wanted width of 20 against a natural 16
        // gives 125. A natural width of zero is skipped to avoid dividing by it.
        if (natural > 0)
            font.setStretch(std::clamp(width * 100 / natural, 1, 4000));
    }
    return font;
}

// Only the displayed text loses the scheme; a click opens the full address.
QString WebAddressText()
{
    QString address = QString::fromUtf8(kMakerWebAddress);
    address.remove(QStringLiteral("https://"));
    return address;
}
} // namespace

CStartPanel::CStartPanel(QObject* parent) : QObject(parent) {}

void CStartPanel::Attach(QMdiArea* client)
{
    // The filter compares against this client's viewport, so it is stored before the filter is
    // installed.
    m_pClient = client;
    client->setBackground(ToColor(kBackground));
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change on hovering.
    client->viewport()->setMouseTracking(true);
    client->viewport()->installEventFilter(this);
}

void CStartPanel::Paint(QPainter& p, const QSize& client)
{
    p.fillRect(QRect(QPoint(0, 0), client), ToColor(kBackground));
    if (!m_bImageTried)
    {
        // Set before the file is looked for, so a missing or unreadable picture is not tried again
        // at each repaint.
        m_bImageTried = true;
        QString path = (g_strProgramFolder + "Sfondo.jpg").ToQString();
        if (!g_strProgramFolder.IsEmpty() && QFileInfo::exists(path))
            m_image.load(path, "JPG");
    }
    if (!m_image.isNull())
        p.drawImage(0, 0, m_image);

    int h = client.height();
    int r = client.width();
    QString title = QString::fromUtf8(kProgramName) + QString::fromUtf8(kProgramVersion);
    // The title scales with the client: at a height of 600 it is 50 pixels high with an average
    // width of 20, and its top is at 396. Below a height of 30 the width becomes 0, which means
    // natural.
    p.setFont(PanelFont(h / 12, h / 30, 1000));
    int y = TitleTop(h);
    DrawRight(p, r - 60, y, title, QColor(128, 112, 0));
    // Drawn after the dark copy and offset by three pixels up and left, so the dark one shows as a
    // shadow.
    DrawRight(p, r - 63, y - 3, title, QColor(255, 224, 0));

    // The clickable area is at least the address's row of 200 by 30 pixels and reaches
    // over the whole address as drawn, shadow included.
    int webTop = static_cast<int>(0.84 * h);
    p.setFont(PanelFont(30, 0, 800));
    QRect shadow = DrawRight(p, r - 58, webTop + 2, WebAddressText(), QColor(128, 128, 0));
    QRect text = DrawRight(p, r - 60, webTop, WebAddressText(), QColor(255, 255, 0));
    // QRect built from two points includes both corners: r - 260 to r - 61 is 200 columns and
    // webTop to webTop + 29 is 30 rows. A longer address widens it through the united boxes.
    m_rcHot = QRect(QPoint(r - 260, webTop), QPoint(r - 61, webTop + 29)).united(shadow).united(text);
}

bool CStartPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_pClient || watched != m_pClient->viewport())
        return QObject::eventFilter(watched, event);
    QWidget* viewport = m_pClient->viewport();
    switch (event->type())
    {
    case QEvent::Paint:
    {
        QPainter p(viewport);
        Paint(p, viewport->size());
        // Consumes the event, so the MDI area does not paint its own background over the panel.
        return true;
    }
    case QEvent::Resize:
        // Positions depend on the client's width and height, so the whole panel is redrawn, not
        // just the newly exposed strip.
        viewport->update();
        return false;
    case QEvent::MouseMove:
    {
        QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        viewport->setCursor(m_rcHot.contains(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return false;
    }
    case QEvent::MouseButtonRelease:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_rcHot.contains(mouse->position().toPoint()))
            ShellOpenWebAddress(kMakerWebAddress);
        return false;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
