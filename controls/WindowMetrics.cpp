/*
 * Gives both scroll-bar sizes from one style metric plus a pixel.
 */
#include "controls/WindowMetrics.h"

#include <QApplication>
#include <QCommonStyle>
#include <QStyle>

namespace
{
int ScrollBarExtent()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Without a QApplication there is no application style to ask, so a temporary common style
    // answers.
    QCommonStyle style;
    return style.pixelMetric(QStyle::PM_ScrollBarExtent);
}
} // namespace

// Scroll bars are the same size both ways.
int GetVScrollBarWidth()
{
    return ScrollBarExtent() + 1;
}

int GetHScrollBarHeight()
{
    return ScrollBarExtent() + 1;
}
