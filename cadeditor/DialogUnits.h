#pragma once
// The fixed layouts of the managers: positions in dialog units of "MS Sans Serif" 8 (6 x 13
// pixels per 4 x 8 units), and the metric-compatible face of that font.
#include <QFont>
#include <QRect>
#include <QWidget>

inline QRect DialogUnitsRect(int x, int y, int w, int h)
{
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

inline void SetDialogUnitsFont(QWidget* dialog)
{
    QFont f = dialog->font();
    f.setFamilies({QStringLiteral("Liberation Sans"), f.family()});
    f.setPointSize(8);
    dialog->setFont(f);
}
