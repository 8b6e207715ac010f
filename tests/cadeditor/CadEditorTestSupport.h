/*
 * Puts the global state that the CAD editor depends on under a test's control and gives it back
 * afterwards. The constructor saves the options, units and user data folder, then points the hooks
 * at fixture members, so a test moves the clock or presses a key by assigning to a field. Work
 * meant for a background thread is queued and runs on the test's own thread when RunThreads is
 * called. Documents come from NewDocument or DocumentWithLines, and Show takes one over and puts
 * it in a frame.
 */
#pragma once
// Shared set-up of the CAD editor tests: a fake clock, keys and thread start, recorded
// message boxes, and builders of documents and frames.
#include "CadTestSupport.h"
#include "TempDir.h"
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/CadColorTable.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfImport.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMdiArea>

#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// An unset variable gives a path that starts with "/" instead of building a string from a null
// pointer, which would be undefined.
inline std::string Fixture(const std::string& relative)
{
    const char* root = std::getenv("HOLLAM_FIXTURES");
    return std::string(root ? root : "") + "/" + relative;
}

class CadEditorTest : public CadTest
{
protected:
    CadEditorTest()
    {
        CCadViewHooks& h = CadViewHooks();
        h.tickMs = [this] { return ms; };
        h.seconds = [this] { return seconds; };
        h.shiftDown = [this] { return shift; };
        h.ctrlDown = [this] { return ctrl; };
        h.leftOrMiddleDown = [this] { return buttons; };
        h.startLowPriorityThread = [this](std::function<void()> body) { threads.push_back(std::move(body)); };
        // Answers IDOK even to a yes/no question. A test that needs Yes or No has to install its
        // own handler.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
        // The copy is taken before the first change, so the destructor can restore the options as
        // the test found them.
        m_savedOptions = g_Opzioni;
        g_Opzioni.m_bCAD_BACKUP = 0;
        m_savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        CadDocumentSeams() = CCadDocumentSeams();
        CadViewSeams() = CCadViewSeams();
        DxfRegisterDrawingSeam();
        // The units list the DXF import names its unit from.
        m_savedUserData = g_strUserDataFolder;
        g_strUserDataFolder = m_data.path().c_str();
        const char* source = std::getenv("HOLLAM_SOURCE_DIR");
        WriteWholeFile(m_data.file("Hollam.uni"),
                       ReadWholeFile(std::string(source ? source : "") + "/resources/seed/Hollam.uni"));
    }
    ~CadEditorTest() override
    {
        // Queued bodies run first, while the hooks, frames and options they may use are still in
        // place.
        RunThreads();
        // The list holds QPointers, so this deletes no frame. The frames belong to the area, a
        // member that is destroyed after this body has ended.
        frames.clear();
        SetMessageBoxHandler({});
        ResetCadViewHooks();
        CadDocumentSeams() = CCadDocumentSeams();
        CadViewSeams() = CCadViewSeams();
        g_pUnitHelper = m_savedUnits;
        g_strUserDataFolder = m_savedUserData;
        // This one option keeps its current value through the restore, so a change to it outlasts
        // the test.
        const double toll = g_Opzioni.m_dTollUnits;
        g_Opzioni = m_savedOptions;
        g_Opzioni.m_dTollUnits = toll;
        CurrentColorTable() = &DefaultColorTable();
    }

    void RunThreads()
    {
        // The queue is swapped out before the loop. A body that starts another thread then appends
        // to the empty queue instead of the vector being walked, and its work waits for the next
        // call.
        std::vector<std::function<void()>> run;
        run.swap(threads);
        for (auto& body : run)
            body();
    }

    // A shown frame over the document, in an MDI area of the given size.
    CChildFrameCad* Show(std::unique_ptr<CDocCad> document, QSize size = QSize(800, 600))
    {
        // The area is made once and shared by later frames, so size counts only in the first call.
        if (!area)
        {
            area = std::make_unique<QMdiArea>();
            area->resize(size);
            area->show();
        }
        auto* frame = new CChildFrameCad(std::move(document));
        frame->OnCreateClient();
        area->addSubWindow(frame);
        frame->showMaximized();
        // Lets Qt deliver the pending show and resize events, so that OnInitialUpdate does not run
        // ahead of them.
        QApplication::processEvents();
        frame->GetView()->OnInitialUpdate();
        frames.push_back(frame);
        return frame;
    }

    // A new empty document.
    std::unique_ptr<CDocCad> NewDocument()
    {
        auto doc = std::make_unique<CDocCad>();
        doc->OnNewDocument();
        return doc;
    }

    // A document with a line from (x1, y1) to (x2, y2) per entry.
    std::unique_ptr<CDocCad> DocumentWithLines(const std::vector<std::array<double, 4>>& lines)
    {
        auto doc = NewDocument();
        CGVKCurves* c = doc->GetDrawing()->GetCurves();
        for (const auto& l : lines)
        {
            CCadObject* e = c->AddNew();
            MakePolyline(e, {{l[0], l[1]}, {l[2], l[3]}});
        }
        // The extents are recalculated from the new lines first and then copied to the drawing;
        // the other way round, the drawing would get the old ones.
        c->RecalcExtents(FALSE);
        c->GetExtents(&doc->GetDrawing()->extents, FALSE);
        return doc;
    }

    // The clock stands still until a test changes it.
    std::int64_t ms = 1000;
    std::time_t seconds = 100000;
    bool shift = false;
    bool ctrl = false;
    bool buttons = false;
    std::vector<std::function<void()>> threads;
    std::vector<std::string> messages;
    CDialUnitaMisura units;
    std::unique_ptr<QMdiArea> area;
    std::vector<QPointer<CChildFrameCad>> frames;

private:
    TempDir m_data;
    CString m_savedUserData;
    COpzioni m_savedOptions;
    CDialUnitaMisura* m_savedUnits = nullptr;
};
