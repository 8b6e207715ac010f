/*
 * Holds the application's print hooks and carries settings between a QPrinter and a stored record.
 * ApplyDeviceMode puts back layout, colour mode and copies, but neither the device name nor the
 * print quality.
 */
#include "controls/PrintSeams.h"
#include "controls/PrinterList.h"

#include "drawgeom/PrintArea.h"

#include <QPrinter>

CPrintSeams& PrintSeams()
{
    // Created on the first call, so it can be used from any other static's initialisation.
    static CPrintSeams seams;
    return seams;
}

void DeviceModeFromPrinter(const QPrinter& printer, CPrinterSettingsRecord* out)
{
    // A printer writing a PDF file has no name of its own in the print system.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        out->SetDeviceName(kPdfFilePrinter);
    else
        out->SetDeviceName(printer.printerName().toUtf8().constData());
    out->FromPageLayout(printer.pageLayout());
    out->SetFormName(printer.pageLayout().pageSize().name().toUtf8().constData());
    out->SetColor(printer.colorMode() == QPrinter::GrayScale ? 1 : 2);
    out->SetPrintQuality(printer.resolution() > 0 ? printer.resolution() : -4);
}

void ApplyDeviceMode(const CPrinterSettingsRecord& record, QPrinter* printer)
{
    // Without a paper in the record only the orientation is set, and the printer keeps its own
    // paper.
    if (record.GetPaperWidth() > 0 || record.GetPaperSize() > 0)
        printer->setPageLayout(record.ToPageLayout());
    else
        printer->setPageOrientation(record.GetOrientation() == 2 ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
    // Any other value leaves the printer's colour mode as it is, just as a copy count of 0 does
    // below.
    if (record.GetColor() == 1 || record.GetColor() == 2)
        printer->setColorMode(record.GetColor() == 1 ? QPrinter::GrayScale : QPrinter::Color);
    if (record.GetCopies() > 0)
        printer->setCopyCount(record.GetCopies());
}
