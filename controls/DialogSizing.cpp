/*
 * Fits sheets to the main window or the screen, stops short labels from wrapping and fills
 * percentage pickers. The functions do not depend on each other, and each ignores a null widget.
 */
#include "controls/DialogSizing.h"

#include "core/Globals.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void FitSheetToMainWindow(QWidget* sheet)
{
    if (!sheet)
        return;
    const MainWindowRect& main = g_MainWindowRect;
    if (g_bLimitDialogSize && main.restored)
    {
        sheet->move(main.left, main.top);
        sheet->resize(main.right - main.left, main.bottom - main.top);
        return;
    }
    // The sizing frame and edge of a resizable window.
    const int sizeFrame = 4;
    const int edge = 2;
    QScreen* screen = sheet->screen() ? sheet->screen() : QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The larger of screen and main window counts, less the frame on both sides: an available area
    // of 1920 by 1040 with a smaller main window gives 1912 by 1028, placed at (0, 6).
    int width = std::max(area.width(), main.right - main.left) - 2 * sizeFrame;
    int height = std::max(area.height(), main.bottom - main.top) - 2 * (sizeFrame + edge);
    sheet->move(0, sizeFrame + edge);
    sheet->resize(width, height);
}

void SetSingleLineLabelsNoWrap(QWidget* dialog, bool directChildrenOnly)
{
    if (!dialog)
        return;
    for (QLabel* label : dialog->findChildren<QLabel*>(directChildrenOnly ? Qt::FindDirectChildrenOnly
                                                                          : Qt::FindChildrenRecursively))
    {
        if (label->isWindow() || !label->pixmap().isNull())
            continue;
        Qt::Alignment horizontal = label->alignment() & Qt::AlignHorizontal_Mask;
        if (horizontal & (Qt::AlignHCenter | Qt::AlignRight))
            continue;
        // This is the height the label has now, so the layout must have run before; a taller label
        // keeps its wrapping.
        if (label->height() < 20)
            label->setWordWrap(false);
    }
}

void FillPercentCombo(QComboBox* combo)
{
    if (!combo)
        return;
    QString selected = combo->currentIndex() >= 0 ? combo->currentText() : QString();
    combo->clear();
    for (int i = 0; i <= 85; i += 5)
        combo->addItem(QString::asprintf("%i%%", i));
    for (int i = 90; i <= 100; ++i)
        combo->addItem(QString::asprintf("%i%%", i));
    // The 29 entries are searched by text; one outside them, such as "87%", gives -1 and leaves
    // nothing selected.
    combo->setCurrentIndex(selected.isEmpty() ? -1 : combo->findText(selected));
}
