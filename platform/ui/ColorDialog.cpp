/*
 * Asks for a colour through an installed handler or, without one, a modal QColorDialog; the
 * caller's colour is the starting value and is overwritten on acceptance.
 */
#include "platform/ui/ColorDialog.h"

#include <QApplication>
#include <QColorDialog>

namespace
{
ColorChooserHandler& Handler()
{
    static ColorChooserHandler handler;
    return handler;
}
} // namespace

void SetColorChooserHandler(ColorChooserHandler handler)
{
    Handler() = std::move(handler);
}

bool AfxChooseColor(QWidget* parent, COLORREF* colour)
{
    if (!colour)
        return false;
    if (Handler())
        return Handler()(colour);
    // Widgets need a QApplication; under a plain QCoreApplication the call fails like a cancelled
    // choice.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QColorDialog dialog(QColor(GetRValue(*colour), GetGValue(*colour), GetBValue(*colour)),
                        parent ? parent : QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ColorChooser"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QColor c = dialog.selectedColor();
    *colour = RGB(c.red(), c.green(), c.blue());
    return true;
}
