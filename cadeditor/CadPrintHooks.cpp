/*
 * Keeps one table of replaceable functions for the steps of printing and preview that touch the
 * screen, a dialog or a printer. Callers reach it through CadPrintHooks, may assign entries, and
 * ResetCadPrintHooks puts the defaults back.
 */
#include "cadeditor/CadPrintHooks.h"

#include "cadeditor/ViewCad.h"
#include "controls/MultiPagePreviewView.h"
#include "controls/StampaSheet.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

#include <algorithm>

namespace
{
CCadPrintHooks DefaultHooks()
{
    CCadPrintHooks h;
    h.printer = []() -> QPrinter* { return nullptr; };
    h.printDialog = [](QPrinter* printer, int count, int* from, int* to)
    {
        // Cancelling leaves from and to untouched. A chosen range is cut to 1..count; with 5
        // pages, 7 to 9 would become 7 to 5 and count as a refusal.
        QPrintDialog dialog(printer);
        dialog.setMinMax(1, count);
        dialog.setFromTo(1, count);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *from = 1;
        *to = count;
        if (dialog.printRange() == QAbstractPrintDialog::PageRange)
        {
            *from = std::max(1, dialog.fromPage());
            *to = std::min(count, dialog.toPage());
        }
        return *from <= *to;
    };
    h.makeImage = [](QSize size, QImage::Format format)
    {
        // An impossible size gives a null image, which the caller can test.
        if (size.width() <= 0 || size.height() <= 0 || size.width() > 65535 || size.height() > 65535)
            return QImage();
        QImage image(size, format);
        return image;
    };
    h.runSheet = [](CStampaSheet& sheet) { return sheet.DoModal(); };
    h.showPreview = [](CMultiPagePreviewView* preview) { preview->show(); };
    h.typeCommand = [](CViewCad* view, const CString& word) { view->RunWord(word); };
    h.screenDepth = []
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen && screen->depth() > 0 ? screen->depth() : 32;
    };
    return h;
}
} // namespace

CCadPrintHooks& CadPrintHooks()
{
    static CCadPrintHooks hooks = DefaultHooks();
    return hooks;
}

void ResetCadPrintHooks()
{
    // Assigns into the same object, so references already held see the defaults.
    CadPrintHooks() = DefaultHooks();
}
