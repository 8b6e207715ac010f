// Getting a drawing out of the editor: File > Export to DXF and Save As DXF write files the
// peer readers take without an audit error and that reopen with the same objects; the
// Format menu's Colors and Layers open their dialogs; printing marks the drawing modified
// only when it made a print area.
#include "CadEditorTestSupport.h"
#include "DxfPeers.h"
#include "cadeditor/CadPrintHooks.h"
#include "cadeditor/DialLayersManager.h"
#include "cadeditor/DialSelectColor.h"
#include "controls/PrintSeams.h"
#include "controls/StampaSheet.h"
#include "drawgeom/PrintArea.h"
#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QTimer>

#include <map>

namespace
{
// Closes each modal dialog that opens while it lives and keeps their class names.
class ModalCloser
{
public:
    ModalCloser()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this]
                         {
                             if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                             {
                                 seen.push_back(d->metaObject()->className());
                                 d->reject();
                             }
                         });
        m_timer.start();
    }
    std::vector<std::string> seen;

private:
    QTimer m_timer;
};

class DrawingOutTest : public CadEditorTest
{
protected:
    void SetUp() override
    {
        frame = Show(NewDocument());
        view = frame->GetView();
        curves = view->GetDrawing()->GetCurves();
    }
    void TearDown() override
    {
        SetSaveFileChooserHandler({});
        ResetCadPrintHooks();
        PrintSeams() = CPrintSeams();
    }
    void Run(const std::vector<const char*>& lines)
    {
        for (const char* l : lines)
            view->InterpretaComandoUtente(l);
    }
    // A part drawn from nothing: an outline, a lightening hole, an arc and a label.
    void DrawPart()
    {
        Run({"LINE 0,0 120,0 120,40 0,40 C", "CIRCLE 30,20 8", "ARC 60,10 80,30 100,10", "TEXT 70,34 4 0",
             "Rib 7", "LINE 0,-10 120,-10", ""});
    }
    static std::map<int, int> Kinds(CGVKCurves* c)
    {
        std::map<int, int> kinds;
        for (CCadObject* o : *c)
            if (o && !o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA)
                ++kinds[o->GetType()];
        return kinds;
    }
    static std::string Script()
    {
        const char* source = std::getenv("HOLLAM_SOURCE_DIR");
        return std::string(source ? source : "") + "/tests/support/ezdxf_audit.py";
    }
    // Both peers read the file: no audit error and the kinds the drawing has.
    void ExpectPeersRead(const std::string& path, const std::map<int, int>& drawn)
    {
        bool reads = false;
        const std::map<std::string, int> dl = dxfpeers::ReadWithDxflib(path, &reads);
        ASSERT_TRUE(reads) << path;
        EXPECT_EQ(dl.count("LINE") ? dl.at("LINE") : 0,
                  drawn.count(CAD_OBJ_LINE) ? drawn.at(CAD_OBJ_LINE) : 0);
        EXPECT_EQ(dl.count("CIRCLE") ? dl.at("CIRCLE") : 0, 1);
        // The writer sends arcs as polylines with a bulge.
        auto n = [](const std::map<std::string, int>& m, const char* k) { return m.count(k) ? m.at(k) : 0; };
        EXPECT_EQ(n(dl, "ARC") + n(dl, "POLYLINE"), 1);
        const dxfpeers::EzdxfResult ez = dxfpeers::ReadWithEzdxf(path, Script());
        ASSERT_TRUE(ez.ran) << ez.output;
        EXPECT_EQ(ez.errors, 0) << ez.output;
        EXPECT_EQ(ez.kinds.count("CIRCLE") ? ez.kinds.at("CIRCLE") : 0, 1) << ez.output;
        EXPECT_EQ(n(ez.kinds, "ARC") + n(ez.kinds, "POLYLINE") + n(ez.kinds, "LWPOLYLINE"), 1) << ez.output;
        const int texts = (ez.kinds.count("TEXT") ? ez.kinds.at("TEXT") : 0) +
                          (ez.kinds.count("MTEXT") ? ez.kinds.at("MTEXT") : 0);
        EXPECT_EQ(texts, 1) << ez.output;
    }
    // The drawing reopened from the file has the same objects, as many of each kind; an arc
    // comes back as the polyline it was written as.
    void ExpectReopensAlike(const std::string& path, std::map<int, int> drawn)
    {
        CDocCad reopened;
        CString p = path.c_str();
        ASSERT_TRUE(reopened.OnOpenDocument(p));
        if (drawn.count(CAD_OBJ_ARC))
        {
            drawn[CAD_OBJ_POLYLINE] += drawn[CAD_OBJ_ARC];
            drawn.erase(CAD_OBJ_ARC);
        }
        EXPECT_EQ(Kinds(reopened.GetDrawing()->GetCurves()), drawn);
        CRectD a, b;
        reopened.GetDrawing()->GetCurves()->RecalcExtents(FALSE);
        reopened.GetDrawing()->GetCurves()->GetExtents(&a, FALSE);
        curves->RecalcExtents(FALSE);
        curves->GetExtents(&b, FALSE);
        EXPECT_NEAR(a.left, b.left, 1e-6);
        EXPECT_NEAR(a.right, b.right, 1e-6);
        EXPECT_NEAR(a.bottom, b.bottom, 0.5) << "the text's box may differ by a little";
        EXPECT_NEAR(a.top, b.top, 0.5);
    }

    TempDir dir;
    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
    CGVKCurves* curves = nullptr;
};
} // namespace

TEST_F(DrawingOutTest, ExportToDxfIsEnabledAndWritesWhatThePeersRead)
{
    DrawPart();
    const std::map<int, int> drawn = Kinds(curves);
    ASSERT_EQ(drawn.at(CAD_OBJ_CIRCLE), 1);
    ASSERT_EQ(drawn.at(CAD_OBJ_TEXT), 1);
    CCmdUI ui;
    ui.id = ID_CAD_EXPORT_DXF;
    ASSERT_TRUE(view->OnUpdateCommand(&ui));
    EXPECT_TRUE(ui.enabled);

    const std::string out = dir.file("rib7.dxf");
    std::vector<std::string> proposed;
    SetSaveFileChooserHandler(
        [&](CString* path, const CString&)
        {
            proposed.push_back(path->GetString());
            *path = out.c_str();
            return true;
        });
    const int before = view->GetDrawing()->modifiedCount;
    EXPECT_TRUE(view->OnCommand(ID_CAD_EXPORT_DXF));
    ASSERT_EQ(proposed, std::vector<std::string>{"file.dxf"}) << "an unnamed drawing proposes file.dxf";
    EXPECT_EQ(view->GetDrawing()->modifiedCount, before) << "an export changes nothing of the drawing";
    ExpectPeersRead(out, drawn);
    ExpectReopensAlike(out, drawn);

    // Cancelled, the export writes nothing.
    SetSaveFileChooserHandler([](CString*, const CString&) { return false; });
    const std::string again = ReadWholeFile(out);
    EXPECT_TRUE(view->OnCommand(ID_CAD_EXPORT_DXF));
    EXPECT_EQ(ReadWholeFile(out), again);
}

TEST_F(DrawingOutTest, SaveAsOffersDxfBesideTn1AndKeepsTheDrawingsName)
{
    DrawPart();
    const std::map<int, int> drawn = Kinds(curves);
    CDocCad* doc = frame->GetDocument();
    CString filter;
    std::string answer = dir.file("part.dxf");
    CadDocumentSeams().chooseSavePath = [&](const CString&, const CString& f)
    {
        filter = f;
        return CString(answer.c_str());
    };
    ASSERT_TRUE(doc->DoFileSaveAs());
    EXPECT_NE(filter.Find("*.tn1"), -1) << filter.GetString();
    EXPECT_NE(filter.Find("*.dxf"), -1) << filter.GetString();
    EXPECT_EQ(filter.Right(2), CString("||"));
    EXPECT_EQ(filter.Find("||"), filter.GetLength() - 2) << "one list of two kinds";
    EXPECT_TRUE(doc->GetPathName().IsEmpty()) << "the DXF file is a copy, not the document";
    EXPECT_TRUE(doc->IsDrawingModified()) << "the drawing itself is still unsaved";
    ExpectPeersRead(answer, drawn);
    ExpectReopensAlike(answer, drawn);

    // A ".tn1" name saves the drawing as before.
    answer = dir.file("part.tn1");
    ASSERT_TRUE(doc->DoFileSaveAs());
    EXPECT_EQ(doc->GetPathName(), CString(answer.c_str()));
    EXPECT_FALSE(doc->IsDrawingModified());
}

TEST_F(DrawingOutTest, SaveDialogStartsInTheDrawingsFolderOrTheDocumentsFolder)
{
    const CString saved = g_strDocumentsFolder;
    g_strDocumentsFolder = "/home/pilot/Documents/HollamCam/";
    EXPECT_EQ(CDocCad::SaveFolder("/data/planes/rib.tn1"), CString("/data/planes/"));
    EXPECT_EQ(CDocCad::SaveFolder("Untitled.tn1"), CString("/home/pilot/Documents/HollamCam/"));
    EXPECT_EQ(CDocCad::SaveFolder(""), CString("/home/pilot/Documents/HollamCam/"));
    g_strDocumentsFolder = saved;
}

TEST_F(DrawingOutTest, FormatColorsAndLayersOpenTheirDialogs)
{
    ModalCloser closer;
    EXPECT_TRUE(view->OnCommand(ID_CAD_COLORS));
    EXPECT_TRUE(view->OnCommand(ID_CAD_LAYERS));
    EXPECT_EQ(closer.seen, (std::vector<std::string>{"CDialSelectColor", "CDialLayersManager"}));
    // Without a background image the raster colour is greyed and asks nothing.
    CCmdUI ui;
    ui.id = ID_CAD_RASTER_COLOR;
    ASSERT_TRUE(view->OnUpdateCommand(&ui));
    EXPECT_FALSE(ui.enabled);
}

TEST_F(DrawingOutTest, PrintingMarksTheDrawingModifiedOnlyWhenItMadeAPrintArea)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("job.pdf")));
    printer.setResolution(72);
    CadPrintHooks().printer = [&printer] { return &printer; };
    CadPrintHooks().printDialog = [](QPrinter*, int count, int* from, int* to)
    {
        *from = 1;
        *to = count;
        return true;
    };
    PrintSeams().selectPrinter = [](const CPrinterSettingsRecord&, BOOL) { return TRUE; };
    DrawPart();
    CDocCad* doc = frame->GetDocument();
    view->GetDrawing()->modifiedCount = 0;
    doc->SetModifiedFlag(FALSE);
    // The new drawing has its print area: printing leaves it unmodified.
    view->OnFilePrint();
    EXPECT_GT(QFileInfo(QString::fromStdString(dir.file("job.pdf"))).size(), 0);
    EXPECT_FALSE(doc->IsDrawingModified());

    // The layout sheet closed with OK changes the drawing only when it changed the layout.
    CadPrintHooks().runSheet = [](CStampaSheet&) { return static_cast<INT_PTR>(IDOK); };
    view->PrintLayoutDialog();
    EXPECT_FALSE(doc->IsDrawingModified()) << "OK on an unchanged layout";
    CadPrintHooks().runSheet = [this](CStampaSheet&)
    {
        view->GetCurrentPrintArea()->GetPrintAreaData()->forceBlack ^= 1;
        return static_cast<INT_PTR>(IDOK);
    };
    view->PrintLayoutDialog();
    EXPECT_TRUE(doc->IsDrawingModified()) << "OK on a changed layout";

    // A drawing without one gets it made by the print, and so is modified.
    for (CCadObject* o : *curves)
        if (o->GetType() == CAD_OBJ_PRINT_AREA)
            o->erased = 1;
    view->m_nCurrentPrintArea = 0;
    view->GetDrawing()->modifiedCount = 0;
    doc->SetModifiedFlag(FALSE);
    view->OnFilePrint();
    EXPECT_TRUE(doc->IsDrawingModified());
}
