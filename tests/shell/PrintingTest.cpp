// The application's printer selection from a stored printer record, and the print preview's print button.
#include "controls/PrintSetupDlg.h"
#include "controls/PrinterList.h"
#include "drawgeom/PrintArea.h"
#include "platform/ui/MessageBox.h"
#include "shell/HollamApp.h"
#include "shell/PrintPreview.h"
#include "shell/ShellSeams.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <algorithm>

namespace
{
// Printers from a fixed list; none of them exists in the print system.
class ListedPrintersApp : public CHollamApp
{
public:
    // The application gets its printers from this method, so the override makes the results
    // independent of the printers installed on the machine.
    std::unique_ptr<CPrinterList> MakePrinterList() override
    {
        return std::make_unique<CPrinterList>(std::vector<CPrinterList::Entry>{{"Office Laser", "", "", ""}});
    }
};
} // namespace

TEST(SelectPrinter, MissingPrinterIsReportedOnlyWhenAsked)
{
    ListedPrintersApp app;
    std::vector<CString> messages;
    // The handler stands in for the message window: it collects the text and answers OK, so
    // nothing waits for a click.
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            messages.push_back(text);
            return IDOK;
        });
    struct Case
    {
        const char* name;
        BOOL report;
        std::vector<CString> messages;
    };
    // Without the report flag the call still returns false but shows nothing. In the last row
    // "office laser" matches the listed "Office Laser" regardless of case, so the message is about
    // selecting and not about finding, and it quotes the name as it was requested.
    const Case cases[] = {
        {"Gone Printer", 1, {"Printer\n'Gone Printer'\nnot found."}},
        {"Gone Printer", 0, {}},
        // Listed, but the print system cannot make its device.
        {"office laser", 1, {"Impossible to select printer\n'office laser'"}},
    };
    for (const Case& c : cases)
    {
        messages.clear();
        CPrinterSettingsRecord wanted;
        wanted.SetDeviceName(c.name);
        EXPECT_FALSE(app.SelectPrinter(wanted, c.report)) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
    }
    // The handler outlives the test unless it is removed, and it refers to the local messages
    // vector.
    SetMessageBoxHandler({});
}

TEST(SelectPrinter, PdfFileNeedsNoPrintSystem)
{
    // The print system lists a printer it cannot make: the PDF file still works, and a
    // layout that names no printer yet gets the application's.
    ListedPrintersApp app;
    std::vector<CString> messages;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            messages.push_back(text);
            return IDOK;
        });
    // The three names are the exact one, the same one in another case, and none at all.
    for (const char* name : {kPdfFilePrinter, "pdf FILE", ""})
    {
        CPrinterSettingsRecord wanted;
        wanted.SetDeviceName(name);
        wanted.SetOrientation(2);
        EXPECT_TRUE(app.SelectPrinter(wanted, 1)) << name;
        QPrinter* printer = app.GetPrinter();
        ASSERT_NE(printer, nullptr);
        EXPECT_TRUE(printer->isValid()) << name;
        // Orientation 2 in the record must come out as landscape on the printer.
        EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape)
            << "the layout's settings apply";
        // An empty name leaves the choice to the application, so the output format is checked just
        // for the two names that ask for the PDF file.
        if (*name)
        {
            EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat) << name;
        }
        double w = 0, h = 0;
        EXPECT_TRUE(app.GetPrintablePage(&w, &h)) << name;
        EXPECT_GT(w, 100);
    }
    EXPECT_TRUE(messages.empty());
    // The PDF printer's record names it, so that a layout remembers it.
    CPrinterSettingsRecord stored;
    // The record is built in place by a lambda called at once. The PDF printer is selected by name
    // here because the loop's last pass used an empty name.
    ASSERT_TRUE(app.SelectPrinter(
        []
        {
            CPrinterSettingsRecord r;
            r.SetDeviceName(kPdfFilePrinter);
            return r;
        }(),
        0));
    ASSERT_TRUE(app.GetPrinterDefaults(&stored));
    EXPECT_EQ(stored.GetDeviceName(), kPdfFilePrinter);
    SetMessageBoxHandler({});
}

TEST(PrinterList, OffersThePdfFileAfterThePrintSystemsPrinters)
{
    CPrinterList list;
    ASSERT_GE(list.GetCount(), 1);
    // The PDF file is the last entry, so it can be found at GetCount() - 1 however many printers
    // the system has.
    EXPECT_EQ(list.GetName(list.GetCount() - 1), kPdfFilePrinter);
    EXPECT_EQ(list.FindPrinter("PDF file"), list.GetCount() - 1);
    std::unique_ptr<QPrinter> device;
    ASSERT_TRUE(list.GetPrinterDevice(list.GetCount() - 1, device));
    EXPECT_EQ(device->outputFormat(), QPrinter::PdfFormat);
    const std::vector<CPrinterChoice> choices = GetInstalledPrinters();
    ASSERT_FALSE(choices.empty());
    EXPECT_EQ(choices.back().name, kPdfFilePrinter);
    // Exactly one choice may be the default; neither none nor two will pass.
    EXPECT_EQ(
        std::count_if(choices.begin(), choices.end(), [](const CPrinterChoice& c) { return c.isDefault; }), 1)
        << "one default: the PDF file when the print system has no printer of its own";
}

TEST(SelectPrinter, DeviceNamesAreCutToTheRecord)
{
    CPrinterSettingsRecord named;
    named.SetDeviceName("A printer whose name is longer than thirty-one characters");
    // The name is cut to its first 31 characters. The cut falls right after "longer ", and the
    // space at the end is kept, not trimmed.
    EXPECT_EQ(named.GetDeviceName(), "A printer whose name is longer ");
    named.SetFormName("A4");
    EXPECT_EQ(named.GetFormName(), "A4");
    EXPECT_EQ(named.GetDeviceName().GetLength(), 31);
}

namespace
{
// The smallest source a preview can show: pages 1 to 1, of A4 size in millimetres, with nothing
// drawn on them.
class NoPages : public CPreviewPageSource
{
public:
    int GetMinPage() const override { return 1; }
    int GetMaxPage() const override { return 1; }
    QSizeF GetPageSizeMM(int) const override { return {210, 297}; }
    void DrawPage(int, QPainter&, const QRectF&) override {}
};
} // namespace

TEST(PrintPreview, PrintButtonPrintsTheActiveDocument)
{
    // The view is handed the address of pages, so pages is declared first and is destroyed after
    // the view.
    NoPages pages;
    std::unique_ptr<CMultiPagePreviewView> view = MakePrintPreview(&pages, nullptr);
    // This first command comes before the counter is installed. It has to return normally and does
    // not count towards the total below.
    view->OnCommand(CMultiPagePreviewView::ID_PRINT);
    int printed = 0;
    ShellSeams().printActiveDocument = [&] { ++printed; };
    view->OnCommand(CMultiPagePreviewView::ID_PRINT);
    // The seam is shared by the whole process and the lambda refers to the local printed, so it is
    // emptied before the test ends.
    ShellSeams().printActiveDocument = {};
    EXPECT_EQ(printed, 1);
}
