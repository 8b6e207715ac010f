/*
 * Forwards finding, making and opening drawings to the shared document template, bound here to the
 * CAD frame and document, and decides by extension which files it takes.
 */
#include "cadeditor/CadDocTemplate.h"

#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "controls/DocumentTemplate.h"

namespace
{
using Template = TDocumentTemplate<CChildFrameCad, CDocCad>;
}

bool CCadDocTemplate::Matches(const CString& path)
{
    // Only the text after the last dot counts: "a.b.DXF" matches, "dxf" alone does not.
    const QString suffix = QFileInfo(path.ToQString()).suffix().toLower();
    return suffix == QLatin1String("tn1") || suffix == QLatin1String("dxf");
}

CChildFrameCad* CCadDocTemplate::FindOpen(QMdiArea* area, const CString& path)
{
    return Template::FindOpen(area, path);
}

CChildFrameCad* CCadDocTemplate::NewDocument(QMdiArea* area)
{
    return Template::NewDocument(area);
}

CChildFrameCad* CCadDocTemplate::OpenDocument(QMdiArea* area, const CString& path)
{
    return Template::OpenDocument(area, path);
}
