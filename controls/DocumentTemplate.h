#pragma once
// TDocumentTemplate: what the CAD and CAM document templates share: the frame of a path
// already open, showing a new frame maximised in an MDI area, and making a document new or
// from a file. A file that cannot be read (or a new document refused) opens no window and
// leaves the program-wide tolerances and the active path as they were. Frame takes its
// document in its constructor and has GetDocument, GetView and OnCreateClient.
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "geokernel/GeoTolerance.h"
#include "platform/afx/String.h"

#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

template <class Frame, class Document> class TDocumentTemplate
{
public:
    static Frame* FindOpen(QMdiArea* area, const CString& path)
    {
        if (!area || path.IsEmpty())
            return nullptr;
        const QString wanted = QFileInfo(path.ToQString()).absoluteFilePath();
        for (QMdiSubWindow* w : area->subWindowList())
            if (auto* frame = qobject_cast<Frame*>(w))
            {
                const CString own = frame->GetDocument()->GetPathName();
                if (!own.IsEmpty() && QFileInfo(own.ToQString()).absoluteFilePath() == wanted)
                    return frame;
            }
        return nullptr;
    }

    static Frame* NewDocument(QMdiArea* area)
    {
        if (!area)
            return nullptr;
        const double tollUnits = g_Opzioni.m_dTollUnits;
        auto document = std::make_unique<Document>();
        if (!document->OnNewDocument())
        {
            g_Opzioni.m_dTollUnits = tollUnits;
            return nullptr;
        }
        return MakeFrame(area, std::move(document));
    }

    static Frame* OpenDocument(QMdiArea* area, const CString& path)
    {
        if (!area)
            return nullptr;
        if (Frame* open = FindOpen(area, path))
        {
            area->setActiveSubWindow(open);
            return open;
        }
        // What a failed load must not leave changed.
        const double tolerance = GeoGetTolerance();
        const double factor = GeoGetToleranceFactor();
        const double tollUnits = g_Opzioni.m_dTollUnits;
        const CString activePath = g_strActiveCadPath;
        auto document = std::make_unique<Document>();
        CString p = path;
        if (!document->OnOpenDocument(p))
        {
            document.reset();
            GeoSetToleranceFactor(factor);
            GeoSetTolerance(tolerance);
            g_Opzioni.m_dTollUnits = tollUnits;
            g_strActiveCadPath = activePath;
            return nullptr;
        }
        return MakeFrame(area, std::move(document));
    }

private:
    static Frame* MakeFrame(QMdiArea* area, std::unique_ptr<Document> document)
    {
        auto* frame = new Frame(std::move(document));
        if (!frame->OnCreateClient())
        {
            delete frame;
            return nullptr;
        }
        area->addSubWindow(frame);
        frame->showMaximized();
        if (QLayout* l = frame->layout())
            l->activate();
        frame->GetView()->OnInitialUpdate();
        area->setActiveSubWindow(frame);
        return frame;
    }
};
