// File > Print of the frame (the shell's print seam) prints the active CAD window through its print area.
#include "ShellTestHome.h"

#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "controls/RasterFormats.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadObject.h"
#include "shell/MainFrame.h"
#include "shell/ShellSeams.h"

#include <QImage>
#include <QMdiArea>

namespace
{
class CadPrintTest : public ShellHomeTest
{
};

// The frame is reached through the seams here: the drawing is opened and printed by the same
// function objects that the shell calls, with a chosen file name in place of a dialog.
TEST_F(CadPrintTest, FilePrintWritesTheRasterFileOfTheActiveDrawing)
{
    StoreLanguage(1);
    auto app = std::make_unique<CTestHollamApp>();
    app->m_strProgramFolder = program.c_str();
    app->InstallDocumentTemplates();
    ASSERT_TRUE(app->InitInstance());
    CMainFrame* frame = app->GetMainFrame();
    frame->show();
    const std::string tn1 = m_dir.file("Wing rib.tn1");
    // The drawing is copied into the test's own folder, so whatever the program does to the open
    // file leaves the fixture alone.
    WriteWholeFile(tn1, ReadWholeFile(std::string(HOLLAM_FIXTURES_DIR) + "/drawing/small.tn1"));
    ASSERT_TRUE(ShellSeams().openDocument(tn1.c_str(), 0));
    // The child window may become active only after events have run, so they are pumped until a
    // CAD frame is there.
    ASSERT_TRUE(PumpUntil([&] { return frame->GetActiveCadFrame() != nullptr; }));
    CViewCad* view = frame->GetActiveCadFrame()->GetView();
    CCadObject* area = view->VerifyCurrentPrintArea();
    ASSERT_NE(area, nullptr);
    CPrintAreaData* data = area->GetPrintAreaData();
    data->rasterOutput = 1;
    data->rasterDpi = 50;
    const std::string out = m_dir.file("rib.png");
    // This static chooser answers with a path instead of asking the user. It holds the local out
    // by reference, so it is reset right after the print.
    CRasterFormats::s_chooser = [&out](CString& path, const CString&, const CString&, bool)
    {
        path = out.c_str();
        return true;
    };
    ASSERT_TRUE(ShellSeams().printActiveDocument);
    ShellSeams().printActiveDocument();
    CRasterFormats::s_chooser = nullptr;
    const QImage image(QString::fromStdString(out));
    ASSERT_FALSE(image.isNull());
    int w = 0, h = 0;
    // The expected size in pixels is asked from the same view, so no fixed numbers tie the test to
    // the fixture's sheet.
    ASSERT_TRUE(view->CalcRasterPage(&w, &h));
    EXPECT_EQ(image.size(), QSize(w, h));
    // Both the drawing's count and the document's flag are cleared, so that no unsaved change
    // holds up the closing below.
    frame->GetActiveCadFrame()->GetDocument()->GetDrawing()->modifiedCount = 0;
    frame->GetActiveCadFrame()->GetDocument()->SetModifiedFlag(FALSE);
    frame->GetMdiArea()->closeAllSubWindows();
    ASSERT_TRUE(PumpUntil([&] { return frame->GetMdiArea()->subWindowList().isEmpty(); }));
    app->ExitInstance();
}
} // namespace
