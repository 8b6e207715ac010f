#include "camview/CamDocTemplate.h"

#include "camview/ChildFrameCam.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "geokernel/GeoTolerance.h"

#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>

bool CCamDocTemplate::Matches(const CString& path)
{
    return CDocCam::HasTn2Extension(path);
}

CChildFrameCam* CCamDocTemplate::FindOpen(QMdiArea* area, const CString& path)
{
    if (!area || path.IsEmpty())
        return nullptr;
    const QString wanted = QFileInfo(path.ToQString()).absoluteFilePath();
    for (QMdiSubWindow* w : area->subWindowList())
        if (auto* frame = qobject_cast<CChildFrameCam*>(w))
        {
            const CString own = frame->GetDocument()->GetPathName();
            if (!own.IsEmpty() && QFileInfo(own.ToQString()).absoluteFilePath() == wanted)
                return frame;
        }
    return nullptr;
}

CChildFrameCam* CCamDocTemplate::Show(QMdiArea* area, CChildFrameCam* frame)
{
    area->addSubWindow(frame);
    frame->showMaximized();
    if (QLayout* l = frame->layout())
        l->activate();
    frame->GetView()->OnInitialUpdate();
    area->setActiveSubWindow(frame);
    return frame;
}

CChildFrameCam* CCamDocTemplate::NewDocument(QMdiArea* area)
{
    if (!area)
        return nullptr;
    const double tollUnits = g_Opzioni.m_dTollUnits;
    auto document = std::make_unique<CDocCam>();
    if (!document->OnNewDocument())
    {
        g_Opzioni.m_dTollUnits = tollUnits;
        return nullptr;
    }
    auto* frame = new CChildFrameCam(std::move(document));
    if (!frame->OnCreateClient())
    {
        delete frame;
        return nullptr;
    }
    return Show(area, frame);
}

CChildFrameCam* CCamDocTemplate::OpenDocument(QMdiArea* area, const CString& path)
{
    if (!area)
        return nullptr;
    if (CChildFrameCam* open = FindOpen(area, path))
    {
        area->setActiveSubWindow(open);
        return open;
    }
    // What a failed load must not leave changed.
    const double tolerance = GeoGetTolerance();
    const double factor = GeoGetToleranceFactor();
    const double tollUnits = g_Opzioni.m_dTollUnits;
    const CString activePath = g_strActiveCadPath;
    auto document = std::make_unique<CDocCam>();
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
    auto* frame = new CChildFrameCam(std::move(document));
    if (!frame->OnCreateClient())
    {
        delete frame;
        return nullptr;
    }
    return Show(area, frame);
}
