/*
 * Fills a combo with the installed font families, marks the scalable ones with a small painted
 * image and selects the wanted family, adding it when the system lacks it.
 */
#include "cadeditor/FontFamilyCombo.h"

#include "controls/ComboBoxSuper.h"

#include <QFontDatabase>
#include <QPainter>

namespace
{
QPixmap TrueTypeImage()
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(0, 0, 11, 13), Qt::AlignCenter, QStringLiteral("T"));
    p.setPen(QColor(128, 128, 128));
    p.drawText(QRect(5, 3, 11, 13), Qt::AlignCenter, QStringLiteral("T"));
    return image;
}
} // namespace

void FillFontFamilyCombo(CComboBoxSuper* combo, const CString& selected)
{
    combo->clear();
    // The image list is emptied too, so that a refill puts the image at index 0 again.
    combo->GetImageList().clear();
    combo->GetImageList().append(TrueTypeImage());
    combo->SetItemHeight(16);
    combo->SetColumnCount(1);
    combo->SetColumnWidth(0, 100);
    for (const QString& family : QFontDatabase::families())
    {
        // Private families are meant for the system's own interface and are not offered.
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        const int item = combo->AddString(CString::FromQString(family));
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isBitmapScalable(family))
            combo->SetItemImage(item, 0);
    }
    // MatchFixedString compares whole texts without regard to case, so "arial" finds "Arial"
    // instead of adding a second entry. An empty name gives -1, which leaves the combo without a
    // choice.
    int at = selected.IsEmpty() ? -1 : combo->findText(selected.ToQString(), Qt::MatchFixedString);
    if (at < 0 && !selected.IsEmpty())
        at = combo->AddString(selected);
    combo->setCurrentIndex(at);
}
