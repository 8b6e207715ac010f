#include "cadeditor/CadDocTemplate.h"

#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "geokernel/GeoTolerance.h"

#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>

bool CCadDocTemplate::Matches(const CString& path)
{
    const QString suffix = QFileInfo(path.ToQString()).suffix().toLower();
    return suffix == QLatin1String("tn1") || suffix == QLatin1String("dxf");
}

CChildFrameCad* CCadDocTemplate::FindOpen(QMdiArea* area, const CString& path)
{
    if (!area || path.IsEmpty())
        return nullptr;
    const QString wanted = QFileInfo(path.ToQString()).absoluteFilePath();
    for (QMdiSubWindow* w : area->subWindowList())
        if (auto* frame = qobject_cast<CChildFrameCad*>(w))
        {
            const CString own = frame->GetDocument()->GetPathName();
            if (!own.IsEmpty() && QFileInfo(own.ToQString()).absoluteFilePath() == wanted)
                return frame;
        }
    return nullptr;
}

CChildFrameCad* CCadDocTemplate::Show(QMdiArea* area, CChildFrameCad* frame)
{
    area->addSubWindow(frame);
    frame->showMaximized();
    if (QLayout* l = frame->layout())
        l->activate();
    frame->GetView()->OnInitialUpdate();
    area->setActiveSubWindow(frame);
    return frame;
}

CChildFrameCad* CCadDocTemplate::NewDocument(QMdiArea* area)
{
    if (!area)
        return nullptr;
    auto document = std::make_unique<CDocCad>();
    if (!document->OnNewDocument())
        return nullptr;
    auto* frame = new CChildFrameCad(std::move(document));
    if (!frame->OnCreateClient())
    {
        delete frame;
        return nullptr;
    }
    return Show(area, frame);
}

CChildFrameCad* CCadDocTemplate::OpenDocument(QMdiArea* area, const CString& path)
{
    if (!area)
        return nullptr;
    if (CChildFrameCad* open = FindOpen(area, path))
    {
        area->setActiveSubWindow(open);
        return open;
    }
    // What a failed load must not leave changed.
    const double tolerance = GeoGetTolerance();
    const double factor = GeoGetToleranceFactor();
    const double tollUnits = g_Opzioni.m_dTollUnits;
    const CString activePath = g_strActiveCadPath;
    auto document = std::make_unique<CDocCad>();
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
    auto* frame = new CChildFrameCad(std::move(document));
    if (!frame->OnCreateClient())
    {
        delete frame;
        return nullptr;
    }
    return Show(area, frame);
}
