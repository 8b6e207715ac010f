/*
 * Holds one program-wide preview callback and runs it on a document when one is installed.
 */
#include "stl/StlFile.h"

namespace
{
CStlFile::PreviewDialog& InstalledPreview()
{
    // Built on first use, so static initialisers elsewhere can already install a dialog.
    static CStlFile::PreviewDialog dialog;
    return dialog;
}
} // namespace

void CStlFile::SetPreviewDialog(PreviewDialog dialog)
{
    InstalledPreview() = std::move(dialog);
}

bool CStlFile::HasPreviewDialog()
{
    return static_cast<bool>(InstalledPreview());
}

void CStlFile::ShowPreview(const CString& sceneName)
{
    if (InstalledPreview())
        InstalledPreview()(*this, sceneName);
}
