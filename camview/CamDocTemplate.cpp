/*
 * Binds the generic document template to the CAM frame and document types: finding, making and
 * opening a window are forwarded to it, while the file extension is judged by CDocCam.
 */
#include "camview/CamDocTemplate.h"

#include "camview/ChildFrameCam.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "controls/DocumentTemplate.h"

namespace
{
using Template = TDocumentTemplate<CChildFrameCam, CDocCam>;
}

bool CCamDocTemplate::Matches(const CString& path)
{
    return CDocCam::HasTn2Extension(path);
}

CChildFrameCam* CCamDocTemplate::FindOpen(QMdiArea* area, const CString& path)
{
    return Template::FindOpen(area, path);
}

CChildFrameCam* CCamDocTemplate::NewDocument(QMdiArea* area)
{
    return Template::NewDocument(area);
}

CChildFrameCam* CCamDocTemplate::OpenDocument(QMdiArea* area, const CString& path)
{
    return Template::OpenDocument(area, path);
}
