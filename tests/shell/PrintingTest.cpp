// The application's printer selection from a stored printer record, and the print preview's print button.
#include "controls/PrinterList.h"
#include "drawgeom/PrintArea.h"
#include "platform/ui/MessageBox.h"
#include "shell/HollamApp.h"
#include "shell/PrintPreview.h"
#include "shell/ShellSeams.h"

#include <gtest/gtest.h>

namespace
{
// Printers from a fixed list; none of them exists in the print system.
class ListedPrintersApp : public CHollamApp
{
public:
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
    SetMessageBoxHandler({});
}

TEST(SelectPrinter, DeviceNamesAreCutToTheRecord)
{
    CPrinterSettingsRecord named;
    named.SetDeviceName("A printer whose name is longer than thirty-one characters");
    EXPECT_EQ(named.GetDeviceName(), "A printer whose name is longer ");
    named.SetFormName("A4");
    EXPECT_EQ(named.GetFormName(), "A4");
    EXPECT_EQ(named.GetDeviceName().GetLength(), 31);
}

namespace
{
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
    NoPages pages;
    std::unique_ptr<CMultiPagePreviewView> view = MakePrintPreview(&pages, nullptr);
    view->OnCommand(CMultiPagePreviewView::ID_PRINT);
    int printed = 0;
    ShellSeams().printActiveDocument = [&] { ++printed; };
    view->OnCommand(CMultiPagePreviewView::ID_PRINT);
    ShellSeams().printActiveDocument = {};
    EXPECT_EQ(printed, 1);
}
