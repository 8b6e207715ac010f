#include "platform/ui/ColorDialog.h"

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
    QColorDialog dialog(QColor(GetRValue(*colour), GetGValue(*colour), GetBValue(*colour)), parent);
    dialog.setObjectName(QStringLiteral("ColorChooser"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QColor c = dialog.selectedColor();
    *colour = RGB(c.red(), c.green(), c.blue());
    return true;
}
