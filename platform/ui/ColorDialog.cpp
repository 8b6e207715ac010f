#include "platform/ui/ColorDialog.h"

#include <QApplication>
#include <QColorDialog>

namespace
{
ColorChooserHandler g_colorChooser;
} // namespace

void SetColorChooserHandler(ColorChooserHandler handler)
{
    g_colorChooser = std::move(handler);
}

bool AfxChooseColor(COLORREF* color)
{
    if (!color)
        return false;
    if (g_colorChooser)
        return g_colorChooser(color);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QColor start(static_cast<int>(*color & 0xFF), static_cast<int>((*color >> 8) & 0xFF),
                       static_cast<int>((*color >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
    if (!chosen.isValid())
        return false;
    *color = RGB(chosen.red(), chosen.green(), chosen.blue());
    return true;
}
